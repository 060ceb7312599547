// The interface constants against their tables: palette, text styles, button settings, plain
// values, the finale bursts, the message-box looks and their clones, and the developer switches
// as the entry object applies them on each platform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "asData/GlobalData.h"
#include "asData/clsGlobalConstants.h"
#include "platform/HeadlessHost.h"
#include "shell/ShellFixture.h"
#include "shell/clsMain.h"

namespace {

using Palette = clsGradientPtr clsGlobalConstants::*;
using Style = clsTextDataPtr clsGlobalConstants::*;
using Settings = clsStandardButtonSettingsPtr clsGlobalConstants::*;

// Builds the constants on the first call and hands the same object to the table tests. They read
// through a const reference and must not write to it, because a changed value would leak into the
// tests that run later. Tests that need a sheet of their own, or that alter a look, build a
// separate object instead.
const clsGlobalConstants& constants() {
    static const clsGlobalConstants gc;
    return gc;
}

// ---- Palette ----

struct PaletteCase {
    // Goes into SCOPED_TRACE, so a failure inside the loop tells which row it came from.
    const char* name;
    // A pointer to member rather than a value: the row can then be applied to a constants object
    // with gc.*field, and two rows can be compared by field as well as by the object they lead to.
    Palette field;
    // The three lists run in parallel, one entry for each gradient stop. gradient_Disabled, for
    // example, has 0xEEEEEE with alpha 1 at ratio 127 and 0x777777 with alpha 1 at ratio 255.
    std::vector<uint32_t> colors;
    std::vector<double> alphas;
    std::vector<int> ratios;
};

// The flat entries have a single stop at ratio 255; the last row is the one with two. A palette
// field without a row here goes unchecked by the test below, so a new colour needs a line of its
// own.
const PaletteCase kPalette[] = {
    {"gradient_FLAT_WHITE", &clsGlobalConstants::gradient_FLAT_WHITE, {0xFFFFFF}, {1}, {255}},
    {"gradient_FLAT_BLACK", &clsGlobalConstants::gradient_FLAT_BLACK, {0x000000}, {1}, {255}},
    {"gradient_FLAT_RED", &clsGlobalConstants::gradient_FLAT_RED, {0xCA2127}, {1}, {255}},
    {"gradient_MenuYellow", &clsGlobalConstants::gradient_MenuYellow, {0xD9D955}, {1}, {255}},
    {"gradient_MoreApps_Purple", &clsGlobalConstants::gradient_MoreApps_Purple, {0x663091}, {1}, {255}},
    {"gradient_EndOfLevel_Green", &clsGlobalConstants::gradient_EndOfLevel_Green, {0xF5CB36}, {1}, {255}},
    {"gradient_NavbarBlue", &clsGlobalConstants::gradient_NavbarBlue, {0x4B9CD5}, {1}, {255}},
    {"gradient_Disabled", &clsGlobalConstants::gradient_Disabled, {0xEEEEEE, 0x777777}, {1, 1}, {127, 255}},
};

TEST(clsGlobalConstantsTest, PaletteEntriesHaveTheirStopsAndDistinctObjects) {
    const auto& gc = constants();
    for (const auto& c : kPalette) {
        SCOPED_TRACE(c.name);
        const auto& g = gc.*c.field;
        // Fatal on purpose: the checks below dereference the pointer. A null entry ends the test
        // here, and the rows after it are not looked at.
        ASSERT_TRUE(g);
        EXPECT_EQ(g->colors, c.colors);
        EXPECT_EQ(g->alphas, c.alphas);
        EXPECT_EQ(g->ratios, c.ratios);
        // Rotation, type, spread and translation are the same for the whole table, so they are
        // written here and not as columns. An entry that departs from them would need a new
        // column.
        EXPECT_EQ(g->rotation, 90);
        EXPECT_EQ(g->type, "linear");
        EXPECT_EQ(g->spread, "pad");
        EXPECT_EQ(g->translation, (pb::Point{0, 0}));
        // Compares pointers, not colours. If two fields led to one object, recolouring one would
        // recolour the other, and the value checks above could not tell as long as the colours
        // agreed. With eight rows this makes 56 comparisons, so a shared pair is reported from
        // both sides.
        for (const auto& other : kPalette)
            if (other.field != c.field) { EXPECT_NE(g, gc.*other.field) << other.name; }
    }
}

// ---- Text styles ----

struct StyleCase {
    const char* name;
    Style field;
    // Names the palette entry the style must point to, not a colour value. expectStyle resolves it
    // on the same constants object and compares the pointers.
    Palette color;
    double size;
    const char* align;  // "Left" is the record's default
    clsSize box;
    pb::Point offset;
    int stroke;
    // Checked even where the stroke width is 0, so a row without an outline still has to give the
    // stored colour: pages_Games_EndOfLevel_Line has width 0 and 0xFFFFFF.
    uint32_t strokeColor;
    double letterSpacing;
};

// Alignment is compared as text with its case, so "left" and "Left" are different results here.
// navbar_PopupText and navbar_VideoPopupText hold equal values throughout, and the music, sounds
// and voice labels differ only in the y of their offset (143, 254, 366), which is where a mix-up
// between them would show.
const StyleCase kStyles[] = {
    {"navbar_MenuText", &clsGlobalConstants::navbar_MenuText, &clsGlobalConstants::gradient_FLAT_WHITE, 42, "left",
     {75, 60}, {0, 0}, 4, 0x000000, 0},
    {"navbar_PopupText", &clsGlobalConstants::navbar_PopupText, &clsGlobalConstants::gradient_FLAT_WHITE, 14,
     "center", {150, 25}, {0, -3}, 0, 0x000000, 0},
    {"navbar_VideoPopupText", &clsGlobalConstants::navbar_VideoPopupText, &clsGlobalConstants::gradient_FLAT_WHITE,
     14, "center", {150, 25}, {0, -3}, 0, 0x000000, 0},
    {"optionsDialog_Title", &clsGlobalConstants::optionsDialog_Title, &clsGlobalConstants::gradient_MenuYellow, 40,
     "Left", {860, 60}, {0, 43}, 3, 0x000000, 2},
    {"optionsDialog_MusicText", &clsGlobalConstants::optionsDialog_MusicText,
     &clsGlobalConstants::gradient_MenuYellow, 32, "Left", {170, 104}, {97, 143}, 3, 0x000000, 2},
    {"optionsDialog_SoundsText", &clsGlobalConstants::optionsDialog_SoundsText,
     &clsGlobalConstants::gradient_MenuYellow, 32, "Left", {170, 104}, {97, 254}, 3, 0x000000, 2},
    {"optionsDialog_VoiceText", &clsGlobalConstants::optionsDialog_VoiceText,
     &clsGlobalConstants::gradient_MenuYellow, 32, "Left", {170, 104}, {97, 366}, 3, 0x000000, 2},
    {"optionsDialog_ShowMoreText", &clsGlobalConstants::optionsDialog_ShowMoreText,
     &clsGlobalConstants::gradient_MenuYellow, 32, "Left", {508, 104}, {426, 471}, 3, 0x000000, 2},
    {"moreApps_HeaderTop", &clsGlobalConstants::moreApps_HeaderTop, &clsGlobalConstants::gradient_FLAT_BLACK, 48,
     "Left", {744, 48}, {0, 0}, 0, 0x000000, 4},
    {"moreApps_HeaderBottom", &clsGlobalConstants::moreApps_HeaderBottom,
     &clsGlobalConstants::gradient_MoreApps_Purple, 48, "Left", {744, 48}, {0, 0}, 0, 0x000000, 4},
    {"moreApps_TopTitle", &clsGlobalConstants::moreApps_TopTitle, &clsGlobalConstants::gradient_MenuYellow, 139,
     "left", {685, 139}, {0, 0}, 2, 0x000000, 2},
    {"moreApps_TopApp", &clsGlobalConstants::moreApps_TopApp, &clsGlobalConstants::gradient_MenuYellow, 65, "left",
     {685, 65}, {0, 0}, 2, 0x000000, 2},
    {"moreApps_ButtonText", &clsGlobalConstants::moreApps_ButtonText, &clsGlobalConstants::gradient_MenuYellow, 45,
     "left", {300, 88}, {0, 0}, 2, 0x000000, 2},
    {"pages_TitleText", &clsGlobalConstants::pages_TitleText, &clsGlobalConstants::gradient_FLAT_WHITE, 40, "center",
     {440, 50}, {0, -1}, 4, 0x00578C, 0},
    {"pages_GameFinale_Text", &clsGlobalConstants::pages_GameFinale_Text, &clsGlobalConstants::gradient_FLAT_WHITE,
     90, "center", {1024, 768}, {0, -50}, 6, 0x0F6DA3, 0},
    {"pages_Games_EndOfLevel_Line", &clsGlobalConstants::pages_Games_EndOfLevel_Line,
     &clsGlobalConstants::gradient_EndOfLevel_Green, 290, "center", {790, 200}, {0, 160}, 0, 0xFFFFFF, 0},
};

// Shared by the style table, the button labels and the message-box texts. The style must come from
// the same gc that is passed in, since the colour is looked up there and compared by pointer; a
// style of another constants object would fail even with equal colours. The helper returns void
// because ASSERT_TRUE needs that, and a fatal failure leaves the helper but not the test that
// called it.
void expectStyle(const clsGlobalConstants& gc, const clsTextData& t, Palette color, double size,
                 const std::string& align, clsSize box, pb::Point offset, int stroke, uint32_t strokeColor,
                 double letterSpacing) {
    // Pointer equality: a copy of the gradient with the same stops fails.
    EXPECT_EQ(t.color, gc.*color) << "colour is not the palette object itself";
    ASSERT_TRUE(t.font);
    EXPECT_EQ(t.font->fontName, "fontKLWComic");
    EXPECT_EQ(t.fontSize, size);
    EXPECT_EQ(t.alignment, align);
    EXPECT_EQ(t.bounds, box);
    EXPECT_EQ(t.offset, offset);
    EXPECT_EQ(t.stroke, stroke);
    EXPECT_EQ(t.strokeColor, strokeColor);
    // Opaque stroke and zero leading are fixed here and not passed in, so a style with another
    // leading cannot go through this helper.
    EXPECT_EQ(t.strokeAlpha, 1);
    EXPECT_EQ(t.leading, 0);
    EXPECT_EQ(t.letterSpacing, letterSpacing);
}

TEST(clsGlobalConstantsTest, TextStylesHaveTheirValuesAndNameThePaletteObjects) {
    const auto& gc = constants();
    for (const auto& c : kStyles) {
        SCOPED_TRACE(c.name);
        const auto& t = gc.*c.field;
        ASSERT_TRUE(t);
        expectStyle(gc, *t, c.color, c.size, c.align, c.box, c.offset, c.stroke, c.strokeColor, c.letterSpacing);
        // The value checks cannot separate two styles with equal contents, such as the two popup
        // texts. This loop does, by demanding separate objects for separate fields.
        for (const auto& other : kStyles)
            if (other.field != c.field) { EXPECT_NE(t, gc.*other.field) << other.name; }
    }
}

// ---- Button settings ----

struct SettingsCase {
    const char* name;
    Settings field;
    // Colour and alignment have no column: the test passes MenuYellow and "center" for every
    // labelled button.
    double size;
    // Expected in the label's bounds, the same member that holds the text box of an ordinary
    // style. {0, 0} is a legal value, used by the navigation buttons.
    clsSize inset;
    pb::Point offset;
    int stroke;
    double letterSpacing;
    // Expected in hitAreaRect. Width and height may be negative, which takes something off the
    // general enlargement.
    pb::Rect hit;
};

// The four navigation rows carry identical numbers, so a field wired to the wrong navigation
// button passes the value checks; the comparison with the buttons already seen is what catches two
// fields sharing one object.
const SettingsCase kLabelledButtons[] = {
    {"navbar_HomeButton", &clsGlobalConstants::navbar_HomeButton, 31, {0, 0}, {0, 35}, 6, 0, {0, 0, -20, -20}},
    {"navbar_PagesButton", &clsGlobalConstants::navbar_PagesButton, 31, {0, 0}, {0, 35}, 6, 0, {0, 0, -20, -20}},
    {"navbar_OptionsButton", &clsGlobalConstants::navbar_OptionsButton, 31, {0, 0}, {0, 35}, 6, 0, {0, 0, -20, -20}},
    {"navbar_ArcadeButton", &clsGlobalConstants::navbar_ArcadeButton, 31, {0, 0}, {0, 35}, 6, 0, {0, 0, -20, -20}},
    {"optionsDialog_CloseButton", &clsGlobalConstants::optionsDialog_CloseButton, 36, {45, 10}, {0, 4}, 3, 2,
     {0, 0, 0, 0}},
};

TEST(clsGlobalConstantsTest, ButtonSettingsHaveTheirLabelsAndHitRectangles) {
    const auto& gc = constants();
    // Collects the buttons already checked. Each new one is compared with those before it, so the
    // five rows give 0 + 1 + 2 + 3 + 4 = 10 pairs without testing a pair twice.
    std::vector<clsStandardButtonSettingsPtr> seen;
    for (const auto& c : kLabelledButtons) {
        SCOPED_TRACE(c.name);
        const auto& b = gc.*c.field;
        // Both pointers are needed below: the settings for the hit rectangle, their label for
        // expectStyle.
        ASSERT_TRUE(b && b->textInfo);
        expectStyle(gc, *b->textInfo, &clsGlobalConstants::gradient_MenuYellow, c.size, "center", c.inset, c.offset,
                    c.stroke, 0x000000, c.letterSpacing);
        EXPECT_EQ(b->hitAreaRect, c.hit);
        for (const auto& s : seen) EXPECT_NE(s, b);
        // Separate settings are not enough. If two buttons shared one label record, a size changed
        // for one would show on the other.
        for (const auto& s : seen) EXPECT_NE(s->textInfo, b->textInfo);
        seen.push_back(b);
    }

    // The arrows have no label: colour, size and alignment keep the record's defaults.
    const auto& arrow = *gc.pageTurn_ArrowSettings;
    // A newly made record supplies the expected size and alignment, so the check follows the
    // defaults if they change and no number has to be repeated here.
    const clsTextData fresh;
    EXPECT_EQ(arrow.textInfo->fontSize, fresh.fontSize);
    EXPECT_EQ(arrow.textInfo->alignment, fresh.alignment);
    // The colour object exists but has no stops. A null pointer would fail this check, and so
    // would a palette entry, since those have at least one stop.
    EXPECT_TRUE(arrow.textInfo->color && arrow.textInfo->color->colors.empty());
    EXPECT_EQ(arrow.textInfo->bounds, clsSize(0, 0));
    EXPECT_EQ(arrow.textInfo->offset, (pb::Point{0, 0}));
    EXPECT_EQ(arrow.textInfo->stroke, 0);
    EXPECT_EQ(arrow.textInfo->letterSpacing, 0);
    EXPECT_EQ(arrow.hitAreaRect, (pb::Rect{0, 0, 0, 0}));
}

TEST(clsGlobalConstantsTest, NavigationHitRectanglesCancelTheGeneralEnlargement) {
    const auto& gc = constants();
    EXPECT_EQ(gc.general_ButtonHitArea, (pb::Rect{0, 0, 20, 20}));
    // The four members have the same type, so a plain braced list can be looped over. The test
    // adds the general rectangle to the button's own one: 20 + (-20) = 0 in both directions.
    for (auto field : {&clsGlobalConstants::navbar_HomeButton, &clsGlobalConstants::navbar_PagesButton,
                       &clsGlobalConstants::navbar_OptionsButton, &clsGlobalConstants::navbar_ArcadeButton}) {
        const auto& hit = (gc.*field)->hitAreaRect;
        EXPECT_EQ(gc.general_ButtonHitArea.width + hit.width, 0);
        EXPECT_EQ(gc.general_ButtonHitArea.height + hit.height, 0);
    }
    // Any other button keeps the 20 x 20 enlargement plus its own rectangle.
    EXPECT_EQ(gc.general_ButtonHitArea.width + gc.optionsDialog_CloseButton->hitAreaRect.width, 20);
    // A message-box button is taken as a second sample beside the options dialog: 20 + 0 = 20.
    EXPECT_EQ(gc.general_ButtonHitArea.width + gc.msgboxDefaults->ok_Settings->hitAreaRect.width, 20);
}

// ---- Plain values ----

struct NumberCase {
    // Both numbers are held as double so that integers, colours and fractions fit in one table.
    // 32-bit integers convert to double without loss, so the comparison stays exact.
    const char* name;
    double actual;
    double expected;
};

TEST(clsGlobalConstantsTest, PlainValuesMatchTheirTable) {
    const auto& gc = constants();
    // The double(...) around integer members is needed, because a braced initialiser refuses to
    // narrow a run-time integer to double. Comparison is exact, without a tolerance: it works
    // because field and table hold the same literal at the same precision. A field turned into
    // float would fail, as 0.35 kept as float and widened again is not the double 0.35.
    const NumberCase cases[] = {
        {"debug_ButtonHitAreaAlpha", gc.debug_ButtonHitAreaAlpha, 0},
        {"debug_StatsScale", gc.debug_StatsScale, 1.5},
        {"general_DisabledButtonTextAlpha", gc.general_DisabledButtonTextAlpha, 0.35},
        {"disabled_Text_StrokeColor", double(gc.disabled_Text_StrokeColor), 0x000000},
        {"button_Highlight", gc.button_Highlight, 0.35},
        {"navbar_SliderY_Closed", double(gc.navbar_SliderY_Closed), 91},
        {"navbar_SliderY_Opened", double(gc.navbar_SliderY_Opened), -70},
        {"navbar_Videos_SecondStroke_Size", double(gc.navbar_Videos_SecondStroke_Size), 3},
        {"navbar_Videos_SecondStroke_Color", double(gc.navbar_Videos_SecondStroke_Color), 0xFFFFFF},
        {"optionsDialog_YOffset", double(gc.optionsDialog_YOffset), -70},
        {"optionsDialog_MusicSlider", double(gc.optionsDialog_MusicSlider), 143},
        {"optionsDialog_SoundsSlider", double(gc.optionsDialog_SoundsSlider), 255},
        {"optionsDialog_VoiceSlider", double(gc.optionsDialog_VoiceSlider), 366},
        {"optionsDialog_Sliders_MinX", double(gc.optionsDialog_Sliders_MinX), 203},
        {"optionsDialog_Sliders_MaxX", double(gc.optionsDialog_Sliders_MaxX), 671},
        {"pages_HighlightFontColor", double(gc.pages_HighlightFontColor), 0x2188CB},
        {"pages_HighlightColor", double(gc.pages_HighlightColor), 0xFFFF00},
        {"pages_HighlightStrokeColor", double(gc.pages_HighlightStrokeColor), 0x2E4695},
        {"pages_HighlightStrokeSize", double(gc.pages_HighlightStrokeSize), 5},
        {"pages_HighlightSizeFactor", gc.pages_HighlightSizeFactor, 1},
        {"pages_progBar_Size.width", gc.pages_progBar_Size.width, 800},
        {"pages_progBar_Size.height", gc.pages_progBar_Size.height, 75},
        {"pages_progBar_FillColor", double(gc.pages_progBar_FillColor), 0x6DE02B},
        {"pages_progBar_EdgeColor", double(gc.pages_progBar_EdgeColor), 0x5E9543},
        {"pages_progBar_EdgeWidth", double(gc.pages_progBar_EdgeWidth), 2},
        {"pages_GameFinale_Pause", double(gc.pages_GameFinale_Pause), 4000},
        {"pages_GameFinale_FadeOutSpeed", gc.pages_GameFinale_FadeOutSpeed, 0.1},
        {"pages_GameFinale_Particles_Delay_Min", gc.pages_GameFinale_Particles_Delay_Min, 500},
        {"pages_GameFinale_Particles_Delay_Max", gc.pages_GameFinale_Particles_Delay_Max, 900},
        {"pages_Games_EndOfLevel_DimmerAlpha", gc.pages_Games_EndOfLevel_DimmerAlpha, 0.2},
        {"pageTurn_FlipSpeed", gc.pageTurn_FlipSpeed, 0.04},
        {"pageTurn_OutsideShadow_Alpha", gc.pageTurn_OutsideShadow_Alpha, 0.25},
        {"pageTurn_OutsideShadow_OffsetStart", gc.pageTurn_OutsideShadow_OffsetStart, -0.25},
        {"pageTurn_OutsideShadow_LeadIn", gc.pageTurn_OutsideShadow_LeadIn, 1},
        {"pageTurn_OutsideShadow_LeadOut", gc.pageTurn_OutsideShadow_LeadOut, 5},
        {"pageTurn_OutsideShadow_OffsetEnd", gc.pageTurn_OutsideShadow_OffsetEnd, -0.15},
        {"pageTurn_InsideShadow_Color", double(gc.pageTurn_InsideShadow_Color), 0x000000},
        {"pageTurn_InsideShadow_Stationary_Max", gc.pageTurn_InsideShadow_Stationary_Max, 0.4},
        {"pageTurn_InsideShadow_Flipping_Max", gc.pageTurn_InsideShadow_Flipping_Max, 0},
        {"pageTurn_Border_Size", double(gc.pageTurn_Border_Size), 2},
        {"pageTurn_Border_Alpha", gc.pageTurn_Border_Alpha, 0.4},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
    // These are the values as constructed. The entry object may switch debug_Enabled off
    // afterwards, which the platform test at the end of the file checks.
    EXPECT_TRUE(gc.debug_Enabled);
    EXPECT_TRUE(gc.debug_ForceDisabledOnDevice);

    // Integers and colours keep their kinds: a fraction or a negative colour cannot slip in.
    static_assert(std::is_same_v<decltype(clsGlobalConstants::navbar_SliderY_Opened), int32_t>);
    // The table above widens its values to double, so a pause kept as 4000.0 would still match
    // there. These assertions look at the declared type and stop the build instead.
    static_assert(std::is_same_v<decltype(clsGlobalConstants::pages_GameFinale_Pause), int32_t>);
    static_assert(std::is_same_v<decltype(clsGlobalConstants::pageTurn_Border_Size), int32_t>);
    static_assert(std::is_same_v<decltype(clsGlobalConstants::pages_HighlightFontColor), uint32_t>);
    static_assert(std::is_same_v<decltype(clsGlobalConstants::pageTurn_InsideShadow_Color), uint32_t>);
}

TEST(clsGlobalConstantsTest, PositionsMatchTheirTable) {
    const auto& gc = constants();
    // Each row has a name, then the actual point, then the expected one. The points are copied
    // into the table.
    const std::pair<const char*, std::pair<pb::Point, pb::Point>> cases[] = {
        {"navbar_Home", {gc.navbar_Home, {222, 76}}},
        {"navbar_Pages", {gc.navbar_Pages, {363, 76}}},
        {"navbar_Arcade", {gc.navbar_Arcade, {645, 76}}},
        {"navbar_Options", {gc.navbar_Options, {772, 76}}},
        {"navbar_Coloring", {gc.navbar_Coloring, {849, 76}}},
        {"optionsDialog_ShowMoreApps", {gc.optionsDialog_ShowMoreApps, {97, 470}}},
        {"optionsDialog_CloseButtonOffset", {gc.optionsDialog_CloseButtonOffset, {0, -10}}},
        {"pages_progBar_FillOffset", {gc.pages_progBar_FillOffset, {13, 15}}},
        {"pages_progBar_Loc", {gc.pages_progBar_Loc, {0, 23}}},
        {"pages_TitleBar", {gc.pages_TitleBar, {0, -1}}},
        {"pageTurn_Arrows_Previous", {gc.pageTurn_Arrows_Previous, {45, 55}}},
        {"pageTurn_Arrows_Next", {gc.pageTurn_Arrows_Next, {979, 55}}},
    };
    for (const auto& [name, pair] : cases) {
        // The coordinates are compared one by one, so a failure tells which axis is wrong.
        EXPECT_EQ(pair.first.x, pair.second.x) << name;
        EXPECT_EQ(pair.first.y, pair.second.y) << name;
    }
}

TEST(clsGlobalConstantsTest, FinaleBurstSetsEveryParameter) {
    // Zeros and false values are written out too. A parameter that merely relied on the record's
    // default would then show up here if that default changed.
    const auto& b = *constants().pages_GameFinale_ParticleBurst;
    EXPECT_EQ(b.numberOfParticles, 10);
    EXPECT_EQ(b.steps, 30);
    EXPECT_EQ(b.radius_Min, 90);
    EXPECT_EQ(b.radius_Max, 120);
    EXPECT_EQ(b.rotation_Min, -5);
    EXPECT_EQ(b.rotation_Max, 5);
    EXPECT_EQ(b.particleImageScale_Start, 0);  // set: a fresh record leaves both scales unset
    EXPECT_EQ(b.particleImageScale_End, 0.5);
    EXPECT_EQ(b.startAlpha, 0);
    EXPECT_EQ(b.maxAlpha, 1);
    EXPECT_EQ(b.fadeInSpeed, 0.1);
    EXPECT_EQ(b.fadeOutAt, 0.75);
    EXPECT_EQ(b.fadeOutSpeed, 0.1);
    EXPECT_EQ(b.particleDelay, 0);
    EXPECT_TRUE(b.UseBezier);
    EXPECT_EQ(b.controlPoint1Offset, (pb::Point{0, 0}));
    EXPECT_EQ(b.controlPoint2Offset, (pb::Point{0, 0}));
    EXPECT_FALSE(b.randomAngles);
    EXPECT_FALSE(b.individualParticleSettings);
    EXPECT_EQ(b.spawnRect, (pb::Rect{0, 0, 0, 0}));
}

// ---- Message-box looks ----

// Sheet pictures that remember which frame name each was made for.
struct FakeSheet {
    // Keyed by address, which holds only as long as the picture lives. `keep` takes care of that.
    std::map<const pb::BitmapData*, std::string> madeFor;
    // Owns what the lookup handed out. Without it a released picture's address could be used again
    // for the next one, and its name in the map would be overwritten. Its size is also the number
    // of lookups that gave a picture.
    std::vector<pb::BitmapDataPtr> keep;
    // Read at the moment of each lookup, so it must be filled before the constants are
    // constructed.
    std::vector<std::string> missing;  // names the sheet lacks

    // The returned function captures this object by address, so the sheet has to stay in place and
    // outlive the calls. The tests declare it before the constants for that reason.
    clsGlobalConstants::SheetLookup lookup() {
        return [this](const std::string& name) -> pb::BitmapDataPtr {
            for (const auto& m : missing)
                if (m == name) return nullptr;
            // A new picture for each call, even for a name asked for before. Two buttons using the
            // same frame thus get different objects that lead back to one name. The 4 x 4 size has
            // no meaning to these tests.
            auto b = pb::BitmapData::create(4, 4);
            madeFor[b.get()] = name;
            keep.push_back(b);
            return b;
        };
    }
    // Gives a readable word in place of a crash or a bare pointer: "(none)" for a null picture,
    // "(unknown)" for one that this sheet did not make.
    std::string nameOf(const pb::BitmapDataPtr& b) const {
        if (!b) return "(none)";
        auto it = madeFor.find(b.get());
        return it == madeFor.end() ? "(unknown)" : it->second;
    }
};

struct LookButton {
    const char* name;
    // Pointers to members let one row be applied to the default look and to its clones alike.
    pb::BitmapDataPtr clsMsgboxDefaults::*s;
    pb::BitmapDataPtr clsMsgboxDefaults::*h;
    clsStandardButtonSettingsPtr clsMsgboxDefaults::*settings;
    pb::Point clsMsgboxDefaults::*location;
    // Frame name without a file extension, just as the lookup receives it.
    const char* normalPicture;
    const char* pressedPicture;
    pb::Point expectedLocation;
    // Not used for the cancel row, which has no label and takes a branch of its own in the test.
    pb::Point labelOffset;
    pb::Rect hit;
};

// ok and continue use the same two frames, as do yes and no, so names alone do not prove that the
// pictures are separate. continue differs from ok in its label offset, {0, 0} against {0, 4}, and
// in its hit rectangle, which has a y of 4. yes and no stand at x -110 and 110.
const LookButton kLookButtons[] = {
    {"ok", &clsMsgboxDefaults::ok_bitmapData_s, &clsMsgboxDefaults::ok_bitmapData_h, &clsMsgboxDefaults::ok_Settings,
     &clsMsgboxDefaults::ok_location, "Dialog_Button_Normal_s", "Dialog_Button_Normal_h", {0, -20}, {0, 4},
     {0, 0, 0, 0}},
    {"continue", &clsMsgboxDefaults::continue_bitmapData_s, &clsMsgboxDefaults::continue_bitmapData_h,
     &clsMsgboxDefaults::continue_Settings, &clsMsgboxDefaults::continue_location, "Dialog_Button_Normal_s",
     "Dialog_Button_Normal_h", {0, -20}, {0, 0}, {0, 4, 0, 0}},
    {"yes", &clsMsgboxDefaults::yes_bitmapData_s, &clsMsgboxDefaults::yes_bitmapData_h,
     &clsMsgboxDefaults::yes_Settings, &clsMsgboxDefaults::yes_location, "Dialog_Button_Narrow_s",
     "Dialog_Button_Narrow_h", {-110, -20}, {0, 3}, {0, 0, 0, 0}},
    {"no", &clsMsgboxDefaults::no_bitmapData_s, &clsMsgboxDefaults::no_bitmapData_h, &clsMsgboxDefaults::no_Settings,
     &clsMsgboxDefaults::no_location, "Dialog_Button_Narrow_s", "Dialog_Button_Narrow_h", {110, -20}, {0, 3},
     {0, 0, 0, 0}},
    {"cancel", &clsMsgboxDefaults::cancel_bitmapData_s, &clsMsgboxDefaults::cancel_bitmapData_h,
     &clsMsgboxDefaults::cancel_Settings, &clsMsgboxDefaults::cancel_location, "Dialog_Close_s", "Dialog_Close_h",
     {0, 42}, {0, 0}, {0, 0, 0, 0}},
};

TEST(clsGlobalConstantsTest, DefaultLookHasItsValuesAndTextStyles) {
    const clsGlobalConstants gc;
    const auto& m = *gc.msgboxDefaults;
    EXPECT_EQ(m.location, (pb::Point{0, 0}));
    EXPECT_EQ(m.ScaleOnAppear_Steps, 6);
    EXPECT_EQ(m.ScaleOnAppear_Max, 1.05);
    EXPECT_EQ(m.minimumSize_1Button, clsSize(250, 250));
    EXPECT_EQ(m.minimumSize_2Buttons, clsSize(350, 100));
    EXPECT_EQ(m.margins, clsSize(25, 110));
    EXPECT_EQ(m.contentY, 10);
    EXPECT_EQ(m.bounds, clsSize(800, 600));
    EXPECT_EQ(m.extraBottomPadding, 0);
    EXPECT_EQ(m.backgroundAlpha, 0.25);
    // The default look has no picture. The age-gate clone adds one, so a null here also shows that
    // the clone did not write into its source.
    EXPECT_EQ(m.image_data, nullptr);
    EXPECT_EQ(m.image_offset, (pb::Point{0, 0}));
    EXPECT_EQ(m.image_padding, clsSize(2, 2));
    EXPECT_EQ(m.prompt_padding, clsSize(2, 2));
    EXPECT_EQ(m.caption1_padding, clsSize(2, 2));
    EXPECT_EQ(m.caption2_padding, clsSize(2, 2));
    // The order is held through a pointer, which has to be checked before the comparison
    // dereferences it.
    ASSERT_TRUE(m.displayOrder);
    EXPECT_EQ(*m.displayOrder, (std::vector<int>{1, 2, 3, 4}));

    struct Text {
        const char* name;
        clsTextDataPtr style;
        double size;
        const char* align;
        clsSize box;
        pb::Point offset;
    };
    // Only the title has its own box, alignment and offset. The other three are centred in 800 x
    // 600, the same size as the look's bounds.
    const Text texts[] = {
        {"title", m.title, 40, "Left", {860, 60}, {0, 43}},
        {"prompt", m.prompt, 40, "center", {800, 600}, {0, 0}},
        {"caption1", m.caption1, 46, "center", {800, 600}, {0, 0}},
        {"caption2", m.caption2, 46, "center", {800, 600}, {0, 0}},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.name);
        // Colour, stroke width, stroke colour and letter spacing are the same for the four texts:
        // white, 3, 0x0F6DA3 and 2.
        expectStyle(gc, *t.style, &clsGlobalConstants::gradient_FLAT_WHITE, t.size, t.align, t.box, t.offset, 3,
                    0x0F6DA3, 2);
    }
}

TEST(clsGlobalConstantsTest, DefaultLookButtonsTakeTheirSheetPicturesPlacesAndLabels) {
    FakeSheet sheet;
    // With a lookup passed in, the button pictures come from the fake sheet, so no resources need
    // to be loaded.
    const clsGlobalConstants gc(sheet.lookup());
    const auto& m = *gc.msgboxDefaults;
    std::vector<const pb::BitmapData*> pictures;
    for (const auto& b : kLookButtons) {
        SCOPED_TRACE(b.name);
        // Compares frame names, not pixels. The real pixels are checked further down against the
        // loaded sheet.
        EXPECT_EQ(sheet.nameOf(m.*b.s), b.normalPicture);
        EXPECT_EQ(sheet.nameOf(m.*b.h), b.pressedPicture);
        EXPECT_EQ(m.*b.location, b.expectedLocation);
        const auto& settings = *(m.*b.settings);
        EXPECT_EQ(settings.hitAreaRect, b.hit);
        // Converted to std::string because comparing two char pointers would compare addresses,
        // not text.
        if (std::string(b.name) == "cancel") {
            // The close button has no label: its style keeps the record's defaults.
            const clsTextData fresh;
            EXPECT_EQ(settings.textInfo->fontSize, fresh.fontSize);
            EXPECT_EQ(settings.textInfo->alignment, fresh.alignment);
            EXPECT_EQ(settings.textInfo->stroke, 0);
            EXPECT_NE(settings.textInfo->color, gc.gradient_FLAT_WHITE);
        } else {
            expectStyle(gc, *settings.textInfo, &clsGlobalConstants::gradient_FLAT_WHITE, 36, "center", {45, 10},
                        b.labelOffset, 3, 0x0F6DA3, 2);
        }
        pictures.push_back((m.*b.s).get());
        pictures.push_back((m.*b.h).get());
    }
    // Ten pictures of their own, one lookup each.
    EXPECT_EQ(sheet.keep.size(), 10u);
    // std::unique finds only neighbouring duplicates, so the addresses must be sorted before it.
    // If it returns the end, no address occurred twice; two null pictures would count as a repeat
    // as well.
    std::sort(pictures.begin(), pictures.end());
    EXPECT_EQ(std::unique(pictures.begin(), pictures.end()), pictures.end());
}

TEST(clsGlobalConstantsTest, MissingSheetFramesLeaveOnlyTheirPicturesEmpty) {
    FakeSheet sheet;
    // One frame belonging to a single button and one used by two: without Dialog_Button_Narrow_s
    // both yes and no lose their normal picture, while their pressed one is still found.
    sheet.missing = {"Dialog_Close_h", "Dialog_Button_Narrow_s"};
    const clsGlobalConstants gc(sheet.lookup());
    const auto& m = *gc.msgboxDefaults;
    EXPECT_EQ(m.cancel_bitmapData_h, nullptr);
    EXPECT_EQ(m.yes_bitmapData_s, nullptr);
    EXPECT_EQ(m.no_bitmapData_s, nullptr);
    EXPECT_EQ(sheet.nameOf(m.cancel_bitmapData_s), "Dialog_Close_s");
    EXPECT_EQ(sheet.nameOf(m.no_bitmapData_h), "Dialog_Button_Narrow_h");
    EXPECT_EQ(sheet.nameOf(m.ok_bitmapData_s), "Dialog_Button_Normal_s");
    // The rest of the object is built all the same.
    EXPECT_EQ(m.backgroundAlpha, 0.25);
    // The close-app look is a clone with a changed prompt, so a size of 36 shows that the cloning
    // step ran in spite of the missing frames.
    EXPECT_EQ(gc.messages_Mainmenu_Info->prompt->fontSize, 36);
}

TEST(clsGlobalConstantsTest, ClonedLooksDifferOnlyWhereTheyShouldAndKeepTheDefaultIntact) {
    FakeSheet sheet;
    // Not const and not the shared object, because the end of this test changes a label size.
    clsGlobalConstants gc(sheet.lookup());
    const auto& base = *gc.msgboxDefaults;

    // Age gate: a transparent 1 x 40 picture after the prompt.
    const auto& captcha = *gc.messages_captcha;
    ASSERT_TRUE(captcha.image_data);
    EXPECT_EQ(captcha.image_data->width(), 1);
    EXPECT_EQ(captcha.image_data->height(), 40);
    EXPECT_TRUE(captcha.image_data->transparent());
    // The picture is one pixel wide, so x = 0 and the 40 rows cover it completely. Zero means that
    // alpha and colour are both 0.
    for (int y = 0; y < 40; ++y) EXPECT_EQ(captcha.image_data->getPixel32(0, y), 0u) << y;
    // The age gate lists 4 and 1 and leaves out 2 and 3. The default is checked again below,
    // because a clone that copied just the pointer would have changed the default's order too.
    EXPECT_EQ(*captcha.displayOrder, (std::vector<int>{4, 1}));
    EXPECT_EQ(base.image_data, nullptr);
    EXPECT_EQ(*base.displayOrder, (std::vector<int>{1, 2, 3, 4}));

    // Close-app prompt: smaller prompt only.
    EXPECT_EQ(gc.messages_Mainmenu_Info->prompt->fontSize, 36);
    EXPECT_EQ(base.prompt->fontSize, 40);

    struct Clone {
        const char* name;
        // A reference, so that the address of the look itself can be compared with the default's.
        // It stays valid because gc lives until the end of the test.
        const clsMsgboxDefaults& look;
        // The prompt size is the one value in this list that may differ between the clones.
        double promptSize;
    };
    const Clone clones[] = {{"messages_captcha", captcha, 40},
                            {"messages_Mainmenu_Help", *gc.messages_Mainmenu_Help, 40},
                            {"messages_Mainmenu_Info", *gc.messages_Mainmenu_Info, 36}};
    for (const auto& c : clones) {
        SCOPED_TRACE(c.name);
        const auto& l = c.look;
        // Fails if a field was simply pointed at the default look instead of at a clone.
        EXPECT_NE(&l, &base);
        EXPECT_EQ(l.ScaleOnAppear_Steps, 6);
        EXPECT_EQ(l.ScaleOnAppear_Max, 1.05);
        EXPECT_EQ(l.contentY, 10);
        EXPECT_EQ(l.backgroundAlpha, 0.25);
        EXPECT_EQ(l.margins, clsSize(25, 110));
        EXPECT_EQ(l.bounds, clsSize(800, 600));
        EXPECT_EQ(l.minimumSize_1Button, clsSize(250, 250));
        EXPECT_EQ(l.minimumSize_2Buttons, clsSize(350, 100));
        EXPECT_EQ(l.title->offset, (pb::Point{0, 43}));
        EXPECT_EQ(l.prompt->fontSize, c.promptSize);
        EXPECT_EQ(l.caption1->fontSize, 46);
        // The prompt is a record of its own, yet the next line wants its colour to be the shared
        // palette object: cloning goes down to the text style but stops at the gradient.
        EXPECT_NE(l.prompt, base.prompt);
        EXPECT_EQ(l.prompt->color, gc.gradient_FLAT_WHITE);
        for (const auto& b : kLookButtons) {
            EXPECT_EQ(l.*b.s, base.*b.s) << b.name << ": pictures are shared";
            EXPECT_EQ(l.*b.h, base.*b.h) << b.name;
            EXPECT_EQ(l.*b.location, b.expectedLocation) << b.name;
            // Settings are separate while the pictures above are shared. The settings get changed
            // by users of a look, as the end of this test shows.
            EXPECT_NE(l.*b.settings, base.*b.settings) << b.name;
            EXPECT_EQ((l.*b.settings)->hitAreaRect, b.hit) << b.name;
        }
        EXPECT_EQ(l.ok_Settings->textInfo->fontSize, 36);
    }
    // The video box lowers the close-app look's button label while it builds its buttons; no
    // other look sees it.
    gc.messages_Mainmenu_Info->ok_Settings->textInfo->fontSize -= 6;
    // The close-app label now stands at 30. The default and the other two clones must still say
    // 36, which holds only if the label records were copied along with the settings.
    EXPECT_EQ(base.ok_Settings->textInfo->fontSize, 36);
    EXPECT_EQ(gc.messages_Mainmenu_Help->ok_Settings->textInfo->fontSize, 36);
    EXPECT_EQ(captcha.ok_Settings->textInfo->fontSize, 36);
    // Undoes the change: 30 + 6 = 36.
    gc.messages_Mainmenu_Info->ok_Settings->textInfo->fontSize += 6;
    EXPECT_EQ(gc.messages_Mainmenu_Info->ok_Settings->textInfo->fontSize, 36);
    // The unchanged clones keep the default's content order.
    EXPECT_EQ(*gc.messages_Mainmenu_Help->displayOrder, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(gc.messages_Mainmenu_Info->image_data, nullptr);
}

// ---- Built over the loaded resources, and the developer switches as the entry object applies them ----

class clsGlobalConstantsSwitches : public ShellFixture {
protected:
    // The base fixture is set up before the resource data is emptied, so each test starts without
    // a loaded sheet.
    void SetUp() override {
        ShellFixture::SetUp();
        GlobalData::Reset();
    }
    // Reverse order of SetUp: the data goes while the base fixture is still in place.
    void TearDown() override {
        GlobalData::Reset();
        ShellFixture::TearDown();
    }
};

TEST_F(clsGlobalConstantsSwitches, WithoutTheGlobalSheetEveryPictureIsEmptyAndEachLookupIsLogged) {
    const clsGlobalConstants gc;
    for (const auto& b : kLookButtons) {
        EXPECT_EQ((*gc.msgboxDefaults).*b.s, nullptr) << b.name;
        EXPECT_EQ((*gc.msgboxDefaults).*b.h, nullptr) << b.name;
    }
    // Counts lines that equal this text exactly. Five buttons with two pictures each make ten
    // lookups, and ten lines mean that none was skipped after the first failure and that the
    // clones caused no more.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "Sprite image sheet 'Global' not found!"), 10);
    EXPECT_EQ(gc.msgboxDefaults->backgroundAlpha, 0.25);  // the rest is built all the same
}

TEST_F(clsGlobalConstantsSwitches, ButtonPicturesAreTheFramesOfTheLoadedGlobalSheet) {
    pb::HeadlessHost host(1024, 768);
    bool loaded = false;
    // Loading reports back through the callback, which writes to a local variable by reference.
    // The variable therefore has to outlive the loading steps below.
    GlobalData::Init("en", [&] { loaded = true; });
    // Drives the host by hand until loading is done. The limit of 600 steps turns a load that does
    // not finish into a failed assertion instead of an endless loop.
    for (int i = 0; i < 600 && !loaded; ++i) host.step();
    ASSERT_TRUE(loaded);

    // The expected pixels come straight from the shipped atlas, not through the resource store.
    const std::string folder = std::string(std::getenv("PB_SOURCE_DIR")) + "/_data/images/global/";
    auto atlas = pb::BitmapData::load(folder + "global.png");
    ASSERT_TRUE(atlas);
    std::ifstream jsonFile(folder + "global.json");
    const auto frames = nlohmann::json::parse(jsonFile).at("frames");

    // Drops the lines written during loading, so the next check speaks only of the construction.
    // An empty trace means that no picture lookup was reported as failed.
    trace.clear();
    const clsGlobalConstants gc;
    EXPECT_TRUE(trace.empty()) << trace.front();
    const auto& m = *gc.msgboxDefaults;
    for (const auto& b : kLookButtons) {
        // Both pairs have the same type, which is what lets them stand in one braced list. Each
        // row is thus checked for its normal and its pressed picture.
        for (auto [field, name] : {std::pair{b.s, b.normalPicture}, std::pair{b.h, b.pressedPicture}}) {
            SCOPED_TRACE(name);
            const auto& pic = m.*field;
            ASSERT_TRUE(pic);
            // The atlas lists its frames with the ".png" ending, which the lookup names do not
            // have.
            const auto& f = frames.at(std::string(name) + ".png");
            // The picture must have the full size from before trimming, not the smaller size of
            // the frame in the atlas.
            EXPECT_EQ(pic->width(), f.at("sourceSize").at("w").get<int>());
            EXPECT_EQ(pic->height(), f.at("sourceSize").at("h").get<int>());
            // fx and fy place the frame in the atlas, ox and oy place it inside the full picture.
            // With fx = 100 and ox = 2, for example, column 3 of the frame is read at 103 in the
            // atlas and at 5 in the picture.
            const int fx = f.at("frame").at("x"), fy = f.at("frame").at("y");
            const int w = f.at("frame").at("w"), h = f.at("frame").at("h");
            const int ox = f.at("spriteSourceSize").at("x"), oy = f.at("spriteSourceSize").at("y");
            int differing = 0;
            // Samples one pixel in nine to keep the test quick. Differences are counted and
            // reported once, so a wrong frame does not print a failure for each pixel.
            for (int y = 0; y < h; y += 3)
                for (int x = 0; x < w; x += 3)
                    if (pic->getPixel32(ox + x, oy + y) != atlas->getPixel32(fx + x, fy + y)) ++differing;
            EXPECT_EQ(differing, 0);
            // The top byte of the pixel is its alpha. The check relies on the corner of these ten
            // frames being transparent; a frame drawn right into its corner would fail here.
            EXPECT_EQ(pic->getPixel32(0, 0) >> 24, 0u) << "the trimmed margin stays transparent";
        }
    }
    // Buttons sharing a frame still get pictures of their own.
    EXPECT_NE(m.ok_bitmapData_s, m.continue_bitmapData_s);
    EXPECT_NE(m.yes_bitmapData_h, m.no_bitmapData_h);
}

TEST_F(clsGlobalConstantsSwitches, DeveloperModeStaysOnOnlyOnTheDesktop) {
    struct Case {
        uint32_t platform;
        bool debug;
    };
    const Case cases[] = {{DeviceInfo::PLATFORM_DESKTOP, true},
                          {DeviceInfo::PLATFORM_IOS, false},
                          {DeviceInfo::PLATFORM_ANDROID, false},
                          {DeviceInfo::PLATFORM_BLACKBERRY, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        // The platform is static and still holds what the round before set, so it is cleared
        // before a new entry object is made.
        resetStatics();
        pb::HeadlessHost host(1024, 768);
        clsMain::Services services;
        // The device is detected before the resources load; pose as the platform from there on.
        services.loadResources = [&c](const std::string&, std::function<void()> done) {
            // Set inside the loading step because detection has run by then; a value set before
            // create() would be overwritten by it.
            DeviceInfo::platform = c.platform;
            // Reports success at once without loading anything. The constants can still be built,
            // with empty button pictures, as the test without the global sheet shows.
            done();
        };
        auto main = clsMain::create(host.stage(), services);
        // The constants appear some steps after creation. The limit of 100 steps ends the wait if
        // they do not, and the assertion after it then fails.
        for (int i = 0; i < 100 && !main->gc; ++i) host.step();
        ASSERT_TRUE(main->gc);
        EXPECT_EQ(main->gc->debug_Enabled, c.debug);
        // Stays 0 on the desktop too, although developer mode is on there.
        EXPECT_EQ(main->gc->debug_ButtonHitAreaAlpha, 0);
        // The same number as debug_StatsScale in the table of plain values, and expected on each
        // of the four platforms, whether developer mode is on or not.
        EXPECT_EQ(main->stats->scaleX(), 1.5);
        EXPECT_EQ(main->stats->scaleY(), 1.5);
    }
    // The last round posed as a BlackBerry; this keeps that from reaching the next test.
    resetStatics();
}

}  // namespace
