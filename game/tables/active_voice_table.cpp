/*
 * Loads the chatter rows into an array that mirrors the table row by row, then answers lookups by
 * scanning it from the front. The constructor fills the entries in a single pass and nothing here
 * changes them afterwards. Where several rows fit a lookup, the earliest one wins, so the row
 * order of the table decides priority.
 */
#include "game/tables/active_voice_table.h"

ActiveVoiceTable::ActiveVoiceTable() {
    LoadTableData("t_active");
    resizeRecords(m_entries, rowCount());
    TableRowReader rows(*this, "ActiveVoiceTable");
    while (rows.next()) {
        // The entry is picked by row index, not by a running count, so a skipped row leaves a gap
        // and the later rows keep their positions.
        if (rows.rowIndex() >= m_entries.count() || !tableKindMatches(rows.kind(), "ActiveVoiceTableData", true)) {
            continue;
        }
        Entry& e = m_entries[rows.rowIndex()];
        // The reader hands out columns in sequence, so these reads have to stay in column order.
        e.group = rows.u16();
        e.lineId = rows.u16();
        e.order = rows.u16();
        rows.str(e.face);
        e.voice = rows.u16();
        e.speaker = rows.i16();
        rows.str(e.text);
        e.extraTime = rows.f32();
        e.volume = rows.f32();
        e.letterFlags = parseLetters(rows.view());
        e.lineFlags = rows.u16();
        e.playedFlag = rows.u16();
        e.doneFlag = rows.u16();
        e.requiredFlag = rows.u16();
        e.excludingFlag = rows.u16();
        e.kind = rows.u16();
    }
    releaseBuffer();
}

// Letters may come in any order and repeat; other characters are ignored and null gives 0. "FE"
// gives 0x08 | 0x01 = 0x09.
std::uint16_t ActiveVoiceTable::parseLetters(const char* text) {
    std::uint16_t flags = 0;
    for (std::uint32_t n = 0; text != nullptr && n < 16 && text[n] != '\0'; ++n) {
        switch (text[n]) {
        case 'E':
            flags |= kLetterE;
            break;
        case 'B':
            flags |= kLetterB;
            break;
        case 'O':
            flags |= kLetterO;
            break;
        case 'F':
            flags |= kLetterF;
            break;
        default:
            break;
        }
    }
    return flags;
}

std::uint32_t ActiveVoiceTable::priorityOf(const Entry& line) {
    return (line.letterFlags & kLetterF) != 0 ? 2 : (line.letterFlags & kLetterO) != 0 ? 1 : 0;
}

const ActiveVoiceTable::Entry* ActiveVoiceTable::findLine(std::uint16_t lineId) const {
    for (const Entry& e : m_entries) {
        // Empty entries carry id 0, so a search for 0 must not land on one of them.
        if (e.lineId == lineId && e.lineId != 0) {
            return &e;
        }
    }
    return nullptr;
}

const ActiveVoiceTable::Entry* ActiveVoiceTable::findGroupLine(std::uint16_t group, std::uint16_t order) const {
    for (const Entry& e : m_entries) {
        if (e.group == group && e.order == order && e.group != 0) {
            return &e;
        }
    }
    return nullptr;
}

const ActiveVoiceTable::Entry* ActiveVoiceTable::findForSpeaker(std::int32_t speaker, std::uint16_t kind) const {
    for (const Entry& e : m_entries) {
        // Both flags are asked on each call, so the same speaker and kind can yield another line
        // once a flag changes.
        if (e.group != 0 && e.speaker == speaker && e.kind == kind && requiredFlagPasses(e.requiredFlag) &&
            excludingFlagPasses(e.excludingFlag)) {
            return &e;
        }
    }
    return nullptr;
}
