// The second story page: its picture folder, its music and the still pictures of its scene.
#include "book/Page02.h"

namespace {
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
}  // namespace

Page02::Page02() : ZND_BookPage("Page02") { addStillPictures(IMAGE_FOLDER, kPictures); }

void Page02::Init() { initStoryPage(MUSIC); }
