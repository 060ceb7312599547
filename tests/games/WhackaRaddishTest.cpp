// The radish game: spawns after the introduction, the choice of hole and kind, strikes and misses,
// the count to twenty and the end, input and pause under a modal screen, the sound buses, and
// nothing left acting after a reset.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/App.h"
#include "platform/DelayedCalls.h"
#include "platform/DisplayTween.h"
#include "platform/Files.h"
#include "platform/Sprite.h"
#include "platform/Tween.h"
#include "WhackFixture.h"

namespace fs = std::filesystem;

namespace {

int active(const WhackaRaddish& g) { return int(g.radishIndexes.size() + g.popperIndexes.size()); }

TEST_F(WhackFixture, NothingComesUpBeforeTheIntroductionEndsThenOneASecond) {
    open();
    auto& g = *game();
    EXPECT_FALSE(g.gameStarted);
    EXPECT_FALSE(g.mouseChildren()) << "the page takes no input of its own before the game starts";
    ASSERT_TRUE(g.sndIntro);
    EXPECT_TRUE(g.sndIntro->isRunning());
    EXPECT_EQ(g.scaleTap->currentFrame(), 0);
    EXPECT_EQ(g.counterTap->currentFrame(), 0);
    EXPECT_EQ(g.counterTap2->currentFrame(), 0);
    // Radishes every time, so every spawn shows.
    draws({0.0, 0.5});
    int frames = 0;
    while (!g.gameStarted && frames < 400) {
        EXPECT_EQ(active(g), 0) << "something came up during the introduction";
        host.step();
        ++frames;
    }
    ASSERT_TRUE(g.gameStarted);
    EXPECT_TRUE(g.mouseChildren());
    // The frame that ended the introduction started the second: 29 more frames end it.
    host.step(28);
    EXPECT_EQ(active(g), 0) << "the first spawn comes a second after the introduction";
    host.step(1);
    EXPECT_EQ(active(g), 1);
    host.step(30);
    EXPECT_EQ(active(g), 2);
}

// newPop's choice of hole and kind for given draws and free lists.
TEST_F(WhackFixture, HoleAndKindFollowTheDraws) {
    open();
    auto& g = *game();
    untilStarted();
    g.timer->stop();
    struct Case {
        std::vector<int> free;
        double holeDraw, kindDraw;
        int radishHole, popperHole;  // 0: none of that kind
        std::vector<int> freeAfter;
    } cases[] = {
        // The index is int(r x (n - 1)): the last entry (hole 9 at the start) is out of reach.
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 0.999, 0.5, 8, 0, {1, 2, 3, 4, 5, 6, 7, 9}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 0.0, 0.9, 1, 0, {2, 3, 4, 5, 6, 7, 8, 9}},
        // Kind draw int(r x 3) = 0: a decoy.
        {{4, 6}, 0.99, 0.2, 0, 4, {6}},
        // The only entry is taken.
        {{6}, 0.7, 0.5, 6, 0, {}},
    };
    for (const auto& c : cases) {
        g.Reset();
        g.Start();
        g.randomNums = c.free;
        draws({c.holeDraw, c.kindDraw});
        g.newPop();
        g.timer->stop();
        EXPECT_EQ(g.randomNums, c.freeAfter);
        EXPECT_EQ(g.radishIndexes, c.radishHole ? std::vector<int>{c.radishHole} : std::vector<int>{});
        EXPECT_EQ(g.popperIndexes, c.popperHole ? std::vector<int>{c.popperHole} : std::vector<int>{});
        const int hole = c.radishHole ? c.radishHole : c.popperHole;
        pb::MovieClip& clip = c.radishHole ? radish(hole) : popper(hole);
        EXPECT_EQ(clip.currentFrame(), clip.frameOfLabel("start"));
        EXPECT_TRUE(clip.isPlaying());
        EXPECT_EQ(clip.alpha(), 1);
    }
}

TEST_F(WhackFixture, AHoleWhoseOtherClipIsUpGetsNothingAndARefillSkipsBusyHoles) {
    open();
    auto& g = *game();
    untilStarted();
    g.timer->stop();
    // A decoy wanted where a radish is still up: nothing comes up, the hole leaves the free list.
    g.randomNums = {3, 5};
    draws({0.0, 0.5});
    g.newPop();  // radish in hole 3
    g.randomNums = {3, 5};
    draws({0.0, 0.0});
    g.newPop();
    EXPECT_EQ(g.popperIndexes, std::vector<int>{});
    EXPECT_EQ(g.radishIndexes, std::vector<int>{3});
    EXPECT_EQ(g.randomNums, std::vector<int>{5});
    // An empty free list is refilled with the holes nothing occupies, in order.
    g.randomNums.clear();
    draws({0.0, 0.5});
    g.newPop();
    g.timer->stop();
    EXPECT_EQ(g.radishIndexes, (std::vector<int>{3, 1}));
    EXPECT_EQ(g.randomNums, (std::vector<int>{2, 4, 5, 6, 7, 8, 9}));
}

TEST_F(WhackFixture, AStrikeCountsFlingsAndFreesTheHoleLaterAndAMissHitsTheDecoyUnder) {
    open();
    auto& g = *game();
    untilStarted();
    g.timer->stop();
    // A radish in hole 5, still rising: a press on it strikes nothing.
    spawnAt(5);
    host.step(5);
    auto early = pointOn(radish(5));
    ASSERT_TRUE(early);
    tapAt(*early);
    EXPECT_EQ(g.counter, 0) << "a radish below frame 12 cannot be struck";
    EXPECT_EQ(g.radishIndexes, std::vector<int>{5});

    strikeRadish(5);
    EXPECT_EQ(g.counter, 1);
    EXPECT_TRUE(g.radishIndexes.empty());
    EXPECT_FALSE(radish(5).isPlaying()) << "the struck radish stops on its frame";
    EXPECT_EQ(g.scaleTap->currentFrame(), 1);
    EXPECT_EQ(g.counterTap->currentFrame(), 1);
    EXPECT_EQ(g.counterTap2->currentFrame(), 0);
    ASSERT_TRUE(g.numberSounds[0]);
    EXPECT_EQ(g.numberSounds[0]->soundFile, std::string(WhackaRaddish::SOUND_FOLDER) + "NUMBERS/1.mp3");
    EXPECT_TRUE(g.correctSound->isRunning() || g.correctSound->isLoading());
    const pb::Point home{radish(5).x(), radish(5).y()};
    host.step(20);
    EXPECT_NE(radish(5).x(), home.x) << "the radish flies off";
    EXPECT_NE(radish(5).rotation(), 0);
    host.step(30);  // the flight (1.3 s) is over
    EXPECT_EQ(radish(5).x(), home.x);
    EXPECT_EQ(radish(5).y(), home.y);
    EXPECT_EQ(radish(5).alpha(), 0);
    EXPECT_EQ(radish(5).rotation(), 0);
    EXPECT_EQ(std::count(g.randomNums.begin(), g.randomNums.end(), 5), 0) << "freed only 2 s after the strike";
    host.step(12);
    EXPECT_EQ(g.randomNums.back(), 5);

    // A decoy comes up; a press on it plays the miss and its sheet, and counts nothing.
    spawnAt(2, false);
    ASSERT_EQ(g.popperIndexes, std::vector<int>{2});
    host.step(14);
    auto on = pointOn(popper(2));
    ASSERT_TRUE(on);
    tapAt(*on);
    EXPECT_EQ(g.counter, 1);
    EXPECT_EQ(g.popperIndexes, std::vector<int>{2}) << "a decoy struck stays up";
    EXPECT_TRUE(g.popperTaps[1]->isPlaying());
    EXPECT_FALSE(g.popperTaps[0]->isPlaying());
    EXPECT_TRUE(g.wrongSound->isRunning() || g.wrongSound->isLoading());
    // Left alone it goes back into its hole on frame 64, which frees the hole.
    ASSERT_TRUE(stepUntil([&] { return g.popperIndexes.empty(); }, 80));
    EXPECT_EQ(popper(2).currentFrame(), 1);
    EXPECT_EQ(g.randomNums.back(), 2);
}

TEST_F(WhackFixture, AfterAStrikeNoDecoyReactsUntilTheRelease) {
    open();
    auto& g = *game();
    untilStarted();
    spawnAt(4);
    ASSERT_TRUE(stepUntil([&] { return radish(4).currentFrame() >= WhackaRaddish::STRIKE_FRAME; }, 60));
    auto at = pointOn(radish(4));
    ASSERT_TRUE(at);
    pressAt(*at);
    EXPECT_TRUE(g.tapped);
    // A decoy up while the pointer is still down is not struck by further presses.
    spawnAt(7, false);
    host.step(14);
    auto on = pointOn(popper(7));
    ASSERT_TRUE(on);
    pressAt(*on);
    EXPECT_FALSE(g.popperTaps[6]->isPlaying());
    releaseAt(*on);
    EXPECT_FALSE(g.tapped);
    tapAt(*on);
    EXPECT_TRUE(g.popperTaps[6]->isPlaying());
}

// Twenty strikes, the digits on the way, then the end: one end step, the decoys popping on, the
// dancers, the finale and the summary.
TEST_F(WhackFixture, TwentyStrikesEndTheGameWithDancersFinaleAndSummary) {
    open();
    auto& g = *game();
    untilStarted();
    draws({0.5});  // always a radish
    const int digits[][3] = {{9, 9, 0}, {10, 0, 1}, {15, 5, 1}};
    size_t check = 0;
    while (g.counter < WhackaRaddish::TARGET) {
        ASSERT_TRUE(stepUntil([&] { return !g.radishIndexes.empty(); }, 90)) << "no radish after " << g.counter;
        strikeRadish(g.radishIndexes.front());
        if (check < std::size(digits) && g.counter == digits[check][0]) {
            EXPECT_EQ(g.counterTap->currentFrame(), digits[check][1]) << g.counter;
            EXPECT_EQ(g.counterTap2->currentFrame(), digits[check][2]) << g.counter;
            EXPECT_EQ(g.scaleTap->currentFrame(), g.counter);
            ++check;
        }
    }
    EXPECT_EQ(g.counterTap->currentFrame(), 0);
    EXPECT_EQ(g.counterTap2->currentFrame(), 2);
    EXPECT_EQ(g.scaleTap->currentFrame(), 20);
    ASSERT_TRUE(g.numberSounds[19]);
    const size_t before = pb::DelayedCalls::pendingCount();
    host.step(20);
    EXPECT_FALSE(g.GameOver);
    EXPECT_FALSE(g.timer->running()) << "no spawns once the count is 20";
    EXPECT_LE(pb::DelayedCalls::pendingCount(), before + 1) << "one end step, not one a frame";
    ASSERT_TRUE(stepUntil([&] { return g.GameOver; }, 20));
    EXPECT_TRUE(g.Finale->visible());
    auto dancers = g.scene_mc->getChildByName("Dancers_MC");
    ASSERT_TRUE(dancers);
    EXPECT_TRUE(dancers->visible());
    for (int n = 1; n <= WhackaRaddish::HOLES; ++n) EXPECT_EQ(radish(n).alpha(), 0);
    const double dancerStart = g.danceSheets[0]->actor->y();
    host.step(45);
    EXPECT_NEAR(g.danceSheets[0]->actor->y(), dancerStart - 360, 0.01);
    EXPECT_TRUE(g.flag);
    // The decoys keep popping: every one plays again once it has gone back into its hole.
    host.step(60);
    for (int n = 1; n <= WhackaRaddish::HOLES; ++n) EXPECT_TRUE(popper(n).isPlaying()) << n;
    EXPECT_LE(pb::DelayedCalls::pendingCount(), before + 1);
    EXPECT_FALSE(g.EndOfLevel);
    ASSERT_TRUE(stepUntil([&] { return g.EndOfLevel != nullptr; }, 200));
    EXPECT_TRUE(g.EndOfLevel->returnToLastPage) << "opened from the games menu, the summary goes back";
    EXPECT_EQ(g.getChildAt(g.numChildren() - 1), g.EndOfLevel);
    EXPECT_EQ(g.EndOfLevel->sndCongrats, g.sndEnd);
    ASSERT_TRUE(stepUntil([&] { return g.EndOfLevel->messageButton != nullptr; }, 30));
    const pb::Rect line = g.EndOfLevel->messageButton->getBounds(&host.stage());
    tapAt({line.x + line.width / 2, line.y + line.height / 2});
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == -1 && !main->navigationBusy(); }, 200))
        << "back to the main menu it was opened from";
}

TEST_F(WhackFixture, UnderAModalScreenNothingIsStruckAndTheGameHoldsThenGoesOn) {
    open();
    auto& g = *game();
    untilStarted();
    spawnAt(5);
    g.timer->start();  // the next spawn is due while the modal screen is open
    ASSERT_TRUE(stepUntil([&] { return radish(5).currentFrame() >= WhackaRaddish::STRIKE_FRAME; }, 60));
    auto at = pointOn(radish(5));
    ASSERT_TRUE(at);
    auto modal = pb::Sprite::create();
    main->pushModal(modal);
    host.step(2);
    EXPECT_TRUE(g.isPaused());
    const int frame = radish(5).currentFrame();
    const auto spawnsBefore = g.randomNums;
    tapAt(*at);
    EXPECT_EQ(g.counter, 0) << "a press under a modal screen strikes nothing";
    host.step(90);
    EXPECT_EQ(radish(5).currentFrame(), frame) << "the clips hold";
    EXPECT_EQ(g.randomNums, spawnsBefore) << "no spawn while paused";
    EXPECT_EQ(g.radishIndexes, std::vector<int>{5});
    main->popModal(modal.get());
    host.step(2);
    EXPECT_FALSE(g.isPaused());
    EXPECT_TRUE(radish(5).isPlaying());
    tapAt(*pointOn(radish(5)));
    EXPECT_EQ(g.counter, 1);
    ASSERT_TRUE(stepUntil([&] { return !g.radishIndexes.empty() || !g.popperIndexes.empty(); }, 40))
        << "the spawns go on after the pause";
}

TEST_F(WhackFixture, GameSoundsPlayOnTheSoundEffectsBusAndTheClosingLineOnTheVoiceBus) {
    open();
    auto& g = *game();
    untilStarted();
    g.timer->stop();
    for (const auto* sound : {&g.sndIntro, &g.correctSound, &g.wrongSound}) {
        ASSERT_TRUE(*sound);
        EXPECT_EQ((*sound)->bus(), App::soundVolume) << (*sound)->name;
    }
    ASSERT_TRUE(stepUntil([&] { return g.sndEnd != nullptr; }, 30));
    EXPECT_EQ(g.sndEnd->bus(), App::voiceVolume);
    spawnAt(5);
    strikeRadish(5);
    ASSERT_TRUE(g.numberSounds[0]);
    EXPECT_EQ(g.numberSounds[0]->bus(), App::soundVolume);
    ASSERT_TRUE(stepUntil([&] { return g.numberSounds[0]->channel != nullptr; }, 10));
    App::soundVolume->volume(0.2);
    EXPECT_DOUBLE_EQ(g.numberSounds[0]->channel->volume(), 0.2) << "a playing number follows the options";
    host.deactivate();
    host.step();
    EXPECT_EQ(g.numberSounds[0]->channel->volume(), 0) << "quiet while the app is in the background";
    host.activate();
    host.step();
}

TEST_F(WhackFixture, AResetDropsFlightsAndPendingCallsAndEmptiesEveryHole) {
    open();
    auto& g = *game();
    untilStarted();
    spawnAt(5);
    const pb::Point home{radish(5).x(), radish(5).y()};
    strikeRadish(5);
    host.step(10);
    g.Reset();
    EXPECT_EQ(g.counter, 0);
    EXPECT_EQ(g.randomNums, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(radish(5).x(), home.x);
    EXPECT_EQ(radish(5).currentFrame(), 1);
    EXPECT_FALSE(pb::Tweener::isTweening(pb::displayTweenKey(&radish(5))));
    host.step(90);
    // The hole return due 2 s after the strike never comes: hole 5 is listed once.
    EXPECT_EQ(g.randomNums, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(radish(5).x(), home.x);
    EXPECT_EQ(radish(5).rotation(), 0);
}

TEST_F(WhackFixture, OnASlowDeviceNoDancersAreLoadedOrRise) {
    open(int(ZND_BookPage::FROM_ARCADE_MENU), true);
    auto& g = *game();
    EXPECT_TRUE(g.isSlow);
    for (const auto& sheet : g.danceSheets) EXPECT_FALSE(sheet);
    auto dancers = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(g.scene_mc->getChildByName("Dancers_MC"));
    ASSERT_TRUE(dancers);
    const bool shown = dancers->visible();
    const double y = dancers->getChildByName("Dancer1_MC")->y();
    untilStarted();
    g.counter = WhackaRaddish::TARGET;
    ASSERT_TRUE(stepUntil([&] { return g.GameOver; }, 60));
    host.step(60);
    EXPECT_EQ(dancers->visible(), shown) << "the dancers' container stays as the scene has it";
    EXPECT_EQ(dancers->getChildByName("Dancer1_MC")->y(), y);
}

// An app folder that is the sample data without the game's introduction.
class WhackNoIntroTest : public WhackFixture {
protected:
    void SetUp() override {
        WhackFixture::SetUp();
        copy = storage / "app";
        fs::copy(pb::Files::appFolder(), copy, fs::copy_options::recursive);
        ASSERT_TRUE(fs::remove(copy / "sounds/games/WhackaRaddish/Intro.mp3"));
        pb::Files::setAppFolder(copy.string());
    }
    void TearDown() override {
        WhackFixture::TearDown();
        pb::Files::setAppFolder("");
    }
    fs::path copy;
};

TEST_F(WhackNoIntroTest, AGameWhoseIntroductionFailsToLoadStillStarts) {
    open();
    ASSERT_TRUE(stepUntil([&] { return game()->gameStarted; }, 5)) << "started at once, without the introduction";
    EXPECT_TRUE(game()->introFailed());
    EXPECT_GE(tracedAt("WhackaRaddish: the introduction could not be loaded"), 0);
    host.step(31);
    EXPECT_EQ(active(*game()), 1) << "and spawns as usual";
}

}  // namespace
