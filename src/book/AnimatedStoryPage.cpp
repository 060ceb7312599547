// What the three story pages share: their animation engine, driven by the page's life cycle, its
// frame handler and the stage presses.
#include "book/AnimatedStoryPage.h"

#include "core/App.h"
#include "anim/SparklersController.h"
#include "core/EntryObject.h"
#include "platform/Stage.h"

// scene_mc is read here, so the base constructor must already have set it. Without a holder the
// engine is still made, with a null one, so derived constructors can declare their props.
AnimatedStoryPage::AnimatedStoryPage(std::string className) : ZND_BookPage(std::move(className)) {
    auto holder = scene_mc ? std::dynamic_pointer_cast<pb::DisplayObjectContainer>(scene_mc->getChildByName("Particle_Holder"))
                           : nullptr;
    if (scene_mc && !holder) App::Log("Page '" + pageName + "': scene has no 'Particle_Holder'.");
    ANIMATIONS = std::make_unique<OneCallAnimtaions>(this, holder);
}

AnimatedStoryPage::~AnimatedStoryPage() {
    // Both hooks are filed under this page and the press handler captures it raw, so neither may
    // outlive it. Stop does nothing on a page that is not running, so they are dropped here as
    // well.
    if (cMain) {
        cMain->removeStageMouseDown(this);
        cMain->removeStageMouseUp(this);
    }
}

std::shared_ptr<pb::DisplayObject> AnimatedStoryPage::part(const std::string& name) const {
    auto child = scene_mc ? scene_mc->getChildByName(name) : nullptr;
    if (!child) App::Log("Page '" + pageName + "': scene has no '" + name + "'.");
    return child;
}

void AnimatedStoryPage::addSound(const char* name, const std::string& folder, const char* file) {
    ANIMATIONS->Add_Sound(name, folder + file, App::soundVolume);
}

void AnimatedStoryPage::addHint(const std::string& target, const std::string& spot) {
    if (!scene_mc) return;
    sparklers->Add(scene_mc->getChildByName(target), scene_mc->getChildByName(spot));
}

pb::Point AnimatedStoryPage::pointer() const {
    const pb::Stage* on = stage();
    // A page that is on no stage reports (0, 0), which callers cannot tell from a real pointer
    // there.
    if (!on) return {};
    return globalToLocal({on->mouseX(), on->mouseY()});
}

void AnimatedStoryPage::Reset() {
    if (ANIMATIONS) ANIMATIONS->Reset_ALL();
    ZND_BookPage::Reset();
}

void AnimatedStoryPage::Start() {
    // Comes first: restarting a running page goes through Reset to Stop, which unhooks the stage,
    // so hooks added earlier would be lost.
    ZND_BookPage::Start();
    if (cMain) {
        cMain->addStageMouseDown(this, [this](pb::MouseEvent& event) { mouseDown(event); });
        cMain->addStageMouseUp(this, [](pb::MouseEvent&) {});
    }
}

void AnimatedStoryPage::Stop() {
    if (!isRunning()) return;
    if (cMain) {
        cMain->removeStageMouseDown(this);
        cMain->removeStageMouseUp(this);
    }
    ZND_BookPage::Stop();
}

void AnimatedStoryPage::Destroy() {
    if (ANIMATIONS) ANIMATIONS->Destroy_ALL();
    ZND_BookPage::Destroy();
}

void AnimatedStoryPage::handleFrame(pb::Event& event) {
    ZND_BookPage::handleFrame(event);
    // Tested after the base handler, so a stop or pause made there already holds for this frame.
    if (!isRunning() || isPaused() || !ANIMATIONS) return;
    ANIMATIONS->Update_All();
    onFrame();
}

void AnimatedStoryPage::mouseDown(pb::MouseEvent& event) {
    if (!ANIMATIONS) return;
    const pb::Point at = globalToLocal({event.stageX, event.stageY});
    // The casts drop the fraction: 458.9 becomes 458.
    ANIMATIONS->mDown(int(at.x), int(at.y));
    onPress(int(at.x), int(at.y));
}
