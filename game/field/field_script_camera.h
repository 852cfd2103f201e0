// The script commands' camera: the field's camera manager behind the
// interface the commands were written against.
#pragma once

#include "game/script/script_world.h"

class KX3CameraMngr;

class FieldScriptCamera : public ScriptCamera {
public:
    explicit FieldScriptCamera(KX3CameraMngr& camera) : m_camera(camera) {}

    void blendToBase(float seconds, std::int32_t easing) override;
    void requestSnap() override;
    void stopKeyAnimation() override;
    void clearStateBits(std::uint32_t bits) override;
    // The angle loop flags.
    std::uint32_t getSecondFlags() const override;
    void clearSecondFlags(std::uint32_t bits) override;
    // Shake channel 0, the one a reset stops.
    void stopShake() override;
    float getYaw() const override;
    void reset() override;
    // The follow parameters become the live ones.
    void restoreBase() override;
    float getBasePitch() const override;
    void setAngles(float pitch, float yaw, float seconds, std::int32_t easing) override;
    // The angle animation jumps to its goal.
    void applyAngles() override;
    void setFovFromBase() override;
    void setDistanceFromBase() override;
    void setTargetOffsetFromBase() override;
    void setBaseHeightFromBase() override;
    void getFollowOffset(float out[3]) const override;
    // Target and follow target at once, without a snap of its own.
    void setTargetPosition(const float position[3]) override;
    void setFollowSpeedFactor(float factor) override;
    // The smoothing's lag goes: the next frame snaps.
    void clearFollowDelay() override;

private:
    KX3CameraMngr& m_camera;
};
