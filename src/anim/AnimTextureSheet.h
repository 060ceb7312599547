// The frame table of an atlas: per index its region, trim offset, name, untrimmed size and rotated flag.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "anim/SpriteSheetFrame.h"
#include "platform/BitmapData.h"
#include "platform/Geometry.h"

/// Immutable once built (TileSheetHelper::prepareAnimTexture builds it). The atlas pixels are
/// shared with the SpriteSheet, never copied.
class AnimTextureSheet {
public:
    /// One frame as read from the atlas text.
    struct Entry {
        std::string name;
        pb::Rect region;
        pb::Point offset;
        pb::Rect sourceSize;  ///< at 0, 0
        bool rotated = false;
    };

    /// Appends one entry per frame in the given order and grows maxRect.
    void init(pb::BitmapDataPtr pixels, const std::vector<Entry>& frames);

    int numFrames() const { return int(names_.size()); }
    /// At 0, 0: the largest region width plus offset x by the largest region height plus offset y.
    const pb::Rect& maxRect() const { return maxRect_; }
    /// Region width plus offset x (height plus offset y) of frame i; 0 for an index out of range.
    double getFrameWidth(int i) const;
    double getFrameHeight(int i) const;
    /// Copies region i into `target` with its top-left corner at offset i, replacing the pixels
    /// there (no blending); nothing for an index out of range.
    void drawFrame(int i, pb::BitmapData& target) const;
    /// Fills frame, offset, sourceSizes and rotated of `record` from the frame of its name (the
    /// highest index when several share it); a name not in the table leaves the record unchanged.
    void GetFrame(SpriteSheetFrame& record) const;
    /// A new record for frame i (no container, alignment 0, looked-up fields filled); null when
    /// i is out of range.
    std::shared_ptr<SpriteSheetFrame> GetFrameFromIndex(int i) const;

    const pb::BitmapDataPtr& pixels() const { return pixels_; }
    const pb::Rect& region(int i) const { return regions_.at(i); }
    const pb::Point& offset(int i) const { return offsets_.at(i); }
    const std::string& name(int i) const { return names_.at(i); }
    const pb::Rect& sourceSize(int i) const { return sourceSizes_.at(i); }
    bool rotated(int i) const { return rotated_.at(i); }

private:
    bool valid(int i) const { return i >= 0 && i < numFrames(); }

    pb::BitmapDataPtr pixels_;
    std::vector<pb::Rect> regions_;
    std::vector<pb::Point> offsets_;
    std::vector<std::string> names_;
    std::vector<pb::Rect> sourceSizes_;
    std::vector<bool> rotated_;
    pb::Rect maxRect_;
};

using AnimTextureSheetPtr = std::shared_ptr<AnimTextureSheet>;
