// Opening SDL_mixer, choosing mixer channels and the audio-thread effect that follows each play.
#include "platform/AudioDevice.h"

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/FrameQueue.h"
#include "platform/Log.h"
#include "platform/SoundChannel.h"

namespace pb {
namespace {

using PlayRef = std::shared_ptr<AudioDevice::Play>;

constexpr int kInitialChannels = 16;
// Far beyond what a page plays at once; a runaway caller gets a trace instead of unbounded memory.
constexpr int kMaxChannels = 1024;

bool g_tried = false;
// Written on the frame thread under decoders() (exclusive); read by decoders under it (shared).
std::atomic<bool> g_open{false};
// Never destroyed: a worker may still be decoding while the process exits.
std::shared_mutex& decoders() {
    static auto* m = new std::shared_mutex;
    return *m;
}
// Frame thread only: the play each mixer channel was last given, until its end has been drained.
// A channel is reused only after that, so the mixer is certainly done with the old play.
std::vector<uint64_t> g_channelPlay;

// The device's side of the heard position, written by the audio thread after each buffer and
// published under g_outSeq (odd while it writes): buffers handed over since init, and when the
// last two were handed over.
std::atomic<uint32_t> g_outSeq{0};
std::atomic<uint64_t> g_handed{0};
std::atomic<int64_t> g_handedNs{0}, g_prevHandedNs{0};
std::atomic<int> g_queuedFrames{0};
std::atomic<AudioDevice::BufferObserver> g_observer{nullptr};
std::atomic<void*> g_observerUser{nullptr};

int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int freeChannel() {
    for (size_t i = 0; i < g_channelPlay.size(); ++i)
        if (g_channelPlay[i] == 0) return static_cast<int>(i);
    const int n = static_cast<int>(g_channelPlay.size());
    if (n >= kMaxChannels) return -1;
    g_channelPlay.resize(Mix_AllocateChannels(std::min(n * 2, kMaxChannels)), 0);
    return n < static_cast<int>(g_channelPlay.size()) ? n : -1;
}

}  // namespace

// Audio thread: counts the bytes taken from the chunk and applies the gain. Gains above unity are
// why volume is done here and not with Mix_Volume, which tops out at 1.
void AudioDevice::mixEffect(int, void* stream, int len, void* udata) {
    Play& play = **static_cast<PlayRef*>(udata);
    const int32_t gain = play.gain.load(std::memory_order_relaxed);
    if (gain != kUnityGain) {
        auto* s = static_cast<int16_t*>(stream);
        const int n = len / 2;
        for (int i = 0; i < n; ++i) {
            const int64_t v = (int64_t{s[i]} * gain + 32768) >> 16;
            s[i] = static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
        }
    }
    // The first part of a new device buffer: publish where the play stood before it.
    const uint64_t buffer = g_handed.load(std::memory_order_relaxed) + 1;
    if (play.lastBuffer.load(std::memory_order_relaxed) != buffer) {
        const uint32_t seq = play.seq.load(std::memory_order_relaxed);
        play.seq.store(seq + 1, std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_release);
        play.prevBuffer.store(play.lastBuffer.load(std::memory_order_relaxed), std::memory_order_relaxed);
        play.bytesBeforePrev.store(play.bytesBeforeLast.load(std::memory_order_relaxed), std::memory_order_relaxed);
        play.lastBuffer.store(buffer, std::memory_order_relaxed);
        play.bytesBeforeLast.store(play.bytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
        play.seq.store(seq + 2, std::memory_order_release);
    }
    play.bytes.fetch_add(static_cast<uint64_t>(len), std::memory_order_relaxed);
}

// Audio thread, after every channel of a buffer is mixed: the buffer goes to the device now.
void AudioDevice::postMix(void*, uint8_t*, int) {
    const int64_t ns = steadyNs();
    const uint64_t buffer = g_handed.load(std::memory_order_relaxed) + 1;
    const uint32_t seq = g_outSeq.load(std::memory_order_relaxed);
    g_outSeq.store(seq + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    g_prevHandedNs.store(g_handedNs.load(std::memory_order_relaxed), std::memory_order_relaxed);
    g_handedNs.store(ns, std::memory_order_relaxed);
    g_handed.store(buffer, std::memory_order_relaxed);
    g_outSeq.store(seq + 2, std::memory_order_release);
    if (BufferObserver observer = g_observer.load(std::memory_order_acquire))
        observer(buffer, ns, g_observerUser.load(std::memory_order_relaxed));
}

uint64_t AudioDevice::heardBytes(const Play& play) {
    // The play first, then the device: the device can only have moved on since.
    uint64_t last, beforeLast, prev, beforePrev, taken;
    for (;;) {
        const uint32_t s1 = play.seq.load(std::memory_order_acquire);
        last = play.lastBuffer.load(std::memory_order_relaxed);
        beforeLast = play.bytesBeforeLast.load(std::memory_order_relaxed);
        prev = play.prevBuffer.load(std::memory_order_relaxed);
        beforePrev = play.bytesBeforePrev.load(std::memory_order_relaxed);
        taken = play.bytes.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if ((s1 & 1) == 0 && play.seq.load(std::memory_order_relaxed) == s1) break;
    }
    uint64_t handed;
    int64_t handedNs, prevNs;
    for (;;) {
        const uint32_t s1 = g_outSeq.load(std::memory_order_acquire);
        handed = g_handed.load(std::memory_order_relaxed);
        handedNs = g_handedNs.load(std::memory_order_relaxed);
        prevNs = g_prevHandedNs.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if ((s1 & 1) == 0 && g_outSeq.load(std::memory_order_relaxed) == s1) break;
    }
    if (last == 0) return 0;  // not mixed yet
    // The newest buffer of the play that the device has: its start, when it was handed over,
    // and how far the play reaches in it.
    uint64_t start, upTo;
    int64_t since;
    if (last <= handed) {
        start = beforeLast;
        upTo = std::max(taken, beforeLast);
        // A play that is no longer mixed was handed over at least a buffer ago; the older time
        // counts less of it as heard, never more.
        since = last == handed ? handedNs : prevNs;
    } else {  // its newest buffer is being mixed now
        if (prev == 0) return 0;
        start = beforePrev;
        upTo = beforeLast;
        since = prev == handed ? handedNs : prevNs;
    }
    const int64_t elapsedNs = std::max<int64_t>(0, steadyNs() - since);
    const double frames = static_cast<double>(start / kBytesPerFrame) +
                          static_cast<double>(elapsedNs) * kFrequency / 1e9 -
                          g_queuedFrames.load(std::memory_order_relaxed);
    if (!(frames > 0)) return 0;
    return std::min(static_cast<uint64_t>(frames) * kBytesPerFrame, upTo - upTo % kBytesPerFrame);
}

int AudioDevice::queuedFrames() { return g_open ? g_queuedFrames.load(std::memory_order_relaxed) : 0; }

void AudioDevice::setBufferObserver(BufferObserver observer, void* user) {
    g_observerUser.store(user, std::memory_order_relaxed);
    g_observer.store(observer, std::memory_order_release);
}

// Runs when the mixer drops the effect: at the natural end, or inside a halt or close. The mixer
// never touches the play again, so its reference moves to the frame thread.
void AudioDevice::mixEffectDone(int, void* udata) {
    auto* ref = static_cast<PlayRef*>(udata);
    PlayRef play = std::move(*ref);
    delete ref;
    FrameQueue::main().post([play = std::move(play)] { ended(*play); });
}

void AudioDevice::ended(const Play& play) {
    if (play.channel < static_cast<int>(g_channelPlay.size()) && g_channelPlay[play.channel] == play.id)
        g_channelPlay[play.channel] = 0;
    SoundChannel::completed(play.id);
}

#if defined(__linux__)
namespace {
void alsaSilent(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card the ALSA library writes its own error lines to stderr while SDL probes it;
// the one line below says that sound is off and why. SDL loads the same library, so its handler
// is set here first (the library stays loaded for SDL).
void quietAlsa() {
    void* lib = dlopen("libasound.so.2", RTLD_LAZY);
    if (!lib) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(lib, "snd_lib_error_set_handler"))) set(alsaSilent);
}
}  // namespace
#endif

bool AudioDevice::init() {
    if (g_tried) return g_open;
    g_tried = true;
#if defined(__linux__)
    quietAlsa();
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        trace(std::string("Sound is off: no audio device (") + SDL_GetError() + ")");
        return false;
    }
    g_handed.store(0, std::memory_order_relaxed);  // buffers count from 1 in each session
    g_handedNs.store(0, std::memory_order_relaxed);
    g_prevHandedNs.store(0, std::memory_order_relaxed);
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        trace(std::string("Sound: MP3 decoding unavailable (") + Mix_GetError() + ")");
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) != 0) {
        trace(std::string("Sound is off: the audio device did not open (") + Mix_GetError() + ")");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    g_channelPlay.assign(Mix_AllocateChannels(kInitialChannels), 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    const bool takesWhole = driver && (std::strcmp(driver, "disk") == 0 || std::strcmp(driver, "dummy") == 0);
    g_queuedFrames.store(takesWhole ? 0 : kBufferFrames, std::memory_order_relaxed);
    Mix_SetPostMix(postMix, nullptr);
    {
        std::unique_lock lock(decoders());
        g_open = true;
    }
    // The audio thread posts to the frame queue: close the device before statics are destroyed
    // at exit. Touching the queue first makes it outlive the handler.
    static bool exitHook = false;
    if (!exitHook) {
        exitHook = true;
        FrameQueue::main();
        std::atexit([] { AudioDevice::shutdown(); });
    }
    return true;
}

bool AudioDevice::isOpen() { return g_open; }

AudioDevice::DecodeGuard::DecodeGuard() : lock_(decoders()), open_(g_open) {}

void AudioDevice::shutdown() {
    SoundChannel::endAll();  // first, so the ends that closing reports are ignored
    // Waits for decodes on other threads; none starts for the closing device.
    std::unique_lock lock(decoders());
    if (g_open) {
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_channelPlay.clear();
    }
    g_open = false;
    g_tried = false;
}

std::shared_ptr<AudioDevice::Play> AudioDevice::startPlay(std::shared_ptr<Mix_Chunk> chunk, int sdlLoops,
                                                          int32_t gain, uint64_t playId) {
    if (!g_open || !chunk) return nullptr;
    const int ch = freeChannel();
    if (ch < 0) {
        trace("Sound: all " + std::to_string(g_channelPlay.size()) + " channels are busy; the sound is not played");
        return nullptr;
    }
    auto play = std::make_shared<Play>();
    play->id = playId;
    play->channel = ch;
    play->gain = gain;
    play->chunk = std::move(chunk);
    // The effect goes on before the play starts, so the first mixed buffer is already counted
    // and at the right volume.
    auto* ref = new PlayRef(play);
    if (Mix_RegisterEffect(ch, mixEffect, mixEffectDone, ref) == 0) {
        delete ref;
        trace(std::string("Sound: cannot follow a play (") + Mix_GetError() + ")");
        return nullptr;
    }
    g_channelPlay[ch] = playId;
    Mix_Volume(ch, MIX_MAX_VOLUME);
    if (Mix_PlayChannel(ch, play->chunk.get(), sdlLoops) != ch) {
        trace(std::string("Sound: the mixer refused a play (") + Mix_GetError() + ")");
        Mix_UnregisterEffect(ch, mixEffect);  // its done callback frees the channel at the next drain
        return nullptr;
    }
    return play;
}

void AudioDevice::halt(const Play& play) {
    if (!g_open || play.channel >= static_cast<int>(g_channelPlay.size())) return;
    if (g_channelPlay[play.channel] == play.id) Mix_HaltChannel(play.channel);
}

}  // namespace pb
