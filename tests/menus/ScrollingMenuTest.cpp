// The touch list on scripted pointer paths: taps, drags, flings and settling at the frame-exact
// thresholds, limits of short lists, the highlight, and the life cycle's handlers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "menus/ScrollingMenu.h"
#include "platform/Log.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/Stage.h"
#include "core/App.h"

namespace {

// Drives a ScrollingMenu by hand on a small stage and checks where its list comes to rest and
// which button numbers it reports. Pointer calls go through the stage, while time passes only when
// frame() calls the menu's frame handler, so the order of pointer moves and frames decides whether
// a release counts as a tap, a fling or a settling. The menu's callback fills picks and the log
// hook fills trace, and the tests read both. build() has to run before the pointer and frame
// helpers, because they act on the menu it creates.
constexpr double kCell = 150;

// A horizontal menu on a 1024 x 768 stage at (0, 300): a window `cells` cells wide and `count`
// buttons of one cell each (filled, so presses hit them), optionally with a highlight.
class ScrollingMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        App::Reset();
        App::Setup(nullptr, {});
        pb::setTraceQuiet(true);
        // The hook captures this fixture, so TearDown clears it before the fixture is destroyed.
        pb::setTraceHook([this](const std::string& line) { trace.push_back(line); });
    }
    void TearDown() override {
        // A test that never calls build() leaves menu null.
        if (menu) menu->Destroy();
        pb::setTraceHook({});
        pb::setTraceQuiet(false);
        App::Reset();
    }

    // Names, positions and parents are set before Init(), InitializeButtons() and Start() run, in
    // that order. The fixture holds only the latest menu, so a test that builds in a loop calls
    // Destroy() itself before the next round.
    void build(int count, int cells = 5, bool snap = true, bool highlight = true, double origin = 0) {
        menu = std::make_shared<ScrollingMenu>(1, [this](int n) { picks.push_back(n); });
        menu->snapToCells = snap;
        auto mask = pb::Shape::create();
        mask->setName("mask_mc");
        mask->graphics().beginFill(0);
        mask->graphics().drawRect(0, 0, kCell * cells, 120);
        mask->graphics().endFill();
        auto list = pb::Sprite::create();
        list->setName("menu_mc");
        list->setX(origin);
        for (int i = 0; i < count; ++i) {
            auto b = pb::Sprite::create();
            b->setName("button_" + std::to_string(i));
            b->graphics().beginFill(0x336699);
            b->graphics().drawRect(0, 0, kCell, 120);
            b->graphics().endFill();
            b->setX(kCell * i);
            list->addChild(b);
        }
        if (highlight) {
            auto h = pb::Shape::create();
            h->setName("highlight_mc");
            h->graphics().beginFill(0xFFFF00);
            h->graphics().drawRect(0, 0, 10, 10);
            h->graphics().endFill();
            list->addChild(h);
        }
        menu->addChild(mask);
        menu->addChild(list);
        menu->setY(300);
        stage->addChild(menu);
        menu->Init();
        menu->InitializeButtons();
        menu->Start();
    }
    // Stage x of the middle of button n where the list stands now.
    double over(int n) const { return menu->position() + kCell * n + kCell / 2; }
    // Calls the handler directly, so n is the exact number of frames the menu sees and no real
    // time is involved.
    void frame(int n = 1) {
        pb::Event e(pb::Event::ENTER_FRAME);
        for (int i = 0; i < n; ++i) menu->handleFrame(e);
    }
    // The buttons cover y 300 to 420 on the stage, so a fixed y of 350 hits them and x alone
    // selects the button.
    void press(double x) { stage->pointerDown(x, 350); }
    void move(double x) { stage->pointerMove(x, 350); }
    void release(double x) { stage->pointerUp(x, 350); }
    bool logged(const std::string& line) const {
        for (const auto& l : trace)
            if (l.find(line) != std::string::npos) return true;
        return false;
    }

    pb::StagePtr stage = pb::Stage::create(1024, 768);
    std::shared_ptr<ScrollingMenu> menu;
    std::vector<int> picks;
    std::vector<std::string> trace;
};

// A name with the prefix but no digits after it counts as 0, while a name that doesn't start with
// the prefix gives -1.
TEST_F(ScrollingMenuTest, ButtonNumbersComeFromTheNameAfterItsPrefix) {
    struct Case {
        const char* name;
        int number;
    } cases[] = {{"button_0", 0}, {"button_12", 12}, {"button_", 0}, {"button_x", 0}, {"xbutton_3", -1}, {"bg_mc", -1}};
    for (const auto& c : cases) EXPECT_EQ(ScrollingMenu::buttonNumber(c.name), c.number) << c.name;
}

TEST_F(ScrollingMenuTest, TapsReportTheButtonUnderTheReleaseUnlessADragBegan) {
    build(6);
    // A 15 px move stays under the drag threshold, whatever the frames in between.
    press(over(3));
    frame();
    move(over(3) + 15);
    frame();
    release(over(3) + 15);
    // Pressed on 3, released over 4 with no frame between: still a tap, on 4.
    press(over(3));
    // The pointer is 150 px from its press, far over the threshold, but a drag begins only in a
    // frame, and none ran in between.
    release(over(4));
    EXPECT_EQ(picks, (std::vector<int>{3, 4}));
    EXPECT_EQ(menu->position(), 0);
}

TEST_F(ScrollingMenuTest, MoveOverTheThresholdInOneFrameFlingsOrSettlesByTheLastFramesMovement) {
    for (bool stillFrame : {false, true}) {
        SCOPED_TRACE(stillFrame ? "one still frame before the release" : "released at once");
        build(12);
        press(600);
        frame();
        move(575);  // 25 px left between two frames
        frame();
        EXPECT_TRUE(menu->dragging());
        EXPECT_EQ(menu->position(), 0) << "the list does not move in the frame the drag begins";
        // With the pointer at rest for one frame the last movement is 0 instead of -25, so the
        // release settles the list rather than flinging it.
        if (stillFrame) frame();
        release(575);
        EXPECT_TRUE(picks.empty());
        EXPECT_FALSE(menu->dragging());
        EXPECT_EQ(menu->sliding(), !stillFrame);
        // Settling is entered even though the list already stands exactly on cell 0.
        EXPECT_EQ(menu->snapping(), stillFrame);
        if (!stillFrame) {
            frame();
            EXPECT_EQ(menu->position(), -25) << "the fling moves by its speed, the last frame's movement";
        }
        menu->Destroy();
        picks.clear();
    }
}

TEST_F(ScrollingMenuTest, AFlingSlowsByTheSharedFactorAndSettlesOnACellWhenSlowerThanFive) {
    build(12);
    // Drag the list left by 200 (to -200), then fling it left at 40 px a frame.
    press(700);
    frame();
    move(660);
    frame();  // the drag begins here, at 660
    move(460);
    frame();
    EXPECT_EQ(menu->position(), -200);
    move(420);
    frame();
    EXPECT_EQ(menu->position(), -240);
    release(420);
    ASSERT_TRUE(menu->sliding());
    // Each step is 0.8 times the one before. Together they come to about 178.5, which takes the
    // list from -240 to about -418.5.
    const double steps[] = {40, 32, 25.6, 20.48, 16.384, 13.1072, 10.48576, 8.388608, 6.7108864, 5.36870912};
    double expected = -240;
    for (int i = 0; i < 10; ++i) {
        frame();
        expected -= steps[i];
        EXPECT_NEAR(menu->position(), expected, 1e-9) << "frame " << i + 1;
    }
    EXPECT_FALSE(menu->sliding());
    // The speed is reduced after the move: the tenth frame still moves 5.37 px, then 5.37 * 0.8 =
    // 4.29 ends the slide.
    ASSERT_TRUE(menu->snapping()) << "the tenth frame's speed fell below 5";
    EXPECT_EQ(menu->target(), -3 * kCell) << "the nearest cell of -418";
    frame(30);
    EXPECT_FALSE(menu->snapping());
    // Exact equality holds because settling finishes on the target itself, not merely close to it.
    EXPECT_EQ(menu->position(), -3 * kCell);
}

TEST_F(ScrollingMenuTest, ASlowDragSettlesOnTheNearestCellOrStaysWithoutCellSnapping) {
    for (bool snap : {true, false}) {
        SCOPED_TRACE(snap ? "snapping" : "no snapping");
        build(12, 5, snap);
        press(700);
        frame();
        move(670);
        frame();
        // The drag began at 670, so ending at 500 moves the list by 170. That is 1.13 cells, and
        // the nearest cell is -150.
        for (int x = 660; x >= 500; x -= 10) {  // 10 px a frame: never a fling
            move(x);
            frame();
        }
        EXPECT_EQ(menu->position(), -170);
        release(500);
        EXPECT_EQ(menu->snapping(), snap);
        frame(30);
        EXPECT_EQ(menu->position(), snap ? -kCell : -170);
        EXPECT_TRUE(picks.empty());
        menu->Destroy();
    }
}

TEST_F(ScrollingMenuTest, APressDuringASlideLetsItGoOnAndItsReleaseIsATap) {
    build(12);
    press(700);
    frame();
    move(650);
    frame();
    move(610);
    frame();
    release(610);
    ASSERT_TRUE(menu->sliding());
    press(over(4));
    frame();
    EXPECT_TRUE(menu->sliding());
    // Computed again because the frame after the press moved the sliding list and button 4 with
    // it.
    const double x = over(4);
    release(x);
    EXPECT_EQ(picks, std::vector<int>{4});
}

TEST_F(ScrollingMenuTest, ASelectedButtonComesToRestInTheThirdCellUntilTheListsEnd) {
    build(12);
    ASSERT_EQ(menu->cellsPerScreen(), 5);
    // Twelve buttons in a window of five cells: 5 - 12 = -7 is the furthest cell to the left.
    ASSERT_EQ(menu->lowestCell(), -7);
    struct Case {
        int selected;
        double target;
    // The first two buttons settle the list on the nearest cell of where it stands.
    } cases[] = {{1, 0}, {7, -5 * kCell}, {11, -7 * kCell}, {0, -7 * kCell}};
    // The cases share one menu, so their order matters. Button 7 goes to cell 7 - 5 = 2, the third
    // one; button 11 would need -9 but is held at -7; button 0 then leaves the list at -7, where
    // the case before it ended.
    for (const auto& c : cases) {
        menu->setCurrent(c.selected);
        EXPECT_EQ(menu->target(), c.target) << c.selected;
        EXPECT_TRUE(menu->highlight_mc->visible());
        // The highlight is a child of the list, so its x is in list coordinates and doesn't depend
        // on the scroll position.
        EXPECT_EQ(menu->highlight_mc->x(), kCell * c.selected);
        frame(40);
        EXPECT_EQ(menu->position(), c.target);
    }
    menu->setCurrent(7);
    frame(40);
    menu->setCurrent(-1);
    EXPECT_FALSE(menu->highlight_mc->visible());
    EXPECT_FALSE(menu->snapping());
    EXPECT_EQ(menu->position(), -5 * kCell) << "hiding the mark leaves the list where it is";
    menu->setCurrent(12);  // past the last button: nothing
    EXPECT_FALSE(menu->highlight_mc->visible());
}

TEST_F(ScrollingMenuTest, AShortListDragsBetweenItsLimitsAndSettlesBackOnTheOrigin) {
    build(3, 5, true, false);
    EXPECT_EQ(menu->lowerLimit(), 0);
    EXPECT_EQ(menu->upperLimit(), 5 * kCell - 3 * kCell);
    press(100);
    frame();
    move(130);
    frame();
    // The drag begins at 130, so the pointer asks for 670 px to the right, but the limit is 750 -
    // 450 = 300.
    move(800);
    frame();
    EXPECT_EQ(menu->position(), 300) << "held at the upper limit";
    release(800);
    frame(40);
    EXPECT_EQ(menu->position(), 0);
}

TEST_F(ScrollingMenuTest, ListsOfOneButtonOrNoneSettleAtTheirOrigin) {
    for (int count : {0, 1}) {
        build(count, 5, true, false, 40);
        // x 200 is on no button in either round: the single button covers 40 to 190.
        press(200);
        frame();
        move(260);
        frame();
        move(330);
        frame();
        release(330);
        frame(40);
        // NaN would fail the equality below as well; this check tells that failure apart from a
        // wrong resting place.
        EXPECT_FALSE(std::isnan(menu->position()));
        EXPECT_EQ(menu->position(), 40) << count << " buttons";
        menu->Destroy();
    }
}

TEST_F(ScrollingMenuTest, CellsAreCountedFromTheOrigin) {
    // A list whose origin is not a whole cell from 0 still settles on its own cells.
    build(12, 5, true, false, 70);
    press(700);
    frame();
    move(670);
    frame();
    for (int x = 660; x >= 540; x -= 10) {  // dragged 130 left: -60, nearest own cell is 70 - 150
        move(x);
        frame();
    }
    release(540);
    frame(40);
    // Counted from 0, the nearest cell to -60 would be 0. Counted from 70, the cells are 70 and
    // -80, and -80 is only 20 away.
    EXPECT_EQ(menu->position(), 70 - kCell);
}

TEST_F(ScrollingMenuTest, ReleasesElsewhereReportMinusOneOnlyWhileTheMenuRuns) {
    build(6);
    // No press is needed first: a release on no button reports -1 by itself.
    release(900);
    EXPECT_EQ(picks, std::vector<int>{-1});
    menu->Pause();
    release(900);
    menu->Resume();
    release(900);
    menu->Stop();
    release(900);
    // Even a full tap on a real button goes unreported after Stop().
    press(over(2));
    release(over(2));
    EXPECT_EQ(picks, (std::vector<int>{-1, -1})) << "a paused or stopped menu hears nothing";
}

TEST_F(ScrollingMenuTest, AReleaseOnAnUnnamedObjectIsLoggedAndReportsNothing) {
    build(6);
    auto unnamed = pb::Sprite::create();
    unnamed->graphics().beginFill(0);
    unnamed->graphics().drawRect(0, 0, 50, 50);
    unnamed->graphics().endFill();
    unnamed->setX(900);
    unnamed->setY(325);
    // Covers x 900 to 950 and y 325 to 375, so the release at (920, 350) lands on it. Unlike a
    // release on the empty stage, this one doesn't even report -1.
    stage->addChild(unnamed);
    press(over(1));
    release(920);
    EXPECT_TRUE(picks.empty());
    EXPECT_TRUE(logged("Null target name in ScrollingMenu.handleRelease()"));
}

TEST_F(ScrollingMenuTest, TheShellsHooksCarryFramesAndReleasesWhenSet) {
    std::vector<ScrollingMenu::FrameHandler> frames;
    std::vector<ScrollingMenu::MouseHandler> ups;
    // The hooks are set before build(), since Start() registers the handlers through them. The
    // lambdas ignore their first argument, which is enough with a single menu.
    ScrollingMenu::addEnterFrame = [&](const void*, ScrollingMenu::FrameHandler h) { frames.push_back(h); };
    ScrollingMenu::removeEnterFrame = [&](const void*) { frames.clear(); };
    ScrollingMenu::addMouseUp = [&](const void*, ScrollingMenu::MouseHandler h) { ups.push_back(h); };
    ScrollingMenu::removeMouseUp = [&](const void*) { ups.clear(); };
    build(6);
    EXPECT_EQ(frames.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    pb::MouseEvent up(pb::MouseEvent::MOUSE_UP, 900, 10);
    ups[0](up);
    EXPECT_EQ(picks, std::vector<int>{-1});
    menu->Stop();
    EXPECT_TRUE(frames.empty());
    EXPECT_TRUE(ups.empty());
    // The hooks are static and hold references to this test's local vectors, so they are cleared
    // before the vectors go out of scope and before TearDown destroys the menu.
    ScrollingMenu::addEnterFrame = nullptr;
    ScrollingMenu::removeEnterFrame = nullptr;
    ScrollingMenu::addMouseUp = nullptr;
    ScrollingMenu::removeMouseUp = nullptr;
}

}  // namespace
