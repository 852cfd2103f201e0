// Fuzz target of the endless dungeon's reward catalogue: the input's first
// bytes set the game state the rules read (the purchase counters, the work
// values of the upgrades, the seen count, work 182 and the unlock flags),
// the rest is read as t_infrf. Every row's level and price is asked, the
// list is built both ways and walked with every cursor and page move, and
// the reward menu lays its detail panel out, runs its gauge in the list and
// the result view and draws its value texts for every entry. A level past
// the table, a price the row does not hold, an entry the table lacks or a
// list longer than its rows shows here; nothing may be read past a row's
// arrays and every loop must end.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "framework/core/file_system.h"
#include "fuzz/fuzz_support.h"
#include "game/app/kx3_app.h"
#include "game/modes/infinity/screens/inf_rf_menu.h"
#include "game/modes/infinity/screens/ui_inf_rf_list.h"
#include "game/tables/inf_rf_table.h"
#include "tools/tbl/tbl_writer.h"

namespace {

constexpr const char* kNames[] = {"t_infrf"};
constexpr std::size_t kStateBytes = 24;
// The works the demo's and the seeds' upgrades keep their levels in.
constexpr std::uint32_t kFirstWork = 300;
constexpr std::uint32_t kWorks = 12;

using FuzzSupport::fail;

bool priceOfRow(const InfRFTable::InfRFData& row, std::uint16_t price) {
    if (price == UIItem_InfRFList::kNoPrice || price == 0) {
        return true;
    }
    for (const std::uint16_t p : row.prices) {
        if (p == price) {
            return true;
        }
    }
    for (const std::uint16_t c : row.costs) {
        if (c == price) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static KX3App app;
    static FuzzSupport::LinkedInputFolder folder("inf_rf_catalogue_fuzz", kNames);
    static const bool started = (Zizuz::setTTYCallback(&sink), initFileSystem(), true);
    (void)started;
    if (size < kStateBytes || size > 1u << 18 ||
        !TblTool::writeFileBytes(folder.input, TblTool::Bytes(data + kStateBytes, data + size))) {
        return 0;
    }
    loadMemoryFile((folder.path / "t_infrf.tbl").string().c_str(), 0, 1);
    delete app.getTables().infRf;
    app.getTables().infRf = new InfRFTable();
    releaseMemoryFile("t_infrf.tbl");
    const InfRFTable& table = *app.getTables().infRf;

    for (std::uint32_t n = 0; n < kWorks; ++n) {
        app.setWork(kFirstWork + n, static_cast<std::int8_t>(data[n]));
        app.setRewardPurchaseCount(1 + n, data[n] ^ data[kWorks + n % 6]);
    }
    app.setWork(UIItem_InfRFList::kSeenCountWork, static_cast<std::int16_t>(data[18] | data[19] << 8));
    app.setWork(182, data[20] & 1);
    for (std::uint32_t bit = 0; bit < 8; ++bit) {
        (data[21] >> bit & 1) != 0 ? app.setFlag(1300 + bit) : app.resetFlag(1300 + bit);
    }

    for (const InfRFTable::InfRFData& row : table.facilities) {
        if (table.getMaxLevel(row.id) > 9) {
            fail("a maximum level past nine");
        }
    }
    InfRFMenu menu;
    UIItem_InfRFList* list = UIItem_InfRFList::create(nullptr, nullptr);
    if (list == nullptr) {
        return 0;
    }
    (void)menu.browseItems.pushBack(list);
    menu.list = list;
    for (const InfRFTable::InfRFData& row : table.facilities) {
        if (list->getLevel(row.id) > 9) {
            fail("a level past nine");
        }
        // A repeated id is the first row's; a row the reader left unused
        // has none.
        const InfRFTable::InfRFData* first = table.find(row.id);
        if (first != nullptr && !priceOfRow(*first, list->getPrice(row.id))) {
            fail("a price the row does not hold");
        }
    }
    list->rebuild((data[20] & 2) != 0);
    list->rebuild((data[20] & 4) != 0);
    if (static_cast<std::uint32_t>(list->count) > table.facilities.count() || list->visibleRows > list->count ||
        list->top < 0 || list->cursorRow < 0 || (list->count != 0 && list->top + list->cursorRow >= list->count)) {
        fail("a list past its rows or a cursor off it");
    }
    for (std::int16_t j = 0; j < list->count; ++j) {
        if (table.find(list->order[static_cast<std::uint32_t>(j)]) == nullptr) {
            fail("an entry the table lacks");
        }
    }
    // Every entry under the cursor: the detail panel, both gauges and the
    // value texts.
    for (std::int32_t step = 0; step < list->count + 2; ++step) {
        const std::uint8_t move = data[22 + step % 2] >> (step % 4 * 2) & 3;
        switch (move) {
            case 0: list->cursorDown(step % 3 == 0); break;
            case 1: list->cursorUp(step % 3 == 0); break;
            case 2: list->pageDown(true); break;
            default: list->pageUp(false); break;
        }
        for (int n = 0; n < 20 && list->scrolling != 0; ++n) {
            (void)list->update(0.05f);
        }
        menu.state = InfRFMenu::kBrowse;
        menu.updateDetailPanel(step % 2 == 0 ? 0.0f : 0.1f);
        menu.updateLevelGauge(0.1f);
        menu.render();
        menu.state = InfRFMenu::kResultRunning;
        menu.resultPhase = static_cast<std::uint8_t>(1 + step % 2);
        menu.skipResult = step % 5 == 0;
        for (int n = 0; n < 4; ++n) {
            menu.updateLevelGauge(0.2f);
        }
        menu.render();
    }
    menu.resultPhase = 0;
    app.closeSystemMessage();
    menu.release();
    return 0;
}
