// Fuzz target of the item manager's texts: the input's rows become the text,
// help, item, item-set and magic tables of an application (written as table
// files, read back by the game's tables); every item's help text in both
// variants, every magic's help text plain and embedded, and the effect text
// of every magic record are composed; each magic's name, taken as a mission
// text's template, is formatted with the values a limited mission asking
// for that magic fills; the brave-order banner's lines of every order
// record, and of every order effect kind with the rows' first values, are
// formatted from the text rows on both sides. Texts and counts come from
// the rows, so nothing may read past a record, a text or a result.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/item_text_input.h"
#include "game/app/kx3_app.h"
#include "game/battle/hud/ui_item_brave_order_eff.h"
#include "game/missions/item_manager.h"
#include "game/missions/mission_mgr.h"
#include "game/missions/mission_text_format.h"
#include "game/tables/help_attach_tables.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"
#include "game/tables/text_tables.h"

namespace {

// The process's game root: the tables read data/text/dat/*.tbl below it.
const std::filesystem::path& gameRoot() {
    static const std::filesystem::path root = [] {
        const std::filesystem::path path = FuzzSupport::scratchPath("item_text_fuzz");
        std::filesystem::create_directories(path / "data" / "text" / "dat");
        std::filesystem::current_path(path);
        return path;
    }();
    return root;
}

std::uint16_t idOf(const TblTool::Bytes& payload) {
    return payload.size() >= 2 ? static_cast<std::uint16_t>(payload[0] | (payload[1] << 8)) : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static KX3App* app = [] {
        Zizuz::setTTYCallback(&sink);
        (void)gameRoot();
        return new KX3App();
    }();

    std::vector<TblTool::Table> tables(ItemTextFuzz::tables().size());
    std::set<std::uint16_t> items;
    std::set<std::uint16_t> magic;
    std::size_t at = 0;
    while (at + 4 <= size) {
        const std::size_t table = data[at] % tables.size();
        const std::vector<std::string>& kinds = ItemTextFuzz::tables()[table].kinds;
        const std::string& kind = kinds[data[at + 1] % kinds.size()];
        std::size_t length = data[at + 2] | (data[at + 3] << 8);
        at += 4;
        length = length < size - at ? length : size - at;
        TblTool::Row row{kind, TblTool::Bytes(data + at, data + at + length), -1};
        at += length;
        if (table == 2) {
            items.insert(idOf(row.payload));
        } else if (table == 4 && kind == "magic") {
            magic.insert(idOf(row.payload));
        }
        tables[table].rows.push_back(std::move(row));
    }
    for (std::size_t table = 0; table < tables.size(); ++table) {
        const std::filesystem::path path =
            gameRoot() / "data" / "text" / "dat" / (std::string(ItemTextFuzz::tables()[table].file) + ".tbl");
        (void)TblTool::writeFileBytes(path.string(), TblTool::writeTable(tables[table]));
    }

    auto texts = std::make_unique<TextTable>();
    auto help = std::make_unique<ItemHelpTable>();
    auto itemRows = std::make_unique<ItemTable>();
    auto magicRows = std::make_unique<MagicTable>();
    GameDataTables& installed = app->getTables();
    installed.text = texts.get();
    installed.itemHelp = help.get();
    installed.item = itemRows.get();
    installed.magic = magicRows.get();

    ItemManager& manager = *app->getItemManager();
    ComposedText out;
    for (const std::uint16_t id : items) {
        for (std::uint16_t variant : {0, 1}) {
            manager.getItemHelpStr(id, variant, &out);
        }
    }
    for (const std::uint16_t id : magic) {
        manager.getMagicHelpStr(id, &out, false, 0xFFFF);
        manager.getMagicHelpStr(id, &out, true, 0);
        if (const MagicRow* row = magicRows->find(id)) {
            for (std::int32_t filter = 0; filter <= 2; ++filter) {
                (void)manager.buildEffectText(&row->action, out, false, filter);
            }
            (void)manager.buildEffectText(&row->action, out, true, 0);
        }
    }
    MissionMgr::LimitedMission general;
    general.id = 1;
    general.kind = 3;
    general.counts[0] = 3;
    MissionMgr::LimitedMissionState slot;
    slot.id = 1;
    char formatted[128];
    for (const std::uint16_t id : magic) {
        slot.arts = static_cast<std::int16_t>(id);
        MissionTextParams params;
        app->getMissionTracker().fillLimitedTextParams(slot, &general, params, 0);
        const MagicRow* row = magicRows->find(id);
        formatMissionText(formatted, sizeof formatted, row != nullptr ? row->action.name.text() : "", &params);
    }

    char line[512];
    for (const std::uint16_t id : magic) {
        const BraveOrderRecord* order = magicRows->findBraveOrder(id);
        for (std::uint32_t n = 0; order != nullptr && n < 2; ++n) {
            for (bool enemySide : {false, true}) {
                (void)UIItem_BraveOrderEff::formatEffectLine(order->effects[n], enemySide, line, sizeof line);
            }
        }
        const MagicRow* row = magicRows->find(id);
        for (std::uint16_t kind = 300; row != nullptr && kind <= 329; ++kind) {
            const BraveOrderRecord::Effect effect{kind, static_cast<std::uint32_t>(row->action.effects[0].values[0]),
                                                  static_cast<std::uint32_t>(row->action.effects[0].values[1])};
            (void)UIItem_BraveOrderEff::formatEffectLine(effect, (kind & 1) != 0, line, sizeof line);
        }
    }

    installed.text = nullptr;
    installed.itemHelp = nullptr;
    installed.item = nullptr;
    installed.magic = nullptr;
    return 0;
}
