// Region-masked stamps and fills: paint lands only inside the region it was given.
#include <gtest/gtest.h>

#include "colouring/Painting.h"
#include "platform/Shape.h"

namespace {

// Drops the alpha byte, so the canvas checks compare colour alone.
uint32_t rgbOf(uint32_t argb) { return argb & 0xFFFFFF; }

// A 40 x 30 rectangle region whose top-left lies at (100, 50) on the canvas.
pb::ShapePtr rectRegion() {
    // The shape is drawn from its own origin; the (100, 50) comes from the offset each test hands
    // to stamp or fill. On the canvas the region then covers x 100 to 139 and y 50 to 79.
    auto s = pb::Shape::create();
    s->graphics().beginFill(0);
    s->graphics().drawRect(0, 0, 40, 30);
    s->graphics().endFill();
    return s;
}

}  // namespace

TEST(Painting, ARegionRasterisesToItsOwnSizeWithSoftEdges) {
    auto circle = pb::Shape::create();
    circle->graphics().beginFill(0);
    circle->graphics().drawCircle(20, 20, 20);
    circle->graphics().endFill();
    // A circle of radius 20 centred at (20, 20) spans 0 to 40 on both axes, hence the 40 x 40
    // mask. The corner pixel (1, 1) is about 26 pixels from the centre, so it must stay empty.
    auto mask = colouring::rasteriseRegion(*circle);
    ASSERT_EQ(mask->width(), 40);
    ASSERT_EQ(mask->height(), 40);
    EXPECT_EQ(mask->getPixel32(20, 20) >> 24, 255u);
    EXPECT_EQ(mask->getPixel32(1, 1) >> 24, 0u);
    // Somewhere on the rim the alpha is partial (anti-aliased).
    int partial = 0;
    // Row 5 lies about 14.5 above the centre, where the circle is about 13.8 wide to each side.
    // The rim therefore crosses the row near x 6 and x 34, and one partial pixel is enough to
    // pass.
    for (int x = 0; x < 40; ++x) {
        uint32_t a = mask->getPixel32(x, 5) >> 24;
        if (a > 0 && a < 255) ++partial;
    }
    EXPECT_GT(partial, 0);
}

TEST(Painting, AStampLandsOnlyInsideTheRegionMask) {
    auto mask = colouring::rasteriseRegion(*rectRegion());
    // The tip reaches 10 pixels to each side of the stamp centre. Centred at (100, 60) it spans x
    // 90 to 110, so 105 is inside the region and 95 is under the stamp but outside.
    auto tip = pb::BitmapData::create(20, 20, true, 0xFFFF0000);
    struct Case {
        const char* name;
        int x, y;                  // stamp centre on the canvas
        int insideX, insideY;      // a canvas pixel that must be red
        int outsideX, outsideY;    // a canvas pixel under the stamp that must stay white
    } cases[] = {
        {"across the left edge", 100, 60, 105, 60, 95, 60},
        {"across the bottom-right corner", 140, 80, 135, 75, 145, 85},
        {"wholly outside", 60, 60, -1, -1, 60, 60},
    };
    for (const auto& c : cases) {
        auto canvas = pb::BitmapData::create(300, 200, false, 0xFFFFFFFF);
        {
            // The painter's scope closes before the canvas is read, so the checks see what is
            // there once the painter is destroyed.
            colouring::CanvasPainter p(*canvas);
            p.stamp(*tip, *mask, {100, 50}, c.x, c.y);
        }
        // An insideX of -1 marks a case where no pixel may turn red.
        if (c.insideX >= 0) {
            EXPECT_EQ(rgbOf(canvas->getPixel32(c.insideX, c.insideY)), 0xFF0000u) << c.name;
        }
        EXPECT_EQ(rgbOf(canvas->getPixel32(c.outsideX, c.outsideY)), 0xFFFFFFu) << c.name;
        // Nothing anywhere outside the region's rectangle changed.
        for (int y = 0; y < 200; y += 3)
            for (int x = 0; x < 300; x += 3)
                if (x < 100 || x >= 140 || y < 50 || y >= 80) {
                    // ASSERT ends the whole test at the first stray pixel, rather than reporting
                    // hundreds of them.
                    ASSERT_EQ(rgbOf(canvas->getPixel32(x, y)), 0xFFFFFFu) << c.name << " at " << x << "," << y;
                }
    }
}

TEST(Painting, SoftStampsBuildUpAndAFillTakesTheWholeRegion) {
    auto mask = colouring::rasteriseRegion(*rectRegion());
    auto canvas = pb::BitmapData::create(300, 200, false, 0xFFFFFFFF);
    auto tip = pb::BitmapData::create(10, 10, true, 0x400000FF);  // a quarter-strong blue
    // Starts at the red of a white canvas, so even the first stamp has to lower it.
    uint32_t before = 0xFF;
    for (int i = 0; i < 4; ++i) {
        {
            // Each stamp gets its own painter, so the colour can only build up through the canvas.
            // At a quarter strength red falls by roughly a quarter each time, from 255 to about
            // 191 and then 143.
            colouring::CanvasPainter p(*canvas);
            p.stamp(*tip, *mask, {100, 50}, 120, 65);
        }
        const uint32_t red = (canvas->getPixel32(120, 65) >> 16) & 0xFF;
        EXPECT_LT(red, before) << "stamp " << i;  // bluer each time
        before = red;
    }
    {
        colouring::CanvasPainter p(*canvas);
        p.fill(*mask, {100, 50}, 0x00FF00);
    }
    // The fill has to replace the blue as well as the untouched white. Column 139 is the last one
    // inside the region and column 140 the first outside.
    EXPECT_EQ(rgbOf(canvas->getPixel32(101, 51)), 0x00FF00u);
    EXPECT_EQ(rgbOf(canvas->getPixel32(120, 65)), 0x00FF00u);
    EXPECT_EQ(rgbOf(canvas->getPixel32(139, 79)), 0x00FF00u);
    EXPECT_EQ(rgbOf(canvas->getPixel32(99, 65)), 0xFFFFFFu);
    EXPECT_EQ(rgbOf(canvas->getPixel32(140, 65)), 0xFFFFFFu);
}

TEST(Painting, RecolourKeepsAlphaAndAScaledStampTruncatesItsSize) {
    auto tip = pb::BitmapData::create(10, 8, true, 0x80123456);
    // One fully transparent pixel shows that recolouring does not make empty parts of a tip
    // visible.
    tip->setPixel32(0, 0, 0x00000000);
    colouring::recolour(*tip, 0xE444BD);
    EXPECT_EQ(tip->getPixel32(0, 0) >> 24, 0u);
    const uint32_t p = tip->getPixel32(5, 5);
    EXPECT_EQ(p >> 24, 0x80u);
    EXPECT_NEAR(int((p >> 16) & 0xFF), 0xE4, 2);
    EXPECT_NEAR(int(p & 0xFF), 0xBD, 2);
    auto big = colouring::scaleStamp(*tip, 2.4);
    EXPECT_EQ(big->width(), 24);
    EXPECT_EQ(big->height(), 19);  // 8 x 2.4 = 19.2
    // 10 x 0.01 would truncate to 0, so the width is held at one pixel or more.
    auto tiny = colouring::scaleStamp(*tip, 0.01);
    EXPECT_EQ(tiny->width(), 1);
}

TEST(Painting, StrokePointsAreAtMostTenPixelsApartWithBothEnds) {
    struct Case {
        const char* name;
        pb::Point from, to;
        size_t count;
        std::pair<int, int> second;
    } cases[] = {
        {"a swipe of 95 px lays 10 stamps", {10, 20}, {105, 20}, 10, {20, 20}},
        {"held still: the point twice", {50.7, 60.2}, {50.7, 60.2}, 2, {50, 60}},
        {"short move: both ends", {0, 0}, {3, 4}, 2, {3, 4}},
        {"left and up truncates toward zero", {-5.5, 30}, {-25.5, 30}, 3, {-15, 30}},
    };
    for (const auto& c : cases) {
        auto pts = colouring::strokePoints(c.from, c.to);
        // ASSERT, because front, back and pts[1] below need at least two points.
        ASSERT_EQ(pts.size(), c.count) << c.name;
        // The int casts truncate toward zero, as the points must. In the last case the middle is
        // -15.5, which gives -15 where rounding down would give -16.
        EXPECT_EQ(pts.front(), std::make_pair(int(c.from.x), int(c.from.y))) << c.name;
        EXPECT_EQ(pts.back(), std::make_pair(int(c.to.x), int(c.to.y))) << c.name;
        EXPECT_EQ(pts[1], c.second) << c.name;
    }
}
