// The page animation engine on small hand-made clips: frame walks update by update, pacing,
// conditions, taps and dependants, sound activations, particles, hot spots and bad records.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/OneCallAnimtaions.h"
#include "anim/SheetTemplate.h"
#include "book/ZND_BookPage.h"
#include "kit/clsSupport.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Clock.h"
#include "platform/MovieClip.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "core/App.h"
#include "sound/SoundTestSupport.h"
#include "support/SoundStartRecorder.h"

namespace {

using Engine = OneCallAnimtaions;
using pb::MovieClip;

// A clip of `frames` frames; each [first, last] of `actorSpans` is one "actor" child of its own.
std::shared_ptr<MovieClip> makeClip(int frames, std::vector<std::pair<int, int>> actorSpans = {}) {
    // All spans share the name "actor", so a test looks the child up by that one name and learns
    // from the object it gets which span the clip is in.
    auto timeline = std::make_shared<MovieClip::Timeline>();
    timeline->totalFrames = frames;
    for (auto [first, last] : actorSpans) {
        MovieClip::Span span;
        span.name = "actor";
        span.firstFrame = first;
        span.lastFrame = last;
        timeline->spans.push_back(span);
    }
    // The factory makes a new sprite per call, so two spans give two different objects. An empty
    // `actorSpans` gives a clip without children.
    auto clip = MovieClip::create(timeline, [](const MovieClip::Span&) { return pb::Sprite::create(); });
    // The clip must stand still by itself: the tests count frames per Update_All, and a clip that
    // played on its own would add steps of its own.
    clip->stop();
    return clip;
}

// A filled square at (x, y) of side `size`, to tap.
std::shared_ptr<pb::Shape> square(double x, double y, double size) {
    auto shape = std::make_shared<pb::Shape>();
    shape->graphics().beginFill(0xFF0000, 1);
    shape->graphics().drawRect(0, 0, size, size);
    shape->graphics().endFill();
    shape->setX(x);
    shape->setY(y);
    return shape;
}

// Common ground for the engine tests: a page without a scene file whose `scene_mc` is an empty
// clip made here, a sprite that receives particles, and an engine bound to both. Tests build
// records with the helpers, add them, tap with `mDown` and drive time by calling `Update_All`, so
// each count of updates is exact.
class EngineTest : public soundtest::SilentSound {
protected:
    void SetUp() override {
        SilentSound::SetUp();
        page = std::make_shared<ZND_BookPage>("EngineTest", ZND_BookPage::NO_SCENE);
        // The page is made with NO_SCENE, so the clip that holds the containers, colliders and
        // named markers is put in by hand.
        page->scene_mc = std::make_shared<MovieClip>();
        particles = pb::Sprite::create();
        engine = std::make_unique<Engine>(page.get(), particles);
        // Set-up may log too; clearing here lets a test count just the lines it causes.
        log_.clear();
    }
    void TearDown() override {
        // The engine goes before the page because it was given the page as a raw pointer. The null
        // check covers a set-up that ended before the engine was made.
        if (engine) engine->Destroy_ALL();
        engine.reset();
        page.reset();
        // A test may install a random source that captures its own local variables by reference.
        // Those are gone by now, so the source is taken out before another test can call it.
        clsSupport::setRandomSource({});
        SilentSound::TearDown();
    }

    // A clip record tapped on a 100 x 100 square collider at the origin.
    Engine::Record clipRecord(const std::string& type, const std::string& key, std::vector<Engine::Sequence> frames,
                              int clipFrames, std::vector<std::pair<int, int>> actors = {{1, 1000}}) {
        // The result is a valid record, and tests then change single fields of it. Container and
        // Colider are shared pointers, so a copied record refers to the same clip and collider
        // until the copy is given its own.
        Engine::Record r;
        r.aType = type;
        r.iSource = key;
        // "Reg" clips get no actor child; the other clip types need one to carry their picture.
        // The default span 1 to 1000 reaches past the end of the clips used here, so the actor is
        // there on all their frames.
        r.Container = makeClip(clipFrames, type == "Reg" ? std::vector<std::pair<int, int>>{} : actors);
        page->scene_mc->addChild(r.Container);
        r.Colison = "Area";
        r.Colider = square(0, 0, 100);
        page->scene_mc->addChild(r.Colider);
        r.playFrames = std::move(frames);
        // Frame 1 is listed so that the picture is put into the actor right at the start; the
        // types other than "Reg" are refused without this list.
        if (type != "Reg") r.changeFrames = std::vector<Engine::ChangeFrame>{1};
        return r;
    }
    Engine::Record jsonRecord(const std::string& key, std::vector<Engine::Sequence> frames, std::optional<double> speed) {
        Engine::Record r;
        r.aType = "Json";
        r.iSource = key;
        // A plain sprite is enough here, as the frame of such an entry is read from
        // `Current_Frame` and not from a clip.
        r.Container = pb::Sprite::create();
        page->scene_mc->addChild(r.Container);
        r.Colison = "Area";
        r.Colider = square(0, 0, 100);
        page->scene_mc->addChild(r.Colider);
        r.playFrames = std::move(frames);
        // An empty `speed` is passed on as it is, which leaves the pace to the engine's default.
        r.Speed = speed;
        return r;
    }
    // A square collider placed in the scene (hit tests work in stage coordinates).
    std::shared_ptr<pb::Shape> placed(double x, double y, double size) {
        auto shape = square(x, y, size);
        page->scene_mc->addChild(shape);
        return shape;
    }
    // The cast is unchecked, so this is for entries whose container came from `makeClip`, not for
    // Json, Sheet or Alpha entries.
    MovieClip& clipOf(int entry) { return static_cast<MovieClip&>(*engine->Animation.at(entry).Container); }

    // Updates until entry `index` stops (at most `limit`), returning what `read` gives after each.
    std::vector<int> playOut(int index, std::function<int()> read, int limit = 400) {
        std::vector<int> seen;
        // Playing is checked before each update, so the last value read is the one after the
        // update that stopped the entry. An entry that is idle at the call gives an empty list,
        // and `limit` ends the loop for one that goes on playing.
        for (int i = 0; i < limit && engine->Animation[index].Playing; ++i) {
            engine->Update_All();
            seen.push_back(read());
        }
        return seen;
    }
    static std::vector<int> range(int from, int to) {
        std::vector<int> out;
        // Both ends are included and the direction follows from their order: range(2, 4) gives 2,
        // 3, 4 and range(3, 1) gives 3, 2, 1. Equal ends give one value.
        for (int f = from; from <= to ? f <= to : f >= to; f += from <= to ? 1 : -1) out.push_back(f);
        return out;
    }
    static std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    std::shared_ptr<ZND_BookPage> page;
    std::shared_ptr<pb::Sprite> particles;
    std::unique_ptr<Engine> engine;
};

// --- Frame walks -------------------------------------------------------------------------------------

struct WalkCase {
    const char* name;
    // Each sequence is a list of waypoints; its first number is the frame it starts from, and that
    // frame is not among those shown after an update.
    std::vector<Engine::Sequence> frames;
    int clipFrames;
    std::vector<std::vector<int>> shownPerTap;  // the frame shown after each update of each tap
};

// A tap plays one sequence and the next tap the following one, wrapping at the end. With {1, 11},
// {11, 1} the last waypoint 11 is shown, as the next sequence starts there. With {1, 54} alone the
// next start is 1, so the walk shows 2 to 53 and then 1, and frame 54 is left out. In {1, 4, 2, 4}
// the inner waypoints 4 and 2 are shown, while the closing 4 gives way to 1.
TEST_F(EngineTest, TapsWalkTheSequencesFrameByFrameAndShowTheLastWaypointOnlyWhenTheNextStartsThere) {
    const WalkCase cases[] = {
        {"two halves", {{1, 11}, {11, 1}}, 11, {range(2, 11), range(10, 1), range(2, 11)}},
        {"single sequence returns to its start", {{1, 54}}, 54, {join(range(2, 53), {1}), join(range(2, 53), {1})}},
        {"hold and walk back", {{1, 6, 6, 1}}, 6, {join(join(range(2, 6), {6}), range(5, 1))}},
        {"waypoints back and forth", {{1, 4, 2, 4}}, 4, {{2, 3, 4, 3, 2, 3, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* type : {"Reg", "sTweened"}) {
            SCOPED_TRACE(type);
            // A new engine per case puts the entry under test at index 0, and no entry of an
            // earlier case can answer the tap.
            engine = std::make_unique<Engine>(page.get(), particles);
            engine->Add_Animation(clipRecord(type, "prop", c.frames, c.clipFrames));
            ASSERT_EQ(engine->Animation.size(), 1u);
            EXPECT_EQ(clipOf(0).currentFrame(), 1);
            for (const auto& expected : c.shownPerTap) {
                // (50, 50) lies inside the 100 x 100 collider at the origin that both record
                // helpers make.
                engine->mDown(50, 50);
                EXPECT_EQ(playOut(0, [&] { return clipOf(0).currentFrame(); }), expected);
            }
        }
    }
}

TEST_F(EngineTest, TenSegmentsPlayOnePerTapAndTheTenthEndsOnFrameOne) {
    std::vector<Engine::Sequence> segments;
    // Eleven borders make ten segments, segment i running from ends[i] to ends[i + 1]: {1, 6}, {6,
    // 10} and so on to {42, 46}.
    const int ends[] = {1, 6, 10, 15, 19, 24, 28, 33, 37, 42, 46};
    for (int i = 0; i < 10; ++i) segments.push_back({ends[i], ends[i + 1]});
    auto record = clipRecord("mTweened", "pit", segments, 46);
    engine->Add_Animation(record);
    for (int i = 0; i < 10; ++i) {
        engine->mDown(50, 50);
        const auto shown = playOut(0, [&] { return clipOf(0).currentFrame(); });
        ASSERT_FALSE(shown.empty());
        // Segments 0 to 8 end where the next one starts, so their last frame is shown. After {42,
        // 46} comes {1, 6} again, so the tenth ends on 1 instead of 46.
        EXPECT_EQ(shown.back(), i < 9 ? ends[i + 1] : 1) << "segment " << i;
        EXPECT_FALSE(engine->Animation[0].Playing);
    }
}

// The divisor is applied to Speed and rounded up: 13 / 16 gives a step in every update, 25 / 16
// one in every 2, and 35 / 16 and 39 / 16 one in every 3. Without a Speed the entry steps every 2
// updates.
TEST_F(EngineTest, JsonEntriesStepEveryCeilOfSpeedOverSixteenUpdates) {
    struct {
        std::optional<double> speed;
        std::vector<int> stepUpdates;
    } cases[] = {{13, {1, 2, 3}}, {35, {3, 6, 9}}, {std::nullopt, {2, 4, 6}}, {39, {3, 6, 9}}, {25, {2, 4, 6}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed.value_or(-1));
        engine = std::make_unique<Engine>(page.get(), particles);
        engine->Add_Animation(jsonRecord("zev", {{1, 4}}, c.speed));
        engine->mDown(50, 50);
        std::vector<int> steps;
        // Read after the tap and before the first update, so that the tap itself is not counted as
        // a step.
        int last = engine->Animation[0].Current_Frame;
        // {1, 4} takes three steps, to 2, to 3 and back to 1, so each one changes the frame and is
        // seen. The slowest case ends at update 9, within the limit of 12.
        for (int update = 1; update <= 12 && engine->Animation[0].Playing; ++update) {
            engine->Update_All();
            if (engine->Animation[0].Current_Frame != last) steps.push_back(update);
            last = engine->Animation[0].Current_Frame;
        }
        EXPECT_EQ(steps, c.stepUpdates);
        EXPECT_FALSE(engine->Animation[0].Playing);
    }
}

TEST_F(EngineTest, AlphaFadesRiseAndFallOverAspeedAndStayAtTheirEnd) {
    Engine::Record r;
    r.aType = "Alpha";
    r.iSource = "dream.png";
    r.Container = pb::Sprite::create();
    r.Colison = "Area";
    r.Colider = placed(0, 0, 100);
    r.aSpeed = 2;
    // One sequence with two legs, up to 1 and down to 0, both played by a single tap.
    r.aFrames = std::vector<std::vector<double>>{{0, 1, 0}};
    engine->Add_Animation(r);
    auto& dream = *r.Container;
    // Declaring the record already puts the container at the first alpha value, before any tap.
    EXPECT_EQ(dream.alpha(), 0);
    engine->mDown(50, 50);
    int updates = 0, peak = 0;
    while (engine->Animation[0].Playing && updates < 500) {
        engine->Update_All();
        ++updates;
        // The comparison is exact, so the fade has to land on 1 itself and not just near it.
        // `!peak` keeps the first update at which that happens.
        if (dream.alpha() == 1 && !peak) peak = updates;
        // Update 30 is in the middle of the rise. A restart or a stop there would move the peak
        // away from 67 and the end away from 134, which is 67 updates for each leg.
        if (updates == 30) engine->mDown(50, 50);  // a tap during the fade changes nothing
    }
    EXPECT_EQ(peak, 67);
    EXPECT_EQ(updates, 134);
    EXPECT_EQ(dream.alpha(), 0);

    // Two sequences: one tap fades in and stays, the next fades out and stays.
    Engine::Record two = r;
    two.iSource = "two.png";
    // The copied record still points to the container of the first fade, so it gets its own; the
    // collider stays shared.
    two.Container = pb::Sprite::create();
    two.aFrames = std::vector<std::vector<double>>{{0, 1}, {1, 0}};
    engine = std::make_unique<Engine>(page.get(), particles);
    engine->Add_Animation(two);
    for (double expected : {1.0, 0.0}) {
        engine->mDown(50, 50);
        // The values read are of no interest here; the call just runs the fade to its end.
        playOut(0, [] { return 0; });
        EXPECT_EQ(two.Container->alpha(), expected);
    }
}

// A rectangle sheet whose picture n (from 1) is n pixels wide, so a shown picture tells its frame.
std::string widthCodedSheet(int count) {
    std::string xml = "<Sheet>";
    // `x` adds up the widths so far, so the pictures lie side by side: picture 1 at x 0, picture 2
    // at 1, picture 3 at 3. Note the order in the step: the width of the current picture is added
    // before `i` moves on.
    for (int i = 0, x = 0; i < count; x += i + 1, ++i)
        xml += "<R x=\"" + std::to_string(x) + "\" y=\"0\" width=\"" + std::to_string(i + 1) + "\" height=\"4\"/>";
    return xml + "</Sheet>";
}

// "S1" shows picture 1 in an update of its own. {1, 18, "S1", 18} therefore walks 2 to 18, jumps
// to 1, walks 2 to 17 and ends on 1 in place of the last 18. A jump outside the sheet still uses
// up its update: {1, 3, "S30", 4} shows 2, 3, then 3 again, then 1.
TEST_F(EngineTest, SheetJumpsShowTheirFrameAtOnceAndOutOfRangeJumpsAreSkipped) {
    struct {
        const char* name;
        std::vector<Engine::Sequence> frames;
        std::vector<int> shown;  // the picture shown after each update of one tap
        int logs;
    } cases[] = {
        {"jump back", {{1, 18, "S1", 18}}, join(join(range(2, 18), {1}), join(range(2, 17), {1})), 0},
        {"jump outside the sheet", {{1, 3, "S30", 4}}, {2, 3, 3, 1}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine = std::make_unique<Engine>(page.get(), particles);
        Engine::Record r;
        r.aType = "Sheet";
        r.iSource = "mossup";
        r.Container = pb::Sprite::create();
        page->scene_mc->addChild(r.Container);
        r.Colison = "Area";
        r.Colider = placed(0, 0, 100);
        r.playFrames = c.frames;
        engine->Add_Animation(r);
        auto& entry = engine->Animation.at(0);
        ASSERT_TRUE(entry.sheet);
        // Bitmap and XML are handed over directly, so no file is loaded. The 18 pictures take 1 +
        // 2 + ... + 18 = 171 pixels, which fits the width of 200.
        entry.sheet->The_Sheet->addChild(pb::Bitmap::create(pb::BitmapData::create(200, 4, true, 0xFF00FF00)));
        entry.sheet->xmlLoaded(widthCodedSheet(18));
        ASSERT_EQ(entry.sheet->Frame_Count(), 18);
        auto& container = static_cast<pb::DisplayObjectContainer&>(*r.Container);
        // Cleared just before the tap, so that the count below holds the messages of the walk
        // alone.
        log_.clear();
        engine->mDown(50, 50);
        // The width of the child is the picture number. The -1 makes the comparison fail if the
        // container ever holds no picture or more than one after an update.
        EXPECT_EQ(playOut(0, [&] { return container.numChildren() == 1 ? int(container.getChildAt(0)->width()) : -1; }),
                  c.shown);
        EXPECT_EQ(logCount("lies outside its sheet"), c.logs);
    }
}

// --- Taps ---------------------------------------------------------------------------------------------

TEST_F(EngineTest, OneTapStartsEveryEntryUnderItAndNeverStopsOneThatPlays) {
    auto drum1 = clipRecord("sTweened", "drum.png", {{1, 10}}, 10);
    auto drum2 = clipRecord("sTweened", "drum.png", {{1, 10}}, 10);
    drum2.Colider = drum1.Colider;  // two drums, one collider
    auto elsewhere = clipRecord("Reg", "far", {{1, 5}}, 5);
    // The square spans 500 to 550 in both directions, well away from the tap at (50, 50).
    elsewhere.Colider = placed(500, 500, 50);
    engine->Add_Animation(drum1);
    engine->Add_Animation(drum2);
    engine->Add_Animation(elsewhere);
    engine->mDown(50, 50);
    EXPECT_TRUE(engine->Animation[0].Playing);
    EXPECT_TRUE(engine->Animation[1].Playing);
    EXPECT_FALSE(engine->Animation[2].Playing);
    // Four updates bring the drum from frame 1 to 5, so the one after the second tap must show 6.
    // A restart would show 2 there.
    for (int i = 0; i < 4; ++i) engine->Update_All();
    engine->mDown(50, 50);
    engine->Update_All();
    EXPECT_TRUE(engine->Animation[0].Playing);
    EXPECT_EQ(clipOf(0).currentFrame(), 6) << "the second tap neither stopped nor restarted the drum";
}

TEST_F(EngineTest, AGroupThatListsItselfTakesNoTapUntilEveryMemberHasStopped) {
    // Dependants are the keys that a tap starts. A group whose keys include the tapped entry's own
    // also acts as a lock for as long as one of its members plays.
    const std::vector<std::string> group = {"curtain", "puppet"};
    auto curtain = clipRecord("Reg", "curtain", {{1, 3}}, 3);
    curtain.Dependants = group;
    auto puppet = clipRecord("Reg", "puppet", {{1, 8}}, 8);
    // Without a collision mode of its own the puppet cannot be tapped, so it can start here just
    // through the curtain's list.
    puppet.Colison = "None";
    puppet.Dependants = group;
    auto other = clipRecord("Reg", "machine", {{1, 2}}, 2);
    // The tap on the machine starts the spinner and not the machine itself; the key "nobody"
    // belongs to no entry and is passed over.
    other.Dependants = std::vector<std::string>{"spinner", "nobody"};  // does not list itself
    auto spinner = clipRecord("Reg", "spinner", {{1, 2}}, 2);
    spinner.Colison = "None";
    for (auto* r : {&curtain, &puppet, &other, &spinner}) engine->Add_Animation(*r);

    engine->mDown(50, 50);
    EXPECT_TRUE(engine->Animation[0].Playing);
    EXPECT_TRUE(engine->Animation[1].Playing);
    EXPECT_FALSE(engine->Animation[2].Playing) << "a tap starts only the listed keys";
    EXPECT_TRUE(engine->Animation[3].Playing);
    // The curtain's {1, 3} is over after two updates and the puppet's {1, 8} needs seven, so after
    // three updates one is idle and the other still plays.
    for (int i = 0; i < 3; ++i) engine->Update_All();
    ASSERT_FALSE(engine->Animation[0].Playing);
    ASSERT_TRUE(engine->Animation[1].Playing);
    engine->mDown(50, 50);
    EXPECT_FALSE(engine->Animation[0].Playing) << "the puppet still plays, so the curtain waits";
    // With the puppet run to its end, no member of the group plays any more and the next tap is
    // taken again.
    playOut(1, [] { return 0; });
    engine->mDown(50, 50);
    EXPECT_TRUE(engine->Animation[0].Playing);
    EXPECT_TRUE(engine->Animation[1].Playing);
}

TEST_F(EngineTest, HitTestsAnswerForHiddenCollidersByBoxOrByDrawnPixel) {
    // A diagonal triangle: its box covers (90, 10), its drawn shape does not.
    auto triangle = std::make_shared<pb::Shape>();
    // The corners are (0, 0), (0, 100) and (100, 100), so the filled half is the one where y is
    // larger than x: (10, 90) is inside and (90, 10) outside.
    triangle->graphics().beginFill(0x00FF00, 1);
    triangle->graphics().moveTo(0, 0);
    triangle->graphics().lineTo(0, 100);
    triangle->graphics().lineTo(100, 100);
    triangle->graphics().endFill();
    page->scene_mc->addChild(triangle);
    struct {
        // "Area" tests the bounding box and "Pixel" the drawn shape. "None" takes no tap, and
        // neither does a word the engine doesn't know, such as "Box".
        const char* colison;
        int x, y;
        bool starts;
    } cases[] = {{"Area", 90, 10, true}, {"Pixel", 90, 10, false}, {"Pixel", 10, 90, true},
                 {"None", 10, 90, false}, {"Box", 10, 90, false}, {"Area", 150, 150, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.colison) + " " + std::to_string(c.x) + "," + std::to_string(c.y));
        engine = std::make_unique<Engine>(page.get(), particles);
        auto r = clipRecord("Reg", "prop", {{1, 2}}, 2);
        r.Colider = triangle;
        r.Colison = c.colison;
        engine->Add_Animation(r);
        EXPECT_FALSE(triangle->visible()) << "the collider is hidden at declaration";
        // The collider is invisible by now, so a hit test that passes over hidden objects would
        // fail the cases that expect a start.
        engine->mDown(c.x, c.y);
        EXPECT_EQ(engine->Animation[0].Playing, c.starts);
    }
}

TEST_F(EngineTest, ALoopingPictureCarryOverIgnoresTapsAndFollowsTheReplacedActor) {
    // "actor" is a new object from frame 5 on: the picture holder must move into it there.
    auto r = clipRecord("sTweened", "pin.png", {{1, 8}}, 8, {{1, 4}, {5, 8}});
    // These are the frames at which the picture holder is put into the clip's present actor.
    // Without the 5 it would stay in the actor of frames 1 to 4.
    r.changeFrames = std::vector<Engine::ChangeFrame>{1, 5};
    r.Loop = true;
    engine->Add_Animation(r);
    auto& entry = engine->Animation[0];
    // With Loop set the entry plays from its declaration on, without a tap.
    ASSERT_TRUE(entry.Playing);
    auto firstActor = clipOf(0).getChildByName("actor");
    EXPECT_EQ(entry.Picture->parent(), firstActor.get());
    // One frame per update: from 1 to 5, the first frame of the second span.
    for (int i = 0; i < 4; ++i) engine->Update_All();
    ASSERT_EQ(clipOf(0).currentFrame(), 5);
    auto secondActor = clipOf(0).getChildByName("actor");
    EXPECT_NE(secondActor, firstActor);
    EXPECT_EQ(entry.Picture->parent(), secondActor.get());
    // Adding the record also queues its picture on the page, under the record's key as file name.
    EXPECT_EQ(page->assets.back().fileName, "pin.png");
    EXPECT_EQ(page->assets.back().alignment, 4) << "centred unless TopLeft is given";
    // Taps do nothing to a looping picture entry, also between its sequences.
    for (int i = 0; i < 3; ++i) engine->Update_All();
    engine->mDown(50, 50);
    EXPECT_TRUE(entry.Playing);
}

// --- Conditions -----------------------------------------------------------------------------------------

TEST_F(EngineTest, ConditionsAreTestedOnlyInUpdatesInWhichSomeWalkerSteps) {
    auto marker = pb::Sprite::create();
    marker->setName("marker");
    page->scene_mc->addChild(marker);
    auto paced = jsonRecord("paced", {{1, 4}}, 35);
    // The parts are the watched key, the trigger "F2" for frame 2, and a list of actions, each
    // with its target and an optional offset.
    paced.Activate_Condition = Engine::Condition{"paced", "F2", {{"Show_From_Scene", "marker", std::nullopt}}};
    auto runs = [&](bool withLooper) {
        engine = std::make_unique<Engine>(page.get(), particles);
        engine->Add_Animation(paced);
        if (withLooper) {
            auto looper = clipRecord("Reg", "looper", {{1, 50}}, 50);
            looper.Colison = "None";
            // The looper starts by itself and steps in every update, so conditions are tested in
            // every update, also in those where "paced" waits.
            looper.Loop = true;
            engine->Add_Animation(looper);
        }
        engine->mDown(50, 50);
        std::vector<int> shownAt;
        for (int update = 1; update <= 9; ++update) {
            // Hidden again before each update, so a visible marker afterwards means that the
            // action fired in this very update.
            marker->setVisible(false);
            engine->Update_All();
            if (marker->visible()) shownAt.push_back(update);
        }
        return shownAt;
    };
    // "paced" stands on frame 2 in updates 3 to 5 but steps only in update 3.
    EXPECT_EQ(runs(false), std::vector<int>{3});
    EXPECT_EQ(runs(true), (std::vector<int>{3, 4, 5}));
}

TEST_F(EngineTest, ConditionTriggersAndActionsReachEveryEntryOfTheirKeys) {
    // Sequence 0 shows frame 2 in update 1 and ends on frame 3 in update 2. So "F2" fires at 1,
    // "F3" at 2, and "A" at 2, together with the end of the sequence.
    auto watched = clipRecord("Reg", "w", {{1, 3}, {3, 5}}, 5);
    watched.Colison = "None";
    auto targetA = clipRecord("Reg", "t", {{1, 4}, {10, 12}}, 12);
    targetA.Colison = "None";
    auto targetB = targetA;
    // Both targets keep the key "t" but need separate clips, or two entries would move the same
    // one.
    targetB.Container = makeClip(12);
    struct {
        const char* trigger;
        const char* action;
        int firstSequenceFires;  // update of the first firing while "w" plays sequence 0 (0: never)
    } cases[] = {{"A", "Play", 2}, {"C", "Play", 0}, {"F2", "Play", 1}, {"X", "Play", 0}, {"F3", "PlayFrame1", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.trigger) + " " + c.action);
        engine = std::make_unique<Engine>(page.get(), particles);
        auto w = watched;
        w.Activate_Condition = Engine::Condition{"w", c.trigger, {{c.action, "t", 1}}};
        engine->Add_Animation(w);
        engine->Add_Animation(targetA);
        engine->Add_Animation(targetB);
        // Started by key, since "w" takes no taps.
        engine->Play({"w"});
        int fired = 0;
        // The loop ends at the first firing, so the target's fields are read below before a
        // further update can move them.
        for (int update = 1; update <= 2 && !fired; ++update) {
            engine->Update_All();
            if (engine->Animation[1].Playing) fired = update;
        }
        EXPECT_EQ(fired, c.firstSequenceFires);
        EXPECT_EQ(engine->Animation[2].Playing, engine->Animation[1].Playing) << "both entries keyed 't'";
        if (std::string(c.action) == "PlayFrame1" && fired) {
            // The digit in "PlayFrame1" is the index of the sequence, here {10, 12}, and the
            // offset 1 is added to its start: 10 + 1 = 11.
            EXPECT_EQ(engine->Animation[1].Sequence_Index, 1);
            EXPECT_EQ(engine->Animation[1].Current_Frame, 11);
        }
    }
}

TEST_F(EngineTest, PlayShowAndHideReachTheFirstEntryOfAKeyOnly) {
    auto first = clipRecord("Reg", std::string(), {{1, 3}}, 3);
    first.iSource.reset();  // keyless "Reg" records share the key "Blue"
    auto second = first;
    second.Container = makeClip(3);
    engine->Add_Animation(first);
    engine->Add_Animation(second);
    EXPECT_EQ(engine->Animation[1].iSource, "Blue");
    // Unlike the actions of a condition, which reach all entries of a key, this call stops at the
    // first one. The unknown key "nobody" is passed over.
    engine->Play({"Blue", "nobody"});
    EXPECT_TRUE(engine->Animation[0].Playing);
    EXPECT_FALSE(engine->Animation[1].Playing);
    engine->Hide({"Blue"});
    EXPECT_FALSE(first.Container->visible());
    EXPECT_TRUE(second.Container->visible());
}

// --- Sounds ---------------------------------------------------------------------------------------------

class EngineSoundTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The files have to exist before the sounds are loaded below. The order of adding matters
        // as well: tests use Sounds[0] for A_SFX and Sounds[1] for B_SFX.
        for (const char* name : {"a.wav", "b.wav", "c.wav"}) writeWav(name, 1000);
        engine->Add_Sound("A_SFX", "a.wav", App::soundVolume);
        engine->Add_Sound("B_SFX", "b.wav", App::soundVolume);
        engine->Add_Sound("C_SFX", "c.wav", App::soundVolume);
        for (auto& s : engine->Sounds) s->Load();
        settle();
    }
    // Gives one list per update with the names of the sounds that started in it. Polling after
    // each single update keeps the starts of different updates apart; an empty list means that
    // none started.
    std::vector<std::vector<std::string>> updates(int n, SoundStartRecorder& recorder) {
        std::vector<std::vector<std::string>> out;
        for (int i = 0; i < n; ++i) {
            engine->Update_All();
            out.push_back(recorder.poll(engine->Sounds));
        }
        return out;
    }
    using Starts = std::vector<std::vector<std::string>>;
};

TEST_F(EngineSoundTest, ARestartActivationOnAPacedEntrySoundsAtEveryUpdateOnItsFrame) {
    engine->Add_Animation(jsonRecord("zev", {{1, 3}}, 35));
    // The parts are the watched key, its frames, the sounds to choose from, and whether a running
    // sound is started again.
    engine->Add_Sound_Activation({"zev", {1}, {"A_SFX"}, true});
    engine->Add_Sound_Activation({"zev", {2}, {"B_SFX"}, false});
    SoundStartRecorder recorder(App::soundVolume);
    engine->mDown(50, 50);
    // An activation looks at the frame on which the update begins. The entry steps in updates 3
    // and 6, so updates 1 to 3 begin on frame 1 and sound A_SFX three times. Updates 4 to 6 begin
    // on frame 2, where B_SFX starts once and is still running in the other two.
    EXPECT_EQ(updates(6, recorder), (Starts{{"A_SFX"}, {"A_SFX"}, {"A_SFX"}, {"B_SFX"}, {}, {}}))
        << "restart: again at each update on frame 1; without restart: only while silent";
}

TEST_F(EngineSoundTest, TheFirstIdleEntryOfAKeyEndsTheSearchAndAPlayingOneOffTheListPassesItOn) {
    auto first = clipRecord("Reg", "twin", {{1, 4}}, 4);
    first.Colider = placed(0, 0, 10);
    auto second = clipRecord("Reg", "twin", {{1, 4}}, 4);
    second.Colider = placed(200, 200, 10);
    engine->Add_Animation(first);
    engine->Add_Animation(second);
    engine->Add_Sound_Activation({"twin", {1, 2}, {"A_SFX"}, true});
    SoundStartRecorder recorder(App::soundVolume);
    engine->mDown(205, 205);  // only the second plays
    EXPECT_EQ(updates(2, recorder), (Starts{{}, {}})) << "the idle first one ends the search";
    // The second entry is put back by hand to idle on frame 1, so that a later tap starts it there
    // without its walk having to be played out.
    engine->Animation[1].Playing = false;
    engine->Animation[1].Current_Frame = 1;
    engine->mDown(5, 5);
    for (int i = 0; i < 2; ++i) engine->Update_All();  // the first walks to frame 3, off the list
    engine->mDown(205, 205);
    // Throws away the starts made while the first entry passed frames 1 and 2, so the check below
    // sees a single update.
    recorder.poll(engine->Sounds);
    ASSERT_EQ(engine->Animation[0].Current_Frame, 3);
    ASSERT_TRUE(engine->Animation[1].Playing);
    // The first entry is still playing, but on frame 3, which is not in {1, 2}, so the search goes
    // on to the second entry.
    EXPECT_EQ(updates(1, recorder), (Starts{{"A_SFX"}})) << "the second, on frame 1, is watched in its place";
}

TEST_F(EngineSoundTest, SoundListsPickAtRandomAndPlaySoundStopSoundActByName) {
    // Of the three sounds listed, a draw of 0.9 picks the third and 0.0 the first, hence C_SFX and
    // then A_SFX. An additional draw anywhere in between would shift the picks.
    std::vector<double> draws = {0.9, 0.0, 0.5};
    size_t next = 0;
    clsSupport::setRandomSource([&] { return draws[next++ % draws.size()]; });
    // Speed 13 gives a step in every update, so the two updates below begin on frames 1 and 2,
    // both of them listed.
    engine->Add_Animation(jsonRecord("strings", {{1, 3}}, 13));
    engine->Add_Sound_Activation({"strings", {1, 2, 3}, {"A_SFX", "B_SFX", "C_SFX"}, true});
    SoundStartRecorder recorder(App::soundVolume);
    engine->mDown(50, 50);
    EXPECT_EQ(updates(2, recorder), (Starts{{"C_SFX"}, {"A_SFX"}}));

    engine->Play_Sound("B_SFX");
    // Takes the first start of B_SFX out of the recorder, so that the next poll reports what the
    // second call did.
    recorder.poll(engine->Sounds);
    engine->Play_Sound("B_SFX");
    EXPECT_TRUE(recorder.poll(engine->Sounds).empty()) << "without restart a running sound goes on";
    engine->Play_Sound("B_SFX", true);
    EXPECT_EQ(recorder.poll(engine->Sounds), std::vector<std::string>{"B_SFX"});
    engine->Stop_Sound("B_SFX");
    EXPECT_FALSE(engine->Sounds[1]->isRunning());
    // A_SFX was started by the second update above and must keep running: stopping one sound by
    // name leaves the others alone.
    EXPECT_TRUE(engine->Sounds[0]->isRunning());
    engine->Play_Sound("nothing");  // passed over
}

// --- Particles and hot spots ----------------------------------------------------------------------------

TEST_F(EngineTest, ParticleConditionsEmitEveryUpdateOnAListedFrameAndUnknownNamesEmitNothing) {
    engine->Add_Particle_Image("note.png");
    ASSERT_EQ(engine->Particles_Images.size(), 1u);
    // The image is named after its file without the extension, and `piName` below has to match
    // that name.
    EXPECT_EQ(engine->Particles_Images[0]->name(), "note");
    // Gives the image a picture directly instead of loading one.
    engine->Particles_Images[0]->addChild(pb::Bitmap::create(pb::BitmapData::create(10, 6, true, 0xFF00FF00)));
    auto idle = clipRecord("Reg", "horn", {{5, 9}}, 9);
    engine->Add_Animation(idle);  // idle on frame 5 from declaration
    Engine::ParticleParams params;
    params.piName = "note";
    params.pStart_x = 100.7;
    params.pStart_y = 50;
    params.pAngle = 45;
    params.pSpeed = 60;
    params.pDistance = 100;
    params.sAlpha = 1;
    params.eAlpha = 0;
    params.sScale = 0.2;
    params.eScale = 1;
    // The list is compared with the entry's present frame, whether it plays or not: the idle horn
    // stands on 5 and emits in each of the three updates. That 14 lies beyond its clip does no
    // harm.
    engine->Add_Particle_Condition({"horn", {5, 9, 14}, params});
    for (int i = 0; i < 3; ++i) engine->Update_All();
    EXPECT_EQ(engine->Particle_Accum, 3);
    ASSERT_EQ(particles->numChildren(), 3);
    // The test holds its own pointer, so it can still ask the particle for its parent after the
    // engine has taken it out.
    auto particle = particles->getChildAt(0);
    // Particles are named by the running count, so the first one is "1".
    EXPECT_EQ(particle->name(), "1");
    // The start 100.7 is cut down to 100, not rounded to 101.
    EXPECT_EQ(particle->x(), 100) << "whole numbers";
    // Direction 45 without spread: down and to the right; the particle goes when its tween ends.
    advance(0.5);
    EXPECT_GT(particle->x(), 100);
    EXPECT_GT(particle->y(), 50);
    advance(0.6);
    EXPECT_EQ(particle->parent(), nullptr);

    params.piName = "missing";
    const int before = engine->Particle_Accum;
    // Called directly, without a condition. An image name that is not known leaves the count as it
    // was, so no number is used up.
    engine->Add_Particle_Sprite(params);
    EXPECT_EQ(engine->Particle_Accum, before);
}

TEST_F(EngineTest, HotSpotsStartIdleEntriesAtTheirSequenceAndLeavePlayingOnesAlone) {
    auto spot = placed(300, 300, 40);
    spot->setName("spot");
    page->scene_mc->addChild(spot);
    auto r = clipRecord("Reg", "prop", {{1, 3}, {10, 20}}, 20);
    r.Colison = "None";
    engine->Add_Animation(r);
    // A tap on the scene child "spot" starts "prop" at sequence 1 with offset 2. That sequence is
    // {10, 20}, so the entry begins on 10 + 2 = 12.
    engine->Add_Activation_Action({"spot", "prop", "", 1, 2});
    // Hot spots are hidden when declared, as colliders are, and still answer taps.
    EXPECT_FALSE(spot->visible());
    engine->mDown(310, 310);
    auto& entry = engine->Animation[0];
    EXPECT_TRUE(entry.Playing);
    EXPECT_EQ(entry.Sequence_Index, 1);
    EXPECT_EQ(entry.Current_Frame, 12);
    // One step on to 13 makes the second tap tell: if it started the sequence again, the frame
    // would be back at 12.
    engine->Update_All();
    engine->mDown(310, 310);
    EXPECT_EQ(entry.Current_Frame, 13) << "a playing target is left alone";
}

// --- Bad records ----------------------------------------------------------------------------------------

TEST_F(EngineTest, RecordsMissingWhatTheirTypeNeedsAreLoggedAndIgnored) {
    using Mutate = std::function<void(Engine::Record&)>;
    // Each case takes a record that would be accepted and breaks one thing in it, so the refusal
    // can be put down to that. In "actor only later", for instance, the actor exists from frame 2
    // on while changeFrames asks for it on frame 1.
    struct {
        const char* name;
        const char* type;
        Mutate mutate;
    } cases[] = {
        {"no container", "Reg", [](Engine::Record& r) { r.Container.reset(); }},
        {"unknown type", "Reg", [](Engine::Record& r) { r.aType = "Spin"; }},
        {"no playFrames", "Reg", [](Engine::Record& r) { r.playFrames.reset(); }},
        {"empty playFrames", "sTweened", [](Engine::Record& r) { r.playFrames = std::vector<Engine::Sequence>{}; }},
        {"start frame only", "Reg", [](Engine::Record& r) { r.playFrames = std::vector<Engine::Sequence>{{3}}; }},
        {"no changeFrames", "sTweened", [](Engine::Record& r) { r.changeFrames.reset(); }},
        {"no changeFrames (sheet clip)", "mTweened", [](Engine::Record& r) { r.changeFrames.reset(); }},
        {"clip without actor", "sTweened", [](Engine::Record& r) { r.Container = makeClip(10); }},
        {"actor only later", "mTweenedJson", [](Engine::Record& r) { r.Container = makeClip(10, {{2, 10}}); }},
        {"missing Extra child", "mTweened", [](Engine::Record& r) { r.Extra = "Glow"; }},
        {"not a clip", "Reg", [](Engine::Record& r) { r.Container = pb::Sprite::create(); }},
        {"S waypoint last", "Sheet",
         [](Engine::Record& r) {
             // Sheet and Json entries use a plain sprite as container, so it is swapped in here to
             // leave the waypoints as the sole cause of the refusal.
             r.Container = pb::Sprite::create();
             r.playFrames = std::vector<Engine::Sequence>{{1, 5, "S1"}};
         }},
        {"S waypoint first", "Json",
         [](Engine::Record& r) {
             r.Container = pb::Sprite::create();
             r.playFrames = std::vector<Engine::Sequence>{{"S1", 5}};
         }},
        {"bad waypoint text", "Sheet",
         [](Engine::Record& r) {
             r.Container = pb::Sprite::create();
             r.playFrames = std::vector<Engine::Sequence>{{1, "Sx", 4}};
         }},
        {"S waypoint on a clip", "Reg", [](Engine::Record& r) { r.playFrames = std::vector<Engine::Sequence>{{1, "S1", 4}}; }},
        {"frame 0", "Reg", [](Engine::Record& r) { r.playFrames = std::vector<Engine::Sequence>{{0, 4}}; }},
        {"alpha without aFrames", "Alpha",
         [](Engine::Record& r) {
             // The helper sets neither aSpeed nor aFrames, so each Alpha case adds what it does
             // not mean to test.
             r.Container = pb::Sprite::create();
             r.aSpeed = 1;
         }},
        {"alpha without aSpeed", "Alpha",
         [](Engine::Record& r) {
             r.Container = pb::Sprite::create();
             r.aFrames = std::vector<std::vector<double>>{{0, 1}};
         }},
        {"alpha single value", "Alpha",
         [](Engine::Record& r) {
             r.Container = pb::Sprite::create();
             r.aSpeed = 1;
             // A fade needs a value to start from and one to reach.
             r.aFrames = std::vector<std::vector<double>>{{1}};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine = std::make_unique<Engine>(page.get(), particles);
        auto r = clipRecord(c.type, "bad", {{1, 4}}, 10);
        // Alpha records are described by aFrames, so the frame list that the helper filled in is
        // taken away.
        if (std::string(c.type) == "Alpha") r.playFrames.reset();
        c.mutate(r);
        log_.clear();
        // Counted right before the call: a refused record must not leave its picture in the page's
        // loading queue.
        const size_t assets = page->assets.size();
        engine->Add_Animation(r);
        EXPECT_TRUE(engine->Animation.empty());
        EXPECT_EQ(logCount("the record is ignored"), 1);
        EXPECT_EQ(page->assets.size(), assets) << "nothing of an ignored record is queued";
        // A tap and an update on the empty engine must simply pass, with nothing left over from
        // the refused record.
        engine->mDown(5, 5);
        engine->Update_All();
    }
}

// The target has the single sequence {1, 4}. "PlayFrame5" names a sequence it lacks, offset 9
// leads to frame 10 past its end, and offset -1 to frame 0 before its start.
TEST_F(EngineTest, PlayFrameOutsideItsTargetLogsAndChangesNothing) {
    auto watched = clipRecord("Reg", "w", {{1, 3}}, 3);
    watched.Colison = "None";
    auto target = clipRecord("Reg", "t", {{1, 4}}, 4);
    target.Colison = "None";
    struct {
        const char* action;
        int offset;
    } cases[] = {{"PlayFrame5", 0}, {"PlayFrame0", 9}, {"PlayFrame0", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        engine = std::make_unique<Engine>(page.get(), particles);
        auto w = watched;
        w.Activate_Condition = Engine::Condition{"w", "F2", {{c.action, "t", c.offset}}};
        engine->Add_Animation(w);
        engine->Add_Animation(target);
        engine->Play({"w"});
        log_.clear();
        // "w" reaches frame 2 in this first update, so the condition fires once and one message is
        // expected.
        engine->Update_All();
        EXPECT_EQ(logCount("nothing is done"), 1);
        EXPECT_FALSE(engine->Animation[1].Playing);
        EXPECT_EQ(engine->Animation[1].Current_Frame, 1);
    }
    // "PlayFrame" without an offset is left out at declaration.
    engine = std::make_unique<Engine>(page.get(), particles);
    auto w = watched;
    w.Activate_Condition = Engine::Condition{"w", "F2", {{"PlayFrame", "t", std::nullopt}}};
    log_.clear();
    engine->Add_Animation(w);
    EXPECT_EQ(logCount("the action is left out"), 1);
    // The condition itself is kept; it is just left with an empty list of actions.
    EXPECT_TRUE(engine->Conditions_Holder.at(0).actions.empty());
}

}  // namespace
