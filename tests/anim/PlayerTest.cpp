// The frame-sheet player: pacing in updates, loops, the standard sequences, the frame setter and the life cycle.
#include <memory>
#include <string>
#include <vector>

#include "anim/AnimSprite.h"
#include "anim/SheetFixture.h"
#include "anim/SpriteSheet.h"
#include "anim/SpriteSheetAnimation.h"
#include "anim/SpriteSheetSequence.h"
#include "platform/Event.h"
#include "platform/Sprite.h"

namespace {

// A sheet of n frames, each a 4 x 2 block whose red channel is its index, named 1..n.
std::shared_ptr<SpriteSheet> numberedSheet(int n) {
    // At least one frame wide, so that n = 0 still gives a real bitmap.
    auto pixels = pb::BitmapData::create(4 * std::max(n, 1), 2, true, 0);
    std::string text = "{\"frames\": {";
    for (int i = 0; i < n; ++i) {
        // The red byte holds i + 1, and shown() takes the one off again: frame 4 is painted
        // 0xFF050000. This works for at most 255 frames, as a larger number would spill into the
        // alpha byte.
        pixels->fillRect({double(4 * i), 0, 4, 2}, 0xFF000000u | (uint32_t(i + 1) << 16));
        text += (i ? ", " : "") + SheetFixture::frameJson(std::to_string(i + 1) + ".png", 4 * i, 0, 4, 2, 4, 2);
    }
    text += "}}";
    auto sheet = SpriteSheet::create("n.png", "n.json");
    // Handing over the pixels and the text directly completes the sheet without any files or
    // pumping.
    sheet->imageLoaded(pixels);
    sheet->jsonLoaded(text);
    return sheet;
}

// The sheet frame the canvas shows, read back from its pixels (-1: nothing drawn).
int shown(const AnimSprite& canvas) {
    // One corner pixel is enough because every numbered frame fills the whole 4 x 2 canvas with a
    // single colour.
    const uint32_t px = canvas.bitmapData()->getPixel32(0, 0);
    return px ? int((px >> 16) & 0xFF) - 1 : -1;
}

// The fixture drives the player by hand: make() builds a container with a player on a numbered
// sheet, and frame() sends the container the event that moves the player on by one update.
// Completions are counted through onComplete.
class PlayerTest : public SheetFixture {
protected:
    // May be called several times in a test; each call replaces container and player. It leaves
    // the completion count alone, which updatesToComplete() clears instead.
    void make(int frames, int rate = 30) {
        container = pb::Sprite::create();
        player = std::make_unique<SpriteSheetAnimation>(container, numberedSheet(frames), rate);
        player->onComplete = [this](SpriteSheetAnimation&) { ++completions; };
    }
    // One app frame as the container sees it.
    void frame() {
        pb::Event e(pb::Event::ENTER_FRAME);
        container->broadcast(e);
    }
    // Plays `name` and counts updates until the first completion; -1 when none within `limit`.
    int updatesToComplete(const std::string& name, int limit = 400) {
        completions = 0;
        player->playSequence(name);
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (completions) return i;
        }
        return -1;
    }

    std::shared_ptr<pb::Sprite> container;
    std::unique_ptr<SpriteSheetAnimation> player;
    int completions = 0;
};

}  // namespace

TEST_F(PlayerTest, PacingIsCountedInUpdates) {
    // Each position lasts 60 / rate updates, and completion comes on the update after the last
    // one. Ten frames at 30 give 10 * 2 + 1 = 21. Four frames in "reversing" make seven positions,
    // so 7 * 2 + 1 = 15. Rate 0 never advances, and "all" loops.
    const struct {
        int frames, rate;
        const char* sequence;
        int completesOn;  // update after play; -1: never
    } cases[] = {
        {10, 30, "noloop", 21}, {10, 60, "noloop", 11}, {1, 30, "noloop", 1}, {10, 30, "reset", 1},
        {10, 0, "noloop", -1},  {10, 30, "all", -1},    {4, 30, "reversing", 15}, {3, 60, "reverse", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames at " + std::to_string(c.rate) + " " + c.sequence);
        make(c.frames, c.rate);
        EXPECT_EQ(updatesToComplete(c.sequence), c.completesOn);
    }

    // Rate 30: every frame of a 10-frame sequence for two updates, frame 0 from the first.
    make(10, 30);
    player->playSequence("noloop");
    std::vector<int> seen;
    for (int i = 0; i < 21; ++i) {
        frame();
        seen.push_back(shown(*player->anim));
    }
    // The last 9 is the completing update, which leaves the picture as it is.
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 9}));
    EXPECT_FALSE(player->anim->isPlaying());
    // The two flags differ on purpose here: isPlaying() belongs to the canvas and drops at the
    // end, while isRunning() belongs to the player and holds until Stop or Reset.
    EXPECT_TRUE(player->isRunning()) << "an ended sequence still counts as running";
    EXPECT_FALSE(container->hasEventListener(pb::Event::ENTER_FRAME)) << "finished players cost nothing";
}

TEST_F(PlayerTest, LoopsWrapAndPaddedRangesRepeatTheirPadFrame) {
    // Nineteen frames plus one pad at each end. A range whose end lies before its start keeps just
    // the two pads, as in the (5, 4) case.
    EXPECT_EQ(SpriteSheetSequence::createRange(0, 18, true, 0).size(), 21u);
    EXPECT_EQ(SpriteSheetSequence::createRange(1, 4, false), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(SpriteSheetSequence::createRange(3, 3, false), (std::vector<int>{3}));
    EXPECT_EQ(SpriteSheetSequence::createRange(5, 4), (std::vector<int>{0, 0}));
    EXPECT_EQ(SpriteSheetSequence::createRange(2, 3, true, 7), (std::vector<int>{7, 2, 3, 7}));

    make(19);
    SpriteSheetSequence dancing("dancing", SpriteSheetSequence::createRange(0, 18, true, 0), true, 40);
    player->anim->addSequence(dancing.name, dancing.frames, dancing.rate, dancing.loop);
    player->playSequence("dancing");
    std::vector<int> seen;
    for (int i = 0; i < 200; ++i) {
        frame();
        // Records a position only when it changes, because a position can last more than one
        // update. These are positions in the sequence, not sheet frames.
        if (seen.empty() || seen.back() != int(player->anim->seqFrame())) seen.push_back(int(player->anim->seqFrame()));
    }
    EXPECT_EQ(completions, 0) << "a looping sequence never completes";
    // Positions wrap from the end pad (20) to the start pad (0): sheet frame 0 three times running.
    auto wrap = std::find(seen.begin(), seen.end(), 20);
    ASSERT_NE(wrap, seen.end());
    // Checked before the next line reads through the iterator, since 20 could be the last position
    // recorded.
    ASSERT_NE(wrap + 1, seen.end());
    EXPECT_EQ(*(wrap + 1), 0);
    EXPECT_EQ(dancing.frames[20], 0);
    EXPECT_EQ(dancing.frames[0], 0);
    EXPECT_EQ(dancing.frames[1], 0);
}

TEST_F(PlayerTest, StandardSequencesAndTheFrameSetter) {
    make(8);
    auto& canvas = *player->anim;
    ASSERT_EQ(canvas.numSequences(), 5);
    const char* names[] = {"reset", "all", "noloop", "reverse", "reversing"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(canvas.getSequence(i), names[i]);
    // The turning frame 7 appears once, so eight frames give 2 * 8 - 1 = 15 positions.
    EXPECT_EQ(canvas.findSequence("reversing")->arFrames, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_TRUE(canvas.findSequence("all")->loop);
    EXPECT_FALSE(canvas.findSequence("reverse")->loop);
    EXPECT_EQ(shown(canvas), 0) << "the canvas shows frame 0 once made";
    EXPECT_EQ(container->getChildAt(0), player->anim);
    EXPECT_EQ(canvas.bitmapData()->width(), 4);

    // After Reset the current sequence is the one-frame "reset": the value is a sheet index.
    player->Reset();
    // The one-frame sequence has no position 5, so setFrame() takes the number as a sheet frame.
    canvas.setFrame(5);
    canvas.drawFrame(true);
    EXPECT_EQ(shown(canvas), 5);
    // With a longer sequence it is a position in it.
    canvas.play("reverse");
    canvas.setFrame(5);
    canvas.drawFrame();
    // "reverse" on eight frames runs 7, 6, 5, 4, 3, 2, so position 5 shows sheet frame 2.
    EXPECT_EQ(shown(canvas), 8 - 6);
    EXPECT_EQ(canvas.frame(), 2u);
    TraceCapture trace;
    canvas.setFrame(40);
    EXPECT_EQ(trace.count("past the end of sequence 'reverse'"), 1);
    // A position past the end is logged and the former frame is kept; it is not clamped to the
    // last one.
    EXPECT_EQ(canvas.frame(), 2u);

    // A caller's sequence named like a standard one is never found.
    canvas.addSequence("all", {3}, 30, false);
    // The new sequence comes after the standard ones and the search stops at the first match, so
    // the eight-frame "all" is still found.
    EXPECT_EQ(canvas.findSequence("all")->arFrames.size(), 8u);

    // One-frame sheets: "reverse" and "reversing" hold frame 0 alone.
    make(1);
    // Goes through player->anim because canvas still refers to the canvas of the player that
    // make() has just replaced.
    EXPECT_EQ(player->anim->findSequence("reversing")->arFrames, (std::vector<int>{0}));
    EXPECT_EQ(player->anim->findSequence("reverse")->arFrames, (std::vector<int>{0}));
}

TEST_F(PlayerTest, UnknownSequencesAreLoggedAndLeaveNothingPlaying) {
    make(6);
    TraceCapture trace;
    player->playSequence("noloop");
    // At two updates a frame, three updates reach sheet frame 1, which is what the canvas still
    // shows after the failed play.
    for (int i = 0; i < 3; ++i) frame();
    player->playSequence("nope");
    EXPECT_EQ(trace.count("play: cannot find sequence: nope"), 1);
    EXPECT_EQ(player->anim->curAnim, nullptr);
    for (int i = 0; i < 50; ++i) frame();
    EXPECT_EQ(completions, 0) << "it was still playing: no completion follows";
    EXPECT_EQ(player->anim->frame(), 0u) << "the shown index became 0";
    EXPECT_EQ(shown(*player->anim), 1) << "drawn only at the next pending redraw";

    // Six frames for two updates each, plus the completing one.
    EXPECT_EQ(updatesToComplete("noloop"), 13);
    ASSERT_EQ(completions, 1);
    // The earlier end has taken the player off the frame event. The failed play puts it back for
    // one update, which finds nothing playing, reports, and leaves again.
    player->playSequence("missing");
    frame();
    EXPECT_EQ(completions, 2) << "after an ended one, the unknown play reports once";
    frame();
    EXPECT_EQ(completions, 2);
}

TEST_F(PlayerTest, CompletionIsReportedOncePerPlay) {
    make(4, 60);
    EXPECT_EQ(updatesToComplete("noloop"), 5);
    // Pause and resume an ended sequence: no second report.
    player->Pause();
    EXPECT_TRUE(player->isPaused());
    player->Resume();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(completions, 1);

    // A completion callback that plays again is reported again, one play later.
    int plays = 0;
    // This replaces the callback set by make(), so it has to count completions itself. It plays
    // again from inside the report twice, giving three plays, and the third is left to end.
    player->onComplete = [&](SpriteSheetAnimation& p) {
        ++completions;
        if (++plays < 3) p.playSequence("noloop");
    };
    completions = 0;
    player->playSequence("noloop");
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(shown(*player->anim), 3);
}

TEST_F(PlayerTest, PauseResumeStopStartAndReset) {
    make(10, 60);
    player->playSequence("noloop");
    for (int i = 0; i < 4; ++i) frame();
    EXPECT_EQ(shown(*player->anim), 3);
    player->Pause();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(shown(*player->anim), 3) << "paused: nothing steps";
    EXPECT_FALSE(container->hasEventListener(pb::Event::ENTER_FRAME));
    player->Resume();
    frame();
    // Resume goes on with the next frame; had it started over, frame 0 would show.
    EXPECT_EQ(shown(*player->anim), 4);

    player->Stop();
    EXPECT_FALSE(player->isRunning());
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(shown(*player->anim), 4) << "stopped: the last frame drawn stays";
    player->Start();  // plays `sequence` ("noloop") from its first position
    frame();
    EXPECT_EQ(shown(*player->anim), 0);
    frame();
    frame();
    EXPECT_EQ(shown(*player->anim), 2);

    player->Start();  // while running: reset to frame 0 first, then play again
    // Seen before any update, so Start itself has drawn frame 0. The first update then shows
    // position 0 as well, not position 1.
    EXPECT_EQ(shown(*player->anim), 0);
    frame();
    EXPECT_EQ(shown(*player->anim), 0);

    player->Reset();
    EXPECT_FALSE(player->isRunning());
    EXPECT_FALSE(player->anim->isPlaying());
    // Reset draws frame 0 at once too, without waiting for an update.
    EXPECT_EQ(shown(*player->anim), 0);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(shown(*player->anim), 0);
    EXPECT_EQ(completions, 0) << "Reset is no completion";

    player->Destroy();
    EXPECT_EQ(container->getChildAt(0), player->anim) << "the canvas stays in its container";
}

TEST_F(PlayerTest, StepsThroughTheClassHooksWhenSetAndWaitsForItsSheet) {
    std::vector<const void*> added, removed;
    FrameCallback handler;
    // Once these static hooks are set, the player registers through them and not on its container.
    // The key lets the same player be taken off again later.
    SpriteSheetAnimation::addEnterFrame = [&](const void* key, FrameCallback fn) {
        added.push_back(key);
        handler = std::move(fn);
    };
    SpriteSheetAnimation::removeEnterFrame = [&](const void* key) { removed.push_back(key); };
    make(3, 60);
    player->playSequence("noloop");
    player->playSequence("noloop");
    EXPECT_EQ(added.size(), 1u) << "registered at most once";
    EXPECT_FALSE(container->hasEventListener(pb::Event::ENTER_FRAME));
    pb::Event e(pb::Event::ENTER_FRAME);
    // Three frames at rate 60 need three updates and a fourth to complete, which is also when the
    // player removes itself.
    for (int i = 0; i < 4 && handler; ++i) handler(e);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(removed.size(), 1u);
    // The hooks are static and refer to locals of this test, so they must be cleared before it
    // ends. The player below also needs them gone to be stepped by its container.
    SpriteSheetAnimation::addEnterFrame = nullptr;
    SpriteSheetAnimation::removeEnterFrame = nullptr;

    // A player made before its sheet has loaded starts it when the sheet arrives.
    auto sheet = SpriteSheet::create("n.png", "n.json");
    auto scene = pb::Sprite::create();
    SpriteSheetAnimation waiting(scene, sheet, 60);
    int loads = 0;
    waiting.onLoad = [&](SpriteSheetAnimation& p) {
        ++loads;
        EXPECT_TRUE(p.isInitialized());
    };
    {
        TraceCapture trace;
        // Too early to play, so this is logged, but the wish is remembered: the sequence begins
        // when the sheet is complete. Until then there is no canvas.
        waiting.Start();
        EXPECT_EQ(trace.count("has not loaded"), 1);
    }
    EXPECT_FALSE(waiting.anim);
    auto ready = numberedSheet(3);
    // The finished sheet serves as a source of matching pixels and text. The second of the two
    // calls completes the waiting sheet and brings onLoad once.
    sheet->imageLoaded(ready->spriteSheet);
    sheet->jsonLoaded(ready->json);
    EXPECT_EQ(loads, 1);
    ASSERT_TRUE(waiting.anim);
    EXPECT_EQ(scene->numChildren(), 1);
    pb::Event f(pb::Event::ENTER_FRAME);
    scene->broadcast(f);
    scene->broadcast(f);
    EXPECT_EQ(shown(*waiting.anim), 1) << "\"all\" plays from the sheet's arrival";
}

TEST_F(PlayerTest, ACentredCanvasSitsOnTheContainerOriginAtTheLargestTrimmedSize) {
    auto pixels = picture(20, 10, {{0, 0, 6, 4, kRed}, {6, 0, 10, 10, kBlue}});
    auto sheet = SpriteSheet::create("t.png", "t.json");
    sheet->imageLoaded(pixels);
    sheet->jsonLoaded(atlas({frameJson("1.png", 0, 0, 6, 4, 12, 12, 4, 8, true), frameJson("2.png", 6, 0, 10, 10, 12, 12)}));
    auto scene = pb::Sprite::create();
    SpriteSheetAnimation player(scene, sheet, 60, true);
    ASSERT_TRUE(player.anim);
    auto& canvas = *player.anim;
    EXPECT_EQ(canvas.bitmapData()->width(), 10);
    // The canvas covers the furthest reach of the kept parts, not the 12 x 12 source. Width is
    // max(4 + 6, 10) = 10 and height max(8 + 4, 10) = 12, so centring puts it at (-5, -6).
    EXPECT_EQ(canvas.bitmapData()->height(), 12);
    EXPECT_EQ(canvas.x(), -5);
    EXPECT_EQ(canvas.y(), -6);
    EXPECT_EQ(canvas.bitmapData()->getPixel32(4, 8), kRed) << "frame 0 at its trim offset";
    EXPECT_EQ(canvas.bitmapData()->getPixel32(3, 8), kClear);
    player.playSequence("noloop");
    pb::Event e(pb::Event::ENTER_FRAME);
    scene->broadcast(e);
    // At rate 60 the first update shows position 0 and the second the blue frame.
    scene->broadcast(e);
    EXPECT_EQ(canvas.bitmapData()->getPixel32(0, 0), kBlue);
    // Frame 0 painted this pixel red, and the blue frame ends at row 9. If the canvas were not
    // cleared, the red would still be there.
    EXPECT_EQ(canvas.bitmapData()->getPixel32(5, 11), kClear) << "cleared before every draw";

    // On screen the player shows exactly its canvas, also while a redraw is pending.
    auto sameAsCanvas = [&] {
        auto shot = pb::BitmapData::create(10, 12, true, 0);
        // Shifts the canvas corner from (-5, -6) to (0, 0), so screen and canvas pixels can be
        // compared at equal coordinates.
        shot->draw(*scene, pb::Matrix::translation(5, 6));
        int wrong = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 10; ++x) wrong += shot->getPixel32(x, y) != canvas.bitmapData()->getPixel32(x, y);
        return wrong;
    };
    EXPECT_EQ(sameAsCanvas(), 0);
    canvas.setFrame(0);
    // setFrame() changes just the index. The pixels follow with drawFrame(), and the screen must
    // not run ahead of them.
    EXPECT_EQ(sameAsCanvas(), 0) << "not redrawn yet: still the blue frame";
    canvas.drawFrame();
    EXPECT_EQ(canvas.bitmapData()->getPixel32(4, 8), kRed);
    EXPECT_EQ(sameAsCanvas(), 0);
    canvas.destroy();
    auto shot = pb::BitmapData::create(10, 12, true, 0);
    shot->draw(*scene, pb::Matrix::translation(5, 6));
    // This pixel was red a moment ago, so finding it clear shows that destroy() took the picture
    // off the screen.
    EXPECT_EQ(shot->getPixel32(4, 8), kClear) << "a destroyed canvas shows nothing";
}
