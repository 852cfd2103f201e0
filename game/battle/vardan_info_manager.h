// The reaction memory of giant-robot battles: for up to four enemy types,
// known by their normalised type name, the flag word of up to eight reaction
// rows, remembered once the player has seen the reaction. It works in place
// on the game data's 576-byte block (4 entries of 144 bytes: a 16-byte name,
// then 8 records of 16 bytes: action id, 2 bytes, flag word, 8 bytes), so it
// outlasts the battle and travels with the save; the game data zeroes it
// when it resets its block. A stored name needs no terminator: it is read
// and compared within its 16 bytes.
#pragma once

#include <cstdint>

class BattleCharWork;
struct BattleReactionRow;

// One remembered reaction: the reaction row's id (0 = free) and flag word.
struct ReactionRecord {
    std::uint16_t actionId = 0;
    std::uint32_t flags = 0;
};

class VardanInfoManager {
public:
    static constexpr std::uint32_t kEntries = 4;
    static constexpr std::uint32_t kRecords = 8;
    static constexpr std::uint32_t kNameBytes = 16;
    static constexpr std::uint32_t kRecordBytes = 16;
    static constexpr std::uint32_t kEntryBytes = kNameBytes + kRecords * kRecordBytes;
    static constexpr std::uint32_t kStorageBytes = kEntries * kEntryBytes;

    // The bytes of one entry inside the block.
    using Entry = std::uint8_t*;

    explicit VardanInfoManager(std::uint8_t* storage) : m_storage(storage) {}
    // The memory of the running game (null storage without an application).
    static VardanInfoManager ofGame();

    // The entry whose name equals the normalised name without regard to
    // case, or null.
    Entry find(const char* typeName) const;
    // The action's flags remembered for the type (an entry taken for a new
    // type); null, with a level-1 line, when all four entries are in use. A
    // ninth action id of one type is not remembered.
    Entry add(const char* typeName, std::uint16_t actionId, std::uint32_t flags);
    // Kind 0: anything known; 1: bit 0x4; 2: bit 0x2; 3: bit 0x1.
    bool query(const char* typeName, std::uint16_t actionId, std::int32_t kind) const;
    // The remembered flags copied into the fighter's reaction rows.
    void apply(BattleCharWork* character) const;

    static ReactionRecord readRecord(const std::uint8_t* entry, std::uint32_t index);
    // The type name as an entry stores it: at most 15 characters, cut at the
    // last underscore that is followed by a digit (not at the first
    // character). out holds kNameBytes.
    static void normaliseTypeName(const char* name, char* out);
    // The length of an entry's name within its 16 bytes.
    static std::uint32_t nameLength(const std::uint8_t* entry);

private:
    std::uint8_t* m_storage;
};

// The flag word a reaction row keeps (its word at byte 52).
std::uint32_t reactionRowFlags(const BattleReactionRow& row);
void setReactionRowFlags(BattleReactionRow& row, std::uint32_t flags);
