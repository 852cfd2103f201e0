// The floor's monster roster: the fill from the table's monster rows, the
// battle slots' reset and the repeat lists of the generator's picks.
#include "game/modes/infinity/monster_table.h"

#include <bit>
#include <cstring>
#include <utility>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/tables/maze_make_data_table.h"

const char* MonsterEntry::name() const { return row != nullptr ? names[0] : ""; }

bool MonsterEntry::available() const { return row != nullptr && names[0][0] != '\0'; }

// Types 0-2 give class 1 with ranks 1-3, 3-6 class 2 and 7-10 class 3 with ranks 1-4; 11 and 12
// give classes 4 and 5 with rank 0. Type 8, for example, is class 3, rank 2. On false both outputs
// keep the caller's values.
bool MonsterTable::classOfType(std::uint8_t type, std::int32_t& monsterClass, std::int32_t& rank) {
    if (type <= 2) {
        monsterClass = 1;
        rank = type + 1;
    } else if (type <= 6) {
        monsterClass = 2;
        rank = type - 2;
    } else if (type <= 10) {
        monsterClass = 3;
        rank = type - 6;
    } else if (type == 11 || type == 12) {
        monsterClass = type - 7;
        rank = 0;
    } else if (type == 14) {
        monsterClass = 6;
        rank = 5;
    } else {
        return false;
    }
    return true;
}

// Has to run before fill, which does nothing without a table and otherwise appends to what is
// there. The repeat lists stay as they are; clearAllNames empties those.
void MonsterTable::reset(const Infinity::MazeMakeDataTable* table) {
    m_table = table;
    value = -1;
    filledLayer = -1;
    filledFloor = -1;
    filledBits = 0;
    m_entries.reset();
    for (auto& list : m_classLists) {
        list.reset();
    }
    // The name is formatted after the number is settled: slot 6 becomes "btl0099", the others keep
    // the default 97 and become "btl0097".
    for (std::uint32_t n = 0; n < kSlotCount; ++n) {
        BattleSlot& s = m_slots[n];
        s = BattleSlot();
        if (n == 6) {
            s.battleNumber = 99;
            s.slotFlags = 0x1400;
            s.valueA = 9;
        } else if (n == 2 || n == 3) {
            s.slotFlags = 0x400;
            s.valueA = 2061;
        } else if (n == 4 || n == 5) {
            s.valueA = 8;
        }
        (void)snprintf_s(s.battleName, BattleSlot::kNameLength, "btl%04d", s.battleNumber);
    }
}

// Walks the table's rows in order and keeps those whose flags match floor half, layer and hills
// bits. A second call without reset adds the same rows again.
void MonsterTable::fill(std::int32_t layer, std::int32_t floor, std::uint32_t hillsBits) {
    if (m_table == nullptr || layer < 0 || layer >= static_cast<std::int32_t>(Infinity::kLayerCount)) {
        return;
    }
    filledLayer = layer;
    filledFloor = floor;
    filledBits = hillsBits;
    // Flag bit 0 admits a row to floors below 5, bit 1 to floors from 5 on. Layers start at bit 8,
    // so layer 3 needs bit 11.
    const std::uint32_t halfBit = floor < 5 ? 0x1u : 0x2u;
    const std::uint32_t layerBit = 1u << (8 + layer);
    std::int32_t monsterClass = 1;
    for (const InfinityMonsData& row : m_table->monsters) {
        const std::uint32_t mask = row.flags;
        if (!row.used || (mask & halfBit) == 0 || (mask & layerBit) == 0) {
            continue;
        }
        // A hills fill needs a shared bit in each of the two upper bytes: with hills bits
        // 0x01020000, a row flagged 0x01020101 passes and one flagged 0x00020101 does not. With
        // hills bits 0, any upper bit shuts the row out.
        const bool hills = hillsBits != 0 ? (mask & hillsBits & 0xFF0000u) != 0 && (mask & hillsBits & 0xFF000000u) != 0
                                          : mask < 0x10000u;
        if (!hills) {
            continue;
        }
        // A type that classOfType does not know takes rank 1 and the class of the last matching
        // row with a known type, or class 1 before there is one, so the order of the table's rows
        // matters.
        std::int32_t rank = 1;
        std::int32_t typeClass = monsterClass;
        if (classOfType(row.attr1, typeClass, rank)) {
            monsterClass = typeClass;
        } else {
            rank = 1;
        }
        Zizuz::PArray<std::uint8_t>& list = m_classLists[monsterClass - 1];
        // Entry numbers are stored as bytes in the class lists; with at most 50 entries the
        // highest is 49. Surplus rows are skipped.
        if (m_entries.count() >= kEntryCapacity || list.count() >= kEntryCapacity) {
            continue;
        }
        MonsterEntry entry;
        entry.row = &row;
        entry.rank = rank;
        entry.monsterClass = monsterClass;
        entry.conditionFlags[0] = row.attr2;
        entry.conditionFlags[1] = row.attr3;
        entry.levelOffset = row.attr4;
        entry.minCount = row.attr5;
        entry.weight = row.attr6;
        static_assert(sizeof entry.names == sizeof row.names && sizeof entry.chances == sizeof row.nameValues);
        std::memcpy(entry.names, row.names, sizeof entry.names);
        // A name that fills all 16 bytes has no terminator; its last character is given up so that
        // string calls stop inside the array.
        for (auto& name : entry.names) {
            name[MonsterEntry::kNameLength - 1] = '\0';
        }
        std::memcpy(entry.chances, row.nameValues, sizeof entry.chances);
        const std::uint8_t index = static_cast<std::uint8_t>(m_entries.count());
        if (m_entries.pushBack(entry) != Zizuz::ZE_RESULT_NO_ERROR) {
            frameworkLog(1, "t_infinity: monster table out of memory\n");
            return;
        }
        // An entry that no class list points to could not be reached through tableEntry, so the
        // one just appended is taken off again.
        if (list.pushBack(index) != Zizuz::ZE_RESULT_NO_ERROR) {
            (void)m_entries.resize(index);
            frameworkLog(1, "t_infinity: monster table out of memory\n");
            return;
        }
    }
}

// The position is written into the stored slot, so it holds until the next call for that slot, and
// slot() shows it as well.
BattleSlot& MonsterTable::battlePosition(std::int32_t monsterClass) {
    const bool hub = owner != nullptr && owner->isInHubMap();
    const std::uint32_t n = hub ? 6u
                                : monsterClass >= 0 && monsterClass < static_cast<std::int32_t>(kSlotCount)
                                    ? static_cast<std::uint32_t>(monsterClass)
                                    : 0u;
    BattleSlot& s = m_slots[n];
    const InfinityRun* run = owner != nullptr ? owner->getRun() : nullptr;
    const char* map = run != nullptr && run->app != nullptr ? run->app->getCurrentMapName() : "";
    const InfinityHillsData* hills = m_table != nullptr ? m_table->findHills(map) : nullptr;
    // A hills row wins even on the hub map. Its values are reinterpreted bit for bit, not
    // converted: 0x3F800000 gives 1.0.
    if (hills != nullptr) {
        // The row's last four values are the position's floats.
        s.position[0] = std::bit_cast<float>(hills->value5);
        s.position[1] = std::bit_cast<float>(hills->value6);
        s.position[2] = std::bit_cast<float>(hills->value7);
        s.position[3] = std::bit_cast<float>(hills->tboxNum);
    } else if (hub) {
        s.position[0] = 0.0f;
        s.position[1] = 19.0f;
        s.position[2] = -50.0f;
        s.position[3] = 0.0f;
    } else {
        for (float& v : s.position) {
            v = -10000.0f;
        }
    }
    return s;
}

namespace {

// The value's type decides how many bytes are written, so changing the type of a BattleSlot field
// changes the record too.
template <class T>
void putRecordValue(std::uint8_t* record, std::uint32_t offset, T value) {
    std::memcpy(record + offset, &value, sizeof value);
}

}  // namespace

// The 16-bit battle number fills bytes 40-41, and the 32-byte name from 60 ends exactly at 92.
// Gaps such as bytes 0-15 and 52-55 stay zero from the memset.
const std::uint8_t* MonsterTable::battleSetRecord(std::int32_t monsterClass) {
    const BattleSlot& s = battlePosition(monsterClass);
    std::uint8_t* r = m_battleSetRecord;
    std::memset(r, 0, kBattleSetRecordSize);
    for (std::uint32_t n = 0; n < 4; ++n) {
        putRecordValue(r, 16 + 4 * n, s.position[n]);
    }
    putRecordValue(r, 32, s.radius);
    putRecordValue(r, 36, s.limit);
    putRecordValue(r, 40, s.battleNumber);
    putRecordValue(r, 44, s.slotFlags);
    putRecordValue(r, 48, s.valueA);
    putRecordValue(r, 50, s.valueB);
    putRecordValue(r, 56, s.valueC);
    std::memcpy(r + 60, s.battleName, BattleSlot::kNameLength);
    return r;
}

// The index takes bytes 0-3, the names 4-131 and the chances 132-139; the last eight bytes stay
// zero.
const std::uint8_t* MonsterTable::monsterSetRecord(std::int32_t monsterClass, std::int32_t index) {
    const MonsterEntry* entry = entryFor(monsterClass, index);
    if (entry == nullptr || !entry->available()) {
        return nullptr;
    }
    std::uint8_t* r = m_monsterSetRecord;
    std::memset(r, 0, kMonsterSetRecordSize);
    putRecordValue(r, 0, index);
    static_assert(sizeof entry->names == 128 && sizeof entry->chances == 8);
    std::memcpy(r + 4, entry->names, sizeof entry->names);
    std::memcpy(r + 132, entry->chances, sizeof entry->chances);
    return r;
}

// On the hub map class and index are ignored, so even a pair outside the table can be answered.
const MonsterEntry* MonsterTable::entryFor(std::int32_t monsterClass, std::int32_t index) const {
    if (owner != nullptr && owner->isInHubMap()) {
        return owner->getRaidGroup(nullptr);
    }
    return tableEntry(monsterClass, index);
}

// Without std::as_const the call would choose this same overload and recurse without end.
MonsterEntry* MonsterTable::tableEntry(std::int32_t monsterClass, std::int32_t index) {
    return const_cast<MonsterEntry*>(std::as_const(*this).tableEntry(monsterClass, index));
}

// Classes count from 1, indices from 0: class 2, index 0 reads the first byte of m_classLists[1]
// and uses it as the position in m_entries. The pointer leads into m_entries, so it must not be
// kept across a reset.
const MonsterEntry* MonsterTable::tableEntry(std::int32_t monsterClass, std::int32_t index) const {
    if (monsterClass < 1 || monsterClass > static_cast<std::int32_t>(kClassCount) || index < 0) {
        return nullptr;
    }
    const Zizuz::PArray<std::uint8_t>& list = m_classLists[monsterClass - 1];
    if (static_cast<std::uint32_t>(index) >= list.count()) {
        return nullptr;
    }
    return &m_entries[list[static_cast<std::uint32_t>(index)]];
}

std::uint32_t MonsterTable::classCount(std::int32_t monsterClass) const {
    if (monsterClass < 1 || monsterClass > static_cast<std::int32_t>(kClassCount)) {
        return 0;
    }
    return m_classLists[monsterClass - 1].count();
}

bool MonsterTable::entryClassIs(std::int32_t monsterClass, std::int32_t index, std::int32_t expected) const {
    const MonsterEntry* entry = tableEntry(monsterClass, index);
    return entry != nullptr && entry->monsterClass == expected;
}

// Each call appends, so a name picked three times stands there three times for nameLimitReached to
// count. The text is copied because the lists outlive a reset of the entries.
void MonsterTable::noteName(std::int32_t monsterClass, std::int32_t index, std::uint32_t list, std::uint32_t group,
                            bool forced) {
    const MonsterEntry* entry = tableEntry(monsterClass, index);
    if (entry == nullptr || list >= kNameLists) {
        return;
    }
    Zizuz::PArray<NoteName>& names = m_names[groupOf(group, forced)][list];
    if (names.count() >= kNameCapacity) {
        frameworkLog(1, "t_infinity: repeat list %u full\n", list);
        return;
    }
    NoteName noted;
    (void)snprintf_s(noted.text, sizeof(noted.text), "%s", entry->name());
    (void)names.pushBack(noted);
}

void MonsterTable::clearNames(std::uint32_t list, std::uint32_t group, bool forced) {
    if (list < kNameLists) {
        m_names[groupOf(group, forced)][list].reset();
    }
}

void MonsterTable::clearAllNames() {
    for (auto& group : m_names) {
        for (auto& list : group) {
            list.reset();
        }
    }
}

// The forced flag outranks groupFlag both for the list and for the define, so each group has its
// own limit: define 159 for group 0, 161 for group 1, 160 for group 2.
bool MonsterTable::nameLimitReached(std::int32_t monsterClass, std::int32_t index, std::uint32_t list, bool groupFlag,
                                    bool forced) const {
    const MonsterEntry* entry = tableEntry(monsterClass, index);
    if (entry == nullptr || list >= kNameLists || m_table == nullptr) {
        return false;
    }
    const Zizuz::PArray<NoteName>& names = m_names[groupOf(groupFlag ? 1u : 0u, forced)][list];
    // An empty list blocks nothing, whatever the limit, so the first pick goes through.
    if (names.count() == 0) {
        return false;
    }
    const std::int32_t limit =
        static_cast<std::int32_t>(m_table->getDefine(forced ? 160 : groupFlag ? 161 : 159));
    std::int32_t count = 0;
    for (const NoteName& noted : names) {
        if (std::strcmp(noted.text, entry->name()) == 0 && ++count >= limit) {
            return true;
        }
    }
    // True here only for a limit of 0 or less; a positive limit is met inside the loop, with limit
    // 2 at the second equal name.
    return count >= limit;
}

// Takes the group number directly, so the forced list is asked for as 2 rather than by a flag.
std::uint32_t MonsterTable::nameCount(std::uint32_t list, std::uint32_t group) const {
    return list < kNameLists && group < kNameGroups ? m_names[group][list].count() : 0u;
}
