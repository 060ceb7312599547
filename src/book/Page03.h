// The third story page: the evening scene with its fox, curtain and puppet, swinging lamp, moss
// creature and washing machine with its spinning laundry and pounder.
#pragma once
#include "book/AnimatedStoryPage.h"

/// Scene "scenes/pages/Page03.xml", text and cue points from the "Page03" entry of
/// page_strings.xml (both read by the page base). The constructor registers the tap sounds,
/// queues the still pictures and declares the props with their sound activations and hint
/// sparkles; the pounder on the machine is a tap object of its own, played by its button. Init
/// names the music.
///
/// Two groups take taps only when all their members stand still: the machine with its spinner
/// (a tap on the machine starts both), and the curtain with its puppet (a tap on the curtain
/// opens or closes it and moves the puppet one step).
class Page03 : public AnimatedStoryPage {
public:
    static constexpr const char* IMAGE_FOLDER = "_data/images/pages/page03/";
    static constexpr const char* SOUND_FOLDER = "_data/sounds/Pages/3/";
    /// Played as MUSIC_FOLDER + MUSIC + ".mp3".
    static constexpr const char* MUSIC = "loop 1 (ruvo edit) p3,6,12";

    Page03();
    /// initStoryPage with MUSIC.
    void Init() override;
};
