// Clone histories and their reflected classes.
#include "engine/core/clone_history.h"

#include <functional>
#include <new>

#include "engine/core/log.h"

namespace Zizuz {
namespace PCloning {
namespace {

// Records order by source address, then by key class (null first).
bool keyLess(const void* source, const PClassDescriptor* keyClass, const void* otherSource,
             const PClassDescriptor* otherClass) {
    if (source != otherSource) {
        return std::less<const void*>()(source, otherSource);
    }
    return std::less<const void*>()(keyClass, otherClass);
}

}  // namespace

PCloneHistoryNull& PCloneHistoryNull::getInstance() {
    static PCloneHistoryNull instance;
    return instance;
}

PCloneHistory::PCloneHistory() {
    m_pool.initialize(sizeof(PRecord), kRecordsPerChunk, alignof(PRecord), "PCloneHistory");
}

PCloneHistory::~PCloneHistory() {
    clear();
}

void PCloneHistory::clear() {
    // The records are plain data in the pool; the tree only has to forget them.
    m_records.init();
    m_pool.releaseAll();
    m_recordCount = 0;
}

PCloneHistory::PRecord* PCloneHistory::find(const void* source, const PClassDescriptor* keyClass) {
    for (PRedBlackTreeNode* node = m_records.root(); node != m_records.sentinel();) {
        auto* record = static_cast<PRecord*>(node);
        if (record->m_source == source && record->m_keyClass == keyClass) {
            return record;
        }
        node = keyLess(source, keyClass, record->m_source, record->m_keyClass) ? node->m_left : node->m_right;
    }
    return nullptr;
}

void PCloneHistory::record(const void* source, const PClassDescriptor* keyClass, void* clone,
                           const PClassDescriptor* cloneClass) {
    if (PRecord* present = find(source, keyClass)) {
        present->m_clone = clone;
        present->m_cloneClass = cloneClass;
        return;
    }
    void* memory = m_pool.allocate();
    if (memory == nullptr) {
        logPrintf(1, "PCloneHistory: no memory for a record; the clone of %p is not remembered\n", source);
        return;
    }
    auto* record = ::new (memory) PRecord();
    record->m_source = source;
    record->m_keyClass = keyClass;
    record->m_clone = clone;
    record->m_cloneClass = cloneClass;
    PRedBlackTreeNode* parent = m_records.header();
    PRedBlackTreeNode** link = &parent->m_left;
    while (*link != m_records.sentinel()) {
        parent = *link;
        auto* present = static_cast<PRecord*>(parent);
        link = keyLess(source, keyClass, present->m_source, present->m_keyClass) ? &parent->m_left : &parent->m_right;
    }
    record->m_left = m_records.sentinel();
    record->m_right = m_records.sentinel();
    record->m_parent = reinterpret_cast<std::uintptr_t>(parent);
    record->setRed(true);
    *link = record;
    m_records.rebalanceAfterInsert(record);
    ++m_recordCount;
}

void PCloneHistory::recordClone(const void* source, void* clone, const PClassDescriptor* cloneClass) {
    record(source, nullptr, clone, cloneClass);
}

void PCloneHistory::recordCloneOfClass(const void* source, void* clone, const PClassDescriptor* cloneClass) {
    if (cloneClass == nullptr) {
        // Without a class the record would be the plain one.
        logPrintf(1, "PCloneHistory::recordCloneOfClass: no class given for the clone of %p\n", source);
        return;
    }
    record(source, cloneClass, clone, cloneClass);
}

void* PCloneHistory::findClone(const void* source) {
    PRecord* record = find(source, nullptr);
    return record != nullptr ? record->m_clone : nullptr;
}

void* PCloneHistory::findCloneOfClass(const void* source, const PClassDescriptor* cloneClass) {
    if (cloneClass == nullptr) {
        return nullptr;
    }
    PRecord* record = find(source, cloneClass);
    return record != nullptr ? record->m_clone : nullptr;
}

const PClassDescriptor* PCloneHistory::findCloneClass(const void* source) {
    PRecord* record = find(source, nullptr);
    return record != nullptr ? record->m_cloneClass : nullptr;
}

ZIZUZ_DEFINE_CLASS(PCloneHistoryBase, PClassDescriptorAbstract, PBase, "PCloneHistoryBase")
void PCloneHistoryBase::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PCloneHistory, PClassDescriptorAbstract, PCloneHistoryBase, "PCloneHistory")
void PCloneHistory::describeClass(PClassDescriptor*) {}

namespace {

// Both descriptors exist before the program's entry point.
[[maybe_unused]] PClassDescriptor* const g_cloneHistoryBaseClass = PCloneHistoryBase::getStaticClassDescriptor();
[[maybe_unused]] PClassDescriptor* const g_cloneHistoryClass = PCloneHistory::getStaticClassDescriptor();

}  // namespace

}  // namespace PCloning
}  // namespace Zizuz
