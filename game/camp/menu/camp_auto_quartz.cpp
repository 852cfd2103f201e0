// The Lumicore page's automatic quartz setting: the worn quartz upgraded
// along their chains, the empty slots filled by one of four priorities, or
// every quartz taken off.
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/camp/camp_char_stage.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/camp/menu/camp_stage_pages.h"
#include "game/draw/windows/list_menu.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/tables/item_table.h"
#include "game/tables/lumicore_tables.h"
#include "game/tables/text_tables.h"

namespace {

constexpr std::int32_t kQuestionText = 200;
constexpr std::int32_t kAllSlotsLockedText = 150;
// Offered only when the caller asks for it; pollAutoQuartzChoice leaves the quartz alone for this
// answer and hands the 7 back.
constexpr std::int32_t kExtraEntry = 7;
constexpr std::int32_t kUpgrade = 1;
constexpr std::int32_t kRemoveAll = 6;
constexpr std::uint16_t kSeQuartzSet = 35007;
constexpr std::uint8_t kQuartzCategory = 200;
// The automatic setting handles slots 2 to 8; slotElements is indexed from 0, hence the
// subtraction of this value there.
constexpr std::uint32_t kFirstQuartzSlot = 2;
constexpr std::uint32_t kSlots = 9;

ItemManager* quartzSetItems() {
    KX3App* app = CampMenuFlow::app();
    return app != nullptr ? app->getItemManager() : nullptr;
}

const LumicoreLineTable::LumicoreBaseData* boardOf(std::uint16_t character) {
    const KX3App* app = CampMenuFlow::app();
    const LumicoreLineTable* lines = app != nullptr ? app->getTables().lumicoreLine : nullptr;
    return lines != nullptr ? lines->findBase(character) : nullptr;
}

// Passed to lastOfUpgradeChain: a step counts only if the party holds one and canSetQuartz answers
// exactly 1 for the slot.
bool canSetHeld(const ItemManager& items, std::uint16_t id, std::uint16_t item, std::uint32_t slotNo) {
    return items.getPartyItemCount(item) > 0 && items.canSetQuartz(id, item, slotNo) == 1;
}

}  // namespace

bool CampCharStage::openAutoQuartzChoice(std::uint16_t character, bool extraEntry) {
    KX3App* app = CampMenuFlow::app();
    const ItemManager* items = quartzSetItems();
    if (app == nullptr || items == nullptr || character >= kCharacters) {
        return false;
    }
    static constexpr std::int32_t kChoices[6][2] = {{198, 1}, {193, 2}, {194, 3}, {195, 4}, {196, 5}, {201, 6}};
    ListMenuEntry entries[7];
    std::uint32_t count = 0;
    // Appends at count, so the extra entry, added first, heads the list; with the six choices it
    // fills the seven entries exactly.
    const auto add = [&entries, &count](std::int32_t text, std::int32_t value) {
        const char* shown = getSystemText(text);
        entries[count].text = const_cast<char*>(shown != nullptr ? shown : "");
        entries[count].value = value;
        ++count;
    };
    if (extraEntry) {
        add(202, kExtraEntry);
    }
    for (const auto& choice : kChoices) {
        add(choice[0], choice[1]);
    }
    std::uint32_t locked = 0;
    for (std::uint32_t slotNo = kFirstQuartzSlot; slotNo < kSlots; ++slotNo) {
        locked += items->checkQuartzLock(character, slotNo) ? 1 : 0;
    }
    // Refuses the list when all seven quartz slots (9 less 2) are locked; one unlocked slot is
    // enough to open it.
    if (locked >= kSlots - kFirstQuartzSlot) {
        CampMenuFlow::playSe(CampMenuFlow::kSeRefused);
        CampMenuFlow::showText(getSystemText(kAllSlotsLockedText));
        return false;
    }
    app->showChoices(getSystemText(kQuestionText), true, entries, count, false, nullptr, -1, -1);
    return true;
}

// Turns the list's answer into an action: 1 to 5 go to autoSetQuartz, which then works through the
// whole board, and 6 to removeAllQuartz. The answer is returned after the action too, so the
// caller can see what was chosen.
std::int32_t CampCharStage::pollAutoQuartzChoice(std::uint16_t character) {
    KX3App* app = CampMenuFlow::app();
    if (app == nullptr) {
        return -2;
    }
    const std::int32_t answer = app->getChoiceResult(true);
    if (answer == -1) {
        return answer;
    }
    if (answer == 0) {
        CampMenuFlow::playSe(CampMenuFlow::kSeDecide);
    } else if (answer >= kUpgrade && answer <= 5) {
        CampMenuFlow::playSe(kSeQuartzSet);
        autoSetQuartz(character, answer, false);
    } else if (answer == kRemoveAll) {
        CampMenuFlow::playSe(kSeQuartzSet);
        removeAllQuartz(character);
    }
    return answer;
}

// Goes over the board's slots twice in the order getBoardSlotList gives: first those with a
// nonzero slotElements entry, then all of them. With a fill, a slot set in the first pass is no
// longer empty and is passed over in the second. With stopAtFirst it ends at the first quartz set,
// in whichever pass.
void CampCharStage::autoSetQuartz(std::uint16_t character, std::int32_t kind, bool stopAtFirst) {
    KX3App* app = CampMenuFlow::app();
    const ItemManager* items = quartzSetItems();
    if (app == nullptr || items == nullptr || character >= kCharacters || kind < kUpgrade || kind > 5 ||
        boardOf(character) == nullptr) {
        return;
    }
    // Upgrade is -1; the fills take the priorities 0-3.
    const std::int32_t priority = kind == kUpgrade ? -1 : kind - 2;
    std::uint16_t order[kSlots];
    std::int16_t types[kSlots];
    std::int16_t lines[kSlots];
    (void)items->getBoardSlotList(character, order, types, lines);
    for (const bool lineOnly : {true, false}) {
        for (std::uint32_t n = kFirstQuartzSlot; n < kSlots; ++n) {
            if (order[n] < kFirstQuartzSlot || order[n] >= kSlots) {
                continue;
            }
            if (setBestQuartzInSlot(character, order[n], priority, lineOnly) && stopAtFirst) {
                // The early return needs its own refresh, since the one after the loops is not
                // reached.
                app->refreshCharacterStatus(character);
                return;
            }
        }
    }
    app->refreshCharacterStatus(character);
}

// Tries one slot and returns true only if a quartz was really set, which stopAtFirst in
// autoSetQuartz relies on. A negative priority upgrades the worn quartz; 0 to 3 fill an empty slot
// from the party's items.
bool CampCharStage::setBestQuartzInSlot(std::uint16_t character, std::uint32_t slotNo, std::int32_t priority,
                                        bool lineOnly) {
    KX3App* app = CampMenuFlow::app();
    ItemManager* items = quartzSetItems();
    const LumicoreLineTable::LumicoreBaseData* board = boardOf(character);
    if (app == nullptr || items == nullptr || board == nullptr || slotNo < kFirstQuartzSlot || slotNo >= kSlots) {
        return false;
    }
    // Slot 2 reads slotElements[0] and slot 8 reads slotElements[6]. A slot of level 0 is refused
    // in both passes.
    if ((lineOnly && board->slotElements[slotNo - kFirstQuartzSlot] == 0) ||
        items->getQuartzSlotLevel(character, slotNo) == 0) {
        return false;
    }
    const std::uint16_t worn = items->getQuartz(character, slotNo);
    std::uint16_t chosen = kEmptySlot;
    if (priority < 0) {
        if (worn == kEmptySlot) {
            return false;
        }
        chosen = CampStagePages::lastOfUpgradeChain(*items, character, worn, slotNo, canSetHeld);
    } else {
        if (worn != kEmptySlot) {
            return false;
        }
        std::uint16_t best = 0;
        const ItemList& held = items->area().partyItems;
        for (std::uint32_t n = 0; n < held.count(); ++n) {
            const std::uint16_t candidate = held[n].itemId;
            const ItemData* row = held[n].count != 0 ? items->getItemData(candidate) : nullptr;
            if (row == nullptr || ItemRow::category(*row) != kQuartzCategory) {
                continue;
            }
            const std::uint16_t value = getPriority(*row, candidate, static_cast<std::uint32_t>(priority));
            // A tie keeps the earlier item, and the first one canSetQuartz allows gets in even at
            // priority 0. With values 4, 9 and 9, all allowed, the second is chosen.
            if ((chosen == kEmptySlot || value > best) && items->canSetQuartz(character, candidate, slotNo) == 1) {
                chosen = candidate;
                best = value;
            }
        }
    }
    // Serves both paths: without an upgrade or a fitting item chosen is still kEmptySlot, and
    // setQuartz may refuse as well.
    if (chosen == kEmptySlot || !items->setQuartz(character, chosen, slotNo, false)) {
        return false;
    }
    app->setMarkedItem(chosen);
    return true;
}

void CampCharStage::removeAllQuartz(std::uint16_t character) {
    KX3App* app = CampMenuFlow::app();
    ItemManager* items = quartzSetItems();
    if (app == nullptr || items == nullptr || character >= kCharacters) {
        return;
    }
    for (std::uint32_t slotNo = kFirstQuartzSlot; slotNo < kSlots; ++slotNo) {
        const std::uint16_t worn = items->getQuartz(character, slotNo);
        // Empty slots are skipped, so kEmptySlot is never passed on as a marked item.
        if (worn == kEmptySlot) {
            continue;
        }
        app->setMarkedItem(worn);
        // A locked slot keeps its quartz.
        (void)items->unequipQuartz(character, slotNo, false, false);
    }
    app->refreshCharacterStatus(character);
}
