// Layout, style and developer-switch constants of the interface, one object for the whole run.
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "asData/clsMsgboxDefaults.h"
#include "asData/clsParticleBurstSettings.h"
#include "kit/clsGradient.h"
#include "kit/clsSize.h"
#include "kit/clsStandardButtonSettings.h"
#include "kit/clsTextData.h"
#include "platform/BitmapData.h"
#include "platform/Geometry.h"

class clsGlobalConstants {
public:
    /// Gives a new picture of a frame of the Global sprite sheet, or null when it has none.
    using SheetLookup = std::function<pb::BitmapDataPtr(const std::string& name)>;


    /// Fills every field. The ten button pictures of the default message-box look are new pictures
    /// of frames of the Global sprite sheet, taken through `sheetBitmap` or, without one, from the
    /// loaded resources (GlobalData::getSheetBitmap), so the sheet must be loaded first. A frame the
    /// sheet lacks leaves its picture empty; without the sheet all ten are empty (each lookup logs).
    explicit clsGlobalConstants(const SheetLookup& sheetBitmap = {});

    // ---- Developer switches (the shell applies them once, right after building the object) ----
    /// Developer mode: lifts the error guard of the per-frame callbacks and lets the splash be
    /// tapped at once. The entry object turns it off on devices.
    bool debug_Enabled = true;
    /// When true, developer mode is turned off on every platform other than the desktop.
    bool debug_ForceDisabledOnDevice = true;
    /// Alpha of the black hit-area rectangle under every button (0: invisible).
    double debug_ButtonHitAreaAlpha = 0;
    /// Scale, in both directions, of the frame-rate and memory overlay.
    double debug_StatsScale = 1.5;

    // ---- Palette: shared fills; styles naming an entry hold this very object ----
    clsGradientPtr gradient_FLAT_WHITE;
    clsGradientPtr gradient_FLAT_BLACK;
    clsGradientPtr gradient_FLAT_RED;
    clsGradientPtr gradient_MenuYellow;
    clsGradientPtr gradient_MoreApps_Purple;
    clsGradientPtr gradient_EndOfLevel_Green;
    clsGradientPtr gradient_NavbarBlue;
    /// Two stops, light to dark grey: text of a disabled button.
    clsGradientPtr gradient_Disabled;

    // ---- Text styles ----
    clsTextDataPtr navbar_MenuText;         ///< caption of the navigation bar
    clsTextDataPtr navbar_PopupText;        ///< captions of the slide-out menu buttons
    clsTextDataPtr navbar_VideoPopupText;   ///< captions of the video menu buttons
    clsTextDataPtr optionsDialog_Title;
    clsTextDataPtr optionsDialog_MusicText;
    clsTextDataPtr optionsDialog_SoundsText;
    clsTextDataPtr optionsDialog_VoiceText;
    clsTextDataPtr optionsDialog_ShowMoreText;
    clsTextDataPtr moreApps_HeaderTop;
    clsTextDataPtr moreApps_HeaderBottom;
    clsTextDataPtr moreApps_TopTitle;
    clsTextDataPtr moreApps_TopApp;
    clsTextDataPtr moreApps_ButtonText;
    clsTextDataPtr pages_TitleText;         ///< title of a game in its title bar
    clsTextDataPtr pages_GameFinale_Text;   ///< big text of a game's finale
    clsTextDataPtr pages_Games_EndOfLevel_Line;  ///< message of the end-of-level summary

    // ---- Button settings ----
    clsStandardButtonSettingsPtr navbar_HomeButton;
    clsStandardButtonSettingsPtr navbar_PagesButton;
    clsStandardButtonSettingsPtr navbar_OptionsButton;
    /// Games button, and the paint button too.
    clsStandardButtonSettingsPtr navbar_ArcadeButton;
    /// Close button of the options dialog, and its show-more-apps check mark.
    clsStandardButtonSettingsPtr optionsDialog_CloseButton;
    /// The two page-turn arrows (no label).
    clsStandardButtonSettingsPtr pageTurn_ArrowSettings;

    // ---- General button values ----
    /// Added to every button's hit area: width and height enlarge it, x and y shift it.
    pb::Rect general_ButtonHitArea;
    double general_DisabledButtonTextAlpha = 0;
    uint32_t disabled_Text_StrokeColor = 0;
    /// Strength of the white overlay that makes a pressed picture from a normal one.
    double button_Highlight = 0;

    // ---- Navigation bar ----
    pb::Point navbar_Home;
    pb::Point navbar_Pages;
    pb::Point navbar_Arcade;
    pb::Point navbar_Options;
    pb::Point navbar_Coloring;
    /// y of a closed / opened slide-out menu relative to the bar's background.
    int32_t navbar_SliderY_Closed = 0;
    int32_t navbar_SliderY_Opened = 0;
    /// Glow drawn around the video subtitle text.
    int32_t navbar_Videos_SecondStroke_Size = 0;
    uint32_t navbar_Videos_SecondStroke_Color = 0;

    // ---- Options dialog (measured from the background's top-left corner) ----
    /// y shift of the dialog background, which is centred on the movie first.
    int32_t optionsDialog_YOffset = 0;
    int32_t optionsDialog_MusicSlider = 0;
    int32_t optionsDialog_SoundsSlider = 0;
    int32_t optionsDialog_VoiceSlider = 0;
    /// x of a slider at volume 0 and at its channel's maximum.
    int32_t optionsDialog_Sliders_MinX = 0;
    int32_t optionsDialog_Sliders_MaxX = 0;
    pb::Point optionsDialog_ShowMoreApps;
    /// From the background's bottom centre.
    pb::Point optionsDialog_CloseButtonOffset;

    // ---- Reading highlight, copied into each page ----
    uint32_t pages_HighlightFontColor = 0;
    uint32_t pages_HighlightColor = 0;
    uint32_t pages_HighlightStrokeColor = 0;
    int32_t pages_HighlightStrokeSize = 0;
    double pages_HighlightSizeFactor = 0;

    // ---- Progress bar, title bar, finale and end of level ----
    clsSize pages_progBar_Size;
    uint32_t pages_progBar_FillColor = 0;
    /// Inset of the fill from each side of the frame.
    pb::Point pages_progBar_FillOffset;
    uint32_t pages_progBar_EdgeColor = 0;
    int32_t pages_progBar_EdgeWidth = 0;
    pb::Point pages_progBar_Loc;
    pb::Point pages_TitleBar;
    /// Milliseconds the finale stays fully shown before it fades.
    int32_t pages_GameFinale_Pause = 0;
    /// Alpha the finale loses per unpaused frame while it fades.
    double pages_GameFinale_FadeOutSpeed = 0;
    /// Bounds, in milliseconds, of the random delay of the finale's burst timer.
    double pages_GameFinale_Particles_Delay_Min = 0;
    double pages_GameFinale_Particles_Delay_Max = 0;
    /// Star bursts of the finale.
    std::shared_ptr<clsParticleBurstSettings> pages_GameFinale_ParticleBurst;
    /// Alpha of the full-screen dimmer made with a negative alpha.
    double pages_Games_EndOfLevel_DimmerAlpha = 0;

    // ---- Page turn ----
    /// Progress added per unpaused frame of a page turn.
    double pageTurn_FlipSpeed = 0;
    /// Only y is used; the arrows' x follows the visible area's edges.
    pb::Point pageTurn_Arrows_Previous;
    pb::Point pageTurn_Arrows_Next;
    double pageTurn_OutsideShadow_Alpha = 0;
    /// Ends and inner control values of the cubic curve added to the outside shadow's rotation.
    double pageTurn_OutsideShadow_OffsetStart = 0;
    double pageTurn_OutsideShadow_LeadIn = 0;
    double pageTurn_OutsideShadow_LeadOut = 0;
    double pageTurn_OutsideShadow_OffsetEnd = 0;
    uint32_t pageTurn_InsideShadow_Color = 0;
    double pageTurn_InsideShadow_Stationary_Max = 0;
    double pageTurn_InsideShadow_Flipping_Max = 0;
    int32_t pageTurn_Border_Size = 0;
    /// Alpha of the turning page's edge lines at the start of a turn.
    double pageTurn_Border_Alpha = 0;

    // ---- Message-box looks (owned here for the whole run; users never dispose their pictures) ----
    clsMsgboxDefaultsPtr msgboxDefaults;
    /// Age gate and language-pack progress boxes: a transparent 1 x 40 picture after the prompt.
    clsMsgboxDefaultsPtr messages_captcha;
    /// Rating prompts.
    clsMsgboxDefaultsPtr messages_Mainmenu_Help;
    /// Close-app prompt (smaller prompt); other screens borrow its button settings.
    clsMsgboxDefaultsPtr messages_Mainmenu_Info;
};
