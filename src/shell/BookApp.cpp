// The shipped app's composition: page classes and start-up services.
#include "shell/BookApp.h"

#include "asData/GlobalData.h"
#include "book/ZND_BookPage.h"
#include "menus/clsMainMenu.h"
#include "shell/clsPages.h"

namespace BookApp {

clsMain::Services services() {
    clsMain::Services s;
    s.loadResources = GlobalData::Init;
    s.mainMenuPage = [] { return std::static_pointer_cast<ZND_BookPage>(ZND_BookPage::create<clsMainMenu>()); };
    return s;
}

std::shared_ptr<clsMain> start(pb::Stage& stage) {
    return clsMain::create(stage, services());
}

}  // namespace BookApp
