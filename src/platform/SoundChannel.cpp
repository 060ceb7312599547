// Plays on the mixer or in silence, their positions, and completion handed to the frame thread.
#include "platform/SoundChannel.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/Clock.h"
#include "platform/FrameQueue.h"

namespace pb {
namespace {

// Frame thread only. Never destroyed, so a channel released during exit still finds them.
std::unordered_map<uint64_t, std::weak_ptr<SoundChannel>>& live() {
    static auto* m = new std::unordered_map<uint64_t, std::weak_ptr<SoundChannel>>;
    return *m;
}
std::vector<std::weak_ptr<SoundChannel>>& silentWithEnd() {
    static auto* v = new std::vector<std::weak_ptr<SoundChannel>>;
    return *v;
}
uint64_t g_nextId = 1;
bool g_tickPosted = false;

double clampVolume(double v) { return v > 0 ? std::min(v, 2.0) : 0.0; }  // NaN fails v > 0
int32_t gainOf(double v) { return static_cast<int32_t>(std::lround(v * 65536.0)); }

}  // namespace

std::shared_ptr<SoundChannel> SoundChannel::start(std::shared_ptr<Mix_Chunk> chunk, uint64_t startFrame,
                                                  uint64_t frames, int frequency, int loops, bool forever,
                                                  double volume) {
    std::shared_ptr<SoundChannel> ch(new SoundChannel());
    ch->id_ = g_nextId++;
    ch->startFrame_ = startFrame;
    ch->playFrames_ = frames - startFrame;
    ch->frequency_ = frequency;
    ch->loops_ = loops;
    ch->forever_ = forever;
    ch->volume_ = clampVolume(volume);
    if (chunk) {
        ch->play_ = AudioDevice::startPlay(std::move(chunk), forever ? -1 : loops, gainOf(ch->volume_), ch->id_);
        if (!ch->play_) return nullptr;
    } else {
        ch->silentStartMs_ = Clock::nowMs();
        if (!forever) {
            silentWithEnd().push_back(ch);
            postSilentTick();
        }
    }
    live()[ch->id_] = ch;
    return ch;
}

SoundChannel::~SoundChannel() { live().erase(id_); }

double SoundChannel::msAt(uint64_t frameInPlay) const {
    return static_cast<double>(startFrame_ + frameInPlay) * 1000.0 / frequency_;
}

double SoundChannel::msAfter(uint64_t played) const {
    const uint64_t repeats = static_cast<uint64_t>(loops_) + 1;
    if (!forever_ && played >= playFrames_ * repeats) return msAt(playFrames_);
    return msAt(played % playFrames_);
}

double SoundChannel::mixedPositionMs() const {
    if (state_ != State::Playing || !play_) return positionMs();
    return msAfter(play_->bytes.load(std::memory_order_relaxed) / AudioDevice::kBytesPerFrame);
}

double SoundChannel::positionMs() const {
    if (state_ != State::Playing) return endedAtMs_;
    const uint64_t repeats = static_cast<uint64_t>(loops_) + 1;
    if (play_) return msAfter(AudioDevice::heardBytes(*play_) / AudioDevice::kBytesPerFrame);
    const double playMs = static_cast<double>(playFrames_) * 1000.0 / frequency_;
    const double elapsed = std::max(0.0, Clock::nowMs() - silentStartMs_);
    if (!forever_ && elapsed >= playMs * static_cast<double>(repeats)) return msAt(playFrames_);
    return msAt(0) + std::fmod(elapsed, playMs);
}

void SoundChannel::stop() {
    if (state_ != State::Playing) return;
    // Halted first, so the mixer takes nothing more; the position kept is what was heard when
    // it stopped, so a play resumed from it leaves nothing out.
    if (play_) AudioDevice::halt(*play_);
    endedAtMs_ = positionMs();
    state_ = State::Stopped;
    live().erase(id_);
}

void SoundChannel::setVolume(double volume) {
    volume_ = clampVolume(volume);
    if (state_ == State::Playing && play_) play_->gain = gainOf(volume_);
}

void SoundChannel::finish() {
    endedAtMs_ = msAt(playFrames_);
    state_ = State::Finished;
    live().erase(id_);
    if (onComplete_) {
        auto fn = onComplete_;  // the callback may replace onComplete_ while it runs
        fn();
    }
}

void SoundChannel::completed(uint64_t playId) {
    auto it = live().find(playId);
    if (it == live().end()) return;  // stopped, destroyed or ended by a shutdown
    auto ch = it->second.lock();
    live().erase(it);
    if (ch && ch->state_ == State::Playing) ch->finish();
}

void SoundChannel::endAll() {
    auto all = std::move(live());
    live().clear();
    silentWithEnd().clear();
    for (auto& [id, weak] : all) {
        auto ch = weak.lock();
        if (!ch || ch->state_ != State::Playing) continue;
        ch->endedAtMs_ = ch->positionMs();
        ch->state_ = State::Stopped;
    }
}

void SoundChannel::postSilentTick() {
    if (g_tickPosted) return;
    g_tickPosted = true;
    FrameQueue::main().post([] { silentTick(); });
}

// Runs at every drain while a silent play with an end is under way.
void SoundChannel::silentTick() {
    g_tickPosted = false;
    const double now = Clock::nowMs();
    std::vector<std::shared_ptr<SoundChannel>> due;
    auto pending = std::move(silentWithEnd());
    silentWithEnd().clear();
    for (auto& weak : pending) {
        auto ch = weak.lock();
        if (!ch || ch->state_ != State::Playing) continue;
        const double endMs = static_cast<double>(ch->playFrames_) * 1000.0 / ch->frequency_ * (ch->loops_ + 1.0);
        if (now - ch->silentStartMs_ >= endMs) {
            due.push_back(std::move(ch));
        } else {
            silentWithEnd().push_back(weak);
        }
    }
    for (auto& ch : due) {
        if (ch->state_ == State::Playing) ch->finish();  // an earlier callback may have stopped it
    }
    if (!silentWithEnd().empty()) postSilentTick();
}

}  // namespace pb
