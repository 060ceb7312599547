// Timeline clips: keyframe and tween values, labels, looping, stage-driven advancing and span children.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/MovieClip.h"
#include "support/TraceCapture.h"

using pb::DisplayObjectContainer;
using pb::DisplayObjectPtr;
using pb::MovieClip;

namespace {

// A root that counts as a stage, so clips under it advance.
struct FakeStage : DisplayObjectContainer {
    FakeStage() { setOnStage(true); }
};

MovieClip::Keyframe key(int frame, double x, bool tween = false, double ease = 0) {
    MovieClip::Keyframe k;
    k.frame = frame;
    k.state.x = x;
    k.tween = tween;
    k.ease = ease;
    return k;
}

MovieClip::Span span(std::string name, int first, int last, std::vector<MovieClip::Keyframe> keys = {},
                     int content = 0) {
    MovieClip::Span s;
    s.name = std::move(name);
    s.firstFrame = first;
    s.lastFrame = last;
    s.keys = std::move(keys);
    s.content = content;
    return s;
}

std::shared_ptr<MovieClip::Timeline> timeline(int frames, std::vector<MovieClip::Span> spans = {}) {
    auto tl = std::make_shared<MovieClip::Timeline>();
    tl->totalFrames = frames;
    tl->spans = std::move(spans);
    return tl;
}

// Content 0 makes a plain container; content n > 0 makes a nested clip of n frames.
DisplayObjectPtr makeChild(const MovieClip::Span& s) {
    if (s.content > 0) return MovieClip::create(timeline(s.content), makeChild);
    return std::make_shared<DisplayObjectContainer>();
}

std::vector<std::string> childNames(const DisplayObjectContainer& c) {
    std::vector<std::string> out;
    for (auto& ch : c.children()) out.push_back(ch->name());
    return out;
}

}  // namespace

TEST(MovieClip, KeyframesAreExactTweensInterpolateAndHeldKeysHold) {
    MovieClip::Keyframe a;
    a.frame = 1;
    a.state = {0, 10, 1, 1, 0, 1, true};
    a.tween = true;
    MovieClip::Keyframe b;
    b.frame = 11;
    b.state = {100, 30, 2, 0.5, 90, 0, true};  // held: no tween to the next key
    MovieClip::Keyframe c;
    c.frame = 21;
    c.state = {-40, 0, 1, 1, -30, 0.25, false};
    MovieClip clip(timeline(25, {span("ball", 1, 25, {a, b, c})}), makeChild);
    auto ball = clip.getChildByName("ball");
    ASSERT_TRUE(ball);

    struct Case { int frame; double x, y, sx, sy, rot, alpha; bool visible; };
    const Case cases[] = {
        {1, 0, 10, 1, 1, 0, 1, true},              // first key exactly
        {6, 50, 20, 1.5, 0.75, 45, 0.5, true},     // tween midpoint
        {11, 100, 30, 2, 0.5, 90, 0, true},        // tween end is the next key exactly
        {16, 100, 30, 2, 0.5, 90, 0, true},        // untweened key holds
        {20, 100, 30, 2, 0.5, 90, 0, true},
        {21, -40, 0, 1, 1, -30, 0.25, false},      // visibility comes from the key
        {25, -40, 0, 1, 1, -30, 0.25, false},      // the last key holds to the end
        {3, 20, 14, 1.2, 0.9, 18, 0.8, true},      // back into the tween
    };
    for (const Case& k : cases) {
        clip.gotoAndStop(k.frame);
        SCOPED_TRACE("frame " + std::to_string(k.frame));
        ASSERT_EQ(clip.getChildByName("ball"), ball);  // one span, one object
        EXPECT_DOUBLE_EQ(ball->x(), k.x);
        EXPECT_DOUBLE_EQ(ball->y(), k.y);
        EXPECT_DOUBLE_EQ(ball->scaleX(), k.sx);
        EXPECT_DOUBLE_EQ(ball->scaleY(), k.sy);
        EXPECT_DOUBLE_EQ(ball->rotation(), k.rot);
        EXPECT_DOUBLE_EQ(ball->alpha(), k.alpha);
        EXPECT_EQ(ball->visible(), k.visible);
    }
}

TEST(MovieClip, EaseBendsTheTweenButKeepsItsEnds) {
    struct Case { double ease; int frame; double x; };
    const Case cases[] = {
        {1, 6, 75},    // ease out: t(2 - t) at t = 0.5
        {-1, 6, 25},   // ease in: t * t
        {0.5, 6, 62.5},
        {1, 1, 0},
        {1, 11, 100},
    };
    for (const Case& c : cases) {
        MovieClip clip(timeline(11, {span("a", 1, 11, {key(1, 0, true, c.ease), key(11, 100)})}), makeChild);
        clip.gotoAndStop(c.frame);
        EXPECT_DOUBLE_EQ(clip.getChildByName("a")->x(), c.x) << "ease " << c.ease << " frame " << c.frame;
    }
}

TEST(MovieClip, CodeMayMoveAChildBetweenHeldKeyframes) {
    MovieClip clip(timeline(10, {span("a", 1, 10, {key(1, 5), key(6, 60)})}), makeChild);
    auto a = clip.getChildByName("a");
    a->setX(999);
    clip.gotoAndStop(4);
    EXPECT_EQ(a->x(), 999);  // still under the key of frame 1
    clip.gotoAndStop(6);
    EXPECT_EQ(a->x(), 60);
    clip.gotoAndStop(2);
    EXPECT_EQ(a->x(), 5);  // back under the first key
}

TEST(MovieClip, LabelsByNameAndNumber) {
    TraceCapture log;
    auto tl = timeline(12);
    tl->labels = {{"walk", 3}, {"jump", 7}, {"end", 12}};
    MovieClip clip(tl, makeChild);
    clip.setName("hero");
    EXPECT_TRUE(clip.isPlaying());
    EXPECT_EQ(clip.currentLabel(), "");  // no label at or before frame 1

    clip.gotoAndStop("jump");
    EXPECT_EQ(clip.currentFrame(), 7);
    EXPECT_FALSE(clip.isPlaying());
    EXPECT_EQ(clip.currentLabel(), "jump");
    EXPECT_EQ(clip.currentFrameLabel(), "jump");

    clip.gotoAndStop(10);
    EXPECT_EQ(clip.currentLabel(), "jump");  // the last label passed
    EXPECT_EQ(clip.currentFrameLabel(), "");

    clip.gotoAndPlay("walk");
    EXPECT_EQ(clip.currentFrame(), 3);
    EXPECT_TRUE(clip.isPlaying());
    clip.gotoAndPlay(12);
    EXPECT_EQ(clip.currentLabel(), "end");
    EXPECT_TRUE(clip.isPlaying());

    ASSERT_TRUE(log.lines.empty());
    clip.gotoAndStop("nowhere");
    clip.gotoAndPlay("nowhere");
    EXPECT_EQ(clip.currentFrame(), 12);
    EXPECT_TRUE(clip.isPlaying());  // an unknown label changes nothing
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("nowhere"), std::string::npos);
    EXPECT_NE(log.lines[0].find("hero"), std::string::npos);

    ASSERT_EQ(clip.labels().size(), 3u);
    EXPECT_EQ(clip.frameOfLabel("end"), 12);
    EXPECT_EQ(clip.frameOfLabel("nowhere"), 0);
}

TEST(MovieClip, FramesOutsideTheTimelineAreClampedWithATrace) {
    TraceCapture log;
    MovieClip clip(timeline(5), makeChild);
    clip.gotoAndStop(9);
    EXPECT_EQ(clip.currentFrame(), 5);
    clip.gotoAndStop(0);
    EXPECT_EQ(clip.currentFrame(), 1);
    EXPECT_EQ(log.lines.size(), 2u);
    clip.nextFrame();
    clip.nextFrame();
    EXPECT_EQ(clip.currentFrame(), 3);
    clip.gotoAndStop(5);
    clip.nextFrame();  // stays on the last frame
    EXPECT_EQ(clip.currentFrame(), 5);
    clip.gotoAndStop(1);
    clip.prevFrame();
    EXPECT_EQ(clip.currentFrame(), 1);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(MovieClip, AdvancesOneFramePerCallOnlyOnStageAndPlayingAndLoops) {
    auto stage = std::make_shared<FakeStage>();
    auto clip = MovieClip::create(timeline(3), makeChild);
    MovieClip::advanceAll();
    EXPECT_EQ(clip->currentFrame(), 1);  // off stage

    stage->addChild(clip);
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        MovieClip::advanceAll();
        seen.push_back(clip->currentFrame());
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 1, 2, 3}));

    clip->stop();
    MovieClip::advanceAll();
    EXPECT_EQ(clip->currentFrame(), 3);
    clip->play();
    MovieClip::advanceAll();
    EXPECT_EQ(clip->currentFrame(), 1);

    // Inside a container that is not on stage.
    auto holder = std::make_shared<DisplayObjectContainer>();
    holder->addChild(clip);
    MovieClip::advanceAll();
    EXPECT_EQ(clip->currentFrame(), 1);
    stage->addChild(holder);
    MovieClip::advanceAll();
    EXPECT_EQ(clip->currentFrame(), 2);

    // One frame: never plays.
    auto single = MovieClip::create(timeline(1), makeChild);
    stage->addChild(single);
    single->play();
    EXPECT_FALSE(single->isPlaying());
    MovieClip::advanceAll();
    EXPECT_EQ(single->currentFrame(), 1);
}

TEST(MovieClip, StopFramesHaltThePlayheadWhenEntered) {
    auto stage = std::make_shared<FakeStage>();
    auto tl = timeline(4);
    tl->stopFrames = {1, 3};
    auto clip = MovieClip::create(tl, makeChild);
    stage->addChild(clip);
    EXPECT_FALSE(clip->isPlaying());  // rests on frame 1
    MovieClip::advanceAll();
    EXPECT_EQ(clip->currentFrame(), 1);

    clip->play();  // leaving a stop frame by play is allowed
    MovieClip::advanceAll();
    MovieClip::advanceAll();
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_FALSE(clip->isPlaying());

    clip->gotoAndPlay(4);
    MovieClip::advanceAll();  // loops onto frame 1 and stops there
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());
    clip->gotoAndPlay(3);
    EXPECT_FALSE(clip->isPlaying());
}

TEST(MovieClip, ASpanEndingRemovesItsChildAndANewSpanMakesANewObject) {
    MovieClip clip(timeline(6, {span("actor", 1, 3), span("actor", 4, 6)}), makeChild);
    auto first = clip.getChildByName("actor");
    ASSERT_TRUE(first);
    clip.gotoAndStop(3);
    EXPECT_EQ(clip.getChildByName("actor"), first);
    clip.gotoAndStop(4);
    auto second = clip.getChildByName("actor");
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(clip.numChildren(), 1);
    clip.gotoAndStop(2);
    auto third = clip.getChildByName("actor");
    EXPECT_NE(third, first);  // re-entering a span makes a fresh object
    EXPECT_EQ(second->parent(), nullptr);
}

TEST(MovieClip, CodeAddedChildrenSurviveAndSpansKeepTheirOrder) {
    MovieClip clip(timeline(6, {span("bg", 1, 6), span("mid", 3, 4), span("top", 1, 6)}), makeChild);
    auto mine = std::make_shared<DisplayObjectContainer>();
    mine->setName("mine");
    mine->setX(42);
    clip.addChild(mine);
    EXPECT_EQ(childNames(clip), (std::vector<std::string>{"bg", "top", "mine"}));
    clip.gotoAndStop(3);
    EXPECT_EQ(childNames(clip), (std::vector<std::string>{"bg", "mid", "top", "mine"}));
    clip.gotoAndStop(5);
    EXPECT_EQ(childNames(clip), (std::vector<std::string>{"bg", "top", "mine"}));
    EXPECT_EQ(clip.getChildByName("mine"), mine);
    EXPECT_EQ(mine->x(), 42);

    // A timeline child the code took away stays away while its span lasts.
    auto top = clip.getChildByName("top");
    clip.removeChild(top);
    clip.gotoAndStop(6);
    EXPECT_EQ(childNames(clip), (std::vector<std::string>{"bg", "mine"}));
}

TEST(MovieClip, ClipsMadeOrDestroyedDuringAnAdvanceAreSafe) {
    auto stage = std::make_shared<FakeStage>();
    // Frame 1 holds a nested 5-frame clip; frame 2 replaces it with another one.
    auto parent = MovieClip::create(timeline(2, {span("kid", 1, 1, {}, 5), span("kid", 2, 2, {}, 5)}), makeChild);
    stage->addChild(parent);
    auto oldKid = std::weak_ptr<DisplayObjectContainer>(
        std::static_pointer_cast<DisplayObjectContainer>(parent->getChildByName("kid")));
    size_t live = MovieClip::liveClips();

    MovieClip::advanceAll();  // parent to frame 2: the old kid dies, a new one is born
    EXPECT_TRUE(oldKid.expired());
    EXPECT_EQ(MovieClip::liveClips(), live);
    auto newKid = std::dynamic_pointer_cast<MovieClip>(parent->getChildByName("kid"));
    ASSERT_TRUE(newKid);
    EXPECT_EQ(newKid->currentFrame(), 1);  // born during the pass: waits for the next one

    MovieClip::advanceAll();
    EXPECT_EQ(parent->currentFrame(), 1);
    auto third = std::dynamic_pointer_cast<MovieClip>(parent->getChildByName("kid"));
    EXPECT_EQ(third->currentFrame(), 1);
    MovieClip::advanceAll();
    EXPECT_EQ(parent->currentFrame(), 2);
}

TEST(MovieClip, AFactoryThatMakesNothingLeavesAGap) {
    MovieClip clip(timeline(2, {span("a", 1, 2)}), [](const MovieClip::Span&) { return DisplayObjectPtr(); });
    EXPECT_EQ(clip.numChildren(), 0);
    clip.gotoAndStop(2);
    EXPECT_EQ(clip.numChildren(), 0);
}
