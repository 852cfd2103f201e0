// The battle's statistics counters with the achievements they unlock, and
// the party's pinch with its hysteresis.
#include <algorithm>

#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/camp/mission_conditions.h"

namespace {

constexpr std::uint32_t kRecordMax = 999999;
constexpr std::uint32_t kBattlesWon = 1;
constexpr std::uint32_t kBattleMissionEvent = 13;
constexpr std::uint32_t kPinchBonus = 7;

// One row ties a counter's index to the count that unlocks a trophy. A counter may have several
// rows, as counter 1 has for 100, 500 and 1500.
struct Achievement {
    std::uint32_t counter;
    std::uint32_t threshold;
    std::uint32_t trophy;
};

constexpr Achievement kAchievements[] = {
    {1, 100, 18},  {1, 500, 19},  {1, 1500, 20}, {10, 100, 22}, {11, 800, 25}, {12, 500, 27}, {13, 100, 28},
    {14, 50, 29},  {15, 100, 30}, {17, 100, 31}, {18, 50, 33},  {19, 100, 32}, {20, 100, 34},
};

// The members at or below the share of their maximum HP, counted as the
// whole party when the party's summed HP lies at or below that share of
// its summed maximum; the members down.
struct PinchCount {
    std::uint32_t low = 0;
    std::uint32_t down = 0;
};

PinchCount countPinch(const BattleCharList& members, std::uint32_t percent) {
    PinchCount count;
    std::int64_t hp = 0;
    std::int64_t maxHp = 0;
    for (const BattleCharWork* member : members) {
        BattleCharWork::CharacterStatus status;
        member->getBattleStatus(status);
        // A member with no HP left counts as down and as low.
        count.down += status.hp <= 0 ? 1 : 0;
        // The product is formed in 64 bits and the division rounds down: with a maximum of 1234
        // and 20 percent the limit is 246, so 246 HP is low and 247 is not.
        count.low += status.hp <= std::int64_t{status.maxHp} * percent / 100 ? 1 : 0;
        hp += status.hp;
        maxHp += status.maxHp;
    }
    // Two members of 1000 maximum HP with 0 and 400 left sum to 400 of 2000, so at 20 percent both
    // count as low though one stands above its own limit.
    if (hp <= maxHp * percent / 100) {
        count.low = members.count();
    }
    return count;
}

}  // namespace

void BattleProc::countBattleRecord(std::uint32_t index) {
    if (index >= kRecordCount) {
        return;
    }
    std::uint32_t& counter = battleRecords[index];
    // The counter stops at 999999, but the steps below still run for each call.
    if (counter < kRecordMax) {
        ++counter;
    }
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    for (const Achievement& a : kAchievements) {
        // Each row reached is unlocked again on every count: at 500, counter 1 asks for trophies
        // 18 and 19.
        if (a.counter == index && counter >= a.threshold) {
            app->unlockTrophy(a.trophy);
        }
    }
    if (index == kBattlesWon) {
        notifyMissionEvent(app->getMissionTracker(), kBattleMissionEvent, static_cast<std::int32_t>(counter & 0xFFFF));
        if (Infinity* mode = app->getInfinity()) {
            mode->countBattle();
        }
    }
}

void BattleProc::updatePinch() {
    const std::uint32_t members = activeParty.count();
    // Half is rounded up: 2 of 3 members, 2 of 4, 1 of 1.
    const std::uint32_t half = (members + 1) / 2;
    const PinchCount entering = countPinch(activeParty, 20);
    // The first test keeps an empty party out, for which low == members would hold as 0 == 0.
    if ((entering.low != 0 || entering.down != 0) && (entering.low == members || entering.down >= half)) {
        battleFlags |= kPinch;
    }
    const PinchCount leaving = countPinch(activeParty, 60);
    // Leaving is measured at 60 percent, entering at 20. A party with everyone at 40 percent
    // therefore keeps the flag it has, and small changes of HP around one limit do not switch it
    // back and forth.
    if (leaving.low < members && leaving.down < half) {
        battleFlags &= ~kPinch;
    }
    if (resultManager != nullptr) {
        BattleResultTacticalBonus& bonuses = *resultManager->tacticalBonusPanel;
        const BattleResultTacticalBonus::BonusRecord* bonus = bonuses.getBonus(kPinchBonus);
        // During the pinch the bonus is cleared at each update; outside it the event is counted
        // while held is 0.
        if ((battleFlags & kPinch) != 0) {
            bonuses.clearHeld(kPinchBonus);
        } else if (bonus != nullptr && bonus->held == 0) {
            bonuses.countEvent(kPinchBonus, false);
        }
    }
}
