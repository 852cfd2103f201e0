// Drawing the timed screen effect: last frame's picture (the blur source)
// laid over the scene whole, under the gradient veil, zoomed, or blurred
// radially about a centre; and the veil's mesh.
#include <cmath>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/scene/camera_orthographic.h"
#include "framework/app/primitive_renderer.h"
#include "framework/app/primitive_util.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/app/screen_overlay_layout.h"
#include "game/camera_effects/camera_functions.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/generic_shader.h"
#include "game/draw/sprite_renderer.h"

namespace {

// Lays a captured picture back over the scene: drawScreenEffect draws kinds 0 to 2 in pass 0 and
// kinds 3 and 4 in any other pass, with its settings read from m_screenEffect. Kind 1 depends on
// the mesh that createScreenGradientMesh builds and releaseScreenGradientMesh drops. The radial
// kinds hand their centre and strength over through the sprite layer's pending parameters and swap
// in a flat camera for a single draw. captureSaveThumbnail works from the same set of targets and
// leaves its picture in members that releaseSaveThumbnail frees.
constexpr std::uint16_t kScreenPoint = 0xFFFF;
using ScreenOverlay::kScreenHeight;
using ScreenOverlay::kScreenWidth;
constexpr float kAspect = 1.7777778f;
// 1920 x 1.05 in single precision.
constexpr float kZoomedWidth = 2015.9998779f;
// 1080 x 1.05, the same growth as the width, so the zoomed picture keeps its proportions.
constexpr float kZoomedHeight = 1134.0f;

// Nine packed floats, 36 bytes. The array goes to createPrimitiveBuffers as raw data, so the field
// order and sizes have to agree with kSpriteVertexFormat.
struct GradientVertex {
    float position[3];
    float uv[2];
    float colour[4];
};

// Opaque at 0.8 along the top edge and the upper sides, clear at the centre
// and along the bottom.
constexpr GradientVertex kGradientVertices[9] = {
    {{-1, 1, 0}, {0, 1}, {1, 1, 1, 0.8f}},  {{0, 1, 0}, {0.5f, 1}, {1, 1, 1, 0.8f}},
    {{1, 1, 0}, {1, 1}, {1, 1, 1, 0.8f}},   {{-1, 0, 0}, {0, 0.5f}, {1, 1, 1, 0.8f}},
    {{0, 0, 0}, {0.5f, 0.5f}, {1, 1, 1, 0}}, {{1, 0, 0}, {1, 0.5f}, {1, 1, 1, 0.8f}},
    {{-1, -1, 0}, {0, 0}, {1, 1, 1, 0}},    {{0, -1, 0}, {0.5f, 0}, {1, 1, 1, 0}},
    {{1, -1, 0}, {1, 0}, {1, 1, 1, 0}},
};
// Two triangles for each quarter of the three by three grid. The diagonals mirror each other left
// to right (0-4 against 2-4, 3-7 against 5-7), so the alpha blends alike on both sides.
constexpr std::uint16_t kGradientIndices[24] = {0, 4, 1, 0, 3, 4, 1, 4, 2, 4, 5, 2,
                                                3, 7, 4, 3, 6, 7, 4, 7, 5, 7, 8, 5};
constexpr std::uint32_t kTriangleList = 2;

// A row-vector matrix scaling x and y.
void scaling(float out[16], float x, float y) {
    for (std::uint32_t n = 0; n < 16; ++n) {
        // The diagonal of a 4 x 4 array lies at 0, 5, 10 and 15, the multiples of 5, so the loop
        // leaves an identity and z and w keep their scale of 1.
        out[n] = n % 5 == 0 ? 1.0f : 0.0f;
    }
    out[0] = x;
    out[5] = y;
}

}  // namespace

void KX3App::createScreenGradientMesh() {
    // An existing mesh is kept, so repeated calls do not build a second one; the effect state is
    // reset either way. The counts 9 and 24 in the call must follow the two arrays.
    if (m_screenGradientMesh == nullptr) {
        (void)createPrimitiveBuffers(nullptr, &m_screenGradientMesh, &m_screenGradientInstance, kSpriteVertexFormat, 9,
                                     kGradientVertices, 24, kGradientIndices, kTriangleList, 0, false);
    }
    resetScreenEffect();
}

void KX3App::releaseScreenGradientMesh() {
    destroySpriteMesh(m_screenGradientMesh, m_screenGradientInstance);
    // The null pointer is what lets a later createScreenGradientMesh build the mesh again.
    m_screenGradientMesh = nullptr;
    m_screenGradientInstance = nullptr;
}

void KX3App::drawScreenEffect(std::uint32_t pass) {
    const ScreenEffectState& e = m_screenEffect;
    const PostProcessTargets::Target* source = m_postProcessTargets.blurSource[0];
    auto* picture = source != nullptr ? static_cast<Zizuz::PRendering::PTexture2D*>(source->m_texture) : nullptr;
    if (e.level.current <= 0.0f || picture == nullptr || e.state < 2) {
        return;
    }
    const bool overlay = e.kind <= 2;
    // Each kind belongs to one side of the pass test, so a frame that calls both passes draws the
    // effect once. Kind 3 in pass 0 compares false with true and leaves here.
    if (overlay != (pass == 0) || e.kind > 4) {
        return;
    }
    Zizuz::PRendering::PRendererBase* target = FPrimitiveRenderer::getRenderer();
    if (target == nullptr) {
        target = &renderer;
    }
    (void)target->setAlphaTest(true, 7, 0.0f);
    (void)target->setDepthTest(false, 7);
    (void)target->setDepthWrite(false);
    (void)target->setBlendMode(true, 6, 7);
    // The level fades the picture and the strength scales it: a level of 0.5 with a strength of
    // 0.8 gives an alpha of 0.4.
    const float colour[4] = {1.0f, 1.0f, 1.0f, e.level.current * e.strength};

    if (e.kind == 1) {
        float matrix[16];
        // The veil's mesh runs from -1 to 1 on both axes; widening x alone gives it the screen's
        // shape.
        scaling(matrix, kAspect, 1.0f);
        (void)drawSpriteMesh(m_screenGradientInstance, picture, 1.0f, 1.0f, 0.0f, 0.0f, colour, nullptr, matrix, 0);
        return;
    }
    if (e.kind == 0 || e.kind == 2) {
        // Both sizes are drawn about the screen's centre, so the zoomed one runs past the edges by
        // 48 at the left and right and by 27 at the top and bottom.
        const float w = e.kind == 2 ? kZoomedWidth : kScreenWidth;
        const float h = e.kind == 2 ? kZoomedHeight : kScreenHeight;
        (void)drawTexture(picture, kScreenWidth * 0.5f, kScreenHeight * 0.5f, -w * 0.5f, -h * 0.5f, w * 0.5f,
                          h * 0.5f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, colour, nullptr, 0);
        return;
    }

    // The middle of the screen, which stays in use when there is no field to look the target up
    // in.
    float centre[2] = {0.0f, 0.0f};
    if (e.targetId == kScreenPoint) {
        // Maps screen units to the range -1 to 1: on a width of 1920, an x of 480 gives -1 + 960 /
        // 1920 = -0.5.
        centre[0] = -1.0f + 2.0f * e.point[0] / kScreenWidth;
        centre[1] = -1.0f + 2.0f * e.point[1] / kScreenHeight;
    } else if (const FieldScene* field = getFieldMap(); field != nullptr) {
        (void)field->findScreenEffectCentre(e.targetId, e.point, e.nodeName, centre);
    }
    // Has to be filled before the mesh is drawn, since the draw calls below take neither the
    // centre nor the strength as arguments.
    float* blur = getSpritePendingParameters().blurParam;
    blur[0] = centre[0];
    blur[1] = centre[1];
    blur[2] = e.radialStrength;

    // Remembered so that slot 0 can be given back after the flat draw.
    Zizuz::PCamera* fieldCamera = target->m_cameras[0];
    Zizuz::PCameraOrthographic flat;
    createOrthographicCamera(flat, Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f), Zizuz::Math::Vector3(0.0f, 0.0f, 10.0f),
                             -10.0f, 100.0f);
    target->setCamera(&flat, 0);
    // The screen's diagonal in screen heights, with room for the blur.
    const float m = 2.1f * std::sqrt(1.0f + kAspect * kAspect);
    float matrix[16];
    if (e.kind == 4) {
        scaling(matrix, m, m);
        (void)drawSpriteMesh3D(getSpriteBuiltInInstance(SpriteBuiltInMesh::kDisc), picture, 1.0f, 1.0f, 0.0f, 0.0f,
                               colour, nullptr, matrix, GenericTechnique::kZoomBlur3D);
    } else {
        scaling(matrix, 2.0f * m, 2.0f * m);
        (void)drawSpriteMesh3D(getSpriteBuiltInInstance(SpriteBuiltInMesh::kCentredQuad), picture, 1.0f, 1.0f, 0.0f,
                               0.0f, colour, nullptr, matrix, GenericTechnique::kZoomBlur3D);
    }
    // The flat camera is a local object, so the renderer must let go of its address before this
    // function returns.
    target->setCamera(fieldCamera, 0);
}

int KX3App::captureSaveThumbnail() {
    // The old picture goes first, so a failure before the read-back leaves no picture instead of
    // an outdated one.
    releaseSaveThumbnail();
    const PostProcessTargets& t = m_postProcessTargets;
    if (t.frame == nullptr || t.thumbnail == nullptr) {
        return 5;
    }
    // The frame and the thumbnail target are stored the same way up, so the
    // copy keeps the picture's orientation (pass group 1); the read-back then
    // gives the rows bottom first, as the bitmap stores them. Pass group 0
    // would turn the saved picture upside down.
    const Zizuz::PResult copied = copyBuffer(t.thumbnail, t.frame->m_texture, 1);
    if (copied != Zizuz::ZE_RESULT_NO_ERROR) {
        return static_cast<int>(copied);
    }
    return captureThumbnail(static_cast<Zizuz::PRendering::PTexture2D*>(t.thumbnail->m_texture), &m_saveThumbnail,
                            &m_saveThumbnailSize, &m_saveLogo);
}

void KX3App::releaseSaveThumbnail() {
    if (m_saveThumbnail != nullptr) {
        // The block is returned through the engine's own operator delete, so it has to come from
        // the matching allocation. Clearing the pointer below makes a repeated call do nothing.
        Zizuz::PMemoryBase::operator delete(m_saveThumbnail);
    }
    m_saveThumbnail = nullptr;
    m_saveThumbnailSize = 0;
}
