// The thumbnail menu of the static picture book: the main menu, then every picture page.
#pragma once
#include "menus/ZND_ScrollingMenu.h"

class clsStaticMenu : public ZND_ScrollingMenu {
public:
    clsStaticMenu(ClickCallback callback, EntryObject* cMain);
    void updateButtonText() override;

protected:
    /// Button 0 the main menu, button k the k-th static page (its label, icon "Page<kk>").
    void makeButtons() override;
};
