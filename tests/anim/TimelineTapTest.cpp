// Timeline tap objects: one play per tap of the whole timeline, or section by section with their
// picture flips, ending at their end labels; and their factories' lookups.
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "anim/TapAnimation.h"
#include "book/ZND_BookPage.h"

namespace {

// A clip of `frames` frames with the labels given and a child "actor" throughout.
std::shared_ptr<pb::MovieClip> clipOf(int frames, std::vector<pb::MovieClip::FrameLabel> labels = {}) {
    auto timeline = std::make_shared<pb::MovieClip::Timeline>();
    timeline->totalFrames = frames;
    timeline->labels = std::move(labels);
    pb::MovieClip::Span actor;
    actor.name = "actor";
    actor.firstFrame = 1;
    actor.lastFrame = frames;
    actor.content = 0;
    timeline->spans.push_back(actor);
    return pb::MovieClip::create(timeline, [](const pb::MovieClip::Span&) {
        return std::static_pointer_cast<pb::DisplayObject>(pb::Sprite::create());
    });
}

class TimelineTapTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        button = box(0, 0, 40, 40);
    }
    void pressButton() {
        host->press(20, 20);
        host->release(20, 20);
    }
    std::shared_ptr<pb::Sprite> button;
};

TEST_F(TimelineTapTest, AWholeTimelinePlaysOncePerTapAndReturnsToFrameOne) {
    auto clip = clipOf(12);
    scene->addChild(clip);
    int done = 0;
    auto tap = std::make_shared<TapAnimation>(button, clip, true);
    tap->onComplete = [&](TimelineTapObject&) { ++done; };
    tap->Reset();
    EXPECT_FALSE(clip->visible());  // hidden while inactive
    tap->Start();
    pressButton();
    EXPECT_TRUE(clip->visible());
    pressButton();  // refused while playing
    frames(11);
    EXPECT_EQ(clip->currentFrame(), 12);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(tap->doTap());
    EXPECT_TRUE(tap->doTap(true));  // forced: a sound only, the clip goes on
    frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->visible());

    // Stopping at the end: the clip stays on its last frame and the object stops.
    tap->stopAtEnd = true;
    pressButton();
    frames(12);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(clip->currentFrame(), 12);
    EXPECT_FALSE(tap->isRunning());
}

TEST_F(TimelineTapTest, SectionsEndAtTheirLabelsAndPicturesFlip) {
    auto clip = clipOf(20, {{"flip_02", 6}, {"end1", 10}, {"end2", 20}});
    clip->setName("Chest");
    auto p01 = pb::Sprite::create(), p02 = pb::Sprite::create();
    auto tap = std::make_shared<TapMultiLite>(button, clip, std::vector<int>{10, 20}, std::vector<int>{6},
                                              std::vector<std::shared_ptr<pb::Sprite>>{p01, p02}, false);
    scene->addChild(clip);
    auto holder = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(clip->getChildByName("actor"));
    tap->Reset();
    tap->Start();
    EXPECT_EQ(p01->parent(), holder.get());
    pressButton();
    frames(4);  // frames 2..5
    EXPECT_EQ(p01->parent(), holder.get());
    frames(1);  // frame 6: the flip
    EXPECT_EQ(p02->parent(), holder.get());
    EXPECT_EQ(p01->parent(), nullptr);
    frames(4);  // to frame 10, the first section's end
    EXPECT_EQ(clip->currentFrame(), 10);
    frames(1);
    EXPECT_FALSE(tap->isPlaying());
    EXPECT_EQ(clip->currentFrame(), 10);
    EXPECT_EQ(tap->section(), 1);
    pressButton();
    frames(10);  // 11..20
    EXPECT_EQ(clip->currentFrame(), 20);
    EXPECT_EQ(p02->parent(), holder.get());
    frames(1);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(tap->section(), 0);
    // Back on frame 1 with P01 on top of P02.
    EXPECT_EQ(holder->getChildIndex(p01), holder->numChildren() - 1);
    EXPECT_EQ(p02->parent(), holder.get());
}

TEST_F(TimelineTapTest, TheFactoriesFindClipButtonAndLabels) {
    auto page = ZND_BookPage::create<ZND_BookPage>("TimelinePage", ZND_BookPage::NO_SCENE);
    page->scene_mc = std::make_shared<pb::MovieClip>();
    scene->addChild(page->scene_mc);
    auto chest = clipOf(20, {{"flip_02", 6}, {"end1", 10}, {"flip_end", 15}, {"stop2", 20}});
    chest->setName("Chest");
    page->scene_mc->addChild(chest);
    auto lower = pb::Sprite::create();
    lower->setName("Chest_btn");
    page->scene_mc->addChild(lower);

    TapMultiLite::page = page.get();
    TapMultiLite::Vars vars;
    vars.sounds = nullptr;
    vars.fromFiles = true;
    auto multi = TapMultiLite::Add("Chest", vars);
    ASSERT_TRUE(multi);
    EXPECT_EQ(multi->hit, lower);
    // "flip_end" is both a section end and a flip.
    EXPECT_EQ(multi->endFrames(), (std::vector<int>{10, 15, 20}));
    EXPECT_EQ(multi->swapFrames(), (std::vector<int>{6, 15}));
    EXPECT_EQ(multi->pictures().size(), 3u);
    ASSERT_EQ(page->assets.size(), 3u);
    EXPECT_EQ(page->assets[0].fileName, "Chest01.png");
    EXPECT_EQ(page->assets[1].fileName, "Chest02.png");
    EXPECT_EQ(page->assets[2].fileName, "Chestend.png");
    EXPECT_EQ(page->controls.size(), 1u);

    auto plain = clipOf(4);
    plain->setName("Plain");
    page->scene_mc->addChild(plain);
    EXPECT_EQ(TapMultiLite::Add("Plain", vars), nullptr);  // no labels: nothing, silently

    auto bare = std::make_shared<pb::MovieClip>();
    bare->setName("Bare");
    page->scene_mc->addChild(bare);
    EXPECT_EQ(page->tapAnimLoader->Add("Bare"), nullptr);
    EXPECT_TRUE(traced("TapAnimationLoader.Add(): actor 'Bare' does not contain a child 'actor'"));
    EXPECT_EQ(page->tapAnimLoader->Add("Nothing"), nullptr);
    EXPECT_TRUE(traced("TapAnimationLoader.Add(): actor 'Nothing' is null"));
    auto upper = pb::Sprite::create();
    upper->setName("Chest_BTN");
    page->scene_mc->addChild(upper);
    auto whole = page->tapAnimLoader->Add("Chest");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->hit, upper);
    page->tapAnimLoader->Init();
    EXPECT_EQ(page->controls.size(), 2u);
}

}  // namespace
