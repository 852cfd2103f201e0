// An action landing on one target: its five effect slots summed, the
// effects the actor's equipment and quartz add to a hit, and the dispatcher
// of a single effect record over the kinds that inflict, cure, damage and
// buff (the recovery and special kinds have their own files), with the
// wild card's four fixed sets.
#include <algorithm>
#include <climits>
#include <cstdio>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_condition_services.h"
#include "game/battle/battle_effect_apply.h"
#include "game/battle/battle_rule_helpers.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/hud/battle_valiant_mgr.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/master_quartz_table.h"

namespace {

using EffectApply::Call;

// Tested in the battle's flags; while it is set, Call::popup and Call::meter show nothing.
constexpr std::uint32_t kQuietFlag = 1u << 29;
// Tested in the owner's work flags. While it is set, the action's own records may not inflict, but
// added records still may.
constexpr std::uint32_t kExchangedBit = 0x40000000u;
// The four bits checkReflect sets on a target that has reflected an action.
constexpr std::uint32_t kPendingReflectBits = 0xFu;
// Bits 0 to 10 and bit 12 of the first list; bit 11 is left out, so kinds 75 and 77 do not cure
// it.
constexpr std::uint32_t kCuredAilments = 0x17ffu;
constexpr std::uint32_t kCuredCond2 = 0x3004u;
// Bits 21 to 26, the same six that dispel() removes one at a time. The mask decides whether there
// is anything to dispel, so it and that loop must change together.
constexpr std::uint32_t kDispelled1 = 0x7e00000u;
// Bits 7 to 9 of the second list, which dispel() removes as 0x200 and then 0x180.
constexpr std::uint32_t kDispelled2 = 0x380u;
constexpr std::uint16_t kImpedeSe = 35704;
constexpr std::uint16_t kDispelSe = 35728;
constexpr std::int32_t kImpedeEffect = 2057;
constexpr std::int32_t kDispelEffect = 2023;
constexpr std::int32_t kDispelPopup = 25;

// The six stat kinds in the order of kinds 34-39 and the random draw.
constexpr std::uint32_t kStats[6] = {COND_STR, COND_DEF, COND_ATS, COND_ADF, COND_SPD, COND_MOV};
// Kind 31's draw.
constexpr std::uint32_t kRandomAilments[12] = {COND_POISON, COND_SEAL,    COND_MUTE,  COND_BLIND,
                                               COND_SLEEP,  COND_BURN,    COND_FREEZE, COND_PETRIFY,
                                               COND_FAINT,  COND_CONFUSE, COND_DEATHBLOW, COND_NIGHTMARE};
// Kinds 50-61 cure these.
constexpr std::uint32_t kCures[12] = {COND_POISON, COND_SEAL,   COND_MUTE,    COND_BLIND, COND_SLEEP,   COND_BURN,
                                      COND_FREEZE, COND_PETRIFY, COND_FAINT, COND_CONFUSE, COND_NIGHTMARE, COND_VANISH};

bool isNormalAttackOrCraft(const MagicData& action) {
    switch (action.category) {
    case 1:
    case 2:
    case 11:
    case 12:
    case 23:
    case 30:
    case 31:
        return true;
    // Of category 33 only ids 600 to 603 count, both ends included.
    case 33:
        return action.id >= 600 && action.id <= 603;
    default:
        return false;
    }
}

// True only when the whole chain down to the current row exists and its damage class is 1. Master
// quartz effects depend on it.
bool damagingAi(const BattleCharWork* actor) {
    return actor != nullptr && actor->aiWork != nullptr && actor->aiWork->current != nullptr &&
           actor->aiWork->current->damageClass == 1;
}

std::uint8_t effectSCraftLevel(const BattleCharWork* actor) {
    return actor != nullptr && actor->aiWork != nullptr ? actor->aiWork->sCraftLevel : 0;
}

// The kind bits mean different conditions in the two lists, so secondList must fit the mask.
// Whether something was really cured is not reported back.
void effectCure(const Call& call, std::uint32_t kinds, bool secondList) {
    (void)call.work.cureCondition(call.target, kinds, secondList, true, false);
}

void cureAilments(const Call& call) {
    effectCure(call, kCuredAilments, false);
    effectCure(call, kCuredCond2, true);
}

// The sign -1 limits the cure to lowered stats; raised ones stay. dispel() uses the same call with
// 1 for the opposite.
void cureLowered(const Call& call) { BattleMagic::cureStatChangesBySign(call.target, COND_STAT_MASK, -1); }

// Interrupts a target that is holding an action. p1 is a percentage: with 30, draws 0 to 29 of 0
// to 99 succeed, a negative value never does, and 100 or more always does. The draw comes first in
// the condition, so a random number is consumed even when the target is not holding anything.
void impede(const Call& call) {
    BattleCharWork* target = call.target;
    if (randomUint() % 100 >= static_cast<std::uint32_t>(std::max(call.p1, 0)) || target == nullptr ||
        target->aiWork == nullptr || target->aiWork->state != BattleAiWork::kStateHeld) {
        return;
    }
    const BattleActionRow* pending = target->aiWork->current;
    // A pending row with flag 0x10000, or a hit that was absorbed, resists: the target is marked
    // and its action goes on.
    if ((pending != nullptr && (pending->data.flags & 0x10000u) != 0) || call.absorbed) {
        if (target->magicWork != nullptr) {
            target->magicWork->resisted = 1;
        }
        return;
    }
    if (KX3App* app = getApp()) {
        (void)app->playSe(kImpedeSe, 1.0f);
    }
    (void)playConditionEffect(target, kImpedeEffect, "NODE_CENTER", 0);
    if (target->magicWork != nullptr) {
        target->magicWork->cancelAction(true);
    }
    // The tactical bonus counts only when a non-enemy actor interrupts an enemy.
    BattleProc* battle = call.battle();
    if (battle != nullptr && battle->resultManager != nullptr && call.actor != nullptr && !call.actor->isEnemy() &&
        target->isEnemy()) {
        battle->resultManager->tacticalBonusPanel->countEvent(12, true);
    }
}

bool hasStatUp(BattleCharWork* target) {
    BattleMagic* rules = target->magicWork;
    // Slots already waiting for removal are skipped, so a buff on its way out does not make
    // dispel() play its effects for nothing. The caller has checked magicWork.
    for (const ConditionSlot& slot : rules->conditions) {
        if ((slot.kind & COND_STAT_MASK) != 0 && slot.pendingRemoval == 0 && slot.value > 0) {
            return true;
        }
    }
    return false;
}

void dispel(const Call& call) {
    BattleCharWork* target = call.target;
    if (target == nullptr || target->magicWork == nullptr) {
        return;
    }
    // Unity, flame demon, berserk or an absorbed hit protects all the buffs at once; the target is
    // marked as having resisted and nothing is removed.
    if (BattleRules::carries(target, COND_UNITY, false) ||
        BattleRules::carries(target, COND2_FLAME_DEMON | COND2_BERSERK, true) || call.absorbed) {
        target->magicWork->resisted = 1;
        return;
    }
    // With nothing to take off, return before the sound and the popup.
    if (!hasStatUp(target) && !BattleRules::carries(target, kDispelled1, false) &&
        !BattleRules::carries(target, kDispelled2, true)) {
        return;
    }
    if (KX3App* app = getApp()) {
        (void)app->playSe(kDispelSe, 1.0f);
    }
    // Only the display needs a battle; the removal below happens without one too.
    if (BattleProc* battle = call.battle()) {
        (void)playConditionEffect(target, kDispelEffect, "NODE_CENTER", 0);
        battle->showPopup(target, kDispelPopup, 0, 0);
    }
    // Only raised stats go; stat downs on the target are kept.
    BattleMagic::cureStatChangesBySign(target, COND_STAT_MASK, 1);
    for (std::uint32_t bit : {0x200000u, 0x400000u, 0x800000u, 0x1000000u, 0x2000000u, 0x4000000u}) {
        effectCure(call, bit, false);
    }
    effectCure(call, 0x200u, true);
    effectCure(call, 0x180u, true);
}

// The opposite amount of a stat down (saturated: -INT32_MIN does not fit).
std::int32_t lowered(std::int32_t v) { return v == INT32_MIN ? INT32_MAX : -v; }

// A stat change of the kind's stat with the signed amount.
void statChange(const Call& call, std::uint32_t stat, std::int32_t amount) {
    // The record's second parameter is the duration and its third the rate, with a negative rate
    // cut to 0 before the unsigned cast. Kind 34 with p1 20 arrives here as COND_STR with amount
    // -20.
    call.inflict(stat, false, amount, call.effect.param2(), static_cast<std::uint32_t>(std::max(call.effect.param3(), 0)));
}

// The kinds that inflict, cure and buff; true when the kind is one of them.
bool applyCondition(Call& call, std::int32_t& result) {
    // Returning true means the kind is handled here, even when mayInflict kept it from doing
    // anything, so applyEffect looks no further. The result stays -1, no damage amount, except for
    // a deathblow.
    const std::uint16_t kind = call.kind();
    const std::int32_t p1 = call.p1;
    const std::int32_t turns = call.effect.param2();
    const bool m = call.mayInflict;
    result = -1;
    if (kind >= 10 && kind <= 19) {
        if (m) {
            // Kinds 10 to 19 map straight onto bits 0 to 9 of the first list: kind 12 gives 1 <<
            // 2.
            call.inflict(1u << (kind - 10), false, p1, turns);
        }
        return true;
    }
    if (kind >= 34 && kind <= 39) {
        if (m) {
            // The offset picks the stat, so kind 36 lowers kStats[2], COND_ATS. Kinds 65 to 70
            // raise the same six in the same order.
            statChange(call, kStats[kind - 34], lowered(p1));
        }
        return true;
    }
    if (kind >= 65 && kind <= 70) {
        if (m) {
            statChange(call, kStats[kind - 65], p1);
        }
        return true;
    }
    if (kind >= 50 && kind <= 61) {
        // Cures do not ask mayInflict, so they also run when the call is not a hit.
        effectCure(call, kCures[kind - 50], false);
        return true;
    }
    switch (kind) {
    case 20:
        if (m) {
            call.inflict(COND_DEATHBLOW, false, p1, turns);
            // A result of 0 rather than -1 lifts the total in applyEffectsToTarget to at least 0,
            // which lets equipment and quartz effects follow an action that deals no damage.
            result = 0;
        }
        return true;
    case 21:
    case 22:
    case 23:
        if (m) {
            // Indexed by kind - 21, so the order must follow the three case labels: kind 22 picks
            // COND_DELAY.
            const std::uint32_t bits[3] = {COND_NIGHTMARE, COND_DELAY, COND_VANISH};
            call.inflict(bits[kind - 21], false, p1, turns);
        }
        return true;
    case 24:
        if (m) {
            call.inflict(COND2_LINK_BREAK, true, p1, turns);
        }
        return true;
    case 25:
        if (m) {
            impede(call);
        }
        return true;
    case 26:
        if (m) {
            call.inflict(COND_BALANCE_DOWN, false, p1, turns);
        }
        return true;
    case 28:
    case 30:
        if (m) {
            call.inflict(kind == 28 ? COND2_ELEMENT_WEAK : COND2_HELLFIRE, true, p1, turns);
        }
        return true;
    case 29:
        if (m) {
            // The duration is passed as 0; the record's second parameter is not used for charm.
            call.inflict(COND_CHARM, false, p1, 0);
        }
        return true;
    case 31:
        if (m) {
            call.inflict(kRandomAilments[randomUint() % 12], false, p1, turns);
        }
        return true;
    case 40:
        // One of the six stats is drawn, and the item manager may then adjust the amount for that
        // stat and this target before the sign is turned. An absorbed hit skips the draw
        // altogether.
        if (m && !call.absorbed) {
            const std::uint32_t stat = kStats[randomUint() % 6];
            const ItemManager* items = BattleRules::items();
            const std::int32_t amount =
                items != nullptr ? items->resolveAilmentParam(stat, p1, call.target->getCharId()) : p1;
            statChange(call, stat, lowered(amount));
        }
        return true;
    case 41:
        if (m) {
            for (std::uint32_t stat : kStats) {
                statChange(call, stat, lowered(p1));
            }
        }
        return true;
    // Raises all six stats with one amount. Like the other buffs below that do not test m, it
    // applies even without a hit.
    case 78:
        for (std::uint32_t stat : kStats) {
            statChange(call, stat, p1);
        }
        return true;
    case 80:
        for (std::uint32_t stat : {COND_STR, COND_DEF, COND_SPD}) {
            statChange(call, stat, p1);
        }
        return true;
    case 43:
        if (m) {
            dispel(call);
        }
        return true;
    case 62:
        effectCure(call, COND2_LINK_BREAK, true);
        return true;
    case 74:
        effectCure(call, COND2_GUARD_BREAK, true);
        return true;
    case 75:
        cureAilments(call);
        return true;
    case 76:
        cureLowered(call);
        return true;
    case 77:
        cureAilments(call);
        cureLowered(call);
        return true;
    case 71:
        call.inflict(COND_INSIGHT, false, p1, turns);
        return true;
    case 113:
        call.inflict(COND_HP_REGEN, false, p1, turns);
        return true;
    case 115:
        call.inflict(COND_CP_REGEN, false, p1, turns);
        return true;
    case 79:
        call.inflict(COND2_TEMP_HP, true, p1, 0);
        return true;
    case 84:
    case 86:
    case 85:
        if (m) {
            call.inflict(kind == 85 ? COND2_SWORD_FLASH_B : COND2_SWORD_FLASH, true, p1, turns);
        }
        return true;
    case 87:
        call.inflict(COND2_EXCHANGE, true, p1, turns);
        return true;
    case 88:
        call.inflict(COND2_HIDDEN, true, p1, turns);
        return true;
    case 170:
        call.inflict(COND2_PERFECT_GUARD, true, p1, turns);
        return true;
    case 175:
        call.inflict(COND2_ABS_DEFENSE, true, p1, turns);
        return true;
    case 171:
    case 176:
        call.inflict(COND_PHYS_NULLIFY, false, p1, turns);
        return true;
    case 172:
    case 177:
        call.inflict(COND_PHYS_REFLECT, false, p1, turns);
        return true;
    case 173:
        call.inflict(COND_MAGIC_REFLECT, false, p1, turns);
        return true;
    case 174:
        // At S-craft level 2 the duration comes from the third parameter instead of the second.
        call.inflict(COND2_ABS_REFLECT, true, p1, effectSCraftLevel(call.actor) == 2 ? call.effect.param3() : turns);
        return true;
    case 202:
        call.inflict(COND_STEALTH, false, p1, turns);
        return true;
    case 226:
        call.inflict(COND_UNITY, false, p1, turns);
        return true;
    case 228:
        call.inflict(COND2_FERVOR, true, p1, turns);
        return true;
    case 229:
        call.inflict(COND2_FLAME_DEMON, true, p1, turns);
        return true;
    case 241:
        if (m) {
            // Ignores p1: the value is fixed at 1000, the rate at 100, and the condition is
            // forced.
            call.inflict(COND_VANISH, false, 1000, turns, 100, true);
        }
        return true;
    case 219:
        // Gives regeneration only to a category 31 action at S-craft level 2. At other times the
        // kind still counts as handled and has no effect.
        if (call.work.action.category == 31 && effectSCraftLevel(call.actor) == 2) {
            call.inflict(COND_HP_REGEN, false, p1, turns);
        }
        return true;
    case 221:
        // Value 1 and duration 0 are fixed, whatever the record holds; magic reflection joins only
        // for category 31 at S-craft level 2.
        call.inflict(COND_PHYS_NULLIFY, false, 1, 0);
        if (call.work.action.category == 31 && effectSCraftLevel(call.actor) == 2) {
            call.inflict(COND_MAGIC_REFLECT, false, 1, 0);
        }
        return true;
    default:
        return false;
    }
}

// The damage kinds 1-4, 6-8 and 9 (break damage).
bool applyDamage(Call& call, std::int32_t& result) {
    const std::uint16_t kind = call.kind();
    result = -1;
    if (kind != 9 && !(kind >= 1 && kind <= 4) && !(kind >= 6 && kind <= 8)) {
        return false;
    }
    // Without a hit the kind is still claimed, so no later handler sees it, and the result stays
    // -1.
    if (!call.hit || call.target == nullptr) {
        return true;
    }
    BattleMagic& work = call.work;
    // Takes p1 itself as the damage, without baseDamage; a negative value becomes 0.
    if (kind == 4) {
        call.took();
        result = std::max(call.p1, 0);
        return true;
    }
    if (kind == 9) {
        BattleCharWork* target = call.target;
        KX3App::CharacterStatus s;
        target->getBattleStatus(s);
        // p1 is a percentage of the maximum gauge: 30 on a gauge of 500 gives 150. The product is
        // formed in 64 bits so that it cannot overflow before the clamp. The result stays -1
        // because break damage is not part of the summed damage.
        const std::int64_t amount = std::clamp<std::int64_t>(std::int64_t{s.maxBreakGauge} * call.p1 / 100, 0, INT32_MAX);
        const bool broke = target->takeBreakDamage(static_cast<std::int32_t>(amount), call.actor);
        if (BattleProc* battle = call.battle()) {
            battle->showMeterPreview(target, 3, 0, 0);
            if (broke) {
                battle->refreshMiniMeters(target, 1);
            }
        }
        return true;
    }
    // Kinds 6 to 8 use the formulas of 1 to 3 with element and flags set to 0: kind 7 calls
    // baseDamage with kind 2.
    const bool own = kind <= 3;
    const std::uint32_t d = work.baseDamage(call.target, own ? kind : kind - 5, call.p1, own ? call.element : 0,
                                            own ? call.flags : 0);
    call.took();
    // The unsigned amount is capped before the cast; a value above INT32_MAX would otherwise turn
    // negative and be read as no damage.
    result = static_cast<std::int32_t>(std::min<std::uint32_t>(d, INT32_MAX));
    return true;
}

// The actor's accessory-quartz record of the kind (quartz slots 2-8).
const MagicEffect* accessoryEffect(const BattleCharWork* owner, std::uint16_t kind) {
    const ItemManager* items = BattleRules::items();
    if (owner == nullptr || items == nullptr) {
        return nullptr;
    }
    // The first match in slot order wins and further quartz with the same kind are ignored. Slots
    // 0 and 1 are left out because they hold master quartz.
    for (std::uint32_t slot = 2; slot < 9; ++slot) {
        const std::uint16_t id = owner->getQuartzItem(slot);
        const ItemData* item = id != BattleCharWork::kNoItem ? items->getItemData(id) : nullptr;
        if (item != nullptr) {
            if (const MagicEffect* e = item->action.findEffect(kind)) {
                return e;
            }
        }
    }
    return nullptr;
}

// Builds a record in memory in the shape of a table record, so that added effects go through
// applyEffect like the action's own.
MagicEffect builtRecord(std::uint16_t kind, std::int32_t a, std::int32_t b, std::int32_t c) {
    MagicEffect e;
    e.type = kind;
    e.limitA = 999;
    e.limitB = 999;
    e.values[0] = a;
    e.values[1] = b;
    e.values[2] = c;
    return e;
}

// A quartz value cut to a whole number (saturated; not a number is 0).
std::int32_t quartzValue(float v) { return FMath::toInt32Saturated(v); }

// The records a master quartz adds to the hit (at most three).
std::uint32_t masterQuartzRecords(BattleCharWork* owner, std::uint32_t n, MagicEffect* out) {
    // n must be 0 or 1 and out must have room for three records. The action is read from the
    // owner's own work, and both groups of rows need a current row of damage class 1.
    const BattleMasterQuartz& slot = owner->masterQuartz[n];
    const MagicData& action = owner->magicWork->action;
    const bool attack = isNormalAttackOrCraft(action) && damagingAi(owner);
    const bool arts = action.getActionClass(true) == 2 && damagingAi(owner);
    std::uint32_t count = 0;
    struct Row {
        std::int32_t kind;
        bool arts;
        const char* line;
    };
    static constexpr Row kRows[] = {
        {20, false, "｜ MasterQuartz(%s)(lv:%d)：★通常攻撃・クラフトで「能力低下」確率%1.0f％ %dターン（効果はランダム）\n"},
        {22, false, "｜ MasterQuartz(%s)(Lv:%d)：★通常攻撃・クラフトで「遅延」 遅延＋%1.0f\n"},
        {29, false, "｜ MasterQuartz(%s)(lv:%d)：★通常攻撃・クラフトで「状態異常」 発生確率%1.0f％（効果はランダム）\n"},
        {30, true, "｜ MasterQuartz(%s)(lv:%d)：★攻撃アーツで「状態異常」 発生確率%1.0f％（効果はランダム）\n"},
        {21, true, "｜ MasterQuartz(%s)(lv:%d)：★攻撃アーツで「能力低下」 発生確率%1.0f％（効果はランダム）%.0f％ダウン ターン数:%.0f\n"},
        {34, false, "｜ MasterQuartz(%s)(lv:%d)：★通常攻撃・クラフトで「悪夢」 発生確率%1.0f％\n"},
        {33, false, "｜ MasterQuartz(%s)(lv:%d)：★通常攻撃・クラフトで「封技」 発生確率%1.0f％\n"},
    };
    for (const Row& row : kRows) {
        const MasterQuartzEffect* e = slot.effect(row.kind);
        // Rows are tried in table order and the cap of three drops the later ones: with 20, 22 and
        // 29 all present, 34 and 33 are never added.
        if (e == nullptr || count == 3 || !(row.arts ? arts : attack)) {
            continue;
        }
        const float x = e->values[0];
        const float y = e->values[1];
        const float z = e->values[2];
        const int level = static_cast<int>(slot.level);
        switch (row.kind) {
        case 20:
            // The quartz stores chance, amount, turns, while kind 40 wants amount, turns, chance.
            // Values 30, 10, 3 therefore become the record 10, 3, 30.
            out[count++] = builtRecord(40, quartzValue(y), quartzValue(z), quartzValue(x));
            Zizuz::logPrintf(2, row.line, slot.name(), level, x, static_cast<int>(quartzValue(z)));
            break;
        case 22:
            // Here the quartz value goes into the second field, where kind 22 reads its duration;
            // the first is fixed at 100.
            out[count++] = builtRecord(22, 100, quartzValue(x), 0);
            Zizuz::logPrintf(2, row.line, slot.name(), level, x);
            break;
        case 29:
        case 30:
            // Attacks and arts share the random ailment record of kind 31; only the row's
            // condition and log line differ.
            out[count++] = builtRecord(31, quartzValue(x), 0, 0);
            Zizuz::logPrintf(2, row.line, slot.name(), level, x);
            break;
        case 21:
            out[count++] = builtRecord(40, quartzValue(y), quartzValue(z), quartzValue(x));
            Zizuz::logPrintf(2, row.line, slot.name(), level, x, y, z);
            break;
        case 34:
            out[count++] = builtRecord(21, quartzValue(x), quartzValue(z), 0);
            Zizuz::logPrintf(2, row.line, slot.name(), level, x);
            break;
        // Covers effect 33, which becomes kind 11 and so bit 1 of the first list. A new row
        // without its own case would also end up here.
        default:
            out[count++] = builtRecord(11, quartzValue(x), quartzValue(z), 0);
            Zizuz::logPrintf(2, row.line, slot.name(), level, x);
            break;
        }
    }
    return count;
}

}  // namespace

namespace EffectApply {

BattleProc* Call::battle() const {
    // The actor's battle comes first; the target's is used when there is no actor or it has no
    // battle.
    if (actor != nullptr && actor->battle != nullptr) {
        return actor->battle;
    }
    return target != nullptr ? target->battle : nullptr;
}

void Call::inflict(std::uint32_t bit, bool secondList, std::int32_t value, std::int32_t turns, std::uint32_t rate,
                   bool forced) const {
    // Negative durations become 0, and a missing target is ignored. Note that addCondition takes
    // forced and rate in the reverse order.
    if (target != nullptr) {
        work.addCondition(actor, target, bit, value, std::max(turns, 0), forced, rate, secondList);
    }
}

void Call::popup(BattleCharWork* c, std::int32_t kind, std::int32_t value) const {
    BattleProc* b = battle();
    // Silent in a quiet battle; a missing battle or character is simply skipped.
    if (!quiet && b != nullptr && c != nullptr) {
        b->showPopup(c, kind, value, 0);
    }
}

void Call::meter(BattleCharWork* c, std::uint8_t kind) const {
    BattleProc* b = battle();
    if (!quiet && b != nullptr && c != nullptr) {
        b->showMeterPreview(c, kind, 0, 0);
    }
}

std::int32_t Call::nested(std::uint16_t kind, std::int32_t a, std::int32_t b, std::int32_t c,
                          std::uint32_t flagsWord) const {
    const MagicEffect e = builtRecord(kind, a, b, c);
    // A separate flag is needed because applyEffect clears the one it is given. Handing over the
    // caller's own would wipe out a success already noted by the outer effect; this way it can
    // only be raised.
    std::uint8_t took = 0;
    // The record counts as added, so it may inflict even while the owner carries kExchangedBit.
    const std::int32_t r = work.applyEffect(target, name, e, element, flagsWord, &took, hit, true);
    if (took != 0) {
        this->took();
    }
    return r;
}

}  // namespace EffectApply

const MagicEffect* BattleMagic::findAccessoryEffect(std::uint16_t kind) const { return accessoryEffect(owner, kind); }

// Runs one record: gathers what the handlers need in a Call, then offers the kind to the handler
// groups until one claims it. A negative return means there is no amount to add to the damage
// total. tookEffect may be null and is cleared on entry, so each call reports only its own
// success.
std::int32_t BattleMagic::applyEffect(BattleCharWork* target, const char* name, const MagicEffect& effect,
                                      std::uint8_t element, std::uint32_t flags, std::uint8_t* tookEffect, bool hit,
                                      bool added) {
    if (tookEffect != nullptr) {
        *tookEffect = 0;
    }
    const std::uint16_t kind = effect.kind();
    // Empty and disabled kinds are turned away only on a hit; without one the record goes on to
    // the handlers.
    if (hit) {
        if (kind == 0) {
            return -1;
        }
        if (!isEffectActive(kind)) {
            Zizuz::logPrintf(2, "｜ bt_damage_enable()により技効果無効[%d]\n", static_cast<int>(kind));
            return -1;
        }
    }
    if (owner == nullptr && target == nullptr) {
        return -1;
    }
    if (target == nullptr) {
        return -1;
    }
    EffectApply::Call call(*this, effect);
    call.actor = owner;
    call.target = target;
    call.name = name != nullptr ? name : "";
    call.element = element;
    call.flags = flags;
    call.tookEffect = tookEffect;
    call.hit = hit;
    call.added = added;
    // Inflicting needs a hit, and also an added record, a missing owner or an owner without
    // kExchangedBit. The bit thus blocks the action's own records but not those from quartz,
    // equipment or the wild card.
    call.mayInflict = hit && (added || owner == nullptr || (owner->workFlags & kExchangedBit) == 0);
    call.absorbed = getHitRecord(target).absorbed != 0;
    const BattleProc* battle = call.battle();
    call.quiet = battle != nullptr && (battle->battleFlags & kQuietFlag) != 0;
    const ItemManager* items = BattleRules::items();
    // The parameter is resolved by name and kind, so the name passed in matters beyond the log.
    // Handlers use call.p1 and not the raw parameter.
    call.p1 = items != nullptr ? items->resolveMagAdd(call.name, kind, effect.param1()) : effect.param1();
    std::int32_t result = -1;
    // The order matters only through short-circuiting: the first group that returns true ends the
    // search, and its result is returned.
    if (applyDamage(call, result) || applyCondition(call, result) || EffectApply::applyRecovery(call, result) ||
        EffectApply::applySpecial(call, result)) {
        return result;
    }
    // The wild card is left until no group has claimed the kind; it replaces itself with fixed
    // records and takes effect only on a hit.
    if (kind == 222) {
        return hit ? applyWildCard(target, call.name, element, flags, tookEffect, hit) : -1;
    }
    return -1;
}

std::int32_t BattleMagic::applyWildCard(BattleCharWork* target, const char* name, std::uint8_t element,
                                        std::uint32_t flags, std::uint8_t* tookEffect, bool hit) {
    // While the owner still has a reflection bit set, the wild card does nothing.
    if (owner == nullptr || (owner->costFlags & kPendingReflectBits) != 0) {
        return -1;
    }
    const std::int32_t set = owner->getEdgeSide(0);
    if (set < 0 || set > 3) {
        return -1;
    }
    const bool enemy = target != nullptr && target->isEnemy();
    MagicEffect records[2] = {};
    std::uint32_t count = 0;
    switch (set) {
    case 0:
    case 2: {
        records[0] = builtRecord(2, set == 0 ? 120 : 100, 0, 0);
        // Set 0 follows its damage of 120 with a deathblow, set 2 its damage of 100 with a drop in
        // all six stats.
        MagicEffect third = set == 0 ? builtRecord(20, 900, 0, 0) : builtRecord(41, 999993, 0, 900);
        std::uint8_t took = 0;
        // Damage lands first, then the dispel, then the third record, so the stat drop of set 2
        // comes after raised stats were removed. Only the damage amount is returned.
        const std::int32_t first = applyEffect(target, name, records[0], element, flags, &took, hit, true);
        const MagicEffect dispelRecord = builtRecord(43, 0, 0, 0);
        (void)applyEffect(target, name, dispelRecord, element, flags, &took, hit, true);
        (void)applyEffect(target, name, third, element, flags, &took, hit, true);
        if (tookEffect != nullptr) {
            *tookEffect = 1;
        }
        return first;
    }
    case 1:
        // Enemies get 20 where others get 100; the regeneration record that follows is the same
        // for both.
        records[0] = builtRecord(103, enemy ? 20 : 100, 0, 900);
        records[1] = builtRecord(113, 30, 2, 0);
        count = 2;
        break;
    // Reached only by set 3, since other values returned above: all six stats up, then CP
    // regeneration.
    default:
        records[0] = builtRecord(78, enemy ? 999991 : 999993, 0, 900);
        records[1] = builtRecord(115, 30, 2, 0);
        count = 2;
        break;
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        std::uint8_t took = 0;
        (void)applyEffect(target, name, records[n], element, flags, &took, hit, true);
        // The flag is raised if one of the two took effect and is never lowered by the other.
        // Their amounts are dropped and the function returns -1.
        if (took != 0 && tookEffect != nullptr) {
            *tookEffect = 1;
        }
    }
    return -1;
}

// Returns the summed damage of the action's own records, or -1 when none gave an amount. Effects
// added by equipment and quartz run afterwards and change neither the sum nor tookEffect.
std::int32_t BattleMagic::applyEffectsToTarget(BattleCharWork* target, bool& tookEffect, bool hit) {
    tookEffect = false;
    if (target == nullptr) {
        return -1;
    }
    // Read before the effects run, for the same reason as the copy below.
    const std::uint8_t enabled = masterQuartzEnabled;
    // A copy: an effect may start another action on this work.
    const MagicData current = action;
    const std::uint8_t element = isSpecialGroupAction(current, -1) ? BattleValiantMgr::getCharElement(owner) : current.element;
    std::int64_t total = -1;
    for (const MagicEffect& effect : current.effects) {
        std::uint8_t took = 0;
        const std::int32_t r = applyEffect(target, current.name.c_str(), effect, element, current.flags, &took, hit, false);
        if (r >= 0) {
            // The total starts at -1 for no amount and is lifted to 0 before adding, so a first
            // result of 50 gives 50 and not 49. The 64-bit sum is capped at INT32_MAX.
            total = std::clamp<std::int64_t>(std::max<std::int64_t>(total, 0) + r, 0, INT32_MAX);
        }
        tookEffect = tookEffect || took != 0;
    }
    // Added effects need a real hit on someone else and a record that yielded an amount. An action
    // that only cures or buffs leaves the total at -1 and stops here; one that dealt 0 goes on.
    if (target == owner || total < 0 || !hit || owner == nullptr) {
        return static_cast<std::int32_t>(total);
    }
    const ItemManager* items = BattleRules::items();
    auto applyAll = [&](const MagicEffect* records, std::uint32_t count, const char* name) {
        for (std::uint32_t n = 0; n < count; ++n) {
            std::uint8_t took = 0;
            (void)applyEffect(target, name, records[n], current.element, current.flags, &took, hit, true);
        }
    };
    // Equipment adds its records only to normal attacks and crafts, never to arts.
    if (isNormalAttackOrCraft(current) && items != nullptr) {
        for (std::uint32_t slot = 0; slot < 10; ++slot) {
            const std::uint16_t id = owner->getEquipmentItem(slot);
            const ItemData* item = id != BattleCharWork::kNoItem ? items->getItemData(id) : nullptr;
            if (item != nullptr) {
                applyAll(item->action.effects, 5, current.name.c_str());
            }
        }
    }
    for (std::uint32_t n = 0; n < 9; ++n) {
        MagicEffect records[5] = {};
        std::uint32_t count = 0;
        const std::uint16_t id = owner->getQuartzItem(n);
        const ItemData* item = id != BattleCharWork::kNoItem && items != nullptr ? items->getItemData(id) : nullptr;
        if (item == nullptr) {
            continue;
        }
        // Slots 0 and 1 are master quartz, whose records are built from the quartz level's values;
        // slots 2 to 8 pass on their item's own five records, and only for action class 1.
        if (n < 2) {
            if (enabled != 0) {
                count = masterQuartzRecords(owner, n, records);
            }
        } else if (current.getActionClass(false) == 1) {
            std::copy(item->action.effects, item->action.effects + 5, records);
            // Empty slots are copied too; applyEffect drops kind 0 at once on a hit.
            count = 5;
        }
        // Quartz records run under this fixed name, while equipment uses the action's name, and
        // resolveMagAdd is given the difference.
        applyAll(records, count, "Quartz");
    }
    return static_cast<std::int32_t>(total);
}
