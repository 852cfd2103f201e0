// Transform and skinning parameters: the matrix palette of a mesh instance,
// the transform block of one draw (model, view and projection products and
// the segment's bone matrices) and the per-segment bone palettes.
//
// A bone pair (a, b) of a segment names pose matrix a and skeleton matrix b:
// its matrix is palette entry 1 + a (entry 0 being the instance's world
// matrix) times inverse bind matrix b, in the bone parameter and in the bone
// palettes alike.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/core/vector_math.h"

namespace Zizuz {
namespace PGeometry {
class PMeshSegment;
}
namespace PRendering {

class PBonePaletteStage;
class PMeshInstance;
class PRendererBase;
struct PRenderContext;

// Shader parameter data types of bone palettes: 3x4 and 4x4 float matrices.
constexpr std::uint8_t kDataTypeMatrix3x4 = 48;
constexpr std::uint8_t kDataTypeMatrix4x4 = 49;

// Palettes up to this many entries live on the recording thread's stack.
constexpr std::uint32_t kStackPaletteEntries = 128;

// Entries of the instance's palette: 1 + its mesh's pose-matrix count.
std::uint32_t getMatrixPaletteCount(const PMeshInstance& instance);
// Fills palette (getMatrixPaletteCount entries).
void computeMatrixPalette(const PMeshInstance& instance, Math::Matrix4* palette);
// The world matrix of one pose matrix without a palette; the identity for
// an index at or beyond the count.
Math::Matrix4 getSkeletonMatrixWorld(const PMeshInstance& instance, std::uint32_t index);

// The draw's transform block laid out by its effect variant's untweakable
// definitions; null without a camera for view 0 or without room.
void* buildTransformParameters(PRendererBase& renderer, const PRenderContext& context);

// False, logged once, when the segment names a matrix or bone outside the
// palette or the mesh's inverse bind matrices: it cannot be drawn.
bool checkSegmentIndices(const PMeshInstance& instance, const PGeometry::PMeshSegment& segment, std::uint32_t paletteCount);

// Rebuilds the bone palettes of every segment with bones from palette
// (null: computed here). 13 when the arrays cannot be had; a failing map or
// unmap ends the update with its result. With a stage the matrices are kept
// there for the copies they go to, which become current at once; the
// stage's commit writes them before anything drawn with them is executed.
PResult updateBonePalettes(PMeshInstance& instance, const Math::Matrix4* palette, PBonePaletteStage* stage = nullptr);
// Destroys both palette arrays' buffers and frees the arrays.
void releaseBoneConstantBuffers(PMeshInstance& instance);

}  // namespace PRendering
}  // namespace Zizuz
