// Ambient occlusion's textures, material, dispatch and passes.
#include "engine/lighting/post_processing/ambient_occlusion.h"

#include <new>

#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/texture_format.h"

namespace Zizuz {
namespace PPostProcessing {

using namespace PRendering;

// Computes a screen-space occlusion term from depth and optional normals and combines it with the
// colour picture. initialize creates the textures and targets, updateMaterials builds the material
// and looks up its parameters, and render relies on both. Each frame goes from a linear-depth
// dispatch through the occlusion pass and an optional two-step blur to the final pass into the
// output. The passes share one material set, so parameters are rewritten between them and their
// order matters.
ZIZUZ_DEFINE_CLASS(PScreenSpaceAmbientOcclusionBase, PClassDescriptorAbstract, PPostEffectBase, "PScreenSpaceAmbientOcclusionBase")
ZIZUZ_DEFINE_CLASS(PScreenSpaceAmbientOcclusionD3D11, PClassDescriptorAbstract, PScreenSpaceAmbientOcclusionBase,
                   "PScreenSpaceAmbientOcclusionD3D11")
ZIZUZ_DEFINE_CLASS(PScreenSpaceAmbientOcclusion, PPostEffectClassDescriptor, PScreenSpaceAmbientOcclusionD3D11,
                   "PScreenSpaceAmbientOcclusion")

void PScreenSpaceAmbientOcclusionBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PScreenSpaceAmbientOcclusionBase, m_sampleMaxDistance, 0);
    ZIZUZ_DATA_MEMBER(PScreenSpaceAmbientOcclusionBase, m_zbias, 0);
    ZIZUZ_DATA_MEMBER(PScreenSpaceAmbientOcclusionBase, m_enableBlur, 0);
    ZIZUZ_DATA_MEMBER(PScreenSpaceAmbientOcclusionBase, m_onlySSAO, 0);
    ZIZUZ_DATA_MEMBER(PScreenSpaceAmbientOcclusionBase, m_filterEdgeSharpness, 0);
}
void PScreenSpaceAmbientOcclusionD3D11::describeClass(PClassDescriptor*) {}
void PScreenSpaceAmbientOcclusion::describeClass(PClassDescriptor*) {}

namespace {

// The position of a name is its index in m_parameters, so this order must match the k... constants
// used there. Moving a name alone would send a value to the wrong shader parameter.
const char* const kAmbientOcclusionParameterNames[PScreenSpaceAmbientOcclusionBase::kParameterCount] = {
    "ColorBuffer", "DepthBuffer", "NormalBuffer", "SSAOBuffer", "InvProjXY", "depthBias", "uRadius",
    "BlurBuffer",  "blurAxis",    "edgeSharpness", "LinearDepthBuffer", "RWLinearDepthBuffer"};
constexpr std::uint32_t kReadWriteTexture = 0x4d;

// A missing format and one with the unknown code are treated alike, so callers need a single test.
bool isUnknown(const PTextureFormatBase* format) {
    return format == nullptr || format->m_code == PTextureFormatBase::kUnknownCode;
}

// The linear-depth texture: one R32F level with a read-write binding.
PResult makeLinearDepth(PTexture2D& texture, std::uint32_t width, std::uint32_t height) {
    PResult result = texture.setDimensions(width, height, findTextureFormat("R32F"), 0);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The flags have to be in place before createResources, because Direct3D 11 fixes a texture's
    // bind flags at creation and the compute pass writes to this one.
    texture.m_textureFlags = (texture.m_textureFlags & ~PTextureCommonBase::kFlagAutomaticMipmaps) |
                             PTextureCommonBase::kFlagUnorderedAccess;
    texture.m_mipmapCount = 0;
    (void)texture.updateMipCount();
    if (isUnknown(texture.m_format)) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    PDeviceContextLockGuard lock;
    // A texture that already exists is left alone and reported as success. Anyone changing its
    // size must therefore release it first, as resizeTargets does.
    return texture.isCreated() ? ZE_RESULT_NO_ERROR : texture.createResources();
}

}  // namespace

PScreenSpaceAmbientOcclusion::PScreenSpaceAmbientOcclusion() {
    m_classDescriptor = getStaticClassDescriptor();
}

PResult PScreenSpaceAmbientOcclusion::setOcclusionTexture(PCluster*, PTexture2D* texture) {
    // The texture can be set once; a later call fails and keeps the first one, even if the
    // argument is the same.
    if (m_occlusionTexture != nullptr) {
        return ZE_RESULT_ALREADY_SET;
    }
    m_occlusionTexture = texture;
    return ZE_RESULT_NO_ERROR;
}

PResult PScreenSpaceAmbientOcclusion::createTargets(PCluster* cluster, std::uint32_t width, std::uint32_t height) {
    PTexture2D* linear = createTexture(cluster, width, height, findTextureFormat("R32F"), 0, nullptr);
    if (linear == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // The member is set before the resources are made, so after a failure below it still points at
    // the texture.
    m_linearDepthTexture = linear;
    PResult result = makeLinearDepth(*linear, width, height);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // setOcclusionTexture at the end would refuse a second texture, so this stops before any
    // render target is made.
    if (m_occlusionTexture != nullptr) {
        return ZE_RESULT_ALREADY_SET;
    }
    PTextureFormatBase* rgba = findTextureFormat("RGBA8");
    PRenderTarget* occlusion = createRenderTarget(cluster, width, height, rgba, 0, 0, &result);
    if (occlusion == nullptr) {
        // A null target without an error code is reported as out of memory, so a failure cannot
        // pass for success.
        return result != ZE_RESULT_NO_ERROR ? result : ZE_RESULT_OUT_OF_MEMORY;
    }
    m_occlusionTarget = occlusion;
    (void)createTextureResources(getTargetTexture(occlusion));
    PRenderTarget* blur = createRenderTarget(cluster, width, height, rgba, 0, 0, nullptr);
    if (blur == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    m_blurTarget = blur;
    m_blurTexture = getTargetTexture(blur);
    (void)createTextureResources(m_blurTexture);
    // The occlusion target's texture becomes the input of the first blur step and of the final
    // pass.
    return setOcclusionTexture(cluster, getTargetTexture(occlusion));
}

PResult PScreenSpaceAmbientOcclusion::resizeTargets(std::uint32_t width, std::uint32_t height) {
    // The steps run in order and stop at the first failure: the blur target is touched only after
    // the occlusion target succeeds, and linear depth only after both.
    PResult result = resizeRenderTarget(m_occlusionTarget, width, height);
    if (result == ZE_RESULT_NO_ERROR) {
        result = resizeRenderTarget(m_blurTarget, width, height);
    }
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    if (m_linearDepthTexture == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    PTexture2D& linear = *m_linearDepthTexture;
    {
        PDeviceContextLockGuard lock;
        // Without this release makeLinearDepth would find the texture created and skip making
        // resources for the new size.
        if (linear.isCreated()) {
            linear.releaseResources();
        }
    }
    return makeLinearDepth(linear, width, height);
}

PResult PScreenSpaceAmbientOcclusion::initialize(std::uint32_t width, std::uint32_t height) {
    std::uint32_t backWidth = 0;
    std::uint32_t backHeight = 0;
    getBackBufferSize(&backWidth, &backHeight);
    // Each zero size is replaced on its own: width 0 and height 720 with a 1920 x 1080 back buffer
    // give 1920 x 720. The base class below still receives the original arguments, zeros included.
    PResult result = createTargets(getPostProcessingCluster(), width != 0 ? width : backWidth, height != 0 ? height : backHeight);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return PPostEffectBase::initialize(width, height);
}

PResult PScreenSpaceAmbientOcclusion::resize(std::uint32_t width, std::uint32_t height) {
    // The targets come from initialize, so before it there is nothing to resize. A failure here is
    // dropped and the base class is resized regardless.
    if (m_initialized) {
        (void)resizeTargets(width, height);
    }
    return PPostEffectBase::resize(width, height);
}

PResult PScreenSpaceAmbientOcclusion::bindParameters(PCluster* cluster, PEffectVariant* effect) {
    // The material comes first because the parameter values below are stored on it.
    PResult result = buildOwnMaterial(cluster, effect, &m_occlusionMaterial);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    for (std::uint32_t index = 0; index < kParameterCount; ++index) {
        m_parameters[index] = findMaterialParameter(effect, kAmbientOcclusionParameterNames[index]);
    }
    // The linear-depth texture is bound twice, here for reading by the pixel passes and below for
    // writing by the dispatch.
    if ((result = setTextureParameter(m_occlusionMaterial, m_parameters[kLinearDepthBuffer], m_linearDepthTexture, nullptr)) !=
        ZE_RESULT_NO_ERROR) {
        return result;
    }
    if (const PShaderParameterDefinition* readWrite = m_parameters[kRWLinearDepthBuffer]) {
        // The record is handed over as raw bytes with its size, so the parameter's type has to be
        // checked first. An effect without this parameter skips the block and still succeeds.
        if (readWrite->m_parameterType != kReadWriteTexture) {
            return ZE_RESULT_INVALID_ARGUMENT;
        }
        PShaderParameterCaptureBufferRWTexture2D record;
        record.m_samplerState = getPointClampSampler();
        record.m_texture = m_linearDepthTexture;
        return setParameterValue(m_occlusionMaterial, readWrite, &record, sizeof record);
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PScreenSpaceAmbientOcclusion::updateMaterials() {
    // With no effect the binding is skipped, yet the base class still updates its materials.
    if (PEffectVariant* effect = getEffect()) {
        PResult result = bindParameters(getPostProcessingCluster(), effect);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return PPostEffectBase::updateMaterials();
}

PResult PScreenSpaceAmbientOcclusion::occlusionPass(PRenderer& renderer, PRenderTarget* output, const char* technique,
                                                    std::uint32_t clearFlags) {
    PFullScreenPass pass;
    pass.m_output = output;
    pass.m_technique = technique;
    pass.m_materials = &m_materialSet;
    pass.m_clearFlags = clearFlags;
    return renderFullScreenPass(renderer, pass);
}

PResult PScreenSpaceAmbientOcclusion::computeOcclusion(PRenderer& renderer, const PCamera& camera, PTexture2D* depth,
                                                       PTexture2D* normal) {
    PResult result = setTextureParameter(m_occlusionMaterial, m_parameters[kDepthBuffer], depth, nullptr);
    // Normals are optional. Without them the parameter keeps its former value, and the technique
    // chosen below is the one that does without a normal buffer.
    if (result == ZE_RESULT_NO_ERROR && normal != nullptr) {
        result = setTextureParameter(m_occlusionMaterial, m_parameters[kNormalBuffer], normal, nullptr);
    }
    if (result != ZE_RESULT_NO_ERROR || m_linearDepthTexture == nullptr) {
        return result != ZE_RESULT_NO_ERROR ? result : ZE_RESULT_NOT_INITIALIZED;
    }
    const float p00 = camera.m_projectionMatrix.getElem(0, 0);
    const float p11 = camera.m_projectionMatrix.getElem(1, 1);
    const std::uint32_t width = m_linearDepthTexture->m_width;
    const std::uint32_t height = m_linearDepthTexture->m_height;
    // The first two entries undo the projection scale, and the last two give the size of one pixel
    // at unit depth. With p00 = 1 and width 1920 the third is 2 / 1920, about 0.00104. Neither
    // projection element may be zero.
    const float inverseProjection[4] = {1.0f / p00, 1.0f / p11, 2.0f / (static_cast<float>(width) * p00),
                                        2.0f / (static_cast<float>(height) * p11)};
    // The chain stops at the first failure, so nothing is dispatched or drawn with only some of
    // the values set.
    if ((result = setParameterValue(m_occlusionMaterial, m_parameters[kInvProjXY], inverseProjection, sizeof inverseProjection)) !=
            ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(m_occlusionMaterial, m_parameters[kRadius], &m_sampleMaxDistance, sizeof m_sampleMaxDistance)) !=
            ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(m_occlusionMaterial, m_parameters[kEdgeSharpness], &m_filterEdgeSharpness,
                                    sizeof m_filterEdgeSharpness)) != ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(m_occlusionMaterial, m_parameters[kDepthBias], &m_zbias, sizeof m_zbias)) !=
            ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The groups cover whole 8 x 8 tiles; the program's last group row and
    // column also take the remainder.
    renderer.m_sceneRenderPass = findTechnique("GenerateLinearDepthCS");
    PMaterial* material = m_materialSet.getMaterial(0);
    // A width of 1366 gives 170 groups, which cover 1360 columns and leave 6 to the last group.
    // The dispatch precedes the occlusion pass so that linear depth is current when that pass
    // runs.
    if ((result = renderer.dispatchCompute(material->m_effectVariant, material->m_parameterBuffer, width >> 3, height >> 3, 1)) !=
            ZE_RESULT_NO_ERROR ||
        (result = occlusionPass(renderer, m_occlusionTarget, normal != nullptr ? "SAOWithNormalBuffer" : "SAO", 0)) !=
            ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The unblurred term already lies in the occlusion target, where the blur would also leave its
    // result, so render reads the same texture either way.
    if (!m_enableBlur) {
        return ZE_RESULT_NO_ERROR;
    }
    const float alongX[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    const float alongY[4] = {0.0f, 1.0f, 0.0f, 0.0f};
    // The blur is split by axis and alternates between two targets: the x step reads the occlusion
    // texture and writes the blur target, the y step reads that and writes back. No step thus
    // reads the texture it is writing. Axis and input must be set again before the second step,
    // since both use the same material.
    if ((result = setParameterValue(m_occlusionMaterial, m_parameters[kBlurAxis], alongX, sizeof alongX)) != ZE_RESULT_NO_ERROR ||
        (result = setTextureParameter(m_occlusionMaterial, m_parameters[kBlurBuffer], m_occlusionTexture, nullptr)) !=
            ZE_RESULT_NO_ERROR ||
        (result = occlusionPass(renderer, m_blurTarget, "SAOBlur", 0)) != ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(m_occlusionMaterial, m_parameters[kBlurAxis], alongY, sizeof alongY)) != ZE_RESULT_NO_ERROR ||
        (result = setTextureParameter(m_occlusionMaterial, m_parameters[kBlurBuffer], m_blurTexture, nullptr)) !=
            ZE_RESULT_NO_ERROR) {
        return result;
    }
    return occlusionPass(renderer, m_occlusionTarget, "SAOBlur", 0);
}

PResult PScreenSpaceAmbientOcclusion::render(PRenderer& renderer, const PPostEffectInputs& inputs, PRenderTarget* output) {
    PTexture2D* colour = nullptr;
    PTexture2D* depth = nullptr;
    if (PResult result = renderPreambleWithDepth(inputs, &colour, &depth); result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The occlusion needs the projection of the camera in view slot 0.
    const PCamera* camera = renderer.m_cameras[0];
    if (camera == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    // The result is kept rather than returned, because a failed occlusion must not cost the frame
    // its picture; it only selects the copy technique below.
    const PResult occlusion = computeOcclusion(renderer, *camera, depth, getTargetTexture(inputs.m_normal));
    // Both outcomes need the colour picture, so it is bound before the choice, and only a failure
    // here leaves the output undrawn at this point.
    PResult result = setTextureParameter(m_occlusionMaterial, m_parameters[kColorBuffer], colour, getLinearClampSampler());
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Without an occlusion term the picture goes through as it is.
    if (occlusion != ZE_RESULT_NO_ERROR) {
        return occlusionPass(renderer, output, "CopyColorBuffer", 0);
    }
    if ((result = setTextureParameter(m_occlusionMaterial, m_parameters[kSSAOBuffer], m_occlusionTexture, getLinearClampSampler())) !=
        ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The last pass either applies the term to the colour or shows the term alone. It is the only
    // one that passes 1 as its clear flags.
    return occlusionPass(renderer, output, m_onlySSAO ? "OnlySSAO" : "ApplySSAO", 1);
}

}  // namespace PPostProcessing
}  // namespace Zizuz
