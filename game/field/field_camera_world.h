// What the field's camera manager reads, answered from the field map and the
// application: the physics world and its filtered rays, the player character,
// the state flags, system settings, the settings file's mouse-camera and
// re-centre options, actions, sticks and the mouse, the map's slope flag
// and VR view, speeds and time scale, and whether the player rides a horse.
#pragma once

#include "game/camera_effects/camera_world.h"

class FieldMap;
class KX3App;

class FieldCameraWorld : public CameraWorld {
public:
    FieldCameraWorld(KX3App& app, FieldMap& field) : m_app(app), m_field(field) {}

    Zizuz::PPhysics::PPhysicsWorld* getPhysicsWorld() const override;
    bool rayTest(Zizuz::Math::Vector3& hit, std::uint32_t& nodeFlags, const Zizuz::Math::Vector3& from,
                 const Zizuz::Math::Vector3& to, std::uint16_t mask) const override;
    bool getPlayer(CameraPlayer& out) const override;
    bool holdsCharacter(const ObjectBase* object) const override;
    std::uint32_t getFieldStateFlags() const override;
    std::uint16_t getSystemSetting(std::uint32_t index) const override;
    void setSystemSetting(std::uint32_t index, std::uint16_t value) override;
    bool isMouseCameraOn() const override;
    float getMouseCameraSpeed() const override;
    bool isAutoRecentreOff() const override;
    bool checkAction(std::int32_t action) const override;
    // The application's camera and move sticks: pad sticks, d-pad, and the
    // keys bound to the camera (I J K L) and to walking (W A S D).
    CameraStick getRightStick() const override;
    CameraStick getLeftStick() const override;
    void getMouseDelta(float& dx, float& dy) const override;
    void playSe(std::uint16_t id) override;
    bool isSlopeMap() const override;
    bool isVrMode() const override;
    float getWalkSpeed() const override;
    float getRunSpeed() const override;
    float getDashSpeed() const override;
    float scaleTime(float dt) const override;
    bool isBattleRunning() const override;
    bool isEventScriptRunning() const override;
    // The first riding byte, horse riding: the player seated on a horse.
    // What the other two hold is not named; they read as unset.
    bool getRidingState(std::uint32_t index) const override;

private:
    KX3App& m_app;
    FieldMap& m_field;
};
