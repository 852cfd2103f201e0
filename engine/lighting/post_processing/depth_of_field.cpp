// Depth of field's layer targets, material and three passes.
#include "engine/lighting/post_processing/depth_of_field.h"

#include "engine/core/data_member_registration.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/texture_format.h"

namespace Zizuz {
namespace PPostProcessing {

using namespace PRendering;

// Blurs what is out of focus in three full-screen passes that share one material and four equally
// sized targets. initialize makes the targets, updateMaterials builds the material and looks up
// its parameters, and render checks the inputs before handing their textures to renderLayers.
// There the horizontal pass fills the second near and blur targets, the vertical pass reads those
// and fills the first pair, and the composite joins the first pair with the original colour. As
// the passes draw from the same material, a texture has to be set before the pass that reads it.
ZIZUZ_DEFINE_CLASS(PDepthOfFieldBase, PClassDescriptorAbstract, PPostEffectBase, "PDepthOfFieldBase")
ZIZUZ_DEFINE_CLASS(PDepthOfFieldD3D11, PClassDescriptorAbstract, PDepthOfFieldBase, "PDepthOfFieldD3D11")
ZIZUZ_DEFINE_CLASS(PDepthOfField, PPostEffectClassDescriptor, PDepthOfFieldD3D11, "PDepthOfField")

void PDepthOfFieldBase::describeClass(PClassDescriptor* descriptor) {
    // Only the three focus settings are registered; the targets, the material and the looked-up
    // parameters are run-time state.
    ZIZUZ_DATA_MEMBER(PDepthOfFieldBase, m_focusPlaneDistance, 0);
    ZIZUZ_DATA_MEMBER(PDepthOfFieldBase, m_focusRange, 0);
    ZIZUZ_DATA_MEMBER(PDepthOfFieldBase, m_focusBlurRange, 0);
}
void PDepthOfFieldD3D11::describeClass(PClassDescriptor*) {}
void PDepthOfField::describeClass(PClassDescriptor*) {}

namespace {

// Index for index the names of PLayerParameter, because updateMaterials stores the lookup of name
// n in m_layerParameters[n]: entry 3, "DoFCompositeNearInput", is read back as
// kCompositeNearInput. A new enumerator needs its name at the same place here.
const char* const kLayerParameterNames[PDepthOfFieldD3D11::kLayerParameterCount] = {
    "ColorInput", "DepthBuffer", "NearProcessed", "DoFCompositeNearInput", "DoFCompositeBlurInput", "DoFCompositeColorInput"};

// Slots 0 and 1 hold the two layers of one pass.
void bindLayers(PRenderer& renderer, PRenderTarget* first, PRenderTarget* second) {
    // One record serves both slots, filled again for the second. The argument order decides which
    // slot a layer lands in, so both callers pass the near layer first and the blur layer second.
    PRenderTargetBindingRecord binding;
    initRenderTargetBinding(binding, first, 0);
    (void)renderer.setColourTarget(&binding, 0);
    initRenderTargetBinding(binding, second, 0);
    (void)renderer.setColourTarget(&binding, 1);
}

// One pass into what is bound, the technique set once the scene has begun.
PResult drawLayerPass(PRenderer& renderer, PGeometry::PMaterialSet& materials, const char* technique) {
    PSceneGuard scene(renderer, 0);
    PResult result = scene.result();
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The technique is written to the renderer and not put back, so each pass has to name its own.
    renderer.m_sceneRenderPass = findTechnique(technique);
    if ((result = drawFullScreenTriangle(renderer, &materials)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Ending the scene can fail as well, and that result becomes the result of the pass.
    return scene.end();
}

}  // namespace

PDepthOfField::PDepthOfField() {
    m_classDescriptor = getStaticClassDescriptor();
}

PDepthOfField::~PDepthOfField() {
    for (PRenderTarget** target : {&m_nearTarget, &m_secondNearTarget, &m_blurTarget, &m_secondBlurTarget}) {
        releaseRenderTargetRef(target);
    }
}

PResult PDepthOfField::initialize(std::uint32_t width, std::uint32_t height) {
    std::uint32_t backWidth = 0;
    std::uint32_t backHeight = 0;
    getBackBufferSize(&backWidth, &backHeight);
    // Width and height fall back separately: 0 x 720 with a 1920 x 1080 back buffer makes targets
    // of 1920 x 720.
    const std::uint32_t w = width != 0 ? width : backWidth;
    const std::uint32_t h = height != 0 ? height : backHeight;
    PTextureFormatBase* format = findTextureFormat("RGBA8");
    PRenderTarget** targets[] = {&m_nearTarget, &m_secondNearTarget, &m_blurTarget, &m_secondBlurTarget};
    const char* const names[] = {"DOF Layered: Near", "DOF Layered: Near 2", "DOF Layered: Blur", "DOF Layered: Blur 2"};
    bool made = true;
    for (PRenderTarget** target : targets) {
        // Targets of an earlier initialisation keep their objects in the
        // cluster, not their device memory.
        releaseRenderTarget(*target);
        *target = createRenderTarget(getPostProcessingCluster(), w, h, format, 0, 0, nullptr);
        // The creation stands before this test, so one failure does not keep the remaining targets
        // from being tried; it is reported after the loop.
        made = made && *target != nullptr;
    }
    if (!made) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    for (std::uint32_t index = 0; index < 4; ++index) {
        setRenderTargetName(*targets[index], names[index], true);
    }
    // The base receives the caller's size, zeros included, not the substituted one.
    return PPostEffectBase::initialize(width, height);
}

PResult PDepthOfField::resize(std::uint32_t width, std::uint32_t height) {
    // Until the effect is initialised only the base hears of the new size. Unlike in initialize, a
    // 0 is not replaced by the back buffer's size here. The loop stops at the first target that
    // fails, and the base is then not called.
    if (m_initialized) {
        for (PRenderTarget* target : {m_nearTarget, m_secondNearTarget, m_blurTarget, m_secondBlurTarget}) {
            PResult result = resizeRenderTarget(target, width, height);
            if (result != ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
    }
    return PPostEffectBase::resize(width, height);
}

PResult PDepthOfField::bindParameters(PCluster* cluster, PEffectVariant* effect) {
    PResult result = buildOwnMaterial(cluster, effect, &m_layerMaterial);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The lookups belong to this effect variant, so they are repeated whenever the material is
    // rebuilt from another one.
    m_focusPlaneDistanceParameter = findMaterialParameter(effect, "FocusPlaneDistance");
    m_focusRangeParameter = findMaterialParameter(effect, "FocusRange");
    m_focusBlurRangeParameter = findMaterialParameter(effect, "FocusBlurRange");
    return setSharedSamplers(m_layerMaterial);
}

PResult PDepthOfField::updateMaterials() {
    // Without an effect the earlier material and parameters stay as they are, and only the base
    // runs.
    if (PEffectVariant* effect = getEffect()) {
        PResult result = bindParameters(getPostProcessingCluster(), effect);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
        for (std::uint32_t index = 0; index < kLayerParameterCount; ++index) {
            m_layerParameters[index] = findMaterialParameter(effect, kLayerParameterNames[index]);
        }
    }
    return PPostEffectBase::updateMaterials();
}

PResult PDepthOfField::setLayerTexture(const PShaderParameterDefinition* parameter, PTexture2D* texture) {
    // An effect may lack a layer parameter. renderLayers ignores this result, so the pass is still
    // drawn without that texture.
    if (parameter == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    return setTextureParameter(m_layerMaterial, parameter, texture, getPointClampSampler());
}

PResult PDepthOfField::render(PRenderer& renderer, const PPostEffectInputs& inputs, PRenderTarget* output) {
    if (PResult result = initializeFromColour(inputs); result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Both inputs are required: depth as well as colour is read by the first pass.
    if (inputs.m_colour == nullptr || inputs.m_depth == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (materialChanged()) {
        (void)updateMaterials();
    }
    if (getEffect() == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    // A target of another kind gives no texture, and its layer is bound empty.
    return renderLayers(renderer, getTargetTexture(inputs.m_colour), getTargetTexture(inputs.m_depth), output);
}

PResult PDepthOfField::renderLayers(PRenderer& renderer, PTexture2D* colour, PTexture2D* depth, PRenderTarget* output) {
    // The focus values are written on each render, so a change to the members takes effect with
    // the next one. The chain below stops at the first value that cannot be set, before a target
    // is bound.
    PResult result = setParameterValue(m_layerMaterial, m_focusPlaneDistanceParameter, &m_focusPlaneDistance,
                                       sizeof m_focusPlaneDistance);
    if (result != ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(m_layerMaterial, m_focusRangeParameter, &m_focusRange, sizeof m_focusRange)) !=
            ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(m_layerMaterial, m_focusBlurRangeParameter, &m_focusBlurRange, sizeof m_focusBlurRange)) !=
            ZE_RESULT_NO_ERROR) {
        return result;
    }
    (void)setLayerTexture(m_layerParameters[kColorInput], colour);
    (void)setLayerTexture(m_layerParameters[kDepthBuffer], depth);
    // The horizontal pass writes the second pair, which leaves the first pair free to receive the
    // vertical pass.
    bindLayers(renderer, m_secondNearTarget, m_secondBlurTarget);
    if ((result = drawLayerPass(renderer, m_materialSet, "RenderDoFHorizontal")) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    (void)setLayerTexture(m_layerParameters[kNearProcessed], getTargetTexture(m_secondNearTarget));
    (void)setLayerTexture(m_layerParameters[kColorInput], getTargetTexture(m_secondBlurTarget));
    // kColorInput now holds the blurred layer instead of the scene colour. That is why the
    // composite gets the sharp colour through a parameter of its own, kCompositeColorInput.
    bindLayers(renderer, m_nearTarget, m_blurTarget);
    if ((result = drawLayerPass(renderer, m_materialSet, "RenderDoFVertical")) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    (void)renderer.setColourTarget(nullptr, 1);
    (void)bindOutput(renderer, output);
    (void)setLayerTexture(m_layerParameters[kCompositeNearInput], getTargetTexture(m_nearTarget));
    (void)setLayerTexture(m_layerParameters[kCompositeBlurInput], getTargetTexture(m_blurTarget));
    (void)setLayerTexture(m_layerParameters[kCompositeColorInput], colour);
    // The composite writes one output, so slot 1 was emptied before it; otherwise the blur target
    // would still be bound there while the composite reads it.
    if ((result = drawLayerPass(renderer, m_materialSet, "RenderDoFComposite")) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Only a target given by the caller is taken off slot 0; with a null output the slot stays as
    // bindOutput left it.
    if (output != nullptr) {
        (void)renderer.setColourTarget(nullptr, 0);
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PPostProcessing
}  // namespace Zizuz
