// The monster roster of the floor being generated or entered: the entries
// of the table's monster rows that may appear there, by class (1-6), the
// seven battle slots the field's encounters copy, and the repeat lists that
// keep one monster from standing everywhere.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/modes/infinity/infinity.h"

struct InfinityMonsData;
struct StatusData;

// The battle setting an encounter of a class copies.
struct BattleSlot {
    static constexpr std::uint32_t kNameLength = 32;
    std::uint8_t head = 0;
    float position[4] = {-10000.0f, -10000.0f, -10000.0f, -10000.0f};
    float radius = 20.0f;
    float limit = -1.0f;
    std::uint16_t battleNumber = 97;
    std::uint32_t slotFlags = 0;
    std::uint16_t valueA = 125;
    std::uint16_t valueB = 2052;
    std::uint32_t valueC = 2;
    char battleName[kNameLength] = {};
};

// One monster the floor may hold: a table row with its class and rank.
struct MonsterEntry {
    static constexpr std::uint32_t kNames = 8;
    static constexpr std::uint32_t kNameLength = 16;
    const InfinityMonsData* row = nullptr;
    // The row's eight member names and their appearance chances (percent),
    // copied at the fill: a raid draw rolls the chances and replaces the
    // shadow members in place until the table is filled again.
    char names[kNames][kNameLength] = {};
    std::uint8_t chances[kNames] = {};
    std::int32_t rank = 0;
    std::int32_t monsterClass = 1;
    std::uint16_t conditionFlags[2] = {};
    std::uint8_t levelOffset = 0;
    std::uint8_t minCount = 0;
    std::uint16_t weight = 0;
    // The first of the row's names (the monster itself).
    const char* name() const;
    // An entry that can be picked: its row names a monster.
    bool available() const;
};

class MonsterTable {
public:
    static constexpr std::uint32_t kSlotCount = 7;
    static constexpr std::uint32_t kClassCount = 6;
    static constexpr std::uint32_t kEntryCapacity = 50;
    // Repeat lists: mode (0 ordinary, 1 group-3 picks, 2 elites) x class.
    static constexpr std::uint32_t kNameGroups = 3;
    static constexpr std::uint32_t kNameLists = 6;
    static constexpr std::uint32_t kNameCapacity = 128;

    // Class (1-6) and rank of a row's monster type; false for a type
    // outside the table (13, above 14).
    static bool classOfType(std::uint8_t type, std::int32_t& monsterClass, std::int32_t& rank);

    // Empty entries and lists, the slots at their reset values.
    void reset(const Infinity::MazeMakeDataTable* table);
    // The rows of the layer and floor (hills bits 0: generated floors
    // only) appended by class, 50 in all and 50 a class.
    void fill(std::int32_t layer, std::int32_t floor, std::uint32_t hillsBits);
    // Null outside the table. On the hub map the raid's enemy group stands
    // for every entry the battle asks (drawn, or null without one).
    const MonsterEntry* entryFor(std::int32_t monsterClass, std::int32_t index) const;
    // The entry of the floor's own table, whatever the map.
    MonsterEntry* tableEntry(std::int32_t monsterClass, std::int32_t index);
    const MonsterEntry* tableEntry(std::int32_t monsterClass, std::int32_t index) const;
    std::uint32_t classCount(std::int32_t monsterClass) const;
    std::uint32_t entryCount() const { return m_entries.count(); }
    bool entryClassIs(std::int32_t monsterClass, std::int32_t index, std::int32_t expected) const;
    bool entryClassIs4(std::int32_t monsterClass, std::int32_t index) const { return entryClassIs(monsterClass, index, 4); }
    bool entryClassIs5(std::int32_t monsterClass, std::int32_t index) const { return entryClassIs(monsterClass, index, 5); }
    bool entryClassIs3(std::int32_t monsterClass, std::int32_t index) const { return entryClassIs(monsterClass, index, 3); }
    bool entryClassIs2(std::int32_t monsterClass, std::int32_t index) const { return entryClassIs(monsterClass, index, 2); }
    const BattleSlot& slot(std::uint32_t n) const { return m_slots[n < kSlotCount ? n : 0]; }
    // The battle slot of the class (slot 6 on the hub map) with the battle
    // position of the current map: its hills row's, the hub's fixed one, or
    // none (-10000). A class outside 0-6 takes slot 0.
    BattleSlot& battlePosition(std::int32_t monsterClass);

    // The field's battle-set record of the class's slot (92 bytes, as a map
    // script's battle set: no map name, so the battle stays on this map; the
    // position, its width and depth, the battle number, the flags, four
    // values, a value and the battle script's name) and the monster set of
    // an entry (148 bytes: the index, eight names, eight chances). Both are
    // built in the table's own buffers, valid until the next call; null
    // where no entry answers.
    static constexpr std::uint32_t kBattleSetRecordSize = 92;
    static constexpr std::uint32_t kMonsterSetRecordSize = 148;
    const std::uint8_t* battleSetRecord(std::int32_t monsterClass);
    const std::uint8_t* monsterSetRecord(std::int32_t monsterClass, std::int32_t index);

    // The repeat lists; group is 0 or 1, the forced flag makes it 2.
    void noteName(std::int32_t monsterClass, std::int32_t index, std::uint32_t list, std::uint32_t group, bool forced);
    void clearNames(std::uint32_t list, std::uint32_t group, bool forced);
    void clearAllNames();
    bool nameLimitReached(std::int32_t monsterClass, std::int32_t index, std::uint32_t list, bool groupFlag,
                          bool forced) const;
    std::uint32_t nameCount(std::uint32_t list, std::uint32_t group) const;

    std::int32_t value = -1;
    // What the entries were last filled for (layer, floor, hills bits);
    // layer -1 after a reset.
    std::int32_t filledLayer = -1;
    std::int32_t filledFloor = -1;
    std::uint32_t filledBits = 0;
    // The mode handle whose current map the battle position and the hub's
    // raid group read.
    Infinity* owner = nullptr;

private:
    struct NoteName {
        char text[16] = {};
    };
    static std::uint32_t groupOf(std::uint32_t group, bool forced) { return forced ? 2u : (group != 0 ? 1u : 0u); }

    const Infinity::MazeMakeDataTable* m_table = nullptr;
    BattleSlot m_slots[kSlotCount];
    Zizuz::PArray<MonsterEntry> m_entries;
    // Entry indices by class - 1.
    Zizuz::PArray<std::uint8_t> m_classLists[kClassCount];
    Zizuz::PArray<NoteName> m_names[kNameGroups][kNameLists];
    std::uint8_t m_battleSetRecord[kBattleSetRecordSize] = {};
    std::uint8_t m_monsterSetRecord[kMonsterSetRecordSize] = {};
};

// The size factor of a field monster: a tenth step drawn in the status
// row's range (its minimum and maximum size).
float randomMonsterScale(const StatusData& row);
