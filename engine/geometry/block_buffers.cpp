// Direct3D buffers of data blocks.
#include "engine/geometry/block_buffers.h"

#include <atomic>

#include "engine/core/thread.h"
#include "engine/d3d11/debug_name.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/release_object.h"

namespace Zizuz {
namespace PGeometry {

using PRendering::releaseObject;

// Makes the Direct3D buffer and raw views for a block's copies, and provides their release,
// description and wait for disuse. One set of descriptions is built from the request and reused
// for every copy. A failure returns at once, leaving the earlier copies, and the failing copy's
// buffer if just a view was refused, for releaseBlockBuffers. Creation writes over a copy's
// pointers without releasing what they held, so a filled copy has to be released first.
PResult createBlockBuffers(PDataBlockBufferD3D11* const* copies, std::uint32_t copyCount,
                           const PBlockBufferRequest& request) {
    PDeviceContextLockGuard lock;
    ID3D11Device* device = PRendering::getRenderInterfaceLocked().m_device;
    // Success here does not mean that buffers exist: the copies are left untouched, so callers
    // have to look at the pointers.
    if (device == nullptr || request.m_dataSize == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    const bool writable = request.m_memoryType == PDataBlockBase::kMemoryTypeGPUWritable;
    const bool hasData = request.m_data != nullptr;
    D3D11_BUFFER_DESC description{};
    description.ByteWidth = request.m_dataSize;
    // A buffer the GPU writes cannot be immutable (the device refuses
    // unordered access on immutable buffers), so kind 4 stays default usage
    // even with initial contents.
    description.Usage = writable ? D3D11_USAGE_DEFAULT : hasData ? D3D11_USAGE_IMMUTABLE : D3D11_USAGE_DYNAMIC;
    description.BindFlags = request.m_bindFlag | D3D11_BIND_SHADER_RESOURCE | (writable ? D3D11_BIND_UNORDERED_ACCESS : 0);
    // CPU access goes with the dynamic case alone: Direct3D requires write access for dynamic
    // usage and refuses CPU access on immutable buffers.
    description.CPUAccessFlags = !hasData && !writable ? D3D11_CPU_ACCESS_WRITE : 0;
    // Without this flag the device would refuse the raw views described below.
    description.MiscFlags = D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS;
    D3D11_SUBRESOURCE_DATA initial{request.m_data, 0, 0};
    D3D11_SHADER_RESOURCE_VIEW_DESC shaderView{};
    shaderView.Format = DXGI_FORMAT_R32_TYPELESS;
    shaderView.ViewDimension = D3D11_SRV_DIMENSION_BUFFEREX;
    // Raw views count in 4-byte elements, not bytes: a 256-byte buffer gives 64.
    shaderView.BufferEx = {0, request.m_dataSize / 4, D3D11_BUFFEREX_SRV_FLAG_RAW};
    D3D11_UNORDERED_ACCESS_VIEW_DESC unorderedView{};
    unorderedView.Format = DXGI_FORMAT_R32_TYPELESS;
    unorderedView.ViewDimension = D3D11_UAV_DIMENSION_BUFFER;
    unorderedView.Buffer = {0, request.m_dataSize / 4, D3D11_BUFFER_UAV_FLAG_RAW};
    for (std::uint32_t index = 0; index < copyCount; ++index) {
        PDataBlockBufferD3D11* copy = copies[index];
        if (FAILED(device->CreateBuffer(&description, hasData ? &initial : nullptr, &copy->m_buffer)) ||
            copy->m_buffer == nullptr) {
            copy->m_buffer = nullptr;
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        copy->m_offset = 0;
        copy->m_size = request.m_dataSize;
        PRendering::setDebugName(copy->m_buffer, request.m_debugName, request.m_owner);
        if (FAILED(device->CreateShaderResourceView(copy->m_buffer, &shaderView, &copy->m_shaderResourceView))) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        if (writable &&
            FAILED(device->CreateUnorderedAccessView(copy->m_buffer, &unorderedView, &copy->m_unorderedAccessView))) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Does not look at the use count; waitUntilCopyUnused is the separate step for that.
void releaseBlockBuffers(PDataBlockBufferD3D11* copy) {
    releaseObject(copy->m_shaderResourceView);
    releaseObject(copy->m_buffer);
    releaseObject(copy->m_stagingBuffer);
    releaseObject(copy->m_unorderedAccessView);
}

D3D11_BUFFER_DESC describeBuffer(ID3D11Buffer* buffer) {
    // For a null buffer the zeroed Usage equals D3D11_USAGE_DEFAULT, so ByteWidth 0 is what tells
    // it from a real buffer.
    D3D11_BUFFER_DESC description{};
    if (buffer != nullptr) {
        buffer->GetDesc(&description);
    }
    return description;
}

void waitUntilCopyUnused(const PDataBlockBufferD3D11* copy) {
    // The render thread lowers the count from another thread.
    std::atomic_ref<std::int32_t> useCount(const_cast<std::int32_t&>(copy->m_useCount));
    // Acquire order keeps the caller's later accesses to the copy from moving ahead of the load
    // that saw the count drop. There is no timeout.
    while (useCount.load(std::memory_order_acquire) > 0) {
        Zizuz::sleep(1);
    }
}

}  // namespace PGeometry
}  // namespace Zizuz
