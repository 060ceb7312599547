// The one list of the app's page and game classes, by the names the page order uses.
#include "book/Page01.h"
#include "book/Page02.h"
#include "book/Page03.h"
#include "book/PageClasses.h"
#include "colouring/Coloring_Book.h"
#include "games/BridgeGame/BridgeGame.h"
#include "games/BubbleGame/BubbleGame.h"
#include "games/WhackaRaddish/WhackaRaddish.h"
#include "menus/Freemium.h"

std::map<std::string, PageClasses::PageClass> PageClasses::builtIn() {
    return {
        {"Page01", classOf<Page01>()},
        {"Page02", classOf<Page02>()},
        {"Page03", classOf<Page03>()},
        {"WhackaRaddish", classOf<WhackaRaddish>()},
        // The upsell last page: an editor page of the upsell class that adds no code.
        {"Page04", classOf<Freemium>()},
        {"Coloring_Book", classOf<Coloring_Book>()},
        {"BridgeGame", classOf<BridgeGame>()},
        {"BubbleGame", classOf<BubbleGame>()},
    };
}

std::map<std::string, std::string> PageClasses::builtInClassNames() { return {{"Page04", "Freemium"}}; }
