// A hazard an enemy lays over the whole battle area: armed by an action of
// target kind 29 with an effect of kind 239, it adds a share of the damage
// party members take for a number of hits, with a looping effect over the
// area and a hit effect on each fighter it hurts. One per battle controller
// for the field's whole life. Also the one character-specific rule of the
// condition roll.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "game/tables/magic_data.h"

class BattleCharWork;
class BattleProc;
class EffectPlayWork;
class KX3EffectData;

class BattleMapGimmick : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint16_t kGimmickEffect = 239;
    static constexpr std::uint8_t kWholeArea = 29;

    explicit BattleMapGimmick(BattleProc* battle) : battle(battle) {}
    ~BattleMapGimmick();
    BattleMapGimmick(const BattleMapGimmick&) = delete;
    BattleMapGimmick& operator=(const BattleMapGimmick&) = delete;

    // A new battle: the copy cleared; an owner or area effect still held
    // is reported and forgotten.
    void initialize(BattleProc* owner);
    // Armed with the character's current action (target kind 29, flag E
    // without P, an effect of kind 239) and the two effect files; the same
    // action twice arms once.
    void arm(BattleCharWork* character, const char* areaEffect, const char* hitEffect);
    // The extra damage for a party fighter just hit for the damage; a hit
    // used up, the gimmick disarmed when none remain.
    std::int32_t hitDamage(BattleCharWork* hit, std::int32_t damage);
    // Disarmed when the character armed it.
    void releaseOwner(BattleCharWork* character);
    void disarm();
    // Disarmed, both effects stopped at once and their files released.
    void release();
    // Each frame: once no hits remain, ended effects are let go.
    void step();
    void setVisible(bool visible);
    bool isArmed() const { return m_owner != nullptr && m_hits > 0; }

    BattleProc* battle = nullptr;
    BattleCharWork* m_owner = nullptr;
    EffectPlayWork* m_effectWork = nullptr;
    KX3EffectData* m_areaEffect = nullptr;
    EffectPlayWork* m_hitWork = nullptr;
    KX3EffectData* m_hitEffect = nullptr;
    std::int32_t m_hits = 0;
    MagicData m_action;
};

// The efficacy of the condition roll: a party attacker of character 50
// inflicting hellfire reads the target's burn-resist row instead.
std::uint32_t characterConditionRate(const BattleProc* battle, std::uint32_t efficacy, const BattleCharWork* attacker,
                                     const BattleCharWork* target, std::uint32_t kind, bool secondList);
