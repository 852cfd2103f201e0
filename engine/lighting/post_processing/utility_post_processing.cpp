// The post-processing module.
#include "engine/lighting/post_processing/utility_post_processing.h"

#include "engine/core/cluster.h"
#include "engine/core/object_model.h"
#include "engine/lighting/post_processing/colour_remapping.h"
#include "engine/lighting/post_processing/fxaa.h"
#include "engine/lighting/post_processing/mlaa.h"
#include "engine/lighting/post_processing/post_effect_manager.h"

namespace Zizuz {
namespace PPostProcessing {

PResult PUtilityPostProcessing::initialize() {
    // Each class after its parent: the bases, the manager, the Direct3D 11
    // layers, then the concrete classes.
    PClassDescriptor* classes[] = {
        PPostEffectBase::getStaticClassDescriptor(),
        PFXAABase::getStaticClassDescriptor(),
        PMLAABase::getStaticClassDescriptor(),
        PPostEffectManager::getStaticClassDescriptor(),
        PGammaCorrection::getStaticClassDescriptor(),
        PHDRRemapping::getStaticClassDescriptor(),
        PFXAAD3D11::getStaticClassDescriptor(),
        PMLAAD3D11::getStaticClassDescriptor(),
        PFXAA::getStaticClassDescriptor(),
        PMLAA::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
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
