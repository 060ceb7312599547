// Sprite-sheet tap object and its static factory.
#include "anim/TapSpritesheet.h"

#include "book/ZND_BookPage.h"
#include "core/App.h"

// Plays frame-sheet sequences in answer to taps. A press goes through onPress to doTap, which
// hands the current play-list name to the SpriteSheetAnimation in anim and moves current_ on; the
// player reports back through sequenceEnded, which clears playing_. Init must succeed before a tap
// can play, since it fills the play list once the player has its sheet. The static Add resolves a
// prop's parts from the page's scene and registers the result with that page.
ZND_BookPage* TapSpritesheet::page = nullptr;
AddMouseHook TapSpritesheet::addMouseDown;
RemoveHook TapSpritesheet::removeMouseDown;

TapSpritesheet::TapSpritesheet(pb::DisplayObjectPtr hit, std::shared_ptr<pb::DisplayObjectContainer> actor,
                               std::shared_ptr<SpriteSheet> sheet, int frameRate,
                               std::shared_ptr<SoundCollection> sounds, std::optional<std::vector<int>> soundRange,
                               std::vector<int> endFrames, std::optional<std::vector<SpriteSheetSequence>> sequences,
                               bool centered)
    : actor(actor), hit(std::move(hit)), initSequences(std::move(sequences)), sheet(sheet), sounds(std::move(sounds)),
      soundRange(std::move(soundRange)), endFrames_(std::move(endFrames)) {
    anim = std::make_unique<SpriteSheetAnimation>(actor, sheet, frameRate, centered);
    // Both callbacks hold a raw this, which works because the player belongs to this object alone.
    anim->onLoad = [this](SpriteSheetAnimation&) { sheetLoaded(); };
    anim->onComplete = [this](SpriteSheetAnimation&) { sequenceEnded(); };
}

TapSpritesheet::~TapSpritesheet() { press_.stop(); }

void TapSpritesheet::sheetLoaded() {
    if (onLoad) onLoad(*this);
}

// playing_ is cleared before the callback, so onComplete can start the next tap itself.
void TapSpritesheet::sequenceEnded() {
    playing_ = false;
    if (onComplete) onComplete(*this);
}

void TapSpritesheet::onPress(pb::MouseEvent& event) {
    if (!running_ || paused_ || !hit) return;
    if (event.target() == static_cast<pb::EventDispatcher*>(hit.get())) doTap();
}

bool TapSpritesheet::doTap(bool force) {
    if (!running_ || paused_ || (playing_ && !force)) return false;
    if (onTap && onTap(*this)) return false;
    // The list is empty until Init has succeeded, so taps before that are refused without a sound.
    if (playList_.empty()) return false;
    if (sounds) sounds->PlayRandom(soundRange);
    anim->playSequence(playList_[current_]);
    playing_ = true;
    // current_ already points to the next entry while this one plays. With "noloop" and "reverse",
    // the first tap plays entry 0 and leaves 1, the second plays entry 1 and wraps to 0.
    current_ = (current_ + 1) % int(playList_.size());
    return true;
}

// As playing_ stays false, a press can start the next list entry while this sequence is still
// running.
void TapSpritesheet::playSequence(const std::string& name, bool withSound) {
    if (!running_ || playing_ || paused_) return;
    anim->playSequence(name);
    if (withSound && sounds) sounds->PlayRandom(soundRange);
}

void TapSpritesheet::setSequence(int i) {
    if (i >= 0 && i < int(playList_.size())) current_ = i;
}

void TapSpritesheet::endAnimation() {
    anim->Stop();
    playing_ = false;
}

int TapSpritesheet::currentFrame() const { return anim && anim->anim ? int(anim->anim->frame()) : 0; }

// The first source that has entries wins: the caller's list, then the end frames, then the
// standard names. The standard names are not added to the player here, so it has to know them
// already.
void TapSpritesheet::setSequences(const std::optional<std::vector<SpriteSheetSequence>>& list) {
    playList_.clear();
    if (list && !list->empty()) {
        for (const auto& seq : *list) {
            if (anim->anim) anim->anim->addSequence(seq.name, seq.frames, seq.rate, seq.loop);
            playList_.push_back(seq.name);
        }
        return;
    }
    if (!endFrames_.empty()) {
        const size_t k = endFrames_.size();
        int from = 1;
        // End frames 5 and 9 give seq0 with frames 2 to 5 and seq1 with 6 to 9 followed by 1, so
        // the last segment returns to the first frame. A lone end frame gets no such return.
        for (size_t i = 0; i < k; ++i) {
            std::vector<int> frames;
            // A single end frame makes one segment from frame 2 to it (rather than an empty one).
            for (int f = from; f <= endFrames_[i]; ++f)
                if (f > 1) frames.push_back(f);
            if (k > 1 && i == k - 1) frames.push_back(1);
            from = endFrames_[i] + 1;
            std::string name = "seq" + std::to_string(i);
            // Segments run at a fixed 30, whatever frame rate the constructor was given, and loop
            // counts only if set before this call.
            if (anim->anim) anim->anim->addSequence(name, frames, 30, loop);
            playList_.push_back(name);
        }
        return;
    }
    // An empty caller list falls back to the standard one, so a tap always has an entry.
    if (reversing) playList_ = {"reversing"};
    else if (reverse) playList_ = {"noloop", "reverse"};
    else playList_ = {"noloop"};
}

void TapSpritesheet::Init() {
    if (initialized_) return;
    anim->Init();
    // initialized_ stays false here, so the next Init, Start or Reset tries again.
    if (!anim->isInitialized()) return;  // the sheet has not loaded: logged by the player
    initialized_ = true;
    setSequences(initSequences);
}

// Goes ahead even when Init could not finish: the object then counts as running, but its taps are
// refused until a later Init fills the play list.
void TapSpritesheet::Start() {
    if (!initialized_) Init();
    if (running_) Reset();
    if (hit)
        press_.start(addMouseDown, removeMouseDown, hit.get(), this, [this](pb::MouseEvent& e) { onPress(e); });
    running_ = true;
    paused_ = false;
}

void TapSpritesheet::Stop() {
    if (!running_) return;
    if (sounds) sounds->Stop();
    press_.stop();
    anim->Stop();
    playing_ = false;
    running_ = false;
}

void TapSpritesheet::Pause() {
    if (!running_ || paused_) return;
    // The press handler stays attached; paused_ makes onPress and doTap refuse in the meantime.
    anim->Pause();
    paused_ = true;
}

void TapSpritesheet::Resume() {
    if (!running_ || !paused_) return;
    anim->Resume();
    paused_ = false;
}

void TapSpritesheet::Reset() {
    if (!initialized_) Init();
    if (running_) Stop();
    current_ = 0;
    // The player is pointed at the first entry before its own Reset, in step with current_ going
    // back to 0.
    if (!playList_.empty()) anim->sequence = playList_.front();
    if (anim->isInitialized()) anim->Reset();
    playing_ = false;
}

void TapSpritesheet::Destroy() {
    if (running_) Stop();
    anim->Destroy();
}

namespace {
// An object in the variant is used even when null, with no scene lookup. A string names the child
// to find, and an unset choice uses `name`. A child of the wrong type gives null, just like a
// missing one.
template <class T, class V>
std::shared_ptr<T> sceneChildOr(const V& choice, const std::shared_ptr<pb::MovieClip>& scene, const std::string& name) {
    if (auto* given = std::get_if<1>(&choice)) return std::dynamic_pointer_cast<T>(*given);
    std::string child = name;
    if (auto* named = std::get_if<2>(&choice)) child = *named;
    return scene ? std::dynamic_pointer_cast<T>(scene->getChildByName(child)) : nullptr;
}
}  // namespace

std::shared_ptr<TapSpritesheet> TapSpritesheet::Add(const std::string& name, const Vars& vars) {
    if (!page) {
        App::Log("TapSpritesheet.Add(): no page to add '" + name + "' to.");
        return nullptr;
    }
    auto actor = sceneChildOr<pb::DisplayObjectContainer>(vars.actorClip, page->scene_mc, name);
    auto button = sceneChildOr<pb::DisplayObject>(vars.button, page->scene_mc, name + "_btn");
    if (!actor) {
        App::Log("TapSpritesheet.Add(): actorClip '" + name + "' is null.");
        return nullptr;
    }
    // The files follow the actor's own name rather than `name`, which matters when the caller
    // passes a clip: one called "Duck" loads "Duck.png" and "Duck.json".
    std::string imageName = vars.imageName.empty() ? actor->name() : vars.imageName;
    std::string prefix = vars.reusable ? "Reusable/" : "";
    // An optional that holds null means no sound at all; only an absent one fetches the prop's
    // collection.
    auto sounds = vars.sounds ? *vars.sounds : SoundCollection::GetSounds(name, vars.soundVars);
    auto sheet = SpriteSheet::create(prefix + imageName + ".png", prefix + imageName + ".json");
    page->animAssets.push_back(sheet);
    if (button) page->CheckSparkler(imageName, button);
    auto tap = std::make_shared<TapSpritesheet>(button, actor, sheet, vars.frameRate > 0 ? vars.frameRate : 30, sounds,
                                                vars.soundRange, vars.endFrames, vars.sequences, false);
    tap->reverse = vars.reverse;
    tap->reversing = vars.reversing;
    tap->onComplete = vars.onComplete;
    tap->onLoad = vars.onLoad;
    tap->onTap = vars.onTap;
    page->controls.push_back(tap);
    if (!vars.sounds && sounds) page->controls.push_back(sounds);
    return tap;
}

std::shared_ptr<TapSpritesheet> TapSpritesheet::Add(const std::string& name) { return Add(name, Vars{}); }
