// Opening SDL_mixer, choosing mixer channels and the audio-thread effect that follows each play.
#include "platform/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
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
bool g_open = false;
// Frame thread only: the play each mixer channel was last given, until its end has been drained.
// A channel is reused only after that, so the mixer is certainly done with the old play.
std::vector<uint64_t> g_channelPlay;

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
    play.bytes.fetch_add(static_cast<uint64_t>(len), std::memory_order_relaxed);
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

bool AudioDevice::init() {
    if (g_tried) return g_open;
    g_tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        trace(std::string("Sound is off: no audio device (") + SDL_GetError() + ")");
        return false;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        trace(std::string("Sound: MP3 decoding unavailable (") + Mix_GetError() + ")");
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) != 0) {
        trace(std::string("Sound is off: the audio device did not open (") + Mix_GetError() + ")");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    g_channelPlay.assign(Mix_AllocateChannels(kInitialChannels), 0);
    g_open = true;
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

void AudioDevice::shutdown() {
    SoundChannel::endAll();  // first, so the ends that closing reports are ignored
    if (g_open) {
        Mix_HaltChannel(-1);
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
