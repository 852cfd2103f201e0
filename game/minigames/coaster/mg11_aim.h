// The coaster ride's aim: the crosshair 20 units in front of the camera,
// moved in the camera plane by the left stick and held on the screen, and
// the shot that hits the nearest shootable target with its flash.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

class EffectPlayWork;
class KX3CameraMngr;
class Mg11TargetList;
class Mg11TargetOwner;

class Mg11Aim {
public:
    static constexpr float kStickStep = 0.4f;
    static constexpr float kAimDistance = 20.0f;

    explicit Mg11Aim(Mg11TargetOwner* owner = nullptr) : owner(owner) {}

    // What a ride frame brings the aim: whether the confirm action fired
    // (by the fire mode's test), the left stick, and whether a shot may
    // flash (the main timeline has not reached its last event).
    struct Input {
        bool fired = false;
        float stickX = 0.0f;
        float stickY = 0.0f;
        bool flashAllowed = true;
    };
    // One ride frame: nothing but the crosshair hidden while a script hook
    // runs; else the shot (the index of the target hit, or -1), the stick,
    // the points and the crosshair moved to the aim.
    std::int32_t update(const Input& input, Mg11TargetList& targets);
    // The world and the screen point from the camera and the offsets, the
    // offsets moved in steps of 0.01 until the point is on the screen.
    void updatePosition();
    // The crosshair and the shot flash let end and let go.
    void stopEffects();
    // The crosshair at the aim point (the countdown's end).
    void startCrosshair();
    // Offsets, points and effects back to a ride's start.
    void reset();

    Mg11TargetOwner* owner;
    float offsets[2] = {};
    float screenPoint[2] = {};
    Zizuz::Math::Vector4 worldPoint = Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    EffectPlayWork* crosshair = nullptr;
    EffectPlayWork* shotFlash = nullptr;
};
