// The first story page: its picture folder, its music and the still pictures of its scene.
#include "book/Page01.h"

namespace {
// Each still picture: file name without ".png", the scene child it goes into.
const ZND_BookPage::StillPicture kPictures[] = {
    {"Background", "BG"},
    {"Rock_OverLay", "Light_Rock_Off"},
    {"Big_Rock_Overlay", "Rock_Overlay"},
    {"Bed_Overlay", "Bed_Overlay"},
    {"Wall_Overlay", "Page_Overlay"},
};
}  // namespace

Page01::Page01() : ZND_BookPage("Page01") { addStillPictures(IMAGE_FOLDER, kPictures); }

void Page01::Init() { initStoryPage(MUSIC); }
