// Page-curl overlay: what each frame of a forward and a backward turn shows (against the fold
// geometry worked out independently), shades and border, filling, holding, pointer pass-through,
// release, and golden pictures of a few steps (PB_UPDATE_GOLDEN=1 rewrites tests/book/golden/).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "asData/clsGlobalConstants.h"
#include "book/clsPageTurn.h"
#include "platform/Bitmap.h"
#include "platform/CairoRenderer.h"
#include "platform/Log.h"
#include "platform/Event.h"
#include "platform/Graphics.h"
#include "platform/SdlHost.h"
#include "platform/SdlRenderer.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "shell/clsMain.h"
// Keeps the GL driver loaded to the end of the run, so its one-time allocations are suppressed by name.
#include "support/GlDriverPin.h"

using namespace pb;
namespace fs = std::filesystem;

namespace {

constexpr int W = 1366, H = 768, ARTX = -171;

struct Rgb {
    double r, g, b;
};

Rgb rgbOf(uint32_t argb) { return {double((argb >> 16) & 0xFF), double((argb >> 8) & 0xFF), double(argb & 0xFF)}; }

// The new page: position is readable from the colour (red grows with x, green with y) and the
// halves differ in blue; the old page is one flat colour.
Rgb newPageAt(double x, double y) {
    return {40 + 170 * (x - 0.5) / W, 40 + 170 * (y - 0.5) / H, x < W / 2.0 ? 220.0 : 140.0};
}
constexpr uint32_t kOld = 0xFFC8C81E;

BitmapDataPtr gradientPage() {
    auto b = BitmapData::create(W, H, false, 0xFF000000);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            Rgb c = newPageAt(x + 0.5, y + 0.5);
            b->setPixel32(x, y, 0xFF000000 | uint32_t(std::lround(c.r)) << 16 | uint32_t(std::lround(c.g)) << 8 |
                                    uint32_t(std::lround(c.b)));
        }
    return b;
}

// A page object as the shell draws it: its art area spans x -171 to 1195 of its own coordinates.
std::shared_ptr<Sprite> pageObject(const BitmapDataPtr& art) {
    auto page = Sprite::create();
    auto bmp = Bitmap::create(art);
    bmp->setX(ARTX);
    page->addChild(bmp);
    return page;
}

// Rotates v back by `deg` (clockwise on screen is positive).
Point unturn(Point v, double deg) {
    double r = deg * M_PI / 180, c = std::cos(r), s = std::sin(r);
    return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

enum class Where { In, Out, Edge };
Where inside(Point p, double x, double y, double w, double h, double margin) {
    if (p.x > x + margin && p.x < x + w - margin && p.y > y + margin && p.y < y + h - margin) return Where::In;
    if (p.x < x - margin || p.x > x + w + margin || p.y < y - margin || p.y > y + h + margin) return Where::Out;
    return Where::Edge;
}

// Alpha of the fold shade at distance s along the shade layer's x axis, before the layer alpha.
double shadeAt(double s) {
    double r = (s / 1638.4 + 0.5) * 255;
    if (r <= 85 || r >= 170) return 0;
    if (r <= 125) return 0.4 * (r - 85) / 40;
    return 0.4 * (170 - r) / 45;
}

// The cast shadow's extra turn at progress p, as a closed polynomial.
double shadowOffset(double p) { return -11.9 * p * p * p + 8.25 * p * p + 3.75 * p - 0.25; }

class PageTurnTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedSlow = clsMain::isSlow;
        clsMain::isSlow = false;
        main = std::make_shared<clsMain>();
        main->gc = std::make_shared<clsGlobalConstants>([](const std::string&) { return nullptr; });
    }
    void TearDown() override { clsMain::isSlow = savedSlow; }

    // The shell's children as a turn sees them: the still picture of the page left, the overlay above.
    std::shared_ptr<clsPageTurn> makeTurn(int dir, const BitmapDataPtr& newArt, bool slow = false) {
        clsMain::isSlow = slow;
        root = Sprite::create();
        oldPage = Sprite::create();
        oldPage->graphics().beginFill(kOld & 0xFFFFFF);
        oldPage->graphics().drawRect(0, 0, W, H);
        oldPage->graphics().endFill();
        oldPage->setX(ARTX);
        root->addChild(oldPage);
        auto turn = std::make_shared<clsPageTurn>(main.get(), dir, W, H, ARTX);
        root->addChild(turn);
        turn->InitializeHelperObjects();
        turn->InitializeDO(pageObject(newArt));
        return turn;
    }
    BitmapDataPtr render() const {
        auto out = BitmapData::create(W, H, false, 0xFF000000);
        out->draw(*root, Matrix::translation(-ARTX, 0), nullptr, nullptr, false);
        return out;
    }

    // What the turn must show at the centre of pixel (ix, iy) at progress p, from the fold
    // geometry alone; false where the pixel lies too near an edge to be exact.
    bool expected(int dir, double p, bool shadows, int ix, int iy, Rgb& out, char& kind) const {
        const double m = 3, pw = W / 2.0, pwh = pw + H;
        const Point P{pw, H / 2.0 + pw + H / 2.0};
        const Point v{ix + 0.5 - P.x, iy + 0.5 - P.y};
        const double fold = dir * 45 * (1 - p), leaf = 2 * fold;
        const double s = unturn(v, fold).x;  // across the fold, positive to its right
        if (std::fabs(s) < m) return false;
        const Rgb old = rgbOf(kOld);
        if (dir * s > 0) {  // the uncovered side: the half that lies still
            double sx = dir > 0 ? 0 : -pw;
            Where w = inside(v, sx, -pwh, pw, H, m);
            if (w == Where::Edge) return false;
            if (w == Where::Out) {
                out = old;
                kind = 'o';
                return true;
            }
            Rgb c = newPageAt(ix + 0.5, iy + 0.5);
            double a = shadows ? 3 * p * (1 - p) * shadeAt(s) : 0;
            out = {c.r * (1 - a), c.g * (1 - a), c.b * (1 - a)};
            kind = 's';
            return true;
        }
        // The leaf's side: the other half turned by the leaf angle, over the old page.
        const double fx = dir > 0 ? -pw : 0;
        const double border = shadows ? 2 : 0;
        Point u = unturn(v, leaf);
        Where w = inside(u, fx, -pwh, pw, H, m + border);
        if (w == Where::In) {
            out = newPageAt(u.x + P.x, u.y + P.y);
            kind = 'l';
            return true;
        }
        if (inside(u, fx, -pwh, pw, H, m) != Where::Out) return false;
        out = old;
        kind = 'o';
        if (shadows) {
            Where sh = inside(unturn(v, leaf - dir * shadowOffset(p)), fx, -pwh, pw, H, m);
            if (sh == Where::Edge) return false;
            if (sh == Where::In) {
                out = {old.r * 0.75, old.g * 0.75, old.b * 0.75};
                kind = 'c';
            }
        }
        return true;
    }

    // Checks a grid of pixels against the geometry; counts what each sample showed.
    void checkFrame(int dir, double p, bool shadows, const BitmapData& got, std::map<char, int>& seen) {
        int bad = 0;
        for (int iy = 2; iy < H; iy += 13)
            for (int ix = 3; ix < W; ix += 13) {
                Rgb want;
                char kind;
                if (!expected(dir, p, shadows, ix, iy, want, kind)) continue;
                Rgb c = rgbOf(got.getPixel32(ix, iy));
                if (std::fabs(c.r - want.r) > 4 || std::fabs(c.g - want.g) > 4 || std::fabs(c.b - want.b) > 4) {
                    if (++bad <= 3)
                        ADD_FAILURE() << "dir " << dir << " p " << p << " pixel (" << ix << "," << iy << ") kind "
                                      << kind << ": got " << c.r << "," << c.g << "," << c.b << " want " << want.r
                                      << "," << want.g << "," << want.b;
                }
                ++seen[kind];
            }
        EXPECT_EQ(bad, 0) << "dir " << dir << " p " << p;
    }

    // One step of the shell's page-turn driver: nothing while paused, otherwise the next progress.
    static bool driverStep(clsPageTurn& t, bool paused, double step = 0.04) {
        if (paused || t.percentage >= 1) return false;
        t.redraw(t.percentage + step < 1 ? t.percentage + step : 1);
        return true;
    }

    bool savedSlow = true;
    std::shared_ptr<clsMain> main;
    std::shared_ptr<Sprite> root, oldPage;
};

TEST_F(PageTurnTest, EveryFrameOfATurnShowsTheFoldGeometry) {
    auto art = gradientPage();
    for (bool slow : {false, true})
        for (int dir : {1, -1}) {
            SCOPED_TRACE(std::string(slow ? "slow " : "") + (dir > 0 ? "forward" : "backward"));
            auto turn = makeTurn(dir, art, slow);
            std::map<char, int> seen;
            checkFrame(dir, 0, !slow, *render(), seen);
            EXPECT_EQ(seen['s'] + seen['l'], 0) << "progress 0 shows only the old page";
            int frames = 0;
            while (driverStep(*turn, false)) {
                ++frames;
                // Slow runs are checked on every third frame and the last; the geometry is the same.
                if (slow && frames % 3 && turn->percentage < 1) continue;
                checkFrame(dir, turn->percentage, !slow, *render(), seen);
            }
            EXPECT_EQ(frames, 25);
            EXPECT_EQ(turn->percentage, 1.0);
            EXPECT_GT(seen['s'], 1000);
            EXPECT_GT(seen['l'], 1000);
            EXPECT_GT(seen['o'], 1000);
            if (!slow) {
                EXPECT_GT(seen['c'], 10) << "the cast shadow shows beside the leaf";
            }
        }
}

TEST_F(PageTurnTest, TheEndShowsTheNewPageExactlyAndTheStartShowsNothing) {
    auto art = gradientPage();
    for (int dir : {1, -1}) {
        auto turn = makeTurn(dir, art);
        auto start = render();
        for (int y = 0; y < H; y += 7)
            for (int x = 0; x < W; x += 7) ASSERT_EQ(start->getPixel32(x, y), kOld) << x << "," << y;
        turn->redraw(1);
        auto end = render();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(end->getPixel32(x, y), art->getPixel32(x, y)) << "dir " << dir << " at " << x << "," << y;
    }
}

TEST_F(PageTurnTest, LayerStateAtChosenProgress) {
    struct Case {
        int dir;
        double p;
    };
    auto art = gradientPage();
    for (Case c : {Case{1, 0.5}, Case{-1, 0.5}, Case{1, 0.2}, Case{-1, 0.84}, Case{1, 1}, Case{1, 1.5}, Case{-1, -0.5}}) {
        SCOPED_TRACE("dir " + std::to_string(c.dir) + " p " + std::to_string(c.p));
        auto t = makeTurn(c.dir, art);
        t->redraw(c.p);
        const double fold = c.dir * 45 * (1 - c.p);
        auto norm = [](double a) { return std::remainder(a, 360.0); };
        EXPECT_NEAR(norm(t->FlippingPage->rotation()), norm(2 * fold), 1e-9);
        EXPECT_NEAR(t->StationaryPageMask->rotation(), fold, 1e-9);
        EXPECT_NEAR(t->FlippingPageMask->rotation(), fold, 1e-9);
        EXPECT_NEAR(t->StationaryShadow->rotation(), fold, 1e-9);
        EXPECT_NEAR(t->OutsideShadowMask->rotation(), fold, 1e-9);
        EXPECT_NEAR(norm(t->OutsideShadow->rotation()), norm(2 * fold - c.dir * shadowOffset(c.p)), 1e-9);
        double pc = std::clamp(c.p, 0.0, 1.0);
        EXPECT_EQ(t->percentage, pc);
        EXPECT_NEAR(t->StationaryShadow->alpha(), std::clamp(3 * c.p * (1 - c.p), 0.0, 1.0), 1e-12);
        EXPECT_NEAR(t->FlippingPageBorder->alpha(), 0.4 * (1 - pc), 1e-12);
        // Turned layers stay pure rotations about the pivot.
        for (DisplayObject* l : {(DisplayObject*)t->StationaryPage.get(), (DisplayObject*)t->FlippingPage.get(),
                                 (DisplayObject*)t->OutsideShadow.get(), (DisplayObject*)t->FlippingPageMask.get()}) {
            EXPECT_EQ(l->x(), 683);
            EXPECT_EQ(l->y(), 683 + 768);
            EXPECT_EQ(l->scaleX(), 1);
            EXPECT_EQ(l->scaleY(), 1);
        }
    }
    // Half way: 45 degrees of leaf, the shadow 2.2 degrees behind it, shade 0.75, border 0.2.
    auto t = makeTurn(1, art);
    t->redraw(0.5);
    EXPECT_NEAR(t->FlippingPage->rotation(), 45, 1e-9);
    EXPECT_NEAR(t->OutsideShadow->rotation(), 45 - 2.2, 1e-9);
    EXPECT_NEAR(t->StationaryShadow->alpha(), 0.75, 1e-12);
    EXPECT_NEAR(t->FlippingPageBorder->alpha(), 0.2, 1e-12);

    // An art area of odd size: the geometry keeps the halves, the pictures are cut to whole pixels.
    auto odd = std::make_shared<clsPageTurn>(main.get(), 1, 1365, 767.5, -170);
    EXPECT_EQ(odd->pivot, (Point{682.5, 383.75 + 682.5 + 383.75}));
    EXPECT_EQ(odd->pageWidthHeight, 682.5 + 767.5);
    EXPECT_EQ(odd->NextPageLeft->width(), 682);
    EXPECT_EQ(odd->NextPageRight->height(), 767);
    EXPECT_EQ(odd->x(), -170);
}

// The shade's stops are the same in both directions: its peak lies 16 px to the left of the fold
// in the layer's turned axes, so a backward turn is darker 100 px into its uncovered side than a
// forward one (0.202 against 0.180 at half way).
TEST_F(PageTurnTest, FoldShadeIsNotMirroredOnABackwardTurn) {
    auto art = gradientPage();
    for (int dir : {1, -1}) {
        auto t = makeTurn(dir, art);
        t->redraw(0.5);
        auto got = render();
        const double fold = dir * 22.5 * M_PI / 180, pw = 683, py = 683 + 768;
        for (double s : {dir * 16.0, dir * 100.0, dir * 200.0}) {
            // The point s px across the fold, 900 px up along it.
            double x = pw + s * std::cos(fold) + 900 * std::sin(fold);
            double y = py + s * std::sin(fold) - 900 * std::cos(fold);
            int ix = int(std::floor(x)), iy = int(std::floor(y));
            ASSERT_TRUE(ix >= 0 && ix < W && iy >= 0 && iy < H);
            double a = 0.75 * shadeAt(s);
            Rgb want = newPageAt(ix + 0.5, iy + 0.5);
            Rgb c = rgbOf(got->getPixel32(ix, iy));
            EXPECT_NEAR(c.b, want.b * (1 - a), 4) << "dir " << dir << " s " << s;
        }
    }
    EXPECT_NEAR(0.75 * shadeAt(-100), 0.202, 0.001);
    EXPECT_NEAR(0.75 * shadeAt(100), 0.180, 0.001);
}

TEST_F(PageTurnTest, BorderFramesTheLeafAndFadesAsItLands) {
    auto art = gradientPage();
    auto t = makeTurn(1, art);
    // At rest the frame lies exactly over the leaf's picture.
    Rect b = t->FlippingPageBorder->getBounds(t->FlippingPage.get());
    EXPECT_EQ(b, (Rect{-683, -1451, 683, 768}));
    t->redraw(0.5);
    auto got = render();
    // One pixel inside the leaf's outer edge, on a part of it that shows: darker than the page
    // below the frame by the frame's alpha 0.2 (blurred a little by the turn).
    const Point P{683, 1451};
    int checked = 0;
    for (double ly = -1451 + 100; ly < -683 - 100; ly += 50) {
        Point local{-683 + 1, ly};
        double r = 45 * M_PI / 180;
        Point q{P.x + local.x * std::cos(r) - local.y * std::sin(r), P.y + local.x * std::sin(r) + local.y * std::cos(r)};
        if (q.x < 2 || q.x > W - 2 || q.y < 2 || q.y > H - 2) continue;
        if (unturn({q.x - P.x, q.y - P.y}, 22.5).x > -5) continue;  // cut by the fold
        Rgb under = newPageAt(local.x + P.x, local.y + P.y);
        Rgb c = rgbOf(got->getPixel32(int(q.x), int(q.y)));
        EXPECT_LT(c.b, under.b * 0.92) << "frame at " << q.x << "," << q.y;
        EXPECT_GT(c.b, under.b * 0.75) << "frame at " << q.x << "," << q.y;
        ++checked;
    }
    EXPECT_GT(checked, 3);
}

TEST_F(PageTurnTest, SlowDeviceMakesNoShadesNoBorderAndNoSmoothing) {
    auto art = gradientPage();
    auto slow = makeTurn(1, art, true);
    EXPECT_FALSE(slow->useShadows);
    EXPECT_FALSE(slow->StationaryShadow);
    EXPECT_FALSE(slow->OutsideShadow);
    EXPECT_FALSE(slow->OutsideShadowMask);
    EXPECT_FALSE(slow->FlippingPageBorder);
    EXPECT_FALSE(slow->StationaryPageBitmap->smoothing());
    EXPECT_FALSE(slow->FlippingPageBitmap->smoothing());
    EXPECT_EQ(slow->numChildren(), 4);
    slow->redraw(0.5);
    EXPECT_NEAR(slow->FlippingPage->rotation(), 45, 1e-9);

    auto fast = makeTurn(1, art, false);
    EXPECT_TRUE(fast->useShadows);
    EXPECT_TRUE(fast->StationaryPageBitmap->smoothing());
    EXPECT_TRUE(fast->FlippingPageBitmap->smoothing());
    // Bottom to top as the layers are stacked.
    std::vector<std::string> names;
    for (auto& c : fast->children()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"StationaryPage", "StationaryPageMask", "StationaryShadow",
                                               "OutsideShadow", "OutsideShadowMask", "FlippingPage",
                                               "FlippingPageMask"}));
}

TEST_F(PageTurnTest, FillingFromAPictureOrAPageObjectGivesTheSameHalves) {
    auto art = gradientPage();
    for (int dir : {1, -1}) {
        clsMain::isSlow = false;
        auto fromPicture = std::make_shared<clsPageTurn>(main.get(), dir);
        fromPicture->InitializeHelperObjects();
        fromPicture->Initialize(art);

        // A hidden page object with a clip window of its own, drawn from its art area.
        auto page = pageObject(art);
        page->setVisible(false);
        const Rect window{-171, 0, 1366, 700};
        page->setScrollRect(window);
        auto fromObject = std::make_shared<clsPageTurn>(main.get(), dir);
        fromObject->InitializeHelperObjects();
        fromObject->InitializeDO(page);
        ASSERT_TRUE(page->scrollRect());
        EXPECT_EQ(*page->scrollRect(), window) << "the page's own clip window is put back";

        for (auto* t : {fromPicture.get(), fromObject.get()}) {
            ASSERT_EQ(t->NextPageLeft->width(), 683);
            ASSERT_EQ(t->NextPageLeft->height(), 768);
            for (int y = 0; y < H; y += 5)
                for (int x = 0; x < 683; x += 5) {
                    ASSERT_EQ(t->NextPageLeft->getPixel32(x, y), art->getPixel32(x, y)) << x << "," << y;
                    ASSERT_EQ(t->NextPageRight->getPixel32(x, y), art->getPixel32(x + 683, y)) << x << "," << y;
                }
            // Forward the right half lies still and the left half turns; backward the other way.
            EXPECT_EQ(t->StationaryPageBitmap->bitmapData(), dir > 0 ? t->NextPageRight : t->NextPageLeft);
            EXPECT_EQ(t->FlippingPageBitmap->bitmapData(), dir > 0 ? t->NextPageLeft : t->NextPageRight);
            EXPECT_EQ(t->percentage, 0);
        }
    }
}

TEST_F(PageTurnTest, WithoutAPictureTheHalvesStayTransparent) {
    auto t = makeTurn(1, gradientPage());
    auto empty = std::make_shared<clsPageTurn>(main.get(), 1);
    empty->InitializeHelperObjects();
    empty->InitializeDO(nullptr);
    empty->Initialize(nullptr);
    EXPECT_EQ(empty->NextPageLeft->getPixel32(300, 300), 0u);
    EXPECT_EQ(empty->NextPageRight->getPixel32(300, 300), 0u);
    // Swapped in over the old page, a turn without a picture shows the old page throughout:
    // no shade falls on a leaf that is not there.
    root->removeChild(t);
    root->addChild(empty);
    for (double p : {0.3, 0.5, 0.8, 1.0}) {
        empty->redraw(p);
        auto got = render();
        for (int y = 0; y < H; y += 9)
            for (int x = 0; x < W; x += 9) ASSERT_EQ(got->getPixel32(x, y), kOld) << "p " << p << " at " << x << "," << y;
    }
}

TEST_F(PageTurnTest, APausedTurnHoldsWhereItIs) {
    auto t = makeTurn(1, gradientPage());
    const std::vector<bool> paused = {false, false, true, true, true, false, true, false};
    std::vector<double> seen;
    for (bool p : paused) {
        RenderList before;
        root->collect(before, RenderState{});
        // Frames pass over the overlay; it keeps no time of its own.
        Event frame(Event::ENTER_FRAME);
        t->broadcast(frame);
        bool moved = driverStep(*t, p);
        RenderList after;
        root->collect(after, RenderState{});
        EXPECT_EQ(moved, !p);
        EXPECT_EQ(before == after, p) << "a paused frame changes nothing, an unpaused one moves the leaf";
        seen.push_back(t->percentage);
    }
    EXPECT_NEAR(seen.back(), 0.16, 1e-12);
    EXPECT_EQ(seen[1], seen[4]);
}

TEST_F(PageTurnTest, FramesChangeOnlyTurnsAndAlphasNotPictures) {
    auto t = makeTurn(1, gradientPage());
    auto versionL = t->NextPageLeft->version(), versionR = t->NextPageRight->version();
    // The shade is transparent at progress 0: everything has been drawn once after the first step.
    driverStep(*t, false);
    render();
    auto shadeRasters = t->StationaryShadow->graphics().rasterCount();
    auto castRasters = t->OutsideShadow->graphics().rasterCount();
    auto borderRasters = t->FlippingPageBorder->graphics().rasterCount();
    while (driverStep(*t, false)) render();
    EXPECT_EQ(t->NextPageLeft->version(), versionL);
    EXPECT_EQ(t->NextPageRight->version(), versionR);
    EXPECT_EQ(t->StationaryShadow->graphics().rasterCount(), shadeRasters);
    EXPECT_EQ(t->OutsideShadow->graphics().rasterCount(), castRasters);
    EXPECT_EQ(t->FlippingPageBorder->graphics().rasterCount(), borderRasters);
}

TEST_F(PageTurnTest, PressesPassThroughTheOverlay) {
    auto t = makeTurn(1, gradientPage());
    t->redraw(0.5);
    // Over the uncovered new half, over the leaf, and over the old page.
    for (Point stage : {Point{1150, 700}, Point{500, 650}, Point{100, 100}}) {
        Point p{stage.x + ARTX, stage.y};
        bool blocked = false;
        auto hit = root->hitTarget(p, blocked);
        EXPECT_EQ(hit, oldPage) << "at " << stage.x << "," << stage.y;
    }
}

TEST_F(PageTurnTest, DestroyReleasesPicturesAndLayers) {
    auto art = gradientPage();
    const long before = DisplayObject::liveCount();
    {
        auto t = makeTurn(1, art);
        auto start = DisplayObject::liveCount();
        ASSERT_GT(start, before);
        t->redraw(0.6);
        auto left = t->NextPageLeft, right = t->NextPageRight;
        auto stationary = t->StationaryPage, flipping = t->FlippingPage;
        auto masks = {t->StationaryPageMask, t->FlippingPageMask, t->OutsideShadowMask, t->StationaryShadow,
                      t->OutsideShadow, t->FlippingPageBorder};
        t->destroy();
        EXPECT_EQ(t->parent(), nullptr);
        EXPECT_TRUE(left->disposed());
        EXPECT_TRUE(right->disposed());
        EXPECT_EQ(stationary->numChildren(), 0);
        EXPECT_EQ(flipping->numChildren(), 0);
        EXPECT_EQ(t->numChildren(), 0);
        for (auto& s : masks) EXPECT_TRUE(s->graphics().empty()) << s->name();
        EXPECT_EQ(stationary->mask(), nullptr);
        EXPECT_EQ(flipping->mask(), nullptr);
        // The old page is all that is left to draw.
        EXPECT_EQ(render()->getPixel32(900, 500), kOld);
        t->destroy();  // the owner may drop both overlays; a second call is harmless
        t->redraw(0.7);
        EXPECT_NEAR(t->percentage, 0.6, 1e-12);
        root.reset();
        oldPage.reset();
    }
    EXPECT_EQ(DisplayObject::liveCount(), before) << "nothing of the overlay outlives it";
}

// The stage back end draws the same folded and clipped pictures as the exact one.
TEST_F(PageTurnTest, StageBackEndShowsTheSameTurn) {
    pb::setTraceQuiet(true);
    SdlHost host(W, H);
    pb::setTraceQuiet(false);
    if (!host.ok()) GTEST_SKIP() << "no GL renderer here";
    SdlRenderer* r = host.renderer();
    auto art = gradientPage();
    for (int dir : {1, -1})
        for (double p : {0.28, 0.64}) {
            auto t = makeTurn(dir, art);
            t->redraw(p);
            RenderState st;
            st.matrix = Matrix::translation(-ARTX, 0);
            RenderList list;
            root->collect(list, st, true);
            auto want = BitmapData::create(W, H, false, 0xFF000000);
            CairoRenderer().render(list, *want);
            r->invalidate();
            ASSERT_TRUE(r->draw(list));
            auto got = r->readPixels();
            r->present();
            ASSERT_TRUE(got);
            ASSERT_EQ(got->width(), W);
            // Only anti-aliased edges of the turned pictures may differ.
            long over = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    uint32_t a = got->getPixel32(x, y), e = want->getPixel32(x, y);
                    for (int sh = 0; sh < 32; sh += 8)
                        if (std::abs(int((a >> sh) & 0xFF) - int((e >> sh) & 0xFF)) > 24) {
                            ++over;
                            break;
                        }
                }
            EXPECT_LT(over, W * H / 200) << "dir " << dir << " p " << p;
        }
}

// ---- Golden pictures of a few steps, on book-like pages ----

fs::path goldenDir() {
    const char* src = std::getenv("PB_SOURCE_DIR");
    return (src ? fs::path(src) / "tests/book" : fs::path(__FILE__).parent_path()) / "golden";
}

BitmapDataPtr paintedPage(uint32_t sky, uint32_t ground, uint32_t sun, uint32_t ink) {
    auto s = Sprite::create();
    auto& g = s->graphics();
    g.beginFill(sky);
    g.drawRect(0, 0, W, H);
    g.endFill();
    g.beginFill(ground);
    g.drawRect(0, 520, W, 248);
    g.endFill();
    g.beginFill(sun);
    g.drawCircle(1050, 170, 90);
    g.drawCircle(300, 600, 120);
    g.endFill();
    // Lines of "text" on both halves, so the turn of each half is easy to see.
    g.beginFill(ink);
    for (int i = 0; i < 6; ++i) {
        g.drawRect(90, 90 + i * 50, 480 - i * 30, 18);
        g.drawRect(780, 300 + i * 30, 420 - i * 40, 12);
    }
    g.endFill();
    auto b = BitmapData::create(W, H, false, 0xFF000000);
    b->draw(*s, Matrix{}, nullptr, nullptr, true);
    return b;
}

TEST_F(PageTurnTest, GoldenPicturesOfATurn) {
    auto oldArt = paintedPage(0x9AD0EC, 0x5DA130, 0xF6D743, 0x30406A);
    auto newArt = paintedPage(0xF4E3C1, 0xC87F4A, 0xE0524A, 0x1E3A2F);
    struct Step {
        int dir;
        double p;
        const char* name;
    };
    const bool update = std::getenv("PB_UPDATE_GOLDEN") && std::string(std::getenv("PB_UPDATE_GOLDEN")) == "1";
    for (Step st : {Step{1, 0.2, "pageturn_forward_020"}, Step{1, 0.52, "pageturn_forward_052"},
                    Step{1, 0.84, "pageturn_forward_084"}, Step{-1, 0.52, "pageturn_backward_052"}}) {
        auto t = makeTurn(st.dir, newArt);
        // The still picture of the page left lies under the overlay.
        auto still = Bitmap::create(oldArt);
        still->setX(ARTX);
        root->addChildAt(still, 1);
        t->redraw(st.p);
        auto got = render();
        fs::path path = goldenDir() / (std::string(st.name) + ".png");
        if (update) {
            fs::create_directories(path.parent_path());
            ASSERT_TRUE(got->savePng(path.string()));
            continue;
        }
        auto want = BitmapData::load(path.string());
        ASSERT_TRUE(want) << "missing golden " << path << " (run with PB_UPDATE_GOLDEN=1)";
        ASSERT_EQ(want->width(), W);
        ASSERT_EQ(want->height(), H);
        long off = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                uint32_t a = got->getPixel32(x, y), e = want->getPixel32(x, y);
                for (int sh = 0; sh < 32; sh += 8)
                    if (std::abs(int((a >> sh) & 0xFF) - int((e >> sh) & 0xFF)) > 8) {
                        ++off;
                        break;
                    }
            }
        if (off > W * H / 1000) {
            fs::path seen = fs::temp_directory_path() / (std::string(st.name) + ".png");
            got->savePng(seen.string());
            ADD_FAILURE() << st.name << ": " << off << " pixels differ; this run's picture: " << seen;
        }
    }
    if (update) GTEST_SKIP() << "golden pictures rewritten in " << goldenDir();
}

}  // namespace
