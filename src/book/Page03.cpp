// The third story page: its picture folder, its music and the still pictures of its scene.
#include "book/Page03.h"

#include <utility>

#include "kit/Images.h"

namespace {
// Each still picture: file name without ".png", the scene child it goes into.
const std::pair<const char*, const char*> kPictures[] = {
    {"sImg_Washer_Overlay", "sImg_Washer_Overlay"},
    {"sImg_Background", "sImg_Background"},
};
}  // namespace

Page03::Page03() : ZND_BookPage("Page03") {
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

void Page03::Init() {
    if (isInitialized()) return;
    musicFile = MUSIC;
    ZND_BookPage::Init();
    Reset();
}
