// The app as it ships on the second sample data folder, headless: the navigation bar's games menu
// opens the bubble game, which is played to its summary (a wrong bubble first), and the summary's
// line leads back to the main menu. Screenshots of each step are checked and kept on request
// (PB_E2E_KEEP_SHOTS).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "games/BubbleGame/BubbleGame.h"
#include "menus/mcNavBar.h"
#include "platform/BitmapData.h"
#include "shell/BookApp.h"
#include "shell/clsMain.h"
#include "shell/clsPages.h"
#include "support/HeadlessAppFixture.h"

namespace fs = std::filesystem;

namespace {

class BubbleGameEndToEndTest : public HeadlessAppFixture {
protected:
    void SetUp() override {
        HeadlessAppFixture::SetUp();
        shots = fs::temp_directory_path() / ("pb-e2e-bubble-" + std::to_string(::getpid()));
        fs::remove_all(shots);
    }
    void TearDown() override {
        HeadlessAppFixture::TearDown();
        if (!std::getenv("PB_E2E_KEEP_SHOTS")) fs::remove_all(shots);
    }
    pb::BitmapDataPtr shot(const std::string& name) {
        const fs::path path = shots / (name + ".png");
        EXPECT_TRUE(host.saveScreenshot(path.string())) << name;
        return pb::BitmapData::load(path.string());
    }
    BubbleGame* game() const { return dynamic_cast<BubbleGame*>(main->cPages->CurrentPage.get()); }
    BubbleGame::SelectionBubble* bubble(bool right) {
        for (auto& b : game()->Selection_Bubbles)
            if (b.isRight == right) return &b;
        return nullptr;
    }
    // Opaque pixels of a colour family inside a screen rectangle.
    static int count(const pb::BitmapData& screen, const pb::Rect& r, bool (*test)(uint32_t)) {
        int n = 0;
        for (int y = std::max(0, int(r.y)); y < std::min(screen.height(), int(r.y + r.height)); ++y)
            for (int x = std::max(0, int(r.x)); x < std::min(screen.width(), int(r.x + r.width)); ++x)
                n += test(screen.getPixel32(x, y));
        return n;
    }
    static bool yellow(uint32_t c) { return ((c >> 16) & 0xFF) > 220 && ((c >> 8) & 0xFF) > 220 && (c & 0xFF) < 60; }
    static bool cyan(uint32_t c) { return ((c >> 16) & 0xFF) < 60 && ((c >> 8) & 0xFF) > 220 && (c & 0xFF) > 170; }

    fs::path shots;
};

}  // namespace

TEST_F(BubbleGameEndToEndTest, TheGamesMenuOpensTheBubbleGameWhichIsPlayedToItsSummary) {
    useDataFolder("_data_extra");
    main = BookApp::start(host.stage());
    ASSERT_TRUE(runToMainMenu());

    // The bar's games menu holds the bubble game in slot 1.
    auto& bar = *main->cNavBar;
    tap(*bar.mcHitArea_Open1);
    ASSERT_TRUE(stepUntil([&] { return bar.y() == bar.MinY; }, 40)) << "the bar did not open";
    tap(*bar.btnArcade);
    ASSERT_TRUE(stepUntil([&] { return bar.ArcadeMenu->Opened; }, 40));
    auto slot = bar.ArcadeMenu->menu_mc->getChildByName("button_1");
    ASSERT_TRUE(slot && slot->visible()) << "no bubble game in the games menu";
    shot("01-games-menu");
    tap(*slot);
    ASSERT_TRUE(stepUntil([&] { return game() && game()->isRunning() && !main->cPages->Fading; }, 300))
        << "the bubble game did not open";

    // The intro, then the first word: yellow letters at y 270 with the gap, three bubbles rising.
    ASSERT_TRUE(stepInRealTimeUntil([&] { return game()->Game_Phase == "Select_Letter"; }, 15)) << game()->Game_Phase;
    host.step(35);
    {
        auto screen = shot("02-first-word");
        ASSERT_TRUE(screen);
        EXPECT_GT(count(*screen, {0, 190, 1024, 160}, yellow), 1500) << "the word is not drawn";
        for (auto& b : game()->Selection_Bubbles) {
            const pb::Rect r = b.container->getBounds(&host.stage());
            EXPECT_GT(count(*screen, r, yellow), 300) << "bubble " << b.letterText << " shows no letter";
        }
    }
    tap(*bubble(false)->container);
    host.step(3);
    shot("03-wrong-bubble");
    ASSERT_TRUE(stepUntil([&] { return bubble(false)->state == 1; }, 60));

    for (int round = 0; round < BubbleGame::WORDS_PER_GAME; ++round) {
        ASSERT_TRUE(stepUntil([&] { return game()->Game_Phase == "Select_Letter"; }, 400)) << game()->Game_Phase;
        tap(*bubble(true)->container);
        ASSERT_TRUE(stepUntil([&] { return game()->Game_Phase == "Letters_Unique"; }, 60));
        if (round == 0) {
            host.step(50);  // two letters spelled in cyan
            auto screen = shot("04-spelling");
            ASSERT_TRUE(screen);
            EXPECT_GT(count(*screen, {0, 190, 1024, 160}, cyan), 400) << "no spelled letter in cyan";
        }
        ASSERT_TRUE(stepUntil([&] { return game()->currentRound == round + 1; }, 500));
    }
    EXPECT_EQ(game()->Game_Phase, "Game_Over");
    host.step(40);
    shot("05-finale-dancers");
    ASSERT_TRUE(stepInRealTimeUntil([&] { return game()->summary && game()->summary->messageButton; }, 10));
    host.step(5);
    {
        auto screen = shot("06-summary");
        ASSERT_TRUE(screen);
        const pb::Rect line = game()->summary->messageButton->getBounds(&host.stage());
        EXPECT_GT(line.width, 200) << "the summary's line";
    }
    tap(*game()->summary->messageButton);
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == -1 && main->cMainMenu && !main->cPages->AutoPageTurn_InProgress; },
                          200))
        << "the summary did not lead back to the main menu";
    // Every file of the game's own data was found and every scene part it looks for is there.
    for (const auto& line : trace) {
        const bool ours = line.find("page04/") != std::string::npos || line.find("Dressup/") != std::string::npos ||
                          line.find("GREAT JOB") != std::string::npos || line.find("scene has no") != std::string::npos;
        if (ours) ADD_FAILURE() << line;
    }
}
