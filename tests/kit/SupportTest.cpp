// Numeric and data helpers: random whole numbers, lines and cubic Bezier values, deep copies.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/clsSupport.h"

namespace {

// Every test here ends by setting an empty function as the random source, so a fixed draw never
// carries over into tests that use real random numbers.
class RandomSource : public ::testing::Test {
protected:
    void TearDown() override { clsSupport::setRandomSource({}); }
    // The lambda holds u by value, so the source stays valid after this call returns and gives the
    // same number on each draw.
    static void draws(double u) {
        clsSupport::setRandomSource([u] { return u; });
    }
};

TEST_F(RandomSource, RandomWholeNumbersByBoundsAndMode) {
    const double top = std::nextafter(1.0, 0.0);
    struct Case {
        double a, b, u;
        int mode;
        double out;
    };
    // Both modes scale the draw by the span plus one: 1..3 at 0.5 gives 1 + 0.5 * 3 = 2.5. Mode 1
    // then floors, so 500 + 401 * top lands just under 901 and gives 900. The negative rows tell
    // flooring from truncation, which would turn -4.34 into -4.
    for (const auto& c : std::vector<Case>{
             {500, 900, 0, 1, 500},
             {500, 900, top, 1, 900},
             {0, 360, top, 1, 360},
             {-5, 5, 0, 1, -5},
             {-5, 5, 0.06, 1, -5},  // -5 + 0.66 rounds down
             {-5, 5, 0.5, 1, 0},    // -5 + 5.5 = 0.5
             {-5, -4, 0.35, 1, -5}, // -4.3 rounds down to -5
             {5, 2, 0, 1, 2},       // bounds in either order
             {5, 2, top, 1, 5},
             {3, 3, 0.9, 1, 3},
             {2.5, 2.5, 0.9, 1, 2.5},  // equal bounds come back unrounded
             {1, 3, 0.5, 0, 2.5},      // another mode: not rounded
         }) {
        draws(c.u);
        EXPECT_DOUBLE_EQ(clsSupport::randomEX(c.a, c.b, c.mode), c.out) << c.a << "," << c.b << " u=" << c.u;
    }
}

TEST(Support, LinesAndBezierCurvesWithTheEndBeforeTheControls) {
    auto p = clsSupport::GetPointOnLineFromPointsPercentage({0, 0}, {10, 20}, 0.25);
    EXPECT_DOUBLE_EQ(p.x, 2.5);
    EXPECT_DOUBLE_EQ(p.y, 5);
    // The fraction is not clamped: 1.5 runs on past the end point.
    p = clsSupport::GetPointOnLineFromPointsPercentage({0, 0}, {10, 20}, 1.5);
    EXPECT_DOUBLE_EQ(p.x, 15);
    EXPECT_DOUBLE_EQ(p.y, 30);

    // The message box's pop-in scales.
    const std::vector<double> scales = {1.0208333, 1.0333333, 1.0375, 1.0333333, 1.0208333, 1};
    // Steps count from 1, with t = step / 6. Start and end are both 1 and both controls 1.05, so
    // the value is 1 + 0.15 * t * (1 - t): step 1 gives 1 + 0.15 * 5/36 = 1.0208333.
    for (int step = 1; step <= 6; ++step) {
        auto b = clsSupport::GetBezierPoint({1, 0}, {1, 0}, {1.05, 0}, {1.05, 0}, 6, step);
        EXPECT_NEAR(b.x, scales[step - 1], 1e-7) << step;
        EXPECT_DOUBLE_EQ(b.y, 0);
    }
    // An asymmetric curve tells the end from the controls: (1-t)^3 P0 + 3(1-t)^2 t P1 + 3(1-t) t^2 P2 + t^3 P3.
    for (double t : {0.0, 0.3, 1.0, 1.2}) {
        const double u = 1 - t;
        const double expected = u * u * u * 0 + 3 * u * u * t * 2 + 3 * u * t * t * 5 + t * t * t * 10;
        EXPECT_NEAR(clsSupport::GetBezier2DPercentage(0, 10, 2, 5, t), expected, 1e-12) << t;
    }
    EXPECT_DOUBLE_EQ(clsSupport::GetBezier2DPercentage(0, 0, 1, 1, 0.5), 0.75);
    EXPECT_DOUBLE_EQ(clsSupport::GetBezier2DPercentage(0, 0, 1, 1, 1), 0);
    // Angles are converted as they stand, without wrapping, unlike Utils::toRadians, which turns
    // -90 into 3 * pi / 2.
    EXPECT_DOUBLE_EQ(clsSupport::ToRadians(720), 4 * M_PI);
    EXPECT_DOUBLE_EQ(clsSupport::ToRadians(-90), -M_PI / 2);
}

TEST(Support, DeepCopiesAreIndependentAtEveryLevel) {
    nlohmann::json strings = {{"Msgbox_Download", {{"Title", "Download"}, {"Prompt", "Get {LANG}?"}}}, {"Ok", "Ok"}};
    nlohmann::json copy = clsSupport::copyObject(strings);
    copy["Msgbox_Download"]["Prompt"] = "Get Spanish?";
    copy["Ok"] = "Yes";
    EXPECT_EQ(strings["Msgbox_Download"]["Prompt"], "Get {LANG}?");
    EXPECT_EQ(strings["Ok"], "Ok");
    EXPECT_TRUE(copy.is_object());
    EXPECT_FALSE(clsSupport::getAppVersion().empty());
}

}  // namespace
