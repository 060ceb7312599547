// The entry object: screen fit, start-up order, the four callback lists, modality and pause.
#include <stdexcept>

#include "ShellFixture.h"
#include "platform/HeadlessHost.h"
#include "shell/MouseIntercept.h"
#include "shell/clsMain.h"

using pb::HeadlessHost;

namespace {

// Drives the entry object on a headless host: create starts the app, host.step runs frames, and a
// non-null gc shows that Init has run. Screen fitting is checked as a pure calculation first,
// followed by start-up order, the callback lists and the two sources of pausing, modal screens and
// deactivation. Callbacks append letters to a string, so one comparison shows which ran, how often
// and in what order. The lists identify entries by address, for which the tests use local
// variables.
struct FitCase {
    int width, height;
    int localWidth, localHeight;
    double offsetX;
};

// A page that records its life-cycle calls.
struct RecordingPage : IControllable {
    // Pause and Resume also change this state, so isPaused() answers as a real page would between
    // a deactivation and the next activation.
    bool running = true, paused = false;
    // One letter per call, with U for Resume because R is Reset; "PU" reads as paused, then
    // resumed.
    std::string calls;
    bool isInitialized() const override { return true; }
    bool isPaused() const override { return paused; }
    bool isRunning() const override { return running; }
    void Destroy() override { calls += "D"; }
    void Pause() override { calls += "P"; paused = true; }
    void Reset() override { calls += "R"; }
    void Resume() override { calls += "U"; paused = false; }
    void Start() override { calls += "S"; }
    void Stop() override { calls += "T"; }
};

class ClsMainTest : public ShellFixture {
protected:
    // Starts the app on a headless screen and runs frames until its Init has run.
    std::shared_ptr<clsMain> startApp(HeadlessHost& host, clsMain::Services services = {}) {
        auto main = clsMain::create(host.stage(), std::move(services));
        // Init runs some frames after create, so gc is null at first. The limit of 100 makes a
        // start-up that gets stuck fail here instead of looping forever.
        for (int i = 0; i < 100 && !main->gc; ++i) host.step();
        // The fatal ASSERT macros need a function returning void, so this only records the failure
        // and the caller still gets the object.
        EXPECT_TRUE(main->gc) << "Init did not run";
        return main;
    }
    // Screen centre in pixels of a 1024 x 768 headless screen.
    static constexpr double kX = 512, kY = 384;
};

}  // namespace

TEST(ClsMainFit, FitsTheArtAreaToEachScreenShape) {
    // The height is scaled to 768 and the width follows, truncated: 1280x800 gives 1280 * 768 /
    // 800 = 1228.8, so 1228, and an offset of (1228 - 1024) / 2 = 102. For 2340x1080 the result
    // 1664 is cut to 1366, giving 171. At 1280x1024 the width would be only 983, so the width is
    // held at 1024 instead.
    const FitCase cases[] = {
        {1024, 768, 1024, 768, 0},     // 4:3
        {2048, 1536, 1024, 768, 0},    // 4:3, larger
        {1280, 800, 1228, 768, 102},   // 16:10
        {2560, 1600, 1228, 768, 102},  // 16:10, larger
        {960, 640, 1152, 768, 64},     // 3:2
        {1920, 1080, 1365, 768, 170.5},  // 16:9, the width truncated
        {1136, 640, 1363, 768, 169.5},
        {2340, 1080, 1366, 768, 171},  // wider than 16:9: clamped to the art area
        {1280, 1024, 1024, 768, 0},    // 5:4: taller than 4:3, the height 819 clamped
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        clsMain::Fit f = clsMain::FitScreen(c.width, c.height);
        EXPECT_EQ(f.localWidth, c.localWidth);
        EXPECT_EQ(f.localHeight, c.localHeight);
        EXPECT_DOUBLE_EQ(f.offsetX, c.offsetX);
        EXPECT_DOUBLE_EQ(f.offsetY, 0);
        EXPECT_GE(f.localWidth, 1024);
        EXPECT_LE(f.localWidth, 1366);
    }
}

TEST_F(ClsMainTest, StartsHeadlessInOrderAndRunsItsFrameLoop) {
    HeadlessHost host(1920, 1080);
    auto main = clsMain::create(host.stage());
    EXPECT_EQ(clsMain::Main, main.get());
    EXPECT_EQ(clsMain::localWidth, 1365);
    EXPECT_DOUBLE_EQ(clsMain::offsetX, 170.5);
    EXPECT_EQ(clsMain::screenWidth, 1920);
    EXPECT_FALSE(clsMain::isSlow);  // a desktop is not a slow phone
    EXPECT_EQ(main->appRect.x, clsMain::APP_X);
    EXPECT_EQ(main->appRect.width, clsMain::APP_WIDTH);
    // The first run writes the options file.
    EXPECT_TRUE(clsOptions::flush());
    EXPECT_TRUE(pb::Files::exists(pb::Files::Root::Storage, clsOptions::fileName));
    EXPECT_TRUE(pb::PushExtension::instance().registrationRequested());
    // The low rate is temporary and is checked again at the end of this test, when it must be back
    // to its normal value.
    EXPECT_EQ(host.stage().frameRate(), 4);  // the touch refresh
    ASSERT_TRUE(main->loader_mc);
    EXPECT_FALSE(main->gc);  // Init waits for the loading picture's fade

    const char* order[] = {
        "Start-up: screen 1920x1080 shows 1365x768",
        "Start-up: device detected (platform 0)",
        "Failed to load file 'Options.xml'",
        "Start-up: options loaded",
        "Start-up: volume buses and log route set up",
        "Start-up: resource loading is not part of this build yet",
    };
    int last = -1;
    for (const char* line : order) {
        int at = tracedAt(line);
        EXPECT_GT(at, last) << line;
        last = at;
    }

    for (int i = 0; i < 10 && !main->gc; ++i) host.step();
    ASSERT_TRUE(main->gc);
    EXPECT_TRUE(main->gc->debug_Enabled);  // developer mode stays on on the desktop
    // Compared with the last start-up line from the loop above, so the building of constants must
    // come after all of those.
    EXPECT_GT(tracedAt("Start-up: constants, page layer"), last);
    EXPECT_FALSE(main->loader_mc);
    // Index 0 is the bottom of the child list, so the overlay and the console are drawn above the
    // pages.
    EXPECT_EQ(main->getChildIndex(main->PageObjects), 0);
    EXPECT_EQ(host.stage().quality(), "low");
    EXPECT_EQ(main->stats->scaleX(), 1.5);
    EXPECT_NE(main->stats->parent(), main.get());  // made hidden
    // The console stays the top child.
    EXPECT_EQ(main->getChildAt(main->numChildren() - 1), Console::window());

    int frames = 0;
    // The address of frames is the list key, while the lambda uses the same variable as its
    // counter.
    main->addEnterFrame(&frames, [&](pb::Event&) { ++frames; });
    host.step(3);
    EXPECT_EQ(frames, 3);
    // Two seconds after the start the frame rate is back to 30.
    for (int i = 0; i < 20 && host.elapsed() < 2.0; ++i) host.step();
    // The loop ends as soon as two seconds have passed; this extra frame gives the restore a
    // chance to run. At 4 frames a second the two seconds take about 8 steps, well within the
    // loop's 20.
    host.step();
    EXPECT_EQ(host.stage().frameRate(), 30);
}

TEST_F(ClsMainTest, InitWaitsForTheResourceLoad) {
    HeadlessHost host(1024, 768);
    std::function<void()> done;
    std::string language;
    clsMain::Services services;
    services.loadResources = [&](const std::string& lang, std::function<void()> cb) {
        language = lang;
        done = std::move(cb);
    };
    auto main = clsMain::create(host.stage(), services);
    // Twenty frames pass without Init, which shows that it waits for the callback and not merely
    // for time or the fade.
    host.step(20);
    EXPECT_EQ(language, "en");
    EXPECT_FALSE(main->gc);
    ASSERT_TRUE(done);
    done();
    // Init is allowed to follow some frames after the callback instead of running inside it.
    for (int i = 0; i < 20 && !main->gc; ++i) host.step();
    EXPECT_TRUE(main->gc);
}

TEST_F(ClsMainTest, SecondRefreshWithinTwoSecondsDoesNotPostponeTheFirstRestore) {
    HeadlessHost host(1024, 768);
    auto main = clsMain::create(host.stage());
    while (host.elapsed() < 1.0) host.step();
    // If this second refresh restarted the two seconds, the rate would return at 3.0 and the check
    // at 2.0 would fail.
    main->refreshTouch();
    while (host.elapsed() < 2.0 - 1e-9) host.step();
    // The 1e-9 in the loop above keeps summed step times that fall just short of 2.0 from costing
    // an extra frame before this one.
    host.step();
    EXPECT_EQ(host.stage().frameRate(), 30);
}

TEST_F(ClsMainTest, FrameListCallsEveryListedEntryOnceAndAcceptsChangesDuringDispatch) {
    HeadlessHost host(1024, 768);
    auto main = startApp(host);
    std::string log;
    // Only the addresses are used, as keys for adding and removing; the values are not read.
    int a, b, c, d;
    main->addEnterFrame(&a, [&](pb::Event&) {
        log += "A";
        // The list shrinks while it is being walked. A walk by plain index would then step over b,
        // which moves into the freed place.
        main->removeEnterFrame(&a);  // leaves during its own call
    });
    main->addEnterFrame(&b, [&](pb::Event&) {
        log += "B";
        // This runs again on the second frame, when d is already listed, so the repeated add is
        // ignored and the log shows a single D.
        main->addEnterFrame(&d, [&](pb::Event&) { log += "D"; });
    });
    main->addEnterFrame(&b, [&](pb::Event&) { log += "X"; });  // duplicate key: ignored
    main->addEnterFrame(&c, [&](pb::Event&) { log += "C"; });
    host.step();
    EXPECT_EQ(log, "ABCD");  // B is not skipped; D, added during the pass, runs in it
    log.clear();
    host.step();
    EXPECT_EQ(log, "BCD");
    main->removeEnterFrame(&b);
    main->removeEnterFrame(&c);
    main->removeEnterFrame(&d);
    log.clear();
    host.step();
    EXPECT_EQ(log, "");
}

TEST_F(ClsMainTest, FrameErrorsAreGuardedOnlyWithDeveloperModeOff) {
    HeadlessHost host(1024, 768);
    auto main = startApp(host);
    std::string log;
    int a, b;
    main->addEnterFrame(&a, [&](pb::Event&) {
        log += "A";
        throw std::runtime_error("boom");
    });
    main->addEnterFrame(&b, [&](pb::Event&) { log += "B"; });
    main->toggleStats();
    // Serves as a marker: the overlay is raised to the top as a late step of the frame, so
    // whichever of the two is on top tells whether the dispatch got that far.
    auto later = pb::Sprite::create();
    main->addChild(later);  // above the overlay until a frame completes

    main->gc->debug_Enabled = false;
    host.step();
    EXPECT_EQ(log, "AB");
    EXPECT_TRUE(traced("EnterFrameCallbacks error:boom"));
    // A guarded error also goes through the log route and so reaches the console window, not just
    // the trace.
    EXPECT_NE(Console::window()->text().find("EnterFrameCallbacks error:boom\n"), std::string::npos);
    EXPECT_EQ(main->getChildAt(main->numChildren() - 1), main->stats);

    // Developer mode: the error ends the frame's dispatch (B and the overlay step are skipped),
    // is reported, and the app goes on with the next frame.
    main->addChild(later);
    log.clear();
    // The guarded message from the first half would otherwise still be found and make the check
    // for its absence fail.
    trace.clear();
    main->gc->debug_Enabled = true;
    host.step();
    EXPECT_EQ(log, "A");
    EXPECT_TRUE(traced("Uncaught error in clsMain.ENTER_FRAME: boom"));
    EXPECT_FALSE(traced("EnterFrameCallbacks error:boom"));
    EXPECT_EQ(main->getChildAt(main->numChildren() - 1), later);
    host.step();
    // The failed frame leaves the list intact: the first entry is called again, throws again and
    // keeps B out once more.
    EXPECT_EQ(log, "AA");
}

TEST_F(ClsMainTest, PressAndReleaseListsAreUnguardedAndTrackTheButton) {
    HeadlessHost host(1024, 768);
    auto main = startApp(host);
    main->gc->debug_Enabled = false;  // the pointer lists are unguarded in either mode
    std::string log;
    int a, b, c, d;
    bool fail = true;
    main->addStageMouseDown(&a, [&](pb::MouseEvent& e) {
        // A "?" in the log would mean that the button state was not updated before the list was
        // called. The release handler checks the opposite state in the same way.
        log += main->IsMouseDown ? "a" : "?";
        EXPECT_EQ(e.type(), pb::MouseEvent::MOUSE_DOWN);
        if (fail) throw std::runtime_error("press failed");
    });
    main->addStageMouseDown(&b, [&](pb::MouseEvent&) { log += "b"; });
    main->addStageMouseUp(&c, [&](pb::MouseEvent&) {
        log += main->IsMouseDown ? "?" : "c";
        if (fail) throw std::runtime_error("release failed");
    });
    main->addStageMouseUp(&d, [&](pb::MouseEvent&) { log += "d"; });

    host.press(kX, kY);
    EXPECT_EQ(log, "a");  // b misses this press
    EXPECT_TRUE(traced("Uncaught error in clsMain.MOUSE_DOWN: press failed"));
    EXPECT_FALSE(traced("EnterFrameCallbacks error:press failed"));
    host.release(kX, kY);
    EXPECT_EQ(log, "ac");  // d misses this release
    EXPECT_TRUE(traced("Uncaught error in clsMain.MOUSE_UP: release failed"));
    // The flag is cleared although a release handler threw, because it changes before the handlers
    // are called.
    EXPECT_FALSE(main->IsMouseDown);

    fail = false;
    host.press(kX, kY);
    host.release(kX, kY);
    // The earlier "ac" is followed by "ab" for the press and "cd" for the release, so an error
    // costs the later entries one event and not their place in the list.
    EXPECT_EQ(log, "acabcd");

    main->removeStageMouseDown(&a);
    main->removeStageMouseDown(&b);
    main->removeStageMouseUp(&c);
    main->removeStageMouseUp(&d);
    host.press(kX, kY);
    host.release(kX, kY);
    EXPECT_EQ(log, "acabcd");
}

TEST_F(ClsMainTest, OptionsChangedErrorsAreAlwaysGuarded) {
    HeadlessHost host(1024, 768);
    auto main = startApp(host);
    // This is the mode in which a frame error ends the dispatch; the options list must go on to B
    // even so.
    ASSERT_TRUE(main->gc->debug_Enabled);
    std::string log;
    int a, b;
    main->addOptionsChanged(&a, [&] {
        log += "A";
        throw std::runtime_error("bad slider");
    });
    main->addOptionsChanged(&b, [&] { log += "B"; });
    main->Options_Changed();
    EXPECT_EQ(log, "AB");
    EXPECT_TRUE(traced("OptionChangedCallbacks error: bad slider"));
    main->removeOptionsChanged(&a);
    main->Options_Changed();
    EXPECT_EQ(log, "ABB");
}

TEST_F(ClsMainTest, ModalStackDrivesPaused) {
    HeadlessHost host(1024, 768);
    auto main = startApp(host);
    auto first = pb::Sprite::create(), second = pb::Sprite::create();
    EXPECT_FALSE(main->Paused);
    main->pushModal(first);
    main->pushModal(second);  // e.g. a box opened from the first screen's answer
    EXPECT_TRUE(main->Paused);
    // The entry is removed by identity and not from the top: first leaves although second was
    // opened after it, and Paused stays set while one entry remains.
    main->popModal(first.get());
    EXPECT_TRUE(main->Paused);
    ASSERT_EQ(main->Modal.size(), 1u);
    EXPECT_EQ(main->Modal[0], second);
    main->popModal(first.get());  // not open any more: nothing leaves
    EXPECT_EQ(main->Modal.size(), 1u);
    main->popModal(second.get());
    EXPECT_FALSE(main->Paused);
}

TEST_F(ClsMainTest, DeactivationPausesAndMutesActivationRestores) {
    HeadlessHost host(1024, 768);
    auto page = std::make_shared<RecordingPage>();
    clsMain::Services services;
    services.currentPage = [&] { return page; };
    auto main = startApp(host, services);
    // Set directly, without Options_Changed, so the levels expected after activation have to be
    // read from the options. Muting must therefore leave these values alone.
    clsOptions::musicVolume = 0.25;
    clsOptions::soundVolume = 0.4;
    clsOptions::voiceVolume = 1.5;

    host.deactivate();
    EXPECT_TRUE(main->Paused);
    EXPECT_EQ(page->calls, "P");
    EXPECT_EQ(App::musicVolume->volume(), 0);
    EXPECT_EQ(App::soundVolume->volume(), 0);
    EXPECT_EQ(App::voiceVolume->volume(), 0);

    host.activate();
    EXPECT_FALSE(main->Paused);
    EXPECT_EQ(page->calls, "PU");
    EXPECT_EQ(App::musicVolume->volume(), 0.25);
    EXPECT_EQ(App::soundVolume->volume(), 0.4);
    EXPECT_EQ(App::voiceVolume->volume(), 1.5);

    // With a modal screen open the app stays paused and the page is not resumed, but the
    // sound comes back.
    auto box = pb::Sprite::create();
    main->pushModal(box);
    host.deactivate();
    host.activate();
    EXPECT_TRUE(main->Paused);
    // The second P shows that deactivation pauses the page even with a modal screen open; no U
    // follows, since activation leaves the page paused.
    EXPECT_EQ(page->calls, "PUP");
    EXPECT_EQ(App::musicVolume->volume(), 0.25);
    EXPECT_EQ(App::voiceVolume->volume(), 1.5);
}

TEST_F(ClsMainTest, DeactivationWithoutAPageOnlyPausesAndMutes) {
    HeadlessHost host(1024, 768);
    auto main = startApp(host);  // no page registry: the main menu case
    host.deactivate();
    EXPECT_TRUE(main->Paused);
    EXPECT_EQ(App::soundVolume->volume(), 0);
    host.activate();
    EXPECT_FALSE(main->Paused);
    // Compared with the option and not a number, because this test leaves the volume at its
    // start-up value.
    EXPECT_EQ(App::soundVolume->volume(), clsOptions::soundVolume);
}

TEST_F(ClsMainTest, MouseInterceptTakesPressesOverTheArtArea) {
    HeadlessHost host(1366, 768);
    auto main = startApp(host);
    int below = 0;
    auto under = pb::Sprite::create();
    under->graphics().beginFill(0xFF0000);
    under->graphics().drawRect(0, 0, 1024, 768);
    under->graphics().endFill();
    under->addEventListener(pb::MouseEvent::MOUSE_DOWN, [&](pb::Event&) { ++below; }, &below);
    main->PageObjects->addChild(under);
    // On a 1366 wide screen the offset is 171, so pixel 683 is 683 - 171 = 512 in the design area,
    // the middle of the red rectangle. This first press proves that it can be hit before anything
    // covers it.
    host.press(683, 384);
    EXPECT_EQ(below, 1);

    auto dimmer = MouseIntercept::create(main->PageObjects);
    EXPECT_DOUBLE_EQ(dimmer->alpha(), 0.2);
    // Create has already added the dimmer as the top child of the given parent; the caller does
    // not add it.
    EXPECT_EQ(main->PageObjects->getChildAt(main->PageObjects->numChildren() - 1), dimmer);
    int blocked = 0;
    dimmer->addEventListener(pb::MouseEvent::MOUSE_DOWN, [&](pb::Event&) { ++blocked; }, &blocked);
    host.press(683, 384);
    host.press(5, 5);  // the margin left of the design area is covered too
    // Still 1 after two more presses, so the dimmer keeps them from the sprite below and does not
    // just receive them as well.
    EXPECT_EQ(below, 1);
    EXPECT_EQ(blocked, 2);
    EXPECT_DOUBLE_EQ(MouseIntercept::create(main->PageObjects, 0.6)->alpha(), 0.6);
}
