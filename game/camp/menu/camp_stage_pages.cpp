// The slot-list input the equipment and costume pages share.
#include "game/camp/menu/camp_stage_pages.h"

#include "game/app/kx3_app.h"
#include "game/camp/camp_char_stage.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/missions/item_manager.h"
#include "game/ui/ui_char_list.h"

namespace CampStagePages {

namespace {

// Turns pad input on the five slot rows into cursor moves, character switches and refusals, and
// looks up which team a character belongs to. The functions keep no state of their own: the cursor
// lives on the stage and the chosen character in its selector item. Each input function plays its
// own sound and reports the outcome for the caller to act on.
constexpr std::uint32_t kActionPrevious = 4;
constexpr std::uint32_t kActionNext = 5;
constexpr std::int32_t kLockedText = 150;

}  // namespace

std::int32_t teamNumberOf(const KX3App& app, std::uint16_t character) {
    for (std::uint32_t team = 9; team <= 11; ++team) {
        const CharacterList& members = app.getTeamList(team);
        const std::int32_t wanted = app.getWork(41 + team);
        // Clamped before the unsigned loop: -1 gives 0 and 12 gives 8. Without the lower bound a
        // negative count would turn into a huge one.
        const std::uint32_t n = wanted > 8 ? 8 : static_cast<std::uint32_t>(wanted > 0 ? wanted : 0);
        for (std::uint32_t k = 0; k < n && k < members.m_count; ++k) {
            if (members.m_ids[k] == character) {
                return static_cast<std::int32_t>(team);
            }
        }
    }
    return 0;
}

bool refuseLockedSlot(std::uint16_t id, std::uint32_t slot) {
    KX3App* app = CampMenuFlow::app();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    // The id is range-checked before the lock is asked for. Without an item manager nothing is
    // refused.
    if (items == nullptr || id >= CampCharStage::kCharacters || !items->isEquipSlotLocked(id, slot)) {
        return false;
    }
    CampMenuFlow::playSe(CampMenuFlow::kSeRefused);
    if (items->getEquip(id, slot) == CampCharStage::kEmptySlot) {
        char message[256];
        CampMenuFlow::formatText(message, sizeof message, kLockedText, "");
        (void)app->showSystemMessage(message, 3, true);
    }
    return true;
}

std::int32_t characterSwitch(CampCharStage& stage) {
    KX3App* app = CampMenuFlow::app();
    // Previous wins when both fire, since next is then not even polled.
    const bool previous = app != nullptr && app->isPadAction(kActionPrevious, 2, true);
    if (!previous && !CampMenuFlow::padRepeated(kActionNext)) {
        return -1;
    }
    auto* characters = dynamic_cast<UIItem_CharList*>(stage.slot(CampCharStage::kCharList));
    if (characters == nullptr || !(previous ? characters->previous() : characters->next())) {
        return -1;
    }
    CampMenuFlow::playSe(kSeSwitch);
    return previous ? 1 : 0;
}

bool moveSlotCursor(CampCharStage& stage) {
    static constexpr struct {
        std::uint32_t action;
        std::int32_t step;
        std::int32_t to;
    } kMoves[] = {{CampMenuFlow::kPadUp, 4, -1},
                  {CampMenuFlow::kPadDown, 1, -1},
                  {CampMenuFlow::kPadRight, 0, 4},
                  {CampMenuFlow::kPadLeft, 0, 0}};
    for (const auto& move : kMoves) {
        if (CampMenuFlow::padRepeated(move.action)) {
            stage.m_slotCursor = move.to >= 0 ? move.to : (stage.m_slotCursor + move.step) % 5;
            CampMenuFlow::playSe(CampMenuFlow::kSeCursor);
            return true;
        }
    }
    return false;
}

}  // namespace CampStagePages
