/*
 * Works out the rules of a group move: which action each slot stands for, whether a character can
 * pay for it, and how the damage changes with the number of members. slotAction turns a slot into
 * an action id, slotUsable checks that action's cost, and anySlotUsable asks it slot by slot.
 * scaleDamage depends on rageChar and on the owner's list of rage characters; without a current
 * action of the right category the damage passes through unchanged. The rest keeps the shortcut
 * preview, finds a character's element and moves AP.
 */
#include "game/battle/hud/battle_valiant_mgr.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/missions/item_manager.h"
#include "game/tables/character_tables.h"
#include "game/tables/item_table.h"

namespace {

constexpr std::uint8_t kRageCategory = 33;
constexpr std::int64_t kFewestMembers = 5;

// Both ends belong to the range.
bool inRange(std::uint16_t id, std::uint16_t first, std::uint16_t last) { return id >= first && id <= last; }

// The share of the damage a group move loses with c members: 0.5 - 2.5 / c
// from five members on.
double memberCut(std::int64_t c) {
    // Also keeps a count of 0 away from the division below.
    if (c < kFewestMembers) {
        return 0.0;
    }
    // Five members give 1 - 100 / 200 * 2 = 0, ten give 1 - 150 / 200 = 0.25; the cut approaches
    // but never reaches one half.
    return std::max(0.0, 1.0 - 10.0 * static_cast<double>(c + 5) / (20.0 * static_cast<double>(c)));
}

// Takes 64 bits so that sums beyond the 32-bit range are limited before they are narrowed, not
// after.
std::int32_t clampDamage(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, INT32_MAX));
}

}  // namespace

// Slots are five ids apart and work value 171 picks the id within a slot: slot 1 with a value of 2
// gives 607. scaleDamage tests for these same ids. An index out of range gives 0xFFFF.
std::uint16_t BattleValiantMgr::slotAction(std::uint32_t index) {
    if (index >= kSlots) {
        return 0xFFFF;
    }
    const KX3App* app = getApp();
    const std::int32_t extra = app != nullptr ? app->getWork(171) : 0;
    return static_cast<std::uint16_t>(600 + 5 * static_cast<std::int32_t>(index) + extra);
}

// No character, or no row for the action, counts as usable; only a cost that cannot be paid
// refuses the slot. A character passed in must have its aiWork.
bool BattleValiantMgr::slotUsable(const BattleCharWork* character, std::uint32_t index) {
    if (character == nullptr) {
        return true;
    }
    const BattleActionRow* row = character->aiWork->findAction(slotAction(index));
    return row == nullptr || character->aiWork->canPayCost(row, nullptr, 0);
}

bool BattleValiantMgr::anySlotUsable(const BattleCharWork* character) {
    for (std::uint32_t slot = 0; slot < kSlots; ++slot) {
        if (slotUsable(character, slot)) {
            return true;
        }
    }
    return false;
}

void BattleValiantMgr::showShortcutPreview(std::uint16_t action, std::int32_t slot) {
    // A slot out of range leaves the preview already set as it was.
    if (slot < 0 || slot >= static_cast<std::int32_t>(kSlots)) {
        return;
    }
    previewAction = action;
    previewSlot = slot;
}

void BattleValiantMgr::endPreview() {
    if (owner != nullptr) {
        owner->closeBattleMenu();
    }
    // 0xFFFF and -1 stand for no preview, since 0 would be a valid slot.
    previewAction = 0xFFFF;
    previewSlot = -1;
}

std::uint8_t BattleValiantMgr::getCharElement(const BattleCharWork* character) {
    const KX3App* app = getApp();
    if (character == nullptr || app == nullptr) {
        return 0;
    }
    // An alias id, when set, replaces the character's own id in both lookups below.
    const std::uint16_t id =
        character->aliasCharId != BattleCharWork::kNoCharacter ? character->aliasCharId : character->getCharId();
    // The quartz in slot 0 decides first. If it is missing or has element 0, or the id lies beyond
    // the item manager's characters, the character table answers.
    if (const ItemManager* items = app->getItemManager(); items != nullptr && id < KX3App::kCharacterCount) {
        const std::uint16_t quartz = items->getQuartz(id, 0);
        const ItemData* item = quartz != ItemManager::kNoItem ? items->getItemData(quartz) : nullptr;
        if (item != nullptr && item->action.element != 0) {
            return item->action.element;
        }
    }
    const CharDataTable* table = app->getTables().charData;
    const CharDataTable::CharData* row = table != nullptr ? table->find(id) : nullptr;
    return row != nullptr ? static_cast<std::uint8_t>(row->value) : 0;
}

std::int32_t BattleValiantMgr::scaleDamage(std::int32_t damage) const {
    const BattleActionRow* action =
        rageChar != nullptr && rageChar->aiWork != nullptr ? rageChar->aiWork->current : nullptr;
    if (action == nullptr || action->data.category != kRageCategory || owner == nullptr) {
        return damage;
    }
    const std::uint16_t id = action->data.id;
    const std::int64_t c = owner->rageChars.count();
    const double r = memberCut(c);
    const std::int64_t a = damage;
    if (inRange(id, 600, 603)) {
        // The fraction is dropped from the cut, not the result: 1001 with ten members loses 250
        // and leaves 751.
        const auto cut = static_cast<std::int64_t>(static_cast<double>(a) * r);
        const std::int32_t result = clampDamage(a - cut);
        Zizuz::logPrintf(2, "│ %d人ヴァリアントアタックのダメージ補正 %d -> %d (-%d) (%f)\n", static_cast<int>(c),
                         static_cast<int>(damage), static_cast<int>(result), static_cast<int>(cut), r);
        return result;
    }
    if (inRange(id, 605, 608)) {
        // Each member beyond four adds a quarter, and the member cut then applies to the raised
        // sum: 1000 with eight members becomes 2000, loses 0.1875 of that, 375, and ends at 1625.
        // Fewer than four members make e negative and lower the damage.
        const std::int64_t e = a * (c - 4) / 4;
        const std::int64_t raised = a + e;
        Zizuz::logPrintf(2, "│ %d人ヴァリアントアーツのダメージ補正  %d (+ %d)\n", static_cast<int>(c),
                         static_cast<int>(std::clamp<std::int64_t>(raised, INT32_MIN, INT32_MAX)),
                         static_cast<int>(std::clamp<std::int64_t>(e, INT32_MIN, INT32_MAX)));
        return clampDamage(raised - static_cast<std::int64_t>(static_cast<double>(raised) * r));
    }
    return damage;
}

void BattleValiantMgr::addAp(std::int32_t amount) {
    KX3App* app = getApp();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (items == nullptr || amount == 0) {
        return;
    }
    if (amount < 0) {
        // Widened before the sign is turned, because -INT32_MIN does not fit in 32 bits.
        items->subAP(static_cast<std::uint32_t>(-static_cast<std::int64_t>(amount)));
    } else {
        // No more than the gauge holds: the counter is 16 bits wide.
        items->addAP(static_cast<std::uint32_t>(std::min<std::int32_t>(amount, items->getMaxAP())), false);
    }
}

bool BattleValiantMgr::updateRage(float) {
    rageChar = nullptr;
    rageStep = 0;
    return true;
}
