// The radish game as the app runs it: a frame (step, walk, draw) of the end celebration, with the
// five dancers dancing, every decoy popping and a particle burst flying, against a frame of the same
// game idle (started, nothing up), on the cairo back end and on SDL's GL renderer. The ratio
// busy_vs_idle is a counter of each back end's busy benchmark.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "GlWindow.h"
#include "anim/clsParticleBurst.h"
#include "asData/GlobalData.h"
#include "book/BookPage.h"
#include "book/ZND_BookPage.h"
#include "games/WhackaRaddish/WhackaRaddish.h"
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

namespace {

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// The app booted headless on the shipped sample data with the game open as the games menu opens
// it, its introduction skipped: the game runs with its spawns held, nothing up.
struct Game {
    std::unique_ptr<pb::HeadlessHost> host;
    std::shared_ptr<clsMain> main;
    std::shared_ptr<clsParticleBurst> burst;
    bool ok = false, busy = false;

    Game() {
        setenv("SDL_AUDIODRIVER", "nonexistent", 1);
        const auto storage = std::filesystem::temp_directory_path() / ("pb-bench-whack-" + std::to_string(::getpid()));
        std::filesystem::create_directories(storage);
        pb::Files::setStorageFolder(storage.string());
        pb::setTraceQuiet(true);
        host = std::make_unique<pb::HeadlessHost>(1024, 768);
        clsMain::Services services;
        services.loadResources = GlobalData::Init;
        main = clsMain::create(host->stage(), std::move(services));
        for (int i = 0; i < 600 && !(main->gc && host->stage().frameRate() == 30); ++i) host->step();
        for (int i = 0; i < 600 && (main->cSplashScreens || main->bmBlack); ++i) host->step();
        if (!main->gc || !main->cPages) return;
        main->FadeToPage("WhackaRaddish", int(ZND_BookPage::FROM_ARCADE_MENU));
        for (int i = 0; i < 300 && !(game() && game()->isRunning() && !main->cPages->Fading); ++i) host->step();
        if (!game()) return;
        game()->EnableGame();
        game()->timer->stop();
        if (game()->sndIntro) game()->sndIntro->Stop();
        for (int i = 0; i < 60; ++i) host->step();  // into the steady state: every sheet loaded
        ok = game()->radishIndexes.empty() && game()->popperIndexes.empty();
    }
    WhackaRaddish* game() const { return dynamic_cast<WhackaRaddish*>(main->cPages->CurrentPage.get()); }
    // The end celebration, held there: the count at 20, the end step run, the dancers up and
    // dancing; the finale's hold stopped so the summary never covers it; a burst over the field.
    void celebrate() {
        if (busy) return;
        busy = true;
        WhackaRaddish& g = *game();
        g.counter = WhackaRaddish::TARGET;
        for (int i = 0; i < 120 && !g.flag; ++i) host->step();
        for (int i = 0; i < 45; ++i) host->step();  // the last dancer has risen
        g.Finale->Stop();
        burst = std::make_shared<clsParticleBurst>(main.get(), main->gc->pages_GameFinale_ParticleBurst,
                                                   GlobalData::getSheetBitmap("Sparkle_Particle"));
        burst->setX(512);
        burst->setY(360);
        g.addChild(burst);
        burst->start();
    }
    // A burst that has flown out starts again, so every measured frame has one in the air.
    void keepBursting() {
        bool flying = false;
        for (const auto& p : burst->particles()) flying = flying || p.active;
        if (!flying) {
            burst->reset();
            burst->start();
        }
    }
    int dancing() const {
        int n = 0;
        for (const auto& d : game()->danceSheets) n += d && d->anim && d->anim->isRunning();
        return n;
    }
    pb::RenderList walk() const {
        pb::RenderList list;
        pb::FrameLoop(host->stage()).render(list);  // as a host walks the stage for a frame
        return list;
    }
};

Game& game() {
    static Game g;
    return g;
}

// Means of the idle frames per back end, for the busy benchmarks that run after them.
std::map<std::string, double>& idleMs() {
    static std::map<std::string, double> m;
    return m;
}

struct Gl : GlWindow {
    Gl() : GlWindow(1024, 768) {}
};
Gl& gl() {
    static Gl g;
    return g;
}
pb::SdlRenderer& sdl() {
    static pb::SdlRenderer r(gl().renderer);
    return r;
}

// One frame of the given back end: the app's step, the walk, the draw (drawn even when unchanged).
double frame(const std::string& backEnd, pb::CairoRenderer& cairo, const pb::BitmapDataPtr& target, size_t& commands) {
    Game& g = game();
    const auto t0 = Clock::now();
    g.host->step();
    const pb::RenderList list = g.walk();
    if (backEnd == "cairo") {
        target->fillRect(target->rect(), 0xFF000000);
        cairo.render(list, *target);
    } else {
        sdl().invalidate();
        sdl().draw(list);
        finishGl(gl().renderer);
        sdl().present();
    }
    commands += list.commands.size();
    return since(t0);
}

void run(benchmark::State& state, const std::string& backEnd, bool busy) {
    Game& g = game();
    if (!g.ok) return state.SkipWithError("the game did not open");
    if (backEnd == "sdl" && !gl().renderer) return state.SkipWithError("no GL renderer");
    if (busy) g.celebrate();
    else if (g.busy) return state.SkipWithError("the idle frames must run before the celebration");
    auto target = pb::BitmapData::create(1024, 768, false, 0xFF000000);
    pb::CairoRenderer cairo;
    double t = 0;
    size_t commands = 0;
    for (auto _ : state) {
        if (busy) g.keepBursting();  // not timed
        t += frame(backEnd, cairo, target, commands);
    }
    const double n = double(state.iterations());
    state.counters["draw_commands"] = double(commands) / n;
    state.counters[busy ? "busy_frame_ms" : "idle_frame_ms"] = t / n;
    if (!busy) {
        idleMs()[backEnd] = t / n;
        return;
    }
    state.counters["dancers_dancing"] = g.dancing();
    if (idleMs().count(backEnd)) state.counters["busy_vs_idle"] = t / n / idleMs()[backEnd];
}

void BM_WhackIdleCairo(benchmark::State& state) { run(state, "cairo", false); }
void BM_WhackIdleSdl(benchmark::State& state) { run(state, "sdl", false); }
void BM_WhackCelebrationCairo(benchmark::State& state) { run(state, "cairo", true); }
void BM_WhackCelebrationSdl(benchmark::State& state) { run(state, "sdl", true); }

}  // namespace

// Idle first: the celebration, once begun, stays for the rest of the run.
BENCHMARK(BM_WhackIdleCairo)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WhackIdleSdl)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WhackCelebrationCairo)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_WhackCelebrationSdl)->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
