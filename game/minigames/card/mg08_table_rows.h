// The row walk the card game's two tables share: each reads the same file
// "t_mg08" and keeps its own row kinds, recognised by substring in a fixed
// order; rows of other kinds are stepped over by their stored length.
#pragma once

#include <cstdint>

#include "game/minigames/card/mg08_card_data.h"
#include "game/tables/data_table_base.h"

namespace Mg08Rows {

constexpr const char* kFile = "t_mg08";

// The header's count of a kind, never more than the file's rows nor than
// rows of that kind the file's bytes could hold.
std::uint32_t kindCapacity(const DataTableBase& table, std::uint32_t fileBytes, const char* kind);

// The level-1 line of a row that finds its kind's records full.
void logOverCount();
// The level-1 line of a row cut short by its stored length; the walk ends.
void logCutShort(const TableRowReader& rows);

void readCard(TableRowReader& rows, Mg08CardData& card);
void readText(TableRowReader& rows, Mg08TextData& text);
void readPresetDeck(TableRowReader& rows, Mg08PresetDeckData& deck);
void readChrList(TableRowReader& rows, Mg08ChrListData& entry);
void readEnemyAi(TableRowReader& rows, Mg08EnemyAiData& enemy);
void readTitle(TableRowReader& rows, Mg08TitleData& title);
void readCharMsg(TableRowReader& rows, Mg08CharMsgData& message);

// Reads one row into the kind's next free record, or into a scratch record
// when the records are full (so the row is still parsed, then dropped with
// the over-count line). False when the row was cut short: nothing is kept
// and the walk ends.
template <class T, class Read>
bool takeRow(TableRowReader& rows, Zizuz::PArray<T>& records, std::uint32_t& next, Read read) {
    T scratch;
    T* target = next < records.count() ? &records[next] : &scratch;
    read(rows, *target);
    if (rows.isCutShort()) {
        *target = T();
        logCutShort(rows);
        return false;
    }
    if (target == &scratch) {
        logOverCount();
    } else {
        target->used = true;
        ++next;
    }
    return true;
}

}  // namespace Mg08Rows
