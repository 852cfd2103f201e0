// Fuzz target of the data-table reader: the input is registered as a memory
// file under every table's file name and every table class is built from it.
// Nothing may be read past the file, and no table may crash or hang. The
// game's own table set is then made from it too, and the inventory goes
// over the item rows it holds: items added, sorted, described and taken
// away again; enemy levels, level status and revisions over its status
// rows, the magic lookups and help texts over its magic rows; the shop
// screen opens every shop of its shop rows (without a field or a device)
// and builds every list kind with its marks and limits; the trial screen
// opens over its trial rows with their key items held and is stepped and
// drawn.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "framework/core/file_system.h"
#include "fuzz/fuzz_support.h"
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/menu/extra/trial_info_menu.h"
#include "game/menu/shop/shop_menu.h"
#include "game/missions/item_manager.h"
#include "game/missions/table_text_format.h"
#include "game/tables/help_attach_tables.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"
#include "game/tables/small_tables.h"
#include "game/tables/status_table.h"
#include "tests/game/tables/every_table.h"
#include "tools/tbl/tbl_writer.h"

namespace {

// The first status rows through the enemy levels and the level status the
// battle sets its fighters up from; the first magic rows through the
// lookups and help texts the battle and the menus use.
void throughTheStatusAndMagicRows(KX3App& app) {
    GameDataTables& tables = app.getTables();
    ItemManager* items = app.getItemManager();
    if (items == nullptr) {
        return;
    }
    if (StatusTable* status = tables.status) {
        const std::uint32_t rows = status->statusRows.count() < 32 ? status->statusRows.count() : 32;
        for (std::uint32_t n = 0; n < rows; ++n) {
            const StatusData& row = status->statusRows[n];
            const char* name = row.name.c_str();
            const std::uint16_t level = items->getEnemyLevel(name);
            (void)items->getScaledEnemyLevel(&row, level);
            items->setEnemyLevel(name, static_cast<std::uint16_t>(level + 7));
            KX3App::LevelStatus levelStatus;
            (void)app.getLevelStatus(name, items->getEnemyLevel(name), &levelStatus);
            StatusLevelStats stats;
            stats.level = level;
            status->applyLevelRevise(stats, &row);
            CharReviseValues revise;
            status->getCharRevise(name, revise);
            (void)status->findBurnResist(name);
        }
        status->clearCounters();
    }
    if (const MagicTable* magic = tables.magic) {
        const std::uint32_t rows = magic->magicRows.count() < 32 ? magic->magicRows.count() : 32;
        for (std::uint32_t n = 0; n < rows; ++n) {
            const MagicRow& row = magic->magicRows[n];
            const std::uint16_t id = row.action.id;
            (void)magic->find(id, row.action.variant, 0);
            (void)magic->findInCategoryList(35, id, 0, 0xFFFF);
            (void)magic->findSplitEffect(id);
            (void)magic->findBraveOrder(id);
            (void)ItemManager::getMagicIconId(&row);
            if (n < 16) {
                ComposedText text;
                items->getMagicHelpStr(id, &text, n % 2 == 0, n % 4);
            }
        }
    }
}

// Every shop title of the input opened, each list kind built and marked,
// the counters' limits of what the lists hold (the break-down's too), each
// page's frame, then closed again.
void throughTheShop(KX3App& app) {
    const ShopTable* shops = app.getTables().shop;
    if (shops == nullptr) {
        return;
    }
    ShopMenuScreen shop;
    shop.createUI();
    constexpr std::int32_t kKinds[] = {1, 2, 3, 6, 7, 8, 9, 10, 12, 14, 16, 17, 18};
    const std::uint32_t titles = shops->shops.count() < 8 ? shops->shops.count() : 8;
    for (std::uint32_t n = 0; n < titles; ++n) {
        shop.open(shops->shops[n].id, 0, 0.0f);
        if (!shop.isOpen()) {
            continue;
        }
        for (const std::int32_t kind : kKinds) {
            shop.setState(kind);
            shop.markUnavailableEntries(shop.m_uiShopItemList, true, kind == 16);
            shop.refreshTradeList(shop.m_uiShopItemList, true);
            shop.refreshMasterQuartzList(shop.m_uiShopItemList);
            const ListMenuEntry* entry = ShopMenuScreen::cursorEntry(shop.m_uiShopItemList);
            if (entry != nullptr) {
                (void)shop.getMaxBuyQuantity(static_cast<std::uint16_t>(entry->value));
                (void)shop.getMaxTradeQuantity(static_cast<std::uint16_t>(entry->value));
                (void)shop.getMaxBreakDownQuantity(static_cast<std::uint16_t>(entry->value));
            }
            shop.update(1.0f / 30.0f);
        }
        (void)shop.close();
    }
    (void)shop.release();
}

// The trial screen over the input's trial rows, the key items of the first
// sixteen held: its list, the members' checks, a few frames with the cursor
// moved down and the decide pressed, then deleted.
void throughTheTrials(KX3App& app) {
    GameDataTables& tables = app.getTables();
    ItemManager* items = app.getItemManager();
    if (tables.sCraftLv == nullptr || items == nullptr) {
        return;
    }
    const std::uint32_t rows = tables.sCraftLv->boxes.count() < 16 ? tables.sCraftLv->boxes.count() : 16;
    for (std::uint32_t n = 0; n < rows; ++n) {
        (void)items->addPartyItem(tables.sCraftLv->boxes[n].itemId, 1, false, false);
    }
    TrialInfoMenu menu;
    menu.open();
    for (const SCraftLvTable::SCraftLvBoxData* trial : menu.heldTrials) {
        (void)TrialInfoMenu::checkMembers(*trial);
    }
    for (std::uint32_t frame = 0; frame < 24; ++frame) {
        app.setActionHoldFrames(frame % 4 == 1 ? 14 : 2, frame % 8 == 5 ? 1 : 0);
        menu.update(1.0f / 60.0f);
        menu.render();
    }
    app.setActionHoldFrames(14, 0);
    app.setActionHoldFrames(2, 0);
    menu.destroy();
    for (std::uint32_t n = 0; n < rows; ++n) {
        items->subPartyItem(tables.sCraftLv->boxes[n].itemId, 1);
    }
}

// The first item rows through the inventory's own code, with the game's
// tables made from the input.
void throughTheInventory(KX3App& app) {
    GameDataTables& tables = app.getTables();
    tables.create();
    ItemManager* items = app.getItemManager();
    if (items != nullptr && tables.item != nullptr) {
        const std::uint32_t rows = tables.item->items.count() < 48 ? tables.item->items.count() : 48;
        for (std::uint32_t n = 0; n < rows; ++n) {
            const std::uint16_t id = tables.item->items[n].action.id;
            (void)items->addPartyItem(id, 3, n + 1 == rows, false);
            (void)items->isUniqueItem(id);
            (void)items->canReceiveItem(id, true, true);
            if (n < 16) {
                ComposedText text;
                items->getItemHelpStr(id, 0, &text);
            }
        }
        for (std::uint32_t n = 0; n < rows; ++n) {
            items->subPartyItem(tables.item->items[n].action.id, 3, n + 1 == rows);
        }
    }
    throughTheStatusAndMagicRows(app);
    throughTheShop(app);
    throughTheTrials(app);
    tables.destroy();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static KX3App app;
    static FuzzSupport::LinkedInputFolder folder("table_fuzz", TableTest::kEveryTableFile);
    static const bool started = (Zizuz::setTTYCallback(&sink), initFileSystem(), app.setFlag(1), true);
    (void)started;
    if (size > 1u << 20) {
        return 0;
    }
    if (!TblTool::writeFileBytes(folder.input, TblTool::Bytes(data, data + size))) {
        return 0;
    }
    for (const char* name : TableTest::kEveryTableFile) {
        loadMemoryFile((folder.path / (std::string(name) + ".tbl")).string().c_str(), 0, 1);
    }
    TableTest::buildEveryTable();
    // The DLC loader's step: the same file appended onto tables that hold it
    // already, so that the grown rows are indexed again.
    {
        ItemTable items;
        items.appendFrom("t_item");
        AttachEquipTable attach;
        attach.appendFrom("t_attach");
        DlcTable dlc;
        dlc.appendFrom("t_dlc");
        dlc.appendFrom("t_dlc");
        dlc.sortByOrder();
    }
    throughTheInventory(app);
    for (const char* name : TableTest::kEveryTableFile) {
        releaseMemoryFile((std::string(name) + ".tbl").c_str());
    }
    return 0;
}
