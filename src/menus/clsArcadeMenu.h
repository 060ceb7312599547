// The games menu: the art's slots, one per game of page_strings.xml, at the slot of its arcadeNum.
#pragma once
#include <string>
#include <vector>

#include "menus/ZND_ScrollingMenu.h"

class clsArcadeMenu : public ZND_ScrollingMenu {
public:
    /// `arcadePages`: the bar's games list, which this menu fills: entry N is the page name of the
    /// game shown in slot N (empty where no game is).
    clsArcadeMenu(ClickCallback callback, EntryObject* cMain, std::vector<std::string>* arcadePages);
    void updateButtonText() override;

protected:
    void makeButtons() override;

private:
    std::vector<std::string>* arcadePages_;
};
