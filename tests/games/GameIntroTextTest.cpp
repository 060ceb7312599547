// The intro title holds, then moves and shrinks to its end over its steps, fades from its
// fade-out step, vanishes after the last step and calls the start-game callback on its step only;
// a fade-out step at or past the last step is lowered instead of dividing by zero.
#include <gtest/gtest.h>

#include <cmath>

#include "games/clsGameIntroText.h"
#include "platform/Clock.h"
#include "kit/KitAppFixture.h"

namespace {

class GameIntroTextTest : public KitAppFixture {
protected:
    std::shared_ptr<clsGameIntroText> make(int fadeOutOnStep, int startStep) {
        auto title = std::make_shared<clsGameIntroText>(main.get(), "Go!", main->gc->pages_GameFinale_Text,
                                                        pb::Point{512, 384}, pb::Point{512, 40}, 30, 10, 1000,
                                                        fadeOutOnStep, startStep, [this] { startedAt.push_back(current->Step); });
        host->stage().addChild(title);
        current = title.get();
        return title;
    }
    // Steps frames until the title has left the frame list, noting each frame's step.
    void runOut(clsGameIntroText& t) {
        for (int i = 0; i < 200; ++i) {
            host->step();
            alphas.push_back(t.alpha());
            if (t.Step > 0 && !t.Animate) break;
        }
    }
    std::vector<int> startedAt;
    std::vector<double> alphas;
    clsGameIntroText* current = nullptr;
};

TEST_F(GameIntroTextTest, MovesShrinksFadesAndStartsTheGameOnItsStep) {
    struct Case { int fadeOut, startStep; double alphaAtStep1; std::vector<int> started; };
    for (const Case& c : {Case{8, 4, 1, {4}}, Case{0, 11, 0.9, {11}}, Case{8, 0, 1, {}}}) {
        SCOPED_TRACE(testing::Message() << "fade-out " << c.fadeOut << " start " << c.startStep);
        startedAt.clear();
        alphas.clear();
        auto t = make(c.fadeOut, c.startStep);
        const double h = t->height();
        t->StartTimer();
        const double t0 = pb::Clock::nowMs();
        for (int i = 0; i < 200 && t->Step == 0; ++i) host->step();
        EXPECT_GE(pb::Clock::nowMs() - t0, 1000);  // it held for its delay first
        EXPECT_DOUBLE_EQ(t->x(), 512);
        runOut(*t);
        EXPECT_EQ(t->Step, 11);
        EXPECT_EQ(t->alpha(), 0);
        EXPECT_NEAR(t->y(), 40, 1e-9);
        EXPECT_NEAR(t->scaleY() * h, 30, 1e-6);  // the end height
        EXPECT_EQ(startedAt, c.started);
        t->Reset();
        EXPECT_EQ(t->Step, 0);
        EXPECT_DOUBLE_EQ(t->scaleX(), 1);
        EXPECT_DOUBLE_EQ(t->y(), 384);
        t->destroy();
    }
}

TEST_F(GameIntroTextTest, AFadeOutStepAtTheLastStepIsLoweredAndLogged) {
    auto t = make(10, 0);
    t->StartTimer();
    runOut(*t);
    for (double a : alphas) EXPECT_FALSE(std::isnan(a));
    bool logged = false;
    for (const auto& line : trace) logged = logged || line.find("Intro title: fade-out step 10") != std::string::npos;
    EXPECT_TRUE(logged);
    t->destroy();
}

}  // namespace
