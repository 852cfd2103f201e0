// A render instance as the back end draws it: its shader pass and the four
// capture buffers the parameter capture filled, and the per-instance binding
// sequence that hands consecutive instances to the back end rebinding only
// what changed. Also the render-instance record of opcodes 1 and 2 and the
// binding of such records on the render thread.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/d3d11/shader_binding_state.h"
#include "engine/rendering/renderer/render_command.h"
#include "engine/rendering/renderer/render_instance_record.h"

namespace Zizuz {
namespace PGeometry {
class PDataBlock;
class PDataBlockD3D11;
class PIndexDataBlock;
class PVertexStream;
}  // namespace PGeometry
namespace PRendering {

class PEffectVariant;
class PShaderParameterCaptureBufferLocationTypeConstantBuffer;
class PShaderParameterDefinition;
class PRenderInterface;
class PShaderPass;
class PShaderPassD3D11;

struct PRenderInstance {
    static constexpr std::uint32_t kLevelCount = 4;
    // The level that carries the captured vertex streams.
    static constexpr std::uint32_t kStreamLevel = 3;

    PShaderPassD3D11* m_pass = nullptr;
    // Whose parameter definitions name the parameters in warnings; may be null.
    const PEffectVariant* m_effectVariant = nullptr;
    // Levels 0 to 3; null for a level without one. A capture buffer is read
    // only within its size.
    const std::uint8_t* m_captureBuffers[kLevelCount] = {};
    std::uint32_t m_captureBufferSizes[kLevelCount] = {};
};

// What a level-3 capture buffer holds at each of the pass's stream
// locations.
struct PCapturedStream {
    // A mesh's block, or a stream state of dynamic geometry.
    PGeometry::PDataBlockD3D11* m_dataBlock;
    // Only its first field, the stream's byte offset within the vertex, is read.
    const PGeometry::PVertexStream* m_stream;
    std::uint32_t m_copyIndex;
};
static_assert(sizeof(PCapturedStream) == 24, "stream records are 24 bytes");

// The definition of the parameter a location entry of that level binds, the
// first whose slot starts at the entry's offset: level 0 from the scene-wide
// table, level 1 from the effect variant's tweakable definitions, levels 2
// and 3 from its untweakable ones; null above 3 or without a variant. It
// only names parameters in warnings.
const PShaderParameterDefinition* findParameterDefinitionByOffset(
    const PRenderInstance& instance, std::uint32_t level, const PShaderParameterCaptureBufferLocationTypeConstantBuffer& entry);

// Binds instance after previous (null for the first of a run): on a new pass
// everything, otherwise only the levels whose capture buffer changed, the
// streams when level 3 did; then commits.
void bindRenderInstance(PShaderBindingState& binding, const PRenderInstance* previous, const PRenderInstance& instance);
// The end of a run: unbinds what the last instance bound and clears the binding.
void releaseRenderInstance(PShaderBindingState& binding, const PRenderInstance& last);

// A binding record is any command laid out like the render-instance record
// (render_instance_record.h) from offset 40 to 103: dispatches and indirect
// draws bind through one.
constexpr std::uint32_t parameterSetOffset(std::uint32_t set) {
    return PRenderInstanceRecord::kParameterSets + 8 * set;
}

// What the executor keeps for the list it runs: the record bound last (as
// the back end saw it) and the pass binding, whose current pass decides
// which fixed states a state command may change.
// The places a dynamic record took in the dynamic geometry buffers, noted
// while its record is still there.
struct PDynamicGeometryPlaces {
    PGeometry::PDataBlock* m_streamStates = nullptr;
    std::uint32_t m_streamCount = 0;
    PGeometry::PIndexDataBlock* m_indices = nullptr;
};

struct PRenderBindingState {
    PRenderInterface* m_renderInterface = nullptr;
    PRenderInstance m_current;
    bool m_hasCurrent = false;
    PShaderBindingState m_shaderBinding;
    // The per-draw data of the dynamic record being drawn (its dynamic mesh
    // instance wrote it when the record was made); null between draws.
    void* m_instanceData = nullptr;
    // Given back at the end of the list.
    std::vector<PDynamicGeometryPlaces> m_dynamicPlaces;
};

// Makes the binding record current: with the previous record's pass only
// the sets whose pointers changed are rebound (the streams with set 3),
// with another pass everything; then commits.
void bindRecord(PRenderBindingState& state, const PRenderCommand& record);
// The same for a pass and sets given separately, for code that draws from
// inside a render-thread callback.
void bindParameterSets(PRenderBindingState& state, PShaderPass* pass, void* const sets[4], PEffectVariant* variant);
// Unbinds the current record's sets and pass; nothing is current after it.
void releaseBinding(PRenderBindingState& state);

}  // namespace PRendering
}  // namespace Zizuz
