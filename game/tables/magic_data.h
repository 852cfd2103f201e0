// The action record of an item use, art, craft or order, shared by the item
// and magic tables and the battle's own action rows, and the small owned
// lists that records carry.
//
// The record keeps the item table's field names; the battle rules read the
// same fields under their own names through the accessors below:
//   ownerId charId, aux1..icon rowValue1..rowValue4, area targetKind,
//   param reach (whole units), range areaSize, rangeParam1 angle, rangeParam2/3 the
//   upper and lower height reaches, timeA/timeB the charge and wait
//   classes, rankValue1/2 linkedActionId/breakValue, variant style.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/tables/table_string.h"

struct MagicEffect {
    std::uint16_t type = 0;
    std::uint16_t reserved = 0;
    std::uint16_t limitA = 999;
    std::uint16_t limitB = 999;
    std::int32_t values[3] = {};

    std::uint16_t& kind() { return type; }
    std::uint16_t kind() const { return type; }
    std::int32_t& param1() { return values[0]; }
    std::int32_t param1() const { return values[0]; }
    std::int32_t& param2() { return values[1]; }
    std::int32_t param2() const { return values[1]; }
    std::int32_t& param3() { return values[2]; }
    std::int32_t param3() const { return values[2]; }
};

struct MagicData {
    static constexpr std::uint16_t kEmpty = 0xFFFF;

    std::uint16_t id = kEmpty;
    std::uint16_t ownerId = 0;
    std::uint16_t aux1 = 0;
    std::uint16_t aux2 = 0;
    TableString name;
    TableString help;
    std::uint32_t flags = 0;
    std::uint16_t flagNo = 0;
    std::uint8_t category = 0;
    std::uint16_t icon = 0;
    std::uint8_t element = 0;
    MagicEffect effects[5];
    std::uint8_t area = 0;
    std::uint32_t param = 0;
    float range = 0.0f;
    float rangeParam1 = 0.0f;
    float rangeParam2 = 0.0f;
    float rangeParam3 = 0.0f;
    std::uint8_t timeA = 0;
    std::uint8_t timeB = 0;
    std::int16_t rankValue1 = -1;
    std::uint8_t rankValue2 = 0xFF;
    std::uint8_t variant = 0;
    std::uint8_t statusBytes[4] = {};
    // The reach the battle worked out for its user (negative: the table's).
    float adjustedReach = -1.0f;

    // The empty action: id 0xFFFF, no owner, no flags or shape, both delay
    // classes 0, no linked action, break value unset (255), cleared effect
    // slots and empty strings. The two copied values rowValue2 and
    // rowValue3 are left as they are.
    void clear();
    // Every field of the source, with copies of its strings (a record
    // assigned to itself keeps its own).
    void assign(const MagicData& source) { *this = source; }
    bool isEmpty() const { return id == kEmpty; }

    // The first of the five slots of the kind, or null.
    const MagicEffect* findEffect(std::uint16_t kind) const;
    bool hasEffect(std::uint16_t kind) const { return findEffect(kind) != nullptr; }
    // Category 1 (basic attack), 23 (charged craft), 30 (craft) or 31 (S-craft).
    bool isPhysicalAction() const { return category == 1 || category == 23 || category == 30 || category == 31; }
    // 1 a normal attack or craft, 2 arts, 0 anything else; the brave moves
    // 600-603 and 605-608 of category 33 count unless ignoreItemMoves.
    std::uint32_t getActionClass(bool ignoreItemMoves) const {
        switch (category) {
        case 1: case 2: case 11: case 12: case 23: case 30: case 31: return 1;
        case 20: case 21: case 22: return 2;
        case 33:
            if (!ignoreItemMoves && id >= 600 && id <= 603) { return 1; }
            if (!ignoreItemMoves && id >= 605 && id <= 608) { return 2; }
            return 0;
        default: return 0;
        }
    }

    std::uint16_t& charId() { return ownerId; }
    std::uint16_t charId() const { return ownerId; }
    std::uint16_t& rowValue1() { return aux1; }
    std::uint16_t rowValue1() const { return aux1; }
    std::uint16_t& rowValue2() { return aux2; }
    std::uint16_t rowValue2() const { return aux2; }
    std::uint16_t& rowValue3() { return flagNo; }
    std::uint16_t rowValue3() const { return flagNo; }
    std::uint16_t& rowValue4() { return icon; }
    std::uint16_t rowValue4() const { return icon; }
    std::uint8_t& targetKind() { return area; }
    std::uint8_t targetKind() const { return area; }
    // The reach: whole units in every table that fills it, unless the
    // battle adjusted it for the user.
    float reach() const { return adjustedReach >= 0.0f ? adjustedReach : static_cast<float>(param); }
    void setReach(std::uint32_t units) {
        param = units;
        adjustedReach = -1.0f;
    }
    // Not a number or negative counts as 0.
    void setAdjustedReach(float value) { adjustedReach = value > 0.0f ? value : 0.0f; }
    // The size of the effect area ("area" of the battle rules).
    float& areaSize() { return range; }
    float areaSize() const { return range; }
    float& angle() { return rangeParam1; }
    float angle() const { return rangeParam1; }
    float& heightReachUp() { return rangeParam2; }
    float heightReachUp() const { return rangeParam2; }
    float& heightReachDown() { return rangeParam3; }
    float heightReachDown() const { return rangeParam3; }
    std::uint8_t& chargeClass() { return timeA; }
    std::uint8_t chargeClass() const { return timeA; }
    std::uint8_t& waitClass() { return timeB; }
    std::uint8_t waitClass() const { return timeB; }
    std::int16_t& linkedActionId() { return rankValue1; }
    std::int16_t linkedActionId() const { return rankValue1; }
    std::uint8_t& breakValue() { return rankValue2; }
    std::uint8_t breakValue() const { return rankValue2; }
    std::uint8_t& style() { return variant; }
    std::uint8_t style() const { return variant; }
};

// A new record holding a copy of the source with its own strings; the
// caller deletes it. Null when memory runs short.
MagicData* makeMagicDataCopy(const MagicData& source);

// Which effect kinds of an action act at the moment; the battle's magic
// work answers for the action it performs.
class EffectFilter {
public:
    virtual bool isEffectActive(std::uint32_t kind) const = 0;

protected:
    ~EffectFilter() = default;
};

// The effect classes of an action, decided by its first slot (in slot
// order, counting only kinds the filter accepts when one is given) of a
// listed kind: 0 physical damage, 1 magic damage, 2 recovery, 3 conditions
// and support, 4 none of these (also without an action). That slot's first
// value goes to out when asked.
enum : std::uint32_t {
    kEffectClassPhysical = 0,
    kEffectClassMagic = 1,
    kEffectClassRecovery = 2,
    kEffectClassSupport = 3,
    kEffectClassNone = 4,
};
std::uint32_t effectClassOf(const MagicData* action, const EffectFilter* filter, std::int32_t* out);

// An owned list of plain values in the engine heap, copied with its record.
template <class T>
class TableList {
public:
    TableList() = default;
    TableList(const TableList& other) { m_values.assign(other.m_values); }
    TableList& operator=(const TableList& other) {
        m_values.assign(other.m_values);
        return *this;
    }

    // Refused (false) when memory runs short.
    bool push(T value) { return m_values.pushBack(value) == Zizuz::ZE_RESULT_NO_ERROR; }
    std::uint32_t count() const { return m_values.count(); }
    const T& operator[](std::uint32_t index) const { return m_values[index]; }
    const T* begin() const { return m_values.begin(); }
    const T* end() const { return m_values.end(); }

private:
    Zizuz::PArray<T> m_values;
};
