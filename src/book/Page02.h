// The second story page: the pond scene with its dream bubble, horn, drums, maracas, peeking
// creatures, chimes, dancer, guitar, picture frame and fox.
#pragma once
#include "book/AnimatedStoryPage.h"

/// Scene "scenes/pages/Page02.xml", text and cue points from the "Page02" entry of
/// page_strings.xml (both read by the page base). The constructor registers the tap sounds, the
/// note picture of the particles, the still pictures, the props, the particle conditions, the
/// sound activations and the hint sparkles. Init names the music.
///
/// Besides the engine's taps: a press inside the dream collider's box while the dream is
/// invisible plays the dream sound, and each frame a chime under the pointer starts ringing
/// (a pointer moving over the chimes rings each one it passes).
class Page02 : public AnimatedStoryPage {
public:
    static constexpr const char* IMAGE_FOLDER = "_data/images/pages/page02/";
    static constexpr const char* SOUND_FOLDER = "_data/sounds/Pages/2/";
    /// Played as MUSIC_FOLDER + MUSIC + ".mp3".
    static constexpr const char* MUSIC = "Loop 4 p2,8,11";

    Page02();
    /// initStoryPage with MUSIC.
    void Init() override;

protected:
    void onFrame() override;
    void onPress(int x, int y) override;
};
