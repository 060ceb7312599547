// The per-language load in three waves (texts, bitmaps, sprite sheets) that fills GlobalData, and its reset.
#include "asData/GlobalData.h"

#include <exception>

#include "asData/clsOptions.h"
#include "book/BookPage.h"
#include "book/ZND_BookPage.h"
#include "core/App.h"
#include "kit/DeviceInfo.h"
#include "kit/Utils.h"
#include "menus/MoreApps.h"
#include "menus/VideoBox.h"
#include "platform/InstallTrackingExtension.h"
#include "shell/FacebookApp.h"
#include "shell/LanguageDownloader.h"
#include "shell/LanguagePack.h"
#include "sound/SoundEx.h"

using pb::LoaderQueue;

namespace {
const std::string kMarket = PB_BUILD_MARKET;

void addItem(LoaderQueue& q, const std::string& name, const std::string& location, LoaderQueue::Kind kind) {
    pb::AssetLocation where = pb::AssetLocation::parse(location);
    q.add(name, where, kind);
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}
}  // namespace

std::string GlobalData::resolvePath(const std::string& text) {
    static const std::string kLang = "%LANG%";
    if (text.compare(0, kLang.size(), kLang) == 0) return langFolder + text.substr(kLang.size());
    return "_data/" + text;
}

void GlobalData::Init(const std::string& requested, std::function<void()> callback) {
    const uint64_t gen = ++generation;
    std::string language = requested;
    // The code becomes part of storage paths: one that cannot name a folder (a hand-edited
    // options file) is never used for one.
    if (language != "en" && !LanguagePack::isValidCode(language)) {
        App::Log("Language code '" + language + "' cannot name a language folder, switching back to English");
        language = "en";
        clsOptions::language = "en";
        clsOptions::Save();
    }
    targetLang = language;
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

void GlobalData::textsLoaded(uint64_t gen) {
    if (gen != generation) return;
    const std::shared_ptr<LoaderQueue> texts = queue;  // Init below may replace `queue`
    std::vector<std::string> failed;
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
    VideoBox::xmlData = videoXML;
    ZND_BookPage::defaultVoiceover = narration;
    App::Log("Resources: settings and texts for '" + targetLang + "' loaded" +
             (failed.empty() ? std::string() : "; could not load " + joined(failed)));

    if (targetLang != "en") {
        // A pack whose texts did not load (an unpacking cut short) is treated like an out-of-date one.
        const bool incomplete = !localXML || !pagesXML || !stringsXML;
        if (!isListedLanguage(targetLang) || !Utils::fileExists(packMarker(targetLang)) || incomplete) {
            App::Log("Target language not up-to-date, switching back to English");
            clsOptions::language = "en";
            clsOptions::Save();
            Init("en", _callback);
            return;
        }
    }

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
    if (!appTracker) startTracking(key);

    languages.clear();
    std::string codes;
    for (auto lang : appXML.child("Languages").children("Language")) {
        languages.push_back(lang.attribute("code").value());
        codes += (codes.empty() ? "" : ",") + languages.back();
    }
    App::Log("Languages set to: " + codes);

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

    // The more-apps list is checked on its own; the load never waits for it.
    MoreApps::remoteFolder = appXML.child("MoreApps").child("XMLFolder").text().get();
    MoreApps::ownSku = appXML.child("MoreApps").child("SKU").text().get();
    MoreApps::checkMoreApps(true);

    bitmapQueue->onComplete = [gen, names] { bitmapsLoaded(gen, names); };
    queue = bitmapQueue;
    bitmapQueue->start();
}

bool GlobalData::CheckLanguage(const std::string& code) {
    if (code == "en") return true;
    if (!LanguagePack::isValidCode(code) || !isListedLanguage(code)) {
        App::Log("Language '" + code + "' is not offered by this app");
        return false;
    }
    if (Utils::fileExists(LanguagePack::folderOf(code))) {
        if (Utils::fileExists(packMarker(code))) return true;
        std::make_shared<LanguageDownloader>()->PromptDownload(code, true);
        return false;
    }
    std::make_shared<LanguageDownloader>()->PromptDownload(code);
    return false;
}

void GlobalData::startTracking(const std::string& conversionKey) {
    try {
        appTracker = &pb::InstallTrackingExtension::instance();
        userID = DeviceInfo::GetDeviceId();  // logs only a digest of the identifier
        appTracker->startTracker(appXML.child("MAT").child("AdvertiserID").text().get(), conversionKey);
        appTracker->setUserId(userID);
        appTracker->setDeviceIdCollection(true);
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

    loadSheets(gen);
}

void GlobalData::Reset() {
    LanguageDownloader::Reset();
    ++generation;
    queue.reset();
    sheetQueue.reset();
    appXML = localXML = pagesXML = stringsXML = videoXML = pugi::xml_node();
    BookPage::xmlData = pugi::xml_node();
    VideoBox::xmlData = pugi::xml_node();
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
