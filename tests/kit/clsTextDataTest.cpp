// Style records: defaults with objects of their own, the positional order of the text style,
// whole-number sizes and what destroy leaves behind.
#include <gtest/gtest.h>

#include "kit/clsGradient.h"
#include "kit/clsSize.h"
#include "kit/clsStandardButtonSettings.h"
#include "kit/clsTextData.h"

// Two records are built side by side because equal default values could still come from one
// gradient or font that both share; only a second record can show that they don't.
TEST(clsTextDataTest, DefaultRecordHasTheDocumentedValuesAndObjectsOfItsOwn) {
    clsTextData a, b;
    // ASSERT ends the test on a null pointer, which the lines below would otherwise dereference.
    ASSERT_TRUE(a.color);
    EXPECT_EQ(a.color->type, "linear");
    EXPECT_TRUE(a.color->colors.empty());
    EXPECT_TRUE(a.color->alphas.empty());
    EXPECT_TRUE(a.color->ratios.empty());
    EXPECT_EQ(a.color->rotation, 0);
    EXPECT_EQ(a.color->spread, "pad");
    ASSERT_TRUE(a.font);
    EXPECT_EQ(a.font->fontName, "fontHouseHoliday");
    EXPECT_EQ(a.fontSize, 12);
    EXPECT_EQ(a.bounds, clsSize(0, 0));
    EXPECT_EQ(a.stroke, 0);
    EXPECT_EQ(a.strokeColor, 0u);
    EXPECT_EQ(a.strokeAlpha, 1);
    EXPECT_EQ(a.offset, (pb::Point{0, 0}));
    EXPECT_EQ(a.alignment, "Left");
    EXPECT_EQ(a.leading, 0);
    EXPECT_EQ(a.letterSpacing, 0);

    // These compare pointers, not contents: both gradients hold the same values, yet they must be
    // two objects, or a change to one label's style would show in the other.
    EXPECT_NE(a.color, b.color);
    EXPECT_NE(a.font, b.font);
}

TEST(clsTextDataTest, TheFourthArgumentIsTheBoxAndFractionalSizesAreCut) {
    auto g = std::make_shared<clsGradient>();
    auto f = EmbeddedFont::create("fontKLWComic");
    clsTextData t(g, f, 30, clsSize(100, 40), 3);
    EXPECT_EQ(t.color, g);
    EXPECT_EQ(t.font, f);
    EXPECT_EQ(t.fontSize, 30);
    EXPECT_EQ(t.bounds, clsSize(100, 40));
    EXPECT_EQ(t.stroke, 3);

    // 20.7 becomes 20, where rounding would have given 21.
    EXPECT_EQ(clsTextData(g, f, 20.7).fontSize, 20);
    // Each argument differs from its default, so a swapped or dropped one shows up below. Letter
    // spacing keeps its fraction (1.5), unlike the font size.
    clsTextData all(g, f, 14, clsSize(1, 2), 4, 0x123456, 0.5, {7, 8}, "center", 3, 1.5);
    EXPECT_EQ(all.strokeColor, 0x123456u);
    EXPECT_EQ(all.strokeAlpha, 0.5);
    EXPECT_EQ(all.offset, (pb::Point{7, 8}));
    EXPECT_EQ(all.alignment, "center");
    EXPECT_EQ(all.leading, 3);
    EXPECT_EQ(all.letterSpacing, 1.5);
}

TEST(clsTextDataTest, DestroyLeavesTheSharedGradientIntact) {
    auto g = std::make_shared<clsGradient>("linear", std::vector<uint32_t>{0xFFFFFF}, std::vector<double>{1},
                                           std::vector<int>{255}, 90);
    clsTextData t(g, nullptr, 20, clsSize(10, 10), 2);
    // Destroy lets go of the gradient and the font but leaves plain numbers such as size and
    // stroke as they were. The local g still owns the gradient, so its colours can be checked
    // afterwards.
    t.destroy();
    EXPECT_EQ(t.color, nullptr);
    EXPECT_EQ(t.font, nullptr);
    EXPECT_EQ(t.fontSize, 20);
    EXPECT_EQ(t.stroke, 2);
    EXPECT_EQ(g->colors, std::vector<uint32_t>{0xFFFFFF});
}

TEST(clsTextDataTest, GradientConstructorAndDestroy) {
    clsGradient g("radial", {1, 2}, {1, 0.5}, {0, 255}, 90, 3, 4, "reflect");
    EXPECT_EQ(g.translation, (pb::Point{3, 4}));
    EXPECT_EQ(g.ratios, (std::vector<int>{0, 255}));
    // Destroying the gradient itself does empty its lists and names, which is why a text style
    // must only drop its pointer to a shared one.
    g.destroy();
    EXPECT_TRUE(g.colors.empty() && g.alphas.empty() && g.ratios.empty());
    EXPECT_TRUE(g.type.empty() && g.spread.empty());
}

TEST(clsTextDataTest, SizeAndButtonSettingsDestroy) {
    clsSize s(5, 6);
    s.destroy();
    EXPECT_EQ(s, clsSize(0, 0));

    clsStandardButtonSettings b;
    ASSERT_TRUE(b.textInfo);
    EXPECT_EQ(b.hitAreaRect, (pb::Rect{0, 0, 0, 0}));
    clsStandardButtonSettings other;
    EXPECT_NE(b.textInfo, other.textInfo);
    // Holds the label style past b.destroy(), which clears b.textInfo, so that its state can still
    // be read at the end.
    auto label = b.textInfo;
    b.hitAreaRect = {1, 2, -20, -20};
    b.destroy();
    EXPECT_EQ(b.textInfo, nullptr);
    EXPECT_EQ(b.hitAreaRect, (pb::Rect{0, 0, 0, 0}));
    EXPECT_EQ(label->color, nullptr);  // the label style was destroyed too
}
