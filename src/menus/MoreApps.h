// The more-apps list: fetched in the background, stored with its icons in app storage, and built
// into MoreApps::apps filtered for the build market, the device and this app.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "menus/AppInfo.h"

namespace pb { class UrlLoader; }

class MoreApps {
public:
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

private:
    struct IconQueue;
    static void listArrived(const std::string& code, const std::string& text);
    static void iconsArrived(const std::shared_ptr<IconQueue>& queue);
    static void cancelPath();
    static void cancelTimeouts();

    static std::unique_ptr<pb::UrlLoader> listRequest;
    static std::shared_ptr<IconQueue> icons;
};
