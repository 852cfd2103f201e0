// What a field character asks of the scene around it: the field map binds
// its model, finds other characters by id, casts ground rays and unloads the
// model asset; the sound layer keeps the sounds that follow it; the
// character tables give its mount row. The characters sit below the field
// map, so the map (or a battle, a menu, a test) installs an implementation;
// until then the neutral one answers (nothing binds, nothing is found, no
// ray hits, no sound plays).
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

class CharWork;
struct CollisionOwner;

// What a ground ray reports.
struct CharGroundHit {
    Zizuz::Math::Vector3 m_point = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 m_normal = Zizuz::Math::Vector3(0.0f, 1.0f, 0.0f);
    CollisionOwner* m_record = nullptr;
};

class CharWorld {
public:
    // The character groups' masks over the map's collision groups.
    static constexpr std::uint16_t kGroundMask = 6146;
    static constexpr std::uint16_t kWallMask = 1672;

    virtual ~CharWorld() = default;

    // Binds the model asset to the character (its model controller made);
    // false when the asset cannot be bound.
    virtual bool bindDaeToObject(CharWork& character, const char* modelName, std::int32_t options,
                                 std::uint16_t modelChrId);
    // flags 1: field characters.
    virtual CharWork* findChara(std::uint16_t id, std::uint32_t flags);
    // The nearest hit of a ray over the mask; false when nothing is hit.
    virtual bool rayTest(const Zizuz::Math::Vector3& from, const Zizuz::Math::Vector3& to, std::uint16_t mask,
                         CharGroundHit& hit);
    virtual void unloadModelAsset(const char* name);
    // The mount row's type byte of a character id (t_horse); -1 without one.
    virtual std::int32_t getMountType(std::uint16_t chrId) const;

    // ---- Sounds that follow a character ----
    virtual bool isSoundPlaying(std::uint16_t soundId) const;
    virtual void moveSound(std::uint16_t soundId, const Zizuz::Math::Vector3& position);
    // The sound let go for the character (changeSeParam (id, 0, chrId)).
    virtual void releaseSound(std::uint16_t soundId, std::uint16_t chrId);
};

// The installed world, or the neutral one; never null.
CharWorld& getCharWorld();
// Null puts the neutral one back; returns the one installed before.
CharWorld* setCharWorld(CharWorld* world);
