// What the three story pages share: their animation engine, driven by the page's life cycle, its
// frame handler and the stage presses.
#include "book/StoryPage.h"

#include "core/App.h"
#include "core/EntryObject.h"
#include "platform/Stage.h"

StoryPage::StoryPage(std::string className) : ZND_BookPage(std::move(className)) {
    auto holder = scene_mc ? std::dynamic_pointer_cast<pb::DisplayObjectContainer>(scene_mc->getChildByName("Particle_Holder"))
                           : nullptr;
    // A scene without the holder is only logged: the engine is still made, with a null holder, so
    // ANIMATIONS is set whatever the scene lacks.
    if (scene_mc && !holder) App::Log("Page '" + pageName + "': scene has no 'Particle_Holder'.");
    ANIMATIONS = std::make_unique<OneCallAnimtaions>(this, holder);
}

StoryPage::~StoryPage() {
    // The shell's press list holds a callback that captures this page, so a page deleted without a
    // Stop has to leave the lists here.
    if (cMain) {
        cMain->removeStageMouseDown(this);
        cMain->removeStageMouseUp(this);
    }
}

std::shared_ptr<pb::DisplayObject> StoryPage::part(const std::string& name) const {
    auto child = scene_mc ? scene_mc->getChildByName(name) : nullptr;
    if (!child) App::Log("Page '" + pageName + "': scene has no '" + name + "'.");
    return child;
}

void StoryPage::addSound(const char* name, const std::string& folder, const char* file) {
    ANIMATIONS->Add_Sound(name, folder + file, App::soundVolume);
}

pb::Point StoryPage::pointer() const {
    const pb::Stage* on = stage();
    if (!on) return {};
    return globalToLocal({on->mouseX(), on->mouseY()});
}

void StoryPage::Reset() {
    if (ANIMATIONS) ANIMATIONS->Reset_ALL();
    ZND_BookPage::Reset();
}

void StoryPage::Start() {
    ZND_BookPage::Start();
    if (cMain) {
        cMain->addStageMouseDown(this, [this](pb::MouseEvent& event) { mouseDown(event); });
        cMain->addStageMouseUp(this, [](pb::MouseEvent&) {});
    }
}

void StoryPage::Stop() {
    if (!isRunning()) return;
    if (cMain) {
        cMain->removeStageMouseDown(this);
        cMain->removeStageMouseUp(this);
    }
    ZND_BookPage::Stop();
}

void StoryPage::Destroy() {
    if (ANIMATIONS) ANIMATIONS->Destroy_ALL();
    ZND_BookPage::Destroy();
}

void StoryPage::handleFrame(pb::Event& event) {
    ZND_BookPage::handleFrame(event);
    // The base step can pause or resume the page, so its state is read after that call and not
    // before; a page paused in this very frame moves no animation.
    if (!isRunning() || isPaused() || !ANIMATIONS) return;
    ANIMATIONS->Update_All();
    onFrame();
}

void StoryPage::mouseDown(pb::MouseEvent& event) {
    if (!ANIMATIONS) return;
    // The event carries stage coordinates, while the animations and onPress take whole page
    // coordinates. The casts cut toward zero: a press at 12.9, 7.2 on the page arrives as 12, 7.
    const pb::Point at = globalToLocal({event.stageX, event.stageY});
    ANIMATIONS->mDown(int(at.x), int(at.y));
    onPress(int(at.x), int(at.y));
}
