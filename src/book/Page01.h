// The first story page: its picture folder, its music and the still pictures of its scene.
#pragma once
#include "book/ZND_BookPage.h"

/// Scene "scenes/pages/Page01.xml", text and cue points from the "Page01" entry of
/// page_strings.xml (both read by the page base). The constructor queues the page's still
/// pictures from IMAGE_FOLDER into their scene holders, placed top-left, to load with the page;
/// a holder the scene lacks is logged by the image placer and its picture left out. Init names
/// the music.
class Page01 : public ZND_BookPage {
public:
    static constexpr const char* IMAGE_FOLDER = "_data/images/pages/page01/";
    /// Where the page's tap sounds lie (they come with the animated props).
    static constexpr const char* SOUND_FOLDER = "_data/sounds/Pages/1/";
    /// Played as MUSIC_FOLDER + MUSIC + ".mp3".
    static constexpr const char* MUSIC = "loop 3 (ruvo edit) p1,5,10,14";

    Page01();
    /// initStoryPage with MUSIC.
    void Init() override;
};
