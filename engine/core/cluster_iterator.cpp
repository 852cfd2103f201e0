// Iteration over live objects in instance lists, skipping freed slots.
#include "engine/core/cluster_iterator.h"

#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"

namespace Zizuz {
namespace {

// The next free index of a slot, -1 for the end of the chain.
std::int32_t nextFreeOf(const unsigned char* slot, std::uint32_t size) {
    std::uint32_t index = PInstanceList::readFreeIndex(slot, size);
    return index == PInstanceList::noFreeSlot(size) ? -1 : static_cast<std::int32_t>(index);
}

std::int32_t firstFreeOf(const PInstanceList* list) {
    std::uint32_t size = list->instanceSize();
    return list->m_freeHead == PInstanceList::noFreeSlot(size) ? -1 : static_cast<std::int32_t>(list->m_freeHead);
}

void moveToMatchingList(PClusterObjectIterator& iterator, PInstanceList* list) {
    iterator.m_list = list;
    while (!iterator.classMatches()) {
        iterator.m_list = iterator.m_listHead->next(iterator.m_list);
    }
    if (iterator.m_list == nullptr) {
        iterator.m_current = nullptr;
        iterator.m_remaining = 0;
        return;
    }
    instanceListIteratorBegin(iterator, iterator.m_list);
}

}  // namespace

std::uint8_t PClusterObjectIterator::classMatches() const {
    if (m_list == nullptr) {
        return 1;
    }
    return m_list->m_live != 0 && PClassDescriptor::derivesFrom(m_list->m_class, m_class) ? 1 : 0;
}

void PClusterObjectIterator::skipFreeSlots() {
    while (m_index == m_nextFree) {
        m_nextFree = nextFreeOf(m_current, m_elementSize);
        m_current += m_elementSize;
        ++m_index;
    }
}

void PClusterObjectIterator::moveToNextList() {
    moveToMatchingList(*this, m_listHead->next(m_list));
}

unsigned char* instanceListIteratorBegin(PClusterObjectIterator& iterator, PInstanceList* list) {
    iterator.m_elementSize = list->instanceSize();
    iterator.m_current = list->m_data;
    iterator.m_remaining = static_cast<std::int32_t>(list->m_live);
    iterator.m_baseOffset = list->m_class->m_offsetToBaseInAllocatedBlock;
    iterator.m_nextFree = firstFreeOf(list);
    iterator.m_index = 0;
    if (iterator.m_remaining != 0) {
        iterator.skipFreeSlots();
    }
    return iterator.m_remaining != 0 ? iterator.m_current : nullptr;
}

PClusterObjectIterator& PCluster::beginObjectsOfType(PClusterObjectIterator& iterator, PCluster* cluster,
                                                     PClassDescriptor* descriptor) {
    iterator = PClusterObjectIterator{};
    iterator.m_listHead = &cluster->m_instanceLists;
    iterator.m_class = descriptor;
    moveToMatchingList(iterator, cluster->m_instanceLists.first());
    return iterator;
}

}  // namespace Zizuz
