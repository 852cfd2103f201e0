// A render instance as the back end draws it: its shader pass and the four
// capture buffers the parameter capture filled, and the per-instance binding
// sequence that hands consecutive instances to the back end rebinding only
// what changed.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PGeometry {
class PDataBlock;
class PVertexStream;
}  // namespace PGeometry
namespace PRendering {

class PEffectVariant;
class PShaderParameterCaptureBufferLocationTypeConstantBuffer;
class PShaderParameterDefinition;
class PShaderPassD3D11;
struct PShaderBindingState;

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
    PGeometry::PDataBlock* m_dataBlock;
    // Only its first field, the stream's byte offset within the vertex, is read.
    const PGeometry::PVertexStream* m_stream;
    std::uint32_t m_copyIndex;
};
static_assert(sizeof(PCapturedStream) == 24, "stream records are 24 bytes");

// The definition of the parameter a location entry of that level binds:
// level 1 from the effect variant's tweakable definitions, level 2 from its
// untweakable ones, the first whose slot starts at the entry's offset; null
// for the other levels or without a variant.
const PShaderParameterDefinition* findParameterDefinition(const PRenderInstance& instance, std::uint32_t level,
                                                          const PShaderParameterCaptureBufferLocationTypeConstantBuffer& entry);

// Binds instance after previous (null for the first of a run): on a new pass
// everything, otherwise only the levels whose capture buffer changed, the
// streams when level 3 did; then commits.
void bindRenderInstance(PShaderBindingState& binding, const PRenderInstance* previous, const PRenderInstance& instance);
// The end of a run: unbinds what the last instance bound and clears the binding.
void releaseRenderInstance(PShaderBindingState& binding, const PRenderInstance& last);

}  // namespace PRendering
}  // namespace Zizuz
