// The stream that plays one local video file at a time on app time: its pictures into one
// bitmap, its sound on a volume bus, and its notifications through replaceable function fields.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/clsSoundTransformEX.h"
#include "platform/BitmapData.h"

namespace pb {
class VideoDecoder;
}
class SoundEx;

class XMPNetStream {
public:
    /// A cue point reached: its name and its time in seconds.
    struct CuePointInfo {
        std::string name;
        double time = 0;
    };
    /// The video's metadata: picture size and length in seconds.
    struct MetaDataInfo {
        double width = 0, height = 0, duration = 0;
    };
    /// A timed-text sample: the track it belongs to (the container's track number) and its text.
    struct TextDataInfo {
        int trackid = 0;
        std::string text;
    };
    /// What the status listener hears: a file began to play, its playback stopped at the end, or
    /// it could not be played (with the reason).
    enum class Status { Start, Stop, Failed };

    // The five notifications; each does nothing until replaced. onPlayStatus gets
    // "NetStream.Play.Complete" at the end; onXMPData is never called for the files we play
    // (Matroska carries no XMP packet).
    std::function<void(const CuePointInfo&)> onCuePoint = [](const CuePointInfo&) {};
    std::function<void(const MetaDataInfo&)> onMetaData = [](const MetaDataInfo&) {};
    std::function<void(const std::string&)> onPlayStatus = [](const std::string&) {};
    std::function<void()> onXMPData = [] {};
    std::function<void(const TextDataInfo&)> onTextData = [](const TextDataInfo&) {};
    /// The status listener (null: nobody listens).
    std::function<void(Status, const std::string&)> onStatus;

    XMPNetStream();
    ~XMPNetStream();
    XMPNetStream(const XMPNetStream&) = delete;
    XMPNetStream& operator=(const XMPNetStream&) = delete;

    /// Plays the file at `path` (a filesystem path) from its start, ending what played before.
    /// The file is opened and its sound decoded off the frame thread; playback begins at the first
    /// update() after that (in a run on virtual time, that update waits for it).
    void play(const std::string& path);
    /// Only while a file plays: stops its clock, its pictures and its sound where they are.
    void pause();
    /// Only while paused: goes on from there.
    void resume();
    /// Ends playback and lets the file go (no notification).
    void close();

    /// Per frame, on the frame thread: delivers what the file reached by now (metadata, cue
    /// points, timed text, the newest picture) and the end or a failure.
    void update();

    /// The bus the sound follows (its volume, at once); null plays at volume 1. Applied to a
    /// playing sound at once and to every sound started after.
    void setSoundTransform(std::shared_ptr<clsSoundTransformEX> bus);
    const std::shared_ptr<clsSoundTransformEX>& soundTransform() const { return bus_; }

    /// The picture the stream draws into: the video's size from its metadata on; null before.
    const pb::BitmapDataPtr& picture() const { return picture_; }
    /// Seconds of the file played so far (0 before it starts).
    double time() const;
    /// A file is open and has not ended or failed.
    bool active() const { return decoder_ != nullptr; }
    bool isPaused() const { return paused_; }
    /// The sound of the file now playing (null without one): what tests listen to.
    const SoundEx* sound() const { return sound_.get(); }

private:
    void begin();
    void deliverUntil(double ms);
    void end(Status status, const std::string& why);
    void startSound(double ms);
    double mediaMs() const;

    std::unique_ptr<pb::VideoDecoder> decoder_;
    std::unique_ptr<SoundEx> sound_;
    std::shared_ptr<clsSoundTransformEX> bus_;
    pb::BitmapDataPtr picture_;
    std::string path_;
    bool started_ = false;  // the file is open and its clock runs (or is paused)
    bool paused_ = false;
    double startMs_ = 0;    // app time of media time 0, moved on by pauses
    double pausedMs_ = 0;   // media time where the pause stopped it
    double deliveredMs_ = -1;
    size_t nextCue_ = 0, nextText_ = 0;
    double endMs_ = 0;
};
