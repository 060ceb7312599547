// Page turns of the app as it ships, paced as a window paces them (a frame every 1/30 s, the loader's
// workers running between frames): the busiest frame of each turn, from the tap to the new page's
// first frames, against an ordinary frame of the curl, on the cairo back end and on SDL's GL renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "asData/GlobalData.h"
#include "book/clsPageTurn.h"
#include "platform/AudioDevice.h"
#include "platform/CairoRenderer.h"
#include "platform/FrameLoop.h"
#include "platform/FrameQueue.h"
#include "platform/HeadlessHost.h"
#include "platform/Log.h"
#include "platform/RenderList.h"
#include "platform/SdlRenderer.h"
#include "platform/TextField.h"
#include "shell/BookApp.h"
#include "shell/clsMain.h"
#include "shell/clsPages.h"
#include "GlWindow.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kPeriodMs = 1000.0 / 30;  // a frame at the app's 30 frames a second
double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

struct Gl : GlWindow {
    Gl() : GlWindow(1366, 768) {}
};

// One frame's cost on each back end: the app's step and walk, plus that back end's drawing.
struct Frame {
    double app = 0, cairo = 0, sdl = 0;
    bool curl = false;  // an ordinary frame of the curl: the turn ran before and after it
    uint64_t uploads = 0, layouts = 0, textPictures = 0;
    std::string what;
};

// The app started as its entry point starts it, on a 1366 x 768 screen (the window's default),
// drawn every frame by both back ends as a window draws it.
struct Book {
    std::unique_ptr<pb::HeadlessHost> host;
    std::shared_ptr<clsMain> main;
    Gl gl;
    std::unique_ptr<pb::SdlRenderer> sdl;
    pb::CairoRenderer cairo;
    pb::BitmapDataPtr target = pb::BitmapData::create(1366, 768, false, 0xFF000000);
    Clock::time_point nextFrame = Clock::now();
    bool ok = false;

    Book() {
        const fs::path storage = fs::temp_directory_path() / ("pb-bench-turn-" + std::to_string(::getpid()));
        fs::create_directories(storage);
        setenv("PB_STORAGE_DIR", storage.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        pb::setTraceQuiet(std::getenv("PB_BENCH_TRACE") == nullptr);
        if (gl.renderer) sdl = std::make_unique<pb::SdlRenderer>(gl.renderer);
        host = std::make_unique<pb::HeadlessHost>(1366, 768);
        // A window's frames do not wait for the workers: what they hand back lands between frames.
        pb::FrameQueue::main().setWaitsForBackground(false);
        main = BookApp::start(host->stage());
        for (int i = 0; i < 900 && !(main->cMainMenu && !main->cSplashScreens && !main->bmBlack); ++i) frame();
        ok = main->cMainMenu && main->CurrentPage == -1;
    }
    ~Book() {
        main.reset();
        pb::AudioDevice::shutdown();
        pb::FrameQueue::main().setWaitsForBackground(true);
    }
    clsPages& pages() { return *main->cPages; }

    // A window's frame: wait for its time (the workers decode meanwhile, and what they hand back
    // is taken before the frame), then step, walk and draw.
    Frame frame(const std::function<void()>& input = nullptr) {
        auto& handoff = pb::FrameQueue::main();
        while (Clock::now() < nextFrame)
            if (handoff.waitForWork(std::chrono::duration<double>(nextFrame - Clock::now()).count())) handoff.drain();
        nextFrame = std::max(nextFrame + std::chrono::microseconds(33333), Clock::now());
        Frame f;
        const uint64_t uploads0 = sdl ? sdl->drawUploads() : 0;
        const uint64_t layouts0 = pb::TextField::layoutsMade(), pictures0 = pb::TextField::picturesDrawn();
        auto turning = [this] { return main->cPages && pages().AutoPageTurn_InProgress != nullptr; };
        const bool turningBefore = turning();
        auto t0 = Clock::now();
        if (input) input();  // a tap arrives between frames and is handled before the next one
        host->step();
        pb::RenderList list, ahead;
        pb::FrameLoop walk(host->stage());
        walk.render(list);
        walk.renderAhead(ahead);  // as SdlHost does: a page about to be shown, prepared
        f.app = msSince(t0);
        t0 = Clock::now();
        target->fillRect(target->rect(), 0xFF000000);
        cairo.render(list, *target);
        f.cairo = msSince(t0);
        if (sdl) {
            t0 = Clock::now();
            sdl->draw(list);
            if (!ahead.commands.empty()) sdl->prepare(ahead, pb::SdlRenderer::kPrepareBytesPerFrame);
            finishGl(gl.renderer);
            sdl->present();
            f.sdl = msSince(t0);
            f.uploads = sdl->drawUploads() - uploads0;
        }
        f.layouts = pb::TextField::layoutsMade() - layouts0;
        f.textPictures = pb::TextField::picturesDrawn() - pictures0;
        f.curl = turningBefore && turning();
        return f;
    }

    // One turn to `index`, from the tap to the third frame of the new page; false when it did not arrive.
    bool turn(int index, std::vector<Frame>& frames) {
        const bool forward = index > main->CurrentPage;
        frames.push_back(frame([&] { forward ? pages().GoNext(index) : pages().GoPrev(index); }));
        frames.back().what = "tap";
        bool started = false;
        for (int i = 0; i < 600 && main->CurrentPage != index; ++i) {
            frames.push_back(frame());
            Frame& f = frames.back();
            if (!started && pages().AutoPageTurn_InProgress) {
                started = true;
                f.what = "turn starts";
            } else if (main->CurrentPage == index) {
                f.what = "new page shown";
            } else {
                f.what = started ? "curl" : "loading";
            }
        }
        if (main->CurrentPage != index) return false;
        for (int i = 0; i < 3; ++i) {
            frames.push_back(frame());
            frames.back().what = "after";
        }
        return true;
    }
};

Book& book() {
    static Book b;
    return b;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Forward and back over the first three story pages, from the menu; each iteration is one turn.
void BM_PageTurns(benchmark::State& state) {
    Book& b = book();
    if (!b.ok) return state.SkipWithError("the app did not reach its main menu");
    std::vector<Frame> warm;
    if (!b.turn(0, warm)) return state.SkipWithError("the first page did not open");
    for (int i = 0; i < 60; ++i) b.frame();  // the page settles, the arrows fade in
    const int route[] = {1, 2, 1, 0};
    struct Worst {
        double ms = 0;
        Frame frame;
    };
    Worst worstCairo, worstSdl;
    std::vector<double> curlCairo, curlSdl, ratioCairo, ratioSdl, shownCairo, shownSdl, longestWindowFrame;
    uint64_t shownUploads = 0, shownLayouts = 0, shownPictures = 0;
    int turns = 0;
    const uint64_t ahead0 = b.sdl ? b.sdl->preparedUploads() : 0;
    for (auto _ : state) {
        std::vector<Frame> frames;
        if (!b.turn(route[turns % 4], frames)) return state.SkipWithError("a turn did not arrive");
        ++turns;
        for (int i = 0; i < 45; ++i) b.frame();  // the page plays on; the next tap comes later
        std::vector<double> c, s;
        double maxC = 0, maxS = 0, longest = kPeriodMs;
        for (const Frame& f : frames) {
            if (std::getenv("PB_BENCH_FRAMES"))  // every frame of every turn, to see where the time goes
                std::printf("turn %d %-15s app %6.1f cairo %6.1f gl %6.1f ms, %llu uploads, %llu layouts, %llu text pictures\n",
                            turns, f.what.c_str(), f.app, f.cairo, f.sdl, (unsigned long long)f.uploads,
                            (unsigned long long)f.layouts, (unsigned long long)f.textPictures);
            if (f.curl) {
                c.push_back(f.app + f.cairo);
                s.push_back(f.app + f.sdl);
            }
            if (f.app + f.cairo > worstCairo.ms) worstCairo = {f.app + f.cairo, f};
            if (f.app + f.sdl > worstSdl.ms) worstSdl = {f.app + f.sdl, f};
            maxC = std::max(maxC, f.app + f.cairo);
            maxS = std::max(maxS, f.app + f.sdl);
            // A window's frame lasts its period, or as long as its work when that overruns it.
            longest = std::max(longest, f.app + f.sdl);
            if (f.what == "new page shown") {
                shownCairo.push_back(f.app + f.cairo);
                shownSdl.push_back(f.app + f.sdl);
                shownUploads += f.uploads;
                shownLayouts += f.layouts;
                shownPictures += f.textPictures;
            }
        }
        longestWindowFrame.push_back(longest);
        curlCairo.push_back(median(c));
        curlSdl.push_back(median(s));
        ratioCairo.push_back(maxC / median(c));
        ratioSdl.push_back(maxS / median(s));
        shownCairo.back() /= median(c);
        shownSdl.back() /= median(s);
    }
    state.counters["curl_frame_ms_cairo"] = median(curlCairo);
    state.counters["busiest_vs_curl_cairo"] = median(ratioCairo);  // goal: at most 1.5
    state.counters["curl_frame_ms_gl"] = median(curlSdl);
    state.counters["busiest_vs_curl_gl"] = median(ratioSdl);  // goal: at most 1.5
    state.counters["longest_window_frame_vs_period_gl"] = median(longestWindowFrame) / kPeriodMs;
    state.counters["shown_vs_curl_cairo"] = median(shownCairo);
    state.counters["shown_vs_curl_gl"] = median(shownSdl);
    state.counters["shown_frame_uploads"] = double(shownUploads) / turns;
    state.counters["shown_frame_text_layouts"] = double(shownLayouts + shownPictures) / turns;
    if (b.sdl) state.counters["uploads_ahead_per_turn"] = double(b.sdl->preparedUploads() - ahead0) / turns;
    std::printf("Busiest frame of a turn, from the tap to the new page's third frame, vs an ordinary curl frame "
                "(median of %d turns): cairo %.2fx, GL %.2fx\n",
                turns, median(ratioCairo), median(ratioSdl));
    std::printf("The frame that first shows the new page vs an ordinary curl frame: cairo %.2fx, GL %.2fx\n",
                median(shownCairo), median(shownSdl));
    std::printf("In a window on GL at 30 fps, the longest frame of a turn vs the frame period (%.1f ms): %.2fx "
                "(longest of all turns %.2fx)\n",
                kPeriodMs, median(longestWindowFrame) / kPeriodMs,
                *std::max_element(longestWindowFrame.begin(), longestWindowFrame.end()) / kPeriodMs);
    auto describe = [](const char* backEnd, const Worst& w, double drawn) {
        std::printf("  worst %s frame: %.1f ms (%s: app %.1f ms, drawing %.1f ms, %llu uploads, %llu text layouts, "
                    "%llu text pictures)\n",
                    backEnd, w.ms, w.frame.what.c_str(), w.frame.app, drawn, (unsigned long long)w.frame.uploads,
                    (unsigned long long)w.frame.layouts, (unsigned long long)w.frame.textPictures);
    };
    describe("cairo", worstCairo, worstCairo.frame.cairo);
    describe("GL", worstSdl, worstSdl.frame.sdl);
}
BENCHMARK(BM_PageTurns)->Iterations(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
