// The boat course's follow camera: 12 units from a point just ahead of the
// towed float, turning with the float's heading at a lag of at most 20
// degrees; the camera stick or the mouse swings it up to 20 degrees
// sideways and tilts it between 5 and 20 degrees, and the float's sideways
// speed rolls it up to 10 degrees. Free of drawing: it writes the field
// camera manager's target, eye and roll.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

class KX3CameraMngr;

namespace Mg12 {

class Banana;
class Boat;

// The player's camera settings and this frame's camera input.
struct CameraInput {
    float stickX = 0.0f;
    float stickY = 0.0f;
    std::int32_t mouseDx = 0;
    std::int32_t mouseDy = 0;
    bool invertHorizontal = false;
    bool invertVertical = false;
    // The camera speed setting, 0 to 10.
    std::int32_t speed = 3;
    bool mouseCamera = false;
    float mouseSensitivity = 0.0f;
};

class CameraInputSource {
public:
    virtual ~CameraInputSource() = default;
    virtual CameraInput readCameraInput() = 0;
};

class Camera {
public:
    static constexpr float kMinPitch = 0.08726646f;
    static constexpr float kMaxSwing = 0.34906584f;
    static constexpr float kMaxRoll = 0.17453292f;
    static constexpr float kDistance = 12.0f;

    // The turn rate factor of a camera speed setting: 0.5 at 0, 1 at 3, 2 at 10.
    static float turnFactor(std::int32_t speed);

    void reset();
    void update(float dt);

    Zizuz::Math::Vector4 target = Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 1.0f);
    Zizuz::Math::Quat heading = Zizuz::Math::Quat::identity();
    Zizuz::Math::Quat headingGoal = Zizuz::Math::Quat::identity();
    Zizuz::Math::Quat swing = Zizuz::Math::Quat::identity();
    Zizuz::Math::Quat swingGoal = Zizuz::Math::Quat::identity();
    float yawOffset = 0.0f;
    float pitch = kMinPitch;
    Boat* boat = nullptr;
    Banana* banana = nullptr;
    bool enabled = false;
    KX3CameraMngr* manager = nullptr;
    CameraInputSource* input = nullptr;

private:
    void computeTarget();
    void apply();
    void setRoll(float roll);
};

}  // namespace Mg12
