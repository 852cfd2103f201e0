// The PBR module.
#include "engine/lighting/utility_pbr.h"

#include "engine/core/object_model.h"
#include "engine/lighting/pbr_light_probe.h"
#include "engine/lighting/pbr_light_probe_updater.h"
#include "engine/lighting/pbr_render_buffers.h"
#include "engine/rendering/light.h"
#include "engine/rendering/utility_rendering.h"

namespace Zizuz {
namespace PPBR {

namespace {

PPBRCaptureContext* s_captureContext = nullptr;

}  // namespace

PResult PUtilityPBR::initialize() {
    if (!PRendering::PLight::getStaticClassDescriptor()->isInTypeTree()) {
        (void)PRendering::getUtilityRendering().initialize();
    }
    PClassDescriptor* classes[] = {PPBRLightProbeExcludedMeshInstance::getStaticClassDescriptor(),
                                   PPBRLightProbe::getStaticClassDescriptor(),
                                   PPBRRadianceVolume::getStaticClassDescriptor(),
                                   PPBRLightProbeErrorTracker::getStaticClassDescriptor(),
                                   PPBRLightProbeUpdater::getStaticClassDescriptor(),
                                   PPBRRenderBufferBase::getStaticClassDescriptor(),
                                   PPBRDeferredRenderBuffer::getStaticClassDescriptor(),
                                   PPBRCubeMapRenderBuffer::getStaticClassDescriptor(),
                                   PPBRStackedCubeFaceRenderBuffer::getStaticClassDescriptor()};
    initializeClasses(classes);
    return ZE_RESULT_NO_ERROR;
}

PResult PUtilityPBR::terminate() {
    getLightProbeUpdater().clear();
    if (PPBRCaptureContext* context = s_captureContext) {
        s_captureContext = nullptr;
        context->releaseResources();
        delete context;
    }
    return ZE_RESULT_NO_ERROR;
}

PUtilityPBR& getUtilityPBR() {
    static PUtilityPBR module;
    return module;
}

PPBRLightProbeUpdater& getLightProbeUpdater() {
    static PPBRLightProbeUpdater queue;
    return queue;
}

PPBRCaptureContext* getCaptureContext() {
    return s_captureContext;
}

void setCaptureContext(PPBRCaptureContext* context) {
    s_captureContext = context;
}

}  // namespace PPBR
}  // namespace Zizuz
