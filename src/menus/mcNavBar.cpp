// The navigation bar: its parts, slides, tab gestures, button actions and the menus' picks.
#include "menus/mcNavBar.h"

#include <cmath>

#include "book/ZND_BookPage.h"
#include "kit/clsSupport.h"
#include "menus/MenuArt.h"
#include "menus/clsArcadeMenu.h"
#include "menus/clsPageMenu.h"
#include "menus/clsStaticMenu.h"
#include "menus/clsVideoMenu.h"
#include "platform/Bitmap.h"
#include "platform/DisplayTween.h"
#include "platform/Stage.h"
#include "asData/clsGlobalConstants.h"
#include "core/App.h"
#include "asData/GlobalData.h"
#include "core/EntryObject.h"
#include "asData/clsOptions.h"

namespace {
// Builds the bar, slides it by moving its own y between MinY (open) and MaxY (shut), and turns
// button releases and menu picks into calls on the shell. Initialize makes the parts and measures
// the slide; Activate must follow before input is taken. One release can reach the bar twice,
// through a button or tab and through the shell's stage list, so the handlers share OpenMouseDown,
// SetCloseNav, the press flags and consumed_ to keep the second pass from undoing the first. Open,
// Close and FullClose all end in slideTo, where a new slide replaces the running one. These
// constants tell the bar's listener keys apart.
constexpr int kFrameTag = 1, kReleaseTag = 2, kTabDown = 3, kTabUp = 4;
}  // namespace

mcNavBar::mcNavBar() { setName("cNavBar"); }

mcNavBar::~mcNavBar() {
    // The handlers on the shell's lists hold a bare this, so they must be removed before the bar
    // goes. cMain is used only if it is still the current shell, since the pointer does not keep
    // the shell alive.
    if (activated_ && cMain && EntryObject::Main == cMain) {
        cMain->removeEnterFrame(pb::listenerKey(this, kFrameTag));
        cMain->removeStageMouseUp(pb::listenerKey(this, kReleaseTag));
    }
    for (auto* menu : {InteractivePages.get(), StaticPages.get(), VideoMenu.get(), ArcadeMenu.get()})
        if (menu) menu->Destroy();
}

// Looks up the key in the "Navbar" group of the shell's strings. A missing group, a missing key or
// a value that is not text gives an empty string; get is reached only after is_string because it
// throws on other types.
std::string mcNavBar::navText(const std::string& key) const {
    if (!cMain) return "";
    const auto& strings = cMain->gStrings;
    auto group = strings.find("Navbar");
    if (group == strings.end() || !group->is_object()) return "";
    auto text = group->find(key);
    return text != group->end() && text->is_string() ? text->get<std::string>() : "";
}

double mcNavBar::pointerY() const {
    const pb::Stage* s = stage();
    return s ? s->mouseY() : 0;
}

// The order of steps matters: SetPages needs both page menus, computeWindow needs the interactive
// menu with its OpenY set, and the bar can be placed only after computeWindow has found MaxY. The
// bar ends up shut, with its buttons hidden and the mouse off.
void mcNavBar::Initialize(EntryObject* main) {
    cMain = main;
    setMouseEnabled(false);
    setMouseChildren(false);
    MenuArt::adopt(*this, MenuArt::NAVBAR_FILE, "mcNavBar");
    Background = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(getChildByName("Background"));
    if (!Background) {
        App::Log("Navigation bar: its art has no 'Background'; an empty one is used.");
        Background = pb::Sprite::create();
        Background->setName("Background");
        addChildAt(Background, 0);
    }
    mcHitArea_Open1 = getChildByName("mcHitArea_Open1");
    mcHitArea_Open3 = getChildByName("mcHitArea_Open3");
    if (auto shared = GlobalData::getBitmap("Navbar_Background"))
        Background->addChild(pb::Bitmap::create(shared->bitmapData(), shared->smoothing()));
    txtMenu = clsGradientDynamicText::create(cMain, navText("Menu"), cMain && cMain->gc ? cMain->gc->navbar_MenuText : nullptr);
    txtMenu->setName("txtMenu");
    Background->addChild(txtMenu);
    makeButtons();
    makeMenus();
    SetPages();
    // The menus keep the pictures they hold; the shell's lookups of them are no longer needed.
    GlobalData::TrashSetup();
    layoutButtons();
    updateButtonText();
    computeWindow();
    setY(MaxY);
    OpenInitial = int(MaxY);
    Full_Close = false;
    setButtonsVisible(false);
}

std::shared_ptr<clsStandardButton> mcNavBar::makeButton(const std::string& key, const std::string& picture,
                                                        bool* pressFlag, void (mcNavBar::*onRelease)(pb::MouseEvent*)) {
    // The highlighted copy is made from this picture, so without a picture both images go to the
    // button as null.
    auto image = GlobalData::getBitmapData(picture);
    auto pressed = image ? clsSupport::CreateHighlightedImage(image, 0xFFFFFF, cMain && cMain->gc ? cMain->gc->button_Highlight : 0.35)
                         : nullptr;
    clsStandardButtonSettingsPtr settings;
    if (cMain && cMain->gc) {
        const auto& gc = *cMain->gc;
        // Home, Pages and Options have settings of their own; every other key, here "Arcade" and
        // "Color", falls through to the arcade button's.
        settings = key == "Home" ? gc.navbar_HomeButton : key == "Pages" ? gc.navbar_PagesButton
                 : key == "Options" ? gc.navbar_OptionsButton : gc.navbar_ArcadeButton;
    }
    auto button = clsStandardButton::create(
        cMain, navText(key), settings, image, pressed,
        [this, onRelease](pb::MouseEvent* e) { (this->*onRelease)(e); },
        {.CallBack_MOUSEDOWN =
             [pressFlag](pb::MouseEvent* e) {
                 *pressFlag = true;
                 if (e) e->stopPropagation();  // presses on the buttons stay off the stage list
             },
         .bMobileMode = true});
    button->setName("btn" + key);
    addChild(button);
    return button;
}

void mcNavBar::makeButtons() {
    btnPages = makeButton("Pages", "Navbar_Pages", &PagesMouseDown, &mcNavBar::pagesRelease);
    btnHome = makeButton("Home", "Navbar_Home", &HomeMouseDown, &mcNavBar::homeRelease);
    btnOptions = makeButton("Options", "Navbar_Options", &OptionsMouseDown, &mcNavBar::optionsRelease);
    btnArcade = makeButton("Arcade", "Navbar_Games", &ArcadeMouseDown, &mcNavBar::arcadeRelease);
    btnColorBook = makeButton("Color", "Navbar_Paint", &ColoringMouseDown, &mcNavBar::colorRelease);
}

void mcNavBar::makeMenus() {
    InteractivePages = std::make_shared<clsPageMenu>([this](int k) { pagePick(k); }, cMain);
    StaticPages = std::make_shared<clsStaticMenu>([this](int k) { pagePick(k); }, cMain);
    VideoMenu = std::make_shared<clsVideoMenu>([this](int n) { videoPick(n); }, cMain);
    ArcadeMenu = std::make_shared<clsArcadeMenu>([this](int n) { gamePick(n); }, cMain, &ArcadePages);
    const double bgWidth = Background->width();
    int at = 0;
    for (auto* menu : {InteractivePages.get(), StaticPages.get(), VideoMenu.get(), ArcadeMenu.get()}) {
        auto shared = std::static_pointer_cast<ZND_ScrollingMenu>(menu->shared_from_this());
        addChildAt(shared, at++);  // behind everything else in the bar
        menu->Init();
        menu->setVisible(false);
        const pb::Rect b = menu->getBounds(menu);
        // Centres the menu on the Background. Taking off b.x allows for art that does not start at
        // 0: a menu 1000 wide starting at -20, on a Background 1360 wide at x 0, gets x = 180 + 20
        // = 200.
        menu->setX(Background->x() + (bgWidth - b.width) / 2 - b.x);
        menu->CloseY = Background->y() + (cMain && cMain->gc ? cMain->gc->navbar_SliderY_Closed : 91);
        menu->OpenY = Background->y() + (cMain && cMain->gc ? cMain->gc->navbar_SliderY_Opened : -70);
        menu->InitializeButtons();
        menu->setY(menu->CloseY);
    }
}

void mcNavBar::layoutButtons() {
    const int bgWidth = int(Background->width());
    // The first 160 pixels stay free for the caption and the rest is split into five equal cells,
    // rounded down. A width of 1360 gives w = 240 and button positions 280, 520, 760, 1000 and
    // 1240.
    const int w = (bgWidth - 160) / 5;
    int i = 0;
    for (auto* button : {btnHome.get(), btnPages.get(), btnArcade.get(), btnOptions.get(), btnColorBook.get()}) {
        button->setX(160 + w * i + w / 2.0);
        button->setY(76);
        ++i;
    }
}

void mcNavBar::computeWindow() {
    // Measured once with the interactive page menu at its open place (shown for the measure).
    auto& measured = *InteractivePages;
    const double shutY = measured.y();
    const bool shown = measured.visible();
    measured.setY(measured.OpenY);
    measured.setVisible(true);
    setScrollRect(std::nullopt);
    const pb::Rect b = getBounds(this);
    measured.setY(shutY);
    measured.setVisible(shown);
    // Only the vertical extent comes from the measure. The width is the Background's, so a menu
    // that is wider than the bar cannot widen the window.
    window = pb::Rect{0, b.y, Background->width(), b.height};
    setScrollRect(window);
    // With window.y = -70 and a height of 300, CenterY is 70, MaxY is MOVIE_HEIGHT - 70 and MinY
    // is MOVIE_HEIGHT - 335, a travel of 265. Shut, the bar therefore still shows the 70 pixels
    // above its own zero line.
    CenterY = int(-window.y);
    MaxY = EntryObject::MOVIE_HEIGHT - CenterY;
    MinY = EntryObject::MOVIE_HEIGHT - window.height - BOTTOM_GAP;
    MidY = (MaxY + MinY) / 2;
}

void mcNavBar::Activate() {
    // A second call returns here, so no handler is added twice. A call before the shell is known
    // leaves the flag unset and can be repeated later.
    if (activated_ || !cMain) return;
    activated_ = true;
    setMouseEnabled(true);
    setMouseChildren(true);
    cMain->addEnterFrame(pb::listenerKey(this, kFrameTag), [this](pb::Event& e) { handleFrame(e); });
    cMain->addStageMouseUp(pb::listenerKey(this, kReleaseTag), [this](pb::MouseEvent& e) { stageRelease(e); });
    std::weak_ptr<void> owner = weak_from_this();
    for (auto& tab : {mcHitArea_Open1, mcHitArea_Open3}) {
        if (!tab) continue;
        tab->addEventListener(pb::MouseEvent::MOUSE_DOWN, [this](pb::Event& e) {
            if (auto* m = dynamic_cast<pb::MouseEvent*>(&e)) tabPress(*m);
        }, pb::listenerKey(this, kTabDown), false, 0, owner);
        tab->addEventListener(pb::MouseEvent::MOUSE_UP, [this](pb::Event& e) {
            if (auto* m = dynamic_cast<pb::MouseEvent*>(&e)) tabRelease(*m);
        }, pb::listenerKey(this, kTabUp), false, 0, owner);
    }
}

void mcNavBar::updateButtonText() {
    if (txtMenu) {
        txtMenu->setText(navText("Menu"));
        // If the language file lacks this node, pugixml passes empty nodes along and the defaults
        // 28 and 20 apply.
        pugi::xml_node at = GlobalData::localXML.child("Navbar").child("MenuText");
        txtMenu->setX(at.child("x").text().as_double(28));
        txtMenu->setY(at.child("y").text().as_double(20));
    }
    const std::pair<clsStandardButton*, const char*> labels[] = {
        {btnHome.get(), "Home"}, {btnPages.get(), "Pages"}, {btnArcade.get(), "Arcade"},
        {btnOptions.get(), "Options"}, {btnColorBook.get(), "Color"}};
    for (auto [button, key] : labels)
        if (button) button->setText(navText(key));
    for (auto* menu : {InteractivePages.get(), StaticPages.get(), VideoMenu.get(), ArcadeMenu.get()})
        if (menu) menu->updateButtonText();
}

void mcNavBar::SetPages() {
    ZND_ScrollingMenu* chosen = clsOptions::interactive ? InteractivePages.get() : StaticPages.get();
    ZND_ScrollingMenu* other = chosen == InteractivePages.get() ? StaticPages.get() : InteractivePages.get();
    if (!chosen) return;
    // The visibility must be copied before the other menu is hidden: on a switch PagesMenu still
    // points to that other menu, and hiding it first would always hand over false. On the first
    // call there is nothing to copy.
    if (PagesMenu && PagesMenu != chosen) chosen->setVisible(PagesMenu->visible());
    if (other) other->setVisible(false);
    PagesMenu = chosen;
}

void mcNavBar::CloseTabs() {
    if (VideoMenu) VideoMenu->Close();
    if (PagesMenu) PagesMenu->Close();
    if (ArcadeMenu) ArcadeMenu->Close();
}

void mcNavBar::setButtonsVisible(bool shown) {
    for (auto* button : {btnHome.get(), btnPages.get(), btnArcade.get(), btnOptions.get(), btnColorBook.get()})
        if (button) button->setVisible(shown);
}

void mcNavBar::resetButtonPictures() {
    for (auto* button : {btnHome.get(), btnPages.get(), btnArcade.get(), btnOptions.get(), btnColorBook.get()})
        if (button) button->ShowStaticState();
}

void mcNavBar::slideTo(double to, double seconds, bool hideButtonsAtEnd) {
    // A slide still running would keep writing y against the new one or against a drag.
    pb::killTweensOf(this, {"y"});
    std::weak_ptr<pb::DisplayObject> weak = weak_from_this();
    auto done = [this, weak, hideButtonsAtEnd] {
        // The tween may finish after the bar is gone, so the captured this is used only while the
        // weak pointer still locks.
        if (weak.lock() && hideButtonsAtEnd) setButtonsVisible(false);
    };
    // A bar already in place, or past it, gives a time of zero or less; it is then set directly
    // and the end step runs at once.
    if (seconds <= 0) {
        setY(to);
        done();
        return;
    }
    pb::tweenTo(shared_from_this(), seconds, {{"y", to}}, pb::TweenOptions(pb::Ease::SineInOut).withOnComplete(done));
}

void mcNavBar::Open() {
    const double span = MaxY - MinY;
    if (y() == MaxY) GlobalData::playSound("HUD_Slide_Up");
    setButtonsVisible(true);
    // The time shrinks with the distance left, which keeps the average speed the same: halfway
    // between MaxY and MinY it is 0.75 * 0.5 = 0.375 s. The test on span avoids dividing by zero
    // before the geometry has been measured.
    slideTo(MinY, span > 0 ? SLIDE_TIME * (y() - MinY) / span : 0, false);
}

void mcNavBar::Close(bool silent) {
    if (Full_Close) return;
    CloseTabs();
    const double span = MaxY - MinY;
    if (y() == MinY && !silent) GlobalData::playSound("HUD_Slide_Down");
    slideTo(MaxY, span > 0 ? SLIDE_TIME * (MaxY - y()) / span : 0, true);
}

void mcNavBar::FullClose() {
    Full_Close = true;
    CloseTabs();
    const double span = MaxY - MinY;
    if (y() == MinY) GlobalData::playSound("HUD_Slide_Down");
    // Calls slideTo itself because Close returns as soon as Full_Close is set. The time is
    // measured to MaxY although the target is HIDDEN_Y, so a bar that is already shut jumps there
    // without a slide.
    slideTo(HIDDEN_Y, span > 0 ? SLIDE_TIME * (MaxY - y()) / span : 0, true);
}

void mcNavBar::Show_NavBar() {
    Full_Close = false;
    Open();
}

bool mcNavBar::navigationBusy() const { return cMain && cMain->navigationBusy(); }

bool mcNavBar::colouringBookShown() const { return cMain && cMain->shownPageName() == The_Color_Page; }

void mcNavBar::handleFrame(pb::Event&) {
    if (!activated_ || !parent() || !cMain || cMain->Paused) return;
    // A colouring book that never came (its fade refused or given up) gives the bar back.
    if (Full_Close && !navigationBusy() && !colouringBookShown()) {
        App::Log("Navigation bar: the colouring book is not shown; the bar comes back.");
        Show_NavBar();
    }
    if (!OpenMouseDown) return;
    const double p = pointerY();
    // Keeps the pointer as this frame saw it; tabRelease compares the release with it to tell
    // which way the last movement went.
    lastPointerY_ = p;
    // The bar follows the pointer by its distance from the press, held between MinY and MaxY.
    // Pressed at 710 with the bar at 700, a pointer at 650 asks for 700 - 60 = 640.
    setY(std::max(MinY, std::min(MaxY, OpenInitial - (OpenInitialMouseY - p))));
    // Shut, the bar has its buttons hidden; they must appear as soon as a drag lifts it off MaxY.
    if (y() < MaxY && btnHome && !btnHome->visible()) setButtonsVisible(true);
}

void mcNavBar::tabPress(pb::MouseEvent&) {
    if (navigationBusy() || (cMain && cMain->Paused) || Full_Close) return;
    // Stops a running slide before y is read, so the drag starts from where the bar stands and
    // nothing else moves it.
    pb::killTweensOf(this, {"y"});
    OpenInitial = int(std::lround(y()));
    lastPointerY_ = pointerY();
    OpenInitialMouseY = int(std::lround(lastPointerY_));
    OpenMouseDown = true;
    CloseTabs();
}

void mcNavBar::tabRelease(pb::MouseEvent&) {
    if (!OpenMouseDown) return;
    OpenMouseDown = false;
    // The same release also reaches stageRelease, which would shut the bar as a release elsewhere.
    // The false flag holds that off for this one pass, and stageRelease sets it back to true.
    SetCloseNav = false;
    const double p = pointerY();
    // The choice depends first on where the bar stood at the press: from fully open it closes and
    // from fully shut it opens, whatever the drag did, so a plain tap toggles it. Only a bar
    // caught part way goes by the pointer.
    bool open;
    if (OpenInitial <= MinY) {
        open = false;
    } else if (OpenInitial >= MaxY) {
        open = true;
    } else if (p != lastPointerY_) {
        open = p < lastPointerY_;  // up in the last frame
    } else if (p != OpenInitialMouseY) {
        // The pointer rested during the last frame, so the direction of the whole drag since the
        // press decides.
        open = p < OpenInitialMouseY;
    } else {
        // A tap without movement sends the bar to the farther end: nearer shut it opens, nearer
        // open it closes.
        open = OpenInitial > MidY;  // nearer shut
    }
    if (open) Open();
    else Close(false);
}

// The last step for each release, run from the shell's list or directly by a button when a drag
// ends over it. It ends a drag, or closes the bar if no button press or tab release claims the
// event, then clears the press flags for the next gesture.
void mcNavBar::stageRelease(pb::MouseEvent& e) {
    if (consumed_ == &e) {
        // A button acted on this release: its press is over, so a later release elsewhere
        // closes the bar at once (not only the one after it).
        consumed_ = nullptr;
        SetCloseNav = true;
        HomeMouseDown = PagesMouseDown = ArcadeMouseDown = OptionsMouseDown = ColoringMouseDown = false;
        return;
    }
    consumed_ = nullptr;
    if (alpha() < 1 || !cMain || cMain->Paused) return;
    for (auto* menu : {PagesMenu, VideoMenu.get(), ArcadeMenu.get()})
        if (menu && menu->visible() && menu->busy()) return;  // a drag or tap in a menu
    resetButtonPictures();
    if (OpenMouseDown) {
        tabRelease(e);
    } else if (!PagesMouseDown && !OptionsMouseDown && !ArcadeMouseDown && !ColoringMouseDown && SetCloseNav) {
        // HomeMouseDown is not part of the condition, so a Home release that was not consumed, as
        // on the main menu, still shuts the bar, without the sound.
        Close(true);
    }
    SetCloseNav = true;
    HomeMouseDown = PagesMouseDown = ArcadeMouseDown = OptionsMouseDown = ColoringMouseDown = false;
}

void mcNavBar::homeRelease(pb::MouseEvent* e) {
    if (OpenMouseDown) {
        // A drag that ends over the button counts as a tab release. consumed_ must be set after
        // the call, because stageRelease clears it; the shell's own pass over the same event then
        // stops early and leaves the bar alone.
        if (e) stageRelease(*e), consumed_ = e;
        return;
    }
    if (!HomeMouseDown || !cMain || cMain->CurrentPage == -1) return;  // on the menu: the stage list closes the bar
    if (navigationBusy()) return;
    consumed_ = e;
    Close(false);
    cMain->PrevPage(-1);
}

void mcNavBar::toggleMenu(ZND_ScrollingMenu* menu, bool games) {
    if (!menu) return;
    // A menu that is neither Opened nor Closed is still on its way: it skips the refresh and the
    // sound below and is only told to open.
    if (menu->Opened) {
        GlobalData::playSound("Button_Generic");
        menu->Close();
        return;
    }
    if (menu->Closed) {
        if (games) {
            menu->Update();
            GlobalData::playSound("HUD_Games");
        } else {
            // Button numbers run one ahead of page numbers: page 0 is button 1, and the main
            // menu's -1 becomes button 0.
            menu->setCurrent(cMain ? cMain->CurrentPage + 1 : -1);
            GlobalData::playSound("HUD_Pages");
        }
    }
    menu->Open();
}

void mcNavBar::pagesRelease(pb::MouseEvent* e) {
    if (OpenMouseDown) {
        if (e) stageRelease(*e), consumed_ = e;
        return;
    }
    // Set before the busy test, so a release ignored during a page turn does not shut the bar
    // either.
    consumed_ = e;
    if (navigationBusy()) return;
    // stageRelease returns early for a consumed event and never gets to resetButtonPictures, so
    // the button has to restore its own picture here.
    btnPages->ShowStaticState();
    if (VideoMenu) VideoMenu->Close();
    if (ArcadeMenu) ArcadeMenu->Close();
    toggleMenu(PagesMenu, false);
}

void mcNavBar::arcadeRelease(pb::MouseEvent* e) {
    if (OpenMouseDown) {
        if (e) stageRelease(*e), consumed_ = e;
        return;
    }
    consumed_ = e;
    if (navigationBusy()) return;
    btnArcade->ShowStaticState();
    if (VideoMenu) VideoMenu->Close();
    if (PagesMenu) PagesMenu->Close();
    toggleMenu(ArcadeMenu.get(), true);
}

void mcNavBar::optionsRelease(pb::MouseEvent* e) {
    if (OpenMouseDown) {
        if (e) stageRelease(*e), consumed_ = e;
        return;
    }
    consumed_ = e;
    if (navigationBusy()) return;
    btnOptions->ShowStaticState();
    CloseTabs();
    if (cMain) cMain->showOptions();
}

// Leaves consumed_ alone: ColoringMouseDown keeps the stage step from closing the bar after this
// release. FullClose comes only after the page is known to exist, so a build without it keeps its
// bar.
void mcNavBar::colorRelease(pb::MouseEvent*) {
    if (navigationBusy() || colouringBookShown() || !cMain) return;
    if (!cMain->hasPageClass(The_Color_Page)) {
        App::Log("Navigation bar: the colouring book is not part of this build yet.");
        return;
    }
    GlobalData::playSound("Button_Generic");
    FullClose();
    cMain->FadeToPage(The_Color_Page, int(ZND_BookPage::FROM_ARCADE_MENU));
}

void mcNavBar::pagePick(int k) {
    if (k < 0 || !cMain || !PagesMenu || PagesMenu->Closing || navigationBusy()) return;
    // Button k stands for page k - 1. On page 3 a pick of button 4 is ignored, button 5 leads to
    // NextPage(4), and button 0 goes back to the main menu, page -1.
    if (k - 1 == cMain->CurrentPage) return;
    GlobalData::playSound("Button_Generic");
    Close(false);
    if (k == 0) cMain->PrevPage(-1);
    else cMain->NextPage(k - 1);
}

void mcNavBar::gamePick(int n) {
    // An empty name marks a slot without a game; such a pick ends here without a sound.
    if (n < 0 || n >= int(ArcadePages.size()) || ArcadePages[n].empty() || !cMain) return;
    if ((ArcadeMenu && ArcadeMenu->Closing) || navigationBusy()) return;
    const std::string name = ArcadePages[n];
    if (cMain->shownPageName() == name) return;
    GlobalData::playSound("Button_Generic");
    Close(false);
    cMain->FadeToPage(name, int(ZND_BookPage::FROM_ARCADE_MENU));
}

// Unlike the other picks, this one does not close the bar before handing over to the shell.
void mcNavBar::videoPick(int n) {
    if (n < 0 || navigationBusy()) return;
    GlobalData::playSound("Button_Generic");
    if (cMain) cMain->playVideo(n);
}
