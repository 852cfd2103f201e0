// Clone histories and their reflected classes.
#include "engine/core/clone_history.h"

#include <functional>

#include "engine/core/log.h"

namespace Zizuz {
namespace PCloning {
// Maps source addresses to their clones in one tree that holds two kinds of key: a source with a
// null class for the plain clone, and a source with a class for the clone made as that class. Both
// recording methods go through record, and the find methods rebuild the same keys, so neither kind
// of record answers for the other. The null history here is one static object shared by all
// callers.
PCloneHistoryNull& PCloneHistoryNull::getInstance() {
    static PCloneHistoryNull instance;
    return instance;
}

bool PCloneHistory::PRecordLess::operator()(const PRecordKey& a, const PRecordKey& b) const {
    if (a.m_source != b.m_source) {
        // The pointers may belong to unrelated objects, for which std::less still gives a total
        // order where a plain < need not.
        return std::less<const void*>()(a.m_source, b.m_source);
    }
    return std::less<const void*>()(a.m_keyClass, b.m_keyClass);
}

PCloneHistory::PCloneHistory() : m_records("PCloneHistory", kRecordsPerChunk) {}

PCloneHistory::~PCloneHistory() = default;

void PCloneHistory::clear() {
    m_records.clear();
}

void PCloneHistory::record(const PRecordKey& key, void* clone, const PClassDescriptor* cloneClass) {
    // An existing record is changed in place, as its key and so its position in the tree stay the
    // same. Recording A as B and then A as C leaves one record, and findClone(A) gives C.
    if (PRecord* present = m_records.find(key)) {
        present->m_clone = clone;
        present->m_cloneClass = cloneClass;
    } else if (m_records.insert(key, clone, cloneClass) == nullptr) {
        logPrintf(1, "PCloneHistory: no memory for a record; the clone of %p is not remembered\n", key.m_source);
    }
}

void PCloneHistory::recordClone(const void* source, void* clone, const PClassDescriptor* cloneClass) {
    record({source, nullptr}, clone, cloneClass);
}

void PCloneHistory::recordCloneOfClass(const void* source, void* clone, const PClassDescriptor* cloneClass) {
    if (cloneClass == nullptr) {
        // Without a class the record would be the plain one.
        logPrintf(1, "PCloneHistory::recordCloneOfClass: no class given for the clone of %p\n", source);
        return;
    }
    record({source, cloneClass}, clone, cloneClass);
}

void* PCloneHistory::findClone(const void* source) {
    PRecord* record = m_records.find({source, nullptr});
    // Null means no record, or one made with a null clone.
    return record != nullptr ? record->m_clone : nullptr;
}

void* PCloneHistory::findCloneOfClass(const void* source, const PClassDescriptor* cloneClass) {
    // A null class would form the plain key and return the clone stored by recordClone.
    if (cloneClass == nullptr) {
        return nullptr;
    }
    PRecord* record = m_records.find({source, cloneClass});
    return record != nullptr ? record->m_clone : nullptr;
}

const PClassDescriptor* PCloneHistory::findCloneClass(const void* source) {
    // Looks at the plain record only; a clone stored by recordCloneOfClass alone gives null here.
    PRecord* record = m_records.find({source, nullptr});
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
