/*
 * Lays out a save slot file in memory as one zeroed block of equal records, where the slot number
 * alone decides a record's place. The sample maker draws slots, texts and times from a small
 * seeded generator, collects them as entries and passes them on to the table builder, which does
 * all the byte layout. Entries are written in the order given.
 */
#include "tools/save/save_slot_tool.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/app/save_slot_files.h"

namespace SaveTool {

namespace {

void putText(std::uint8_t* field, std::uint32_t size, const std::string& text) {
    // At most size - 1 bytes are copied, so in a zeroed field the last byte remains as the closing
    // NUL. The size must be at least 1, or the subtraction would wrap.
    std::memcpy(field, text.data(), std::min<std::size_t>(text.size(), size - 1));
}

}  // namespace

Bytes makeSlotTable(const std::vector<SlotEntry>& entries) {
    Bytes table(kSaveSlotFileSize, 0);
    for (const SlotEntry& entry : entries) {
        // An entry outside the table is skipped without notice, which keeps the record pointer
        // below inside the block.
        if (entry.slot >= static_cast<std::uint32_t>(kSaveSlotCount)) {
            continue;
        }
        std::uint8_t* record = table.data() + std::size_t{kSaveSlotRecordSize} * entry.slot;
        // Two entries may name the same slot. Clearing the record first lets the later one replace
        // the earlier without leaving the tail of a longer text.
        std::memset(record, 0, kSaveSlotRecordSize);
        putText(record + kSaveSlotTitleOffset, kSaveSlotTitleSize, entry.title);
        putText(record + kSaveSlotSubtitleOffset, kSaveSlotSubtitleSize, entry.place);
        putText(record + kSaveSlotDetailOffset, kSaveSlotDetailSize, entry.detail);
        for (int n = 0; n < 8; ++n) {
            // Low byte first: the year 2024 is 0x07E8 and is stored as E8 07.
            record[kSaveSlotTimeOffset + 2 * n] = static_cast<std::uint8_t>(entry.time[n]);
            record[kSaveSlotTimeOffset + 2 * n + 1] = static_cast<std::uint8_t>(entry.time[n] >> 8);
        }
    }
    return table;
}

Bytes makeSampleSlotTable(std::uint32_t seed, std::uint32_t count) {
    std::vector<SlotEntry> entries;
    std::uint32_t state = seed * 2654435761u + 1;
    // Gives 0 to range - 1 and advances the captured state on each call, so adding or moving a
    // call changes the values drawn after it.
    auto next = [&state](std::uint32_t range) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    };
    for (std::uint32_t n = 0; n < count && n < static_cast<std::uint32_t>(kSaveSlotCount); ++n) {
        SlotEntry entry;
        entry.slot = next(static_cast<std::uint32_t>(kSaveSlotCount));
        char text[64];
        std::snprintf(text, sizeof text, "Chapter %u", 1 + next(9));
        entry.title = text;
        std::snprintf(text, sizeof text, "Place %u", next(100));
        entry.place = text;
        entry.detail = "Lv " + std::to_string(1 + next(99)) + "  Play time " + std::to_string(next(200)) + ":" +
                       std::to_string(10 + next(50));
        entry.time[0] = static_cast<std::uint16_t>(2020 + next(8));
        entry.time[1] = static_cast<std::uint16_t>(1 + next(12));
        entry.time[2] = static_cast<std::uint16_t>(next(7));
        // Days stop at 28, so the date exists in every month. The weekday above is a draw of its
        // own and need not match the date.
        entry.time[3] = static_cast<std::uint16_t>(1 + next(28));
        entry.time[4] = static_cast<std::uint16_t>(next(24));
        entry.time[5] = static_cast<std::uint16_t>(next(60));
        entry.time[6] = static_cast<std::uint16_t>(next(60));
        entry.time[7] = static_cast<std::uint16_t>(next(1000));
        // Two entries are already stored at this point, so back() is the second. Seven of the
        // eight values are copied, and the milliseconds keep their own draw.
        if (n == 2) {
            // The third save was written in the same second as the second.
            std::copy(entries.back().time, entries.back().time + 7, entry.time);
        }
        entries.push_back(entry);
    }
    return makeSlotTable(entries);
}

}  // namespace SaveTool
