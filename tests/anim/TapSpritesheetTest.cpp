// Sprite-sheet tap objects: the play list a tap walks, refusals, sounds, end-frame segments, and
// how the two factories find a prop's actor, button and sparkle spot.
#include <gtest/gtest.h>

#include "AnimFixture.h"
#include "anim/SpriteSheetLoader.h"
#include "anim/TapSpritesheet.h"
#include "book/ZND_BookPage.h"

namespace {

// A loaded sheet of n 4 x 4 frames named 0..n-1 side by side.
std::shared_ptr<SpriteSheet> loadedSheet(int n, const std::string& name = "Prop") {
    // No file is read: the image and the JSON are handed over directly below, which leaves the
    // sheet loaded when it is returned.
    auto sheet = SpriteSheet::create(name + ".png", name + ".json");
    std::string json = "{\"frames\": {";
    for (int i = 0; i < n; ++i) {
        // Frame i starts at x = 4 * i, so frame 2 covers x 8 to 11. The bitmap made below is 4 * n
        // wide to hold them all.
        json += (i ? ", " : "") + std::string("\"") + std::to_string(i) + ".png\": {\"frame\": {\"x\": " +
                std::to_string(4 * i) + ", \"y\": 0, \"w\": 4, \"h\": 4}, \"sourceSize\": {\"w\": 4, \"h\": 4}}";
    }
    json += "}}";
    sheet->imageLoaded(pb::BitmapData::create(4 * n, 4, true, 0xFF00AA00));
    sheet->jsonLoaded(json);
    return sheet;
}

// Sets up a tap object from three parts: an empty sprite as actor, a 50 x 50 box as button, and a
// ready sheet. Tests call Reset before reading the play list and Start before tapping, and then
// step frames to let a sequence run out. No sound is attached unless a test builds its own object.
class TapSpritesheetTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        actor = pb::Sprite::create();
        scene->addChild(actor);
        button = box(0, 0, 50, 50);
    }
    // Leaving out seqs is not the same as passing an empty list, though both end up with the
    // default play list. The object is returned without Reset or Start, so options such as reverse
    // can still be set first.
    std::shared_ptr<TapSpritesheet> make(int frames = 5, std::vector<int> endFrames = {},
                                         std::optional<std::vector<SpriteSheetSequence>> seqs = {}) {
        auto t = std::make_shared<TapSpritesheet>(button, actor, loadedSheet(frames), 60, nullptr, std::nullopt,
                                                  endFrames, seqs);
        return t;
    }
    void pressButton() {
        // (25, 25) is the middle of the button, and a tap needs both the press and the release.
        host->press(25, 25);
        host->release(25, 25);
    }
    std::shared_ptr<pb::Sprite> actor, button;
};

TEST_F(TapSpritesheetTest, TapsWalkThePlayListAndNeverRestartWhilePlaying) {
    auto t = make(5);
    // Set before Reset so that the play list checked below includes the backward entry.
    t->reverse = true;
    t->Reset();
    t->Start();
    EXPECT_EQ(t->playList(), (std::vector<std::string>{"noloop", "reverse"}));
    int completions = 0;
    t->onComplete = [&](TapSpritesheet&) { ++completions; };
    pressButton();
    EXPECT_TRUE(t->isPlaying());
    EXPECT_EQ(t->anim->sequence, "noloop");
    pressButton();  // refused while playing
    // The entry is the one the next tap will play. It moved to 1 when the first tap started, and
    // the refused press must not move it again.
    EXPECT_EQ(t->currentEntry(), 1);
    EXPECT_FALSE(t->doTap());
    // Ten updates leave room to spare after the five frames, so a second completion report would
    // be caught as well.
    frames(10);  // rate 60: one frame per update, done after the fifth
    EXPECT_FALSE(t->isPlaying());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t->currentFrame(), 4);
    pressButton();
    EXPECT_EQ(t->anim->sequence, "reverse");
    // The list has two entries, so the step after "reverse" wraps round to "noloop".
    EXPECT_TRUE(t->doTap(true));  // forced: the next entry at once
    EXPECT_EQ(t->anim->sequence, "noloop");
    frames(10);
    // Pausing and resuming a finished object reports nothing more.
    t->Pause();
    t->Resume();
    frames(3);
    // Three sequences were started but only two ran out: the forced tap cut "reverse" short, and
    // that does not count as a completion.
    EXPECT_EQ(completions, 2);
}

TEST_F(TapSpritesheetTest, ARefusedTapChangesNothingAndATapPlaysASoundOfItsRange) {
    auto sounds = SoundCollection::GetFromFilenames({"_data/sounds/none/a.mp3", "_data/sounds/none/b.mp3"});
    auto t = std::make_shared<TapSpritesheet>(button, actor, loadedSheet(3), 30, sounds, std::vector<int>{1});
    t->Reset();
    t->Start();
    bool refuse = true;
    // Returning true from onTap refuses the tap. The flag is captured by reference, so changing it
    // below changes the answer without a new handler.
    t->onTap = [&](TapSpritesheet&) { return refuse; };
    EXPECT_FALSE(t->doTap());
    // The handler is asked before anything else happens: a refused tap has picked no sound, moved
    // no entry and started no animation.
    EXPECT_EQ(sounds->lastSound, nullptr);
    EXPECT_EQ(t->currentEntry(), 0);
    EXPECT_FALSE(t->isPlaying());
    refuse = false;
    EXPECT_TRUE(t->doTap());
    EXPECT_NE(sounds->lastSound, nullptr);
    // playSequence does not mark the object playing nor move the entry.
    t->endAnimation();
    t->Reset();
    t->Start();
    t->playSequence("reverse", false);
    EXPECT_FALSE(t->isPlaying());
    EXPECT_EQ(t->currentEntry(), 0);
    // Paused or stopped, nothing plays.
    t->Pause();
    EXPECT_FALSE(t->doTap());
    t->Stop();
    EXPECT_FALSE(t->doTap());
}

TEST_F(TapSpritesheetTest, EndFramesCutTheSheetIntoSegmentsPlayedInTurn) {
    struct Case {
        std::vector<int> ends;
        std::vector<std::vector<int>> segments;
    };
    // The first segment starts at frame 2 and each later one just after the previous end: ends 5,
    // 9, 12 give 2-5, 6-9 and 10-12. With several segments the last one also returns to frame 1; a
    // single segment does not.
    const Case cases[] = {
        {{5, 9, 12}, {{2, 3, 4, 5}, {6, 7, 8, 9}, {10, 11, 12, 1}}},
        {{4}, {{2, 3, 4}}},  // one end frame: one segment, not an empty one
    };
    for (const auto& c : cases) {
        // Thirteen frames are numbered 0 to 12, so the highest end frame used here, 12, is the
        // last of the sheet.
        auto t = make(13, c.ends);
        t->Reset();
        ASSERT_EQ(t->playList().size(), c.segments.size());
        for (size_t i = 0; i < c.segments.size(); ++i) {
            EXPECT_EQ(t->playList()[i], "seq" + std::to_string(i));
            // The list holds only names; the frames behind a name are looked up in the sheet's own
            // sequences.
            auto seq = t->anim->anim->findSequence("seq" + std::to_string(i));
            ASSERT_TRUE(seq);
            EXPECT_EQ(seq->arFrames, c.segments[i]);
        }
    }
    auto t = make(13, {5, 9, 12});
    t->Reset();
    t->Start();
    std::vector<std::string> played;
    // Four taps on three entries show the wrap back to "seq0".
    for (int i = 0; i < 4; ++i) {
        t->doTap();
        played.push_back(t->anim->sequence);
        // Each segment has at most four frames, so it is over well before the next tap, which
        // would otherwise be refused.
        frames(20);
    }
    EXPECT_EQ(played, (std::vector<std::string>{"seq0", "seq1", "seq2", "seq0"}));
    // setSequence takes only entries of the list.
    t->setSequence(3);
    t->setSequence(-1);
    // Playing 0, 1, 2 and 0 leaves entry 1 as the next. Both 3 and -1 lie outside 0 to 2 and are
    // ignored, not clamped.
    EXPECT_EQ(t->currentEntry(), 1);
    t->setSequence(2);
    EXPECT_EQ(t->currentEntry(), 2);
}

TEST_F(TapSpritesheetTest, CallerSequencesComeFirstAndAnEmptyListFallsBack) {
    auto t = make(5, {}, std::vector<SpriteSheetSequence>{{"0", {3}}, {"wave", {1, 2, 3}, false, 60}});
    t->Reset();
    t->Start();
    EXPECT_EQ(t->playList(), (std::vector<std::string>{"0", "wave"}));
    int done = 0;
    t->onComplete = [&](TapSpritesheet&) { ++done; };
    // "0" is a sequence name here, not a frame number; its only frame is 3, as the check below
    // shows.
    t->playSequence("0");
    frames(1);
    EXPECT_EQ(t->currentFrame(), 3);
    EXPECT_EQ(done, 1);  // a one-frame sequence ends on its first update
    // An empty list is present but names nothing, so the object falls back to "noloop" and still
    // has something to play.
    auto empty = make(5, {}, std::vector<SpriteSheetSequence>{});
    empty->Reset();
    EXPECT_EQ(empty->playList(), (std::vector<std::string>{"noloop"}));
}

// ---- Factories ----

class TapFactoryTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        page = ZND_BookPage::create<ZND_BookPage>("FactoryPage", ZND_BookPage::NO_SCENE);
        // The page is created without a scene, so an empty clip takes its place. It is put on the
        // stage, and the tests fill it with named children for the factories to find.
        page->scene_mc = std::make_shared<pb::MovieClip>();
        scene->addChild(page->scene_mc);
    }
    pb::DisplayObjectPtr child(const std::string& name) {
        auto c = pb::Sprite::create();
        c->setName(name);
        page->scene_mc->addChild(c);
        return c;
    }
    std::shared_ptr<ZND_BookPage> page;
};

TEST_F(TapFactoryTest, EachFactoryFindsItsButtonByItsOwnNameRule) {
    auto drum = child("Drum");
    // Both spellings exist side by side, so each factory must pick its own: the loader takes
    // "_BTN" and the static Add takes "_btn".
    auto upper = child("Drum_BTN");
    auto lower = child("Drum_btn");
    child("Drum_sprkl");

    auto fromPage = page->spriteSheetLoader->Add("Drum");
    ASSERT_TRUE(fromPage);
    EXPECT_EQ(fromPage->hit, upper);
    EXPECT_EQ(fromPage->actor, drum);
    EXPECT_EQ(page->sparklers->items().size(), 1u);
    // The sparkle spot only causes the item to be added; the item's target is the button. It is
    // held weakly, hence the lock().
    EXPECT_EQ(page->sparklers->items()[0].target.lock(), upper);

    // The static Add has no page argument and works on this pointer, so it must be set before the
    // call.
    TapSpritesheet::page = page.get();
    TapSpritesheet::Vars vars;
    vars.sounds = nullptr;
    auto fromVars = TapSpritesheet::Add("Drum", vars);
    ASSERT_TRUE(fromVars);
    EXPECT_EQ(fromVars->hit, lower);
    EXPECT_EQ(page->sparklers->items()[1].target.lock(), lower);
    // The static factory's object is a page control at once; the loader's joins at Init.
    EXPECT_EQ(page->controls.size(), 1u);
    page->spriteSheetLoader->Init();
    EXPECT_EQ(page->controls.size(), 2u);
    // Each factory adds its own asset entry, in call order, even though both name the same prop.
    ASSERT_EQ(page->animAssets.size(), 2u);
    EXPECT_EQ(page->animAssets[0]->imageFile, "Drum.png");
    EXPECT_EQ(page->animAssets[1]->jsonFile, "Drum.json");
}

TEST_F(TapFactoryTest, SharedFolderNamesAndMissingActorsAndButtons) {
    child("Bell");
    child("Bell_BTN");
    child("Bell_sprkl");
    // The folder part counts only for the files. Children are looked up by the last part, so the
    // actor is "Bell" while the image stays "Reusable/Bell.png".
    auto bell = page->spriteSheetLoader->Add("Reusable/Bell");
    ASSERT_TRUE(bell);
    EXPECT_EQ(bell->actor->name(), "Bell");
    EXPECT_EQ(bell->hit->name(), "Bell_BTN");
    EXPECT_EQ(page->animAssets.back()->imageFile, "Reusable/Bell.png");
    EXPECT_EQ(page->sparklers->items().size(), 1u);

    TapSpritesheet::page = page.get();
    TapSpritesheet::Vars vars;
    vars.sounds = nullptr;
    // Here the name stays plain and this flag puts the folder in front of the file names.
    vars.reusable = true;
    auto shared = TapSpritesheet::Add("Bell", vars);
    ASSERT_TRUE(shared);
    EXPECT_EQ(page->animAssets.back()->jsonFile, "Reusable/Bell.json");
    EXPECT_EQ(shared->hit, nullptr);  // no Bell_btn: played by code only, no sparkle
    // The spot "Bell_sprkl" exists, but without a button there is nothing to tap, so the count
    // stays at the loader's one item.
    EXPECT_EQ(page->sparklers->items().size(), 1u);

    // A missing actor gives null and a log line, whereas a missing button still gave a usable
    // object above.
    EXPECT_EQ(page->spriteSheetLoader->Add("Ghost"), nullptr);
    EXPECT_TRUE(traced("SpriteSheetLoader.Add(): actor 'Ghost' is null."));
    EXPECT_EQ(TapSpritesheet::Add("Ghost", vars), nullptr);
    EXPECT_TRUE(traced("TapSpritesheet.Add(): actorClip 'Ghost' is null."));
}

}  // namespace
