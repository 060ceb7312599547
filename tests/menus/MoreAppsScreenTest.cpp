// The more-apps screen in the app as it ships, with its list and icons served by a local server:
// the main menu's button fades in once the list is stored, the screen scrolls through the apps and
// opens their store pages behind the age gate, closes, never opens without a list, and serves
// the stored copy when the server is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "asData/GlobalData.h"
#include "kit/Captcha.h"
#include "kit/DeviceInfo.h"
#include "kit/Utils.h"
#include "menus/MenuAppFixture.h"
#include "menus/MoreApps.h"
#include "menus/clsMainMenu.h"
#include "menus/mcNavBar.h"
#include "platform/BitmapData.h"
#include "platform/Files.h"
#include "platform/UrlOpener.h"
#include "../platform/TestHttpServer.h"
#include "support/ScopedEnv.h"

namespace fs = std::filesystem;
using pb::test::TestHttpServer;

namespace {

// A square icon: a coloured field with a lighter inset, so each app can be told apart on screen.
std::string iconPng(int size, uint32_t rgb) {
    auto picture = pb::BitmapData::create(size, size, false, 0xFF000000 | rgb);
    const double inset = size / 4.0;
    picture->fillRect({inset, inset, size - 2 * inset, size - 2 * inset}, 0xFFFFFFFF);
    picture->fillRect({inset * 1.5, inset * 1.5, size - 3 * inset, size - 3 * inset}, 0xFF000000 | rgb);
    auto bytes = picture->encodePng();
    return std::string(bytes.begin(), bytes.end());
}

struct ListedApp {
    const char* sku;
    const char* name;
    uint32_t colour;
};
// This app first (left out of the screen), then eight others: a featured cell and seven cells,
// four rows, taller than the screen's window.
const ListedApp kApps[] = {{"samplebook", "This Book", 0x888888},      {"moon", "Moon Garden", 0x3B6FD4},
                           {"tiger", "Tiger Tales", 0xE08A1E},          {"sea", "Under the Sea", 0x1FA39A},
                           {"robot", "Robot Friends", 0x9A4FCF},        {"farm", "Farm Day", 0x6DB33F},
                           {"stars", "Counting Stars", 0xD4B01F},       {"train", "Little Train", 0xC8383C},
                           {"bees", "Busy Bees", 0xE5C22B}};

class MoreAppsScreenTest : public MenuAppFixture {
protected:
    bool runToMenu() const override { return false; }
    void beforeStart() override {
        for (const auto& a : kApps) {
            server.route(std::string("/icons/") + a.sku + ".png", {200, iconPng(96, a.colour)});
            server.route(std::string("/icons/") + a.sku + "_top.png", {200, iconPng(180, a.colour)});
        }
        server.route("/remote/moreapps_en.xml", {200, listXml()});
        writeAppFolder(server.url("/remote/"));
        pb::UrlOpener::setRecorder([this](const std::string& url) { opened.push_back(url); });
    }
    void TearDown() override {
        Captcha::Reset();
        pb::UrlOpener::setRecorder({});
        MenuAppFixture::TearDown();
        MoreApps::Reset();
        appEnv.reset();
        fs::remove_all(appFolder);
    }

    std::string listXml(size_t count = std::size(kApps)) const {
        std::ostringstream x;
        x << "<MoreApps><Version>2</Version><IconFolder>" << server.url("/icons/") << "</IconFolder>"
          << "<HeaderTop>More books to read</HeaderTop><HeaderBottom>from the same shelf</HeaderBottom>"
          << "<Title>New!</Title>";
        for (size_t i = 0; i < count; ++i) {
            const ListedApp& a = kApps[i];
            x << "<App iosdevice=\"both\"><Name>" << a.name << "</Name><Icon>" << a.sku << ".png</Icon><TopIcon>"
              << a.sku << "_top.png</TopIcon><SKU>" << a.sku << "</SKU><Id market=\"google\">org.example." << a.sku
              << "</Id></App>";
        }
        x << "</MoreApps>";
        return x.str();
    }
    // The shipped data folder with its own app.xml naming `remote` as the remote folder.
    void writeAppFolder(const std::string& remote) {
        const fs::path shipped = pb::Files::appFolder();
        if (appFolder.empty()) {
            appFolder = storage.string() + "-app";
            fs::remove_all(appFolder);
            fs::create_directories(appFolder);
            for (const auto& entry : fs::directory_iterator(shipped))
                if (entry.path().filename() != "app.xml")
                    fs::create_directory_symlink(fs::absolute(entry.path()), appFolder / entry.path().filename());
            appEnv.emplace("PB_APP_DIR", appFolder.string());
        }
        std::ifstream in(shipped / "app.xml");
        std::stringstream text;
        text << in.rdbuf();
        std::string xml = text.str();
        const std::string open = "<XMLFolder>", close = "</XMLFolder>";
        const size_t from = xml.find(open), to = xml.find(close);
        ASSERT_NE(from, std::string::npos);
        xml.replace(from + open.size(), to - from - open.size(), remote);
        std::ofstream(appFolder / "app.xml") << xml;
    }
    // Frames with a short real pause each, so the local server's answers come within app time.
    template <class Fn>
    bool stepWithNetUntil(Fn done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) {
            host.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
    std::shared_ptr<clsMainMenu> menu() const { return std::dynamic_pointer_cast<clsMainMenu>(main->cMainMenu); }
    // Starts the app and steps on until the main menu's new-apps button has faded in.
    void startToButton() {
        main = BookApp::start(host.stage());
        ASSERT_TRUE(stepWithNetUntil([&] { return menu() && !main->cSplashScreens && !main->bmBlack; }, 900))
            << "the main menu did not show";
        ASSERT_TRUE(stepWithNetUntil([&] { return menu()->btnNew->alpha() >= 1; }, 300))
            << "the new-apps button did not fade in";
    }
    void openScreen() {
        tap(menu()->btnNew);
        ASSERT_TRUE(main->moreApps) << "the button opens the screen";
        // Pictures and icons are read on worker threads: real pauses, as many frames as they take.
        ASSERT_TRUE(stepWithNetUntil([&] { return main->moreApps && main->moreApps->isShown(); }, 300));
    }
    pb::DisplayObjectPtr cellOf(int n) {
        return main->moreApps->menu->menu_mc->getChildByName("button_" + std::to_string(n));
    }
    // The frame on screen, also left in the temporary folder to be looked at.
    pb::BitmapDataPtr shot(const char* name) {
        const fs::path path = fs::temp_directory_path() / name;
        return host.saveScreenshot(path.string()) ? pb::BitmapData::load(path.string()) : nullptr;
    }
    void enterYear(const char* year) {
        ASSERT_TRUE(Captcha::isOpen());
        host.text(year);
        host.key(pb::KeyboardEvent::ENTER);
    }

    TestHttpServer server;
    fs::path appFolder;
    std::optional<ScopedEnv> appEnv;
    std::vector<std::string> opened;
};

TEST_F(MoreAppsScreenTest, TheMenuButtonOpensAModalScreenOfTheServedList) {
    ASSERT_NO_FATAL_FAILURE(startToButton());
    // Stored with its icons before the button showed.
    EXPECT_TRUE(pb::Files::exists(pb::Files::Root::Storage, "moreapps_en.xml"));
    EXPECT_TRUE(pb::Files::exists(pb::Files::Root::Storage, "moon_top.png"));
    EXPECT_TRUE(pb::Files::exists(pb::Files::Root::Storage, "bees.png"));
    ASSERT_EQ(MoreApps::apps.size(), 8u);
    ASSERT_TRUE(shot("pb-more-apps-menu.png"));  // the menu with its button in

    ASSERT_NO_FATAL_FAILURE(openScreen());
    auto screen = main->moreApps;
    EXPECT_TRUE(main->Paused);
    ASSERT_FALSE(main->Modal.empty());
    EXPECT_EQ(main->Modal.back(), screen);
    ASSERT_EQ(screen->parent(), main.get());
    EXPECT_GT(main->getChildIndex(screen.get()), main->getChildIndex(main->cNavBar.get())) << "above the bar and the pages";
    EXPECT_EQ(screen->txtHeaderTop->text(), "More books to read");

    // The featured cell, then two columns below it.
    ASSERT_TRUE(cellOf(0));
    ASSERT_FALSE(cellOf(8)) << "this app is not listed";
    const double h0 = cellOf(0)->height(), hb = cellOf(1)->height();
    EXPECT_EQ(cellOf(0)->y(), 0);
    EXPECT_EQ(cellOf(1)->x(), MoreApps::BUTTON_LEFT_X);
    EXPECT_EQ(cellOf(2)->x(), MoreApps::BUTTON_RIGHT_X);
    EXPECT_EQ(cellOf(3)->x(), MoreApps::BUTTON_LEFT_X);
    EXPECT_EQ(cellOf(1)->y(), h0 + 6);
    EXPECT_EQ(cellOf(2)->y(), h0 + 6);
    EXPECT_EQ(cellOf(3)->y(), h0 + hb + 12);
    EXPECT_EQ(cellOf(7)->y(), h0 + 3 * hb + 24);
    // On screen: each icon shows its own colour in its cell.
    auto frame = shot("pb-more-apps-screen.png");
    ASSERT_TRUE(frame);
    for (int n : {0, 1, 2, 4}) {
        SCOPED_TRACE(n);
        const pb::Rect at = cellOf(n)->getBounds(&host.stage());
        const pb::Point icon = n == 0 ? MoreApps::TOP_ICON : MoreApps::BUTTON_ICON;
        const uint32_t pixel = frame->getPixel(int(at.x + icon.x + 6), int(at.y + icon.y + 6));
        EXPECT_EQ(pixel, kApps[n + 1].colour);
    }

    // Closing gives the menu back.
    tap(screen->CancelButton);
    EXPECT_FALSE(main->moreApps);
    EXPECT_FALSE(main->Paused);
    EXPECT_TRUE(main->Modal.empty());
    EXPECT_FALSE(screen->parent());
    screen->Hide();  // a second close does nothing
    EXPECT_TRUE(main->Modal.empty());
}

TEST_F(MoreAppsScreenTest, ADragScrollsTheListWithinItsLimitsAndOpensNothing) {
    ASSERT_NO_FATAL_FAILURE(startToButton());
    ASSERT_NO_FATAL_FAILURE(openScreen());
    auto list = main->moreApps->menu->menu_mc;
    const double bottom = list->height() - MoreApps::MASK_HEIGHT;
    ASSERT_GT(bottom, 0) << "four rows are taller than the window";
    const pb::Point start = centre(cellOf(5));
    host.press(start.x, start.y);
    for (int dy = 0; dy <= 600; dy += 30) {
        host.move(start.x, start.y - dy);
        host.step();
    }
    host.step(3);
    host.release(start.x, start.y - 600);
    host.step(60);
    EXPECT_FALSE(Captcha::isOpen()) << "a drag is no tap";
    EXPECT_NEAR(list->y(), -bottom, 3) << "held at the end of the list";
    ASSERT_TRUE(shot("pb-more-apps-scrolled.png"));
    // The cell scrolled into view answers a tap.
    tap(cellOf(7));
    EXPECT_TRUE(Captcha::isOpen());
}

TEST_F(MoreAppsScreenTest, AListOfOneAppShowsOnlyTheFeaturedCellAndDoesNotScroll) {
    server.route("/remote/moreapps_en.xml", {200, listXml(2)});  // this app and one other
    ASSERT_NO_FATAL_FAILURE(startToButton());
    ASSERT_NO_FATAL_FAILURE(openScreen());
    EXPECT_TRUE(cellOf(0));
    EXPECT_FALSE(cellOf(1));
    auto list = main->moreApps->menu->menu_mc;
    const pb::Point start = centre(cellOf(0));
    host.press(start.x, start.y);
    for (int dy = 0; dy <= 300; dy += 30) {
        host.move(start.x, start.y - dy);
        host.step();
    }
    host.release(start.x, start.y - 300);
    host.step(30);
    EXPECT_EQ(list->y(), 0);
    EXPECT_FALSE(Captcha::isOpen());
}

TEST_F(MoreAppsScreenTest, ACellOpensItsStorePageOnlyBehindThePassedGate) {
    ASSERT_NO_FATAL_FAILURE(startToButton());
    ASSERT_NO_FATAL_FAILURE(openScreen());
    struct Case {
        const char* what;
        int cell;
        const char* year;  // null: the gate's close button
        bool opens, screenStays;
    };
    const Case cases[] = {{"cancelled", 2, nullptr, false, true},
                          {"passed", 2, "1980", true, true},
                          {"passed, featured", 0, "1975", true, true},
                          {"refused", 3, "2020", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        opened.clear();
        tap(cellOf(c.cell));
        ASSERT_TRUE(Captcha::isOpen());
        EXPECT_TRUE(opened.empty()) << "nothing leaves the app before the gate";
        if (c.year) {
            enterYear(c.year);
        } else {
            auto box = Captcha::box();
            ASSERT_TRUE(box && box->cancelButton());
            tap(box->cancelButton());
        }
        host.step(20);
        EXPECT_FALSE(Captcha::isOpen());
        const std::string link = "market://details?id=org.example." + MoreApps::apps[size_t(c.cell)].sku;
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{link} : std::vector<std::string>{});
        EXPECT_EQ(bool(main->moreApps), c.screenStays);
        EXPECT_EQ(main->Paused, c.screenStays);
    }
}

TEST_F(MoreAppsScreenTest, TheLogoOpensTheMakersSiteAndIOSNeedsNoGate) {
    ASSERT_NO_FATAL_FAILURE(startToButton());
    ASSERT_NO_FATAL_FAILURE(openScreen());
    tap(main->moreApps->LogoButton);
    enterYear("1980");
    host.step(10);
    EXPECT_EQ(opened, std::vector<std::string>{MoreApps::MakerSite});

    opened.clear();
    DeviceInfo::platform = DeviceInfo::PLATFORM_IOS;
    tap(cellOf(1));
    EXPECT_FALSE(Captcha::isOpen());
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=org.example.tiger"});
}

TEST_F(MoreAppsScreenTest, NoScreenOpensBeforeAListExists) {
    // The server has no list for this app yet, and nothing is stored.
    server.route("/remote/moreapps_en.xml", {404, "not here"});
    main = BookApp::start(host.stage());
    ASSERT_TRUE(stepWithNetUntil([&] { return menu() && !main->cSplashScreens && !main->bmBlack; }, 900));
    auto failedChecks = [&] {
        return std::count(trace.begin(), trace.end(), "Local moreapps xml does not exist, not showing");
    };
    ASSERT_TRUE(stepWithNetUntil([&] { return failedChecks() >= 2; }, 200))
        << "the load's check and the menu's own check both ran and found nothing";
    EXPECT_EQ(menu()->btnNew->alpha(), 0);
    tap(menu()->btnNew);
    main->showMoreApps();  // asked for directly, as a tap on a button that showed would
    EXPECT_FALSE(main->moreApps);
    EXPECT_TRUE(main->Modal.empty());
    EXPECT_FALSE(main->Paused);
    EXPECT_GE(tracedAt("More-apps screen: no list of apps yet"), 0);

    // A list whose apps are all filtered out is no list to show either.
    MoreApps::apps.clear();
    MoreApps::moreAppsLoaded = true;
    main->showMoreApps();
    EXPECT_FALSE(main->moreApps);
}

TEST_F(MoreAppsScreenTest, ARestartWithoutTheServerShowsTheStoredList) {
    ASSERT_NO_FATAL_FAILURE(startToButton());
    // Later start, offline: the remote folder is a port nobody listens on.
    host.stage().removeChild(main.get());
    main.reset();
    GlobalData::Reset();
    MoreApps::Reset();
    writeAppFolder("http://127.0.0.1:" + std::to_string(TestHttpServer::closedPort()) + "/remote/");
    const size_t requests = server.requests().size();
    ASSERT_NO_FATAL_FAILURE(startToButton());
    EXPECT_EQ(server.requests().size(), requests);
    EXPECT_TRUE(traced("Download failed, loading apps from local"));
    ASSERT_NO_FATAL_FAILURE(openScreen());
    EXPECT_TRUE(cellOf(7));
}

TEST_F(MoreAppsScreenTest, AMissingIconClosesTheScreenUnseenAndFetchesTheListAgain) {
    ASSERT_NO_FATAL_FAILURE(startToButton());
    Utils::deleteFile("robot.png");
    ASSERT_FALSE(pb::Files::exists(pb::Files::Root::Storage, "robot.png"));
    const size_t requests = server.requests().size();
    tap(menu()->btnNew);
    ASSERT_TRUE(stepWithNetUntil([&] { return traced("Empty icon image file found, re-downloading..."); }, 300));
    EXPECT_TRUE(main->Modal.empty());
    EXPECT_FALSE(main->Paused);
    EXPECT_FALSE(main->moreApps && main->moreApps->isShown());
    // The forced check downloads list and icons again; then the screen opens.
    ASSERT_TRUE(stepWithNetUntil([&] { return pb::Files::exists(pb::Files::Root::Storage, "robot.png") &&
                                              MoreApps::moreAppsLoaded; }, 300));
    EXPECT_GT(server.requests().size(), requests + 16);
    ASSERT_TRUE(stepWithNetUntil([&] { return menu()->btnNew->alpha() >= 1; }, 60));
    ASSERT_NO_FATAL_FAILURE(openScreen());
}

TEST_F(MoreAppsScreenTest, TheBackKeyOfANookBuildClosesTheScreen) {
    ASSERT_NO_FATAL_FAILURE(startToButton());
    ASSERT_NO_FATAL_FAILURE(openScreen());
    const std::string market = clsMain::BuildMarket;
    clsMain::BuildMarket = "nook";
    host.key(pb::KeyboardEvent::BACK);
    clsMain::BuildMarket = market;
    EXPECT_FALSE(main->moreApps);
    EXPECT_TRUE(main->Modal.empty());
}

}  // namespace
