// Stream resolution on the recording thread: which vertex data block and
// stream of the mesh, the instance segment or the dynamic geometry feeds
// each vertex stream a shader pass reads, written into the draw's object
// block as stream binding records.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
namespace PGeometry {
class PDataBlock;
class PDynamicMesh;
class PIndexDataBlock;
}  // namespace PGeometry
namespace PRendering {

class PDynamicMeshInstance;
struct PRenderContext;

// The bytes a dynamic draw of the segment takes behind its object block:
// the stream-state array raised to 16, then room for its index block when
// the segment entry produces indices. 0 without a mesh.
std::uint32_t dynamicDrawBytes(const PGeometry::PDynamicMesh* mesh, std::uint32_t segment);

// Resolves the pass's stream definitions not yet in resolvedMask (bit i for
// definition i) from the context's mesh segment, its instance segment for
// instanced render types, and the instance's stream bindings; an instanced
// stream sets instanceCount to its block's element count. 19 when a stream
// cannot be found (logged, unless the definition has no render type).
PResult resolveVertexStreams(std::uint8_t* objectBlock, const PRenderContext& context, std::uint32_t* instanceCount,
                             std::uint64_t* resolvedMask);

// For a draw with a dynamic mesh instance: builds the stream-state array and
// the index block in the object block's extra bytes (behind its size word's
// bytes, raised to 16), resolves the streams the dynamic geometry gives and
// returns their mask. instanced is set when one of them is per instance.
std::uint64_t resolveDynamicStreams(std::uint8_t* objectBlock, const PRenderContext& context, PDynamicMeshInstance* instance,
                                    bool* instanced, PGeometry::PDataBlock** streamStates,
                                    PGeometry::PIndexDataBlock** indexBlock);

}  // namespace PRendering
}  // namespace Zizuz
