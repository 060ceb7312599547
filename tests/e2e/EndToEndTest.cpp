// The app end to end on the sample data, headless: start-up, splash, the main-menu slot, the first
// page and its narration, turns by the arrows and the back key's exit prompt. Every step is checked
// on its screenshot read back from the PNG file, and the whole run must log no failure line.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "asData/GlobalData.h"
#include "book/ReaderBox.h"
#include "book/ZND_BookPage.h"
#include "book/clsPageTurn.h"
#include "kit/clsGradientDynamicText.h"
#include "kit/clsMsgBox.h"
#include "kit/clsStandardButton.h"
#include "platform/AudioDevice.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Files.h"
#include "platform/FrameQueue.h"
#include "platform/HeadlessHost.h"
#include "asData/clsOptions.h"
#include "menus/ZND_MainMenu.h"
#include "menus/mcNavBar.h"
#include "shell/BookApp.h"
#include "shell/ShellFixture.h"
#include "shell/clsMain.h"
#include "shell/clsPages.h"
#include "shell/clsSplashScreens.h"
#include "support/ScopedEnv.h"
#include "support/ShippedAppRun.h"

namespace fs = std::filesystem;

namespace {

// Words the app's own failure lines use ("Sound 'X' not found!", "Failed to save file",
// "EnterFrameCallbacks error:", "Page 'X' ... cannot be shown.", "could not be loaded", "missing",
// "unknown typeface", "refused entry", "invalid UTF-8"), matched without regard to case.
const char* const kFailureWords[] = {"not found", "failed", "error", "cannot", "could not",
                                     "missing", "unknown", "refused", "invalid"};
// The one failure-worded line a first run is meant to log: there are no saved options yet, so
// their load reports the missing file and the defaults are written.
const char* const kFirstRunLines[] = {"Failed to load file 'Options.xml'. The file does not exist."};
// The sample settings name a remote folder on a closed local port: the more-apps check of every
// load fails as it does offline (the reason after the first line is curl's) and falls back.
const char* const kOfflinePrefixes[] = {"Failed to download, cancelling...", "Download failed, loading apps from local"};

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool isFailureLine(const std::string& line) {
    for (const char* expected : kFirstRunLines)
        if (line == expected) return false;
    for (const char* prefix : kOfflinePrefixes)
        if (line.rfind(prefix, 0) == 0) return false;
    const std::string l = lower(line);
    for (const char* word : kFailureWords)
        if (l.find(word) != std::string::npos) return true;
    return false;
}

std::vector<std::string> failureLines(const std::vector<std::string>& log) {
    std::vector<std::string> found;
    for (const auto& line : log)
        if (isFailureLine(line)) found.push_back(line);
    return found;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "  " + l + "\n";
    return out;
}

uint32_t rgb(uint32_t argb) { return argb & 0xFFFFFF; }
int channel(uint32_t c, int shift) { return int((c >> shift) & 0xFF); }
// Every channel within `tolerance`.
bool close(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance) return false;
    return true;
}
bool isBlack(uint32_t c) { return close(rgb(c), 0, 4); }
// A premultiplied colour of opacity `alpha` (0 to 255) shown over the opaque colour `below`.
uint32_t over(uint32_t top, int alpha, uint32_t below) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16})
        out |= uint32_t(std::min(255, channel(top, shift) + (channel(below, shift) * (255 - alpha) + 127) / 255)) << shift;
    return out;
}

// Pixels of `shot` inside `r` (stage units are screen pixels here) for which `test` holds.
struct Found {
    int count = 0;
    int minX = 1 << 30, maxX = -1;
};
Found findPixels(const pb::BitmapData& shot, const pb::Rect& r, const std::function<bool(uint32_t)>& test) {
    Found f;
    const int x0 = std::max(0, int(r.x)), x1 = std::min(shot.width(), int(r.x + r.width));
    const int y0 = std::max(0, int(r.y)), y1 = std::min(shot.height(), int(r.y + r.height));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (test(shot.getPixel32(x, y))) {
                ++f.count;
                f.minX = std::min(f.minX, x);
                f.maxX = std::max(f.maxX, x);
            }
    return f;
}

// How many of the (nearly) opaque pixels of `picture`, shown unscaled by `shown` over black (or over
// `under`, a picture whose left edge is the art area's), appear on the screenshot (within a small
// tolerance), out of how many were compared (a grid every `gridStep` pixels).
std::pair<int, int> matchPicture(const pb::BitmapData& shot, const pb::Bitmap& shown, const pb::BitmapData& picture,
                                 int gridStep = 7, const pb::BitmapData* under = nullptr) {
    int matched = 0, compared = 0;
    for (int y = 0; y < picture.height(); y += gridStep)
        for (int x = 0; x < picture.width(); x += gridStep) {
            const uint32_t want = picture.getPixel32(x, y);
            if ((want >> 24) < 0xF0) continue;
            const pb::Point at = shown.localToGlobal({x + 0.5, y + 0.5});
            if (at.x < 0 || at.y < 0 || at.x >= shot.width() || at.y >= shot.height()) continue;
            ++compared;
            uint32_t expected = rgb(pb::BitmapData::premultiply(want));
            if (under) expected = over(expected, int(want >> 24), under->getPixel32(int(at.x) - clsMain::APP_X, int(at.y)));
            if (close(rgb(shot.getPixel32(int(at.x), int(at.y))), expected, 3)) ++matched;
        }
    return {matched, compared};
}

class EndToEndTest : public ShippedAppRun {
protected:
    EndToEndTest() : ShippedAppRun("pb-e2e-shots") {}

    // The app exactly as its entry point starts it.
    void startApp() { main = BookApp::start(host.stage()); }
    // Writes the screenshot of this moment as a PNG file and reads the file back, whole.
    pb::BitmapDataPtr shot(const std::string& name) {
        auto picture = ShippedAppRun::shot(name);
        EXPECT_TRUE(picture) << shots / (name + ".png") << " could not be read back";
        if (picture) {
            EXPECT_EQ(picture->width(), 1024);
            EXPECT_EQ(picture->height(), 768);
        }
        return picture;
    }
    clsPages& pages() { return *main->cPages; }
    ZND_BookPage* shown() { return pages().CurrentPage.get(); }
    static pb::BitmapDataPtr dataPicture(const std::string& relative) {
        return pb::BitmapData::load(pb::Files::appFolder() + "/" + relative);
    }
    // A story page's background picture in the sample data.
    static pb::BitmapDataPtr backgroundOf(const ZND_BookPage& page) {
        const std::string file = page.pageName == "Page01" ? "Background.png" : "sImg_Background.png";
        return dataPicture("images/pages/" + lower(page.pageName) + "/" + file);
    }
    // The page's text backdrop (the shared "Textbox" picture) shows on the screenshot, over the
    // page's background picture.
    void expectBackdrop(const pb::BitmapData& screen, ZND_BookPage& page) {
        ASSERT_TRUE(page.textbox_mc);
        ASSERT_EQ(page.textbox_mc->numChildren(), 1);
        auto backdrop = std::dynamic_pointer_cast<pb::Bitmap>(page.textbox_mc->getChildAt(0));
        ASSERT_TRUE(backdrop);
        auto file = dataPicture("images/pages/Textbox.png");
        auto background = backgroundOf(page);
        ASSERT_TRUE(file && background);
        const auto [matched, compared] = matchPicture(screen, *backdrop, *file, 7, background.get());
        ASSERT_GT(compared, 500);
        // The narration text covers part of it.
        EXPECT_GT(matched, compared * 7 / 10) << matched << " of " << compared << " backdrop pixels";
    }
    // The arrow's picture shows on the screenshot (fully faded in).
    void expectArrow(const pb::BitmapData& screen, const clsStandardButton& arrow) {
        ASSERT_TRUE(arrow.visible());
        ASSERT_EQ(arrow.alpha(), 1);
        ASSERT_TRUE(arrow.Image_s && arrow.Image_s->visible());
        const auto [matched, compared] = matchPicture(screen, *arrow.Image_s, *arrow.Image_s->bitmapData(), 3);
        ASSERT_GT(compared, 100);
        EXPECT_GT(matched, compared * 95 / 100) << arrow.name() << ": " << matched << " of " << compared;
    }

    // How many of a grid of screen points above the bar's tabs show `picture` (art-area sized,
    // its left edge at the art area's), out of how many.
    static std::pair<int, int> matchArtArea(const pb::BitmapData& screen, const pb::BitmapData& picture) {
        int same = 0, compared = 0;
        for (int y = 8; y < 715; y += 24)
            for (int x = 8; x < 1024; x += 24, ++compared)
                same += close(rgb(screen.getPixel32(x, y)), rgb(picture.getPixel32(x - clsMain::APP_X, y)), 4);
        return {same, compared};
    }
    // Opens the navigation bar with a tap on its tab and waits until it stands open.
    void openBar() {
        auto& bar = *main->cNavBar;
        tap(bar.mcHitArea_Open1);
        ASSERT_TRUE(stepUntil([&] { return bar.y() == bar.MinY; }, 40)) << "the bar did not open";
    }
};

}  // namespace

TEST_F(EndToEndTest, TheSampleBookFromStartToTheClosePrompt) {
    // Start: the loading text in grey on black.
    startApp();
    host.step();
    ASSERT_TRUE(main->loader_mc);
    {
        auto screen = shot("01-start");
        ASSERT_TRUE(screen);
        const pb::Rect text = main->loader_mc->getBounds(&host.stage());
        EXPECT_GT(findPixels(*screen, text, [](uint32_t c) { return close(rgb(c), 0x808080, 6); }).count, 40);
        EXPECT_TRUE(isBlack(screen->getPixel32(10, 10)));
    }

    // Splash: the maker's picture, faded in, over the whole screen.
    ASSERT_TRUE(stepUntil([&] { return main->cSplashScreens && main->cSplashScreens->Splash &&
                                       main->cSplashScreens->Splash->numChildren() > 0 &&
                                       main->cSplashScreens->alpha() >= 1; },
                          600))
        << "the splash did not show";
    {
        auto screen = shot("02-splash");
        auto splash = dataPicture("images/kestrowdigital_splash.png");
        ASSERT_TRUE(screen && splash);
        int mismatched = 0, compared = 0;
        for (int y = 8; y < 768; y += 40)
            for (int x = 8; x < 1024; x += 40, ++compared)
                if (!close(rgb(screen->getPixel32(x, y)), rgb(splash->getPixel32(x - clsMain::APP_X, y)), 3)) ++mismatched;
        EXPECT_EQ(mismatched, 0) << "of " << compared << " splash pixels";
    }

    // The main menu: the splash hands over, the black cover fades out over the menu's background,
    // title, characters and star; the bar's pull tabs stand at the bottom edge; no page arrows.
    ASSERT_TRUE(stepUntil([&] { return !main->cSplashScreens && !main->bmBlack; }, 600)) << "stuck on the splash";
    EXPECT_EQ(main->CurrentPage, -1);
    auto menu = std::dynamic_pointer_cast<ZND_MainMenu>(main->cMainMenu);
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isRunning());
    EXPECT_EQ(menu->parent(), main->PageObjects.get());
    ASSERT_TRUE(main->cNavBar && main->cNavBar->activated());
    EXPECT_FALSE(pages().PageTurnArrowNext->visible());
    EXPECT_FALSE(pages().PageTurnArrowPrev->visible());
    ASSERT_TRUE(menu->btnReadToMe);
    {
        auto screen = shot("03-main-menu");
        ASSERT_TRUE(screen);
        auto background = dataPicture("images/mainmenu/MainMenu_Background.png");
        ASSERT_TRUE(background);
        // The sky of the background at the top right, away from the title, flags and characters.
        int sky = 0;
        for (int y = 200; y < 300; y += 10)
            for (int x = 700; x < 800; x += 10)
                sky += close(rgb(screen->getPixel32(x, y)), rgb(background->getPixel32(x - clsMain::APP_X, y)), 3);
        EXPECT_EQ(sky, 100) << "the menu's background";
        const auto [matched, compared] =
            matchPicture(*screen, *menu->btnReadToMe->Image_s, *menu->btnReadToMe->Image_s->bitmapData(), 5);
        ASSERT_GT(compared, 200);
        EXPECT_GT(matched, compared * 9 / 10) << "the read-to-me star: " << matched << " of " << compared;
        const pb::Rect tab = main->cNavBar->mcHitArea_Open1->getBounds(&host.stage());
        EXPECT_NEAR(tab.y + tab.height, 768, 3) << "the bar's tab at the bottom edge";
        EXPECT_GT(findPixels(*screen, tab, [](uint32_t c) { return close(rgb(c), 0x2F78B8, 8); }).count, 1500)
            << "the tab is drawn";
    }

    // Two taps on the star within its 2 s glow make one turn: to page 0, over the menu.
    tap(menu->btnReadToMe);
    host.step(10);
    tap(menu->btnReadToMe);
    EXPECT_FALSE(pages().LoadingNext) << "nothing is asked before the glow's 2 s";
    ASSERT_TRUE(stepUntil([&] { return pages().PageTurnNext != nullptr; }, 90)) << "the first page did not load";
    ASSERT_EQ(pages().AutoPageTurn_InProgress, pages().PageTurnNext);
    EXPECT_EQ(main->playMode, int(BookPage::MODE_READ_TO_ME));
    host.step(11);
    EXPECT_NEAR(pages().PageTurnNext->percentage, 0.48, 1e-9);
    {
        auto screen = shot("04-turn-to-page0");
        ASSERT_TRUE(screen);
        // Left of the leaf the menu is still seen under the turn: its star is there.
        const pb::Rect star = menu->btnReadToMe->getBounds(&host.stage());
        ASSERT_LT(star.x + star.width, 1024);
        auto background = dataPicture("images/mainmenu/MainMenu_Background.png");
        int same = 0, compared = 0;
        for (int y = 200; y < 260; y += 10)
            for (int x = 300; x < 400; x += 10, ++compared)
                same += close(rgb(screen->getPixel32(x, y)), rgb(background->getPixel32(x - clsMain::APP_X, y)), 3);
        EXPECT_EQ(same, compared) << "the leaf has not reached the left side yet";
    }
    ASSERT_TRUE(stepUntil([&] { return !pages().AutoPageTurn_InProgress; }, 20));

    // Page 0 shown, its narration not begun: the backdrop and the dark text, nothing lit yet.
    ASSERT_EQ(main->CurrentPage, 0);
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->pageName, "Page01");
    EXPECT_EQ(shown()->step, BookPage::STEP_WAIT_START);
    ASSERT_EQ(shown()->readers.size(), 1u);
    auto box = shown()->readers[0];
    const uint32_t lit = shown()->highlightFontColor;
    ASSERT_NE(lit, 0u);
    const pb::Rect textArea = box->getBounds(&host.stage());
    auto isLit = [lit](uint32_t c) { return close(rgb(c), lit, 10); };
    {
        auto screen = shot("05-page0");
        ASSERT_TRUE(screen);
        expectBackdrop(*screen, *shown());
        EXPECT_GT(findPixels(*screen, textArea, [](uint32_t c) { return close(rgb(c), 0, 40); }).count, 2000)
            << "no narration text";
        EXPECT_EQ(findPixels(*screen, textArea, isLit).count, 0);
    }

    // Narration: a word lights (the first, unless a slow machine passed its cue point within one
    // frame), then the next, each in the highlight colour.
    ASSERT_TRUE(stepInRealTimeUntil([&] { return box->highlitedWord() >= 0; }, 5)) << "no word was lit";
    const int firstLit = box->highlitedWord();
    EXPECT_LE(firstLit, 1);
    Found first;
    {
        auto screen = shot("06-word-lit");
        ASSERT_TRUE(screen);
        first = findPixels(*screen, textArea, isLit);
        EXPECT_GT(first.count, 30) << "the lit word is not in its colour";
    }
    ASSERT_TRUE(stepInRealTimeUntil([&] { return box->highlitedWord() > firstLit; }, 5)) << "the narration did not go on";
    {
        auto screen = shot("07-next-word-lit");
        ASSERT_TRUE(screen);
        const Found second = findPixels(*screen, textArea, isLit);
        EXPECT_GT(second.count, 30);
        EXPECT_GT(second.maxX, first.maxX + 10) << "the light did not move on to the next word";
    }

    // The next arrow, faded in, is tapped: the turn to page 1 runs over a still picture of page 0.
    auto next = pages().PageTurnArrowNext;
    ASSERT_TRUE(stepUntil([&] { return next->alpha() >= 1; }, 60));
    EXPECT_FALSE(pages().PageTurnArrowPrev->visible());
    {
        auto screen = shot("08-next-arrow");
        ASSERT_TRUE(screen);
        expectArrow(*screen, *next);
    }
    tap(next);
    ASSERT_TRUE(stepUntil([&] { return pages().PageTurnNext != nullptr; }, 60)) << "the arrow's tap did not start a turn";
    ASSERT_TRUE(stepUntil([&] { return pages().PageTurnNext && pages().PageTurnNext->percentage >= 0.5; }, 30));
    {
        auto screen = shot("09-turn-to-page1");
        ASSERT_TRUE(screen);
        ASSERT_TRUE(pages().transitionPicture());
        const auto& still = *pages().transitionPicture()->bitmapData();
        // Left of the leaf the page left is seen as it was; over the right half the overlay differs.
        int same = 0, differ = 0, left = 0, right = 0;
        // (Above the bar's pull tabs at the bottom edge.)
        for (int y = 4; y < 720; y += 16)
            for (int x = 4; x < 1024; x += 16) {
                const bool match = close(rgb(screen->getPixel32(x, y)), rgb(still.getPixel32(x - clsMain::APP_X, y)), 3);
                if (x < 300) ++left, same += match;
                else if (x >= 700) ++right, differ += !match;
            }
        EXPECT_EQ(same, left) << "the page left is not under the turn";
        EXPECT_GT(differ, right / 3) << "the overlay is not drawn over the right half";
    }
    ASSERT_TRUE(stepUntil([&] { return !pages().AutoPageTurn_InProgress; }, 30));
    ASSERT_EQ(main->CurrentPage, 1);
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->pageName, "Page02");
    EXPECT_EQ(shown()->readers.size(), 2u);
    // Page 1's upper text box, which page 0 does not have (its 92% opaque fill over the page's
    // background picture).
    auto page1Background = backgroundOf(*shown());
    ASSERT_TRUE(page1Background);
    const uint32_t upperBox = over(0xEBE2CE, 235, page1Background->getPixel32(160 - clsMain::APP_X, 89));
    {
        auto screen = shot("10-page1");
        ASSERT_TRUE(screen);
        expectBackdrop(*screen, *shown());
        EXPECT_TRUE(close(rgb(screen->getPixel32(160, 89)), upperBox, 3)) << std::hex << screen->getPixel32(160, 89);
    }

    // The back arrow, faded in, is tapped: the turn back shows page 0 again.
    auto prev = pages().PageTurnArrowPrev;
    ASSERT_TRUE(stepUntil([&] { return prev->visible() && prev->alpha() >= 1; }, 60));
    {
        auto screen = shot("11-back-arrow");
        ASSERT_TRUE(screen);
        expectArrow(*screen, *prev);
        expectArrow(*screen, *pages().PageTurnArrowNext);
    }
    tap(prev);
    ASSERT_TRUE(stepUntil([&] { return pages().PageTurnPrev != nullptr; }, 60)) << "the back arrow's tap did not start a turn";
    EXPECT_EQ(pages().PageTurnPrev->flipDirection, -1);
    ASSERT_TRUE(stepUntil([&] { return !pages().AutoPageTurn_InProgress; }, 30));
    ASSERT_EQ(main->CurrentPage, 0);
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->pageName, "Page01");
    pb::BitmapDataPtr backOnPage0 = shot("12-page0-again");
    ASSERT_TRUE(backOnPage0);
    expectBackdrop(*backOnPage0, *shown());
    auto page0Background = backgroundOf(*shown());
    ASSERT_TRUE(page0Background);
    EXPECT_TRUE(close(rgb(backOnPage0->getPixel32(160, 89)), rgb(page0Background->getPixel32(160 - clsMain::APP_X, 89)), 3))
        << "page 1's upper box is left";

    // The bar's page menu: pulled open by its tab, Pages slides the thumbnails up with page 1
    // marked; the third page's thumbnail turns the book forward to it.
    openBar();
    auto& bar = *main->cNavBar;
    tap(bar.btnPages);
    ASSERT_TRUE(stepUntil([&] { return bar.PagesMenu->Opened; }, 40));
    ASSERT_TRUE(bar.PagesMenu->highlight_mc && bar.PagesMenu->highlight_mc->visible());
    EXPECT_EQ(bar.PagesMenu->highlight_mc->x(), bar.PagesMenu->buttonClips.at(1)->x()) << "page 1 is marked";
    {
        auto screen = shot("13-page-menu");
        ASSERT_TRUE(screen);
        auto thumb = dataPicture("images/icons/Page03.png");
        auto shown3 = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(bar.PagesMenu->buttonClips.at(3));
        ASSERT_TRUE(thumb && shown3);
        auto picture = std::dynamic_pointer_cast<pb::Bitmap>(shown3->getChildAt(0));
        ASSERT_TRUE(picture);
        const auto [matched, compared] = matchPicture(*screen, *picture, *thumb, 4);
        ASSERT_GT(compared, 300);
        EXPECT_GT(matched, compared * 9 / 10) << "page 3's thumbnail: " << matched << " of " << compared;
        EXPECT_EQ(bar.PagesMenu->caption(3)->text(), "Page 3");
    }
    tap(bar.PagesMenu->buttonClips.at(3));
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == 2 && !pages().AutoPageTurn_InProgress; }, 150))
        << "the pick did not turn to page 3";
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->pageName, "Page03");
    EXPECT_EQ(bar.y(), bar.MaxY) << "the bar shut with the pick";
    {
        auto screen = shot("14-page3");
        auto background = backgroundOf(*shown());
        ASSERT_TRUE(screen && background);
        const auto [same, compared] = matchArtArea(*screen, *background);
        EXPECT_GT(same, compared / 2) << "page 3's picture: " << same << " of " << compared;
    }

    // The games menu slides up in its place; home turns back to the main menu.
    openBar();
    tap(bar.btnArcade);
    ASSERT_TRUE(stepUntil([&] { return bar.ArcadeMenu->Opened; }, 40));
    EXPECT_TRUE(bar.PagesMenu->Closed);
    {
        auto screen = shot("15-games-menu");
        ASSERT_TRUE(screen);
        const pb::Rect panel = bar.ArcadeMenu->getBounds(&host.stage());
        EXPECT_LT(panel.y + panel.height, bar.y() + bar.CenterY + 1) << "the panel stands above the bar";
        EXPECT_GT(findPixels(*screen, {panel.x, panel.y + 10, panel.width, 40}, [](uint32_t c) { return !isBlack(c); }).count, 1000);
    }
    tap(bar.btnHome);
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == -1 && !pages().AutoPageTurn_InProgress && main->cMainMenu; }, 90))
        << "Home did not turn back to the main menu";
    EXPECT_TRUE(main->cMainMenu->isRunning());
    {
        auto screen = shot("16-home");
        auto background = dataPicture("images/mainmenu/MainMenu_Background.png");
        ASSERT_TRUE(screen && background);
        int sky = 0;
        for (int y = 200; y < 300; y += 10)
            for (int x = 700; x < 800; x += 10) sky += close(rgb(screen->getPixel32(x, y)), rgb(background->getPixel32(x - clsMain::APP_X, y)), 3);
        EXPECT_EQ(sky, 100) << "the main menu again";
    }

    // The menu's "Full book" button opens the upsell page, the last of the order: its picture,
    // no page arrows, the book marked as read.
    tap(main->cMainMenu->scene_mc->getChildByName("download_btn"));
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == 4 && !pages().AutoPageTurn_InProgress; }, 150))
        << "the upsell page did not open";
    host.step(30);  // past the arrows' fade-in the shell starts with every page
    EXPECT_FALSE(pages().PageTurnArrowPrev->visible());
    EXPECT_FALSE(pages().PageTurnArrowNext->visible());
    EXPECT_TRUE(clsOptions::bookCompleted);
    pb::BitmapDataPtr upsell = shot("17-upsell");
    ASSERT_TRUE(upsell);
    {
        auto picture = dataPicture("languages/en/images/pages/Freemium.png");
        ASSERT_TRUE(picture);
        const auto [same, compared] = matchArtArea(*upsell, *picture);
        EXPECT_GT(same, compared * 8 / 10) << "the upsell picture: " << same << " of " << compared;
        const pb::Rect dl = shown()->scene_mc->getChildByName("DL_BTN")->getBounds(&host.stage());
        EXPECT_GT(findPixels(*upsell, dl, [](uint32_t c) { return close(rgb(c), 0xF28C28, 6); }).count, 5000)
            << "the download button";
    }

    // The back key: the "Close?" prompt over the dimmed page, the app paused and still running.
    EXPECT_FALSE(host.key(pb::KeyboardEvent::BACK)) << "the back key must not leave the app by itself";
    ASSERT_FALSE(main->Modal.empty());
    auto prompt = std::dynamic_pointer_cast<clsMsgBox>(main->Modal.back());
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->Msgbox_Id, "Close_App");
    EXPECT_EQ(prompt->title()->text(), "Close?");
    EXPECT_TRUE(main->Paused);
    EXPECT_FALSE(host.stage().exitRequested());
    host.step(12);  // the box's pop-in
    {
        auto screen = shot("18-close-prompt");
        ASSERT_TRUE(screen);
        ASSERT_TRUE(prompt->background());
        const auto [matched, compared] = matchPicture(*screen, *prompt->background(), *prompt->background()->bitmapData());
        ASSERT_GT(compared, 500);
        EXPECT_GT(matched, compared * 6 / 10) << "the prompt's panel: " << matched << " of " << compared;
        // Outside the box the backdrop dims the page.
        const uint32_t before = upsell->getPixel32(300, 600), now = screen->getPixel32(300, 600);
        for (int shift : {0, 8, 16}) EXPECT_LT(channel(now, shift) + 15, channel(before, shift)) << std::hex << before << " " << now;
    }

    // Nothing failed along the way, and the saved reading position went to the storage folder
    // the variable names.
    EXPECT_TRUE(clsOptions::flush());
    EXPECT_TRUE(failureLines(trace).empty()) << "failure lines in the log:\n" << joined(failureLines(trace));
    EXPECT_TRUE(fs::exists(storage / "Options.xml"));
}

TEST_F(EndToEndTest, FailureLinesAreTheAppsOwnFailureTextsAndABadStepShowsUp) {
    struct Line {
        const char* text;
        bool failure;
    };
    const Line lines[] = {
        {"Start-up: options loaded", false},
        {"Resources: 27 of 27 bitmaps and icons loaded", false},
        {"Mobile App Ads not supported in simulator, or this device.", false},  // a platform notice
        {"Failed to load file 'Options.xml'. The file does not exist.", false},  // the first run
        {"Failed to load file 'Options.xml'. The file could not be read.", true},
        {"Failed to save file 'Options.xml'. The file could not be written; the previous file is kept.", true},
        {"Sound 'PageFlip_Next' not found!", true},
        {"Page 'WhackaRaddish' has no page class and no scene; it cannot be shown.", true},
        {"Splash picture '_data/images/x.png' could not be loaded; going on without it", true},
        {"EnterFrameCallbacks error:boom", true},
        {"Uncaught error in clsMain.MOUSE_UP: boom", true},
        {"Resources: 26 of 27 bitmaps and icons loaded; missing Textbox", true},
        {"Fonts: unknown typeface 'fontGone', using DejaVu Sans", true},
        {"Zip: refused entry '../x': path leaves its folder", true},
        {"TextField: invalid UTF-8 in text, bad bytes replaced", true},
    };
    for (const Line& l : lines) EXPECT_EQ(isFailureLine(l.text), l.failure) << l.text;

    // Deliberate bad steps in a started app: each one's log line is caught.
    startApp();
    ASSERT_TRUE(stepUntil([&] { return bool(main->gc); }, 600)) << "the app did not start";
    ASSERT_TRUE(failureLines(trace).empty()) << joined(failureLines(trace));
    struct BadStep {
        const char* what;
        std::function<void()> run;
        const char* logged;
    };
    const BadStep steps[] = {
        {"a sound the collection does not have", [] { GlobalData::playSound("NoSuchSound"); },
         "Sound 'NoSuchSound' not found!"},
        {"a page name with no page class", [&] { main->FadeToPage("NoSuchGame", int(ZND_BookPage::FROM_ARCADE_MENU)); },
         "Page 'NoSuchGame' has no page class and no scene; it cannot be shown."},
    };
    for (const BadStep& step : steps) {
        SCOPED_TRACE(step.what);
        trace.clear();
        step.run();
        host.step();
        const auto found = failureLines(trace);
        EXPECT_NE(std::find(found.begin(), found.end(), step.logged), found.end()) << "caught:\n" << joined(found);
    }
}
