// Page factory of sprite-sheet tap objects.
#include "anim/SpriteSheetLoader.h"

#include "book/ZND_BookPage.h"
#include "core/App.h"

// Turns scene children into TapSpritesheet objects for one page. Add looks up the actor and
// button, queues the sheet in the page's animAssets and keeps the object in anims; Init then
// copies that list into the page's controls, so an object added after Init stays out of them.
// Destroy empties the list and nulls the page, after which Add returns null and Init does nothing.
std::shared_ptr<TapSpritesheet> SpriteSheetLoader::Add(const std::string& name, int frameRate,
                                                       std::shared_ptr<SoundCollection> sounds,
                                                       std::optional<std::vector<int>> soundRange, bool reversing,
                                                       bool reverse,
                                                       std::optional<std::vector<SpriteSheetSequence>> sequences,
                                                       std::vector<int> endFrames,
                                                       std::shared_ptr<pb::DisplayObjectContainer> actor,
                                                       pb::DisplayObjectPtr button, bool centered) {
    if (!page_) return nullptr;
    static const std::string kReusable = "Reusable/";
    // Only the scene lookup loses the prefix: "Reusable/Duck" finds the child "Duck" and the
    // button "Duck_BTN", while the sheet files keep the full name, "Reusable/Duck.png" and
    // "Reusable/Duck.json".
    std::string sceneName = name.rfind(kReusable, 0) == 0 ? name.substr(kReusable.size()) : name;
    const bool actorGiven = actor != nullptr;
    auto scene = page_->scene_mc;
    if (!actor && scene) actor = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(scene->getChildByName(sceneName));
    if (!button && scene) button = scene->getChildByName(sceneName + "_BTN");
    if (!actor) {
        App::Log("SpriteSheetLoader.Add(): actor '" + sceneName + "' is null.");
        return nullptr;
    }
    page_->CheckSparkler(actorGiven ? actor->name() : sceneName, button);
    auto sheet = SpriteSheet::create(name + ".png", name + ".json");
    page_->animAssets.push_back(sheet);
    auto tap = std::make_shared<TapSpritesheet>(button, actor, sheet, frameRate, std::move(sounds),
                                                std::move(soundRange), std::move(endFrames), std::move(sequences),
                                                centered);
    // Both flags must be set before the object's Init, because setSequences reads them there to
    // choose the standard play list.
    tap->reverse = reverse;
    tap->reversing = reversing;
    anims.push_back(tap);
    return tap;
}

void SpriteSheetLoader::Init() {
    if (!page_) return;
    for (auto& a : anims) page_->controls.push_back(a);
}

void SpriteSheetLoader::Destroy() {
    anims.clear();
    page_ = nullptr;
}
