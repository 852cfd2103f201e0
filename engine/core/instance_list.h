// Instance lists: contiguous blocks of instances of one class in a cluster,
// with an index-sorted chain of free slots for single-object allocation.
#pragma once

#include <cstdint>

#include "engine/core/list_element.h"
#include "engine/core/result.h"

namespace Zizuz {

class PClassDescriptor;
class PCluster;

// Ring nodes of a world: its class entries and the instance lists behind them.
struct PWorldRingNode;
using PWorldLink = PSimpleDoubleListElement<PWorldRingNode>;

class PInstanceList : public PSimpleDoubleListElement<PInstanceList> {
public:
    PInstanceList(PCluster* cluster, PClassDescriptor* descriptor);
    PInstanceList(const PInstanceList&) = delete;
    PInstanceList& operator=(const PInstanceList&) = delete;

    // Width in bytes of free-slot indices for instances of that size: 1 for
    // one byte or less, 2 for up to three, 4 otherwise, so an index always
    // fits in its slot.
    static std::uint32_t freeIndexWidth(std::uint32_t instanceSize);
    // The all-ones value of the width: no free slot.
    static std::uint32_t noFreeSlot(std::uint32_t instanceSize);
    // The index a free slot holds in its first bytes.
    static std::uint32_t readFreeIndex(const unsigned char* slot, std::uint32_t instanceSize);
    static void writeFreeIndex(unsigned char* slot, std::uint32_t instanceSize, std::uint32_t index);

    // Takes the first free slot and constructs it from the class default; null when none is free.
    void* allocateSlot();
    // 1 null, 5 outside the list, 20 not on an instance boundary, 18 already free.
    PResult destroyInstance(void* basePointer);
    // Null for an index out of range or a free slot.
    void* getInstance(std::uint32_t index);
    bool isSlotFree(std::uint32_t index) const;
    // Destroys the live instances (when constructed) and frees owned data.
    void release();
    // The list of a world-ring link.
    static PInstanceList* fromWorldLink(PWorldLink* link);
    std::uint32_t instanceSize() const;
    bool containsAddress(const void* address) const;

    PWorldLink m_worldLink;
    PCluster* m_cluster;
    PClassDescriptor* m_class;
    void* m_firstInstance = nullptr;
    unsigned char* m_data = nullptr;
    // The list's extra area behind its instances, set by the cluster reader.
    void* m_reserved = nullptr;
    std::uint32_t m_count = 0;
    std::uint32_t m_live = 0;
    std::uint32_t m_spare = 0;
    std::uint32_t m_freeHead;
    std::uint8_t m_ownsData = 1;
    std::uint8_t m_constructed = 1;
};

}  // namespace Zizuz
