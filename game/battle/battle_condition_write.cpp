// The slot writer: one condition bit stored in a free slot of the target,
// and what each kind does the moment it starts (its count mode, popup and
// sound, the AT bar, links, the cancelled action, released holds), then
// the look and the icon marks. Also the rule that picks the one condition
// sound of a damage pass, the deflection mark of a hit and the EP override.
#include <algorithm>
#include <climits>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_services.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_map_gimmick.h"
#include "game/battle/battle_proc.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/result/battle_result_manager.h"

namespace {

constexpr std::uint32_t kWriterQuietFlag = 0x20000000u;
constexpr std::uint32_t kWriterUntouchable = 0x10u;
// Applies to slots with count modes 0 and 1; the others are not trimmed.
constexpr std::int32_t kWriterMaxTurns = 9;

constexpr std::uint16_t kSeRaised = 35790;
constexpr std::uint16_t kSeLowered = 35791;
constexpr std::uint16_t kSeDeathblow = 35799;
constexpr std::uint16_t kSeVanish = 35804;
constexpr std::uint16_t kSeGuard = 35802;
constexpr std::uint16_t kSeRegen = 35806;
constexpr std::uint16_t kSeLinkBreak = 35782;
constexpr std::uint32_t kLinkBreakEffect = 2058;
constexpr std::uint32_t kLinkBreakEffectFlags = 259;

// Kinds that stop a fighter where it stands.
constexpr std::uint32_t kWriterDisabling = COND_SLEEP | COND_FREEZE | COND_PETRIFY | COND_FAINT | COND_DEATHBLOW |
                                     COND_NIGHTMARE | COND_VANISH | COND_CLING | COND_DEATH;
// What a power-up state cures as it starts.
constexpr std::uint32_t kWriterPowerUpCures = 0x17ff;
constexpr std::uint32_t kWriterPowerUpCures2 = COND2_HELLFIRE | COND2_INCAPABLE | COND2_BERSERK;

// Which waiting actions a starting condition takes away; categoryCancels holds the category
// numbers behind each rule.
enum class WriterCancel { None, SealCats, MuteCats, GuardCats, Any };

bool categoryCancels(WriterCancel rule, std::uint8_t category) {
    switch (rule) {
    case WriterCancel::SealCats:
        return category == 1 || category == 23 || category == 30 || category == 31;
    case WriterCancel::MuteCats:
        return category >= 20 && category <= 22;
    case WriterCancel::GuardCats:
        // The categories of SealCats and MuteCats together; a category added to either has to be
        // added here too if guard break should go on covering both.
        return category == 1 || (category >= 20 && category <= 23) || category == 30 || category == 31;
    case WriterCancel::Any:
        return true;
    case WriterCancel::None:
        break;
    }
    return false;
}

// A waiting action (AI state 2) of a category the rule names is given up.
void cancelWaiting(BattleCharWork* t, WriterCancel rule, bool reAim) {
    if (rule == WriterCancel::None || t->aiWork == nullptr || t->aiWork->state != BattleAiWork::kStateHeld) {
        return;
    }
    // The AI's chosen row gives the category; without one, the action already loaded in the
    // fighter's magic work is used.
    const BattleActionRow* pending = t->aiWork->current;
    const std::uint8_t category = pending != nullptr ? pending->data.category : t->magicWork->action.category;
    if (categoryCancels(rule, category)) {
        t->magicWork->cancelAction(reAim);
    }
}

// A fighter outside a battle counts as not quiet.
bool writerQuiet(const BattleCharWork* t) { return t->battle != nullptr && (t->battle->battleFlags & kWriterQuietFlag) != 0; }

// Popups other than vanish, delay and marking wait for the quiet flag.
void writerPopup(BattleCharWork* t, std::int32_t kind) {
    if (t->battle == nullptr) {
        return;
    }
    const bool always = kind == 14 || kind == 24 || kind == 29;
    if (always || !writerQuiet(t)) {
        t->battle->showPopup(t, kind, 0, 0);
    }
}

// Popup and sound follow the sign of the value, and 0 gives neither. The quiet flag holds back
// only the popup; the sound is still recorded.
void valuePopup(BattleCharWork* t, BattleMagic& w, std::int32_t v) {
    if (v > 0) {
        writerPopup(t, 12);
        w.setPendingSe(kSeRaised);
    } else if (v < 0) {
        writerPopup(t, 13);
        w.setPendingSe(kSeLowered);
    }
}


}  // namespace

void BattleMagic::setPendingSe(std::uint16_t id) {
    // Sound ids run past 32767: the 16-bit record holds their bits.
    const auto pending = static_cast<std::uint16_t>(pendingSe);
    // The first sound recorded keeps its place, with two exceptions: deathblow and vanish replace
    // anything, and a waiting kSeLowered gives way to any sound. Lowered then poison leaves
    // poison; poison then lowered also leaves poison.
    if (pendingSe == -1 || id == kSeDeathblow || id == kSeVanish || pending == kSeLowered) {
        pendingSe = static_cast<std::int16_t>(id);
    }
}

// Undoes the signed storage: 35791 is held as -29745 and comes back as 35791. Use this rather than
// pendingSe itself when an id is wanted.
std::uint16_t BattleMagic::pendingSeId() const { return static_cast<std::uint16_t>(pendingSe); }

void BattleMagic::flushPendingSe(bool play) {
    if (play && pendingSe != -1) {
        if (KX3App* app = getApp()) {
            (void)app->playSe(pendingSeId(), 1.0f);
        }
    }
    // Cleared even when nothing is played, so that the next pass starts without a leftover sound
    // blocking its own.
    pendingSe = -1;
}

// Each target normally has one record, which is reused: a second deflection overwrites the kind of
// the first. When several records match, the last one is marked.
void BattleMagic::markDeflected(BattleCharWork* target, std::uint8_t kind) {
    BattleHitRecord* found = nullptr;
    for (BattleHitRecord& record : hitRecords) {
        if (record.target == target) {
            found = &record;
        }
    }
    if (found == nullptr) {
        // When the list is full the mark is dropped with a log line, and the hit goes on without
        // it.
        if (hitRecords.pushBack(BattleHitRecord()) != Zizuz::ZE_RESULT_NO_ERROR) {
            Zizuz::logPrintf(1, "markDeflected: no room for a hit record\n");
            return;
        }
        found = &hitRecords[hitRecords.count() - 1];
    }
    found->target = target;
    found->deflected = 1;
    found->deflectKind = kind;
}

// Expects a single bit in k, since the switches compare whole values. No immunity is asked here;
// that has to be settled before the call. The order is: find a free slot, fill in defaults, run
// what the kind starts with, store the slot, then cancel actions and refresh the look and icons.
void BattleMagic::writeConditionSlot(BattleCharWork* t, std::uint32_t k, std::int32_t v, std::int32_t turns,
                                     bool second, bool cap) {
    if (t == nullptr || t->magicWork == nullptr) {
        return;
    }
    BattleMagic& tw = *t->magicWork;
    BattleProc* battle = t->battle;
    KX3App* app = getApp();

    // Delay takes no slot: it moves the AT icon and ends there.
    if (!second && k == COND_DELAY) {
        if (battle != nullptr && battle->atManager != nullptr) {
            if (UIBtlAtIcon* icon = battle->atManager->findIcon(t, false); icon != nullptr) {
                if (icon->delay > 0) {
                    // The popup shows only when the icon has a delay above 0; the current actor is
                    // refreshed whenever there is an icon.
                    writerPopup(t, 24);
                }
                battle->atManager->refreshCurrent();
            }
        }
        return;
    }
    ConditionList& list = second ? tw.cond2 : tw.conditions;
    ConditionSlot* slot = nullptr;
    for (ConditionSlot& candidate : list) {
        if (candidate.kind == 0) {
            slot = &candidate;
            break;
        }
    }
    // With every slot taken the condition is dropped before any sound, cure or popup, so the
    // target shows no trace of it.
    if (slot == nullptr) {
        return;
    }
    // The kind is stored at once: the cures a kind starts with must not
    // take this slot for another.
    *slot = ConditionSlot();
    slot->kind = k;
    slot->isCond2 = second ? 1 : 0;
    (void)list.slots();

    // A value of 0 asks for the kind's default. The 100 given to ailments serves only as the
    // amount passed on; their slots still store 0. 999991 is meant to be cut down: limitStatChange
    // brings it to the table's limit, so it acts as the largest raise allowed.
    if (v == 0) {
        if (second) {
            v = k == COND2_LINK_BREAK ? 10 : 0;
        } else if ((k & 0x1fffu) != 0 || k == COND_VANISH) {
            v = 100;
        } else if ((k & COND_STAT_MASK) != 0) {
            v = 999991;
        } else if (k == COND_INSIGHT || k == COND_HP_REGEN || k == COND_CP_REGEN) {
            v = 10;
        }
    }
    // Filled in before the test for permanence, so a default of 254 or 255 counts as permanent as
    // well.
    if (turns == 0) {
        turns = conditionDefaultTurns(k, second);
    }
    // 254 and 255 are markers, not lengths. Both make a condition permanent where its kind uses
    // held(); 254 also locks the slot, so endConditionSlots hides it instead of emptying it. This
    // is settled before the cap can lower the turns.
    const bool permanent = turns == 254 || turns == 255;
    if (turns == 254) {
        slot->locked = 1;
    }
    if (cap) {
        turns = capConditionTurns(t, k, v, turns, second);
    }
    // Gives count mode 2, which no tick mode counts, to a permanent condition and the kind's
    // normal mode to any other.
    const auto held = [&](std::int32_t otherwise) { return permanent ? 2 : otherwise; };
    // Values outside the 16-bit range stop at its ends instead of wrapping round to the other
    // sign.
    const auto store16 = [](std::int32_t value) {
        return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, INT16_MIN, INT16_MAX));
    };

    // What the switches leave behind for the common part below. A kind that sets nothing is
    // counted by turns (mode 0), keeps its turns and stores value 0.
    WriterCancel cancel = WriterCancel::None;
    bool cancelReAim = false;
    std::int32_t mode = 0;
    bool keepTurns = true;
    std::int32_t value = 0;
    if (!second) {
        switch (k) {
        case COND_POISON: tw.setPendingSe(35792); break;
        case COND_SEAL: tw.setPendingSe(35794); cancel = WriterCancel::SealCats; cancelReAim = true; break;
        case COND_MUTE: tw.setPendingSe(35793); cancel = WriterCancel::MuteCats; break;
        case COND_BLIND: mode = held(0); tw.setPendingSe(35808); break;
        case COND_SLEEP: tw.setPendingSe(35807); break;
        case COND_BURN: tw.setPendingSe(35798); break;
        case COND_FREEZE: tw.setPendingSe(35797); break;
        // Turns 0 with mode 2: nothing counts it, so it stays until something cures it.
        case COND_PETRIFY: keepTurns = false; mode = 2; tw.setPendingSe(35796); break;
        case COND_FAINT: tw.setPendingSe(35795); break;
        case COND_CONFUSE: tw.setPendingSe(35800); cancel = WriterCancel::Any; break;
        case COND_CHARM: tw.setPendingSe(35801); cancel = WriterCancel::Any; break;
        // Counted in mode 0, but from 0 turns: the count goes below 0 and never reaches the step
        // from 1 that ends a slot.
        case COND_DEATHBLOW: keepTurns = false; tw.setPendingSe(kSeDeathblow); break;
        case COND_NIGHTMARE: tw.setPendingSe(35809); break;
        case COND_VANISH: {
            tw.setPendingSe(kSeVanish);
            if (battle != nullptr && battle->atManager != nullptr) {
                battle->atManager->removeActor(t);
            }
            // Played at once, besides being recorded above: the recorded sound waits for
            // flushPendingSe.
            if (app != nullptr) {
                (void)app->playSe(kSeVanish, 1.0f);
            }
            writerPopup(t, 14);
            t->subEP(static_cast<std::int32_t>(t->getStatus().maxEp));
            (void)tw.cureCondition(t, COND_CLING, false, true, false);
            // The fighter is about to leave the field, so holds in either direction are dealt with
            // first: the cling is cured and whatever it has taken in is released.
            tw.releaseTakenIn(nullptr, 2);
            t->leaveField(true);
            t->workFlags &= ~kWriterUntouchable;
            break;
        }
        case COND_STR: case COND_DEF: case COND_ATS: case COND_ADF: case COND_SPD: case COND_MOV:
            mode = held(0);
            // The limited amount is what the slot keeps, while the popup and sound below follow
            // the sign of the amount asked for.
            value = limitStatChange(k, v);
            valuePopup(t, tw, v);
            break;
        case COND_INSIGHT:
            mode = held(0);
            value = v;
            tw.setPendingSe(35811);
            if (!writerQuiet(t)) {
                if (v > 0) {
                    tw.setPendingSe(kSeRaised);
                } else if (v < 0) {
                    tw.setPendingSe(kSeLowered);
                }
            }
            break;
        case COND_HP_REGEN: mode = held(0); value = v; tw.setPendingSe(kSeRegen); writerPopup(t, 21); break;
        case COND_CP_REGEN: value = v; tw.setPendingSe(kSeRegen); writerPopup(t, 22); break;
        // Mode 1 is not worn down by turns: tickConditions lowers it only when called with mode 1
        // and this very kind as key, so turns here works as a number of uses.
        case COND_PHYS_NULLIFY: mode = held(1); tw.setPendingSe(kSeGuard); writerPopup(t, 17); break;
        case COND_MAGIC_REFLECT: mode = held(1); tw.setPendingSe(kSeGuard); writerPopup(t, 18); break;
        case COND_PHYS_REFLECT: mode = held(1); tw.setPendingSe(kSeGuard); writerPopup(t, 19); break;
        case COND_UNITY:
            mode = held(0);
            value = v;
            (void)tw.cureCondition(t, kWriterPowerUpCures, false, false, false);
            (void)tw.cureCondition(t, kWriterPowerUpCures2, true, false, false);
            // With a sign of -1 this targets the lowered stats, so raises stay. The cure mask
            // 0x17ff is 0x1fff without bit 0x800, which leaves the condition on that bit alone.
            cureStatChangesBySign(t, COND_STAT_MASK, -1);
            break;
        case COND_CLING: keepTurns = false; mode = 2; value = v; break;
        case COND_STEALTH: tw.setPendingSe(35039); writerPopup(t, 23); break;
        case COND_BALANCE_DOWN: tw.setPendingSe(35810); break;
        case COND_DEATH:
            // Death replaces everything else: the whole second list is cured, and the first except
            // COND_DEATH, because this slot already carries that kind and would be cured with the
            // rest.
            keepTurns = false;
            (void)tw.cureCondition(t, 0xFFFFFFFFu & ~COND_DEATH, false, true, false);
            (void)tw.cureCondition(t, 0xFFFFFFFFu, true, true, false);
            break;
        default: break;
        }
    } else {
        switch (k) {
        case COND2_MAX_HP: mode = held(0); value = v; valuePopup(t, tw, v); break;
        case COND2_HELLFIRE: tw.setPendingSe(35798); break;
        // Neither counted nor given turns; it lasts until cured, and its ending settles HP again.
        case COND2_TEMP_HP: keepTurns = false; mode = 2; value = v; break;
        case COND2_GUARD_BREAK: cancel = WriterCancel::GuardCats; break;
        case COND2_LINK_BREAK: {
            value = v;
            tw.setPendingSe(kSeLinkBreak);
            playConditionEffect(t, kLinkBreakEffect, "NODE_CENTER", kLinkBreakEffectFlags);
            if (battle != nullptr && battle->linkMgr != nullptr) {
                // An enemy is taken out of its link altogether; a party member only has the link
                // broken through breakLinkVisual.
                if (t->isEnemy()) {
                    (void)battle->linkMgr->removeFromLink(t, true);
                } else {
                    (void)battle->linkMgr->breakLinkVisual(t, false);
                }
            }
            break;
        }
        case COND2_SWORD_FLASH: case COND2_SWORD_FLASH_B: value = v; break;
        case COND2_PERFECT_GUARD: case COND2_ABS_DEFENSE: mode = held(1); tw.setPendingSe(kSeGuard); writerPopup(t, 16); break;
        case COND2_ABS_REFLECT: mode = held(1); tw.setPendingSe(kSeGuard); writerPopup(t, 20); break;
        case COND2_BERSERK:
            // Mode 4 ends by a roll against rate instead of by turns, and v supplies that rate: 25
            // means a 25 percent chance on each counted pass. A permanent one gets mode 2, no rate
            // and turns 0.
            mode = held(4);
            keepTurns = !permanent;
            if (!permanent) {
                slot->rate = static_cast<std::uint16_t>(std::clamp<std::int32_t>(v, 0, UINT16_MAX));
            }
            break;
        case COND2_ELEMENT_WEAK: tw.setPendingSe(35810); break;
        case COND2_EXCHANGE: mode = held(1); break;
        case COND2_HIDDEN: keepTurns = false; mode = held(1); break;
        case COND2_POSSESSED: {
            keepTurns = false;
            mode = held(1);
            cancel = WriterCancel::Any;
            t->workFlags &= ~kWriterUntouchable;
            // The sound plays only when breakLinkVisual reports true, so a fighter with nothing to
            // break stays silent.
            if (battle != nullptr && battle->linkMgr != nullptr && battle->linkMgr->breakLinkVisual(t, false) &&
                app != nullptr) {
                (void)app->playSe(kSeLinkBreak, 1.0f);
            }
            break;
        }
        case COND2_MARKING: mode = held(0); writerPopup(t, 29); break;
        case COND2_FLAME_DEMON: {
            mode = held(0);
            // The action comes from this work, the one writing the condition, and not from the
            // target's. The stored id is handed to BattleFormState::onStateEnd when the state runs
            // out.
            value = action.id;
            (void)tw.cureCondition(t, kWriterPowerUpCures, false, false, false);
            (void)tw.cureCondition(t, kWriterPowerUpCures2, true, false, false);
            cureStatChangesBySign(t, COND_STAT_MASK, -1);
            break;
        }
        default: break;
        }
    }
    // The cures above may have run the look; the slot is still this one.
    slot->kind = k;
    slot->isCond2 = second ? 1 : 0;
    slot->countMode = mode;
    slot->turns = keepTurns ? turns : 0;
    slot->value = store16(value);
    // Not armed yet: tickConditions passes over the slot until a mode 5 pass sets this.
    slot->active = 0;
    // Records the turn the condition began, or 0 when there is no result manager to ask.
    slot->turnStamp = battle != nullptr && battle->resultManager != nullptr
                          ? static_cast<std::uint32_t>(battle->resultManager->turnCount)
                          : 0;
    // Only modes 0 and 1 are trimmed, so 12 turns become 9. A kind that does not use held() stays
    // in mode 0 and is trimmed as well, even when 254 or 255 was asked for.
    if ((mode == 0 || mode == 1) && slot->turns > kWriterMaxTurns) {
        Zizuz::logPrintf(0, "状態異常系の最大ターンは９です。テーブル数値を確認してください。(%s: %dターン)(%s)\n",
                         conditionDebugName(k, second), static_cast<int>(slot->turns), t->statusRow.name.c_str());
        slot->turns = kWriterMaxTurns;
    }
    (void)list.slots();
    // Done after the slot is stored, so the condition is already in place when cancelAction runs.
    cancelWaiting(t, cancel, cancelReAim);

    if (!second && (k & kWriterDisabling) != 0) {
        // An action already being carried out, seen from the task or AI state 12, is left to
        // finish; only an idle or waiting fighter has its action cancelled. The clean-up below
        // happens in both cases.
        const std::uint8_t task = t->taskId;
        const bool busy = task == 39 || task == 50 || task == BattleCharWork::kTaskAction ||
                          task == BattleCharWork::kTaskActionB ||
                          (t->aiWork != nullptr && t->aiWork->state == 12);
        if (!busy) {
            tw.cancelAction(false);
        }
        // A stopped fighter cannot keep up its sword flash or hold a map gimmick, so both are let
        // go here.
        endConditionSlots(t, COND2_SWORD_FLASH, true);
        endConditionSlots(t, COND2_SWORD_FLASH_B, true);
        if (battle != nullptr && battle->mapGimmick != nullptr) {
            battle->mapGimmick->releaseOwner(t);
        }
    }
    // Has to follow the storing of the value, since settling HP depends on the new maximum.
    if (second && k == COND2_MAX_HP) {
        refreshHpMeters(t);
    }
    // Look and icon come last, when kind, turns and value are final and the cancelled states are
    // gone.
    tw.refreshConditionLook(0);
    (void)t->iconMarks.addIconMark(t, slot);
}
