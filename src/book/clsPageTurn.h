// The page-curl overlay of one page turn: the new page's halves folded about a pivot below the spine.
#pragma once
#include <memory>

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/DisplayObject.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"

class EntryObject;
class clsGlobalConstants;

/// Draw-only overlay laid over a still picture of the page being left. Its owner makes one per
/// turn, calls InitializeHelperObjects, fills it (InitializeDO or Initialize), advances it with
/// redraw once per unpaused frame and calls destroy when the new page is shown. It keeps no time,
/// plays no sound and takes no pointer input: a paused owner simply stops calling redraw.
///
/// Every layer has its origin at the pivot (on the spine, one page width below the bottom edge)
/// and is only ever turned about it, so each frame changes rotations and alphas and nothing is
/// drawn again.
class clsPageTurn : public pb::Sprite {
public:
    /// `main` supplies the constants (its `gc`, which must be built); `flipDirection` 1 turns
    /// forward, -1 backward; the art area is `width` x `height` with its left edge at `x`, where
    /// the overlay is placed. Shadows and the border are made only when EntryObject::isSlow is false.
    clsPageTurn(EntryObject* main, int flipDirection, double width = 1366, double height = 768, double x = -171);
    ~clsPageTurn() override;

    /// Draws the masks, the shades and the border and puts every layer at the pivot, unturned.
    /// Called once, right after construction.
    void InitializeHelperObjects();
    /// Draws the art area of a live display object (in its own coordinates, left edge at the
    /// construction x) into the two half pictures through its clip window, which is restored
    /// afterwards; then shows progress 0. Without a source the halves stay transparent and the
    /// overlay shows nothing at all (no shades), so the page left stays in view.
    void InitializeDO(const pb::DisplayObjectPtr& source);
    /// Copies the two halves from a picture of the art area (x 0 at its left edge); then shows
    /// progress 0. Without a picture the overlay shows nothing, as for InitializeDO.
    void Initialize(const pb::BitmapDataPtr& picture);
    /// Shows progress `p` (0: nothing of the overlay shows, 1: the whole new page, unshaded).
    /// `percentage` stores p clamped to 0..1; the angles follow p as passed.
    void redraw(double p);
    /// Leaves the display tree, frees both half pictures, empties every layer and clears every
    /// drawing, and drops the constants. The overlay is not used again; a second call does nothing.
    void destroy();

    /// Fold angle at progress p: direction x 45 x (1 - p) degrees.
    double foldAngle(double p) const;
    /// Leaf angle at progress p: twice the fold angle.
    double leafAngle(double p) const;

    /// Progress of the last redraw, 0..1; 0 at construction.
    double percentage = 0;
    /// Shades, cast shadow and border exist (the device is not marked slow); fixed at construction.
    bool useShadows = true;
    const int flipDirection;

    // Geometry, in the overlay's coordinates (see the constructor).
    const double pageWidth, pageHeight, pageWidthHeight, pivotY;
    const pb::Point pivot;

    /// The new page's halves, pageWidth x pageHeight (cut to whole pixels), transparent until filled.
    pb::BitmapDataPtr NextPageLeft, NextPageRight;
    /// Shows the half that lies still (the right one forward) and the half on the turning leaf.
    std::shared_ptr<pb::Bitmap> StationaryPageBitmap, FlippingPageBitmap;

    // Layers, bottom to top; those marked stay null when shadows are off.
    std::shared_ptr<pb::Sprite> StationaryPage;
    std::shared_ptr<pb::Shape> StationaryPageMask;
    std::shared_ptr<pb::Shape> StationaryShadow;    ///< shadows only
    std::shared_ptr<pb::Shape> OutsideShadow;       ///< shadows only
    std::shared_ptr<pb::Shape> OutsideShadowMask;   ///< shadows only
    std::shared_ptr<pb::Sprite> FlippingPage;
    std::shared_ptr<pb::Shape> FlippingPageBorder;  ///< shadows only; inside FlippingPage, above the picture
    std::shared_ptr<pb::Shape> FlippingPageMask;

private:
    void afterFill(bool filled);

    EntryObject* main_;
    std::shared_ptr<clsGlobalConstants> gc_;
    double artX_;
    bool destroyed_ = false;
};

using clsPageTurnPtr = std::shared_ptr<clsPageTurn>;
