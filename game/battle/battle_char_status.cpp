// A fighter's live status: the owner redirection of linked proxies, the
// effective status with its condition percentages, HP, EP and CP changes,
// the HP floor and the pinch, link and incapacity tests.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "framework/core/text_helpers.h"
#include "game/app/member_lists.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/tables/magic_data.h"

namespace {

constexpr std::uint32_t kMaxOwnerLinks = 8;
// Bits of stateFlags that limitDamage reads: no damage at all, HP held at 1, HP held at half the
// effective maximum.
constexpr std::uint32_t kNoDamage = 0x4;
constexpr std::uint32_t kHoldsAtOne = 0x100000;
constexpr std::uint32_t kHoldsAtHalf = 0x400000;
// Both tasks run taskProtect in the task table, and limitDamage holds a fighter in either of them
// at 1 HP or more.
constexpr std::uint8_t kProtectTaskA = 39;
constexpr std::uint8_t kProtectTaskB = 50;
constexpr std::uint16_t kFloorEffect = 6;
// The turn speed of a giant-robot partner by the partners waiting (1, 2, any other count).
constexpr std::int16_t kOneWaitingPartnerSpd = 95;
constexpr std::int16_t kTwoWaitingPartnersSpd = 70;
constexpr std::int16_t kPartnerSpd = 120;
// Counted, never granted, whenever a party member takes damage.
constexpr std::uint32_t kDamageTakenBonus = 8;

// value + value x percent / 100 in 64 bits, truncated toward zero.
std::int64_t raiseBy(std::int64_t value, std::int64_t percent) { return value + value * percent / 100; }

// The condition's percentage, or 0 without a slot, so that raiseBy leaves the stat as it was.
std::int16_t slotValue(const BattleMagic& magic, std::uint32_t kind, bool secondList) {
    const ConditionSlot* slot = magic.findConditionSlot(kind, secondList, false);
    return slot != nullptr ? slot->value : 0;
}

}  // namespace

// Follows ownerId from proxy to proxy up to the fighter whose status counts. A link whose owner is
// not found stops at the last fighter reached; a loop or an overlong chain gives the fighter
// itself.
const BattleCharWork* BattleCharWork::getOwnerEntry() const {
    // Most fighters stand for themselves: asked for every status read.
    if ((stateFlags & kLinkedProxy) == 0 || ownerId == -1 || battle == nullptr) {
        return this;
    }
    const BattleCharWork* visited[kMaxOwnerLinks + 1] = {this};
    std::uint32_t count = 1;
    const BattleCharWork* at = this;
    while ((at->stateFlags & kLinkedProxy) != 0 && at->ownerId != -1 && battle != nullptr) {
        const BattleCharWork* owner = battle->findBattleChar(static_cast<std::uint16_t>(at->ownerId));
        if (owner == nullptr) {
            return at;
        }
        const bool seen = std::find(visited, visited + count, owner) != visited + count;
        // Entry 0 of visited is the fighter itself, so count is 9 once eight owners are stored.
        // The test then stops a ninth before it is written past the array's end.
        if (seen || count > kMaxOwnerLinks) {
            // Status is read many times a frame, so the flag keeps the message to one for each
            // fighter.
            if (m_ownerLoopLogged == 0) {
                m_ownerLoopLogged = 1;
                frameworkLog(1, "BattleCharWork: owner links of chr %d loop or run too long; own status used\n",
                             static_cast<int>(getCharId()));
            }
            return this;
        }
        visited[count++] = owner;
        at = owner;
    }
    return at;
}

BattleCharWork* BattleCharWork::getOwnerEntry() {
    return const_cast<BattleCharWork*>(std::as_const(*this).getOwnerEntry());
}

BattleCharWork::CharacterStatus& BattleCharWork::getStatus() { return getOwnerEntry()->status; }

const BattleCharWork::CharacterStatus& BattleCharWork::getStatus() const { return getOwnerEntry()->status; }

// Fills out with the stored status after the condition percentages; the stored status is not
// changed. A proxy takes its owner's result, conditions included, and only a giant-robot partner
// then puts its own speed over it.
void BattleCharWork::getBattleStatus(CharacterStatus& out) const {
    const BattleCharWork* owner = getOwnerEntry();
    if (owner != this) {
        owner->getBattleStatus(out);
        // A giant-robot partner's turns come as often as the partners
        // waiting off the first three units allow.
        if ((workFlags & kVardanPartner) != 0) {
            const KX3App* app = getApp();
            const KX3App::VardanList* party = app != nullptr ? &app->getVardanParty() : nullptr;
            const std::uint32_t waiting = party != nullptr ? party->count - countFilledMembers(*party) : 0;
            out.spd = waiting == 1 ? kOneWaitingPartnerSpd : waiting == 2 ? kTwoWaitingPartnersSpd : kPartnerSpd;
        }
        return;
    }
    const BattleMagic& magic = *magicWork;
    out = status;
    out.maxHp = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(raiseBy(out.maxHp, slotValue(magic, COND2_MAX_HP, true)), 0, INT32_MAX));
    // Works in 64 bits and clamps back to 0..INT32_MAX. A strength of 200 with a slot value of 25
    // becomes 250, with -25 it becomes 150.
    const auto stat = [&](std::int32_t& value, std::uint32_t kind) {
        value = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(raiseBy(value, slotValue(magic, kind, false)), 0, INT32_MAX));
    };
    stat(out.str, COND_STR);
    stat(out.def, COND_DEF);
    stat(out.ats, COND_ATS);
    stat(out.adf, COND_ADF);
    out.dex = std::max<std::int16_t>(out.dex, 0);
    out.agl = std::max<std::int16_t>(out.agl, 0);
    out.extra2 = std::max<std::int16_t>(out.extra2, 0);
    const std::int64_t spd = raiseBy(out.spd, slotValue(magic, COND_SPD, false));
    // Speed never drops below 5, however strong the slow-down.
    out.spd = static_cast<std::int16_t>(std::clamp<std::int64_t>(spd, 5, INT16_MAX));
    const std::int64_t mov = raiseBy(out.mov, slotValue(magic, COND_MOV, false));
    // Movement keeps at least 1. A value of 3 at -50 percent loses 150 / 100, truncated to 1, and
    // stays at 2; at -100 percent it would be 0 and becomes 1.
    out.mov = static_cast<std::int16_t>(mov <= 0 ? 1 : std::min<std::int64_t>(mov, INT16_MAX));
}

// Takes HP from the owner's status; a negative amount heals. The result stays between 0 and the
// effective maximum, which a temporary HP condition can raise further.
void BattleCharWork::subHP(std::int32_t amount) {
    BattleCharWork* owner = getOwnerEntry();
    if (owner != this) {
        owner->subHP(amount);
        return;
    }
    CharacterStatus effective;
    getBattleStatus(effective);
    const std::int64_t hp = effective.hp;
    std::int64_t maxHp = effective.maxHp;
    std::int64_t change = amount;
    // Temporary HP lifts the limit. With a maximum of 1000 and a value of 20 the limit is 1200:
    // from 1150 HP, 100 damage leaves 1050, still above 1000, and the condition stays. Damage of
    // 200 leaves 950, so the condition is cured and 1000 is the limit again. A heal uses the
    // raised limit, but does nothing while the slot is active.
    if (ConditionSlot* temp = magicWork->findConditionSlot(COND2_TEMP_HP, true, false); temp != nullptr) {
        const std::int64_t raised = raiseBy(maxHp, temp->value);
        if (change < 0) {
            if (temp->active != 0) {
                change = 0;
            }
            maxHp = raised;
        } else if (hp - change > maxHp) {
            maxHp = raised;
        } else {
            magicWork->cureCondition(COND2_TEMP_HP, true);
        }
    }
    // The inner clamp keeps the upper bound from going negative, since std::clamp needs its low
    // bound to be no greater than its high one.
    status.hp = static_cast<std::int32_t>(std::clamp<std::int64_t>(hp - change, 0, std::clamp<std::int64_t>(maxHp, 0, INT32_MAX)));
}

// Heals through subHP with the sign turned; negative amounts are ignored. The pinch marks are
// cleared only when the new HP is above the low mark, so a small heal inside the pinch range
// leaves them set.
void BattleCharWork::addHP(std::int32_t amount) {
    if (amount < 0) {
        return;
    }
    subHP(-amount);
    if (!isLowHp()) {
        masterQuartz[0].pinchDone = 0;
        masterQuartz[1].pinchDone = 0;
    }
    if (battle != nullptr) {
        battle->hpRaised = 1;
    }
}

void BattleCharWork::takeDamage(std::int32_t amount) {
    if (amount < 0) {
        return;
    }
    // HP must change first: the low HP test below reads the new value. A proxy's damage lands on
    // its owner, while the AI and master quartz used here are the proxy's own.
    subHP(amount);
    aiWork->checkRetreat();
    if (isLowHp()) {
        masterQuartz[0].applyPinch();
        masterQuartz[1].applyPinch();
    }
    if (battle != nullptr) {
        battle->pinchCheckRequest = 1;
        // Zero damage still asks for the pinch check but does not count for the bonus.
        if (!isEnemy() && amount > 0 && battle->resultManager != nullptr) {
            battle->resultManager->tacticalBonusPanel->countEvent(kDamageTakenBonus, false);
        }
    }
}

// A negative amount gives EP back. The difference is taken in 64 bits, so 30 EP less 50 is clamped
// to 0 before it returns to the unsigned field.
void BattleCharWork::subEP(std::int32_t amount) {
    CharacterStatus& s = getStatus();
    const std::int64_t ep = std::clamp<std::int64_t>(std::int64_t{s.ep} - amount, 0, s.maxEp);
    s.ep = static_cast<std::uint16_t>(ep);
}

void BattleCharWork::subCP(std::int32_t amount) {
    CharacterStatus& s = getStatus();
    const std::int64_t cp = std::clamp<std::int64_t>(std::int64_t{s.cp} - amount, 0, s.maxCp);
    s.cp = static_cast<std::uint16_t>(cp);
}

// Cuts damage so that HP stops at the highest floor that applies; HP itself is not touched here.
// Floors come from the action's effect, the craft spark, the state flags and the protect tasks,
// and each step can only raise the floor.
std::int32_t BattleCharWork::limitDamage(std::int32_t damage, bool craftSpark, const MagicData* action) const {
    if (damage == 0 || (stateFlags & kNoDamage) != 0) {
        return 0;
    }
    std::int64_t floor = 0;
    if (action != nullptr) {
        for (const MagicEffect& effect : action->effects) {
            if (effect.type == kFloorEffect) {
                floor = std::max<std::int32_t>(effect.values[0], 0);
                // Only the first floor effect of the action counts, and a negative value is taken
                // as 0.
                break;
            }
        }
    }
    CharacterStatus effective;
    getBattleStatus(effective);
    if (craftSpark) {
        frameworkLog(2, "isCraftSparkでHP=1で踏みとどまる\n");
        floor = std::max<std::int64_t>(floor, 1);
    }
    if ((stateFlags & kHoldsAtHalf) != 0) {
        floor = std::max<std::int64_t>(floor, effective.maxHp / 2);
    }
    if ((stateFlags & kHoldsAtOne) != 0 || taskId == kProtectTaskA || taskId == kProtectTaskB) {
        floor = std::max<std::int64_t>(floor, 1);
    }
    const std::int64_t hp = effective.hp;
    // Floor 0 means no floor, so deadly damage passes uncut. With 300 HP and a floor of 1, 500
    // damage becomes 299, while 200 leaves 100 HP and passes as it is.
    if (floor == 0 || hp - damage > floor) {
        return damage;
    }
    return static_cast<std::int32_t>(hp - floor);
}

bool BattleCharWork::isLowHp() const {
    CharacterStatus effective;
    getBattleStatus(effective);
    // Low means at or below 20 percent of the effective maximum, rounded down: with 999 the mark
    // is 199, so 199 HP is low and 200 is not.
    return std::int64_t{effective.maxHp} * 20 / 100 >= effective.hp;
}

bool BattleCharWork::canTakeLink() const {
    constexpr std::uint32_t kNoLinkConditions = COND_DEATH | COND_CLING | COND_VANISH;
    constexpr std::uint32_t kNoLinkConditions2 = COND2_LINK_BREAK | COND2_BERSERK | COND2_POSSESSED;
    return (magicWork->getConditionFlags(false) & kNoLinkConditions) == 0 &&
           (magicWork->getCond2Flags() & kNoLinkConditions2) == 0;
}

bool BattleCharWork::isGuardBroken() const {
    return magicWork->findConditionSlot(COND2_GUARD_BREAK, true, true) != nullptr;
}

// noKnockOut outranks the other tests. The death condition counts even with HP left, and vanish
// only on request. Conditions are the fighter's own, while HP comes from the owner of a proxy.
bool BattleCharWork::isIncapacitated(bool includeVanish) const {
    if (noKnockOut != 0) {
        return false;
    }
    const std::uint32_t conditions = magicWork->getConditionFlags(false);
    if ((conditions & COND_DEATH) != 0 || (includeVanish && (conditions & COND_VANISH) != 0)) {
        return true;
    }
    return getStatus().hp <= 0;
}

// Kind 16 is the guard break of the second list (the first list's 0x10 is
// sleep).
bool BattleCharWork::hasKind16Condition() const {
    return std::as_const(magicWork->cond2).holdsActive(COND2_GUARD_BREAK);
}
