// Language packs on the app as it ships: the Spanish flag, the prompt, the age gate, the download
// with its progress bar from a local server, the install, the switch (texts, narration, main menu)
// and a restart still in Spanish; every way a download can fail leaves English with a message box
// and a retry that works; Cancel cancels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "asData/GlobalData.h"
#include "asData/clsOptions.h"
#include "book/ReaderBox.h"
#include "book/ZND_BookPage.h"
#include "kit/Captcha.h"
#include "kit/GateInput.h"
#include "kit/clsMsgBox.h"
#include "menus/ZND_MainMenu.h"
#include "platform/BitmapData.h"
#include "platform/Files.h"
#include "platform/HeadlessHost.h"
#include "platform/TestHttpServer.h"
#include "platform/ZipReader.h"
#include "shell/BookApp.h"
#include "shell/LanguageDownloader.h"
#include "shell/LanguagePack.h"
#include "shell/clsPages.h"
#include "support/ShippedAppFixture.h"
#include "support/ZipMaker.h"

namespace fs = std::filesystem;
using pb::test::TestHttpServer;

namespace {

const char* const kShippedRemote = "https://127.0.0.1:9/sample-remote/";
const char* const kPackPath = "/remote/languages/samplebook/es.zip";

std::string samplePack() {
    const char* root = std::getenv("PB_SOURCE_DIR");
    const fs::path dir = root ? fs::path(root) / "tests" : fs::path(__FILE__).parent_path().parent_path();
    return pb::test::slurp(dir / "data" / "packs" / "es.zip");
}

class LanguagePackEndToEndTest : public ShippedAppFixture {
protected:
    void SetUp() override {
        ShippedAppFixture::SetUp();
        Captcha::Reset();
        pack = samplePack();
        ASSERT_GT(pack.size(), 10000u) << "the sample pack is missing; run tools/make_sample_data.py";
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        const fs::path tmp = fs::temp_directory_path();
        shots = tmp / ("pb-lang-shots-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(shots);
        fs::create_directories(shots);
        // The shipped data with its remote folder moved to this test's server: a build setting.
        appDir = tmp / ("pb-lang-app-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(appDir);
        fs::copy(pb::Files::appFolder(), appDir, fs::copy_options::recursive);
        port = TestHttpServer::closedPort();
        std::string settings = pb::test::slurp(appDir / "app.xml");
        const std::string remote = "http://127.0.0.1:" + std::to_string(port) + "/remote/";
        for (size_t at; (at = settings.find(kShippedRemote)) != std::string::npos;)
            settings.replace(at, std::string(kShippedRemote).size(), remote);
        std::ofstream(appDir / "app.xml", std::ios::binary) << settings;
        appEnv.emplace("PB_APP_DIR", appDir.string());
        serve({200, pack});
    }
    void TearDown() override {
        ShippedAppFixture::TearDown();
        server.reset();
        LanguageDownloader::stallSeconds = 20;
        Captcha::Reset();
        appEnv.reset();
        fs::remove_all(appDir);
        if (!std::getenv("PB_E2E_KEEP_SHOTS")) fs::remove_all(shots);
    }

    // The server (made when missing) answers the pack's address with `response`.
    void serve(TestHttpServer::Response response) {
        if (!server) server.emplace(port);
        server->route(kPackPath, std::move(response));
    }

    void startApp() {
        main = BookApp::start(host.stage());
        ASSERT_TRUE(stepUntil([&] { return menu() && menu()->isRunning() && !main->cSplashScreens && !main->bmBlack; },
                              30))
            << "the main menu did not show";
    }
    // The app as it ends: the app and every static service gone, the saved files kept.
    void stopApp() {
        if (auto parent = main->parent()) parent->removeChild(main.get());
        main.reset();
        GlobalData::Reset();
        Captcha::Reset();
        clsOptions::ResetToDefaults();
    }
    std::shared_ptr<ZND_MainMenu> menu() const {
        return main ? std::dynamic_pointer_cast<ZND_MainMenu>(main->cMainMenu) : nullptr;
    }
    // Frames at a gentle pace, so transfers and file loads (real time) keep up.
    bool stepUntil(const std::function<bool()>& done, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            host.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void tap(const pb::DisplayObject& object) {
        const pb::Rect r = object.getBounds(&host.stage());
        host.press(r.x + r.width / 2, r.y + r.height / 2);
        host.release(r.x + r.width / 2, r.y + r.height / 2);
    }
    std::shared_ptr<clsMsgBox> topBox() const {
        return main && !main->Modal.empty() ? std::dynamic_pointer_cast<clsMsgBox>(main->Modal.back()) : nullptr;
    }
    // Waits for the box of that id on top and gives it.
    std::shared_ptr<clsMsgBox> waitForBox(const std::string& id, double seconds = 10) {
        stepUntil([&] { return topBox() && topBox()->Msgbox_Id == id; }, seconds);
        auto box = topBox();
        EXPECT_TRUE(box && box->Msgbox_Id == id) << "no box '" << id << "'; on top: "
                                                 << (box ? box->Msgbox_Id : std::string("nothing"));
        return box && box->Msgbox_Id == id ? box : nullptr;
    }
    void tapFlag(const std::string& code) {
        auto m = menu();
        ASSERT_TRUE(m);
        for (auto& button : m->LanguageButtons)
            if (button->name() == code) return tap(*button);
        FAIL() << "no flag " << code;
    }
    // An adult's year typed into the gate, then its Ok.
    void passGate() {
        ASSERT_TRUE(stepUntil([] { return Captcha::isOpen(); }, 5));
        auto field = Captcha::entryClip()->txtInput;
        tap(*field);
        const std::time_t now = std::time(nullptr);
        host.text(std::to_string(std::localtime(&now)->tm_year + 1900 - 40));
        tap(*Captcha::box()->button1());
        ASSERT_FALSE(Captcha::isOpen());
    }
    // Flag, prompt "Yes", age gate: the download starts.
    void askForSpanish() {
        tapFlag("es");
        auto prompt = waitForBox("DownloadPrompt");
        ASSERT_TRUE(prompt);
        tap(*prompt->button1());
        passGate();
    }
    int packRequests() const {
        int n = 0;
        for (const auto& path : server->requests()) n += path.find("/languages/") != std::string::npos;
        return n;
    }
    bool inSpanish() const {
        return !main->languageShield && clsOptions::language == "es" && GlobalData::targetLang == "es" &&
               main->gStrings["Navbar"]["Home"] == "Inicio";
    }
    void expectEnglishAndNoPack() {
        EXPECT_EQ(clsOptions::language, "en");
        EXPECT_EQ(GlobalData::targetLang, "en");
        EXPECT_EQ(main->gStrings["Navbar"]["Home"], "Home");
        EXPECT_FALSE(fs::exists(storage / "languages" / "es"));
        EXPECT_FALSE(fs::exists(storage / LanguagePack::stagingOf("es")));
    }
    pb::BitmapDataPtr shot(const std::string& name) {
        const fs::path path = shots / (name + ".png");
        EXPECT_TRUE(host.saveScreenshot(path.string()));
        return pb::BitmapData::load(path.string());
    }

    pb::HeadlessHost host{1024, 768};
    std::string pack;
    int port = 0;
    std::optional<TestHttpServer> server;
    fs::path appDir, shots;
    std::optional<ScopedEnv> appEnv;
};

// How many pixels of the picture `name` of the pack, shown by `shown`, are on the screenshot.
double shareShown(const pb::BitmapData& screen, const pb::DisplayObject& shown, const pb::BitmapData& picture) {
    int same = 0, compared = 0;
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3) {
            const uint32_t want = picture.getPixel32(x, y);
            if ((want >> 24) < 0xF8) continue;
            const pb::Point at = shown.localToGlobal({x + 0.5, y + 0.5});
            if (at.x < 0 || at.y < 0 || at.x >= screen.width() || at.y >= screen.height()) continue;
            ++compared;
            const uint32_t got = screen.getPixel32(int(at.x), int(at.y));
            bool close = true;
            for (int s : {0, 8, 16}) close = close && std::abs(int((got >> s) & 0xFF) - int((want >> s) & 0xFF)) <= 4;
            same += close;
        }
    return compared ? double(same) / compared : 0;
}

}  // namespace

TEST_F(LanguagePackEndToEndTest, TheSpanishFlagDownloadsInstallsAndSwitchesAndARestartStaysSpanish) {
    // Slow enough to see the bar move: four parts a little apart.
    serve({.body = pack, .pieces = 4, .pieceDelayMs = 150});
    startApp();
    EXPECT_EQ(menu()->btnHelp->text(), "Help");
    ASSERT_TRUE(GlobalData::narration);
    const double englishNarration = GlobalData::narration->lengthMs();
    shot("01-menu-english");

    tapFlag("es");
    auto prompt = waitForBox("DownloadPrompt");
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->title()->text(), "Espa\u00f1ol") << "titled with the language's name";
    tap(*prompt->button1());
    passGate();

    auto progress = waitForBox("DownloadProgress");
    ASSERT_TRUE(progress);
    auto downloader = LanguageDownloader::running();
    ASSERT_TRUE(downloader && downloader->prog);
    EXPECT_EQ(downloader->prog->parent(), progress->Msgbox.get());
    ASSERT_TRUE(stepUntil([&] { return downloader->prog && downloader->prog->scale() > 0; }, 10));
    const double part = downloader->prog->scale();
    EXPECT_LT(part, 1);
    host.step(20);  // the fill glides there
    shot("02-downloading");
    EXPECT_EQ(packRequests(), 1);

    auto installing = waitForBox("Unpacking");
    ASSERT_TRUE(installing && downloader->prog);
    ASSERT_TRUE(stepUntil([&] { return downloader->index > 30; }, 10));
    host.step(10);
    shot("03-installing");
    EXPECT_GT(downloader->prog->shownScale(), 0.2);
    downloader.reset();

    // While the texts reload, a shield over the app catches every tap: the English flag does nothing.
    ASSERT_TRUE(stepUntil([&] { return main->languageShield != nullptr; }, 10));
    EXPECT_TRUE(main->Modal.empty()) << "the install box closed";
    trace.clear();
    tapFlag("en");
    EXPECT_EQ(tracedAt("Clicked language"), -1);
    ASSERT_TRUE(stepUntil([&] { return inSpanish(); }, 30)) << "the switch did not end in Spanish";
    EXPECT_FALSE(main->languageShield);
    EXPECT_TRUE(main->Modal.empty());
    EXPECT_FALSE(LanguageDownloader::running());
    EXPECT_EQ(GlobalData::langFolder, "app-storage:/languages/es/");
    EXPECT_TRUE(fs::exists(storage / "languages/es/Version_1.txt"));
    EXPECT_TRUE(ZND_BookPage::defaultVoiceover) << "the Spanish narration";
    EXPECT_EQ(menu()->btnHelp->text(), "Ayuda") << "the main menu was rebuilt";
    EXPECT_EQ(std::string(GlobalData::pagesXML.find_child_by_attribute("Page", "pageName", "Page01")
                              .child_value("PageText")).rfind("Pip el erizo", 0), 0u);
    host.step(30);
    auto spanishMenu = shot("04-menu-spanish");
    auto title = pb::BitmapData::load((storage / "languages/es/images/MainMenu_Title1.png").string());
    ASSERT_TRUE(spanishMenu && title && !menu()->TitleImages.empty() && menu()->TitleImages[0]->numChildren() > 0);
    EXPECT_GT(shareShown(*spanishMenu, *menu()->TitleImages[0]->getChildAt(0), *title), 0.9)
        << "the Spanish title picture shows";

    // The book in Spanish: the star turns to the first page, whose narration box holds the Spanish
    // text and whose narration is the pack's own recording.
    ASSERT_TRUE(GlobalData::narration && ZND_BookPage::defaultVoiceover == GlobalData::narration);
    EXPECT_GT(GlobalData::narration->lengthMs(), 10000);
    EXPECT_NE(GlobalData::narration->lengthMs(), englishNarration);
    tap(*menu()->btnReadToMe);
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == 0 && !main->cPages->AutoPageTurn_InProgress; }, 30));
    auto page = main->cPages->CurrentPage;
    ASSERT_TRUE(page && !page->readers.empty());
    EXPECT_EQ(page->readers[0]->getWord(0), "Pip");
    EXPECT_EQ(page->readers[0]->getWord(1), "el");
    EXPECT_EQ(page->readers[0]->getWord(2), "erizo");
    host.step(10);
    shot("05-first-page-spanish");
    page.reset();

    // A restart finds the saved choice and the installed pack: Spanish at once, nothing fetched.
    stopApp();
    startApp();
    EXPECT_TRUE(inSpanish());
    EXPECT_EQ(menu()->btnHelp->text(), "Ayuda");
    EXPECT_EQ(packRequests(), 1) << "nothing fetched again";
    host.step(30);
    auto restarted = shot("06-restarted-spanish");
    ASSERT_TRUE(restarted);
    ASSERT_FALSE(menu()->TitleImages.empty());
    EXPECT_GT(shareShown(*restarted, *menu()->TitleImages[0]->getChildAt(0), *title), 0.9);

    // English comes back at once, with no prompt.
    tapFlag("en");
    ASSERT_TRUE(stepUntil([&] { return !main->languageShield && GlobalData::targetLang == "en"; }, 30));
    EXPECT_TRUE(main->Modal.empty());
    EXPECT_EQ(menu()->btnHelp->text(), "Help");
}

TEST_F(LanguagePackEndToEndTest, EveryFailedDownloadLeavesEnglishWithAMessageAndARetryWorks) {
    LanguageDownloader::stallSeconds = 1;
    std::string damaged = pack;
    for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 64; ++i) damaged[i] = char(damaged[i] ^ 0x5A);
    struct Case {
        const char* what;
        std::optional<TestHttpServer::Response> response;  // none: nothing listens on the port
        const char* logged;
    };
    const Case cases[] = {
        {"404", TestHttpServer::Response{404, "not here"}, "Language pack download failed: HTTP 404"},
        {"closed port", std::nullopt, "Language pack download failed: "},
        {"server stops answering half-way", TestHttpServer::Response{.body = pack, .pieces = 2, .pieceDelayMs = 60000},
         "Language pack download failed: "},
        {"download cut short", TestHttpServer::Response{.body = pack, .cutAfter = long(pack.size() / 3)},
         "Language pack download failed: "},
        {"truncated pack", TestHttpServer::Response{200, pack.substr(0, pack.size() / 2)}, "Unzip error: "},
        {"corrupt pack", TestHttpServer::Response{200, damaged}, "Unzip error: "},
        {"not a pack at all", TestHttpServer::Response{200, "<html>captive portal</html>"}, "Unzip error: "},
        {"empty archive", TestHttpServer::Response{200, ""}, "Unzip error: "},
    };
    startApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.response) serve(*c.response);
        else server.reset();
        trace.clear();
        askForSpanish();
        auto error = waitForBox("DownloadError", 20);
        ASSERT_TRUE(error);
        EXPECT_GE(tracedAt(c.logged), 0) << "no line starting '" << c.logged << "'";
        expectEnglishAndNoPack();

        // The same server answering properly: "Yes" fetches again, without a second age gate.
        serve({200, pack});
        tap(*error->button1());
        EXPECT_FALSE(Captcha::isOpen());
        ASSERT_TRUE(waitForBox("DownloadProgress"));
        ASSERT_TRUE(stepUntil([&] { return inSpanish(); }, 30)) << "the retry did not switch";

        // Back to English and no pack, for the next case.
        tapFlag("en");
        ASSERT_TRUE(stepUntil([&] { return !main->languageShield && GlobalData::targetLang == "en"; }, 30));
        pb::Files::remove("languages/es");
    }
}

TEST_F(LanguagePackEndToEndTest, CancelStopsTheDownloadOrTheInstallAndKeepsTheLanguage) {
    startApp();
    {
        SCOPED_TRACE("cancel while downloading");
        serve({.body = pack, .pieces = 8, .pieceDelayMs = 60000});
        askForSpanish();
        auto progress = waitForBox("DownloadProgress");
        ASSERT_TRUE(progress);
        ASSERT_TRUE(stepUntil([] { return LanguageDownloader::running()->prog->scale() > 0; }, 10));
        tap(*progress->button1());
        EXPECT_FALSE(LanguageDownloader::running());
        host.step(60);
        EXPECT_TRUE(main->Modal.empty()) << "no error box after a Cancel";
        expectEnglishAndNoPack();
    }
    {
        SCOPED_TRACE("cancel while installing, by the close button");
        serve({200, pack});
        askForSpanish();
        auto installing = waitForBox("Unpacking");
        ASSERT_TRUE(installing);
        // The download ended in the frame the install box opened: the first entry is written two
        // frames later, each further one a frame after the one before.
        auto downloader = LanguageDownloader::running();
        ASSERT_TRUE(downloader);
        EXPECT_EQ(downloader->numFiles, 74);
        host.step();
        EXPECT_EQ(downloader->index, 0);
        host.step();
        EXPECT_EQ(downloader->index, 1);
        host.step(3);
        EXPECT_EQ(downloader->index, 4);
        EXPECT_TRUE(fs::exists(storage / LanguagePack::stagingOf("es")));
        ASSERT_TRUE(installing->cancelButton());
        tap(*installing->cancelButton());
        downloader.reset();
        EXPECT_FALSE(LanguageDownloader::running());
        host.step(120);
        EXPECT_TRUE(main->Modal.empty());
        expectEnglishAndNoPack();
    }
    {
        SCOPED_TRACE("a later download still works");
        serve({200, pack});
        askForSpanish();
        ASSERT_TRUE(stepUntil([&] { return inSpanish(); }, 30));
    }
}

TEST_F(LanguagePackEndToEndTest, AnOutOfDatePackOffersTheUpdateAndFetchesThePatch) {
    // A pack of an older version: its folder exists, the marker of the current version does not.
    pb::Files::writeText("languages/es/Version_0.txt", "0");
    pb::Files::writeText("languages/es/local.xml", "<App/>");
    server->route("/remote/languages/samplebook/es_patch.zip", {200, pack});
    startApp();
    EXPECT_EQ(GlobalData::targetLang, "en");
    tapFlag("es");
    auto prompt = waitForBox("DownloadPrompt");
    ASSERT_TRUE(prompt);
    EXPECT_NE(prompt->prompt()->text().find("newer version"), std::string::npos) << "the update prompt";
    tap(*prompt->button1());
    passGate();
    ASSERT_TRUE(stepUntil([&] { return inSpanish(); }, 30));
    const auto asked = server->requests();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "/remote/languages/samplebook/es_patch.zip"), asked.end());
    EXPECT_EQ(packRequests(), 1) << "the patch alone";
    EXPECT_FALSE(fs::exists(storage / "languages/es/Version_0.txt")) << "the old pack was replaced whole";
}

TEST_F(LanguagePackEndToEndTest, CodesAndFileNamesFromOutsideNeverReachBeyondAppStorage) {
    // A picture just outside app storage, and a pack whose local.xml climbs out to it and out of
    // the application folder.
    const fs::path outside = storage.parent_path() / (storage.filename().string() + "-outside.png");
    fs::copy_file(appDir / "images/icons/Menu.png", outside, fs::copy_options::overwrite_existing);
    const std::string climb = "../../../" + outside.filename().string();
    pb::ZipReader sample;
    ASSERT_TRUE(sample.openBytes(std::vector<uint8_t>(pack.begin(), pack.end())));
    std::vector<pb::test::ZipItem> items;
    for (const auto& e : sample.entries()) {
        if (e.isFolder) continue;
        auto bytes = sample.read(e.index);
        ASSERT_TRUE(bytes);
        std::string content(bytes->begin(), bytes->end());
        if (e.name == "es/local.xml") {
            const std::string extra = "<Bitmap name=\"Climber\">%LANG%/" + climb + "</Bitmap><Bitmap name=\"DataClimber\">" +
                                      climb + climb + "</Bitmap>";
            content.insert(content.find("<Bitmaps>") + 9, extra);
        }
        items.push_back({e.name, content});
    }
    const fs::path hostile = storage.parent_path() / (storage.filename().string() + "-hostile.zip");
    pb::test::makeZip(hostile, items);
    serve({200, pb::test::slurp(hostile)});
    fs::remove(hostile);

    startApp();
    askForSpanish();
    ASSERT_TRUE(stepUntil([&] { return inSpanish(); }, 30));
    EXPECT_FALSE(GlobalData::getBitmap("Climber")) << "a pack's file name climbing out of storage loads nothing";
    EXPECT_FALSE(GlobalData::getBitmap("DataClimber"));
    EXPECT_TRUE(GlobalData::getBitmap("MainMenu_Title1")) << "the pack's own files load";
    fs::remove(outside);

    // A hand-edited saved language that would name a folder elsewhere is never used for one; a
    // code app.xml does not offer falls back even with a folder and a marker of its own.
    for (const char* code : {"../..", "es/../../x", "fr"}) {
        SCOPED_TRACE(code);
        stopApp();
        pb::Files::writeText("languages/fr/Version_.txt", "");
        clsOptions::language = code;
        clsOptions::Save();
        clsOptions::ResetToDefaults();
        startApp();
        EXPECT_EQ(GlobalData::targetLang, "en");
        EXPECT_EQ(clsOptions::language, "en");
        EXPECT_EQ(GlobalData::langFolder, "app:/_data/languages/en/");
    }
}
