// Shader parameter capture records: the fixed records a parameter buffer
// holds for a resource parameter (which resource, which of its buffered
// copies, which sampler), and the capture locations that tell a shader pass
// where a parameter lies in the capture buffer and in the constant buffer.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"

namespace Zizuz {
namespace PGeometry {
class PDataBlock;
class PIndexDataBlock;
}  // namespace PGeometry
namespace PRendering {

class PConstantBuffer;
class PIndirectArgsBuffer;
class PSamplerState;
class PStructuredBuffer;
class PTexture2D;
class PTexture2DArray;
class PTexture3D;
class PTextureCommonBase;
class PTextureCubeMap;
class PTextureCubeMapArray;

// The capture type codes of the resource kinds.
enum PShaderParameterCaptureType : std::uint32_t {
    kCaptureTexture2D = 66,
    kCaptureTexture3D = 67,
    kCaptureTextureCubeMap = 68,
    kCaptureSampler = 71,
    kCaptureStructuredBuffer = 72,
    kCaptureRWStructuredBuffer = 73,
    kCaptureConstantBuffer = 74,
    kCaptureByteAddressBuffer = 75,
    kCaptureRWByteAddressBuffer = 76,
    kCaptureRWTexture2D = 77,
    kCaptureRWTexture3D = 78,
    kCaptureDataBlock = 79,
    kCaptureIndexDataBlock = 80,
    kCaptureTexture2DArray = 81,
    kCaptureTextureCubeMapArray = 82,
    kCaptureRWTexture2DArray = 83,
    kCaptureDataBlockSemantic = 232,
    kCaptureIndexDataBlockSemantic = 236,
};

// The common head of every resource capture record.
class PShaderParameterCaptureBufferTextureBase {
    ZIZUZ_REFLECTED_CLASS();

    explicit PShaderParameterCaptureBufferTextureBase(std::uint32_t type = 0) : m_parameterType(type) {}

    std::uint32_t m_parameterType;
    // The resource's buffered copy a recorded draw uses.
    std::uint32_t m_textureBufferIndex = 0;
    PSamplerState* m_samplerState = nullptr;
};

#define ZIZUZ_CAPTURE_RECORD(Class, code, ...)                                         \
    class Class : public PShaderParameterCaptureBufferTextureBase {                    \
        ZIZUZ_REFLECTED_CLASS();                                                       \
        Class() : PShaderParameterCaptureBufferTextureBase(code) {}                    \
        __VA_ARGS__                                                                    \
    }

ZIZUZ_CAPTURE_RECORD(PShaderParameterCaptureBufferTexture2D, kCaptureTexture2D, PTexture2D* m_texture = nullptr;);
ZIZUZ_CAPTURE_RECORD(PShaderParameterCaptureBufferTexture3D, kCaptureTexture3D, PTexture3D* m_texture = nullptr;);
ZIZUZ_CAPTURE_RECORD(PShaderParameterCaptureBufferTextureCubeMap, kCaptureTextureCubeMap,
                     PTextureCubeMap* m_texture = nullptr;);
// The trailing word is cleared and read by nobody.
ZIZUZ_CAPTURE_RECORD(PShaderParameterCaptureBufferTexture2DArray, kCaptureTexture2DArray,
                     PTexture2DArray* m_textureArray = nullptr; std::uint64_t m_reserved = 0;);
ZIZUZ_CAPTURE_RECORD(PShaderParameterCaptureBufferTextureCubeMapArray, kCaptureTextureCubeMapArray,
                     PTextureCubeMapArray* m_textureArray = nullptr;);
ZIZUZ_CAPTURE_RECORD(PShaderParameterCaptureBufferRWTexture2D, kCaptureRWTexture2D, PTexture2D* m_texture = nullptr;);
ZIZUZ_CAPTURE_RECORD(PShaderParameterCaptureBufferRWTexture3D, kCaptureRWTexture3D, PTexture3D* m_texture = nullptr;);
ZIZUZ_CAPTURE_RECORD(PShaderParameterCaptureBufferRWTexture2DArray, kCaptureRWTexture2DArray,
                     PTexture2DArray* m_textureArray = nullptr; std::uint64_t m_reserved = 0;);
// The sampler is m_samplerState; the pointer is never set.
ZIZUZ_CAPTURE_RECORD(PShaderParameterCaptureBufferSampler, kCaptureSampler,
                     PTextureCommonBase* m_unusedPointer = nullptr;);
// The structured buffer when set, else the data block.
ZIZUZ_CAPTURE_RECORD(PShaderParameterCaptureBufferStructuredBuffer, kCaptureStructuredBuffer,
                     PStructuredBuffer* m_structuredBuffer = nullptr; PGeometry::PDataBlock* m_dataBlock = nullptr;);
ZIZUZ_CAPTURE_RECORD(PShaderParameterCaptureBufferRWStructuredBuffer, kCaptureRWStructuredBuffer,
                     PStructuredBuffer* m_rwStructuredBuffer = nullptr;
                     PGeometry::PDataBlock* m_rwDataBlock = nullptr;);
ZIZUZ_CAPTURE_RECORD(PShaderParameterCaptureBufferByteAddressBuffer, kCaptureByteAddressBuffer,
                     PStructuredBuffer* m_structuredBuffer = nullptr; PGeometry::PDataBlock* m_dataBlock = nullptr;);
ZIZUZ_CAPTURE_RECORD(PShaderParameterCaptureBufferRWByteAddressBuffer, kCaptureRWByteAddressBuffer,
                     PStructuredBuffer* m_rwStructuredBuffer = nullptr;
                     PGeometry::PDataBlock* m_rwDataBlock = nullptr;
                     PIndirectArgsBuffer* m_rwIndirectArgsBuffer = nullptr;);
ZIZUZ_CAPTURE_RECORD(PShaderParameterCaptureConstantBuffer, kCaptureConstantBuffer,
                     PConstantBuffer* m_constantBuffer = nullptr;);
ZIZUZ_CAPTURE_RECORD(PShaderParameterCaptureBufferDataBlock, kCaptureDataBlockSemantic,
                     PGeometry::PDataBlock* m_dataBlock = nullptr;);
ZIZUZ_CAPTURE_RECORD(PShaderParameterCaptureBufferIndexDataBlock, kCaptureIndexDataBlockSemantic,
                     PGeometry::PIndexDataBlock* m_indexDataBlock = nullptr;);

#undef ZIZUZ_CAPTURE_RECORD

// A parameter's slot is exactly one record long: the sizes are binding.
static_assert(sizeof(PShaderParameterCaptureBufferTexture2D) == 24);
static_assert(sizeof(PShaderParameterCaptureBufferTexture2DArray) == 32);
static_assert(sizeof(PShaderParameterCaptureBufferRWTexture2DArray) == 32);
static_assert(sizeof(PShaderParameterCaptureBufferSampler) == 24);
static_assert(sizeof(PShaderParameterCaptureBufferStructuredBuffer) == 32);
static_assert(sizeof(PShaderParameterCaptureBufferRWByteAddressBuffer) == 40);
static_assert(sizeof(PShaderParameterCaptureConstantBuffer) == 24);
static_assert(sizeof(PShaderParameterCaptureBufferIndexDataBlock) == 24);

// A 24-byte record nothing reads or writes.
class PShaderParameterCaptureBufferStream {
    ZIZUZ_REFLECTED_CLASS();

    std::uint64_t m_words[3] = {};
};
static_assert(sizeof(PShaderParameterCaptureBufferStream) == 24);

// The record class of a parameter's slot by its parameter type (kind or
// semantic code); null for codes that denote no resource.
PClassDescriptor* getCaptureClassOfParameterType(std::uint32_t parameterType);
// True for the codes a stored record of that class may carry.
bool isCaptureCodeOfClass(PClassDescriptor* captureClass, std::uint32_t code);

// Capture locations.
class PShaderParameterCaptureBufferLocation {
    ZIZUZ_REFLECTED_CLASS();

    // The slot's byte offset in the capture buffer.
    std::uint16_t m_offset = 0;
};

class PShaderParameterCaptureBufferLocationSize : public PShaderParameterCaptureBufferLocation {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint16_t kSizeMask = 0x1FFF;

    std::uint32_t size() const { return m_size & kSizeMask; }
    // The stream index of stream parameters.
    std::uint32_t streamIndex() const { return m_size >> 13; }

    // Low 13 bits the slot's byte size, top three bits a stream index.
    std::uint16_t m_size = 0;
};

class PShaderParameterCaptureBufferLocationType : public PShaderParameterCaptureBufferLocation {
    ZIZUZ_REFLECTED_CLASS();

    // A data-type code; 52 is that of resources.
    std::uint8_t m_type = 52;
};

class PShaderParameterCaptureBufferLocationTypeConstantBuffer : public PShaderParameterCaptureBufferLocation {
    ZIZUZ_REFLECTED_CLASS();

    // Where the value goes in the GPU constant buffer, and how many bytes.
    std::uint32_t m_constantBufferLocation = 0;
    std::uint32_t m_size = 0;
    std::uint8_t m_type = 52;
};

static_assert(sizeof(PShaderParameterCaptureBufferLocation) == 2);
static_assert(sizeof(PShaderParameterCaptureBufferLocationSize) == 4);
static_assert(sizeof(PShaderParameterCaptureBufferLocationType) == 4);
static_assert(sizeof(PShaderParameterCaptureBufferLocationTypeConstantBuffer) == 16);

}  // namespace PRendering
}  // namespace Zizuz
