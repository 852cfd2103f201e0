// State-object blocks.
#include "engine/particles/state_objects.h"

#include <atomic>
#include <cstring>
#include <new>

#include "engine/core/caller.h"
#include "engine/core/child_class_visitor.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/memory_base.h"

namespace Zizuz {
namespace PParticle {
namespace {

// Builds, copies, reads and frees blocks that hold a header, the objects and a table of each
// object's class and offset. createStateObjects lays a block out; cloneStateObjects collects the
// source's classes, creates a block through it and then copies the bytes. The accessors that
// return an object, and the reflection visitor, first ask entryInBlock whether the entry can be
// trusted to lie in the payload. The counter is the state that all blocks share: each created
// block, clones included, takes its next number.
std::atomic<std::uint32_t> g_serialNumbers{0};

// The integer division drops the remainder: 20 rounded to 16 gives 35 / 16 = 2, so 32, while 32
// gives 47 / 16 = 2 and stays 32.
std::uint64_t roundUp(std::uint64_t value, std::uint64_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

// The payload as one object of each entry's class; entries that lie outside
// the bytes behind the header are left out, so a damaged block is never
// read or converted past its end.
void visitStateObjects(void* basePointer, PIChildClassVisitor* visitor) {
    // A reader's look-up may ask at any address: only a block where one can
    // lie is read.
    if (reinterpret_cast<std::uintptr_t>(basePointer) % alignof(PStateObjects) != 0) {
        return;
    }
    auto* block = static_cast<PStateObjects*>(basePointer);
    // Without a table there is nothing to index, whatever the count says.
    if (block->m_objectTypes.m_els == nullptr) {
        return;
    }
    for (std::uint32_t index = 0; index < block->getObjectCount(); ++index) {
        if (block->entryInBlock(index)) {
            const PStateObjectEntry& entry = block->m_objectTypes[index];
            visitor->visit(reinterpret_cast<unsigned char*>(block) + entry.m_offset, 1, entry.m_type, 0);
        }
    }
}

// A file's block may claim more payload than it carries.
void limitStateObjects(void* basePointer, std::uint64_t payloadBytes) {
    auto* block = static_cast<PStateObjects*>(basePointer);
    // Lowering the size is enough, because entryInBlock measures against it. A block that claims
    // 64 bytes but carries 48 ends at 32 + 48 = 80, so an object at offset 80 is refused from then
    // on.
    if (block->m_additionalSize > payloadBytes) {
        block->m_additionalSize = static_cast<std::uint32_t>(payloadBytes);
    }
}

// Constructs the header alone; the payload bytes behind it are not touched.
bool placeStateObjects(void* objectStart) {
    ::new (objectStart) PStateObjects();
    return true;
}

}  // namespace

ZIZUZ_DEFINE_CLASS(PStateObjectEntry, PClassDescriptorConcrete, PBase, "PStateObjectEntry")
void PStateObjectEntry::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PStateObjectEntry, m_type, 0);
    ZIZUZ_DATA_MEMBER(PStateObjectEntry, m_offset, 0);
}

ZIZUZ_DEFINE_CLASS(PStateObjects, PClassDescriptorHeaderWithoutDefaultConstructor, PBase, "PStateObjects",
                   &visitStateObjects, &placeStateObjects, &limitStateObjects)
void PStateObjects::describeClass(PClassDescriptor* descriptor) {
    // m_serialNumber is not registered: it is assigned when a block is created.
    ZIZUZ_DATA_MEMBER(PStateObjects, m_additionalSize, 0);
    ZIZUZ_DATA_MEMBER(PStateObjects, m_objectTypes, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getObjectOfType", &PStateObjects::getObjectOfType);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getObjectAsBase", &PStateObjects::getObjectAsBase);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getObjectType", &PStateObjects::getObjectType);
}

PStateObjects* PStateObjects::createStateObjects(PClassDescriptor* const* classes, std::uint32_t count,
                                                 PCluster* cluster) {
    if (count == 0 || classes == nullptr) {
        return nullptr;
    }
    std::uint64_t sum = 0;
    for (std::uint32_t index = 0; index < count; ++index) {
        if (classes[index] == nullptr) {
            return nullptr;
        }
        // Classes of 20 and 8 bytes take 32 + 16 = 48, which puts the objects at offsets 32 and 64
        // and, on the heap, the table at 80.
        sum += roundUp(classes[index]->m_size, 16);
    }
    const std::uint64_t data = roundUp(sum, 8);
    // The heap table gets 16 bytes per entry, so PStateObjectEntry must not grow beyond that.
    const std::uint64_t table = 16 * std::uint64_t{count};
    // The sums are 64-bit so that they cannot wrap before this test; offsets and the payload size
    // are stored in 32 bits below.
    if (kHeaderSize + data + table > UINT32_MAX) {
        return nullptr;
    }
    unsigned char* start = nullptr;
    PStateObjectEntry* entries = nullptr;
    if (cluster != nullptr) {
        // In a cluster the table is an instance list of its own, so that a
        // cluster file holds it as the entries' list. It comes after the
        // block's list, which the cluster releases first.
        PInstanceList* list = cluster->allocateInstances(1, getStaticClassDescriptor(), static_cast<std::uint32_t>(data));
        start = list != nullptr ? list->m_data : nullptr;
        if (start == nullptr) {
            return nullptr;
        }
        // Zeroing comes before any construction: padding, and objects whose class does not derive
        // from PBase, keep these zeros for good.
        std::memset(start, 0, kHeaderSize + data);
        ::new (start) PStateObjects();
        entries = static_cast<PStateObjectEntry*>(
            cluster->create(count, PStateObjectEntry::getStaticClassDescriptor(), 0));
        if (entries == nullptr) {
            // A block without its table is unusable, so it is given back before the failure is
            // reported.
            cluster->deleteObject(start);
            return nullptr;
        }
    } else {
        // The alignment of 32 is the one PStateObjects declares; with offsets in steps of 16 it
        // also keeps each object 16-byte aligned.
        start = static_cast<unsigned char*>(memAlignedAlloc(kHeaderSize + data + table, 32));
        if (start == nullptr) {
            return nullptr;
        }
        std::memset(start, 0, kHeaderSize + data + table);
        ::new (start) PStateObjects();
        entries = reinterpret_cast<PStateObjectEntry*>(start + kHeaderSize + data);
    }
    auto* block = reinterpret_cast<PStateObjects*>(start);
    // The entries belong to the heap block or to the cluster, so the array must not free them
    // itself.
    block->m_objectTypes.adopt(entries, count | PArray<PStateObjectEntry>::kNotOwned);
    block->m_additionalSize = static_cast<std::uint32_t>(sum);
    // fetch_add returns the old value, so the first block gets 1. Relaxed order is enough, since
    // no other data is published through the counter.
    block->m_serialNumber = g_serialNumbers.fetch_add(1, std::memory_order_relaxed) + 1;
    std::uint64_t offset = kHeaderSize;
    for (std::uint32_t index = 0; index < count; ++index) {
        PClassDescriptor* type = classes[index];
        ::new (&entries[index]) PStateObjectEntry();
        entries[index].m_type = type;
        entries[index].m_offset = static_cast<std::uint32_t>(offset);
        // Other classes have no default instance made here and stay zeroed.
        if (PClassDescriptor::derivesFrom(type, getPBaseClassDescriptor())) {
            PClassDescriptor::constructInstanceFromDefault(type, type->basePointerOf(start + offset));
        }
        offset += roundUp(type->m_size, 16);
    }
    return block;
}

PStateObjects* PStateObjects::cloneStateObjects(const PStateObjects* source, PCluster* cluster) {
    if (source == nullptr) {
        return nullptr;
    }
    const std::uint32_t count = source->getObjectCount();
    if (count == 0) {
        return nullptr;
    }
    auto** classes = static_cast<PClassDescriptor**>(memAlignedAlloc(sizeof(PClassDescriptor*) * count, 8));
    if (classes == nullptr) {
        return nullptr;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        // A null class in the source is passed on as it is and makes createStateObjects, and so
        // the clone, return null.
        classes[index] = source->m_objectTypes[index].m_type;
    }
    PStateObjects* copy = createStateObjects(classes, count, cluster);
    // The class list is needed only during creation, so it is freed before the result is tested
    // and no path leaks it.
    PMemoryBase::operator delete(classes);
    if (copy == nullptr) {
        return nullptr;
    }
    auto* from = reinterpret_cast<const unsigned char*>(source);
    auto* to = reinterpret_cast<unsigned char*>(copy);
    for (std::uint32_t index = 0; index < count; ++index) {
        const PStateObjectEntry& entry = source->m_objectTypes[index];
        // A skipped object keeps what creation gave it: the default instance for a PBase class,
        // zeros for another.
        if (!source->entryInBlock(index) || !PClassDescriptor::derivesFrom(entry.m_type, getPBaseClassDescriptor())) {
            continue;
        }
        // Each side uses its own offset, since the source's objects may be spaced differently. The
        // copy is bytewise, so a pointer inside a state object ends up shared with the source.
        std::memcpy(to + copy->m_objectTypes[index].m_offset, from + entry.m_offset, entry.m_type->m_size);
    }
    return copy;
}

void PStateObjects::releaseStateObjects(PStateObjects* block) {
    if (block == nullptr) {
        return;
    }
    getStaticClassDescriptor()->destructInstance(block);
    // On the heap the table lies in the same allocation, so this one call frees header, objects
    // and entries.
    PMemoryBase::operator delete(block);
}

bool PStateObjects::entryInBlock(std::uint32_t index) const {
    if (index >= getObjectCount() || m_objectTypes.m_els == nullptr) {
        return false;
    }
    const PStateObjectEntry& entry = m_objectTypes[index];
    // 64-bit sums keep a huge offset from wrapping into range. With 48 payload bytes the end is
    // 80: an object at 64 may have 16 bytes but not 17.
    const std::uint64_t end = std::uint64_t{kHeaderSize} + m_additionalSize;
    return entry.m_type != nullptr && entry.m_offset >= kHeaderSize && entry.m_offset % 16 == 0 &&
           entry.m_offset + std::uint64_t{entry.m_type->m_size} <= end;
}

void* PStateObjects::getStateObject(std::uint32_t index) {
    if (!entryInBlock(index) ||
        !PClassDescriptor::derivesFrom(m_objectTypes[index].m_type, getPBaseClassDescriptor())) {
        return nullptr;
    }
    return reinterpret_cast<unsigned char*>(this) + m_objectTypes[index].m_offset;
}

void* PStateObjects::getStateObjectOf(std::uint32_t index, const PClassDescriptor* expected) {
    void* object = getStateObject(index);
    // The index needs no second check, as a non-null object means getStateObject has already
    // accepted it.
    return object != nullptr && expected != nullptr &&
                   PClassDescriptor::derivesFrom(m_objectTypes[index].m_type, expected)
               ? object
               : nullptr;
}

PTypedObject PStateObjects::getObjectOfType(const PClassDescriptor* descriptor) {
    if (descriptor != nullptr) {
        for (std::uint32_t index = 0; index < getObjectCount(); ++index) {
            // Table order decides: with several matches the lowest index wins.
            if (entryInBlock(index) && PClassDescriptor::derivesFrom(m_objectTypes[index].m_type, descriptor)) {
                auto* object = reinterpret_cast<unsigned char*>(this) + m_objectTypes[index].m_offset;
                return PTypedObject(reinterpret_cast<PBase*>(object), const_cast<PClassDescriptor*>(descriptor));
            }
        }
    }
    return PTypedObject(nullptr, getPBaseClassDescriptor());
}

PBase* PStateObjects::getObjectAsBase(std::uint32_t index) {
    if (!entryInBlock(index)) {
        return nullptr;
    }
    return reinterpret_cast<PBase*>(reinterpret_cast<unsigned char*>(this) + m_objectTypes[index].m_offset);
}

const PClassDescriptor* PStateObjects::getObjectType(std::uint32_t index) const {
    // The class is reported even when the entry's object lies outside the block, and it may itself
    // be null.
    return index < getObjectCount() && m_objectTypes.m_els != nullptr ? m_objectTypes[index].m_type : nullptr;
}

}  // namespace PParticle
}  // namespace Zizuz
