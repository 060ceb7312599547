// The static helpers where a fault could hide: text and angle tables, walk order of the batch
// calls, storage files, weak listeners and the bitmap functions.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/App.h"
#include "kit/Utils.h"
#include "kit/clsSupport.h"
#include "platform/BitmapData.h"
#include "platform/Clock.h"
#include "platform/Event.h"
#include "platform/Files.h"
#include "platform/GlowFilter.h"
#include "platform/Log.h"
#include "platform/Sprite.h"

namespace fs = std::filesystem;

namespace {

TEST(UtilsText, FilterStringAndZeroPad) {
    struct Filter {
        std::string in, out;
    };
    // The inverted marks are two-byte UTF-8 sequences and must go as whole characters, while the
    // two bytes of the n with tilde stay together. Spaces, tabs and semicolons are kept.
    for (const auto& c : std::vector<Filter>{
             {"Don't-stop!", "Dontstop"},
             {"\"',.!?-\r\n\xC2\xA1\xC2\xBF:", ""},
             {"\xC2\xA1Hola, se\xC3\xB1or!", "Hola se\xC3\xB1or"},  // ¡ goes, ñ stays
             {" a;b\tC ", " a;b\tC "},
         })
        EXPECT_EQ(Utils::filterString(c.in), c.out) << c.in;

    struct Pad {
        int value, width;
        std::string out;
    };
    // The width is a minimum: 100 at width 2 is not cut, and width 0 adds nothing.
    for (const auto& c : std::vector<Pad>{{5, 2, "05"}, {12, 2, "12"}, {100, 2, "100"}, {7, 0, "7"}, {3, 4, "0003"}})
        EXPECT_EQ(Utils::zeroPad(c.value, c.width), c.out) << c.value << "," << c.width;
}

TEST(UtilsNumbers, AnglesAndClamp) {
    struct Angle {
        double in, fixed;
    };
    // At most one full turn is added or taken away, so the result can still lie outside 0 to 360:
    // 725 - 360 = 365 and -400 + 360 = -40. Exactly 360 is left as it is.
    for (const auto& c : std::vector<Angle>{{360, 360}, {725, 365}, {-90, 270}, {-400, -40}, {45, 45}, {0, 0}})
        EXPECT_DOUBLE_EQ(Utils::fixAngle(c.in), c.fixed) << c.in;

    struct Direction {
        pb::Point to;
        double degrees;
    };
    // With y pointing down, angles grow clockwise on the screen, so a point below is at 90.
    // Negative arctangents are moved up by a turn: (-5, -5) gives -135, which becomes 225.
    for (const auto& c : std::vector<Direction>{{{10, 0}, 0}, {{0, 10}, 90}, {{-10, 0}, 180}, {{0, -10}, 270}, {{-5, -5}, 225}})
        EXPECT_NEAR(Utils::pointAngle({0, 0}, c.to), c.degrees, 1e-9) << c.to.x << "," << c.to.y;

    EXPECT_DOUBLE_EQ(Utils::toRadians(360), 2 * M_PI);
    // The angle is brought into the positive turn before the conversion: -90 becomes 270, which is
    // 3 * pi / 2.
    EXPECT_DOUBLE_EQ(Utils::toRadians(-90), 3 * M_PI / 2);
    // The upper bound is applied last, so it wins when the bounds are crossed: 5 is raised to 10,
    // then lowered to 0.
    EXPECT_DOUBLE_EQ(Utils::Clamp(5, 10, 0), 0) << "min above max gives max";
    EXPECT_DOUBLE_EQ(Utils::Clamp(-1, 0, 1), 0);
    EXPECT_DOUBLE_EQ(Utils::Clamp(2, 0, 1), 1);
    EXPECT_DOUBLE_EQ(Utils::getDistance({1, 1}, {4, 5}), 5);
}

TEST(UtilsNumbers, RandomIntegersCoverTheWholeRangeAndNoMore) {
    struct Draw {
        int min, max;
        double r;
        int out;
    };
    // The largest double below 1 stands for the top of the draw range. For 0..9 it gives just
    // under 10, which floors to 9; a draw scaled by 9 instead of 10 would almost never reach the
    // upper bound.
    const double below1 = std::nextafter(1.0, 0.0);
    for (const auto& c : std::vector<Draw>{
             {0, 9, 0, 0}, {0, 9, below1, 9}, {3, 3, 0.7, 3}, {-5, 5, 0, -5}, {-5, 5, below1, 5}, {-5, 5, 0.5, 0}}) {
        // The lambda refers to the current table row, so the source has to be replaced before
        // anything draws after the loop.
        clsSupport::setRandomSource([&] { return c.r; });
        EXPECT_EQ(Utils::getRandomInt(c.min, c.max), c.out) << c.min << ".." << c.max << " r=" << c.r;
    }
    clsSupport::setRandomSource([] { return 0.25; });
    // The real-valued version scales by the plain span, without the extra one used for integers: 2
    // + 0.25 * 4 = 3.
    EXPECT_DOUBLE_EQ(Utils::getRandomNumber(2, 6), 3);
    // Puts the default source back, both for the range check below and for the tests that run
    // later.
    clsSupport::setRandomSource({});
    for (int i = 0; i < 2000; ++i) {
        int v = Utils::getRandomInt(0, 9);
        ASSERT_TRUE(v >= 0 && v <= 9) << v;
    }
}

// Has the method names the batch templates call, and logs each call so that the order can be
// compared. Both pointers are non-owning: the log and the list belong to the test and must outlive
// the control. Start can grow the very vector being walked, which may move its elements; the
// control itself stays put, since the vector holds only shared pointers.
struct Control {
    std::vector<std::string>* log;
    std::string name;
    std::vector<std::shared_ptr<Control>>* list = nullptr;  // appends to it when started
    void Start() {
        log->push_back("Start " + name);
        if (list) list->push_back(std::make_shared<Control>(Control{log, name + "+"}));
    }
    void Stop() { log->push_back("Stop " + name); }
    void Pause() { log->push_back("Pause " + name); }
    void Resume() { log->push_back("Resume " + name); }
    void Reset() { log->push_back("Reset " + name); }
    void Destroy() { log->push_back("Destroy " + name); }
};

TEST(UtilsControls, WalkFromTheLastEntrySkippingNullsAndEntriesAddedOnTheWay) {
    std::vector<std::string> log;
    std::vector<std::shared_ptr<Control>> controls;
    controls.push_back(std::make_shared<Control>(Control{&log, "a", &controls}));
    controls.push_back(nullptr);
    controls.push_back(std::make_shared<Control>(Control{&log, "c"}));
    // The walk goes down by index: c at 2, the null at 1, then a at 0. The entry a appends lands
    // at index 3, behind the walk, so it is not started in this pass.
    Utils::startControls(&controls);
    EXPECT_EQ(log, (std::vector<std::string>{"Start c", "Start a"}));
    EXPECT_EQ(controls.size(), 4u) << "a appended one";

    log.clear();
    Utils::pauseControls(&controls);
    // Destroying also empties the vector, while the other batch calls leave its entries in place.
    Utils::destroyControls(&controls);
    EXPECT_EQ(log, (std::vector<std::string>{"Pause a+", "Pause c", "Pause a", "Destroy a+", "Destroy c", "Destroy a"}));
    EXPECT_TRUE(controls.empty());
    // A null container is accepted and does nothing. The type is spelled out because it can't be
    // deduced from nullptr.
    Utils::stopControls<std::vector<std::shared_ptr<Control>>>(nullptr);
}

// Gives each test its own temporary folder as storage and collects the trace lines in log_, so
// tests can check both the files and what was reported.
class UtilsStorage : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name into this buffer, so it has to be a modifiable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/pb_utils_XXXXXX";
        dir_ = mkdtemp(tmpl);
        // Storage is a subfolder of the temporary folder, so a path that climbed out with ".."
        // would land in dir_, where a test can look for it and the clean-up removes it.
        pb::Files::setStorageFolder(dir_ + "/storage");
        App::Reset();
        pb::setTraceQuiet(true);
        pb::setTraceHook([this](const std::string& l) { log_.push_back(l); });
    }
    void TearDown() override {
        // The hook captures the fixture, so it has to go before the fixture is destroyed.
        pb::setTraceHook({});
        pb::setTraceQuiet(false);
        pb::Files::failNextWriteAfter(-1);
        pb::Files::setStorageFolder("");
        fs::remove_all(dir_);
    }
    // Reads with a plain stream rather than through Utils, so a save is not checked by the loader
    // it belongs with. Binary mode keeps the bytes as written. A missing file gives an empty
    // string, the same as an empty file.
    std::string read(const std::string& rel) const {
        std::ifstream in(dir_ + "/storage/" + rel, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string dir_;
    std::vector<std::string> log_;
};

TEST_F(UtilsStorage, SavesReplaceWholeFilesAndFailuresKeepTheOldOne) {
    // The longer text goes first: a save that overwrote in place without shortening the file would
    // leave its tail behind "new". The folders don't exist yet in the fresh storage, so the first
    // save also has to create them.
    ASSERT_TRUE(Utils::saveStringFile("a much longer old text", "languages/es/strings.xml"));
    ASSERT_TRUE(Utils::saveStringFile("new", "languages/es/strings.xml"));
    EXPECT_EQ(read("languages/es/strings.xml"), "new");
    EXPECT_EQ(Utils::loadStringFile("languages/es/strings.xml"), "new");
    // Despite the name, a folder counts as existing too.
    EXPECT_TRUE(Utils::fileExists("languages/es"));

    pb::Files::failNextWriteAfter(1);
    EXPECT_FALSE(Utils::saveStringFile("lost", "languages/es/strings.xml"));
    EXPECT_EQ(read("languages/es/strings.xml"), "new");
    int failures = 0;
    // rfind at position 0 is a prefix test, since the reason after the prefix may vary. Each match
    // adds 1, and exactly one line is expected for the one failed save.
    for (const auto& l : log_) failures += l.rfind("Failed to save file 'languages/es/strings.xml'. ", 0) == 0;
    EXPECT_EQ(failures, 1);

    // These bytes would expose text handling: 0 ends a C string, and 10 and 13 are the line-end
    // characters. The expected string needs its length given, or it would stop at the leading
    // zero.
    const std::vector<uint8_t> bytes = {0, 255, 10, 13};
    ASSERT_TRUE(Utils::saveBinaryFile(bytes, "icon.png"));
    EXPECT_EQ(read("icon.png"), std::string("\0\xFF\n\r", 4));
}

TEST_F(UtilsStorage, PathsOutsideStorageAreRefusedAndMissingFilesLoadEmpty) {
    // Four ways to leave storage or confuse the path: straight up, absolute, up again after
    // entering a folder, and a backslash, which is refused although it is an ordinary file name
    // character on POSIX systems.
    for (const std::string bad : {"../escape.txt", "/tmp/abs.txt", "a/../../escape.txt", "dir\\file.txt"}) {
        log_.clear();
        EXPECT_FALSE(Utils::saveStringFile("x", bad)) << bad;
        ASSERT_EQ(log_.size(), 1u) << bad;
        EXPECT_NE(log_[0].find("Failed to save file '" + bad + "'. "), std::string::npos);
        Utils::deleteFile(bad);
    }
    EXPECT_FALSE(fs::exists(dir_ + "/escape.txt"));

    log_.clear();
    // The returned text alone does not tell a missing file from an empty one; the log line does.
    EXPECT_EQ(Utils::loadStringFile("nothing.xml"), "");
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].rfind("Failed to load file 'nothing.xml'. ", 0), 0u);

    ASSERT_TRUE(Utils::saveStringFile("keep", "folder/inside.txt"));
    log_.clear();
    Utils::deleteFile("folder");  // a folder is not a file: left alone, silently
    Utils::deleteFile("missing.txt");
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(read("folder/inside.txt"), "keep");
    Utils::deleteFile("folder/inside.txt");
    EXPECT_FALSE(Utils::fileExists("folder/inside.txt"));
}

TEST(UtilsHandlers, PrioritiesDuplicatesNullTargetsAndWeakOwners) {
    auto target = pb::Sprite::create();
    std::vector<int> calls;
    // Only the addresses of these integers matter: together with the event type, the key
    // identifies a registration when adding and removing.
    int k1 = 0, k2 = 0, k3 = 0;
    auto owner = std::make_shared<int>(0);
    Utils::addHandler(target.get(), "ping", &k1, [&](pb::Event&) { calls.push_back(1); });
    Utils::addHandler(target.get(), "ping", &k2, [&](pb::Event&) { calls.push_back(2); }, 1);
    Utils::addHandler(target.get(), "ping", &k1, [&](pb::Event&) { calls.push_back(11); });  // ignored
    Utils::addHandler(target.get(), "ping", &k3, [&](pb::Event&) { calls.push_back(3); }, 0, owner);
    Utils::addHandler(nullptr, "ping", &k1, [&](pb::Event&) { calls.push_back(99); });
    pb::Event e("ping");
    target->dispatchEvent(e);
    // Priority 1 runs before the default 0, and equal priorities run in the order they were added.
    // The second registration under k1 is dropped rather than replacing the first, so 1 is logged
    // and not 11.
    EXPECT_EQ(calls, (std::vector<int>{2, 1, 3}));

    calls.clear();
    owner.reset();  // the registration did not keep the owner, and its listener goes with it
    Utils::removeHandler(target.get(), "ping", &k1);
    Utils::removeHandler(target.get(), "ping", &k1);      // already gone: nothing
    Utils::removeHandler(nullptr, "ping", &k2);           // null target: nothing
    Utils::removeHandler(target.get(), "other", &k2);     // no listener of that type: nothing
    pb::Event again("ping");
    target->dispatchEvent(again);
    // k1 was removed and the listener of k3 ended with its owner, so only k2 is left. It also
    // shows that the removals with a null target or another type did not touch k2.
    EXPECT_EQ(calls, (std::vector<int>{2}));
}

TEST(UtilsBitmaps, ReplaceWithBitmapTakesThePlaceAndCroppedCopiesTheRectangle) {
    auto parent = pb::Sprite::create();
    auto before = pb::Sprite::create(), object = pb::Sprite::create(), after = pb::Sprite::create();
    parent->addChild(before);
    parent->addChild(object);
    parent->addChild(after);
    object->graphics().beginFill(0xFF0000);
    // The drawing starts at (10, 5) and not at the object's origin, so the replacement has to add
    // that offset to its position.
    object->graphics().drawRect(10, 5, 20, 10);
    object->setX(100);
    object->setY(50);
    object->setAlpha(0.5);
    object->setName("label");

    auto bitmap = Utils::replaceDisplayObjectWithBitmap(object, 2);
    ASSERT_TRUE(bitmap);
    // The bitmap takes the old index between the two neighbours, which keeps the stacking order.
    EXPECT_EQ(parent->getChildIndex(bitmap.get()), 1);
    EXPECT_EQ(object->parent(), nullptr);
    EXPECT_EQ(bitmap->name(), "label");
    EXPECT_DOUBLE_EQ(bitmap->alpha(), 0.5);
    // Position and offset are both scaled: (100 + 10) * 2 = 220 across and (50 + 5) * 2 = 110
    // down. The 20 x 10 content becomes 40 x 20 pixels.
    EXPECT_DOUBLE_EQ(bitmap->x(), 100 * 2 + 10 * 2);
    EXPECT_DOUBLE_EQ(bitmap->y(), 50 * 2 + 5 * 2);
    ASSERT_TRUE(bitmap->bitmapData());
    EXPECT_EQ(bitmap->bitmapData()->width(), 40);
    EXPECT_EQ(bitmap->bitmapData()->height(), 20);
    // The pixels are fully opaque although the object had alpha 0.5: the transparency is carried
    // by the bitmap object, and baking it into the pixels as well would apply it twice.
    EXPECT_EQ(bitmap->bitmapData()->getPixel32(1, 1), 0xFFFF0000u);
    EXPECT_EQ(bitmap->bitmapData()->getPixel32(39, 19), 0xFFFF0000u);

    // A glow adds room for what it draws beyond the content.
    auto glowing = pb::Sprite::create();
    glowing->graphics().beginFill(0x00FF00);
    glowing->graphics().drawRect(0, 0, 10, 10);
    // This sprite has no parent, so there is no place to take over, but a bitmap still comes back.
    auto baked = Utils::replaceDisplayObjectWithBitmap(glowing, 1, false, {std::make_shared<pb::GlowFilter>()});
    ASSERT_TRUE(baked);
    EXPECT_GT(baked->bitmapData()->width(), 10);
    // The filter given for baking stays set on the source object afterwards.
    EXPECT_EQ(glowing->filters().size(), 1u);

    // Nothing to draw: no bitmap, and the object stays where it is.
    App::Reset();
    pb::setTraceQuiet(true);
    auto empty = pb::Sprite::create();
    parent->addChild(empty);
    EXPECT_EQ(Utils::replaceDisplayObjectWithBitmap(empty), nullptr);
    EXPECT_EQ(empty->parent(), parent.get());
    pb::setTraceQuiet(false);

    // The cropped copy starts at the rectangle's corner and leaves the object uncropped.
    auto source = pb::Sprite::create();
    source->graphics().beginFill(0x0000FF);
    source->graphics().drawRect(0, 0, 50, 50);
    source->graphics().beginFill(0xFFFFFF);
    source->graphics().drawRect(20, 20, 10, 10);
    auto crop = Utils::createCroppedBitmap(source, {20, 20, 20, 10});
    ASSERT_TRUE(crop->bitmapData());
    EXPECT_EQ(crop->bitmapData()->width(), 20);
    EXPECT_EQ(crop->bitmapData()->height(), 10);
    EXPECT_EQ(crop->bitmapData()->getPixel32(0, 0), 0xFFFFFFFFu);
    // Pixel (15, 5) of the crop is (35, 25) in the source, right of the white square that ends at
    // x = 30, so it is blue. Pixel (0, 0) is the source's (20, 20), the square's first corner.
    EXPECT_EQ(crop->bitmapData()->getPixel32(15, 5), 0xFF0000FFu);
    EXPECT_FALSE(source->scrollRect().has_value());

    Utils::ClearContainer(parent.get());
    EXPECT_EQ(parent->numChildren(), 0);
    // A use count of 1 shows that the container let go of its reference and only the local
    // variable still holds the sprite.
    EXPECT_TRUE(bitmap->parent() == nullptr && before.use_count() == 1);
}

TEST(UtilsTweens, AKilledTweenNeverReportsCompletion) {
    pb::Clock::reset();
    double value = 0;
    int done = 0;
    // The tween drives a bare local through a getter and a setter. The target is unguarded, so the
    // variable has to outlive the tween's last step.
    auto tween = pb::Tween::to(pb::TweenTarget::unguarded(&value), 1.0,
                               {{{"v", [&] { return value; }, [&](double v) { value = v; }}, 10}},
                               pb::TweenOptions().withOnComplete([&] { ++done; }));
    pb::Clock::advance(0.5);
    Utils::killTween(tween);
    Utils::killTween(nullptr);
    const double held = value;
    tween->resume();  // even a later resume does not bring the completion back
    // Runs the clock 2 s on, well past the 1 s duration, so a completion that was still pending
    // would have fired by now.
    for (int i = 0; i < 10; ++i) pb::Clock::advance(0.2);
    EXPECT_EQ(done, 0);
    // Shows that the tween had been moving when it was killed; had it never started, the zero
    // completions would prove nothing.
    EXPECT_GT(held, 0);
    pb::Clock::reset();
}

TEST_F(UtilsStorage, ScreenshotWritesTheFullPictureAndTheThumbnail) {
    auto page = pb::Sprite::create();
    page->graphics().beginFill(0x336699);
    page->graphics().drawRect(-171, 0, 1366, 768);
    // The rectangle starts at x = -171, so the page has to be shifted right by 171 for its left
    // edge to land on pixel 0. Without the shift the picture would miss that strip of the page.
    Utils::TakeScreenShot(page, {-171, 0, 1366, 768}, "Page01");
    auto full = pb::BitmapData::load(dir_ + "/storage/Page01_JAB.png");
    auto thumb = pb::BitmapData::load(dir_ + "/storage/Page01.png");
    ASSERT_TRUE(full && thumb);
    EXPECT_EQ(full->width(), 1366);
    EXPECT_EQ(full->height(), 768);
    EXPECT_EQ(full->getPixel32(0, 0), 0xFF336699u);
    EXPECT_EQ(thumb->width(), 121);
    EXPECT_EQ(thumb->height(), 93);
    // The thumbnail's shape differs from the page's (121 / 93 is about 1.30, 1366 / 768 about
    // 1.78), so its centre is checked rather than an edge. The mask leaves the alpha out of the
    // comparison.
    EXPECT_EQ(thumb->getPixel32(60, 46) & 0xFFFFFF, 0x336699u);
    int taken = 0;
    for (const auto& l : log_) taken += l == "Screenshot taken!";
    EXPECT_EQ(taken, 1);
}

}  // namespace
