// The whack-a-radish counting game.
#include "games/WhackaRaddish/WhackaRaddish.h"

#include <algorithm>

#include "asData/clsGlobalConstants.h"
#include "core/App.h"
#include "core/EntryObject.h"
#include "kit/Align.h"
#include "kit/clsSupport.h"
#include "platform/DelayedCalls.h"
#include "platform/DisplayTween.h"

namespace {
// Seconds after the end step at which each decoy pops, hole 1 first.
constexpr double kPopperDelays[WhackaRaddish::HOLES] = {0.3, 0.2, 0.1, 0.5, 0.3, 0.1, 0.7, 0.0, 0.2};

// Builds one single-frame sequence per picture, named by its number, so that a count can be shown
// with playSequence(std::to_string(n)). A count of 10 gives the names "0" to "9".
std::vector<SpriteSheetSequence> singleFrames(int count) {
    std::vector<SpriteSheetSequence> out;
    for (int k = 0; k < count; ++k) out.emplace_back(std::to_string(k), std::vector<int>{k}, false, 50);
    return out;
}

// Removes the first match and does nothing when the value is absent. The hole lists hold a hole at
// most once, so one removal is enough.
void erase(std::vector<int>& list, int value) {
    if (auto it = std::find(list.begin(), list.end(), value); it != list.end()) list.erase(it);
}

bool listed(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

// Gathers the scene's clips, hangs the sheets on them, starts both sound loads, then adds the
// title bar and the finale. Scene parts may be missing: the lookups then give null, and the
// methods that use them test for it.
WhackaRaddish::WhackaRaddish() : ZND_BookPage("WhackaRaddish"), isSlow(EntryObject::isSlow) {
    imageFolder = IMAGE_FOLDER;
    reusableFolder = REUSABLE_FOLDER;
    auto sceneChild = [this](const std::string& name) -> std::shared_ptr<pb::DisplayObject> {
        auto child = scene_mc ? scene_mc->getChildByName(name) : nullptr;
        if (scene_mc && !child) App::Log("WhackaRaddish: the scene has no '" + name + "'.");
        return child;
    };
    auto container = [&](const std::string& name) {
        return std::dynamic_pointer_cast<pb::DisplayObjectContainer>(sceneChild(name));
    };
    auto actorOf = [](const std::shared_ptr<pb::MovieClip>& clip) {
        return clip ? std::dynamic_pointer_cast<pb::DisplayObjectContainer>(clip->getChildByName("actor")) : nullptr;
    };

    // Page atlas frames, each into its scene child.
    if (imagesLoader && scene_mc) {
        imagesLoader->Add("BG", Align::UPPER_LEFT, true);
        for (int row = 1; row <= 3; ++row)
            imagesLoader->Add("Row_" + std::to_string(row) + "_OL", Align::UPPER_LEFT, true,
                              container("holeOL" + std::to_string(row)));
    }
    for (int n = 1; n <= HOLES; ++n) {
        auto radish = std::dynamic_pointer_cast<pb::MovieClip>(sceneChild("Raddish_" + std::to_string(n)));
        auto popper = std::dynamic_pointer_cast<pb::MovieClip>(sceneChild("Popper_" + std::to_string(n)));
        // Pushed even when null, so that hole n stays at index n - 1 in both arrays. Skipping a
        // missing clip would shift every later hole.
        radishArray.push_back(radish);
        popperArray.push_back(popper);
        // The resting place is noted before anything can move the radish; Reset puts it back here
        // if a flight was cut short.
        if (radish) radishHome_[size_t(n - 1)] = {radish->x(), radish->y()};
        if (auto actor = actorOf(radish); actor && imagesLoader) imagesLoader->Add("Radish", Align::UPPER_LEFT, true, actor);
        if (auto actor = actorOf(popper))
            popperTaps[size_t(n - 1)] = spriteSheetLoader->Add("Popper", 30, nullptr, {}, false, false, {}, {}, actor);
        else if (popper)
            App::Log("WhackaRaddish: 'Popper_" + std::to_string(n) + "' has no 'actor'.");
    }
    if (scene_mc) {
        // The burst is drawn centred on the point it is moved to.
        impactTap = spriteSheetLoader->Add("Impact", 30, nullptr, {}, false, false, {}, {}, nullptr, nullptr, true);
        // One frame more than TARGET, because the scale shows 0 as well as each count up to and
        // including TARGET.
        scaleTap = spriteSheetLoader->Add("Whack_a_Radish_Scale", 30, nullptr, {}, false, false, singleFrames(TARGET + 1));
        // The counter is two one-digit sheets of the same picture: this one takes the units and
        // counterTap2 the tens.
        counterTap = spriteSheetLoader->Add("Whack_a_Radish_Counter", 30, nullptr, {}, false, false, singleFrames(10));
        counterTap2 = spriteSheetLoader->Add("Whack_a_Radish_Counter", 30, nullptr, {}, false, false, singleFrames(10),
                                             {}, container("Whack_a_Radish_Counter2"));
        dancers_ = container("Dancers_MC");
    }
    // In slow mode no dancer sheets are made and the scene's dancers are left alone here; Reset
    // and playDancers test isSlow in the same way.
    if (!isSlow && dancers_) {
        const std::vector<SpriteSheetSequence> dance = {
            SpriteSheetSequence("dancing", SpriteSheetSequence::createRange(0, 18), true, 40)};
        for (size_t i = 0; i < DANCERS.size(); ++i) {
            auto actor = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(
                dancers_->getChildByName("Dancer" + std::to_string(i + 1) + "_MC"));
            if (!actor) {
                App::Log("WhackaRaddish: 'Dancers_MC' has no 'Dancer" + std::to_string(i + 1) + "_MC'.");
                // The entry in danceSheets stays null, and both loops that use the sheets pass
                // over it.
                continue;
            }
            dancerHome_[i] = actor->y();
            danceSheets[i] = spriteSheetLoader->Add(std::string("Reusable/") + DANCERS[i], 50, nullptr, {}, false, false,
                                                    dance, {}, actor);
        }
        dancers_->setVisible(false);
    }

    const std::string sounds = SOUND_FOLDER;
    correctSound = std::make_shared<SoundEx>("correctSound", sounds + "radishHit.mp3", App::soundVolume);
    wrongSound = std::make_shared<SoundEx>("wrongSound", sounds + "badHit.mp3", App::soundVolume);
    // The introduction and the closing line load with the page; each is made once it is in.
    auto load = [this](const std::string& file, void (WhackaRaddish::*done)(std::shared_ptr<pb::Sound>)) {
        auto queue = std::make_unique<pb::LoaderQueue>();
        queue->add("sound", pb::AssetLocation::parse(file), pb::LoaderQueue::Kind::Sound);
        // The completion can come after the page has ended, so it tests this watch before it
        // touches the page.
        auto watch = gameAlive_.watch();
        // Ownership of the queue passes to the caller on return, so the handler keeps a plain
        // pointer to it. It is used while the queue itself is making the call, before introLoaded
        // or endLoaded lets the queue go.
        pb::LoaderQueue* raw = queue.get();
        queue->onComplete = [this, watch, raw, done] {
            if (watch.expired()) return;
            (this->*done)(raw->getSound("sound"));
        };
        queue->start();
        return queue;
    };
    introLoader_ = load(sounds + "Intro.mp3", &WhackaRaddish::introLoaded);
    endLoader_ = load(sounds + "GreatJob.mp3", &WhackaRaddish::endLoaded);

    // The page's own constants come first, then the shell's. With neither, the texts get a null
    // format and the bar falls back to the offset (0, -1).
    const auto& consts = gc ? gc : (cMain ? cMain->gc : nullptr);
    TitleBar = clsTitleBar::create(cMain, "Whack-a-Radish", consts ? consts->pages_TitleText : nullptr);
    const pb::Point barAt = consts ? consts->pages_TitleBar : pb::Point{0, -1};
    TitleBar->setX(Background.x + Background.width / 2 + barAt.x);
    TitleBar->setY(TitleBar->height() / 2 + barAt.y);
    TitleBar->setMouseEnabled(false);
    TitleBar->setMouseChildren(false);
    addChild(TitleBar);
    // The finale's callback leads to Finale_Complete, which opens the end-of-level summary; the
    // watch keeps a late call off an ended page.
    Finale = clsGameFinale::create(cMain, "", consts ? consts->pages_GameFinale_Text : nullptr, [this, watch = gameAlive_.watch()] {
        if (!watch.expired()) Finale_Complete();
    });
    Finale->setX(512);
    Finale->setY(334);
    Finale->setMouseEnabled(false);
    Finale->setMouseChildren(false);
    addChild(Finale);

    // newPop starts this timer again as its last act, so each spawn arms the next one and stopping
    // the timer ends the chain.
    timer = std::make_unique<clsTimerEX>(SPAWN_MS, [this](pb::TimerEvent&) { newPop(); }, 1);
    for (int n = 1; n <= HOLES; ++n) randomNums.push_back(n);
}

// Ending gameAlive_ first makes any callback that still holds a watch return before it uses the
// page. The hooks and delayed calls go next, as they capture `this`.
WhackaRaddish::~WhackaRaddish() {
    gameAlive_.end();
    hookFrame(false);
    hookPresses(false);
    pb::DelayedCalls::cancelOwner(&callKey_);
}

// --- Sounds ----------------------------------------------------------------------------------------

void WhackaRaddish::introLoaded(std::shared_ptr<pb::Sound> sound) {
    introLoader_.reset();  // the queue may go from its own completion
    if (!sound) {
        // Tells playIntro that no sound will come, as opposed to one that is still loading;
        // sndIntro is null in both cases.
        introFailed_ = true;
        App::Log("WhackaRaddish: the introduction could not be loaded; the game starts without it.");
    } else {
        sndIntro = std::make_shared<SoundEx>("sndIntro", std::string(SOUND_FOLDER) + "Intro.mp3", App::soundVolume,
                                             false, [this, watch = gameAlive_.watch()](SoundEx&) {
                                                 if (!watch.expired()) IntroComplete();
                                                 return true;
                                             },
                                             false, 1, sound);
    }
    // Start has already asked for the introduction, so it is played now that the load has ended.
    // On a failed load playIntro goes straight to IntroComplete.
    if (introWanted_) {
        introWanted_ = false;
        playIntro();
    }
}

void WhackaRaddish::endLoaded(std::shared_ptr<pb::Sound> sound) {
    endLoader_.reset();
    if (!sound) return;  // the summary then speaks no line; the loader has logged the file
    sndEnd = std::make_shared<SoundEx>("sndEnd", std::string(SOUND_FOLDER) + "GreatJob.mp3", App::voiceVolume, false,
                                       SoundEx::Callback{}, false, 1, sound);
}

// Handles three states: loaded, so it plays; failed, so the game begins at once; still loading, so
// the wish is noted in introWanted_ and introLoaded calls back here.
void WhackaRaddish::playIntro() {
    if (!isRunning()) return;
    if (sndIntro) {
        sndIntro->Start();
    } else if (introFailed_) {
        // Without its introduction the game still starts, as if it had just ended.
        IntroComplete();
    } else {
        introWanted_ = true;  // still loading: it plays when it arrives
    }
}

// Number n sits at index n - 1 and is made the first time it is spoken, then kept for later games.
// Numbers outside 1 to TARGET are ignored, which also keeps the index in range.
void WhackaRaddish::speakNumber(int n) {
    if (n < 1 || n > TARGET) return;
    auto& sound = numberSounds[size_t(n - 1)];
    if (!sound)
        sound = std::make_shared<SoundEx>("number" + std::to_string(n),
                                          std::string(SOUND_FOLDER) + "NUMBERS/" + std::to_string(n) + ".mp3",
                                          App::soundVolume);
    sound->Start();
}

// --- Life cycle ------------------------------------------------------------------------------------

void WhackaRaddish::PageShown(int from) {
    ZND_BookPage::PageShown(from);
    // A page opened from the arcade menu does not ask the shell for its arrows.
    if (from != int(FROM_ARCADE_MENU) && cMain) cMain->showArrows();
}

void WhackaRaddish::Init() {
    // A second call returns here, so it cannot reset a game that is already under way.
    if (isInitialized()) return;
    ZND_BookPage::Init();
    Reset();
}

void WhackaRaddish::Start() {
    ZND_BookPage::Start();
    hookPresses(true);
    // Named only now: the music loads when the introduction ends, not with the page.
    musicFile = MUSIC;
    if (Finale) Finale->Reset();
    // The children take no mouse input until EnableGame. This must come before playIntro, which on
    // a failed introduction calls EnableGame at once; the other order would switch input off again
    // for the whole game.
    setMouseChildren(false);
    playIntro();
}

void WhackaRaddish::Stop() {
    if (sndEnd) sndEnd->Stop();
    if (sndIntro) sndIntro->Stop();
    // Withdraws a pending request, so that an introduction that finishes loading after the stop
    // does not start.
    introWanted_ = false;
    if (Finale) {
        Finale->Stop();
        Finale->Reset();
    }
    if (EndOfLevel) EndOfLevel->Stop();
    // The frame hook stays until Reset or Destroy; frameStep returns early while the page is not
    // running.
    hookPresses(false);
    ZND_BookPage::Stop();
    if (timer) timer->stop();
}

void WhackaRaddish::Pause() {
    ZND_BookPage::Pause();
    // A second Pause must not get further: it would read timerHeld_ from a timer that is already
    // held, and Resume could then leave the spawning stopped.
    if (!isRunning() || gamePaused_) return;
    gamePaused_ = true;
    // Remembers whether the timer was running, so that Resume does not revive one that the end
    // step had stopped.
    timerHeld_ = timer && timer->running();
    if (timerHeld_) timer->pause();
    if (sndIntro) sndIntro->Pause();
    for (const auto* clips : {&radishArray, &popperArray})
        for (const auto& clip : *clips)
            if (clip && clip->isPlaying()) {
                clip->stop();
                // Clips at rest in their holes are not playing and so are not listed; Resume would
                // otherwise make them rise.
                heldClips_.push_back(clip);
            }
    for (const auto& t : tweens_)
        if (t->isActive() && !t->isPaused()) t->pause();
}

void WhackaRaddish::Resume() {
    // While the shell is still paused the game stays held, with its lists untouched for a later
    // Resume.
    if (cMain && cMain->Paused) return;
    ZND_BookPage::Resume();
    if (!gamePaused_) return;
    // Cleared before the deferred calls run, since later() looks at this flag to decide between
    // holding a call and running it.
    gamePaused_ = false;
    if (timerHeld_ && timer) timer->resume();
    timerHeld_ = false;
    if (sndIntro) sndIntro->Resume();
    for (const auto& clip : heldClips_) clip->play();
    heldClips_.clear();
    for (const auto& t : tweens_)
        if (t->isPaused()) t->resume();
    // Calls that fell due during the pause run now, in the order they came due.
    auto due = std::move(deferred_);
    // The calls are moved to a local list first, so that one of them may reset the game, and with
    // it clear deferred_, without disturbing the loop below.
    deferred_.clear();
    for (auto& fn : due) fn();
}

// Works from the outside in: hooks and pending work go first, then the finale and summary, then
// the counters and hole lists, and last the clips. Start hooks the presses again and EnableGame
// the frames.
void WhackaRaddish::Reset() {
    ZND_BookPage::Reset();
    hookFrame(false);
    hookPresses(false);
    // Must come before the lists and clips are restored. A flight still running would carry its
    // radish off again, and a waiting freeHole would add its hole a second time to the full list.
    dropPending();
    if (Finale) {
        // A hold still running would otherwise open a summary over the restarted game.
        Finale->Stop();
        Finale->Reset();
    }
    if (EndOfLevel) {
        EndOfLevel->destroy();
        EndOfLevel.reset();
    }
    GameOver = false;
    step = STEP_DONE;
    if (sndIntro) sndIntro->Stop();
    introWanted_ = false;
    gameStarted = false;
    counter = 0;
    randomNums.clear();
    for (int n = 1; n <= HOLES; ++n) randomNums.push_back(n);
    radishIndexes.clear();
    popperIndexes.clear();
    returning_.clear();
    if (timer) timer->stop();
    timerHeld_ = false;
    tapped = false;
    flag = false;
    endScheduled_ = false;
    gamePaused_ = false;
    heldClips_.clear();
    // Every hole empty again, whatever was up or in flight.
    for (int n = 1; n <= HOLES; ++n) {
        if (const auto& radish = radishArray[size_t(n - 1)]) {
            // Frame 1 is the empty hole. newPop raises a clip after finding its hole's clips on
            // this frame.
            radish->gotoAndStop(1);
            // Flights and showPoppers leave radishes at alpha 0, so visibility is restored here
            // too.
            radish->setAlpha(1);
            radish->setRotation(0);
            radish->setScaleY(1);
            radish->setX(radishHome_[size_t(n - 1)].x);
            radish->setY(radishHome_[size_t(n - 1)].y);
        }
        if (const auto& popper = popperArray[size_t(n - 1)]) {
            popper->gotoAndStop(1);
            popper->setAlpha(1);
        }
    }
    if (dancers_ && !isSlow) {
        dancers_->setVisible(false);
        // The dancers rise by a relative amount, so without this return each new game would lift
        // them another 360.
        for (size_t i = 0; i < danceSheets.size(); ++i)
            if (danceSheets[i] && danceSheets[i]->actor) danceSheets[i]->actor->setY(dancerHome_[i]);
    }
    for (const auto& tap : {scaleTap, counterTap, counterTap2})
        if (tap) tap->playSequence("0", false);
}

void WhackaRaddish::Destroy() {
    hookFrame(false);
    hookPresses(false);
    dropPending();
    // Ended before the parts below are destroyed, so a callback set off by their destruction finds
    // its watch expired.
    gameAlive_.end();
    if (introLoader_) introLoader_->dispose();
    if (endLoader_) endLoader_->dispose();
    introLoader_.reset();
    endLoader_.reset();
    for (auto* sound : {&sndIntro, &correctSound, &wrongSound, &sndEnd})
        if (*sound) (*sound)->Destroy();
    for (auto& sound : numberSounds)
        if (sound) sound->Destroy();
    // Destroys a part and lets go of it, whatever its type. Parts that were never made, or are
    // already dropped, are null and skipped.
    auto drop = [](auto& part) {
        if (!part) return;
        part->destroy();
        part.reset();
    };
    drop(TitleBar);
    drop(IntroText);
    drop(Finale);
    drop(EndOfLevel);
    if (timer) {
        timer->Kill();
        timer.reset();
    }
    ZND_BookPage::Destroy();
    auto keep = weak_from_this().lock();  // the removal from the parent may drop the last owner
    removeChildren();
    if (parent()) parent()->removeChild(this);
}

// --- Play ------------------------------------------------------------------------------------------

void WhackaRaddish::IntroComplete() {
    // The introduction's end can be reported after the page has stopped; neither the music nor the
    // game may start then.
    if (!isRunning()) return;
    doMusicLoad();
    EnableGame();
}

// The point at which play begins: frames are stepped, input is open and the timer runs. The first
// hole opens one SPAWN_MS later, not at once.
void WhackaRaddish::EnableGame() {
    GameOver = false;
    hookFrame(true);
    setMouseChildren(true);
    if (timer) timer->start();
    gameStarted = true;
}

// A hole counts as taken in three cases: its radish is up, its decoy is up, or its radish was
// struck and freeHole has not run yet.
bool WhackaRaddish::holeBusy(int hole) const {
    return listed(radishIndexes, hole) || listed(popperIndexes, hole) || listed(returning_, hole);
}

// Draws a free hole from randomNums and raises a radish or a decoy in it. A drawn hole leaves the
// list until its clip has run out, the strike's delay has passed, or a refill finds it unoccupied.
void WhackaRaddish::newPop() {
    if (randomNums.empty()) {
        // Refilled only with holes that nothing occupies, so no hole is used twice at once.
        for (int n = 1; n <= HOLES; ++n)
            if (!holeBusy(n)) randomNums.push_back(n);
    }
    if (!randomNums.empty()) {
        // The most recently freed hole (the last entry) is taken only when it is the only one.
        const size_t n = randomNums.size();
        // With nine holes listed the factor is 8, so a draw of 0.5 gives index 4. With one hole
        // the factor is 0 and index 0 is taken.
        size_t index = size_t(clsSupport::random() * double(n - 1));
        index = std::min(index, n - 1);
        const int hole = randomNums[index];
        randomNums.erase(randomNums.begin() + std::ptrdiff_t(index));
        const auto& radish = radishArray[size_t(hole - 1)];
        const auto& popper = popperArray[size_t(hole - 1)];
        // Gives 0, 1 or 2: a draw of 0.2 becomes 0 and favours the decoy, while 0.5 becomes 1 and
        // 0.9 becomes 2, both favouring the radish.
        const int kind = int(clsSupport::random() * 3);
        // Each branch also asks that the hole's other clip be on frame 1, so a radish and a decoy
        // do not come up together in one hole.
        if (kind >= 1 && popper && popper->currentFrame() == 1 && radish) {
            radishIndexes.push_back(hole);
            radish->setAlpha(1);
            radish->gotoAndPlay("start");
        } else if (radish && radish->currentFrame() == 1 && popper) {
            popperIndexes.push_back(hole);
            popper->setAlpha(1);
            popper->gotoAndPlay("start");
        }
        // Otherwise nothing comes up and the hole waits for the next refill.
    }
    // Started even when nothing came up; otherwise one fruitless draw would end the spawning for
    // good.
    if (timer) timer->start();
}

// Runs on each frame while hooked: it notices that the count is full, returns finished clips to
// their holes and, after the end, keeps the decoys popping.
void WhackaRaddish::frameStep() {
    if ((cMain && cMain->Paused) || !isRunning() || isPaused()) return;
    if (counter >= TARGET && !endScheduled_) {
        // One end step; the decoys' popping on afterwards is this step's own work below.
        endScheduled_ = true;
        // Nothing new rises during the second before showPoppers, though radishes already up can
        // still be struck.
        if (timer) timer->stop();
        later(1.0, "showPoppers", [this] { showPoppers(); });
    }
    // Clips past their last frame go back into their holes (frame 1), which are free again.
    auto sendBack = [this](std::vector<int>& active, const std::vector<std::shared_ptr<pb::MovieClip>>& clips) {
        // The index moves on only when nothing was removed. If hole 4 of the list 4, 7, 2 is
        // finished, 7 slides into its place and has to be looked at next.
        for (size_t i = 0; i < active.size();) {
            const auto& clip = clips[size_t(active[i] - 1)];
            if (clip && clip->currentFrame() >= END_FRAME) {
                clip->gotoAndStop(1);
                // Added at the end, where newPop's draw passes over it while other holes are free,
                // so the same hole does not open again straight away.
                randomNums.push_back(active[i]);
                active.erase(active.begin() + std::ptrdiff_t(i));
            } else {
                ++i;
            }
        }
    };
    sendBack(radishIndexes, radishArray);
    sendBack(popperIndexes, popperArray);
    // Once showPoppers' delayed call has set the flag, any decoy found standing still is started
    // again, so they go on popping behind the finale.
    if (flag)
        for (const auto& popper : popperArray)
            if (popper && !popper->isPlaying()) popper->play();
}

// Tests the radishes first and the decoys second, in stage coordinates. The scene coordinates
// serve to place the burst.
void WhackaRaddish::onDown(pb::MouseEvent& event) {
    // Nothing is struck under a modal screen, nor while the page is held or stopped.
    if ((cMain && cMain->Paused) || !isRunning() || isPaused() || GameOver) return;
    const pb::Point stagePoint{event.stageX, event.stageY};
    const pb::Point scenePoint = scene_mc ? scene_mc->globalToLocal(stagePoint) : globalToLocal(stagePoint);
    for (int hole : radishIndexes) {
        const auto& clip = radishArray[size_t(hole - 1)];
        // A radish below STRIKE_FRAME cannot be hit yet, even if the press lands on it.
        if (clip && clip->currentFrame() >= STRIKE_FRAME && clip->hitTestPoint(stagePoint.x, stagePoint.y, true)) {
            strike(hole, stagePoint, scenePoint);
            // The loop has to end here: strike has just removed this hole from radishIndexes, the
            // very list being walked. It also limits a press to one radish.
            break;
        }
    }
    // A press that struck a radish has set `tapped`, so it does not set off a decoy as well; the
    // release clears it.
    if (popperIndexes.empty() || tapped) return;
    for (int hole : std::vector<int>(popperIndexes)) {
        const auto& clip = popperArray[size_t(hole - 1)];
        if (!clip || !clip->hitTestPoint(stagePoint.x, stagePoint.y, true)) continue;
        // A decoy costs nothing: the count is unchanged, and the decoy stays up until its clip
        // runs out.
        if (wrongSound) wrongSound->Start();
        moveImpact(scenePoint);
        if (impactTap) impactTap->doTap();
        if (const auto& tap = popperTaps[size_t(hole - 1)]) tap->doTap();
    }
}

void WhackaRaddish::onUp(pb::MouseEvent&) { tapped = false; }

void WhackaRaddish::strike(int hole, pb::Point, pb::Point scenePoint) {
    if (correctSound) correctSound->Start();
    moveImpact(scenePoint);
    if (impactTap) impactTap->doTap();
    tapped = true;
    flyRadish(hole);
    // The hole enters returning_ before it leaves radishIndexes, so holeBusy holds throughout and
    // a refill cannot offer it while the radish is in the air.
    returning_.push_back(hole);
    // The hop and the flight take 0.1 + 1.2 = 1.3 seconds, so in unbroken play the radish is home
    // again before its hole is freed.
    later(2.0, "freeHole", [this, hole] { freeHole(hole); });
    erase(radishIndexes, hole);
    // Radishes left up after the last needed one can still be struck. The count then stays at
    // TARGET, within the range of the scale's frames and the number sounds.
    counter = std::min(counter + 1, TARGET);
    if (scaleTap) scaleTap->playSequence(std::to_string(counter), false);
    speakNumber(counter);
    showCount();
}

void WhackaRaddish::freeHole(int hole) {
    erase(returning_, hole);
    randomNums.push_back(hole);
}

// Expects scene coordinates, as the burst is a child of scene_mc. It is raised by half its height:
// a press at y 300 with a burst 80 high puts it at 260.
void WhackaRaddish::moveImpact(pb::Point scenePoint) {
    auto impact = scene_mc ? scene_mc->getChildByName("Impact") : nullptr;
    if (!impact) return;
    impact->setX(scenePoint.x);
    impact->setY(scenePoint.y - impact->height() / 2);
}

// Splits the count into digits: 12 shows 1 and 2, while 7 shows 0 and 7, so the tens sheet falls
// back to 0 below ten.
void WhackaRaddish::showCount() {
    if (!counterTap || !counterTap2) return;
    if (counter >= 10) {
        counterTap2->playSequence(std::to_string(counter / 10), false);
        counterTap->playSequence(std::to_string(counter % 10), false);
    } else {
        counterTap->playSequence(std::to_string(counter), false);
        counterTap2->playSequence("0", false);
    }
}

// Sends a struck radish up in a short hop, then along a curve off to one side while it turns, and
// finally puts it back home unseen. The first tween's completion starts the second.
void WhackaRaddish::flyRadish(int hole) {
    const auto clip = radishArray[size_t(hole - 1)];
    if (!clip) return;
    clip->stop();
    const pb::Point home{clip->x(), clip->y()};
    // Finished tweens are dropped at each strike, so the list does not grow through the game.
    // Those still active stay, because Pause and dropPending must reach them.
    std::erase_if(tweens_, [](const std::shared_ptr<pb::Tween>& t) { return !t->isActive(); });
    std::weak_ptr<pb::MovieClip> weak = clip;
    auto hop = pb::tweenTo(clip, 0.1, {{"y", home.y - 25}, {"scaleY", 1.1}});
    hop->setOnComplete([this, weak, home, watch = gameAlive_.watch()] {
        auto c = weak.lock();
        if (watch.expired() || !c) return;
        c->setScaleY(1);
        // One of the four values 0 to 3 sends the radish right; the other three send it left.
        const bool right = int(clsSupport::random() * 4) == 3;
        const pb::Point from{home.x, home.y - 25};
        const pb::Point through{home.x + (right ? 550 : -550), home.y - 180};
        // For a radish at (500, 400) going right, the curve starts at (500, 375), ends at (1400,
        // 300) and passes (1050, 220). The control point is then (1150, 102.5).
        const pb::Point to{right ? 1400.0 : -250.0, home.y - 100};
        const double angle = right ? 210 : -175;
        // The quadratic curve from `from` to `to` that passes through `through` halfway.
        const pb::Point control{2 * through.x - (from.x + to.x) / 2, 2 * through.y - (from.y + to.y) / 2};
        // The progress number is shared by the tween that changes it and the update that reads it,
        // so it outlives this callback.
        auto t = std::make_shared<double>(0);
        auto flight = pb::tweenNumber(t, 1.2, 1);
        flight->setOnUpdate([weak, t, from, control, to, angle] {
            auto c = weak.lock();
            if (!c) return;
            // The three weights v * v, 2 * v * u and u * u add up to 1: at u = 0 the radish is at
            // `from`, at u = 1 at `to`.
            const double u = *t, v = 1 - u;
            c->setX(v * v * from.x + 2 * v * u * control.x + u * u * to.x);
            c->setY(v * v * from.y + 2 * v * u * control.y + u * u * to.y);
            c->setRotation(angle * u);
        });
        flight->setOnComplete([weak, home] {
            auto c = weak.lock();
            if (!c) return;
            c->gotoAndStop("start");
            c->setRotation(0);
            c->setX(home.x);
            c->setY(home.y);
            // Left invisible in its hole; newPop sets the alpha back to 1 when the radish is next
            // raised.
            c->setAlpha(0);
        });
        // Listed like the hop, so that a pause holds the flight too and a reset ends it.
        tweens_.push_back(flight);
    });
    tweens_.push_back(hop);
}

// --- End of the game -------------------------------------------------------------------------------

void WhackaRaddish::showPoppers() {
    if (GameOver || flag) return;
    // Decoys that were up are taken back to "start" as well, so that all of them begin the closing
    // show from the same frame.
    for (const auto& popper : popperArray)
        if (popper) popper->gotoAndStop("start");
    for (const auto& radish : radishArray)
        if (radish) radish->setAlpha(0);
    for (int n = 0; n < HOLES; ++n) {
        const auto popper = popperArray[size_t(n)];
        if (!popper) continue;
        // Hole 8 has a delay of 0 and pops at once; the others wait their turn, hole 7 the longest
        // at 0.7 seconds.
        if (kPopperDelays[n] <= 0) popper->play();
        else later(kPopperDelays[n], "popper", [popper] { popper->play(); });
    }
    gameOver();
    // Set after the longest delay, 0.7 seconds. Any earlier, frameStep would see the waiting
    // decoys standing still and start them before their turn.
    later(0.8, "flag", [this] { flag = true; });
}

// Starts the finale and the dancers once per game. From here onDown ignores presses, until Reset
// or EnableGame clears GameOver.
void WhackaRaddish::gameOver() {
    if (GameOver) return;
    GameOver = true;
    if (Finale) Finale->StartTimer();
    playDancers();
}

void WhackaRaddish::playDancers() {
    if (isSlow || !dancers_) return;
    dancers_->setVisible(true);
    for (size_t i = 0; i < danceSheets.size(); ++i) {
        const auto sheet = danceSheets[i];
        if (!sheet || !sheet->actor) continue;
        std::weak_ptr<TapSpritesheet> weakSheet = sheet;
        pb::TweenOptions rise;
        rise.relative = true;
        // The dancers start a tenth of a second apart. The first rises from 0.1 to 1.1 seconds and
        // then dances, the second from 0.2 to 1.2.
        rise.delay = 0.1 * double(i + 1);
        rise.onComplete = [weakSheet, watch = gameAlive_.watch()] {
            auto s = weakSheet.lock();
            if (!watch.expired() && s) s->playSequence("dancing", false);
        };
        // The move is relative: a dancer resting at y 700 ends at 340. The tween is listed so that
        // a pause or a reset also covers it.
        tweens_.push_back(pb::tweenTo(sheet->actor, 1.0, {{"y", -360}}, std::move(rise)));
    }
}

void WhackaRaddish::Finale_Complete() {
    if (!isRunning()) return;
    // An earlier summary is destroyed before its pointer is replaced. sndEnd, handed over below,
    // is null when the closing line has not loaded.
    if (EndOfLevel) EndOfLevel->destroy();
    EndOfLevel = clsGames_EndOfLevelSummary::create(cMain, "WhackaRaddish", loadedFrom() == int(FROM_ARCADE_MENU), sndEnd);
    EndOfLevel->setX(Background.x);
    EndOfLevel->setY(Background.y);
    addChild(EndOfLevel);
}

// --- Hooks and pending work ------------------------------------------------------------------------

void WhackaRaddish::hookFrame(bool on) {
    // The pointers are compared before cMain is used, so nothing is hooked or unhooked on a shell
    // that is no longer the current one. The destructor passes through here too.
    if (!cMain || EntryObject::Main != cMain) return;
    if (on) cMain->addEnterFrame(&frameKey_, [this](pb::Event&) { frameStep(); });
    else cMain->removeEnterFrame(&frameKey_);
}

void WhackaRaddish::hookPresses(bool on) {
    if (!cMain || EntryObject::Main != cMain) return;
    if (on) {
        cMain->addStageMouseDown(&pressKey_, [this](pb::MouseEvent& e) { onDown(e); });
        // The release is hooked along with the press, since without onUp `tapped` would stay set
        // after the first strike and decoys would stop reacting.
        cMain->addStageMouseUp(&pressKey_, [this](pb::MouseEvent& e) { onUp(e); });
    } else {
        cMain->removeStageMouseDown(&pressKey_);
        cMain->removeStageMouseUp(&pressKey_);
    }
}

// Runs fn after a delay unless the page has ended. It is filed under callKey_, so dropPending and
// the destructor can cancel it. fn must be copyable, because a call that falls due during a pause
// is copied into deferred_.
template <class Fn>
void WhackaRaddish::later(double seconds, const std::string& tag, Fn fn) {
    pb::DelayedCalls::call(seconds, [this, watch = gameAlive_.watch(), fn = std::move(fn)] {
        if (watch.expired()) return;
        // Held with the page: what falls due during a pause runs when it resumes.
        if (gamePaused_) deferred_.push_back(fn);
        else fn();
    }, pb::CallKey(&callKey_, tag));
}

// Clears the three places where work can wait: calls not yet due, calls held by a pause, and
// tweens. Reset and Destroy both depend on nothing being left behind.
void WhackaRaddish::dropPending() {
    pb::DelayedCalls::cancelOwner(&callKey_);
    deferred_.clear();
    for (const auto& t : tweens_) t->kill();
    tweens_.clear();
}
