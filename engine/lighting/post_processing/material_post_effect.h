// The material post effect, which draws the user's own material as a
// full-screen pass after giving it the colour and depth buffers; and the
// low-resolution particle and mesh particle system classes, reflected
// post effects without passes of their own.
#pragma once

#include "engine/lighting/post_processing/post_effect_base.h"

namespace Zizuz {
namespace PRendering {
class PShaderParameterDefinition;
}

namespace PPostProcessing {

class PMaterialPostEffect : public PPostEffectBase {
    ZIZUZ_REFLECTED_CLASS();

    PMaterialPostEffect();

    PResult updateMaterials() override;
    PResult render(PRendering::PRenderer& renderer, const PPostEffectInputs& inputs, PRendering::PRenderTarget* output) override;

    const PRendering::PShaderParameterDefinition* m_colourBufferParameter = nullptr;
    const PRendering::PShaderParameterDefinition* m_depthBufferParameter = nullptr;
};

class PLowResParticles : public PPostEffectBase {
    ZIZUZ_REFLECTED_CLASS();

    PLowResParticles();

    bool isActiveForPass(const PRendering::PSceneRenderPassType*, bool) const override { return false; }
};

// No instance is ever made; the class is reflected only.
class PMeshParticleSystemBase : public PPostEffectBase {
    ZIZUZ_REFLECTED_CLASS();
};

}  // namespace PPostProcessing
}  // namespace Zizuz
