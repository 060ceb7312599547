// The SDL window host: SDL events mapped onto the stage, resize and focus, the paced run and its
// ending, and a clear failure without a usable video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/BackgroundWriter.h"
#include "platform/Bitmap.h"
#include "platform/Log.h"
#include "platform/SdlHost.h"
#include "platform/SdlRenderer.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "support/GlDriverPin.h"

using namespace pb;

namespace {

// Each test builds its own SdlHost as a local, so the host and its stage are gone before TearDown
// runs and before the two vectors its listeners write to. The fixture starts no SDL itself; video
// is up while a host lives.
class SdlHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        setTraceQuiet(true);
        // The hook captures this, so it must not outlive the fixture. TearDown clears it first and
        // then turns quiet mode off again.
        setTraceHook([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override {
        setTraceHook(nullptr);
        setTraceQuiet(false);
    }

    // Records what reaches the stage as short lines ("mouseDown 200,100", "keyDown 32").
    void listen(Stage& s) {
        // Mouse and touch types share one listener because both are read as MouseEvent; a type
        // added here must carry that class too, as the cast below is unchecked.
        for (const char* t : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK, MouseEvent::MOUSE_MOVE,
                              MouseEvent::TOUCH_BEGIN, MouseEvent::TOUCH_MOVE, MouseEvent::TOUCH_END})
            s.addEventListener(
                t,
                [this](Event& e) {
                    auto& m = static_cast<MouseEvent&>(e);
                    // Stage coordinates are fractional after scaling, so they are rounded to whole
                    // numbers before they are compared as text.
                    std::string line = e.type() + " " + std::to_string(int(std::lround(m.stageX))) + "," +
                                       std::to_string(int(std::lround(m.stageY)));
                    // rfind with start position 0 matches at the very front or not at all, which
                    // makes it a prefix test. Touch lines gain the point id, as in "touchBegin
                    // 512,192 #1".
                    if (e.type().rfind("touch", 0) == 0) line += " #" + std::to_string(m.touchPointId);
                    got.push_back(line);
                },
                this);
        for (const char* t : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP})
            s.addEventListener(
                t, [this](Event& e) { got.push_back(e.type() + " " + std::to_string(static_cast<KeyboardEvent&>(e).keyCode)); },
                this);
        for (const char* t : {Event::ACTIVATE, Event::DEACTIVATE, Event::RESIZE})
            s.addEventListener(t, [this](Event& e) { got.push_back(e.type()); }, this);
    }

    // log holds the trace lines caught by the hook, got the stage events recorded by listen(),
    // both in order of arrival.
    std::vector<std::string> log, got;
};

// This and the builders below zero the whole event and fill in just the fields a test needs.
// Window ids and timestamps therefore stay 0 in events passed straight to handleEvent(). Positions
// here are in window units, not stage units.
SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// SDL gives finger positions as fractions of the window, 0 to 1, unlike the mouse. In a 512x384
// window, x 0.5 and y 0.25 are 256,96.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
// repeat marks the key downs the system generates while a key is held.
SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST_F(SdlHostTest, OpensAWindowWithTheStageFittedToIt) {
    SdlHost host(512, 384);
    // The last trace line serves as the failure message; the empty check is needed because back()
    // on an empty vector is undefined.
    ASSERT_TRUE(host.ok()) << (log.empty() ? "" : log.back());
    ASSERT_NE(host.window(), nullptr);
    EXPECT_EQ(host.stage().fullScreenWidth(), 512);
    EXPECT_EQ(host.stage().fullScreenHeight(), 384);
    // 512 / 1024 and 384 / 768 both give 0.5, so the stage fills this window exactly.
    EXPECT_DOUBLE_EQ(host.stage().fitScale(), 0.5);
    EXPECT_TRUE(SDL_GetWindowFlags(host.window()) & SDL_WINDOW_RESIZABLE);
}

// The cases run in order against one host, so its state carries over. Each case should leave no
// finger down and the stage active, or the next one starts from a different state.
TEST_F(SdlHostTest, EventsReachTheStageAsItsOwnInput) {
    SdlHost host(512, 384);  // half the design size: stage coordinates are twice the window's
    ASSERT_TRUE(host.ok());
    listen(host.stage());
    host.stage().setMultitouchInputMode(Stage::MultitouchMode::TouchPoint);
    // Events go in one by one through handleEvent(), and the recorded lines must equal want in
    // full, so an extra event fails as surely as a missing one. An empty want means the input is
    // dropped.
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<std::string> want;
    };
    const int back = KeyboardEvent::BACK;
    Case cases[] = {
        {"left press, move, release: down, move, up and click",
         {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 50), mouseMove(110, 60),
          mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 110, 60)},
         {"mouseDown 200,100", "mouseMove 220,120", "mouseUp 220,120", "click 220,120"}},
        {"other buttons are not the pointer",
         {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10), mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 10, 10)},
         {}},
        {"fingers get small ids, reused once lifted",
         {finger(SDL_FINGERDOWN, 987654321012345LL, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 42, 0.25f, 0.5f),
          finger(SDL_FINGERMOTION, 987654321012345LL, 0.5f, 0.5f), finger(SDL_FINGERUP, 987654321012345LL, 0.5f, 0.5f),
          finger(SDL_FINGERDOWN, 7, 0, 0), finger(SDL_FINGERUP, 42, 0.25f, 0.5f), finger(SDL_FINGERUP, 7, 0, 0)},
         {"touchBegin 512,192 #1", "touchBegin 256,384 #2", "touchMove 512,384 #1", "touchEnd 512,384 #1",
          "touchBegin 0,0 #1", "touchEnd 256,384 #2", "touchEnd 0,0 #1"}},
        {"a finger that never began is ignored", {finger(SDL_FINGERMOTION, 5, 0.1f, 0.1f), finger(SDL_FINGERUP, 5, 0.1f, 0.1f)},
         {}},
        {"space, tab, enter and keypad enter",
         {key(SDL_KEYDOWN, SDLK_SPACE), key(SDL_KEYUP, SDLK_SPACE), key(SDL_KEYDOWN, SDLK_TAB),
          key(SDL_KEYDOWN, SDLK_RETURN), key(SDL_KEYDOWN, SDLK_KP_ENTER)},
         {"keyDown 32", "keyUp 32", "keyDown 9", "keyDown 13", "keyDown 13"}},
        {"letters, digits, arrows and function keys carry the usual desktop codes",
         {key(SDL_KEYDOWN, SDLK_a), key(SDL_KEYUP, SDLK_z), key(SDL_KEYDOWN, SDLK_0), key(SDL_KEYDOWN, SDLK_9),
          key(SDL_KEYDOWN, SDLK_LEFT), key(SDL_KEYDOWN, SDLK_DOWN), key(SDL_KEYUP, SDLK_F5), key(SDL_KEYDOWN, SDLK_KP_0),
          key(SDL_KEYDOWN, SDLK_KP_9), key(SDL_KEYDOWN, SDLK_BACKSPACE)},
         {"keyDown 65", "keyUp 90", "keyDown 48", "keyDown 57", "keyDown 37", "keyDown 40", "keyUp 116", "keyDown 96",
          "keyDown 105", "keyDown 8"}},
        {"keys the app does not know are dropped", {key(SDL_KEYDOWN, SDLK_VOLUMEUP), key(SDL_KEYUP, SDLK_MUTE)}, {}},
        {"focus lost and gained",
         {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"deactivate", "activate"}},
        {"a phone going to the background and back",
         {SDL_Event{SDL_APP_WILLENTERBACKGROUND}, SDL_Event{SDL_APP_DIDENTERFOREGROUND}}, {"deactivate", "activate"}},
        {"a held back key asks once", {key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_ESCAPE, true)},
         {"keyDown " + std::to_string(back)}},
    };
    // got is cleared for each case, while the listeners added by listen() stay registered
    // throughout.
    for (auto& c : cases) {
        got.clear();
        for (auto& e : c.events) host.handleEvent(e);
        EXPECT_EQ(got, c.want) << c.name;
    }
    // This relies on the last case, whose Escape arrives with no listener calling
    // preventDefault().
    EXPECT_TRUE(host.stage().exitRequested()) << "an unprevented back key asks to leave";
}

// A phone may end the app in the background without a word: what is queued to be saved, including
// what the app saves as it loses the foreground, is on disk before the event returns.
TEST_F(SdlHostTest, GoingToTheBackgroundOrBeingEndedWritesTheQueuedSavesFirst) {
    SdlHost host(512, 384);
    ASSERT_TRUE(host.ok());
    // Atomic, so that a job running on another thread can raise it while the test reads it.
    std::atomic<int> written{0};
    // The counted save is queued behind a job that sleeps 150 ms. With jobs taken in order, an
    // event that returned without waiting would find the count not yet raised.
    auto queueSlowSave = [&] {
        BackgroundWriter::shared().queue("slow disk", [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            return true;
        });
        BackgroundWriter::shared().queue("save", [&] { return ++written > 0; });
    };
    host.stage().addEventListener(Event::DEACTIVATE, [&](Event&) { queueSlowSave(); }, this);
    // The braces set the first member of the SDL_Event union, its type, which is all this event
    // needs.
    host.handleEvent(SDL_Event{SDL_APP_WILLENTERBACKGROUND});
    EXPECT_EQ(written, 1) << "going to the background";
    queueSlowSave();
    host.handleEvent(SDL_Event{SDL_APP_TERMINATING});
    EXPECT_EQ(written, 2) << "being ended";
}

TEST_F(SdlHostTest, BackKeysOfPhoneAndDesktopAskToLeaveUnlessPrevented) {
    // Two keys times prevented or not gives four passes. Each has a fresh host, so an exit
    // requested in one pass cannot show up in the next.
    for (SDL_Keycode k : {SDLK_AC_BACK, SDLK_ESCAPE})
        for (bool prevent : {false, true}) {
            SdlHost host(320, 240);
            ASSERT_TRUE(host.ok());
            int seen = 0;
            host.stage().addEventListener(
                KeyboardEvent::KEY_DOWN,
                [&](Event& e) {
                    // Both SDL keys must arrive as the one code BACK, so a listener need not tell
                    // phone from desktop.
                    seen = static_cast<KeyboardEvent&>(e).keyCode;
                    if (prevent) e.preventDefault();
                },
                &seen);
            host.handleEvent(key(SDL_KEYDOWN, k));
            EXPECT_EQ(seen, KeyboardEvent::BACK) << SDL_GetKeyName(k);
            EXPECT_EQ(host.stage().exitRequested(), !prevent) << SDL_GetKeyName(k) << " prevented " << prevent;
        }
}

TEST_F(SdlHostTest, TypedTextGoesToTheFocusedField) {
    SdlHost host(320, 240);
    ASSERT_TRUE(host.ok());
    auto field = TextField::create();
    field->setType(TextField::Type::Input);
    host.stage().addChild(field);
    // The text event names no target: the field receives it through the stage's focus, so this
    // must come before handleEvent().
    host.stage().setFocus(field);
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The text is UTF-8: one byte for h and two for the accented e. SDL_strlcpy bounds the copy to
    // the event's fixed array and terminates it.
    SDL_strlcpy(e.text.text, "h\xC3\xA9", sizeof e.text.text);
    host.handleEvent(e);
    EXPECT_EQ(field->text(), "h\xC3\xA9");
}

TEST_F(SdlHostTest, ResizingTheWindowRefitsTheStageAndRedraws) {
    SdlHost host(1024, 768);
    ASSERT_TRUE(host.ok());
    listen(host.stage());
    // Gets the first drawing out of the way, so that the count taken next changes just for the
    // resize and the exposure.
    host.step(2);
    uint64_t drawn = host.renderer()->framesDrawn();
    SDL_SetWindowSize(host.window(), 683, 384);
    host.step(1);  // the size change arrives as a window event
    EXPECT_EQ(host.stage().fullScreenWidth(), 683);
    EXPECT_EQ(host.stage().fullScreenHeight(), 384);
    // The smaller ratio wins: 683 / 1024 is about 0.67 and 384 / 768 is 0.5, so the height decides
    // and the spare width lies beside the stage.
    EXPECT_DOUBLE_EQ(host.stage().fitScale(), 0.5);
    EXPECT_NE(std::find(got.begin(), got.end(), "resize"), got.end());
    EXPECT_EQ(host.renderer()->framesDrawn(), drawn + 1) << "a resized window is drawn again, though the stage is empty";
    // An exposed window is drawn again too.
    host.handleEvent(windowEvent(SDL_WINDOWEVENT_EXPOSED));
    host.step(1);
    EXPECT_EQ(host.renderer()->framesDrawn(), drawn + 2);
}

// The hosts are held by pointer so that the first can be destroyed while the second goes on
// running.
TEST_F(SdlHostTest, TwoHostsInOneProcessEachKeepVideoUntilTheyGo) {
    auto first = std::make_unique<SdlHost>(200, 100);
    auto second = std::make_unique<SdlHost>(200, 100);
    ASSERT_TRUE(first->ok());
    ASSERT_TRUE(second->ok());
    first.reset();
    ASSERT_TRUE(SDL_WasInit(SDL_INIT_VIDEO)) << "the second host still needs video";
    second->step(2);
    // Two steps but one drawing: the second frame finds an unchanged stage and skips the draw.
    EXPECT_EQ(second->renderer()->framesDrawn(), 1u);
}

TEST_F(SdlHostTest, ALostDeviceGetsEveryPictureUploadedAgain) {
    SdlHost host(320, 240);
    ASSERT_TRUE(host.ok());
    host.stage().addChild(Bitmap::create(BitmapData::create(16, 16, true, 0xFFFF0000)));
    host.step(1);
    SdlRenderer& r = *host.renderer();
    EXPECT_EQ(r.textureCount(), 1u);
    // Both counters are running totals, so they are compared with this snapshot, while
    // textureCount() tells what is held now.
    uint64_t uploads = r.uploads(), drawn = r.framesDrawn();
    SDL_Event e{};
    e.type = SDL_RENDER_DEVICE_RESET;
    host.handleEvent(e);
    // The textures are dropped while the event is handled, before another frame runs.
    EXPECT_EQ(r.textureCount(), 0u);
    host.step(1);  // the same stage: drawn again anyway, its picture uploaded anew
    EXPECT_EQ(r.framesDrawn(), drawn + 1);
    EXPECT_EQ(r.uploads(), uploads + 1);
    EXPECT_EQ(r.textureCount(), 1u);
}

// Two counters are followed: drawUploads() for pictures uploaded because a frame drew them, and
// preparedUploads() for those sent ahead. Both are totals, so each step is judged by how far they
// move.
TEST_F(SdlHostTest, PicturesOfAnObjectShownSoonGoUpASliceAFrameBeforeItShows) {
    SdlHost host(320, 240);
    ASSERT_TRUE(host.ok());
    SdlRenderer& r = *host.renderer();
    auto layer = Sprite::create();
    host.stage().addChild(layer);
    // Four full-screen pictures: one frame's budget takes one of them.
    const int side = 1024;
    // One picture is 1024 x 1024 x 4 = 4,194,304 bytes. The build stops if the budget grows past
    // about twice that, since the expected one upload per frame would then no longer fit these
    // sizes.
    static_assert(size_t(side) * side * 4 >= SdlRenderer::kPrepareBytesPerFrame / 2);
    auto page = Sprite::create();
    std::vector<BitmapDataPtr> pictures;
    for (int i = 0; i < 4; ++i) {
        // Each picture has its own BitmapData and so its own texture. The vector keeps them within
        // reach, so that one can be altered later.
        pictures.push_back(BitmapData::create(side, side, true, 0xFF000000u | uint32_t(i * 40)));
        auto b = Bitmap::create(pictures.back());
        b->setX(i * 10);
        page->addChild(b);
    }
    // If this one were uploaded ahead, the prepared count further down would reach 5 instead of 4.
    auto hidden = Bitmap::create(BitmapData::create(8, 8, true, 0xFF00FF00));
    hidden->setVisible(false);  // not drawn when shown either: not uploaded ahead
    page->addChild(hidden);
    // The page is announced with the layer it will join, but is not a child of it yet, so nothing
    // of it is drawn for now.
    host.stage().showSoon(page, layer);
    // A frame whose own drawing uploads a budget's worth prepares nothing besides.
    auto shownNow = Bitmap::create(BitmapData::create(side, side, true, 0xFF808080));
    layer->addChild(shownNow);
    host.step(1);
    EXPECT_EQ(r.drawUploads(), 1u);
    EXPECT_EQ(r.preparedUploads(), 0u) << "the frame's budget went on what it showed";
    layer->removeChild(shownNow);
    // The variable still holds the bitmap after removeChild(), so it must be reset as well.
    // Otherwise its texture could linger and the final count of 4 textures would not hold.
    shownNow.reset();  // its texture goes with it
    const uint64_t drawnUploads = r.drawUploads();
    host.step(1);
    EXPECT_EQ(r.preparedUploads(), 1u) << "one slice per frame";
    host.step(1);
    EXPECT_EQ(r.preparedUploads(), 2u);
    // Five frames, but just the two remaining pictures go up; after that there is nothing left to
    // prepare.
    host.step(5);
    EXPECT_EQ(r.preparedUploads(), 4u) << "each picture once";
    EXPECT_EQ(r.drawUploads(), drawnUploads);
    // A picture changed after it went up goes up again, ahead as well.
    pictures[2]->fillRect({0, 0, 4, 4}, 0xFFFFFFFF);
    host.step(1);
    EXPECT_EQ(r.preparedUploads(), 5u);
    // Shown: drawn from the textures already there, and no longer walked ahead.
    layer->addChild(page);
    host.step(1);
    EXPECT_EQ(r.drawUploads(), drawnUploads);
    EXPECT_EQ(r.textureCount(), 4u);
    EXPECT_TRUE(host.stage().soonShown().empty());
    // Gone before it was shown: nothing more is prepared for it.
    auto other = Sprite::create();
    other->addChild(Bitmap::create(BitmapData::create(16, 16, true, 0xFF0000FF)));
    host.stage().showSoon(other, layer);
    // Withdrawn before any frame has run, so the 16x16 picture is not uploaded and the count stays
    // at 5.
    host.stage().notShowingSoon(other.get());
    host.step(1);
    EXPECT_EQ(r.preparedUploads(), 5u);
}

// Three ways to end run() are tried: an exit asked for by the stage, a close from SDL and a frame
// limit. Each returns 0. The rate of 1000 keeps the waits between frames near 1 ms.
TEST_F(SdlHostTest, RunEndsWhenTheStageAsksOrTheWindowCloses) {
    {
        SdlHost host(320, 240);
        ASSERT_TRUE(host.ok());
        host.stage().setFrameRate(1000);
        host.stage().addEventListener(
            Event::ENTER_FRAME, [&](Event&) { if (host.frames() == 3) host.stage().requestExit(); }, &host);
        EXPECT_EQ(host.run(), 0);
        EXPECT_EQ(host.frames(), 3u);
    }
    for (Uint32 how : {Uint32(SDL_QUIT), Uint32(SDL_WINDOWEVENT)}) {
        SdlHost host(320, 240);
        ASSERT_TRUE(host.ok());
        host.stage().setFrameRate(1000);
        host.stage().addEventListener(
            Event::ENTER_FRAME,
            [&](Event&) {
                if (host.frames() != 2) return;
                SDL_Event e{};
                e.type = how;
                // The window fields matter when how is SDL_WINDOWEVENT; for SDL_QUIT the type is
                // enough. The id names this host's own window, as a real close would.
                e.window.event = SDL_WINDOWEVENT_CLOSE;
                e.window.windowID = SDL_GetWindowID(host.window());
                // SDL copies the event into its queue, so the local may go out of scope. The host
                // meets it when it next reads events, after this frame.
                SDL_PushEvent(&e);
            },
            &host);
        // The limit of 100 makes an ignored close fail on the frame count instead of running on
        // without end.
        EXPECT_EQ(host.run(100), 0);
        EXPECT_TRUE(host.closed());
        EXPECT_EQ(host.frames(), 2u) << "no frame runs after the close";
    }
    SdlHost host(320, 240);
    ASSERT_TRUE(host.ok());
    host.stage().setFrameRate(1000);
    EXPECT_EQ(host.run(4), 0);
    EXPECT_EQ(host.frames(), 4u);
}

TEST_F(SdlHostTest, RunWaitsForEachFrameAtTheStageRate) {
    SdlHost host(320, 240);
    ASSERT_TRUE(host.ok());
    host.stage().setFrameRate(50);
    // A steady clock is used so that a change of the system time cannot distort the measurement.
    auto t0 = std::chrono::steady_clock::now();
    host.run(6);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // Five waits of 20 ms between six frames at the least (a lower bound: never flaky when slow).
    EXPECT_GE(ms, 90);
}

TEST_F(SdlHostTest, WithoutAUsableVideoDriverItSaysSoAndRunsNothing) {
    // SDL picks its video driver when video starts, so the variable set below would have no effect
    // on video that is already running.
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "video already running in this process";
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Copied before setenv(), which may invalidate the pointer getenv() returned. Afterwards old
    // is used just to tell whether the variable was set at all, so that an empty value is restored
    // as empty and an unset one is removed.
    std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // a driver without GL
    {
        // The inner scope destroys the host before the last check, which looks at whether video
        // has been stopped.
        SdlHost host(320, 240);
        EXPECT_FALSE(host.ok());
        EXPECT_EQ(host.renderer(), nullptr);
        ASSERT_FALSE(log.empty());
        EXPECT_NE(log.back().find("SdlHost"), std::string::npos) << log.back();
        // A failed host reports 1 from run(), where the runs that ended normally above return 0.
        EXPECT_EQ(host.run(), 1);
        host.step(2);  // frames still advance the app, nothing is drawn
        EXPECT_EQ(host.frames(), 2u);
    }
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO)) << "the host stops the video it started";
}

}  // namespace
