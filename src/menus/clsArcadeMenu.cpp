// The games menu.
#include "menus/clsArcadeMenu.h"

#include "book/BookPage.h"
#include "core/EntryObject.h"
#include "core/App.h"

namespace {
// Games are the Page entries with an arcadeNum of 0 or more; an entry without one is no game.
int arcadeNum(const pugi::xml_node& page) { return page.attribute("arcadeNum").as_int(-1); }
}  // namespace

clsArcadeMenu::clsArcadeMenu(ClickCallback callback, EntryObject* main, std::vector<std::string>* arcadePages)
    : ZND_ScrollingMenu(2, std::move(callback), main, "ArcadeMenu"), arcadePages_(arcadePages) {
    setName("ArcadeMenu");
}

void clsArcadeMenu::makeButtons() {
    for (pugi::xml_node page = BookPage::pageStrings().child("Page"); page; page = page.next_sibling("Page")) {
        const int n = arcadeNum(page);
        if (n < 0) continue;
        const std::string name = page.attribute("pageName").value();
        if (!cMain || !cMain->hasPageClass(name)) {
            App::Log("Games menu: game '" + name + "' has no page class; it is left out.");
            continue;
        }
        if (!fillSlot(n, name, page.child("ButtonText").text().get(), "txt", "game '" + name + "'")) continue;
        // Slot N opens the game of arcadeNum N, whatever order the file lists the games in.
        if (arcadePages_) {
            if (int(arcadePages_->size()) <= n) arcadePages_->resize(n + 1);
            (*arcadePages_)[n] = name;
        }
    }
}

void clsArcadeMenu::updateButtonText() {
    for (pugi::xml_node page = BookPage::pageStrings().child("Page"); page; page = page.next_sibling("Page")) {
        const int n = arcadeNum(page);
        if (n >= 0) updateText(n, page.child("ButtonText").text().get());
    }
}
