// Tweens and eases: exact endpoints, replacement of properties, relative values, delay, kills,
// dead targets, pause and restart, plain numbers and display objects.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/DelayedCalls.h"
#include "platform/DisplayObject.h"
#include "platform/DisplayTween.h"
#include "platform/Ease.h"
#include "platform/Log.h"
#include "platform/Timer.h"
#include "platform/Tween.h"

using namespace pb;

namespace {
// The unnamed namespace gives each test file its own kFrame and frames(), so equal names do not
// clash when the files are linked together.
constexpr double kFrame = 1.0 / 30.0;

void frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) Clock::advance(dt);
}

/// A tweenable object with two numeric fields, held by shared_ptr like the app's objects.
struct Thing {
    double x = 0, y = 0;
};

// Builds one property to animate, with its end value, for the target t. A name other than "x"
// selects y.
TweenValue prop(const std::shared_ptr<Thing>& t, const std::string& name, double end) {
    // The accessors capture a raw pointer on purpose. A captured shared_ptr would keep the Thing
    // alive through its own tween, and the dead-target test could not work. In return, they may be
    // called only while the Thing exists.
    Thing* p = t.get();
    double Thing::*field = name == "x" ? &Thing::x : &Thing::y;
    return {TweenProperty{name, [p, field] { return p->*field; }, [p, field](double v) { p->*field = v; }}, end};
}

class TweenTest : public ::testing::Test {
protected:
    // Time is global, so each test that moves it starts from a fresh clock. The Ease tests are
    // pure functions and do without this fixture.
    void SetUp() override { Clock::reset(); }
    void TearDown() override { Clock::reset(); }
};
}  // namespace

TEST(Ease, EveryEaseHasExactEndpoints) {
    for (Ease e : kAllEases) {
        EXPECT_EQ(applyEase(e, 0.0), 0.0) << easeName(e);
        EXPECT_EQ(applyEase(e, 1.0), 1.0) << easeName(e);
        // Progress outside 0 to 1 is clamped instead of extrapolated, so a frame that runs past
        // the end cannot push a value beyond it. NaN counts as the start.
        EXPECT_EQ(applyEase(e, -0.5), 0.0) << easeName(e);
        EXPECT_EQ(applyEase(e, 1.5), 1.0) << easeName(e);
        EXPECT_EQ(applyEase(e, std::nan("")), 0.0) << easeName(e);
        // Close to the ends the curve is close to the ends (no jump), except Penner's exponential
        // eases, which are 2^-10 away at the ends by their formula.
        double tol = (e == Ease::ExpoIn || e == Ease::ExpoOut || e == Ease::ExpoInOut) ? 2e-3 : 1e-3;
        EXPECT_NEAR(applyEase(e, 1e-6), 0.0, tol) << easeName(e);
        EXPECT_NEAR(applyEase(e, 1.0 - 1e-6), 1.0, tol) << easeName(e);
    }
}

TEST(Ease, KnownMidValues) {
    EXPECT_DOUBLE_EQ(applyEase(Ease::Linear, 0.25), 0.25);
    EXPECT_DOUBLE_EQ(applyEase(Ease::QuadIn, 0.5), 0.25);
    // An "out" curve is its "in" curve mirrored: 1 - (1 - 0.5)^2 = 0.75, against 0.5^2 = 0.25 for
    // QuadIn.
    EXPECT_DOUBLE_EQ(applyEase(Ease::QuadOut, 0.5), 0.75);
    EXPECT_DOUBLE_EQ(applyEase(Ease::CubicIn, 0.5), 0.125);
    EXPECT_DOUBLE_EQ(applyEase(Ease::CubicOut, 0.5), 0.875);
    EXPECT_DOUBLE_EQ(applyEase(Ease::SineOut, 0.5), std::sin(M_PI / 4));
    EXPECT_DOUBLE_EQ(applyEase(Ease::ExpoOut, 0.5), 1.0 - std::pow(2.0, -5.0));
    // In-out eases are symmetric about their centre, so each of them must pass through one half at
    // half time.
    for (Ease e : {Ease::QuadInOut, Ease::SineInOut, Ease::CubicInOut, Ease::ExpoInOut, Ease::ElasticInOut})
        EXPECT_NEAR(applyEase(e, 0.5), 0.5, 1e-12) << easeName(e);
    // The elastic ease-out overshoots its end on the way.
    double top = 0;
    // The highest point is near t = 0.15, where the curve reaches 1 + 2^-1.5, about 1.35. Steps of
    // 0.01 are fine enough to find it.
    for (int i = 1; i < 100; ++i) top = std::max(top, applyEase(Ease::ElasticOut, i / 100.0));
    EXPECT_GT(top, 1.2);
    EXPECT_EQ(kDefaultEase, Ease::QuadOut);
}

// Each ease at three points off its symmetric middle, from Penner's equations in their original
// (t, b, c, d) form: catches a wrong curve, or an "in" swapped with an "out", that the endpoints
// and the middle of an in-out cannot show.
TEST(Ease, MatchesPennersEquationsAlongTheCurve) {
    struct Row {
        Ease ease;
        // In-out eases change formula at 0.5, so 0.25 tests the first half and the other two
        // points the second. For QuadInOut: 2 * 0.25^2 = 0.125, then 1 - 2 * 0.4^2 = 0.68 and 1 -
        // 2 * 0.2^2 = 0.92.
        double at25, at60, at80;
    } rows[] = {
        {Ease::Linear, 0.25, 0.6, 0.8},
        {Ease::QuadIn, 0.0625, 0.36, 0.64},
        {Ease::QuadOut, 0.4375, 0.84, 0.96},
        {Ease::QuadInOut, 0.125, 0.68, 0.92},
        {Ease::SineIn, 0.07612046748871326, 0.41221474770752686, 0.6909830056250525},
        {Ease::SineOut, 0.3826834323650898, 0.8090169943749475, 0.9510565162951535},
        {Ease::SineInOut, 0.1464466094067262, 0.6545084971874737, 0.9045084971874737},
        {Ease::CubicIn, 0.015625, 0.216, 0.512},
        {Ease::CubicOut, 0.578125, 0.936, 0.992},
        {Ease::CubicInOut, 0.0625, 0.744, 0.968},
        {Ease::ElasticIn, -0.005524271728019903, -0.03125, -0.125},
        {Ease::ElasticOut, 0.9116116523516815, 0.984375, 1.001953125},
        {Ease::ElasticInOut, 0.011969444423734025, 1.1174615775982386, 1.00390625},
        {Ease::ExpoIn, 0.005524271728019903, 0.0625, 0.25},
        {Ease::ExpoOut, 0.8232233047033631, 0.984375, 0.99609375},
        {Ease::ExpoInOut, 0.015625, 0.875, 0.9921875},
    };
    // An ease added to kAllEases without a row here fails at this check, so the table has to grow
    // with the list.
    ASSERT_EQ(std::size(rows), std::size(kAllEases));
    for (const Row& r : rows) {
        EXPECT_NEAR(applyEase(r.ease, 0.25), r.at25, 1e-12) << easeName(r.ease);
        EXPECT_NEAR(applyEase(r.ease, 0.6), r.at60, 1e-12) << easeName(r.ease);
        EXPECT_NEAR(applyEase(r.ease, 0.8), r.at80, 1e-12) << easeName(r.ease);
    }
}

TEST(Ease, NamesRoundTripAndPennerSpellings) {
    // Every name that easeName gives must be readable by easeFromName. The lines below add the
    // spellings with the direction first and the dotted class form.
    for (Ease e : kAllEases) EXPECT_EQ(easeFromName(easeName(e)), e);
    EXPECT_EQ(easeFromName("easeOutQuad"), Ease::QuadOut);
    EXPECT_EQ(easeFromName("Sine.easeInOut"), Ease::SineInOut);
    EXPECT_EQ(easeFromName("Linear.easeNone"), Ease::Linear);
    EXPECT_EQ(easeFromName("easeInExpo"), Ease::ExpoIn);
    EXPECT_EQ(easeFromName("Elastic.easeOut"), Ease::ElasticOut);
    // An unknown name yields an empty result that tests as false, rather than falling back to some
    // default ease.
    EXPECT_FALSE(easeFromName("bounceOut"));
}

TEST_F(TweenTest, EndValueIsExactForEveryEase) {
    // 0.1 + (0.3 - 0.1) * 1 is 0.30000000000000004: the end must be set, not computed.
    for (Ease e : kAllEases) {
        auto v = std::make_shared<double>(0.1);
        int done = 0;
        // The returned tween is not kept, yet it runs to its end: a caller need not hold it. 0.7 s
        // are 21 frames, so 40 leave room to catch a second completion.
        tweenNumber(v, 0.7, 0.3, TweenOptions().withEase(e).withOnComplete([&] { ++done; }));
        frames(40);
        EXPECT_EQ(*v, 0.3) << easeName(e);
        EXPECT_EQ(done, 1) << easeName(e);
    }
    // Finished tweens leave the active list by themselves.
    EXPECT_EQ(Tweener::activeCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsQuadraticOut) {
    auto v = std::make_shared<double>(0);
    tweenNumber(v, 1.0, 100);
    frames(15);  // half way
    // Half way the quadratic ease-out has covered 1 - 0.5^2 = 0.75 of the distance, while a linear
    // tween would be at 50.
    EXPECT_NEAR(*v, 75.0, 1e-6);
    frames(15);
    EXPECT_EQ(*v, 100.0);
}

TEST_F(TweenTest, LinearMovesInStepsAndCompletesOnTime) {
    auto v = std::make_shared<double>(0);
    int done = 0;
    tweenNumber(v, 1.0, 30, TweenOptions().withEase(Ease::Linear).withOnComplete([&] { ++done; }));
    EXPECT_EQ(*v, 0.0);  // nothing moves before the first frame
    frames(10);
    EXPECT_NEAR(*v, 10.0, 1e-9);
    frames(19);
    EXPECT_EQ(done, 0);
    frames(1);  // 30 frames of 1/30 s reach 1 s despite rounding
    EXPECT_EQ(done, 1);
    frames(5);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, NewTweenOfTheOnlyPropertyReplacesTheOldWithoutItsCompletion) {
    auto thing = std::make_shared<Thing>();
    int oldDone = 0, newDone = 0;
    Tween::to(thing, 1.0, {prop(thing, "x", 100)}, TweenOptions().withEase(Ease::Linear).withOnComplete([&] { ++oldDone; }));
    frames(15);
    EXPECT_NEAR(thing->x, 50, 1e-9);
    auto b = Tween::to(thing, 1.0, {prop(thing, "x", -10)}, TweenOptions().withEase(Ease::Linear).withOnComplete([&] { ++newDone; }));
    // No frame has run since the new tween was made, so a tween without delay takes over the
    // property on creation and the old one, left with nothing to animate, is already gone.
    EXPECT_EQ(Tweener::tweensOf(thing.get()).size(), 1u);
    frames(15);
    // The new tween starts from the 50 reached so far and is half way to -10, which gives 20.
    EXPECT_NEAR(thing->x, 50 + (-10 - 50) * 0.5, 1e-9);  // only the new tween writes x
    frames(20);
    EXPECT_EQ(thing->x, -10.0);
    EXPECT_EQ(oldDone, 0);
    EXPECT_EQ(newDone, 1);
}

TEST_F(TweenTest, ReplacedPropertyLeavesTheOldTweensOtherPropertiesRunning) {
    auto thing = std::make_shared<Thing>();
    int oldDone = 0;
    auto a = Tween::to(thing, 1.0, {prop(thing, "x", 100), prop(thing, "y", 200)},
                       TweenOptions().withEase(Ease::Linear).withOnComplete([&] { ++oldDone; }));
    frames(15);
    Tween::to(thing, 2.0, {prop(thing, "x", 0)}, TweenOptions().withEase(Ease::Linear));
    // Only x is taken from the old tween, again before a frame has passed. It keeps y and so
    // remains alive.
    EXPECT_FALSE(a->animates("x"));
    EXPECT_TRUE(a->animates("y"));
    frames(15);
    EXPECT_EQ(thing->y, 200.0);  // the old tween finished its y
    EXPECT_EQ(oldDone, 1);       // and, keeping a property, completed normally
    // The new tween lasts 2 s, so 15 frames are a quarter of the way from 50 to 0, which is 37.5.
    EXPECT_NEAR(thing->x, 50 - 50 * 0.25, 1e-9);  // x follows the new tween alone
    frames(45);
    EXPECT_EQ(thing->x, 0.0);
}

TEST_F(TweenTest, DifferentTargetsDoNotCompete) {
    auto a = std::make_shared<Thing>(), b = std::make_shared<Thing>();
    int done = 0;
    Tween::to(a, 0.5, {prop(a, "x", 1)}, TweenOptions().withOnComplete([&] { ++done; }));
    // Both tweens use the name "x", but replacement is decided by target and name together, so
    // each one completes.
    Tween::to(b, 0.5, {prop(b, "x", 1)}, TweenOptions().withOnComplete([&] { ++done; }));
    frames(20);
    EXPECT_EQ(done, 2);
}

TEST_F(TweenTest, RelativeValuesAreAddedToTheStart) {
    auto thing = std::make_shared<Thing>();
    thing->x = 10;
    thing->y = 5;
    // The given numbers are offsets here: 10 + 5 = 15 and 5 - 7 = -2. Without the option they
    // would be end values.
    Tween::to(thing, 0.5, {prop(thing, "x", 5), prop(thing, "y", -7)}, TweenOptions().withRelative(true));
    frames(20);
    EXPECT_EQ(thing->x, 15.0);
    EXPECT_EQ(thing->y, -2.0);
}

TEST_F(TweenTest, DelayHoldsTheTweenAndStartValuesAreReadWhenItBegins) {
    auto thing = std::make_shared<Thing>();
    int done = 0;
    auto t = Tween::to(thing, 1.0, {prop(thing, "x", 100)},
                       TweenOptions().withEase(Ease::Linear).withDelay(0.5).withOnComplete([&] { ++done; }));
    frames(6);  // 0.2 s
    EXPECT_EQ(thing->x, 0.0);
    EXPECT_FALSE(t->hasBegun());
    // Reading the start value at creation would give 0 and put the half-way point at 50. Read at
    // the beginning of the motion, it is 40, and half way to 100 is 70.
    thing->x = 40;  // changed during the delay: the tween starts from here
    frames(9);      // 0.5 s: begins
    EXPECT_TRUE(t->hasBegun());
    frames(15);  // 1.0 s: half way
    EXPECT_NEAR(thing->x, 70, 1e-9);
    // Delay and duration add up: 0.5 s + 1.0 s = 45 frames, and this is the 44th.
    frames(14);
    EXPECT_EQ(done, 0);
    frames(1);  // 1.5 s
    EXPECT_EQ(done, 1);
    EXPECT_EQ(thing->x, 100.0);
}

TEST_F(TweenTest, DelayedTweenTakesThePropertyOnlyWhenItBegins) {
    // Fade in now, fade out after a delay: the fade-in runs to its end first.
    auto v = std::make_shared<double>(0);
    int inDone = 0, outDone = 0;
    tweenNumber(v, 0.5, 1, TweenOptions().withEase(Ease::Linear).withOnComplete([&] { ++inDone; }));
    // If this tween claimed the value on creation, the fade-in would lose its only property and
    // inDone would stay 0. It begins at frame 30, when the fade-in has been over for 15 frames,
    // and ends at frame 45.
    tweenNumber(v, 0.5, 0, TweenOptions().withEase(Ease::Linear).withDelay(1.0).withOnComplete([&] { ++outDone; }));
    frames(15);
    EXPECT_EQ(*v, 1.0);
    EXPECT_EQ(inDone, 1);
    frames(30);
    EXPECT_EQ(*v, 0.0);
    EXPECT_EQ(outDone, 1);
}

TEST_F(TweenTest, KillTweensOfTargetEndsThemWithoutCompletion) {
    auto thing = std::make_shared<Thing>();
    int done = 0;
    Tween::to(thing, 1.0, {prop(thing, "x", 100)}, TweenOptions().withOnComplete([&] { ++done; }));
    // Still waiting in its delay when the kill comes. The kill has to reach tweens that have not
    // begun, or y would start to move later.
    Tween::to(thing, 1.0, {prop(thing, "y", 100)}, TweenOptions().withDelay(0.5).withOnComplete([&] { ++done; }));
    frames(5);
    // Remembered so the check after the kill can show that x stays where it was, neither finishing
    // nor snapping back.
    double x = thing->x;
    EXPECT_TRUE(Tweener::isTweening(thing.get()));
    Tweener::killTweensOf(thing.get());
    EXPECT_FALSE(Tweener::isTweening(thing.get()));
    frames(60);
    EXPECT_EQ(thing->x, x);
    EXPECT_EQ(thing->y, 0.0);
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, KillSomePropertiesOfATarget) {
    auto thing = std::make_shared<Thing>();
    int done = 0;
    Tween::to(thing, 1.0, {prop(thing, "x", 100), prop(thing, "y", 100)}, TweenOptions().withOnComplete([&] { ++done; }));
    frames(5);
    double x = thing->x;
    // The tween loses x but still has y, so it goes on and reports its completion as usual. Taking
    // away its last property would end it without that.
    Tweener::killTweensOf(thing.get(), {"x"});
    EXPECT_TRUE(Tweener::isTweening(thing.get(), "y"));
    EXPECT_FALSE(Tweener::isTweening(thing.get(), "x"));
    frames(30);
    EXPECT_EQ(thing->x, x);
    EXPECT_EQ(thing->y, 100.0);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, DeadTargetsTweensAreDroppedSilently) {
    auto thing = std::make_shared<Thing>();
    int done = 0, updates = 0;
    Tween::to(thing, 1.0, {prop(thing, "x", 100)},
              TweenOptions().withOnComplete([&] { ++done; }).withOnUpdate([&] { ++updates; }));
    // At the moment of the target's death this tween is still delayed, and on beginning it would
    // read y through the getter. It must notice the dead target before that read.
    Tween::to(thing, 1.0, {prop(thing, "y", 100)}, TweenOptions().withDelay(0.5).withOnComplete([&] { ++done; }));
    frames(3);
    int seen = updates;
    thing.reset();  // the getters and setters now point at freed memory: never called again
    frames(60);
    EXPECT_EQ(updates, seen);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Tweener::activeCount(), 0u);
}

TEST_F(TweenTest, PauseHoldsAndResumeGoesOn) {
    auto v = std::make_shared<double>(0);
    int done = 0;
    auto t = tweenNumber(v, 1.0, 30, TweenOptions().withEase(Ease::Linear).withOnComplete([&] { ++done; }));
    frames(15);
    t->pause();
    EXPECT_TRUE(t->isPaused());
    double held = *v;
    // The pause lasts as long as the whole duration. If paused time counted, the tween would jump
    // to its end on resume; instead it still needs the 15 frames it had left.
    frames(30);
    EXPECT_EQ(*v, held);
    EXPECT_EQ(done, 0);
    t->resume();
    frames(14);
    EXPECT_EQ(done, 0);
    frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(*v, 30.0);
}

TEST_F(TweenTest, PausedAndClearedTweenNeverReportsCompletion) {
    // Utils.killTween: pause and clear the completion handler.
    auto v = std::make_shared<double>(0);
    int done = 0;
    auto t = tweenNumber(v, 0.5, 1, TweenOptions().withOnComplete([&] { ++done; }));
    frames(3);
    t->pause();
    // Clearing the handler does not stop the motion. After resume the value still reaches its end,
    // but nobody is told.
    t->setOnComplete(nullptr);
    t->resume();
    frames(30);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(*v, 1.0);
}

TEST_F(TweenTest, RestartReplaysFromTheFirstStartValues) {
    auto v = std::make_shared<double>(10);
    int done = 0;
    auto t = tweenNumber(v, 1.0, 20, TweenOptions().withEase(Ease::Linear).withOnComplete([&] { ++done; }));
    // One frame past the end, so the tween is finished and inactive. Holding the pointer is what
    // allows it to be run again.
    frames(31);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(t->isActive());
    // The start value read in the first run is kept. Reading it anew would give 20, equal to the
    // end, and nothing would move.
    t->restart();
    frames(15);
    EXPECT_NEAR(*v, 15, 1e-9);  // from 10 again, not from 20
    frames(15);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(*v, 20.0);
}

TEST_F(TweenTest, UpdateToRunsFromTheCurrentValuesToNewEnds) {
    // The wobbler and particle pattern: one tween object given new end values again and again.
    auto thing = std::make_shared<Thing>();
    int done = 0;
    // create() only builds the tween, whereas Tween::to also sets it going. Nothing moves until
    // play().
    auto t = Tween::create(thing, 1.0, {prop(thing, "x", 100), prop(thing, "y", 100)},
                           TweenOptions().withEase(Ease::Linear).withOnComplete([&] { ++done; }));
    EXPECT_FALSE(t->isActive());
    frames(5);
    EXPECT_EQ(thing->x, 0.0);  // made, not started
    t->play();
    frames(15);
    EXPECT_NEAR(thing->x, 50, 1e-9);
    t->pause();
    // A property that is not named keeps its end but takes a new start: after another 15 frames x
    // is half way from 50 to 0 and y half way from 50 to 100.
    t->updateTo({{"x", 0}});  // un-pauses and runs the whole duration again from here
    EXPECT_FALSE(t->isPaused());
    frames(15);
    EXPECT_NEAR(thing->x, 25, 1e-9);
    EXPECT_NEAR(thing->y, 75, 1e-9);  // y: from 50 to its old end 100
    frames(15);
    EXPECT_EQ(thing->x, 0.0);
    EXPECT_EQ(thing->y, 100.0);
    // The first run was cut short at half time, so only the second one reports completion.
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, UpdateToWithoutResetBendsTowardsTheNewEndOnTime) {
    auto v = std::make_shared<double>(0);
    int done = 0;
    auto t = tweenNumber(v, 1.0, 100, TweenOptions().withEase(Ease::Linear).withOnComplete([&] { ++done; }));
    frames(15);
    EXPECT_NEAR(*v, 50, 1e-9);
    // With false the tween keeps its remaining time instead of starting a full new duration. The
    // 10 left from 50 to 60 are spread over 15 frames, and it still completes at frame 30. A tween
    // made by tweenNumber calls its property "value".
    t->updateTo({{"value", 60}}, false);
    frames(1);
    EXPECT_NEAR(*v, 50 + 10.0 / 15.0, 1e-6);  // continuous, no jump
    frames(14);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(*v, 60.0);
}

TEST_F(TweenTest, CompletionMayRestartTheSameTween) {
    auto v = std::make_shared<double>(0);
    int done = 0;
    std::shared_ptr<Tween> t = tweenNumber(v, 0.2, 1, TweenOptions().withEase(Ease::Linear));
    t->setOnComplete([&] {
        // The tween is started again from within its own completion, so the code that finishes it
        // must not deactivate it after the handler returns. The ends are 1, 2 and 3, and the third
        // completion starts nothing. Three runs of 6 frames fit into the 30.
        if (++done < 3) t->updateTo({{"value", *v + 1}});
    });
    frames(30);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(*v, 3.0);
    t->setOnComplete(nullptr);  // break the cycle through the capture
}

TEST_F(TweenTest, UpdateCallbackSeesEveryChangeAndTheEnd) {
    auto v = std::make_shared<double>(0);
    std::vector<double> seen;
    tweenNumber(v, 0.1, 1, TweenOptions().withEase(Ease::Linear).withOnUpdate([&] { seen.push_back(*v); }));
    frames(5);
    // 0.1 s are three frames, so there are three updates and none in the two frames after the end.
    // The final value is written before the callback runs, so the last entry is exactly 1.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.back(), 1.0);
}

TEST_F(TweenTest, NumberMemberOfASharedOwner) {
    struct Owner {
        double level = 2;
    };
    auto owner = std::make_shared<Owner>();
    // The number is passed by reference and written in place, while the owner serves as the target
    // whose lifetime is watched.
    tweenNumber(owner, owner->level, 0.5, 4);
    frames(20);
    EXPECT_EQ(owner->level, 4.0);
    // Two tweens of the same number compete; the owner's death ends them silently.
    int done = 0;
    tweenNumber(owner, owner->level, 1, 0, TweenOptions().withOnComplete([&] { ++done; }));
    // This replaces the tween above, and then the owner dies after 3 of 30 frames, so neither
    // completion may run.
    tweenNumber(owner, owner->level, 1, 8, TweenOptions().withOnComplete([&] { ++done; }));
    frames(3);
    owner.reset();
    frames(40);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Tweener::activeCount(), 0u);
}

TEST_F(TweenTest, ZeroDurationSetsTheEndAtTheNextFrame) {
    auto v = std::make_shared<double>(3);
    int done = 0;
    // Even with no duration nothing is written inside the call: the caller sees the old value
    // until the next advance, which sets the end and completes in one go.
    tweenNumber(v, 0, 9, TweenOptions().withOnComplete([&] { ++done; }));
    EXPECT_EQ(*v, 3.0);
    frames(1);
    EXPECT_EQ(*v, 9.0);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndDoesNotStopOtherTweens) {
    std::vector<std::string> log;
    setTraceQuiet(true);
    setTraceHook([&](const std::string& l) { log.push_back(l); });
    auto a = std::make_shared<double>(0), b = std::make_shared<double>(0);
    // Both tweens finish on frame 3, so the exception from this completion falls in the same
    // advance in which b has to reach its end.
    tweenNumber(a, 0.1, 1, TweenOptions().withOnComplete([] { throw std::runtime_error("boom"); }));
    tweenNumber(b, 0.1, 1);
    frames(5);
    // The hook refers to the local log, so it is removed before the checks and before log is
    // destroyed.
    setTraceHook(nullptr);
    setTraceQuiet(false);
    EXPECT_EQ(*b, 1.0);
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].find("boom"), std::string::npos);
}

TEST_F(TweenTest, DisplayObjectPropertiesByName) {
    auto obj = std::make_shared<DisplayObject>();
    obj->setX(5);
    int done = 0;
    // One name may drive several members: "scale" sets both scaleX and scaleY. Names are looked up
    // for the object here, so no accessors have to be supplied.
    tweenTo(obj, 0.5, {{"x", 10}, {"alpha", 0}, {"scale", 2}, {"rotation", 45}},
            TweenOptions().withEase(Ease::SineInOut).withOnComplete([&] { ++done; }));
    frames(20);
    EXPECT_EQ(obj->x(), 10.0);
    EXPECT_EQ(obj->alpha(), 0.0);
    EXPECT_EQ(obj->scaleX(), 2.0);
    EXPECT_EQ(obj->scaleY(), 2.0);
    EXPECT_DOUBLE_EQ(obj->rotation(), 45.0);
    EXPECT_EQ(done, 1);

    // autoAlpha hides at 0; a replaced alpha tween never completes; killTweensOf by object.
    int fadeDone = 0;
    // This is the one fade that is left to finish, so fadeDone becomes 1 here and has to stay
    // there for the rest of the test.
    tweenTo(obj, 0.5, {{"autoAlpha", 1}}, TweenOptions().withOnComplete([&] { ++fadeDone; }));
    frames(20);
    EXPECT_TRUE(obj->visible());
    tweenTo(obj, 1.0, {{"alpha", 0}}, TweenOptions().withOnComplete([&] { ++fadeDone; }));
    frames(3);
    // Takes alpha from the tween above after 3 frames and is itself killed 3 frames later, so
    // neither of them adds to fadeDone.
    tweenTo(obj, 1.0, {{"alpha", 1}}, TweenOptions().withOnComplete([&] { ++fadeDone; }));
    frames(3);
    killTweensOf(obj.get());
    frames(40);
    EXPECT_EQ(fadeDone, 1);

    // The object dies while its tween runs.
    tweenTo(obj, 1.0, {{"y", 100}}, TweenOptions().withOnComplete([&] { ++fadeDone; }));
    frames(2);
    // The remaining frames would have finished the move of y. With the object gone the tween must
    // end without touching it or calling its completion.
    obj.reset();
    frames(40);
    EXPECT_EQ(fadeDone, 1);
}

TEST_F(TweenTest, ClockRunsDelayedCallsThenTimersThenTweens) {
    // The order within one advance is part of the contract (Clock.h).
    std::vector<std::string> order;
    auto v = std::make_shared<double>(0);
    // The three are registered as tween, call, timer, which differs from the order expected, so
    // registration order cannot make the test pass. All are due at 50 ms, which the second frame
    // passes at 67 ms, so they meet in one advance.
    tweenNumber(v, 0.05, 1, TweenOptions().withOnComplete([&] { order.push_back("tween"); }));
    DelayedCalls::call(0.05, [&] { order.push_back("call"); });
    Timer timer(50, 1);
    timer.addTickListener(&order, [&](Timer&) { order.push_back("timer"); });
    timer.start();
    frames(2);
    // The entries are indexed below, so a wrong size has to end the test here.
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], "call");
    EXPECT_EQ(order[1], "timer");
    EXPECT_EQ(order[2], "tween");
}
