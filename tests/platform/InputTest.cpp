// Input on the stage: pointer targets and event travel, clicks, touch points, keys and the back
// key's default, activation, weak listeners.
#include <gtest/gtest.h>

#include "platform/Bitmap.h"
#include "platform/DisplayObjectContainer.h"
#include "platform/Event.h"
#include "platform/Stage.h"

using pb::Bitmap;
using pb::BitmapData;
using pb::DisplayObjectContainer;
using pb::Event;
using pb::KeyboardEvent;
using pb::MouseEvent;
using pb::Stage;

namespace {

// A pressable box: a container (which takes input) over an opaque picture (which only blocks).
std::shared_ptr<DisplayObjectContainer> box(const std::string& name, double x, double y, int w, int h) {
    // The picture sits at the container's origin, so the box covers (x, y) to (x + w, y + h) in
    // its parent's coordinates until a test scales it. Expectations identify a box by its name, as
    // read back through nameOf().
    auto c = std::make_shared<DisplayObjectContainer>();
    c->setName(name);
    c->setX(x);
    c->setY(y);
    c->addChild(Bitmap::create(BitmapData::create(w, h, true, 0xFF808080)));
    return c;
}

// The cast gives null for a null pointer as well as for a dispatcher that is no display object, so
// both read "?" and the helper can be called on whatever target an event carries.
std::string nameOf(pb::EventDispatcher* d) {
    auto* o = dynamic_cast<pb::DisplayObject*>(d);
    return o ? o->name() : "?";
}

// Phases outside the three travelling ones read "none", so an event heard without a proper phase
// shows up as a mismatch in the expected log.
const char* phaseName(Event::Phase p) {
    switch (p) {
        case Event::Phase::Capturing: return "capture";
        case Event::Phase::AtTarget: return "target";
        case Event::Phase::Bubbling: return "bubble";
        default: return "none";
    }
}

// A stage of the design size (screen = stage coordinates) with a parent box holding a child box.
class InputTest : public ::testing::Test {
public:
    // Runs before each test and is also called by hand at the start of each case in the table
    // tests, where it swaps in a fresh tree with no listeners. It does not clear `log`, so a test
    // that calls it again must not count on an empty one.
    void SetUp() override {
        stage = Stage::create(1024, 768);
        // The parent covers stage 100..400 on both axes. So (200, 200) is on the child, (110, 110)
        // and (120, 120) are on the parent's picture alone, and (900, 700) is empty stage.
        parent = box("parent", 100, 100, 300, 300);
        child = box("child", 50, 50, 100, 100);  // stage 150..250
        parent->addChild(child);
        stage->addChild(parent);
    }
    // Records "type phase currentTarget" for every listener of `types` on the three levels.
    void recordAll(std::initializer_list<const char*> types) {
        // One key, &log, serves every registration here. That works because a listener is told
        // apart by object, type and capture flag as well as by key; if the key alone counted, the
        // stage could not log both a capture and a bubble entry.
        for (auto* obj : {static_cast<pb::DisplayObject*>(stage.get()), static_cast<pb::DisplayObject*>(parent.get()),
                          static_cast<pb::DisplayObject*>(child.get())})
            for (const char* t : types)
                for (bool capture : {true, false})
                    obj->addEventListener(
                        t,
                        [this](Event& e) {
                            // An entry names the phase, the object being visited and, in angle
                            // brackets, the target, such as "mouseDown capture parent <child>".
                            log.push_back(e.type() + " " + phaseName(e.phase()) + " " + nameOf(e.currentTarget()) +
                                          " <" + nameOf(e.target()) + ">");
                        },
                        &log, capture);
    }
    // Gives a different key for each tag, so one test can put several listeners of the same type
    // on the same object. Reusing a tag there makes the second registration a repeat, which is
    // ignored.
    const void* listenerKeyOf(int tag) { return pb::listenerKey(this, tag); }
    std::shared_ptr<Stage> stage;
    // The fixture holds its own reference to the child, so taking it out of the parent leaves the
    // object alive; only child.reset() after that lets it go.
    std::shared_ptr<DisplayObjectContainer> parent, child;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(InputTest, PressTravelsCaptureTargetBubbleThenReleaseThenClick) {
    recordAll({MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK});
    stage->pointerDown(200, 200);
    // The release is a pixel away from the press but still over the child. A click asks for the
    // same object at both ends, not the same point.
    stage->pointerUp(201, 199);
    std::vector<std::string> want;
    // Each type finishes its whole trip before the next one starts, giving 3 * 5 = 15 entries. The
    // child has a capture and a plain listener for each type yet appears once per trip, because
    // capture listeners are not called at the target.
    for (std::string t : {"mouseDown", "mouseUp", "click"}) {
        want.push_back(t + " capture stage <child>");
        want.push_back(t + " capture parent <child>");
        want.push_back(t + " target child <child>");
        want.push_back(t + " bubble parent <child>");
        want.push_back(t + " bubble stage <child>");
    }
    EXPECT_EQ(log, want);
}

TEST_F(InputTest, StopPropagationFinishesTheObjectStopImmediatelyDoesNot) {
    struct Case {
        bool immediate;
        std::vector<std::string> want;
    } cases[] = {
        {false, {"child 1", "child 2"}},
        {true, {"child 1"}},
    };
    for (auto& c : cases) {
        // A new tree for each case also drops the earlier listeners, which hold references to the
        // `got` and `c` of a finished pass and must not be called again.
        SetUp();
        std::vector<std::string> got;
        child->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event& e) {
            got.push_back("child 1");
            c.immediate ? e.stopImmediatePropagation() : e.stopPropagation();
        }, listenerKeyOf(1));
        // Same object and type as the first listener, so it needs its own tag to be registered at
        // all. It is the one that tells the two calls apart: a plain stop still lets it run, an
        // immediate stop does not.
        child->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { got.push_back("child 2"); }, listenerKeyOf(2));
        parent->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { got.push_back("parent"); }, listenerKeyOf(3));
        stage->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { got.push_back("stage"); }, listenerKeyOf(4));
        stage->pointerDown(200, 200);
        EXPECT_EQ(got, c.want) << (c.immediate ? "immediate" : "plain");
    }
}

TEST_F(InputTest, StoppingInCaptureKeepsTheEventFromTheTarget) {
    std::vector<std::string> got;
    // Registered for capture, so it runs on the way down, after the stage and before the child.
    // Stopping here cancels the rest of the way down, the target and the whole way back up.
    parent->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event& e) { got.push_back("parent capture"); e.stopPropagation(); },
                             &got, true);
    child->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { got.push_back("child"); }, &got);
    // A plain listener, called only when the event bubbles back. It stays silent although the
    // stage comes first on the way down.
    stage->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { got.push_back("stage"); }, &got);
    stage->pointerDown(200, 200);
    EXPECT_EQ(got, std::vector<std::string>{"parent capture"});
}

TEST_F(InputTest, TargetFollowsInputSwitchesVisibilityAndAlpha) {
    // Each setup changes the fixture it is handed, after SetUp() has rebuilt it. The fixture's
    // members are public because these lambdas reach them through an InputTest&, which protected
    // access would not allow from the test's derived class.
    struct Case {
        const char* what;
        std::function<void(InputTest&)> setup;
        const char* target;
    } cases[] = {
        {"plain", [](InputTest&) {}, "child"},
        {"child mouseEnabled off: its parent", [](InputTest& t) { t.child->setMouseEnabled(false); }, "parent"},
        {"parent mouseChildren off: the parent", [](InputTest& t) { t.parent->setMouseChildren(false); }, "parent"},
        {"child fully transparent still takes it", [](InputTest& t) { t.child->setAlpha(0); }, "child"},
        {"hidden child: the parent under it", [](InputTest& t) { t.child->setVisible(false); }, "parent"},
        {"hidden parent: nothing, so the stage", [](InputTest& t) { t.parent->setVisible(false); }, "stage"},
        {"both off: the stage", [](InputTest& t) {
             // The parent still lets its children be searched, but neither box accepts the press
             // itself and nothing else lies at that point, so it falls through to the stage.
             t.child->setMouseEnabled(false);
             t.parent->setMouseEnabled(false);
         }, "stage"},
        // An overlay closed to input, itself and its children, lets presses through to what lies
        // beneath it (a fading cover must not swallow taps meant for the menu under it).
        {"overlay closed to input: the box beneath", [](InputTest& t) {
             // Index 0 puts this box behind the parent, and it fills the design area, so (200,
             // 200) lies on it as well as on the parent and the child.
             auto under = box("under", 0, 0, 1024, 768);
             t.stage->addChildAt(under, 0);
             t.parent->setMouseEnabled(false);
             t.parent->setMouseChildren(false);
         }, "under"},
        {"overlay open to input: the overlay", [](InputTest& t) {
             auto under = box("under", 0, 0, 1024, 768);
             // The same arrangement, but the parent keeps its own input on. A press on the child's
             // picture then counts as the parent's own and does not reach the box beneath.
             t.stage->addChildAt(under, 0);
             t.parent->setMouseChildren(false);
         }, "parent"},
    };
    for (auto& c : cases) {
        SetUp();
        c.setup(*this);
        std::string target, stageSaw;
        // A plain listener on the stage is enough for every case: it is reached by bubbling when a
        // box is the target and at the target when the stage itself is.
        stage->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event& e) {
            target = nameOf(e.target());
            stageSaw = nameOf(e.currentTarget());
        }, &target);
        stage->pointerDown(200, 200);
        EXPECT_EQ(target, c.target) << c.what;
        EXPECT_EQ(stageSaw, "stage") << c.what << ": the stage hears every press";
    }
}

TEST_F(InputTest, PressOnNothingTargetsTheStageAndAClickNeedsOneObject) {
    recordAll({MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK});
    stage->pointerDown(900, 700);  // empty stage
    EXPECT_EQ(log, std::vector<std::string>{"mouseDown target stage <stage>"});
    log.clear();
    // The press went to the stage and the release goes to the child, so the two ends differ. The
    // five entries are the mouseUp trip alone: stage and parent in capture, the child, then parent
    // and stage again.
    stage->pointerUp(200, 200);  // released over the child: no click for either
    ASSERT_EQ(log.size(), 5u);
    // rfind with position 0 can match only at the start of the string, so this checks that each
    // entry begins with "mouseUp".
    for (auto& l : log) EXPECT_EQ(l.rfind("mouseUp", 0), 0u) << l;
    log.clear();
    stage->pointerDown(200, 200);
    stage->pointerUp(110, 110);  // parent only: released off the child
    for (auto& l : log) EXPECT_EQ(l.find("click"), std::string::npos) << l;
    log.clear();
    // The release before this one used up the press. If the pressed object were remembered, this
    // release over the child would wrongly pair with it.
    stage->pointerUp(200, 200);  // a release without a press makes no click
    for (auto& l : log) EXPECT_EQ(l.find("click"), std::string::npos) << l;
}

TEST_F(InputTest, ClickIsNotSentToAnObjectRemovedDuringTheRelease) {
    int clicks = 0;
    // Press and release both hit the child, so a click would follow but for this removal. The
    // fixture still owns the child, so the click is missing because the object left the stage, not
    // because it was destroyed.
    child->addEventListener(MouseEvent::MOUSE_UP, [&](Event&) { parent->removeChild(child); }, &clicks);
    child->addEventListener(MouseEvent::CLICK, [&](Event&) { ++clicks; }, &clicks);
    stage->pointerDown(200, 200);
    stage->pointerUp(200, 200);
    EXPECT_EQ(clicks, 0);
}

// The smaller ratio sets the scale: 1080 / 768 = 1.40625 against 1920 / 1024 = 1.875. The design
// is then 1024 * 1.40625 = 1440 px wide, which leaves (1920 - 1440) / 2 = 240 px on each side.
TEST(InputCoordinates, ScreenPointerReachesStageAndLocalCoordinates) {
    // 16:9 screen: scale 1.40625, 240 px margins left and right.
    auto stage = Stage::create(1920, 1080);
    auto b = box("b", 100, 50, 200, 200);
    // Only x is scaled, so the box covers design x 100..500 and y 50..250, and a mix-up of the two
    // axes or a forgotten scale would show in the local coordinates.
    b->setScaleX(2);
    stage->addChild(b);
    double stageX = 0, stageY = 0, localX = 0, localY = 0;
    b->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event& e) {
        auto& m = static_cast<MouseEvent&>(e);
        stageX = m.stageX;
        stageY = m.stageY;
        localX = m.localX;
        localY = m.localY;
    }, &stageX);
    // Design (300, 150) is screen (240 + 300 * 1.40625, 150 * 1.40625).
    stage->pointerDown(240 + 300 * 1.40625, 150 * 1.40625);
    EXPECT_NEAR(stageX, 300, 1e-9);
    EXPECT_NEAR(stageY, 150, 1e-9);
    EXPECT_NEAR(localX, 100, 1e-9);  // (300 - 100) / 2
    // The y axis has no scale of its own, so this is simply 150 - 50.
    EXPECT_NEAR(localY, 100, 1e-9);
    EXPECT_NEAR(stage->mouseX(), 300, 1e-9);
    EXPECT_NEAR(stage->mouseY(), 150, 1e-9);
    // A pointer in the left margin is at negative design x and still moves mouseX.
    stage->pointerMove(120, 540);
    // The result is about -85.3: the coordinate is not clamped to the design area. Vertically
    // there is no margin, so 540 / 1.40625 = 384.
    EXPECT_NEAR(stage->mouseX(), (120 - 240) / 1.40625, 1e-9);
    EXPECT_NEAR(stage->mouseY(), 384, 1e-9);
}

TEST(InputCoordinates, MarginContentTakesPresses) {
    // Art wider than the design area sits at negative x and must be pressable in the margin.
    auto stage = Stage::create(1366, 768);
    // At this size the scale is 1 and each margin is (1366 - 1024) / 2 = 171 px. Art from -171 to
    // 1195 therefore spans the screen exactly, and screen x 10 is design 10 - 171 = -161.
    auto art = box("art", -171, 0, 1366, 768);
    stage->addChild(art);
    std::string target;
    stage->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event& e) { target = nameOf(e.target()); }, &target);
    stage->pointerDown(10, 10);  // design (-161, 10)
    EXPECT_EQ(target, "art");
}

TEST_F(InputTest, MoveGoesToTheObjectUnderThePointer) {
    recordAll({MouseEvent::MOUSE_MOVE});
    stage->pointerMove(200, 200);
    stage->pointerMove(5, 5);
    // The move over the child makes five entries, with the target at index 2. The move over the
    // empty stage makes one, at index 5, since the stage has no parents to travel through.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[2], "mouseMove target child <child>");
    EXPECT_EQ(log[5], "mouseMove target stage <stage>");
}

TEST_F(InputTest, TouchPointsKeepTheirIdsAndThePrimaryFlag) {
    struct Seen {
        std::string type, target;
        int id;
        bool primary;
    };
    std::vector<Seen> seen;
    for (const char* t : {MouseEvent::TOUCH_BEGIN, MouseEvent::TOUCH_MOVE, MouseEvent::TOUCH_END})
        stage->addEventListener(t, [&](Event& e) {
            auto& m = static_cast<MouseEvent&>(e);
            seen.push_back({e.type(), nameOf(e.target()), m.touchPointId, m.isPrimaryTouchPoint});
        }, &seen);
    // Until the touch-point mode is on, fingers arrive only as the pointer.
    stage->touchBegin(3, 200, 200);
    stage->touchEnd(3, 200, 200);
    EXPECT_TRUE(seen.empty());
    stage->setMultitouchInputMode(Stage::MultitouchMode::TouchPoint);
    stage->touchBegin(7, 200, 200);
    stage->touchBegin(9, 900, 700);
    // Finger 9 began on the empty stage and is now over the parent alone. The target is looked up
    // anew for each event, so this move goes to the parent and not to where the finger began.
    stage->touchMove(9, 120, 120);
    stage->touchEnd(7, 200, 200);
    stage->touchMove(42, 1, 1);  // never began: ignored
    // Finger 7, the primary one, is already up, but finger 9 is not promoted: the flag is settled
    // when a finger begins and stays with it. Finger 11 gets it because no other finger is down by
    // then.
    stage->touchEnd(9, 120, 120);
    stage->touchBegin(11, 900, 700);  // alone again: primary
    ASSERT_EQ(seen.size(), 6u);
    auto expect = [&](size_t i, const char* type, const char* target, int id, bool primary) {
        EXPECT_EQ(seen[i].type, type) << i;
        EXPECT_EQ(seen[i].target, target) << i;
        EXPECT_EQ(seen[i].id, id) << i;
        EXPECT_EQ(seen[i].primary, primary) << i;
    };
    expect(0, "touchBegin", "child", 7, true);
    expect(1, "touchBegin", "stage", 9, false);
    expect(2, "touchMove", "parent", 9, false);
    expect(3, "touchEnd", "child", 7, true);
    expect(4, "touchEnd", "parent", 9, false);
    expect(5, "touchBegin", "stage", 11, true);
    // Back to the pointer only: the finger still down sends nothing more.
    stage->setMultitouchInputMode(Stage::MultitouchMode::None);
    stage->touchEnd(11, 900, 700);
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(InputTest, BackKeyExitsUnlessAListenerPreventsIt) {
    struct Case {
        int key;
        bool prevent;
        bool exits;
    } cases[] = {
        {KeyboardEvent::BACK, false, true},
        {KeyboardEvent::BACK, true, false},
        {KeyboardEvent::SPACE, false, false},
        {KeyboardEvent::ENTER, false, false},
        {KeyboardEvent::TAB, false, false},
    };
    for (auto& c : cases) {
        // A fresh stage for each case, since an exit requested in an earlier case would otherwise
        // still be set.
        SetUp();
        int heard = 0;
        stage->addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
            EXPECT_EQ(static_cast<KeyboardEvent&>(e).keyCode, c.key);
            ++heard;
            if (c.prevent) e.preventDefault();
        }, &heard);
        // The result says whether the default was left to go ahead, not whether there was one:
        // SPACE returns true and still requests no exit. The `heard` count proves that the key
        // check inside the listener ran.
        bool proceeded = stage->keyDown(c.key);
        EXPECT_EQ(heard, 1) << c.key;
        EXPECT_EQ(proceeded, !c.prevent) << c.key;
        EXPECT_EQ(stage->exitRequested(), c.exits) << c.key << (c.prevent ? " prevented" : "");
    }
}

TEST_F(InputTest, KeysGoToTheFocusAndBubbleToTheStage) {
    std::vector<std::string> got;
    // The parent has no listener, so although the key passes through it, each key gives two
    // entries: the focused child first, then the stage.
    for (auto* o : {static_cast<pb::DisplayObject*>(stage.get()), static_cast<pb::DisplayObject*>(child.get())})
        for (const char* t : {KeyboardEvent::KEY_DOWN, KeyboardEvent::KEY_UP})
            o->addEventListener(t, [&](Event& e) { got.push_back(e.type() + " " + nameOf(e.currentTarget())); }, &got);
    stage->setFocus(child);
    EXPECT_EQ(stage->focus(), child);
    stage->keyDown(KeyboardEvent::ENTER);
    stage->keyUp(KeyboardEvent::ENTER);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments; a list with one element does without them.
    EXPECT_EQ(got, (std::vector<std::string>{"keyDown child", "keyDown stage", "keyUp child", "keyUp stage"}));
    // A focused object taken off the stage no longer gets keys.
    got.clear();
    parent->removeChild(child);
    EXPECT_EQ(stage->focus(), nullptr);
    // With no focus left, the stage is itself the target of the key.
    stage->keyDown(KeyboardEvent::SPACE);
    EXPECT_EQ(got, std::vector<std::string>{"keyDown stage"});
    // A focus that is destroyed is simply gone.
    stage->setFocus(child);
    // The parent gave up its reference above and this drops the fixture's. focus() must then
    // answer null and not hand out a pointer to a dead object.
    child.reset();
    EXPECT_EQ(stage->focus(), nullptr);
}

TEST_F(InputTest, ActivationEventsFireOncePerChange) {
    std::vector<std::string> got;
    for (const char* t : {Event::ACTIVATE, Event::DEACTIVATE})
        stage->addEventListener(t, [&](Event& e) { got.push_back(e.type()); }, &got);
    EXPECT_TRUE(stage->active());
    // A new stage starts out active, so this changes nothing and sends nothing. Of the four calls,
    // only the second and the fourth change the state.
    stage->setActive(true);  // already active
    stage->setActive(false);
    stage->setActive(false);  // focus loss and background both report it
    stage->setActive(true);
    EXPECT_EQ(got, (std::vector<std::string>{"deactivate", "activate"}));
    EXPECT_TRUE(stage->active());
}

TEST_F(InputTest, WeakStageListenerEndsWithItsOwner) {
    int calls = 0;
    auto owner = std::make_shared<int>(0);
    // The owner is used twice: its address is the listener's key, and the last argument ties the
    // listener to its lifetime. The stage must not keep the owner alive through it, or the reset
    // below would not end the listener.
    stage->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { ++calls; }, owner.get(), false, 0, owner);
    stage->pointerDown(900, 700);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(stage->hasEventListener(MouseEvent::MOUSE_DOWN));
    owner.reset();
    stage->pointerDown(900, 700);
    EXPECT_EQ(calls, 1);
    // The dead listener is not just skipped: once its owner is gone it no longer counts as
    // registered.
    EXPECT_FALSE(stage->hasEventListener(MouseEvent::MOUSE_DOWN));
}

TEST_F(InputTest, ListenerPrioritiesOrderTheStageListeners) {
    std::vector<int> order;
    // Higher priority runs first, and equal priorities keep the order in which they were added,
    // which gives 1, 0, 2.
    stage->addEventListener(MouseEvent::MOUSE_UP, [&](Event&) { order.push_back(0); }, listenerKeyOf(10), false, 0);
    stage->addEventListener(MouseEvent::MOUSE_UP, [&](Event&) { order.push_back(1); }, listenerKeyOf(11), false, 1);
    stage->addEventListener(MouseEvent::MOUSE_UP, [&](Event&) { order.push_back(2); }, listenerKeyOf(12), false, 0);
    // Same key, type and phase as the line before, so this is a repeat: the first callback stays
    // and 9 never appears.
    stage->addEventListener(MouseEvent::MOUSE_UP, [&](Event&) { order.push_back(9); }, listenerKeyOf(12), false, 0);
    stage->pointerUp(900, 700);
    EXPECT_EQ(order, (std::vector<int>{1, 0, 2}));
}

TEST_F(InputTest, PointerOverAndOutFollowTheObjectUnderThePointer) {
    std::vector<std::string> got;
    // Over and out are sent to the object entered or left, and they bubble, so one pair of
    // listeners on the stage hears them for both boxes.
    for (const char* type : {MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT})
        stage->addEventListener(type, [&got](Event& e) { got.push_back(e.type() + " " + nameOf(e.target())); }, &got);
    stage->pointerMove(200, 200);  // onto the child
    stage->pointerMove(210, 210);  // still the child: nothing new
    stage->pointerMove(120, 120);  // the parent's picture, outside the child
    stage->pointerDown(900, 700);  // empty stage: out of the parent, the stage is never "over"
    stage->pointerUp(200, 200);    // a release over the child counts too
    // The child was the object last entered. Taking it off the stage must also forget it, or the
    // next move would send a mouseOut to an object no longer there.
    parent->removeChild(child);
    stage->pointerMove(900, 700);  // the child left the stage: no out for it
    EXPECT_EQ(got, (std::vector<std::string>{"mouseOver child", "mouseOut child", "mouseOver parent", "mouseOut parent",
                                             "mouseOver child"}));
}
