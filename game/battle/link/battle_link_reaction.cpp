// The reaction roll of a link ability: whether a linked fighter answers
// its partner's or its foe's action with the ability this time.
#include <cstdint>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/tables/character_tables.h"

namespace {

constexpr std::uint32_t kReactionMark = 0x800;
constexpr std::uint32_t kHeld = 0x900057D2u;
constexpr std::uint32_t kHeld2 = 0x23030u;
constexpr std::uint32_t kLastPairId = 63;
constexpr std::uint32_t kDamagedThisAction = 0x40;

bool held(const BattleCharWork& c) {
    return c.magicWork != nullptr &&
           ((c.magicWork->getConditionFlags(false) & kHeld) != 0 || (c.magicWork->getConditionFlags(true) & kHeld2) != 0);
}

}  // namespace

bool BattleLinkMgr::checkLinkAbilityReaction(const BattleCharWork* character, std::uint16_t abilityId,
                                             std::uint32_t mode, bool partnerMustStand) const {
    if (character == nullptr || (character->workFlags & kReactionMark) == 0 || held(*character) ||
        character->isIncapacitated(true)) {
        return false;
    }
    const BattleCharWork* partner = getLinkPartner(character, true);
    if (partner == nullptr || (partnerMustStand && partner->isIncapacitated(true)) ||
        !hasLinkAbility(character, abilityId)) {
        return false;
    }
    const std::uint32_t a = character->getCharId();
    const std::uint32_t b = partner->getCharId();
    const std::uint8_t level = a > kLastPairId || b > kLastPairId ? 1 : getLinkLevel(a, b);
    const KX3App* app = getApp();
    const LinkAbilityTable* table = app != nullptr ? app->getTables().linkAbility : nullptr;
    std::int32_t rate = 0;
    if (mode == 0) {
        rate = 1000;
    } else if (mode == 1 && table != nullptr) {
        rate = static_cast<std::int32_t>(table->getRateA(level, partner->isPinch()) * 10.0f);
    } else if (mode == 2 && table != nullptr) {
        rate = static_cast<std::int32_t>(table->getRateB(level) * 10.0f);
    }
    const std::uint32_t roll = randomUint() % 1000;
    Zizuz::logPrintf(2, "checkLinkAbilityReaction(%d):chr(%s) linkLevel(%d) mode(%d): random(%.2f) < rate(%.2f)\n",
                     static_cast<int>(abilityId), character->statusRow.name.text(), static_cast<int>(level),
                     static_cast<int>(mode), roll / 10.0, rate / 10.0);
    return static_cast<std::int32_t>(roll) < rate;
}

bool BattleLinkMgr::checkLinkAbilityDamage(const BattleCharWork* character) const {
    const BattleCharWork* partner = character != nullptr ? getLinkPartner(character, true) : nullptr;
    if (partner == nullptr) {
        return false;
    }
    if ((partner->workFlags & kDamagedThisAction) != 0) {
        Zizuz::logPrintf(2, "checkLinkAbilityDamage：ダメージを受けた！\n");
        return true;
    }
    return false;
}
