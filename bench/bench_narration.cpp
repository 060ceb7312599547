// Narration box layout at 30, 300 and 3000 words: time per word should not grow with the text,
// measured against pango laying out the same paragraph on its own.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <map>
#include <string>

#include "book/ReaderBox.h"
#include "kit/EmbeddedFont.h"
#include "platform/Fonts.h"
#include "platform/Log.h"

namespace {

constexpr double kWidth = 1000, kSize = 20;

// A paragraph that keeps the narration rules: single spaces, a hyphenated pair now and then.
std::string paragraph(int words) {
    static const char* const kWords[] = {"the", "little", "fox", "ran", "over", "green", "hills", "and",
                                         "found", "a", "shiny", "pebble", "by", "river"};
    std::string out;
    for (int i = 0; i < words; ++i) {
        if (i) out += i % 10 == 5 ? "-" : " ";
        out += kWords[i % 14];
    }
    return out;
}

// The box is as tall as the text needs at kSize, so every length is laid out at the same size.
double boxHeight(int words) { return 3.0 * words + 40; }

void BM_ReaderBoxLayout(benchmark::State& state) {
    const int words = int(state.range(0));
    const std::string text = paragraph(words);
    int size = 0;
    for (auto _ : state) {
        auto box = ReaderBox::create(pb::Rect{0, 0, kWidth, boxHeight(words)});
        box->init(text, std::vector<int>(size_t(words) + 1, 0), nullptr, kSize, EmbeddedFont::create("fontVAGRoundedBlack"));
        box->setText();
        size = box->layoutSize();
        benchmark::DoNotOptimize(box->getWord(words - 1));
        box->Destroy();
    }
    if (size != int(kSize)) state.SkipWithError("the paragraph was shrunk: lengths are not comparable");
    state.counters["us_per_word"] = benchmark::Counter(double(words), benchmark::Counter::kIsIterationInvariantRate |
                                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReaderBoxLayout)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

// The raw library: one pango layout of the paragraph at the same width and size, and the
// position of every character (what the box needs to place its word pictures).
void BM_PangoLayout(benchmark::State& state) {
    const int words = int(state.range(0));
    const std::string text = paragraph(words);
    pb::TextFormat format;
    format.font = "fontVAGRoundedBlack";
    format.size = kSize;
    pb::Fonts& fonts = pb::Fonts::shared();
    for (auto _ : state) {
        PangoLayout* layout = pango_layout_new(fonts.context(pb::Fonts::AntiAlias::Normal));
        PangoFontDescription* desc = fonts.describe(format);
        pango_layout_set_font_description(layout, desc);
        pango_font_description_free(desc);
        pango_layout_set_width(layout, int(kWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
        pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
        pango_layout_set_text(layout, text.c_str(), int(text.size()));
        PangoLayoutIter* it = pango_layout_get_iter(layout);
        int chars = 0;
        do {
            PangoRectangle r;
            pango_layout_iter_get_char_extents(it, &r);
            benchmark::DoNotOptimize(r);
            ++chars;
        } while (pango_layout_iter_next_char(it));
        pango_layout_iter_free(it);
        benchmark::DoNotOptimize(chars);
        g_object_unref(layout);
    }
    state.counters["us_per_word"] = benchmark::Counter(double(words), benchmark::Counter::kIsIterationInvariantRate |
                                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_PangoLayout)->Arg(30)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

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
    auto perWord = [&](const std::string& name, int words) {
        auto it = reporter.times.find(name + "/" + std::to_string(words));
        return it == reporter.times.end() ? -1.0 : it->second / words;
    };
    for (const char* name : {"BM_ReaderBoxLayout", "BM_PangoLayout"}) {
        double small = perWord(name, 30), large = perWord(name, 300 * 10);
        if (small > 0 && large > 0)
            std::printf("%s: time per word at 3000 words vs at 30 words: %.2fx\n", name, large / small);
    }
    for (int words : {30, 300, 3000}) {
        double box = perWord("BM_ReaderBoxLayout", words), raw = perWord("BM_PangoLayout", words);
        if (box > 0 && raw > 0) std::printf("ReaderBox layout vs raw pango layout, %d words: %.2fx\n", words, box / raw);
    }
    benchmark::Shutdown();
    return 0;
}
