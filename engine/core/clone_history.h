// Clone histories: which clone was made for which source object during one
// cloning pass, so that an object referred to from several places is cloned
// once; and the null history, which remembers nothing.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/memory_base.h"
#include "engine/core/pooled_tree.h"
#include "engine/core/red_black_tree.h"

namespace Zizuz {
namespace PCloning {

// What the cloning operations take. Before cloning a referenced object they
// ask findClone; when it answers nothing they clone and call recordClone.
class alignas(16) PCloneHistoryBase : public PBase, public PMemoryBase {
    ZIZUZ_REFLECTED_CLASS();

    PCloneHistoryBase() = default;
    PCloneHistoryBase(const PCloneHistoryBase&) = delete;
    PCloneHistoryBase& operator=(const PCloneHistoryBase&) = delete;

    // Remembers that source was cloned as clone, of class cloneClass.
    virtual void recordClone(const void* source, void* clone, const PClassDescriptor* cloneClass) = 0;
    // Remembers a clone of source made as an object of cloneClass beside the
    // plain one: one source may have one such clone per class.
    virtual void recordCloneOfClass(const void* source, void* clone, const PClassDescriptor* cloneClass) = 0;
    // The clone recorded for source by recordClone, or null.
    virtual void* findClone(const void* source) = 0;
    // The clone recorded for source and exactly that class by
    // recordCloneOfClass, or null.
    virtual void* findCloneOfClass(const void* source, const PClassDescriptor* cloneClass) = 0;
    virtual ~PCloneHistoryBase() = default;
};

// Records nothing, so every reference is cloned anew.
class PCloneHistoryNull : public PCloneHistoryBase {
public:
    void recordClone(const void*, void*, const PClassDescriptor*) override {}
    void recordCloneOfClass(const void*, void*, const PClassDescriptor*) override {}
    void* findClone(const void*) override { return nullptr; }
    void* findCloneOfClass(const void*, const PClassDescriptor*) override { return nullptr; }

    // The one shared instance, built on first use.
    static PCloneHistoryNull& getInstance();
};

// The history given, or the null history for none.
inline PCloneHistoryBase& historyOrNull(PCloneHistoryBase* history) {
    return history != nullptr ? *history : PCloneHistoryNull::getInstance();
}

// The recording history: a tree of records keyed by source (and, for the
// per-class records, by class), whose nodes come from a pool of its own.
class PCloneHistory : public PCloneHistoryBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kRecordsPerChunk = 64;

    PCloneHistory();
    // Frees every record.
    ~PCloneHistory() override;

    // A later record for the same key replaces the earlier one. When no
    // record can be had the clone is not remembered (logged), so the source
    // would be cloned again.
    void recordClone(const void* source, void* clone, const PClassDescriptor* cloneClass) override;
    void recordCloneOfClass(const void* source, void* clone, const PClassDescriptor* cloneClass) override;
    void* findClone(const void* source) override;
    void* findCloneOfClass(const void* source, const PClassDescriptor* cloneClass) override;

    // The class recorded with the plain clone of source, or null.
    const PClassDescriptor* findCloneClass(const void* source);
    std::uint32_t getRecordCount() const { return m_records.count(); }
    // Forgets every record and gives the pool's memory back.
    void clear();

private:
    struct PRecordKey {
        const void* m_source;
        // Null for the plain record of a source.
        const PClassDescriptor* m_keyClass;
    };
    struct PRecord : PRedBlackTreeNode {
        PRecord(const PRecordKey& key, void* clone, const PClassDescriptor* cloneClass)
            : m_key(key), m_clone(clone), m_cloneClass(cloneClass) {}
        PRecordKey m_key;
        void* m_clone;
        const PClassDescriptor* m_cloneClass;
    };
    // By source address, then by key class, null first.
    struct PRecordLess {
        bool operator()(const PRecordKey& a, const PRecordKey& b) const;
    };

    void record(const PRecordKey& key, void* clone, const PClassDescriptor* cloneClass);

    PPooledTree<PRecord, PRecordLess> m_records;
};

}  // namespace PCloning
}  // namespace Zizuz
