// The one audio output of the app: SDL audio with SDL_mixer, opened once, or silence when no
// device can be opened. Owns the mixer channels and what the audio thread may touch of a play.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <shared_mutex>

struct Mix_Chunk;

namespace pb {

class AudioDevice {
public:
    /// Mixer output format: 44100 Hz, stereo, signed 16-bit; SDL converts for the hardware.
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kBytesPerFrame = kChannels * 2;
    /// Frames per mixing buffer (about 23 ms), the granularity of positions and volume changes.
    static constexpr int kBufferFrames = 1024;
    /// Gain 1 in the fixed-point steps of Play::gain.
    static constexpr int32_t kUnityGain = 65536;

    /// Opens the device on first call (later calls only report). Returns true when sound is on;
    /// false means silent mode, announced by one trace line. Frame thread only.
    static bool init();
    /// True while the device is open.
    static bool isOpen();
    /// Held by a decode on another thread: the device stays open (or closed) while it lives, so a
    /// chunk made for its format is never made while shutdown() closes it. Any thread.
    class DecodeGuard {
    public:
        DecodeGuard();
        /// Whether the device was open when the guard was taken (and stays so until it goes).
        bool open() const { return open_; }

    private:
        std::shared_lock<std::shared_mutex> lock_;
        bool open_ = false;
    };
    /// Closes the device (tests, app exit): every play ends at once without completion, and the
    /// next init() tries to open again (so a test may change SDL_AUDIODRIVER in between).
    static void shutdown();

    /// Frames of sound the device holds beyond the buffer just mixed. SDL 2 reports no output
    /// latency, so this is what its drivers are known to keep: one more buffer, except for the
    /// disk and dummy drivers, which take each buffer whole as it is mixed. 0 while closed.
    static int queuedFrames();

    /// Diagnostics and tests: called on the audio thread right after each buffer is mixed and
    /// handed to the device, with the buffer's number (1 for the first buffer since init) and
    /// the steady-clock time in nanoseconds. Set it before init(); it must not block.
    using BufferObserver = void (*)(uint64_t buffer, int64_t steadyNs, void* user);
    static void setBufferObserver(BufferObserver observer, void* user);

    /// One play on a mixer channel. The audio thread reaches it only through its atomics.
    struct Play {
        uint64_t id = 0;
        int channel = -1;
        std::atomic<uint64_t> bytes{0};        // taken from the chunk by the mixer so far
        std::atomic<int32_t> gain{kUnityGain};  // applied from the next mixing buffer on
        std::shared_ptr<Mix_Chunk> chunk;       // kept until the mixer is done with it

        // Where the play stood in the last two device buffers it was mixed into, published by
        // the audio thread under `seq` (odd while it writes): buffer numbers and the bytes the
        // play had taken before each of them.
        std::atomic<uint32_t> seq{0};
        std::atomic<uint64_t> lastBuffer{0}, bytesBeforeLast{0};
        std::atomic<uint64_t> prevBuffer{0}, bytesBeforePrev{0};
    };

    /// Bytes of `play` being heard now: what the mixer has taken, less what the device still
    /// holds of it, plus the time since the buffer was handed over at the output rate. Never
    /// more than the mixer has taken, never less than 0. Any thread.
    static uint64_t heardBytes(const Play& play);

    /// Starts `chunk` with `sdlLoops` extra plays (-1: for ever) at `gain`, on a free mixer
    /// channel (adding channels when all are taken). When the mixer is done with it, the play's
    /// end is handed to SoundChannel on the frame thread. Null with a trace line on failure.
    /// Frame thread only, as is halt().
    static std::shared_ptr<Play> startPlay(std::shared_ptr<Mix_Chunk> chunk, int sdlLoops, int32_t gain,
                                           uint64_t playId);
    /// Halts `play` if it may still be on its channel.
    static void halt(const Play& play);

private:
    // Mixer callbacks (audio thread, or the caller's thread inside a halt or close).
    static void mixEffect(int channel, void* stream, int len, void* udata);
    static void mixEffectDone(int channel, void* udata);
    static void postMix(void* udata, uint8_t* stream, int len);
    // Frame thread: the mixer is done with `play`.
    static void ended(const Play& play);
};

}  // namespace pb
