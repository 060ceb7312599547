// Everything loaded for the current language (settings, texts, narration, interface sounds, named
// pictures, global atlases) and the lookups the rest of the app reads them through. The store and
// its lookups are defined here; the load that fills it (Init), the language check and Reset are defined by the shell
// (shell/GlobalDataLoad.cpp), the one layer that knows every kind of resource.
#pragma once
#include <pugixml.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/LoaderQueue.h"
#include "platform/Sound.h"

class SoundEx;
namespace pb {
class InstallTrackingExtension;
}

class GlobalData {
public:
    GlobalData() = delete;

    // Roots of the files of the last load; an empty node when the file could not be loaded or
    // read (every child lookup on it is empty too). Nodes stay valid for the whole run: the
    // documents of earlier loads are kept.
    static pugi::xml_node appXML;      ///< `App` of _data/app.xml (the same for every language)
    static pugi::xml_node localXML;    ///< the language's local.xml
    static pugi::xml_node pagesXML;    ///< the language's page_strings.xml
    static pugi::xml_node stringsXML;  ///< the language's strings.xml (turned into gStrings by the entry object)
    static pugi::xml_node videoXML;    ///< the language's video list
    /// The language's narration.mp3, the one recording of the whole book; null when it failed.
    static std::shared_ptr<pb::Sound> narration;

    /// Folder of the language's files, ending in "/": "app:/_data/languages/en/" for English,
    /// "app-storage:/languages/<code>/" for a downloaded pack.
    static std::string langFolder;
    /// langFolder + "/images/pages/" (the doubled slash is harmless).
    static std::string pagesFolder;
    /// The language code the last Init asked for.
    static std::string targetLang;
    /// This app's id in the store of the build market, and the App Store id of the rating link.
    static std::string marketID;
    static std::string appleRatingID;
    /// The device identifier, obtained once per run. Never log it.
    static std::string userID;
    /// Language codes of app.xml in file order.
    static std::vector<std::string> languages;
    /// Written word to word-sound name, from the current language's page_strings.xml.
    static std::map<std::string, std::string> substitutions;
    /// The install tracker, set by the first load that starts it; while null every load tries.
    static pb::InstallTrackingExtension* appTracker;
    /// The queue of the current wave: the texts, then the bitmaps of the same load.
    static std::shared_ptr<pb::LoaderQueue> queue;

    /// Starts a full load for `language` and returns at once: settings and texts, then the
    /// named bitmaps and menu icons, then the sprite sheets; `callback` is called once, when
    /// the sheets are in. A file that fails leaves its entry null and the load goes on. A
    /// language other than "en" whose pack is not current (or whose texts fail to load) falls
    /// back to English with the option saved; the callback then follows the English load.
    static void Init(const std::string& language, std::function<void()> callback);

    /// The shared picture loaded under `name` (a local.xml bitmap, a page icon under its page
    /// name, a video icon under its icon name); the same object at every call. A name never
    /// loaded is logged and gives null; one whose file failed or was freed gives null silently.
    static std::shared_ptr<pb::Bitmap> getBitmap(const std::string& name);
    /// The pixels of getBitmap(name), shared: callers must not dispose them.
    static pb::BitmapDataPtr getBitmapData(const std::string& name);
    /// A new picture of the frame `image` of a global sheet at its untrimmed size, owned by the
    /// caller; null silently for a frame the sheet lacks, null with a log line for a sheet that
    /// is not a global sheet of local.xml.
    static pb::BitmapDataPtr getSheetBitmap(const std::string& image, const std::string& sheet = "Global");
    /// The sound paths of a local.xml collection: without indices the stored list itself,
    /// otherwise a new list of the entries at those indices (one out of range is skipped with a
    /// log line). "Global" gives an empty list; an unknown collection is logged and gives null.
    static std::shared_ptr<std::vector<std::string>> getSounds(const std::string& collection,
                                                               const std::optional<std::vector<int>>& indices = {});
    /// Starts the named sound of the "Global" collection on the sound bus; an unknown name is logged.
    static void playSound(const std::string& name);
    /// The named sound of the "Global" collection, or null (what playSound starts).
    static std::shared_ptr<SoundEx> namedSound(const std::string& name);
    /// Lets go of the page and video icons and the bitmaps marked setup="true", which only menu
    /// building needs: their lookups then give null without a log, and their pixels live on only
    /// with those that hold them (the navigation bar and its menus).
    static void TrashSetup();
    /// Whether `code` can be loaded now: "en" always; a pack folder in app storage with its
    /// current version marker. Otherwise opens the download prompt (no folder) or the update
    /// prompt (an out-of-date folder) and gives false; a code app.xml does not list, or one that
    /// cannot name a folder, is logged and gives false. Defined by the shell, which owns the
    /// download.
    static bool CheckLanguage(const std::string& code);
    /// Whether app.xml lists `code` among its languages.
    static bool isListedLanguage(const std::string& code);
    /// The app-storage file whose presence marks the pack of `code` current:
    /// "languages/<code>/Version_<v>.txt", v from app.xml (empty for a code it does not list).
    static std::string packMarker(const std::string& code);

    /// Everything back to its state before the first load (tests).
    static void Reset();

private:
    // A sheet of local.xml's list: its file pair and, for a global sheet, its name lookup. Defined
    // with the load, which reads it with the atlas classes.
    struct Sheet;
    static void textsLoaded(uint64_t generation);
    static void bitmapsLoaded(uint64_t generation, const std::vector<std::string>& names);
    static void loadSheets(uint64_t generation);
    static void sheetsLoaded(uint64_t generation, const std::vector<std::shared_ptr<Sheet>>& wave);
    static void startTracking(const std::string& conversionKey);
    static std::string resolvePath(const std::string& text);

    static std::map<std::string, std::shared_ptr<pb::Bitmap>> bitmaps;
    static std::map<std::string, std::shared_ptr<SoundEx>> sounds;
    static std::map<std::string, std::shared_ptr<std::vector<std::string>>> collections;
    static std::map<std::string, std::shared_ptr<Sheet>> sheets;
    static std::map<std::string, std::shared_ptr<Sheet>> imageSheets;
    static std::function<void()> _callback;
    static std::shared_ptr<pb::LoaderQueue> sheetQueue;
    static std::vector<std::shared_ptr<pugi::xml_document>> documents;  // every load's, kept for the run
    static uint64_t generation;  // a newer Init makes the completions of older waves stale
};
