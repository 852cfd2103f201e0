// Glow's targets, material and thirteen passes.
#include "engine/lighting/post_processing/glow.h"

#include "engine/core/data_member_registration.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/texture_format.h"

namespace Zizuz {
namespace PPostProcessing {

using namespace PRendering;

// Draws a glow from the bright parts of the colour image through a chain of ever smaller blurred
// targets. render first writes the bright parts into a half-size target, then blurs down the
// levels, each reading the result of the one before, and finally goes back from the smallest level
// to the largest, where the last pass writes the output. Each level owns a horizontal and a
// vertical target, since a blur takes two passes and the second reads what the first wrote. The
// passes share one material, so the source and blur values are set again between them. With three
// levels that is 1 + 6 + 6 = 13 passes.
ZIZUZ_DEFINE_CLASS(PGlowBase, PClassDescriptorAbstract, PPostEffectBase, "PGlowBase")
ZIZUZ_DEFINE_CLASS(PGlowGPUBase, PClassDescriptorAbstract, PGlowBase, "PGlowGPUBase")
ZIZUZ_DEFINE_CLASS(PGlowD3D11, PClassDescriptorAbstract, PGlowGPUBase, "PGlowD3D11")
ZIZUZ_DEFINE_CLASS(PGlow, PPostEffectClassDescriptor, PGlowD3D11, "PGlow")

void PGlowBase::describeClass(PClassDescriptor* descriptor) {
    // The three settings a user can tune; the level count is not registered with them.
    ZIZUZ_DATA_MEMBER(PGlowBase, m_glowAmountScale, 0);
    ZIZUZ_DATA_MEMBER(PGlowBase, m_glowLuminanceThreshold, 0);
    ZIZUZ_DATA_MEMBER(PGlowBase, m_glowLuminanceScale, 0);
}
void PGlowGPUBase::describeClass(PClassDescriptor*) {}
void PGlowD3D11::describeClass(PClassDescriptor*) {}
void PGlow::describeClass(PClassDescriptor*) {}

namespace {

// In the order of the parameter enumeration, as updateMaterials stores the lookup of each name
// under its index; a name out of place would send a value to another parameter.
const char* const kGlowParameterNames[PGlowGPUBase::kParameterCount] = {
    "GlowBuffer", "ColorBuffer", "GaussianOutputScale", "GaussianBlurBufferSize", "UvScaleBias", "LuminanceThreshold",
    "LuminanceScale"};
// Levels above the first strengthen their blur by this much.
constexpr float kUpperLevelScale = 1.4f;

PRenderTarget* makeGlowTarget(std::uint32_t width, std::uint32_t height, const char* name) {
    // The format is fixed to RGBA8, whatever the format of the back buffer.
    PRenderTarget* target =
        createRenderTarget(getPostProcessingCluster(), width, height, findTextureFormat("RGBA8"), 0, 0, nullptr);
    setRenderTargetName(target, name, true);
    return target;
}

}  // namespace

PGlow::PGlow() {
    m_classDescriptor = getStaticClassDescriptor();
}

PGlow::~PGlow() {
    releaseTargets();
}

void PGlow::releaseTargets() {
    // Covers all levels, not just those that render uses, because initialize makes every one
    // whatever the level count.
    for (std::uint32_t level = 0; level < kLevels; ++level) {
        releaseRenderTargetRef(&m_horizontalTargets[level]);
        releaseRenderTargetRef(&m_verticalTargets[level]);
    }
    releaseRenderTargetRef(&m_glowTarget);
}

PResult PGlow::initialize(std::uint32_t width, std::uint32_t height) {
    std::uint32_t backWidth = 0;
    std::uint32_t backHeight = 0;
    getBackBufferSize(&backWidth, &backHeight);
    // A 0 stands for the back buffer's size, separately for width and height.
    const std::uint32_t w = width != 0 ? width : backWidth;
    const std::uint32_t h = height != 0 ? height : backHeight;
    // Targets of an earlier initialisation keep their objects in the
    // cluster, not their device memory.
    releaseTargets();
    // Level 0 has a quarter of the size in each direction and each further level half of the one
    // before, rounded down: 1920 x 1080 gives 480 x 270, then 240 x 135, then 120 x 67.
    std::uint32_t levelWidth = w / 4;
    std::uint32_t levelHeight = h / 4;
    for (std::uint32_t level = 0; level < kLevels; ++level) {
        // Stops at the first target that is not made. Those already made stay in the members until
        // the next releaseTargets, from another initialize or the destructor.
        if ((m_horizontalTargets[level] = makeGlowTarget(levelWidth, levelHeight, "GlowGPU: Glow X")) == nullptr ||
            (m_verticalTargets[level] = makeGlowTarget(levelWidth, levelHeight, "GlowGPU: Glow Y")) == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        levelWidth /= 2;
        levelHeight /= 2;
    }
    // The bright pass writes at half size, 960 x 540 for 1920 x 1080, twice the size of level 0 in
    // each direction.
    if ((m_glowTarget = makeGlowTarget(w / 2, h / 2, "GlowGPU: Glow")) == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    return PPostEffectBase::initialize(width, height);
}

PResult PGlow::resize(std::uint32_t width, std::uint32_t height) {
    // Follows the same divisions as initialize; a change to the level sizes has to be made in both
    // places. A 0 is not replaced here, and a failure returns before the base is told of the new
    // size.
    if (m_initialized) {
        std::uint32_t levelWidth = width / 4;
        std::uint32_t levelHeight = height / 4;
        for (std::uint32_t level = 0; level < kLevels; ++level) {
            PResult result = resizeRenderTarget(m_horizontalTargets[level], levelWidth, levelHeight);
            if (result == ZE_RESULT_NO_ERROR) {
                result = resizeRenderTarget(m_verticalTargets[level], levelWidth, levelHeight);
            }
            if (result != ZE_RESULT_NO_ERROR) {
                return result;
            }
            levelWidth /= 2;
            levelHeight /= 2;
        }
        PResult result = resizeRenderTarget(m_glowTarget, width / 2, height / 2);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return PPostEffectBase::resize(width, height);
}

PResult PGlow::updateMaterials() {
    if (PEffectVariant* effect = getEffect()) {
        PResult result = buildOwnMaterial(getPostProcessingCluster(), effect, &m_glowMaterial);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
        for (std::uint32_t index = 0; index < kParameterCount; ++index) {
            m_parameters[index] = findMaterialParameter(effect, kGlowParameterNames[index]);
        }
        // Scale 1 and bias 0 on both axes. No pass changes the value, so it is written once for
        // each material built rather than on each render.
        const float uvScaleBias[4] = {1.0f, 1.0f, 0.0f, 0.0f};
        if ((result = setParameterValue(m_glowMaterial, m_parameters[kUvScaleBias], uvScaleBias, sizeof uvScaleBias)) !=
                ZE_RESULT_NO_ERROR ||
            (result = setSharedSamplers(m_glowMaterial)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return PPostEffectBase::updateMaterials();
}

PResult PGlow::setGlowSource(PRenderTarget* source) {
    // Filtered sampling matters because a source can be larger than the target: level 0 reads the
    // half-size glow target into a quarter-size one. Clamping keeps the blur from wrapping round
    // to the opposite edge.
    return setTextureParameter(m_glowMaterial, m_parameters[kGlowBuffer], getTargetTexture(source), getLinearClampSampler());
}

PResult PGlow::setBlurValues(std::uint32_t level, float scale) {
    // Only red, green and blue are scaled; the factor for alpha stays 1.
    const float outputScale[4] = {scale, scale, scale, 1.0f};
    const PTexture2D* horizontal = getTargetTexture(m_horizontalTargets[level]);
    // The size is that of the level's own target, not of the source being read. Both targets of a
    // level are equally large, so the horizontal one answers for the vertical too. Without a
    // texture the size is written as 0 x 0.
    const float size[2] = {horizontal != nullptr ? static_cast<float>(horizontal->m_width) : 0.0f,
                           horizontal != nullptr ? static_cast<float>(horizontal->m_height) : 0.0f};
    PResult result = setParameterValue(m_glowMaterial, m_parameters[kGaussianOutputScale], outputScale, sizeof outputScale);
    return result != ZE_RESULT_NO_ERROR
               ? result
               : setParameterValue(m_glowMaterial, m_parameters[kGaussianBlurBufferSize], size, sizeof size);
}

PResult PGlow::blurPass(PRenderer& renderer, PRenderTarget* target, const char* technique, bool blendingOff) {
    PFullScreenPass pass;
    pass.m_output = target;
    pass.m_technique = technique;
    pass.m_materials = &m_materialSet;
    // False leaves the blend state as it is instead of switching blending on, so such a pass
    // depends on what ran before it.
    pass.m_blendingOff = blendingOff;
    return renderFullScreenPass(renderer, pass);
}

PResult PGlow::render(PRenderer& renderer, const PPostEffectInputs& inputs, PRenderTarget* output) {
    // Filled by renderPreamble. It is bound twice below: filtered as the source of the bright
    // pass, and unfiltered as the colour buffer.
    PTexture2D* colour = nullptr;
    PResult result = renderPreamble(inputs, &colour);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The bright pass draws with the values the material held before this
    // render: the threshold and scale written after it show one render later.
    if ((result = setTextureParameter(m_glowMaterial, m_parameters[kGlowBuffer], colour, getLinearClampSampler())) !=
            ZE_RESULT_NO_ERROR ||
        (result = blurPass(renderer, m_glowTarget, "GenerateGlowBuffer", true)) != ZE_RESULT_NO_ERROR ||
        (result = setTextureParameter(m_glowMaterial, m_parameters[kColorBuffer], colour, getPointClampSampler())) !=
            ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(m_glowMaterial, m_parameters[kLuminanceThreshold], &m_glowLuminanceThreshold,
                                    sizeof m_glowLuminanceThreshold)) != ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(m_glowMaterial, m_parameters[kLuminanceScale], &m_glowLuminanceScale,
                                    sizeof m_glowLuminanceScale)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Caps the count at the targets there are, since the loops index the arrays with it. A count
    // of 0 skips both loops: the bright pass is drawn, but nothing is written to the output.
    const std::uint32_t levels = m_levelCount < kLevels ? m_levelCount : kLevels;
    for (std::uint32_t level = 0; level < levels; ++level) {
        // Level 0 starts from the bright parts, each later level from the finished blur of the
        // level above it, so the same filter spreads wider across the image at every step.
        PRenderTarget* source = level == 0 ? m_glowTarget : m_verticalTargets[level - 1];
        // The X pass has to come first, as the Y pass reads the horizontal target it has just
        // written. The blur values are set once and hold for both passes.
        if ((result = setGlowSource(source)) != ZE_RESULT_NO_ERROR || (result = setBlurValues(level, 1.0f)) != ZE_RESULT_NO_ERROR ||
            (result = blurPass(renderer, m_horizontalTargets[level], "RenderGaussianBlurX", true)) != ZE_RESULT_NO_ERROR ||
            (result = setGlowSource(m_horizontalTargets[level])) != ZE_RESULT_NO_ERROR ||
            (result = blurPass(renderer, m_verticalTargets[level], "RenderGaussianBlurY", true)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    // The test comes before the decrement, so the unsigned counter ends without wrapping: three
    // levels are visited as 2, 1, 0, and none when the count is 0.
    for (std::uint32_t level = levels; level-- > 0;) {
        // The scale goes back to 1 for the X pass because the level before left its own factor in
        // the material. The strength is applied in the Y pass alone, 1.4 for the upper levels and
        // m_glowAmountScale for level 0; set for both passes it would count twice.
        if ((result = setGlowSource(m_verticalTargets[level])) != ZE_RESULT_NO_ERROR ||
            (result = setBlurValues(level, 1.0f)) != ZE_RESULT_NO_ERROR ||
            (result = blurPass(renderer, m_horizontalTargets[level], "RenderGaussianBlurX", true)) != ZE_RESULT_NO_ERROR ||
            (result = setGlowSource(m_horizontalTargets[level])) != ZE_RESULT_NO_ERROR ||
            (result = setBlurValues(level, level == 0 ? m_glowAmountScale : kUpperLevelScale)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
        // The composites keep the blend state of the pass before them.
        result = level != 0 ? blurPass(renderer, m_verticalTargets[level], "RenderGaussianBlurYComposite", false)
                            : blurPass(renderer, output, "RenderGaussianBlurYCompositeCombine", false);
        // A failure at a level ends the render at once, and since the output is drawn last, at
        // level 0, it then has no glow pass completed.
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PPostProcessing
}  // namespace Zizuz
