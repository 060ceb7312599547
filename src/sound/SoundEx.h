// A named MP3 sound on a volume bus, loaded on its first start, that never plays twice at once.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/SoundTransform.h"
#include "core/clsSoundTransformEX.h"
#include "platform/LifeToken.h"
#include "platform/Sound.h"
#include "platform/SoundChannel.h"

namespace pb {
class LoaderQueue;
}

class SoundEx {
public:
    /// Called at each natural end of a play; returning true ends the sound there (no loop).
    using Callback = std::function<bool(SoundEx&)>;

    /// Stores the arguments; `soundFile` is a data location (see pb::AssetLocation::parse). With
    /// `autoStart` it starts at once.
    SoundEx(std::string name, std::string soundFile, std::shared_ptr<clsSoundTransformEX> bus, bool loop = false,
            Callback callback = {}, bool autoStart = false, double volumeAdjust = 1,
            std::shared_ptr<pb::Sound> sound = nullptr);
    /// Stops the sound and leaves its bus; a load still under way is abandoned.
    ~SoundEx();
    SoundEx(const SoundEx&) = delete;
    SoundEx& operator=(const SoundEx&) = delete;

    std::shared_ptr<pb::SoundChannel> channel;  ///< the current play, or null
    std::shared_ptr<pb::Sound> sound;           ///< the decoded file once loaded
    Callback callback;                          ///< called at each natural end
    bool loop = false;                          ///< start again at each natural end
    std::string name;                           ///< the owner's name for the sound
    std::string soundFile;                      ///< location of the MP3 file
    double volumeAdjust = 1;                    ///< the sound's own factor on the bus volume

    /// StartAt(0).
    void Start();
    /// Plays once from `ms` milliseconds in, restarting a play under way. Before the file has
    /// loaded, the start waits for the load (one load at a time; a later start while it loads
    /// only moves the start position) and the sound is not running yet.
    void StartAt(int ms);
    /// Only while running: ends the play (no callback) and leaves the bus. A start still waiting
    /// for its file is cancelled as well; the file is kept when it arrives.
    void Stop();
    /// Only while running and not paused: remembers the position and stops the channel.
    void Pause();
    /// Only while running and paused: plays on from the remembered whole millisecond.
    void Resume();
    /// Stop when running (a start waiting for the file is dropped too); forgets the pause position.
    void Reset();
    /// Stop when running, leaves the bus and abandons a load under way. Not started again.
    void Destroy();
    /// Starts loading the file without playing it when it is not loaded (nor loading).
    void Load();

    /// From the start of a play until Stop or a natural end without restart; stays true while
    /// paused; false while the file is still loading.
    bool isRunning() const { return running_; }
    bool isPaused() const { return paused_; }
    /// A load of the file is under way.
    bool isLoading() const { return loader_ != nullptr; }
    /// The bus the sound plays on.
    const std::shared_ptr<clsSoundTransformEX>& bus() const { return bus_; }

private:
    void beginLoad();
    void loaded(std::shared_ptr<pb::Sound> decoded);
    void onChannelComplete();
    void onVolume();
    void detachChannel();

    bool running_ = false;
    bool paused_ = false;
    double pausePositionMs_ = 0;
    bool startPending_ = false;  // a start waits for the file
    int pendingStartMs_ = 0;
    std::shared_ptr<clsSoundTransformEX> bus_;
    SoundTransform settings_;
    std::unique_ptr<pb::LoaderQueue> loader_;
    pb::LifeToken alive_;  // callbacks check it before touching us
};
