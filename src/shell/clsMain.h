// The entry object: fits the design and art areas to the screen, runs the start-up in order,
// owns the stage's frame and pointer handlers and dispatches them to four callback lists, and
// keeps the modal stack and the app-wide pause. What lower layers may use of it is EntryObject.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "asData/clsGlobalConstants.h"
#include "core/EntryObject.h"
#include "core/IControllable.h"
#include "platform/Event.h"
#include "platform/Geometry.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "shell/Stats.h"

class clsPages;
class clsPageTurn;
class mcNavBar;
class ZND_VideoBox;
class ZND_BookPage;

class clsSplashScreens;
class clsOptionsDialog;
class clsMsgBox;
class Help;
class Credits;
class MoreApps;
namespace pb {
class LoaderQueue;
}

class clsMain : public EntryObject {
public:
    /// The result of fitting a screen of this many pixels.
    struct Fit {
        int32_t localWidth = MOVIE_WIDTH, localHeight = MOVIE_HEIGHT;
        double offsetX = 0, offsetY = 0;
        double screenRatio = 0, movieRatio = 0, diffRatio = 0;
    };
    /// The fit: uniform scale to the screen, the visible width between 1024 and 1366, centred.
    static Fit FitScreen(int32_t screenWidth, int32_t screenHeight);

    /// The services of later parts of the app that the start-up and the pause rules call. Each is
    /// optional: an unset one is skipped with a log line.
    struct Services {
        /// Loads the settings, language files, sounds, bitmaps and sprite sheets of a language,
        /// then calls `done` (the resource loader's Init).
        std::function<void(const std::string& language, std::function<void()> done)> loadResources;
        /// The page registry's current book page, or null (main menu, or nothing shown).
        std::function<std::shared_ptr<IControllable>()> currentPage;
        /// One step of the running page turn (called each frame while AutoPageTurn_InProgress()).
        std::function<void()> pageTurnStep;
        /// The main menu of the book's navigation: made (first showing: its music not restarted,
        /// Reset, added on top of PageObjects), its StartMusic, and its showing (made when none
        /// exists, then Start and its picture taken).
        std::function<void()> makeMainMenu;
        std::function<void()> startMainMenuMusic;
        std::function<void()> startMainMenu;
        /// The main-menu page class: what the shell shows at index -1. Used for the menu's
        /// hand-over after the splash when the three hooks above are unset, and whenever the
        /// book turns back to the menu.
        std::function<std::shared_ptr<ZND_BookPage>()> mainMenuPage;
    };

    /// Starts the app on `stage`: makes the entry object, adds it to the stage and runs the
    /// start-up (screen fit, console, device, frame-rate refresh, options, volume buses and log
    /// route, push registration, then the resource load, after which Init builds the rest).
    static std::shared_ptr<clsMain> create(pb::Stage& stage, Services services = {});

    /// Use create(). Sets Main (EntryObject::Main).
    explicit clsMain(Services services = {});
    ~clsMain() override;

    // What the start-up builds.
    std::shared_ptr<pb::Sprite> loader_mc;      ///< loading picture; null once Init has run
    std::shared_ptr<Stats> stats;               ///< the overlay; a child only while toggled on
    std::shared_ptr<pb::Sprite> bmBlack;        ///< black cover over the art area
    std::shared_ptr<pb::Sprite> MainMenuSprite;
    /// The splash screen from Init until the main menu first shows.
    std::shared_ptr<clsSplashScreens> cSplashScreens;
    /// The options dialog while it is open (or loading its background).
    std::shared_ptr<clsOptionsDialog> cOptionsDialog;
    std::string appQuality = "low";             ///< render quality the app runs at
    pb::Rect appRect;                           ///< the art area, set during start-up

    bool backPressed = false;
    /// The overlay of the page turn now running, or null: the page registry's (its one owner).
    std::shared_ptr<clsPageTurn> AutoPageTurn_InProgress() const;
    /// The page registry and page sequencing, made by Init.
    std::shared_ptr<clsPages> cPages;
    /// The main menu while it is shown or about to be (null on book and off-book pages).
    std::shared_ptr<ZND_BookPage> cMainMenu;
    /// The navigation bar, made by Init (transparent and inactive until the main menu first shows).
    std::shared_ptr<mcNavBar> cNavBar;
    /// The one video player, made by Init before the page registry.
    std::shared_ptr<ZND_VideoBox> cVideoBox;
    /// A new main menu of the Services' class, or null when the build has none.
    std::shared_ptr<ZND_BookPage> newMainMenu() const;

    // Page navigation (see clsPages).
    /// Forward to a book page (negative: the next one); outside the page order: the main menu.
    void NextPage(int32_t index = -1) override;
    /// Backward to a book page or, with -1, to the main menu (below -1: the previous page).
    void PrevPage(int32_t index = -2) override;
    /// Cross-fade to an off-book page of that class; `from` is the arrival kind the page gets.
    void FadeToPage(const std::function<std::shared_ptr<ZND_BookPage>()>& pageClass, int32_t from);
    /// Fade the page-turn arrows in (those that apply to the page shown) or out.
    void showArrows() override;
    void hideArrows(bool now = false) override;
    void Show_NavBar() override;
    /// The page registry's page of that name (logged and nothing when it cannot make one).
    void FadeToPage(const std::string& pageName, int32_t from) override;
    bool navigationBusy() const override;
    const std::vector<std::string>& pageOrder() const override;
    const std::vector<std::string>& interactivePageOrder() const override;
    const std::vector<std::string>& staticPageOrder() const override;
    bool hasPageClass(const std::string& name) const override;
    std::string shownPageName() const override;
    std::string pageClassName(const std::string& name) const override;
    void useInteractivePages() override;
    /// Opens a new more-apps screen (it shows itself once its pictures are in). Refused with a
    /// log line before a list with apps has been built, and while a screen is already open.
    void showMoreApps() override;
    /// Closes and forgets the open more-apps screen; nothing when none is open.
    void hideMoreApps() override;
    void openStorePage(const std::string& id) override { openMarket(id); }
    /// The more-apps screen while it is open (or loading its pictures), else null.
    std::shared_ptr<MoreApps> moreApps;
    /// Hides the page layer and the navigation bar and opens the video player on video `index`.
    void playVideo(int32_t index) override;
    /// Switches to the language when GlobalData::CheckLanguage holds (otherwise its prompt is
    /// open): input shield up, more-apps button hidden, the option saved, the resources loaded
    /// again for it, then languageLoaded. Ignored while a switch is reloading.
    void setLanguage(const std::string& code) override;
    /// The end of a switch's reload: strings, the bar's texts, the language sounds, the main
    /// menu's texts and its stored picture made anew; then the shield goes.
    void languageLoaded();
    /// The input shield over the art area while a switch reloads, or null.
    std::shared_ptr<pb::Sprite> languageShield;


    /// Unless quiet, hands the message to the console (which also traces it). The log route
    /// that App.Setup installs.
    static void MessageLog(const std::string& message, bool quiet = false);
    /// Sets the stage's render quality when it differs from the current one.
    static void changeQuality(const std::string& quality);

    /// Second half of the start-up, after the resources are in (normally run by fadeLoader).
    void Init();
    /// gStrings from the loaded strings file.
    void LoadStrings();
    /// Completion of the resource load: fades the loading picture out over 0.5 s, then Init.
    void fadeLoader();
    /// The splash's end, first step: builds the first main menu and fades the black cover out
    /// over 1 s, then removes it.
    void PreMainMenuInit();
    /// The main menu's StartMusic (nothing while no main menu is built).
    void startMenuMusic();
    /// After the splash: installs the key handler, removes and destroys the splash, shows and
    /// starts the main menu. The flag is ignored.
    void showMainMenu(bool flag = true);
    /// Frame rate 4 now and 30 two seconds later (each call schedules its own restore).
    void refreshTouch();
    /// Shows the statistics overlay when hidden, hides it when shown.
    void toggleStats() override;

    // --- Help, credits, rating, store links and keys -------------------------------------------

    /// The store market of this build ("itunes", "amazon", "google", "nook", "blackberry" or
    /// "none"; PB_BUILD_MARKET). Tests may set it.
    static std::string BuildMarket;
    /// Settings of the build: the store hosts of the web and App Store links, the maker's contact
    /// page (the Android feedback) and the two social-network pages.
    static std::string AmazonStoreHost, BlackBerryStoreHost, AppStoreHost;
    static std::string ContactPage, FacebookPage, TwitterPage;

    /// Opens the help screen (the main menu calls it once the age gate is passed): its two
    /// pictures load, then it shows on top. Ignored while a help screen is open or loading.
    void ShowHelp() override;
    /// Opens the credits screen with the app's version above everything (the help's credits
    /// button). Ignored while one is open or loading.
    void ShowCredits();
    /// The help screen's back button: closes it (also while it is still loading).
    void menuClick();
    /// The credits' close button: closes them; the help screen beneath shows as it was.
    void Credits_Close();
    /// The help screen's page toggle: the first picture hidden or shown over the second.
    void toggleHelpPage();
    /// The help screen's feedback button: the contact page on Android, elsewhere the local.xml
    /// mail template with the app version filled in; only a mail link is opened.
    void openFeedback();
    /// The rating prompt ("Msgbox_Mainmenu_Rate" + kind), or the not-available box in a "none" build.
    void showRate(const std::string& kind);
    /// Answer of the rating prompt: "Ok" rates (saved, store page opened); any other answer,
    /// while no rating was given and fewer than 3 prompts were counted, clears bookCompleted.
    void RateIt_Closed(clsMsgBox& box, const std::string& reply, const nlohmann::json& parameters);
    /// The store link of `id` (empty: this app) in a build for `market`; empty for "nook" and
    /// for a market the app does not know.
    static std::string marketLink(const std::string& market, const std::string& id);
    /// Opens the store page of `id` (empty: this app) for the build market, logging
    /// "Navigating to: '<link>'"; nothing in a "nook" build.
    static void openMarket(const std::string& id = "");
    /// The key handler (Android and desktop, installed by showMainMenu): the back key asks
    /// before exiting ("nook": closes the topmost screen); on the desktop, space saves
    /// screenshots of the current page and tab lists word sounds no page text uses.
    void handleKeys(pb::Event& event);
    /// Answer of the exit prompt: "Yes" exits, anything else re-arms the back key.
    void Close_Callback(clsMsgBox& box, const std::string& reply, const nlohmann::json& parameters);
    /// Ends the app (the idle mode back to normal first).
    void Exit_App();
    /// The word-sound check of the tab key: every file of the English word sounds whose word
    /// (its name up to the first ".") the page texts do not contain is logged.
    void checkWordSounds();

    /// The help and credits screens while they exist (loading or shown), else null.
    const std::shared_ptr<Help>& helpScreen() const { return help; }
    const std::shared_ptr<Credits>& creditsScreen() const { return credits; }
    /// Makes an options dialog when none is held and shows it (it adds itself and goes modal
    /// once its background is in); the navigation bar's Options button calls it.
    void showOptions() override;
    /// Destroys the held dialog, removes it and drops it (its Hide calls this, so every
    /// showOptions makes a new one).
    void destroyOptions() override;

    int32_t get_localWidth() const { return localWidth; }
    int32_t get_localHeight() const { return localHeight; }

    /// The stage handlers (public so a host or test can drive them directly).
    void ENTER_FRAME(pb::Event& event);
    void MOUSE_DOWN(pb::Event& event);
    void MOUSE_UP(pb::Event& event);
    void windowNotActive(pb::Event& event);
    void windowActive(pb::Event& event);

private:
    void start(pb::Stage& stage);
    void helpLoaded();
    void creditsLoaded();
    void installKeys();
    void setKeepAwake();
    std::shared_ptr<IControllable> currentBookPage() const;

    Services services_;
    pb::Stage* stage_ = nullptr;
    std::shared_ptr<Help> help;
    std::shared_ptr<pb::LoaderQueue> helpLoader;
    std::shared_ptr<Credits> credits;
    std::shared_ptr<pb::LoaderQueue> creditsLoader;
};
