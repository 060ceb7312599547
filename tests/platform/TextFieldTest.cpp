// Text fields: measured characters agree with drawn ink, wrapping, self-sizing, spacing, typing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/BitmapData.h"
#include "platform/Log.h"
#include "platform/TextField.h"

using pb::BitmapData;
using pb::Rect;
using pb::TextAlign;
using pb::TextField;
using pb::TextFormat;

namespace {

TextFormat format(double size = 24, TextAlign align = TextAlign::Left, const char* font = "fontKLWComic") {
    TextFormat f;
    f.font = font;
    f.size = size;
    f.align = align;
    return f;
}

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

struct TraceCapture {
    std::vector<std::string> lines;
    TraceCapture() {
        pb::setTraceQuiet(true);
        pb::setTraceHook([this](const std::string& l) { lines.push_back(l); });
    }
    ~TraceCapture() {
        pb::setTraceHook({});
        pb::setTraceQuiet(false);
    }
};

int alphaAt(const BitmapData& bd, int x, int y) { return int(bd.getPixel32(x, y) >> 24); }

}  // namespace

// Single-letter words keep every letter's ink apart from its neighbours', so the ink between two
// spaces belongs to that letter alone and must lie inside its reported box.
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
    const std::string text = "W i g M q A j x Q b k H y";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextFormat f = format(28, c.align);
        f.letterSpacing = c.letterSpacing;
        f.leading = c.leading;
        auto tf = field(text, f, c.wrap ? 150 : 600, c.wrap);
        if (c.wrap) ASSERT_GE(tf->numLines(), 3);
        BitmapData pic(int(std::ceil(tf->boxWidth() * c.scale)), int(std::ceil(tf->boxHeight() * c.scale)), true, 0);
        pic.draw(*tf, pb::Matrix{c.scale, 0, 0, c.scale, 0, 0});

        int n = tf->length();
        bool sawWrappedLetter = false;
        for (int i = 0; i < n; i += 2) {
            auto r = tf->getCharBoundaries(i);
            ASSERT_TRUE(r) << "letter " << i;
            if (i > 0 && tf->getCharBoundaries(0)->y < r->y) sawWrappedLetter = true;
            // The letter's neighbourhood: from the space before it to the space after it, or the
            // box edge where the line starts or ends there.
            auto prev = i > 0 ? tf->getCharBoundaries(i - 1) : std::nullopt;
            auto next = i + 1 < n ? tf->getCharBoundaries(i + 1) : std::nullopt;
            double left = prev && prev->y == r->y ? prev->x : 0;
            double right = next && next->y == r->y ? next->right() : tf->boxWidth();
            int inside = 0;
            const double slop = 1.0;  // anti-aliased edges
            for (int py = int(r->y * c.scale); py < int(std::ceil(r->bottom() * c.scale)); ++py)
                for (int px = int(left * c.scale); px < int(std::ceil(right * c.scale)); ++px) {
                    if (alphaAt(pic, px, py) < 48) continue;
                    double x = (px + 0.5) / c.scale, y = (py + 0.5) / c.scale;
                    bool in = x >= r->x - slop && x <= r->right() + slop && y >= r->y - slop && y <= r->bottom() + slop;
                    if (in) ++inside;
                    else ADD_FAILURE() << "ink of letter " << i << " at " << x << "," << y << " outside " << r->x
                                       << "," << r->y << " " << r->width << "x" << r->height;
                }
            EXPECT_GT(inside, 10) << "no ink in the box of letter " << i;
        }
        if (c.wrap) EXPECT_TRUE(sawWrappedLetter);
    }
}

TEST(TextField, CharIndexAtPointRoundTripsAndMissesOffText) {
    TextFormat f = format(24, TextAlign::Center);
    f.leading = 12;
    auto tf = field("Tap a word,\nor two", f, 220, true);
    int hits = 0;
    for (int i = 0; i < tf->length(); ++i) {
        auto r = tf->getCharBoundaries(i);
        if (!r) continue;
        ++hits;
        EXPECT_EQ(tf->getCharIndexAtPoint(r->x + r->width / 2, r->y + r->height / 2), i);
    }
    EXPECT_EQ(hits, tf->length() - 1) << "every character but the line break has a box";
    EXPECT_FALSE(tf->getCharBoundaries(11)) << "the line break";
    EXPECT_FALSE(tf->getCharBoundaries(-1));
    EXPECT_FALSE(tf->getCharBoundaries(tf->length()));

    auto first = *tf->getCharBoundaries(0), last = *tf->getCharBoundaries(tf->length() - 1);
    auto line0 = tf->getLineMetrics(0);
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
    ASSERT_LT(twoWords + 10, threeWords);
    auto tf = field("one two three four", f, twoWords + 4 + 5, true);
    ASSERT_EQ(tf->numLines(), 3);
    EXPECT_EQ(tf->getLineText(0), "one two ");
    EXPECT_EQ(tf->getLineText(1), "three ");
    EXPECT_EQ(tf->getLineText(2), "four");

    // Line breaks of either kind end a line, read back as "\r".
    auto breaks = field("ab\ncd\r\nef\rgh", f, 400, true);
    ASSERT_EQ(breaks->numLines(), 4);
    EXPECT_EQ(breaks->getLineText(0), "ab\r");
    EXPECT_EQ(breaks->getLineText(1), "cd\r");
    EXPECT_EQ(breaks->getLineText(2), "ef\r");
    EXPECT_EQ(breaks->getLineText(3), "gh");

    // Without wrapping a long text stays on one line, overflowing the box.
    auto oneLine = field("one two three four five six seven", f, 60, false);
    EXPECT_EQ(oneLine->numLines(), 1);
    EXPECT_GT(oneLine->textWidth(), 60);

    TraceCapture log;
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
            auto tf = field("short\nthe longer line", f, 300, wrap);
            ASSERT_EQ(tf->numLines(), 2);
            for (int i = 0; i < 2; ++i) {
                auto m = tf->getLineMetrics(i);
                double inner = 300 - 4 - 6 - 10;
                double expect = a == TextAlign::Left     ? 2 + 6
                                : a == TextAlign::Center ? 2 + 6 + (inner - m.width) / 2
                                                         : 2 + 6 + inner - m.width;
                EXPECT_NEAR(m.x, expect, 0.6) << "line " << i;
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
        auto keptEdge = [&] {
            return mode == AS::Left ? tf->x() : mode == AS::Center ? tf->x() + tf->width() / 2 : tf->x() + tf->width();
        };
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
    double h = wrapped->height();
    wrapped->setText("short");
    EXPECT_EQ(wrapped->height(), h);
}

TEST(TextField, LetterSpacingAndLeadingGrowTheText) {
    TextFormat plain = format(24);
    TextFormat spaced = plain;
    spaced.letterSpacing = 5;
    double w0 = field("abcdef", plain)->textWidth(), w1 = field("abcdef", spaced)->textWidth();
    EXPECT_GE(w1 - w0, 5 * 5 - 0.5);
    EXPECT_LE(w1 - w0, 6 * 5 + 0.5);

    TextFormat led = plain;
    led.leading = 10;
    auto a = field("one\ntwo\nthree", plain), b = field("one\ntwo\nthree", led);
    EXPECT_NEAR(b->textHeight() - a->textHeight(), 2 * 10, 0.05) << "leading between lines, not after the last";
    auto m = b->getLineMetrics(1);
    EXPECT_EQ(m.leading, 10);
    EXPECT_NEAR(m.height, m.ascent + m.descent + 10, 1e-9);
    EXPECT_NEAR(b->getCharBoundaries(4)->y - b->getCharBoundaries(0)->y, b->getLineMetrics(0).height, 0.05);
    EXPECT_NEAR(m.ascent + m.descent, a->getLineMetrics(1).height, 1e-9);
}

TEST(TextField, SizeIsPixelsAndWidthSetsTheBox) {
    auto small = field("Hxg", format(20)), big = field("Hxg", format(40));
    EXPECT_NEAR(big->textWidth(), 2 * small->textWidth(), 0.1) << "unhinted: width scales with size";
    auto m = small->getLineMetrics(0);
    EXPECT_GT(m.ascent + m.descent, 20 * 0.9);
    EXPECT_LT(m.ascent + m.descent, 20 * 1.6);

    auto tf = field("Hello", format(20), 100);
    pb::DisplayObject& asObject = *tf;
    asObject.setWidth(250);
    EXPECT_EQ(tf->scaleX(), 1);
    EXPECT_EQ(tf->boxWidth(), 250);
    EXPECT_EQ(tf->width(), 250);
    tf->setScaleX(2);
    tf->setWidth(300);  // in the parent's coordinates
    EXPECT_EQ(tf->boxWidth(), 150);
    EXPECT_TRUE(tf->hitContent({149, 10}, true));
    EXPECT_FALSE(tf->hitContent({151, 10}, false));
}

TEST(TextField, PictureIsRedrawnOnlyWhenSomethingShownChanged) {
    auto tf = field("Cached", format(20), 120);
    auto draw = [&](double scale) {
        pb::RenderList list;
        pb::RenderState st;
        st.matrix = {scale, 0, 0, scale, 0, 0};
        tf->collect(list, st);
        EXPECT_EQ(list.commands.size(), 1u);
        return list.commands.empty() ? pb::DrawCommand{} : list.commands[0];
    };
    auto a = draw(1), b = draw(1);
    EXPECT_EQ(a.bitmap, b.bitmap);
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.bitmap->width(), 120);
    tf->setX(30);  // moving does not redraw
    EXPECT_EQ(draw(1).version, a.version);
    tf->setText("Changed");
    EXPECT_NE(draw(1).version, a.version);
    auto twice = draw(2);
    EXPECT_EQ(twice.bitmap->width(), 240) << "drawn at the shown scale";
    EXPECT_NEAR(twice.matrix.a, 1.0, 1e-9) << "and shown one to one";
    auto v = twice.version;
    EXPECT_EQ(draw(2.01).version, v) << "a small scale step reuses the picture";
    EXPECT_NE(draw(3).version, v);
}

TEST(TextField, RestrictFiltersTypedCharacters) {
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
    EXPECT_EQ(changes, 1);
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
    tf->backspace();
    EXPECT_EQ(tf->text(), "");
    EXPECT_EQ(changes, 4);
    tf->backspace();
    EXPECT_EQ(changes, 4) << "backspace on an empty field changes nothing";

    // Line breaks are typed only into multi-line fields.
    auto single = field("", format());
    single->setType(TextField::Type::Input);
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
    tf->setNeedsSoftKeyboard(true);
    std::vector<std::string> seen;
    for (const char* type : {TextField::FOCUS_IN, TextField::FOCUS_OUT})
        tf->addEventListener(type, [&](pb::Event& e) { seen.push_back(e.type()); }, &seen);
    tf->setFocus(true);
    tf->setFocus(true);
    EXPECT_TRUE(tf->hasFocus());
    tf->setFocus(false);
    tf->setFocus(false);
    EXPECT_EQ(seen, (std::vector<std::string>{"focusIn", "focusOut"}));
    EXPECT_FALSE(tf->requestSoftKeyboard()) << "no soft keyboard on desktop";
}

TEST(TextField, InvalidUtf8IsRepairedWithALogLine) {
    TraceCapture log;
    auto tf = field(std::string("ab\xFF" "cd"), format());
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(tf->numLines(), 1);
    EXPECT_EQ(tf->getLineText(0).substr(0, 2), "ab");
    EXPECT_GE(tf->length(), 5);
}
