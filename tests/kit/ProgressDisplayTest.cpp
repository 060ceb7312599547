// The progress bar glides to each value from where it stands, its edge strip rides the fill's
// right end, the target reads back during a glide, and destroy disposes the bar's picture. The
// title banner centres the global title picture and owns (and disposes) its copy.
#include <gtest/gtest.h>

#include "KitAppFixture.h"
#include "asData/clsGlobalConstants.h"
#include "kit/ProgressDisplay.h"
#include "kit/clsTitleBar.h"
#include "platform/Clock.h"

using pb::Clock;

namespace {

class ProgressDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::reset();
        image = pb::BitmapData::create(800, 75);
        bar = ProgressDisplay::create(image, 0x6DE02B, 13, 15, 0x5E9543, 2);
    }
    void TearDown() override { Clock::reset(); }
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.01) Clock::advance(0.01);
    }
    double fillWidth() const { return 774 * bar->shownScale(); }

    pb::BitmapDataPtr image;
    std::shared_ptr<ProgressDisplay> bar;
};

TEST_F(ProgressDisplayTest, NewBarIsEmptyWithTheEdgeAtTheLeftOfTheFillArea) {
    EXPECT_EQ(bar->shownScale(), 0);
    EXPECT_DOUBLE_EQ(bar->edge()->x(), 13);
    EXPECT_DOUBLE_EQ(bar->edge()->y(), 15);
    EXPECT_DOUBLE_EQ(bar->edge()->height(), 45);
    EXPECT_DOUBLE_EQ(bar->edge()->width(), 2);
    EXPECT_EQ(bar->numChildren(), 3);
    EXPECT_EQ(bar->getChildAt(0), bar->fill());  // fill under edge under the frame
}

TEST_F(ProgressDisplayTest, GlidesLinearlyToTheValueAndTheEdgeFollows) {
    bar->setScale(0.5);
    run(0.25);
    EXPECT_NEAR(bar->shownScale(), 0.25, 0.02);
    EXPECT_DOUBLE_EQ(bar->scale(), 0.5);  // the target, not the shown value
    run(0.3);
    EXPECT_NEAR(fillWidth(), 387, 1e-6);
    EXPECT_NEAR(bar->edge()->x(), 400, 1e-6);
}

TEST_F(ProgressDisplayTest, ANewValueDuringAGlideGoesOnFromWhereItStandsOverAFullDuration) {
    bar->setScale(0.3);
    run(0.2);
    const double at = bar->shownScale();
    ASSERT_NEAR(at, 0.12, 0.02);
    bar->setScale(0.6);
    Clock::advance(0.01);
    EXPECT_GE(bar->shownScale(), at);  // never back to 0
    run(0.4);
    EXPECT_LT(bar->shownScale(), 0.6);  // still gliding after 0.41 s
    run(0.1);
    EXPECT_NEAR(bar->shownScale(), 0.6, 1e-9);
}

TEST_F(ProgressDisplayTest, ResetAndDestroy) {
    bar->setScale(1);
    run(0.2);
    bar->reset();
    EXPECT_EQ(bar->shownScale(), 0);
    EXPECT_EQ(bar->scale(), 0);
    run(0.5);
    EXPECT_EQ(bar->shownScale(), 0);  // the glide ended with the reset
    bar->setScale(0.5);
    bar->destroy();
    EXPECT_TRUE(image->disposed());
    EXPECT_EQ(bar->numChildren(), 0);
    run(0.6);  // a glide cut off by destroy touches nothing
}

class TitleBarTest : public KitAppFixture {};

TEST_F(TitleBarTest, CentresTheTitlePictureAndDisposesItsCopy) {
    auto banner = clsTitleBar::create(main.get(), "Whack-a-Radish", main->gc->pages_TitleText);
    ASSERT_TRUE(banner->Background && banner->Background->bitmapData());
    const auto& bg = *banner->Background;
    EXPECT_GT(bg.width(), 0);
    EXPECT_DOUBLE_EQ(bg.x(), -bg.width() / 2);
    EXPECT_DOUBLE_EQ(bg.y(), -bg.height() / 2);
    EXPECT_DOUBLE_EQ(banner->txtText->y(), -1);
    EXPECT_EQ(banner->getChildAt(1), banner->txtText);
    auto picture = bg.bitmapData();
    banner->destroy();
    EXPECT_TRUE(picture->disposed());
    EXPECT_FALSE(GlobalData::getSheetBitmap("Games_TitleBackground")->disposed());  // the sheet is untouched
    EXPECT_EQ(banner->numChildren(), 0);
}

}  // namespace
