// The context-variant search of a skinned, lit draw: eight context switches
// (six candidate lights among them) write the key, a binary search finds it
// among 1,000 keys; against std::lower_bound over the same keys with the key
// built beforehand, in the same run. The ratio is the cost of building the key.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/render_data_type.h"
#include "engine/geometry/vertex_stream.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/context_switches.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/light.h"
#include "engine/rendering/light_type.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/render_context.h"
#include "engine/rendering/scene_settings.h"
#include "engine/rendering/shadow_caster.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

constexpr std::uint32_t kKeyCount = 1000;
constexpr std::uint32_t kLightCount = 6;

// Turns the three-way key comparison into the strict ordering that std::set and std::lower_bound
// need. It uses the same function as the baseline's search, so both agree on where a key belongs.
struct KeyOrder {
    bool operator()(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) const {
        return compareContextKeys(a.data(), static_cast<std::uint32_t>(a.size()), b.data(),
                                  static_cast<std::uint32_t>(b.size())) < 0;
    }
};

// One skinned instance lit by six lights, two of them with shadows, and an
// effect of eight switches whose 1,000 keys hold the draw's.
class Draw {
public:
    // The registrations come first because the switches, light types and caster types are then
    // looked up by name or index.
    Draw() {
        registerLightTypes();
        registerShadowCasterTypes();
        registerEngineContextSwitches();
        const char* names[] = {"SKINNING_ENABLED", "NUM_LIGHTS",       "INSTANCING_ENABLED", "LOD_BLEND",
                               "INDICES_16BIT",    "SHADER_LOD_LEVEL", "ORTHO_CAMERA",       "LOW_RES_PARTICLES"};
        (void)m_effect.m_contextSwitches.resize(8);
        // The order of the names is the order in which the switches later write their words, so it
        // fixes the layout of the key.
        for (std::uint32_t i = 0; i < 8; ++i) {
            m_effect.m_contextSwitches[i] = findContextSwitch(names[i]);
        }
        m_effect.m_supportedLightMask = 0x7FF;
        m_effect.m_supportedShadowCasterMask = 0xF;
        // The limit equals the number of candidates, so none of the six lights has to be left out
        // for lack of room.
        m_effect.m_maxLightCount = kLightCount;
        m_effect.m_numSupportedShaderLODLevels = 1;

        (void)m_mesh.m_meshSegments.resize(1);
        (void)m_mesh.m_defaultPose.resize(2);
        // The context keeps this segment's address, so m_meshSegments must not be resized after
        // this point.
        PGeometry::PMeshSegment& segment = m_mesh.m_meshSegments[0];
        (void)segment.m_skinBones.resize(2);
        (void)segment.m_vertexData.resize(1);
        (void)segment.m_vertexData[0].m_streams.resize(1);
        segment.m_vertexData[0].m_streams[0].m_renderDataType = &PGeometry::g_renderDataTypeSkinnableVertex;
        segment.m_vertexData[0].m_elementCount = 64;
        (void)m_instance.setMesh(&m_mesh);

        // Indices of registered light types: three lights of type 0, two of type 3 and one of type
        // 1. Lights 1 and 4 share type 3, but only light 1 gets a shadow caster, so the key has to
        // deal with the same type with and without a shadow.
        const std::uint32_t types[kLightCount] = {0, 3, 1, 0, 3, 0};
        for (std::uint32_t i = 0; i < kLightCount; ++i) {
            m_lights[i].m_lightType = PLightType::getByIndex(types[i]);
            m_candidates[i] = &m_lights[i];
        }
        (void)m_spotCaster.setLight(&m_lights[1], PShadowCasterType::find("PCFShadowMap"), 1);
        (void)m_sunCaster.setLight(&m_lights[2], PShadowCasterType::find("CascadedShadowMap"), 1);
        // The context holds plain pointers to members of this same object. A Draw that was copied
        // or moved would leave them pointing at the old one.
        m_context.m_camera = &m_camera;
        m_context.m_meshInstance = &m_instance;
        m_context.m_meshSegment = &segment;
        m_context.m_lights = m_candidates;
        m_context.m_lightCount = kLightCount;

        // The draw's own key, then other keys of the same shape.
        std::uint32_t words[PEffect::kMaxKeyWords];
        // Each switch writes its words at the cursor and moves it on, so after the loop the
        // distance from words to cursor is the length of the key.
        std::uint32_t* cursor = words;
        for (PContextSwitch* entry : m_effect.m_contextSwitches) {
            (void)entry->appendKey(&m_effect, &m_instance, &m_settings, &cursor, &m_chosen, &m_context);
        }
        m_key.assign(words, cursor);
        // Each new key flips one bit of a key already made, so the set grows
        // past what single flips of the draw's key could reach.
        std::set<std::vector<std::uint32_t>, KeyOrder> unique{m_key};
        std::vector<std::vector<std::uint32_t>> made{m_key};
        // The fixed seed gives the same 1,000 keys in each run, which keeps timings comparable.
        std::mt19937 random(7);
        // Counts distinct keys, not attempts. A key of 10 words has only 10 x 20 = 200 single
        // flips, so flipping the draw's key alone would stop at 201 keys and this loop would not
        // end.
        while (unique.size() < kKeyCount) {
            std::vector<std::uint32_t> key = made[random() % made.size()];
            // Only bits 0 to 19 change and no word is added or removed, so all the keys keep the
            // length of the draw's.
            key[random() % key.size()] ^= 1u << (random() % 20);
            // A flip can undo an earlier one or arrive at a key already present; insert then
            // reports false and the key is not added to made a second time.
            if (unique.insert(key).second) {
                made.push_back(key);
            }
        }
        // Walking the set yields the keys in KeyOrder, the sorted order that the binary searches
        // depend on.
        std::vector<std::vector<std::uint32_t>> keys(unique.begin(), unique.end());
        m_keys = keys;
        (void)m_effect.m_contextVariantSwitches.resize(kKeyCount);
        // Variant i and m_keys[i] hold the same words, which lets BM_FindContextVariant compare an
        // index from one with an index from the other.
        for (std::uint32_t i = 0; i < kKeyCount; ++i) {
            (void)m_effect.m_contextVariantSwitches[i].setWords(keys[i].data(), static_cast<std::uint32_t>(keys[i].size()));
        }
    }

    PEffect m_effect;
    PGeometry::PMesh m_mesh;
    PMeshInstance m_instance;
    PLight m_lights[kLightCount];
    PLight* m_candidates[kLightCount] = {};
    PShadowCaster m_spotCaster;
    PShadowCaster m_sunCaster;
    PCamera m_camera;
    PRendererSettings m_settings;
    PRenderContext m_context;
    // Passed by pointer to the key building in the constructor and to each search.
    PMeshSegmentContext m_chosen;
    std::vector<std::uint32_t> m_key;
    std::vector<std::vector<std::uint32_t>> m_keys;
};

// Built on the first call and then shared by both benchmarks and the summary. Being a static it
// stays at one address, as the pointers in its context require.
Draw& draw() {
    static Draw instance;
    return instance;
}

void BM_FindContextVariant(benchmark::State& state) {
    Draw& d = draw();
    // The expected index comes from an independent search over the plain copies of the keys.
    // Checking it once before timing makes sure that the loop measures a search that succeeds and
    // not a miss.
    const std::uint32_t expected = static_cast<std::uint32_t>(
        std::lower_bound(d.m_keys.begin(), d.m_keys.end(), d.m_key, KeyOrder{}) - d.m_keys.begin());
    if (d.m_effect.findContextVariant(&d.m_instance, &d.m_settings, &d.m_chosen, &d.m_context) != expected) {
        state.SkipWithError("the draw's key is not found");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(d.m_effect.findContextVariant(&d.m_instance, &d.m_settings, &d.m_chosen, &d.m_context));
    }
}

void BM_LowerBoundPrebuiltKey(benchmark::State& state) {
    Draw& d = draw();
    // Searches the effect's own array rather than m_keys, so both benchmarks read the same memory
    // and differ in the building of the key.
    const PNodeContext* first = d.m_effect.m_contextVariantSwitches.m_els;
    const PNodeContext* last = first + kKeyCount;
    const std::vector<std::uint32_t>& key = d.m_key;
    for (auto _ : state) {
        // std::lower_bound calls this with the array element on the left and the wanted key on the
        // right; the two types differ, so the parameters cannot be swapped.
        const PNodeContext* found = std::lower_bound(first, last, key, [](const PNodeContext& entry, const auto& wanted) {
            return compareContextKeys(entry.getWords(), entry.getWordCount(), wanted.data(),
                                      static_cast<std::uint32_t>(wanted.size())) < 0;
        });
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK(BM_FindContextVariant)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_LowerBoundPrebuiltKey)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    const double found = reporter.nanoseconds("BM_FindContextVariant", "");
    const double bound = reporter.nanoseconds("BM_LowerBoundPrebuiltKey", "");
    // The key length is taken from the shared draw, since it depends on what the switches wrote.
    std::printf("\nMedians over %u keys of %zu words:\n", kKeyCount, draw().m_key.size());
    std::printf("  findContextVariant (key built by 8 switches, 6 lights): %8.1f ns\n", found);
    std::printf("  std::lower_bound with the key built beforehand:         %8.1f ns\n", bound);
    std::printf("  ratio: %.1f\n", bound > 0 ? found / bound : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    return ZizuzBench::runWithMedians(argc, argv, &printSummary);
}
