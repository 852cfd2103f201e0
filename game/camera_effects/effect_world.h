// What playing effects ask of the game around them: the field's fog, sun
// and ground, the camera manager, pad vibration, sound effects, the event
// control and the parent characters' colour and visibility. The effects sit
// below the field and the application, so those install an implementation
// on the manager; until then the neutral answers below hold (no field, no
// fog, no ground, no vibration, every parent shown).
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

class KX3CameraMngr;
class ObjectBase;

namespace Zizuz {
class PCamera;
}

// The field's fog as the node colour reads it.
struct EffectFog {
    float start = 0.0f;
    float depthScale = 0.0f;
    float heightBase = 0.0f;
    float heightScale = 0.0f;
    float heightOffset = 0.0f;
    // The field's fog strength, for nodes that scale by it.
    float strength = 1.0f;
    Zizuz::Math::Vector3 colour = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    bool enabled = false;
};

// How far fog covers a point at that view depth and height, 0 to 1 (times
// the field's strength when asked).
float effectFogAmount(const EffectFog& fog, float depth, float height, bool scaledByStrength);

// The field's sun and ambient light for the environment tint.
struct EffectSun {
    Zizuz::Math::Vector3 direction = Zizuz::Math::Vector3(0.0f, 1.0f, 0.0f);
    Zizuz::Math::Vector3 colour = Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f);
    float strength = 0.0f;
    Zizuz::Math::Vector3 ambientColour = Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f);
    float ambientStrength = 1.0f;
};

// A ground probe: the point to look under, and on a hit the ground's height
// in point.y and its normal. A hint whose three coordinates all differ from
// -99999 starts the ray at the hint's height.
struct EffectGroundProbe {
    Zizuz::Math::Vector3 point = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 normal = Zizuz::Math::Vector3(0.0f, 1.0f, 0.0f);
    Zizuz::Math::Vector3 hint = Zizuz::Math::Vector3(-99999.0f, -99999.0f, -99999.0f);
};

class EffectWorld {
public:
    virtual ~EffectWorld() = default;

    virtual bool hasFieldMap() const { return false; }
    virtual bool isVrMode() const { return false; }
    virtual KX3CameraMngr* getCameraMngr() const { return nullptr; }
    // The camera manager's 2D view for screen-space nodes.
    virtual Zizuz::Math::Matrix4 getScreenMatrix() const { return Zizuz::Math::Matrix4::identity(); }
    // The cameras the node draw switches view slot 0 between for
    // screen-space nodes (the main one is the VR camera in VR mode); null
    // leaves the view as it is.
    virtual Zizuz::PCamera* getScreenCamera() const { return nullptr; }
    virtual Zizuz::PCamera* getMainCamera() const { return nullptr; }
    virtual EffectFog getFog() const { return EffectFog(); }
    virtual EffectSun getSun() const { return EffectSun(); }
    // The ground under (x, z) between the heights from and to; false on a miss.
    virtual bool getGroundHeight(const Zizuz::Math::Vector3& from, float to, float& height,
                                 Zizuz::Math::Vector3& normal) const;
    virtual void vibrate(float left, float right, float seconds);
    // A sound effect by id or by name, following the point when one is given.
    virtual void playSe(std::uint16_t id, const Zizuz::Math::Vector3* position);
    virtual void playNamedSe(const char* name, float volume, const Zizuz::Math::Vector3* position);
    virtual bool isEventBusy() const { return false; }

    // ---- Parents ----
    // Hidden by its model's root node.
    virtual bool isParentHidden(const ObjectBase& parent) const;
    // The character's hidden-by-event bits (0x40, 0x1); 0 for other objects.
    virtual std::uint32_t getParentHideBits(const ObjectBase& parent) const;
    virtual Zizuz::Math::Vector4 getParentColour(const ObjectBase& parent) const;
    virtual float getParentAlpha(const ObjectBase& parent) const;
    // The object the field designates as the homing target, or null.
    virtual ObjectBase* getHomingTarget() const { return nullptr; }
    // The field character whose id the field keeps for target queries.
    virtual ObjectBase* getKeptCharacter() const { return nullptr; }
    virtual bool isFieldCharacter(const ObjectBase*) const { return false; }
    virtual ObjectBase* findChara(std::uint16_t) const { return nullptr; }
};

// The neutral world; never null.
EffectWorld& neutralEffectWorld();
