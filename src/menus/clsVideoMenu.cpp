// The video menu.
#include "menus/clsVideoMenu.h"

#include "asData/GlobalData.h"

// Fills the menu's slots from the video list in GlobalData and later rewrites only their captions,
// matching both by the index attribute.
clsVideoMenu::clsVideoMenu(ClickCallback callback, EntryObject* main) : ZND_ScrollingMenu(3, std::move(callback), main, "VideoMenu") {
    setName("VideoMenu");
}

void clsVideoMenu::makeButtons() {
    for (pugi::xml_node video : GlobalData::videoXML.children("Video")) {
        // A video without an index gets -1 instead of 0, so it does not pass for the video in slot
        // 0.
        const int index = video.attribute("index").as_int(-1);
        fillSlot(index, video.attribute("icon").value(), video.child("VideoName").text().get(), "text",
                 "video " + std::to_string(index));
    }
}

void clsVideoMenu::updateButtonText() {
    for (pugi::xml_node video : GlobalData::videoXML.children("Video"))
        updateText(video.attribute("index").as_int(-1), video.child("VideoName").text().get());
}
