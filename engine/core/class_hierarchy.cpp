// Pre-order numbering of the global namespace's classes: each class comes
// before its descendants, which take the indices directly after it.
#include <cstdint>

#include "engine/core/class_descriptor.h"
#include "engine/core/memory_base.h"
#include "engine/core/namespace.h"

namespace Zizuz {
namespace {

std::uint32_t g_indexedClassCount = 0;

struct PHierarchyRecord {
    PClassDescriptor* m_descriptor;
    std::uint32_t m_descendants;
    std::int32_t m_depth;
    std::uint32_t m_parentRecord;
    std::int32_t m_nextIndex;
};

}  // namespace

std::uint32_t PClassDescriptor::getIndexedClassCount() {
    return g_indexedClassCount;
}

PResult PClassDescriptor::assignHierarchyIndices() {
    std::uint32_t classCount = getClassCounter();
    std::uint32_t root = classCount;
    auto* records = static_cast<PHierarchyRecord*>(
        memAlignedAlloc(std::uint64_t{classCount + 1} * sizeof(PHierarchyRecord), alignof(PHierarchyRecord)));
    if (records == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    for (std::uint32_t index = 0; index <= classCount; ++index) {
        records[index] = PHierarchyRecord{nullptr, 0, -1, root, -1};
    }
    records[root].m_nextIndex = 0;
    PNamespace* global = PNamespace::GetGlobalNamespace();
    std::uint32_t counted = 0;
    std::int32_t deepest = -1;
    for (PClassDescriptor* descriptor = global->m_classes.first(); descriptor != nullptr;
         descriptor = global->m_classes.next(descriptor)) {
        if (descriptor->m_classId >= classCount) {
            continue;
        }
        PHierarchyRecord& record = records[descriptor->m_classId];
        record.m_descriptor = descriptor;
        record.m_depth = getDepth(descriptor);
        record.m_parentRecord = descriptor->m_parent != nullptr && descriptor->m_parent->m_classId < classCount
                                    ? descriptor->m_parent->m_classId
                                    : root;
        for (PClassDescriptor* ancestor = descriptor->m_parent; ancestor != nullptr; ancestor = ancestor->m_parent) {
            if (ancestor->m_classId < classCount) {
                ++records[ancestor->m_classId].m_descendants;
            }
        }
        deepest = record.m_depth > deepest ? record.m_depth : deepest;
        ++counted;
    }
    // A parent that is not numbered itself leaves its children to the root.
    for (std::uint32_t id = 0; id < classCount; ++id) {
        PHierarchyRecord& record = records[id];
        if (record.m_descriptor != nullptr && record.m_parentRecord != root &&
            records[record.m_parentRecord].m_descriptor == nullptr) {
            record.m_parentRecord = root;
        }
    }
    for (std::int32_t depth = 0; depth <= deepest; ++depth) {
        for (std::uint32_t id = 0; id < classCount; ++id) {
            PHierarchyRecord& record = records[id];
            if (record.m_descriptor == nullptr || record.m_depth != depth) {
                continue;
            }
            PHierarchyRecord& parent = records[record.m_parentRecord];
            std::int32_t index = parent.m_nextIndex;
            record.m_descriptor->m_hierarchyIndex = index;
            parent.m_nextIndex += 1 + static_cast<std::int32_t>(record.m_descendants);
            record.m_nextIndex = index + 1;
        }
    }
    g_indexedClassCount = counted;
    PMemoryBase::operator delete(records);
    return ZE_RESULT_NO_ERROR;
}

}  // namespace Zizuz
