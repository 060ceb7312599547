// Decodes a local video file (FFmpeg) on a thread of its own: the header, cue points and timed
// text first, the whole sound track next, then the pictures a few ahead of the one shown.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/BitmapData.h"

namespace pb {

/// The file format is described in docs/video-format.md: any container and codecs FFmpeg reads;
/// named cue points are the container's chapters (their titles), timed text is a text subtitle
/// track whose id is the container's track number (Matroska TrackNumber).
class VideoDecoder {
public:
    struct CuePoint {
        std::string name;
        double timeMs = 0;
    };
    struct TextSample {
        int trackId = 0;
        double timeMs = 0;
        std::string text;  ///< empty at the end of a line that no other line of its track follows at once
    };
    /// What the opening reads. Times are milliseconds from the start of the file.
    struct Info {
        int width = 0, height = 0;
        double durationMs = 0;
        double frameRate = 0;
        std::vector<CuePoint> cuePoints;  ///< in time order
        std::vector<TextSample> texts;    ///< in time order (stable for equal times)
        /// The sound track as a WAV file in memory (44100 Hz, stereo, 16-bit), empty without one.
        std::vector<uint8_t> wav;
    };
    enum class State { Opening, Ready, Failed };

    /// Starts decoding the file at `path` (a filesystem path); `ahead` pictures are kept decoded
    /// beyond the one shown (at least 1).
    explicit VideoDecoder(std::string path, int ahead = 4);
    /// Stops the thread and waits for it.
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// Where the opening stands; with `wait`, first waits while it is still Opening (up to 20 s).
    State state(bool wait = false);
    /// The file's description; filled once state() has answered Ready (frame thread).
    const Info& info() const { return info_; }
    /// Why the opening failed, or why decoding stopped early after it; empty otherwise.
    std::string error() const;

    /// Copies the newest decoded picture whose time is at or before `ms` into `target` (which must
    /// be the video's size), dropping older ones. With `wait`, first waits until the thread has
    /// decoded a picture beyond `ms` or has ended. True when `target` changed.
    bool frameAt(double ms, BitmapData& target, bool wait);
    /// Time of the picture last copied, -1 before the first.
    double shownMs() const { return shownMs_; }
    /// The thread has ended (every picture decoded, or stopped on an error) and every decoded
    /// picture has been taken.
    bool drained() const;
    /// Pictures decoded so far (benchmarks).
    int64_t decodedFrames() const;

private:
    struct Picture {
        double ms = 0;
        std::vector<uint8_t> pixels;  // BGRA rows of width * 4 bytes
    };
    void run();
    bool open(Info& info);
    bool decodePictures();
    void fail(const std::string& why);

    const std::string path_;
    const size_t ahead_;
    Info info_;
    double shownMs_ = -1;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    State state_ = State::Opening;
    std::string error_;
    std::deque<Picture> queue_;
    std::vector<std::vector<uint8_t>> spare_;
    bool ended_ = false;
    bool stopping_ = false;
    int64_t decoded_ = 0;
    std::thread thread_;
};

}  // namespace pb
