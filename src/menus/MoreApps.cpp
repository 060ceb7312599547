// The more-apps list: the check, the icon downloads, the stored copy and the filtered build.
#include "menus/MoreApps.h"

#include <cctype>
#include <cstdlib>

#include "asData/clsOptions.h"
#include "core/App.h"
#include "kit/DeviceInfo.h"
#include "kit/Utils.h"
#include "platform/Clock.h"
#include "platform/DelayedCalls.h"
#include "platform/UrlLoader.h"

// Keeps a list of apps in step with a remote copy and falls back to the stored one when that
// fails. checkMoreApps requests the list, listArrived compares versions and starts icon downloads
// if needed, iconsArrived stores everything, and buildFromStored fills apps from storage and asks
// for the button. Failures and the time-out meet in cancelPath. All state is static, and
// moreAppsLoaded tells whether apps holds a finished build.
std::vector<AppInfo> MoreApps::apps;
bool MoreApps::moreAppsLoaded = false;
pugi::xml_node MoreApps::moreAppsXML;
std::string MoreApps::remoteFolder;
std::string MoreApps::ownSku;
std::string MoreApps::buildMarket = PB_BUILD_MARKET;
std::function<void()> MoreApps::showButton;
std::function<void()> MoreApps::hideButton;
std::unique_ptr<pb::UrlLoader> MoreApps::listRequest;
std::shared_ptr<MoreApps::IconQueue> MoreApps::icons;

namespace {

pugi::xml_document storedDoc;  // owns what moreAppsXML points into
const pb::CallKey kTimeout(&storedDoc, "moreAppsTimeout");

// atoi reads only the leading whole number: "12b" counts as 12, and "1.9" as 1.
int versionOf(const pugi::xml_node& root) {
    return std::atoi(root.child("Version").text().get());  // not a number counts as 0
}

// Icon names come from the server and become file names in app storage: only plain names pass.
bool plainFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find(':') == std::string::npos && name != "." && name != ".." && name.find("..") == std::string::npos;
}

// Both names are required even though most entries show only one. The download and the build use
// this same test, so an entry skipped in one is skipped in the other.
bool iconsUsable(const pugi::xml_node& app) {
    return plainFileName(app.child("Icon").text().get()) && plainFileName(app.child("TopIcon").text().get());
}

// The root of a list text; empty when the text is not well-formed XML.
pugi::xml_node parseList(pugi::xml_document& doc, const std::string& text) {
    // The returned node points into doc, so the caller must keep doc alive for as long as it uses
    // the node.
    if (text.empty() || !doc.load_string(text.c_str())) return {};
    return doc.document_element();
}

// The stored list's text; "" when there is none (the first run's normal case, so not logged).
std::string readStored(const std::string& code) {
    const std::string file = MoreApps::listFile(code);
    return file.empty() || !Utils::fileExists(file) ? std::string() : Utils::loadStringFile(file);
}

void askShow() { if (MoreApps::showButton) MoreApps::showButton(); }
void askHide() { if (MoreApps::hideButton) MoreApps::hideButton(); }

}  // namespace

// One icon download round. The static `icons` keeps it alive between callbacks, which hold weak
// references, so resetting `icons` is enough to abandon the round.
struct MoreApps::IconQueue {
    std::string code;
    pugi::xml_document list;
    std::vector<std::pair<std::string, std::unique_ptr<pb::UrlLoader>>> downloads;
    size_t done = 0;
};

// The code becomes part of a file name and of the request's address, so only letters, digits, "_"
// and "-" pass, up to 16 characters. "en" gives "moreapps_en.xml"; an empty result means there is
// no usable name.
std::string MoreApps::listFile(const std::string& code) {
    if (code.empty() || code.size() > 16) return {};
    for (char c : code)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return {};
    return "moreapps_" + code + ".xml";
}

void MoreApps::checkMoreApps(bool force) {
    if (buildMarket == "none") return;
    // With the flag cleared, even an unchanged list or a failed request leads to a rebuild from
    // storage.
    if (force) moreAppsLoaded = false;
    const std::string code = clsOptions::language;
    const std::string file = listFile(code);
    if (file.empty()) {
        App::Log("Language code '" + code + "' cannot name a more-apps list, not checking");
        return;
    }
    // One request slot: an earlier check still in flight is replaced, so its late answer can
    // never run the arrival steps for a list nobody asked for any more.
    listRequest = std::make_unique<pb::UrlLoader>();
    listRequest->onComplete = [code](const std::vector<uint8_t>& bytes) {
        listArrived(code, std::string(bytes.begin(), bytes.end()));
    };
    listRequest->onFailure = [](const std::string& why) {
        App::Log("Failed to download, cancelling... (" + why + ")");
        cancelPath();
    };
    listRequest->load(remoteFolder + file);
    // This limit covers the list request only: listArrived cancels it before the icon downloads
    // start.
    pb::DelayedCalls::call(TIMEOUT_SECONDS, [] { cancelPath(); }, kTimeout);
}

void MoreApps::cancelTimeouts() { pb::DelayedCalls::cancel(kTimeout); }

void MoreApps::listArrived(const std::string& code, const std::string& text) {
    cancelTimeouts();
    auto next = std::make_shared<IconQueue>();
    next->code = code;
    pugi::xml_node remote = parseList(next->list, text);
    if (!remote) {
        App::Log("Failed to download, cancelling... (the list is not XML)");
        cancelPath();
        return;
    }
    pugi::xml_document stored;
    // A stored list that is not well-formed counts as none: the remote one replaces it.
    pugi::xml_node storedRoot = parseList(stored, readStored(code));
    // Only a higher number replaces the stored list. With 7 on both sides no icons are fetched and
    // the stored copy is used.
    if (!storedRoot || versionOf(remote) > versionOf(storedRoot)) {
        clsOptions::moreAppsShown = 0;
        clsOptions::Save();
        // From here until the new build, a failure makes cancelPath rebuild from storage instead
        // of showing the old entries.
        moreAppsLoaded = false;
        askHide();
        // The folder is joined to the icon name as it stands, so it has to end with its own
        // separator.
        const std::string folder = remote.child("IconFolder").text().get();
        for (auto app : remote.children("App")) {
            if (!iconsUsable(app)) continue;
            for (const char* which : {"Icon", "TopIcon"})
                next->downloads.emplace_back(app.child(which).text().get(), std::make_unique<pb::UrlLoader>());
        }
        icons = next;
        // The loaders belong to the queue, so a shared pointer in their callbacks would form a
        // cycle and the queue would never be freed.
        std::weak_ptr<IconQueue> weak = next;
        // Without downloads no callback would ever fire, so the storing step is called directly.
        if (next->downloads.empty()) {
            iconsArrived(next);
            return;
        }
        for (auto& [name, loader] : next->downloads) {
            loader->onComplete = [weak](const std::vector<uint8_t>&) {
                auto q = weak.lock();  // held to the end: saving may drop the queue
                // The downloads were all entered before the first load, so the total is fixed: two
                // usable apps make four downloads, and the fourth completion goes on.
                if (q && ++q->done == q->downloads.size()) iconsArrived(q);
            };
            loader->onFailure = [weak](const std::string& why) {
                // One failed icon abandons the whole round. Later completions find no queue, so
                // the new list is not stored.
                if (auto q = weak.lock()) {
                    App::Log("Icon download failed: " + why);
                    cancelPath();
                }
            };
            loader->load(folder + name);
        }
        return;
    }
    // An unchanged list that is already built only needs its button shown again.
    if (!moreAppsLoaded) buildFromStored(code);
    else askShow();
}

void MoreApps::iconsArrived(const std::shared_ptr<IconQueue>& queue) {
    // Icons first and the list last: a store cut short never leaves a new list naming icons
    // that were not written.
    // Each write replaces its file whole, so an icon that cannot be written keeps the one stored
    // before for the list stored before.
    bool written = true;
    // The save stands to the left of the &&, so one failed write does not keep the remaining icons
    // from being tried.
    for (auto& [name, loader] : queue->downloads)
        written = Utils::saveBinaryFile(loader->bytes(), name) && written;
    std::string text;
    struct Sink : pugi::xml_writer {
        std::string* out;
        // pugixml may hand over the text in several pieces, so each one is appended.
        void write(const void* data, size_t size) override { out->append(static_cast<const char*>(data), size); }
    } sink;
    sink.out = &text;
    queue->list.save(sink, "  ", pugi::format_default, pugi::encoding_utf8);
    if (written) written = Utils::saveStringFile(text, listFile(queue->code));
    // Clears the slot only if it still holds this round. The caller's own reference keeps the
    // queue alive for the uses below.
    if (icons == queue) icons.reset();
    if (written) {
        // Recorded only after the list itself was written, so the number does not run ahead of the
        // stored file.
        clsOptions::moreAppsVersion = versionOf(queue->list.document_element());
        clsOptions::Save();
    } else {
        App::Log("More-apps list not stored; keeping the list stored before");
    }
    // Runs after a failed write as well, and then reads whatever list is in storage.
    buildFromStored(queue->code);
}

bool MoreApps::buildFromStored(const std::string& code) {
    const std::string text = readStored(code);
    if (text.empty()) return false;
    pugi::xml_document doc;
    pugi::xml_node root = parseList(doc, text);
    if (!root) {
        App::Log("Stored more-apps list is not readable XML, not showing");
        return false;
    }
    // reset copies the tree, so the local doc may end with this call. Nodes taken from the old
    // storedDoc become invalid, which is why moreAppsXML is set again at once.
    storedDoc.reset(doc);
    moreAppsXML = storedDoc.document_element();
    moreAppsLoaded = false;
    cancelTimeouts();
    // Pointers handed out earlier by getApp are invalid from here on.
    apps.clear();
    const bool ios = DeviceInfo::platform == DeviceInfo::PLATFORM_IOS;
    for (auto app : moreAppsXML.children("App")) {
        if (!iconsUsable(app)) continue;
        const std::string name = app.child("Name").text().get();
        // Stays empty when no Id matches the build's market; the first match wins.
        pugi::xml_node idNode;
        for (auto id : app.children("Id"))
            if (buildMarket == id.attribute("market").value()) {
                idNode = id;
                break;
            }
        const std::string id = idNode.text().get();
        if (ios) {
            // On iOS an entry without the attribute, or with an unknown kind, fits no device and
            // is skipped.
            const std::string kind = app.attribute("iosdevice").value();
            const bool fits = kind == "both" || (kind == "ipad" && DeviceInfo::iosDevice == DeviceInfo::IOS_IPAD) ||
                              (kind == "iphone" && DeviceInfo::iosDevice != DeviceInfo::IOS_IPAD);
            if (!fits) {
                App::Log("'" + name + "' not available for this iOS device, skipping...");
                continue;
            }
        } else if (idNode && id == "null") {
            App::Log("'" + name + "' not available for this market, skipping...");
            continue;
        }
        if (!idNode) {
            App::Log("'" + name + "' not available for this market, skipping...");
            continue;
        }
        const std::string sku = app.child("SKU").text().get();
        if (sku == ownSku) {
            App::Log("'" + name + "'... that's this app! Skipping... ");
            continue;
        }
        // Featured means first kept, not first listed: if the list starts with this app itself,
        // the second entry gets the TopIcon, provided it passes the checks above.
        if (apps.empty())
            apps.emplace_back(name, app.child("TopIcon").text().get(), sku, id, true, app.child("Icon").text().get());
        else
            apps.emplace_back(name, app.child("Icon").text().get(), sku, id);
    }
    moreAppsLoaded = true;
    askShow();
    return true;
}

// Common end of the time-out, a failed list request, an unreadable list and a failed icon. Pending
// work is dropped first, so nothing late can change what is shown next.
void MoreApps::cancelPath() {
    cancelTimeouts();
    if (listRequest) listRequest->close();
    icons.reset();
    App::Log("Canceled download due to timeout");
    if (moreAppsLoaded) {
        App::Log("Download failed, showing apps already loaded");
        askShow();
        return;
    }
    App::Log("Download failed, loading apps from local");
    if (!buildFromStored(clsOptions::language)) App::Log("Local moreapps xml does not exist, not showing");
}

// Searches from the back, so the last of several entries with the same SKU is found. The pointer
// refers into apps and holds only until the list is rebuilt or reset.
AppInfo* MoreApps::getApp(const std::string& sku) {
    for (auto it = apps.rbegin(); it != apps.rend(); ++it)
        if (it->sku == sku) return &*it;
    return nullptr;
}

void MoreApps::Reset() {
    cancelTimeouts();
    listRequest.reset();
    icons.reset();
    apps.clear();
    moreAppsLoaded = false;
    // Emptied before its document is reset, so it does not point into freed nodes.
    moreAppsXML = {};
    storedDoc.reset();
}
