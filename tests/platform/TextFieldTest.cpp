// Text fields: measured characters agree with drawn ink, wrapping, self-sizing, spacing, typing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/Log.h"
#include "platform/TextField.h"
#include "support/TraceCapture.h"

using pb::BitmapData;
using pb::Rect;
using pb::TextAlign;
using pb::TextField;
using pb::TextFormat;

namespace {

// Checks text fields from two sides: the numbers they report (character boxes, line metrics, text
// size) and the pixels they draw. The helpers form a chain: a format goes into a field, the field
// is drawn into a transparent picture, and the ink found there is converted back to field
// coordinates, where it can be compared with the reported boxes. Other tests cover wrapping,
// self-sizing, reuse of the drawn picture, typing, focus and repair of bad input. Expected
// positions rest on a 2 px gutter on each side of the box, which is the 4 added to text sizes
// throughout.
TextFormat format(double size = 24, TextAlign align = TextAlign::Left, const char* font = "fontKLWComic") {
    TextFormat f;
    f.font = font;
    f.size = size;
    f.align = align;
    return f;
}

// Builds a field 300 high; `wrap` turns on both word wrap and multi-line. The format must be set
// before the text, because a default format applies only to text set later.
std::shared_ptr<TextField> field(const std::string& text, const TextFormat& f, double width = 400,
                                 bool wrap = false) {
    auto tf = TextField::create();
    tf->setWordWrap(wrap);
    tf->setMultiline(wrap);
    tf->setDefaultTextFormat(f);
    tf->setWidth(width);
    tf->setHeight(300);
    tf->setText(text);
    return tf;
}

// Alpha is the top byte of the 32-bit pixel: 0xFFFFEE00 gives 255.
int alphaAt(const BitmapData& bd, int x, int y) { return int(bd.getPixel32(x, y) >> 24); }

// The ink (alpha >= 48) drawn in [x0, x1) x [y0, y1) of a picture drawn at `scale`, in field
// coordinates of pixel centres; none when nothing is drawn there.
std::optional<Rect> inkIn(const BitmapData& pic, double scale, double x0, double x1, double y0, double y1) {
    // The bounds start inverted, so the first ink pixel sets all four, and if there is none r
    // stays below l.
    double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
    // Rounding outwards visits pixels that the range only partly covers; the test on their centres
    // then decides.
    for (int py = int(std::floor(y0 * scale)); py < int(std::ceil(y1 * scale)); ++py)
        for (int px = int(std::floor(x0 * scale)); px < int(std::ceil(x1 * scale)); ++px) {
            // At scale 2, pixel 3 has its centre at (3 + 0.5) / 2 = 1.75 in field coordinates.
            double x = (px + 0.5) / scale, y = (py + 0.5) / scale;
            // The range is half open, so a pixel centred exactly on the border between two letters
            // counts for one of them only.
            if (x < x0 || x >= x1 || y < y0 || y >= y1 || alphaAt(pic, px, py) < 48) continue;
            l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
        }
    // A single ink pixel gives r == l, which still counts as ink and yields a rectangle of zero
    // size.
    if (r < l) return std::nullopt;
    // The size runs from centre to centre: at scale 1, ink in pixels 3 to 7 spans 3.5 to 7.5 and
    // is 4 wide, not 5.
    return Rect{l, t, r - l, b - t};
}

// Draws the whole box, rounded up to full pixels, so a box of 150 x 300 at scale 2 gives 300 x
// 600. The picture starts fully transparent, so that any alpha found in it comes from the field.
std::shared_ptr<BitmapData> drawn(const TextField& tf, double scale) {
    auto pic = BitmapData::create(int(std::ceil(tf.boxWidth() * scale)), int(std::ceil(tf.boxHeight() * scale)), true, 0);
    pic->draw(tf, pb::Matrix{scale, 0, 0, scale, 0, 0});
    return pic;
}

}  // namespace

// Single-letter words keep every letter's ink apart from its neighbours': the ink between the
// middles of the spaces around a letter is that letter's alone. Glyphs may overhang their advance
// (this font's "j" reaches 2.6 px left of it), so each letter's ink is compared, relative to its
// reported box, with the same letter drawn alone in a field of the same format: any difference is
// the paragraph drawn somewhere other than where it was measured (wrapped lines, leading,
// alignment, scale). The ink's centre must also lie inside the box, which catches an offset that
// would move the lone letter too.
TEST(TextField, CharacterBoundsHoldTheDrawnInk) {
    struct Case {
        const char* name;
        TextAlign align;
        double letterSpacing, leading, scale;
        bool wrap;
    } cases[] = {
        {"left, wrapped", TextAlign::Left, 0, 0, 1, true},
        {"centred, wrapped, spaced", TextAlign::Center, 4, 8, 1, true},
        {"right, wrapped, drawn at 2x", TextAlign::Right, 0, 3, 2, true},
        {"centred, one line, drawn at 1.5x", TextAlign::Center, 2, 0, 1.5, false},
    };
    // Letters sit at even indices and spaces at odd ones, which is why the loop below steps by two
    // and finds a letter's spaces at i - 1 and i + 1.
    const std::string text = "W i g M q A j x Q b k H y";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextFormat f = format(28, c.align);
        f.letterSpacing = c.letterSpacing;
        f.leading = c.leading;
        auto tf = field(text, f, c.wrap ? 150 : 600, c.wrap);
        if (c.wrap) {
            // With fewer lines the wrapped cases would hardly test wrapping, so the width of 150
            // has to force breaks.
            ASSERT_GE(tf->numLines(), 3);
        }
        auto pic = drawn(*tf, c.scale);
        // Pango spaces letters by half the spacing on either side, except at a line's ends.
        const double tolerance = 1.0 + c.letterSpacing / 2;

        int n = tf->length();
        bool sawWrappedLetter = false;
        for (int i = 0; i < n; i += 2) {
            SCOPED_TRACE("letter " + std::to_string(i) + " '" + text.substr(i, 1) + "'");
            auto r = tf->getCharBoundaries(i);
            ASSERT_TRUE(r);
            // A box lower than the first character's belongs to a later line. The flag proves that
            // letters after a wrap were really compared.
            if (i > 0 && tf->getCharBoundaries(0)->y < r->y) sawWrappedLetter = true;
            auto prev = i > 0 ? tf->getCharBoundaries(i - 1) : std::nullopt;
            auto next = i + 1 < n ? tf->getCharBoundaries(i + 1) : std::nullopt;
            // A space counts as a neighbour only if its box has the same y. A letter that starts
            // or ends its line is searched up to the edge of the box instead, since a space on
            // another line says nothing about this one.
            double left = prev && prev->y == r->y ? prev->x + prev->width / 2 : 0;
            double right = next && next->y == r->y ? next->x + next->width / 2 : tf->boxWidth();
            auto ink = inkIn(*pic, c.scale, left, right, r->y, r->bottom());
            // Stops here on a miss, because the lines below dereference the optional.
            ASSERT_TRUE(ink) << "no ink near the box " << r->x << "," << r->y << " " << r->width << "x" << r->height;
            double cx = ink->x + ink->width / 2, cy = ink->y + ink->height / 2;
            EXPECT_TRUE(r->contains(cx, cy)) << "ink centre " << cx << "," << cy << " outside " << r->x << "," << r->y
                                             << " " << r->width << "x" << r->height;

            // The lone letter keeps the alignment, so it may sit elsewhere in its 100 px box.
            // Subtracting each letter's own box position below removes that difference.
            auto alone = field(text.substr(i, 1), f, 100, false);
            auto r0 = *alone->getCharBoundaries(0);
            auto ink0 = inkIn(*drawn(*alone, c.scale), c.scale, 0, alone->boxWidth(), r0.y, r0.bottom());
            ASSERT_TRUE(ink0);
            // Sideways the tolerance grows with the spacing: 4 px allows 1 + 2 = 3, because a lone
            // letter is at both ends of its line and an inner one is not. Spacing does not move
            // ink vertically, so those checks stay at 1 px.
            EXPECT_NEAR(ink->left() - r->x, ink0->left() - r0.x, tolerance);
            EXPECT_NEAR(ink->right() - r->x, ink0->right() - r0.x, tolerance);
            EXPECT_NEAR(ink->top() - r->y, ink0->top() - r0.y, 1.0);
            EXPECT_NEAR(ink->bottom() - r->y, ink0->bottom() - r0.y, 1.0);
        }
        if (c.wrap) {
            EXPECT_TRUE(sawWrappedLetter);
        }
    }
}

TEST(TextField, CharIndexAtPointRoundTripsAndMissesOffText) {
    // Centring and the leading of 12 leave empty areas beside and between the lines, which the
    // misses below need.
    TextFormat f = format(24, TextAlign::Center);
    f.leading = 12;
    auto tf = field("Tap a word,\nor two", f, 220, true);
    // Counts the boxes found, since the `continue` below would otherwise let the test pass with no
    // boxes at all.
    int hits = 0;
    for (int i = 0; i < tf->length(); ++i) {
        auto r = tf->getCharBoundaries(i);
        if (!r) continue;
        ++hits;
        EXPECT_EQ(tf->getCharIndexAtPoint(r->x + r->width / 2, r->y + r->height / 2), i);
    }
    EXPECT_EQ(hits, tf->length() - 1) << "every character but the line break has a box";
    // "Tap a word," fills indices 0 to 10, so the break is 11 and the second line starts at 12.
    EXPECT_FALSE(tf->getCharBoundaries(11)) << "the line break";
    EXPECT_FALSE(tf->getCharBoundaries(-1));
    EXPECT_FALSE(tf->getCharBoundaries(tf->length()));

    auto first = *tf->getCharBoundaries(0), last = *tf->getCharBoundaries(tf->length() - 1);
    auto line0 = tf->getLineMetrics(0);
    // Each point is placed relative to measured boxes, so the cases do not depend on font metrics.
    // The leading is 12, so 6 below ascent plus descent is the middle of the gap between the
    // lines.
    struct Miss {
        const char* where;
        double x, y;
    } misses[] = {
        {"outside the box", -5, -5},
        {"in the gutter", 1, 1},
        {"left of a centred line", first.x - 3, first.y + 5},
        {"right of the last character", last.right() + 3, last.y + 5},
        {"in the leading between lines", first.x + 2, first.y + line0.ascent + line0.descent + 6},
        {"below the text", first.x + 2, last.bottom() + 5},
    };
    for (const Miss& m : misses) EXPECT_EQ(tf->getCharIndexAtPoint(m.x, m.y), -1) << m.where;
}

TEST(TextField, WordWrapBreaksAtTheBoxWidth) {
    TextFormat f = format(20);
    // Measure the words first so the box holds "one two" but not "one two three".
    double twoWords = field("one two", f)->textWidth(), threeWords = field("one two three", f)->textWidth();
    // The box below leaves 5 px beyond the two words; this guard of 10 makes sure that the third
    // word cannot fit into it.
    ASSERT_LT(twoWords + 10, threeWords);
    // 4 covers the two gutters and 5 is slack against rounding.
    auto tf = field("one two three four", f, twoWords + 4 + 5, true);
    ASSERT_EQ(tf->numLines(), 3);
    // The space at a wrap stays at the end of its line, so joining the lines loses no character.
    EXPECT_EQ(tf->getLineText(0), "one two ");
    EXPECT_EQ(tf->getLineText(1), "three ");
    EXPECT_EQ(tf->getLineText(2), "four");

    // Line breaks of either kind end a line, read back as "\r".
    auto breaks = field("ab\ncd\r\nef\rgh", f, 400, true);
    // "\r\n" counts as one break; counted as two it would give five lines.
    ASSERT_EQ(breaks->numLines(), 4);
    EXPECT_EQ(breaks->getLineText(0), "ab\r");
    EXPECT_EQ(breaks->getLineText(1), "cd\r");
    EXPECT_EQ(breaks->getLineText(2), "ef\r");
    EXPECT_EQ(breaks->getLineText(3), "gh");

    // Without wrapping a long text stays on one line, overflowing the box.
    auto oneLine = field("one two three four five six seven", f, 60, false);
    EXPECT_EQ(oneLine->numLines(), 1);
    EXPECT_GT(oneLine->textWidth(), 60);

    // Created only now, so that the count covers just the two bad line indices below.
    TraceCapture log;
    // Three lines have indices 0 to 2, so 3 is the first invalid one. Bad indices give an empty
    // result and a trace line instead of failing.
    EXPECT_EQ(tf->getLineText(3), "");
    EXPECT_EQ(tf->getLineMetrics(-1).height, 0);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(TextField, LinesAreAlignedInTheBox) {
    for (bool wrap : {false, true}) {
        for (TextAlign a : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
            SCOPED_TRACE(std::string(wrap ? "wrapped " : "unwrapped ") + std::to_string(int(a)));
            TextFormat f = format(20, a);
            f.leftMargin = 6;
            f.rightMargin = 10;
            // The unwrapped field is not multi-line either, yet has two lines: a break in text
            // that is set counts in any field, unlike a typed one.
            auto tf = field("short\nthe longer line", f, 300, wrap);
            ASSERT_EQ(tf->numLines(), 2);
            for (int i = 0; i < 2; ++i) {
                auto m = tf->getLineMetrics(i);
                double inner = 300 - 4 - 6 - 10;
                double expect = a == TextAlign::Left     ? 2 + 6
                                : a == TextAlign::Center ? 2 + 6 + (inner - m.width) / 2
                                                         : 2 + 6 + inner - m.width;
                EXPECT_NEAR(m.x, expect, 0.6) << "line " << i;
                // Index 6 follows the five letters of "short" and the break.
                EXPECT_NEAR(tf->getCharBoundaries(i == 0 ? 0 : 6)->x, m.x, 0.6) << "first character of line " << i;
            }
        }
    }
}

TEST(TextField, AutoSizeKeepsItsEdgeInPlace) {
    using AS = TextField::AutoSize;
    for (AS mode : {AS::Left, AS::Center, AS::Right}) {
        SCOPED_TRACE(int(mode));
        auto tf = field("Hello", format(30), 300);
        tf->setX(100);
        tf->setY(40);
        tf->setAutoSize(mode);
        // Reads the position and width anew at each call, so the same check works before and after
        // the text grows.
        auto keptEdge = [&] {
            return mode == AS::Left ? tf->x() : mode == AS::Center ? tf->x() + tf->width() / 2 : tf->x() + tf->width();
        };
        // The box starts at x = 100 and is 300 wide, so its left edge, middle and right edge are
        // 100, 250 and 400. Centred text 60 wide would give a box of 64 at x = 218.
        double expected = mode == AS::Left ? 100 : mode == AS::Center ? 250 : 400;
        EXPECT_NEAR(tf->width(), tf->textWidth() + 4, 1e-9);
        EXPECT_NEAR(tf->height(), tf->textHeight() + 4, 1e-9);
        EXPECT_NEAR(keptEdge(), expected, 1e-9);
        tf->setText("Hello, a much longer text");
        EXPECT_NEAR(tf->width(), tf->textWidth() + 4, 1e-9);
        EXPECT_NEAR(keptEdge(), expected, 1e-9);
        EXPECT_EQ(tf->y(), 40);
    }

    // Wrapped: only the height follows the text; the box keeps its width and place.
    auto wrapped = field("several words that wrap over more than one line", format(30), 200, true);
    wrapped->setX(10);
    wrapped->setAutoSize(AS::Center);
    EXPECT_GT(wrapped->numLines(), 1);
    EXPECT_EQ(wrapped->width(), 200);
    EXPECT_EQ(wrapped->x(), 10);
    EXPECT_NEAR(wrapped->height(), wrapped->textHeight() + 4, 1e-9);

    // Switched off, the box stays at whatever size it had.
    wrapped->setAutoSize(AS::None);
    // Height is compared with itself, because its value depends on how the longer text wrapped.
    double h = wrapped->height();
    wrapped->setText("short");
    EXPECT_EQ(wrapped->height(), h);
}

TEST(TextField, LetterSpacingAndLeadingGrowTheText) {
    TextFormat plain = format(24);
    TextFormat spaced = plain;
    spaced.letterSpacing = 5;
    double w0 = field("abcdef", plain)->textWidth(), w1 = field("abcdef", spaced)->textWidth();
    // Six letters have five gaps. The bounds, 25 to 30, leave open whether the line's ends receive
    // spacing too.
    EXPECT_GE(w1 - w0, 5 * 5 - 0.5);
    EXPECT_LE(w1 - w0, 6 * 5 + 0.5);

    TextFormat led = plain;
    led.leading = 10;
    auto a = field("one\ntwo\nthree", plain), b = field("one\ntwo\nthree", led);
    EXPECT_NEAR(b->textHeight() - a->textHeight(), 2 * 10, 0.05) << "leading between lines, not after the last";
    auto m = b->getLineMetrics(1);
    EXPECT_EQ(m.leading, 10);
    EXPECT_NEAR(m.height, m.ascent + m.descent + 10, 1e-9);
    // Index 4 is the "t" of "two". The distance between the tops of two lines is the full line
    // height, leading included.
    EXPECT_NEAR(b->getCharBoundaries(4)->y - b->getCharBoundaries(0)->y, b->getLineMetrics(0).height, 0.05);
    // Leading adds to the height but must leave ascent and descent as they are in the plain field.
    EXPECT_NEAR(m.ascent + m.descent, a->getLineMetrics(1).height, 1e-9);
}

TEST(TextField, SizeIsPixelsAndWidthSetsTheBox) {
    auto small = field("Hxg", format(20)), big = field("Hxg", format(40));
    EXPECT_NEAR(big->textWidth(), 2 * small->textWidth(), 0.1) << "unhinted: width scales with size";
    auto m = small->getLineMetrics(0);
    // For size 20 the line must be 18 to 32 px high, a range wide enough for the font's own
    // proportions.
    EXPECT_GT(m.ascent + m.descent, 20 * 0.9);
    EXPECT_LT(m.ascent + m.descent, 20 * 1.6);

    auto tf = field("Hello", format(20), 100);
    // Called through the base class, setWidth must still resize the box and leave the scale at 1.
    pb::DisplayObject& asObject = *tf;
    asObject.setWidth(250);
    EXPECT_EQ(tf->scaleX(), 1);
    EXPECT_EQ(tf->boxWidth(), 250);
    EXPECT_EQ(tf->width(), 250);
    tf->setScaleX(2);
    tf->setWidth(300);  // in the parent's coordinates
    // 300 in the parent at scale 2 is a box of 150. The hit points below are in the field's own
    // coordinates, so the box ends between 149 and 151.
    EXPECT_EQ(tf->boxWidth(), 150);
    EXPECT_TRUE(tf->hitContent({149, 10}, true));
    EXPECT_FALSE(tf->hitContent({151, 10}, false));
}

// A renderer uploads a picture again when the command names another picture or a new version
// of the same one, so that pair is what "redrawn" means here.
TEST(TextField, PictureIsRedrawnOnlyWhenSomethingShownChanged) {
    using Change = std::function<void(TextField&)>;
    // Collects the field's single draw command at a given scale. The empty fallback keeps a failed
    // count from indexing an empty vector.
    auto draw = [](const TextField& tf, double scale) {
        pb::RenderList list;
        pb::RenderState st;
        st.matrix = {scale, 0, 0, scale, 0, 0};
        tf.collect(list, st);
        EXPECT_EQ(list.commands.size(), 1u);
        return list.commands.empty() ? pb::DrawCommand{} : list.commands[0];
    };
    auto same = [](const pb::DrawCommand& a, const pb::DrawCommand& b) {
        return a.bitmap == b.bitmap && a.version == b.version;
    };
    // Each case gets a new field, so that no change carries over to the next. It is an input
    // field, which the focus, caret and selection cases need.
    auto fresh = [] {
        auto tf = field("Cached", format(20), 120);
        tf->setType(TextField::Type::Input);
        return tf;
    };
    struct Case {
        const char* what;
        Change change;
        bool shown;
    } cases[] = {
        {"new text", [](TextField& t) { t.setText("Changed"); }, true},
        {"a new colour", [](TextField& t) { auto f = t.getTextFormat(); f.color = 0xFF0000; t.setTextFormat(f); }, true},
        {"a background", [](TextField& t) { t.setBackground(true); }, true},
        {"a border", [](TextField& t) { t.setBorder(true); }, true},
        {"a narrower box", [](TextField& t) { t.setWidth(60); }, true},
        {"focus with its caret", [](TextField& t) { t.setFocus(true); }, true},
        {"moving", [](TextField& t) { t.setX(30); t.setY(7); }, false},
        {"the same text again", [](TextField& t) { t.setText("Cached"); }, false},
        {"the same format again", [](TextField& t) { t.setTextFormat(t.getTextFormat()); }, false},
        {"a format for later text", [](TextField& t) { t.setDefaultTextFormat(format(40)); }, false},
        {"the background colour while none is shown", [](TextField& t) { t.setBackgroundColor(0x123456); }, false},
        {"the same box width", [](TextField& t) { t.setWidth(120); }, false},
        {"a restriction", [](TextField& t) { t.setRestrict(std::string("0-9")); }, false},
        {"a selection while unfocused", [](TextField& t) { t.setSelection(0, 2); }, false},
    };
    for (const Case& c : cases) {
        auto tf = fresh();
        auto before = draw(*tf, 1);
        // Without this baseline, a field that redraws every time would pass all the cases that
        // expect a new picture.
        ASSERT_TRUE(same(before, draw(*tf, 1))) << "drawing twice reuses the picture";
        c.change(*tf);
        EXPECT_EQ(!same(before, draw(*tf, 1)), c.shown) << c.what;
    }

    // From here on the order matters: the same field is drawn at 1, 2, 1.99 and 3, and each result
    // depends on the picture kept from the draw before.
    auto tf = fresh();
    auto once = draw(*tf, 1);
    EXPECT_EQ(once.bitmap->width(), 120);
    auto twice = draw(*tf, 2);
    EXPECT_EQ(twice.bitmap->width(), 240) << "drawn at the shown scale";
    EXPECT_NEAR(twice.matrix.a, 1.0, 1e-9) << "and shown one to one";
    EXPECT_TRUE(same(draw(*tf, 1.99), twice)) << "a slightly smaller scale reuses the picture";
    auto thrice = draw(*tf, 3);
    EXPECT_FALSE(same(thrice, twice)) << "a larger scale draws again";
    EXPECT_GE(thrice.bitmap->width(), 360) << "never enlarged";
    // 120 x 3 = 360 is the exact size, and 5% more allows up to 378. The margin leaves room for
    // scales rounded up in steps.
    EXPECT_LE(thrice.bitmap->width(), 360 * 1.05) << "at most a small step above the shown scale";
}

TEST(TextField, DrawsInItsColourWeightAndBox) {
    // Counts pixels that are at least half opaque, as a measure of stroke weight.
    auto inkCount = [](const BitmapData& pic) {
        int n = 0;
        for (int y = 0; y < pic.height(); ++y)
            for (int x = 0; x < pic.width(); ++x) n += alphaAt(pic, x, y) >= 128;
        return n;
    };
    TextFormat f = format(30);
    f.color = 0x3366CC;
    auto tf = field("Hello", f, 200);
    auto pic = drawn(*tf, 1);
    int solid = 0;
    // Only fully opaque pixels are compared; the partly covered edges of the glyphs are left out,
    // since blending may round their colour.
    for (int y = 0; y < pic->height(); ++y)
        for (int x = 0; x < pic->width(); ++x)
            if (alphaAt(*pic, x, y) == 255) {
                ++solid;
                EXPECT_EQ(pic->getPixel(x, y), 0x3366CCu) << x << "," << y;
            }
    // Without a minimum count, the colour check would also pass on an empty picture.
    EXPECT_GT(solid, 50);
    EXPECT_EQ(alphaAt(*pic, 150, 10), 0) << "no background unless asked";

    TextFormat bold = f;
    bold.bold = true;
    int regularInk = inkCount(*pic), boldInk = inkCount(*drawn(*field("Hello", bold, 200), 1));
    EXPECT_GT(boldInk, regularInk * 1.2) << "bold draws heavier strokes";

    tf->setBackground(true);
    tf->setBackgroundColor(0xFFEE00);
    tf->setBorder(true);
    tf->setBorderColor(0x00AA00);
    // The earlier picture does not follow the field, so the new settings need a new drawing.
    pic = drawn(*tf, 1);
    EXPECT_EQ(pic->getPixel32(150, 50), 0xFFFFEE00u) << "background fills the box";
    // One point on each side: in a box of 200 x 300 the last column is 199 and the last row 299.
    for (auto [x, y] : {std::pair{0, 50}, {199, 50}, {100, 0}, {100, 299}})
        EXPECT_EQ(pic->getPixel32(x, y), 0xFF00AA00u) << "border at " << x << "," << y;
    EXPECT_EQ(pic->getPixel32(1, 50), 0xFFFFEE00u) << "the border is 1 px";
}

TEST(TextField, RestrictFiltersTypedCharacters) {
    // A leading ^ allows everything except what follows. A later ^ switches to excluding, so
    // "a-z^x" takes the letters but not x. In "A-Z\\-" the backslash makes the hyphen a literal
    // character instead of a range, so "AB-c-Z" loses only the c.
    struct Case {
        const char* restrict;
        const char* typed;
        const char* kept;
    } cases[] = {
        {"0-9", "19a8b 4!", "1984"},
        {"^0-9", "a1 b2", "a b"},
        {"A-Z\\-", "AB-c-Z", "AB--Z"},
        {"a-z^x", "axbxc", "abc"},
        {"", "abc", ""},
    };
    for (const Case& c : cases) {
        auto tf = field("", format());
        tf->setType(TextField::Type::Input);
        tf->setRestrict(std::string(c.restrict));
        tf->insertText(c.typed);
        EXPECT_EQ(tf->text(), c.kept) << "restrict \"" << c.restrict << "\"";
    }
    auto open = field("", format());
    open->setType(TextField::Type::Input);
    // \xC3\xA9 is one character in two bytes and must survive whole, while the tab is dropped.
    open->insertText("any \xC3\xA9 text\t");
    EXPECT_EQ(open->text(), "any \xC3\xA9 text") << "no restriction; control characters never typed";
}

TEST(TextField, TypingEditsAtTheCaretAndReportsChanges) {
    auto tf = field("", format());
    tf->setType(TextField::Type::Input);
    tf->setRestrict(std::string("0-9"));
    tf->setMaxChars(4);
    int changes = 0;
    tf->addEventListener(TextField::CHANGE, [&](pb::Event&) { ++changes; }, &changes);

    tf->insertText("12345");
    EXPECT_EQ(tf->text(), "1234") << "capped at maxChars";
    // One insertion reports one change, however many characters it brings.
    EXPECT_EQ(changes, 1);
    // "5" is allowed but the field is full; "x" fails the restriction as well. Both leave the text
    // alone.
    tf->insertText("5");
    tf->insertText("x");
    EXPECT_EQ(changes, 1) << "nothing taken, nothing reported";
    tf->backspace();
    EXPECT_EQ(tf->text(), "123");
    EXPECT_EQ(tf->caretIndex(), 3);
    EXPECT_EQ(changes, 2);
    tf->setSelection(0, tf->length());
    tf->insertText("7");
    EXPECT_EQ(tf->text(), "7") << "typing replaces the selection";
    tf->setSelection(0, 1);
    // With a selection, backspace removes the selected text instead of the character before the
    // caret. The replacement above and this deletion bring the count from 2 to 4.
    tf->backspace();
    EXPECT_EQ(tf->text(), "");
    EXPECT_EQ(changes, 4);
    tf->backspace();
    EXPECT_EQ(changes, 4) << "backspace on an empty field changes nothing";

    // Line breaks are typed only into multi-line fields.
    auto single = field("", format());
    single->setType(TextField::Type::Input);
    // The break is dropped and the characters around it are kept.
    single->insertText("1\n2");
    EXPECT_EQ(single->text(), "12");
    EXPECT_EQ(single->numLines(), 1);
    single->setMultiline(true);
    single->insertText("\n3");
    EXPECT_EQ(single->numLines(), 2);

    // A field that is not an input takes no typing.
    auto label = field("label", format());
    label->insertText("x");
    label->backspace();
    EXPECT_EQ(label->text(), "label");
}

TEST(TextField, FocusEventsFireOnChangesOnly) {
    auto tf = field("", format());
    tf->setType(TextField::Type::Input);
    // Set so that the refusal at the end comes from the platform and not from a field that never
    // asked for a keyboard.
    tf->setNeedsSoftKeyboard(true);
    std::vector<std::string> seen;
    for (const char* type : {TextField::FOCUS_IN, TextField::FOCUS_OUT})
        tf->addEventListener(type, [&](pb::Event& e) { seen.push_back(e.type()); }, &seen);
    tf->setFocus(true);
    tf->setFocus(true);
    EXPECT_TRUE(tf->hasFocus());
    tf->setFocus(false);
    tf->setFocus(false);
    // Four calls give two events, in this order; repeating the current state reports nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"focusIn", "focusOut"}));
    EXPECT_FALSE(tf->requestSoftKeyboard()) << "no soft keyboard on desktop";
}

TEST(TextField, InvalidUtf8IsRepairedWithALogLine) {
    // Must exist before the field, because the repair is logged while the text is being set.
    TraceCapture log;
    // The literal is split because a hex escape takes every hex digit that follows, so "\xFFcd"
    // would be read as one escape.
    auto tf = field(std::string("ab\xFF" "cd"), format());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(tf->numLines(), 1);
    EXPECT_EQ(tf->getLineText(0).substr(0, 2), "ab");
    // Four valid letters and at least one more character: the bad byte is replaced, not dropped.
    EXPECT_GE(tf->length(), 5);
}
