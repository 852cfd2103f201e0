// Light probes and radiance volumes as lights refer to them, and what the
// renderer and the PBR lighter ask of them: a probe's diffuse and specular
// cube maps, each handed out only once it is ready (until then the empty
// texture value), and a volume's probe buffer and resolution. Nothing here
// renders probes or fills volumes yet, so no map is ever ready.
#pragma once

#include <cstdint>

#include "engine/core/class_registration.h"
#include "engine/rendering/shader_parameter_capture.h"

namespace Zizuz {
namespace PPBR {

class PPBRLightProbe {
    ZIZUZ_REFLECTED_CLASS();

    enum PFlag : std::uint32_t {
        kDiffuseMapReady = 1u << 0,
        kSpecularMapReady = 1u << 1,
        kQueuedForUpdate = 1u << 2,
    };

    // The diffuse map's record once bit 0 is set, else the empty value.
    const PRendering::PShaderParameterCaptureBufferTextureCubeMap* getDiffuseMap() const;
    // The specular map's record once bit 1 is set, else the empty value.
    const PRendering::PShaderParameterCaptureBufferTextureCubeMap* getSpecularMap() const;

    PRendering::PShaderParameterCaptureBufferTextureCubeMap m_diffuseMapBinding;
    PRendering::PShaderParameterCaptureBufferTextureCubeMap m_specularMapBinding;
    std::uint32_t m_flags = 0;
};

// A texture value of the cube-map kind with neither sampler nor texture.
const PRendering::PShaderParameterCaptureBufferTextureCubeMap* getEmptyProbeMap();

class PPBRRadianceVolume {
    ZIZUZ_REFLECTED_CLASS();

    // Always the volume's own record, filled or not.
    const PRendering::PShaderParameterCaptureBufferStructuredBuffer* getProbeBuffer() const { return &m_diffuseLightBufferBinding; }
    std::uint32_t getLog2ProbeRes() const { return m_log2ProbeRes; }

    PRendering::PShaderParameterCaptureBufferStructuredBuffer m_diffuseLightBufferBinding;
    // The probe resolution as a power of 2.
    std::uint32_t m_log2ProbeRes = 0;
};

}  // namespace PPBR
}  // namespace Zizuz
