// Structured and indirect-argument buffers on the device.
#include "engine/d3d11/structured_buffer_d3d11.h"

#include <cstring>
#include <new>

#include "engine/core/memory_base.h"
#include "engine/core/thread.h"
#include "engine/d3d11/release_object.h"
#include "engine/d3d11/render_interface.h"
#include "engine/rendering/pending_use.h"

namespace Zizuz {
namespace PRendering {
namespace {

void releaseCopy(PStructuredBufferBufferD3D11& copy) {
    releaseObject(copy.m_rawShaderResourceView);
    releaseObject(copy.m_rawBuffer);
    releaseObject(copy.m_unorderedAccessView);
    releaseObject(copy.m_shaderResourceView);
    releaseObject(copy.m_buffer);
}

D3D11_SHADER_RESOURCE_VIEW_DESC rawShaderView(std::uint32_t bytes) {
    D3D11_SHADER_RESOURCE_VIEW_DESC view{};
    view.Format = DXGI_FORMAT_R32_TYPELESS;
    view.ViewDimension = D3D11_SRV_DIMENSION_BUFFEREX;
    view.BufferEx.FirstElement = 0;
    view.BufferEx.NumElements = bytes / 4;
    view.BufferEx.Flags = D3D11_BUFFEREX_SRV_FLAG_RAW;
    return view;
}

D3D11_UNORDERED_ACCESS_VIEW_DESC rawUnorderedView(std::uint32_t bytes) {
    D3D11_UNORDERED_ACCESS_VIEW_DESC view{};
    view.Format = DXGI_FORMAT_R32_TYPELESS;
    view.ViewDimension = D3D11_UAV_DIMENSION_BUFFER;
    view.Buffer.FirstElement = 0;
    view.Buffer.NumElements = bytes / 4;
    view.Buffer.Flags = D3D11_BUFFER_UAV_FLAG_RAW;
    return view;
}

// The words of a buffer, read back through a staging copy; false when the
// copy cannot be made or mapped.
bool readBuffer(ID3D11Device* device, ID3D11DeviceContext* context, ID3D11Buffer* buffer, void* out, std::uint32_t offset,
                std::uint32_t bytes) {
    D3D11_BUFFER_DESC desc{};
    buffer->GetDesc(&desc);
    if (std::uint64_t{offset} + bytes > desc.ByteWidth) {
        return false;
    }
    D3D11_BUFFER_DESC stagingDesc{};
    stagingDesc.ByteWidth = desc.ByteWidth;
    stagingDesc.Usage = D3D11_USAGE_STAGING;
    stagingDesc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    ID3D11Buffer* staging = nullptr;
    if (FAILED(device->CreateBuffer(&stagingDesc, nullptr, &staging))) {
        return false;
    }
    context->CopyResource(staging, buffer);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    const bool read = SUCCEEDED(context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped));
    if (read) {
        std::memcpy(out, static_cast<const std::uint8_t*>(mapped.pData) + offset, bytes);
        context->Unmap(staging, 0);
    }
    staging->Release();
    return read;
}

std::uint32_t field(std::uint32_t packed, int index) {
    return (packed >> (10 * index)) & 0x3FF;
}

}  // namespace

PStructuredBufferD3D11::~PStructuredBufferD3D11() {
    releaseResources();
}

void PStructuredBufferD3D11::releaseResources() {
    for (std::uint32_t copy = 0; copy < m_buffers.loopCount(); ++copy) {
        releaseCopy(*m_buffers.at(copy));
    }
    m_created = 0;
}

PResult PStructuredBufferD3D11::setBufferCount(std::uint32_t count) {
    if (count == 0) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (isCreated()) {
        return ZE_RESULT_ALREADY_SET;
    }
    return m_buffers.setCount(count);
}

PResult PStructuredBufferD3D11::create(std::uint32_t elementCount, std::uint32_t elementSize, std::uint32_t flags, const void* data) {
    releaseResources();
    m_elementCount = elementCount;
    m_elementSize = elementSize;
    m_flags = flags;
    ID3D11Device* device = getRenderInterface().m_device;
    const std::uint64_t bytes = std::uint64_t{elementCount} * elementSize;
    if (elementCount == 0 || device == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    if (bytes > 0xFFFFFFFFu || elementSize == 0) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    const bool cpuWritten = (flags & kFlagCpuWritten) != 0;
    const bool argumentBuffer = (flags & kFlagArgumentBuffer) != 0;
    const bool raw = (flags & kFlagRaw) != 0;
    const bool unordered = !cpuWritten && (data == nullptr || argumentBuffer);
    D3D11_BUFFER_DESC desc{};
    desc.ByteWidth = static_cast<UINT>(bytes);
    desc.Usage = cpuWritten ? D3D11_USAGE_DYNAMIC : (data != nullptr && !argumentBuffer ? D3D11_USAGE_IMMUTABLE : D3D11_USAGE_DEFAULT);
    desc.BindFlags = D3D11_BIND_SHADER_RESOURCE | (unordered ? D3D11_BIND_UNORDERED_ACCESS : 0);
    desc.CPUAccessFlags = cpuWritten ? D3D11_CPU_ACCESS_WRITE : 0;
    desc.MiscFlags = raw ? D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS : D3D11_RESOURCE_MISC_BUFFER_STRUCTURED;
    desc.StructureByteStride = raw ? 0 : elementSize;
    D3D11_SUBRESOURCE_DATA initial{data, 0, 0};

    D3D11_SHADER_RESOURCE_VIEW_DESC shaderView{};
    D3D11_UNORDERED_ACCESS_VIEW_DESC unorderedView{};
    if (raw) {
        shaderView = rawShaderView(desc.ByteWidth);
        unorderedView = rawUnorderedView(desc.ByteWidth);
    } else {
        shaderView.Format = DXGI_FORMAT_UNKNOWN;
        shaderView.ViewDimension = D3D11_SRV_DIMENSION_BUFFER;
        shaderView.Buffer.FirstElement = 0;
        shaderView.Buffer.NumElements = elementCount;
        unorderedView.Format = DXGI_FORMAT_UNKNOWN;
        unorderedView.ViewDimension = D3D11_UAV_DIMENSION_BUFFER;
        unorderedView.Buffer.FirstElement = 0;
        unorderedView.Buffer.NumElements = elementCount;
        unorderedView.Buffer.Flags = ((flags & kFlagCounter) != 0 ? D3D11_BUFFER_UAV_FLAG_COUNTER : 0) |
                                     ((flags & kFlagAppend) != 0 ? D3D11_BUFFER_UAV_FLAG_APPEND : 0);
    }
    bool failed = false;
    for (std::uint32_t index = 0; index < m_buffers.loopCount() && !failed; ++index) {
        PStructuredBufferBufferD3D11& copy = *m_buffers.at(index);
        copy.m_uavInitialCount = kCounterUnset;
        failed = FAILED(device->CreateBuffer(&desc, data != nullptr ? &initial : nullptr, &copy.m_buffer)) ||
                 FAILED(device->CreateShaderResourceView(copy.m_buffer, &shaderView, &copy.m_shaderResourceView)) ||
                 (unordered && FAILED(device->CreateUnorderedAccessView(copy.m_buffer, &unorderedView, &copy.m_unorderedAccessView)));
        if (!failed && (flags & kFlagRawCompanion) != 0) {
            D3D11_BUFFER_DESC rawDesc{};
            rawDesc.ByteWidth = desc.ByteWidth;
            rawDesc.Usage = D3D11_USAGE_DEFAULT;
            rawDesc.BindFlags = D3D11_BIND_SHADER_RESOURCE;
            rawDesc.MiscFlags = D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS;
            const D3D11_SHADER_RESOURCE_VIEW_DESC rawView = rawShaderView(desc.ByteWidth);
            failed = FAILED(device->CreateBuffer(&rawDesc, nullptr, &copy.m_rawBuffer)) ||
                     FAILED(device->CreateShaderResourceView(copy.m_rawBuffer, &rawView, &copy.m_rawShaderResourceView));
        }
    }
    if (failed) {
        releaseResources();
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    m_created = 1;
    return ZE_RESULT_NO_ERROR;
}

PResult PStructuredBufferD3D11::clearUnorderedAccess(ID3D11DeviceContext* context, std::uint32_t copy, std::uint32_t value) {
    PStructuredBufferBufferD3D11* record = copy < m_buffers.loopCount() ? m_buffers.at(copy) : nullptr;
    if (context == nullptr || record == nullptr || record->m_unorderedAccessView == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    const UINT values[4] = {value, value, value, value};
    context->ClearUnorderedAccessViewUint(record->m_unorderedAccessView, values);
    return ZE_RESULT_NO_ERROR;
}

PResult PStructuredBufferD3D11::setCounterStart(std::uint32_t copy, std::uint32_t value) {
    PStructuredBufferBufferD3D11* record = copy < m_buffers.loopCount() ? m_buffers.at(copy) : nullptr;
    if (record == nullptr || record->m_unorderedAccessView == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    record->m_uavInitialCount = value;
    return ZE_RESULT_NO_ERROR;
}

PStructuredBuffer* createPaletteBuffer(std::uint32_t elementCount) {
    void* memory = memAlignedAlloc(sizeof(PStructuredBuffer), alignof(PStructuredBuffer));
    if (memory == nullptr) {
        return nullptr;
    }
    PStructuredBuffer* buffer = new (memory) PStructuredBuffer();
    if (buffer->getBufferCount() != 8 && buffer->setBufferCount(8) == ZE_RESULT_NO_ERROR) {
        buffer->m_currentBuffer = 0;
    }
    (void)buffer->create(elementCount, 64, PStructuredBufferBase::kFlagCpuWritten, nullptr);
    return buffer;
}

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

void PIndirectArgsBufferD3D11::releaseResources() {
    releaseObject(m_writeView);
    releaseObject(m_writeBuffer);
    releaseObject(m_buffer);
    m_hasArguments = 0;
}

PResult PIndirectArgsBufferD3D11::create(std::uint32_t kind, const void* data) {
    releaseResources();
    m_argumentKind = kind;
    const std::uint32_t bytes = getArgumentSize(kind);
    ID3D11Device* device = getRenderInterface().m_device;
    if (bytes == 0 || device == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    // Raw views address whole 16-byte rows on some devices: both buffers are
    // rounded up to one.
    D3D11_BUFFER_DESC desc{};
    desc.ByteWidth = (bytes + 15) & ~15u;
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.MiscFlags = D3D11_RESOURCE_MISC_DRAWINDIRECT_ARGS;
    std::uint8_t initialBytes[32] = {};
    if (data != nullptr) {
        std::memcpy(initialBytes, data, bytes);
    }
    D3D11_SUBRESOURCE_DATA initial{initialBytes, 0, 0};
    D3D11_BUFFER_DESC writeDesc{};
    writeDesc.ByteWidth = desc.ByteWidth;
    writeDesc.Usage = D3D11_USAGE_DEFAULT;
    writeDesc.BindFlags = D3D11_BIND_UNORDERED_ACCESS;
    writeDesc.MiscFlags = D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS;
    const D3D11_UNORDERED_ACCESS_VIEW_DESC view = rawUnorderedView(desc.ByteWidth);
    if (FAILED(device->CreateBuffer(&desc, &initial, &m_buffer)) || FAILED(device->CreateBuffer(&writeDesc, &initial, &m_writeBuffer)) ||
        FAILED(device->CreateUnorderedAccessView(m_writeBuffer, &view, &m_writeView))) {
        releaseResources();
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    m_hasArguments = data != nullptr ? 1 : 0;
    return ZE_RESULT_NO_ERROR;
}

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
    if (from->m_uavInitialCount != PStructuredBufferD3D11::kCounterUnset) {
        return destination->clearUnorderedAccess(context, destination->m_currentBuffer, from->m_uavInitialCount);
    }
    if (renderInterface.m_drawArgsBuffer == nullptr) {
        D3D11_BUFFER_DESC desc{};
        desc.ByteWidth = 16;
        desc.Usage = D3D11_USAGE_DEFAULT;
        desc.MiscFlags = D3D11_RESOURCE_MISC_DRAWINDIRECT_ARGS;
        desc.StructureByteStride = 4;
        if (FAILED(renderInterface.m_device->CreateBuffer(&desc, nullptr, &renderInterface.m_drawArgsBuffer))) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
    }
    context->CopyStructureCount(renderInterface.m_drawArgsBuffer, 0, from->m_unorderedAccessView);
    // Only the scratch buffer's 16 bytes go over: the destination may be larger.
    const D3D11_BOX box{0, 0, 0, 16, 1, 1};
    context->CopySubresourceRegion(to->m_buffer, 0, 0, 0, 0, renderInterface.m_drawArgsBuffer, 0, &box);
    return ZE_RESULT_NO_ERROR;
}

PResult writeIndirectArguments(PRenderInterface& renderInterface, std::uint32_t kind, PIndirectArgsBuffer* destination,
                               PStructuredBuffer* source, std::uint32_t p1, std::uint32_t p2, std::uint32_t p3) {
    ID3D11DeviceContext* context = renderInterface.m_context;
    if (context == nullptr || destination == nullptr || destination->m_buffer == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    std::uint32_t counts[3] = {field(p1, 0), field(p1, 1), field(p1, 2)};
    if (source != nullptr) {
        PStructuredBufferBufferD3D11* copy = source->getBuffer(source->m_currentBuffer);
        if (copy == nullptr || copy->m_buffer == nullptr ||
            !readBuffer(renderInterface.m_device, context, copy->m_buffer, counts, p1, kind == 5 ? 12 : 4)) {
            return ZE_RESULT_INVALID_ARGUMENT;
        }
    } else if (kind != 5) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    std::uint32_t words[5] = {};
    std::uint32_t offset = 0;
    std::uint32_t wordCount = 0;
    switch (kind) {
        case 1:
        case 2:
            words[0] = counts[0] * p2;
            words[1] = 1;
            wordCount = kind == 1 ? 4 : 5;
            break;
        case 3:
        case 4:
            words[0] = counts[0];
            offset = 4;
            wordCount = kind == 3 ? 3 : 4;
            break;
        case 5:
            for (int axis = 0; axis < 3; ++axis) {
                const std::uint32_t exponent = field(p2, axis) & 0x1F;
                const std::uint64_t scaled = std::uint64_t{counts[axis]} * field(p3, axis) + ((std::uint64_t{1} << exponent) - 1);
                words[axis] = static_cast<std::uint32_t>(scaled >> exponent);
                if (axis > 0 && words[axis] == 0) {
                    words[axis] = 1;
                }
            }
            wordCount = 3;
            break;
        default:
            return ZE_RESULT_INVALID_ARGUMENT;
    }
    const D3D11_BOX box{offset, 0, 0, offset + wordCount * 4, 1, 1};
    context->UpdateSubresource(destination->m_writeBuffer, 0, &box, words, 0, 0);
    context->UpdateSubresource(destination->m_buffer, 0, &box, words, 0, 0);
    destination->m_hasArguments = 1;
    return ZE_RESULT_NO_ERROR;
}

ZIZUZ_DEFINE_CLASS(PStructuredBufferD3D11, PClassDescriptorAbstract, PStructuredBufferBase, "PStructuredBufferD3D11")
void PStructuredBufferD3D11::describeClass(PClassDescriptor*) {}
ZIZUZ_DEFINE_CLASS(PStructuredBuffer, PClassDescriptorConcrete, PStructuredBufferD3D11, "PStructuredBuffer")
void PStructuredBuffer::describeClass(PClassDescriptor*) {}
ZIZUZ_DEFINE_CLASS(PIndirectArgsBufferD3D11, PClassDescriptorAbstract, PIndirectArgsBufferBase, "PIndirectArgsBufferD3D11")
void PIndirectArgsBufferD3D11::describeClass(PClassDescriptor*) {}
ZIZUZ_DEFINE_CLASS(PIndirectArgsBuffer, PClassDescriptorConcrete, PIndirectArgsBufferD3D11, "PIndirectArgsBuffer")
void PIndirectArgsBuffer::describeClass(PClassDescriptor*) {}

}  // namespace PRendering
}  // namespace Zizuz
