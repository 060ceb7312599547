// A set of sounds on one volume bus of which one plays at a time, chosen in turn or at random
// without repeating the last.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/IControllable.h"
#include "core/clsSoundTransformEX.h"
#include "platform/LifeToken.h"
#include "sound/SoundEx.h"

class SoundCollection : public IControllable {
public:
    /// The options of GetSounds. An unset field has no effect (the defaults apply).
    struct Vars {
        bool noSounds = false;                 ///< no collection at all: GetSounds gives null
        bool langSound = false;                ///< the folder lies under the language folder, not "_data/"
        std::string soundFolder;               ///< folder name instead of the asset name
        std::vector<std::string> soundFiles;   ///< exactly these files (names without ".mp3")
        std::vector<int> soundIndices;         ///< positions in the folder's list of sound files
        std::shared_ptr<clsSoundTransformEX> soundVolume;  ///< the bus instead of defaultTrans
        std::optional<bool> soundForceDifferent;   ///< forceDifferent when given (default true)
        std::optional<bool> soundForceSequential;  ///< forceSequential when given (default true)
        bool soundWaitComplete = false;        ///< waitComplete
        std::function<void()> soundCompleted;  ///< added to soundCompleted when given
    };

    /// The bus of collections made without one; while null, the app's sound bus (App::soundVolume).
    static std::shared_ptr<clsSoundTransformEX> defaultTrans;

    /// One SoundEx per file location, in order, named after its location, on `bus` (null: the
    /// default bus at this moment). Each natural end of a member calls soundCompleted.
    explicit SoundCollection(const std::vector<std::string>& files = {},
                             std::shared_ptr<clsSoundTransformEX> bus = nullptr);
    /// Destroy().
    ~SoundCollection() override;
    SoundCollection(const SoundCollection&) = delete;
    SoundCollection& operator=(const SoundCollection&) = delete;

    /// The same as the constructor.
    static std::shared_ptr<SoundCollection> GetFromFilenames(const std::vector<std::string>& files,
                                                             std::shared_ptr<clsSoundTransformEX> bus = nullptr);
    /// A collection of the ".mp3" files of the sound folder "sounds/sfx/<folder>/" (under "_data/"
    /// or, with langSound, the language folder), sorted by location; null for noSounds, a folder
    /// that is missing or holds no such file, or a location that cannot be formed (logged).
    static std::shared_ptr<SoundCollection> GetSounds(const std::string& asset, const Vars& vars);
    static std::shared_ptr<SoundCollection> GetSounds(const std::string& asset);
    /// A collection on the default bus of the sounds that the local.xml collection `name` lists
    /// at `indices` (all without indices); empty, after the lookup's log line, for an unknown name.
    static std::shared_ptr<SoundCollection> GetCollection(const std::string& name,
                                                          const std::optional<std::vector<int>>& indices = {});
    /// A collection on the default bus of "_data/sounds/Animation_Sounds/<name>/<name>_<suffix>.mp3"
    /// for each suffix in order; the folder is not looked at.
    static std::shared_ptr<SoundCollection> GetAnimSounds(const std::string& name,
                                                          const std::vector<std::string>& suffixes);

    bool forceDifferent = true;    ///< a random choice never repeats the last sound
    bool forceSequential = true;   ///< PlayRandom goes through the sounds in turn
    bool waitComplete = false;     ///< a request is dropped while the last sound still plays
    std::vector<std::string> soundFiles;          ///< file locations in collection order
    std::vector<std::shared_ptr<SoundEx>> sounds;  ///< one per file, same order
    std::shared_ptr<SoundEx> lastSound;           ///< the sound most recently started by Play
    /// Listeners called at each natural end of any member sound.
    std::vector<std::function<void()>> soundCompleted;

    /// Chooses an index (the next in turn; else, with forceDifferent, a random one of `indices`
    /// or of all that is not the last; else a random one of all) and plays it.
    void PlayRandom(const std::optional<std::vector<int>>& indices = {});
    /// Plays the sound at `index` (out of range: nothing). A sound still playing is stopped
    /// first, or with waitComplete the request is dropped.
    void Play(int index);

    void Init();
    bool isInitialized() const override { return initialized_; }
    bool isPaused() const override { return paused_; }
    bool isRunning() const override { return running_; }
    /// Stop when running, then destroys every member sound.
    void Destroy() override;
    /// Only while running and not paused: pauses the last sound.
    void Pause() override;
    /// Init when needed, Stop when running, forgets the last sound (the next in turn is 0).
    void Reset() override;
    /// Only while running and paused: resumes the last sound.
    void Resume() override;
    /// Init when needed, Reset when running; marks the collection running. Plays nothing.
    void Start() override;
    /// Only while running: stops the last sound.
    void Stop() override;

private:
    int indexOf(const std::shared_ptr<SoundEx>& sound) const;
    void dispatchCompleted();

    bool initialized_ = false, paused_ = false, running_ = false;
    pb::LifeToken alive_;
};
