// Frame-thread cost of sound bookkeeping while three sounds play, against an idle frame and the raw mixer.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../tests/support/Wav.h"
#include "platform/AudioDevice.h"
#include "platform/FrameQueue.h"
#include "platform/Log.h"
#include "platform/Sound.h"
#include "platform/SoundChannel.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRate = 44100;
constexpr int kSounds = 3;
constexpr int kFrames = 2000;  // simulated frames per benchmark, 1 ms apart

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// A stereo 16-bit WAV of a sine tone, so the mixer has real samples to mix.
std::vector<uint8_t> toneWav(double hz, double lengthS) {
    const int frames = static_cast<int>(lengthS * kRate);
    std::vector<int16_t> samples;
    samples.reserve(frames * 2);
    for (int i = 0; i < frames; ++i) {
        const auto s = static_cast<int16_t>(std::lround(8000 * std::sin(2 * M_PI * hz * i / kRate)));
        samples.insert(samples.end(), {s, s});
    }
    return wavfile::wav(samples, 2, kRate);
}

// The volume a frame sets on sound `i`: a slow fade, so every frame really changes it.
double volumeAt(int frame, int i) { return 0.5 + 0.5 * std::sin(frame * 0.01 + i); }

// Runs kFrames simulated frames, timing only `work`; the 1 ms between frames lets the audio
// thread mix as it would while the app waits for the next frame.
template <class Work>
double runFrames(benchmark::State& state, Work&& work) {
    double total = 0;
    int frame = 0;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto t0 = Clock::now();
        work(frame++);
        const auto t1 = Clock::now();
        state.SetIterationTime(seconds(t0, t1));
        total += seconds(t0, t1);
    }
    return frame > 0 ? total / frame : 0;
}

// Mean frame times by benchmark, so a later benchmark can report its ratio to an earlier one.
std::map<std::string, double>& meanFrame() {
    static std::map<std::string, double> m;
    return m;
}
void reportRatio(benchmark::State& state, const char* counter, const char* baseline, double mean) {
    auto it = meanFrame().find(baseline);
    if (it != meanFrame().end() && it->second > 0) state.counters[counter] = mean / it->second;
}

// Nothing playing: the drain the frame loop does anyway.
void BM_IdleFrame(benchmark::State& state) {
    pb::AudioDevice::init();
    pb::FrameQueue::main().drain();
    meanFrame()["idle"] = runFrames(state, [](int) { benchmark::DoNotOptimize(pb::FrameQueue::main().drain()); });
}
BENCHMARK(BM_IdleFrame)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// The same bookkeeping straight on SDL_mixer: a byte counter effect per channel, its count read
// and Mix_Volume set every frame. Looping for ever, so there are no completions to hand over.
void countBytes(int, void*, int len, void* counter) {
    static_cast<std::atomic<uint64_t>*>(counter)->fetch_add(static_cast<uint64_t>(len), std::memory_order_relaxed);
}

void BM_RawMixerFrame(benchmark::State& state) {
    if (!pb::AudioDevice::init()) {
        state.SkipWithError("no audio device");
        return;
    }
    const double hz[kSounds] = {440, 554, 659};
    std::array<std::atomic<uint64_t>, kSounds> bytes{};
    std::vector<std::unique_ptr<Mix_Chunk, void (*)(Mix_Chunk*)>> chunks;
    // The top channels of the mixer, which AudioDevice hands out last; none of its plays is on.
    const int base = Mix_AllocateChannels(-1) - kSounds;
    for (int i = 0; i < kSounds; ++i) {
        auto wav = toneWav(hz[i], 0.3);
        chunks.emplace_back(Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1),
                            Mix_FreeChunk);
        if (!chunks[i] || Mix_RegisterEffect(base + i, countBytes, nullptr, &bytes[i]) == 0 ||
            Mix_PlayChannel(base + i, chunks[i].get(), -1) != base + i) {
            state.SkipWithError("the mixer refused a play");
            for (int j = 0; j <= i; ++j) Mix_HaltChannel(base + j);
            return;
        }
    }
    uint64_t sum = 0;
    const double mean = runFrames(state, [&](int frame) {
        pb::FrameQueue::main().drain();
        for (int i = 0; i < kSounds; ++i) {
            sum += bytes[i].load(std::memory_order_relaxed) / pb::AudioDevice::kBytesPerFrame;
            Mix_Volume(base + i, static_cast<int>(volumeAt(frame, i) * MIX_MAX_VOLUME));
        }
    });
    benchmark::DoNotOptimize(sum);
    for (int i = 0; i < kSounds; ++i) Mix_HaltChannel(base + i);  // also drops the effects
    pb::FrameQueue::main().drain();
    meanFrame()["raw"] = mean;
    reportRatio(state, "x_idle", "idle", mean);
}
BENCHMARK(BM_RawMixerFrame)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// Three sounds through Sound and SoundChannel, each restarted from its completion as looping
// music is, so the drains also carry completions; every frame reads each position and sets each
// volume.
void BM_ThreeSoundsFrame(benchmark::State& state) {
    const bool on = pb::AudioDevice::init();
    state.counters["device_open"] = on ? 1 : 0;
    const double hz[kSounds] = {440, 554, 659};
    std::vector<std::shared_ptr<pb::Sound>> sounds;
    for (int i = 0; i < kSounds; ++i) sounds.push_back(pb::Sound::fromBytes(toneWav(hz[i], 0.3)));
    for (auto& s : sounds)
        if (!s) {
            state.SkipWithError("a sound did not decode");
            return;
        }
    std::vector<std::shared_ptr<pb::SoundChannel>> channels(kSounds);
    int completions = 0;
    // Each completion starts the next play of the same sound.
    std::function<void(int)> start = [&](int i) {
        channels[i] = sounds[i]->play(0, 0, volumeAt(0, i));
        if (channels[i]) channels[i]->onComplete([&, i] {
            ++completions;
            start(i);
        });
    };
    for (int i = 0; i < kSounds; ++i) {
        start(i);
        if (!channels[i]) {
            state.SkipWithError("a sound did not start");
            return;
        }
    }
    double sum = 0;
    const double mean = runFrames(state, [&](int frame) {
        pb::FrameQueue::main().drain();
        for (int i = 0; i < kSounds; ++i) {
            if (!channels[i]) continue;
            sum += channels[i]->positionMs();
            channels[i]->setVolume(volumeAt(frame, i));
        }
    });
    benchmark::DoNotOptimize(sum);
    for (auto& ch : channels)
        if (ch) ch->stop();
    pb::FrameQueue::main().drain();
    state.counters["completions"] = completions;
    if (completions == 0) state.SkipWithError("no play completed: the audio thread never ran");
    meanFrame()["three"] = mean;
    reportRatio(state, "x_idle", "idle", mean);
    reportRatio(state, "x_raw", "raw", mean);
}
BENCHMARK(BM_ThreeSoundsFrame)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// Asking the three playing channels for their position, as a narration box and looping music do
// each frame: the heard position (mixed less what the device holds, timed since the last buffer)
// against the mixer's own count.
template <bool Heard>
void positionsOfThree(benchmark::State& state, const char* name) {
    if (!pb::AudioDevice::init()) {
        state.SkipWithError("no audio device");
        return;
    }
    const double hz[kSounds] = {440, 554, 659};
    std::vector<std::shared_ptr<pb::Sound>> sounds;
    std::vector<std::shared_ptr<pb::SoundChannel>> channels;
    for (int i = 0; i < kSounds; ++i) {
        sounds.push_back(pb::Sound::fromBytes(toneWav(hz[i], 0.3)));
        if (sounds.back()) channels.push_back(sounds.back()->play(0, INT32_MAX, 0.5));
        if (!sounds.back() || !channels.back()) {
            state.SkipWithError("a sound did not start");
            return;
        }
    }
    double sum = 0;
    const auto t0 = Clock::now();
    for (auto _ : state) {
        for (const auto& ch : channels) sum += Heard ? ch->positionMs() : ch->mixedPositionMs();
        benchmark::DoNotOptimize(sum);
    }
    const auto t1 = Clock::now();
    for (auto& ch : channels) ch->stop();
    pb::FrameQueue::main().drain();
    if (state.iterations() > 0) meanFrame()[name] = seconds(t0, t1) / double(state.iterations());
    if (Heard) reportRatio(state, "x_mixed", "mixed", meanFrame()[name]);
}
void BM_MixedPositionOfThree(benchmark::State& state) { positionsOfThree<false>(state, "mixed"); }
void BM_HeardPositionOfThree(benchmark::State& state) { positionsOfThree<true>(state, "heard"); }
BENCHMARK(BM_MixedPositionOfThree)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_HeardPositionOfThree)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
    pb::setTraceQuiet(true);
    // Real-time mixing without a sound card. A disk driver chosen from outside writes into a
    // temporary file, never into the working folder.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path diskFile = fs::temp_directory_path() / ("pb-bench-sound-" + std::to_string(::getpid()) + ".raw");
    if (std::string(std::getenv("SDL_AUDIODRIVER")) == "disk") setenv("SDL_DISKAUDIOFILE", diskFile.c_str(), 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    auto line = [](const char* label, const char* a, const char* b) {
        auto ia = meanFrame().find(a), ib = meanFrame().find(b);
        if (ia != meanFrame().end() && ib != meanFrame().end() && ib->second > 0)
            std::printf("%s: %.2fx\n", label, ia->second / ib->second);
    };
    line("Frame with three sounds playing vs idle frame", "three", "idle");
    line("Frame with three sounds playing vs the same calls on SDL_mixer", "three", "raw");
    line("Heard positions of three channels vs their mixed positions", "heard", "mixed");
    benchmark::Shutdown();
    pb::AudioDevice::shutdown();
    pb::FrameQueue::main().drain();
    std::error_code ec;
    fs::remove(diskFile, ec);
    return 0;
}
