// The more-apps list against a local server: first download with its icons, the stored copy when
// the server is down or slow, a newer list replacing it only once every icon is in, and the filter.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "asData/clsOptions.h"
#include "core/App.h"
#include "kit/Utils.h"
#include "menus/MoreApps.h"
#include "platform/Clock.h"
#include "platform/DelayedCalls.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "../platform/TestHttpServer.h"

namespace fs = std::filesystem;
using pb::test::TestHttpServer;

namespace {

// Builds one list entry. The TopIcon name comes from the SKU, not from `icon`, so a bad icon name
// spoils only the Icon element. The amazon id is in each entry; an empty `google` leaves the
// google id out altogether, which differs from passing "null" as its text. Both forms must be
// filtered out for the google market.
std::string app(const std::string& sku, const std::string& icon, const std::string& google,
                const std::string& extra = "") {
    return "<App iosdevice=\"both\"><Name>" + sku + " name</Name><Icon>" + icon + "</Icon><TopIcon>" + sku +
           "_top.png</TopIcon><SKU>" + sku + "</SKU><Id market=\"amazon\">amz." + sku + "</Id>" +
           (google.empty() ? "" : "<Id market=\"google\">" + google + "</Id>") + extra + "</App>";
}

// `folder` is the full address the icon names are appended to, and `version` is what decides
// whether the served list is newer than the stored one.
std::string list(int version, const std::string& folder, const std::string& apps) {
    return "<MoreApps><Version>" + std::to_string(version) + "</Version><IconFolder>" + folder +
           "</IconFolder><HeaderTop>More</HeaderTop><HeaderBottom>Apps</HeaderBottom><Title>New!</Title>" + apps +
           "</MoreApps>";
}

// Each test gets its own storage folder and local server, with MoreApps reset between them.
// Requests, log lines and button counts add up over a whole test, so the tests compare against a
// count taken before the step they look at, or clear the log first.
class MoreAppsList : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name into this buffer, so it has to be a writable array and not
        // a string literal.
        char tmpl[] = "/tmp/pb_moreapps_XXXXXX";
        dir_ = mkdtemp(tmpl);
        pb::Files::setStorageFolder(dir_);
        App::Reset();
        pb::Clock::reset();
        pb::setTraceQuiet(true);
        pb::setTraceHook([this](const std::string& l) { log_.push_back(l); });
        clsOptions::language = "en";
        // Version 0 makes the first served list, version 3, count as newer. The 7 below is only a
        // non-zero start, so that the reset to 0 after a new list can be seen.
        clsOptions::moreAppsVersion = 0;
        clsOptions::moreAppsShown = 7;
        MoreApps::Reset();
        MoreApps::buildMarket = "google";
        MoreApps::ownSku = "samplebook";
        MoreApps::remoteFolder = server_.url("/remote/");
        MoreApps::showButton = [this] { ++shown_; };
        MoreApps::hideButton = [this] { ++hidden_; };
        // Each icon's body carries its own file name, so a stored file shows which download it
        // came from. There is no route for E's icons, nor for G's until a test adds them.
        for (const char* icon : {"b.png", "b_top.png", "d.png", "d_top.png", "c.png", "c_top.png", "samplebook.png",
                                 "samplebook_top.png", "f.png", "f_top.png"})
            server_.route(std::string("/icons/") + icon, {200, std::string("PNG-") + icon});
    }
    void TearDown() override {
        clsOptions::flush();  // no save lands in the storage folder after it is gone
        MoreApps::Reset();
        // The button callbacks and the trace hook capture this fixture, so they are taken out
        // before it is destroyed.
        MoreApps::showButton = {};
        MoreApps::hideButton = {};
        pb::setTraceHook({});
        pb::setTraceQuiet(false);
        pb::Files::setStorageFolder("");
        fs::remove_all(dir_);
    }
    // This app first, then B, a C not sold on google, D, and E whose icon name leaves its folder.
    std::string standardApps() const {
        return app("samplebook", "samplebook.png", "org.example.samplebook") + app("b", "b.png", "g.b") +
               app("c", "c.png", "null") + app("d", "d.png", "g.d") + app("e", "../e.png", "g.e") +
               app("f", "f.png", "");
    }
    // Waits on a flag that may still be set from an earlier load. It only proves a new load
    // because a forced check clears the flag before it returns, or because Reset ran first.
    bool waitLoaded() {
        const bool ok = pb::test::pumpFramesUntil([] { return MoreApps::moreAppsLoaded; });
        if (!ok) for (auto& l : log_) std::fprintf(stderr, "log: %s\n", l.c_str());
        return ok;
    }
    // Matches a whole line exactly, including trailing blanks such as the one after "Skipping...".
    bool logged(const std::string& line) const {
        return std::find(log_.begin(), log_.end(), line) != log_.end();
    }
    int iconRequests() const {
        int n = 0;
        // rfind with position 0 is a starts-with test: it adds 1 for a path under /icons/ and 0
        // for others, such as the list itself.
        for (auto& r : server_.requests()) n += r.rfind("/icons/", 0) == 0;
        return n;
    }

    TestHttpServer server_;
    std::string dir_;
    std::vector<std::string> log_;
    int shown_ = 0, hidden_ = 0;
};

TEST_F(MoreAppsList, FirstDownloadStoresListAndIconsAndFilters) {
    server_.route("/remote/moreapps_en.xml", {200, list(3, server_.url("/icons/"), standardApps())});
    MoreApps::checkMoreApps(true);
    ASSERT_TRUE(waitLoaded());

    // Six entries leave two: this app is skipped, C and F have no usable google id, and E is
    // dropped for its icon path.
    ASSERT_EQ(MoreApps::apps.size(), 2u);
    const AppInfo& top = MoreApps::apps[0];
    EXPECT_EQ(top.sku, "b");
    // The first app that survives the filter becomes the featured one. It uses the large icon and
    // keeps the plain one as its alternate; later apps use the plain icon.
    EXPECT_TRUE(top.top);
    EXPECT_EQ(top.fileName, "b_top.png");
    EXPECT_EQ(top.altFile, "b.png");
    EXPECT_EQ(top.id, "g.b");
    EXPECT_EQ(MoreApps::apps[1].sku, "d");
    EXPECT_FALSE(MoreApps::apps[1].top);
    EXPECT_EQ(MoreApps::apps[1].fileName, "d.png");
    EXPECT_EQ(std::string(MoreApps::moreAppsXML.child("HeaderTop").text().get()), "More");
    EXPECT_TRUE(logged("'samplebook name'... that's this app! Skipping... "));
    EXPECT_TRUE(logged("'c name' not available for this market, skipping..."));
    EXPECT_TRUE(logged("'f name' not available for this market, skipping..."));

    EXPECT_EQ(Utils::loadStringFile("b_top.png"), "PNG-b_top.png");
    EXPECT_TRUE(Utils::fileExists("moreapps_en.xml"));
    // "../e.png" joined to the storage folder would land in its parent, so that is where a stray
    // file is looked for.
    EXPECT_FALSE(fs::exists(fs::path(dir_).parent_path() / "e.png"));
    for (auto& r : server_.requests()) EXPECT_EQ(r.find(".."), std::string::npos) << r;
    // C and F are counted although they are not shown: icons are fetched before the market filter
    // applies. E adds none, not even its well-formed TopIcon.
    EXPECT_EQ(iconRequests(), 10);  // Icon and TopIcon of the five usable entries
    EXPECT_EQ(clsOptions::moreAppsVersion, 3);
    EXPECT_EQ(clsOptions::moreAppsShown, 0);
    EXPECT_GE(hidden_, 1);
    EXPECT_EQ(shown_, 1);
    // getApp returns a pointer into the apps vector, so it must not be kept across a rebuild of
    // the list.
    EXPECT_EQ(MoreApps::getApp("d"), &MoreApps::apps[1]);
    EXPECT_EQ(MoreApps::getApp("samplebook"), nullptr);

    // The same version again: built from the stored copy, no icon fetched.
    const int before = iconRequests();
    MoreApps::checkMoreApps(true);
    // Checked before any frame runs: without this the wait below would succeed at once on the old
    // list.
    EXPECT_FALSE(MoreApps::moreAppsLoaded);
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(iconRequests(), before);
    EXPECT_EQ(MoreApps::apps.size(), 2u);

    // Already built and unchanged: the button is asked for again.
    const int shownBefore = shown_;
    // Not forced, so the built list stays and the only visible effect is another call of
    // showButton.
    MoreApps::checkMoreApps();
    ASSERT_TRUE(pb::test::pumpFramesUntil([&] { return shown_ > shownBefore; }));
}

TEST_F(MoreAppsList, StoredCopyServesWhenServerFailsOrIsSlow) {
    server_.route("/remote/moreapps_en.xml", {200, list(3, server_.url("/icons/"), standardApps())});
    MoreApps::checkMoreApps(true);
    ASSERT_TRUE(waitLoaded());

    struct Case {
        const char* what;
        TestHttpServer::Response response;
        bool closedPort;
    };
    // The broken XML claims version 9, above the stored 3, so a version read before the whole text
    // is accepted would show up here. The closed-port case never reaches the server, so its empty
    // response is not used.
    for (const auto& c : std::vector<Case>{
             {"404", {404, "gone"}, false},
             {"not XML", {200, "<MoreApps><Version>9"}, false},
             {"closed port", {}, true},
         }) {
        SCOPED_TRACE(c.what);
        MoreApps::Reset();  // a fresh run: nothing built yet
        log_.clear();
        server_.route("/remote/moreapps_en.xml", c.response);
        MoreApps::remoteFolder = c.closedPort
                                     ? "http://127.0.0.1:" + std::to_string(TestHttpServer::closedPort()) + "/remote/"
                                     : server_.url("/remote/");
        MoreApps::checkMoreApps(true);
        ASSERT_TRUE(waitLoaded());
        EXPECT_TRUE(logged("Download failed, loading apps from local"));
        EXPECT_EQ(MoreApps::apps.size(), 2u);
        EXPECT_EQ(pb::DelayedCalls::pendingCount(), 0u);  // the time-out went with the failure
    }

    // A server that never answers: after five seconds of app time the stored copy serves; a
    // list already built is kept and the button asked for again.
    MoreApps::remoteFolder = server_.url("/remote/");
    server_.route("/remote/moreapps_en.xml", {.body = "", .hang = true});
    log_.clear();
    const int shownBefore = shown_;
    // No Reset and no force here: the list from the last case is still built, which selects the
    // "already loaded" message instead of a load from storage.
    MoreApps::checkMoreApps();
    pb::test::pumpFrames(20);
    EXPECT_EQ(shown_, shownBefore);
    // Moves app time just past the limit without a real wait. The checks follow with no frames
    // between, so the time-out and its fallback have to run inside this call.
    pb::Clock::advance(MoreApps::TIMEOUT_SECONDS + 0.1);
    EXPECT_TRUE(logged("Canceled download due to timeout"));
    EXPECT_TRUE(logged("Download failed, showing apps already loaded"));
    EXPECT_EQ(shown_, shownBefore + 1);
}

TEST_F(MoreAppsList, NewerListReplacesStoredOnlyWhenEveryIconArrived) {
    server_.route("/remote/moreapps_en.xml", {200, list(3, server_.url("/icons/"), standardApps())});
    MoreApps::checkMoreApps(true);
    ASSERT_TRUE(waitLoaded());
    const std::string storedV3 = Utils::loadStringFile("moreapps_en.xml");

    // Version 4 adds G, whose icon is missing on the server: nothing stored changes.
    const std::string v4 = list(4, server_.url("/icons/"), standardApps() + app("g", "g.png", "g.g"));
    server_.route("/remote/moreapps_en.xml", {200, v4});
    MoreApps::checkMoreApps(true);
    // Loaded here means the fallback has finished: the flag is set again from the stored version
    // 3, not from the failed version 4.
    ASSERT_TRUE(waitLoaded());
    EXPECT_TRUE(logged("Download failed, loading apps from local"));
    EXPECT_EQ(Utils::loadStringFile("moreapps_en.xml"), storedV3);
    EXPECT_EQ(clsOptions::moreAppsVersion, 3);
    EXPECT_EQ(MoreApps::apps.size(), 2u);

    // Once the icons are there, version 4 is stored and built.
    server_.route("/icons/g.png", {200, "PNG-g"});
    server_.route("/icons/g_top.png", {200, "PNG-g_top"});
    // The failed try left the stored version at 3, so the same version 4 still counts as newer and
    // is fetched again.
    MoreApps::checkMoreApps(true);
    ASSERT_TRUE(waitLoaded());
    EXPECT_EQ(clsOptions::moreAppsVersion, 4);
    ASSERT_EQ(MoreApps::apps.size(), 3u);
    EXPECT_EQ(MoreApps::apps[2].sku, "g");
    EXPECT_EQ(Utils::loadStringFile("g.png"), "PNG-g");

    // The stored list deleted: the next check downloads everything again.
    Utils::deleteFile("moreapps_en.xml");
    const int before = iconRequests();
    MoreApps::checkMoreApps(true);
    ASSERT_TRUE(waitLoaded());
    // Six usable entries with two icons each: this app, B, C, D, F and now G. The recorded version
    // is already 4, so it is the missing file that causes the download.
    EXPECT_EQ(iconRequests(), before + 12);
}

TEST_F(MoreAppsList, AnIconThatCannotBeWrittenKeepsTheStoredOneAndTheStoredList) {
    server_.route("/remote/moreapps_en.xml", {200, list(3, server_.url("/icons/"), standardApps())});
    MoreApps::checkMoreApps(true);
    ASSERT_TRUE(waitLoaded());
    const std::string storedV3 = Utils::loadStringFile("moreapps_en.xml");

    // Version 4 with new icons, slow enough to arm a failing write once they are on their way:
    // the first icon written (this app's) fails.
    server_.route("/remote/moreapps_en.xml", {200, list(4, server_.url("/icons/"), standardApps())});
    server_.route("/icons/samplebook.png", {200, "PNG-samplebook-v4", 2, 50});
    const int before = iconRequests();
    MoreApps::checkMoreApps(true);
    // The failure hits the very next write, so it is armed only after an icon request has reached
    // the server and while this app's slow icon is still to come.
    ASSERT_TRUE(pb::test::pumpFramesUntil([&] { return iconRequests() > before; }));
    pb::Files::failNextWriteAfter(0);
    ASSERT_TRUE(waitLoaded());
    EXPECT_TRUE(logged("More-apps list not stored; keeping the list stored before"));
    // The old body, not "PNG-samplebook-v4": a failed write must leave the earlier file whole.
    EXPECT_EQ(Utils::loadStringFile("samplebook.png"), "PNG-samplebook.png");
    EXPECT_EQ(Utils::loadStringFile("moreapps_en.xml"), storedV3);
    // Staying at 3 matters as much as the files: a recorded 4 would make the next check take the
    // old stored list for the new one.
    EXPECT_EQ(clsOptions::moreAppsVersion, 3);
    EXPECT_EQ(MoreApps::apps.size(), 2u);
}

TEST_F(MoreAppsList, NoRequestWithoutMarketOrWithAnUnsafeLanguageCode) {
    server_.route("/remote/moreapps_en.xml", {200, list(3, server_.url("/icons/"), standardApps())});
    MoreApps::buildMarket = "none";
    MoreApps::checkMoreApps(true);
    for (const char* code : {"../en", "en/x", "", "a\\b"}) {
        // The market is valid again from here on, so only the language code can stop these checks.
        // The code becomes part of the list's file name, where a slash or backslash would change
        // the path.
        MoreApps::buildMarket = "google";
        clsOptions::language = code;
        MoreApps::checkMoreApps(true);
    }
    // Gives a request started by mistake time to reach the server; the checks below then cover all
    // five refused calls together.
    pb::test::pumpFrames(30);
    EXPECT_TRUE(server_.requests().empty());
    // A refused check must not leave its time-out armed either.
    EXPECT_EQ(pb::DelayedCalls::pendingCount(), 0u);
    EXPECT_TRUE(MoreApps::apps.empty());
}

}  // namespace
