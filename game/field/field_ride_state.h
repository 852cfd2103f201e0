// What the field map keeps of the player's ride beside the control state:
// the two voice flags, the place-vehicle and camera-restore flags, the
// camera saved before riding, the respawn cooldown and the map's no-stop
// areas, where nobody steps off a vehicle.
#pragma once

#include <cstdint>

#include "game/camera_effects/camera_param.h"

struct NoStopArea {
    static constexpr std::uint8_t kCylinder = 0;
    static constexpr std::uint8_t kBox = 1;
    std::uint8_t enabled = 1;
    std::uint8_t kind = kCylinder;
    // A cylinder: its centre, diameter, base height and height.
    float centre[3] = {};
    float diameter = 0.0f;
    float base = 0.0f;
    float height = 0.0f;
    // A box: world to a unit box's frame, column-major.
    float inverse[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Strictly inside: the box's local coordinates all within (-0.5, 0.5).
    bool contains(float x, float y, float z) const;
};

struct FieldRideState {
    static constexpr std::uint32_t kNoStopAreaCount = 32;
    // Play the ride voices on the next mount; keep half the speed when the
    // ride is restored.
    std::uint8_t voiceFlag = 0;
    std::uint8_t keepHalfSpeed = 0;
    // Put the vehicle at the mount point on the next mount.
    std::uint8_t placeVehicle = 0;
    // Copy the camera's saved parameter set 0 once riding starts.
    std::uint8_t cameraRestore = 0;
    // The camera before riding, restored after dismounting.
    CameraParam savedCamera;
    float savedFov = 0.0f;
    std::uint8_t cameraSaved = 0;
    float respawnCooldown = 0.0f;
    // The vehicle being left between the dismount request and its end.
    std::uint16_t leavingVehicle = 0xFFFF;
    std::uint8_t forcedDismount = 0;
    NoStopArea noStopAreas[kNoStopAreaCount];
    std::uint32_t noStopAreaCount = 0;
};
