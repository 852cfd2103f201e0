// The PBR deferred lighter: its G-buffer, light selection and packing, the
// tiled and the one-light-at-a-time paths, probes and radiance volumes, and
// the shapes of area lights.
#include "engine/lighting/post_processing/deferred_lighting_pbr.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>

#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/d3d11/constant_buffer_d3d11.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/lighting/pbr_light_probe.h"
#include "engine/lighting/post_processing/deferred_lighting_buffers.h"
#include "engine/lighting/post_processing/light_volume_meshes.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/light.h"
#include "engine/rendering/material.h"
#include "engine/rendering/material_selector.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "engine/rendering/texture_format.h"

namespace Zizuz {
namespace PPostProcessing {

using namespace PRendering;
using Math::Matrix4;
using Math::Vector3;
using Math::Vector4;

// Lights a G-buffer with physically based lights in two stages. Collecting lights culls and sorts
// them into records and packs them into constant buffers; light() then turns records and counts
// into passes. The tiled path gathers light in two structured buffers through compute passes,
// while the classic path draws one mesh per light into the diffuse and specular targets, and a
// composite brings either to the output. Without probes or volumes a single compute pass does both
// jobs. initialize makes targets, meshes and buffers and has to come before rebind, which makes
// the materials and looks up their parameters.
ZIZUZ_DEFINE_CLASS(PDeferredLightingPBRD3D11, PClassDescriptorAbstract, PDeferredLightingPBRBase, "PDeferredLightingPBRD3D11")
ZIZUZ_DEFINE_CLASS(PDeferredLightingPBR, PPostEffectClassDescriptor, PDeferredLightingPBRD3D11, "PDeferredLightingPBR")
void PDeferredLightingPBRD3D11::describeClass(PClassDescriptor*) {}
void PDeferredLightingPBR::describeClass(PClassDescriptor*) {}

namespace {

// The order is relied on: light() asks for passes 0 and 1 by number, and m_tiledPassOfKind holds
// 2, 3 and 4 for the two probe kinds and the radiance volume.
const char* const kPassTypeNames[kPBRPassTypeCount] = {"GenerateAndCompositeLightingTiled", "GenerateLightingTiled",
                                                       "RenderLocalLightProbeTiled", "RenderGlobalLightProbeTiled",
                                                       "RenderRadianceVolumeTiled"};

// m_bytes has to hold kLightEntriesPerBuffer entries of m_entryBytes each, because packPBRLights
// limits the entries by their number and does not look at the buffer's size. The two names are the
// effect parameters that rebind looks up for the buffer and for its entry count.
struct PLightBufferShape {
    std::uint32_t m_bytes;
    std::uint32_t m_entryBytes;
    const char* m_parameter;
    const char* m_count;
};
// Indexed by the same buffer constants as m_lightBuffers and kBufferOfKind. A row out of order
// would give a buffer the entry stride and parameter names of another kind.
const PLightBufferShape kLightBufferShapes[kPBRLightBufferCount] = {
    {3072, kDirectionalEntryBytes, "DeferredDirectionalLightConstantBuffer", "NumDeferredDirectionalLights"},
    {10240, kLocalLightEntryBytes, "DeferredSpotLightConstantBuffer", "NumDeferredSpotLights"},
    {10240, kLocalLightEntryBytes, "DeferredPointLightConstantBuffer", "NumDeferredPointLights"},
    {7168, kAreaLightEntryBytes, "DeferredAreaRectangleLightConstantBuffer", "NumDeferredAreaRectangleLights"},
    {7168, kAreaLightEntryBytes, "DeferredAreaSphereLightConstantBuffer", "NumDeferredAreaSphereLights"},
    {7168, kAreaLightEntryBytes, "DeferredAreaDiscLightConstantBuffer", "NumDeferredAreaDiscLights"},
    {7168, kAreaLightEntryBytes, "DeferredAreaTubeLightConstantBuffer", "NumDeferredAreaTubeLights"}};

// The buffer a kind is packed into; kinds 7 to 9 have none.
constexpr std::int32_t kBufferOfKind[kDeferredLightKindCount] = {
    kPBRPointBuffer,        kPBRDirectionalBuffer, kPBRSpotBuffer, kPBRAreaDiscBuffer, kPBRAreaSphereBuffer,
    kPBRAreaRectangleBuffer, kPBRAreaTubeBuffer,    -1,             -1,                 -1};

// Name n is looked up into m_parameters[n], so the list has to follow the parameter enum. The
// three probe and volume counts also have to stay next to each other, as packPBRLights reaches
// them by adding 0 to 2 to the first.
const char* const kTiledPBRLightingParameterNames[PDeferredLightingTiledPBR::kParameterCount] = {
    "ColorBuffer",          "ShadowBuffer",          "SpecularRoughBuffer",           "LightDiffuseBuffer",
    "LightSpecularBuffer",  "NormalDepthBufferMS",   "DepthBufferMS",                 "ColorBufferMS",
    "SpecularRoughBufferMS", "DeferredLightingTileIDs", "NumDeferredLocalLightProbes", "NumDeferredGlobalLightProbes",
    "NumDeferredRadianceVolumes", "LightingDiffuseOutputBuffer", "LightingSpecularOutputBuffer",
    "RWLightingDiffuseOutputBuffer", "RWLightingSpecularOutputBuffer", "CompositeTarget", "TargetEyeIndex", "ViewportOrigin",
    "OutputViewportOffset", "HaveBackgroundLight"};

// Paired with PLightBinding's enum in the same way. The two read-write output names have to stay
// adjacent, diffuse first, since writeOutputBuffers takes them as two consecutive handles.
const char* const kLightParameterNames[PDeferredLightingTiledPBR::PLightBinding::kParameterCount] = {
    "ColorBuffer",   "ColorBufferMS",  "ShadowBuffer",      "SpecularRoughBuffer", "SpecularRoughBufferMS",
    "NormalDepthBuffer", "NormalDepthBufferMS", "DepthBufferMS", "DepthBuffer",     "InvProjXY",
    "RWLightingDiffuseOutputBuffer", "RWLightingSpecularOutputBuffer", "DeferredLightingTileIDs", "DeferredWorldTransform",
    "DeferredPos",   "DeferredDir",    "DeferredColor",     "DeferredHalfWidth",   "DeferredHalfHeight",
    "DeferredHalfDepth", "DeferredRadius", "DeferredSpotAngles", "DeferredAttenParams", "DeferredLog2ProbeRes",
    "DeferredSpecIbl", "DeferredDiffIbl", "DeferredDiffBuf", "DeferredShadowMask"};

// Writes exactly 12 bytes, which leaves the fourth float of a 16-byte row free for another value,
// such as the radius at offset 28 of an area light entry. Copying bytes also puts no alignment
// demand on the target.
void storeVector3(std::uint8_t* at, const Vector3& value) {
    const float values[3] = {value.getX(), value.getY(), value.getZ()};
    std::memcpy(at, values, sizeof values);
}

void storeFloat(std::uint8_t* at, float value) {
    std::memcpy(at, &value, sizeof value);
}

// A zero vector comes back as it is instead of being divided by its length of zero; (0, 0, 4)
// becomes (0, 0, 1).
Vector3 normalisedOrSelf(const Vector3& value) {
    const float size = Math::length(value);
    return size > 0.0f ? value * (1.0f / size) : value;
}

// The light's world matrix rebuilt from the record with its axes scaled.
Matrix4 scaledTransform(const PDeferredLightRecord& record, float x, float y, float z, const Vector3& offset = Vector3(0, 0, 0)) {
    // The axes get a w of 0 and the position a w of 1, so translation applies to points and not to
    // directions. The offset is added in world space and is not scaled, which lets the tube caps
    // be placed apart from their own size.
    return Matrix4(Vector4(record.axisX() * x, 0.0f), Vector4(record.axisY() * y, 0.0f), Vector4(record.axisZ() * z, 0.0f),
                   Vector4(record.position() + offset, 1.0f));
}

PResult writeVector(PMaterial* material, const PShaderParameterDefinition* parameter, const Vector4& value) {
    // Unpacked into a plain array so that exactly four floats, 16 bytes, are handed on, however
    // Vector4 stores them.
    const float values[4] = {value.getX(), value.getY(), value.getZ(), value.getW()};
    return setParameterValue(material, parameter, values, sizeof values);
}

// A texture value record into a parameter of one of the three texture kinds
// a probe's maps are bound to.
PResult writeProbeMap(PMaterial* material, const PShaderParameterDefinition* parameter,
                      const PShaderParameterCaptureBufferTextureCubeMap* value) {
    if (parameter == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    const std::uint32_t type = parameter->m_parameterType;
    // The record passed on is the cube map's for all three kinds; only other kinds are turned
    // away.
    if (type != kCaptureTexture2D && type != kCaptureTexture3D && type != kCaptureTextureCubeMap) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    return setParameterValue(material, parameter, value, sizeof *value);
}

// Accepts the same four kinds as the read-only branch of setBufferParameter, but takes a finished
// record, because a radiance volume hands out its probe buffer in that form.
PResult writeProbeBuffer(PMaterial* material, const PShaderParameterDefinition* parameter,
                         const PShaderParameterCaptureBufferStructuredBuffer* value) {
    if (parameter == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    const std::uint32_t type = parameter->m_parameterType;
    if (type != kParameterStructuredBuffer && type != kParameterRWStructuredBuffer && type != kParameterByteAddressBuffer &&
        type != kParameterRWByteAddressBuffer) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    return setParameterValue(material, parameter, value, sizeof *value);
}

PResult setTarget(PMaterial* material, const PShaderParameterDefinition* parameter, PRenderTarget* target) {
    // Point sampling gives the lighting shaders the stored texel. Blending neighbours would invent
    // depths and normals along the edges of objects.
    return setTextureParameter(material, parameter, getTargetTexture(target), getPointClampSampler());
}

}  // namespace

// Fills one entry in the layout shared by the four area light shapes: colour at 0, position at 16
// with the radius at 28, the normalised Z axis at 32, the three half-extent vectors at 48, 64 and
// 80, the ranges at 96 and 100, and the kind at 104. These offsets have to match the shader's
// constant buffer. The fourth float of the rows at 32 to 80 is not written.
void writeAreaLightEntry(std::uint8_t* entry, const PDeferredLightRecord& record) {
    const PLight* light = record.light;
    // A record without a light still gets an entry, with a radius and extents of zero.
    const float radius = light != nullptr ? light->m_areaRadius : 0.0f;
    const float halfWidth = light != nullptr ? light->m_areaHalfWidth : 0.0f;
    const float halfHeight = light != nullptr ? light->m_areaHalfHeight : 0.0f;
    const float halfDepth = light != nullptr ? light->m_areaHalfDepth : 0.0f;
    const float colour[4] = {record.color.getX(), record.color.getY(), record.color.getZ(), record.color.getW()};
    std::memcpy(entry, colour, sizeof colour);
    storeVector3(entry + 16, record.position());
    storeFloat(entry + 28, radius);
    // Just the direction is normalised. The extent vectors below keep the length of their axis, so
    // a scaled light grows: an X axis of length 2 with a half width of 3 gives a vector of length
    // 6.
    storeVector3(entry + 32, normalisedOrSelf(record.axisZ()));
    storeVector3(entry + 48, record.axisX() * halfWidth);
    storeVector3(entry + 64, record.axisY() * halfHeight);
    storeVector3(entry + 80, record.axisZ() * halfDepth);
    storeFloat(entry + 96, record.innerRange);
    storeFloat(entry + 100, record.outerRange);
    std::memcpy(entry + 104, &record.kind, sizeof record.kind);
}

PDeferredLightingTiledPBR::PDeferredLightingTiledPBR() {
    // The fallback record refers to the member map from the start, although the map gets its
    // texels later, in createNotReadyProbeMap.
    m_notReadyProbeValue.m_texture = &m_notReadyProbeMap;
    for (std::uint32_t index = 0; index < kPBRPassTypeCount; ++index) {
        m_passTypes[index] = findTechnique(kPassTypeNames[index]);
    }
    // Slots that the loop below does not reach stay at -1, which selectPBRLights reads as a type
    // that is not lit.
    std::fill(std::begin(m_kindOfLightType), std::end(m_kindOfLightType), -1);
    // The light types by registration index: point 0, directional 1,
    // ambient 2 (not lit), spot 3, the area lights 4 to 7, radiance volume
    // 8, local probe 9, global probe 10.
    const std::int32_t kinds[] = {kDeferredPointLight,      kDeferredDirectionalLight, -1,
                                  kDeferredSpotLight,       kDeferredAreaDiscLight,    kDeferredAreaSphereLight,
                                  kDeferredAreaRectangleLight, kDeferredAreaTubeLight, kDeferredRadianceVolume,
                                  kDeferredLocalLightProbe, kDeferredGlobalLightProbe};
    for (std::uint32_t index = 0; index < kLightTypeCount; ++index) {
        // The position in the list and the type's own index are kept apart: the first picks the
        // kind, the second the slot. A missing type or an index past the slots is passed over, and
        // selectPBRLights makes the same range test before it reads the table.
        if (const PLightType* type = getBuiltInLightType(index); type != nullptr && type->m_index < kLightTypeKindSlots) {
            m_kindOfLightType[type->m_index] = kinds[index];
        }
    }
    // Probes and volumes get passes of their own, 2 to 4. The other kinds share pass 1, which
    // reads the packed constant buffers, so dispatchProbes can tell from this number which records
    // it has to handle.
    for (std::uint32_t kind = 0; kind < kDeferredLightKindCount; ++kind) {
        m_tiledPassOfKind[kind] = kind == kDeferredLocalLightProbe    ? 2
                                  : kind == kDeferredGlobalLightProbe ? 3
                                  : kind == kDeferredRadianceVolume   ? 4
                                                                      : 1;
    }
}

PDeferredLightingPBR::PDeferredLightingPBR() {
    m_classDescriptor = getStaticClassDescriptor();
}

PDeferredLightingTiledPBR::~PDeferredLightingTiledPBR() {
    // Within a destructor this call runs this class's version, even if a derived class overrides
    // it.
    releaseResources();
}

// Can run before the destructor calls it again: deleteBuffer sets each slot to null, so a second
// pass finds no buffer to delete.
void PDeferredLightingTiledPBR::releaseResources() {
    for (std::uint32_t index : {kPBRSpotBuffer, kPBRPointBuffer, kPBRDirectionalBuffer, kPBRAreaRectangleBuffer, kPBRAreaSphereBuffer,
                                kPBRAreaDiscBuffer, kPBRAreaTubeBuffer}) {
        deleteBuffer(&m_lightBuffers[index].m_buffer);
    }
    deleteBuffer(&m_diffuseOutputBuffer);
    deleteBuffer(&m_specularOutputBuffer);
    releaseGBufferTargets(gBuffer());
    {
        // Held for the probe map alone, since deleteBuffer takes the lock itself for each buffer.
        PDeviceContextLockGuard lock;
        m_notReadyProbeMap.releaseResources();
    }
    for (PMeshInstance*& mesh : m_emissiveBinding.m_meshes) {
        releasePositionMesh(&mesh);
    }
    releaseBaseResources();
}

// Asks for the light and shadow materials that updateMaterials needs before it rebinds. The
// emissive material is left out of the test, as only the visible shapes of area lights depend on
// it.
bool PDeferredLightingTiledPBR::isActive() const {
    return PPostEffectBase::isActive() && m_renderLightMaterial != nullptr && m_renderLightMaterial->m_effectVariant != nullptr &&
           m_renderShadowMaterial != nullptr && m_renderShadowMaterial->m_effectVariant != nullptr;
}

// The rows hold the addresses of the target members, so creating, naming and releasing through
// this table changes the members themselves. A target added here also has to join the list in
// resize, which is kept separately.
std::array<PGBufferTarget, 7> PDeferredLightingTiledPBR::gBuffer() {
    return {{{&m_diffuseTarget, "RGBA8", false, "DeferredPBR: Diffuse Light", "Diffuse Light"},
             {&m_specularTarget, "RGBA8", false, "DeferredPBR: Specular Light", "Specular Light"},
             {&m_normalDepthTarget, "RGBA8", true, "DeferredPBR: Normal depth", "Deferred NormalDepth"},
             {&m_colorTarget, "RGBA8", true, "DeferredPBR: Color Buffer", "Deferred Color"},
             {&m_specularRoughnessTarget, "RGBA8", true, "DeferredPBR: Spec/Roughness", "Deferred SpecularRoughness"},
             {&m_shadowTarget, "RGBA8", false, "DeferredPBR: Shadow", "Deferred Shadow"},
             {&m_depthTarget, "DEPTH24S8", true, "DeferredPBR: Depth", "Deferred Depth"}}};
}

void PDeferredLightingTiledPBR::createNotReadyProbeMap() {
    PTextureFormatBase* format = findTextureFormat("RGBA8");
    // Also makes repeated calls harmless, since a map that exists is kept. Without a format usable
    // for cube maps the map stays unmade and initialize carries on.
    if (m_notReadyProbeMap.isCreated() || format == nullptr || (format->m_flags & PTextureFormatBase::kFlagUsableCubeMap) == 0) {
        return;
    }
    m_notReadyProbeMap.m_size = 1;
    m_notReadyProbeMap.m_format = format;
    m_notReadyProbeMap.m_mipmapCount = 0;
    m_notReadyProbeMap.m_maxMipLevel = 0;
    // A face of one texel has no smaller levels to generate.
    m_notReadyProbeMap.m_textureFlags &= ~PTextureCommonBase::kFlagAutomaticMipmaps;
    // One texel of each face.
    const std::uint8_t black[6 * 4] = {};
    PDeviceContextLockGuard lock;
    // Without a device nothing is made; nothing is drawn then either.
    if (m_notReadyProbeMap.create(black, true, false, false) == ZE_RESULT_NO_ERROR) {
        m_notReadyProbeMap.m_created = 1;
    }
}

const PShaderParameterCaptureBufferTextureCubeMap* PDeferredLightingTiledPBR::probeMapOrBlack(
    const PShaderParameterCaptureBufferTextureCubeMap* map) const {
    // Looks at the record's texture and not at the record, so callers have to pass a record that
    // is not null. For a light without a probe, bindLightParameters passes the empty probe map,
    // which serves that purpose.
    return map->m_texture != nullptr ? map : &m_notReadyProbeValue;
}

PResult PDeferredLightingTiledPBR::createAreaMeshes() {
    PCluster* cluster = getPostProcessingCluster();
    PMeshInstance** meshes = m_emissiveBinding.m_meshes;
    // Each mesh is made only when its slot is empty, so calling initialize again keeps the meshes
    // that exist.
    if (meshes[kAreaMeshRectangle] == nullptr) {
        meshes[kAreaMeshRectangle] = createAreaRectangleMesh(cluster);
    }
    if (meshes[kAreaMeshSphere] == nullptr) {
        meshes[kAreaMeshSphere] = createAreaSphereMesh(cluster);
    }
    if (meshes[kAreaMeshDisc] == nullptr) {
        meshes[kAreaMeshDisc] = createAreaDiscMesh(cluster);
    }
    if (meshes[kAreaMeshTubeSide] == nullptr) {
        meshes[kAreaMeshTubeSide] = createAreaTubeSideMesh(cluster);
    }
    if (meshes[kAreaMeshTubeCapNegative] == nullptr) {
        meshes[kAreaMeshTubeCapNegative] = createAreaTubeCapMesh(cluster, -1.0f);
    }
    if (meshes[kAreaMeshTubeCapPositive] == nullptr) {
        meshes[kAreaMeshTubeCapPositive] = createAreaTubeCapMesh(cluster, 1.0f);
    }
    // One loop checks the six slots after all creators have run. The meshes share the emissive
    // material set, which is still without this class's material here; rebind puts it in at index
    // 0, so the meshes need no update when materials change.
    for (PMeshInstance* mesh : m_emissiveBinding.m_meshes) {
        if (mesh == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        mesh->m_materialSet = &m_emissiveBinding.m_materialSet.m_set;
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PDeferredLightingTiledPBR::initialize(std::uint32_t width, std::uint32_t height) {
    replaceZeroSize(&width, &height);
    m_computeSupported = deviceHasCompute();
    // The old targets go before the new ones are made, so a repeated call does not hold both sets
    // at once.
    releaseGBufferTargets(gBuffer());
    PResult result = createGBufferTargets(gBuffer(), width, height);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The steps stop at the first failure. The output buffers come last because they are also
    // written into any materials that exist by then.
    if ((result = validateGBuffer(m_depthTarget, m_shadowTarget, {m_normalDepthTarget, m_colorTarget, m_specularRoughnessTarget},
                                  {m_diffuseTarget, m_specularTarget})) != ZE_RESULT_NO_ERROR ||
        (result = createLightVolumes()) != ZE_RESULT_NO_ERROR || (result = createAreaMeshes()) != ZE_RESULT_NO_ERROR ||
        (result = createPBROutputBuffers(width, height)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    createNotReadyProbeMap();
    for (std::uint32_t index = 0; index < kPBRLightBufferCount; ++index) {
        // These buffers do not depend on the screen size and are kept when initialize runs again.
        // Having several copies lets packing fill one while the GPU may still read another.
        if (m_lightBuffers[index].m_buffer == nullptr) {
            m_lightBuffers[index].m_buffer = makeConstantBuffer(kLightBufferShapes[index].m_bytes, kPBRLightBufferCopies);
            if (m_lightBuffers[index].m_buffer == nullptr) {
                return ZE_RESULT_OUT_OF_MEMORY;
            }
        }
    }
    nameGBufferTargets(gBuffer());
    // This can switch the tiled path off but not on. Without compute support light() falls back to
    // drawLightsClassic.
    m_tiledEnabled = m_tiledEnabled && m_computeSupported;
    PMeshInstance* triangle = getFullScreenMeshInstance();
    // Needs the sphere and cone that createLightVolumes made above. They limit the shading to the
    // reach of a light and get their size in bindLightParameters, while kinds without such a bound
    // use the full-screen triangle.
    m_passTable[kDeferredPointLight] = {m_sphereMesh, findTechnique("ShadowPointLight"), findTechnique("RenderPointLight")};
    m_passTable[kDeferredDirectionalLight] = {triangle, findTechnique("ShadowDirectionalLight"), findTechnique("RenderDirectionalLight")};
    m_passTable[kDeferredSpotLight] = {m_coneMesh, findTechnique("ShadowSpotLight"), findTechnique("RenderSpotLight")};
    const char* const fullScreenPasses[] = {"RenderAreaDiscLight",  "RenderAreaSphereLight",  "RenderAreaRectangleLight",
                                            "RenderAreaTubeLight",  "RenderLocalLightProbe", "RenderGlobalLightProbe",
                                            "RenderRadianceVolume"};
    // The names start at the area disc light, so kinds 3 to 9 read names 0 to 6, and the list has
    // to keep the order of the kinds. These kinds have no shadow pass.
    for (std::uint32_t kind = kDeferredAreaDiscLight; kind < kDeferredLightKindCount; ++kind) {
        m_passTable[kind] = {triangle, nullptr, findTechnique(fullScreenPasses[kind - kDeferredAreaDiscLight])};
    }
    return PPostEffectBase::initialize(0, 0);
}

PResult PDeferredLightingTiledPBR::writeOutputBuffers(PMaterial* material, bool readOnlyToo) {
    // The single-light material comes from another effect than the lighting material, so it needs
    // the handles of its own binding. The read-only parameters are looked up in m_parameters
    // alone, which is why readOnlyToo goes with the lighting material.
    const PShaderParameterDefinition* const* handles =
        material == m_lightBinding.m_material ? m_lightBinding.m_parameters + PLightBinding::kRWLightingDiffuseOutputBuffer : nullptr;
    const PShaderParameterDefinition* rwDiffuse = handles != nullptr ? handles[0] : m_parameters[kRWLightingDiffuseOutputBuffer];
    const PShaderParameterDefinition* rwSpecular = handles != nullptr ? handles[1] : m_parameters[kRWLightingSpecularOutputBuffer];
    PResult result = setBufferParameter(material, rwDiffuse, m_diffuseOutputBuffer, true);
    if (result == ZE_RESULT_NO_ERROR) {
        result = setBufferParameter(material, rwSpecular, m_specularOutputBuffer, true);
    }
    if (result == ZE_RESULT_NO_ERROR && readOnlyToo) {
        // The lighting material both fills the buffers in its compute passes and reads them back
        // in the composite, so it takes each buffer twice.
        result = setBufferParameter(material, m_parameters[kLightingDiffuseOutputBuffer], m_diffuseOutputBuffer, false);
    }
    if (result == ZE_RESULT_NO_ERROR && readOnlyToo) {
        result = setBufferParameter(material, m_parameters[kLightingSpecularOutputBuffer], m_specularOutputBuffer, false);
    }
    return result;
}

PResult PDeferredLightingTiledPBR::createPBROutputBuffers(std::uint32_t width, std::uint32_t height) {
    // A size of zero means that the buffers stay as they are and are just written into the
    // materials, which is how rebind uses this method.
    if (width != 0 && height != 0) {
        // One element of 8 bytes for each pixel: 1920 x 1080 gives 2,073,600 elements, about 16.6
        // million bytes per buffer. Only the product is compared below, so a change of shape with
        // the same number of pixels keeps the buffers.
        const std::uint32_t elements = width * height;
        for (PStructuredBuffer** buffer : {&m_diffuseOutputBuffer, &m_specularOutputBuffer}) {
            if (*buffer != nullptr && (*buffer)->m_elementCount == elements) {
                continue;
            }
            deleteBuffer(buffer);
            if ((*buffer = makeStructuredBuffer(elements, 8, 0)) == nullptr) {
                return ZE_RESULT_OUT_OF_MEMORY;
            }
        }
    }
    // Either material may still be missing when initialize calls this; rebind calls it again once
    // they are made.
    PResult result = m_lightingMaterial != nullptr ? writeOutputBuffers(m_lightingMaterial, true) : ZE_RESULT_NO_ERROR;
    if (result == ZE_RESULT_NO_ERROR && m_lightBinding.m_material != nullptr) {
        result = writeOutputBuffers(m_lightBinding.m_material, false);
    }
    return result;
}

PResult PDeferredLightingTiledPBR::rebind(PEffectVariant* effect) {
    // createLightVolumes makes both meshes during initialize, so their absence shows that it has
    // not got that far.
    if (m_sphereMesh == nullptr || m_coneMesh == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    PResult result = bindBaseParameters(effect);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    PCluster* cluster = getPostProcessingCluster();
    // The single lights, probes and volumes.
    PLightBinding& light = m_lightBinding;
    // The source material's state is kept so that ownMaterialsChanged can later tell whether the
    // copy made below is out of date.
    captureMaterialState(light.m_state, m_renderLightMaterial);
    PEffectVariant* lightEffect = m_renderLightMaterial->m_effectVariant;
    // Drawing takes the material from the set, so a recreated material has to be put there at
    // once; otherwise the set would still hold the old one.
    if ((result = recreateMaterial(&light.m_material, cluster, lightEffect, m_renderLightMaterial)) != ZE_RESULT_NO_ERROR ||
        (result = light.m_materialSet.m_set.setMaterial(0, light.m_material)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The handles belong to this effect variant and are looked up again each time the material is
    // made.
    for (std::uint32_t index = 0; index < PLightBinding::kParameterCount; ++index) {
        light.m_parameters[index] = findMaterialParameter(lightEffect, kLightParameterNames[index]);
    }
    if ((result = bindSamplers(light.m_material, lightEffect)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The shapes of area lights, when there is an effect for them.
    if (m_renderLightEmissiveMaterial != nullptr && m_renderLightEmissiveMaterial->m_effectVariant != nullptr) {
        PEmissiveBinding& emissive = m_emissiveBinding;
        PEffectVariant* emissiveEffect = m_renderLightEmissiveMaterial->m_effectVariant;
        captureMaterialState(emissive.m_state, m_renderLightEmissiveMaterial);
        if ((result = recreateMaterial(&emissive.m_material, cluster, emissiveEffect, m_renderLightEmissiveMaterial)) !=
                ZE_RESULT_NO_ERROR ||
            (result = emissive.m_materialSet.m_set.setMaterial(0, emissive.m_material)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
        emissive.m_worldTransform = findMaterialParameter(emissiveEffect, "DeferredWorldTransform");
        emissive.m_color = findMaterialParameter(emissiveEffect, "DeferredColor");
    }
    // The shadow parameters; a shadow material that cannot be made is left
    // missing.
    PShadowMaterialBinding& shadow = m_shadowMaterialBinding;
    // Unlike the light and emissive materials above, a failure here does not end the rebinding.
    // The pointer is cleared so that the steps below see a missing material, and
    // bindShadowParameters is still called, with null.
    if (recreateMaterial(&shadow.m_material, cluster, m_renderShadowMaterial->m_effectVariant, m_renderShadowMaterial) !=
        ZE_RESULT_NO_ERROR) {
        shadow.m_material = nullptr;
    }
    if (shadow.m_material != nullptr &&
        (result = bindSamplers(shadow.m_material, m_renderShadowMaterial->m_effectVariant)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Taken even if the shadow material could not be made, so that a later change to its source is
    // noticed.
    captureMaterialState(shadow.m_state, m_renderShadowMaterial);
    if ((result = bindShadowParameters(m_shadowBinding, shadow.m_material)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    for (std::uint32_t index = 0; index < kParameterCount; ++index) {
        m_parameters[index] = findMaterialParameter(effect, kTiledPBRLightingParameterNames[index]);
    }
    for (std::uint32_t index = 0; index < kPBRLightBufferCount; ++index) {
        PLightBuffer& buffer = m_lightBuffers[index];
        for (auto [handle, name] : {std::pair{&buffer.m_parameter, kLightBufferShapes[index].m_parameter},
                                    std::pair{&buffer.m_count, kLightBufferShapes[index].m_count}}) {
            *handle = findMaterialParameter(effect, name);
            // A parameter that is not found is logged and keeps a null handle, but the rebinding
            // goes on. For the buffer itself, setConstantBufferParameter takes a null handle as
            // nothing to write.
            if (*handle == nullptr) {
                logPrintf(2, "Can't find parameter %s\n", name);
            }
        }
    }
    // The materials just made hold no output buffers yet. The zero size writes the existing ones
    // into them without making new ones.
    return createPBROutputBuffers(0, 0);
}

PResult PDeferredLightingTiledPBR::updateMaterials() {
    PEffectVariant* effect = getEffect();
    // A missing effect or material is no error: the rebinding is put off until a call finds all of
    // them, and the base is updated either way.
    if (effect != nullptr && m_renderLightMaterial != nullptr && m_renderLightMaterial->m_effectVariant != nullptr &&
        m_renderShadowMaterial != nullptr && m_renderShadowMaterial->m_effectVariant != nullptr) {
        if (PResult result = rebind(effect); result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return PPostEffectBase::updateMaterials();
}

PResult PDeferredLightingTiledPBR::resize(std::uint32_t width, std::uint32_t height) {
    if (m_initialized) {
        // The targets and the per-pixel output buffers have to change together, because the
        // compute passes take their group count from the depth texture and write into those
        // buffers.
        for (PRenderTarget* target : {m_diffuseTarget, m_specularTarget, m_colorTarget, m_normalDepthTarget, m_specularRoughnessTarget,
                                      m_shadowTarget, m_depthTarget}) {
            if (PResult result = resizeRenderTarget(target, width, height); result != ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
        if (PResult result = createPBROutputBuffers(width, height); result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return PPostEffectBase::resize(width, height);
}

PResult PDeferredLightingTiledPBR::bindGBuffer(PRenderer& renderer, bool keepDepth) {
    // The slot order, colour, normal and depth, then specular and roughness, is what the shaders
    // that fill the G-buffer have to write to.
    PResult result = bindColourSlot(renderer, m_colorTarget, 0);
    if (result == ZE_RESULT_NO_ERROR) {
        result = bindColourSlot(renderer, m_normalDepthTarget, 1);
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = bindColourSlot(renderer, m_specularRoughnessTarget, 2);
    }
    // keepDepth leaves the depth target that is bound now in place. Without a depth target of its
    // own, this passes null, which brings the default one back.
    if (result == ZE_RESULT_NO_ERROR && !keepDepth) {
        PRenderTargetBindingRecord binding;
        initRenderTargetBinding(binding, m_depthTarget, 0);
        result = renderer.setDepthTarget(m_depthTarget != nullptr ? &binding : nullptr);
    }
    return result;
}

// Has to run before the lighting reads these targets as textures, since Direct3D 11 does not allow
// a resource to be bound as an output and as a shader input at the same time.
PResult PDeferredLightingTiledPBR::unbindGBuffer(PRenderer& renderer) {
    for (std::uint32_t slot : {2u, 1u, 0u}) {
        if (PResult result = renderer.setColourTarget(nullptr, slot); result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return renderer.setDepthTarget(nullptr);
}

PResult PDeferredLightingTiledPBR::collectLightsFromWorld(PWorld* world, PDeferredLightFilter** lightFilter, const PCamera* camera,
                                                          const void* backgroundLight) {
    // selectLights has no argument for the background light, so the pointer travels through this
    // member while the base collects. It is cleared afterwards, also on failure, so that no
    // pointer from the caller outlives the call.
    m_backgroundLight = backgroundLight;
    const PResult result = PDeferredLightingBase::collectLightsFromWorld(world, lightFilter, camera);
    m_backgroundLight = nullptr;
    return result;
}

PResult PDeferredLightingTiledPBR::collectLightsFromCluster(PCluster* cluster, PDeferredLightFilter** lightFilter, const PCamera* camera,
                                                            const void* backgroundLight) {
    // The same hand-over as in collectLightsFromWorld, for the lights of one cluster.
    m_backgroundLight = backgroundLight;
    const PResult result = PDeferredLightingBase::collectLightsFromCluster(cluster, lightFilter, camera);
    m_backgroundLight = nullptr;
    return result;
}

void PDeferredLightingTiledPBR::selectLights(PLight* const* lights, std::uint32_t count, const PCamera* camera) {
    // Packing reads the records and their count, so selection has to finish first.
    selectPBRLights(lights, count, camera);
    // A buffer that was never made leaves the counts of the last packing.
    (void)packPBRLights(m_backgroundLight);
}

// Turns the collected lights into sorted records in three steps: filter into a local list, sort
// that list by kind, and fill the records in the sorted order. Without a camera no light is
// culled.
void PDeferredLightingTiledPBR::selectPBRLights(PLight* const* lights, std::uint32_t count, const PCamera* camera) {
    Vector4 planes[6];
    if (camera != nullptr) {
        camera->computeFrustumPlanes(planes);
    }
    struct PSelected {
        PLight* m_light;
        std::uint32_t m_kind;
    } selected[kDeferredLightRecordCount];
    std::uint32_t chosen = 0;
    // The limit is applied in the order the lights arrive, before sorting. When there are too
    // many, the late ones are dropped whatever their kind or intensity.
    for (std::uint32_t index = 0; index < count && chosen < kDeferredLightRecordCount; ++index) {
        PLight* light = lights[index];
        // The order of the tests matters: the type is checked before its index is read, and the
        // index before it is used on the table of kinds.
        if (light == nullptr || light->m_intensity == 0.0f || light->m_lightType == nullptr ||
            light->m_lightType->m_index >= kLightTypeKindSlots) {
            continue;
        }
        const std::int32_t kind = m_kindOfLightType[light->m_lightType->m_index];
        if (kind < 0) {
            continue;
        }
        // Only point and spot lights are tested against the frustum. The planes are filled in only
        // when there is a camera, which is why that is tested first.
        if (camera != nullptr && ((kind == kDeferredPointLight && !isPointLightVisible(*light, planes)) ||
                                  (kind == kDeferredSpotLight && !isSpotLightVisible(*light, planes)))) {
            continue;
        }
        selected[chosen++] = {light, static_cast<std::uint32_t>(kind)};
    }
    // Lights of one kind may change places: nothing relies on their order.
    std::sort(selected, selected + chosen, [](const PSelected& a, const PSelected& b) { return a.m_kind < b.m_kind; });
    // One counter runs through all the records, handed from light to light, and its final value
    // becomes the shadow channel count. Sorting therefore has to come before this loop, as the
    // order of the lights decides how the channels are given out.
    std::uint32_t channels = 0;
    for (std::uint32_t index = 0; index < chosen; ++index) {
        fillLightRecord(m_lightRecords[index], *selected[index].m_light, selected[index].m_kind, &channels);
    }
    m_lightRecordCount = chosen;
    m_shadowChannelCount = channels;
}

// Maps the next copy of all seven light buffers, writes the records into them, unmaps them and
// then updates counts and parameters. Buffers without lights take part too, so that the whole set
// moves on together.
PResult PDeferredLightingTiledPBR::packPBRLights(const void* backgroundLight) {
    std::uint8_t* mapped[kPBRLightBufferCount] = {};
    std::uint32_t copies[kPBRLightBufferCount] = {};
    std::uint32_t filled = 0;
    PResult result = ZE_RESULT_NO_ERROR;
    for (; filled < kPBRLightBufferCount; ++filled) {
        if ((result = mapNextCopy(m_lightBuffers[filled].m_buffer, &mapped[filled], &copies[filled])) != ZE_RESULT_NO_ERROR) {
            break;
        }
    }
    if (result != ZE_RESULT_NO_ERROR) {
        // filled is the index of the buffer that failed, so only those before it are unmapped: a
        // failure at 3 unmaps 2, 1 and 0. This calls unmap and not unmapCopy, so the copies
        // without contents do not become current.
        while (filled-- > 0) {
            (void)m_lightBuffers[filled].m_buffer->unmap(copies[filled]);
        }
        // The result mapNextCopy gives for a missing buffer is reported as insufficient
        // information; other failures pass through unchanged.
        return result == ZE_RESULT_NOT_INITIALIZED ? ZE_RESULT_INSUFFICIENT_INFORMATION : result;
    }
    std::uint32_t counts[kPBRLightBufferCount] = {};
    std::uint32_t probes[3] = {};
    bool background = false;
    const Matrix4 identity = Matrix4::identity();
    for (std::uint32_t index = 0; index < m_lightRecordCount; ++index) {
        const PDeferredLightRecord& record = m_lightRecords[index];
        if (record.kind >= kDeferredLightKindCount) {
            continue;
        }
        const std::int32_t buffer = kBufferOfKind[record.kind];
        if (buffer < 0) {
            // The local probe, global probe and radiance volume are kinds 7, 8 and 9, so a global
            // probe counts in probes[8 - 7]. They take no buffer entry, because dispatchProbes
            // binds each from its record.
            ++probes[record.kind - kDeferredLocalLightProbe];
            // A background light alone is not enough; there has to be a global probe among the
            // records as well.
            background = background || (record.kind == kDeferredGlobalLightProbe && backgroundLight != nullptr);
            continue;
        }
        std::uint32_t& used = counts[buffer];
        // A light past the limit gets no entry and is missing from the tiled pass, but its record
        // stays, so drawLightsClassic still draws it.
        if (used >= kLightEntriesPerBuffer) {
            continue;
        }
        // The count is read before it is raised: the third light of a buffer starts at twice the
        // entry size and leaves the count at 3.
        std::uint8_t* entry = mapped[buffer] + kLightBufferShapes[buffer].m_entryBytes * used++;
        if (buffer == kPBRDirectionalBuffer) {
            writeDirectionalEntry(entry, record, identity);
        } else if (buffer == kPBRSpotBuffer || buffer == kPBRPointBuffer) {
            writeLocalLightEntry(entry, record, identity);
        } else {
            writeAreaLightEntry(entry, record);
        }
    }
    // All buffers are unmapped even when one of them fails, since none may stay mapped. The first
    // failure is the result that is kept.
    for (std::uint32_t index = kPBRLightBufferCount; index-- > 0;) {
        const PResult unmapped = unmapCopy(m_lightBuffers[index].m_buffer, copies[index]);
        result = result != ZE_RESULT_NO_ERROR ? result : unmapped;
    }
    std::memcpy(m_packedCounts, counts, sizeof counts);
    // Stored ahead of the early return below, because light() chooses its path by these three
    // counts and does not ask whether the material was updated here.
    m_localProbeCount = probes[0];
    m_globalProbeCount = probes[1];
    m_radianceVolumeCount = probes[2];
    m_haveBackgroundLight = background;
    if (result != ZE_RESULT_NO_ERROR || m_lightingMaterial == nullptr) {
        return result;
    }
    for (std::uint32_t index = 0; index < kPBRLightBufferCount; ++index) {
        const PLightBuffer& buffer = m_lightBuffers[index];
        // Has to follow unmapCopy: the parameter record carries the buffer's current copy, and
        // before that it would still name the previous one.
        if ((result = setConstantBufferParameter(m_lightingMaterial, buffer.m_parameter, buffer.m_buffer)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
        result = setParameterValue(m_lightingMaterial, buffer.m_count, &counts[index], sizeof counts[index]);
        // A directional count that does not fit is passed over.
        if (result != ZE_RESULT_NO_ERROR && !(index == kPBRDirectionalBuffer && result == ZE_RESULT_ARGUMENT_OUT_OF_RANGE)) {
            return result;
        }
    }
    const std::uint32_t probeCounts[3] = {m_localProbeCount, m_globalProbeCount, m_radianceVolumeCount};
    for (std::uint32_t index = 0; index < 3; ++index) {
        if ((result = setParameterValue(m_lightingMaterial, m_parameters[kNumDeferredLocalLightProbes + index], &probeCounts[index],
                                        sizeof probeCounts[index])) != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Compares the source materials with the states that rebind captured. The emissive material is
// compared as well, although isActive does not ask for it.
bool PDeferredLightingTiledPBR::ownMaterialsChanged() const {
    return materialStateChanged(m_lightBinding.m_state, m_renderLightMaterial) ||
           materialStateChanged(m_emissiveBinding.m_state, m_renderLightEmissiveMaterial) ||
           materialStateChanged(m_shadowMaterialBinding.m_state, m_renderShadowMaterial);
}

// With a multisampled G-buffer and a single-sampled output, the call at the end of light() finds
// that the samples differ and draws nothing. The shapes are then drawn here against the input
// depth, provided that the depth was copied.
PResult PDeferredLightingTiledPBR::afterDepthCopy(PRenderer& renderer, PRenderTarget* inputDepth, PRenderTarget* output, bool copied) {
    // The shapes against a depth buffer of the output's samples.
    return copied && m_depthTarget->m_msaaType > 1 ? drawAreaLightShapes(renderer, output, inputDepth) : ZE_RESULT_NO_ERROR;
}

PResult PDeferredLightingTiledPBR::writeFrameParameters(PRenderer& renderer) {
    // Several targets appear twice, under a plain parameter and an MS one, so that a technique
    // reading either of them finds the same target.
    struct {
        const PShaderParameterDefinition* m_parameter;
        PRenderTarget* m_target;
    } const textures[] = {{m_parameters[kColorBuffer], m_colorTarget},
                          {m_parameters[kColorBufferMS], m_colorTarget},
                          {m_baseParameters[kDepthBuffer], m_depthTarget},
                          {m_parameters[kDepthBufferMS], m_depthTarget},
                          {m_baseParameters[kNormalDepthBuffer], m_normalDepthTarget},
                          {m_parameters[kNormalDepthBufferMS], m_normalDepthTarget},
                          {m_parameters[kSpecularRoughBuffer], m_specularRoughnessTarget},
                          {m_parameters[kSpecularRoughBufferMS], m_specularRoughnessTarget},
                          {m_parameters[kShadowBuffer], m_shadowTarget},
                          {m_parameters[kLightDiffuseBuffer], m_diffuseTarget},
                          {m_parameters[kLightSpecularBuffer], m_specularTarget}};
    PResult result = ZE_RESULT_NO_ERROR;
    for (const auto& texture : textures) {
        if ((result = setTarget(m_lightingMaterial, texture.m_parameter, texture.m_target)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    if ((result = writeCommonParameters(renderer, false)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Widened to 32 bits because the parameter is written as four bytes, which a bool would not
    // fill.
    const std::uint32_t background = m_haveBackgroundLight ? 1 : 0;
    if ((result = setParameterValue(m_lightingMaterial, m_parameters[kHaveBackgroundLight], &background, sizeof background)) !=
        ZE_RESULT_NO_ERROR) {
        return result;
    }
    PMaterial* lightMaterial = m_lightBinding.m_material;
    // The lighting material is complete at this point; what follows serves only the separate
    // material for single lights, probes and volumes.
    if (lightMaterial == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    const PShaderParameterDefinition* const* handles = m_lightBinding.m_parameters;
    struct {
        std::uint32_t m_parameter;
        PRenderTarget* m_target;
    } const lightTextures[] = {{PLightBinding::kColorBuffer, m_colorTarget},
                               {PLightBinding::kColorBufferMS, m_colorTarget},
                               {PLightBinding::kDepthBuffer, m_depthTarget},
                               {PLightBinding::kDepthBufferMS, m_depthTarget},
                               {PLightBinding::kNormalDepthBuffer, m_normalDepthTarget},
                               {PLightBinding::kNormalDepthBufferMS, m_normalDepthTarget},
                               {PLightBinding::kSpecularRoughBuffer, m_specularRoughnessTarget},
                               {PLightBinding::kSpecularRoughBufferMS, m_specularRoughnessTarget},
                               {PLightBinding::kShadowBuffer, m_shadowTarget}};
    for (const auto& texture : lightTextures) {
        if ((result = setTarget(lightMaterial, handles[texture.m_parameter], texture.m_target)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    const PCamera* camera = renderer.m_cameras[0];
    const Matrix4 projection = camera != nullptr ? camera->m_projectionMatrix : Matrix4::identity();
    // The reciprocals of the projection's x and y scale let a shader get from a screen position
    // and depth back to view space without inverting the whole matrix. A scale of 2 gives 0.5, and
    // without a camera the identity gives 1 for both.
    const float inverseProjection[4] = {1.0f / projection.getElem(0, 0), 1.0f / projection.getElem(1, 1), 0.0f, 0.0f};
    return setParameterValue(lightMaterial, handles[PLightBinding::kInvProjXY], inverseProjection, sizeof inverseProjection);
}

// Chooses between the debug views, the tiled path and the classic path. Selection and packing have
// to be done by now, as the records and counts are only read here.
PResult PDeferredLightingTiledPBR::light(PRenderer& renderer, PRenderTarget* output) {
    if (m_colorTarget == nullptr || m_normalDepthTarget == nullptr || m_specularRoughnessTarget == nullptr || m_shadowTarget == nullptr ||
        m_depthTarget == nullptr) {
        return ZE_RESULT_WRONG_TYPE;
    }
    setContextSwitches(output, true);
    if (m_lightingMaterial == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    // Comes before the choice of path, because the passes below depend on these textures and
    // values.
    PResult result = writeFrameParameters(renderer);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    const bool lightCount = m_debugType == getDeferredDebugType(1);
    const bool lightOnly = m_debugType == getDeferredDebugType(2);
    if (lightCount || lightOnly) {
        // The count view borrows slot 1 for its own technique, since dispatchTiled takes an index.
        // The kept technique has to go back before any return, or later frames would go on
        // counting lights.
        PSceneRenderPassType* kept = m_passTypes[1];
        if (lightCount) {
            m_passTypes[1] = findTechnique("RenderDeferredLightCount");
        }
        (void)dispatchTiled(renderer, 1);
        // Probes and volumes belong to the light-only view; the count view shows what the shared
        // pass counts.
        if (lightOnly) {
            (void)dispatchProbes(renderer);
        }
        m_passTypes[1] = kept;
        result = composite(renderer, output, lightCount ? "CompositeToScreenAddTiled" : "CopyToScreenAddTiled");
        // The output is unbound even when the composite failed, and the composite's own error
        // comes first.
        const PResult unbound = unbindOutput(renderer);
        return result != ZE_RESULT_NO_ERROR ? result : unbound;
    }
    if (m_tiledEnabled) {
        PTexture2D* outputTexture = getTargetTexture(output);
        // With no probes or volumes one compute pass can light the scene and write the output
        // directly. Otherwise the light has to be gathered in the output buffers first, since the
        // probe passes run after the shared pass and before the composite.
        if (m_localProbeCount + m_globalProbeCount + m_radianceVolumeCount == 0 && outputTexture != nullptr) {
            if (const PShaderParameterDefinition* target = m_parameters[kCompositeTarget]) {
                // Checked before the output texture is touched, as ensureUnorderedAccess may
                // release its resources and make them again.
                if (target->m_parameterType != kParameterRWTexture2D) {
                    return ZE_RESULT_INVALID_ARGUMENT;
                }
                (void)ensureUnorderedAccess(outputTexture);
                PShaderParameterCaptureBufferRWTexture2D record;
                record.m_texture = outputTexture;
                if ((result = setParameterValue(m_lightingMaterial, target, &record, sizeof record)) != ZE_RESULT_NO_ERROR) {
                    return result;
                }
            }
            (void)dispatchTiled(renderer, 0);
            // The shapes come after the lighting pass so that they lie over the finished image,
            // hidden where the scene's depth is nearer.
            return drawAreaLightShapes(renderer, output, m_depthTarget);
        }
        (void)dispatchTiled(renderer, 1);
        (void)dispatchProbes(renderer);
        if ((result = composite(renderer, output, "CompositeToScreenTiled")) != ZE_RESULT_NO_ERROR) {
            return result;
        }
        return drawAreaLightShapes(renderer, output, m_depthTarget);
    }
    // Each step needs the one before it: the lights fill the two targets, the composite reads
    // them, and the shapes go on top.
    if ((result = drawLightsClassic(renderer)) != ZE_RESULT_NO_ERROR ||
        (result = composite(renderer, output, "CompositeToScreen")) != ZE_RESULT_NO_ERROR ||
        (result = drawAreaLightShapes(renderer, output, m_depthTarget)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return renderer.setColourTarget(nullptr, 0);
}

PResult PDeferredLightingTiledPBR::dispatchTiled(PRenderer& renderer, std::uint32_t passIndex) {
    if (m_lightingMaterial == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    PTexture2D* depth = getTargetTexture(m_depthTarget);
    // The texture's size sets the number of groups, so nothing can be dispatched without it. At
    // 1920 x 1080 that is 240 x 135 = 32,400 groups.
    if (depth == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    if (PResult result = writeOutputBuffers(m_lightingMaterial, true); result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // dispatchCompute has no argument for the technique, so it has to be set on the renderer
    // first.
    renderer.m_sceneRenderPass = m_passTypes[passIndex];
    return renderer.dispatchCompute(m_lightingMaterial->m_effectVariant, m_lightingMaterial->m_parameterBuffer,
                                    groupsFor(depth->m_width), groupsFor(depth->m_height), 1);
}

// Runs one dispatch over the whole screen for each probe or volume, so the cost grows with their
// number. In light() it comes after the shared tiled pass, which writes the same two output
// buffers.
PResult PDeferredLightingTiledPBR::dispatchProbes(PRenderer& renderer) {
    PMaterial* material = m_lightBinding.m_material;
    if (material == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    PTexture2D* depth = getTargetTexture(m_depthTarget);
    if (depth == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    PResult result = writeOutputBuffers(material, false);
    for (std::uint32_t index = 0; index < m_lightRecordCount && result == ZE_RESULT_NO_ERROR; ++index) {
        const PDeferredLightRecord& record = m_lightRecords[index];
        // A kind out of range gets pass 0 and is skipped below, together with the kinds of pass 1,
        // which dispatchTiled has handled already.
        const std::uint32_t pass = record.kind < kDeferredLightKindCount ? m_tiledPassOfKind[record.kind] : 0;
        if (pass < 2 || pass > 4) {
            continue;
        }
        // The records share one material, so its parameters are rewritten just before each
        // dispatch. The first failure ends the loop.
        if ((result = bindLightParameters(record)) == ZE_RESULT_NO_ERROR) {
            renderer.m_sceneRenderPass = m_passTypes[pass];
            result = renderer.dispatchCompute(material->m_effectVariant, material->m_parameterBuffer, groupsFor(depth->m_width),
                                              groupsFor(depth->m_height), 1);
        }
    }
    return result;
}

PResult PDeferredLightingTiledPBR::composite(PRenderer& renderer, PRenderTarget* output, const char* technique) {
    // The output stays bound in slot 0 when this returns. The tiled path goes on drawing the
    // shapes into it, while the debug and classic paths empty the slot themselves.
    PResult result = bindColourSlot(renderer, output, 0);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The composite treats the whole output as one view that starts at its corner.
    const std::uint32_t eye = 0;
    const float origin[2] = {0.0f, 0.0f};
    if ((result = setParameterValue(m_lightingMaterial, m_parameters[kTargetEyeIndex], &eye, sizeof eye)) != ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(m_lightingMaterial, m_parameters[kOutputViewportOffset], origin, sizeof origin)) !=
            ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(m_lightingMaterial, m_parameters[kViewportOrigin], origin, sizeof origin)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    PSceneGuard scene(renderer, 0);
    // Nothing may be drawn unless the scene has opened. The end is called by hand on success,
    // because a destructor could not return its result.
    if ((result = scene.result()) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    renderer.m_sceneRenderPass = findTechnique(technique);
    if ((result = drawFullScreenTriangle(renderer, &m_materialSet)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return scene.end();
}

// Draws a mesh for each record into the diffuse and specular targets, which the composite then
// reads. Here the scene's depth comes from a texture and not from a bound depth target.
PResult PDeferredLightingTiledPBR::drawLightsClassic(PRenderer& renderer) {
    PResult result = ZE_RESULT_NO_ERROR;
    // Slots 2 and 3 and the depth target are emptied as well, as the lights read the G-buffer as
    // textures and it must not be bound for output meanwhile. The clear colour is black so that
    // the lights add up from zero.
    if ((result = bindColourSlot(renderer, m_diffuseTarget, 0)) != ZE_RESULT_NO_ERROR ||
        (result = bindColourSlot(renderer, m_specularTarget, 1)) != ZE_RESULT_NO_ERROR ||
        (result = renderer.setColourTarget(nullptr, 2)) != ZE_RESULT_NO_ERROR ||
        (result = renderer.setColourTarget(nullptr, 3)) != ZE_RESULT_NO_ERROR ||
        (result = renderer.setDepthTarget(nullptr)) != ZE_RESULT_NO_ERROR ||
        (result = renderer.setClearColour(0.0f, 0.0f, 0.0f, 0.0f)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    {
        // The inner block ends the guard's life before the two targets are unbound below.
        PSceneGuard scene(renderer, 1);
        if ((result = scene.result()) != ZE_RESULT_NO_ERROR) {
            return result;
        }
        for (std::uint32_t index = 0; index < m_lightRecordCount; ++index) {
            const PDeferredLightRecord& record = m_lightRecords[index];
            if (record.kind >= kDeferredLightKindCount) {
                continue;
            }
            const PDeferredLightPass& pass = m_passTable[record.kind];
            // A record without a light, or a kind without a mesh in the pass table, is passed over
            // and the remaining lights are still drawn.
            if (m_lightBinding.m_material == nullptr || record.light == nullptr || pass.m_mesh == nullptr) {
                continue;
            }
            if ((result = bindLightParameters(record)) != ZE_RESULT_NO_ERROR || (result = renderer.clear(8)) != ZE_RESULT_NO_ERROR) {
                return result;
            }
            renderer.m_sceneRenderPass = pass.m_renderPass;
            // Makes the mesh draw with the single-light material, whose parameters were written
            // just above, instead of one of its own.
            PMaterialSelectorMaterialSet selector(&m_lightBinding.m_materialSet.m_set);
            if ((result = renderMeshInstance(renderer, pass.m_mesh, &selector, nullptr, getFrameStamp(renderer))) != ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
        if ((result = scene.end()) != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    // Both targets have to leave the output slots here, since the composite reads them as textures
    // next.
    if ((result = renderer.setColourTarget(nullptr, 1)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return renderer.setColourTarget(nullptr, 0);
}

// Serves both drawLightsClassic and dispatchProbes. Every parameter is written for every kind,
// with zeros, a black map or an empty buffer where the light has nothing to give, because the
// material is shared and would otherwise keep values from the light before.
PResult PDeferredLightingTiledPBR::bindLightParameters(const PDeferredLightRecord& record) {
    PMaterial* material = m_lightBinding.m_material;
    const PShaderParameterDefinition* const* handles = m_lightBinding.m_parameters;
    const PLight* light = record.light;
    const float range = record.outerRange;
    // The outer angle is measured from the axis, so this is the radius of the cone's base: at 45
    // degrees the tangent is 1, and a range of 10 gives a radius of 10.
    const float coneSide = std::tan(record.outerConeAngle) * range;
    // Point lights scale the sphere evenly by their range, and spot lights scale the cone by its
    // base radius across and by the range along Z. The other kinds use the full-screen triangle
    // and keep their axes as they are.
    const Matrix4 transform = record.kind == kDeferredPointLight  ? scaledTransform(record, range, range, range)
                              : record.kind == kDeferredSpotLight ? scaledTransform(record, coneSide, coneSide, range)
                                                                  : scaledTransform(record, 1.0f, 1.0f, 1.0f);
    // Moves the angles slightly apart, so that a falloff between them has some width even when a
    // light sets both the same: 0.5 and 0.5 become about 0.499999 and 0.500001.
    const float inner = record.innerConeAngle - 0.000001f;
    const float outer = record.outerConeAngle + 0.000001f;
    const float halfWidth = light != nullptr ? light->m_areaHalfWidth : 0.0f;
    const float halfHeight = light != nullptr ? light->m_areaHalfHeight : 0.0f;
    const float halfDepth = light != nullptr ? light->m_areaHalfDepth : 0.0f;
    const float radius = light != nullptr ? light->m_areaRadius : 0.0f;
    const PPBR::PPBRRadianceVolume* volume = light != nullptr ? light->m_radianceVolume : nullptr;
    const PPBR::PPBRLightProbe* probe = light != nullptr ? light->m_lightProbe : nullptr;
    const std::uint32_t probeResolution = volume != nullptr ? volume->getLog2ProbeRes() : 0;
    // Stands in for the probe buffer of a light that has no radiance volume.
    const PShaderParameterCaptureBufferStructuredBuffer emptyBuffer;
    PResult result = ZE_RESULT_NO_ERROR;
    // The conditions are evaluated from left to right, so the first write that fails ends the
    // chain and its result is returned.
    if ((result = writeVector(material, handles[PLightBinding::kDeferredPos], record.transformC)) != ZE_RESULT_NO_ERROR ||
        (result = writeVector(material, handles[PLightBinding::kDeferredDir], record.transformB)) != ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(material, handles[PLightBinding::kDeferredWorldTransform], &transform, sizeof transform)) !=
            ZE_RESULT_NO_ERROR ||
        (result = writeVector(material, handles[PLightBinding::kDeferredColor], record.color)) != ZE_RESULT_NO_ERROR ||
        (result = writeVector(material, handles[PLightBinding::kDeferredSpotAngles],
                              Vector4(inner, outer, std::cos(inner), std::cos(outer)))) != ZE_RESULT_NO_ERROR ||
        (result = writeVector(material, handles[PLightBinding::kDeferredAttenParams],
                              Vector4(record.innerRange, record.outerRange, 0.0f, 0.0f))) != ZE_RESULT_NO_ERROR ||
        (result = writeVector(material, handles[PLightBinding::kDeferredShadowMask], record.shadowChannelMask())) !=
            ZE_RESULT_NO_ERROR ||
        (result = writeVector(material, handles[PLightBinding::kDeferredHalfWidth], Vector4(record.axisX() * halfWidth, 0.0f))) !=
            ZE_RESULT_NO_ERROR ||
        (result = writeVector(material, handles[PLightBinding::kDeferredHalfHeight], Vector4(record.axisY() * halfHeight, 0.0f))) !=
            ZE_RESULT_NO_ERROR ||
        (result = writeVector(material, handles[PLightBinding::kDeferredHalfDepth], Vector4(record.axisZ() * halfDepth, 0.0f))) !=
            ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(material, handles[PLightBinding::kDeferredRadius], &radius, sizeof radius)) != ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(material, handles[PLightBinding::kDeferredLog2ProbeRes], &probeResolution,
                                    sizeof probeResolution)) != ZE_RESULT_NO_ERROR ||
        (result = writeProbeMap(material, handles[PLightBinding::kDeferredSpecIbl],
                                probeMapOrBlack(probe != nullptr ? probe->getSpecularMap() : PPBR::getEmptyProbeMap()))) !=
            ZE_RESULT_NO_ERROR ||
        (result = writeProbeMap(material, handles[PLightBinding::kDeferredDiffIbl],
                                probeMapOrBlack(probe != nullptr ? probe->getDiffuseMap() : PPBR::getEmptyProbeMap()))) !=
            ZE_RESULT_NO_ERROR) {
        return result;
    }
    return writeProbeBuffer(material, handles[PLightBinding::kDeferredDiffBuf], volume != nullptr ? volume->getProbeBuffer() : &emptyBuffer);
}

PResult PDeferredLightingTiledPBR::drawAreaLightShapes(PRenderer& renderer, PRenderTarget* output, PRenderTarget* depth) {
    // Direct3D 11 needs a colour and a depth target that are bound together to have the same
    // number of samples. A mismatch therefore skips the shapes and is not reported as an error.
    if (depth == nullptr || output == nullptr || depth->m_msaaType != output->m_msaaType || !m_renderLights) {
        return ZE_RESULT_NO_ERROR;
    }
    // Looks for an area light first, so that a scene without one costs no target changes and no
    // scene. The range test relies on the area kinds, disc to tube, following each other.
    bool any = false;
    for (std::uint32_t index = 0; index < m_lightRecordCount && !any; ++index) {
        any = m_lightRecords[index].kind >= kDeferredAreaDiscLight && m_lightRecords[index].kind <= kDeferredAreaTubeLight;
    }
    if (!any) {
        return ZE_RESULT_NO_ERROR;
    }
    renderer.m_sceneRenderPass = findTechnique("RenderLightEmission");
    PResult result = bindColourSlot(renderer, output, 0);
    PRenderTargetBindingRecord binding;
    initRenderTargetBinding(binding, depth, 0);
    if (result != ZE_RESULT_NO_ERROR || (result = renderer.setDepthTarget(&binding)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    PSceneGuard scene(renderer, 0);
    if ((result = scene.result()) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    PEmissiveBinding& emissive = m_emissiveBinding;
    // All shapes use one material, so matrix and colour are written again before each draw. A
    // missing mesh counts as success and does not stop the other lights.
    auto draw = [&](const PDeferredLightRecord& record, PMeshInstance* mesh, const Matrix4& transform) {
        if (mesh == nullptr) {
            return ZE_RESULT_NO_ERROR;
        }
        PResult drawn = setParameterValue(emissive.m_material, emissive.m_worldTransform, &transform, sizeof transform);
        if (drawn == ZE_RESULT_NO_ERROR) {
            drawn = writeVector(emissive.m_material, emissive.m_color, record.color);
        }
        if (drawn == ZE_RESULT_NO_ERROR) {
            PMaterialSelectorMaterialSet selector(&emissive.m_materialSet.m_set);
            drawn = renderMeshInstance(renderer, mesh, &selector, nullptr, getFrameStamp(renderer));
        }
        return drawn;
    };
    for (std::uint32_t index = 0; index < m_lightRecordCount && result == ZE_RESULT_NO_ERROR; ++index) {
        const PDeferredLightRecord& record = m_lightRecords[index];
        const PLight* light = record.light;
        if (light == nullptr) {
            continue;
        }
        // A negative size would mirror the mesh and turn its winding round, so the shapes use
        // absolute values. The signed values still go to the shaders through the entries and the
        // single-light parameters.
        const float radius = std::fabs(light->m_areaRadius);
        const float halfWidth = std::fabs(light->m_areaHalfWidth);
        switch (record.kind) {
            case kDeferredAreaDiscLight:
                result = draw(record, emissive.m_meshes[kAreaMeshDisc], scaledTransform(record, radius, radius, radius));
                break;
            case kDeferredAreaSphereLight:
                result = draw(record, emissive.m_meshes[kAreaMeshSphere], scaledTransform(record, radius, radius, radius));
                break;
            // The rectangle takes its size from half width and half height; along Z the axis keeps
            // its own length.
            case kDeferredAreaRectangleLight:
                result = draw(record, emissive.m_meshes[kAreaMeshRectangle],
                              scaledTransform(record, halfWidth, std::fabs(light->m_areaHalfHeight), 1.0f));
                break;
            case kDeferredAreaTubeLight:
                // A tube is three draws: the side is stretched along X by the half width, while
                // the caps are scaled by the radius alone and moved to the ends, so they keep
                // their shape on a long tube. With a half width of 3 and unit axes they sit at -3
                // and +3 along X.
                result = draw(record, emissive.m_meshes[kAreaMeshTubeSide], scaledTransform(record, halfWidth, radius, radius));
                if (result == ZE_RESULT_NO_ERROR) {
                    result = draw(record, emissive.m_meshes[kAreaMeshTubeCapNegative],
                                  scaledTransform(record, radius, radius, radius, record.axisX() * -halfWidth));
                }
                if (result == ZE_RESULT_NO_ERROR) {
                    result = draw(record, emissive.m_meshes[kAreaMeshTubeCapPositive],
                                  scaledTransform(record, radius, radius, radius, record.axisX() * halfWidth));
                }
                break;
            // Point, spot and directional lights, probes and volumes have no visible shape.
            default:
                break;
        }
    }
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return scene.end();
}

}  // namespace PPostProcessing
}  // namespace Zizuz
