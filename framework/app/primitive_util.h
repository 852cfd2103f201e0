// Immediate geometry for the game: one-segment meshes for a vertex layout,
// with static engine blocks or backed by an FDynamicMesh, their instances,
// and the per-frame refill under the primitive mutex.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
class PCluster;
namespace PGeometry {
class PMesh;
}
namespace PRendering {
class PMeshInstance;
}
}  // namespace Zizuz

class FDynamicMesh;

// Engine primitive codes a segment may carry.
constexpr std::uint32_t kPrimitiveTriangleList = 2;
constexpr std::uint32_t kPrimitiveFullScreenQuad = 3;

namespace FPrimitiveUtil {

// A mesh (in the cluster, or on the heap) with one segment of the primitive
// type. With dynamicOut an FDynamicMesh of the capacities backs it;
// otherwise the segment gets one block per stream and, for an index count
// above 0, its u16 index block, each with the buffer kind as its usage.
// Null, with "FPrimitiveUtil::CreateMesh is Failed!!! \n" and nothing left
// behind, when a part cannot be made.
Zizuz::PGeometry::PMesh* CreateMesh(Zizuz::PCluster* cluster, std::uint32_t layoutFlags, std::uint32_t vertexCount,
                                    std::uint32_t indexCount, std::uint32_t primitiveType, std::uint32_t bufferKind,
                                    FDynamicMesh** dynamicOut);

}  // namespace FPrimitiveUtil

// An engine mesh instance of the mesh, linked to an FDynamicMeshInstance for
// a dynamic mesh; null for a null mesh or when a creation fails.
Zizuz::PRendering::PMeshInstance* createPrimitiveInstance(Zizuz::PCluster* cluster, Zizuz::PGeometry::PMesh* mesh,
                                                          FDynamicMesh* dynamicMesh);

// Mesh and instance together, filled with the initial vertices when given;
// true when both exist.
bool createPrimitiveBuffers(Zizuz::PCluster* cluster, Zizuz::PGeometry::PMesh** meshOut,
                            Zizuz::PRendering::PMeshInstance** instanceOut, std::uint32_t layoutFlags,
                            std::uint32_t vertexCount, const void* vertices, std::uint32_t indexCount,
                            const std::uint16_t* indices, std::uint32_t primitiveType, std::uint32_t bufferKind,
                            bool dynamic);

// The per-frame refill under the primitive mutex: a dynamic mesh's write
// slot, or a static mesh's streams (positions and normals widened to four
// floats) and u16 indices in their next buffered copies. 1 for a null
// instance or vertices, 5 for a layout that is not the mesh's, else the
// first mapping failure.
Zizuz::PResult updateDynamicPrimitive(Zizuz::PRendering::PMeshInstance* instance, std::uint32_t layoutFlags,
                                      const void* vertices, std::uint32_t vertexCount, const std::uint16_t* indices,
                                      std::uint32_t indexCount);
