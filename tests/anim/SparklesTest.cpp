// Hint sparkles: the controller's one-at-a-time sequence over a page's items, its log lines and
// pause rules, and where a sparkler's sparkles start and how they rise and recycle.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "AnimFixture.h"
#include "anim/Placeholder.h"
#include "anim/SparklersController.h"
#include "platform/ClipLibrary.h"

namespace {

// Drives hint sparkles with simulated frames and taps instead of real time. Three boxes act as
// page items for the controller, which waits, lets one untapped item sparkle, and moves on when
// that item is tapped. The later tests work on a Sparkler directly: they stop its timer or run no
// frames, call generate() by hand, and watch sparkles leave the idle pool and come back. Reset
// comes before Start there, since it fills the pool.
class SparklesTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        Sparkler::sheetBitmap = [](const std::string&) { return picture(12, 12); };
        controller = std::make_shared<SparklersController>();
        a = box(100, 100, 80, 80);
        b = box(300, 100, 80, 80);
        c = box(500, 100, 80, 80);
    }
    void TearDown() override {
        // The controller is shut down before the base TearDown takes the stage away.
        controller->Destroy();
        controller.reset();
        Sparkler::sheetBitmap = nullptr;
        AnimFixture::TearDown();
    }
    void tapOn(const pb::DisplayObjectPtr& obj) {
        // (40, 40) is the middle of an 80 x 80 box in its own coordinates; the host wants stage
        // coordinates. The boxes stand 200 apart, so a tap reaches one of them only.
        pb::Point p = obj->localToGlobal({40, 40});
        host->press(p.x, p.y);
        host->release(p.x, p.y);
    }
    bool showing(int i) const { return controller->items()[i].sparkler->isRunning(); }
    // Counted in frames, at 30 frames a second.
    static constexpr int kTwoSeconds = 60;

    std::shared_ptr<SparklersController> controller;
    std::shared_ptr<pb::Sprite> a, b, c;
};

TEST_F(SparklesTest, UntappedItemsSparkleOneAtATimeTwoSecondsApart) {
    controller->Add(a);
    controller->Add(b);
    controller->Add(c);
    controller->Reset();
    controller->Start();
    // Frame 59 must show nothing and frame 60 the first hint, which pins the wait to the exact
    // frame.
    frames(kTwoSeconds - 1);
    EXPECT_FALSE(showing(0));
    frames(1);
    EXPECT_TRUE(showing(0));
    EXPECT_TRUE(controller->sparkling());

    tapOn(b);  // while A sparkles: B is only marked
    EXPECT_TRUE(controller->items()[1].tapped);
    EXPECT_TRUE(showing(0));

    tapOn(a);  // A stops; the hint moves on 2 s later, past B to C
    EXPECT_FALSE(showing(0));
    EXPECT_FALSE(controller->sparkling());
    // One wait is enough to reach C: skipping the tapped B costs no wait of its own.
    frames(kTwoSeconds);
    EXPECT_FALSE(showing(1));
    EXPECT_TRUE(showing(2));

    tapOn(c);
    // Three full waits pass with every item tapped, so a hint that was still scheduled would have
    // shown by now.
    frames(3 * kTwoSeconds);
    EXPECT_FALSE(controller->sparkling());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(showing(i)) << i;

    // A reset makes every item untapped again.
    controller->Reset();
    controller->Start();
    frames(kTwoSeconds);
    EXPECT_TRUE(showing(0));
}

TEST_F(SparklesTest, ATapDuringTheWaitRestartsIt) {
    controller->Add(a);
    controller->Add(b);
    controller->Start();
    // The first wait would end at frame 60, but the tap at frame 45 moves that to 45 + 60 = 105.
    // Frame 90 is therefore still empty, and the last 15 frames reach 105.
    frames(45);
    tapOn(b);
    frames(45);  // 3 s after the start, 1.5 s after the tap
    EXPECT_FALSE(showing(0));
    frames(15);
    EXPECT_TRUE(showing(0));
}

TEST_F(SparklesTest, PausingCancelsTheWaitAndFreezesAShowingHint) {
    controller->Add(a);
    controller->Add(b);
    controller->Start();
    // Half of the wait is used up before the pause. After Resume the full 60 frames are needed
    // again, not the remaining 30.
    frames(30);
    controller->Pause();
    frames(90);
    EXPECT_FALSE(showing(0));
    controller->Resume();
    frames(kTwoSeconds - 1);
    EXPECT_FALSE(showing(0));
    frames(1);
    ASSERT_TRUE(showing(0));

    frames(40);  // sparkles in flight
    auto& sparkler = *controller->items()[0].sparkler;
    // An unchanged pool size after the pause means that no sparkle was emitted and none finished;
    // the exact y values show that none moved.
    size_t pooled = sparkler.particlePool().size();
    std::vector<double> ys;
    for (auto& p : sparkler.particles()) ys.push_back(p->y());
    controller->Pause();
    frames(90);
    EXPECT_EQ(sparkler.particlePool().size(), pooled);
    for (size_t i = 0; i < ys.size(); ++i) EXPECT_EQ(sparkler.particles()[i]->y(), ys[i]) << i;
    controller->Resume();
    // Longer than one wait, so a wait started by Resume would have ended and brought up B.
    frames(kTwoSeconds + 10);
    EXPECT_FALSE(showing(1));  // resuming a showing hint schedules nothing
    EXPECT_TRUE(showing(0));
}

TEST_F(SparklesTest, LogsANullTargetAndASecondShowNext) {
    EXPECT_EQ(controller->Add(nullptr), nullptr);
    EXPECT_TRUE(traced("Null Target in SparklersController.Add(): null"));
    auto spot = box(0, 0, 10, 10);
    spot->setName("Drum_sprkl");
    // With a null target the log line names the spot instead, and the item is still refused.
    EXPECT_EQ(controller->Add(nullptr, spot), nullptr);
    EXPECT_TRUE(traced("Null Target in SparklersController.Add(): Drum_sprkl"));
    EXPECT_TRUE(controller->items().empty());

    controller->Add(a);
    controller->Add(b);
    controller->Start();
    // Called directly, ShowNext skips the two-second wait and shows A at once. The second call
    // only logs: A goes on and B stays dark.
    controller->ShowNext();
    controller->ShowNext();
    EXPECT_TRUE(traced("SparklersController.ShowNext called while sparkling? Something's wrong here..."));
    EXPECT_TRUE(showing(0));
    EXPECT_FALSE(showing(1));
}

TEST_F(SparklesTest, WithoutItemsItNeverRunsNorListens) {
    // Compared with a count taken beforehand, since other parts of the stage may have listeners of
    // their own.
    size_t presses = main->stageMouseDownCount();
    controller->Start();
    EXPECT_FALSE(controller->isRunning());
    EXPECT_EQ(main->stageMouseDownCount(), presses);
}

TEST_F(SparklesTest, APlaceholderSparklesAtWholeOffsetsWithinFiftyAndEachSparkleRises) {
    auto marker = std::make_shared<Placeholder>();
    marker->setX(400);
    marker->setY(300);
    scene->addChild(marker);
    auto sparkler = std::make_shared<Sparkler>(marker, 6);
    sparkler->Reset();
    EXPECT_TRUE(sparkler->circular());
    EXPECT_EQ(sparkler->parent(), scene.get());
    // The sparkler becomes a sibling directly above its target, not a child of it.
    EXPECT_EQ(scene->getChildIndex(sparkler), scene->getChildIndex(marker) + 1);
    // Six sparkles are spread over 2500 ms, which gives one about every 417 ms.
    EXPECT_DOUBLE_EQ(sparkler->timer().timer->delay(), 2500.0 / 6);
    sparkler->Start();
    sparkler->timer().stop();  // emit by hand
    std::set<int> seenX;
    for (int round = 0; round < 7; ++round) {
        for (int i = 0; i < 6; ++i) {
            ASSERT_FALSE(sparkler->particlePool().empty()) << round;
            // generate() takes the last idle sparkle, so it is picked up here before the call
            // removes it from the pool.
            auto p = sparkler->particlePool().back();
            sparkler->generate();
            EXPECT_TRUE(p->visible());
            EXPECT_EQ(p->x(), std::round(p->x()));
            EXPECT_EQ(p->y(), std::round(p->y()));
            EXPECT_LE(std::abs(p->x()), 50);
            EXPECT_LE(std::abs(p->y()), 50);
            // y grows downwards, so a rising sparkle ends at a smaller y and the difference is
            // positive.
            double rise = p->y() - p->endY;
            EXPECT_GE(rise, 30);
            EXPECT_LT(rise, 75);
            seenX.insert(int(p->x()));
        }
        // At 30 frames a second 110 frames are about 3.67 s, more than the 3.25 s a sparkle can
        // last, so all six are idle again for the next round.
        frames(110);  // fade-in 0.25 s plus at most 3 s of life
    }
    // 42 sparkles were emitted; more than five different x values show that the offsets really
    // vary.
    EXPECT_GT(seenX.size(), 5u);
    // Never more than six in flight, and the pool refills as they finish.
    EXPECT_LE(sparkler->particles().size(), 6u);
    sparkler->Stop();
    for (auto& p : sparkler->particles()) EXPECT_FALSE(p->visible());
    sparkler->Destroy();
}

TEST_F(SparklesTest, OnADrawnShapeSparklesStartOnItsPixelsAndAfterElevenMissesAnywhere) {
    // A ring: its bounds are 200 x 200 but only the band near the edge is drawn.
    auto ring = pb::Sprite::create();
    ring->graphics().beginFill(0xFF0000);
    ring->graphics().drawCircle(100, 100, 100);
    ring->graphics().drawCircle(100, 100, 50);  // even-odd: the middle stays empty
    ring->graphics().endFill();
    ring->setX(200);
    ring->setY(200);
    scene->addChild(ring);
    auto sparkler = std::make_shared<Sparkler>(ring, 6);
    sparkler->Reset();
    sparkler->Start();
    sparkler->timer().stop();  // emit by hand
    for (int i = 0; i < 30; ++i) {
        auto p = sparkler->particlePool().back();
        sparkler->generate();
        // Sparkle positions are local to the sparkler, while hitTestPoint expects stage
        // coordinates.
        pb::Point stage = sparkler->localToGlobal({p->x(), p->y()});
        EXPECT_TRUE(ring->hitTestPoint(stage.x, stage.y, true)) << p->x() << "," << p->y();
        // 100 frames are about 3.33 s, just over the longest life of 3.25 s. Thirty sparkles from
        // a pool of six need this refill after every sixth.
        if (sparkler->particlePool().empty()) frames(100);  // every sparkle done and back in the pool
    }
    // A shape no point can hit: the 12th draw is used, inside the bounds.
    auto hollow = pb::Sprite::create();
    hollow->graphics().lineStyle(0.001, 0);
    hollow->graphics().drawRect(0, 0, 100, 100);
    scene->addChild(hollow);
    auto s2 = std::make_shared<Sparkler>(hollow, 1);
    s2->Reset();
    s2->Start();
    // No frames run after Start, so the timer cannot tick and need not be stopped here.
    s2->generate();
    auto& p = s2->particles()[0];
    EXPECT_TRUE(p->visible());
    EXPECT_GE(p->x(), s2->bounds().left());
    EXPECT_LE(p->x(), s2->bounds().right());
}

TEST_F(SparklesTest, ATickWithSixInFlightEmitsNothingAndAStoppedSparklerRestartsWithItsIdleOnes) {
    auto sparkler = std::make_shared<Sparkler>(a, 6);
    sparkler->Reset();
    sparkler->Start();
    for (int i = 0; i < 6; ++i) sparkler->generate();
    EXPECT_TRUE(sparkler->particlePool().empty());
    sparkler->generate();  // nothing left to emit
    int visible = 0;
    for (auto& p : sparkler->particles()) visible += p->visible();
    EXPECT_EQ(visible, 6);
    sparkler->Stop();
    sparkler->Start();
    // Stop hides the sparkles but does not return them to the pool, so a restart finds none idle.
    // Only Reset brings all six back.
    EXPECT_TRUE(sparkler->particlePool().empty());
    sparkler->Reset();
    EXPECT_EQ(sparkler->particlePool().size(), 6u);
}

TEST_F(SparklesTest, SceneFilesMakePlaceholdersWithoutTheirDesignersMark) {
    Placeholder::registerClass();
    auto timeline = std::make_shared<pb::MovieClip::Timeline>();
    pb::MovieClip::Span mark;
    mark.name = "crossHairs";
    mark.content = 0;
    timeline->spans.push_back(mark);
    // The factory supplies a real sprite for the span, so the child would be found by name if
    // Placeholder did not drop it.
    auto marker = std::make_shared<Placeholder>(timeline, [](const pb::MovieClip::Span&) {
        return std::static_pointer_cast<pb::DisplayObject>(pb::Sprite::create());
    });
    EXPECT_EQ(marker->getChildByName("crossHairs"), nullptr);
    EXPECT_TRUE(pb::ClipLibrary::hasClass("Placeholder"));
}

}  // namespace
