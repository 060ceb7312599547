// The stage: fitting the design area to screens of every shape, coordinate conversion, settings.
#include <gtest/gtest.h>

#include "platform/Bitmap.h"
#include "platform/Log.h"
#include "platform/Stage.h"

using pb::Point;
using pb::Stage;

namespace {

// Checks how a Stage fits its 1024 x 768 design area to a screen, converts points both ways,
// follows resizes and screens its settings. The tests run on one fixture, which silences tracing
// and collects the trace lines in `log`, so a test can tell that a bad value was reported without
// depending on the wording. Two aliases of the fixture only give the suites separate names.
class QuietLog : public ::testing::Test {
protected:
    void SetUp() override {
        pb::setTraceQuiet(true);
        pb::setTraceHook([this](const std::string& l) { log.push_back(l); });
    }
    void TearDown() override {
        // The hook captured this fixture's pointer. Left installed, it would push into a destroyed
        // vector at the next trace line after the test.
        pb::setTraceHook({});
        pb::setTraceQuiet(false);
    }
    std::vector<std::string> log;
};

using StageFit = QuietLog;
using StageSettings = QuietLog;

}  // namespace

TEST_F(StageFit, ScalesUniformlyAndCentresOnEveryScreenShape) {
    struct Case {
        const char* what;
        int w, h;
        // The scale is the smaller of w / 1024 and h / 768, and the offsets halve what is left
        // over. For 1920 x 1080 that is min(1.875, 1.40625); the area becomes 1440 wide, leaving
        // 480, so tx is 240.
        double scale, tx, ty;
    } cases[] = {
        {"design size", 1024, 768, 1.0, 0, 0},
        {"4:3 retina", 2048, 1536, 2.0, 0, 0},
        {"16:10", 1280, 800, 800.0 / 768, (1280 - 1024 * 800.0 / 768) / 2, 0},
        {"16:9", 1920, 1080, 1.40625, 240, 0},
        {"21:9", 2560, 1080, 1.40625, 560, 0},
        {"5:4, taller than 4:3", 1280, 1024, 1.25, 0, 32},
        {"portrait phone", 1080, 1920, 1080.0 / 1024, 0, (1920 - 768 * 1080.0 / 1024) / 2},
        {"small 16:9", 1366, 768, 1.0, 171, 0},
    };
    for (auto& c : cases) {
        auto stage = Stage::create(c.w, c.h);
        auto& m = stage->designToScreen();
        // Equal a and d with zero b and c mean a uniform scale without rotation or skew.
        EXPECT_DOUBLE_EQ(m.a, c.scale) << c.what;
        EXPECT_DOUBLE_EQ(m.d, c.scale) << c.what;
        EXPECT_EQ(m.b, 0) << c.what;
        EXPECT_EQ(m.c, 0) << c.what;
        EXPECT_NEAR(m.tx, c.tx, 1e-9) << c.what;
        EXPECT_NEAR(m.ty, c.ty, 1e-9) << c.what;
        EXPECT_EQ(stage->fullScreenWidth(), c.w) << c.what;
        EXPECT_EQ(stage->fullScreenHeight(), c.h) << c.what;
        // The design size stays what the app lays out in, whatever the screen.
        EXPECT_EQ(stage->stageWidth(), 1024) << c.what;
        EXPECT_EQ(stage->stageHeight(), 768) << c.what;
        // The design area fills one axis exactly and is centred on the other.
        Point tl = stage->stageToScreen({0, 0}), br = stage->stageToScreen({1024, 768});
        EXPECT_NEAR(tl.x, c.w - br.x, 1e-9) << c.what;
        EXPECT_NEAR(tl.y, c.h - br.y, 1e-9) << c.what;
        // One axis is enough, because only 4:3 screens are filled on both.
        EXPECT_TRUE(std::abs(br.x - tl.x - c.w) < 1e-9 || std::abs(br.y - tl.y - c.h) < 1e-9) << c.what;
    }
}

TEST_F(StageFit, ScreenCornersShowTheMarginsBesideTheDesignArea) {
    // The visible design x range of a 16:9 screen reaches about 171 left of 0 and right of 1024.
    auto stage = Stage::create(1920, 1080);
    // Corner (0, 0) lies 240 screen pixels left of the design area, hence -240 / 1.40625, about
    // -170.7 design units.
    Point left = stage->screenToStage({0, 0});
    Point right = stage->screenToStage({1920, 1080});
    EXPECT_NEAR(left.x, -240 / 1.40625, 1e-9);
    EXPECT_NEAR(right.x, 1024 + 240 / 1.40625, 1e-9);
    EXPECT_NEAR(left.y, 0, 1e-9);
    EXPECT_NEAR(right.y, 768, 1e-9);
    // Round trip of an arbitrary point.
    Point p = stage->screenToStage(stage->stageToScreen({-100.5, 333.25}));
    // The point lies left of the design area, so the round trip also shows that neither conversion
    // clamps.
    EXPECT_NEAR(p.x, -100.5, 1e-9);
    EXPECT_NEAR(p.y, 333.25, 1e-9);
}

TEST_F(StageFit, ResizeRefitsAndTellsListenersOnlyOnChange) {
    auto stage = Stage::create(1024, 768);
    int resizes = 0;
    stage->addEventListener(pb::Event::RESIZE, [&](pb::Event&) { ++resizes; }, &resizes);
    stage->setScreenSize(1920, 1080);
    EXPECT_EQ(resizes, 1);
    EXPECT_DOUBLE_EQ(stage->fitScale(), 1.40625);
    // Repeating the current size must not dispatch a second RESIZE.
    stage->setScreenSize(1920, 1080);
    EXPECT_EQ(resizes, 1);
    // A minimised window reports 0 x 0: the last usable fit stays.
    stage->setScreenSize(0, 0);
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(stage->fullScreenWidth(), 1920);
    EXPECT_DOUBLE_EQ(stage->fitScale(), 1.40625);
    EXPECT_FALSE(log.empty());
}

TEST_F(StageFit, UnusableStartSizeFallsBackToTheDesignSize) {
    auto stage = Stage::create(0, -5);
    EXPECT_EQ(stage->fullScreenWidth(), 1024);
    EXPECT_EQ(stage->fullScreenHeight(), 768);
    EXPECT_DOUBLE_EQ(stage->fitScale(), 1.0);
    EXPECT_FALSE(log.empty());
}

TEST_F(StageFit, DescendantsFindTheStageAndLoseItWhenRemoved) {
    auto stage = Stage::create();
    EXPECT_EQ(stage->stage(), stage.get());
    auto box = std::make_shared<pb::DisplayObjectContainer>();
    auto leaf = pb::Bitmap::create(pb::BitmapData::create(2, 2));
    box->addChild(leaf);
    // A parent chain that does not end in a stage gives null.
    EXPECT_EQ(leaf->stage(), nullptr);
    stage->addChild(box);
    EXPECT_EQ(leaf->stage(), stage.get());
    // Only the box is detached; the leaf loses the stage through its parent.
    stage->removeChild(box);
    EXPECT_EQ(leaf->stage(), nullptr);
}

TEST_F(StageSettings, FrameRateAndQualityKeepValidValuesOnly) {
    auto stage = Stage::create();
    EXPECT_EQ(stage->frameRate(), 30);
    stage->setFrameRate(4);
    EXPECT_EQ(stage->frameRate(), 4);
    // NaN fails every ordered comparison, so it needs its own case beside the range limits. One
    // check after the loop is enough, since nothing sets 4 again.
    for (double bad : {0.0, -1.0, 5000.0, std::nan("")}) stage->setFrameRate(bad);
    EXPECT_EQ(stage->frameRate(), 4);

    stage->setQuality("LOW");
    EXPECT_EQ(stage->quality(), "low");
    stage->setQuality("8x8linear");
    EXPECT_EQ(stage->quality(), "8x8linear");
    stage->setQuality("best");
    EXPECT_EQ(stage->quality(), "best");
    // Earlier calls may have traced already, so only growth from here counts.
    size_t lines = log.size();
    stage->setQuality("ultra");
    EXPECT_EQ(stage->quality(), "best");
    EXPECT_GT(log.size(), lines);
}
