// The main menu in the app as it ships: the star's read-to-me choice, help behind the age gate,
// language flags, the download button finding the upsell page by its class, and the more-apps
// button that takes no taps before it has faded in.
#include <gtest/gtest.h>

#include "asData/clsOptions.h"
#include "anim/Wobbler.h"
#include "kit/Captcha.h"
#include "kit/clsMsgBox.h"
#include "menus/Freemium.h"
#include "menus/MenuAppFixture.h"
#include "menus/clsMainMenu.h"
#include "platform/GlowFilter.h"
#include "shell/clsPages.h"

namespace {

// Keeps its own pointer to the first menu, which stays valid for checks after the shell has
// dropped that menu.
class MainMenuTest : public MenuAppFixture {
protected:
    void SetUp() override {
        MenuAppFixture::SetUp();
        // An ASSERT in the base SetUp returns only from there, so a failed start has to be caught
        // before main is used.
        if (HasFatalFailure()) return;
        menu = std::dynamic_pointer_cast<clsMainMenu>(main->cMainMenu);
        ASSERT_TRUE(menu);
        ASSERT_TRUE(menu->isRunning());
    }
    void TearDown() override {
        // The gate is static state, and a test that ends with it open would block the menu of the
        // next one.
        Captcha::Reset();
        MenuAppFixture::TearDown();
    }
    // Searches the menu found in SetUp. After a return from a page the shell has a new menu, which
    // has to be fetched from main->cMainMenu.
    pb::DisplayObjectPtr sceneChild(const char* name) { return menu->scene_mc->getChildByName(name); }
    std::shared_ptr<clsMainMenu> menu;
};

TEST_F(MainMenuTest, TwoTapsOnTheStarWithinItsGlowMakeOneTurnToTheFirstPage) {
    auto star = sceneChild("read_to_me_btn");
    ASSERT_TRUE(star);
    // Both settings start opposite to what the star chooses, so the checks below can only pass
    // through the tap.
    main->playMode = int(BookPage::MODE_JUST_A_BOOK);
    clsOptions::readToMe = false;
    tap(star);
    EXPECT_TRUE(menu->Mode_Selected);
    EXPECT_EQ(main->playMode, int(BookPage::MODE_READ_TO_ME));
    EXPECT_TRUE(clsOptions::readToMe);
    host.step(20);
    EXPECT_GT(sceneChild("MenuGlow")->alpha(), 0.5) << "the press lights the editor glow";
    // The choice was recorded at the first tap although the page turn is still to come, and that
    // record is what turns this one away.
    tap(star);  // within the 2 s: ignored
    host.step(30);
    EXPECT_FALSE(main->cPages->LoadingNext) << "the turn waits for the glow's 2 s";
    // The 50 frames stepped so far lie within the 2 s wait; the turn must begin in the next 20.
    ASSERT_TRUE(stepUntil([&] { return main->cPages->LoadingNext || main->cPages->PageTurnNext; }, 20));
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == 0; }, 90));
    // tracedAt gives -1 when no line matches. A second request would have met the running turn and
    // left this line.
    EXPECT_EQ(tracedAt("A page turn or cross-fade is under way"), -1) << "one request, not two";
    EXPECT_FALSE(main->cMainMenu) << "the menu goes once page 0 is shown";
}

TEST_F(MainMenuTest, HelpOpensBehindTheAgeGateAndATapWhileTheGateIsUpIsIgnored) {
    tap(menu->btnHelp);
    ASSERT_TRUE(Captcha::isOpen());
    EXPECT_TRUE(main->Paused);
    // Drops the earlier lines, so the check below sees only what the next call writes.
    trace.clear();
    // Called directly and not through a tap on the screen, so it is the menu's own check that has
    // to turn it away.
    menu->helpChoice();  // the menu behind the open gate
    EXPECT_EQ(tracedAt("Captcha.Show() while a gate is open"), -1) << "no second gate was asked for";
    // Passing it opens the help screen.
    host.text("1980");
    host.key(pb::KeyboardEvent::ENTER);
    EXPECT_FALSE(Captcha::isOpen());
    // The gate only postpones the choice: passing it carries on with the help that was asked for,
    // with no second tap.
    EXPECT_TRUE(main->helpScreen()) << "the help screen loads";
}

TEST_F(MainMenuTest, FlagsStandRightToLeftFromTheTopRightWithTheCurrentOneGlowing) {
    ASSERT_EQ(GlobalData::languages, (std::vector<std::string>{"en", "es"}));
    ASSERT_EQ(menu->LanguageButtons.size(), 2u);
    EXPECT_EQ(menu->LanguageButtons[0]->name(), "en");
    // The first language stands furthest right and each further one 70 to its left: 946, then 946
    // - 70 = 876.
    EXPECT_EQ(menu->LanguageButtons[0]->x(), 946);
    EXPECT_EQ(menu->LanguageButtons[1]->x(), 876);
    EXPECT_EQ(menu->LanguageButtons[1]->y(), 0);
    ASSERT_EQ(menu->LanguageImages[0]->filters().size(), 1u);
    EXPECT_TRUE(dynamic_cast<pb::GlowFilter*>(menu->LanguageImages[0]->filters()[0].get()));
    EXPECT_TRUE(menu->LanguageImages[1]->filters().empty());
    tap(menu->LanguageButtons[1]);
    EXPECT_NE(tracedAt("Clicked language 'es'"), -1);
    // Spanish is a pack not downloaded yet: its prompt opens, and "No" closes it.
    ASSERT_FALSE(main->Modal.empty());
    // Open prompts are stacked, and the newest is at the back.
    auto prompt = std::dynamic_pointer_cast<clsMsgBox>(main->Modal.back());
    ASSERT_TRUE(prompt && prompt->Msgbox_Id == "DownloadPrompt");
    tap(prompt->button2());
    EXPECT_TRUE(main->Modal.empty());
    tap(menu->LanguageButtons[0]);
    EXPECT_NE(tracedAt("Clicked language 'en'"), -1);

    // With one language there are no flags.
    GlobalData::languages = {"en"};
    // This menu is made outside the shell, so the test has to destroy it itself. The list is cut
    // down first because the flags are built while the menu is being created.
    auto single = ZND_BookPage::create<clsMainMenu>();
    EXPECT_TRUE(single->LanguageButtons.empty());
    single->Destroy();
}

TEST_F(MainMenuTest, TheDownloadButtonOpensTheUpsellPageWhereverTheOrderHasIt) {
    // The picture book's order has no upsell page: nothing is asked for.
    clsOptions::interactive = false;
    // The page order is built from the mode, so it has to be rebuilt after the switch. The menu
    // stays the same object, which shows that the button searches the current order when tapped
    // and keeps no index from its creation.
    main->cPages->InitializeArrays(false);
    tap(sceneChild("download_btn"));
    EXPECT_NE(tracedAt("Main menu: the page order has no upsell page"), -1);
    EXPECT_FALSE(main->cPages->LoadingNext);

    clsOptions::interactive = true;
    main->cPages->InitializeArrays(true);
    tap(sceneChild("download_btn"));
    // In the interactive order the upsell page has index 4; the cast below confirms that it is the
    // right class and not just the right number.
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == 4; }, 120));
    EXPECT_TRUE(std::dynamic_pointer_cast<Freemium>(main->cPages->CurrentPage));
}

TEST_F(MainMenuTest, TheDownloadButtonDoesNothingOnceReadingHasBegun) {
    tap(sceneChild("read_to_me_btn"));
    // The star's turn is still waiting for its glow here, so no page turn is under way to block
    // this tap. The choice already made has to do it, or the upsell page could open in place of
    // page 0.
    tap(sceneChild("download_btn"));
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == 0; }, 150));
    EXPECT_EQ(main->cPages->CurrentPage->pageName, "Page01");
}

TEST_F(MainMenuTest, TheMoreAppsButtonTakesNoTapsBeforeItHasFadedIn) {
    ASSERT_TRUE(menu->btnNew);
    EXPECT_EQ(menu->btnNew->alpha(), 0);
    tap(menu->btnNew);
    // The line would appear if the tap had reached the button; the same line is expected at the
    // end, once the button is visible.
    EXPECT_EQ(tracedAt("More-apps screen: no list of apps yet"), -1) << "an invisible button opens nothing";
    // The first argument says whether the list was loaded and the second how many apps it holds. A
    // failed load and an empty list each leave their own line, and the call with 3 apps starts the
    // fade.
    menu->showMoreAppsButton(false, 0);
    EXPECT_NE(tracedAt("More apps list not loaded"), -1);
    menu->showMoreAppsButton(true, 0);
    EXPECT_NE(tracedAt("No more apps to show"), -1);
    menu->showMoreAppsButton(true, 3);
    ASSERT_TRUE(stepUntil([&] { return menu->btnNew->alpha() >= 1; }, 40)) << "a 1 s fade";
    tap(menu->btnNew);
    EXPECT_NE(tracedAt("More-apps screen: no list of apps yet"), -1);
}

TEST_F(MainMenuTest, TheFiveCharactersWobbleWhenTappedAndComeBackToRest) {
    // One control for each character, and all of them have to be running for the taps to have an
    // effect.
    ASSERT_EQ(menu->controls.size(), 5u);
    for (const auto& c : menu->controls) EXPECT_TRUE(c->isRunning());
    auto crew = sceneChild("Crew_2");
    ASSERT_TRUE(crew);
    // Taken before the tap, because the check at the end compares exactly: the wobble has to
    // finish on the very same coordinates, not merely near them.
    const pb::Point rest{crew->x(), crew->y()};
    // The tap goes to a separate hit object, while the movement is read from the character itself.
    tap(sceneChild("Crew_2_HIT"));
    bool moved = false;
    // Stops at the first frame that shows a shift in x or y, since the exact frame of the jump
    // doesn't matter.
    for (int i = 0; i < 20 && !moved; ++i) {
        host.step();
        moved = crew->x() != rest.x || crew->y() != rest.y;
    }
    EXPECT_TRUE(moved) << "a tap makes the character jump";
    ASSERT_TRUE(stepUntil([&] { return crew->x() == rest.x && crew->y() == rest.y; }, 150)) << "it wobbles back";
    EXPECT_FALSE(menu->Mode_Selected) << "a character is no reading choice";
}

TEST_F(MainMenuTest, ComingBackToTheMenuMakesANewOneWithItsChoicesOpen) {
    tap(sceneChild("read_to_me_btn"));
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == 0; }, 150));
    // Index -1 stands for the main menu, so going back from page 0 leads there.
    main->PrevPage(-1);
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == -1 && main->cMainMenu; }, 60));
    auto again = std::dynamic_pointer_cast<clsMainMenu>(main->cMainMenu);
    ASSERT_TRUE(again);
    // The fixture still owns the old menu, so the new one can't have been given the same address
    // and the comparison is reliable.
    EXPECT_NE(again, menu);
    EXPECT_FALSE(again->Mode_Selected);
    EXPECT_TRUE(again->isRunning());
    // The music object appears some frames after the menu itself, so it has to be waited for
    // before it is used.
    ASSERT_TRUE(stepUntil([&] { return again->cMusic != nullptr; }, 60));
    EXPECT_TRUE(again->cMusic->isRunning()) << "the music starts again with the new menu";
}

}  // namespace
