// An already decoded sound on a volume bus with a completion callback (also called on Stop).
#pragma once
#include <functional>
#include <memory>

#include "core/SoundTransform.h"
#include "core/clsSoundTransformEX.h"
#include "platform/LifeToken.h"
#include "platform/Sound.h"
#include "platform/SoundChannel.h"

class clsSound {
public:
    using CallbackFn = std::function<void(clsSound&)>;

    /// Stores the arguments with its settings at the bus volume; with `autoStart` it starts.
    clsSound(std::shared_ptr<pb::Sound> sound, std::shared_ptr<clsSoundTransformEX> bus, bool loop,
             CallbackFn callback = {}, bool autoStart = true, double adjustVolume = 1);
    /// destroy().
    ~clsSound();
    clsSound(const clsSound&) = delete;
    clsSound& operator=(const clsSound&) = delete;

    std::shared_ptr<pb::SoundChannel> Channel;  ///< the current play, or null
    CallbackFn Callback;                        ///< at a natural end, and on Stop(true)
    double AdjustVolume = 1;                    ///< the sound's own factor on the bus volume
    bool running = false;
    bool paused = false;

    /// Plays from the start at bus volume x AdjustVolume x `volumeFactor`, looping without a gap
    /// when the sound loops, and follows the bus. A play under way is stopped first (silently).
    void Start(double volumeFactor = 1);
    /// Leaves the bus; when a play is under way stops it and, with `notify`, calls Callback.
    void Stop(bool notify = true);
    /// When a play is under way: remembers its position, stops it and marks the sound paused.
    void Pause();
    /// Clears the pause mark and plays on from the remembered position; with no play held, Start().
    void Resume();
    /// A play under way takes bus volume x AdjustVolume.
    void UpdateVolume();
    /// Leaves and drops the bus, stops a play without calling back, drops sound and callback.
    void destroy();

private:
    void attach();
    void onComplete();
    int repeats() const;

    std::shared_ptr<pb::Sound> sound_;
    std::shared_ptr<clsSoundTransformEX> bus_;
    SoundTransform settings_;
    bool loop_ = false;
    double pausePositionMs_ = 0;
    pb::LifeToken alive_;
};
