// Reflection of the capture records and locations, and the record class of
// each parameter type.
#include "engine/rendering/shader_parameter_capture.h"

#include "engine/core/class_descriptor.h"
#include "engine/core/data_member_registration.h"
#include "engine/d3d11/constant_buffer_d3d11.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/index_data_block.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Registers the capture records and locations for reflection and ties parameter type codes to
// record classes. The common head is described once in the base class; each resource record adds
// its own pointers and names that class as its base. getCaptureClassOfParameterType goes from a
// code to the descriptor of the record that fills the slot, and isCaptureCodeOfClass checks the
// other direction, whether a stored code fits a given descriptor. Both compare or return static
// class descriptors, so a new resource kind needs a describeClass, a case in the lookup and a code
// that the check accepts.
constexpr std::uint32_t kRecordFlags = PClassMember::kFlagReadOnly;

// Resource records have no virtual-table word (class flag 0x20).
void markRecordClass(PClassDescriptor* descriptor) {
    // Sets the one bit and keeps the flags the descriptor already has.
    descriptor->m_classFlags |= PClassDescriptor::kFlagNoVirtualTable;
}

}  // namespace

ZIZUZ_DEFINE_CLASS(PShaderParameterCaptureBufferTextureBase, PClassDescriptorAbstract, Zizuz::PBase,
                   "PShaderParameterCaptureBufferTextureBase")
void PShaderParameterCaptureBufferTextureBase::describeClass(PClassDescriptor* descriptor) {
    markRecordClass(descriptor);
    // The three head fields are registered here alone. The resource records below reach them
    // through their base class and must not register them again.
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferTextureBase, m_parameterType, kRecordFlags);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferTextureBase, m_samplerState, kRecordFlags);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferTextureBase, m_textureBufferIndex, kRecordFlags);
}

// Expands to the class definition followed by the head of describeClass, so the braces after each
// use are that method's body. #Class makes the registered name equal to the C++ identifier;
// renaming a class therefore renames it in reflection too.
#define ZIZUZ_CAPTURE_CLASS(Class)                                                                              \
    ZIZUZ_DEFINE_CLASS(Class, PClassDescriptorConcrete, PShaderParameterCaptureBufferTextureBase, #Class)     \
    void Class::describeClass(PClassDescriptor* descriptor)

ZIZUZ_CAPTURE_CLASS(PShaderParameterCaptureBufferTexture2D) {
    // Marking the base descriptor does not mark this one, so each record class makes the call for
    // itself.
    markRecordClass(descriptor);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferTexture2D, m_texture, kRecordFlags);
}
ZIZUZ_CAPTURE_CLASS(PShaderParameterCaptureBufferTexture3D) {
    markRecordClass(descriptor);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferTexture3D, m_texture, kRecordFlags);
}
ZIZUZ_CAPTURE_CLASS(PShaderParameterCaptureBufferTextureCubeMap) {
    markRecordClass(descriptor);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferTextureCubeMap, m_texture, kRecordFlags);
}
ZIZUZ_CAPTURE_CLASS(PShaderParameterCaptureBufferTexture2DArray) {
    markRecordClass(descriptor);
    // The m_reserved word behind the pointer stays unregistered, yet it counts towards the
    // record's 32 bytes: 16 for the head, 8 for the pointer, 8 for the word.
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferTexture2DArray, m_textureArray, kRecordFlags);
}
ZIZUZ_CAPTURE_CLASS(PShaderParameterCaptureBufferTextureCubeMapArray) {
    markRecordClass(descriptor);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferTextureCubeMapArray, m_textureArray, kRecordFlags);
}
// Has the same pointer type as the plain 2D texture record. The class and its code, 77 instead of
// 66, are what tell the two apart.
ZIZUZ_CAPTURE_CLASS(PShaderParameterCaptureBufferRWTexture2D) {
    markRecordClass(descriptor);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferRWTexture2D, m_texture, kRecordFlags);
}
ZIZUZ_CAPTURE_CLASS(PShaderParameterCaptureBufferRWTexture3D) {
    markRecordClass(descriptor);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferRWTexture3D, m_texture, kRecordFlags);
}
ZIZUZ_CAPTURE_CLASS(PShaderParameterCaptureBufferRWTexture2DArray) {
    markRecordClass(descriptor);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferRWTexture2DArray, m_textureArray, kRecordFlags);
}
ZIZUZ_CAPTURE_CLASS(PShaderParameterCaptureBufferSampler) {
    markRecordClass(descriptor);
    // The head's m_samplerState carries the sampler; this pointer brings the record to its 24
    // bytes.
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferSampler, m_unusedPointer, kRecordFlags);
}
ZIZUZ_CAPTURE_CLASS(PShaderParameterCaptureBufferStructuredBuffer) {
    markRecordClass(descriptor);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferStructuredBuffer, m_structuredBuffer, kRecordFlags);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferStructuredBuffer, m_dataBlock, kRecordFlags);
}
ZIZUZ_CAPTURE_CLASS(PShaderParameterCaptureBufferRWStructuredBuffer) {
    markRecordClass(descriptor);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferRWStructuredBuffer, m_rwStructuredBuffer, kRecordFlags);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferRWStructuredBuffer, m_rwDataBlock, kRecordFlags);
}
// Has the same fields as the structured buffer record but stays a class of its own, since
// isCaptureCodeOfClass tells codes 72 and 75 apart by descriptor.
ZIZUZ_CAPTURE_CLASS(PShaderParameterCaptureBufferByteAddressBuffer) {
    markRecordClass(descriptor);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferByteAddressBuffer, m_structuredBuffer, kRecordFlags);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferByteAddressBuffer, m_dataBlock, kRecordFlags);
}
// With three pointers behind the 16-byte head this is the largest record, 40 bytes.
ZIZUZ_CAPTURE_CLASS(PShaderParameterCaptureBufferRWByteAddressBuffer) {
    markRecordClass(descriptor);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferRWByteAddressBuffer, m_rwStructuredBuffer, kRecordFlags);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferRWByteAddressBuffer, m_rwDataBlock, kRecordFlags);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferRWByteAddressBuffer, m_rwIndirectArgsBuffer, kRecordFlags);
}
ZIZUZ_CAPTURE_CLASS(PShaderParameterCaptureConstantBuffer) {
    markRecordClass(descriptor);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureConstantBuffer, m_constantBuffer, kRecordFlags);
}
// A new record of this class carries 232, not 79, so the code check needs a branch of its own for
// it. The index data block below is in the same position with 236 and 80.
ZIZUZ_CAPTURE_CLASS(PShaderParameterCaptureBufferDataBlock) {
    markRecordClass(descriptor);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferDataBlock, m_dataBlock, kRecordFlags);
}
ZIZUZ_CAPTURE_CLASS(PShaderParameterCaptureBufferIndexDataBlock) {
    markRecordClass(descriptor);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferIndexDataBlock, m_indexDataBlock, kRecordFlags);
}

#undef ZIZUZ_CAPTURE_CLASS

// Derives from PBase and not from the common head, so it has no parameter type. Its words are not
// registered, and reflection sees an empty class.
ZIZUZ_DEFINE_CLASS(PShaderParameterCaptureBufferStream, PClassDescriptorConcrete, Zizuz::PBase,
                   "PShaderParameterCaptureBufferStream")
void PShaderParameterCaptureBufferStream::describeClass(PClassDescriptor* descriptor) {
    markRecordClass(descriptor);
}

ZIZUZ_DEFINE_CLASS(PShaderParameterCaptureBufferLocation, PClassDescriptorConcrete, Zizuz::PBase,
                   "PShaderParameterCaptureBufferLocation")
void PShaderParameterCaptureBufferLocation::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferLocation, m_offset, 0);
}

ZIZUZ_DEFINE_CLASS(PShaderParameterCaptureBufferLocationSize, PClassDescriptorConcrete,
                   PShaderParameterCaptureBufferLocation, "PShaderParameterCaptureBufferLocationSize")
void PShaderParameterCaptureBufferLocationSize::describeClass(PClassDescriptor* descriptor) {
    // Registers the packed word as it is, stream index included. A value of 0x4018 means size 24
    // and stream index 2, so whoever reads the member through reflection must split it as size()
    // and streamIndex() do.
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferLocationSize, m_size, 0);
}

ZIZUZ_DEFINE_CLASS(PShaderParameterCaptureBufferLocationType, PClassDescriptorConcrete,
                   PShaderParameterCaptureBufferLocation, "PShaderParameterCaptureBufferLocationType")
void PShaderParameterCaptureBufferLocationType::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferLocationType, m_type, 0);
}

// Extends the plain location, not the one with a type, and so registers m_type itself. Its m_size
// is a full 32-bit number with no stream index packed into it.
ZIZUZ_DEFINE_CLASS(PShaderParameterCaptureBufferLocationTypeConstantBuffer, PClassDescriptorConcrete,
                   PShaderParameterCaptureBufferLocation, "PShaderParameterCaptureBufferLocationTypeConstantBuffer")
void PShaderParameterCaptureBufferLocationTypeConstantBuffer::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferLocationTypeConstantBuffer, m_constantBufferLocation, 0);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferLocationTypeConstantBuffer, m_size, 0);
    ZIZUZ_DATA_MEMBER(PShaderParameterCaptureBufferLocationTypeConstantBuffer, m_type, 0);
}

// Kind codes 66 to 83, apart from 69 and 70, have one class each; semantic codes share these
// classes, so 18 and 66 both give the 2D texture record. Code 70, which a new parameter definition
// holds, falls to the default, so callers must expect null.
PClassDescriptor* getCaptureClassOfParameterType(std::uint32_t parameterType) {
    switch (parameterType) {
        case 66: case 18: case 22: case 23: case 27: case 28: case 40: case 41: case 42: case 43:
        case 218: case 219: case 220: case 221:
            return PShaderParameterCaptureBufferTexture2D::getStaticClassDescriptor();
        case 67:
            return PShaderParameterCaptureBufferTexture3D::getStaticClassDescriptor();
        case 68: case 222: case 224:
            return PShaderParameterCaptureBufferTextureCubeMap::getStaticClassDescriptor();
        case 71:
            return PShaderParameterCaptureBufferSampler::getStaticClassDescriptor();
        case 72: case 144: case 145: case 225:
            return PShaderParameterCaptureBufferStructuredBuffer::getStaticClassDescriptor();
        case 73: case 21:
            return PShaderParameterCaptureBufferRWStructuredBuffer::getStaticClassDescriptor();
        case 74: case 19: case 20:
            return PShaderParameterCaptureConstantBuffer::getStaticClassDescriptor();
        case 75:
            return PShaderParameterCaptureBufferByteAddressBuffer::getStaticClassDescriptor();
        case 76:
            return PShaderParameterCaptureBufferRWByteAddressBuffer::getStaticClassDescriptor();
        case 77:
            return PShaderParameterCaptureBufferRWTexture2D::getStaticClassDescriptor();
        case 78:
            return PShaderParameterCaptureBufferRWTexture3D::getStaticClassDescriptor();
        case 79: case 232: case 233: case 234: case 235:
            return PShaderParameterCaptureBufferDataBlock::getStaticClassDescriptor();
        case 80: case 236:
            return PShaderParameterCaptureBufferIndexDataBlock::getStaticClassDescriptor();
        case 81:
            return PShaderParameterCaptureBufferTexture2DArray::getStaticClassDescriptor();
        case 82:
            return PShaderParameterCaptureBufferTextureCubeMapArray::getStaticClassDescriptor();
        case 83:
            return PShaderParameterCaptureBufferRWTexture2DArray::getStaticClassDescriptor();
        default:
            return nullptr;
    }
}

// Stricter than the lookup above: 18 maps to the 2D texture class, but a stored 2D texture record
// may carry just 66. Semantic codes pass for the two data block classes only.
bool isCaptureCodeOfClass(PClassDescriptor* captureClass, std::uint32_t code) {
    // Without this test a null class would match codes 69 and 70, for which the lookup also
    // returns null.
    if (captureClass == nullptr) {
        return false;
    }
    if (captureClass == PShaderParameterCaptureBufferDataBlock::getStaticClassDescriptor()) {
        // Accepts the kind code and the four semantic codes that the lookup sends to this class.
        return code == kCaptureDataBlock || (code >= 232 && code <= 235);
    }
    if (captureClass == PShaderParameterCaptureBufferIndexDataBlock::getStaticClassDescriptor()) {
        return code == kCaptureIndexDataBlock || code == kCaptureIndexDataBlockSemantic;
    }
    // The range test shuts out semantic codes before the lookup could accept them. Within it each
    // class has a single code, so 73 passes for the RW structured buffer and 72 does not.
    return code >= 66 && code <= 83 && getCaptureClassOfParameterType(code) == captureClass;
}

}  // namespace PRendering
}  // namespace Zizuz
