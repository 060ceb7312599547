// The frame-sheet player's life cycle and per-frame step.
#include "anim/SpriteSheetAnimation.h"

#include "anim/TileSheetHelper.h"
#include "core/App.h"

// Plays named frame sequences from an atlas on a canvas placed in a container. Init builds the
// canvas once the sheet is in; Start and playSequence choose what runs, and Update advances it
// each frame until it ends. Start may come before the sheet: running_ records the wish and
// sheetLoaded carries it out. The frame step is registered and removed separately from running_,
// so a finished sequence stops stepping while the player still counts as running.
AddFrameHook SpriteSheetAnimation::addEnterFrame;
RemoveHook SpriteSheetAnimation::removeEnterFrame;

SpriteSheetAnimation::SpriteSheetAnimation(std::shared_ptr<pb::DisplayObjectContainer> c,
                                           std::shared_ptr<SpriteSheet> s, int frameRate, bool centered)
    : defaultFrameRate(frameRate), container(std::move(c)), sheet(std::move(s)), centered_(centered) {
    if (!sheet) return;
    // With a loaded sheet everything is built inside the constructor, before a caller can set the
    // player's onLoad, so that callback is reached only by a later load.
    if (sheet->isLoaded()) {
        sheetLoaded();
        return;
    }
    auto alive = alive_.watch();
    sheet->onLoad = [this, alive](SpriteSheet&) {
        if (alive.lock()) sheetLoaded();
    };
}

SpriteSheetAnimation::~SpriteSheetAnimation() { unregisterStep(); }

void SpriteSheetAnimation::sheetLoaded() {
    Init();
    // Started while the sheet was still on its way: play what Start asked for now.
    if (running_ && !paused_ && anim) {
        anim->play(sequence);
        registerStep();
    }
    if (onLoad) onLoad(*this);
}

void SpriteSheetAnimation::Init() {
    if (initialized_) return;
    if (!sheet || !sheet->isLoaded()) {
        // Start and Reset both retry Init, so the flag limits the message to one per player.
        if (!waitingLogged_)
            App::Log("SpriteSheetAnimation: the sheet '" + (sheet ? sheet->jsonFile : std::string("(none)")) +
                     "' has not loaded; nothing to show.");
        waitingLogged_ = true;
        return;
    }
    initialized_ = true;
    table = TileSheetHelper::prepareAnimTexture(sheet->spriteSheet, sheet->json, sheet->jsonFile);
    anim = std::make_shared<AnimSprite>(nullptr, centered_);
    anim->initialize(table);
    const int n = table->numFrames();
    resetFrames = {0};
    allFrames.clear();
    for (int i = 0; i < n; ++i) allFrames.push_back(i);
    noLoopFrames = allFrames;
    reverseFrames.assign(allFrames.rbegin(), allFrames.rend());
    reversingFrames = allFrames;
    // Starts at n - 2 so the last frame is not shown twice: 4 frames give 0 1 2 3 2 1 0. A single
    // frame adds nothing here.
    for (int i = n - 2; i >= 0; --i) reversingFrames.push_back(i);
    anim->addSequence("reset", resetFrames, defaultFrameRate, false);
    anim->addSequence("all", allFrames, defaultFrameRate, true);
    anim->addSequence("noloop", noLoopFrames, defaultFrameRate, false);
    anim->addSequence("reverse", reverseFrames, defaultFrameRate, false);
    anim->addSequence("reversing", reversingFrames, defaultFrameRate, false);
    if (container) container->addChild(anim);
}

void SpriteSheetAnimation::playSequence(const std::string& name) {
    // Stored first because Start plays whatever sequence holds.
    sequence = name;
    if (!running_) {
        Start();
        return;
    }
    completionReported_ = false;
    if (!anim) return;
    registerStep();
    anim->play(name);
}

void SpriteSheetAnimation::Start() {
    if (!initialized_) Init();
    if (running_) Reset();
    completionReported_ = false;
    running_ = true;
    paused_ = false;
    if (!anim) return;  // the sheet has not loaded: it plays when it arrives
    registerStep();
    anim->play(sequence);
}

void SpriteSheetAnimation::Stop() {
    if (!running_) return;
    unregisterStep();
    running_ = false;
}

void SpriteSheetAnimation::Pause() {
    if (!running_ || paused_) return;
    unregisterStep();
    paused_ = true;
}

void SpriteSheetAnimation::Resume() {
    if (!running_ || !paused_) return;
    paused_ = false;
    // Registers even if the sequence had already ended; the next Update then finds nothing playing
    // and removes the step again, and completionReported_ holds back a second report.
    if (anim) registerStep();
}

void SpriteSheetAnimation::Reset() {
    if (!initialized_) Init();
    if (running_) Stop();
    paused_ = false;
    if (!anim) return;
    // Plays "reset" directly and leaves sequence alone, so the next Start still plays the chosen
    // one.
    anim->play("reset");
    anim->setFrame(0);
    anim->drawFrame(true);
    anim->stop();
}

void SpriteSheetAnimation::Destroy() {
    if (running_) Stop();
}

void SpriteSheetAnimation::Update() {
    if (!running_ || paused_ || !anim) return;
    anim->updateAnimation();
    if (anim->isPlaying()) return;
    // Removed before the callback, which may start another sequence: removing it afterwards would
    // take away the step that the new play had just registered. The flag below is set early for
    // the same reason, since a new play clears it.
    unregisterStep();
    if (completionReported_) return;
    completionReported_ = true;
    if (onComplete) {
        auto callback = onComplete;  // it may replace itself or start another sequence
        callback(*this);
    }
}

void SpriteSheetAnimation::registerStep() {
    // Lets callers ask for the step freely; a second registration would advance the animation
    // twice per frame.
    if (step_.started()) return;
    auto alive = alive_.watch();
    step_.start(addEnterFrame, removeEnterFrame, container.get(), this,
                [this, alive](pb::Event&) {
                    if (alive.lock()) Update();
                },
                alive_.watch());
}

void SpriteSheetAnimation::unregisterStep() { step_.stop(); }
