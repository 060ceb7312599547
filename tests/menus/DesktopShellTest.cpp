// The shell as a desktop user runs it: the back key before the keys are installed, a window
// resized after start-up (letterboxed, input mapped back), the space key's screenshot, and one
// line about sound when there is no sound card.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "menus/MenuAppFixture.h"
#include "menus/clsMainMenu.h"
#include "platform/BitmapData.h"
#include "platform/Files.h"
#include "shell/clsPages.h"

namespace fs = std::filesystem;

namespace {

// The app just started: still loading, then on the splash.
class DesktopShellStartTest : public MenuAppFixture {
protected:
    bool runToMenu() const override { return false; }
};

TEST_F(DesktopShellStartTest, TheBackKeyBeforeTheShellsKeysAreInstalledDoesNothing) {
    for (int frames : {1, 30}) {
        host.step(frames);
        EXPECT_FALSE(host.key(pb::KeyboardEvent::BACK)) << "the runtime's own exit was not kept off";
        EXPECT_FALSE(host.stage().exitRequested()) << "after " << frames << " more frames";
        EXPECT_TRUE(main->Modal.empty());
    }
    // Once the main menu shows, the back key asks first.
    ASSERT_TRUE(stepUntil([&] { return main->cMainMenu && !main->cSplashScreens; }, 900));
    EXPECT_FALSE(host.key(pb::KeyboardEvent::BACK));
    EXPECT_FALSE(main->Modal.empty()) << "the Close? prompt";
}

class DesktopShellTest : public MenuAppFixture {};

TEST_F(DesktopShellTest, AResizedWindowShowsTheWholeArtAreaLetterboxedAndMapsInputBack) {
    // The start-up fit of a 4:3 window shows the design area whole, edge to edge.
    EXPECT_EQ(host.stage().stageToScreen({0, 0}).x, 0);
    host.resize(1366, 768);  // wider: the art area fills it
    EXPECT_NEAR(host.stage().stageToScreen({-171, 0}).x, 0, 1e-9);
    host.resize(1024, 768);  // back to 4:3: the art area scaled to 1024/1366, bars above and below
    const double bar = (768 - 768 * 1024.0 / 1366) / 2;
    const pb::Point corner = host.stage().stageToScreen({-171, 0});
    const pb::Point far = host.stage().stageToScreen({1195, 768});
    EXPECT_NEAR(corner.x, 0, 1e-9);
    EXPECT_NEAR(corner.y, bar, 1e-9);
    EXPECT_NEAR(far.x, 1024, 1e-9);
    EXPECT_NEAR(far.y, 768 - bar, 1e-9);
    host.step();
    const fs::path shot = storage / "resized.png";
    ASSERT_TRUE(host.saveScreenshot(shot.string()));
    auto screen = pb::BitmapData::load(shot.string());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->getPixel32(500, 40) & 0xFFFFFF, 0u) << "the bar above is empty";
    EXPECT_EQ(screen->getPixel32(500, 730) & 0xFFFFFF, 0u) << "the bar below is empty (the nav bar's lower part too)";
    EXPECT_NE(screen->getPixel32(500, 200) & 0xFFFFFF, 0u) << "the menu shows in between";
    // A tap on the star where it is drawn now still chooses read-to-me.
    auto menu = std::dynamic_pointer_cast<clsMainMenu>(main->cMainMenu);
    ASSERT_TRUE(menu);
    const pb::Point star = host.stage().stageToScreen({790, 500});
    host.press(star.x, star.y);
    host.release(star.x, star.y);
    EXPECT_TRUE(menu->Mode_Selected);
}

TEST_F(DesktopShellTest, SpaceSavesScreenshotsOfTheScreenShown) {
    host.key(pb::KeyboardEvent::SPACE);
    EXPECT_TRUE(fs::exists(storage / "clsMainMenu_JAB.png")) << "the main menu's picture";
    EXPECT_TRUE(fs::exists(storage / "clsMainMenu.png")) << "and its thumbnail";
    main->NextPage(0);
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == 0 && !main->cPages->AutoPageTurn_InProgress; }, 120));
    host.key(pb::KeyboardEvent::SPACE);
    EXPECT_TRUE(fs::exists(storage / "Page01_JAB.png"));
    auto picture = pb::BitmapData::load((storage / "Page01_JAB.png").string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 1366);
}

TEST(DesktopShellRun, WithoutASoundCardOneLineSaysSoundIsOff) {
    const fs::path dir = fs::temp_directory_path() / ("pb-nosound-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / "picturebook";
    // The ALSA driver, which on a machine without a card writes its own errors unless kept quiet.
    const std::string cmd = "SDL_AUDIODRIVER=alsa PB_STORAGE_DIR='" + (dir / "storage").string() + "' '" + exe.string() +
                            "' --headless --frames 3 --screenshot-dir '" + (dir / "shots").string() + "' 2>&1";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        EXPECT_EQ(::pclose(p), 0) << out;
    }
    EXPECT_EQ(out.find("ALSA lib"), std::string::npos) << out;
    int soundLines = 0;
    for (size_t at = out.find("Sound is off"); at != std::string::npos; at = out.find("Sound is off", at + 1)) ++soundLines;
    EXPECT_LE(soundLines, 1) << out;
    fs::remove_all(dir);
}

}  // namespace
