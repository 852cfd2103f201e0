/*
 * Loads the table file, sorts its rows by kind into four arrays in a single pass, and drops the
 * file buffer. The lookups then search the filled arrays by id.
 */
#include "game/minigames/card/mg08_data_table.h"

#include "game/minigames/card/mg08_table_rows.h"

Mg08DataTable::Mg08DataTable() {
    LoadTableData(Mg08Rows::kFile);
    // The capacities are worked out from the loaded buffer, so this must follow the load and
    // precede the reading pass.
    resizeRecords(cards, Mg08Rows::kindCapacity(*this, m_bufferSize, "MG08Card"));
    resizeRecords(texts, Mg08Rows::kindCapacity(*this, m_bufferSize, "MG08Text"));
    resizeRecords(presetDecks, Mg08Rows::kindCapacity(*this, m_bufferSize, "MG08PresetDeck"));
    resizeRecords(chrList, Mg08Rows::kindCapacity(*this, m_bufferSize, "MG08ChrList"));
    std::uint32_t nextCard = 0;
    std::uint32_t nextText = 0;
    std::uint32_t nextDeck = 0;
    std::uint32_t nextChr = 0;
    TableRowReader rows(*this, "Mg08DataTable");
    bool reading = true;
    // A false result from takeRow ends the pass for all four kinds, not just for the kind being
    // read.
    while (reading && rows.next()) {
        const char* kind = rows.kind();
        if (tableKindMatches(kind, "MG08Card")) {
            reading = Mg08Rows::takeRow(rows, cards, nextCard, Mg08Rows::readCard);
        } else if (tableKindMatches(kind, "MG08Text")) {
            reading = Mg08Rows::takeRow(rows, texts, nextText, Mg08Rows::readText);
        } else if (tableKindMatches(kind, "MG08PresetDeck")) {
            reading = Mg08Rows::takeRow(rows, presetDecks, nextDeck, Mg08Rows::readPresetDeck);
        } else if (tableKindMatches(kind, "MG08ChrList")) {
            reading = Mg08Rows::takeRow(rows, chrList, nextChr, Mg08Rows::readChrList);
        }
        // Any other kind (the match's own rows among them) is stepped over
        // by its stored length.
    }
    releaseBuffer();
}

const Mg08CardData* Mg08DataTable::findCard(std::int32_t id) const {
    // The id is cut to 16 bits before the search, so 65537 looks up 1.
    const auto key = static_cast<std::int16_t>(id);
    return findRecord(cards, [key](const Mg08CardData& r) { return r.id == key; });
}

const char* Mg08DataTable::findText(std::int32_t id) const {
    const auto key = static_cast<std::int16_t>(id);
    const Mg08TextData* r = findRecord(texts, [key](const Mg08TextData& t) { return t.id == key; });
    // The pointer leads into the record itself, so no copy is made and the caller must not free
    // it.
    return r != nullptr ? r->text.text() : nullptr;
}
