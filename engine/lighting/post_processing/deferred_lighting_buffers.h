// What both deferred lighters do with their buffers: make and delete
// them, fill the next buffered copy of a constant buffer once the GPU no
// longer reads it, and write buffers into material parameters after
// checking the parameter's kind.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/d3d11/device_context_lock.h"

namespace Zizuz {
namespace PRendering {
class PConstantBuffer;
class PMaterial;
class PRenderer;
class PShaderParameterDefinition;
class PStructuredBuffer;
class PTexture2D;
}  // namespace PRendering

namespace PPostProcessing {

// Feature level 11.0 or higher: the tiled compute paths.
bool deviceHasCompute();
// Colour slot 0 emptied and the default depth target back.
PResult unbindOutput(PRendering::PRenderer& renderer);
// 8 x 8 tiles over that many pixels.
std::uint32_t groupsFor(std::uint32_t pixels);
// A read-only buffer goes to one of the four buffer kinds; a read-write one
// to the read-write structured kind or the plain buffer kind, and only a
// buffer the GPU may write; 5 otherwise. Nothing without a parameter.
PResult setBufferParameter(PRendering::PMaterial* material, const PRendering::PShaderParameterDefinition* parameter,
                           PRendering::PStructuredBuffer* buffer, bool readWrite);
// 5 unless the parameter is a constant buffer.
PResult setConstantBufferParameter(PRendering::PMaterial* material, const PRendering::PShaderParameterDefinition* parameter,
                                   PRendering::PConstantBuffer* buffer);
// The next copy of the buffer, once the GPU no longer reads it (waiting in
// 1 ms sleeps off the render thread); 21 without a buffer.
PResult mapNextCopy(PRendering::PConstantBuffer* buffer, std::uint8_t** data, std::uint32_t* copy);
// Unmaps the copy and makes it the buffer's current one.
PResult unmapCopy(PRendering::PConstantBuffer* buffer, std::uint32_t copy);
// A constant buffer of that many copies; null when it cannot be allocated.
// Without a device it stays unmade, and mapping it fails.
PRendering::PConstantBuffer* makeConstantBuffer(std::uint32_t bytes, std::uint32_t copies);
PRendering::PStructuredBuffer* makeStructuredBuffer(std::uint32_t count, std::uint32_t stride, std::uint32_t flags);

// The compute passes write an output texture through its unordered-access
// view, which is made with the resources: they are made (again) with it.
PResult ensureUnorderedAccess(PRendering::PTexture2D* texture);

template <class T>
void deleteBuffer(T** slot) {
    if (*slot != nullptr) {
        PDeviceContextLockGuard lock;
        (void)(*slot)->releaseResources();
        delete *slot;
        *slot = nullptr;
    }
}

}  // namespace PPostProcessing
}  // namespace Zizuz
