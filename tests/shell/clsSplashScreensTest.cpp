// The splash: fade-in after the picture arrives, timed and tapped fade-outs, one hand-over, a
// missing picture, and its place in the entry object's start-up.
#include <optional>

#include "ShellFixture.h"
#include "platform/HeadlessHost.h"
#include "shell/clsMain.h"
#include "shell/clsSplashScreens.h"

using pb::HeadlessHost;

namespace {

// Each test drives a HeadlessHost frame by frame and reads times from its clock. The entry object
// built by makeMain gets services that do nothing but append to handOver, so the order, the count
// and the moment of the hand-over can be checked afterwards. AllowTapAfter is static and the app
// folder is process-wide, so both are put back around each test.
class SplashTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        clsSplashScreens::AllowTapAfter = 0.6;  // a developer-mode splash of another test sets it to 0
    }
    void TearDown() override {
        clsSplashScreens::AllowTapAfter = 0.6;
        pb::Files::setAppFolder("");
        ShellFixture::TearDown();
    }

    // An entry object that only records the hand-over (no start-up of its own).
    std::shared_ptr<clsMain> makeMain(HeadlessHost& host, bool debug) {
        clsMain::Services services;
        // The callbacks hold the host by reference, so the host must outlive the entry object. The
        // tests declare the host first for that reason.
        services.makeMainMenu = [this, &host] { handOver.push_back({"make", host.elapsed()}); };
        services.startMainMenuMusic = [this, &host] { handOver.push_back({"music", host.elapsed()}); };
        services.startMainMenu = [this, &host] { handOver.push_back({"start", host.elapsed()}); };
        auto main = std::make_shared<clsMain>(services);
        host.stage().addChild(main);
        main->gc = std::make_shared<clsGlobalConstants>();
        main->gc->debug_Enabled = debug;
        return main;
    }
    // Calls the handler directly, without going through the host's input, so the tap lands exactly
    // between two frames.
    static void tap(clsMain& main) {
        pb::MouseEvent up(pb::MouseEvent::MOUSE_UP, 0, 0);
        main.MOUSE_UP(up);
    }
    // Steps until the picture is in; its arrival time.
    static double waitForPicture(HeadlessHost& host, clsSplashScreens& splash) {
        // The bound turns a picture that does not arrive into a failure instead of an endless
        // loop. ADD_FAILURE is used because a fatal gtest assertion cannot stand in a function
        // that returns a value.
        for (int i = 0; i < 200; ++i) {
            if (splash.Splash && splash.Splash->numChildren() > 0) return host.elapsed();
            host.step();
        }
        ADD_FAILURE() << "the splash picture never arrived";
        return host.elapsed();
    }
    // Takes absolute host time, not a duration, and stops on the first frame at or after t; a time
    // already passed runs nothing. The 1e-9 keeps rounding in the summed frame times from costing
    // an extra frame.
    static void runUntil(HeadlessHost& host, double t) {
        while (host.elapsed() < t - 1e-9) host.step();
    }

    struct Call {
        std::string what;
        double at;
    };
    std::vector<Call> handOver;
};

}  // namespace

TEST_F(SplashTest, FadesInOnArrivalAndHandsOverOnceByTimeOrTap) {
    struct Case {
        const char* name;
        bool debug;
        std::optional<double> tapAt;  // seconds after the picture's arrival
        double handOverAt;
    };
    // Times count from the picture's arrival. Without a tap, 3 s of showing plus a 0.5 s fade give
    // 3.5. A tap at 1.0 ends at 1.0 + 0.5 = 1.5. A tap at 2.8 would end at 3.3, but the timed fade
    // starts anew at 3.0 and ends at 3.5. A tap at 0.3 is below the 0.6 limit and changes nothing.
    const Case cases[] = {
        {"no tap", false, std::nullopt, 3.5},
        {"tap too early is ignored", false, 0.3, 3.5},
        {"tap at 1.0", false, 1.0, 1.5},
        {"tap at 2.8, then the 3 s fade replaces it", false, 2.8, 3.5},
        {"developer mode takes a tap at once", true, 0.05, 0.55},
    };
    const double frame = 1.0 / 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The developer-mode case sets this to 0, so it is restored per case to keep the table
        // independent of its order.
        clsSplashScreens::AllowTapAfter = 0.6;
        handOver.clear();
        HeadlessHost host(1366, 768);
        auto main = makeMain(host, c.debug);
        // This handle is still needed after the entry object has let go of the splash, for the
        // checks at the end of the loop.
        auto splash = clsSplashScreens::create(main.get());
        main->cSplashScreens = splash;
        main->addChild(splash);
        EXPECT_EQ(splash->x(), clsMain::APP_X);
        EXPECT_EQ(splash->alpha(), 0);
        splash->Start();
        const double t0 = waitForPicture(host, *splash);
        EXPECT_EQ(splash->Splash->getChildAt(0)->width(), 1366);

        // Running to 0.25 would overshoot the tap at 0.05, so that case skips the check. The next
        // block likewise skips taps before 0.5.
        if (!c.tapAt || *c.tapAt > 0.25) {
            runUntil(host, t0 + 0.25);
            EXPECT_GT(splash->alpha(), 0.2);  // linear: about half way
            EXPECT_LT(splash->alpha(), 0.8);
        }
        if (!c.tapAt || *c.tapAt >= 0.5) {
            runUntil(host, t0 + 0.5 + 2 * frame);
            EXPECT_EQ(splash->alpha(), 1);
        }
        if (c.tapAt) {
            runUntil(host, t0 + *c.tapAt);
            tap(*main);
        }
        // Well past the latest expected hand-over at 3.5, so a second one would show up in the
        // count.
        runUntil(host, t0 + 5);
        ASSERT_EQ(handOver.size(), 3u) << "the hand-over must run exactly once";
        EXPECT_EQ(handOver[0].what, "make");
        EXPECT_EQ(handOver[1].what, "music");
        EXPECT_EQ(handOver[2].what, "start");
        // Events fall on frame boundaries, hence 2.5 frames of slack, about 0.083 s. That is still
        // tight enough to tell 3.3 from 3.5 in the late-tap case.
        EXPECT_NEAR(handOver[0].at, t0 + c.handOverAt, 2.5 * frame);
        // The entry object took the splash away and destroyed it.
        EXPECT_FALSE(main->cSplashScreens);
        EXPECT_EQ(splash->parent(), nullptr);
        EXPECT_EQ(splash->cMain, nullptr);
        EXPECT_FALSE(splash->loader);
    }
}

TEST_F(SplashTest, DeveloperModeAllowsTapsForTheRestOfTheRun) {
    HeadlessHost host(1024, 768);
    auto main = makeMain(host, true);
    // Constructing the splash is enough to change the static limit; neither Start nor a place on
    // the stage is needed.
    clsSplashScreens first(main.get());
    EXPECT_EQ(clsSplashScreens::AllowTapAfter, 0);
    main->gc->debug_Enabled = false;
    clsSplashScreens second(main.get());
    EXPECT_EQ(clsSplashScreens::AllowTapAfter, 0);
}

TEST_F(SplashTest, MissingPictureIsSkippedInsteadOfLeavingTheAppOnItsBlackCover) {
    auto empty = storage / "empty-app";
    std::filesystem::create_directories(empty);
    pb::Files::setAppFolder(empty.string());
    HeadlessHost host(1024, 768);
    auto main = makeMain(host, false);
    auto splash = clsSplashScreens::create(main.get());
    main->cSplashScreens = splash;
    main->addChild(splash);
    splash->Start();
    // Absolute host time: no picture arrives here to count from.
    runUntil(host, 1.0);
    EXPECT_TRUE(traced("Splash picture '_data/images/kestrowdigital_splash.png' could not be loaded; going on without it"));
    ASSERT_EQ(handOver.size(), 3u);
    // Far below 3.5, which shows that neither the display time nor the fade is waited for when
    // there is no picture.
    EXPECT_LT(handOver[0].at, 0.5);
    EXPECT_FALSE(main->cSplashScreens);
    runUntil(host, 5);
    EXPECT_EQ(handOver.size(), 3u);
}

TEST_F(SplashTest, NextPictureFollowsWhileTheListHoldsPaths) {
    HeadlessHost host(1024, 768);
    auto main = makeMain(host, false);
    auto splash = clsSplashScreens::create(main.get());
    main->cSplashScreens = splash;
    main->addChild(splash);
    // The same path twice is enough, since entries are shown one by one and not merged. It must be
    // added before Start.
    splash->Splashs.push_back(splash->Splashs.front());
    splash->Start();
    const double t0 = waitForPicture(host, *splash);
    // Just past the 3.5 s at which a single picture would have handed over.
    runUntil(host, t0 + 3.6);
    EXPECT_TRUE(handOver.empty());  // the second picture is on its way
    const double t1 = waitForPicture(host, *splash);
    // If the second picture was already in when the wait began, t1 is later than its arrival, so
    // 3.6 s still covers its whole run.
    runUntil(host, t1 + 3.6);
    EXPECT_EQ(handOver.size(), 3u);
}

TEST_F(SplashTest, StartUpShowsTheSplashBeneathTheCoverAndFadesTheCoverAfterTheHandOver) {
    HeadlessHost host(1024, 768);
    clsMain::Services services;
    std::string calls;
    services.makeMainMenu = [&] { calls += "M"; };
    services.startMainMenuMusic = [&] { calls += "S"; };
    services.startMainMenu = [&] { calls += "G"; };
    auto main = clsMain::create(host.stage(), services);
    // The entry object does its own start-up here, and gc appears only after some frames.
    for (int i = 0; i < 100 && !main->gc; ++i) host.step();
    ASSERT_TRUE(main->gc);
    auto splash = main->cSplashScreens;
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash->name(), "cSplashScreens");
    // A higher child index is drawn on top: pages, then splash, then black cover.
    EXPECT_LT(main->getChildIndex(main->PageObjects), main->getChildIndex(splash));
    EXPECT_LT(main->getChildIndex(splash), main->getChildIndex(main->bmBlack));
    waitForPicture(host, *splash);
    // The desktop runs in developer mode: a tap anywhere ends the splash at once.
    runUntil(host, host.elapsed() + 0.2);
    host.press(512, 384);
    host.release(512, 384);
    // Covers the 0.5 s fade-out and leaves the cover's own fade barely begun, so its alpha is
    // still high below.
    runUntil(host, host.elapsed() + 0.6);
    EXPECT_EQ(calls, "MSG");
    EXPECT_FALSE(main->cSplashScreens);
    EXPECT_EQ(splash->parent(), nullptr);
    ASSERT_TRUE(main->bmBlack);
    EXPECT_TRUE(main->bmBlack->visible());
    EXPECT_GT(main->bmBlack->alpha(), 0.2);  // fading from black over 1 s
    runUntil(host, host.elapsed() + 1.1);
    EXPECT_FALSE(main->bmBlack);
    EXPECT_EQ(calls, "MSG");
}
