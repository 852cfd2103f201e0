// The material post effect and the particle post-effect classes.
#include "engine/lighting/post_processing/material_post_effect.h"

#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/renderer/renderer.h"

namespace Zizuz {
namespace PPostProcessing {

using namespace PRendering;

// Draws the effect's own material over the whole screen, with the scene's colour and, if there is
// one, depth handed to it as textures. updateMaterials must run with an effect first: it finds the
// parameter definitions and makes m_effectMaterial the full-screen material that render then fills
// and draws through m_materialSet. The particle classes here supply only their reflection data
// and, for PLowResParticles, a constructor.
ZIZUZ_DEFINE_CLASS(PMaterialPostEffect, PClassDescriptorConcrete, PPostEffectBase, "PMaterialPostEffect")
ZIZUZ_DEFINE_CLASS(PLowResParticles, PClassDescriptorConcrete, PPostEffectBase, "PLowResParticles")
ZIZUZ_DEFINE_CLASS(PMeshParticleSystemBase, PClassDescriptorAbstract, PPostEffectBase, "PMeshParticleSystemBase")

void PMaterialPostEffect::describeClass(PClassDescriptor*) {}
void PLowResParticles::describeClass(PClassDescriptor*) {}
void PMeshParticleSystemBase::describeClass(PClassDescriptor*) {}

// The base constructors have already run, so this class's descriptor is the one that stays in the
// object.
PMaterialPostEffect::PMaterialPostEffect() {
    m_classDescriptor = getStaticClassDescriptor();
}

// Without an effect the lookups are skipped and only the base's update runs, leaving the earlier
// definitions in place.
PResult PMaterialPostEffect::updateMaterials() {
    if (PEffectVariant* effect = getEffect()) {
        m_colourBufferParameter = findMaterialParameter(effect, "ColorBuffer");
        m_depthBufferParameter = findMaterialParameter(effect, "DepthBuffer");
        // The user's material itself is drawn, and takes the values.
        setFullScreenMaterial(m_effectMaterial);
        PResult result = setSharedSamplers(m_effectMaterial);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return PPostEffectBase::updateMaterials();
}

PResult PMaterialPostEffect::render(PRenderer& renderer, const PPostEffectInputs& inputs, PRenderTarget* output) {
    PTexture2D* colour = nullptr;
    PResult result = renderPreamble(inputs, &colour);
    if (result != ZE_RESULT_NO_ERROR ||
        (result = setTextureParameter(m_effectMaterial, m_colourBufferParameter, colour, getPointClampSampler())) !=
            ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Depth is optional: without it the pass is still drawn, and the material's depth parameter is
    // not touched.
    if (PTexture2D* depth = getTargetTexture(inputs.m_depth)) {
        if ((result = setTextureParameter(m_effectMaterial, m_depthBufferParameter, depth, getPointClampSampler())) !=
            ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    PFullScreenPass pass;
    pass.m_output = output;
    // The technique follows how the output is stored, so it is chosen anew for each call's output.
    pass.m_technique = isStoredInverted(output) ? "MaterialPostEffectInverted" : "MaterialPostEffect";
    pass.m_materials = &m_materialSet;
    return renderFullScreenPass(renderer, pass);
}

PLowResParticles::PLowResParticles() {
    m_classDescriptor = getStaticClassDescriptor();
}

}  // namespace PPostProcessing
}  // namespace Zizuz
