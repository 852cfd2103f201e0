// Whether a linked fighter's link ability fires: the ability learned with
// its partner at their level, its kind not fired yet in this decision, and
// a roll in tenths of a percent against the rate of the pair's level.
#include <cstdint>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/tables/character_tables.h"

namespace {

// Tested on the character's own workFlags: without this bit checkLinkAbilityReaction gives up
// before it looks at the partner.
constexpr std::uint32_t kLinkReactionMark = 0x800;
constexpr std::uint32_t kDamagedThisAction = 0x40;
// An ability kind that may fire any number of times in a decision.
constexpr std::uint32_t kUnlimitedKind = 255;

// May return null, and the callers differ on it: hasLinkAbility then finds nothing learned, while
// claimLinkAbility treats the ability as one of unlimited kind.
const LinkAbilityTable* abilityTable() {
    const KX3App* app = getApp();
    return app != nullptr ? app->getTables().linkAbility : nullptr;
}

// The partner received an ailment in this action: walking the first-list
// slots whose kinds are among its bits, a slot counts for an abnormal
// condition (or, the last one, a seal) or a lowered stat.
bool receivedAilment(const BattleCharWork& partner) {
    const BattleMagic* work = partner.magicWork;
    if (work == nullptr || work->getConditionFlags(true) == 0) {
        return false;
    }
    std::uint32_t remaining = work->getConditionFlags(false);
    while (remaining != 0) {
        const ConditionSlot* slot = work->findConditionSlot(remaining, false, true);
        if (slot == nullptr) {
            return false;
        }
        // The slot's bits are cleared before it is judged, so remaining == 0 below means this was
        // the last one. With bits 0x8001 and a slot of kind 0x1, remaining becomes 0x8000 and the
        // walk goes on.
        remaining &= ~slot->kind;
        const bool counts = remaining == 0
                                ? (slot->kind & 0x3004u) != 0
                                : (slot->kind & 0x17FFu) != 0 || ((slot->kind & 0x1F8000u) != 0 && slot->value < 0);
        // A slot already waiting for removal does not count, but the walk goes on to the slots
        // after it.
        if (counts && slot->pendingRemoval == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool BattleLinkMgr::hasLinkAbility(const BattleCharWork* character, std::uint16_t abilityId) const {
    const BattleCharWork* partner = getLinkPartner(character, true);
    if (partner == nullptr) {
        return false;
    }
    // Id 0 asks merely whether there is a link partner, so neither the table nor the level is
    // consulted.
    if (abilityId == 0) {
        return true;
    }
    const LinkAbilityTable* table = abilityTable();
    if (table == nullptr) {
        return false;
    }
    const std::uint16_t id = linkIdOf(*character);
    const std::int32_t level = getLinkLevelOrOne(id, linkIdOf(*partner));
    for (const LinkAbilityTable::Ability& row : table->m_abilities) {
        // The row is matched by character, ability and level, not by partner. At link level 3 a
        // row of level 3 or lower counts and one of level 4 does not; a row of level 0 is refused
        // by the lower bound.
        if (row.used && row.chrId == static_cast<std::int16_t>(id) && row.linkLevel >= 1 && row.linkLevel <= level &&
            row.abilityId == abilityId) {
            return true;
        }
    }
    return false;
}

// This changes the link: a successful claim stores the ability's kind in usedAbilityKinds, and a
// later claim of the same kind is refused while it stays there. It does not test whether the
// ability is learned, so that check belongs before the call.
bool BattleLinkMgr::claimLinkAbility(const BattleCharWork* character, std::uint16_t abilityId) {
    BattleLink* link = findLink(character);
    if (link == nullptr) {
        return false;
    }
    const LinkAbilityTable* table = abilityTable();
    const LinkAbilityTable::AbilityText* text = table != nullptr ? table->findText(abilityId) : nullptr;
    std::uint32_t kind = kUnlimitedKind;
    if (text != nullptr && static_cast<std::uint32_t>(text->value) != kUnlimitedKind) {
        kind = static_cast<std::uint32_t>(text->value);
        if (link->hasUsedKind(kind)) {
            return false;
        }
        Zizuz::logPrintf(2, "★-----------リンクアビリティ発動チェック：%s:%s\n", character->getDisplayName(),
                         text->name.text());
    }
    // For a limited kind the test above has already returned, so this one matters for
    // kUnlimitedKind alone: it is stored once and claimed again without being refused. The result
    // of pushBack is ignored, so the claim stands even if the kind could not be stored.
    if (!link->hasUsedKind(kind)) {
        (void)link->usedAbilityKinds.pushBack(kind);
    }
    return true;
}

bool BattleLinkMgr::checkLinkAbilityReaction(const BattleCharWork* character, std::uint16_t abilityId,
                                             std::uint32_t mode, bool partnerMustStand) {
    if (character == nullptr) {
        return false;
    }
    const BattleLink* own = findLink(character);
    if ((own != nullptr && own->forced != 0) || (character->workFlags & kLinkReactionMark) == 0 || BattleLinkMgr::isBlocked(*character) ||
        character->isIncapacitated(true)) {
        return false;
    }
    const BattleCharWork* partner = getLinkPartner(character, true);
    if (partner == nullptr || (partnerMustStand && partner->isIncapacitated(true)) || !partner->canTakeLink()) {
        return false;
    }
    if (character->battle != nullptr && (character->battle->battleFlags & 1u) != 0) {
        return false;
    }
    // The order matters. An ability that is not learned stops at the first test and uses up no
    // kind, while a learned one is claimed before the roll, so its kind stays used even when the
    // roll fails.
    if (!hasLinkAbility(character, abilityId) || !claimLinkAbility(character, abilityId)) {
        return false;
    }
    const std::uint16_t a = linkIdOf(*character);
    const std::uint16_t b = linkIdOf(*partner);
    // Ids outside the level table are caught before the lookup and count as level 1.
    const std::uint8_t level = a >= kIds || b >= kIds ? 1 : getLinkLevel(a, b);
    const LinkAbilityTable* table = abilityTable();
    // The rate is in tenths of a percent and stays 0, which no roll can pass, for an unknown mode
    // or a missing table. Mode 0 gives 1000, which every roll from 0 to 999 passes. A table rate
    // of 12.5 becomes 125, so rolls 0 to 124 succeed.
    std::int32_t rate = 0;
    if (mode == 0) {
        rate = 1000;
    } else if (mode == 1 && table != nullptr) {
        rate = static_cast<std::int32_t>(table->getRateA(level, partner->isLowHp()) * 10.0f);
    } else if (mode == 2 && table != nullptr) {
        rate = static_cast<std::int32_t>(table->getRateB(level) * 10.0f);
    }
    const std::uint32_t roll = randomUint() % 1000;
    Zizuz::logPrintf(2, "checkLinkAbilityReaction(%d):chr(%s) linkLevel(%d) mode(%d): random(%.2f) < rate(%.2f)\n",
                     static_cast<int>(abilityId), character->getDisplayName(), static_cast<int>(level),
                     static_cast<int>(mode), roll / 10.0, rate / 10.0);
    return static_cast<std::int32_t>(roll) < rate;
}

// Looks at the partner's state, not the character's own, and claims nothing, so it can be asked
// repeatedly. Damage is tested first because it needs just one flag; the condition slots are
// walked only without it.
bool BattleLinkMgr::checkLinkAbilityDamage(const BattleCharWork* character) const {
    const BattleCharWork* partner = character != nullptr ? getLinkPartner(character, true) : nullptr;
    if (partner == nullptr) {
        return false;
    }
    if ((partner->workFlags & kDamagedThisAction) != 0) {
        Zizuz::logPrintf(2, "checkLinkAbilityDamage：ダメージを受けた！\n");
        return true;
    }
    if (receivedAilment(*partner)) {
        Zizuz::logPrintf(2, "checkLinkAbilityDamage：状態異常になった！\n");
        return true;
    }
    return false;
}
