// The general video box: selection from the video list, playback, letterbox fit and subtitles.
#include "menus/VideoBox.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/App.h"
#include "platform/Event.h"
#include "platform/Files.h"

// Plays one listed video inside a black box and turns the stream's notifications into callbacks
// for the owner. The box size must be set before init(), which builds the picture area and the
// frame listener. setVideo() then picks a file and playVideo() opens it. Each frame drives the
// stream, which answers through the handle functions: metadata fits the picture, cue points and
// timed text become subtitles, and an end or a failure calls onComplete. An empty videoFile means
// that nothing can be started.
pugi::xml_node VideoBox::xmlData;

namespace {
// Tags keep the box's listener keys apart; destroy() must build the same keys to detach them.
enum Tag { kFrame = 1, kBackdropTap, kPictureTap };

// A name from the list may come from a downloaded language pack: only a plain file name inside
// the video folder is accepted.
bool plainFileName(const std::string& name) {
    // ".." holds no separator, so the character tests below would let it through; it needs its own
    // test.
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos && name.find(':') == std::string::npos;
}

// The first entry with the index wins. An entry without the attribute reads as -1, so the second
// test keeps it from matching a search for -1, the value videoIndex has before any selection.
pugi::xml_node videoOf(int index) {
    for (pugi::xml_node video : VideoBox::xmlData.children("Video"))
        if (video.attribute("index").as_int(-1) == index && video.attribute("index")) return video;
    return {};
}
}  // namespace

VideoBox::VideoBox() {
    backdrop = pb::Sprite::create();
    backdrop->setName("backdrop");
    addChild(backdrop);
    stream = std::make_unique<XMPNetStream>();
    // The callbacks hold a bare pointer to the box, which works because the box owns the stream
    // and destroy() drops it.
    stream->onCuePoint = [this](const XMPNetStream::CuePointInfo& info) { handleCuePoint(info); };
    stream->onMetaData = [this](const XMPNetStream::MetaDataInfo& info) { handleMetaData(info); };
    stream->onTextData = [this](const XMPNetStream::TextDataInfo& info) { handleTextData(info); };
    stream->onStatus = [this](XMPNetStream::Status status, const std::string& why) { handleStatus(status, why); };
}

VideoBox::~VideoBox() { destroy(); }

void VideoBox::init() {
    backdrop->graphics().clear();
    backdrop->graphics().beginFill(0x000000);
    backdrop->graphics().drawRect(0, 0, boxWidth, boxHeight);
    backdrop->graphics().endFill();
    // A weak pointer, so the listeners do not keep the box alive.
    std::weak_ptr<void> owner = weak_from_this();
    backdrop->addEventListener(pb::MouseEvent::CLICK, [this](pb::Event&) {
        if (onBackgroundTap) onBackgroundTap(*this);
    }, pb::listenerKey(this, kBackdropTap), false, 0, owner);
    setScaleX(1);
    setScaleY(1);

    // A repeated init() replaces the old area instead of stacking a second one.
    if (pictureArea) removeChild(pictureArea);
    pictureArea = pb::Sprite::create();
    pictureArea->setName("pictureArea");
    picture = pb::Bitmap::create(nullptr, true);
    pictureArea->addChild(picture);
    sizePictureArea(0, 0, boxWidth, boxHeight);
    pictureArea->addEventListener(pb::MouseEvent::CLICK, [this](pb::Event&) {
        if (onVideoTap) onVideoTap(*this);
    }, pb::listenerKey(this, kPictureTap), false, 0, owner);
    // Directly above the backdrop: taps on the picture reach the area, while taps on the bars
    // beside it fall to the backdrop.
    addChildAt(pictureArea, getChildIndex(backdrop) + 1);

    // The stream runs on the box's frames: nothing plays while the box is off the stage.
    addEventListener(pb::Event::ENTER_FRAME, [this](pb::Event&) {
        if (stream) stream->update();
    }, pb::listenerKey(this, kFrame), false, 0, owner);
}

// The area takes taps over its whole size (an invisible fill) and the picture fills it.
void VideoBox::sizePictureArea(double x, double y, double w, double h) {
    pictureArea->graphics().clear();
    pictureArea->graphics().beginFill(0x000000, 0);
    pictureArea->graphics().drawRect(0, 0, w, h);
    pictureArea->graphics().endFill();
    pictureArea->setX(x);
    pictureArea->setY(y);
    // Before the metadata there is no bitmap, so only the area is sized. The scale is relative to
    // the bitmap: 1024 wide over 1280 pixels gives 0.8.
    if (const auto& data = picture->bitmapData(); data && data->width() > 0 && data->height() > 0) {
        picture->setScaleX(w / data->width());
        picture->setScaleY(h / data->height());
    }
}

void VideoBox::setVideo(int index) {
    videoIndex = index;
    const pugi::xml_node video = videoOf(index);
    // An absent video is a null node, which pugixml reads as empty text, so these reads may come
    // before the test below.
    const std::string name = video.child("FileName").text().get();
    videoFile = videoFolder + name;
    App::Log("Video file: " + videoFile);
    videoName = video.child("VideoName").text().get();
    // Absence is tested first, since an absent video also has an empty name and would be logged as
    // a refused one.
    if (!video) {
        App::Log("Video " + std::to_string(index) + " is not in the video list; nothing plays.");
        videoFile.clear();
    } else if (!plainFileName(name)) {
        App::Log("Video file name '" + name + "' refused: only a file name inside '" + videoFolder +
                 "' may be played.");
        videoFile.clear();
    }
}

void VideoBox::playVideo() {
    // Idle starts the file, playing restarts it from the beginning, and only playing and paused
    // resumes. With no file selected, a paused video can still be resumed.
    if ((!_playing || !_paused) && !videoFile.empty()) startStream();
    else resumeVideo();
}

void VideoBox::startStream() {
    if (videoFile.empty()) return;
    const auto path = pb::Files::resolve(pb::Files::Root::App, videoFile);
    std::error_code ec;
    // Leaves before anything is touched, so a missing file does not disturb a video that is
    // already playing. The error code overload reports trouble as false instead of throwing.
    if (!path || !std::filesystem::is_regular_file(*path, ec)) return;
    // Clears the last picture of the previous video, which would otherwise stay until the new
    // metadata arrive.
    picture->setBitmapData(nullptr);
    stream->setSoundTransform(soundTrans_);
    stream->play(*path);
    _playing = true;
    _paused = false;
}

void VideoBox::pauseVideo() {
    if (!_playing || _paused) return;
    stream->pause();
    _paused = true;
}

void VideoBox::resumeVideo() {
    if (!_playing || !_paused) return;
    stream->resume();
    _paused = false;
}

// Does nothing while no video plays, because both targets test _playing first.
void VideoBox::togglePause() {
    if (_paused) resumeVideo();
    else pauseVideo();
}

// Closing the stream sends no status, so onComplete is not called here. The null tests allow a
// call before init() or after destroy().
void VideoBox::stopVideo() {
    if (stream) stream->close();
    if (picture) picture->setBitmapData(nullptr);
    _playing = false;
}

void VideoBox::soundTrans(std::shared_ptr<clsSoundTransformEX> bus) {
    // Kept as well as passed on, because startStream() hands it to the stream again at each start.
    soundTrans_ = std::move(bus);
    if (stream) stream->setSoundTransform(soundTrans_);
}

void VideoBox::destroy() {
    // The stream goes first, so none of its callbacks can reach the box any more. A second call,
    // such as the one from the destructor, finds nothing left to drop.
    stream.reset();
    if (backdrop) backdrop->removeEventListener(pb::MouseEvent::CLICK, pb::listenerKey(this, kBackdropTap));
    if (pictureArea) pictureArea->removeEventListener(pb::MouseEvent::CLICK, pb::listenerKey(this, kPictureTap));
    removeEventListener(pb::Event::ENTER_FRAME, pb::listenerKey(this, kFrame));
}

void VideoBox::handleMetaData(const XMPNetStream::MetaDataInfo& info) {
    // Written as a negated test so that NaN is refused along with zero and negative sizes, before
    // the divisions below.
    if (!(info.width > 0) || !(info.height > 0)) return;
    // Must precede sizePictureArea(), which scales by the bitmap's size. The stream draws later
    // frames into this same bitmap, so it is set once per start.
    picture->setBitmapData(stream->picture());
    // The smaller ratio fits both sides. A 1280x720 video in a 1024x768 box gives min(0.8, 1.07) =
    // 0.8, so 1024x576, placed at x 0 and y 96.
    const double scale = std::min(boxWidth / info.width, boxHeight / info.height);
    const double w = info.width * scale, h = info.height * scale;
    sizePictureArea((boxWidth - w) / 2, (boxHeight - h) / 2, w, h);
}

void VideoBox::handleCuePoint(const XMPNetStream::CuePointInfo& info) {
    if (onCuePoint) onCuePoint(info);
    if (videoIndex <= -1 || !onSubtitle) return;
    bool matched = false;
    // If several Cue entries share the point's name, each is sent in list order and the last one
    // stays.
    for (pugi::xml_node cue : videoOf(videoIndex).children("Cue")) {
        if (info.name != cue.attribute("point").value()) continue;
        matched = true;
        onSubtitle(cue.text().get());
    }
    // A cue point without an entry clears the subtitle, so a point can be used just to end a line.
    if (!matched) onSubtitle("");
}

void VideoBox::handleTextData(const XMPNetStream::TextDataInfo& info) {
    // Samples of other tracks are dropped, so only one track feeds the subtitles.
    if (info.trackid == subtitleTrack && onSubtitle) onSubtitle(info.text);
}

void VideoBox::handleStatus(XMPNetStream::Status status, const std::string& why) {
    if (status == XMPNetStream::Status::Start) return;
    // A stream that fails is logged and ends like one that played to its end, so the player's
    // controls come back and it can be closed.
    if (status == XMPNetStream::Status::Failed) App::Log("Video stream error: " + why);
    // Cleared before onComplete, so a handler that calls playVideo() gets a fresh start and not a
    // resume.
    _playing = false;
    if (onComplete) onComplete();
}
