// The page base on the shell: life cycle, load report, reading modes, the narration sequence and
// its timing, following the shell's pause, and the three sample pages, headless with sound off
// (plays then run on app time, so narration positions follow the frames exactly).
#include <cmath>

#include "asData/clsOptions.h"
#include "book/BookPageFixture.h"
#include "book/BookPageStoryPage.h"
#include "platform/Clock.h"
#include "platform/Sprite.h"

namespace {

// A page with nothing to load.
struct EmptyPage : ZND_BookPage {
    // Queues no picture, so LoadStandalone has nothing to wait for and calls its function before
    // returning; LoadTargetsReportToTheirRegistryCalls relies on that.
    EmptyPage() : ZND_BookPage("Page04") {}
};

// Adds a loader and the app clock to the shared fixture. Times are in seconds of app time, so a
// wait can be checked to within one frame instead of by a loose real-time margin.
class BookPageTest : public BookPageFixture {
protected:
    // Makes a story page, loads it as the registry does and shows it (not started).
    std::shared_ptr<StoryPage> loadPage(const SamplePage& sample) {
        // Uses EXPECT where the tests use ASSERT, because a gtest ASSERT returns without a value
        // and this method must hand back the page. Reports left by an earlier page are cleared
        // first; otherwise the wait below would end at once on an old report.
        auto page = ZND_BookPage::create<StoryPage>(sample);
        page->setName(std::string("Page ") + sample.name);
        reports.clear();
        // False means that a load has begun and its report comes in a later frame; true would mean
        // there was nothing to load and no report would follow.
        EXPECT_FALSE(page->SetScreen(0, ZND_BookPage::NEXT_PAGE, true));
        EXPECT_TRUE(stepUntil([&] { return !reports.empty(); }, 300)) << sample.name << " never reported its load";
        show(page);
        return page;
    }
    static double now() { return pb::Clock::now(); }
    // About 33.3 ms. The checks multiply it by 1000 where they compare sound positions, which are
    // in milliseconds.
    static constexpr double kFrame = 1.0 / 30;
};

}  // namespace

// One page is taken through its whole life, and each block starts from the state the one before
// left behind, so the blocks can't be reordered. The logs are cleared between blocks to keep each
// expected string short.
TEST_F(BookPageTest, LifeCycleRunsOnTheShellsListsInItsOrder) {
    std::string controlLog;
    auto page = ZND_BookPage::create<StoryPage>(kSamplePages[0]);
    // The controls hold a reference to controlLog, so the string is declared before the page and
    // outlives it. They are added before Start so that the Reset inside Init reaches them too.
    page->controls.push_back(std::make_shared<RecordingControl>(controlLog, "1"));
    page->controls.push_back(std::make_shared<RecordingControl>(controlLog, "2"));

    // Constructed: boxes with their texts, the newest page for the image placer, nothing started.
    EXPECT_EQ(page->pageName, "Page01");
    ASSERT_EQ(page->readers.size(), 1u);
    EXPECT_EQ(page->readers[0]->name(), "reader_mc");
    EXPECT_EQ(page->readers[0]->getWord(19), "friend!\"");
    EXPECT_EQ(Images::page, &page->imagePage());
    EXPECT_EQ(page->step, BookPage::STEP_WAIT_START);
    EXPECT_FALSE(page->isInitialized());

    // Each load target reports to its own registry call, after the after-load functions.
    page->CALLBAKCS.push_back([&] { EXPECT_TRUE(reports.empty()) << "after-load functions run before the report"; });
    // Index 4 and flip false are there to be recognised again in the report, which must carry both
    // through the load unchanged.
    EXPECT_FALSE(page->SetScreen(4, ZND_BookPage::NEXT_PAGE, false));
    EXPECT_TRUE(reports.empty()) << "nothing reports inside SetScreen";
    ASSERT_TRUE(stepUntil([&] { return !reports.empty(); }, 300));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, "next");
    EXPECT_EQ(reports[0].index, 4);
    EXPECT_FALSE(reports[0].flip);
    // The log holds this one entry, so the load ran the after-load function once and called none
    // of the logged life-cycle overrides.
    EXPECT_EQ(page->log, "after-load ");
    auto bg = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(page->scene_mc->getChildByName("BG"));
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->numChildren(), 1) << "the background picture went into its holder";
    EXPECT_FALSE(page->isInitialized()) << "loading does not run Init";

    show(page, ZND_BookPage::FROM_ARCADE_MENU);
    EXPECT_EQ(page->loadedFrom(), 2);

    page->log.clear();
    const double started = now();
    page->Start();
    // Start logs first, then the base calls Init, whose own Reset gives the first "Reset "; the
    // base's Reset at Start gives the second. No "Stop " appears, since StoryPage::Stop returns
    // before logging when the page isn't running.
    EXPECT_EQ(page->log, "Start Init Reset Reset ") << "Init once (it resets), then Reset at every Start";
    // The two Resets give "R2 R1 " twice, and the start itself adds "S2 S1 ". The controls were
    // pushed as 1, then 2, so 2 comes first each time.
    EXPECT_EQ(controlLog, "R2 R1 R2 R1 S2 S1 ") << "controls driven from the last to the first";
    EXPECT_TRUE(page->isRunning());
    EXPECT_TRUE(page->readers[0]->isRunning()) << "boxes take taps while the page runs";

    // Read to me: the first box begins 0.2 s after Start, from its first cue point.
    const auto cues = cuesOf("Page01", 0);
    ASSERT_TRUE(stepUntil([&] { return page->step == BookPage::STEP_READING; }, 60));
    // The two checks together accept 0.2 s up to about 0.233 s. The first alone would also let the
    // box begin a frame early, at about 0.167 s.
    EXPECT_NEAR(now() - started, BookPage::WAIT_START_PAGE, kFrame + 1e-9);
    EXPECT_GE(now() - started, BookPage::WAIT_START_PAGE - 1e-9);
    ASSERT_TRUE(page->readers[0]->channel());
    // The position is allowed a frame, about 33 ms, around the first cue point because the wait
    // looks at the page only between frames.
    EXPECT_NEAR(page->readers[0]->channel()->positionMs(), cues.front(), 1000 * kFrame);

    // The music file loads while the page runs and starts by itself.
    ASSERT_TRUE(stepUntil([&] { return page->music && page->music->isRunning(); }, 300));

    // A modal screen: the page pauses itself at the next frame, and resumes when it closes.
    controlLog.clear();
    auto modal = pb::Sprite::create();
    main->pushModal(modal);
    // The page picks up the shell's pause while a frame runs, so pushing or popping the modal
    // screen needs a step before the page's state can be checked.
    host->step();
    EXPECT_TRUE(page->isPaused());
    EXPECT_TRUE(page->bPausedSetByMain);
    EXPECT_TRUE(page->music->isPaused());
    EXPECT_FALSE(page->readers[0]->channel()) << "the narration stopped where it was";
    EXPECT_EQ(controlLog, "P2 P1 ");
    page->Resume();
    EXPECT_TRUE(page->isPaused()) << "Resume does nothing while the shell is paused";
    main->popModal(modal.get());
    host->step();
    EXPECT_FALSE(page->isPaused());
    EXPECT_TRUE(page->music->isRunning() && !page->music->isPaused());
    EXPECT_TRUE(page->readers[0]->channel()) << "the narration goes on";
    // No "U" comes before the modal screen closes and none comes twice, so the refused Resume
    // above did not reach the controls either.
    EXPECT_EQ(controlLog, "P2 P1 U2 U1 ");

    // Voice option: applied to every box at once when the shell reports changed options.
    clsOptions::voiceVolume = 1.5;
    main->Options_Changed();
    EXPECT_DOUBLE_EQ(page->readers[0]->readingVolume(), 1.5);
    EXPECT_DOUBLE_EQ(page->readers[0]->channel()->volume(), 1.5);

    controlLog.clear();
    page->Stop();
    EXPECT_FALSE(page->isRunning());
    EXPECT_EQ(page->step, BookPage::STEP_DONE) << "stopping a reading page ends its narration";
    EXPECT_FALSE(page->readers[0]->channel());
    EXPECT_FALSE(page->music->isRunning());
    EXPECT_EQ(controlLog, "T2 T1 ");
    // The box keeps 1.5 although the shell announces 0.25, which shows that Stop took the page out
    // of the listeners.
    clsOptions::voiceVolume = 0.25;
    main->Options_Changed();
    EXPECT_DOUBLE_EQ(page->readers[0]->readingVolume(), 1.5) << "a stopped page left the options list";

    controlLog.clear();
    // Keeps the box at hand so that it can still be asked after Destroy without going through the
    // page's list.
    auto box = page->readers[0];
    page->Destroy();
    // The page was already stopped, so Destroy sends the controls no second "T".
    EXPECT_EQ(controlLog, "D2 D1 ");
    EXPECT_TRUE(page->controls.empty());
    EXPECT_TRUE(page->assets.empty());
    EXPECT_TRUE(page->CALLBAKCS.empty());
    EXPECT_FALSE(page->music);
    EXPECT_FALSE(box->isRunning()) << "the boxes are destroyed with the page";
}

TEST_F(BookPageTest, LoadTargetsReportToTheirRegistryCalls) {
    struct Case {
        uint32_t target;
        int index;
        const char* kind;
    } cases[] = {{ZND_BookPage::NEXT_PAGE, 2, "next"}, {ZND_BookPage::PREV_PAGE, 1, "prev"},
                 {ZND_BookPage::FADE_PAGE, 0, "fade"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto page = ZND_BookPage::create<StoryPage>(kSamplePages[2]);
        reports.clear();
        ASSERT_FALSE(page->SetScreen(c.index, c.target, true));
        ASSERT_TRUE(stepUntil([&] { return !reports.empty(); }, 300));
        EXPECT_EQ(reports[0].kind, c.kind);
        EXPECT_EQ(reports[0].index, c.index);
        page->Destroy();
    }

    // A stand-alone load calls its own function; with nothing to load it is called at once.
    auto page = ZND_BookPage::create<StoryPage>(kSamplePages[2]);
    int called = 0;
    reports.clear();
    page->LoadStandalone([&] { ++called; });
    // With a background picture queued the function must not be called inside LoadStandalone; the
    // count moves only once frames have run.
    EXPECT_EQ(called, 0);
    ASSERT_TRUE(stepUntil([&] { return called > 0; }, 300));
    EXPECT_TRUE(reports.empty());
    auto empty = ZND_BookPage::create<EmptyPage>();
    empty->LoadStandalone([&] { ++called; });
    // Checked without a step in between: the count goes from 1 to 2 inside the call itself.
    EXPECT_EQ(called, 2);
}

// Follows Page02 through both boxes: 0.2 s of waiting, the first box, one second of silence, the
// second box, one more second, then STEP_DONE. Taps are tried during the reading, in the gap and
// after the end.
TEST_F(BookPageTest, BoxesAreReadOneSecondApartAndWordTapsWaitForTheEnd) {
    auto page = loadPage(kSamplePages[1]);
    ASSERT_EQ(page->readers.size(), 2u);
    EXPECT_EQ(page->readers[0]->name(), "reader_mc");
    EXPECT_EQ(page->readers[1]->name(), "reader2_mc");
    const auto first = cuesOf("Page02", 0), second = cuesOf("Page02", 1);

    page->Start();
    const double started = now();
    ASSERT_TRUE(stepUntil([&] { return page->readers[0]->channel() != nullptr; }, 60));
    const double firstBegan = now();
    EXPECT_NEAR(firstBegan - started, 0.2, kFrame + 1e-9);

    // A tap while reading is ignored.
    page->tapWord(*page->readers[0], 1);
    EXPECT_EQ(page->lastWordSoundPath, "");

    ASSERT_TRUE(stepUntil([&] { return page->readers[0]->channel() == nullptr; }, 1000));
    const double firstEnded = now();
    // Completes on the first frame after the recording passes the last cue point.
    const double length = (first.back() - first.front()) / 1000.0;
    // The span from first to last cue point is the shortest reading allowed, and two frames may be
    // added for where the start and the end fall between frames. A span of 4 s would pass from 4 s
    // to about 4.067 s.
    EXPECT_GT(firstEnded - firstBegan, length - 1e-9);
    EXPECT_LE(firstEnded - firstBegan, length + 2 * kFrame);
    // The word index has moved past the last cue point: with n cue points the indexes run from 0
    // to n - 1, and a finished box stands at n.
    EXPECT_EQ(page->readers[0]->currentWord(), int(first.size()));

    // In the second between the boxes taps are still ignored.
    page->tapWord(*page->readers[0], 1);
    EXPECT_EQ(page->lastWordSoundPath, "");
    EXPECT_EQ(page->step, BookPage::STEP_READING);

    ASSERT_TRUE(stepUntil([&] { return page->readers[1]->channel() != nullptr; }, 100));
    EXPECT_NEAR(now() - firstEnded, 1.0, kFrame + 1e-9);
    EXPECT_EQ(page->reader, page->readers[1]);
    EXPECT_NEAR(page->readers[1]->channel()->positionMs(), second.front(), 1000 * kFrame);

    ASSERT_TRUE(stepUntil([&] { return page->readers[1]->channel() == nullptr; }, 1000));
    const double secondEnded = now();
    // The last box is followed by the same one-second wait as the others, so its silence alone
    // does not end the narration.
    EXPECT_EQ(page->step, BookPage::STEP_READING);
    ASSERT_TRUE(stepUntil([&] { return page->step == BookPage::STEP_DONE; }, 100));
    EXPECT_NEAR(now() - secondEnded, 1.0, kFrame + 1e-9);

    page->tapWord(*page->readers[1], 0);
    EXPECT_NE(page->lastWordSoundPath, "") << "taps are answered once the narration is over";
}

TEST_F(BookPageTest, ReadingModesAndPagesWithoutBoxesSkipTheNarration) {
    struct Case {
        int mode;
        const char* pageName;
    } cases[] = {{BookPage::MODE_READ_MYSELF, "Page01"}, {BookPage::MODE_JUST_A_BOOK, "Page01"},
                 {BookPage::MODE_READ_TO_ME, "Page04"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pageName) + " mode " + std::to_string(c.mode));
        // Must be set before the page is created, since the page copies the mode in its
        // constructor and a later change would not be seen here.
        main->playMode = c.mode;
        // A copy of the first sample with another name: Page04 still gets Page01's folder and
        // picture, so the name alone decides that it has no boxes.
        SamplePage sample = kSamplePages[0];
        sample.name = c.pageName;
        auto page = ZND_BookPage::create<StoryPage>(sample);
        EXPECT_EQ(page->playMode(), uint32_t(c.mode)) << "copied from the shell when constructed";
        if (std::string(c.pageName) == "Page04") {
            EXPECT_TRUE(page->readers.empty()) << "the upsell page reads nothing";
        }
        show(page);
        page->Start();
        EXPECT_EQ(page->step, BookPage::STEP_DONE) << "nothing to read: taps answered at once";
        // Twenty frames are about 0.67 s, well past the 0.2 s start wait, so a narration begun by
        // mistake would show up here.
        for (int i = 0; i < 20; ++i) host->step();
        for (const auto& box : page->readers) EXPECT_FALSE(box->channel());
        if (!page->readers.empty()) {
            page->tapWord(*page->readers[0], 0);
            EXPECT_EQ(page->readers[0]->highlitedWord(), 0);
        }
        // The page is taken off the shell and out of the fixture so that the next case shows its
        // own page alone.
        page->Destroy();
        main->PageObjects->removeChild(page.get());
        shownPage.reset();
    }
}

TEST_F(BookPageTest, PauseBeforeTheFirstBoxStartsItAfterTheResume) {
    auto page = loadPage(kSamplePages[0]);
    page->Start();
    // Two frames are about 0.067 s, so the pause falls inside the 0.2 s wait.
    host->step(2);
    page->Pause();
    host->step(12);  // past the 0.2 s: the box chosen then does not begin while paused
    EXPECT_EQ(page->step, BookPage::STEP_WAIT_START);
    EXPECT_FALSE(page->readers[0]->channel());
    const double resumed = now();
    page->Resume();
    ASSERT_TRUE(stepUntil([&] { return page->readers[0]->channel() != nullptr; }, 60));
    // The wait runs again in full after the resume; the 0.067 s spent before the pause isn't
    // deducted.
    EXPECT_NEAR(now() - resumed, 0.2, kFrame + 1e-9);
    EXPECT_NEAR(page->readers[0]->channel()->positionMs(), cuesOf("Page01", 0).front(), 1000 * kFrame);
}

// Pauses and resumes within the first 0.2 s: the first box begins once, from its first cue point.
TEST_F(BookPageTest, APauseAndResumeBeforeTheFirstBoxStartsItOnce) {
    // The 0.2 s wait lasts about six frames. Most rows resume inside it, while {2, 12} resumes
    // after the first box would have been due.
    const struct {
        int pauseAt, resumeAt;  // frames after Start
    } cases[] = {{1, 3}, {2, 4}, {1, 2}, {2, 12}, {1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE("pause at frame " + std::to_string(c.pauseAt) + ", resume at " + std::to_string(c.resumeAt));
        auto page = loadPage(kSamplePages[0]);
        ReaderBox& box = *page->readers[0];
        // A start sets the box back to its first cue point (channels may reuse an address).
        int starts = 0, last = box.currentWord();
        // Counts a move to word 0 from another value, so a box that stays on its first word for
        // several frames counts as one start.
        auto watch = [&] {
            if (box.currentWord() == 0 && last != 0) ++starts;
            last = box.currentWord();
        };
        page->Start();
        // Pause and Resume come before the frame's step, so pausing at frame 1 happens before a
        // frame has run. The 45 frames leave 1.1 s after the latest resume, enough for a second
        // start to show.
        for (int f = 1; f <= 45; ++f) {
            if (f == c.pauseAt) page->Pause();
            if (f == c.resumeAt) page->Resume();
            host->step();
            watch();
        }
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(page->step, BookPage::STEP_READING);
        page->Destroy();
        main->PageObjects->removeChild(page.get());
        shownPage.reset();
    }
}

// A pause between two boxes, then the same page stopped and started again: it reads again.
TEST_F(BookPageTest, APauseBetweenBoxesLeavesNoBoxPausedForTheNextStart) {
    auto page = loadPage(kSamplePages[1]);
    page->Start();
    ASSERT_TRUE(stepUntil([&] { return page->readers[0]->channel() != nullptr; }, 60));
    ASSERT_TRUE(stepUntil([&] { return page->readers[0]->channel() == nullptr; }, 1000));
    page->Pause();
    host->step(45);  // the next box falls due while the page is paused
    page->Resume();
    // Both boxes are asked because the page's current box changes from the first to the second
    // during the pause, and a pause mark left on either would carry over into the next Start.
    EXPECT_FALSE(page->readers[0]->isPaused());
    EXPECT_FALSE(page->readers[1]->isPaused());
    ASSERT_TRUE(stepUntil([&] { return page->readers[1]->channel() != nullptr; }, 60));
    // Stops while the second box is reading, so the Start that follows has to go back to the first
    // box.
    page->Stop();
    page->Start();
    ASSERT_TRUE(stepUntil([&] { return page->readers[0]->channel() != nullptr; }, 60))
        << "the first box never reads again";
    ASSERT_TRUE(stepUntil([&] { return page->step == BookPage::STEP_DONE; }, 2000));
}

TEST_F(BookPageTest, PauseBetweenTwoBoxesStartsTheNextBoxAfterTheResume) {
    auto page = loadPage(kSamplePages[1]);
    page->Start();
    ASSERT_TRUE(stepUntil([&] { return page->readers[0]->channel() != nullptr; }, 60));
    ASSERT_TRUE(stepUntil([&] { return page->readers[0]->channel() == nullptr; }, 1000));
    page->Pause();
    host->step(45);  // the next box falls due while the page is paused
    // The sequence moves on to the second box even while paused; only its sound is held back.
    EXPECT_EQ(page->reader, page->readers[1]);
    EXPECT_FALSE(page->readers[1]->channel());
    const double resumed = now();
    page->Resume();
    ASSERT_TRUE(stepUntil([&] { return page->readers[1]->channel() != nullptr; }, 60))
        << "the box chosen while paused begins after the resume instead of never";
    // The held box begins 0.2 s after the resume, not after another full second between boxes.
    EXPECT_NEAR(now() - resumed, 0.2, kFrame + 1e-9);
    EXPECT_NEAR(page->readers[1]->channel()->positionMs(), cuesOf("Page02", 1).front(), 1000 * kFrame);
    ASSERT_TRUE(stepUntil([&] { return page->step == BookPage::STEP_DONE; }, 1000));
}

// The shell is paused for two reasons that overlap, and the page must come out of its pause only
// when the last one ends.
TEST_F(BookPageTest, DeactivationDuringAModalScreenStillResumesWhenItCloses) {
    auto page = loadPage(kSamplePages[0]);
    page->Start();
    ASSERT_TRUE(stepUntil([&] { return page->readers[0]->channel() != nullptr; }, 60));
    ASSERT_TRUE(stepUntil([&] { return page->music && page->music->isRunning(); }, 300));
    // The app is put away and a modal screen opens before a frame runs; back in, the screen stays.
    host->deactivate();
    auto modal = pb::Sprite::create();
    main->pushModal(modal);
    host->activate();
    // Coming back to the app does not lift the pause, because the modal screen is still open.
    EXPECT_TRUE(main->Paused);
    EXPECT_TRUE(page->isPaused());
    host->step(3);
    main->popModal(modal.get());
    host->step();
    EXPECT_FALSE(page->isPaused()) << "the page follows the shell out of its pause";
    EXPECT_TRUE(page->readers[0]->channel());
    EXPECT_FALSE(page->music->isPaused());
}

TEST_F(BookPageTest, StartOnARunningPageRestartsItWithItsMusic) {
    auto page = loadPage(kSamplePages[2]);
    page->Start();
    // Both music and narration must be under way before the second Start, or the restart would
    // have nothing to stop.
    ASSERT_TRUE(stepUntil([&] { return page->music && page->music->isRunning(); }, 300));
    ASSERT_TRUE(stepUntil([&] { return page->readers[0]->channel() != nullptr; }, 60));
    page->log.clear();
    page->Start();
    // "Init " is missing because StoryPage::Init returns before logging once the page is
    // initialized.
    EXPECT_EQ(page->log, "Start Reset Stop ") << "a running page is stopped through its Reset";
    EXPECT_EQ(page->step, BookPage::STEP_WAIT_START);
    EXPECT_TRUE(page->music->isRunning()) << "the Reset stopped the music; Start plays it again";
    ASSERT_TRUE(stepUntil([&] { return page->readers[0]->channel() != nullptr; }, 60));
}

TEST_F(BookPageTest, TheThreeSamplePagesRunWithSceneTextNarrationAndMusic) {
    for (const SamplePage& sample : kSamplePages) {
        SCOPED_TRACE(sample.name);
        auto page = loadPage(sample);
        ASSERT_TRUE(page->scene_mc);
        ASSERT_TRUE(page->textbox_mc);
        ASSERT_EQ(page->textbox_mc->numChildren(), 1);
        auto backdrop = std::dynamic_pointer_cast<pb::Bitmap>(page->textbox_mc->getChildAt(0));
        ASSERT_TRUE(backdrop);
        // Compares the bitmap data objects themselves, so a copy with equal pixels would fail.
        EXPECT_EQ(backdrop->bitmapData(), GlobalData::getBitmapData("Textbox")) << "shares the shared pixels";
        auto holder = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(page->scene_mc->getChildByName(sample.holder));
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->numChildren(), 1) << "background loaded";
        ASSERT_EQ(int(page->readers.size()), sample.boxes);

        page->Start();
        ASSERT_TRUE(stepUntil([&] { return page->music && page->music->isRunning(); }, 300));
        ASSERT_TRUE(page->music->channel);
        // The boxes are waited for in reading order, each from its start to its end. The first
        // wait covers the 0.2 s after Start, the later ones the second between boxes.
        for (int t = 0; t < sample.boxes; ++t) {
            const auto cues = cuesOf(sample.name, t);
            auto& box = page->readers[size_t(t)];
            ASSERT_TRUE(stepUntil([&] { return box->channel() != nullptr; }, 100)) << "box " << t;
            EXPECT_NEAR(box->channel()->positionMs(), cues.front(), 1000 * kFrame);
            ASSERT_TRUE(stepUntil([&] { return box->channel() == nullptr; }, 1000));
            EXPECT_EQ(box->currentWord(), int(cues.size())) << "every cue passed";
        }
        ASSERT_TRUE(stepUntil([&] { return page->step == BookPage::STEP_DONE; }, 100));
        page->Stop();
        EXPECT_FALSE(page->music->isRunning());
        page->Destroy();
        main->PageObjects->removeChild(page.get());
        shownPage.reset();
    }
}
