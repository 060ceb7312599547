// The video menu: the art's slots, one per video of the language's video list, at its index.
#pragma once
#include "menus/ZND_ScrollingMenu.h"

class clsVideoMenu : public ZND_ScrollingMenu {
public:
    clsVideoMenu(ClickCallback callback, EntryObject* cMain);
    void updateButtonText() override;

protected:
    void makeButtons() override;
};
