// The battle faces the tactics and link pages show.
#include <cstdio>

#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/asset_loader.h"
#include "framework/core/cluster_objects.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_item_list.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/camp/menu/camp_stage_pages.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_list.h"

using Zizuz::PRendering::PTexture2D;

// Looks for the face among those already loaded, then loads it into the first free entry. The menu
// keeps the texture until unloadBattleFaces, so callers must not unload it. The result is null for
// id -1, a character without a name row or model, a failed load, or when every entry is taken.
PTexture2D* CampMenu::loadBattleFace(std::int16_t id) {
    if (id == -1) {
        return nullptr;
    }
    for (const BattleFace& face : m_battleFaces) {
        if (face.texture != nullptr && face.package != 0 && face.character == id) {
            return face.texture;
        }
    }
    KX3App* app = CampMenuFlow::app();
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    const NameTableData* row = names != nullptr ? names->find(id) : nullptr;
    FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr;
    if (row == nullptr || loader == nullptr || row->m_model.c_str() == nullptr || row->m_model.c_str()[0] == '\0') {
        return nullptr;
    }
    char code[32] = {};
    getCharImageCode(nullptr, nullptr, id, code, sizeof code, true, false, false);
    char name[32];
    // The prefix takes 7 characters, leaving room for 24 of the code; snprintf cuts off anything
    // longer.
    std::snprintf(name, sizeof name, "I_BTLLF%s", code);
    for (BattleFace& face : m_battleFaces) {
        if (face.texture != nullptr || face.package != 0) {
            continue;
        }
        std::uint32_t group = 0;
        // A result other than 0 is a failure. The entry hasn't been written yet, so it stays free.
        if (loader->load(name, &group, nullptr, nullptr) != 0) {
            return nullptr;
        }
        face.package = static_cast<std::int32_t>(group);
        face.texture = findAssetObject<PTexture2D>(loader, name);
        face.character = id;
        if (face.texture == nullptr) {
            // A package without a picture is given back at once.
            (void)loader->unload(group, 0);
            // Emptying the entry frees it again, and the return below then gives null.
            face = BattleFace();
        }
        return face.texture;
    }
    return nullptr;
}

void CampMenu::unloadBattleFaces() {
    KX3App* app = CampMenuFlow::app();
    FAssetLoader* loader = app != nullptr ? app->getAssetLoader() : nullptr;
    for (BattleFace& face : m_battleFaces) {
        if (face.texture != nullptr && loader != nullptr) {
            // Deferred unloading is switched off for this one call and the loader's own setting is
            // put back afterwards.
            const bool deferred = loader->m_deferUnloads;
            loader->m_deferUnloads = false;
            (void)loader->unload(static_cast<std::uint32_t>(face.package), 0);
            loader->m_deferUnloads = deferred;
        }
        // Entries are emptied even without a loader. Panels still pointing at these textures must
        // not draw them after this.
        face = BattleFace();
    }
}
