// A decoded sound (MP3 or WAV), played from a position in milliseconds on a SoundChannel.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace pb {

class SoundChannel;

class Sound {
public:
    /// Decodes MP3 or WAV bytes once (opening the audio device on first use). Null with a trace
    /// line on empty or undecodable data. With sound off the data is only checked and measured.
    static std::shared_ptr<Sound> fromBytes(const std::vector<uint8_t>& mp3OrWav);
    /// Decodes as fromBytes does, on any thread, without opening the device and without a trace
    /// line (null with the reason in `why`). Decodes for the device only while it is open: with
    /// `needDevice` and the device closed it returns null, `why` empty, and leaves the bytes to
    /// fromBytes on the frame thread; without it a closed device means sound off (checked and
    /// measured only).
    static std::shared_ptr<Sound> decode(const std::vector<uint8_t>& mp3OrWav, std::string& why, bool needDevice);
    /// Sounds decoded so far on the calling thread (tests: whose thread did the work).
    static uint64_t decodedOnThisThread();
    /// Reads a file (a filesystem path) and decodes it as fromBytes does; null with a trace line.
    static std::shared_ptr<Sound> load(const std::string& path);

    /// Length in milliseconds.
    double lengthMs() const { return lengthMs_; }

    /// Plays from `startMs` (rounded down to a whole sample; negative counts as 0) with `loops`
    /// extra plays, each again from `startMs`; 2^31 - 1 (INT32_MAX) plays until stopped. Volume
    /// 0 to 2 (clamped; above 1 amplifies with clipping). Null when the start is at or past the
    /// end, or the mixer has no channel left. Frame thread only.
    std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 0, double volume = 1);

    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

private:
    Sound() = default;

    std::shared_ptr<Mix_Chunk> chunk_;  // null with sound off
    uint64_t frames_ = 0;               // at the mixer rate with sound on, else the file's rate
    int frequency_ = 0;
    double lengthMs_ = 0;
};

}  // namespace pb
