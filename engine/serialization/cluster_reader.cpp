// The cluster reader: header and byte order, packed namespace, mapping, and
// the data steps in file order.
#include "engine/serialization/cluster_reader.h"

#include <algorithm>
#include <cstring>

#include "engine/core/class_descriptor.h"
#include "engine/core/class_descriptor_dynamic.h"
#include "engine/core/cluster.h"
#include "engine/core/cluster_asset_references.h"
#include "engine/core/instance_list.h"
#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/core/namespace.h"
#include "engine/core/type.h"
#include "engine/core/type_default.h"
#include "engine/serialization/cluster_fixups.h"
#include "engine/serialization/cluster_load_state.h"
#include "engine/serialization/instance_list_loading.h"
#include "engine/serialization/stream.h"
#include "engine/serialization/utility_serialization.h"

namespace Zizuz {
namespace PSerialization {
namespace {

using namespace PBinary;

// Reads one cluster from a stream into a PCluster, converting stored layouts and byte order to
// those of the running program. readCluster checks the header, then readNamespace fetches the
// stored type tables, the mapping is built from them, and readHeaderValues converts the header
// again through that mapping. Only then does loadData trust the header's counts, create the lists
// and run the fix-up steps. All steps share one PClusterLoadState, and a failing step ends the
// load with its result code.
PClassDescriptor* headerClass() {
    return PClusterHeader::getStaticClassDescriptor();
}

// The same call serves both directions: a second swap puts the header back into stored order,
// which readNamespace and readHeaderValues depend on.
void swapHeader(PClusterHeader& header) {
    PClassDescriptor::endianSwapInstance(headerClass(), headerClass()->basePointerOf(&header), true);
}

bool physicsEngineIsKnown(std::uint32_t id) {
    return id == 0 || id == kPhysicsEngineID;
}

// Reads whatever the stored header has beyond kHeaderSize, then the packed namespace, and brings
// the namespace's tables into machine order. The caller has already read exactly kHeaderSize
// bytes, whatever header size the file states, so the two cases of a longer and a shorter stored
// header are evened out here.
PResult readNamespace(PClusterLoadState& state) {
    PClusterHeader& header = state.m_header;
    PStreamReader& stream = *state.m_stream;
    std::uint32_t size = header.m_packedNamespaceSize;
    std::uint32_t storedSize = header.m_size;
    state.m_headerSize = storedSize;
    if (size == 0) {
        return ZE_RESULT_CORRUPT_DATA_SOURCE;
    }
    // A stored header 8 bytes longer than kHeaderSize has 8 bytes still to read. One 8 bytes
    // shorter means that the last 8 bytes already read belong to the namespace.
    std::uint64_t extension = storedSize > kHeaderSize ? storedSize - kHeaderSize : 0;
    std::uint32_t leftover = storedSize < kHeaderSize ? kHeaderSize - storedSize : 0;
    // Without this test, size - leftover below would wrap to a huge count.
    if (leftover > size) {
        return ZE_RESULT_CORRUPT_DATA_SOURCE;
    }
    if (!streamCanHold(stream, extension + (size - leftover))) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    state.m_namespace = static_cast<unsigned char*>(memAlignedAlloc(size, 4));
    if (state.m_namespace == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // readCluster swapped the whole image, including a tail that may really be namespace bytes. It
    // goes back to stored order before either copy below takes bytes from it. From here on the
    // header's fields can't be used as numbers, which is why the sizes were put into locals first.
    if (storedSize != kHeaderSize && state.m_swapped) {
        swapHeader(header);
    }
    if (extension != 0) {
        state.m_extendedHeader = static_cast<unsigned char*>(memAlignedAlloc(storedSize, 16));
        if (state.m_extendedHeader == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        std::memcpy(state.m_extendedHeader, &header, kHeaderSize);
        PResult result = readExact(stream, state.m_extendedHeader + kHeaderSize, extension);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    if (leftover != 0) {
        // The namespace starts with the bytes that were read along with the short header; the
        // stream supplies the rest after them.
        std::memcpy(state.m_namespace, reinterpret_cast<unsigned char*>(&header) + storedSize, leftover);
    }
    PResult result = readExact(stream, state.m_namespace + leftover, size - leftover);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    if (state.m_swapped) {
        // The head and the three record tables are u32 arrays; strings and
        // default images stay as stored.
        std::uint32_t words = kPackedNamespaceHeadSize / 4;
        // Stops at the last whole word when the namespace is shorter than its head: with a size of
        // 10, words 0 and 1 are reversed and the bytes from 8 on are left alone.
        for (std::uint32_t word = 0; word < words && word * 4 + 4 <= size; ++word) {
            reverseBytes(state.m_namespace + word * 4, 4);
        }
        if (size >= kPackedNamespaceHeadSize) {
            std::uint32_t head[8];
            std::memcpy(head, state.m_namespace, sizeof(head));
            // The counts come from the file, so the products are taken in 64 bits, where a large
            // count can't wrap to a small total and slip past the test below.
            std::uint64_t tableBytes = std::uint64_t{kTypeRecordSize} * head[kHeadTypeCount] +
                                       std::uint64_t{kClassRecordSize} * head[kHeadClassCount] +
                                       std::uint64_t{kMemberRecordSize} * head[kHeadMemberCount];
            // Counts that claim more than the namespace holds leave the tables untouched, which
            // keeps the loop inside the allocated block.
            if (tableBytes <= size - kPackedNamespaceHeadSize) {
                for (std::uint64_t offset = 0; offset < tableBytes; offset += 4) {
                    reverseBytes(state.m_namespace + kPackedNamespaceHeadSize + offset, 4);
                }
            }
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Converts the stored header into the running PClusterHeader member by member, through the class
// entry the file itself gives for it. The platform identifier is checked again at the end, because
// readCluster's first check read it at the running program's offset, while this value comes from
// where the stored layout puts it.
PResult readHeaderValues(PClusterLoadState& state) {
    PClassEntry* entry = state.m_mapping.findClassEntry(headerClass());
    if (entry == nullptr) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    PClusterHeader& header = state.m_header;
    std::uint32_t storedSize = state.m_headerSize;
    // With a header of exactly kHeaderSize, readNamespace left the image in machine order, so it
    // returns to stored order here. For other sizes that has already been done, and a second swap
    // would undo it.
    if (storedSize == kHeaderSize && state.m_swapped) {
        swapHeader(header);
    }
    // The stored header in the stored byte order; the conversion swaps each
    // value as it takes it.
    alignas(16) unsigned char stored[kHeaderSize];
    // A copy is needed because the header is also the destination of the conversion.
    std::memcpy(stored, &header, kHeaderSize);
    unsigned char* source = storedSize > kHeaderSize ? state.m_extendedHeader : stored;
    std::uint32_t available = storedSize < kHeaderSize ? storedSize : std::max(storedSize, kHeaderSize);
    // Limits the conversion to bytes that were really stored: a class record of 96 bytes with 80
    // bytes available gives a window of 80.
    std::uint32_t window = std::min(entry->m_record.m_size, available);
    PResult result = state.m_mapping.convertObjects(entry, source, entry->m_record.m_size, window, &header, 1);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return header.m_platformID == getPlatformID() ? ZE_RESULT_NO_ERROR : ZE_RESULT_CORRUPT_DATA_SOURCE;
}

// A loaded class object states its instance size itself; more than a class
// record could store is damage, and completing the class would take buffers
// of that size.
constexpr std::uint32_t kMaxLoadedClassDepth = 1024;

// Has to run before fixupInstances is called on a list of loaded classes, since that call works
// with the sizes and parent links checked here.
PResult checkLoadedClassSizes(PInstanceList* list) {
    for (std::uint32_t index = 0; index < list->m_count; ++index) {
        void* basePointer = list->getInstance(index);
        if (basePointer == nullptr) {
            continue;
        }
        // getInstance gives the base pointer, so the class's offset to its base is taken off again
        // to reach the start of the object.
        auto* loaded = static_cast<PClassDescriptorDynamic*>(
            static_cast<void*>(static_cast<unsigned char*>(basePointer) - list->m_class->m_offsetToBase));
        if (loaded->m_size > kClassSizeMask || loaded->m_actualSize > kClassSizeMask) {
            logPrintf(1, "Loaded class states a size of %u bytes, more than a class can have\n", loaded->m_size);
            return ZE_RESULT_CORRUPT_DATA_SOURCE;
        }
        // Completing the class sums the offsets along its parent chain; a
        // chain that runs on or sums past what a class can hold is damage.
        std::int64_t offset = 0;
        std::uint32_t depth = 0;
        for (PClassDescriptor* walk = loaded; walk != nullptr; walk = walk->m_parent) {
            offset += walk->m_offsetFromParent;
            // Tested at each link, so the 64-bit sum can't overflow and a chain that loops back
            // ends too. The depth counts the class itself: 1024 classes pass and the 1025th fails.
            // Offsets may be negative, hence the test in both directions.
            if (++depth > kMaxLoadedClassDepth || offset > kClassSizeMask || -offset > kClassSizeMask) {
                logPrintf(1, "Loaded class states a parent chain that no class can have\n");
                return ZE_RESULT_CORRUPT_DATA_SOURCE;
            }
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Takes the cluster from converted header values to finished lists: list headers first, then
// objects, fix-ups and GPU data, and last a pass over the lists that completes loaded classes and
// outside references.
PResult loadData(PClusterLoadState& state) {
    PClusterHeader& header = state.m_header;
    PStreamReader& stream = *state.m_stream;
    setGPUDataSizes(state.m_gpuSizes, header.m_indexBufferSize, header.m_vertexBufferSize,
                    header.m_maxTextureBufferSize);
    std::uint32_t count = header.m_instanceListCount;
    std::uint64_t headerBytes = std::uint64_t{kInstanceListHeaderSize} * count;
    // Compared before the allocation, so a damaged list count can't ask for a huge block when the
    // stream's size is known.
    if (!streamCanHold(stream, headerBytes)) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    if (count != 0) {
        // One block holds three tables, the pointer tables first so that they stay aligned for any
        // count. With 8-byte pointers and 3 lists, the entries start at byte 24 and the list
        // headers at byte 48.
        std::uint64_t bytes = (sizeof(PInstanceList*) + sizeof(PClassEntry*)) * std::uint64_t{count} + headerBytes;
        state.m_lists = static_cast<PInstanceList**>(memAlignedAlloc(bytes, 16));
        if (state.m_lists == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        // A null entry stands for an absent list, so the tables have to start out as zeros.
        std::memset(state.m_lists, 0, bytes);
        state.m_entries = reinterpret_cast<PClassEntry**>(state.m_lists + count);
        state.m_listHeaders = reinterpret_cast<PInternal::PInstanceListHeader*>(state.m_entries + count);
    }
    state.m_listCount = count;
    state.m_context = PLoadContext{count, state.m_lists, nullptr};
    state.m_cluster->m_stateFlags &= ~(PCluster::kStateAssetReferencesResolved | PCluster::kStateFixupsDone);
    PResult result = readExact(stream, state.m_listHeaders, headerBytes);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    if (state.m_swapped) {
        PClassDescriptor* listHeaderClass = PInternal::PInstanceListHeader::getStaticClassDescriptor();
        for (std::uint32_t index = 0; index < count; ++index) {
            PClassDescriptor::endianSwapInstance(listHeaderClass, &state.m_listHeaders[index], true);
        }
    }
    // The steps run in file order, and the first failure stops the chain with its code in result.
    // checkImportChains must follow the fix-up steps, because it looks for chains that their
    // writes have broken.
    if ((result = createInstanceLists(state)) != ZE_RESULT_NO_ERROR ||
        (result = readInstanceObjects(state)) != ZE_RESULT_NO_ERROR ||
        (result = applyUserFixups(state)) != ZE_RESULT_NO_ERROR ||
        (result = convertHeaderPayloads(state)) != ZE_RESULT_NO_ERROR ||
        (result = applyPointerArrayFixups(state)) != ZE_RESULT_NO_ERROR ||
        (result = applyPointerFixups(state)) != ZE_RESULT_NO_ERROR ||
        (result = applyArrayFixups(state)) != ZE_RESULT_NO_ERROR ||
        (result = loadGPUData(state.m_gpuSizes, stream, *state.m_cluster)) != ZE_RESULT_NO_ERROR ||
        (result = checkImportChains(state)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    PClassDescriptor* dynamicClass = PClassDescriptorDynamic::getStaticClassDescriptor();
    PClusterAssetReferences* references = getClusterAssetReferences();
    // Without installed asset references both classes stay null, and only lists of loaded classes
    // go to fixupInstances below.
    PClassDescriptor* importClass = references != nullptr ? references->getImportClass() : nullptr;
    PClassDescriptor* referenceClass = references != nullptr ? references->getReferenceClass() : nullptr;
    for (std::uint32_t index = 0; index < count; ++index) {
        PInstanceList* list = state.m_lists[index];
        if (list == nullptr) {
            continue;
        }
        // Set only after the steps above have succeeded; a failure there returns before this loop
        // marks a list.
        list->m_constructed = 1;
        if (list->m_class == dynamicClass && (result = checkLoadedClassSizes(list)) != ZE_RESULT_NO_ERROR) {
            return result;
        }
        // Code finds components by the class they name: a stored one that
        // named another would be read as that class.
        PClassDescriptor::applyComponentClassField(list->m_class, list->m_data, list->m_count);
        if (list->m_class == dynamicClass || (referenceClass != nullptr && list->m_class == referenceClass)) {
            result = list->m_class->fixupInstances(list, importClass, referenceClass);
            if (result != ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
    }
    state.m_mapping.rebind(state.m_cluster);
    state.m_mapping.applyStoredClassDefaults(state.m_lists, state.m_entries, count);
    return ZE_RESULT_NO_ERROR;
}

}  // namespace

PResult readCluster(PStreamReader& stream, PCluster& cluster) {
    if (!isSerializationInitialized()) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    if (!stream.isOpen()) {
        return ZE_RESULT_FILE_ACCESS_DENIED;
    }
    // Lives on the stack, so each return below releases the temporary buffers through its
    // destructor.
    PClusterLoadState state;
    state.m_stream = &stream;
    state.m_cluster = &cluster;
    PClusterHeader& header = state.m_header;
    header.m_zizuzMarker = kZizuzMarker;
    header.m_size = kHeaderSize;
    PResult result = readExact(stream, &header, kHeaderSize);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // A marker that doesn't match may be in the other byte order: a value of 0x11223344 would read
    // as 0x44332211. The whole header is swapped and the marker tested once more, so a file in
    // neither order is refused.
    if (header.m_zizuzMarker != kZizuzMarker) {
        swapHeader(header);
        if (header.m_zizuzMarker != kZizuzMarker) {
            return ZE_RESULT_CORRUPT_DATA_SOURCE;
        }
        state.m_swapped = true;
    }
    if (header.m_platformID != getPlatformID() || !physicsEngineIsKnown(header.m_physicsEngineID)) {
        return ZE_RESULT_CORRUPT_DATA_SOURCE;
    }
    // Reading the namespace may put the header image back into the stored order.
    std::uint32_t namespaceSize = header.m_packedNamespaceSize;
    if ((result = readNamespace(state)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Has to be set before objects are converted, since the conversion swaps each value as it
    // takes it. The namespace tables are already in machine order by now.
    state.m_mapping.m_swapped = state.m_swapped;
    // The order matters: readHeaderValues looks up its class entry in the built mapping, and
    // loadData needs the converted header.
    if ((result = state.m_mapping.build(state.m_namespace, namespaceSize,
                                        PNamespace::GetGlobalNamespace())) != ZE_RESULT_NO_ERROR ||
        (result = readHeaderValues(state)) != ZE_RESULT_NO_ERROR ||
        (result = state.m_mapping.createClasses(&cluster)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return loadData(state);
}

}  // namespace PSerialization
}  // namespace Zizuz
