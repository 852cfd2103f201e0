// Light probes and radiance volumes: reflection, the maps a probe hands
// out, its samplers, its error tracker and its teardown.
#include "engine/lighting/pbr_light_probe.h"

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/lighting/pbr_light_probe_updater.h"
#include "engine/lighting/utility_pbr.h"
#include "engine/rendering/mesh_instance.h"

namespace Zizuz {
namespace PPBR {

// Registers the probe classes for reflection and manages the GPU objects that probes and volumes
// hold. Loading reaches createSamplers through the class descriptor's fix-up, and teardown goes
// through destroy, which first leaves the update queue and then releases samplers and maps. The
// ready bits in m_flags decide whether a map getter returns the probe's own value or the shared
// empty one. Work on device objects takes the device context lock.
ZIZUZ_DEFINE_CLASS(PPBRLightProbeErrorTracker, PClassDescriptorConcrete, Zizuz::PBase, "PPBRLightProbeErrorTracker")
void PPBRLightProbeErrorTracker::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PPBRLightProbeExcludedMeshInstance, PClassDescriptorConcrete, Zizuz::PBase, "PPBRLightProbeExcludedMeshInstance")
void PPBRLightProbeExcludedMeshInstance::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPBRLightProbeExcludedMeshInstance, m_meshInstance, 0);
}

// The descriptor kind matters here: PPBRLightProbeClassDescriptor is the one whose fix-up calls
// createSamplers on every instance in its list.
ZIZUZ_DEFINE_CLASS(PPBRLightProbe, PPBRLightProbeClassDescriptor, Zizuz::PBase, "PPBRLightProbe")
void PPBRLightProbe::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPBRLightProbe, m_errorTrackerEnabled, 0);
    ZIZUZ_DATA_MEMBER(PPBRLightProbe, m_lightProbeSourceTexture, 0);
    ZIZUZ_DATA_MEMBER(PPBRLightProbe, m_cubeMapSize, 0);
    ZIZUZ_DATA_MEMBER(PPBRLightProbe, m_meshRejectionList, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "enableErrorTracker", &PPBRLightProbe::enableErrorTracker);
}

ZIZUZ_DEFINE_CLASS(PPBRRadianceVolume, PClassDescriptorConcrete, Zizuz::PBase, "PPBRRadianceVolume")
void PPBRRadianceVolume::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPBRRadianceVolume, m_updateEnable, 0);
    ZIZUZ_DATA_MEMBER(PPBRRadianceVolume, m_log2ProbeRes, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "enableUpdates", &PPBRRadianceVolume::enableUpdates);
}

const PRendering::PShaderParameterCaptureBufferTextureCubeMap* getEmptyProbeMap() {
    // One value serves all probes, so callers always get a non-null pointer that outlives any
    // probe.
    static const PRendering::PShaderParameterCaptureBufferTextureCubeMap empty;
    return &empty;
}

void PPBRLightProbeMap::releaseResources() {
    // One guard spans both releases, so callers need not hold the lock themselves.
    PDeviceContextLockGuard lock;
    (void)m_renderTarget.releaseResourcesIfCreated();
    if (m_cubeTexture.isCreated()) {
        m_cubeTexture.releaseResources();
    }
}

PPBRLightProbe::~PPBRLightProbe() {
    // The destructor body runs before the members are destroyed, so destroy still finds the
    // samplers, maps and arrays intact.
    destroy();
}

const PRendering::PShaderParameterCaptureBufferTextureCubeMap* PPBRLightProbe::getDiffuseMap() const {
    return (m_flags & kDiffuseMapReady) != 0 ? &m_diffuseMap.m_value : getEmptyProbeMap();
}

const PRendering::PShaderParameterCaptureBufferTextureCubeMap* PPBRLightProbe::getSpecularMap() const {
    return (m_flags & kSpecularMapReady) != 0 ? &m_specularMap.m_value : getEmptyProbeMap();
}

namespace {

// A clamped sampler of the filter kind and magnification; made once.
bool makeSampler(PRendering::PSamplerState& sampler, std::uint8_t filterKind, std::uint8_t magnification) {
    // An existing sampler keeps its settings, which makes repeated calls harmless; the arguments
    // count only on the first successful creation.
    if (sampler.isCreated()) {
        return true;
    }
    sampler.m_flags &= ~PRendering::PSamplerStateBase::kFlagCompare;
    sampler.m_borderColor = 0;
    sampler.m_magFilter = magnification;
    sampler.m_maxAnisotropy = 1.0f;
    sampler.m_minFilter = filterKind;
    sampler.m_wrapS = 2;
    sampler.m_wrapT = 2;
    sampler.m_wrapR = 2;
    sampler.m_lodBias = 0.0f;
    sampler.m_maxLevel = 1024;
    // The fields above are plain state and need no lock; it is taken just for the device call.
    PDeviceContextLockGuard lock;
    return sampler.createResource() == ZE_RESULT_NO_ERROR && sampler.isCreated();
}

}  // namespace

void PPBRLightProbe::createSamplers() {
    // Filter kind 5 with linear magnification is the trilinear filter,
    // kind 2 with point magnification the point filter.
    if (makeSampler(m_trilinearSampler, 5, 1) && makeSampler(m_pointSampler, 2, 0)) {
        // Reached only with both samplers present. If the trilinear one fails, the point sampler
        // is not attempted and the owner stays as it was.
        m_errorTracker.m_owner = this;
    }
}

void PPBRLightProbe::resetErrorTracker(bool enable) {
    m_errorTrackerEnabled = enable;
    // The samples and both accumulators are dropped together, so figures from before the switch
    // never mix with later ones.
    if (m_errorTracker.m_samples.count() != 0) {
        (void)m_errorTracker.m_samples.reset();
    }
    m_errorTracker.m_accumulator64 = 0;
    m_errorTracker.m_accumulator32 = 0;
}

void PPBRLightProbe::destroy() {
    // The queue holds raw probe pointers, so a queued probe must leave it before its memory goes.
    // Clearing the bit afterwards makes a second destroy skip this step.
    if ((m_flags & kQueuedForUpdate) != 0) {
        getLightProbeUpdater().removeProbe(this);
        m_flags &= ~kQueuedForUpdate;
    }
    {
        // This scope ends the lock before the maps are released below, since each map's
        // releaseResources takes it again on its own.
        PDeviceContextLockGuard lock;
        for (PRendering::PSamplerState* sampler : {&m_trilinearSampler, &m_pointSampler}) {
            if (sampler->isCreated()) {
                (void)sampler->releaseResource();
            }
        }
    }
    (void)m_meshRejectionList.reset();
    m_specularMap.releaseResources();
    m_diffuseMap.releaseResources();
    (void)m_errorTracker.m_samples.reset();
}

PPBRRadianceVolume::~PPBRRadianceVolume() {
    // The guard covers the probe buffer and all further buffers, and is let go at the end of the
    // body, before the members' own destructors run.
    PDeviceContextLockGuard lock;
    if (m_probeBuffer.isCreated()) {
        (void)m_probeBuffer.releaseResources();
    }
    for (PRendering::PStructuredBuffer& buffer : m_furtherBuffers) {
        if (buffer.isCreated()) {
            (void)buffer.releaseResources();
        }
    }
}

}  // namespace PPBR
}  // namespace Zizuz
