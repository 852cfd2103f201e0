// Reflection of light probes and radiance volumes, and the maps a probe
// hands out.
#include "engine/lighting/pbr_light_probe.h"

#include "engine/core/data_member_registration.h"

namespace Zizuz {
namespace PPBR {

ZIZUZ_DEFINE_CLASS(PPBRLightProbe, PClassDescriptorConcrete, Zizuz::PBase, "PPBRLightProbe")
void PPBRLightProbe::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PPBRRadianceVolume, PClassDescriptorConcrete, Zizuz::PBase, "PPBRRadianceVolume")
void PPBRRadianceVolume::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPBRRadianceVolume, m_log2ProbeRes, 0);
}

const PRendering::PShaderParameterCaptureBufferTextureCubeMap* getEmptyProbeMap() {
    static const PRendering::PShaderParameterCaptureBufferTextureCubeMap empty;
    return &empty;
}

const PRendering::PShaderParameterCaptureBufferTextureCubeMap* PPBRLightProbe::getDiffuseMap() const {
    return (m_flags & kDiffuseMapReady) != 0 ? &m_diffuseMapBinding : getEmptyProbeMap();
}

const PRendering::PShaderParameterCaptureBufferTextureCubeMap* PPBRLightProbe::getSpecularMap() const {
    return (m_flags & kSpecularMapReady) != 0 ? &m_specularMapBinding : getEmptyProbeMap();
}

}  // namespace PPBR
}  // namespace Zizuz
