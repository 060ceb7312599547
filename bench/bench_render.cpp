// One 1366 x 768 frame (a full-screen picture and 30 turned, scaled 300 x 300 pictures) through the
// display tree on each back end, against the raw library drawing the same pictures and a memcpy
// of the frame; also an unchanged frame against a full redraw. Ratios are printed as counters.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/CairoRenderer.h"
#include "platform/SdlRenderer.h"
#include "platform/Sprite.h"
#include "GlWindow.h"

using namespace pb;

namespace {

constexpr int kW = 1366, kH = 768, kSprites = 30, kSide = 300;

struct Placement {
    double x, y, scale, rotation;
};

// The same pictures and placements for every contender.
struct Scene {
    BitmapDataPtr background;
    std::vector<BitmapDataPtr> pictures;
    std::vector<Placement> at;
    SpritePtr root;
    std::vector<SpritePtr> holders;

    Scene() {
        background = BitmapData::create(kW, kH, false, 0);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                reinterpret_cast<uint32_t*>(background->data() + y * background->stride())[x] =
                    0xFF000000u | uint32_t(x * 255 / kW) << 16 | uint32_t(y * 255 / kH) << 8 | 0x60;
        background->markChanged();
        root = Sprite::create();
        root->addChild(Bitmap::create(background));
        for (int i = 0; i < kSprites; ++i) {
            // A round sprite with a soft edge: transparent corners, like cut-out art.
            auto p = BitmapData::create(kSide, kSide, true, 0);
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x) {
                    double d = std::hypot(x - kSide / 2.0, y - kSide / 2.0) / (kSide / 2.0);
                    uint32_t a = d >= 1 ? 0 : d > 0.9 ? uint32_t((1 - d) * 10 * 255) : 255;
                    uint32_t c = 0xFF000000u | uint32_t((x * 3 + i * 40) & 0xFF) << 16 | uint32_t((y * 2 + i * 20) & 0xFF) << 8 |
                                 uint32_t(((x ^ y) + i) & 0xFF);
                    reinterpret_cast<uint32_t*>(p->data() + y * p->stride())[x] =
                        BitmapData::premultiply((a << 24) | (c & 0xFFFFFF));
                }
            p->markChanged();
            pictures.push_back(p);
            Placement pl{60.0 + (i % 6) * 230, 40.0 + (i / 6) * 140, 0.6 + (i % 5) * 0.2, i * 12.0 - 180};
            at.push_back(pl);
            auto h = Sprite::create();
            h->addChild(Bitmap::create(p, true));
            h->setX(pl.x);
            h->setY(pl.y);
            h->setScaleX(pl.scale);
            h->setScaleY(pl.scale);
            h->setRotation(pl.rotation);
            root->addChild(h);
            holders.push_back(h);
        }
    }

    // Moves the last picture by a hair so every full frame differs from the one before.
    void wiggle(int frame) {
        double r = at.back().rotation + (frame & 1) * 0.5;
        holders.back()->setRotation(r);
        lastRotation = r;
    }
    double lastRotation = 0;

    RenderList walk() const {
        RenderList l;
        root->collect(l, RenderState{});
        return l;
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

// Mean channel difference of two frames: shows the contenders drew the same picture.
double meanDiff(const BitmapData& a, const BitmapData& b) {
    double sum = 0;
    for (int y = 0; y < kH; ++y) {
        auto* ra = reinterpret_cast<const uint32_t*>(a.data() + y * a.stride());
        auto* rb = reinterpret_cast<const uint32_t*>(b.data() + y * b.stride());
        for (int x = 0; x < kW; ++x)
            for (int sh : {0, 8, 16}) sum += std::abs(int((ra[x] >> sh) & 0xFF) - int((rb[x] >> sh) & 0xFF));
    }
    return sum / (double(kW) * kH * 3);
}

double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double memcpyFrame() {
    static std::vector<uint8_t> a(size_t(kW) * kH * 4, 1), b(size_t(kW) * kH * 4);
    auto t0 = std::chrono::steady_clock::now();
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
    return since(t0);
}

void rawCairo(cairo_surface_t* target, Scene& s) {
    cairo_t* cr = cairo_create(target);
    cairo_set_source_surface(cr, s.background->surface(), 0, 0);
    cairo_paint(cr);
    for (int i = 0; i < kSprites; ++i) {
        const Placement& p = s.at[i];
        double rot = i == kSprites - 1 ? s.lastRotation : p.rotation;
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        cairo_rotate(cr, rot * M_PI / 180);
        cairo_scale(cr, p.scale, p.scale);
        cairo_set_source_surface(cr, s.pictures[i]->surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

void BM_CairoFrame(benchmark::State& state) {
    Scene& s = scene();
    auto ours = BitmapData::create(kW, kH, false, 0xFF000000);
    auto raw = BitmapData::create(kW, kH, false, 0xFF000000);
    CairoRenderer renderer;
    double tOurs = 0, tRaw = 0, tCopy = 0;
    int frame = 0;
    for (auto _ : state) {
        s.wiggle(++frame);
        auto t0 = std::chrono::steady_clock::now();
        RenderList list = s.walk();
        renderer.render(list, *ours);
        tOurs += since(t0);
        t0 = std::chrono::steady_clock::now();
        rawCairo(raw->surface(), s);
        tRaw += since(t0);
        tCopy += memcpyFrame();
    }
    double n = double(state.iterations());
    state.counters["ours_ms"] = tOurs / n;
    state.counters["raw_cairo_ms"] = tRaw / n;
    state.counters["memcpy_ms"] = tCopy / n;
    state.counters["ours_vs_raw"] = tOurs / tRaw;  // goal: at most 1.15
    state.counters["ours_vs_memcpy"] = tOurs / tCopy;
    state.counters["same_picture_diff"] = meanDiff(*ours, *raw);
}
BENCHMARK(BM_CairoFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// A GL renderer on a window of the frame's size (offscreen without a display).
struct Gl : GlWindow {
    Gl() : GlWindow(kW, kH) {}
};

Gl& gl() {
    static Gl g;
    return g;
}

// Waits for the GPU to finish the frame (reading one pixel), so both contenders pay for their drawing.
void finish(SDL_Renderer* r) { finishGl(r); }

void BM_SdlFrame(benchmark::State& state) {
    Gl& g = gl();
    if (!g.renderer) {
        state.SkipWithError("no GL renderer");
        return;
    }
    Scene& s = scene();
    SdlRenderer ours(g.renderer);
    // The raw contender's own textures of the same pixels, blended premultiplied.
    SDL_BlendMode premul = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    auto upload = [&](const BitmapDataPtr& b) {
        SDL_Texture* t = SDL_CreateTexture(g.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, b->width(),
                                           b->height());
        SDL_UpdateTexture(t, nullptr, b->data(), b->stride());
        SDL_SetTextureBlendMode(t, premul);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    };
    SDL_Texture* bg = upload(s.background);
    std::vector<SDL_Texture*> tex;
    for (auto& p : s.pictures) tex.push_back(upload(p));

    // Both contenders draw once before timing, so uploads are not counted; the two frames are
    // read back to show they are the same picture.
    auto drawRaw = [&] {
        SDL_SetRenderDrawColor(g.renderer, 0, 0, 0, 255);
        SDL_RenderClear(g.renderer);
        SDL_RenderCopy(g.renderer, bg, nullptr, nullptr);
        for (int i = 0; i < kSprites; ++i) {
            const Placement& p = s.at[i];
            double rot = i == kSprites - 1 ? s.lastRotation : p.rotation;
            SDL_FRect dst{float(p.x), float(p.y), float(kSide * p.scale), float(kSide * p.scale)};
            SDL_FPoint pivot{0, 0};
            SDL_RenderCopyExF(g.renderer, tex[i], nullptr, &dst, rot, &pivot, SDL_FLIP_NONE);
        }
    };
    s.wiggle(0);
    ours.draw(s.walk());
    BitmapDataPtr oursPx = ours.readPixels();
    ours.present();
    drawRaw();
    BitmapDataPtr rawPx = ours.readPixels();  // reads whatever the renderer drew last
    SDL_RenderPresent(g.renderer);
    double tOurs = 0, tRaw = 0, tSame = 0, tCopy = 0;
    int frame = 0;
    for (auto _ : state) {
        s.wiggle(++frame);
        auto t0 = std::chrono::steady_clock::now();
        RenderList list = s.walk();
        ours.draw(list);
        finish(g.renderer);
        ours.present();
        tOurs += since(t0);

        t0 = std::chrono::steady_clock::now();
        drawRaw();
        finish(g.renderer);
        SDL_RenderPresent(g.renderer);
        tRaw += since(t0);

        // Nothing changed since our last frame: walked and compared, not drawn.
        t0 = std::chrono::steady_clock::now();
        RenderList same = s.walk();
        bool drawn = ours.render(same);
        tSame += since(t0);
        if (drawn) state.SkipWithError("an unchanged frame was drawn again");

        tCopy += memcpyFrame();
    }
    double n = double(state.iterations());
    state.counters["ours_ms"] = tOurs / n;
    state.counters["raw_sdl_ms"] = tRaw / n;
    state.counters["unchanged_ms"] = tSame / n;
    state.counters["memcpy_ms"] = tCopy / n;
    state.counters["ours_vs_raw"] = tOurs / tRaw;           // goal: at most 1.15
    state.counters["unchanged_vs_full"] = tSame / tOurs;    // goal: under 0.02
    state.counters["ours_vs_memcpy"] = tOurs / tCopy;
    if (oursPx && rawPx) state.counters["same_picture_diff"] = meanDiff(*oursPx, *rawPx);
    SDL_DestroyTexture(bg);
    for (auto* t : tex) SDL_DestroyTexture(t);
}
BENCHMARK(BM_SdlFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
