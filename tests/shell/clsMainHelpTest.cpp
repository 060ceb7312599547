// The entry object's help and credits screens, rating prompt, store links by market, the back
// key's exit prompt (and the "nook" build's closing key), and the desktop developer keys.
#include <pugixml.hpp>

#include "ShellFixture.h"
#include "asData/GlobalData.h"
#include "kit/Captcha.h"
#include "kit/clsMsgBox.h"
#include "kit/clsOptionsDialog.h"
#include "kit/clsStandardButton.h"
#include "kit/clsSupport.h"
#include "platform/HeadlessHost.h"
#include "platform/TextField.h"
#include "platform/UrlOpener.h"
#include "shell/Credits.h"
#include "shell/Help.h"
#include "shell/clsMain.h"

using pb::HeadlessHost;
using pb::KeyboardEvent;

namespace {

// A book page as the page registry would hand it out: a display object with a life cycle.
struct ShownPage : pb::Sprite, IControllable {
    // The answers are fixed and the life-cycle calls do nothing, so the page goes on reporting
    // itself as running whatever the app asks of it.
    bool isInitialized() const override { return true; }
    bool isPaused() const override { return false; }
    bool isRunning() const override { return true; }
    void Destroy() override {}
    void Pause() override {}
    void Reset() override {}
    void Resume() override {}
    void Start() override {}
    void Stop() override {}
};

// Runs the whole entry object on a headless host. Input goes in as presses and keys on the stage,
// and links end up in `opened` through the recorder. The app can be stopped and started again
// within a test, which is needed after an exit request.
class MainHelpTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        GlobalData::Reset();
        Captcha::Reset();
        pb::UrlOpener::setRecorder([this](const std::string& url) { opened.push_back(url); });
        startApp();
    }
    void TearDown() override {
        // BuildMarket is static and several tests change it, so the value of the build is put back
        // for the tests that follow.
        clsMain::BuildMarket = PB_BUILD_MARKET;
        stopApp();
        // The recorder captures this fixture, so it is taken out before the fixture goes, but only
        // after the app that could still call it has stopped.
        pb::UrlOpener::setRecorder({});
        pb::Files::setAppFolder("");
        ShellFixture::TearDown();
    }

    void startApp() {
        host = std::make_unique<HeadlessHost>(1024, 768);  // screen pixels are stage units
        clsMain::Services services;
        services.loadResources = [](const std::string& language, std::function<void()> done) {
            GlobalData::Init(language, std::move(done));
        };
        // The lambda reads `page` at the time of the call, so a test can set a page after the app
        // has started. Until then the app is told that there is none.
        services.currentPage = [this]() -> std::shared_ptr<IControllable> { return page; };
        main = clsMain::create(host->stage(), services);
        // create() returns before the resources are loaded, and `gc` is set only once the app is
        // ready. The limit of 600 frames turns a load that never ends into a failed assertion.
        for (int i = 0; i < 600 && !main->gc; ++i) host->step();
        ASSERT_TRUE(main->gc) << "the app did not start";
        main->showMainMenu(false);  // as at the splash's end: the key handler goes in
        settle();
    }
    // The entry object was made on the host's stage, so it is released before the host. The loaded
    // data is reset last, which also drops changes a test made to it.
    void stopApp() {
        Captcha::Reset();
        main.reset();
        host.reset();
        GlobalData::Reset();
    }

    // At four frames a second the default of 12 frames covers three seconds.
    void settle(int frames = 12) { host->step(frames); }  // loads and pop-ins (4 frames a second at first)
    // Presses the centre of the object's bounds in stage units: bounds of 100 by 40 at (200, 300)
    // are pressed at (250, 320). The press is sent to a point and not to the object, so the object
    // must be on the stage and in its final place, hence the settle() calls before taps.
    void tap(const pb::DisplayObjectPtr& object) {
        ASSERT_TRUE(object);
        pb::Rect r = object->getBounds(&host->stage());
        host->press(r.x + r.width / 2, r.y + r.height / 2);
        host->release(r.x + r.width / 2, r.y + r.height / 2);
        host->step();
    }
    // The help screen must be open, because it is dereferenced before tap() checks the child it
    // was given.
    void tapHelp(const char* name) { tap(main->helpScreen()->getChildByName(name)); }
    // Gives null when no modal screen is open and also when the last one is not a message box,
    // such as the options dialog.
    std::shared_ptr<clsMsgBox> topBox() const {
        return main->Modal.empty() ? nullptr : std::dynamic_pointer_cast<clsMsgBox>(main->Modal.back());
    }
    // Passes on what the host reports for the key. False means that the app has dealt with it and
    // the platform must not leave the app by itself.
    bool back() { return host->key(KeyboardEvent::BACK); }
    // The screen object exists as soon as ShowHelp() returns, but it gets its parent only when its
    // pictures are in, so the frames must run before the parent is checked.
    void openHelp() {
        main->ShowHelp();
        settle();
        ASSERT_TRUE(main->helpScreen());
        ASSERT_EQ(main->helpScreen()->parent(), main.get());
    }

    // Members are destroyed in reverse order, so with `host` declared first the entry object still
    // goes before the stage it was made on.
    std::unique_ptr<HeadlessHost> host;
    std::shared_ptr<clsMain> main;
    std::shared_ptr<ShownPage> page;
    std::vector<std::string> opened;
};

}  // namespace

TEST_F(MainHelpTest, BackAsksBeforeExitingAndASecondBackExits) {
    struct Case {
        const char* name;
        const char* answer;  // "second back", "Yes", "No" or "close"
        bool exits;
    };
    // The prompt is left in four ways. Two of them request an exit, and the other two must return
    // the app to where it was, ready to ask again.
    const Case cases[] = {
        {"a second back press while the prompt is up", "second back", true},
        {"yes", "Yes", true},
        {"no", "No", false},
        {"the close button", "close", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->backPressed = false;
        trace.clear();
        EXPECT_FALSE(back()) << "the back key must not leave the app by itself";
        EXPECT_TRUE(main->backPressed);
        auto box = topBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->Msgbox_Id, "Close_App");
        EXPECT_EQ(box->title()->text(), "Close?");
        EXPECT_EQ(box->button1()->text(), "Yes");  // the strings have no MainMenu/Yes: the box's default
        EXPECT_EQ(box->button2()->text(), "No");
        EXPECT_TRUE(main->Paused);
        EXPECT_FALSE(host->stage().exitRequested());
        settle();
        const std::string answer = c.answer;
        // This press arrives while the prompt is still up, so it counts as the answer and does not
        // open another box.
        if (answer == "second back") back();
        else if (answer == "Yes") tap(box->button1());
        else if (answer == "No") tap(box->button2());
        else tap(box->cancelButton());
        EXPECT_EQ(host->stage().exitRequested(), c.exits);
        if (!c.exits) {
            EXPECT_FALSE(main->backPressed);
            EXPECT_TRUE(main->Modal.empty());
            // The next back press asks again.
            back();
            ASSERT_TRUE(topBox());
            // `box` still holds the first prompt, so its address cannot be reused and the
            // comparison proves that a new box was made.
            EXPECT_NE(topBox(), box);
            topBox()->Hide();
        }
        // The key is let go and remaining boxes are hidden, so the next case starts with a fresh
        // press and no modal screen.
        host->stage().keyUp(KeyboardEvent::BACK);
        while (auto open = topBox()) open->Hide();
        main->backPressed = false;
        // An exit request cannot be taken back: the next case starts a new app.
        if (c.exits) {
            stopApp();
            startApp();
        }
    }
}

TEST_F(MainHelpTest, HelpAndCreditsOpenAboveTheMenuWithoutPausingAndCloseBackToWhereTheyWere) {
    main->ShowHelp();
    ASSERT_TRUE(main->helpScreen());
    EXPECT_EQ(main->helpScreen()->parent(), nullptr);  // nothing shows until both pictures are in
    main->ShowHelp();  // ignored while the first loads
    settle();
    auto help = main->helpScreen();
    ASSERT_EQ(help->parent(), main.get());
    // The last child is drawn on top, so help covers the menu and everything else in the entry
    // object.
    EXPECT_EQ(main->getChildAt(main->numChildren() - 1), help);
    EXPECT_FALSE(main->Paused);  // not a modal screen
    EXPECT_TRUE(main->Modal.empty());
    ASSERT_EQ(help->page_1->numChildren(), 1);
    ASSERT_EQ(help->page_2->numChildren(), 1);
    EXPECT_EQ(help->page_1->x(), clsMain::APP_X);
    // The second page lies beneath the first, so the toggle only has to hide the first page to
    // show it.
    EXPECT_LT(help->getChildIndex(help->page_2), help->getChildIndex(help->page_1));
    // Each comparison adds 0 or 1, so a total of 1 shows that the second ShowHelp() call added no
    // screen of its own.
    int screens = 0;
    for (int i = 0; i < main->numChildren(); ++i) screens += main->getChildAt(i)->name() == "Help";
    EXPECT_EQ(screens, 1);

    tapHelp("toggle_btn");
    EXPECT_FALSE(help->page_1->visible());  // the second page shows

    tapHelp("credits_btn");
    settle();
    auto credits = main->creditsScreen();
    ASSERT_TRUE(credits);
    ASSERT_EQ(credits->parent(), main.get());
    // Credits open over the help screen, which stays in place beneath. Closing credits therefore
    // uncovers it with its second page still showing.
    EXPECT_GT(main->getChildIndex(credits), main->getChildIndex(help));
    auto version = std::dynamic_pointer_cast<pb::TextField>(credits->getChildByName("version"));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->text(), "Version " + clsSupport::getAppVersion());
    EXPECT_EQ(version->x(), 325);
    EXPECT_EQ(version->y(), 695);
    EXPECT_EQ(version->defaultTextFormat().font, "fontTWCenMT");

    tap(credits->getChildByName("close_btn"));
    EXPECT_FALSE(main->creditsScreen());
    EXPECT_EQ(credits->parent(), nullptr);
    EXPECT_EQ(help->parent(), main.get());
    EXPECT_FALSE(help->page_1->visible());  // as it was left

    tapHelp("menu_btn");
    EXPECT_FALSE(main->helpScreen());
    EXPECT_EQ(help->parent(), nullptr);
    main->ShowHelp();  // a new screen can open again
    settle();
    EXPECT_TRUE(main->helpScreen() && main->helpScreen()->parent() == main.get());
    // The closed screen is still held by `help`, so a different pointer means that a new one was
    // made and the old one was not shown again.
    EXPECT_NE(main->helpScreen(), help);
}

TEST_F(MainHelpTest, HelpWithAMissingPictureStillShowsSoItCanBeClosed) {
    // A pugixml node is a handle into its document, so setting the text here changes the very data
    // that ShowHelp() reads.
    pugi::xml_node page1 = GlobalData::localXML.child("Help").child("Page1");
    page1.text().set("/images/no-such-help.jpg");
    main->ShowHelp();
    settle();
    auto help = main->helpScreen();
    ASSERT_TRUE(help);
    EXPECT_EQ(help->parent(), main.get());
    // The failed picture leaves its page empty, while the other page has its own. A failure has to
    // count as a finished load, or the screen would wait for it and could not be closed.
    EXPECT_EQ(help->page_1->numChildren(), 0);
    EXPECT_EQ(help->page_2->numChildren(), 1);
    // The path in the trace is the language folder with the XML text appended, so the text's
    // leading slash gives the double slash. tracedAt() returns -1 when no line starts this way.
    EXPECT_GE(tracedAt("Help picture 'languages/en//images/no-such-help.jpg' could not be loaded"), 0);
    tapHelp("menu_btn");
    EXPECT_FALSE(main->helpScreen());
}

TEST_F(MainHelpTest, StoreLinksFollowTheBuildMarket) {
    // The expected links in the table are written out with this id, so the test stops here if the
    // loaded data has another.
    ASSERT_EQ(GlobalData::marketID, "org.example.samplebook");  // the shipped "google" build
    // The "itunes" and "none" links to the book's own page are built from this id and not from
    // marketID.
    GlobalData::appleRatingID = "123456789";
    const std::string other = "org.example.another";
    // `own` is the link expected for this book and `other` the one for another app's id. The two
    // differ in form for "itunes" and "none", where the book's own link goes to its reviews.
    struct Case {
        const char* market;
        std::string own, other;
    };
    const std::string reviews =
        "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=123456789";
    const Case cases[] = {
        {"google", "market://details?id=org.example.samplebook", "market://details?id=" + other},
        {"amazon", "https://www.amazon.com/gp/mas/dl/android?p=org.example.samplebook",
         "https://www.amazon.com/gp/mas/dl/android?p=" + other},
        {"blackberry", "https://appworld.blackberry.com/webstore/content/org.example.samplebook",
         "https://appworld.blackberry.com/webstore/content/" + other},
        {"itunes", reviews, "itms-apps://itunes.apple.com/apps/" + other},
        {"none", reviews, "itms-apps://itunes.apple.com/apps/" + other},
        {"nook", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.market);
        // An empty id stands for this book, so it must give the same link as passing marketID.
        EXPECT_EQ(clsMain::marketLink(c.market, ""), c.own);
        EXPECT_EQ(clsMain::marketLink(c.market, GlobalData::marketID), c.own);
        EXPECT_EQ(clsMain::marketLink(c.market, other), c.other);
        // "nook" has no link to check. The others must also pass the opener's own filter, or a
        // correctly built link would still not open.
        if (!c.own.empty()) { EXPECT_TRUE(pb::UrlOpener::isAllowed(c.own)) << c.own; }

        // marketLink() is given its market, but openMarket() reads the static one, so it has to be
        // set for each case.
        clsMain::BuildMarket = c.market;
        opened.clear();
        trace.clear();
        clsMain::openMarket(other);
        if (c.other.empty()) {
            EXPECT_TRUE(opened.empty());
            EXPECT_TRUE(trace.empty());  // nook: nothing opened, nothing logged
        } else {
            EXPECT_EQ(opened, std::vector<std::string>{c.other});
            EXPECT_TRUE(traced("Navigating to: '" + c.other + "'"));
        }
    }
}

TEST_F(MainHelpTest, RatingAndOutsideLinksOpenOnlyBehindTheAgeGate) {
    // The main menu's help button: the gate first, then the help screen.
    auto helpButton = [this] {
        // Only the first argument of the callback decides whether help opens. Nothing else in this
        // lambda leads to the help screen, so each check below tests the gate's answer.
        Captcha::Show([this](bool passed, bool) {
            if (passed) main->ShowHelp();
        });
        settle();
    };
    helpButton();
    ASSERT_TRUE(Captcha::isOpen());
    tap(Captcha::box()->cancelButton());
    settle();
    EXPECT_FALSE(main->helpScreen());
    helpButton();
    Captcha::entryClip()->txtInput->setText("2024");  // a child's year
    tap(Captcha::box()->button1());
    settle();
    EXPECT_FALSE(main->helpScreen());
    EXPECT_TRUE(opened.empty());

    helpButton();
    Captcha::entryClip()->txtInput->setText("1980");
    tap(Captcha::box()->button1());
    settle();
    ASSERT_TRUE(main->helpScreen());

    // Rating prompt: its close button leaves the store alone and clears bookCompleted.
    clsOptions::bookCompleted = true;
    tapHelp("rate_btn");
    settle();
    auto box = topBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Msgbox_Id, "Main Menu Help");
    EXPECT_EQ(box->title()->text(), "Rate It");
    EXPECT_EQ(box->button1()->text(), "Rate It Now");
    ASSERT_TRUE(box->cancelButton());
    tap(box->cancelButton());
    // Closing the prompt without rating clears the flag, and the saved file below must hold the
    // cleared value too.
    EXPECT_FALSE(clsOptions::bookCompleted);
    EXPECT_TRUE(opened.empty());
    // flush() writes the pending save at once. Without it the file read next could be old or
    // absent, and the optional result of readText() is dereferenced unchecked.
    ASSERT_TRUE(clsOptions::flush());
    std::string saved = *pb::Files::readText(pb::Files::Root::Storage, clsOptions::fileName);
    EXPECT_NE(saved.find("<bookCompleted>0</bookCompleted>"), std::string::npos) << saved;

    // "Rate It Now": saved and the store page opened; later closings leave bookCompleted alone.
    tapHelp("rate_btn");
    settle();
    tap(topBox()->button1());
    EXPECT_TRUE(clsOptions::reviewHit);
    EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=org.example.samplebook"});
    ASSERT_TRUE(clsOptions::flush());
    saved = *pb::Files::readText(pb::Files::Root::Storage, clsOptions::fileName);
    EXPECT_NE(saved.find("<reviewHit>1</reviewHit>"), std::string::npos) << saved;
    // The flag is set again to show the difference: with reviewHit now true, the same close button
    // no longer clears it.
    clsOptions::bookCompleted = true;
    tapHelp("rate_btn");
    settle();
    tap(topBox()->cancelButton());
    EXPECT_TRUE(clsOptions::bookCompleted);

    // Feedback and the social pages.
    opened.clear();
    tapHelp("feedback_btn");
    tapHelp("facebook_btn");
    tapHelp("twitter_btn");
    ASSERT_EQ(opened.size(), 3u);
    // rfind() with position 0 looks only at the start of the text, so this is a prefix check.
    EXPECT_EQ(opened[0].rfind("mailto:feedback@example.org?subject=", 0), 0u) << opened[0];
    EXPECT_NE(opened[0].find(clsSupport::getAppVersion()), std::string::npos);
    EXPECT_EQ(opened[0].find("{APP_VERSION}"), std::string::npos);
    // The line breaks of the template must arrive percent-encoded, and two of them in a row give
    // "%0A%0A".
    EXPECT_NE(opened[0].find("body=Hello!%0A%0AWhat"), std::string::npos) << opened[0];
    EXPECT_EQ(opened[1], clsMain::FacebookPage);
    EXPECT_EQ(opened[2], clsMain::TwitterPage);
}

TEST_F(MainHelpTest, FeedbackFillsEveryVersionPlaceholderAndOpensOnlyMailLinks) {
    pugi::xml_node feedback = GlobalData::localXML.child("Help").child("Feedback");
    // The doubled backslash puts the two characters backslash and n into the XML text, and these
    // become %0A in the link. The placeholder stands there twice, so replacing just the first one
    // would fail the test.
    feedback.text().set("mailto:a@example.org?subject={APP_VERSION}&body=v{APP_VERSION}\\nbye");
    main->openFeedback();
    const std::string v = clsSupport::getAppVersion();
    EXPECT_EQ(opened, std::vector<std::string>{"mailto:a@example.org?subject=" + v + "&body=v" + v + "%0Abye"});
    opened.clear();
    feedback.text().set("https://example.org/{APP_VERSION}");  // a downloaded pack's template
    main->openFeedback();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(traced("Feedback link is not a mail link; not opened"));
}

TEST_F(MainHelpTest, RatingInANoneBuildSaysItIsUnavailable) {
    // The market is changed after the app has started, which works because showRate() looks at it
    // when it is called.
    clsMain::BuildMarket = "none";
    main->showRate("Star");
    settle();
    auto box = topBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title()->text(), "Sorry");
    EXPECT_EQ(box->button1()->text(), "Ok");
    // With no close button, Ok is the only button offered, and tapping it must close the box
    // without opening a link. marketLink() does give a reviews link for "none", so the refusal has
    // to come from the rating prompt.
    EXPECT_FALSE(box->cancelButton());
    tap(box->button1());
    EXPECT_TRUE(main->Modal.empty());
    EXPECT_TRUE(opened.empty());
}

TEST_F(MainHelpTest, NookBackKeyClosesTheTopmostScreenThenExitsFromTheMenu) {
    clsMain::BuildMarket = "nook";
    // Four screens are stacked in this order: help, credits, options and the rating box. Each back
    // press below must close just the topmost one, so the checks run in the reverse order.
    openHelp();
    main->ShowCredits();
    settle();
    main->showOptions();
    settle();
    ASSERT_TRUE(main->cOptionsDialog && main->cOptionsDialog->isShown());
    main->showRate("Star");
    settle();
    ASSERT_TRUE(topBox());

    EXPECT_FALSE(back());
    // The options dialog is now the last modal screen, and since it is not a message box topBox()
    // gives null while Modal is not yet empty.
    EXPECT_FALSE(topBox());  // the message box first
    EXPECT_TRUE(main->cOptionsDialog);
    back();
    EXPECT_FALSE(main->cOptionsDialog);
    EXPECT_TRUE(main->Modal.empty());
    back();
    EXPECT_FALSE(main->creditsScreen());
    EXPECT_TRUE(main->helpScreen());
    back();
    EXPECT_FALSE(main->helpScreen());
    EXPECT_FALSE(host->stage().exitRequested());
    EXPECT_FALSE(main->backPressed);  // no exit prompt in this build
    main->CurrentPage = -2;  // off the menu with no page object: nothing to close
    back();
    EXPECT_TRUE(traced("clsMain.handleKeys failed"));
    EXPECT_FALSE(host->stage().exitRequested());
    // -1 is the main menu. Only there, with nothing open above it, does the back key of this build
    // request an exit.
    main->CurrentPage = -1;
    back();
    EXPECT_TRUE(host->stage().exitRequested());  // from the main menu
}

TEST_F(MainHelpTest, NookBackKeyWhileHelpStillLoadsDropsItWithoutShowingIt) {
    clsMain::BuildMarket = "nook";
    main->ShowHelp();
    // The test keeps its own reference to the screen, so it can still look at it after the entry
    // object has let it go.
    auto loading = main->helpScreen();
    ASSERT_TRUE(loading);
    back();
    EXPECT_FALSE(main->helpScreen());
    settle();
    EXPECT_EQ(loading->parent(), nullptr);  // its load finishing later shows nothing
}

TEST_F(MainHelpTest, DesktopKeysSaveScreenshotsOfTheShownPageAndListUnusedWordSounds) {
    host->key(KeyboardEvent::SPACE);  // the main menu: no page object, nothing saved
    EXPECT_FALSE(traced("Screenshot taken!"));
    // From here on the currentPage service returns this object. It is also added to the page layer
    // and given a full fill, so that there is something to draw.
    page = std::make_shared<ShownPage>();
    page->graphics().beginFill(0x3366CC);
    page->graphics().drawRect(0, 0, 1024, 768);
    main->PageObjects->addChild(page);
    host->key(KeyboardEvent::SPACE);
    EXPECT_TRUE(traced("Screenshot taken!"));
    const auto names = pb::Files::list(pb::Files::Root::Storage, "");
    // The file is found by a part of its name, so the test does not depend on what stands before
    // the page's type name.
    EXPECT_NE(std::find_if(names.begin(), names.end(), [](auto& n) { return n.find("ShownPage_JAB.png") != std::string::npos; }),
              names.end());

    // The word check, over a small folder of word sounds and page texts of its own.
    auto app = storage / "app";
    std::filesystem::create_directories(app / "languages/en/sounds/words");
    // The names differ in case on purpose: "Sun.MP3" must match "SUN" in the page text, and its
    // upper-case extension must be cut off like the others.
    for (const char* name : {"CAT.mp3", "ZEBRA.mp3", "Sun.MP3", "NODOT"})
        ASSERT_TRUE(pb::Files::writeText("app/languages/en/sounds/words/" + std::string(name), "x"));
    pb::Files::setAppFolder(app.string());
    pugi::xml_document pages;
    pages.load_string("<Pages><Page><PageText>The \"category\" of the SUN!</PageText></Page></Pages>");
    // The handle to the shipped pages is kept so that it can be put back. The replacement points
    // into the local document, which is destroyed at the end of this test, so pagesXML must not
    // keep pointing there.
    const pugi::xml_node shipped = GlobalData::pagesXML;
    GlobalData::pagesXML = pages.child("Pages");
    trace.clear();
    host->key(KeyboardEvent::TAB);
    GlobalData::pagesXML = shipped;
    const std::vector<std::string> expected = {
        "Checking for unused individual word sound files...",
        "Could not find word 'zebra'",  // "cat" stands inside "category"; a name without a dot is an empty word
        "Done checking individual word files.",
    };
    // Comparing the whole trace also proves what was not reported: of the four files only
    // ZEBRA.mp3 counts as unused.
    EXPECT_EQ(trace, expected);
}
