// Per-frame cost of particles and hint sparkles: 200 particles in flight and 20 sparkling items,
// each against an empty frame (time step, tweens, timers, frame event and the walk into draw
// commands) measured in the same run, printed as ratios.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim/Particle.h"
#include "anim/Sparkler.h"
#include "platform/BitmapData.h"
#include "platform/Clock.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/RenderList.h"
#include "platform/Sprite.h"

namespace {

std::map<std::string, double>& meanFrame() {
    static std::map<std::string, double> m;
    return m;
}

// One frame as the app runs it, without pixels: the host's step and the walk of the display tree.
void frame(pb::HeadlessHost& host) {
    host.step();
    pb::RenderList list;
    host.stage().collect(list, pb::RenderState{});
    benchmark::DoNotOptimize(list);
}

template <class Setup>
void runFrames(benchmark::State& state, const char* name, Setup&& setup) {
    pb::setTraceQuiet(true);
    pb::Clock::reset();
    pb::HeadlessHost host(1024, 768);
    auto scene = pb::Sprite::create();
    host.stage().addChild(scene);
    auto keep = setup(*scene);
    for (int i = 0; i < 60; ++i) frame(host);  // into the steady state
    double total = 0;
    long count = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        frame(host);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++count;
    }
    const double mean = count ? total / count : 0;
    meanFrame()[name] = mean;
    auto empty = meanFrame().find("empty");
    if (empty != meanFrame().end() && empty->second > 0 && std::string(name) != "empty")
        state.counters["x_empty_frame"] = mean / empty->second;
    state.counters["share_of_frame_at_30fps"] = mean * 30.0;
    benchmark::DoNotOptimize(keep);
}

struct Held {
    std::vector<std::shared_ptr<void>> objects;
};

}  // namespace

static void BM_EmptyFrame(benchmark::State& state) {
    runFrames(state, "empty", [](pb::Sprite&) { return Held{}; });
}

static void BM_TwoHundredParticles(benchmark::State& state) {
    runFrames(state, "particles", [](pb::Sprite& scene) {
        Held held;
        auto holder = pb::Sprite::create();
        scene.addChild(holder);
        auto pic = pb::BitmapData::create(12, 12, true, 0xFFFFDD00);
        for (int i = 0; i < 200; ++i) {
            auto p = Particle::create(pic, holder);
            p->setAlphaDuration(1 + (i % 10) * 0.1);
            // Each run ends at the next end point, so 200 stay in flight for the whole benchmark.
            p->onComplete = [i](Particle& q) {
                q.endX = (i * 37) % 1000;
                q.endY = (i * 53) % 700;
                q.endAlpha = q.alpha() > 0.5 ? 0 : 1;
                q.Start();
            };
            p->onComplete(*p);
            held.objects.push_back(p);
        }
        return held;
    });
}

static void BM_TwentySparklingItems(benchmark::State& state) {
    runFrames(state, "sparkles", [](pb::Sprite& scene) {
        Held held;
        Sparkler::sheetBitmap = [](const std::string&) { return pb::BitmapData::create(12, 12, true, 0xFFFFFF00); };
        for (int i = 0; i < 20; ++i) {
            auto item = pb::Sprite::create();
            item->graphics().beginFill(0x3366CC);
            item->graphics().drawCircle(40, 40, 40);
            item->graphics().endFill();
            item->setX(50 + (i % 5) * 190);
            item->setY(50 + (i / 5) * 170);
            scene.addChild(item);
            auto s = std::make_shared<Sparkler>(item, 6);
            s->Reset();
            s->Start();
            held.objects.push_back(item);
            held.objects.push_back(s);
        }
        return held;
    });
}

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_TwoHundredParticles)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_TwentySparklingItems)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

BENCHMARK_MAIN();
