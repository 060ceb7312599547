// Page factory of wobblers.
#include "anim/WobblerLoader.h"

#include "anim/SpriteSheetImageLoader.h"
#include "book/ZND_BookPage.h"
#include "core/App.h"
#include "kit/Images.h"

// Builds wobblers for one page from named children of its scene and keeps them in a list until
// Init adds them to the page's controls. Init registers what the list holds at that moment, so Add
// has to come before it, and a second Init would register the same wobblers again. Destroy drops
// the list and the page pointer, after which Add returns null and Init does nothing.
std::shared_ptr<Wobbler> WobblerLoader::Add(const std::string& name, std::shared_ptr<SoundCollection> sounds,
                                            std::optional<std::vector<int>> soundRange, const std::string& actorName,
                                            int align, bool tapOnly, bool silent) {
    if (!page_) return nullptr;
    static const std::string kSheet = "Sheet::";
    // "Sheet::Bear" gives the picture "Bear" from the atlas, and without an actorName also the
    // actor "Bear" and the button "Bear_BTN".
    const bool fromAtlas = name.rfind(kSheet, 0) == 0;
    const std::string picture = fromAtlas ? name.substr(kSheet.size()) : name;
    const std::string actor = actorName.empty() ? picture : actorName;
    auto scene = page_->scene_mc;
    auto character = scene ? std::dynamic_pointer_cast<pb::DisplayObjectContainer>(scene->getChildByName(actor)) : nullptr;
    if (!character) {
        App::Log("WobblerLoader.Create_Wobbler(): actor '" + actor + "' is null.");
        return nullptr;
    }
    auto hit = scene->getChildByName(actor + "_BTN");
    if (!hit) App::Log("WobblerLoader.Add(): button '" + actor + "_BTN' is null. Is this intentional?");
    auto w = std::make_shared<Wobbler>(hit, character, std::move(sounds), std::move(soundRange), tapOnly, silent);
    Wobblers.push_back(w);
    if (fromAtlas) {
        if (page_->imagesLoader) page_->imagesLoader->Add(picture, align, false, character);
    } else {
        Images::Options o;
        o.container = character;
        o.align = align;
        o.fromFile = true;
        // Without a hit object the character itself has to receive the pointer.
        o.enableMouse = hit == nullptr;
        Images::Add(picture, &o);
    }
    return w;
}

void WobblerLoader::Init() {
    if (!page_) return;
    for (auto& w : Wobblers) page_->controls.push_back(w);
}

void WobblerLoader::Destroy() {
    Wobblers.clear();
    page_ = nullptr;
}
