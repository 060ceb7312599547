// Timeline tap objects and their factories.
#include "anim/TapAnimation.h"

#include "anim/SpriteSheetImageLoader.h"
#include "book/ZND_BookPage.h"
#include "core/App.h"
#include "kit/Images.h"

// Plays timeline clips in answer to taps by moving the clip one frame per update. A press passes
// through onPress to doTap, which sets playing_ and attaches the frame handler; that handler calls
// the subclass's step until the end of the clip or section clears playing_, detaches it and
// reports to onComplete. Both paths are gated by running_ and paused_, so a tap does nothing
// before Start. The two Add factories find the clip, its button and its picture holder in the
// page's scene; TapMultiLite's joins the page's controls at once, TapAnimationLoader's waits for
// Init.
AddFrameHook TimelineTapObject::addEnterFrame;
RemoveHook TimelineTapObject::removeEnterFrame;
AddMouseHook TimelineTapObject::addMouseDown;
RemoveHook TimelineTapObject::removeMouseDown;
ZND_BookPage* TapMultiLite::page = nullptr;

namespace {
// Null for a null clip, a missing child and a child that is not a container alike, so callers need
// a single check.
std::shared_ptr<pb::DisplayObjectContainer> actorChild(const std::shared_ptr<pb::MovieClip>& clip) {
    return clip ? std::dynamic_pointer_cast<pb::DisplayObjectContainer>(clip->getChildByName("actor")) : nullptr;
}
}  // namespace

TimelineTapObject::TimelineTapObject(pb::DisplayObjectPtr hit, std::shared_ptr<pb::MovieClip> actor,
                                     bool invisibleWhileInactive, std::shared_ptr<SoundCollection> sounds,
                                     TapQuery onTap, Callback onComplete)
    : invisibleWhileInactive(invisibleWhileInactive), onComplete(std::move(onComplete)), onTap(std::move(onTap)),
      actor(std::move(actor)), hit(std::move(hit)), tapSounds(std::move(sounds)) {}

// Both handlers capture a raw this, so they have to be detached before the object goes away.
TimelineTapObject::~TimelineTapObject() {
    press_.stop();
    step_.stop();
}

// Only a press whose target is the hit object itself counts; one that names another object, such
// as a child of it, is ignored.
void TimelineTapObject::onPress(pb::MouseEvent& event) {
    if (!running_ || paused_ || !hit) return;
    if (event.target() == static_cast<pb::EventDispatcher*>(hit.get())) doTap();
}

void TimelineTapObject::registerStep() {
    if (actor) step_.start(addEnterFrame, removeEnterFrame, actor.get(), this, [this](pb::Event&) { step(); });
}

// The state checks come first, so onTap is not asked about a tap that would be refused anyway. A
// forced tap during play does not rewind: the clip goes on from its current frame.
bool TimelineTapObject::doTap(bool force) {
    if (!running_ || paused_ || (playing_ && !force)) return false;
    if (onTap && onTap(*this)) return false;
    playTapSound();
    if (actor) actor->setVisible(true);
    playing_ = true;
    registerStep();
    return true;
}

void TimelineTapObject::Init() { initialized_ = true; }

void TimelineTapObject::Start() {
    if (!initialized_) Init();
    // Restarting a running object goes through the subclass's Reset, which stops it and rewinds
    // the clip; the lines below then attach the press handler again and set the state.
    if (running_) Reset();
    if (hit)
        press_.start(addMouseDown, removeMouseDown, hit.get(), this, [this](pb::MouseEvent& e) { onPress(e); });
    running_ = true;
    paused_ = false;
}

void TimelineTapObject::Stop() {
    if (!running_) return;
    press_.stop();
    step_.stop();
    running_ = false;
}

void TimelineTapObject::Pause() {
    if (!running_ || paused_) return;
    // Only the frame handler is detached. The press handler stays and is held off by paused_, and
    // playing_ keeps its value so that Resume knows whether to attach the frame handler again.
    if (playing_) unregisterStep();
    paused_ = true;
}

void TimelineTapObject::Resume() {
    if (!running_ || !paused_) return;
    if (playing_) registerStep();
    paused_ = false;
}

void TimelineTapObject::Destroy() {
    if (running_) Stop();
}

// ---- TapAnimation ----

TapAnimation::TapAnimation(pb::DisplayObjectPtr hit, std::shared_ptr<pb::MovieClip> actor, bool invisibleWhileInactive,
                           std::shared_ptr<SoundCollection> sounds, std::optional<std::vector<int>> soundRange,
                           TapQuery onTap, Callback onComplete)
    : TimelineTapObject(std::move(hit), std::move(actor), invisibleWhileInactive, std::move(sounds), std::move(onTap),
                        std::move(onComplete)),
      soundRange(std::move(soundRange)) {
    // The this-> is needed: the plain name means the constructor's parameter, which has already
    // been moved from and is empty here.
    if (this->actor) this->actor->gotoAndStop(1);
}

void TapAnimation::playTapSound() {
    if (tapSounds) tapSounds->PlayRandom(soundRange);
}

void TapAnimation::step() {
    if (!running_ || paused_ || !playing_ || !actor) return;
    // The end is tested before the step forward, so the last frame stays up for one update. With 3
    // frames, the updates after a tap go 1 to 2, 2 to 3, and the third one finishes.
    if (actor->currentFrame() >= actor->totalFrames()) {
        if (invisibleWhileInactive) actor->setVisible(false);
        playing_ = false;
        // Stop also ends the tap sounds and detaches the press handler, so with stopAtEnd the
        // object needs a new Start before it takes another tap.
        if (stopAtEnd) Stop();
        else actor->gotoAndStop(1);
        unregisterStep();
        // The callback comes last, with playing_ cleared and the handler detached, so it may tap
        // again at once; detaching after it would cut off the run it had just started.
        if (onComplete) onComplete(*this);
        return;
    }
    actor->gotoAndStop(actor->currentFrame() + 1);
}

// The guard keeps a second Stop from touching the sounds. They are stopped before the base call,
// which clears running_.
void TapAnimation::Stop() {
    if (!running_) return;
    if (tapSounds) tapSounds->Stop();
    TimelineTapObject::Stop();
}

// Leaves the object stopped, even if it was running; Start relies on this and sets running_ again
// itself.
void TapAnimation::Reset() {
    if (!initialized_) Init();
    if (running_) Stop();
    if (actor) {
        if (invisibleWhileInactive) actor->setVisible(false);
        actor->gotoAndStop(1);
    }
    playing_ = false;
}

// ---- TapMultiLite ----

TapMultiLite::TapMultiLite(pb::DisplayObjectPtr hit, std::shared_ptr<pb::MovieClip> actor, std::vector<int> endFrames,
                           std::vector<int> swapFrames, std::vector<std::shared_ptr<pb::Sprite>> pictures,
                           bool invisibleWhileInactive, std::shared_ptr<SoundCollection> sounds, TapQuery onTap,
                           Callback onComplete)
    : TimelineTapObject(std::move(hit), std::move(actor), invisibleWhileInactive, std::move(sounds), std::move(onTap),
                        std::move(onComplete)),
      endFrames_(std::move(endFrames)), swapFrames_(std::move(swapFrames)), pictures_(std::move(pictures)) {}

void TapMultiLite::playTapSound() {
    if (tapSounds) tapSounds->PlayRandom();
}

void TapMultiLite::showFirstPicture() {
    auto holder = actorChild(actor);
    if (holder && !pictures_.empty() && pictures_[0]) holder->addChild(pictures_[0]);
}

// Each tap plays on from where the last section ended. With end frames 10 and 20, the first tap
// runs from 1 to 10 and moves section_ to 1, so frame 10 no longer matches and the second tap runs
// on to 20. Then the clip goes back to frame 1 and section_ to 0. Without end frames nothing
// moves.
void TapMultiLite::step() {
    if (!running_ || paused_ || !playing_ || !actor || endFrames_.empty()) return;
    if (actor->currentFrame() == endFrames_[size_t(section_) % endFrames_.size()]) {
        if (invisibleWhileInactive) actor->setVisible(false);
        playing_ = false;
        ++section_;
        // The frame, the section and the flip index return to the start together, since the tests
        // in this method compare the current frame with entries chosen by those indexes.
        if (section_ >= int(endFrames_.size())) {
            actor->gotoAndStop(1);
            section_ = image_ = 0;
            showFirstPicture();
        }
        unregisterStep();
        if (onComplete) onComplete(*this);
    } else {
        actor->gotoAndStop(actor->currentFrame() + 1);
    }
    // Here image_ is the index of the flip being waited for; once raised, it is the index of the
    // picture to show, so flip i brings in picture i + 1. With flips at 5 and 15, frame 5 shows
    // pictures_[1] and frame 15 shows pictures_[2].
    if (!swapFrames_.empty() && image_ < int(swapFrames_.size()) && actor->currentFrame() == swapFrames_[image_]) {
        ++image_;
        auto holder = actorChild(actor);
        if (image_ < int(pictures_.size()) && pictures_[image_] && holder) {
            // The holder is emptied first, so the new picture replaces the old one instead of
            // joining it.
            holder->removeChildren();
            holder->addChild(pictures_[image_]);
        } else {
            // More flips than pictures (explicit flip frames name no further pictures).
            App::Log("TapMultiLite: no picture for flip " + std::to_string(image_) + "; the picture stays");
        }
        // After the last flip the index wraps, so the next pass through the timeline waits for the
        // first flip again.
        if (image_ >= int(swapFrames_.size())) image_ = 0;
    }
}

// Unlike TapAnimation::Stop, this leaves tapSounds alone; a collection that Add makes itself is a
// page control in its own right.
void TapMultiLite::Stop() { TimelineTapObject::Stop(); }

void TapMultiLite::Reset() {
    if (!initialized_) Init();
    if (running_) Stop();
    if (actor) {
        if (invisibleWhileInactive) actor->setVisible(false);
        actor->gotoAndStop(1);
    }
    section_ = image_ = 0;
    showFirstPicture();
    playing_ = false;
}

// All the checks that can return null come before sounds, pictures or controls are touched, so a
// refused call leaves the page as it was.
std::shared_ptr<TapMultiLite> TapMultiLite::Add(const std::string& name, const Vars& vars) {
    auto scene = page ? page->scene_mc : nullptr;
    std::shared_ptr<pb::MovieClip> clip;
    // A clip handed in is used as it is, even when null, which then ends in the log below; a
    // string names another scene child, and an unset value falls back to `name`.
    if (auto* given = std::get_if<1>(&vars.actorClip)) clip = *given;
    else if (scene) clip = std::dynamic_pointer_cast<pb::MovieClip>(scene->getChildByName(
                        std::holds_alternative<std::string>(vars.actorClip) ? std::get<2>(vars.actorClip) : name));
    pb::DisplayObjectPtr button;
    if (auto* given = std::get_if<1>(&vars.button)) button = *given;
    else if (scene) button = scene->getChildByName(
                        std::holds_alternative<std::string>(vars.button) ? std::get<2>(vars.button) : name + "_btn");
    if (!page || !clip) {
        App::Log("TapMultiLite.Add(): actorClip '" + name + "' is null.");
        return nullptr;
    }
    auto holder = actorChild(clip);
    if (!holder) {
        App::Log("TapMultiLite.Add(): actorClip does not contain an actor");
        return nullptr;
    }
    const std::string imageName = vars.imageName.empty() ? name : vars.imageName;
    const std::string ext = vars.fromFiles ? ".png" : "";
    const std::string prefix = vars.reusable ? "Reusable/" : "";
    std::vector<std::string> names{imageName + "01" + ext};
    std::vector<int> ends, swaps;
    // Given end frames replace the label search entirely. Otherwise the words may stand anywhere
    // in a label, so "stop2" and "the_end" both mark a section end.
    if (vars.endFrames) ends = *vars.endFrames;
    else
        for (const auto& l : clip->labels())
            if (l.name.find("stop") != std::string::npos || l.name.find("end") != std::string::npos)
                ends.push_back(l.frame);
    // Given flip frames add nothing to names, which then holds the first picture alone.
    if (vars.flipFrames) {
        swaps = *vars.flipFrames;
    } else {
        for (const auto& l : clip->labels())
            if (l.name.rfind("flip_", 0) == 0) {
                // The text after "flip_" becomes the file suffix: for image "Frog", the label
                // "flip_02" gives "Frog02", or "Reusable/Frog02" when reusable is set. Name and
                // frame are pushed together, so flip i belongs to names[i + 1].
                names.push_back(prefix + imageName + l.name.substr(5) + ext);
                swaps.push_back(l.frame);
            }
    }
    if (ends.empty() || swaps.empty()) return nullptr;
    auto sounds = vars.sounds ? *vars.sounds : SoundCollection::GetSounds(name, vars.soundVars);
    std::vector<std::shared_ptr<pb::Sprite>> pictures;
    if (vars.fromFiles) {
        // The batch puts ".png" after each name itself.
        for (auto& n : names) n.resize(n.size() - ext.size());
        Images::Options o;
        o.container = holder;
        o.align = vars.align;
        o.enableMouse = false;
        o.smooth = true;
        o.fromFile = true;
        pictures = Images::GetBatch(names, &o);
    } else if (page->imagesLoader) {
        pictures = page->imagesLoader->GetBatch(names, holder, vars.align, true);
    }
    auto tap = std::make_shared<TapMultiLite>(button, clip, ends, swaps, pictures, vars.invisible, sounds, vars.onTap,
                                              vars.onComplete);
    tap->vars = vars;
    page->controls.push_back(tap);
    // Only a collection made here joins the controls; one passed in remains the caller's to
    // manage.
    if (!vars.sounds && sounds) page->controls.push_back(sounds);
    page->CheckSparkler(clip->name(), button);
    return tap;
}

// ---- TapAnimationLoader ----

std::shared_ptr<TapAnimation> TapAnimationLoader::Add(const std::string& name, int align,
                                                      std::shared_ptr<SoundCollection> sounds,
                                                      std::optional<std::vector<int>> soundRange,
                                                      const std::string& actorName, bool invisible,
                                                      TimelineTapObject::TapQuery onTap,
                                                      TimelineTapObject::Callback onComplete) {
    if (!page_) return nullptr;
    std::string picture = name;
    const bool fromAtlas = SpriteSheetImageLoader::isSheetName(name, picture);
    // With actorName, a picture can go into a clip of another name; the button follows the clip's
    // name, not the picture's.
    const std::string clipName = actorName.empty() ? picture : actorName;
    auto scene = page_->scene_mc;
    auto clip = scene ? std::dynamic_pointer_cast<pb::MovieClip>(scene->getChildByName(clipName)) : nullptr;
    if (!clip) {
        App::Log("TapAnimationLoader.Add(): actor '" + picture + "' is null");
        return nullptr;
    }
    // The scene needs no check here, because a clip was found in it.
    auto button = scene->getChildByName(clipName + "_BTN");
    page_->CheckSparkler(clipName, button);
    auto holder = actorChild(clip);
    if (!holder) {
        App::Log("TapAnimationLoader.Add(): actor '" + clip->name() + "' does not contain a child 'actor'");
        return nullptr;
    }
    // A range without a collection fetches the picture's own sounds; with neither, the prop stays
    // silent.
    if (!sounds && soundRange) sounds = SoundCollection::GetSounds(picture);
    if (fromAtlas) {
        if (page_->imagesLoader) page_->imagesLoader->Add(picture, align, true, holder);
    } else {
        Images::Options o;
        o.container = holder;
        o.align = align;
        o.smooth = true;
        o.fromFile = true;
        o.enableMouse = false;
        Images::Add(picture, &o);
    }
    auto tap = std::make_shared<TapAnimation>(button, clip, invisible, std::move(sounds), std::move(soundRange),
                                              std::move(onTap), std::move(onComplete));
    anims.push_back(tap);
    return tap;
}

// Takes only what anims holds at this moment, and a second call would append the same objects
// again.
void TapAnimationLoader::Init() {
    if (!page_) return;
    for (auto& a : anims) page_->controls.push_back(a);
}

// Objects already handed to the controls live on there through their shared pointers; with the
// page nulled, later Add and Init calls return early.
void TapAnimationLoader::Destroy() {
    anims.clear();
    page_ = nullptr;
}
