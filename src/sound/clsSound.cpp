// Decoded sounds on a volume bus with a completion callback.
#include "sound/clsSound.h"

#include <cstdint>

namespace {
// Plays a decoded sound and reports its end. Start and Resume put a play in Channel and attach
// routes its natural end to onComplete, which calls Callback and restarts a looping sound; Stop
// calls the same Callback when it ends a play and notify is set. Pause keeps the stopped Channel,
// and Resume takes it as the sign to play on from the stored position.
const char* const kVolumeTag = "clsSound.UpdateVolume";
}

clsSound::clsSound(std::shared_ptr<pb::Sound> sound, std::shared_ptr<clsSoundTransformEX> bus, bool loop,
                   CallbackFn callback, bool autoStart, double adjustVolume)
    : Callback(std::move(callback)), AdjustVolume(adjustVolume), sound_(std::move(sound)), bus_(std::move(bus)),
      loop_(loop) {
    settings_.volume = bus_ ? bus_->volume() : 1;
    if (autoStart) Start();
}

clsSound::~clsSound() {
    destroy();
    alive_.end();
}

// Looping is left to the channel's repeat count; onComplete restarts the sound if even that count
// runs out.
int clsSound::repeats() const { return loop_ ? INT32_MAX : 0; }

void clsSound::attach() {
    if (!Channel) return;
    auto alive = alive_.watch();
    pb::SoundChannel* played = Channel.get();
    Channel->onComplete([this, alive, played] {
        if (alive.expired() || Channel.get() != played) return;
        onComplete();
    });
}

void clsSound::Start(double volumeFactor) {
    if (!sound_) return;
    // A second start must not leave the first play running where nothing can stop it.
    if (Channel) {
        Channel->stop();
        Channel.reset();
    }
    settings_.volume = (bus_ ? bus_->volume() : 1) * AdjustVolume * volumeFactor;
    Channel = sound_->play(0, repeats(), settings_.volume);
    attach();
    if (bus_) bus_->AddListener({this, kVolumeTag}, [this] { UpdateVolume(); });
    running = true;
    paused = false;
}

void clsSound::Stop(bool notify) {
    if (bus_) bus_->RemoveListener({this, kVolumeTag});
    const bool hadPlay = Channel != nullptr;
    if (Channel) Channel->stop();
    running = false;
    paused = false;
    Channel.reset();
    // Called once the sound reads as stopped, so the callback may start it again.
    if (hadPlay && notify && Callback) {
        // Runs on a copy, so the callback may replace Callback; nothing after it touches members,
        // so it may destroy the sound too.
        auto fn = Callback;
        fn(*this);
    }
}

void clsSound::onComplete() {
    // State is cleared before the callback so that a Start made in it is not wiped; the running
    // test below then keeps the loop from starting a second time.
    Channel.reset();
    running = false;
    paused = false;
    auto alive = alive_.watch();
    if (Callback) {
        auto fn = Callback;
        fn(*this);
        if (alive.expired()) return;
    }
    if (loop_ && !running) Start();
}

void clsSound::Pause() {
    if (!running || paused || !Channel) return;
    pausePositionMs_ = Channel->positionMs();
    Channel->stop();
    paused = true;
}

void clsSound::Resume() {
    if (!running || !paused) return;
    paused = false;
    if (Channel && sound_) {
        Channel = sound_->play(pausePositionMs_, repeats(), settings_.volume);
        attach();
        pausePositionMs_ = 0;
    } else {
        Start();
    }
}

void clsSound::UpdateVolume() {
    if (!Channel) return;
    settings_.volume = (bus_ ? bus_->volume() : 1) * AdjustVolume;
    Channel->setVolume(settings_.volume);
}

void clsSound::destroy() {
    if (bus_) bus_->RemoveListener({this, kVolumeTag});
    bus_.reset();
    if (Channel) Channel->stop();
    Channel.reset();
    // With sound_ gone, a later Start returns at once.
    sound_.reset();
    Callback = nullptr;
    running = false;
    paused = false;
}
