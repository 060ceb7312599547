// The bridge game played headless on its fixture: the four rounds with wrong answers to the
// summary, shared target lists, placing while dragging, the round-end sequence with its fireworks,
// a modal screen that pauses the game and refuses its input, every sound on the sound-effects
// bus, a missing intro, and a stop during a round end that leaves nothing stale for the restart.
#include <gtest/gtest.h>

#include <algorithm>

#include "asData/clsOptions.h"
#include "core/App.h"
#include "games/BridgeFixture.h"
#include "kit/clsMsgBox.h"
#include "platform/DisplayTween.h"
#include "platform/Event.h"
#include "platform/Tween.h"

namespace {

using bridge_fixture::kSolutions;

class BridgeGameTest : public BridgeFixture {
protected:
    void solve(int round) {
        for (const auto& [s, o] : kSolutions[round]) {
            const int before = game()->remainingShapes;
            drag(s, o);
            ASSERT_EQ(game()->remainingShapes, before - 1) << "round " << round << ": shape" << s << " to Outline_" << o;
        }
    }
    /// Opens the game, waits for the intro, and solves rounds 1 .. last (each waited for).
    void playTo(int last) {
        open();
        ASSERT_TRUE(stepUntil([&] { return game()->canDrag; }, 100));
        for (int r = 1; r <= last; ++r) {
            ASSERT_TRUE(waitForRound(r));
            solve(r);
        }
    }
    size_t fireworkSprites() const {
        auto box = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(game()->sceneChild("FireWorksContainer"));
        return box ? box->children().size() : 0;
    }
    pb::Point posOf(const pb::DisplayObjectPtr& o) const { return {o->x(), o->y()}; }
};

TEST_F(BridgeGameTest, FourRoundsWithWrongAnswersToTheSummaryAndBackToTheMenu) {
    open();
    auto g = game();
    // Until the intro has been heard nothing can be picked up.
    EXPECT_FALSE(g->canDrag);
    const pb::Point early = onShape(1);
    host.press(early.x, early.y);
    step();
    host.release(early.x, early.y);
    EXPECT_FALSE(g->currShape);
    EXPECT_FALSE(g->music);
    ASSERT_TRUE(stepUntil([&] { return g->canDrag; }, 100));
    EXPECT_TRUE(stepUntil([&] { return g->music && g->music->isRunning(); }, 30)) << "the music follows the intro";
    EXPECT_TRUE(g->sceneChild("INSTRUCTIONS")->visible());
    EXPECT_EQ(g->shapesList.size(), 3u);
    EXPECT_EQ(g->pictureOf(g->shape(3)), "Shapes/rightTri1.png");

    // Wrong answers: the distractor over the square's gap, the square over the triangle's gap.
    // Neither is placed; each glides back to its tray place at tray scale.
    const pb::Point trayOf3 = posOf(g->shape(3));
    sounds.starts.clear();
    drag(3, 4);
    EXPECT_EQ(g->remainingShapes, 2);
    step(14);
    EXPECT_EQ(posOf(g->shape(3)).x, trayOf3.x);
    EXPECT_EQ(posOf(g->shape(3)).y, trayOf3.y);
    EXPECT_DOUBLE_EQ(g->shape(3)->scaleX(), 0.8);
    // The name of what was picked up came 0.4 s after the press, after it had been let go.
    EXPECT_EQ(sounds.starts, (std::vector<std::string>{"pickUp", "name3"}));
    drag(1, 2);
    EXPECT_EQ(g->remainingShapes, 2);
    step(14);

    // Right answers: each shape snaps onto its gap and the gap leaves the screen.
    drag(1, 4);
    EXPECT_EQ(g->shape(1)->scaleX(), 1);
    step(16);
    EXPECT_DOUBLE_EQ(g->shape(1)->x(), 623 - 1);
    EXPECT_DOUBLE_EQ(g->shape(1)->y(), 527 - 3);
    EXPECT_EQ(g->outline(4)->y(), 1000);
    drag(2, 2);
    EXPECT_EQ(g->remainingShapes, 0);
    EXPECT_TRUE(g->newRound);
    EXPECT_TRUE(g->moving);
    ASSERT_EQ(g->shapesList.size(), 1u);  // the distractor stays in the tray

    // The round end: after 0.6 s the vehicle sound, the first firework trail and Pokkel3
    // crossing; a trail every 0.2 s, eight in all, and a ring of 12 and one of 7 sparks where
    // each bursts.
    sounds.starts.clear();
    step(13);  // the gap was filled three frames ago
    EXPECT_EQ(g->FireWorkCount, 0);
    step(3);
    EXPECT_EQ(g->FireWorkCount, 1);
    EXPECT_NE(std::find(sounds.starts.begin(), sounds.starts.end(), "vehicle13"), sounds.starts.end());
    EXPECT_TRUE(g->vehicles["Pokkel3"]->isPlaying());
    auto trail = g->sceneChild("FireWorksContainer");
    ASSERT_TRUE(trail);
    auto first = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(trail)->getChildByName("Fire_1");
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->colorTransform().redMultiplier, 0.2);  // tinted 80 % to its colour
    step(45);
    EXPECT_EQ(g->FireWorkCount, 8);
    EXPECT_EQ(std::count(sounds.starts.begin(), sounds.starts.end(), "fireworks"), 1);
    EXPECT_GT(g->sceneChild("Pokkel3")->x(), 564);
    step(10);
    EXPECT_EQ(g->FireBlingCount, 8 * 19);
    ASSERT_TRUE(stepUntil([&] { return g->currentRound == 2; }, 120));
    EXPECT_DOUBLE_EQ(g->sceneChild("Pokkel3")->x(), 1100);
    EXPECT_EQ(fireworkSprites(), 0u);
    ASSERT_TRUE(waitForRound(2));
    EXPECT_FALSE(g->sceneChild("INSTRUCTIONS")->visible());
    EXPECT_DOUBLE_EQ(g->sceneChild("FADE")->alpha(), 0);
    EXPECT_EQ(g->pictureOf(g->shape(2)), "Shapes/triangleDown.png");
    EXPECT_EQ(g->sceneChild("Pokkel1")->x(), 450);
    EXPECT_EQ(g->shapesList.size(), 5u);

    solve(2);
    ASSERT_TRUE(waitForRound(3));
    EXPECT_EQ(g->shapesList.size(), 8u);
    for (int i = 1; i <= 8; ++i) EXPECT_DOUBLE_EQ(g->shape(i)->x(), 180 + 125 * (i - 1)) << "shape" << i;
    // A wrong kind in round 3: the right-angled distractor over an up-pointing gap.
    drag(5, 4);
    EXPECT_EQ(g->remainingShapes, 6);
    step(14);
    solve(3);
    ASSERT_TRUE(waitForRound(4));
    EXPECT_DOUBLE_EQ(g->shape(3)->x(), 605);
    EXPECT_EQ(g->shape(7)->y(), 1000);
    solve(4);

    // Round 4's crossing in five segments ends where the game is over.
    ASSERT_TRUE(stepUntil([&] { return g->GameOver; }, 400));
    EXPECT_EQ(g->currentRound, 5);
    EXPECT_DOUBLE_EQ(g->sceneChild("Pokkel2")->x(), 1130);
    EXPECT_DOUBLE_EQ(g->sceneChild("Pokkel2")->rotation(), 0);
    EXPECT_TRUE(g->finale->visible());
    EXPECT_TRUE(g->sceneChild("Dancers_MC")->visible());
    step(45);
    EXPECT_EQ(g->dancers.size(), 5u);
    for (const auto& d : g->dancers) EXPECT_DOUBLE_EQ(d->actor->y(), 900 - 360);
    EXPECT_FALSE(g->summary);
    ASSERT_TRUE(stepUntil([&] { return g->summary && g->summary->txtMessage; }, 200));
    // Under the summary a remaining distractor cannot be picked up.
    const pb::Point distractor = onShape(4);
    host.press(distractor.x, distractor.y);
    step();
    host.release(distractor.x, distractor.y);
    EXPECT_FALSE(g->currShape);
    EXPECT_TRUE(g->summary->returnToLastPage);  // opened from the games menu
    // Its line leads back to the main menu, where the game was opened from.
    const pb::Point line = centreOf(g->summary->txtMessage);
    host.press(line.x, line.y);
    step();
    host.release(line.x, line.y);
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == -1 && !game(); }, 200));
}

TEST_F(BridgeGameTest, SharedListsFillInAnyOrderAndAGapIsTakenWhileDragging) {
    playTo(2);
    ASSERT_TRUE(waitForRound(3));
    auto g = game();
    // Down-pointing shape4 into the last gap of the shared list, shape3 into its first.
    drag(4, 12);
    drag(3, 3);
    EXPECT_EQ(g->HitboxTriDown->size(), 1u);
    EXPECT_EQ(g->HitboxTriDown->front(), g->outline(5));
    // Held over a gap of another kind the shape stays held; over its own kind it is placed at
    // once, the button still down.
    const pb::Point from = onShape(1);
    host.press(from.x, from.y);
    step();
    const pb::Point wrong = centreOf(g->outline(5));
    host.move(wrong.x, wrong.y);
    step(3);
    EXPECT_EQ(g->currShape, g->shape(1));
    EXPECT_EQ(g->remainingShapes, 4);
    const pb::Point right = centreOf(g->outline(8));
    host.move(right.x, right.y);
    step();
    EXPECT_FALSE(g->currShape);
    EXPECT_EQ(g->remainingShapes, 3);
    EXPECT_EQ(g->HitboxTriUp->size(), 1u);
    host.release(right.x, right.y);
    step(16);
    EXPECT_DOUBLE_EQ(g->shape(1)->x(), 846 - 1);  // the release did not send it back
}

TEST_F(BridgeGameTest, AModalScreenPausesTheGameAndRefusesItsInput) {
    open();
    auto g = game();
    ASSERT_TRUE(stepUntil([&] { return g->canDrag; }, 100));
    // A shape held when the exit prompt opens stops following the pointer.
    const pb::Point from = onShape(1);
    host.press(from.x, from.y);
    step();
    host.move(400, 300);
    step();
    const double heldX = g->shape(1)->x();
    auto prompt = openPrompt();
    ASSERT_TRUE(main->Paused);
    EXPECT_TRUE(g->isPaused());
    host.move(600, 500);
    step(3);
    EXPECT_DOUBLE_EQ(g->shape(1)->x(), heldX);
    // Its release still sends it home; a press on another shape picks nothing up.
    host.release(600, 500);
    step(15);
    EXPECT_FALSE(g->currShape);
    EXPECT_TRUE(g->canDrag);
    sounds.starts.clear();
    const pb::Point other = onShape(2);
    host.press(other.x, other.y);
    step();
    host.release(other.x, other.y);
    step(15);
    EXPECT_FALSE(g->currShape);
    EXPECT_TRUE(sounds.starts.empty());
    // Closed, the game resumes and takes presses again.
    prompt->Hide();
    step(3);
    ASSERT_FALSE(main->Paused);
    EXPECT_FALSE(g->isPaused());
    drag(2, 2);
    EXPECT_EQ(g->remainingShapes, 1);

    // The last gap, then the prompt again during the round end: the crossing and the fades run
    // on (they count app time), the finale's fade waits for the prompt to close.
    drag(1, 4);
    prompt = openPrompt();
    ASSERT_TRUE(main->Paused);
    ASSERT_TRUE(stepUntil([&] { return g->currentRound == 2 && !g->newRound; }, 300));
    prompt->Hide();
    step(2);
    for (int r = 2; r <= 4; ++r) {
        ASSERT_TRUE(waitForRound(r));
        solve(r);
    }
    ASSERT_TRUE(stepUntil([&] { return g->GameOver; }, 400));
    prompt = openPrompt();
    step(200);  // past the 4 s hold
    EXPECT_FALSE(g->summary);
    EXPECT_TRUE(g->finale->visible());
    prompt->Hide();
    ASSERT_TRUE(stepUntil([&] { return g->summary != nullptr; }, 30));
}

TEST_F(BridgeGameTest, EverySoundFollowsTheSoundVolumeAndGoesQuietWhenTheAppIsInactive) {
    open();
    auto g = game();
    for (const auto& s : g->sounds()) EXPECT_EQ(s->bus(), App::soundVolume) << s->name;
    ASSERT_TRUE(stepUntil([&] { return g->intro && g->intro->Channel; }, 30));
    const double options = App::soundVolume->volume();
    EXPECT_DOUBLE_EQ(g->intro->Channel->volume(), options);
    App::soundVolume->volume(0.2);
    EXPECT_DOUBLE_EQ(g->intro->Channel->volume(), 0.2);
    host.deactivate();
    step();
    EXPECT_DOUBLE_EQ(g->intro->Channel->volume(), 0);
    host.activate();
    step();
    EXPECT_DOUBLE_EQ(g->intro->Channel->volume(), App::soundVolume->volume());
    // A pick-up sound playing when the app goes inactive falls silent with it.
    ASSERT_TRUE(stepUntil([&] { return g->canDrag; }, 100));
    const pb::Point p = onShape(1);
    host.press(p.x, p.y);
    step(2);
    ASSERT_TRUE(g->sndPickUp->channel);
    EXPECT_DOUBLE_EQ(g->sndPickUp->channel->volume(), App::soundVolume->volume());
    host.deactivate();
    step();
    EXPECT_DOUBLE_EQ(g->sndPickUp->channel->volume(), 0);
    host.activate();
    host.release(p.x, p.y);
    step();
}

class BridgeGameWithoutIntroTest : public BridgeGameTest {
protected:
    bool withSound(const std::string& file) const override { return file != "INTRO.mp3"; }
};

TEST_F(BridgeGameWithoutIntroTest, AnIntroThatFailsToLoadStillOpensTheGame) {
    open();
    ASSERT_TRUE(stepUntil([&] { return game()->canDrag; }, 30));
    EXPECT_TRUE(game()->introFailed());
    EXPECT_GE(tracedAt("BridgeGame: the intro '_data/sounds/games/BridgeGame/INTRO.mp3' did not load"), 0);
    drag(1, 4);
    EXPECT_EQ(game()->remainingShapes, 1);
}

TEST_F(BridgeGameTest, AStopDuringARoundEndLeavesNothingStaleForTheRestart) {
    open();
    auto g = game();
    ASSERT_TRUE(stepUntil([&] { return g->canDrag; }, 100));
    // Stopped while the round end is still due (5 frames after the last gap), then while the
    // vehicle crosses under fireworks (25 frames); each time started again at once.
    for (int frames : {5, 25}) {
        SCOPED_TRACE(frames);
        solve(1);
        ASSERT_TRUE(g->newRound);
        step(frames);
        g->Stop();
        g->Start();
        EXPECT_FALSE(g->canDrag) << "started again, the game waits for its intro";
        step(200);
        EXPECT_EQ(g->currentRound, 1);
        EXPECT_EQ(g->remainingShapes, 2);
        EXPECT_EQ(g->sceneChild("Pokkel3")->x(), 564);
        EXPECT_DOUBLE_EQ(g->sceneChild("FADE")->alpha(), 0);
        EXPECT_EQ(fireworkSprites(), 0u);
        EXPECT_TRUE(g->canDrag);
        EXPECT_FALSE(g->newRound);
        EXPECT_EQ(g->shapesList.size(), 3u);
        EXPECT_EQ(g->pictureOf(g->shape(1)), "Shapes/square.png");
    }
    solve(1);
    ASSERT_TRUE(waitForRound(2));
}

TEST_F(BridgeGameTest, AShapeGlidingHomeWhenTheNextRoundIsLaidOutLeavesDragsOpen) {
    playTo(1);
    auto g = game();
    // The round ends 0.6 s after the last gap, the vehicle crosses for 3.2 s, and the next
    // round is laid out 1.6 s after that: the distractor is let go 0.2 s before the layout, so
    // it is still gliding home then.
    ASSERT_TRUE(stepUntil([&] { return g->currentRound == 2; }, 200));
    step(42);
    const pb::Point p = onShape(3);
    host.press(p.x, p.y);
    step();
    host.release(p.x, p.y);
    step();
    EXPECT_FALSE(g->canDrag);
    ASSERT_TRUE(waitForRound(2));
    EXPECT_DOUBLE_EQ(g->shape(3)->x(), 650);  // its round-2 place, not the old tray place
}

TEST_F(BridgeGameTest, OnASlowDeviceNoDancersAndBurstsOfThreeTrails) {
    slowDevice = true;
    playTo(1);
    auto g = game();
    EXPECT_TRUE(g->dancers.empty());
    step(60);
    EXPECT_EQ(g->FireWorkCount, 3);
    EXPECT_EQ(g->FireBlingCount, 3 * 19);
}

TEST_F(BridgeGameTest, TheFixturesOwnPicturesNeverWriteThroughIntoTheShippedFolder) {
    // The dancers' sheets are shipped too: the fixture's stand-ins must be files of its own copy.
    namespace fs = std::filesystem;
    const std::string rel = "images/games/ZEV_CELEBRATE.png";
    const fs::path shipped = fs::path(PB_SOURCE_DATA_DIR) / rel;
    ASSERT_TRUE(fs::exists(shipped));
    EXPECT_FALSE(fs::is_symlink(data / rel));
    EXPECT_NE(fs::file_size(data / rel), fs::file_size(shipped));
}

}  // namespace
