// Developer aids: the log console, the statistics overlay, the memory tracker and hidden tap
// sequences.
#include "ShellFixture.h"
#include "platform/HeadlessHost.h"
#include "shell/Stats.h"
#include "shell/clsMain.h"

using pb::HeadlessHost;

namespace {
// Checks the developer aids by reading back what they show: console text, overlay rows, fired
// sequences and traced lines. The console, the sequence tracker and the memory tracker are reached
// through static calls, and the last of them gets its stage only when the app starts, so the order
// of steps inside a test matters. The overlay is fed chosen memory figures and refreshed by
// stepping frames.
class DiagnosticsTest : public ShellFixture {
protected:
    std::shared_ptr<clsMain> startApp(HeadlessHost& host) {
        auto main = clsMain::create(host.stage());
        for (int i = 0; i < 100 && !main->gc; ++i) host.step();
        EXPECT_TRUE(main->gc);
        return main;
    }
    // The event goes straight to the object without a position being looked up, which is how the
    // console button can be clicked below while it is hidden.
    static void click(const std::shared_ptr<pb::DisplayObject>& target) {
        pb::MouseEvent e(pb::MouseEvent::CLICK, 0, 0);
        target->dispatchEvent(e);
    }
    static std::string rowText(Stats& s, const char* name) {
        auto row = std::dynamic_pointer_cast<pb::TextField>(s.getChildByName(name));
        // A marker text makes an absent row fail its comparison with a readable message instead of
        // dereferencing null.
        return row ? row->text() : "<missing>";
    }
};
}  // namespace

TEST_F(DiagnosticsTest, ConsoleGetsLogLinesOnlyOnceTheLogRouteExists) {
    HeadlessHost host(1920, 1080);
    auto main = clsMain::create(host.stage());
    auto window = Console::window();
    ASSERT_TRUE(window);
    const std::string& text = window->text();
    // Written before the route: in the trace output only.
    EXPECT_GE(tracedAt("Failed to load file 'Options.xml'"), 0);
    EXPECT_EQ(text.find("Failed to load file"), std::string::npos);
    EXPECT_EQ(text.find("Start-up: options loaded"), std::string::npos);
    // Written after it: one line each, in order.
    EXPECT_EQ(text.rfind("Console Added\nStart-up: volume buses and log route set up\n", 0), 0u);
    App::Log("one");
    App::Log("two");
    App::Log("quiet", true);
    EXPECT_NE(window->text().find("\none\ntwo\n"), std::string::npos);
    // The quiet flag keeps a line out of the console window.
    EXPECT_EQ(window->text().find("quiet"), std::string::npos);
    EXPECT_TRUE(traced("two"));

    // Centred in the visible area, hidden, with its button hidden too.
    EXPECT_FALSE(window->visible());
    EXPECT_FALSE(Console::button()->visible());
    // The window is wider than the 1024 design area: 1365 * 0.9 = 1228.5, so its left edge lies at
    // 512 - 614.25 = -102.25. The button is placed against the edges of the design area instead,
    // with a margin of 5.
    EXPECT_DOUBLE_EQ(window->x() + window->width() / 2, 512);
    EXPECT_DOUBLE_EQ(window->width(), 1365 * 0.9);
    // The button (lower left by default) flips the window.
    EXPECT_DOUBLE_EQ(Console::button()->x(), 5);
    EXPECT_DOUBLE_EQ(Console::button()->y() + Console::button()->height(), 768 - 5);
    click(Console::button());
    EXPECT_TRUE(window->visible());
    Console::toggleConsole();
    EXPECT_FALSE(window->visible());
    Console::consoleButtonLocation(Console::LOC_UPPER_RIGHT);
    EXPECT_DOUBLE_EQ(Console::button()->x() + Console::button()->width(), 1024 - 5);
    EXPECT_DOUBLE_EQ(Console::button()->y(), 5);
}

TEST_F(DiagnosticsTest, StatsOverlayTogglesAndKeepsItsFigures) {
    HeadlessHost host(1024, 768);
    auto main = startApp(host);
    auto stats = main->stats;
    // Captured by reference, so assigning to it later changes what the next frame reads.
    double heap = 3 * 1024 * 1024;
    // Fixed byte counts replace the real ones; the rows show them divided by 1024 * 1024 with four
    // decimals, so 8 * 1024 * 1024 becomes "8.0000".
    stats->memorySource = [&] { return Stats::Memory{8.0 * 1024 * 1024, heap, 1024 * 1024}; };

    main->toggleStats();
    EXPECT_EQ(stats->parent(), main.get());
    EXPECT_EQ(stats->numChildren(), 10);
    // The rows take their figures when a frame runs, so a step is needed before reading them.
    host.step();
    EXPECT_EQ(rowText(*stats, "textMem"), "MEM: 8.0000");
    EXPECT_EQ(rowText(*stats, "textApp"), "APP: 3.0000");
    EXPECT_EQ(rowText(*stats, "textFree"), "FREE: 1.0000");
    heap = 1024 * 1024;
    host.step();
    EXPECT_EQ(rowText(*stats, "textApp"), "APP: 1.0000");
    EXPECT_EQ(rowText(*stats, "textAppMax"), "Max: 3.0000");  // the highest seen
    // The overlay is kept above everything added later.
    main->addChild(pb::Sprite::create());
    host.step();
    EXPECT_EQ(main->getChildAt(main->numChildren() - 1), stats);

    main->toggleStats();
    EXPECT_EQ(stats->parent(), nullptr);
    EXPECT_EQ(stats->numChildren(), 0);
    // Hiding has removed the ten rows and showing builds them again, so the maximum has to live in
    // the overlay object and not in its row.
    main->toggleStats();
    EXPECT_EQ(stats->numChildren(), 10);
    EXPECT_EQ(stats->mem_app_max(), 3.0 * 1024 * 1024);  // kept while hidden
    host.step();
    EXPECT_EQ(rowText(*stats, "textAppMax"), "Max: 3.0000");

    // Row clicks: frame rate up and down, reset the maxima, remember the figures.
    host.stage().setFrameRate(30);
    click(stats->getChildByName("textFPS"));
    EXPECT_EQ(host.stage().frameRate(), 31);
    // Two clicks take 31 down to 29, which shows that this row lowers the rate by one per click.
    click(stats->getChildByName("textFree"));
    click(stats->getChildByName("textFree"));
    EXPECT_EQ(host.stage().frameRate(), 29);
    // Only the last five characters are compared, because the measured rate in front of them
    // varies.
    EXPECT_EQ(rowText(*stats, "textFPS").substr(rowText(*stats, "textFPS").size() - 5), " / 29");
    click(stats->getChildByName("textApp"));
    // No frame runs between the click and this check; the next one would raise the maximum to the
    // current figure again.
    EXPECT_EQ(rowText(*stats, "textAppMax"), "Max: 0.0000");
    EXPECT_EQ(rowText(*stats, "textRemMem"), "RMEM:");
    // The remembered rows hold only their label until this click copies the current figures into
    // them.
    click(stats->getChildByName("textRemApp"));
    EXPECT_EQ(rowText(*stats, "textRemMem"), "MEM: 8.0000");
    EXPECT_EQ(rowText(*stats, "textRemApp"), "APP: 1.0000");
}

TEST_F(DiagnosticsTest, StatsCountsFramesPerSecond) {
    HeadlessHost host(1024, 768);
    auto main = startApp(host);
    // Start-up leaves the low touch refresh rate in force for a while. A step lasts one frame at
    // the current rate, so 75 steps make 2.5 seconds only at 30.
    host.stage().setFrameRate(30);
    main->toggleStats();
    for (int i = 0; i < 75; ++i) host.step();  // 2.5 s
    EXPECT_NEAR(main->stats->currentFPS, 30, 1);
    EXPECT_EQ(rowText(*main->stats, "textFPS").rfind("FPS: ", 0), 0u);
    EXPECT_GT(Stats::systemMemory().privateBytes, 0);
}

TEST_F(DiagnosticsTest, SequenceTrackerFiresAtMostOneSequencePerTap) {
    std::string fired;
    // The order of adding decides which sequence wins: after "abc" all three are contained in the
    // taps, and only the first one added fires.
    SequenceTracker::AddSequence("abc", [&](Sequence& s) { fired += s.name + ";"; }, "first");
    SequenceTracker::AddSequence("bc", [&](Sequence& s) { fired += s.name + ";"; }, "second");
    SequenceTracker::AddSequence("c", [&](Sequence& s) { fired += s.name + ";"; }, "third");
    for (const char* l : {"a", "b"}) SequenceTracker::CheckSequence(l);
    EXPECT_EQ(fired, "");
    EXPECT_EQ(SequenceTracker::taps(), "ab");
    SequenceTracker::CheckSequence("c");  // "abc" holds all three
    EXPECT_EQ(fired, "first;");
    EXPECT_EQ(SequenceTracker::taps(), "");
    // The taps were emptied by the last match, so these two give "bc" and not "abcbc". Both "bc"
    // and "c" match, and the one added earlier fires.
    SequenceTracker::CheckSequence("b");
    SequenceTracker::CheckSequence("c");
    EXPECT_EQ(fired, "first;second;");

    // Taps that match nothing accumulate; a match anywhere in them fires.
    SequenceTracker::Clear();
    SequenceTracker::AddSequence("aab", [&](Sequence&) { fired += "x"; });
    // The taps grow to "ccaab", which holds "aab" from its third letter on.
    for (const char* l : {"c", "c", "a", "a", "b"}) SequenceTracker::CheckSequence(l);
    EXPECT_EQ(fired, "first;second;x");

    // A callback that clears the tracker ends the walk.
    SequenceTracker::Clear();
    // The callback removes its own entry and the one behind it while the list is being walked, so
    // the second must not be called and the count ends at 0.
    SequenceTracker::AddSequence("a", [&](Sequence&) { fired = "cleared"; SequenceTracker::Clear(); });
    SequenceTracker::AddSequence("a", [&](Sequence&) { fired += "!"; });
    SequenceTracker::CheckSequence("a");
    EXPECT_EQ(fired, "cleared");
    EXPECT_EQ(SequenceTracker::count(), 0u);
}

TEST_F(DiagnosticsTest, MemoryCheckListsTrackedObjectsStillAlive) {
    // Has to come before the app starts, while the tracker has no stage; the call then only traces
    // a request for one.
    MemoryTracker::gcAndCheck();
    EXPECT_TRUE(traced("Please set the Stage reference in MemoryTracker.stage before calling this"));

    HeadlessHost host(1024, 768);
    auto main = startApp(host);  // the console hands the tracker its stage
    auto alive = pb::Sprite::create();
    MemoryTracker::track(alive, "Page object");
    // The temporary sprite dies at the end of this statement. Tracking does not keep an object
    // alive, so only the first one is counted.
    MemoryTracker::track(pb::Sprite::create(), "gone");
    EXPECT_EQ(MemoryTracker::aliveCount(), 1u);

    trace.clear();
    MemoryTracker::gcAndCheck();
    // The report is written some frames after the call, so it is read only after stepping.
    host.step(4);
    const std::string dashes(49, '-');
    // An exact count: nothing else may be traced during these frames.
    ASSERT_EQ(trace.size(), 5u);
    EXPECT_EQ(trace[0], dashes);
    EXPECT_EQ(trace[1], "Remaining references in the MemoryTracker:");
    EXPECT_EQ(trace[2], "  Found reference to [object pb::Sprite], label:'Page object'");
    EXPECT_EQ(trace[3], "Total references found: 1");
    EXPECT_EQ(trace[4], dashes);

    // Drops the last owner, so the next report loses its line for the object and shrinks from five
    // lines to four.
    alive.reset();
    trace.clear();
    MemoryTracker::gcAndCheck();
    host.step(4);
    ASSERT_EQ(trace.size(), 4u);
    EXPECT_EQ(trace[2], "Total references found: 0");
}
