// The deferred lighters' buffers and the parameter writes both make.
#include "engine/lighting/post_processing/deferred_lighting_buffers.h"

#include <new>

#include "engine/d3d11/constant_buffer_d3d11.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/lighting/post_processing/deferred_lighting_base.h"
#include "engine/rendering/material.h"
#include "engine/rendering/renderer/render_thread_identity.h"
#include "engine/rendering/shader_definitions.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/shader_parameter_capture.h"

namespace Zizuz {
namespace PPostProcessing {

using namespace PRendering;

namespace {

// Buffer writes for deferred lighting follow a fixed order here: mapNextCopy picks the copy after
// the current one, the caller fills it, and unmapCopy makes it current, so that a parameter record
// written afterwards carries the new copy's index. The parameter setters check the parameter's
// kind first and take a missing parameter as success. Buffers are made under the device context
// lock, and makers return null when the object itself cannot be allocated.
constexpr D3D_FEATURE_LEVEL kComputeFeatureLevel = static_cast<D3D_FEATURE_LEVEL>(0xB000);

}  // namespace

bool deviceHasCompute() {
    PDeviceContextLockGuard lock;
    return getRenderInterfaceLocked().m_featureLevel >= kComputeFeatureLevel;
}

// Colour slot 0 emptied and the default depth target back.
PResult unbindOutput(PRenderer& renderer) {
    const PResult result = renderer.setColourTarget(nullptr, 0);
    // The depth target is touched only after the colour slot was emptied, and the first failure is
    // the one returned.
    return result != ZE_RESULT_NO_ERROR ? result : renderer.setDepthTarget(nullptr);
}

std::uint32_t groupsFor(std::uint32_t pixels) {
    // Adding 7 rounds up, so a partial tile at the edge still gets a group: 1080 pixels give 135
    // groups, 1081 give 136, and 0 gives 0.
    return (pixels + 7u) / 8u;
}

// A read-only buffer goes to one of the four buffer kinds; a read-write one
// to the read-write structured kind or the plain buffer kind, and only a
// buffer the GPU may write.
PResult setBufferParameter(PMaterial* material, const PShaderParameterDefinition* parameter, PStructuredBuffer* buffer,
                           bool readWrite) {
    if (parameter == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    const std::uint32_t type = parameter->m_parameterType;
    if (readWrite) {
        // A null buffer skips the CPU-written test and is recorded with copy index 0.
        if ((type != kParameterRWStructuredBuffer && type != kParameterStructuredBuffer) ||
            (buffer != nullptr && (buffer->m_flags & PStructuredBufferBase::kFlagCpuWritten) != 0)) {
            return ZE_RESULT_INVALID_ARGUMENT;
        }
        PShaderParameterCaptureBufferRWStructuredBuffer record;
        record.m_rwStructuredBuffer = buffer;
        record.m_textureBufferIndex = buffer != nullptr ? buffer->m_currentBuffer : 0;
        return setParameterValue(material, parameter, &record, sizeof record);
    }
    if (type != kParameterStructuredBuffer && type != kParameterRWStructuredBuffer && type != kParameterByteAddressBuffer &&
        type != kParameterRWByteAddressBuffer) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    PShaderParameterCaptureBufferStructuredBuffer record;
    record.m_structuredBuffer = buffer;
    record.m_textureBufferIndex = buffer != nullptr ? buffer->m_currentBuffer : 0;
    return setParameterValue(material, parameter, &record, sizeof record);
}

PResult setConstantBufferParameter(PMaterial* material, const PShaderParameterDefinition* parameter, PConstantBuffer* buffer) {
    if (parameter == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    if (parameter->m_parameterType != kParameterConstantBuffer) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    PShaderParameterCaptureConstantBuffer record;
    record.m_constantBuffer = buffer;
    // The record holds the copy index of this moment. A buffer that later moves on to another copy
    // has to be written into the material again.
    record.m_textureBufferIndex = buffer != nullptr ? buffer->m_currentBuffer : 0;
    return setParameterValue(material, parameter, &record, sizeof record);
}

// The next copy of the buffer, once the GPU no longer reads it.
PResult mapNextCopy(PConstantBuffer* buffer, std::uint8_t** data, std::uint32_t* copy) {
    if (buffer == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    *copy = (buffer->m_currentBuffer + 1) % buffer->getBufferCount();
    // With three copies and copy 2 current, the choice above is (2 + 1) % 3 = 0, so the current
    // copy is left alone as long as there is more than one.
    if (!isRenderThread()) {
        if (PConstantBufferBufferD3D11* record = buffer->getBuffer(*copy)) {
            waitForPendingUses(record->m_useCount);
        }
    }
    void* mapped = nullptr;
    const PResult result = buffer->map(*copy, &mapped);
    *data = static_cast<std::uint8_t*>(mapped);
    // The caller has to test the result before using the pointer, which is null when map failed
    // without setting it.
    return result;
}

PResult unmapCopy(PConstantBuffer* buffer, std::uint32_t copy) {
    const PResult result = buffer->unmap(copy);
    // A copy that failed to unmap does not become current, so later parameter records still name
    // the previous one.
    if (result == ZE_RESULT_NO_ERROR) {
        buffer->m_currentBuffer = copy;
    }
    return result;
}

PConstantBuffer* makeConstantBuffer(std::uint32_t bytes, std::uint32_t copies) {
    auto* buffer = new (std::nothrow) PConstantBuffer();
    if (buffer == nullptr) {
        return nullptr;
    }
    PDeviceContextLockGuard lock;
    // A buffer that refuses its copy count is deleted here, so the caller gets either null or an
    // object it owns and later passes to deleteBuffer.
    if (buffer->setBufferCount(copies) != ZE_RESULT_NO_ERROR) {
        delete buffer;
        return nullptr;
    }
    // Without a device the buffer stays unmade; packing then fails with its result.
    (void)buffer->create(bytes, nullptr);
    return buffer;
}

PStructuredBuffer* makeStructuredBuffer(std::uint32_t count, std::uint32_t stride, std::uint32_t flags) {
    auto* buffer = new (std::nothrow) PStructuredBuffer();
    if (buffer == nullptr) {
        return nullptr;
    }
    PDeviceContextLockGuard lock;
    (void)buffer->create(count, stride, flags, nullptr);
    return buffer;
}

PResult ensureUnorderedAccess(PTexture2D* texture) {
    PDeviceContextLockGuard lock;
    // The flag is set before the resources are made again, because the view comes from it. A
    // texture that already has the flag keeps its resources.
    if ((texture->m_textureFlags & PTextureCommonBase::kFlagUnorderedAccess) == 0) {
        texture->m_textureFlags |= PTextureCommonBase::kFlagUnorderedAccess;
        if (texture->isCreated()) {
            (void)texture->releaseResources();
        }
    }
    // Reached both by a texture released just above and by one that was not created yet.
    return texture->isCreated() ? ZE_RESULT_NO_ERROR : createTextureResources(texture);
}

}  // namespace PPostProcessing
}  // namespace Zizuz
