// The story pages' props as the app runs them: each page made by the registry on the shipped sample
// data, loaded, shown and started; props tapped through the stage, their frames followed and the
// sounds they start recorded on the sound-effects bus.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "anim/AnimSprite.h"
#include "anim/TapSpritesheet.h"
#include "book/AnimatedStoryPage.h"
#include "book/BookPageFixture.h"
#include "book/Page01.h"
#include "book/Page02.h"
#include "book/Page03.h"
#include "core/App.h"
#include "platform/Stage.h"
#include "shell/clsPages.h"
#include "support/SoundStartRecorder.h"

namespace {

using Entry = OneCallAnimtaions::Entry;

// Each test calls open() before the other helpers, because they dereference `page` and `recorder`,
// which are empty until then. A helper that advances frames by itself must also poll the recorder,
// or the sounds started in those frames go unrecorded.
class StoryPropsTest : public BookPageFixture {
protected:
    void SetUp() override {
        BookPageFixture::SetUp();
        // The start-up screens must be gone before a page is tapped; the wait gives up after 600
        // frames and fails the set-up.
        ASSERT_TRUE(stepUntil([&] { return !main->cSplashScreens && !main->bmBlack; }, 600));
    }
    void TearDown() override {
        // The test's own reference to the page goes first, while the base fixture's app and host
        // still exist.
        page.reset();
        BookPageFixture::TearDown();
    }

    // Made by the registry, loaded, shown and started in read-myself mode (no narration).
    void open(const std::string& name) {
        // Reports of an earlier page would end the wait below at once, before this page has
        // loaded.
        reports.clear();
        auto made = main->cPages->GetPage(name);
        page = std::dynamic_pointer_cast<AnimatedStoryPage>(made);
        ASSERT_TRUE(page) << name << " is an animated story page";
        // False means that pictures are still to be loaded, so the page may be shown only after
        // the report arrives.
        ASSERT_FALSE(page->SetScreen(0, ZND_BookPage::NEXT_PAGE, true));
        ASSERT_TRUE(stepUntil([&] { return !reports.empty(); }, 300)) << "the load was not reported";
        main->playMode = BookPage::MODE_READ_MYSELF;
        show(page);
        page->Start();
        // A new recorder for each page, so the starts counted never include those of the page
        // before.
        recorder = std::make_unique<SoundStartRecorder>(App::soundVolume);
    }
    OneCallAnimtaions& engine() { return *page->ANIMATIONS; }
    // Several entries can share one key, so all of them are returned. The pointers lead into the
    // engine's own list and are good only while that page stays open.
    std::vector<Entry*> entries(const std::string& key) {
        std::vector<Entry*> out;
        for (auto& e : engine().Animation)
            if (e.hasKey && e.iSource == key) out.push_back(&e);
        return out;
    }
    // The key must belong to the open page. Where several entries share it, the first one stands
    // for them.
    Entry& entry(const std::string& key) {
        auto all = entries(key);
        EXPECT_FALSE(all.empty()) << key;
        return *all.front();
    }
    // A stage point that the entry's tap test takes: the middle of its target, or for a "Pixel"
    // test the drawn point nearest to the middle on a coarse grid.
    pb::Point centreOf(const Entry& e) {
        // A separate collider, where the entry has one, takes the tap instead of the visible
        // container.
        const pb::DisplayObject* target = e.Colider ? e.Colider.get() : e.Container.get();
        const pb::Rect r = target->getBounds(target->root());
        const pb::Point mid{r.x + r.width / 2, r.y + r.height / 2};
        if (e.Colison != "Pixel" || target->hitTestPoint(mid.x, mid.y, true)) return mid;
        pb::Point best = mid;
        double bestDistance = 1e9;
        // The grid starts 2 pixels inside the bounds and moves by 4, so a target 10 wide at x = 0
        // is tried at 2 and 6. If no grid point hits, the middle is returned after all.
        for (double y = r.y + 2; y < r.y + r.height; y += 4)
            for (double x = r.x + 2; x < r.x + r.width; x += 4)
                if (target->hitTestPoint(x, y, true)) {
                    const double d = std::hypot(x - mid.x, y - mid.y);
                    if (d < bestDistance) bestDistance = d, best = {x, y};
                }
        return best;
    }
    void tap(pb::Point at) {
        // Both events are sent without a frame between them, so callers can check `Playing`
        // straight after the tap, before any frame has moved on.
        host->stage().pointerDown(at.x, at.y);
        host->stage().pointerUp(at.x, at.y);
    }
    // Steps frames, recording the sounds started, until `done` (or `limit` frames).
    template <class Fn>
    int run(Fn done, int limit = 600) {
        // `done` is asked before each step: a condition that already holds gives 0 frames, and one
        // that is always false steps exactly `limit` frames. Reaching the limit is not reported as
        // a failure, so callers check the condition again afterwards.
        int frames = 0;
        for (; frames < limit && !done(); ++frames) {
            host->step();
            recorder->poll(engine().Sounds);
        }
        return frames;
    }
    int started(const std::string& sound) const {
        return int(std::count(recorder->starts.begin(), recorder->starts.end(), sound));
    }
    bool anyPlaying() {
        for (auto& e : engine().Animation)
            if (e.Playing) return true;
        return false;
    }

    std::shared_ptr<AnimatedStoryPage> page;
    std::unique_ptr<SoundStartRecorder> recorder;
};

// One tap on a prop: the entries it must start, the sounds it must start, and the frame each
// started entry ends on.
struct TapCase {
    // Cases of one page must stand together, since the page is reopened whenever this name
    // changes.
    const char* page;
    const char* key;
    // Compared as a set with the keys of all playing entries, so an entry that starts unasked
    // fails the case as much as one that stays still.
    std::vector<std::string> starts;
    // With {"Rock_On_SFX", 1} exactly one start passes; with {"Zev_SFX", -1} one or more do.
    // Sounds left out of the map are not checked here.
    std::map<std::string, int> sounds;  // sound -> times started (negative: at least that many)
    // Compared with the tapped entry's `Current_Frame` once everything on the page has stopped.
    int endFrame;
};

TEST_F(StoryPropsTest, EachPropPlaysItsSequenceAndSoundsWhenTapped) {
    const TapCase cases[] = {
        {"Page01", "mTween_RockLight", {"mTween_RockLight"}, {{"Rock_On_SFX", 1}}, 6},
        {"Page01", "Popper.png", {"Popper.png"}, {{"Popper_SFX", 1}}, 1},
        {"Page01", "Plant.png", {"Plant.png"}, {{"Plant_SFX", 1}}, 1},
        {"Page01", "Lirro", {"Lirro"}, {{"LirroUp_SFX", -1}}, 11},
        {"Page01", "Zev", {"Zev"}, {{"Zev_SFX", -1}}, 1},
        {"Page01", "Ball", {"Ball"}, {{"Ball_SFX", -1}}, 1},
        {"Page01", "Honker", {"Honker"}, {{"Honker_SFX", 1}}, 1},
        {"Page02", "sTween_Horn.png", {"sTween_Horn.png"}, {}, 1},
        {"Page02", "sTween_Drum.png", {"sTween_Drum.png"}, {{"Bongos_SFX", 1}}, 1},
        {"Page02", "sTween_Maracas.png", {"sTween_Maracas.png"}, {{"Shaker_SFX", 1}}, 1},
        {"Page02", "sTween_Popper_1.png", {"sTween_Popper_1.png"}, {{"Popper_1_SFX", 1}}, 1},
        {"Page02", "sTween_Popper_2.png", {"sTween_Popper_2.png"}, {{"Popper_2_SFX", 1}}, 1},
        {"Page02", "sTween_Popper_3.png", {"sTween_Popper_3.png"}, {{"Popper_3_SFX", 1}}, 1},
        {"Page02", "Sheet_Zev", {"Sheet_Zev"}, {{"Zev_SFX", -1}}, 1},
        {"Page02", "Sheet_Strings", {"Sheet_Strings"}, {}, 1},
        {"Page02", "Sheet_Fennick", {"Sheet_Fennick"}, {{"Fennie_SFX", -1}}, 1},
        {"Page02", "Sheet_Picture_Frame", {"Sheet_Picture_Frame"}, {{"Picture_SFX", 1}}, 2},
        {"Page03", "Sheet_Mossup", {"Sheet_Mossup"}, {{"Mossup_SFX", 2}}, 1},  // at the tap and at the jump back
        {"Page03", "mTween_Fennie", {"mTween_Fennie"}, {{"Fenni_SFX", 1}}, 1},
        {"Page03", "sTween_Chandaler.png", {"sTween_Chandaler.png"}, {{"Ceiling_SFX", 1}}, 1},
        {"Page03", "Sheet_Zev", {"Sheet_Zev", "Sheet_Spinner"}, {{"Machine_SFX", 1}}, 1},
        {"Page03", "Sheet_Jorv", {"mTween_Curtains", "Sheet_Jorv"}, {{"Curtains_SFX", 1}}, 2},
    };
    std::string opened;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.key);
        if (opened != c.page) {
            if (page) {
                // The old page leaves the stage and the fixture lets go of it before the next one
                // is made; open() then replaces the last reference, `page`.
                page->Destroy();
                page->removeFromParent();
                shownPage.reset();
            }
            open(c.page);
            opened = c.page;
        }
        // A prop still running from the case before would be counted among those this tap started.
        ASSERT_FALSE(anyPlaying()) << "nothing plays before a tap";
        recorder->starts.clear();
        tap(centreOf(entry(c.key)));
        std::set<std::string> playing;
        for (auto& e : engine().Animation)
            if (e.Playing) playing.insert(e.iSource);
        EXPECT_EQ(playing, std::set<std::string>(c.starts.begin(), c.starts.end()));

        // Mid-way the clip shows another frame than its first.
        run([&] { return false; }, 4);
        // Tweened entries are movie clips, whose own frame must have left 1. An atlas entry is
        // drawn on a canvas that counts frames from 0 while `Current_Frame` counts from 1, so
        // entry frame 5 is canvas frame 4.
        for (const auto& key : c.starts)
            for (Entry* e : entries(key))
                if (e->aType == "sTweened" || e->aType == "mTweened" || e->aType == "mTweenedJson") {
                    EXPECT_GT(std::static_pointer_cast<pb::MovieClip>(e->Container)->currentFrame(), 1) << key << " moves";
                } else if (e->aType == "Json") {
                    auto* canvas = OneCallAnimtaions::canvasOf(*e);
                    ASSERT_TRUE(canvas) << key << "'s atlas loaded";
                    EXPECT_EQ(int(canvas->frame()), e->Current_Frame - 1) << key << " shows its frame";
                }

        run([&] { return !anyPlaying(); });
        EXPECT_FALSE(anyPlaying());
        EXPECT_EQ(entry(c.key).Current_Frame, c.endFrame);
        for (const auto& [sound, times] : c.sounds) {
            if (times > 0) EXPECT_EQ(started(sound), times) << sound;
            else EXPECT_GE(started(sound), -times) << sound;
        }
        if (std::string(c.key) == "Sheet_Strings") {
            // Either string sound will do, so the two counts are added.
            EXPECT_GE(started("Guit_1_SFX") + started("Guit_2_SFX"), 1);
            EXPECT_GT(engine().Particle_Accum, 0) << "the strings send notes";
        }
        if (std::string(c.key) == "sTween_Horn.png") {
            // Exactly one of the three horn sounds may start for a tap, whichever it is.
            EXPECT_EQ(started("Horn_1_SFX") + started("Horn_2_SFX") + started("Horn_3_SFX"), 1);
            EXPECT_GT(engine().Particle_Accum, 0) << "the horn blows notes";
        }
    }
}

TEST_F(StoryPropsTest, PictureCarriedOverEveryActorOfItsTimeline) {
    open("Page01");
    Entry& popper = entry("Popper.png");
    auto clip = std::static_pointer_cast<pb::MovieClip>(popper.Container);
    ASSERT_EQ(popper.Picture->numChildren(), 1) << "the picture has loaded into its holder";
    tap(centreOf(popper));
    ASSERT_TRUE(popper.Playing);
    std::set<std::shared_ptr<pb::DisplayObject>> actors;  // held, so no address is reused
    // The condition doubles as the check for each frame: run() calls it before every step, so the
    // picture's parent is compared with the actor of that moment, looked up anew each time.
    run([&] {
        auto actor = clip->getChildByName("actor");
        EXPECT_EQ(popper.Picture->parent(), actor.get()) << "frame " << clip->currentFrame();
        actors.insert(actor);
        return !popper.Playing;
    });
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_GE(actors.size(), 5u) << "the timeline replaced its actor at its keyframes";
}

TEST_F(StoryPropsTest, TheSleeperWakesAndLiesDownAndTheDreamFadesWithItsOwnTapRule) {
    open("Page01");
    Entry& lirro = entry("Lirro");
    // The two taps are one cycle: the first ends on frame 11 and the second starts from there and
    // returns to 1. The whole list of starts is compared, so a second sound or a repeat fails.
    for (const auto& [sound, end] : std::vector<std::pair<std::string, int>>{{"LirroUp_SFX", 11}, {"Lirro_SFX", 1}}) {
        recorder->starts.clear();
        tap(centreOf(lirro));
        run([&] { return !lirro.Playing; });
        EXPECT_EQ(lirro.Current_Frame, end);
        EXPECT_EQ(recorder->starts, std::vector<std::string>{sound});
    }

    page->Destroy();
    page->removeFromParent();
    shownPage.reset();
    open("Page02");
    Entry& dream = entry("sTween_Dream.png");
    recorder->starts.clear();
    tap(centreOf(dream));
    ASSERT_TRUE(dream.Playing);
    // The fade is stopped at 30 frames to tap in the middle of it. The rest adds about 104, making
    // 134; a restart by that tap would give about 164, far outside the tolerance of 2.
    int frames = run([&] { return !dream.Playing; }, 30);
    tap(centreOf(dream));  // during the fade: no restart, no sound
    frames += run([&] { return !dream.Playing; });
    EXPECT_NEAR(frames, 134, 2) << "about 4.5 s at 30 frames a second";
    EXPECT_EQ(dream.Container->alpha(), 0);
    EXPECT_EQ(started("Dream_SFX"), 1);
}

TEST_F(StoryPropsTest, ChimesRingUnderAMovingPointerWithoutATap) {
    open("Page02");
    std::vector<Entry*> pins;
    for (int k = 1; k <= 4; ++k) pins.push_back(&entry("sTween_Pin_" + std::to_string(k) + ".png"));
    // Across the four chimes at the height of their tubes, a few pixels a frame.
    const pb::Point first = centreOf(*pins.front()), last = centreOf(*pins.back());
    // The path runs from 20 pixels left of the first chime to 20 right of the last. The recorder
    // is polled by hand because these frames do not go through run().
    for (double x = first.x - 20; x <= last.x + 20; x += 4) {
        host->stage().pointerMove(x, first.y);
        host->step();
        recorder->poll(engine().Sounds);
    }
    host->stage().pointerMove(first.x, 700);  // away, below the chimes
    run([&] { return !anyPlaying(); });
    for (int k = 1; k <= 4; ++k) EXPECT_GE(started("Chime_" + std::to_string(k) + "_SFX"), 1) << k;
}

TEST_F(StoryPropsTest, GroupsWaitForAllTheirMembersAndATapNeverStopsAPlayingProp) {
    open("Page03");
    Entry& machine = entry("Sheet_Zev");
    Entry& spinner = entry("Sheet_Spinner");
    tap(centreOf(machine));
    ASSERT_TRUE(machine.Playing && spinner.Playing);
    run([&] { return !machine.Playing; });
    ASSERT_TRUE(spinner.Playing) << "the spinner runs two frames longer";
    // This tap falls in the two frames when the machine has stopped but the spinner has not, the
    // only time that shows the group's rule apart from the machine's own.
    tap(centreOf(machine));
    EXPECT_FALSE(machine.Playing) << "the group takes no tap while a member plays";
    run([&] { return !spinner.Playing; });
    tap(centreOf(machine));
    EXPECT_TRUE(machine.Playing && spinner.Playing);

    // The pounder is a tap object of its own: its button plays it while the machine runs too.
    tap(centreOf(machine));
    ASSERT_TRUE(machine.Playing);
    auto button = page->scene_mc->getChildByName("Sheet_Pounder_BTN");
    ASSERT_TRUE(button);
    const pb::Rect b = button->getBounds(button->root());
    std::shared_ptr<TapSpritesheet> pounder;
    // The pounder is found by its actor's name among the loader's tap objects. It is not in the
    // engine's list, so anyPlaying() does not see it and the wait below asks for it separately.
    for (const auto& tapObject : page->spriteSheetLoader->anims)
        if (tapObject->actor && tapObject->actor->name() == "Sheet_Pounder") pounder = tapObject;
    ASSERT_TRUE(pounder);
    tap({b.x + b.width / 2, b.y + b.height / 2});
    EXPECT_TRUE(pounder->isPlaying());
    run([&] { return !anyPlaying() && !pounder->isPlaying(); });
    EXPECT_FALSE(pounder->isPlaying());

    Entry& curtains = entry("mTween_Curtains");
    Entry& puppet = entry("Sheet_Jorv");
    run([&] { return !anyPlaying(); });
    tap(centreOf(puppet));
    ASSERT_TRUE(curtains.Playing && puppet.Playing);
    // Three frames are stepped after this reading and none after the second tap, so a curtain at
    // frame 2 must be at 5; a restart or a stop would break the sum.
    const int before = curtains.Current_Frame;
    run([&] { return false; }, 3);
    tap(centreOf(puppet));
    EXPECT_TRUE(curtains.Playing);
    EXPECT_EQ(curtains.Current_Frame, before + 3) << "the tap neither stopped nor restarted the curtain";
    run([&] { return !anyPlaying(); });
    EXPECT_EQ(puppet.Sequence_Index, 1) << "the puppet moved one step";
}

}  // namespace
