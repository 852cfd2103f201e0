// Shader parameter binding on the recording thread: the snapshot of a
// material's parameter buffer with its resource records completed, the
// object block of lights, shadows and per-instance values, the walk that
// lists the pending-use counters a block pins, and the preparation of all
// the blocks of one draw.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/result.h"
#include "engine/rendering/shader_definitions.h"

namespace Zizuz {
namespace PRendering {

class PDynamicMeshInstance;
class PLight;
class PMeshSegmentContext;
class PParameterBuffer;
class PRendererBase;
class PShaderParameterDefinition;
struct PRenderContext;

// The blocks of one draw, in record order, and what stream resolution adds.
struct PDrawParameters {
    void* m_sets[4] = {};
    // The buffer the material snapshot was taken of: its definitions lay the
    // snapshot out, as they did when the draw's sizes were measured.
    const PParameterBuffer* m_materialBuffer = nullptr;
    // The dynamic mesh instance's per-draw data, or null.
    void* m_instanceData = nullptr;
    // Dynamic geometry: the stream-state array and the index block built
    // behind it, and whether the draw is instanced.
    void* m_streamStates = nullptr;
    void* m_indexDataBlock = nullptr;
    bool m_instanced = false;
    // Instances an instanced stream asks for; 0 for a plain draw.
    std::uint32_t m_instanceCount = 0;
};

// The light set of a draw: ambient colour, six slots and the count in use.
// Null reads as the empty set.
PResult prepareDrawParameters(PRendererBase& renderer, PDrawParameters& result, std::uint32_t flags,
                              const PParameterBuffer* materialBuffer, PRenderContext& context,
                              const PMeshSegmentContext* lights, std::uint32_t extraBytes,
                              PDynamicMeshInstance* dynamicMeshInstance);

// A copy of the buffer in the renderer's data area, its resource records
// completed; null when the area cannot place it.
void* snapshotParameterBuffer(PRendererBase& renderer, const PParameterBuffer& buffer);
// Completes the resource records of copy, a copy of buffer's bytes made
// elsewhere, as the snapshot does (current copies, defaults for null).
void completeParameterRecords(std::uint8_t* copy, const PParameterBuffer& buffer);
// The object block of the draw's pass data (context.m_passData) plus
// extraBytes behind it; null when the area cannot place it.
void* buildObjectParameters(PRendererBase& renderer, const PRenderContext& context, const PMeshSegmentContext* lights,
                            std::uint32_t extraBytes);
// The four coefficients of one light (lane values, not vectors).
void computeCombinedLightCoefficients(float* attenuation0, float* attenuation1, float* spot0, float* spot1,
                                      const PLight& light);
// Appends the counters of the resource copies the block's records name;
// returns the advanced cursor.
std::int32_t** collectResourceCounters(const void* block, const PArray<PShaderParameterDefinition>& definitions,
                                       std::int32_t** cursor);

}  // namespace PRendering
}  // namespace Zizuz
