// The more-apps list and screen. The list (static members) is fetched in the background, stored
// with its icons in app storage and built into MoreApps::apps, filtered for the build market, the
// device and this app. The screen (an instance) shows that list as a modal, vertically scrolling
// page whose cells open the apps' store pages behind the parental age gate.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "kit/clsGradientDynamicText.h"
#include "kit/clsStandardButton.h"
#include "menus/AppInfo.h"
#include "menus/ScrollingMenu.h"
#include "platform/Geometry.h"
#include "platform/LoaderQueue.h"
#include "platform/Sprite.h"

namespace pb { class UrlLoader; }
class EntryObject;
class clsGlobalConstants;
class clsMsgboxDefaults;

class MoreApps : public pb::Sprite {
public:
    // --- The list ---------------------------------------------------------------------------
    /// The built list in list order; the first entry is the featured app.
    static std::vector<AppInfo> apps;
    /// True once `apps` has been built from the stored list.
    static bool moreAppsLoaded;
    /// The stored list `apps` was last built from (its document element; empty until then).
    static pugi::xml_node moreAppsXML;

    /// Settings of the check, filled by the resource load from app.xml and the build: the remote
    /// folder (an address ending in "/"), this app's SKU and the build market.
    static std::string remoteFolder;
    static std::string ownSku;
    static std::string buildMarket;
    /// Asked to show or hide the main menu's new-apps button (the entry object forwards them).
    static std::function<void()> showButton;
    static std::function<void()> hideButton;

    /// Starts a check of the remote list and returns at once; `force` forgets the built list
    /// first. A check still in flight is replaced. Does nothing in a build without a market.
    static void checkMoreApps(bool force = false);
    /// The last entry of `apps` with this SKU, or null.
    static AppInfo* getApp(const std::string& sku);
    /// The stored list's file name in app storage for a language ("moreapps_en.xml"); empty for
    /// a code that could not be a plain file-name part.
    static std::string listFile(const std::string& code);
    /// Builds `apps` from the stored list of that language and asks for the button; false (and
    /// nothing changed) when there is no stored list or it is not well-formed XML.
    static bool buildFromStored(const std::string& code);
    /// Stops every transfer and forgets the built list (tests, shutdown).
    static void Reset();

    /// Seconds a list request may take before the stored copy is used.
    static constexpr double TIMEOUT_SECONDS = 5;

    // --- The screen -------------------------------------------------------------------------

    /// Whether there is a list to show: built, holding at least one app, with its header texts.
    static bool canShow();
    /// Setting of the build: the maker's web site, which the header's logo opens.
    static std::string MakerSite;

    // Layout (stage-movie coordinates unless said otherwise).
    static constexpr pb::Point MENU_BAR{0, 88};              ///< the scrolling menu
    static constexpr double MASK_WIDTH = 1024, MASK_HEIGHT = 680;  ///< its visible window
    static constexpr pb::Point LOGO_BUTTON{102, 38};         ///< centre of the logo button
    static constexpr double LOGO_WIDTH = 204, LOGO_HEIGHT = 76;
    static constexpr pb::Point CANCEL_BUTTON{982, 40};       ///< centre of the close button
    static constexpr pb::Point HEADER_TOP{512, 22};          ///< centre of header line 1
    static constexpr pb::Point HEADER_BOTTOM{512, 60};       ///< centre of header line 2
    static constexpr pb::Point TOP_ICON{58, 48};             ///< in the featured cell
    static constexpr pb::Point TOP_TITLE{290, 44};
    static constexpr pb::Point TOP_APP{290, 158};
    static constexpr pb::Point BUTTON_ICON{36, 34};          ///< in a cell
    static constexpr pb::Point BUTTON_TEXT{157, 45};
    static constexpr double BUTTON_LEFT_X = 12, BUTTON_RIGHT_X = 519, BUTTON_SPACING = 6;

    /// Builds the screen's parts for the list built last (see canShow); shows nothing yet.
    MoreApps();
    static std::shared_ptr<MoreApps> create() { return std::make_shared<MoreApps>(); }
    ~MoreApps() override;

    /// Loads the screen pictures, then the icons from app storage, then shows the screen on top
    /// of the entry object, modal. An icon that is missing or no picture instead deletes the
    /// stored list, closes the screen unseen and starts a forced check.
    void Show();
    /// Closes the screen and releases what it loaded; a second call does nothing.
    void Hide();
    /// Whether the screen is on show (loaded and not hidden).
    bool isShown() const { return shown_; }
    /// Whether Hide has run (the screen is done with and is not shown again).
    bool isHidden() const { return hidden_; }

    /// The scrolling menu's tap report: cell N is apps[N]; -1 is no tap on the list.
    void onMenuTap(int index);
    /// Answers of the age gate in front of a store page and of the maker's site.
    void App_Captcha_Return(bool passed, bool cancelled);
    void Logo_Captcha_Return(bool passed, bool cancelled);
    void onLogo();
    void onClose();

    EntryObject* cMain = nullptr;
    std::shared_ptr<clsGlobalConstants> gc;
    nlohmann::json gStrings;
    pb::SpritePtr MouseIntercept;  ///< the dimmer over the art area
    pb::SpritePtr Header, Background, TopButtonImage;
    clsStandardButtonPtr LogoButton, CancelButton;
    clsGradientDynamicTextPtr txtHeaderTop, txtHeaderBottom;
    std::shared_ptr<ScrollingMenu> menu;
    pb::SpritePtr Mask;
    std::shared_ptr<clsMsgboxDefaults> MsgboxInfo;
    std::string targetAppID;  ///< store id of the cell tapped last

private:
    void picturesLoaded();
    /// Runs `answer` with the age gate's answer (at once as passed on iOS).
    void behindGate(void (MoreApps::*answer)(bool passed, bool cancelled));
    void iconsLoaded();
    void buildCells();
    std::shared_ptr<pb::Sprite> cell(int index, const AppInfo& app);

    std::shared_ptr<pb::LoaderQueue> picturesLoader_, iconsLoader_;
    std::vector<AppInfo> shownApps_;  ///< the list as it was when the screen opened
    std::string headerTop_, headerBottom_, title_;
    std::vector<clsGradientDynamicTextPtr> texts_;
    pb::BitmapDataPtr logoPicture_, cellPicture_;
    bool shown_ = false, hidden_ = false;

    // --- The list's workings ----------------------------------------------------------------

    struct IconQueue;
    static void listArrived(const std::string& code, const std::string& text);
    static void iconsArrived(const std::shared_ptr<IconQueue>& queue);
    static void cancelPath();
    static void cancelTimeouts();

    static std::unique_ptr<pb::UrlLoader> listRequest;
    static std::shared_ptr<IconQueue> icons;
};
