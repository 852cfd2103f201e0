// State-object blocks: the parameter objects of one operation list packed
// behind a 32-byte header, one object per operation in list order, so that
// an emitter instance gets private copies of all of them in one piece.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/typed_object.h"

namespace Zizuz {

class PCluster;

namespace PParticle {

class PStateObjectEntry : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PClassDescriptor* m_type = nullptr;
    // From the start of the block.
    std::uint32_t m_offset = 0;
};

class alignas(32) PStateObjects : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kHeaderSize = 32;

    PStateObjects() = default;
    PStateObjects(const PStateObjects&) = delete;
    PStateObjects& operator=(const PStateObjects&) = delete;

    // A zeroed block with a default instance of each class, the first at 32
    // and each next one after the previous rounded up to 16. Without a
    // cluster one heap block, with the entry table behind the objects, that
    // releaseStateObjects frees; in a cluster the block and its table are
    // two of the cluster's instance lists. Null for no classes or without
    // memory.
    static PStateObjects* createStateObjects(PClassDescriptor* const* classes, std::uint32_t count,
                                             PCluster* cluster);
    // A block of the same classes with each object's bytes copied; null when
    // creation fails.
    static PStateObjects* cloneStateObjects(const PStateObjects* source, PCluster* cluster);
    // Destroys a block made without a cluster and frees it; null is ignored.
    static void releaseStateObjects(PStateObjects* block);

    // The first object whose class is the class or derives from it, with the
    // class; a null object with the PBase class when there is none.
    PTypedObject getObjectOfType(const PClassDescriptor* descriptor);
    // Null for an index past the entries (or an entry outside the block).
    PBase* getObjectAsBase(std::uint32_t index);
    const PClassDescriptor* getObjectType(std::uint32_t index) const;

    std::uint32_t getObjectCount() const { return m_objectTypes.count(); }
    // Object index when its class derives from PBase and it lies inside the
    // block, else null: what the operations are handed.
    void* getStateObject(std::uint32_t index);
    // The same, null unless the object's class is the expected class or
    // derives from it, so that an operation never reads a smaller object.
    void* getStateObjectOf(std::uint32_t index, const PClassDescriptor* expected);
    // The entry's object fits the bytes that follow the header.
    bool entryInBlock(std::uint32_t index) const;

    PArray<PStateObjectEntry> m_objectTypes;
    // Bytes of state objects behind the header.
    std::uint32_t m_additionalSize = 0;
    std::uint32_t m_serialNumber = 0;
};
static_assert(sizeof(PStateObjects) == PStateObjects::kHeaderSize, "the header is 32 bytes");

}  // namespace PParticle
}  // namespace Zizuz
