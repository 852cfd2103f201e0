// The classic deferred lighter: its G-buffer and buffers, the tiled and the
// light-volume paths, the debug views and the instant-light capture.
#include "engine/lighting/post_processing/deferred_lighting.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/d3d11/constant_buffer_d3d11.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/lighting/post_processing/deferred_lighting_buffers.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/material_selector.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/renderer/render_thread_identity.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/scene_settings.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "engine/rendering/texture_format.h"

namespace Zizuz {
namespace PPostProcessing {

using namespace PRendering;
using Math::Matrix4;
using Math::Vector4;

// Lights a scene from a G-buffer of colour, normal-depth, shadow and depth, by compute or by one
// drawn volume per light. The scene is drawn between bindGBuffer and unbindGBuffer, then light()
// either packs the light records into three constant buffers and dispatches over a per-pixel
// output buffer, or draws the volumes into the light target, and composites the result. An
// optional capture collects instant lights first; its valid flag decides whether light() runs a
// second dispatch and whether renderLightScattering draws anything. Materials, parameter handles,
// buffers and the technique choice are shared state, so initialize and updateMaterials have to
// come before lighting.
ZIZUZ_DEFINE_CLASS(PDeferredLightingD3D11, PClassDescriptorAbstract, PDeferredLightingNonPBRBase, "PDeferredLightingD3D11")
ZIZUZ_DEFINE_CLASS(PDeferredLighting, PPostEffectClassDescriptor, PDeferredLightingD3D11, "PDeferredLighting")
void PDeferredLightingD3D11::describeClass(PClassDescriptor*) {}
void PDeferredLighting::describeClass(PClassDescriptor*) {}

namespace {

// The order must match PPerLightParameter, because updateMaterials stores the handle found for
// name i at index i. Swapping two names here without the enum would send, say, the light's
// position into the direction parameter with no error.
const char* const kPerLightNames[PDeferredLightingTiled::kPerLightParameterCount] = {
    "DeferredWorldTransform", "DeferredPos", "DeferredDir", "DeferredColor", "DeferredSpotAngles", "DeferredAttenParams",
    "DeferredShadowMask"};

// Matched to PParameter by position: "ColorBuffer" is index 0 and "CompositeTarget" index 20, the
// last before kParameterCount. A new name has to go in at the same place in both lists.
const char* const kTiledLightingParameterNames[PDeferredLightingTiled::kParameterCount] = {
    "ColorBuffer", "ShadowBuffer", "LightBuffer", "NormalDepthBufferMS", "DepthBufferMS", "ColorBufferMS",
    "DeferredAmbientColor", "DeferredSpotLightConstantBuffer", "DeferredPointLightConstantBuffer",
    "DeferredDirectionalLightConstantBuffer", "NumDeferredSpotLights", "NumDeferredPointLights", "NumDeferredDirectionalLights",
    "LightingOutputBuffer", "RWLightingOutputBuffer", "RWScatteredLightingOutputBuffer", "DeferredInstantLights",
    "DeferredInstantIntensity", "DeferredInstantScatteringIntensity", "DeferredLightCount", "CompositeTarget"};

PSceneRenderPassType* techniqueOf(const char* name) {
    return findTechnique(name);
}

}  // namespace

// GenerateLightingTiled is the standing technique for tiledDispatch. light() swaps m_tiledPassType
// for a single dispatch in some modes and puts this one back afterwards.
PDeferredLightingTiled::PDeferredLightingTiled() : m_tiledPassType(techniqueOf("GenerateLightingTiled")) {}

// The body runs after the base constructors, so this descriptor is the one a PDeferredLighting
// ends up with, whatever they stored before.
PDeferredLighting::PDeferredLighting() {
    m_classDescriptor = getStaticClassDescriptor();
}

// The lighter's own buffers and targets go first, then what the base holds. Both calls run in the
// body, while the members whose addresses they use are still alive.
PDeferredLightingTiled::~PDeferredLightingTiled() {
    releaseBuffersAndTargets();
    releaseBaseResources();
}

// Also called at the start of initialize, so it has to cope with a lighter that has built nothing
// yet or only part of its resources. A buffer or target added to the class needs its release here,
// or a second initialize would leak the first one.
void PDeferredLightingTiled::releaseBuffersAndTargets() {
    deleteBuffer(&m_spotLightBuffer);
    deleteBuffer(&m_pointLightBuffer);
    deleteBuffer(&m_directionalLightBuffer);
    deleteBuffer(&m_lightingOutputBuffer);
    deleteBuffer(&m_scatteredLightingOutputBuffer);
    releaseOwnRenderTarget(getPostProcessingCluster(), &m_instantCaptureTarget);
    deleteBuffer(&m_instantLightBuffer);
    deleteBuffer(&m_instantLightCountBuffer);
    // The count belongs to the buffer just deleted. Were the flag left set, light() would dispatch
    // instant lights from a count that no capture had written.
    m_instantCountValid = false;
    releaseGBufferTargets(gBuffer());
}

// The table holds the addresses of the target members, not the targets, so the creating helper can
// fill them in and the same table serves creation, naming and release. It is rebuilt on each call
// and is only usable while this object lives.
std::array<PGBufferTarget, 5> PDeferredLightingTiled::gBuffer() {
    return {{{&m_lightTarget, "RGBA16F", false, "Deferred: Light", nullptr},
             {&m_normalDepthTarget, "RGBA8", true, "Deferred: Normal Depth", "Deferred NormalDepth"},
             {&m_colorTarget, "RGBA8", true, "Deferred: Color", "Deferred Color"},
             {&m_shadowTarget, "RGBA8", false, "Deferred: Shadow", "Deferred Shadow"},
             {&m_depthTarget, "DEPTH24S8", true, "Deferred: Depth", "Deferred Depth"}}};
}

// Builds everything that depends on the device or the size, and stops at the first failure. What
// was built up to then stays in the members, where the destructor or the next initialize releases
// it, so callers need no cleanup of their own.
PResult PDeferredLightingTiled::initialize(std::uint32_t width, std::uint32_t height) {
    // Comes before any use of the size, so the G-buffer and the output buffers are made with the
    // same replaced values.
    replaceZeroSize(&width, &height);
    m_computeSupported = deviceHasCompute();
    releaseBuffersAndTargets();
    PResult result = createGBufferTargets(gBuffer(), width, height);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Runs as soon as the targets exist, so an unsuitable set ends the call before the volumes and
    // light buffers are made.
    if ((result = validateGBuffer(m_depthTarget, m_shadowTarget, {m_normalDepthTarget, m_colorTarget}, {m_lightTarget})) !=
        ZE_RESULT_NO_ERROR) {
        return result;
    }
    if ((result = createLightVolumes()) != ZE_RESULT_NO_ERROR ||
        (result = createLightingOutputBuffers(width, height)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // A small fixed-size target that gives the capture pass something to draw into. The lights
    // themselves are collected in m_instantLightBuffer, so its size does not follow the screen and
    // resize leaves it alone.
    m_instantCaptureTarget =
        createRenderTarget(getPostProcessingCluster(), kInstantCaptureSize, kInstantCaptureSize, findTextureFormat("RGBA8"), 0, 0, &result);
    if (m_instantCaptureTarget == nullptr) {
        // Creation can give null without an error code. Returning result alone would then report
        // success with no target, so out of memory stands in.
        return result != ZE_RESULT_NO_ERROR ? result : ZE_RESULT_OUT_OF_MEMORY;
    }
    (void)createTextureResources(getTargetTexture(m_instantCaptureTarget));
    // Each light buffer has kLightBufferCopies, that is 8, copies. packLights moves to the next
    // copy on each packing, so new entries do not overwrite those handed to the previous dispatch.
    m_spotLightBuffer = makeConstantBuffer(kLocalLightBufferBytes, kLightBufferCopies);
    m_pointLightBuffer = makeConstantBuffer(kLocalLightBufferBytes, kLightBufferCopies);
    m_directionalLightBuffer = makeConstantBuffer(kDirectionalLightBufferBytes, kLightBufferCopies);
    if (m_spotLightBuffer == nullptr || m_pointLightBuffer == nullptr || m_directionalLightBuffer == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    if (m_computeSupported) {
        // Room for 16384 lights of 160 bytes, 2621440 bytes in all. The counter flag gives the
        // buffer the hidden counter that beginInstantLightCapture resets and
        // endInstantLightCapture copies out.
        m_instantLightBuffer = makeStructuredBuffer(kInstantLightCapacity, kInstantLightEntryBytes, PStructuredBufferBase::kFlagCounter);
        // Four elements of 4 bytes, 16 bytes in all. Direct3D 11 copies a structure count as one
        // 32-bit value, and this buffer is where shaders then read the number of instant lights.
        m_instantLightCountBuffer = makeStructuredBuffer(4, 4, PStructuredBufferBase::kFlagArgumentBuffer);
        if (m_instantLightBuffer == nullptr || m_instantLightCountBuffer == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        m_instantCountValid = false;
    }
    nameGBufferTargets(gBuffer());
    // Both switches can only be turned off here. Without compute, light() falls through to the
    // light volumes; a switch cleared this way stays off on later calls unless something sets it
    // again.
    m_tiledEnabled = m_tiledEnabled && m_computeSupported;
    m_instantLightsEnabled = m_instantLightsEnabled && m_computeSupported;
    PMeshInstance* triangle = getFullScreenMeshInstance();
    // Indexed by light kind, with the mesh first, then the shadow and the lighting technique. The
    // sphere and cone come from createLightVolumes, so the table has to be filled after that call.
    // A directional light has no bounds and gets the full-screen triangle.
    m_passTable[kDeferredPointLight] = {m_sphereMesh, techniqueOf("ShadowPointLight"), techniqueOf("RenderPointLight")};
    m_passTable[kDeferredDirectionalLight] = {triangle, techniqueOf("ShadowDirectionalLight"), techniqueOf("RenderDirectionalLight")};
    m_passTable[kDeferredSpotLight] = {m_coneMesh, techniqueOf("ShadowSpotLight"), techniqueOf("RenderSpotLight")};
    return PPostEffectBase::initialize(0, 0);
}

// Remakes the two per-pixel buffers for a new size. A zero width or height drops the old ones,
// makes no new ones and is not an error.
PResult PDeferredLightingTiled::createLightingOutputBuffers(std::uint32_t width, std::uint32_t height) {
    deleteBuffer(&m_lightingOutputBuffer);
    deleteBuffer(&m_scatteredLightingOutputBuffer);
    if (width != 0 && height != 0) {
        // One 8-byte entry a pixel: 1920 x 1080 gives 2073600 entries, or 16588800 bytes, for each
        // of the two buffers.
        m_lightingOutputBuffer = makeStructuredBuffer(width * height, 8, 0);
        m_scatteredLightingOutputBuffer = makeStructuredBuffer(width * height, 8, 0);
        if (m_lightingOutputBuffer == nullptr || m_scatteredLightingOutputBuffer == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    // The material's parameters still refer to the deleted buffers, so they are rewritten at once.
    // During a first initialize there may be no material yet; packAndDispatch writes them again
    // before its dispatch, so nothing is lost.
    return m_lightingMaterial != nullptr ? writeOutputBufferParameters() : ZE_RESULT_NO_ERROR;
}

// The lighting buffer goes in under two names, passed true for the writable one and false for the
// read-only one. The scattered buffer has just a writable name.
PResult PDeferredLightingTiled::writeOutputBufferParameters() {
    PResult result = setBufferParameter(m_lightingMaterial, m_parameters[kRWLightingOutputBuffer], m_lightingOutputBuffer, true);
    if (result == ZE_RESULT_NO_ERROR) {
        result = setBufferParameter(m_lightingMaterial, m_parameters[kRWScatteredLightingOutputBuffer],
                                    m_scatteredLightingOutputBuffer, true);
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = setBufferParameter(m_lightingMaterial, m_parameters[kLightingOutputBuffer], m_lightingOutputBuffer, false);
    }
    return result;
}

PResult PDeferredLightingTiled::updateMaterials() {
    // Without an effect the old material and handles stay as they are and only the base update
    // runs.
    if (PEffectVariant* effect = getEffect()) {
        PResult result = bindBaseParameters(effect);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
        // The light volumes use the same material as the full-screen and compute passes, so a
        // parameter written for one is seen by the others. It gets its own material set because
        // drawLightVolume selects materials through a set.
        m_perLightMaterial = m_lightingMaterial;
        if ((result = m_perLightMaterialSet.m_set.setMaterial(0, m_perLightMaterial)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
        for (std::uint32_t index = 0; index < kPerLightParameterCount; ++index) {
            m_perLightParameters[index] = findMaterialParameter(m_lightingMaterial->m_effectVariant, kPerLightNames[index]);
        }
        for (std::uint32_t index = 0; index < kParameterCount; ++index) {
            m_parameters[index] = findMaterialParameter(effect, kTiledLightingParameterNames[index]);
        }
    }
    return PPostEffectBase::updateMaterials();
}

PResult PDeferredLightingTiled::resize(std::uint32_t width, std::uint32_t height) {
    // Before initialize there are no targets to resize, so only the base hears of the new size.
    if (m_initialized) {
        for (PRenderTarget* target : {m_lightTarget, m_colorTarget, m_normalDepthTarget, m_shadowTarget, m_depthTarget}) {
            if (PResult result = resizeRenderTarget(target, width, height); result != ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
        // The output buffers hold one entry a pixel and are sized apart from the targets. If they
        // kept the old size, a larger G-buffer would index past their end.
        if (PResult result = createLightingOutputBuffers(width, height); result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return PPostEffectBase::resize(width, height);
}

// Colour goes to slot 0 and normal-depth to slot 1, which the scene's shaders have to match. With
// keepDepth the depth target already bound stays in place, for a caller that brings its own.
PResult PDeferredLightingTiled::bindGBuffer(PRenderer& renderer, bool keepDepth) {
    PResult result = bindColourSlot(renderer, m_colorTarget, 0);
    if (result == ZE_RESULT_NO_ERROR) {
        result = bindColourSlot(renderer, m_normalDepthTarget, 1);
    }
    if (result == ZE_RESULT_NO_ERROR && !keepDepth) {
        PRenderTargetBindingRecord binding;
        initRenderTargetBinding(binding, m_depthTarget, 0);
        result = renderer.setDepthTarget(m_depthTarget != nullptr ? &binding : nullptr);
    }
    return result;
}

// Clears both colour slots and the depth. light() reads these targets as textures, and Direct3D 11
// does not let a resource be bound as output and as shader input at the same time.
PResult PDeferredLightingTiled::unbindGBuffer(PRenderer& renderer) {
    PResult result = renderer.setColourTarget(nullptr, 1);
    if (result == ZE_RESULT_NO_ERROR) {
        result = renderer.setColourTarget(nullptr, 0);
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = renderer.setDepthTarget(nullptr);
    }
    return result;
}

// Opens the capture: scene shaders append lights to the buffer published in the context until
// endInstantLightCapture takes it back. Where the device has no compute the buffer is null and the
// call answers not initialized.
PResult PDeferredLightingTiled::beginInstantLightCapture(PRenderer& renderer, PRendererSettings* context) {
    if (m_instantLightBuffer == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    // Back to zero so this capture writes from the first entry. Otherwise its lights would follow
    // the previous ones until the buffer was full.
    PResult result = renderer.setStructuredBufferCounter(m_instantLightBuffer, 0);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    if (context != nullptr) {
        context->m_deferredLightBuffer = m_instantLightBuffer;
    }
    if ((result = bindColourSlot(renderer, m_instantCaptureTarget, 0)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return renderer.setDepthTarget(nullptr);
}

// Must follow a begin with the same context, as it clears the buffer pointer that begin published
// there. After that, later scene draws no longer find a buffer to append to.
PResult PDeferredLightingTiled::endInstantLightCapture(PRenderer& renderer, PRendererSettings* context) {
    if (m_instantLightBuffer == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    PResult result = unbindOutput(renderer);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    if (context != nullptr) {
        context->m_deferredLightBuffer = nullptr;
    }
    // Copied once the output is unbound, when appending is over, so the number covers the whole
    // capture. The flag is set only if the copy succeeds, and it then makes light() and
    // renderLightScattering use the instant lights.
    if ((result = renderer.copyStructureCount(m_instantLightCountBuffer, m_instantLightBuffer)) == ZE_RESULT_NO_ERROR) {
        m_instantCountValid = true;
    }
    return result;
}

// Draws one full-screen triangle with the named technique. The inputs are whatever the lighting
// material holds at that moment, so the caller writes its parameters first.
PResult PDeferredLightingTiled::composite(PRenderer& renderer, PRenderTarget* output, const char* technique) {
    PResult result = bindColourSlot(renderer, output, 0);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The triangle carries no technique of its own; the draw uses whichever one the renderer
    // holds, so it is set before drawing.
    renderer.m_sceneRenderPass = techniqueOf(technique);
    {
        PSceneGuard scene(renderer, 1);
        if ((result = scene.result()) != ZE_RESULT_NO_ERROR) {
            return result;
        }
        if ((result = drawFullScreenTriangle(renderer, &m_materialSet)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
        // Ended by hand so a failure is returned. The inner scope then closes the guard before the
        // output is unbound.
        if ((result = scene.end()) != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return unbindOutput(renderer);
}

// Picks one of four routes: a debug view, a single dispatch straight into output, one or two
// dispatches followed by a composite, or light volumes followed by a composite. The G-buffer must
// be filled and unbound by then.
PResult PDeferredLightingTiled::light(PRenderer& renderer, PRenderTarget* output) {
    if (m_normalDepthTarget == nullptr || m_shadowTarget == nullptr || m_colorTarget == nullptr || m_depthTarget == nullptr) {
        return ZE_RESULT_WRONG_TYPE;
    }
    setContextSwitches(output, false);
    PResult result = ZE_RESULT_NO_ERROR;
    if (m_lightingMaterial != nullptr) {
        PSamplerState* pointClamp = getPointClampSampler();
        struct {
            const PShaderParameterDefinition* m_parameter;
            PRenderTarget* m_target;
        } const textures[] = {{m_parameters[kColorBufferMS], m_colorTarget},
                              {m_parameters[kDepthBufferMS], m_depthTarget},
                              {m_parameters[kNormalDepthBufferMS], m_normalDepthTarget},
                              {m_parameters[kColorBuffer], m_colorTarget},
                              {m_baseParameters[kDepthBuffer], m_depthTarget},
                              {m_baseParameters[kNormalDepthBuffer], m_normalDepthTarget},
                              {m_parameters[kShadowBuffer], m_shadowTarget},
                              {m_parameters[kLightBuffer], m_lightTarget}};
        // Some targets appear twice, once under a plain name and once under an MS name, so
        // techniques of either sort find their input without a choice being made here.
        for (const auto& texture : textures) {
            if ((result = setTextureParameter(m_lightingMaterial, texture.m_parameter, getTargetTexture(texture.m_target), pointClamp)) !=
                ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
        if ((result = setParameterValue(m_lightingMaterial, m_parameters[kDeferredInstantIntensity], &m_instantLightIntensity,
                                        sizeof m_instantLightIntensity)) != ZE_RESULT_NO_ERROR ||
            (result = setParameterValue(m_lightingMaterial, m_parameters[kDeferredInstantScatteringIntensity],
                                        &m_instantLightScatteringIntensity, sizeof m_instantLightScatteringIntensity)) !=
                ZE_RESULT_NO_ERROR ||
            (result = writeCommonParameters(renderer, true)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    // Debug views replace the whole lighting step: they dispatch their own technique, composite
    // additively and return, so instant lights do not show in them.
    const bool lightCount = m_debugType == getDeferredDebugType(1);
    const bool lightOnly = m_debugType == getDeferredDebugType(2);
    if (lightCount || lightOnly) {
        PSceneRenderPassType* kept = m_tiledPassType;
        m_tiledPassType = techniqueOf(lightCount ? "RenderDeferredLightCount" : "RenderDeferredLightOnly");
        result = packAndDispatch(renderer);
        // Put back before the result is checked. If the return came first, a failed debug dispatch
        // would leave the debug technique in place for later frames.
        m_tiledPassType = kept;
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
        return composite(renderer, output, "CompositeToScreenAddTiled");
    }
    if (m_tiledEnabled) {
        // With no instant lights to add, one dispatch can light and write the output directly,
        // saving the composite. With a valid count the lighting has to stay in the output buffer,
        // because a second dispatch continues on it.
        if (!m_instantCountValid && output != nullptr) {
            if (const PShaderParameterDefinition* target = m_parameters[kCompositeTarget]) {
                // The value written below is an RWTexture2D record, so a parameter of another type
                // would take its bytes for something else. The type is checked before the output
                // is touched.
                if (target->m_parameterType != kParameterRWTexture2D) {
                    return ZE_RESULT_INVALID_ARGUMENT;
                }
                PTexture2D* texture = getTargetTexture(output);
                if (texture != nullptr) {
                    (void)ensureUnorderedAccess(texture);
                }
                PShaderParameterCaptureBufferRWTexture2D record;
                record.m_texture = texture;
                if ((result = setParameterValue(m_lightingMaterial, target, &record, sizeof record)) != ZE_RESULT_NO_ERROR) {
                    return result;
                }
            }
            PSceneRenderPassType* kept = m_tiledPassType;
            m_tiledPassType = techniqueOf("GenerateAndCompositeLightingTiled");
            (void)packAndDispatch(renderer);
            m_tiledPassType = kept;
            return ZE_RESULT_NO_ERROR;
        }
        if ((result = packAndDispatch(renderer)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
        // Comes after the main dispatch because it works on the same lighting output buffer, and
        // before the composite that shows the sum.
        if (m_instantCountValid && (result = dispatchInstantLights(renderer)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
        return composite(renderer, output, m_depthTarget->m_msaaType > 1 ? "CopyLitToScreen" : "CompositeToScreenTiled");
    }
    // One light volume a light into the light target, over the ambient.
    if ((result = bindColourSlot(renderer, m_lightTarget, 0)) != ZE_RESULT_NO_ERROR ||
        (result = renderer.setDepthTarget(nullptr)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The same ambient sum that packAndDispatch hands to the compute shader serves here as the
    // clear colour, so both paths start from the same base light.
    const Vector4 ambient = m_ambientColor + m_ambientLightSum;
    if ((result = renderer.setClearColour(ambient.getX(), ambient.getY(), ambient.getZ(), ambient.getW())) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    {
        PSceneGuard scene(renderer, 1);
        if ((result = scene.result()) != ZE_RESULT_NO_ERROR) {
            return result;
        }
        // The main directional light is kept outside the record list, so it needs its own call.
        // The loop below draws records of all kinds, without the per-kind limit that packLights
        // applies.
        if ((result = drawLightVolume(renderer, m_mainDirectionalLight)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
        for (std::uint32_t index = 0; index < m_lightRecordCount; ++index) {
            if ((result = drawLightVolume(renderer, m_lightRecords[index])) != ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
        if ((result = scene.end()) != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    if ((result = unbindOutput(renderer)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return composite(renderer, output, "CompositeToScreen");
}

// Writes the lights in three groups: directional first, then spot and point together in one walk
// over the records. Each kind holds at most kLightEntriesPerBuffer entries and further lights are
// left out. The counts are stored only at the end, so an earlier error return leaves the previous
// ones.
PResult PDeferredLightingTiled::packLights(PRenderer& renderer) {
    Matrix4 view;
    std::memcpy(static_cast<void*>(&view), renderer.m_viewMatrix, sizeof view);
    std::uint8_t* directional = nullptr;
    std::uint32_t directionalCopy = 0;
    PResult result = mapNextCopy(m_directionalLightBuffer, &directional, &directionalCopy);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    std::uint32_t directionalCount = 0;
    const Vector4& main = m_mainDirectionalLight.color;
    // A black main light takes no entry. With colour (0, 0, 0) the first directional record lands
    // in entry 0; with (1, 1, 1) the main light has entry 0 and that record goes to entry 1.
    if (main.getX() > 0.0001f || main.getY() > 0.0001f || main.getZ() > 0.0001f) {
        writeDirectionalEntry(directional, m_mainDirectionalLight, view);
        directionalCount = 1;
    }
    for (std::uint32_t index = 0; index < m_lightRecordCount && directionalCount < kLightEntriesPerBuffer; ++index) {
        if (m_lightRecords[index].kind == kDeferredDirectionalLight) {
            // The post-increment writes at the old count and then raises it: with a count of 2 the
            // entry starts at 2 * kDirectionalEntryBytes and the count becomes 3.
            writeDirectionalEntry(directional + kDirectionalEntryBytes * directionalCount++, m_lightRecords[index], view);
        }
    }
    if ((result = unmapCopy(m_directionalLightBuffer, directionalCopy)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    std::uint8_t* spots = nullptr;
    std::uint8_t* points = nullptr;
    std::uint32_t spotCopy = 0;
    std::uint32_t pointCopy = 0;
    if ((result = mapNextCopy(m_spotLightBuffer, &spots, &spotCopy)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    if ((result = mapNextCopy(m_pointLightBuffer, &points, &pointCopy)) != ZE_RESULT_NO_ERROR) {
        (void)m_spotLightBuffer->unmap(spotCopy);
        return result;
    }
    std::uint32_t spotCount = 0;
    std::uint32_t pointCount = 0;
    for (std::uint32_t index = 0; index < m_lightRecordCount; ++index) {
        const PDeferredLightRecord& record = m_lightRecords[index];
        // A point light met when its buffer is full fails this test and the spot test as well, so
        // it is dropped and the walk goes on to later spot lights.
        if (record.kind == kDeferredPointLight && pointCount < kLightEntriesPerBuffer) {
            writeLocalLightEntry(points + kLocalLightEntryBytes * pointCount++, record, view);
        } else if (record.kind == kDeferredSpotLight && spotCount < kLightEntriesPerBuffer) {
            writeLocalLightEntry(spots + kLocalLightEntryBytes * spotCount++, record, view);
        }
    }
    result = unmapCopy(m_spotLightBuffer, spotCopy);
    // Both buffers are unmapped even if the first unmap fails, so neither stays mapped. The spot
    // error wins if both fail.
    const PResult pointResult = unmapCopy(m_pointLightBuffer, pointCopy);
    m_packedCounts[0] = spotCount;
    m_packedCounts[1] = pointCount;
    m_packedCounts[2] = directionalCount;
    return result != ZE_RESULT_NO_ERROR ? result : pointResult;
}

// A null technique means m_tiledPassType, which is how the swaps in light() take effect. The group
// counts come from the depth texture, so the dispatch covers the G-buffer whatever the size of the
// output.
PResult PDeferredLightingTiled::tiledDispatch(PRenderer& renderer, const char* technique) {
    PTexture2D* depth = getTargetTexture(m_depthTarget);
    if (depth == nullptr || m_lightingMaterial == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    renderer.m_sceneRenderPass = technique != nullptr ? techniqueOf(technique) : m_tiledPassType;
    return renderer.dispatchCompute(m_lightingMaterial->m_effectVariant, m_lightingMaterial->m_parameterBuffer,
                                    groupsFor(depth->m_width), groupsFor(depth->m_height), 1);
}

// Packing comes first because the counts written to the material below are its results. Without a
// material the lights are still packed, but tiledDispatch then answers not initialized.
PResult PDeferredLightingTiled::packAndDispatch(PRenderer& renderer) {
    PResult result = packLights(renderer);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    if (m_lightingMaterial != nullptr) {
        const Vector4 ambientSum = m_ambientColor + m_ambientLightSum;
        const float ambient[4] = {ambientSum.getX(), ambientSum.getY(), ambientSum.getZ(), ambientSum.getW()};
        if ((result = setConstantBufferParameter(m_lightingMaterial, m_parameters[kSpotLightConstantBuffer], m_spotLightBuffer)) !=
                ZE_RESULT_NO_ERROR ||
            (result = setConstantBufferParameter(m_lightingMaterial, m_parameters[kPointLightConstantBuffer], m_pointLightBuffer)) !=
                ZE_RESULT_NO_ERROR ||
            (result = setConstantBufferParameter(m_lightingMaterial, m_parameters[kDirectionalLightConstantBuffer],
                                                 m_directionalLightBuffer)) != ZE_RESULT_NO_ERROR ||
            (result = setParameterValue(m_lightingMaterial, m_parameters[kNumSpotLights], &m_packedCounts[0], 4)) !=
                ZE_RESULT_NO_ERROR ||
            (result = setParameterValue(m_lightingMaterial, m_parameters[kNumPointLights], &m_packedCounts[1], 4)) !=
                ZE_RESULT_NO_ERROR ||
            (result = setParameterValue(m_lightingMaterial, m_parameters[kNumDirectionalLights], &m_packedCounts[2], 4)) !=
                ZE_RESULT_NO_ERROR ||
            (result = setParameterValue(m_lightingMaterial, m_parameters[kDeferredAmbientColor], ambient, sizeof ambient)) !=
                ZE_RESULT_NO_ERROR ||
            (result = writeOutputBufferParameters()) != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return tiledDispatch(renderer, nullptr);
}

// Gives the material the captured lights and their count, then dispatches over the same output
// buffer as the main pass. It relies on a finished capture; light() checks m_instantCountValid
// before calling it.
PResult PDeferredLightingTiled::dispatchInstantLights(PRenderer& renderer) {
    if (m_lightingMaterial == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    PResult result = setBufferParameter(m_lightingMaterial, m_parameters[kDeferredInstantLights], m_instantLightBuffer, false);
    if (result == ZE_RESULT_NO_ERROR) {
        result = setBufferParameter(m_lightingMaterial, m_parameters[kDeferredLightCount], m_instantLightCountBuffer, false);
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = setBufferParameter(m_lightingMaterial, m_parameters[kRWLightingOutputBuffer], m_lightingOutputBuffer, true);
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = setBufferParameter(m_lightingMaterial, m_parameters[kLightingOutputBuffer], m_lightingOutputBuffer, false);
    }
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return tiledDispatch(renderer, "GenerateLightingInstantLightsTiled");
}

PResult PDeferredLightingTiled::drawLightVolume(PRenderer& renderer, const PDeferredLightRecord& record) {
    // The kind is used as an index into m_passTable, so an out-of-range one is skipped before the
    // lookup. It counts as nothing to draw, not as an error, so the other lights still get drawn.
    if (record.kind >= kDeferredLightKindCount) {
        return ZE_RESULT_NO_ERROR;
    }
    const PDeferredLightPass& pass = m_passTable[record.kind];
    if (pass.m_mesh == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    PMaterial* material = m_perLightMaterial;
    const Math::Vector3 position = record.position();
    const Math::Vector3 direction = record.axisZ();
    const float range = record.outerRange;
    // For a spot light this is the cone's radius at full range, with the angle measured from the
    // axis: 0.785 radians and range 10 give tan(0.785) * 10, about 10. Other kinds scale by the
    // range on all three axes, which keeps the sphere round.
    const float side = record.kind == kDeferredSpotLight ? std::tan(record.outerConeAngle) * range : range;
    // Places the unit mesh in the world: sideways axes scaled by side, the light's direction by
    // its range, and the position in the last row.
    const Matrix4 volume(Vector4(record.axisX() * side, 0.0f), Vector4(record.axisY() * side, 0.0f),
                         Vector4(direction * range, 0.0f), Vector4(position, 1.0f));
    const float positionValue[4] = {position.getX(), position.getY(), position.getZ(), 1.0f};
    const float directionValue[4] = {direction.getX(), direction.getY(), direction.getZ(), 0.0f};
    const float colour[4] = {record.color.getX(), record.color.getY(), record.color.getZ(), record.color.getW()};
    // Nudged apart so that equal angles still leave a gap: 0.5 and 0.5 become about 0.499999 and
    // 0.500001. A falloff that divides by their difference then does not divide by zero.
    const float inner = record.innerConeAngle - 0.000001f;
    const float outer = record.outerConeAngle + 0.000001f;
    const float angles[4] = {inner, outer, std::cos(inner), std::cos(outer)};
    const float attenuation[4] = {record.innerRange, record.outerRange, 0.0f, 0.0f};
    const Vector4 maskVector = record.shadowChannelMask();
    const float mask[4] = {maskVector.getX(), maskVector.getY(), maskVector.getZ(), maskVector.getW()};
    PResult result = ZE_RESULT_NO_ERROR;
    // Position and direction are sent as 12 bytes, three floats, so the fourth element of those
    // arrays stays behind. All values go into the one shared material and must be written before
    // this light's draw, as the next light overwrites them.
    if ((result = setParameterValue(material, m_perLightParameters[kDeferredPos], positionValue, 12)) != ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(material, m_perLightParameters[kDeferredDir], directionValue, 12)) != ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(material, m_perLightParameters[kDeferredWorldTransform], &volume, sizeof volume)) !=
            ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(material, m_perLightParameters[kDeferredColor], colour, sizeof colour)) != ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(material, m_perLightParameters[kDeferredSpotAngles], angles, sizeof angles)) !=
            ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(material, m_perLightParameters[kDeferredAttenParams], attenuation, sizeof attenuation)) !=
            ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(material, m_perLightParameters[kDeferredShadowMask], mask, sizeof mask)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    if ((result = renderer.clear(8)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    renderer.m_sceneRenderPass = pass.m_renderPass;
    PMaterialSelectorMaterialSet selector(&m_perLightMaterialSet.m_set);
    return renderMeshInstance(renderer, pass.m_mesh, &selector, nullptr, getFrameStamp(renderer));
}

// Draws scattering for the recorded lights and then for the instant ones. It needs the tiled path
// and a finished capture, and otherwise returns success without touching the target. A null target
// draws into whatever is bound, which is still unbound at the end.
PResult PDeferredLightingTiled::renderLightScattering(PRenderer& renderer, PRenderTarget* target) {
    if (!m_tiledEnabled || m_lightingMaterial == nullptr || !m_instantCountValid) {
        return ZE_RESULT_NO_ERROR;
    }
    PResult result = setParameterValue(m_lightingMaterial, m_parameters[kDeferredInstantIntensity], &m_instantLightIntensity,
                                       sizeof m_instantLightIntensity);
    if (result == ZE_RESULT_NO_ERROR) {
        result = setParameterValue(m_lightingMaterial, m_parameters[kDeferredInstantScatteringIntensity],
                                   &m_instantLightScatteringIntensity, sizeof m_instantLightScatteringIntensity);
    }
    if (result == ZE_RESULT_NO_ERROR && target != nullptr) {
        result = bindColourSlot(renderer, target, 0);
    }
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    {
        PSceneGuard scene(renderer, 0);
        if ((result = scene.result()) != ZE_RESULT_NO_ERROR) {
            return result;
        }
        bool scatters = false;
        for (std::uint32_t index = 0; index < m_lightRecordCount; ++index) {
            // One scattering light is enough, since a single full-screen draw covers them all: a
            // spot at 0 and a point at 0.2 give true. Directional lights do not count towards it.
            scatters = scatters || (m_lightRecords[index].kind != kDeferredDirectionalLight &&
                                    m_lightRecords[index].scatteringIntensity > 0.0001f);
        }
        if (scatters) {
            renderer.m_sceneRenderPass = techniqueOf("GenerateLightScattering");
            if ((result = drawFullScreenTriangle(renderer, &m_materialSet)) != ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
        // Bound here again because light() may have taken a route that skipped
        // dispatchInstantLights. This second draw runs even when no recorded light scatters.
        if ((result = setBufferParameter(m_lightingMaterial, m_parameters[kDeferredInstantLights], m_instantLightBuffer, false)) !=
                ZE_RESULT_NO_ERROR ||
            (result = setBufferParameter(m_lightingMaterial, m_parameters[kDeferredLightCount], m_instantLightCountBuffer, false)) !=
                ZE_RESULT_NO_ERROR) {
            return result;
        }
        renderer.m_sceneRenderPass = techniqueOf("GenerateLightScatteringInstantLights");
        if ((result = drawFullScreenTriangle(renderer, &m_materialSet)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
        if ((result = scene.end()) != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return unbindOutput(renderer);
}

}  // namespace PPostProcessing
}  // namespace Zizuz
