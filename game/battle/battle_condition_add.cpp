// Inflicting conditions: each bit asked for is forced or rolled against the
// target's efficacy, refused by an immunity or a power-up state, cancelled
// by an opposite condition, merged with a slot of its kind or written anew
// through the slot writer. Also the marking of a character, and the raw
// slot write that restores a state a battle starts with.
#include <algorithm>
#include <climits>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_map_gimmick.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_rule_helpers.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/master_quartz_table.h"

namespace {

// With this bit in battleFlags, abnormal conditions and the resistible ones of the second list
// skip the roll and the refusals.
constexpr std::uint32_t kInflictForcedFlag = 0x1;
constexpr std::uint32_t kInflictStrongEnemy = 0x80000;
constexpr std::uint32_t kInflictResistible2 = COND2_RESISTIBLE_MASK;
// While the target has one of the states in this mask or the next, conditions that weaken it and
// were not forced are refused.
constexpr std::uint32_t kInflictPowerUp1 = COND_UNITY;
constexpr std::uint32_t kInflictPowerUp2 = COND2_FLAME_DEMON | COND2_BERSERK | COND2_FERVOR | COND2_ELATION;
constexpr std::int32_t kInflictQuartzExtension = 341;
constexpr std::int32_t kInflictQuartzImmunity = 25;

const char* inflictName(const BattleCharWork* c) { return c != nullptr ? c->statusRow.name.c_str() : "-"; }

bool inflictIsStat(std::uint32_t bit) { return (bit & COND_STAT_MASK) != 0; }
bool inflictIsAbnormal(std::uint32_t bit) { return (bit & COND_ABNORMAL_MASK) != 0; }

// The turns a party attacker's quartz lengthens an enemy's conditions by.
std::int32_t quartzExtension(const BattleCharWork* attacker, const BattleCharWork* target) {
    // The extension applies to a party attacker against an enemy and is 0 in every other pairing.
    // The target must not be null, which addCondition checks beforehand.
    if (attacker == nullptr || attacker->isEnemy() || !target->isEnemy()) {
        return 0;
    }
    const ItemManager* items = BattleRules::items();
    if (items == nullptr) {
        return 0;
    }
    std::int64_t sum = 0;
    // Quartz slots 2 to 8 are added up, but only the first effect of each item is looked at. The
    // sum is kept in 64 bits and clamped before it is narrowed.
    for (std::uint32_t slot = 2; slot <= 8; ++slot) {
        const std::uint16_t id = attacker->getQuartzItem(slot);
        const ItemData* row = id != BattleCharWork::kNoItem ? items->getItemData(id) : nullptr;
        if (row != nullptr && row->action.effects[0].type == kInflictQuartzExtension) {
            sum += row->action.effects[0].values[0];
        }
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN / 2, INT32_MAX / 2));
}

// Turns the size given for a stat change into the one for this bit and character. Without the item
// tables the value is used as it is.
std::int32_t sizeCode(std::uint32_t bit, std::int32_t value, const BattleCharWork* target) {
    const ItemManager* items = BattleRules::items();
    return items != nullptr ? items->resolveAilmentParam(bit, value, target->getCharId()) : value;
}

// The second list's resistible debuffs are refused by equipment of kinds
// 151 and 152, and by the master quartz's immunity chance.
bool equipmentBlocksDebuff2(const BattleCharWork* target) {
    const ItemManager* items = BattleRules::items();
    if (items == nullptr) {
        return false;
    }
    // One effect of kind 151 or 152 on one worn item is enough, wherever it stands in the item's
    // effect list, and then no random number is drawn.
    for (std::uint32_t slot = 0; slot < 10; ++slot) {
        const std::uint16_t id = target->getEquipmentItem(slot);
        const ItemData* row = id != BattleCharWork::kNoItem ? items->getItemData(id) : nullptr;
        if (row == nullptr) {
            continue;
        }
        for (const MagicEffect& effect : row->action.effects) {
            if (effect.type == 151 || effect.type == 152) {
                return true;
            }
        }
    }
    if (target->magicWork == nullptr || target->magicWork->masterQuartzEnabled == 0) {
        return false;
    }
    float sum = 0.0f;
    for (const BattleMasterQuartz& slot : target->masterQuartz) {
        if (const MasterQuartzEffect* effect = slot.effect(kInflictQuartzImmunity)) {
            // An effect with its first three values all at -1 or below is skipped. Once one of
            // them is higher, it is still the first value that is added.
            if (effect->values[0] > -1.0f || effect->values[1] > -1.0f || effect->values[2] > -1.0f) {
                sum += effect->values[0];
            }
        }
    }
    if (!(sum > 0.0f)) {
        return false;
    }
    // The roll runs from 0 to 99, so a sum of 25 blocks on 0 to 24, a quarter of the cases, and a
    // sum of 100 or more blocks every time.
    const std::uint32_t roll = randomUint() % 100;
    Zizuz::logPrintf(2, "│   状態変化無効計算：%d < %1.0f\n", static_cast<int>(roll), static_cast<double>(sum));
    return static_cast<float>(roll) < sum;
}

// Fail and Resist both leave the target without the condition, but only Resist makes addCondition
// set the target's resisted mark.
enum class InflictRoll { Success, Fail, Resist };

// The roll of one bit against the target's efficacy.
InflictRoll rollCondition(BattleCharWork* attacker, BattleCharWork* target, std::uint32_t bit, bool second,
                   std::int32_t value, std::uint32_t statChance) {
    // These defaults hold for bits that no branch below covers, so their chance comes from the
    // efficacy and characterConditionRate alone.
    std::int64_t chance = 100;
    std::uint32_t efficacy = 100;
    if (!second) {
        // Death skips the roll here, but it still has to pass the immunity and absorption checks
        // in addCondition.
        if (bit == COND_DEATH) {
            return InflictRoll::Success;
        }
        efficacy = target->getCharData().conditionRate(bit, false);
        // For a stat, value is the size of the change, so its chance arrives separately. For an
        // abnormal condition or a balance down, value is itself the chance in percent.
        if (inflictIsStat(bit)) {
            chance = statChance;
        } else if (inflictIsAbnormal(bit) || bit == COND_BALANCE_DOWN) {
            chance = value;
        }
    } else if (bit == COND2_HELLFIRE) {
        // Hellfire has no efficacy of its own and uses the target's rate for burn.
        efficacy = target->getCharData().conditionRate(COND_BURN, false);
        chance = value;
    } else if ((bit & kInflictResistible2) != 0) {
        chance = value;
    }
    Zizuz::logPrintf(2, "┌状態異常耐性[%s]------------------------------------------------\n", inflictName(target));
    Zizuz::logPrintf(2, "│ 基本発生率：%d\n", static_cast<int>(std::clamp<std::int64_t>(chance, INT32_MIN, INT32_MAX)));
    Zizuz::logPrintf(2, "│ 有効率：%d\n", static_cast<int>(efficacy));
    // A chance of 900 replaces a low efficacy with a full one, but an efficacy of 0 is respected
    // and gives a threshold of 0. characterConditionRate can still change the rate afterwards.
    if (chance == 900 && efficacy != 0) {
        chance = 100;
        efficacy = 100;
    }
    efficacy = characterConditionRate(target->battle, efficacy, attacker, target, bit, second);
    InflictRoll result = InflictRoll::Fail;
    // A chance of zero or less counts as a plain failure and not as a resistance.
    if (chance <= 0) {
        // A negative chance from the data would wrap into a certain success.
        Zizuz::logPrintf(1, "状態異常発生率に %d が指定されています：%s (%s)\n",
                         static_cast<int>(std::clamp<std::int64_t>(chance, INT32_MIN, INT32_MAX)), inflictName(attacker),
                         inflictName(target));
    } else {
        // Chance 80 with efficacy 50 gives 40, so rolls 0 to 39 succeed. The division rounds down:
        // chance 1 with efficacy 50 gives 0, which is reported as resisted. The 64-bit type keeps
        // the product from overflowing.
        std::uint64_t threshold = static_cast<std::uint64_t>(chance) * efficacy / 100;
        const BattleProc* battle = target->battle;
        // In a Vardan battle, a target whose owner entry has this flag resists every rolled
        // condition from an enemy's side. Forced conditions do not come through here.
        if (battle != nullptr && battle->isVardanBattle() && (target->getOwnerEntry()->ownerFlags & 0x1) != 0 &&
            attacker != nullptr && attacker->getOwnerEntry()->isEnemy()) {
            threshold = 0;
        }
        const std::uint32_t roll = randomUint() % 100;
        Zizuz::logPrintf(2, "│ %d < %d\n", static_cast<int>(roll), static_cast<int>(std::min<std::uint64_t>(threshold, INT32_MAX)));
        result = threshold == 0 ? InflictRoll::Resist : roll < threshold ? InflictRoll::Success : InflictRoll::Fail;
        Zizuz::logPrintf(2, result == InflictRoll::Success ? "成功\n" : result == InflictRoll::Resist ? "レジスト\n" : "失敗\n");
    }
    Zizuz::logPrintf(2, "└------------------------------------------------------------------\n");
    return result;
}

}  // namespace

// Handles each bit of kinds on its own, from the lowest up: a bit that fails or is refused does
// not stop the others. The order within a bit matters: roll, turns and size, the cap, refusals,
// opposites, then the merge or the new slot. A forced bit skips the roll and the refusals, but not
// the cap, the opposites or the merge.
void BattleMagic::addCondition(BattleCharWork* attacker, BattleCharWork* target, std::uint32_t kinds,
                               std::int32_t value, std::int32_t turns, bool forced, std::uint32_t statChance,
                               bool second) {
    if (kinds == 0 || target == nullptr || target->magicWork == nullptr) {
        return;
    }
    BattleMagic& tw = *target->magicWork;
    const BattleProc* battle = target->battle;
    const std::int32_t extension = quartzExtension(attacker, target);
    // What a character inflicts on itself counts as forced.
    const bool allForced = forced || attacker == target;
    const bool battleForces = battle != nullptr && (battle->battleFlags & kInflictForcedFlag) != 0;
    // A stat chance of 0 means that none was given and counts as 100.
    if (statChance == 0) {
        statChance = 100;
    }
    bool anyResisted = false;

    for (std::uint32_t n = 0; n < 32; ++n) {
        const std::uint32_t bit = 1u << n;
        if ((kinds & bit) == 0) {
            continue;
        }
        bool bitForced = allForced;
        if (!second) {
            if (inflictIsAbnormal(bit) && battleForces) {
                bitForced = true;
            } else if (inflictIsStat(bit) && value > 0) {
                bitForced = true;
            } else if (!inflictIsStat(bit) && value >= 1000) {
                bitForced = true;
            }
        } else if ((bit & kInflictResistible2) != 0 && battleForces) {
            bitForced = true;
        }
        if (!bitForced) {
            const InflictRoll roll = rollCondition(attacker, target, bit, second, value, statChance);
            if (roll == InflictRoll::Resist) {
                anyResisted = true;
                continue;
            }
            if (roll == InflictRoll::Fail) {
                continue;
            }
        }
        // Zero turns asks for the default length of the condition.
        std::int32_t t = turns == 0 ? conditionDefaultTurns(bit, second) : turns;
        std::int32_t v = value;
        if (!second && inflictIsStat(bit)) {
            v = sizeCode(bit, v, target);
        }
        // The quartz extension lengthens weakening conditions only. A default of 3 turns and an
        // extension of 2 give 5, and a stat increase keeps its 3.
        const bool debuff1 = !second && (inflictIsAbnormal(bit) || (inflictIsStat(bit) && v <= 0));
        if (debuff1 || (second && (bit & kInflictResistible2) != 0)) {
            t = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{t} + extension, INT32_MIN, INT32_MAX));
        }
        // Applied after the extension, so the quartz cannot get round it: 5 turns on a target with
        // this bit become 1. Vanish is exempt, and so are conditions without an attacker.
        if (attacker != nullptr && (target->stateFlags & kInflictStrongEnemy) != 0 && t > 1) {
            const bool capped = second ? (bit == COND2_HELLFIRE || bit == COND2_LINK_BREAK)
                                       : ((inflictIsAbnormal(bit) && bit != COND_VANISH) || (inflictIsStat(bit) && v < 0));
            if (capped) {
                t = 1;
            }
        }
        if (!bitForced) {
            bool refused = false;
            // Refusals for a bit that has won its roll: immunity or equipment first, then an
            // absorbed hit, then a power-up state. The first one that applies decides.
            if (!second) {
                refused = tw.isConditionImmune(bit, v, false);
            } else if ((bit & kInflictResistible2) != 0) {
                refused = equipmentBlocksDebuff2(target);
            }
            // Includes the balance down, which weakening below leaves out: an absorbed hit stops a
            // balance down, a power-up state does not.
            const bool lowering = second ? (bit & kInflictResistible2) != 0
                                         : (inflictIsAbnormal(bit) || (inflictIsStat(bit) && v < 0) || bit == COND_BALANCE_DOWN);
            if (!refused && lowering && attacker != nullptr && attacker->magicWork != nullptr &&
                attacker->magicWork->getHitRecord(target).absorbed != 0) {
                refused = true;
            }
            const bool poweredUp =
                (tw.getConditionFlags(false) & kInflictPowerUp1) != 0 || (tw.getConditionFlags(true) & kInflictPowerUp2) != 0;
            const bool weakening = second ? (bit & kInflictResistible2) != 0 : (inflictIsAbnormal(bit) || (inflictIsStat(bit) && v < 0));
            if (!refused && poweredUp && weakening) {
                refused = true;
            }
            if (refused) {
                anyResisted = true;
                continue;
            }
        }
        // A vanish from the chained arts waits for the damage pass.
        if (!second && bit == COND_VANISH && attacker != nullptr && attacker->magicWork != nullptr && battle != nullptr &&
            battle->turnChainRecord != nullptr) {
            const MagicData& a = attacker->magicWork->action;
            const bool chained = (a.category == 11 || a.category == 12) &&
                                 ((a.id >= 501 && a.id <= 504) || (a.id >= 561 && a.id <= 562));
            if (chained) {
                BattleProc::TurnChainRecord& record = *battle->turnChainRecord;
                // The first call notes the target in the record and writes nothing. A later call
                // finds the record active, led by this attacker and holding the target, and goes
                // on to write the vanish.
                const bool applies = record.active != 0 && record.ids[0] == attacker->getCharId() &&
                                     record.contains(target->getCharId());
                if (!applies) {
                    record.active = 1;
                    record.add(target->getCharId());
                    continue;
                }
            }
        }
        if (!second) {
            const std::uint32_t present = tw.getConditionFlags(false);
            // Insight and blind cancel each other: both are removed and the new one is not written
            // either.
            if ((bit == COND_INSIGHT && (present & COND_BLIND) != 0) ||
                (bit == COND_BLIND && (present & COND_INSIGHT) != 0)) {
                (void)cureCondition(target, COND_INSIGHT | COND_BLIND, false, true, false);
                continue;
            }
            // Burn and freeze replace each other, so the new one is still written below. Charm
            // removes confusion, but a new confusion leaves charm in place.
            if (bit == COND_BURN && (present & COND_FREEZE) != 0) {
                (void)cureCondition(target, COND_FREEZE, false, true, false);
            } else if (bit == COND_FREEZE && (present & COND_BURN) != 0) {
                (void)cureCondition(target, COND_BURN, false, true, false);
            } else if (bit == COND_CHARM && (present & COND_CONFUSE) != 0) {
                (void)cureCondition(target, COND_CONFUSE, false, true, false);
            }
        }
        ConditionSlot* present = tw.findConditionSlot(bit, second, false);
        if (present != nullptr) {
            const bool signed_ = second ? bit == COND2_MAX_HP : inflictIsStat(bit);
            // A product below -1 means opposite signs: +20 on a slot of -10 gives -200, so the old
            // change is removed and no new one written. A slot with count mode 2 cannot be
            // cancelled this way, and the attempt counts as resisted.
            if (signed_ && std::int64_t{v} * present->value < -1) {
                if (present->countMode == 2) {
                    anyResisted = true;
                } else {
                    (void)cureCondition(target, bit, second, false, false);
                }
                continue;
            }
            // The longer of the two lengths wins, so 3 new turns on 2 remaining give 3. A locked
            // slot takes the new length even if it is shorter.
            std::int32_t merged = present->locked != 0 ? t : std::max(t, present->turns);
            if (turns != present->turns) {
                Zizuz::logPrintf(2, "ConditionTime %d -> %d\n", static_cast<int>(present->turns), static_cast<int>(merged));
            }
            std::int32_t combined = v;
            if (!second && inflictIsStat(bit)) {
                combined = sizeCode(bit, v, target);
                // Read before the slot is cured below, since present points into the target's own
                // list.
                const std::int32_t old = present->value;
                // At 255 turns the stronger change stays, and otherwise the two add up: an old 10
                // and a new 20 give 20 in the first case and 30 in the second. Conditions that are
                // not stats simply take the new value.
                if (merged == 255) {
                    combined = combined > 0 ? std::max(combined, old) : std::min(combined, old);
                } else {
                    combined = static_cast<std::int32_t>(
                        std::clamp<std::int64_t>(std::int64_t{combined} + old, INT32_MIN, INT32_MAX));
                }
            }
            (void)cureCondition(target, bit, second, false, false);
            writeConditionSlot(target, bit, combined, merged, second, false);
            continue;
        }
        (void)cureCondition(target, bit, second, false, false);
        writeConditionSlot(target, bit, v, t, second, false);
    }
    // Set once after the loop if at least one bit was resisted or refused. A roll that merely
    // failed does not set it, and the mark is not cleared here.
    if (anyResisted) {
        tw.resisted = 1;
    }
}

// Marks a target that neither this list nor another character has marked yet. False means it was
// already marked or cannot be; true means the attempt was made, even if the condition was refused.
bool BattleMagic::addMarking(BattleCharWork* target, std::int32_t value, std::int32_t turns) {
    if (target == nullptr || target->magicWork == nullptr) {
        return false;
    }
    for (const BattleMarking& marking : markings) {
        if (marking.target == target) {
            return false;
        }
    }
    if ((target->magicWork->getCond2Flags() & COND2_MARKING) != 0) {
        return false;
    }
    addCond2(owner, target, COND2_MARKING, value, turns, false, 100);
    // The condition is not forced and may be refused, so the list gets its entry only after the
    // flag is seen on the target.
    if ((target->magicWork->getCond2Flags() & COND2_MARKING) != 0) {
        BattleMarking entry;
        entry.target = target;
        entry.value = turns;
        if (markings.pushBack(entry) != Zizuz::ZE_RESULT_NO_ERROR) {
            Zizuz::logPrintf(1, "addMarking: the marking list is full\n");
        }
    }
    return true;
}

// Writes the slots of this character directly, without efficacy, immunity, opposites or merging.
// False means that at least one bit found no slot.
bool BattleMagic::addCondition(std::uint32_t mask, bool secondList, std::int32_t turns, std::int16_t value,
                               std::uint32_t rate) {
    // A missed rate also returns true, because true only says that no slot was lacking. At a rate
    // of 30, rolls 30 to 99 leave everything unchanged.
    if (rate < 100 && randomUint() % 100 >= rate) {
        return true;
    }
    ConditionList& slots = secondList ? cond2 : conditions;
    bool placed = true;
    // Shifting past bit 31 gives 0, which ends the loop.
    for (std::uint32_t bit = 1; bit != 0; bit <<= 1) {
        if ((mask & bit) == 0) {
            continue;
        }
        // A slot of the same kind is overwritten first, so a condition does not take up two;
        // otherwise the first free slot, with kind 0, is used.
        ConditionSlot* slot = findConditionSlot(bit, secondList, true);
        for (ConditionSlot& candidate : slots) {
            if (slot != nullptr) {
                break;
            }
            slot = candidate.kind == 0 ? &candidate : nullptr;
        }
        if (slot == nullptr) {
            // A full list does not end the loop, since a later bit may still find a slot of its
            // own kind.
            placed = false;
            continue;
        }
        *slot = ConditionSlot();
        slot->kind = bit;
        // 254 and above set count mode 2, and exactly 254 also locks the slot: 5 turns give mode 0
        // unlocked, 254 mode 2 locked, 255 mode 2 unlocked. The other addCondition reads both, the
        // mode when an opposite arrives and the lock when turns are merged.
        slot->countMode = turns >= 254 ? 2 : 0;
        slot->turns = turns;
        slot->value = value;
        slot->locked = turns == 254 ? 1 : 0;
        slot->active = 1;
        slot->isCond2 = secondList ? 1 : 0;
    }
    return placed;
}
