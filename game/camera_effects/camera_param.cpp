/*
 * Converts a camera record between its two forms, angles with distance and an eye point, both
 * relative to the target. Neither form follows the other by itself: after changing one, the
 * matching calculation has to be called.
 */
#include "game/camera_effects/camera_param.h"

#include <cmath>

#include "framework/core/math_helpers.h"

using FMath::kEpsilon;

void CameraParam::init() {
    *this = CameraParam();
    angle[0] = 0.5235988f;
    distance = 10.0f;
    fov = 0.7853982f;
    downLimitPitch = -45.0f;
    upLimitPitch = 50.0f;
    lookAroundDistance = 0.001f;
    // With the target at zero, 30 degrees and distance 10 put the eye at about (0, 5, 8.66).
    calcEye();
}

void CameraParam::clear() {
    // Saved because init resets the whole record.
    const float keep[7] = {lookAroundDistance, lookAroundYaw,      lookAroundPitch, lookAroundPitchMin,
                           lookAroundPitchMax, lookAroundYawMin, lookAroundYawMax};
    init();
    angle[0] = angle[1] = angle[2] = 0.0f;
    distance = 0.0f;
    fov = 0.0f;
    spare = 0.0f;
    lookAroundDistance = keep[0];
    lookAroundYaw = keep[1];
    lookAroundPitch = keep[2];
    lookAroundPitchMin = keep[3];
    lookAroundPitchMax = keep[4];
    lookAroundYawMin = keep[5];
    lookAroundYawMax = keep[6];
    // Distance is 0 by now, so the eye lands on the target.
    calcEye();
}

void CameraParam::calcEye() {
    const float horizontal = std::cos(angle[0]) * distance;
    eye[0] = target[0] + std::sin(angle[1]) * horizontal;
    eye[1] = target[1] + std::sin(angle[0]) * distance;
    eye[2] = target[2] + std::cos(angle[1]) * horizontal;
}

float CameraParam::calcAngles() {
    const float d[3] = {eye[0] - target[0], eye[1] - target[1], eye[2] - target[2]};
    distance = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (distance <= 0.0f) {
        return -1.0f;
    }
    const float u[3] = {d[0] / distance, d[1] / distance, d[2] / distance};
    // Outside this range asin has no result, so the pitch keeps its earlier value.
    if (u[1] >= -1.0f && u[1] <= 1.0f) {
        angle[0] = std::asin(u[1]);
    }
    if (std::fabs(u[0]) >= kEpsilon || std::fabs(u[2]) >= kEpsilon) {
        // x before z mirrors calcEye: an eye straight along +x gives a yaw of pi / 2.
        angle[1] = std::atan2(u[0], u[2]);
        return angle[1];
    }
    return -1.0f;
}
