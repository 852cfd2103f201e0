/*
 * Decides whether a fighter whose HP has run out falls or is brought back. The controller's pass
 * runs the check on a copy of the fighter list, and the free function does the work for one
 * fighter. After the exemptions it tries last stand, then the link partner's quick revive, then a
 * revive accessory, and stops at the first that succeeds, clearing the fighter's conditions. If
 * none does, a linked proxy hands the check on to its owner, which goes through the same steps; a
 * fighter without such an owner is knocked out along with its alternate forms.
 */
#include "game/battle/battle_dead_check.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_services.h"
#include "game/battle/battle_form_state.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/tables/item_table.h"
#include "game/tables/master_quartz_table.h"
#include "game/tables/whole_numbers.h"

namespace {

constexpr std::uint8_t kTaskDeadCheckOff = 12;
constexpr std::uint32_t kThresholdDefeat = 0x400;
constexpr std::uint32_t kReviveOff = 0x20;
constexpr std::uint32_t kReactionMark = 0x800;
constexpr std::int32_t kLastStand = 5;
constexpr std::uint32_t kAiStateQuickRevive = 4;
constexpr std::uint8_t kTaskQuickRevive = 41;
constexpr std::uint8_t kTaskQuickRevive2 = 52;
constexpr std::uint32_t kReviveEffect = 2022;
// The owner chain of a linked proxy is followed this far at most.
constexpr std::uint32_t kDeadCheckOwnerLinks = 8;
// Revive effect kinds in the order they are preferred.
constexpr std::uint16_t kReviveKinds[] = {251, 254, 250, 252, 253};

const char* deadCheckName(const BattleCharWork* c) { return c != nullptr ? c->statusRow.name.c_str() : ""; }

// The product is taken in 64 bits and truncated: 30 percent of 1,255 is 37,650 / 100 = 376. In 32
// bits, 100 percent of 50,000,000 would already overflow.
std::int32_t deadCheckPercent(std::int64_t whole, std::int64_t percent) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(whole * percent / 100, INT32_MIN, INT32_MAX));
}

// HP counts as 0 at or below a boss's defeat threshold.
// A gain as the negative amount the pools' operations take.
std::int32_t asLoss(std::int32_t gain) { return gain == INT32_MIN ? INT32_MAX : -gain; }

bool countsAsDown(BattleCharWork* c) {
    const BattleCharWork::CharacterStatus& s = c->getStatus();
    if (s.hp == 0) {
        return true;
    }
    const std::int64_t hp = s.hp;
    const std::int64_t maxHp = s.maxHp;
    // Without a maximum there is no percentage to hold against a threshold.
    if (maxHp <= 0 || hp <= 0) {
        return false;
    }
    // The flag and the meter belong to the owner entry, while the HP percentage is that of the
    // fighter being checked.
    const BattleCharWork* holder = c->getOwnerEntry();
    if ((holder->stateFlags & kThresholdDefeat) == 0 || c->battle == nullptr || c->battle->miniMeters == nullptr) {
        return false;
    }
    const BattleMiniStatusMeter::Meter* meter = c->battle->miniMeters->findMeter(holder);
    if (meter == nullptr) {
        return false;
    }
    // Rounded up, so a fighter is not down early: 101 of 1,000 HP gives 11,099 / 1,000 = 11 and
    // misses a threshold of 10, while 100 HP gives 10 and meets it. Any HP above 0 counts as at
    // least 1 percent.
    const std::int64_t percent = (hp * 100 + maxHp - 1) / maxHp;
    return percent <= meter->defeatThreshold;
}

// Every slot is tried even after one has fired, so several can heal in the same check; one
// activation is enough for true.
bool lastStand(BattleCharWork* c) {
    bool revived = false;
    for (BattleMasterQuartz& slot : c->masterQuartz) {
        std::int32_t index = -1;
        const MasterQuartzEffect* effect = slot.effect(kLastStand, &index);
        if (effect == nullptr) {
            continue;
        }
        const float x = effect->values[0];
        const float y = effect->values[1];
        const float z = effect->values[2];
        const std::uint8_t uses = index >= 0 && index < 3 ? slot.useCount[index] : 0;
        // The third value caps the uses: with 1.0 the first call passes, as 0 >= 1 is false, and
        // the next is skipped. A value below 1 means the effect does not fire.
        if (uses >= truncToInt32(z)) {
            continue;
        }
        const std::int32_t maxHp = c->getStatus().maxHp;
        const std::int32_t xi = truncToInt32(x);
        const std::int32_t heal = deadCheckPercent(maxHp, xi);
        // The part above 100 percent becomes temporary HP: 130 adds the condition with 30, while
        // addHP() below still receives the full 130 percent.
        if (xi > 100 && c->magicWork != nullptr) {
            c->magicWork->addCond2(c, c, COND2_TEMP_HP, xi - 100, 0, false, 100);
        }
        c->addHP(heal);
        Zizuz::logPrintf(2, "回復：HP(%d/%d)(%d％)\n", static_cast<int>(heal), static_cast<int>(maxHp), static_cast<int>(xi));
        const std::int32_t cp = truncToInt32(y);
        // CP is gained by subtracting a negative amount: a gain of 50 calls subCP(-50).
        c->subCP(asLoss(cp));
        Zizuz::logPrintf(2, "回復：CP(%d/%d)\n", static_cast<int>(cp), static_cast<int>(c->getStatus().maxCp));
        // The counter stops at its maximum, since wrapping to 0 would make the effect available
        // again.
        if (index >= 0 && index < 3 && slot.useCount[index] < UINT8_MAX) {
            ++slot.useCount[index];
        }
        slot.playActivation();
        Zizuz::logPrintf(2,
                         "MasterQuartz(%s)(lv:%d)：★戦闘不能の直前に「起死回生」HP%1.0f％回復　CP+%1.0f（戦闘中%d度）\n",
                         slot.name(), static_cast<int>(slot.level), static_cast<double>(x), static_cast<double>(y),
                         static_cast<int>(truncToInt32(z)));
        revived = true;
    }
    return revived;
}

// Starts the partner's reaction and restores no HP itself. True means the rescue is under way,
// which is why deadCheck() later looks for a partner in this state.
bool quickRevive(BattleCharWork* c, BattleCharWork* partner) {
    BattleProc* battle = c->battle;
    if (partner == nullptr || battle == nullptr || battle->linkMgr == nullptr || partner->isIncapacitated(true)) {
        return false;
    }
    // A partner whose own turn is running is refused, and the check moves on to the accessories.
    if (battle->atManager != nullptr && battle->atManager->currentActor == partner) {
        Zizuz::logPrintf(2, "現在の行動者(%s)は発動しない\n", deadCheckName(partner));
        return false;
    }
    // Ability 40 is tested first, so a partner with both abilities uses its reaction rather than
    // that of 20.
    if (battle->linkMgr->hasLinkAbility(partner, 40)) {
        partner->startReaction(c, 540, kAiStateQuickRevive, kTaskQuickRevive2);
        Zizuz::logPrintf(2, "LinkAbility[%s:QuickRevive2]\n", deadCheckName(partner));
    } else if (battle->linkMgr->hasLinkAbility(partner, 20)) {
        partner->startReaction(c, 520, kAiStateQuickRevive, kTaskQuickRevive);
        Zizuz::logPrintf(2, "LinkAbility[%s:QuickRevive]\n", deadCheckName(partner));
    } else {
        return false;
    }
    // Cleared after startReaction(), so a mark set during that call does not remain either.
    partner->workFlags &= ~kReactionMark;
    return true;
}

// Works in two stages: the slot is chosen among all revive kinds, then the effect to apply is
// chosen within that item.
bool reviveAccessory(BattleCharWork* c) {
    std::int32_t chosenSlot = -1;
    const ItemData* item = nullptr;
    for (const std::uint16_t kind : kReviveKinds) {
        std::int32_t slot = -1;
        const ItemData* row = c->findEquipment(-1, kind, slot, true);
        // The lowest slot wins, whatever its kind: with 251 in slot 3 and 250 in slot 1, slot 1 is
        // taken. The order of kReviveKinds does not decide here.
        if (row != nullptr && slot >= 0 && (chosenSlot < 0 || slot < chosenSlot)) {
            chosenSlot = slot;
            item = row;
        }
    }
    if (item == nullptr) {
        return false;
    }
    const MagicEffect* effect = nullptr;
    // Here the order of kReviveKinds does decide: an item listing 250 before 251 still applies
    // 251.
    for (const std::uint16_t kind : kReviveKinds) {
        for (const MagicEffect& e : item->action.effects) {
            if (e.type == kind) {
                effect = &e;
                break;
            }
        }
        if (effect != nullptr) {
            break;
        }
    }
    if (effect == nullptr) {
        return false;
    }
    BattleProc* battle = c->battle;
    const std::uint16_t kind = effect->type;
    const std::int32_t heal = deadCheckPercent(c->getStatus().maxHp, effect->values[0]);
    const std::int32_t cp = effect->values[2];
    const bool restoresEp = kind == 254 || kind == 252 || kind == 253;
    if (heal != 0) {
        c->addHP(heal);
        if (battle != nullptr) {
            battle->showMeterPreview(c, 0, 0, 0);
            battle->showMeterPreview(c, 3, 0, 0);
        }
        if (restoresEp) {
            c->subEP(asLoss(heal));
            if (battle != nullptr) {
                battle->showMeterPreview(c, 1, 0, 0);
            }
        }
    }
    if (cp != 0) {
        c->subCP(asLoss(cp));
        if (battle != nullptr) {
            battle->showMeterPreview(c, 2, 0, 0);
        }
    }
    // These two kinds stay equipped and only have their slot noted as used; the other three are
    // removed below.
    if (kind == 251 || kind == 254) {
        (void)c->usedEquipSlots.pushBack(chosenSlot);
    }
    (void)playConditionEffect(c, kReviveEffect, "NODE_CENTER", 0);
    const std::uint16_t id = c->aliasCharId != BattleCharWork::kNoCharacter ? c->aliasCharId : c->getModelId();
    // A consumed accessory leaves the battle equipment; the status drops
    // with it while the pools stay as they are.
    const bool consumed = kind == 250 || kind == 252 || kind == 253;
    if (consumed && id < 64) {
        c->clearEquipmentItem(static_cast<std::uint32_t>(chosenSlot));
        // A copy by value, because the recomputation rewrites c->status. It is taken after the
        // healing, so the restored HP, EP and CP survive, and the maxima are put back with them.
        const BattleCharWork::CharacterStatus kept = c->status;
        c->recomputeWithBattleEquipment(kept.level);
        c->status.hp = kept.hp;
        c->status.maxHp = kept.maxHp;
        c->status.ep = kept.ep;
        c->status.maxEp = kept.maxEp;
        c->status.cp = kept.cp;
        c->status.maxCp = kept.maxCp;
    }
    return true;
}

// Needs a non-null magicWork, which the loop in deadCheck() ensures. The second cure spares
// COND2_TEMP_HP, otherwise the temporary HP just granted by last stand would be lost.
void reviveFighter(BattleCharWork* c) {
    BattleMagic& work = *c->magicWork;
    if ((work.getCond2Flags() & COND2_POSSESSED) != 0) {
        work.endPossessionsOf();
    }
    BattleFormState(c).endOnRevival();
    (void)work.cureCondition(c, 0xFFFFFFFFu, false, true, false);
    (void)work.cureCondition(c, 0xFFFFFFFFu & ~COND2_TEMP_HP, true, true, false);
    work.cancelAction(false);
}

void knockOutWithProxies(BattleCharWork* c, BattleCharWork* killer) {
    c->knockOut(killer);
    if (c->battle == nullptr) {
        return;
    }
    const std::uint16_t id = c->getCharId();
    // The forms are collected before any is knocked out, so the walk over chars does not depend on
    // what knockOut() does to that list.
    BattleCharList proxies;
    for (BattleCharWork* other : c->battle->chars) {
        if (other != c && (other->stateFlags & BattleCharWork::kAlternateForm) != 0 &&
            static_cast<std::uint16_t>(other->ownerId) == id) {
            (void)proxies.append(other);
        }
    }
    for (BattleCharWork* proxy : proxies) {
        proxy->knockOut(killer);
    }
}

}  // namespace

// The killer is passed on unchanged to every knock-out, including one reached through the owner
// chain. A null work, or a fighter without magicWork, ends the check with no effect.
void deadCheck(BattleMagic* work, BattleCharWork* killer) {
    BattleCharWork* c = work != nullptr ? work->owner : nullptr;
    BattleCharWork* visited[kDeadCheckOwnerLinks + 1] = {};
    std::uint32_t links = 0;
    while (c != nullptr && c->magicWork != nullptr) {
        visited[links] = c;
        if (c->taskId == kTaskDeadCheckOff) {
            return;
        }
        // A fighter whose retreat takes over leaves the battle at the turn's
        // end instead of falling.
        if ((c->aiWork != nullptr && c->aiWork->checkRetreat()) || !countsAsDown(c)) {
            return;
        }
        BattleProc* battle = c->battle;
        if (battle != nullptr && battle->isVardanBattle() && c->noKnockOut != 0) {
            return;
        }
        // In phase 1 a downed fighter falls at once, with no revival tried.
        if (battle != nullptr && battle->phase == 1) {
            knockOutWithProxies(c, killer);
            return;
        }
        BattleCharWork* partner =
            battle != nullptr && battle->linkMgr != nullptr ? battle->linkMgr->getLinkPartner(c, true) : nullptr;
        // The partner is already carrying out a quick revive. Without this return, a repeated
        // check while HP is still 0 could use up another revival or knock the fighter out before
        // the rescue lands.
        if (partner != nullptr && partner->aiWork != nullptr && partner->aiWork->state == kAiStateQuickRevive &&
            (partner->taskId == kTaskQuickRevive || partner->taskId == kTaskQuickRevive2)) {
            return;
        }
        if ((c->costFlags & kReviveOff) != 0) {
            Zizuz::logPrintf(2, "deadCheck(): 生き返り効果無効\n");
            knockOutWithProxies(c, killer);
            return;
        }
        // The order protects what is spent: the partner's reaction starts only if last stand
        // fails, and an accessory is used only if both fail.
        bool revived = lastStand(c);
        if (!revived) {
            revived = quickRevive(c, partner);
        }
        if (!revived) {
            revived = reviveAccessory(c);
        }
        if (revived) {
            reviveFighter(c);
            return;
        }
        BattleCharWork* owner = nullptr;
        if ((c->stateFlags & BattleCharWork::kLinkedProxy) != 0 && battle != nullptr) {
            owner = battle->getOwnerChar(c);
        }
        // The flag also covers the plain case of no owner to go on to. With links at 7 one more
        // owner is followed into visited[8], the last element; at 8 the walk stops, which keeps
        // the index within the array.
        bool loops = owner == nullptr || owner == c || links + 1 > kDeadCheckOwnerLinks;
        // An owner already visited would send the walk round in a circle, so it ends here and the
        // current fighter is knocked out.
        for (std::uint32_t n = 0; !loops && n <= links; ++n) {
            loops = visited[n] == owner;
        }
        if (owner != nullptr && loops && owner != c) {
            Zizuz::logPrintf(1, "deadCheck(%s): the owner chain comes back to a fighter already checked\n", deadCheckName(c));
        }
        if (loops) {
            knockOutWithProxies(c, killer);
            return;
        }
        ++links;
        // The proxy is not knocked out at this point; the outcome now rests on the owner's own HP
        // and revivals.
        c = owner;
    }
}

void BattleProc::deadCheck() {
    // The pass walks a copy, so changes to chars made by a knock-out or revival cannot disturb the
    // loop. No killer is named for these checks.
    BattleCharList everyone;
    (void)everyone.copyFrom(chars);
    for (BattleCharWork* c : everyone) {
        if (c->magicWork != nullptr) {
            ::deadCheck(c->magicWork, nullptr);
        }
    }
}
