// Blenders: their setters, required inputs, preprocess blocks and blend rules.
#include "engine/animation/blender_controllers.h"

#include <cmath>
#include <cstring>

#include "engine/animation/array_storage.h"
#include "engine/animation/animation_set.h"
#include "engine/core/data_member_registration.h"

namespace Zizuz {
namespace PAnimation {
namespace {

// Sizes the stack arrays of the blend functions. Weights and inputs past the 32nd are not blended.
constexpr std::uint32_t kMaxInputs = 32;

// Resizes keeping the first elements, new ones fresh; the array is unchanged on 13.
template <class T>
PResult resizeKeeping(PArray<T>& array, std::uint32_t n, T fresh) {
    // An equal count returns at once, with no allocation and the elements untouched.
    if (n == array.count()) {
        return ZE_RESULT_NO_ERROR;
    }
    PArray<T> resized;
    if (resized.resize(n) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        // Growing from 3 to 5 copies three elements and adds two fresh ones; shrinking drops those
        // at the end.
        resized[i] = i < array.count() ? array[i] : fresh;
    }
    replaceStorage(array, resized);
    return ZE_RESULT_NO_ERROR;
}

// The weight of the j-th non-null source; a source without a weight weighs 0.
float weightOfInput(const PAnimationWeightedBlenderController& blender, std::uint32_t input) {
    // Inputs are numbered without the null sources, while weights are indexed with them. With
    // sources A, null, B and weights 0.2, 0.5, 0.8, input 1 is B and weighs 0.8.
    std::uint32_t seen = 0;
    for (std::uint32_t i = 0; i < blender.m_sources.count(); ++i) {
        if (blender.m_sources[i] == nullptr) {
            continue;
        }
        if (seen++ == input) {
            return i < blender.m_sourceWeights.count() ? blender.m_sourceWeights[i] : 0.0f;
        }
    }
    return 0.0f;
}

std::uint32_t nonNullSources(const PAnimationBlenderController& blender) {
    // Gives the number of inputs for which weightOfInput finds a source; higher input numbers
    // weigh 0 there.
    std::uint32_t count = 0;
    for (PAnimationDataSource* source : blender.m_sources) {
        count += source != nullptr ? 1 : 0;
    }
    return count;
}

// The weights start 16 bytes into the block, behind the header. The offset must agree with the one
// preprocess writes to.
const float* weightsOf(const void* preprocess) { return reinterpret_cast<const float*>(static_cast<const unsigned char*>(preprocess) + 16); }

float dot4(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; }

// Picks the present input of the largest weight, the first on ties.
void stepWinner(const float* const* values, const float* weights, std::uint32_t n, float* out) {
    // Needs at least one value, since values[best] is read even when the loop does not run. The
    // strict comparison is what keeps the first of equal weights.
    std::uint32_t best = 0;
    for (std::uint32_t j = 1; j < n; ++j) {
        if (weights[j] > weights[best]) {
            best = j;
        }
    }
    std::memcpy(out, values[best], 4 * sizeof(float));
}

// Blends one chunk of slots. Every input is read at the same index i, so all of them must be laid
// out by the same slot list. Present elements are packed together with their weights before a
// blend rule is called, so the rules never meet a gap.
template <bool Additive>
void evaluateBlend(PAnimationSlotElement** destination, PAnimationSlotElement** const* inputs,
                   std::uint32_t inputCount, const void* preprocess, void*, const PAnimationChunkContext& chunk) {
    const float* weights = weightsOf(preprocess);
    std::uint32_t count = inputCount > kMaxInputs ? kMaxInputs : inputCount;
    PAnimationSlotElement* out = *destination;
    for (std::uint32_t i = 0; i < chunk.m_count; ++i) {
        const float* values[kMaxInputs];
        float presentWeights[kMaxInputs];
        std::uint32_t present = 0;
        std::int32_t mode = 0;
        const float* base = nullptr;
        for (std::uint32_t j = 0; j < count; ++j) {
            const PAnimationSlotElement& element = (*inputs[j])[i];
            // A null m_semantic marks a slot the input has no value for. It is left out of both
            // the sum and the weight total, so it does not pull the result towards zero.
            if (element.m_semantic == nullptr) {
                continue;
            }
            // The highest mode among the present inputs wins: one input of mode 2 among inputs of
            // mode 0 makes the whole slot a step. Values below 0 count as 0.
            mode = element.m_interp > mode ? element.m_interp : mode;
            // Input 0 is the base and is kept apart from the layers. If it has no value in this
            // slot, base stays null and the layers are still blended.
            if (Additive && j == 0) {
                base = element.m_value;
                continue;
            }
            values[present] = element.m_value;
            presentWeights[present] = weights[j];
            ++present;
        }
        // With nothing to blend, the output element is left as it was.
        if (present == 0 && base == nullptr) {
            continue;
        }
        PAnimationSlotElement& result = out[i];
        bool produced = Additive ? blendAdditive(base, weights[0], values, presentWeights, present, mode, result.m_value)
                                 : blendWeighted(values, presentWeights, present, mode, result.m_value);
        if (produced) {
            // Setting m_semantic marks the element as present, which is what another blender
            // reading this output tests for.
            result.m_semantic = chunk.m_slots[i].m_animKeyType;
            result.m_targetIndex = static_cast<std::int32_t>(chunk.m_slots[i].m_targetIndex);
            result.m_interp = mode;
        }
    }
}

}  // namespace

// Returns false without touching out when no value results: an unknown mode, no inputs, or a
// weight total that is not positive.
bool blendWeighted(const float* const* values, const float* weights, std::uint32_t n, std::int32_t mode, float* out) {
    float total = 0.0f;
    float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    switch (mode) {
    case 0:
        // A plain weighted mean, so the weights need not add up to 1: values 2 and 6 with weights
        // 1 and 3 give 20 / 4 = 5.
        for (std::uint32_t j = 0; j < n; ++j) {
            total += weights[j];
            for (int k = 0; k < 4; ++k) {
                sum[k] += weights[j] * values[j][k];
            }
        }
        break;
    case 1:
        for (std::uint32_t j = 0; j < n; ++j) {
            // A quaternion and its negative are the same rotation, so a value pointing away from
            // the running sum is added with its sign flipped. Without this, (0,0,0,1) and
            // (0,0,0,-1) of equal weight would cancel to zero; with it they give (0,0,0,1). The
            // first value meets a zero sum and is never flipped.
            float signedWeight = dot4(sum, values[j]) < 0.0f ? -weights[j] : weights[j];
            for (int k = 0; k < 4; ++k) {
                sum[k] += signedWeight * values[j][k];
            }
            // The total takes the unflipped weight, because the flip belongs to the value and not
            // to its share.
            total += weights[j];
        }
        break;
    case 2:
        // stepWinner reads a value even for n = 0, so the empty case has to end here.
        if (n == 0) {
            return false;
        }
        stepWinner(values, weights, n, out);
        return true;
    default:
        return false;
    }
    // Written as a negation so that a NaN total is refused as well as zero and negative ones,
    // before the division.
    if (!(total > 0.0f)) {
        return false;
    }
    for (int k = 0; k < 4; ++k) {
        out[k] = sum[k] / total;
    }
    return true;
}

// baseWeight counts only in mode 2. In modes 0 and 1 the base enters in full and only the layers
// are scaled.
bool blendAdditive(const float* base, float baseWeight, const float* const* layers, const float* weights,
                   std::uint32_t n, std::int32_t mode, float* out) {
    if (base == nullptr && n == 0) {
        return false;
    }
    switch (mode) {
    case 0:
        // The layers are added without dividing by a total: a base of 10 and a layer of 4 at
        // weight 0.5 give 12. A missing base counts as zero.
        for (int k = 0; k < 4; ++k) {
            out[k] = base != nullptr ? base[k] : 0.0f;
        }
        for (std::uint32_t j = 0; j < n; ++j) {
            for (int k = 0; k < 4; ++k) {
                out[k] += weights[j] * layers[j][k];
            }
        }
        return true;
    case 1: {
        // The identity rotation with w last, which stands in for a missing base so that the layers
        // alone form the result.
        float a[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        if (base != nullptr) {
            std::memcpy(a, base, sizeof(a));
        }
        for (std::uint32_t j = 0; j < n; ++j) {
            const float* v = layers[j];
            float identity[4] = {0.0f, 0.0f, 0.0f, 1.0f};
            // Starts from whichever sign of the identity lies nearer to the layer. For (0,0,0,-1)
            // at weight 0.5, starting from w = 1 would give a zero quaternion; starting from w =
            // -1 gives -1, still no rotation.
            if (v[3] < 0.0f) {
                identity[0] = identity[1] = identity[2] = -0.0f;
                identity[3] = -1.0f;
            }
            float q[4];
            // Scales the layer's rotation by moving from the identity towards it: weight 0 leaves
            // the identity and weight 1 gives the layer itself. The straight line shortens the
            // quaternion in between, hence the rescaling to unit length below.
            for (int k = 0; k < 4; ++k) {
                q[k] = identity[k] + (v[k] - identity[k]) * weights[j];
            }
            float length = std::sqrt(dot4(q, q));
            if (length > 0.0f) {
                for (float& component : q) {
                    component /= length;
                }
            }
            // The quaternion product q * a, with the layer on the left. The product depends on
            // order, so swapping layers can change the result. It goes into r first because every
            // component reads all of the old a.
            float r[4] = {q[3] * a[0] + q[0] * a[3] + q[1] * a[2] - q[2] * a[1],
                          q[3] * a[1] - q[0] * a[2] + q[1] * a[3] + q[2] * a[0],
                          q[3] * a[2] + q[0] * a[1] - q[1] * a[0] + q[2] * a[3],
                          q[3] * a[3] - q[0] * a[0] - q[1] * a[1] - q[2] * a[2]};
            std::memcpy(a, r, sizeof(a));
        }
        std::memcpy(out, a, sizeof(a));
        return true;
    }
    case 2: {
        const float* all[kMaxInputs + 1];
        float allWeights[kMaxInputs + 1];
        std::uint32_t count = 0;
        // The base goes in first, so it wins a tie with any layer. The arrays have one place more
        // than kMaxInputs to hold it.
        if (base != nullptr) {
            all[count] = base;
            allWeights[count++] = baseWeight;
        }
        for (std::uint32_t j = 0; j < n && count <= kMaxInputs; ++j) {
            all[count] = layers[j];
            allWeights[count++] = weights[j];
        }
        stepWinner(all, allWeights, count, out);
        return true;
    }
    default:
        return false;
    }
}

// leaveDataSource is called only when every child's visit succeeded. A refusal on entry or from a
// child stops the walk at once and is passed up to the caller.
bool PAnimationBlenderController::visit(PAnimationHierarchyVisitContext& context, void* parent) {
    if (!context.enterDataSource(this, parent)) {
        return false;
    }
    for (PAnimationDataSource* source : m_sources) {
        if (source != nullptr && !source->visit(context, this)) {
            return false;
        }
    }
    context.leaveDataSource(this);
    return true;
}

// Changes the sources only; the weighted blender overrides this to keep its weights the same
// length.
PResult PAnimationBlenderController::setChildCount(std::uint32_t n) {
    return resizeKeeping<PAnimationDataSource*>(m_sources, n, nullptr);
}

PResult PAnimationBlenderController::setSource(std::uint32_t index, PAnimationDataSource* dataSource) {
    if (m_animationSet == nullptr) {
        return ZE_RESULT_INSUFFICIENT_DATA;
    }
    // All sources must share this blender's set, because evaluation matches their values by slot
    // index alone. This test comes before the range test, so a foreign source at a bad index
    // reports 19, not 3.
    if (dataSource == nullptr || dataSource->m_animationSet != m_animationSet) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    if (index >= m_sources.count()) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    m_sources[index] = dataSource;
    return ZE_RESULT_NO_ERROR;
}

std::uint32_t PAnimationWeightedBlenderController::getPreprocessBufferSize() const {
    // Taking the larger count covers whatever preprocess can write, as it skips null sources. Five
    // weights take 20 bytes, rounded up to 32, plus 16 for the header: 48.
    std::uint32_t weights = m_sourceWeights.count() > m_sources.count() ? m_sourceWeights.count() : m_sources.count();
    return ((4 * weights + 15) & ~15u) + 16;
}

void PAnimationWeightedBlenderController::markRequiredInputs(std::uint8_t* required, const std::uint32_t* inputs,
                                                             std::uint32_t count) const {
    for (std::uint32_t j = 0; j < count; ++j) {
        // Marks are only set, never cleared, so those already in required survive. Only an exact
        // zero is skipped; a negative weight still requests its input.
        if (weightOfInput(*this, j) != 0.0f) {
            required[inputs[j]] = 1;
        }
    }
}

std::uint32_t PAnimationWeightedBlenderController::preprocess(PAnimationNetworkInstance*, void* block, void*) {
    auto* header = static_cast<PPreprocessBlockHeader*>(block);
    *header = {16, 0, 0, 0};
    // Weights are stored by input number, with null sources already skipped, so evaluateBlend can
    // pair them with its inputs without seeing this object.
    auto* weights = reinterpret_cast<float*>(static_cast<unsigned char*>(block) + 16);
    std::uint32_t inputs = nonNullSources(*this);
    for (std::uint32_t j = 0; j < inputs && j < kMaxInputs; ++j) {
        weights[j] = weightOfInput(*this, j);
    }
    // The size in use, which may be less than getPreprocessBufferSize: three inputs take 12 bytes,
    // rounded to 16, plus 16, giving 32.
    return ((4 * inputs + 15) & ~15u) + 16;
}

PAnimationEvaluateFunction PAnimationWeightedBlenderController::getEvaluateFunction() const {
    return &evaluateBlend<false>;
}

PResult PAnimationWeightedBlenderController::setChildCount(std::uint32_t n) {
    // Both arrays are had before either changes.
    PArray<PAnimationDataSource*> sources;
    PArray<float> weights;
    if (sources.resize(n) != ZE_RESULT_NO_ERROR || weights.resize(n) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // New places get a null source and weight 0, so they add nothing until both are set. Both
    // arrays end at n even if their lengths differed before.
    for (std::uint32_t i = 0; i < n; ++i) {
        sources[i] = i < m_sources.count() ? m_sources[i] : nullptr;
        weights[i] = i < m_sourceWeights.count() ? m_sourceWeights[i] : 0.0f;
    }
    replaceStorage(m_sources, sources);
    replaceStorage(m_sourceWeights, weights);
    return ZE_RESULT_NO_ERROR;
}

void PAnimationAdditiveBlenderController::markRequiredInputs(std::uint8_t* required, const std::uint32_t* inputs,
                                                             std::uint32_t count) const {
    for (std::uint32_t j = 0; j < count; ++j) {
        // Input 0 is needed whatever its weight, since modes 0 and 1 add the base in full. It is
        // the first non-null source, not necessarily m_sources[0].
        if (j == 0 || weightOfInput(*this, j) != 0.0f) {
            required[inputs[j]] = 1;
        }
    }
}

PAnimationEvaluateFunction PAnimationAdditiveBlenderController::getEvaluateFunction() const {
    return &evaluateBlend<true>;
}

bool PAnimationTargetBlenderController::visit(PAnimationHierarchyVisitContext& context, void* parent) {
    return visitWithChild(this, m_animDataSource, context, parent);
}

PResult PAnimationTargetBlenderController::setSource(PAnimationDataSource* dataSource) {
    if (m_animationSet == nullptr) {
        return ZE_RESULT_INSUFFICIENT_DATA;
    }
    if (dataSource == nullptr || dataSource->m_animationSet != m_animationSet) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    m_animDataSource = dataSource;
    return ZE_RESULT_NO_ERROR;
}

// Registered as abstract: it supplies the source list and the walk over it, while the evaluate
// function comes from the derived blenders.
ZIZUZ_DEFINE_CLASS(PAnimationBlenderController, PClassDescriptorAbstract, PAnimationDataSource,
                   "PAnimationBlenderController")
void PAnimationBlenderController::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationBlenderController, m_sources, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationWeightedBlenderController, PClassDescriptorConcrete, PAnimationBlenderController,
                   "PAnimationWeightedBlenderController")
void PAnimationWeightedBlenderController::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationWeightedBlenderController, m_sourceWeights, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationAdditiveBlenderController, PClassDescriptorConcrete, PAnimationBlenderController,
                   "PAnimationAdditiveBlenderController")
void PAnimationAdditiveBlenderController::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationAdditiveBlenderController, m_sourceWeights, 0);
}

// Derives from the data source directly and not from the blender base, as it holds one source
// instead of a list and has no weights.
ZIZUZ_DEFINE_CLASS(PAnimationTargetBlenderController, PClassDescriptorConcrete, PAnimationDataSource,
                   "PAnimationTargetBlenderController")
void PAnimationTargetBlenderController::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationTargetBlenderController, m_animDataSource, 0);
}

}  // namespace PAnimation
}  // namespace Zizuz
