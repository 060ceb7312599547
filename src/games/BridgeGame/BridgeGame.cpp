// The bridge game: shape matching over four rounds, vehicles crossing under fireworks, the end screens.
#include "games/BridgeGame/BridgeGame.h"

#include <cmath>

#include "asData/clsGlobalConstants.h"
#include "core/App.h"
#include "core/EntryObject.h"
#include "kit/Align.h"
#include "kit/ExternalImage.h"
#include "kit/clsSupport.h"
#include "platform/Bitmap.h"
#include "platform/DelayedCalls.h"
#include "platform/DisplayTween.h"
#include "platform/Stage.h"
#include "platform/Tween.h"

namespace {

// These strings name both the sprite sheets (and so the keys of `vehicles`) and the scene children
// that are tweened across, so a renamed vehicle needs the same name in the scene.
constexpr const char* kVehicles[] = {"Pokkel3", "Pokkel2", "Pokkel1"};

// Round 4's vehicle crosses in five segments: turned, put at the segment's start, then moved.
struct Segment {
    double rotation, fromX, fromY, toX, toY;  // toY NAN: only x moves
    double seconds;
    pb::Ease ease;
};
// Rows need not join up: the first ends at (370, 390) and the second starts at (463, 325), because
// crossRound4() sets each start outright. The seconds add up to 6.7, the length of round 4's
// crossing.
const Segment kRound4[] = {
    {-45, 260, 500, 370, 390, 1.0, pb::Ease::CubicIn},
    {0, 463, 325, 675, NAN, 1.5, pb::kDefaultEase},
    {-45, 660, 370, 762, 265, 1.3, pb::Ease::CubicIn},
    {0, 856, 192, 940, NAN, 1.6, pb::kDefaultEase},
    {45, 1050, 200, 1146, 290, 1.3, pb::kDefaultEase},
};

// The first column is turned into the integer key of `sndNames` with std::stoi, which throws on
// text that does not begin with a number. The keys are matched against the shape codes of the
// rounds; a code without a row here is simply not spoken.
const char* const kNameFiles[][2] = {
    {"1", "Triangles/EQUALATERAL TRIANGLE_A.mp3"},
    {"3", "Triangles/RIGHT ANGLED TRIANGLE_A.mp3"},
    {"4", "Triangles/SQUARE_C.mp3"},
};

// Searches depth first and returns the first bitmap found, the object itself included. A null
// object fails both casts and gives null.
std::shared_ptr<pb::Bitmap> firstBitmap(const pb::DisplayObjectPtr& object) {
    if (auto bitmap = std::dynamic_pointer_cast<pb::Bitmap>(object)) return bitmap;
    if (auto box = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(object))
        for (const auto& child : box->children())
            if (auto found = firstBitmap(child)) return found;
    return nullptr;
}

}  // namespace

// --- Construction --------------------------------------------------------------------------------

BridgeGame::BridgeGame() : ZND_BookPage("BridgeGame") {
    isSlow_ = EntryObject::isSlow;
    imageFolder = IMAGE_FOLDER;
    reusableFolder = REUSABLE_FOLDER;
    // The lists are made once and then only cleared and refilled, because shapes hold shared
    // pointers to them. A gap taken out through one shape is gone for every shape that shares the
    // list.
    for (auto* l : {&HitboxTriUp, &HitboxTriDown, &HitboxSquare, &HitboxRTri1, &HitboxRTri2, &HitboxRTri3})
        *l = std::make_shared<TargetList>();

    // Round 1's pictures load with the page.
    auto picture = [this](const std::shared_ptr<pb::DisplayObjectContainer>& holder, const std::string& file) {
        if (!holder) return;
        assets.emplace_back(file, holder, Align::UPPER_LEFT, true, true);
        // Recording the file here lets replaceImage() see, when Reset() lays out round 1, that the
        // picture is already assigned, so it is not requested a second time.
        shown_[holder.get()] = file;
    };
    picture(container("Background_MC"), "BG.png");
    const auto& first = BridgeRounds::round(1);
    picture(container("Overlay"), first.overlay);
    for (const auto& o : first.outlines) picture(outline(o.index), o.picture);
    for (const auto& s : first.shapes) {
        picture(shape(s.index), s.picture);
        if (auto holder = shape(s.index)) {
            holder->setScaleX(BridgeRounds::TRAY_SCALE);
            holder->setScaleY(BridgeRounds::TRAY_SCALE);
        }
    }

    // The vehicles play their whole sheet once per tap, again and again while one crosses.
    for (const char* name : kVehicles) {
        auto vehicle = spriteSheetLoader->Add(name, 45);
        if (!vehicle) continue;
        // `moving` is set when the last gap is filled and cleared in endOfRound(), so the pass
        // running at that moment is the last one.
        vehicle->onComplete = [this](TapSpritesheet& tap) {
            if (moving) tap.doTap();
        };
        vehicles[name] = vehicle;
    }

    clsTextDataPtr titleStyle = gc ? gc->pages_TitleText : nullptr;
    titleBar = clsTitleBar::create(cMain, TITLE, titleStyle);
    // Without `gc` the bar gets no style and the offset (0, -1): a bar 60 high is then put at y =
    // 60 / 2 - 1 = 29.
    const pb::Point barOffset = gc ? gc->pages_TitleBar : pb::Point{0, -1};
    titleBar->setX(512 + barOffset.x);
    titleBar->setY(titleBar->height() / 2 + barOffset.y);
    titleBar->setMouseEnabled(false);
    titleBar->setMouseChildren(false);
    addChild(titleBar);

    // Every sound of the game follows the options' sound-effects volume and the mute of an
    // inactive app: all are on the sound-effects bus.
    auto sound = [](const std::string& name, const std::string& file) {
        return std::make_shared<SoundEx>(name, file, App::soundVolume);
    };
    const std::string folder = SOUND_FOLDER;
    sndPickUp = sound("pickUp", folder + "pick up piece.mp3");
    sndPlaced = sound("placed", folder + "correct shape in place.mp3");
    sndVehicle13 = sound("vehicle13", folder + "pokel vehicle 1, 3.mp3");
    sndVehicle2 = sound("vehicle2", folder + "pokel vehicle 2.mp3");
    sndVehicle4 = sound("vehicle4", folder + "pokel vehicle 4.mp3");
    sndFireworks = sound("fireworks", FIREWORKS_SOUND);
    sndPraise = sound("praise", folder + "GREAT JOB_B.mp3");
    for (const auto& [code, file] : kNameFiles) sndNames[std::stoi(code)] = sound(std::string("name") + code, folder + file);

    introLoader_ = std::make_shared<pb::LoaderQueue>();
    introLoader_->quietFailures = true;  // the line below names the file
    const std::string introFile = folder + "INTRO.mp3";
    introLoader_->add("intro", pb::AssetLocation::parse(introFile), pb::LoaderQueue::Kind::Sound);
    // Callbacks that can fire late hold a watch on `alive_` and return once it has expired;
    // Destroy() ends it. Any new callback that captures `this` needs the same test or a guarded
    // call.
    auto watch = alive_.watch();
    introLoader_->onComplete = [this, watch, introFile] {
        if (watch.expired()) return;
        // The sound is taken out of the queue before introLoaded(), which drops the queue and with
        // it the owner of this closure. That call therefore has to stay the last statement.
        auto decoded = introLoader_->getSound("intro");
        if (!decoded) App::Log("BridgeGame: the intro '" + introFile + "' did not load; the game starts without it.");
        introLoaded(decoded);
    };
    introLoader_->start();

    clsTextDataPtr finaleStyle = gc ? gc->pages_GameFinale_Text : nullptr;
    finale = clsGameFinale::create(cMain, "", finaleStyle, [this, watch] {
        if (!watch.expired()) finaleDone();
    });
    const pb::Point finaleOffset = finaleStyle ? finaleStyle->offset : pb::Point{};
    finale->setX(512 + finaleOffset.x);
    finale->setY(384 + finaleOffset.y);
    finale->Reset();
    finale->setMouseEnabled(false);
    finale->setMouseChildren(false);
    addChild(finale);

    // Input stays shut until EnableGame(), the one place that turns it on, so nothing can be
    // dragged during the intro.
    setPageInput(false);
    if (auto fade = sceneChild("FADE")) fade->setWidth(1400);

    if (!isSlow_) {
        auto group = container("Dancers_MC");
        for (size_t i = 0; i < DANCER_SHEETS.size(); ++i) {
            auto holder = group ? std::dynamic_pointer_cast<pb::DisplayObjectContainer>(
                                      group->getChildByName("Dancer" + std::to_string(i + 1) + "_MC"))
                                : nullptr;
            // A missing holder costs just that dancer. `dancers` then closes up: if the second is
            // missing, index 1 holds the third, so an index into it is not a scene number.
            if (!holder) {
                App::Log("BridgeGame: the scene has no 'Dancer" + std::to_string(i + 1) + "_MC'.");
                continue;
            }
            std::vector<SpriteSheetSequence> dancing{
                SpriteSheetSequence("dancing", SpriteSheetSequence::createRange(0, 18), true, 40)};
            auto dancer = spriteSheetLoader->Add(DANCER_SHEETS[i], 50, nullptr, {}, false, false, dancing, {}, holder);
            if (dancer) dancers.push_back(dancer);
        }
        // Kept in the same order as `dancers`. playDancers() moves the actors by a relative
        // distance, so without these start points a second game would lift them from where the
        // first one left them.
        for (const auto& d : dancers) dancerStart_.push_back({d->actor->x(), d->actor->y()});
        if (group) group->setVisible(false);
    }

    // Holds the loaded spark picture and is never shown itself; sparkPicture() fetches the bitmap
    // data from it for trails and sparks.
    sparkHolder = pb::Sprite::create();
    sparkHolder->setVisible(false);
    assets.emplace_back("FirePart.png", sparkHolder, Align::UPPER_LEFT, false, true);
}

BridgeGame::~BridgeGame() {
    // Does not rely on Destroy() having run: the delayed calls and handlers are filed under
    // addresses inside this object, which are about to become invalid. The flags are not consulted
    // here.
    pb::DelayedCalls::cancelOwner(this);
    if (cMain) {
        cMain->removeEnterFrame(&dragKey_);
        cMain->removeStageMouseDown(&pressKey_);
        cMain->removeStageMouseUp(&pressKey_);
    }
}

// --- Lookups -------------------------------------------------------------------------------------

std::shared_ptr<pb::DisplayObject> BridgeGame::sceneChild(const std::string& name) const {
    // Null when there is no scene or no such child. The callers test for it, so a scene lacking a
    // piece loses that piece and the game goes on.
    return scene_mc ? scene_mc->getChildByName(name) : nullptr;
}

std::shared_ptr<pb::DisplayObjectContainer> BridgeGame::container(const std::string& name) const {
    return std::dynamic_pointer_cast<pb::DisplayObjectContainer>(sceneChild(name));
}

// The names differ in style: index 3 is "Outline_3" here but "shape3" in shape(). A child of
// another type also gives null.
std::shared_ptr<Placeholder> BridgeGame::outline(int index) const {
    return std::dynamic_pointer_cast<Placeholder>(sceneChild("Outline_" + std::to_string(index)));
}

std::shared_ptr<Placeholder> BridgeGame::shape(int index) const {
    return std::dynamic_pointer_cast<Placeholder>(sceneChild("shape" + std::to_string(index)));
}

// Null means the shape fits no gap: it can be picked up but never placed. The any_cast matches the
// exact type, so layoutRound() must store a TargetListPtr; another pointer type would read as "no
// gaps".
BridgeGame::TargetListPtr BridgeGame::targetsOf(const std::shared_ptr<Placeholder>& shape) {
    if (!shape) return nullptr;
    auto it = shape->properties.find("Hitbox");
    if (it == shape->properties.end()) return nullptr;
    auto* list = std::any_cast<TargetListPtr>(&it->second);
    return list ? *list : nullptr;
}

std::string BridgeGame::pictureOf(const std::shared_ptr<pb::DisplayObjectContainer>& holder) const {
    auto it = shown_.find(holder.get());
    return it == shown_.end() ? std::string() : it->second;
}

// Any value not named in the switch lands on the last list, which is why layoutRound() tests for
// NONE before asking.
BridgeGame::TargetListPtr& BridgeGame::list(BridgeRounds::List which) {
    switch (which) {
        case BridgeRounds::TRI_UP: return HitboxTriUp;
        case BridgeRounds::TRI_DOWN: return HitboxTriDown;
        case BridgeRounds::SQUARE: return HitboxSquare;
        case BridgeRounds::RTRI_1: return HitboxRTri1;
        case BridgeRounds::RTRI_2: return HitboxRTri2;
        default: return HitboxRTri3;
    }
}

// Destroy() releases the game's effects through this list, so a new sound member has to be added
// here as well. The intro is a separate object and is not in it.
std::vector<std::shared_ptr<SoundEx>> BridgeGame::sounds() const {
    std::vector<std::shared_ptr<SoundEx>> all{sndPickUp, sndPlaced, sndVehicle13, sndVehicle2,
                                              sndVehicle4, sndFireworks, sndPraise};
    for (const auto& [code, s] : sndNames) all.push_back(s);
    return all;
}

pb::Point BridgeGame::pointerInPage() const {
    // Off the stage there is no pointer, and the page's origin is returned instead.
    pb::Stage* s = stage();
    return s ? globalToLocal({s->mouseX(), s->mouseY()}) : pb::Point{};
}

void BridgeGame::setPageInput(bool on) {
    setMouseEnabled(on);
    setMouseChildren(on);
}

// --- Life cycle ----------------------------------------------------------------------------------

void BridgeGame::PageShown(int from) {
    ZND_BookPage::PageShown(from);
    if (from != int(FROM_ARCADE_MENU) && cMain) cMain->showArrows();
}

void BridgeGame::Init() {
    // Without this test a second Init() would run Reset() and throw away a game in progress.
    if (isInitialized()) return;
    ZND_BookPage::Init();
    Reset();
}

void BridgeGame::Reset() {
    removeDragStep();
    // Everything still pending belongs to the run being reset: a stale round end, fade, trail or
    // spoken name must not reach the fresh round 1.
    cancelPending();
    // Comes after cancelPending(), which has stopped the pending launchTrail(), so no new trail
    // follows once the container is empty. The trails' own tweens are killed in here, not there.
    clearFireworks();
    FireWorkCount = FireBlingCount = 0;
    currShape.reset();
    if (auto instructions = sceneChild("INSTRUCTIONS")) instructions->setVisible(true);
    // A finale still holding would call back into the new game.
    finale->Stop();
    finale->Reset();
    setPageInput(false);
    if (summary) {
        summary->destroy();
        summary.reset();
    }
    if (intro) intro->Stop(false);
    // An intro that finishes loading after this does not start by itself; it waits for the next
    // Start().
    introWanted_ = false;
    // `returning_` must be false before layoutRound() runs: otherwise that method would set
    // `canDrag` and open dragging before the intro has ended.
    GameOver = newRound = canDrag = moving = returning_ = false;
    currentElement = -1;
    currentRound = 1;
    remainingShapes = 2;
    if (auto group = sceneChild("Dancers_MC")) group->setVisible(false);
    for (size_t i = 0; i < dancers.size() && i < dancerStart_.size(); ++i) {
        dancers[i]->actor->setX(dancerStart_[i].x);
        dancers[i]->actor->setY(dancerStart_[i].y);
    }
    layoutRound(1, true);
    ZND_BookPage::Reset();
    step = STEP_DONE;
}

void BridgeGame::Start() {
    ZND_BookPage::Start();
    // Set before startIntro(), because an intro that failed to load makes that call run
    // introEnded(), and with it doMusicLoad(), at once.
    musicFile = MUSIC;
    setPageInput(false);
    finale->Reset();
    // The flag keeps a repeated Start() from adding the handlers twice. They listen on the stage,
    // so a release outside the page still lets go of the shape.
    if (cMain && !handlersIn_) {
        cMain->addStageMouseDown(&pressKey_, [this](pb::MouseEvent& e) { onPress(e); });
        cMain->addStageMouseUp(&pressKey_, [this](pb::MouseEvent& e) { onRelease(e); });
        handlersIn_ = true;
    }
    startIntro();
}

// Tweens and delayed calls are left to Reset() and Destroy(), which go through cancelPending().
void BridgeGame::Stop() {
    removeDragStep();
    removeHandlers();
    finale->Stop();
    finale->Reset();
    if (intro) intro->Stop(false);
    introWanted_ = false;
    ZND_BookPage::Stop();
}

void BridgeGame::Destroy() {
    ZND_BookPage::Destroy();
    clearFireworks();
    cancelPending();
    removeDragStep();
    removeHandlers();
    for (auto& q : pictureLoads_) q->dispose();
    pictureLoads_.clear();
    if (introLoader_) introLoader_->dispose();
    introLoader_.reset();
    removeChildren();
    removeFromParent();
    if (finale) finale->destroy();
    if (summary) summary->destroy();
    summary.reset();
    if (titleBar) titleBar->destroy();
    if (intro) intro->destroy();
    intro.reset();
    for (const auto& s : sounds()) s->Destroy();
    // From here callbacks that were handed a watch find it expired and return without touching the
    // page.
    alive_.end();
}

// Undoes the registration made in Start(). The flag makes the second call do nothing when
// Destroy() follows Stop().
void BridgeGame::removeHandlers() {
    if (!cMain || !handlersIn_) return;
    cMain->removeStageMouseDown(&pressKey_);
    cMain->removeStageMouseUp(&pressKey_);
    handlersIn_ = false;
}

// The step stays registered for the whole game, not just during a drag; dragStep() itself returns
// when nothing is held. The flag prevents a second registration.
void BridgeGame::addDragStep() {
    if (!cMain || dragStepIn_) return;
    cMain->addEnterFrame(&dragKey_, [this](pb::Event&) { dragStep(); });
    dragStepIn_ = true;
}

void BridgeGame::removeDragStep() {
    if (!cMain || !dragStepIn_) return;
    cMain->removeEnterFrame(&dragKey_);
    dragStepIn_ = false;
}

// Stops the delayed calls owned by the page and the tweens on objects it can name: the fade,
// vehicles, shapes and dancers. Their completion callbacks do not run, so the caller must set the
// flags those would have set. Fireworks are handled by clearFireworks().
void BridgeGame::cancelPending() {
    pb::DelayedCalls::cancelOwner(this);
    auto kill = [](const pb::DisplayObjectPtr& o) {
        if (o) pb::killTweensOf(o.get());
    };
    kill(sceneChild("FADE"));
    for (const char* name : kVehicles) kill(sceneChild(name));
    for (int i = 1; i <= BridgeRounds::SHAPE_COUNT; ++i) kill(shape(i));
    for (const auto& d : dancers) kill(d->actor);
}

// --- Intro ---------------------------------------------------------------------------------------

void BridgeGame::introLoaded(std::shared_ptr<pb::Sound> sound) {
    introLoader_.reset();  // the queue may be destroyed from its own completion
    if (!sound) {
        // Remembered so that a later Start() goes straight to the game instead of waiting for a
        // sound that will not come.
        introFailed_ = true;
        if (introWanted_ && isRunning()) introEnded();
        return;
    }
    auto watch = alive_.watch();
    intro = std::make_unique<clsSound>(sound, App::soundVolume, false, [this, watch](clsSound&) {
        if (!watch.expired()) introEnded();
    }, false);
    if (introWanted_ && isRunning()) intro->Start();
}

// Loading and starting can happen in either order, and whichever comes second sets the intro
// going. If the load is first, `intro` or `introFailed_` is already set and is acted on here; if
// Start() is first, `introWanted_` makes introLoaded() do it.
void BridgeGame::startIntro() {
    introWanted_ = true;
    if (intro) intro->Start();
    else if (introFailed_) introEnded();
    // Otherwise it starts once it has loaded.
}

void BridgeGame::introEnded() {
    introWanted_ = false;
    // The page may have been stopped in the meantime; then neither the music nor the game is
    // started.
    if (!isRunning()) return;
    doMusicLoad();
    EnableGame();
}

void BridgeGame::EnableGame() {
    GameOver = false;
    addDragStep();
    setPageInput(true);
    canDrag = true;
}

// --- Play ----------------------------------------------------------------------------------------

void BridgeGame::onPress(pb::MouseEvent& event) {
    // `canDrag` is false while a released shape glides home. Grabbing it on the way would record a
    // point in mid-glide as its tray position.
    if (!canDrag || !isRunning()) return;
    // Nothing is picked up under a modal screen, an inactive app, the finale or the summary.
    if (isPaused() || (cMain && cMain->Paused) || GameOver || summary) return;
    // The first hit in list order wins, whatever is drawn on top.
    for (size_t i = 0; i < shapesList.size(); ++i) {
        const auto& candidate = shapesList[i];
        if (!candidate->hitTestPoint(event.stageX, event.stageY, true)) continue;
        sndPickUp->Start();
        // Has to be read before the next frame, when dragStep() begins to move the shape;
        // onRelease() sends it back to this point.
        pickUpPoint = {candidate->x(), candidate->y()};
        candidate->setScaleX(1);
        candidate->setScaleY(1);
        currShape = candidate;
        // An index into both `shapesList` and `shapesListWord`. It holds as long as neither list
        // changes, so place() erases at it and then resets it to -1.
        currentElement = int(i);
        // Copied now because the shape may be placed, and its entry erased, before the 0.4 s are
        // over.
        const int code = shapesListWord[i];
        pb::DelayedCalls::callGuarded(0.4, weak_from_this(), [this, code] { speakName(code); },
                                      pb::CallKey(this, "speakName"));
        return;
    }
}

void BridgeGame::speakName(int code) {
    // Uses find() rather than [], which would insert an empty sound for an unknown code.
    if (auto it = sndNames.find(code); it != sndNames.end()) it->second->Start();
}

void BridgeGame::dragStep() {
    // `newRound` is set from the last gap filled until the next round has faded in; during that
    // time a held shape does not follow the pointer.
    if ((cMain && cMain->Paused) || newRound || !currShape) return;
    const pb::Point p = pointerInPage();
    // The shape rides to the right of the pointer. With the pointer at (300, 400) and a height of
    // 120 it is put at (410, 340).
    currShape->setX(p.x + 110);
    currShape->setY(p.y - currShape->height() / 2);
    auto targets = targetsOf(currShape);
    if (!targets) return;
    // The gap is tested against the pointer itself, not against the shape drawn 110 to its right.
    // hitTestPoint() takes stage coordinates, as in onPress(), hence the conversion back from the
    // page.
    const pb::Point at = localToGlobal(p);
    // A shape drops in as soon as the pointer enters a fitting gap, with no release needed. The
    // loop must end at the first hit, since place() erases from the list being walked.
    for (const auto& gap : *targets)
        if (gap->hitTestPoint(at.x, at.y, false)) return place(gap);
}

void BridgeGame::place(const std::shared_ptr<Placeholder>& gap) {
    auto placed = currShape;
    auto targets = targetsOf(placed);
    sndPlaced->Start();
    // Reads the gap's position before the next line moves it away: for a gap at (400, 300) the
    // shape glides to (399, 297).
    pb::tweenTo(placed, 0.5, {{"x", gap->x() - 1}, {"y", gap->y() - 3}});
    gap->setY(BridgeRounds::OFF_Y);
    if (targets) std::erase(*targets, gap);
    // Both lists lose the same index to stay in step. The placed shape can no longer be picked up,
    // because onPress() looks only through `shapesList`.
    if (currentElement >= 0 && currentElement < int(shapesList.size())) {
        shapesList.erase(shapesList.begin() + currentElement);
        shapesListWord.erase(shapesListWord.begin() + currentElement);
    }
    currShape.reset();
    currentElement = -1;
    // The 0.6 s wait lets the 0.5 s glide into the gap finish before the vehicle sets off.
    // `moving` is set already so that the vehicle's sheet repeats from its first pass.
    if (--remainingShapes == 0) {
        newRound = moving = true;
        pb::DelayedCalls::callGuarded(0.6, weak_from_this(), [this] { roundEnd(); }, pb::CallKey(this, "roundEnd"));
    }
}

void BridgeGame::onRelease(pb::MouseEvent&) {
    // Nothing is held when the shape has already dropped into a gap with the button still down.
    // Returning here leaves `canDrag` on for the next shape.
    if (!currShape) return;
    auto held = currShape;
    // Opened again when the glide ends, or by layoutRound() if a new round cuts the glide short;
    // `returning_` tells it that this is the case.
    canDrag = false;
    returning_ = true;
    auto watch = alive_.watch();
    pb::tweenTo(held, 0.4,
                {{"x", pickUpPoint.x}, {"y", pickUpPoint.y}, {"scaleX", BridgeRounds::TRAY_SCALE},
                 {"scaleY", BridgeRounds::TRAY_SCALE}},
                pb::TweenOptions().withOnComplete([this, watch] {
                    if (watch.expired()) return;
                    canDrag = true;
                    returning_ = false;
                }));
    // Let go at once, or dragStep() would pull the shape back to the pointer against the tween.
    currShape.reset();
    currentElement = -1;
}

// --- Round end -----------------------------------------------------------------------------------

void BridgeGame::roundEnd() {
    FireWorks_Exploded = 0;
    launchTrail();
    // Rounds 1 and 3 share a sound and the vehicle Pokkel3; round 2 uses Pokkel1 and round 4 uses
    // Pokkel2. The round table names a vehicle too, and the two must agree, or the one sent across
    // would be one that layoutRound() has parked at OFF_Y.
    std::shared_ptr<SoundEx> sound = currentRound == 2 ? sndVehicle2 : currentRound == 4 ? sndVehicle4 : sndVehicle13;
    const char* name = currentRound == 2 ? "Pokkel1" : currentRound == 4 ? "Pokkel2" : "Pokkel3";
    sound->Start();
    if (auto it = vehicles.find(name); it != vehicles.end()) it->second->doTap();
    if (currentRound == 4) return crossRound4(0);
    auto vehicle = sceneChild(name);
    const double toX = currentRound == 3 ? 1300 : 1100;
    auto watch = alive_.watch();
    auto done = [this, watch] {
        if (!watch.expired()) endOfRound();
    };
    // The end of the tween is what ends the round. If the scene lacks the vehicle, a delayed call
    // of the same 3.2 s takes its place so the game still moves on.
    if (vehicle) pb::tweenTo(vehicle, 3.2, {{"x", toX}}, pb::TweenOptions().withOnComplete(done));
    else pb::DelayedCalls::callGuarded(3.2, weak_from_this(), done, pb::CallKey(this, "crossed"));
}

void BridgeGame::crossRound4(int segment) {
    auto watch = alive_.watch();
    // Each segment starts the next from its completion. With five rows, segment 3 leads to 4, and
    // after 4 the test 5 < 5 fails and the round ends.
    auto next = [this, watch, segment] {
        if (watch.expired()) return;
        if (segment + 1 < int(std::size(kRound4))) crossRound4(segment + 1);
        else endOfRound();
    };
    const Segment& s = kRound4[segment];
    auto vehicle = sceneChild("Pokkel2");
    if (!vehicle) {
        pb::DelayedCalls::callGuarded(s.seconds, weak_from_this(), next, pb::CallKey(this, "crossed"));
        return;
    }
    vehicle->setRotation(s.rotation);
    vehicle->setX(s.fromX);
    vehicle->setY(s.fromY);
    pb::TweenEnds ends{{"x", s.toX}};
    // With no y among the ends, the vehicle keeps the height set above. A NAN compares unequal
    // even to itself, so the test needs std::isnan.
    if (!std::isnan(s.toY)) ends.push_back({"y", s.toY});
    pb::tweenTo(vehicle, s.seconds, ends, pb::TweenOptions(s.ease).withOnComplete(next));
}

void BridgeGame::endOfRound() {
    // Counted up first, so from here `currentRound` is the round to lay out. After round 4 it is
    // 5, past the last one, and the game ends instead.
    ++currentRound;
    moving = false;
    if (currentRound > BridgeRounds::ROUND_COUNT) {
        // The last segment leaves the vehicle turned by 45 degrees at (1146, 290); it is set level
        // at its resting place for the end screens.
        if (auto vehicle = sceneChild("Pokkel2")) {
            vehicle->setRotation(0);
            vehicle->setX(1130);
            vehicle->setY(316);
        }
        gameOverStep();
        return;
    }
    if (auto fade = sceneChild("FADE")) pb::tweenTo(fade, 1, {{"alpha", 1}});
    pb::DelayedCalls::callGuarded(0.6, weak_from_this(), [this] { secondFade(); }, pb::CallKey(this, "secondFade"));
}

void BridgeGame::secondFade() {
    // This tween takes alpha from the first, which ends without a call: the round is laid out
    // when this one completes, 1.6 s after the darkening began.
    auto watch = alive_.watch();
    auto layout = [this, watch] {
        if (!watch.expired()) layoutRound(currentRound);
    };
    // Without a FADE object the next round is laid out right away, as nothing would ever complete.
    if (auto fade = sceneChild("FADE")) pb::tweenTo(fade, 1, {{"alpha", 1}}, pb::TweenOptions().withOnComplete(layout));
    else layout();
}

void BridgeGame::replaceImage(const std::shared_ptr<pb::DisplayObjectContainer>& holder, const std::string& file) {
    // A holder not seen before gets an empty entry here and so counts as different. The name is
    // stored before the file has loaded, so asking again for the same file in the meantime does
    // nothing.
    if (!holder || shown_[holder.get()] == file) return;
    shown_[holder.get()] = file;
    // Child 0 is taken to be the picture. The new one goes in at the same depth, so other children
    // stay above it.
    if (holder->numChildren() > 0) holder->removeChildAt(0);
    // The new holder is in place at once, so quick replacements never stack pictures.
    auto picture = pb::Sprite::create();
    holder->addChildAt(picture, 0);
    // Pictures of one layout share a queue: they join the last one until layoutRound() starts it,
    // and after that the next request opens a new one.
    if (pictureLoads_.empty() || pictureLoads_.back()->started()) {
        auto queue = std::make_shared<pb::LoaderQueue>();
        pictureLoads_.push_back(queue);
    }
    ExternalImage(file, picture, Align::UPPER_LEFT, true, true)
        .addToQueue(*pictureLoads_.back(), pb::AssetLocation::parse(imageFolder).path, pb::LoaderQueue::Source::App);
}

void BridgeGame::layoutRound(int n, bool fromReset) {
    using namespace BridgeRounds;
    const Round& r = round(n);
    if (auto instructions = sceneChild("INSTRUCTIONS")) instructions->setVisible(fromReset);
    // Has to come before the shapes are positioned, or a glide still running would overwrite the
    // new coordinates.
    for (int i = 1; i <= SHAPE_COUNT; ++i)
        if (auto s = shape(i)) pb::killTweensOf(s.get());
    // A shape that was gliding back to the tray has stopped: drags are open again.
    if (returning_) canDrag = true;
    returning_ = false;

    // Everything is parked at OFF_Y first and the round's own pieces are then brought back, so
    // leftovers of the previous round need no tracking.
    for (int i = 1; i <= OUTLINE_COUNT; ++i)
        if (auto o = outline(i)) o->setY(OFF_Y);
    for (const auto& o : r.outlines) {
        auto holder = outline(o.index);
        if (!holder) continue;
        replaceImage(holder, o.picture);
        holder->setX(o.x);
        holder->setY(o.y);
    }
    for (int i = 1; i <= SHAPE_COUNT; ++i) {
        if (auto s = shape(i)) {
            s->setY(OFF_Y);
            // A shape that fits nowhere in this round would otherwise keep the list it had in the
            // last one.
            s->properties.erase("Hitbox");
        }
    }
    for (int l = 0; l < LIST_COUNT; ++l) list(List(l))->clear();
    for (const auto& t : r.targets)
        for (int index : t.outlines)
            if (auto gap = outline(index)) list(t.list)->push_back(gap);
    shapesList.clear();
    shapesListWord.clear();
    for (const auto& s : r.shapes) {
        auto holder = shape(s.index);
        if (!holder) continue;
        replaceImage(holder, s.picture);
        holder->setX(s.x);
        holder->setY(TRAY_Y);
        holder->setScaleX(TRAY_SCALE);
        holder->setScaleY(TRAY_SCALE);
        // The pointer is shared, not the contents copied. If two squares share a list with two
        // gaps, either fits either gap, and placing one leaves the other gap for the second.
        if (s.list != NONE) holder->properties["Hitbox"] = list(s.list);
        shapesList.push_back(holder);
        shapesListWord.push_back(s.code);
    }
    for (const char* name : {"Pokkel1", "Pokkel2", "Pokkel3"}) {
        auto vehicle = sceneChild(name);
        if (!vehicle) continue;
        // Levels the vehicle, which round 4's segments leave turned.
        vehicle->setRotation(0);
        if (r.vehicle == std::string(name)) {
            vehicle->setX(r.vehicleX);
            vehicle->setY(r.vehicleY);
        } else {
            vehicle->setY(OFF_Y);
        }
    }
    if (auto overlay = container("Overlay")) {
        replaceImage(overlay, r.overlay);
        overlay->setY(r.overlayY);
    }
    // place() counts this down once per placed shape, so it must equal the number of gaps that can
    // be filled: with 3, the third placement ends the round. Were it larger, the round would never
    // end.
    remainingShapes = r.gaps;

    if (!pictureLoads_.empty() && !pictureLoads_.back()->started()) {
        auto queue = pictureLoads_.back();
        // The closure belongs to the queue, so it holds a plain pointer; a shared one would make
        // the queue own itself. The pointer is just compared, to find the entry to drop.
        pb::LoaderQueue* raw = queue.get();
        auto watch = alive_.watch();
        queue->onComplete = [this, watch, raw] {
            if (watch.expired()) return;
            std::erase_if(pictureLoads_, [raw](const auto& q) { return q.get() == raw; });
        };
        queue->start();
    }
    // A reset ends here: `newRound` is already false, and EnableGame() opens the input after the
    // intro.
    if (fromReset) return;
    auto watch = alive_.watch();
    auto faded = [this, watch] {
        if (!watch.expired()) fadeInDone();
    };
    if (auto fade = sceneChild("FADE")) pb::tweenTo(fade, 1, {{"alpha", 0}}, pb::TweenOptions().withOnComplete(faded));
    else faded();
}

void BridgeGame::fadeInDone() { newRound = false; }

// --- Game over -----------------------------------------------------------------------------------

void BridgeGame::gameOverStep() {
    // Keeps the finale and the dancers from being started twice. Once set, `GameOver` also stops
    // onPress() from picking up shapes until EnableGame() clears it.
    if (GameOver) return;
    GameOver = true;
    finale->StartTimer();
    addChild(finale);  // to the top
    playDancers();
}

void BridgeGame::finaleDone() {
    // Called back by the finale. A stopped page shows no summary, and one already up is not
    // replaced.
    if (!isRunning() || summary) return;
    summary = clsGames_EndOfLevelSummary::create(cMain, GAME_KEY, loadedFrom() == int(FROM_ARCADE_MENU), sndPraise);
    summary->setX(0);
    summary->setY(0);
    addChild(summary);
}

void BridgeGame::playDancers() {
    if (isSlow_ || dancers.empty()) return;
    if (auto group = sceneChild("Dancers_MC")) group->setVisible(true);
    for (size_t k = 0; k < dancers.size(); ++k) {
        std::weak_ptr<TapSpritesheet> dancer = dancers[k];
        auto watch = alive_.watch();
        // Each dancer rises 360 from its own position, starting 0.1 s after the one before: the
        // first at 0.1 s, the third at 0.3 s, arriving at 1.3 s. The dance begins on arrival. The
        // callback holds the dancer weakly, so it does not keep it alive.
        pb::tweenTo(dancers[k]->actor, 1, {{"y", -360}},
                    pb::TweenOptions().withRelative().withDelay(0.1 * double(k + 1)).withOnComplete([dancer, watch] {
                        if (watch.expired()) return;
                        if (auto d = dancer.lock()) d->playSequence("dancing", false);
                    }));
    }
}

// --- Fireworks -----------------------------------------------------------------------------------

pb::BitmapDataPtr BridgeGame::sparkPicture() {
    // Tries again on each call until the picture has loaded, then keeps it. Callers must accept
    // null; their sprites are then empty but still move and clean up.
    if (!spark_)
        if (auto bitmap = firstBitmap(sparkHolder)) spark_ = bitmap->bitmapData();
    return spark_;
}

void BridgeGame::launchTrail() {
    auto box = container("FireWorksContainer");
    // Without the container the chain ends here, before the next launch is scheduled.
    if (!box) return;
    auto r = [] { return clsSupport::random(); };
    ++FireWorkCount;
    auto trail = pb::Sprite::create();
    trail->setName("Fire_" + std::to_string(FireWorkCount));
    trail->setScaleX(0.6);
    trail->setScaleY(0.6);
    const pb::Point from{double(int(r() * 800 + 112)), 900};
    trail->setX(from.x);
    trail->setY(from.y);
    if (auto picture = sparkPicture()) {
        auto bitmap = pb::Bitmap::create(picture, true);
        bitmap->setX(-picture->width() / 2.0);
        bitmap->setY(-picture->height() / 2.0);
        trail->addChild(bitmap);
    }
    // Passed on to sparkRing() as well, so a trail and its burst have the same colour.
    const auto colour = uint32_t(r() * 0xFFFFFF);
    pb::ColorTransform tint;  // 80 % toward the colour
    tint.redMultiplier = tint.greenMultiplier = tint.blueMultiplier = 0.2;
    // Takes one byte of the colour and scales it. For 0xFF8000 the offsets are 204, 102.4 and 0; a
    // white pixel becomes 255 * 0.2 + 204 = 255 red, about 153 green and 51 blue.
    tint.redOffset = 0.8 * double((colour >> 16) & 0xFF);
    tint.greenOffset = 0.8 * double((colour >> 8) & 0xFF);
    tint.blueOffset = 0.8 * double(colour & 0xFF);
    trail->setColorTransform(tint);
    box->addChild(trail);

    // Along the quadratic curve through the control point, turned to follow it.
    const pb::Point control{512, 384};
    const pb::Point to{double(int(r() * 800 + 112)), double(int(r() * 200 + 200))};
    std::weak_ptr<pb::Sprite> weakTrail = trail;
    // The tween reads and writes its value through two separate closures, so both share this one
    // number, which runs from 0 to 1.
    auto progress = std::make_shared<double>(0);
    pb::TweenProperty along{"bezier", [progress] { return *progress; },
                            [progress, weakTrail, from, control, to](double t) {
                                *progress = t;
                                auto s = weakTrail.lock();
                                if (!s) return;
                                const double u = 1 - t;
                                // At t = 0.5 the weights are 0.25, 0.5 and 0.25: from (200, 900)
                                // to (600, 300) the trail is then at (456, 492), drawn toward the
                                // control point without passing through it.
                                s->setX(u * u * from.x + 2 * u * t * control.x + t * t * to.x);
                                s->setY(u * u * from.y + 2 * u * t * control.y + t * t * to.y);
                                // The derivative of the curve gives the heading. In the same
                                // example it is (400, -600), a rotation of about -56 degrees.
                                // Where both parts are zero there is no direction, and the last
                                // rotation stays.
                                const double dx = 2 * u * (control.x - from.x) + 2 * t * (to.x - control.x);
                                const double dy = 2 * u * (control.y - from.y) + 2 * t * (to.y - control.y);
                                if (dx != 0 || dy != 0) s->setRotation(std::atan2(dy, dx) * 180 / M_PI);
                            }};
    auto watch = alive_.watch();
    pb::Tween::to(pb::TweenTarget(pb::displayTweenKey(trail.get()), trail), 0.3, {pb::TweenValue{along, 1}},
                  pb::TweenOptions().withOnComplete([this, watch, weakTrail, colour] {
                      auto s = weakTrail.lock();
                      if (watch.expired() || !s) return;
                      // Reads the trail's end position, so it runs before the trail is removed.
                      sparkRing(s->x(), s->y(), colour);
                      s->removeFromParent();
                  }));

    // Counted before the test, so a burst of 5 launches five trails 0.2 s apart and stops at the
    // fifth. The limit must be at least 1, as the count would never equal 0; the sound starts with
    // the first trail if more follow.
    ++FireWorks_Exploded;
    const int burst = isSlow_ ? BURST_TRAILS_SLOW : BURST_TRAILS;
    if (FireWorks_Exploded == burst) return;
    if (FireWorks_Exploded == 1) sndFireworks->Start();
    pb::DelayedCalls::callGuarded(0.2, weak_from_this(), [this] { launchTrail(); }, pb::CallKey(this, "launchTrail"));
}

void BridgeGame::sparkRing(double x, double y, uint32_t colour) {
    auto box = container("FireWorksContainer");
    if (!box) return;
    std::vector<pb::Point> points;
    // Ring points in whole units: 12 at radius 120 every 30 degrees, 7 at radius 60.
    auto polar = [](double radius, int degrees) {
        // Rounds toward zero, so the ring stays symmetric: at 0.866 * 120 = 103.9 the offset is
        // 103, and on the opposite side -103.
        return pb::Point{std::trunc(radius * std::cos(degrees * M_PI / 180)),
                         std::trunc(radius * std::sin(degrees * M_PI / 180))};
    };
    for (int a = 0; a < 360; a += 30) points.push_back(polar(120, a));
    // Integer division gives whole degrees: 0, 51, 102, 154, 205, 257 and 308. With the outer 12
    // this makes 19 sparks per burst.
    for (int i = 0; i < 7; ++i) points.push_back(polar(60, i * 360 / 7));
    auto picture = sparkPicture();
    for (const auto& d : points) {
        ++FireBlingCount;
        auto spark = pb::Sprite::create();
        spark->setName("FireBling_" + std::to_string(FireBlingCount));
        spark->setScaleX(0.4);
        spark->setScaleY(0.4);
        spark->setX(x);
        spark->setY(y);
        if (picture) {
            auto bitmap = pb::Bitmap::create(picture, true);
            bitmap->setX(-picture->width() / 2.0);
            bitmap->setY(-picture->height() / 2.0);
            spark->addChild(bitmap);
        }
        pb::ColorTransform tint;
        tint.setColor(colour);
        spark->setColorTransform(tint);
        box->addChild(spark);
        std::weak_ptr<pb::Sprite> weakSpark = spark;
        // The ring points are offsets from the burst: a burst at x = 500 sends the spark with
        // offset 103 to 603. Each spark removes itself at the end, so the container does not fill
        // up over the rounds.
        pb::tweenTo(spark, 0.75, {{"x", x + d.x}, {"y", y + d.y}, {"alpha", 0.1}},
                    pb::TweenOptions().withOnComplete([weakSpark] {
                        if (auto s = weakSpark.lock()) s->removeFromParent();
                    }));
    }
}

void BridgeGame::clearFireworks() {
    auto box = container("FireWorksContainer");
    if (!box) return;
    // Killed before the children are removed, since a trail's tween that still completed would
    // call sparkRing() and put new sparks into the emptied container.
    for (const auto& child : box->children()) pb::killTweensOf(child.get());
    box->removeChildren();
}
