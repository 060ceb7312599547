// Clip libraries: pictures and atlas frames, nested symbols, timelines from XML, and bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/ClipLibrary.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Shape.h"
#include "platform/TextField.h"

namespace fs = std::filesystem;
using pb::Bitmap;
using pb::ClipLibrary;
using pb::MovieClip;

namespace {

// Gives a test its own folder tree on disk, because the library reads real files through the app
// folder. The app folder and the trace hook are settings of the whole process, so SetUp points
// them at this fixture and TearDown puts them back. What the library traces is gathered in log_,
// which the tests search for expected messages or expect to be empty.
class ClipLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep test processes running side by side out of each
        // other's files. Whatever an earlier run left under the same name is removed first.
        base_ = fs::temp_directory_path() / ("cliplib_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        // The data folder sits one level below base_, so a test can place a file outside the data
        // folder that TearDown still deletes.
        root_ = base_ / "data";
        fs::create_directories(root_ / "scenes" / "pics");
        pb::Files::setAppFolder(root_.string());
        pb::setTraceQuiet(true);
        // The hook holds this fixture's address, so TearDown must take it out before the fixture
        // is destroyed.
        pb::setTraceHook([this](const std::string& l) { log_.push_back(l); });
    }
    void TearDown() override {
        pb::setTraceHook(nullptr);
        pb::setTraceQuiet(false);
        pb::Files::setAppFolder("");
        fs::remove_all(base_);
    }
    // Takes a path relative to the data folder, while picture and save take a full one. Binary
    // mode writes the text byte for byte.
    void write(const fs::path& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }
    void picture(const fs::path& path, int w, int h, uint32_t argb) { save(*pb::BitmapData::create(w, h, true, argb), path); }
    // savePng writes into an existing folder only, so fixtures make theirs first.
    void save(const pb::BitmapData& bd, const fs::path& path) {
        // ASSERT_TRUE returns from the function it stands in, which is why this helper returns
        // void. The trace is printed with a failure because savePng itself reports just true or
        // false.
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(bd.savePng(path.string())) << allLog();
    }
    pb::ClipLibraryPtr library(const std::string& body) {
        write("scenes/lib.xml", "<?xml version=\"1.0\"?>\n<library>\n" + body + "</library>\n");
        return ClipLibrary::load("scenes/lib.xml");
    }
    // Matches a part of a message, so a test can pin down the file and line, such as "lib.xml:6:",
    // without fixing the wording.
    bool logged(const std::string& part) const {
        for (auto& l : log_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::string allLog() const {
        std::string s;
        for (auto& l : log_) s += l + "\n";
        return s;
    }

    fs::path base_, root_;
    std::vector<std::string> log_;
};

// Gives null both when no child has the name and when the child is not a bitmap. Tests that need
// to know a child is absent ask getChildByName directly.
std::shared_ptr<Bitmap> bitmapChild(const MovieClip& clip, const std::string& name) {
    return std::dynamic_pointer_cast<Bitmap>(clip.getChildByName(name));
}

}  // namespace

TEST_F(ClipLibraryTest, PicturesFromFilesAndAtlasFramesAreCachedPerLibrary) {
    picture(root_ / "scenes/pics/red.png", 3, 2, 0xFFFF0000);
    // A 4 x 2 sheet: green on the left half, blue on the right.
    auto sheet = pb::BitmapData::create(4, 2, true, 0xFF00FF00);
    // Columns 2 and 3 turn blue, which is the area the "Right" frame names in the JSON below.
    sheet->fillRect({2, 0, 2, 2}, 0xFF0000FF);
    save(*sheet, root_ / "scenes/sheets/props.png");
    write("scenes/sheets/props.json",
          R"({"frames": {"Left": {"frame": {"x": 0, "y": 0, "w": 2, "h": 2}},
                         "Right": {"frame": {"x": 2, "y": 0, "w": 2, "h": 2}, "rotated": false}},
              "meta": {"image": "props.png"}})");
    auto lib = library(R"(
  <symbol name="Props">
    <bitmap name="red" src="pics/red.png" x="5" y="6"/>
    <bitmap name="right" atlas="sheets/props" frame="Right" smoothing="false"/>
    <bitmap name="left" atlas="sheets/props" frame="Left"/>
  </symbol>
)");
    ASSERT_TRUE(lib->loaded()) << allLog();
    auto a = lib->create("Props");
    ASSERT_TRUE(a);
    auto red = bitmapChild(*a, "red");
    ASSERT_TRUE(red && red->bitmapData());
    EXPECT_EQ(red->bitmapData()->width(), 3);
    EXPECT_EQ(red->bitmapData()->getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(red->x(), 5);
    EXPECT_EQ(red->y(), 6);
    EXPECT_TRUE(red->smoothing());

    auto right = bitmapChild(*a, "right");
    ASSERT_TRUE(right && right->bitmapData());
    // The frame is a picture of its own, 2 wide and not the sheet's 4. Its pixel (0, 0) is the
    // sheet's (2, 0), so blue there shows that the frame's offset was applied.
    EXPECT_EQ(right->bitmapData()->width(), 2);
    EXPECT_EQ(right->bitmapData()->height(), 2);
    EXPECT_EQ(right->bitmapData()->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_EQ(right->bitmapData()->getPixel32(1, 1), 0xFF0000FFu);
    EXPECT_FALSE(right->smoothing());
    // Column 1 is the last one of the left frame. Green there shows that the frame stops before
    // the blue half.
    EXPECT_EQ(bitmapChild(*a, "left")->bitmapData()->getPixel32(1, 0), 0xFF00FF00u);

    auto b = lib->create("Props");
    EXPECT_NE(bitmapChild(*b, "red"), red);                                  // a fresh object...
    EXPECT_EQ(bitmapChild(*b, "red")->bitmapData(), red->bitmapData());      // ...sharing the pixels
    EXPECT_EQ(bitmapChild(*b, "right")->bitmapData(), right->bitmapData());

    // A destroyed instance may dispose its pictures; the next instance still shows them.
    red->bitmapData()->dispose();
    right->bitmapData()->dispose();
    auto c = lib->create("Props");
    ASSERT_TRUE(bitmapChild(*c, "red")->bitmapData());
    EXPECT_EQ(bitmapChild(*c, "red")->bitmapData()->getPixel32(1, 1), 0xFFFF0000u);
    ASSERT_TRUE(bitmapChild(*c, "right")->bitmapData());
    EXPECT_EQ(bitmapChild(*c, "right")->bitmapData()->getPixel32(0, 0), 0xFF0000FFu);
    // Nothing may be traced on the way, not even when pictures are fetched again after being
    // disposed.
    EXPECT_TRUE(log_.empty()) << allLog();
}

TEST_F(ClipLibraryTest, PathsOutsideTheDataFolderAreRefused) {
    // This is a real, readable picture one level above the data folder, so a missing file cannot
    // be what keeps it from showing. From scenes/, the first ".." reaches data and the second
    // reaches base_.
    picture(base_ / "secret.png", 2, 2, 0xFF123456);
    picture(root_ / "ok.png", 2, 2, 0xFF00FF00);
    auto lib = library(R"(
  <symbol name="S">
    <bitmap name="up" src="../../secret.png"/>
    <bitmap name="abs" src=")" + (base_ / "secret.png").string() + R"("/>
    <bitmap name="sheet" atlas="../../secret" frame="x"/>
    <bitmap name="inside" src="../ok.png"/>
  </symbol>
)");
    auto clip = lib->create("S");
    ASSERT_TRUE(clip);
    // A refused path leaves no child at all. That differs from a picture that is merely missing
    // inside the data folder, which keeps an empty child under its name.
    EXPECT_FALSE(clip->getChildByName("up"));
    EXPECT_FALSE(clip->getChildByName("abs"));
    EXPECT_FALSE(clip->getChildByName("sheet"));
    ASSERT_TRUE(bitmapChild(*clip, "inside"));  // climbing within the data folder is fine
    EXPECT_EQ(bitmapChild(*clip, "inside")->bitmapData()->getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_TRUE(logged("lib.xml:5:") && logged("../../secret.png")) << allLog();
    EXPECT_TRUE(logged("lib.xml:6:")) << allLog();
    EXPECT_TRUE(logged("lib.xml:7:")) << allLog();

    // The library file itself must lie inside the data folder too.
    log_.clear();
    auto outside = ClipLibrary::load("../secret.xml");
    // A failed load still hands back an object, so callers learn of the failure from loaded() and
    // not from a null pointer.
    EXPECT_FALSE(outside->loaded());
    EXPECT_TRUE(logged("../secret.xml")) << allLog();
}

TEST_F(ClipLibraryTest, NestedSymbolsAreFreshCopies) {
    picture(root_ / "scenes/pics/dot.png", 1, 1, 0xFFFFFFFF);
    auto lib = library(R"(
  <symbol name="Wheel">
    <bitmap name="dot" src="pics/dot.png"/>
  </symbol>
  <symbol name="Cart">
    <instance name="front" symbol="Wheel" x="10"/>
    <instance name="back" symbol="Wheel" x="-10"/>
  </symbol>
  <symbol name="Train">
    <instance name="cart" symbol="Cart"/>
  </symbol>
)");
    auto t1 = lib->create("Train");
    auto t2 = lib->create("Train");
    ASSERT_TRUE(t1 && t2);
    auto cart1 = std::dynamic_pointer_cast<MovieClip>(t1->getChildByName("cart"));
    auto cart2 = std::dynamic_pointer_cast<MovieClip>(t2->getChildByName("cart"));
    ASSERT_TRUE(cart1 && cart2);
    // Freshness is checked at each depth: the carts of two trains differ, so do the two wheels of
    // one cart, and so do the dots inside those wheels. A copy shared at any of these levels would
    // let one instance change another.
    EXPECT_NE(cart1, cart2);
    auto front1 = std::dynamic_pointer_cast<MovieClip>(cart1->getChildByName("front"));
    auto back1 = std::dynamic_pointer_cast<MovieClip>(cart1->getChildByName("back"));
    ASSERT_TRUE(front1 && back1);
    EXPECT_NE(front1, back1);
    EXPECT_EQ(front1->x(), 10);
    EXPECT_EQ(back1->x(), -10);
    ASSERT_TRUE(front1->getChildByName("dot"));
    EXPECT_NE(front1->getChildByName("dot"), back1->getChildByName("dot"));

    // The front wheel of the first train goes from one child, its dot, to two. The front wheel of
    // the second train must stay at one.
    front1->addChild(std::make_shared<pb::DisplayObjectContainer>());  // changing one copy...
    auto front2 = std::dynamic_pointer_cast<MovieClip>(cart2->getChildByName("front"));
    EXPECT_EQ(front2->numChildren(), 1);  // ...leaves the others alone
    EXPECT_EQ(front1->numChildren(), 2);
}

TEST_F(ClipLibraryTest, TimelinesComeFromTheFile) {
    // Two spans share the name "actor" but do not overlap, the first ending at frame 20 and the
    // second starting at 21, so a lookup by name finds one of them at a time. The first gives no
    // start and is there from frame 1.
    auto lib = library(R"(
  <symbol name="Hop" frames="30">
    <label name="start" frame="1"/>
    <label name="land" frame="21"/>
    <stop frame="1"/>
    <instance name="actor" symbol="Blob" to="20" x="0" y="100" tween="true">
      <key frame="11" y="0" alpha="0.5" tween="true" ease="1"/>
      <key frame="20" y="100"/>
    </instance>
    <instance name="actor" symbol="Blob" from="21" y="100" visible="false"/>
  </symbol>
  <symbol name="Blob">
    <instance name="inner" symbol="Dot"/>
  </symbol>
  <symbol name="Dot"/>
  <symbol name="Counted">
    <instance name="late" symbol="Dot" from="4" to="9"/>
  </symbol>
)");
    ASSERT_TRUE(lib->loaded());
    EXPECT_TRUE(log_.empty()) << allLog();
    auto hop = lib->create("Hop");
    ASSERT_TRUE(hop);
    EXPECT_EQ(hop->totalFrames(), 30);
    // The stop has already taken effect when create returns, before any frame has passed.
    EXPECT_FALSE(hop->isPlaying());  // frame 1 is a stop frame
    auto actor = hop->getChildByName("actor");
    ASSERT_TRUE(actor);

    // Frame 6 lies 5 of the 10 frames from 1 to 11, so y is halfway from 100 to 0 and alpha
    // halfway from 1 to 0.5. The exact half also shows that the ease given on the key at 11 does
    // not bend the stretch leading up to it.
    hop->gotoAndStop(6);  // tween midpoint
    EXPECT_DOUBLE_EQ(actor->y(), 50);
    EXPECT_DOUBLE_EQ(actor->alpha(), 0.75);  // carried 1 → 0.5
    hop->gotoAndStop(11);
    EXPECT_DOUBLE_EQ(actor->y(), 0);
    EXPECT_DOUBLE_EQ(actor->alpha(), 0.5);
    hop->gotoAndStop(20);
    EXPECT_DOUBLE_EQ(actor->y(), 100);
    EXPECT_DOUBLE_EQ(actor->alpha(), 0.5);  // not given on the key: carried over
    // Jumping about within one span moves the same object, so a pointer taken at frame 1 stays
    // valid for the child at frame 20.
    EXPECT_EQ(hop->getChildByName("actor"), actor);

    hop->gotoAndStop("land");
    auto next = hop->getChildByName("actor");
    ASSERT_TRUE(next);
    EXPECT_NE(next, actor);  // the second span is a new object
    EXPECT_FALSE(next->visible());
    EXPECT_EQ(hop->currentLabel(), "land");

    auto counted = lib->create("Counted");
    EXPECT_EQ(counted->totalFrames(), 9);  // no count given: the last frame mentioned
    // The child's span opens at frame 4, so at frame 1 the clip is empty though its length already
    // counts the span's end.
    EXPECT_EQ(counted->numChildren(), 0);
    counted->gotoAndStop(4);
    EXPECT_TRUE(counted->getChildByName("late"));

    auto dot = lib->create("Dot");
    ASSERT_TRUE(dot);
    // A symbol without content is still a clip of one frame, and with nowhere to go it does not
    // play.
    EXPECT_EQ(dot->totalFrames(), 1);
    EXPECT_FALSE(dot->isPlaying());
}

TEST_F(ClipLibraryTest, BrokenFilesAreTracedWithFileAndLine) {
    struct Case {
        const char* what;
        std::string file;
        bool loaded;
        std::string expectLog;
    };
    // The first file closes <library> while <symbol> is still open, on its third line, and that is
    // the line to be named. A readable file with the wrong top element is reported without a line.
    const Case cases[] = {
        {"not XML", "<library><symbol name=\"A\">\n\n</library>", false, "lib.xml:3: not readable XML"},
        {"wrong top element", "<scene/>", false, "lib.xml: not a clip library"},
        {"empty", "", false, "lib.xml:1: not readable XML"},
    };
    for (const Case& c : cases) {
        log_.clear();
        // The same path is written anew for each case, so load has to read the disk again. A
        // result kept from the round before would bring the wrong message.
        write("scenes/lib.xml", c.file);
        auto lib = ClipLibrary::load("scenes/lib.xml");
        EXPECT_EQ(lib->loaded(), c.loaded) << c.what;
        // A library that failed to load can still be asked for its symbols and answers with an
        // empty list.
        EXPECT_TRUE(lib->symbolNames().empty()) << c.what;
        EXPECT_TRUE(logged(c.expectLog)) << c.what << "\n" << allLog();
    }
    log_.clear();
    auto missing = ClipLibrary::load("scenes/none.xml");
    EXPECT_FALSE(missing->loaded());
    EXPECT_TRUE(logged("scenes/none.xml")) << allLog();
}

TEST_F(ClipLibraryTest, BadPartsAreSkippedAndTheRestLoads) {
    picture(root_ / "scenes/pics/dot.png", 1, 1, 0xFFFFFFFF);
    auto lib = library(R"(
  <symbol name="Good" frames="10">
    <bitmap name="a" src="pics/dot.png" x="abc" y="7"/>
    <label name="far" frame="11"/>
    <bitmap name="b" src="pics/dot.png" from="5" to="12"/>
    <bitmap name="c" src="pics/dot.png">
      <key frame="6" x="1"/>
      <key frame="3" x="2"/>
    </bitmap>
    <wobble name="d"/>
    <instance name="e" symbol="Nobody"/>
    <bitmap name="f" src="pics/missing.png"/>
  </symbol>
  <symbol name="Good"/>
  <symbol/>
  <symbol name="Loop">
    <instance name="me" symbol="Loop"/>
  </symbol>
  <symbol name="Ping"><instance name="p" symbol="Pong"/></symbol>
  <symbol name="Pong"><instance name="q" symbol="Ping"/></symbol>
)");
    ASSERT_TRUE(lib->loaded());
    // The table follows lib.xml from the top. The last entry leaves open whether Ping or Pong is
    // named, since the loop may be found from either side.
    struct Expect { const char* part; };
    const Expect lines[] = {
        {"lib.xml:5: <bitmap> x=\"abc\" is not a number"},
        {"lib.xml:6:"},    // label beyond the timeline
        {"lib.xml:7:"},    // span beyond the timeline
        {"lib.xml:10:"},   // key out of order
        {"lib.xml:12: symbol \"Good\": unknown element <wobble>"},
        {"lib.xml:13:"},   // unknown symbol
        {"lib.xml:16: symbol \"Good\" is defined again"},
        {"lib.xml:17:"},   // no name
        {"lib.xml:19: symbol \"Loop\" would contain itself"},
        {"would contain itself through \"P"},
    };
    for (auto& e : lines) EXPECT_TRUE(logged(e.part)) << e.part << "\n" << allLog();

    // Names come in file order. The second "Good" and the nameless symbol add nothing, while
    // symbols that lost a looping instance stay in the list.
    EXPECT_EQ(lib->symbolNames(), (std::vector<std::string>{"Good", "Loop", "Ping", "Pong"}));
    auto good = lib->create("Good");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->totalFrames(), 10);  // the first definition
    // The unreadable x falls back to 0 and costs nothing else: y on the same element is still
    // taken.
    EXPECT_EQ(good->getChildByName("a")->x(), 0);
    EXPECT_EQ(good->getChildByName("a")->y(), 7);
    // A label past the last frame is dropped, while the span that runs past it is shortened.
    EXPECT_TRUE(good->labels().empty());
    EXPECT_FALSE(good->getChildByName("e"));
    // Frame 8 lies after the valid key at 6 and inside the span of "b", which opens at 5 and is
    // cut from 12 to 10, so one jump serves both checks.
    good->gotoAndStop(8);
    EXPECT_EQ(good->getChildByName("c")->x(), 1);  // the key after the bad one is dropped
    ASSERT_TRUE(good->getChildByName("b"));         // clamped to the timeline

    // A missing picture keeps its named child, empty, and is reported once per library.
    auto f = bitmapChild(*good, "f");
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->bitmapData());
    lib->create("Good");
    int reports = 0;
    // The comparison adds 1 for a line that names the picture and 0 otherwise. "Good" has been
    // created twice by now, so a report for each instance would give 2.
    for (auto& l : log_) reports += l.find("missing.png") != std::string::npos;
    EXPECT_EQ(reports, 1);

    // Loops are cut, so these are finite.
    auto loop = lib->create("Loop");
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->numChildren(), 0);
    auto ping = lib->create("Ping");
    ASSERT_TRUE(ping);
    int depth = 0;
    // Walks down through the first children and counts containers until one is empty. Cutting
    // Pong's link back leaves Ping and Pong, depth 2, and cutting Ping's link leaves depth 1, so
    // both are accepted.
    for (pb::DisplayObjectPtr o = ping; o && o->isContainer(); ++depth) {
        auto c = std::static_pointer_cast<pb::DisplayObjectContainer>(o);
        o = c->numChildren() ? c->getChildAt(0) : nullptr;
    }
    EXPECT_LE(depth, 2);

    log_.clear();
    // An unknown name gives null and a trace line, so callers must check the result of create.
    EXPECT_FALSE(lib->create("Nobody"));
    EXPECT_TRUE(logged("no symbol \"Nobody\"")) << allLog();
}

TEST_F(ClipLibraryTest, BadAtlasesAreTracedOnce) {
    picture(root_ / "scenes/sheets/a.png", 4, 4, 0xFF00FF00);
    // "Out" starts at 3 and is 4 wide, reaching 7 on a sheet of 4. The JSON names no image, yet
    // "In" must show, so the sheet is found without that entry.
    write("scenes/sheets/a.json", R"({"frames": {"In": {"frame": {"x": 0, "y": 0, "w": 2, "h": 2}},
                                                  "Out": {"frame": {"x": 3, "y": 3, "w": 4, "h": 4}}}})");
    // The picture for this atlas exists, so the unreadable JSON alone is what leaves the bitmap
    // empty.
    write("scenes/sheets/b.json", "{ not json");
    picture(root_ / "scenes/sheets/b.png", 4, 4, 0xFF00FF00);
    auto lib = library(R"(
  <symbol name="S">
    <bitmap name="in" atlas="sheets/a" frame="In"/>
    <bitmap name="out" atlas="sheets/a" frame="Out"/>
    <bitmap name="none" atlas="sheets/a" frame="Nope"/>
    <bitmap name="broken" atlas="sheets/b" frame="In"/>
  </symbol>
)");
    // The second round meets the same three faults and must stay silent, which is why the log
    // holds 3 lines in the end and not 6. The faulty bitmaps are still there as children, just
    // without pixels.
    for (int i = 0; i < 2; ++i) {
        auto s = lib->create("S");
        ASSERT_TRUE(bitmapChild(*s, "in")->bitmapData());
        EXPECT_FALSE(bitmapChild(*s, "out")->bitmapData());
        EXPECT_FALSE(bitmapChild(*s, "none")->bitmapData());
        EXPECT_FALSE(bitmapChild(*s, "broken")->bitmapData());
    }
    EXPECT_TRUE(logged("frame \"Out\" lies outside")) << allLog();
    EXPECT_TRUE(logged("has no frame \"Nope\"")) << allLog();
    EXPECT_TRUE(logged("b.json\" is missing or has no frames")) << allLog();
    EXPECT_EQ(log_.size(), 3u) << allLog();
}

TEST_F(ClipLibraryTest, ShapesAndTextFieldsAreDrawnFromTheFile) {
    auto lib = library(R"(
  <symbol name="Scene" frames="3">
    <shape name="art" x="10" y="0">
      <fill color="#FF0000"/>
      <rect x="0" y="0" width="20" height="10"/>
      <fill color="0x0000FF" alpha="0.5"/>
      <circle x="40" y="5" radius="5"/>
      <nofill/>
      <line thickness="2" color="#00FF00"/>
      <path d="M 0 30 L 20 30"/>
      <gradient colors="#000000 #FFFFFF" x="0" y="40" width="100" height="10"/>
      <path d="M 0 40 L 100 40 L 100 50 L 0 50 Z"/>
      <key frame="3" x="20" tween="false"/>
    </shape>
    <text name="title" x="5" y="60" width="200" height="30" size="20" color="#123456" bold="true" align="center"
          wordWrap="true" background="#FFFFEE">
      Hello there
    </text>
  </symbol>
)");
    ASSERT_TRUE(lib->loaded());
    EXPECT_TRUE(log_.empty()) << allLog();
    auto scene = lib->create("Scene");
    ASSERT_TRUE(scene);
    auto art = std::dynamic_pointer_cast<pb::Shape>(scene->getChildByName("art"));
    ASSERT_TRUE(art);
    EXPECT_EQ(art->x(), 10);

    auto pixels = pb::BitmapData::create(120, 60, true, 0);
    // The shape's x of 10 is left out here. If it counted, the red rectangle would cover columns
    // 10 to 29 and the sample at (5, 5) would be empty.
    pixels->draw(*art);  // at its own origin
    EXPECT_EQ(pixels->getPixel32(5, 5), 0xFFFF0000u);     // solid fill
    // Half of 255 is 127.5, rounded up to 128, which is the 0x80 in the alpha byte.
    EXPECT_EQ(pixels->getPixel32(40, 5), 0x800000FFu);    // half-transparent fill
    EXPECT_EQ(pixels->getPixel32(10, 30), 0xFF00FF00u);   // a line with no fill
    EXPECT_EQ(pixels->getPixel32(10, 20), 0u);            // nothing between
    // The samples sit near the ends of a ramp 100 wide, where the grey is about 14 and 242 of 255,
    // so the bounds of 32 and 224 leave room for rounding. Row 45 is the middle of the band from
    // 40 to 50, away from its outline. On grey the lowest byte stands for all three channels.
    uint32_t dark = pixels->getPixel32(5, 45), light = pixels->getPixel32(95, 45);
    EXPECT_LT(dark & 0xFF, 0x20u);                        // the gradient runs black to white
    EXPECT_GT(light & 0xFF, 0xE0u);
    EXPECT_EQ(dark >> 24, 0xFFu);

    auto title = std::dynamic_pointer_cast<pb::TextField>(scene->getChildByName("title"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "Hello there");  // indentation around the text is not part of it
    EXPECT_EQ(title->boxWidth(), 200);
    EXPECT_EQ(title->boxHeight(), 30);
    EXPECT_EQ(title->y(), 60);
    EXPECT_TRUE(title->wordWrap());
    EXPECT_TRUE(title->background());
    EXPECT_EQ(title->backgroundColor(), 0xFFFFEEu);
    const pb::TextFormat& f = title->getTextFormat();
    EXPECT_EQ(f.size, 20);
    EXPECT_EQ(f.color, 0x123456u);
    EXPECT_TRUE(f.bold);
    EXPECT_EQ(f.align, pb::TextAlign::Center);

    // Each instance has its own drawing and field.
    auto again = lib->create("Scene");
    EXPECT_NE(again->getChildByName("art"), art);
    std::dynamic_pointer_cast<pb::TextField>(again->getChildByName("title"))->setText("changed");
    EXPECT_EQ(title->text(), "Hello there");
    // The key at frame 3 replaces the starting x of 10, so keys work on shapes just as on
    // instances.
    scene->gotoAndStop(3);
    EXPECT_EQ(scene->getChildByName("art")->x(), 20);
}

TEST_F(ClipLibraryTest, BadDrawingsAndTextSettingsAreTraced) {
    auto lib = library(R"(
  <symbol name="S">
    <shape name="a">
      <fill color="red"/>
      <rect width="10" height="10"/>
      <path d="M 0 0 L 5"/>
      <path d="L 1 1"/>
      <gradient colors="#000000"/>
      <blob/>
    </shape>
    <text name="t" align="middle" autoSize="huge" size="big">Hi</text>
  </symbol>
)");
    struct Expect { const char* part; };
    // Drawing faults name the line of the drawing element itself, not of the <shape> around it.
    // Three bad settings on one <text> give three messages, so reading goes on after the first.
    const Expect lines[] = {
        {"lib.xml:6: <fill> color=\"red\" is not a colour"},
        {"lib.xml:8: <path> d=\"M 0 0 L 5\": L needs 2 numbers"},
        {"lib.xml:9: <path> d=\"L 1 1\": it must start with M"},
        {"lib.xml:10: symbol \"S\": <gradient> needs two or more colours"},
        {"lib.xml:11: symbol \"S\": unknown drawing element <blob>"},
        {"lib.xml:13: symbol \"S\": <text> align=\"middle\""},
        {"lib.xml:13: symbol \"S\": <text> autoSize=\"huge\""},
        {"lib.xml:13: <text> size=\"big\" is not a number"},
    };
    for (auto& e : lines) EXPECT_TRUE(logged(e.part)) << e.part << "\n" << allLog();
    auto s = lib->create("S");
    ASSERT_TRUE(s);
    auto a = std::dynamic_pointer_cast<pb::Shape>(s->getChildByName("a"));
    ASSERT_TRUE(a);  // what could be read is kept: the rectangle, filled black
    auto pixels = pb::BitmapData::create(12, 12, true, 0);
    pixels->draw(*a);
    // The unreadable "red" leaves opaque black as the fill, and the rectangle, given no x or y,
    // starts at 0.
    EXPECT_EQ(pixels->getPixel32(5, 5), 0xFF000000u);
    auto t = std::dynamic_pointer_cast<pb::TextField>(s->getChildByName("t"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text(), "Hi");
    // Settings that cannot be read leave the format at its defaults, size 12 and left aligned, and
    // the text itself is kept.
    EXPECT_EQ(t->getTextFormat().size, 12);
    EXPECT_EQ(t->getTextFormat().align, pb::TextAlign::Left);
}

TEST_F(ClipLibraryTest, DeepDocumentsAndLongSymbolChainsAreBoundedNotRecursedThrough) {
    // 30000 symbols each holding the next: the loop check used to recurse once per link.
    const int chain = 30000;
    std::string body;
    for (int i = 0; i < chain; ++i)
        body += "<symbol name=\"S" + std::to_string(i) + "\"><instance name=\"c\" symbol=\"S" + std::to_string(i + 1) +
                "\"/></symbol>\n";
    body += "<symbol name=\"S" + std::to_string(chain) + "\"/>\n";
    auto lib = library(body);
    ASSERT_TRUE(lib->loaded());
    // The chain is cut every 256 links from its end: 30001 symbols give 117 cuts.
    int cuts = 0;
    // Counted from the end, 117 full groups of 256 take up 29952 symbols and leave 49 at the
    // start. There is one cut in front of each full group, hence 117.
    for (auto& l : log_) cuts += l.find("would nest symbols deeper than 256 levels") != std::string::npos;
    EXPECT_EQ(cuts, 117);
    // Any symbol of the chain builds at most the limit's number of levels; the end is whole.
    for (int start : {0, chain - 300, chain - 256, chain - 255, chain - 10}) {
        auto clip = lib->create("S" + std::to_string(start));
        ASSERT_TRUE(clip);
        int levels = 0;
        for (pb::DisplayObjectPtr o = clip; o; ++levels) {
            // No check for a container is needed, since the chain holds nothing but clips. The
            // walk ends at the clip whose instance was cut or at the empty last symbol.
            auto c = std::static_pointer_cast<pb::DisplayObjectContainer>(o);
            o = c->numChildren() ? c->getChildAt(0) : nullptr;
        }
        EXPECT_LE(levels, 256) << start;
        if (start > chain - 256) {
            // Past the last cut nothing may be missing: chain - 10 must give 11 levels, itself and
            // the ten after it.
            EXPECT_EQ(levels, chain + 1 - start);
        }
    }

    // Symbols that each hold two copies of the next would build 2^40 objects: an instance
    // that would take a symbol past the object limit shows nothing.
    log_.clear();
    std::string doubling;
    // D40 makes 2 objects, itself and its dot, and each step up doubles that and adds 1: 5, 11, 23
    // and so on. D26 comes to 49151, still within 50000, but D25 would need 98303, so one of its
    // halves has to go.
    for (int i = 0; i < 40; ++i) {
        const std::string next = "\"D" + std::to_string(i + 1) + "\"";
        doubling += "<symbol name=\"D" + std::to_string(i) + "\"><instance name=\"l\" symbol=" + next +
                    "/><instance name=\"r\" symbol=" + next + "/></symbol>\n";
    }
    doubling += "<symbol name=\"D40\"><shape name=\"dot\"/></symbol>\n";
    auto wide = library(doubling);
    ASSERT_TRUE(wide->loaded());
    EXPECT_TRUE(logged("would build more than 50000 objects")) << allLog();
    // Counts an object and everything below it. It is a std::function because the lambda has to
    // call itself by name.
    std::function<int64_t(const pb::DisplayObjectPtr&)> objects = [&](const pb::DisplayObjectPtr& o) -> int64_t {
        int64_t n = 1;
        if (auto c = std::dynamic_pointer_cast<pb::DisplayObjectContainer>(o))
            for (int i = 0; i < c->numChildren(); ++i) n += objects(c->getChildAt(i));
        return n;
    };
    auto top = wide->create("D0");
    ASSERT_TRUE(top);
    EXPECT_LE(objects(top), 50000);
    EXPECT_GT(objects(top), 10000) << "only what passes the limit is dropped";

    // Elements nested deeper than the limit: the file is refused as a whole, with a line.
    log_.clear();
    std::string deep = "<symbol name=\"D\">";
    // The tags are properly closed, so the depth of 300 is what gets the file refused. A single
    // unknown element in a symbol would just be skipped with a trace line.
    for (int i = 0; i < 300; ++i) deep += "<g>";
    for (int i = 0; i < 300; ++i) deep += "</g>";
    deep += "</symbol>\n";
    auto refused = library(deep);
    EXPECT_FALSE(refused->loaded());
    EXPECT_TRUE(logged("lib.xml: not a clip library: its elements nest deeper than 256 levels")) << allLog();
}
