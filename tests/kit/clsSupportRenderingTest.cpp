// Rendering helpers: shrink-to-fit text with its sizes, wrapping width and split lines; the glow
// outline's size and placement; nine-slice stretching; highlights; emptying a sprite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kit/clsSupport.h"
#include "platform/GlowFilter.h"
#include "platform/Shape.h"

namespace {

// The tests share one font, so differences in size and width come from the arguments under test.
EmbeddedFontPtr comic() { return EmbeddedFont::create("fontKLWComic"); }

// Sizes are compared first, so the loop never reads outside the smaller bitmap. The comparison is
// exact and includes alpha.
bool samePixels(const pb::BitmapData& a, const pb::BitmapData& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.getPixel32(x, y) != b.getPixel32(x, y)) return false;
    return true;
}

// Every pixel a different opaque colour, so each target pixel tells where it came from.
pb::BitmapDataPtr numbered(int w, int h) {
    // Red holds x * 20 and green y * 20, so the pixel at (2, 1) is 0xFF281407. Keep both sides at
    // 13 or less: 13 * 20 = 260 no longer fits a byte and would spill into the next channel.
    auto b = pb::BitmapData::create(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b->setPixel32(x, y, 0xFF000000u | uint32_t(x * 20) << 16 | uint32_t(y * 20) << 8 | 7);
    return b;
}

}  // namespace

TEST(clsSupportRenderingTest, ATextThatFitsKeepsItsSizeWithOneMetricsEntryPerLine) {
    auto r = clsSupport::CreateTextImages("Hi\nthere", comic(), 30.9, "center", 400, 400, false);
    // The fraction is cut off, not rounded: 30.9 gives 30.
    EXPECT_EQ(r.fontSize, 30);
    EXPECT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.text, "Hi\nthere");
    ASSERT_TRUE(r.bitmap);
    // White glyphs on a transparent ground.
    bool white = false;
    for (int y = 0; y < r.bitmap->height(); ++y)
        for (int x = 0; x < r.bitmap->width(); ++x) {
            // Partly transparent edge pixels are skipped. The flag makes sure at least one opaque
            // pixel was found, since an empty bitmap would otherwise pass the loop.
            uint32_t p = r.bitmap->getPixel32(x, y);
            if ((p >> 24) == 255) {
                white = true;
                EXPECT_EQ(p, 0xFFFFFFFFu);
            }
        }
    EXPECT_TRUE(white);
    EXPECT_EQ(r.bitmap->getPixel32(0, 0), 0u);
}

TEST(clsSupportRenderingTest, ShrinksOnePointAtATimeAndStopsAtFour) {
    auto fits = clsSupport::CreateTextImages("Options", comic(), 40, "center", 100, 60, false);
    EXPECT_LT(fits.fontSize, 40);
    // The bitmap is 4 wider than the text field, so the 4 is taken off before comparing with the
    // box.
    EXPECT_LE(fits.bitmap->width() - 4, 100);
    // One point more would not have fitted.
    auto bigger = clsSupport::CreateTextImages("Options", comic(), fits.fontSize + 1, "center", 10000, 60, false);
    EXPECT_GT(bigger.bitmap->width() - 4, 100);

    auto never = clsSupport::CreateTextImages("A text far too long for its box", comic(), 20, "left", 20, 10,
                                                       false);
    // 4 is the lowest size the shrinking reaches. The text is returned there even though it still
    // overflows, so callers can't take the box as an upper limit.
    EXPECT_EQ(never.fontSize, 4);
    EXPECT_GT(never.bitmap->width(), 20 + 4);

    // Below 4 nothing is fitted: the field keeps the box, so the bitmap is the box + 4.
    auto tiny = clsSupport::CreateTextImages("Small", comic(), 3, "left", 200, 50, false);
    EXPECT_EQ(tiny.fontSize, 3);
    EXPECT_EQ(tiny.bitmap->width(), 204);
    EXPECT_EQ(tiny.bitmap->height(), 54);
}

TEST(clsSupportRenderingTest, AlignmentIsReadInAnyCase) {
    // Mixed and lower case spellings must give identical pixels, not just similar positions.
    const std::pair<const char*, const char*> pairs[] = {{"Left", "left"}, {"CENTER", "center"}, {"Right", "right"}};
    for (auto& [mixed, lower] : pairs) {
        SCOPED_TRACE(mixed);
        auto a = clsSupport::CreateTextImages("One line\nand two", comic(), 24, mixed, 300, 100, false);
        auto b = clsSupport::CreateTextImages("One line\nand two", comic(), 24, lower, 300, 100, false);
        EXPECT_TRUE(samePixels(*a.bitmap, *b.bitmap));
    }
    // And the alignment is applied: the short second line starts further right when centred.
    auto l = clsSupport::CreateTextImages("One line\nand", comic(), 24, "left", 300, 100, false);
    auto c = clsSupport::CreateTextImages("One line\nand", comic(), 24, "center", 300, 100, false);
    // The margin of 10 px is more than rounding could explain, so the line really has been moved.
    EXPECT_GT(c.lines[1].x, l.lines[1].x + 10);
}

TEST(clsSupportRenderingTest, AWrappedFieldTakesItsWidestLinePlusFourPlusTheSize) {
    auto r = clsSupport::CreateTextImages("Would you like to read the story?", comic(), 46, "center", 300,
                                                   300, true);
    ASSERT_GE(r.lines.size(), 2u);
    double widest = 0;
    for (auto& l : r.lines) widest = std::max(widest, l.width);
    // With a widest line of 250.4 at size 46 the field would be ceil(250.4 + 4 + 46) = 301 and the
    // bitmap 305. The final size after shrinking is used, not the one asked for.
    EXPECT_EQ(r.bitmap->width(), int(std::ceil(widest + 4 + r.fontSize)) + 4);

    // Short lines make the field narrower than its box.
    auto narrow = clsSupport::CreateTextImages("Short\nA bit longer", comic(), 20, "left", 300, 300, true);
    ASSERT_EQ(narrow.lines.size(), 2u);
    double longer = std::max(narrow.lines[0].width, narrow.lines[1].width);
    EXPECT_EQ(narrow.bitmap->width(), int(std::ceil(longer + 4 + 20)) + 4);
    // Shows that the field was cut down to its lines; one that kept its box would give a bitmap of
    // 304.
    EXPECT_LT(narrow.bitmap->width(), 200);
}

TEST(clsSupportRenderingTest, SplitLinesEndEveryLineWithANewlineAndNoCarriageReturn) {
    const std::string input = "one two three four five six\nseven";
    // The last argument asks for the text back with its wraps written out as newlines. The same
    // call with false, further down, returns the input as it came even though it is drawn wrapped.
    auto r = clsSupport::CreateTextImages(input, comic(), 30, "left", 150, 400, true, false, true);
    ASSERT_GE(r.lines.size(), 3u);  // at least one wrapped line and the line break
    // One newline fewer than there are lines, so the last line has none after it.
    EXPECT_EQ(std::count(r.text.begin(), r.text.end(), '\n'), long(r.lines.size()) - 1);
    EXPECT_EQ(r.text.find('\r'), std::string::npos);
    std::string words = r.text;
    // Wrapping may leave a space beside the new line break. Turning newlines into spaces and
    // merging runs of them leaves just the words and their order to compare.
    std::replace(words.begin(), words.end(), '\n', ' ');
    words.erase(std::unique(words.begin(), words.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
                words.end());
    EXPECT_EQ(words, "one two three four five six seven");

    auto kept = clsSupport::CreateTextImages(input, comic(), 30, "left", 150, 400, true, false, false);
    EXPECT_EQ(kept.text, input);
    // A null font is accepted and gives a result without a bitmap.
    EXPECT_TRUE(clsSupport::CreateTextImages("x", nullptr, 30, "left", 100, 100).bitmap == nullptr);
}

TEST(clsSupportRenderingTest, GlowGrowsByItsSizeAndKeepsTheSourceAtTheOffset) {
    auto src = pb::BitmapData::create(100, 40, true, 0);
    // The red block covers x 10..89 and y 10..29, leaving a transparent border of 10 px. The glow
    // can thus be seen beside the block, while the corners stay out of its reach.
    src->fillRect({10, 10, 80, 20}, 0xFFFF0000);
    auto out = clsSupport::CreateBitmapDataGlow(src, 3, 0x00FF00);
    ASSERT_TRUE(out);
    // The size is added on both sides: 100 + 2 * 3 = 106 and 40 + 2 * 3 = 46. A source pixel at
    // (x, y) is found at (x + 3, y + 3).
    EXPECT_EQ(out->width(), 106);
    EXPECT_EQ(out->height(), 46);
    EXPECT_EQ(out->getPixel32(3 + 50, 3 + 20), 0xFFFF0000u);
    EXPECT_EQ(out->getPixel32(3 + 10, 3 + 10), 0xFFFF0000u);
    uint32_t beside = out->getPixel32(3 + 9, 3 + 20);  // just left of the red block
    EXPECT_EQ(beside & 0xFFFFFF, 0x00FF00u);
    EXPECT_GT(beside >> 24, 128u);
    EXPECT_EQ(out->getPixel32(0, 0), 0u);  // far from the block
    EXPECT_EQ(src->width(), 100);          // the source is only read
    EXPECT_EQ(src->getPixel32(0, 0), 0u);

    // The last argument knocks the source out: its own area becomes transparent and just the
    // outline around it is kept.
    auto knocked = clsSupport::CreateBitmapDataGlow(src, 3, 0x00FF00, true);
    EXPECT_EQ(knocked->getPixel32(3 + 50, 3 + 20) >> 24, 0u);
    EXPECT_EQ(knocked->getPixel32(3 + 9, 3 + 20) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(clsSupport::CreateBitmapDataGlow(nullptr, 3), nullptr);
}

TEST(clsSupportRenderingTest, NineSliceCopiesCornersAndRepeatsTheMiddleColumnRowAndPixel) {
    auto src = numbered(5, 5);
    // The size is cut to whole pixels, so 20.9 gives a width of 20.
    auto out = clsSupport::CreateDialogBitmapData(src, 20.9, 10);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->width(), 20);
    ASSERT_EQ(out->height(), 10);
    // Where each target pixel comes from: corners 3 x 3, edges and centre from column / row 3.
    auto from = [](int v, int size, int srcSize) {
        // For width 20 from a source of 5: 2 stays 2, 10 becomes 3, 17 becomes 5 - 3 + 0 = 2 and
        // 19 becomes 4. The right corner starts at source column 2, so in a source this small the
        // two corners share that column.
        if (v < 3) return v;
        if (v >= size - 3) return srcSize - 3 + (v - (size - 3));
        return 3;
    };
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(out->getPixel32(x, y), src->getPixel32(from(x, 20, 5), from(y, 10, 5))) << x << "," << y;
}

TEST(clsSupportRenderingTest, NineSliceToItsOwnSizeGivesTheSourceBack) {
    // At a size of 4 the corner blocks overlap, as 3 + 3 is more than 4. The copy must still give
    // each pixel its own source, and 7 x 4 mixes an overlapping side with one that has a middle.
    for (auto [w, h] : {std::pair{5, 5}, std::pair{4, 4}, std::pair{7, 4}}) {
        SCOPED_TRACE(w * 10 + h);
        auto src = numbered(w, h);
        src->setPixel32(1, 1, 0x80FFFFFF);  // a half-transparent pixel is copied, not blended
        auto out = clsSupport::CreateDialogBitmapData(src, w, h);
        EXPECT_TRUE(samePixels(*out, *src));
    }
    EXPECT_EQ(clsSupport::CreateDialogBitmapData(nullptr, 10, 10), nullptr);
    // A target without width gives null as well, even when the source is usable.
    EXPECT_EQ(clsSupport::CreateDialogBitmapData(numbered(3, 3), 0, 10), nullptr);
}

TEST(clsSupportRenderingTest, DialogBackgroundReusesABitmapOfTheRightSizeAfterClearingIt) {
    auto src = numbered(5, 5);
    // Source pixel (2, 2) lands on target pixel (2, 2), because the first three columns and rows
    // are copied one to one.
    src->setPixel32(2, 2, 0);  // transparent in the corner block
    pb::Bitmap target;
    clsSupport::CreateDialogBackground(target, src, 20, 10);
    auto made = target.bitmapData();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->width(), 20);

    // Fills the reused bitmap with a colour the source doesn't contain, so whatever the next call
    // fails to overwrite or clear stays visible.
    made->fillRect(made->rect(), 0xFF00FF00);  // stale pixels
    clsSupport::CreateDialogBackground(target, src, 20, 10);
    // The same size must keep the same bitmap object; a width of 30 instead of 20 then forces a
    // new one.
    EXPECT_EQ(target.bitmapData(), made);
    EXPECT_EQ(made->getPixel32(2, 2), 0u);  // cleared, not left green
    EXPECT_EQ(made->getPixel32(10, 5), src->getPixel32(3, 3));

    clsSupport::CreateDialogBackground(target, src, 30, 10);
    EXPECT_NE(target.bitmapData(), made);
    EXPECT_EQ(target.bitmapData()->width(), 30);
    EXPECT_EQ(made->width(), 20);  // the old one is let go, not disposed
}

TEST(clsSupportRenderingTest, HighlightMovesOpaquePixelsTowardTheColourByTheOpacity) {
    auto src = pb::BitmapData::create(3, 1, true, 0);
    src->setPixel32(0, 0, 0xFFFF0000);
    src->setPixel32(1, 0, 0x800000FF);
    const struct {
        double opacity;
        uint32_t opaque;
    } cases[] = {{0, 0xFFFF0000}, {1, 0xFFFFFFFF}, {0.35, 0xFFFF5959}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.opacity);
        auto out = clsSupport::CreateHighlightedImage(src, 0xFFFFFF, c.opacity);
        uint32_t p = out->getPixel32(0, 0);
        // Compares channel by channel with a tolerance of 1 for rounding. Red moved 0.35 of the
        // way to white has green and blue at 0.35 * 255 = 89.25, or 0x59, while its red stays at
        // 255.
        for (int s = 0; s < 32; s += 8) EXPECT_NEAR(int((p >> s) & 0xFF), int((c.opaque >> s) & 0xFF), 1);
        EXPECT_EQ(out->getPixel32(2, 0), 0u);  // transparent stays transparent
        // A half-transparent pixel: the layer, as opaque as the pixel, composited over it.
        const double a = 128 / 255.0, layer = a * c.opacity;
        // At opacity 0.35 the pixel's own alpha is 0.502 and the layer's 0.176, so the result is
        // 0.176 + 0.502 * 0.824 = 0.589, an alpha of about 150. At opacity 0 it stays at 128.
        EXPECT_NEAR(double(out->getPixel32(1, 0) >> 24), 255 * (layer + a * (1 - layer)), 1);
    }
    EXPECT_TRUE(samePixels(*clsSupport::CreateHighlightedImage(src, 0xFFFFFF, 0), *src));
    EXPECT_EQ(src->getPixel32(0, 0), 0xFFFF0000u);
}

TEST(clsSupportRenderingTest, DisposeOfSpriteEmptiesAndDetachesWithoutDestroyingChildren) {
    auto parent = pb::Sprite::create();
    auto s = pb::Sprite::create();
    auto a = pb::Shape::create(), b = pb::Shape::create();
    s->addChild(a);
    s->addChild(b);
    s->graphics().beginFill(0xFF0000);
    s->graphics().drawRect(0, 0, 10, 10);
    s->graphics().endFill();
    // Filters, position, scale and rotation are all given values other than their defaults, so
    // that each reset checked below has something to undo.
    s->setFilters({std::make_shared<pb::GlowFilter>()});
    s->setX(5);
    s->setScaleX(2);
    s->setRotation(30);
    parent->addChild(s);

    clsSupport::DisposeOfSprite(s.get());
    EXPECT_EQ(s->numChildren(), 0);
    // The local pointers still own both shapes, so this shows that they were detached and can be
    // added elsewhere.
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(s->graphics().empty());
    EXPECT_TRUE(s->filters().empty());
    EXPECT_EQ(s->parent(), nullptr);
    EXPECT_EQ(parent->numChildren(), 0);
    // The matrix is back at identity, so a sprite that is used again starts without the old
    // position, scale or rotation.
    EXPECT_EQ(s->localMatrix(), pb::Matrix{});

    auto alone = pb::Sprite::create();
    // A sprite without a parent and a null pointer are both accepted, so callers needn't check for
    // either.
    clsSupport::DisposeOfSprite(alone.get());
    EXPECT_EQ(alone->parent(), nullptr);
    clsSupport::DisposeOfSprite(nullptr);
}
