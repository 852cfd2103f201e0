/*
 * Fills the records of the two casino tables from one data file and answers lookups in them. Each
 * constructor calls load with its own pair of kind names and a callback for its number rows, so
 * both classes walk the same file and keep different rows. Both the shared readers and the
 * callbacks can clear the reading flag; that ends the walk, and what earlier rows stored stays.
 */
#include "game/minigames/casino/casino_data_table.h"

#include <vector>

#include "game/minigames/card/mg08_table_rows.h"

namespace {

constexpr const char* kFile = "t_mgcasino";

// The reader hands out the next value on each call, so these reads have to stay in the row's
// column order; swapping two would put values in the wrong fields.
void readCharMsg(TableRowReader& rows, CasinoCharMsgData& message) {
    message.chrId = rows.i16();
    message.situation = rows.i16();
    rows.str(message.text);
    for (std::int16_t& voice : message.voices) {
        voice = rows.i16();
    }
}

void readText(TableRowReader& rows, CasinoTextData& text) {
    text.id = rows.i16();
    rows.str(text.text);
}

// A row of fixed 16-bit values (the medal rows): read whole, or not taken.
template <std::uint32_t N>
bool readValues(TableRowReader& rows, std::int16_t (&values)[N]) {
    // Read into a local copy first, so that a row cut short leaves the caller's values as they
    // were, either zeros or those of an earlier row.
    std::int16_t read[N];
    for (std::int16_t& value : read) {
        value = rows.i16();
    }
    if (rows.isCutShort()) {
        Mg08Rows::logCutShort(rows);
        return false;
    }
    for (std::uint32_t n = 0; n < N; ++n) {
        values[n] = read[n];
    }
    return true;
}

}  // namespace

// The template's body stands in this source file, so only code here can instantiate it; both
// constructors below do.
template <class ReadOwn>
void CasinoDataTable::load(const char* charMsgKind, const char* textKind, ReadOwn readOwn) {
    LoadTableData(kFile);
    resizeRecords(charMsgs, Mg08Rows::kindCapacity(*this, m_bufferSize, charMsgKind));
    resizeRecords(texts, Mg08Rows::kindCapacity(*this, m_bufferSize, textKind));
    std::uint32_t nextMsg = 0;
    std::uint32_t nextText = 0;
    TableRowReader rows(*this, "CasinoDataTable");
    bool reading = true;
    while (reading && rows.next()) {
        const char* kind = rows.kind();
        // The kinds in the order they are tested: lines, the table's own
        // number rows, hints.
        if (tableKindMatches(kind, charMsgKind)) {
            reading = Mg08Rows::takeRow(rows, charMsgs, nextMsg, readCharMsg);
        } else if (!readOwn(rows, kind, reading) && tableKindMatches(kind, textKind)) {
            reading = Mg08Rows::takeRow(rows, texts, nextText, readText);
        }
    }
    releaseBuffer();
}

const char* CasinoDataTable::findLine(std::int32_t chrId, std::int32_t situation) const {
    // The stored fields are 16 bits wide, so the arguments are narrowed to match; a number beyond
    // that range would wrap, 65537 being sought as 1.
    const auto chr = static_cast<std::int16_t>(chrId);
    const auto number = static_cast<std::int16_t>(situation);
    const CasinoCharMsgData* line =
        findRecord(charMsgs, [chr, number](const CasinoCharMsgData& m) { return m.chrId == chr && m.situation == number; });
    return line != nullptr ? line->text.text() : nullptr;
}

const char* CasinoDataTable::findHint(std::int32_t id) const {
    const auto key = static_cast<std::int16_t>(id);
    const CasinoTextData* hint = findRecord(texts, [key](const CasinoTextData& t) { return t.id == key; });
    return hint != nullptr ? hint->text.text() : nullptr;
}

Mg09DataTable::Mg09DataTable() {
    // One weight row per "MG09Prob" row, however many the file holds.
    std::vector<Mg09ProbData> weights;
    load("MG09CharMsg", "MG09Text", [this, &weights](TableRowReader& rows, const char* kind, bool& reading) {
        if (tableKindMatches(kind, "MG09Medal")) {
            // The last row in the file is the one in force.
            reading = readValues(rows, medals);
            return true;
        }
        if (tableKindMatches(kind, "MG09Prob")) {
            Mg09ProbData row;
            for (std::int32_t& weight : row.weights) {
                weight = rows.i32();
            }
            if (rows.isCutShort()) {
                Mg08Rows::logCutShort(rows);
                reading = false;
            } else {
                row.used = true;
                weights.push_back(row);
            }
            return true;
        }
        return false;
    });
    // When the resize fails the copy is skipped; probsFor checks against the array's own count.
    if (resizeRecords(probs, static_cast<std::uint32_t>(weights.size())) == Zizuz::ZE_RESULT_NO_ERROR) {
        for (std::uint32_t n = 0; n < probs.count(); ++n) {
            probs[n] = weights[n];
        }
    }
}

// A row's position among its kind is its win level: with three rows, levels 0 to 2 have weights
// and level 3 gives null.
const Mg09ProbData* Mg09DataTable::probsFor(std::uint32_t winLevel) const {
    return winLevel < probs.count() ? &probs[winLevel] : nullptr;
}

Mg10DataTable::Mg10DataTable() {
    load("MG10CharMsg", "MG10Text", [this](TableRowReader& rows, const char* kind, bool& reading) {
        if (tableKindMatches(kind, "MG10Medal")) {
            reading = readValues(rows, medals);
            return true;
        }
        if (tableKindMatches(kind, "MG10TrickLv")) {
            const std::int16_t level = rows.i16();
            if (rows.isCutShort()) {
                Mg08Rows::logCutShort(rows);
                reading = false;
            } else {
                // Stored only from a whole row; a later row replaces an earlier one.
                trickLevel = level;
            }
            return true;
        }
        return false;
    });
}
