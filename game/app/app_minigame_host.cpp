/*
 * Answers the mini-games' questions from the application's state and passes their drawing on to
 * it. The object keeps nothing but the application reference, so each answer is looked up anew at
 * the call. The item manager, the field and the tables may be null, and the answer is then zero,
 * false or a null text.
 */
#include "game/app/app_minigame_host.h"

#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/text_tables.h"

std::int32_t AppMinigameHost::getModeWord() const { return m_app.getModeWord(); }

void AppMinigameHost::setModeWord(std::int32_t value) { m_app.setModeWord(value); }

bool AppMinigameHost::checkFlag(std::uint16_t flag) const { return m_app.checkFlag(flag); }

std::int32_t AppMinigameHost::getWork(std::uint32_t work) const { return m_app.getWork(work); }

std::uint32_t AppMinigameHost::getPartyItemCount(std::uint16_t item) const {
    const ItemManager* items = m_app.getItemManager();
    return items != nullptr ? items->getPartyItemCount(item) : 0;
}

bool AppMinigameHost::isPlayerRiding() const {
    const FieldScene* field = m_app.getFieldMap();
    return field != nullptr && field->isPlayerRiding();
}

bool AppMinigameHost::findItemIcon(std::uint16_t item, std::int32_t* icon) const {
    const ItemTable* table = m_app.getTables().item;
    const ItemData* row = table != nullptr ? table->find(item, 0) : nullptr;
    const ItemManager* items = m_app.getItemManager();
    // Both lookups are settled before anything is written, so a false answer leaves the caller's
    // icon as it was.
    if (row == nullptr || items == nullptr) {
        return false;
    }
    *icon = items->getItemIconId(row->action.category, row);
    return true;
}

const char* AppMinigameHost::findText(std::uint16_t id) const {
    const TextTable* table = m_app.getTables().text;
    return table != nullptr ? table->find(id) : nullptr;
}

float AppMinigameHost::measureTextWidth(const char* text, float size, std::int32_t) {
    float width = 0.0f;
    float height = 0.0f;
    // The measurement fills in both sizes at once; the height is dropped here.
    m_app.measureText(text, size, 0, &width, &height);
    return width;
}

void AppMinigameHost::drawText(float x, float y, const char* text, float size, float alpha, std::int32_t formatFlags) {
    // The packed colour is opaque white, so fading is left to the separate alpha argument.
    m_app.drawText(x, y, text, 0xFFFFFFFFu, 0.0f, alpha, size, 1.0f, 0xFF000000u, 0.0f, 0, false, false, nullptr,
                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1.0f, formatFlags);
}

void AppMinigameHost::drawIcon(std::int32_t icon, float x, float y, float width, float height, float scale) {
    float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    (void)m_app.drawIcon(icon, x, y, width, height, white, scale);
}
