// The page registry and page sequencing: the page order, pages made by name, and the page turns,
// cross-fades and arrows that move the book between the main menu, its pages and off-book pages.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "book/PageClasses.h"
#include "book/ZND_BookPage.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Geometry.h"
#include "platform/LifeToken.h"
#include "platform/LoaderQueue.h"

class clsMain;
class clsPageTurn;
class clsStandardButton;

/// One instance, clsMain::cPages, made by clsMain::Init once the constants exist. It owns the page
/// objects it holds (CurrentPage, NextPage, PrevPage) and destroys a page when it unloads it.
///
/// Page index (clsMain::CurrentPage): -1 the main menu, 0..n-1 the book pages in page order,
/// -2 an off-book page (a game, the colouring book) entered by cross-fade.
///
/// In interactive mode no neighbour is kept or preloaded: a turn draws the page left into a
/// transition picture and destroys it before the target page is made, so at most one story page
/// is alive (plus the main menu while the first page opens). A turn runs 25 unpaused frames and
/// holds while clsMain::Paused; the cross-fade runs in time (1 s) and does not hold.
///
/// A target that cannot be made, or that has not reported its load after LOAD_TIMEOUT seconds, is
/// given up with a log line: the book returns to the main menu instead of waiting for good.
class clsPages {
public:
    /// A page class: makes a new page object without arguments.
    using PageClass = PageClasses::PageClass;
    template <class T>
    static PageClass classOf() {
        return PageClasses::classOf<T>();
    }

    /// Registers the class made for a page-order name (PageClasses::add; the app's own classes are
    /// listed in book/BookClasses.cpp). A name with no class of its own but with a scene file
    /// "scenes/pages/<name>.xml" gets a plain page of that scene.
    static void registerClass(const std::string& name, PageClass pageClass);
    /// The class a page-order name is made as (PageClasses::className, or the name itself; empty
    /// for a name with neither class nor scene). The main menu finds the upsell page by it.
    static std::string classNameOf(const std::string& name);
    static void unregisterClass(const std::string& name);
    /// Whether GetPage can make a page of `name` (a registered class or a scene of that name).
    static bool hasPage(const std::string& name);

    /// Seconds a turn's or fade's target may take to report its load before it is given up.
    static constexpr double LOAD_TIMEOUT = 20;
    /// Seconds of the arrows' fades and of the cross-fade.
    static constexpr double ARROW_FADE = 0.75;
    static constexpr double CROSS_FADE = 1.0;

    static clsMain* cMain;

    /// Points the page base and the input hooks of the narration box at `main`, reads both page
    /// orders from GlobalData::pagesXML and selects the saved mode (clsOptions::interactive).
    explicit clsPages(clsMain* main);
    ~clsPages();
    clsPages(const clsPages&) = delete;
    clsPages& operator=(const clsPages&) = delete;

    // --- Registry ---------------------------------------------------------------------------------
    /// The order of the current mode: InteractivePageOrder or StaticPageOrder (not a copy).
    const std::vector<std::string>* PageOrder = &InteractivePageOrder;
    std::vector<std::string> InteractivePageOrder;  ///< page class names
    std::vector<std::string> StaticPageOrder;       ///< page labels of the picture book
    std::string JABFormat = ".jpg";                 ///< file ending of the static pictures
    int pageCount() const { return int(PageOrder->size()); }

    std::shared_ptr<ZND_BookPage> CurrentPage;  ///< the page shown (null on the main menu)
    std::shared_ptr<ZND_BookPage> NextPage;     ///< the target of a forward turn
    std::shared_ptr<ZND_BookPage> PrevPage;     ///< the target of a backward turn
    /// The bare page of the picture book (made when that mode is selected; never destroyed).
    std::shared_ptr<ZND_BookPage> StaticPage;
    /// Picture book only: the shown picture and those of the next and previous page.
    pb::BitmapDataPtr StaticBitmap, NextStaticBitmap, PrevStaticBitmap;

    /// true: the interactive order, static pictures freed; false: the static order and pictures.
    void InitializeArrays(bool interactive = true);
    void InitializeStatic();
    void DestroyStatic();
    /// Null means CurrentPage. The static page is only hidden; any other page leaves the page
    /// layer and is destroyed. The caller clears the slot that held it.
    void UnloadCurrentPage(std::shared_ptr<ZND_BookPage> page = nullptr);
    /// Prepare the page of `index` as the target of a forward (backward) turn.
    void LoadNextPage(int index, bool flip);
    void LoadPrevPage(int index, bool flip);
    /// The prepared target's report: that side is loaded; with `flip` its turn starts.
    void NextPageLoaded(int index, bool flip);
    void PrevPageLoaded(int index, bool flip);
    /// The cross-fade target: the shown page unloaded, a page of the class made and its load started.
    void LoadPage(const PageClass& pageClass);
    /// The cross-fade target has loaded: the fade starts.
    void PageLoaded();
    /// A new page of the class registered under `name` (display name "Page <name>", pageName
    /// `name`), not initialised; null (logged) for a name with neither class nor scene.
    std::shared_ptr<ZND_BookPage> GetPage(const std::string& name);
    /// The file of the static picture of `index`: pagesFolder + "p" + two-digit number + JABFormat.
    std::string staticPicturePath(int index) const;

    // --- Sequencing (clsMain's NextPage, PrevPage and FadeToPage lead here) -----------------------
    std::shared_ptr<clsPageTurn> AutoPageTurn_InProgress;  ///< the overlay of the running turn (its one owner)
    int32_t AutoPageTurn_ToPage = 0;
    bool AutoPageTurnPlaySound = false;
    std::shared_ptr<clsPageTurn> PageTurnNext, PageTurnPrev;  ///< from a turn's start to the target shown
    bool PageTurnNextLoaded = false, PageTurnPrevLoaded = false;
    bool LoadingNext = false, LoadingPrev = false;
    /// The cross-fade is under way (from FadeToPage until its target is shown).
    bool Fading = false;
    std::shared_ptr<clsStandardButton> PageTurnArrowPrev, PageTurnArrowNext;
    std::shared_ptr<pb::Bitmap> MainMenuBitmap;

    /// clsMain::NextPage: forward to a book page (negative: CurrentPage + 1); outside the order
    /// the book turns back to the main menu.
    void GoNext(int index = -1);
    /// clsMain::PrevPage: backward to a book page or, with -1, to the main menu (below -1:
    /// CurrentPage - 1). A target not below the page shown is ignored with a log line, and so is
    /// any request while a turn or cross-fade runs.
    void GoPrev(int index = -2);
    void FadeToPage(const PageClass& pageClass, int from);
    void StartFade();
    void InitializePages(int index, int from, bool start = true);
    void StartNextPageTurn(int index);
    void StartPrevPageTurn(int index);
    void StopCurrentPage();
    void CheckPageArrows();
    void showArrows();
    void hideArrows(bool now = false);
    /// One frame of the running turn (the frame loop runs it after the per-frame list).
    void ProcessPageTurn();
    /// Takes the picture of the main menu once (backward turns to the menu show it).
    void checkMainMenuBitmap();
    /// Makes the two arrow buttons and adds them to clsMain (its Init calls this).
    void MakeArrows();

    /// The transition picture and the cross-fade's target picture, while they exist.
    const std::shared_ptr<pb::Bitmap>& transitionPicture() const { return bmTrans_; }
    const std::shared_ptr<pb::Bitmap>& fadeToPicture() const { return fadeTo_; }

private:
    void InitNext(int index, bool flip);
    void InitPrev(int index, bool flip);
    // True when a page was drawn into the transition picture and destroyed.
    bool TakeCurrentSnapshot();
    // The turn's target loaded a frame later: the frame that draws and destroys the page left
    // does not also build its successor. Dropped when the load it stands for is given up.
    void loadNextFrame(int index, bool flip, bool forward);
    void dropDeferredLoad();
    std::shared_ptr<pb::Bitmap> newArtAreaPicture() const;
    // Draws the page's art area (its clip window set to it, then put back) without smoothing.
    void drawArtArea(const std::shared_ptr<ZND_BookPage>& page, const pb::BitmapDataPtr& into) const;
    std::shared_ptr<clsPageTurn> addPageTurn(int direction, const char* name);
    void releaseTransition();
    void releaseFadePictures();
    void finishCrossFade();
    // LoadNextPage and LoadPrevPage: the target page of `index` made into its slot and its load started.
    void loadTurnTarget(int index, bool flip, bool forward);
    void loadStaticPicture(int index, bool flip, bool forward);
    void watchLoad();
    void cancelWatch();
    void giveUpLoad(const std::string& why);
    void putAboveLayer(const std::shared_ptr<pb::DisplayObject>& object, const pb::DisplayObject* above);
    void fadeArrow(const std::shared_ptr<clsStandardButton>& arrow, double to, double seconds, bool last);
    std::shared_ptr<ZND_BookPage> newMainMenu();

    std::shared_ptr<pb::Bitmap> bmTrans_;
    std::shared_ptr<pb::Bitmap> fadeTo_;
    int crossFadeLoadedFrom_ = 0;
    std::shared_ptr<pb::Bitmap> staticView_;  // StaticBitmap shown on StaticPage
    std::shared_ptr<pb::LoaderQueue> staticLoader_;
    pb::LifeToken alive_;  // delayed calls and loads check it
    int loadWatch_ = 0;                                       // counts started load watches
    int deferredLoad_ = 0;  // direction of a load put off to the next frame: 1 next, -1 previous, 0 none
};

