// Wobbling character and its static factory.
#include "anim/Wobbler.h"

#include <cmath>

#include "asData/GlobalData.h"
#include "anim/SpriteSheetImageLoader.h"
#include "book/ZND_BookPage.h"
#include "core/App.h"
#include "kit/Images.h"
#include "kit/Utils.h"
#include "kit/clsSupport.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/DisplayTween.h"

// Moves a character between its rest point and a jump point with a single tween that is retargeted
// for each movement. The tracker's events and the tween's completion drive it: a tap starts the
// jump out, tweenEnd passes the finished jump to dragEnd, and doWobble springs the character back.
// The flags jumpOut_ and wobbling_ tell which leg is under way, and most handlers do nothing
// unless the wobbler is running and not paused. Init has to build the tracker and tween first,
// which Start and Reset see to. The static Add builds a wobbler from the newest page's scene and
// registers it there.
EntryObject* Wobbler::cMain = nullptr;
ZND_BookPage* Wobbler::page = nullptr;
std::string Wobbler::wobbleSound = "Wobble";

Wobbler::Wobbler(pb::DisplayObjectPtr hit, pb::DisplayObjectPtr target, std::shared_ptr<SoundCollection> sounds,
                 std::optional<std::vector<int>> soundRange, bool tapOnly, bool silent)
    : tapOnly(tapOnly), silent(silent), wobbleSounds(std::move(sounds)), soundRange(std::move(soundRange)) {
    if (hit && target) {
        hit_mc = hit;
        target_mc = target;
        hit_mc->setAlpha(0);
        target_mc->setMouseEnabled(false);
        if (target_mc->isContainer())
            static_cast<pb::DisplayObjectContainer*>(target_mc.get())->setMouseChildren(false);
    } else {
        // With one object both pointers are the same, which Init uses to tell that there is no
        // separate hit object. With neither, target_mc stays null and Init does nothing.
        hit_mc = target_mc = hit ? hit : target;
    }
}

Wobbler::~Wobbler() {
    // The completion callback holds a bare pointer to this wobbler, so the tween is killed before
    // the wobbler goes away.
    if (tween) tween->kill();
}

void Wobbler::tweenTo(pb::Point end, double seconds, pb::Ease ease) {
    // There is no tween before Init or after Destroy, and a movement asked for then is dropped.
    if (!tween) return;
    tween->setDuration(seconds);
    tween->setEase(ease);
    tween->updateTo({{"x", end.x}, {"y", end.y}}, true);
}

void Wobbler::Init() {
    if (initialized_ || !target_mc) return;
    initialized_ = true;
    // The rest point is taken from the character's position at this moment and replaces one given
    // earlier, so setStart has to come after Init to last.
    pTarget = {target_mc->x(), target_mc->y()};
    tracker = std::make_shared<DragTracker>(target_mc, hit_mc != target_mc ? hit_mc : nullptr, true);
    // These settings are copied once, so later changes to the fields do not reach the tracker. A
    // later tugDistance, for example, changes the jump length but not the drag limit.
    tracker->dragThreshold = 10;
    tracker->dragFactor = dragFactor;
    tracker->bringToTop = bringToTop;
    tracker->dragLimit = tugDistance;
    tracker->tapOnly = tapOnly;
    tracker->onTap = [this](DragTracker& t) { clickTarget(t); };
    tracker->onDragStart = [this](DragTracker& t) { dragStart(t); };
    tracker->onDragEnd = [this](DragTracker& t) { dragEnd(t); };
    tracker->onDrag = [this](DragTracker& t) { pull(t); };
    thisWobbleSound.clear();
    // The tween first aims at the character's current place, so it causes no movement until
    // tweenTo gives it another end.
    tween = pb::makeDisplayTween(target_mc, 0.2, {{"x", pTarget.x}, {"y", pTarget.y}});
    tween->setOnComplete([this] { tweenEnd(); });
}

void Wobbler::clickTarget(DragTracker&) {
    if (!running_ || paused_ || jumpOut_ || !tapEnabled) return;
    if (wobbleSounds) {
        // With a sound collection, a tap during the wobble back starts no new jump or sound,
        // though it still counts as a tap and calls onTap. Without a collection the same tap jumps
        // again.
        if (!wobbling_) {
            if (!silent) {
                // The chosen first sound plays once; Reset clears tappedOnce_ and makes it
                // available again.
                if (firstWobbleSound >= 0 && !tappedOnce_) {
                    wobbleSounds->Play(firstWobbleSound);
                    tappedOnce_ = true;
                } else {
                    wobbleSounds->PlayRandom(soundRange);
                }
            }
            makeWobble();
        }
    } else {
        makeWobble();
    }
    // Remembered until the wobble, where doWobble uses it to leave out the wobble sound if the
    // collection has already answered the tap.
    tapped_ = true;
    if (onTap) onTap(*this);
}

double Wobbler::makeWobble(double angle) {
    if (!running_ || paused_) return targetAngle;
    jumpOut_ = true;
    // Exactly -1 is reserved for a random direction. A random value of 0.25 gives 90 degrees, so
    // with a tugDistance of 75 the jump ends 75 units along y from the rest point.
    targetAngle = angle == -1 ? clsSupport::random() * 360.0 * M_PI / 180.0 : angle;
    tweenTo({pTarget.x + std::cos(targetAngle) * tugDistance, pTarget.y + std::sin(targetAngle) * tugDistance}, 0.2,
            pb::Ease::SineOut);
    return targetAngle;
}

void Wobbler::doWobble() {
    if (!running_ || paused_) return;
    // The flags change over before the tween is retargeted, so its next completion ends the wobble
    // and does not start another.
    wobbling_ = true;
    jumpOut_ = false;
    tweenTo(pTarget, 1.0, pb::Ease::ElasticOut);
    // The wobble sound is for releases after a drag and for taps without a collection. A file in
    // thisWobbleSound takes precedence over the shared sound.
    if (!silent && (!tapped_ || !wobbleSounds)) {
        if (!thisWobbleSound.empty()) Utils::playSound(thisWobbleSound, App::soundVolume ? App::soundVolume->volume() : 1);
        else GlobalData::playSound(wobbleSound);
    }
    if (onWobble) onWobble(*this);
    // Cleared last, so that a following wobble from a drag is heard again.
    tapped_ = false;
}

void Wobbler::tweenEnd() {
    if (!running_ || paused_) return;
    if (jumpOut_) {
        // The finished jump goes through dragEnd, where jumpOut_ forces the wobble whatever the
        // tracker's distance. With neither flag set, a quiet slide has ended and nothing follows.
        if (tracker) dragEnd(*tracker);
    } else if (wobbling_) {
        wobbling_ = false;
    }
}

void Wobbler::dragStart(DragTracker&) {
    if (running_ && !paused_) killWobble();
}

void Wobbler::killWobble() {
    if (!jumpOut_ && !wobbling_) return;
    // The tween is paused and not killed, because tweenTo needs it for the next movement.
    if (tween) tween->pause();
    jumpOut_ = wobbling_ = false;
}

void Wobbler::pull(DragTracker& t) {
    if (t.distance() > wobbleDistance) t.endObjectDrag();
}

void Wobbler::dragEnd(DragTracker& t) {
    if (!running_ || paused_) return;
    // With the default threshold of 40, a release at 40 wobbles and one at 39 slides back in 0.2
    // seconds.
    if (t.distance() >= wobbleThreshold || jumpOut_) doWobble();
    else tweenTo(pTarget, 0.2, pb::Ease::SineOut);
    if (cMain) cMain->IsMouseDown = false;
    else App::Log("Wobbler: no shell to clear the mouse-down flag of");
}

void Wobbler::setStart(std::optional<pb::Point> point) {
    // Only the stored rest point changes; the character goes there with the next return movement
    // or Reset.
    if (point) pTarget = *point;
    else if (target_mc) pTarget = {target_mc->x(), target_mc->y()};
}

void Wobbler::Start() {
    if (!initialized_) Init();
    // Starting a running wobbler restarts it from the rest point, while a start after Stop leaves
    // the character where it stands.
    if (running_) Reset();
    running_ = true;
    paused_ = false;
    if (tracker) tracker->Start();
}

void Wobbler::Stop() {
    if (!running_) return;
    running_ = false;
    killWobble();
    if (tracker) tracker->Stop();
    if (wobbleSounds) wobbleSounds->Stop();
}

void Wobbler::Pause() {
    if (!running_ || paused_) return;
    // The jump and wobble flags are kept, so Resume can carry on with the same leg.
    paused_ = true;
    if (tracker) tracker->Pause();
    if (tween) tween->pause();
}

void Wobbler::Resume() {
    if (!running_) return;
    // Cleared before the tracker and tween resume, since their handlers ignore events while it is
    // set.
    paused_ = false;
    if (tracker) tracker->Resume();
    if (tween) tween->resume();
}

void Wobbler::Reset() {
    if (!initialized_) Init();
    if (running_) Stop();
    jumpOut_ = wobbling_ = tapped_ = tappedOnce_ = false;
    // The tween is halted before the position is set, so it cannot pull the character away from
    // the rest point again.
    if (tween) tween->pause();
    if (target_mc) {
        target_mc->setX(pTarget.x);
        target_mc->setY(pTarget.y);
    }
    if (tracker) tracker->Reset();
}

void Wobbler::Destroy() {
    // Stop comes first because it still needs the tracker and tween. initialized_ stays set, so a
    // later Start does not build them anew.
    if (running_) Stop();
    hit_mc.reset();
    target_mc.reset();
    if (tracker) tracker->Destroy();
    if (tween) {
        tween->pause();
        tween->setOnComplete({});
        tween->kill();
        tween.reset();
    }
}

namespace {
pb::DisplayObjectPtr sceneChildOr(const std::variant<std::monostate, pb::DisplayObjectPtr, std::string>& choice,
                                  const std::shared_ptr<pb::MovieClip>& scene, const std::string& name) {
    // An object given in the options is used as it is, even a null one; a given name replaces the
    // default name, and an unset option looks up the default.
    if (auto* given = std::get_if<1>(&choice)) return *given;
    std::string child = name;
    if (auto* named = std::get_if<2>(&choice)) child = *named;
    return scene ? scene->getChildByName(child) : nullptr;
}
}  // namespace

std::shared_ptr<Wobbler> Wobbler::Add(const std::string& name, const Vars& vars) {
    auto scene = page ? page->scene_mc : nullptr;
    auto actor = sceneChildOr(vars.actorClip, scene, name);
    if (!page || !actor) {
        App::Log("Wobbler.Add(): actorClip '" + name + "' is null.");
        return nullptr;
    }
    auto hit = sceneChildOr(vars.button, scene, name + "_btn");
    // An option set to null means no collection at all, while an unset one looks the sounds up by
    // name.
    auto sounds = vars.sounds ? *vars.sounds : SoundCollection::GetSounds(name, vars.soundVars);
    auto w = std::make_shared<Wobbler>(hit, actor, sounds, vars.soundRange, vars.tapOnly, vars.runSilent);
    w->vars = vars;
    page->controls.push_back(w);
    // Only a collection obtained here becomes a page control; one passed in by the caller is not
    // registered.
    if (!vars.sounds && sounds) page->controls.push_back(sounds);
    Images::Options o;
    o.container = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(actor);
    o.align = vars.align;
    o.smooth = vars.smooth;
    o.fromFile = vars.fromFile;
    o.reusable = vars.fromFile && vars.reusable;
    o.enableMouse = hit == nullptr;
    std::string imageName = vars.imageName.empty() ? actor->name() : vars.imageName;
    // An actor that cannot hold children gets no picture, but its wobbler is already a page
    // control and is still returned.
    if (!o.container) return w;
    if (vars.fromFile) Images::Add(imageName, &o);
    else if (page->imagesLoader) page->imagesLoader->Add(imageName, vars.align, vars.smooth, o.container);
    return w;
}
