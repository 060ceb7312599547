// Named MP3 sounds on a volume bus: load on first start, restart instead of overlapping.
#include "sound/SoundEx.h"

#include <cmath>

#include "core/App.h"
#include "kit/Utils.h"
#include "platform/LoaderQueue.h"

namespace {
// Plays one MP3 through a single channel at a time, loading the file the first time it is wanted.
// StartAt either plays at once or notes the wish and position for loaded(), which calls StartAt
// again when the file arrives. The sound listens to its bus from the start of a play until Stop,
// under the key of this and the tag below. Loader and channel callbacks check alive_ and then that
// they belong to the current loader or channel.
const char* const kVolumeTag = "SoundEx.volume";
}

SoundEx::SoundEx(std::string name_, std::string soundFile_, std::shared_ptr<clsSoundTransformEX> bus, bool loop_,
                 Callback callback_, bool autoStart, double volumeAdjust_, std::shared_ptr<pb::Sound> sound_)
    : sound(std::move(sound_)),
      callback(std::move(callback_)),
      loop(loop_),
      name(std::move(name_)),
      soundFile(std::move(soundFile_)),
      volumeAdjust(volumeAdjust_),
      bus_(std::move(bus)) {
    settings_.volume = bus_ ? bus_->volume() : 1;
    if (autoStart) Start();
}

SoundEx::~SoundEx() {
    Destroy();
    alive_.end();
}

void SoundEx::Start() { StartAt(0); }

void SoundEx::StartAt(int ms) {
    if (running_) Reset();
    if (!sound) {
        // One load serves every start asked for while it runs; the latest position wins.
        startPending_ = true;
        pendingStartMs_ = ms;
        if (!loader_) beginLoad();
        return;
    }
    detachChannel();
    // Computed anew for each play: bus 0.5 and volumeAdjust 0.8 give 0.4; a missing bus counts as
    // 1.
    settings_.volume = (bus_ ? bus_->volume() : 1) * volumeAdjust;
    if (bus_) bus_->AddListener({this, kVolumeTag}, [this] { onVolume(); });
    channel = sound->play(ms, 0, settings_.volume);
    if (channel) {
        auto alive = alive_.watch();
        pb::SoundChannel* played = channel.get();
        channel->onComplete([this, alive, played] {
            // The raw pointer is compared, never dereferenced: a late end from a channel already
            // replaced is ignored.
            if (alive.expired() || channel.get() != played) return;
            onChannelComplete();
        });
    }
    running_ = true;
    paused_ = false;
}

void SoundEx::beginLoad() {
    loader_ = std::make_unique<pb::LoaderQueue>();
    pb::AssetLocation where = pb::AssetLocation::parse(soundFile);
    loader_->add("sound", where, pb::LoaderQueue::Kind::Sound);
    auto alive = alive_.watch();
    pb::LoaderQueue* queue = loader_.get();
    loader_->onComplete = [this, alive, queue] {
        if (alive.expired() || loader_.get() != queue) return;
        std::shared_ptr<pb::Sound> decoded = queue->getSound("sound");
        if (!decoded) {
            const pb::LoaderQueue::Item* item = queue->item("sound");
            App::Log("SoundEx: sound '" + name + "' could not be loaded from '" + soundFile + "'" +
                     (item && !item->error.empty() ? ": " + item->error : std::string(".")));
        }
        loaded(std::move(decoded));
    };
    loader_->start();
}

void SoundEx::loaded(std::shared_ptr<pb::Sound> decoded) {
    loader_.reset();  // the queue's own callback may destroy it
    const bool wanted = startPending_;
    // Cleared before StartAt runs; a file fetched by Load alone has no pending start and is just
    // kept.
    startPending_ = false;
    if (!decoded) return;  // silent; a later start tries again
    sound = std::move(decoded);
    if (wanted) StartAt(pendingStartMs_);
}

void SoundEx::onChannelComplete() {
    if (!running_ || paused_) return;
    bool end = false;
    if (callback) {
        auto alive = alive_.watch();
        auto fn = callback;  // the callback may replace itself
        end = fn(*this);
        if (alive.expired()) return;  // the callback destroyed the sound
    }
    // StartAt(0) finds running_ still true and so passes through Reset, leaving the bus and
    // joining it again.
    if (loop && !end)
        StartAt(0);
    else
        Stop();
}

void SoundEx::onVolume() {
    if (!channel) return;
    settings_.volume = (bus_ ? bus_->volume() : 1) * volumeAdjust;
    channel->setVolume(settings_.volume);
}

void SoundEx::detachChannel() {
    if (!channel) return;
    channel->stop();
    channel.reset();
}

void SoundEx::Stop() {
    // A stopped sound stays silent: a start still waiting for its file is dropped too.
    startPending_ = false;
    // The pending start is cleared before this test because a sound that is still loading is not
    // running.
    if (!running_) return;
    detachChannel();
    running_ = false;
    if (bus_) bus_->RemoveListener({this, kVolumeTag});
}

void SoundEx::Pause() {
    if (!running_ || paused_) return;
    if (channel) {
        pausePositionMs_ = channel->positionMs();
        channel->stop();
    }
    paused_ = true;
}

void SoundEx::Resume() {
    if (!running_ || !paused_) return;
    paused_ = false;
    // Copied first because StartAt sees running_ and calls Reset, which zeroes pausePositionMs_. A
    // pause at 1234.7 ms resumes at 1234.
    const double at = pausePositionMs_;
    StartAt(static_cast<int>(std::floor(at)));
    pausePositionMs_ = 0;
}

void SoundEx::Reset() {
    startPending_ = false;
    if (running_) Stop();
    pausePositionMs_ = 0;
}

void SoundEx::Destroy() {
    if (running_) Stop();
    if (bus_) bus_->RemoveListener({this, kVolumeTag});
    startPending_ = false;
    loader_.reset();  // a destroyed sound never starts when its file arrives
}

void SoundEx::Load() {
    // With a load under way, startPending_ is left alone, so a start already waiting still
    // happens.
    if (sound || loader_) return;
    beginLoad();
}
