// The bridge game in the app as its entry point starts it, on the second sample data folder: the
// games menu opens it, the intro is heard, the four rounds are played with wrong answers between
// the right ones, and the summary leads back to the main menu the game was opened from. The
// screenshots along the way are kept in the temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "games/BridgeFixture.h"
#include "games/BridgeGame/BridgeGame.h"
#include "menus/mcNavBar.h"
#include "platform/HeadlessHost.h"
#include "shell/BookApp.h"
#include "shell/clsMain.h"
#include "shell/clsPages.h"
#include "support/HeadlessAppFixture.h"
#include "support/ScreenChecks.h"

namespace fs = std::filesystem;

namespace {

using bridge_fixture::kSolutions;
// A wrong answer per round: a shape dropped on a gap it does not fit.
const std::pair<int, int> kWrong[5] = {{}, {3, 4}, {2, 3}, {5, 4}, {4, 9}};

class BridgeGameAppTest : public HeadlessAppFixture {
protected:
    /// Frames, a millisecond apart in real time, until `done` (the intro plays on the sound
    /// driver's clock), for at most `seconds`.
    template <class Fn>
    bool waitUntil(Fn done, int seconds = 20) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            host.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    BridgeGame* game() { return dynamic_cast<BridgeGame*>(main->cPages->CurrentPage.get()); }
    pb::Point centreOf(const pb::DisplayObjectPtr& o) {
        const pb::Rect r = o->getBounds(&host.stage());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void tap(pb::Point p) {
        host.press(p.x, p.y);
        host.step();
        host.release(p.x, p.y);
        host.step();
    }
    pb::Point onShape(int s) { return bridge_fixture::onShape(*game(), host.stage(), s); }
    /// Picks up shape `s` and holds the pointer over the centre of outline `o`, then lets go.
    void drag(int s, int o, const std::string& shotName = "") {
        const pb::Point from = onShape(s), to = centreOf(game()->outline(o));
        host.press(from.x, from.y);
        host.step();
        host.move(to.x, to.y);
        host.step(3);
        if (!shotName.empty()) shot(shotName);
        host.release(to.x, to.y);
        host.step(16);  // the snap or the glide home
    }
    pb::BitmapDataPtr shot(const std::string& name) {
        const fs::path path = fs::temp_directory_path() / ("pb-bridge-" + name + ".png");
        EXPECT_TRUE(host.saveScreenshot(path.string())) << name;
        return pb::BitmapData::load(path.string());
    }
    /// Screen pixels of a colour inside an object's bounds, every third one looked at.
    static int pixelsOf(const pb::BitmapData& screen, const pb::Rect& r, uint32_t rgb, int tolerance = 24) {
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.height); y += 3)
            for (int x = int(r.x); x < int(r.x + r.width); x += 3)
                if (x >= 0 && x < screen.width() && y >= 0 && y < screen.height() && near(screen.getPixel32(x, y), rgb, tolerance))
                    ++n;
        return n;
    }
    static bool near(uint32_t argb, uint32_t rgb, int tolerance = 24) {
        for (int shift : {16, 8, 0})
            if (std::abs(int((argb >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > tolerance) return false;
        return true;
    }

    /// Waits for the main menu after the start on the second data folder.
    void startOnExtraData() {
        useDataFolder("_data_extra");
        main = BookApp::start(host.stage());
        ASSERT_TRUE(waitUntil([&] { return main->cMainMenu && !main->cSplashScreens && !main->bmBlack && main->cNavBar &&
                                           main->cNavBar->activated(); }));
        host.step(30);
    }

    /// Plays the four rounds, a wrong answer first in each; with `shots`, screenshots on the way.
    void playRounds(bool shots) {
        auto* g = game();
        ASSERT_TRUE(g);
        for (int round = 1; round <= 4; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(stepUntil([&] { return g->currentRound == round && !g->newRound && g->canDrag; }, 300));
            host.step(2);
            if (shots && round > 1) shot("4-round" + std::to_string(round));
            const auto [ws, wo] = kWrong[round];
            const pb::Point home{g->shape(ws)->x(), g->shape(ws)->y()};
            drag(ws, wo, shots && round == 1 ? "2-wrong-answer" : "");
            EXPECT_EQ(g->remainingShapes, int(kSolutions[round].size())) << "a shape was placed in a gap it does not fit";
            EXPECT_DOUBLE_EQ(g->shape(ws)->x(), home.x);
            for (const auto& [s, o] : kSolutions[round]) {
                const int before = g->remainingShapes;
                drag(s, o);
                ASSERT_EQ(g->remainingShapes, before - 1) << "shape" << s << " to Outline_" << o;
            }
            if (shots && round == 1) {
                auto placed = shot("3-round1-filled");
                ASSERT_TRUE(placed);
                // The square stands in its gap on screen now, where the dotted gap was.
                EXPECT_GT(pixelsOf(*placed, g->shape(1)->getBounds(&host.stage()), 0xF28C3A), 40);
                EXPECT_NEAR(g->shape(1)->x(), 623 - 1, 0.01);
                host.step(40);
                shot("3b-round1-crossing");
            }
        }
    }
};

}  // namespace

TEST_F(BridgeGameAppTest, OpenedFromTheGamesMenuPlayedToItsSummaryAndBackToTheMainMenu) {
    startOnExtraData();
    auto& bar = *main->cNavBar;
    const pb::Rect opener = bar.mcHitArea_Open1->getBounds(&host.stage());
    tap({opener.x + opener.width / 2, opener.y + opener.height / 2});
    ASSERT_TRUE(stepUntil([&] { return bar.y() == bar.MinY; }, 40)) << "the bar did not open";
    tap(centreOf(bar.btnArcade));
    ASSERT_TRUE(stepUntil([&] { return bar.ArcadeMenu->Opened; }, 40));
    auto slot = screenchecks::findByName(bar.ArcadeMenu, "button_2");
    ASSERT_TRUE(slot) << "the games menu has the bridge game's slot";
    tap(centreOf(slot));
    ASSERT_TRUE(waitUntil([&] { return game() && !main->cPages->Fading; })) << "the bridge game did not open";
    auto g = game();
    EXPECT_EQ(g->loadedFrom(), int(ZND_BookPage::FROM_ARCADE_MENU));
    host.step(30);
    EXPECT_FALSE(main->cPages->PageTurnArrowNext->visible()) << "no page-turn arrows from the games menu";
    {
        auto screen = shot("1-intro");
        ASSERT_TRUE(screen);
        // The tray's square in its colour (its rim), the instructions shown, the game not open yet.
        EXPECT_GT(pixelsOf(*screen, g->shape(1)->getBounds(&host.stage()), 0xF28C3A), 40);
        EXPECT_TRUE(g->sceneChild("INSTRUCTIONS")->visible());
        EXPECT_FALSE(g->canDrag);
    }
    ASSERT_TRUE(waitUntil([&] { return g->canDrag; }, 30)) << "the intro did not end";
    ASSERT_TRUE(waitUntil([&] { return g->music && g->music->isRunning(); }, 5)) << "the music did not follow the intro";

    playRounds(true);
    ASSERT_TRUE(stepUntil([&] { return g->GameOver; }, 400));
    host.step(60);
    {
        // The five dancers have risen into view and dance.
        auto screen = shot("5-finale");
        ASSERT_TRUE(screen);
        ASSERT_EQ(g->dancers.size(), 5u);
        for (const auto& d : g->dancers) {
            const pb::Rect r = d->actor->getBounds(&host.stage());
            EXPECT_LT(r.y + r.height, 768) << d->actor->name();
            EXPECT_TRUE(d->anim->isRunning()) << d->actor->name();
        }
    }
    ASSERT_TRUE(stepUntil([&] { return g->summary && g->summary->txtMessage; }, 300)) << "no summary";
    host.step(10);
    {
        auto screen = shot("6-summary");
        ASSERT_TRUE(screen);
        // The congratulation line in its yellow fill.
        EXPECT_GT(pixelsOf(*screen, g->summary->txtMessage->getBounds(&host.stage()), 0xF5CB36, 30), 100);
    }
    tap(centreOf(g->summary->txtMessage));
    ASSERT_TRUE(waitUntil([&] { return main->CurrentPage == -1 && main->cMainMenu && !game(); }, 10))
        << "the summary did not lead back to the main menu";
    for (const auto& line : trace) {
        EXPECT_EQ(line.find("BridgeGame: the intro"), std::string::npos) << line;
        EXPECT_EQ(line.find("could not be loaded"), std::string::npos) << line;
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
    }
}

TEST_F(BridgeGameAppTest, ReachedByTurningThePagesItShowsTheArrowsAndLeadsOnToTheNextPage) {
    startOnExtraData();
    const auto& order = main->cPages->InteractivePageOrder;
    const int index = int(std::find(order.begin(), order.end(), "BridgeGame") - order.begin());
    ASSERT_LT(index + 1, int(order.size()));
    main->NextPage(index);
    ASSERT_TRUE(waitUntil([&] { return game() && !main->cPages->AutoPageTurn_InProgress; })) << "no page turn to the game";
    EXPECT_NE(game()->loadedFrom(), int(ZND_BookPage::FROM_ARCADE_MENU));
    host.step(30);
    EXPECT_TRUE(main->cPages->PageTurnArrowNext->visible());
    ASSERT_TRUE(waitUntil([&] { return game()->canDrag; }, 30)) << "the intro did not end";
    playRounds(false);
    ASSERT_TRUE(stepUntil([&] { return game()->summary && game()->summary->txtMessage; }, 800)) << "no summary";
    EXPECT_FALSE(game()->summary->returnToLastPage);
    tap(centreOf(game()->summary->txtMessage));
    ASSERT_TRUE(waitUntil([&] { return main->CurrentPage == index + 1 && !main->cPages->AutoPageTurn_InProgress; }, 10))
        << "the summary did not lead on to the next page";
    EXPECT_EQ(main->shownPageName(), order[size_t(index) + 1]);
}
