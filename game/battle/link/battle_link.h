// One live link of a battle: the two members, the other link of a
// three-person link on either side, the ring effects on the members, its
// colour and its state; and one remembered break follow-up.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"

class BattleCharWork;
class EffectPlayWork;
class KX3EffectData;

class BattleLink : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint8_t kNoColour = 0xFF;
    // state: being built, complete (both members could be linked at
    // creation), established (rings started), a free slot for reuse.
    static constexpr std::uint32_t kBuilding = 0;
    static constexpr std::uint32_t kComplete = 1;
    static constexpr std::uint32_t kEstablished = 2;
    static constexpr std::uint32_t kFree = 3;

    BattleLink() = default;
    BattleLink(const BattleLink&) = delete;
    BattleLink& operator=(const BattleLink&) = delete;

    bool contains(const BattleCharWork* c) const { return c != nullptr && (memberA == c || memberB == c); }
    // The other member, or null when the character is not in this link.
    BattleCharWork* otherOf(const BattleCharWork* c) const {
        return memberA == c ? memberB : memberB == c ? memberA : nullptr;
    }
    bool hasUsedKind(std::uint32_t kind) const;

    BattleCharWork* memberA = nullptr;
    BattleCharWork* memberB = nullptr;
    BattleLink* chainA = nullptr;
    BattleLink* chainB = nullptr;
    KX3EffectData* ringFile = nullptr;
    EffectPlayWork* ringA = nullptr;
    EffectPlayWork* ringB = nullptr;
    float anchorOffset[4] = {};
    float beamLength = 0.0f;
    Zizuz::PArray<std::uint32_t> usedAbilityKinds;
    std::uint8_t colour = kNoColour;
    std::uint8_t forced = 0;
    std::uint8_t active = 1;
    std::uint8_t visible = 1;
    std::uint32_t state = kBuilding;
};

// A break follow-up as the break stance recorded it: the actor, its
// partner, the follow-up (500 link attack, 501 rush) and the actor's side.
struct BreakHistoryEntry : public Zizuz::PMemoryBase {
    BattleCharWork* actor = nullptr;
    BattleCharWork* partner = nullptr;
    std::uint16_t kind = 0;
    std::uint8_t side = 0;
};
