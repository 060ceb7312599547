// The third story page: the evening scene with its fox, curtain and puppet, swinging lamp, moss
// creature and washing machine with its spinning laundry and pounder.
#include "book/Page03.h"

#include "anim/SpriteSheetLoader.h"

namespace {
using Engine = OneCallAnimtaions;

// Each still picture: file name without ".png", the scene child it goes into.
const ZND_BookPage::StillPicture kPictures[] = {
    {"sImg_Washer_Overlay", "sImg_Washer_Overlay"},
    {"sImg_Background", "sImg_Background"},
};
}  // namespace

Page03::Page03() : AnimatedStoryPage("Page03") {
    const std::string sounds = SOUND_FOLDER;
    addSound("Mossup_SFX", sounds, "P3_mossup.mp3");
    addSound("Curtains_SFX", sounds, "P3_curtain.mp3");
    addSound("Ceiling_SFX", sounds, "P3_hanging from ceiling.mp3");
    addSound("Machine_SFX", sounds, "P3_laundry machine.mp3");
    addSound("Fenni_SFX", sounds, "P3_fennick.mp3");

    addStillPictures(IMAGE_FOLDER, kPictures);

    // The container is the scene child named by the key, or `container` when the key is a file name.
    auto record = [this](const char* type, const char* key, const char* colison, const char* collider,
                         std::vector<Engine::Sequence> frames, const char* container = nullptr) {
        Engine::Record r;
        r.aType = type;
        r.iSource = key;
        r.Container = part(container ? container : key);
        r.Colison = colison;
        if (collider) r.Colider = part(collider);
        r.playFrames = std::move(frames);
        return r;
    };
    const std::vector<std::string> curtainGroup = {"mTween_Curtains", "Sheet_Jorv"};
    const std::vector<std::string> machineGroup = {"Sheet_Zev", "Sheet_Spinner", "Sheet_Pounder"};

    auto fennie = record("mTweened", "mTween_Fennie", "Pixel", "Feennie_Colision", {{1, 49}});
    fennie.changeFrames =
        std::vector<Engine::ChangeFrame>{{1, 1}, {9, 1}, {10, 2}, {20, 2}, {30, 2}, {40, 2}, {41, 1}, {49, 1}};
    ANIMATIONS->Add_Animation(fennie);

    auto curtains = record("mTweened", "mTween_Curtains", "None", nullptr, {{1, 48}});
    curtains.changeFrames =
        std::vector<Engine::ChangeFrame>{{1, 1}, {9, 1}, {10, 2}, {20, 2}, {30, 2}, {39, 2}, {40, 1}, {48, 1}};
    curtains.Dependants = curtainGroup;
    ANIMATIONS->Add_Animation(curtains);

    auto lamp = record("sTweened", "sTween_Chandaler.png", "Area", nullptr, {{1, 48}}, "sTween_Chandaler");
    lamp.changeFrames = std::vector<Engine::ChangeFrame>{1, 10, 17, 24, 33, 39, 44, 48};
    ANIMATIONS->Add_Animation(lamp);

    // The moss creature jumps to frame 18, is back on frame 1 at once, and jumps again.
    ANIMATIONS->Add_Animation(record("Sheet", "Sheet_Mossup", "Pixel", nullptr, {{1, 18, "S1", 18}}));

    auto machine = record("Sheet", "Sheet_Zev", "Pixel", "Machine_Colider", {{1, 14}});
    machine.Dependants = machineGroup;
    ANIMATIONS->Add_Animation(machine);

    auto spinner = record("Sheet", "Sheet_Spinner", "None", nullptr, {{1, 16}});
    spinner.Dependants = machineGroup;
    ANIMATIONS->Add_Animation(spinner);

    // The pounder on the machine plays its atlas once per press on its own button, at any time.
    spriteSheetLoader->Add("Sheet_Pounder", 40);

    auto puppet = record("Sheet", "Sheet_Jorv", "Pixel", "Curtain_Colision", {{1, 2}, {2, 3}, {3, 2}, {2, 1}});
    puppet.Dependants = curtainGroup;
    ANIMATIONS->Add_Animation(puppet);

    ANIMATIONS->Add_Sound_Activation({"mTween_Fennie", {1}, {"Fenni_SFX"}, true});
    ANIMATIONS->Add_Sound_Activation({"mTween_Curtains", {1}, {"Curtains_SFX"}, true});
    ANIMATIONS->Add_Sound_Activation({"sTween_Chandaler.png", {1}, {"Ceiling_SFX"}, true});
    ANIMATIONS->Add_Sound_Activation({"Sheet_Mossup", {1}, {"Mossup_SFX"}, true});
    ANIMATIONS->Add_Sound_Activation({"Sheet_Zev", {1}, {"Machine_SFX"}, true});

    // Hints sparkle on each untapped prop in turn.
    addHint("Sheet_Pounder_BTN", "machine_sprkl");
    addHint("Feennie_btn", "fennick_sprkl");
    addHint("Curtain_btn", "jorv_sprkl");
    addHint("Sheet_Mossup_BTN", "Mossup_sprkl");
}

void Page03::Init() { initStoryPage(MUSIC); }
