// The party chatter lines of "t_active": one entry per row in file order,
// grouped into conversations of up to 16 lines by their group and order.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"

class ActiveVoiceTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    // Letter flags of a line.
    static constexpr std::uint16_t kLetterE = 0x01;
    static constexpr std::uint16_t kLetterB = 0x02;
    static constexpr std::uint16_t kLetterO = 0x04;
    static constexpr std::uint16_t kLetterF = 0x08;
    // Line flags.
    static constexpr std::uint16_t kRestricted = 0x01;
    static constexpr std::uint16_t kRepeatable = 0x02;
    static constexpr std::uint16_t kKeepsFieldFree = 0x10;
    static constexpr std::uint16_t kLastLine = 0x20;
    static constexpr std::uint16_t kNeedsPartySpeaker = 0x40;
    static constexpr std::uint16_t kAlternative = 0x80;

    // A row of another kind leaves an empty entry (all zero).
    struct Entry {
        std::uint16_t group = 0;
        std::uint16_t lineId = 0;
        std::uint16_t order = 0;
        TableString face;
        std::uint16_t voice = 0;
        std::int16_t speaker = 0;
        TableString text;
        float extraTime = 0.0f;
        float volume = 0.0f;
        std::uint16_t letterFlags = 0;
        std::uint16_t lineFlags = 0;
        std::uint16_t playedFlag = 0;
        std::uint16_t doneFlag = 0;
        std::uint16_t requiredFlag = 0;
        std::uint16_t excludingFlag = 0;
        std::uint16_t kind = 0;
    };

    ActiveVoiceTable();
    const Entry* findLine(std::uint16_t lineId) const;
    // The first entry with both.
    const Entry* findGroupLine(std::uint16_t group, std::uint16_t order) const;
    // The first entry of the speaker and kind whose required flag is set
    // and whose excluding flag is clear (0 passes either).
    const Entry* findForSpeaker(std::int32_t speaker, std::uint16_t kind) const;
    // 'F' gives 2, else 'O' 1, else 0.
    static std::uint32_t priorityOf(const Entry& line);
    // A line with no voice, no speaker (-1) and no extra time only steers its
    // conversation.
    static bool isSilentLine(const Entry& line) {
        return line.voice == 0 && line.speaker < 0 && line.extraTime == 0.0f;
    }
    // The letters 'E', 'B', 'O', 'F' of the first 16 characters as a mask.
    static std::uint16_t parseLetters(const char* text);

    Zizuz::PArray<Entry> m_entries;
};
