// The second story page: its picture folder, its music and the still pictures of its scene.
#include "book/Page02.h"

#include <utility>

#include "kit/Images.h"

namespace {
// Each still picture: file name without ".png", the scene child it goes into.
const std::pair<const char*, const char*> kPictures[] = {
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
}  // namespace

Page02::Page02() : ZND_BookPage("Page02") {
    // The animation engine plugs in here: made with the scene's Particle_Holder and given the tap
    // sounds of SOUND_FOLDER before the still pictures, its props, particles, hint sparkles and
    // tap objects declared after them; Reset, Start, Stop, Destroy and the frame handler then
    // drive it, and Start/Stop hook the stage input that it answers.
    imageFolder = IMAGE_FOLDER;
    Images::Options options;
    options.fromFile = true;  // whatever the app's default: these are files of the page's folder
    for (const auto& [file, holder] : kPictures) {
        options.containerName = holder;
        Images::Add(file, &options);
    }
}

void Page02::Init() {
    if (isInitialized()) return;
    musicFile = MUSIC;
    ZND_BookPage::Init();
    Reset();
}
