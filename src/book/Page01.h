// The first story page: the morning scene with its glowing pit, popping creature, plant, waving
// creature, ball, sleeping creature and honking creature in the window.
#pragma once
#include "book/AnimatedStoryPage.h"

/// Scene "scenes/pages/Page01.xml", text and cue points from the "Page01" entry of
/// page_strings.xml (both read by the page base). The constructor registers the tap sounds,
/// queues the still pictures into their scene holders and declares the props, their sound
/// activations and hint sparkles. Init names the music.
class Page01 : public AnimatedStoryPage {
public:
    static constexpr const char* IMAGE_FOLDER = "_data/images/pages/page01/";
    static constexpr const char* SOUND_FOLDER = "_data/sounds/Pages/1/";
    /// Played as MUSIC_FOLDER + MUSIC + ".mp3".
    static constexpr const char* MUSIC = "loop 3 (ruvo edit) p1,5,10,14";

    Page01();
    /// initStoryPage with MUSIC.
    void Init() override;

protected:
    /// Writes the tapped point to the trace output (a developer aid for placing props).
    void onPress(int x, int y) override;
};
