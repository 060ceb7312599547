// Tests of the narration box: fitting, word pictures over their words, lighting against a
// narration position, pause and volume, word taps, texts that break the narration rules.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <stdlib.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "book/ReaderBox.h"
#include "core/App.h"
#include "core/CallbackList.h"
#include "platform/AudioDevice.h"
#include "platform/Clock.h"
#include "platform/FrameQueue.h"
#include "platform/Log.h"
#include "platform/Stage.h"
#include "platform/Tween.h"
#include "support/GoldenImage.h"
#include "support/Wav.h"

namespace {

const char* kFont = "fontVAGRoundedBlack";

// A silent mono WAV of `ms` milliseconds (with no audio device a play runs on app time).
std::vector<uint8_t> wav(int ms) { return wavfile::wav(std::vector<int16_t>(8000u * ms / 1000, 0), 1, 8000); }

// A field laid out as the box lays its paragraph out at `size`, to find where characters are.
std::shared_ptr<pb::TextField> probe(const std::string& text, double width, double size) {
    // Every setting that moves a glyph has to match the box's own layout. The tests read character
    // positions and heights from this field and apply them to the box, so a different leading or
    // alignment here would put the taps beside their letters.
    auto f = pb::TextField::create();
    f->setWidth(width);
    f->setMultiline(true);
    f->setWordWrap(true);
    pb::TextFormat fmt;
    fmt.font = kFont;
    fmt.size = size;
    fmt.align = pb::TextAlign::Center;
    fmt.leading = 6;
    f->setDefaultTextFormat(fmt);
    // The conversion comes before the layout so that character index i here is index i of the
    // shown text, where the two characters backslash and n have become one line feed.
    f->setText(ReaderBox::fixNewlines(text));
    f->setAutoSize(pb::TextField::AutoSize::Center);
    return f;
}

pb::Point centre(const pb::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// Ink of a picture (alpha above a threshold) inside a rectangle of the picture, as a box and a centroid.
struct Ink {
    // The box runs along pixel edges, so one inked pixel gives a width and height of 1. The
    // centroid averages pixel indices weighted by alpha. Both sides of a comparison are measured
    // that way, so the half-pixel offset cancels out.
    pb::Rect box;
    double cx = 0, cy = 0;
    bool any = false;
};
// Partly covered pixels count as inside the area, and the scan is clipped to the picture. An area
// from x 10.4 with width 5 ends at 15.4 and scans columns 10 to 15.
Ink inkOf(const pb::BitmapData& pic, pb::Rect area) {
    Ink ink;
    double l = 1e9, t = 1e9, r = -1e9, b = -1e9, sum = 0;
    for (int y = std::max(0, int(area.y)); y < std::min(pic.height(), int(std::ceil(area.bottom()))); ++y)
        for (int x = std::max(0, int(area.x)); x < std::min(pic.width(), int(std::ceil(area.right()))); ++x) {
            uint32_t a = pic.getPixel32(x, y) >> 24;
            // An alpha of 128 still counts as ink; fainter edge pixels are dropped, so soft
            // antialiasing does not widen the box.
            if (a < 128) continue;
            l = std::min(l, double(x));
            t = std::min(t, double(y));
            r = std::max(r, x + 1.0);
            b = std::max(b, y + 1.0);
            ink.cx += x * double(a);
            ink.cy += y * double(a);
            sum += a;
        }
    // With no ink the result keeps any false and its zero box. Leaving here also avoids dividing
    // by zero below, so callers check any before they use the numbers.
    if (sum == 0) return ink;
    ink.any = true;
    ink.box = {l, t, r - l, b - t};
    ink.cx /= sum;
    ink.cy /= sum;
    return ink;
}

// The fixture plays the shell's part. Boxes register with frames_ and presses_ through ReaderBox's
// static hooks, frame() moves time on and dispatches the first list, and tapAt() sends a pointer
// press through the stage to the second. Because tests move the clock themselves, a narration of
// several seconds runs at once and gives the same positions each run.
class ReaderBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Audio is shut down before the driver variable changes, so that the init below starts
        // afresh and reads the new value. SDL has no driver of that name, so no device opens.
        pb::AudioDevice::shutdown();
        setenv("SDL_AUDIODRIVER", "nonexistent", 1);
        pb::setTraceQuiet(true);
        pb::AudioDevice::init();
        pb::Clock::reset();
        // Callbacks still queued from an earlier test are run off here, before this test has a box
        // or a log that they could disturb.
        pb::FrameQueue::main().drain();
        App::Reset();
        // The hook captures this fixture, which is why TearDown has to clear it before the fixture
        // goes away.
        pb::setTraceHook([this](const std::string& l) { log_.push_back(l); });
        // Forty seconds of silence, built once for all tests. It outlasts every hand-written cue
        // list here, whose latest time is 8000 ms, so a reading ends at its last cue unless a test
        // swaps in another recording.
        static const std::vector<uint8_t> bytes = wav(40000);
        recording_ = pb::Sound::fromBytes(bytes);
        ASSERT_TRUE(recording_);
        useHooks();
        stage_ = pb::Stage::create(1024, 768);
        // The shell's way: every stage press goes to the press list.
        stage_->addEventListener(
            pb::MouseEvent::MOUSE_DOWN, [this](pb::Event& e) { presses_.dispatch(static_cast<pb::MouseEvent&>(e)); },
            this);
    }
    // The hooks are static members whose lambdas capture this fixture. Left set, they would
    // outlive it and the next box to start would call into a dead object.
    void TearDown() override {
        ReaderBox::addEnterFrame = nullptr;
        ReaderBox::removeEnterFrame = nullptr;
        ReaderBox::addMouseDown = nullptr;
        ReaderBox::removeMouseDown = nullptr;
        pb::setTraceHook({});
        pb::setTraceQuiet(false);
        pb::Clock::reset();
        pb::AudioDevice::shutdown();
        pb::FrameQueue::main().drain();
        App::Reset();
    }

    // Kept apart from SetUp because a test that clears hooks may need them back. The key k
    // identifies the owner: removal has only the key to go by, so it must be the one used for
    // adding.
    void useHooks() {
        ReaderBox::addEnterFrame = [this](const void* k, FrameCallback f) { frames_.add(k, std::move(f)); };
        ReaderBox::removeEnterFrame = [this](const void* k) { frames_.remove(k); };
        ReaderBox::addMouseDown = [this](const void* k, MouseCallback f) { presses_.add(k, std::move(f)); };
        ReaderBox::removeMouseDown = [this](const void* k) { presses_.remove(k); };
    }

    // The box comes back laid out but neither started nor on the stage. A test calls Start()
    // before reading or tapping, and adds the box to stage_ when presses must reach it. A matching
    // cue list has one entry more than the words, the last being the end of the reading.
    ReaderBoxPtr makeBox(const std::string& text, std::vector<int> cues, double w = 600, double h = 300,
                         int size = 30) {
        auto box = ReaderBox::create(pb::Rect{0, 0, w, h});
        box->init(text, std::move(cues), recording_, size, EmbeddedFont::create(kFont), 0, 0x2188CB);
        box->setText();
        return box;
    }

    // One app frame: time moves on, sound completions arrive, then the shell's per-frame list.
    // Returns the position of `heard` that the frame's handlers read (NaN without a channel).
    double frame(const std::shared_ptr<pb::SoundChannel>& heard = nullptr) {
        // The order matters: the clock moves first, so that sounds ending within this step can
        // queue their completion, and the queue is drained before the frame handlers run. Several
        // passes let a callback that queues another one finish within the same frame.
        pb::Clock::advance(1.0 / 30);
        for (int i = 0; i < 5; ++i) pb::FrameQueue::main().drain();
        // Read after the drain and before the dispatch, since a handler may end the reading and
        // stop the channel. The tests can then compare the lit word with the very position it was
        // chosen from.
        const double pos = heard ? heard->positionMs() : std::numeric_limits<double>::quiet_NaN();
        pb::Event e(pb::Event::ENTER_FRAME);
        frames_.dispatch(e);
        return pos;
    }

    static std::shared_ptr<pb::Sprite> textSprite(const ReaderBoxPtr& box) {
        return std::dynamic_pointer_cast<pb::Sprite>(box->getChildByName("ReaderBox_Sprite"));
    }
    // The number in the child's name is the word index, the same one that getWord(),
    // highlightWord() and onTapWord use. The result is null when there is no such picture.
    static std::shared_ptr<pb::Bitmap> wordPicture(const ReaderBoxPtr& box, int i) {
        return std::dynamic_pointer_cast<pb::Bitmap>(textSprite(box)->getChildByName("ReaderBox_Word" + std::to_string(i)));
    }
    static int wordPictures(const ReaderBoxPtr& box) {
        int n = 0;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The comparison adds 1 or 0.
        for (auto& c : textSprite(box)->children()) n += c->name().rfind("ReaderBox_Word", 0) == 0;
        return n;
    }
    // A press at a point of the paragraph field's coordinates; the tapped word or -1.
    int tapAt(const ReaderBoxPtr& box, pb::Point inField) {
        int got = -1;
        box->onTapWord = [&](ReaderBox&, int i) { got = i; };
        // The paragraph starts at the text sprite's origin, so a point taken from probe() can be
        // used as a sprite point. Going through stage coordinates takes in the box's own shift
        // from centring.
        pb::Point s = textSprite(box)->localToGlobal(inField);
        stage_->pointerDown(s.x, s.y);
        stage_->pointerUp(s.x, s.y);
        return got;
    }
    // Counts lines that contain the text, not occurrences. The log covers the whole test and is
    // not emptied between cases, so expected counts are totals over all boxes made so far.
    int logged(const std::string& part) const {
        int n = 0;
        for (auto& l : log_) n += l.find(part) != std::string::npos;
        return n;
    }

    std::shared_ptr<pb::Sound> recording_;
    std::shared_ptr<pb::Stage> stage_;
    CallbackList<pb::Event&> frames_;
    CallbackList<pb::MouseEvent&> presses_;
    std::vector<std::string> log_;
};

// --- Fitting and word pictures ------------------------------------------------------------------

TEST_F(ReaderBoxTest, ParagraphTakesLargestSizeThatFitsNeverBelowThree) {
    const std::string text = "Once upon a time a small green frog sat on a lily pad and sang to the moon all night long.";
    const double width = 400;
    const double fitsAt31 = probe(text, width, 31)->height();
    // If the text were equally tall at both sizes, 32 would fit as well and the expected 31 would
    // be wrong. This checks the test's own premise, which depends on the font and the wrapping.
    ASSERT_GT(probe(text, width, 32)->height(), fitsAt31) << "the case needs 32 to be taller than 31";
    struct Case {
        double boxHeight;
        // The first box is exactly as tall as the text at 31, so going down from 35 the sizes must
        // fail until 31, and an exact fit has to count as fitting. A height of 6 is too small for
        // this text at any size, which leads to the floor of 3.
        int expected;
    } cases[] = {{fitsAt31, 31}, {6, 3}};
    for (const auto& c : cases) {
        auto box = makeBox(text, std::vector<int>(22, 0), width, c.boxHeight, 35);
        EXPECT_EQ(box->layoutSize(), c.expected) << "box height " << c.boxHeight;
        // At the floor the text may stay taller than its box, so the height is checked only for
        // the case that fits.
        if (c.expected > 3) {
            EXPECT_LE(box->textHeight, c.boxHeight);
        }
        EXPECT_EQ(box->fontSize, 35) << "the starting size stays as given";
    }
}

TEST_F(ReaderBoxTest, SecondSetTextChangesNothing) {
    auto box = makeBox("Hello little reader", {0, 100, 200, 300});
    auto picture = wordPicture(box, 0)->bitmapData();
    const double y = box->y();
    box->setText("Something else entirely here", std::vector<int>{5, 6});
    EXPECT_EQ(box->getWord(0), "Hello");
    EXPECT_EQ(box->paragraph, "Hello little reader");
    EXPECT_EQ(box->cues, (std::vector<int>{0, 100, 200, 300}));
    // Comparing the pointers shows that the picture was not even redrawn; an equal-looking new
    // bitmap would fail.
    EXPECT_EQ(wordPicture(box, 0)->bitmapData(), picture);
    EXPECT_EQ(wordPictures(box), 3);
    EXPECT_EQ(box->y(), y);
}

// Every word's lit picture covers the same glyphs as the paragraph under it, on every line.
TEST_F(ReaderBoxTest, LitPicturesSitOnTheirWords) {
    const std::string text = "\"Look,\" said the owl. A sun-hat fell off the old tree \\nand a tiny mouse ran far away!";
    auto box = makeBox(text, {}, 420, 300);
    // The pictures are compared at the size given to init(). A paragraph shrunk to fit would break
    // its lines elsewhere and no longer test the layout intended here.
    ASSERT_EQ(box->layoutSize(), 30);
    auto paragraph = std::dynamic_pointer_cast<pb::Bitmap>(textSprite(box)->getChildByName("ReaderBox_Bitmap"));
    ASSERT_TRUE(paragraph && paragraph->bitmapData());
    const auto& para = *paragraph->bitmapData();
    const int words = wordPictures(box);
    ASSERT_EQ(words, 19);
    double firstY = 1e9, lastY = -1e9;
    for (int i = 0; i < words; ++i) {
        auto pic = wordPicture(box, i);
        ASSERT_TRUE(pic) << i;
        firstY = std::min(firstY, pic->y());
        lastY = std::max(lastY, pic->y());
        Ink lit = inkOf(*pic->bitmapData(), pic->bitmapData()->rect());
        ASSERT_TRUE(lit.any) << box->getWord(i);
        // Moves the ink box from the picture's own pixels to those of the paragraph bitmap, so
        // that the next call looks only at the patch under this word and leaves its neighbours
        // out.
        pb::Rect litBox{lit.box.x + pic->x(), lit.box.y + pic->y(), lit.box.width, lit.box.height};
        Ink under = inkOf(para, litBox);
        ASSERT_TRUE(under.any) << box->getWord(i);
        SCOPED_TRACE(box->getWord(i));
        EXPECT_NEAR(under.cx, lit.cx + pic->x(), 1.5);
        EXPECT_NEAR(under.cy, lit.cy + pic->y(), 1.5);
        // The lit word holds the paragraph's glyphs, its outline reaching a little past them on
        // every side: a word moved by even 2 pixels leaves them on one side.
        const double outward[] = {under.box.x - litBox.x, litBox.right() - under.box.right(),
                                  under.box.y - litBox.y, litBox.bottom() - under.box.bottom()};
        for (double d : outward) {
            EXPECT_GE(d, -0.5);
            EXPECT_LE(d, 3);
        }
    }
    EXPECT_GT(lastY - firstY, 60) << "the paragraph should run over several lines";
    // Quotes and punctuation stay part of their word, while a hyphen splits a compound in two and
    // belongs to neither half's text.
    EXPECT_EQ(box->getWord(0), "\"Look,\"");
    EXPECT_EQ(box->getWord(5), "sun");
    EXPECT_EQ(box->getWord(6), "hat");
}

TEST_F(ReaderBoxTest, GoldenParagraphWithLitWord) {
    auto page = pb::Sprite::create();
    auto holder = pb::Sprite::create();
    // Centring changes the box's own y, so the margins of 20 and 10 pixels sit on a holder around
    // it. They leave the 440 by 220 box in the middle of the 480 by 240 picture.
    holder->setX(20);
    holder->setY(10);
    page->addChild(holder);
    auto box = ReaderBox::create(pb::Rect{0, 0, 440, 220});
    holder->addChild(box);
    box->init("The sun-hat flew up, up and away over the hill. \\nWhere did it go?", {}, recording_, 34,
              EmbeddedFont::create(kFont), 0, 0x2188CB);
    box->setText();
    // Word 2 is "hat", the second half of the compound. Lighting a word by hand needs neither
    // Start() nor a cue list.
    box->highlightWord(2);
    auto out = pb::BitmapData::create(480, 240, false, 0xFFFFFFFF);
    out->draw(*page);
    EXPECT_TRUE(golden::matches(*out, "book", "readerbox_paragraph_lit"));
    // The text block is centred in the area it was placed in.
    Ink ink = inkOf(*out, {20, 0, 440, 240});
    ASSERT_TRUE(ink.any);
    EXPECT_NEAR((ink.box.y - 10) + ink.box.bottom() - 10, 220, 14);
}

// A compound broken after its hyphen lights as two words; a tap on the hyphen gives the first.
TEST_F(ReaderBoxTest, HyphenatedCompoundAtLineEnd) {
    const std::string text = "Look at my big sun-hat today";
    double width = 0;
    // Where the line breaks depends on the font's metrics, so the width is searched for instead of
    // written down. The loop stops at the first width whose first line ends in "sun-"; the size
    // check keeps compare() within the string.
    for (double w = 120; w < 600 && width == 0; w += 2) {
        auto f = probe(text, w, 30);
        std::string first = f->getLineText(0);
        if (first.size() >= 4 && first.compare(first.size() - 4, 4, "sun-") == 0) width = w;
    }
    ASSERT_GT(width, 0) << "no width breaks the line after the hyphen";
    auto box = makeBox(text, {100, 200, 300, 400, 500, 600, 700, 800}, width, 300);
    stage_->addChild(box);
    box->Start();
    auto sun = wordPicture(box, 4), hat = wordPicture(box, 5);
    EXPECT_GT(hat->y(), sun->y() + 20) << "the second half is on the next line";
    box->highlightWord(4);
    EXPECT_TRUE(sun->visible());
    EXPECT_FALSE(hat->visible());
    box->highlightWord(5);
    EXPECT_TRUE(hat->visible());
    EXPECT_EQ(box->highlitedWord(), 5);

    auto f = probe(text, width, 30);
    // The text holds no line feed marks, so an index into it is also an index into the shown
    // characters. The next character is the h of "hat", already on the second line.
    const int hyphen = int(text.find('-'));
    EXPECT_EQ(tapAt(box, centre(*f->getCharBoundaries(hyphen))), 4);
    EXPECT_EQ(tapAt(box, centre(*f->getCharBoundaries(hyphen + 1))), 5);
}

// A box placed in a scene, scaled there, lays its text out at full size across the placed area
// and centres it in the placed height.
TEST_F(ReaderBoxTest, ReplacesAScaledPlacedClip) {
    auto page = pb::Sprite::create();
    page->addChild(pb::Sprite::create());
    auto placed = std::make_shared<pb::MovieClip>();
    placed->setName("reader_mc");
    placed->setX(100);
    placed->setY(200);
    // The one-pixel bitmap stretched to 400 by 100 inside a clip scaled by 1.5 covers 600 by 150
    // on the page. The box has to take over that area while its own scale stays 1, or the letters
    // would grow along with it.
    placed->setScaleX(1.5);
    placed->setScaleY(1.5);
    auto bg = std::make_shared<pb::MovieClip>();
    bg->setName("reader_bg");
    auto pixel = pb::Bitmap::create(pb::BitmapData::create(1, 1, false, 0xFF000000));
    pixel->setScaleX(400);
    pixel->setScaleY(100);
    bg->addChild(pixel);
    placed->addChild(bg);
    page->addChild(placed);
    page->addChild(pb::Sprite::create());

    auto box = ReaderBox::replaceClip(placed);
    ASSERT_TRUE(box);
    // The new box takes the old clip's slot between the two sprites, so what is drawn above and
    // below it stays the same.
    EXPECT_EQ(page->getChildIndex(box), 1);
    EXPECT_EQ(page->numChildren(), 3);
    EXPECT_EQ(box->name(), "reader_mc");
    EXPECT_EQ(box->x(), 100);
    EXPECT_EQ(box->scaleX(), 1);
    EXPECT_FALSE(box->getChildByName("reader_bg")->visible());
    box->init("A short line of text", {0, 1, 2, 3, 4, 5}, recording_, 30, EmbeddedFont::create(kFont));
    box->setText();
    EXPECT_EQ(box->layoutSize(), 30);
    auto para = std::dynamic_pointer_cast<pb::Bitmap>(textSprite(box)->getChildByName("ReaderBox_Bitmap"));
    EXPECT_EQ(para->bitmapData()->width(), 600);
    const double textBottom = para->bitmapData()->height() - 5;
    // The first bracket is the gap above the text, from the placed top at 200; the second is the
    // gap below it, up to 200 + 150 = 350. Centred text makes them equal, with 1.5 pixels allowed
    // for rounding.
    EXPECT_NEAR((box->y() - 200) - (350 - (box->y() + textBottom)), 0, 1.5) << "centred in the placed 150 px";
}

// --- Taps ---------------------------------------------------------------------------------------

TEST_F(ReaderBoxTest, TapGivesTheWordUnderThePoint) {
    const std::string text = "Tap the big red drum \\nand the bell";
    const double width = 500;
    const std::string shown = ReaderBox::fixNewlines(text);
    auto f = probe(text, width, 30);
    ASSERT_EQ(f->numLines(), 2);
    // Gives the centre of the first character of the match. Searching for " big" therefore lands
    // on the space before the word, and "ig" on a letter in its middle.
    auto charAt = [&](const std::string& s) { return centre(*f->getCharBoundaries(int(shown.find(s)))); };
    const auto line0 = f->getLineMetrics(0);
    const double gapY = 2 + line0.ascent + line0.descent + 3;  // inside the 6 px leading below line 0
    struct Case {
        const char* what;
        pb::Point at;
        int word;
    };
    for (bool hooks : {true, false}) {
        SCOPED_TRACE(hooks ? "on the shell's list" : "on the text sprite");
        if (hooks) {
            useHooks();
        } else {
            // With the mouse hooks empty the box has to listen on its own text sprite. Both ways
            // must give the same word for the same point.
            ReaderBox::addMouseDown = nullptr;
            ReaderBox::removeMouseDown = nullptr;
        }
        auto box = makeBox(text, {}, width, 300);
        stage_->addChild(box);
        box->Start();
        const Case cases[] = {
            {"first letter", charAt("Tap"), 0},
            {"inside a word", charAt("ig"), 2},
            {"after the line break", charAt("and"), 5},
            {"last word", charAt("ll"), 7},
            {"a space", charAt(" big"), -1},
            {"between the lines", {charAt("and").x, gapY}, -1},
            {"right of a short line", {width - 5, charAt("and").y}, -1},
            {"outside the box", {width + 40, charAt("Tap").y}, -1},
        };
        for (const auto& c : cases) EXPECT_EQ(tapAt(box, c.at), c.word) << c.what;
        box->Stop();
        EXPECT_EQ(tapAt(box, charAt("Tap")), -1) << "a stopped box takes no taps";
        EXPECT_EQ(presses_.size(), 0u);
        // The old box leaves the stage so that the next pass has only its own box under the
        // pointer.
        box->removeFromParent();
    }
}

// --- Reading ------------------------------------------------------------------------------------

TEST_F(ReaderBoxTest, WordsLightOnTheFirstFrameAfterTheirCue) {
    auto box = makeBox("Tap the drum", {1000, 1500, 2500, 3000});
    int completed = 0, wordCalls = 0;
    box->onComplete = [&](ReaderBox& b) {
        ++completed;
        EXPECT_EQ(&b, box.get());
    };
    box->onWord = [&](ReaderBox&) { ++wordCalls; };
    box->Start();
    box->startReading();
    ASSERT_TRUE(box->channel());
    // The reading starts at the first cue, not at the beginning of the recording, which is how
    // several pages can share one narration.
    EXPECT_NEAR(box->channel()->positionMs(), 1000, 1);
    EXPECT_EQ(box->highlitedWord(), -1);
    // The box lets go of its channel on completion, so the test keeps its own pointer to see
    // whether the sound was stopped.
    std::shared_ptr<pb::SoundChannel> played = box->channel();
    int f = 0;
    for (; f < 200 && !completed; ++f) {
        const double pos = frame(played);
        if (completed) {
            EXPECT_GT(pos, 3000);
            break;
        }
        ASSERT_LE(pos, 3000) << "completion must come on the first frame past the last cue";
        // The comparison is strict: at exactly 1500 ms word 0 is still the lit one, and word 1
        // follows on the next frame. Before the first cue has passed nothing is lit.
        const int expected = pos > 2500 ? 2 : pos > 1500 ? 1 : pos > 1000 ? 0 : -1;
        ASSERT_EQ(box->highlitedWord(), expected) << "at " << pos << " ms";
    }
    ASSERT_EQ(completed, 1);
    // Three calls for the words and one for the closing cue, which lights nothing new.
    EXPECT_EQ(wordCalls, 4);
    EXPECT_FALSE(played->playing()) << "the sound stops at the end";
    EXPECT_FALSE(box->channel());
    EXPECT_EQ(frames_.size(), 0u) << "the frame handler leaves the list";
    auto last = wordPicture(box, 2);
    EXPECT_TRUE(last->visible());
    // The last word is no longer the lit one as soon as the reading ends, yet its picture stays
    // visible while it fades. Index and visibility are separate states.
    EXPECT_EQ(box->highlitedWord(), -1);
    // Fifteen frames are half a second. A quadratic ease-out halfway through a one-second fade
    // leaves 0.5 * 0.5 = 0.25 of the alpha; a linear one would leave 0.5. After 31 frames, about
    // 1.03 s, the picture must be hidden.
    for (int i = 0; i < 15; ++i) frame();
    EXPECT_GT(last->alpha(), 0.0);
    EXPECT_LT(last->alpha(), 0.5) << "quadratic ease-out: more than half gone at 0.5 s";
    for (int i = 0; i < 16; ++i) frame();
    EXPECT_FALSE(last->visible());
    EXPECT_EQ(completed, 1);
}

// Cue lists that do not match their words: each event must come on the first frame whose
// position has passed the given time.
TEST_F(ReaderBoxTest, CueListsShortLongOutOfOrderAndEmpty) {
    struct Event {
        double after;  // passes on the first frame past this position
        int lit;       // the lit word right after
    };
    struct Case {
        const char* name;
        const char* text;
        std::vector<int> cues;
        std::vector<Event> events;  // one per onWord call
        double completeAfter;       // NaN: on the first frame
        int pictures;
    };
    const double first = std::numeric_limits<double>::quiet_NaN();
    // In the short list the third cue is also the last, so it ends the reading and word 2 does not
    // light. In the long one the cues past the words light nothing. Out of order, 400 waits behind
    // 700 and both pass on the same frame, giving two events there. The closing cue reports the
    // word before it as still lit, since onWord runs before the final fade.
    const Case cases[] = {
        {"short", "one two three", {100, 400, 700}, {{100, 0}, {400, 1}, {700, 1}}, 700, 3},
        {"long", "one two three", {100, 400, 700, 1000, 1300}, {{100, 0}, {400, 1}, {700, 2}, {1000, -1}, {1300, -1}}, 1300, 3},
        {"out of order", "one two three", {100, 700, 400, 1000}, {{100, 0}, {700, 1}, {700, 2}, {1000, 2}}, 1000, 3},
        {"empty cue list", "one two three", {}, {}, first, 3},
        {"empty paragraph", "", {500}, {{500, -1}}, 500, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = makeBox(c.text, c.cues);
        EXPECT_EQ(wordPictures(box), c.pictures);
        std::vector<int> eventFrames, litAt;
        int completedAt = -1, f = 0;
        box->onWord = [&](ReaderBox& b) {
            eventFrames.push_back(f);
            litAt.push_back(b.highlitedWord());
        };
        box->onComplete = [&](ReaderBox&) { completedAt = f; };
        box->Start();
        box->startReading();
        auto played = box->channel();
        EXPECT_EQ(bool(played), !c.cues.empty());
        // One entry per frame, so an index into this list is a frame number and can be compared
        // with the f that the callbacks recorded.
        std::vector<double> pos;
        for (f = 0; f < 120 && completedAt < 0; ++f) {
            pos.push_back(frame(played));
        }
        ASSERT_GE(completedAt, 0);
        auto firstFramePast = [&](double t) {
            for (size_t k = 0; k < pos.size(); ++k)
                if (pos[k] > t) return int(k);
            return -1;
        };
        ASSERT_EQ(eventFrames.size(), c.events.size());
        for (size_t e = 0; e < c.events.size(); ++e) {
            EXPECT_EQ(eventFrames[e], firstFramePast(c.events[e].after)) << "event " << e;
            EXPECT_EQ(litAt[e], c.events[e].lit) << "event " << e;
        }
        // Without cues there is nothing to wait for, so completion comes on frame 0; it is still
        // left to the frame handler and does not happen inside startReading().
        EXPECT_EQ(completedAt, std::isnan(c.completeAfter) ? 0 : firstFramePast(c.completeAfter));
        EXPECT_FALSE(box->channel());
        box->Destroy();
    }
    // The three are the short, the long and the empty cue list. The out-of-order list has 4 cues
    // for 3 words and the empty paragraph 1 cue for none, so their counts are right.
    EXPECT_EQ(logged("cue points for 3 words"), 3) << "each mismatch is logged once";
    EXPECT_EQ(logged("no cue points"), 1);
}

TEST_F(ReaderBoxTest, PauseResumesFromThePositionAndVolumeAppliesAtOnce) {
    auto box = makeBox("one two three four", {1000, 3000, 5500, 7000, 8000});
    box->Start();
    box->setReadingVolume(1.5);
    box->startReading();
    EXPECT_DOUBLE_EQ(box->channel()->volume(), 1.5);
    while (box->channel()->positionMs() < 5000) frame();
    frame();
    ASSERT_EQ(box->highlitedWord(), 1);
    auto before = box->channel();
    const double at = before->positionMs();
    box->pauseReading();
    EXPECT_TRUE(box->isPaused());
    EXPECT_FALSE(before->playing());
    EXPECT_FALSE(box->channel());
    // Two seconds of app time go by. A sound still running would have passed 5500 and lit word 2,
    // so an unchanged word shows that the reading really stands still.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(box->highlitedWord(), 1);
    // This is the word whose cue is awaited, one ahead of the lit word, and it is where the
    // reading goes on after the pause.
    EXPECT_EQ(box->currentWord(), 2);
    box->startReading();
    EXPECT_FALSE(box->channel()) << "no new reading while paused";

    box->resumeReading();
    ASSERT_TRUE(box->channel());
    // Resuming plays on a new channel, which has to start at the stored position; starting at the
    // first cue would repeat 1000 to 5000 ms.
    EXPECT_NEAR(box->channel()->positionMs(), at, 0.5);
    box->setReadingVolume(2);
    EXPECT_DOUBLE_EQ(box->channel()->volume(), 2);
    int lit2 = -1;
    for (int f = 0; f < 30 && lit2 < 0; ++f) {
        const double pos = frame(box->channel());
        if (box->highlitedWord() == 2) lit2 = int(pos);
        else EXPECT_LE(pos, 5500);
    }
    EXPECT_GT(lit2, 5500);
    // A frame lasts 33.3 ms, so the first one past the cue lies at most that far behind it. The
    // limit of 40 therefore allows no skipped frame.
    EXPECT_LT(lit2, 5500 + 40);

    // A second pause and resume goes on from the newer position.
    const double later = box->channel()->positionMs();
    box->pauseReading();
    box->resumeReading();
    EXPECT_NEAR(box->channel()->positionMs(), later, 0.5);
}

TEST_F(ReaderBoxTest, RecordingThatEndsBeforeTheLastCueStillCompletes) {
    static const std::vector<uint8_t> shortBytes = wav(1000);
    // The recording ends at 1000 ms, so its position cannot pass the last cue at 1500. The end of
    // the sound has to complete the reading instead.
    auto box = makeBox("one two", {200, 600, 1500});
    box->voiceover = pb::Sound::fromBytes(shortBytes);
    int completed = 0;
    box->onComplete = [&](ReaderBox&) { ++completed; };
    box->Start();
    box->startReading();
    for (int f = 0; f < 90 && !completed; ++f) frame();
    EXPECT_EQ(completed, 1);

    // Nothing to play at all: the box completes at the next frame instead of waiting for ever.
    completed = 0;
    box->voiceover = nullptr;
    // A finished box can be read again without another Start().
    box->startReading();
    EXPECT_FALSE(box->channel());
    frame();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(logged("no recording"), 1);
}

TEST_F(ReaderBoxTest, StopAndDestroyEndTheSoundAndLeaveTheLists) {
    auto box = makeBox("one two three", {100, 400, 700, 1000});
    box->Start();
    box->startReading();
    // Five frames are 167 ms, counted from the first cue at 100, so the position is near 267 and
    // still short of the second cue at 400.
    for (int i = 0; i < 5; ++i) frame();
    ASSERT_EQ(box->highlitedWord(), 0);
    auto played = box->channel();
    box->Stop();
    EXPECT_FALSE(played->playing());
    EXPECT_FALSE(box->isRunning());
    EXPECT_EQ(frames_.size(), 0u);
    EXPECT_EQ(presses_.size(), 0u);
    EXPECT_EQ(box->highlitedWord(), -1);

    // Stop() can be undone: the same box starts and reads again. Destroy() then comes in the
    // middle of that reading, without a Stop() before it, and has to do the same cleaning up.
    box->Start();
    box->startReading();
    played = box->channel();
    box->Destroy();
    EXPECT_FALSE(played->playing());
    EXPECT_EQ(frames_.size(), 0u);
    EXPECT_EQ(presses_.size(), 0u);
    EXPECT_EQ(box->numChildren(), 1) << "only the area clip is left";
    box->startReading();  // a destroyed box takes calls without harm
    frame();
}

TEST_F(ReaderBoxTest, WithoutHooksTheBoxListensOnItself) {
    ReaderBox::addEnterFrame = nullptr;
    ReaderBox::removeEnterFrame = nullptr;
    auto box = makeBox("one two three", {100, 400, 700, 1000});
    stage_->addChild(box);
    box->Start();
    box->startReading();
    for (int i = 0; i < 6; ++i) {
        pb::Clock::advance(1.0 / 30);
        pb::Event e(pb::Event::ENTER_FRAME);
        // With the frame hooks empty, the event reaches the box through the display list, so the
        // box must be on the stage. Six frames bring the position to about 300 ms, between the
        // first two cues.
        stage_->broadcast(e);
    }
    EXPECT_EQ(box->highlitedWord(), 0);
    EXPECT_EQ(frames_.size(), 0u);
}

// The shipped story pages: every paragraph has one cue point more than words, and read against
// the book's narration every word lights in turn on its cue and the box completes.
TEST_F(ReaderBoxTest, ShippedPagesReadThroughTheNarration) {
    const std::string folder = std::string(PB_SOURCE_DATA_DIR) + "/languages/en/";
    auto narration = pb::Sound::load(folder + "narration.mp3");
    ASSERT_TRUE(narration);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((folder + "page_strings.xml").c_str()));
    const auto root = doc.child("Pages");
    const int size = root.child("FontSize").text().as_int();
    int pages = 0;
    for (auto page : root.children("Page")) {
        auto text = page.child("PageText");
        if (!text) continue;
        ++pages;
        SCOPED_TRACE(page.attribute("pageName").value());
        std::vector<int> cues;
        std::string list = page.child("CuePoints").text().get();
        for (size_t at = 0; at < list.size();) {
            size_t comma = list.find(',', at);
            // For "100,250" the first pass takes "100" and moves to index 4. The second finds no
            // comma, so the length given to substr is huge and is cut at the end of the string,
            // giving "250", and the loop ends.
            cues.push_back(std::stoi(list.substr(at, comma - at)));
            at = comma == std::string::npos ? list.size() : comma + 1;
        }
        auto box = ReaderBox::create(pb::Rect{0, 0, 900, 160});
        box->init(text.text().get(), cues, narration, size, EmbeddedFont::create(root.child("FontClass").text().get()), 0,
                  0x2188CB);
        box->setText();
        const int words = wordPictures(box);
        EXPECT_EQ(int(cues.size()), words + 1);
        EXPECT_GE(box->layoutSize(), 20);
        std::vector<int> order;
        int completed = 0;
        box->onWord = [&](ReaderBox& b) {
            // Repeats are dropped because the closing cue reports the last word once more. What
            // remains is the sequence of words as they lit up.
            if (order.empty() || order.back() != b.highlitedWord()) order.push_back(b.highlitedWord());
        };
        box->onComplete = [&](ReaderBox&) { ++completed; };
        box->Start();
        box->startReading();
        for (int f = 0; f < 30 * 30 && !completed; ++f) frame();
        EXPECT_EQ(completed, 1);
        // Fatal on a mismatch, because the loop below indexes order by word number.
        ASSERT_EQ(int(order.size()), words);
        for (int i = 0; i < words; ++i) EXPECT_EQ(order[size_t(i)], i);
        box->Destroy();
    }
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(logged("cue points for"), 0);
}

// --- Texts that break the narration rules --------------------------------------------------------

TEST_F(ReaderBoxTest, RuleBreakingTextsStayConsistent) {
    const char* texts[] = {" leading space", "trailing space ", "two  spaces", "dash- space", "-dash first",
                           "dash last-", "no\\nspace break", "a--b", " ", "-", "x \\n\\n y", "end \\n"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const std::string shown = ReaderBox::fixNewlines(t);
        // Words are counted by separators, so empty ones count too: "two  spaces" has three, the
        // middle one empty, and a single space has two. A line feed does not separate words.
        int words = 1;
        for (char c : shown) words += c == ' ' || c == '-';
        std::vector<int> cues;
        for (int i = 0; i <= words; ++i) cues.push_back(100 + 100 * i);
        auto box = makeBox(t, cues, 600, 300);
        stage_->addChild(box);
        box->Start();
        ASSERT_EQ(wordPictures(box), words);
        EXPECT_EQ(logged("cue points for"), 0);
        // Every shown character taps to the word whose picture covers it.
        auto f = probe(t, 600, 30);
        for (int c = 0; c < int(shown.size()); ++c) {
            auto r = f->getCharBoundaries(c);
            // Characters without boundaries cannot be tapped, and a space belongs to no word.
            if (!r || shown[size_t(c)] == ' ') continue;
            const int got = tapAt(box, centre(*r));
            ASSERT_GE(got, 0) << "char " << c;
            ASSERT_LT(got, words);
            // A word broken by a line feed inside it is lit on its first line only.
            bool afterBreak = false;
            // Walks back to the start of the word looking for a line feed. In "no\nspace break"
            // the letters of "space" belong to word 0, whose picture covers just "no", so they are
            // tapped but not looked for in the picture.
            for (int k = c - 1; k >= 0 && shown[size_t(k)] != ' ' && shown[size_t(k)] != '-'; --k)
                afterBreak |= shown[size_t(k)] == '\n';
            // A hyphen taps to the word before it but is not drawn in that word's picture, so the
            // bounds check does not apply to it.
            if (shown[size_t(c)] == '-' || afterBreak) continue;
            auto pic = wordPicture(box, got);
            EXPECT_TRUE(pic->getBounds(textSprite(box).get()).contains(centre(*r).x, centre(*r).y)) << "char " << c;
        }
        std::set<int> lit;
        int completed = 0;
        box->onWord = [&](ReaderBox& b) { lit.insert(b.highlitedWord()); };
        box->onComplete = [&](ReaderBox&) { ++completed; };
        box->startReading();
        for (int i = 0; i < 60 && !completed; ++i) frame();
        EXPECT_EQ(completed, 1);
        // Empty words must light as well. If they were passed over, later words would fall out of
        // step with their cues.
        EXPECT_EQ(lit.size(), size_t(words));
        EXPECT_EQ(*lit.begin(), 0);
        box->Destroy();
        box->removeFromParent();
    }
}

TEST_F(ReaderBoxTest, WordsAndTextHelpers) {
    // The last part of the input is two backslashes and an n. The second backslash pairs with the
    // n and the first one stays, so a doubled backslash does not protect the mark.
    EXPECT_EQ(ReaderBox::fixNewlines("a\\nb \\n c\\\\n"), "a\nb \n c\\\n");
    auto box = makeBox("Hello, \\n\"little\" well-known reader!", {});
    // The hyphen has become a space, so that both halves count as words, while the line feed stays
    // in place. getWord(1) still returns the word without the line feed in front of it.
    EXPECT_EQ(box->fixedPara, "Hello, \n\"little\" well known reader!");
    const std::vector<std::string> words = {"Hello,", "\"little\"", "well", "known", "reader!"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(box->getWord(i), words[size_t(i)]);
    EXPECT_EQ(box->getWord(5), "");
    EXPECT_EQ(box->getWord(-1), "");
    // The return value is empty even though the word has been lit; highlitedWord() tells which one
    // it is.
    EXPECT_EQ(box->highlightWord(1), "");
    EXPECT_EQ(box->highlitedWord(), 1);
    box->highlightWord(9);
    EXPECT_EQ(box->highlitedWord(), -1) << "an index outside the words only fades the lit one";
}

}  // namespace
