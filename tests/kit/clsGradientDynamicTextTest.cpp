// Rendered gradient text: golden pictures of a few styles drawn by the cairo back end, the
// per-line gradient bands, outline size, placement by exact alignment, when it renders again,
// the copied fit box and destroy.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/GoldenImage.h"
#include "kit/clsGradientDynamicText.h"
#include "kit/clsSupport.h"
#include "platform/Sprite.h"

namespace {

// Renders short texts through clsGradientDynamicText and checks the resulting bitmap, either
// against golden pictures or by measuring it and counting its pixels. flat() makes a one-colour
// gradient, and style() joins a gradient with font, size, fit box, outline and alignment, so a
// test spells out little beyond what it varies. The object renders on creation, and its picture is
// then read from Image. Later tests change the text or the fit box, or destroy the object, and
// compare bitmap pointers or widths to tell a new rendering from an untouched one.
clsGradientPtr flat(uint32_t rgb) {
    return std::make_shared<clsGradient>("linear", std::vector<uint32_t>{rgb}, std::vector<double>{1},
                                         std::vector<int>{255}, 90);
}

// The defaults give no outline and no extra spacing. This helper takes letterSpacing before
// leading while the clsTextData constructor takes them the other way round, so a mix-up would
// still compile and quietly change the layout.
clsTextDataPtr style(clsGradientPtr color, double size, std::string align, clsSize box, int stroke = 0,
                     uint32_t strokeColor = 0, double letterSpacing = 0, int leading = 0) {
    return std::make_shared<clsTextData>(std::move(color), EmbeddedFont::create("fontKLWComic"), size, box, stroke,
                                         strokeColor, 1, pb::Point{}, std::move(align), leading, letterSpacing);
}

// The text object placed at a point of an opaque canvas, drawn by the cairo back end.
pb::BitmapDataPtr scene(const clsGradientDynamicTextPtr& text, int w, int h, pb::Point at) {
    auto canvas = pb::BitmapData::create(w, h, false, 0xFF2E4695);
    auto root = pb::Sprite::create();
    root->addChild(text);
    text->setX(at.x);
    text->setY(at.y);
    // The wrapping sprite is drawn rather than the text itself, so that the text's x and y count
    // as a child's offset within the picture.
    canvas->draw(*root);
    return canvas;
}

}  // namespace

TEST(clsGradientDynamicTextTest, GoldenPicturesOfSeveralStyles) {
    struct Case {
        const char* name;
        clsTextDataPtr style;
        const char* text;
        bool wrap;
        int w, h;
        // Where the text object's origin goes: the middle of the picture for the centred styles,
        // its top left corner for "left".
        pb::Point at;
    };
    // With the first stop at 127 of 255, the upper half of a band stays 0xEEEEEE and the fade to
    // 0x777777 takes up the lower half.
    auto twoStops = std::make_shared<clsGradient>("linear", std::vector<uint32_t>{0xEEEEEE, 0x777777},
                                                  std::vector<double>{1, 1}, std::vector<int>{127, 255}, 90);
    const Case cases[] = {
        // A title in the record's default alignment "Left": centred on its point.
        {"title_centred", style(flat(0xD9D955), 40, "Left", {860, 60}, 3, 0x000000, 2), "Options", false, 400, 120,
         {200, 60}},
        // "left" hangs the picture from its point; 42 points do not fit 75 x 60, so it shrinks.
        {"label_hung_left", style(flat(0xFFFFFF), 42, "left", {75, 60}, 4, 0x000000), "Menu", false, 200, 100,
         {20, 20}},
        // Three wrapped lines, each filled with the whole two-stop gradient, and a coloured outline.
        {"wrapped_two_stops", style(twoStops, 46, "center", {300, 300}, 3, 0x0F6DA3, 2),
         "Would you like to read the story?", true, 400, 300, {200, 150}},
        // No outline; 290 points shrink until the line fits 790 x 200.
        {"shrunk_no_outline", style(flat(0xF5CB36), 290, "center", {790, 200}), "Great job!", false, 820, 240,
         {410, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = clsGradientDynamicText::create(nullptr, c.text, c.style, c.wrap);
        // The case name also names the golden picture, so renaming a case means renaming its
        // picture.
        EXPECT_TRUE(golden::matches(*scene(text, c.w, c.h, c.at), "kit", c.name));
    }
}

// The stops at 127 and 128 make the change from red to blue a hard edge at half height. If one
// gradient were stretched over the whole picture, the first line would be all red and the last all
// blue, and the count of wrong pixels would rise.
TEST(clsGradientDynamicTextTest, EachLineIsFilledWithItsOwnBandOfTheGradient) {
    // Red over the top half of a gradient box and blue over the bottom half: with one band per
    // line every line shows red above its middle and blue below it.
    auto split = std::make_shared<clsGradient>("linear", std::vector<uint32_t>{0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF},
                                               std::vector<double>{1, 1, 1, 1}, std::vector<int>{0, 127, 128, 255}, 90);
    for (int leading : {0, 10}) {
        SCOPED_TRACE(leading);
        auto text = clsGradientDynamicText::create(nullptr, "IIII\nIIII\nIIII",
                                                   style(split, 30, "left", {400, 400}, 0, 0, 0, leading));
        ASSERT_EQ(text->lines.size(), 3u);
        const double h = text->lines[0].height;
        // The line tops are worked out again from the line metrics, starting 2 pixels down. Each
        // later top is the previous one plus that line's height and leading, less the style's
        // leading, cut to a whole pixel: from 2, a height of 36.4 with both leadings 0 gives
        // trunc(38.4) = 38.
        std::vector<double> tops{2};
        for (int i = 1; i < 3; ++i)
            tops.push_back(std::trunc(tops.back() + text->lines[i - 1].height + text->lines[i - 1].leading - leading));
        const pb::BitmapData& pic = *text->Image->bitmapData();
        int red[3] = {}, blue[3] = {}, wrong = 0;
        for (int y = 0; y < pic.height(); ++y) {
            // Testing from the last line upwards finds the lowest line whose top is at or above
            // this row. rel is then measured from that top to the centre of the pixel row.
            int line = y >= tops[2] ? 2 : y >= tops[1] ? 1 : 0;
            double rel = y + 0.5 - tops[line];
            for (int x = 0; x < pic.width(); ++x) {
                uint32_t p = pic.getPixel32(x, y);
                if ((p >> 24) < 200) continue;
                bool isRed = ((p >> 16) & 0xFF) > (p & 0xFF);
                // Rows within 1.5 pixels of the middle count for neither side, since the two
                // colours may blend there. The first line's height serves for all three because
                // their texts are the same.
                if (rel < h / 2 - 1.5) isRed ? ++red[line] : ++wrong;
                if (rel > h / 2 + 1.5) isRed ? ++wrong : ++blue[line];
            }
        }
        EXPECT_EQ(wrong, 0);
        for (int i = 0; i < 3; ++i) {
            // A picture without opaque pixels would also have no wrong ones, so each line must
            // show a fair number of both colours.
            EXPECT_GT(red[i], 20) << "line " << i;
            EXPECT_GT(blue[i], 20) << "line " << i;
        }
    }
}

TEST(clsGradientDynamicTextTest, OnlyExactLowercaseLeftHangsThePictureFromTheOrigin) {
    const struct {
        const char* align;
        bool hangs;
    } cases[] = {{"left", true}, {"Left", false}, {"center", false}, {"right", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.align);
        auto text = clsGradientDynamicText::create(nullptr, "Home", style(flat(0xFFFFFF), 31, c.align, {200, 60}));
        auto pic = text->Image->bitmapData();
        ASSERT_TRUE(pic);
        if (c.hangs) {
            EXPECT_EQ(text->Image->x(), 0);
            EXPECT_EQ(text->Image->y(), 0);
        } else {
            // A bitmap 101 pixels wide must sit at exactly -50.5, so rounding the offset would
            // fail here.
            EXPECT_EQ(text->Image->x(), -pic->width() / 2.0);  // half pixels are kept
            EXPECT_EQ(text->Image->y(), -pic->height() / 2.0);
        }
    }
}

TEST(clsGradientDynamicTextTest, AnOutlineGrowsThePictureByItsSizeOnEverySide) {
    // The same word laid out without an outline gives the reference size: stroke 0 must match it
    // exactly, and stroke 3 must add 6 pixels to both width and height.
    auto laid = clsSupport::CreateTextImages("Play", EmbeddedFont::create("fontKLWComic"), 36, "center",
                                                      200, 60, false, false, true);
    for (int stroke : {0, 3}) {
        auto text = clsGradientDynamicText::create(nullptr, "Play", style(flat(0xFFFFFF), 36, "center", {200, 60}, stroke));
        EXPECT_EQ(text->Image->bitmapData()->width(), laid.bitmap->width() + 2 * stroke);
        EXPECT_EQ(text->Image->bitmapData()->height(), laid.bitmap->height() + 2 * stroke);
    }
    // The outline is opaque in its colour just outside the glyphs.
    auto text = clsGradientDynamicText::create(nullptr, "I", style(flat(0xFFFFFF), 40, "left", {200, 60}, 3, 0xFF0000));
    const pb::BitmapData& pic = *text->Image->bitmapData();
    // Only fully opaque pure red counts. The fill is white, so pixels blended along an edge have
    // another value and are left out.
    int outline = 0;
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x)
            if (pic.getPixel32(x, y) == 0xFFFF0000u) ++outline;
    EXPECT_GT(outline, 20);
}

TEST(clsGradientDynamicTextTest, RendersAgainOnlyForAChangedTextUnlessForced) {
    auto text = clsGradientDynamicText::create(nullptr, "Yes", style(flat(0xFFFFFF), 30, "center", {200, 60}));
    // Bitmaps are compared by pointer, so even a repaint that looks the same counts as a new
    // rendering if it makes a new bitmap.
    auto first = text->Image->bitmapData();
    text->setText("Yes");
    EXPECT_EQ(text->Image->bitmapData(), first);
    text->setText("No");
    auto second = text->Image->bitmapData();
    EXPECT_NE(second, first);
    EXPECT_EQ(text->text(), "No");
    // With the flag set, the check for an unchanged text no longer stops the rendering, so a
    // second "No" gives a new bitmap.
    text->ForceRedrawOnSet = true;
    text->setText("No");
    EXPECT_NE(text->Image->bitmapData(), second);
}

TEST(clsGradientDynamicTextTest, AWrappedTextReadsBackAsItsLaidOutLines) {
    const std::string original = "Would you like to read the story?";
    auto text = clsGradientDynamicText::create(nullptr, original, style(flat(0xFFFFFF), 46, "center", {300, 300}),
                                               true);
    // At least one wrap is needed, or the stored text could equal the original and the checks
    // below would prove nothing.
    ASSERT_GE(text->lines.size(), 2u);
    const std::string& stored = text->text();
    EXPECT_EQ(std::count(stored.begin(), stored.end(), '\n'), long(text->lines.size()) - 1);
    EXPECT_EQ(stored.find('\r'), std::string::npos);
    auto before = text->Image->bitmapData();
    text->setText(stored);  // the stored form: nothing to do
    EXPECT_EQ(text->Image->bitmapData(), before);
    text->setText(original);  // differs from the stored form
    EXPECT_NE(text->Image->bitmapData(), before);

    // The final false turns off storing the laid-out form, so the text reads back without the
    // added line breaks.
    auto plain = clsGradientDynamicText::create(nullptr, original, style(flat(0xFFFFFF), 46, "center", {300, 300}),
                                                true, nullptr, "best", false);
    EXPECT_EQ(plain->text(), original);
}

TEST(clsGradientDynamicTextTest, TheFitBoxIsACopyTakenAtConstruction) {
    auto s = style(flat(0xFFFFFF), 60, "center", {400, 80});
    auto text = clsGradientDynamicText::create(nullptr, "Colouring", s);
    auto wide = text->Image->bitmapData()->width();
    // Changing the style's box after construction must not reach the text, even when a redraw is
    // forced.
    s->bounds = {100, 80};
    text->RedrawText();
    EXPECT_EQ(text->Image->bitmapData()->width(), wide);
    // altBounds is the box that RedrawText really fits to; writing it directly makes the next
    // redraw shrink the word.
    text->altBounds = s->bounds;
    text->RedrawText();
    EXPECT_LT(text->Image->bitmapData()->width(), wide);
    EXPECT_LE(text->Image->bitmapData()->width(), 100 + 4);

    // By now the style's own box is 100 wide, so getting the old width back shows that the box
    // passed in takes precedence over it.
    clsSize own(400, 80);
    auto given = clsGradientDynamicText::create(nullptr, "Colouring", s, false, &own);
    EXPECT_EQ(given->Image->bitmapData()->width(), wide);
}

TEST(clsGradientDynamicTextTest, TakesNoPointerInputAndDestroyReleasesItsPicture) {
    auto parent = pb::Sprite::create();
    auto text = clsGradientDynamicText::create(nullptr, "Close", style(flat(0xFFFFFF), 30, "center", {200, 60}));
    EXPECT_FALSE(text->mouseEnabled());
    EXPECT_FALSE(text->mouseChildren());
    parent->addChild(text);
    auto pic = text->Image->bitmapData();
    // The local pointer keeps the object alive after it leaves its parent, which is why its fields
    // can still be read below.
    text->destroy();
    EXPECT_EQ(text->parent(), nullptr);
    EXPECT_EQ(text->numChildren(), 0);
    EXPECT_TRUE(pic->disposed());
    EXPECT_EQ(text->Image, nullptr);
    EXPECT_TRUE(text->lines.empty());

    // An owner that emptied Image first: nothing to dispose, no failure; only the parent held it.
    auto other = clsGradientDynamicText::create(nullptr, "Ok", style(flat(0xFFFFFF), 30, "center", {200, 60}));
    parent->addChild(other);
    other->Image->setBitmapData(nullptr);
    clsGradientDynamicText* raw = other.get();
    other.reset();
    // Leaving the parent gives up the last reference, so raw must not be used after this call;
    // only the parent is checked.
    raw->destroy();
    EXPECT_EQ(parent->numChildren(), 0);
}
