// Volume buses and the named sound that loads on its first start.
#include <memory>
#include <vector>

#include "SoundTestSupport.h"
#include "asData/clsOptions.h"
#include "core/clsSoundTransformEX.h"
#include "sound/SoundEx.h"

using soundtest::SilentSound;

namespace {

TEST(VolumeBus, CallsEveryListenerOnEverySetInOrderAndListsEachOnce) {
    clsSoundTransformEX bus(0.5);
    std::vector<int> calls;
    // Only the addresses of these two matter: they are the keys by which listeners are listed and
    // removed.
    int a = 0, b = 0;
    bus.AddListener({&a}, [&] { calls.push_back(1); });
    bus.AddListener({&b}, [&] { calls.push_back(2); });
    bus.AddListener({&a}, [&] { calls.push_back(99); });  // same key: ignored
    bus.volume(0.5);                                       // unchanged value still notifies
    bus.volume(2);                                         // stored as given: no clamping
    // Two sets times two listeners, in the order they were added; 99 is absent because its key was
    // already taken.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_EQ(bus.volume(), 2);
    EXPECT_EQ(bus.sndTransform.pan, 0);

    // A listener that removes another during the call: the removed one is not called.
    calls.clear();
    clsSoundTransformEX live(1);
    // The first listener changes the list while the bus is walking it, so the bus must cope with
    // removal in the middle of a notification.
    live.AddListener({&a}, [&] {
        calls.push_back(1);
        live.RemoveListener({&b});
    });
    live.AddListener({&b}, [&] { calls.push_back(2); });
    live.volume(0.3);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    live.RemoveListener({&b});  // not listed any more: nothing happens
    EXPECT_EQ(live.listenerCount(), 1u);
}

TEST_F(SilentSound, TheThreeBusesStartAtTheSavedVolumesAndKeepTheirRanges) {
    clsOptions::ResetToDefaults();
    // The order is music, sound, voice. The values checked below are the defaults restored by the
    // line above.
    App::Setup(nullptr, {clsOptions::musicVolume, clsOptions::soundVolume, clsOptions::voiceVolume, {}});
    EXPECT_EQ(App::musicVolume->volume(), 0.125);
    EXPECT_EQ(App::soundVolume->volume(), 0.5);
    EXPECT_EQ(App::voiceVolume->volume(), 1);
    EXPECT_EQ(clsOptions::maxMusicVolume, 0.5);
    EXPECT_EQ(clsOptions::maxSoundVolume, 0.5);
    EXPECT_EQ(clsOptions::maxVoiceVolume, 2);

    // The voice bus at its top amplifies: the channel gets 2, not 1.
    SoundEx voice("word", "one_second.wav", App::voiceVolume);
    // The channel exists only once the file has loaded, so the sound is started and settled before
    // the bus is raised.
    voice.Start();
    settle();
    ASSERT_TRUE(voice.channel);
    App::voiceVolume->volume(clsOptions::maxVoiceVolume);
    EXPECT_DOUBLE_EQ(voice.channel->volume(), 2);

    // The settings are optional values: 0.0 is a real setting and must not be taken for one that
    // is missing.
    App::Setup(nullptr, {0.0, std::nullopt, std::nullopt, {}});
    EXPECT_EQ(App::musicVolume->volume(), 0) << "a saved 0 stays 0";
    EXPECT_EQ(App::soundVolume->volume(), 1) << "a setting left out starts at 1";
}

TEST_F(SilentSound, APlayingSoundFollowsItsBusAtOnceUntilStopped) {
    auto bus = std::make_shared<clsSoundTransformEX>(0.5);
    // The last argument is the sound's own volume, which multiplies the bus: 0.5 * 0.5 = 0.25
    // here, and 0.3 * 0.5 = 0.15 after the next change.
    SoundEx s("boing", "one_second.wav", bus, false, {}, false, 0.5);
    s.Start();
    settle();
    ASSERT_TRUE(s.isRunning());
    ASSERT_TRUE(s.channel);
    EXPECT_DOUBLE_EQ(s.channel->volume(), 0.25);
    bus->volume(0.3);
    EXPECT_DOUBLE_EQ(s.channel->volume(), 0.15);
    advance(0.2);
    // A bus at 0 silences the channel without ending the play, so the next change brings it back
    // at 0.4 * 0.5 = 0.2.
    bus->volume(0);  // mute on deactivation
    EXPECT_DOUBLE_EQ(s.channel->volume(), 0);
    bus->volume(0.4);
    EXPECT_DOUBLE_EQ(s.channel->volume(), 0.2);

    // Kept separately so that the old channel can still be examined after Stop.
    auto played = s.channel;
    s.Stop();
    EXPECT_FALSE(s.isRunning());
    EXPECT_FALSE(played->playing());
    EXPECT_EQ(bus->listenerCount(), 0u);
    bus->volume(0.1);
    // Had the stopped sound still been listening, 0.1 on the bus would have made this 0.05.
    EXPECT_DOUBLE_EQ(played->volume(), 0.2);

    // A paused sound stays on the bus and resumes at the current bus volume.
    s.Start();
    settle();
    s.Pause();
    // Changed during the pause on purpose: Resume has to give 0.2 * 0.5 = 0.1, not the volume from
    // before the pause.
    bus->volume(0.2);
    s.Resume();
    ASSERT_TRUE(s.channel);
    EXPECT_DOUBLE_EQ(s.channel->volume(), 0.1);
}

TEST_F(SilentSound, TheFirstStartWaitsForTheFileAndALaterStartRestarts) {
    auto bus = std::make_shared<clsSoundTransformEX>(1);
    SoundEx s("boing", "one_second.wav", bus);
    // The start is given in milliseconds and has to survive the wait for the file. settle() does
    // not move app time, so the position is exactly 500 afterwards.
    s.StartAt(1500 - 1000);  // 0.5 s in
    EXPECT_FALSE(s.isRunning()) << "not running while the file loads";
    EXPECT_TRUE(s.isLoading());
    settle();
    ASSERT_TRUE(s.isRunning());
    ASSERT_TRUE(s.channel);
    EXPECT_DOUBLE_EQ(s.channel->positionMs(), 500);

    // Loaded now: a start plays at once, from the start, and the earlier play ends.
    advance(0.1);
    auto first = s.channel;
    s.Start();
    EXPECT_NE(s.channel, first);
    EXPECT_FALSE(first->playing()) << "one SoundEx never plays twice at once";
    EXPECT_DOUBLE_EQ(s.channel->positionMs(), 0);
    // The restart must leave one registration on the bus, not one for each start.
    EXPECT_EQ(bus->listenerCount(), 1u);
}

TEST_F(SilentSound, StartsWhileLoadingShareOneLoadAndStopOrDestroyCancelThem) {
    auto bus = std::make_shared<clsSoundTransformEX>(1);
    {
        SoundEx s("a", "one_second.wav", bus);
        s.StartAt(200);
        s.StartAt(400);  // moves the start; no second load
        settle();
        ASSERT_TRUE(s.channel);
        EXPECT_DOUBLE_EQ(s.channel->positionMs(), 400);
        EXPECT_FALSE(s.isLoading());
    }
    {
        SoundEx s("b", "one_second.wav", bus);
        s.Start();
        s.Stop();  // the page stopped before the file arrived
        settle();
        EXPECT_FALSE(s.isRunning());
        EXPECT_FALSE(s.channel);
        EXPECT_TRUE(s.sound) << "the file is kept for the next start";
        s.Start();
        EXPECT_TRUE(s.isRunning()) << "plays at once now";
    }
    {
        auto s = std::make_unique<SoundEx>("c", "one_second.wav", bus);
        s->Start();
        s->Destroy();
        settle();
        EXPECT_FALSE(s->isRunning());
        EXPECT_FALSE(s->channel);
        s->Start();
        s.reset();  // dropped while loading: the load's completion must not reach it
        // The drains run whatever the load still has queued, which would touch the destroyed
        // object if it held a plain pointer to it.
        settle();
    }
    EXPECT_EQ(bus->listenerCount(), 0u);
}

TEST_F(SilentSound, NaturalEndsCallTheCallbackAndLoopUnlessItSaysEnd) {
    auto bus = std::make_shared<clsSoundTransformEX>(1);
    // The callback's result matters only for a looping sound: the first case returns false and
    // still ends.
    struct Case {
        const char* what;
        bool loop;
        int endAtCall;  // the callback returns true from this call on (0: never)
        int expectCalls;
        bool runningAfter;
    };
    const std::vector<Case> cases = {
        {"once, no loop", false, 0, 1, false},
        {"loop, callback false", true, 0, 3, true},
        {"loop, callback true at the 2nd end", true, 2, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        // The second operand makes 0 mean never. With endAtCall 2, the first call gives 1 >= 2,
        // false, and the second gives 2 >= 2, true.
        SoundEx s("loop", "one_second.wav", bus, c.loop, [&](SoundEx&) { return ++calls >= c.endAtCall && c.endAtCall; });
        s.Start();
        settle();
        // Each step is as long as the file, so a looping sound reaches three ends. Once the
        // callback has ended the loop at the second, the third step finds nothing playing and the
        // count stays at 2.
        for (int i = 0; i < 3; ++i) advance(1.0);
        EXPECT_EQ(calls, c.expectCalls);
        EXPECT_EQ(s.isRunning(), c.runningAfter);
    }
}

TEST_F(SilentSound, PauseAndResumeContinueFromTheWholeMillisecond) {
    auto bus = std::make_shared<clsSoundTransformEX>(1);
    int calls = 0;
    // The comma operator counts the end and then returns false.
    SoundEx s("pause", "one_second.wav", bus, false, [&](SoundEx&) { return ++calls, false; });
    s.Pause();  // not running: nothing
    EXPECT_FALSE(s.isPaused());
    s.Start();
    settle();
    // 250.5 ms in, so the half millisecond is dropped and the play resumes at 250.
    advance(0.2505);
    s.Pause();
    EXPECT_TRUE(s.isPaused());
    // A paused sound still counts as running; only a stop or an end clears that state.
    EXPECT_TRUE(s.isRunning());
    advance(2);  // paused: no natural end
    EXPECT_EQ(calls, 0);
    s.Resume();
    ASSERT_TRUE(s.channel);
    EXPECT_DOUBLE_EQ(s.channel->positionMs(), 250);
    EXPECT_FALSE(s.isPaused());
    // 250 + 800 = 1050 ms, just past the end of the one-second file.
    advance(0.8);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s.isRunning());
    s.Resume();  // not running: nothing
    EXPECT_FALSE(s.channel);
}

TEST_F(SilentSound, AFileThatCannotLoadStaysSilentWithALogLine) {
    auto bus = std::make_shared<clsSoundTransformEX>(1);
    SoundEx s("missing", "no_such_file.mp3", bus);
    s.Start();
    // The failure arrives through the queue like a finished load, so it shows only after the
    // drains. Loading must be cleared too, or the sound would seem to wait forever.
    settle();
    EXPECT_FALSE(s.isRunning());
    EXPECT_FALSE(s.isLoading());
    EXPECT_EQ(logCount("'missing' could not be loaded from 'no_such_file.mp3'"), 1);
    // A sound that did not get to play must not be left listed on its bus.
    EXPECT_EQ(bus->listenerCount(), 0u);
}

}  // namespace
