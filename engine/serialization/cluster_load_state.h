// The temporary state of one cluster load, shared by its steps.
#pragma once

#include <cstdint>

#include "engine/core/class_descriptor.h"
#include "engine/core/instance_list.h"
#include "engine/serialization/cluster_format.h"
#include "engine/serialization/cluster_gpu_data.h"
#include "engine/serialization/load_context.h"
#include "engine/serialization/namespace_mapping.h"

namespace Zizuz {
class PCluster;
namespace PSerialization {

class PStreamReader;

struct PUserFixupResult {
    void* m_value = nullptr;
    // The type the stored name is one of.
    PType* m_type = nullptr;
    const char* m_data = nullptr;
    std::uint32_t m_size = 0;
    bool m_deferred = false;
};

// A pointer slot handed to the import resolver and the value it left there.
struct PChainedSlot {
    void** m_slot;
    void* m_value;
};

struct PClusterLoadState {
    PClusterLoadState() = default;
    ~PClusterLoadState();
    PClusterLoadState(const PClusterLoadState&) = delete;
    PClusterLoadState& operator=(const PClusterLoadState&) = delete;

    PStreamReader* m_stream = nullptr;
    PCluster* m_cluster = nullptr;
    bool m_swapped = false;
    PBinary::PClusterHeader m_header;
    // m_size of the stored header, in machine order.
    std::uint32_t m_headerSize = 0;
    unsigned char* m_extendedHeader = nullptr;
    unsigned char* m_namespace = nullptr;
    PNamespaceMapping m_mapping;

    // Per stored list: the created list (null when absent or empty), its
    // class entry and its header.
    std::uint32_t m_listCount = 0;
    PInstanceList** m_lists = nullptr;
    PClassEntry** m_entries = nullptr;
    PBinary::PInternal::PInstanceListHeader* m_listHeaders = nullptr;

    unsigned char* m_userData = nullptr;
    PUserFixupResult* m_userFixups = nullptr;
    std::uint32_t m_userFixupCount = 0;

    // Every slot chained onto an import, so that the load can tell that no
    // later write broke a chain that resolving will walk.
    PChainedSlot* m_chainedSlots = nullptr;
    std::uint32_t m_chainedSlotCount = 0;
    std::uint32_t m_chainedSlotCapacity = 0;

    PClusterGPUDataSizes m_gpuSizes;
    PLoadContext m_context;
};

// Base pointer of object index of a list this load created, whose slots are
// all live; null past its count.
inline void* loadedInstance(PInstanceList* list, std::uint32_t index) {
    return index < list->m_count ? list->m_class->basePointerOf(list->m_data + std::uint64_t{index} * list->m_class->m_size)
                                 : nullptr;
}

// False when the stream's size is known and fewer than n bytes remain, so
// that a damaged count fails before memory is taken for it.
bool streamCanHold(PStreamReader& stream, std::uint64_t n);
// Storage start of a created list plus its objects, rounded up to 16: its array data.
unsigned char* arrayDataOf(const PClusterLoadState& state, std::uint32_t list);
// Bytes of a created list's objects: for a header class its object with the
// stored payload (never less than the object), count x class size otherwise.
std::uint64_t objectBytesOf(const PClusterLoadState& state, std::uint32_t list);

}  // namespace PSerialization
}  // namespace Zizuz
