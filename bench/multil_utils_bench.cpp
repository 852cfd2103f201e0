// The UTF-8 walks over 64 KB of mixed text (ASCII words and runs of
// full- and half-width characters, as the game's texts mix them) with a
// font of our own writer: StrlenUTF8 over the whole text, and
// PointerForwardUTF8 cutting it into pieces 40 units wide as the tagged-text
// drawer does, each against a plain loop counting the lead bytes. Prints
// the medians and both ratios (goal 3).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "game/draw/font_mgr.h"
#include "game/util/multil_utils.h"
#include "tools/itf/itf_writer.h"

namespace {

class Silent : public Zizuz::PTTYCallback {
public:
    void output(std::uint32_t, const char*) override {}
    bool isLevelEnabled(std::uint32_t) override { return false; }
};

struct Text {
    Silent sink;
    FontMgr fonts;
    std::string text;

    Text() {
        (void)Zizuz::setTTYCallback(&sink);
        std::vector<ItfTool::Glyph> glyphs;
        for (std::uint32_t c = 0x20; c <= 0x7E; ++c) {
            glyphs.push_back(ItfTool::patternGlyph(c, 10, 20, 2, 1, 12, ItfTool::kFlagHalfWidth, c));
        }
        for (std::uint32_t c = 0x3041; c <= 0x3093; ++c) {
            glyphs.push_back(ItfTool::patternGlyph(c, 40, 40, 2, 2, 44, 0, c));
        }
        glyphs.push_back(ItfTool::patternGlyph(0x3000, 0, 0, 0, 0, 44, 0, 1));
        glyphs.push_back(ItfTool::patternGlyph(0xFF61, 10, 10, 20, 1, 12, ItfTool::kFlagHalfWidth, 2));
        const ItfTool::Bytes font = ItfTool::writeItf(48, glyphs);
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("multil_bench_" + std::to_string(::getpid()) + ".itf");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
        if (fonts.init(nullptr, nullptr, 1, 1, 0) && fonts.loadFont(path.string().c_str()) >= 0) {
            (void)fonts.selectFont(0);
        }
        std::filesystem::remove(path);
        MultilUtils::setFontMgr(&fonts);
        // Hiragana (3 bytes, full width), a half-width mark, ASCII words.
        const std::string pieces[] = {"The party rests at the camp. ", "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86",
                                      "\xEF\xBD\xA1", "Quest 12: ", "\xE3\x81\x8B\xE3\x81\x8D "};
        for (std::size_t n = 0; text.size() < 64 * 1024; ++n) {
            text += pieces[n % 5];
        }
    }
};

Text& sample() {
    static Text made;
    return made;
}

// What every walk must at least do: look at each byte for a lead.
std::int32_t countLeads(const char* text) {
    std::int32_t count = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        count += (static_cast<unsigned char>(*p) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

void BM_StrlenUTF8(benchmark::State& state) {
    const char* text = sample().text.c_str();
    for (auto _ : state) {
        benchmark::DoNotOptimize(MultilUtils::StrlenUTF8(text));
    }
}

void BM_PointerForwardUTF8(benchmark::State& state) {
    const char* text = sample().text.c_str();
    for (auto _ : state) {
        std::int32_t pieces = 0;
        for (const char* p = text; *p != '\0'; p = MultilUtils::PointerForwardUTF8(p, 40)) {
            ++pieces;
        }
        benchmark::DoNotOptimize(pieces);
    }
}

void BM_PlainLeadCount(benchmark::State& state) {
    const char* text = sample().text.c_str();
    for (auto _ : state) {
        benchmark::DoNotOptimize(countLeads(text));
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_StrlenUTF8)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_PointerForwardUTF8)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_PlainLeadCount)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    const double strlen = reporter.nanoseconds("BM_StrlenUTF8", "");
    const double forward = reporter.nanoseconds("BM_PointerForwardUTF8", "");
    const double plain = reporter.nanoseconds("BM_PlainLeadCount", "");
    std::printf("Median over 64 KB: StrlenUTF8 %.0f ns, PointerForwardUTF8 pieces %.0f ns, plain lead count %.0f ns; "
                "ratios %.2f and %.2f (goal 3)\n",
                strlen, forward, plain, plain > 0.0 ? strlen / plain : 0.0, plain > 0.0 ? forward / plain : 0.0);
}

}  // namespace

int main(int argc, char** argv) { return ZizuzBench::runWithMedians(argc, argv, &printSummary); }
