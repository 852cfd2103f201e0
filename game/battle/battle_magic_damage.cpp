// The damage calculation as the controller forwards recorded and queued
// hits to it: the ordinary form from the prepared action and the owner's
// effective status, and the fixed-value form. Elements, criticals, guards
// and conditions of the full rules come with the battle rules; until then a
// blow deals the action's damage share of the owner's attack against half
// the target's defence, at least 1, and a cure effect heals instead.
#include <algorithm>

#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"

namespace {

constexpr std::uint16_t kDamageEffect = 1;
constexpr std::uint16_t kHealEffect = 20;

bool physicalAction(const MagicData& action) { return action.category != 20 && action.category != 21; }

}  // namespace

std::int32_t BattleMagic::damage(BattleCharWork* target, std::int32_t paramA, std::int32_t paramB,
                                 std::int32_t extra) {
    if (owner == nullptr || target == nullptr) {
        return 0;
    }
    KX3App::CharacterStatus mine;
    KX3App::CharacterStatus theirs;
    owner->getBattleStatus(mine);
    target->getBattleStatus(theirs);
    std::int32_t share = 100;
    bool heal = false;
    for (const MagicEffect& effect : action.effects) {
        if (effect.type == kDamageEffect && effect.values[0] > 0) {
            share = effect.values[0];
            break;
        }
        if (effect.type == kHealEffect) {
            share = effect.values[0];
            heal = true;
            break;
        }
    }
    share = share * (100 + extra) / 100 + paramA;
    const bool physical = physicalAction(action);
    const std::int32_t attack = physical ? mine.str : mine.ats;
    std::int32_t amount = attack * share / 100;
    if (heal) {
        amount = std::max(0, amount + paramB);
        target->addHP(amount);
        return -amount;
    }
    amount = std::max(1, amount - (physical ? theirs.def : theirs.adf) / 2 + paramB);
    amount = target->limitDamage(amount, false, &action);
    target->takeDamage(amount);
    return amount;
}

std::int32_t BattleMagic::damageFixed(BattleCharWork* target, std::int32_t value, std::int32_t extra) {
    if (target == nullptr) {
        return 0;
    }
    const std::int32_t amount = target->limitDamage(std::max(0, value + extra), false, &action);
    target->takeDamage(amount);
    return amount;
}

