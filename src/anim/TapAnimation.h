// Timeline tap objects: a prop that is an editor-made timeline clip. TapAnimation plays the whole
// timeline once per tap; TapMultiLite plays it section by section (sections end at labels holding
// "stop" or "end") and flips the picture inside the clip at labels beginning "flip_".
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/HookedListener.h"
#include "core/Hooks.h"
#include "core/IControllable.h"
#include "platform/MovieClip.h"
#include "platform/Sprite.h"
#include "sound/SoundCollection.h"

class ZND_BookPage;

/// What both kinds share: the clip, its button, the press and per-frame handlers, the life cycle.
class TimelineTapObject : public IControllable {
public:
    using Callback = std::function<void(TimelineTapObject&)>;
    using TapQuery = std::function<bool(TimelineTapObject&)>;

    /// Class-wide hooks for the handlers; unset in this app (the button and the clip listen).
    static AddFrameHook addEnterFrame;
    static RemoveHook removeEnterFrame;
    static AddMouseHook addMouseDown;
    static RemoveHook removeMouseDown;

    TimelineTapObject(pb::DisplayObjectPtr hit, std::shared_ptr<pb::MovieClip> actor, bool invisibleWhileInactive,
                      std::shared_ptr<SoundCollection> sounds, TapQuery onTap, Callback onComplete);
    ~TimelineTapObject() override;

    bool invisibleWhileInactive = true;
    Callback onComplete;
    TapQuery onTap;
    std::shared_ptr<pb::MovieClip> actor;
    pb::DisplayObjectPtr hit;
    std::shared_ptr<SoundCollection> tapSounds;

    /// Starts the clip unless refused; a forced tap while playing only plays another sound.
    bool doTap(bool force = false);
    bool isPlaying() const { return playing_; }

    void Init();
    bool isInitialized() const override { return initialized_; }
    bool isPaused() const override { return paused_; }
    bool isRunning() const override { return running_; }
    void Start() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Destroy() override;

protected:
    virtual void playTapSound() = 0;
    /// One update while playing.
    virtual void step() = 0;
    void registerStep();
    void unregisterStep() { step_.stop(); }
    bool initialized_ = false, paused_ = false, playing_ = false, running_ = false;

private:
    void onPress(pb::MouseEvent& event);
    HookedListener press_, step_;
};

class TapAnimation : public TimelineTapObject {
public:
    TapAnimation(pb::DisplayObjectPtr hit, std::shared_ptr<pb::MovieClip> actor, bool invisibleWhileInactive = true,
                 std::shared_ptr<SoundCollection> sounds = nullptr, std::optional<std::vector<int>> soundRange = {},
                 TapQuery onTap = {}, Callback onComplete = {});
    /// Stop at the last frame (and stop the object) instead of going back to frame 1.
    bool stopAtEnd = false;
    std::optional<std::vector<int>> soundRange;
    void Stop() override;
    void Reset() override;

protected:
    void playTapSound() override;
    void step() override;
};

class TapMultiLite : public TimelineTapObject {
public:
    /// The page the static Add works on (the page base's constructor sets it).
    static ZND_BookPage* page;

    TapMultiLite(pb::DisplayObjectPtr hit, std::shared_ptr<pb::MovieClip> actor, std::vector<int> endFrames,
                 std::vector<int> swapFrames, std::vector<std::shared_ptr<pb::Sprite>> pictures,
                 bool invisibleWhileInactive = true, std::shared_ptr<SoundCollection> sounds = nullptr,
                 TapQuery onTap = {}, Callback onComplete = {});

    struct Vars {
        std::variant<std::monostate, std::shared_ptr<pb::MovieClip>, std::string> actorClip;
        std::variant<std::monostate, pb::DisplayObjectPtr, std::string> button;
        std::string imageName;
        bool fromFiles = false, reusable = false, invisible = false;
        std::optional<std::vector<int>> endFrames, flipFrames;
        int align = 0;
        TapQuery onTap;
        Callback onComplete;
        std::optional<std::shared_ptr<SoundCollection>> sounds;
        SoundCollection::Vars soundVars;
    };
    Vars vars;
    /// A sectioned tap object for the clip `name` of the newest page's scene (button `name` +
    /// "_btn"); nothing, silently, without an end frame or a flip.
    static std::shared_ptr<TapMultiLite> Add(const std::string& name, const Vars& vars);

    const std::vector<int>& endFrames() const { return endFrames_; }
    const std::vector<int>& swapFrames() const { return swapFrames_; }
    const std::vector<std::shared_ptr<pb::Sprite>>& pictures() const { return pictures_; }
    int section() const { return section_; }
    void Stop() override;
    void Reset() override;

protected:
    void playTapSound() override;
    void step() override;

private:
    void showFirstPicture();
    std::vector<int> endFrames_, swapFrames_;
    std::vector<std::shared_ptr<pb::Sprite>> pictures_;
    int section_ = 0, image_ = 0;
};

/// A page's factory of whole-timeline tap objects; they join the page's controls at its set-up.
class TapAnimationLoader {
public:
    explicit TapAnimationLoader(ZND_BookPage* page) : page_(page) {}
    /// A "Sheet::" name places a page-atlas frame, otherwise the picture file `name` + ".png",
    /// into the clip's child "actor"; the button is the clip's name + "_BTN".
    std::shared_ptr<TapAnimation> Add(const std::string& name, int align = 4,
                                      std::shared_ptr<SoundCollection> sounds = nullptr,
                                      std::optional<std::vector<int>> soundRange = {},
                                      const std::string& actorName = "", bool invisible = false,
                                      TimelineTapObject::TapQuery onTap = {},
                                      TimelineTapObject::Callback onComplete = {});
    void Init();
    void Destroy();
    std::vector<std::shared_ptr<TapAnimation>> anims;

private:
    ZND_BookPage* page_;
};
