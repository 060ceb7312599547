// The hook-or-own-event listener: the route chosen at start, its stop, and leaving the hook's list.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/CallbackList.h"
#include "core/HookedListener.h"
#include "platform/Event.h"
#include "platform/EventDispatcher.h"

namespace {

// Stands in for the entry object's lists and the class-wide hook variables that point at them.
struct Shell {
    CallbackList<pb::Event&> frames;
    CallbackList<pb::MouseEvent&> presses;
    AddFrameHook addFrame;
    AddMouseHook addPress;
    RemoveHook removeFrame, removePress;
    void hook() {
        addFrame = [this](const void* k, FrameCallback f) { frames.add(k, std::move(f)); };
        addPress = [this](const void* k, MouseCallback f) { presses.add(k, std::move(f)); };
        removeFrame = [this](const void* k) { frames.remove(k); };
        removePress = [this](const void* k) { presses.remove(k); };
    }
};

struct Case {
    const char* name;
    bool hooked;
};

class HookedListenerTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        if (GetParam().hooked) shell.hook();
    }
    // One frame and one press through whichever route is live: the shell's lists and the target's events.
    void deliver() {
        pb::Event frame(pb::Event::ENTER_FRAME);
        shell.frames.dispatch(frame);
        target.dispatchEvent(frame);
        pb::MouseEvent press(pb::MouseEvent::MOUSE_DOWN, 3, 4);
        shell.presses.dispatch(press);
        target.dispatchEvent(press);
    }
    Shell shell;
    pb::EventDispatcher target;
    int keyOwner = 0;
    int frames = 0, presses = 0;
};

TEST_P(HookedListenerTest, RunsOnceAFrameAndPressOnTheRouteChosenAtStartUntilStopped) {
    const bool hooked = GetParam().hooked;
    HookedListener onFrame, onPress;
    onFrame.start(shell.addFrame, shell.removeFrame, &target, &keyOwner, [&](pb::Event&) { ++frames; });
    onPress.start(shell.addPress, shell.removePress, &target, &keyOwner + 1, [&](pb::MouseEvent& e) {
        EXPECT_EQ(e.stageX, 3);
        ++presses;
    });
    EXPECT_EQ(onFrame.byHook(), hooked);
    EXPECT_EQ(shell.frames.size(), hooked ? 1u : 0u);
    EXPECT_EQ(target.hasEventListener(pb::Event::ENTER_FRAME), !hooked);
    EXPECT_EQ(target.hasEventListener(pb::MouseEvent::MOUSE_DOWN), !hooked);

    // A second start changes nothing: the callback still runs once a frame.
    onFrame.start(shell.addFrame, shell.removeFrame, &target, &keyOwner, [&](pb::Event&) { frames += 100; });
    deliver();
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(presses, 1);

    onFrame.stop();
    onPress.stop();
    EXPECT_FALSE(onFrame.started());
    deliver();
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(shell.frames.size() + shell.presses.size(), 0u);

    // Started again it takes the route anew.
    onFrame.start(shell.addFrame, shell.removeFrame, &target, &keyOwner, [&](pb::Event&) { ++frames; });
    deliver();
    EXPECT_EQ(frames, 2);
}

TEST_P(HookedListenerTest, DestructionLeavesTheHooksListButNotATargetItNeverJoined) {
    {
        HookedListener onFrame;
        onFrame.start(shell.addFrame, shell.removeFrame, &target, &keyOwner, [&](pb::Event&) { ++frames; });
    }
    EXPECT_EQ(shell.frames.size(), 0u);
    deliver();
    // The own-event listener goes with its target (or its weak owner), not with the helper.
    EXPECT_EQ(frames, GetParam().hooked ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Routes, HookedListenerTest,
                         ::testing::Values(Case{"ShellHook", true}, Case{"OwnEvent", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HookedListenerRemoveHookTest, StopReadsTheRemoveHookAgainSoAClearedOneIsNotCalled) {
    Shell shell;
    shell.hook();
    int removes = 0;
    shell.removeFrame = [&](const void*) { ++removes; };
    pb::EventDispatcher target;
    int key = 0;
    HookedListener a, b;
    a.start(shell.addFrame, shell.removeFrame, &target, &key, [](pb::Event&) {});
    b.start(shell.addFrame, shell.removeFrame, &target, &key + 1, [](pb::Event&) {});
    a.stop();
    EXPECT_EQ(removes, 1);
    shell.removeFrame = nullptr;  // the registry that set the hooks is gone
    b.stop();
    EXPECT_EQ(removes, 1);
    EXPECT_FALSE(target.hasEventListener(pb::Event::ENTER_FRAME));
}

}  // namespace
