// The field map's record of the player's control: the filtered left stick,
// the motion state and its cooldowns, the attack request, control enabled,
// the input lock, the riding and climbing state. The on-foot step moves the
// controlled character with the stick and starts its motions.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

class CharWork;
class FGameApplication;
class FieldMap;
class ObjectBase;

enum class PlayerMotion : std::int32_t {
    None = -1, Wait = 0, Walk = 1, Run = 2, Dash = 3, Idle = 4, Turn = 5, Attack = 6, Fall = 8, Land = 9, TrapDamage = 10,
};

// atan(y / x), plus pi when x < 0; with |x| at most 2^-23 pi/2 with the
// sign of y (0 counting as positive).
float angleOfVector2(float x, float y);

// The left stick as the player control reads it: a dead zone per axis, a
// short smoothing after release, speed levels with hysteresis and a hold
// time before any level counts.
class PlayerControllerStick {
public:
    static constexpr float kDeadZone = 0.15f;
    static constexpr float kRunLevel = 0.7f;
    static constexpr float kWalkLevel = 0.25f;
    static constexpr float kMinimumHold = 0.1f;

    virtual ~PlayerControllerStick() = default;
    // Reads the application's left stick, then filters it.
    virtual void update(float dt);
    void filter(float x, float y, float dt);
    void clear();
    // Per axis: 0 inside the dead zone, the rest rescaled to 0-1.
    static float deadZone(float v);

    FGameApplication* m_input = nullptr;
    float m_holdTime = 0.0f;
    float m_previousLevel = 0.0f;
    float m_releaseBlend = 0.0f;
    float m_level = 0.0f;
    float m_direction[2] = {};
    float m_smoothed[2] = {};
};

class PlayerControlState {
public:
    // Stick fields, cooldowns, lean and last ground position cleared; no
    // motion, no attack request or combo window, control enabled, not
    // climbing; a negative input lock is raised to 0.
    void reset();
    // The climb over: no look point, the field's further flag byte cleared,
    // action state 100, a reset, and the riders placed around the player.
    void endClimb();
    // Without force the longer of the time and the current lock stays.
    void lockInput(float time, bool force = false);
    // Lowers the input lock by dt, not below 0.
    void tickInputLock(float dt);
    // The controlled character exists and moves.
    bool isControlledMoving() const;
    // On-foot movement and motions of the controlled character.
    void updateOnFoot(float dt);

    // What a riding step reads of the input: the raw left stick, the brake
    // (pad action 4), the throttle (pad action 5) and the horse's dash.
    struct RideInput {
        float stick[2] = {};
        bool brake = false;
        bool throttle = false;
        bool dash = false;
    };
    RideInput readRideInput() const;
    // One riding step each (field_riding.cpp), from the pad or from the
    // given input.
    void updateHorse(float dt);
    void updateHorse(float dt, const RideInput& input);
    void updateBike(float dt);
    void updateBike(float dt, const RideInput& input);

    // Field attacks (field_attacks.cpp): starts or chains the attack the
    // request asks; the attack target.
    ObjectBase* startFieldAttack();
    // Squared horizontal distance minus the squared radius when the target is
    // within reach (height, 35 degrees, reach), else 0.
    static float testAttackReach(const Zizuz::Math::Vector3& facing, const Zizuz::Math::Vector3& attacker,
                                 const Zizuz::Math::Vector3& target, float radius, float reach);
    // False when it ended the attack stance, true when there was none.
    bool endAttackStance();

    FieldMap* m_field = nullptr;
    PlayerControllerStick m_stick;
    float m_motionCooldown = 0.0f;
    float m_runStartCooldown = 0.0f;
    PlayerMotion m_motion = PlayerMotion::None;
    std::uint8_t m_dashing = 0;
    float m_waitTime = 0.0f;
    float m_nextIdleTime = 0.0f;
    std::uint8_t m_comboIndex = 0;
    std::uint8_t m_attackRequest = 0;
    std::uint8_t m_afterRequest = 0;
    std::uint8_t m_comboWindow = 0;
    std::uint8_t m_controlEnabled = 1;
    float m_inputLock = 0.0f;
    // Riding values.
    std::uint8_t m_gait = 0;
    float m_distanceRidden = 0.0f;
    float m_throttle = 0.0f;
    float m_dashVoiceTimer = 0.0f;
    float m_engineRev = 0.0f;
    float m_lean = 0.0f;
    std::int32_t m_bikeMotionRow = -1;
    // The horse's motion row, whether it was the gallop's, and its rate.
    std::int32_t m_rideRow = -1;
    std::uint8_t m_rideGalloping = 0;
    float m_rideRate = 1.0f;
    float m_lastGround[4] = {};
    std::uint8_t m_ridingState = 0;
    std::uint8_t m_vehicleKind = 0;
    std::uint8_t m_climbState = 0;
    std::uint8_t m_dropRequest = 0;
    // This step asked for the idle motion, or turns on the spot.
    std::uint8_t m_idleRequested = 0;
    std::uint8_t m_turningOnSpot = 0;
    // Set when Run or Dash starts (cleared every player step); 0 while this
    // step starts a motion, 1 otherwise.
    std::uint8_t m_runMarker = 0;
    std::uint8_t m_controllerMarker = 1;

private:
    void startMotion(CharWork& c, PlayerMotion motion, float startSpeed, bool dash);
};
