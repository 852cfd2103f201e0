/*
 * Finds a character's menu name through a chain of table lookups, each tried when its table is
 * loaded and the one before gave nothing, and draws it as one line of text. The name is looked up
 * again at every draw, so nothing here has to be told of a change.
 */
#include "game/ui/ui_chr_name.h"

#include "game/app/kx3_app.h"
#include "game/tables/status_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_draw.h"

const char* getCharacterDisplayName(std::int16_t id) {
    const KX3App* app = getApp();
    if (app == nullptr) {
        return nullptr;
    }
    const GameDataTables& tables = app->getTables();
    if (tables.nameChange != nullptr) {
        // Only rows with the second field set name a character in menus.
        if (const char* name = tables.nameChange->findName(id, 1); name != nullptr) {
            return name;
        }
    }
    if (tables.status != nullptr) {
        // An empty status name counts as none, so the name table still gets its turn.
        if (const StatusData* row = tables.status->find(id); row != nullptr && !row->name.empty()) {
            return row->name.text();
        }
    }
    return tables.name != nullptr ? tables.name->findName(id) : nullptr;
}

void drawCharacterName(std::int16_t id, float x, float y, const float* colour) {
    const char* name = getCharacterDisplayName(id);
    if (name == nullptr) {
        return;
    }
    const float alpha = colour != nullptr ? colour[3] : 1.0f;
    UIDraw::text(static_cast<float>(static_cast<std::int32_t>(x)), static_cast<float>(static_cast<std::int32_t>(y - 44.0f)),
                 name, 0xFFFFFFFFu, alpha, 34.0f, 1.0f, 0xA0201000u);
}
