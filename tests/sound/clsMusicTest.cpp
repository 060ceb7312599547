// Background music: loops on its bus from the beginning, pauses and resumes at its position,
// follows the bus only while it runs.
#include <memory>

#include "SoundTestSupport.h"
#include "platform/Sound.h"
#include "sound/clsMusic.h"

using soundtest::SilentSound;

namespace {

class MusicTest : public SilentSound {
protected:
    void SetUp() override {
        SilentSound::SetUp();
        auto bytes = soundtest::wav(1000);
        sound = pb::Sound::fromBytes(bytes);
        ASSERT_TRUE(sound);
        bus = std::make_shared<clsSoundTransformEX>(0.4);
    }
    std::shared_ptr<pb::Sound> sound;
    std::shared_ptr<clsSoundTransformEX> bus;
};

TEST_F(MusicTest, LoopsFromTheBeginningOnAFreshChannelAndFollowsTheBus) {
    clsMusic music(sound, bus, true, 0.5);
    EXPECT_TRUE(music.isInitialized());
    EXPECT_TRUE(music.isRunning());
    ASSERT_TRUE(music.channel);
    EXPECT_DOUBLE_EQ(music.channel->volume(), 0.2);
    bus->volume(0.3);
    EXPECT_DOUBLE_EQ(music.channel->volume(), 0.15);

    auto first = music.channel;
    advance(1.0);  // the natural end
    ASSERT_TRUE(music.channel);
    EXPECT_NE(music.channel, first);
    EXPECT_TRUE(music.channel->playing());
    EXPECT_NEAR(music.channel->positionMs(), 0, 1);
    EXPECT_DOUBLE_EQ(music.channel->volume(), 0.15);
    advance(0.3);
    EXPECT_NEAR(music.channel->positionMs(), 300, 1);
}

TEST_F(MusicTest, PauseAndResumeAtTheWholeMillisecondBelow) {
    clsMusic music(sound, bus, false);
    EXPECT_FALSE(music.isInitialized());
    music.Pause();  // not running: nothing
    EXPECT_FALSE(music.isPaused());
    music.Start();
    advance(0.2506);
    music.Pause();
    EXPECT_TRUE(music.isPaused());
    EXPECT_FALSE(music.channel->playing());
    advance(2);  // no loop while paused
    EXPECT_FALSE(music.channel->playing());
    music.Resume();
    EXPECT_FALSE(music.isPaused());
    ASSERT_TRUE(music.channel->playing());
    EXPECT_DOUBLE_EQ(music.channel->positionMs(), 250);
    advance(0.75);  // to the end from there, then round again
    EXPECT_TRUE(music.channel->playing());
    EXPECT_NEAR(music.channel->positionMs(), 0, 1);

    // Paused at the very end, before the end was reported: resuming starts the next round.
    pb::Clock::advance(1.0);
    music.Pause();
    music.Resume();
    ASSERT_TRUE(music.channel);
    EXPECT_TRUE(music.channel->playing());
    EXPECT_NEAR(music.channel->positionMs(), 0, 1);
}

TEST_F(MusicTest, StoppedMusicIgnoresTheBusUntilStartedAgainFromTheBeginning) {
    clsMusic music(sound, bus, true);
    advance(0.5);
    music.Stop();
    EXPECT_FALSE(music.isRunning());
    ASSERT_TRUE(music.channel) << "the channel stays held";
    EXPECT_FALSE(music.channel->playing());
    bus->volume(0.1);
    EXPECT_DOUBLE_EQ(music.channel->volume(), 0.4);
    advance(1);
    EXPECT_FALSE(music.channel->playing()) << "no restart after Stop";

    music.Start();
    EXPECT_NEAR(music.channel->positionMs(), 0, 1);
    EXPECT_DOUBLE_EQ(music.channel->volume(), 0.1);
    bus->volume(0.2);
    EXPECT_DOUBLE_EQ(music.channel->volume(), 0.2);

    // Starting while running restarts; Reset stops; Destroy leaves the bus.
    advance(0.4);
    music.Start();
    EXPECT_NEAR(music.channel->positionMs(), 0, 1);
    music.Reset();
    EXPECT_FALSE(music.isRunning());
    EXPECT_FALSE(music.channel->playing());
    music.Start();
    music.Destroy();
    EXPECT_FALSE(music.channel->playing());
    EXPECT_EQ(bus->listenerCount(), 0u);
}

TEST_F(MusicTest, MusicWithoutASoundStaysSilent) {
    clsMusic music(nullptr, bus, true);
    EXPECT_TRUE(music.isRunning());
    EXPECT_EQ(music.channel, nullptr);
    music.Pause();
    music.Resume();
    bus->volume(1);
    EXPECT_EQ(music.channel, nullptr);
}

}  // namespace
