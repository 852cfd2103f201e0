// One frame of 2D drawing through the sprite renderer and the render thread
// on the null device: 200 bare drawTextureRect quads, the baseline a frame
// of as many cached text lines is held against; and the same 200 quads as
// the primitive renderer's plain submits of the built-in quad, without the
// sprite renderer's parameter setting around them. Prints the medians and
// their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/median_reporter.h"
#include "bench/sprite_setup.h"
#include "engine/rendering/mesh_instance.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

constexpr std::uint32_t kQuads = 200;

using ZizuzBench::SpriteSetup;

SpriteSetup& setup() {
    static SpriteSetup made;
    return made;
}

const float kColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// 200 quads down the screen as 200 text lines would lie.
void BM_DrawTextureRectFrame(benchmark::State& state) {
    SpriteSetup& sprites = setup();
    if (!sprites.ok()) {
        state.SkipWithError("the sprite renderer did not start");
        return;
    }
    for (auto _ : state) {
        sprites.frame([&] {
            for (std::uint32_t line = 0; line < kQuads; ++line) {
                const float y = static_cast<float>(line % 40) * 26.0f;
                (void)drawTextureRect(sprites.white(), 100.0f, y, 900.0f, y + 24.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f,
                                      kColour, nullptr, nullptr, 0);
            }
        });
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}

// The primitive renderer's own submit of the built-in quad, 200 times.
void BM_PlainSubmitFrame(benchmark::State& state) {
    SpriteSetup& sprites = setup();
    if (!sprites.ok()) {
        state.SkipWithError("the sprite renderer did not start");
        return;
    }
    PMeshInstance* quad = getSpriteBuiltInInstance(SpriteBuiltInMesh::kQuad);
    quad->m_localToWorldMatrix = getSpriteSharedWorldMatrix();
    quad->m_materialSet = getSpriteMaterialSet();
    quad->m_renderPassAttr = 0xFFFFFFFFu;
    for (auto _ : state) {
        sprites.frame([&] {
            for (std::uint32_t line = 0; line < kQuads; ++line) {
                FPrimitiveRenderer::setTechnique(GenericTechnique::kPositionTextureColor2D);
                (void)FPrimitiveRenderer::drawTechnique(quad, &sprites.renderer());
            }
        });
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}

BENCHMARK(BM_DrawTextureRectFrame)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSubmitFrame)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    const double quads = reporter.nanoseconds("BM_DrawTextureRectFrame", "");
    const double plain = reporter.nanoseconds("BM_PlainSubmitFrame", "");
    std::printf("\nMedian frame: 200 drawTextureRect %.1f us, 200 plain submits %.1f us, ratio %.2f\n", quads / 1000.0,
                plain / 1000.0, plain > 0.0 ? quads / plain : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    return ZizuzBench::runWithMedians(argc, argv, &printSummary);
}
