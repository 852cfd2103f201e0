// Screen-space reflection's half-size targets, material and four passes.
#include "engine/lighting/post_processing/screen_space_reflection.h"

#include <cstring>

#include "engine/core/data_member_registration.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/texture_format.h"

namespace Zizuz {
namespace PPostProcessing {

using namespace PRendering;

// Draws the reflection in four full-screen passes that hand their results on through three targets
// of half the screen's width and height. The targets are made in initialize, the material and its
// parameter table in updateMaterials, and render needs both, so those calls come first. The passes
// take their inputs from one material, whose ColorBuffer parameter is rebound as the frame goes
// on: full-size colour, then the reduced copy, then full-size colour again. A step that fails ends
// the frame with its result.
ZIZUZ_DEFINE_CLASS(PScreenSpaceReflectionBase, PClassDescriptorAbstract, PPostEffectBase, "PScreenSpaceReflectionBase")
ZIZUZ_DEFINE_CLASS(PScreenSpaceReflectionD3D11, PClassDescriptorAbstract, PScreenSpaceReflectionBase,
                   "PScreenSpaceReflectionD3D11")
ZIZUZ_DEFINE_CLASS(PScreenSpaceReflection, PPostEffectClassDescriptor, PScreenSpaceReflectionD3D11, "PScreenSpaceReflection")

void PScreenSpaceReflectionBase::describeClass(PClassDescriptor* descriptor) {
    // The march step is the one reflected setting; the targets, the material and the parameter
    // table are runtime state that this class builds for itself.
    ZIZUZ_DATA_MEMBER(PScreenSpaceReflectionBase, m_marchStepFactor, 0);
}
void PScreenSpaceReflectionD3D11::describeClass(PClassDescriptor*) {}
void PScreenSpaceReflection::describeClass(PClassDescriptor*) {}

namespace {

// Indexed by PParameter, so a name must stand at the position of its enumerator. A swapped pair
// would still compile and bind values to the wrong shader parameters.
const char* const kReflectionParameterNames[PScreenSpaceReflectionBase::kParameterCount] = {
    "ColorBuffer", "DepthBuffer", "DownsampledDepthBuffer", "NormalDepthBuffer", "ResultBuffer", "MarchStepFactor"};

}  // namespace

PScreenSpaceReflectionBase::~PScreenSpaceReflectionBase() {
    // The slots start null and initialize fills them one after another, so after a failure
    // part-way some of them are still null here.
    for (PRenderTarget** target : {&m_downsampledColour, &m_downsampledDepth, &m_downsampledResult}) {
        releaseRenderTargetRef(target);
    }
}

PScreenSpaceReflection::PScreenSpaceReflection() {
    m_classDescriptor = getStaticClassDescriptor();
}

// A zero width or height is replaced by the back buffer's, each side on its own, before halving.
// The shift rounds down: 1920 x 1080 gives 960 x 540, and a width of 1281 gives 640.
PResult PScreenSpaceReflection::initialize(std::uint32_t width, std::uint32_t height) {
    std::uint32_t backWidth = 0;
    std::uint32_t backHeight = 0;
    getBackBufferSize(&backWidth, &backHeight);
    const std::uint32_t w = (width != 0 ? width : backWidth) >> 1;
    const std::uint32_t h = (height != 0 ? height : backHeight) >> 1;
    PCluster* cluster = getPostProcessingCluster();
    PTextureFormatBase* rgba = findTextureFormat("RGBA8");
    // The chain stops at the first target that cannot be made. Those made before it stay in their
    // slots for the destructor, and whatever the cause the caller gets the out-of-memory result,
    // as no result pointer is passed.
    if ((m_downsampledColour = createRenderTarget(cluster, w, h, rgba, 0, 0, nullptr)) == nullptr ||
        (m_downsampledDepth = createRenderTarget(cluster, w, h, findTextureFormat("R32F"), 0, 0, nullptr)) == nullptr ||
        (m_downsampledResult = createRenderTarget(cluster, w, h, rgba, 0, 0, nullptr)) == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    m_downsampledColour->m_name = "SSR: Downsampled Color";
    m_downsampledDepth->m_name = "SSR: Downsampled Depth";
    m_downsampledResult->m_name = "SSR: Downsampled Result";
    // The base class gets the caller's own numbers, neither halved nor replaced when zero.
    return PPostEffectBase::initialize(width, height);
}

// Takes the full size and halves it itself, so callers must not halve first. A side of 1 shifts to
// 0, which resizeRenderTarget raises to 1. On failure the targets already handled keep the new
// size.
PResult PScreenSpaceReflection::resizeTargets(std::uint32_t width, std::uint32_t height) {
    for (PRenderTarget* target : {m_downsampledColour, m_downsampledResult, m_downsampledDepth}) {
        if (target != nullptr) {
            PResult result = resizeRenderTarget(target, width >> 1, height >> 1);
            if (result != ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PScreenSpaceReflection::resize(std::uint32_t width, std::uint32_t height) {
    // Before initialization there are no targets to resize, and the call goes straight to the base
    // class. Afterwards the base class hears of the new size only when all three targets have
    // taken it.
    if (m_initialized) {
        PResult result = resizeTargets(width, height);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return PPostEffectBase::resize(width, height);
}

// Passes by name rather than by pointer: a null pass type or a null name gives false, and the
// caller's answer counts only when the name matches exactly.
bool PScreenSpaceReflection::isActiveForPass(const PSceneRenderPassType* passType, bool answer) const {
    return passType != nullptr && passType->getName() != nullptr && std::strcmp(passType->getName(), "DeferredRender") == 0 &&
           answer;
}

// Builds the material first, because the shared samplers are written into it at the end. The
// parameter pointers come from the given effect variant, so they have to be looked up again
// whenever the variant changes.
PResult PScreenSpaceReflection::bindParameters(PCluster* cluster, PEffectVariant* effect) {
    PResult result = buildOwnMaterial(cluster, effect, &m_reflectionMaterial);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    for (std::uint32_t index = 0; index < kParameterCount; ++index) {
        m_parameters[index] = findMaterialParameter(effect, kReflectionParameterNames[index]);
    }
    return setSharedSamplers(m_reflectionMaterial);
}

PResult PScreenSpaceReflection::updateMaterials() {
    // Without an effect the old material and parameters stay as they are, and the base class still
    // does its own update.
    if (PEffectVariant* effect = getEffect()) {
        PResult result = bindParameters(getPostProcessingCluster(), effect);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return PPostEffectBase::updateMaterials();
}

PResult PScreenSpaceReflection::render(PRenderer& renderer, const PPostEffectInputs& inputs, PRenderTarget* output) {
    PTexture2D* colour = nullptr;
    PTexture2D* depth = nullptr;
    PTexture2D* normal = nullptr;
    if (PResult result = renderPreambleWithDepth(inputs, &colour, &depth, &normal); result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return renderReflection(renderer, output, colour, depth, normal);
}

PResult PScreenSpaceReflection::renderReflection(PRenderer& renderer, PRenderTarget* output, PTexture2D* colour,
                                                 PTexture2D* depth, PTexture2D* normal) {
    PMaterial* material = m_reflectionMaterial;
    // Draws one technique into one target, then unbinds colour slot 0 even when the draw failed.
    // The next pass samples what this one wrote, and Direct3D 11 does not let a resource be a
    // render target and a shader input at once. The draw's error wins over the unbinding's.
    const auto pass = [&](PRenderTarget* target, const char* technique) {
        PFullScreenPass draw;
        draw.m_output = target;
        draw.m_technique = technique;
        draw.m_materials = &m_materialSet;
        PResult result = renderFullScreenPass(renderer, draw);
        const PResult unbound = renderer.setColourTarget(nullptr, 0);
        return result != ZE_RESULT_NO_ERROR ? result : unbound;
    };
    // The order of the chain matters, since each pass draws with the values the material holds at
    // that moment. Colour and depth are reduced first, the march then reads the reduced copies,
    // and the full-size inputs are put back before the composite. The short circuit keeps later
    // passes from running on a target that was not filled.
    PResult result = setTextureParameter(material, m_parameters[kColorBuffer], colour, getLinearClampSampler());
    if (result != ZE_RESULT_NO_ERROR ||
        (result = setTextureParameter(material, m_parameters[kDepthBuffer], depth, getPointClampSampler())) != ZE_RESULT_NO_ERROR ||
        (result = setTextureParameter(material, m_parameters[kNormalDepthBuffer], normal, getPointClampSampler())) !=
            ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(material, m_parameters[kMarchStepFactor], &m_marchStepFactor, sizeof m_marchStepFactor)) !=
            ZE_RESULT_NO_ERROR ||
        (result = pass(m_downsampledColour, "ScreenSpaceReflectionPrePass")) != ZE_RESULT_NO_ERROR ||
        (result = pass(m_downsampledDepth, "DownsampleScreenSpaceReflectionDepth")) != ZE_RESULT_NO_ERROR ||
        (result = setTextureParameter(material, m_parameters[kColorBuffer], getTargetTexture(m_downsampledColour),
                                      getLinearClampSampler())) != ZE_RESULT_NO_ERROR ||
        (result = setTextureParameter(material, m_parameters[kDownsampledDepthBuffer], getTargetTexture(m_downsampledDepth),
                                      getPointClampSampler())) != ZE_RESULT_NO_ERROR ||
        (result = pass(m_downsampledResult, "RenderScreenSpaceReflection")) != ZE_RESULT_NO_ERROR ||
        (result = setTextureParameter(material, m_parameters[kColorBuffer], colour, getLinearClampSampler())) != ZE_RESULT_NO_ERROR ||
        (result = setTextureParameter(material, m_parameters[kDepthBuffer], depth, getPointClampSampler())) != ZE_RESULT_NO_ERROR ||
        (result = setTextureParameter(material, m_parameters[kResultBuffer], getTargetTexture(m_downsampledResult),
                                      getLinearClampSampler())) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The only pass that draws into the caller's target; its lambda unbinds that target too, so
    // the caller gets slot 0 back empty.
    return pass(output, "CompositeScreenSpaceReflection");
}

}  // namespace PPostProcessing
}  // namespace Zizuz
