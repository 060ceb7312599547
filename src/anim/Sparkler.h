// The sparkle emitter of a hint: small yellow stars appear over a target, rise and fade, one
// every 2500 / maxSparkles ms from a fixed set of recycled particles.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/ParticleGenerator.h"
#include "kit/TimerEx.h"
#include "platform/BitmapData.h"
#include "platform/Geometry.h"
#include "platform/Tween.h"

class Sparkler : public ParticleGenerator {
public:
    /// Where the sparkle picture comes from instead of the global atlas (GlobalData), when set;
    /// without the frame, sparkles are a small star drawn here.
    static std::function<pb::BitmapDataPtr(const std::string& frame)> sheetBitmap;
    static constexpr const char* SPARKLE_FRAME = "Sparkle_Particle";

    /// `maxSparkles` below 1 counts as 1. The sparkler places itself at its first reset or start,
    /// so `target` must be on the display list by then.
    Sparkler(pb::DisplayObjectPtr target, int maxSparkles = 5, pb::DisplayObjectPtr boundsTarget = nullptr);
    ~Sparkler() override;

    pb::DisplayObjectPtr target() const { return target_.lock(); }
    /// The rectangle in which sparkles start, in the sparkler's coordinates (set at placement).
    const pb::Rect& bounds() const { return bounds_; }
    bool circular() const { return circular_; }
    double radius = 50;
    int maxSparkles() const { return maxSparkles_; }
    const std::vector<ParticlePtr>& particles() const { return particles_; }
    const std::vector<ParticlePtr>& particlePool() const { return pool_; }
    TimerEx& timer() { return *timer_; }

    void Init() override;
    void Reset() override;
    void Start() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Destroy() override;
    void generate() override;

private:
    static pb::DisplayObjectPtr makeSparkleImage();
    void sparkleTime();
    void startSparkler(const ParticlePtr& p);
    void sparkleDone(Particle& p);
    bool inPool(const Particle* p) const;
    pb::Point startPoint(const pb::DisplayObjectPtr& target);

    std::weak_ptr<pb::DisplayObject> target_, boundsTarget_;
    bool hasBoundsTarget_;
    pb::Rect bounds_;
    bool circular_ = false;
    int maxSparkles_;
    std::vector<ParticlePtr> particles_, pool_;
    std::vector<std::shared_ptr<pb::Tween>> fadeIns_;  // one per particle, while it fades in
    std::unique_ptr<TimerEx> timer_;
};

using SparklerPtr = std::shared_ptr<Sparkler>;
