// Sound playback checked sample by sample through SDL's disk audio driver, and without a device.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/Clock.h"
#include "platform/FrameQueue.h"
#include "platform/Log.h"
#include "platform/Sound.h"
#include "platform/SoundChannel.h"
#include "support/OutputTimes.h"
#include "support/ScopedEnv.h"
#include "support/Wav.h"

using pb::AudioDevice;
using pb::FrameQueue;
using pb::Sound;
using pb::SoundChannel;

namespace {

constexpr int kRate = 44100;

using wavfile::wav;

// Stereo frames that name their own index (left: low 15 bits, right: the rest plus 1), so each
// output frame tells which source frame it came from, and silence (right 0) stands apart.
std::vector<int16_t> selfIndexing(int frames) {
    std::vector<int16_t> s;
    for (int i = 0; i < frames; ++i) {
        s.push_back(static_cast<int16_t>(i & 0x7FFF));
        s.push_back(static_cast<int16_t>((i >> 15) + 1));
    }
    return s;
}

std::vector<int16_t> constant(int frames, int16_t value) { return std::vector<int16_t>(frames * 2, value); }

// Stretches of source frames heard one after the other, read from self-indexing output.
struct Run {
    int first;
    int count;
};
std::vector<Run> runsOf(const std::vector<int16_t>& out) {
    std::vector<Run> runs;
    int last = -2;
    for (size_t f = 0; f + 1 < out.size(); f += 2) {
        const int idx = out[f + 1] > 0 ? ((out[f + 1] - 1) << 15) | (out[f] & 0x7FFF) : -1;
        if (idx >= 0 && last >= 0 && idx == last + 1) {
            ++runs.back().count;
        } else if (idx >= 0) {
            runs.push_back({idx, 1});
        }
        last = idx;
    }
    return runs;
}

void sleepBriefly() { std::this_thread::sleep_for(std::chrono::microseconds(200)); }

// Drains the frame queue until `done` or a real-time limit; false on the limit.
bool runUntil(const std::function<bool()>& done, int limitMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < end) {
        FrameQueue::main().drain();
        if (done()) return true;
        sleepBriefly();
    }
    return false;
}

// Waits, without draining, until something has been posted to the frame queue.
bool waitForPost(int limitMs = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (FrameQueue::main().pending() == 0) {
        if (std::chrono::steady_clock::now() >= end) return false;
        sleepBriefly();
    }
    return true;
}

// Each test records what the mixer wrote through the disk driver (about 20x real time).
class DiskAudio : public ::testing::Test {
protected:
    void SetUp() override {
        AudioDevice::shutdown();
        FrameQueue::main().drain();
        char tmpl[] = "/tmp/pb-sound-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        // The output file is set before anything can open the device, so the disk driver never
        // falls back to its default file in the working folder.
        file_ = dir_ + "/out0.raw";
        env_.emplace_back(std::make_unique<ScopedEnv>("SDL_DISKAUDIOFILE", file_));
        env_.emplace_back(std::make_unique<ScopedEnv>("SDL_AUDIODRIVER", "disk"));
        env_.emplace_back(std::make_unique<ScopedEnv>("SDL_DISKAUDIODELAY", "1"));
    }
    void TearDown() override {
        AudioDevice::shutdown();
        FrameQueue::main().drain();
        while (!env_.empty()) env_.pop_back();  // in reverse order of setting
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    // Opens the device onto a new output file (closing one a decode may have opened).
    void open() {
        AudioDevice::shutdown();
        FrameQueue::main().drain();
        file_ = dir_ + "/out" + std::to_string(++sessions_) + ".raw";
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        ASSERT_TRUE(AudioDevice::init());
    }
    // Closes the device and returns all it wrote, as interleaved stereo samples.
    std::vector<int16_t> recorded() {
        AudioDevice::shutdown();
        FrameQueue::main().drain();
        std::ifstream in(file_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> out(bytes.size() / 2);
        std::memcpy(out.data(), bytes.data(), out.size() * 2);
        return out;
    }
    size_t writtenFrames() const {
        std::error_code ec;
        return std::filesystem::file_size(file_, ec) / AudioDevice::kBytesPerFrame;
    }
    // Plays to the natural end.
    static void playThrough(Sound& sound, double startMs = 0, int loops = 0, double volume = 1) {
        auto ch = sound.play(startMs, loops, volume);
        ASSERT_TRUE(ch);
        bool done = false;
        ch->onComplete([&] { done = true; });
        ASSERT_TRUE(runUntil([&] { return done; }));
    }

    std::string dir_, file_;
    int sessions_ = 0;
    std::vector<std::unique_ptr<ScopedEnv>> env_;
};

TEST_F(DiskAudio, PlayStartsAtTheRequestedSampleAndRunsToTheEnd) {
    auto sound = Sound::fromBytes(wav(selfIndexing(kRate)));
    ASSERT_TRUE(sound);
    EXPECT_DOUBLE_EQ(sound->lengthMs(), 1000.0);
    struct {
        double startMs;
        int firstFrame;
    } cases[] = {{0, 0}, {500, 22050}, {250.01, 11025}, {999.99, 44099}, {-20, 0}};
    open();
    for (auto& c : cases) {
        const size_t writtenBefore = writtenFrames();
        auto ch = sound->play(c.startMs);
        ASSERT_TRUE(ch) << c.startMs;
        const double position = ch->positionMs();
        // At most what the mixer wrote meanwhile, plus a buffer on each side of the file write.
        const size_t mixedSince = writtenFrames() - writtenBefore + 2 * AudioDevice::kBufferFrames;
        EXPECT_GE(position, c.firstFrame * 1000.0 / kRate);
        EXPECT_LE(position, (c.firstFrame + mixedSince) * 1000.0 / kRate);
        bool done = false;
        ch->onComplete([&] { done = true; });
        ASSERT_TRUE(runUntil([&] { return done; })) << c.startMs;
    }
    EXPECT_EQ(sound->play(1000), nullptr);
    EXPECT_EQ(sound->play(5000), nullptr);

    auto runs = runsOf(recorded());
    ASSERT_EQ(runs.size(), std::size(cases));
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].first, cases[i].firstFrame) << "start " << cases[i].startMs;
        EXPECT_EQ(runs[i].count, kRate - cases[i].firstFrame) << "start " << cases[i].startMs;
    }
}

TEST_F(DiskAudio, LoopsRepeatFromTheStartPositionWithThePositionInsideThePlay) {
    auto sound = Sound::fromBytes(wav(selfIndexing(kRate / 2)));
    ASSERT_TRUE(sound);
    // Slower mixing (a repeat takes about 0.1 s), so that sampling the position every frame
    // cannot step over a whole repeat while this thread waits for a busy machine.
    ScopedEnv slower("SDL_DISKAUDIODELAY", "8");
    open();
    auto ch = sound->play(200, 2);
    ASSERT_TRUE(ch);
    int calls = 0;
    ch->onComplete([&] { ++calls; });
    std::vector<double> positions;
    ASSERT_TRUE(runUntil([&] {
        positions.push_back(ch->positionMs());
        return calls > 0;
    }));
    int wraps = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        EXPECT_GE(positions[i], 200.0);
        EXPECT_LE(positions[i], 500.0);
        if (i > 0 && positions[i] < positions[i - 1]) ++wraps;
    }
    EXPECT_EQ(wraps, 2);
    EXPECT_DOUBLE_EQ(ch->positionMs(), 500.0);
    for (int i = 0; i < 5; ++i) FrameQueue::main().drain();
    EXPECT_EQ(calls, 1);

    auto runs = runsOf(recorded());
    ASSERT_EQ(runs.size(), 3u);
    for (auto& r : runs) {
        EXPECT_EQ(r.first, 8820);
        EXPECT_EQ(r.count, kRate / 2 - 8820);
    }
}

TEST_F(DiskAudio, VolumeChangeIsHeardFromTheNextBuffer) {
    auto sound = Sound::fromBytes(wav(constant(2 * kRate, 8000)));
    ASSERT_TRUE(sound);
    open();
    auto ch = sound->play();
    ASSERT_TRUE(ch);
    ASSERT_TRUE(runUntil([&] { return ch->positionMs() >= 500; }));
    // The mixer runs on meanwhile: the change lands between these two positions, and is heard
    // from the buffer after the one that may be in the mixer as the call returns.
    const double before = ch->positionMs();
    ch->setVolume(0.5);
    const double after = ch->positionMs();
    EXPECT_DOUBLE_EQ(ch->volume(), 0.5);
    ASSERT_TRUE(runUntil([&] { return !ch->playing(); }));

    auto out = recorded();
    size_t start = 0;
    while (start < out.size() && out[start] == 0) start += 2;
    ASSERT_LT(start, out.size());
    size_t change = start;
    while (change < out.size() && out[change] == 8000) change += 2;
    const long framesBefore = static_cast<long>(change - start) / 2;
    EXPECT_GE(framesBefore, std::lround(before * kRate / 1000));
    EXPECT_LE(framesBefore, std::lround(after * kRate / 1000) + AudioDevice::kBufferFrames);
    size_t end = change;
    while (end < out.size() && out[end] == 4000) end += 2;
    EXPECT_EQ(static_cast<long>(end - start) / 2, 2 * kRate);  // the rest all at half, none lost
}

TEST_F(DiskAudio, GainScalesSamplesAndClipsAboveOne) {
    const std::vector<int16_t> pattern = {1000, -1000, 12000, -12000, 20000, -20000, 32766, -32768, 2, -2};
    struct {
        double volume;
        double reported;
        std::vector<int16_t> heard;
    } cases[] = {
        {2.0, 2.0, {2000, -2000, 24000, -24000, 32767, -32768, 32767, -32768, 4, -4}},
        {3.0, 2.0, {2000, -2000, 24000, -24000, 32767, -32768, 32767, -32768, 4, -4}},
        {0.5, 0.5, {500, -500, 6000, -6000, 10000, -10000, 16383, -16384, 1, -1}},
        {0.0, 0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {std::nan(""), 0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    std::vector<int16_t> samples;
    const int repeats = 441;
    for (int i = 0; i < repeats; ++i) samples.insert(samples.end(), pattern.begin(), pattern.end());
    for (auto& c : cases) {
        SCOPED_TRACE("volume " + std::to_string(c.volume));
        open();
        auto sound = Sound::fromBytes(wav(samples));
        ASSERT_TRUE(sound);
        auto ch = sound->play(0, 0, c.volume);
        ASSERT_TRUE(ch);
        EXPECT_DOUBLE_EQ(ch->volume(), c.reported);
        bool done = false;
        ch->onComplete([&] { done = true; });
        ASSERT_TRUE(runUntil([&] { return done; }));
        auto out = recorded();
        size_t start = 0;
        while (start < out.size() && out[start] == 0) ++start;
        if (c.heard[0] == 0) {
            EXPECT_EQ(start, out.size()) << "a muted play must write only silence";
            continue;
        }
        start -= start % 2;
        ASSERT_GE(out.size(), start + samples.size());
        for (size_t i = 0; i < samples.size(); ++i)
            ASSERT_EQ(out[start + i], c.heard[i % pattern.size()]) << "sample " << i;
        EXPECT_EQ(out[start + samples.size()], 0);
    }
}

TEST_F(DiskAudio, CompletionIsDeliveredByTheFrameQueueExactlyOnce) {
    auto sound = Sound::fromBytes(wav(constant(kRate / 10, 100)));
    ASSERT_TRUE(sound);
    open();
    auto ch = sound->play();
    ASSERT_TRUE(ch);
    int calls = 0;
    std::shared_ptr<SoundChannel> next;
    int nextCalls = 0;
    ch->onComplete([&] {
        ++calls;
        next = sound->play();  // as looping music does: a new play from inside the completion
        if (next) next->onComplete([&] { ++nextCalls; });
    });
    ASSERT_TRUE(waitForPost());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(calls, 0) << "completion ran without a drain";
    EXPECT_TRUE(ch->playing());
    FrameQueue::main().drain();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ch->playing());
    EXPECT_DOUBLE_EQ(ch->positionMs(), 100.0);
    ASSERT_TRUE(next);
    ASSERT_TRUE(runUntil([&] { return nextCalls > 0; }));
    for (int i = 0; i < 20; ++i) {
        FrameQueue::main().drain();
        sleepBriefly();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(nextCalls, 1);
}

TEST_F(DiskAudio, StopSilencesAtOnceAndSuppressesCompletion) {
    auto sound = Sound::fromBytes(wav(constant(kRate / 5, 3000)));
    ASSERT_TRUE(sound);
    open();
    auto ch = sound->play(0, INT_MAX);  // until stopped
    ASSERT_TRUE(ch);
    int calls = 0;
    ch->onComplete([&] { ++calls; });
    int wraps = 0;
    double last = 0;
    ASSERT_TRUE(runUntil([&] {
        const double p = ch->positionMs();
        if (p < last) ++wraps;
        last = p;
        return wraps >= 3;
    }));
    EXPECT_TRUE(ch->playing());
    const size_t writtenBefore = writtenFrames();
    const double before = ch->positionMs();
    ch->stop();
    EXPECT_FALSE(ch->playing());
    // Where it stopped: inside the 200 ms play, past the last reading by at most what the mixer
    // wrote meanwhile (plus a buffer on each side of the file write).
    const double stoppedAt = ch->positionMs();
    const size_t mixedSince = writtenFrames() - writtenBefore + 2 * AudioDevice::kBufferFrames;
    EXPECT_GE(stoppedAt, 0.0);
    EXPECT_LT(stoppedAt, 200.0);
    EXPECT_LE(std::fmod(stoppedAt - before + 200.0, 200.0), mixedSince * 1000.0 / kRate);
    const size_t framesAtStop = writtenFrames();
    ASSERT_TRUE(runUntil([&] { return writtenFrames() > framesAtStop + 2 * kRate; }));
    EXPECT_EQ(calls, 0);
    EXPECT_DOUBLE_EQ(ch->positionMs(), stoppedAt);
    ch->stop();  // a second stop does nothing

    auto out = recorded();
    size_t lastSound = out.size();
    while (lastSound > 0 && out[lastSound - 1] == 0) --lastSound;
    ASSERT_GT(lastSound, 0u);
    EXPECT_GT(lastSound / 2, static_cast<size_t>(3 * kRate / 5)) << "it looped before the stop";
    EXPECT_GE((out.size() - lastSound) / 2, static_cast<size_t>(kRate)) << "sound went on after stop()";
}

TEST_F(DiskAudio, DroppedChannelAndSoundPlayOnToTheEnd) {
    auto sound = Sound::fromBytes(wav(selfIndexing(kRate)));
    ASSERT_TRUE(sound);
    open();
    int calls = 0;
    {
        auto ch = sound->play();
        ASSERT_TRUE(ch);
        ch->onComplete([&] { ++calls; });
        ASSERT_TRUE(runUntil([&] { return ch->positionMs() > 100; }));
    }
    sound.reset();  // now only the play itself holds the decoded samples
    ASSERT_TRUE(waitForPost());
    FrameQueue::main().drain();
    EXPECT_EQ(calls, 0);

    auto runs = runsOf(recorded());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, 0);
    EXPECT_EQ(runs[0].count, kRate);
}

TEST_F(DiskAudio, ManyPlaysAtOnceEachGetAChannelAndComplete) {
    auto sound = Sound::fromBytes(wav(constant(kRate / 10, 100)));
    ASSERT_TRUE(sound);
    open();
    constexpr int kPlays = 40;  // more than the mixer starts with
    std::vector<std::shared_ptr<SoundChannel>> channels;
    std::vector<int> calls(kPlays, 0);
    for (int i = 0; i < kPlays; ++i) {
        channels.push_back(sound->play());
        ASSERT_TRUE(channels.back()) << i;
        channels.back()->onComplete([&calls, i] { ++calls[i]; });
    }
    ASSERT_TRUE(runUntil([&] { return std::all_of(calls.begin(), calls.end(), [](int c) { return c > 0; }); }));
    FrameQueue::main().drain();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), 1), kPlays);
    // Every play mixed whole and once, however the starts fell across the mixer's buffers.
    auto out = recorded();
    ASSERT_FALSE(out.empty());
    int64_t total = 0;
    for (int16_t s : out) total += s;
    EXPECT_EQ(total, int64_t{100} * 2 * (kRate / 10) * kPlays);
}

// The position reported while a sound plays against the frame the device was outputting at that
// moment (each buffer timed as the device took it): never ahead of it, at most a buffer behind.
TEST_F(DiskAudio, HeardPositionFollowsTheOutputAndNeverLeadsIt) {
    // About 3 times real time, so this thread samples many times within each buffer.
    ScopedEnv pace("SDL_DISKAUDIODELAY", "8");
    OutputTimes times;
    auto sound = Sound::fromBytes(wav(selfIndexing(kRate)));
    ASSERT_TRUE(sound);
    open();
    EXPECT_EQ(AudioDevice::queuedFrames(), 0) << "the disk driver writes each buffer as it is mixed";
    struct Sample {
        int64_t before, after;  // steady time around the reading
        double heard, mixed;
        bool playing;
    };
    std::vector<Sample> samples;
    auto ch = sound->play(250);
    ASSERT_TRUE(ch);
    ASSERT_TRUE(runUntil([&] {
        Sample s;
        s.before = OutputTimes::now();
        s.heard = ch->positionMs();
        s.mixed = ch->mixedPositionMs();
        s.after = OutputTimes::now();
        s.playing = ch->playing();
        samples.push_back(s);
        return !ch->playing();
    }));
    const auto out = recorded();
    // The source frame heard at a moment, -1 where the output is not the play.
    auto sourceAt = [&](int64_t ns) -> double {
        const double x = times.frameAt(ns);
        const size_t f = size_t(x) * 2;
        if (x < 0 || f + 1 >= out.size() || out[f + 1] <= 0) return -1;
        return double(((out[f + 1] - 1) << 15) | (out[f] & 0x7FFF));
    };
    int during = 0, beforeFirst = 0;
    const double bufferMs = 1000.0 * AudioDevice::kBufferFrames / kRate;
    for (const auto& s : samples) {
        EXPECT_GE(s.mixed, s.heard);
        EXPECT_LE(s.mixed - s.heard, 2 * bufferMs + 0.1);
        const double late = sourceAt(s.after), early = sourceAt(s.before);
        // The end is reported once the mixer is done with the play, while its last buffer may
        // still be on its way out: the reading after the end is the end position, checked below.
        if (late >= 0 && s.playing) {
            EXPECT_LE(s.heard * kRate / 1000, late + 1) << "ahead of the output";
            if (early >= 0) {
                EXPECT_GE(s.heard * kRate / 1000, early - AudioDevice::kBufferFrames - 1);
            }
            ++during;
        } else if (times.frameAt(s.after) >= 0 && early < 0 && s.heard < 260) {
            EXPECT_DOUBLE_EQ(s.heard, 250) << "heard before the play reached the output";
            ++beforeFirst;
        }
    }
    EXPECT_GT(during, 100) << "too few readings while the play was heard";
    EXPECT_DOUBLE_EQ(ch->positionMs(), 1000.0);
}

std::string fixture(const std::string& name) {
    const char* root = std::getenv("PB_SOURCE_DIR");
    if (root) return std::string(root) + "/tests/platform/fixtures/" + name;
    return (std::filesystem::path(__FILE__).parent_path() / "fixtures" / name).string();
}

TEST_F(DiskAudio, Mp3IsDecodedAndPlayed) {
    // 0.5 s of a 440 Hz tone from lame, with ID3v2 and ID3v1 tags around the frames
    // (made by fixtures/make_tone440_500ms.sh).
    open();
    auto sound = Sound::load(fixture("tone440_500ms.mp3"));
    ASSERT_TRUE(sound);
    EXPECT_NEAR(sound->lengthMs(), 500, 60);
    playThrough(*sound);
    auto out = recorded();
    const auto loud = std::count_if(out.begin(), out.end(), [](int16_t s) { return std::abs(s) > 1000; });
    EXPECT_GT(loud, kRate / 2) << "most of the half second should be the tone";
}

// No device at all: everything still works, silently, on app time.
class NoAudioDevice : public ::testing::Test {
protected:
    void SetUp() override {
        AudioDevice::shutdown();
        driver_.emplace("SDL_AUDIODRIVER", "nonexistent");
        pb::Clock::reset();
        FrameQueue::main().drain();
    }
    void TearDown() override {
        pb::setTraceHook({});
        AudioDevice::shutdown();
        FrameQueue::main().drain();
        driver_.reset();
    }
    static void advance(double seconds) {
        pb::Clock::advance(seconds);
        FrameQueue::main().drain();
    }
    std::optional<ScopedEnv> driver_;
};

TEST_F(NoAudioDevice, SoundIsOffWithOneTraceLine) {
    std::vector<std::string> lines;
    pb::setTraceHook([&](const std::string& l) { lines.push_back(l); });
    EXPECT_FALSE(AudioDevice::init());
    auto a = Sound::fromBytes(wav(constant(kRate, 100)));
    auto b = Sound::fromBytes(wav(constant(kRate, 100)));
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->play());
    EXPECT_FALSE(AudioDevice::init());
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.find("Sound is off") != std::string::npos; }), 1);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(NoAudioDevice, PlaysFollowAppTimeAndStillComplete) {
    auto sound = Sound::fromBytes(wav(constant(kRate, 100)));
    ASSERT_TRUE(sound);
    EXPECT_DOUBLE_EQ(sound->lengthMs(), 1000.0);

    auto ch = sound->play(250, 1, 2);
    ASSERT_TRUE(ch);
    int calls = 0;
    ch->onComplete([&] { ++calls; });
    EXPECT_DOUBLE_EQ(ch->positionMs(), 250.0);
    advance(0.5);
    EXPECT_NEAR(ch->positionMs(), 750.0, 1e-6);
    advance(0.5);
    EXPECT_NEAR(ch->positionMs(), 500.0, 1e-6) << "second repeat, again from 250";
    EXPECT_TRUE(ch->playing());
    pb::Clock::advance(0.5);  // past the end of both repeats, not drained yet
    EXPECT_DOUBLE_EQ(ch->positionMs(), 1000.0);
    EXPECT_EQ(calls, 0);
    FrameQueue::main().drain();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ch->playing());
    advance(1);
    EXPECT_EQ(calls, 1);

    auto stopped = sound->play();
    auto forever = sound->play(0, INT_MAX);
    auto dropped = sound->play();
    int stoppedCalls = 0, foreverCalls = 0, droppedCalls = 0;
    stopped->onComplete([&] { ++stoppedCalls; });
    forever->onComplete([&] { ++foreverCalls; });
    dropped->onComplete([&] { ++droppedCalls; });
    advance(0.3);
    stopped->stop();
    dropped.reset();
    advance(0.3);
    EXPECT_NEAR(stopped->positionMs(), 300.0, 1e-6);
    for (int i = 0; i < 20; ++i) advance(0.5);
    EXPECT_EQ(stoppedCalls + droppedCalls + foreverCalls, 0);
    EXPECT_TRUE(forever->playing());
    EXPECT_NEAR(forever->positionMs(), 600.0, 1e-6);  // 10.6 s into a 1 s loop
    forever->setVolume(1.5);
    EXPECT_DOUBLE_EQ(forever->volume(), 1.5);
    EXPECT_EQ(sound->play(1000), nullptr);
}

TEST_F(NoAudioDevice, Mp3LengthIsMeasuredWithoutDecoding) {
    auto silent = Sound::load(fixture("tone440_500ms.mp3"));
    ASSERT_TRUE(silent);
    EXPECT_NEAR(silent->lengthMs(), 500, 60);
    auto ch = silent->play(100);
    ASSERT_TRUE(ch);
    bool done = false;
    ch->onComplete([&] { done = true; });
    advance(silent->lengthMs() / 1000.0);
    EXPECT_TRUE(done);
}

// Decoding refuses bad data in both modes, with a trace line and no object.
TEST(SoundDecoding, BadDataGivesNullAndATraceLine) {
    std::vector<uint8_t> goodWav = wav(constant(100, 5));
    std::vector<uint8_t> truncatedWav(goodWav.begin(), goodWav.begin() + 30);
    std::vector<uint8_t> emptyWav = wav({});
    std::vector<uint8_t> riffJunk = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E', 9, 9, 9};
    struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } inputs[] = {
        {"empty", {}},
        {"text", std::vector<uint8_t>(2000, 'x')},
        {"truncated WAV", truncatedWav},
        {"WAV without samples", emptyWav},
        {"RIFF junk", riffJunk},
    };
    for (const char* driver : {"disk", "nonexistent"}) {
        AudioDevice::shutdown();
        ScopedEnv useDriver("SDL_AUDIODRIVER", driver);
        ScopedEnv output("SDL_DISKAUDIOFILE", "/dev/null");
        ASSERT_EQ(AudioDevice::init(), std::string(driver) == "disk");
        std::vector<std::string> lines;
        pb::setTraceHook([&](const std::string& l) { lines.push_back(l); });
        for (auto& in : inputs) {
            lines.clear();
            EXPECT_EQ(Sound::fromBytes(in.bytes), nullptr) << driver << ": " << in.what;
            EXPECT_FALSE(lines.empty()) << driver << ": " << in.what;
        }
        lines.clear();
        EXPECT_EQ(Sound::load("/nonexistent/folder/missing.mp3"), nullptr);
        EXPECT_FALSE(lines.empty());
        EXPECT_TRUE(Sound::fromBytes(goodWav)) << driver << ": the good one still loads";
        pb::setTraceHook({});
        AudioDevice::shutdown();
    }
}

}  // namespace
