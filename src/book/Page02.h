// The second story page: its picture folder, its music and the still pictures of its scene.
#pragma once
#include "book/ZND_BookPage.h"

/// Scene "scenes/pages/Page02.xml", text and cue points from the "Page02" entry of
/// page_strings.xml (both read by the page base). The constructor queues the page's still
/// pictures from IMAGE_FOLDER into their scene holders, placed top-left, to load with the page;
/// a holder the scene lacks is logged by the image placer and its picture left out. Init names
/// the music.
class Page02 : public ZND_BookPage {
public:
    static constexpr const char* IMAGE_FOLDER = "_data/images/pages/page02/";
    /// Where the page's tap sounds lie (they come with the animated props).
    static constexpr const char* SOUND_FOLDER = "_data/sounds/Pages/2/";
    /// Played as MUSIC_FOLDER + MUSIC + ".mp3".
    static constexpr const char* MUSIC = "Loop 4 p2,8,11";

    Page02();
    /// initStoryPage with MUSIC.
    void Init() override;
};
