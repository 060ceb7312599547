// The second story page: the pond scene with its dream bubble, horn, drums, maracas, peeking
// creatures, chimes, dancer, guitar, picture frame and fox.
#include "book/Page02.h"

namespace {
using Engine = OneCallAnimtaions;

// Each still picture: file name without ".png", the scene child it goes into.
const ZND_BookPage::StillPicture kPictures[] = {
    {"sImg_Background", "sImg_Background"},
    {"sImg_Jorv", "sImg_Jorv"},
    {"sImg_Wall_Overlay", "sImg_Wall_Overlay"},
    {"sImg_Shelf", "sImg_Shelf"},
    {"sImg_Xylophone_Frame", "sImg_Xylophone_Frame"},
    {"sImg_Fireplace_Overlay", "sImg_Fireplace_Overlay"},
    {"sImg_Top_Rock_Overlay", "sImg_Top_Rock_Overlay"},
    {"sImg_Bottom_Rocks", "sImg_Bottom_Rock_Overlay"},
    {"sImg_Bottom_Popper_Overlay", "sImg_Bottom_Popper_Overlay"},
};

// The notes blown out by the horn and the guitar: 200 px (up to 70 more) over 200/60 s (give or
// take 50/60), fading out while they grow from a fifth of their size.
Engine::ParticleParams note(double x, double y, double angle) {
    Engine::ParticleParams p;
    p.piName = "sTween_Note";
    p.pStart_x = x;
    p.pStart_y = y;
    p.pAngle = angle;
    // Despite its name this is a duration in sixtieths of a second, so a larger value makes slower
    // notes. mSpeed spreads it by half its value each way: 150 to 250, or 2.5 to about 4.2 s.
    p.pSpeed = 200;
    p.pDistance = 200;
    p.mAngle = 25;
    p.mSpeed = 100;
    p.mDistance = 70;
    p.sAlpha = 1;
    p.eAlpha = 0;
    p.sRotation = 0;
    p.eRotation = 0;
    p.sScale = 0.2;
    p.eScale = 1;
    return p;
}
}  // namespace

// The strings tie everything here together. A record's iSource is the key that the particle
// conditions, the sound activations and onFrame's Play use, and sound names must match those given
// to addSound. Rename a key in all of these places at once.
Page02::Page02() : AnimatedStoryPage("Page02") {
    const std::string sounds = SOUND_FOLDER;
    addSound("Shaker_SFX", sounds, "P2_shakers.mp3");
    addSound("Bongos_SFX", sounds, "P2_bongos.mp3");
    addSound("Fennie_SFX", sounds, "P2_fennick.mp3");
    addSound("Zev_SFX", sounds, "P2_zev.mp3");
    addSound("Picture_SFX", sounds, "P2_picture.mp3");
    addSound("Dream_SFX", sounds, "P2_jorv dream.mp3");
    addSound("Chime_1_SFX", sounds, "P2_chimes 1.mp3");
    addSound("Chime_2_SFX", sounds, "P2_chimes 2.mp3");
    addSound("Chime_3_SFX", sounds, "P2_chimes 3.mp3");
    addSound("Chime_4_SFX", sounds, "P2_chimes 4.mp3");
    // The numbers in the file names run the other way: Popper_1 plays creature 3 and Popper_3
    // plays creature 1. The activations below go by the popper's number.
    addSound("Popper_1_SFX", sounds, "P2_creature 3 fireplace.mp3");
    addSound("Popper_2_SFX", sounds, "P2_creature 2 middle.mp3");
    addSound("Popper_3_SFX", sounds, "P2_creature 1 left.mp3");
    addSound("Horn_1_SFX", sounds, "P2_horn 1.mp3");
    addSound("Horn_2_SFX", sounds, "P2_horn 2.mp3");
    addSound("Horn_3_SFX", sounds, "P2_horn 3.mp3");
    addSound("Guit_1_SFX", sounds, "P2_guitar 1.mp3");
    addSound("Guit_2_SFX", sounds, "P2_guitar 2.mp3");

    imageFolder = IMAGE_FOLDER;
    ANIMATIONS->Add_Particle_Image("sTween_Note.png");
    addStillPictures(IMAGE_FOLDER, kPictures);

    // An empty collider name means the prop has none: Colider stays unset and part is not asked,
    // so nothing is logged. A misspelt name is logged and gives null.
    auto record = [this](const char* type, const std::string& key, const std::string& container, const char* colison,
                         const std::string& collider, std::vector<Engine::Sequence> frames) {
        Engine::Record r;
        r.aType = type;
        r.iSource = key;
        r.Container = part(container);
        r.Colison = colison;
        if (!collider.empty()) r.Colider = part(collider);
        r.playFrames = std::move(frames);
        return r;
    };

    // The dream fades in and out over about 4.5 s; the page plays its sound (see onPress).
    Engine::Record dream;
    dream.aType = "Alpha";
    dream.iSource = "sTween_Dream.png";
    dream.Container = part("sTween_Dream");
    dream.Colison = "Pixel";
    dream.Colider = part("Dream_Colider");
    dream.aSpeed = 2;
    // The fade must end at exactly 0, because onPress takes that value as the sign that the dream
    // is at rest and its sound may play.
    dream.aFrames = std::vector<std::vector<double>>{{0, 1, 0}};
    ANIMATIONS->Add_Animation(dream);

    auto horn = record("sTweened", "sTween_Horn.png", "sTween_Horn", "Pixel", "Flute_Colider", {{1, 14, 5, 14, 5, 20}});
    // The first and last entries match the ends of the sequence, 1 and 20, as in the other
    // sTweened records of this page. Change both lists together when a run gets longer or shorter.
    horn.changeFrames = std::vector<Engine::ChangeFrame>{1, 5, 15, 20};
    ANIMATIONS->Add_Animation(horn);

    // Two drums and two maracas, each pair started together by one collider.
    for (const char* drum : {"sTween_Drum_1", "sTween_Drum_2"}) {
        // Both drums carry the same key and differ only in their container, so the single
        // Bongos_SFX activation covers the pair. The maracas work the same way.
        auto r = record("sTweened", "sTween_Drum.png", drum, "Pixel", "Bongo_Colider", {{1, 10, 5, 10, 5, 15}});
        r.changeFrames = std::vector<Engine::ChangeFrame>{1, 5, 10, 15};
        ANIMATIONS->Add_Animation(r);
    }
    for (const char* maracas : {"sTween_Maracas_1", "sTween_Maracas_2"}) {
        auto r = record("sTweened", "sTween_Maracas.png", maracas, "Pixel", "Maraca_Colider", {{1, 17, 10, 17, 10, 21}});
        r.changeFrames = std::vector<Engine::ChangeFrame>{1, 5, 8, 11, 14, 17, 21};
        ANIMATIONS->Add_Animation(r);
    }
    for (int k = 1; k <= 3; ++k) {
        const std::string n = std::to_string(k);
        // The number links a popper's image, container, collider and sound. The collider's scene
        // name is spelt with one p, "Poper_1_Colider" for k = 1, and has to stay as the scene has
        // it.
        auto r = record("sTweened", "sTween_Popper_" + n + ".png", "sTween_Popper_" + n, "Area",
                        "Poper_" + n + "_Colider", {{1, 13, 17, 13, 17, 13, 17, 25}});
        r.changeFrames = std::vector<Engine::ChangeFrame>{1, 7, 12, 18, 25};
        ANIMATIONS->Add_Animation(r);
    }
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        // The chimes have no separate collider. Besides taps, onFrame starts them by this same key
        // when the pointer is over them.
        auto r = record("sTweened", "sTween_Pin_" + n + ".png", "sTween_Pin_" + n, "Pixel", "", {{1, 22}});
        r.changeFrames = std::vector<Engine::ChangeFrame>{1, 4, 7, 10, 13, 16, 19, 22};
        r.TopLeft = true;
        ANIMATIONS->Add_Animation(r);
    }

    auto zev = record("Json", "Sheet_Zev", "Sheet_Zev", "Pixel", "", {{1, 20}});
    zev.Speed = 39;
    ANIMATIONS->Add_Animation(zev);
    ANIMATIONS->Add_Animation(record("Json", "Sheet_Strings", "Sheet_Strings", "Area", "", {{1, 15}}));
    // Each tap plays the next pair: four taps step from frame 1 to 5, four more step back to 1.
    // The starting frames are 1, 2, 3, 4, 5, 4, 3, 2, so the Picture_SFX activation lists 1 to 5
    // to cover every tap.
    ANIMATIONS->Add_Animation(record("Sheet", "Sheet_Picture_Frame", "Sheet_Picture_Frame", "Pixel", "",
                                     {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 4}, {4, 3}, {3, 2}, {2, 1}}));
    ANIMATIONS->Add_Animation(record("Json", "Sheet_Fennick", "Sheet_Fennick", "Pixel", "", {{1, 23}}));

    // The horn blows notes down and to the right, the strings up and to the left.
    ANIMATIONS->Add_Particle_Condition({"sTween_Horn.png", {5, 9, 14}, note(458, 153, 45)});
    ANIMATIONS->Add_Particle_Condition({"Sheet_Strings", {3, 5, 7, 9, 11, 13}, note(1013, 467, 210)});

    // The horn's sequence swings back to frame 5 but not to 1, so frame 1 marks the start of a run
    // and not each swing.
    ANIMATIONS->Add_Sound_Activation({"sTween_Horn.png", {1}, {"Horn_1_SFX", "Horn_2_SFX", "Horn_3_SFX"}, false});
    ANIMATIONS->Add_Sound_Activation({"sTween_Drum.png", {1}, {"Bongos_SFX"}, true});
    ANIMATIONS->Add_Sound_Activation({"sTween_Maracas.png", {1}, {"Shaker_SFX"}, true});
    for (int k = 1; k <= 3; ++k) {
        const std::string n = std::to_string(k);
        ANIMATIONS->Add_Sound_Activation({"sTween_Popper_" + n + ".png", {1}, {"Popper_" + n + "_SFX"}, true});
    }
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        ANIMATIONS->Add_Sound_Activation({"sTween_Pin_" + n + ".png", {1}, {"Chime_" + n + "_SFX"}, true});
    }
    ANIMATIONS->Add_Sound_Activation({"Sheet_Zev", {1}, {"Zev_SFX"}, true});
    ANIMATIONS->Add_Sound_Activation({"Sheet_Strings", {1}, {"Guit_1_SFX", "Guit_2_SFX"}, true});
    ANIMATIONS->Add_Sound_Activation({"Sheet_Picture_Frame", {1, 2, 3, 4, 5}, {"Picture_SFX"}, true});
    ANIMATIONS->Add_Sound_Activation({"Sheet_Fennick", {1}, {"Fennie_SFX"}, true});

    // Hints sparkle on each untapped prop in turn.
    addHint("zev_btn", "zev_sprkl");
    // The targets are _btn children of the scene, apart from the colliders the engine uses. The
    // horn, drums, maracas, chimes and picture frame get no hint.
    addHint("Dream_btn", "dream_sprkl");
    addHint("Poper_2_btn", "poper2_sprkl");
    addHint("fennick_btn", "fennick_sprkl");
    addHint("Poper_3_btn", "poper3_sprkl");
    addHint("guitar_btn", "guitar_sprkl");
    addHint("Poper_1_btn", "poper1_sprkl");
}

void Page02::Init() { initStoryPage(MUSIC); }

void Page02::onPress(int x, int y) {
    auto collider = scene_mc ? scene_mc->getChildByName("Dream_Colider") : nullptr;
    auto dream = scene_mc ? scene_mc->getChildByName("sTween_Dream") : nullptr;
    // The point arrives in page coordinates, while the hit test is given stage coordinates.
    const pb::Point at = localToGlobal({double(x), double(y)});
    // A tap during the fade finds alpha above 0 and does not start the sound again. The engine has
    // already taken this tap, so the test relies on alpha still being 0 until the next Update_All.
    if (collider && dream && dream->alpha() == 0 && collider->hitTestPoint(at.x, at.y, false))
        ANIMATIONS->Play_Sound("Dream_SFX", true);
}

void Page02::onFrame() {
    if (!scene_mc) return;
    // pointer() has converted the stage position to page coordinates; this turns it back for the
    // hit tests.
    const pb::Point at = localToGlobal(pointer());
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        // Looked up directly and not through part, which would log a missing chime on each frame.
        auto chime = scene_mc->getChildByName("sTween_Pin_" + n);
        // No press is needed: moving over a chime rings it, and Play is called again on each frame
        // the pointer stays there.
        if (chime && chime->hitTestPoint(at.x, at.y, true)) ANIMATIONS->Play({"sTween_Pin_" + n + ".png"});
    }
}
