// Modifier networks through the executor against plain loops doing the same
// arithmetic over the same arrays: "Skin" (four affine transforms, the
// weighted sum, a 3 x 3 normal turn) and "Morph33" with three active weights.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/object_model.h"
#include "engine/geometry/dynamic/builtin_modifiers.h"
#include "engine/geometry/dynamic/modifier_network.h"
#include "engine/geometry/dynamic/modifier_network_instance.h"
#include "engine/geometry/mesh.h"
#include "tools/cluster/modifier_packet.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PDynamicGeometry;

// Number of matrices in the skeleton. The four influences per vertex are a separate literal 4 in
// the loops below.
constexpr std::uint32_t kBones = 4;

// Sixteen bytes on a 16-byte boundary, so a vector of these serves as aligned raw storage for the
// packet and the execution block.
struct alignas(16) Words {
    std::uint64_t m_words[2];
};

// One network of one modifier whose outputs all have destinations.
struct Bench {
    // Sizes are bytes per vertex for each stream, so 12 means three floats. The constructor builds
    // the info packet as bytes, wires the network to it by hand and fills the inputs; the modifier
    // is kept by pointer and must outlive this object.
    Bench(PModifier& modifier, std::uint32_t vertices, std::vector<std::uint16_t> inputSizes,
          std::vector<std::uint16_t> outputSizes)
        : m_vertices(vertices) {
        ZizuzTools::PacketDescription description;
        description.m_codes.push_back({modifier.m_inputStreams.count(), modifier.m_outputStreams.count()});
        ZizuzTools::PacketInstance instance;
        // Streams are numbered with the inputs first and the outputs after them: four inputs and
        // two outputs give 0 to 5. The index is a byte, which limits the total to 256.
        for (std::size_t i = 0; i < inputSizes.size() + outputSizes.size(); ++i) {
            instance.m_indices.push_back(static_cast<std::uint8_t>(i));
        }
        description.m_instances.push_back(instance);
        description.m_inputSizes = inputSizes;
        description.m_outputSizes = outputSizes;
        const std::vector<std::uint8_t> bytes = ZizuzTools::modifierPacketBytes(description, ZizuzTools::ByteOrder::kLittle);
        // Rounds up and leaves at least one spare byte: 40 bytes take three words, and so do 32.
        m_packet.resize(bytes.size() / 16 + 1);
        std::memcpy(m_packet.data(), bytes.data(), bytes.size());
        // The bytes are used in place as a structure, so the byte order requested above has to be
        // that of the host, and m_packet must not be resized from here on.
        auto* packet = reinterpret_cast<PModifierNetworkInfoPacket*>(m_packet.data());
        // The description holds just the stream counts, so the modifier's address is put into the
        // packet here. The network's own entry below gets the same pointer.
        packet->codes()[0].m_modifier = &modifier;
        m_network.m_infoPacket = packet;
        m_network.m_modifiers.resize(1);
        m_network.m_modifiers[0].m_modifier = &modifier;
        m_network.m_modifiers[0].m_inputs.resize(static_cast<std::uint32_t>(inputSizes.size()));
        m_network.m_inputs.resize(static_cast<std::uint32_t>(inputSizes.size()));
        m_network.m_outputs.resize(static_cast<std::uint32_t>(outputSizes.size()));
        for (std::uint32_t i = 0; i < inputSizes.size(); ++i) {
            m_network.m_modifiers[0].m_inputs[i].m_source = -1;
            m_network.m_modifiers[0].m_inputs[i].m_stream = static_cast<std::int32_t>(i);
            m_network.m_inputs[i] = PModifierNetworkBuffer{};
            m_network.m_inputs[i].m_info = i;
            // Floats, not bytes: 10000 vertices of 12 bytes make 30000. The product is taken in 64
            // bits so that large vertex counts do not wrap.
            m_inputs.emplace_back(std::uint64_t{vertices} * inputSizes[i] / 4);
        }
        for (std::uint32_t o = 0; o < outputSizes.size(); ++o) {
            m_outputs.emplace_back(std::uint64_t{vertices} * outputSizes[o] / 4);
        }
        for (std::vector<float>& input : m_inputs) {
            for (std::size_t f = 0; f < input.size(); ++f) {
                input[f] = std::sin(0.01f * static_cast<float>(f));
            }
        }
    }

    // Sizes, allocates and initialises a fresh context on every call, then executes, so the
    // benchmarks time the setup together with the arithmetic.
    void run(PModifierSetupContext& setup) {
        const std::uint32_t size = m_network.getExecutionContextSize(&setup);
        // Rounded up with at least one whole word to spare: a size of 100 gives 8 words, 128
        // bytes.
        std::vector<Words> block(size / 16 + 2);
        m_network.initExecutionContext(block.data(), &setup);
        PModifierNetworkExecutionContext* context = PModifierNetworkExecutionContext::of(block.data());
        std::vector<void*> inputs;
        for (std::vector<float>& input : m_inputs) {
            inputs.push_back(input.data());
        }
        // The context keeps a pointer to this local array, which therefore has to live until
        // execute returns. The output pointers are instead written one by one into the context's
        // own table. Both follow initExecutionContext, which prepares the block they are stored
        // in.
        context->m_inputPointers = inputs.data();
        context->m_elementCount = m_vertices;
        for (std::size_t o = 0; o < m_outputs.size(); ++o) {
            context->outputPointers()[o] = m_outputs[o].data();
        }
        PModifierNetwork::execute(block.data());
    }

    std::uint32_t m_vertices;
    // Backs m_network.m_infoPacket. Declared before the network, so it is destroyed after it.
    std::vector<Words> m_packet;
    PModifierNetwork m_network;
    std::vector<std::vector<float>> m_inputs;
    std::vector<std::vector<float>> m_outputs;
};

// Google Benchmark may call a benchmark function several times; the static's initialiser runs once
// per process, however often this is called.
void startOnce() {
    static const bool started = [] {
        finishTypeSystem();
        return true;
    }();
    (void)started;
}

struct SkinData {
    // Inputs are positions, normals, four float weights and four byte indices; outputs are the
    // skinned positions and the turned normals. The last two inputs replace the sine values that
    // Bench put there.
    explicit SkinData(std::uint32_t vertices) : m_bench(g_modifierSkin, vertices, {12, 12, 16, 4}, {12, 12}) {
        auto* indices = reinterpret_cast<std::uint8_t*>(m_bench.m_inputs[3].data());
        float* weights = m_bench.m_inputs[2].data();
        for (std::uint32_t v = 0; v < vertices; ++v) {
            for (int i = 0; i < 4; ++i) {
                // Vertex 5 gets bones 1, 2, 3 and 0, so each vertex uses all four matrices. The
                // equal weights add up to 1.
                indices[4 * v + i] = static_cast<std::uint8_t>((v + i) % kBones);
                weights[4 * v + i] = 0.25f;
            }
        }
        m_segment.m_skinBones.resize(kBones);
        m_mesh.m_skeletonMatrices.resize(kBones);
        for (std::uint32_t bone = 0; bone < kBones; ++bone) {
            m_segment.m_skinBones[bone] = {static_cast<std::uint16_t>(bone), static_cast<std::uint16_t>(bone)};
            // Elements 12 to 14 are the translation, so bone 3 moves by 3 along x. Element 1 adds
            // a tenth of x per bone number to y, which keeps the matrices from being pure
            // translations.
            m_hierarchy[1 + bone].m_elements[12] = static_cast<float>(bone);
            m_hierarchy[1 + bone].m_elements[1] = 0.1f * static_cast<float>(bone);
        }
        // Starts at the second matrix, so bone b is m_hierarchy[1 + b], as in the plain loop. The
        // record points into this object, which must therefore stay where it is.
        m_record = {&m_segment, m_hierarchy + 1, kBones, &m_mesh};
    }
    Bench m_bench;
    PGeometry::PMeshSegment m_segment;
    PGeometry::PMesh m_mesh;
    PMatrix4 m_hierarchy[1 + kBones];
    PModifierRenderContext m_record;
};

void BM_SkinExecute(benchmark::State& state) {
    startOnce();
    SkinData data(static_cast<std::uint32_t>(state.range(0)));
    PModifierSetupContext setup{&data.m_record, nullptr, nullptr, 0};
    for (auto _ : state) {
        data.m_bench.run(setup);
        benchmark::DoNotOptimize(data.m_bench.m_outputs[0].data());
    }
    state.counters["vertices/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SkinPlainLoop(benchmark::State& state) {
    startOnce();
    SkinData data(static_cast<std::uint32_t>(state.range(0)));
    float bones[kBones][16];
    for (std::uint32_t bone = 0; bone < kBones; ++bone) {
        // The second argument receives the product. This happens once, ahead of the timed loop.
        multiplyAffine(data.m_mesh.m_skeletonMatrices[bone].m_elements, bones[bone],
                       data.m_hierarchy[1 + bone].m_elements);
    }
    const std::uint32_t n = data.m_bench.m_vertices;
    const float* p = data.m_bench.m_inputs[0].data();
    const float* normals = data.m_bench.m_inputs[1].data();
    const float* w = data.m_bench.m_inputs[2].data();
    const auto* idx = reinterpret_cast<const std::uint8_t*>(data.m_bench.m_inputs[3].data());
    float* out = data.m_bench.m_outputs[0].data();
    float* turned = data.m_bench.m_outputs[1].data();
    for (auto _ : state) {
        for (std::uint32_t v = 0; v < n; ++v) {
            float sum[3] = {0, 0, 0};
            for (int i = 0; i < 4; ++i) {
                const float* m = bones[idx[4 * v + i]];
                for (int c = 0; c < 3; ++c) {
                    // Points are row vectors with an implied fourth component of 1: component c
                    // takes elements c, 4 + c and 8 + c, then the translation 12 + c.
                    sum[c] += w[4 * v + i] * (p[3 * v] * m[c] + p[3 * v + 1] * m[4 + c] + p[3 * v + 2] * m[8 + c] + m[12 + c]);
                }
            }
            // The normal follows the first influence alone, unweighted, and takes no translation;
            // for vertex 5 that is bone 1. It is not normalised afterwards.
            const float* m = bones[idx[4 * v]];
            for (int c = 0; c < 3; ++c) {
                out[3 * v + c] = sum[c];
                turned[3 * v + c] = normals[3 * v] * m[c] + normals[3 * v + 1] * m[4 + c] + normals[3 * v + 2] * m[8 + c];
            }
        }
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.counters["vertices/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate);
}

struct MorphData {
    explicit MorphData(std::uint32_t vertices) : m_bench(g_modifierMorph33, vertices, {12, 12, 12}, {12}) {
        m_instance.setModifierNetwork(&m_bench.m_network);
        m_weights.m_weights.resize(3);
        // These must match the constants in BM_Morph33PlainLoop, or the two sides no longer
        // compute the same result.
        m_weights.m_weights[0] = 0.5f;
        m_weights.m_weights[1] = 0.3f;
        m_weights.m_weights[2] = 0.2f;
        m_instance.setUserData(0, &m_weights);
    }
    Bench m_bench;
    PModifierNetworkInstance m_instance;
    PMorphModifierWeightsUserDataObject m_weights;
};

void BM_Morph33Execute(benchmark::State& state) {
    startOnce();
    MorphData data(static_cast<std::uint32_t>(state.range(0)));
    PModifierSetupContext setup{nullptr, nullptr, &data.m_instance, 0};
    for (auto _ : state) {
        data.m_bench.run(setup);
        benchmark::DoNotOptimize(data.m_bench.m_outputs[0].data());
    }
    state.counters["vertices/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Morph33PlainLoop(benchmark::State& state) {
    startOnce();
    MorphData data(static_cast<std::uint32_t>(state.range(0)));
    // Morphing treats x, y and z alike, so the plain loop runs over flat floats: three million for
    // a million vertices.
    const std::uint64_t floats = 3ull * data.m_bench.m_vertices;
    const float* a = data.m_bench.m_inputs[0].data();
    const float* b = data.m_bench.m_inputs[1].data();
    const float* c = data.m_bench.m_inputs[2].data();
    float* out = data.m_bench.m_outputs[0].data();
    for (auto _ : state) {
        for (std::uint64_t f = 0; f < floats; ++f) {
            out[f] = 0.5f * a[f] + 0.3f * b[f] + 0.2f * c[f];
        }
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.counters["vertices/s"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate);
}

// Skinning touches 44 bytes in and 24 out per vertex, so the two sizes cover about 680 kB and 68
// MB; the larger one brings memory speed into the result.
BENCHMARK(BM_SkinExecute)->Arg(10000)->Arg(1000000);
BENCHMARK(BM_SkinPlainLoop)->Arg(10000)->Arg(1000000);
BENCHMARK(BM_Morph33Execute)->Arg(10000)->Arg(1000000);
BENCHMARK(BM_Morph33PlainLoop)->Arg(10000)->Arg(1000000);

}  // namespace

// The library's stock main prints no ratio, so executor and plain loop are compared through their
// vertices/s counters.
BENCHMARK_MAIN();
