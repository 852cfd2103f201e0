// Clusters: the owners of reflected objects, kept in instance lists of one
// class each. A cluster is also the namespace of the classes created while
// it was loaded, which die with it.
#pragma once

#include <cstdint>

#include "engine/core/cluster_iterator.h"
#include "engine/core/fixed_block_allocator.h"
#include "engine/core/instance_list.h"
#include "engine/core/list_element.h"
#include "engine/core/memory_base.h"
#include "engine/core/namespace.h"
#include "engine/core/result.h"
#include "engine/core/typed_object.h"

namespace Zizuz {

class PClassDescriptor;
class PWorld;

// One reservation of memory: this header, the data area, then donated
// instance-list headers, in one allocation.
struct PClusterMemoryBlock {
    static constexpr std::uint32_t kHeaderSize = 32;

    PClusterMemoryBlock* m_next;
    unsigned char* m_dataStart;
    std::uint32_t m_capacity;
    std::uint32_t m_used;
};

class PCluster : public PNamespace, public PSimpleDoubleListElement<PCluster>, public PMemoryBase {
public:
    static PClassDescriptor* getStaticClassDescriptor();

    static constexpr std::uint32_t kStateAssetReferencesResolved = 0x1;
    static constexpr std::uint32_t kStateFixupsDone = 0x2;
    static constexpr std::uint32_t kHeadersPerGrowth = 20;

    PCluster();
    // Releases the content, leaves the world, destroys the chained cluster,
    // and last deletes the classes created at load.
    ~PCluster();
    PCluster(const PCluster&) = delete;
    PCluster& operator=(const PCluster&) = delete;

    // A list of count instances in size bytes (plus extra bytes), carved
    // from the newest memory block when it fits; the instances are not
    // constructed. Null (with a warning for an abstract class or a size too
    // small) when refused.
    PInstanceList* allocateInstanceList(std::uint32_t size, std::uint32_t count, PClassDescriptor* descriptor,
                                        std::uint32_t extraBytes);
    PInstanceList* allocateInstances(std::uint32_t count, PClassDescriptor* descriptor, std::uint32_t extraBytes);
    // count instances constructed from the class default, one list; the base
    // pointer of the first, or null.
    void* create(std::uint32_t count, PClassDescriptor* descriptor, std::uint32_t extraBytes);
    PTypedObject createForScript(PClassDescriptor* descriptor);
    // A list of count free slots chained by index.
    PInstanceList* allocateFreeListInstances(std::uint32_t count, PClassDescriptor* descriptor);
    // A free slot of a list of exactly that class, or the first of a new
    // free-chain list of countPerList slots.
    void* allocateObject(PClassDescriptor* descriptor, std::uint32_t countPerList);
    // 19 when no list holds the address, else the list's result; a list left
    // empty goes unless its memory belongs to a reserved block.
    PResult deleteObject(void* basePointer);
    // The script form: 1 for a null object.
    PResult deleteObjectForScript(PBase* basePointer);
    void deleteInstancesOfType(PClassDescriptor* descriptor);
    // Takes over the other cluster's lists, memory blocks, spare headers and
    // load-time classes; 5 when their header pools differ.
    PResult absorb(PCluster* other);
    void releaseContents();
    void releaseContentsOfChain();
    // One block for the data of a whole cluster file; 5 for bad sizes, 22
    // when a block exists, 13 without memory.
    PResult reserveMemory(std::uint32_t dataBytes, std::uint32_t capacity, std::uint32_t headerCount);
    // Patches the pointers to imported assets of every cluster of the chain
    // not resolved yet, through the asset-reference registry; always 0.
    PResult resolveAssetReferences();
    // The passes after a chain of clusters was loaded: classes that an import
    // replaces by a published class, then the classes' passes over their
    // instance lists; the first failure is returned.
    PResult runFixups();
    // Lists, members and classes of the cluster that name oldClass name
    // newClass; oldClass leaves the namespace and, unless it is an object of
    // one of the cluster's lists, is deleted.
    void replaceClass(PClassDescriptor* oldClass, PClassDescriptor* newClass);
    PInstanceList* findInstanceList(const void* address);
    bool isInMemoryBlock(const void* address) const;
    // Positions the iterator on the first live object of the class or a
    // class derived from it.
    static PClusterObjectIterator& beginObjectsOfType(PClusterObjectIterator& iterator, PCluster* cluster,
                                                      PClassDescriptor* descriptor);

    PSimpleDoubleList<PInstanceList> m_instanceLists;
    PClusterMemoryBlock* m_memoryBlocks = nullptr;
    PFixedBlockAllocator m_headerPool;
    PWorld* m_world = nullptr;
    std::uint32_t m_stateFlags = kStateAssetReferencesResolved | kStateFixupsDone;
    // Owned by this cluster.
    PCluster* m_nextCluster = nullptr;

private:
    // The published class that a live import of the cluster names after the
    // class, or null.
    PClassDescriptor* findImportedClass(PClassDescriptor* descriptor);
    // Takes a list out of the world's accounting and the cluster, releases
    // it and returns its header.
    void discardList(PInstanceList* list);
};

}  // namespace Zizuz
