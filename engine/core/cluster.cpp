// Clusters: instance lists, single objects, memory reservation, absorption
// and release.
#include "engine/core/cluster.h"

#include <new>

#include "engine/core/caller.h"
#include "engine/core/class_data_member_dynamic.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/class_descriptor_dynamic.h"
#include "engine/core/class_registration.h"
#include "engine/core/cluster_asset_references.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace Zizuz {
namespace {

// Allocates reflected objects in lists of one class each, and moves or destroys those lists as a
// whole. The creation methods all end in allocateInstanceList, which takes a header from the pool
// and data from the head memory block or the heap, then reports the list to the world. Linked
// lists are destroyed through discardList, which takes those steps back. Memory blocks outlive the
// lists carved from them, and the classes created at load outlive their objects.
// resolveAssetReferences and runFixups walk the chain of clusters and skip each one whose state
// bit is already set.
std::uint64_t roundUp(std::uint64_t value, std::uint64_t alignment) {
    return alignment <= 1 ? value : (value + alignment - 1) / alignment * alignment;
}

// Picks out the lists whose objects are themselves classes or data members, which releaseContents
// has to keep until the other objects are gone.
bool isLoadTimeClassList(const PInstanceList* list) {
    return list->m_class == PClassDescriptorDynamic::getStaticClassDescriptor() ||
           list->m_class == PClassDataMemberDynamic::getStaticClassDescriptor();
}

// Links a class into a namespace's list the way registration does.
void linkIntoNamespace(PNamespace* nameSpace, PClassDescriptor* descriptor) {
    // Read before the class is linked, because afterwards the list is never empty.
    bool wasEmpty = nameSpace->m_classes.isEmpty();
    descriptor->m_namespace = nameSpace;
    // A matching m_namespace alone is not enough: the parent must really be in this list before
    // the class can be linked behind it.
    if (descriptor->m_parent != nullptr && descriptor->m_parent->m_namespace == nameSpace &&
        nameSpace->m_classes.contains(descriptor->m_parent)) {
        descriptor->linkBehind(descriptor->m_parent);
    } else {
        nameSpace->m_classes.pushFront(descriptor);
    }
    // A namespace joins the global one's children with its first class. It is unlinked first
    // because it may still sit in another list; absorb does the reverse for a cluster left without
    // classes.
    if (wasEmpty && nameSpace != PNamespace::GetGlobalNamespace()) {
        static_cast<PSimpleDoubleListElement<PNamespace>*>(nameSpace)->unlink();
        PNamespace::GetGlobalNamespace()->m_children.pushFront(nameSpace);
    }
}

// Creation and deletion are bound through their ForScript forms, which return a typed object and
// reject null; the other two methods are bound directly.
void describeCluster(PClassDescriptor* descriptor) {
    ZIZUZ_SCRIPT_METHOD(descriptor, "create", &PCluster::createForScript);
    ZIZUZ_SCRIPT_METHOD(descriptor, "deleteObject", &PCluster::deleteObjectForScript);
    ZIZUZ_SCRIPT_METHOD(descriptor, "deleteInstancesOfType", &PCluster::deleteInstancesOfType);
    ZIZUZ_SCRIPT_METHOD(descriptor, "absorb", &PCluster::absorb);
}

}  // namespace

PClassDescriptor* PCluster::getStaticClassDescriptor() {
    static PStaticClassRegistration<PClassDescriptorAbstract<PCluster>, PCluster, PBase> registration(
        "PCluster", &describeCluster);
    return &registration.m_descriptor;
}

PCluster::PCluster() {
    m_headerPool.initialize(sizeof(PInstanceList), kHeadersPerGrowth, 8, "PInstanceList");
}

PCluster::~PCluster() {
    // Runs while m_world is still set, so that discardList can take each list out of the world's
    // accounting before the cluster itself leaves.
    releaseContents();
    if (m_world != nullptr) {
        m_world->removeCluster(this);
    }
    if (m_nextCluster != nullptr) {
        // Deleting the next cluster runs this same destructor, so the whole chain goes, one nested
        // call per cluster.
        delete m_nextCluster;
        m_nextCluster = nullptr;
    }
    releaseContents();
    m_headerPool.releaseAll();
    deleteDynamicClasses(this);
}

// Checks the request, takes a header, finds memory for the data, and only then links the list. A
// failure on the way therefore leaves neither the cluster nor the world with a half-made list.
PInstanceList* PCluster::allocateInstanceList(std::uint32_t size, std::uint32_t count, PClassDescriptor* descriptor,
                                              std::uint32_t extraBytes) {
    if (size == 0 || count == 0 || descriptor == nullptr) {
        return nullptr;
    }
    if (descriptor->hasFlag(PClassDescriptor::kFlagAbstract)) {
        logPrintf(1, "Class '%s' is abstract and an instance list cannot be allocated\n", descriptor->displayName());
        return nullptr;
    }
    // Computed in 64 bits so that a large count cannot wrap and pass the check. Three instances of
    // 40 bytes need 120, so a size of 100 is refused.
    std::uint64_t required = std::uint64_t{count} * descriptor->m_size;
    if (size < required) {
        logPrintf(1, "Trying to allocate list of %d '%s' instances in %d bytes when %d bytes are required\n",
                  static_cast<int>(count), descriptor->displayName(), static_cast<int>(size), static_cast<int>(required));
        return nullptr;
    }
    // A header instance carries its payload behind it, so it stands alone.
    if (descriptor->hasFlag(PClassDescriptor::kFlagHeader) && count >= 2) {
        return nullptr;
    }
    void* header = m_headerPool.allocate();
    if (header == nullptr) {
        return nullptr;
    }
    auto* list = ::new (header) PInstanceList(this, descriptor);
    std::uint64_t total = std::uint64_t{size} + extraBytes;
    unsigned char* data = nullptr;
    if (m_memoryBlocks != nullptr) {
        PClusterMemoryBlock* block = m_memoryBlocks;
        // The offset is rounded, not the address. That suffices for power-of-two alignments up to
        // 32, since reserveMemory aligns the block to 32 bytes and the data starts 32 bytes in.
        // With 20 bytes used and an alignment of 16, the list starts at 32, and 120 bytes move
        // m_used to 152.
        std::uint64_t start = roundUp(block->m_used, descriptor->m_alignment);
        // Only the head block is tried; when the list does not fit there, its data comes from the
        // heap, even if a later block has room.
        if (start + total <= block->m_capacity) {
            data = block->m_dataStart + start;
            block->m_used = static_cast<std::uint32_t>(start + total);
            // The data is part of the block, which releaseContents frees as a whole, so the list
            // must not count as its owner.
            list->m_ownsData = 0;
        }
    }
    if (data == nullptr) {
        data = static_cast<unsigned char*>(memAlignedAlloc(total, descriptor->m_alignment != 0 ? descriptor->m_alignment : 1));
        if (data == nullptr) {
            // The list is in neither m_instanceLists nor the world yet, so destroying the header
            // and returning it to the pool undoes everything.
            list->~PInstanceList();
            m_headerPool.free(header);
            return nullptr;
        }
    }
    list->m_data = data;
    list->m_firstInstance = descriptor->basePointerOf(data);
    list->m_count = count;
    // All instances are counted as live although none is constructed yet. The caller has to make
    // this true, or correct it as create does on failure and allocateFreeListInstances does for
    // its empty slots.
    list->m_live = count;
    list->m_constructed = 1;
    // What is left behind the instances: 120 bytes plus 16 extra, with 120 required, give 16.
    list->m_spare = static_cast<std::uint32_t>(total - required);
    m_instanceLists.pushBack(list);
    if (m_world != nullptr) {
        m_world->addInstanceList(list);
    }
    return list;
}

PInstanceList* PCluster::allocateInstances(std::uint32_t count, PClassDescriptor* descriptor, std::uint32_t extraBytes) {
    if (count == 0 || descriptor == nullptr) {
        return nullptr;
    }
    std::uint64_t size = std::uint64_t{count} * descriptor->m_size;
    // allocateInstanceList takes a 32-bit size. 70,000 instances of 70,000 bytes make
    // 4,900,000,000, which the cast below would cut to a much smaller number.
    if (size > UINT32_MAX) {
        return nullptr;
    }
    return allocateInstanceList(static_cast<std::uint32_t>(size), count, descriptor, extraBytes);
}

// Gives either all instances or none: the list is allocated first, then each instance is built in
// place from the class default, and one failure undoes the whole list.
void* PCluster::create(std::uint32_t count, PClassDescriptor* descriptor, std::uint32_t extraBytes) {
    if (descriptor == nullptr) {
        return nullptr;
    }
    if (descriptor->hasFlag(PClassDescriptor::kFlagNoDefaultConstructor)) {
        logPrintf(1, "Class '%s' has no default constructor and cannot be allocated with PCluster::create()\n",
                  descriptor->displayName());
        return nullptr;
    }
    if (count == 0) {
        return nullptr;
    }
    PInstanceList* list = allocateInstances(count, descriptor, extraBytes);
    if (list == nullptr) {
        return nullptr;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        void* basePointer = descriptor->basePointerOf(list->m_data + std::uint64_t{index} * descriptor->m_size);
        if (PClassDescriptor::constructInstanceFromDefault(descriptor, basePointer) == nullptr) {
            // Nothing was constructed beyond this instance: only the ones before it are live.
            list->m_constructed = 0;
            // A failure at index 2 of 5 destroys instances 0 and 1 here; the failed one and those
            // after it are left alone.
            for (std::uint32_t built = 0; built < index; ++built) {
                descriptor->destructInstance(
                    descriptor->basePointerOf(list->m_data + std::uint64_t{built} * descriptor->m_size));
            }
            discardList(list);
            return nullptr;
        }
    }
    return list->m_firstInstance;
}

PTypedObject PCluster::createForScript(PClassDescriptor* descriptor) {
    void* object = create(1, descriptor, 0);
    // When create fails the result holds a null object but still carries the descriptor.
    return PTypedObject(static_cast<PBase*>(object), descriptor);
}

// Writes the free chain into the slots themselves and constructs nothing. The refusal of classes
// without a default constructor belongs to create and is not applied here.
PInstanceList* PCluster::allocateFreeListInstances(std::uint32_t count, PClassDescriptor* descriptor) {
    if (descriptor == nullptr || count == 0) {
        return nullptr;
    }
    std::uint32_t size = descriptor->m_size;
    std::uint32_t none = PInstanceList::noFreeSlot(size);
    // Small slots hold a narrow index, and the end marker must not equal a real one. If the marker
    // were 255, a count of 255 would still fit, as its indices run from 0 to 254.
    if (PInstanceList::freeIndexWidth(size) < 4 && count > none) {
        return nullptr;
    }
    PInstanceList* list = allocateInstances(count, descriptor, 0);
    if (list == nullptr) {
        return nullptr;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        // Three slots hold 1, 2 and the end marker.
        std::uint32_t next = index + 1 < count ? index + 1 : none;
        PInstanceList::writeFreeIndex(list->m_data + std::uint64_t{index} * size, size, next);
    }
    list->m_freeHead = 0;
    // Corrects the count that allocateInstanceList set to all slots.
    list->m_live = 0;
    return list;
}

// Matches the exact class, not derived ones, and goes on to the next list when one has no slot to
// give. countPerList matters only when a new list is needed; zero then gives null.
void* PCluster::allocateObject(PClassDescriptor* descriptor, std::uint32_t countPerList) {
    for (PInstanceList* list = m_instanceLists.first(); list != nullptr; list = m_instanceLists.next(list)) {
        if (list->m_class == descriptor) {
            void* object = list->allocateSlot();
            if (object != nullptr) {
                return object;
            }
        }
    }
    PInstanceList* list = allocateFreeListInstances(countPerList, descriptor);
    return list != nullptr ? list->allocateSlot() : nullptr;
}

PInstanceList* PCluster::findInstanceList(const void* address) {
    for (PInstanceList* list = m_instanceLists.first(); list != nullptr; list = m_instanceLists.next(list)) {
        if (list->containsAddress(address)) {
            return list;
        }
    }
    return nullptr;
}

// Searches all blocks, including those taken over by absorb, and tests against the capacity, so
// bytes not yet handed out count as inside too.
bool PCluster::isInMemoryBlock(const void* address) const {
    auto* byte = static_cast<const unsigned char*>(address);
    for (PClusterMemoryBlock* block = m_memoryBlocks; block != nullptr; block = block->m_next) {
        if (byte >= block->m_dataStart && byte < block->m_dataStart + block->m_capacity) {
            return true;
        }
    }
    return false;
}

// The world is told while the list is still intact, and the header goes back to the pool last. The
// pointer is dead afterwards, so loops must fetch the next list before calling this.
void PCluster::discardList(PInstanceList* list) {
    if (m_world != nullptr) {
        m_world->removeInstanceList(list);
    }
    static_cast<PSimpleDoubleListElement<PInstanceList>*>(list)->unlink();
    list->release();
    list->~PInstanceList();
    m_headerPool.free(list);
}

PResult PCluster::deleteObject(void* basePointer) {
    PInstanceList* list = findInstanceList(basePointer);
    if (list == nullptr) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    PResult result = list->destroyInstance(basePointer);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // An emptied list of a kFlagDynamic class is discarded even when its data lies in a memory
    // block; for other classes a list inside a block stays, empty.
    if (list->m_live == 0 &&
        (list->m_class->hasFlag(PClassDescriptor::kFlagDynamic) || !isInMemoryBlock(list->m_data))) {
        discardList(list);
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PCluster::deleteObjectForScript(PBase* basePointer) {
    if (basePointer == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    return deleteObject(basePointer);
}

void PCluster::deleteInstancesOfType(PClassDescriptor* descriptor) {
    for (PInstanceList* list = m_instanceLists.first(); list != nullptr;) {
        // Fetched first because discardList gives the header that holds the link back to the pool.
        PInstanceList* next = m_instanceLists.next(list);
        if (list->m_class == descriptor) {
            discardList(list);
        }
        list = next;
    }
}

PResult PCluster::absorb(PCluster* other) {
    if (other == nullptr || other == this) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // Comes first because it is the step that can fail, and nothing else has moved yet. The
    // headers of the moved lists must belong to this pool by the time discardList returns them to
    // it.
    PResult merged = m_headerPool.merge(other->m_headerPool);
    if (merged != ZE_RESULT_NO_ERROR) {
        return merged;
    }
    // pushBack moves the list out of the other cluster, so taking the first one again each time
    // ends when none is left.
    for (PInstanceList* list = other->m_instanceLists.first(); list != nullptr; list = other->m_instanceLists.first()) {
        if (other->m_world != nullptr) {
            other->m_world->removeInstanceList(list);
        }
        m_instanceLists.pushBack(list);
        if (m_world != nullptr) {
            m_world->addInstanceList(list);
        }
        // Set before the asset references are told, so they receive a list that already names its
        // new owner.
        list->m_cluster = this;
        if (PClusterAssetReferences* references = getClusterAssetReferences()) {
            references->setClusterOfInstances(list);
        }
    }
    if (other->m_memoryBlocks != nullptr) {
        PClusterMemoryBlock* last = other->m_memoryBlocks;
        while (last->m_next != nullptr) {
            last = last->m_next;
        }
        // The absorbed blocks go in front: B1, B2 joined to A1 gives B1, B2, A1, and later lists
        // are carved from B1.
        last->m_next = m_memoryBlocks;
        m_memoryBlocks = other->m_memoryBlocks;
        // Without this the other cluster would free the moved blocks in its own releaseContents.
        other->m_memoryBlocks = nullptr;
    }
    // The moved objects may be of classes created when the other cluster was
    // loaded; those classes now live as long as this cluster.
    for (PClassDescriptor* descriptor = other->m_classes.first(); descriptor != nullptr;) {
        PClassDescriptor* next = other->m_classes.next(descriptor);
        // Only classes with this flag move; others stay registered where they are. The other
        // cluster object is not deleted, and its chained clusters are not taken over.
        if (descriptor->hasFlag(PClassDescriptor::kFlagDynamic)) {
            static_cast<PSimpleDoubleListElement<PClassDescriptor>*>(descriptor)->unlink();
            linkIntoNamespace(this, descriptor);
        }
        descriptor = next;
    }
    if (other->m_classes.isEmpty()) {
        static_cast<PSimpleDoubleListElement<PNamespace>*>(other)->unlink();
    }
    return ZE_RESULT_NO_ERROR;
}

void PCluster::releaseContents() {
    // Objects go before the load-time classes and members they may use.
    PSimpleDoubleList<PInstanceList> loadTimeClasses;
    for (PInstanceList* list = m_instanceLists.first(); list != nullptr; list = m_instanceLists.first()) {
        if (isLoadTimeClassList(list)) {
            // Moves the list to the local one, which is also what lets this loop finish.
            loadTimeClasses.pushBack(list);
            continue;
        }
        discardList(list);
    }
    for (PInstanceList* list = loadTimeClasses.first(); list != nullptr; list = loadTimeClasses.first()) {
        discardList(list);
    }
    // Headers donated by reserveMemory lie inside a memory block, so the pool lets go of them
    // before the blocks are freed.
    m_headerPool.releaseAll();
    for (PClusterMemoryBlock* block = m_memoryBlocks; block != nullptr;) {
        PClusterMemoryBlock* next = block->m_next;
        PMemoryBase::operator delete(block);
        block = next;
    }
    // Lets the method run again on the emptied cluster, as the destructor does.
    m_memoryBlocks = nullptr;
}

void PCluster::releaseContentsOfChain() {
    for (PCluster* cluster = this; cluster != nullptr; cluster = cluster->m_nextCluster) {
        cluster->releaseContents();
    }
}

// dataBytes sizes the area, while capacity, which may be smaller, limits what allocateInstanceList
// can carve from it.
PResult PCluster::reserveMemory(std::uint32_t dataBytes, std::uint32_t capacity, std::uint32_t headerCount) {
    if (dataBytes == 0 || dataBytes < capacity) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (m_memoryBlocks != nullptr) {
        return ZE_RESULT_ALREADY_SET;
    }
    // Rounded so that the headers behind the data start on an 8-byte boundary. With 100 data bytes
    // and 4 headers of 64 bytes, the block takes 32 + 104 + 256 = 392 bytes and the headers begin
    // at offset 136.
    std::uint64_t dataArea = roundUp(dataBytes, 8);
    std::uint64_t bytes = PClusterMemoryBlock::kHeaderSize + dataArea + std::uint64_t{headerCount} * m_headerPool.m_elementSize;
    auto* memory = static_cast<unsigned char*>(memAlignedAlloc(bytes, 32));
    if (memory == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    static_assert(sizeof(PClusterMemoryBlock) <= PClusterMemoryBlock::kHeaderSize, "the block header fits its 32 bytes");
    auto* block = ::new (memory) PClusterMemoryBlock{nullptr, memory + PClusterMemoryBlock::kHeaderSize, capacity, 0};
    m_memoryBlocks = block;
    if (headerCount != 0) {
        m_headerPool.addBuffer(memory + PClusterMemoryBlock::kHeaderSize + dataArea, headerCount);
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PCluster::resolveAssetReferences() {
    PClusterAssetReferences* references = getClusterAssetReferences();
    for (PCluster* cluster = this; cluster != nullptr; cluster = cluster->m_nextCluster) {
        // A new cluster starts with both state bits set, so this pass and runFixups leave it alone
        // until the bits are cleared.
        if ((cluster->m_stateFlags & kStateAssetReferencesResolved) != 0) {
            continue;
        }
        if (references != nullptr) {
            PClassDescriptor* importClass = references->getImportClass();
            for (PInstanceList* list = cluster->m_instanceLists.first(); list != nullptr;
                 list = cluster->m_instanceLists.next(list)) {
                if (list->m_live == 0 || !PClassDescriptor::derivesFrom(list->m_class, importClass)) {
                    continue;
                }
                for (std::uint32_t index = 0; index < list->m_count; ++index) {
                    if (void* import = list->getInstance(index)) {
                        references->resolveImport(import);
                    }
                }
            }
        }
        // Set even when no registry is installed, so one installed later does not see this
        // cluster's imports unless the bit is cleared.
        cluster->m_stateFlags |= kStateAssetReferencesResolved;
    }
    return ZE_RESULT_NO_ERROR;
}

PClassDescriptor* PCluster::findImportedClass(PClassDescriptor* descriptor) {
    PClusterAssetReferences* references = getClusterAssetReferences();
    if (references == nullptr || descriptor->m_name == nullptr) {
        return nullptr;
    }
    PClassDescriptor* importClass = references->getImportClass();
    for (PInstanceList* list = m_instanceLists.first(); list != nullptr; list = m_instanceLists.next(list)) {
        // Takes the import class itself only, whereas resolveAssetReferences also accepts classes
        // derived from it.
        if (list->m_class != importClass || list->m_live == 0) {
            continue;
        }
        for (std::uint32_t index = 0; index < list->m_count; ++index) {
            void* import = list->getInstance(index);
            if (import == nullptr) {
                continue;
            }
            // The first import that knows the name decides; later ones are not asked.
            if (PClassDescriptor* found = references->findImportedClass(import, descriptor->m_name)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Replaces classes before running the passes over the lists, so that those passes already work
// with the published classes.
PResult PCluster::runFixups() {
    PClusterAssetReferences* references = getClusterAssetReferences();
    PClassDescriptor* importClass = references != nullptr ? references->getImportClass() : nullptr;
    PClassDescriptor* referenceClass = references != nullptr ? references->getReferenceClass() : nullptr;
    for (PCluster* cluster = this; cluster != nullptr; cluster = cluster->m_nextCluster) {
        if ((cluster->m_stateFlags & kStateFixupsDone) != 0) {
            continue;
        }
        // A class the cluster imports by name gives way to the published one.
        for (PClassDescriptor* descriptor = cluster->m_classes.first(); descriptor != nullptr;) {
            PClassDescriptor* next = cluster->m_classes.next(descriptor);
            PClassDescriptor* found = cluster->findImportedClass(descriptor);
            // A class that resolves to itself must be left alone, or the restart below would meet
            // it again without end.
            if (found != nullptr && found != descriptor) {
                cluster->replaceClass(descriptor, found);
                // Deleting a class may take others with it: walk again.
                next = cluster->m_classes.first();
            }
            descriptor = next;
        }
        for (PInstanceList* list = cluster->m_instanceLists.first(); list != nullptr;
             list = cluster->m_instanceLists.next(list)) {
            // Loaded classes are completed by the reader as soon as they are
            // read; references are registered then too.
            if (list->m_class == PClassDescriptorDynamic::getStaticClassDescriptor() ||
                (list->m_class != nullptr && (list->m_class == importClass || list->m_class == referenceClass))) {
                continue;
            }
            PResult result = list->m_class->fixupInstances(list, importClass, referenceClass);
            if (result != ZE_RESULT_NO_ERROR) {
                // The done bit stays unset, so another call starts this cluster again from its
                // classes, while clusters finished earlier are skipped.
                return result;
            }
        }
        cluster->m_stateFlags |= kStateFixupsDone;
    }
    return ZE_RESULT_NO_ERROR;
}

namespace {

// Shared by all clusters and null until set; the methods above check for that and do without
// imports. The setter only stores the pointer, so the caller keeps the object alive while it is
// installed.
PClusterAssetReferences* g_assetReferences = nullptr;

}  // namespace

void setClusterAssetReferences(PClusterAssetReferences* references) {
    g_assetReferences = references;
}

PClusterAssetReferences* getClusterAssetReferences() {
    return g_assetReferences;
}

}  // namespace Zizuz
