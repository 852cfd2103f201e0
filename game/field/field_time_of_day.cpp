// Time of day, fog and camera presets: the type chooses the map's colour
// set, the time-of-day objects follow it, the fog eases to its targets, the
// player's own light takes the set's, and the camera takes the map's preset
// (or the duct's, or the riding one).
#include <cmath>
#include <cstring>

#include "engine/core/angles.h"
#include "engine/core/ascii_case.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/field/char_work.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/field/field_state_flags.h"
#include "game/objects/object_work.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::Math::kDegreesToRadians;

namespace {

// A preset over the parameter defaults.
CameraParam cameraPreset(float pitchDegrees, float offsetY, float distance, float fovDegrees) {
    // The defaults go in first because only pitch, height offset, distance and field of view are
    // replaced here; calcEye comes last, once those are set. Angles arrive in degrees and are kept
    // in radians, so 45 becomes about 0.785.
    CameraParam p;
    p.init();
    p.angle[0] = pitchDegrees * kDegreesToRadians;
    p.offset[1] = offsetY;
    p.distance = distance;
    p.fov = fovDegrees * kDegreesToRadians;
    p.calcEye();
    return p;
}

}  // namespace

// Type 255 keeps the current time type and applies its set again. Everything after that reads the
// stored type, not the argument.
void FieldMap::changeTimeType(std::int32_t type, std::int32_t refreshObjects, std::int32_t reloadAssets,
                              std::int32_t resetRenderer) {
    if (type != 255) {
        m_environment.timeType = type;
    }
    // The set must be selected before the fog, fog rate and player light below are read from
    // activeColorSet.
    m_environment.selectColorSet(m_environment.timeType);
    FieldScene::changeTimeType(m_environment.timeType, refreshObjects, reloadAssets, resetRenderer);
    if (refreshObjects != 0) {
        refreshTimeOfDayObjects();
    }
    const MapColorSet& set = m_environment.activeColorSet;
    const float range[2] = {set.fogNear, set.fogFar};
    const float heightFog[4] = {set.fogHeightNear, set.fogHeightFar, set.fogHeightDepthBias, set.fogHeightCamRate};
    setFogTargets(range, heightFog, set.fogColor, 0.0f);
    m_fogRate = set.fogRate;
    m_subLight.outerRange = set.playerLightRadius;
    std::memcpy(m_subLight.color, set.playerLightColor, sizeof set.playerLightColor);
    // A battle that is only requested already counts, so the own light goes out before the battle
    // becomes active.
    const bool battle = (m_heap.battle != nullptr && m_heap.battle->isActive()) || m_pendingBattle != -1;
    const bool dark = battle || isCinemaEventRunning() || testGameFlag28() || m_noOwnLight != 0;
    for (float& value : m_ownLightIntensity) {
        value = dark ? 0.0f : 1.0f;
    }
    applyEnvironmentToRenderer(false);
    setSunVisible(m_environment.timeType == 0);
}

void FieldMap::refreshTimeOfDayObjects() {
    noteStep("refreshTimeOfDayObjects");
    const std::int32_t type = m_environment.timeType;
    for (ObjectWork* object : m_mapObjects) {
        object->resetMeshVisibility(type, 0);
        // Clears bits 5 and 6 and leaves the other state bits alone; the matrix is rebuilt after
        // that.
        object->m_stateBits &= ~0x60u;  // the doors close
        object->rebuildModelMatrix();
    }
    // The slots are untyped, so list 0 may hold nothing but CharWork pointers for this cast to be
    // valid.
    for (void* slot : m_objectLists[0]) {
        static_cast<CharWork*>(slot)->resetMeshVisibility(type, 0);
    }
}

// The range is stored as near, far and the inverse of their span, so near 10 and far 110 give
// 0.01. With fog disabled, the arguments are ignored and all three values go to zero at once with
// kind 0; otherwise each keeps its present kind.
void FieldMap::setFogTargets(const float range[2], const float heightFog[4], const float colour[3], float time,
                             float equalInverse) {
    noteStep("setFogTargets");
    if (m_fogDisabled != 0) {
        m_fogRange.set(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
        m_heightFog.set(Vector4(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, 0);
        m_fogColour.set(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
        return;
    }
    // Equal near and far would divide by zero, so the caller's equalInverse stands in for the
    // inverse.
    const float span = range[1] - range[0];
    m_fogRange.set(Vector3(range[0], range[1], span != 0.0f ? 1.0f / span : equalInverse), time, m_fogRange.kind);
    m_heightFog.set(Vector4(heightFog[0], heightFog[1], heightFog[2], heightFog[3]), time, m_heightFog.kind);
    m_fogColour.set(Vector3(colour[0], colour[1], colour[2]), time, m_fogColour.kind);
}

// A time of zero also pushes the colour to the objects, plants and effects here; with any other
// time this call only sets the easing target.
void FieldMap::setMapObjectColor(const Vector4& colour, float time, std::int32_t easing) {
    m_mapObjectColour.set(colour, time, easing);
    if (time == 0.0f) {
        applyMapColorScale(colour);
    }
}

void FieldMap::applyMapColorScale(const Vector4& colour) {
    for (ObjectWork* object : m_mapObjects) {
        object->setColorScale(colour);
    }
    setPlantsColorScale(colour);
    setMapEffectColor(colour);
}

// The flag is stored even when no sun exists or its effect is not playing. The name is matched
// without regard to case, and the search ends at the first match.
void FieldMap::setSunVisible(bool visible) {
    m_sunVisible = visible ? 1 : 0;
    for (EffectObject* object : m_effectObjects) {
        if (Zizuz::compareFoldingAsciiCase(object->name, "sun") == 0) {
            if (object->playing != nullptr) {
                object->playing->setVisible(visible);
            }
            return;
        }
    }
}

CameraParam FieldMap::getDuctCameraPreset() {
    CameraParam p = cameraPreset(0.1f, 0.375f, 0.1f, 45.0f);
    p.nearClip = 0.1f;
    p.farClip = 500.0f;
    return p;
}

CameraParam FieldMap::getRidingCameraPreset(bool bike) {
    return bike ? cameraPreset(6.0f, 1.5f, 6.5f, 48.0f) : cameraPreset(8.0f, 2.2f, 7.0f, 45.0f);
}

// The preset (or the map's default camera) becomes the follow and the live
// parameters with its clip distances; the next frame snaps to it.
void FieldMap::resetCamera(const CameraParam* parameters) {
    noteStep("resetCamera");
    // The environment's clip distances hold only when the caller passes parameters. The duct
    // preset brings its own, and the default camera uses those stored in it.
    CameraParam preset = m_environment.defaultCamera;
    float nearClip = m_environment.nearClip;
    float farClip = m_environment.farClip;
    if (parameters != nullptr) {
        preset = *parameters;
    } else if (testGameFlag28()) {
        preset = getDuctCameraPreset();
        // These repeat the clip distances set in getDuctCameraPreset, so change both places
        // together.
        nearClip = 0.1f;
        farClip = 500.0f;
    } else {
        nearClip = preset.nearClip;
        farClip = preset.farClip;
    }
    cameraMngr.getFollowParam().copy(preset);
    cameraMngr.getParam().copy(preset);
    cameraMngr.setNearClip(nearClip);
    cameraMngr.setFarClip(farClip);
    cameraMngr.reset();
    // Riding comes after the general reset because it overwrites the live parameters; the follow
    // parameters keep the preset copied above.
    if (m_playerControl.m_ridingState != 0) {
        applyRidingCamera();
    }
    cameraMngr.requestSnap();
}

void FieldMap::applyRidingCamera() {
    const CameraParam preset = getRidingCameraPreset(m_playerControl.m_vehicleKind != 0);
    cameraMngr.getParam().copy(preset);
    cameraMngr.setFov(preset.fov);
    cameraMngr.requestSnap();
}

// Points match when each axis differs by no more than the tolerance, which is a box test and not a
// distance. False means either a duplicate or a failed push.
bool FieldMap::addUniquePoint(float x, float y, float z) {
    for (const Vector4& p : m_uniquePoints) {
        if (std::fabs(p.getX() - x) <= kPointTolerance && std::fabs(p.getY() - y) <= kPointTolerance &&
            std::fabs(p.getZ() - z) <= kPointTolerance) {
            return false;
        }
    }
    // The fourth component is 1 for a point whose z lies within the tolerance of 1000, otherwise
    // 0; the duplicate test ignores it.
    const float marked = std::fabs(z - 1000.0f) <= kPointTolerance ? 1.0f : 0.0f;
    return m_uniquePoints.pushBack(Vector4(x, y, z, marked)) == Zizuz::ZE_RESULT_NO_ERROR;
}

// Normalises the caller's array in place before copying it, so the caller sees the change too: (0,
// 3, 4) becomes (0, 0.6, 0.8). A zero vector skips the division and is stored as it is.
void FieldMap::setLightDirection(MapLight& light, float direction[3]) {
    const float length = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
    if (length > 0.0f) {
        for (int k = 0; k < 3; ++k) {
            direction[k] /= length;
        }
    }
    std::memcpy(light.direction, direction, sizeof light.direction);
}
