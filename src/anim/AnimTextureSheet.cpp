// Frame table lookups and the one-region copy the frame-sheet player draws with.
#include "anim/AnimTextureSheet.h"

#include <algorithm>

// Holds an atlas picture with its frame table and answers lookups by index or by name. init fills
// parallel vectors with one slot per frame, so a single index reads them all and they must grow
// together. It also gathers the extent that AnimSprite sizes its canvas from.
void AnimTextureSheet::init(pb::BitmapDataPtr pixels, const std::vector<Entry>& frames) {
    pixels_ = std::move(pixels);
    for (const auto& f : frames) {
        regions_.push_back(f.region);
        offsets_.push_back(f.offset);
        names_.push_back(f.name);
        sourceSizes_.push_back(f.sourceSize);
        rotated_.push_back(f.rotated);
        // A region 50 wide at offset 10 needs 60, and the largest such sum wins.
        maxRect_.width = std::max(maxRect_.width, f.region.width + f.offset.x);
        maxRect_.height = std::max(maxRect_.height, f.region.height + f.offset.y);
    }
}

double AnimTextureSheet::getFrameWidth(int i) const {
    return valid(i) ? regions_[i].width + offsets_[i].x : 0;
}

double AnimTextureSheet::getFrameHeight(int i) const {
    return valid(i) ? regions_[i].height + offsets_[i].y : 0;
}

void AnimTextureSheet::drawFrame(int i, pb::BitmapData& target) const {
    // A refused index leaves the target's pixels as they were.
    if (!valid(i) || !pixels_) return;
    target.copyPixels(*pixels_, regions_[i], offsets_[i], false);
}

void AnimTextureSheet::GetFrame(SpriteSheetFrame& record) const {
    // Searching from the end makes the last entry of a repeated name win; an unknown name leaves
    // the record unchanged.
    for (int i = numFrames() - 1; i >= 0; --i) {
        if (names_[i] != record.name) continue;
        record.frame = regions_[i];
        record.offset = offsets_[i];
        record.sourceSizes = sourceSizes_[i];
        record.rotated = rotated_[i];
        return;
    }
}

std::shared_ptr<SpriteSheetFrame> AnimTextureSheet::GetFrameFromIndex(int i) const {
    if (!valid(i)) return nullptr;
    auto record = std::make_shared<SpriteSheetFrame>(names_[i]);
    record->frame = regions_[i];
    record->offset = offsets_[i];
    record->sourceSizes = sourceSizes_[i];
    record->rotated = rotated_[i];
    return record;
}
