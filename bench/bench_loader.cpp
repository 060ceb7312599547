// Loader queue against reading and decoding the same files directly, and the per-frame cost of the web poll.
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
#include "platform/UrlLoader.h"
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
    pb::setTraceQuiet(true);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* label, const std::string& a, const std::string& b) {
        auto ia = reporter.times.find(a), ib = reporter.times.find(b);
        if (ia != reporter.times.end() && ib != reporter.times.end() && ib->second > 0)
            std::printf("%s: %.2fx\n", label, ia->second / ib->second);
    };
    ratio("LoaderQueue vs direct read+decode (50 PNG + 10 XML)", "BM_LoaderQueue", "BM_DirectReadAndDecode");
    ratio("WebClient::poll with one download vs idle", "BM_WebPollOneDownload/iterations:1000/manual_time",
          "BM_WebPollIdle/iterations:1000/manual_time");
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(fs::temp_directory_path() / ("pb-bench-loader-" + std::to_string(::getpid())), ec);
    return 0;
}
