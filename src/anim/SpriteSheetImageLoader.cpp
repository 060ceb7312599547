// Requesting, queueing and placing frames of a page's own atlas.
#include "anim/SpriteSheetImageLoader.h"

#include "anim/TileSheetHelper.h"
#include "book/ZND_BookPage.h"
#include "platform/Bitmap.h"
#include "core/App.h"

// Collects requests for atlas frames by name and puts each picture into its container when the
// page atlas arrives. Add and GetBatch fill images; Init creates the sheet if there is anything to
// place, and atlasLoaded builds the table and runs place on the requests. GetFrame skips the list
// and places at once, so it needs the table to exist already.
bool SpriteSheetImageLoader::isSheetName(const std::string& name, std::string& frame) {
    const std::string prefix = SHEET_PREFIX;
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    frame = name.substr(prefix.size());
    return true;
}

SpriteSheetImageLoader::SpriteSheetImageLoader(ZND_BookPage& page) : page_(page) {}

SpriteSheetImageLoader::~SpriteSheetImageLoader() = default;

std::shared_ptr<pb::DisplayObjectContainer> SpriteSheetImageLoader::findContainer(
    const std::string& name, std::shared_ptr<pb::DisplayObjectContainer> given) const {
    if (given) return given;
    if (!page_.scene_mc) return nullptr;
    // A child of that name that is not a container gives null, just like a missing child.
    return std::dynamic_pointer_cast<pb::DisplayObjectContainer>(page_.scene_mc->getChildByName(name));
}

void SpriteSheetImageLoader::Add(const std::string& name, int align, bool smooth,
                                 std::shared_ptr<pb::DisplayObjectContainer> container) {
    container = findContainer(name, std::move(container));
    if (!container) {
        App::Log("SpriteSheetImages.Add: Container for image '" + name + "' is null.");
        return;
    }
    // Requests made after Init created the sheet but before it loaded are still in time, because
    // atlasLoaded reads the list only then.
    if (table || (initRan_ && !sheet))
        App::Log("SpriteSheetImages.Add: image '" + name + "' was asked for after the page atlas " +
                 (table ? "had loaded" : "was left out (nothing was asked for in time)") + "; it is not placed.");
    images.push_back(std::make_shared<SpriteSheetFrame>(name, std::move(container), align, smooth));
}

std::vector<std::shared_ptr<pb::Sprite>> SpriteSheetImageLoader::GetBatch(
    const std::vector<std::string>& names, const std::shared_ptr<pb::DisplayObjectContainer>& parent, int align,
    bool smooth) {
    std::vector<std::shared_ptr<pb::Sprite>> sprites;
    for (size_t i = 0; i < names.size(); ++i) {
        auto sprite = pb::Sprite::create();
        // The sprite is passed as the container, so the scene is not searched. Sprites after the
        // first have no parent until the caller adds them.
        Add(names[i], align, smooth, sprite);
        if (i == 0 && parent) parent->addChild(sprite);
        sprites.push_back(sprite);
    }
    return sprites;
}

std::shared_ptr<SpriteSheetFrame> SpriteSheetImageLoader::GetFrame(const std::string& name, int align, bool smooth,
                                                                   std::shared_ptr<pb::DisplayObjectContainer> container) {
    container = findContainer(name, std::move(container));
    if (!container) {
        App::Log("SpriteSheetImages.Add: Container for image '" + name + "' is null.");
        return nullptr;
    }
    auto record = std::make_shared<SpriteSheetFrame>(name, std::move(container), align, smooth);
    // The record is returned even if nothing could be placed; its sourceSizes are then empty.
    place(*record);
    return record;
}

void SpriteSheetImageLoader::Init() {
    initRan_ = true;
    if (images.empty() || sheet) return;
    sheet = SpriteSheet::create("Page.png", "Page.json", true);
    auto alive = alive_.watch();
    // Set before the sheet joins the page's assets, so its loading cannot finish unheard.
    sheet->onLoad = [this, alive](SpriteSheet&) {
        if (alive.lock()) atlasLoaded();
    };
    page_.animAssets.push_back(sheet);
}

void SpriteSheetImageLoader::atlasLoaded() {
    table = TileSheetHelper::prepareAnimTexture(sheet->spriteSheet, sheet->json, page_.imageFolder + "Page.json");
    const auto requests = images;  // a placing container's code could add more
    for (const auto& record : requests) place(*record);
}

void SpriteSheetImageLoader::place(SpriteSheetFrame& record) {
    if (!table) {
        App::Log("Page texture sheet not populated yet, are you trying to apply a frame before the page is loaded?");
        return;
    }
    table->GetFrame(record);
    if (!record.sourceSizes) {
        App::Log("Source sizes null for " + record.name);
        return;
    }
    if (!record.container) return;
    // Reading frame and offset here relies on the table filling them together with sourceSizes.
    const pb::Rect region = *record.frame, source = *record.sourceSizes;
    const pb::Point offset = *record.offset;

    auto bitmap = pb::Bitmap::create(table->pixels(), record.smooth);
    bitmap->setName("frame");
    if (record.rotated) {
        // Stored a quarter turn clockwise: the window is the turned area, turned back here.
        bitmap->setScrollRect(pb::Rect{region.x, region.y, region.height, region.width});
        bitmap->setRotation(-90);
    } else {
        bitmap->setScrollRect(region);
    }
    // Added before the picture, so the transparent pixel lies beneath it.
    if (region.width != source.width || region.height != source.height) {
        auto spacer = pb::Bitmap::create(pb::BitmapData::create(1, 1, true, 0x00000000));
        spacer->setScaleX(source.width);
        spacer->setScaleY(source.height);
        record.container->addChild(spacer);
    }
    record.container->addChild(bitmap);
    double x = 0, y = 0;
    // Codes 0 to 8 form a 3 by 3 grid of anchor points. Code 5 is column 2, row 1: with a 200 by
    // 100 source and offset 10, 4, x is 10 - 200 = -190 and y is 4 - 50 = -46. Any other code
    // places the picture at 0, 0 without the trim offset.
    if (record.align >= 0 && record.align <= 8) {
        const int column = record.align % 3, row = record.align / 3;
        x = offset.x - source.width * column / 2.0;
        y = offset.y - source.height * row / 2.0;
    }
    // Turning by -90 about the top left corner swings the picture above its origin. A region 40
    // wide and 100 tall then covers y from -100 to 0, so it is moved down by 100.
    if (record.rotated) y += region.height;
    bitmap->setX(x);
    bitmap->setY(y);
}
