// Lights: a type, a colour and intensity, ranges and cone angles, area
// sizes, a placement and links to a shadow caster, a light probe and a
// radiance volume, changed by scripts and animation channels.
#pragma once

#include <cstdint>

#include "engine/core/class_registration.h"
#include "engine/core/vector_math.h"
#include "engine/rendering/light_type.h"

namespace Zizuz {
class PWorldMatrix;
namespace PPBR {
class PPBRLightProbe;
class PPBRRadianceVolume;
}  // namespace PPBR
namespace PRendering {

class PShadowCaster;

// A light owns nothing it points at.
class PLight {
    ZIZUZ_REFLECTED_CLASS();

    PLight() : m_lightType(getPointLightType()) {}

    PWorldMatrix* getLocalToWorldMatrix() const { return m_localToWorldMatrix; }
    void setColorRGBA(float r, float g, float b, float a) { m_color = Math::Vector4(r, g, b, a); }
    void setInnerConeAngle(float angle) { m_innerConeAngle = angle; }
    void setOuterConeAngle(float angle) { m_outerConeAngle = angle; }
    // The falloff is a full cone angle; both stored angles are half angles:
    // a positive penumbra widens the outer one, any other narrows the inner one.
    void setConeAnglesFromFalloffAndPenumbra(float falloff, float penumbra);
    void setIntensity(float intensity) { m_intensity = intensity; }
    void setRange(float inner, float outer) {
        m_innerRange = inner;
        m_outerRange = outer;
    }
    // Falloff x and penumbra y of an animated value; nothing for null.
    void setConeAnglesFromFalloffAndPenumbraFromAnimation(const Math::Vector4* values);
    void setScatteringIntensity(float intensity) { m_scatteringIntensity = intensity; }
    void setLocalToWorldMatrix(PWorldMatrix* matrix) { m_localToWorldMatrix = matrix; }

    Math::Vector4 m_color{0.5f, 0.5f, 0.5f, 1.0f};
    // Null reads as identity.
    PWorldMatrix* m_localToWorldMatrix = nullptr;
    PShadowCaster* m_shadowCaster = nullptr;
    PPBR::PPBRLightProbe* m_lightProbe = nullptr;
    PPBR::PPBRRadianceVolume* m_radianceVolume = nullptr;
    // Null reads as no light type.
    PLightType* m_lightType;
    float m_innerConeAngle = 0.0f;
    float m_outerConeAngle = 0.39269909f;
    float m_intensity = 1.0f;
    float m_innerRange = 0.0f;
    // The largest finite float: unlimited.
    float m_outerRange = 3.4028235e38f;
    float m_scatteringIntensity = 0.0f;
    float m_areaRadius = 1.0f;
    float m_areaHalfWidth = 1.0f;
    float m_areaHalfHeight = 1.0f;
    float m_areaHalfDepth = 1.0f;
};

}  // namespace PRendering
}  // namespace Zizuz
