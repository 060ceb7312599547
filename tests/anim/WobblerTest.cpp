// Wobbling characters on scripted fingers: taps jump and wobble back, short pulls slide back,
// long pulls wobble, far pulls break loose; the shell's mouse-down flag is cleared at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "AnimFixture.h"
#include "anim/Wobbler.h"

namespace {

class WobblerTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        character = box(400, 300, 60, 60);
        clsSupport::setRandomSource([] { return 0.25; });  // jumps go straight down (90 degrees)
        wobbler = std::make_shared<Wobbler>(character);
        wobbler->onWobble = [this](Wobbler&) { ++wobbles; };
        wobbler->onTap = [this](Wobbler&) { ++taps; };
        wobbler->Reset();
        wobbler->Start();
    }
    void TearDown() override {
        wobbler->Destroy();
        AnimFixture::TearDown();
    }
    // Press on the character, move the finger by (dx, 0) over a few frames, release.
    void drag(double dx, bool release = true) {
        host->press(430, 330);
        for (int i = 1; i <= 4; ++i) {
            host->move(430 + dx * i / 4, 330);
            frames(1);
        }
        if (release) host->release(430 + dx, 330);
    }
    double offset() const { return std::hypot(character->x() - 400, character->y() - 300); }
    // The global "Wobble" sound is asked for by name; with no resources loaded each ask is logged.
    long wobbleSounds() const { return std::count(trace.begin(), trace.end(), "Sound 'Wobble' not found!"); }

    std::shared_ptr<pb::Sprite> character;
    std::shared_ptr<Wobbler> wobbler;
    int wobbles = 0, taps = 0;
};

TEST_F(WobblerTest, ATapJumpsSeventyFivePixelsAndWobblesBackInASecond) {
    host->press(430, 330);
    host->release(430, 330);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(wobbler->jumpOut());
    host->press(430, 330);  // a tap while it jumps out does nothing
    host->release(430, 330);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(wobbleSounds(), 0);
    frames(6);  // 0.2 s
    EXPECT_EQ(wobbleSounds(), 1);  // "Wobble" as the return starts
    EXPECT_NEAR(character->x(), 400, 1e-6);
    EXPECT_NEAR(character->y(), 375, 1e-6);
    EXPECT_EQ(wobbles, 1);  // the wobble starts at the end of the jump
    EXPECT_TRUE(wobbler->wobbling());
    frames(31);
    EXPECT_FALSE(wobbler->wobbling());
    EXPECT_NEAR(offset(), 0, 1e-6);
}

TEST_F(WobblerTest, ReleasesTellTapsSlideBacksWobblesAndBreakingLoose) {
    struct Case {
        double finger;
        int taps, wobbles;
        double heldOffset;  // where the character stands just before the release
    };
    const Case cases[] = {
        {15, 1, 1, 0},     // not past the 20 px a drag needs: a tap (which jumps, then wobbles)
        {60, 0, 0, 30},    // pulled 30 px: slides back quietly
        {100, 0, 1, 50},   // pulled 50 px: wobbles back
        {190, 0, 1, -1},   // broke loose while held: wobbling before the release
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finger);
        wobbler->Reset();
        wobbler->Start();
        taps = wobbles = 0;
        main->IsMouseDown = true;
        drag(c.finger, false);
        if (c.heldOffset >= 0) EXPECT_NEAR(offset(), c.heldOffset, 1e-6);
        else EXPECT_TRUE(wobbler->wobbling());
        host->release(430 + c.finger, 330);
        if (c.taps == 0) EXPECT_FALSE(main->IsMouseDown);
        EXPECT_EQ(taps, c.taps);
        frames(8);
        EXPECT_EQ(wobbles, c.wobbles);
        frames(40);
        EXPECT_NEAR(offset(), 0, 1e-6) << "back at rest";
    }
}

TEST_F(WobblerTest, HeldFarAwayItStopsAtTheLimitAndTheLaterReleaseChangesNothing) {
    host->press(430, 330);
    host->move(480, 330);
    frames(1);  // the drag starts
    host->move(530, 330);  // 100 px: scaled 50, inside the 75 limit
    frames(1);
    EXPECT_NEAR(character->x(), 450, 1e-6);
    host->move(630, 330);  // 200 px: scaled 100, beyond 75: held at the limit, then loose
    frames(1);
    EXPECT_NEAR(character->x(), 475, 1e-6);
    EXPECT_TRUE(wobbler->wobbling());
    EXPECT_EQ(wobbles, 1);
    host->release(630, 330);
    EXPECT_EQ(wobbles, 1);
    EXPECT_EQ(taps, 0);
}

TEST_F(WobblerTest, ResetDuringAWobblePutsItAtRestAndTapOptionsHold) {
    host->press(430, 330);
    host->release(430, 330);
    frames(10);
    ASSERT_TRUE(wobbler->wobbling());
    wobbler->Reset();
    EXPECT_NEAR(offset(), 0, 1e-9);
    EXPECT_FALSE(wobbler->wobbling());
    frames(10);
    EXPECT_NEAR(offset(), 0, 1e-9);  // the held tween does not pull it away again

    wobbler->Start();
    wobbler->tapEnabled = false;
    host->press(430, 330);
    host->release(430, 330);
    EXPECT_EQ(taps, 1);  // from before the reset only
    EXPECT_FALSE(wobbler->jumpOut());
    drag(100);  // drags still work
    frames(8);
    EXPECT_EQ(wobbles, 2);
}

TEST_F(WobblerTest, WithACollectionATapWhileWobblingPlaysNothingButReportsTheTap) {
    wobbler->Destroy();
    auto sounds = SoundCollection::GetFromFilenames({"_data/sounds/none/a.mp3", "_data/sounds/none/b.mp3",
                                                     "_data/sounds/none/c.mp3"});
    auto hit = box(400, 300, 60, 60);
    wobbler = std::make_shared<Wobbler>(hit, character, sounds);
    EXPECT_EQ(hit->alpha(), 0);
    EXPECT_FALSE(character->mouseEnabled());
    wobbler->firstWobbleSound = 2;
    wobbler->onTap = [this](Wobbler&) { ++taps; };
    wobbler->Reset();
    wobbler->Start();
    host->press(430, 330);
    host->release(430, 330);
    EXPECT_EQ(sounds->lastSound, sounds->sounds[2]);
    frames(10);
    ASSERT_TRUE(wobbler->wobbling());
    auto before = sounds->lastSound;
    host->press(430, 330);
    host->release(430, 330);
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(sounds->lastSound, before);
    EXPECT_FALSE(wobbler->jumpOut());
    EXPECT_EQ(wobbleSounds(), 0) << "a tapped character with its own sounds is heard once, at the tap";
}

}  // namespace
