// The 3D overview of the map-jump screen: the overview picture laid flat in
// the field, seen through the field camera, which the player pans, tilts
// and zooms; the camera is saved whole when it opens and put back exactly
// when it closes.
#pragma once

#include <cstdint>

#include "framework/core/lerped_value.h"
#include "game/camera_effects/kx3_camera_mngr.h"

class MapJump;
struct TextureEntry;

class MapJumpOverview {
public:
    static constexpr std::uint16_t kOpened = 0;
    static constexpr std::uint16_t kShown = 1;
    static constexpr std::uint16_t kClosing = 2;
    static constexpr std::uint16_t kFinished = 3;
    static constexpr float kMinDistance = 3.5f;
    static constexpr float kMaxDistance = 9.0f;

    void open(MapJump& jump);
    void update(MapJump& jump, float dt);
    // Draws the picture in the field's scene pass.
    void render() const;
    // The picture and the camera copy go (scene end while open).
    void release(MapJump& jump);
    bool isFinished() const { return state == kFinished; }

    std::uint16_t state = kFinished;
    LerpedValue<float> opacity;
    LerpedValue<float> zoom;
    TextureEntry* picture = nullptr;
    KX3CameraMngr savedCamera;
    float halfWidth = 5.0f;
    float halfHeight = 5.0f;
    float centreX = 0.0f;
    float centreZ = 0.0f;
    float target[3] = {};
    float pitch = 0.0f;
    float distance = 0.0f;
    float zoomSpeed = 0.0f;
    float acceleration = 0.0f;

private:
    void placeCamera(KX3CameraMngr& camera) const;
};
