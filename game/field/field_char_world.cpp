#include "game/field/field_char_world.h"

#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/tables/small_tables.h"

std::int32_t FieldCharWorld::getMountType(std::uint16_t chrId) const {
    const KX3App* app = m_field.getApp();
    const HorseTable* horses = app != nullptr ? app->getTables().horse : nullptr;
    const HorseTable::Record* row = horses != nullptr ? horses->find(chrId) : nullptr;
    return row != nullptr ? row->kind : -1;
}

bool FieldCharWorld::isEventRunning() const { return m_field.isEventScriptRunning(); }

bool FieldCharWorld::isBattleRunning() const { return m_field.isBattleRunning(); }

bool FieldCharWorld::isFootstepPlayer(const CharWork& character) const {
    return &character == m_field.getPlayerChara();
}

void FieldCharWorld::emitFootprint(CharWork& character, std::int32_t variant, std::int32_t foot, std::int32_t kind,
                                   std::int32_t runFlag, std::int32_t secondFlag) {
    m_field.emitFootprint(character, variant, foot, kind, runFlag, secondFlag);
}
