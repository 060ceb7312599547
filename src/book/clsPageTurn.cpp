// The page-curl overlay: layers turned about the pivot by the fold and leaf angles of the progress.
#include "book/clsPageTurn.h"

#include <algorithm>
#include <cmath>

#include "asData/clsGlobalConstants.h"
#include "core/EntryObject.h"
#include "kit/clsSupport.h"
#include "platform/Log.h"

namespace {

void fillRect(pb::Graphics& g, uint32_t rgb, double alpha, double x, double y, double w, double h) {
    g.beginFill(rgb, alpha);
    g.drawRect(x, y, w, h);
    g.endFill();
}

// A fractional half width is cut to whole pixels; never below one pixel, so a picture exists.
int pixels(double v) { return std::max(1, int(v)); }

}  // namespace

clsPageTurn::clsPageTurn(EntryObject* main, int direction, double width, double height, double x)
    : flipDirection(direction),
      pageWidth(width / 2),
      pageHeight(height),
      pageWidthHeight(width / 2 + height),
      pivotY(height / 2 + width / 2),
      pivot{width / 2, height / 2 + width / 2 + height / 2},
      artX_(x) {
    if (main && main->gc) {
        gc_ = main->gc;
    } else {
        pb::trace("clsPageTurn: no constants from the entry object; using the defaults");
        gc_ = std::make_shared<clsGlobalConstants>([](const std::string&) { return pb::BitmapDataPtr(); });
    }
    useShadows = !EntryObject::isSlow;

    NextPageLeft = pb::BitmapData::create(pixels(pageWidth), pixels(pageHeight), true, 0);
    NextPageRight = pb::BitmapData::create(pixels(pageWidth), pixels(pageHeight), true, 0);
    const bool forward = flipDirection >= 0;
    StationaryPageBitmap = pb::Bitmap::create(forward ? NextPageRight : NextPageLeft, false);
    FlippingPageBitmap = pb::Bitmap::create(forward ? NextPageLeft : NextPageRight, false);
    StationaryPageBitmap->setPixelSnapping(pb::Bitmap::PixelSnapping::Always);
    FlippingPageBitmap->setPixelSnapping(pb::Bitmap::PixelSnapping::Always);

    StationaryPage = pb::Sprite::create();
    StationaryPageMask = pb::Shape::create();
    FlippingPage = pb::Sprite::create();
    FlippingPageMask = pb::Shape::create();
    StationaryPage->setName("StationaryPage");
    StationaryPageMask->setName("StationaryPageMask");
    FlippingPage->setName("FlippingPage");
    FlippingPageMask->setName("FlippingPageMask");
    if (useShadows) {
        StationaryShadow = pb::Shape::create();
        OutsideShadow = pb::Shape::create();
        OutsideShadowMask = pb::Shape::create();
        FlippingPageBorder = pb::Shape::create();
        StationaryShadow->setName("StationaryShadow");
        OutsideShadow->setName("OutsideShadow");
        OutsideShadowMask->setName("OutsideShadowMask");
        FlippingPageBorder->setName("FlippingPageBorder");
    }

    addChild(StationaryPage);
    addChild(StationaryPageMask);
    if (useShadows) {
        addChild(StationaryShadow);
        addChild(OutsideShadow);
        addChild(OutsideShadowMask);
    }
    addChild(FlippingPage);
    addChild(FlippingPageMask);

    setX(x);
    percentage = 0;
    // Presses pass through the whole overlay to what lies beneath.
    setMouseEnabled(false);
    setMouseChildren(false);
    for (auto& c : children()) c->setMouseEnabled(false);
}

clsPageTurn::~clsPageTurn() = default;

double clsPageTurn::foldAngle(double p) const { return flipDirection * 45.0 * (1 - p); }

double clsPageTurn::leafAngle(double p) const { return 2 * foldAngle(p); }

void clsPageTurn::InitializeHelperObjects() {
    if (destroyed_) return;
    const double d = flipDirection >= 0 ? 1 : -1;
    // x of a half picture inside its layer: the stationary one on its own half of the art area,
    // the flipping one on the other half when the leaf is at rest.
    const double stationaryX = d * pageWidth / 2 - pageWidth / 2;
    const double flippingX = -d * pageWidth / 2 - pageWidth / 2;
    // The band on the uncovered side of the fold, pageWidthHeight high.
    const double bandX = d > 0 ? 0 : -pageWidth;
    const double bandY = -(pivotY + pageWidthHeight / 2);
    // The half-plane on the leaf's side of the fold.
    const double leafSideX = d > 0 ? -pageWidthHeight : 0;

    // 1. Stationary picture and the mask that uncovers it beyond the fold.
    StationaryPageBitmap->setX(stationaryX);
    StationaryPageBitmap->setY(-pageWidthHeight);
    StationaryPage->addChild(StationaryPageBitmap);
    StationaryPage->setX(pivot.x);
    StationaryPage->setY(pivot.y);
    StationaryPageMask->graphics().clear();
    fillRect(StationaryPageMask->graphics(), 0xFF0000, 1, bandX, bandY, pageWidth, pageWidthHeight);
    StationaryPageMask->setX(pivot.x);
    StationaryPageMask->setY(pivot.y);
    StationaryPageMask->setRotation(0);

    // 2. Fold shade: a gradient across the fold (the layer's x axis), its stops spread over the
    // default span centred on the pivot, filling only the band.
    if (useShadows) {
        const uint32_t c = gc_->pageTurn_InsideShadow_Color;
        auto& g = StationaryShadow->graphics();
        g.clear();
        g.beginGradientFill(pb::GradientType::Linear, {c, c, c, c, c},
                            {0, 0, gc_->pageTurn_InsideShadow_Stationary_Max, 0, 0}, {0, 85, 125, 170, 255});
        g.drawRect(bandX, bandY, pageWidth, pageWidthHeight);
        g.endFill();
        StationaryShadow->setX(pivot.x);
        StationaryShadow->setY(pivot.y);
        StationaryShadow->setRotation(0);
    }

    // 3. Flipping picture (the leaf) and its half-plane mask.
    FlippingPageBitmap->setX(flippingX);
    FlippingPageBitmap->setY(-pageWidthHeight);
    FlippingPage->addChildAt(FlippingPageBitmap, 0);
    FlippingPage->setX(pivot.x);
    FlippingPage->setY(pivot.y);
    FlippingPage->setRotation(0);
    FlippingPageMask->graphics().clear();
    fillRect(FlippingPageMask->graphics(), 0xFF0000, 1, leafSideX, bandY, pageWidthHeight, 2 * pageWidthHeight);
    FlippingPageMask->setX(pivot.x);
    FlippingPageMask->setY(pivot.y);
    FlippingPageMask->setRotation(0);

    if (useShadows) {
        // 4. The leaf's cast shadow: its rectangle at rest, cut to the leaf's side of the fold.
        OutsideShadow->graphics().clear();
        fillRect(OutsideShadow->graphics(), 0x000000, gc_->pageTurn_OutsideShadow_Alpha, flippingX, -pageWidthHeight,
                 pageWidth, pageHeight);
        OutsideShadow->setX(pivot.x);
        OutsideShadow->setY(pivot.y);
        OutsideShadow->setRotation(0);
        OutsideShadowMask->graphics().clear();
        fillRect(OutsideShadowMask->graphics(), 0xFF0000, 1, leafSideX, bandY, pageWidthHeight, 2 * pageWidthHeight);
        OutsideShadowMask->setX(pivot.x);
        OutsideShadowMask->setY(pivot.y);
        OutsideShadowMask->setRotation(0);

        // 5. A thin frame around the leaf, above its picture, turned and masked with it.
        const double b = gc_->pageTurn_Border_Size;
        auto& g = FlippingPageBorder->graphics();
        g.clear();
        g.beginFill(0x000001, 1);
        g.drawRect(0, 0, b, pageHeight);
        g.drawRect(b, 0, pageWidth - 2 * b, b);
        g.drawRect(b, pageHeight - b, pageWidth - 2 * b, b);
        g.drawRect(pageWidth - b, 0, b, pageHeight);
        g.endFill();
        FlippingPageBorder->setX(flippingX);
        FlippingPageBorder->setY(-pageWidthHeight);
        FlippingPage->addChild(FlippingPageBorder);
    }

    // 6. Masks attached.
    StationaryPage->setMask(StationaryPageMask);
    FlippingPage->setMask(FlippingPageMask);
    if (useShadows) OutsideShadow->setMask(OutsideShadowMask);
}

void clsPageTurn::InitializeDO(const pb::DisplayObjectPtr& source) {
    if (destroyed_) return;
    if (source) {
        const auto saved = source->scrollRect();
        source->setScrollRect(pb::Rect{artX_, 0, pageWidth, pageHeight});
        NextPageLeft->draw(*source, pb::Matrix{}, nullptr, nullptr, false);
        source->setScrollRect(pb::Rect{artX_ + pageWidth, 0, pageWidth, pageHeight});
        NextPageRight->draw(*source, pb::Matrix{}, nullptr, nullptr, false);
        source->setScrollRect(saved);
    }
    afterFill(source != nullptr);
}

void clsPageTurn::Initialize(const pb::BitmapDataPtr& picture) {
    if (destroyed_) return;
    if (picture) {
        NextPageLeft->copyPixels(*picture, NextPageLeft->rect(), {0, 0});
        pb::Rect right = NextPageRight->rect();
        right.x = std::floor(pageWidth);
        NextPageRight->copyPixels(*picture, right, {0, 0});
    }
    afterFill(picture != nullptr);
}

void clsPageTurn::afterFill(bool filled) {
    StationaryPageBitmap->setSmoothing(useShadows);
    FlippingPageBitmap->setSmoothing(useShadows);
    // Without a picture the shades would fall on an invisible leaf: the overlay shows nothing.
    if (useShadows) {
        StationaryShadow->setVisible(filled);
        OutsideShadow->setVisible(filled);
        FlippingPageBorder->setVisible(filled);
    }
    redraw(0);
}

void clsPageTurn::redraw(double p) {
    if (destroyed_) return;
    percentage = std::clamp(p, 0.0, 1.0);
    const double d = flipDirection >= 0 ? 1 : -1;
    const double fold = foldAngle(p), leaf = leafAngle(p);
    FlippingPage->setRotation(leaf);
    if (useShadows) {
        StationaryShadow->setAlpha(clsSupport::GetBezier2DPercentage(0, 0, 1, 1, p));
        FlippingPageBorder->setAlpha(gc_->pageTurn_Border_Alpha * (1 - percentage));
        const double offset = clsSupport::GetBezier2DPercentage(
            gc_->pageTurn_OutsideShadow_OffsetStart, gc_->pageTurn_OutsideShadow_OffsetEnd,
            gc_->pageTurn_OutsideShadow_LeadIn, gc_->pageTurn_OutsideShadow_LeadOut, p);
        OutsideShadow->setRotation(leaf - d * offset);
        StationaryShadow->setRotation(fold);
        OutsideShadowMask->setRotation(fold);
    }
    StationaryPageMask->setRotation(fold);
    FlippingPageMask->setRotation(fold);
    if (p == 0 && useShadows) {
        FlippingPageBorder->setX(FlippingPageBitmap->x());
        FlippingPageBorder->setY(FlippingPageBitmap->y());
        if (auto& bmp = FlippingPageBitmap->bitmapData()) {
            FlippingPageBorder->setWidth(bmp->width());
            FlippingPageBorder->setHeight(bmp->height());
        }
    }
}

void clsPageTurn::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    removeFromParent();
    // The leaf's picture is one of the two halves: each is freed once.
    if (NextPageLeft) NextPageLeft->dispose();
    if (NextPageRight) NextPageRight->dispose();
    StationaryPageBitmap->setBitmapData(nullptr);
    FlippingPageBitmap->setBitmapData(nullptr);
    NextPageLeft.reset();
    NextPageRight.reset();
    StationaryPage->setMask(nullptr);
    FlippingPage->setMask(nullptr);
    StationaryPage->removeChildren();
    FlippingPage->removeChildren();
    StationaryPageMask->graphics().clear();
    FlippingPageMask->graphics().clear();
    if (useShadows) {
        OutsideShadow->setMask(nullptr);
        StationaryShadow->graphics().clear();
        OutsideShadow->graphics().clear();
        OutsideShadowMask->graphics().clear();
        FlippingPageBorder->graphics().clear();
    }
    removeChildren();
    gc_.reset();
}
