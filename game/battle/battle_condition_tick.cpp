// Condition immunity and expiry: the equipment and master-quartz immunity
// an infliction asks first, the limits on a condition's turns and on a
// stat change, and the ticking that counts slots down and ends them with
// what each ending does.
#include <algorithm>
#include <climits>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_services.h"
#include "game/battle/battle_form_state.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_rule_helpers.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/field/char_work.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"
#include "game/tables/master_quartz_table.h"

namespace {

constexpr std::uint32_t kTickStrongEnemy = 0x80000;
constexpr std::uint32_t kTickLoweringBonus = 15;
constexpr std::int32_t kTickQuartzImmunity = 25;
constexpr std::uint8_t kEndingTask = 72;
constexpr std::uint8_t kTickGuardRecoveryTask = 18;
constexpr std::uint32_t kEndingAiState = 15;

bool tickIsStat(std::uint32_t kind) { return (kind & COND_STAT_MASK) != 0; }
bool tickIsAbnormal(std::uint32_t kind) { return (kind & COND_ABNORMAL_MASK) != 0; }

// Whether an equipment effect of the kind makes the owner immune.
bool effectGrantsImmunity(std::uint16_t effect, std::uint32_t kind, std::int32_t amount, bool isCond2) {
    // Second-list kinds answer only to the two broad effects, and only when they are resistible;
    // the single-ailment effects further down are not considered for them.
    if (isCond2) {
        return (effect == 151 || effect == 152) && (kind & COND2_RESISTIBLE_MASK) != 0;
    }
    switch (effect) {
    // 151 blocks ailments and lowered stats, 152 ailments alone, 153 lowered stats alone. A stat
    // change of 0 or more passes all three.
    case 151:
        return tickIsAbnormal(kind) || (tickIsStat(kind) && amount < 0);
    case 152:
        return tickIsAbnormal(kind);
    case 153:
        return tickIsStat(kind) && amount < 0;
    default:
        break;
    }
    // 155-168: one ailment each, charm having none.
    static constexpr std::uint32_t kSingles[] = {COND_POISON,    COND_SEAL,     COND_MUTE,  COND_BLIND, COND_SLEEP,
                                                 COND_BURN,      COND_FREEZE,   COND_PETRIFY, COND_FAINT, COND_CONFUSE,
                                                 COND_DEATHBLOW, COND_NIGHTMARE, COND_DELAY, COND_VANISH};
    // The effect number indexes the table: 159 gives entry 4, COND_SLEEP. The test is for
    // equality, so kind has to be a single bit; a mask of several kinds matches nothing here.
    return effect >= 155 && effect <= 168 && kSingles[effect - 155] == kind;
}

// Gives 0 without an application or a magic table, which limitStatChange turns into a limit of
// zero.
std::int32_t tickBtCalc(std::int32_t row) {
    KX3App* app = getApp();
    const MagicTable* magic = app != nullptr ? app->getTables().magic : nullptr;
    return magic != nullptr ? magic->getBtCalc(row) : 0;
}

void playEnding(BattleCharWork* c, const char* name, std::uint8_t task) {
    (void)c->playAni(name);
    c->setTask(task);
    if (c->aiWork != nullptr) {
        c->aiWork->state = kEndingAiState;
    }
}

// Only a party member's ending counts towards the tactical bonus; an enemy's leaves the panel
// alone.
void countLoweringEnded(BattleCharWork* c) {
    BattleProc* battle = c->battle;
    if (battle != nullptr && battle->resultManager != nullptr && battle->isPartyChar(c)) {
        battle->resultManager->tacticalBonusPanel->countEvent(kTickLoweringBonus, true);
    }
}

bool isCurrentActor(const BattleCharWork* c) {
    const BattleProc* battle = c->battle;
    return battle != nullptr && battle->atManager != nullptr && battle->atManager->currentActor == c;
}

// What a second-list condition does as it ends.
void endedCond2(BattleMagic& work, BattleCharWork* c, std::uint32_t kind, std::int32_t value) {
    // Read once, before any ending runs, so that a faint given below does not change which later
    // branch is taken.
    const bool standing = !c->isIncapacitated(true);
    if ((kind & COND2_RESISTIBLE_MASK) != 0 && value <= 0) {
        countLoweringEnded(c);
    }
    if (kind == COND2_FERVOR && standing) {
        // The fighter whose turn it is acts out the swoon itself. Anyone else gets a real faint
        // condition instead, since the animation and task change are kept for the current actor.
        if (isCurrentActor(c)) {
            if (c->chara != nullptr) {
                // The popup sits at twice the model's height, held between 2 and 6: a height of
                // 1.7 gives 3.4, while 4.0 would give 8 and is held to 6.
                const float height = std::clamp(2.0f * c->chara->getHeight(), 2.0f, 6.0f);
                c->chara->openPopup(CharWork::kSwoonPopup, Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f), height, 0.2f, 0);
            }
            playEnding(c, "AniBtlFervor_Swoon", kEndingTask);
        } else {
            work.addCondition(nullptr, c, COND_FAINT, 100, 1, true, 100, false);
            // Drops any sound waiting in this work, so the faint that follows from the ending is
            // not announced like a fresh hit.
            work.pendingSe = -1;
        }
    }
    if (standing) {
        if (kind == COND2_SWORD_FLASH_B) {
            if (isCurrentActor(c)) {
                playEnding(c, "AniBtlCraftSparkEnd", kEndingTask);
            }
        } else if (kind == COND2_INCAPABLE) {
            playEnding(c, "AniBtlRespirationEnd", kEndingTask);
        } else if (kind == COND2_GUARD_BREAK) {
            playEnding(c, "AniBtlRecoveryGuardBreak", kTickGuardRecoveryTask);
        } else if (kind == COND2_FLAME_DEMON) {
            BattleFormState(c).onStateEnd(COND2_FLAME_DEMON, true, value);
        }
    }
    // These two stand outside the standing test because HP has to fit the changed maximum for an
    // incapacitated fighter as well.
    if (kind == COND2_MAX_HP) {
        refreshHpMeters(c);
    } else if (kind == COND2_TEMP_HP) {
        c->subHP(0);
    }
}

void endedCond1(BattleMagic& work, BattleCharWork* c, std::uint32_t kind, std::int32_t value) {
    // writeConditionSlot stores value 0 for ailments, so they count here together with lowered
    // stats; a raised stat holds a positive value and does not.
    if ((kind & COND_ABNORMAL_AND_STAT_MASK) != 0 && value <= 0) {
        countLoweringEnded(c);
    }
    if (c->isIncapacitated(true)) {
        return;
    }
    if (kind == COND_NIGHTMARE) {
        // A nightmare that runs its course turns into one of nine ailments, picked evenly by the
        // remainder 0 to 8.
        work.addCondition(nullptr, c, kNightmareAilments[randomUint() % 9], 100, 0, false, 100, false);
    } else if (kind == COND_UNITY) {
        BattleFormState(c).onStateEnd(COND_UNITY, false, value);
    }
}

}  // namespace

// Picks the table row of the first stat found in the order MOV, SPD, ADF, ATS, DEF; other kinds
// use row 42. When several bits are set, that one row limits them all.
std::int32_t limitStatChange(std::uint32_t kinds, std::int32_t amount) {
    std::int32_t row = 42;
    if ((kinds & COND_MOV) != 0) {
        row = 57;
    } else if ((kinds & COND_SPD) != 0) {
        row = 54;
    } else if ((kinds & COND_ADF) != 0) {
        row = 51;
    } else if ((kinds & COND_ATS) != 0) {
        row = 45;
    } else if ((kinds & COND_DEF) != 0) {
        row = 48;
    }
    // The floor of 0 keeps the lower bound from passing the upper one, which std::clamp requires.
    // With a limit of 50, an amount of -80 becomes -50 and 999991 becomes 50; with a limit of 0
    // every change becomes 0.
    const std::int32_t limit = std::max(tickBtCalc(row), 0);
    return std::clamp(amount, -limit, limit);
}

// Equipment is asked first and decides for certain; master quartz only gives a chance. The answer
// can therefore differ between two calls with the same arguments, so ask once per infliction.
bool BattleMagic::isConditionImmune(std::uint32_t kind, std::int32_t amount, bool isCond2) const {
    if (owner == nullptr) {
        return false;
    }
    if (const ItemManager* items = BattleRules::items()) {
        for (std::uint32_t slot = 0; slot < 10; ++slot) {
            const std::uint16_t id = owner->getEquipmentItem(slot);
            const ItemData* row = id != BattleCharWork::kNoItem ? items->getItemData(id) : nullptr;
            if (row == nullptr) {
                continue;
            }
            for (const MagicEffect& effect : row->action.effects) {
                if (effectGrantsImmunity(effect.type, kind, amount, isCond2)) {
                    return true;
                }
            }
        }
    }
    // The switch covers master quartz alone; equipment has already been asked and works regardless
    // of it.
    if (masterQuartzEnabled == 0) {
        return false;
    }
    const bool relevant = isCond2 ? (kind & COND2_RESISTIBLE_MASK) != 0 : tickIsAbnormal(kind) || (tickIsStat(kind) && amount < 0);
    if (!relevant) {
        return false;
    }
    // The chances of all slots with the effect add up and are rolled once: two slots of 20 make
    // one 40 percent chance, not two separate tries.
    float total = 0.0f;
    for (const BattleMasterQuartz& slot : owner->masterQuartz) {
        if (const MasterQuartzEffect* effect = slot.effect(kTickQuartzImmunity)) {
            Zizuz::logPrintf(2, "│ MasterQuartz(%s)(lv:%d)：★「全状態異常／能力低下」無効 発生確率%1.0f％\n", slot.name(),
                             static_cast<int>(slot.level), static_cast<double>(effect->values[0]));
            total += effect->values[0];
        }
    }
    // No effect means no roll, so the random sequence is not advanced for nothing.
    if (!(total > 0.0f)) {
        return false;
    }
    const std::uint32_t roll = randomUint() % 100;
    Zizuz::logPrintf(2, "│   状態変化無効計算：%d < %1.0f\n", static_cast<int>(roll), static_cast<double>(total));
    // With a total of 30, rolls 0 to 29 block the condition and 30 to 99 let it through; 100 or
    // more blocks every time.
    return total > static_cast<float>(roll);
}

std::int32_t BattleMagic::capConditionTurns(const BattleCharWork* target, std::uint32_t kind, std::int32_t amount,
                                            std::int32_t turns, bool isCond2) {
    // Targets without the flag keep their turns, and so do counts of 1 or less, which leaves 0 and
    // negative counts as they are.
    if (target == nullptr || (target->stateFlags & kTickStrongEnemy) == 0 || turns <= 1) {
        return turns;
    }
    // On a flagged target, poison for 3 turns lasts 1, while a raised stat for 3 turns keeps all
    // 3. COND_VANISH is the ailment left out of the cap.
    const bool capped = isCond2 ? (kind == COND2_HELLFIRE || kind == COND2_LINK_BREAK)
                                : ((tickIsAbnormal(kind) && kind != COND_VANISH) || (tickIsStat(kind) && amount < 0));
    return capped ? 1 : turns;
}

// Runs one pass over a list. Mode 5 arms slots; modes 0, 1 and 3 count those whose countMode fits.
// A nonzero key narrows the pass to kinds sharing a bit with it. Slots with countMode 2 fit no
// mode, which is how permanent conditions stay.
void BattleMagic::tickConditions(BattleCharWork* c, std::int32_t mode, std::uint32_t key, bool isCond2) {
    // A work without a fighter counts its own slots.
    BattleMagic& counted = c != nullptr && c->magicWork != nullptr ? *c->magicWork : *this;
    ConditionList& list = isCond2 ? counted.cond2 : counted.conditions;
    const BattleProc* battle = c != nullptr ? c->battle : nullptr;
    // While an action is held, turn-based counting stands still, except in a battle where
    // isVardanBattle() is true. Only mode 0 looks at this.
    const bool charging = c != nullptr && c->aiWork != nullptr && c->aiWork->state == BattleAiWork::kStateHeld &&
                          !(battle != nullptr && battle->isVardanBattle());
    for (std::uint32_t n = 0; n < ConditionList::kSlots; ++n) {
        ConditionSlot& slot = list.slots()[n];
        if (key != 0 && (slot.kind & key) == 0) {
            continue;
        }
        // writeConditionSlot stores active as 0, so a new condition is not counted until a mode 5
        // pass has armed it. This keeps it from losing a turn before that pass.
        if (mode == 5) {
            slot.active = 1;
            continue;
        }
        if (slot.active == 0 || slot.kind == 0) {
            continue;
        }
        // A count already at 0 or below goes on below 0 and never ends.
        const auto countDown = [&slot]() {
            // Only the step from 1 to 0 ends a slot: 3 needs three passes, whereas 0 goes to -1
            // and stays. The check below stops the decrement from overflowing.
            const bool ends = slot.turns == 1;
            if (slot.turns > INT32_MIN) {
                --slot.turns;
            }
            return ends;
        };
        bool ends = false;
        if (mode == 1) {
            // The key must be the exact kind here, so a pass with key 0 or with several bits
            // counts nothing in this mode.
            if (slot.countMode != 1 || slot.kind != key) {
                continue;
            }
            ends = countDown();
        } else if (mode == 3) {
            if (slot.countMode != 3) {
                continue;
            }
            ends = countDown();
            // Elapsed turns stop at INT32_MAX rather than overflow.
            slot.elapsed = slot.elapsed < INT32_MAX ? slot.elapsed + 1 : slot.elapsed;
        } else if (mode == 0) {
            if (charging) {
                continue;
            }
            if (slot.countMode == 0) {
                ends = countDown();
                slot.elapsed = slot.elapsed < INT32_MAX ? slot.elapsed + 1 : slot.elapsed;
            } else if (slot.countMode == 4) {
                // These slots ignore their turns and are rolled for on every pass. With a rate of
                // 30, rolls 0 to 29 end the condition; a rate of 0 never does, and 100 always
                // does.
                slot.elapsed = slot.elapsed < INT32_MAX ? slot.elapsed + 1 : slot.elapsed;
                const std::uint32_t roll = randomUint() % 100;
                Zizuz::logPrintf(2, "状態異常「%s」ランダム回復 if( %d < %d )\n", conditionDebugName(slot.kind, isCond2),
                                 static_cast<int>(roll), static_cast<int>(slot.rate));
                ends = roll < slot.rate;
            }
        }
        if (!ends) {
            continue;
        }
        // Copied out before the cure, because curing may reset the slot that the ending still
        // needs to know about.
        const std::uint32_t kind = slot.kind;
        const std::int32_t value = slot.value;
        // Without a fighter there is nobody to animate or faint, so the slot is cured and the
        // ending effects are skipped.
        if (c == nullptr) {
            counted.cureCondition(kind, isCond2);
            continue;
        }
        (void)cureCondition(c, kind, isCond2, true, false);
        // The ending runs after the cure, so a condition it adds, such as the faint after Fervor,
        // is not caught by that cure.
        if (isCond2) {
            endedCond2(*this, c, kind, value);
        } else {
            endedCond1(*this, c, kind, value);
        }
    }
}

