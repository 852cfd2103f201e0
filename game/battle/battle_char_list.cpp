/*
 * Keeps character pointers in list order by shifting and recounting within one array buffer.
 * Lookup is a linear search by address, on which appendOnce and remove both rely. The list accepts
 * duplicates through append and never looks inside a character.
 */
#include "game/battle/battle_char_list.h"

#include "engine/core/log.h"

std::int32_t BattleCharList::indexOf(const BattleCharWork* character) const {
    if (character == nullptr) {
        return -1;
    }
    for (std::uint32_t n = 0; n < m_items.count(); ++n) {
        if (m_items[n] == character) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

bool BattleCharList::append(BattleCharWork* character) {
    if (character == nullptr) {
        return false;
    }
    // Tested before pushBack, so the array never grows past 128 entries; the 129th is refused.
    if (m_items.count() >= kCapacity) {
        Zizuz::logPrintf(1, "BattleCharList: full (%u characters)\n", kCapacity);
        return false;
    }
    if (m_items.pushBack(character) != Zizuz::ZE_RESULT_NO_ERROR) {
        Zizuz::logPrintf(1, "BattleCharList: out of memory\n");
        return false;
    }
    return true;
}

// A null is never contained, so it falls through to append and gives false.
bool BattleCharList::appendOnce(BattleCharWork* character) { return contains(character) || append(character); }

bool BattleCharList::remove(const BattleCharWork* character) {
    const std::int32_t at = indexOf(character);
    if (at < 0) {
        return false;
    }
    const std::uint32_t n = m_items.count();
    // Removing B from A, B, C, D moves C and D one place forward and leaves a count of 3. The
    // bound k + 1 < n keeps the read inside the list.
    for (std::uint32_t k = static_cast<std::uint32_t>(at); k + 1 < n; ++k) {
        m_items[k] = m_items[k + 1];
    }
    // The buffer stays with its room; only the count shrinks.
    m_items.adopt(m_items.begin(), n - 1);
    return true;
}

void BattleCharList::removeLast() {
    if (m_items.count() != 0) {
        m_items.adopt(m_items.begin(), m_items.count() - 1);
    }
}

void BattleCharList::swap(std::uint32_t a, std::uint32_t b) {
    if (a < m_items.count() && b < m_items.count()) {
        BattleCharWork* kept = m_items[a];
        m_items[a] = m_items[b];
        m_items[b] = kept;
    }
}

bool BattleCharList::copyFrom(const BattleCharList& other) {
    if (&other == this) {
        return true;
    }
    if (m_items.assign(other.m_items) != Zizuz::ZE_RESULT_NO_ERROR) {
        Zizuz::logPrintf(1, "BattleCharList: out of memory\n");
        // A failed copy leaves an empty list, not a partial one.
        clear();
        return false;
    }
    return true;
}
