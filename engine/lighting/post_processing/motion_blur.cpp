// Motion blur's matrices, targets and pass.
#include "engine/lighting/post_processing/motion_blur.h"

#include "engine/core/data_member_registration.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/texture_format.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PPostProcessing {

using namespace PRendering;

// Blurs the scene along the camera's motion by comparing this frame's view with the last one's.
// initialize makes the targets and updateMaterials builds the material and finds its parameters;
// both come before render. render then checks its inputs and passes camera 0 to renderMotionBlur,
// which advances the matrices, sets the shader values and draws one full-screen pass. The previous
// view and projection are state carried between frames, so the result depends on updateMatrices
// running once a frame.
ZIZUZ_DEFINE_CLASS(PMotionBlurBase, PClassDescriptorAbstract, PPostEffectBase, "PMotionBlurBase")
ZIZUZ_DEFINE_CLASS(PMotionBlurD3D11, PClassDescriptorAbstract, PMotionBlurBase, "PMotionBlurD3D11")
ZIZUZ_DEFINE_CLASS(PMotionBlur, PPostEffectClassDescriptor, PMotionBlurD3D11, "PMotionBlur")

void PMotionBlurBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PMotionBlurBase, m_velocityScale, 0);
}
void PMotionBlurD3D11::describeClass(PClassDescriptor*) {}
void PMotionBlur::describeClass(PClassDescriptor*) {}

namespace {

// The order must match PParameter, since bindParameters uses one index for both this table and
// m_parameters.
const char* const kMotionBlurParameterNames[PMotionBlurBase::kParameterCount] = {
    "ColorBuffer",         "DepthBuffer",  "VelocityBuffer",
    "GaussianBlurWeights", "GaussianBlurOffsets", "VelocityScale", "ViewToPreviousViewProjection",
    "ObjectViewToPreviousViewProjection"};

}  // namespace

// A world matrix, when the camera has one, takes precedence over the stored view matrix. The view
// is its inverse, and affineInverse requires it to be affine.
Math::Matrix4 getCameraView(const PCamera& camera) {
    return camera.m_localToWorldMatrix != nullptr ? Math::affineInverse(camera.m_localToWorldMatrix->getMatrix().toMatrix4())
                                                  : camera.m_viewMatrix.toMatrix4();
}

PMotionBlur::PMotionBlur() {
    m_classDescriptor = getStaticClassDescriptor();
}

PMotionBlur::~PMotionBlur() {
    releaseRenderTargetRef(&m_velocityTarget);
    releaseRenderTargetRef(&m_colourTarget);
}

PResult PMotionBlur::initialize(std::uint32_t width, std::uint32_t height) {
    std::uint32_t backWidth = 0;
    std::uint32_t backHeight = 0;
    getBackBufferSize(&backWidth, &backHeight);
    // Each dimension falls back on its own: a width of 0 with a height of 720 gives the back
    // buffer's width by 720. The base still receives the original arguments, zeros included.
    const std::uint32_t w = width != 0 ? width : backWidth;
    const std::uint32_t h = height != 0 ? height : backHeight;
    // Checked before anything is created, so a repeated call cannot overwrite the targets already
    // held.
    if (m_velocityTarget != nullptr) {
        return ZE_RESULT_ALREADY_SET;
    }
    PResult result = ZE_RESULT_NO_ERROR;
    PRenderTarget* velocity = createRenderTarget(getPostProcessingCluster(), w, h, findTextureFormat("RG16F"), 0, 0, &result);
    // Only the velocity target is required. The colour target's creation below reports no result,
    // and initialize succeeds even if it comes back null.
    if (velocity == nullptr) {
        return result != ZE_RESULT_NO_ERROR ? result : ZE_RESULT_OUT_OF_MEMORY;
    }
    // The colour target is kept for a per-object pass; none draws into it.
    m_colourTarget = createRenderTarget(getPostProcessingCluster(), w, h, findTextureFormat("RGBA8"), 0, 0, nullptr);
    m_velocityTarget = velocity;
    return PPostEffectBase::initialize(width, height);
}

PResult PMotionBlur::resize(std::uint32_t width, std::uint32_t height) {
    // Before initialization there are no targets to resize and only the base is told. If a resize
    // fails, the base is not called, though the colour target may already have its new size.
    if (m_initialized) {
        PResult result = resizeRenderTarget(m_colourTarget, width, height);
        if (result == ZE_RESULT_NO_ERROR) {
            result = resizeRenderTarget(m_velocityTarget, width, height);
        }
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return PPostEffectBase::resize(width, height);
}

PResult PMotionBlur::bindParameters(PCluster* cluster, PEffectVariant* effect) {
    PResult result = buildOwnMaterial(cluster, effect, &m_blurMaterial);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    for (std::uint32_t index = 0; index < kParameterCount; ++index) {
        m_parameters[index] = findMaterialParameter(effect, kMotionBlurParameterNames[index]);
    }
    return setSharedSamplers(m_blurMaterial);
}

PResult PMotionBlur::updateMaterials() {
    if (PEffectVariant* effect = getEffect()) {
        PResult result = bindParameters(getPostProcessingCluster(), effect);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return PPostEffectBase::updateMaterials();
}

// Each call turns the current state into the previous one. A second call in a frame with an
// unmoved camera would yield previous * inverseView = the projection alone, meaning no motion and
// no blur.
void PMotionBlur::updateMatrices(const PCamera* camera) {
    if (camera == nullptr) {
        return;
    }
    const Math::Matrix4 view = getCameraView(*camera);
    const Math::Matrix4& projection = camera->m_projectionMatrix;
    const Math::Matrix4 inverseView = Math::inverse(view);
    // Taken before the previous matrices are overwritten at the end; moving those assignments up
    // would lose the motion.
    const Math::Matrix4 previous = m_previousProjection * m_previousView;
    for (std::uint32_t slot = 0; slot < kObjectSlots; ++slot) {
        // Where the object's point was last frame, seen from the last camera.
        m_objectReprojections[slot] =
            previous * m_objectPreviousTransforms[slot] * Math::affineInverse(m_objectCurrentTransforms[slot]) * inverseView;
        // Must follow the reprojection above, which still needs last frame's transform.
        m_objectPreviousTransforms[slot] = m_objectCurrentTransforms[slot];
    }
    const Math::Matrix4 reprojection = previous * inverseView;
    // Columns scaled so that the shader passes (x z, y z, z, 1) of a point
    // at device x, y and linear depth z.
    m_viewToPrevious = reprojection;
    // View x is device x * z / projection(0, 0), for a projection without an off-centre term. With
    // that element 2, device x 0.5 and depth 10, the shader passes 5 and the column's factor 0.5
    // gives view x 2.5. Column 2 is negated because the camera looks down -z, so depth 10 is view
    // z -10. Column 3 takes the 1 and stays as it is.
    m_viewToPrevious.m_columns[0] = reprojection.getCol(0) * (1.0f / projection.getElem(0, 0));
    m_viewToPrevious.m_columns[1] = reprojection.getCol(1) * (1.0f / projection.getElem(1, 1));
    m_viewToPrevious.m_columns[2] = reprojection.getCol(2) * -1.0f;
    m_previousView = view;
    m_previousProjection = projection;
}

PResult PMotionBlur::render(PRenderer& renderer, const PPostEffectInputs& inputs, PRenderTarget* output) {
    PTexture2D* depth = getTargetTexture(inputs.m_depth);
    PResult result = renderPreamble(inputs, nullptr);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Depth is required here, as the matrix acts on points rebuilt from it. The test follows the
    // preamble, so an error from that is returned first.
    if (depth == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    return renderMotionBlur(renderer, output, renderer.m_cameras[0], getTargetTexture(inputs.m_colour), depth);
}

PResult PMotionBlur::renderMotionBlur(PRenderer& renderer, PRenderTarget* output, const PCamera* camera, PTexture2D* colour,
                                      PTexture2D* depth) {
    // Without a camera there is no motion to follow: the matrices stay.
    if (camera == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    // Advanced before the parameters are set, so a failure below still uses up this frame's motion
    // and the next frame starts from this camera.
    updateMatrices(camera);
    // Colour is filtered linearly because blur samples can fall between texels; depth is
    // point-sampled so that values across an edge are not averaged.
    PResult result = setTextureParameter(m_blurMaterial, m_parameters[kColorBuffer], colour, getLinearClampSampler());
    if (result != ZE_RESULT_NO_ERROR ||
        (result = setTextureParameter(m_blurMaterial, m_parameters[kDepthBuffer], depth, getPointClampSampler())) !=
            ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(m_blurMaterial, m_parameters[kVelocityScale], &m_velocityScale, sizeof m_velocityScale)) !=
            ZE_RESULT_NO_ERROR ||
        (result = setParameterValue(m_blurMaterial, m_parameters[kViewToPreviousViewProjection], &m_viewToPrevious,
                                    sizeof m_viewToPrevious)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    PFullScreenPass pass;
    pass.m_output = output;
    pass.m_technique = isStoredInverted(output) ? "RenderCameraMotionBlurInverted" : "RenderCameraMotionBlur";
    pass.m_materials = &m_materialSet;
    if ((result = renderFullScreenPass(renderer, pass)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Unbinds the target just drawn, since Direct3D 11 does not let a resource be read as a
    // texture while it is bound for output. With a null output this step is skipped.
    return output != nullptr ? renderer.setColourTarget(nullptr, 0) : ZE_RESULT_NO_ERROR;
}

}  // namespace PPostProcessing
}  // namespace Zizuz
