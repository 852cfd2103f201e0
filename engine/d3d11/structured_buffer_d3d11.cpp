// Structured and indirect-argument buffers on the device, and the two
// render commands that fill argument buffers.
#include "engine/d3d11/structured_buffer_d3d11.h"

#include <cstring>
#include <new>

#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/core/thread.h"
#include "engine/d3d11/debug_name.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/release_object.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/shader_stage_bindings.h"
#include "engine/rendering/pending_use.h"
#include "engine/rendering/renderer/render_thread_identity.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Logged by map each time it is called on a buffer without CPU write access, just before it turns
// to the staging buffer.
constexpr const char* kWriteAccessWarning =
    "Performance warning: mapping buffer that was not created with D3D11_CPU_ACCESS_WRITE flag specified - main memory buffer "
    "will be allocated.\n";

// Gives up the record's device objects but leaves its initial counter value alone. A caller that
// reuses the record resets that value itself, as createCopies does.
void releaseCopy(PStructuredBufferBufferD3D11& copy) {
    releaseObject(copy.m_unorderedAccessView);
    releaseObject(copy.m_shaderResourceView);
    releaseObject(copy.m_stagingBuffer);
    releaseObject(copy.m_buffer);
}

// Direct3D requires the typeless 32-bit format for raw views and counts their elements in words,
// so a buffer of 64 bytes gives 16 elements.
D3D11_SHADER_RESOURCE_VIEW_DESC rawShaderView(std::uint32_t bytes) {
    D3D11_SHADER_RESOURCE_VIEW_DESC view{};
    view.Format = DXGI_FORMAT_R32_TYPELESS;
    view.ViewDimension = D3D11_SRV_DIMENSION_BUFFEREX;
    view.BufferEx.FirstElement = 0;
    view.BufferEx.NumElements = bytes / 4;
    view.BufferEx.Flags = D3D11_BUFFEREX_SRV_FLAG_RAW;
    return view;
}

// Takes a number of words, unlike rawShaderView, which takes bytes and divides by itself.
D3D11_UNORDERED_ACCESS_VIEW_DESC rawUnorderedView(std::uint32_t words) {
    D3D11_UNORDERED_ACCESS_VIEW_DESC view{};
    view.Format = DXGI_FORMAT_R32_TYPELESS;
    view.ViewDimension = D3D11_UAV_DIMENSION_BUFFER;
    view.Buffer.FirstElement = 0;
    view.Buffer.NumElements = words;
    view.Buffer.Flags = D3D11_BUFFER_UAV_FLAG_RAW;
    return view;
}

ID3D11Device* deviceOf() {
    return getRenderInterfaceLocked().m_device;
}

}  // namespace

PStructuredBufferD3D11::PStructuredBufferD3D11() {
    m_buffers.at(0)->m_uavInitialCount = kCounterUnset;
}

PStructuredBufferD3D11::~PStructuredBufferD3D11() {
    (void)releaseResources();
}

// The wait comes before the lock, so the device context is not held while other threads finish
// with the copies. The element count, size and flags are kept, and createResources can build the
// buffers again from them.
PResult PStructuredBufferD3D11::releaseResources() {
    waitUntilUnused(m_buffers);
    PDeviceContextLockGuard lock;
    m_created = 0;
    for (std::uint32_t copy = 0; copy < m_buffers.loopCount(); ++copy) {
        releaseCopy(*m_buffers.at(copy));
    }
    releaseObject(m_rawShaderResourceView);
    releaseObject(m_rawBuffer);
    return ZE_RESULT_NO_ERROR;
}

// The number of copies is fixed once the buffer is created, because new records would have no
// device objects. Zero is refused, as other methods use copy 0 without a check.
PResult PStructuredBufferD3D11::setBufferCount(std::uint32_t count) {
    if (count == 0) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (isCreated()) {
        return ZE_RESULT_ALREADY_SET;
    }
    const std::uint32_t before = m_buffers.loopCount();
    const PResult result = m_buffers.setCount(count);
    // Only the added records need their counter marked as unset: growing from 1 to 8 touches
    // records 1 to 7. Shrinking does not enter the loop.
    for (std::uint32_t copy = before; result == ZE_RESULT_NO_ERROR && copy < count; ++copy) {
        m_buffers.at(copy)->m_uavInitialCount = kCounterUnset;
    }
    return result;
}

ID3D11ShaderResourceView* PStructuredBufferD3D11::getShaderResourceView(std::uint32_t copy) {
    PStructuredBufferBufferD3D11* record = m_buffers.at(copy);
    return record != nullptr ? record->m_shaderResourceView : nullptr;
}

ID3D11UnorderedAccessView* PStructuredBufferD3D11::getUnorderedAccessView(std::uint32_t copy) {
    PStructuredBufferBufferD3D11* record = m_buffers.at(copy);
    return record != nullptr ? record->m_unorderedAccessView : nullptr;
}

// Makes the copies, then their views, then fills an argument buffer if it has data, then adds the
// raw companion. The order matters because the views and the companion are described by
// m_description, which createCopies sets. m_created is cleared at the start and set at the end, so
// an early return leaves it at 0.
PResult PStructuredBufferD3D11::create(std::uint32_t elementCount, std::uint32_t elementSize, std::uint32_t flags, const void* data) {
    // Shaders write an argument buffer: its copies are made as without data,
    // and the data goes in through one temporary buffer.
    const bool throughCopy = (flags & kFlagArgumentBuffer) != 0 && data != nullptr;
    const void* initial = throughCopy ? nullptr : data;
    PResult result = createCopies(elementCount, elementSize, flags, initial);
    // Must agree with the test in createCopies. Both see the same initial pointer, which is null
    // for an argument buffer even when the caller gave data, so such a buffer still gets its
    // unordered-access views.
    const bool gpuWritable = (flags & kFlagCpuWritten) == 0 && initial == nullptr;
    if (result != ZE_RESULT_NO_ERROR || (result = createShaderResourceViews()) != ZE_RESULT_NO_ERROR ||
        (gpuWritable && (result = createUnorderedAccessViews()) != ZE_RESULT_NO_ERROR)) {
        return result;
    }
    if (throughCopy && elementCount != 0) {
        PDeviceContextLockGuard lock;
        PRenderInterface& renderInterface = getRenderInterfaceLocked();
        // CopyResource needs both buffers to have the same size, so the temporary one starts from
        // the real description. Staging buffers may not have bind flags, hence the 0.
        D3D11_BUFFER_DESC staging = m_description;
        staging.Usage = D3D11_USAGE_STAGING;
        staging.BindFlags = 0;
        staging.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
        const D3D11_SUBRESOURCE_DATA contents{data, 0, 0};
        ID3D11Buffer* temporary = nullptr;
        if (FAILED(renderInterface.m_device->CreateBuffer(&staging, &contents, &temporary)) || temporary == nullptr) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        // Each copy receives the same data, so it does not matter which one is current first.
        for (std::uint32_t copy = 0; copy < m_buffers.loopCount(); ++copy) {
            renderInterface.m_context->CopyResource(m_buffers.at(copy)->m_buffer, temporary);
        }
        temporary->Release();
    }
    if ((flags & kFlagRawCompanion) != 0 && (result = createCompanion()) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    m_created = 1;
    return ZE_RESULT_NO_ERROR;
}

// The usage follows from who writes the buffer. CPU-written buffers are dynamic, buffers with
// initial data are immutable, and the rest are default buffers that shaders may write through
// unordered access. The element count, size and flags are stored before anything can fail, which
// lets createResources repeat the attempt.
PResult PStructuredBufferD3D11::createCopies(std::uint32_t elementCount, std::uint32_t elementSize, std::uint32_t flags,
                                             const void* data) {
    m_elementCount = elementCount;
    m_elementSize = elementSize;
    m_flags = flags;
    m_created = 0;
    // Multiplied in 64 bits because the device takes a 32-bit size. For example, 0x10000000
    // elements of 16 bytes make 0x100000000 bytes, which would wrap to 0; it is refused instead.
    const std::uint64_t bytes = std::uint64_t{elementCount} * elementSize;
    if (bytes > 0xFFFFFFFFu) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    const bool writable = (flags & kFlagCpuWritten) != 0;
    const bool gpuWritable = !writable && data == nullptr;
    const bool raw = (flags & kFlagRaw) != 0;
    PDeviceContextLockGuard lock;
    ID3D11Device* device = deviceOf();
    if (device == nullptr) {
        return ZE_RESULT_UNSUPPORTED;
    }
    D3D11_BUFFER_DESC desc{};
    desc.ByteWidth = static_cast<UINT>(bytes);
    desc.Usage = writable ? D3D11_USAGE_DYNAMIC : (data != nullptr ? D3D11_USAGE_IMMUTABLE : D3D11_USAGE_DEFAULT);
    desc.BindFlags = D3D11_BIND_SHADER_RESOURCE | (gpuWritable ? D3D11_BIND_UNORDERED_ACCESS : 0);
    desc.CPUAccessFlags = writable ? D3D11_CPU_ACCESS_WRITE : 0;
    desc.MiscFlags = raw ? D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS : D3D11_RESOURCE_MISC_BUFFER_STRUCTURED;
    // Raw buffers are addressed in 4-byte words whatever the element size is, while structured
    // ones use the real element size.
    desc.StructureByteStride = raw ? 4 : elementSize;
    const D3D11_SUBRESOURCE_DATA initial{data, 0, 0};
    // Stored before the loop so that an empty buffer, which creates no device object, still has a
    // description for the view and companion steps to test.
    m_description = desc;
    for (std::uint32_t index = 0; index < m_buffers.loopCount(); ++index) {
        PStructuredBufferBufferD3D11& copy = *m_buffers.at(index);
        // What the copy held belongs to the old description.
        releaseCopy(copy);
        // A start value meant for the counter of the old view must not reach the new one.
        copy.m_uavInitialCount = kCounterUnset;
        if (elementCount == 0) {
            continue;
        }
        if (FAILED(device->CreateBuffer(&desc, data != nullptr ? &initial : nullptr, &copy.m_buffer)) || copy.m_buffer == nullptr) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        // The device's own description replaces the requested one, so later decisions on mapping
        // and views rest on what was really created.
        copy.m_buffer->GetDesc(&m_description);
        setDebugName(copy.m_buffer, "PStructuredBuffer", this);
    }
    return ZE_RESULT_NO_ERROR;
}

// Works from the stored description, so it must follow createCopies. The old view is released
// before the element count is tested, so a buffer that is now empty keeps none.
PResult PStructuredBufferD3D11::createShaderResourceViews() {
    if ((m_description.BindFlags & D3D11_BIND_SHADER_RESOURCE) == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    PDeviceContextLockGuard lock;
    ID3D11Device* device = deviceOf();
    const bool raw = (m_description.MiscFlags & D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS) != 0;
    const D3D11_SHADER_RESOURCE_VIEW_DESC rawView = rawShaderView(m_description.ByteWidth);
    for (std::uint32_t index = 0; index < m_buffers.loopCount(); ++index) {
        PStructuredBufferBufferD3D11& copy = *m_buffers.at(index);
        releaseObject(copy.m_shaderResourceView);
        if (m_elementCount == 0) {
            continue;
        }
        // A null description asks for a view of the whole structured buffer with its own stride. A
        // raw view has to be described explicitly.
        if (device == nullptr || copy.m_buffer == nullptr ||
            FAILED(device->CreateShaderResourceView(copy.m_buffer, raw ? &rawView : nullptr, &copy.m_shaderResourceView))) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// The two kinds of view count differently. Ten elements of 8 bytes make 20 words in a raw view but
// 10 elements in a structured one. The counter and append flags are applied to structured views
// only.
PResult PStructuredBufferD3D11::createUnorderedAccessViews() {
    if ((m_description.BindFlags & D3D11_BIND_UNORDERED_ACCESS) == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    PDeviceContextLockGuard lock;
    ID3D11Device* device = deviceOf();
    D3D11_UNORDERED_ACCESS_VIEW_DESC view{};
    if ((m_description.MiscFlags & D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS) != 0) {
        view = rawUnorderedView(m_description.ByteWidth / 4);
    } else {
        // Structured buffers take their layout from the stride, and Direct3D expects the unknown
        // format for their views.
        view.Format = DXGI_FORMAT_UNKNOWN;
        view.ViewDimension = D3D11_UAV_DIMENSION_BUFFER;
        view.Buffer.FirstElement = 0;
        view.Buffer.NumElements = m_elementCount;
        // Both bits set make a counter view.
        view.Buffer.Flags = (m_flags & kFlagCounter) != 0  ? D3D11_BUFFER_UAV_FLAG_COUNTER
                            : (m_flags & kFlagAppend) != 0 ? D3D11_BUFFER_UAV_FLAG_APPEND
                                                            : 0;
    }
    for (std::uint32_t index = 0; index < m_buffers.loopCount(); ++index) {
        PStructuredBufferBufferD3D11& copy = *m_buffers.at(index);
        releaseObject(copy.m_unorderedAccessView);
        if (m_elementCount == 0) {
            continue;
        }
        if (device == nullptr || copy.m_buffer == nullptr ||
            FAILED(device->CreateUnorderedAccessView(copy.m_buffer, &view, &copy.m_unorderedAccessView))) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Makes a second buffer of the same size that can be read as raw words. It is created without
// contents: writeIndirectArguments copies the current data into it just before the kernel reads
// it, which is why the two sizes must match. An empty buffer gets no companion.
PResult PStructuredBufferD3D11::createCompanion() {
    PDeviceContextLockGuard lock;
    ID3D11Device* device = deviceOf();
    releaseObject(m_rawShaderResourceView);
    releaseObject(m_rawBuffer);
    if (m_description.ByteWidth == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    D3D11_BUFFER_DESC desc{};
    desc.ByteWidth = m_description.ByteWidth;
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
    desc.MiscFlags = D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS;
    desc.StructureByteStride = 4;
    const D3D11_SHADER_RESOURCE_VIEW_DESC view = rawShaderView(desc.ByteWidth);
    if (device == nullptr || FAILED(device->CreateBuffer(&desc, nullptr, &m_rawBuffer)) ||
        FAILED(device->CreateShaderResourceView(m_rawBuffer, &view, &m_rawShaderResourceView))) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    return ZE_RESULT_NO_ERROR;
}

// Does not rebuild a buffer that already exists; copy 0 stands for all copies in that test. The
// data is not kept, so buffers made here start without initial contents.
PResult PStructuredBufferD3D11::createResources() {
    PResult result = ZE_RESULT_NO_ERROR;
    if (m_buffers.at(0)->m_buffer == nullptr) {
        result = create(m_elementCount, m_elementSize, m_flags, nullptr);
    }
    m_created = 1;
    return result;
}

// Separates the two ways a copy can be unusable: an index past the copies is out of range, and a
// copy without a device buffer is not initialized. The record is returned only on success.
PStructuredBufferBufferD3D11* PStructuredBufferD3D11::mappableCopy(std::uint32_t copy, PResult* result) {
    PStructuredBufferBufferD3D11* record = m_buffers.at(copy);
    *result = record == nullptr ? ZE_RESULT_ARGUMENT_OUT_OF_RANGE
              : record->m_buffer == nullptr ? ZE_RESULT_NOT_INITIALIZED
                                            : ZE_RESULT_NO_ERROR;
    return *result == ZE_RESULT_NO_ERROR ? record : nullptr;
}

// Made at the first need and then kept with its copy for later mappings. It can be both read and
// written because map and mapForRead share it. Both call this with the device-context lock held.
PResult PStructuredBufferD3D11::makeStagingBuffer(PStructuredBufferBufferD3D11& copy) {
    if (copy.m_stagingBuffer != nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    D3D11_BUFFER_DESC staging = m_description;
    staging.Usage = D3D11_USAGE_STAGING;
    staging.BindFlags = 0;
    staging.CPUAccessFlags = D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE;
    ID3D11Device* device = deviceOf();
    return device != nullptr && SUCCEEDED(device->CreateBuffer(&staging, nullptr, &copy.m_stagingBuffer)) ? ZE_RESULT_NO_ERROR
                                                                                                          : ZE_RESULT_UNKNOWN_ERROR;
}

// Gives a pointer for writing, to be closed with unmap for the same copy. The lock covers the
// mapping call alone and is released on return, before the caller writes. The caller's pointer is
// set only on success.
PResult PStructuredBufferD3D11::map(std::uint32_t copy, void** data) {
    PResult result = ZE_RESULT_NO_ERROR;
    PStructuredBufferBufferD3D11* record = mappableCopy(copy, &result);
    if (record == nullptr) {
        return result;
    }
    const bool writable = (m_description.CPUAccessFlags & D3D11_CPU_ACCESS_WRITE) != 0;
    if (!writable) {
        logPrintf(2, "%s", kWriteAccessWarning);
    }
    PDeviceContextLockGuard lock;
    ID3D11DeviceContext* context = getRenderInterfaceLocked().m_context;
    D3D11_MAPPED_SUBRESOURCE mapped{};
    HRESULT status = E_FAIL;
    if (writable) {
        // Discarding gives a dynamic buffer fresh memory without waiting for the GPU. The former
        // contents are lost, so the caller has to write everything that will be read.
        const D3D11_MAP type = m_description.Usage == D3D11_USAGE_DYNAMIC ? D3D11_MAP_WRITE_DISCARD : D3D11_MAP_WRITE;
        status = context->Map(record->m_buffer, 0, type, 0, &mapped);
    } else {
        if ((result = makeStagingBuffer(*record)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
        // The staging buffer is not loaded from the real one first. Unmapping copies it back
        // whole, so bytes the caller leaves alone do not keep the buffer's current values.
        status = context->Map(record->m_stagingBuffer, 0, D3D11_MAP_WRITE, 0, &mapped);
    }
    if (FAILED(status) || mapped.pData == nullptr) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    *data = mapped.pData;
    return ZE_RESULT_NO_ERROR;
}

PResult PStructuredBufferD3D11::unmap(std::uint32_t copy) {
    return unmapCopy(copy, D3D11_CPU_ACCESS_WRITE);
}

// The access argument tells which kind of mapping is being closed and must match it. If the buffer
// itself has that access, it was mapped directly; otherwise the staging buffer was. Only a write
// is then copied back, since a read changes nothing.
PResult PStructuredBufferD3D11::unmapCopy(std::uint32_t copy, UINT access) {
    PResult result = ZE_RESULT_NO_ERROR;
    PStructuredBufferBufferD3D11* record = mappableCopy(copy, &result);
    if (record == nullptr) {
        return result;
    }
    PDeviceContextLockGuard lock;
    ID3D11DeviceContext* context = getRenderInterfaceLocked().m_context;
    if ((m_description.CPUAccessFlags & access) != 0) {
        context->Unmap(record->m_buffer, 0);
        return ZE_RESULT_NO_ERROR;
    }
    if (record->m_stagingBuffer == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    context->Unmap(record->m_stagingBuffer, 0);
    if (access == D3D11_CPU_ACCESS_WRITE) {
        // What was written reaches the buffer.
        context->CopyResource(record->m_buffer, record->m_stagingBuffer);
    }
    return ZE_RESULT_NO_ERROR;
}

// Waits for the GPU: the mapping is made without the flag that lets it return early, so it blocks
// until the copy into the staging buffer is complete. Close it with unmapAfterRead, because unmap
// would copy the staging buffer back over the real one.
PResult PStructuredBufferD3D11::mapForRead(std::uint32_t copy, const void** data) {
    PResult result = ZE_RESULT_NO_ERROR;
    PStructuredBufferBufferD3D11* record = mappableCopy(copy, &result);
    if (record == nullptr) {
        return result;
    }
    PDeviceContextLockGuard lock;
    ID3D11DeviceContext* context = getRenderInterfaceLocked().m_context;
    ID3D11Buffer* readable = record->m_buffer;
    if ((m_description.CPUAccessFlags & D3D11_CPU_ACCESS_READ) == 0) {
        if ((result = makeStagingBuffer(*record)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
        // Copied on each call, since the staging buffer kept from an earlier mapping may hold old
        // contents.
        context->CopyResource(record->m_stagingBuffer, record->m_buffer);
        readable = record->m_stagingBuffer;
    }
    D3D11_MAPPED_SUBRESOURCE mapped{};
    if (FAILED(context->Map(readable, 0, D3D11_MAP_READ, 0, &mapped)) || mapped.pData == nullptr) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    *data = mapped.pData;
    return ZE_RESULT_NO_ERROR;
}

PResult PStructuredBufferD3D11::unmapAfterRead(std::uint32_t copy) {
    return unmapCopy(copy, D3D11_CPU_ACCESS_READ);
}

// Hands out the waiting start value once and forgets it. A binding that used the same value again
// would restart the counter and lose what shaders had added.
std::int32_t PStructuredBufferD3D11::takeUavInitialCount(std::uint32_t copy) {
    PStructuredBufferBufferD3D11* record = m_buffers.at(copy);
    if (record == nullptr) {
        return kCounterUnset;
    }
    const std::int32_t count = record->m_uavInitialCount;
    record->m_uavInitialCount = kCounterUnset;
    return count;
}

// Needs an unordered-access view, so it is refused for CPU-written and immutable buffers. The
// whole view is filled with the value, not just its first element.
PResult PStructuredBufferD3D11::clearUnorderedAccess(ID3D11DeviceContext* context, std::uint32_t copy, std::uint32_t value) {
    PStructuredBufferBufferD3D11* record = m_buffers.at(copy);
    if (context == nullptr || record == nullptr || record->m_unorderedAccessView == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    const UINT values[4] = {value, value, value, value};
    context->ClearUnorderedAccessViewUint(record->m_unorderedAccessView, values);
    return ZE_RESULT_NO_ERROR;
}

// Only records the value. The counter on the device changes when the view is next bound with what
// takeUavInitialCount returns, and until then copyStructureCount uses the recorded value.
PResult PStructuredBufferD3D11::setCounterStart(std::uint32_t copy, std::uint32_t value) {
    PStructuredBufferBufferD3D11* record = m_buffers.at(copy);
    if (record == nullptr || record->m_unorderedAccessView == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    record->m_uavInitialCount = static_cast<std::int32_t>(value);
    return ZE_RESULT_NO_ERROR;
}

// Eight CPU-written copies let new contents go into one copy while earlier ones are still in use.
// A null return means that the object's memory could not be allocated; a failure on the device
// does not show in the return value.
PStructuredBuffer* createPaletteBuffer(std::uint32_t elementCount) {
    void* memory = memAlignedAlloc(sizeof(PStructuredBuffer), alignof(PStructuredBuffer));
    if (memory == nullptr) {
        return nullptr;
    }
    PStructuredBuffer* buffer = new (memory) PStructuredBuffer();
    // The number of copies must be set before create, which builds a device buffer for each copy
    // and after which the number can no longer change.
    if (buffer->getBufferCount() != 8 && buffer->setBufferCount(8) == ZE_RESULT_NO_ERROR) {
        buffer->m_currentBuffer = 0;
    }
    (void)buffer->create(elementCount, 64, PStructuredBufferBase::kFlagCpuWritten, nullptr);
    if (!buffer->isCreated()) {
        (void)buffer->createResources();
    }
    return buffer;
}

// The object was built in place in memory from memAlignedAlloc, so it is destroyed explicitly and
// its memory is then freed as a separate step. Null is accepted.
void releasePaletteBuffer(PStructuredBuffer* buffer) {
    if (buffer != nullptr) {
        buffer->~PStructuredBuffer();
        PMemoryBase::operator delete(buffer);
    }
}

PIndirectArgsBufferD3D11::~PIndirectArgsBufferD3D11() {
    // The render thread lowers the counter after each command that used the buffer.
    while (readPendingUse(&m_useCount) > 0) {
        sleep(1);
    }
    releaseResources();
}

// Clearing the flag matters as much as releasing the buffers: argumentBuffer would otherwise try
// to copy from a buffer that is gone.
void PIndirectArgsBufferD3D11::releaseResources() {
    PDeviceContextLockGuard lock;
    releaseObject(m_writeView);
    releaseObject(m_writeBuffer);
    releaseObject(m_argsBuffer);
    m_hasArguments = 0;
}

// Makes a pair of buffers of equal size. Shaders and the data given here write to the write
// buffer, while indirect draws read the argument buffer, and argumentBuffer carries the contents
// from one to the other. Null data leaves both without arguments.
PResult PIndirectArgsBufferD3D11::create(std::uint32_t kind, const void* data) {
    m_argumentKind = kind;
    const std::uint32_t bytes = getArgumentSize(kind);
    PDeviceContextLockGuard lock;
    PRenderInterface& renderInterface = getRenderInterfaceLocked();
    releaseObject(m_writeBuffer);
    releaseObject(m_argsBuffer);
    releaseObject(m_writeView);
    m_hasArguments = 0;
    ID3D11Device* device = renderInterface.m_device;
    // A kind with no argument size is not an error. It ends with no buffers, and argumentBuffer
    // returns null for it.
    if (bytes == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    if (device == nullptr) {
        return ZE_RESULT_UNSUPPORTED;
    }
    D3D11_BUFFER_DESC desc{};
    desc.ByteWidth = bytes;
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
    desc.MiscFlags = D3D11_RESOURCE_MISC_DRAWINDIRECT_ARGS | D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS;
    desc.StructureByteStride = 4;
    // The write buffer differs in two ways: shaders may write it, and it is not marked as a source
    // of draw arguments.
    D3D11_BUFFER_DESC writeDesc = desc;
    writeDesc.BindFlags = D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_UNORDERED_ACCESS;
    writeDesc.MiscFlags = D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS;
    const D3D11_UNORDERED_ACCESS_VIEW_DESC view = rawUnorderedView(bytes / 4);
    if (FAILED(device->CreateBuffer(&desc, nullptr, &m_argsBuffer)) || FAILED(device->CreateBuffer(&writeDesc, nullptr, &m_writeBuffer)) ||
        FAILED(device->CreateUnorderedAccessView(m_writeBuffer, &view, &m_writeView))) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    if (data == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    D3D11_BUFFER_DESC stagingDesc{};
    m_writeBuffer->GetDesc(&stagingDesc);
    stagingDesc.Usage = D3D11_USAGE_STAGING;
    stagingDesc.BindFlags = 0;
    stagingDesc.CPUAccessFlags = D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE;
    stagingDesc.MiscFlags = D3D11_RESOURCE_MISC_BUFFER_STRUCTURED;
    stagingDesc.StructureByteStride = 4;
    ID3D11Buffer* staging = nullptr;
    if (FAILED(device->CreateBuffer(&stagingDesc, nullptr, &staging)) || staging == nullptr) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    D3D11_MAPPED_SUBRESOURCE mapped{};
    if (FAILED(renderInterface.m_context->Map(staging, 0, D3D11_MAP_WRITE, 0, &mapped)) || mapped.pData == nullptr) {
        // The staging buffer belongs to this call alone, so each way out after its creation has to
        // release it.
        staging->Release();
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    std::memcpy(mapped.pData, data, bytes);
    renderInterface.m_context->Unmap(staging, 0);
    renderInterface.m_context->CopyResource(m_writeBuffer, staging);
    staging->Release();
    // Set last, so that argumentBuffer copies only once the write buffer really has contents.
    m_hasArguments = 1;
    return ZE_RESULT_NO_ERROR;
}

// Call this right before an indirect draw. The copy is put off until the arguments are wanted and
// is made once per write, so several draws from the same arguments cost one copy. With a null
// context the flag stays set and a later call still copies.
ID3D11Buffer* PIndirectArgsBufferD3D11::argumentBuffer(ID3D11DeviceContext* context) {
    if (m_hasArguments != 0 && context != nullptr) {
        PDeviceContextLockGuard lock;
        context->CopyResource(m_argsBuffer, m_writeBuffer);
        m_hasArguments = 0;
    }
    return m_argsBuffer;
}

// The source must have a counter, and the destination must be an argument buffer of at least four
// 4-byte elements, which gives room for the 16 bytes copied below. The current copy of each buffer
// is used.
PResult copyStructureCount(PRenderInterface& renderInterface, PStructuredBuffer* destination, PStructuredBuffer* source) {
    ID3D11DeviceContext* context = renderInterface.m_context;
    if (context == nullptr || destination == nullptr || source == nullptr ||
        (source->m_flags & (PStructuredBufferBase::kFlagCounter | PStructuredBufferBase::kFlagAppend)) == 0 ||
        (destination->m_flags & PStructuredBufferBase::kFlagArgumentBuffer) == 0 || destination->m_elementCount < 4 ||
        destination->m_elementSize != 4) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    PStructuredBufferBufferD3D11* from = source->getBuffer(source->m_currentBuffer);
    PStructuredBufferBufferD3D11* to = destination->getBuffer(destination->m_currentBuffer);
    if (from == nullptr || to == nullptr || from->m_unorderedAccessView == nullptr || to->m_buffer == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // A start value still waiting here has not reached the device, so the GPU's counter would be
    // out of date. The value is already known, and the destination is filled with it instead: a
    // waiting 0 makes each word 0.
    if (from->m_uavInitialCount != PStructuredBufferD3D11::kCounterUnset) {
        return destination->clearUnorderedAccess(context, destination->m_currentBuffer,
                                                 static_cast<std::uint32_t>(from->m_uavInitialCount));
    }
    if (renderInterface.m_drawArgsBuffer == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    // The count arrives as one 32-bit word at byte 0. The other words of the scratch buffer go
    // along with it in the copy below.
    context->CopyStructureCount(renderInterface.m_drawArgsBuffer, 0, from->m_unorderedAccessView);
    // Only the scratch buffer's 16 bytes go over: the destination may be larger.
    const D3D11_BOX box{0, 0, 0, 16, 1, 1};
    context->CopySubresourceRegion(to->m_buffer, 0, 0, 0, 0, renderInterface.m_drawArgsBuffer, 0, &box);
    return ZE_RESULT_NO_ERROR;
}

// Runs a one-group compute shader that turns a count into draw arguments. It binds the shader, the
// count source, the destination's write view and a small constant buffer, dispatches, and then
// unbinds the write view. The bindings go through the shared bound state so that it still matches
// the context afterwards. The result reaches an indirect draw through argumentBuffer.
PResult writeIndirectArguments(PRenderInterface& renderInterface, std::uint32_t kind, PIndirectArgsBuffer* destination,
                               PStructuredBuffer* source, std::uint32_t p1, std::uint32_t p2, std::uint32_t p3) {
    ID3D11DeviceContext* context = renderInterface.m_context;
    // Kinds 1 to 4 read their count from a source; only kind 5 has a form without one.
    if (context == nullptr || renderInterface.m_drawArgsShader == nullptr || destination == nullptr ||
        destination->m_writeView == nullptr || kind < 1 || kind > 5 || (source == nullptr && kind != 5)) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    PBoundState& bound = getBoundState();
    bound.setShader(context, PBindingStage::Compute, renderInterface.m_drawArgsShader);
    PShaderStageBindings& compute = bound.bindings(PBindingStage::Compute);
    ID3D11ShaderResourceView* counts = nullptr;
    if (source != nullptr) {
        PStructuredBufferBufferD3D11* copy = source->getBuffer(source->m_currentBuffer);
        // A raw buffer already has a view that reads words. For another kind without a companion
        // the view stays null, and slot 0 is then cleared.
        if ((source->m_flags & PStructuredBufferBase::kFlagRaw) != 0) {
            counts = copy != nullptr ? copy->m_shaderResourceView : nullptr;
        } else if (copy != nullptr && copy->m_buffer != nullptr && source->m_rawBuffer != nullptr) {
            // The kernel reads words: an element buffer is read through its raw companion.
            PDeviceContextLockGuard lock;
            context->CopyResource(source->m_rawBuffer, copy->m_buffer);
            counts = source->m_rawShaderResourceView;
        }
    }
    // This only notes the view, which reaches the context in the flush below. The unordered-access
    // views are sent at once.
    compute.m_views.setPending(0, counts);
    // The other entries are null, so whatever an earlier dispatch left in the remaining slots is
    // unbound too.
    ID3D11UnorderedAccessView* views[D3D11_PS_CS_UAV_REGISTER_COUNT] = {destination->m_writeView};
    bound.setComputeUnorderedAccessViews(context, renderInterface.m_featureLevel, views, nullptr);
    // Makes the next argumentBuffer call copy the kernel's output into the buffer that draws read.
    destination->m_hasArguments = 1;

    PResult result = ZE_RESULT_NO_ERROR;
    {
        PDeviceContextLockGuard lock;
        // Created at the first use and kept in the render interface for later calls. Its 16 bytes
        // are the four words of params.
        if (renderInterface.m_drawArgsConstants == nullptr) {
            D3D11_BUFFER_DESC desc{};
            desc.ByteWidth = 16;
            desc.Usage = D3D11_USAGE_DYNAMIC;
            desc.BindFlags = D3D11_BIND_CONSTANT_BUFFER;
            desc.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
            if (FAILED(renderInterface.m_device->CreateBuffer(&desc, nullptr, &renderInterface.m_drawArgsConstants))) {
                renderInterface.m_drawArgsConstants = nullptr;
                result = ZE_RESULT_UNKNOWN_ERROR;
            }
        }
        D3D11_MAPPED_SUBRESOURCE mapped{};
        if (renderInterface.m_drawArgsConstants != nullptr &&
            SUCCEEDED(context->Map(renderInterface.m_drawArgsConstants, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)) &&
            mapped.pData != nullptr) {
            const std::uint32_t flag = kind == 5 && source == nullptr ? 1 : 0;
            // The first word holds the kind in its low half and the no-source flag in its high
            // half. Kind 3 gives {3, p1, p2, 1}, and kind 5 without a source gives {0x10005, p1,
            // p2, p3}.
            const std::uint32_t params[4] = {kind | (flag << 16), p1, p2, kind == 5 ? p3 : 1};
            std::memcpy(mapped.pData, params, sizeof params);
            context->Unmap(renderInterface.m_drawArgsConstants, 0);
            compute.m_constantBuffers.setPending(0, renderInterface.m_drawArgsConstants);
        } else {
            // Without its constants the kernel runs with none bound.
            compute.m_constantBuffers.setPending(0, nullptr);
        }
    }
    // The view and constants noted above must reach the context before the dispatch, or the kernel
    // would run with the previous ones.
    compute.flush(context);
    (void)renderInterface.dispatch(1, 1, 1);
    // The write buffer is copied from later, so it should not stay bound for shader writes. Only
    // this view is removed, and the shadow is updated with it.
    bound.unbindComputeUnorderedAccessView(context, renderInterface.m_featureLevel, destination->m_writeView);
    return result;
}

// Registered as abstract, with PStructuredBuffer below as the concrete class to create. Neither
// describes members, so reflection gets no fields from these two classes.
ZIZUZ_DEFINE_CLASS(PStructuredBufferD3D11, PClassDescriptorAbstract, PStructuredBufferBase, "PStructuredBufferD3D11")
void PStructuredBufferD3D11::describeClass(PClassDescriptor*) {}
ZIZUZ_DEFINE_CLASS(PStructuredBuffer, PClassDescriptorConcrete, PStructuredBufferD3D11, "PStructuredBuffer")
void PStructuredBuffer::describeClass(PClassDescriptor*) {}
// The argument buffers follow the same pattern: an abstract class holds the behaviour and a
// concrete one derives from it.
ZIZUZ_DEFINE_CLASS(PIndirectArgsBufferD3D11, PClassDescriptorAbstract, PIndirectArgsBufferBase, "PIndirectArgsBufferD3D11")
void PIndirectArgsBufferD3D11::describeClass(PClassDescriptor*) {}
ZIZUZ_DEFINE_CLASS(PIndirectArgsBuffer, PClassDescriptorConcrete, PIndirectArgsBufferD3D11, "PIndirectArgsBuffer")
void PIndirectArgsBuffer::describeClass(PClassDescriptor*) {}

}  // namespace PRendering
}  // namespace Zizuz
