/*
 * Answers the command phase's questions about the valiant slots: which action a slot stands for,
 * whether a fighter can pay for it, and which element a fighter's quartz gives. The slot checks
 * build on slotAction and the fighter's AI work. The preview is a pair of action and slot that
 * endPreview resets to 0xFFFF and -1.
 */
#include "game/battle/hud/valiant_rage_mgr.h"

#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/missions/item_manager.h"
#include "game/tables/character_tables.h"
#include "game/tables/item_table.h"

std::uint16_t ValiantRageMgr::slotAction(std::uint32_t index) {
    if (index >= kSlots) {
        return 0xFFFF;
    }
    const KX3App* app = getApp();
    const std::int32_t extra = app != nullptr ? app->getWork(171) : 0;
    // Slots lie five ids apart and the work value shifts them all: index 2 with a work value of 3
    // gives 613.
    return static_cast<std::uint16_t>(600 + 5 * static_cast<std::int32_t>(index) + extra);
}

bool ValiantRageMgr::slotUsable(const BattleCharWork* character, std::uint32_t index) {
    if (character == nullptr) {
        return true;
    }
    const BattleActionRow* row = character->aiWork->findAction(slotAction(index));
    // An action the fighter does not have counts as usable, as does a null fighter above; the cost
    // decides for known actions alone.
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

std::uint8_t ValiantRageMgr::getMasterQuartzKind(const BattleCharWork* character) {
    const KX3App* app = getApp();
    if (character == nullptr || app == nullptr) {
        return 0;
    }
    // An alias id takes precedence. The element of the quartz in slot 0 wins, and the character
    // table's value serves when there is no such quartz or its element is 0.
    const std::uint16_t id =
        character->aliasCharId != BattleCharWork::kNoCharacter ? character->aliasCharId : character->getCharId();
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
