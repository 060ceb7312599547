// The headless host: the frame loop's order, virtual time, scripted input, screenshots, and the
// app binary run headless.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/AppOptions.h"
#include "platform/Bitmap.h"
#include "platform/Clock.h"
#include "platform/DelayedCalls.h"
#include "platform/FrameQueue.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/MovieClip.h"
#include "platform/WebClient.h"
#include "support/RunApp.h"

using pb::Bitmap;
using pb::BitmapData;
using pb::Event;
using pb::HeadlessHost;
using pb::KeyboardEvent;
using pb::MouseEvent;
namespace fs = std::filesystem;

namespace {

// Starts each test with the shared clock reset, the shared frame queue emptied, an empty folder
// and a log of its own. Clock and queue belong to the process, so without this a call left over
// from one test could run in the first frame of the next.
class HeadlessHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        pb::Clock::reset();
        pb::FrameQueue::main().drain();
        pb::setTraceQuiet(true);
        pb::setTraceHook([this](const std::string& l) { log.push_back(l); });
        // The process id keeps test programs running at the same time apart, and the test name
        // separates tests within one program. The folder is still removed first, since a run that
        // was cut short may have left one behind.
        dir = fs::temp_directory_path() / ("pb-headless-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The hook captures this fixture and must not outlive it.
        pb::setTraceHook({});
        pb::setTraceQuiet(false);
        pb::Clock::reset();
        fs::remove_all(dir);
    }
    std::vector<std::string> log;
    fs::path dir;
};

// A solid picture placed in design coordinates.
std::shared_ptr<Bitmap> solid(double x, double y, int w, int h, uint32_t argb) {
    auto b = Bitmap::create(BitmapData::create(w, h, true, argb));
    b->setX(x);
    b->setY(y);
    return b;
}

// The values are ARGB with full alpha, so they can be compared directly with what getPixel32
// returns for an opaque pixel. Black is what the screenshots show where nothing is drawn.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kBlack = 0xFF000000;

}  // namespace

TEST_F(HeadlessHostTest, FrameRunsQueueWebClockClipsThenEnterFrame) {
    HeadlessHost host(1024, 768);
    std::vector<std::string> order;
    // Each phase of a frame adds its own word to the list, so one step is enough to show the order
    // of all of them.
    pb::FrameQueue::main().post([&] { order.push_back("queue"); });
    pb::WebClient::Request req;
    req.url = "ftp://127.0.0.1/refused";  // refused by the client without any network
    req.onDone = [&](pb::WebClient::Result& r) {
        EXPECT_FALSE(r.ok);
        order.push_back("web");
    };
    pb::WebClient::instance().start(std::move(req));
    // A delay of 0 does not run the call here; it waits for the clock phase of the next frame.
    pb::DelayedCalls::call(0, [&] { order.push_back("clock"); });
    // A two-frame clip whose second frame makes a child: made while the clips advance.
    auto tl = std::make_shared<pb::MovieClip::Timeline>();
    tl->totalFrames = 2;
    pb::MovieClip::Span span;
    // The span covers only frame 2, so the factory is not called when the clip is created on frame
    // 1. It runs when the step advances the clip, which places "clips" in the list at that moment.
    span.firstFrame = span.lastFrame = 2;
    span.keys.push_back({});
    tl->spans.push_back(span);
    auto clip = pb::MovieClip::create(tl, [&](const pb::MovieClip::Span&) {
        order.push_back("clips");
        return std::make_shared<pb::DisplayObject>();
    });
    host.stage().addChild(clip);
    // Enter-frame reaches descendants too, after the stage.
    host.stage().addEventListener(Event::ENTER_FRAME, [&](Event&) { order.push_back("enter stage"); }, &order);
    // The address of the list serves as the owner of the listener. The same address is used for
    // the stage's listener, but the two are registered on different objects.
    clip->addEventListener(Event::ENTER_FRAME, [&](Event&) { order.push_back("enter clip"); }, &order);

    // Everything above is only registered; nothing has been added to the list before this call.
    host.step(1);
    EXPECT_EQ(order, (std::vector<std::string>{"queue", "web", "clock", "clips", "enter stage", "enter clip"}));
    EXPECT_EQ(host.frames(), 1u);
    EXPECT_EQ(pb::Clock::frames(), 1u);
}

TEST_F(HeadlessHostTest, VirtualTimeStepsOnePeriodOfTheRateInForce) {
    HeadlessHost host;
    // The app's start: rate 4, back to 30 two seconds later.
    host.stage().setFrameRate(4);
    // The call comes due on the clock's time, so it runs in the frame that brings the clock to 2.0
    // seconds.
    pb::DelayedCalls::call(2.0, [&] { host.stage().setFrameRate(30); });
    host.step(7);
    EXPECT_EQ(host.stage().frameRate(), 4);
    // Seven frames of 0.25 s make 1.75 s. A quarter is exact in binary, so an exact comparison
    // works here; 1/30 is not, which is why the later checks allow a tolerance.
    EXPECT_DOUBLE_EQ(host.elapsed(), 1.75);
    // The eighth frame still lasts 0.25 s, the rate in force when it starts, and reaches 2.0 s.
    // The call then sets the rate to 30, which counts from the next frame on.
    host.step(1);
    EXPECT_EQ(host.stage().frameRate(), 30);
    EXPECT_NEAR(pb::Clock::now(), 2.0, 1e-12);
    host.step(30);
    EXPECT_NEAR(pb::Clock::now(), 3.0, 1e-9);
    EXPECT_NEAR(host.elapsed(), 3.0, 1e-9);
    // 7 + 1 + 30 frames. The last thirty take 1/30 s each and add one second.
    EXPECT_EQ(host.frames(), 38u);
}

TEST_F(HeadlessHostTest, ScriptedInputArrivesBeforeItsFrameAndBackEndsTheRun) {
    HeadlessHost host(1024, 768);
    auto button = std::make_shared<pb::DisplayObjectContainer>();
    button->setName("button");
    button->addChild(solid(0, 0, 100, 100, kRed));
    host.stage().addChild(button);
    std::vector<std::string> got;
    // Records how many frames were complete at the time of the event. A script for frame 3 runs
    // before that frame, when two are done, so its events are marked "@2".
    auto note = [&](const std::string& what) { got.push_back(what + "@" + std::to_string(host.frames())); };
    button->addEventListener(MouseEvent::CLICK, [&](Event&) { note("click"); }, &got);
    for (const char* t : {Event::ACTIVATE, Event::DEACTIVATE})
        host.stage().addEventListener(t, [&](Event& e) { note(e.type()); }, &got);
    host.stage().addEventListener(KeyboardEvent::KEY_DOWN, [&](Event&) { note("key"); }, &got);

    // At 1024x768 the scale is 1 and there are no margins, so (50, 50) means the same point on the
    // screen and in the design, inside the 100 by 100 button.
    host.at(3, [](HeadlessHost& h) { h.press(50, 50); });
    // Scripts for one frame run in the order they were added. The other way round, the release
    // would come before the press and there would be no click.
    host.at(3, [](HeadlessHost& h) { h.release(50, 50); });  // same frame, after the press
    host.at(5, [](HeadlessHost& h) { h.deactivate(); });
    host.at(8, [](HeadlessHost& h) { h.activate(); });
    host.at(10, [](HeadlessHost& h) { h.key(KeyboardEvent::BACK); });
    host.at(20, [&](HeadlessHost&) { note("never"); });
    // The limit of 100 is not reached. The back key arrives before frame 10, that frame is still
    // completed and the run ends, so the script for frame 20 never runs.
    EXPECT_EQ(host.run(100), 0);
    EXPECT_EQ(got, (std::vector<std::string>{"click@2", "deactivate@4", "activate@7", "key@9"}));
    EXPECT_EQ(host.frames(), 10u);  // the back key's exit ends the run after its frame
}

TEST_F(HeadlessHostTest, ScriptsAddedByScriptsRunAndPastFramesAreRefused) {
    HeadlessHost host(1024, 768);
    std::vector<std::string> got;
    host.stage().addEventListener(MouseEvent::MOUSE_MOVE, [&](Event&) {
        got.push_back("move@" + std::to_string(host.frames()));
    }, &got);
    host.at(2, [&](HeadlessHost& h) {
        h.move(10, 10);
        // Added while the scripts for frame 2 are being run, and still picked up before that
        // frame. This is why "move@1" appears twice in the result.
        h.at(2, [&](HeadlessHost& h2) { h2.move(20, 20); });  // same frame: still before it
        h.at(4, [&](HeadlessHost& h2) { h2.move(30, 30); });
    });
    host.step(4);
    EXPECT_EQ(got, (std::vector<std::string>{"move@1", "move@1", "move@3"}));

    size_t lines = log.size();
    bool ran = false;
    // Four frames are complete, so frame 4 can no longer be preceded by anything. The script is
    // dropped with a log line and is not run late.
    host.at(4, [&](HeadlessHost&) { ran = true; });  // frame 4 has run
    host.step(2);
    EXPECT_FALSE(ran);
    EXPECT_GT(log.size(), lines);
}

TEST_F(HeadlessHostTest, RunStopsAtTheFrameLimit) {
    HeadlessHost host;
    int frames = 0;
    host.stage().addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; }, &frames);
    host.run(12);
    EXPECT_EQ(frames, 12);
    // Reaching the limit only ends the loop. It does not count as a request to exit, unlike the
    // back key.
    EXPECT_FALSE(host.stage().exitRequested());
}

TEST_F(HeadlessHostTest, ScreenshotShowsTheStageFittedWithItsMargins) {
    // The points lie a few pixels away from the edges they test. Scaled edges fall between pixels,
    // such as 380.6, and the blended pixels there would match none of the plain colours.
    struct Probe {
        int x, y;
        uint32_t want;
        const char* what;
    };
    // The scale is the smaller of width/1024 and height/768, and the design area is centred. For
    // 1920x1080 that is 1080/768 = 1.40625; the design is 1440 wide, which leaves (1920 - 1440)/2
    // = 240 on each side.
    struct Case {
        int w, h;
        std::vector<Probe> probes;
    } cases[] = {
        // 16:9: scale 1.40625, design x 0 at screen 240; the art area just covers the width.
        {1920, 1080, {{5, 540, kRed, "art in the left margin"},
                      {245, 540, kGreen, "design area's left edge"},
                      {1675, 540, kGreen, "design area's right edge"},
                      {1685, 540, kRed, "art in the right margin"},
                      {1915, 540, kRed, "art at the right screen edge"},
                      {450, 200, kBlue, "square's middle (screen 380.6..521.25)"},
                      {375, 200, kGreen, "left of the square"},
                      {527, 200, kGreen, "right of the square"}}},
        // 21:9: design x 0 at screen 560; the art area ends at 319.5 and 2240.5.
        {2560, 1080, {{300, 540, kBlack, "beyond the art area: background"},
                      {330, 540, kRed, "art in the left margin"},
                      {2230, 540, kRed, "art in the right margin"},
                      {2250, 540, kBlack, "beyond the art area on the right"},
                      {770, 200, kBlue, "square's middle"}}},
        // Taller than 4:3: scale 1, 128 px bands above and below.
        {1024, 1024, {{512, 120, kBlack, "band above"},
                      {512, 130, kGreen, "design top"},
                      {512, 893, kGreen, "design bottom"},
                      {512, 900, kBlack, "band below"},
                      {150, 278, kBlue, "square"}}},
    };
    for (auto& c : cases) {
        HeadlessHost host(c.w, c.h);
        // Later children are drawn over earlier ones, so the order matters: red is left visible
        // only outside the design area, and the blue square lies on top of the green.
        host.stage().addChild(solid(-171, 0, 1366, 768, kRed));   // the art area, into the margins
        host.stage().addChild(solid(0, 0, 1024, 768, kGreen));    // the design area
        host.stage().addChild(solid(100, 100, 100, 100, kBlue));
        auto shot = host.screenshot();
        ASSERT_EQ(shot->width(), c.w);
        ASSERT_EQ(shot->height(), c.h);
        for (auto& p : c.probes)
            EXPECT_EQ(shot->getPixel32(p.x, p.y), p.want)
                << c.w << "x" << c.h << ": " << p.what << " at " << p.x << "," << p.y;
    }
}

TEST_F(HeadlessHostTest, SavedScreenshotIsAPngOfTheScreen) {
    // Both 640/1024 and 480/768 give 0.625, so the stage fills the screen without margins.
    HeadlessHost host(640, 480);  // scale 0.625
    // Covers the left half of the design, which is 320 pixels on the screen. So x = 100 reads blue
    // and x = 500 reads the background.
    host.stage().addChild(solid(0, 0, 512, 768, kBlue));
    // The "shots" folder does not exist yet; saving has to make it.
    auto path = (dir / "shots" / "frame.png").string();
    ASSERT_TRUE(host.saveScreenshot(path));
    auto back = BitmapData::load(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 640);
    EXPECT_EQ(back->height(), 480);
    EXPECT_EQ(back->getPixel32(100, 240), kBlue);
    EXPECT_EQ(back->getPixel32(500, 240), kBlack);
    // A folder that cannot be made: false and a log line, nothing thrown.
    std::ofstream(dir / "file") << "x";
    size_t lines = log.size();
    // A regular file stands where a parent folder is needed, so making the folder fails whatever
    // rights the user has.
    EXPECT_FALSE(host.saveScreenshot((dir / "file" / "sub" / "x.png").string()));
    EXPECT_GT(log.size(), lines);
}

namespace {

// Runs the built app with `args` and app storage in a fresh temporary folder; returns its exit
// status and fills `output`.
int runApp(const std::vector<std::string>& args, std::string& output) {
    fs::path storage = fs::temp_directory_path() / ("pb-headless-app-" + std::to_string(::getpid()));
    fs::remove_all(storage);
    // The leading :: selects the function from the support header. Inside this namespace the plain
    // name finds the two-argument helper first and hides the other, so the call would not compile.
    int rc = ::runApp(storage, args, output);
    fs::remove_all(storage);
    return rc;
}

// How many distinct colours a picture has, up to `cap`.
size_t colours(const BitmapData& b, size_t cap) {
    std::vector<uint32_t> seen;
    for (int y = 0; y < b.height(); y += 7)
        for (int x = 0; x < b.width(); x += 7) {
            uint32_t c = b.getPixel32(x, y);
            if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.push_back(c);
            if (seen.size() >= cap) return cap;
        }
    return seen.size();
}

}  // namespace

TEST_F(HeadlessHostTest, AppRunsHeadlessAndWritesWhatItShowed) {
    // The app is expected beside the running test program, whose path /proc/self/exe gives on
    // Linux. Checking this first turns a missing program into a clear failure instead of an odd
    // exit status.
    ASSERT_TRUE(fs::exists(fs::read_symlink("/proc/self/exe").parent_path() / "picturebook"));
    std::string out;
    // The first frame shows the loading picture.
    int rc = runApp({"--headless", "--frames", "1", "--size", "800x600", "--screenshot-dir", (dir / "shots").string()},
                    out);
    ASSERT_EQ(rc, 0) << out;
    std::vector<fs::path> pngs;
    for (auto& e : fs::directory_iterator(dir / "shots"))
        if (e.path().extension() == ".png") pngs.push_back(e.path());
    // One frame was asked for, so exactly one picture must be there. The assertion also protects
    // the uses of pngs[0] below.
    ASSERT_EQ(pngs.size(), 1u) << out;
    EXPECT_NE(out.find(pngs[0].string()), std::string::npos) << "the path written is printed: " << out;
    auto shot = BitmapData::load(pngs[0].string());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 800);
    EXPECT_EQ(shot->height(), 600);
    // With a cap of 3 the function returns as soon as it has seen a third colour.
    EXPECT_GE(colours(*shot, 3), 3u) << "the app shows more than a blank screen";
}

TEST_F(HeadlessHostTest, AppRefusesBadOptionsWithAMessage) {
    for (std::vector<std::string> args : {std::vector<std::string>{"--frames", "many", "--headless"},
                                          {"--size", "0x600", "--headless"},
                                          {"--size", "wide", "--headless"},
                                          {"--no-such-option"},
                                          {"--screenshot-dir"}}) {
        std::string out;
        int rc = runApp(args, out);
        // Status 2 marks refused options, as opposed to the 0 of a normal run.
        EXPECT_EQ(rc, 2) << args[0] << ": " << out;
        EXPECT_NE(out.find("usage"), std::string::npos) << args[0] << ": " << out;
    }
}

TEST(AppOptions, ReadsBothFormsAndRefusesBadValues) {
    // For a refused case only ok and error are compared; the numbers and the folder in such a row
    // are fillers that nothing reads.
    struct Case {
        std::vector<std::string> args;
        bool ok;
        bool headless;
        uint64_t frames;
        int w, h;
        std::string dir;
        std::string error;  // part of the message when refused
    };
    // The first row gives the defaults: not headless, 0 frames, 1366x768 and no folder. Although 0
    // is the value when --frames is absent, asking for 0 is refused. The third row shows the form
    // with "=" and that a capital X is accepted in a size, while trailing text as in "6x" is not.
    const Case cases[] = {
        {{}, true, false, 0, 1366, 768, "", ""},
        {{"--headless", "--frames", "6", "--size", "800x600", "--screenshot-dir", "out"}, true, true, 6, 800, 600, "out", ""},
        {{"--frames=12", "--size=1024X768", "--screenshot-dir=/tmp/x"}, true, false, 12, 1024, 768, "/tmp/x", ""},
        {{"--frames", "0"}, false, false, 0, 0, 0, "", "--frames"},
        {{"--frames", "-3"}, false, false, 0, 0, 0, "", "--frames"},
        {{"--frames", "6x"}, false, false, 0, 0, 0, "", "--frames"},
        {{"--size", "800x"}, false, false, 0, 0, 0, "", "--size"},
        {{"--size", "100000x10"}, false, false, 0, 0, 0, "", "--size"},
        {{"--size", "x600"}, false, false, 0, 0, 0, "", "--size"},
        {{"--screenshot-dir="}, false, false, 0, 0, 0, "", "--screenshot-dir"},
        {{"--headless=yes"}, false, false, 0, 0, 0, "", "takes no value"},
        {{"--frames"}, false, false, 0, 0, 0, "", "needs a value"},
        {{"extra"}, false, false, 0, 0, 0, "", "unknown option \"extra\""},
    };
    for (auto& c : cases) {
        std::string what = c.args.empty() ? "(none)" : c.args[0], error;
        auto o = pb::AppOptions::parse(c.args, error);
        // An assertion and not an expectation, because the result is dereferenced below and an
        // empty one must not get that far.
        ASSERT_EQ(o.has_value(), c.ok) << what << ": " << error;
        if (!c.ok) {
            // Only part of the message is compared, so its wording can change as long as it names
            // the option or the reason.
            EXPECT_NE(error.find(c.error), std::string::npos) << what << ": " << error;
            continue;
        }
        EXPECT_EQ(o->headless, c.headless) << what;
        EXPECT_EQ(o->frames, c.frames) << what;
        EXPECT_EQ(o->width, c.w) << what;
        EXPECT_EQ(o->height, c.h) << what;
        EXPECT_EQ(o->screenshotDir, c.dir) << what;
    }
    std::string error;
    // Asking for help counts as a successful parse with a flag set, not as an error, so the result
    // holds a value.
    EXPECT_TRUE(pb::AppOptions::parse({"--help"}, error)->help);
    // rfind with position 0 can match only at the very start, so this checks that the text begins
    // with the program name given.
    EXPECT_EQ(pb::AppOptions::usage("prog").rfind("usage: prog", 0), 0u);
}
