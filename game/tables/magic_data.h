// The action record of an item use, art, craft or order, shared by the item
// and magic tables, and the small owned lists that records carry.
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
};

struct MagicData {
    std::uint16_t id = 0xFFFF;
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
    std::uint32_t rangeParam1 = 0;
    float rangeParam2 = 0.0f;
    float rangeParam3 = 0.0f;
    std::uint8_t timeA = 0;
    std::uint8_t timeB = 0;
    std::int16_t rankValue1 = -1;
    std::uint8_t rankValue2 = 0xFF;
    std::uint8_t variant = 0;
    std::uint8_t statusBytes[4] = {};
};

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
