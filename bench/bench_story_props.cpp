// The second story page as the app runs it: a frame (step, walk, draw) with every prop playing
// against the same scene with none playing, and against the raw library drawing the same pictures
// through the same matrices, on the cairo back end and on SDL's GL renderer. Ratios are counters.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "asData/GlobalData.h"
#include "book/AnimatedStoryPage.h"
#include "book/BookPage.h"
#include "book/ReaderBox.h"
#include "book/ZND_BookPage.h"
#include "platform/AudioDevice.h"
#include "platform/CairoRenderer.h"
#include "platform/Files.h"
#include "platform/FrameLoop.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/RenderList.h"
#include "platform/SdlRenderer.h"
#include "platform/Stage.h"
#include "shell/clsMain.h"
#include "shell/clsPages.h"
#include "GlWindow.h"

namespace {

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// The app booted headless on the shipped sample data, the page base wired as the page registry
// wires it, and the second story page opened in read-myself mode.
struct Book {
    std::unique_ptr<pb::HeadlessHost> host;
    std::shared_ptr<clsMain> main;
    std::shared_ptr<AnimatedStoryPage> page;
    bool ok = false;

    Book() {
        setenv("SDL_AUDIODRIVER", "nonexistent", 1);
        const auto storage = std::filesystem::temp_directory_path() / ("pb-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(storage);
        pb::Files::setStorageFolder(storage.string());
        pb::setTraceQuiet(true);
        host = std::make_unique<pb::HeadlessHost>(1024, 768);
        clsMain::Services services;
        services.loadResources = GlobalData::Init;
        services.currentPage = [this]() -> std::shared_ptr<IControllable> { return page; };
        main = clsMain::create(host->stage(), std::move(services));
        for (int i = 0; i < 600 && !(main->gc && host->stage().frameRate() == 30); ++i) host->step();
        for (int i = 0; i < 600 && (main->cSplashScreens || main->bmBlack); ++i) host->step();
        if (!main->gc || !GlobalData::narration) return;

        ZND_BookPage::cMain = main.get();
        ZND_BookPage::gc = main->gc;
        ZND_BookPage::defaultVoiceover = GlobalData::narration;
        BookPage::xmlData = GlobalData::pagesXML;
        clsMain* m = main.get();
        ReaderBox::addEnterFrame = [m](const void* key, clsMain::FrameCallback cb) { m->addEnterFrame(key, std::move(cb)); };
        ReaderBox::removeEnterFrame = [m](const void* key) { m->removeEnterFrame(key); };
        ReaderBox::addMouseDown = [m](const void* key, clsMain::MouseCallback cb) { m->addStageMouseDown(key, std::move(cb)); };
        ReaderBox::removeMouseDown = [m](const void* key) { m->removeStageMouseDown(key); };
        bool loaded = false;
        ZND_BookPage::NextPageLoaded = [&loaded](int, bool) { loaded = true; };
        page = std::dynamic_pointer_cast<AnimatedStoryPage>(main->cPages->GetPage("Page02"));
        if (!page || page->SetScreen(0, ZND_BookPage::NEXT_PAGE, true)) return;
        for (int i = 0; i < 300 && !loaded; ++i) host->step();
        ZND_BookPage::NextPageLoaded = nullptr;
        if (!loaded) return;
        main->playMode = BookPage::MODE_READ_MYSELF;
        main->PageObjects->addChildAt(page, 0);
        page->PageShown(ZND_BookPage::FROM_OTHER_PAGE);
        page->Start();
        for (int i = 0; i < 60; ++i) host->step();  // into the steady state: pictures and sheets loaded
        ok = !anyPlaying();
    }
    OneCallAnimtaions& engine() { return *page->ANIMATIONS; }
    bool anyPlaying() {
        for (auto& e : engine().Animation)
            if (e.Playing) return true;
        return false;
    }
    // Every keyed entry that has stopped starts again through the engine, so all keep playing.
    int keepAllPlaying() {
        std::vector<std::string> stopped;
        int playing = 0;
        for (auto& e : engine().Animation) {
            if (!e.hasKey) continue;
            if (e.Playing) ++playing;
            else stopped.push_back(e.iSource);
        }
        if (!stopped.empty()) engine().Play(stopped);
        return playing;
    }
    int keyed() {
        int n = 0;
        for (auto& e : engine().Animation) n += e.hasKey;
        return n;
    }
    pb::RenderList walk() const {
        pb::RenderList list;
        pb::FrameLoop(host->stage()).render(list);  // as a host walks the stage for a frame
        return list;
    }
};

Book& book() {
    static Book b;
    return b;
}

// Means of the idle frames, per back end, for the playing benchmarks that run after them.
std::map<std::string, double>& idleMs() {
    static std::map<std::string, double> m;
    return m;
}

void clearBlack(cairo_surface_t* target) {
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
}

// Raw cairo: each picture painted through its matrix, clipped to its clip polygon (and to its
// source part when it shows only a part), at its alpha. Colour transforms are left out (counted).
void rawCairo(const pb::RenderList& list, cairo_surface_t* target) {
    clearBlack(target);
    cairo_t* cr = cairo_create(target);
    for (const auto& c : list.commands) {
        if (!c.bitmap || c.source.isEmpty()) continue;
        cairo_save(cr);
        if (!c.clip.empty()) {
            cairo_move_to(cr, c.clip[0].x, c.clip[0].y);
            for (size_t i = 1; i < c.clip.size(); ++i) cairo_line_to(cr, c.clip[i].x, c.clip[i].y);
            cairo_close_path(cr);
            cairo_clip(cr);
        }
        cairo_matrix_t m{c.matrix.a, c.matrix.b, c.matrix.c, c.matrix.d, c.matrix.tx, c.matrix.ty};
        cairo_transform(cr, &m);
        // A part of a picture is clipped to; a whole one paints its own extent.
        if (!(c.source == c.bitmap->rect())) {
            cairo_rectangle(cr, c.source.x, c.source.y, c.source.width, c.source.height);
            cairo_clip(cr);
        }
        cairo_set_source_surface(cr, c.bitmap->surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), c.smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
        if (c.alpha >= 1) cairo_paint(cr);
        else cairo_paint_with_alpha(cr, c.alpha);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

int tinted(const pb::RenderList& list) {
    int n = 0;
    for (const auto& c : list.commands) n += !(c.color == pb::ColorTransform{});
    return n;
}

void BM_Page2IdleCairo(benchmark::State& state) {
    Book& b = book();
    if (!b.ok) return state.SkipWithError("the second story page did not open");
    auto target = pb::BitmapData::create(1024, 768, false, 0xFF000000);
    pb::CairoRenderer renderer;
    double t = 0, commands = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        b.host->step();
        clearBlack(target->surface());
        target->markChanged();
        const pb::RenderList list = b.walk();
        renderer.render(list, *target);
        t += since(t0);
        commands += double(list.commands.size());
    }
    state.counters["draw_commands"] = commands / double(state.iterations());
    if (b.anyPlaying()) state.SkipWithError("a prop played on its own");
    idleMs()["cairo"] = t / double(state.iterations());
    state.counters["idle_frame_ms"] = idleMs()["cairo"];
}

struct Gl : GlWindow {
    Gl() : GlWindow(1024, 768) {}
};
Gl& gl() {
    static Gl g;
    return g;
}
pb::SdlRenderer& sdlOurs() {
    static pb::SdlRenderer r(gl().renderer);
    return r;
}

void finish(SDL_Renderer* r) { finishGl(r); }

// One frame on our GL back end; the list is drawn even when unchanged, as the raw side always draws.
void oursSdl(const pb::RenderList& list) {
    sdlOurs().invalidate();
    sdlOurs().draw(list);
    finish(gl().renderer);
    sdlOurs().present();
}

void BM_Page2IdleSdl(benchmark::State& state) {
    Book& b = book();
    if (!b.ok) return state.SkipWithError("the second story page did not open");
    if (!gl().renderer) return state.SkipWithError("no GL renderer");
    double t = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        b.host->step();
        oursSdl(b.walk());
        t += since(t0);
    }
    if (b.anyPlaying()) state.SkipWithError("a prop played on its own");
    idleMs()["sdl"] = t / double(state.iterations());
    state.counters["idle_frame_ms"] = idleMs()["sdl"];
}

void BM_Page2PlayingCairo(benchmark::State& state) {
    Book& b = book();
    if (!b.ok) return state.SkipWithError("the second story page did not open");
    auto ours = pb::BitmapData::create(1024, 768, false, 0xFF000000);
    auto raw = pb::BitmapData::create(1024, 768, false, 0xFF000000);
    pb::CairoRenderer renderer;
    double tOurs = 0, tRaw = 0, playing = 0, commands = 0, tints = 0;
    for (auto _ : state) {
        playing += b.keepAllPlaying();  // not timed: the engine's own starts, as taps would do
        auto t0 = Clock::now();
        b.host->step();
        clearBlack(ours->surface());
        ours->markChanged();
        const pb::RenderList list = b.walk();
        renderer.render(list, *ours);
        tOurs += since(t0);
        t0 = Clock::now();
        rawCairo(list, raw->surface());
        tRaw += since(t0);
        commands += double(list.commands.size());
        tints += tinted(list);
    }
    const double n = double(state.iterations());
    state.counters["playing_frame_ms"] = tOurs / n;
    state.counters["raw_cairo_ms"] = tRaw / n;
    state.counters["entries_playing"] = playing / n;
    state.counters["entries_keyed"] = b.keyed();
    state.counters["draw_commands"] = commands / n;
    state.counters["tinted_commands"] = tints / n;  // drawn by ours with their colour, by raw without
    if (idleMs().count("cairo")) state.counters["playing_vs_idle"] = tOurs / n / idleMs()["cairo"];
    state.counters["ours_vs_raw"] = tOurs / tRaw;  // goal: at most 1.15
    int differing = 0;  // the last frame's two pictures
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) differing += ours->getPixel32(x, y) != raw->getPixel32(x, y);
    state.counters["differing_pixels"] = differing;
}

// Raw SDL: one texture per picture (uploaded again when its pixels changed), each command one
// textured quad through SDL_RenderGeometry, clipped to its clip polygon's bounds.
struct RawSdl {
    struct Tex {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
    };
    std::map<const pb::BitmapData*, Tex> textures;
    SDL_BlendMode premul = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    void draw(SDL_Renderer* r, const pb::RenderList& list) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const auto& c : list.commands) {
            if (!c.bitmap || c.source.isEmpty()) continue;
            Tex& t = textures[c.bitmap.get()];
            if (!t.texture) {
                t.texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, c.bitmap->width(),
                                              c.bitmap->height());
                SDL_SetTextureBlendMode(t.texture, premul);
                t.version = ~uint64_t(0);
            }
            if (t.version != c.version) {
                SDL_UpdateTexture(t.texture, nullptr, c.bitmap->data(), c.bitmap->stride());
                t.version = c.version;
            }
            const auto a8 = uint8_t(std::lround(std::clamp(c.alpha, 0.0, 1.0) * 255));
            const double tw = c.bitmap->width(), th = c.bitmap->height();
            const pb::Rect& s = c.source;
            const double corners[4][2] = {{s.x, s.y}, {s.x + s.width, s.y}, {s.x + s.width, s.y + s.height}, {s.x, s.y + s.height}};
            SDL_Vertex v[4];
            for (int i = 0; i < 4; ++i) {
                const pb::Point p = c.matrix.apply({corners[i][0], corners[i][1]});
                v[i].position = {float(p.x), float(p.y)};
                v[i].color = {a8, a8, a8, a8};
                v[i].tex_coord = {float(corners[i][0] / tw), float(corners[i][1] / th)};
            }
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            if (!c.clip.empty()) {
                const pb::Rect cb = pb::RenderList::boundsOf(c.clip);
                SDL_Rect clip{int(std::floor(cb.x)), int(std::floor(cb.y)), int(std::ceil(cb.width)), int(std::ceil(cb.height))};
                SDL_RenderSetClipRect(r, &clip);
            }
            SDL_SetTextureScaleMode(t.texture, c.smoothing ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            SDL_RenderGeometry(r, t.texture, v, 4, idx, 6);
            if (!c.clip.empty()) SDL_RenderSetClipRect(r, nullptr);
        }
    }
};

void BM_Page2PlayingSdl(benchmark::State& state) {
    Book& b = book();
    if (!b.ok) return state.SkipWithError("the second story page did not open");
    if (!gl().renderer) return state.SkipWithError("no GL renderer");
    RawSdl raw;
    double tOurs = 0, tRaw = 0, playing = 0;
    for (auto _ : state) {
        playing += b.keepAllPlaying();
        auto t0 = Clock::now();
        b.host->step();
        const pb::RenderList list = b.walk();
        oursSdl(list);
        tOurs += since(t0);
        t0 = Clock::now();
        raw.draw(gl().renderer, list);
        finish(gl().renderer);
        SDL_RenderPresent(gl().renderer);
        tRaw += since(t0);
    }
    const double n = double(state.iterations());
    state.counters["playing_frame_ms"] = tOurs / n;
    state.counters["raw_sdl_ms"] = tRaw / n;
    state.counters["entries_playing"] = playing / n;
    if (idleMs().count("sdl")) state.counters["playing_vs_idle"] = tOurs / n / idleMs()["sdl"];
    state.counters["ours_vs_raw"] = tOurs / tRaw;  // goal: at most 1.15
    for (auto& [_, t] : raw.textures) SDL_DestroyTexture(t.texture);
}

// The idle runs come first: once started, the props are kept playing to the end.
BENCHMARK(BM_Page2IdleCairo)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_Page2IdleSdl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_Page2PlayingCairo)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_Page2PlayingSdl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
