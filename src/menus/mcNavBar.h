// The slide-up navigation bar: Home, Pages, Games, Options and Paint, with the thumbnail menus
// sliding up from behind it; pulled open by its tabs, shut by a release anywhere else.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/clsGradientDynamicText.h"
#include "kit/clsStandardButton.h"
#include "menus/ZND_ScrollingMenu.h"
#include "platform/MovieClip.h"

class EntryObject;

/// The bar's art ("mcNavBar" of the menus' library) holds "Background" and the pull tabs
/// "mcHitArea_Open1" and "mcHitArea_Open3"; everything else is made by Initialize. The bar shows
/// only its window (a clip rectangle), and its y is where the window's top is drawn.
///
/// While a page turn, a page load or a cross-fade runs, the bar ignores every action (tabs,
/// buttons, picks), so nothing starts a second navigation on top of the first.
class mcNavBar : public pb::MovieClip {
public:
    static constexpr double HIDDEN_Y = 900;     ///< slid off below the stage (colouring book)
    static constexpr double SLIDE_TIME = 0.75;  ///< seconds of a full slide
    static constexpr double BOTTOM_GAP = 35;    ///< the open window's bottom above the stage's

    mcNavBar();
    ~mcNavBar() override;

    /// Builds everything (once, at start-up); the bar takes no input until Activate.
    void Initialize(EntryObject* cMain);
    /// Input on: buttons, tabs, the frame handler and the stage-release handler on the shell's lists.
    void Activate();
    /// Re-reads the caption, labels and the menus' captions (after a language change).
    void updateButtonText();
    /// PagesMenu follows clsOptions::interactive; the chosen menu takes over the other's visibility.
    void SetPages();
    /// Ends the hidden state (the colouring book left) and slides the bar open.
    void Show_NavBar();
    /// Shuts the video, page and games menus.
    void CloseTabs();

    /// Open to MinY (0.75 s from shut, in proportion from part way); "HUD_Slide_Up" from exactly MaxY.
    void Open();
    /// Shut to MaxY, menus first; "HUD_Slide_Down" from exactly MinY unless silent; nothing
    /// while slid off for the colouring book.
    void Close(bool silent = false);
    /// Off below the stage for the colouring book; closes are ignored until Show_NavBar.
    void FullClose();

    // Parts and state (public for the shell and tests).
    EntryObject* cMain = nullptr;
    std::shared_ptr<pb::DisplayObjectContainer> Background;
    std::shared_ptr<pb::DisplayObject> mcHitArea_Open1, mcHitArea_Open3;
    std::shared_ptr<clsGradientDynamicText> txtMenu;
    std::shared_ptr<clsStandardButton> btnHome, btnPages, btnArcade, btnOptions, btnColorBook;
    std::shared_ptr<ZND_ScrollingMenu> InteractivePages, StaticPages, VideoMenu, ArcadeMenu;
    ZND_ScrollingMenu* PagesMenu = nullptr;
    /// Page name of the game in games slot N (empty where the slot holds none).
    std::vector<std::string> ArcadePages;
    /// Page-class name of the colouring book.
    std::string The_Color_Page = "Coloring_Book";

    bool HomeMouseDown = false, PagesMouseDown = false, ArcadeMouseDown = false, OptionsMouseDown = false,
         ColoringMouseDown = false, OpenMouseDown = false;
    int OpenInitial = 0, OpenInitialMouseY = 0;
    bool SetCloseNav = true;
    bool Full_Close = false;
    bool activated() const { return activated_; }

    // Slide geometry.
    pb::Rect window;
    int CenterY = 0;
    double MaxY = 0, MinY = 0, MidY = 0;

    /// The handlers (public so tests can drive them).
    void handleFrame(pb::Event& event);
    void stageRelease(pb::MouseEvent& event);
    void tabPress(pb::MouseEvent& event);
    void tabRelease(pb::MouseEvent& event);
    /// Picks of the menus (negative numbers ignored).
    void pagePick(int k);
    void gamePick(int n);
    void videoPick(int n);

    /// A page turn, load or cross-fade is under way: every bar action waits for it to end.
    bool navigationBusy() const;

private:
    void makeButtons();
    void makeMenus();
    void layoutButtons();
    void computeWindow();
    void slideTo(double y, double seconds, bool hideButtonsAtEnd);
    void setButtonsVisible(bool visible);
    void resetButtonPictures();
    double pointerY() const;
    std::string navText(const std::string& key) const;
    std::shared_ptr<clsStandardButton> makeButton(const std::string& key, const std::string& picture,
                                                  bool* pressFlag, void (mcNavBar::*onRelease)(pb::MouseEvent*));
    void homeRelease(pb::MouseEvent* e);
    void pagesRelease(pb::MouseEvent* e);
    void arcadeRelease(pb::MouseEvent* e);
    void optionsRelease(pb::MouseEvent* e);
    void colorRelease(pb::MouseEvent* e);
    void toggleMenu(ZND_ScrollingMenu* menu, bool games);
    bool colouringBookShown() const;

    bool activated_ = false;
    double lastPointerY_ = 0;
    // The release a button acted on: it goes no further for the bar (its own stage step skips it).
    const pb::Event* consumed_ = nullptr;
};

using mcNavBarPtr = std::shared_ptr<mcNavBar>;
