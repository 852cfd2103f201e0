// Slots of one instance list: the free chain, single instances and release.
#include "engine/core/instance_list.h"

#include <cstring>

#include "engine/core/class_descriptor.h"
#include "engine/core/class_registration.h"
#include "engine/core/memory_base.h"

namespace Zizuz {

// A new list has no free slots, so the chain begins at its end mark. That mark depends on the
// instance size, so the descriptor must exist and have its size by now.
PInstanceList::PInstanceList(PCluster* cluster, PClassDescriptor* descriptor)
    : m_cluster(cluster), m_class(descriptor), m_freeHead(noFreeSlot(descriptor->m_size)) {}

// A free slot stores the index of the next free one in its own bytes, so the index must fit the
// instance: 1 byte for size 1, 2 bytes for sizes 2 and 3, and 4 from there on.
std::uint32_t PInstanceList::freeIndexWidth(std::uint32_t instanceSize) {
    return instanceSize <= 1 ? 1 : instanceSize <= 3 ? 2 : 4;
}

// The highest value of the width ends the chain and so can't name a slot. With 1-byte instances,
// slots 0 to 254 can be chained.
std::uint32_t PInstanceList::noFreeSlot(std::uint32_t instanceSize) {
    std::uint32_t width = freeIndexWidth(instanceSize);
    return width == 1 ? 0xFFu : width == 2 ? 0xFFFFu : 0xFFFFFFFFu;
}

std::uint32_t PInstanceList::readFreeIndex(const unsigned char* slot, std::uint32_t instanceSize) {
    switch (freeIndexWidth(instanceSize)) {
        case 1:
            return slot[0];
        case 2: {
            std::uint16_t index;
            // Copied by bytes because slots needn't be aligned: with 3-byte instances, slot 1
            // starts at offset 3.
            std::memcpy(&index, slot, sizeof(index));
            return index;
        }
        default: {
            std::uint32_t index;
            std::memcpy(&index, slot, sizeof(index));
            return index;
        }
    }
}

// The index must fit the width or its upper bits are lost. The end mark fits, as noFreeSlot()
// picks it for the same size.
void PInstanceList::writeFreeIndex(unsigned char* slot, std::uint32_t instanceSize, std::uint32_t index) {
    switch (freeIndexWidth(instanceSize)) {
        case 1:
            slot[0] = static_cast<unsigned char>(index);
            break;
        case 2: {
            auto narrow = static_cast<std::uint16_t>(index);
            std::memcpy(slot, &narrow, sizeof(narrow));
            break;
        }
        default:
            std::memcpy(slot, &index, sizeof(index));
            break;
    }
}

std::uint32_t PInstanceList::instanceSize() const {
    return m_class->m_size;
}

// True for any byte in the slots' memory, whether or not it starts an instance and whether its
// slot is live or free.
bool PInstanceList::containsAddress(const void* address) const {
    auto* byte = static_cast<const unsigned char*>(address);
    return m_data != nullptr && byte >= m_data && byte < m_data + std::uint64_t{instanceSize()} * m_count;
}

// Takes the head of the chain, which is the lowest free index since the chain is sorted. The list
// doesn't grow here; a null result means no free slot or a failed construction.
void* PInstanceList::allocateSlot() {
    std::uint32_t size = instanceSize();
    if (m_freeHead == noFreeSlot(size)) {
        return nullptr;
    }
    unsigned char* slot = m_data + std::uint64_t{m_freeHead} * size;
    std::uint32_t taken = m_freeHead;
    // The link has to be read before construction writes over it. For the same reason the failure
    // path below stores it again.
    m_freeHead = readFreeIndex(slot, size);
    void* basePointer = m_class->basePointerOf(slot);
    if (PClassDescriptor::constructInstanceFromDefault(m_class, basePointer) == nullptr) {
        // The slot goes back to the front of the chain, where it came from.
        writeFreeIndex(slot, size, m_freeHead);
        m_freeHead = taken;
        return nullptr;
    }
    ++m_live;
    return basePointer;
}

PResult PInstanceList::destroyInstance(void* basePointer) {
    if (basePointer == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    std::uint32_t size = instanceSize();
    auto* first = static_cast<unsigned char*>(m_class->objectStart(basePointer));
    if (first < m_data || first >= m_data + std::uint64_t{size} * m_count) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    std::uint64_t distance = static_cast<std::uint64_t>(first - m_data);
    // The address must be the start of a slot. With 24-byte instances, a distance of 48 is slot 2,
    // while 50 is refused.
    if (size == 0 || distance % size != 0) {
        return ZE_RESULT_WRONG_TYPE;
    }
    auto slotIndex = static_cast<std::uint32_t>(distance / size);
    std::uint32_t none = noFreeSlot(size);
    // A slot whose index reaches the end mark can't be chained. It is destructed in the other
    // branch and not offered for reuse.
    if (slotIndex < none) {
        // The chain is sorted: walk it up to the slot's place.
        std::uint32_t* headLink = &m_freeHead;
        unsigned char* previousSlot = nullptr;
        std::uint32_t next = m_freeHead;
        // With 1, 4 and 7 free, destroying 5 stops with 4 as the previous slot and 7 as the next,
        // giving 1, 4, 5, 7. Arriving at the slot's own index means it is already free, and it is
        // refused before its destructor could run twice.
        while (next != none && next < slotIndex) {
            previousSlot = m_data + std::uint64_t{next} * size;
            next = readFreeIndex(previousSlot, size);
        }
        if (next == slotIndex) {
            return ZE_RESULT_NAME_EXISTS;
        }
        // The destructor needs the object intact, so it runs before the link is written over its
        // first bytes.
        if (m_constructed != 0) {
            m_class->destructInstance(basePointer);
        }
        writeFreeIndex(first, size, next);
        if (previousSlot != nullptr) {
            writeFreeIndex(previousSlot, size, slotIndex);
        } else {
            *headLink = slotIndex;
        }
    } else if (m_constructed != 0) {
        m_class->destructInstance(basePointer);
    }
    if (m_live != 0) {
        --m_live;
    }
    return ZE_RESULT_NO_ERROR;
}

// Because the chain is sorted, the walk can stop at the first index beyond the one asked for. Its
// cost grows with the number of free slots before it.
bool PInstanceList::isSlotFree(std::uint32_t index) const {
    std::uint32_t size = instanceSize();
    std::uint32_t none = noFreeSlot(size);
    for (std::uint32_t next = m_freeHead; next != none && next <= index;
         next = readFreeIndex(m_data + std::uint64_t{next} * size, size)) {
        if (next == index) {
            return true;
        }
    }
    return false;
}

// The index names a slot, not the n-th live instance, so callers going through the list must
// expect null in between.
void* PInstanceList::getInstance(std::uint32_t index) {
    if (index >= m_count || isSlotFree(index)) {
        return nullptr;
    }
    return m_class->basePointerOf(m_data + std::uint64_t{index} * instanceSize());
}

// Destructs the live instances if the list's slots were constructed, then frees the memory if the
// list owns it. With the data pointer cleared at the end, a second call finds nothing to destruct
// or free.
void PInstanceList::release() {
    std::uint32_t size = instanceSize();
    if (m_constructed != 0 && m_data != nullptr) {
        // The chain is sorted, so one pass skips every free slot.
        std::uint32_t nextFree = m_freeHead;
        for (std::uint32_t index = 0; index < m_count; ++index) {
            unsigned char* slot = m_data + std::uint64_t{index} * size;
            if (index == nextFree) {
                // Just a slot known to be free holds a link; in a live one the same bytes belong
                // to the instance.
                nextFree = readFreeIndex(slot, size);
                continue;
            }
            m_class->destructInstance(m_class->basePointerOf(slot));
        }
    }
    if (m_ownsData != 0 && m_data != nullptr) {
        PMemoryBase::operator delete(m_data);
    }
    m_data = nullptr;
    m_firstInstance = nullptr;
    m_count = 0;
    m_live = 0;
}

// Steps back from the link to the list that contains it, so the link must be the m_worldLink of a
// PInstanceList.
PInstanceList* PInstanceList::fromWorldLink(PWorldLink* link) {
    return reinterpret_cast<PInstanceList*>(reinterpret_cast<unsigned char*>(link) -
                                            ZIZUZ_OFFSET_OF(PInstanceList, m_worldLink));
}

}  // namespace Zizuz
