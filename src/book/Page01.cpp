// The first story page: the morning scene with its glowing pit, popping creature, plant, waving
// creature, ball, sleeping creature and honking creature in the window.
#include "book/Page01.h"

#include "platform/Log.h"

namespace {
using Engine = OneCallAnimtaions;

// Each still picture: file name without ".png", the scene child it goes into.
const ZND_BookPage::StillPicture kPictures[] = {
    {"Background", "BG"},
    {"Rock_OverLay", "Light_Rock_Off"},
    {"Big_Rock_Overlay", "Rock_Overlay"},
    {"Bed_Overlay", "Bed_Overlay"},
    {"Wall_Overlay", "Page_Overlay"},
};
}  // namespace

Page01::Page01() : AnimatedStoryPage("Page01") {
    const std::string sounds = SOUND_FOLDER;
    addSound("Ball_SFX", sounds, "P1_ball.mp3");
    addSound("Popper_SFX", sounds, "P1_creature hole left.mp3");
    addSound("Honker_SFX", sounds, "P1_creature window.mp3");
    addSound("Rock_Off_SFX", sounds, "P1_glowing pit off.mp3");
    addSound("Rock_On_SFX", sounds, "P1_glowing pit on.mp3");
    addSound("Lirro_SFX", sounds, "P1_lirra sleep.mp3");
    addSound("Plant_SFX", sounds, "P1_plant.mp3");
    addSound("Zev_SFX", sounds, "P1_zev.mp3");
    addSound("LirroUp_SFX", sounds, "P1_wake up lirra.mp3");

    addStillPictures(IMAGE_FOLDER, kPictures);

    auto record = [this](const char* type, const char* key, const char* container, const char* colison,
                         const char* collider, std::vector<Engine::Sequence> frames) {
        Engine::Record r;
        r.aType = type;
        r.iSource = key;
        r.Container = part(container);
        r.Colison = colison;
        if (collider) r.Colider = part(collider);
        r.playFrames = std::move(frames);
        return r;
    };

    // The glowing pit: each tap lights it up or lets it settle by one segment; after the tenth
    // it is back on frame 1.
    auto rock = record("mTweenedJson", "mTween_RockLight", "mTween_RockLight", "Pixel", "Rock_Colider",
                       {{1, 6}, {6, 10}, {10, 15}, {15, 19}, {19, 24}, {24, 28}, {28, 33}, {33, 37}, {37, 42}, {42, 46}});
    rock.changeFrames = std::vector<Engine::ChangeFrame>{{1, 1},  {2, 1},  {6, 1},  {10, 1}, {11, 2}, {15, 2},
                                                         {19, 2}, {20, 3}, {24, 3}, {28, 3}, {29, 4}, {33, 4},
                                                         {37, 4}, {38, 5}, {42, 5}, {46, 5}};
    ANIMATIONS->Add_Animation(rock);

    auto popper = record("sTweened", "Popper.png", "Blue_Popper", "Area", "Poper_Colider", {{1, 54}});
    popper.changeFrames = std::vector<Engine::ChangeFrame>{1, 10, 20, 34, 44, 54};
    ANIMATIONS->Add_Animation(popper);

    auto plant = record("sTweened", "Plant.png", "Plant", "Pixel", "Plant_Colider", {{1, 37}});
    plant.changeFrames = std::vector<Engine::ChangeFrame>{1, 10, 15, 17, 18, 21, 23, 24, 27, 29, 37};
    ANIMATIONS->Add_Animation(plant);

    auto zev = record("Json", "Zev", "Zev", "Pixel", nullptr, {{1, 6, 6, 1}});
    zev.Speed = 35;
    ANIMATIONS->Add_Animation(zev);

    auto ball = record("Json", "Ball", "Ball", "Pixel", nullptr, {{1, 21}});
    ball.Speed = 25;
    ANIMATIONS->Add_Animation(ball);

    // The sleeping creature wakes on the first tap and lies down on the second.
    auto lirro = record("Json", "Lirro", "Lirro", "Pixel", "Bed_Colider", {{1, 11}, {11, 1}});
    lirro.Speed = 30;
    ANIMATIONS->Add_Animation(lirro);

    auto honker = record("Json", "Honker", "Honker", "Area", "Honker_Colider", {{1, 12, 12, 1}});
    honker.Speed = 13;
    ANIMATIONS->Add_Animation(honker);

    ANIMATIONS->Add_Sound_Activation({"mTween_RockLight", {1, 10, 19, 28, 37}, {"Rock_On_SFX"}, true});
    ANIMATIONS->Add_Sound_Activation({"mTween_RockLight", {6, 15, 24, 33, 42}, {"Rock_Off_SFX"}, true});
    ANIMATIONS->Add_Sound_Activation({"Popper.png", {1}, {"Popper_SFX"}, true});
    ANIMATIONS->Add_Sound_Activation({"Plant.png", {1}, {"Plant_SFX"}, true});
    ANIMATIONS->Add_Sound_Activation({"Zev", {1}, {"Zev_SFX"}, true});
    ANIMATIONS->Add_Sound_Activation({"Ball", {1}, {"Ball_SFX"}, true});
    ANIMATIONS->Add_Sound_Activation({"Lirro", {1}, {"LirroUp_SFX"}, true});
    // The sleeping sound goes with lying down: the second half starts on frame 11.
    ANIMATIONS->Add_Sound_Activation({"Lirro", {11}, {"Lirro_SFX"}, true});
    ANIMATIONS->Add_Sound_Activation({"Honker", {1}, {"Honker_SFX"}, true});

    // Hints sparkle on each untapped prop in turn.
    addHint("zev_BTN", "zev_sprkl");
    addHint("Poper_BTN", "popper_sprkl");
    addHint("Plant_BTN", "plant_sprkl");
    addHint("Bed_BTN", "bed_sprkl");
    addHint("Rock_BTN", "rock_sprkl");
    addHint("Honker_BTN", "honker_sprkl");
}

void Page01::Init() { initStoryPage(MUSIC); }

void Page01::onPress(int x, int y) { pb::trace(std::to_string(x) + " " + std::to_string(y)); }
