// A box that plays one video of the language's video list: black backdrop, the picture fitted
// into the box with its aspect kept, play, pause, resume and stop, subtitles from the video's cue
// points and from one timed-text track, and its end.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "menus/XMPNetStream.h"
#include "platform/Bitmap.h"
#include "platform/Sprite.h"

class VideoBox : public pb::Sprite {
public:
    /// The video list (the language's subtitles file), set by the shell after each language load.
    static pugi::xml_node xmlData;

    VideoBox();
    ~VideoBox() override;

    // Callbacks, null until set.
    std::function<void(VideoBox&)> onBackgroundTap;
    std::function<void()> onComplete;
    std::function<void(const XMPNetStream::CuePointInfo&)> onCuePoint;
    std::function<void(const std::string&)> onSubtitle;
    std::function<void(VideoBox&)> onVideoTap;

    /// The timed-text track whose samples become subtitles (the container's track id).
    int subtitleTrack = 0;
    std::string videoFile;    ///< the selected path inside the application folder
    std::string videoFolder;  ///< prefix of every path
    int videoIndex = -1;
    std::string videoName;
    bool _playing = false;
    bool _paused = true;

    /// The box's size, which init() gives the backdrop and the picture area.
    double boxWidth = 0, boxHeight = 0;

    /// Sizes the backdrop to the box, lets backdrop taps call onBackgroundTap, resets the scale to
    /// 1, makes the picture area of the box's size (drawn with smoothing) whose taps call
    /// onVideoTap, and adds it.
    virtual void init();
    /// Selects the video of that index: videoFile, videoName, and the log line "Video file: <path>".
    /// A FileName that is not a plain file name (a separator, "..", an absolute path) is refused
    /// and logged, as is an index the list does not hold: either selects nothing to play.
    void setVideo(int index);
    /// Starts the selected video from its start, unless one plays paused, which resumes.
    virtual void playVideo();
    void pauseVideo();
    void resumeVideo();
    /// Closes the stream, clears the picture area; not playing.
    void stopVideo();
    void togglePause();
    /// The bus whose volume the video's sound follows; applied at once and at every start.
    void soundTrans(std::shared_ptr<clsSoundTransformEX> bus);
    /// Drops the stream and detaches the tap handlers.
    virtual void destroy();

    // Parts (public for the player and tests).
    std::shared_ptr<pb::Sprite> backdrop;
    /// The picture area: a sprite of the box's size until the metadata arrive, then the fitted
    /// picture; `picture` shows the stream's bitmap inside it.
    std::shared_ptr<pb::Sprite> pictureArea;
    std::shared_ptr<pb::Bitmap> picture;
    std::unique_ptr<XMPNetStream> stream;

    /// The box's handlers of the stream (public so tests can feed them).
    void handleCuePoint(const XMPNetStream::CuePointInfo& info);
    void handleMetaData(const XMPNetStream::MetaDataInfo& info);
    void handleTextData(const XMPNetStream::TextDataInfo& info);
    void handleStatus(XMPNetStream::Status status, const std::string& why);

private:
    void startStream();
    void sizePictureArea(double x, double y, double w, double h);

    std::shared_ptr<clsSoundTransformEX> soundTrans_;
};
