// Lists the mode builds from its table and its run: the lottery candidates
// of a kind, the lottery's characters, a character's three items and the
// raid party.
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/tables/maze_make_data_table.h"

namespace {

// Counts the matching rows, whether or not they got into the list.
constexpr std::uint32_t kGachaListCapacity = 512;

// The row's 16-bit value at a column, as the 28-byte row reads in halves.
std::uint32_t rowValue(const InfinityItemData& row, std::uint32_t column) {
    // The 32-bit rankMask fills two columns, low half first: 0x00030001 reads as 1 in column 9 and
    // 3 in column 10.
    switch (column) {
    case 0: case 1: case 2: case 3: case 4: case 5: return row.rankValues[column];
    case 6: return row.flags;
    case 7: return row.sub;
    case 8: return row.itemId;
    case 9: return row.rankMask & 0xFFFFu;
    case 10: return row.rankMask >> 16;
    case 11: return row.tail;
    default: return 0;
    }
}

}  // namespace

// Lists the used table rows that share a bit with kindBits, each with its number among those rows.
// The column says which value of the row is the index of its rate.
void Infinity::buildGachaCandidates(std::uint32_t kindBits, std::uint32_t column, Zizuz::PArray<InfinityDrawEntry>& out,
                                    bool excludeObtained) const {
    out.reset();
    if (m_run == nullptr || m_run->table == nullptr || m_run->app == nullptr) {
        return;
    }
    // Picks the obtained list to ask. With several of the three bits set the lowest wins, while
    // the row filter below still accepts a row for any bit of kindBits.
    const std::uint32_t array = (kindBits & 0x10u) != 0 ? 0 : (kindBits & 0x20u) != 0 ? 1 : (kindBits & 0x40u) != 0 ? 2 : 3;
    if (array == 3) {
        return;
    }
    const KX3App& app = *m_run->app;
    const ItemManager* items = app.getItemManager();
    const MazeMakeDataTable& table = *m_run->table;
    std::uint32_t n = 0;
    for (const InfinityItemData& row : table.items) {
        if (!row.used || (row.flags & kindBits) == 0) {
            continue;
        }
        // A rate row that is missing or disabled skips the row, not its number.
        const std::uint32_t rate = rowValue(row, column);
        // The bounds test comes first, so a rate index past the table only disables the row.
        const bool enabled = rate < table.itemRates.count() && table.itemRates[rate].rate != 0;
        // The number n is also the key of the obtained entry. If the second of three matching rows
        // is disabled, the others are still 0 and 2; counting only the listed rows would check the
        // wrong entries.
        if (enabled && items != nullptr && items->canReceiveItem(row.itemId, true, true) &&
            (!excludeObtained || !app.isLotteryEntryObtained(array, n))) {
            (void)out.pushBack({row.itemId, n});
        }
        // Reached for skipped rows too, so the search ends after 512 matching rows even if the
        // list is shorter. What was gathered so far stays in it.
        if (++n == kGachaListCapacity) {
            frameworkLog(1, "fix gacha list ippai!");
            return;
        }
    }
}

// Keeps the table's order and does not remove repeated ids. Without a run or a table the list
// comes back empty, not with its former content.
void Infinity::buildGachaCharaList(Zizuz::PArray<std::uint16_t>& out) const {
    out.reset();
    if (m_run == nullptr || m_run->table == nullptr) {
        return;
    }
    for (const InfinityGachaCharaData& row : m_run->table->gachaCharas) {
        if (row.used) {
            (void)out.pushBack(row.charId);
        }
    }
}

bool Infinity::getCharaItems(std::uint16_t chara, std::uint16_t& material, std::uint16_t& item2,
                             std::uint16_t& item3) const {
    // False without a run or a table, and the three outputs are then not written.
    return m_run != nullptr && m_run->table != nullptr && m_run->table->getChara(chara, material, item2, item3);
}

// Takes the first of the two raid parties and closes the gaps: an id, an empty slot and another id
// give a list of two.
void Infinity::fillPartyList(Zizuz::PArray<std::uint16_t>& out) const {
    out.reset();
    if (m_run == nullptr) {
        return;
    }
    for (const std::uint16_t id : m_run->maker.raidParties[0]) {
        if (id != MazeMaker::kNoChara) {
            (void)out.pushBack(id);
        }
    }
}
