// Light probes and radiance volumes as lights refer to them, and what the
// renderer and the PBR lighter ask of them: a probe's diffuse and specular
// cube maps, each handed out only once it is ready (until then the module's
// empty texture value), and a volume's probe buffer and resolution. Nothing
// here renders probes or fills volumes: a capture pipeline produces the
// maps, sets each record's texture and then the ready flags.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/class_registration.h"
#include "engine/core/cluster_iterator.h"
#include "engine/core/instance_list.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/shader_parameter_capture.h"

namespace Zizuz {
namespace PRendering {
class PMeshInstance;
}

namespace PPBR {

class PPBRLightProbe;

// One cube map of a probe: the value shaders are handed, the cube texture
// the map is produced into and its target.
struct PPBRLightProbeMap {
    PPBRLightProbeMap() : m_renderTarget(nullptr) {}
    PPBRLightProbeMap(const PPBRLightProbeMap&) = delete;
    PPBRLightProbeMap& operator=(const PPBRLightProbeMap&) = delete;
    // Releases the target's and the cube texture's GPU resources.
    void releaseResources();

    PRendering::PShaderParameterCaptureBufferTextureCubeMap m_value;
    PRendering::PTextureCubeMap m_cubeTexture;
    PRendering::PRenderTarget m_renderTarget;
};

class PPBRLightProbeErrorTracker : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PPBRLightProbeErrorTracker() = default;
    PPBRLightProbeErrorTracker(const PPBRLightProbeErrorTracker&) = delete;
    PPBRLightProbeErrorTracker& operator=(const PPBRLightProbeErrorTracker&) = delete;

    // The probe that holds the tracker, once its samplers exist.
    PPBRLightProbe* m_owner = nullptr;
    PArray<float> m_samples;
    std::uint64_t m_accumulator64;
    std::uint32_t m_accumulator32;
};

// A mesh instance a probe's capture leaves out; not owned.
class PPBRLightProbeExcludedMeshInstance : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PRendering::PMeshInstance* m_meshInstance = nullptr;
};

class PPBRLightProbe : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    enum PFlag : std::uint32_t {
        kDiffuseMapReady = 1u << 0,
        kSpecularMapReady = 1u << 1,
        kQueuedForUpdate = 1u << 2,
    };

    PPBRLightProbe() = default;
    ~PPBRLightProbe();
    PPBRLightProbe(const PPBRLightProbe&) = delete;
    PPBRLightProbe& operator=(const PPBRLightProbe&) = delete;

    // The diffuse map's value once bit 0 is set, else the empty value.
    const PRendering::PShaderParameterCaptureBufferTextureCubeMap* getDiffuseMap() const;
    // The specular map's value once bit 1 is set, else the empty value.
    const PRendering::PShaderParameterCaptureBufferTextureCubeMap* getSpecularMap() const;
    // The trilinear sampler's device object, then the point sampler's, then
    // the tracker's owner; a creation that fails stops there unreported.
    void createSamplers();
    // "enableErrorTracker": the flag, an empty sample array (freed when
    // owned) and zero accumulators, whichever the argument.
    void resetErrorTracker(bool enable);
    void enableErrorTracker(bool enable) { resetErrorTracker(enable); }
    // Takes the probe out of the update queue and releases what it holds.
    void destroy();

    // Not owned; set by cluster data.
    PRendering::PTextureCubeMap* m_lightProbeSourceTexture = nullptr;
    PPBRLightProbeErrorTracker m_errorTracker;
    PPBRLightProbeMap m_diffuseMap;
    PPBRLightProbeMap m_specularMap;
    std::uint32_t m_flags = 0;
    std::uint32_t m_cubeMapSize = 32;
    bool m_errorTrackerEnabled = false;
    PArray<PPBRLightProbeExcludedMeshInstance> m_meshRejectionList;
    PRendering::PSamplerState m_pointSampler;
    PRendering::PSamplerState m_trilinearSampler;
};

class PPBRRadianceVolume : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kFurtherBufferCount = 16;

    PPBRRadianceVolume() = default;
    ~PPBRRadianceVolume();
    PPBRRadianceVolume(const PPBRRadianceVolume&) = delete;
    PPBRRadianceVolume& operator=(const PPBRRadianceVolume&) = delete;

    // Always the volume's own value, filled or not.
    const PRendering::PShaderParameterCaptureBufferStructuredBuffer* getProbeBuffer() const { return &m_probeBufferValue; }
    std::uint32_t getLog2ProbeRes() const { return m_log2ProbeRes; }
    // "enableUpdates"; nothing here reads the flag.
    void enableUpdates(bool enable) { m_updateEnable = enable; }

    PRendering::PStructuredBuffer m_probeBuffer;
    PRendering::PShaderParameterCaptureBufferStructuredBuffer m_probeBufferValue;
    PRendering::PStructuredBuffer m_furtherBuffers[kFurtherBufferCount];
    // The probe resolution as a power of 2.
    std::uint32_t m_log2ProbeRes = 0;
    bool m_updateEnable = true;
};

// The texture value of the cube-map kind with neither sampler nor texture
// that maps not ready yet are.
const PRendering::PShaderParameterCaptureBufferTextureCubeMap* getEmptyProbeMap();

}  // namespace PPBR

// The probe descriptor's fix-up: each loaded probe makes its samplers.
template <class T>
class PPBRLightProbeClassDescriptor : public PClassDescriptorConcrete<T> {
public:
    using PClassDescriptorConcrete<T>::PClassDescriptorConcrete;

    PResult fixupInstances(PInstanceList* list, PClassDescriptor*, PClassDescriptor*) override {
        PClusterObjectIterator iterator;
        for (instanceListIteratorBegin(iterator, list); iterator.m_remaining > 0; iterator.advanceInList()) {
            static_cast<T*>(static_cast<PBase*>(iterator.object()))->createSamplers();
        }
        return ZE_RESULT_NO_ERROR;
    }
};

}  // namespace Zizuz
