// Creating the instance lists of a load, reading their objects and arrays,
// and converting the nested children of header-class objects.
#include "engine/serialization/instance_list_loading.h"

#include <algorithm>
#include <cstring>

#include "engine/core/child_class_visitor.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/core/type_default.h"
#include "engine/serialization/cluster_load_state.h"
#include "engine/serialization/stream.h"

namespace Zizuz {
namespace PSerialization {
namespace {

using PBinary::PInternal::PInstanceListHeader;

// Creates a cluster's instance lists from their stored headers and fills them from the stream. The
// three outer functions share PClusterLoadState and must run in order: createInstanceLists
// resolves classes and allocates, readInstanceObjects reads and converts objects and arrays, and
// convertHeaderPayloads reads the child tables and converts the data behind header-class objects.
// They depend on the stream position, so even lists that are not loaded have their bytes skipped.
// Stored sizes come from the file, hence the 64-bit sums and the checks before allocating.
std::uint64_t roundUp(std::uint64_t value, std::uint64_t alignment) {
    return alignment <= 1 ? value : (value + alignment - 1) / alignment * alignment;
}

// The payload that a header-class object carries behind itself, measured against the runtime size:
// 100 stored object bytes and a 40-byte class leave 60. It is 0 when the runtime object takes up
// all the stored bytes.
std::uint64_t headerExtraBytes(const PInstanceListHeader& header, PClassDescriptor* descriptor) {
    if (!descriptor->hasFlag(PClassDescriptor::kFlagHeader)) {
        return 0;
    }
    std::uint64_t objects = std::uint64_t{header.m_count} * descriptor->m_size;
    return header.m_objectsSize > objects ? header.m_objectsSize - objects : 0;
}

std::uint64_t extraBytesOf(const PInstanceListHeader& header, PClassDescriptor* descriptor) {
    // Adds payload, arrays and 8 bytes per pointer in the arrays. The + 23 leaves 16 bytes for
    // aligning the arrays and rounds up to 8, so 10 array bytes reserve 32. This must cover the
    // layout readInstanceObjects uses when it sets m_reserved.
    std::uint64_t extra = headerExtraBytes(header, descriptor) + ((std::uint64_t{header.m_arraysSize} + 23) & ~7ull) +
                          8 * std::uint64_t{header.m_pointersInArraysCount};
    if (descriptor->m_extraSizePerInstance != 0) {
        extra = roundUp(extra, descriptor->m_extraAlignment) +
                std::uint64_t{header.m_count} * descriptor->m_extraSizePerInstance;
    }
    return extra;
}

// Stored sizes that cannot describe the list's objects.
bool listIsConsistent(const PInstanceListHeader& header, const PClassEntry* entry) {
    std::uint64_t stored = std::uint64_t{header.m_count} * entry->m_record.m_size;
    bool header_class = (entry->m_record.m_flags & PClassDescriptor::kFlagHeader) != 0;
    // The two parts must add up to the whole, the objects must fit their part, and a class of size
    // 0 is accepted only for an empty list. A header class may have one object at most, because
    // its payload lies directly behind it.
    return std::uint64_t{header.m_objectsSize} + header.m_arraysSize == header.m_size &&
           stored <= header.m_objectsSize && (header.m_count == 0 || entry->m_record.m_size != 0) &&
           (!header_class || header.m_count <= 1);
}

// Rejects payload children presented outside their object's storage, which
// would be converted, searched and destroyed there.
class PChildRangeVisitor : public PIChildClassVisitor {
public:
    PChildRangeVisitor(const unsigned char* start, const unsigned char* end)
        : PIChildClassVisitor(nullptr), m_start(start), m_end(end) {}

    // Only notes what it finds; the caller reads m_outside after the visit. A null type counts as
    // no bytes, so just its start is checked.
    void visit(void* first, std::uint32_t count, PType* type, std::uint32_t) override {
        auto* begin = static_cast<const unsigned char*>(first);
        std::uint64_t bytes = type != nullptr ? std::uint64_t{count} * type->m_size : 0;
        // The start is compared first, so the subtraction cannot go negative. With 10 bytes left,
        // two elements of 8 need 16 and are outside.
        if (count != 0 && (begin < m_start || begin > m_end || bytes > static_cast<std::uint64_t>(m_end - begin))) {
            m_outside = true;
        }
    }

    const unsigned char* m_start;
    const unsigned char* m_end;
    // Once set it stays set, whatever later children look like.
    bool m_outside = false;
};

// Reads objects stored as the program lays them out straight into the list:
// from a stream that holds them in memory in one pass, else a cache-sized run
// at a time, completing each run while it is still cached.
PResult readObjectsInPlace(PClusterLoadState& state, PClassEntry* entry, PInstanceList* list, std::uint32_t count) {
    constexpr std::uint64_t kRunBytes = 32 * 1024;
    std::uint64_t size = entry->m_record.m_size;
    // A null view is no failure; it means the bytes have to be read in runs instead.
    if (const std::uint8_t* stored = viewExact(*state.m_stream, size * count)) {
        state.m_mapping.completeFrom(entry, stored, list->m_data, count);
        return ZE_RESULT_NO_ERROR;
    }
    // Needs a size other than 0, which listIsConsistent ensures for lists with objects. A 24-byte
    // class gives runs of 1365 objects, and one larger than the run size still gets 1.
    std::uint32_t run = static_cast<std::uint32_t>(std::max<std::uint64_t>(1, kRunBytes / size));
    for (std::uint32_t first = 0; first < count; first += run) {
        std::uint32_t objects = std::min(run, count - first);
        unsigned char* start = list->m_data + first * size;
        PResult result = readExact(*state.m_stream, start, objects * size);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
        state.m_mapping.completeInPlace(entry, start, objects);
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace

// Works in two passes. The first checks the headers and adds up the memory, so bad sizes or too
// large a total fail before any list is allocated; the second allocates.
PResult createInstanceLists(PClusterLoadState& state) {
    PNamespaceMapping& mapping = state.m_mapping;
    std::uint64_t total = 0;
    std::uint64_t listBytes = 0;
    for (std::uint32_t index = 0; index < state.m_listCount; ++index) {
        const PInstanceListHeader& header = state.m_listHeaders[index];
        // Class IDs count from one: ID 1 is m_classes[0], and 0 is no class.
        if (header.m_classID == 0 || header.m_classID > mapping.m_classCount) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        PClassEntry* entry = &mapping.m_classes[header.m_classID - 1];
        // Stored for unknown classes as well, since the second pass and convertHeaderPayloads look
        // at the entry even when there is no list.
        state.m_entries[index] = entry;
        if (!listIsConsistent(header, entry)) {
            return ZE_RESULT_CORRUPT_DATA_SOURCE;
        }
        PClassDescriptor* descriptor = entry->m_class;
        if (descriptor == nullptr) {
            logPrintf(2, "Class %s is unknown by the runtime - skipping\n", entry->m_name);
            continue;
        }
        std::uint64_t bytes = extraBytesOf(header, descriptor) + std::uint64_t{header.m_count} * descriptor->m_size;
        // total includes the padding between lists and sizes the reservation, while listBytes is
        // the plain sum held against the limit.
        total = roundUp(total, descriptor->m_alignment) + bytes;
        listBytes += bytes;
        if (listBytes > kMaxClusterListBytes) {
            logPrintf(6, "Cluster instance lists need more than %llu bytes; the file is refused\n",
                      static_cast<unsigned long long>(kMaxClusterListBytes));
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    // reserveMemory takes 32-bit sizes. A larger total is not an error here; the lists are then
    // allocated without the reservation.
    if (total != 0 && total <= UINT32_MAX) {
        state.m_cluster->reserveMemory(static_cast<std::uint32_t>(total), static_cast<std::uint32_t>(total),
                                       state.m_listCount);
    }
    for (std::uint32_t index = 0; index < state.m_listCount; ++index) {
        const PInstanceListHeader& header = state.m_listHeaders[index];
        PClassEntry* entry = state.m_entries[index];
        PClassDescriptor* descriptor = entry->m_class;
        if (descriptor == nullptr) {
            // An unknown plain class is merely skipped, but an unknown header class fails the
            // load, even if its list is empty.
            if ((entry->m_record.m_flags & PClassDescriptor::kFlagHeader) != 0) {
                return ZE_RESULT_CORRUPT_DATA_SOURCE;
            }
            continue;
        }
        // A stored empty list of a known class loads as no list at all.
        if (header.m_count == 0) {
            continue;
        }
        PInstanceList* list = state.m_cluster->allocateInstances(
            header.m_count, descriptor, static_cast<std::uint32_t>(extraBytesOf(header, descriptor)));
        if (list == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        // Marks the objects as not constructed, which readInstanceObjects relies on when a read
        // fails halfway through.
        list->m_constructed = 0;
        state.m_lists[index] = list;
    }
    return ZE_RESULT_NO_ERROR;
}

// One scratch buffer, sized for the largest stored object block among the loaded lists, serves
// them in turn. The stream holds the objects and then the arrays of each list, so both must be
// consumed before the next list.
PResult readInstanceObjects(PClusterLoadState& state) {
    std::uint32_t largest = 0;
    for (std::uint32_t index = 0; index < state.m_listCount; ++index) {
        if (state.m_lists[index] != nullptr) {
            largest = std::max(largest, state.m_listHeaders[index].m_objectsSize);
        }
    }
    unsigned char* scratch = nullptr;
    if (largest != 0) {
        // Asked before allocating, so that a damaged size does not lead to a huge allocation the
        // stream could never fill.
        if (!streamCanHold(*state.m_stream, largest)) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        scratch = static_cast<unsigned char*>(memAlignedAlloc(largest, 16));
        if (scratch == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    PResult result = ZE_RESULT_NO_ERROR;
    for (std::uint32_t index = 0; index < state.m_listCount && result == ZE_RESULT_NO_ERROR; ++index) {
        const PInstanceListHeader& header = state.m_listHeaders[index];
        PInstanceList* list = state.m_lists[index];
        if (list == nullptr) {
            // Lists without storage still occupy the stream. Skipping less than the full m_size
            // would make the next list start in the middle of this one.
            if (skipCount(*state.m_stream, header.m_size) != header.m_size) {
                result = ZE_RESULT_UNKNOWN_ERROR;
            }
            continue;
        }
        PClassEntry* entry = state.m_entries[index];
        PClassDescriptor* descriptor = list->m_class;
        // Objects stored as the program lays them out skip the scratch copy.
        // The list is not constructed yet, so a failed read leaves nothing to
        // destroy.
        bool inPlace = !descriptor->hasFlag(PClassDescriptor::kFlagHeader) && list->m_firstInstance != nullptr &&
                       header.m_objectsSize == std::uint64_t{entry->m_record.m_size} * header.m_count &&
                       state.m_mapping.convertsInPlace(entry, entry->m_record.m_size, list->m_data);
        // Header classes go through the scratch buffer, because their payload has to be copied
        // from there after the object is converted. A stored block with bytes beyond its objects
        // does so too, as the sizes must match exactly.
        if (inPlace) {
            result = readObjectsInPlace(state, entry, list, header.m_count);
        } else {
            result = readExact(*state.m_stream, scratch, header.m_objectsSize);
        }
        if (result == ZE_RESULT_NO_ERROR) {
            // The arrays follow the objects directly in the stream and go to their final place
            // without passing through the scratch buffer.
            result = readExact(*state.m_stream, arrayDataOf(state, index), header.m_arraysSize);
        }
        if (result != ZE_RESULT_NO_ERROR) {
            break;
        }
        if (list->m_firstInstance == nullptr) {
            result = ZE_RESULT_INSUFFICIENT_DATA;
            break;
        }
        if (!inPlace) {
            result = state.m_mapping.convertObjects(entry, scratch, entry->m_record.m_size, entry->m_record.m_size,
                                                    list->m_data, header.m_count);
        }
        if (result != ZE_RESULT_NO_ERROR) {
            break;
        }
        // Conversion covers the object alone, so the payload is copied separately. It keeps its
        // stored offset: with a 32-byte stored class and 96 object bytes, 64 bytes go to offset
        // 32, where the offsets in the child records expect them.
        if (descriptor->hasFlag(PClassDescriptor::kFlagHeader) && header.m_objectsSize > entry->m_record.m_size) {
            std::memcpy(list->m_data + entry->m_record.m_size, scratch + entry->m_record.m_size,
                        header.m_objectsSize - entry->m_record.m_size);
        }
        if (descriptor->m_extraSizePerInstance != 0) {
            // Follows the order of parts in extraBytesOf. If the objects end at 0x1004, the arrays
            // start at 0x1010; 20 array bytes and two pointers lead to 0x1038, and an extra
            // alignment of 16 gives 0x1040.
            std::uint64_t end = reinterpret_cast<std::uintptr_t>(list->m_data) + objectBytesOf(state, index);
            end = roundUp(roundUp(end, 16) + header.m_arraysSize, 8) + 8 * std::uint64_t{header.m_pointersInArraysCount};
            list->m_reserved = reinterpret_cast<void*>(roundUp(end, descriptor->m_extraAlignment));
        }
    }
    // The loop leaves through break and never returns, so that the scratch buffer is released here
    // on success and failure alike.
    PMemoryBase::operator delete(scratch);
    return result;
}

// Reads a table of child counts and a table of child records, then handles each header-class
// object in two passes: one checks the types of its children, the next converts them. A last loop
// checks the finished objects.
PResult convertHeaderPayloads(PClusterLoadState& state) {
    const PBinary::PClusterHeader& header = state.m_header;
    // One 32-bit count per header-class object, and four 32-bit words per child: type index,
    // offset, flags and element count.
    std::uint64_t countBytes = 4 * std::uint64_t{header.m_headerClassInstanceCount};
    std::uint64_t childBytes = 16 * std::uint64_t{header.m_headerClassChildCount};
    if (!streamCanHold(*state.m_stream, countBytes + childBytes)) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    std::uint32_t* counts = nullptr;
    if (countBytes + childBytes != 0) {
        // One block holds both tables, with the child records directly behind the counts: after 3
        // counts they begin at byte 12.
        counts = static_cast<std::uint32_t*>(memAlignedAlloc(countBytes + childBytes, 16));
        if (counts == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    std::uint32_t* children = counts + header.m_headerClassInstanceCount;
    PResult result = readExact(*state.m_stream, counts, countBytes);
    if (result == ZE_RESULT_NO_ERROR) {
        result = readExact(*state.m_stream, children, childBytes);
    }
    // Both tables consist purely of 32-bit words, so they are swapped as a single run.
    if (result == ZE_RESULT_NO_ERROR && state.m_swapped) {
        for (std::uint64_t word = 0; word < (countBytes + childBytes) / 4; ++word) {
            reverseBytes(&counts[word], 4);
        }
    }
    // Positions in the two tables. They advance in list order, and skipping an entry would give
    // later objects the children of another one.
    std::uint32_t nextCount = 0;
    std::uint64_t nextChild = 0;
    for (std::uint32_t index = 0; index < state.m_listCount && result == ZE_RESULT_NO_ERROR; ++index) {
        PInstanceList* list = state.m_lists[index];
        PClassEntry* entry = state.m_entries[index];
        if (list == nullptr) {
            // The payloads behind a list that was not loaded stay as stored.
            if (entry->m_class == nullptr) {
                // Leaves the loop without an error, so the closing range check still runs over the
                // loaded lists. An empty list of a known class just continues and uses up no
                // count.
                break;
            }
            continue;
        }
        PClassDescriptor* descriptor = list->m_class;
        if (!descriptor->hasFlag(PClassDescriptor::kFlagHeader)) {
            continue;
        }
        if (nextCount >= header.m_headerClassInstanceCount) {
            result = ZE_RESULT_CORRUPT_DATA_SOURCE;
            break;
        }
        std::uint32_t childCount = counts[nextCount++];
        // nextChild never exceeds the total, so the subtraction cannot wrap. With 10 children, 7
        // of them used, a count of 4 is refused.
        if (childCount > header.m_headerClassChildCount - nextChild) {
            result = ZE_RESULT_CORRUPT_DATA_SOURCE;
            break;
        }
        const std::uint32_t* records = children + nextChild * 4;
        nextChild += childCount;
        std::uint32_t storedSize = entry->m_record.m_size;
        std::uint32_t objectsSize = state.m_listHeaders[index].m_objectsSize;
        bool grown = false;
        // The payload begins at the stored size, so a larger runtime object would reach into it.
        // The flag delays the failure until the children have been looked at, and their size
        // differences are logged as well.
        if (storedSize < descriptor->m_size) {
            logPrintf(1, "Header class '%s' is larger at runtime than stored in the file (%d vs %d bytes)\n",
                      entry->m_name, static_cast<int>(descriptor->m_size), static_cast<int>(storedSize));
            grown = true;
        }
        // Settles the types before any byte of this object's payload is changed. The second pass
        // looks up the same indices without checking them again.
        for (std::uint32_t child = 0; child < childCount && result == ZE_RESULT_NO_ERROR; ++child) {
            PType* type;
            PClassEntry* typeClass = nullptr;
            std::uint32_t typeIndex = records[child * 4];
            if (typeIndex < state.m_mapping.m_typeCount) {
                type = state.m_mapping.m_types[typeIndex].m_type;
            } else {
                // Class indices start one past the type count. With 20 types, 0 to 19 are types,
                // 20 is refused and 21 is m_classes[0].
                std::uint64_t position = std::uint64_t{typeIndex} - state.m_mapping.m_typeCount;
                if (position == 0 || position > state.m_mapping.m_classCount) {
                    result = ZE_RESULT_OBJECT_NOT_FOUND;
                    break;
                }
                typeClass = &state.m_mapping.m_classes[position - 1];
                type = typeClass->m_class;
            }
            if (typeClass != nullptr && typeClass->m_class != nullptr &&
                typeClass->m_record.m_size < typeClass->m_class->m_size) {
                logPrintf(1, "Class '%s' is larger at runtime than stored in the file (%d vs %d bytes)\n",
                          typeClass->m_name, static_cast<int>(typeClass->m_class->m_size),
                          static_cast<int>(typeClass->m_record.m_size));
                grown = true;
            }
            (void)type;
        }
        if (result != ZE_RESULT_NO_ERROR) {
            break;
        }
        if (grown) {
            result = ZE_RESULT_UNKNOWN_ERROR;
            break;
        }
        // Child offsets count from the first instance, while the storage limits count from m_data;
        // the two need not be equal, hence both pointers.
        unsigned char* start = list->m_data;
        unsigned char* storageEnd = start + objectBytesOf(state, index);
        auto* base = static_cast<unsigned char*>(list->m_firstInstance);
        bool packed = descriptor->hasFlag(PClassDescriptor::kFlagPackedChildren);
        // For packed children this is the next free place, starting right behind the runtime
        // object. Children that are not packed stay at their stored offset and leave it unused.
        unsigned char* cursor = base + descriptor->m_size;
        for (std::uint32_t child = 0; child < childCount && result == ZE_RESULT_NO_ERROR; ++child) {
            const std::uint32_t* record = records + child * 4;
            // Such a child keeps its stored bytes, and it takes no room in the packed sequence
            // either.
            if ((record[2] & PBinary::kChildLeftAlone) != 0) {
                continue;
            }
            std::uint32_t offset = record[1];
            std::uint32_t count = record[3];
            std::uint32_t typeIndex = record[0];
            PClassEntry* typeClass = typeIndex >= state.m_mapping.m_typeCount
                                         ? &state.m_mapping.m_classes[typeIndex - state.m_mapping.m_typeCount - 1]
                                         : nullptr;
            PType* type = typeClass != nullptr ? typeClass->m_class : state.m_mapping.m_types[typeIndex].m_type;
            // The stored bytes are measured with the stored class size, not the runtime one. A
            // null type gives 0 and is passed over further down.
            std::uint64_t elementSize = typeClass != nullptr ? typeClass->m_record.m_size : (type != nullptr ? type->m_size : 0);
            // The stored elements lie inside the stored object and its payload.
            std::uint64_t storedStart = static_cast<std::uint64_t>(base - start) + offset;
            // The product is computed in 64 bits. An offset of 64 with 4 elements of 16 ends at
            // 128, so an object block of 120 bytes is refused when the object starts at m_data.
            if (storedStart + elementSize * count > objectsSize) {
                result = ZE_RESULT_CORRUPT_DATA_SOURCE;
                break;
            }
            unsigned char* stored = base + offset;
            if (typeClass != nullptr) {
                PClassDescriptor* childClass = typeClass->m_class;
                // Without a runtime class the bytes stay as stored and cursor does not move.
                if (childClass == nullptr) {
                    logPrintf(1,
                              "Skipping fix up of header class child object '%s' since there is no runtime version\n",
                              typeClass->m_name);
                    continue;
                }
                unsigned char* destination =
                    packed ? reinterpret_cast<unsigned char*>(roundUp(reinterpret_cast<std::uintptr_t>(cursor),
                                                                      childClass->m_alignment))
                           : stored;
                if (destination < start ||
                    std::uint64_t{count} * childClass->m_size > static_cast<std::uint64_t>(storageEnd - destination)) {
                    result = ZE_RESULT_CORRUPT_DATA_SOURCE;
                    break;
                }
                std::uint32_t storedClassSize = typeClass->m_record.m_size;
                // Elements of no bytes hold nothing to convert, and they pass
                // every range check for any count: a damaged count of them
                // would be walked element by element for minutes.
                if (childClass->m_size == 0) {
                    continue;
                }
                // Each element is copied out first, because source and target may overlap in the
                // same storage. The size is at least 1, so a stored size of 0 still allocates.
                auto* temporary = static_cast<unsigned char*>(memAlignedAlloc(std::max(storedClassSize, 1u), 16));
                if (temporary == nullptr) {
                    result = ZE_RESULT_OUT_OF_MEMORY;
                    break;
                }
                // Going forward works for children that stay in place because the first pass
                // refused classes that grew: at 24 stored and 16 runtime bytes, element 1 is read
                // from 24 and written to 16, short of element 2 at 48.
                for (std::uint32_t element = 0; element < count && result == ZE_RESULT_NO_ERROR; ++element) {
                    std::memcpy(temporary, stored + std::uint64_t{element} * storedClassSize, storedClassSize);
                    unsigned char* target = destination + std::uint64_t{element} * childClass->m_size;
                    result = state.m_mapping.convertObjects(typeClass, temporary, storedClassSize, storedClassSize,
                                                            target, 1);
                }
                PMemoryBase::operator delete(temporary);
                if (result != ZE_RESULT_NO_ERROR) {
                    break;
                }
                // Runs once for all elements, after the last one has been converted.
                PClassDescriptor::applyDefaults(childClass, childClass->basePointerOf(destination), count);
                if (packed) {
                    // Advances by the runtime size, so the next child closes up behind what was
                    // written, not behind what was stored.
                    cursor = destination + std::uint64_t{count} * childClass->m_size;
                }
            } else if (type != nullptr) {
                unsigned char* destination = stored;
                if (packed) {
                    destination = reinterpret_cast<unsigned char*>(
                        roundUp(reinterpret_cast<std::uintptr_t>(cursor), type->m_alignment));
                    if (elementSize * count > static_cast<std::uint64_t>(storageEnd - destination)) {
                        result = ZE_RESULT_CORRUPT_DATA_SOURCE;
                        break;
                    }
                    if (destination != stored) {
                        // The ranges may overlap, since the data shifts within one storage block;
                        // memcpy would not allow that.
                        std::memmove(destination, stored, elementSize * count);
                    }
                    cursor = destination + elementSize * count;
                }
                // Swapping comes after the move and so works on the final place. It covers
                // children of plain types; class children go through convertObjects instead.
                if (state.m_swapped) {
                    for (std::uint32_t element = 0; element < count; ++element) {
                        type->endianSwap(destination + std::uint64_t{element} * type->m_size, false);
                    }
                }
            }
        }
    }
    // Every error after the allocation reaches this line by break, so the tables are released
    // once, before the result is returned.
    PMemoryBase::operator delete(counts);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Whatever a header object now says of its payload must lie in its storage.
    for (std::uint32_t index = 0; index < state.m_listCount; ++index) {
        PInstanceList* list = state.m_lists[index];
        if (list == nullptr || !list->m_class->hasFlag(PClassDescriptor::kFlagHeader)) {
            continue;
        }
        PChildRangeVisitor visitor(list->m_data, list->m_data + objectBytesOf(state, index));
        // A single visit is enough for the list, as listIsConsistent lets a header class have just
        // one object. Running it after the conversions checks the objects as they are now, not as
        // they were stored.
        list->m_class->visitChildClasses(list->m_firstInstance, &visitor);
        if (visitor.m_outside) {
            return ZE_RESULT_CORRUPT_DATA_SOURCE;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PSerialization
}  // namespace Zizuz
