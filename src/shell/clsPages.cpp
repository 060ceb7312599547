// The page registry and page sequencing: page order, pages by name, page turns, cross-fades, arrows.
#include "shell/clsPages.h"

#include <exception>

#include "asData/GlobalData.h"
#include "anim/DragTracker.h"
#include "anim/Wobbler.h"
#include "asData/clsOptions.h"
#include "book/BookPage.h"
#include "book/PageClasses.h"
#include "book/ReaderBox.h"
#include "book/clsPageTurn.h"
#include "menus/ScrollingMenu.h"
#include "core/App.h"
#include "core/MemoryTracker.h"
#include "kit/DeviceInfo.h"
#include "kit/Utils.h"
#include "kit/clsStandardButton.h"
#include "platform/DelayedCalls.h"
#include "platform/DisplayTween.h"
#include "platform/Files.h"
#include "platform/Stage.h"
#include "shell/clsMain.h"

// Keeps the two page orders and carries the book from one screen to the next. GoNext and GoPrev
// vet a request; InitNext and InitPrev replace the shown page by a picture of it and put off the
// load by a frame; the load's report starts the turn; ProcessPageTurn advances it; InitializePages
// then moves the prepared page into CurrentPage and sets the shell's page number. FadeToPage takes
// its own path through LoadPage and StartFade to the same end. A load that fails or stays silent
// ends in giveUpLoad. The number is -1 on the menu, -2 off the book.
clsMain* clsPages::cMain = nullptr;

namespace {
std::vector<std::string> pageTexts(const pugi::xml_node& list) {
    std::vector<std::string> names;
    // Document order is kept, so a page's index is its position in the list. The names are copied
    // and do not depend on the XML afterwards.
    for (pugi::xml_node page : list.children("Page")) names.emplace_back(page.text().get());
    return names;
}

// Picture copies keep the buffer that shows them: the pixels are copied over.
void copyInto(const pb::BitmapDataPtr& into, const pb::BitmapDataPtr& from) {
    if (!into || !from || from->disposed()) return;
    into->copyPixels(*from, from->rect(), {0, 0});
}
}  // namespace

void clsPages::registerClass(const std::string& name, PageClass pageClass) { PageClasses::add(name, std::move(pageClass)); }
void clsPages::unregisterClass(const std::string& name) { PageClasses::remove(name); }
std::string clsPages::classNameOf(const std::string& name) {
    // An unknown page gives an empty string, which sets it apart from a known page without a class
    // name of its own; that one gives the page name.
    if (!hasPage(name)) return "";
    const std::string tagged = PageClasses::className(name);
    return tagged.empty() ? name : tagged;
}
bool clsPages::hasPage(const std::string& name) {
    // These are the two sources GetPage tries, in the same order. True means that a source exists,
    // not that the page can be made: its factory can still fail.
    if (PageClasses::find(name)) return true;
    return pb::Files::exists(pb::Files::Root::App, "scenes/pages/" + name + ".xml");
}

clsPages::clsPages(clsMain* main) {
    cMain = main;
    // Pages read these in their constructors, so they come before any page is made.
    ZND_BookPage::cMain = main;
    // Taken once, as main->gc stands now; a later change to main->gc does not reach the pages
    // through this line.
    ZND_BookPage::gc = main->gc;
    ZND_BookPage::NextPageLoaded = [this](int index, bool flip) { NextPageLoaded(index, flip); };
    ZND_BookPage::PrevPageLoaded = [this](int index, bool flip) { PrevPageLoaded(index, flip); };
    ZND_BookPage::PageLoaded = [this] { PageLoaded(); };

    // ReaderBox, DragTracker and ScrollingMenu reach the shell's frame and mouse lists through
    // these hooks. The key given on adding is the one to give on removing.
    ReaderBox::addEnterFrame = [main](const void* key, clsMain::FrameCallback cb) { main->addEnterFrame(key, std::move(cb)); };
    ReaderBox::removeEnterFrame = [main](const void* key) { main->removeEnterFrame(key); };
    ReaderBox::addMouseDown = [main](const void* key, clsMain::MouseCallback cb) { main->addStageMouseDown(key, std::move(cb)); };
    ReaderBox::removeMouseDown = [main](const void* key) { main->removeStageMouseDown(key); };
    ReaderBox::stageQuality = main->appQuality;
    Wobbler::cMain = main;
    Wobbler::wobbleSound = "Wobble";
    DragTracker::registerFrameHandler = [main](const void* key, clsMain::FrameCallback cb) { main->addEnterFrame(key, std::move(cb)); };
    DragTracker::removeFrameHandler = [main](const void* key) { main->removeEnterFrame(key); };
    DragTracker::registerMouseDown = [main](const void* key, clsMain::MouseCallback cb) { main->addStageMouseDown(key, std::move(cb)); };
    DragTracker::removeMouseDown = [main](const void* key) { main->removeStageMouseDown(key); };
    DragTracker::registerMouseUp = [main](const void* key, clsMain::MouseCallback cb) { main->addStageMouseUp(key, std::move(cb)); };
    DragTracker::removeMouseUp = [main](const void* key) { main->removeStageMouseUp(key); };
    ScrollingMenu::addEnterFrame = [main](const void* key, FrameCallback cb) { main->addEnterFrame(key, std::move(cb)); };
    ScrollingMenu::removeEnterFrame = [main](const void* key) { main->removeEnterFrame(key); };
    ScrollingMenu::addMouseUp = [main](const void* key, MouseCallback cb) { main->addStageMouseUp(key, std::move(cb)); };
    ScrollingMenu::removeMouseUp = [main](const void* key) { main->removeStageMouseUp(key); };

    pugi::xml_node root = GlobalData::pagesXML;
    InteractivePageOrder = pageTexts(root.child("InteractivePageOrder"));
    StaticPageOrder = pageTexts(root.child("StaticPageOrder"));
    if (root.child("JABFormat")) JABFormat = root.child("JABFormat").text().get();
    // Comes last because it may create StaticPage, and a page's constructor reads the ZND_BookPage
    // statics set above.
    InitializeArrays(clsOptions::interactive);
}

clsPages::~clsPages() {
    // The hooks point at this registry and its shell, which go with it.
    ZND_BookPage::NextPageLoaded = nullptr;
    ZND_BookPage::PrevPageLoaded = nullptr;
    ZND_BookPage::PageLoaded = nullptr;
    ReaderBox::addEnterFrame = nullptr;
    ReaderBox::removeEnterFrame = nullptr;
    ReaderBox::addMouseDown = nullptr;
    ReaderBox::removeMouseDown = nullptr;
    // Compared first, so a pointer that by now belongs to another shell is left alone. The same
    // test guards ZND_BookPage::cMain below.
    if (Wobbler::cMain == cMain) Wobbler::cMain = nullptr;
    DragTracker::registerFrameHandler = nullptr;
    DragTracker::removeFrameHandler = nullptr;
    DragTracker::registerMouseDown = nullptr;
    DragTracker::removeMouseDown = nullptr;
    DragTracker::registerMouseUp = nullptr;
    DragTracker::removeMouseUp = nullptr;
    ScrollingMenu::addEnterFrame = nullptr;
    ScrollingMenu::removeEnterFrame = nullptr;
    ScrollingMenu::addMouseUp = nullptr;
    ScrollingMenu::removeMouseUp = nullptr;
    if (ZND_BookPage::cMain == cMain) ZND_BookPage::cMain = nullptr;
    if (staticLoader_) staticLoader_->dispose();
    pb::DelayedCalls::cancel(pb::CallKey(this, "loadWatch"));
    // Cleared after the comparisons above, which need its value.
    cMain = nullptr;
}

// --- Registry --------------------------------------------------------------------------------------

void clsPages::InitializeArrays(bool interactive) {
    if (interactive) {
        // The address in PageOrder doubles as the mode: other methods compare it with
        // &InteractivePageOrder to learn whether they handle page objects or pictures.
        PageOrder = &InteractivePageOrder;
        DestroyStatic();
    } else {
        PageOrder = &StaticPageOrder;
        InitializeStatic();
    }
}

void clsPages::InitializeStatic() {
    // StaticPage is made once and survives DestroyStatic, which drops just its pictures and view,
    // so switching modes back and forth reuses the same page object.
    if (!StaticPage) {
        StaticPage = ZND_BookPage::create<ZND_BookPage>("StaticPage", ZND_BookPage::NO_SCENE);
        StaticPage->setName("StaticPage");
    }
    // The three pictures and the view are made and dropped together, so one pointer answers for
    // all of them.
    if (StaticBitmap) return;
    auto picture = [] { return pb::BitmapData::create(clsMain::APP_WIDTH, clsMain::APP_HEIGHT, true, 0); };
    StaticBitmap = picture();
    NextStaticBitmap = picture();
    PrevStaticBitmap = picture();
    // The view stays tied to this one buffer. Showing another page means copying pixels into
    // StaticBitmap, not swapping pointers.
    staticView_ = pb::Bitmap::create(StaticBitmap, false);
    staticView_->setX(clsMain::APP_X);
    staticView_->setY(clsMain::APP_Y);
    StaticPage->addChild(staticView_);
}

void clsPages::DestroyStatic() {
    if (!StaticBitmap) return;
    // The view leaves the page before the pixels are disposed, so the page does not show a
    // disposed picture.
    if (staticView_ && StaticPage) StaticPage->removeChild(staticView_);
    staticView_.reset();
    for (auto* picture : {&StaticBitmap, &NextStaticBitmap, &PrevStaticBitmap}) {
        (*picture)->dispose();
        picture->reset();
    }
}

void clsPages::UnloadCurrentPage(std::shared_ptr<ZND_BookPage> page) {
    // No page given means the page shown. The parameter is a copy of the pointer, so the page
    // lives to the end of this method, and the caller still has to clear the slot it came from.
    if (!page) page = CurrentPage;
    if (!page) return;
    if (page == StaticPage) {
        page->setVisible(false);
        return;
    }
    if (cMain && cMain->PageObjects && page->parent() == cMain->PageObjects.get()) cMain->PageObjects->removeChild(page);
    // Withdraws the announcement loadTurnTarget makes with showSoon, in case the page is dropped
    // before it was shown.
    if (auto stage = cMain ? cMain->stage() : nullptr) stage->notShowingSoon(page.get());
    page->Destroy();
}

std::shared_ptr<ZND_BookPage> clsPages::GetPage(const std::string& name) {
    std::shared_ptr<ZND_BookPage> page;
    try {
        // A registered factory wins over a scene file of the same name.
        if (auto pageClass = PageClasses::find(name)) {
            page = pageClass();
        } else if (pb::Files::exists(pb::Files::Root::App, "scenes/pages/" + name + ".xml")) {
            page = ZND_BookPage::create<ZND_BookPage>(name);
        } else {
            App::Log("Page '" + name + "' has no page class and no scene; it cannot be shown.");
            return nullptr;
        }
    } catch (...) {
        // Whatever a page's constructor throws ends here and becomes a null result, which
        // loadTurnTarget answers with giveUpLoad.
        App::Log("Page '" + name + "' could not be made: " + App::ErrorText(std::current_exception()));
        return nullptr;
    }
    if (!page) {
        App::Log("Page '" + name + "' could not be made.");
        return nullptr;
    }
    page->setName("Page " + name);
    page->pageName = name;
    return page;
}

std::string clsPages::staticPicturePath(int index) const {
    // File numbers start at one and indexes at zero: index 0 asks for number 1 and index 11 for
    // number 12, padded to two digits.
    return GlobalData::pagesFolder + "p" + Utils::zeroPad(index + 1, 2) + JABFormat;
}

void clsPages::LoadNextPage(int index, bool flip) { loadTurnTarget(index, flip, true); }
void clsPages::LoadPrevPage(int index, bool flip) { loadTurnTarget(index, flip, false); }

void clsPages::loadTurnTarget(int index, bool flip, bool forward) {
    // A deferred load runs later than its request was checked, so the range is tested again before
    // the order is indexed.
    if (index < 0 || index >= pageCount()) {
        giveUpLoad("No page " + std::to_string(index) + " in the page order to turn " +
                   (forward ? "to" : "back to"));
        return;
    }
    if (PageOrder != &InteractivePageOrder) {
        loadStaticPicture(index, flip, forward);
        return;
    }
    std::shared_ptr<ZND_BookPage>& target = forward ? NextPage : PrevPage;
    // A page left from an earlier load is unloaded first; overwriting the slot would drop it
    // without Destroy. target refers to the member itself, so the slot is what gets cleared.
    if (target) {
        UnloadCurrentPage(target);
        target.reset();
    }
    target = GetPage((*PageOrder)[index]);
    if (!target) {
        giveUpLoad("Page " + std::to_string(index) + " cannot be made");
        return;
    }
    // While it loads and turns, the hosts prepare it for the page layer: its textures go up
    // ahead, so the frame that first shows it has no uploads of its own.
    if (auto stage = cMain->stage()) stage->showSoon(target, cMain->PageObjects);
    // Started before SetScreen, so the time limit covers a page that does not report, and the
    // report can cancel it even when the page is ready at once.
    watchLoad();
    bool ready = false;
    try {
        ready = target->SetScreen(index, forward ? ZND_BookPage::NEXT_PAGE : ZND_BookPage::PREV_PAGE, flip);
    } catch (...) {
        giveUpLoad("Page " + std::to_string(index) + " failed to start its load: " + App::ErrorText(std::current_exception()));
        return;
    }
    // False means the page is still loading and will report through the static hook. True means it
    // is ready now, so the same method is called directly.
    if (!ready) return;
    if (forward) NextPageLoaded(index, flip);
    else PrevPageLoaded(index, flip);
}

void clsPages::loadStaticPicture(int index, bool flip, bool forward) {
    if (staticLoader_) staticLoader_->dispose();
    staticLoader_ = std::make_shared<pb::LoaderQueue>();
    const std::string name = forward ? "next" : "prev";
    const std::string path = staticPicturePath(index);
    const pb::AssetLocation where = pb::AssetLocation::parse(path);
    staticLoader_->add(name, where, pb::LoaderQueue::Kind::Image);
    // Packs flip and index into one number: -1 means load without turning. No real index collides
    // with it, since loadTurnTarget has refused negative ones.
    const int carried = flip ? index : -1;
    auto alive = alive_.watch();
    // The callback keeps a plain pointer. A shared one, stored in the queue's own callback, would
    // make the queue hold itself alive.
    pb::LoaderQueue* queue = staticLoader_.get();
    watchLoad();
    staticLoader_->onComplete = [this, alive, queue, name, path, carried, forward] {
        if (!alive.lock()) return;
        auto picture = queue->getBitmap(name);
        if (!picture) {
            giveUpLoad("The picture '" + path + "' could not be loaded");
            return;
        }
        cancelWatch();
        pb::BitmapDataPtr into = forward ? NextStaticBitmap : PrevStaticBitmap;
        if (into) into->draw(*picture, pb::Matrix{}, nullptr, nullptr, false);
        auto keep = staticLoader_;  // the queue is disposed from its own completion
        keep->dispose();
        staticLoader_.reset();
        if (forward) {
            PageTurnNextLoaded = true;
            LoadingNext = false;
            if (carried > -1) StartNextPageTurn(carried);
        } else {
            PageTurnPrevLoaded = true;
            LoadingPrev = false;
            if (carried > -1) StartPrevPageTurn(carried);
        }
    };
    staticLoader_->start();
}

void clsPages::NextPageLoaded(int index, bool flip) {
    // In the interactive order a filled slot shows that the load is still wanted. A page dropped
    // by GoPrev or giveUpLoad may report late, and a turn started for it would have nothing to
    // draw.
    if (PageOrder == &InteractivePageOrder && !NextPage) {
        App::Log("A next page reported its load, but none is being prepared; the report is ignored.");
        return;
    }
    cancelWatch();
    PageTurnNextLoaded = true;
    LoadingNext = false;
    // With flip the turn starts straight away. Without it the page waits in its slot, and
    // PageTurnNextLoaded lets GoNext start the turn later with no load.
    if (flip) StartNextPageTurn(index);
    else CheckPageArrows();
}

void clsPages::PrevPageLoaded(int index, bool flip) {
    if (PageOrder == &InteractivePageOrder && !PrevPage) {
        App::Log("A previous page reported its load, but none is being prepared; the report is ignored.");
        return;
    }
    cancelWatch();
    PageTurnPrevLoaded = true;
    LoadingPrev = false;
    if (flip) StartPrevPageTurn(index);
    else CheckPageArrows();
}

void clsPages::LoadPage(const PageClass& pageClass) {
    // FadeToPage has already drawn the old page into bmTrans_, so the page can be destroyed before
    // the new one is built.
    UnloadCurrentPage();
    CurrentPage.reset();
    try {
        // An empty factory, a null result and a throw all leave CurrentPage empty and meet in the
        // same giveUpLoad below.
        if (pageClass) CurrentPage = pageClass();
    } catch (...) {
        App::Log("The page to fade to could not be made: " + App::ErrorText(std::current_exception()));
        CurrentPage.reset();
    }
    if (!CurrentPage) {
        giveUpLoad("The page to fade to cannot be made");
        return;
    }
    watchLoad();
    bool ready = false;
    try {
        ready = CurrentPage->SetScreen(0, ZND_BookPage::FADE_PAGE, true);
    } catch (...) {
        giveUpLoad("The page to fade to failed to start its load: " + App::ErrorText(std::current_exception()));
        return;
    }
    if (ready) StartFade();
}

void clsPages::PageLoaded() {
    if (!Fading || !CurrentPage) {
        App::Log("A page reported its load for a cross-fade, but none is under way; the report is ignored.");
        return;
    }
    StartFade();
}

// --- Load watch and giving up ----------------------------------------------------------------------

void clsPages::watchLoad() {
    // Each watch has its own number, and cancelWatch moves the counter on as well. A watch
    // numbered 4 that fires after a cancel finds 5 and does nothing.
    const int id = ++loadWatch_;
    pb::DelayedCalls::callGuarded(LOAD_TIMEOUT, alive_.watch(), [this, id] {
        if (id != loadWatch_) return;
        giveUpLoad("The page being loaded has not reported after " + std::to_string(int(LOAD_TIMEOUT)) + " s");
    }, pb::CallKey(this, "loadWatch"));
}

void clsPages::cancelWatch() {
    ++loadWatch_;
    pb::DelayedCalls::cancel(pb::CallKey(this, "loadWatch"));
}

void clsPages::giveUpLoad(const std::string& why) {
    cancelWatch();
    dropDeferredLoad();
    // Fading rules out all three cases, since FadeToPage has by then taken down the old screen. On
    // the menu nothing needs repair, and a page still on the layer needs just its arrows. An
    // interactive page that was swapped for its picture has been destroyed, which leaves the menu
    // as the place to go.
    const bool menuShown = cMain->CurrentPage == -1 && !Fading;
    // The picture book's page was only hidden for the turn and still holds its picture.
    const bool restoreStatic = PageOrder == &StaticPageOrder && StaticPage && cMain->CurrentPage >= 0 && !Fading;
    const bool pageShown = CurrentPage && CurrentPage->parent() == cMain->PageObjects.get() && !Fading;
    App::Log(why + (menuShown || pageShown || restoreStatic ? "; the turn is cancelled." : "; the book returns to the main menu."));
    for (auto* slot : {&NextPage, &PrevPage}) {
        if (*slot) UnloadCurrentPage(*slot);
        slot->reset();
    }
    if (staticLoader_) {
        staticLoader_->dispose();
        staticLoader_.reset();
    }
    LoadingNext = false;
    LoadingPrev = false;
    if (menuShown) return;  // nothing was taken down: the menu stays as it is
    // TakeCurrentSnapshot had hidden the page and taken it off the layer, with StaticBitmap
    // untouched. Removing the snapshot and putting the page back undoes the start of the turn.
    if (restoreStatic && !pageShown) {
        releaseTransition();
        CurrentPage = StaticPage;
        StaticPage->setVisible(true);
        cMain->PageObjects->addChildAt(StaticPage, 0);
        if (!StaticPage->isRunning()) StaticPage->Start();
        CheckPageArrows();
        return;
    }
    if (pageShown) {
        CheckPageArrows();
        return;
    }
    // The screen left is gone (its picture covers the page layer): turn back onto the menu.
    if (Fading) {
        if (CurrentPage) UnloadCurrentPage(CurrentPage);
        CurrentPage.reset();
        if (fadeTo_ && fadeTo_->parent()) fadeTo_->parent()->removeChild(fadeTo_);
        Fading = false;
    }
    // Called directly and not through GoPrev, which ignores a request for the menu while the page
    // number is already -1, as it is when a fade from the menu fails.
    StartPrevPageTurn(-1);
}

// --- Navigation ------------------------------------------------------------------------------------

void clsPages::GoNext(int index) {
    if (AutoPageTurn_InProgress || Fading) {
        App::Log("A page turn or cross-fade is under way; the request for page " + std::to_string(index) + " is ignored.");
        return;
    }
    // A negative index asks for the page after the one shown: on page 4 it becomes 5.
    if (index < 0) index = cMain->CurrentPage + 1;
    // Past the last page the book closes onto the menu. The same happens from an off-book page,
    // where -2 + 1 gives -1.
    if (index < 0 || index >= pageCount()) {
        GoPrev(-1);
        return;
    }
    if (index < cMain->CurrentPage) {
        GoPrev(index);
        return;
    }
    if (index == cMain->CurrentPage) {
        App::Log("Page " + std::to_string(index) + " is already shown; the request is ignored.");
        return;
    }
    // A change of direction drops what was prepared the other way, be it a page or a load still
    // waiting for its frame (deferredLoad_ is -1 for backward). LoadingPrev has to fall with it,
    // or InitPrev would turn down later requests.
    if (PrevPage || deferredLoad_ < 0) {
        if (PrevPage) UnloadCurrentPage(PrevPage);
        PrevPage.reset();
        dropDeferredLoad();
        LoadingPrev = false;  // the load it waited for is gone with the page
        cancelWatch();
    }
    // A neighbour that is already loaded turns at once. A jump, or the first page from the menu,
    // goes through a load.
    if (index == cMain->CurrentPage + 1 && cMain->CurrentPage != -1 && PageTurnNextLoaded) StartNextPageTurn(index);
    else InitNext(index, true);
}

void clsPages::GoPrev(int index) {
    if (AutoPageTurn_InProgress || Fading) {
        App::Log("A page turn or cross-fade is under way; the request for page " + std::to_string(index) + " is ignored.");
        return;
    }
    // Here -1 is a real target, the menu, so one page back is asked for with a number below it: on
    // page 4, -2 becomes 3, and on page 0 it becomes -1, the menu.
    if (index < -1) index = cMain->CurrentPage - 1;
    if (index == -1) {
        if (cMain->CurrentPage == -1) {
            App::Log("The main menu is already shown; the request is ignored.");
            return;
        }
        // The menu needs no load, so both prepared pages and a waiting load are dropped and the
        // turn starts at once. The page shown stays until InitializePages takes it down.
        for (auto* slot : {&PrevPage, &NextPage}) {
            if (*slot) UnloadCurrentPage(*slot);
            slot->reset();
        }
        dropDeferredLoad();
        StartPrevPageTurn(-1);
        return;
    }
    // Backward means below the page shown; from the menu or an off-book page only -1 is.
    if (index >= cMain->CurrentPage || index >= pageCount()) {
        App::Log("No page " + std::to_string(index) + " to turn back to; the request is ignored.");
        return;
    }
    if (NextPage || deferredLoad_ > 0) {
        if (NextPage) UnloadCurrentPage(NextPage);
        NextPage.reset();
        dropDeferredLoad();
        LoadingNext = false;  // the load it waited for is gone with the page
        cancelWatch();
    }
    if (index == cMain->CurrentPage - 1 && PageTurnPrevLoaded) StartPrevPageTurn(index);
    else InitPrev(index, true);
}

void clsPages::InitNext(int index, bool flip) {
    if (LoadingNext) return;  // a forward load is under way: dropped
    if (flip) hideArrows(true);
    LoadingNext = true;
    // The snapshot is taken just for a turn, since it removes the page from view. When it
    // succeeds, the load waits so that the picture can be shown before the loading work begins.
    // With no page on the layer, as on the menu, the load starts right away.
    if (flip && TakeCurrentSnapshot()) loadNextFrame(index, flip, true);
    else LoadNextPage(index, flip);
}

void clsPages::InitPrev(int index, bool flip) {
    // The flag stands from here until a report, a give-up, a change of direction or the menu
    // clears it, so repeated clicks add no second load.
    if (LoadingPrev) return;
    if (flip) hideArrows(true);
    LoadingPrev = true;
    if (flip && TakeCurrentSnapshot()) loadNextFrame(index, flip, false);
    else LoadPrevPage(index, flip);
}

void clsPages::loadNextFrame(int index, bool flip, bool forward) {
    dropDeferredLoad();
    // The sign records the direction for GoNext and GoPrev; 0 means that no load is waiting.
    deferredLoad_ = forward ? 1 : -1;
    // Both steps use the same key, so dropDeferredLoad can cancel the load at either stage.
    const pb::CallKey key(this, "deferredLoad");
    auto alive = alive_.watch();
    // A call made from this frame's timers schedules the load, which then runs no earlier than
    // the next frame's, wherever the request came from (input before the frame, or a timer).
    pb::DelayedCalls::callGuarded(0, alive, [this, alive, key, index, flip, forward] {
        pb::DelayedCalls::callGuarded(0, alive, [this, index, flip, forward] {
            deferredLoad_ = 0;
            if (forward) LoadNextPage(index, flip);
            else LoadPrevPage(index, flip);
        }, key);
    }, key);
}

void clsPages::dropDeferredLoad() {
    pb::DelayedCalls::cancel(pb::CallKey(this, "deferredLoad"));
    deferredLoad_ = 0;
}

std::shared_ptr<pb::Bitmap> clsPages::newArtAreaPicture() const {
    // 0xFFFFFFFF is opaque white, so whatever a page leaves undrawn comes out white and not
    // see-through.
    auto data = pb::BitmapData::create(clsMain::APP_WIDTH, clsMain::APP_HEIGHT, true, 0xFFFFFFFF);
    auto picture = pb::Bitmap::create(data, false);
    picture->setX(clsMain::APP_X);
    return picture;
}

void clsPages::drawArtArea(const std::shared_ptr<ZND_BookPage>& page, const pb::BitmapDataPtr& into) const {
    if (!page || !into) return;
    // The page's own clip window comes back afterwards, so a page that has one keeps it.
    const auto saved = page->scrollRect();
    page->setScrollRect(cMain->appRect);
    into->draw(*page, pb::Matrix{}, nullptr, nullptr, false);
    page->setScrollRect(saved);
}

bool clsPages::TakeCurrentSnapshot() {
    auto page = CurrentPage;
    // False also when the picture was taken earlier: StartNextPageTurn calls this again after
    // InitNext, finds no page on the layer and must leave the existing bmTrans_ alone. That is why
    // the old picture is released after this test and not before it.
    if (!page || page->parent() != cMain->PageObjects.get()) return false;
    releaseTransition();
    bmTrans_ = newArtAreaPicture();
    drawArtArea(page, bmTrans_->bitmapData());
    // Removed here because UnloadCurrentPage just hides StaticPage and would leave it on the
    // layer. The drawing has to come first, while the page is still intact.
    cMain->PageObjects->removeChild(page);
    UnloadCurrentPage(page);
    CurrentPage.reset();
    putAboveLayer(bmTrans_, cMain->PageObjects.get());
    return true;
}

void clsPages::putAboveLayer(const std::shared_ptr<pb::DisplayObject>& object, const pb::DisplayObject* above) {
    // With no reference object, or one not found among the shell's children, the new child goes to
    // the bottom.
    const int at = above ? cMain->getChildIndex(above) : -1;
    if (at < 0) cMain->addChildAt(object, 0);
    else cMain->addChildAt(object, at + 1);
}

std::shared_ptr<clsPageTurn> clsPages::addPageTurn(int direction, const char* name) {
    auto turn = std::make_shared<clsPageTurn>(cMain, direction, clsMain::APP_WIDTH, clsMain::APP_HEIGHT, clsMain::APP_X);
    turn->setName(name);
    turn->setVisible(false);
    // The turn has to cover the snapshot when that lies in the shell itself. FadeToPage puts its
    // picture inside PageObjects instead, and then a place above the layer is enough.
    const bool transInMain = bmTrans_ && bmTrans_->parent() == cMain;
    putAboveLayer(turn, transInMain ? static_cast<const pb::DisplayObject*>(bmTrans_.get()) : cMain->PageObjects.get());
    turn->InitializeHelperObjects();
    return turn;
}

void clsPages::StartNextPageTurn(int index) {
    const bool interactive = PageOrder == &InteractivePageOrder;
    if (interactive && !NextPage) {
        // The turn needs that page; without it the turn is given up instead of drawn from nothing.
        App::Log("No next page to draw into page turn in clsMain.StartNextPageTurn()");
        giveUpLoad("No next page to turn to");
        return;
    }
    StopCurrentPage();
    hideArrows(true);
    PageTurnNext = addPageTurn(1, "PageTurnNext");
    if (interactive) {
        // A turn to a page loaded ahead comes here without passing InitNext, so the picture of the
        // old page is taken now.
        TakeCurrentSnapshot();
        PageTurnNext->InitializeDO(NextPage);
    } else {
        PageTurnNext->Initialize(NextStaticBitmap);
    }
    PageTurnNext->setVisible(true);
    AutoPageTurn_ToPage = index;
    // This hands the turn to ProcessPageTurn and makes GoNext, GoPrev and FadeToPage refuse
    // requests, so it is set once the turn has its picture.
    AutoPageTurn_InProgress = PageTurnNext;
    AutoPageTurnPlaySound = true;
}

void clsPages::StartPrevPageTurn(int index) {
    const bool interactive = PageOrder == &InteractivePageOrder;
    // The menu, index -1, needs no prepared page, and the picture book has its target in
    // PrevStaticBitmap.
    if (index >= 0 && interactive && !PrevPage) {
        App::Log("No previous page to draw into page turn in clsMain.StartPrevPageTurn()");
        giveUpLoad("No previous page to turn to");
        return;
    }
    StopCurrentPage();
    hideArrows(true);
    PageTurnPrev = addPageTurn(-1, "PageTurnPrev");
    if (index == -1) {
        // MainMenuSprite holds the picture that checkMainMenuBitmap makes, so the turn can show
        // the menu before a new menu object exists.
        PageTurnPrev->InitializeDO(cMain->MainMenuSprite);
    } else if (interactive) {
        TakeCurrentSnapshot();
        PageTurnPrev->InitializeDO(PrevPage);
    } else {
        PageTurnPrev->Initialize(PrevStaticBitmap);
    }
    PageTurnPrev->setVisible(true);
    AutoPageTurn_ToPage = index;
    AutoPageTurn_InProgress = PageTurnPrev;
    AutoPageTurnPlaySound = true;
}

void clsPages::StopCurrentPage() {
    // The flags described the neighbours of the page now being left, so they end with it.
    // InitializePages sets them again for the new page.
    PageTurnPrevLoaded = false;
    PageTurnNextLoaded = false;
    if (cMain->cMainMenu) cMain->cMainMenu->Stop();
    if (CurrentPage) CurrentPage->Stop();
}

void clsPages::ProcessPageTurn() {
    auto turn = AutoPageTurn_InProgress;
    if (!turn) return;
    // Tested before the sound, so a turn that starts while paused is heard when it begins to move.
    if (cMain->Paused) return;  // the turn holds
    if (AutoPageTurnPlaySound) {
        AutoPageTurnPlaySound = false;
        GlobalData::playSound(turn == PageTurnPrev ? "PageFlip_Back" : "PageFlip_Next");
    }
    if (turn->percentage < 1) {
        // The speed is the share of the turn done per call: at the fallback of 0.04 a turn from 0
        // takes about 25 calls. With zero or a negative setting the turn would not advance, so the
        // fallback replaces it.
        const double speed = cMain->gc && cMain->gc->pageTurn_FlipSpeed > 0 ? cMain->gc->pageTurn_FlipSpeed : 0.04;
        const double next = turn->percentage + speed;
        // Capped at 1: from 0.98 a step of 0.04 would give 1.02. The finished position is drawn
        // once, and the next call ends the turn.
        turn->redraw(next < 1 ? next : 1);
        return;
    }
    // Cleared first, so code run by the new page's PageShown or Start finds no turn under way.
    AutoPageTurn_InProgress.reset();
    releaseTransition();
    InitializePages(AutoPageTurn_ToPage, ZND_BookPage::FROM_OTHER_PAGE, true);
}

void clsPages::releaseTransition() {
    if (!bmTrans_) return;
    if (bmTrans_->parent()) bmTrans_->parent()->removeChild(bmTrans_);
    if (bmTrans_->bitmapData()) bmTrans_->bitmapData()->dispose();
    bmTrans_.reset();
}

std::shared_ptr<ZND_BookPage> clsPages::newMainMenu() { return cMain->newMainMenu(); }

void clsPages::InitializePages(int index, int from, bool start) {
    cancelWatch();  // a load left pending by a turn to the menu ends here
    auto& layer = cMain->PageObjects;
    auto& menu = cMain->cMainMenu;
    // menu is a reference to the shell's own member, so the reset clears cMain->cMainMenu. For
    // index -1 an existing menu is kept and shown again below.
    if (menu && index >= 0) {
        if (menu->parent() == layer.get()) layer->removeChild(menu);
        menu->Destroy();
        menu.reset();
    }
    for (auto* turn : {&PageTurnNext, &PageTurnPrev}) {
        if (*turn) (*turn)->destroy();
        turn->reset();
    }

    if (from == int(ZND_BookPage::FROM_ARCADE_MENU)) {
        if (DeviceInfo::platform != DeviceInfo::PLATFORM_IOS) cMain->refreshTouch();
        if (CurrentPage) {
            // Index 0 puts the page beneath the fade pictures still on the layer, so it stays
            // covered until finishCrossFade removes them.
            layer->addChildAt(CurrentPage, 0);
            CurrentPage->PageShown(from);
            CurrentPage->Start();
        }
        hideArrows();
        // The page or menu that was left is remembered, while a fade from one off-book page to
        // another keeps the earlier value. This branch returns before lastPage is saved.
        if (cMain->CurrentPage > -2) cMain->ReturnPage = cMain->CurrentPage;
        cMain->CurrentPage = -2;
        return;
    }

    // The picture-book page after a turn that took no picture of it.
    if (CurrentPage && CurrentPage->parent() == layer.get()) {
        CurrentPage->Reset();
        layer->removeChild(CurrentPage);
    }

    const bool interactive = PageOrder == &InteractivePageOrder;
    const int n = pageCount();
    const int shown = cMain->CurrentPage;
    // From an off-book page (-2) to the menu (-1) is no forward move: the menu branch below
    // unloads the page shown, which taking the empty next slot would drop undestroyed.
    if (index > shown && index >= 0) {
        if (interactive) {
            CurrentPage = NextPage;
            NextPage.reset();
        } else {
            // After a single step the picture just left is the previous page, so turning back
            // needs no load: from 3 to 4, PrevStaticBitmap receives page 3. The copy must come
            // before StaticBitmap is overwritten. From the menu to page 0 there is no earlier page
            // to keep.
            if (index == shown + 1 && index > 0) {
                copyInto(PrevStaticBitmap, StaticBitmap);
                PageTurnPrevLoaded = true;
            }
            copyInto(StaticBitmap, NextStaticBitmap);
        }
        // The menu lies before the first page and after the last one and needs no load, so that
        // side counts as ready.
        if (index == 0) PageTurnPrevLoaded = true;
        if (index >= n - 1) PageTurnNextLoaded = true;
    } else if (index < shown) {
        if (interactive) {
            if (index >= 0) CurrentPage = PrevPage;
            else if (PrevPage) UnloadCurrentPage(PrevPage);
            PrevPage.reset();
        } else {
            // The mirror case: from 4 to 3, NextStaticBitmap receives page 4.
            if (index == shown - 1) {
                copyInto(NextStaticBitmap, StaticBitmap);
                PageTurnNextLoaded = true;
            }
            copyInto(StaticBitmap, PrevStaticBitmap);
        }
        if (index <= 0) PageTurnPrevLoaded = true;
    }

    // Set before the page is shown, because showArrows reads it to decide which arrows appear.
    cMain->CurrentPage = index;

    if (index >= 0) {
        if (!interactive && StaticPage) {
            CurrentPage = StaticPage;
            StaticPage->setVisible(true);
        }
        if (CurrentPage) {
            layer->addChildAt(CurrentPage, 0);
            CurrentPage->PageShown(from);
            if (start) {
                CheckPageArrows();
                if (!CurrentPage->isRunning()) CurrentPage->Start();
                showArrows();
            }
        }
    } else {
        if (!menu) menu = newMainMenu();
        if (menu) {
            menu->Reset();
            layer->addChild(menu);
            menu->Start();
        }
        // The menu keeps no neighbour ready, so all three slots are emptied. For the picture book
        // this hides StaticPage and does not destroy it.
        for (auto* slot : {&PrevPage, &CurrentPage, &NextPage}) {
            if (*slot) UnloadCurrentPage(*slot);
            slot->reset();
        }
        hideArrows();
        dropDeferredLoad();
        LoadingNext = false;
        LoadingPrev = false;
    }

    if (cMain->CurrentPage >= 0) {
        // In a book of 10 pages, index 8 is saved as lastPage. Index 9 is the last one: it marks
        // the book as completed and sets lastPage back to 0.
        if (cMain->CurrentPage < n - 1) {
            clsOptions::lastPage = cMain->CurrentPage;
        } else {
            clsOptions::bookCompleted = true;
            clsOptions::lastPage = 0;
        }
        clsOptions::Save();
    }
}

// --- Cross-fade ------------------------------------------------------------------------------------

void clsPages::FadeToPage(const PageClass& pageClass, int from) {
    if (AutoPageTurn_InProgress || Fading || LoadingNext || LoadingPrev) {
        // A second picture over a pending one would be left on screen, and the pending turn
        // would then start on top of the fade.
        App::Log("A page turn, load or cross-fade is under way; the cross-fade is ignored.");
        return;
    }
    // Set before any work, because giveUpLoad and PageLoaded read it to tell a fade from a turn.
    Fading = true;
    crossFadeLoadedFrom_ = from;
    StopCurrentPage();
    releaseTransition();
    bmTrans_ = newArtAreaPicture();
    fadeTo_ = newArtAreaPicture();
    // The old screen must be drawn before the menu is destroyed below and before LoadPage unloads
    // the page.
    drawArtArea(cMain->CurrentPage == -1 ? cMain->cMainMenu : CurrentPage, bmTrans_->bitmapData());
    cMain->PageObjects->addChild(bmTrans_);
    if (auto& menu = cMain->cMainMenu) {
        if (menu->parent()) menu->parent()->removeChild(menu);
        menu->Destroy();
        menu.reset();
    }
    LoadPage(pageClass);
}

void clsPages::StartFade() {
    cancelWatch();
    if (!fadeTo_) fadeTo_ = newArtAreaPicture();
    // The new page fades in as a picture; the page object itself joins the layer in
    // InitializePages once the fade is over.
    drawArtArea(CurrentPage, fadeTo_->bitmapData());
    fadeTo_->setAlpha(0);
    cMain->PageObjects->addChild(fadeTo_);
    auto alive = alive_.watch();
    // Runs in time: a modal screen opened meanwhile does not hold the fade.
    pb::tweenTo(fadeTo_, CROSS_FADE, {{"alpha", 1}}, pb::TweenOptions(pb::Ease::Linear).withOnComplete([this, alive] {
        if (alive.lock()) finishCrossFade();
    }));
}

void clsPages::finishCrossFade() {
    // The page goes in first, under the fully shown picture, and removing the pictures then
    // reveals it with no gap. Fading falls last, so requests are refused until all is in place.
    InitializePages(-2, crossFadeLoadedFrom_, true);
    releaseFadePictures();
    Fading = false;
}

void clsPages::releaseFadePictures() {
    releaseTransition();
    if (fadeTo_) {
        if (fadeTo_->parent()) fadeTo_->parent()->removeChild(fadeTo_);
        if (fadeTo_->bitmapData()) fadeTo_->bitmapData()->dispose();
        fadeTo_.reset();
    }
}

// --- Arrows ----------------------------------------------------------------------------------------

void clsPages::MakeArrows() {
    if (PageTurnArrowPrev) return;
    auto gc = cMain->gc;
    auto settings = gc ? gc->pageTurn_ArrowSettings : nullptr;
    PageTurnArrowPrev = clsStandardButton::create(
        cMain, "", settings, GlobalData::getSheetBitmap("Arrow_Left_s"), GlobalData::getSheetBitmap("Arrow_Left_h"),
        [this](pb::MouseEvent*) { GoPrev(cMain->CurrentPage - 1); }, {.bMobileMode = true});
    PageTurnArrowPrev->setName("PageTurnArrowPrev");
    // Half the width is added so that a button placed by its centre touches the edge: with offsetX
    // 40 and a width of 60, x is -10 and the button runs from -40 to 20.
    PageTurnArrowPrev->setX(-clsMain::offsetX + PageTurnArrowPrev->width() / 2);
    PageTurnArrowPrev->setY(gc ? gc->pageTurn_Arrows_Previous.y : 55);
    if (cMain->stats) cMain->stats->setY(PageTurnArrowPrev->y() + PageTurnArrowPrev->height() / 2);
    PageTurnArrowPrev->setVisible(false);
    cMain->addChild(PageTurnArrowPrev);

    PageTurnArrowNext = clsStandardButton::create(
        cMain, "", settings, GlobalData::getSheetBitmap("Arrow_Right_s"), GlobalData::getSheetBitmap("Arrow_Right_h"),
        [this](pb::MouseEvent*) { GoNext(cMain->CurrentPage + 1); }, {.bMobileMode = true});
    PageTurnArrowNext->setName("PageTurnArrowNext");
    PageTurnArrowNext->setX(clsMain::MOVIE_WIDTH + clsMain::offsetX - PageTurnArrowNext->width() / 2);
    PageTurnArrowNext->setY(gc ? gc->pageTurn_Arrows_Next.y : 55);
    PageTurnArrowNext->setVisible(false);
    cMain->addChild(PageTurnArrowNext);
}

void clsPages::CheckPageArrows() {
    if (CurrentPage || cMain->playMode == int(BookPage::MODE_JUST_A_BOOK)) showArrows();
}

void clsPages::fadeArrow(const std::shared_ptr<clsStandardButton>& arrow, double to, double seconds, bool last) {
    auto alive = alive_.watch();
    pb::TweenOptions options(pb::Ease::Linear);
    if (last) {
        options.onComplete = [this, alive] {
            if (!alive.lock()) return;
            // arrowsHidden: both arrows go once the previous arrow's fade has ended.
            if (PageTurnArrowPrev) PageTurnArrowPrev->setVisible(false);
            if (PageTurnArrowNext) PageTurnArrowNext->setVisible(false);
        };
    }
    pb::tweenTo(arrow, seconds, {{"alpha", to}}, options);
}

void clsPages::showArrows() {
    if (!PageTurnArrowPrev || !PageTurnArrowNext) return;
    const bool bothHidden = !PageTurnArrowPrev->visible() && !PageTurnArrowNext->visible();
    // Carries on from where an unfinished fade stands: at alpha 0.4 the rest takes 0.6 of
    // ARROW_FADE. Arrows that were both hidden start from 0, whatever alpha they were left with.
    const double a = bothHidden ? 0 : PageTurnArrowPrev->alpha();
    PageTurnArrowPrev->setAlpha(a);
    PageTurnArrowNext->setAlpha(a);
    // Of 10 pages, index 0 shows just the next arrow and index 9 just the previous one.
    PageTurnArrowPrev->setVisible(cMain->CurrentPage > 0);
    PageTurnArrowNext->setVisible(cMain->CurrentPage < pageCount() - 1);
    fadeArrow(PageTurnArrowPrev, 1, ARROW_FADE * (1 - a), false);
    fadeArrow(PageTurnArrowNext, 1, ARROW_FADE * (1 - a), false);
}

void clsPages::hideArrows(bool now) {
    if (!PageTurnArrowPrev || !PageTurnArrowNext) return;
    // Used when a turn starts, where a fade would leave the arrows over the moving page.
    if (now) {
        PageTurnArrowPrev->setVisible(false);
        PageTurnArrowNext->setVisible(false);
        return;
    }
    fadeArrow(PageTurnArrowPrev, 0, ARROW_FADE, true);
    fadeArrow(PageTurnArrowNext, 0, ARROW_FADE, false);
}

void clsPages::checkMainMenuBitmap() {
    // Made once from the live menu and then kept. StartPrevPageTurn draws MainMenuSprite when it
    // turns to the menu, so this has to run while a menu object exists.
    if (MainMenuBitmap || !cMain->cMainMenu || !cMain->MainMenuSprite) return;
    MainMenuBitmap = Utils::createCroppedBitmap(cMain->cMainMenu, cMain->appRect);
    if (!MainMenuBitmap) return;
    MainMenuBitmap->setX(clsMain::APP_X);
    cMain->MainMenuSprite->addChild(MainMenuBitmap);
}
