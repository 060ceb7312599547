// Local video playback on app time, over the platform's video decoder and our sound layer.
#include "menus/XMPNetStream.h"

#include <algorithm>

#include "platform/Clock.h"
#include "platform/FrameQueue.h"
#include "platform/Sound.h"
#include "platform/VideoDecoder.h"
#include "sound/SoundEx.h"

namespace {
// A run on virtual time (tests, headless runs) waits for the decoder, so every run shows the
// same pictures at the same frames; a real-time host never waits and shows what is ready.
bool waitForDecoder() { return pb::FrameQueue::main().waitsForBackground(); }
}  // namespace

XMPNetStream::XMPNetStream() = default;

XMPNetStream::~XMPNetStream() { close(); }

void XMPNetStream::play(const std::string& path) {
    close();
    path_ = path;
    decoder_ = std::make_unique<pb::VideoDecoder>(path);
}

void XMPNetStream::close() {
    if (sound_) sound_->Destroy();
    sound_.reset();
    decoder_.reset();
    started_ = paused_ = false;
    deliveredMs_ = -1;
    nextCue_ = nextText_ = 0;
}

double XMPNetStream::mediaMs() const {
    if (!started_) return 0;
    return paused_ ? pausedMs_ : pb::Clock::nowMs() - startMs_;
}

double XMPNetStream::time() const { return mediaMs() / 1000.0; }

void XMPNetStream::pause() {
    if (!started_ || paused_) return;
    pausedMs_ = mediaMs();
    paused_ = true;
    if (sound_) sound_->Pause();
}

void XMPNetStream::resume() {
    if (!started_ || !paused_) return;
    paused_ = false;
    startMs_ = pb::Clock::nowMs() - pausedMs_;
    if (sound_) sound_->Resume();
}

void XMPNetStream::setSoundTransform(std::shared_ptr<clsSoundTransformEX> bus) {
    bus_ = std::move(bus);
    if (!sound_) return;
    // A sound keeps the bus it was made on: a playing one moves to the new bus where it is.
    const bool wasPaused = sound_->isPaused(), running = sound_->isRunning();
    auto decoded = sound_->sound;
    sound_->Destroy();
    sound_ = std::make_unique<SoundEx>("video", "", bus_, false, nullptr, false, 1, decoded);
    if (running) {
        sound_->StartAt(int(mediaMs()));
        if (wasPaused) sound_->Pause();
    }
}

void XMPNetStream::startSound(double ms) {
    const auto& wav = decoder_->info().wav;
    if (wav.empty()) return;
    auto decoded = pb::Sound::fromBytes(wav);
    if (!decoded) return;
    sound_ = std::make_unique<SoundEx>("video", "", bus_, false, nullptr, false, 1, decoded);
    sound_->StartAt(int(ms));
}

void XMPNetStream::begin() {
    const auto& info = decoder_->info();
    const int w = info.width, h = info.height;
    if (!picture_ || picture_->width() != w || picture_->height() != h)
        picture_ = pb::BitmapData::create(w, h, false, 0xFF000000);
    else
        picture_->fillRect(picture_->rect(), 0xFF000000);
    started_ = true;
    paused_ = false;
    startMs_ = pb::Clock::nowMs();
    endMs_ = info.durationMs;
    startSound(0);
    onMetaData({double(w), double(h), info.durationMs / 1000.0});
    if (decoder_ && onStatus) onStatus(Status::Start, "");
}

// Cue points and timed text whose time has come, in time order (a cue point before a text at
// the same time). Handlers may close or restart the stream; then nothing more is delivered.
void XMPNetStream::deliverUntil(double ms) {
    pb::VideoDecoder* d = decoder_.get();
    const auto& cues = d->info().cuePoints;
    const auto& texts = d->info().texts;
    for (;;) {
        const bool cue = nextCue_ < cues.size() && cues[nextCue_].timeMs <= ms;
        const bool text = nextText_ < texts.size() && texts[nextText_].timeMs <= ms;
        if (!cue && !text) break;
        if (cue && (!text || cues[nextCue_].timeMs <= texts[nextText_].timeMs)) {
            const auto& c = cues[nextCue_++];
            onCuePoint({c.name, c.timeMs / 1000.0});
        } else {
            const auto& t = texts[nextText_++];
            onTextData({t.trackId, t.text});
        }
        if (decoder_.get() != d) return;
    }
}

void XMPNetStream::update() {
    if (!decoder_) return;
    pb::VideoDecoder* d = decoder_.get();
    const bool wait = waitForDecoder();
    if (!started_) {
        const auto state = d->state(wait);
        if (state == pb::VideoDecoder::State::Opening) return;
        if (state == pb::VideoDecoder::State::Failed) return end(Status::Failed, d->error());
        begin();
        if (decoder_.get() != d) return;
    }
    if (paused_) return;
    const double now = mediaMs();
    deliverUntil(now);
    if (decoder_.get() != d) return;
    if (picture_) d->frameAt(now, *picture_, wait);
    if (!d->drained()) return;
    if (const std::string why = d->error(); !why.empty()) return end(Status::Failed, why);
    if (now >= std::max(endMs_, d->shownMs())) {
        deliverUntil(now);
        if (decoder_.get() == d) end(Status::Stop, "");
    }
}

void XMPNetStream::end(Status status, const std::string& why) {
    close();
    if (status == Status::Stop) onPlayStatus("NetStream.Play.Complete");
    if (onStatus) onStatus(status, why);
}
