// The colouring book's painting on the 1366 x 768 canvas against raw cairo doing the same masks and
// stamps: a 100-point brush stroke, a bucket fill of a large region, one frame of a fast stroke
// with the canvas drawn (against the 33 ms frame budget), and the memory of a full undo stack
// against one canvas. Ratios are printed as counters.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <vector>

#include "colouring/Painting.h"
#include "platform/Bitmap.h"
#include "platform/CairoRenderer.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"

using namespace pb;

namespace {

constexpr int kW = 1366, kH = 768;

double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A big wavy region (most of the canvas) and a soft round tip of the sample's size at scale 2.4.
struct Setup {
    ShapePtr region;
    BitmapDataPtr mask, stamp;
    Point maskAt{60, 40};
    Setup() {
        region = Shape::create();
        auto& g = region->graphics();
        g.beginFill(0);
        g.moveTo(0, 100);
        for (int i = 0; i <= 24; ++i) g.curveTo(i * 50 + 25, (i % 2) ? 0 : 60, i * 50 + 50, 30);
        g.lineTo(1240, 680);
        g.curveTo(620, 720, 0, 680);
        g.lineTo(0, 100);
        g.endFill();
        mask = colouring::rasteriseRegion(*region);
        auto tip = BitmapData::create(40, 40, true, 0);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const double d = std::hypot(x - 19.5, y - 19.5) / 20;
                const uint32_t a = d >= 1 ? 0 : uint32_t((1 - d * d) * 255);
                tip->setPixel32(x, y, (a << 24) | 0xE444BD);
            }
        stamp = colouring::scaleStamp(*tip, 2.4);
    }
    // 100 stroke points: a zig-zag across the region, 10 px apart.
    std::vector<std::pair<int, int>> stroke() const {
        std::vector<std::pair<int, int>> pts;
        Point from{200, 300};
        while (pts.size() < 100) {
            Point to{from.x + 90, from.y + ((pts.size() / 10) % 2 ? -40.0 : 40.0)};
            auto seg = colouring::strokePoints(from, to);
            for (size_t i = pts.empty() ? 0 : 1; i < seg.size() && pts.size() < 100; ++i) pts.push_back(seg[i]);
            from = to;
        }
        return pts;
    }
};

void rawStamp(cairo_t* cr, const Setup& s, int x, int y) {
    const int x0 = x - s.stamp->width() / 2, y0 = y - s.stamp->height() / 2;
    cairo_save(cr);
    cairo_rectangle(cr, x0, y0, s.stamp->width(), s.stamp->height());
    cairo_clip(cr);
    cairo_set_source_surface(cr, s.stamp->surface(), x0, y0);
    cairo_mask_surface(cr, s.mask->surface(), s.maskAt.x, s.maskAt.y);
    cairo_restore(cr);
}

void BM_BrushStroke100(benchmark::State& state) {
    Setup s;
    const auto pts = s.stroke();
    auto ours = BitmapData::create(kW, kH, false, 0xFFFFFFFF), raw = BitmapData::create(kW, kH, false, 0xFFFFFFFF);
    double tOurs = 0, tRaw = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        {
            colouring::CanvasPainter p(*ours);
            for (auto [x, y] : pts) p.stamp(*s.stamp, *s.mask, s.maskAt, x, y);
        }
        tOurs += since(t0);
        t0 = std::chrono::steady_clock::now();
        cairo_t* cr = cairo_create(raw->surface());
        for (auto [x, y] : pts) rawStamp(cr, s, x, y);
        cairo_destroy(cr);
        cairo_surface_flush(raw->surface());
        tRaw += since(t0);
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = tOurs / n;
    state.counters["raw_cairo_ms"] = tRaw / n;
    state.counters["ours_vs_raw"] = tOurs / tRaw;  // goal: at most 1.15
}
BENCHMARK(BM_BrushStroke100)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void BM_BucketFill(benchmark::State& state) {
    Setup s;
    auto ours = BitmapData::create(kW, kH, false, 0xFFFFFFFF), raw = BitmapData::create(kW, kH, false, 0xFFFFFFFF);
    double tOurs = 0, tRaw = 0, tMask = 0;
    uint32_t colour = 0xEF3A43;
    for (auto _ : state) {
        colour ^= 0x00FF00;
        auto t0 = std::chrono::steady_clock::now();
        {
            colouring::CanvasPainter p(*ours);
            p.fill(*s.mask, s.maskAt, colour);
        }
        tOurs += since(t0);
        t0 = std::chrono::steady_clock::now();
        cairo_t* cr = cairo_create(raw->surface());
        cairo_set_source_rgb(cr, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0);
        cairo_mask_surface(cr, s.mask->surface(), s.maskAt.x, s.maskAt.y);
        cairo_destroy(cr);
        cairo_surface_flush(raw->surface());
        tRaw += since(t0);
        t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(colouring::rasteriseRegion(*s.region));
        tMask += since(t0);
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = tOurs / n;
    state.counters["raw_cairo_ms"] = tRaw / n;
    state.counters["ours_vs_raw"] = tOurs / tRaw;  // goal: at most 1.15
    state.counters["region_mask_ms"] = tMask / n;  // once per press
}
BENCHMARK(BM_BucketFill)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// One frame of a fast stroke: a 300 px swipe at the largest tip (31 stamps), then the canvas
// layer (paint and line art) drawn into the 1366 x 768 frame by the cairo back end.
void BM_StrokeFrame(benchmark::State& state) {
    Setup s;
    auto canvas = BitmapData::create(kW, kH, false, 0xFFFFFFFF);
    auto lines = BitmapData::create(kW, kH, true, 0);
    auto layer = Sprite::create();
    layer->addChild(Bitmap::create(canvas, true));
    layer->addChild(Bitmap::create(lines, true));
    auto frame = BitmapData::create(kW, kH, false, 0);
    double t = 0;
    int i = 0;
    for (auto _ : state) {
        const double y = 200 + (i++ % 30) * 10;
        auto t0 = std::chrono::steady_clock::now();
        {
            colouring::CanvasPainter p(*canvas);
            for (auto [x, yy] : colouring::strokePoints({300, y}, {600, y + 5})) p.stamp(*s.stamp, *s.mask, s.maskAt, x, yy);
        }
        frame->draw(*layer, {}, nullptr, nullptr, true);
        t += since(t0);
    }
    const double ms = t / double(state.iterations());
    state.counters["frame_ms"] = ms;
    state.counters["of_33ms_budget"] = ms / 33.0;  // goal: well below 1
}
BENCHMARK(BM_StrokeFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

long residentBytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// Five canvas copies (the undo stack at its limit), each touched as a real copy is, against one canvas.
void BM_UndoStackMemory(benchmark::State& state) {
    for (auto _ : state) {
        const long before = residentBytes();
        auto canvas = BitmapData::create(kW, kH, false, 0xFFFFFFFF);
        const long one = residentBytes() - before;
        std::vector<BitmapDataPtr> undo;
        for (int k = 0; k < 5; ++k) undo.push_back(canvas->clone());
        const long stack = residentBytes() - before - one;
        state.counters["canvas_MB"] = one / 1048576.0;
        state.counters["undo_stack_MB"] = stack / 1048576.0;
        state.counters["undo_vs_canvas"] = double(stack) / double(one);  // 5 copies: about 5
    }
}
BENCHMARK(BM_UndoStackMemory)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
