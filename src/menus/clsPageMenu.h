// The thumbnail menu of the interactive book: the main menu, then every page of the page order.
#pragma once
#include "menus/ZND_ScrollingMenu.h"

class clsPageMenu : public ZND_ScrollingMenu {
public:
    clsPageMenu(ClickCallback callback, EntryObject* cMain);
    void updateButtonText() override;

protected:
    /// Button 0 the main menu ("Menu"), button k the k-th page of the interactive order.
    void makeButtons() override;
};
