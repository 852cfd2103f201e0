#include "game/camera_effects/camera_param.h"

#include <cmath>

namespace {
constexpr float kDegrees = 0.017453292f;
}

void CameraParam::init() {
    *this = CameraParam();
    angle[0] = 30.0f * kDegrees;
    distance = 10.0f;
    fov = 45.0f * kDegrees;
    downLimitPitch = -45.0f;
    upLimitPitch = 50.0f;
    nearClip = 0.4f;
    farClip = 1000.0f;
}

void CameraParam::updateEye() {
    const float pitch = angle[0];
    const float yaw = angle[1];
    const float horizontal = std::cos(pitch) * distance;
    eye[0] = target[0] + std::sin(yaw) * horizontal;
    eye[1] = target[1] + std::sin(pitch) * distance;
    eye[2] = target[2] + std::cos(yaw) * horizontal;
}
