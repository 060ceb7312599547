// The frame-sheet player: waits for its sheet, puts a canvas with five standard sequences into a
// container, and steps the playing sequence once per app frame.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/AnimSprite.h"
#include "anim/AnimTextureSheet.h"
#include "anim/SpriteSheet.h"
#include "core/HookedListener.h"
#include "core/Hooks.h"
#include "core/IControllable.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/Event.h"
#include "platform/LifeToken.h"

/// The step is registered only while a sequence plays (removed at its end, on Pause and on
/// Stop), through the class-wide hooks when they are set, otherwise as a weak enter-frame
/// listener on the container. A finished sequence reports `onComplete` once per play: pausing
/// and resuming an ended sequence does not report it again.
///
/// Standard sequences for a sheet of n frames, at the player's rate: "reset" (0), "all" (0..n-1,
/// looping), "noloop" (0..n-1), "reverse" (n-1..0), "reversing" (0..n-1..0, the last frame once).
class SpriteSheetAnimation : public IControllable {
public:
    /// Class-wide step hooks (the shell's per-frame list fits them); unset in this app.
    static AddFrameHook addEnterFrame;
    static RemoveHook removeEnterFrame;

    /// Runs the sheet-loaded step at once when the sheet has loaded, otherwise takes the
    /// sheet's onLoad slot for it (replacing any earlier callback). That step runs Init, then
    /// onLoad(player) when set.
    SpriteSheetAnimation(std::shared_ptr<pb::DisplayObjectContainer> container, std::shared_ptr<SpriteSheet> sheet,
                         int frameRate = 30, bool centered = false);
    ~SpriteSheetAnimation() override;
    SpriteSheetAnimation(const SpriteSheetAnimation&) = delete;
    SpriteSheetAnimation& operator=(const SpriteSheetAnimation&) = delete;

    int defaultFrameRate = 30;  ///< rate of the standard sequences
    AnimSpritePtr anim;         ///< the canvas, null before Init
    std::shared_ptr<pb::DisplayObjectContainer> container;
    std::function<void(SpriteSheetAnimation&)> onComplete;
    std::function<void(SpriteSheetAnimation&)> onLoad;
    std::shared_ptr<SpriteSheet> sheet;
    std::string sequence = "all";  ///< what Start plays
    std::vector<int> resetFrames, allFrames, noLoopFrames, reverseFrames, reversingFrames;
    AnimTextureSheetPtr table;

    /// Once, with the sheet loaded: the frame table, the canvas showing frame 0, the standard
    /// sequences, the canvas added above the container's children. Before the sheet has loaded
    /// it is logged and does nothing.
    void Init();
    /// Sets `sequence`; while running plays it at once, otherwise Start.
    void playSequence(const std::string& name);

    bool isInitialized() const override { return initialized_; }
    bool isPaused() const override { return paused_; }
    bool isRunning() const override { return running_; }
    void Start() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    /// Shows sheet frame 0 with nothing stepping.
    void Reset() override;
    /// Stop if running; the canvas stays in its container.
    void Destroy() override;
    /// The per-frame step (while running and not paused).
    void Update();

private:
    void sheetLoaded();
    void registerStep();
    void unregisterStep();

    bool initialized_ = false, paused_ = false, running_ = false, centered_ = false;
    bool completionReported_ = false;  // for the current play
    bool waitingLogged_ = false;
    pb::LifeToken alive_;
    HookedListener step_;  // last: it leaves the hook's list before the rest goes
};

using SpriteSheetAnimationPtr = std::shared_ptr<SpriteSheetAnimation>;
