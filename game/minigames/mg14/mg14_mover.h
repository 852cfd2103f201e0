// A mech battle character's movement: a directed move at the field
// character's move speed, an eased push-back, a hop on a gravity arc and a
// slide that carries a finished move on, summed and swept against the
// field's collision so that mechs slide along walls.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"

class CharWork;

namespace MG14 {

class Mover {
public:
    static constexpr std::uint16_t kSweepMask = 1673;
    static constexpr std::uint32_t kMaxSweeps = 3;
    static constexpr std::uint32_t kAirborne = 0x20;

    // Everything back to rest, the owner kept.
    void reset();
    // yaw in degrees: 0 follows the facing; otherwise the direction is the
    // facing (or, absolute, +z) turned by it. With speed and hop height a
    // hop of distance / speed seconds starts.
    void move(float yawDegrees, float distance, float speed, float hopHeight, bool absolute);
    void hop(float height, float duration);
    // Duration 0: no push at all.
    void push(const Zizuz::Math::Vector3& vector, float duration);
    // Stops the move: no distance, no direction, move speed 0.
    void stop();
    void updatePush(float dt);
    void update(float dt);
    bool isHopping() const { return hopTime > 0.0f; }
    void endHop() { hopTime = -1.0f; }

    CharWork* owner = nullptr;
    LerpedValue<Zizuz::Math::Vector3> pushValue;
    Zizuz::Math::Vector3 pushPrevious = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 pushDelta = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 direction = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 forward = Zizuz::Math::Vector3(0.0f, 0.0f, 1.0f);
    float distance = -1.0f;
    float hopBase = 0.0f;
    float hopScale = 0.0f;
    float hopSpeed = 0.0f;
    float hopTime = -1.0f;
    float hopHeight = 0.0f;
    float slideTime = 0.0f;
    float slideDeceleration = 0.0f;
    float slideSpeed = 0.0f;
    float slideCovered = 0.0f;
    Zizuz::Math::Vector3 slideDirection = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
};

}  // namespace MG14
