// The global sprite sheets of local.xml: loaded as atlas file pairs, read by the one atlas reader of
// the frame-sheet classes, and looked up by frame name.
#include "anim/SpriteSheet.h"
#include "anim/SpriteSheetImages.h"
#include "anim/TileSheetHelper.h"
#include "asData/GlobalData.h"
#include "core/App.h"
#include "platform/AssetLocation.h"

struct GlobalData::Sheet {
    std::string name;
    std::shared_ptr<SpriteSheet> pair;
    std::shared_ptr<SpriteSheetImages> images;  // global sheets only
    bool global = false;
};

std::map<std::string, std::shared_ptr<GlobalData::Sheet>> GlobalData::sheets;
std::map<std::string, std::shared_ptr<GlobalData::Sheet>> GlobalData::imageSheets;

void GlobalData::loadSheets(uint64_t gen) {
    auto q = std::make_shared<pb::LoaderQueue>();
    const pb::AssetLocation folder = pb::AssetLocation::parse("_data/");
    std::vector<std::shared_ptr<Sheet>> wave;
    for (auto element : localXML.child("Sheets").children("Sheet")) {
        auto sheet = std::make_shared<Sheet>();
        sheet->name = element.attribute("name").value();
        const std::string base = element.text().get();
        sheet->pair = SpriteSheet::create(base + ".png", base + ".json");
        sheet->pair->addToQueue(*q, folder.path, folder.root);
        sheet->global = std::string(element.attribute("global").value()) == "true";
        sheets[sheet->name] = sheet;
        if (sheet->global) imageSheets[sheet->name] = sheet;
        wave.push_back(sheet);
    }
    q->onComplete = [gen, wave] { sheetsLoaded(gen, wave); };
    sheetQueue = q;
    q->start();
}

void GlobalData::sheetsLoaded(uint64_t gen, const std::vector<std::shared_ptr<Sheet>>& wave) {
    if (gen != generation) return;
    size_t ok = 0;
    for (const auto& sheet : wave) {
        const SpriteSheet& pair = *sheet->pair;
        std::string problem;
        if (!pair.imageIsLoaded) problem = "its picture could not be loaded";
        else if (!pair.jsonIsLoaded) problem = "its atlas text could not be loaded";
        else if (sheet->global) sheet->images = std::make_shared<SpriteSheetImages>(sheet->pair, &problem);
        else TileSheetHelper::prepareAnimTexture(pair.spriteSheet, pair.json, pair.jsonFile, &problem);
        if (problem.empty()) ++ok;
        else App::Log("Resources: sprite sheet '" + sheet->name + "': " + problem);
    }
    App::Log("Resources: " + std::to_string(ok) + " of " + std::to_string(wave.size()) + " sprite sheets loaded");
    if (_callback) {
        auto callback = _callback;  // the callback may start a new load
        callback();
    }
}

pb::BitmapDataPtr GlobalData::getSheetBitmap(const std::string& image, const std::string& sheet) {
    auto it = imageSheets.find(sheet);
    if (it == imageSheets.end()) {
        App::Log("Sprite image sheet '" + sheet + "' not found!");
        return nullptr;
    }
    const auto& images = it->second->images;
    return images ? images->GetBitmapData(image) : nullptr;
}
