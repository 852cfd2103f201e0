#include "game/battle/hud/valiant_rage_mgr.h"

#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"

std::uint16_t ValiantRageMgr::slotAction(std::uint32_t index) {
    if (index >= kSlots) {
        return 0xFFFF;
    }
    const KX3App* app = getApp();
    const std::int32_t extra = app != nullptr ? app->getWork(171) : 0;
    return static_cast<std::uint16_t>(600 + 5 * static_cast<std::int32_t>(index) + extra);
}

bool ValiantRageMgr::slotUsable(const BattleCharWork* character, std::uint32_t index) {
    if (character == nullptr) {
        return true;
    }
    const BattleActionRow* row = character->aiWork->findAction(slotAction(index));
    return row == nullptr || character->aiWork->canPayCost(row, nullptr, 0);
}

bool ValiantRageMgr::anySlotUsable(const BattleCharWork* character) {
    for (std::uint32_t slot = 0; slot < kSlots; ++slot) {
        if (slotUsable(character, slot)) {
            return true;
        }
    }
    return false;
}

void ValiantRageMgr::showShortcutPreview(std::uint16_t action, std::int32_t slot) {
    if (slot < 0 || slot >= static_cast<std::int32_t>(kSlots)) {
        return;
    }
    previewAction = action;
    previewSlot = slot;
}

void ValiantRageMgr::endPreview() {
    if (owner != nullptr) {
        owner->closeBattleMenu();
    }
    previewAction = 0xFFFF;
    previewSlot = -1;
}
