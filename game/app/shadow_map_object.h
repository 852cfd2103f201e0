// The application's shadow map: the sun's directional light with its
// one-split caster drawing into the shadow target of the post-process
// chain, the shadow range with its quarter, the seven shadow constants the
// materials read and the shadow resolution factor.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "engine/rendering/light.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/serialization/world_matrix.h"

struct ShadowMapObject {
    static constexpr std::uint32_t kConstantCount = 7;

    // Binds the caster to the light on first use; false when it cannot.
    bool bind();
    // The light shines along the direction (made unit; straight down when 0).
    void setLightDirection(const Zizuz::Math::Vector3& direction);
    // The range the shadow camera covers; the quarter range follows.
    void setRange(float value);
    // With the render targets: the splits forget their map and the caster's
    // sampler goes while the device still runs.
    void releaseDeviceResources();

    Zizuz::PRendering::PLight light;
    Zizuz::PWorldMatrix lightMatrix;
    Zizuz::PRendering::PShadowCaster caster;
    float range = 50.0f;
    float quarterRange = 12.5f;
    float constants[kConstantCount] = {};
    float resolutionFactor = 1.0f;
};
