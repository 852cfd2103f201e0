// Light probes and radiance volumes as lights refer to them: the binding
// records the shader-parameter binding hands to shaders, ready-made. The
// rendering of probes and volumes is not here yet; until a probe is
// rendered its records name no texture.
#pragma once

#include <cstdint>

#include "engine/core/class_registration.h"
#include "engine/rendering/shader_parameter_capture.h"

namespace Zizuz {
namespace PPBR {

class PPBRLightProbe {
    ZIZUZ_REFLECTED_CLASS();

    PRendering::PShaderParameterCaptureBufferTextureCubeMap m_specularMapBinding;
    PRendering::PShaderParameterCaptureBufferTextureCubeMap m_diffuseMapBinding;
};

class PPBRRadianceVolume {
    ZIZUZ_REFLECTED_CLASS();

    PRendering::PShaderParameterCaptureBufferStructuredBuffer m_diffuseLightBufferBinding;
    // The probe resolution as a power of 2.
    std::uint32_t m_probeResolutionLog2 = 0;
};

}  // namespace PPBR
}  // namespace Zizuz
