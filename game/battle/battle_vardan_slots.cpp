// The giant-robot battle's partner slots as the AT bar uses them: the
// current slot, the partner that comes next, and the preview swap undone
// when a partner's own turn comes. The slot table's building and the
// partner displays come with the giant-robot battle mode.
#include "game/battle/battle_proc.h"

BattleCharWork* BattleProc::getCurrentPartner() const {
    return vardanSlotIndex < vardanSlotCount ? vardanSlots[vardanSlotIndex].partner : nullptr;
}

BattleCharWork* BattleProc::peekNextPartner() const {
    for (std::uint32_t step = 1; step <= vardanSlotCount; ++step) {
        const VardanSlot& slot = vardanSlots[(vardanSlotIndex + step) % vardanSlotCount];
        if (slot.partner != nullptr) {
            return slot.partner;
        }
    }
    return nullptr;
}

void BattleProc::clearPreviewForPartnerTurn() {
    partnerPreviewSwapped = 0;
    previewSavedChar = nullptr;
    previewPartner = nullptr;
}

void BattleProc::advanceVardanSlot(bool) {
    if (vardanSlotCount != 0) {
        vardanSlotIndex = (vardanSlotIndex + 1) % vardanSlotCount;
    }
}
