// Page sequencing: loads on demand, one story page alive, the 25-frame turn and its sounds, pause
// rules of the turn and the cross-fade, arrows, the saved reading position, the main menu, off-book
// pages, and targets that cannot be made or never report.
#include <algorithm>

#include "ShellFixture.h"
#include "asData/GlobalData.h"
#include "book/BookPage.h"
#include "book/clsPageTurn.h"
#include "kit/clsStandardButton.h"
#include "platform/HeadlessHost.h"
#include "platform/Shape.h"
#include "shell/clsMain.h"
#include "shell/clsPages.h"

using pb::HeadlessHost;

namespace {

// What the test pages did, in order, and how many story pages exist undestroyed.
struct Journal {
    std::vector<std::string> events;
    int alive = 0, maxAlive = 0;
};
Journal* journal = nullptr;

// A page on the page base: a full art-area fill of its own colour (so pictures tell pages apart)
// and, unless `instant`, one picture that does not exist, so its load ends as failed at a later
// drain and the page still reports.
class TestPage : public ZND_BookPage {
public:
    TestPage(const std::string& name, uint32_t color, bool instant, bool story = true)
        : ZND_BookPage(name), story_(story) {
        auto fill = pb::Shape::create();
        fill->graphics().beginFill(color);
        fill->graphics().drawRect(clsMain::APP_X, 0, clsMain::APP_WIDTH, clsMain::APP_HEIGHT);
        fill->graphics().endFill();
        addChild(fill);
        if (!instant) {
            auto holder = pb::Sprite::create();
            addChild(holder);
            imageFolder = "_data/images/pages/no-such-folder/";
            assets.emplace_back("missing.png", holder);
        }
        note("make " + name);
        if (story_ && journal) journal->maxAlive = std::max(journal->maxAlive, ++journal->alive);
    }
    void Start() override {
        note("start " + pageName);
        ZND_BookPage::Start();
    }
    void Stop() override {
        if (isRunning()) note("stop " + pageName);
        ZND_BookPage::Stop();
    }
    void Destroy() override {
        if (!destroyed_) {
            destroyed_ = true;
            note("destroy " + pageName);
            if (story_ && journal) --journal->alive;
        }
        ZND_BookPage::Destroy();
    }
    int shownFrom = -1;
    void PageShown(int from) override {
        shownFrom = from;
        ZND_BookPage::PageShown(from);
    }

protected:
    static void note(const std::string& e) {
        if (journal) journal->events.push_back(e);
    }

private:
    bool story_;
    bool destroyed_ = false;
};

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kMenuGrey = 0x808080, kGame = 0xFFFF00;
struct PageA : TestPage { PageA() : TestPage("TestA", kRed, false) {} };
struct PageB : TestPage { PageB() : TestPage("TestB", kGreen, false) {} };
struct PageC : TestPage { PageC() : TestPage("TestC", kBlue, true) {} };  // nothing to load
struct GamePage : TestPage { GamePage() : TestPage("TestGame", kGame, false) {} };
struct MenuPage : TestPage { MenuPage() : TestPage("TestMenu", kMenuGrey, true, false) {} };
// A page whose assets arrive but which never reports them.
struct SilentPage : TestPage {
    SilentPage() : TestPage("TestSilent", kRed, false) {}
    void AssetsLoaded() override {}
};
// Not counted among the pages alive: it never finishes being made.
struct ThrowingPage : TestPage {
    ThrowingPage() : TestPage("TestThrows", kRed, true, false) { throw std::runtime_error("no scene today"); }
};

class ClsPagesTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        journal = &log;
        clsPages::registerClass("TestA", clsPages::classOf<PageA>());
        clsPages::registerClass("TestB", clsPages::classOf<PageB>());
        clsPages::registerClass("TestC", clsPages::classOf<PageC>());
        clsPages::registerClass("TestSilent", clsPages::classOf<SilentPage>());
        clsPages::registerClass("TestThrows", clsPages::classOf<ThrowingPage>());
    }
    void TearDown() override {
        main.reset();
        for (const char* n : {"TestA", "TestB", "TestC", "TestSilent", "TestThrows"}) clsPages::unregisterClass(n);
        BookPage::xmlData = {};
        journal = nullptr;
        ShellFixture::TearDown();
    }

    // The app on the main menu with the given page order; the splash is skipped.
    void start(std::vector<std::string> order = {"TestA", "TestB", "TestC"}) {
        clsMain::Services services;
        services.mainMenuPage = clsPages::classOf<MenuPage>();
        main = clsMain::create(host.stage(), services);
        for (int i = 0; i < 100 && !main->gc; ++i) host.step();
        ASSERT_TRUE(main->gc);
        pages = main->cPages.get();
        ASSERT_NE(pages, nullptr);
        pages->InteractivePageOrder = std::move(order);
        main->PreMainMenuInit();
        main->showMainMenu();
        ASSERT_TRUE(main->cMainMenu);
        ASSERT_EQ(main->CurrentPage, -1);
        log.events.clear();
    }
    // Frames until no turn, load or fade is under way; how many were stepped.
    int settle(int limit = 400) {
        int frames = 0;
        while (frames < limit && (pages->AutoPageTurn_InProgress || pages->LoadingNext || pages->LoadingPrev ||
                                  pages->Fading)) {
            host.step();
            ++frames;
        }
        return frames;
    }
    void runFor(double seconds) {
        const double end = host.elapsed() + seconds;
        while (host.elapsed() < end - 1e-9) host.step();
    }
    ZND_BookPage* shown() const { return pages->CurrentPage.get(); }
    bool isChild(const pb::DisplayObject* o) const {
        for (auto& c : main->children())
            if (c.get() == o) return true;
        return false;
    }
    int count(const std::string& line) const { return int(std::count(trace.begin(), trace.end(), line)); }
    bool happened(const std::string& e) const {
        return std::find(log.events.begin(), log.events.end(), e) != log.events.end();
    }
    int at(const std::string& e) const {
        auto it = std::find(log.events.begin(), log.events.end(), e);
        return it == log.events.end() ? -1 : int(it - log.events.begin());
    }
    // No overlay or transition picture is left among the entry object's children.
    void expectNoTurnLeft() {
        EXPECT_FALSE(pages->PageTurnNext);
        EXPECT_FALSE(pages->PageTurnPrev);
        EXPECT_FALSE(pages->transitionPicture());
        EXPECT_FALSE(pages->fadeToPicture());
        for (auto& c : main->children()) {
            EXPECT_FALSE(std::dynamic_pointer_cast<clsPageTurn>(c)) << c->name();
            EXPECT_FALSE(std::dynamic_pointer_cast<pb::Bitmap>(c)) << "a picture is left: " << c->name();
        }
        for (auto& c : main->PageObjects->children()) EXPECT_FALSE(std::dynamic_pointer_cast<pb::Bitmap>(c));
    }
    static uint32_t rgb(uint32_t argb) { return argb & 0xFFFFFF; }

    HeadlessHost host{1024, 768};
    std::shared_ptr<clsMain> main;
    clsPages* pages = nullptr;
    Journal log;
};

}  // namespace

TEST_F(ClsPagesTest, RegistryReadsBothOrdersAndMakesPagesByName) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(
        "<Pages><JABFormat>.png</JABFormat><InteractivePageOrder><Page>TestA</Page><Page>TestB</Page>"
        "</InteractivePageOrder><StaticPageOrder><Page>Page 1</Page></StaticPageOrder></Pages>"));
    GlobalData::pagesXML = doc.child("Pages");
    clsMain::Services services;
    main = clsMain::create(host.stage(), services);
    for (int i = 0; i < 100 && !main->gc; ++i) host.step();
    GlobalData::pagesXML = {};
    pages = main->cPages.get();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->InteractivePageOrder, (std::vector<std::string>{"TestA", "TestB"}));
    EXPECT_EQ(pages->StaticPageOrder, (std::vector<std::string>{"Page 1"}));
    EXPECT_EQ(pages->PageOrder, &pages->InteractivePageOrder);
    EXPECT_EQ(pages->JABFormat, ".png");
    EXPECT_EQ(ZND_BookPage::cMain, main.get());
    EXPECT_EQ(ZND_BookPage::gc, main->gc);

    auto page = pages->GetPage("TestB");
    ASSERT_TRUE(page);
    EXPECT_TRUE(std::dynamic_pointer_cast<PageB>(page));
    EXPECT_EQ(page->name(), "Page TestB");
    EXPECT_EQ(page->pageName, "TestB");
    EXPECT_FALSE(page->isInitialized());  // its first Start or Reset sets it up
    page->Destroy();

    // A story page of the shipped book comes with its scene.
    auto scenePage = pages->GetPage("Page01");
    ASSERT_TRUE(scenePage);
    EXPECT_TRUE(scenePage->scene_mc);
    scenePage->Destroy();

    EXPECT_FALSE(pages->GetPage("NoSuchPage"));
    EXPECT_TRUE(traced("Page 'NoSuchPage' has no page class and no scene; it cannot be shown."));
    EXPECT_FALSE(pages->GetPage("TestThrows"));
    EXPECT_TRUE(traced("Page 'TestThrows' could not be made: no scene today"));
}

TEST_F(ClsPagesTest, ForwardFromTheMenuLoadsTurnsOverTheMenuThenShowsAndSavesTheFirstPage) {
    start();
    auto menu = main->cMainMenu;
    main->NextPage(0);
    // Loading: the menu stays in view, nothing is made of it, the arrows are down.
    EXPECT_TRUE(pages->LoadingNext);
    ASSERT_TRUE(pages->NextPage);
    EXPECT_EQ(menu->parent(), main->PageObjects.get());
    EXPECT_FALSE(pages->transitionPicture());
    EXPECT_FALSE(pages->PageTurnNext);
    for (int i = 0; i < 20 && !pages->PageTurnNext; ++i) host.step();
    ASSERT_TRUE(pages->PageTurnNext) << "the page's load report did not start the turn";
    EXPECT_FALSE(pages->LoadingNext);
    EXPECT_TRUE(happened("stop TestMenu"));
    EXPECT_EQ(main->getChildIndex(pages->PageTurnNext), main->getChildIndex(main->PageObjects) + 1);
    // The overlay holds the new page: its left half is the red fill.
    EXPECT_EQ(rgb(pages->PageTurnNext->NextPageLeft->getPixel32(10, 10)), kRed);
}

TEST_F(ClsPagesTest, ATurnDraws25FramesWithItsSoundAndShowsThePageOnThe26th) {
    start({"TestC", "TestA"});  // a first page with nothing to load: the turn starts in the call
    main->NextPage(0);
    ASSERT_TRUE(pages->PageTurnNext);
    auto turn = pages->PageTurnNext;
    EXPECT_EQ(turn->name(), "PageTurnNext");
    EXPECT_TRUE(turn->visible());
    EXPECT_EQ(main->getChildIndex(turn), main->getChildIndex(main->PageObjects) + 1);
    EXPECT_EQ(turn->flipDirection, 1);
    EXPECT_EQ(turn->percentage, 0);
    EXPECT_EQ(rgb(turn->NextPageRight->getPixel32(10, 10)), kBlue);
    EXPECT_EQ(count("Sound 'PageFlip_Next' not found!"), 0);

    // 25 drawn frames (the sound with the first), then the page on the 26th.
    std::vector<double> steps;
    int frames = 0;
    while (pages->AutoPageTurn_InProgress && frames < 40) {
        host.step();
        ++frames;
        if (pages->AutoPageTurn_InProgress) steps.push_back(turn->percentage);
        if (frames == 1) { EXPECT_EQ(count("Sound 'PageFlip_Next' not found!"), 1); }
    }
    EXPECT_EQ(frames, 26);
    ASSERT_EQ(steps.size(), 25u);
    EXPECT_NEAR(steps[0], 0.04, 1e-9);
    EXPECT_NEAR(steps[23], 0.96, 1e-9);
    EXPECT_EQ(steps[24], 1.0);
    EXPECT_EQ(count("Sound 'PageFlip_Next' not found!"), 1);
    EXPECT_EQ(count("Sound 'PageFlip_Back' not found!"), 0);

    // Shown: the menu is gone, page 0 sits at the bottom of the page layer and runs.
    EXPECT_EQ(main->CurrentPage, 0);
    EXPECT_FALSE(main->cMainMenu);
    EXPECT_TRUE(happened("destroy TestMenu"));
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->pageName, "TestC");
    EXPECT_EQ(main->PageObjects->getChildIndex(pages->CurrentPage), 0);
    EXPECT_TRUE(shown()->isRunning());
    EXPECT_EQ(static_cast<TestPage*>(shown())->shownFrom, int(ZND_BookPage::FROM_OTHER_PAGE));
    EXPECT_LT(at("destroy TestMenu"), at("start TestC"));
    expectNoTurnLeft();

    // The reading position is in the saved file.
    clsOptions::ResetToDefaults();
    clsOptions::lastPage = 7;
    clsOptions::Load();
    EXPECT_EQ(clsOptions::lastPage, 0);
    EXPECT_FALSE(clsOptions::bookCompleted);
}

TEST_F(ClsPagesTest, ThePageLeftBecomesAPictureAndIsDestroyedBeforeItsSuccessorIsMade) {
    start();
    main->NextPage(0);
    settle();
    ASSERT_EQ(main->CurrentPage, 0);
    log.events.clear();

    main->NextPage(1);
    // At once: the red page is a picture above the page layer and is gone; its successor loads.
    ASSERT_TRUE(pages->transitionPicture());
    auto picture = pages->transitionPicture();
    EXPECT_EQ(picture->parent(), main.get());
    EXPECT_EQ(main->getChildIndex(picture), main->getChildIndex(main->PageObjects) + 1);
    EXPECT_EQ(picture->x(), clsMain::APP_X);
    EXPECT_EQ(rgb(picture->bitmapData()->getPixel32(0, 0)), kRed);  // pixel 0 is design x -171
    EXPECT_EQ(picture->bitmapData()->width(), clsMain::APP_WIDTH);
    EXPECT_FALSE(pages->CurrentPage);
    EXPECT_EQ(main->PageObjects->numChildren(), 0);
    // Its successor is made a frame later, not in the frame that draws the picture.
    EXPECT_FALSE(happened("make TestB"));
    host.step();
    EXPECT_FALSE(happened("make TestB"));
    host.step();
    ASSERT_GE(at("make TestB"), 0);
    EXPECT_LT(at("destroy TestA"), at("make TestB"));
    // The overlay goes above the picture when the turn starts.
    for (int i = 0; i < 20 && !pages->PageTurnNext; ++i) host.step();
    ASSERT_TRUE(pages->PageTurnNext);
    EXPECT_EQ(main->getChildIndex(pages->PageTurnNext), main->getChildIndex(picture) + 1);
    settle();
    EXPECT_EQ(main->CurrentPage, 1);
    EXPECT_TRUE(picture->bitmapData()->disposed());
    expectNoTurnLeft();

    // Walk the whole book and back: never two story pages at once, each turn loads anew.
    log.maxAlive = log.alive;
    for (int target : {2, 1, 0}) {
        if (target > main->CurrentPage) main->NextPage(target);
        else main->PrevPage(target);
        settle();
        EXPECT_EQ(main->CurrentPage, target);
        EXPECT_FALSE(pages->NextPage);
        EXPECT_FALSE(pages->PrevPage);
        expectNoTurnLeft();
    }
    EXPECT_EQ(log.maxAlive, 1);
    EXPECT_EQ(log.alive, 1);
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "make TestB"), 2);  // not kept, made again
    EXPECT_EQ(count("Sound 'PageFlip_Back' not found!"), 2);
}

TEST_F(ClsPagesTest, ReadingPositionAndTheWayBackToTheMenu) {
    start();
    main->NextPage(0);
    settle();
    main->NextPage(1);
    settle();
    EXPECT_EQ(clsOptions::lastPage, 1);
    EXPECT_FALSE(clsOptions::bookCompleted);
    main->NextPage();  // the default: the next page, the last of the book
    settle();
    ASSERT_EQ(main->CurrentPage, 2);
    EXPECT_TRUE(clsOptions::bookCompleted);
    EXPECT_EQ(clsOptions::lastPage, 0);
    clsOptions::ResetToDefaults();
    clsOptions::Load();
    EXPECT_TRUE(clsOptions::bookCompleted);

    // Forward from the last page turns back onto the menu's picture and shows a new menu;
    // showing the menu saves nothing.
    clsOptions::lastPage = 5;
    const int backSounds = count("Sound 'PageFlip_Back' not found!");
    main->NextPage();
    ASSERT_TRUE(pages->PageTurnPrev);
    EXPECT_EQ(pages->PageTurnPrev->flipDirection, -1);
    EXPECT_FALSE(pages->LoadingPrev);  // the menu needs no load
    settle();
    EXPECT_EQ(main->CurrentPage, -1);
    ASSERT_TRUE(main->cMainMenu);
    EXPECT_EQ(main->cMainMenu->parent(), main->PageObjects.get());
    EXPECT_TRUE(main->cMainMenu->isRunning());
    EXPECT_FALSE(pages->CurrentPage);
    EXPECT_EQ(log.alive, 0);
    EXPECT_EQ(count("Sound 'PageFlip_Back' not found!"), backSounds + 1);
    EXPECT_EQ(clsOptions::lastPage, 5);
    expectNoTurnLeft();

    // Back from page 0, and an index outside the order, both end on the menu.
    struct Case {
        const char* what;
        std::function<void()> request;
    };
    const Case cases[] = {
        {"PrevPage() on page 0", [&] { main->PrevPage(); }},
        {"PrevPage(-1)", [&] { main->PrevPage(-1); }},
        {"NextPage(3) past the end", [&] { main->NextPage(3); }},
        {"NextPage(99)", [&] { main->NextPage(99); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        main->NextPage(0);
        settle();
        ASSERT_EQ(main->CurrentPage, 0);
        c.request();
        settle();
        EXPECT_EQ(main->CurrentPage, -1);
        EXPECT_TRUE(main->cMainMenu);
        EXPECT_EQ(log.alive, 0);
        expectNoTurnLeft();
    }
}

TEST_F(ClsPagesTest, ASecondForwardRequestDuringALoadIsIgnoredAndTheFirstStillTurns) {
    start();
    main->NextPage(0);
    settle();
    log.events.clear();
    main->NextPage(1);
    ASSERT_TRUE(pages->LoadingNext);
    main->NextPage(1);
    main->NextPage(2);
    host.step(2);  // the successor is made the frame after the one that shows the picture
    main->NextPage(2);
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "make TestB"), 1);
    EXPECT_FALSE(happened("make TestC"));
    settle();
    EXPECT_EQ(main->CurrentPage, 1);
    EXPECT_EQ(shown()->pageName, "TestB");
    EXPECT_EQ(log.alive, 1);
    expectNoTurnLeft();
}

TEST_F(ClsPagesTest, TheTurnHoldsWhilePausedAndPlaysItsSoundOnTheFirstUnpausedStep) {
    start({"TestC", "TestA"});
    main->NextPage(0);
    ASSERT_TRUE(pages->PageTurnNext);
    auto turn = pages->PageTurnNext;
    // Paused before its first step: no sound, no progress.
    host.deactivate();
    ASSERT_TRUE(main->Paused);
    host.step(10);
    EXPECT_EQ(turn->percentage, 0);
    EXPECT_EQ(count("Sound 'PageFlip_Next' not found!"), 0);
    host.activate();
    host.step(5);
    EXPECT_NEAR(turn->percentage, 0.2, 1e-9);
    EXPECT_EQ(count("Sound 'PageFlip_Next' not found!"), 1);
    // A modal screen holds it mid-way too.
    auto box = pb::Sprite::create();
    main->pushModal(box);
    host.step(30);
    EXPECT_NEAR(turn->percentage, 0.2, 1e-9);
    EXPECT_TRUE(pages->AutoPageTurn_InProgress);
    main->popModal(box.get());
    EXPECT_EQ(settle(), 21);  // 20 more drawn frames, then the page
    EXPECT_EQ(main->CurrentPage, 0);
    EXPECT_EQ(count("Sound 'PageFlip_Next' not found!"), 1);
}

TEST_F(ClsPagesTest, ArrowsShowWhatAppliesAndFade) {
    start();
    auto prev = pages->PageTurnArrowPrev, next = pages->PageTurnArrowNext;
    ASSERT_TRUE(prev && next);
    EXPECT_EQ(prev->name(), "PageTurnArrowPrev");
    EXPECT_EQ(next->name(), "PageTurnArrowNext");
    EXPECT_EQ(prev->parent(), main.get());
    EXPECT_LT(main->getChildIndex(main->PageObjects), main->getChildIndex(prev));
    EXPECT_FALSE(prev->visible());
    EXPECT_FALSE(next->visible());

    struct Case {
        int page;
        bool prevVisible, nextVisible;
    };
    for (const Case& c : {Case{0, false, true}, Case{1, true, true}, Case{2, true, false}}) {
        SCOPED_TRACE("page " + std::to_string(c.page));
        main->NextPage(c.page);
        EXPECT_FALSE(prev->visible());  // down at once while the turn loads and runs
        EXPECT_FALSE(next->visible());
        int frames = 0;
        while (pages->AutoPageTurn_InProgress || pages->LoadingNext) {
            host.step();
            ++frames;
            if (pages->AutoPageTurn_InProgress || pages->LoadingNext) {
                EXPECT_FALSE(prev->visible() || next->visible()) << "frame " << frames;
            }
        }
        EXPECT_EQ(prev->visible(), c.prevVisible);
        EXPECT_EQ(next->visible(), c.nextVisible);
        EXPECT_LT(next->alpha(), 0.1);  // fading in from 0 over 0.75 s
        runFor(0.375);
        EXPECT_NEAR(prev->alpha(), 0.5, 0.1);
        EXPECT_NEAR(next->alpha(), 0.5, 0.1);
        runFor(0.5);
        EXPECT_DOUBLE_EQ(prev->alpha(), 1);
        EXPECT_DOUBLE_EQ(next->alpha(), 1);
    }

    // A fade-out half-way, then a fade-in: it starts from where the fade-out was, takes the rest
    // of the time, and the fade-out's end no longer hides them.
    main->hideArrows();
    runFor(0.375);
    const double a = prev->alpha();
    EXPECT_NEAR(a, 0.5, 0.1);
    main->showArrows();
    EXPECT_DOUBLE_EQ(next->alpha(), a);
    runFor(0.75 * (1 - a) + 0.05);
    EXPECT_DOUBLE_EQ(prev->alpha(), 1);
    runFor(1);
    EXPECT_TRUE(prev->visible());
    EXPECT_TRUE(prev->alpha() == 1);

    // Back to the menu: down at once for the turn, and faded to 0 once the menu shows.
    main->PrevPage(-1);
    EXPECT_FALSE(prev->visible());
    EXPECT_FALSE(next->visible());
    settle();
    runFor(0.8);
    EXPECT_FALSE(prev->visible());
    EXPECT_FALSE(next->visible());
    EXPECT_EQ(prev->alpha(), 0);
}

TEST_F(ClsPagesTest, CrossFadeToAnOffBookPageRunsInTimeAndComesBackByTheBook) {
    start();
    main->NextPage(0);
    settle();
    main->NextPage(1);
    settle();
    ASSERT_EQ(main->CurrentPage, 1);
    runFor(1);
    log.events.clear();

    main->FadeToPage(clsPages::classOf<GamePage>(), int(ZND_BookPage::FROM_ARCADE_MENU));
    EXPECT_TRUE(happened("stop TestB"));
    EXPECT_LT(at("destroy TestB"), at("make TestGame"));
    ASSERT_TRUE(pages->transitionPicture());
    EXPECT_EQ(pages->transitionPicture()->parent(), main->PageObjects.get());
    EXPECT_EQ(rgb(pages->transitionPicture()->bitmapData()->getPixel32(5, 5)), kGreen);
    // Its picture load ends at a later drain; then the fade runs 1 s even while paused.
    for (int i = 0; i < 20 && !pages->fadeToPicture()->parent(); ++i) host.step();
    ASSERT_TRUE(pages->fadeToPicture()->parent());
    EXPECT_EQ(rgb(pages->fadeToPicture()->bitmapData()->getPixel32(5, 5)), kGame);
    const double fadeStart = host.elapsed();
    host.deactivate();
    while (pages->Fading && host.elapsed() < fadeStart + 3) host.step();
    EXPECT_NEAR(host.elapsed() - fadeStart, 1.0, 0.3);
    EXPECT_EQ(main->CurrentPage, -2);
    EXPECT_EQ(main->ReturnPage, 1);
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->pageName, "TestGame");
    EXPECT_EQ(static_cast<TestPage*>(shown())->shownFrom, int(ZND_BookPage::FROM_ARCADE_MENU));
    EXPECT_EQ(main->PageObjects->getChildIndex(pages->CurrentPage), 0);
    EXPECT_EQ(main->PageObjects->numChildren(), 1);
    expectNoTurnLeft();
    host.activate();
    EXPECT_EQ(clsOptions::lastPage, 1);  // an off-book page saves nothing

    // One off-book page from another keeps where the book was left.
    main->FadeToPage(clsPages::classOf<GamePage>(), int(ZND_BookPage::FROM_ARCADE_MENU));
    settle();
    EXPECT_EQ(main->CurrentPage, -2);
    EXPECT_EQ(main->ReturnPage, 1);
    EXPECT_EQ(log.alive, 1);

    // Back to the page it was opened from, made anew, by a forward turn.
    main->NextPage(main->ReturnPage);
    settle();
    EXPECT_EQ(main->CurrentPage, 1);
    EXPECT_EQ(shown()->pageName, "TestB");
    EXPECT_EQ(log.alive, 1);

    // From an off-book page the default next page is the main menu.
    main->FadeToPage(clsPages::classOf<GamePage>(), int(ZND_BookPage::FROM_ARCADE_MENU));
    settle();
    main->NextPage();
    settle();
    EXPECT_EQ(main->CurrentPage, -1);
    EXPECT_TRUE(main->cMainMenu);
    EXPECT_EQ(log.alive, 0);
    expectNoTurnLeft();
}

TEST_F(ClsPagesTest, ATurnWithoutANextPageIsGivenUpInsteadOfCrashing) {
    start({"TestA", "NoSuchPage", "TestC"});
    main->NextPage(0);
    settle();
    ASSERT_EQ(main->CurrentPage, 0);

    // Asked directly while the page is still shown: logged, the page stays and so do its arrows.
    pages->StartNextPageTurn(1);
    EXPECT_TRUE(traced("No next page to draw into page turn in clsMain.StartNextPageTurn()"));
    EXPECT_FALSE(pages->AutoPageTurn_InProgress);
    EXPECT_FALSE(pages->PageTurnNext);
    EXPECT_EQ(main->CurrentPage, 0);
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->parent(), main->PageObjects.get());
    EXPECT_TRUE(pages->PageTurnArrowNext->visible());

    // A page that cannot be made, after the page left is gone: back to the menu, not stuck.
    main->NextPage(1);
    host.step(2);  // made the frame after the one that shows the picture of the page left
    EXPECT_TRUE(traced("Page 'NoSuchPage' has no page class and no scene; it cannot be shown."));
    EXPECT_FALSE(pages->LoadingNext);
    settle();
    EXPECT_EQ(main->CurrentPage, -1);
    EXPECT_TRUE(main->cMainMenu);
    EXPECT_EQ(log.alive, 0);
    expectNoTurnLeft();
    main->NextPage(2);
    settle();
    EXPECT_EQ(main->CurrentPage, 2);

    // From the menu the menu just stays.
    main->PrevPage(-1);
    settle();
    main->NextPage(1);
    EXPECT_FALSE(pages->LoadingNext);
    EXPECT_FALSE(pages->AutoPageTurn_InProgress);
    EXPECT_EQ(main->CurrentPage, -1);
    EXPECT_EQ(main->cMainMenu->parent(), main->PageObjects.get());
}

TEST_F(ClsPagesTest, APageThatNeverReportsIsGivenUpAfterTheTimeOut) {
    start({"TestA", "TestSilent", "TestC"});
    main->NextPage(0);
    settle();
    main->NextPage(1);
    ASSERT_TRUE(pages->LoadingNext);
    runFor(clsPages::LOAD_TIMEOUT - 1);
    EXPECT_TRUE(pages->LoadingNext);  // still waiting for its report
    EXPECT_EQ(main->CurrentPage, 0);
    runFor(1.5);
    EXPECT_TRUE(traced("The page being loaded has not reported after 20 s; the book returns to the main menu."));
    EXPECT_FALSE(pages->LoadingNext);
    EXPECT_TRUE(happened("destroy TestSilent"));
    settle();
    EXPECT_EQ(main->CurrentPage, -1);
    expectNoTurnLeft();

    // The book goes on: forward requests are taken again.
    main->NextPage(0);
    settle();
    EXPECT_EQ(main->CurrentPage, 0);
    // A report nobody waits for is ignored.
    pages->NextPageLoaded(1, true);
    EXPECT_TRUE(traced("A next page reported its load, but none is being prepared; the report is ignored."));
    EXPECT_FALSE(pages->AutoPageTurn_InProgress);
    EXPECT_EQ(main->CurrentPage, 0);

    // The home button while it loads: back to the menu at once, and the time-out is off.
    main->NextPage(1);
    ASSERT_TRUE(pages->LoadingNext);
    main->PrevPage(-1);
    settle();
    EXPECT_EQ(main->CurrentPage, -1);
    runFor(clsPages::LOAD_TIMEOUT + 1);
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(),
                            [](const std::string& l) { return l.rfind("The page being loaded has not reported", 0) == 0; }),
              1);
    EXPECT_EQ(main->CurrentPage, -1);
    EXPECT_FALSE(pages->AutoPageTurn_InProgress);
    EXPECT_EQ(log.alive, 0);
}

TEST_F(ClsPagesTest, PictureBookTurnsStraightBackWithoutALoadAndLoadsAJump) {
    const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    for (int i = 0; i < 3; ++i) {
        auto picture = pb::BitmapData::create(clsMain::APP_WIDTH, clsMain::APP_HEIGHT, false, colours[i]);
        ASSERT_TRUE(pb::Files::writeBytes("pics/p0" + std::to_string(i + 1) + ".png", picture->encodePng()));
    }
    const std::string savedFolder = GlobalData::pagesFolder;
    GlobalData::pagesFolder = "pics/";
    clsOptions::interactive = false;  // a saved options file that selects the picture book
    start();
    pages->StaticPageOrder = {"Page 1", "Page 2", "Page 3"};
    pages->JABFormat = ".png";
    ASSERT_EQ(pages->PageOrder, &pages->StaticPageOrder);
    ASSERT_TRUE(pages->StaticPage && pages->StaticBitmap);
    EXPECT_EQ(pages->staticPicturePath(0), "pics/p01.png");

    auto shownColour = [&] { return rgb(pages->StaticBitmap->getPixel32(5, 5)); };
    struct Step {
        int target;
        bool loads;  // the target's picture is read from its file
        uint32_t colour;
    };
    const Step steps[] = {
        {0, true, 0xFF0000},   // from the menu
        {1, true, 0x00FF00},
        {0, false, 0xFF0000},  // straight back: the page just left is at hand
        {1, false, 0x00FF00},  // and forward again
        {2, true, 0x0000FF},
        {0, true, 0xFF0000},   // a jump of two pages
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("to page " + std::to_string(s.target));
        if (s.target > main->CurrentPage) main->NextPage(s.target);
        else main->PrevPage(s.target);
        EXPECT_EQ(pages->LoadingNext || pages->LoadingPrev, s.loads);
        EXPECT_EQ(bool(pages->AutoPageTurn_InProgress), !s.loads);  // no load: the turn starts at once
        for (int i = 0; i < 20 && !pages->AutoPageTurn_InProgress; ++i) host.step();
        ASSERT_TRUE(pages->AutoPageTurn_InProgress);
        // Without a load the shown page stays beneath the overlay; a load put its picture there.
        if (!s.loads) {
            EXPECT_EQ(pages->StaticPage->parent(), main->PageObjects.get());
            EXPECT_FALSE(pages->transitionPicture());
        } else if (main->CurrentPage >= 0) {
            EXPECT_TRUE(pages->transitionPicture());
            EXPECT_EQ(pages->StaticPage->parent(), nullptr);
        }
        EXPECT_EQ(rgb(pages->AutoPageTurn_InProgress->NextPageLeft->getPixel32(5, 5)), s.colour);
        settle();
        EXPECT_EQ(main->CurrentPage, s.target);
        EXPECT_EQ(pages->CurrentPage, pages->StaticPage);
        EXPECT_TRUE(pages->StaticPage->visible());
        EXPECT_EQ(shownColour(), s.colour);
        EXPECT_EQ(clsOptions::lastPage, s.target < 2 ? s.target : 0);
        expectNoTurnLeft();
    }
    // A picture that cannot be read gives the turn up instead of leaving the book waiting.
    pb::Files::remove("pics/p02.png");
    main->NextPage(1);
    for (int i = 0; i < 20 && pages->LoadingNext; ++i) host.step();
    EXPECT_FALSE(pages->LoadingNext);
    EXPECT_TRUE(traced("The picture 'pics/p02.png' could not be loaded; the turn is cancelled."));
    EXPECT_EQ(main->CurrentPage, 0);
    EXPECT_EQ(pages->CurrentPage, pages->StaticPage);
    EXPECT_EQ(pages->StaticPage->parent(), main->PageObjects.get());
    EXPECT_EQ(shownColour(), 0xFF0000u);
    EXPECT_TRUE(pages->PageTurnArrowNext->visible());
    expectNoTurnLeft();

    // Back to the menu the page is only hidden; the read-to-me choice returns to the interactive book.
    main->PrevPage(-1);
    settle();
    EXPECT_EQ(main->CurrentPage, -1);
    EXPECT_FALSE(pages->StaticPage->visible());
    pages->InitializeArrays(true);
    EXPECT_EQ(pages->PageOrder, &pages->InteractivePageOrder);
    EXPECT_FALSE(pages->StaticBitmap);
    GlobalData::pagesFolder = savedFolder;
}

TEST_F(ClsPagesTest, TheShownPageFollowsDeactivationAndTheFadeTargetKeepsItsClipWindow) {
    start();
    main->NextPage(0);
    settle();
    ASSERT_TRUE(shown());
    host.deactivate();
    EXPECT_TRUE(shown()->isPaused());
    host.activate();
    EXPECT_FALSE(shown()->isPaused());

    // A page with a clip window of its own keeps it after being drawn for the cross-fade.
    struct ClippedGame : TestPage {
        ClippedGame() : TestPage("TestClipped", kGame, true) { setScrollRect(pb::Rect{0, 0, 500, 400}); }
    };
    main->FadeToPage(clsPages::classOf<ClippedGame>(), int(ZND_BookPage::FROM_ARCADE_MENU));
    settle();
    ASSERT_EQ(main->CurrentPage, -2);
    ASSERT_TRUE(shown()->scrollRect());
    EXPECT_EQ(shown()->scrollRect()->width, 500);
    EXPECT_FALSE(pages->PageTurnArrowPrev->visible() && pages->PageTurnArrowPrev->alpha() > 0);
    runFor(0.8);
    EXPECT_FALSE(pages->PageTurnArrowPrev->visible());
    EXPECT_FALSE(pages->PageTurnArrowNext->visible());
}

TEST_F(ClsPagesTest, TheSampleBookTurnsByItsArrowsAndOnToTheRadishGame) {
    GlobalData::Reset();
    clsMain::Services services;
    services.loadResources = [](const std::string& language, std::function<void()> done) {
        GlobalData::Init(language, std::move(done));
    };
    services.mainMenuPage = clsPages::classOf<MenuPage>();
    main = clsMain::create(host.stage(), services);
    for (int i = 0; i < 600 && !main->gc; ++i) host.step();
    ASSERT_TRUE(main->gc);
    pages = main->cPages.get();
    EXPECT_EQ(pages->InteractivePageOrder,
              (std::vector<std::string>{"Page01", "Page02", "Page03", "WhackaRaddish", "Page04"}));
    EXPECT_EQ(ReaderBox::stageQuality, "low");
    ASSERT_TRUE(ReaderBox::addEnterFrame);
    main->PreMainMenuInit();
    main->showMainMenu();
    ASSERT_TRUE(pages->MainMenuBitmap);  // the menu's picture, for turns back to it
    EXPECT_EQ(rgb(pages->MainMenuBitmap->bitmapData()->getPixel32(5, 5)), kMenuGrey);

    main->NextPage(0);
    settle();
    ASSERT_EQ(main->CurrentPage, 0);
    EXPECT_EQ(shown()->pageName, "Page01");
    EXPECT_TRUE(shown()->scene_mc);
    runFor(1);
    // A tap on the next-page arrow (its pictures come from the loaded sheet) turns to Page02.
    auto next = pages->PageTurnArrowNext;
    ASSERT_TRUE(next->visible());
    ASSERT_GT(next->width(), 0);
    const pb::Point p = next->localToGlobal({0, 0});
    host.press(p.x, p.y);
    host.release(p.x, p.y);
    settle();
    EXPECT_EQ(main->CurrentPage, 1);
    EXPECT_EQ(shown()->pageName, "Page02");
    runFor(1);
    auto prev = pages->PageTurnArrowPrev;
    const pb::Point q = prev->localToGlobal({0, 0});
    host.press(q.x, q.y);
    host.release(q.x, q.y);
    ASSERT_TRUE(pages->AutoPageTurn_InProgress || pages->LoadingPrev);
    settle();
    EXPECT_EQ(main->CurrentPage, 0);

    // The fourth entry is the radish game, made by its class.
    main->NextPage(3);
    settle();
    EXPECT_EQ(main->CurrentPage, 3);
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->pageName, "WhackaRaddish");
    EXPECT_TRUE(shown()->scene_mc);
    main.reset();
    GlobalData::Reset();
}

TEST_F(ClsPagesTest, RequestsOutsideTheRulesChangeNothing) {
    start({"TestC", "TestA", "TestB"});
    struct Case {
        const char* what;
        int from;  // page shown first (-1 the menu)
        std::function<void()> request;
        const char* logged;
        int endsOn = -3;  // where the book is afterwards when a request before the ignored one ran
    };
    const Case cases[] = {
        {"the page shown", 1, [&] { main->NextPage(1); }, "Page 1 is already shown; the request is ignored."},
        {"backward to a later page", 1, [&] { main->PrevPage(2); }, "No page 2 to turn back to; the request is ignored."},
        {"backward to a page from the menu", -1, [&] { main->PrevPage(1); }, "No page 1 to turn back to; the request is ignored."},
        {"the menu from the menu", -1, [&] { main->PrevPage(-1); }, "The main menu is already shown; the request is ignored."},
        {"a second turn during a turn", 0,
         [&] {
             main->NextPage(1);
             for (int i = 0; i < 20 && !pages->AutoPageTurn_InProgress; ++i) host.step();
             main->NextPage(2);
         },
         "A page turn or cross-fade is under way; the request for page 2 is ignored.", 1},
        {"a cross-fade during a load", 0,
         [&] {
             main->NextPage(1);
             main->FadeToPage(clsPages::classOf<GamePage>(), int(ZND_BookPage::FROM_ARCADE_MENU));
         },
         "A page turn, load or cross-fade is under way; the cross-fade is ignored.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.from == -1 && main->CurrentPage != -1) main->PrevPage(-1);
        if (c.from >= 0 && main->CurrentPage != c.from) main->NextPage(c.from);
        settle();
        ASSERT_EQ(main->CurrentPage, c.from);
        const int made = int(log.events.size());
        c.request();
        EXPECT_TRUE(traced(c.logged));
        settle();
        const bool ranOne = c.endsOn != -3;
        EXPECT_EQ(main->CurrentPage, ranOne ? c.endsOn : c.from);  // only the request taken ran
        EXPECT_LE(log.alive, 1);
        if (!ranOne) { EXPECT_EQ(int(log.events.size()), made); }
        expectNoTurnLeft();
    }
}

// A page that cannot be made, by name or because its constructor throws, ends a turn either way on
// the main menu instead of leaving the book stuck, and the book can be opened again afterwards.
TEST_F(ClsPagesTest, ATurnAskedForBeforeTheSuccessorIsMadeTakesItsPlace) {
    struct Case {
        const char* what;
        int from, to;        // the turn asked for first, from the page shown
        int then;            // the request that follows before its target is made
        int arrives;         // the page the book ends on
        const char* never;   // the page never made
    };
    const Case cases[] = {
        {"forward, then back to the menu", 0, 1, -1, -1, "make TestB"},
        {"forward, then back a page", 1, 2, 0, 0, "make TestC"},
        {"back a page, then forward past the page shown", 1, 0, 2, 2, "make TestA"},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int step = 0; step <= c.from; ++step) {
            if (main->CurrentPage < step) main->NextPage(step);
            settle();
        }
        ASSERT_EQ(main->CurrentPage, c.from);
        log.events.clear();
        if (c.to > c.from) main->NextPage(c.to);
        else main->PrevPage(c.to);
        host.step();  // the picture of the page left is shown; its successor is not made yet
        if (c.then > main->CurrentPage) main->NextPage(c.then);
        else main->PrevPage(c.then);
        settle();
        EXPECT_EQ(main->CurrentPage, c.arrives);
        EXPECT_FALSE(happened(c.never));
        EXPECT_FALSE(pages->LoadingNext);
        EXPECT_FALSE(pages->LoadingPrev);
        EXPECT_EQ(log.alive, c.arrives >= 0 ? 1 : 0);
        expectNoTurnLeft();
        if (main->CurrentPage != -1) main->PrevPage(-1);
        settle();
    }
}

TEST_F(ClsPagesTest, APageThatCannotBeMadeEndsATurnEitherWayOnTheMenu) {
    struct Case {
        const char* page;
        const char* made;  // the line that says why
        bool forward;
    };
    const Case cases[] = {
        {"NoSuchPage", "Page 'NoSuchPage' has no page class and no scene; it cannot be shown.", true},
        {"NoSuchPage", "Page 'NoSuchPage' has no page class and no scene; it cannot be shown.", false},
        {"TestThrows", "Page 'TestThrows' could not be made: no scene today", true},
        {"TestThrows", "Page 'TestThrows' could not be made: no scene today", false},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + (c.forward ? " forward" : " backward"));
        if (main->CurrentPage != -1) main->PrevPage(-1);
        settle();
        ASSERT_EQ(main->CurrentPage, -1);
        pages->InteractivePageOrder = {"TestA", c.page, "TestC"};
        main->NextPage(c.forward ? 0 : 2);
        settle();
        ASSERT_EQ(main->CurrentPage, c.forward ? 0 : 2);
        trace.clear();

        if (c.forward) main->NextPage(1);
        else main->PrevPage(1);
        host.step(2);  // made the frame after the one that shows the picture of the page left
        EXPECT_TRUE(traced(c.made));
        EXPECT_TRUE(traced("Page 1 cannot be made; the book returns to the main menu."));
        EXPECT_FALSE(pages->LoadingNext);
        EXPECT_FALSE(pages->LoadingPrev);
        settle();
        EXPECT_EQ(main->CurrentPage, -1);
        ASSERT_TRUE(main->cMainMenu);
        EXPECT_EQ(main->cMainMenu->parent(), main->PageObjects.get());
        EXPECT_TRUE(main->cMainMenu->isRunning());
        EXPECT_EQ(log.alive, 0);
        expectNoTurnLeft();

        main->NextPage(0);
        settle();
        EXPECT_EQ(main->CurrentPage, 0);
        EXPECT_EQ(log.alive, 1);
    }
}
