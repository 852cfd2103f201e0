/*
 * Runs a camera view over a flat picture, from taking over the field camera to handing it back.
 * Opening loads the picture, copies the camera and aims it at a starting point; each update then
 * turns input into pitch, distance and target and writes them to that same camera. Closing takes
 * several updates: a cancel starts a fade, and once the fade state has passed the copy is written
 * back and the picture released. The state field drives this order, and rendering only reads what
 * opening and updating left behind.
 */
#include "game/missions/jump/map_jump_overview.h"

#include <algorithm>

#include "engine/d3d11/texture_d3d11.h"
#include "game/app/frame_state_record.h"
#include "game/app/kx3_app.h"
#include "game/camp/camp_menu_base.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/field/field_map.h"
#include "game/missions/map_jump.h"
#include "game/missions/jump/map_jump_screen.h"
#include "game/missions/map_jump_table.h"

using namespace MapJumpScreenValues;

namespace {

constexpr float kOpenPitch = 1.121374f;
constexpr float kOpenDistance = 4.875f;
constexpr float kFov = 0.9f;
constexpr float kMinPitch = 0.6981317f;
// About 88.5 degrees, just short of straight down; the lower limit is 40 degrees.
constexpr float kMaxPitch = 1.5446163f;
constexpr float kCentreShift = -0.21681416f;
constexpr float kHalfRange = 7.8318585f;
constexpr float kEdge = 0.2f;
constexpr float kDepthLimit = 4.8f;
constexpr std::uint32_t kHoldBits = 0x4 | 0x80;
constexpr std::uint32_t kCameraFlags = 0x10 | 0x4 | 0x40 | 0x400 | 0x800;
constexpr std::uint32_t kDefaultRegionWork = 64;
constexpr std::uint32_t kToggleAction = 3;

}  // namespace

// Moves only the target point; callers set angles, distance and field of view themselves.
void MapJumpOverview::placeCamera(KX3CameraMngr& camera) const {
    camera.setTargetPosition(target, true);
}

void MapJumpOverview::open(MapJump& jump) {
    KX3App* app = jump.getApp();
    KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr;
    state = kOpened;
    opacity.set(0.0f, 0.0f, 0);
    opacity.set(1.0f, 0.1f, 0);
    if (app != nullptr) {
        // A picture left from an earlier opening is released before its pointer is overwritten,
        // otherwise its reference would be lost.
        if (picture != nullptr) {
            app->getTextureMgr().releaseTexture(picture);
        }
        picture = app->getTextureMgr().loadTexture("I_JMP100", nullptr, 0, -1);
    }
    const Zizuz::PRendering::PTexture2D* texture = picture != nullptr ? picture->texture : nullptr;
    // The half height stays at 5 and the width follows the picture's proportions: 2048 by 1024
    // gives 10. Without a usable texture the picture counts as square, so the pan limits still
    // have a centre.
    halfWidth = texture != nullptr && texture->m_height > 0
                    ? 5.0f * static_cast<float>(texture->m_width) / static_cast<float>(texture->m_height)
                    : 5.0f;
    centreX = kCentreShift * halfWidth;
    centreZ = 0.0f;
    if (camera != nullptr) {
        // The copy has to be taken before the camera is initialised further down, because it is
        // what closing writes back.
        savedCamera.initialize();
        savedCamera = *camera;
    }
    if (app != nullptr) {
        app->setStateFlags(app->getStateFlags() | kHoldBits);
    }
    pitch = kOpenPitch;
    distance = kOpenDistance;
    zoomSpeed = 0.0f;
    acceleration = 0.0f;
    // The opening zoom is a factor kept apart from the distance, so the distance limits apply to
    // the player's value alone and not to the animated one.
    zoom.set(0.125f, 0.0f, 2);
    zoom.set(1.0f, 0.25f, 2);
    target[0] = centreX;
    target[1] = 0.0f;
    target[2] = centreZ;
    const MapJumpTable* table = jump.getTable();
    if (table != nullptr && jump.region < MapJumpRegionTabs::kRegionCount) {
        const MapJumpRegionData* r = nullptr;
        // The starting point comes from the selected region if it has an overview position, else
        // from the region stored as openRegion, else from the region number held in the app's work
        // value. If no region is found, the target stays at the picture's centre.
        if (table->hasOverviewPosition(jump.region)) {
            r = table->findRegion(jump.region);
        } else if (table->hasOverviewPosition(jump.openRegion)) {
            r = table->findRegion(jump.openRegion);
        } else if (app != nullptr) {
            r = table->findRegion(static_cast<std::uint16_t>(app->getWork(kDefaultRegionWork)));
        }
        if (r != nullptr) {
            // Only x and z are replaced; y stays 0, the height at which the picture lies.
            target[0] = r->viewX;
            target[2] = r->viewZ;
        }
    }
    if (camera != nullptr) {
        camera->initialize();
        camera->setFlags(kCameraFlags);
        camera->reset();
        camera->setAnglesDirect(pitch, 0.0f, 0.0f);
        camera->setDistanceDirect(distance);
        camera->setFov(kFov);
        placeCamera(*camera);
    }
}

void MapJumpOverview::update(MapJump& jump, float dt) {
    if (state == kFinished) {
        return;
    }
    (void)opacity.update(dt);
    (void)zoom.update(dt);
    KX3App* app = jump.getApp();
    KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr;
    // The animated values above have already advanced by now; everything below needs the app.
    if (app == nullptr) {
        return;
    }
    if (state == kClosing) {
        // While the fade is in this state nothing else happens and input is not read, so the
        // camera is put back only after it.
        if (app->isFadeState(2, 1)) {
            return;
        }
        if (camera != nullptr) {
            *camera = savedCamera;
        }
        release(jump);
        state = kFinished;
        return;
    }
    // The opened state lasts until the first update, which goes straight on to read input in the
    // same call.
    if (state == kOpened) {
        state = kShown;
    }
    if (app->checkAction(kCancelAction, 1) || app->isPadAction(kToggleAction, 1, false)) {
        app->fadeOut(2, 0, 0.15f, 1.0f);
        (void)app->playSe(kCloseSound, 1.0f);
        state = kClosing;
        return;
    }
    if (app->isPadAction(4, 0, false)) {
        // Holding the action speeds the zoom up: the first call moves 0.105, and from the
        // twentieth on each moves 0.2. The clamp to one sign drops any speed left over from
        // zooming the other way.
        zoomSpeed = std::clamp(zoomSpeed + 0.005f, 0.0f, 0.1f);
        distance += 0.1f + zoomSpeed;
    } else if (app->isPadAction(5, 0, false)) {
        zoomSpeed = std::clamp(zoomSpeed - 0.005f, -0.1f, 0.0f);
        // The speed is zero or negative here, so subtracting it makes the step larger.
        distance -= 0.1f - zoomSpeed;
    } else {
        zoomSpeed = 0.0f;
    }
    distance = std::clamp(distance, kMinDistance, kMaxDistance);
    bool fromStick = false;
    Zizuz::Math::Vector3 vector;
    (void)app->getStickVector(vector, 1, false, 0, &fromStick);
    float right[2] = {vector.getX(), vector.getY()};
    applyStickDeadZone(right);
    // Only the vertical part of this stick is used; it tilts the camera within the pitch limits.
    pitch = std::clamp(pitch + right[1] * 0.025f, kMinPitch, kMaxPitch);
    (void)app->getStickVector(vector, 0, false, 0, &fromStick);
    float left[2] = {vector.getX(), vector.getY()};
    applyStickDeadZone(left);
    float f = left[0];
    float g = left[1];
    // The pad directions count only when the stick rests inside its dead zone, and the first one
    // found wins, so they give no diagonals.
    if (f == 0.0f && g == 0.0f) {
        if (app->isPadAction(12, 0, false)) {
            g = 1.0f;
        } else if (app->isPadAction(14, 0, false)) {
            g = -1.0f;
        } else if (app->isPadAction(13, 0, false)) {
            f = 1.0f;
        } else if (app->isPadAction(15, 0, false)) {
            f = -1.0f;
        }
    }
    // Steady panning gains speed up to 0.08, reached after 160 calls, and drops to zero as soon as
    // the input does.
    acceleration = f != 0.0f || g != 0.0f ? std::min(acceleration + 0.0005f, 0.08f) : 0.0f;
    // Panning is faster from further away: without acceleration the step is 0.08 at distance 3.5
    // and 0.12 at 9. It is applied per call and not scaled by dt.
    const float step = (distance - kMinDistance) / 5.5f * 0.04f + 0.08f + acceleration;
    // The limits are measured from the picture's centre, leaving 7.63 to either side.
    target[0] = std::clamp(target[0] + f * step, centreX - kHalfRange + kEdge, centreX + kHalfRange - kEdge);
    // A positive g lowers z, hence the minus sign.
    target[2] = std::clamp(target[2] - g * step, -kDepthLimit, kDepthLimit);
    if (camera != nullptr) {
        camera->setDistanceDirect(distance * zoom.current);
        camera->setAnglesDirect(pitch, 0.0f, 0.0f);
        camera->setFov(kFov);
        placeCamera(*camera);
    }
    // Runs after the camera has received its new values, so the field works from this frame's
    // view.
    if (auto* field = dynamic_cast<FieldMap*>(app->getFieldMap())) {
        (void)field->updateCamera(dt);
    }
}

void MapJumpOverview::render() const {
    const Zizuz::PRendering::PTexture2D* texture = picture != nullptr ? picture->texture : nullptr;
    if (texture == nullptr || state == kFinished) {
        return;
    }
    // The picture lies flat on the ground: x across, its rows along z.
    const float matrix[16] = {2.0f * halfWidth, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2.0f * halfHeight, 0.0f,
                              0.0f,             1.0f, 0.0f, 0.0f, centreX, 0.0f, centreZ,       1.0f};
    const float colour[4] = {1.0f, 1.0f, 1.0f, opacity.current};
    (void)drawQuad3D(const_cast<Zizuz::PRendering::PTexture2D*>(texture), 0.0f, 0.0f, 1.0f, 1.0f, colour, nullptr,
                     matrix, 5);
}

// The pointer is cleared even when there is no app to release through, so rendering stops and a
// second call does nothing.
void MapJumpOverview::release(MapJump& jump) {
    if (picture != nullptr && jump.getApp() != nullptr) {
        jump.getApp()->getTextureMgr().releaseTexture(picture);
    }
    picture = nullptr;
}

void MapJumpScreen::writeOverviewState(FrameStateWriter& out) const {
    if (overviewOpen == 0) {
        return;
    }
    const MapJumpOverview& view = m_overview;
    out.addU32("overviewState", view.state);
    out.addFloat("overviewOpacity", view.opacity.current);
    out.addFloat("overviewZoom", view.zoom.current);
    out.addFloat("overviewPitch", view.pitch);
    out.addFloat("overviewDistance", view.distance);
    // All three axes go out under the same name, in the order x, y, z.
    for (const float axis : view.target) {
        out.addFloat("overviewTarget", axis);
    }
}
