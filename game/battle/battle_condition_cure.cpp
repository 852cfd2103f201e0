// Taking conditions off a fighter: the general cure with what ends with a
// condition (the vanished come back, the clinging let go, links formed
// again), the slot removal that only hides a locked slot, the locked slots
// that come back once what overrode them ends, the cure of stat changes by
// their sign, and the return from vanish.
#include <algorithm>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_services.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/ui_btl_at_icon.h"
#include "game/field/char_work.h"

using Zizuz::Math::Vector3;

namespace {

constexpr std::uint16_t kReturnSe = 35805;
constexpr std::uint16_t kStealthEndSe = 35040;
constexpr std::uint32_t kReturnEffect = 2034;
constexpr std::uint32_t kStealthEndEffect = 2063;
constexpr std::uint32_t kCuredStatKinds[] = {COND_STR, COND_DEF, COND_ATS, COND_ADF, COND_SPD, COND_MOV};
// Cures meet at most this many slots a call; the loop ends long before.
constexpr std::uint32_t kMaxRemovalRounds = 2 * ConditionList::kSlots + 1;

// Markings sit in the work of other fighters, each naming its target, so every fighter of the
// battle has to be searched to drop those that point at this one.
void forgetMarking(BattleProc* battle, const BattleCharWork* target) {
    if (battle == nullptr) {
        return;
    }
    for (BattleCharWork* c : battle->chars) {
        if (c->magicWork == nullptr) {
            continue;
        }
        Zizuz::PArray<BattleMarking>& list = c->magicWork->markings;
        for (std::uint32_t n = 0; n < list.count();) {
            if (list[n].target == target) {
                // The last entry fills the gap and n stays put, so the entry moved in is tested
                // too. With target at places 1 and 2 of three, both go in two turns at n = 1 and
                // one entry is left. The order of the list is not kept.
                list[n] = list[list.count() - 1];
                (void)list.resize(list.count() - 1);
            } else {
                ++n;
            }
        }
        if (list.count() == 0) {
            (void)list.reset();
        }
    }
}

// A member of the reserve party stops after the task and model steps and gets neither a turn icon
// nor a place. The battle that returnFromVanish uses comes from the owner of work, while
// target->battle decides the reserve test and the effect.
void endVanish(BattleMagic& work, BattleCharWork* target) {
    BattleProc* battle = target->battle;
    target->endTask();
    if (target->chara != nullptr) {
        target->chara->activate(false);
    }
    if (battle != nullptr && battle->reserveParty.contains(target)) {
        return;
    }
    work.returnFromVanish(target);
    if ((target->stateFlags & BattleCharWork::kAlternateForm) != 0 || target->chara == nullptr) {
        return;
    }
    // Comes after returnFromVanish has placed the model and before its bounds are read for the
    // effect.
    if (target->chara->getModel() != nullptr) {
        target->chara->updateModel(0.0f);
    }
    const bool running = battle != nullptr && (battle->phase == 2 || battle->phase == 4);
    if (running && !target->isIncapacitated(false) && !target->isParked()) {
        const Vector3 size = target->chara->getBounds().m_size;
        // One size serves all three axes, so the effect keeps its shape: bounds of 1.0, 2.5 and
        // 0.8 at an X scale of 2 give 5.0.
        const float largest = std::max({size.getX(), size.getY(), size.getZ()}) * target->chara->getScale().getX();
        (void)playConditionEffect(target, kReturnEffect, "NODE_CENTER", 0, Vector3(largest, largest, largest));
        if (KX3App* app = getApp()) {
            (void)app->playSe(kReturnSe, 1.0f);
        }
    }
}

}  // namespace

// What a condition leaves behind is ended first, then the slots go, then links and look follow.
// Returns how many locked slots came back when finish is set, otherwise 0.
std::int32_t BattleMagic::cureCondition(BattleCharWork* target, std::uint32_t kinds, bool second, bool finish,
                                        bool forceLocked) {
    if (target == nullptr || target->magicWork == nullptr) {
        return 0;
    }
    BattleMagic& tw = *target->magicWork;
    BattleProc* battle = target->battle;
    // Taken before any slot is removed, because the link step further down still has to know which
    // conditions were there.
    const std::uint32_t present = tw.getConditionFlags(second) & kinds;
    if (second && (present & COND2_MARKING) != 0) {
        forgetMarking(battle, target);
    }
    if (!second) {
        if ((present & COND_CLING) != 0) {
            tw.releaseClingOf();
        }
        if ((present & COND_VANISH) != 0) {
            endVanish(*this, target);
        }
        if ((present & COND_STEALTH) != 0) {
            const std::int32_t state = battle != nullptr ? battle->phase : 0;
            // These phases only mute the sound; the effect below plays in all of them. Without a
            // battle the state counts as 0 and the sound plays.
            if (state != 5 && state != 6 && state != 10) {
                if (KX3App* app = getApp()) {
                    (void)app->playSe(kStealthEndSe, 1.0f);
                }
            }
            (void)playConditionEffect(target, kStealthEndEffect, "NODE_CENTER", 0);
        }
    }
    std::uint32_t left = kinds;
    // Each round takes the kinds reported as dealt with out of left. A round that meets only
    // locked slots can report 0, and the next one goes on with the slots not yet hidden.
    for (std::uint32_t round = 0; left != 0 && round < kMaxRemovalRounds; ++round) {
        left &= ~removeConditionSlots(target, left, second, forceLocked);
    }
    if (battle != nullptr && battle->checkResult() == 1 && battle->linkMgr != nullptr) {
        if (second) {
            if ((present & (COND2_LINK_BREAK | COND2_POSSESSED)) != 0 && target->canTakeLink() &&
                !target->isIncapacitated(true)) {
                battle->linkMgr->rebuildLinkOf(target);
            }
        } else if ((present & (COND_DEATH | COND_VANISH | COND_CLING)) != 0) {
            battle->linkMgr->rebuildLinkOf(target);
            if (target->chara != nullptr && target->chara->hasAniFunction("AniBtlRevival")) {
                (void)target->callAniFunction("AniBtlRevival", 0);
            }
        }
    }
    // The hold and popups go whatever other conditions remain. refreshConditionLook sets them
    // again for those, so a caller passing finish as false is left without them until the look is
    // refreshed.
    target->clearStateFlags(BattleCharWork::kAnimationHeld);
    if (target->chara != nullptr) {
        target->chara->closePopup(CharWork::kAnyPopup, false);
    }
    if (!finish) {
        return 0;
    }
    tw.refreshConditionLook(0);
    // A locked slot hidden by this same cure can return here. With an unlocked and a locked
    // COND_STR slot, the first is cleared, the second hidden and then restored, and the result is
    // 1.
    return tw.flushPendingConditions(kinds, second);
}

std::uint32_t BattleMagic::removeConditionSlots(BattleCharWork* target, std::uint32_t kinds, bool second,
                                                bool forceLocked) {
    return target != nullptr && target->magicWork != nullptr ? target->magicWork->removeSlots(kinds, second, forceLocked)
                                                             : kinds;
}

// Handles up to three slots a call. Returns kinds when a pass finds nothing more to take,
// otherwise the kind of the last slot cleared, or 0 when all three were locked and only hidden.
std::uint32_t BattleMagic::removeSlots(std::uint32_t kinds, bool second, bool forceLocked) {
    ConditionList& list = second ? cond2 : conditions;
    std::uint32_t result = 0;
    for (int pass = 0; pass < 3; ++pass) {
        ConditionSlot* found = nullptr;
        for (ConditionSlot& slot : list) {
            // Slots already hidden are passed over, so each pass moves on to another one;
            // forceLocked takes them as well.
            if ((slot.kind & kinds) != 0 && (slot.pendingRemoval == 0 || forceLocked)) {
                found = &slot;
                break;
            }
        }
        if (found == nullptr) {
            result = kinds;
            break;
        }
        // The icon is looked up by the slot's address and must go whether the slot is cleared or
        // only hidden.
        if (owner != nullptr) {
            owner->iconMarks.removeIconMark(found);
        }
        if (found->locked == 0 || forceLocked) {
            result = found->kind;
            *found = ConditionSlot();
            // The fresh slot has to be told again which list it belongs to.
            found->isCond2 = second ? 1 : 0;
        } else {
            found->pendingRemoval = 1;
        }
    }
    // Only a call for guard break alone refills the gauge; a mask with further bits does not.
    if (second && kinds == COND2_GUARD_BREAK && owner != nullptr) {
        owner->refillBreakGauge();
    }
    return result;
}

// Goes through the full cure on the owner but without its finish, so the look and hidden slots are
// left to the caller. A work without an owner has just its slots removed.
void BattleMagic::cureCondition(std::uint32_t mask, bool second) {
    if (owner != nullptr) {
        (void)cureCondition(owner, mask, second, false, false);
        return;
    }
    std::uint32_t left = mask;
    for (std::uint32_t round = 0; left != 0 && round < kMaxRemovalRounds; ++round) {
        left &= ~removeSlots(left, second, false);
    }
}

// Brings back hidden slots of the kinds that no visible slot of the same kind overrides, and
// returns their number.
std::int32_t BattleMagic::flushPendingConditions(std::uint32_t kinds, bool second) {
    ConditionList& list = second ? cond2 : conditions;
    std::int32_t restored = 0;
    for (ConditionSlot& slot : list) {
        if ((slot.kind & kinds) == 0 || slot.pendingRemoval == 0) {
            continue;
        }
        bool overridden = false;
        for (const ConditionSlot& other : list) {
            // In the second list a visible slot overrides only with a value above 0. Slots
            // restored earlier in the loop count too: of two hidden COND_DEF slots the first comes
            // back and the second stays hidden behind it.
            if (&other != &slot && other.pendingRemoval == 0 && (other.kind & slot.kind) != 0 &&
                (!second || other.value > 0)) {
                overridden = true;
                break;
            }
        }
        if (overridden) {
            continue;
        }
        slot.pendingRemoval = 0;
        ++restored;
        if (owner != nullptr && conditionIconId(slot.kind, slot.value, second) != 0) {
            (void)owner->iconMarks.addIconMark(owner, &slot);
        }
    }
    if (restored != 0) {
        refreshConditionLook(0);
    }
    return restored;
}

// The sign only picks the kinds; the removal then goes by kind. It bypasses cureCondition, so
// links, popups and the animation hold are untouched. A sign of 0 does nothing.
void BattleMagic::cureStatChangesBySign(BattleCharWork* target, std::uint32_t kinds, std::int32_t sign) {
    if (target == nullptr || target->magicWork == nullptr || sign == 0) {
        return;
    }
    for (const std::uint32_t kind : kCuredStatKinds) {
        if ((kinds & kind) != 0 && target->magicWork->findConditionSlot(kind, sign, false, false) != nullptr) {
            (void)removeConditionSlots(target, kind, false, false);
        }
    }
    (void)target->magicWork->flushPendingConditions(kinds, false);
}

// Puts target back in the turn order and on the map. The battle is that of this work's owner, who
// need not be target.
void BattleMagic::returnFromVanish(BattleCharWork* target) {
    BattleProc* battle = owner != nullptr ? owner->battle : nullptr;
    if (target == nullptr || battle == nullptr) {
        return;
    }
    if (BattleAtManager* bar = battle->atManager) {
        AtIconList order;
        (void)bar->buildOrder(order, true);
        std::int32_t place = 0;
        if (order.count >= 2) {
            // Finds the delay of the rearmost icon that has one: delays of 0, 12, 30, 0 give 30.
            // With fewer than two icons, or no delay of at least 1, the place stays 0.
            for (std::uint32_t n = order.count; n-- > 0;) {
                if (order[n]->delay >= 1) {
                    place = order[n]->delay;
                    break;
                }
            }
        }
        if (bar->findIcon(target, false) == nullptr) {
            (void)bar->addActor(target);
        }
        bar->moveIcon(target, place, false, true);
    }
    Vector3 point = target->storedPos;
    // An X this large is taken as no usable stored position, and the map centre stands in for it.
    if (point.getX() >= 9999.0f) {
        Zizuz::logPrintf(1, "%s: 消滅状態からの復帰座標がおかしい。prePosがおかしい。\n", target->statusRow.name.c_str());
        const Zizuz::Math::Vector4& c = battle->battleMap.centre;
        point = Vector3(c.getX(), c.getY(), c.getZ());
    }
    Vector3 stand = point;
    if (!battle->battleMap.findStandableNear(target, point, stand, nullptr, false)) {
        // When no standable spot is found the point itself is used, whatever the search left in
        // stand.
        stand = point;
    }
    if (target->chara != nullptr) {
        target->chara->setPosition(stand);
    }
}
