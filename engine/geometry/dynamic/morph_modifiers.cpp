// The morph modifiers: weighted sums of two to four streams of floats.
#include <cstring>
#include <xmmintrin.h>

#include "engine/geometry/dynamic/builtin_modifiers.h"
#include "engine/geometry/dynamic/modifier_network.h"
#include "engine/geometry/dynamic/modifier_network_instance.h"

namespace Zizuz {
namespace PDynamicGeometry {
namespace {

// The weights writer shared by all nine: the instance's weight of each
// network input, 1.0 without user data or for a modifier's output.
std::uint32_t writeMorphWeights(void* destination, PModifierSetupContext* setup) {
    // Answers in two ways: with a null destination it returns the byte count alone, otherwise it
    // writes the weights and returns the same count. Three inputs give 12 bytes in both cases. A
    // missing network, an index beyond its modifiers or an empty modifier slot gives 0 and writes
    // nothing.
    PModifierNetworkInstance* instance = setup->m_networkInstance;
    PModifierNetwork* network = instance != nullptr ? instance->m_modifierNetwork : nullptr;
    const std::uint32_t index = setup->m_modifierIndex;
    if (network == nullptr || index >= network->m_modifiers.count()) {
        return 0;
    }
    const PModifierAndInputs& use = network->m_modifiers[index];
    if (use.m_modifier == nullptr) {
        return 0;
    }
    const std::uint32_t inputCount = use.m_modifier->m_inputStreams.count();
    if (destination == nullptr) {
        return 4 * inputCount;
    }
    auto* weights = static_cast<float*>(destination);
    // The cast is unchecked: user data set at a morph modifier's index must be a
    // PMorphModifierWeightsUserDataObject.
    auto* userData = static_cast<PMorphModifierWeightsUserDataObject*>(instance->getUserData(index));
    for (std::uint32_t input = 0; input < inputCount; ++input) {
        float weight = 1.0f;
        if (userData != nullptr && input < use.m_inputs.count() && use.m_inputs[input].m_source < 0) {
            const auto stream = static_cast<std::uint32_t>(use.m_inputs[input].m_stream);
            // An unknown stream yields ~0u, which is below no count and so ends as weight 0. With
            // 3 weights, an input whose m_info is 2 takes weight 2, and one whose m_info is 5 gets
            // 0.0 and drops out of the sum.
            const std::uint32_t info = stream < network->m_inputs.count() ? network->m_inputs[stream].m_info : ~0u;
            weight = info < userData->m_weights.count() ? userData->m_weights[info] : 0.0f;
        }
        weights[input] = weight;
    }
    return 4 * inputCount;
}

// Reads the state block as the N floats that writeMorphWeights put there, in input order.
template <std::uint32_t N, std::uint32_t M>
void morphKernel(const void* stateBlock, std::uint32_t elementCount, const void* const* inputs, void* const* outputs,
                 void**) {
    processMorph(N, M, static_cast<const float*>(stateBlock), elementCount, inputs, outputs[0]);
}

// Each table serves as the inputs, of which the first N count, and as the single output, so all
// streams of one morph share a data type.
constexpr PModifierStreamDesc kTwo[5] = {{nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}, {nullptr, 1}};
constexpr PModifierStreamDesc kThree[5] = {{nullptr, 2}, {nullptr, 2}, {nullptr, 2}, {nullptr, 2}, {nullptr, 2}};
constexpr PModifierStreamDesc kFour[5] = {{nullptr, 3}, {nullptr, 3}, {nullptr, 3}, {nullptr, 3}, {nullptr, 3}};

}  // namespace

// The sum is not normalised: weights 0.5 and 0.25 on values 2 and 4 give 1 + 1 = 2.
void processMorph(std::uint32_t inputCount, std::uint32_t floatsPerElement, const float* weights,
                  std::uint32_t elementCount, const void* const* inputs, void* output) {
    const float* kept[4];
    float keptWeights[4];
    std::uint32_t keptCount = 0;
    // The bound of 4 protects the local arrays. Inputs of weight zero are dropped here and never
    // read, so a NaN or infinity in them cannot reach the output.
    for (std::uint32_t input = 0; input < inputCount && input < 4; ++input) {
        // NaN is not equal to 0 and is kept.
        if (weights[input] != 0.0f) {
            kept[keptCount] = static_cast<const float*>(inputs[input]);
            keptWeights[keptCount++] = weights[input];
        }
    }
    // Widened before multiplying, so a large element count cannot wrap in 32 bits.
    const std::uint64_t floats = std::uint64_t{elementCount} * floatsPerElement;
    auto* out = static_cast<float*>(output);
    // The output must still be written, or it would keep whatever the memory held before.
    if (keptCount == 0) {
        std::memset(out, 0, floats * sizeof(float));
        return;
    }
    // Weights 0, 1, 0 end here as a plain copy. memcpy requires that output and input do not
    // overlap.
    if (keptCount == 1 && keptWeights[0] == 1.0f) {
        std::memcpy(out, kept[0], floats * sizeof(float));
        return;
    }
    // Groups of 4 floats as vectors (16 at a time for a single scale), the
    // last 1 to 3 one by one.
    std::uint64_t f = 0;
    if (keptCount == 1) {
        const float w = keptWeights[0];
        const float* in = kept[0];
        const __m128 scale = _mm_set1_ps(w);
        // All three loops share f: 23 floats take one round of 16, one of 4, then 3 single ones.
        // The unaligned loads and stores put no alignment demand on the streams.
        for (; f + 16 <= floats; f += 16) {
            _mm_storeu_ps(out + f, _mm_mul_ps(scale, _mm_loadu_ps(in + f)));
            _mm_storeu_ps(out + f + 4, _mm_mul_ps(scale, _mm_loadu_ps(in + f + 4)));
            _mm_storeu_ps(out + f + 8, _mm_mul_ps(scale, _mm_loadu_ps(in + f + 8)));
            _mm_storeu_ps(out + f + 12, _mm_mul_ps(scale, _mm_loadu_ps(in + f + 12)));
        }
        for (; f + 4 <= floats; f += 4) {
            _mm_storeu_ps(out + f, _mm_mul_ps(scale, _mm_loadu_ps(in + f)));
        }
        for (; f < floats; ++f) {
            out[f] = w * in[f];
        }
        return;
    }
    __m128 w[4];
    // At least two inputs are left at this point, so entries 0 and 1 are set and the inner loops
    // can start at 2.
    for (std::uint32_t k = 0; k < keptCount; ++k) {
        w[k] = _mm_set1_ps(keptWeights[k]);
    }
    for (; f + 4 <= floats; f += 4) {
        __m128 sum = _mm_add_ps(_mm_mul_ps(w[0], _mm_loadu_ps(kept[0] + f)), _mm_mul_ps(w[1], _mm_loadu_ps(kept[1] + f)));
        for (std::uint32_t k = 2; k < keptCount; ++k) {
            sum = _mm_add_ps(sum, _mm_mul_ps(w[k], _mm_loadu_ps(kept[k] + f)));
        }
        _mm_storeu_ps(out + f, sum);
    }
    // Adds in the same order as the vector loop, so the tail is computed like the rest.
    for (; f < floats; ++f) {
        float sum = keptWeights[0] * kept[0][f] + keptWeights[1] * kept[1][f];
        for (std::uint32_t k = 2; k < keptCount; ++k) {
            sum += keptWeights[k] * kept[k][f];
        }
        out[f] = sum;
    }
}

// M has to agree with the table passed, since M sets how many floats the kernel handles per
// element and the table sets the stream type. Arguments 3, 2 define g_modifierMorph32, named
// "Morph32": three inputs of two floats.
#define ZIZUZ_MORPH(N, M, table)                                                                                 \
    PModifier g_modifierMorph##N##M("Morph" #N #M, table, N, table, 1, &writeMorphWeights, &morphKernel<N, M>);
ZIZUZ_MORPH(2, 2, kTwo)
ZIZUZ_MORPH(3, 2, kTwo)
ZIZUZ_MORPH(4, 2, kTwo)
ZIZUZ_MORPH(2, 3, kThree)
ZIZUZ_MORPH(3, 3, kThree)
ZIZUZ_MORPH(4, 3, kThree)
ZIZUZ_MORPH(2, 4, kFour)
ZIZUZ_MORPH(3, 4, kFour)
ZIZUZ_MORPH(4, 4, kFour)
#undef ZIZUZ_MORPH

}  // namespace PDynamicGeometry
}  // namespace Zizuz
