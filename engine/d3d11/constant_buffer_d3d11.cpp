// Constant buffers: the main-memory copy, the device buffers of the copies
// and the upload of a dirty copy.
#include "engine/d3d11/constant_buffer_d3d11.h"

#include <cstring>

#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/d3d11/debug_name.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/release_object.h"
#include "engine/d3d11/render_interface.h"

namespace Zizuz {
namespace PRendering {
namespace {

// The stride of the copies in the main-memory copy.
std::uint32_t copyStride(const PConstantBufferD3D11& buffer) {
    // A size of 20 gives 35 / 16 = 2 and so 32. create stores m_size already rounded, and such a
    // value comes back unchanged, so the offsets map computes match the layout create fills.
    return (buffer.m_size + 15) / 16 * 16;
}

void freeMainMemory(PConstantBufferD3D11& buffer) {
    PMemoryBase::operator delete(buffer.m_mainMemory);
    // The null tells uploadIfDirty that there are no contents to send.
    buffer.m_mainMemory = nullptr;
}

// The copy for a CPU access: 3 out of range, 21 without a buffer.
PConstantBufferBufferD3D11* accessibleCopy(PConstantBufferD3D11& buffer, std::uint32_t copy, PResult* result) {
    // The range test runs first, so an index past the copies gives 3 and m_buffer is read only
    // from a record that exists.
    PConstantBufferBufferD3D11* record = copy < buffer.m_buffers.loopCount() ? buffer.m_buffers.at(copy) : nullptr;
    *result = record == nullptr            ? ZE_RESULT_ARGUMENT_OUT_OF_RANGE
              : record->m_buffer == nullptr ? ZE_RESULT_NOT_INITIALIZED
                                            : ZE_RESULT_NO_ERROR;
    return *result == ZE_RESULT_NO_ERROR ? record : nullptr;
}

}  // namespace

ZIZUZ_DEFINE_CLASS(PConstantBufferD3D11, PClassDescriptorAbstract, PConstantBufferBase, "PConstantBufferD3D11")
void PConstantBufferD3D11::describeClass(PClassDescriptor*) {}

// Adds no state or behaviour to its base; its describeClass is empty too.
ZIZUZ_DEFINE_CLASS(PConstantBuffer, PClassDescriptorConcrete, PConstantBufferD3D11, "PConstantBuffer")
void PConstantBuffer::describeClass(PClassDescriptor*) {}

PConstantBufferD3D11::~PConstantBufferD3D11() {
    releaseResources();
}

PResult PConstantBufferD3D11::create(std::uint32_t size, const void* data) {
    // A size the device cannot take (a damaged file's, say) is refused
    // before its copies are allocated and cleared.
    if (size > D3D11_REQ_CONSTANT_BUFFER_ELEMENT_COUNT * 16) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    // The limit above keeps size + 15 from wrapping.
    const std::uint32_t rounded = (size + 15) / 16 * 16;
    // Held until return, so the device lookup and the buffer creation below run under one lock.
    PDeviceContextLockGuard lock;
    ID3D11Device* device = getRenderInterfaceLocked().m_device;
    if (device == nullptr) {
        // The size is kept although nothing was made, so a later createResources can try again
        // with it.
        m_size = rounded;
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    // The copies would have no contents to upload without it: nothing is
    // made, and what the copies held stays.
    const std::uint64_t bytes = std::uint64_t{rounded} * m_buffers.loopCount();
    // Three copies of 20 bytes need 32 * 3 = 96. A size of 0 still asks for 16 bytes, so a null
    // here means memory ran out and not an empty request.
    auto* mainMemory = static_cast<std::uint8_t*>(memAlignedAlloc(bytes + (bytes == 0 ? 16 : 0), 16));
    if (mainMemory == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // The old block goes only once the new one is in hand; the failure return above relies on this
    // order.
    freeMainMemory(*this);
    m_mainMemory = mainMemory;
    m_size = rounded;
    // The caller's data holds size bytes: the rounding is zeros, and the
    // buffers start from the main-memory copy.
    std::memset(m_mainMemory, 0, bytes);
    // Dynamic usage with CPU write access is what lets uploadIfDirty map with discard.
    D3D11_BUFFER_DESC description{m_size, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0};
    for (std::uint32_t copy = 0; copy < m_buffers.loopCount(); ++copy) {
        PConstantBufferBufferD3D11* record = m_buffers.at(copy);
        std::uint8_t* contents = m_mainMemory + std::uint64_t{copy} * m_size;
        if (data != nullptr) {
            // Copies size bytes, not the rounded count, since the caller's data may end there. The
            // copies all start with the same contents: for size 20, copy 1 begins at byte 32.
            std::memcpy(contents, data, size);
        }
        const D3D11_SUBRESOURCE_DATA initial{contents, 0, 0};
        releaseObject(record->m_buffer);
        if (FAILED(device->CreateBuffer(&description, data != nullptr ? &initial : nullptr, &record->m_buffer)) ||
            record->m_buffer == nullptr) {
            // Left null so that map and unmap answer 21 for this copy.
            record->m_buffer = nullptr;
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        // The other methods depend on this description: map tests its access flags, and
        // uploadIfDirty takes its map mode and stride from it.
        record->m_buffer->GetDesc(&m_description);
        setDebugName(record->m_buffer, "PConstantBuffer", this);
        record->m_dirty = 0;
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PConstantBufferD3D11::createResources() {
    PResult result = ZE_RESULT_NO_ERROR;
    if (m_buffers.at(0)->m_buffer == nullptr) {
        result = create(m_size, nullptr);
    }
    // create itself does not touch the flag. With two copies, a refusal of the second buffer
    // returns 9 while the flag is still 1.
    m_created = m_buffers.at(0)->m_buffer != nullptr ? 1 : 0;
    return result;
}

PResult PConstantBufferD3D11::releaseResources() {
    // Has to come before the releases, because recorded commands may still read the buffers.
    // m_size survives, so createResources can rebuild afterwards.
    waitUntilUnused(m_buffers);
    m_created = 0;
    for (std::uint32_t copy = 0; copy < m_buffers.loopCount(); ++copy) {
        releaseObject(m_buffers.at(copy)->m_buffer);
    }
    freeMainMemory(*this);
    return ZE_RESULT_NO_ERROR;
}

PResult PConstantBufferD3D11::setBufferCount(std::uint32_t count) {
    if (m_created != 0) {
        return ZE_RESULT_ALREADY_SET;
    }
    // Every operation expects a copy 0.
    if (count == 0) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // The same count leaves buffers, dirty marks and main memory as they are.
    if (count == m_buffers.count()) {
        return ZE_RESULT_NO_ERROR;
    }
    if (m_buffers.setCount(count) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // setCount carries surviving records over with their buffers and counts, so they are emptied
    // here; added ones are already zero.
    for (std::uint32_t copy = 0; copy < m_buffers.loopCount(); ++copy) {
        PConstantBufferBufferD3D11* record = m_buffers.at(copy);
        releaseObject(record->m_buffer);
        record->m_useCount = 0;
        record->m_dirty = 0;
    }
    // The block was sized for the old count: two copies of 32 bytes fill 64, while three need 96.
    freeMainMemory(*this);
    return ZE_RESULT_NO_ERROR;
}

PResult PConstantBufferD3D11::map(std::uint32_t copy, void** data) {
    PResult result = ZE_RESULT_NO_ERROR;
    // On failure *data is not written. On success copy 2 of a 32-byte buffer is found at byte 64.
    if (accessibleCopy(*this, copy, &result) == nullptr) {
        return result;
    }
    // Only logs. The pointer handed out leads into the main-memory copy either way.
    if ((m_description.CPUAccessFlags & D3D11_CPU_ACCESS_WRITE) == 0) {
        logPrintf(1,
                  "Performance warning: mapping buffer that was not created with D3D11_CPU_ACCESS_WRITE flag "
                  "specified - main memory buffer will be allocated.\n");
    }
    *data = m_mainMemory + std::uint64_t{copy} * copyStride(*this);
    return ZE_RESULT_NO_ERROR;
}

PResult PConstantBufferD3D11::unmap(std::uint32_t copy) {
    PResult result = ZE_RESULT_NO_ERROR;
    PConstantBufferBufferD3D11* record = accessibleCopy(*this, copy, &result);
    if (record != nullptr) {
        // Nothing is sent yet; the device buffer keeps its old contents until uploadIfDirty runs
        // for this copy.
        record->m_dirty = 1;
    }
    return result;
}

void PConstantBufferD3D11::uploadIfDirty(std::uint32_t copy) {
    PConstantBufferBufferD3D11* record = m_buffers.at(copy);
    // Tested ahead of the lock, so a copy with nothing to send costs no locking.
    if (record == nullptr || record->m_dirty == 0 || record->m_buffer == nullptr || m_mainMemory == nullptr) {
        return;
    }
    PDeviceContextLockGuard lock;
    ID3D11DeviceContext* context = getRenderInterfaceLocked().m_context;
    D3D11_MAPPED_SUBRESOURCE mapped{};
    // Discard is valid only for dynamic buffers and drops the old contents, which is fine because
    // the whole width is rewritten below.
    const D3D11_MAP mode = m_description.Usage == D3D11_USAGE_DYNAMIC ? D3D11_MAP_WRITE_DISCARD : D3D11_MAP_WRITE;
    if (context == nullptr || FAILED(context->Map(record->m_buffer, 0, mode, 0, &mapped)) || mapped.pData == nullptr) {
        return;
    }
    // ByteWidth is the rounded size create asked for, so copy 1 of a 20-byte buffer is read from
    // byte 32.
    const std::uint32_t stride = m_description.ByteWidth;
    std::memcpy(mapped.pData, m_mainMemory + std::uint64_t{copy} * stride, stride);
    context->Unmap(record->m_buffer, 0);
    // Cleared only after the contents are written; the early return above leaves the mark set, and
    // the next call tries again.
    record->m_dirty = 0;
}

}  // namespace PRendering
}  // namespace Zizuz
