// Gamma correction and HDR remapping.
#include "engine/lighting/post_processing/colour_remapping.h"

#include "engine/core/data_member_registration.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/renderer/renderer.h"

namespace Zizuz {
namespace PPostProcessing {

using namespace PRendering;

// Implements two effects of the same shape: each redraws the colour buffer once into the output
// through a material of its own. updateMaterials builds that material and finds its parameters,
// and render runs the shared preamble to obtain the colour texture, then hands over to
// drawColourPass. Gamma correction also writes one computed value before the draw, while HDR
// remapping sets nothing but the texture. Both renders rely on handles left by an earlier
// updateMaterials that found an effect.
ZIZUZ_DEFINE_CLASS(PGammaCorrection, PPostEffectClassDescriptor, PPostEffectBase, "PGammaCorrection")
ZIZUZ_DEFINE_CLASS(PHDRRemapping, PPostEffectClassDescriptor, PPostEffectBase, "PHDRRemapping")

void PGammaCorrection::describeClass(PClassDescriptor* descriptor) {
    // The gamma value is the one reflected setting; the material and handles are rebuilt from the
    // effect.
    ZIZUZ_DATA_MEMBER(PGammaCorrection, m_gammaValue, 0);
}
void PHDRRemapping::describeClass(PClassDescriptor*) {}

namespace {

// The colour texture through the point-clamp sampler, then the one pass
// with blending off; a failing draw still ends its scene.
PResult drawColourPass(PRenderer& renderer, PGeometry::PMaterialSet& materials, PMaterial* material,
                       const PShaderParameterDefinition* colourParameter, PTexture2D* colour, PRenderTarget* output,
                       const char* technique) {
    // Bound before the pass is described, so a failure here returns with nothing drawn.
    PResult result = setTextureParameter(material, colourParameter, colour, getPointClampSampler());
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    PFullScreenPass pass;
    pass.m_output = output;
    pass.m_technique = technique;
    pass.m_materials = &materials;
    // Without blending the shader's result replaces the target's pixels and does not mix with
    // their old contents.
    pass.m_blendingOff = true;
    return renderFullScreenPass(renderer, pass);
}

}  // namespace

PGammaCorrection::PGammaCorrection() {
    m_classDescriptor = getStaticClassDescriptor();
}

PResult PGammaCorrection::updateMaterials() {
    if (PEffectVariant* effect = getEffect()) {
        // The material is passed by address because the member is replaced; everything below must
        // use the new one, so this comes first.
        PResult result = buildOwnMaterial(getPostProcessingCluster(), effect, &m_gammaMaterial);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
        // The handles come from this effect variant, so they are looked up again whenever the
        // material is rebuilt.
        m_recipGammaParameter = findMaterialParameter(effect, "RecipGammaValue");
        m_colourBufferParameter = findMaterialParameter(effect, "ColorBuffer");
        if ((result = setSharedSamplers(m_gammaMaterial)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    // Also reached when there is no effect, in which case the material and handles keep their
    // previous values.
    return PPostEffectBase::updateMaterials();
}

PResult PGammaCorrection::render(PRenderer& renderer, const PPostEffectInputs& inputs, PRenderTarget* output) {
    PTexture2D* colour = nullptr;
    PResult result = renderPreamble(inputs, &colour);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // A gamma of 0 gives an infinite exponent, passed on as it is.
    const float reciprocal = 1.0f / m_gammaValue;
    // The shader gets the exponent, not the gamma: 2.2 is written as about 0.4545, and the default
    // 1.0 stays 1. It is computed at each render, so a changed m_gammaValue shows in the next one
    // without updateMaterials.
    if ((result = setParameterValue(m_gammaMaterial, m_recipGammaParameter, &reciprocal, sizeof reciprocal)) !=
        ZE_RESULT_NO_ERROR) {
        return result;
    }
    return drawColourPass(renderer, m_materialSet, m_gammaMaterial, m_colourBufferParameter, colour, output,
                          "RenderGammaCorrection");
}

PHDRRemapping::PHDRRemapping() {
    m_classDescriptor = getStaticClassDescriptor();
}

PResult PHDRRemapping::updateMaterials() {
    if (PEffectVariant* effect = getEffect()) {
        // render writes no constants for this effect, so whatever values the shader needs must
        // already be in the material built here.
        PResult result = buildOwnMaterial(getPostProcessingCluster(), effect, &m_remappingMaterial);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
        m_colourBufferParameter = findMaterialParameter(effect, "ColorBuffer");
        if ((result = setSharedSamplers(m_remappingMaterial)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return PPostEffectBase::updateMaterials();
}

PResult PHDRRemapping::render(PRenderer& renderer, const PPostEffectInputs& inputs, PRenderTarget* output) {
    PTexture2D* colour = nullptr;
    PResult result = renderPreamble(inputs, &colour);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Uses the same path as gamma correction; only the material, the handle and the technique name
    // differ.
    return drawColourPass(renderer, m_materialSet, m_remappingMaterial, m_colourBufferParameter, colour, output,
                          "RenderHDRRemap");
}

}  // namespace PPostProcessing
}  // namespace Zizuz
