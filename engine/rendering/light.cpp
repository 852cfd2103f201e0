// Light cone angles and the reflection of lights.
#include "engine/rendering/light.h"

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/lighting/pbr_light_probe.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PRendering {

// Derives a light's two cone half angles from a full falloff angle and a penumbra, and registers
// the data and script methods of lights. Both inputs are halved, and the sign of the penumbra
// picks the side that moves, so the inner angle does not exceed the outer one. Falloff 1.0 with
// penumbra 0.2 gives inner 0.5 and outer 0.6; with penumbra -0.2 it gives 0.4 and 0.5. Nothing is
// clamped. The animation entry point passes its two values through the same method.
void PLight::setConeAnglesFromFalloffAndPenumbra(float falloff, float penumbra) {
    float half = falloff / 2.0f;
    float halfPenumbra = penumbra / 2.0f;
    // A zero penumbra takes the other branch, where both angles become half the falloff and the
    // cone has a hard edge.
    if (halfPenumbra > 0.0f) {
        m_innerConeAngle = half;
        m_outerConeAngle = half + halfPenumbra;
    } else {
        m_innerConeAngle = half + halfPenumbra;
        m_outerConeAngle = half;
    }
}

// Only x and y are read; z and w have no effect. Null keeps the angles as they are.
void PLight::setConeAnglesFromFalloffAndPenumbraFromAnimation(const Math::Vector4* values) {
    if (values != nullptr) {
        setConeAnglesFromFalloffAndPenumbra(values->getX(), values->getY());
    }
}

ZIZUZ_DEFINE_CLASS(PLight, PClassDescriptorConcrete, Zizuz::PBase, "PLight")
void PLight::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PLight, m_color, 0);
    ZIZUZ_DATA_MEMBER(PLight, m_localToWorldMatrix, 0);
    ZIZUZ_DATA_MEMBER(PLight, m_shadowCaster, 0);
    ZIZUZ_DATA_MEMBER(PLight, m_lightProbe, 0);
    ZIZUZ_DATA_MEMBER(PLight, m_radianceVolume, 0);
    ZIZUZ_DATA_MEMBER(PLight, m_lightType, 0);
    ZIZUZ_DATA_MEMBER(PLight, m_innerConeAngle, 0);
    ZIZUZ_DATA_MEMBER(PLight, m_outerConeAngle, 0);
    ZIZUZ_DATA_MEMBER(PLight, m_intensity, 0);
    ZIZUZ_DATA_MEMBER(PLight, m_innerRange, 0);
    ZIZUZ_DATA_MEMBER(PLight, m_outerRange, 0);
    ZIZUZ_DATA_MEMBER(PLight, m_scatteringIntensity, 0);
    ZIZUZ_DATA_MEMBER(PLight, m_areaRadius, 0);
    ZIZUZ_DATA_MEMBER(PLight, m_areaHalfWidth, 0);
    ZIZUZ_DATA_MEMBER(PLight, m_areaHalfHeight, 0);
    ZIZUZ_DATA_MEMBER(PLight, m_areaHalfDepth, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getLocalToWorldMatrix", &PLight::getLocalToWorldMatrix);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setColorRGBA", &PLight::setColorRGBA);
    // This setter and the outer one store their argument unchanged, so they take half angles,
    // unlike the falloff methods, which take full ones.
    ZIZUZ_SCRIPT_METHOD(descriptor, "setInnerConeAngle", &PLight::setInnerConeAngle);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setOuterConeAngle", &PLight::setOuterConeAngle);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setConeAnglesFromFalloffAndPenumbra",
                        &PLight::setConeAnglesFromFalloffAndPenumbra);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setIntensity", &PLight::setIntensity);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setRange", &PLight::setRange);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setConeAnglesFromFalloffAndPenumbraFromAnimation",
                        &PLight::setConeAnglesFromFalloffAndPenumbraFromAnimation);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setScatteringIntensity", &PLight::setScatteringIntensity);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setLocalToWorldMatrix", &PLight::setLocalToWorldMatrix);
}

}  // namespace PRendering
}  // namespace Zizuz
