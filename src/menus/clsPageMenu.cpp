// The interactive book's page menu.
#include "menus/clsPageMenu.h"

#include "menus/MenuArt.h"
#include "shell/clsMain.h"
#include "shell/clsPages.h"

clsPageMenu::clsPageMenu(ClickCallback callback, clsMain* main) : ZND_ScrollingMenu(1, std::move(callback), main, "PageMenu") {
    setName("InteractivePages");
}

void clsPageMenu::makeButtons() {
    addButton("Menu", MenuArt::buttonText("Menu"), 0, BUTTON_X);
    if (!cMain || !cMain->cPages) return;
    const auto& order = cMain->cPages->InteractivePageOrder;
    for (size_t k = 1; k <= order.size(); ++k)
        addButton(order[k - 1], MenuArt::buttonText(order[k - 1]), int(k), BUTTON_X + CELL_WIDTH * double(k));
}

void clsPageMenu::updateButtonText() {
    updateText(0, MenuArt::buttonText("Menu"));
    if (!cMain || !cMain->cPages) return;
    const auto& order = cMain->cPages->InteractivePageOrder;
    for (size_t k = 1; k <= order.size(); ++k) updateText(int(k), MenuArt::buttonText(order[k - 1]));
}
