// Frame lookups by name over a loaded atlas.
#include "anim/SpriteSheetImages.h"

#include "anim/TileSheetHelper.h"

// Turns a loaded atlas into a list of frame records and serves pictures from it by name. Init
// fills the table and the list, at once or when the sheet reports; GetBitmapData and GetImage both
// find their record through GetFrame, the first copying pixels and the second showing the shared
// ones.
SpriteSheetImages::SpriteSheetImages(std::shared_ptr<SpriteSheet> s, std::string* problem) : sheet(std::move(s)) {
    if (!sheet) return;
    if (sheet->isLoaded()) {
        Init(problem);
        return;
    }
    auto alive = alive_.watch();
    sheet->onLoad = [this, alive](SpriteSheet&) {
        // Runs without problem, since the caller's string may be gone by the time the sheet loads.
        if (alive.lock()) Init();
    };
}

SpriteSheetImages::~SpriteSheetImages() = default;

void SpriteSheetImages::Init(std::string* problem) {
    if (!sheet) return;
    table_ = TileSheetHelper::prepareAnimTexture(sheet->spriteSheet, sheet->json, sheet->jsonFile, problem);
    // Cleared so that running Init again does not list the frames twice.
    images.clear();
    for (int i = 0; i < table_->numFrames(); ++i) images.push_back(table_->GetFrameFromIndex(i));
}

std::shared_ptr<SpriteSheetFrame> SpriteSheetImages::GetFrame(const std::string& name) const {
    for (const auto& record : images)
        if (record->name == name) return record;
    return nullptr;
}

pb::BitmapDataPtr SpriteSheetImages::GetBitmapData(const std::string& name) const {
    auto record = GetFrame(name);
    if (!record || !table_ || !table_->pixels() || table_->pixels()->disposed()) return nullptr;
    const pb::Rect& size = *record->sourceSizes;
    // Sizes are cut to whole pixels below, so anything under 1 would become 0.
    if (size.width < 1 || size.height < 1) return nullptr;
    auto out = pb::BitmapData::create(int(size.width), int(size.height), true, 0x00000000);
    if (out->disposed()) return nullptr;
    // A 30 by 40 region at offset 5, 6 in a 50 by 60 source leaves clear margins of 5 left, 6
    // above, 15 right and 14 below.
    out->copyPixels(*table_->pixels(), *record->frame, *record->offset);
    return out;
}

std::shared_ptr<pb::Bitmap> SpriteSheetImages::GetImage(const std::string& name, bool smoothing) const {
    auto record = GetFrame(name);
    if (!record || !table_ || !table_->pixels()) return nullptr;
    auto bitmap = pb::Bitmap::create(table_->pixels(), smoothing);
    bitmap->setScrollRect(*record->frame);
    bitmap->setX(record->offset->x);
    bitmap->setY(record->offset->y);
    bitmap->setPixelSnapping(pb::Bitmap::PixelSnapping::Auto);
    return bitmap;
}
