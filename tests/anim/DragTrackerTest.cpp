// The drag tracker on scripted pointer paths: taps, drags, limits, axes, swooshes and shakes,
// pausing, restarting, and how far a press it takes travels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AnimFixture.h"
#include "anim/DragTracker.h"

namespace {

class DragTrackerTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        object = box(100, 100, 60, 60);
    }
    // Counts of what a tracker reported, in order.
    struct Log {
        std::string order;  // t tap, s drag start, d drag step, e drag end, w swoosh, k shake
        int count(char c) const { return int(std::count(order.begin(), order.end(), c)); }
    };
    void watch(DragTracker& t, Log& log) {
        t.onTap = [&log](DragTracker&) { log.order += 't'; };
        t.onDragStart = [&log](DragTracker&) { log.order += 's'; };
        t.onDrag = [&log](DragTracker&) { log.order += 'd'; };
        t.onDragEnd = [&log](DragTracker&) { log.order += 'e'; };
    }
    // Press at the object's centre, then each pointer offset for one frame, then release.
    void path(const std::vector<pb::Point>& offsets, bool release = true) {
        pb::Point c{130, 130};
        host->press(c.x, c.y);
        for (auto& o : offsets) {
            host->move(c.x + o.x, c.y + o.y);
            frames(1);
        }
        if (release) {
            pb::Point last = offsets.empty() ? pb::Point{0, 0} : offsets.back();
            host->release(c.x + last.x, c.y + last.y);
        }
    }
    std::shared_ptr<pb::Sprite> object;
};

struct PathCase {
    const char* name;
    std::function<void(DragTracker&)> setup;
    std::vector<pb::Point> offsets;
    const char* expected;  // the report order
    pb::Point objectAt;    // the object's position after the path
};

TEST_F(DragTrackerTest, TellsTapsFromDragsOnScriptedPaths) {
    const std::vector<PathCase> cases = {
        {"still press", {}, {{0, 0}}, "t", {100, 100}},
        {"4 px is a tap", {}, {{4, 0}, {4, 0}}, "t", {100, 100}},
        {"5 px, the threshold itself, is a tap", {}, {{3, 4}, {3, 4}}, "t", {100, 100}},
        {"6 px is a drag; the object moves the frame after", {}, {{6, 0}, {6, 0}}, "sde", {106, 100}},
        {"drag start frame does not move", {}, {{6, 0}}, "se", {100, 100}},
        {"half factor, threshold 10: 20 px is a tap",
         [](DragTracker& t) { t.dragFactor = 0.5; t.dragThreshold = 10; }, {{20, 0}, {20, 0}}, "t", {100, 100}},
        {"half factor, threshold 10: 21 px drags half as far",
         [](DragTracker& t) { t.dragFactor = 0.5; t.dragThreshold = 10; }, {{21, 0}, {40, 0}}, "sde", {120, 100}},
        {"limit 75 at half factor holds the object on its circle",
         [](DragTracker& t) { t.dragFactor = 0.5; t.dragLimit = 75; }, {{200, 0}, {200, 0}}, "sde", {175, 100}},
        {"round the circle at the limit",
         [](DragTracker& t) { t.dragFactor = 0.5; t.dragLimit = 75; }, {{200, 0}, {200, 0}, {0, 200}}, "sdde",
         {100, 175}},
        {"vertical axis: sideways pointer neither moves nor counts",
         [](DragTracker& t) { t.constraint = DragTracker::CONSTRAIN_VERTICAL; }, {{50, 0}, {50, 0}}, "t", {100, 100}},
        {"vertical axis: downward drag",
         [](DragTracker& t) { t.constraint = DragTracker::CONSTRAIN_VERTICAL; }, {{30, 20}, {30, 20}}, "sde",
         {100, 120}},
        {"horizontal axis", [](DragTracker& t) { t.constraint = DragTracker::CONSTRAIN_HORIZONTAL; },
         {{0, 50}, {10, 50}, {10, 50}}, "sde", {110, 100}},
        {"a still drag step reports no move", {}, {{10, 0}, {10, 0}, {10, 0}, {10, 0}}, "sde", {110, 100}},
        {"tap only: the tap at the press, the release does nothing",
         [](DragTracker& t) { t.tapOnly = true; }, {{40, 0}, {40, 0}}, "t", {100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        object->setX(100);
        object->setY(100);
        auto tracker = std::make_shared<DragTracker>(object);
        if (c.setup) c.setup(*tracker);
        Log log;
        watch(*tracker, log);
        path(c.offsets);
        EXPECT_EQ(log.order, c.expected);
        EXPECT_NEAR(object->x(), c.objectAt.x, 1e-9);
        EXPECT_NEAR(object->y(), c.objectAt.y, 1e-9);
        EXPECT_FALSE(tracker->mouseDown());
        tracker->Destroy();
    }
}

TEST_F(DragTrackerTest, SwooshesAndShakesAreTimedOnTheObjectsMovement) {
    auto tracker = std::make_shared<DragTracker>(object);
    Log log;
    watch(*tracker, log);
    tracker->onSwoosh = [&log](DragTracker&) { log.order += 'w'; };
    tracker->onShake = [&log](DragTracker&) { log.order += 'k'; };
    host->press(130, 130);
    host->move(140, 130);
    frames(2);  // the drag starts, then the object follows 10 px
    log.order.clear();
    host->move(185, 130);  // 45 px right in one frame
    frames(1);
    EXPECT_EQ(log.order, "dw");
    frames(8);  // 300 ms after the first stroke (this frame included)
    host->move(140, 130);  // 45 px left
    frames(1);
    EXPECT_EQ(log.order, "dwdwk");
    frames(2);
    host->move(185, 130);  // 100 ms later: too soon for a swoosh, and the shake used its pair
    frames(1);
    EXPECT_EQ(log.order, "dwdwkd");
    host->release(185, 130);
}

TEST_F(DragTrackerTest, PausingDuringAPressEndsADragOnReleaseButReportsNoTap) {
    auto tracker = std::make_shared<DragTracker>(object);
    Log log;
    watch(*tracker, log);
    path({{20, 0}, {20, 0}}, false);
    tracker->Pause();
    host->move(190, 130);
    frames(2);
    EXPECT_NEAR(object->x(), 120, 1e-9);  // frozen while paused
    host->release(190, 130);
    EXPECT_EQ(log.order, "sde");

    log.order.clear();
    tracker->Resume();
    host->press(150, 130);
    tracker->Pause();
    host->release(150, 130);
    EXPECT_EQ(log.order, "");
    EXPECT_FALSE(tracker->mouseDown());
}

TEST_F(DragTrackerTest, StartResetsARunningTrackerAndStopLeavesTheShellsLists) {
    size_t frameList = main->enterFrameCount(), downs = main->stageMouseDownCount(), ups = main->stageMouseUpCount();
    auto tracker = std::make_shared<DragTracker>(object);
    EXPECT_EQ(main->stageMouseDownCount(), downs + 1);
    path({{20, 0}, {20, 0}}, false);
    EXPECT_TRUE(tracker->dragging());
    EXPECT_EQ(main->enterFrameCount(), frameList + 1);
    ups = main->stageMouseUpCount();  // the press may have made others listen for its release too
    tracker->Start();
    EXPECT_FALSE(tracker->dragging());
    EXPECT_FALSE(tracker->mouseDown());
    EXPECT_EQ(tracker->distance(), 0);
    EXPECT_EQ(main->enterFrameCount(), frameList);
    EXPECT_EQ(main->stageMouseUpCount(), ups - 1);
    EXPECT_EQ(main->stageMouseDownCount(), downs + 1);
    tracker->Stop();
    EXPECT_EQ(main->stageMouseDownCount(), downs);
}

TEST_F(DragTrackerTest, StopsThePressOnItsObject) {
    box(100, 300, 60, 60);  // something else to press
    int stage = 0, laterInList = 0;
    // A child two levels down does not count: only the hit object and its direct children.
    auto inner = pb::Sprite::create();
    auto grandchild = pb::Sprite::create();
    grandchild->graphics().beginFill(0);
    grandchild->graphics().drawRect(0, 0, 20, 20);
    grandchild->graphics().endFill();
    inner->addChild(grandchild);
    inner->setX(200);
    object->addChild(inner);
    host->stage().addEventListener(pb::MouseEvent::MOUSE_DOWN, [&](pb::Event&) { ++stage; }, &stage);

    // Through the shell's list: later entries of the list are still called.
    auto tracker = std::make_shared<DragTracker>(object);
    main->addStageMouseDown(&laterInList, [&](pb::MouseEvent&) { ++laterInList; });
    Log log;
    watch(*tracker, log);
    host->press(130, 130);
    host->release(130, 130);
    EXPECT_EQ(log.order, "t");
    EXPECT_EQ(laterInList, 1);
    host->press(310, 110);  // the grandchild
    host->release(310, 110);
    EXPECT_EQ(log.order, "t");
    main->removeStageMouseDown(&laterInList);
    tracker->Destroy();

    // On its own listeners (no hooks): the press goes no further than the object.
    auto saved = DragTracker::registerMouseDown;
    auto savedRemove = DragTracker::removeMouseDown;
    DragTracker::registerMouseDown = nullptr;
    DragTracker::removeMouseDown = nullptr;
    auto own = std::make_shared<DragTracker>(object);
    Log ownLog;
    watch(*own, ownLog);
    stage = 0;
    host->press(130, 130);
    host->release(130, 130);
    EXPECT_EQ(ownLog.order, "t");
    EXPECT_EQ(stage, 0);
    host->press(130, 330);  // elsewhere: the stage hears it
    host->release(130, 330);
    EXPECT_EQ(stage, 1);
    // Stopped after the hooks came back, it still removes its own listener.
    DragTracker::registerMouseDown = saved;
    DragTracker::removeMouseDown = savedRemove;
    own->Stop();
    own->Start();
    host->press(130, 130);
    host->release(130, 130);
    EXPECT_EQ(ownLog.order, "tt");  // once: not registered twice
    own->Destroy();
}

TEST_F(DragTrackerTest, EventsFollowTheirCallbacksAndBringToTopIsOptional) {
    auto front = box(0, 0, 10, 10);  // above the object
    auto tracker = std::make_shared<DragTracker>(object);
    tracker->bringToTop = false;
    std::string order;
    tracker->onTap = [&](DragTracker&) { order += "cb "; };
    tracker->addEventListener(DragTracker::TAP, [&](pb::Event& e) { order += e.type() + " "; }, &order);
    path({{0, 0}});
    EXPECT_EQ(order, "cb DragTracker.TapEvent ");
    path({{20, 0}, {20, 0}});
    EXPECT_LT(scene->getChildIndex(object), scene->getChildIndex(front));
    tracker->bringToTop = true;
    path({{20, 0}, {20, 0}});
    EXPECT_EQ(scene->getChildIndex(object), scene->numChildren() - 1);
}

}  // namespace
