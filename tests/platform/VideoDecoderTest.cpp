// The video decoder on its fixture (made by tools/sampledata/video.py --fixture): what the opening
// reads, pictures by time, the sound track, and files it cannot play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/BitmapData.h"
#include "platform/VideoDecoder.h"

namespace {

std::string fixture(const char* name) {
    if (const char* root = std::getenv("PB_SOURCE_DIR")) return std::string(root) + "/tests/platform/fixtures/" + name;
    return (std::filesystem::path(__FILE__).parent_path() / "fixtures" / name).string();
}

TEST(VideoDecoder, OpeningReadsSizeCuePointsTimedTextOfEveryTrackAndTheWholeSoundTrack) {
    pb::VideoDecoder d(fixture("cues_160x120.mkv"));
    ASSERT_EQ(d.state(true), pb::VideoDecoder::State::Ready) << d.error();
    const auto& info = d.info();
    EXPECT_EQ(info.width, 160);
    EXPECT_EQ(info.height, 120);
    EXPECT_NEAR(info.durationMs, 2000, 1);
    EXPECT_NEAR(info.frameRate, 10, 0.01);
    ASSERT_EQ(info.cuePoints.size(), 2u);
    EXPECT_EQ(info.cuePoints[0].name, "one");
    EXPECT_NEAR(info.cuePoints[0].timeMs, 500, 1);
    EXPECT_EQ(info.cuePoints[1].name, "two");
    EXPECT_NEAR(info.cuePoints[1].timeMs, 1000, 1);
    // Each line and its end, by the container's track numbers 2 and 4.
    struct Want { int track; double ms; const char* text; };
    const Want want[] = {{2, 300, "Track two"}, {4, 600, "Track four"}, {2, 800, ""}, {4, 900, ""}};
    ASSERT_EQ(info.texts.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(info.texts[i].trackId, want[i].track);
        EXPECT_NEAR(info.texts[i].timeMs, want[i].ms, 1);
        EXPECT_EQ(info.texts[i].text, want[i].text);
    }
    // 2 s of 44.1 kHz stereo 16-bit behind a 44-byte header (within one resampler block).
    ASSERT_GT(info.wav.size(), 44u);
    EXPECT_EQ(std::string(info.wav.begin(), info.wav.begin() + 4), "RIFF");
    EXPECT_NEAR(double(info.wav.size() - 44) / (44100 * 4), 2.0, 0.01);
}

TEST(VideoDecoder, GivesTheNewestPictureAtOrBeforeATimeAndDrainsAfterTheLast) {
    pb::VideoDecoder d(fixture("cues_160x120.mkv"), 2);
    ASSERT_EQ(d.state(true), pb::VideoDecoder::State::Ready);
    auto target = pb::BitmapData::create(160, 120, false, 0xFF000000);
    ASSERT_TRUE(d.frameAt(0, *target, true));
    EXPECT_EQ(d.shownMs(), 0);
    const auto v = target->version();
    // The sky is drawn at the top: the copied picture is the video's, not the black fill.
    EXPECT_NE(target->getPixel(80, 5), 0x000000u);
    EXPECT_FALSE(d.frameAt(50, *target, true)) << "the next picture is at 100 ms";
    ASSERT_TRUE(d.frameAt(450, *target, true)) << "pictures at 100..400 ms are skipped, newest taken";
    EXPECT_NEAR(d.shownMs(), 400, 1);
    EXPECT_GT(target->version(), v);
    EXPECT_FALSE(d.drained());
    ASSERT_TRUE(d.frameAt(5000, *target, true));
    EXPECT_NEAR(d.shownMs(), 1900, 1);
    EXPECT_TRUE(d.drained());
    EXPECT_EQ(d.decodedFrames(), 20);
    EXPECT_EQ(d.error(), "");
}

TEST(VideoDecoder, AFileItCannotReadFailsWithAReasonAndGivesNoPicture) {
    const auto dir = std::filesystem::temp_directory_path() / ("pb-video-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto junk = (dir / "junk.mkv").string();
    std::ofstream(junk) << "this is not a video at all";
    for (const std::string& path : {junk, (dir / "missing.mkv").string()}) {
        SCOPED_TRACE(path);
        pb::VideoDecoder d(path);
        EXPECT_EQ(d.state(true), pb::VideoDecoder::State::Failed);
        EXPECT_NE(d.error().find(path), std::string::npos) << d.error();
        auto target = pb::BitmapData::create(4, 4);
        EXPECT_FALSE(d.frameAt(1000, *target, true));
        EXPECT_TRUE(d.drained());
    }
    std::filesystem::remove_all(dir);
}

TEST(VideoDecoder, DestroyedWhileDecodingStopsItsThread) {
    // Nothing is taken, so the thread waits on a full queue; the destructor must still return.
    auto d = std::make_unique<pb::VideoDecoder>(fixture("cues_160x120.mkv"), 1);
    ASSERT_EQ(d->state(true), pb::VideoDecoder::State::Ready);
    d.reset();
    SUCCEED();
}

}  // namespace
