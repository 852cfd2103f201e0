// What playing effects read of the field around them, answered from the
// field map and the application: the camera manager and the VR view, the
// field's fog and sun, the ground under a point, pad vibration, the sounds
// of effect nodes (quiet while an event is busy), the hidden state and
// colour of the characters they follow, the field attack's target as the
// homing target, and the field's characters for the target queries.
#pragma once

#include "game/camera_effects/effect_world.h"

class FieldMap;
class KX3App;

class FieldEffectWorld : public EffectWorld {
public:
    FieldEffectWorld(KX3App& app, FieldMap& field) : m_app(app), m_field(field) {}

    bool hasFieldMap() const override { return true; }
    bool isVrMode() const override;
    KX3CameraMngr* getCameraMngr() const override;
    EffectFog getFog() const override;
    EffectSun getSun() const override;
    bool getGroundHeight(const Zizuz::Math::Vector3& from, float to, float& height,
                         Zizuz::Math::Vector3& normal) const override;
    void vibrate(float left, float right, float seconds) override;
    void playSe(std::uint16_t id, const Zizuz::Math::Vector3* position) override;
    // The sound table's entry of the label; an unknown label plays nothing.
    void playNamedSe(const char* name, float volume, const Zizuz::Math::Vector3* position) override;
    bool isEventBusy() const override;
    // A field character's inactive (0x1) and event-hidden (0x40) flags.
    std::uint32_t getParentHideBits(const ObjectBase& parent) const override;
    float getParentAlpha(const ObjectBase& parent) const override;
    ObjectBase* getHomingTarget() const override;
    bool isFieldCharacter(const ObjectBase* object) const override;
    ObjectBase* findChara(std::uint16_t id) const override;

private:
    KX3App& m_app;
    FieldMap& m_field;
};
