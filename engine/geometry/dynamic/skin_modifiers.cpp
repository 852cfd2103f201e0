// The skinning modifiers: positions by four weighted bone matrices,
// normals and tangents turned by the first bone, in world or local space.
#include <cstring>
#include <xmmintrin.h>

#include "engine/geometry/dynamic/builtin_modifiers.h"
#include "engine/geometry/mesh.h"

namespace Zizuz {
namespace PDynamicGeometry {
namespace {

using namespace PGeometry;

// Skins vertices on the CPU in two stages. A writer first fills a state block with one 4 x 4
// matrix per skin bone; a kernel then passes that block and the vertex streams to processSkin,
// which blends positions and turns directions. Matrices act on row vectors and keep the
// translation in floats 12 to 14. The index stream selects matrices by their place in the block,
// so the block must follow the order of the segment's m_skinBones. The world and local forms of a
// modifier share a kernel and differ in the writer and the output types. The last function lists
// these modifiers together with the morph ones.
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// One matrix per skin bone: the bone's skeleton (inverse bind) matrix, then
// its hierarchy matrix, then (local writers) the instance's inverse world.
// Indices outside the matrices read as identity.
std::uint32_t writeBones(void* destination, PModifierSetupContext* setup, bool local) {
    const auto* record = static_cast<const PModifierRenderContext*>(setup->m_renderContext);
    if (record == nullptr || record->m_meshSegment == nullptr) {
        return 0;
    }
    const PArray<PSkinBoneRemap>& bones = record->m_meshSegment->m_skinBones;
    // A matrix is 16 floats of 4 bytes, so 3 bones take 192 bytes; a segment without bones needs
    // 0.
    const std::uint32_t size = 64 * bones.count();
    // A null destination is a size query: the caller learns how many bytes to provide, then calls
    // again with a buffer of at least that size.
    if (destination == nullptr) {
        return size;
    }
    float inverseWorld[16];
    std::memcpy(inverseWorld, kIdentity, sizeof inverseWorld);
    // The world matrix is read from the slot just before m_hierarchyMatrices, so that pointer must
    // have a valid matrix ahead of it. With no hierarchy the identity stays, and local output
    // equals world output.
    if (local && record->m_hierarchyMatrices != nullptr) {
        matrixInverseAffine((record->m_hierarchyMatrices - 1)->m_elements, inverseWorld);
    }
    auto* out = static_cast<float*>(destination);
    for (std::uint32_t bone = 0; bone < bones.count(); ++bone) {
        const std::uint32_t skeleton = bones[bone].m_skeletonMatrixIndex;
        const std::uint32_t hierarchy = bones[bone].m_hierarchyMatrixIndex;
        const float* bind = record->m_mesh != nullptr && skeleton < record->m_mesh->m_skeletonMatrices.count()
                                ? record->m_mesh->m_skeletonMatrices[skeleton].m_elements
                                : kIdentity;
        const float* joint = record->m_hierarchyMatrices != nullptr && hierarchy < record->m_hierarchyMatrixCount
                                 ? record->m_hierarchyMatrices[hierarchy].m_elements
                                 : kIdentity;
        float combined[16];
        // Row vectors meet the left factor first: a vertex goes through the bind matrix into bone
        // space, then through the joint. Swapping the factors would move it about the wrong
        // origin.
        multiplyAffine(bind, combined, joint);
        if (local) {
            multiplyAffine(combined, out + 16 * bone, inverseWorld);
        } else {
            std::memcpy(out + 16 * bone, combined, sizeof combined);
        }
    }
    return size;
}

std::uint32_t writeWorldBones(void* destination, PModifierSetupContext* setup) {
    return writeBones(destination, setup, false);
}

std::uint32_t writeLocalBones(void* destination, PModifierSetupContext* setup) {
    return writeBones(destination, setup, true);
}

// Inputs: position, directionCount direction streams, weights, indices;
// outputs: position, then the directions.
template <std::uint32_t DirectionCount>
void skinKernel(const void* stateBlock, std::uint32_t elementCount, const void* const* inputs, void* const* outputs,
                void**) {
    // Two slots bound DirectionCount to at most 2; slots beyond it stay null and are not read.
    // With one direction the inputs are 0 position, 1 normal, 2 weights, 3 indices; with none,
    // weights move up to 1 and indices to 2.
    const float* directions[2] = {};
    float* directionsOut[2] = {};
    for (std::uint32_t d = 0; d < DirectionCount; ++d) {
        directions[d] = static_cast<const float*>(inputs[1 + d]);
        directionsOut[d] = static_cast<float*>(outputs[1 + d]);
    }
    processSkin(static_cast<const float*>(stateBlock), elementCount, static_cast<const float*>(inputs[0]), directions,
                DirectionCount, static_cast<const float*>(inputs[1 + DirectionCount]),
                static_cast<const std::uint8_t*>(inputs[2 + DirectionCount]), static_cast<float*>(outputs[0]),
                directionsOut);
}

// skinKernel finds streams by position alone, so the order of each input and output table is part
// of its contract: position, directions, weights, indices on the way in, and position, directions
// on the way out.
constexpr PModifierStreamDesc kSkinInputs[] = {{&g_renderDataTypeSkinnableVertex, 2},
                                               {&g_renderDataTypeSkinnableNormal, 2},
                                               {&g_renderDataTypeSkinWeights, 3},
                                               {&g_renderDataTypeSkinIndices, 19}};
constexpr PModifierStreamDesc kSkinOutputs[] = {{&g_renderDataTypeWorldVertex, 2}, {&g_renderDataTypeWorldNormal, 2}};
constexpr PModifierStreamDesc kLocalOutputs[] = {{&g_renderDataTypeVertex, 2}, {&g_renderDataTypeNormal, 2}};
constexpr PModifierStreamDesc kTangentInputs[] = {{&g_renderDataTypeSkinnableVertex, 2},
                                                  {&g_renderDataTypeSkinnableNormal, 2},
                                                  {&g_renderDataTypeSkinnableTangent, 2},
                                                  {&g_renderDataTypeSkinWeights, 3},
                                                  {&g_renderDataTypeSkinIndices, 19}};
constexpr PModifierStreamDesc kTangentOutputs[] = {
    {&g_renderDataTypeVertex, 2}, {&g_renderDataTypeNormal, 2}, {&g_renderDataTypeTangent, 2}};
constexpr PModifierStreamDesc kVertexInputs[] = {{&g_renderDataTypeSkinnableVertex, 2},
                                                 {&g_renderDataTypeSkinWeights, 3},
                                                 {&g_renderDataTypeSkinIndices, 19}};
constexpr PModifierStreamDesc kVertexOutputs[] = {{&g_renderDataTypeWorldVertex, 2}};
constexpr PModifierStreamDesc kVertexLocalOutputs[] = {{&g_renderDataTypeVertex, 2}};

}  // namespace

// Computes a * b, applying a first. The fourth columns of the inputs are not read; the result's is
// set to 0, 0, 0, 1. For example, a translation by (1, 2, 3) followed by a scale of 2 with
// translation (10, 0, 0) gives the translation (12, 4, 6).
void multiplyAffine(const float* a, float* out, const float* b) {
    float result[16];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column) {
            float sum = row == 3 ? b[12 + column] : 0.0f;
            for (int k = 0; k < 3; ++k) {
                sum += a[row * 4 + k] * b[k * 4 + column];
            }
            result[row * 4 + column] = sum;
        }
        result[row * 4 + 3] = row == 3 ? 1.0f : 0.0f;
    }
    // Going through a temporary lets out be the same array as a or b.
    std::memcpy(out, result, sizeof result);
}

// Inverts the 3 x 3 part as cofactors over the determinant, then derives the translation from it.
// A scale of 2 with translation (4, 0, 0) has determinant 8, giving r[0] = 4 / 8 = 0.5 and r[12] =
// -(4 * 0.5) = -2.
void matrixInverseAffine(const float* m, float* out) {
    const float c00 = m[5] * m[10] - m[6] * m[9];
    const float c01 = m[6] * m[8] - m[4] * m[10];
    const float c02 = m[4] * m[9] - m[5] * m[8];
    const float determinant = m[0] * c00 + m[1] * c01 + m[2] * c02;
    // A singular matrix yields an all-zero 3 x 3 part and zero translation instead of a division
    // by zero, so local skinning through it collapses finite positions to the origin.
    const float inverse = determinant != 0.0f ? 1.0f / determinant : 0.0f;
    float r[16];
    r[0] = c00 * inverse;
    r[1] = (m[2] * m[9] - m[1] * m[10]) * inverse;
    r[2] = (m[1] * m[6] - m[2] * m[5]) * inverse;
    r[4] = c01 * inverse;
    r[5] = (m[0] * m[10] - m[2] * m[8]) * inverse;
    r[6] = (m[2] * m[4] - m[0] * m[6]) * inverse;
    r[8] = c02 * inverse;
    r[9] = (m[1] * m[8] - m[0] * m[9]) * inverse;
    r[10] = (m[0] * m[5] - m[1] * m[4]) * inverse;
    r[3] = r[7] = r[11] = 0.0f;
    for (int column = 0; column < 3; ++column) {
        // The inverse translation is the negated old one turned by the inverse 3 x 3 part, so r[0]
        // to r[10] must be complete before this loop.
        r[12 + column] = -(m[12] * r[column] + m[13] * r[4 + column] + m[14] * r[8 + column]);
    }
    r[15] = 1.0f;
    std::memcpy(out, r, sizeof r);
}

namespace {

struct PRows {
    __m128 m_x, m_y, m_z, m_translation;
};

// Unaligned loads, so the state block needs no 16-byte alignment.
PRows rowsOf(const float* matrix) {
    return {_mm_loadu_ps(matrix), _mm_loadu_ps(matrix + 4), _mm_loadu_ps(matrix + 8), _mm_loadu_ps(matrix + 12)};
}

// v . R over the 3 x 3 part; lane 3 is 0.
__m128 turn(const PRows& r, const float* v) {
    // Lane 3 comes out 0 because multiplyAffine leaves 0 in the fourth float of the first three
    // rows.
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(v[0]), r.m_x), _mm_mul_ps(_mm_set1_ps(v[1]), r.m_y)),
                      _mm_mul_ps(_mm_set1_ps(v[2]), r.m_z));
}

// The element's results: its position in lanes 0-2 (lane 3 the weight
// sum), and its turned directions.
void skinElement(const float* matrices, std::uint32_t element, const float* positions, const float* const* directions,
                 std::uint32_t directionCount, const float* weights, const std::uint8_t* indices, __m128& position,
                 __m128 turned[2]) {
    // Streams are tightly packed: element 2 has its position at floats 6 to 8, its weights at
    // floats 8 to 11 and its bone indices at bytes 8 to 11.
    const float* p = positions + 3 * element;
    const std::uint8_t* bone = indices + 4 * element;
    const __m128 w = _mm_loadu_ps(weights + 4 * element);
    const __m128 broadcast[4] = {_mm_shuffle_ps(w, w, _MM_SHUFFLE(0, 0, 0, 0)), _mm_shuffle_ps(w, w, _MM_SHUFFLE(1, 1, 1, 1)),
                                 _mm_shuffle_ps(w, w, _MM_SHUFFLE(2, 2, 2, 2)), _mm_shuffle_ps(w, w, _MM_SHUFFLE(3, 3, 3, 3))};
    // All four influences count, whatever their weights.
    __m128 sum = _mm_setzero_ps();
    PRows first{};
    for (int influence = 0; influence < 4; ++influence) {
        // An influence of weight 0 still loads its matrix, so all four index bytes must name
        // matrices inside the state block. Byte indices reach at most 256 bones.
        const PRows r = rowsOf(matrices + 16 * bone[influence]);
        if (influence == 0) {
            first = r;
        }
        // The weights are not normalised here: if they add up to 0.75, the blended position is
        // scaled by 0.75 as well.
        sum = _mm_add_ps(sum, _mm_mul_ps(broadcast[influence], _mm_add_ps(turn(r, p), r.m_translation)));
    }
    position = sum;
    for (std::uint32_t d = 0; d < directionCount; ++d) {
        // Directions use the first influence whatever its weight, without translation and without
        // renormalising, so any scale in that bone's matrix carries into them.
        turned[d] = turn(first, directions[d] + 3 * element);
    }
}

void storeExact(float* out, __m128 value) {
    float lanes[4];
    _mm_storeu_ps(lanes, value);
    std::memcpy(out, lanes, 12);
}

}  // namespace

void processSkin(const float* matrices, std::uint32_t elementCount, const float* positions,
                 const float* const* directions, std::uint32_t directionCount, const float* weights,
                 const std::uint8_t* indices, float* positionsOut, float* const* directionsOut) {
    // Each element is stored with 16 bytes, the next element overwriting the
    // extra 4; when the count is a multiple of 4 (every full batch) the last
    // element is stored exactly, otherwise it writes 4 bytes past itself.
    const std::uint32_t wide = elementCount % 4 == 0 && elementCount != 0 ? elementCount - 1 : elementCount;
    __m128 position;
    __m128 turned[2];
    // Elements must go in ascending order, because each store spills lane 3 into the next
    // element's x, which the next store then replaces. For the same reason an output may not be
    // the array being read: the spill would destroy the next input. With 8 elements this loop
    // covers 7 and the exact store below finishes the last.
    for (std::uint32_t element = 0; element < wide; ++element) {
        skinElement(matrices, element, positions, directions, directionCount, weights, indices, position, turned);
        _mm_storeu_ps(positionsOut + 3 * element, position);
        for (std::uint32_t d = 0; d < directionCount; ++d) {
            _mm_storeu_ps(directionsOut[d] + 3 * element, turned[d]);
        }
    }
    if (wide != elementCount) {
        skinElement(matrices, wide, positions, directions, directionCount, weights, indices, position, turned);
        storeExact(positionsOut + 3 * wide, position);
        for (std::uint32_t d = 0; d < directionCount; ++d) {
            storeExact(directionsOut[d] + 3 * wide, turned[d]);
        }
    }
}

// The stream counts must agree with the kernel's template argument: inputs are the directions plus
// 3, outputs the directions plus 1. The kernel receives no counts and would index the wrong
// streams otherwise. The writer must also match the output types, world or local.
PModifier g_modifierSkin("Skin", kSkinInputs, 4, kSkinOutputs, 2, &writeWorldBones, &skinKernel<1>);
PModifier g_modifierSkinLocal("SkinLocal", kSkinInputs, 4, kLocalOutputs, 2, &writeLocalBones, &skinKernel<1>);
PModifier g_modifierSkinLocalTangent("SkinLocalTangent", kTangentInputs, 5, kTangentOutputs, 3, &writeLocalBones,
                                     &skinKernel<2>);
PModifier g_modifierSkinVertex("SkinVertex", kVertexInputs, 3, kVertexOutputs, 1, &writeWorldBones, &skinKernel<0>);
PModifier g_modifierSkinVertexLocal("SkinVertexLocal", kVertexInputs, 3, kVertexLocalOutputs, 1, &writeLocalBones,
                                    &skinKernel<0>);

PModifier* const* getBuiltInModifiers() {
    // The entry count must equal kBuiltInModifierCount: more entries do not compile, and fewer
    // would leave null pointers at the end for the module's register and unregister loops.
    static PModifier* const table[kBuiltInModifierCount] = {
        &g_modifierMorph22, &g_modifierMorph32, &g_modifierMorph42, &g_modifierMorph23, &g_modifierMorph33,
        &g_modifierMorph43, &g_modifierMorph24, &g_modifierMorph34, &g_modifierMorph44, &g_modifierSkin,
        &g_modifierSkinLocal, &g_modifierSkinLocalTangent, &g_modifierSkinVertex, &g_modifierSkinVertexLocal,
    };
    return table;
}

}  // namespace PDynamicGeometry
}  // namespace Zizuz
