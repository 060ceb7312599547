// The story pages' props end to end, headless, as the entry point starts the app: read-to-me from
// the main menu through pages 1 to 3, props tapped while the narration reads and after it, hint
// sparkles on untapped props, turns back and forth with at most one story page alive, and no
// failure line in the whole run. Screenshots are written as PNG files and read back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "anim/OneCallAnimtaions.h"
#include "anim/SparklersController.h"
#include "asData/GlobalData.h"
#include "book/AnimatedStoryPage.h"
#include "kit/clsStandardButton.h"
#include "menus/ZND_MainMenu.h"
#include "platform/AudioDevice.h"
#include "platform/BitmapData.h"
#include "platform/Files.h"
#include "platform/FrameQueue.h"
#include "platform/HeadlessHost.h"
#include "shell/BookApp.h"
#include "shell/ShellFixture.h"
#include "shell/clsMain.h"
#include "shell/clsPages.h"
#include "support/ScopedEnv.h"
#include "support/ScreenChecks.h"
#include "support/ShippedAppRun.h"

namespace fs = std::filesystem;

namespace {

using Entry = OneCallAnimtaions::Entry;

using screenchecks::differing;
using screenchecks::isFailureLine;

class StoryPropsEndToEndTest : public ShippedAppRun {
protected:
    StoryPropsEndToEndTest() : ShippedAppRun("pb-e2e-props") {}

    clsPages& pages() { return *main->cPages; }
    AnimatedStoryPage* page() { return dynamic_cast<AnimatedStoryPage*>(pages().CurrentPage.get()); }
    Entry& entry(const std::string& key) {
        Entry* e = page()->ANIMATIONS->find(key);
        EXPECT_TRUE(e) << key;
        return *e;
    }
    // A drawn point of what the entry's tap is tested on, near its middle.
    pb::Point pointOf(const Entry& e) {
        const pb::DisplayObject* target = e.Colider ? e.Colider.get() : e.Container.get();
        const pb::Rect r = target->getBounds(&host.stage());
        pb::Point best{r.x + r.width / 2, r.y + r.height / 2};
        double bestDistance = 1e9;
        for (double y = r.y + 2; y < r.y + r.height; y += 4)
            for (double x = r.x + 2; x < r.x + r.width; x += 4)
                if (target->hitTestPoint(x, y, e.Colison == "Pixel")) {
                    const double d = std::hypot(x - (r.x + r.width / 2), y - (r.y + r.height / 2));
                    if (d < bestDistance) bestDistance = d, best = {x, y};
                }
        return best;
    }
    pb::Rect boundsOf(const Entry& e) { return e.Container->getBounds(&host.stage()); }
    // Turns by an arrow once it has faded in; the page index after the turn.
    int turn(const std::shared_ptr<clsStandardButton>& arrow) {
        const int at = turnBy(*arrow, 120);
        seen.push_back(std::weak_ptr<ZND_BookPage>(pages().CurrentPage));
        return at;
    }
    int storyPagesAlive() const {
        int alive = 0;
        for (const auto& w : seen)
            if (auto p = w.lock(); p && dynamic_cast<AnimatedStoryPage*>(p.get())) ++alive;
        return alive;
    }
    // Taps each prop, lets them move a few frames, and checks on a screenshot that each prop's
    // picture changed from the one taken before.
    void tapAndSee(const std::vector<std::string>& keys, const std::string& name) {
        auto before = shot(name + "-before");
        ASSERT_TRUE(before);
        for (const auto& key : keys) {
            tapAt(pointOf(entry(key)));
            EXPECT_TRUE(entry(key).Playing) << key;
        }
        host.step(6);
        auto during = shot(name + "-props-mid-animation");
        ASSERT_TRUE(during);
        for (const auto& key : keys) EXPECT_GT(differing(*before, *during, boundsOf(entry(key))), 40) << key << " moves";
    }

    std::vector<std::weak_ptr<ZND_BookPage>> seen;
};

}  // namespace

TEST_F(StoryPropsEndToEndTest, ReadToMeThroughTheStoryPagesWithPropsTappedHintsShownAndOnePageAlive) {
    main = BookApp::start(host.stage());
    ASSERT_TRUE(runToMainMenu());
    ASSERT_TRUE(openReadToMe());
    seen.push_back(std::weak_ptr<ZND_BookPage>(pages().CurrentPage));
    ASSERT_TRUE(page());
    EXPECT_EQ(page()->pageName, "Page01");
    EXPECT_EQ(page()->playMode(), uint32_t(BookPage::MODE_READ_TO_ME));

    // Untapped, the first prop's hint sparkles 2 s after the start.
    auto quiet = shot("p1-no-hint-yet");
    ASSERT_TRUE(stepUntil([&] { return page()->sparklers->sparkling(); }, 120)) << "no hint";
    host.step(30);
    auto hint = shot("p1-hint-sparkles");
    ASSERT_TRUE(quiet && hint);
    const auto& first = page()->sparklers->items().front();
    ASSERT_TRUE(first.sparkling);
    const pb::Rect spot = first.sparkler->getBounds(&host.stage());
    EXPECT_GT(differing(*quiet, *hint, {spot.x - 20, spot.y - 20, spot.width + 40, spot.height + 40}), 20)
        << "sparkles show on the untapped prop";

    // Props tapped while the narration reads.
    ASSERT_TRUE(stepUntil([&] { return page()->step == BookPage::STEP_READING; }, 60));
    tapAndSee({"Zev", "Ball", "Popper.png", "Plant.png", "Honker", "mTween_RockLight"}, "p1");

    EXPECT_EQ(turn(pages().PageTurnArrowNext), 1);
    ASSERT_TRUE(page());
    EXPECT_EQ(page()->pageName, "Page02");
    tapAndSee({"sTween_Drum.png", "sTween_Maracas.png", "sTween_Horn.png", "Sheet_Zev", "Sheet_Fennick",
               "sTween_Popper_2.png", "Sheet_Strings"},
              "p2");

    EXPECT_EQ(turn(pages().PageTurnArrowNext), 2);
    ASSERT_TRUE(page());
    EXPECT_EQ(page()->pageName, "Page03");
    tapAndSee({"Sheet_Zev", "sTween_Chandaler.png", "mTween_Fennie", "Sheet_Mossup"}, "p3");

    // After the narration the props still answer, and word taps too.
    ASSERT_TRUE(stepInRealTimeUntil([&] { return page()->step == BookPage::STEP_DONE; }, 60)) << "narration did not end";
    stepUntil([&] {
        for (auto& e : page()->ANIMATIONS->Animation)
            if (e.Playing) return false;
        return true;
    }, 300);
    tapAndSee({"Sheet_Zev", "mTween_Fennie"}, "p3-after-reading");

    // Back and forth: after every turn at most one story page is alive.
    for (auto* arrow : {&pages().PageTurnArrowPrev, &pages().PageTurnArrowPrev, &pages().PageTurnArrowNext,
                        &pages().PageTurnArrowPrev, &pages().PageTurnArrowNext, &pages().PageTurnArrowNext}) {
        turn(*arrow);
        EXPECT_LE(storyPagesAlive(), 1) << "after the turn to page " << main->CurrentPage;
    }
    EXPECT_EQ(main->CurrentPage, 2);

    std::vector<std::string> failures;
    for (const auto& line : trace)
        if (isFailureLine(line)) failures.push_back(line);
    EXPECT_TRUE(failures.empty()) << "first failure line: " << (failures.empty() ? "" : failures.front());
}
