// The reel fight's underwater view: the fisher and the fish drawn at once
// into the view's own target under a camera of their own, each washed with
// the water's colour, and the fishing line between the rod and the fish.
#include <cmath>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/generic_shader.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/fishing/minigame01.h"
#include "game/ui/ui_item.h"

using Zizuz::Math::Vector3;

namespace {

// Each call to renderView draws one complete scene: it binds and clears the view's targets,
// borrows the field's camera, draws the characters and then puts camera, targets and viewport
// back. The washes cover whatever is already in the target, so the order of drawing decides the
// colours: fisher, pale wash, fish, dark wash, then the line, which keeps its own tint. A failed
// draw skips the later ones but still passes through the restoring steps at the end.
constexpr std::uint32_t kSourceAlpha = 6;
constexpr std::uint32_t kInverseSourceAlpha = 7;
constexpr std::uint32_t kOne = 1;

// An untextured rectangle of the virtual screen washed over what is drawn,
// leaving the target's alpha as it is.
void wash(Zizuz::PRendering::PRenderer& renderer, float x0, float y0, float x1, float y1, const float colour[4]) {
    (void)renderer.setColourWriteMask(true, true, true, false);
    (void)renderer.setBlendModeSeparate(true, kSourceAlpha, kInverseSourceAlpha, kOne, kOne);
    (void)renderer.setDepthTest(false, 7);
    (void)fillRect(nullptr, x0, y0, x1 - x0, y1 - y0, colour);
    (void)renderer.setBlendMode(false, kSourceAlpha, kInverseSourceAlpha);
    (void)renderer.setColourWriteMask(true, true, true, true);
}

// A node without a world matrix counts as lying at the origin, so that end of the line is drawn
// there.
Vector3 nodePosition(const Zizuz::PScene::PNode* node) {
    const Zizuz::PWorldMatrix* world = node->getLocalToWorldMatrix();
    return world != nullptr ? world->getMatrix().getTranslation() : Vector3(0.0f, 0.0f, 0.0f);
}

}  // namespace

std::int32_t MiniGame01::renderView() {
    KX3App* app = getApp();
    FieldMap* field = app != nullptr ? static_cast<FieldMap*>(app->getFieldMap()) : nullptr;
    // Having nothing to show is no error, so it returns 0 before any renderer state is touched. A
    // fight layer faded fully out also stops the view.
    if (viewTarget == nullptr || fightLayer == nullptr || fightLayer->getWorldAlpha(true) == 0.0f || field == nullptr) {
        return 0;
    }
    Zizuz::PRendering::PRenderer& renderer = app->renderer;
    Zizuz::PRendering::PRenderTargetBindingRecord binding;
    Zizuz::PResult result = renderer.setColourTarget(&Zizuz::PRendering::initRenderTargetBinding(binding, viewTarget, 0), 0);
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = viewDepthTarget != nullptr
                     ? renderer.setDepthTarget(&Zizuz::PRendering::initRenderTargetBinding(binding, viewDepthTarget, 0))
                     : renderer.setDepthTarget(nullptr);
    }
    // The target starts with alpha 0, and wash never writes alpha, so the background stays
    // transparent however much colour is laid over it.
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = renderer.setClearColour(0.0f, 0.0f, 0.0f, 0.0f);
    }
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = renderer.setClearDepth(1.0f);
    }
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = renderer.beginScene(3);
    }
    // The first failure skips the remaining set-up and lands here. Viewport and camera are still
    // untouched, so only the targets need undoing.
    if (result != Zizuz::ZE_RESULT_NO_ERROR) {
        (void)renderer.setColourTarget(nullptr, 0);
        (void)renderer.setDepthTarget(nullptr);
        return static_cast<std::int32_t>(result);
    }
    // Copied before setViewport overwrites it, for the restore at the end.
    const std::int32_t viewport[4] = {renderer.m_viewport[0], renderer.m_viewport[1], renderer.m_viewport[2],
                                      renderer.m_viewport[3]};
    std::uint32_t width = 1;
    std::uint32_t height = 1;
    (void)Zizuz::PRendering::getRenderTargetDrawableSize(*viewTarget, &width, &height);
    (void)renderer.setViewport(0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    // The fisher is pinned to the origin on every draw, turned 65 degrees (1.134464 radians),
    // because the camera below is aimed at fixed coordinates. Nothing here moves the fisher back.
    if (fisher != nullptr) {
        fisher->setPosition(Vector3(0.0f, 0.0f, 0.0f));
        fisher->setRotation(Vector3(0.0f, 1.134464f, 0.0f));
    }
    // The fish is placed once, on the first draw after init raised the flag. Repeating it would
    // undo any movement made since.
    if (firstViewRender != 0) {
        placeFishInView();
        firstViewRender = 0;
    }
    // The view's camera: the field's, set for the view and given back after.
    KX3CameraMngr& camera = field->getCameraMngr();
    // A full copy, because the setters below change the field's only camera in place.
    const KX3CameraMngr saved(camera);
    const float target[3] = {2.75f, 0.8f, 2.2f};
    camera.setTargetPosition(target, false);
    camera.setAnglesDirect(0.0f, 0.0f, 0.0f);
    camera.setDistanceDirect(9.3f);
    // A narrow angle of 20 degrees in radians, paired with the long distance of 9.3.
    camera.setFov(0.34906584f);
    // The eye depends on the target, angles and distance, so this follows their setters and comes
    // before the view matrix is built.
    camera.getParam().calcEye();
    camera.updateViewMatrix(false, false);
    renderer.setCamera(&camera, 0);
    std::int32_t code = 0;
    if (fisher != nullptr) {
        code = field->drawCharacterImmediate(fisher);
        // With alpha 1 the blend replaces the colour underneath entirely. The fisher survives only
        // through the target's alpha, as a flat shape in this one colour.
        const float water[4] = {0.55f, 0.87f, 0.96f, 1.0f};
        wash(renderer, 0.0f, 0.0f, 960.0f, 1080.0f, water);
    }
    if (fish != nullptr && code == 0) {
        code = field->drawCharacterImmediate(fish);
        // Alpha 0.9 keeps a tenth of what lies below: a blue of 1.0 becomes 0.9 * 0.25 + 0.1 =
        // 0.325. The rectangle starts at x 480, so it also darkens the lower part of the fisher's
        // half, which ends at 960.
        const float deep[4] = {0.02f, 0.04f, 0.25f, 0.9f};
        wash(renderer, 480.0f, 594.0f, 1920.0f, 1080.0f, deep);
    }
    // From state 15 on there is no line. It comes after both washes so that neither tints it.
    if (state < 15 && fish != nullptr && rodObject != nullptr && code == 0) {
        const Zizuz::PScene::PNode* fishNode = fish->findNodeByPath("NODE_ITO");
        const Zizuz::PScene::PNode* rodNode = rodObject->findNode("NODE_ITO");
        if (fishNode != nullptr && rodNode != nullptr) {
            drawLine(nodePosition(fishNode), nodePosition(rodNode));
        }
    }
    // Assigning the copy back restores every changed setting at once, and the renderer is then
    // handed the camera again with the field's values.
    camera = saved;
    renderer.setCamera(&camera, 0);
    // Reached even after a failed draw, since each scene begun has to be ended.
    const Zizuz::PResult ended = renderer.endScene();
    (void)renderer.setColourTarget(nullptr, 0);
    (void)renderer.setDepthTarget(nullptr);
    (void)renderer.setViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // A drawing error takes precedence over one from ending the scene.
    return code != 0 ? code : static_cast<std::int32_t>(ended);
}

// One unit-long mesh serves every line: it is built at the first call and kept until release, and
// the matrix alone places, turns and stretches it for each draw.
void MiniGame01::drawLine(const Vector3& from, const Vector3& to) {
    if (lineSprite == nullptr) {
        lineSprite = new CustomSprite(kSpriteVertexFormat3D);
        if (lineSprite == nullptr) {
            return;
        }
        // Two points, at z 0 and z 1, each holding position, normal, texture coordinates and
        // colour. The white vertices leave the tint to the draw call.
        const SpriteVertex3D vertices[2] = {{0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1}};
        (void)lineSprite->createSprite(nullptr, vertices, 2, nullptr, 0, 1, 1);
    }
    if (lineSprite->m_meshInstance == nullptr) {
        return;
    }
    Vector3 d = to - from;
    const float length = Zizuz::Math::length(d);
    // When both ends coincide, dividing would give NaN. Skipping it leaves d at zero, so both
    // angles are 0 and the matrix shrinks the line to a point.
    if (length != 0.0f) {
        d = d / length;
    }
    const float yaw = std::atan2(d.getX(), d.getZ());
    // Rounding can leave a component of a unit vector just outside -1 to 1, where asin returns NaN
    // and would spoil the whole matrix.
    const float pitch = std::asin(d.getY() < -1.0f ? -1.0f : (d.getY() > 1.0f ? 1.0f : d.getY()));
    // Row vectors: the line's unit z turned by the yaw and the pitch and
    // stretched to the length, then moved to the fish's node.
    const float cy = std::cos(yaw), sy = std::sin(yaw), cp = std::cos(pitch), sp = std::sin(pitch);
    // The third row equals to - from, so the mesh's far end lands exactly on the rod. For a
    // difference of (3, 0, 4) the length is 5, the pitch 0 and the row (3, 0, 4).
    const float matrix[16] = {cy * length,      0.0f,          -sy * length,     0.0f,
                              -sy * sp * length, cp * length,  -cy * sp * length, 0.0f,
                              sy * cp * length,  sp * length,  cy * cp * length,  0.0f,
                              from.getX(),       from.getY(),  from.getZ(),       1.0f};
    // The line turns reddish while fishMode is 1 and is pale otherwise.
    const float colour[4] = {1.0f, fishMode == 1 ? 0.4f : 0.9f, fishMode == 1 ? 0.3f : 0.8f, 1.0f};
    // The line's vertices carry normals and texture coordinates: the 3D
    // technique of that layout, under the view's camera.
    (void)drawSpriteMesh3D(lineSprite->m_meshInstance, nullptr, 1.0f, 1.0f, 0.0f, 0.0f, colour, nullptr, matrix,
                           GenericTechnique::kPositionNormalTextureColor3D);
}
