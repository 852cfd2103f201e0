// The camera parameter record: where the field camera looks from and how.
// The map description's default cameras, the map cameras, the manager's four
// slots and its output of the frame are all such records. Plain data.
#pragma once

#include <cstdint>

struct CameraParam {
    // Parameter flag bits.
    static constexpr std::uint16_t kEyeDriven = 0x20;
    static constexpr std::uint16_t kNoAutoTurn = 0x40;
    static constexpr std::uint16_t kManualKeepsBlend = 0x80;
    static constexpr std::uint16_t kNoReset = 0x100;

    // Pitch 30 degrees, distance 10, field of view 45 degrees, pitch limits
    // -45 and 50, look-around distance 0.001, then the eye from the angles.
    void init();
    // As init with angles, distance and field of view 0; the look-around
    // fields keep their values.
    void clear();
    void copy(const CameraParam& other) { *this = other; }
    // eye = target + distance x (sin yaw cos pitch, sin pitch, cos yaw cos pitch).
    void calcEye();
    // Distance, pitch and yaw from eye and target; the yaw stays and -1 comes
    // back when the eye is (nearly) straight above or below the target,
    // otherwise the yaw.
    float calcAngles();

    float pitch() const { return angle[0]; }
    float yaw() const { return angle[1]; }
    float roll() const { return angle[2]; }

    std::uint16_t reserved = 0;
    std::uint16_t paramFlags = 0;
    float target[3] = {};
    float eye[3] = {};
    float angle[3] = {};  // pitch, yaw, roll in radians
    float offset[3] = {};  // follow offset added to the player position
    float lookAtShift = 0.0f;  // side offset of the side-offset follow mode
    float distance = 0.0f;
    float fov = 0.0f;  // radians, vertical
    float downLimitPitch = 0.0f;  // degrees
    float upLimitPitch = 0.0f;    // degrees
    float downLookupShiftY = 0.0f;  // look-up lift
    float spare = 0.0f;
    float lookAroundDistance = 0.0f;
    float lookAroundYaw = 0.0f;
    float lookAroundPitch = 0.0f;
    float lookAroundPitchMin = 0.0f;
    float lookAroundPitchMax = 0.0f;
    float lookAroundYawMin = 0.0f;
    float lookAroundYawMax = 0.0f;
    // The map description's clip distances; the field hands them to the camera.
    float nearClip = 0.4f;
    float farClip = 1000.0f;
};
