// One play of a Sound: its position, volume, stop and completion.
//
// With sound on, the position is that of the sample being heard now: what the mixer has taken
// from the sound, less what the device still holds, plus the time since the device was last
// handed a buffer (AudioDevice::heardBytes). The mixer's own count, up to two buffers (about
// 46 ms) ahead of that, is mixedPositionMs(). With sound off (no audio device) a channel
// is silent: its position runs on app time (Clock) from the start position, repeating like a real
// play, and its completion is called at the first FrameQueue drain after app time has passed the
// end of the last repeat. Everything else behaves the same in both modes.
//
// Dropping the last reference to a playing channel does not stop it: the play runs to its end,
// without a completion call.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/AudioDevice.h"

struct Mix_Chunk;

namespace pb {

class SoundChannel : public std::enable_shared_from_this<SoundChannel> {
public:
    /// Milliseconds into the sound of the sample being heard now: the start position plus what
    /// has been heard of the current repeat. After the natural end, the sound's length; after
    /// stop(), where it was heard when it stopped. Cue points and pauses go by this position.
    double positionMs() const;
    /// Milliseconds into the sound that the mixer has taken so far (ahead of what is heard);
    /// after the end or stop() the same as positionMs().
    double mixedPositionMs() const;
    /// Ends the play at once; no completion is called. Does nothing once ended.
    void stop();
    /// Volume 0 to 2 (clamped; NaN counts as 0), heard from the next mixing buffer on.
    void setVolume(double volume);
    /// The volume last set (after clamping).
    double volume() const { return volume_; }
    /// True from the start until stop() or until the completion has been delivered.
    bool playing() const { return state_ == State::Playing; }
    /// Sets (replaces) the function called once on the frame thread, from a FrameQueue drain,
    /// at the natural end of the last repeat.
    void onComplete(std::function<void()> fn) { onComplete_ = std::move(fn); }

    ~SoundChannel();
    SoundChannel(const SoundChannel&) = delete;
    SoundChannel& operator=(const SoundChannel&) = delete;

private:
    friend class Sound;
    friend class AudioDevice;
    enum class State { Playing, Stopped, Finished };

    SoundChannel() = default;
    // Starts a play of frames [startFrame, frames) at `frequency`; `chunk` is that range as a
    // mixer chunk, or null for a silent play. Null when the mixer refuses.
    static std::shared_ptr<SoundChannel> start(std::shared_ptr<Mix_Chunk> chunk, uint64_t startFrame,
                                               uint64_t frames, int frequency, int loops, bool forever,
                                               double volume);
    // Frame thread, from a drain: the mixer reported the natural end of play `playId`.
    static void completed(uint64_t playId);
    // Every play ends as if stopped (the device is closing).
    static void endAll();
    static void silentTick();
    static void postSilentTick();

    double msAt(uint64_t frameInPlay) const;
    // The position after `played` frames of the play (repeats included).
    double msAfter(uint64_t played) const;
    void finish();

    uint64_t id_ = 0;
    std::shared_ptr<AudioDevice::Play> play_;  // null: silent
    uint64_t startFrame_ = 0;
    uint64_t playFrames_ = 0;  // frames of one repeat
    int frequency_ = 0;
    int loops_ = 0;
    bool forever_ = false;
    double silentStartMs_ = 0;  // app time at the start of a silent play
    State state_ = State::Playing;
    double endedAtMs_ = 0;  // position once ended
    double volume_ = 1;
    std::function<void()> onComplete_;
};

}  // namespace pb
