/*
 * Turns the raw rows of the card table into typed records, and bounds how many records a table
 * allocates. Each reader consumes its row's fields strictly in file order through the shared row
 * reader, without checking for the end itself; takeRow checks once afterwards and discards a row
 * that was cut short.
 */
#include "game/minigames/card/mg08_table_rows.h"

#include <cstring>

#include "framework/core/text_helpers.h"

namespace Mg08Rows {

// Keeps a damaged header from causing a huge allocation. For "MG08Title" the smallest row is 9 + 3
// = 12 bytes, so a 1200-byte file allows at most 100 records even if the header declares 5000.
std::uint32_t kindCapacity(const DataTableBase& table, std::uint32_t fileBytes, const char* kind) {
    // A row is at least its name, its NUL and its 16-bit length.
    const std::uint32_t fits = fileBytes / static_cast<std::uint32_t>(std::strlen(kind) + 3);
    const std::uint32_t declared = kindRows(table, kind);
    return declared < fits ? declared : fits;
}

void logOverCount() { frameworkLog(1, "%s", "MiniGame08::構造体件数をオーバーした。\n"); }

void logCutShort(const TableRowReader& rows) {
    frameworkLog(1, "MiniGame08: row %u (\"%s\") ends inside its fields; the rows after it are left out.\n",
                 static_cast<unsigned>(rows.rowIndex()), rows.kind());
}

// The order and width of these reads are the file's layout. Moving, adding or dropping one shifts
// every later field of the row, so the reserved value must still be read.
void readCard(TableRowReader& rows, Mg08CardData& card) {
    card.id = rows.i16();
    card.kind = rows.i16();
    card.element = rows.i16();
    rows.str(card.name);
    card.itemId = rows.i16();
    card.startMana = rows.i16();
    card.cost = rows.i16();
    card.attack = rows.i16();
    card.hp = rows.i16();
    card.reserved26 = rows.i16();
    card.range = rows.i16();
    rows.str(card.rangeText);
    card.haste = rows.i16();
    rows.str(card.hasteText);
    card.skillKind = rows.u16();
    rows.str(card.skillName);
    card.skillCost = rows.u16();
    card.skillPower = rows.i16();
    rows.str(card.skillText);
    card.passiveKind = rows.u16();
    card.passivePower = rows.i16();
    rows.str(card.passiveText);
    card.spellKind = rows.u16();
    card.spellParam = rows.i16();
    card.spellPower = rows.i16();
    card.spellPower2 = rows.i16();
    rows.str(card.spellText);
}

void readText(TableRowReader& rows, Mg08TextData& text) {
    text.id = rows.i16();
    rows.str(text.text);
}

void readPresetDeck(TableRowReader& rows, Mg08PresetDeckData& deck) {
    deck.presetId = rows.u8();
    deck.leaderId = rows.u8();
    // The byte count follows the array's size, so resizing the array also changes how much of the
    // row is consumed.
    rows.bytes(deck.cards, sizeof deck.cards);
}

void readChrList(TableRowReader& rows, Mg08ChrListData& entry) {
    entry.chrId = rows.i16();
    entry.showFlag = rows.i16();
    entry.markFlag = rows.i16();
    entry.nameFlag = rows.i16();
}

void readEnemyAi(TableRowReader& rows, Mg08EnemyAiData& enemy) {
    enemy.chrId = rows.i16();
    enemy.variant = rows.i16();
    enemy.targetMode = rows.i16();
    enemy.leaderFocus = rows.i16();
    enemy.swapCard1 = rows.i16();
    enemy.swapCard2 = rows.i16();
    enemy.leaderCardId = rows.i16();
    // Reads exactly as many ids as the record's deck holds.
    for (std::int16_t& card : enemy.deck) {
        card = rows.i16();
    }
}

void readTitle(TableRowReader& rows, Mg08TitleData& title) {
    title.chrId = rows.i16();
    title.heightOffset = rows.f32();
    title.distanceScale = rows.f32();
    for (TableString& motion : title.motions) {
        rows.str(motion);
    }
}

void readCharMsg(TableRowReader& rows, Mg08CharMsgData& message) {
    message.chrId = rows.i16();
    message.situation = rows.i16();
    message.reserved4 = rows.i16();
    rows.str(message.text);
    for (std::int16_t& voice : message.voices) {
        voice = rows.i16();
    }
}

}  // namespace Mg08Rows
