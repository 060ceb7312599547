// The page animation engine: declaration of records, the per-update walk of every entry, taps,
// conditions, named sounds, sound activations, particles and hot spots.
#include "anim/OneCallAnimtaions.h"

#include <cmath>
#include <cstdlib>

#include "anim/SheetTemplate.h"
#include "anim/SpriteSheetLoader.h"
#include "anim/TapSpritesheet.h"
#include "book/ZND_BookPage.h"
#include "kit/Align.h"
#include "kit/ExternalImage.h"
#include "kit/clsSupport.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/DisplayTween.h"
#include "platform/Log.h"
#include "core/App.h"
#include "sound/SoundEx.h"
#include "core/clsSoundTransformEX.h"

namespace {

// Runs the animations of one page as a list of entries built from checked records. On each update
// a playing walker entry moves its frame by one towards the next waypoint of its sequence and
// shows the result on a timeline clip or a sheet, while an Alpha entry fades its container.
// Entries reach each other by key: conditions, dependants and hot spots set Playing or send an
// entry to another sequence. Particles and sounds are triggered by the frames entries stand on,
// and are looked at before the entries move. Destroy_ALL releases the whole state and detaches the
// page.
bool isClipKind(const std::string& type) {
    return type == "sTweened" || type == "mTweened" || type == "mTweenedJson";
}
bool isKnownType(const std::string& type) {
    return type == "Alpha" || type == "Reg" || type == "Sheet" || type == "Json" || isClipKind(type);
}
bool isSheetKind(const std::string& type) { return type == "Sheet" || type == "Json"; }

// Null when the clip can't hold children, has no "actor" at its present frame, or that child is
// not a container. Callers look it up anew each time, since the timeline may replace the child.
std::shared_ptr<pb::DisplayObjectContainer> actorOf(const pb::DisplayObject* clip) {
    if (!clip || !clip->isContainer()) return nullptr;
    auto* container = static_cast<const pb::DisplayObjectContainer*>(clip);
    return std::dynamic_pointer_cast<pb::DisplayObjectContainer>(container->getChildByName("actor"));
}

// "F12" gives 12; anything else (or no number) gives nothing.
std::optional<int> frameOfTrigger(const std::string& trigger) {
    // The first character is skipped unchecked; testConditions has already chosen the trigger kind
    // by it.
    if (trigger.size() < 2) return std::nullopt;
    char* end = nullptr;
    const long n = std::strtol(trigger.c_str() + 1, &end, 10);
    if (end == trigger.c_str() + 1) return std::nullopt;
    return int(n);
}

// The sequence number of a "PlayFrame" action: the digits after the first nine characters, 1
// for the bare name; nothing when they are no number.
std::optional<int> playFrameSequence(const std::string& name) {
    // "PlayFrame" is nine characters long, so a shorter or equal name carries no number. The
    // result indexes playFrames from 0: "PlayFrame2" means the third sequence and the bare name
    // the second.
    if (name.size() < 10) return 1;
    char* end = nullptr;
    const long k = std::strtol(name.c_str() + 9, &end, 10);
    // Text after the digits is refused as well: "PlayFrame2x" gives nothing.
    if (end == name.c_str() + 9 || *end != '\0') return std::nullopt;
    return int(k);
}

}  // namespace

// Reads the text form of a waypoint: "S5" becomes a jump to frame 5. Any other text leaves valid
// false, and checkRecord then refuses the whole record.
OneCallAnimtaions::Waypoint::Waypoint(const char* text) : valid(false) {
    if (!text || text[0] != 'S' || text[1] == '\0') return;
    char* end = nullptr;
    const long n = std::strtol(text + 1, &end, 10);
    // Refuses "S5x" and "Sx". A bare "S" has to be caught earlier, because here it would pass as
    // frame 0.
    if (*end != '\0') return;
    frame = int(n);
    jump = true;
    valid = true;
}

OneCallAnimtaions::OneCallAnimtaions(ZND_BookPage* page, std::shared_ptr<pb::DisplayObjectContainer> particleHolder)
    : Are_Page(page), Particles_Holder(std::move(particleHolder)) {}

OneCallAnimtaions::~OneCallAnimtaions() = default;

// Returns the first entry with this key, so Play, Show and Hide reach one entry per key, while
// startAll and runAction reach every entry sharing it. The pointer goes stale when Animation grows
// or is cleared.
OneCallAnimtaions::Entry* OneCallAnimtaions::find(const std::string& key) {
    for (auto& entry : Animation)
        if (entry.hasKey && entry.iSource == key) return &entry;
    return nullptr;
}

// --- Declaration -----------------------------------------------------------------------------------

bool OneCallAnimtaions::checkRecord(const Record& record, const std::string& what) {
    // Logs the reason and returns false, so each failed test can leave with one statement.
    auto reject = [&](const std::string& why) {
        App::Log("OneCallAnimtaions.Add_Animation(): " + what + " " + why + "; the record is ignored.");
        return false;
    };
    const std::string& type = record.aType;
    if (type == "Alpha") {
        if (!record.aFrames || record.aFrames->empty()) return reject("has no aFrames");
        // A fade step reads two neighbouring values, so a single value would leave updateAlpha
        // nothing to move towards.
        for (const auto& sequence : *record.aFrames)
            if (sequence.size() < 2) return reject("has an alpha sequence of fewer than two values");
        // The speed is a divisor in updateAlpha. Written as a negated comparison, the test also
        // refuses a value that is not a number.
        if (!record.aSpeed || !(*record.aSpeed > 0)) return reject("has no aSpeed above 0");
        if (!record.Container->isContainer()) return reject("needs a display container");
        return true;
    }
    if (!record.playFrames || record.playFrames->empty()) return reject("has no playFrames");
    for (const auto& sequence : *record.playFrames) {
        // The first element is the start frame and the walk begins with the second, so both must
        // exist.
        if (sequence.size() < 2) return reject("has a frame sequence without a waypoint");
        for (size_t i = 0; i < sequence.size(); ++i) {
            const Waypoint& point = sequence[i];
            if (!point.valid) return reject("has a waypoint that is neither a frame nor \"S<n>\"");
            if (point.jump && !isSheetKind(type)) return reject("has an \"S\" waypoint, which only sheets take");
            // The first element is read as a plain start frame. A jump in last place would push
            // Waypoint_Index past the end, because the jump branch of updateWalker returns before
            // the end of the sequence is handled.
            if (point.jump && (i == 0 || i + 1 == sequence.size()))
                return reject("has an \"S\" waypoint first or last in a sequence");
            // Frames count from 1 here; sheet and canvas calls subtract 1 themselves.
            if (point.frame < 1) return reject("names a frame below 1");
        }
    }
    if (isClipKind(type) && !record.changeFrames) return reject("has no changeFrames");
    if (type == "Reg" || isClipKind(type)) {
        auto clip = std::dynamic_pointer_cast<pb::MovieClip>(record.Container);
        if (!clip) return reject("needs a clip with a timeline");
        if (isClipKind(type)) {
            // Children are looked up at the clip's current frame, so the clip is put on frame 1
            // before "actor" and Extra are searched.
            clip->gotoAndStop(1);
            if (!actorOf(clip.get())) return reject("has no child \"actor\" on frame 1");
            if (record.Extra) {
                auto extra = clip->getChildByName(*record.Extra);
                if (!extra || !extra->isContainer()) return reject("has no child \"" + *record.Extra + "\" for Extra");
            }
        }
    } else if (!record.Container->isContainer()) {
        return reject("needs a display container");
    }
    return true;
}

// Checks the record completely before building anything, so a refused one adds no entry, asset or
// condition. After Destroy_ALL there is no page and the call does nothing.
void OneCallAnimtaions::Add_Animation(const Record& record) {
    if (!Are_Page) return;
    const std::string what = "record '" + record.iSource.value_or("") + "' (" + record.aType + ")";
    if (!record.Container) {
        App::Log("OneCallAnimtaions.Add_Animation(): " + what + " has no Container; the record is ignored.");
        return;
    }
    if (!isKnownType(record.aType)) {
        App::Log("OneCallAnimtaions.Add_Animation(): " + what + " has an unknown aType; the record is ignored.");
        return;
    }
    if (!checkRecord(record, what)) return;

    Entry entry;
    entry.Container = record.Container;
    entry.aType = record.aType;
    if (record.iSource) {
        entry.iSource = *record.iSource;
        entry.hasKey = true;
    } else if (record.aType == "Reg") {
        // A Reg record without a key gets this fixed one; several such records share it and are
        // addressed together by conditions.
        entry.iSource = "Blue";
        entry.hasKey = true;
    }
    entry.Colider = record.Colider;
    entry.Colison = record.Colison;
    entry.Dependants = record.Dependants;
    entry.Follow = record.Follow;
    auto& assets = Are_Page->assets;

    if (record.aType == "Alpha") {
        colliderStep(record);
        entry.aSpeed = *record.aSpeed;
        entry.aFrames = *record.aFrames;
        // The container shows the first value of the first sequence until a fade starts.
        entry.Container->setAlpha(entry.aFrames[0][0]);
        if (record.iSource)
            assets.emplace_back(*record.iSource, std::static_pointer_cast<pb::DisplayObjectContainer>(record.Container),
                                Align::UPPER_LEFT);
        // An Alpha entry is complete here: the steps below for Loop, Hide and Activate_Condition
        // do not apply to it.
        Animation.push_back(std::move(entry));
        return;
    }

    entry.playFrames = *record.playFrames;
    if (record.changeFrames) entry.changeFrames = *record.changeFrames;
    entry.Loop = record.Loop;
    // Must come before the declare steps: it clears Playing, which they set again for a looping
    // entry.
    startValues(entry, record);
    colliderStep(record);

    if (record.aType == "Reg") {
        if (entry.Loop) entry.Playing = true;
        auto clip = std::static_pointer_cast<pb::MovieClip>(record.Container);
        clip->gotoAndStop(1);
        clip->setVisible(true);
    } else if (isClipKind(record.aType)) {
        declareClip(entry, record);
    } else {
        declareSheet(entry, record);
    }
    // Has to follow the steps above, which make the container visible.
    if (record.Hide) entry.Container->setVisible(false);
    addCondition(record);
    Animation.push_back(std::move(entry));
}

void OneCallAnimtaions::ownTapSheet(Entry& entry) {
    // The engine sets this player's frames itself: a press on the prop's own button (a scene
    // child "<key>_BTN", which may also be its hint target) must not play it a second way.
    if (entry.tapSheet) entry.tapSheet->onTap = [](TapSpritesheet&) { return true; };
}

// Puts the walk at the start of the first sequence. Waypoint_Index begins at 1 because element 0
// is the frame the entry already stands on.
void OneCallAnimtaions::startValues(Entry& entry, const Record&) {
    entry.Sequence_Index = 0;
    entry.Waypoint_Index = 1;
    entry.Current_Frame = entry.playFrames[0][0].frame;
    entry.Playing = false;
}

// A hidden collider still serves for taps: mDown looks at the visibility of the container, not at
// that of the collider.
void OneCallAnimtaions::colliderStep(const Record& record) {
    if (record.Colider && !record.ColiderVisible) record.Colider->setVisible(false);
}

// Works on a copy, from which PlayFrame actions lacking an offset or a readable sequence number
// are dropped. The condition itself is stored even if no action remains.
void OneCallAnimtaions::addCondition(const Record& record) {
    if (!record.Activate_Condition) return;
    Condition condition = *record.Activate_Condition;
    std::vector<Action> kept;
    for (const auto& action : condition.actions) {
        if (action.name.rfind("PlayFrame", 0) == 0 && (!action.offset || !playFrameSequence(action.name))) {
            App::Log("OneCallAnimtaions.Add_Animation(): condition on '" + condition.watched + "': action '" +
                     action.name + "' needs a sequence number and a frame offset; the action is left out.");
            continue;
        }
        kept.push_back(action);
    }
    condition.actions = std::move(kept);
    Conditions_Holder.push_back(std::move(condition));
}

// Prepares a timeline clip whose "actor" child carries a picture. The picture holder goes into
// "actor" at once and is still empty; the page's assets, the atlas player or the sheet receive it
// as their target.
void OneCallAnimtaions::declareClip(Entry& entry, const Record& record) {
    auto clip = std::static_pointer_cast<pb::MovieClip>(record.Container);
    auto& assets = Are_Page->assets;
    entry.Picture = pb::Sprite::create();
    clip->gotoAndStop(1);
    clip->setVisible(true);
    actorOf(clip.get())->addChild(entry.Picture);
    if (entry.Loop) entry.Playing = true;
    // An sTweened entry has one fixed picture, so it needs neither a sheet nor a player and is
    // done here.
    if (record.aType == "sTweened") {
        assets.emplace_back(record.iSource.value_or(""), entry.Picture,
                            record.TopLeft ? Align::UPPER_LEFT : Align::CENTER);
        return;
    }
    if (record.Extra) {
        // checkRecord has already made sure that this child exists on frame 1 and is a container.
        auto extra = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(clip->getChildByName(*record.Extra));
        assets.emplace_back(*record.Extra + ".png", extra, Align::UPPER_LEFT);
    }
    if (record.aType == "mTweenedJson") {
        // The atlas loads with the page; the engine sets its frames itself (no sounds, no play list).
        entry.tapSheet = Are_Page->spriteSheetLoader->Add(entry.iSource, 30, nullptr, {}, false, false, {}, {},
                                                          entry.Picture, nullptr, record.Centered.value_or(true));
        ownTapSheet(entry);
    }
    if (record.aType == "mTweened") {
        // Sheet picture 1 goes into the holder once the page has loaded.
        entry.sheet = std::make_shared<SheetTemplate>(assets, Are_Page->imageFolder, "", entry.iSource, entry.Picture,
                                                      record.Centered.value_or(true), &Are_Page->CALLBAKCS);
    }
}

void OneCallAnimtaions::declareSheet(Entry& entry, const Record& record) {
    // A looping sheet starts by itself unless Activate_Start is explicitly false; then it waits
    // for a tap, a condition or a call to Play.
    if (entry.Loop && record.Activate_Start.value_or(true)) entry.Playing = true;
    auto container = std::static_pointer_cast<pb::DisplayObjectContainer>(record.Container);
    if (record.aType == "Sheet") {
        entry.sheet = std::make_shared<SheetTemplate>(Are_Page->assets, Are_Page->imageFolder, "", entry.iSource,
                                                      container, record.Centered.value_or(false), &Are_Page->CALLBAKCS);
    }
    if (record.aType == "Json") {
        entry.tapSheet = Are_Page->spriteSheetLoader->Add(entry.iSource, 60, nullptr, {}, false, false, {}, {},
                                                          container, nullptr, false);
        ownTapSheet(entry);
    }
    container->setVisible(true);
    container->removeChildren();  // the sheet's first picture arrives once the page has loaded
    // Divided by 1000 to match the elapsed time summed in updateWalker: the default 30 gives an
    // interval of 0.03.
    if (record.aType == "Json") entry.Pace_Interval = record.Speed.value_or(30) / 1000.0;
}

void OneCallAnimtaions::Add_Sound(const std::string& name, const std::string& file,
                                  std::shared_ptr<clsSoundTransformEX> bus) {
    Sounds.push_back(std::make_shared<SoundEx>(name, file, std::move(bus)));
}

void OneCallAnimtaions::Add_Sound_Activation(const SoundActivation& activation) {
    Sound_Activation.push_back(activation);
}

void OneCallAnimtaions::Add_Particle_Image(const std::string& file) {
    if (!Particles_Holder || !Are_Page) return;
    auto image = pb::Sprite::create();
    // Drops the last four characters, so "leaf.png" is named "leaf". Add_Particle_Sprite finds the
    // image by comparing this name with piName. A file name of four characters or fewer gets an
    // empty name.
    image->setName(file.size() > 4 ? file.substr(0, file.size() - 4) : std::string());
    Are_Page->assets.emplace_back(file, image, Align::UPPER_LEFT);
    // The image is kept as a template only and not placed in the holder; each particle draws its
    // own copy of it.
    Particles_Images.push_back(image);
}

void OneCallAnimtaions::Add_Particle_Condition(const ParticleCondition& condition) {
    if (!Particles_Holder) return;
    Particle_Conditions_Holder.push_back(condition);
}

void OneCallAnimtaions::Add_Activation_Action(const ActivationAction& action) {
    auto spot = Are_Page && Are_Page->scene_mc ? Are_Page->scene_mc->getChildByName(action.hotSpot) : nullptr;
    if (!spot) {
        App::Log("OneCallAnimtaions.Add_Activation_Action(): hot spot '" + action.hotSpot +
                 "' is not in the scene; the action is ignored.");
        return;
    }
    // The spot only marks an area. It is hidden from view, and activationActions tests points
    // against it all the same.
    spot->setVisible(false);
    Actions.push_back(action);
}

// --- Update ----------------------------------------------------------------------------------------

void OneCallAnimtaions::Update_All() {
    // Particles and sounds come before the walk, so they react to the frame left by the previous
    // update, or set since by a tap, and not to the one reached below.
    if (Particles_Holder) particleConditions();
    soundActivations();
    for (auto& entry : Animation) {
        if (entry.isWalker()) updateWalker(entry);
        else updateAlpha(entry);
    }
}

// Gives -1 while the count is not known, such as before the sheet has loaded. Callers take a
// negative count as no upper limit.
int OneCallAnimtaions::sheetFrames(const Entry& entry) const {
    if (entry.sheet) return entry.sheet->Sheet_Positions ? entry.sheet->Frame_Count() : -1;
    if (auto* canvas = canvasOf(entry)) return canvas->numFrames();
    return -1;
}

// Null for entries without an atlas player and for a player that has no animation yet, so every
// use has to test it.
AnimSprite* OneCallAnimtaions::canvasOf(const Entry& entry) {
    if (!entry.tapSheet || !entry.tapSheet->anim) return nullptr;
    return entry.tapSheet->anim->anim.get();
}

// Only tests whether the frame may be shown; the caller makes the move. With an unknown count
// every frame is accepted.
bool OneCallAnimtaions::jumpTo(Entry& entry, int frame) {
    const int count = sheetFrames(entry);
    if (count >= 0 && (frame < 1 || frame > count)) return false;
    return true;
}

// One step of a playing entry. The order matters: pace, position, frame, conditions, end of
// sequence and then drawing, since each part relies on the state the one before has left.
void OneCallAnimtaions::updateWalker(Entry& entry) {
    if (!entry.Playing) return;
    // Only Json entries are slowed down. With an interval of 0.03 and 0.016 added per update, the
    // first update returns early and the second, at 0.032, takes the step; the rest of 0.002 is
    // dropped.
    if (entry.aType == "Json") {
        entry.Pace_Elapsed += fakeElapsed;
        if (entry.Pace_Elapsed < entry.Pace_Interval) return;
        entry.Pace_Elapsed = 0;
    }
    // The container copies the rotation and position of Follow on each step, with a fixed shift
    // for sheet kinds. The other types ignore Follow.
    if (entry.Follow && (entry.aType == "sTweened" || isSheetKind(entry.aType))) {
        const double dx = isSheetKind(entry.aType) ? 246 : 0, dy = isSheetKind(entry.aType) ? 27 : 0;
        entry.Container->setRotation(entry.Follow->rotation());
        entry.Container->setX(entry.Follow->x() + dx);
        entry.Container->setY(entry.Follow->y() + dy);
    }
    {
        const Waypoint& point = entry.playFrames[entry.Sequence_Index][entry.Waypoint_Index];
        // A jump uses up the whole update. The sequence 1, 3, S10, 12 therefore shows 2, 3, 10, 11
        // on successive updates and reaches its end on the fifth.
        if (point.jump) {
            if (jumpTo(entry, point.frame)) {
                entry.Current_Frame = point.frame;
                if (entry.aType == "Sheet") showSheetPicture(entry);
                // A sheet player takes the frame now and draws it with its next step.
                if (auto* canvas = canvasOf(entry)) canvas->setFrame(unsigned(point.frame - 1));
            } else {
                App::Log("OneCallAnimtaions: '" + entry.iSource + "' jump to frame " + std::to_string(point.frame) +
                         " lies outside its sheet; the jump is skipped.");
            }
            // Advances even when the jump was skipped; otherwise the entry would try the same jump
            // on every update.
            ++entry.Waypoint_Index;
            return;
        }
        // Moves one frame per update in either direction, so a sequence 1, 10, 1 runs forward and
        // then back.
        if (point.frame > entry.Current_Frame) ++entry.Current_Frame;
        else if (point.frame < entry.Current_Frame) --entry.Current_Frame;
    }
    // Runs after the move but before the end of the sequence is handled. Once that has reset the
    // indices, a condition could no longer see that the last waypoint was reached.
    testConditions();
    // A condition may have moved this entry to another sequence: read its state again.
    const Sequence& sequence = entry.playFrames[entry.Sequence_Index];
    // A jump waypoint is not counted as reached here even if its frame equals the current one; the
    // jump branch takes it on the next update.
    if (entry.Waypoint_Index < int(sequence.size()) && entry.Current_Frame == sequence[entry.Waypoint_Index].frame &&
        !sequence[entry.Waypoint_Index].jump) {
        ++entry.Waypoint_Index;
        if (entry.Waypoint_Index >= int(sequence.size())) {
            // These two types stop after every sequence, Loop or not. The others go straight on to
            // the next sequence when Loop is set.
            const bool alwaysStops = entry.aType == "mTweened" || entry.aType == "mTweenedJson";
            if (alwaysStops || !entry.Loop) entry.Playing = false;
            // The next sequence is chosen even when the entry stops, so the next tap plays that
            // one; after the last comes the first. The frame drawn below is already the new start:
            // with sequences 1, 5 and 20, 30, reaching 5 shows 20.
            entry.Sequence_Index = (entry.Sequence_Index + 1) % int(entry.playFrames.size());
            entry.Current_Frame = entry.playFrames[entry.Sequence_Index][0].frame;
            entry.Waypoint_Index = 1;
        }
    }
    showFrame(entry);
    applyChangeFrames(entry);
}

void OneCallAnimtaions::showFrame(Entry& entry) {
    if (entry.aType == "Reg" || isClipKind(entry.aType)) {
        std::static_pointer_cast<pb::MovieClip>(entry.Container)->gotoAndStop(entry.Current_Frame);
    } else if (entry.aType == "Sheet") {
        showSheetPicture(entry);
    } else if (auto* canvas = entry.aType == "Json" ? canvasOf(entry) : nullptr) {
        // A frame outside the atlas leaves the picture as it was; the canvas counts from 0.
        if (entry.Current_Frame >= 1 && entry.Current_Frame <= canvas->numFrames()) {
            canvas->setFrame(unsigned(entry.Current_Frame - 1));
            canvas->drawFrame(true);
        }
    }
}

// Swaps the container's whole content for the current picture, so nothing else may be kept in that
// container. The sheet counts from 0, hence the subtraction.
void OneCallAnimtaions::showSheetPicture(Entry& entry) {
    if (!entry.sheet) return;
    auto container = std::static_pointer_cast<pb::DisplayObjectContainer>(entry.Container);
    container->removeChildren();
    container->addChild(entry.sheet->Get_Sprite(entry.Current_Frame - 1));
}

// Must run after showFrame: it compares the change list with the frame the clip has just been put
// on. Nothing happens while the clip has no "actor".
void OneCallAnimtaions::applyChangeFrames(Entry& entry) {
    if (!isClipKind(entry.aType)) return;
    auto clip = std::static_pointer_cast<pb::MovieClip>(entry.Container);
    auto actor = actorOf(clip.get());
    if (!actor) return;
    const int shown = clip->currentFrame();
    for (const auto& change : entry.changeFrames) {
        // The list is not ended at a match, so several changes for the same frame are applied in
        // order and the last one stays.
        if (change.clipFrame != shown) continue;
        if (entry.aType == "sTweened") {
            // The timeline may have replaced "actor" at this keyframe: the picture moves over.
            actor->addChild(entry.Picture);
        } else if (entry.aType == "mTweenedJson") {
            actor->removeChildren();
            // A picture number outside the atlas, or an atlas not yet there, changes nothing on
            // the canvas; the holder is put back into "actor" either way.
            if (auto* canvas = canvasOf(entry); canvas && change.picture >= 1 && change.picture <= canvas->numFrames()) {
                canvas->setFrame(unsigned(change.picture - 1));
                canvas->drawFrame(true);
            }
            actor->addChild(entry.Picture);
        } else if (entry.aType == "mTweened" && entry.sheet) {
            actor->removeChildren();
            // The sheet hands out the sprite for the new picture, and the entry has to remember it
            // as the one now inside "actor".
            entry.Picture = entry.sheet->Get_Sprite(change.picture - 1);
            actor->addChild(entry.Picture);
        }
    }
}

void OneCallAnimtaions::updateAlpha(Entry& entry) {
    if (!entry.Playing) return;
    const auto& sequence = entry.aFrames[entry.Sequence_Index];
    const double a = sequence[entry.Step_Index], b = sequence[entry.Step_Index + 1];
    entry.Fade_Elapsed += fadeElapsed;
    // Cutting the time to exactly aSpeed is what lets the equality test below recognise the end of
    // the step.
    if (entry.Fade_Elapsed >= entry.aSpeed) entry.Fade_Elapsed = entry.aSpeed;
    // For a step from 0 to 1 with aSpeed 2, an elapsed time of 0.5 gives alpha 0.25.
    if (b > a) entry.Container->setAlpha(entry.Fade_Elapsed * b / entry.aSpeed);
    else entry.Container->setAlpha(a - entry.Fade_Elapsed * a / entry.aSpeed);
    if (entry.Fade_Elapsed == entry.aSpeed) {
        entry.Fade_Elapsed = 0;
        ++entry.Step_Index;
        // The last value has no successor, so three values make two steps. After them the entry
        // stops and the next sequence, or the first after the last, is made ready.
        if (entry.Step_Index == int(sequence.size()) - 1) {
            entry.Playing = false;
            entry.Step_Index = 0;
            entry.Sequence_Index = (entry.Sequence_Index + 1) % int(entry.aFrames.size());
        }
        // Ends the step on the exact listed value. When a sequence has just finished, this is the
        // first value of the next one.
        entry.Container->setAlpha(entry.aFrames[entry.Sequence_Index][entry.Step_Index]);
    }
}

// Tests all conditions each time any walker takes a step, not just those watching that walker, so
// the same action can run more than once in one update. The watched entry does not have to be
// playing.
void OneCallAnimtaions::testConditions() {
    for (const auto& condition : Conditions_Holder) {
        const char kind = condition.trigger.empty() ? '\0' : condition.trigger[0];
        for (auto& watched : Animation) {
            if (!watched.hasKey || watched.iSource != condition.watched || !watched.isWalker()) continue;
            bool fires = false;
            const Sequence& sequence = watched.playFrames[watched.Sequence_Index];
            // The index is compared with the size first, as it may stand one past the last
            // waypoint while a sequence is being finished.
            const bool onWaypoint = watched.Waypoint_Index < int(sequence.size()) &&
                                    watched.Current_Frame == sequence[watched.Waypoint_Index].frame;
            // "C" fires on a waypoint of the last sequence, "A" on a waypoint of any sequence, and
            // "F12" whenever the frame is 12. An "F" without a number gives no frame and so never
            // matches.
            if (kind == 'C') fires = onWaypoint && watched.Sequence_Index == int(watched.playFrames.size()) - 1;
            else if (kind == 'A') fires = onWaypoint;
            else if (kind == 'F') fires = frameOfTrigger(condition.trigger) == watched.Current_Frame;
            if (!fires) continue;
            for (const auto& action : condition.actions) {
                // PlayFrame actions are carried out for "F" triggers only; with "A" or "C" they
                // are passed over.
                if (action.name.rfind("PlayFrame", 0) == 0 && kind != 'F') continue;
                // The action may change any entry, including the one now being stepped, but must
                // not add or remove entries, because loops over Animation are still running here
                // and in Update_All.
                runAction(condition, action);
            }
        }
    }
}

void OneCallAnimtaions::runAction(const Condition&, const Action& action) {
    // These two name a child of the scene instead of an entry key, so they are handled before the
    // search through the entries. A missing child is ignored.
    if (action.name == "Show_From_Scene" || action.name == "Hide_From_Scene") {
        auto child = Are_Page && Are_Page->scene_mc ? Are_Page->scene_mc->getChildByName(action.target) : nullptr;
        if (child) child->setVisible(action.name == "Show_From_Scene");
        return;
    }
    const bool playFrame = action.name.rfind("PlayFrame", 0) == 0;
    for (auto& target : Animation) {
        if (!target.hasKey || target.iSource != action.target) continue;
        if (action.name == "Play") target.Playing = true;
        else if (action.name == "Stop") target.Playing = false;
        else if (action.name == "Show") target.Container->setVisible(true);
        else if (action.name == "Hide") target.Container->setVisible(false);
        else if (playFrame && target.isWalker()) {
            const int k = playFrameSequence(action.name).value_or(-1);
            // The offset counts from the start frame of the chosen sequence: if sequence 2 starts
            // at 20, "PlayFrame2" with offset 3 gives 23. An unknown sequence gives 0, which the
            // test below refuses.
            const int frame = k >= 0 && k < int(target.playFrames.size())
                                  ? target.playFrames[k][0].frame + action.offset.value_or(0)
                                  : 0;
            // Timeline clips know their length at once; a sheet may still report -1, and then only
            // the lower limit is tested.
            const int count = target.aType == "Reg" || isClipKind(target.aType)
                                  ? std::static_pointer_cast<pb::MovieClip>(target.Container)->totalFrames()
                                  : sheetFrames(target);
            if (frame < 1 || (count >= 0 && frame > count)) {
                App::Log("OneCallAnimtaions: action '" + action.name + "' on '" + target.iSource +
                         "' names no sequence or a frame outside it; nothing is done.");
                continue;
            }
            // All four values are set together: the walk then continues from the offset frame
            // towards the first waypoint of that sequence.
            target.Sequence_Index = k;
            target.Waypoint_Index = 1;
            target.Current_Frame = frame;
            target.Playing = true;
        }
    }
}

// --- Taps ------------------------------------------------------------------------------------------

void OneCallAnimtaions::Play(const std::vector<std::string>& keys) {
    for (const auto& key : keys)
        if (auto* entry = find(key)) entry->Playing = true;
}

void OneCallAnimtaions::Show(const std::vector<std::string>& keys) {
    for (const auto& key : keys)
        if (auto* entry = find(key)) entry->Container->setVisible(true);
}

void OneCallAnimtaions::Hide(const std::vector<std::string>& keys) {
    for (const auto& key : keys)
        if (auto* entry = find(key)) entry->Container->setVisible(false);
}

void OneCallAnimtaions::mDown(int x, int y) {
    // Hot spots come first. An entry started by one is already playing when the taps are tested,
    // so the same press does not act on it twice.
    activationActions(x, y);
    for (auto& entry : Animation) {
        // Hidden entries take no taps, even when they have a collider of their own.
        if (entry.Colison == "None" || !entry.Container->visible()) continue;
        tap(entry, x, y);
    }
}

bool OneCallAnimtaions::anyPlaying(const std::vector<std::string>& keys) const {
    for (const auto& entry : Animation) {
        if (!entry.hasKey || !entry.Playing) continue;
        for (const auto& key : keys)
            if (entry.iSource == key) return true;
    }
    return false;
}

void OneCallAnimtaions::startAll(const std::string& key) {
    for (auto& entry : Animation)
        if (entry.hasKey && entry.iSource == key) entry.Playing = true;
}

void OneCallAnimtaions::tap(Entry& entry, int x, int y) {
    // A press on an entry that is already playing neither restarts nor stops it.
    if (entry.Playing) return;
    // A looping sTweened entry can't be started by a tap, even after an action has stopped it.
    if (entry.aType == "sTweened" && entry.Loop) return;
    const pb::DisplayObject* target = entry.Colider ? entry.Colider.get() : entry.Container.get();
    if (entry.Dependants) {
        // With dependants the tap starts those instead of the entry itself, which plays only if
        // its own key is in the list. While one of them is still playing, the tap does nothing.
        if (anyPlaying(*entry.Dependants)) return;
        if (!hit(entry, target, x, y)) return;
        for (const auto& key : *entry.Dependants) startAll(key);
        return;
    }
    // Without a collider, only the picture inside the clip counts and not the rest of the clip's
    // content.
    if (!entry.Colider && entry.aType == "mTweenedJson") target = entry.Picture.get();
    if (hit(entry, target, x, y)) entry.Playing = true;
}

// "Area" tests the bounding box and "Pixel" the actual shape. Any other value of Colison gives no
// hit, so such an entry can't be tapped.
bool OneCallAnimtaions::hit(const Entry& entry, const pb::DisplayObject* target, int x, int y) const {
    if (!target) return false;
    if (entry.Colison == "Area") return target->hitTestPoint(x, y, false);
    if (entry.Colison == "Pixel") return target->hitTestPoint(x, y, true);
    return false;
}

void OneCallAnimtaions::activationActions(int x, int y) {
    for (const auto& action : Actions) {
        auto spot = Are_Page && Are_Page->scene_mc ? Are_Page->scene_mc->getChildByName(action.hotSpot) : nullptr;
        // The loop goes on after a hit, so overlapping hot spots all act on one press.
        if (!spot || !spot->hitTestPoint(x, y, true)) continue;
        for (auto& entry : Animation) {
            // A playing entry is left alone, so pressing again does not throw it back to the start
            // of the sequence.
            if (!entry.hasKey || entry.iSource != action.key || entry.Playing || !entry.isWalker()) continue;
            if (action.sequence < 0 || action.sequence >= int(entry.playFrames.size())) {
                App::Log("OneCallAnimtaions: hot spot '" + action.hotSpot + "' names sequence " +
                         std::to_string(action.sequence) + " that '" + entry.iSource + "' does not have.");
                continue;
            }
            entry.Sequence_Index = action.sequence;
            entry.Waypoint_Index = 1;
            entry.Current_Frame = entry.playFrames[action.sequence][0].frame + action.offset;
            entry.Playing = true;
        }
    }
}

// --- Sounds ----------------------------------------------------------------------------------------

void OneCallAnimtaions::Play_Sound(const std::string& name, bool restart) {
    for (const auto& sound : Sounds) {
        if (sound->name != name) continue;
        if (restart || !sound->isRunning()) sound->Start();
        return;
    }
}

void OneCallAnimtaions::Stop_Sound(const std::string& name) {
    for (const auto& sound : Sounds)
        if (sound->name == name) sound->Stop();
}

void OneCallAnimtaions::Delete_Sounds() {
    for (const auto& sound : Sounds) {
        // A running sound is stopped before it is destroyed, and the list is emptied last.
        if (sound->isRunning()) sound->Stop();
        sound->Destroy();
    }
    Sounds.clear();
}

void OneCallAnimtaions::soundActivations() {
    for (const auto& activation : Sound_Activation) {
        for (const auto& entry : Animation) {
            if (!entry.hasKey || entry.iSource != activation.key) continue;
            // The first entry with the key that is not playing ends the search for this
            // activation.
            if (!entry.Playing) break;
            bool sounded = false;
            for (int frame : activation.frames) {
                if (entry.watchedFrame() != frame) continue;
                if (!activation.sounds.empty()) {
                    size_t pick = 0;
                    if (activation.sounds.size() > 1)
                        pick = std::min(activation.sounds.size() - 1,
                                        size_t(std::floor(clsSupport::random() * double(activation.sounds.size()))));
                    Play_Sound(activation.sounds[pick], activation.restart);
                }
                // A matching frame ends the search even when the activation lists no sounds, so
                // one activation sounds at most once per update.
                sounded = true;
                break;
            }
            if (sounded) break;
        }
    }
}

// --- Particles -------------------------------------------------------------------------------------

void OneCallAnimtaions::particleConditions() {
    for (const auto& condition : Particle_Conditions_Holder) {
        for (const auto& entry : Animation) {
            if (!entry.hasKey || entry.iSource != condition.key) continue;
            for (int frame : condition.frames) {
                if (entry.watchedFrame() != frame) continue;
                // A copy, so that the rounding below leaves the stored condition unchanged.
                ParticleParams p = condition.params;
                for (double* v : {&p.pStart_x, &p.pStart_y, &p.pAngle, &p.pSpeed, &p.pDistance, &p.mStart_x,
                                  &p.mStart_y, &p.mAngle, &p.mSpeed, &p.mDistance, &p.sAlpha, &p.sRotation,
                                  &p.eAlpha, &p.eRotation})
                    *v = std::trunc(*v);
                Add_Particle_Sprite(p);
            }
        }
    }
}

// Draws the named image into a bitmap of its own, places it with some random spread and lets a
// tween carry it to its end state, after which it is removed. An unknown image name makes no
// particle.
void OneCallAnimtaions::Add_Particle_Sprite(const ParticleParams& p) {
    if (!Particles_Holder) return;
    std::shared_ptr<pb::DisplayObjectContainer> image;
    for (const auto& candidate : Particles_Images)
        if (candidate->name() == p.piName) {
            image = candidate;
            break;
        }
    if (!image) return;
    const int w = int(std::ceil(image->width())), h = int(std::ceil(image->height()));
    if (w <= 0 || h <= 0) return;  // not loaded (or failed to)
    ++Particle_Accum;

    auto pixels = pb::BitmapData::create(w, h, true);
    const pb::Rect bounds = image->getBounds(image.get());
    // The image's content need not begin at 0, 0; shifting by its bounds brings the top-left
    // corner there, so nothing is cut off.
    pixels->draw(*image, pb::Matrix{1, 0, 0, 1, -bounds.x, -bounds.y});
    auto bitmap = pb::Bitmap::create(pixels, true);
    // Centres the bitmap in the sprite, so that rotation and scaling work around its middle: a
    // width of 40 gives x -20.
    bitmap->setX(-w / 2.0);
    bitmap->setY(-h / 2.0);
    auto particle = pb::Sprite::create();
    particle->addChild(bitmap);

    // Spreads evenly around zero: a value of 10 gives results from -5 to 5.
    auto spread = [](double value) { return clsSupport::random() * value - value / 2; };
    double baseX = p.pStart_x, baseY = p.pStart_y;
    // With both a container and an offset, the particle starts relative to where the container is
    // now, and pStart_x and pStart_y are not used.
    if (p.pContainer && p.pContainer_Offset) {
        baseX = std::trunc(p.pContainer->x() + p.pContainer_Offset->x);
        baseY = std::trunc(p.pContainer->y() + p.pContainer_Offset->y);
    }
    const double startX = std::trunc(baseX + spread(p.mStart_x));
    const double startY = std::trunc(baseY + spread(p.mStart_y));
    particle->setX(startX);
    particle->setY(startY);
    particle->setAlpha(p.sAlpha);
    particle->setRotation(p.sRotation);
    particle->setScaleX(p.sScale);
    particle->setScaleY(p.sScale);
    particle->setName(std::to_string(Particle_Accum));
    Particles_Holder->addChild(particle);

    // The random part only adds to the distance: 100 with mDistance 50 gives 100 to 150.
    const double distance = std::trunc(p.pDistance + clsSupport::random() * p.mDistance);
    // pSpeed is a duration in sixtieths of a second, so 120 means a flight of 2 seconds and a
    // larger value a slower particle. The spread could make it negative, hence the lower limit of
    // 0.
    const double seconds = std::max(0.0, (p.pSpeed + spread(p.mSpeed)) / 60.0);
    const double direction = (p.pAngle + spread(p.mAngle)) * M_PI / 180.0;
    const double targetX = std::trunc(startX + distance * std::cos(direction));
    const double targetY = std::trunc(startY + distance * std::sin(direction));
    // The tween's final callback holds the particle weakly, so it does not keep it alive and does
    // nothing if the particle is already gone.
    std::weak_ptr<pb::DisplayObject> weak = particle;
    pb::tweenTo(particle, seconds,
                {{"x", targetX}, {"y", targetY}, {"scaleX", p.eScale}, {"scaleY", p.eScale}, {"alpha", p.eAlpha},
                 {"rotation", p.eRotation}},
                pb::TweenOptions(pb::kDefaultEase, 0, [weak] {
                    if (auto done = weak.lock()) done->removeFromParent();
                }));
}

// Empties the holder completely, whatever its children are. Each tween is killed before its object
// is removed, so none goes on moving an object that has left the holder.
void OneCallAnimtaions::destroyParticles() {
    if (!Particles_Holder) return;
    while (Particles_Holder->numChildren() > 0) {
        auto child = Particles_Holder->getChildAt(0);
        pb::trace("Kill Tweens");
        pb::killTweensOf(child.get());
        Particles_Holder->removeChild(child);
    }
    Particle_Conditions_Holder.clear();
}

// The order counts: sheets are destroyed while the entries still hold them, and particles are
// cleared while the holder is still set. With the page null afterwards, further records and
// particle images are ignored.
void OneCallAnimtaions::Destroy_ALL() {
    for (auto& entry : Animation)
        if (entry.sheet) entry.sheet->Destroy();
    Animation.clear();
    destroyParticles();
    Delete_Sounds();
    Are_Page = nullptr;
    Particles_Holder.reset();
    Particles_Images.clear();
    Conditions_Holder.clear();
    Actions.clear();
    Sound_Activation.clear();
}
