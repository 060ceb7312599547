// Message-box looks: fresh defaults, and clones that copy every value into records of their own
// while sharing images, gradients, fonts and the content-order array.
#include <gtest/gtest.h>

#include "asData/clsMsgboxDefaults.h"

namespace {

// A look with a distinct value in every field, as the constants would build it, so that a field
// the clone leaves out or takes from its neighbour shows.
clsMsgboxDefaultsPtr filledLook() {
    // Starts from a default-built look. displayOrder and continue_HitRect are not set here: the
    // order stays at its default 1, 2, 3, 4, which the last test relies on, and that test sets
    // continue_HitRect itself.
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
    l->prompt_padding = {2, 3};
    l->caption1_padding = {4, 5};
    l->caption2_padding = {6, 7};
    l->image_padding = {8, 9};
    // This one gradient and the font below go into all four styles and all five buttons, so many
    // records hold the same pointers.
    auto white = std::make_shared<clsGradient>("linear", std::vector<uint32_t>{0xFFFFFF}, std::vector<double>{1},
                                               std::vector<int>{255}, 90);
    auto font = EmbeddedFont::create("fontKLWComic");
    const double sizes[] = {40, 40, 46, 47};  // the title and the prompt keep the default look's 40
    const char* aligns[] = {"Left", "center", "right", "left"};
    int i = 0;
    // Walks the addresses of the four style pointers, deriving values from the index so that no
    // two styles agree on stroke or offset. For caption1, i is 2: size 46, stroke 5, stroke colour
    // 0x0F6DA5, leading 3, offset {2, 45}.
    for (auto* s : {&l->title, &l->prompt, &l->caption1, &l->caption2}) {
        (*s)->color = white;
        (*s)->font = font;
        (*s)->fontSize = sizes[i];
        (*s)->stroke = 3 + i;
        (*s)->strokeColor = 0x0F6DA3 + uint32_t(i);
        (*s)->strokeAlpha = 0.5 + 0.1 * i;
        (*s)->letterSpacing = 2 + i;
        (*s)->leading = 1 + i;
        (*s)->alignment = aligns[i];
        (*s)->bounds = {800.0 + i, 600.0 + i};
        (*s)->offset = {double(i), 43.0 + i};
        ++i;
    }
    int n = 0;
    // The ok button gets text size 36, a number the last test counts on; the others get 31, 32, 33
    // and 34 in list order.
    for (auto* b : {&l->ok_Settings, &l->continue_Settings, &l->yes_Settings, &l->no_Settings, &l->cancel_Settings}) {
        (*b)->textInfo->color = white;
        (*b)->textInfo->font = font;
        (*b)->textInfo->fontSize = n == 0 ? 36 : 30 + n;
        (*b)->textInfo->stroke = n;
        (*b)->textInfo->offset = {double(n), 4.0 + n};
        (*b)->textInfo->bounds = {45.0 + n, 10};
        // Stepped before the hit area is built, so the rectangle uses the next number: ok gets {1,
        // 2, 3, 4} although its text stroke is 0, and cancel gets {5, 6, 7, 8}.
        ++n;
        (*b)->hitAreaRect = {double(n), double(n + 1), double(n + 2), double(n + 3)};
    }
    // Each slot gets a bitmap of its own. All are 2 by 2, so only the pointer tells them apart,
    // and that is what the clone test compares.
    for (auto* img : {&l->ok_bitmapData_s, &l->ok_bitmapData_h, &l->continue_bitmapData_s, &l->continue_bitmapData_h,
                      &l->yes_bitmapData_s, &l->yes_bitmapData_h, &l->no_bitmapData_s, &l->no_bitmapData_h,
                      &l->cancel_bitmapData_s, &l->cancel_bitmapData_h})
        *img = pb::BitmapData::create(2, 2);
    l->ok_location = {0, -20};
    l->continue_location = {5, -21};
    l->yes_location = {-110, -20};
    l->no_location = {110, -20};
    l->cancel_location = {0, 42};
    return l;
}

// Compares two styles field by field. Colour and font are compared as pointers, so an equal but
// separate gradient would fail. The checks do not stop the test, so one run reports every field
// that differs.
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
    // Compares the contents of the array; the last check of this test compares the pointers, so
    // two fresh looks hold equal orders in separate arrays.
    EXPECT_EQ(*a.displayOrder, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(a.ScaleOnAppear_Steps, 0);
    EXPECT_EQ(a.extraBottomPadding, 0);
    // These two fields start with a marker that isUnset recognises, while the steps and the bottom
    // padding above start at plain 0.
    EXPECT_TRUE(clsMsgboxDefaults::isUnset(a.contentY));
    EXPECT_TRUE(clsMsgboxDefaults::isUnset(a.backgroundAlpha));
    EXPECT_EQ(a.margins, clsSize(0, 0));
    EXPECT_EQ(a.location, (pb::Point{0, 0}));
    EXPECT_EQ(a.image_data, nullptr);
    EXPECT_EQ(a.ok_bitmapData_s, nullptr);
    EXPECT_EQ(a.title->alignment, "Left");
    EXPECT_NE(a.title, b.title);
    // Two null pointers would compare equal and fail here, so this also shows that the fresh
    // titles do not both lack a colour.
    EXPECT_NE(a.title->color, b.title->color);
    EXPECT_NE(a.ok_Settings, b.ok_Settings);
    EXPECT_NE(a.displayOrder, b.displayOrder);
}

TEST(clsMsgboxDefaultsTest, ACloneCopiesEveryValueIntoRecordsOfItsOwnAndSharesTheObjects) {
    auto src = filledLook();
    auto c = src->CloneMessageBoxDefaults();
    EXPECT_EQ(c->ScaleOnAppear_Steps, 6);
    // Exact comparison of doubles is right here, because the value is copied and never recomputed.
    EXPECT_EQ(c->ScaleOnAppear_Max, 1.05);
    EXPECT_EQ(c->contentY, 10);
    EXPECT_EQ(c->backgroundAlpha, 0.25);
    EXPECT_EQ(c->extraBottomPadding, 3);
    // Pointers to members let one loop check every position, with the name printed on a failure.
    // The source's seven points all differ, so a clone that swapped two of them would fail.
    const std::pair<const char*, pb::Point clsMsgboxDefaults::*> points[] = {
        {"location", &clsMsgboxDefaults::location},
        {"image_offset", &clsMsgboxDefaults::image_offset},
        {"ok_location", &clsMsgboxDefaults::ok_location},
        {"continue_location", &clsMsgboxDefaults::continue_location},
        {"yes_location", &clsMsgboxDefaults::yes_location},
        {"no_location", &clsMsgboxDefaults::no_location},
        {"cancel_location", &clsMsgboxDefaults::cancel_location}};
    for (auto& [name, field] : points) EXPECT_EQ((*c).*field, (*src).*field) << name;
    const std::pair<const char*, clsSize clsMsgboxDefaults::*> sizes[] = {
        {"minimumSize_1Button", &clsMsgboxDefaults::minimumSize_1Button},
        {"minimumSize_2Buttons", &clsMsgboxDefaults::minimumSize_2Buttons},
        {"margins", &clsMsgboxDefaults::margins},
        {"bounds", &clsMsgboxDefaults::bounds},
        {"prompt_padding", &clsMsgboxDefaults::prompt_padding},
        {"caption1_padding", &clsMsgboxDefaults::caption1_padding},
        {"caption2_padding", &clsMsgboxDefaults::caption2_padding},
        {"image_padding", &clsMsgboxDefaults::image_padding}};
    for (auto& [name, field] : sizes) EXPECT_EQ((*c).*field, (*src).*field) << name;

    const std::pair<clsTextDataPtr, clsTextDataPtr> styles[] = {
        {src->title, c->title}, {src->prompt, c->prompt}, {src->caption1, c->caption1}, {src->caption2, c->caption2}};
    for (auto& [s, d] : styles) {
        // A clone that merely reused the source's record would pass the value comparison that
        // follows, so the pointers must differ first.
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
        // The text record sits one level deeper: copying only the button settings would leave both
        // looks pointing at the same textInfo.
        EXPECT_NE(s->textInfo, d->textInfo);
        expectSameStyleValues(*s->textInfo, *d->textInfo);
        EXPECT_EQ(s->hitAreaRect, d->hitAreaRect);
    }
    const std::pair<const char*, pb::BitmapDataPtr clsMsgboxDefaults::*> images[] = {
        {"image_data", &clsMsgboxDefaults::image_data},
        {"ok_bitmapData_s", &clsMsgboxDefaults::ok_bitmapData_s},
        {"ok_bitmapData_h", &clsMsgboxDefaults::ok_bitmapData_h},
        {"continue_bitmapData_s", &clsMsgboxDefaults::continue_bitmapData_s},
        {"continue_bitmapData_h", &clsMsgboxDefaults::continue_bitmapData_h},
        {"yes_bitmapData_s", &clsMsgboxDefaults::yes_bitmapData_s},
        {"yes_bitmapData_h", &clsMsgboxDefaults::yes_bitmapData_h},
        {"no_bitmapData_s", &clsMsgboxDefaults::no_bitmapData_s},
        {"no_bitmapData_h", &clsMsgboxDefaults::no_bitmapData_h},
        {"cancel_bitmapData_s", &clsMsgboxDefaults::cancel_bitmapData_s},
        {"cancel_bitmapData_h", &clsMsgboxDefaults::cancel_bitmapData_h}};
    for (auto& [name, field] : images) {
        // Two null pointers would count as shared, so the source must really hold an image before
        // the comparison means anything.
        ASSERT_TRUE((*src).*field) << name;
        EXPECT_EQ((*c).*field, (*src).*field) << name << " is shared";
    }
    // Compares the pointers, not the numbers: both looks hold the same array.
    EXPECT_EQ(c->displayOrder, src->displayOrder);
}

TEST(clsMsgboxDefaultsTest, ChangingACloneLeavesTheSourceAndReplacedObjectsStayOnTheClone) {
    auto src = filledLook();
    // Set before cloning to show the one value here that a clone does not take over: the clone's
    // rectangle is still the empty one.
    src->continue_HitRect = {1, 1, 1, 1};
    auto captcha = src->CloneMessageBoxDefaults();
    auto info = src->CloneMessageBoxDefaults();
    EXPECT_EQ(captcha->continue_HitRect, (pb::Rect{}));

    // Puts a new array in the clone's pointer instead of editing the shared one, so the source and
    // the other clone keep the four entries.
    captcha->displayOrder = std::make_shared<std::vector<int>>(std::vector<int>{4, 1});
    captcha->image_data = pb::BitmapData::create(1, 40, true, 0);
    EXPECT_EQ(*src->displayOrder, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(info->displayOrder, src->displayOrder);
    // The new image has the same size and fill as the source's, yet counts as different because
    // the pointers are compared.
    EXPECT_NE(captcha->image_data, src->image_data);

    info->prompt->fontSize = 36;
    // Takes 36 down to 30 in this clone only; the source and the other clone must still read 36.
    info->ok_Settings->textInfo->fontSize -= 6;
    info->location.x = 99;
    info->margins.width = 1;
    EXPECT_EQ(src->prompt->fontSize, 40);
    EXPECT_EQ(src->ok_Settings->textInfo->fontSize, 36);
    EXPECT_EQ(captcha->ok_Settings->textInfo->fontSize, 36);
    // Must come after the two checks above: adding the 6 back gives 36 again, so a record shared
    // by mistake would no longer show.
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
    // Four default entries plus the one pushed through the source's pointer. This edit comes last
    // because the earlier checks expect the array unchanged.
    EXPECT_EQ(info->displayOrder->size(), 5u);
}
