// The deferred lighters. On the null device: choosing and packing 128 point
// and spot lights in view (frustum tests, records, the constant-buffer
// entries) against a plain loop writing the same entries from the lights,
// for the classic lighter and for the PBR one (which also sorts by kind);
// goal: a ratio below 1.5. With KORVANE_D3D11_DEVICE=vulkan (LP_NUM_THREADS=4 for
// the software driver): whole frames at 128 x 128 and 256 x 256 with 64
// point lights, tiled and with light volumes, and temporal anti-aliasing
// after them or not, each waited for on the device.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/median_reporter.h"
#include "bench/post_effect_setup.h"
#include "engine/lighting/post_processing/deferred_lighting.h"
#include "engine/lighting/post_processing/deferred_lighting_pbr.h"
#include "engine/lighting/post_processing/temporal_anti_aliasing.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/light.h"
#include "engine/rendering/material_selector.h"
#include "engine/serialization/world_matrix.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;
using ZizuzBench::setup;

// Point lights spread over a wall in front of the camera.
struct Lights {
    // Both vectors get their full size here and are not resized afterwards, because each light is
    // given the address of its matrix and m_pointers holds the addresses of the lights. A copied
    // Lights would still point into the one it was copied from.
    explicit Lights(std::uint32_t count) : m_lights(count), m_matrices(count) {
        for (std::uint32_t i = 0; i < count; ++i) {
            const float x = static_cast<float>(i % 8) - 3.5f;
            const float y = static_cast<float>(i / 8 % 8) - 3.5f;
            // The grid is 8 x 8 per layer and i / 64 is an integer division, so each further 64
            // lights stand one unit deeper. Light 75 has x = 3 - 3.5 = -0.5 and y = 1 - 3.5 =
            // -2.5, which puts it at (-0.3, -1.5, -5).
            m_matrices[i].setMatrix(Math::Matrix4::translation(Math::Vector3(x * 0.6f, y * 0.6f, -4.0f - (i / 64))));
            m_lights[i].setLocalToWorldMatrix(&m_matrices[i]);
            m_lights[i].setRange(0.2f, 1.5f);
            // The cycles of 5 and 7 share no factor, so the colour repeats only after 35 lights.
            m_lights[i].setColorRGBA(0.3f + 0.1f * (i % 5), 0.4f, 0.2f + 0.1f * (i % 7), 1.0f);
            m_pointers.push_back(&m_lights[i]);
        }
    }
    std::vector<PLight> m_lights;
    std::vector<PWorldMatrix> m_matrices;
    std::vector<PLight*> m_pointers;
};

void BM_SelectAndPack128Lights(benchmark::State& state) {
    ZizuzBench::PostEffectSetup& s = setup();
    // When the shared set-up failed the effect is not built at all, and the null pointer sends
    // both failures through the one check below.
    PEffectVariant* variant =
        s.m_ok ? ZizuzTools::buildPostEffect(s.m_cluster, ZizuzTools::deferredLightingEffectDescription()) : nullptr;
    if (variant == nullptr) {
        state.SkipWithError("the set-up failed");
        return;
    }
    PDeferredLighting lighter;
    lighter.m_effectMaterial = variant->createMaterial(&s.m_cluster);
    // 64 point and 64 spot entries: every light is packed.
    Lights lights(128);
    // Lights 64 to 127, the layer at z = -5, become spots; the first 64 keep the type they were
    // constructed with.
    for (std::uint32_t i = 64; i < 128; ++i) {
        lights.m_lights[i].m_lightType = getSpotLightType();
    }
    // BM_DeferredFrame passes the side of its render targets in these two arguments, so 64 by 64
    // is a size here and not a number of lights.
    if (lighter.initialize(64, 64) != ZE_RESULT_NO_ERROR) {
        state.SkipWithError("the lighter did not initialise");
        return;
    }
    for (auto _ : state) {
        // Selection is repeated inside the timed loop because its frustum tests are part of the
        // cost being compared. It has to come before packLights, which takes no lights of its own
        // and works on what was selected.
        lighter.selectLights(lights.m_pointers.data(), 128, &s.m_camera);
        benchmark::DoNotOptimize(lighter.packLights(s.renderer()));
    }
}

// The baseline for both lighters: it fills the same kind of entry for 128 lights but makes no
// frustum test, no selection and no sort. The buffer is allocated before the loop, so no
// allocation is timed.
void BM_PlainEntries128Lights(benchmark::State& state) {
    Lights lights(128);
    std::vector<std::uint8_t> entries(128 * kLocalLightEntryBytes);
    const Math::Matrix4 view = Math::Matrix4::identity();
    for (auto _ : state) {
        for (std::uint32_t i = 0; i < 128; ++i) {
            const PLight& light = lights.m_lights[i];
            PDeferredLightRecord record;
            // 48 bytes are twelve floats, copied from the start of the matrix to the record from
            // transformA on. The cast to void* marks the raw write over a class type as intended,
            // which keeps compilers from warning about it.
            std::memcpy(static_cast<void*>(&record.transformA), &light.getLocalToWorldMatrix()->m_matrix, 48);
            record.color = light.m_color * light.m_intensity;
            record.outerRange = light.m_outerRange;
            record.innerRange = light.m_innerRange;
            record.outerConeAngle = light.m_outerConeAngle;
            // Entry i starts at i * kLocalLightEntryBytes, so light 127 ends exactly at the end of
            // the buffer. A change to the light count must be made in the buffer size too.
            writeLocalLightEntry(&entries[i * kLocalLightEntryBytes], record, view);
        }
        benchmark::DoNotOptimize(entries.data());
        // Together with DoNotOptimize on the pointer this makes the compiler treat the entries as
        // read, so it cannot drop the stores of one pass because the next overwrites them.
        benchmark::ClobberMemory();
    }
}

void BM_SelectAndPack128LightsPBR(benchmark::State& state) {
    ZizuzBench::PostEffectSetup& s = setup();
    PEffectVariant* variant =
        s.m_ok ? ZizuzTools::buildPostEffect(s.m_cluster, ZizuzTools::deferredLightingPBREffectDescription()) : nullptr;
    if (variant == nullptr) {
        state.SkipWithError("the set-up failed");
        return;
    }
    PDeferredLightingPBR lighter;
    lighter.m_effectMaterial = variant->createMaterial(&s.m_cluster);
    // The one material serves all three slots. They are filled before updateMaterials is called
    // further down.
    lighter.m_renderLightMaterial = lighter.m_effectMaterial;
    lighter.m_renderShadowMaterial = lighter.m_effectMaterial;
    // Spots first: the sort brings the point lights before them.
    Lights lights(128);
    for (std::uint32_t i = 0; i < 64; ++i) {
        lights.m_lights[i].m_lightType = getSpotLightType();
    }
    // The short circuit keeps updateMaterials from running on a lighter whose initialize failed.
    if (lighter.initialize(64, 64) != ZE_RESULT_NO_ERROR || lighter.updateMaterials() != ZE_RESULT_NO_ERROR) {
        state.SkipWithError("the lighter did not initialise");
        return;
    }
    for (auto _ : state) {
        lighter.selectLights(lights.m_pointers.data(), 128, &s.m_camera);
        // There is no separate packing call as in the classic benchmark; the counts are read
        // straight after selectLights to keep its result in use.
        benchmark::DoNotOptimize(lighter.m_packedCounts);
    }
}

// One deferred frame: the test scene's G-buffer, 64 point lights, the
// lighter, and temporal anti-aliasing when asked.
void BM_DeferredFrame(benchmark::State& state) {
    ZizuzBench::PostEffectSetup& s = setup();
    // The three arguments follow the order of the lists in ArgsProduct below: side in pixels,
    // tiled or light volumes, temporal anti-aliasing on or off.
    const auto size = static_cast<std::uint32_t>(state.range(0));
    const bool tiled = state.range(1) != 0;
    const bool temporal = state.range(2) != 0;
    PEffectVariant* variant =
        s.m_ok ? ZizuzTools::buildPostEffect(s.m_cluster, ZizuzTools::deferredLightingEffectDescription()) : nullptr;
    PEffectVariant* fill = s.m_ok ? ZizuzTools::buildPostEffect(s.m_cluster, ZizuzTools::gbufferFillEffectDescription()) : nullptr;
    PEffectVariant* taaEffect =
        s.m_ok ? ZizuzTools::buildPostEffect(s.m_cluster, ZizuzTools::temporalAntiAliasingEffectDescription()) : nullptr;
    // All three effects are required in each variant, so a run without temporal anti-aliasing is
    // also skipped when that effect cannot be built.
    if (variant == nullptr || fill == nullptr || taaEffect == nullptr) {
        state.SkipWithError("the set-up failed");
        return;
    }
    D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
    {
        // The feature level belongs to the shared render interface, so it is read and changed
        // under the lock. For the light-volume variant it is lowered just while the lighter is
        // created and initialised; the lock itself is released before that work begins.
        PDeviceContextLockGuard lock;
        level = getRenderInterfaceLocked().m_featureLevel;
        if (!tiled) {
            getRenderInterfaceLocked().m_featureLevel = D3D_FEATURE_LEVEL_10_0;
        }
    }
    auto lighter = std::make_unique<PDeferredLighting>();
    lighter->m_effectMaterial = variant->createMaterial(&s.m_cluster);
    // The result is kept and tested only later, so that the feature level is put back below on
    // failure as well. Returning here would leave the lowered level to the benchmarks that follow.
    const PResult made = lighter->initialize(size, size);
    {
        PDeviceContextLockGuard lock;
        getRenderInterfaceLocked().m_featureLevel = level;
    }
    PTAA taa;
    taa.m_effectMaterial = taaEffect->createMaterial(&s.m_cluster);
    PMaterial* fillMaterial = fill->createMaterial(&s.m_cluster);
    PSingleMaterialSet fillSet;
    (void)fillSet.m_set.setMaterial(0, fillMaterial);
    // The first two values undo the projection's scale in x and y: a diagonal element of 2 gives
    // 0.5. The last two are the target size in pixels, which must match the lighter's.
    const float inverse[4] = {1.0f / s.m_camera.m_projectionMatrix.getElem(0, 0), 1.0f / s.m_camera.m_projectionMatrix.getElem(1, 1),
                              static_cast<float>(size), static_cast<float>(size)};
    // Read as a normal and an offset, n.p + d = 0, this is the plane z = -5. The 64 lights of this
    // benchmark are all at z = -4, one unit in front of it and within their outer range of 1.5.
    const float plane[4] = {0.0f, 0.0f, 1.0f, 5.0f};
    const float colour[4] = {0.8f, 0.7f, 0.6f, 1.0f};
    const float lit[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    (void)setParameterValue(fillMaterial, findMaterialParameter(fill, "FillPlane"), plane, sizeof plane);
    (void)setParameterValue(fillMaterial, findMaterialParameter(fill, "FillColour"), colour, sizeof colour);
    (void)setParameterValue(fillMaterial, findMaterialParameter(fill, "FillInvProjXY"), inverse, sizeof inverse);
    (void)setParameterValue(fillMaterial, findMaterialParameter(fill, "FillShadowLeft"), lit, sizeof lit);
    PRenderTarget* colourInput = createRenderTarget(&s.m_cluster, size, size, findTextureFormat("RGBA8"), 0, 0, nullptr);
    PRenderTarget* lightOutput = createRenderTarget(&s.m_cluster, size, size, findTextureFormat("RGBA8"), 0, 0, nullptr);
    PRenderTarget* depth = createRenderTarget(&s.m_cluster, size, size, findTextureFormat("R32F"), 0, 0, nullptr);
    PRenderTarget* velocity = createRenderTarget(&s.m_cluster, size, size, findTextureFormat("RG16F"), 0, 0, nullptr);
    // final is a keyword only in certain places of a class declaration, so it is a valid variable
    // name here.
    PRenderTarget* final = createRenderTarget(&s.m_cluster, size, size, findTextureFormat("RGBA8"), 0, 0, nullptr);
    for (PRenderTarget* target : {colourInput, lightOutput, depth, velocity, final}) {
        (void)createTextureResources(getTargetTexture(target));
    }
    Lights lights(64);
    if (made != ZE_RESULT_NO_ERROR || lighter->updateMaterials() != ZE_RESULT_NO_ERROR) {
        state.SkipWithError("the lighter did not initialise");
        return;
    }
    // The first frame makes the device's pipelines: it is not timed.
    bool warm = false;
    // The order matters: the G-buffer is bound, filled and unbound before the lighter renders from
    // it, and the lights are selected for the camera before render uses them.
    auto frame = [&]() {
        (void)lighter->bindGBuffer(s.renderer(), false);
        s.renderer().m_sceneRenderPass = findTechnique("FillGBuffer");
        {
            // The inner block ends the scene through the guard's destructor, before unbindGBuffer
            // is called.
            PSceneGuard scene(s.renderer(), 0);
            (void)drawFullScreenTriangle(s.renderer(), &fillSet.m_set);
        }
        (void)lighter->unbindGBuffer(s.renderer());
        lighter->selectLights(lights.m_pointers.data(), 64, &s.m_camera);
        PPostEffectInputs inputs;
        inputs.m_colour = colourInput;
        (void)lighter->render(s.renderer(), inputs, lightOutput);
        // This pass reads what the lighter has just written, so it must follow render, and it
        // writes to a target of its own rather than to its input.
        if (temporal) {
            PPostEffectInputs taaInputs;
            taaInputs.m_colour = lightOutput;
            taaInputs.m_depth = depth;
            taaInputs.m_velocity = velocity;
            (void)taa.render(s.renderer(), taaInputs, final);
        }
        s.frameEnd();
        warm = true;
    };
    frame();
    for (auto _ : state) {
        frame();
    }
    benchmark::DoNotOptimize(warm);
    s.frameEnd();
    // The lighter is destroyed before the targets it was rendering with are released.
    lighter.reset();
    for (PRenderTarget* target : {colourInput, lightOutput, depth, velocity, final}) {
        releaseRenderTarget(target);
    }
}

BENCHMARK(BM_SelectAndPack128Lights)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_PlainEntries128Lights)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_SelectAndPack128LightsPBR)->Unit(benchmark::kMicrosecond)->Repetitions(5);
// The product gives 2 x 2 x 2 = 8 variants, with names such as BM_DeferredFrame/128/1/0.
BENCHMARK(BM_DeferredFrame)
    ->ArgsProduct({{128, 256}, {1, 0}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5);

// The names and argument strings looked up here must match the registrations above; renaming a
// benchmark means changing both. Times arrive in nanoseconds, and a plain time of zero prints a
// ratio of 0 instead of dividing.
void printSummary(const ZizuzBench::MedianReporter& reporter) {
    const double packed = reporter.nanoseconds("BM_SelectAndPack128Lights", "");
    const double plain = reporter.nanoseconds("BM_PlainEntries128Lights", "");
    std::printf("choosing and packing 128 lights %.2f us against a plain loop %.2f us: x%.2f (goal below 1.5)\n", packed / 1000.0,
                plain / 1000.0, plain > 0 ? packed / plain : 0.0);
    const double pbr = reporter.nanoseconds("BM_SelectAndPack128LightsPBR", "");
    std::printf("PBR: choosing, sorting and packing 128 lights %.2f us: x%.2f (goal below 1.5)\n", pbr / 1000.0,
                plain > 0 ? pbr / plain : 0.0);
    for (int size : {128, 256}) {
        for (int tiled : {1, 0}) {
            for (int temporal : {0, 1}) {
                // Rebuilds the argument part of the registered name: 256 pixels, light volumes and
                // anti-aliasing on give "256/0/1". The three loops must cover the same values as
                // ArgsProduct.
                const std::string args = std::to_string(size) + "/" + std::to_string(tiled) + "/" + std::to_string(temporal);
                std::printf("frame %d x %d, 64 point lights, %s, TAA %s: %.2f ms\n", size, size, tiled ? "tiled" : "light volumes",
                            temporal ? "on" : "off", reporter.nanoseconds("BM_DeferredFrame", args) / 1.0e6);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    return ZizuzBench::runPostEffectBenchmarks(argc, argv, &printSummary);
}
