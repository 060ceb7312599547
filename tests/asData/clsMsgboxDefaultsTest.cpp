// Message-box looks: fresh defaults, and clones that copy every value into records of their own
// while sharing images, gradients, fonts and the content-order array.
#include <gtest/gtest.h>

#include "asData/clsMsgboxDefaults.h"

namespace {

// A look with a distinct value in every field, as the constants would build it.
clsMsgboxDefaultsPtr filledLook() {
    auto l = std::make_shared<clsMsgboxDefaults>();
    l->ScaleOnAppear_Steps = 6;
    l->ScaleOnAppear_Max = 1.05;
    l->contentY = 10;
    l->backgroundAlpha = 0.25;
    l->extraBottomPadding = 3;
    l->image_data = pb::BitmapData::create(1, 40, true, 0);
    l->location = {1, 2};
    l->image_offset = {3, 4};
    l->minimumSize_1Button = {250, 250};
    l->minimumSize_2Buttons = {350, 100};
    l->margins = {25, 110};
    l->bounds = {800, 600};
    l->prompt_padding = l->caption1_padding = l->caption2_padding = l->image_padding = {2, 2};
    auto white = std::make_shared<clsGradient>("linear", std::vector<uint32_t>{0xFFFFFF}, std::vector<double>{1},
                                               std::vector<int>{255}, 90);
    auto font = EmbeddedFont::create("fontKLWComic");
    for (auto* s : {&l->title, &l->prompt, &l->caption1, &l->caption2}) {
        (*s)->color = white;
        (*s)->font = font;
        (*s)->fontSize = 40;
        (*s)->stroke = 3;
        (*s)->strokeColor = 0x0F6DA3;
        (*s)->letterSpacing = 2;
        (*s)->leading = 1;
        (*s)->alignment = "center";
        (*s)->bounds = {800, 600};
        (*s)->offset = {0, 43};
    }
    int n = 0;
    for (auto* b : {&l->ok_Settings, &l->continue_Settings, &l->yes_Settings, &l->no_Settings, &l->cancel_Settings}) {
        (*b)->textInfo->color = white;
        (*b)->textInfo->font = font;
        (*b)->textInfo->fontSize = 36;
        (*b)->textInfo->bounds = {45, 10};
        (*b)->hitAreaRect = {0, double(++n), 0, 0};
    }
    l->ok_bitmapData_s = pb::BitmapData::create(2, 2);
    l->cancel_bitmapData_h = pb::BitmapData::create(2, 2);
    l->ok_location = {0, -20};
    l->yes_location = {-110, -20};
    l->no_location = {110, -20};
    l->cancel_location = {0, 42};
    return l;
}

void expectSameStyleValues(const clsTextData& a, const clsTextData& b) {
    EXPECT_EQ(a.fontSize, b.fontSize);
    EXPECT_EQ(a.stroke, b.stroke);
    EXPECT_EQ(a.strokeColor, b.strokeColor);
    EXPECT_EQ(a.strokeAlpha, b.strokeAlpha);
    EXPECT_EQ(a.alignment, b.alignment);
    EXPECT_EQ(a.leading, b.leading);
    EXPECT_EQ(a.letterSpacing, b.letterSpacing);
    EXPECT_EQ(a.offset, b.offset);
    EXPECT_EQ(a.bounds, b.bounds);
    EXPECT_EQ(a.color, b.color);  // shared
    EXPECT_EQ(a.font, b.font);    // shared
}

}  // namespace

TEST(clsMsgboxDefaultsTest, AFreshLookHasTheDefaultsAndSharesNothingWithAnother) {
    clsMsgboxDefaults a, b;
    EXPECT_EQ(*a.displayOrder, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(a.ScaleOnAppear_Steps, 0);
    EXPECT_EQ(a.extraBottomPadding, 0);
    EXPECT_TRUE(clsMsgboxDefaults::isUnset(a.contentY));
    EXPECT_TRUE(clsMsgboxDefaults::isUnset(a.backgroundAlpha));
    EXPECT_EQ(a.margins, clsSize(0, 0));
    EXPECT_EQ(a.location, (pb::Point{0, 0}));
    EXPECT_EQ(a.image_data, nullptr);
    EXPECT_EQ(a.ok_bitmapData_s, nullptr);
    EXPECT_EQ(a.title->alignment, "Left");
    EXPECT_NE(a.title, b.title);
    EXPECT_NE(a.title->color, b.title->color);
    EXPECT_NE(a.ok_Settings, b.ok_Settings);
    EXPECT_NE(a.displayOrder, b.displayOrder);
}

TEST(clsMsgboxDefaultsTest, ACloneCopiesEveryValueIntoRecordsOfItsOwnAndSharesTheObjects) {
    auto src = filledLook();
    auto c = src->CloneMessageBoxDefaults();
    EXPECT_EQ(c->ScaleOnAppear_Steps, 6);
    EXPECT_EQ(c->ScaleOnAppear_Max, 1.05);
    EXPECT_EQ(c->contentY, 10);
    EXPECT_EQ(c->backgroundAlpha, 0.25);
    EXPECT_EQ(c->extraBottomPadding, 3);
    EXPECT_EQ(c->location, src->location);
    EXPECT_EQ(c->image_offset, src->image_offset);
    EXPECT_EQ(c->minimumSize_1Button, src->minimumSize_1Button);
    EXPECT_EQ(c->minimumSize_2Buttons, src->minimumSize_2Buttons);
    EXPECT_EQ(c->margins, src->margins);
    EXPECT_EQ(c->bounds, src->bounds);
    EXPECT_EQ(c->prompt_padding, src->prompt_padding);
    EXPECT_EQ(c->image_padding, src->image_padding);
    EXPECT_EQ(c->ok_location, src->ok_location);
    EXPECT_EQ(c->yes_location, src->yes_location);
    EXPECT_EQ(c->no_location, src->no_location);
    EXPECT_EQ(c->cancel_location, src->cancel_location);

    const std::pair<clsTextDataPtr, clsTextDataPtr> styles[] = {
        {src->title, c->title}, {src->prompt, c->prompt}, {src->caption1, c->caption1}, {src->caption2, c->caption2}};
    for (auto& [s, d] : styles) {
        EXPECT_NE(s, d);
        expectSameStyleValues(*s, *d);
    }
    const std::pair<clsStandardButtonSettingsPtr, clsStandardButtonSettingsPtr> buttons[] = {
        {src->ok_Settings, c->ok_Settings},
        {src->continue_Settings, c->continue_Settings},
        {src->yes_Settings, c->yes_Settings},
        {src->no_Settings, c->no_Settings},
        {src->cancel_Settings, c->cancel_Settings}};
    for (auto& [s, d] : buttons) {
        EXPECT_NE(s, d);
        EXPECT_NE(s->textInfo, d->textInfo);
        expectSameStyleValues(*s->textInfo, *d->textInfo);
        EXPECT_EQ(s->hitAreaRect, d->hitAreaRect);
    }
    EXPECT_EQ(c->image_data, src->image_data);
    EXPECT_EQ(c->ok_bitmapData_s, src->ok_bitmapData_s);
    EXPECT_EQ(c->cancel_bitmapData_h, src->cancel_bitmapData_h);
    EXPECT_EQ(c->displayOrder, src->displayOrder);
}

TEST(clsMsgboxDefaultsTest, ChangingACloneLeavesTheSourceAndReplacedObjectsStayOnTheClone) {
    auto src = filledLook();
    src->continue_HitRect = {1, 1, 1, 1};
    auto captcha = src->CloneMessageBoxDefaults();
    auto info = src->CloneMessageBoxDefaults();
    EXPECT_EQ(captcha->continue_HitRect, (pb::Rect{}));

    captcha->displayOrder = std::make_shared<std::vector<int>>(std::vector<int>{4, 1});
    captcha->image_data = pb::BitmapData::create(1, 40, true, 0);
    EXPECT_EQ(*src->displayOrder, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(info->displayOrder, src->displayOrder);
    EXPECT_NE(captcha->image_data, src->image_data);

    info->prompt->fontSize = 36;
    info->ok_Settings->textInfo->fontSize -= 6;
    info->location.x = 99;
    info->margins.width = 1;
    EXPECT_EQ(src->prompt->fontSize, 40);
    EXPECT_EQ(src->ok_Settings->textInfo->fontSize, 36);
    EXPECT_EQ(captcha->ok_Settings->textInfo->fontSize, 36);
    info->ok_Settings->textInfo->fontSize += 6;
    EXPECT_EQ(info->ok_Settings->textInfo->fontSize, 36);
    EXPECT_EQ(src->location.x, 1);
    EXPECT_EQ(src->margins.width, 25);

    // A clone is a snapshot: later changes to the source do not reach it.
    src->backgroundAlpha = 0.5;
    src->title->fontSize = 10;
    EXPECT_EQ(info->backgroundAlpha, 0.25);
    EXPECT_EQ(info->title->fontSize, 40);
    // What is shared stays shared: a change inside a shared object shows everywhere.
    src->displayOrder->push_back(5);
    EXPECT_EQ(info->displayOrder->size(), 5u);
}
