// Dispatch order and changes made from inside a dispatch.
#include <gtest/gtest.h>

#include <string>

#include "core/CallbackList.h"

namespace {
// Each callback appends its letter, 0 as A up to 4 as E, so the log spells out the order of calls.
// The callbacks hold a pointer to the recorder, so it must stay where it is while they are listed.
struct Recorder {
    CallbackList<int> list;
    std::string log;
    int keys[5] = {};
    // The address serves as the key; the ints themselves are never read.
    const void* key(int i) { return &keys[i]; }
    void addLogger(int i, std::function<void()> extra = {}) {
        list.add(key(i), [this, i, extra](int) {
            // The letter is logged before extra runs, so a call still shows when extra removes its
            // own entry or clears the list.
            log += char('A' + i);
            if (extra) extra();
        });
    }
};
}  // namespace

TEST(CallbackList, DuplicateAddsAreIgnoredAndRemoveTakesEveryCopy) {
    Recorder r;
    r.addLogger(0);
    r.addLogger(0);
    r.list.dispatch(1);
    EXPECT_EQ(r.log, "A");
    r.list.remove(r.key(0));
    r.list.dispatch(1);
    EXPECT_EQ(r.log, "A");
    EXPECT_EQ(r.list.size(), 0u);
}

TEST(CallbackList, EntryBehindASelfRemovingOneIsStillCalled) {
    // Index-based dispatch would skip B here and lose its call for this frame.
    Recorder r;
    // A leaves the list during its own call, so the second pass adds only BC.
    r.addLogger(0, [&] { r.list.remove(r.key(0)); });
    r.addLogger(1);
    r.addLogger(2);
    r.list.dispatch(1);
    EXPECT_EQ(r.log, "ABC");
    r.list.dispatch(1);
    EXPECT_EQ(r.log, "ABCBC");
}

TEST(CallbackList, ChangesDuringDispatch) {
    struct Case {
        const char* what;
        std::function<void(Recorder&)> setup;
        const char* expected;
    } cases[] = {
        {"added during dispatch runs in the same pass",
         [](Recorder& r) { r.addLogger(0, [&r] { r.addLogger(3); }); r.addLogger(1); }, "ABD"},
        {"removed before its turn is not called",
         [](Recorder& r) { r.addLogger(0, [&r] { r.list.remove(r.key(2)); }); r.addLogger(1); r.addLogger(2); }, "AB"},
        {"removed and re-added before its turn runs once",
         [](Recorder& r) {
             r.addLogger(0, [&r] { r.list.remove(r.key(1)); r.addLogger(1); });
             r.addLogger(1);
         }, "AB"},
        {"clear stops the pass", [](Recorder& r) { r.addLogger(0, [&r] { r.list.clear(); }); r.addLogger(1); }, "A"},
    };
    for (auto& c : cases) {
        // A fresh recorder for each case, since the callbacks added by setup refer back to it.
        Recorder r;
        c.setup(r);
        r.list.dispatch(7);
        EXPECT_EQ(r.log, c.expected) << c.what;
    }
}

TEST(CallbackList, AnEntryThatRegistersItselfAgainDuringItsCallRunsOncePerPass) {
    // A page whose frame step stops and starts itself takes its key out and puts it back; the
    // new copy must wait for the next pass, or the pass never ends.
    Recorder r;
    std::function<void()> again = [&] {
        // Turns a pass that would never end into an exception, which ASSERT_NO_THROW reports as a
        // failure.
        if (r.log.size() > 20) throw std::runtime_error("the pass does not end");
        // The callback goes on to use its captures after removing its own entry, so the list has
        // to keep a running callback alive until it returns.
        r.list.remove(r.key(0));
        r.addLogger(0, again);
    };
    r.addLogger(0, again);
    r.addLogger(1);
    r.addLogger(2, [&] { r.list.remove(r.key(2)); r.addLogger(2); });
    ASSERT_NO_THROW(r.list.dispatch(1));
    EXPECT_EQ(r.log, "ABC");
    // In the first pass A moves to the end, giving B C A, and then C does the same, giving B A C.
    // That is the order of this second pass.
    ASSERT_NO_THROW(r.list.dispatch(1));
    EXPECT_EQ(r.log, "ABCBAC") << "re-added entries go to the end of the list";
}

TEST(CallbackList, GuardWrapsEachCallAndTheRestStillRun) {
    CallbackList<> list;
    int a = 0, b = 0;
    std::string caught;
    list.add(&a, [] { throw std::runtime_error("boom"); });
    list.add(&b, [&] { ++b; });
    // The guard receives each call unstarted and runs it itself, so the exception from the first
    // entry is caught before the second has its turn.
    list.dispatch([&](const std::function<void()>& call) {
        try { call(); } catch (const std::exception& e) { caught += e.what(); }
    });
    EXPECT_EQ(caught, "boom");
    EXPECT_EQ(b, 1);
}
