/*
 * Reads the rows of "t_mg07" into two record arrays and answers lookups by id from them. The
 * constructor sizes both arrays from the table's row counts, walks the rows once, gives each the
 * next free record of its kind and releases the loaded buffer at the end. Every read moves the row
 * reader on, so the fields must be read in the table's column order. The lookups return pointers
 * into the records, so these are valid only while the table object lives.
 */
#include "game/minigames/game07/mg07_table_data.h"

#include <cstdio>

#include "framework/core/text_helpers.h"

namespace {

constexpr const char* kOwner = "MG07TableData";

void overCount() {
    char line[1024];
    (void)std::snprintf(line, sizeof line, "%s", "MG07TableData():over the structure number.\n");
    frameworkLog(1, "%s", line);
}

// The next free record, or null after the over-count line.
template <class T>
T* take(Zizuz::PArray<T>& records, std::uint32_t& next) {
    T* record = takeRecord(records, next);
    if (record == nullptr) {
        overCount();
    }
    return record;
}

}  // namespace

MG07TableData::MG07TableData() {
    LoadTableData("t_mg07");
    resizeRecords(texts, kindRows(*this, "text_lst"));
    resizeRecords(characters, kindRows(*this, "MG07ChrData"));
    std::uint32_t nextText = 0;
    std::uint32_t nextChr = 0;
    TableRowReader rows(*this, kOwner);
    bool reading = true;
    while (reading && rows.next()) {
        if (tableKindMatches(rows.kind(), "text_lst")) {
            const auto id = rows.i16();
            const char* text = rows.view();
            if (rows.isCutShort()) {
                // A row whose text runs past it ends the table here.
                overCount();
                reading = false;
                break;
            }
            // A full array costs only this row: its fields have been read already, so the walk can
            // go on.
            if (Text* r = take(texts, nextText); r != nullptr) {
                r->used = true;
                r->id = id;
                r->text.assign(text);
            }
        } else if (tableKindMatches(rows.kind(), "MG07ChrData")) {
            // The row is read into a local first, so one that is cut short leaves no half-filled
            // record behind.
            Chr read;
            read.id = rows.i16();
            read.level = rows.i16();
            read.style = rows.i16();
            rows.str(read.portrait);
            rows.str(read.effect);
            read.voiceStart = rows.i16();
            read.voiceWin = rows.i16();
            read.voiceLose = rows.i16();
            read.unlockFlag = rows.u16();
            read.clearFlag = rows.u16();
            read.pickFlag = rows.u16();
            if (rows.isCutShort()) {
                overCount();
                reading = false;
                break;
            }
            if (Chr* r = take(characters, nextChr); r != nullptr) {
                // Set on the local, because the copy below replaces the whole record, its used
                // flag included.
                read.used = true;
                *r = read;
            }
        } else {
            // Rows are walked by their fields, so a row of another kind
            // cannot be stepped over: the rows from it on are left out.
            reading = false;
        }
    }
    releaseBuffer();
}

const MG07TableData::Chr* MG07TableData::findChr(std::int32_t id) const {
    // Both sides are compared as unsigned 16-bit values, so id 40000 matches a row that stores it
    // as -25536.
    const auto key = static_cast<std::uint16_t>(id);
    return findRecord(characters, [key](const Chr& r) { return static_cast<std::uint16_t>(r.id) == key; });
}

const char* MG07TableData::getText(std::int32_t id) const {
    const auto key = static_cast<std::uint16_t>(id);
    const Text* r = findRecord(texts, [key](const Text& t) { return static_cast<std::uint16_t>(t.id) == key; });
    return r != nullptr ? r->text.text() : nullptr;
}

bool MG07TableData::isExtraCharacter(std::int32_t id) {
    return id == 0 || id == 29 || id == 32 || id == 263 || id == 3925;
}
