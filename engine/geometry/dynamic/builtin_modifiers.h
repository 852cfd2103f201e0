// The built-in modifiers: nine morphs that blend two to four streams of two
// to four floats, and five skins that transform positions (and turn normals
// and tangents) by four weighted bone matrices; and what the renderer hands
// the skin state writers for one drawn segment.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "engine/geometry/dynamic/modifier.h"

namespace Zizuz {

namespace PGeometry {
class PMesh;
class PMeshSegment;
}  // namespace PGeometry

namespace PDynamicGeometry {

// The per-segment draw record: the segment being drawn (for its bone
// palette), the instance's hierarchy matrices with the instance's world
// matrix stored immediately before them, and the mesh (for its skeleton
// matrices).
struct PModifierRenderContext {
    const PGeometry::PMeshSegment* m_meshSegment = nullptr;
    const PMatrix4* m_hierarchyMatrices = nullptr;
    std::uint32_t m_hierarchyMatrixCount = 0;
    const PGeometry::PMesh* m_mesh = nullptr;
};

extern PModifier g_modifierMorph22, g_modifierMorph32, g_modifierMorph42;
extern PModifier g_modifierMorph23, g_modifierMorph33, g_modifierMorph43;
extern PModifier g_modifierMorph24, g_modifierMorph34, g_modifierMorph44;
extern PModifier g_modifierSkin, g_modifierSkinLocal, g_modifierSkinLocalTangent, g_modifierSkinVertex,
    g_modifierSkinVertexLocal;

// The kernels, for tests and benchmarks that run them on their own.
void processMorph(std::uint32_t inputCount, std::uint32_t floatsPerElement, const float* weights,
                  std::uint32_t elementCount, const void* const* inputs, void* output);
// Positions by four weighted matrices (64 bytes each in matrices); the
// direction streams turned by the first influence's 3 x 3 part. Elements are
// stored 16 bytes at a time: unless the count is a multiple of 4, each
// output is written up to 4 bytes past its last element, which the
// executor's scratch slots (whole multiples of 8 elements) always hold.
void processSkin(const float* matrices, std::uint32_t elementCount, const float* positions,
                 const float* const* directions, std::uint32_t directionCount, const float* weights,
                 const std::uint8_t* indices, float* positionsOut, float* const* directionsOut);

// p . M in row-vector form, and the affine product and inverse of 4 x 4
// matrices with the fourth column (0, 0, 0, 1).
void multiplyAffine(const float* a, float* out, const float* b);
void matrixInverseAffine(const float* matrix, float* out);

}  // namespace PDynamicGeometry
}  // namespace Zizuz
