// The narration of the three sample pages timed against the output itself: SDL's disk audio
// driver records what was played, every buffer is timed as the device takes it, each play of the
// narration is found in the recording, and every lit word is checked against the moment its cue
// point was heard: never before, at most one frame (1/30 s) after. Pauses, resumes and changes of
// the voice option during the narration must keep it so.
#include <SDL.h>
#include <SDL_mixer.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "asData/clsOptions.h"
#include "book/BookPageFixture.h"
#include "book/BookPageStoryPage.h"
#include "core/App.h"
#include "support/OutputTimes.h"

namespace {

constexpr double kRate = pb::AudioDevice::kFrequency / 1000.0;  // frames per millisecond
constexpr int kBuffer = pb::AudioDevice::kBufferFrames;
constexpr double kFrameMs = 1000.0 / 30;

class BookPageAudioTest : public BookPageFixture {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/pb-book-audio-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        file_ = dir_ + "/out.raw";
        // The output file is named before anything can open the device. About 3 times real
        // time: fast, and still slow enough that a busy machine rarely holds this thread for a
        // noticeable part of a buffer.
        audioEnv_.push_back(std::make_unique<ScopedEnv>("SDL_DISKAUDIOFILE", file_));
        audioEnv_.push_back(std::make_unique<ScopedEnv>("SDL_AUDIODRIVER", "disk"));
        audioEnv_.push_back(std::make_unique<ScopedEnv>("SDL_DISKAUDIODELAY", "8"));
        times_ = std::make_unique<OutputTimes>();
        BookPageFixture::SetUp();
    }
    void TearDown() override {
        BookPageFixture::TearDown();
        times_.reset();
        while (!audioEnv_.empty()) audioEnv_.pop_back();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    bool diskAudio() const override { return true; }

    // Closes the device and returns the left channel of everything it wrote.
    std::vector<int16_t> recorded() {
        pb::AudioDevice::shutdown();
        std::ifstream in(file_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> left(bytes.size() / 4);
        for (size_t i = 0; i < left.size(); ++i) std::memcpy(&left[i], bytes.data() + i * 4, 2);
        return left;
    }
    // The narration as the mixer decodes it (the device is open), left channel.
    static std::vector<int16_t> decodedNarration() {
        const char* root = std::getenv("PB_SOURCE_DIR");
        const std::string path = std::string(root ? root : ".") + "/_data/languages/en/narration.mp3";
        std::vector<int16_t> left;
        if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str())) {
            left.resize(chunk->alen / 4);
            for (size_t i = 0; i < left.size(); ++i) std::memcpy(&left[i], chunk->abuf + i * 4, 2);
            Mix_FreeChunk(chunk);
        }
        return left;
    }

    std::string dir_, file_;
    std::vector<std::unique_ptr<ScopedEnv>> audioEnv_;
    std::unique_ptr<OutputTimes> times_;
};

// One play of the narration (a start or a resume of a box).
struct Play {
    const pb::SoundChannel* channel = nullptr;
    uint64_t buffersBefore = 0;  // buffers handed over before it could have been mixed
    double volume = 1;           // at its start
    double expectedStartMs = -1;  // the box's first cue point, for a start
    int64_t endNs = 0;            // steady time it was stopped or ended (0: still playing)
    // Found in the recording: its first output frame and the source frame played there.
    int64_t outputFrame = -1, sourceFrame = -1;
};
struct Lighting {
    size_t play;
    double cueMs;
    int64_t ns;           // steady time, just after the box read the position
    int64_t previousLook;  // steady time before the box last looked at the position before that
};

// Where `play` lies in the recording: the buffer-aligned output frame and the source frame whose
// samples match from there on (at the play's volume).
bool locate(Play& play, const std::vector<int16_t>& out, const std::vector<int16_t>& source, double approxStartMs) {
    const int64_t approx = int64_t(approxStartMs * kRate);
    auto want = [&](int64_t s) { return std::clamp(source[size_t(s)] * play.volume, -32768.0, 32767.0); };
    for (uint64_t b = play.buffersBefore > 1 ? play.buffersBefore - 1 : 0; b <= play.buffersBefore + 4; ++b) {
        const int64_t o = int64_t(b) * kBuffer;
        // The first loud output sample of the candidate start, tried first.
        int64_t first = 0;
        while (o + first < int64_t(out.size()) && first < 8192 && std::abs(out[size_t(o + first)]) <= 500) ++first;
        if (first == 8192 || o + first >= int64_t(out.size())) continue;
        for (int64_t s = std::max<int64_t>(0, approx - 3000); s < approx + 3000; ++s) {
            if (s + first >= int64_t(source.size()) || std::abs(out[size_t(o + first)] - want(s + first)) > 1.5) continue;
            int loud = 0;
            bool same = true;
            for (int64_t i = 0; i < 8192 && same; ++i) {
                if (o + i >= int64_t(out.size()) || s + i >= int64_t(source.size())) {
                    same = false;
                    break;
                }
                const double w = want(s + i);
                same = std::abs(out[size_t(o + i)] - w) <= 1.5;
                loud += std::abs(w) > 500;
            }
            if (same && loud > 200) {
                play.outputFrame = o;
                play.sourceFrame = s;
                return true;
            }
        }
    }
    return false;
}

// Actions during a page's narration, each at the frame its box first lights word `atWord`.
struct Action {
    int box;
    int atWord;
    enum Kind { PauseFor, Voice } kind;
    double value;  // frames held paused, or the voice option
};
struct PageCase {
    int page;
    std::vector<Action> actions;
};

}  // namespace

TEST_F(BookPageAudioTest, EveryWordLightsWhenItsCuePointIsHeard) {
    ASSERT_TRUE(pb::AudioDevice::isOpen()) << "the disk driver did not open";
    const auto source = decodedNarration();
    ASSERT_FALSE(source.empty());
    const PageCase cases[] = {
        {0, {{0, 4, Action::PauseFor, 20}, {0, 8, Action::Voice, 0.5}, {0, 11, Action::PauseFor, 1},
             {0, 15, Action::Voice, 2}, {0, 19, Action::Voice, 1}}},
        {1, {{0, 3, Action::Voice, 0}, {0, 6, Action::Voice, 1}, {0, 9, Action::PauseFor, 40},
             {1, 2, Action::PauseFor, 3}, {1, 5, Action::PauseFor, 3}}},
        {2, {{0, 1, Action::PauseFor, 10}, {0, 10, Action::Voice, 1.5}, {0, 12, Action::PauseFor, 2}}},
    };

    std::vector<Play> plays;
    std::vector<Lighting> lit;
    size_t words = 0;
    std::vector<std::pair<uint64_t, uint64_t>> muted;  // buffer spans while the voice option was 0
    // Each frame, just before the boxes (which register later) look at the position.
    std::vector<int64_t> looks;
    bool stepping = false;
    main->addEnterFrame(&looks, [&](pb::Event&) { looks.push_back(OutputTimes::now()); });
    for (const auto& c : cases) {
        SCOPED_TRACE(kSamplePages[c.page].name);
        clsOptions::voiceVolume = 1;
        SamplePage sample = kSamplePages[c.page];
        sample.music = "";  // only the narration in the recording
        auto page = ZND_BookPage::create<StoryPage>(sample);
        show(page);
        ASSERT_EQ(int(page->readers.size()), sample.boxes);
        std::map<const ReaderBox*, int> boxIndex;
        for (size_t i = 0; i < page->readers.size(); ++i) {
            ReaderBox* box = page->readers[i].get();
            boxIndex[box] = int(i);
            words += box->cues.size() - 1;
            box->onWord = [&, box](ReaderBox&) {
                const int passed = box->currentWord() - 1;
                if (passed < 0 || passed + 1 >= int(box->cues.size())) return;  // the end cue lights nothing
                // Within a frame the box looked last in the frame before; at a pause, in the last frame.
                const size_t back = stepping ? 2 : 1;
                const int64_t previous = looks.size() >= back ? looks[looks.size() - back] : 0;
                lit.push_back({plays.size() - 1, double(box->cues[size_t(passed)]), OutputTimes::now(), previous});
            };
        }
        // A play begins when a box's channel changes; the buffers handed over before the step
        // that began it bound where it can lie in the recording.
        const pb::SoundChannel* current = nullptr;
        auto follow = [&](uint64_t before, double expectedStart) {
            const pb::SoundChannel* ch = page->reader ? page->reader->channel().get() : nullptr;
            if (ch == current) return;
            if (!plays.empty() && !plays.back().endNs) plays.back().endNs = OutputTimes::now();
            current = ch;
            if (ch) plays.push_back({ch, before, ch->volume(), expectedStart});
        };
        auto frame = [&] {
            const uint64_t before = times_->buffers();
            stepping = true;
            host->step();
            stepping = false;
            // Plays that begin within a step are starts of a box (resumes come from Resume).
            follow(before, page->reader && !page->reader->cues.empty() ? page->reader->cues[0] : -1);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        };

        page->Start();
        size_t next = 0;
        for (int i = 0; i < 20000 && page->step != BookPage::STEP_DONE; ++i) {
            frame();
            while (next < c.actions.size() && page->reader && boxIndex[page->reader.get()] == c.actions[next].box &&
                   page->reader->currentWord() > c.actions[next].atWord) {
                const Action& a = c.actions[next++];
                if (a.kind == Action::Voice) {
                    if (a.value == 0) muted.push_back({times_->buffers(), 0});
                    if (a.value != 0 && !muted.empty() && muted.back().second == 0) muted.back().second = times_->buffers();
                    clsOptions::voiceVolume = a.value;
                    main->Options_Changed();
                    EXPECT_DOUBLE_EQ(page->reader->channel()->volume(), a.value);
                } else {
                    page->Pause();
                    follow(times_->buffers(), -1);
                    for (int k = 0; k < int(a.value); ++k) frame();
                    const uint64_t before = times_->buffers();
                    page->Resume();
                    follow(before, -1);
                }
            }
        }
        ASSERT_EQ(page->step, BookPage::STEP_DONE) << "the narration did not finish";
        EXPECT_EQ(next, c.actions.size()) << "not every action was reached";
        follow(times_->buffers(), -1);
        shownPage->Destroy();
        main->PageObjects->removeChild(shownPage.get());
        shownPage.reset();
    }

    // Each play found in the recording, where it was asked to start; a resumed play starts no
    // later than what had been heard of the one before it, so nothing is skipped.
    const auto out = recorded();
    ASSERT_FALSE(out.empty());
    for (size_t p = 0; p < plays.size(); ++p) {
        Play& play = plays[p];
        double approx = play.expectedStartMs;
        if (approx < 0) {
            ASSERT_GT(p, 0u);
            const Play& before = plays[p - 1];
            approx = (before.sourceFrame + (times_->frameAt(before.endNs) - before.outputFrame)) / kRate;
        }
        ASSERT_TRUE(locate(play, out, source, approx)) << "play " << p << " not found in the recording";
        if (play.expectedStartMs >= 0) {
            EXPECT_EQ(play.sourceFrame, int64_t(std::floor(play.expectedStartMs * kRate))) << "play " << p;
        } else {
            const Play& before = plays[p - 1];
            const double heardAtPause = before.sourceFrame + (times_->frameAt(before.endNs) - before.outputFrame);
            EXPECT_LE(play.sourceFrame, heardAtPause + 1) << "play " << p << " skipped what was not heard";
            EXPECT_GE(play.sourceFrame, heardAtPause - 2 * kBuffer) << "play " << p << " went back too far";
        }
    }

    // Every lighting against the moment its cue point was heard: not before, and the box had
    // not already looked at the position in a frame when the word had been heard for longer than
    // a frame. (How long this thread waited between frames on a busy machine is not the box's.)
    main->removeEnterFrame(&looks);
    ASSERT_EQ(lit.size(), words) << "every word lights once";
    std::vector<double> lateMs, missedMs;
    int early = 0, tooLate = 0;
    for (const auto& l : lit) {
        const Play& play = plays[l.play];
        const double cueFrame = play.outputFrame + (l.cueMs * kRate - play.sourceFrame);
        const double heardFrame = times_->frameAt(l.ns);
        ASSERT_GE(heardFrame, 0);
        const double late = (heardFrame - cueFrame) / kRate;
        lateMs.push_back(late);
        const double heardBefore = l.previousLook ? times_->frameAt(l.previousLook) : -1;
        const double missed = heardBefore >= 0 ? (heardBefore - cueFrame) / kRate : -1;
        missedMs.push_back(missed);
        if (late < 0) {
            ++early;
            ADD_FAILURE() << "cue " << l.cueMs << " lit " << -late << " ms before it was heard";
        } else if (missed > kFrameMs) {
            ++tooLate;
            ADD_FAILURE() << "cue " << l.cueMs << " was heard for " << missed << " ms when the box looked the frame before";
        }
    }
    std::sort(lateMs.begin(), lateMs.end());
    std::sort(missedMs.begin(), missedMs.end());
    auto at = [](const std::vector<double>& v, double q) { return v[size_t(q * double(v.size() - 1))]; };
    std::printf("%zu lightings in %zu plays: %d early, %d more than a frame late. Lit this many ms after the "
                "word was heard: min %.1f, median %.1f, 90%% %.1f, max %.1f; heard at the box's look the frame "
                "before: max %.1f ms\n",
                lit.size(), plays.size(), early, tooLate, lateMs.front(), at(lateMs, 0.5), at(lateMs, 0.9),
                lateMs.back(), missedMs.back());

    // The voice option at 0 silences the playing narration from the next buffer until undone.
    ASSERT_EQ(muted.size(), 1u);
    ASSERT_GT(muted[0].second, muted[0].first + 10);
    int peak = 0;
    for (uint64_t f = (muted[0].first + 1) * kBuffer; f < muted[0].second * kBuffer && f < out.size(); ++f)
        peak = std::max(peak, std::abs(int(out[size_t(f)])));
    EXPECT_LT(peak, 8) << "narration heard while the voice option was 0";
}
