// The interactive book's page menu.
#include "menus/clsPageMenu.h"

#include "menus/MenuArt.h"
#include "core/EntryObject.h"

// Number 0 is the main menu's button and the pages follow in their interactive order;
// updateButtonText rewrites the captions under the numbers makeButtons gave out.
clsPageMenu::clsPageMenu(ClickCallback callback, EntryObject* main) : ZND_ScrollingMenu(1, std::move(callback), main, "PageMenu") {
    setName("InteractivePages");
}

void clsPageMenu::makeButtons() {
    addButton("Menu", MenuArt::buttonText("Menu"), 0, BUTTON_X);
    if (!cMain) return;
    const auto& order = cMain->interactivePageOrder();
    // Number 0 is taken, so page k reads order[k - 1]: the third page is order[2], at BUTTON_X + 3
    // * CELL_WIDTH.
    for (size_t k = 1; k <= order.size(); ++k)
        addButton(order[k - 1], MenuArt::buttonText(order[k - 1]), int(k), BUTTON_X + CELL_WIDTH * double(k));
}

void clsPageMenu::updateButtonText() {
    updateText(0, MenuArt::buttonText("Menu"));
    if (!cMain) return;
    const auto& order = cMain->interactivePageOrder();
    for (size_t k = 1; k <= order.size(); ++k) updateText(int(k), MenuArt::buttonText(order[k - 1]));
}
