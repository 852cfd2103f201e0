// The post-processing module.
#include "engine/lighting/post_processing/utility_post_processing.h"

#include <initializer_list>

#include "engine/core/cluster.h"
#include "engine/core/object_model.h"
#include "engine/lighting/post_processing/ambient_occlusion.h"
#include "engine/lighting/post_processing/atmospherics.h"
#include "engine/lighting/post_processing/cel_shading.h"
#include "engine/lighting/post_processing/colour_remapping.h"
#include "engine/lighting/post_processing/deferred_lighting.h"
#include "engine/lighting/post_processing/deferred_lighting_pbr.h"
#include "engine/lighting/post_processing/depth_of_field.h"
#include "engine/lighting/post_processing/fxaa.h"
#include "engine/lighting/post_processing/glow.h"
#include "engine/lighting/post_processing/material_post_effect.h"
#include "engine/lighting/post_processing/mlaa.h"
#include "engine/lighting/post_processing/motion_blur.h"
#include "engine/lighting/post_processing/post_effect_manager.h"
#include "engine/lighting/post_processing/screen_space_reflection.h"
#include "engine/lighting/post_processing/temporal_anti_aliasing.h"

namespace Zizuz {
namespace PPostProcessing {

PResult PUtilityPostProcessing::initialize() {
    // Each class after its parent: the bases, the manager, the Direct3D 11
    // layers, then the concrete classes.
    PClassDescriptor* classes[] = {
        PPostEffectBase::getStaticClassDescriptor(),
        PDeferredLightingBase::getStaticClassDescriptor(),
        PDeferredLightingNonPBRBase::getStaticClassDescriptor(),
        PDeferredLightingPBRBase::getStaticClassDescriptor(),
        PDepthOfFieldBase::getStaticClassDescriptor(),
        PFXAABase::getStaticClassDescriptor(),
        PGlowBase::getStaticClassDescriptor(),
        PMLAABase::getStaticClassDescriptor(),
        PMotionBlurBase::getStaticClassDescriptor(),
        PScreenSpaceAmbientOcclusionBase::getStaticClassDescriptor(),
        PScreenSpaceReflectionBase::getStaticClassDescriptor(),
        PTAABase::getStaticClassDescriptor(),
        PCelShadingBase::getStaticClassDescriptor(),
        PAtmosphericsBase::getStaticClassDescriptor(),
        PPostEffectManager::getStaticClassDescriptor(),
        PGlowGPUBase::getStaticClassDescriptor(),
        PGammaCorrection::getStaticClassDescriptor(),
        PHDRRemapping::getStaticClassDescriptor(),
        PDeferredLightingD3D11::getStaticClassDescriptor(),
        PDeferredLightingPBRD3D11::getStaticClassDescriptor(),
        PDepthOfFieldD3D11::getStaticClassDescriptor(),
        PFXAAD3D11::getStaticClassDescriptor(),
        PGlowD3D11::getStaticClassDescriptor(),
        PMLAAD3D11::getStaticClassDescriptor(),
        PMotionBlurD3D11::getStaticClassDescriptor(),
        PScreenSpaceAmbientOcclusionD3D11::getStaticClassDescriptor(),
        PScreenSpaceReflectionD3D11::getStaticClassDescriptor(),
        PTAAD3D11::getStaticClassDescriptor(),
        PCelShadingD3D11::getStaticClassDescriptor(),
        PAtmosphericsD3D11::getStaticClassDescriptor(),
        PDeferredLighting::getStaticClassDescriptor(),
        PDeferredLightingPBR::getStaticClassDescriptor(),
        PDepthOfField::getStaticClassDescriptor(),
        PFXAA::getStaticClassDescriptor(),
        PGlow::getStaticClassDescriptor(),
        PMLAA::getStaticClassDescriptor(),
        PMotionBlur::getStaticClassDescriptor(),
        PScreenSpaceAmbientOcclusion::getStaticClassDescriptor(),
        PScreenSpaceReflection::getStaticClassDescriptor(),
        PTAA::getStaticClassDescriptor(),
        PCelShading::getStaticClassDescriptor(),
        PAtmospherics::getStaticClassDescriptor(),
        PLowResParticles::getStaticClassDescriptor(),
        PMaterialPostEffect::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
    PNamedSemanticDescriptor* debugTypes = getDeferredDebugTypeDescriptor();
    if (!debugTypes->isInTypeTree()) {
        PType::insertIntoTypeTree(debugTypes);
    }
    for (std::uint32_t index = 0; index < kDeferredDebugTypeCount; ++index) {
        (void)PDeferredDebugType::registerValue(getDeferredDebugType(index));
    }
    PNamedSemanticDescriptor* taaDebugTypes = getTAADebugTypeDescriptor();
    if (!taaDebugTypes->isInTypeTree()) {
        PType::insertIntoTypeTree(taaDebugTypes);
    }
    // Each value goes to the head of the list: listed "None" first.
    for (PTAADebugType* value : {getTAADebugShowDisoccluded(), getTAADebugShowClipped(), getTAADebugNone()}) {
        (void)PTAADebugType::registerValue(value);
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PUtilityPostProcessing::terminate() {
    getPostProcessingCluster()->releaseContentsOfChain();
    return ZE_RESULT_NO_ERROR;
}

PUtilityPostProcessing& getUtilityPostProcessing() {
    static PUtilityPostProcessing module;
    return module;
}

}  // namespace PPostProcessing
}  // namespace Zizuz
