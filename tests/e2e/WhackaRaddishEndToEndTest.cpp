// The radish game in the app as it ships: read to page 3, the next arrow turns to the game, twenty
// radishes struck, the celebration and the summary, whose line goes on to the next page. Screenshots
// are read back from their PNG files; the run logs no failure line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "book/ZND_BookPage.h"
#include "games/WhackaRaddish/WhackaRaddish.h"
#include "kit/clsStandardButton.h"
#include "menus/ZND_MainMenu.h"
#include "menus/mcNavBar.h"
#include "platform/BitmapData.h"
#include "platform/HeadlessHost.h"
#include "shell/BookApp.h"
#include "shell/clsMain.h"
#include "shell/clsPages.h"
#include "support/ScreenChecks.h"
#include "support/ShippedAppRun.h"

namespace fs = std::filesystem;

namespace {

using screenchecks::differing;
using screenchecks::findByName;
using screenchecks::isFailureLine;

class WhackaRaddishEndToEndTest : public ShippedAppRun {
protected:
    WhackaRaddishEndToEndTest() : ShippedAppRun("pb-e2e-whack") {}

    clsPages& pages() { return *main->cPages; }
    // Strikes radishes as they come up (well up out of their holes) until the count is 20;
    // `struck` runs after each strike. False when twenty did not come in time.
    template <class Fn>
    bool strikeTwenty(WhackaRaddish& g, Fn struck) {
        for (int frames = 0; g.counter < WhackaRaddish::TARGET && frames < 4000; ++frames) {
            host.step();
            for (int hole : g.radishIndexes) {
                auto& clip = *g.radishArray[size_t(hole - 1)];
                if (clip.currentFrame() < WhackaRaddish::STRIKE_FRAME + 4) continue;
                auto at = screenchecks::pointOn(clip, host.stage(), 4);
                if (!at) continue;
                tapAt(*at);
                struck(*at);
                break;
            }
        }
        return g.counter == WhackaRaddish::TARGET;
    }
    void expectNoFailureLines() {
        std::vector<std::string> failures;
        for (const auto& l : trace)
            if (isFailureLine(l)) failures.push_back(l);
        EXPECT_TRUE(failures.empty()) << "first failure line: " << (failures.empty() ? "" : failures.front());
    }
    WhackaRaddish* game() { return dynamic_cast<WhackaRaddish*>(pages().CurrentPage.get()); }
    int turnNext() { return turnBy(*pages().PageTurnArrowNext); }
};

}  // namespace

TEST_F(WhackaRaddishEndToEndTest, FromPageThreeByTheNextArrowThroughTwentyRadishesToThePageAfter) {
    main = BookApp::start(host.stage());
    ASSERT_TRUE(runToMainMenu());
    ASSERT_TRUE(openReadToMe());
    EXPECT_EQ(turnNext(), 1);
    EXPECT_EQ(turnNext(), 2);
    ASSERT_EQ(pages().CurrentPage->pageName, "Page03");

    // Page 3's next arrow leads to the game, the fourth page of the order.
    EXPECT_EQ(turnNext(), 3);
    ASSERT_TRUE(game()) << "the page after Page03 is " << pages().CurrentPage->pageName;
    auto& g = *game();
    EXPECT_EQ(g.loadedFrom(), int(ZND_BookPage::FROM_OTHER_PAGE));
    auto start = shot("01-game-intro");
    ASSERT_TRUE(start);
    ASSERT_TRUE(stepInRealTimeUntil([&] { return g.gameStarted; }, 20)) << "the introduction did not end";

    // Twenty radishes struck as they come up; the first strike is photographed as it lands.
    pb::BitmapDataPtr before = shot("02-field"), struck;
    ASSERT_TRUE(strikeTwenty(g, [&](pb::Point at) {
        if (struck) return;
        host.step(3);
        struck = shot("03-radish-struck");
        ASSERT_TRUE(before && struck);
        const pb::Rect around{at.x - 80, at.y - 120, 160, 200};
        EXPECT_GT(differing(*before, *struck, around), 200) << "the radish, the impact and the flight show";
    })) << "twenty radishes did not come";
    host.step(4);
    auto twenty = shot("04-count-twenty");
    ASSERT_TRUE(stepUntil([&] { return g.GameOver; }, 60));
    host.step(50);
    auto party = shot("05-dancers");
    ASSERT_TRUE(twenty && party);
    const pb::Rect dancersArea{0, 540, 1024, 228};
    EXPECT_GT(differing(*twenty, *party, dancersArea), 5000) << "the dancers rise at the bottom";

    ASSERT_TRUE(stepUntil([&] { return g.EndOfLevel && g.EndOfLevel->messageButton; }, 300)) << "no summary";
    host.step(2);
    auto summary = shot("06-summary");
    ASSERT_TRUE(summary);
    const pb::Rect line = g.EndOfLevel->messageButton->getBounds(&host.stage());
    EXPECT_GT(differing(*party, *summary, line), int(line.width * line.height / 10)) << "the line shows";
    EXPECT_FALSE(g.EndOfLevel->returnToLastPage);

    // The line goes on to the page after the game.
    tapAt({line.x + line.width / 2, line.y + line.height / 2});
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == 4 && !main->navigationBusy(); }, 300));
    EXPECT_EQ(pages().CurrentPage->pageName, "Page04");
    host.step(10);
    shot("07-next-page");

    expectNoFailureLines();
}

TEST_F(WhackaRaddishEndToEndTest, FromTheGamesMenuThroughTwentyRadishesBackToTheMainMenu) {
    main = BookApp::start(host.stage());
    ASSERT_TRUE(stepUntil([&] { return !main->cSplashScreens && !main->bmBlack && main->cMainMenu; }, 900));
    auto& bar = *main->cNavBar;
    tap(bar.mcHitArea_Open1);
    ASSERT_TRUE(stepUntil([&] { return bar.y() == bar.MinY; }, 40)) << "the bar did not open";
    tap(bar.btnArcade);
    ASSERT_TRUE(stepUntil([&] { return bar.ArcadeMenu->Opened; }, 40));
    host.step(20);  // the menu has slid in
    shot("10-games-menu");
    auto slot = findByName(bar.ArcadeMenu, "button_0");
    ASSERT_TRUE(slot) << "the games menu has the radish game's slot";
    // A press held for a frame, as a finger does: the scrolling menu tells taps from drags.
    const pb::Rect r = slot->getBounds(&host.stage());
    host.press(r.x + r.width / 2, r.y + r.height / 2);
    host.step();
    host.release(r.x + r.width / 2, r.y + r.height / 2);
    ASSERT_TRUE(stepUntil([&] { return game() && game()->isRunning() && !pages().Fading; }, 300))
        << "the radish game did not open";
    auto& g = *game();
    EXPECT_EQ(g.loadedFrom(), int(ZND_BookPage::FROM_ARCADE_MENU));
    host.step(30);
    EXPECT_FALSE(pages().PageTurnArrowNext->visible() && pages().PageTurnArrowNext->alpha() > 0)
        << "no page-turn arrows from the games menu";
    shot("11-from-games-menu");
    ASSERT_TRUE(stepInRealTimeUntil([&] { return g.gameStarted; }, 20)) << "the introduction did not end";
    ASSERT_TRUE(strikeTwenty(g, [](pb::Point) {}));
    ASSERT_TRUE(stepUntil([&] { return g.EndOfLevel && g.EndOfLevel->messageButton; }, 400)) << "no summary";
    EXPECT_TRUE(g.EndOfLevel->returnToLastPage);
    tap(g.EndOfLevel->messageButton);
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == -1 && main->cMainMenu && !main->navigationBusy(); }, 300))
        << "the summary did not lead back to the main menu";
    shot("12-back-on-the-main-menu");
    expectNoFailureLines();
}
