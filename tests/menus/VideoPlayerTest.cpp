// The video player in the app as it ships, on the sample book with a video folder and a video list
// of the test's own (the fixture video of tests/platform/fixtures): opening, subtitles, controls,
// the volume knob, closing, and the files and streams it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "asData/clsOptions.h"
#include "core/App.h"
#include "menus/MenuAppFixture.h"
#include "menus/ZND_MainMenu.h"
#include "menus/ZND_VideoBox.h"
#include "menus/mcNavBar.h"
#include "platform/Files.h"
#include "shell/clsPages.h"
#include "sound/SoundEx.h"
#include "sound/clsMusic.h"

namespace fs = std::filesystem;

namespace {

fs::path sourceDir() {
    if (const char* root = std::getenv("PB_SOURCE_DIR")) return root;
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

const char* kVideoList = R"(<Videos>
  <Video index="0" icon="Menu"><FileName>cues.mkv</FileName><VideoName>Cues</VideoName>
    <Cue point="one">First line</Cue><Cue point="two">XXX not shown</Cue></Video>
  <Video index="1" icon="Menu"><FileName>../cues.mkv</FileName><VideoName>Up</VideoName></Video>
  <Video index="2" icon="Menu"><FileName>sub/cues.mkv</FileName><VideoName>Down</VideoName></Video>
  <Video index="3" icon="Menu"><FileName>/tmp/cues.mkv</FileName><VideoName>Absolute</VideoName></Video>
  <Video index="4" icon="Menu"><FileName>junk.mkv</FileName><VideoName>Junk</VideoName></Video>
</Videos>)";

// The shipped data folder seen through links, with its video list replaced and a video folder added.
class VideoPlayerTest : public MenuAppFixture {
protected:
    void SetUp() override {
        app = fs::temp_directory_path() / ("pb-video-app-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(app);
        fs::create_directories(app);
        const fs::path data = sourceDir() / "_data";
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().filename() != "languages") fs::create_directory_symlink(entry.path(), app / entry.path().filename());
        fs::create_directories(app / "languages/en");
        for (const auto& entry : fs::directory_iterator(data / "languages/en"))
            if (entry.path().filename() != "subtitles_lite.xml")
                fs::create_symlink(entry.path(), app / "languages/en" / entry.path().filename());
        std::ofstream(app / "languages/en/subtitles_lite.xml") << kVideoList;
        fs::create_directories(app / "_videos_android/sub");
        fs::copy_file(sourceDir() / "tests/platform/fixtures/cues_160x120.mkv", app / "_videos_android/cues.mkv");
        std::ofstream(app / "_videos_android/junk.mkv") << "not a video";
        pb::Files::setAppFolder(app.string());
        MenuAppFixture::SetUp();
        if (HasFatalFailure()) return;
        box = main->cVideoBox;
        ASSERT_TRUE(box);
    }
    void TearDown() override {
        box.reset();
        MenuAppFixture::TearDown();
        pb::Files::setAppFolder("");
        fs::remove_all(app);
    }
    // Steps until the stream has played `ms` milliseconds of its file (at most 5 s of frames).
    void playTo(double ms) {
        for (int i = 0; i < 150 && box->stream->time() * 1000 < ms; ++i) host.step();
    }
    bool logged(const std::string& start) const { return tracedAt(start) >= 0; }
    std::shared_ptr<clsMusic> menuMusic() {
        auto menu = std::dynamic_pointer_cast<ZND_MainMenu>(main->cMainMenu);
        return menu ? menu->cMusic : nullptr;
    }

    fs::path app;
    std::shared_ptr<ZND_VideoBox> box;
};

TEST_F(VideoPlayerTest, AListedVideoPlaysFullScreenWithSubtitlesFromItsCuePointsAndTrackTwoOnly) {
    ASSERT_TRUE(stepUntil([&] { return menuMusic() && menuMusic()->isRunning(); }, 120));
    main->playVideo(0);
    EXPECT_TRUE(logged("Video file: _videos_android/cues.mkv"));
    // Modal and on top of everything, the page layer and the bar hidden, the menu music paused.
    EXPECT_EQ(box->parent(), main.get());
    EXPECT_EQ(main->getChildIndex(box), main->numChildren() - 1);
    EXPECT_TRUE(main->Paused);
    ASSERT_EQ(main->Modal.size(), 1u);
    EXPECT_EQ(main->Modal.back(), box);
    EXPECT_FALSE(main->PageObjects->visible());
    EXPECT_FALSE(main->cNavBar->visible());
    EXPECT_TRUE(menuMusic()->isPaused());
    EXPECT_EQ(box->x(), -EntryObject::offsetX);
    EXPECT_EQ(box->backdrop->width(), EntryObject::localWidth);

    std::vector<std::string> given;
    auto show = box->onSubtitle;
    box->onSubtitle = [&](const std::string& text) {
        given.push_back(text);
        show(text);
    };
    // Each moment of the fixture: what the subtitle shows just after it.
    struct Moment { double ms; bool visible; const char* text; };
    const Moment moments[] = {
        {350, true, "Track two"},    // timed text of track 2 at 300 ms
        {550, true, "First line"},   // cue point "one" at 500 ms
        {700, true, "First line"},   // track 4's line at 600 ms is not for the player
        {850, false, ""},            // track 2's line ends at 800 ms
        {1050, false, ""},           // cue point "two": its line begins with XXX
    };
    for (const auto& m : moments) {
        SCOPED_TRACE(m.ms);
        playTo(m.ms);
        EXPECT_EQ(box->subtitle->visible(), m.visible);
        if (m.visible) {
            EXPECT_EQ(box->subtitle->text(), m.text);
        }
    }
    EXPECT_EQ(given, (std::vector<std::string>{"Track two", "First line", "", "XXX not shown"}));
    // A 4:3 picture on the 4:3 screen fills it; the picture is the video's (sky at the top).
    EXPECT_EQ(box->pictureArea->x(), 0);
    EXPECT_EQ(box->pictureArea->width(), 1024);
    EXPECT_EQ(box->pictureArea->height(), 768);
    ASSERT_TRUE(box->picture->bitmapData());
    EXPECT_NE(box->picture->bitmapData()->getPixel(80, 3), 0x000000u);
    EXPECT_TRUE(box->subtitle->y() > 0 && box->subtitle->y() < 200) << "near the top";

    // At the end the controls come in and stay; the player stays open.
    EXPECT_EQ(box->btnPlay->alpha(), 0);
    playTo(2100);
    ASSERT_TRUE(stepUntil([&] { return !box->_playing; }, 30));
    host.step(10);
    EXPECT_EQ(box->btnPlay->alpha(), 1);
    host.press(500, 400);
    host.release(500, 400);
    host.step(150);
    EXPECT_EQ(box->btnClose->alpha(), 1) << "releases after the end do not start the fade-out";
    EXPECT_TRUE(box->shown());

    // Closing restores what the opening hid and unpauses.
    tap(box->btnClose);
    EXPECT_FALSE(box->shown());
    EXPECT_TRUE(main->Modal.empty());
    EXPECT_FALSE(main->Paused);
    EXPECT_TRUE(main->PageObjects->visible());
    EXPECT_TRUE(main->cNavBar->visible());
    EXPECT_FALSE(menuMusic()->isPaused());
}

TEST_F(VideoPlayerTest, ControlsFadeInOnAPressAndOutFourSecondsAfterTheLastReleasePlayRestartsOrResumes) {
    main->playVideo(0);
    playTo(600);
    EXPECT_EQ(box->btnPause->alpha(), 0);
    host.press(500, 300);
    host.step(8);  // 0.25 s
    EXPECT_EQ(box->btnPause->alpha(), 1);
    EXPECT_EQ(box->btnPlay->alpha(), 1);
    host.release(500, 300);

    // Paused, the video stands (the fixture is short) while the fade timer runs from the release.
    tap(box->btnPause);
    EXPECT_TRUE(box->_paused);
    const double at = box->stream->time();
    ASSERT_TRUE(box->stream->sound());
    EXPECT_TRUE(box->stream->sound()->isPaused());
    host.step(110);  // 3.7 s after the release: still shown
    EXPECT_EQ(box->stream->time(), at) << "the clock stands while paused";
    EXPECT_EQ(box->btnClose->alpha(), 1);
    host.step(20);
    EXPECT_EQ(box->btnClose->alpha(), 0) << "faded out 4 s after the last release";
    // A press on the knob is the knob's: the controls stay out.
    const pb::Point knob = centre(box->volumeKnob);
    host.press(knob.x, knob.y);
    host.step(8);
    host.release(knob.x, knob.y);
    EXPECT_EQ(box->btnPlay->alpha(), 0);

    // Play resumes where it stood; Play while playing starts again from the start.
    tap(box->btnPlay);
    EXPECT_FALSE(box->_paused);
    host.step(3);
    EXPECT_NEAR(box->stream->time(), at + 0.1, 0.01);
    EXPECT_FALSE(box->stream->sound()->isPaused());
    tap(box->btnPlay);
    host.step(3);
    EXPECT_LT(box->stream->time(), 0.2) << "restarted";
    EXPECT_TRUE(box->_playing);
}

TEST_F(VideoPlayerTest, TheKnobSetsTheVoiceVolumeOptionAndStreamAndClosingSavesItForTheNextOpening) {
    main->playVideo(0);
    playTo(100);
    // Saved default 1: the knob starts in the middle.
    EXPECT_NEAR(box->volumeKnob->y(), box->knobTop + box->knobSpan / 2, 1e-9);
    struct Case { double y; double volume; };
    const Case cases[] = {{box->knobTop - 50, 2}, {box->knobTop + box->knobSpan / 2, 1},
                          {box->knobTop + box->knobSpan + 80, 0}, {box->knobTop + box->knobSpan / 4, 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        const pb::Point from = centre(box->volumeKnob);
        const double dy = c.y - box->volumeKnob->y();
        host.press(from.x, from.y);
        host.step();
        host.move(from.x + 30, from.y + dy);  // sideways moves are ignored
        host.step(2);  // the drag begins, then the knob follows
        host.release(from.x + 30, from.y + dy);
        host.step();
        EXPECT_NEAR(clsOptions::voiceVolume, c.volume, 1e-9);
        EXPECT_NEAR(App::voiceVolume->volume(), c.volume, 1e-9);
        ASSERT_TRUE(box->stream->sound() && box->stream->sound()->channel);
        EXPECT_NEAR(box->stream->sound()->channel->volume(), c.volume, 1e-9);
        EXPECT_GE(box->volumeKnob->y(), box->knobTop - 1e-9);
        EXPECT_LE(box->volumeKnob->y(), box->knobTop + box->knobSpan + 1e-9);
    }
    tap(box->btnClose);
    ASSERT_TRUE(clsOptions::flush());
    const auto saved = pb::Files::readText(pb::Files::Root::Storage, "Options.xml");
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->find("1.5"), std::string::npos) << *saved;
    // Another value in memory; the next opening puts the knob where the option says.
    clsOptions::voiceVolume = 0.5;
    main->playVideo(0);
    EXPECT_NEAR(box->volumeKnob->y(), box->knobTop + box->knobSpan * 0.75, 1e-9);
    tap(box->btnClose);
}

TEST_F(VideoPlayerTest, ClosingOverAnotherModalScreenStaysPausedAndOnABookPageBringsTheArrowsBack) {
    auto other = pb::Sprite::create();
    main->pushModal(other);
    main->playVideo(0);
    tap(box->btnClose);
    EXPECT_TRUE(main->Paused) << "another modal screen is open";
    ASSERT_EQ(main->Modal.size(), 1u);
    EXPECT_EQ(main->Modal[0], other);
    EXPECT_TRUE(menuMusic()->isPaused()) << "the menu music waits for the last modal screen";
    main->popModal(other.get());

    main->NextPage(0);
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == 0 && !main->navigationBusy(); }, 300));
    host.step(30);
    ASSERT_TRUE(main->cPages->PageTurnArrowNext->visible());
    main->playVideo(0);
    EXPECT_FALSE(main->cPages->PageTurnArrowNext->visible()) << "hidden at once";
    tap(box->btnClose);
    EXPECT_TRUE(main->cPages->PageTurnArrowNext->visible());
    host.step(30);
    EXPECT_EQ(main->cPages->PageTurnArrowNext->alpha(), 1);
    EXPECT_FALSE(main->Paused);
}

TEST_F(VideoPlayerTest, UnsafeNamesAndUnknownIndexesPlayNothingAndABrokenStreamEndsWithCloseReachable) {
    struct Case { int index; const char* log; };
    const Case cases[] = {{1, "Video file name '../cues.mkv' refused"},
                          {2, "Video file name 'sub/cues.mkv' refused"},
                          {3, "Video file name '/tmp/cues.mkv' refused"},
                          {7, "Video 7 is not in the video list"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        trace.clear();
        main->playVideo(c.index);
        EXPECT_TRUE(logged(c.log));
        EXPECT_EQ(box->videoFile, "");
        host.step(5);
        EXPECT_FALSE(box->stream->active());
        EXPECT_FALSE(box->_playing);
        EXPECT_TRUE(box->shown()) << "open, black, with its controls";
        tap(box->btnClose);
        EXPECT_FALSE(box->shown());
    }

    // A file that is no video: the error is logged and ends playback like its end would.
    trace.clear();
    main->playVideo(4);
    host.step(2);
    EXPECT_TRUE(logged("Video stream error: cannot open "));
    EXPECT_FALSE(box->_playing);
    host.step(10);
    EXPECT_EQ(box->btnClose->alpha(), 1);
    tap(box->btnClose);
    EXPECT_FALSE(box->shown());
    EXPECT_FALSE(main->Paused);

    // Closed, the player ignores presses: nothing fades in behind the menu.
    host.press(500, 300);
    host.release(500, 300);
    host.step(10);
    EXPECT_EQ(box->btnPlay->alpha(), 1) << "left as it was";
    box->btnPlay->setAlpha(0);
    host.press(500, 300);
    host.step(10);
    host.release(500, 300);
    EXPECT_EQ(box->btnPlay->alpha(), 0);
}

TEST(VideoBoxFit, MetadataFitsThePictureIntoTheBoxWithItsAspectKept) {
    struct Case { double boxW, boxH, videoW, videoH, x, y, w, h; };
    const Case cases[] = {{1366, 768, 640, 480, 171, 0, 1024, 768},
                          {1024, 768, 640, 360, 0, 96, 1024, 576},
                          {1024, 768, 160, 120, 0, 0, 1024, 768}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boxW);
        auto box = std::make_shared<VideoBox>();
        box->boxWidth = c.boxW;
        box->boxHeight = c.boxH;
        box->init();
        EXPECT_EQ(box->pictureArea->width(), c.boxW) << "the box's size before the metadata";
        box->handleMetaData({c.videoW, c.videoH, 1});
        EXPECT_NEAR(box->pictureArea->x(), c.x, 1e-9);
        EXPECT_NEAR(box->pictureArea->y(), c.y, 1e-9);
        EXPECT_NEAR(box->pictureArea->width(), c.w, 1e-9);
        EXPECT_NEAR(box->pictureArea->height(), c.h, 1e-9);
    }
}

}  // namespace
