// The cost of text on the main thread, on the null device with the render
// thread running: a frame of 200 text lines already in the run cache drawn
// through FontMgr::drawText, against a frame of 200 bare drawTextureRect
// calls of the same cache textures (the quads the lines come to); and rasterizeRun of a 31-glyph run
// into a cache texture, against a plain loop expanding the same nibbles into
// a buffer of the same size. Prints the medians and their ratios.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/median_reporter.h"
#include "bench/sprite_setup.h"
#include "engine/core/memory.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/renderer/renderer.h"
#include "game/draw/font_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "tools/itf/glyph_rasterizer.h"
#include "tools/itf/itf_writer.h"

namespace {

// Times recording of cached text lines against bare quads, and the rasterising of one run against
// a plain loop over the same glyphs. All four benchmarks share one TextWorld, built on first use,
// so the font, the run cache and the pitch setting carry over from one to the next. The quad
// benchmark takes its textures from the cache that the text benchmark fills, which makes the order
// of registration matter. A frame runs from beginFrame through the drawing to playFrame, and only
// the part before playFrame is timed.
constexpr int kLines = 200;

// The sprite set-up over a 1280 x 720 swap chain of the null device and a
// 48-pixel font of the system font's ASCII.
class TextWorld {
public:
    // Each step that fails returns early and leaves m_ready false, so a benchmark must ask ready()
    // before it touches the fonts.
    TextWorld() : m_sprites(1280, 720, false) {
        if (!m_sprites.ok()) {
            return;
        }
        std::vector<ItfTool::Character> ascii;
        // The printable ASCII range, space to tilde, 95 characters.
        for (std::uint32_t c = 0x20; c <= 0x7E; ++c) {
            ascii.push_back({c, true});
        }
        std::vector<ItfTool::Glyph> glyphs;
        std::string problem;
        if (!ItfTool::rasterizeGlyphs({ItfTool::kBaseFontFile}, ascii, 48, glyphs, &problem)) {
            std::fprintf(stderr, "no font: %s\n", problem.c_str());
            return;
        }
        m_fontPath = "/tmp/zizuz_text_bench_" + std::to_string(::getpid()) + ".itf";
        const ItfTool::Bytes font = ItfTool::writeItf(48, glyphs);
        if (FILE* file = std::fopen(m_fontPath.c_str(), "wb")) {
            std::fwrite(font.data(), 1, font.size(), file);
            std::fclose(file);
        }
        if (!m_fonts.init(nullptr, nullptr, 1, 240, 0) || m_fonts.loadFont(m_fontPath.c_str()) != 0) {
            return;
        }
        (void)m_fonts.selectFont(0);
        m_fonts.initRenderer();
        m_fonts.setFixedPitch(79, -1);
        for (int n = 0; n < kLines; ++n) {
            char line[64];
            // The number makes every line a different string, so 200 lines need 200 runs and none
            // can share another's. A line has 29 characters and fits the buffer.
            std::snprintf(line, sizeof line, "Line %03d: the quick brown fox", n);
            m_lines.emplace_back(line);
        }
        m_ready = true;
    }
    // The fonts are terminated and the render thread is waited for before the members go; after
    // that m_fonts is destroyed ahead of m_sprites.
    ~TextWorld() {
        m_fonts.terminate(true);
        std::remove(m_fontPath.c_str());
        (void)Zizuz::PRendering::getRenderThread().sync();
    }

    bool ready() const { return m_ready; }
    FontMgr& fonts() { return m_fonts; }
    Zizuz::PRendering::PTexture2D* white() { return m_sprites.white(); }
    const std::vector<std::string>& lines() const { return m_lines; }
    // Each call must be matched by playFrame or finishFrame, which end the scene.
    void beginFrame() { (void)m_sprites.renderer().beginScene(0x1); }
    // Ends the scene and lets the render thread play it.
    void playFrame() {
        (void)m_sprites.renderer().endScene();
        (void)m_sprites.renderer().kick();
        (void)Zizuz::PRendering::getRenderThread().sync();
    }
    // The same, not timed.
    void finishFrame(benchmark::State& state) {
        // Keeps ending the scene, the kick and the wait for the render thread out of the figure,
        // so it shows the main thread's recording alone.
        state.PauseTiming();
        playFrame();
        state.ResumeTiming();
    }

private:
    // First, so that it is the last to go.
    ZizuzBench::SpriteSetup m_sprites;
    FontMgr m_fonts;
    std::string m_fontPath;
    std::vector<std::string> m_lines;
    bool m_ready = false;
};

TextWorld& world() {
    // Lives until the process exits, so repetitions find the cache already filled by earlier ones.
    static TextWorld made;
    return made;
}

const float kColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};

void BM_CachedTextLines(benchmark::State& state) {
    TextWorld& w = world();
    if (!w.ready()) {
        state.SkipWithError("the text world could not be made");
        return;
    }
    FontMgr& fonts = w.fonts();
    // Every line goes into the cache before the timing.
    w.beginFrame();
    fonts.beginFrame();
    for (int n = 0; n < kLines; ++n) {
        (void)fonts.drawText(nullptr, 40.0f, static_cast<float>(n % 20) * 50.0f, w.lines()[n].c_str(), 0xFFFFFF, 0.0f,
                             1.0f, 32.0f, 1.0f);
    }
    fonts.endFrame();
    w.playFrame();
    // Taken after the warm-up frame and compared after the loop. A higher count would mean that
    // some line fell out of the cache and that rasterising was timed with the drawing, so the
    // result is then rejected.
    const std::uint32_t rasterised = fonts.getRasterizedRuns();
    for (auto _ : state) {
        w.beginFrame();
        fonts.beginFrame();
        std::int32_t width = 0;
        for (int n = 0; n < kLines; ++n) {
            width += fonts.drawText(nullptr, 40.0f, static_cast<float>(n % 20) * 50.0f, w.lines()[n].c_str(), 0xFFFFFF,
                                    0.0f, 1.0f, 32.0f, 1.0f);
        }
        fonts.endFrame();
        benchmark::DoNotOptimize(width);
        w.finishFrame(state);
    }
    if (fonts.getRasterizedRuns() != rasterised) {
        state.SkipWithError("a cached line was rasterised again");
    }
}

void BM_BareTextureRects(benchmark::State& state) {
    TextWorld& w = world();
    if (!w.ready()) {
        state.SkipWithError("the text world could not be made");
        return;
    }
    // The textures the lines are cached in, one quad each.
    std::vector<Zizuz::PRendering::PTexture2D*> textures;
    for (int n = 0; n < kLines; ++n) {
        // BM_CachedTextLines is registered first, so in the normal order its lines are in the
        // cache by now.
        textures.push_back(w.fonts().getRunEntry(n)->texture);
    }
    for (auto _ : state) {
        w.beginFrame();
        for (int n = 0; n < kLines; ++n) {
            // The same row positions as the text lines, with quads 500 wide and 32 high.
            const float y = static_cast<float>(n % 20) * 50.0f;
            (void)drawTextureRect(textures[static_cast<std::size_t>(n)], 40.0f, y, 540.0f, y + 32.0f, 0.0f, 0.25f, 0.5f,
                                  1.0f, 0.0f, kColour, nullptr, nullptr, 0);
        }
        w.finishFrame(state);
    }
}

// A run of 31 glyphs of the font.
std::vector<std::int32_t> benchRun(FontMgr& fonts) {
    std::vector<std::int32_t> run;
    const char* text = "The quick brown fox jumps over!";
    // The text has exactly 31 characters, so all of it is used; the limit holds the run to 31 if
    // the text grows.
    for (const char* c = text; *c != '\0' && run.size() < 31; ++c) {
        run.push_back(fonts.findGlyph(*c));
    }
    // Ends the run: the glyph codes are followed by -1, and the plain loop below stops at the
    // first negative code.
    run.push_back(-1);
    return run;
}

void BM_RasterizeRun(benchmark::State& state) {
    TextWorld& w = world();
    if (!w.ready()) {
        state.SkipWithError("the text world could not be made");
        return;
    }
    FontMgr& fonts = w.fonts();
    // Changed for this benchmark only and put back to 79 after the loop, because the fonts are
    // shared and the text lines are drawn with that setting.
    fonts.setFixedPitch(0, -1);
    const std::vector<std::int32_t> run = benchRun(fonts);
    // The texture of the last cache entry serves as the target, and every iteration writes over
    // it.
    Zizuz::PRendering::PTexture2D* texture = fonts.getRunEntry(fonts.getRunCacheCount() - 1)->texture;
    for (auto _ : state) {
        std::int32_t width = 0;
        benchmark::DoNotOptimize(fonts.rasterizeRun(texture, run.data(), &width, nullptr, nullptr));
    }
    fonts.setFixedPitch(79, -1);
}

// The same glyphs' nibbles expanded into a cleared buffer of the texture's
// size, at the same pen positions, without mapping or blending.
void BM_PlainNibbleLoop(benchmark::State& state) {
    TextWorld& w = world();
    if (!w.ready()) {
        state.SkipWithError("the text world could not be made");
        return;
    }
    FontMgr& fonts = w.fonts();
    const std::vector<std::int32_t> run = benchRun(fonts);
    const FontSlot& slot = *fonts.currentSlot();
    const auto width = static_cast<std::uint32_t>(fonts.getCacheTextureWidth());
    const auto height = static_cast<std::uint32_t>(fonts.getCacheTextureHeight());
    // One 32-bit texel for each texel of a cache texture. The width is widened first so that the
    // product is computed as size_t.
    std::vector<std::uint32_t> texels(std::size_t{width} * height);
    for (auto _ : state) {
        // Inside the timing, because each pass has to start from an empty buffer.
        std::memset(texels.data(), 0, texels.size() * 4);
        std::int32_t pen = 0;
        for (const std::int32_t code : run) {
            if (code < 0) {
                break;
            }
            const FontGlyph glyph = FontMgr::glyphOf(slot, static_cast<std::uint32_t>(code));
            // A negative bearing counts as 0, so the first glyph cannot start before its row: with
            // the pen at 10, a bearing of 3 gives 13 and one of -2 gives 10.
            const std::int32_t left = pen + (glyph.bearing > 0 ? glyph.bearing : 0);
            // Runs on across the rows without a reset, since the glyph's rows follow each other
            // with no padding. In a glyph 5 wide, row 1 starts at index 5, the high half of byte
            // 2.
            std::uint32_t index = 0;
            for (std::int32_t y = 0; y < glyph.height; ++y) {
                std::uint32_t* row = texels.data() + std::size_t(glyph.top + y) * width + left;
                for (std::int32_t x = 0; x < glyph.width; ++x, ++index) {
                    // Even indices take the low four bits of a byte, odd ones the high four.
                    // Multiplying by 17 stretches 0 to 15 over 0 to 255, so 8 becomes 136 and the
                    // texel is 0x88FFFFFF: coverage in the top byte over white.
                    row[x] = ((glyph.bits[index >> 1] >> ((index & 1) * 4)) & 0xF) * 17 << 24 | 0xFFFFFFu;
                }
            }
            // Counted from left and not from the old pen, so a positive bearing widens the step:
            // pen 10, bearing 3 and advance 20 give 33.
            pen = left + glyph.advance;
        }
        benchmark::DoNotOptimize(texels.data());
        // Makes the compiler treat the buffer as read, so the stores of each pass have to be
        // carried out.
        benchmark::ClobberMemory();
    }
}

// This one stays first: it fills the cache that BM_BareTextureRects reads. Nine repetitions are
// run and only their aggregates are reported.
BENCHMARK(BM_CachedTextLines)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_BareTextureRects)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_RasterizeRun)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_PlainNibbleLoop)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

void printRatios(const ZizuzBench::MedianReporter& reporter) {
    const double text = reporter.nanoseconds("BM_CachedTextLines", "");
    const double rects = reporter.nanoseconds("BM_BareTextureRects", "");
    const double rasterise = reporter.nanoseconds("BM_RasterizeRun", "");
    const double loop = reporter.nanoseconds("BM_PlainNibbleLoop", "");
    std::printf("\nMedians:\n");
    // Each ratio is printed only if both of its medians are above zero, so a run of some of the
    // benchmarks leaves out the incomplete pairs.
    if (text > 0 && rects > 0) {
        std::printf("  %d cached lines %.0f ns, %d bare drawTextureRect %.0f ns, ratio %.2f (goal 1.5)\n", kLines, text,
                    kLines, rects, text / rects);
    }
    if (rasterise > 0 && loop > 0) {
        std::printf("  rasterizeRun of 31 glyphs %.0f ns, plain nibble loop %.0f ns, ratio %.2f (goal 2)\n", rasterise,
                    loop, rasterise / loop);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return ZizuzBench::runWithMedians(
        argc, argv, &printRatios,
        std::string("Measured on the null device: 200 cached text lines against 200 bare textured quads, and the run\n"
                    "rasteriser against a plain nibble loop. The heap of this build ") +
            (Zizuz::kHeapUsesSystemAllocator ? "is the system allocator (checked build).\n\n"
                                             : "is the engine's own.\n\n"));
}
