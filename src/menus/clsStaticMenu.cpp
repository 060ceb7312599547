// The static picture book's page menu.
#include "menus/clsStaticMenu.h"

#include "kit/Utils.h"
#include "menus/MenuArt.h"
#include "core/EntryObject.h"

// Puts the main menu at number 0 and the static pages after it, with the entries of the page order
// used directly as captions.
clsStaticMenu::clsStaticMenu(ClickCallback callback, EntryObject* main) : ZND_ScrollingMenu(1, std::move(callback), main, "PageMenu") {
    setName("StaticPages");
}

void clsStaticMenu::makeButtons() {
    addButton("Menu", MenuArt::buttonText("Menu"), 0, BUTTON_X);
    if (!cMain) return;
    const auto& order = cMain->staticPageOrder();
    // The key comes from the position, not from the entry: order[2] gets the key "Page03" and
    // number 3.
    for (size_t k = 1; k <= order.size(); ++k)
        addButton("Page" + Utils::zeroPad(int(k), 2), order[k - 1], int(k), BUTTON_X + CELL_WIDTH * double(k));
}

void clsStaticMenu::updateButtonText() {
    updateText(0, MenuArt::buttonText("Menu"));
    if (!cMain) return;
    const auto& order = cMain->staticPageOrder();
    for (size_t k = 1; k <= order.size(); ++k) updateText(int(k), order[k - 1]);
}
