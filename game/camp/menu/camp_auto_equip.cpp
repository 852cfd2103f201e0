// The equipment page's automatic choice: the worn items upgraded along their
// items' upgrade chains, the empty slots filled by one of four priorities,
// or the accessories taken off.
#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/app/game_data_tables.h"
#include "game/camp/camp_char_stage.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/camp/menu/camp_stage_pages.h"
#include "game/draw/windows/list_menu.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/tables/item_table.h"
#include "game/tables/text_tables.h"

namespace {

constexpr std::int32_t kTitleText = 191;
constexpr std::int32_t kLockedText = 150;
constexpr std::uint16_t kSeEquipped = 35017;
// Answer value of the last choice; it must match the 6 paired with text 199 in
// openAutoEquipChoice.
constexpr std::int32_t kRemoveAccessories = 6;
// Item category autoEquip looks for in each slot, indexed by slot number. Slots 3 and 4 share 192;
// they are the two removeAccessories empties.
constexpr std::uint8_t kSlotCategories[5] = {150, 190, 191, 192, 192};

ItemManager* itemManager() {
    KX3App* app = CampMenuFlow::app();
    return app != nullptr ? app->getItemManager() : nullptr;
}

// The test autoEquip hands to lastOfUpgradeChain: the party must hold at least one of the item,
// and canEquip must answer exactly 1.
bool canEquipHeld(const ItemManager& items, std::uint16_t id, std::uint16_t item, std::uint32_t slotNo) {
    return items.getPartyItemCount(item) > 0 && items.canEquip(id, item, slotNo, false) == 1;
}

// An item the choice put on or took off no longer counts as new.
void markSeen(std::uint16_t item) {
    KX3App* app = CampMenuFlow::app();
    if (app != nullptr && item < CampCharStage::kEmptySlot) {
        app->setMarkedItem(item);
    }
}

}  // namespace

namespace CampStagePages {

// Follows the quartzKind links from the worn item and returns the last one that accepts approves,
// or kEmptySlot if none is. A refused step does not end the walk: with worn 10 linking to 11, then
// 12, then 13, and only 12 accepted, the result is 12. The worn item itself is not tested, so it
// is never the result.
std::uint16_t lastOfUpgradeChain(const ItemManager& items, std::uint16_t id, std::uint16_t worn, std::uint32_t slotNo,
                                 ChainAccepts accepts) {
    const ItemData* row = items.getItemData(worn);
    const KX3App* app = CampMenuFlow::app();
    const ItemTable* table = app != nullptr ? app->getTables().item : nullptr;
    if (row == nullptr || table == nullptr) {
        return CampCharStage::kEmptySlot;
    }
    // The chain is the table's: a chain that comes back on itself, or runs
    // longer than the table has rows, ends where it is.
    const std::uint32_t limit = table->items.count();
    std::uint16_t visited[64];
    std::uint32_t seen = 0;
    std::uint16_t best = CampCharStage::kEmptySlot;
    std::uint32_t steps = 0;
    for (std::uint16_t next = row->quartzKind; next != CampCharStage::kEmptySlot; ++steps) {
        bool repeated = next == worn;
        for (std::uint32_t k = 0; k < seen; ++k) {
            repeated = repeated || visited[k] == next;
        }
        // Only the first 64 steps are remembered; a loop lying wholly beyond them is caught by the
        // row limit instead. Either way the best step found so far is still returned.
        if (repeated || steps >= limit) {
            Zizuz::logPrintf(1, "CampCharStage: the upgrade chain of item %d does not end (at %d)\n",
                             static_cast<int>(worn), static_cast<int>(next));
            break;
        }
        if (seen < 64) {
            visited[seen++] = next;
        }
        const ItemData* step = items.getItemData(next);
        if (step == nullptr) {
            break;
        }
        if (accepts(items, id, next, slotNo)) {
            best = next;
        }
        next = step->quartzKind;
    }
    return best;
}

}  // namespace CampStagePages

// Reads one of a row's four priority values, index 0 to 3. A category outside the five listed logs
// a line and gives 0; an index above 3 gives 0 without a line.
std::uint16_t getPriority(const ItemData& row, std::uint16_t item, std::uint32_t index) {
    const std::uint8_t category = ItemRow::category(row);
    if (category != 150 && category != 190 && category != 191 && category != 192 && category != 200) {
        Zizuz::logPrintf(1, "getPriority(): Only Quartz has a priority. ItemNo:%d\n", static_cast<int>(item));
        return 0;
    }
    return index <= 3 ? row.quartzValues[index] : 0;
}

bool CampCharStage::openAutoEquipChoice(std::uint16_t id) {
    KX3App* app = CampMenuFlow::app();
    const ItemManager* items = itemManager();
    if (app == nullptr || items == nullptr || id >= kCharacters) {
        return false;
    }
    std::uint32_t locked = 0;
    for (std::uint32_t slotNo = 0; slotNo < 5; ++slotNo) {
        locked += items->isEquipSlotLocked(id, slotNo) ? 1 : 0;
    }
    // Refused only when all five slots are locked; with four locked the list still opens.
    if (locked == 5) {
        CampMenuFlow::playSe(CampMenuFlow::kSeRefused);
        char message[256];
        CampMenuFlow::formatText(message, sizeof message, kLockedText, "");
        (void)app->showSystemMessage(message, 3, true);
        return false;
    }
    // Pairs of system text id and answer value. pollAutoEquipChoice acts on the value: 1 upgrades,
    // 2 to 5 fill by priority, 6 removes accessories.
    static constexpr std::int32_t kChoices[6][2] = {{192, 1}, {193, 2}, {194, 3}, {195, 4}, {196, 5}, {199, 6}};
    ListMenuEntry entries[6];
    for (std::uint32_t n = 0; n < 6; ++n) {
        const char* text = getSystemText(kChoices[n][0]);
        entries[n].text = const_cast<char*>(text != nullptr ? text : "");
        entries[n].value = kChoices[n][1];
    }
    app->showChoices(getSystemText(kTitleText), true, entries, 6, false, nullptr, -1, -1);
    return true;
}

std::int32_t CampCharStage::pollAutoEquipChoice(std::uint16_t id) {
    KX3App* app = CampMenuFlow::app();
    ItemManager* items = itemManager();
    if (app == nullptr || items == nullptr) {
        return -2;
    }
    const std::int32_t answer = app->getChoiceResult(true);
    if (answer == -1 || answer == -2) {
        return answer;
    }
    // The worn items are noted before the choice is carried out, because autoEquip and
    // removeAccessories change them and the preview below needs both the old and the new item of
    // each slot.
    std::uint16_t before[5] = {};
    for (std::uint32_t slotNo = 0; slotNo < 5 && id < kCharacters; ++slotNo) {
        before[slotNo] = items->getEquip(id, slotNo);
    }
    if (answer == 0) {
        CampMenuFlow::playSe(CampMenuFlow::kSeDecide);
    } else if (answer >= 1 && answer <= 5) {
        CampMenuFlow::playSe(kSeEquipped);
        autoEquip(id, answer);
    } else if (answer == kRemoveAccessories) {
        CampMenuFlow::playSe(kSeEquipped);
        removeAccessories(id);
    }
    for (std::uint32_t slotNo = 0; slotNo < 5 && id < kCharacters; ++slotNo) {
        updateStatusPreview(id, kEquipView, before[slotNo], items->getEquip(id, slotNo), slotNo);
    }
    return answer;
}

// Carries out kinds 1 to 5 slot by slot; another kind returns without a change. Each slot is set
// before the next is searched, so canEquip is asked about slot 4 after slot 3 has been dealt with.
void CampCharStage::autoEquip(std::uint16_t id, std::int32_t kind) {
    KX3App* app = CampMenuFlow::app();
    ItemManager* items = itemManager();
    const ItemTable* table = app != nullptr ? app->getTables().item : nullptr;
    if (items == nullptr || table == nullptr || id >= kCharacters || kind < 1 || kind > 5) {
        return;
    }
    for (std::uint32_t slotNo = 0; slotNo < 5; ++slotNo) {
        const std::uint16_t worn = items->getEquip(id, slotNo);
        if (kind == 1) {
            const std::uint16_t best = worn != kEmptySlot ? CampStagePages::lastOfUpgradeChain(
                                                                *items, id, worn, slotNo, canEquipHeld)
                                                          : kEmptySlot;
            if (best != kEmptySlot && items->setEquip(id, best, slotNo, false)) {
                markSeen(best);
            }
            continue;
        }
        // Fills never replace a worn item; only empty slots go further.
        if (worn != kEmptySlot || items->area().partyItems.count() == 0) {
            continue;
        }
        // The best of the party's items by the chosen priority; ties keep
        // the earlier one.
        const auto index = static_cast<std::uint32_t>(kind - 2);
        std::uint16_t chosen = kEmptySlot;
        std::uint16_t chosenPriority = 0;
        const ItemList& held = items->area().partyItems;
        for (std::uint32_t n = 0; n < held.count(); ++n) {
            const std::uint16_t candidate = held[n].itemId;
            const ItemData* row = held[n].count != 0 ? items->getItemData(candidate) : nullptr;
            if (row == nullptr || ItemRow::category(*row) != kSlotCategories[slotNo]) {
                continue;
            }
            // The index is the kind less 2, so kinds 2 to 5 compare quartzValues[0] to [3].
            const std::uint16_t priority = getPriority(*row, candidate, index);
            // The kEmptySlot test lets the first usable item in even with priority 0. A refusal by
            // canEquip leaves the choice as it was: with 5 accepted, 8 refused and 7 accepted in
            // that order, the 7 is chosen.
            if ((chosen == kEmptySlot || priority > chosenPriority) && items->canEquip(id, candidate, slotNo, false) == 1) {
                chosen = candidate;
                chosenPriority = priority;
            }
        }
        if (chosen != kEmptySlot && items->setEquip(id, chosen, slotNo, false)) {
            markSeen(chosen);
        }
    }
    if (app != nullptr) {
        app->refreshCharacterStatus(id);
    }
}

void CampCharStage::removeAccessories(std::uint16_t id) {
    KX3App* app = CampMenuFlow::app();
    ItemManager* items = itemManager();
    if (items == nullptr || id >= kCharacters) {
        return;
    }
    // Only slots 3 and 4 are touched, and the worn id is read before unequipItem so that it can
    // still be marked.
    for (std::uint32_t slotNo = 3; slotNo <= 4; ++slotNo) {
        if (const std::uint16_t worn = items->getEquip(id, slotNo); worn != kEmptySlot) {
            markSeen(worn);
            // A locked accessory stays where it is.
            (void)items->unequipItem(id, slotNo, false);
        }
    }
    if (app != nullptr) {
        app->refreshCharacterStatus(id);
    }
}
