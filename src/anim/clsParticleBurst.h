// A radial burst: copies of one picture fly from the burst's origin to points on a circle along
// Bezier or straight paths, stepped once per frame from the shell's frame list, scaling, spinning
// and fading, and the owner is called back one frame after the last one has faded out.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "asData/clsParticleBurstSettings.h"
#include "kit/clsSpriteEX.h"
#include "platform/BitmapData.h"
#include "platform/Sprite.h"

class EntryObject;

class clsParticleBurst : public pb::Sprite {
public:
    using Callback = std::function<void(clsParticleBurst&)>;

    /// Builds every particle (see reset) without starting. `picture` is shared by all particles.
    /// Settings without start or end scale, or with fewer than 1 step, are logged and run with
    /// scale 1 and 1 step.
    clsParticleBurst(EntryObject* shell, std::shared_ptr<clsParticleBurstSettings> settings,
                     pb::BitmapDataPtr picture, Callback callback = {});
    ~clsParticleBurst() override;

    /// Joins the shell's frame list; stop() leaves it (a stopped burst keeps its state).
    void start();
    void stop();
    /// Sets every particle up again with new random draws (more particles than before are made).
    void reset();
    /// Removes its children and its frame handler, empties the particle records, drops the shell.
    void destroy();

    /// One frame of the burst (what the frame list calls).
    void step();

    struct ParticleRecord {
        std::shared_ptr<clsSpriteEX> holder;
        pb::Point end, control1, control2;
        int delay = 0;
        double spin = 0;
        int stepCount = 0;
        double rotation = 0;
        bool active = true;
    };
    const std::vector<ParticleRecord>& particles() const { return particles_; }
    bool started() const { return started_; }

private:
    void setUp(bool atReset);
    double scaleStart() const;
    double scaleEnd() const;

    EntryObject* shell_;
    std::shared_ptr<clsParticleBurstSettings> settings_;
    pb::BitmapDataPtr picture_;
    Callback callback_;
    std::vector<ParticleRecord> particles_;
    bool started_ = false;
    int steps_ = 1;
};
