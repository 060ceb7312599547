// The navigation bar in the app as it ships: started like the program, through the splash to the
// main menu, then the bar's slides, tab gestures, buttons and the page menu's picks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "asData/GlobalData.h"
#include "colouring/Coloring_Book.h"
#include "menus/mcNavBar.h"
#include "platform/AudioDevice.h"
#include "platform/FrameQueue.h"
#include "platform/HeadlessHost.h"
#include "shell/BookApp.h"
#include "shell/clsMain.h"
#include "shell/clsPages.h"
#include "sound/SoundEx.h"
#include "menus/MenuAppFixture.h"

namespace {

class NavBarTest : public MenuAppFixture {
protected:
    void SetUp() override {
        MenuAppFixture::SetUp();
        if (HasFatalFailure()) return;
        bar = main->cNavBar.get();
        ASSERT_TRUE(bar);
    }
    mcNavBar* bar = nullptr;
};

// Whether the named interface sound was started just now (it loads on its first play).
bool started(const char* name) {
    auto sound = GlobalData::namedSound(name);
    return sound && (sound->isRunning() || sound->isLoading());
}
void quiet(const char* name) {
    if (auto sound = GlobalData::namedSound(name)) sound->Stop();
}

TEST_F(NavBarTest, TheBarShowsOnlyItsTabsUntilATabTapSlidesItOpenAndAnotherShut) {
    EXPECT_TRUE(bar->activated());
    EXPECT_EQ(bar->alpha(), 1);
    EXPECT_EQ(bar->y(), bar->MaxY);
    // Shut, the tabs stand on the bottom edge and the buttons are hidden.
    const pb::Rect tab = bar->mcHitArea_Open1->getBounds(&host.stage());
    EXPECT_NEAR(tab.y + tab.height, 768, 2);
    EXPECT_FALSE(bar->btnPages->visible());
    EXPECT_EQ(bar->MinY, 768 - bar->window.height - mcNavBar::BOTTOM_GAP);

    quiet("HUD_Slide_Up");
    tap(bar->mcHitArea_Open1);
    EXPECT_TRUE(started("HUD_Slide_Up"));
    EXPECT_TRUE(bar->btnPages->visible());
    host.step(11);
    EXPECT_GT(bar->y(), bar->MinY) << "still sliding after 11 of 22.5 frames";
    host.step(12);
    EXPECT_EQ(bar->y(), bar->MinY) << "open after 0.75 s";

    // The page menu opens from the open bar, then a tab tap shuts both.
    tap(bar->btnPages);
    ASSERT_TRUE(stepUntil([&] { return bar->PagesMenu->Opened; }, 40));
    quiet("HUD_Slide_Down");
    tap(bar->mcHitArea_Open3);
    EXPECT_TRUE(started("HUD_Slide_Down"));
    EXPECT_TRUE(bar->PagesMenu->Closing);
    ASSERT_TRUE(stepUntil([&] { return bar->y() == bar->MaxY; }, 30));
    EXPECT_TRUE(bar->PagesMenu->Closed);
    EXPECT_FALSE(bar->PagesMenu->visible());
    EXPECT_FALSE(bar->btnPages->visible());
}

TEST_F(NavBarTest, ATabDraggedHalfwayOpensFromThereInHalfTheTimeWithoutTheSlideSound) {
    const pb::Point at = centre(bar->mcHitArea_Open1);
    const double half = (bar->MaxY - bar->MinY) / 2;
    host.press(at.x, at.y);
    host.step();
    host.move(at.x, at.y - half);
    host.step();
    EXPECT_NEAR(bar->y(), bar->MaxY - half, 1);
    EXPECT_TRUE(bar->btnHome->visible()) << "the buttons come up with the bar";
    host.step();  // no movement in the last frame; overall the pointer went up
    quiet("HUD_Slide_Up");
    host.release(at.x, at.y - half);
    EXPECT_FALSE(started("HUD_Slide_Up"));
    host.step(11);
    EXPECT_GT(bar->y(), bar->MinY);
    ASSERT_TRUE(stepUntil([&] { return bar->y() == bar->MinY; }, 3)) << "half of 0.75 s";

    // From between shut and open, a tap goes to the nearer end.
    for (double from : {bar->MaxY - 20, bar->MinY + 20}) {
        bar->setY(from);
        host.step();
        const pb::Point tabAt = centre(bar->mcHitArea_Open1);
        host.press(tabAt.x, tabAt.y);
        host.step();
        host.release(tabAt.x, tabAt.y);
        ASSERT_TRUE(stepUntil([&] { return bar->y() == bar->MinY || bar->y() == bar->MaxY; }, 40));
        EXPECT_EQ(bar->y(), from > bar->MidY ? bar->MinY : bar->MaxY) << "from " << from;
    }
}

TEST_F(NavBarTest, AReleaseElsewhereClosesTheOpenBarSilentlyUnlessAMenuIsBeingDragged) {
    bar->Open();
    ASSERT_TRUE(stepUntil([&] { return bar->y() == bar->MinY; }, 30));
    tap(bar->btnPages);
    ASSERT_TRUE(stepUntil([&] { return bar->PagesMenu->Opened; }, 40));
    // A drag along the page menu's thumbnails keeps the bar open.
    auto thumb = bar->PagesMenu->buttonClips.at(2);
    const pb::Point at = centre(thumb);
    host.press(at.x, at.y);
    host.step();
    for (int dx = 10; dx <= 60; dx += 10) {
        host.move(at.x - dx, at.y);
        host.step();
    }
    EXPECT_TRUE(bar->PagesMenu->dragging());
    host.release(at.x - 60, at.y);
    host.step(30);
    EXPECT_EQ(bar->y(), bar->MinY);
    EXPECT_TRUE(bar->PagesMenu->Opened);
    // A release over the page itself closes it, without the slide-down sound.
    quiet("HUD_Slide_Down");
    host.press(500, 200);
    host.release(500, 200);
    EXPECT_FALSE(started("HUD_Slide_Down"));
    ASSERT_TRUE(stepUntil([&] { return bar->y() == bar->MaxY; }, 30));
    EXPECT_TRUE(bar->PagesMenu->Closed);
}

TEST_F(NavBarTest, OnTheMainMenuPagesMarksTheMenusButtonAndHomeOnlyClosesTheBar) {
    ASSERT_EQ(main->CurrentPage, -1);
    bar->Open();
    ASSERT_TRUE(stepUntil([&] { return bar->y() == bar->MinY; }, 30));
    tap(bar->btnPages);
    ASSERT_TRUE(stepUntil([&] { return bar->PagesMenu->Opened; }, 40));
    ASSERT_TRUE(bar->PagesMenu->highlight_mc);
    EXPECT_TRUE(bar->PagesMenu->highlight_mc->visible());
    EXPECT_EQ(bar->PagesMenu->highlight_mc->x(), bar->PagesMenu->buttonClips[0]->x());
    // The shipped order: the menu, three story pages, the game and the last page.
    ASSERT_EQ(bar->PagesMenu->buttonClips.size(), 6u);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(bar->PagesMenu->buttonClips[k]->x(), 75 + 150 * k);
    EXPECT_EQ(bar->PagesMenu->caption(0)->text(), "Menu");
    EXPECT_EQ(bar->PagesMenu->caption(1)->text(), "Page 1");
    // Picking the menu's own button does nothing.
    tap(bar->PagesMenu->buttonClips[0]);
    host.step(30);
    EXPECT_FALSE(main->cPages->PageTurnPrev);
    EXPECT_TRUE(bar->PagesMenu->Opened);
    tap(bar->btnHome);
    ASSERT_TRUE(stepUntil([&] { return bar->y() == bar->MaxY; }, 30));
    EXPECT_EQ(main->CurrentPage, -1);
    EXPECT_FALSE(main->cPages->PageTurnPrev) << "Home on the main menu turns nothing";
}

TEST_F(NavBarTest, EveryActionWaitsWhileAPageTurnRuns) {
    main->NextPage(0);
    ASSERT_TRUE(stepUntil([&] { return main->cPages->PageTurnNext != nullptr; }, 120));
    const double y = bar->y();
    tap(bar->mcHitArea_Open1);
    host.step(3);
    ASSERT_TRUE(main->cPages->PageTurnNext) << "the turn still runs";
    EXPECT_EQ(bar->y(), y) << "a tab tap during the turn";
    bar->pagePick(3);
    bar->gamePick(0);
    EXPECT_FALSE(main->cPages->LoadingNext) << "no second navigation on top of the turn";
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == 0; }, 60));
}

TEST_F(NavBarTest, LabelsAndCaptionsFollowTheLanguagesTexts) {
    main->gStrings["Navbar"]["Pages"] = "Seiten";
    main->gStrings["Navbar"]["Menu"] = "Menü";
    bar->updateButtonText();
    EXPECT_EQ(bar->txtMenu->text(), "Menü");
    EXPECT_EQ(bar->btnPages->text(), "Seiten");
}

TEST_F(NavBarTest, PaintSlidesTheBarOffAndCrossFadesToTheColouringBook) {
    bar->Open();
    ASSERT_TRUE(stepUntil([&] { return bar->y() == bar->MinY; }, 30));
    tap(bar->btnColorBook);
    ASSERT_TRUE(stepUntil([&] { return main->CurrentPage == -2 && !main->cPages->Fading; }, 600));
    EXPECT_TRUE(dynamic_cast<Coloring_Book*>(main->cPages->CurrentPage.get()));
    EXPECT_TRUE(bar->Full_Close);
}

}  // namespace

namespace {

TEST_F(NavBarTest, PaintSlidesTheBarOffAndBringsItBackWhenTheColouringBookDoesNotCome) {
    // A colouring-book class that cannot be made: the cross-fade is given up.
    clsPages::registerClass("Coloring_Book", [] { return std::shared_ptr<ZND_BookPage>(); });
    bar->Open();
    ASSERT_TRUE(stepUntil([&] { return bar->y() == bar->MinY; }, 30));
    tap(bar->btnColorBook);
    EXPECT_TRUE(bar->Full_Close);
    bar->Close(true);  // closes are ignored while it is slid off
    host.step();
    EXPECT_GT(bar->y(), bar->MinY) << "sliding off, not shut";
    ASSERT_TRUE(stepUntil([&] { return !bar->Full_Close; }, 60)) << "the bar stayed away";
    EXPECT_NE(tracedAt("Navigation bar: the colouring book is not shown; the bar comes back."), -1);
    ASSERT_TRUE(stepUntil([&] { return bar->y() == bar->MinY; }, 60));
    EXPECT_EQ(main->CurrentPage, -1);
    clsPages::unregisterClass("Coloring_Book");
}

}  // namespace
