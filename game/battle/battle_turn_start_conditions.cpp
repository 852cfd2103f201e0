// What a character's conditions do as its turn starts: the battle map's
// trap, the damage over time of poison, freeze, burn and hellfire on a
// basis held down for bosses, the HP and CP regeneration, the drain of a
// character taken in by another, the count-down of both lists, and the EP
// or CP the scenario grants the party. No difficulty correction applies.
#include <algorithm>

#include "game/app/kx3_app.h"
#include "game/battle/battle_condition_services.h"
#include "game/battle/battle_dead_check.h"
#include "game/battle/battle_map_gimmick.h"
#include "game/battle/battle_rule_helpers.h"
#include "game/battle/result/battle_result_manager.h"

namespace {

constexpr std::int64_t kEnemyBasis = 200000;
constexpr std::int64_t kEnemyRobotBasis = 180000;
constexpr std::uint16_t kEpGiftFlag = 816;
constexpr std::uint16_t kCpGiftFlag = 817;
constexpr std::int32_t kGift = 20;
constexpr std::uint32_t kEpGiftEffect = 1110;
constexpr std::uint32_t kCpGiftEffect = 1113;

// A slot that exists but has its active field at 0 does not count. The character's magicWork must
// not be null here; turnStartConditions checks that before its first call.
bool activeSlot(BattleCharWork* c, std::uint32_t kind, bool secondList) {
    const ConditionSlot* slot = c->magicWork->findConditionSlot(kind, secondList, false);
    return slot != nullptr && slot->active != 0;
}

// Reads the first list only and gives 0 for a slot that is not found. It does not look at the
// active field, so callers test activeSlot first.
std::int64_t slotValue(BattleCharWork* c, std::uint32_t kind) {
    const ConditionSlot* slot = c->magicWork->findConditionSlot(kind, false, false);
    return slot != nullptr ? slot->value : 0;
}

// b x randomIntRange(low, high) / 100.
std::int64_t tick(std::int64_t basis, std::uint32_t low, std::uint32_t high) {
    return basis * static_cast<std::int64_t>(randomIntRange(low, high)) / 100;
}

// Searches the fighters for the one whose takenIn list contains c and returns the first match, or
// null when nobody holds it.
BattleCharWork* holderOf(BattleProc* battle, const BattleCharWork* c) {
    if (battle == nullptr) {
        return nullptr;
    }
    for (BattleCharWork* other : battle->chars) {
        if (other != nullptr && other->magicWork != nullptr && other->magicWork->takenIn.contains(c)) {
            return other;
        }
    }
    return nullptr;
}

}  // namespace

// Runs the pass below on this work's owner. The result can be dropped because it is 0 on every
// path.
void BattleMagic::applyTurnEndConditions() { (void)turnStartConditions(owner); }

// Damage from all sources is summed in r and dealt once near the end, giving one popup and one
// death check. Healing and CP regeneration are applied at once, so they come before that damage.
std::int32_t BattleMagic::turnStartConditions(BattleCharWork* c) {
    if (c == nullptr || c->magicWork == nullptr) {
        return 0;
    }
    BattleProc* battle = c->battle;
    const bool vardan = battle != nullptr && battle->isVardanBattle();
    KX3App::CharacterStatus s;
    c->getBattleStatus(s);
    // A negative maximum is treated as 0, which leaves the percentage damage at 0.
    std::int64_t b = std::max(s.maxHp, 0);
    if (c->isEnemy()) {
        // An enemy with 1000000 maximum HP in a normal battle is counted as 200000, so a hellfire
        // roll of 50 costs it 100000 instead of 500000. Party members keep their full maximum as
        // basis.
        b = std::min(b, vardan ? kEnemyRobotBasis : kEnemyBasis);
    }
    std::int64_t r = 0;
    if (battle != nullptr && battle->mapGimmick != nullptr) {
        r += battle->mapGimmick->hitDamage(c, static_cast<std::int32_t>(b));
    }
    std::int32_t epGift = 0;
    std::int32_t cpGift = 0;
    const KX3App* app = getApp();
    if (!c->isEnemy() && app != nullptr) {
        // The two gifts exclude each other: with both flags set only the EP is granted. The effect
        // plays now, while the points are added after the damage.
        if (app->checkFlag(kEpGiftFlag)) {
            epGift = kGift;
            (void)playConditionEffect(c, kEpGiftEffect, "NODE_CENTER", 0);
        } else if (app->checkFlag(kCpGiftFlag)) {
            cpGift = kGift;
            (void)playConditionEffect(c, kCpGiftEffect, "NODE_CENTER", 0);
        }
    }
    // Each condition makes its own roll and adds to the sum. With a basis of 8000, poison at 10
    // and freeze at 12 give 800 + 960 = 1760.
    if (activeSlot(c, COND_POISON, false)) {
        r += tick(b, 10, 15);
    }
    if (activeSlot(c, COND_FREEZE, false)) {
        r += tick(b, 10, 15);
    }
    if (activeSlot(c, COND_BURN, false)) {
        r += vardan ? tick(b, 10, 15) : tick(b, 15, 20);
    }
    // Hellfire is kept in the second condition list, hence the true here; looked up in the first
    // list it would not be found.
    if (activeSlot(c, COND2_HELLFIRE, true)) {
        r += tick(b, 45, 55);
    }
    if (activeSlot(c, COND_HP_REGEN, false)) {
        // The slot's value is a percentage of the real maximum HP, not of the capped basis: 10
        // with 8000 maximum HP heals 800. The product is formed in 64 bits and clamped before the
        // cast.
        const std::int64_t heal = std::clamp<std::int64_t>(slotValue(c, COND_HP_REGEN) * s.maxHp / 100, 0, INT32_MAX);
        c->addHP(static_cast<std::int32_t>(heal));
        if (battle != nullptr) {
            battle->showPopup(c, 3, static_cast<std::int32_t>(heal), 0);
        }
    }
    if (activeSlot(c, COND_CP_REGEN, false)) {
        // Here the value is a plain number of CP, not a percentage.
        const std::int64_t gain = std::clamp<std::int64_t>(slotValue(c, COND_CP_REGEN), 0, INT32_MAX);
        // subCP takes a cost, so a negative amount adds points.
        c->subCP(static_cast<std::int32_t>(-gain));
        if (battle != nullptr) {
            battle->showPopup(c, 6, static_cast<std::int32_t>(-gain), 0);
        }
    }
    if (activeSlot(c, COND_CLING, false)) {
        BattleCharWork* holder = holderOf(battle, c);
        // A holder that carries vanish neither gains HP nor causes the loss; the same goes for a
        // character nobody holds.
        if (holder != nullptr && !BattleRules::carries(holder, COND_VANISH, false)) {
            const std::int64_t drained = std::clamp<std::int64_t>(slotValue(c, COND_CLING) * s.maxHp / 100, 0, INT32_MAX);
            holder->addHP(static_cast<std::int32_t>(drained));
            if (battle != nullptr) {
                battle->showPopup(holder, 3, static_cast<std::int32_t>(drained), 0);
                battle->refreshMiniMeters(holder, 0);
            }
            // The holder has been healed already; the held character's loss joins the other damage
            // and so passes through limitDamage with it.
            r += drained;
        }
    }
    // Counting down comes after all the reads above, so a condition that runs out now has still
    // acted this turn.
    tickConditions(c, 0, 0, false);
    tickConditions(c, 0, 0, true);
    r = std::clamp<std::int64_t>(r, INT32_MIN, INT32_MAX);
    // With no damage the popup, the death check and the result manager are skipped, but the gifts
    // below are still granted.
    if (r != 0) {
        const std::int32_t amount = c->limitDamage(static_cast<std::int32_t>(r), false, nullptr);
        c->takeDamage(amount);
        if (battle != nullptr) {
            battle->showPopup(c, 1, amount, 0);
            battle->refreshMiniMeters(c, 0);
        }
        deadCheck(c->magicWork, nullptr);
        // Done for an enemy that was dealt damage here, without asking whether it died.
        if (c->isEnemy() && battle != nullptr && battle->resultManager != nullptr) {
            battle->resultManager->setWinner(nullptr);
        }
    }
    if (epGift != 0) {
        c->subEP(-epGift);
        if (battle != nullptr) {
            battle->showPopup(c, 5, epGift, 0);
        }
    }
    if (cpGift != 0) {
        c->subCP(-cpGift);
        if (battle != nullptr) {
            battle->showPopup(c, 7, cpGift, 0);
        }
    }
    return 0;
}
