// Background music on a volume bus that starts again from the beginning at each natural end.
#pragma once
#include <memory>

#include "core/IControllable.h"
#include "core/SoundTransform.h"
#include "core/clsSoundTransformEX.h"
#include "platform/LifeToken.h"
#include "platform/Sound.h"
#include "platform/SoundChannel.h"

class clsMusic : public IControllable {
public:
    /// Keeps the decoded sound and the bus; with `autoStart` it starts at once.
    clsMusic(std::shared_ptr<pb::Sound> sound, std::shared_ptr<clsSoundTransformEX> bus, bool autoStart,
             double adjustVolume = 1);
    /// Destroy().
    ~clsMusic() override;
    clsMusic(const clsMusic&) = delete;
    clsMusic& operator=(const clsMusic&) = delete;

    double adjustVolume = 1;                    ///< the music's own factor on the bus volume
    std::shared_ptr<pb::SoundChannel> channel;  ///< the current (or last) play

    /// Once: settings at the bus volume, follows the bus, then Reset().
    void Init();
    /// Plays once from `position` milliseconds at bus volume x adjustVolume, replacing the play
    /// under way; its natural end starts it again from the beginning while running.
    void StartMusic(int position = 0);

    bool isInitialized() const override { return initialized_; }
    bool isPaused() const override { return paused_; }
    bool isRunning() const override { return running_; }
    /// Stop when running, then stops following the bus.
    void Destroy() override;
    /// Only while running and not paused: remembers the position and stops the play.
    void Pause() override;
    /// Init when needed, Stop when running, forgets the pause position.
    void Reset() override;
    /// Only while running and paused: plays on from the remembered whole millisecond.
    void Resume() override;
    /// Init when needed, Reset when running, then plays from the beginning and follows the bus.
    void Start() override;
    /// Only while running: stops the play (the channel stays held) and stops following the bus.
    void Stop() override;

private:
    void onComplete();
    void onVolume();
    void detach();

    std::shared_ptr<pb::Sound> sound_;
    std::shared_ptr<clsSoundTransformEX> bus_;
    SoundTransform settings_;
    bool initialized_ = false, paused_ = false, running_ = false;
    double pausePositionMs_ = 0;
    pb::LifeToken alive_;  // channel callbacks check it
};
