// Frame sheets: the player's per-update cost for 50 playing sheets against an idle frame and against
// the raw library doing the same clears and copies; drawing 50 sheet frames on each back end against
// the raw library blitting the same rectangles; decoding and indexing a 2048 x 2048 atlas of 200
// frames against decoding its PNG alone. Ratios are printed as counters.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "anim/SpriteSheet.h"
#include "anim/SpriteSheetAnimation.h"
#include "anim/TileSheetHelper.h"
#include "platform/Bitmap.h"
#include "platform/CairoRenderer.h"
#include "platform/Event.h"
#include "platform/SdlRenderer.h"
#include "platform/Sprite.h"
#include "GlWindow.h"

extern "C" {
// Declared by hand with C linkage, so the parameter types must match the library's definitions
// exactly: the linker won't notice a mismatch. The buffer returned by the first function is
// released with the second.
unsigned char* stbi_load_from_memory(const unsigned char* buffer, int len, int* x, int* y, int* comp, int req);
void stbi_image_free(void* retval_from_stbi_load);
}

using namespace pb;

namespace {

// kSide is the untrimmed frame size and also the size of the raw contender's canvases. With 50
// players in rows of ten, the last one starts at 1190, 580 and ends at 1286, 676, so no frame is
// cut off by the 1366 x 768 screen.
constexpr int kW = 1366, kH = 768, kPlayers = 50, kFrames = 20, kSide = 96;

double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A frame sheet of 20 frames of 96 x 96, trimmed by a few pixels each, named 1..20.
std::shared_ptr<SpriteSheet> makeSheet() {
    // Cells are 98 pixels apart, which leaves at least 2 transparent columns between neighbouring
    // frames.
    auto pixels = BitmapData::create(kFrames * (kSide + 2), kSide, true, 0);
    std::string text = "{\"frames\": {";
    for (int i = 0; i < kFrames; ++i) {
        // The trim cycles through 0 to 4. For i = 7 the region starts at x 686, with trim 2, and
        // measures 92 x 94. Placed at offset 2, 2 in the 96 x 96 source frame, it leaves 2 pixels
        // free on the right and ends exactly at the bottom edge.
        const int x = i * (kSide + 2), trim = i % 5, w = kSide - 2 * trim, h = kSide - trim;
        // Each frame gets its own red, at most 19 * 12 = 228, so the shift never spills into the
        // alpha byte. The alpha of 0xC0 keeps the frames translucent, so drawing them has to
        // blend.
        pixels->fillRect({double(x), 0, double(w), double(h)}, 0xC0000000u | uint32_t(i * 12) << 16 | 0x4080);
        text += (i ? ", " : "") + std::string("\"") + std::to_string(i + 1) + ".png\": {\"frame\": {\"x\": " +
                std::to_string(x) + ", \"y\": 0, \"w\": " + std::to_string(w) + ", \"h\": " + std::to_string(h) +
                "}, \"trimmed\": true, \"spriteSourceSize\": {\"x\": " + std::to_string(trim) + ", \"y\": " +
                std::to_string(trim) + "}, \"sourceSize\": {\"w\": " + std::to_string(kSide) + ", \"h\": " +
                std::to_string(kSide) + "}}";
    }
    text += "}}";
    auto sheet = SpriteSheet::create("bench.png", "bench.json");
    // The picture and its text are handed over directly, so the frames come from memory and no
    // file has to exist under the two names.
    sheet->imageLoaded(pixels);
    sheet->jsonLoaded(text);
    return sheet;
}

// 50 players on one stage-like tree, each in its own container, spread over the screen.
struct Players {
    // Declared ahead of the players because the constructor passes it to each of them. Members are
    // destroyed in reverse order, so the players go before their holders, the root and the sheet.
    std::shared_ptr<SpriteSheet> sheet = makeSheet();
    SpritePtr root = Sprite::create();
    std::vector<SpritePtr> holders;
    std::vector<std::unique_ptr<SpriteSheetAnimation>> players;

    Players() {
        for (int i = 0; i < kPlayers; ++i) {
            auto holder = Sprite::create();
            // Ten to a row: player 37 is in column 7 of row 3, at 930, 440. The steps of 130 and
            // 140 exceed the 96-pixel frame, so no two players overlap.
            holder->setX(20 + (i % 10) * 130);
            holder->setY(20 + (i / 10) * 140);
            root->addChild(holder);
            holders.push_back(holder);
            // Rate 60 steps every update, so every update redraws every canvas.
            players.push_back(std::make_unique<SpriteSheetAnimation>(holder, sheet, 60));
        }
    }
    void play() {
        for (auto& p : players) p->playSequence("all");
    }
    void stop() {
        for (auto& p : players) p->Stop();
    }
    // Sends one ENTER_FRAME through the tree by hand, in place of a running frame loop. Each call
    // is therefore exactly one update, and a benchmark decides whether it falls inside its timer.
    void update() {
        Event e(Event::ENTER_FRAME);
        root->broadcast(e);
    }
    RenderList walk() const {
        RenderList l;
        root->collect(l, RenderState{});
        return l;
    }
};

// Built on the first call and then shared by the benchmarks that draw or update the players,
// including repeated runs of the same one. Whoever starts the players has to stop them again, or
// the next user finds them still playing.
Players& players() {
    static Players p;
    return p;
}

// The same work by hand: clear 50 canvases and copy one region into each.
void rawUpdate(const Players& p, std::vector<cairo_surface_t*>& canvases, int step) {
    // The first player's table serves for all 50, since they were all made from the same sheet.
    const auto& table = *p.players[0]->table;
    for (int i = 0; i < kPlayers; ++i) {
        // Adding i spreads the canvases over different frames, and the remainder wraps the sum:
        // step 19 with i = 3 gives frame 2.
        const int f = (step + i) % kFrames;
        const Rect r = table.region(f);
        const Point o = table.offset(f);
        cairo_t* cr = cairo_create(canvases[i]);
        // The whole canvas is cleared before the clip is set. Clearing under the clip would leave
        // the rim of a larger previous frame around a more closely trimmed one.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        // The clip limits the copy to this frame's region. Without it the paint would also bring
        // in neighbouring frames of the atlas.
        cairo_rectangle(cr, o.x, o.y, r.width, r.height);
        cairo_clip(cr);
        // Shifts the atlas so the region's corner lands on the trim offset: a region at x 686 with
        // offset 2 gives -684, which puts atlas column 686 on canvas column 2.
        cairo_set_source_surface(cr, table.pixels()->surface(), o.x - r.x, o.y - r.y);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(canvases[i]);
    }
}

// Each iteration times three contenders in turn, ten updates apiece, into separate sums. The
// library's own time covers all three together, so the comparison is in the counters.
void BM_PlayerUpdate(benchmark::State& state) {
    Players& p = players();
    std::vector<cairo_surface_t*> canvases;
    for (int i = 0; i < kPlayers; ++i) canvases.push_back(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide));
    double tPlaying = 0, tIdle = 0, tRaw = 0;
    int step = 0;
    for (auto _ : state) {
        // Needed in every iteration, because the idle part below stops the players. Starting and
        // stopping both happen outside the timed spans.
        p.play();  // a long looping sequence: every update below steps and redraws
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 10; ++i) p.update();
        tPlaying += since(t0);
        p.stop();
        t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 10; ++i) p.update();  // the same tree, nothing playing
        tIdle += since(t0);
        t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 10; ++i) rawUpdate(p, canvases, ++step);
        tRaw += since(t0);
    }
    // Sums are in milliseconds over ten updates per iteration: 6 ms over 3 iterations is 30
    // updates of 200 microseconds each.
    const double n = double(state.iterations()) * 10;
    state.counters["playing_update_us"] = tPlaying / n * 1000;
    state.counters["idle_update_us"] = tIdle / n * 1000;
    state.counters["raw_cairo_update_us"] = tRaw / n * 1000;
    state.counters["playing_vs_idle"] = tPlaying / tIdle;
    state.counters["playing_vs_raw"] = tPlaying / tRaw;
    for (auto* c : canvases) cairo_surface_destroy(c);
}
BENCHMARK(BM_PlayerUpdate)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// Both contenders start their frame from the same black screen, cleared the same way.
void clearBlack(cairo_surface_t* target) {
    cairo_t* cr = cairo_create(target);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
}

// Raw cairo: the 50 frames blitted straight from the atlas to where the players show them.
void rawCairoBlits(cairo_surface_t* target, const Players& p) {
    clearBlack(target);
    cairo_t* cr = cairo_create(target);
    for (int i = 0; i < kPlayers; ++i) {
        const auto& canvas = *p.players[i]->anim;
        const auto& table = *p.players[i]->table;
        const int f = int(canvas.frame());
        const Rect r = table.region(f);
        const Point o = table.offset(f);
        const double x = p.holders[i]->x() + o.x, y = p.holders[i]->y() + o.y;
        // A clip can only shrink the current one, so each blit's clip is undone by the restore.
        // Otherwise the second frame would be clipped to nothing, as the players do not overlap.
        cairo_save(cr);
        cairo_rectangle(cr, x, y, r.width, r.height);
        cairo_clip(cr);
        cairo_set_source_surface(cr, table.pixels()->surface(), x - r.x, y - r.y);
        // Has to follow the call above, which installs a new pattern with the default filter each
        // time.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(target);
}

void BM_SheetFramesCairo(benchmark::State& state) {
    Players& p = players();
    p.play();
    auto ours = BitmapData::create(kW, kH, false, 0xFF000000);
    auto raw = BitmapData::create(kW, kH, false, 0xFF000000);
    CairoRenderer renderer;
    double tOurs = 0, tRaw = 0, tWalk = 0;
    for (auto _ : state) {
        p.update();  // a new frame in every canvas; not timed (the update benchmark counts it)
        auto t0 = std::chrono::steady_clock::now();
        clearBlack(ours->surface());
        // The clear drew on the surface directly, not through the bitmap's own methods, so the
        // change is reported by hand.
        ours->markChanged();
        RenderList list = p.walk();
        // The clock is not restarted here: clearing and walking are a part of our total, not an
        // addition to it.
        tWalk += since(t0);
        renderer.render(list, *ours);
        tOurs += since(t0);
        t0 = std::chrono::steady_clock::now();
        rawCairoBlits(raw->surface(), p);
        tRaw += since(t0);
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = tOurs / n;
    state.counters["raw_cairo_ms"] = tRaw / n;
    state.counters["clear_and_walk_ms"] = tWalk / n;
    // The two frames of the last round: the same picture, pixel for pixel.
    int differing = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) differing += ours->getPixel32(x, y) != raw->getPixel32(x, y);
    state.counters["differing_pixels"] = differing;
    state.counters["ours_vs_raw"] = tOurs / tRaw;  // goal: at most 1.15
    p.stop();
}
BENCHMARK(BM_SheetFramesCairo)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

struct Gl : GlWindow {
    Gl() : GlWindow(kW, kH) {}
};

void finish(SDL_Renderer* r) { finishGl(r); }

void BM_SheetFramesSdl(benchmark::State& state) {
    // Static, so repeated runs of this benchmark share one window and renderer.
    static Gl g;
    if (!g.renderer) {
        state.SkipWithError("no GL renderer");
        return;
    }
    Players& p = players();
    p.play();
    SdlRenderer ours(g.renderer);
    // Colours are already multiplied by alpha, so the source is added as it is and only the
    // destination is scaled by one minus alpha. SDL's ordinary blend mode would multiply by alpha
    // a second time and darken translucent frames.
    SDL_BlendMode premul = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    const auto& atlas = *p.sheet->spriteSheet;
    SDL_Texture* tex = SDL_CreateTexture(g.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, atlas.width(),
                                         atlas.height());
    // The atlas is uploaded once, before timing. From then on the raw contender only picks another
    // source rectangle for each frame.
    SDL_UpdateTexture(tex, nullptr, atlas.data(), atlas.stride());
    SDL_SetTextureBlendMode(tex, premul);
    auto drawRaw = [&] {
        SDL_SetRenderDrawColor(g.renderer, 0, 0, 0, 255);
        SDL_RenderClear(g.renderer);
        for (int i = 0; i < kPlayers; ++i) {
            const auto& table = *p.players[i]->table;
            const int f = int(p.players[i]->anim->frame());
            const Rect r = table.region(f);
            const Point o = table.offset(f);
            SDL_Rect src{int(r.x), int(r.y), int(r.width), int(r.height)};
            SDL_FRect dst{float(p.holders[i]->x() + o.x), float(p.holders[i]->y() + o.y), float(r.width),
                          float(r.height)};
            SDL_RenderCopyF(g.renderer, tex, &src, &dst);
        }
    };
    double tOurs = 0, tRaw = 0;
    for (auto _ : state) {
        p.update();  // a new frame in every canvas
        auto t0 = std::chrono::steady_clock::now();
        // Both contenders draw through the same renderer, so each finishes and presents its own
        // frame before the other's clock starts.
        ours.draw(p.walk());
        finish(g.renderer);
        ours.present();
        tOurs += since(t0);
        t0 = std::chrono::steady_clock::now();
        drawRaw();
        finish(g.renderer);
        SDL_RenderPresent(g.renderer);
        tRaw += since(t0);
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = tOurs / n;
    state.counters["raw_sdl_ms"] = tRaw / n;
    state.counters["ours_vs_raw"] = tOurs / tRaw;  // goal: at most 1.15
    SDL_DestroyTexture(tex);
    p.stop();
}
BENCHMARK(BM_SheetFramesSdl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// A 2048 x 2048 atlas of 200 frames (a 14 x 15 grid of 140 x 130 cells), as PNG bytes and JSON text.
struct BigAtlas {
    std::vector<uint8_t> png;
    std::string json;
    BigAtlas() {
        auto pixels = BitmapData::create(2048, 2048, true, 0);
        json = "{\"frames\": {";
        for (int i = 0; i < 200; ++i) {
            // Cells of 140 x 130 with 6-pixel gaps. The rightmost column ends at 13 * 146 + 140 =
            // 2038 and the last row at 14 * 136 + 130 = 2034, both inside 2048.
            const int x = (i % 14) * 146, y = (i / 14) * 136;
            pixels->fillRect({double(x), double(y), 140, 130}, 0xFF000000u | uint32_t(i) << 8 | uint32_t(i * 7 & 0xFF));
            pixels->fillRect({double(x + 10), double(y + 10), 60, 40}, 0x80FFFFFF);
            json += (i ? ", " : "") + std::string("\"") + std::to_string(i + 1) + ".png\": {\"frame\": {\"x\": " +
                    std::to_string(x) + ", \"y\": " + std::to_string(y) +
                    ", \"w\": 140, \"h\": 130}, \"rotated\": false, \"trimmed\": true, \"spriteSourceSize\": "
                    "{\"x\": 3, \"y\": 4, \"w\": 140, \"h\": 130}, \"sourceSize\": {\"w\": 146, \"h\": 138}}";
        }
        json += "}, \"meta\": {\"size\": {\"w\": 2048, \"h\": 2048}}}";
        png = pixels->encodePng();
    }
};

void BM_AtlasDecodeAndIndex(benchmark::State& state) {
    // Drawing and encoding the atlas is done once, on the first run and outside the timed loop.
    static BigAtlas a;
    double tOurs = 0, tRaw = 0, tIndex = 0;
    int frames = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        auto pixels = BitmapData::decode(a.png);
        // A second clock inside the first: indexing is counted on its own and also within our
        // total.
        auto t1 = std::chrono::steady_clock::now();
        auto table = TileSheetHelper::prepareAnimTexture(pixels, a.json);
        frames = table->numFrames();
        tIndex += since(t1);
        tOurs += since(t0);
        t0 = std::chrono::steady_clock::now();
        int w = 0, h = 0, n = 0;
        // The final 4 asks for four channels whatever the PNG holds; n receives the file's own
        // channel count.
        unsigned char* raw = stbi_load_from_memory(a.png.data(), int(a.png.size()), &w, &h, &n, 4);
        benchmark::DoNotOptimize(raw);
        stbi_image_free(raw);
        tRaw += since(t0);
    }
    // Catches a table that was read only in part, whose timings would look better than they are.
    if (frames != 200) state.SkipWithError("the atlas did not read as 200 frames");
    const double n = double(state.iterations());
    state.counters["ours_ms"] = tOurs / n;
    state.counters["raw_png_decode_ms"] = tRaw / n;
    state.counters["index_ms"] = tIndex / n;  // reading the JSON into the frame table
    state.counters["index_vs_raw_decode"] = tIndex / tRaw;
    state.counters["ours_vs_raw"] = tOurs / tRaw;
}
BENCHMARK(BM_AtlasDecodeAndIndex)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
