// The upsell last page in the app as it ships, reached from the main menu's download button: its
// arrows stay hidden, its exit leads home, and its store link opens once both the age gate and the
// tracking request (against a local server on 127.0.0.1) have settled.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "asData/clsOptions.h"
#include "kit/Captcha.h"
#include "kit/clsStandardButton.h"
#include "menus/Freemium.h"
#include "menus/MenuAppFixture.h"
#include "platform/TestHttpServer.h"
#include "platform/UrlOpener.h"
#include "shell/clsPages.h"

namespace {

// The publisher's name ends up as aff_id in the store link and the ad's name as source. The space
// in the latter makes the link show its escaping, as spring%20fair.
const char* const kAnswer =
    R"({"data":[{"advertiser_sub_publisher":{"name":"77"},"advertiser_sub_ad":{"name":"spring fair"}}]})";

// Starts each test on the open upsell page, with the tracking request aimed at a local server and
// links recorded instead of opened.
class FreemiumTest : public MenuAppFixture {
protected:
    void SetUp() override {
        // The loaded parameters are static and kept for the whole run, so those of an earlier test
        // would otherwise stop this one from sending its request.
        Freemium::ResetRun();
        MenuAppFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function; without this check
        // the code below would go on with an app that didn't start.
        if (HasFatalFailure()) return;
        pb::UrlOpener::setRecorder([this](const std::string& url) { opened.push_back(url); });
        // The space, the ampersand and the slash all have to be escaped in the request; a bare
        // ampersand would end the user_id parameter early.
        GlobalData::userID = "kid & co/1";
        GlobalData::appXML.child("Upsell").child("CallURL").text().set(server.url("/chk_trck.php?").c_str());
        Freemium::TrackingHost = "https://track.example.org";
        Freemium::Market = "google";
        openPage();
    }
    void TearDown() override {
        Captcha::Reset();
        // The recorder captures this fixture, so it is taken out before the fixture goes.
        pb::UrlOpener::setRecorder({});
        // One test lowers this static timeout to 300 ms; the others must not inherit that.
        Freemium::RequestTimeoutMs = 5000;
        Freemium::ResetRun();
        MenuAppFixture::TearDown();
    }
    // Also used for a second visit: page is looked up again, because the shell may have made a new
    // object for it.
    void openPage() {
        tap(main->cMainMenu->scene_mc->getChildByName("download_btn"));
        ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == 4; }, 150)) << "the upsell page did not open";
        page = std::dynamic_pointer_cast<Freemium>(main->cPages->CurrentPage);
        ASSERT_TRUE(page);
    }
    // The escaped path as the server must receive it, used both as the route and as the expected
    // request.
    std::string requestPath() const { return "/chk_trck.php?user_id=kid%20%26%20co%2F1&site_id=0"; }
    // Frames in real time, for the answers of the local server.
    template <class Fn>
    bool stepRealUntil(Fn done, int ms = 3000) {
        // The limit is wall-clock time, so an answer that never comes ends the wait instead of
        // hanging the test. The last call of done() still counts what the final frame brought.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done() && std::chrono::steady_clock::now() < end) {
            host.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        return done();
    }
    void passGate() {
        ASSERT_TRUE(Captcha::isOpen());
        host.text("1980");
        host.key(pb::KeyboardEvent::ENTER);
    }
    pb::DisplayObjectPtr button(const char* name) { return page->scene_mc->getChildByName(name); }

    pb::test::TestHttpServer server;
    std::shared_ptr<Freemium> page;
    std::vector<std::string> opened;
};

TEST_F(FreemiumTest, TheArrowsStayHiddenTheLastPageIsMarkedReadAndExitLeadsHome) {
    EXPECT_TRUE(clsOptions::bookCompleted) << "the last page of the order";
    host.step(40);  // past the arrows' fade-in that the shell starts with every page
    EXPECT_FALSE(main->cPages->PageTurnArrowPrev->visible());
    EXPECT_FALSE(main->cPages->PageTurnArrowNext->visible());
    // Set away from 0, so that the 0 after the exit shows that leaving this page cleared the
    // bookmark.
    clsOptions::lastPage = 3;
    tap(button("Exit_BTN"));
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == -1 && !main->cPages->AutoPageTurn_InProgress; }, 60));
    EXPECT_EQ(clsOptions::lastPage, 0);
}

TEST_F(FreemiumTest, AGatePassedBeforeTheAnswerOpensTheLinkWhenTheAnswerComes) {
    pb::test::TestHttpServer::Response slow;
    slow.body = kAnswer;
    // Sending the body in two pieces with 400 ms between them leaves time to pass the gate while
    // the answer is still incomplete.
    slow.pieces = 2;
    slow.pieceDelayMs = 400;
    server.route(requestPath(), slow);
    tap(button("DL_BTN"));
    passGate();
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(tracedAt("Can't open market link yet..."), -1);
    ASSERT_TRUE(stepRealUntil([&] { return !opened.empty(); }));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://track.example.org/aff_c?offer_id=0&aff_id=77&source=spring%20fair");
    EXPECT_EQ(server.requests(), std::vector<std::string>{requestPath()});
    // The device's user id stays out of the log.
    EXPECT_NE(tracedAt("Loading params from: " + server.url("/chk_trck.php?user_id=***&site_id=0")), -1);
    // Checks each traced line for a piece of the raw user id, not only the one that prints the
    // address.
    for (const auto& line : trace) EXPECT_EQ(line.find("kid"), std::string::npos) << line;
    EXPECT_NE(tracedAt("Affiliate id: '77', affiliate source: 'spring fair'"), -1);
}

TEST_F(FreemiumTest, AGatePassedAfterTheAnswerOpensTheLinkAtOnceAndALaterVisitAsksNoMore) {
    server.route(requestPath(), {200, kAnswer});
    tap(button("DL_BTN"));
    ASSERT_TRUE(stepRealUntil([&] { return Freemium::paramsLoaded; }));
    EXPECT_TRUE(opened.empty()) << "the gate is still up";
    passGate();
    // No frame is stepped in between: with the parameters already there, the Enter key that passes
    // the gate opens the link itself.
    ASSERT_EQ(opened.size(), 1u);

    // Home, then the page again: the parameters of this run are kept.
    tap(button("Exit_BTN"));
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == -1 && main->cMainMenu; }, 60));
    openPage();
    tap(button("DL_BTN"));
    passGate();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], opened[0]);
    // Still the one request of the first visit, so the second link was built from the kept
    // parameters.
    EXPECT_EQ(server.requests().size(), 1u);
}

// There are two depths of fallback. An affiliate of 0 replaces only the id, with 2, and keeps the
// source x from the answer; an answer that fails or can't be read replaces the id and the source.
TEST_F(FreemiumTest, UnusableAnswersFallBackToTheDefaultAffiliate) {
    struct Case {
        const char* what;
        pb::test::TestHttpServer::Response response;
        const char* link;
    } cases[] = {
        {"affiliate 0", {200, R"({"data":[{"advertiser_sub_publisher":{"name":"0"},"advertiser_sub_ad":{"name":"x"}}]})"},
         "https://track.example.org/aff_c?offer_id=0&aff_id=2&source=x"},
        {"not JSON", {200, "<html>oops</html>"}, "https://track.example.org/aff_c?offer_id=0&aff_id=2&source=GLMT_HOPFEST_FREE"},
        {"an error answer", {500, "down"}, "https://track.example.org/aff_c?offer_id=0&aff_id=2&source=GLMT_HOPFEST_FREE"},
        {"no answer in time", {}, "https://track.example.org/aff_c?offer_id=0&aff_id=2&source=GLMT_HOPFEST_FREE"},
    };
    cases[3].response.hang = true;
    // Has to stay well below the 3000 ms that the loop waits for a link, or the hanging case would
    // fail before the request gave up.
    Freemium::RequestTimeoutMs = 300;
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one open page. Without the reset the second would reuse the first one's
        // parameters, and a link left in opened would end the wait at once.
        Freemium::ResetRun();
        opened.clear();
        trace.clear();
        server.route(requestPath(), c.response);
        tap(button("DL_BTN"));
        passGate();
        ASSERT_TRUE(stepRealUntil([&] { return !opened.empty(); }, 3000));
        EXPECT_EQ(opened[0], c.link);
        // The answer with affiliate 0 does hold tracking data, so this message isn't expected for
        // it.
        if (std::string(c.what) != "affiliate 0") EXPECT_NE(tracedAt("No tracking data for this install found."), -1);
    }
}

TEST_F(FreemiumTest, ACancelledGateOpensNothing) {
    server.route(requestPath(), {200, kAnswer});
    tap(button("DL_BTN"));
    ASSERT_TRUE(Captcha::isOpen());
    tap(Captcha::box()->cancelButton());
    // Waits until the answer is in, so that the cancelled gate is the one thing left that can hold
    // the link back. The extra frames give a late opening time to show.
    ASSERT_TRUE(stepRealUntil([&] { return Freemium::paramsLoaded; }));
    host.step(5);
    EXPECT_TRUE(opened.empty());
}

}  // namespace
