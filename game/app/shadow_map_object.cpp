#include "game/app/shadow_map_object.h"

#include <cmath>

#include "engine/rendering/light_type.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

bool ShadowMapObject::bind() {
    if (caster.m_light == &light) {
        return true;
    }
    light.m_lightType = Zizuz::PRendering::getDirectionalLightType();
    light.setLocalToWorldMatrix(&lightMatrix);
    // One cascade: the field's shadow covers its range around the view.
    return caster.setLight(&light, Zizuz::PRendering::getBuiltInShadowCasterType(2), 1) == Zizuz::ZE_RESULT_NO_ERROR;
}

void ShadowMapObject::setLightDirection(const Vector3& direction) {
    const float length = Zizuz::Math::length(direction);
    const Vector3 d = length > 0.0f ? direction * (1.0f / length) : Vector3(0.0f, -1.0f, 0.0f);
    // The light looks down its -z: z is against the direction; the up axis
    // is the world's unless the light shines straight along it.
    const Vector3 z = d * -1.0f;
    const Vector3 up = std::fabs(z.getY()) > 0.999f ? Vector3(0.0f, 0.0f, 1.0f) : Vector3(0.0f, 1.0f, 0.0f);
    const Vector3 x = Zizuz::Math::normalize(Zizuz::Math::cross(up, z));
    const Vector3 y = Zizuz::Math::cross(z, x);
    lightMatrix.setMatrix(Zizuz::Math::Matrix4(Vector4(x, 0.0f), Vector4(y, 0.0f), Vector4(z, 0.0f),
                                               Vector4(0.0f, 0.0f, 0.0f, 1.0f)));
}

void ShadowMapObject::setRange(float value) {
    range = value;
    quarterRange = value * 0.25f;
    for (Zizuz::PRendering::PShadowCaster::PShadowSplit& split : caster.m_splits) {
        split.m_farPlane = value;
    }
}

void ShadowMapObject::releaseDeviceResources() {
    for (Zizuz::PRendering::PShadowCaster::PShadowSplit& split : caster.m_splits) {
        split.m_shadowMap = nullptr;
    }
    (void)caster.m_shadowSampler.releaseResource();
}
