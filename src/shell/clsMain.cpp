// The entry object: screen fit, start-up order, frame and pointer dispatch, modality and pause.
#include "shell/clsMain.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "asData/GlobalData.h"
#include "asData/clsOptions.h"
#include "core/App.h"
#include "kit/Console.h"
#include "kit/DeviceInfo.h"
#include "kit/clsOptionsDialog.h"
#include "kit/clsXMLtoDict.h"
#include "platform/BitmapData.h"
#include "platform/DelayedCalls.h"
#include "platform/DisplayTween.h"
#include "platform/Log.h"
#include "platform/TextField.h"
#include "shell/AppCode.h"
#include "shell/OrientationHandler.h"
#include "shell/clsPages.h"
#include "menus/ZND_MainMenu.h"
#include "menus/MoreApps.h"
#include "menus/mcNavBar.h"
#include "menus/ZND_VideoBox.h"
#include "shell/clsSplashScreens.h"


// Start-up runs in stages: start fits the screen, loads options and resources and fades the
// loading picture, whose end calls Init. Init builds the page layer, the stage listeners, the page
// registry, the splash and the navigation bar; PreMainMenuInit and showMainMenu then bring in the
// menu. From Init on, stage events go out to the callback lists, and page requests are passed to
// cPages, without which they do nothing. Where a function in services_ is set, it takes the place
// of the built-in step.
std::string clsMain::BuildMarket = PB_BUILD_MARKET;

namespace {

// An error that no guard catches ends the handler; it is reported the way the runtime reports
// uncaught errors (trace output) instead of ending the process.
void reportUnguarded(const char* handler, std::exception_ptr error) {
    pb::trace(std::string("Uncaught error in clsMain.") + handler + ": " + App::ErrorText(error));
}
}  // namespace

// Works out how much of the art area the screen shows: the movie area is scaled to fit whole, and
// the direction with room to spare shows more around it.
clsMain::Fit clsMain::FitScreen(int32_t width, int32_t height) {
    Fit f;
    if (width <= 0 || height <= 0) return f;  // no screen: the design area as it is
    f.screenRatio = double(height) / double(width);
    f.movieRatio = double(MOVIE_HEIGHT) / double(MOVIE_WIDTH);
    // A screen higher in proportion than the movie area is fitted by width and gains height; any
    // other is fitted by height and gains width. A 1000x1000 screen has the ratio 1, so it takes
    // the first branch if the movie area is wider than high.
    if (f.screenRatio > f.movieRatio) {
        f.diffRatio = double(MOVIE_WIDTH) / width;
        f.localHeight = int32_t(height * f.diffRatio);
        f.localWidth = MOVIE_WIDTH;
    } else {
        f.diffRatio = double(MOVIE_HEIGHT) / height;
        f.localHeight = MOVIE_HEIGHT;
        f.localWidth = int32_t(width * f.diffRatio);
    }
    // Beyond the art area there is nothing to show, so the visible size stops at its edges.
    f.localWidth = std::min(f.localWidth, APP_WIDTH);
    f.localHeight = std::min(f.localHeight, APP_HEIGHT);
    // The surplus is split evenly between both sides: 100 units more than MOVIE_WIDTH give an
    // offsetX of 50.
    f.offsetX = (f.localWidth - MOVIE_WIDTH) / 2.0;
    f.offsetY = (f.localHeight - MOVIE_HEIGHT) / 2.0;
    return f;
}

clsMain::clsMain(Services services) : services_(std::move(services)) {
    setName("clsMain");
}

clsMain::~clsMain() {
    // The pages' teardown leaves this object's callback lists, so it runs while they exist.
    cMainMenu.reset();
    cNavBar.reset();
    cPages.reset();
    if (cVideoBox) cVideoBox->destroy();
    cVideoBox.reset();
}

// Construction and start are separate steps because start calls shared_from_this, which needs an
// object that a shared pointer already owns. The constructor could not do this work.
std::shared_ptr<clsMain> clsMain::create(pb::Stage& stage, Services services) {
    auto main = std::make_shared<clsMain>(std::move(services));
    stage.addChild(main);
    main->start(stage);
    return main;
}

void clsMain::start(pb::Stage& stage) {
    stage_ = &stage;
    // The fit below is the start-up's; a window resized later shows the whole art area, letterboxed.
    stage.setLetterboxArea(pb::Rect{double(APP_X), double(APP_Y), double(APP_WIDTH), double(APP_HEIGHT)});
    // Until the shell's keys are installed (after the splash) the back key does nothing: left to
    // the runtime it would end the app at once, without the "Close?" prompt.
    std::weak_ptr<void> keyOwner = weak_from_this();
    stage.addEventListener(pb::KeyboardEvent::KEY_DOWN, [](pb::Event& e) {
        auto* key = dynamic_cast<pb::KeyboardEvent*>(&e);
        if (key && key->keyCode == pb::KeyboardEvent::BACK) e.preventDefault();
    }, pb::listenerKey(this, 40), false, -1, keyOwner);

    // The more-apps list asks for the main menu's new-apps button; it only exists while the menu does.
    MoreApps::showButton = [keyOwner, this] {
        // These functions are static and can outlive this object, so the owner is checked before a
        // member is touched.
        if (!keyOwner.lock()) return;
        if (auto menu = std::dynamic_pointer_cast<ZND_MainMenu>(cMainMenu))
            menu->showMoreAppsButton(MoreApps::moreAppsLoaded, int(MoreApps::apps.size()));
    };
    MoreApps::hideButton = [keyOwner, this] {
        if (!keyOwner.lock()) return;
        if (auto menu = std::dynamic_pointer_cast<ZND_MainMenu>(cMainMenu)) menu->hideMoreAppsButton();
    };

    // The loading picture the document starts with, until Init removes it.
    loader_mc = pb::Sprite::create();
    loader_mc->setName("loader_mc");
    auto loading = pb::TextField::create();
    pb::TextFormat f;
    f.size = 32;
    f.color = 0x808080;
    loading->setDefaultTextFormat(f);
    loading->setAutoSize(pb::TextField::AutoSize::Center);
    loading->setText("Loading...");
    // Placed after the text is set, because the auto-sized field takes its width and height from
    // the text.
    loading->setX(MOVIE_WIDTH / 2.0 - loading->width() / 2);
    loading->setY(MOVIE_HEIGHT / 2.0 - loading->height() / 2);
    loader_mc->addChild(loading);
    addChild(loader_mc);

    const Fit fit = FitScreen(stage.fullScreenWidth(), stage.fullScreenHeight());
    screenWidth = stage.fullScreenWidth();
    screenHeight = stage.fullScreenHeight();
    screenRatio = fit.screenRatio;
    movieRatio = fit.movieRatio;
    diffRatio = fit.diffRatio;
    localWidth = fit.localWidth;
    localHeight = fit.localHeight;
    offsetX = fit.offsetX;
    offsetY = fit.offsetY;
    App::Log("Start-up: screen " + std::to_string(screenWidth) + "x" + std::to_string(screenHeight) +
             " shows " + std::to_string(localWidth) + "x" + std::to_string(localHeight) + " of the art area");

    // The console is set up before App::Setup installs the log function that writes to it.
    Console::Setup(std::static_pointer_cast<pb::DisplayObjectContainer>(shared_from_this()));
    Console::toggleButton();

    // Must come before the platform tests below, which read what it detects.
    DeviceInfo::Init();
    isSlow = DeviceInfo::isSlow;
    App::Log("Start-up: device detected (platform " + std::to_string(DeviceInfo::platform) + ")");

    if (DeviceInfo::platform != DeviceInfo::PLATFORM_IOS) refreshTouch();
    setKeepAwake();
    if (DeviceInfo::platform == DeviceInfo::PLATFORM_IOS || BuildMarket == "amazon") {
        // The runtime has no orientation control of its own: the handler keeps the start
        // orientation (default) and has nothing to listen to.
        OrientationHandler::Start({});
    }

    // Must come before the settings and the resource loading, which take the volumes and the
    // language from clsOptions.
    clsOptions::Load();
    App::Log("Start-up: options loaded");

    App::Settings settings;
    settings.musicVolume = clsOptions::musicVolume;
    settings.soundVolume = clsOptions::soundVolume;
    settings.voiceVolume = clsOptions::voiceVolume;
    // Captures nothing and calls a static method, so it stays valid whatever becomes of this
    // object.
    settings.logFunc = [](const std::string& message, bool quiet) { MessageLog(message, quiet); };
    App::Setup(this, settings);
    App::Log("Start-up: volume buses and log route set up");

    AppCode::preLoad();
    appRect = pb::Rect{double(APP_X), double(APP_Y), double(APP_WIDTH), double(APP_HEIGHT)};

    // Loading may finish after the object is gone; the callback then does nothing.
    std::weak_ptr<clsMain> weak = std::static_pointer_cast<clsMain>(shared_from_this());
    if (services_.loadResources) {
        App::Log("Start-up: loading resources for language '" + clsOptions::language + "'");
        services_.loadResources(clsOptions::language, [weak] {
            if (auto self = weak.lock()) self->fadeLoader();
        });
    } else {
        App::Log("Start-up: resource loading is not part of this build yet; going on without resources");
        fadeLoader();
    }
}

void clsMain::setKeepAwake() {
    if (DeviceInfo::platform != DeviceInfo::PLATFORM_ANDROID || BuildMarket == "nook") return;
    // The runtime has no system idle control; only phone builds ask for it.
    pb::trace("Keep-awake requested, but the runtime has no system idle control");
}

void clsMain::fadeLoader() {
    // Init drops the loading picture, so a later call finds none and does not start a second fade.
    if (!loader_mc) return;
    std::weak_ptr<clsMain> weak = std::static_pointer_cast<clsMain>(shared_from_this());
    pb::tweenTo(loader_mc, 0.5, {{"alpha", 0}}, pb::TweenOptions().withOnComplete([weak] {
        if (auto self = weak.lock()) self->Init();
    }));
}

void clsMain::Init() {
    // gc doubles as the mark that Init has run: it is empty until the constants are made below.
    if (gc) return;  // runs once
    if (loader_mc) {
        removeChild(loader_mc);
        loader_mc.reset();
    }

    gc = std::make_shared<clsGlobalConstants>();
    // The forced switch-off comes before the test below, so a device build with debugging forced
    // off also loses its visible hit areas.
    if (DeviceInfo::platform != DeviceInfo::PLATFORM_DESKTOP && gc->debug_ForceDisabledOnDevice)
        gc->debug_Enabled = false;
    if (!gc->debug_Enabled) gc->debug_ButtonHitAreaAlpha = 0;
    AppCode::postLoad();

    PageObjects = pb::Sprite::create();
    PageObjects->setName("PageObjects");
    // Index 0 puts the pages beneath the console and whatever is added to this object later.
    addChildAt(PageObjects, 0);

    // Made here but not shown: toggleStats adds it, and its sampling begins when it reaches the
    // stage.
    stats = Stats::create();
    stats->setName("Stats");
    stats->setScaleX(gc->debug_StatsScale);
    stats->setScaleY(gc->debug_StatsScale);

    LoadStrings();

    changeQuality(appQuality);

    // Weak: the stage must not keep a finished app alive.
    auto self = std::static_pointer_cast<clsMain>(shared_from_this());
    std::weak_ptr<void> owner = self;
    // Frames, presses and window changes reach this object from here on; before Init the callback
    // lists are not dispatched.
    if (stage_) {
        stage_->addEventListener(pb::Event::DEACTIVATE, [this](pb::Event& e) { windowNotActive(e); },
                                 pb::listenerKey(this, 1), false, 0, owner);
        stage_->addEventListener(pb::Event::ACTIVATE, [this](pb::Event& e) { windowActive(e); },
                                 pb::listenerKey(this, 2), false, 0, owner);
        stage_->addEventListener(pb::Event::ENTER_FRAME, [this](pb::Event& e) { ENTER_FRAME(e); },
                                 pb::listenerKey(this, 3), false, 0, owner);
        stage_->addEventListener(pb::MouseEvent::MOUSE_DOWN, [this](pb::Event& e) { MOUSE_DOWN(e); },
                                 pb::listenerKey(this, 4), false, 0, owner);
        stage_->addEventListener(pb::MouseEvent::MOUSE_UP, [this](pb::Event& e) { MOUSE_UP(e); },
                                 pb::listenerKey(this, 5), false, 0, owner);
    }

    // Made before the page registry sets the drag trackers' hooks (its knob has one).
    cVideoBox = ZND_VideoBox::create(this);
    // Looked up at each call instead of handed over, because the menu does not exist yet at this
    // point.
    cVideoBox->mainMenu = [this] { return cMainMenu; };

    cPages = std::make_shared<clsPages>(this);
    MainMenuSprite = pb::Sprite::create();
    cPages->MakeArrows();

    cSplashScreens = clsSplashScreens::create(this);
    cSplashScreens->setName("cSplashScreens");
    addChild(cSplashScreens);

    cNavBar = std::make_shared<mcNavBar>();
    cNavBar->setName("cNavBar");
    cNavBar->Initialize(this);
    // The bar stays unseen behind the splash phase; showMainMenu activates it and sets its alpha
    // to 1.
    cNavBar->setAlpha(0);
    addChild(cNavBar);
    cVideoBox->navBar = cNavBar;

    // The black cover the main menu fades in from.
    bmBlack = pb::Sprite::create();
    bmBlack->setName("bmBlack");
    bmBlack->graphics().beginFill(0x000000);
    bmBlack->graphics().drawRect(0, 0, APP_WIDTH, APP_HEIGHT);
    bmBlack->graphics().endFill();
    bmBlack->setX(APP_X);
    // The cover lies above the menu while it fades, so it must let presses through.
    bmBlack->setMouseEnabled(false);
    bmBlack->setMouseChildren(false);
    // Invisible until PreMainMenuInit sets it to black and starts the fade.
    bmBlack->setAlpha(0);
    addChild(bmBlack);

    App::Log("Start-up: constants, page layer, statistics overlay, strings (" + std::to_string(gStrings.size()) +
             " groups), stage listeners, page registry (" + std::to_string(cPages->pageCount()) +
             " pages), page-turn arrows, splash, navigation bar and video box ready");
    // The splash starts when all it can lead to has been built, and the console is raised last
    // because the children added above would cover it.
    cSplashScreens->Start();
    Console::bringToTop();
}

void clsMain::PreMainMenuInit() {
    // The condition also makes the menu. If the factory gives none, cMainMenu stays empty and
    // showMainMenu tries again.
    if (services_.makeMainMenu) {
        services_.makeMainMenu();
    } else if (!cMainMenu && PageObjects && (cMainMenu = newMainMenu())) {
        // The splash's end starts the music: the menu's first Start must not restart it.
        if (auto menu = std::dynamic_pointer_cast<ZND_MainMenu>(cMainMenu)) menu->RestartMusic = false;
        cMainMenu->Reset();
        PageObjects->addChild(cMainMenu);
    }
    // The cover is dropped after its first fade, so a later call ends here.
    if (!bmBlack) return;
    bmBlack->setAlpha(1);
    std::weak_ptr<clsMain> weak = std::static_pointer_cast<clsMain>(shared_from_this());
    pb::tweenTo(bmBlack, 1, {{"alpha", 0}}, pb::TweenOptions(pb::Ease::Linear).withOnComplete([weak] {
        auto self = weak.lock();
        if (!self || !self->bmBlack) return;
        self->removeChild(self->bmBlack);
        self->bmBlack.reset();
    }));
}

void clsMain::startMenuMusic() {
    if (services_.startMainMenuMusic) services_.startMainMenuMusic();
    else if (auto menu = std::dynamic_pointer_cast<ZND_MainMenu>(cMainMenu)) menu->StartMusic();
}

// Ends the splash if there still is one, then starts the menu. Later calls skip the splash part
// and just start the menu again.
void clsMain::showMainMenu(bool) {
    if (DeviceInfo::platform == DeviceInfo::PLATFORM_ANDROID || DeviceInfo::platform == DeviceInfo::PLATFORM_DESKTOP)
        installKeys();
    if (cSplashScreens) {
        // The member is emptied before the splash is taken down, so code that runs during destroy
        // finds no splash, and the local pointer keeps the object alive until the block ends.
        auto splash = std::move(cSplashScreens);
        if (splash->parent() == this) removeChild(splash);
        splash->destroy();
        if (cNavBar) {
            cNavBar->Activate();
            cNavBar->setAlpha(1);
        }
    }
    if (services_.startMainMenu) {
        services_.startMainMenu();
    } else if (PageObjects) {
        if (!cMainMenu && (cMainMenu = newMainMenu())) PageObjects->addChild(cMainMenu);
        if (cMainMenu) cMainMenu->Start();
        if (cPages) cPages->checkMainMenuBitmap();
    }
}

std::shared_ptr<ZND_BookPage> clsMain::newMainMenu() const {
    // Null without a factory; the callers test for it before they add or start the menu.
    return services_.mainMenuPage ? services_.mainMenuPage() : nullptr;
}

void clsMain::NextPage(int32_t index) {
    if (cPages) cPages->GoNext(index);
}

void clsMain::PrevPage(int32_t index) {
    if (cPages) cPages->GoPrev(index);
}

void clsMain::FadeToPage(const std::function<std::shared_ptr<ZND_BookPage>()>& pageClass, int32_t from) {
    if (cPages) cPages->FadeToPage(pageClass, from);
}

void clsMain::FadeToPage(const std::string& pageName, int32_t from) {
    if (!cPages) return;
    // Tested before the fade is asked for, so an unknown name leaves the book as it is.
    if (!clsPages::hasPage(pageName)) {
        App::Log("Page '" + pageName + "' has no page class and no scene; it cannot be shown.");
        return;
    }
    // The page is made when cPages calls the function, not here. The function is handed to cPages
    // itself, so it holds a plain pointer; a shared one could keep its own owner alive.
    clsPages* pages = cPages.get();
    cPages->FadeToPage([pages, pageName] { return pages->GetPage(pageName); }, from);
}

bool clsMain::navigationBusy() const {
    if (!cPages) return false;
    const auto& p = *cPages;
    return p.AutoPageTurn_InProgress || p.PageTurnNext || p.PageTurnPrev || p.LoadingNext || p.LoadingPrev || p.Fading;
}

namespace {
// The accessors below return references, so their fallback must outlive the call; a temporary list
// would leave the caller with a dangling reference.
const std::vector<std::string> kNoPages;
}

// PageOrder is a pointer to the list in use, unlike the two lists below, so a reference taken here
// belongs to the list that was in use at the time of the call.
const std::vector<std::string>& clsMain::pageOrder() const { return cPages ? *cPages->PageOrder : kNoPages; }
const std::vector<std::string>& clsMain::interactivePageOrder() const {
    return cPages ? cPages->InteractivePageOrder : kNoPages;
}
const std::vector<std::string>& clsMain::staticPageOrder() const { return cPages ? cPages->StaticPageOrder : kNoPages; }
bool clsMain::hasPageClass(const std::string& name) const { return clsPages::hasPage(name); }

std::string clsMain::pageClassName(const std::string& name) const { return clsPages::classNameOf(name); }

std::string clsMain::shownPageName() const {
    return cPages && cPages->CurrentPage ? cPages->CurrentPage->pageName : std::string();
}

void clsMain::useInteractivePages() {
    // The lists are rebuilt before the bar is told to set its pages.
    if (cPages) cPages->InitializeArrays(true);
    if (cNavBar) cNavBar->SetPages();
}

void clsMain::showMoreApps() {
    // One screen at a time: a second tap while it loads opens nothing more.
    if (moreApps && !moreApps->isHidden()) return;
    if (!MoreApps::canShow()) {
        App::Log("More-apps screen: no list of apps yet, nothing opens");
        return;
    }
    moreApps = MoreApps::create();
    auto screen = moreApps;  // Show may close it at once (a missing icon)
    screen->Show();
}

void clsMain::hideMoreApps() {
    if (!moreApps) return;
    // The member is emptied first, so a call that comes back here while Hide runs returns at once;
    // the local pointer keeps the screen alive until Hide is done.
    auto screen = std::move(moreApps);
    screen->Hide();
}

void clsMain::playVideo(int32_t index) {
    if (!cVideoBox) return;
    // Pages and bar are hidden before the video starts and are still hidden when this returns.
    if (PageObjects) PageObjects->setVisible(false);
    if (cNavBar) cNavBar->setVisible(false);
    cVideoBox->playKPVVideo(index);
}

void clsMain::setLanguage(const std::string& code) {
    // The shield doubles as the mark of a running switch: it is set before loading begins and
    // cleared at the end of languageLoaded, so a second tap in between changes nothing.
    if (languageShield) return;  // a switch is reloading
    if (!GlobalData::CheckLanguage(code)) return;
    App::Log("Switching language to '" + code + "'");
    auto black = pb::Bitmap::create(pb::BitmapData::create(1, 1, false, 0xFF000000));
    languageShield = pb::Sprite::create();
    languageShield->setName("languageShield");
    languageShield->addChild(black);
    languageShield->setX(APP_X);
    languageShield->setY(APP_Y);
    // The picture is one unit in size, so the scale factors are the width and height of the art
    // area themselves.
    languageShield->setScaleX(APP_WIDTH);
    languageShield->setScaleY(APP_HEIGHT);
    // Without constants, or with an alpha that is not a number, the shield is half transparent.
    const double alpha = gc && gc->msgboxDefaults ? gc->msgboxDefaults->backgroundAlpha : 0.5;
    languageShield->setAlpha(std::isnan(alpha) ? 0.5 : alpha);
    addChild(languageShield);
    if (MoreApps::hideButton) MoreApps::hideButton();
    // Saved before loading, so the next start already loads the new language, and languageLoaded
    // reads it from here for its log line.
    clsOptions::language = code;
    clsOptions::Save();
    std::weak_ptr<clsMain> weak = std::static_pointer_cast<clsMain>(shared_from_this());
    auto done = [weak] {
        if (auto self = weak.lock()) self->languageLoaded();
    };
    // Without a loader the switch is completed within this call, and the shield is gone again
    // before it returns.
    if (services_.loadResources) services_.loadResources(code, done);
    else done();
}

void clsMain::languageLoaded() {
    // The strings come first so that the texts refreshed below can be taken from the new language.
    LoadStrings();
    if (cNavBar) cNavBar->updateButtonText();
    AppCode::updateLanguage();
    if (cPages && cPages->MainMenuBitmap) {
        // The registry lets go of the picture before its pixels are disposed, so nothing can reach
        // a disposed bitmap through cPages. checkMainMenuBitmap below then finds the member empty.
        auto picture = std::move(cPages->MainMenuBitmap);
        if (auto* holder = picture->parent()) holder->removeChild(picture.get());
        if (auto data = picture->bitmapData()) data->dispose();
    }
    if (cMainMenu) {
        if (auto menu = std::dynamic_pointer_cast<ZND_MainMenu>(cMainMenu)) menu->updateText();
        if (cPages) cPages->checkMainMenuBitmap();
    } else {
        // Away from the menu (not reached from its flags): it is made anew, in the new language,
        // when the book turns back to it.
        PrevPage(-1);
    }
    // The shield comes off last: until then it covers the half-changed screen and keeps another
    // switch from starting.
    if (languageShield) {
        removeChild(languageShield);
        languageShield.reset();
    }
    App::Log("Language '" + clsOptions::language + "' loaded");
}

void clsMain::showArrows() {
    if (cPages) cPages->showArrows();
}

void clsMain::Show_NavBar() {
    if (cNavBar) cNavBar->Show_NavBar();
}

void clsMain::hideArrows(bool now) {
    if (cPages) cPages->hideArrows(now);
}

void clsMain::LoadStrings() {
    auto converted = clsXMLtoDict().Convert(GlobalData::stringsXML);
    // When the conversion gives nothing, gStrings becomes an empty object instead of null, so it
    // has no groups but can still be searched by key.
    gStrings = converted ? std::move(*converted) : nlohmann::json::object();
}

void clsMain::refreshTouch() {
    if (!stage_) return;
    // The rate drops to 4 and a delayed call sets it to 30, whatever it was before. The call is
    // tied to this object by the guard and carries its own copy of the stage pointer.
    stage_->setFrameRate(4);
    std::weak_ptr<void> guard = shared_from_this();
    pb::Stage* stage = stage_;
    pb::DelayedCalls::callGuarded(2, guard, [stage] { stage->setFrameRate(30); },
                                  pb::CallKey(this, "updateFrameRate"));
}

void clsMain::toggleStats() {
    if (!stats) return;
    // Its parent tells whether the overlay is shown. Taken off, it stops sampling but keeps its
    // maxima, as the object itself stays in stats.
    if (stats->parent() == this) removeChild(stats);
    else addChild(stats);
}

void clsMain::showOptions() {
    // Made at the first request and kept for the next ones until destroyOptions lets it go.
    if (!cOptionsDialog) cOptionsDialog = clsOptionsDialog::create(this);
    cOptionsDialog->Show();
}

void clsMain::destroyOptions() {
    if (!cOptionsDialog) return;
    // The member is emptied before the dialog is taken down, so showOptions makes a new one from
    // then on, and a repeated call here ends at the test above.
    auto dialog = std::move(cOptionsDialog);
    dialog->destroy();
    if (dialog->parent() == this) removeChild(dialog);
}

void clsMain::MessageLog(const std::string& message, bool quiet) {
    if (!quiet) Console::write(message);
}

void clsMain::changeQuality(const std::string& quality) {
    // Static, so it goes through the entry object; before that object or its stage exists, nothing
    // happens.
    auto* main = static_cast<clsMain*>(Main);  // clsMain is the one kind of entry object
    if (!main || !main->stage_) return;
    if (main->stage_->quality() != quality) main->stage_->setQuality(quality);
}

void clsMain::ENTER_FRAME(pb::Event& event) {
    if (!gc || !gc->debug_Enabled) {
        // The guard is put around each callback by itself, so one that throws is logged and the
        // others still run in the same frame.
        EnterFrameCallbacks.dispatch(event, [](const std::function<void()>& call) {
            try {
                call();
            } catch (...) {
                App::Log("EnterFrameCallbacks error:" + App::ErrorText(std::current_exception()));
            }
        });
    } else {
        // Developer mode: no guard, so the error ends this frame's dispatch and is reported.
        try {
            EnterFrameCallbacks.dispatch(event);
        } catch (...) {
            reportUnguarded("ENTER_FRAME", std::current_exception());
            // The page turn and the raising of the overlay are skipped for this frame too.
            return;
        }
    }
    if (AutoPageTurn_InProgress()) {
        // A turn in progress can come from cPages alone, so cPages is not null in the else branch.
        // The step follows the frame callbacks, so it sees what they changed.
        if (services_.pageTurnStep) services_.pageTurnStep();
        else cPages->ProcessPageTurn();
    }
    // Raised again on each frame, because children added since the last one would cover it. The
    // parent test is needed as the overlay may be off the display.
    if (stats && stats->parent() == this) setChildIndex(stats, numChildren() - 1);
}

void clsMain::MOUSE_DOWN(pb::Event& event) {
    // Set before the event is examined, so callbacks that read the flag during the dispatch
    // already see the button as down.
    IsMouseDown = true;
    auto* mouse = dynamic_cast<pb::MouseEvent*>(&event);
    if (!mouse) return;
    // An error that escapes the list ends this dispatch and is reported here instead of passing on
    // to the stage.
    try {
        StageMouseDownCallbacks.dispatch(*mouse);
    } catch (...) {
        reportUnguarded("MOUSE_DOWN", std::current_exception());
    }
}

void clsMain::MOUSE_UP(pb::Event& event) {
    // Cleared before the dispatch, so the callbacks see the button as released even if one of them
    // throws.
    IsMouseDown = false;
    auto* mouse = dynamic_cast<pb::MouseEvent*>(&event);
    if (!mouse) return;
    try {
        StageMouseUpCallbacks.dispatch(*mouse);
    } catch (...) {
        reportUnguarded("MOUSE_UP", std::current_exception());
    }
}

std::shared_ptr<clsPageTurn> clsMain::AutoPageTurn_InProgress() const {
    return cPages ? cPages->AutoPageTurn_InProgress : nullptr;
}

std::shared_ptr<IControllable> clsMain::currentBookPage() const {
    // The service decides alone when it is set: its null is not replaced by the registry's page.
    if (services_.currentPage) return services_.currentPage();
    return cPages ? cPages->CurrentPage : nullptr;
}

void clsMain::windowNotActive(pb::Event&) {
    // Stops the current page and mutes the three buses. The volumes in clsOptions are left alone,
    // as windowActive restores the sound from them.
    Paused = true;
    if (auto page = currentBookPage()) page->Pause();
    if (DeviceInfo::platform == DeviceInfo::PLATFORM_ANDROID && cVideoBox) cVideoBox->pauseVideo();
    // A bus may be missing, for example before App::Setup has run, so each is tested.
    for (auto* bus : {App::musicVolume.get(), App::soundVolume.get(), App::voiceVolume.get()})
        if (bus) bus->volume(0);
}

void clsMain::windowActive(pb::Event&) {
    setKeepAwake();
    // A box still open in Modal keeps the app paused: with one entry, Paused stays true and the
    // page is not resumed. The volumes below come back in either case.
    Paused = !Modal.empty();
    if (!Paused)
        if (auto page = currentBookPage()) page->Resume();
    if (App::musicVolume) App::musicVolume->volume(clsOptions::musicVolume);
    if (App::soundVolume) App::soundVolume->volume(clsOptions::soundVolume);
    if (App::voiceVolume) App::voiceVolume->volume(clsOptions::voiceVolume);
    if (DeviceInfo::platform == DeviceInfo::PLATFORM_ANDROID && BuildMarket != "nook" && stage_) {
        // changeQuality skips a value the stage already has. Setting another one first makes it
        // apply appQuality anew, as long as appQuality is not this same value.
        stage_->setQuality("8x8linear");
        changeQuality(appQuality);
    }
}
