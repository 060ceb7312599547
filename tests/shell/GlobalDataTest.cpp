// The per-language resource load: its three waves, failures that leave entries empty, the
// fallback to English, device tracking once per run and per install, and the lookups.
#include <cairo.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "ShellFixture.h"
#include "asData/GlobalData.h"
#include "book/BookPage.h"
#include "book/ZND_BookPage.h"
#include "kit/clsXMLtoDict.h"
#include "platform/AudioDevice.h"
#include "platform/FrameQueue.h"
#include "platform/HeadlessHost.h"
#include "platform/InstallTrackingExtension.h"
#include "shell/clsMain.h"
#include "sound/SoundEx.h"
#include "sound/SoundTestSupport.h"

namespace fs = std::filesystem;

namespace {

// The market name compiled into this build. It has to be one of the names in kAppXml below,
// because the first test expects the market ID to be "id-" followed by it.
const std::string kMarket = PB_BUILD_MARKET;

// The version numbers here are what a downloaded pack is measured against: "es" is at 2, so a pack
// with Version_2.txt is current and one with Version_1.txt is not. "google" is listed twice so
// that a google build shows the first entry winning, id-google and not second-google.
const char* const kAppXml = R"(<App>
  <Facebook><ID>fb-1</ID></Facebook>
  <Languages>
    <Language code="en"><Name>English</Name><Version>1</Version></Language>
    <Language code="es"><Name>Spanish</Name><Version>2</Version></Language>
  </Languages>
  <Markets>
    <AppleRating>apple-9</AppleRating>
    <Market name="itunes">id-itunes</Market><Market name="amazon">id-amazon</Market>
    <Market name="google">id-google</Market><Market name="nook">id-nook</Market>
    <Market name="none">id-none</Market><Market name="google">second-google</Market>
  </Markets>
  <MAT><AdvertiserID>42</AdvertiserID><iosKey>ios-key</iosKey><androidKey>android-key</androidKey></MAT>
</App>)";

// "Broken" names a picture that writeFixture does not create, to give the load one failing bitmap.
// Only "Title" is marked as setup, so TrashSetup frees it and leaves "Pic". Both sheets point at
// the same atlas and differ in the global mark alone, which decides whether getSheetBitmap serves
// them.
const char* const kLocalXml = R"(<App>
  <SoundCollections>
    <Collection name="Global">
      <Sound name="Wobble">sounds/interface/Wobble.mp3</Sound>
      <Sound name="Hello">%LANG%/sounds/hello.mp3</Sound>
    </Collection>
    <Collection name="Boings">
      <Sound name="a">sounds/b/a.mp3</Sound><Sound name="b">sounds/b/b.mp3</Sound><Sound name="c">%LANG%/c.mp3</Sound>
    </Collection>
  </SoundCollections>
  <Bitmaps>
    <Bitmap name="Pic">images/pic.png</Bitmap>
    <Bitmap name="Title" setup="true">%LANG%/images/title.png</Bitmap>
    <Bitmap name="Broken">images/missing.png</Bitmap>
  </Bitmaps>
  <Sheets>
    <Sheet name="Global" global="true">images/global/atlas</Sheet>
    <Sheet name="Plain">images/global/atlas</Sheet>
  </Sheets>
</App>)";

// Frame A: trimmed, 4 x 4 at 1, 2 in a 6 x 7 picture; B: untrimmed (its offset is ignored).
const char* const kAtlasJson = R"({"frames": {
  "A.png": {"frame": {"x": 0, "y": 0, "w": 4, "h": 4}, "rotated": false, "trimmed": true,
            "spriteSourceSize": {"x": 1, "y": 2, "w": 4, "h": 4}, "sourceSize": {"w": 6, "h": 7}},
  "B": {"frame": {"x": 4, "y": 0, "w": 4, "h": 4}, "trimmed": false,
        "spriteSourceSize": {"x": 3, "y": 3, "w": 4, "h": 4}, "sourceSize": {"w": 4, "h": 4}}},
  "meta": {"image": "atlas.png"}})";

// The two page names double as icon names: the load looks for a picture of each under
// images/icons. The words go in as ready XML, so an empty argument gives a language without
// substitutions.
std::string pageStrings(const std::string& words) {
    return "<Pages><InteractivePageOrder><Page>Page01</Page></InteractivePageOrder>"
           "<Page pageName=\"Menu\"/><Page pageName=\"Page01\"/><WordSubstitutions>" + words +
           "</WordSubstitutions></Pages>";
}

// Colours are ARGB with full alpha, so a pixel that reads 0 in the frame tests was left uncovered
// and cannot be mistaken for one of these.
constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

// Builds a small app folder on disk for each test and runs the real load against it. GlobalData,
// the options, the tracker and the audio device are static or shared, so what one test leaves
// behind would show in the next unless it is reset here.
class GlobalDataTest : public ShellFixture {
protected:
    // The base setup comes first because it provides the storage folder that the app folder's name
    // is made from. The files are written last, once app is known.
    void SetUp() override {
        ShellFixture::SetUp();
        // SDL picks its audio driver when audio starts, so a device that is already open must be
        // closed before the variable is set, and only then started again.
        pb::AudioDevice::shutdown();
        setenv("SDL_AUDIODRIVER", "nonexistent", 1);  // silent plays on app time
        pb::AudioDevice::init();
        // Runs off callbacks still queued from before, so they cannot fire in the middle of this
        // test's load.
        pb::FrameQueue::main().drain();
        // The folder sits beside the storage folder and not inside it, so that clearing storage
        // does not touch it; TearDown therefore removes it separately. It is also cleared here in
        // case an interrupted run left files in it.
        app = storage.string() + "-app";
        fs::remove_all(app);
        pb::Files::setAppFolder(app);
        GlobalData::Reset();
        pb::InstallTrackingExtension::instance().resetForTesting();
        App::Setup(nullptr, {});
        writeFixture();
    }
    // GlobalData lets go of its sounds and pictures before the audio device closes, and the queue
    // is drained after that so no callback outlives the fixture it captured. The base teardown
    // goes last, as it went first in SetUp.
    void TearDown() override {
        GlobalData::Reset();
        pb::InstallTrackingExtension::instance().resetForTesting();
        pb::AudioDevice::shutdown();
        pb::FrameQueue::main().drain();
        pb::Files::setAppFolder("");
        fs::remove_all(app);
        ShellFixture::TearDown();
    }

    // An existing file is replaced whole, which is how a test garbles a file that writeFixture has
    // already written.
    static void put(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // The bytes are WAV data whatever the file is called. The tests store them under .mp3 names,
    // so they rely on the decoder going by content and not by extension.
    static void putSound(const fs::path& path) {
        auto bytes = soundtest::wav(100);
        put(path, std::string(bytes.begin(), bytes.end()));
    }
    // With splitAt left at -1 the picture has one colour. Otherwise the columns from splitAt on
    // get the second colour: 8 wide split at 4 gives columns 0 to 3 in argb and 4 to 7 in right.
    // ASSERT_EQ returns from the function it stands in, so this helper has to return void, and a
    // failure leaves only the helper.
    static void putPicture(const fs::path& path, int w, int h, uint32_t argb, int splitAt = -1, uint32_t right = 0) {
        auto picture = pb::BitmapData::create(w, h, true, argb);
        if (splitAt >= 0) picture->fillRect({double(splitAt), 0, double(w - splitAt), double(h)}, right);
        fs::create_directories(path.parent_path());
        ASSERT_EQ(cairo_surface_write_to_png(picture->surface(), path.c_str()), CAIRO_STATUS_SUCCESS);
    }
    // A language folder with every file a load reads.
    static void putLanguage(const fs::path& folder, const std::string& words) {
        put(folder / "local.xml", kLocalXml);
        put(folder / "page_strings.xml", pageStrings(words));
        put(folder / "strings.xml", "<root><General><Ok>OK</Ok></General></root>");
        // Both lists hold the same single video, so the icon Vid1 is asked for whichever of them
        // the load reads.
        for (const char* list : {"subtitles_lite.xml", "subtitles.xml"})
            put(folder / list, "<Videos><Video index=\"0\" icon=\"Vid1\"/></Videos>");
        putSound(folder / "narration.mp3");
        putPicture(folder / "images" / "title.png", 3, 3, kGreen);
    }
    // Also called between the rounds of a loop, where it puts back the files that the previous
    // round garbled or deleted. It only writes: files a test added beside these stay.
    void writeFixture() {
        const fs::path a(app);
        put(a / "app.xml", kAppXml);
        putLanguage(a / "languages" / "en", "<Word name=\"1\">ONE</Word>");
        putSound(a / "sounds" / "interface" / "Wobble.mp3");
        putPicture(a / "images" / "pic.png", 2, 2, kGreen);
        for (const char* icon : {"Menu", "Page01", "Vid1"}) putPicture(a / "images" / "icons" / (std::string(icon) + ".png"), 4, 3, kBlue);
        // The left half is red and the right half blue, matching the two frames of kAtlasJson: A
        // is cut at x 0 and B at x 4, each 4 wide.
        putPicture(a / "images" / "global" / "atlas.png", 8, 4, kRed, 4, kBlue);
        put(a / "images" / "global" / "atlas.json", kAtlasJson);
    }

    // Starts a load and runs frames until it has called back (and a little beyond).
    void load(const std::string& language) {
        // The callback notes how many lines were traced by then. A line whose index is below that
        // number was logged before the callback, which is how the tests check the order.
        GlobalData::Init(language, [this] {
            ++callbacks;
            traceAtCallback = trace.size();
        });
        // The limit lets a load that never calls back fail a check instead of hanging. The loop
        // runs only while callbacks is 0, so a test that loads again without zeroing it gets just
        // the 20 frames of the next loop.
        for (int i = 0; i < 300 && callbacks == 0; ++i) pb::FrameQueue::main().drain();
        // These frames give a wrongly repeated callback the chance to show up in the count.
        for (int i = 0; i < 20; ++i) pb::FrameQueue::main().drain();
    }
public:
    // Public because the checks in the case tables call it through a GlobalDataTest reference, and
    // C++ does not let a derived test class reach a protected member that way. It counts lines, so
    // a line that holds the text twice adds 1.
    int count(const std::string& part) const {
        int n = 0;
        for (const auto& line : trace) n += line.find(part) != std::string::npos;
        return n;
    }
protected:
    // The file once the saves queued so far are written.
    std::string optionsFile() const {
        // Saves are queued, so without the flush the file could still hold the previous options.
        clsOptions::flush();
        std::ifstream in(storage / "Options.xml");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string app;
    int callbacks = 0;
    size_t traceAtCallback = 0;
};

// Runs its frames by hand instead of through load(), so it can check the moment right after Init
// and keep going long after the callback.
TEST_F(GlobalDataTest, LoadsTheThreeWavesInOrderAndCallsBackOnceAfterTheSheets) {
    GlobalData::Init("en", [this] {
        ++callbacks;
        traceAtCallback = trace.size();
    });
    EXPECT_EQ(callbacks, 0) << "Init returns at once";
    for (int i = 0; i < 300; ++i) pb::FrameQueue::main().drain();
    ASSERT_EQ(callbacks, 1);

    const int texts = tracedAt("Resources: settings and texts for 'en' loaded");
    const int facebook = tracedAt("Starting Facebook tracking");
    const int langs = tracedAt("Languages set to: en,es");
    // The six are the bitmaps Pic, Title and Broken from the local settings plus the icons Menu,
    // Page01 and Vid1. Broken is the one without a file.
    const int bitmaps = tracedAt("Resources: 5 of 6 bitmaps and icons loaded; missing Broken");
    const int sheets = tracedAt("Resources: 2 of 2 sprite sheets loaded");
    // Only the first position needs this check. tracedAt gives -1 for a missing line, and each
    // later position must be greater than the one before, so a missing line breaks the chain.
    ASSERT_GE(texts, 0);
    EXPECT_LT(texts, facebook);
    EXPECT_LT(facebook, langs);
    EXPECT_LT(langs, bitmaps);
    EXPECT_LT(bitmaps, sheets);
    EXPECT_LT(size_t(sheets), traceAtCallback) << "the callback comes after the sheets";
    EXPECT_EQ(tracedAt("Target language not up-to-date"), -1) << "English never looks for a pack marker";

    EXPECT_STREQ(GlobalData::appXML.name(), "App");
    EXPECT_STREQ(GlobalData::localXML.name(), "App");
    EXPECT_STREQ(GlobalData::pagesXML.name(), "Pages");
    EXPECT_STREQ(GlobalData::stringsXML.name(), "root");
    EXPECT_STREQ(GlobalData::videoXML.name(), "Videos");
    EXPECT_TRUE(GlobalData::narration);
    EXPECT_EQ(BookPage::xmlData, GlobalData::pagesXML) << "handed to the pages";
    EXPECT_EQ(ZND_BookPage::defaultVoiceover, GlobalData::narration);
    EXPECT_EQ(GlobalData::targetLang, "en");
    EXPECT_EQ(GlobalData::langFolder, "app:/_data/languages/en/");
    // The double slash is expected: langFolder already ends in one and the pages path begins with
    // another.
    EXPECT_EQ(GlobalData::pagesFolder, "app:/_data/languages/en//images/pages/");
    EXPECT_EQ(GlobalData::marketID, "id-" + kMarket) << "the first market of the build's name";
    EXPECT_EQ(GlobalData::appleRatingID, "apple-9");
    EXPECT_EQ(GlobalData::languages, (std::vector<std::string>{"en", "es"}));
    EXPECT_EQ(GlobalData::substitutions, (std::map<std::string, std::string>{{"1", "ONE"}}));
    // "%LANG%" paths: the language folder followed by the text's own slash.
    EXPECT_TRUE(GlobalData::getBitmap("Title"));
    // No hello.mp3 is written by the fixture, so this also shows that a named sound is registered
    // by its path alone, without its file being opened.
    ASSERT_TRUE(GlobalData::namedSound("Hello"));
    EXPECT_EQ(GlobalData::namedSound("Hello")->soundFile, "app:/_data/languages/en//sounds/hello.mp3");
    // A path without %LANG% gets "_data/" in front and no "app:/", unlike the language paths. The
    // test of the sample data relies on that form when it strips the prefix.
    EXPECT_EQ(GlobalData::namedSound("Wobble")->soundFile, "_data/sounds/interface/Wobble.mp3");
    EXPECT_EQ(*GlobalData::getSounds("Boings"),
              (std::vector<std::string>{"_data/sounds/b/a.mp3", "_data/sounds/b/b.mp3", "app:/_data/languages/en//c.mp3"}));

    for (int i = 0; i < 100; ++i) pb::FrameQueue::main().drain();
    EXPECT_EQ(callbacks, 1);
}

// Each case damages one file and checks two things: that the entry fed by it is empty, and that
// entries fed by other files are still there.
TEST_F(GlobalDataTest, AFileThatFailsLeavesItsEntryEmptyAndTheLoadStillCallsBack) {
    struct Case {
        const char* file;
        const char* garbled;  // null: the file is deleted
        std::function<void(GlobalDataTest&)> check;
    };
    const Case cases[] = {
        {"app.xml", nullptr,
         [](GlobalDataTest&) {
             EXPECT_FALSE(GlobalData::appXML);
             EXPECT_TRUE(GlobalData::languages.empty());
             EXPECT_EQ(GlobalData::marketID, "");
             // The list of bitmaps is in local.xml, so losing app.xml costs the languages and
             // market but not the pictures.
             EXPECT_TRUE(GlobalData::getBitmap("Pic"));
         }},
        {"app.xml", "<App><Languages>",
         [](GlobalDataTest&) { EXPECT_FALSE(GlobalData::appXML); }},
        {"languages/en/local.xml", "<App><Bitmaps><Bitmap name=\"Pic\">",
         [](GlobalDataTest& t) {
             EXPECT_FALSE(GlobalData::localXML);
             // Icon names come from the page and video lists, which are intact here, while Pic is
             // named only in the broken file.
             EXPECT_TRUE(GlobalData::getBitmap("Menu")) << "the icons still load";
             EXPECT_EQ(GlobalData::getBitmap("Pic"), nullptr);
             GlobalData::playSound("Wobble");
             EXPECT_EQ(t.count("Sound 'Wobble' not found!"), 1);
         }},
        {"languages/en/strings.xml", nullptr, [](GlobalDataTest&) { EXPECT_FALSE(GlobalData::stringsXML); }},
        {"languages/en/page_strings.xml", "", [](GlobalDataTest&) {
             EXPECT_FALSE(GlobalData::pagesXML);
             EXPECT_TRUE(GlobalData::substitutions.empty());
         }},
        {"languages/en/narration.mp3", "not a sound", [](GlobalDataTest&) { EXPECT_EQ(GlobalData::narration, nullptr); }},
        {"images/global/atlas.png", nullptr,
         [](GlobalDataTest& t) {
             EXPECT_EQ(GlobalData::getSheetBitmap("A"), nullptr);
             // The sheet was listed and then failed, so looking it up is not reported as an
             // unknown name. The failure was logged once, by the load.
             EXPECT_EQ(t.count("Sprite image sheet"), 0);
             EXPECT_EQ(t.count("Resources: sprite sheet 'Global': its picture could not be loaded"), 1);
         }},
        {"images/global/atlas.json",
         R"({"frames": {"A": {"frame": {"x": 0, "y": 0, "w": 4, "h": 4}, "sourceSize": {"w": 4, "h": 4}},
                        "Bad": {"frame": {"x": 0, "y": 0, "w": 4}, "sourceSize": {"w": 4, "h": 4}}}})",
         [](GlobalDataTest& t) {
             // Bad has no height in its rectangle. A leaves out "trimmed" altogether and is still
             // accepted, as an untrimmed frame.
             EXPECT_EQ(t.count("Resources: sprite sheet 'Global': frames without a usable rectangle or size: Bad"), 1);
             EXPECT_EQ(GlobalData::getSheetBitmap("Bad"), nullptr);
             EXPECT_TRUE(GlobalData::getSheetBitmap("A")) << "the good frames are still served";
         }},
        {"images/global/atlas.json", "{\"frames\": [", [](GlobalDataTest& t) {
             EXPECT_EQ(GlobalData::getSheetBitmap("A"), nullptr);
             // Both sheets read this one atlas, so a single broken file takes both down.
             EXPECT_EQ(t.count("Resources: 0 of 2 sprite sheets loaded"), 1);
         }},
    };
    // The order matters: Reset drops what the previous case loaded, writeFixture restores its
    // file, and only then is this case's file damaged.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.garbled ? " garbled" : " deleted"));
        GlobalData::Reset();
        trace.clear();
        callbacks = 0;
        writeFixture();
        // The test is on the pointer: any text, even an empty one, overwrites the file, and only
        // null deletes it.
        if (c.garbled) put(fs::path(app) / c.file, c.garbled);
        else fs::remove(fs::path(app) / c.file);
        load("en");
        EXPECT_EQ(callbacks, 1);
        // The line appears even when one of the texts failed, and only once: English has nothing
        // to fall back to, so the load is not started over.
        EXPECT_EQ(count("Resources: settings and texts for 'en' loaded"), 1);
        c.check(*this);
    }
}

// The same failures seen from the whole app: a real clsMain on a headless host, with
// GlobalData::Init as its resource load, has to get past the loading picture.
TEST_F(GlobalDataTest, BrokenSettingsOrLanguageFileDoNotKeepTheAppOnTheLoadingPicture) {
    for (const char* file : {"app.xml", "languages/en/local.xml"}) {
        SCOPED_TRACE(file);
        // A new clsMain is created in each round, so what the last one left in static members has
        // to go first.
        resetStatics();
        GlobalData::Reset();
        writeFixture();
        put(fs::path(app) / file, "<App><unclosed>");
        pb::HeadlessHost host(1024, 768);
        clsMain::Services services;
        services.loadResources = GlobalData::Init;
        auto main = clsMain::create(host.stage(), services);
        // Bounded, so a start that gets stuck ends in failed checks and not in an endless loop.
        for (int i = 0; i < 100 && !main->gc; ++i) host.step();
        EXPECT_TRUE(main->gc) << "Init ran";
        EXPECT_EQ(main->loader_mc, nullptr) << "the loading picture is gone";
        // The texts come from strings.xml, which is intact in both rounds, so they must arrive
        // although another file is broken.
        EXPECT_EQ(main->gStrings["General"]["Ok"], "OK");
    }
}

// In every case the load first reads the asked language's texts, then gives it up and runs again
// for English. The caller sees one callback, after the English load has finished.
TEST_F(GlobalDataTest, APackThatIsNotCurrentFallsBackToEnglishWithTheOptionSaved) {
    const fs::path es = storage / "languages" / "es";
    struct Case {
        const char* what;
        const char* code;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"no pack at all", "es", [] {}},
        {"a code the settings do not list", "fr", [] {}},
        {"a pack of an older version", "es", [&] {
             putLanguage(es, "");
             put(es / "Version_1.txt", "");
         }},
        {"a current pack whose texts are missing", "es", [&] {
             // The marker matches the version in app.xml, so the version check alone would accept
             // this pack. The missing strings.xml is what must turn it down.
             putLanguage(es, "");
             put(es / "Version_2.txt", "");
             fs::remove(es / "strings.xml");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GlobalData::Reset();
        // Removes the pack of the previous case before prepare builds the next one. Otherwise a
        // leftover Version file or text could decide the result.
        fs::remove_all(storage / "languages");
        trace.clear();
        callbacks = 0;
        c.prepare();
        // Set as if the reader had chosen this language, so the later check for "en" proves that
        // the load itself changed the option.
        clsOptions::language = c.code;
        load(c.code);
        EXPECT_EQ(callbacks, 1);
        const int asked = tracedAt(std::string("Resources: settings and texts for '") + c.code + "' loaded");
        const int fallback = tracedAt("Target language not up-to-date, switching back to English");
        const int english = tracedAt("Resources: settings and texts for 'en' loaded");
        EXPECT_GE(asked, 0);
        // Since asked is at least 0, these two comparisons also prove that the fallback and
        // English lines are present.
        EXPECT_LT(asked, fallback);
        EXPECT_LT(fallback, english);
        EXPECT_LT(size_t(tracedAt("Resources: 2 of 2 sprite sheets loaded")), traceAtCallback);
        // In a full load this line follows the texts. One occurrence means that the abandoned
        // language stopped at its texts and only English went on.
        EXPECT_EQ(count("Starting Facebook tracking"), 1) << "nothing else runs for the language left";
        EXPECT_EQ(clsOptions::language, "en");
        EXPECT_NE(optionsFile().find("<language>en</language>"), std::string::npos) << optionsFile();
        EXPECT_EQ(GlobalData::targetLang, "en");
        EXPECT_EQ(GlobalData::langFolder, "app:/_data/languages/en/");
        EXPECT_STREQ(GlobalData::stringsXML.name(), "root");
    }
}

// English is loaded first to fill the lookups, so the checks after the second load can tell
// replaced entries from ones merely added to.
TEST_F(GlobalDataTest, ACurrentPackLoadsFromStorageAndBringsItsOwnSubstitutions) {
    load("en");
    ASSERT_EQ(GlobalData::substitutions.count("1"), 1u);
    const fs::path es = storage / "languages" / "es";
    putLanguage(es, "<Word name=\"2\">DOS</Word>");
    put(es / "Version_2.txt", "");
    // The 14 characters of "images/pic.png" become "images/no.png", a file that does not exist.
    // Pic then fails in Spanish although the English load had it, so a stale English picture would
    // be noticed.
    put(es / "local.xml", std::string(kLocalXml).replace(std::string(kLocalXml).find("images/pic.png"), 14, "images/no.png"));
    // Needed before the second load: load() waits for the callback only while the count is 0.
    callbacks = 0;
    trace.clear();
    load("es");
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(tracedAt("Target language not up-to-date"), -1);
    EXPECT_EQ(GlobalData::langFolder, "app-storage:/languages/es/");
    EXPECT_EQ(BookPage::xmlData, GlobalData::pagesXML) << "the new language's texts reach the pages";
    EXPECT_EQ(GlobalData::pagesFolder, "app-storage:/languages/es//images/pages/");
    EXPECT_EQ(GlobalData::namedSound("Hello")->soundFile, "app-storage:/languages/es//sounds/hello.mp3");
    EXPECT_TRUE(GlobalData::getBitmap("Title")) << "the pack's own picture";
    EXPECT_EQ(GlobalData::getBitmap("Pic"), nullptr) << "replaced by the pack's entry, which failed";
    // The language left must not answer word taps in the new one.
    EXPECT_EQ(GlobalData::substitutions, (std::map<std::string, std::string>{{"2", "DOS"}}));
}

// Plays three runs of the app in one test: a new install, an older install that was not tracked
// yet, and an ordinary later run. The clsOptions values carry over between them as a saved file
// would.
TEST_F(GlobalDataTest, TheDeviceIsTrackedOncePerRunAndTheInstallOncePerInstall) {
    auto& tracker = pb::InstallTrackingExtension::instance();
    pb::SocialExtension::setSupportedForTesting(true);
    clsOptions::firstRun = true;
    load("en");
    EXPECT_EQ(count("Tracking install"), 1);
    EXPECT_EQ(count("Tracking update"), 0);
    EXPECT_EQ(GlobalData::appTracker, &tracker);
    EXPECT_TRUE(tracker.started());
    // The ID is the AdvertiserID text of app.xml, passed on as a string.
    EXPECT_EQ(tracker.advertiserId(), "42");
    EXPECT_TRUE(tracker.hasConversionKey());
    EXPECT_TRUE(tracker.deviceIdCollection());
    EXPECT_EQ(tracker.installEvents(), 1);
    EXPECT_EQ(GlobalData::userID.size(), 64u);
    EXPECT_EQ(tracker.userId(), GlobalData::userID);
    EXPECT_TRUE(clsOptions::deviceTracked);
    EXPECT_NE(optionsFile().find("<deviceTracked>1</deviceTracked>"), std::string::npos);
    EXPECT_LT(tracedAt("Tracking install"), tracedAt("InstallTracking: install event sent"));

    // A second load in the run: the install notice again, nothing else of the tracking.
    const std::string id = GlobalData::userID;
    // callbacks is still 1, so this load gets the fixed 20 frames only. They have to be enough for
    // it to reach the tracking lines counted below.
    load("en");
    EXPECT_EQ(count("Starting Facebook tracking"), 2);
    EXPECT_EQ(count("Install Message Sent!"), 2);
    EXPECT_EQ(count("User ID: obtained"), 1);
    EXPECT_EQ(tracker.installEvents(), 1);
    EXPECT_EQ(GlobalData::userID, id);
    // Goes through the trace of both loads, since it has not been cleared since the test began.
    for (const auto& line : trace) EXPECT_EQ(line.find(id), std::string::npos) << "the device id in the clear: " << line;

    // An options file from before the tracking: the update event, after which it is logged.
    GlobalData::Reset();
    // Together with GlobalData::Reset this stands for a new run of the app: the tracker starts
    // from nothing, and only the options remember the past.
    tracker.resetForTesting();
    trace.clear();
    clsOptions::firstRun = false;
    // With firstRun also false, this describes an install that has run before but was not yet
    // tracked, which calls for the update event and not the install event.
    clsOptions::deviceTracked = false;
    load("en");
    EXPECT_EQ(tracker.updateEvents(), 1);
    EXPECT_LT(tracedAt("InstallTracking: update event sent"), tracedAt("Tracking update"));
    EXPECT_EQ(GlobalData::userID, id) << "the same device";
    // Later runs send neither.
    GlobalData::Reset();
    // The options are left alone here, so what the previous load recorded in them decides that
    // nothing is sent.
    tracker.resetForTesting();
    trace.clear();
    load("en");
    EXPECT_EQ(count("Tracking install") + count("Tracking update"), 0);
    EXPECT_EQ(tracker.installEvents() + tracker.updateEvents(), 0);
    EXPECT_TRUE(tracker.started());
}

TEST_F(GlobalDataTest, LookupsShareBitmapsCopySheetFramesAndLogOnlyNamesNeverLoaded) {
    load("en");
    trace.clear();
    auto pic = GlobalData::getBitmap("Pic");
    ASSERT_TRUE(pic);
    EXPECT_EQ(GlobalData::getBitmap("Pic"), pic) << "one shared object";
    EXPECT_EQ(GlobalData::getBitmapData("Pic"), pic->bitmapData()) << "shared pixels";
    // The icons are 4 wide and Pic is 2, so the width tells whether the right picture came back.
    EXPECT_EQ(GlobalData::getBitmap("Page01")->bitmapData()->width(), 4) << "a page icon under its page name";
    EXPECT_TRUE(GlobalData::getBitmap("Vid1")) << "a video icon under its icon name";
    EXPECT_EQ(GlobalData::getBitmap("Broken"), nullptr);
    EXPECT_EQ(GlobalData::getBitmapData("Broken"), nullptr);
    // The message is put together only when the check fails, so front() is not reached while the
    // trace is empty.
    EXPECT_TRUE(trace.empty()) << "a failed file is not a miss: " << trace.front();
    EXPECT_EQ(GlobalData::getBitmap("Nope"), nullptr);
    EXPECT_EQ(GlobalData::getBitmapData("Never"), nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"Bitmap 'Nope' not found!", "Bitmap 'Never' not found!"}));

    trace.clear();
    // The atlas calls this frame "A.png" and the other one "B"; both are looked up without an
    // extension.
    auto a = GlobalData::getSheetBitmap("A");
    ASSERT_TRUE(a);
    EXPECT_NE(GlobalData::getSheetBitmap("A"), a) << "a new picture at each call";
    EXPECT_EQ(a->width(), 6);
    EXPECT_EQ(a->height(), 7);
    EXPECT_EQ(a->getPixel32(0, 0), 0u);
    EXPECT_EQ(a->getPixel32(1, 2), kRed);
    // A's 4 x 4 pixels are placed at 1, 2, so they cover columns 1 to 4 and rows 2 to 5. 4, 5 is
    // the last covered pixel and 5, 5 the first clear one beside it.
    EXPECT_EQ(a->getPixel32(4, 5), kRed);
    EXPECT_EQ(a->getPixel32(5, 5), 0u);
    auto b = GlobalData::getSheetBitmap("B", "Global");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->getPixel32(0, 0), kBlue) << "an untrimmed frame keeps offset 0, 0";
    // An unknown frame in a known sheet gives null without a log line. Only an unknown or
    // non-global sheet is logged, as the next checks show.
    EXPECT_EQ(GlobalData::getSheetBitmap("Nope"), nullptr);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(GlobalData::getSheetBitmap("A", "Plain"), nullptr) << "loaded, but not a global sheet";
    EXPECT_EQ(GlobalData::getSheetBitmap("A", "Other"), nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"Sprite image sheet 'Plain' not found!",
                                               "Sprite image sheet 'Other' not found!"}));

    trace.clear();
    ASSERT_TRUE(GlobalData::getSounds("Global"));
    // The collection exists, but its sounds are served by name through namedSound, so its list is
    // empty and not null.
    EXPECT_TRUE(GlobalData::getSounds("Global")->empty());
    EXPECT_EQ(GlobalData::getSounds("Boings"), GlobalData::getSounds("Boings")) << "the stored list itself";
    // The result follows the order of the indices: 2 picks c and 0 picks a. It is a new list, so
    // the stored one is not changed.
    auto picked = GlobalData::getSounds("Boings", std::vector<int>{2, 0});
    EXPECT_EQ(*picked, (std::vector<std::string>{"app:/_data/languages/en//c.mp3", "_data/sounds/b/a.mp3"}));
    EXPECT_NE(picked, GlobalData::getSounds("Boings"));
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(GlobalData::getSounds("Nope"), nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"Sound collection 'Nope' not found!"}));
}

TEST_F(GlobalDataTest, NamedSoundsLoadOnTheirFirstPlayOnTheSoundBus) {
    load("en");
    auto wobble = GlobalData::namedSound("Wobble");
    ASSERT_TRUE(wobble);
    EXPECT_EQ(wobble->bus(), App::soundVolume);
    EXPECT_FALSE(wobble->sound) << "not loaded by the resource load";
    EXPECT_FALSE(wobble->isLoading());
    GlobalData::playSound("Wobble");
    // The first play only starts the loading of the file, and these frames let it finish and the
    // sound begin.
    for (int i = 0; i < 20; ++i) pb::FrameQueue::main().drain();
    EXPECT_TRUE(wobble->isRunning());
    trace.clear();
    GlobalData::playSound("Nope");
    EXPECT_EQ(trace, (std::vector<std::string>{"Sound 'Nope' not found!"}));
}

// "Setup" covers the page and video icons and the bitmaps marked setup in local.xml, here Menu,
// Page01, Vid1 and Title.
TEST_F(GlobalDataTest, TrashSetupFreesTheIconsAndSetupBitmapsOnly) {
    load("en");
    auto icon = GlobalData::getBitmapData("Menu");
    ASSERT_TRUE(icon);
    trace.clear();
    GlobalData::TrashSetup();
    EXPECT_FALSE(icon->disposed()) << "a holder of the picture (a menu's thumbnail) keeps it";
    // The one remaining reference is the variable icon itself. A higher count would mean that a
    // lookup still keeps the pixels in memory.
    EXPECT_EQ(icon.use_count(), 1) << "the lookups let go of it, so it goes with its last holder";
    for (const char* name : {"Menu", "Page01", "Vid1", "Title"}) {
        EXPECT_EQ(GlobalData::getBitmap(name), nullptr) << name;
        EXPECT_EQ(GlobalData::getBitmapData(name), nullptr) << name;
    }
    EXPECT_TRUE(trace.empty()) << "freed entries are not misses";
    EXPECT_TRUE(GlobalData::getBitmap("Pic"));
    // A later load brings them back.
    load("en");
    EXPECT_TRUE(GlobalData::getBitmap("Menu"));
    EXPECT_TRUE(GlobalData::getBitmap("Title"));
}

// Loads the app's sample data in place of the small fixture. The expected totals follow that data,
// so adding a bitmap, an icon or a sheet to it means changing them here.
TEST_F(GlobalDataTest, TheSampleDataLoadsWhole) {
    pb::Files::setAppFolder("");
    load("en");
    ASSERT_EQ(callbacks, 1);
    EXPECT_EQ(count("could not load"), 0);
    EXPECT_EQ(count("Resources: 27 of 27 bitmaps and icons loaded"), 1);
    EXPECT_EQ(count("Resources: 1 of 1 sprite sheets loaded"), 1);
    EXPECT_TRUE(GlobalData::narration);
    for (const char* name : {"Button_Generic", "Dialog_Open", "Game_Adults_Cheer", "Game_Children_Aww",
                             "Game_Children_Yay", "Game_Complete", "HUD_Games", "HUD_Options", "HUD_Pages",
                             "HUD_Slide_Down", "HUD_Slide_Up", "HUD_Videos", "MainMenu_Mode_Select",
                             "PageFlip_Back", "PageFlip_Next", "Wobble"}) {
        auto sound = GlobalData::namedSound(name);
        ASSERT_TRUE(sound) << name;
        // Six characters are the length of "_data/", since Files wants the path below the app
        // root: "_data/sounds/interface/Wobble.mp3" becomes "sounds/interface/Wobble.mp3". This
        // fits only sounds whose path has no %LANG%, because those start with a longer prefix.
        EXPECT_TRUE(pb::Files::exists(pb::Files::Root::App, sound->soundFile.substr(6))) << sound->soundFile;
    }
    for (const char* name : {"MainMenu_Zindle", "MainMenu_Title1", "Navbar_Home", "Textbox", "Menu", "Page04"})
        EXPECT_TRUE(GlobalData::getBitmap(name)) << name;
    auto arrow = GlobalData::getSheetBitmap("Arrow_Left_s");
    ASSERT_TRUE(arrow);
    EXPECT_EQ(arrow->width(), 90);
    EXPECT_EQ(arrow->height(), 90);
    for (const char* frame : {"Dialog_Button_Normal_s", "Dialog_Close_h", "Games_ProgressBar", "Dialog_Main"})
        EXPECT_TRUE(GlobalData::getSheetBitmap(frame)) << frame;
    auto strings = clsXMLtoDict().Convert(GlobalData::stringsXML);
    ASSERT_TRUE(strings);
    EXPECT_TRUE(strings->contains("Messages"));
    std::map<std::string, std::string> words;
    for (auto word : GlobalData::pagesXML.child("WordSubstitutions").children("Word"))
        words[word.attribute("name").value()] = word.text().get();
    // Without this check two empty maps would compare equal and the next line would prove nothing.
    EXPECT_FALSE(words.empty());
    EXPECT_EQ(GlobalData::substitutions, words);
}

}  // namespace

TEST_F(GlobalDataTest, APictureOrAtlasFrameBeyondTheSizeLimitIsRefusedAndTheRestLoads) {
    const fs::path a(app);
    // A picture 40000 pixels wide (beyond cairo's limit too), in the smallest format the decoder reads.
    std::string wide = "P6\n40000 1\n255\n" + std::string(40000 * 3, '\x40');
    // The file keeps its .png name although it holds the other format, so the size is refused only
    // if the decoder recognises the content.
    put(a / "images" / "pic.png", wide);
    std::string atlas = kAtlasJson;
    // Puts the new frame in front of B: the three characters "B" with their quotes are replaced by
    // the whole Huge entry followed by the same three characters, which keeps the JSON valid.
    atlas.replace(atlas.find("\"B\""), 3,
                  R"("Huge": {"frame": {"x": 0, "y": 0, "w": 4, "h": 4}, "sourceSize": {"w": 40000, "h": 4}}, "B")");
    put(a / "images" / "global" / "atlas.json", atlas);
    load("en");
    ASSERT_EQ(callbacks, 1);
    EXPECT_EQ(GlobalData::getBitmap("Pic"), nullptr);
    EXPECT_EQ(count("a picture of 40000x1 is larger than the largest picture (16384x16384)"), 1);
    // Huge takes only 4 x 4 pixels from the atlas. It is refused for its sourceSize of 40000, the
    // width of the picture a lookup would have to create.
    EXPECT_EQ(count("sprite sheet 'Global': frames larger than the largest picture (16384x16384): Huge"), 1);
    trace.clear();
    EXPECT_EQ(GlobalData::getSheetBitmap("Huge"), nullptr);
    ASSERT_TRUE(GlobalData::getSheetBitmap("A")) << "the other frames of the sheet still serve";
    EXPECT_TRUE(GlobalData::getBitmap("Title"));
    // Looking up Huge logs nothing, because the load has already reported it and its sheet is
    // still known.
    EXPECT_TRUE(trace.empty());
}
