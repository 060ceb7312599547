// Layout, style and developer-switch constants of the interface, one object for the whole run.
#pragma once

class clsGlobalConstants {
public:
    /// Developer mode: lifts the error guard of the per-frame callbacks and lets the splash be
    /// tapped at once. The entry object turns it off on devices.
    bool debug_Enabled = true;
    /// When true, developer mode is turned off on every platform other than the desktop.
    bool debug_ForceDisabledOnDevice = true;
    /// Alpha of the black hit-area rectangle under every button (0: invisible).
    double debug_ButtonHitAreaAlpha = 0;
    /// Scale, in both directions, of the frame-rate and memory overlay.
    double debug_StatsScale = 1.5;
    /// Alpha of the dimmer that blocks input under a game's end-of-level summary.
    double pages_Games_EndOfLevel_DimmerAlpha = 0.2;
};
