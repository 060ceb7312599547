// Particles: four tweens towards their end values, one report per run, pause, self-removal, and
// the radial burst's paths, fades, delays and completion.
#include <gtest/gtest.h>

#include <cmath>

#include "AnimFixture.h"
#include "anim/Particle.h"
#include "anim/clsParticleBurst.h"

namespace {

class ParticleTest : public AnimFixture {};

TEST_F(ParticleTest, ReachesItsEndValuesAndReportsOncePerRun) {
    auto p = Particle::create(picture(10, 6), scene);
    ASSERT_EQ(p->parent(), scene.get());
    EXPECT_FALSE(p->mouseEnabled());
    EXPECT_DOUBLE_EQ(p->bitmap()->x(), -5);  // centred on its origin
    EXPECT_DOUBLE_EQ(p->bitmap()->y(), -3);
    int reports = 0;
    // Setting a callback also keeps the particle alive at the end of a run; without one it
    // destroys itself, and the second run below would have nothing to move.
    p->onComplete = [&](Particle&) { ++reports; };
    p->endX = 100;
    p->endY = -40;
    p->endAlpha = 0.25;
    p->endRotation = 90;
    p->endScale = 2;
    // Shorter than the other tweens, which take 1 s, so the check at 15 frames can show that one
    // finished tween does not yet make a report.
    p->setRotationDuration(0.5);
    p->Start();
    frames(15);  // 0.5 s: rotation done, the others half way (linear)
    EXPECT_DOUBLE_EQ(p->rotation(), 90);
    EXPECT_NEAR(p->x(), 50, 1e-6);
    EXPECT_EQ(reports, 0);
    frames(15);
    EXPECT_EQ(reports, 1);
    EXPECT_DOUBLE_EQ(p->x(), 100);
    EXPECT_DOUBLE_EQ(p->y(), -40);
    EXPECT_DOUBLE_EQ(p->alpha(), 0.25);
    EXPECT_DOUBLE_EQ(p->scaleX(), 2);
    EXPECT_DOUBLE_EQ(p->scaleY(), 2);
    // A second run goes from where it stands and reports once more.
    p->endX = 0;
    p->Start();
    // A run takes 30 frames. Stopping at 29 and then going two further brackets the end without
    // depending on the exact frame of the report.
    frames(29);
    EXPECT_EQ(reports, 1);
    frames(2);
    EXPECT_EQ(reports, 2);
    EXPECT_DOUBLE_EQ(p->x(), 0);
}

TEST_F(ParticleTest, PauseFreezesAllFourTweensAndResumeContinues) {
    auto p = Particle::create(picture(), scene);
    p->endX = 90;
    p->endRotation = 90;
    p->Start();
    frames(10);
    // Ten of 30 frames are done, so x is 30. The 20 frames after Resume must cover the rest, which
    // shows that the 30 paused frames did not count.
    double x = p->x(), r = p->rotation();
    p->Pause();
    frames(30);
    EXPECT_DOUBLE_EQ(p->x(), x);
    EXPECT_DOUBLE_EQ(p->rotation(), r);
    p->Resume();
    frames(20);
    EXPECT_DOUBLE_EQ(p->x(), 90);
}

TEST_F(ParticleTest, WithoutOnCompleteItDestroysItselfAndLeavesItsContainer) {
    auto p = Particle::create(picture(), scene);
    p->Start();
    frames(31);
    EXPECT_EQ(p->parent(), nullptr);
    EXPECT_EQ(p->bitmap(), nullptr);
    EXPECT_EQ(scene->numChildren(), 0);
}

TEST_F(ParticleTest, TwoHundredParticlesInFlightLeaveNoneBehind) {
    auto holder = pb::Sprite::create();
    scene->addChild(holder);
    auto pic = picture();
    for (int i = 0; i < 200; ++i) {
        auto p = Particle::create(pic, holder);
        p->endX = i;
        p->endY = -i;
        // Alpha takes from 0.5 s to 1.1 s. The position tweens still need 1 s, so a particle whose
        // fade is done at 0.5 s must stay until they finish. By frame 40, at 1.33 s, even the
        // longest fade is over.
        p->setAlphaDuration(0.5 + (i % 7) * 0.1);
        p->Start();
    }
    EXPECT_EQ(holder->numChildren(), 200);
    frames(20);
    EXPECT_EQ(holder->numChildren(), 200);  // all still in flight at 0.67 s
    frames(20);
    EXPECT_EQ(holder->numChildren(), 0);
}

// ---- Burst ----

std::shared_ptr<clsParticleBurstSettings> settings(int n) {
    auto s = std::make_shared<clsParticleBurstSettings>();
    s->numberOfParticles = n;
    // Equal bounds leave the random radius no choice, so end points can be compared with fixed
    // numbers.
    s->radius_Min = s->radius_Max = 100;
    s->particleImageScale_Start = 1;
    s->particleImageScale_End = 1;
    s->UseBezier = false;
    s->steps = 10;
    return s;
}

TEST_F(ParticleTest, EvenlySpacedBurstPointsDownLeftUpAndRight) {
    clsParticleBurst burst(main.get(), settings(4), picture());
    // The angles are 360 * (i + 1) / 4, so the first particle goes to 90 degrees and the last to
    // 360. With y growing downwards, 90 degrees points down.
    const pb::Point expected[] = {{0, 100}, {-100, 0}, {0, -100}, {100, 0}};
    ASSERT_EQ(burst.particles().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(burst.particles()[i].end.x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(burst.particles()[i].end.y, expected[i].y, 1e-9) << i;
    }
}

TEST_F(ParticleTest, BezierWithZeroOffsetsEasesAlongTheStraightLine) {
    auto s = settings(1);
    s->UseBezier = true;
    s->randomAngles = false;
    auto burst = std::make_shared<clsParticleBurst>(main.get(), s, picture());
    const auto& rec = burst->particles()[0];  // towards 360 degrees: (100, 0)
    for (int step = 1; step <= 10; ++step) {
        burst->step();
        double t = step / 10.0;
        // With zero offsets the control points fall on the two ends, and the cubic reduces to 3t^2
        // - 2t^3. Step 1 gives 2.8, step 5 gives 50 and step 10 gives 100.
        EXPECT_NEAR(rec.holder->x(), 100 * (3 * t * t - 2 * t * t * t), 1e-9) << step;
        EXPECT_NEAR(rec.holder->y(), 0, 1e-9);
    }
}

TEST_F(ParticleTest, FinaleSettingsFadeInOutAndCallBackOneFrameAfterTheLast) {
    auto s = std::make_shared<clsParticleBurstSettings>(*main->gc->pages_GameFinale_ParticleBurst);
    int calls = 0;
    auto burst = std::make_shared<clsParticleBurst>(main.get(), s, picture(), [&](clsParticleBurst&) { ++calls; });
    scene->addChild(burst);
    ASSERT_EQ(burst->particles().size(), 10u);
    for (auto& p : burst->particles()) {
        EXPECT_EQ(p.holder->alpha(), 0);
        EXPECT_EQ(p.holder->scaleX(), 0);
    }
    burst->start();
    // Taken from the first particle and later expected of the others too: one radius holds for the
    // whole burst.
    double radius = std::hypot(burst->particles()[0].end.x, burst->particles()[0].end.y);
    EXPECT_GE(radius, 90 - 1e-9);
    EXPECT_LE(radius, 120 + 1e-9);
    EXPECT_NEAR(radius, std::round(radius), 1e-9);  // whole-number bounds draw whole numbers
    frames(10);
    EXPECT_NEAR(burst->particles()[0].holder->alpha(), 1, 1e-9);
    // The fade starts once the share of steps done exceeds 0.75: 22 / 30 is 0.733, 23 / 30 is
    // 0.767.
    frames(12);  // step 22: 22/30 is not above 0.75
    EXPECT_NEAR(burst->particles()[0].holder->alpha(), 1, 1e-9);
    frames(1);  // step 23 fades
    EXPECT_NEAR(burst->particles()[0].holder->alpha(), 0.9, 1e-9);
    frames(7);  // step 30: on the circle
    for (auto& p : burst->particles()) {
        EXPECT_NEAR(std::hypot(p.holder->x(), p.holder->y()), radius, 1e-9);
    }
    // Alpha 0.9 at step 23 reaches 0 at step 32 (about nine fades); inactive from then.
    int framesUntilCall = 0;
    // The activity is read before the frame is run. When nobody is active, that one further frame
    // must already have made the call, so the loop ends there and a later call fails the check
    // below.
    while (calls == 0 && framesUntilCall < 30) {
        bool anyActive = false;
        for (auto& p : burst->particles()) anyActive |= p.active;
        frames(1);
        ++framesUntilCall;
        if (!anyActive) break;
    }
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(burst->started());
    for (auto& p : burst->particles()) EXPECT_FALSE(p.active);
    frames(3);
    EXPECT_EQ(calls, 1);  // it left the frame list
}

TEST_F(ParticleTest, ParticleDelayHoldsEachParticleBackByItsIndex) {
    auto s = settings(3);
    // Each index waits two steps more than the one before: particle 0 moves on step 1, particle 1
    // on step 3, and particle 2 has moved by step 5.
    s->particleDelay = 2;
    auto burst = std::make_shared<clsParticleBurst>(main.get(), s, picture());
    auto moved = [&](int i) { return burst->particles()[i].stepCount > 0; };
    burst->step();
    burst->step();
    EXPECT_TRUE(moved(0));
    EXPECT_FALSE(moved(1));
    burst->step();
    EXPECT_TRUE(moved(1));
    EXPECT_FALSE(moved(2));
    burst->step();
    burst->step();
    EXPECT_TRUE(moved(2));
}

TEST_F(ParticleTest, StoppedBurstKeepsItsStateAndEmptyBurstCallsBackAtOnce) {
    auto burst = std::make_shared<clsParticleBurst>(main.get(), settings(2), picture());
    burst->start();
    frames(3);
    int steps = burst->particles()[0].stepCount;
    burst->stop();
    frames(5);
    EXPECT_EQ(burst->particles()[0].stepCount, steps);
    // Starting again goes on from the stored step count; it does not put the particles back to the
    // beginning.
    burst->start();
    frames(1);
    EXPECT_EQ(burst->particles()[0].stepCount, steps + 1);

    int calls = 0;
    auto empty = std::make_shared<clsParticleBurst>(main.get(), settings(0), picture(),
                                                    [&](clsParticleBurst&) { ++calls; });
    // With no particles there is nothing to wait for, so the first frame already brings the
    // callback.
    empty->start();
    frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(ParticleTest, BadSettingsAreLoggedAndRunWithOneStepAndScaleOne) {
    auto s = std::make_shared<clsParticleBurstSettings>();
    s->steps = 0;
    s->numberOfParticles = 2;
    auto burst = std::make_shared<clsParticleBurst>(main.get(), s, picture());
    EXPECT_GE(tracedAt("clsParticleBurst: settings need"), 0);
    // Zero steps would mean dividing by zero when progress is worked out. Run as one step, the
    // burst ends at once with scale 1 and finite positions.
    burst->step();
    EXPECT_EQ(burst->particles()[0].holder->scaleX(), 1);
    EXPECT_TRUE(std::isfinite(burst->particles()[0].holder->x()));
    // A reset after the count grew builds the missing particles.
    s->numberOfParticles = 5;
    burst->reset();
    EXPECT_EQ(burst->particles().size(), 5u);
    EXPECT_EQ(burst->numChildren(), 5);
}

}  // namespace
