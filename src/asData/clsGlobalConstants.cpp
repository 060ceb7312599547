// Builds the interface constants group by group: palette before the styles that name it, the
// general hit area before the navigation hit rectangles, the default look before its clones.
#include "asData/clsGlobalConstants.h"

#include "asData/GlobalData.h"

namespace {

// A gradient with a single stop. Colours, alphas and ratios are matched by index, so the three
// lists must keep the same length.
clsGradientPtr flat(uint32_t color) {
    auto g = std::make_shared<clsGradient>();
    g->colors = {color};
    g->alphas = {1};
    g->ratios = {255};
    g->rotation = 90;
    return g;
}

// Fills a style field by field; stroke alpha 1 and leading 0 throughout.
void setStyle(clsTextData& s, const clsGradientPtr& color, const EmbeddedFontPtr& font, double size,
              const std::string& align, clsSize box, pb::Point offset, int stroke, uint32_t strokeColor,
              double letterSpacing) {
    // Colour and font are stored as shared pointers: styles given the same gradient hold the same
    // object, and editing that gradient would change them all.
    s.color = color;
    s.font = font;
    s.fontSize = size;
    if (!align.empty()) s.alignment = align;  // empty: keep the record's "Left"
    s.bounds = box;
    s.offset = offset;
    s.stroke = stroke;
    s.strokeColor = strokeColor;
    s.strokeAlpha = 1;
    s.leading = 0;
    s.letterSpacing = letterSpacing;
}

// Each call makes a new record, so two styles with equal values can still be changed separately.
clsTextDataPtr style(const clsGradientPtr& color, const EmbeddedFontPtr& font, double size, const std::string& align,
                     clsSize box, pb::Point offset, int stroke, uint32_t strokeColor, double letterSpacing) {
    auto s = std::make_shared<clsTextData>();
    setStyle(*s, color, font, size, align, box, offset, stroke, strokeColor, letterSpacing);
    return s;
}

clsStandardButtonSettingsPtr button(const clsGradientPtr& color, const EmbeddedFontPtr& font, double size,
                                    clsSize inset, pb::Point offset, int stroke, uint32_t strokeColor,
                                    double letterSpacing, pb::Rect hit) {
    auto b = std::make_shared<clsStandardButtonSettings>();
    // The record brings its own textInfo, which is filled in place. For a button the bounds field
    // receives an inset such as {45, 10}, where plain text styles put the size of their box.
    // Alignment is always "center" here.
    setStyle(*b->textInfo, color, font, size, "center", inset, offset, stroke, strokeColor, letterSpacing);
    b->hitAreaRect = hit;
    return b;
}

}  // namespace

// The lookup supplies the message-box button pictures. When it is empty they come from the
// "Global" sheet, which must then be loaded before this constructor runs.
clsGlobalConstants::clsGlobalConstants(const SheetLookup& sheetBitmap) {
    // One typeface object serves every style: nothing changes it.
    const auto font = EmbeddedFont::create("fontKLWComic");
    const uint32_t black = 0x000000;

    // Developer switches.
    debug_Enabled = true;
    debug_ForceDisabledOnDevice = true;
    debug_ButtonHitAreaAlpha = 0;
    debug_StatsScale = 1.5;

    // General button values.
    general_ButtonHitArea = {0, 0, 20, 20};
    general_DisabledButtonTextAlpha = 0.35;
    disabled_Text_StrokeColor = 0x000000;
    button_Highlight = 0.35;

    // Palette.
    gradient_FLAT_WHITE = flat(0xFFFFFF);
    gradient_FLAT_BLACK = flat(0x000000);
    gradient_FLAT_RED = flat(0xCA2127);
    gradient_MenuYellow = flat(0xD9D955);
    gradient_MoreApps_Purple = flat(0x663091);
    gradient_EndOfLevel_Green = flat(0xF5CB36);
    gradient_NavbarBlue = flat(0x4B9CD5);
    gradient_Disabled = std::make_shared<clsGradient>();
    // Two stops matched by index: 0xEEEEEE at ratio 127, about half of the 255 range, and 0x777777
    // at its end, both opaque.
    gradient_Disabled->colors = {0xEEEEEE, 0x777777};
    gradient_Disabled->alphas = {1, 1};
    gradient_Disabled->ratios = {127, 255};
    gradient_Disabled->rotation = 90;

    // Page turn and its arrows.
    pageTurn_FlipSpeed = 0.04;
    // The arrows mirror each other across a width of 1024, the same width as the finale text box:
    // 1024 - 45 = 979. Moving one means moving the other by the same amount the opposite way.
    pageTurn_Arrows_Previous = {45, 55};
    pageTurn_Arrows_Next = {979, 55};
    pageTurn_OutsideShadow_Alpha = 0.25;
    pageTurn_OutsideShadow_OffsetStart = -0.25;
    pageTurn_OutsideShadow_LeadIn = 1;
    pageTurn_OutsideShadow_LeadOut = 5;
    pageTurn_OutsideShadow_OffsetEnd = -0.15;
    pageTurn_InsideShadow_Color = 0x000000;
    pageTurn_InsideShadow_Stationary_Max = 0.4;
    pageTurn_InsideShadow_Flipping_Max = 0;
    pageTurn_Border_Size = 2;
    pageTurn_Border_Alpha = 0.4;
    // The arrows have no label: the label keeps the record's colour, size and alignment.
    pageTurn_ArrowSettings = std::make_shared<clsStandardButtonSettings>();
    pageTurn_ArrowSettings->textInfo->font = font;
    pageTurn_ArrowSettings->textInfo->bounds = {0, 0};
    pageTurn_ArrowSettings->textInfo->offset = {0, 0};
    pageTurn_ArrowSettings->textInfo->stroke = 0;
    pageTurn_ArrowSettings->textInfo->letterSpacing = 0;
    // A zero rectangle adds nothing of its own and, unlike the navigation bar's, does not cancel
    // the general enlargement.
    pageTurn_ArrowSettings->hitAreaRect = {0, 0, 0, 0};

    // Navigation bar. Its hit rectangles cancel the general enlargement, so a bar button's hit
    // area is exactly the larger of its picture and label.
    const pb::Rect navHit{0, 0, -general_ButtonHitArea.width, -general_ButtonHitArea.height};
    // The four buttons look alike but each has its own settings object, so one can be restyled
    // alone. They share only the gradient and the font.
    navbar_HomeButton = button(gradient_MenuYellow, font, 31, {0, 0}, {0, 35}, 6, black, 0, navHit);
    navbar_PagesButton = button(gradient_MenuYellow, font, 31, {0, 0}, {0, 35}, 6, black, 0, navHit);
    navbar_OptionsButton = button(gradient_MenuYellow, font, 31, {0, 0}, {0, 35}, 6, black, 0, navHit);
    navbar_ArcadeButton = button(gradient_MenuYellow, font, 31, {0, 0}, {0, 35}, 6, black, 0, navHit);
    // All five positions share y 76; only x tells them apart, so a vertical move of the row has to
    // touch each of them.
    navbar_Home = {222, 76};
    navbar_Pages = {363, 76};
    navbar_Arcade = {645, 76};
    navbar_Options = {772, 76};
    navbar_Coloring = {849, 76};
    // The closed and opened positions are 161 apart, opened being the smaller y.
    navbar_SliderY_Closed = 91;
    navbar_SliderY_Opened = -70;
    navbar_MenuText = style(gradient_FLAT_WHITE, font, 42, "left", {75, 60}, {0, 0}, 4, black, 0);
    // The two popup styles have equal values but are separate records; a change meant for both
    // must be made twice.
    navbar_PopupText = style(gradient_FLAT_WHITE, font, 14, "center", {150, 25}, {0, -3}, 0, black, 0);
    navbar_VideoPopupText = style(gradient_FLAT_WHITE, font, 14, "center", {150, 25}, {0, -3}, 0, black, 0);
    navbar_Videos_SecondStroke_Size = 3;
    navbar_Videos_SecondStroke_Color = 0xFFFFFF;

    // Options dialog ("" keeps the record's default alignment).
    optionsDialog_YOffset = -70;
    // The slider rows match the y offsets of the music, sounds and voice texts below to within one
    // unit, so a row moves properly only when both values change together.
    optionsDialog_MusicSlider = 143;
    optionsDialog_SoundsSlider = 255;
    optionsDialog_VoiceSlider = 366;
    // The two ends leave a travel of 468, with the midpoint at x = 437. The minimum has to stay
    // below the maximum.
    optionsDialog_Sliders_MinX = 203;
    optionsDialog_Sliders_MaxX = 671;
    optionsDialog_ShowMoreApps = {97, 470};
    optionsDialog_CloseButtonOffset = {0, -10};
    optionsDialog_Title = style(gradient_MenuYellow, font, 40, "", {860, 60}, {0, 43}, 3, black, 2);
    optionsDialog_MusicText = style(gradient_MenuYellow, font, 32, "", {170, 104}, {97, 143}, 3, black, 2);
    optionsDialog_SoundsText = style(gradient_MenuYellow, font, 32, "", {170, 104}, {97, 254}, 3, black, 2);
    optionsDialog_VoiceText = style(gradient_MenuYellow, font, 32, "", {170, 104}, {97, 366}, 3, black, 2);
    optionsDialog_ShowMoreText = style(gradient_MenuYellow, font, 32, "", {508, 104}, {426, 471}, 3, black, 2);
    // Made through button(), so this label is centred, while the dialog's plain texts pass "" and
    // keep the record's alignment.
    optionsDialog_CloseButton =
        button(gradient_MenuYellow, font, 36, {45, 10}, {0, 4}, 3, black, 2, {0, 0, 0, 0});

    // More-apps texts.
    moreApps_HeaderTop = style(gradient_FLAT_BLACK, font, 48, "", {744, 48}, {0, 0}, 0, black, 4);
    moreApps_HeaderBottom = style(gradient_MoreApps_Purple, font, 48, "", {744, 48}, {0, 0}, 0, black, 4);
    moreApps_TopTitle = style(gradient_MenuYellow, font, 139, "left", {685, 139}, {0, 0}, 2, black, 2);
    moreApps_TopApp = style(gradient_MenuYellow, font, 65, "left", {685, 65}, {0, 0}, 2, black, 2);
    moreApps_ButtonText = style(gradient_MenuYellow, font, 45, "left", {300, 88}, {0, 0}, 2, black, 2);

    // Progress bar, title bar, finale, end of level and reading highlight.
    pages_progBar_Size = {800, 75};
    pages_progBar_FillColor = 0x6DE02B;
    pages_progBar_FillOffset = {13, 15};
    pages_progBar_EdgeColor = 0x5E9543;
    pages_progBar_EdgeWidth = 2;
    pages_progBar_Loc = {0, 23};
    pages_TitleBar = {0, -1};
    pages_TitleText = style(gradient_FLAT_WHITE, font, 40, "center", {440, 50}, {0, -1}, 4, 0x00578C, 0);
    // The box is as large as the whole 1024 by 768 area, so centring in it centres the text across
    // the screen; the offset then lifts it by 50.
    pages_GameFinale_Text = style(gradient_FLAT_WHITE, font, 90, "center", {1024, 768}, {0, -50}, 6, 0x0F6DA3, 0);
    pages_GameFinale_Pause = 4000;
    pages_GameFinale_FadeOutSpeed = 0.1;
    pages_GameFinale_Particles_Delay_Min = 500;
    pages_GameFinale_Particles_Delay_Max = 900;
    pages_GameFinale_ParticleBurst = std::make_shared<clsParticleBurstSettings>();
    {
        auto& b = *pages_GameFinale_ParticleBurst;
        // With randomAngles false the ten particles stand 36 degrees apart.
        b.numberOfParticles = 10;
        b.steps = 30;
        // Both pairs of bounds are whole numbers, so the burst draws whole values: a radius from
        // 90 to 120 and a spin from -5 to 5 degrees per step. A fractional bound would switch that
        // pair to real numbers.
        b.radius_Min = 90;
        b.radius_Max = 120;
        b.rotation_Min = -5;
        b.rotation_Max = 5;
        // Both scales must be given, since the burst treats a missing one as 1. Here a particle
        // grows from nothing: at step 15 of 30 its scale is 0.25.
        b.particleImageScale_Start = 0;
        b.particleImageScale_End = 0.5;
        b.startAlpha = 0;
        b.maxAlpha = 1;
        // Starting at 0 and adding 0.1 a step, a particle is fully visible after about 10 steps.
        b.fadeInSpeed = 0.1;
        // The fade starts at the first step past 0.75: 22 / 30 is 0.733, 23 / 30 is 0.767, so at
        // step 23. At 0.1 a step it takes about ten steps and ends shortly after the particle
        // arrives at step 30.
        b.fadeOutAt = 0.75;
        b.fadeOutSpeed = 0.1;
        b.particleDelay = 0;
        b.UseBezier = true;
        // Zero offsets put the control points on the origin and on the particle's end point, so
        // nothing bends the path sideways.
        b.controlPoint1Offset = {0, 0};
        b.controlPoint2Offset = {0, 0};
        b.randomAngles = false;
        // One radius and one spin are drawn for the whole burst, which keeps the ten particles on
        // a common circle; each reset draws again.
        b.individualParticleSettings = false;
        b.spawnRect = {0, 0, 0, 0};
    }
    pages_Games_EndOfLevel_Line =
        style(gradient_EndOfLevel_Green, font, 290, "center", {790, 200}, {0, 160}, 0, 0xFFFFFF, 0);
    pages_Games_EndOfLevel_DimmerAlpha = 0.2;
    pages_HighlightFontColor = 0x2188CB;
    pages_HighlightColor = 0xFFFF00;
    pages_HighlightStrokeColor = 0x2E4695;
    pages_HighlightStrokeSize = 5;
    pages_HighlightSizeFactor = 1;

    // The default message-box look.
    msgboxDefaults = std::make_shared<clsMsgboxDefaults>();
    {
        auto& m = *msgboxDefaults;
        m.location = {0, 0};
        m.ScaleOnAppear_Steps = 6;
        m.ScaleOnAppear_Max = 1.05;
        m.minimumSize_1Button = {250, 250};
        m.minimumSize_2Buttons = {350, 100};
        m.margins = {25, 110};
        m.contentY = 10;
        m.bounds = {800, 600};
        m.extraBottomPadding = 0;
        m.backgroundAlpha = 0.25;
        // The default look has no image of its own; a clone that wants one sets it, as the captcha
        // box does below.
        m.image_data = nullptr;
        m.image_offset = {0, 0};
        // All four paddings receive the same {2, 2}; to change one alone, take it out of the
        // chain.
        m.image_padding = m.prompt_padding = m.caption1_padding = m.caption2_padding = {2, 2};
        m.displayOrder = std::make_shared<std::vector<int>>(std::vector<int>{1, 2, 3, 4});

        const uint32_t boxStroke = 0x0F6DA3;
        // The four text records already exist inside the defaults and are filled in place, so the
        // pointers to them stay the same.
        setStyle(*m.title, gradient_FLAT_WHITE, font, 40, "", {860, 60}, {0, 43}, 3, boxStroke, 2);
        setStyle(*m.prompt, gradient_FLAT_WHITE, font, 40, "center", {800, 600}, {0, 0}, 3, boxStroke, 2);
        setStyle(*m.caption1, gradient_FLAT_WHITE, font, 46, "center", {800, 600}, {0, 0}, 3, boxStroke, 2);
        setStyle(*m.caption2, gradient_FLAT_WHITE, font, 46, "center", {800, 600}, {0, 0}, 3, boxStroke, 2);

        // The sheet lookup makes a new picture at every call, so the OK and Continue buttons own
        // separate pictures even though they ask for the same names.
        auto picture = [&](const char* name) {
            return sheetBitmap ? sheetBitmap(name) : GlobalData::getSheetBitmap(name, "Global");
        };
        // Everything but the offset and the hit rectangle is fixed here, which keeps the four
        // button labels alike; a change of size or stroke for one button has to be made after this
        // call.
        auto label = [&](clsStandardButtonSettings& b, pb::Point offset, pb::Rect hit) {
            setStyle(*b.textInfo, gradient_FLAT_WHITE, font, 36, "center", {45, 10}, offset, 3, boxStroke, 2);
            b.hitAreaRect = hit;
        };
        m.ok_bitmapData_s = picture("Dialog_Button_Normal_s");
        m.ok_bitmapData_h = picture("Dialog_Button_Normal_h");
        m.ok_location = {0, -20};
        label(*m.ok_Settings, {0, 4}, {0, 0, 0, 0});
        m.continue_bitmapData_s = picture("Dialog_Button_Normal_s");
        m.continue_bitmapData_h = picture("Dialog_Button_Normal_h");
        m.continue_location = {0, -20};
        label(*m.continue_Settings, {0, 0}, {0, 4, 0, 0});
        m.yes_bitmapData_s = picture("Dialog_Button_Narrow_s");
        m.yes_bitmapData_h = picture("Dialog_Button_Narrow_h");
        // Yes and No sit at -110 and 110, the same distance either side of the middle, 220 apart.
        // Keep the two values opposite so that the pair stays centred.
        m.yes_location = {-110, -20};
        label(*m.yes_Settings, {0, 3}, {0, 0, 0, 0});
        m.no_bitmapData_s = picture("Dialog_Button_Narrow_s");
        m.no_bitmapData_h = picture("Dialog_Button_Narrow_h");
        m.no_location = {110, -20};
        label(*m.no_Settings, {0, 3}, {0, 0, 0, 0});
        // The close button has no label; its style keeps the record's defaults.
        m.cancel_bitmapData_s = picture("Dialog_Close_s");
        m.cancel_bitmapData_h = picture("Dialog_Close_h");
        m.cancel_location = {0, 42};
        m.cancel_Settings->hitAreaRect = {0, 0, 0, 0};
    }

    // Clones of the finished default look; each difference is a new value or a new object, so the
    // default look and the other clones keep theirs.
    messages_captcha = msgboxDefaults->CloneMessageBoxDefaults();
    // Alpha is 0 throughout, so the picture shows nothing, yet it is a real image 1 wide and 40
    // high.
    messages_captcha->image_data = pb::BitmapData::create(1, 40, true, 0x00000000);
    messages_captcha->displayOrder = std::make_shared<std::vector<int>>(std::vector<int>{4, 1});
    messages_Mainmenu_Help = msgboxDefaults->CloneMessageBoxDefaults();
    messages_Mainmenu_Info = msgboxDefaults->CloneMessageBoxDefaults();
    // This writes through the prompt pointer, so it relies on CloneMessageBoxDefaults giving each
    // clone its own prompt record; with a shared one, 36 would replace the 40 of the default look
    // as well.
    messages_Mainmenu_Info->prompt->fontSize = 36;
}
