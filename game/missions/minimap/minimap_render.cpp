// The minimap's render passes: the minimap or full-map target cleared and
// drawn with the minimap scene through a view of its own (the field camera
// stays as it is and is the renderer's camera again afterwards), the map
// models with their height-shading parameters, the icons twice and the
// full map's labels.
#include <algorithm>
#include "game/draw/play_time_phase.h"
#include <cmath>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/lighting/post_processing/post_processing_resources.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/scene/node.h"
#include "framework/animation/dae_controller.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/field_view_basis.h"
#include "game/missions/minimap/minimap_screen.h"
#include "game/missions/minimap_work.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_services.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::PRendering::PRenderer;
using Zizuz::PRendering::PTexture2D;

namespace {

constexpr float kViewRadians = 0.017453292f;
constexpr std::uint32_t kSourceAlpha = 6;
constexpr std::uint32_t kInverseSourceAlpha = 7;
constexpr std::uint32_t kOne = 1;
constexpr std::uint32_t kCompareAlways = 7;
constexpr std::uint32_t kCompareGreaterEqual = 6;
constexpr std::uint32_t kCompareLess = 1;
constexpr std::uint32_t kClearColourAndDepth = 3;
// The material pass the minimap models draw in.
constexpr const char* kMinimapPass = "Minimap";
constexpr float kMinimapClear[4] = {0.18f, 0.218f, 0.31f, 0.35f};
constexpr float kFullMapClear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
// The camera the pass views the minimap scene through; the renderer keeps
// a pointer to it until the field camera is set again.
Zizuz::PCameraPerspective g_minimapViewCamera;

// A column-vector matrix as the sprites take it (columns become rows).
void toRows(const Matrix4& m, float* out) {
    // Column c lands in out[4c] to out[4c + 3], so the translation ends up in elements 12 to 14,
    // the same layout placeIcon writes into its record.
    for (int column = 0; column < 4; ++column) {
        for (int n = 0; n < 4; ++n) {
            out[column * 4 + n] = m.getCol(column)[n];
        }
    }
}

// Covers the 1920 by 1080 area of the UI coordinates; the last four values choose the part of the
// texture, the whole of it by default.
void fullScreen(PTexture2D* texture, const float* colour, float u0 = 0.0f, float v0 = 0.0f, float u1 = 1.0f,
                float v1 = 1.0f) {
    (void)UIDraw::textureRect(texture, 0.0f, 0.0f, 1920.0f, 1080.0f, u0, v0, u1, v1, 0.0f, colour, nullptr, nullptr,
                              0);
}

// Writes the value into each material of the set that knows the parameter and passes over the
// others, since not every effect has to declare it. A null set does nothing, so the result of
// materialSetOf can be passed in unchecked.
void setParameter(Zizuz::PGeometry::PMaterialSet* set, const char* name, const void* value, std::uint32_t bytes) {
    if (set == nullptr) {
        return;
    }
    for (std::uint32_t m = 0; m < set->getMaterialCount(); ++m) {
        Zizuz::PRendering::PMaterial* material = set->getMaterial(m);
        const Zizuz::PRendering::PShaderParameterDefinition* definition =
            material != nullptr ? Zizuz::PRendering::findMaterialParameter(material->m_effectVariant, name) : nullptr;
        if (definition != nullptr && material->m_parameterBuffer != nullptr) {
            (void)Zizuz::PRendering::setMaterialParameter(material->m_parameterBuffer, definition, value, bytes);
        }
    }
}

// The instance's own materials go before the mesh's defaults. The defaults belong to the mesh, so
// values written there are seen by other instances that use them too. Null comes back when there
// is neither set nor mesh.
Zizuz::PGeometry::PMaterialSet* materialSetOf(const Zizuz::PRendering::PMeshInstance* instance) {
    if (instance->m_materialSet != nullptr) {
        return instance->m_materialSet;
    }
    return instance->m_mesh != nullptr ? &instance->m_mesh->m_defaultMaterials : nullptr;
}

}  // namespace

// Each step runs only if the one before succeeded, and the first error is the one returned. Both
// targets are unbound on every path, also after a failure. The callers have already checked that
// the app exists.
int MinimapScreen::renderInto(PRenderTarget* colour, PRenderTarget* depth, const float clearColour[4]) {
    KX3App* app = getApp();
    PRenderer& renderer = app->renderer;
    Zizuz::PRendering::PRenderTargetBindingRecord colourBinding;
    Zizuz::PRendering::PRenderTargetBindingRecord depthBinding;
    Zizuz::PResult result =
        renderer.setColourTarget(&Zizuz::PRendering::initRenderTargetBinding(colourBinding, colour, 0), 0);
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        // Without a depth target null is set explicitly, so that one bound earlier does not stay
        // in use.
        result = depth != nullptr
                     ? renderer.setDepthTarget(&Zizuz::PRendering::initRenderTargetBinding(depthBinding, depth, 0))
                     : renderer.setDepthTarget(nullptr);
    }
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = renderer.setClearColour(clearColour[0], clearColour[1], clearColour[2], clearColour[3]);
    }
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = renderer.setClearDepth(1.0f);
    }
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = renderer.beginScene(kClearColourAndDepth);
    }
    int code = static_cast<int>(result);
    if (code == 0) {
        code = renderView();
        // The scene is ended even when renderView failed, because it was begun; the result of
        // ending it counts only if the view had no error of its own.
        const Zizuz::PResult ended = renderer.endScene();
        if (code == 0) {
            code = static_cast<int>(ended);
        }
    }
    (void)renderer.setColourTarget(nullptr, 0);
    (void)renderer.setDepthTarget(nullptr);
    return code;
}

// A missing app or target means there is nothing to draw and is answered with 0, the same as
// success.
int MinimapScreen::renderMinimapTarget() {
    PRenderTarget* target = getMinimapTarget();
    if (getApp() == nullptr || target == nullptr) {
        return 0;
    }
    return renderInto(target, getMinimapDepthTarget(), kMinimapClear);
}

int MinimapScreen::renderFullMapTarget() {
    if (getApp() == nullptr || !makeFullMapTarget()) {
        return 0;
    }
    return renderInto(m_fullMapColour, m_fullMapDepth, kFullMapClear);
}

// Sets up the view and leaves m_eye, m_back, m_facing and m_flat behind for the icon pass, so it
// has to get that far before drawIcons runs. The early return on a failed state comes before the
// camera is changed, and nothing has to be put back there.
int MinimapScreen::renderView() {
    KX3App* app = getApp();
    PRenderer& renderer = app->renderer;
    Zizuz::PResult result = renderer.setBlendMode(true, kSourceAlpha, kInverseSourceAlpha);
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = renderer.setDepthTest(false, kCompareLess);
    }
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = renderer.setDepthWrite(false);
    }
    if (result != Zizuz::ZE_RESULT_NO_ERROR) {
        return static_cast<int>(result);
    }
    KX3CameraMngr* fieldCamera = camera();
    const FieldScene* scene = app->getFieldMap();
    const float fieldYaw = fieldCamera != nullptr ? fieldCamera->getParam().yaw() : 0.0f;
    const Vector3 lookAt = fieldCamera != nullptr ? fieldCamera->getLiveTarget() : Vector3::zero();
    const float heading = scene != nullptr ? scene->getMapHeading() : 0.0f;
    // The minimap's own angles are in degrees and the field camera's yaw is in radians, so only
    // the former are converted.
    float yaw = m_work.yaw * kViewRadians + fieldYaw;
    const float pitch = m_work.pitch * kViewRadians;
    const bool full = m_work.viewMode == MinimapWork::kFullMapView;
    // A very narrow angle seen from far away keeps the perspective almost flat, so heights hardly
    // shift the map sideways.
    float fov = 0.1f;
    float nearClip = 10.0f;
    float distance = 550.0f;
    float aspect = 1.0f;
    // Field positions times the map scale give scene units. The eye, the clip planes and the model
    // parameters are all in these units.
    Vector3 target = lookAt * m_work.scale;
    if (full) {
        fov = 0.4f;
        nearClip = 50.0f;
        // The full map looks at the panned point instead of the camera's target. The distance
        // grows with the zoom value: 2 gives 400 units, and 5 gives 1000, which is already the
        // distance of the far plane.
        distance = m_work.zoom * 200.0f;
        aspect = 1920.0f / 1080.0f;
        target = m_work.panTarget * m_work.scale;
    } else if (app->getMinimapOrientation() == 1) {
        // Replaces the yaw altogether, so the minimap keeps the map's heading and no longer turns
        // with the field camera. The full map does not come here.
        yaw = heading * kViewRadians;
    }
    const Vector3 eye = KX3CameraMngr::calcEyePosition(target, distance, yaw, pitch);
    const Matrix4 world = fieldViewBasis(eye, target, 1.0f, 0.0f);
    Zizuz::PCameraPerspective& view = g_minimapViewCamera;
    view.m_FOV = fov;
    view.m_aspect = aspect;
    view.m_nearPlane = nearClip;
    view.m_farPlane = 1000.0f;
    view.m_localToWorldMatrix = nullptr;
    // The basis places the camera in the scene; its inverse takes scene points into the view. The
    // combined matrix below is built from both results and must come after them.
    view.m_viewMatrix = Zizuz::PMatrix4x3(Zizuz::Math::affineInverse(world));
    view.m_projectionMatrix = Matrix4::perspective(fov, aspect, nearClip, 1000.0f);
    view.m_viewProjectionMatrix = view.m_projectionMatrix * view.m_viewMatrix.toMatrix4();
    renderer.setCamera(&view, 0);
    m_eye = eye;
    // The camera's third axis, along which placeIcon lifts icons according to their order.
    m_back = world.getCol(2).getXYZ();
    const float k = std::clamp(m_work.scale, 0.8f, 1.2f);
    // The view's own rotation with a uniform size, so quads using it stand parallel to the screen.
    // The translation stays zero until placed fills it in.
    Matrix4 facing(world.getUpper3x3() * Zizuz::Math::Matrix3::scale(Vector3(3.0f * k, 3.0f * k, 3.0f * k)),
                   Vector3::zero());
    m_facing = facing;
    m_flat = Matrix4::rotationX(-1.5707964f) * Matrix4::scale(Vector3(3.0f * k, 3.0f * k, 3.0f * k));

    // With no models the backdrop, the plate and the collecting of icons are skipped; the second
    // icon call and the labels below still run.
    if (m_work.modelCount != 0) {
        (void)renderer.setBlendMode(true, kSourceAlpha, kInverseSourceAlpha);
        (void)renderer.setAlphaTest(true, kCompareAlways, 0.0f);
        setSpriteAlphaThreshold(0.0f);
        (void)renderer.setColourWriteMask(true, true, true, true);
        (void)renderer.setDepthTest(false, kCompareLess);
        (void)renderer.setDepthWrite(false);
        if (full) {
            const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            PTexture2D* strip = UIServices::systemTexture(8);
            const float w = UIDraw::textureWidth(strip);
            const float h = UIDraw::textureHeight(strip);
            // Takes 1920 texels across but a single row of them, 363 to 364, so one line of the
            // image is stretched over the full height.
            fullScreen(strip, white, 16.0f / w, 363.0f / h, 1936.0f / w, 364.0f / h);
            const float lines[4] = {0.14f, 0.315f, 0.35f, 1.0f};
            const std::int64_t ms = playTimePhaseMs(app->getPlayTime(), 10.0);
            // The remainder is taken while the time is still an integer, which keeps the float
            // exact enough after long play. The offset runs from 0 to almost -2, and 2500 ms give
            // -0.5. Two whole texture lengths make the jump back to 0 invisible on a repeating
            // texture.
            const float o = -0.0002f * static_cast<float>(ms % 10000);
            fullScreen(UIServices::systemTexture(11), lines, 0.0f, o, 21.0f, o + 6.3f);
        }
        drawPlate(full ? 0.85f : 0.75f);
        if (full) {
            const PostProcessTargets::Target* capture = app->getPostProcessTargets().capture[0];
            const float dim[4] = {0.0f, 0.0f, 0.0f, 0.15f};
            fullScreen(capture != nullptr ? static_cast<PTexture2D*>(capture->m_texture)
                                          : UIServices::systemTexture(UIServices::kImageWhite),
                       dim);
        } else {
            const float tint[4] = {0.3f, 0.5f, 1.0f, 0.5f};
            fullScreen(UIServices::systemTexture(UIServices::kImageWhite), tint);
        }
        // First of two drawings of the models: this one lies under the icons, without depth or
        // alpha test.
        drawModels();
        // The sprites' own threshold and the renderer's alpha test are set as a pair here and
        // below, so sprites and models drop pixels at the same alpha.
        setSpriteAlphaThreshold(0.1f);
        (void)renderer.setAlphaTest(true, kCompareGreaterEqual, 0.1f);
        (void)renderer.setDepthTest(true, kCompareLess);
        (void)renderer.setDepthWrite(false);
        drawIcons(false);
        (void)renderer.setColourWriteMask(true, true, true, true);
        setSpriteAlphaThreshold(0.01f);
        (void)renderer.setAlphaTest(true, kCompareGreaterEqual, 0.01f);
        (void)renderer.setBlendModeSeparate(true, kSourceAlpha, kInverseSourceAlpha, kSourceAlpha, kOne);
        // Drawn again over the first flush of icons. The separate alpha factors add to the
        // target's alpha instead of weakening what is there.
        drawModels();
    }
    setSpriteAlphaThreshold(0.0f);
    (void)renderer.setAlphaTest(true, kCompareAlways, 0.0f);
    (void)renderer.setDepthTest(true, kCompareLess);
    (void)renderer.setDepthWrite(false);
    // The second flush comes after both drawings of the models, so its icons are not covered by
    // them.
    drawIcons(true);
    (void)renderer.setDepthTest(false, kCompareLess);
    if (full) {
        drawFullMapLabels();
    }
    (void)renderer.setBlendModeSeparate(true, kSourceAlpha, kInverseSourceAlpha, kSourceAlpha, kInverseSourceAlpha);
    // Takes the renderer off the minimap's camera again; without a field camera this passes null.
    renderer.setCamera(fieldCamera, 0);
    return 0;
}

// Lays a dark, flat quad under the map so that the models stand out from the backdrop.
void MinimapScreen::drawPlate(float alpha) {
    const float s = m_work.scale;
    // Half as large again as the map. Bounds from 0 to 100 at scale 0.5 give a plate of 75 scene
    // units around the middle at 25.
    const Vector3 size = (m_work.boundsMax - m_work.boundsMin) * (1.5f * s);
    const Vector3 middle = (m_work.boundsMax + m_work.boundsMin) * (0.5f * s);
    const KX3CameraMngr* cam = camera();
    const float m = cam != nullptr ? cam->getLiveTarget().getY() : 0.0f;
    // The plate lies below the camera's target by the upper height, by at least 10 units, but not
    // below the map's lowest point. With heights 5 and 15 and the target at 20 it lies at 20 - 15
    // = 5, times the scale.
    float y = s * std::max(m_work.boundsMin.getY(),
                           m - std::max(std::fabs(m_work.heightLow - m_work.heightHigh) + m_work.heightLow, 10.0f));
    // A negative floor offset overrides this and puts the plate one unit under the target.
    if (m_work.floorOffset < 0.0f) {
        y = s * (m - 1.0f);
    }
    // Read from the right: the quad is sized first, then tipped over, then moved. Its y axis
    // becomes the depth axis by the turn, which is why the z size goes into the y scale.
    const Matrix4 plate = Matrix4::translation(Vector3(middle.getX(), y, middle.getZ())) *
                          Matrix4::rotationX(-1.5707964f) *
                          Matrix4::scale(Vector3(size.getX(), size.getZ(), 1.0f));
    float rows[16];
    toRows(plate, rows);
    PTexture2D* window = UIServices::systemTexture(UIServices::kImageWindow1);
    const float w = UIDraw::textureWidth(window);
    const float h = UIDraw::textureHeight(window);
    const float black[4] = {0.0f, 0.0f, 0.0f, alpha};
    (void)drawQuad3D(window, 288.0f / w, 336.0f / h, 336.0f / w, 384.0f / h, black, nullptr, rows, 5);
}

void MinimapScreen::drawModels() {
    KX3App* app = getApp();
    PRenderer& renderer = app->renderer;
    Zizuz::PRendering::PSceneRenderPassType* saved = renderer.m_sceneRenderPass;
    // The models are drawn with the material pass of the minimap. The renderer's previous pass is
    // put back at the end, or whatever is drawn next would also use the minimap's.
    renderer.m_sceneRenderPass = Zizuz::PRendering::findOrCreateSceneRenderPassType(kMinimapPass);
    for (std::uint32_t n = 0; n < m_work.modelCount; ++n) {
        MinimapWork::ModelEntry& model = m_work.models[n];
        // Entries without a root or controller, or whose model is not ready yet, are left out of
        // this drawing and tested again at the next.
        if (model.areaRoot != nullptr && model.controller != nullptr &&
            MinimapWork::isModelReady(*model.controller, model.areaRoot)) {
            drawModelNode(*model.controller, model.areaRoot);
        }
    }
    renderer.m_sceneRenderPass = saved;
}

// Draws a node and then its subtree. An excluded or hidden node is not drawn itself, but its
// children are still visited and judged on their own. Siblings of the starting node are not
// touched.
void MinimapScreen::drawModelNode(FDaeController& controller, PNode* node) {
    if (node == nullptr) {
        return;
    }
    Zizuz::PRendering::PMeshInstance* instance =
        m_work.isExcluded(node) ? nullptr : controller.findMeshInstanceEntry(node);
    if (instance != nullptr && controller.isNodeShown(node, false)) {
        const FieldMap* map = field();
        const CharWork* player = map != nullptr ? map->getPlayerChara() : nullptr;
        const float s = m_work.scale;
        // Without a player the look position stays at the origin.
        float look[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (player != nullptr) {
            const Vector3 p = player->getPosition() * s;
            look[0] = p.getX();
            look[1] = p.getY();
            look[2] = p.getZ();
        }
        // The models are drawn in scene units, so heights and offsets meant in field units take
        // the same scale. At scale 0.5, heights 5 and 15 become 2.5 and 7.5.
        const float shift = s * 50.0f;
        const float heights[2] = {s * m_work.heightLow, s * m_work.heightHigh};
        Zizuz::PGeometry::PMaterialSet* set = materialSetOf(instance);
        // Set right before each draw, as several instances can share one material set. The array
        // has four floats but only the first three are handed over.
        setParameter(set, "lookPosition", look, sizeof(float) * 3);
        setParameter(set, "inputColorShiftHeight", &shift, sizeof shift);
        setParameter(set, "inputHeight", heights, sizeof heights);
        (void)Zizuz::PRendering::renderMeshInstance(getApp()->renderer, instance, nullptr, nullptr, 0);
    }
    for (PNode* child = node->m_firstChild; child != nullptr; child = child->m_next) {
        drawModelNode(controller, child);
    }
}
