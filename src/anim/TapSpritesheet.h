// A page prop played from a frame sheet: a press on its button plays the next sequence of its
// play list with a random sound of its collection; code may play a named sequence or tap it.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "anim/SpriteSheet.h"
#include "anim/SpriteSheetAnimation.h"
#include "anim/SpriteSheetSequence.h"
#include "core/HookedListener.h"
#include "core/Hooks.h"
#include "core/IControllable.h"
#include "platform/DisplayObjectContainer.h"
#include "sound/SoundCollection.h"

class ZND_BookPage;

class TapSpritesheet : public IControllable {
public:
    using Callback = std::function<void(TapSpritesheet&)>;
    /// Asked before every tap; true refuses it.
    using TapQuery = std::function<bool(TapSpritesheet&)>;

    /// The page the static Add works on (the page base's constructor sets it to the newest page).
    static ZND_BookPage* page;
    /// Optional hooks for the press handler; unset in this app, so presses come from the button.
    static AddMouseHook addMouseDown;
    static RemoveHook removeMouseDown;

    TapSpritesheet(pb::DisplayObjectPtr hit, std::shared_ptr<pb::DisplayObjectContainer> actor,
                   std::shared_ptr<SpriteSheet> sheet, int frameRate = 30,
                   std::shared_ptr<SoundCollection> sounds = nullptr, std::optional<std::vector<int>> soundRange = {},
                   std::vector<int> endFrames = {}, std::optional<std::vector<SpriteSheetSequence>> sequences = {},
                   bool centered = false);
    ~TapSpritesheet() override;

    bool loop = false;       ///< loop flag of the end-frame segments
    bool reverse = false;    ///< the standard play list alternates "noloop" and "reverse"
    bool reversing = false;  ///< the standard play list is "reversing" alone
    std::shared_ptr<pb::DisplayObjectContainer> actor;
    std::unique_ptr<SpriteSheetAnimation> anim;
    pb::DisplayObjectPtr hit;
    std::optional<std::vector<SpriteSheetSequence>> initSequences;
    Callback onComplete, onLoad;
    TapQuery onTap;
    std::shared_ptr<SpriteSheet> sheet;
    std::shared_ptr<SoundCollection> sounds;
    std::optional<std::vector<int>> soundRange;

    /// Plays the current play-list entry (with a sound) unless refused; true when it started.
    bool doTap(bool force = false);
    /// While running, idle and not paused: plays a named sequence (with a sound when asked),
    /// without marking the object playing or moving the current entry.
    void playSequence(const std::string& name, bool withSound = true);
    /// Makes entry i the next to play (others ignored).
    void setSequence(int i);
    /// Stops the player and clears playing.
    void endAnimation();
    /// The sheet frame shown.
    int currentFrame() const;
    /// Builds the play list (see the class comment of the factory in SpriteSheetLoader).
    void setSequences(const std::optional<std::vector<SpriteSheetSequence>>& list = {});
    const std::vector<std::string>& playList() const { return playList_; }
    int currentEntry() const { return current_; }

    void Init();
    bool isInitialized() const override { return initialized_; }
    bool isPaused() const override { return paused_; }
    bool isPlaying() const { return playing_; }
    bool isRunning() const override { return running_; }
    void Start() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Reset() override;
    void Destroy() override;

    /// The options of the static Add; an unset one takes its default.
    struct Vars {
        std::variant<std::monostate, std::shared_ptr<pb::DisplayObjectContainer>, std::string> actorClip;
        std::variant<std::monostate, pb::DisplayObjectPtr, std::string> button;
        std::vector<int> endFrames;
        int frameRate = 30;  ///< 0 also gives 30
        std::string imageName;
        Callback onComplete, onLoad;
        TapQuery onTap;
        bool reverse = false, reversing = false;
        /// Given (even as null): used as is; absent: the prop's sound folder, made a page control.
        std::optional<std::shared_ptr<SoundCollection>> sounds;
        SoundCollection::Vars soundVars;
        std::optional<std::vector<int>> soundRange;
        bool reusable = false;  ///< "Reusable/" before the file names
        std::optional<std::vector<SpriteSheetSequence>> sequences;
    };
    /// Makes a tap object for the prop `name` of `page`'s scene (its button `name` + "_btn"),
    /// queues its sheet with the page and appends it to the page's controls; null, logged,
    /// without an actor.
    static std::shared_ptr<TapSpritesheet> Add(const std::string& name, const Vars& vars);
    static std::shared_ptr<TapSpritesheet> Add(const std::string& name);

private:
    void sheetLoaded();
    void sequenceEnded();
    void onPress(pb::MouseEvent& event);

    std::vector<int> endFrames_;
    std::vector<std::string> playList_;
    int current_ = 0;
    bool initialized_ = false, paused_ = false, playing_ = false, running_ = false;
    HookedListener press_;
};

using TapSpritesheetPtr = std::shared_ptr<TapSpritesheet>;
