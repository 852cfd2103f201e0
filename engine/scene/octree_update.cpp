// The per-frame re-sorting of an octree: records whose centres left their
// node's box move, from the root.
#include <algorithm>
#include <cstdint>

#include "engine/core/memory_base.h"
#include "engine/scene/octree.h"
#include "engine/scene/octree_data.h"

namespace Zizuz {
namespace PHierarchy {
namespace {

bool insideNodeBox(const POctree& node, const Math::Vector3& point) {
    for (int axis = 0; axis < 3; ++axis) {
        if (!(point[axis] >= node.m_center[axis] - node.m_halfSize[axis] &&
              point[axis] <= node.m_center[axis] + node.m_halfSize[axis])) {
            return false;
        }
    }
    return true;
}

// Fixed-capacity record slots; a tree whose counts understate its lists
// fills them and the rest is left out, never written past.
struct PRecordSlots {
    POctreeData** m_slots;
    std::uint32_t m_count;
    std::uint32_t m_capacity;

    bool full() const { return m_count >= m_capacity; }
    void push(POctreeData* record) {
        if (!full()) {
            m_slots[m_count++] = record;
        }
    }
};

void collectLeafHeads(POctree& node, PRecordSlots& heads) {
    if (!node.hasChildren()) {
        if (node.m_currentObjectCount != 0 && node.m_octreeData != nullptr) {
            heads.push(node.m_octreeData);
        }
        return;
    }
    for (std::uint32_t index = 0; index < 8 && !heads.full(); ++index) {
        collectLeafHeads(node.child(index), heads);
    }
}

}  // namespace

PResult POctree::updateObject(POctreeData* record) {
    if (record == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    record->updateCachedPosition();
    m_maxRadius = std::max(m_maxRadius, Math::length(record->getHalfSize()));
    POctree* node = record->m_octree;
    if (node == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (insideNodeBox(*node, record->m_cachedPosition)) {
        return ZE_RESULT_NO_ERROR;
    }
    const PResult removed = removeObject(record);
    return removed == ZE_RESULT_NO_ERROR ? insertObject(record) : removed;
}

void POctree::updateObjects() {
    const std::uint32_t total = m_totalObjectCount;
    if (total == 0) {
        return;
    }
    // Both arrays in one block: the list heads, then the records.
    auto** block = static_cast<POctreeData**>(memAlignedAlloc(2 * std::uint64_t{total} * sizeof(POctreeData*),
                                                              alignof(POctreeData*)));
    if (block == nullptr) {
        return;
    }
    PRecordSlots heads{block, 0, total};
    collectLeafHeads(*this, heads);
    // Every record is taken before any moves, so each is visited once.
    PRecordSlots records{block + total, 0, total};
    for (std::uint32_t index = 0; index < heads.m_count && !records.full(); ++index) {
        POctreeData* head = heads.m_slots[index];
        POctreeData* record = head;
        do {
            records.push(record);
            record = record->m_next;
        } while (record != nullptr && record != head && !records.full());
    }
    for (std::uint32_t index = 0; index < records.m_count; ++index) {
        updateObject(records.m_slots[index]);
    }
    PMemoryBase::operator delete(block);
}

}  // namespace PHierarchy
}  // namespace Zizuz
