// Whether the battle is over and how, and the counts of those still able to
// fight.
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_work.h"

namespace {

// Answers questions about the state of the battle by walking the fighter list anew at each call,
// so no result is stored and none can go stale. judgeBattle gives the outcome as one of the codes
// below, the counting methods apply their own filters for who is still present, and getStartKind
// maps the encounter to a way of starting. The methods are const and leave it to the caller to act
// on the answer.
constexpr std::int32_t kGoesOn = 1;
constexpr std::int32_t kWon = 2;
constexpr std::int32_t kLost = 3;
constexpr std::int32_t kNextWave = 14;
constexpr std::int32_t kReserveTakesOver = 15;
constexpr std::uint32_t kNotFighting = COND_DEATH | COND_CLING | COND_VANISH;

// An enemy with dependents fights on while at least one of them has not vanished; one without any
// counts by itself. The enemy's own conditions are tested by judgeBattle before it calls this.
bool stillFights(const BattleCharWork& enemy) {
    const BattleCharList& dependents = enemy.magicWork->dependents;
    if (dependents.empty()) {
        return true;
    }
    for (const BattleCharWork* dependent : dependents) {
        if ((dependent->magicWork->getConditionFlags(false) & COND_VANISH) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::int32_t BattleProc::judgeBattle() const {
    bool partyAlive = false;
    bool enemyAlive = false;
    // Fighters who have left, are dead or are otherwise out of the fight count for neither side.
    for (const BattleCharWork* c : chars) {
        if (findCharInLists(c, false, true, true) || (c->stateFlags & 0x800000u) != 0 ||
            (isVardanBattle() && (c->workFlags & BattleCharWork::kVardanPartner) != 0) ||
            (c->magicWork->getConditionFlags(false) & kNotFighting) != 0) {
            continue;
        }
        if (c->isEnemy()) {
            enemyAlive = enemyAlive || stillFights(*c);
        } else {
            // A petrified or possessed member cannot keep the party going. The same test is not
            // made for enemies, so a petrified enemy still holds off the victory.
            partyAlive = partyAlive || ((c->magicWork->getConditionFlags(false) & COND_PETRIFY) == 0 &&
                                        (c->magicWork->getCond2Flags() & COND2_POSSESSED) == 0);
        }
    }
    // The party is tested first, so if both sides fall together the result is not a plain victory.
    // With encountCount 2, clearing wave 0 gives the next wave and clearing wave 1 gives the win.
    if (partyAlive) {
        if (enemyAlive) {
            return kGoesOn;
        }
        return waveIndex + 1 < encountCount ? kNextWave : kWon;
    }
    // One reserve member who can still act is enough to carry on, unless either flag forbids the
    // change.
    if ((battleFlags & kNoReserveTakeOver) == 0 && (damageFlags & 0x1u) == 0) {
        for (const BattleCharWork* member : reserveParty) {
            if (!member->isIncapacitated(false) && (member->magicWork->getConditionFlags(false) & COND_PETRIFY) == 0) {
                return kReserveTakesOver;
            }
        }
    }
    return (battleFlags & kDefeatIsWin) != 0 ? kWon : kLost;
}

bool BattleProc::hasActiveOpponent() const {
    for (const BattleCharWork* c : chars) {
        const std::uint32_t first = c->magicWork->getConditionFlags(false);
        const std::uint32_t second = c->magicWork->getCond2Flags();
        // A possessed party member counts as an opponent here, just as judgeBattle does not count
        // it for the party.
        if ((c->isEnemy() || (second & COND2_POSSESSED) != 0) && !findCharInLists(c, true, true, true) &&
            (second & COND2_HIDDEN) == 0 && (first & 0xA0004000u) == 0) {
            return true;
        }
    }
    return false;
}

std::uint8_t BattleProc::countActiveFighters() const {
    std::uint32_t count = 0;
    for (const BattleCharWork* c : chars) {
        if (reserveParty.contains(c) || leftChars.contains(c) || excludedListC.contains(c) ||
            replacedChars.contains(c) || excludedListE.contains(c) || (c->stateFlags & BattleCharWork::kOffField) != 0 ||
            (c->workFlags & 0x2000000u) != 0 || c->isIncapacitated(false)) {
            continue;
        }
        ++count;
    }
    return static_cast<std::uint8_t>(count);
}

std::int32_t BattleProc::countEnemies(bool livingOnly) const {
    std::int32_t count = 0;
    for (const BattleCharWork* c : chars) {
        // Without livingOnly, fallen enemies are counted too.
        if (findCharInLists(c, false, true, true) || (livingOnly && c->isIncapacitated(false))) {
            continue;
        }
        if (c->chara != nullptr && c->chara->hasFlags(CharWork::kFlagInactive | CharWork::kFlagHidden)) {
            continue;
        }
        if (c->isEnemy() && (c->stateFlags & BattleCharWork::kAlternateForm) == 0) {
            ++count;
        }
    }
    return count;
}

bool BattleProc::isForcedStartKind5() const {
    if ((battleFlags & kForceStartKind5) != 0) {
        return true;
    }
    for (const BattleCharWork* c : chars) {
        if (c->isEnemy() && !findCharInLists(c, false, true, true) && (c->stateFlags & 0x20081000u) != 0) {
            return true;
        }
    }
    return false;
}

std::int32_t BattleProc::getStartKind() const {
    // The forced start outranks the encounter's own kind. Otherwise the numbers are not passed
    // straight through: kind 3 starts as 1, and an unknown kind as 0.
    if (encountKind == 5 || isForcedStartKind5()) {
        return 5;
    }
    switch (encountKind) {
    case 4: return 4;
    case 3: return 1;
    case 2: return 2;
    default: return 0;
    }
}
