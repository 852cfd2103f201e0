// Reflection of light probes and radiance volumes.
#include "engine/lighting/pbr_light_probe.h"

#include "engine/core/data_member_registration.h"

namespace Zizuz {
namespace PPBR {

ZIZUZ_DEFINE_CLASS(PPBRLightProbe, PClassDescriptorConcrete, Zizuz::PBase, "PPBRLightProbe")
void PPBRLightProbe::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PPBRRadianceVolume, PClassDescriptorConcrete, Zizuz::PBase, "PPBRRadianceVolume")
void PPBRRadianceVolume::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPBRRadianceVolume, m_probeResolutionLog2, 0);
}

}  // namespace PPBR
}  // namespace Zizuz
