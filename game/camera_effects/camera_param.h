// The camera parameter record: where the field camera looks from and how,
// as the map description's default cameras and the map cameras set it.
#pragma once

#include <cstdint>

struct CameraParam {
    // Angle 30 degrees of pitch, distance 10, field of view 45 degrees,
    // pitch limits -45 and +50, clip 0.4 to 1000.
    void init();
    void copy(const CameraParam& other) { *this = other; }
    // The eye from the target, the angle (x pitch, y yaw) and the distance.
    void updateEye();

    float target[3] = {};
    float eye[3] = {};
    float angle[3] = {};  // radians
    float offset[3] = {};
    float lookAtShift = 0.0f;
    float distance = 0.0f;
    float fov = 0.0f;  // radians
    float downLimitPitch = 0.0f;  // degrees
    float upLimitPitch = 0.0f;    // degrees
    float downLookupShiftY = 0.0f;
    float nearClip = 0.0f;
    float farClip = 0.0f;
    float reserved[11] = {};
};
static_assert(sizeof(CameraParam) == 31 * 4, "the camera parameter record is 31 words");
