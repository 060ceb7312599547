// The loaded resources of the current language and the lookups the rest of the app reads them through.
#include "asData/GlobalData.h"

#include <algorithm>
#include <exception>

#include "core/App.h"
#include "sound/SoundEx.h"

// A node is only a handle into its document and owns nothing; `documents` below keeps the trees
// these roots point into.
pugi::xml_node GlobalData::appXML;
pugi::xml_node GlobalData::localXML;
pugi::xml_node GlobalData::pagesXML;
pugi::xml_node GlobalData::stringsXML;
pugi::xml_node GlobalData::videoXML;
std::shared_ptr<pb::Sound> GlobalData::narration;
std::string GlobalData::langFolder;
std::string GlobalData::pagesFolder;
std::string GlobalData::targetLang;
std::string GlobalData::marketID;
std::string GlobalData::appleRatingID;
std::string GlobalData::userID;
std::vector<std::string> GlobalData::languages;
std::map<std::string, std::string> GlobalData::substitutions;
pb::InstallTrackingExtension* GlobalData::appTracker = nullptr;
std::shared_ptr<pb::LoaderQueue> GlobalData::queue;

std::map<std::string, std::shared_ptr<pb::Bitmap>> GlobalData::bitmaps;
std::map<std::string, std::shared_ptr<SoundEx>> GlobalData::sounds;
std::map<std::string, std::shared_ptr<std::vector<std::string>>> GlobalData::collections;
std::function<void()> GlobalData::_callback;
std::shared_ptr<pb::LoaderQueue> GlobalData::sheetQueue;
std::vector<std::shared_ptr<pugi::xml_document>> GlobalData::documents;
uint64_t GlobalData::generation = 0;

// An exact, case-sensitive match. Before app.xml is loaded the root is empty, so the loop finds
// nothing and the answer is false.
bool GlobalData::isListedLanguage(const std::string& code) {
    for (auto lang : appXML.child("Languages").children("Language"))
        if (code == lang.attribute("code").value()) return true;
    return false;
}

// For a code "fr" whose Version is 3 this gives "languages/fr/Version_3.txt". If a code is listed
// twice, the first entry decides.
std::string GlobalData::packMarker(const std::string& code) {
    std::string version;
    for (auto lang : appXML.child("Languages").children("Language"))
        if (code == lang.attribute("code").value()) {
            version = lang.child("Version").text().get();
            break;
        }
    return "languages/" + code + "/Version_" + version + ".txt";
}

std::shared_ptr<pb::Bitmap> GlobalData::getBitmap(const std::string& name) {
    // find() rather than operator[], which would insert a null entry and make an unknown name pass
    // silently at the next call.
    auto it = bitmaps.find(name);
    if (it == bitmaps.end()) {
        App::Log("Bitmap '" + name + "' not found!");
        return nullptr;
    }
    const auto& bitmap = it->second;
    // Covers an entry emptied by TrashSetup, a bitmap without pixels, and pixels disposed while
    // the entry still holds them.
    if (!bitmap || !bitmap->bitmapData() || bitmap->bitmapData()->disposed()) return nullptr;
    return bitmap;
}

pb::BitmapDataPtr GlobalData::getBitmapData(const std::string& name) {
    auto bitmap = getBitmap(name);
    return bitmap ? bitmap->bitmapData() : nullptr;
}

std::shared_ptr<std::vector<std::string>> GlobalData::getSounds(const std::string& collection,
                                                                const std::optional<std::vector<int>>& indices) {
    auto it = collections.find(collection);
    if (it == collections.end() || !it->second) {
        App::Log("Sound collection '" + collection + "' not found!");
        return nullptr;
    }
    // This is the stored list, not a copy, so a change made by the caller shows in every later
    // lookup. An empty index list is not the same as none: it gives a new, empty list.
    if (!indices) return it->second;
    auto picked = std::make_shared<std::vector<std::string>>();
    // The result follows the order of the indices, repeats included: {2, 0, 7} on a list of three
    // gives the third and first sounds and one log line.
    for (int i : *indices) {
        if (i >= 0 && size_t(i) < it->second->size()) picked->push_back((*it->second)[size_t(i)]);
        else App::Log("Sound collection '" + collection + "' has no sound " + std::to_string(i));
    }
    return picked;
}

void GlobalData::playSound(const std::string& name) {
    auto sound = namedSound(name);
    if (!sound) {
        App::Log("Sound '" + name + "' not found!");
        return;
    }
    sound->Start();
}

std::shared_ptr<SoundEx> GlobalData::namedSound(const std::string& name) {
    auto it = sounds.find(name);
    return it == sounds.end() ? nullptr : it->second;
}

void GlobalData::TrashSetup() {
    auto trash = [](const std::string& name) {
        // Names the current queue does not know are skipped, so no entry is created for them in
        // `bitmaps`.
        if (!queue || !queue->item(name)) return;
        // Released, not disposed: the navigation bar and its menus keep showing what they hold.
        queue->releasePicture(name);
        // The key stays with a null value instead of being erased; that is how getBitmap tells a
        // freed picture from an unknown name.
        bitmaps[name] = nullptr;
    };
    for (auto page : pagesXML.children("Page")) trash(page.attribute("pageName").value());
    for (auto video : videoXML.children("Video")) trash(video.attribute("icon").value());
    // A bitmap without the attribute reads as an empty string and is kept; only the exact text
    // "true" lets it go.
    for (auto bitmap : localXML.child("Bitmaps").children("Bitmap"))
        if (std::string(bitmap.attribute("setup").value()) == "true") trash(bitmap.attribute("name").value());
}

