// A list of battle characters as the controller keeps them: an engine array
// of pointers in list order with a fixed capacity. Appending past the
// capacity, or when memory runs short, is refused with a log line; removal
// keeps the order of the others. Only `BattleProc::chars` owns what it
// lists; every other list refers to those characters.
#pragma once

#include <cstdint>

#include "engine/core/array.h"

class BattleCharWork;

class BattleCharList {
public:
    static constexpr std::uint32_t kCapacity = 128;

    BattleCharList() = default;
    BattleCharList(const BattleCharList&) = delete;
    BattleCharList& operator=(const BattleCharList&) = delete;

    std::uint32_t count() const { return m_items.count(); }
    bool empty() const { return m_items.count() == 0; }
    BattleCharWork* operator[](std::uint32_t index) const { return m_items[index]; }
    BattleCharWork* const* begin() const { return m_items.begin(); }
    BattleCharWork* const* end() const { return m_items.end(); }

    // -1 when the character is not listed (a null never is).
    std::int32_t indexOf(const BattleCharWork* character) const;
    bool contains(const BattleCharWork* character) const { return indexOf(character) >= 0; }
    // False, with a log line, for a null character, a full list or short memory.
    bool append(BattleCharWork* character);
    // Appended unless listed already; false only when the append failed.
    bool appendOnce(BattleCharWork* character);
    // False when the character was not listed.
    bool remove(const BattleCharWork* character);
    // The last entry dropped (nothing on an empty list).
    void removeLast();
    // The entries at the two places exchanged (places past the end ignored).
    void swap(std::uint32_t a, std::uint32_t b);
    // The entry at the place replaced (a place past the end is ignored).
    void set(std::uint32_t index, BattleCharWork* character) {
        if (index < m_items.count()) {
            m_items[index] = character;
        }
    }
    void clear() { (void)m_items.reset(); }
    // This list becomes a copy of the other; false (this list emptied) when
    // memory runs short.
    bool copyFrom(const BattleCharList& other);

private:
    Zizuz::PArray<BattleCharWork*> m_items;
};
