// Looping background music that follows its volume bus and resumes where it was paused.
#include "sound/clsMusic.h"

#include <cmath>

namespace {
// Keeps one music track going: StartMusic plays it and hooks its end, and onComplete calls
// StartMusic(0) again while the music is running and not paused. Start, Stop, Pause and Resume
// manage those flags and the bus listener round it. A stopped channel stays held until the next
// play replaces it.
const char* const kVolumeTag = "clsMusic.volume";
}

clsMusic::clsMusic(std::shared_ptr<pb::Sound> sound, std::shared_ptr<clsSoundTransformEX> bus, bool autoStart,
                   double adjustVolume_)
    : adjustVolume(adjustVolume_), sound_(std::move(sound)), bus_(std::move(bus)) {
    if (autoStart) Start();
}

clsMusic::~clsMusic() {
    Destroy();
    alive_.end();
}

void clsMusic::Init() {
    if (initialized_) return;
    settings_.volume = bus_ ? bus_->volume() : 1;
    if (bus_) bus_->AddListener({this, kVolumeTag}, [this] { onVolume(); });
    // Set before Reset, which calls Init while the flag is false; the other order would recurse
    // without end.
    initialized_ = true;
    Reset();
}

void clsMusic::Start() {
    if (!initialized_) Init();
    if (running_) Reset();
    // Stop leaves the bus, so every start has to join again, under the same key as Init.
    if (bus_) bus_->AddListener({this, kVolumeTag}, [this] { onVolume(); });
    StartMusic(0);
    running_ = true;
    paused_ = false;
}

void clsMusic::StartMusic(int position) {
    detach();
    settings_.volume = (bus_ ? bus_->volume() : 1) * adjustVolume;
    if (!sound_) return;
    // A play asked for at or past the end (paused right at the end) is the start of the next round.
    if (position > 0 && position >= sound_->lengthMs()) position = 0;
    channel = sound_->play(position, 0, settings_.volume);
    if (!channel) return;
    auto alive = alive_.watch();
    pb::SoundChannel* played = channel.get();
    channel->onComplete([this, alive, played] {
        // A replaced channel that ends late must not restart the music over the current play.
        if (alive.expired() || channel.get() != played) return;
        onComplete();
    });
}

void clsMusic::onComplete() {
    if (running_ && !paused_) StartMusic(0);
}

void clsMusic::detach() {
    if (!channel) return;
    channel->stop();
}

void clsMusic::Stop() {
    if (!running_) return;
    detach();
    running_ = false;
    if (bus_) bus_->RemoveListener({this, kVolumeTag});
}

void clsMusic::Pause() {
    if (!running_ || paused_) return;
    if (channel) {
        pausePositionMs_ = channel->positionMs();
        channel->stop();
    }
    paused_ = true;
}

void clsMusic::Resume() {
    if (!running_ || !paused_) return;
    paused_ = false;
    // Whole milliseconds are passed on: 2500.9 plays from 2500.
    StartMusic(static_cast<int>(std::floor(pausePositionMs_)));
    pausePositionMs_ = 0;
}

void clsMusic::Reset() {
    if (!initialized_) Init();
    if (running_) Stop();
    pausePositionMs_ = 0;
}

void clsMusic::Destroy() {
    if (running_) Stop();
    // Init joins the bus too, so a track that was initialized but not started still has a listener
    // to remove.
    if (bus_) bus_->RemoveListener({this, kVolumeTag});
}

void clsMusic::onVolume() {
    if (!channel) return;
    settings_.volume = (bus_ ? bus_->volume() : 1) * adjustVolume;
    channel->setVolume(settings_.volume);
}
