// The narration of a sample page against what was actually played, recorded through SDL's disk
// audio driver (about 20 times real time): words light on the first frame after their cue point
// and never before, each word is heard at its cue point, a pause holds the place, and the voice
// option changes the playing narration at once.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "asData/clsOptions.h"
#include "book/BookPageFixture.h"
#include "book/BookPageStoryPage.h"
#include "core/App.h"

namespace {

constexpr double kRate = pb::AudioDevice::kFrequency / 1000.0;  // frames per millisecond
constexpr int kBuffer = pb::AudioDevice::kBufferFrames;

class BookPageAudioTest : public BookPageFixture {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/pb-book-audio-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        file_ = dir_ + "/out.raw";
        // The output file is named before anything can open the device.
        audioEnv_.push_back(std::make_unique<ScopedEnv>("SDL_DISKAUDIOFILE", file_));
        audioEnv_.push_back(std::make_unique<ScopedEnv>("SDL_AUDIODRIVER", "disk"));
        audioEnv_.push_back(std::make_unique<ScopedEnv>("SDL_DISKAUDIODELAY", "1"));
        BookPageFixture::SetUp();
    }
    void TearDown() override {
        BookPageFixture::TearDown();
        while (!audioEnv_.empty()) audioEnv_.pop_back();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    bool diskAudio() const override { return true; }

    // Frames the disk driver has written so far.
    int64_t written() const {
        std::error_code ec;
        return int64_t(std::filesystem::file_size(file_, ec) / pb::AudioDevice::kBytesPerFrame);
    }
    // Closes the device and returns the left channel of everything it wrote.
    std::vector<int16_t> recorded() {
        pb::AudioDevice::shutdown();
        std::ifstream in(file_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> left(bytes.size() / 4);
        for (size_t i = 0; i < left.size(); ++i) std::memcpy(&left[i], bytes.data() + i * 4, 2);
        return left;
    }
    // One app frame, with a little real time for the mixer (about 23 ms of sound).
    void frame() {
        host->step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::string dir_, file_;
    std::vector<std::unique_ptr<ScopedEnv>> audioEnv_;
};

// Samples of one play: the frames written and the play's position, taken together.
struct Sample {
    int64_t written;
    double positionMs;
};

// Where position 0 of a play lies in the recording. A position counts a buffer once it is mixed,
// which may be before the driver has written it, never after; with the file size read before the
// position, the latest origin is the exact one.
double originOf(const std::vector<Sample>& samples) {
    double origin = -1e18;
    for (const auto& s : samples) origin = std::max(origin, double(s.written) - s.positionMs * kRate);
    return origin;
}

}  // namespace

TEST_F(BookPageAudioTest, WordsLightAtTheCuePointsOfWhatIsHeard) {
    ASSERT_TRUE(pb::AudioDevice::isOpen()) << "the disk driver did not open";
    SamplePage sample = kSamplePages[0];
    sample.music = "";  // only the narration in the recording
    auto page = ZND_BookPage::create<StoryPage>(sample);
    show(page);
    const auto cues = cuesOf("Page01", 0);
    ReaderBox& box = *page->readers[0];

    // Positions the box cannot have seen yet (before its frame handler) and has seen (after it).
    double before = -1, after = -1;
    int cueAfter = -1;
    std::vector<std::string> faults;
    std::vector<Sample> firstPlay, secondPlay;
    std::vector<Sample>* play = &firstPlay;
    main->addEnterFrame(&before, [&](pb::Event&) { before = box.channel() ? box.channel()->positionMs() : -1; });
    auto sampleAfter = [&](pb::Event&) {
        if (!box.channel() || before < 0) return;
        // The file size first: the mixer may count and write another buffer between the two
        // reads, and only in this order can that make the sample early instead of late.
        const int64_t writtenNow = written();
        after = box.channel()->positionMs();
        cueAfter = box.currentWord();
        play->push_back({writtenNow, after});
        // Every word lit so far has had its cue point passed ...
        if (cueAfter > 0 && !(after > cues[size_t(cueAfter - 1)]))
            faults.push_back("cue " + std::to_string(cueAfter - 1) + " taken at " + std::to_string(after));
        // ... and the next cue point had not been passed when the box looked, or it would have lit it.
        if (cueAfter < int(cues.size()) && before > cues[size_t(cueAfter)])
            faults.push_back("cue " + std::to_string(cueAfter) + " missed at " + std::to_string(before));
    };

    page->Start();
    for (int i = 0; i < 60 && !box.channel(); ++i) frame();
    ASSERT_TRUE(box.channel());
    main->addEnterFrame(&after, sampleAfter);
    auto runUntil = [&](auto done, int limit = 2000) {
        for (int i = 0; i < limit && !done(); ++i) frame();
        return done();
    };

    // Pause in the middle of the paragraph, resume: the narration goes on from there.
    ASSERT_TRUE(runUntil([&] { return box.currentWord() >= 8; }));
    const double heldAt = box.channel()->positionMs();
    const int heldWord = box.currentWord();
    page->Pause();
    EXPECT_FALSE(box.channel());
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(box.currentWord(), heldWord);
    page->Resume();
    ASSERT_TRUE(box.channel());
    const double resumedAt = box.channel()->positionMs();
    EXPECT_GE(resumedAt, heldAt - 1);
    EXPECT_LE(resumedAt, heldAt + 1000.0 * kBuffer / pb::AudioDevice::kFrequency);
    play = &secondPlay;
    main->removeEnterFrame(&after);
    main->addEnterFrame(&after, sampleAfter);  // after the box again

    // The voice option reaches the playing narration at once: silent, then back.
    ASSERT_TRUE(runUntil([&] { return box.currentWord() >= 12; }));
    clsOptions::voiceVolume = 0;
    main->Options_Changed();
    EXPECT_DOUBLE_EQ(box.channel()->volume(), 0);
    const int64_t mutedFrom = written();
    const int mutedWord = box.currentWord();
    ASSERT_TRUE(runUntil([&] { return box.currentWord() >= mutedWord + 2; }));
    clsOptions::voiceVolume = 1;
    main->Options_Changed();
    const int64_t mutedTo = written();
    const int loudAgain = box.currentWord();

    ASSERT_TRUE(runUntil([&] { return !box.channel(); }));
    EXPECT_EQ(box.currentWord(), int(cues.size())) << "the box completed past its last cue";
    main->removeEnterFrame(&before);
    main->removeEnterFrame(&after);
    for (const auto& f : faults) ADD_FAILURE() << f;

    const auto pcm = recorded();
    ASSERT_FALSE(pcm.empty());
    // Muted: nothing heard from two buffers after the change until it is undone.
    int16_t mutedPeak = 0;
    for (int64_t i = mutedFrom + 2 * kBuffer; i < mutedTo && i < int64_t(pcm.size()); ++i)
        mutedPeak = std::max<int16_t>(mutedPeak, int16_t(std::abs(pcm[size_t(i)])));
    EXPECT_LT(mutedPeak, 8) << "narration heard while the voice option was 0";
    EXPECT_GT(mutedTo - mutedFrom, 10 * kBuffer);

    // Each word is heard where its cue point says: its first clearly audible sample lies within a
    // few milliseconds of the cue (the MP3's start-up delay, about 70 ms, would put it far later).
    const double firstOrigin = originOf(firstPlay), secondOrigin = originOf(secondPlay);
    const int16_t loud = 300;
    int checked = 0;
    for (size_t k = 0; k + 1 < cues.size(); ++k) {
        double origin;
        if (cues[k] + 40 < heldAt && cues[k] >= cues[0]) {
            origin = firstOrigin;
        } else if (cues[k] > resumedAt + 40 && (int(k) < mutedWord - 1 || int(k) >= loudAgain + 1)) {
            origin = secondOrigin;
        } else {
            continue;  // held, or muted, around this word
        }
        const double expected = origin + cues[k] * kRate;
        int64_t onset = -1;
        for (int64_t i = int64_t(expected - 100 * kRate); i < int64_t(expected + 200 * kRate); ++i) {
            if (i >= 0 && i < int64_t(pcm.size()) && std::abs(pcm[size_t(i)]) > loud) {
                onset = i;
                break;
            }
        }
        ASSERT_GE(onset, 0) << "word " << k << " not heard near its cue point";
        const double lateMs = (onset - expected) / kRate;
        EXPECT_GE(lateMs, -15) << "word " << k << " heard before its cue point";
        EXPECT_LE(lateMs, 25) << "word " << k << " heard after its cue point";
        ++checked;
    }
    EXPECT_GE(checked, 12);
}
