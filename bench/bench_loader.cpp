// Loader queue against reading and decoding the same files directly, the start-up resource load
// with its worker threads against the same files decoded back to back, and the per-frame cost of the web poll.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <thread>

#include "../tests/platform/TestHttpServer.h"
#include "platform/BitmapData.h"
#include "platform/Files.h"
#include "platform/FrameQueue.h"
#include "platform/LoaderQueue.h"
#include "platform/Log.h"
#include "platform/Sound.h"
#include "platform/Stage.h"
#include "platform/FrameLoop.h"
#include "platform/UrlLoader.h"
#include "asData/GlobalData.h"
#include "core/App.h"
#include "platform/WebClient.h"

namespace fs = std::filesystem;
using pb::LoaderQueue;

namespace {

constexpr int kPictures = 50, kXmlFiles = 10;

std::string picName(int i) { return "pics/p" + std::to_string(i) + ".png"; }
std::string xmlName(int i) { return "xml/x" + std::to_string(i) + ".xml"; }

// 50 small pictures and 10 XML files in a temporary application folder, made once.
const fs::path& dataFolder() {
    static fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("pb-bench-loader-" + std::to_string(::getpid()));
        fs::create_directories(d / "pics");
        fs::create_directories(d / "xml");
        for (int i = 0; i < kPictures; ++i) {
            auto bmp = pb::BitmapData::create(96, 96, true, 0xFF000000u | uint32_t(i * 0x050301));
            bmp->fillRect({double(i % 40), 10, 30, 50}, 0x80FFFFFF);
            bmp->savePng((d / picName(i)).string());
        }
        for (int i = 0; i < kXmlFiles; ++i) {
            std::ofstream out(d / xmlName(i));
            out << "<?xml version=\"1.0\"?>\n<!-- made by the benchmark -->\n<Pages>\n";
            for (int p = 0; p < 60; ++p)
                out << "  <Page pageName=\"Page" << p << "\">\n    <Text>Line " << p << " of file " << i
                    << "</Text>\n  </Page>\n";
            out << "</Pages>\n";
        }
        return d;
    }();
    return dir;
}

void BM_DirectReadAndDecode(benchmark::State& state) {
    pb::Files::setAppFolder(dataFolder().string());
    for (auto _ : state) {
        for (int i = 0; i < kPictures; ++i) {
            auto bytes = pb::Files::readBytes(pb::Files::Root::App, picName(i));
            benchmark::DoNotOptimize(pb::BitmapData::decode(*bytes));
        }
        for (int i = 0; i < kXmlFiles; ++i) {
            auto bytes = pb::Files::readBytes(pb::Files::Root::App, xmlName(i));
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_buffer(bytes->data(), bytes->size(), LoaderQueue::xmlParseOptions));
        }
    }
}
BENCHMARK(BM_DirectReadAndDecode)->Unit(benchmark::kMicrosecond);

void BM_LoaderQueue(benchmark::State& state) {
    pb::Files::setAppFolder(dataFolder().string());
    for (auto _ : state) {
        LoaderQueue q;
        for (int i = 0; i < kPictures; ++i) q.add("p" + std::to_string(i), LoaderQueue::Source::App, picName(i), LoaderQueue::Kind::Image);
        for (int i = 0; i < kXmlFiles; ++i) q.add("x" + std::to_string(i), LoaderQueue::Source::App, xmlName(i), LoaderQueue::Kind::Xml);
        bool done = false;
        q.onComplete = [&] { done = true; };
        q.start();
        int frames = 0;
        while (!done) {  // frames back to back: only the queue's own work is measured
            pb::FrameQueue::main().drain();
            ++frames;
        }
        state.counters["frames"] = frames;
        if (q.getBitmap("p0") == nullptr) state.SkipWithError("a picture did not load");
    }
}
BENCHMARK(BM_LoaderQueue)->Unit(benchmark::kMicrosecond);

// One poll per simulated frame; the 1 ms between frames is not measured.
void pollFrames(benchmark::State& state, bool downloading) {
    pb::test::TestHttpServer server;
    // 4 MB sent 4 KB per millisecond: a download stays busy through the whole measurement.
    server.route("/stream", {200, std::string(4 << 20, 'z'), 1024, 1});
    std::unique_ptr<pb::UrlLoader> loader;
    uint64_t received = 0;
    auto begin = [&] {
        loader = std::make_unique<pb::UrlLoader>();
        loader->onProgress = [&](uint64_t loaded, uint64_t) { received = std::max(received, loaded); };
        loader->load(server.url("/stream"));
    };
    if (downloading) begin();
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (downloading && !loader->loading()) begin();
        auto t0 = std::chrono::steady_clock::now();
        pb::WebClient::poll();
        auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    if (downloading && received == 0) state.SkipWithError("the download never progressed");
    state.counters["active"] = double(pb::WebClient::instance().active());
    loader.reset();
}
void BM_WebPollIdle(benchmark::State& state) { pollFrames(state, false); }
void BM_WebPollOneDownload(benchmark::State& state) { pollFrames(state, true); }
BENCHMARK(BM_WebPollIdle)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WebPollOneDownload)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

// --- The start-up's resource load --------------------------------------------------------------

// The files the start-up load reads from the sample data, in its order: the texts and the
// narration, the named bitmaps and icons, then the sheets' pictures and atlases.
std::vector<std::pair<std::string, LoaderQueue::Kind>> startupFiles() {
    using Kind = LoaderQueue::Kind;
    const std::string lang = "_data/languages/en/";
    std::vector<std::pair<std::string, Kind>> files = {
        {"_data/app.xml", Kind::Xml},          {lang + "local.xml", Kind::Xml},
        {lang + "page_strings.xml", Kind::Xml}, {lang + "strings.xml", Kind::Xml},
        {lang + "subtitles_lite.xml", Kind::Xml}, {lang + "narration.mp3", Kind::Sound}};
    auto xml = [&](const std::string& path) {
        auto doc = std::make_shared<pugi::xml_document>();
        doc->load_file((std::string(PB_SOURCE_DATA_DIR) + "/../" + path).c_str(), LoaderQueue::xmlParseOptions);
        return doc;
    };
    auto local = xml(lang + "local.xml"), pages = xml(lang + "page_strings.xml"), videos = xml(lang + "subtitles_lite.xml");
    auto resolve = [&](std::string text) {
        return text.rfind("%LANG%", 0) == 0 ? lang + text.substr(6) : "_data/" + text;
    };
    for (auto b : local->child("App").child("Bitmaps").children("Bitmap")) files.push_back({resolve(b.text().get()), Kind::Image});
    for (auto p : pages->document_element().children("Page"))
        files.push_back({"_data/images/icons/" + std::string(p.attribute("pageName").value()) + ".png", Kind::Image});
    for (auto v : videos->document_element().children("Video"))
        files.push_back({"_data/images/icons/" + std::string(v.attribute("icon").value()) + ".png", Kind::Image});
    for (auto s : local->child("App").child("Sheets").children("Sheet")) {
        files.push_back({"_data/" + std::string(s.text().get()) + ".png", Kind::Image});
        files.push_back({"_data/" + std::string(s.text().get()) + ".json", Kind::Text});
    }
    return files;
}

// The raw work: every file read and decoded back to back on one thread.
void BM_StartupFilesBackToBack(benchmark::State& state) {
    pb::Files::setAppFolder(std::string(PB_SOURCE_DATA_DIR) + "/..");
    const auto files = startupFiles();
    for (auto _ : state) {
        for (const auto& [path, kind] : files) {
            auto bytes = pb::Files::readBytes(pb::Files::Root::App, path);
            if (!bytes) {
                state.SkipWithError(("missing " + path).c_str());
                return;
            }
            switch (kind) {
                case LoaderQueue::Kind::Image: benchmark::DoNotOptimize(pb::BitmapData::decode(*bytes)); break;
                case LoaderQueue::Kind::Xml: {
                    pugi::xml_document doc;
                    benchmark::DoNotOptimize(doc.load_buffer(bytes->data(), bytes->size(), LoaderQueue::xmlParseOptions));
                    break;
                }
                case LoaderQueue::Kind::Sound: benchmark::DoNotOptimize(pb::Sound::fromBytes(*bytes)); break;
                default: benchmark::DoNotOptimize(bytes->data()); break;
            }
        }
    }
    state.counters["files"] = double(files.size());
}
BENCHMARK(BM_StartupFilesBackToBack)->Unit(benchmark::kMillisecond)->UseRealTime();

// The shipped load, GlobalData::Init, as a real-time host runs it: frames every 1/30 s, what the
// workers hand back taken between frames. Time from the first queued file to the callback; the
// frame thread's longest stretch of work (a frame, or a hand-over between frames) is a counter.
double g_busiestMs = 0;
void BM_StartupLoadWithWorkers(benchmark::State& state) {
    pb::Files::setAppFolder(PB_SOURCE_DATA_DIR);  // the app's own folder is the data folder
    pb::FrameQueue& handoff = pb::FrameQueue::main();
    handoff.setWaitsForBackground(false);
    auto stage = pb::Stage::create();
    pb::FrameLoop loop(*stage);
    double busiest = 0;
    // One untimed load first: the sound device, fonts and extensions start once per process.
    bool warm = true;
    auto loadOnce = [&] {
        GlobalData::Reset();
        bool done = false;
        GlobalData::Init("en", [&] { done = true; });
        auto nextFrame = std::chrono::steady_clock::now();
        while (!done) {
            auto t0 = std::chrono::steady_clock::now();
            if (t0 >= nextFrame) {
                loop.advance(1.0 / 30);
                nextFrame = t0 + std::chrono::microseconds(33333);
            } else if (handoff.waitForWork(std::chrono::duration<double>(nextFrame - t0).count())) {
                t0 = std::chrono::steady_clock::now();
                handoff.drain();
            } else {
                continue;
            }
            if (!warm)
                busiest = std::max(busiest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    };
    loadOnce();
    warm = false;
    for (auto _ : state) loadOnce();
    handoff.setWaitsForBackground(true);
    g_busiestMs = busiest;
    state.counters["busiest_frame_ms"] = busiest;
    if (!GlobalData::getBitmap("Textbox")) state.SkipWithError("the load did not bring its bitmaps");
}
BENCHMARK(BM_StartupLoadWithWorkers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// An idle frame of the same loop, for the busiest frame's ratio.
void BM_IdleFrame(benchmark::State& state) {
    auto stage = pb::Stage::create();
    pb::FrameLoop loop(*stage);
    for (auto _ : state) loop.advance(1.0 / 30);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

// Console output as usual, and the real time per iteration kept by name for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (auto& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
};

}  // namespace

int main(int argc, char** argv) {
    pb::setTraceQuiet(getenv("PB_BENCH_TRACE") == nullptr);
    // The load saves options and plays nothing: a storage folder of its own and no sound device needed.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path storage = fs::temp_directory_path() / ("pb-bench-storage-" + std::to_string(::getpid()));
    fs::create_directories(storage);
    pb::Files::setStorageFolder(storage.string());
    App::Setup(nullptr, {});
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* label, const std::string& a, const std::string& b) {
        auto ia = reporter.times.find(a), ib = reporter.times.find(b);
        if (ia != reporter.times.end() && ib != reporter.times.end() && ib->second > 0)
            std::printf("%s: %.2fx\n", label, ia->second / ib->second);
    };
    ratio("LoaderQueue vs direct read+decode (50 PNG + 10 XML)", "BM_LoaderQueue", "BM_DirectReadAndDecode");
    ratio("Start-up resource load with workers vs the same files decoded back to back on one thread",
          "BM_StartupLoadWithWorkers/iterations:5/real_time", "BM_StartupFilesBackToBack/real_time");
    if (auto idle = reporter.times.find("BM_IdleFrame"); idle != reporter.times.end() && idle->second > 0)
        std::printf("Busiest frame-thread stretch during the start-up load vs an idle frame: %.0fx (%.2f ms; %.2fx "
                    "a 30 fps frame)\n",
                    g_busiestMs * 1000 / idle->second, g_busiestMs, g_busiestMs / 33.33);
    ratio("WebClient::poll with one download vs idle", "BM_WebPollOneDownload/iterations:1000/manual_time",
          "BM_WebPollIdle/iterations:1000/manual_time");
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(fs::temp_directory_path() / ("pb-bench-loader-" + std::to_string(::getpid())), ec);
    fs::remove_all(storage, ec);
    return 0;
}
