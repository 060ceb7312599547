// The finale holds through a pause and fades only when it ends, calls back once per fade and
// never when stopped during its hold; the summary centres its picture, shows its line and leads
// on at the first press only, while the dimmer keeps presses from the game below.
#include <gtest/gtest.h>

#include <filesystem>

#include "games/clsGameFinale.h"
#include "games/clsGames_EndOfLevelSummary.h"
#include "platform/Files.h"
#include "kit/KitAppFixture.h"
#include "platform/Clock.h"
#include "platform/Event.h"

namespace {

class GameFinaleTest : public KitAppFixture {
protected:
    void SetUp() override {
        KitAppFixture::SetUp();
        finale = clsGameFinale::create(main.get(), "", main->gc->pages_GameFinale_Text, [this] {
            ++calls;
            visibleAtCall = finale->visible();
        });
        host->stage().addChild(finale);
    }
    void TearDown() override {
        finale->destroy();
        finale.reset();
        KitAppFixture::TearDown();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) host->step();
    }
    std::shared_ptr<clsGameFinale> finale;
    int calls = 0;
    bool visibleAtCall = false;
};

TEST_F(GameFinaleTest, HoldsFadesAndCallsBackOnceBeforeHiding) {
    EXPECT_FALSE(finale->visible());
    finale->StartTimer();
    EXPECT_TRUE(finale->visible());
    const double start = pb::Clock::nowMs();
    int fadeFrames = 0;
    for (int i = 0; i < 400 && calls == 0; ++i) {
        host->step();
        if (finale->Animate) ++fadeFrames;
        if (pb::Clock::nowMs() - start < 3990) ASSERT_EQ(calls, 0) << "called back during the hold";
        if (pb::Clock::nowMs() - start < 3990) ASSERT_DOUBLE_EQ(finale->alpha(), 1);
    }
    ASSERT_EQ(calls, 1);
    EXPECT_GE(pb::Clock::nowMs() - start, 4000);
    EXPECT_GE(fadeFrames, 9);  // a fade of 0.1 a frame
    EXPECT_LE(fadeFrames, 11);
    EXPECT_TRUE(visibleAtCall);
    EXPECT_FALSE(finale->visible());
    frames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(GameFinaleTest, APauseHoldsTheFadeButNotTheHold) {
    main->Paused = true;
    finale->StartTimer();
    frames(150);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(finale->Animate);  // the hold ran out during the pause
    EXPECT_DOUBLE_EQ(finale->alpha(), 1);
    main->Paused = false;
    frames(12);
    EXPECT_EQ(calls, 1);
}

TEST_F(GameFinaleTest, StoppedDuringTheHoldNeverCallsBack) {
    finale->StartTimer();
    frames(60);
    finale->Stop();
    finale->Reset();
    frames(200);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(finale->visible());
}

class SummaryTest : public KitAppFixture {};

TEST_F(SummaryTest, ShowsTheCentredPictureAndTheLineAndLeadsOn) {
    auto below = pb::Sprite::create();
    below->graphics().beginFill(0xFF0000);
    below->graphics().drawRect(0, 0, 1024, 768);
    below->graphics().endFill();
    int belowPresses = 0;
    below->addEventListener(pb::MouseEvent::MOUSE_DOWN, [&](pb::Event&) { ++belowPresses; }, this);
    host->stage().addChild(below);
    auto summary = clsGames_EndOfLevelSummary::create(main.get(), "WhackaRaddish", false);
    host->stage().addChild(summary);
    for (int i = 0; i < 120 && !summary->txtMessage; ++i) host->step();
    ASSERT_TRUE(summary->txtMessage) << "the line did not show";
    ASSERT_EQ(summary->Background->numChildren(), 1);
    const double w = summary->Background->width(), h = summary->Background->height();
    EXPECT_NEAR(summary->Background->x(), 512 - w / 2, 0.5);
    EXPECT_NEAR(summary->Background->y(), 384 - h / 2, 0.5);
    EXPECT_NEAR(summary->txtMessage->y(), summary->Background->y() + 160, 0.5);

    tap({5, 5});  // the dimmed corner: nothing happens, nothing reaches below
    EXPECT_FALSE(summary->left());
    EXPECT_EQ(belowPresses, 0);

    tap(at(*summary->txtMessage, {summary->txtMessage->width() / 2, summary->txtMessage->height() / 2}));
    EXPECT_TRUE(summary->left());
    EXPECT_TRUE(main->navigationBusy());
    summary->destroy();
    EXPECT_EQ(summary->parent(), nullptr);
}

// Without its picture the summary still shows its line and leads on; under a modal screen a press
// on the line does nothing until the screen closes.
TEST_F(SummaryTest, AMissingPictureStillShowsTheLineAndAModalScreenHoldsTheLeave) {
    const auto empty = storage / "no-pictures";
    std::filesystem::create_directories(empty);
    pb::Files::setAppFolder(empty.string());
    auto summary = clsGames_EndOfLevelSummary::create(main.get(), "WhackaRaddish", false);
    host->stage().addChild(summary);
    for (int i = 0; i < 120 && !summary->txtMessage; ++i) host->step();
    pb::Files::setAppFolder("");
    ASSERT_TRUE(summary->txtMessage) << "the line did not show without the picture";
    EXPECT_EQ(summary->Background->numChildren(), 0);
    EXPECT_GE(tracedAt("End-of-level summary: the picture"), 0);

    const pb::Point line = at(*summary->txtMessage, {summary->txtMessage->width() / 2, summary->txtMessage->height() / 2});
    auto modal = pb::Sprite::create();
    main->pushModal(modal);
    tap(line);
    EXPECT_FALSE(summary->left()) << "a press under a modal screen leads nowhere";
    main->popModal(modal.get());
    tap(line);
    EXPECT_TRUE(summary->left());
    summary->destroy();
}

}  // namespace
