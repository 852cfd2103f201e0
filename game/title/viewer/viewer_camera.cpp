/*
 * Orbits a camera around a subject, turning stick, button and mouse input into yaw, pitch,
 * distance and height. begin seeds these values from the running camera and supplies the subject
 * and map, without which update does nothing. update then takes one of three paths: a free view
 * with framing shift and focus control, a smooth VR view, or a VR view that moves in steps. Each
 * path bounds the distance by the subject's box and the map's limit, clamps the height, and ends
 * in placeEye, which passes target and eye to the camera manager.
 */
#include "game/title/viewer/viewer_camera.h"

#include <algorithm>
#include <cmath>

#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/title/viewer/viewer_math.h"

namespace CharaViewer {

using Zizuz::Math::Quat;
using Zizuz::Math::Vector3;

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kDegree = 0.017453292f;
constexpr float kTurnRate = 120.0f;  // degrees per second
constexpr float kStickDeadZone = 0.1f;
constexpr float kSnapThreshold = 0.3f;
constexpr float kEase = 0.3f;
constexpr float kSlerpLimit = 0.999f;
constexpr float kFocusMin = 1.5f;
constexpr float kFocusMax = 100.0f;

Quat yawQuat(float yaw) { return {0.0f, std::sin(yaw * 0.5f), 0.0f, std::cos(yaw * 0.5f)}; }
Quat pitchQuat(float pitch) { return {std::sin(pitch * 0.5f), 0.0f, 0.0f, std::cos(pitch * 0.5f)}; }

float clampTo(float value, float low, float high) { return std::max(low, std::min(value, high)); }

}  // namespace

// Current and target values start out equal, so the first update has no old gap to ease across.
// Without a subject the heights keep their former values.
void ViewerCamera::begin(ViewerSubject* subject, const DataTable::MapParam* map, KX3CameraMngr& camera,
                         KX3App::DepthOfFieldParameters& dof) {
    m_map = map;
    const CameraParam& param = camera.getParam();
    m_distance = m_targetDistance = param.distance;
    m_yaw = param.yaw();
    // The field camera's pitch raises its eye; the viewer's turns the view
    // down (its eye goes below the look-at point for a positive pitch).
    m_pitch = -param.pitch();
    m_orientation = m_targetOrientation = yawQuat(m_yaw) * pitchQuat(m_pitch);
    dof.overrideSwitch = 1;
    dof.mode = 1;
    m_focusDistance = dof.focusDistance = map != nullptr ? map->focusDistance : dof.focusDistance;
    if (map != nullptr) {
        dof.blurSteps = map->blurLevel;
        dof.focusRange = map->blurStrength;
    }
    m_subject = subject;
    if (subject != nullptr) {
        const float low = subject->getCameraLow();
        // Starts halfway between the subject's camera limits, measured from its position: low 0.2
        // and high 1.6 give 0.2 + 0.7 = 0.9 above it.
        m_height = m_targetHeight = subject->getPosition().getY() + low + (subject->getCameraHigh() - low) * 0.5f;
    }
}

void ViewerCamera::setMenuOffset(std::int32_t mode) {
    m_offsetMode = mode;
    // Other modes are stored but leave the framing as it is. The shift advances only in
    // updateFree, so a change made in VR waits for the free view.
    if (mode == 0 || mode == 1) {
        m_framing.set(mode == 0 ? kMenuShownOffset : 0.0f, 0.4f, 2);
    }
}

// Raises the minimum distance m to where the line from the eye to the subject enters its box, to
// keep the eye out of it: a hit 0.8 from the subject turns 0.5 into 0.8, one at 0.4 leaves 0.5.
float ViewerCamera::fitMinDistance(float m, const Vector3& eye) const {
    if (m_subject == nullptr || m_map == nullptr) {
        return m;
    }
    const Vector3 c = m_subject->getPosition();
    const Vector3 toward = c - eye;
    const float length = Zizuz::Math::length(toward);
    if (length <= 0.0f) {
        return m;
    }
    const Vector3 d = toward * (1.0f / length);
    // Starts at the map's maximum distance on the eye's side, so the result depends on the eye's
    // direction and not on how near it is.
    const Vector3 start = c - d * m_map->maxDistance;
    Vector3 corner;
    Vector3 size;
    m_subject->getBounds(corner, size);
    Vector3 hit;
    if (intersectRayBox(start, d, corner, size, hit)) {
        m = std::max(m, Zizuz::Math::length(c - hit));
    }
    return m;
}

void ViewerCamera::update(float dt, const ViewerCameraInput& input, KX3CameraMngr& camera,
                          KX3App::DepthOfFieldParameters& dof, bool vr, std::uint8_t vrMode) {
    if (m_subject == nullptr || m_map == nullptr) {
        return;
    }
    if (!vr) {
        updateFree(dt, input, camera, dof);
    } else if (vrMode == 1) {
        updateVrSmooth(dt, input, camera);
    } else if (vrMode == 2) {
        updateVrSnap(dt, input, camera);
    }
}

void ViewerCamera::stepZoom(float dt, const ViewerCameraInput& input, float nearest) {
    if (m_inputEnabled) {
        if (input.zoomInHeld) {
            m_targetDistance += 3.0f * dt;
        }
        if (input.zoomOutHeld) {
            m_targetDistance -= 3.0f * dt;
        }
    }
    // nearest wins over the map's maximum if the two cross. The distance then closes 30% of the
    // gap per call, whatever dt is: from 3 towards 5 it goes to 3.6, then 4.02.
    m_targetDistance = std::max(nearest, std::min(m_targetDistance, m_map->maxDistance));
    m_distance += (m_targetDistance - m_distance) * kEase;
}

// low is relative to the subject's position, as is getCameraHigh. The limits are applied to the
// target; the height itself follows over several calls.
void ViewerCamera::clampHeight(float low) {
    const float y = m_subject->getPosition().getY();
    m_targetHeight = clampTo(m_targetHeight, y + low, y + m_subject->getCameraHigh());
    m_height += (m_targetHeight - m_height) * kEase;
}

void ViewerCamera::placeEye(KX3CameraMngr& camera, const Vector3& target, const Vector3& eye) {
    const float point[3] = {target.getX(), target.getY(), target.getZ()};
    camera.setTargetPosition(point, false);
    camera.setEye(eye, 0.0f, 0, KX3CameraMngr::kSmoothingOff);
    // The frame shows it: the field's camera step has run already.
    camera.showLiveView();
}

void ViewerCamera::updateFree(float dt, const ViewerCameraInput& input, KX3CameraMngr& camera,
                              KX3App::DepthOfFieldParameters& dof) {
    const float yawSign = input.invertX ? -1.0f : 1.0f;
    const float pitchSign = input.invertY ? -1.0f : 1.0f;
    const Vector3 c = m_subject->getPosition();
    stepZoom(dt, input, fitMinDistance(1.0f, camera.getLiveEye()));

    float rx = m_inputEnabled ? input.rightX : 0.0f;
    float ry = m_inputEnabled ? input.rightY : 0.0f;
    float ly = m_inputEnabled ? input.leftY : 0.0f;
    // In this view the left stick moves the height only with heightHeld; the VR views do not ask
    // for it.
    if (!input.heightHeld) {
        ly = 0.0f;
    }
    float k = 1.0f;
    float rate = kTurnRate;
    if (std::fabs(rx) > kStickDeadZone || std::fabs(ry) > kStickDeadZone) {
        const float s = static_cast<float>(input.speedSetting);
        // Both formulas give 1.0 at setting 3, so the scale has no jump there: 0 gives 0.5, 3
        // gives 1.0 and 10 gives 2.0.
        k = input.speedSetting >= 3 ? 1.0f + (s - 3.0f) / 7.0f : 0.5f + 0.5f * s / 3.0f;
    } else if (m_inputEnabled && input.mouseCamera && rx == 0.0f && ry == 0.0f) {
        // The mouse steps in only with both stick values exactly 0, and its values then pass the
        // same dead zone below. A mouseSpeed of 40 gives a quarter of kTurnRate, 30.
        rx = input.mouseX;
        ry = -input.mouseY;
        rate = input.mouseSpeed * 0.25f / 40.0f * kTurnRate;
    }
    if (std::fabs(rx) > kStickDeadZone) {
        m_yaw -= dt * rx * k * rate * kDegree * yawSign;
    }
    if (std::fabs(ry) > kStickDeadZone) {
        m_pitch += k * rate * kDegree * ry * dt * pitchSign;
    }
    const Vector3 eye = camera.getLiveEye();
    const float dx = eye.getX() - c.getX();
    const float dz = eye.getZ() - c.getZ();
    // The upper limit is the angle at which a line from m_height falls to the subject's camera low
    // over the eye's horizontal distance, and at most 45 degrees. A drop of 1 over a distance of 2
    // gives atan(0.5), about 26.6 degrees.
    const float limitUp =
        std::min(kPi / 4.0f, std::atan2(m_height - (c.getY() + m_subject->getCameraLow()), std::sqrt(dx * dx + dz * dz)));
    m_pitch = std::max(-kPi / 4.0f, std::min(m_pitch, limitUp));
    m_targetOrientation = yawQuat(m_yaw) * pitchQuat(m_pitch);
    m_orientation = normalised(slerpWithLimit(m_orientation, m_targetOrientation, kEase, kSlerpLimit));
    if (std::fabs(ly) > kStickDeadZone) {
        m_targetHeight += dt * ly * 1.6f;
    }
    clampHeight(0.3f);

    // w is the width of the view at the subject's distance, and m_framing.current the share of it
    // to shift by. A tangent of 0.5, distance 2 and aspect 1.5 give 3.0; a share of 0.2 then
    // shifts by 0.6.
    const float w = std::tan(camera.getParam().fov * 0.5f) * 2.0f * m_distance * camera.m_aspect;
    const Vector3 side = rotateByQuaternion(Vector3(w, 0.0f, 0.0f), m_orientation) * m_framing.current;
    const Vector3 forward = rotateByQuaternion(Vector3(0.0f, 0.0f, 1.0f), m_orientation);
    const Vector3 centre(c.getX(), m_height, c.getZ());
    // side moves target and eye alike, so the picture slides without turning.
    placeEye(camera, centre + side, centre + forward * m_distance + side);
    (void)m_framing.update(dt);

    // v stays 0 unless a focus button is held, so letting go resets the speed. While held it grows
    // by 25 per second up to 60; with both held, far wins.
    float v = 0.0f;
    if (m_inputEnabled && (input.focusFarHeld || input.focusNearHeld)) {
        m_focusSpeed += 25.0f * dt;
        v = std::max(0.0f, std::min(m_focusSpeed, 60.0f));
        m_focusDistance += input.focusFarHeld ? v * dt : -v * dt;
    }
    m_focusSpeed = v;
    m_focusDistance = std::max(kFocusMin, std::min(m_focusDistance, kFocusMax));
    dof.focusDistance = m_focusDistance;
    // Runs from 0.95 at distance 1.5 down to 0.6 at 100, and replaces the range begin took from
    // the map.
    dof.focusRange = 0.95f - (m_focusDistance - kFocusMin) / 98.5f * 0.34999996f;
}

// Unlike in the free view, pitch does not move the eye: the orbit uses yaw alone and the pitch
// goes into the viewing direction.
void ViewerCamera::updateVrSmooth(float dt, const ViewerCameraInput& input, KX3CameraMngr& camera) {
    const float yawSign = input.invertX ? -1.0f : 1.0f;
    const float pitchSign = input.invertY ? -1.0f : 1.0f;
    const Vector3 c = m_subject->getPosition();
    stepZoom(dt, input, fitMinDistance(0.5f, camera.getLiveEye()));
    const float rx = m_inputEnabled ? input.rightX : 0.0f;
    const float ry = m_inputEnabled ? input.rightY : 0.0f;
    const float ly = m_inputEnabled ? input.leftY : 0.0f;
    float k = 1.0f;
    if (std::fabs(rx) > kStickDeadZone || std::fabs(ry) > kStickDeadZone) {
        const float s = static_cast<float>(input.speedSetting);
        k = input.speedSetting >= 3 ? 1.0f + (s - 3.0f) / 7.0f : 0.5f + 0.5f * s / 3.0f;
    }
    if (std::fabs(rx) > kStickDeadZone) {
        m_yaw -= dt * rx * k * kTurnRate * kDegree * yawSign;
    }
    if (std::fabs(ry) > kStickDeadZone) {
        m_pitch += k * kTurnRate * kDegree * ry * dt * pitchSign;
    }
    m_targetOrientation = yawQuat(m_yaw);
    m_orientation = normalised(slerpWithLimit(m_orientation, m_targetOrientation, kEase, kSlerpLimit));
    if (std::fabs(ly) > kStickDeadZone) {
        m_targetHeight += dt * ly * 1.6f;
    }
    clampHeight(m_subject->getCameraLow());
    const Vector3 centre(c.getX(), m_height, c.getZ());
    const Vector3 eye = centre + rotateByQuaternion(Vector3(0.0f, 0.0f, 1.0f), m_orientation) * m_distance;
    const Vector3 dir = rotateByQuaternion(Vector3(0.0f, 0.0f, 1.0f), m_orientation * pitchQuat(m_pitch));
    placeEye(camera, eye - dir, eye);
}

// Moves by a fixed step per press or stick push, so dt plays no part. Distance and yaw jump at
// once; only the height still eases, through clampHeight.
void ViewerCamera::updateVrSnap(float dt, const ViewerCameraInput& input, KX3CameraMngr& camera) {
    (void)dt;
    const float yawSign = input.invertX ? -1.0f : 1.0f;
    const Vector3 c = m_subject->getPosition();
    const float m = fitMinDistance(0.5f, camera.getLiveEye());
    if (m_inputEnabled) {
        if (input.zoomInPressed) {
            m_targetDistance += 0.5f;
        }
        if (input.zoomOutPressed) {
            m_targetDistance -= 0.5f;
        }
    }
    m_targetDistance = std::max(m, std::min(m_targetDistance, m_map->maxDistance));
    m_distance = m_targetDistance;
    const float rx = m_inputEnabled ? input.rightX : 0.0f;
    if (std::fabs(rx) > kSnapThreshold) {
        // One push turns 45 degrees once; the stick must fall back to 0.3 or less before the next
        // turn. m_stepArmed does the same for the height.
        if (m_snapArmed) {
            m_yaw -= (rx > 0.0f ? 1.0f : -1.0f) * kPi / 4.0f * yawSign;
        }
        m_snapArmed = false;
    } else {
        m_snapArmed = true;
    }
    m_pitch = 0.0f;
    m_orientation = m_targetOrientation = yawQuat(m_yaw);
    const float ly = m_inputEnabled ? input.leftY : 0.0f;
    if (std::fabs(ly) > kSnapThreshold) {
        if (m_stepArmed) {
            m_targetHeight += 0.2f * ly;
        }
        m_stepArmed = false;
    } else {
        m_stepArmed = true;
    }
    clampHeight(m_subject->getCameraLow());
    const Vector3 centre(c.getX(), m_height, c.getZ());
    placeEye(camera, centre, centre + rotateByQuaternion(Vector3(0.0f, 0.0f, 1.0f), m_orientation) * m_distance);
}

}  // namespace CharaViewer
