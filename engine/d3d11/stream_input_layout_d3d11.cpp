// Input elements and layouts of vertex programs, and the binding of the
// captured vertex streams of an instance to the input assembler.
#include "engine/d3d11/stream_input_layout_d3d11.h"

#include <cstring>
#include <new>

#include "engine/core/class_data_member_array.h"
#include "engine/core/data_member_registration.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/release_object.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/shader_binding_state.h"
#include "engine/d3d11/shader_binding_warnings.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "engine/d3d11/shader_stage_bindings.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/render_data_type.h"
#include "engine/rendering/renderer/render_instance.h"

namespace Zizuz {
namespace PRendering {
namespace {

// m_streams with the element array's own operations: texts are copied and
// freed with their elements.
class PStreamInputArrayMember : public PClassDataMemberZizuzArray {
public:
    PStreamInputArrayMember(PClassDescriptor* owner, const char* name, std::uint32_t offset, std::uint32_t flags)
        : PClassDataMemberZizuzArray(owner, PClassOf<PArray<PStreamInputDescD3D11>>::get(),
                                     PTypeOf<PStreamInputDescD3D11>::get(), name, offset, flags,
                                     alignof(PStreamInputDescD3D11), false, false) {}

    // Reflection passes the address of the owning object, and addressIn turns it into the address
    // of the array member inside it.
    PResult resize(void* basePointer, std::uint32_t count) override {
        return resizeStreamInputs(*static_cast<PArray<PStreamInputDescD3D11>*>(addressIn(basePointer)), count);
    }
    PResult setElements(void* basePointer, void* elements, std::int32_t count) override {
        return setStreamInputs(*static_cast<PArray<PStreamInputDescD3D11>*>(addressIn(basePointer)),
                               static_cast<PStreamInputDescD3D11*>(elements), count);
    }
};

// The layout class is registered without a default constructor, so the descriptor is given this
// function to build one in storage it already has. Nothing is allocated, so it reports success
// every time.
bool constructLayoutInPlace(void* objectStart) {
    ::new (objectStart) PStreamInputLayoutD3D11();
    return true;
}

}  // namespace

ZIZUZ_DEFINE_CLASS(PStreamInputDescD3D11, PClassDescriptorConcrete, Zizuz::PBase, "PStreamInputDescD3D11")
void PStreamInputDescD3D11::describeClass(PClassDescriptor* descriptor) {
    // The semantic is registered under the name m_semantic although the field is the inherited
    // m_string. Renaming the field leaves the reflected name alone, but changing this text would
    // change it.
    static auto s_semantic = Zizuz::PInternal::makeDataMember<PString>(descriptor, "m_semantic",
                                                                ZIZUZ_OFFSET_OF(PStreamInputDescD3D11, m_string), 0);
    ZIZUZ_DATA_MEMBER(PStreamInputDescD3D11, m_renderType, 0);
    ZIZUZ_DATA_MEMBER(PStreamInputDescD3D11, m_semanticIndex, 0);
    ZIZUZ_DATA_MEMBER(PStreamInputDescD3D11, m_d3dFormat, 0);
    ZIZUZ_DATA_MEMBER(PStreamInputDescD3D11, m_inputSlot, 0);
}

PResult PStreamInputDescD3D11::assign(const PStreamInputDescD3D11& other) {
    if (&other == this) {
        return ZE_RESULT_NO_ERROR;
    }
    // The text is the one part whose copy can fail, so it goes first. The plain fields are written
    // only after it succeeds, which keeps a failed assignment from mixing two elements.
    if (PString::assign(m_string.m_buffer, other.m_string.c_str()) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Only the pointer is copied: both elements then refer to the same render type.
    m_renderType = other.m_renderType;
    m_semanticIndex = other.m_semanticIndex;
    m_d3dFormat = other.m_d3dFormat;
    m_inputSlot = other.m_inputSlot;
    return ZE_RESULT_NO_ERROR;
}

ZIZUZ_DEFINE_CLASS(PStreamInputLayoutD3D11, PClassDescriptorWithoutDefaultConstructor, Zizuz::PBase,
                   "PStreamInputLayoutD3D11", &constructLayoutInPlace)
void PStreamInputLayoutD3D11::describeClass(PClassDescriptor* descriptor) {
    static PStreamInputArrayMember s_streams(descriptor, "m_streams", ZIZUZ_OFFSET_OF(PStreamInputLayoutD3D11, m_streams),
                                             0);
}

// The new block is complete before the old one is released, so running out of memory at either
// step leaves the caller's array as it was.
PResult resizeStreamInputs(PArray<PStreamInputDescD3D11>& streams, std::uint32_t count) {
    if (count == streams.count()) {
        return ZE_RESULT_NO_ERROR;
    }
    PStreamInputDescD3D11* fresh = nullptr;
    if (count != 0) {
        fresh = static_cast<PStreamInputDescD3D11*>(
            PArrayBlock::allocate(std::uint64_t{count} * sizeof(PStreamInputDescD3D11), alignof(PStreamInputDescD3D11)));
        if (fresh == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        // Entries past the kept ones stay zeroed. They have no semantic text, and
        // createInputLayout skips them as unused.
        std::memset(static_cast<void*>(fresh), 0, std::uint64_t{count} * sizeof(PStreamInputDescD3D11));
        // Growing from 3 to 5 copies 3 entries and leaves 2 empty; shrinking from 3 to 2 copies
        // the first 2.
        const std::uint32_t kept = count < streams.count() ? count : streams.count();
        if (!PArrayBlock::duplicateStringEntries(fresh, streams.begin(), kept, sizeof(PStreamInputDescD3D11))) {
            PArrayBlock::release(fresh);
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    // The old texts can go now because the kept entries have copies of their own. For a count of
    // zero, fresh is null and the array ends up empty.
    streams.reset();
    streams.adopt(fresh, count);
    return ZE_RESULT_NO_ERROR;
}

PResult setStreamInputs(PArray<PStreamInputDescD3D11>& streams, PStreamInputDescD3D11* elements, std::int32_t count) {
    if (count < 0) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // When the array is handed its own elements, a reset would free the very block that is about
    // to be adopted.
    if (elements != streams.begin()) {
        streams.reset();
    }
    // The flag is stored in the count and marks the block as borrowed. The caller must keep the
    // elements alive for as long as the array refers to them.
    streams.adopt(elements, static_cast<std::uint32_t>(count) | PArray<PStreamInputDescD3D11>::kNotOwned);
    return ZE_RESULT_NO_ERROR;
}

PResult PStreamInputLayoutD3D11::createInputLayout(PShaderVertexProgramD3D11& program) {
    // A layout is made once. Changes to m_streams take effect only after releaseInputLayout and
    // another call.
    if (m_d3dInputLayout != nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    PDeviceContextLockGuard lock;
    ID3D11Device* device = getRenderInterfaceLocked().m_device;
    if (device == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    D3D11_INPUT_ELEMENT_DESC elements[kMaxElements];
    std::uint32_t count = 0;
    for (const PStreamInputDescD3D11& stream : m_streams) {
        const char* semantic = stream.getSemantic();
        if (semantic == nullptr || semantic[0] == '\0') {
            continue;
        }
        // Refused rather than cut: a cut layout would leave the shader
        // reading inputs that nothing feeds.
        if (count == kMaxElements) {
            warnBadBinding(PBindingWarning::kTooManyInputElements,
                           "A vertex input layout has more than %u used elements; it is not created\n", kMaxElements);
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        // An element without a render type counts as per-vertex data.
        const bool perInstance = stream.m_renderType != nullptr && stream.m_renderType->m_perInstance != 0;
        // The byte offset is 0 for each element, because the place of a stream within its buffer
        // is given later by bindStreams through the buffer offset. Per-instance data advances once
        // per instance, and Direct3D requires a step rate of 0 for per-vertex data.
        elements[count++] = {semantic,
                             stream.m_semanticIndex,
                             static_cast<DXGI_FORMAT>(stream.m_d3dFormat),
                             stream.m_inputSlot,
                             0,
                             perInstance ? D3D11_INPUT_PER_INSTANCE_DATA : D3D11_INPUT_PER_VERTEX_DATA,
                             perInstance ? 1u : 0u};
    }
    if (count == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    // The compiled code is passed so that the device can match the elements against the shader's
    // input signature.
    if (FAILED(device->CreateInputLayout(elements, count, program.m_compiledCode.begin(), program.m_compiledCode.count(),
                                         &m_d3dInputLayout)) ||
        m_d3dInputLayout == nullptr) {
        // The pointer stays null after a failure, so a later call tries again and bindStreams
        // treats the program as having no layout.
        m_d3dInputLayout = nullptr;
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    return ZE_RESULT_NO_ERROR;
}

void PStreamInputLayoutD3D11::releaseInputLayout() {
    releaseObject(m_d3dInputLayout);
}

// The layout member's own destructor does not release the device object, so it has to happen here.
PShaderVertexProgramD3D11::~PShaderVertexProgramD3D11() {
    m_inputLayout.releaseInputLayout();
}

// No layout is attempted when the program's own resources fail, and that first error is the one
// returned.
PResult PShaderVertexProgramD3D11::createResources() {
    PResult result = PShaderProgramD3D11::createResources(PShaderStage::Vertex);
    return result != ZE_RESULT_NO_ERROR ? result : m_inputLayout.createInputLayout(*this);
}

void PShaderVertexProgramD3D11::releaseResources() {
    PShaderProgramD3D11::releaseResources();
    m_inputLayout.releaseInputLayout();
}

// Returns false in one case, a stream whose data block is not bound yet. This is found before
// anything is sent, so the previous vertex buffers and layout remain. The other early exits return
// true.
bool PShaderVertexProgramD3D11::bindStreams(PShaderBindingState&, const PRenderInstance& instance) {
    PRenderInterface& renderInterface = getRenderInterfaceLocked();
    ID3D11DeviceContext* context = renderInterface.m_context;
    PBoundState& bound = getBoundState();
    if (context == nullptr) {
        return true;
    }
    // A program without an input layout takes nothing from vertex buffers, so those left by an
    // earlier draw are removed along with their layout.
    if (m_inputLayout.m_d3dInputLayout == nullptr) {
        bound.unbindVertexBuffers(context);
        bound.setInputLayout(context, nullptr);
        return true;
    }
    const std::uint8_t* capture = instance.m_captureBuffers[PRenderInstance::kStreamLevel];
    if (capture == nullptr || instance.m_pass == nullptr) {
        return true;
    }
    const PArray<PShaderParameterCaptureBufferLocation, 2>& locations = instance.m_pass->m_streamLocations;
    const std::uint32_t size = instance.m_captureBufferSizes[PRenderInstance::kStreamLevel];
    ID3D11Buffer* buffers[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT];
    UINT strides[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT];
    UINT offsets[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT];
    std::uint32_t count = 0;
    for (const PShaderParameterCaptureBufferLocation& location : locations) {
        // Pass data from a cluster: locations past the slots or the capture
        // buffer feed nothing.
        if (count == D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT) {
            warnBadBinding(PBindingWarning::kTooManyStreams,
                           "A shader pass has more than %u vertex streams; the rest are not bound\n",
                           D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT);
            break;
        }
        // The record starts zeroed, so a location outside the capture buffer leaves a null data
        // block and falls into the empty-slot case below.
        PCapturedStream stream{};
        if (std::uint32_t{location.m_offset} + sizeof(PCapturedStream) <= size) {
            // Copied out rather than read in place, since a byte offset into the capture buffer
            // need not be aligned for the structure.
            std::memcpy(&stream, capture + location.m_offset, sizeof stream);
        } else {
            warnBadBinding(PBindingWarning::kStreamOutsideCapture,
                           "A vertex stream at byte %u lies outside the %u-byte capture buffer; its slot is empty\n",
                           std::uint32_t{location.m_offset}, size);
        }
        PGeometry::PDataBlockD3D11* block = stream.m_dataBlock;
        // An empty stream still takes up a slot. Skipping it would move each later stream down by
        // one, away from the slot number its input element names.
        if (block == nullptr) {
            buffers[count] = nullptr;
            strides[count] = 0;
            offsets[count] = 0;
            ++count;
            continue;
        }
        if (!block->isBound()) {
            return false;
        }
        // The buffer offset is the sum of three places. A stream at byte 12 of a block that starts
        // at 256, in a copy that lies at 1024, is bound at 1292. A part whose object is null adds
        // 0.
        PGeometry::PDataBlockBufferD3D11* copy = block->m_buffers.at(stream.m_copyIndex);
        buffers[count] = copy != nullptr ? copy->m_buffer : nullptr;
        strides[count] = block->m_stride;
        // A per-frame block's copy lies at its place in the shared buffer.
        offsets[count] = (stream.m_stream != nullptr ? stream.m_stream->m_offset : 0) + block->m_offsetInVertexBuffer +
                         (copy != nullptr ? copy->m_offset : 0);
        ++count;
    }
    context->IASetVertexBuffers(0, count, buffers, strides, offsets);
    // Slots that the previous binding used beyond this one are emptied. Going from 5 streams to 3
    // sends nulls for slots 3 and 4.
    if (count < bound.m_vertexBufferSlotCount) {
        static ID3D11Buffer* const kNoBuffers[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
        static const UINT kZeros[D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
        context->IASetVertexBuffers(count, bound.m_vertexBufferSlotCount - count, kNoBuffers, kZeros, kZeros);
    }
    // Recorded for the next comparison and for unbindVertexBuffers, which clears exactly this many
    // slots.
    bound.m_vertexBufferSlotCount = count;
    bound.setInputLayout(context, m_inputLayout.m_d3dInputLayout);
    return true;
}

}  // namespace PRendering
}  // namespace Zizuz
