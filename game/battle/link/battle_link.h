// One live link of a battle: the two members, the other link of a
// three-person link on either side, the ring effects on the members, its
// colour and its state; and one remembered break follow-up.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "engine/core/vector_math.h"

class BattleCharWork;
class BattleLinkMgr;
class EffectPlayWork;
class KX3EffectData;

// Where a link's beams stand: the cross beam and the two plane beams share
// the placement, the plane beams' textures scroll against each other. The
// battle's ground markers draw the meshes from it.
struct LinkBeamPose {
    Zizuz::Math::Vector3 position = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    // Pitch, yaw and roll in radians.
    Zizuz::Math::Vector3 rotation = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 scale = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    // The texture scroll of plane beams 0 and 1: from start to end.
    float scrollStart[2] = {};
    float scrollEnd[2] = {};
    // The plane beams' own scroll times, advanced with the placement.
    float scrollTime[2] = {};
};

class BattleLink : public Zizuz::PMemoryBase {
public:
    static constexpr float kAnchorHeight = 0.05f;
    static constexpr float kLargeRadius = 2.0f;
    static constexpr std::uint32_t kRingPlayFlags = 33;
    static constexpr std::uint32_t kFlashEffect = 2075;
    static constexpr std::uint32_t kFlashPlayFlags = 35;
    static constexpr std::int32_t kEstablishSe = 35787;
    static constexpr std::int32_t kFlashPhase = 3;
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
    // The beams between the members' anchors (their rings' first node when
    // the rings play); a complete link placed with time becomes established.
    void placeBeams(float dt);
    // The placement; the first time the link is established its rings start
    // on both members (unless the chained link shows one there already), and
    // in the battle's action phase its flash and sound.
    void updateVisuals(BattleLinkMgr& manager, float dt);

    BattleCharWork* memberA = nullptr;
    BattleCharWork* memberB = nullptr;
    BattleLink* chainA = nullptr;
    BattleLink* chainB = nullptr;
    KX3EffectData* ringFile = nullptr;
    EffectPlayWork* ringA = nullptr;
    EffectPlayWork* ringB = nullptr;
    float anchorOffset[4] = {};
    float beamLength = 0.0f;
    LinkBeamPose beams;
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
