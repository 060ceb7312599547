// The decoded sound with a completion callback.
#include <memory>
#include <vector>

#include "SoundTestSupport.h"
#include "platform/Sound.h"
#include "sound/clsSound.h"

using soundtest::SilentSound;

namespace {

// Gives each test a fresh one-second sound and its own bus at volume 0.5, so bus changes and
// listener counts from one test never reach another. The tests then check when the completion
// callback fires, how volume is composed, and that a replaced, stopped or destroyed play leaves
// nothing running.
class DecodedSound : public SilentSound {
protected:
    void SetUp() override {
        SilentSound::SetUp();
        decoded_ = pb::Sound::fromBytes(soundtest::wav(1000));
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a null
        // sound.
        ASSERT_TRUE(decoded_);
        bus_ = std::make_shared<clsSoundTransformEX>(0.5);
    }
    std::shared_ptr<pb::Sound> decoded_;
    std::shared_ptr<clsSoundTransformEX> bus_;
};

TEST_F(DecodedSound, StopCallsBackUnlessToldNotToAndOnlyWhenPlaying) {
    struct Case {
        const char* what;
        bool start;
        bool notify;
        int expectCalls;
    };
    const std::vector<Case> cases = {
        {"Stop() while playing", true, true, 1},
        {"Stop(false) while playing", true, false, 0},
        {"Stop() with no play", false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        // The callback captures calls by reference, so calls is declared first and outlives s.
        clsSound s(decoded_, bus_, false, [&](clsSound&) { ++calls; }, c.start);
        s.Stop(c.notify);
        EXPECT_EQ(calls, c.expectCalls);
        EXPECT_FALSE(s.running);
        EXPECT_FALSE(s.Channel);
        // Checked while s is still alive: a stopped sound, or one that never started, holds no
        // listener on the bus.
        EXPECT_EQ(bus_->listenerCount(), 0u);
    }
}

TEST_F(DecodedSound, VolumeIsBusTimesOwnFactorAndFollowsTheBus) {
    clsSound s(decoded_, bus_, false, {}, false, 0.5);
    // Bus 0.5 times own 0.5 times start 2 gives 0.5. After the bus moves to 0.4 the volume is 0.4
    // times 0.5, so 0.2; had the start's factor stayed, it would be 0.4.
    s.Start(2);  // the start's own factor applies to this start only
    ASSERT_TRUE(s.Channel);
    EXPECT_DOUBLE_EQ(s.Channel->volume(), 0.5);
    bus_->volume(0.4);
    EXPECT_DOUBLE_EQ(s.Channel->volume(), 0.2);
}

TEST_F(DecodedSound, ASecondStartReplacesThePlayInsteadOfLeavingItRunning) {
    int calls = 0;
    clsSound s(decoded_, bus_, true, [&](clsSound&) { ++calls; });
    // Kept so the first play can still be checked after Start() has put another in its place.
    auto first = s.Channel;
    ASSERT_TRUE(first);
    s.Start();
    EXPECT_FALSE(first->playing()) << "the looping first play would otherwise never end";
    s.Stop(false);
    EXPECT_FALSE(s.Channel);
    advance(5);
    EXPECT_EQ(calls, 0);
}

TEST_F(DecodedSound, LoopsWithoutEndAndAResumedPlayCallsBackAtItsEnd) {
    int loopCalls = 0;
    clsSound looping(decoded_, bus_, true, [&](clsSound&) { ++loopCalls; });
    // Passes the end of the one-second sound three times, and none of them may count as a
    // completion.
    advance(3.5);
    EXPECT_EQ(loopCalls, 0) << "one play repeats until stopped";
    EXPECT_TRUE(looping.Channel->playing());
    looping.Stop(false);

    int calls = 0;
    clsSound once(decoded_, bus_, false, [&](clsSound&) { ++calls; });
    advance(0.3);
    once.Pause();
    EXPECT_TRUE(once.paused);
    // Longer than the 0.7 s left to play, so a pause that let the play run on would call back
    // here.
    advance(2);
    EXPECT_EQ(calls, 0);
    once.Resume();
    ASSERT_TRUE(once.Channel);
    EXPECT_NEAR(once.Channel->positionMs(), 300, 1e-6);
    // Resumed at 300 ms, the play has 700 ms left; 750 ms carries it just past its end.
    advance(0.75);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(once.running);
    EXPECT_FALSE(once.Channel);
}

TEST_F(DecodedSound, DestroyStopsWithoutCallingBackAndLeavesTheBus) {
    int calls = 0;
    clsSound s(decoded_, bus_, false, [&](clsSound&) { ++calls; });
    auto play = s.Channel;
    s.destroy();
    EXPECT_FALSE(play->playing());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(bus_->listenerCount(), 0u);
    // Runs past the natural end, where a completion still pending after destroy() would be
    // counted.
    advance(2);
    EXPECT_EQ(calls, 0);
}

}  // namespace
