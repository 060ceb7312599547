// The third story page: its picture folder, its music and the still pictures of its scene.
#include "book/Page03.h"

namespace {
// Each still picture: file name without ".png", the scene child it goes into.
const ZND_BookPage::StillPicture kPictures[] = {
    {"sImg_Washer_Overlay", "sImg_Washer_Overlay"},
    {"sImg_Background", "sImg_Background"},
};
}  // namespace

Page03::Page03() : ZND_BookPage("Page03") { addStillPictures(IMAGE_FOLDER, kPictures); }

void Page03::Init() { initStoryPage(MUSIC); }
