// The app in a real window: an X server of its own (Xvfb), SDL's x11 driver and the GL back end,
// started as the program starts it; the star and the next arrow are clicked with mouse events
// pushed through SDL, and each step is checked on the window's pixels.
#include <gtest/gtest.h>
#include <SDL.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "asData/GlobalData.h"
#include "kit/clsStandardButton.h"
#include "menus/ZND_MainMenu.h"
#include "platform/AudioDevice.h"
#include "platform/BitmapData.h"
#include "platform/FrameQueue.h"
#include "platform/SdlHost.h"
#include "platform/SdlRenderer.h"
#include "shell/BookApp.h"
#include "shell/ShellFixture.h"
#include "shell/clsMain.h"
#include "shell/clsPages.h"
#include "support/GlDriverPin.h"

namespace fs = std::filesystem;

namespace {

// An Xvfb server on a display it picks itself (-displayfd), stopped with the test.
class XServer {
public:
    // The child runs the server and the parent waits on the pipe for the display number. A failed
    // pipe or fork, or an Xvfb that can't be executed, leaves display_ empty, which SetUp checks.
    XServer() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            // The pipe's write end stays open across exec, so its number can be passed to the
            // server as a plain argument.
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // The read blocks until the server reports its display, so clients connect only after
        // that. It ends at the newline, or at end of file if the child exits first; the latter
        // works because the parent has already closed its own write end.
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        // For example, "99\n" on the pipe becomes ":99", the form DISPLAY takes.
        if (!number.empty()) display_ = ":" + number;
    }
    // The guard matters: kill with pid -1 would signal every process this user may signal. The
    // wait reaps the child so that no zombie is left.
    ~XServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

uint32_t rgb(uint32_t c) { return c & 0xFFFFFF; }
// Compares the three colour channels separately. With tolerance 6, 0x102030 matches 0x162030 (red
// differs by 6) but not 0x172030 (by 7).
bool close(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

class XvfbWindowTest : public ShellFixture {
protected:
    // Both variables must be set before SdlHost is built, since SDL reads them when its video
    // starts. A failed assertion here skips the test body but not TearDown.
    void SetUp() override {
        ShellFixture::SetUp();
        ASSERT_FALSE(x.display().empty()) << "Xvfb did not start (tools/install-deps.sh installs it)";
        ::setenv("DISPLAY", x.display().c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        pb::AudioDevice::shutdown();
        pb::FrameQueue::main().drain();
        GlobalData::Reset();
        window = std::make_unique<pb::SdlHost>(1024, 768);
        ASSERT_TRUE(window->ok()) << "no window on " << x.display();
        main = BookApp::start(window->stage());
    }
    // Also runs after a SetUp that stopped early, so main may be null. The app leaves its parent
    // and is released while the window still exists.
    void TearDown() override {
        if (main) {
            if (auto parent = main->parent()) parent->removeChild(main.get());
            main.reset();
        }
        window.reset();
        GlobalData::Reset();
        pb::AudioDevice::shutdown();
        pb::FrameQueue::main().drain();
        ShellFixture::TearDown();
    }
    // Runs at most limit steps and checks done before each one, so a condition that already holds
    // costs no step. The last check counts a condition met by the final step.
    template <class Fn>
    bool stepUntil(Fn done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) window->step();
        return done();
    }
    // A left click at window pixel (x, y), as the X server would deliver it.
    void click(int x, int y) {
        const Uint32 id = SDL_GetWindowID(window->window());
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
        for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
            SDL_Event b{};
            b.type = type;
            b.button.windowID = id;
            b.button.button = SDL_BUTTON_LEFT;
            b.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            b.button.clicks = 1;
            b.button.x = x;
            b.button.y = y;
            SDL_PushEvent(&b);
        }
        // One step lets the host take up the queued events; callers wait for the effect with
        // stepUntil.
        window->step();
    }
    // The window's pixels as the GL back end drew them, written out and read back.
    pb::BitmapDataPtr shot(const std::string& name) {
        // Null when there is no renderer or no pixels, so callers assert on the result.
        // PB_XVFB_SHOTS, if set, names the folder that receives the pictures instead of the
        // fixture's storage.
        auto pixels = window->renderer() ? window->renderer()->readPixels() : nullptr;
        EXPECT_TRUE(pixels) << name;
        if (!pixels) return nullptr;
        const char* keep = std::getenv("PB_XVFB_SHOTS");
        const fs::path path = (keep ? fs::path(keep) : storage) / (name + ".png");
        auto bytes = pixels->encodePng();
        EXPECT_TRUE(pb::Files::writeFileAtomic(path.string(), bytes.data(), bytes.size()));
        return pb::BitmapData::load(path.string());
    }
    // Pixels of a grid in a region of the window that show the art-area picture.
    static int matching(const pb::BitmapData& screen, const pb::BitmapData& picture, int x0, int y0, int x1, int y1) {
        // Samples every tenth pixel with the far edges excluded: 700..800 by 200..300 gives 10 x
        // 10 = 100 points. The picture starts at APP_X in the window, so only x is shifted.
        int same = 0;
        for (int y = y0; y < y1; y += 10)
            for (int x = x0; x < x1; x += 10)
                same += close(rgb(screen.getPixel32(x, y)), rgb(picture.getPixel32(x - clsMain::APP_X, y)), 6);
        return same;
    }

    // Declared before window and main, so it is destroyed after them and the server outlives its
    // client.
    XServer x;
    std::unique_ptr<pb::SdlHost> window;
    std::shared_ptr<clsMain> main;
};

TEST_F(XvfbWindowTest, TheStarAndTheNextArrowAreClickedInARealWindow) {
    ASSERT_TRUE(stepUntil([&] { return main->cMainMenu && !main->cSplashScreens && !main->bmBlack; }, 900))
        << "the main menu did not show";
    EXPECT_STREQ(SDL_GetWindowTitle(window->window()), PB_APP_NAME);
    auto menuBackground = pb::BitmapData::load(pb::Files::appFolder() + "/images/mainmenu/MainMenu_Background.png");
    ASSERT_TRUE(menuBackground);
    {
        auto screen = shot("x-01-menu");
        ASSERT_TRUE(screen);
        ASSERT_EQ(screen->width(), 1024);
        // All 100 sampled points must match here.
        EXPECT_EQ(matching(*screen, *menuBackground, 700, 200, 800, 300), 100) << "the menu's sky in the window";
    }

    click(790, 500);  // the star
    // main->CurrentPage is a zero-based index, so 0 is page 1; cPages->CurrentPage below is the
    // page object.
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == 0 && !main->cPages->AutoPageTurn_InProgress; }, 200))
        << "the star's click did not lead to page 1";
    auto page = main->cPages->CurrentPage;
    ASSERT_TRUE(page);
    auto pageBackground = pb::BitmapData::load(pb::Files::appFolder() + "/images/pages/page01/Background.png");
    ASSERT_TRUE(pageBackground);
    auto next = main->cPages->PageTurnArrowNext;
    // Waits until the arrow is fully opaque before the shot and the click.
    ASSERT_TRUE(stepUntil([&] { return next->visible() && next->alpha() >= 1; }, 60));
    {
        auto screen = shot("x-02-page1");
        ASSERT_TRUE(screen);
        EXPECT_LT(matching(*screen, *menuBackground, 700, 200, 800, 300), 50) << "the menu is gone";
        // The grid has 40 x 15 = 600 points; asking for more than 400 leaves room for things drawn
        // over the background.
        EXPECT_GT(matching(*screen, *pageBackground, 300, 150, 700, 300), 400) << "page 1's picture";
    }

    const pb::Rect arrow = next->getBounds(&window->stage());
    // click takes window pixels, so the arrow's centre is converted from stage coordinates. An
    // arrow at x 900 and 80 wide has its centre at stage x 940.
    const pb::Point at = window->stage().stageToScreen({arrow.x + arrow.width / 2, arrow.y + arrow.height / 2});
    click(int(at.x), int(at.y));
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == 1 && !main->cPages->AutoPageTurn_InProgress; }, 200))
        << "the arrow's click did not turn the page";
    EXPECT_EQ(main->cPages->CurrentPage->pageName, "Page02");
    {
        auto screen = shot("x-03-page2");
        ASSERT_TRUE(screen);
        auto second = pb::BitmapData::load(pb::Files::appFolder() + "/images/pages/page02/sImg_Background.png");
        ASSERT_TRUE(second);
        EXPECT_GT(matching(*screen, *second, 300, 150, 700, 300), 400) << "page 2's picture";
        EXPECT_TRUE(main->cPages->PageTurnArrowPrev->visible()) << "now a way back too";
    }
}

}  // namespace
