// The valiant-rage controller's element lookup and damage correction.
#include "game/battle/valiant_rage_ctrl.h"

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/missions/item_manager.h"
#include "game/tables/character_tables.h"
#include "game/tables/item_table.h"

std::uint8_t ValiantRageCtrl::getMasterQuartzKind(const BattleCharWork* character) {
    const KX3App* app = getApp();
    if (character == nullptr || app == nullptr) {
        return 0;
    }
    const std::uint16_t id =
        character->aliasCharId != BattleCharWork::kNoCharacter ? character->aliasCharId : character->getCharId();
    // An id at or past the character count skips the quartz lookup and goes straight to the table,
    // as does a missing item manager.
    if (const ItemManager* items = app->getItemManager(); items != nullptr && id < KX3App::kCharacterCount) {
        const std::uint16_t quartz = items->getQuartz(id, 0);
        const ItemData* item = quartz != ItemManager::kNoItem ? items->getItemData(quartz) : nullptr;
        // Element 0 counts as no answer here, so a quartz without an element still lets the
        // character table decide.
        if (item != nullptr && item->action.element != 0) {
            return item->action.element;
        }
    }
    const CharDataTable* table = app->getTables().charData;
    const CharDataTable::CharData* row = table != nullptr ? table->find(id) : nullptr;
    // The cast keeps the low byte alone: a row value of 258 would come back as 2. A missing table
    // or row gives 0.
    return row != nullptr ? static_cast<std::uint8_t>(row->value) : 0;
}

std::int32_t ValiantRageCtrl::correctDamage(std::int32_t value) const { return value; }
