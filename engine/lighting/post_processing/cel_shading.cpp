// Cel shading's material and pass.
#include "engine/lighting/post_processing/cel_shading.h"

#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/renderer/renderer.h"

namespace Zizuz {
namespace PPostProcessing {

using namespace PRendering;

// Redraws the colour buffer through the cel shader with one full-screen pass. updateMaterials
// builds a material from the current effect variant and looks up its parameters by name; render
// then writes the settings, the camera's projection scale and the colour texture into that
// material and draws. The two share m_celMaterial and m_parameters, so render depends on an
// updateMaterials call that found an effect. Settings are read afresh at each render, so changing
// one needs no material rebuild.
ZIZUZ_DEFINE_CLASS(PCelShadingBase, PClassDescriptorAbstract, PPostEffectBase, "PCelShadingBase")
ZIZUZ_DEFINE_CLASS(PCelShadingD3D11, PClassDescriptorAbstract, PCelShadingBase, "PCelShadingD3D11")
ZIZUZ_DEFINE_CLASS(PCelShading, PClassDescriptorConcrete, PCelShadingD3D11, "PCelShading")

void PCelShadingBase::describeClass(PClassDescriptor* descriptor) {
    // Just the settings are reflected; the material and the parameter handles are derived from the
    // effect in updateMaterials.
    ZIZUZ_DATA_MEMBER(PCelShadingBase, m_lineThickness, 0);
    ZIZUZ_DATA_MEMBER(PCelShadingBase, m_threshold, 0);
    ZIZUZ_DATA_MEMBER(PCelShadingBase, m_gamma, 0);
    ZIZUZ_DATA_MEMBER(PCelShadingBase, m_lightColor, 0);
    ZIZUZ_DATA_MEMBER(PCelShadingBase, m_edgeColor, 0);
}
void PCelShadingD3D11::describeClass(PClassDescriptor*) {}
void PCelShading::describeClass(PClassDescriptor*) {}

namespace {

// The order must match PParameter, because one index picks both the name and the handle: entry 3,
// "CelColor", lands in m_parameters[kCelColor], which render fills from m_lightColor.
const char* const kCelShadingParameterNames[PCelShadingBase::kParameterCount] = {
    "LineThickness", "Threshold", "Gamma", "CelColor", "EdgeColor", "InvProjXY", "ColorBuffer"};

}  // namespace

// The base constructors have already run when this body does, so the descriptor assigned here is
// the one that stands.
PCelShading::PCelShading() {
    m_classDescriptor = getStaticClassDescriptor();
}

PResult PCelShading::updateMaterials() {
    if (PEffectVariant* effect = getEffect()) {
        // Every value the pass uses is written at each render: nothing of
        // the effect material's buffer is carried over.
        setFullScreenMaterial(nullptr);
        // The full-screen material is cleared before this release, so the pass is not left
        // pointing at a material that is gone.
        releaseOwnMaterial(getPostProcessingCluster(), &m_celMaterial);
        PMaterial* material = effect->createMaterial(getPostProcessingCluster());
        if (material == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        // Stored before the sampler step that can fail, so the next call still finds this material
        // and releases it.
        m_celMaterial = material;
        for (std::uint32_t index = 0; index < kParameterCount; ++index) {
            m_parameters[index] = findMaterialParameter(effect, kCelShadingParameterNames[index]);
        }
        setFullScreenMaterial(material);
        PResult result = setSharedSamplers(material);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return PPostEffectBase::updateMaterials();
}

PResult PCelShading::render(PRenderer& renderer, const PPostEffectInputs& inputs, PRenderTarget* output) {
    PTexture2D* colour = nullptr;
    PResult result = renderPreamble(inputs, &colour);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The inverse projection scale needs the camera of view slot 0.
    const PCamera* camera = renderer.m_cameras[0];
    // Tested before the first parameter write, so a missing camera leaves the material as it was.
    if (camera == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    // For a symmetric 90 degree vertical field of view at 16:9, elements (0,0) and (1,1) are
    // 0.5625 and 1, which gives 1.778 and 1. The two zeros only fill up the four-float value.
    const float inverseProjection[4] = {1.0f / camera->m_projectionMatrix.getElem(0, 0),
                                        1.0f / camera->m_projectionMatrix.getElem(1, 1), 0.0f, 0.0f};
    const float lightColour[4] = {m_lightColor.getX(), m_lightColor.getY(), m_lightColor.getZ(), m_lightColor.getW()};
    const float edgeColour[4] = {m_edgeColor.getX(), m_edgeColor.getY(), m_edgeColor.getZ(), m_edgeColor.getW()};
    // The chain stops at the first failure and result keeps that code; values written earlier stay
    // in the material, but nothing is drawn.
    if ((result = setParameterValue(m_celMaterial, m_parameters[kLineThickness], &m_lineThickness, sizeof m_lineThickness)) !=
            ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(m_celMaterial, m_parameters[kThreshold], &m_threshold, sizeof m_threshold)) !=
            ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(m_celMaterial, m_parameters[kCelColor], lightColour, sizeof lightColour)) !=
            ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(m_celMaterial, m_parameters[kGamma], &m_gamma, sizeof m_gamma)) != ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(m_celMaterial, m_parameters[kEdgeColor], edgeColour, sizeof edgeColour)) !=
            ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(m_celMaterial, m_parameters[kInvProjXY], inverseProjection, sizeof inverseProjection)) !=
            ZE_RESULT_NO_ERROR ||
        (result = setTextureParameter(m_celMaterial, m_parameters[kColorBuffer], colour, getPointClampSampler())) !=
            ZE_RESULT_NO_ERROR) {
        return result;
    }
    PFullScreenPass pass;
    pass.m_output = output;
    // The technique follows how the output is stored, so it is chosen per render and not kept with
    // the material.
    pass.m_technique = isStoredInverted(output) ? "CelInverted" : "Cel";
    pass.m_materials = &m_materialSet;
    return renderFullScreenPass(renderer, pass);
}

}  // namespace PPostProcessing
}  // namespace Zizuz
