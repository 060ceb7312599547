// The thrown object: the throw keeps the last drag frame's movement, gravity and the speed cap,
// bounces off walls, ceiling and floor, rest, launches, and reset.
#include <gtest/gtest.h>

#include <cmath>

#include "AnimFixture.h"
#include "anim/ZazevAzez.h"

namespace {

// Drives a 40 by 40 px ball through a ZazevAzez frame by frame and compares its place, speed and
// spin with numbers worked out by hand. A flight begins either when a scripted finger lets go of a
// drag or when startFlight() is called, and frames() then advances it. The box it bounces in is
// the static ZazevAzez::bounds, which outlives a single object, so SetUp fills it before each test
// and TearDown clears it once the object is destroyed.
class ZazevAzezTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        ball = pb::Sprite::create();
        ball->graphics().beginFill(0xCC3300);
        ball->graphics().drawRect(-20, -20, 40, 40);  // centred on its registration point
        ball->graphics().endFill();
        ball->setX(300);
        ball->setY(300);
        scene->addChild(ball);
        ZazevAzez::bounds = pb::Rect{0, 0, 1000, 700};
        thrown = std::make_shared<ZazevAzez>(ball);
    }
    void TearDown() override {
        thrown->Destroy();
        ZazevAzez::bounds.reset();
        AnimFixture::TearDown();
    }
    std::shared_ptr<pb::Sprite> ball;
    std::shared_ptr<ZazevAzez> thrown;
};

// The finger goes 32 px sideways in all, but only the step in the last frame, from 320 to 332,
// becomes the speed of 12. Spin is a tenth of that, 1.2 degrees a frame. The next frame moves the
// ball by the old speed first (332 + 12 = 344, 270 - 30 = 240), and gravity then adds 5, so -30
// becomes -25.
TEST_F(ZazevAzezTest, AThrowKeepsTheLastDragFramesMovement) {
    host->press(300, 300);
    host->move(320, 300);
    frames(1);  // the drag starts
    frames(1);  // the ball follows to 320
    host->move(332, 270);
    frames(1);  // last frame: (12, -30)
    host->release(332, 270);
    EXPECT_TRUE(thrown->flying);
    EXPECT_DOUBLE_EQ(thrown->speedX, 12);
    EXPECT_DOUBLE_EQ(thrown->speedY, -30);
    EXPECT_DOUBLE_EQ(thrown->speedRotate, 1.2);
    frames(1);
    EXPECT_DOUBLE_EQ(ball->x(), 344);
    EXPECT_DOUBLE_EQ(ball->y(), 240);
    EXPECT_DOUBLE_EQ(thrown->speedY, -25);
    EXPECT_DOUBLE_EQ(ball->rotation(), 1.2);
}

TEST_F(ZazevAzezTest, BouncesOffWallsCeilingAndFloorAndComesToRest) {
    struct Case {
        const char* name;
        pb::Point at;
        double vx, vy;
        double x, y, speedX, speedY;  // after one frame
        bool flying;
    };
    // Rows are worked as move, add 5 of gravity, then bounce. At the right wall 970 + 20 = 990
    // would put the edge at 1010, so the ball goes back to 1000 - 20 - 1 = 979. At the ceiling -15
    // + 5 = -10 becomes 10. On the fast floor row 25 + 5 = 30 is reversed and halved to -15, and
    // the sideways 30 is halved to 15.
    const Case cases[] = {
        {"a fall at the cap stays at it", {300, 100}, 0, 60, 300, 160, 0, 60, true},
        {"right wall at 20: put 1 px inside, reversed", {970, 300}, 20, -5, 1000 - 21, 295, -20, 0, true},
        {"right wall at 8: the same, quietly", {985, 300}, 8, -5, 1000 - 21, 295, -8, 0, true},
        {"left wall", {15, 300}, -12, -5, 21, 295, 12, 0, true},
        {"ceiling", {300, 25}, 0, -15, 300, 21, 0, 10, true},
        {"floor at 18 with 6 sideways: rests where it is", {300, 690}, 6, 13, 306, 703, 3, -9, false},
        {"floor bounce too fast to rest", {300, 680}, 30, 25, 330, 705, 15, -15, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        thrown->Reset();
        thrown->Start();
        thrown->setPos(c.at.x, c.at.y);
        thrown->startFlight();
        thrown->speedX = c.vx;
        thrown->speedY = c.vy;
        thrown->speedRotate = c.vx * 0.1;
        double spin = thrown->speedRotate;
        frames(1);
        // The edges are those of the turned picture's box, a little wider after the turn.
        const double turned = (ball->width() - 40) / 2;
        // Turned by 2 degrees the square is about 41.4 px wide, so at the right wall the ball
        // stands about 0.7 px further in than the table says.
        EXPECT_NEAR(ball->x(), c.x + (c.x > 500 ? -turned : c.x < 100 ? turned : 0), 1e-9);
        EXPECT_NEAR(ball->y(), c.y, 1e-9);
        EXPECT_EQ(thrown->flying, c.flying);
        if (c.flying) {
            EXPECT_NEAR(thrown->speedX, c.speedX, 1e-9);
            EXPECT_NEAR(thrown->speedY, c.speedY, 1e-9);
            if (c.vx != c.speedX && c.speedX == -c.vx) EXPECT_NEAR(thrown->speedRotate, -spin, 1e-9);
        } else {
            // The 3 and -9 in the resting row are the speeds of the bounce itself; coming to rest
            // then clears both.
            EXPECT_EQ(thrown->speedX, 0);
            EXPECT_EQ(thrown->speedY, 0);
        }
    }
    // Left alone, a throw ends at rest inside the box.
    thrown->Reset();
    thrown->Start();
    thrown->startFlight(25);
    frames(300);
    EXPECT_FALSE(thrown->flying);
    EXPECT_GE(ball->x(), 0);
    EXPECT_LE(ball->x(), 1000);
}

TEST_F(ZazevAzezTest, LaunchesUpwardsAndResetEndsAFlightAtTheOrigin) {
    for (int i = 0; i < 20; ++i) {
        thrown->Reset();
        thrown->Start();
        thrown->startFlight(20);
        EXPECT_NEAR(std::hypot(thrown->speedX, thrown->speedY), 20, 1e-9);
        // With y growing downwards atan2 gives -90 for straight up; adding 360 makes it 270, the
        // middle of the allowed range.
        double angle = std::atan2(thrown->speedY, thrown->speedX) * 180 / M_PI + 360;
        EXPECT_GE(angle, 240 - 1e-9);
        EXPECT_LT(angle, 300);
    }
    frames(5);
    EXPECT_TRUE(thrown->flying);
    size_t framesBefore = main->enterFrameCount();
    thrown->Reset();
    EXPECT_FALSE(thrown->flying);
    // A flight holds one frame listener, and Reset has to give it back.
    EXPECT_EQ(main->enterFrameCount(), framesBefore - 1);
    EXPECT_EQ(ball->x(), 300);
    EXPECT_EQ(ball->y(), 300);
    EXPECT_EQ(ball->rotation(), 0);

    // Paused, a flight holds still.
    thrown->Start();
    thrown->startFlight(20);
    frames(1);
    thrown->Pause();
    double y = ball->y();
    frames(5);
    EXPECT_EQ(ball->y(), y);
}

TEST_F(ZazevAzezTest, WithoutBoundsAFlightIsRefusedAndLogged) {
    ZazevAzez::bounds.reset();
    thrown->startFlight(20);
    EXPECT_FALSE(thrown->flying);
    EXPECT_GE(tracedAt("ZazevAzez.startFlight(): no bounds"), 0);
    EXPECT_EQ(ZazevAzez::cMain, main.get());  // set by the post-load step
}

}  // namespace
