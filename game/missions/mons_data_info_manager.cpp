/*
 * Keeps one record per enemy name in a fixed array, filled from the front and searched linearly up
 * to m_count. Names pass through the notebook's alias list first, so several names can share a
 * record; the writing methods go through findOrAdd, the reading ones through find, which adds
 * nothing. Analysis bits come from hits, from direct calls and from the status table's missing
 * drops. The notebook and status tables are fetched from the application at each use, and without
 * them the lookups fall back to plain names and no automatic bits. updateAnalysisCompletion then
 * measures the records against the notebook and reports to the application.
 */
#include "game/missions/mons_data_info_manager.h"

#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camp/mission_conditions.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/status_table.h"

namespace {

constexpr std::uint32_t kNameOffset = 0;
// The saved layout has no gaps: 32 name bytes, counter, bits, two level bytes and 12 reserved make
// 48.
constexpr std::uint32_t kCounterOffset = 32;
constexpr std::uint32_t kBitsOffset = 33;
constexpr std::uint32_t kLevelOffset = 34;
constexpr std::uint32_t kReservedOffset = 36;
constexpr std::uint16_t kNoDrop = 9999;

// The tables of the application the store belongs with, when there is one.
const GameDataTables* tables() {
    const KX3App* app = getApp();
    return app != nullptr ? &app->getTables() : nullptr;
}

const NoteMonsTable* notebook() {
    const GameDataTables* t = tables();
    return t != nullptr ? t->noteMons : nullptr;
}

// Such a row is left out of both the listed and the known totals, so it cannot hold back
// completion.
bool notCounted(const NoteMonsTable::MonsData& row) { return (row.flags & 1) != 0; }

}  // namespace

MonsInfo MonsDataInfoManager::readRecord(const std::uint8_t* bytes) {
    MonsInfo record;
    std::memcpy(record.name, bytes + kNameOffset, sizeof record.name);
    // A saved name may have lost its end.
    record.name[sizeof record.name - 1] = '\0';
    record.defeatCount = bytes[kCounterOffset];
    record.analyzeBits = bytes[kBitsOffset];
    // Low byte first whatever the host's byte order: bytes 0x2C, 0x01 give 0x012C, level 300.
    // writeRecord must keep the same order.
    record.level = static_cast<std::uint16_t>(bytes[kLevelOffset] | bytes[kLevelOffset + 1] << 8);
    std::memcpy(record.reserved, bytes + kReservedOffset, sizeof record.reserved);
    return record;
}

void MonsDataInfoManager::writeRecord(const MonsInfo& record, std::uint8_t* bytes) {
    std::memcpy(bytes + kNameOffset, record.name, sizeof record.name);
    bytes[kCounterOffset] = record.defeatCount;
    bytes[kBitsOffset] = record.analyzeBits;
    bytes[kLevelOffset] = static_cast<std::uint8_t>(record.level);
    bytes[kLevelOffset + 1] = static_cast<std::uint8_t>(record.level >> 8);
    std::memcpy(bytes + kReservedOffset, record.reserved, sizeof record.reserved);
}

void MonsDataInfoManager::clear() {
    for (MonsInfo& record : m_entries) {
        record = MonsInfo();
    }
    m_count = 0;
}

const char* MonsDataInfoManager::getModelName(const char* name) const {
    const NoteMonsTable* table = notebook();
    // Without a notebook the name is its own key; a null name comes back as null, which findIndex
    // and findOrAdd both reject.
    return table != nullptr && name != nullptr ? table->resolveAlias(name, false) : name;
}

std::int32_t MonsDataInfoManager::findIndex(const char* name) const {
    if (name == nullptr || name[0] == '\0') {
        return -1;
    }
    for (std::int32_t n = 0; n < m_count; ++n) {
        if (std::strcmp(m_entries[n].name, name) == 0) {
            return n;
        }
    }
    return -1;
}

// Maps the name before searching, so an alias finds the existing record instead of taking a second
// slot. An index stays valid until clear, since records are neither moved nor removed one by one.
std::int32_t MonsDataInfoManager::findOrAdd(const char* name) {
    const char* mapped = getModelName(name);
    if (mapped == nullptr || mapped[0] == '\0') {
        return -1;
    }
    const std::int32_t found = findIndex(mapped);
    if (found >= 0) {
        return found;
    }
    if (m_count >= static_cast<std::int32_t>(kEntryCount)) {
        return -1;
    }
    MonsInfo& record = m_entries[m_count];
    record = MonsInfo();
    // The record was just reset, so the last byte, which the copy does not touch, is already the
    // NUL.
    std::strncpy(record.name, mapped, sizeof record.name - 1);
    // Must come before the refresh: that looks the record up by name, and the search stops at
    // m_count.
    ++m_count;
    refreshAutoBits(record.name);
    return m_count - 1;
}

const MonsInfo* MonsDataInfoManager::find(const char* name) const {
    const std::int32_t index = findIndex(getModelName(name));
    return index >= 0 ? &m_entries[index] : nullptr;
}

MonsInfo* MonsDataInfoManager::find(const char* name) {
    return const_cast<MonsInfo*>(static_cast<const MonsDataInfoManager*>(this)->find(name));
}

const MonsInfo* MonsDataInfoManager::getInfo(const char* name) const { return find(name); }

const MonsInfo* MonsDataInfoManager::getInfoByIndex(std::uint32_t index) const {
    // The index is tested against the capacity, not m_count; a slot not in use is told by its
    // empty name.
    return index < kEntryCount && m_entries[index].name[0] != '\0' ? &m_entries[index] : nullptr;
}

void MonsDataInfoManager::setInfo(const MonsInfo* record) {
    if (record == nullptr) {
        return;
    }
    // The caller's name may fill all 32 bytes without a NUL, so a closed copy is used for the
    // string calls.
    char name[sizeof record->name];
    std::memcpy(name, record->name, sizeof name);
    name[sizeof name - 1] = '\0';
    const std::int32_t index = findOrAdd(name);
    if (index < 0) {
        return;
    }
    MonsInfo& stored = m_entries[index];
    stored.defeatCount = record->defeatCount;
    // Replaces the bits outright, including automatic ones findOrAdd may just have set. The
    // reserved bytes are not taken over.
    stored.analyzeBits = record->analyzeBits;
    stored.level = record->level;
}

void MonsDataInfoManager::setDefeatCount(const char* name, std::uint8_t count) {
    const std::int32_t index = findOrAdd(name);
    if (index >= 0) {
        m_entries[index].defeatCount = count;
    }
}

void MonsDataInfoManager::raiseValue(const char* name, std::uint16_t level) {
    const std::int32_t index = findOrAdd(name);
    // The record is added even when the level does not raise it, so an enemy seen at level 0 still
    // becomes known.
    if (index >= 0 && level > m_entries[index].level) {
        m_entries[index].level = level;
    }
}

void MonsDataInfoManager::setValue(const char* name, std::uint16_t level) {
    const std::int32_t index = findOrAdd(name);
    if (index >= 0) {
        m_entries[index].level = level;
    }
}

void MonsDataInfoManager::refreshAutoBits(const char* name) {
    MonsInfo* record = find(name);
    // Both drop bits are already there, which saves the status table lookup.
    if (record == nullptr || (record->analyzeBits & 0x30) == 0x30) {
        return;
    }
    const GameDataTables* t = tables();
    const StatusData* row = t != nullptr && t->status != nullptr ? t->status->findByName(record->name) : nullptr;
    if (row == nullptr) {
        return;
    }
    // Item 9999 in a drop slot means there is nothing to discover, so its bit is granted. Bits are
    // only added here, never cleared.
    if (row->dropPairs[0][0] == kNoDrop) {
        record->analyzeBits |= 0x10;
    }
    if (row->dropPairs[0][1] == kNoDrop) {
        record->analyzeBits |= 0x20;
    }
}

bool MonsDataInfoManager::applyAnalyzeBits(const char* name, std::uint8_t bits, bool replace) {
    // Each used row goes through this same method by its own name, which also creates records for
    // enemies not met yet. With "all" the result is true whatever the rows returned.
    if (name != nullptr && std::strcmp(name, "all") == 0) {
        if (const NoteMonsTable* table = notebook()) {
            for (const NoteMonsTable::MonsData& row : table->enemies) {
                if (row.used) {
                    (void)applyAnalyzeBits(row.name.text(), bits, replace);
                }
            }
        }
        return true;
    }
    const std::int32_t index = findOrAdd(name);
    if (index < 0) {
        return false;
    }
    MonsInfo& record = m_entries[index];
    // Sets exactly the given bits, so it can also take knowledge away; automatic bits are not
    // added back here.
    if (replace) {
        record.analyzeBits = bits;
        return false;
    }
    const std::uint8_t old = record.analyzeBits;
    record.analyzeBits = static_cast<std::uint8_t>(old | bits);
    refreshAutoBits(record.name);
    // True only on the step to 127: from 0x4F, adding 0x30 gives 0x7F and true, while repeating
    // the call gives false.
    return old != kFullyAnalysed && record.analyzeBits == kFullyAnalysed;
}

bool MonsDataInfoManager::setAnalyzeBits(const char* name, std::uint8_t bits, bool replace) {
    // The completion pass walks the whole notebook, so it runs once after the bits are set, not
    // once per row of "all".
    const bool completed = applyAnalyzeBits(name, bits, replace);
    (void)updateAnalysisCompletion();
    return completed;
}

bool MonsDataInfoManager::setFullInfo(const char* name) {
    const std::int32_t index = findOrAdd(name);
    if (index < 0) {
        return false;
    }
    // The counter goes to its ceiling too, so later hits leave it unchanged.
    m_entries[index].defeatCount = 255;
    const bool completed = applyAnalyzeBits(m_entries[index].name, kFullyAnalysed, false);
    (void)updateAnalysisCompletion();
    return completed;
}

bool MonsDataInfoManager::isFullyAnalysed(const char* name) const {
    const MonsInfo* record = find(name);
    return record != nullptr && record->analyzeBits == kFullyAnalysed;
}

std::uint32_t MonsDataInfoManager::countListedEnemies() const {
    const NoteMonsTable* table = notebook();
    std::uint32_t n = 0;
    for (std::uint32_t k = 0; table != nullptr && k < table->enemies.count(); ++k) {
        n += table->enemies[k].used && !notCounted(table->enemies[k]) ? 1 : 0;
    }
    return n;
}

std::uint32_t MonsDataInfoManager::countKnown(bool fullyAnalysedOnly) const {
    const NoteMonsTable* table = notebook();
    std::uint32_t n = 0;
    for (std::uint32_t k = 0; table != nullptr && k < table->enemies.count(); ++k) {
        const NoteMonsTable::MonsData& row = table->enemies[k];
        if (!row.used || notCounted(row)) {
            continue;
        }
        // Having a record at all counts as known; the flag narrows this to complete analyses.
        const MonsInfo* record = find(row.name.text());
        n += record != nullptr && (!fullyAnalysedOnly || record->analyzeBits == kFullyAnalysed) ? 1 : 0;
    }
    return n;
}

bool MonsDataInfoManager::countHit(const char* name) {
    const std::int32_t index = findOrAdd(name);
    if (index < 0) {
        return false;
    }
    MonsInfo& record = m_entries[index];
    // The counter is one byte: without this stop, 255 would wrap to 0.
    if (record.defeatCount != 255) {
        ++record.defeatCount;
    }
    const std::uint32_t c = record.defeatCount;
    bool fresh = false;
    // Each step through the store's bit setter, without its completion step.
    auto unlock = [&](std::uint8_t bits) {
        const std::uint8_t before = record.analyzeBits;
        (void)applyAnalyzeBits(record.name, bits, false);
        // Only requested bits that were clear before count as new; a drop bit added by the refresh
        // alone does not.
        fresh |= (record.analyzeBits & bits & ~before) != 0;
    };
    // The steps are separate tests, not a chain, so a counter set from outside catches up: at 20,
    // the next hit makes 21 and unlocks 8, 4, 2 and 1 together. All steps sum to 63, so bit 64 has
    // to come from another call before the analysis is complete.
    if (c >= 32) {
        unlock(16 | 32);
    }
    if (c > 15) {
        unlock(8);
    }
    if (c > 7) {
        unlock(4);
    }
    if (c > 3) {
        unlock(2);
    }
    if (c > 0) {
        unlock(1);
    }
    return fresh;
}

bool MonsDataInfoManager::autoAnalyze(const char* name, std::uint32_t kind) {
    const NoteMonsTable* table = notebook();
    const NoteMonsTable::MonsData* row =
        table != nullptr && name != nullptr && name[0] != '\0' ? table->findByName(name) : nullptr;
    // Kind 0 tests flag 4 and kind 1 flag 8; the name is looked up in the notebook as given.
    if (row == nullptr || (row->flags & (kind * 4 + 4)) == 0) {
        return false;
    }
    frameworkLog(0, "敵キャラ [ %s ] を自動的にアナライズしました。\n", name);
    (void)setFullInfo(name);
    return true;
}

bool MonsDataInfoManager::updateAnalysisCompletion() {
    const NoteMonsTable* table = notebook();
    std::int32_t total = 0;
    std::int32_t complete = 0;
    for (std::uint32_t k = 0; table != nullptr && k < table->enemies.count(); ++k) {
        const NoteMonsTable::MonsData& row = table->enemies[k];
        if (!row.used || notCounted(row)) {
            continue;
        }
        ++total;
        const char* canonical = getModelName(row.name.text());
        if (find(canonical) != nullptr) {
            // Refreshed before the test, so a record lacking only the bits of drops the enemy does
            // not have counts as complete.
            refreshAutoBits(canonical);
            complete += find(canonical)->analyzeBits == kFullyAnalysed ? 1 : 0;
        }
    }
    KX3App* app = getApp();
    if (app == nullptr) {
        return true;
    }
    if (complete == total) {
        app->unlockTrophy(5);
    }
    // A total of 0 must not reach the division. The percentage is rounded down: 199 of 200 gives
    // 99, so 100 means every counted row is complete.
    if (total != 0 && complete != 0) {
        notifyMissionEvent(app->getMissionTracker(), 26, complete * 100 / total);
    }
    return true;
}
