// Base status of every playable character ("t_status") and enemy ("t_mons"),
// with the revision, difficulty, factor, field-attack and burn tables.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/tables/data_table_base.h"
#include "game/tables/table_id_index.h"

struct StatusPairGroups {
    std::uint16_t a0 = 0;
    std::uint32_t a1 = 0;
    std::uint16_t b0 = 0;
    std::uint32_t b1 = 0;
    std::uint16_t c0 = 0;
    std::uint16_t c1 = 0;
    std::uint32_t c2 = 0;
    std::uint16_t d0 = 0;
    std::uint32_t d1 = 0;
    std::uint16_t e0 = 0;
    std::uint32_t e1 = 0;
    std::uint16_t f0 = 0;
    std::uint32_t f1 = 0;
};

struct StatusData {
    // The seven float values of a row, stored as their bits in params.
    enum Param : std::uint32_t {
        kScale = 0,
        kHeightFactor = 1,
        kWidthFactor = 2,
        kMoveSpeed = 3,
        kTurnSpeed = 4,
        kEffectScale = 5,
        kShadowFactor = 6,
    };
    // The value of a float parameter; 0 for one that is not finite.
    float paramFloat(Param which) const {
        float value = 0.0f;
        std::memcpy(&value, &params[which], sizeof value);
        return std::isfinite(value) ? value : 0.0f;
    }
    void setParamFloat(Param which, float value) { std::memcpy(&params[which], &value, sizeof value); }
    // An enemy's level before the cap: the level override (counter, set by
    // the map's level table or a script) when not 0, else the file's fixed
    // level when not 0, else its base level.
    std::uint32_t enemyLevel() const {
        if (counter != 0) {
            return counter;
        }
        return dwordsB[6] != 0 ? dwordsB[6] : dwordsB[7];
    }

    TableString name;
    TableString text2;
    TableString text3;
    std::uint32_t params[7] = {};
    std::uint16_t word1 = 0;
    std::uint16_t word2 = 0;
    std::uint32_t dword1 = 0;
    std::uint32_t dword2 = 0;
    std::uint16_t words[4] = {};
    std::uint32_t dwords[8] = {};
    StatusPairGroups pairs;
    std::uint32_t flags = 0;
    std::uint8_t byte1 = 0;
    std::uint8_t byte2 = 0;
    std::uint16_t counter = 0;
    std::uint16_t chrId = 0xFFFF;
    TableString text4;
    TableString text5;
    // The condition efficacies in percent: one byte each for poison to
    // vanish (bits 0x1 to 0x4000 of the first list), then one shared by
    // the six stat changes.
    std::uint8_t conditionRates[16] = {};
    std::int16_t reviseParams[4] = {};
    std::uint8_t bytesB[7] = {};
    std::uint8_t bytesC[8] = {};
    std::uint32_t dwordsB[8] = {};
    std::uint8_t rateA = 0;
    std::uint8_t rateB = 0;
    std::uint16_t dropPairs[3][2] = {{9999, 9999}, {0, 0}, {0, 0}};
    float scaleA = 1.0f;
    float scaleB = 1.0f;
    // The chance in percent that each ailment bit takes (bit n at n). The
    // table files carry no rates yet: every row starts at 100.
    std::uint8_t ailmentRates[32] = {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
                                     100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
    bool used = false;

    // The efficacy of one condition bit: its byte for poison to vanish and
    // the stat changes, 100 for any other kind and for the second list.
    std::uint32_t conditionRate(std::uint32_t kind, bool secondList) const {
        if (secondList || kind == 0 || (kind & (kind - 1)) != 0) {
            return 100;
        }
        if ((kind & 0x1f8000u) != 0) {
            return conditionRates[15];
        }
        for (std::uint32_t n = 0; n < 15; ++n) {
            if (kind == (1u << n)) {
                return conditionRates[n];
            }
        }
        return 100;
    }
    // The rate of the lowest bit of the ailment bits; 100 when forced or
    // for no bit.
    std::uint32_t getAilmentRate(std::uint32_t ailmentBits, bool forced) const {
        if (forced || ailmentBits == 0) {
            return 100;
        }
        std::uint32_t bit = 0;
        while ((ailmentBits & (1u << bit)) == 0) {
            ++bit;
        }
        return ailmentRates[bit];
    }
};

struct FieldAttackData {
    std::uint16_t id = 0;
    std::uint32_t valueA = 0;
    std::uint32_t valueB = 0;
    std::uint8_t kind = 0;
    std::uint8_t groups[2][4] = {};
    struct Entry {
        std::uint32_t a = 0;
        std::uint32_t b = 0;
        std::uint8_t c = 0;
        std::uint8_t d = 0;
    } entries[2];
    bool used = false;
};

struct StatusReviseData {
    std::uint16_t id = 0;
    std::uint16_t values[9] = {100, 100, 100, 100, 100, 100, 100, 100, 100};
    bool used = false;
};

struct CharReviseData {
    TableString name;
    std::uint16_t values[8] = {100, 100, 100, 100, 100, 100, 100, 100};
    std::uint16_t extra = 100;
    bool used = false;
};

struct GameDifficultyData {
    std::int16_t key = 0;
    std::int16_t value = 0;
    std::int16_t valueOn = 0;
    std::int16_t valueOff = 0;
    bool used = false;
};

struct StatusFactorData {
    std::int32_t key = 0;
    std::int32_t value = 0;
    bool used = false;
};

struct StatusLvReviseData {
    std::uint16_t level = 0;
    std::int32_t rate0 = 0;
    std::int32_t rates[4] = {};
    bool used = false;
};

struct BurnResistData {
    TableString name;
    std::int32_t value = 0;
    bool used = false;
};

// The caller's stats that a level revision scales.
struct StatusLevelStats {
    std::uint16_t level = 0;
    std::int32_t first = 0;
    std::int32_t untouched = 0;
    std::int32_t values[4] = {};
};

struct CharReviseValues {
    std::uint16_t values[8];
    std::uint16_t extra;
};

class StatusTable : public DataTableBase, public Zizuz::PMemoryBase {
public:
    StatusTable();

    // Playable records only: enemy records (flags bit 0) are passed over.
    const StatusData* find(std::int32_t chrId) const;
    // The physical-to-magic swap type of the character (1 or 2): the type
    // byte (the first of bytesB) of its first row that has one; 0 for none.
    std::uint8_t swapType(std::int32_t chrId) const;
    // Case-sensitive; index gets the record's position.
    const StatusData* findByName(const char* name, std::int32_t* index = nullptr) const;
    // The level override of the named row (its counter), at most cap;
    // nothing for an empty name or one without a row.
    void setMonsterLevel(const char* name, std::uint16_t level, std::uint16_t cap);
    // Case-insensitive.
    const std::int16_t* findReviseParams(const char* name) const;
    const FieldAttackData* findFieldAttack(std::int32_t id) const;
    // Variant 0 or 2: the first group, 1: the second, others null.
    const std::uint8_t* getFieldAttackGroup(std::int32_t id, std::int32_t variant) const;
    std::int32_t getFieldAttackKind(std::int32_t id) const;
    const std::uint16_t* findStatusRevise(std::int32_t id) const;
    void getCharRevise(const char* name, CharReviseValues& out) const;
    std::int32_t getDifficultyValue(std::int32_t key) const;
    std::int32_t getDifficultyValueBySide(std::int32_t key, bool flag) const;
    std::int32_t getStatusFactor(std::int32_t key) const;
    const BurnResistData* findBurnResist(const char* name) const;
    void clearCounters();
    void applyLevelRevise(StatusLevelStats& stats, const StatusData* status) const;
    // UTF-8 debug name of one ailment bit; a shared buffer, overwritten by every call.
    static const char* getAilmentName(std::uint32_t bit, std::uint8_t set);
    static std::uint32_t parseStatusFlags(const char* text);

    Zizuz::PArray<StatusData> statusRows;
    Zizuz::PArray<FieldAttackData> fieldAttackRows;
    Zizuz::PArray<StatusReviseData> statusReviseRows;
    Zizuz::PArray<CharReviseData> charReviseRows;
    Zizuz::PArray<GameDifficultyData> difficultyRows;
    Zizuz::PArray<StatusFactorData> factorRows;
    Zizuz::PArray<StatusLvReviseData> levelReviseRows;
    Zizuz::PArray<BurnResistData> burnResistRows;
    // The playable records by character id, built after each file.
    TableIdIndex statusIndex;
    TableIdIndex fieldAttackIndex;
    TableIdIndex statusReviseIndex;

private:
    void loadFile(const char* name);
};
