// Rendering: vector drawing and its raster cache, masks, scroll rectangles, colour transforms,
// filters, drawing into pictures, the cairo golden scene, and the SDL back end against cairo.
// Set PB_UPDATE_GOLDEN=1 to rewrite tests/platform/golden/*.png from the current cairo output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/Bitmap.h"
#include "platform/CairoRenderer.h"
#include "platform/ColorMatrixFilter.h"
#include "platform/DropShadowFilter.h"
#include "platform/GlowFilter.h"
#include "platform/Log.h"
#include "platform/SdlHost.h"
#include "platform/SdlRenderer.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "support/GoldenImage.h"

using namespace pb;
namespace fs = std::filesystem;

namespace {

// Pixels are 0xAARRGGBB, so shifts 24, 16, 8 and 0 give alpha, red, green and blue. For
// 0x8000FF00, shift 24 gives 0x80 and shift 8 gives 0xFF.
uint8_t ch(uint32_t px, int shift) { return (px >> shift) & 0xFF; }

// Channel distance of two straight pixels (alpha included).
int pixelDiff(uint32_t a, uint32_t b) {
    int d = 0;
    // The result is the worst channel, not a sum: 0xFF804084 against 0xFF804080 gives 4. Colour
    // counts even where alpha is 0, so 0x00FF0000 is 255 away from 0.
    for (int s : {0, 8, 16, 24}) d = std::max(d, std::abs(int(ch(a, s)) - int(ch(b, s))));
    return d;
}

// The tolerance is inclusive and applies to the worst channel: with tol 3, a channel off by 3
// passes and one off by 4 fails.
bool near(uint32_t got, uint32_t want, int tol = 3) { return pixelDiff(got, want) <= tol; }

// Result of comparing two pictures. The tests set limits on mean and over, while max goes into
// failure messages.
struct Diff {
    int max = 0;
    double mean = 0;       // mean of the largest channel difference per pixel
    double over = 0;       // share of pixels differing by more than the threshold
};

// Needs pictures of at least one pixel, because the pixel count is the divisor for both averages.
Diff compare(const BitmapData& a, const BitmapData& b, int threshold) {
    Diff d;
    // Pictures of different sizes report the worst possible figures, so any limit a caller sets
    // fails. Returning here also keeps the loop from reading b outside its bounds.
    if (a.width() != b.width() || a.height() != b.height()) return {255, 255, 1};
    long n = 0, over = 0;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            int v = pixelDiff(a.getPixel32(x, y), b.getPixel32(x, y));
            d.max = std::max(d.max, v);
            sum += v;
            // Adds 1 when the pixel is strictly beyond the threshold; a difference equal to it is
            // not counted.
            over += v > threshold;
            ++n;
        }
    d.mean = sum / n;
    d.over = double(over) / n;
    return d;
}

// A deterministic picture: diagonal colour bands, with an alpha ramp when transparent.
BitmapDataPtr pattern(int w, int h, bool transparent, uint32_t seed) {
    auto bd = BitmapData::create(w, h, transparent, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The masks wrap each channel to 0..255, which makes the bands repeat. With seed 2 at
            // (10, 0), red is 70 + 80 = 150, green 180 and blue 32.
            uint32_t r = (x * 7 + seed * 40) & 0xFF, g = (y * 5 + seed * 90) & 0xFF, b = ((x + y) * 3 + seed) & 0xFF;
            // Alpha runs from 0 in the first column to 255 in the last; in a picture 60 wide, x =
            // 10 gives 2550 / 59 = 43. The max keeps a picture one pixel wide from dividing by
            // zero.
            uint32_t a = transparent ? uint32_t(255 * x / std::max(1, w - 1)) : 255;
            // Red is inverted in alternate 8 x 8 cells, which adds hard edges to the smooth bands.
            // At (10, 0) the cell sum is 1, so red 150 becomes 105.
            if (((x / 8) + (y / 8)) % 2) r = 255 - r;
            bd->setPixel32(x, y, (a << 24) | (r << 16) | (g << 8) | b);
        }
    return bd;
}

// Draws `object` into a fresh transparent w x h picture through `m`.
BitmapDataPtr drawn(const DisplayObject& object, int w, int h, const Matrix& m = {}) {
    // The picture starts fully transparent, so a pixel nothing was painted on reads 0. Probes for
    // empty spots depend on that. The object's own position, scale and alpha are not applied, so
    // tests that need them put the object under a root and draw the root.
    auto out = BitmapData::create(w, h, true, 0);
    out->draw(object, m);
    return out;
}

fs::path goldenDir() { return golden::folder("platform"); }

// Fixture that collects trace lines in log, so tests can check what was reported and how often,
// while trace output is kept quiet.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        setTraceQuiet(true);
        // The hook captures this, so it must not outlive the fixture; TearDown takes it off again.
        setTraceHook([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override {
        setTraceHook(nullptr);
        setTraceQuiet(false);
    }
    std::vector<std::string> log;
};

// ---------------------------------------------------------------------------------------------
// Vector drawing

TEST_F(RenderTest, VectorShapesFillTheRightPixels) {
    // One pixel to sample, with the colour expected there.
    struct Probe {
        int x, y;
        uint32_t argb;  // straight colour expected there
    };
    struct Case {
        const char* name;
        std::function<void(Graphics&)> draw;
        std::vector<Probe> probes;
    };
    // A probe for none checks that nothing was painted, since the picture under test begins at 0.
    const uint32_t red = 0xFFFF0000, none = 0;
    Case cases[] = {
        {"solid rectangle",
         [](Graphics& g) { g.beginFill(0xFF0000); g.drawRect(10, 10, 30, 20); g.endFill(); },
         {{11, 11, red}, {38, 28, red}, {9, 15, none}, {41, 15, none}, {20, 31, none}}},
        {"fill alpha",
         [](Graphics& g) { g.beginFill(0x00FF00, 0.5); g.drawRect(0, 0, 20, 20); g.endFill(); },
         {{10, 10, 0x8000FF00}}},
        {"rounded rectangle leaves its corners empty",
         [](Graphics& g) { g.beginFill(0xFF0000); g.drawRoundRect(10, 10, 60, 40, 30); g.endFill(); },
         {{11, 11, none}, {40, 11, red}, {11, 30, red}, {68, 48, none}, {40, 30, red}}},
        {"circle",
         [](Graphics& g) { g.beginFill(0xFF0000); g.drawCircle(50, 50, 20); g.endFill(); },
         {{50, 50, red}, {50, 32, red}, {33, 33, none}, {71, 50, none}}},
        {"ellipse inside its box",
         [](Graphics& g) { g.beginFill(0xFF0000); g.drawEllipse(10, 40, 80, 20); g.endFill(); },
         {{50, 50, red}, {12, 50, red}, {50, 38, none}, {15, 42, none}}},
        {"even-odd hole",
         [](Graphics& g) {
             // Both rectangles belong to one fill, so a point covered twice counts as outside.
             // (40, 40) lies in both and stays empty; (15, 15) lies in one and is red.
             g.beginFill(0xFF0000);
             g.drawRect(10, 10, 60, 60);
             g.drawRect(30, 30, 20, 20);
             g.endFill();
         },
         {{15, 15, red}, {40, 40, none}, {55, 55, red}}},
        {"quadratic curve bulges to its control point",
         [](Graphics& g) {
             g.beginFill(0xFF0000);
             g.moveTo(10, 80);
             // Halfway along the curve, y = 0.25 * 80 + 0.5 * 0 + 0.25 * 80 = 40. The curve
             // reaches half the way to its control point, so y = 45 is filled and y = 35 is not.
             g.curveTo(50, 0, 90, 80);  // apex at y = 40
             g.lineTo(10, 80);
             g.endFill();
         },
         {{50, 45, red}, {50, 35, none}, {20, 50, none}, {50, 78, red}}},
        {"cubic curve",
         [](Graphics& g) {
             g.beginFill(0xFF0000);
             g.moveTo(10, 90);
             // Halfway along, y = (90 + 3 * 10 + 3 * 10 + 90) / 8 = 30, so the probes at y = 35
             // and y = 25 lie on either side of the apex.
             g.cubicCurveTo(10, 10, 90, 10, 90, 90);  // apex at y = 30
             g.endFill();  // closes back to the start
         },
         {{50, 35, red}, {50, 25, none}, {50, 88, red}}},
        {"line with width and colour",
         [](Graphics& g) { g.lineStyle(4, 0x0000FF); g.moveTo(10, 50); g.lineTo(90, 50); },
         {{50, 50, 0xFF0000FF}, {50, 51, 0xFF0000FF}, {50, 55, none}, {5, 50, none}}},
        {"line above its fill",
         [](Graphics& g) {
             g.beginFill(0xFF0000);
             // A 6 wide line on the edge x = 20 covers 17 to 23. The fill reaches x = 20 as well,
             // so blue at (20, 50) shows that the line is painted over it.
             g.lineStyle(6, 0x0000FF);
             g.drawRect(20, 20, 60, 60);
             g.endFill();
         },
         {{50, 50, red}, {20, 50, 0xFF0000FF}, {50, 80, 0xFF0000FF}}},
        {"linear gradient runs over its box",
         [](Graphics& g) {
             // The box spans x 0 to 100 and colours are taken at pixel centres. Pixel 50 sits at
             // 50.5 %, giving red 126 and blue 129, within the tolerance of the expected 0x80 and
             // 0x7F.
             Matrix m = Graphics::gradientBox(100, 10);
             g.beginGradientFill(GradientType::Linear, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, &m);
             g.drawRect(0, 0, 100, 10);
             g.endFill();
         },
         {{0, 5, 0xFFFC0003}, {50, 5, 0xFF80007F}, {99, 5, 0xFF0300FC}}},
        {"vertical linear gradient with alpha",
         [](Graphics& g) {
             // The quarter turn makes the ramp run from top to bottom. Both stops are the same
             // green, so alpha is what changes: about 0.495 * 255 = 126 at y = 50.
             Matrix m = Graphics::gradientBox(10, 100, M_PI / 2);
             g.beginGradientFill(GradientType::Linear, {0x00FF00, 0x00FF00}, {1, 0}, {0, 255}, &m);
             g.drawRect(0, 0, 10, 100);
             g.endFill();
         },
         {{5, 0, 0xFE00FF00}, {5, 50, 0x7F00FF00}, {5, 99, 0x0100FF00}}},
        {"radial gradient from the centre out, padded beyond",
         [](Graphics& g) {
             // The 80 x 80 box placed at (10, 10) has its centre at (50, 50) and a radius of 40.
             // (70, 50) is about halfway out, hence mid grey; (95, 95) is some 64 away and takes
             // the last colour, black.
             Matrix m = Graphics::gradientBox(80, 80, 0, 10, 10);
             g.beginGradientFill(GradientType::Radial, {0xFFFFFF, 0x000000}, {1, 1}, {0, 255}, &m);
             g.drawRect(0, 0, 100, 100);
             g.endFill();
         },
         {{50, 50, 0xFFFAFAFA}, {70, 50, 0xFF808080}, {95, 95, 0xFF000000}}},
        {"reflected gradient mirrors beyond its span",
         [](Graphics& g) {
             // The box covers half of the rectangle, so the ramp runs back from x = 50 to 100.
             // Pixels 49 and 51 therefore match in blue, and pixel 99 is nearly red again.
             Matrix m = Graphics::gradientBox(50, 10);
             g.beginGradientFill(GradientType::Linear, {0xFF0000, 0x0000FF}, {1, 1}, {0, 255}, &m,
                                 SpreadMethod::Reflect);
             g.drawRect(0, 0, 100, 10);
             g.endFill();
         },
         {{1, 5, 0xFFFA0005}, {49, 5, 0xFF0500FA}, {51, 5, 0xFF0500FA}, {99, 5, 0xFFFA0005}}},
    };
    for (auto& c : cases) {
        // A new shape for each case keeps fills and line styles of one case out of the next.
        auto s = Shape::create();
        c.draw(s->graphics());
        auto out = drawn(*s, 100, 100);
        for (auto& p : c.probes)
            EXPECT_TRUE(near(out->getPixel32(p.x, p.y), p.argb, 4))
                << c.name << " at " << p.x << "," << p.y << ": got " << std::hex << out->getPixel32(p.x, p.y)
                << " want " << p.argb;
    }
}

// The circle of radius 20 with a 4 wide line reaches 22 from its centre, so the bounds start at 50
// - 22 = 28 and are 44 wide. (33, 33) is inside that box but about 24 from the centre, beyond even
// the line.
TEST_F(RenderTest, BoundsAndHitTestsFollowTheDrawing) {
    auto s = Shape::create();
    auto& g = s->graphics();
    EXPECT_TRUE(g.empty());
    g.lineStyle(4, 0);
    g.beginFill(0xFF0000);
    g.drawCircle(50, 50, 20);
    g.endFill();
    Rect b = g.bounds();
    EXPECT_NEAR(b.x, 28, 1e-6);  // half the line width beyond the circle
    EXPECT_NEAR(b.width, 44, 1e-6);
    EXPECT_TRUE(g.hitTest({50, 50}));
    EXPECT_FALSE(g.hitTest({33, 33}));  // inside the bounds, outside the circle
    g.clear();
    EXPECT_TRUE(g.empty());
    EXPECT_TRUE(g.bounds().isEmpty());
}

// Watches the raster cache through three signs: the raster counter, the identity of the picture in
// the render command, and that picture's version.
TEST_F(RenderTest, DrawingIsRasterisedOnceUntilItOrItsScaleChanges) {
    auto root = Sprite::create();
    auto s = Shape::create();
    root->addChild(s);
    s->graphics().beginFill(0x336699);
    s->graphics().drawRect(0, 0, 50, 50);
    // Collecting a list is what makes the shape rasterise, so each call stands for one frame.
    // Every call starts from an empty list.
    auto frame = [&] {
        RenderList l;
        root->collect(l, RenderState{});
        return l;
    };
    RenderList first = frame();
    ASSERT_EQ(first.commands.size(), 1u);
    EXPECT_EQ(s->graphics().rasterCount(), 1u);
    // Moving, turning, fading and small scale wobbles reuse the raster.
    s->setX(30);
    s->setRotation(20);
    s->setAlpha(0.5);
    s->setScaleX(1.03);
    RenderList moved = frame();
    EXPECT_EQ(s->graphics().rasterCount(), 1u);
    EXPECT_EQ(moved.commands[0].bitmap, first.commands[0].bitmap);
    // Same picture and same version together mean that the pixels were not redrawn in place
    // either.
    EXPECT_EQ(moved.commands[0].version, first.commands[0].version);
    // A real change of scale rasterises again at the new scale (sharp, not stretched).
    s->setScaleX(2);
    RenderList bigger = frame();
    EXPECT_EQ(s->graphics().rasterCount(), 2u);
    // 50 units at scale 2 need at least 100 pixels. Fewer would mean that the old raster is being
    // stretched.
    EXPECT_GE(bigger.commands[0].bitmap->width(), 100);
    // So does a change of the drawing.
    s->graphics().lineTo(80, 80);
    frame();
    EXPECT_EQ(s->graphics().rasterCount(), 3u);
    // A second frame without a change must leave the counter alone, so the new raster has been
    // kept too.
    frame();
    EXPECT_EQ(s->graphics().rasterCount(), 3u);
}

TEST_F(RenderTest, BadOrOversizedDrawingsDegradeWithALogLine) {
    // Stops of unequal lengths: the common part is used.
    auto s = Shape::create();
    Matrix m = Graphics::gradientBox(100, 10);
    // Three colours and ratios but two alphas leave two usable stops, red at 0 and blue at 255.
    // The probe at x = 99 therefore expects blue rather than the third colour, green.
    s->graphics().beginGradientFill(GradientType::Linear, {0xFF0000, 0x0000FF, 0x00FF00}, {1, 1}, {0, 255, 255}, &m);
    s->graphics().drawRect(0, 0, 100, 10);
    s->graphics().endFill();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("differ in length"), std::string::npos);
    auto out = drawn(*s, 100, 10);
    EXPECT_TRUE(near(out->getPixel32(99, 5), 0xFF0300FC, 4)) << std::hex << out->getPixel32(99, 5);

    // A drawing too large for one raster at its shown scale is rasterised coarser, once.
    auto big = Shape::create();
    big->graphics().beginFill(0x00FF00);
    // At scale 4 this asks for 12000 pixels across, well beyond the 4096 the test accepts for one
    // raster.
    big->graphics().drawRect(0, 0, 3000, 10);
    big->setScaleX(4);
    // Drops the line logged by the previous case, so the count below belongs to this drawing
    // alone.
    log.clear();
    RenderList l1, l2;
    big->collect(l1, RenderState{});
    // The second collect must reuse the coarse raster: one raster and one log line in total, not
    // one of each per frame.
    big->collect(l2, RenderState{});
    ASSERT_EQ(l1.commands.size(), 1u);
    EXPECT_LE(l1.commands[0].bitmap->width(), 4096);
    // The command's matrix must make up for the coarser raster, so the mapped width is still 3000
    // * 4. The tolerance of 20 allows for edge pixels that are themselves stretched.
    EXPECT_NEAR(l1.commands[0].matrix.mapRect(l1.commands[0].source).width, 12000, 20) << "still shown at full size";
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(big->graphics().rasterCount(), 1u);

    // A filtered object too large for its filter picture is drawn without its filters.
    auto wide = Shape::create();
    wide->graphics().beginFill(0x00FF00);
    wide->graphics().drawRect(0, 0, 4090, 10);  // fits one raster; not with the glow around it
    wide->setFilters({std::make_shared<GlowFilter>()});
    log.clear();
    RenderList l3;
    wide->collect(l3, RenderState{});
    ASSERT_EQ(l3.commands.size(), 1u);
    // The object must still come out as one command. Its height tells which path was taken: twelve
    // rows are the rectangle's ten plus two, with no room for a glow.
    EXPECT_EQ(l3.commands[0].bitmap->height(), 12) << "the plain drawing, no glow margin";
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].find("without filters"), std::string::npos);
}

// A line of width 0 is one pixel thick on the output whatever the matrix, whereas a line with a
// width grows with the scale.
TEST_F(RenderTest, AHairlineStaysOnePixelWideAtAnyScale) {
    for (double scale : {1.0, 4.0}) {
        auto s = Shape::create();
        s->graphics().lineStyle(0, 0x000000);
        // Dividing by the scale puts the line at y = 10.5 on the output both times (2.625 * 4 at
        // scale 4). That is the middle of row 10; on a row boundary the line would spread half
        // covered over two rows.
        s->graphics().moveTo(0, 10.5 / scale);
        s->graphics().lineTo(20, 10.5 / scale);
        auto out = drawn(*s, 100, 20, Matrix{scale, 0, 0, scale, 0, 0});
        int rows = 0;
        // Counts the rows more than half covered in column 10, which the line crosses at both
        // scales.
        for (int y = 0; y < 20; ++y) rows += (out->getPixel32(10, y) >> 24) > 128;
        EXPECT_EQ(rows, 1) << "scale " << scale;
    }
}

// ---------------------------------------------------------------------------------------------
// Masks, scroll rectangles, colour transforms

TEST_F(RenderTest, MasksAndScrollRectanglesClip) {
    // Shared by all the cases, whose build functions capture it by reference. One flat colour lets
    // the probes compare exactly.
    auto solid = BitmapData::create(100, 100, true, 0xFF00FF00);
    // Each case builds its own tree, because a mask or scroll rectangle stays set on its object.
    struct Case {
        const char* name;
        std::function<DisplayObjectPtr()> build;
        std::vector<std::pair<Point, bool>> shown;  // probe, whether green shows there
    };
    Case cases[] = {
        {"mask rectangle",
         [&] {
             auto root = Sprite::create();
             auto b = Bitmap::create(solid);
             auto m = Shape::create();
             m->graphics().beginFill(0);
             m->graphics().drawRect(20, 30, 40, 20);
             root->addChild(b);
             root->addChild(m);
             // The mask is a child of the root like the picture, yet it must not be painted. Its
             // fill is black, so green at (25, 35) shows that it acts as a clip and nothing more.
             b->setMask(m);
             return root;
         },
         {{{25, 35}, true}, {{58, 48}, true}, {{15, 35}, false}, {{25, 55}, false}, {{70, 40}, false}}},
        {"turned mask",
         [&] {
             auto root = Sprite::create();
             auto b = Bitmap::create(solid);
             auto m = Shape::create();
             m->graphics().beginFill(0);
             m->graphics().drawRect(0, 0, 40, 40);
             m->setX(50);
             m->setY(10);
             // The diamond spans about x 21.7 to 78.3 and y 10 to 66.6. The probes (25, 15) and
             // (75, 15) lie inside that box but outside the diamond, so clipping to the mask's
             // bounding box would fail here.
             m->setRotation(45);  // a diamond with its top at (50, 10)
             root->addChild(b);
             root->addChild(m);
             b->setMask(m);
             return root;
         },
         {{{50, 40}, true}, {{50, 12}, true}, {{25, 15}, false}, {{75, 15}, false}}},
        {"scroll rectangle shows its window at the origin",
         [&] {
             auto root = Sprite::create();
             auto holder = Sprite::create();
             auto b = Bitmap::create(solid);
             b->setX(30);  // the window (20..60) starts 10 px before the picture
             holder->addChild(b);
             // An output x shows content x - 5 + 20, so the picture's left edge at 30 appears at
             // 15. The window itself ends at 5 + 40 = 45 across and at 30 down, which is why (44,
             // 28) shows and (47, 10) and (20, 32) do not.
             holder->setScrollRect(Rect{20, 0, 40, 30});
             holder->setX(5);
             root->addChild(holder);
             return root;
         },
         {{{12, 10}, false}, {{20, 10}, true}, {{44, 28}, true}, {{47, 10}, false}, {{20, 32}, false}}},
    };
    for (auto& c : cases) {
        auto root = c.build();
        auto out = drawn(*root, 100, 100);
        // The probes lie clear of the clip edges, so each pixel is either the full green or
        // untouched and no tolerance is needed.
        for (auto& [p, green] : c.shown)
            EXPECT_EQ(out->getPixel32(int(p.x), int(p.y)), green ? 0xFF00FF00u : 0u)
                << c.name << " at " << p.x << "," << p.y;
    }
}

TEST_F(RenderTest, ColourTransformsConcatenateDownTheTree) {
    auto src = BitmapData::create(10, 10, true, 0xFF804020);
    struct Case {
        const char* name;
        ColorTransform outer, inner;
        double innerAlpha;
        uint32_t want;
        // Last, with a default, so that cases without a parent alpha can leave it out.
        double outerAlpha = 1;
    };
    ColorTransform id;
    ColorTransform half{0.5, 0.5, 0.5, 1, 0, 0, 0, 0};
    // The order of the two levels shows in blue, which starts at 32. Inner offset first gives (32
    // + 100) * 0.5 = 66 = 0x42; multiplying first would give 32 * 0.5 + 100 = 116.
    ColorTransform plusBlue{1, 1, 1, 1, 0, 0, 100, 0};
    ColorTransform tint;
    tint.setColor(0x00FF00);
    // Alpha becomes 255 * 0 + 128 = 0x80. Under a parent alpha of 0.5 that is halved to 0x40, so
    // the parent must scale the offset as well as the multiplier.
    ColorTransform alphaOff{1, 1, 1, 0, 0, 0, 0, 128};  // alpha from the offset alone
    Case cases[] = {
        {"none", id, id, 1, 0xFF804020},
        {"multipliers", half, id, 1, 0xFF402010},
        {"offset", id, plusBlue, 1, 0xFF804084},
        {"inner offset then outer multiplier", half, plusBlue, 1, 0xFF402042},
        {"tint", id, tint, 1, 0xFF00FF00},
        {"alpha offset after the multiplier", id, alphaOff, 1, 0x80804020},
        {"object alpha", id, id, 0.5, 0x80804020},
        {"parent alpha scales the alpha offset", id, alphaOff, 1, 0x40804020, 0.5},
        {"alpha and colour together", half, id, 0.5, 0x40402010, 0.5},
    };
    for (auto& c : cases) {
        // The transforms sit on mid and on the picture. The root carries none, because the
        // transform of the object handed to draw is not applied.
        auto root = Sprite::create();
        auto mid = Sprite::create();
        auto b = Bitmap::create(src);
        root->addChild(mid);
        mid->addChild(b);
        mid->setColorTransform(c.outer);
        b->setColorTransform(c.inner);
        b->setAlpha(c.innerAlpha);
        // Alphas multiply down the tree: 0.5 * 0.5 leaves 64 = 0x40. The pixels are straight
        // colour, so fading leaves red, green and blue as they are.
        mid->setAlpha(c.outerAlpha);
        auto out = drawn(*root, 10, 10);
        EXPECT_TRUE(near(out->getPixel32(5, 5), c.want, 2)) << c.name << ": " << std::hex << out->getPixel32(5, 5);
    }
}

// ---------------------------------------------------------------------------------------------
// Filters

TEST_F(RenderTest, FiltersAddTheirEffectAroundTheObject) {
    // A 20 x 20 white square at (40, 40) in a 100 x 100 picture, filtered.
    struct Probe {
        int x, y;
        // A test on the colour instead of an exact value, since the strength of a blurred edge
        // varies from pixel to pixel.
        std::function<bool(uint32_t)> ok;
        const char* what;
    };
    auto opaqueWhite = [](uint32_t p) { return p == 0xFFFFFFFF; };
    auto empty = [](uint32_t p) { return p == 0; };
    // Asks for a visible alpha and a clearly red hue, however faint the glow is at that spot.
    auto reddish = [](uint32_t p) { return ch(p, 24) > 40 && ch(p, 16) > 200 && ch(p, 8) < 80 && ch(p, 0) < 80; };
    auto darkShade = [](uint32_t p) { return ch(p, 24) > 40 && ch(p, 16) < 30; };
    struct Case {
        const char* name;
        std::vector<FilterPtr> filters;
        std::vector<Probe> probes;
    };
    // The square covers 40 to 60. A shadow 6 away at 45 degrees moves about 4.2 each way and
    // covers 44 to 64, so (62, 62) is shadow alone and (37, 37) stays empty. A shadow 10 away at
    // 90 degrees falls straight down, to 50 to 70, which covers (50, 68). The colour matrix keeps
    // the red and alpha rows and zeroes the green and blue ones.
    Case cases[] = {
        {"outer glow",
         {std::make_shared<GlowFilter>(0xFF0000, 1, 8, 8, 2, 1)},
         {{50, 50, opaqueWhite, "object kept"}, {38, 50, reddish, "glow left"}, {62, 50, reddish, "glow right"},
          {50, 30, empty, "nothing far away"}}},
        {"inner glow",
         {std::make_shared<GlowFilter>(0xFF0000, 1, 8, 8, 2, 1, true)},
         {{40, 50, reddish, "glow inside the edge"}, {50, 50, opaqueWhite, "centre untouched"},
          {37, 50, empty, "nothing outside"}}},
        {"knocked-out glow",
         {std::make_shared<GlowFilter>(0xFF0000, 1, 8, 8, 2, 1, false, true)},
         {{50, 50, empty, "object left out"}, {38, 50, reddish, "glow kept"}}},
        {"drop shadow down and to the right",
         {std::make_shared<DropShadowFilter>(6, 45, 0x000000, 1, 2, 2)},
         {{62, 62, darkShade, "shadow lower right"}, {37, 37, empty, "no shadow upper left"},
          {50, 50, opaqueWhite, "object on top"}}},
        {"shadow only",
         {std::make_shared<DropShadowFilter>(6, 45, 0x000000, 1, 2, 2, 1, 1, false, false, true)},
         {{50, 50, darkShade, "object hidden, shadow shows"}}},
        {"colour matrix to red only",
         {std::make_shared<ColorMatrixFilter>(std::array<double, 20>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                     0, 0, 1, 0})},
         {{50, 50, [](uint32_t p) { return p == 0xFFFF0000; }, "red"}, {30, 30, empty, "nothing added"}}},
        {"glow then shadow, in list order",
         {std::make_shared<GlowFilter>(0xFF0000, 1, 4, 4, 2, 1),
          std::make_shared<DropShadowFilter>(10, 90, 0x000000, 1, 2, 2)},
         {{50, 68, darkShade, "shadow of the object and its glow below"}, {50, 50, opaqueWhite, "object"}}},
    };
    for (auto& c : cases) {
        auto root = Sprite::create();
        auto s = Shape::create();
        s->graphics().beginFill(0xFFFFFF);
        s->graphics().drawRect(0, 0, 20, 20);
        // The position takes effect because the shape is drawn through the root. It leaves room on
        // all sides for the filters to spread.
        s->setX(40);
        s->setY(40);
        s->setFilters(c.filters);
        root->addChild(s);
        auto out = drawn(*root, 100, 100);
        for (auto& p : c.probes)
            EXPECT_TRUE(p.ok(out->getPixel32(p.x, p.y)))
                << c.name << ": " << p.what << " at " << p.x << "," << p.y << " got " << std::hex
                << out->getPixel32(p.x, p.y);
    }
}

// A filtered object is cached as one picture. Position and alpha belong to the command that draws
// it, so changing them must keep the picture and its version; changing the content beneath must
// not.
TEST_F(RenderTest, FilteredPictureIsMadeOnceAndRemadeWhenTheContentChanges) {
    auto root = Sprite::create();
    auto holder = Sprite::create();
    auto pic = BitmapData::create(20, 20, true, 0xFFFFFFFF);
    auto b = Bitmap::create(pic);
    holder->addChild(b);
    holder->setFilters({std::make_shared<GlowFilter>()});
    root->addChild(holder);
    auto frame = [&] {
        RenderList l;
        root->collect(l, RenderState{});
        return l;
    };
    RenderList a = frame();
    ASSERT_EQ(a.commands.size(), 1u);  // the children come as one filtered picture
    // Wider than the 20 pixel source, because the picture includes a margin for the glow.
    EXPECT_GT(a.commands[0].bitmap->width(), 20);
    holder->setX(100);
    holder->setAlpha(0.5);
    RenderList moved = frame();
    EXPECT_EQ(moved.commands[0].bitmap, a.commands[0].bitmap);
    EXPECT_EQ(moved.commands[0].version, a.commands[0].version) << "moving a filtered object must not refilter";
    // The write goes straight to the pixel data, not through the filtered holder, so the holder
    // has to notice a change made further down.
    pic->setPixel32(5, 5, 0xFF000000);
    RenderList changed = frame();
    EXPECT_NE(changed.commands[0].version, a.commands[0].version) << "changed content must be refiltered";
    // The margins are equal on both sides, so the middle of the filtered picture is source point
    // (10, 10). Five less on each axis finds the black pixel written at (5, 5).
    EXPECT_EQ(changed.commands[0].bitmap->getPixel32(changed.commands[0].bitmap->width() / 2 - 5,
                                                     changed.commands[0].bitmap->height() / 2 - 5),
              0xFF000000u);
}

// ---------------------------------------------------------------------------------------------
// Drawing into pictures

TEST_F(RenderTest, DrawIntoAPictureTakesMatrixColourClipAndSmoothing) {
    auto src = BitmapData::create(10, 10, true, 0xFFFF0000);
    // Two halves of different colour make it possible to tell from a probe which part of the
    // source landed there.
    src->fillRect({5, 0, 5, 10}, 0xFF0000FF);  // left red, right blue
    auto b = Bitmap::create(src);
    // If this position were applied, the object would miss the 40 x 40 target altogether, and the
    // alpha below would fade every probe.
    b->setX(500);         // the object's own transform is left out of a drawing
    b->setAlpha(0.1);
    ColorTransform half{1, 1, 1, 0.5, 0, 0, 0, 0};
    // The clip is in target pixels, not in those of the scaled object. At scale 4 the picture
    // would reach x = 40, but it stops at 15: x = 14 is painted and x = 16 is not.
    Rect clip{0, 0, 15, 40};

    struct Case {
        const char* name;
        std::function<void(BitmapData&)> draw;
        std::vector<std::tuple<int, int, uint32_t>> probes;
    };
    Case cases[] = {
        {"object through a scale", [&](BitmapData& t) { t.draw(*b, Matrix{2, 0, 0, 2, 0, 0}); },
         {{1, 1, 0xFFFF0000}, {18, 18, 0xFF0000FF}, {21, 5, 0}}},
        {"object with a colour transform", [&](BitmapData& t) { t.draw(*b, Matrix{}, &half); },
         {{1, 1, 0x80FF0000}}},
        {"object clipped", [&](BitmapData& t) { t.draw(*b, Matrix{4, 0, 0, 4, 0, 0}, nullptr, &clip); },
         {{10, 10, 0xFFFF0000}, {14, 30, 0xFFFF0000}, {16, 10, 0}}},
        {"picture with a tint", [&](BitmapData& t) {
             ColorTransform tint;
             tint.setColor(0x00FF00);
             // A picture can be drawn without a display object around it. Moved by 3, its ten
             // pixels cover 3 to 12, so (12, 12) is tinted and (1, 1) stays empty.
             t.draw(*src, Matrix::translation(3, 3), &tint);
         },
         {{4, 4, 0xFF00FF00}, {12, 12, 0xFF00FF00}, {1, 1, 0}}},
        {"picture into itself reads the old pixels", [&](BitmapData& t) {
             t.draw(*src);
             // Source and target are the same picture here. The copy moved by 10 puts old x = 2
             // (red) at 12 and old x = 7 (blue) at 17.
             t.draw(t, Matrix::translation(10, 0));
         },
         {{12, 5, 0xFFFF0000}, {17, 5, 0xFF0000FF}}},
    };
    for (auto& c : cases) {
        // A new transparent target for each case, so empty probes cannot hit leftovers.
        BitmapData target(40, 40, true, 0);
        c.draw(target);
        for (auto& [x, y, want] : c.probes)
            EXPECT_TRUE(near(target.getPixel32(x, y), want, 2))
                << c.name << " at " << x << "," << y << ": " << std::hex << target.getPixel32(x, y);
    }

    // Smoothing: a 2 x 1 picture stretched 10x blends between its pixels only when asked to.
    auto two = BitmapData::create(2, 1, true, 0xFF000000);
    two->setPixel32(1, 0, 0xFFFFFFFF);
    auto tb = Bitmap::create(two);
    BitmapData sharp(20, 10, true, 0), smooth(20, 10, true, 0);
    // Without smoothing, output columns 0 to 9 all come from the first pixel, so column 9 is plain
    // black right up to the edge.
    sharp.draw(*tb, Matrix{10, 0, 0, 10, 0, 0}, nullptr, nullptr, false);
    smooth.draw(*tb, Matrix{10, 0, 0, 10, 0, 0}, nullptr, nullptr, true);
    EXPECT_EQ(sharp.getPixel32(9, 5), 0xFF000000u);
    // Column 9 has its centre at 0.95 in the source, between the pixel centres 0.5 and 1.5, so it
    // blends to roughly 45 % white. The wide limits check that blending happens, not its exact
    // weights. The result is grey, so one channel is enough.
    uint8_t mid = ch(smooth.getPixel32(9, 5), 0);
    EXPECT_GT(mid, 60);
    EXPECT_LT(mid, 200);
}

// ---------------------------------------------------------------------------------------------
// The scene shared by the golden image and the SDL comparison

constexpr int kSceneW = 240, kSceneH = 180;

// Each part of the scene on its own, and all of them together.
std::vector<std::pair<const char*, std::function<void(Sprite&)>>> sceneParts() {
    // The order is the painting order and other tests rely on it: the opaque background comes
    // first, and the second child of the whole scene must be the plain Bitmap that the
    // unchanged-frame test casts to. Adding or removing drawn objects also changes the command
    // count in the golden test.
    return {
        {"bitmaps",
         [](Sprite& root) {
             // A calm background, so what lies on it stays easy to see in the golden image.
             auto bg = BitmapData::create(kSceneW, kSceneH, false, 0);
             for (int y = 0; y < kSceneH; ++y)
                 for (int x = 0; x < kSceneW; ++x)
                     bg->setPixel32(x, y, 0xFF000000 | uint32_t(60 + x / 2) << 16 | uint32_t(70 + y / 2) << 8 | 110);
             root.addChild(Bitmap::create(bg));
             auto t = Bitmap::create(pattern(60, 40, true, 2));
             t->setX(10);
             t->setY(10);
             root.addChild(t);
         }},
        {"gradient sprite",
         [](Sprite& root) {
             auto s = Sprite::create();
             Matrix m = Graphics::gradientBox(80, 50, 0.5);
             s->graphics().beginGradientFill(GradientType::Linear, {0xFF8800, 0x0044FF, 0x22CC22}, {1, 0.7, 1},
                                             {0, 128, 255}, &m);
             s->graphics().drawRoundRect(0, 0, 80, 50, 20);
             s->graphics().endFill();
             // The box at (0, 50) has its centre at (20, 70), the same as the circle drawn below,
             // so the gradient is concentric with it.
             Matrix r = Graphics::gradientBox(40, 40, 0, 0, 50);
             s->graphics().beginGradientFill(GradientType::Radial, {0xFFFFFF, 0x880088}, {1, 0.2}, {0, 255}, &r);
             // Set after the rounded rectangle is finished, so the outline belongs to the circle
             // alone.
             s->graphics().lineStyle(2, 0x000000);
             s->graphics().drawCircle(20, 70, 20);
             s->graphics().endFill();
             s->setX(140);
             s->setY(10);
             root.addChild(s);
         }},
        {"rotated alpha child",
         [](Sprite& root) {
             auto holder = Sprite::create();
             auto b = Bitmap::create(pattern(50, 30, false, 3), true);
             holder->addChild(b);
             holder->setX(80);
             holder->setY(70);
             // Rotation, scale and alpha are set on the parent, so the picture has to inherit all
             // of them.
             holder->setRotation(30);
             holder->setScaleX(1.3);
             holder->setScaleY(1.3);
             holder->setAlpha(0.6);
             root.addChild(holder);
         }},
        {"mask",
         [](Sprite& root) {
             auto b = Bitmap::create(pattern(70, 70, false, 4));
             b->setX(20);
             b->setY(100);
             auto m = Shape::create();
             m->graphics().beginFill(0);
             m->graphics().drawRect(0, 0, 40, 40);
             m->setX(50);
             m->setY(105);
             // The turned mask stays wholly inside the picture (about x 33 to 86, y 105 to 158),
             // so the visible outline comes from the mask alone, with slanted edges on all four
             // sides.
             m->setRotation(25);
             root.addChild(b);
             root.addChild(m);
             b->setMask(m);
         }},
        {"scroll rect",
         [](Sprite& root) {
             auto win = Sprite::create();
             win->addChild(Bitmap::create(pattern(120, 120, false, 5)));
             // The window is smaller than the picture on every side, so all four of its edges cut
             // through pixels.
             win->setScrollRect(Rect{30, 40, 50, 45});
             win->setX(110);
             win->setY(120);
             root.addChild(win);
         }},
        {"colour transform",
         [](Sprite& root) {
             auto b = Bitmap::create(pattern(40, 40, true, 6));
             b->setX(190);
             b->setY(80);
             // Halves red and adds 30 to green and 80 to blue. The picture has an alpha ramp, so
             // this also runs on translucent pixels.
             b->setColorTransform(ColorTransform{0.5, 1, 1, 1, 0, 30, 80, 0});
             root.addChild(b);
         }},
        {"filter",
         [](Sprite& root) {
             auto s = Shape::create();
             s->graphics().beginFill(0xFFEE00);
             // Drawn around the shape's own origin, so part of the drawing has negative
             // coordinates and its raster cannot start at (0, 0).
             s->graphics().drawCircle(0, 0, 14);
             s->graphics().endFill();
             s->setX(200);
             s->setY(150);
             s->setFilters({std::make_shared<GlowFilter>(0x00FFFF, 1, 6, 6, 2, 2),
                            std::make_shared<DropShadowFilter>(4, 45, 0, 0.8, 3, 3)});
             root.addChild(s);
         }},
    };
}

// Builds the part with the given index, or all of them for a negative one. An index past the end
// gives an empty root.
SpritePtr buildScene(int only = -1) {
    auto root = Sprite::create();
    auto parts = sceneParts();
    for (int i = 0; i < int(parts.size()); ++i)
        if (only < 0 || only == i) parts[i].second(*root);
    return root;
}

// Both back ends are fed lists made this way, so a difference between their frames comes from the
// rendering and not from the collecting.
RenderList listOf(const DisplayObject& root) {
    RenderList l;
    root.collect(l, RenderState{});
    return l;
}

BitmapDataPtr cairoFrame(const RenderList& list) {
    // Starts opaque black, so a part without the background is blended onto a defined colour.
    auto out = BitmapData::create(kSceneW, kSceneH, false, 0xFF000000);
    CairoRenderer().render(list, *out);
    return out;
}

TEST_F(RenderTest, CairoSceneMatchesItsGoldenImage) {
    auto root = buildScene();
    RenderList list = listOf(*root);
    // The tally is two pictures in the first part and one command from each of the other six. The
    // mask adds none, and the two filters on one object still give a single picture.
    EXPECT_EQ(list.commands.size(), 8u);  // one per picture, drawing and filtered object
    auto got = cairoFrame(list);
    fs::path golden = goldenDir() / "scene.png";
    // Tests whether the variable exists, not its value, so setting it to 0 also rewrites the
    // image.
    if (std::getenv("PB_UPDATE_GOLDEN")) {
        fs::create_directories(golden.parent_path());
        ASSERT_TRUE(got->savePng(golden.string()));
        // Ends the test as skipped, so a run that rewrote the image does not count as a successful
        // comparison.
        GTEST_SKIP() << "golden rewritten: " << golden;
    }
    auto want = BitmapData::load(golden.string());
    ASSERT_TRUE(want) << "missing golden " << golden << " (run with PB_UPDATE_GOLDEN=1)";
    Diff d = compare(*got, *want, 2);
    // No pixel may have a channel more than 2 away from the stored image. This is an EXPECT, not
    // an ASSERT, so that the line below still runs and saves the picture for inspection.
    EXPECT_EQ(d.over, 0) << "max " << d.max << " mean " << d.mean;
    if (d.over > 0) got->savePng((fs::temp_directory_path() / "pb-render-scene-got.png").string());
}

// One window for the SDL cases (an SDL process keeps its GL context cheap to reuse).
class SdlRenderTest : public RenderTest {
protected:
    // Runs before the fixture's own SetUp, so it has to quieten the trace itself while the window
    // is created.
    static void SetUpTestSuite() {
        setTraceQuiet(true);
        host = new SdlHost(kSceneW, kSceneH);
        setTraceQuiet(false);
    }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
    }
    // The base comes first, so the log is being captured before the renderer is touched. A skip
    // here keeps the test body from running, so the tests may use r without checking it.
    void SetUp() override {
        RenderTest::SetUp();
        if (!host->ok()) GTEST_SKIP() << "no GL renderer here";
        r = host->renderer();
        // The renderer is shared by the whole suite and remembers the last list. Without this, a
        // first frame equal to the one a previous test left behind could be skipped.
        r->invalidate();
    }
    // Draws a list in full and returns its pixels. They are read before present, because the
    // contents of the back buffer are not defined afterwards.
    BitmapDataPtr sdlFrame(const RenderList& list) {
        r->invalidate();
        EXPECT_TRUE(r->draw(list));
        auto px = r->readPixels();
        r->present();
        return px;
    }
    static SdlHost* host;
    // Borrowed from the host, which the suite deletes at its end; the fixture must not delete it.
    SdlRenderer* r = nullptr;
};
SdlHost* SdlRenderTest::host = nullptr;

TEST_F(SdlRenderTest, SceneMatchesTheCairoBackEndPartByPart) {
    auto parts = sceneParts();
    // Index -1 is the whole scene. The parts then follow one by one, so a failure names the
    // feature that differs.
    for (int i = -1; i < int(parts.size()); ++i) {
        const char* name = i < 0 ? "whole scene" : parts[i].first;
        auto root = buildScene(i);
        RenderList list = listOf(*root);
        auto want = cairoFrame(list);
        auto got = sdlFrame(list);
        ASSERT_TRUE(got);
        ASSERT_EQ(got->width(), kSceneW);
        // Only the anti-aliased edges of turned or clipped pictures differ between GL and pixman
        // (a fraction of a percent of the pixels); a blending or transform fault differs widely.
        Diff d = compare(*got, *want, 24);
        EXPECT_LT(d.mean, 0.5) << name;
        // The scene has 240 * 180 = 43200 pixels, so this allows fewer than 216 to be off by more
        // than 24.
        EXPECT_LT(d.over, 0.005) << name << " max " << d.max;
        // Repeats the two limits above to decide whether to save the pictures, so it has to change
        // along with them. The file number is i + 1, with 0 for the whole scene.
        if (d.over >= 0.005 || d.mean >= 0.5) {
            got->savePng((fs::temp_directory_path() / (std::string("pb-render-sdl-") + std::to_string(i + 1) + ".png")).string());
            want->savePng((fs::temp_directory_path() / (std::string("pb-render-cairo-") + std::to_string(i + 1) + ".png")).string());
        }
    }
}

// Follows the two counters through one long sequence, where each step depends on the state left by
// the one before.
TEST_F(SdlRenderTest, TexturesAreUploadedOnlyWhenTheirPictureChangesAndGoWithIt) {
    auto root = Sprite::create();
    auto pic = BitmapData::create(30, 30, true, 0xFFFF0000);
    auto a = Bitmap::create(pic);
    auto b = Bitmap::create(pic);  // same picture twice: one texture
    b->setX(40);
    root->addChild(a);
    root->addChild(b);
    sdlFrame(RenderList{});  // textures of earlier frames go
    // Uploads add up over the life of the shared renderer, so the test measures from the value
    // found here.
    uint64_t up0 = r->uploads();
    size_t tex0 = r->textureCount();
    EXPECT_EQ(tex0, 0u);
    sdlFrame(listOf(*root));
    EXPECT_EQ(r->uploads(), up0 + 1);
    EXPECT_EQ(r->textureCount(), tex0 + 1);
    a->setX(5);  // a move draws again but uploads nothing
    sdlFrame(listOf(*root));
    EXPECT_EQ(r->uploads(), up0 + 1);
    pic->setPixel32(0, 0, 0xFF00FF00);  // a new version is uploaded once
    auto px = sdlFrame(listOf(*root));
    EXPECT_EQ(r->uploads(), up0 + 2);
    // The first picture was moved to x = 5 above, so its pixel (0, 0) shows at (5, 0).
    EXPECT_TRUE(near(px->getPixel32(5, 0), 0xFF00FF00));
    sdlFrame(listOf(*root));
    EXPECT_EQ(r->uploads(), up0 + 2);
    // A colour-transformed picture is drawn from one transformed copy, uploaded once.
    ColorTransform tint;
    tint.setColor(0x0000FF);
    b->setColorTransform(tint);
    px = sdlFrame(listOf(*root));
    EXPECT_EQ(r->uploads(), up0 + 3);
    EXPECT_TRUE(near(px->getPixel32(45, 5), 0xFF0000FF));
    // Moving the tinted picture must reuse the transformed copy; a copy made anew for each frame
    // would raise the count here.
    b->setX(50);
    sdlFrame(listOf(*root));
    EXPECT_EQ(r->uploads(), up0 + 3);
    // The texture goes once the picture is gone (after the frame that last showed it).
    root->removeChildren();
    // The picture must lose its last owner before its texture can go. Clearing the root releases
    // the tree's references, and these three resets release the test's own.
    a.reset();
    b.reset();
    pic.reset();
    sdlFrame(listOf(*root));
    EXPECT_EQ(r->textureCount(), tex0);
    // A disposed picture loses its texture too, though someone still holds it.
    auto kept = BitmapData::create(8, 8, true, 0xFF0000FF);
    root->addChild(Bitmap::create(kept));
    sdlFrame(listOf(*root));
    EXPECT_EQ(r->textureCount(), tex0 + 1);
    // kept still points to the picture, so here the texture has to go because of the disposal and
    // not because the last reference disappeared.
    kept->dispose();
    sdlFrame(listOf(*root));
    EXPECT_EQ(r->textureCount(), tex0);
}

TEST_F(SdlRenderTest, AnUnchangedFrameIsNotDrawnAgain) {
    auto root = buildScene();
    // Gives the renderer a list to compare with. draw always counts as a drawn frame, while render
    // below first compares the new list with the last one and returns false on a match.
    EXPECT_TRUE(r->draw(listOf(*root)));
    r->present();
    uint64_t drawn = r->framesDrawn(), skipped = r->framesSkipped();
    EXPECT_FALSE(r->render(listOf(*root))) << "a list equal to the last one is skipped";
    EXPECT_EQ(r->framesDrawn(), drawn);
    EXPECT_EQ(r->framesSkipped(), skipped + 1);
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // Child 0 is the background and child 1 the small pattern picture. The cast is unchecked, so
    // the first scene part must keep adding them in this order.
    auto first = std::static_pointer_cast<Bitmap>(root->getChildAt(1));
    Change changes[] = {
        {"moved", [&] { first->setX(first->x() + 1); }},
        {"faded", [&] { first->setAlpha(0.9); }},
        {"pixels changed", [&] { first->bitmapData()->setPixel32(1, 1, 0xFF123456); }},
        {"invalidated", [&] { r->invalidate(); }},
    };
    // The changes pile up on the same scene. Each must cause one drawn frame and then a skipped
    // one, which shows that the list compared against is replaced after drawing. The last case
    // changes nothing in the scene, so the redraw comes from invalidate alone.
    for (auto& c : changes) {
        c.apply();
        EXPECT_TRUE(r->render(listOf(*root))) << c.name;
        EXPECT_FALSE(r->render(listOf(*root))) << c.name << ", then unchanged";
    }
}

TEST_F(SdlRenderTest, HostFramesOfAStillStageAreDrawnOnce) {
    auto shape = Shape::create();
    shape->graphics().beginFill(0xFF0000);
    shape->graphics().drawCircle(100, 100, 50);
    host->stage().addChild(shape);
    uint64_t drawn = r->framesDrawn();
    // Five steps with nothing moving must add one drawn frame, the one that first shows the shape.
    host->step(5);
    EXPECT_EQ(r->framesDrawn(), drawn + 1);
    EXPECT_EQ(shape->graphics().rasterCount(), 1u);
    shape->setX(10);
    host->step(1);
    EXPECT_EQ(r->framesDrawn(), drawn + 2);
    // The host outlives this test, so its stage has to be left empty for the next one.
    host->stage().removeChild(shape);
}

}  // namespace

TEST(BitmapSnapping, PicturesMoveToWholePixelsAsTheirSettingSays) {
    using Snap = pb::Bitmap::PixelSnapping;
    struct Case {
        const char* what;
        Snap snap;
        double scale, rotation;
        double wantX, wantY;  // where the picture's origin is drawn
    } cases[] = {
        {"never: stays where it is", Snap::Never, 1, 0, 10.4, 20.6},
        {"always: nearest pixel", Snap::Always, 1, 0, 10, 21},
        {"always, even scaled", Snap::Always, 2, 0, 10, 21},
        {"auto at its own size", Snap::Auto, 1, 0, 10, 21},
        {"auto scaled: not snapped", Snap::Auto, 2, 0, 10.4, 20.6},
        {"auto turned: not snapped", Snap::Auto, 1, 30, 10.4, 20.6},
    };
    for (const Case& c : cases) {
        auto b = pb::Bitmap::create(pb::BitmapData::create(8, 8, true, 0xFFFF0000));
        b->setPixelSnapping(c.snap);
        b->setX(10.4);
        b->setY(20.6);
        b->setScaleX(c.scale);
        b->setScaleY(c.scale);
        b->setRotation(c.rotation);
        pb::RenderList list;
        // Collecting includes the object's own transform, unlike drawing it into a picture, so the
        // picture can be tested without a parent.
        b->collect(list, pb::RenderState{});
        ASSERT_EQ(list.commands.size(), 1u) << c.what;
        // The origin (0, 0) maps to (tx, ty) whatever the scale or rotation, so the same two
        // fields serve all the cases.
        EXPECT_DOUBLE_EQ(list.commands[0].matrix.tx, c.wantX) << c.what;
        EXPECT_DOUBLE_EQ(list.commands[0].matrix.ty, c.wantY) << c.what;
    }
}
