// The rendering module.
#include "engine/rendering/utility_rendering.h"

#include "engine/core/class_descriptor.h"
#include "engine/core/log.h"
#include "engine/core/object_model.h"
#include "engine/core/type.h"
#include "engine/core/typed_object.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/constant_buffer_base.h"
#include "engine/rendering/context_switch.h"
#include "engine/rendering/context_switches.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/light.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/render_target_base.h"
#include "engine/rendering/renderer/log_once.h"
#include "engine/rendering/renderer/scene_constants.h"
#include "engine/rendering/sampler_state_base.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shader.h"
#include "engine/rendering/shader_base.h"
#include "engine/rendering/shader_definitions.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "engine/rendering/shader_pass_base.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/rendering/structured_buffer_base.h"
#include "engine/rendering/texture_base.h"
#include "engine/rendering/texture_format.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Enough blocks that a frame's cameras and viewports never wait for the
// render thread to let go of one.
constexpr std::uint32_t kSceneConstantBlocks = 96;

}  // namespace

// Runs in stages: named types enter the type tree, the class descriptors are completed, then the
// values of those types are registered and numbered. Three steps can end start-up with an error:
// numbering the pass types, registering the formats and creating the scene constant pool. An error
// returns at once and leaves the earlier stages in place.
PResult PUtilityRendering::initialize() {
    // The array size is deduced, so a new class needs just its own row. A base stands ahead of the
    // classes built on it, as PTextureCommonBase does before the five texture kinds and PTypedBase
    // before the dynamic mesh instances. The array is local; the descriptors it points to are what
    // remains after the call.
    PClassDescriptor* classes[] = {
        PTextureCommonBase::getStaticClassDescriptor(),
        PTexture2DBase::getStaticClassDescriptor(),
        PTexture3DBase::getStaticClassDescriptor(),
        PTextureCubeMapBase::getStaticClassDescriptor(),
        PTexture2DArrayBase::getStaticClassDescriptor(),
        PTextureCubeMapArrayBase::getStaticClassDescriptor(),
        PRenderTargetBase::getStaticClassDescriptor(),
        PSamplerStateBase::getStaticClassDescriptor(),
        PConstantBufferBase::getStaticClassDescriptor(),
        PShaderProgramBase::getStaticClassDescriptor(),
        PShaderPassStateBase::getStaticClassDescriptor(),
        PStructuredBufferBase::getStaticClassDescriptor(),
        PIndirectArgsBufferBase::getStaticClassDescriptor(),
        PShaderParameterCaptureBufferLocation::getStaticClassDescriptor(),
        PShaderParameterCaptureBufferLocationSize::getStaticClassDescriptor(),
        PShaderParameterCaptureBufferLocationType::getStaticClassDescriptor(),
        PShaderParameterCaptureBufferLocationTypeConstantBuffer::getStaticClassDescriptor(),
        PShaderParameterCaptureBufferTextureBase::getStaticClassDescriptor(),
        PShaderParameterCaptureBufferTexture2D::getStaticClassDescriptor(),
        PShaderParameterCaptureBufferTexture3D::getStaticClassDescriptor(),
        PShaderParameterCaptureBufferTextureCubeMap::getStaticClassDescriptor(),
        PShaderParameterCaptureBufferTexture2DArray::getStaticClassDescriptor(),
        PShaderParameterCaptureBufferTextureCubeMapArray::getStaticClassDescriptor(),
        PShaderParameterCaptureBufferRWTexture2D::getStaticClassDescriptor(),
        PShaderParameterCaptureBufferRWTexture3D::getStaticClassDescriptor(),
        PShaderParameterCaptureBufferRWTexture2DArray::getStaticClassDescriptor(),
        PShaderParameterCaptureBufferSampler::getStaticClassDescriptor(),
        PShaderParameterCaptureBufferStructuredBuffer::getStaticClassDescriptor(),
        PShaderParameterCaptureBufferRWStructuredBuffer::getStaticClassDescriptor(),
        PShaderParameterCaptureBufferByteAddressBuffer::getStaticClassDescriptor(),
        PShaderParameterCaptureBufferRWByteAddressBuffer::getStaticClassDescriptor(),
        PShaderParameterCaptureConstantBuffer::getStaticClassDescriptor(),
        PShaderParameterCaptureBufferDataBlock::getStaticClassDescriptor(),
        PShaderParameterCaptureBufferIndexDataBlock::getStaticClassDescriptor(),
        PShaderParameterCaptureBufferStream::getStaticClassDescriptor(),
        PShaderParameterDefinition::getStaticClassDescriptor(),
        PShaderStreamDefinition::getStaticClassDescriptor(),
        PShaderProgramParamsAndStreams::getStaticClassDescriptor(),
        PShaderSource::getStaticClassDescriptor(),
        PShaderPassBase::getStaticClassDescriptor(),
        PShaderPassParameterLocationTypesBase::getStaticClassDescriptor(),
        PShaderPassParameterLocationTypes::getStaticClassDescriptor(),
        PShaderPassParameterLocationTypesConstantBuffer::getStaticClassDescriptor(),
        PShaderPassInfo::getStaticClassDescriptor(),
        PLight::getStaticClassDescriptor(),
        PShadowCaster::PShadowSplit::getStaticClassDescriptor(),
        PShadowCaster::getStaticClassDescriptor(),
        PShadowRenderer::getStaticClassDescriptor(),
        PForwardShadowRenderer::getStaticClassDescriptor(),
        PDeferredShadowRenderer::getStaticClassDescriptor(),
        PShader::getStaticClassDescriptor(),
        PNodeContext::getStaticClassDescriptor(),
        PContextVariantFoldingTable::getStaticClassDescriptor(),
        PSceneRenderPass::getStaticClassDescriptor(),
        PMaterialSwitch::getStaticClassDescriptor(),
        PEffectSupportedLightType::getStaticClassDescriptor(),
        PEffect::getStaticClassDescriptor(),
        PEffectVariant::getStaticClassDescriptor(),
        PParameterBufferBase::getStaticClassDescriptor(),
        PParameterBuffer::getStaticClassDescriptor(),
        PSceneWideParameterBuffer::getStaticClassDescriptor(),
        PMaterial::getStaticClassDescriptor(),
        PMaterialData::getStaticClassDescriptor(),
        PMeshSegmentContext::getStaticClassDescriptor(),
        PMeshInstanceBounds::getStaticClassDescriptor(),
        PMeshInstanceSegmentStreamBinding::getStaticClassDescriptor(),
        PMeshInstanceSegmentContext::getStaticClassDescriptor(),
        PMeshInstance::getStaticClassDescriptor(),
        PMeshInstanceAttachPoint::getStaticClassDescriptor(),
        PSkyBox::getStaticClassDescriptor(),
        // The dynamic mesh instances' typed base, which the object model
        // module registers too.
        PTypedBase::getStaticClassDescriptor(),
        PDynamicMeshInstance::getStaticClassDescriptor(),
        PModifierNetworkDynamicMeshInstance::getStaticClassDescriptor(),
    };
    // The types whose values are stored by name go in before initializeClasses, so that they are
    // already in the tree when the classes with such members are completed.
    PType::insertIntoTypeTree(getTextureFormatDescriptor());
    PType::insertIntoTypeTree(getLightTypeDescriptor());
    PType::insertIntoTypeTree(getShadowCasterTypeDescriptor());
    PType::insertIntoTypeTree(getSceneRenderPassTypeDescriptor());
    PType::insertIntoTypeTree(getContextSwitchDescriptor());
    // Completes every descriptor of the array in one call; the lines below may then rely on
    // reflected classes.
    initializeClasses(classes);
    // Registers the engine's own context switches, whose type was inserted above;
    // releaseContextSwitches is the counterpart in terminate.
    registerEngineContextSwitches();
    // Light and caster types sit at fixed indices; a second start-up finds
    // them registered and leaves them.
    registerLightTypes();
    // Follows the light types, and terminate takes the two sets away in the opposite order.
    registerShadowCasterTypes();
    // The program registered its pass types before the modules started.
    PResult result = numberSceneRenderPassTypes();
    // Numbering is refused once effect variants are loaded, so this module has to start before any
    // effect is read. The error goes to the caller unchanged.
    if (result != ZE_RESULT_NO_ERROR) {
        logPrintf(3, "Can't number the scene render pass types: effect variants are already loaded\n");
        return result;
    }
    // Tells whether an earlier start already filled the registry. "UNKNOWN" is registered last, so
    // finding the built-in object under that name means the formats before it went in too. Without
    // this test a second start would fail on "L8" with the code for a name already taken.
    if (findTextureFormat("UNKNOWN") != getUnknownTextureFormat()) {
        result = registerTextureFormats();
        // A failed format ends start-up before the scene constant pool is created; the formats
        // registered up to that point stay in the list.
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    // Each start of the module may give the renderer's one-time warnings again.
    beginLogOnceRun();
    // The last step, so its result is the result of the whole module.
    return initSceneConstantPool(kSceneConstantBlocks);
}

// Undoes the registrations of initialize, starting with the pool, which was created last. The type
// tree and the class descriptors are not touched here, and a later initialize goes through them
// again.
PResult PUtilityRendering::terminate() {
    releaseSceneConstantPool();
    // Clears both the names and the code table, so the "UNKNOWN" test of a later initialize fails
    // and the formats are registered afresh. The format objects themselves survive, and pointers
    // to them remain usable.
    unregisterTextureFormats();
    // Caster types go before light types, the reverse of their registration.
    unregisterShadowCasterTypes();
    unregisterLightTypes();
    // Drops the pass types, after which initialize has to number them again.
    releaseSceneRenderPassTypes();
    // Comes last because the context switches were the first values registered.
    releaseContextSwitches();
    // No release step reports a result, so shutdown counts as successful in every case.
    return ZE_RESULT_NO_ERROR;
}

// Hands out one module object, built on the first call and kept until the program exits. The
// start-up table can therefore hold its address, and callers must not delete it.
PUtilityRendering& getUtilityRendering() {
    static PUtilityRendering module;
    return module;
}

}  // namespace PRendering
}  // namespace Zizuz
