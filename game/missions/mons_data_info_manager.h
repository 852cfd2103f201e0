// The enemy information store: what the party knows of each kind of enemy
// (met, defeats counted, pieces analysed, the highest level seen), 768
// records filled in the order enemies are first recorded. The application
// keeps one in its game data; a battle keeps its own copy.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class KX3App;

// One record as the save image holds it (48 bytes).
struct MonsInfo {
    char name[32] = {};
    std::uint8_t defeatCount = 0;
    // Seven bits; 127 is a complete analysis, 0x10 and 0x20 the two drops.
    std::uint8_t analyzeBits = 0;
    std::uint16_t level = 0;
    std::uint8_t reserved[12] = {};
};

class MonsDataInfoManager : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kEntryCount = 768;
    static constexpr std::uint32_t kEntrySize = 48;
    static constexpr std::uint8_t kFullyAnalysed = 127;

    MonsDataInfoManager() { clear(); }

    // The 48 bytes of a saved record, and back.
    static MonsInfo readRecord(const std::uint8_t* bytes);
    static void writeRecord(const MonsInfo& record, std::uint8_t* bytes);

    void clear();
    std::int32_t getCount() const { return m_count; }
    // Exact name among the records in use; -1 for none or an empty name.
    std::int32_t findIndex(const char* name) const;
    // The record of the name after the alias list, appended when new; -1
    // for an empty name or a full store.
    std::int32_t findOrAdd(const char* name);
    // Without adding.
    const MonsInfo* getInfo(const char* name) const;
    const MonsInfo* getInfoByIndex(std::uint32_t index) const;
    // The counter, bits and level into the record of its name.
    void setInfo(const MonsInfo* record);
    void setDefeatCount(const char* name, std::uint8_t count);
    // Raises the recorded level; it never goes down.
    void raiseValue(const char* name, std::uint16_t level);
    // Sets the recorded level (an enemy that changed its model keeps its notes).
    void setValue(const char* name, std::uint16_t level);
    // "all" applies to every notebook row. True when this call completed
    // the analysis (never with replace).
    bool applyAnalyzeBits(const char* name, std::uint8_t bits, bool replace);
    // As applyAnalyzeBits, then the notebook's completion is re-evaluated.
    bool setAnalyzeBits(const char* name, std::uint8_t bits, bool replace);
    bool setFullInfo(const char* name);
    bool isFullyAnalysed(const char* name) const;
    // Bits 0x10 and 0x20 for drops the enemy does not have.
    void refreshAutoBits(const char* name);
    std::uint32_t countListedEnemies() const;
    std::uint32_t countKnown(bool fullyAnalysedOnly) const;
    // The name an enemy's record is kept under.
    const char* getModelName(const char* name) const;

    // A hit on the enemy counted (at most 255): bits 1, 2, 4, 8 and 16 with
    // 32 unlock at 1, 4, 8, 16 and 32. True when a bit is new.
    bool countHit(const char* name);
    // A defeat counted in the same counter, with the same bits.
    bool countDefeat(const char* name) { return countHit(name); }
    // Kind 0 or 1: a notebook row flagged for it is analysed at once.
    bool autoAnalyze(const char* name, std::uint32_t kind);
    // Achievement 5 for a complete notebook, mission event 26 with the
    // completion percentage.
    bool updateAnalysisCompletion();

private:
    MonsInfo* find(const char* name);
    const MonsInfo* find(const char* name) const;

    MonsInfo m_entries[kEntryCount];
    std::int32_t m_count = 0;
};
