// The item and Lumicore pages as far as the camp menu itself runs them: each
// leaves on cancel (the item page closes the menu when the HUD's shortcut
// opened it), the item page steps through its tabs and rows. What a row
// offers comes with the pages' own screens. Also the battle faces the
// tactics and link pages show.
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

namespace {

using namespace CampMenuFlow;

// Actions 4 and 5 step through the item tabs.
constexpr std::uint32_t kPadPreviousTab = 4;
constexpr std::uint32_t kPadNextTab = 5;
constexpr std::uint16_t kSeTab = 35014;

std::int16_t leaveStageOnCancel(const CampMenu* menu) {
    if (menu != nullptr && cancelPressed(menu->m_uiBusy != 0)) {
        playSe(kSeCancel);
        return -1;
    }
    return 0;
}

}  // namespace

bool CampMenu::updateItemPage(float) {
    if (cancelPressed(m_uiBusy != 0)) {
        playSe(kSeCancel);
        if ((m_openFlags & kFromItemShortcut) != 0) {
            return false;
        }
        setPage(kMainPage);
        return true;
    }
    // The tabs and the rows; what a chosen row offers comes with the page's
    // own screens.
    auto* list = dynamic_cast<UIItem_List*>(m_uiPanels[CampItemList::kListPanel]);
    if (list == nullptr) {
        return true;
    }
    const bool previous = padRepeated(kPadPreviousTab);
    if (previous || padRepeated(kPadNextTab)) {
        playSe(kSeTab);
        const auto count = static_cast<std::int32_t>(list->menu.tabs.getVisibleCount());
        if (count > 0) {
            const auto current = static_cast<std::int32_t>(list->menu.tabs.current);
            list->menu.selectTab((current + (previous ? count - 1 : 1)) % count);
        }
        buildItemList(false, false, false);
        return true;
    }
    if (padRepeated(kPadUp)) {
        list->menu.cursorUp();
    } else if (padRepeated(kPadDown)) {
        list->menu.cursorDown();
    } else if (padRepeated(kPadLeft)) {
        list->menu.pageUp();
    } else if (padRepeated(kPadRight)) {
        list->menu.pageDown();
    } else {
        return true;
    }
    m_stage.placeCursorOn(list, CampStagePages::kCursorTime, 0.0f, 0.0f, 2, true);
    return true;
}

std::int16_t CampCharStage::updateLumicorePage(float) { return leaveStageOnCancel(m_ownerCamp); }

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
    std::snprintf(name, sizeof name, "I_BTLLF%s", code);
    for (BattleFace& face : m_battleFaces) {
        if (face.texture != nullptr || face.package != 0) {
            continue;
        }
        std::uint32_t group = 0;
        if (loader->load(name, &group, nullptr, nullptr) != 0) {
            return nullptr;
        }
        face.package = static_cast<std::int32_t>(group);
        face.texture = findAssetObject<PTexture2D>(loader, name);
        face.character = id;
        if (face.texture == nullptr) {
            // A package without a picture is given back at once.
            (void)loader->unload(group, 0);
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
            const bool deferred = loader->m_deferUnloads;
            loader->m_deferUnloads = false;
            (void)loader->unload(static_cast<std::uint32_t>(face.package), 0);
            loader->m_deferUnloads = deferred;
        }
        face = BattleFace();
    }
}
