// The minimap's view object: its window item, the full-map target made on
// first use, the item's placement each frame and the dial's turn.
#include "game/missions/minimap/minimap_screen.h"

#include <cmath>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/lighting/post_processing/post_processing_resources.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/texture_format.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/field_map.h"
#include "game/missions/minimap/ui_minimap.h"
#include "game/missions/minimap_work.h"
#include "game/tables/small_tables.h"

namespace {

// Connects a minimap work object to the screen through the maker that installMinimapScreen
// registers. Each frame update copies the work's fade and screen position onto the window item,
// renderTargets fills the target its view mode asks for, and drawItem hands the minimap target's
// texture to the item and draws it. drawItem therefore shows whatever the last minimap pass left
// in that target. The minimap target belongs to the application, while the full-map pair is
// created here and released in the destructor.
constexpr float kScreenPi = 3.1415927f;
constexpr float kScreenRadians = 0.017453292f;

MinimapView* makeMinimapScreen(MinimapWork& work) { return new MinimapScreen(work); }

// One degree in radians. The distance and the projection in the constructor both use it and have
// to agree, or the item changes size.
constexpr float kItemFov = 0.0174533f;

}  // namespace

void installMinimapScreen() { setMinimapViewMaker(&makeMinimapScreen); }

MinimapScreen::MinimapScreen(MinimapWork& work) : MinimapView(work) {
    m_item = new UIMinimap();
    (void)m_item->build();
    // On the view axis where a height of 1 above and below the centre fills
    // the view: 1 / tan(0.5 degree).
    const float distance = 1.0f / std::tan(kItemFov / 2.0f);
    // The distance comes to about 114.6, well inside the near and far planes of 0.1 and 1000. The
    // view matrix is the inverse of this placement, so the item's plane at z = 0 lies that far in
    // front of the camera.
    const Matrix4 world = Matrix4::translation(Vector3(0.0f, 0.0f, distance));
    m_itemCamera.m_FOV = kItemFov;
    m_itemCamera.m_aspect = 1920.0f / 1080.0f;
    m_itemCamera.m_nearPlane = 0.1f;
    m_itemCamera.m_farPlane = 1000.0f;
    // No scene node drives this camera. The view, projection and combined matrices are filled by
    // hand, so a change to the field of view or aspect has to redo all of them.
    m_itemCamera.m_localToWorldMatrix = nullptr;
    m_itemCamera.m_viewMatrix = Zizuz::PMatrix4x3(Zizuz::Math::affineInverse(world));
    m_itemCamera.m_projectionMatrix = Matrix4::perspective(kItemFov, m_itemCamera.m_aspect, 0.1f, 1000.0f);
    m_itemCamera.m_viewProjectionMatrix = m_itemCamera.m_projectionMatrix * m_itemCamera.m_viewMatrix.toMatrix4();
}

MinimapScreen::~MinimapScreen() {
    delete m_item;
    m_item = nullptr;
    KX3App* app = getApp();
    // Releasing needs the application's cluster, so without an application the targets are left
    // alone.
    if (app != nullptr) {
        Zizuz::PPostProcessing::releaseOwnRenderTarget(&app->cluster, &m_fullMapDepth);
        Zizuz::PPostProcessing::releaseOwnRenderTarget(&app->cluster, &m_fullMapColour);
    }
}

FieldMap* MinimapScreen::field() const {
    KX3App* app = getApp();
    // Null also when the current scene is not a FieldMap.
    return app != nullptr ? dynamic_cast<FieldMap*>(app->getFieldMap()) : nullptr;
}

KX3CameraMngr* MinimapScreen::camera() const {
    KX3App* app = getApp();
    return app != nullptr ? app->getCameraMngr() : nullptr;
}

MinimapScreen::PRenderTarget* MinimapScreen::getMinimapTarget() const {
    KX3App* app = getApp();
    return app != nullptr ? app->getPostProcessTargets().smallColour : nullptr;
}

MinimapScreen::PRenderTarget* MinimapScreen::getMinimapDepthTarget() const {
    KX3App* app = getApp();
    return app != nullptr ? app->getPostProcessTargets().smallDepth : nullptr;
}

bool MinimapScreen::makeFullMapTarget() {
    if (m_fullMapColour != nullptr) {
        return true;
    }
    KX3App* app = getApp();
    // A missing minimap target only postpones the work: the failure flag stays clear and a later
    // call tries again.
    if (app == nullptr || m_fullMapTargetFailed || getMinimapTarget() == nullptr) {
        return false;
    }
    using Zizuz::PPostProcessing::createRenderTarget;
    m_fullMapColour = createRenderTarget(&app->cluster, kFullMapWidth, kFullMapHeight,
                                         Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"), 0, 1, nullptr);
    m_fullMapDepth = createRenderTarget(&app->cluster, kFullMapWidth, kFullMapHeight,
                                        Zizuz::PRendering::findBuiltInTextureFormat("DEPTH24"), 0, 1, nullptr);
    // Colour and depth are kept as a pair, so losing one gives up both. The flag then stops later
    // calls from repeating the failed creation.
    if (m_fullMapColour == nullptr || m_fullMapDepth == nullptr) {
        Zizuz::PPostProcessing::releaseOwnRenderTarget(&app->cluster, &m_fullMapDepth);
        Zizuz::PPostProcessing::releaseOwnRenderTarget(&app->cluster, &m_fullMapColour);
        m_fullMapTargetFailed = true;
        return false;
    }
    m_fullMapDepth->m_renderTargetFlags &= ~1u;
    return true;
}

float MinimapScreen::dialAngle() const {
    KX3App* app = getApp();
    if (app == nullptr || app->getMinimapOrientation() == 1) {
        return kScreenPi;
    }
    const FieldScene* scene = app->getFieldMap();
    const KX3CameraMngr* cam = camera();
    const float heading = scene != nullptr ? scene->getMapHeading() : 0.0f;
    // Heading is in degrees and yaw in radians: a heading of 90 with yaw 0 gives 3.1416 + 1.5708 =
    // 4.7124. The constant pi undoes the half turn built into the item's turned quads, so the
    // still dial stands upright.
    return kScreenPi + heading * kScreenRadians - (cam != nullptr ? cam->getParam().yaw() : 0.0f);
}

bool MinimapScreen::isPlaceFlagged() const {
    KX3App* app = getApp();
    const PlaceTable* places = app != nullptr ? app->getTables().place : nullptr;
    if (places == nullptr) {
        return false;
    }
    const std::int32_t id = app->getPlaceId();
    // Place id 0 means no id is known, and the row is looked up by the map's name instead.
    const PlaceTable::Record* row = id != 0 ? places->find(id) : places->findByMap(app->getCurrentMapName());
    return row != nullptr && row->frameFlag != 0;
}

void MinimapScreen::update(float dt) {
    if (m_item == nullptr) {
        return;
    }
    // The fade drives size and tilt together: at 0 the item is at 0.8 size and tipped 70 degrees,
    // at 0.5 it is at 0.9 and 35 degrees, at 1 it is full size and flat.
    const float a = m_work.fade.current;
    m_item->fadeTo(a, 0.0f, 0);
    m_item->scaleTo3D(Vector3(0.8f + 0.2f * a, 0.8f + 0.2f * a, 1.0f), 0.0f, 0);
    m_item->rotateTo3D(Vector3(70.0f * (1.0f - a), 0.0f, 0.0f), 0.0f, 0);
    // Pixels of a 1920 by 1080 screen with y down become units with y up, 1.7778 to each side and
    // 1 up and down. Pixel (1680, 810) becomes (1.3333, -0.5), and the screen's centre becomes (0,
    // 0).
    const float x = (2.0f * m_work.screenPos[0] / 1920.0f - 1.0f) * 1.7777778f;
    const float y = -(2.0f * m_work.screenPos[1] / 1080.0f - 1.0f);
    m_item->moveTo3D(Vector3(x, y, 0.0f), 0.0f, 0);
    (void)m_item->update(dt);
}

void MinimapScreen::renderTargets() {
    if (m_work.viewMode == MinimapWork::kMinimapView) {
        (void)renderMinimapTarget();
    } else if (m_work.viewMode == MinimapWork::kFullMapView) {
        (void)renderFullMapTarget();
    }
}

void MinimapScreen::drawItem() {
    PRenderTarget* target = getMinimapTarget();
    if (m_item == nullptr || target == nullptr) {
        return;
    }
    // Not tested for null, because a target was found above and getMinimapTarget finds one only
    // through the application.
    KX3App* app = getApp();
    // Has to come before render, which draws nothing until it has a map image.
    m_item->setFrame(dialAngle(), isPlaceFlagged(), Zizuz::PPostProcessing::getTargetTexture(target));
    app->renderer.setCamera(&m_itemCamera, 0);
    m_item->render();
    // Puts the field camera back for whatever is drawn after the item.
    app->renderer.setCamera(camera(), 0);
}
