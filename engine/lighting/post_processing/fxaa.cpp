// FXAA's luma target, material and passes.
#include "engine/lighting/post_processing/fxaa.h"

#include "engine/core/data_member_registration.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/renderer/renderer.h"

namespace Zizuz {
namespace PPostProcessing {

using namespace PRendering;

// Smooths the edges of a colour image in one filter pass, with an optional pass before it that
// prepares luma. initialize makes the luma target and updateMaterials the material, while a caller
// may instead use createLuminanceTarget and setEffect directly; both ways end in renderFXAA. That
// method needs the material and its two parameters in place, and the luma target too when luma is
// to be computed. The two passes share the material, so the colour texture is switched between
// them.
ZIZUZ_DEFINE_CLASS(PFXAABase, PClassDescriptorAbstract, PPostEffectBase, "PFXAABase")
ZIZUZ_DEFINE_CLASS(PFXAAD3D11, PClassDescriptorAbstract, PFXAABase, "PFXAAD3D11")
ZIZUZ_DEFINE_CLASS(PFXAA, PPostEffectClassDescriptor, PFXAAD3D11, "PFXAA")

void PFXAABase::describeClass(PClassDescriptor* descriptor) {
    // This setting reaches renderFXAA only through render; a direct caller passes its own flag.
    ZIZUZ_DATA_MEMBER(PFXAABase, m_calculateLuminance, 0);
}
void PFXAAD3D11::describeClass(PClassDescriptor*) {}
void PFXAA::describeClass(PClassDescriptor*) {}

PFXAA::PFXAA() {
    m_classDescriptor = getStaticClassDescriptor();
}

PFXAA::~PFXAA() {
    releaseLuminanceTarget();
}

PResult PFXAA::createLuminanceTarget(PCluster* cluster, std::uint32_t width, std::uint32_t height) {
    // A target made before keeps its object in its cluster, not its memory.
    releaseLuminanceTarget();
    m_luminanceTarget = createRenderTarget(cluster, width, height, getBackBufferFormat(), 0, 0, nullptr);
    if (m_luminanceTarget == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    setRenderTargetName(m_luminanceTarget, "FXAA: RGBL", true);
    return ZE_RESULT_NO_ERROR;
}

PResult PFXAA::initialize(std::uint32_t width, std::uint32_t height) {
    std::uint32_t backWidth = 0;
    std::uint32_t backHeight = 0;
    getBackBufferSize(&backWidth, &backHeight);
    // Each dimension falls back on its own, so a width of 0 takes the back buffer's width and
    // keeps the height given.
    PResult result = createLuminanceTarget(getPostProcessingCluster(), width != 0 ? width : backWidth,
                                           height != 0 ? height : backHeight);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return PPostEffectBase::initialize(width, height);
}

PResult PFXAA::updateMaterials() {
    if (PEffectVariant* effect = getEffect()) {
        PResult result = setEffect(getPostProcessingCluster(), effect);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return PPostEffectBase::updateMaterials();
}

PResult PFXAA::resize(std::uint32_t width, std::uint32_t height) {
    // createLuminanceTarget does not set this flag, so a luma target made by that call alone is
    // not resized here; calling it again with the new size replaces the target.
    if (m_initialized) {
        PResult result = resizeRenderTarget(m_luminanceTarget, width, height);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return PPostEffectBase::resize(width, height);
}

PResult PFXAA::render(PRenderer& renderer, const PPostEffectInputs& inputs, PRenderTarget* output) {
    // The colour texture is not asked for here, because renderFXAA fetches it from the target
    // itself.
    PResult result = renderPreamble(inputs, nullptr);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return renderFXAA(renderer, output, inputs.m_colour, m_calculateLuminance);
}

PResult PFXAA::setEffect(PCluster* cluster, PEffectVariant* effect) {
    PResult result = buildOwnMaterial(cluster, effect, &m_fxaaMaterial);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // renderFXAA uses both parameters together with the material, so they are looked up anew each
    // time the material is built.
    m_colourBufferParameter = findMaterialParameter(effect, "ColorBuffer");
    m_inverseSizeParameter = findMaterialParameter(effect, "InvColorBufferSize");
    return setSharedSamplers(m_fxaaMaterial);
}

PResult PFXAA::renderFXAA(PRenderer& renderer, PRenderTarget* output, PRenderTarget* input, bool calculateLuminance) {
    PTexture2D* colour = getTargetTexture(input);
    if (colour == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    PResult result = setTextureParameter(m_fxaaMaterial, m_colourBufferParameter, colour, getLinearClampSampler());
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The size of one texel in texture coordinates, for a 1920 x 1080 input about 0.00052 x
    // 0.00093. It is not written again when the filter turns to the luma target, so that target
    // should have the input's size for the steps to match its texels.
    const float inverseSize[2] = {1.0f / static_cast<float>(colour->m_width), 1.0f / static_cast<float>(colour->m_height)};
    if ((result = setParameterValue(m_fxaaMaterial, m_inverseSizeParameter, inverseSize, sizeof inverseSize)) !=
        ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Only a difference between the two matters: an inverted input with an inverted output needs
    // no flip. A null output counts as not inverted, so an inverted input then selects the
    // inverted technique.
    const bool inverted = isStoredInverted(input) != (output != nullptr && isStoredInverted(output));
    const char* technique = inverted ? "RenderFXAAGreenAsLumaInverted" : "RenderFXAAGreenAsLuma";
    if (calculateLuminance) {
        // Looked up before anything is drawn, so a missing luma target ends the call with no pass
        // done.
        PTexture2D* luminance = getTargetTexture(m_luminanceTarget);
        if (luminance == nullptr) {
            return ZE_RESULT_NOT_INITIALIZED;
        }
        PFullScreenPass prePass;
        prePass.m_output = m_luminanceTarget;
        prePass.m_technique = "RenderRGBL";
        prePass.m_materials = &m_materialSet;
        if ((result = renderFullScreenPass(renderer, prePass)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
        // The pre-pass has its values; the filter reads the luma target.
        if ((result = setTextureParameter(m_fxaaMaterial, m_colourBufferParameter, luminance, getLinearClampSampler())) !=
            ZE_RESULT_NO_ERROR) {
            return result;
        }
        // Replaces the green-as-luma choice made above, now that the filter's input carries
        // computed luma.
        technique = inverted ? "RenderFXAAInverted" : "RenderFXAA";
    }
    PFullScreenPass pass;
    pass.m_output = output;
    pass.m_technique = technique;
    pass.m_materials = &m_materialSet;
    if ((result = renderFullScreenPass(renderer, pass)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Takes the output off slot 0 so that a later pass can read it; Direct3D 11 does not let a
    // resource be render target and shader input at once.
    return renderer.setColourTarget(nullptr, 0);
}

void PFXAA::releaseLuminanceTarget() {
    releaseRenderTargetRef(&m_luminanceTarget);
}

}  // namespace PPostProcessing
}  // namespace Zizuz
