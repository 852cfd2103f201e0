// Small helpers the battle rules share: the item manager of the running
// application, the action categories the rules tell apart and a fighter's
// condition test.
#pragma once

#include <cstdint>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"

namespace BattleRules {

inline ItemManager* items() {
    KX3App* app = getApp();
    return app != nullptr ? app->getItemManager() : nullptr;
}

// Arts (20-22).
inline bool isArts(std::uint8_t category) { return category >= 20 && category <= 22; }
// Crafts (23 charged, 30, 31 S-crafts).
inline bool isCraft(std::uint8_t category) { return category == 23 || category == 30 || category == 31; }
// The group arts of the brave moves (category 33, ids 605-608).
inline bool isGroupArts(const MagicData& action) {
    return action.category == 33 && action.id >= 605 && action.id <= 608;
}

// Whether the fighter carries a condition of the mask in the list.
inline bool carries(const BattleCharWork* c, std::uint32_t mask, bool secondList) {
    return c != nullptr && c->magicWork != nullptr && (c->magicWork->getConditionFlags(secondList) & mask) != 0;
}

// Whether the battle's sight test (both points raised by 1) finds nothing
// in the way; true without a battle.
inline bool inSight(const BattleProc* battle, const Zizuz::Math::Vector3& from, const Zizuz::Math::Vector3& to) {
    if (battle == nullptr) {
        return true;
    }
    Zizuz::Math::Vector3 a = from;
    Zizuz::Math::Vector3 b = to;
    return !battle->testLineOfSight(nullptr, a, b);
}

}  // namespace BattleRules
