// Name lookups over an atlas: frame records, copied pictures, and windows onto the shared atlas picture.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "anim/AnimTextureSheet.h"
#include "anim/SpriteSheet.h"
#include "anim/SpriteSheetFrame.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/LifeToken.h"

/// Empty until its sheet has loaded, then complete and unchanging. Lookups of a name the atlas
/// lacks (or made before the sheet has loaded) give null and log nothing: callers report misses
/// in their own words.
class SpriteSheetImages {
public:
    /// Runs Init at once when the sheet has loaded; otherwise takes the sheet's onLoad slot so that
    /// Init runs when it has (replacing any callback set there before). The sheet must outlive
    /// the lookup or be held by it: the lookup holds it.
    /// `problem`, when given and the sheet is already loaded, receives what could not be read
    /// instead of a log line (see Init).
    explicit SpriteSheetImages(std::shared_ptr<SpriteSheet> sheet, std::string* problem = nullptr);
    ~SpriteSheetImages();

    std::shared_ptr<SpriteSheet> sheet;
    /// One record per frame in index order, without container.
    std::vector<std::shared_ptr<SpriteSheetFrame>> images;

    /// Builds the frame table and fills images. `problem`, when given, receives what could not
    /// be read instead of a log line.
    void Init(std::string* problem = nullptr);
    /// The first record of that name, or null.
    std::shared_ptr<SpriteSheetFrame> GetFrame(const std::string& name) const;
    /// A new picture of the frame's untrimmed size, transparent but for the frame's region at its
    /// offset; owned by the caller.
    pb::BitmapDataPtr GetBitmapData(const std::string& name) const;
    /// A new bitmap object showing the atlas picture itself through a window equal to the
    /// frame's region, placed at the frame's offset, with automatic pixel snapping.
    std::shared_ptr<pb::Bitmap> GetImage(const std::string& name, bool smoothing = false) const;
    /// The frame table, null before Init.
    const AnimTextureSheetPtr& table() const { return table_; }

private:
    AnimTextureSheetPtr table_;
    pb::LifeToken alive_;
};
