// One picture that moves, turns, scales and fades towards its end values with four independent
// tweens (each with its own duration and ease), and reports once all four are done.
#pragma once
#include <array>
#include <functional>
#include <memory>

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Ease.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "core/IControllable.h"

class Particle : public pb::Sprite, public IControllable {
public:
    /// A particle showing a copy of `bitmap` centred on its origin, added to `container` (when
    /// given), taking no pointer input. Its four tweens are made here and reused at every start.
    static std::shared_ptr<Particle> create(const pb::BitmapDataPtr& bitmap,
                                            const std::shared_ptr<pb::DisplayObjectContainer>& container);
    explicit Particle(const pb::BitmapDataPtr& bitmap);
    ~Particle() override;

    // End values of a run (rotation in degrees).
    double endAlpha = 0, endX = 0, endY = 0, endRotation = 0, endScale = 1;

    /// Durations in seconds (1 each by default) and eases (linear by default); each setter
    /// changes the matching tween at once.
    void setAlphaDuration(double s) { setDuration(kAlpha, s); }
    void setPositionDuration(double s) { setDuration(kPosition, s); }
    void setRotationDuration(double s) { setDuration(kRotation, s); }
    void setSizeDuration(double s) { setDuration(kSize, s); }
    void setAlphaEasing(pb::Ease e) { setEase(kAlpha, e); }
    void setPositionEasing(pb::Ease e) { setEase(kPosition, e); }
    void setRotationEasing(pb::Ease e) { setEase(kRotation, e); }
    void setSizeEasing(pb::Ease e) { setEase(kSize, e); }
    double alphaDuration() const { return durations_[kAlpha]; }
    double positionDuration() const { return durations_[kPosition]; }
    double rotationDuration() const { return durations_[kRotation]; }
    double sizeDuration() const { return durations_[kSize]; }
    pb::Ease alphaEasing() const { return eases_[kAlpha]; }
    pb::Ease positionEasing() const { return eases_[kPosition]; }

    /// Called with the particle when all four tweens of a run have completed; without one the
    /// particle destroys itself then.
    std::function<void(Particle&)> onComplete;

    /// Each tween runs from the current value to the particle's current end value.
    void go();

    void Init();
    bool isInitialized() const override { return initialized_; }
    bool isPaused() const override { return paused_; }
    bool isRunning() const override { return running_; }
    /// Init if needed, Reset if running; running; the completion flags cleared; go().
    void Start() override;
    /// Only while running: not running, the four tweens held.
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Reset() override;
    /// Stop if running; drops its picture, kills the tweens and leaves its container.
    void Destroy() override;

    /// The picture shown (null after Destroy).
    const std::shared_ptr<pb::Bitmap>& bitmap() const { return bitmap_; }
    /// The tween of one channel (tests): 0 alpha, 1 position, 2 rotation, 3 size.
    const std::shared_ptr<pb::Tween>& tween(int i) const { return tweens_[i]; }

protected:
    /// A tween's completion: counts only while running and not paused.
    void tweenComplete(int which);

private:
    enum { kAlpha, kPosition, kRotation, kSize };
    void makeTweens();
    void setDuration(int which, double seconds);
    void setEase(int which, pb::Ease ease);

    std::shared_ptr<pb::Bitmap> bitmap_;
    std::array<std::shared_ptr<pb::Tween>, 4> tweens_;
    std::array<double, 4> durations_{1, 1, 1, 1};
    std::array<pb::Ease, 4> eases_{pb::Ease::Linear, pb::Ease::Linear, pb::Ease::Linear, pb::Ease::Linear};
    std::array<bool, 4> done_{};
    bool initialized_ = false, paused_ = false, running_ = false;
};

using ParticlePtr = std::shared_ptr<Particle>;
