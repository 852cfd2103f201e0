// Footsteps on the field: the step sound and small ground effect of each
// ground kind, the player's footprint trail on the two kinds that keep
// prints, and the splash a character throws where its feet reach water.
// The field map owns one table for its lifetime; effects, the trail and the
// water states exist from a map's set-up to its end.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"

class CharWork;
class EffectNodeWork;
class EffectPlayWork;
class FieldMap;
class KX3EffectData;
class KX3EffectMgr;

struct FootstepEntry {
    std::uint16_t sounds[4] = {};
    char names[2][8] = {};
    // The normal step effect, then the slow-step effect.
    KX3EffectData* effects[2] = {};
};

// Up to 14 visible prints emitted from one running play of the footprint
// effect; each new print ends the one two slots ahead of it.
class FootprintTrail : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kSlotCount = 16;
    static constexpr std::uint32_t kPrintInstanceFlags = 0x8018000;

    struct Slot {
        EffectNodeWork* node = nullptr;
        std::uint8_t inUse = 0;
    };

    FootprintTrail(KX3EffectMgr& effects, std::int32_t kind);
    ~FootprintTrail();
    FootprintTrail(const FootprintTrail&) = delete;
    FootprintTrail& operator=(const FootprintTrail&) = delete;

    void place(const Zizuz::Math::Vector3& point, const Zizuz::Math::Matrix4& rotation);
    // Lets the base play finish and forgets it.
    void stop();

    std::int32_t getKind() const { return m_kind; }
    std::uint32_t getRingIndex() const { return m_index; }
    const Slot& getSlot(std::uint32_t n) const { return m_slots[n % kSlotCount]; }
    KX3EffectData* getEffect() const { return m_effect; }
    EffectPlayWork* getBasePlay() const { return m_basePlay; }

private:
    void clearSlots();
    // Only a node that still lives in the current base play is ended: a
    // node work of an ended play may already belong to another effect.
    void killSlot(Slot& slot);

    KX3EffectMgr& m_effects;
    std::int32_t m_kind;
    Slot m_slots[kSlotCount];
    std::uint32_t m_index = 0;
    KX3EffectData* m_effect = nullptr;
    EffectPlayWork* m_basePlay = nullptr;
};

// A character's splash test against the map's water. The character owns it
// (and deletes it with itself); the splash play clears the handle slot here
// when it ends, so the slot is unhooked before the state goes.
class WaterSplashState : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kSplashEffectId = 1081;
    static constexpr std::uint16_t kWaterMask = 0x1802;
    static constexpr std::uint32_t kWaterSurface = 0x100;
    static constexpr float kCoolDown = 0.75f;

    explicit WaterSplashState(CharWork* character) : m_character(character) {}
    ~WaterSplashState();
    WaterSplashState(const WaterSplashState&) = delete;
    WaterSplashState& operator=(const WaterSplashState&) = delete;

    void update(float dt);
    // The character is going: nothing more is played for it.
    void detach();

    CharWork* getCharacter() const { return m_character; }
    EffectPlayWork* getSplash() const { return m_splash; }
    float getCoolDown() const { return m_coolDown; }
    const Zizuz::Math::Vector3& getSplashPoint() const { return m_point; }

private:
    CharWork* m_character;
    EffectPlayWork* m_splash = nullptr;
    float m_coolDown = 0.0f;
    Zizuz::Math::Vector3 m_point = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
};

class FootstepTable {
public:
    static constexpr std::uint32_t kKindCount = 16;
    static constexpr std::int32_t kDefaultKind = 6;
    static constexpr std::int32_t kBikeKind = 14;
    static constexpr std::int32_t kGroundKind = -1;
    // What the character's step detection passes for "the ground under it".
    static constexpr std::int32_t kTableGroundKind = 255;
    static constexpr const char* kHeavyModel = "C_CHR956";

    explicit FootstepTable(FieldMap& field) : m_field(field) { init(); }
    ~FootstepTable();
    FootstepTable(const FootstepTable&) = delete;
    FootstepTable& operator=(const FootstepTable&) = delete;

    // Both tables filled, no effect loaded, no trail.
    void init();
    void loadForMap();
    void releaseForMap();
    // override -1 or 255: the character's ground (6 without one). The
    // sound id played, 0 for none.
    std::int32_t playStep(CharWork* character, std::int32_t step, std::int32_t foot, std::int32_t groundOverride,
                          bool muteHeavy, bool ignoreSpeed, bool positional);
    void stopFootprints();

    const FootstepEntry& getEntry(bool heavy, std::uint32_t kind) const {
        const std::uint32_t slot = kind % kKindCount;
        return heavy ? m_heavy[slot] : m_normal[slot];
    }
    FootprintTrail* getTrail() const { return m_trail; }
    bool hasWater() const { return m_water; }

private:
    KX3EffectMgr* effects() const;
    // The step effect's point: the character's position and the foot's
    // offset turned by its yaw (relative to it for a bike rider).
    Zizuz::Math::Vector3 stepPoint(const CharWork& character, bool bike, bool heavyModel, std::int32_t foot) const;
    void tint(EffectPlayWork& work) const;

    FieldMap& m_field;
    FootstepEntry m_normal[kKindCount];
    FootstepEntry m_heavy[kKindCount];
    FootprintTrail* m_trail = nullptr;
    bool m_water = false;
};
