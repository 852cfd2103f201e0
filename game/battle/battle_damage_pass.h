// The state one damage pass carries from its entry through the attack and
// defence sides to the final damage and the target's reaction, and the
// small arithmetic its steps share. Percentages of a running damage that
// may reach 9,999,999 are taken in 64 bits, truncated toward zero and kept
// within 32 bits.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/tables/magic_table.h"

struct BattleActionRow;

namespace DamagePass {

// Work-flag bits: the target may counter the attack; the attacker's blow
// is part of a scripted sequence.
constexpr std::uint32_t kMayCounterBit = 0x20;
constexpr std::uint32_t kActorMarkBit = 0x40000000u;

inline std::int64_t clamp32(std::int64_t v) {
    return std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
}
// a x r / 100, signed, in 64 bits.
inline std::int64_t percent(std::int64_t a, std::int64_t r) { return clamp32(a * r / 100); }
// The unsigned form: a product below 0 counts as 0.
inline std::int64_t percentUnsigned(std::int64_t a, std::int64_t r) {
    const std::int64_t product = a * r;
    return product <= 0 ? 0 : clamp32(product / 100);
}
// A float's integer part within 32 bits (not a number counts as 0).
inline std::int64_t wholePart(double v) {
    if (!(v == v)) {
        return 0;
    }
    return clamp32(static_cast<std::int64_t>(std::clamp(v, -4.0e18, 4.0e18)));
}
inline int logInt(std::int64_t v) { return static_cast<int>(clamp32(v)); }

inline bool hasKind(const MagicData& action, std::uint16_t kind) { return action.hasEffect(kind); }
inline bool anyKind(const MagicData& action, std::initializer_list<std::uint16_t> kinds) {
    for (std::uint16_t kind : kinds) {
        if (action.hasEffect(kind)) {
            return true;
        }
    }
    return false;
}
inline bool carries(const BattleCharWork* c, std::uint32_t mask, bool secondList) {
    return c != nullptr && c->magicWork != nullptr && (c->magicWork->getConditionFlags(secondList) & mask) != 0;
}
inline bool taskIn(const BattleCharWork* c, std::initializer_list<std::uint8_t> tasks) {
    return c != nullptr && std::find(tasks.begin(), tasks.end(), c->taskId) != tasks.end();
}

struct Pass {
    BattleMagic& work;
    BattleCharWork* attacker = nullptr;
    BattleCharWork* target = nullptr;
    // The target, or its owner when the target is a giant robot's alternate form.
    BattleCharWork* defender = nullptr;
    BattleProc* battle = nullptr;
    const MagicTable* magic = nullptr;
    bool vardan = false;
    std::int32_t share = 0;
    float knockBack = 0.0f;
    float knockLift = 0.0f;
    bool pushFlag = false;
    bool forced = false;
    bool critical = false;
    bool display = false;
    bool absorbed = false;
    std::uint32_t absorbRate = 0;
    bool guardBroken = false;
    bool underTaskFloor = false;
    bool deathblow = false;
    bool effectsDamaged = false;
    std::int64_t p = -1;
    std::int64_t d = -1;
    std::int64_t k = 0;

    Pass(BattleMagic& w) : work(w) {}
    const MagicData& action() const { return work.action; }
    std::int32_t btCalc(std::int32_t row) const { return magic != nullptr ? magic->getBtCalc(row) : 0; }
    // The attacker's current AI action row (null without one).
    const BattleActionRow* currentRow() const;
    bool damagingRow() const;
    std::uint32_t effectClass() const { return work.effectClass(&work.action, target); }
    bool enemySide(const BattleCharWork* c) const { return c != nullptr && c->isEnemy(); }
};

// The steps in their order (battle_magic_damage.cpp, battle_magic_damage_defence.cpp,
// battle_magic_damage_final.cpp).
void attackSide(Pass& pass);
void defenceSide(Pass& pass);
void finalDamage(Pass& pass);
void cleanup(Pass& pass);
void reactions(Pass& pass);

}  // namespace DamagePass
