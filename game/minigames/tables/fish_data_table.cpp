/*
 * Builds the fishing table in two passes over the loaded rows: the first counts each kind to size
 * its array, the second copies the fields into records. A row passes through kindOf, then the size
 * check in holds, and only then take hands it a record, so a rejected row uses none up. The raw
 * buffer is released once the last row is read, and the lookups work on the arrays alone.
 */
#include "game/minigames/tables/fish_data_table.h"

#include <cstring>

#include "framework/core/text_helpers.h"

namespace {

constexpr const char* kOwner = "FishDataTable";

// The row's kind in the order the names are tested (a name holding another
// is found by the first that matches).
enum class Kind { RodBase, RodParts, Text, Chr, Voice, None };

// The names tested here must stay the same as those the constructor counts with, or an array is
// sized for one set of rows and filled from another.
Kind kindOf(const char* name) {
    if (tableKindMatches(name, "rod_base")) {
        return Kind::RodBase;
    }
    if (tableKindMatches(name, "rod_parts")) {
        return Kind::RodParts;
    }
    if (tableKindMatches(name, "text_lst")) {
        return Kind::Text;
    }
    if (tableKindMatches(name, "fish_chr")) {
        return Kind::Chr;
    }
    if (tableKindMatches(name, "fish_voice")) {
        return Kind::Voice;
    }
    return Kind::None;
}

// A row whose payload cannot hold its kind's fields is left out whole.
bool holds(const TableRowReader& rows, std::uint32_t size) {
    // A longer payload is accepted too; the bytes past the known fields are not read.
    if (rows.payloadLength() >= size) {
        return true;
    }
    frameworkLog(1, "%s(): row %u (\"%s\") holds %u bytes of the %u of its kind; left out.\n", kOwner,
                 static_cast<unsigned>(rows.rowIndex()), rows.kind(), static_cast<unsigned>(rows.payloadLength()),
                 static_cast<unsigned>(size));
    return false;
}

// The next free record, or null after the over-count line.
template <class T>
T* take(Zizuz::PArray<T>& records, std::uint32_t& next) {
    return takeCountedRecord(records, next, kOwner);
}

}  // namespace

FishDataTable::FishDataTable() {
    // The load comes first because the row counts below are taken from this table's loaded data.
    LoadTableData("t_fish");
    resizeRecords(texts, kindRows(*this, "text_lst"));
    resizeRecords(rods, kindRows(*this, "rod_base"));
    resizeRecords(rodParts, kindRows(*this, "rod_parts"));
    resizeRecords(voices, kindRows(*this, "fish_voice"));
    resizeRecords(characters, kindRows(*this, "fish_chr"));
    // One fill position per array, in the order rods, rod parts, texts, characters, voices, which
    // is not the order of the resizes above.
    std::uint32_t next[5] = {};
    TableRowReader rows(*this, kOwner);
    while (rows.next()) {
        switch (kindOf(rows.kind())) {
            case Kind::RodBase: {
                // The size is tested before a record is taken. The 18 bytes are the 2 of the id
                // and four floats of 4, read below in the order they are stored.
                RodBase* r = holds(rows, kRodBaseSize) ? take(rods, next[0]) : nullptr;
                if (r == nullptr) {
                    break;
                }
                r->used = true;
                r->id = rows.u16();
                r->wheelTurnTime = rows.f32();
                r->needleTurnTime = rows.f32();
                r->distanceScale = rows.f32();
                r->reelPower = rows.f32();
                break;
            }
            case Kind::RodParts: {
                RodParts* r = holds(rows, kRodPartsSize) ? take(rodParts, next[1]) : nullptr;
                if (r == nullptr) {
                    break;
                }
                r->used = true;
                r->kind = rows.u16();
                r->value = rows.f32();
                break;
            }
            case Kind::Text: {
                // The id and a text with its NUL, or the row is left out
                // (the reader reports a text cut short).
                if (!holds(rows, 3)) {
                    break;
                }
                const std::uint16_t id = rows.u16();
                const char* text = rows.view();
                // The cut-short state is asked after view has read the text and before a record is
                // taken, so a broken text leaves no half-filled record.
                FishText* r = rows.isCutShort() ? nullptr : take(texts, next[2]);
                if (r == nullptr) {
                    break;
                }
                r->used = true;
                r->id = id;
                r->text.assign(text);
                break;
            }
            case Kind::Chr: {
                // The 26 bytes are the id's 2 and six floats, three offsets followed by three
                // angles.
                FishChr* r = holds(rows, kChrSize) ? take(characters, next[3]) : nullptr;
                if (r == nullptr) {
                    break;
                }
                r->used = true;
                r->id = rows.u16();
                for (float& value : r->offset) {
                    value = rows.f32();
                }
                for (float& value : r->angles) {
                    value = rows.f32();
                }
                break;
            }
            case Kind::Voice: {
                FishVoice* r = holds(rows, kVoiceSize) ? take(voices, next[4]) : nullptr;
                if (r == nullptr) {
                    break;
                }
                r->used = true;
                r->chrId = rows.u16();
                r->situation = rows.u16();
                for (std::uint16_t& voice : r->voices) {
                    voice = rows.u16();
                }
                break;
            }
            // Rows of other kinds are passed over without a log line.
            case Kind::None:
                break;
        }
    }
    releaseBuffer();
}

const FishDataTable::FishChr* FishDataTable::findChr(std::uint16_t id) const {
    return findRecord(characters, [id](const FishChr& r) { return r.id == id; });
}

// An unknown id gives null and not an empty text, so callers need to test the result.
const char* FishDataTable::getText(std::uint16_t id) const {
    const FishText* r = findRecord(texts, [id](const FishText& t) { return t.id == id; });
    return r != nullptr ? r->text.text() : nullptr;
}
