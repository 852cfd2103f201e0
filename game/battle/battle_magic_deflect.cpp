// Reflection and nullification of an action by its target: the brave
// order's absolute reflection, the absolute, magic and physical reflection
// conditions, absolute defence, perfect guard and physical nullification.
// A reflection leaves a copy of the action on the target to be replayed on
// the attacker; each form marks the hit record and uses up one use.
#include "engine/core/log.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/battle_char_entries.h"
#include "game/battle/battle_rule_helpers.h"
#include "game/tables/magic_table.h"

namespace {

using BattleRules::carries;

// The wild card's class by its set: harmful sets count as magic, helpful
// ones as recovery.
constexpr std::uint32_t kWildCardClass[4] = {1, 2, 1, 2};

// An action carrying a single one of these kinds can be neither reflected nor nullified: both
// checks return false before they read the target's conditions.
bool refusedKinds(const MagicData& action) {
    for (std::uint16_t kind : {8, 4, 6, 241, 242, 243, 235}) {
        if (action.hasEffect(kind)) {
            return true;
        }
    }
    return false;
}

// The class both checks compare against. An action without kind 222 takes its ordinary effect
// class; a wild card is judged by the owner's current set, so set 2 gives class 1. With no owner
// or a set outside 0 to 3 the result is 4, which matches none of the class tests below.
std::uint32_t deflectClass(const BattleMagic& work, const BattleCharWork* target) {
    const MagicData& action = work.action;
    if (!action.hasEffect(222)) {
        return work.effectClass(&action, target);
    }
    // Only logs the data error; the action is still classed as a wild card. Kind 0 is an empty
    // slot and does not count as another effect.
    for (const MagicEffect& e : action.effects) {
        if (e.kind() != 0 && e.kind() != 222) {
            Zizuz::logPrintf(1, "MAGADD_WILD_CARD と一緒に他の効果を含めてはいけません。\n");
            break;
        }
    }
    const std::int32_t set = work.owner != nullptr ? work.owner->getEdgeSide(0) : -1;
    return set >= 0 && set <= 3 ? kWildCardClass[set] : 4;
}

// Falls back to 0 when the application or the magic table is not there, so a replay entry can
// still be made.
std::int32_t replayRate() {
    const KX3App* app = getApp();
    const MagicTable* magic = app != nullptr ? app->getTables().magic : nullptr;
    return magic != nullptr ? magic->getBtCalc(31) : 0;
}

// The copy of the action the target will replay on the attacker; false when
// the target refuses it.
bool makeEntry(BattleMagic& work, BattleCharWork* target, std::int32_t rate) {
    BattleTargetedAction* entry = target->addTargetedAction(work.action, work.owner);
    if (entry == nullptr) {
        return false;
    }
    // The rate travels in word 0 as raw bits; the signed value is only reinterpreted.
    entry->words[0] = static_cast<std::uint32_t>(rate);
    entry->words[1] = 0;
    entry->finished = 1;
    return true;
}

// secondList has to name the same list that carries() searched for the kind: true for the COND2_
// kinds, false for the COND_ kinds.
void useUp(BattleMagic& work, BattleCharWork* target, std::uint32_t kind, bool secondList) {
    work.tickConditions(target, 1, kind, secondList);
}

const char* actionName(const BattleMagic& work) { return work.action.name.c_str(); }
int idOf(const BattleCharWork* c) { return static_cast<int>(c->getCharId()); }

// True for 0, 1, 2, 5 and from 8 up; 3, 4, 6 and 7 fail.
bool lowOrHighDamageClass(std::uint8_t d) { return d == 5 || d <= 2 || d >= 8; }

}  // namespace

// Mode 1 tests only the brave order, mode 0 only the target's conditions, and other modes never
// reflect. In mode 0 a commit of 0 or less just answers the question: nothing is marked, queued or
// used up. Mode 1 does not look at commit and records the reflection at once.
bool BattleMagic::checkReflect(BattleCharWork* target, std::int32_t formsOff, std::int32_t commit, std::int32_t mode) {
    if (target == nullptr || owner == nullptr || refusedKinds(action)) {
        return false;
    }
    // Must come before the state and row tests: a hit already marked keeps its answer, and asking
    // again neither queues a second copy nor spends another use.
    if (getHitRecord(target).deflected != 0) {
        return true;
    }
    const std::uint32_t c = deflectClass(*this, target);
    const BattleAiWork* ai = owner->aiWork;
    const BattleActionRow* row = ai != nullptr ? ai->current : nullptr;
    if (ai != nullptr && ai->state == 5) {
        return false;
    }
    // An owner without AI work also ends here, since its row is null. An action on oneself is
    // never newly reflected.
    if (row == nullptr || target == owner) {
        return false;
    }
    const std::uint8_t category = row->data.category;
    const std::uint8_t damageClass = row->damageClass;
    if (mode == 1) {
        BattleProc* battle = owner->battle;
        std::int32_t p = 0;
        // The query fills p from the order's effect 313, and p then serves as the replay rate in
        // place of replayRate().
        if (battle == nullptr || battle->braveOrder == nullptr || !battle->braveOrder->queryPartyEffect(target, p, 313)) {
            return false;
        }
        bool eligible = false;
        switch (category) {
        // Category 4 goes by effect class alone, so class 2, recovery, passes through unreflected.
        case 4:
            eligible = c == 0 || c == 1 || c == 3;
            break;
        case 1:
        case 20:
        case 21:
        case 23:
        case 30:
        case 31:
            // Class 3 qualifies whatever the damage class; other classes need a damage class
            // outside 3, 4, 6 and 7.
            eligible = lowOrHighDamageClass(damageClass) || c == 3;
            break;
        case 2:
            eligible = true;
            break;
        default:
            break;
        }
        // Kinds 130, 131 and 218 escape the reflection only between members of one side; against
        // the other side they are reflected like the rest.
        const bool sameSide = owner->isEnemy() == target->isEnemy();
        if (!eligible || (sameSide && (action.hasEffect(130) || action.hasEffect(131) || action.hasEffect(218)))) {
            return false;
        }
        markDeflected(target, 1);
        (void)makeEntry(*this, target, p);
        // The four forms set bits 0x1, 0x2, 0x4 and 0x8 here. applyWildCard reads them on the
        // acting character and does nothing while one of them is set.
        target->costFlags |= 0x8;
        Zizuz::logPrintf(2, "│ ＢＯ絶対反射: %s を反射 %d -> %d \n", actionName(*this), idOf(owner), idOf(target));
        return true;
    }
    if (mode != 0) {
        return false;
    }
    if (carries(target, COND2_ABS_REFLECT, true)) {
        bool eligible = false;
        // Category 33 is accepted here but not by the brave order. An action that is not eligible
        // falls through to the weaker forms instead of ending the check.
        if (category == 4) {
            eligible = c == 0 || c == 1 || c == 3;
        } else if (category == 1 || category == 20 || category == 21 || category == 23 || category == 30 ||
                   category == 31 || category == 33) {
            eligible = c == 0 || c == 1 || c == 3 || lowOrHighDamageClass(damageClass);
        } else if (category == 2) {
            eligible = true;
        }
        if (eligible) {
            if (commit <= 0) {
                return true;
            }
            // The entry is made before the mark because the mark records whether the target
            // accepted it.
            const bool made = makeEntry(*this, target, replayRate());
            markDeflected(target, made ? 1 : 0);
            target->costFlags |= 0x4;
            Zizuz::logPrintf(2, "│ 絶対反射（解除効果無効）: %s を反射 %d -> %d \n", actionName(*this), idOf(owner),
                             idOf(target));
            useUp(*this, target, COND2_ABS_REFLECT, true);
            return true;
        }
    }
    // A nonzero formsOff leaves only absolute reflection in force.
    if (formsOff != 0) {
        return false;
    }
    const bool artsRow = row->data.getActionClass(false) == 2;
    // An arts row counts as magic even when its effect class is not 1. Damage classes 3 and 4 pass
    // through both this form and the physical one.
    if (carries(target, COND_MAGIC_REFLECT, false) && (c == 1 || artsRow) && damageClass != 3 && damageClass != 4) {
        if (commit <= 0) {
            return true;
        }
        markDeflected(target, 1);
        (void)makeEntry(*this, target, replayRate());
        target->costFlags |= 0x1;
        Zizuz::logPrintf(2, "│ 魔法反射: %s を反射 %d -> %d \n", actionName(*this), idOf(owner), idOf(target));
        useUp(*this, target, COND_MAGIC_REFLECT, false);
        return true;
    }
    // Reached only when magic reflection did not answer, so a target carrying both conditions
    // spends just one of them on a hit.
    if (carries(target, COND_PHYS_REFLECT, false) && c == 0 && damageClass != 3 && damageClass != 4) {
        if (commit <= 0) {
            return true;
        }
        markDeflected(target, 1);
        (void)makeEntry(*this, target, replayRate());
        target->costFlags |= 0x2;
        Zizuz::logPrintf(2, "│ 物理反射: %s を反射 %d -> %d \n", actionName(*this), idOf(owner), idOf(target));
        useUp(*this, target, COND_PHYS_REFLECT, false);
        return true;
    }
    return false;
}

// Unlike checkReflect, this works without a current row, which is consulted only for kind 232.
bool BattleMagic::checkNullify(BattleCharWork* target, std::int32_t formsOff, std::int32_t commit) {
    if (target == nullptr || owner == nullptr || refusedKinds(action)) {
        return false;
    }
    const std::uint32_t c = deflectClass(*this, target);
    const BattleActionRow* row = owner->aiWork != nullptr ? owner->aiWork->current : nullptr;
    if (carries(target, COND2_ABS_DEFENSE, true) && (c == 0 || c == 1 || c == 3)) {
        // A row with kind 232 strips absolute defence instead of being stopped by it; the hit then
        // still has to pass perfect guard and physical nullification.
        if (row != nullptr && row->data.hasEffect(232)) {
            (void)cureCondition(target, COND2_ABS_DEFENSE, true, true, false);
        } else {
            if (commit <= 0) {
                return true;
            }
            markDeflected(target, 0);
            Zizuz::logPrintf(2, "│ 絶対防御:  %s  chr:%d\n\n", actionName(*this), idOf(owner));
            useUp(*this, target, COND2_ABS_DEFENSE, true);
            return true;
        }
    }
    if (formsOff != 0) {
        return false;
    }
    // Perfect guard stops classes 0 and 1, physical nullification only class 0. When both apply,
    // perfect guard alone is used up.
    const bool perfect = carries(target, COND2_PERFECT_GUARD, true) && (c == 0 || c == 1);
    const bool physical = carries(target, COND_PHYS_NULLIFY, false) && c == 0;
    if (!perfect && !physical) {
        return false;
    }
    if (commit <= 0) {
        return true;
    }
    markDeflected(target, 0);
    Zizuz::logPrintf(2, "│ 物理無効:  %s  chr:%d\n\n", actionName(*this), idOf(owner));
    if (perfect) {
        useUp(*this, target, COND2_PERFECT_GUARD, true);
    } else {
        useUp(*this, target, COND_PHYS_NULLIFY, false);
    }
    return true;
}
