/*
 * Picks the field character a mini-game works with, making a new one only when the map has none of
 * that id.
 */
#include "game/minigames/common/minigame_characters.h"

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/tables/text_tables.h"

namespace MinigameField {

std::uint16_t playerCharacterId() {
    KX3App* app = getApp();
    return app != nullptr && app->getWork(108) == 37 ? 29 : 0;
}

CharWork* borrowCharacter(FieldMap& field, std::uint16_t id, bool& created, const char* game) {
    // Cleared first so that the found and the failed paths both report false; true means the
    // character was made by this call.
    created = false;
    if (CharWork* found = field.findChara(id, 1); found != nullptr) {
        return found;
    }
    KX3App* app = getApp();
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    const NameTableData* row = names != nullptr ? names->findBaseEntry(id) : nullptr;
    // A missing app or name table also leaves the row null, so those cases end in the same log
    // line.
    if (row == nullptr) {
        frameworkLog(1, "%s: character %d is neither on the map nor in the name table\n", game, static_cast<int>(id));
        return nullptr;
    }
    const Zizuz::Math::Vector3 zero(0.0f, 0.0f, 0.0f);
    CharWork* made = field.createChara(row->m_model.text(), row->m_name.text(), id, zero, zero,
                                       Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f), -1.0f, -1.0f, 1, 1, 3, 8, true, 0, false);
    created = made != nullptr;
    return made;
}

}  // namespace MinigameField
