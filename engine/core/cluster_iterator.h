// Iteration over the live objects of a class and its subclasses in a
// cluster, and over the live objects of one instance list; freed slots are
// skipped through the list's free chain.
#pragma once

#include <cstdint>

#include "engine/core/list_element.h"

namespace Zizuz {

class PClassDescriptor;
class PInstanceList;

// A plain record the caller owns. The first six fields iterate one list.
struct PClusterObjectIterator {
    unsigned char* m_current = nullptr;
    // Index of the next free slot at or after the current one; -1 for none.
    std::int32_t m_nextFree = -1;
    std::int32_t m_index = 0;
    std::uint32_t m_elementSize = 0;
    // Objects still to visit in the current list, the current one included.
    std::int32_t m_remaining = 0;
    std::int32_t m_baseOffset = 0;
    PSimpleDoubleList<PInstanceList>* m_listHead = nullptr;
    PInstanceList* m_list = nullptr;
    PClassDescriptor* m_class = nullptr;

    // 1 at the end or when the current list holds live objects of the wanted
    // class or a class derived from it; 0 otherwise.
    std::uint8_t classMatches() const;
    bool atEnd() const { return m_list == nullptr; }
    // The current object's base pointer.
    void* object() const { return m_current + m_baseOffset; }
    // The next live object of the list; at the list's end, the first of the
    // next matching list.
    void advance() {
        advanceInList();
        if (m_remaining <= 0 && m_list != nullptr) {
            moveToNextList();
        }
    }
    // The next live object of the current list only.
    void advanceInList() {
        ++m_index;
        --m_remaining;
        m_current += m_elementSize;
        if (m_remaining > 0 && m_index == m_nextFree) {
            skipFreeSlots();
        }
    }

    // Steps over the run of free slots that starts at the current slot.
    void skipFreeSlots();
    void moveToNextList();
};

// Positions a list iterator on the first live object of the list and
// returns its storage (null when the list has none).
unsigned char* instanceListIteratorBegin(PClusterObjectIterator& iterator, PInstanceList* list);

}  // namespace Zizuz
