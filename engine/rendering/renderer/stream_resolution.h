// Stream resolution on the recording thread: which vertex data block and
// stream feeds each vertex stream a draw's shader pass reads, written as
// stream binding records into the draw's object block.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/core/sharray.h"

namespace Zizuz {
namespace PRendering {

class PDynamicMeshInstance;
class PMeshInstanceSegmentStreamBinding;
class PRendererBase;
struct PRenderContext;

// The stream bindings of the draw's instance segment context, or null.
PSharray<PMeshInstanceSegmentStreamBinding*>* getSegmentStreamBindings(const PRenderContext& context);
// Bytes of one dynamic stream state (a transient data block).
std::uint32_t getStreamStateBytes();

// Resolves the pass data's stream definitions not marked in resolved (bit
// i for definition i) from the instance's segment bindings, then from the
// segment's (or, for instanced types, the instance segment's) blocks; an
// instanced stream sets *instanceCount to its block's element count. 19
// when a stream cannot be found.
PResult resolveVertexStreams(PRendererBase& renderer, void* objectBlock, const PRenderContext& context,
                             std::uint32_t* instanceCount, std::uint32_t resolved);
// For a draw with dynamic geometry: builds the stream states behind the
// object block and, for a segment with indices, the index data block after
// them; resolves the streams the outputs provide. Returns the mask of
// resolved definitions.
std::uint32_t resolveDynamicStreams(PRendererBase& renderer, void* objectBlock, const PRenderContext& context, bool* instanced,
                                    PDynamicMeshInstance* dynamicMeshInstance, void** streamStates, void** indexDataBlock);

}  // namespace PRendering
}  // namespace Zizuz
