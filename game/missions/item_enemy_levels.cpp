// Enemy levels by name: the level override kept on an enemy's status row and
// the game's level bonus, capped at the level cap.
#include <algorithm>
#include <cstdint>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/tables/status_table.h"

namespace {

// Finds enemy levels through the status row of a given name and caps them at the app's maximum
// level. statusRowOf is the lookup for reading: a null table or an empty or unknown name gives
// nullptr, otherwise the pointer leads into the table itself.
StatusData* statusRowOf(StatusTable* table, const char* name) {
    std::int32_t index = -1;
    if (table == nullptr || name == nullptr || name[0] == '\0' || table->findByName(name, &index) == nullptr ||
        index < 0) {
        return nullptr;
    }
    return &table->statusRows[static_cast<std::uint32_t>(index)];
}

}  // namespace

std::uint16_t ItemManager::getEnemyLevel(const char* name) const {
    const StatusData* row = statusRowOf(m_app.getTables().status, name);
    if (row == nullptr) {
        return 0;
    }
    // Compared in 32 bits, so a large value is capped before it is narrowed to 16.
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(row->enemyLevel(), m_app.getMaxLevel()));
}

void ItemManager::setEnemyLevel(const char* name, std::uint16_t level) {
    if (StatusTable* table = m_app.getTables().status) {
        table->setMonsterLevel(name, level, m_app.getMaxLevel());
    }
}

// A null row, or one with flag 0x8000000, returns the level as passed, without the cap. Otherwise
// level 50 with an offset of 10 and a cap of 55 gives 55.
std::uint16_t ItemManager::getScaledEnemyLevel(const StatusData* row, std::uint16_t level) const {
    if (row == nullptr || (row->flags & 0x8000000u) != 0) {
        return level;
    }
    const std::uint16_t raised = static_cast<std::uint16_t>(level + m_app.getLevelOffset());
    const std::uint16_t cap = m_app.getMaxLevel();
    return raised < cap ? raised : cap;
}
