// The per-language load in three waves (texts, bitmaps, sprite sheets) and the lookups over it.
#include "shell/GlobalData.h"

#include <nlohmann/json.hpp>

#include <exception>

#include "book/BookPage.h"
#include "book/ZND_BookPage.h"
#include "kit/Utils.h"
#include "platform/InstallTrackingExtension.h"
#include "platform/Limits.h"
#include "shell/App.h"
#include "shell/DeviceInfo.h"
#include "shell/FacebookApp.h"
#include "shell/clsOptions.h"
#include "sound/SoundEx.h"

using pb::LoaderQueue;

// A global atlas: the picture and the frames of its JSON hash text (names without ".png").
struct GlobalData::Sheet {
    // One picture within the atlas: `region` is its rectangle in the sheet's picture, and `offset`
    // is where that rectangle lands inside the untrimmed picture.
    struct Frame {
        std::string name;
        pb::Rect region;
        pb::Point offset;
        int width = 0, height = 0;  // the untrimmed size
    };
    // The two item names are the keys under which this sheet's files wait in sheetQueue;
    // sheetsLoaded fetches them by these.
    std::string name, imageItem, atlasItem;
    pb::BitmapDataPtr image;
    std::vector<Frame> frames;  // in the atlas text's order

    // Linear search in which the first of two equal names wins. The pointer leads into `frames`,
    // so it holds only while that list is unchanged.
    const Frame* find(const std::string& frame) const {
        for (const auto& f : frames)
            if (f.name == frame) return &f;
        return nullptr;
    }

    // Returns why the text could not be read, or "" when it was.
    std::string read(const std::string& text) {
        // With exceptions off, malformed text gives a discarded value, tested next. The ordered
        // type keeps the text's own key order, where the plain one would sort the frames by name.
        auto json = nlohmann::ordered_json::parse(text, nullptr, false);
        if (json.is_discarded() || !json.is_object() || !json.contains("frames") || !json["frames"].is_object())
            return "the atlas text is not a JSON hash with \"frames\"";
        // Faulty frames are collected by name instead of ending the loop, so the usable ones still
        // get listed.
        std::string bad, tooLarge;
        for (auto& [key, entry] : json["frames"].items()) {
            try {
                Frame f;
                // "hero.png" becomes "hero"; a key without ".png" is kept whole.
                auto cut = key.rfind(".png");
                f.name = cut == std::string::npos ? key : key.substr(0, cut);
                const auto& r = entry.at("frame");
                f.region = {r.at("x").get<double>(), r.at("y").get<double>(), r.at("w").get<double>(),
                            r.at("h").get<double>()};
                // An untrimmed frame keeps the offset 0,0, and its spriteSourceSize is not
                // required.
                if (entry.value("trimmed", false)) {
                    const auto& o = entry.at("spriteSourceSize");
                    f.offset = {o.at("x").get<double>(), o.at("y").get<double>()};
                }
                const auto& s = entry.at("sourceSize");
                const double w = s.at("w").get<double>(), h = s.at("h").get<double>();
                // Every frame is copied into a picture of its untrimmed size: refuse one that cannot be made.
                if (w > pb::kMaxPictureSide || h > pb::kMaxPictureSide) {
                    tooLarge += (tooLarge.empty() ? "" : ", ") + key;
                    continue;
                }
                // Negative sizes become 0, which getSheetBitmap later refuses; fractions are cut,
                // so 12.7 gives 12.
                f.width = int(std::max(0.0, w));
                f.height = int(std::max(0.0, h));
                frames.push_back(std::move(f));
            } catch (const std::exception&) {
                // A missing or wrongly typed value throws before the push_back above, so no
                // half-read frame is ever listed.
                bad += (bad.empty() ? "" : ", ") + key;
            }
        }
        std::string problem;
        if (!bad.empty()) problem = "frames without a usable rectangle or size: " + bad;
        if (!tooLarge.empty())
            problem += (problem.empty() ? "" : "; ") + std::string("frames larger than the largest picture (") +
                       pb::BitmapData::sizeText(pb::kMaxPictureSide, pb::kMaxPictureSide) + "): " + tooLarge;
        return problem;
    }
};

// These nodes are only handles into parsed documents. They stay valid because `documents` keeps
// the owning objects alive.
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
// Not owned: it points at the extension's single instance. Being non-null also tells textsLoaded
// that tracking was already started.
pb::InstallTrackingExtension* GlobalData::appTracker = nullptr;
// Holds the text queue first and the bitmap queue after it. The latter stays here once done,
// because TrashSetup looks its items up again.
std::shared_ptr<LoaderQueue> GlobalData::queue;

// A key with a null value is a picture that failed to load or was trashed; a missing key is a name
// never asked for.
std::map<std::string, std::shared_ptr<pb::Bitmap>> GlobalData::bitmaps;
std::map<std::string, std::shared_ptr<SoundEx>> GlobalData::sounds;
std::map<std::string, std::shared_ptr<std::vector<std::string>>> GlobalData::collections;
std::map<std::string, std::shared_ptr<GlobalData::Sheet>> GlobalData::sheets;
// The sheets marked global="true", sharing their objects with `sheets`; getSheetBitmap searches
// only these.
std::map<std::string, std::shared_ptr<GlobalData::Sheet>> GlobalData::imageSheets;
std::function<void()> GlobalData::_callback;
// Kept apart from `queue` so that the third wave does not drop the bitmap queue.
std::shared_ptr<LoaderQueue> GlobalData::sheetQueue;
// Grows with each load and is emptied only by Reset, so nodes taken from an earlier load remain
// readable after a language switch.
std::vector<std::shared_ptr<pugi::xml_document>> GlobalData::documents;
// Number of the current load. Each wave carries the number it was started with and gives up when
// the two differ.
uint64_t GlobalData::generation = 0;

namespace {
const std::string kMarket = PB_BUILD_MARKET;

// Queues a file under `name`, by which its result is fetched later; Utils::locate splits the
// location into source and path.
void addItem(LoaderQueue& q, const std::string& name, const std::string& location, LoaderQueue::Kind kind) {
    Utils::Location where = Utils::locate(location);
    q.add(name, where.source, where.path, kind);
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}
}  // namespace

// With English loaded, "%LANG%a.mp3" gives "app:/_data/languages/en/a.mp3", while "b.mp3" gives
// "_data/b.mp3". The result depends on langFolder, so Init must have set it for the language
// wanted.
std::string GlobalData::resolvePath(const std::string& text) {
    static const std::string kLang = "%LANG%";
    if (text.compare(0, kLang.size(), kLang) == 0) return langFolder + text.substr(kLang.size());
    return "_data/" + text;
}

// Builds the path of the file whose presence shows that a pack has the version app.xml lists: code
// "fr" with Version 3 gives "languages/fr/Version_3.txt". It reads appXML, so the texts must be
// loaded first. A code that is not listed leaves the version empty.
std::string GlobalData::packMarker(const std::string& code) {
    std::string version;
    for (auto lang : appXML.child("Languages").children("Language"))
        if (code == lang.attribute("code").value()) {
            version = lang.child("Version").text().get();
            break;
        }
    return "languages/" + code + "/Version_" + version + ".txt";
}

// Starts the first of three waves. textsLoaded starts the bitmaps, bitmapsLoaded starts the
// sheets, and sheetsLoaded runs the callback. Calling it during a load abandons that load, whose
// callback is then not run.
void GlobalData::Init(const std::string& language, std::function<void()> callback) {
    const uint64_t gen = ++generation;
    targetLang = language;
    // English is read from the application's own folder, every other language from the storage
    // folder.
    langFolder = language == "en" ? "app:/_data/languages/en/" : "app-storage:/languages/" + language + "/";
    pagesFolder = langFolder + "/images/pages/";
    _callback = std::move(callback);

    auto q = std::make_shared<LoaderQueue>();
    addItem(*q, "app.xml", "_data/app.xml", LoaderQueue::Kind::Xml);
    addItem(*q, "local.xml", langFolder + "local.xml", LoaderQueue::Kind::Xml);
    addItem(*q, "page_strings.xml", langFolder + "page_strings.xml", LoaderQueue::Kind::Xml);
    addItem(*q, "strings.xml", langFolder + "strings.xml", LoaderQueue::Kind::Xml);
    addItem(*q, "video list", langFolder + (kMarket == "itunes" ? "subtitles.xml" : "subtitles_lite.xml"),
            LoaderQueue::Kind::Xml);
    addItem(*q, "narration.mp3", langFolder + "narration.mp3", LoaderQueue::Kind::Sound);
    q->onComplete = [gen] { textsLoaded(gen); };
    queue = q;  // replaces (and stops) the queue of an earlier load
    q->start();
}

// Publishes the texts, falls back to English when a pack is unusable, and otherwise fills the
// lookups and starts the bitmap wave. The order matters: the pack check needs appXML, and the
// services and lists below must not run for a load that is about to be replaced.
void GlobalData::textsLoaded(uint64_t gen) {
    // If load 1 is still running when Init starts load 2, generation is 2 and the late completion
    // of load 1 ends here, before it touches shared fields.
    if (gen != generation) return;
    const std::shared_ptr<LoaderQueue> texts = queue;  // Init below may replace `queue`
    std::vector<std::string> failed;
    // Clears the field before looking for the document, so a failed file leaves an empty node and
    // not the previous language's texts.
    auto take = [&](const char* item, pugi::xml_node& field) {
        field = pugi::xml_node();
        if (auto doc = texts->getXml(item)) {
            documents.push_back(doc);
            field = doc->document_element();
        }
        // A file that is missing, malformed or empty reads as an empty document.
        if (!field) failed.push_back(item);
    };
    take("app.xml", appXML);
    take("local.xml", localXML);
    take("page_strings.xml", pagesXML);
    take("strings.xml", stringsXML);
    take("video list", videoXML);
    narration = texts->getSound("narration.mp3");
    if (!narration) failed.push_back("narration.mp3");
    // The pages read their texts and narration from what the last load brought.
    BookPage::xmlData = pagesXML;
    ZND_BookPage::defaultVoiceover = narration;
    App::Log("Resources: settings and texts for '" + targetLang + "' loaded" +
             (failed.empty() ? std::string() : "; could not load " + joined(failed)));

    // English skips this check, so the fallback below restarts the load at most once.
    if (targetLang != "en") {
        // A pack whose texts did not load (an unpacking cut short) is treated like an out-of-date one.
        const bool incomplete = !localXML || !pagesXML || !stringsXML;
        if (!Utils::fileExists(packMarker(targetLang)) || incomplete) {
            App::Log("Target language not up-to-date, switching back to English");
            // The option is changed and saved before the restart, so the stored choice agrees with
            // the language actually loaded.
            clsOptions::language = "en";
            clsOptions::Save();
            // The callback is taken by value, so handing over the static one that Init then
            // overwrites is fine. Init also raises the generation, hence the return.
            Init("en", _callback);
            return;
        }
    }

    // Cleared first so that a market without an entry in app.xml ends with an empty id.
    marketID.clear();
    for (auto market : appXML.child("Markets").children("Market"))
        if (kMarket == market.attribute("name").value()) {
            marketID = market.text().get();
            break;
        }
    appleRatingID = appXML.child("Markets").child("AppleRating").text().get();

    App::Log("Starting Facebook tracking");
    FacebookApp::Init(appXML.child("Facebook").child("ID").text().get());
    FacebookApp::PublishInstall();

    const std::string key = appXML.child("MAT").child(kMarket == "itunes" ? "iosKey" : "androidKey").text().get();
    // A language switch comes through here again, but tracking is started only while there is no
    // tracker.
    if (!appTracker) startTracking(key);

    languages.clear();
    std::string codes;
    for (auto lang : appXML.child("Languages").children("Language")) {
        languages.push_back(lang.attribute("code").value());
        codes += (codes.empty() ? "" : ",") + languages.back();
    }
    App::Log("Languages set to: " + codes);

    // Sounds of the "Global" collection become SoundEx objects found by their own names. Other
    // collections become lists of paths in file order, which is the numbering getSounds uses for
    // its indices.
    for (auto collection : localXML.child("SoundCollections").children("Collection")) {
        const std::string name = collection.attribute("name").value();
        auto paths = std::make_shared<std::vector<std::string>>();
        for (auto sound : collection.children("Sound")) {
            const std::string path = resolvePath(sound.text().get());
            if (name == "Global") {
                const std::string soundName = sound.attribute("name").value();
                sounds[soundName] = std::make_shared<SoundEx>(soundName, path, App::soundVolume);
            } else {
                paths->push_back(path);
            }
        }
        collections[name] = paths;
    }

    // `names` records what is queued, so bitmapsLoaded can collect every picture without walking
    // the XML again.
    auto bitmapQueue = std::make_shared<LoaderQueue>();
    std::vector<std::string> names;
    auto addImage = [&](const std::string& name, const std::string& location) {
        addItem(*bitmapQueue, name, location, LoaderQueue::Kind::Image);
        names.push_back(name);
    };
    for (auto bitmap : localXML.child("Bitmaps").children("Bitmap"))
        addImage(bitmap.attribute("name").value(), resolvePath(bitmap.text().get()));
    for (auto page : pagesXML.children("Page")) {
        const std::string name = page.attribute("pageName").value();
        addImage(name, "_data/images/icons/" + name + ".png");
    }
    for (auto video : videoXML.children("Video")) {
        const std::string icon = video.attribute("icon").value();
        addImage(icon, "_data/images/icons/" + icon + ".png");
    }

    // The substitutions belong to one language: those of the language left must not answer
    // taps in the new one.
    substitutions.clear();
    for (auto word : pagesXML.child("WordSubstitutions").children("Word"))
        substitutions[word.attribute("name").value()] = word.text().get();

    bitmapQueue->onComplete = [gen, names] { bitmapsLoaded(gen, names); };
    // This drops the text queue, whose completion is still running; the local `texts` keeps it
    // alive until the method returns.
    queue = bitmapQueue;
    bitmapQueue->start();
}

// Exceptions are caught and logged so that a tracking failure does not stop the load. The pointer
// is set first, so a failure in a later call is not retried at the next load.
void GlobalData::startTracking(const std::string& conversionKey) {
    try {
        appTracker = &pb::InstallTrackingExtension::instance();
        userID = DeviceInfo::GetDeviceId();  // logs only a digest of the identifier
        appTracker->startTracker(appXML.child("MAT").child("AdvertiserID").text().get(), conversionKey);
        appTracker->setUserId(userID);
        appTracker->setDeviceIdCollection(true);
        // deviceTracked is saved once the install or update has been reported, which keeps later
        // starts from reporting again. An exception on the way leaves it unset.
        if (!clsOptions::deviceTracked) {
            if (clsOptions::firstRun) {
                App::Log("Tracking install");
                appTracker->trackInstall();
            } else {
                appTracker->trackUpdate();
                App::Log("Tracking update");
            }
            clsOptions::deviceTracked = true;
            clsOptions::Save();
        }
    } catch (const std::exception& e) {
        App::Log(e.what());
    }
}

// Stores the pictures of the second wave and starts the third. A failed picture is stored as null,
// which also replaces one of the same name from the language loaded before.
void GlobalData::bitmapsLoaded(uint64_t gen, const std::vector<std::string>& names) {
    if (gen != generation) return;
    std::vector<std::string> failed;
    for (const auto& name : names) {
        auto data = queue->getBitmap(name);
        bitmaps[name] = data ? pb::Bitmap::create(data) : nullptr;
        if (!data) failed.push_back(name);
    }
    App::Log("Resources: " + std::to_string(names.size() - failed.size()) + " of " + std::to_string(names.size()) +
             " bitmaps and icons loaded" + (failed.empty() ? std::string() : "; missing " + joined(failed)));

    auto q = std::make_shared<LoaderQueue>();
    std::vector<std::shared_ptr<Sheet>> wave;
    for (auto element : localXML.child("Sheets").children("Sheet")) {
        auto sheet = std::make_shared<Sheet>();
        sheet->name = element.attribute("name").value();
        // Numbered by position, "image 0" and "atlas 0" for the first sheet, so sheets with equal
        // names still have separate queue items.
        sheet->imageItem = "image " + std::to_string(wave.size());
        sheet->atlasItem = "atlas " + std::to_string(wave.size());
        const std::string base = std::string("_data/") + element.text().get();
        addItem(*q, sheet->imageItem, base + ".png", LoaderQueue::Kind::Image);
        addItem(*q, sheet->atlasItem, base + ".json", LoaderQueue::Kind::Text);
        // Listed before its files arrive: until sheetsLoaded fills it, the sheet has no picture or
        // frames and getSheetBitmap returns null for it.
        sheets[sheet->name] = sheet;
        if (std::string(element.attribute("global").value()) == "true") imageSheets[sheet->name] = sheet;
        wave.push_back(sheet);
    }
    // The captured list keeps the sheets of this wave alive and in order, even if a newer load
    // replaces them in the maps.
    q->onComplete = [gen, wave] { sheetsLoaded(gen, wave); };
    sheetQueue = q;
    q->start();
}

// Fills the sheets of the third wave, then reports the end of the load. The callback runs even
// when sheets failed, so callers must be ready for null pictures.
void GlobalData::sheetsLoaded(uint64_t gen, const std::vector<std::shared_ptr<Sheet>>& wave) {
    if (gen != generation) return;
    size_t ok = 0;
    for (const auto& sheet : wave) {
        sheet->image = sheetQueue->getBitmap(sheet->imageItem);
        const std::string* text = sheetQueue->getText(sheet->atlasItem);
        // The atlas is read only when both files arrived. A problem from read() keeps the sheet
        // out of the count, yet its good frames can still be fetched.
        std::string problem = !sheet->image ? "its picture could not be loaded"
                              : !text       ? "its atlas text could not be loaded"
                                            : sheet->read(*text);
        if (problem.empty()) ++ok;
        else App::Log("Resources: sprite sheet '" + sheet->name + "': " + problem);
    }
    App::Log("Resources: " + std::to_string(ok) + " of " + std::to_string(wave.size()) + " sprite sheets loaded");
    if (_callback) {
        auto callback = _callback;  // the callback may start a new load
        callback();
    }
}

// An unknown name is logged; a known one whose picture failed, was trashed or is disposed gives
// null silently. The bitmap returned is the shared one, not a copy.
std::shared_ptr<pb::Bitmap> GlobalData::getBitmap(const std::string& name) {
    auto it = bitmaps.find(name);
    if (it == bitmaps.end()) {
        App::Log("Bitmap '" + name + "' not found!");
        return nullptr;
    }
    const auto& bitmap = it->second;
    if (!bitmap || !bitmap->bitmapData() || bitmap->bitmapData()->disposed()) return nullptr;
    return bitmap;
}

pb::BitmapDataPtr GlobalData::getBitmapData(const std::string& name) {
    auto bitmap = getBitmap(name);
    return bitmap ? bitmap->bitmapData() : nullptr;
}

// Makes a new picture of the untrimmed size on each call. A 40 by 30 frame with a 20 by 10 region
// at offset 5,8 gives a transparent 40 by 30 picture with the region drawn at 5,8.
pb::BitmapDataPtr GlobalData::getSheetBitmap(const std::string& image, const std::string& sheet) {
    auto it = imageSheets.find(sheet);
    if (it == imageSheets.end()) {
        App::Log("Sprite image sheet '" + sheet + "' not found!");
        return nullptr;
    }
    const Sheet& s = *it->second;
    const Sheet::Frame* frame = s.find(image);
    if (!frame || !s.image || s.image->disposed() || frame->width <= 0 || frame->height <= 0) return nullptr;
    auto out = pb::BitmapData::create(frame->width, frame->height, true, 0x00000000);
    // Creation can yield a picture that is already disposed, which has no pixels to copy into.
    if (out->disposed()) return nullptr;
    out->copyPixels(*s.image, frame->region, frame->offset);
    return out;
}

std::shared_ptr<std::vector<std::string>> GlobalData::getSounds(const std::string& collection,
                                                                const std::optional<std::vector<int>>& indices) {
    auto it = collections.find(collection);
    if (it == collections.end() || !it->second) {
        App::Log("Sound collection '" + collection + "' not found!");
        return nullptr;
    }
    // Without indices the caller gets the stored list itself, so changing it changes the
    // collection. With indices it gets a new list.
    if (!indices) return it->second;
    auto picked = std::make_shared<std::vector<std::string>>();
    for (int i : *indices) {
        // Indices count from 0, and one out of range is logged and skipped: 0, 5, 2 on three
        // sounds picks the first and the third.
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

// Frees the icons and the bitmaps marked setup="true". Their pixels are disposed for every holder,
// so nothing on screen may still need them.
void GlobalData::TrashSetup() {
    auto trash = [](const std::string& name) {
        // During a new load's text wave `queue` holds no such items, so nothing is trashed then.
        if (!queue || !queue->item(name)) return;
        if (auto data = queue->getBitmap(name)) data->dispose();
        // The key stays with a null value, so getBitmap answers null without logging an unknown
        // name.
        bitmaps[name] = nullptr;
    };
    for (auto page : pagesXML.children("Page")) trash(page.attribute("pageName").value());
    for (auto video : videoXML.children("Video")) trash(video.attribute("icon").value());
    for (auto bitmap : localXML.child("Bitmaps").children("Bitmap"))
        if (std::string(bitmap.attribute("setup").value()) == "true") trash(bitmap.attribute("name").value());
}

void GlobalData::Reset() {
    // Raised, not set back to 0, so a completion still pending from before the reset can never
    // match a later load.
    ++generation;
    queue.reset();
    sheetQueue.reset();
    // The nodes are emptied here and in BookPage before the documents they point into are released
    // below.
    appXML = localXML = pagesXML = stringsXML = videoXML = pugi::xml_node();
    BookPage::xmlData = pugi::xml_node();
    ZND_BookPage::defaultVoiceover.reset();
    documents.clear();
    narration.reset();
    langFolder.clear();
    pagesFolder.clear();
    targetLang.clear();
    marketID.clear();
    appleRatingID.clear();
    userID.clear();
    languages.clear();
    substitutions.clear();
    appTracker = nullptr;
    bitmaps.clear();
    sounds.clear();
    collections.clear();
    sheets.clear();
    imageSheets.clear();
    _callback = nullptr;
}
