// What the app's entry point needs of a host: a stage fed with input and a frame loop to run.
#pragma once
#include <cstdint>

#include "platform/Stage.h"

namespace pb {

class Host {
public:
    virtual ~Host() = default;
    /// The stage the host feeds with input and draws.
    virtual Stage& stage() = 0;
    virtual StagePtr stagePtr() = 0;
    /// Runs `frames` frames now, input and drawing included.
    virtual void step(int frames = 1) = 0;
    /// Runs frames until the app asks to exit, or until `maxFrames` frames when above 0.
    /// Returns the process exit code.
    virtual int run(uint64_t maxFrames = 0) = 0;
    /// Frames run so far.
    virtual uint64_t frames() const = 0;
};

}  // namespace pb
