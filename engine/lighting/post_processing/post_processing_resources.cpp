// The post-processing cluster, render targets, the full-screen triangle, the
// shared samplers and parameter writes.
#include "engine/lighting/post_processing/post_processing_resources.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/cluster.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/render_data_type.h"
#include "engine/geometry/vertex_stream.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "engine/rendering/texture_format.h"

namespace Zizuz {
namespace PPostProcessing {

using namespace PRendering;

namespace {

// The sampler codes: point, linear, clamp. Linear minification takes the
// nearest mip: the back end makes every linear-mip sampler anisotropic,
// which smears a picture drawn at its own size, and post-effect targets
// have a single level anyway.
constexpr std::uint8_t kFilterPoint = 0;
// The MipPoint codes go into the minification field, the plain ones into magnification, where no
// mip level is chosen.
constexpr std::uint8_t kFilterPointMipPoint = 2;
constexpr std::uint8_t kFilterLinear = 1;
constexpr std::uint8_t kFilterLinearMipPoint = 3;
constexpr std::uint8_t kWrapClamp = 2;

// A triangle that covers the screen; ST (0, 0) at clip (-1, -1).
const float kTriangleVertices[3][3] = {{-1.0f, -1.0f, 1.0f}, {3.0f, -1.0f, 1.0f}, {-1.0f, 3.0f, 1.0f}};
// ST grows half as fast as clip space: x from -1 to 3 maps to 0 to 2, so the visible part from -1
// to 1 receives exactly 0 to 1.
const float kTriangleST[3][2] = {{0.0f, 0.0f}, {2.0f, 0.0f}, {0.0f, 2.0f}};

// The instance is built by placement new into m_instanceStorage, so it can be destroyed and
// rebuilt in place. m_instance is null while that storage holds no usable object.
struct PSharedResources {
    PGeometry::PMesh m_mesh;
    // Placement new needs the alignment of PMeshInstance, which a plain byte array would not
    // promise.
    alignas(PMeshInstance) unsigned char m_instanceStorage[sizeof(PMeshInstance)];
    PMeshInstance* m_instance = nullptr;
    PSamplerState m_pointClamp;
    PSamplerState m_linearClamp;
};

// Built on the first call, so it does not depend on the order in which other static objects are
// initialised.
PSharedResources& shared() {
    static PSharedResources resources;
    return resources;
}

bool isUnknownFormat(const PTextureFormatBase* format) {
    return format == nullptr || format->m_code == PTextureFormatBase::kUnknownCode;
}

// Cluster calls take untyped addresses. Converting to PBase* first yields the address of the base
// part, which can differ from the object's own address when a class has several bases.
void* basePointerOf(PBase* object) {
    return object;
}

// One stream of floats in a block of its own.
PResult fillBlock(PGeometry::PDataBlockD3D11& block, PGeometry::PRenderDataType* meaning, std::uint8_t type,
                  std::uint32_t stride, const void* data) {
    // A bound block of another stride or element count is unbound before initialize changes its
    // layout. The 3 is the triangle's vertex count.
    if (block.isBound() && (block.m_stride != stride || block.m_elementCount != 3)) {
        (void)block.unbind();
    }
    PResult result = block.initialize(stride, 3, 1, nullptr);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    block.m_streams[0].m_offset = 0;
    block.m_streams[0].m_renderDataType = meaning;
    block.m_streams[0].m_type = type;
    block.m_streams[0].m_streamSet = 0;
    // 36 bytes for the positions (12 x 3) and 24 for the ST pairs (8 x 3).
    block.m_dataSize = stride * 3;
    // A block that already had this layout can still be bound here; it is unbound so that bind
    // starts from the new data.
    if (block.isBound()) {
        (void)block.unbind();
    }
    return block.bind(static_cast<const std::uint8_t*>(data));
}

// Fills in the description only. It has to run before createResource, which makes the sampler from
// these fields.
void configureSampler(PSamplerState& sampler, std::uint8_t minFilter, std::uint8_t magFilter) {
    sampler.m_minFilter = minFilter;
    sampler.m_magFilter = magFilter;
    sampler.m_wrapS = kWrapClamp;
    sampler.m_wrapT = kWrapClamp;
    sampler.m_wrapR = kWrapClamp;
    sampler.m_lodBias = 0.0f;
    sampler.m_maxAnisotropy = 1.0f;
}

}  // namespace

// A function-local static, so it exists from the first call until the program ends. The effect
// destructor looks here for the material the effect made.
PCluster* getPostProcessingCluster() {
    static PCluster cluster;
    return &cluster;
}

PTexture2D* getTargetTexture(const PRenderTarget* target) {
    // The kind test is what makes the cast below valid: 3D and cube targets keep other texture
    // classes in the same pointer and give null here.
    if (target == nullptr || target->m_kind != PRenderTargetBase::kKind2D || target->m_texture == nullptr) {
        return nullptr;
    }
    return static_cast<PTexture2D*>(target->m_texture);
}

PTextureFormatBase* getBackBufferFormat() {
    // Held across the device test and the read of the internal texture, so both see the same
    // device state.
    PDeviceContextLockGuard lock;
    PRenderInterface& renderInterface = getRenderInterfaceLocked();
    PTextureFormatBase* format = renderInterface.hasDevice()
                                     ? renderInterface.getInternalTexture(PRenderInterface::kBackBufferColour).m_format
                                     : nullptr;
    // RGBA8 stands in both when there is no device and when the back-buffer texture has no format
    // yet.
    return format != nullptr ? format : findTextureFormat("RGBA8");
}

void getBackBufferSize(std::uint32_t* width, std::uint32_t* height) {
    PDeviceContextLockGuard lock;
    PRenderInterface& renderInterface = getRenderInterfaceLocked();
    // The swap chain's own texture: the interface's back-buffer size follows
    // whatever targets were bound last.
    const PTexture2D& backBuffer = renderInterface.getInternalTexture(PRenderInterface::kBackBufferColour);
    // Width and height fall back together, so a real width is not paired with the default height.
    const bool known = renderInterface.hasDevice() && backBuffer.m_width != 0;
    *width = known ? backBuffer.m_width : 1280;
    *height = known ? backBuffer.m_height : 720;
}

namespace {

// A new texture of that size and format without mips beyond the option's;
// null when the cluster gives no object or the size is refused (the
// texture's base pointer stays in *base for the caller to delete).
PTexture2D* newTexture(PCluster* cluster, std::uint32_t width, std::uint32_t height, PTextureFormatBase* format,
                       std::uint8_t textureOption, PResult& outcome, void** base) {
    PClassDescriptor* textureClass = PTexture2D::getStaticClassDescriptor();
    *base = cluster->create(1, textureClass, 0);
    if (*base == nullptr) {
        return nullptr;
    }
    // The cluster hands out the base pointer of the object, while the typed object begins at
    // objectStart. Deleting needs the base pointer, which is why it is returned separately.
    auto* texture = static_cast<PTexture2D*>(textureClass->objectStart(*base));
    if ((outcome = texture->setDimensions(width, height, format, 0)) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    // The flag and the mip setting are both put in place before updateMipCount, so that it works
    // from the final values.
    texture->m_textureFlags &= ~PTextureCommonBase::kFlagAutomaticMipmaps;
    // The option byte is the texture's mip setting, as the framework's
    // targets keep it; every post effect passes 0.
    texture->m_mipmapCount = textureOption;
    (void)texture->updateMipCount();
    return texture;
}

}  // namespace

PRenderTarget* createRenderTarget(PCluster* cluster, std::uint32_t width, std::uint32_t height, PTextureFormatBase* format,
                                  std::uint8_t textureOption, std::uint8_t sampleCount, PResult* result) {
    PResult local = ZE_RESULT_NO_ERROR;
    // Refers to the caller's result or to the local one, so the code below can assign without
    // testing for null each time.
    PResult& outcome = result != nullptr ? *result : local;
    outcome = ZE_RESULT_NO_ERROR;
    if (cluster == nullptr) {
        return nullptr;
    }
    void* textureBase = nullptr;
    PTexture2D* texture = newTexture(cluster, width, height, format, textureOption, outcome, &textureBase);
    if (texture == nullptr) {
        // newTexture can fail before or after the object exists. A non-null base means that it
        // exists and only its size was refused, so it is deleted here.
        if (textureBase != nullptr) {
            (void)cluster->deleteObject(textureBase);
        }
        return nullptr;
    }
    PClassDescriptor* targetClass = PRenderTarget::getStaticClassDescriptor();
    // Only memory is taken here, because the object is constructed below with the texture as its
    // argument.
    void* targetBase = cluster->allocateObject(targetClass, 1);
    if (targetBase == nullptr) {
        return nullptr;
    }
    // The target takes the texture, resolves and marks it a target.
    auto* target = ::new (targetClass->objectStart(targetBase)) PRenderTarget(texture);
    // A constructor cannot return an error, so success is read from the kind and texture it
    // stored. The target is deleted before the texture it was built on.
    if (target->m_kind != PRenderTargetBase::kKind2D || target->m_texture == nullptr) {
        outcome = ZE_RESULT_INVALID_ARGUMENT;
        (void)cluster->deleteObject(targetBase);
        (void)cluster->deleteObject(textureBase);
        return nullptr;
    }
    texture->m_textureFlags |= PTextureCommonBase::kFlagRenderTarget;
    target->m_msaaType = sampleCount;
    target->m_name = "Unnamed";
    return target;
}

PTexture2D* createTexture(PCluster* cluster, std::uint32_t width, std::uint32_t height, PTextureFormatBase* format,
                          std::uint8_t textureOption, PResult* result) {
    PResult local = ZE_RESULT_NO_ERROR;
    PResult& outcome = result != nullptr ? *result : local;
    outcome = ZE_RESULT_NO_ERROR;
    if (cluster == nullptr) {
        return nullptr;
    }
    void* textureBase = nullptr;
    // Does not call createResources; createTextureResources is the step for that.
    return newTexture(cluster, width, height, format, textureOption, outcome, &textureBase);
}

bool renderTargetHasSize(const PRenderTarget* target, std::uint32_t width, std::uint32_t height) {
    const PTexture2D* texture = getTargetTexture(target);
    // An exact match is required, and a null or non-2D target gives false, so a caller can take
    // false as the sign to make or resize the target.
    return texture != nullptr && texture->m_width == width && texture->m_height == height;
}

PResult resizeRenderTarget(PRenderTarget* target, std::uint32_t width, std::uint32_t height) {
    PTexture2D* texture = getTargetTexture(target);
    if (texture == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    // Clamped before the comparison: halving a 1 x 1 target asks for 0 x 0, which becomes 1 x 1
    // and returns below without touching the resources.
    width = std::max<std::uint32_t>(width, 1);
    height = std::max<std::uint32_t>(height, 1);
    if (texture->m_width == width && texture->m_height == height) {
        return ZE_RESULT_NO_ERROR;
    }
    PDeviceContextLockGuard lock;
    // Remembered before the release, because isCreated can no longer tell afterwards whether there
    // were resources to restore.
    const bool existed = texture->isCreated();
    if (existed) {
        texture->releaseResources();
    }
    PResult result = texture->setDimensions(width, height, texture->m_format, 0);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    (void)texture->updateMipCount();
    // A target that had no GPU resources only gets its new size and mip count; creating them stays
    // a separate step.
    if (!existed) {
        return ZE_RESULT_NO_ERROR;
    }
    if (isUnknownFormat(texture->m_format)) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    return texture->isCreated() ? ZE_RESULT_NO_ERROR : texture->createResources();
}

void setRenderTargetName(PRenderTarget* target, const char* name, bool resolve) {
    if (target == nullptr) {
        return;
    }
    target->m_name = name;
    // The flag is written both ways, so passing false withdraws a resolve requested by an earlier
    // call.
    if (resolve) {
        target->m_renderTargetFlags |= PRenderTargetBase::kFlagResolve;
    } else {
        target->m_renderTargetFlags &= ~PRenderTargetBase::kFlagResolve;
    }
}

// Frees the GPU side only. The target and its texture object remain in their cluster with size and
// format, and resources can be created for them again.
void releaseRenderTarget(PRenderTarget* target) {
    if (target == nullptr || target->m_texture == nullptr) {
        return;
    }
    PDeviceContextLockGuard lock;
    // The three texture classes share one pointer field, so m_kind has to select the cast. Other
    // kinds are left untouched.
    switch (target->m_kind) {
        case PRenderTargetBase::kKind2D: {
            auto* texture = static_cast<PTexture2D*>(target->m_texture);
            if (texture->isCreated()) {
                texture->releaseResources();
            }
            break;
        }
        case PRenderTargetBase::kKind3D: {
            auto* texture = static_cast<PTexture3D*>(target->m_texture);
            if (texture->isCreated()) {
                texture->releaseResources();
            }
            break;
        }
        case PRenderTargetBase::kKindCubeMap: {
            auto* texture = static_cast<PTextureCubeMap*>(target->m_texture);
            if (texture->isCreated()) {
                texture->releaseResources();
            }
            break;
        }
        default:
            break;
    }
}

// Clears the caller's pointer as well, without asking whether the target still exists. Use
// releaseOwnRenderTarget when its cluster may already have been released.
void releaseRenderTargetRef(PRenderTarget** slot) {
    if (slot != nullptr) {
        releaseRenderTarget(*slot);
        *slot = nullptr;
    }
}

void releaseOwnRenderTarget(PCluster* cluster, PRenderTarget** slot) {
    if (slot == nullptr || *slot == nullptr) {
        return;
    }
    // The slot is cleared whatever the cluster answers, and the target's fields are read only once
    // the cluster still lists it.
    PRenderTarget* target = *slot;
    *slot = nullptr;
    // A cluster released before the target's user took the target with it.
    if (cluster != nullptr && cluster->findInstanceList(basePointerOf(target)) != nullptr) {
        releaseRenderTarget(target);
    }
}

PResult createTextureResources(PTexture2D* texture) {
    if (texture == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    if (isUnknownFormat(texture->m_format)) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    PDeviceContextLockGuard lock;
    // Resources that already exist count as success, so a repeated call does no harm.
    return texture->isCreated() ? ZE_RESULT_NO_ERROR : texture->createResources();
}

// Keeps addresses, not contents. A null material gives three nulls, the same as a default with
// nothing captured. The definitions address is kept besides the buffer's because one buffer can be
// bound to other definitions.
void captureMaterialState(PMaterialState& state, const PMaterial* material) {
    state.m_material = material;
    state.m_buffer = material != nullptr ? material->m_parameterBuffer : nullptr;
    state.m_definitions = state.m_buffer != nullptr ? state.m_buffer->m_tweakableShaderParameterDefinitions.begin() : nullptr;
}

bool materialStateChanged(const PMaterialState& state, const PMaterial* material) {
    if (material != state.m_material) {
        return true;
    }
    // Null now and null at capture is no change.
    if (material == nullptr) {
        return false;
    }
    const PParameterBuffer* buffer = material->m_parameterBuffer;
    const void* definitions = buffer != nullptr ? buffer->m_tweakableShaderParameterDefinitions.begin() : nullptr;
    // Writing a new value into the same buffer is not a change; a replaced buffer or newly bound
    // definitions are, even under the same material.
    return buffer != state.m_buffer || definitions != state.m_definitions;
}

void copyMaterialValues(PMaterial* target, const PMaterial* source) {
    if (target == nullptr || source == nullptr) {
        return;
    }
    PParameterBuffer* to = target->m_parameterBuffer;
    const PParameterBuffer* from = source->m_parameterBuffer;
    // Differing sizes mean differing layouts, and copying would put values into the wrong
    // parameters. The last test keeps the unsigned subtraction below from wrapping: a buffer with
    // 64 bytes after its fixed part copies 64, one with none returns here. The copy is bytewise,
    // so texture and sampler pointers held in the values are shared by both materials afterwards.
    if (to == nullptr || from == nullptr || to == from || to->m_parameterBufferSize != from->m_parameterBufferSize ||
        to->m_parameterBufferSize <= PParameterBuffer::kFixedPartSize) {
        return;
    }
    // Only the values: the fixed part names the new buffer's own variant
    // and definitions.
    std::memcpy(to->bytes() + PParameterBuffer::kFixedPartSize, from->bytes() + PParameterBuffer::kFixedPartSize,
                to->m_parameterBufferSize - PParameterBuffer::kFixedPartSize);
}

PResult recreateMaterial(PMaterial** slot, PCluster* cluster, PEffectVariant* effect, const PMaterial* source) {
    if (slot == nullptr || cluster == nullptr || effect == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    // The old material is deleted before the values are copied, so source must not be the material
    // in *slot. If creation fails, the slot stays null.
    releaseOwnMaterial(cluster, slot);
    *slot = effect->createMaterial(cluster);
    if (*slot == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // A null source or another layout leaves the new material with the values it was created with;
    // that is not reported as an error.
    copyMaterialValues(*slot, source);
    return ZE_RESULT_NO_ERROR;
}

void releaseOwnMaterial(PCluster* cluster, PMaterial** slot) {
    if (cluster == nullptr || slot == nullptr || *slot == nullptr) {
        return;
    }
    PMaterial* material = *slot;
    *slot = nullptr;
    // A cluster released before its user took the material with it.
    const PInstanceList* list = cluster->findInstanceList(basePointerOf(material));
    // Being listed is not enough: the list must be the one for materials, otherwise the address
    // belongs to some other object and is left alone.
    if (list == nullptr || list->m_class != PMaterial::getStaticClassDescriptor()) {
        return;
    }
    PParameterBuffer* buffer = material->m_parameterBuffer;
    // The buffer is looked up separately, and one that does not belong to this cluster is not
    // deleted with the material.
    const PInstanceList* bufferList =
        buffer != nullptr ? cluster->findInstanceList(basePointerOf(static_cast<PParameterBufferBase*>(buffer))) : nullptr;
    if (bufferList != nullptr && bufferList->m_class == PParameterBuffer::getStaticClassDescriptor()) {
        // The definitions are the lending variant's, which may have gone
        // with its cluster already: the deletion must not walk them.
        buffer->bindDefinitions(nullptr);
        // Cleared so that deleting the material further down does not reach the buffer, which is
        // deleted first.
        material->m_parameterBuffer = nullptr;
        (void)cluster->deleteObject(basePointerOf(static_cast<PParameterBufferBase*>(buffer)));
    }
    (void)cluster->deleteObject(basePointerOf(material));
}

// Accepts ten single codes and the range 0xda to 0xdd, both ends included, so 0xde is refused.
// setTextureParameter asks this before it writes a texture and sampler record.
bool isTextureParameterType(std::uint32_t type) {
    switch (type) {
        case 0x12:
        case 0x16:
        case 0x17:
        case 0x1b:
        case 0x1c:
        case 0x28:
        case 0x29:
        case 0x2a:
        case 0x2b:
        case 0x42:
            return true;
        default:
            return type >= 0xda && type <= 0xdd;
    }
}

PResult setParameterValue(PMaterial* material, const PShaderParameterDefinition* parameter, const void* value,
                          std::uint32_t bytes) {
    // A null parameter counts as success, so callers can pass on a failed lookup without a test of
    // their own. It is checked before the material, so even a null material passes then.
    if (parameter == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    if (material == nullptr || material->m_parameterBuffer == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    const std::uint32_t size = parameter->m_bufferLoc.size();
    // Offset and size come from the definition, and the buffer may be smaller than they assume.
    // Without this test the writes below could run past its end.
    if (!material->m_parameterBuffer->isSlotValid(parameter->m_bufferLoc.m_offset, size)) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    // The parameter's bytes: the value, then zeros.
    unsigned char* slot = material->m_parameterBuffer->bytes() + parameter->m_bufferLoc.m_offset;
    // A 12-byte value in a 16-byte slot copies 12 bytes and zeroes 4; a 16-byte value in an 8-byte
    // slot is cut to its first 8, and the fill has length 0.
    const std::uint32_t copied = std::min(size, bytes);
    std::memcpy(slot, value, copied);
    std::memset(slot + copied, 0, size - copied);
    return ZE_RESULT_NO_ERROR;
}

PResult setTextureParameter(PMaterial* material, const PShaderParameterDefinition* parameter, PTexture2D* texture,
                            PSamplerState* sampler) {
    // Tested here as well as in setParameterValue, because the type is read from the definition
    // next.
    if (parameter == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    if (!isTextureParameterType(parameter->m_parameterType)) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // The record holds pointers and is copied into the buffer byte for byte. Texture and sampler
    // must therefore stay alive for as long as the material is drawn with them.
    PShaderParameterCaptureBufferTexture2D record;
    record.m_samplerState = sampler;
    record.m_texture = texture;
    return setParameterValue(material, parameter, &record, sizeof record);
}

// Unlike setTextureParameter this does not check the parameter's type; the caller has to pass a
// sampler parameter.
PResult setSamplerParameter(PMaterial* material, const PShaderParameterDefinition* parameter, PSamplerState* sampler) {
    PShaderParameterCaptureBufferSampler record;
    record.m_samplerState = sampler;
    return setParameterValue(material, parameter, &record, sizeof record);
}

PResult setSharedSamplers(PMaterial* material) {
    if (material == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    // When a lookup gives null, setParameterValue treats it as done, so an effect may use just one
    // of the two samplers.
    PResult result = setSamplerParameter(material, findMaterialParameter(material->m_effectVariant, "LinearClampSampler"),
                                         getLinearClampSampler());
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return setSamplerParameter(material, findMaterialParameter(material->m_effectVariant, "PointClampSampler"),
                               getPointClampSampler());
}

PResult buildFullScreenTriangle(PGeometry::PMesh& mesh) {
    // A mesh that already has one segment is reused with its data blocks; any other count starts
    // again from an empty mesh.
    if (mesh.m_meshSegments.count() != 1) {
        mesh.clear();
        if (mesh.m_meshSegments.resize(1) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    PGeometry::PMeshSegment& segment = mesh.m_meshSegments[0];
    // Element 0 of the material set, the slot that setFullScreenMaterial fills.
    segment.m_materialIndex = 0;
    segment.m_matrixIndex = -1;
    segment.m_primitiveType = kPrimitiveTriangleList;
    // Two blocks, one for positions and one for ST, each with a single stream.
    if (segment.m_vertexData.count() != 2 && segment.m_vertexData.resize(2) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Strides are in bytes: three floats make 12 and, for ST, two make 8. They must agree with the
    // stream types passed beside them.
    PResult result = fillBlock(segment.m_vertexData[0], &PGeometry::g_renderDataTypeVertex, kStreamFloat3, 12, kTriangleVertices);
    if (result == ZE_RESULT_NO_ERROR) {
        result = fillBlock(segment.m_vertexData[1], &PGeometry::g_renderDataTypeST, kStreamFloat2, 8, kTriangleST);
    }
    return result;
}

void releaseFullScreenTriangle(PGeometry::PMesh& mesh) {
    for (PGeometry::PMeshSegment& segment : mesh.m_meshSegments) {
        for (PGeometry::PDataBlockD3D11& block : segment.m_vertexData) {
            // Bound blocks are unbound while they can still be reached; clear then drops the
            // segments that own them.
            if (block.isBound()) {
                (void)block.unbind();
            }
        }
    }
    mesh.clear();
}

PResult createSharedResources() {
    PSharedResources& resources = shared();
    PDeviceContextLockGuard lock;
    // The old instance refers to the mesh that is about to be rebuilt, so it goes first. The null
    // also makes getFullScreenMeshInstance report nothing to draw if a later step fails.
    if (resources.m_instance != nullptr) {
        resources.m_instance->~PMeshInstance();
        resources.m_instance = nullptr;
    }
    PGeometry::PMesh& mesh = resources.m_mesh;
    PResult result = buildFullScreenTriangle(mesh);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    auto* instance = ::new (resources.m_instanceStorage) PMeshInstance();
    // On failure the destructor is called by hand, because the storage is raw bytes and m_instance
    // has not taken the object yet.
    if ((result = instance->setMesh(&mesh)) != ZE_RESULT_NO_ERROR) {
        instance->~PMeshInstance();
        return result;
    }
    instance->m_renderPassAttr = 0xFFFFFFFFu;
    // Published only once the mesh is attached, so a non-null instance is one that can be drawn.
    resources.m_instance = instance;
    // Samplers survive repeated calls. If creating one fails, the instance stays in place, and the
    // next call rebuilds the triangle and tries only the samplers still missing.
    if (!resources.m_pointClamp.isCreated()) {
        configureSampler(resources.m_pointClamp, kFilterPointMipPoint, kFilterPoint);
        if ((result = resources.m_pointClamp.createResource()) != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    if (!resources.m_linearClamp.isCreated()) {
        configureSampler(resources.m_linearClamp, kFilterLinearMipPoint, kFilterLinear);
        if ((result = resources.m_linearClamp.createResource()) != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

void releaseSharedResources() {
    PSharedResources& resources = shared();
    PDeviceContextLockGuard lock;
    // The instance is destroyed before the mesh it draws. Each step tests what exists, so a second
    // call finds nothing to do, and createSharedResources can build everything again.
    if (resources.m_instance != nullptr) {
        resources.m_instance->~PMeshInstance();
        resources.m_instance = nullptr;
    }
    releaseFullScreenTriangle(resources.m_mesh);
    for (PSamplerState* sampler : {&resources.m_pointClamp, &resources.m_linearClamp}) {
        // Only the device object is released; the sampler structures live on inside the static.
        if (sampler->isCreated()) {
            (void)sampler->releaseResource();
        }
    }
}

// The pointer does not outlive createSharedResources or releaseSharedResources, which both destroy
// the instance, so it should be fetched anew for each draw.
PMeshInstance* getFullScreenMeshInstance() {
    return shared().m_instance;
}

// The address of a static member: it is not null even before the sampler's resource is created,
// and it stays the same after a release and a new creation, so materials that stored it still
// point to the right object.
PSamplerState* getPointClampSampler() {
    return &shared().m_pointClamp;
}

PSamplerState* getLinearClampSampler() {
    return &shared().m_linearClamp;
}

}  // namespace PPostProcessing
}  // namespace Zizuz
