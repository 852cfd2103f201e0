// The four fix-up passes of a cluster load and the member lookup by offset.
#include "engine/serialization/cluster_fixups.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "engine/core/child_class_visitor.h"
#include "engine/core/class_data_member.h"
#include "engine/core/class_data_member_array.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/cluster_asset_references.h"
#include "engine/core/instance_list.h"
#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/core/string_reflection.h"
#include "engine/core/type_default.h"
#include "engine/serialization/cluster_load_state.h"
#include "engine/serialization/fixup_decoding.h"
#include "engine/serialization/stream.h"

namespace Zizuz {
namespace PSerialization {
namespace {

using PBinary::PInternal::PInstanceListHeader;

// Decoded records of one kind never take more than this; larger counts are refused.
constexpr std::uint64_t kMaxDecodedBytes = 0x10000000;
// Bounds the recursion of both the member search and holdsReferences, so class descriptions that
// embed each other cannot exhaust the stack. Past the limit the search reports no member, while
// holdsReferences answers true, which makes its caller pass the array over.
constexpr std::uint32_t kMaxLookupDepth = 32;

// A null result covers both a missing type and a type that is no class. Callers read it as "plain
// values", so they must test for a missing type themselves where the difference matters.
PClassDescriptor* classOf(PType* type) {
    return type != nullptr ? type->asClassDescriptor() : nullptr;
}

std::uint32_t arrayKindOf(PClassDataMember* member) {
    return member->getArrayKind();
}

// The state of one search by offset. Offsets and sizes from the stored records decide which member
// is meant, while the run-time descriptors decide where that member lies in memory, so a class
// whose layout differs between file and program can still be matched.
struct PLookup {
    PNamespaceMapping& m_mapping;
    // Null when the caller only wants the member at the offset. Otherwise the search may stop
    // early at an embedded object of this class or of one derived from it.
    PClassDescriptor* m_wanted;
    // Cleared as soon as the answer depends on the contents of the object searched, not just on
    // its class and the offset. Such an answer must not be reused for another object of the list.
    bool m_cacheable = true;
    // Set when the search ended on an embedded object of the wanted class
    // starting exactly at the offset; a member merely holding the offset
    // leaves address at the object that holds it.
    bool m_wantedFound = false;

    // On success address is moved to the base pointer of the object that directly holds the
    // returned member, which may be nested several levels down. When null is returned, address is
    // left as it was.
    PMemberEntry* find(PClassEntry* entry, void*& address, std::int64_t offset, PClassDescriptor* objectClass,
                       std::uint32_t depth);
    PMemberEntry* findInPayload(PClassEntry* entry, void*& address, std::int64_t offset, std::uint32_t depth);
};

// Finds the payload child that holds a stored offset of a header object.
class PFindNestedClassVisitor : public PIChildClassVisitor {
public:
    PFindNestedClassVisitor(PLookup& lookup, unsigned char* position, std::uint32_t depth)
        : PIChildClassVisitor(nullptr), m_lookup(lookup), m_position(position), m_depth(depth) {}

    // Called for each group of child objects behind a header object. The first group whose stored
    // extent covers the position is taken, and later groups are ignored even if the search inside
    // that group finds nothing.
    void visit(void* first, std::uint32_t count, PType* type, std::uint32_t flags) override {
        PClassDescriptor* childClass = classOf(type);
        if (m_taken || (flags & kVisitFlagNotOwned) != 0 || childClass == nullptr || count == 0) {
            return;
        }
        PClassEntry* entry = m_lookup.m_mapping.findClassEntry(childClass);
        if (entry == nullptr || entry->m_record.m_size == 0) {
            return;
        }
        // The extent of the group is measured with the stored element size, because the position
        // was computed from a stored offset. The run-time size is used only further down, to reach
        // the element in memory.
        std::int64_t stored = entry->m_record.m_size;
        std::int64_t inBlock = entry->m_record.m_offsetToBaseInAllocatedBlock;
        // The distance from the base pointer of the first element to the position. With a stored
        // size of 24, three elements and no base offset, a position 60 bytes on gives r = 60,
        // which is inside the 72 stored bytes.
        std::int64_t r = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(m_position)) -
                         static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(first)) -
                         childClass->m_offsetToBaseInAllocatedBlock;
        // Besides positions outside the group, this turns away a negative r that still lies inside
        // the block, before the base pointer. Division truncates toward zero, so such an r would
        // select element 0 with a negative remainder.
        if (r + inBlock < 0 || r + inBlock >= stored * count || r < 0) {
            return;
        }
        m_taken = true;
        // The stored size picks the index and the run-time size gives the stride. For r = 60 and a
        // stored size of 24 that is element 2, at two run-time sizes past the first base pointer,
        // with 60 % 24 = 12 left to search inside it.
        void* element = static_cast<unsigned char*>(first) + childClass->m_offsetToBaseInAllocatedBlock +
                        (r / stored) * std::int64_t{childClass->m_size};
        // The nested search may move element further inward, so m_address is taken from it only
        // after the call.
        m_found = m_lookup.find(entry, element, r % stored, childClass, m_depth + 1);
        m_address = element;
    }

    PLookup& m_lookup;
    unsigned char* m_position;
    std::uint32_t m_depth;
    bool m_taken = false;
    PMemberEntry* m_found = nullptr;
    void* m_address = nullptr;
};

// Handles offsets past the stored size of a header class. The children are listed from the object
// itself, so the same offset can mean something else in the next object, and the result is
// therefore never cached.
PMemberEntry* PLookup::findInPayload(PClassEntry* entry, void*& address, std::int64_t offset, std::uint32_t depth) {
    m_cacheable = false;
    PClassDescriptor* descriptor = entry->m_class;
    PFindNestedClassVisitor visitor(*this, static_cast<unsigned char*>(address) + offset, depth);
    descriptor->visitChildClasses(address, &visitor);
    if (visitor.m_found != nullptr) {
        address = visitor.m_address;
    }
    return visitor.m_found;
}

// Walks from the class of the object up through its parents until one level has a member covering
// the offset. It then either returns that member or descends into the object embedded there,
// calling itself with the embedded class and the remaining offset.
PMemberEntry* PLookup::find(PClassEntry* entry, void*& address, std::int64_t offset, PClassDescriptor* objectClass,
                            std::uint32_t depth) {
    if (depth > kMaxLookupDepth || offset < 0) {
        return nullptr;
    }
    for (PClassEntry* level = entry; level != nullptr; level = level->m_parent) {
        // A level the program has no class for is skipped, since its stored members could not be
        // placed in memory. The parents above it may still match.
        if (level->m_class == nullptr) {
            continue;
        }
        const PStoredClassRecord& record = level->m_record;
        // An offset past the stored end of this level can only mean the payload behind a header
        // class. With a size of 32, no block offset and an offset of 40, a header class continues
        // in its payload and any other class ends the search here, without trying its parents.
        if (offset + record.m_offsetToBaseInAllocatedBlock >= record.m_size) {
            if ((record.m_flags & PClassDescriptor::kFlagHeader) != 0) {
                return findInPayload(level, address, offset, depth);
            }
            return nullptr;
        }
        // Stored member offsets have a different origin from the base pointer the caller's offset
        // counts from. This converts one to the other before the members are compared.
        std::int64_t position = offset + record.m_offsetToBase;
        PMemberEntry* hit = nullptr;
        for (std::uint32_t index = 0; index < record.m_memberCount && hit == nullptr; ++index) {
            PMemberEntry& member = level->m_members[index];
            // A stored count of 0 marks a single value and counts as one element. A member at
            // offset 16 with three elements of 8 bytes covers positions 16 to 39, so position 40
            // already belongs to whatever follows.
            std::uint64_t elements = member.m_record.m_elementCount > 1 ? member.m_record.m_elementCount : 1;
            std::int64_t start = member.m_record.m_offset;
            if (position >= start && position < start + static_cast<std::int64_t>(elements * member.m_record.m_elementSize)) {
                hit = &member;
            }
        }
        if (hit == nullptr) {
            continue;
        }
        // The stored member must have a run-time counterpart of the same type, declared in a class
        // this object derives from. Otherwise the run-time offset would be applied to an object
        // that has no such member, so the search gives up instead of trying the parents.
        PClassDataMember* runtime = hit->m_member;
        if (runtime == nullptr || runtime->m_type != hit->m_type ||
            !PClassDescriptor::derivesFrom(objectClass, runtime->m_classDescriptor)) {
            return nullptr;
        }
        bool pointer = (hit->m_record.m_flags & PBinary::kStoredMemberPointer) != 0;
        bool dynamic = arrayKindOf(runtime) == PClassDataMemberArray::kKindDynamic;
        bool embedded = hit->m_typeClass != nullptr && hit->m_typeClass->m_class != nullptr && !pointer;
        // The elements of a dynamic array normally lie elsewhere, so an offset into the member
        // means the array itself. Only an in-place array that currently has exactly one element is
        // entered like an embedded object. That count is read from the object, which rules out
        // caching.
        if (embedded && dynamic) {
            m_cacheable = false;
            embedded = (hit->m_record.m_flags & PBinary::kStoredMemberInPlace) != 0 &&
                       runtime->asArray()->getElementCount(address) == 1;
        }
        // Pointers, plain values and arrays with outside storage end the search. The member is the
        // answer and address stays at the object that holds it.
        if (!embedded) {
            return hit;
        }
        PClassEntry* typeClass = hit->m_typeClass;
        PClassDescriptor* embeddedClass = typeClass->m_class;
        // The offset left inside the embedded object, relative to its base pointer and in stored
        // terms. For position 28, a member at 16 and no base offset it is 12.
        std::int64_t inner = position - typeClass->m_record.m_offsetToBase - hit->m_record.m_offset;
        // The same place in run-time terms. Both classes' base offsets enter, because address is a
        // base pointer, the member offset counts from the start of its declaring class, and the
        // nested search expects a base pointer again.
        unsigned char* embeddedAddress = static_cast<unsigned char*>(address) + runtime->m_offset +
                                         embeddedClass->m_offsetToBase - runtime->m_classDescriptor->m_offsetToBase;
        // Tested before descending, so the outermost fitting object wins when several start at one
        // position. Only the start of the member matches. The start of a later element in an array
        // of objects does not count as a hit by itself.
        if (m_wanted != nullptr && PClassDescriptor::derivesFrom(embeddedClass, m_wanted) &&
            position == hit->m_record.m_offset + std::int64_t{typeClass->m_record.m_offsetToBaseInAllocatedBlock}) {
            address = embeddedAddress;
            m_wantedFound = true;
            return hit;
        }
        // The loop below is bounded by both counts: the stored one, and the one the program
        // declares for a fixed-size array. If the program's array is shorter than the file's, no
        // address past its last element is formed.
        std::uint32_t elements = hit->m_record.m_elementCount > 1 ? hit->m_record.m_elementCount : 1;
        std::uint32_t fixedCount = 1;
        if (PClassDataMemberArray* array = runtime->asArray()) {
            if (array->m_arrayKind == PClassDataMemberArray::kKindFixedSize) {
                fixedCount = array->getElementCount(address);
            }
        }
        for (std::uint32_t element = 0; element < elements && element < fixedCount; ++element) {
            void* elementAddress = embeddedAddress + std::uint64_t{element} * embeddedClass->m_size;
            // Each element is tried with the offset reduced by the stored size of those before it.
            // With elements of 16 bytes and inner = 36, elements 0 and 1 are asked for 36 and 20,
            // past their end, and element 2 is asked for 4. Element 3 would get -12, which stops
            // the loop.
            std::int64_t elementOffset = inner - std::int64_t{element} * typeClass->m_record.m_size;
            if (elementOffset < 0) {
                break;
            }
            PMemberEntry* found = find(typeClass, elementAddress, elementOffset, embeddedClass, depth + 1);
            if (found != nullptr) {
                address = elementAddress;
                return found;
            }
        }
        // Nothing inside the embedded object claims the offset, for example because it falls into
        // padding. The embedding member is returned, with address still at the outer object.
        return hit;
    }
    return nullptr;
}

// The last offset lookup of one fix-up kind, reused while records repeat it.
struct PLookupCache {
    PClassEntry* m_entry = nullptr;
    std::uint32_t m_offset = 0;
    PClassDescriptor* m_wanted = nullptr;
    // May be null: a failed lookup is remembered too, so a run of records naming the same unknown
    // offset searches only once.
    PMemberEntry* m_member = nullptr;
    // How far the search moved from the object's base pointer to the object holding the member. It
    // depends on class layout alone, so adding it to another object of the same class gives the
    // right holder there.
    std::intptr_t m_distance = 0;
    bool m_valid = false;
};

// The member a record's member field names, with the base pointer of the
// object that holds it; false when the file names a member of another class.
bool memberOfRecord(PNamespaceMapping& mapping, PLookupCache& cache, PClassEntry* entry, PClassDescriptor* objectClass,
                    std::uint32_t field, void*& address, PMemberEntry*& member, std::uint32_t& offset) {
    offset = 0;
    // A member named by index needs no search and leaves address at the listed object. The class
    // check is what keeps the run-time offset valid. A member the program lacks still returns
    // true, and the callers log it and pass over the record.
    if ((field & PBinary::kMemberByOffset) == 0 && field < mapping.m_memberCount) {
        member = &mapping.m_members[field];
        PClassDataMember* runtime = member->m_member;
        return runtime == nullptr || PClassDescriptor::derivesFrom(objectClass, runtime->m_classDescriptor);
    }
    if ((field & PBinary::kMemberByOffset) != 0) {
        offset = field & ~PBinary::kMemberByOffset;
    }
    // The entry is part of the key because one cache serves all lists of a pass, and the same
    // offset names different members in different classes.
    if (cache.m_valid && cache.m_entry == entry && cache.m_offset == offset && cache.m_wanted == nullptr) {
        member = cache.m_member;
        address = static_cast<unsigned char*>(address) + cache.m_distance;
        return true;
    }
    PLookup lookup{mapping, nullptr};
    // The search moves address, so the starting point is kept to compute the distance for the
    // cache.
    void* start = address;
    member = lookup.find(entry, address, offset, objectClass, 0);
    cache.m_valid = lookup.m_cacheable;
    cache.m_entry = entry;
    cache.m_offset = offset;
    cache.m_wanted = nullptr;
    cache.m_member = member;
    cache.m_distance = static_cast<unsigned char*>(address) - static_cast<unsigned char*>(start);
    // True even when no member was found. The caller decides what that means: array records are
    // passed over, whereas a pointer record may still address the payload of a header object.
    return true;
}

const char* memberName(const PMemberEntry* member) {
    return member != nullptr && member->m_name != nullptr ? member->m_name : "UNKNOWN";
}

// Reads one packed section into a buffer that holds its decoded records
// followed by the packed bytes; a stream that holds the section in memory is
// decoded where it lies.
template <class Record>
PResult readPackedSection(PClusterLoadState& state, std::uint32_t size, std::uint32_t PInstanceListHeader::*count,
                          Record*& records, std::uint64_t*& firstRecord) {
    // Summed in 64 bits, since the per-list counts are 32-bit values from the file and their sum
    // could wrap. A wrapped total would give a buffer too small for the records decoded below.
    std::uint64_t total = 0;
    for (std::uint32_t index = 0; index < state.m_listCount; ++index) {
        total += state.m_listHeaders[index].*count;
    }
    if (!streamCanHold(*state.m_stream, size)) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    // One allocation holds the index of first records, then the decoded records, then the packed
    // bytes if they must be copied. Three lists with ten records in all take four index entries,
    // 32 bytes, followed by ten records.
    std::uint64_t recordBytes = total * sizeof(Record);
    std::uint64_t indexBytes = (std::uint64_t{state.m_listCount} + 1) * sizeof(std::uint64_t);
    if (recordBytes + indexBytes > kMaxDecodedBytes) {
        logPrintf(6, "Cluster asks for %llu fix-up records, more than a load may decode\n",
                  static_cast<unsigned long long>(total));
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    const unsigned char* inStream = viewExact(*state.m_stream, size);
    std::uint64_t copyBytes = inStream != nullptr ? 0 : std::uint64_t{size} + 1;
    auto* buffer = static_cast<unsigned char*>(memAlignedAlloc(recordBytes + indexBytes + copyBytes, 16));
    if (buffer == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // The index lies at the start of the buffer, so firstRecord is also the pointer that frees the
    // whole allocation. Moving it elsewhere would break the caller's delete.
    firstRecord = reinterpret_cast<std::uint64_t*>(buffer);
    records = reinterpret_cast<Record*>(buffer + indexBytes);
    const unsigned char* packed = inStream;
    PResult result = ZE_RESULT_NO_ERROR;
    if (inStream == nullptr) {
        unsigned char* copy = buffer + recordBytes + indexBytes;
        result = readExact(*state.m_stream, copy, size);
        packed = copy;
    }
    // One cursor runs through the packed records of all lists in order. Lists that were not
    // created must be decoded as well, because the next list's bytes begin where the previous ones
    // end.
    PByteCursor cursor{packed, packed + size};
    std::uint64_t next = 0;
    for (std::uint32_t index = 0; index < state.m_listCount && result == ZE_RESULT_NO_ERROR; ++index) {
        const PInstanceListHeader& header = state.m_listHeaders[index];
        // The entries are running totals: counts of 3, 0 and 5 give 0, 3, 3 and 8. A list's record
        // count is the difference to the next entry, and equal neighbours mean an empty list.
        firstRecord[index] = next;
        std::uint32_t listRecords = header.*count;
        if (listRecords != 0) {
            // The two kinds of record are told apart by size alone, so the record structs must
            // keep different sizes. If they became equal, array records would be sent to the
            // pointer decoder.
            if constexpr (sizeof(Record) == sizeof(PPointerFixupRecord)) {
                result = decodePointerFixups(cursor, records + next, listRecords, header.m_count);
            } else {
                result = decodeArrayFixups(cursor, records + next, listRecords, header.m_count);
            }
        }
        next += listRecords;
    }
    // The closing entry, without which the last list would have no end.
    firstRecord[state.m_listCount] = next;
    if (result != ZE_RESULT_NO_ERROR) {
        // After a failure the buffer is gone, and firstRecord is cleared so that the caller's own
        // delete does not release it a second time.
        PMemoryBase::operator delete(buffer);
        firstRecord = nullptr;
    }
    return result;
}

// Reads one kind's packed section and hands each created list that has
// records to applyList (list, its records, their count); the first failure
// ends the pass.
template <class Record, class ApplyList>
PResult applyPackedSection(PClusterLoadState& state, std::uint32_t size, std::uint32_t count,
                           std::uint32_t PInstanceListHeader::*listCount, ApplyList applyList) {
    // With neither bytes nor records the stream is not touched. If just one of the two is zero the
    // section is still read, so that the stream position stays right for what follows.
    if (size == 0 && count == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    Record* records = nullptr;
    std::uint64_t* first = nullptr;
    PResult result = readPackedSection(state, size, listCount, records, first);
    // The result is tested before first is used, because a failed read leaves first null. Lists
    // that were not created had their records decoded but are skipped here.
    for (std::uint32_t list = 0; list < state.m_listCount && result == ZE_RESULT_NO_ERROR; ++list) {
        if (state.m_lists[list] != nullptr && first[list] != first[list + 1]) {
            result = applyList(list, records + first[list], first[list + 1] - first[list]);
        }
    }
    // Releases index, records and copied bytes together, also when applyList failed. Nothing
    // applyList stores may therefore point into the records.
    PMemoryBase::operator delete(first);
    return result;
}

// The object and run-time member of an array or pointer-array record of a
// created list. 0 with runtime null: the record was logged and is passed over.
PResult findArrayRecordMember(PNamespaceMapping& mapping, PLookupCache& cache, PInstanceList* instances,
                              PClassEntry* entry, const PArrayFixupRecord& record, const char* kindName, void*& object,
                              PMemberEntry*& member, PClassDataMember*& runtime) {
    // Cleared first, so every early return leaves it null and a caller can tell a passed-over
    // record from a usable one.
    runtime = nullptr;
    object = loadedInstance(instances, record.m_object);
    if (object == nullptr) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    // object goes in as the listed instance and comes out as the object that holds the member,
    // which is what the later addressIn and setElements calls need.
    std::uint32_t offset;
    if (!memberOfRecord(mapping, cache, entry, instances->m_class, record.m_member, object, member, offset)) {
        return ZE_RESULT_CORRUPT_DATA_SOURCE;
    }
    // A class without a member at that offset does not end the load: the record is logged and the
    // rest of the list is still applied. Compare the check above, where a member of a foreign
    // class is refused as corrupt.
    if (member == nullptr) {
        logPrintf(1, "Unable to find a data member in class '%s' offset at %d bytes (of %d bytes).\n",
                  classEntryName(entry), static_cast<int>(offset), static_cast<int>(entry->m_record.m_size));
        return ZE_RESULT_NO_ERROR;
    }
    if (member->m_member == nullptr) {
        logPrintf(1, "%s fixup refers to array '%s::%s' not in current runtime\n", kindName,
                  classEntryName(member->m_owner), memberName(member));
        return ZE_RESULT_NO_ERROR;
    }
    runtime = member->m_member;
    return ZE_RESULT_NO_ERROR;
}

// Elements of the type placed where they cannot be read as that type.
bool misalignedFor(const void* data, const PType* type) {
    // The alignment is compared with 1 before the modulo, so an alignment of 0 never becomes a
    // divisor.
    return type != nullptr && type->m_alignment > 1 && reinterpret_cast<std::uintptr_t>(data) % type->m_alignment != 0;
}

// A missing or zero-sized type counts as one byte per element. The bounds checks then still grow
// with the element count: 20 such elements need 20 bytes instead of none.
std::uint32_t typeSizeForRecords(PType* type) {
    return type != nullptr && type->m_size != 0 ? type->m_size : 1;
}

// Element types whose values hold addresses cannot take stored bytes; nor
// can type objects, whose links the reflection does not describe.
bool holdsReferences(PType* type, std::uint32_t depth = 0) {
    PClassDescriptor* descriptor = classOf(type);
    if (descriptor == nullptr) {
        return false;
    }
    // A nesting too deep to examine counts as holding references, the answer that keeps stored
    // bytes out of it.
    if (depth > kMaxLookupDepth || PClassDescriptor::derivesFrom(descriptor, PClassDescriptor::getStaticClassDescriptor())) {
        return true;
    }
    // Inherited members are included, and embedded classes are examined through their own type, so
    // an address anywhere in the value is found.
    for (PClassDescriptor* walk = descriptor; walk != nullptr; walk = walk->m_parent) {
        for (PClassMember* entry = walk->m_dataMembers.first(); entry != nullptr; entry = walk->m_dataMembers.next(entry)) {
            auto* member = static_cast<PClassDataMember*>(entry);
            // Array kinds are compared by order: the dynamic kind and any kind numbered above it
            // count as holding an address. A new kind must be numbered with this in mind.
            if (member->isPointer() || member->getArrayKind() >= PClassDataMemberArray::kKindDynamic ||
                holdsReferences(member->m_type, depth + 1)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// The entry point for searches from outside PLookup. address must be the base pointer of an object
// of the entry's class, and it is moved to the holder of the member on success. wantedFound may be
// null if the caller does not care how the search ended.
PMemberEntry* findMemberByOffset(PNamespaceMapping& mapping, PClassEntry* entry, void*& address, std::uint32_t offset,
                                 PClassDescriptor* wanted, bool* wantedFound) {
    // Set before the early return below, so the caller reads a defined value on every path.
    if (wantedFound != nullptr) {
        *wantedFound = false;
    }
    if (entry == nullptr || entry->m_class == nullptr) {
        return nullptr;
    }
    PLookup lookup{mapping, wanted};
    PMemberEntry* found = lookup.find(entry, address, offset, entry->m_class, 0);
    if (wantedFound != nullptr) {
        *wantedFound = found != nullptr && lookup.m_wantedFound;
    }
    return found;
}

// Reads the descriptions and their records, then resolves each to a value in m_userFixups. It has
// to run before applyPointerFixups, which indexes that table and uses m_userFixupCount to tell
// user values from stored targets.
PResult applyUserFixups(PClusterLoadState& state) {
    const PBinary::PClusterHeader& header = state.m_header;
    std::uint32_t count = header.m_userFixupCount;
    std::uint64_t recordBytes = std::uint64_t{PBinary::kUserFixupRecordSize} * count;
    if (!streamCanHold(*state.m_stream, std::uint64_t{header.m_userFixupDataSize} + recordBytes)) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    if (header.m_userFixupDataSize != 0) {
        // The state keeps this buffer, also when a later step fails. Each fix-up's m_data points
        // into it, and import descriptions are read from it again during the pointer fix-ups, so
        // it must outlive that pass.
        state.m_userData = static_cast<unsigned char*>(memAlignedAlloc(header.m_userFixupDataSize, 16));
        if (state.m_userData == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        PResult result = readExact(*state.m_stream, state.m_userData, header.m_userFixupDataSize);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    if (count == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    // The results come first and the raw records behind them in the same allocation. The records
    // are needed only during this call but stay until the table itself is released.
    state.m_userFixups = static_cast<PUserFixupResult*>(
        memAlignedAlloc(sizeof(PUserFixupResult) * std::uint64_t{count} + recordBytes, 16));
    if (state.m_userFixups == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // All results are constructed before anything else can fail, so once the count is published
    // every entry it covers is initialised.
    for (std::uint32_t index = 0; index < count; ++index) {
        ::new (&state.m_userFixups[index]) PUserFixupResult();
    }
    state.m_userFixupCount = count;
    auto* records = reinterpret_cast<std::uint32_t*>(state.m_userFixups + count);
    PResult result = readExact(*state.m_stream, records, recordBytes);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    PNamespaceMapping& mapping = state.m_mapping;
    PClusterAssetReferences* references = getClusterAssetReferences();
    PClassDescriptor* importClass = references != nullptr ? references->getImportClass() : nullptr;
    for (std::uint32_t index = 0; index < count; ++index) {
        std::uint32_t* record = records + index * 3;
        // The records are read as raw 32-bit words, so a file of the other byte order is corrected
        // field by field before the values are checked.
        if (state.m_swapped) {
            for (std::uint32_t field = 0; field < 3; ++field) {
                reverseBytes(&record[field], 4);
            }
        }
        std::uint32_t typeIndex = record[0];
        std::uint32_t size = record[1];
        std::uint32_t offset = record[2];
        // Added in 64 bits: an offset of 0xFFFFFFF0 with a size of 0x20 would wrap to 0x10 in 32
        // bits and pass the test.
        if (std::uint64_t{offset} + size > header.m_userFixupDataSize) {
            return ZE_RESULT_CORRUPT_DATA_SOURCE;
        }
        PType* type = nullptr;
        if (typeIndex < mapping.m_typeCount) {
            type = mapping.m_types[typeIndex].m_type;
        } else {
            // Types and classes share one numbering with a gap of one between them. With five
            // types, index 4 is the last type, 5 names nothing, and 6 gives position 1, the first
            // class.
            std::uint64_t position = std::uint64_t{typeIndex} - mapping.m_typeCount;
            if (position != 0 && position <= mapping.m_classCount) {
                type = mapping.m_classes[position - 1].m_class;
            }
        }
        // Covers indices outside both tables as well as types the file knows and the program does
        // not. Without the type, no name could be resolved.
        if (type == nullptr) {
            return ZE_RESULT_OBJECT_NOT_FOUND;
        }
        PUserFixupResult& fixup = state.m_userFixups[index];
        fixup.m_type = type;
        fixup.m_data = reinterpret_cast<const char*>(state.m_userData + offset);
        fixup.m_size = size;
        if (importClass != nullptr && type == importClass) {
            // Each pointer that uses it hands its slot to the import resolver.
            fixup.m_value = importClass;
            fixup.m_deferred = true;
            continue;
        }
        // Names are read up to their zero, which must lie inside the description.
        bool terminated = size != 0 && fixup.m_data[size - 1] == '\0';
        // The resolver gets only a pointer and no length, so it is called only when the last byte
        // is a zero that is sure to stop the reading.
        if (type->m_resolveReferenceName != nullptr && terminated) {
            PType* resolved = nullptr;
            type->m_resolveReferenceName(&resolved, fixup.m_data);
            fixup.m_value = resolved;
        }
        // An unresolved name does not fail the load. It is logged, and pointers that use this
        // fix-up are later set to null.
        if (fixup.m_value == nullptr) {
            logPrintf(1, "Resolving fixup for '%s' returned NULL pointer\n", type->m_name != nullptr ? type->m_name : "UNKNOWN");
            // Short descriptions are printed twice, first as hexadecimal bytes and then as
            // characters, with control characters shown as '?'. Longer ones are left out to keep
            // the log readable.
            if (size < 32) {
                logPrintf(1, "\t");
                for (std::uint32_t byte = 0; byte < size; ++byte) {
                    logPrintf(1, "%02x ", static_cast<unsigned char>(fixup.m_data[byte]));
                }
                logPrintf(1, "\n\t");
                for (std::uint32_t byte = 0; byte < size; ++byte) {
                    unsigned char character = static_cast<unsigned char>(fixup.m_data[byte]);
                    logPrintf(1, " %c ", character < 32 ? '?' : character);
                }
                logPrintf(1, "\n");
            }
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Gives each array of pointers its storage but does not fill it. applyPointerFixups later finds
// that storage through the member and writes the elements, so this pass must come first; run
// afterwards, its clearing of the slots would erase them.
PResult applyPointerArrayFixups(PClusterLoadState& state) {
    const PBinary::PClusterHeader& header = state.m_header;
    PNamespaceMapping& mapping = state.m_mapping;
    PLookupCache cache;
    return applyPackedSection<PArrayFixupRecord>(
        state, header.m_pointerArrayFixupSize, header.m_pointerArrayFixupCount,
        &PInstanceListHeader::m_pointerArrayFixupCount,
        [&](std::uint32_t list, const PArrayFixupRecord* records, std::uint64_t recordCount) -> PResult {
            PInstanceList* instances = state.m_lists[list];
            const PInstanceListHeader& listHeader = state.m_listHeaders[list];
            // The pointer storage follows the list's array data, rounded up to 8 bytes. Data at
            // 0x1000 with a size of 13 ends at 0x100D, so the slots start at 0x1010.
            auto* slots = reinterpret_cast<void**>(
                (reinterpret_cast<std::uintptr_t>(arrayDataOf(state, list)) + listHeader.m_arraysSize + 7) &
                ~std::uintptr_t{7});
            // Elements that no pointer record names later stay null instead of holding leftover
            // bytes.
            std::memset(slots, 0, 8 * std::uint64_t{listHeader.m_pointersInArraysCount});
            std::uint64_t used = 0;
            for (std::uint64_t index = 0; index < recordCount; ++index) {
                const PArrayFixupRecord& record = records[index];
                void* object;
                PMemberEntry* member;
                PClassDataMember* runtime;
                PResult found = findArrayRecordMember(mapping, cache, instances, state.m_entries[list], record,
                                                      "Pointer array", object, member, runtime);
                if (found != ZE_RESULT_NO_ERROR) {
                    return found;
                }
                if (runtime == nullptr) {
                    continue;
                }
                // The arrays are laid out one after another, and together they may not exceed the
                // number of slots the list header announced. The check precedes setElements, so no
                // array is pointed past the storage.
                if (used + record.m_elementCount > listHeader.m_pointersInArraysCount) {
                    return ZE_RESULT_CORRUPT_DATA_SOURCE;
                }
                PClassDataMemberArray* array = runtime->asArray();
                // Starting as unsupported sends members that are no dynamic array through the same
                // message as a failed setElements.
                PResult set = ZE_RESULT_UNSUPPORTED;
                if (array != nullptr && array->m_arrayKind == PClassDataMemberArray::kKindDynamic) {
                    if (runtime->isByReference()) {
                        // The field still holds the bytes loaded from the file. Zeroing it keeps
                        // setElements from meeting them as the address of an existing array.
                        std::memset(runtime->addressIn(object), 0, 8);
                    }
                    set = array->setElements(object, slots + used, static_cast<std::int32_t>(record.m_elementCount));
                }
                if (set != ZE_RESULT_NO_ERROR) {
                    logPrintf(1, "Error occurred when setting '%s::%s' to refer to an external buffer\n",
                              classEntryName(member->m_owner), memberName(member));
                }
                // Advances even if the array could not be set, so the slots of later arrays do not
                // depend on that failure. Records passed over above take no slots at all.
                used += record.m_elementCount;
            }
            return ZE_RESULT_NO_ERROR;
        });
}

namespace {

// Sets the pointer one record of a created list names.
PResult rememberChainedSlot(PClusterLoadState& state, void** slot) {
    // Notes a slot an import was just resolved into, along with its present value, for
    // checkImportChains to compare later. The table starts at 64 entries and doubles when full. If
    // growing fails, the old table stays intact in the state.
    if (state.m_chainedSlotCount == state.m_chainedSlotCapacity) {
        std::uint32_t capacity = state.m_chainedSlotCapacity != 0 ? state.m_chainedSlotCapacity * 2 : 64;
        auto* grown = static_cast<PChainedSlot*>(memAlignedAlloc(sizeof(PChainedSlot) * std::uint64_t{capacity}, 8));
        if (grown == nullptr) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        // The first growth has no old table, and memcpy must not be given a null source even for
        // zero bytes.
        if (state.m_chainedSlotCount != 0) {
            std::memcpy(grown, state.m_chainedSlots, sizeof(PChainedSlot) * state.m_chainedSlotCount);
        }
        PMemoryBase::operator delete(state.m_chainedSlots);
        state.m_chainedSlots = grown;
        state.m_chainedSlotCapacity = capacity;
    }
    // The value is read from the slot at this moment, so this must be called after the resolver
    // has written and before other fix-ups can.
    state.m_chainedSlots[state.m_chainedSlotCount++] = {slot, *slot};
    return ZE_RESULT_NO_ERROR;
}

// The loaded objects of a created list by index, as loadedInstance gives them.
struct PLoadedObjects {
    unsigned char* m_first = nullptr;
    std::uint64_t m_size = 0;
    std::uint32_t m_count = 0;

    // Caches what locating an object needs: the base pointer of the first one, the run-time size
    // as stride, and the count. A null list leaves the count at 0, so at() returns null for every
    // index.
    explicit PLoadedObjects(PInstanceList* list = nullptr) {
        if (list != nullptr) {
            m_first = static_cast<unsigned char*>(list->m_class->basePointerOf(list->m_data));
            m_size = list->m_class->m_size;
            m_count = list->m_count;
        }
    }
    void* at(std::uint32_t index) const { return index < m_count ? m_first + index * m_size : nullptr; }
};

// What the records of a group share once the first of them went the whole
// way: a member named by index that holds plain pointers to the start of
// objects of one list. Later records of the group only index and store.
struct PPointerShortcut {
    // A fresh shortcut matches nothing. Even if a record carried these two values, m_slots is 0
    // and rejects every element index.
    std::uint32_t m_member = UINT32_MAX;
    std::uint32_t m_targetList = UINT32_MAX;
    PLoadedObjects m_objects;
    PLoadedObjects m_targets;
    // Bytes from an object's base pointer to the pointer member. It is the same for all objects of
    // the list because a member named by index never moves to a nested object.
    std::ptrdiff_t m_slotDistance = 0;
    std::uint32_t m_slots = 0;
    // Subtracted from the target's base pointer to get the address a pointer to the declared class
    // holds.
    std::int32_t m_pointeeOffset = 0;
};

// True when the shortcut took the record, with result set.
bool applyPointerShortcut(const PClusterLoadState& state, const PPointerShortcut& shortcut,
                          const PPointerFixupRecord& record, PResult& result) {
    // Any difference sends the record the long way: another member or list, an offset into the
    // target, an element outside the member, or a value from a user fix-up. result is not written
    // in that case.
    if (record.m_member != shortcut.m_member || record.m_targetList != shortcut.m_targetList ||
        record.m_targetOffset != 0 || record.m_element >= shortcut.m_slots ||
        record.m_userFixup < state.m_userFixupCount) {
        return false;
    }
    void* object = shortcut.m_objects.at(record.m_object);
    void* targetObject = shortcut.m_targets.at(record.m_targetObject);
    // A bad object index is settled here and not passed on, since the long way would refuse it
    // too.
    if (object == nullptr || targetObject == nullptr) {
        result = ZE_RESULT_OBJECT_NOT_FOUND;
        return true;
    }
    // For a distance of 24 and element 2 the slot lies 24 + 2 * 8 = 40 bytes past the object's
    // base pointer.
    void** slot = reinterpret_cast<void**>(static_cast<unsigned char*>(object) + shortcut.m_slotDistance) + record.m_element;
    *slot = static_cast<unsigned char*>(targetObject) - shortcut.m_pointeeOffset;
    result = ZE_RESULT_NO_ERROR;
    return true;
}

// Whether the value of a user fix-up, an object of fixupType found by its
// name, may go into a pointer member declared with that type: the same type,
// a class derived from the member's class, or any class object for a pointer
// to a type. Members of unknown type take it as they always did.
bool userValueFits(PType* declared, PType* fixupType) {
    if (declared == nullptr || fixupType == nullptr || declared == fixupType) {
        return true;
    }
    PClassDescriptor* fixupClass = classOf(fixupType);
    // A pointer to a type is satisfied only by a class object, so a value of any other fix-up type
    // is refused even though it was resolved by name.
    if (declared == getPTypeType()) {
        return fixupClass != nullptr &&
               PClassDescriptor::derivesFrom(fixupClass, PClassDescriptor::getStaticClassDescriptor());
    }
    PClassDescriptor* declaredClass = classOf(declared);
    return declaredClass != nullptr && fixupClass != nullptr && PClassDescriptor::derivesFrom(fixupClass, declaredClass);
}

// Resolves one record completely: the object, its target, the member, the value and then the slot.
// The value is computed and checked before the slot is written, so a refused record leaves the
// pointer untouched. A record of the simple kind also fills the shortcut for those after it.
PResult applyPointerRecord(PClusterLoadState& state, PLookupCache& cache, PPointerShortcut& shortcut,
                           std::uint32_t list, const PPointerFixupRecord& record) {
    PNamespaceMapping& mapping = state.m_mapping;
    PInstanceList* instances = state.m_lists[list];
    PClassEntry* entry = state.m_entries[list];
    void* object = loadedInstance(instances, record.m_object);
    if (object == nullptr) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    // An index below the number of user fix-ups selects one of them. Any other value means the
    // record names a stored object by list and index.
    bool fromUser = record.m_userFixup < state.m_userFixupCount;
    PInstanceList* target = nullptr;
    void* targetObject = nullptr;
    // The target is checked before the member, so a record with a missing target fails the load
    // even if its member would only have been passed over.
    if (!fromUser) {
        target = record.m_targetList < state.m_listCount ? state.m_lists[record.m_targetList] : nullptr;
        targetObject = target != nullptr ? loadedInstance(target, record.m_targetObject) : nullptr;
        if (targetObject == nullptr) {
            return ZE_RESULT_OBJECT_NOT_FOUND;
        }
    }
    PMemberEntry* member;
    std::uint32_t offset;
    if (!memberOfRecord(mapping, cache, entry, instances->m_class, record.m_member, object, member, offset)) {
        return ZE_RESULT_CORRUPT_DATA_SOURCE;
    }
    bool raw = false;
    if (member == nullptr) {
        // Only the payload behind a header object, past every member the
        // program's class has, takes a pointer where no member starts: in
        // any other object that would be the bytes of another member.
        const std::uint64_t start =
            static_cast<std::uint64_t>(static_cast<unsigned char*>(object) - instances->m_data) + offset;
        const bool inPayload = (entry->m_record.m_flags & PClassDescriptor::kFlagHeader) != 0 &&
                               instances->m_class->hasFlag(PClassDescriptor::kFlagHeader) &&
                               start >= instances->m_class->m_size;
        if (!inPayload) {
            logPrintf(1, "Unable to find a pointer data member in class '%s' offset at %d bytes (of %d bytes).\n",
                      classEntryName(entry), static_cast<int>(offset), static_cast<int>(entry->m_record.m_size));
            return ZE_RESULT_NO_ERROR;
        }
        raw = true;
    } else if (member->m_member == nullptr) {
        logPrintf(1, "Pointer fixup refers to array '%s::%s' not in current runtime\n",
                  classEntryName(member->m_owner), memberName(member));
        return ZE_RESULT_NO_ERROR;
    }
    // Null only for a payload slot without a member. The declared type is then null as well, and
    // the type checks below have nothing to compare.
    PClassDataMember* runtime = raw ? nullptr : member->m_member;

    // The value.
    void* value = nullptr;
    // Set only when the value is the target's base pointer less a constant, the one form the
    // shortcut can repeat.
    bool plainObjectPointer = false;
    const PUserFixupResult* deferred = nullptr;
    if (fromUser) {
        const PUserFixupResult& fixup = state.m_userFixups[record.m_userFixup];
        // For an import there is no value yet. The resolver writes the slot itself at the end,
        // once the slot is known.
        if (fixup.m_deferred) {
            deferred = &fixup;
        } else {
            // A named value or type goes only where the member holds one of
            // its type: never into a pointer to an object of some class.
            PType* declared = runtime != nullptr ? runtime->m_type : nullptr;
            // The message can use member freely: a payload slot has no declared type and so always
            // passes this test.
            if (!userValueFits(declared, fixup.m_type)) {
                logPrintf(1, "User fixup of '%s' cannot go into '%s::%s'\n",
                          fixup.m_type->m_name != nullptr ? fixup.m_type->m_name : "?",
                          classEntryName(member->m_owner), memberName(member));
                return ZE_RESULT_CORRUPT_DATA_SOURCE;
            }
            value = fixup.m_value;
        }
    } else {
        PType* declared = runtime != nullptr ? runtime->m_type : nullptr;
        // A value of a type resolved by name comes only through a user
        // fix-up: stored bytes would pass for the program's own value.
        if (declared != nullptr && declared->asNamedSemanticDescriptor() != nullptr) {
            logPrintf(1, "Pointer fixup of '%s::%s' of object %u gives stored bytes where a named '%s' belongs\n",
                      classEntryName(member->m_owner), memberName(member), record.m_object,
                      declared->m_name != nullptr ? declared->m_name : "?");
            return ZE_RESULT_CORRUPT_DATA_SOURCE;
        }
        // The class the pointer is declared to point at. If it stays null, the pointer refers to
        // plain values, and the target offset counts into the target list's array data instead of
        // into an object.
        PClassDescriptor* pointee = classOf(declared);
        if (declared == getPTypeType()) {
            // A pointer to a type takes only a class object the cluster stores.
            if (!PClassDescriptor::derivesFrom(target->m_class, PClassDescriptor::getStaticClassDescriptor())) {
                return ZE_RESULT_CORRUPT_DATA_SOURCE;
            }
            pointee = target->m_class;
        } else if (declared == nullptr) {
            // Without a declared type the target's own class stands in, so a zero offset yields
            // the start of the target.
            pointee = target->m_class;
        }
        if (pointee == nullptr) {
            // The comparison is strict because at least one byte must follow: with 64 bytes of
            // array data, offset 63 is accepted and 64 is not.
            if (record.m_targetOffset >= state.m_listHeaders[record.m_targetList].m_arraysSize) {
                return ZE_RESULT_CORRUPT_DATA_SOURCE;
            }
            value = arrayDataOf(state, record.m_targetList) + record.m_targetOffset;
            if (misalignedFor(value, declared)) {
                logPrintf(1, "Pointer fixup of '%s::%s' refers to offset %u of the array data, where no '%s' can lie\n",
                          classEntryName(member != nullptr ? member->m_owner : entry), memberName(member),
                          record.m_targetOffset, declared->m_name != nullptr ? declared->m_name : "?");
                return ZE_RESULT_CORRUPT_DATA_SOURCE;
            }
        } else if (record.m_targetOffset == 0 && PClassDescriptor::derivesFrom(target->m_class, pointee)) {
            // Turns the base pointer into a pointer to the declared class. A base pointer of
            // 0x2008 with a base offset of 8 is stored as 0x2000.
            value = static_cast<unsigned char*>(targetObject) - pointee->m_offsetToBase;
            // Pointers to types and undeclared pointers are kept out of the shortcut, which takes
            // its offset from the class of the member's declared type. Here that offset came from
            // the target's class.
            plainObjectPointer = declared != getPTypeType() && declared != nullptr;
        } else {
            // A copy, because the search moves the address it is given and targetObject is still
            // needed if the result is rejected.
            void* embedded = targetObject;
            bool startsThere = false;
            PMemberEntry* found = findMemberByOffset(mapping, state.m_entries[record.m_targetList], embedded,
                                                     record.m_targetOffset, pointee, &startsThere);
            // Only an embedded object that starts at the offset is one: an
            // offset inside a member of the class (a damaged member offset,
            // an array of objects) leaves embedded at the object holding it.
            bool hit = startsThere && found->m_typeClass != nullptr && found->m_typeClass->m_class != nullptr &&
                       PClassDescriptor::derivesFrom(found->m_typeClass->m_class, pointee);
            // The search may have stopped at the holder of some unrelated member. Going back to
            // the target means that, if its own class fits the pointer, the value is the start of
            // the target.
            if (!hit) {
                embedded = targetObject;
            }
            // A pointer never receives an object of another class.
            if (!hit && !PClassDescriptor::derivesFrom(target->m_class, pointee)) {
                logPrintf(1, "Pointer fixup of '%s::%s' of object %u refers to offset %u of a '%s', where no '%s' starts\n",
                          classEntryName(member != nullptr ? member->m_owner : entry), memberName(member),
                          record.m_object, record.m_targetOffset, target->m_class->displayName(),
                          pointee->displayName());
                return ZE_RESULT_CORRUPT_DATA_SOURCE;
            }
            value = static_cast<unsigned char*>(embedded) - pointee->m_offsetToBase;
        }
    }

    // The slot.
    void** slot = nullptr;
    if (raw) {
        std::uint64_t start = static_cast<std::uint64_t>(static_cast<unsigned char*>(object) -
                                                         instances->m_data) + offset;
        // A payload slot is covered by no member, so the list's object bytes are the only bound.
        // With 96 bytes, the last slot that fits starts at 88.
        if (start + 8 > objectBytesOf(state, list)) {
            return ZE_RESULT_CORRUPT_DATA_SOURCE;
        }
        slot = reinterpret_cast<void**>(static_cast<unsigned char*>(object) + offset);
    } else {
        auto* field = static_cast<unsigned char*>(runtime->addressIn(object));
        PClassDataMemberArray* array = runtime->asArray();
        std::uint32_t kind = array != nullptr ? array->m_arrayKind : 0;
        // The elements lie in the storage applyPointerArrayFixups assigned. If the array has none,
        // the record is passed over, and otherwise m_element is the index of the pointer to set.
        if (kind == PClassDataMemberArray::kKindDynamic && runtime->isPointer()) {
            auto* elements = static_cast<void**>(array->getElementsForRead(object));
            if (elements == nullptr) {
                return ZE_RESULT_NO_ERROR;
            }
            if (record.m_element >= array->getElementCount(object)) {
                return ZE_RESULT_CORRUPT_DATA_SOURCE;
            }
            slot = elements + record.m_element;
        } else if (kind == PClassDataMemberArray::kKindDynamic) {
            if (deferred != nullptr) {
                return ZE_RESULT_NO_ERROR;
            }
            // Elements come from a stored list, never from a user fix-up
            // (which names no target list).
            if (fromUser) {
                return ZE_RESULT_CORRUPT_DATA_SOURCE;
            }
            // The elements must lie in the storage the value points into.
            std::uint64_t elementSize = typeSizeForRecords(runtime->m_type);
            // For this kind of member m_element is a count, not an index: the value is the address
            // of the first element and this many follow.
            std::uint64_t bytes = elementSize * record.m_element;
            bool inside;
            // Plain values are bounded by the array data: 10 values of 4 bytes at offset 24 just
            // fit in 64 bytes. Objects are bounded by their list: starting at object 2, three
            // elements fit in a list of five.
            if (classOf(runtime->m_type) == nullptr) {
                const PInstanceListHeader& targetHeader = state.m_listHeaders[record.m_targetList];
                inside = record.m_targetOffset + bytes <= targetHeader.m_arraysSize;
            } else {
                inside = std::uint64_t{record.m_targetObject} + record.m_element <= target->m_count;
            }
            if (!inside) {
                return ZE_RESULT_CORRUPT_DATA_SOURCE;
            }
            // An in-place array of one element keeps its field as it is. Other arrays held by
            // reference have their address field zeroed, so setElements does not take loaded bytes
            // for an existing array.
            bool keep = (runtime->m_flags & PClassMember::kFlagInPlace) != 0 && record.m_element == 1;
            if (!keep && runtime->isByReference()) {
                std::memset(field, 0, 8);
            }
            array->setElements(object, value, static_cast<std::int32_t>(record.m_element));
            return ZE_RESULT_NO_ERROR;
        } else {
            // A fixed-size array of pointers has one slot for each element and a single pointer
            // has one, so m_element must be 0 for the latter.
            std::uint32_t slots = kind == PClassDataMemberArray::kKindFixedSize ? array->getElementCount(object) : 1;
            // A member that is no pointer is refused, since storing an address would overwrite its
            // value.
            if (!runtime->isPointer() || record.m_element >= slots) {
                return ZE_RESULT_CORRUPT_DATA_SOURCE;
            }
            slot = reinterpret_cast<void**>(field) + record.m_element;
            // Only a member named by index qualifies, the same test by which memberOfRecord leaves
            // object unmoved. For one found by offset, object may be a nested object, and the
            // distance would be wrong for the listed objects the shortcut starts from.
            if (plainObjectPointer && (record.m_member & PBinary::kMemberByOffset) == 0 &&
                record.m_member < state.m_mapping.m_memberCount) {
                shortcut = {record.m_member,
                            record.m_targetList,
                            PLoadedObjects(instances),
                            PLoadedObjects(target),
                            field - static_cast<unsigned char*>(object),
                            slots,
                            classOf(runtime->m_type)->m_offsetToBase};
            }
        }
    }
    // A member found at an address no pointer can lie at is damaged data.
    if (reinterpret_cast<std::uintptr_t>(slot) % alignof(void*) != 0) {
        return ZE_RESULT_CORRUPT_DATA_SOURCE;
    }
    if (deferred != nullptr) {
        // A stored import index outside the import list is damaged data; a
        // cluster without imports leaves the slot as it was.
        PResult resolved = getClusterAssetReferences()->resolveImportReference(
            slot, reinterpret_cast<const std::uint8_t*>(deferred->m_data), deferred->m_size, &state.m_context);
        // Only damaged data ends the load here. Any other failure is logged and the record is
        // passed over, without the slot being remembered.
        if (resolved == ZE_RESULT_CORRUPT_DATA_SOURCE) {
            return resolved;
        }
        if (resolved != ZE_RESULT_NO_ERROR) {
            logPrintf(1, "Pointer fixup refers to an import of a cluster without imports\n");
            return ZE_RESULT_NO_ERROR;
        }
        // Called after the resolver has written the slot, because the value to compare against is
        // read from the slot now.
        return rememberChainedSlot(state, slot);
    } else {
        *slot = value;
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace

// Sets the pointers of all created lists. It needs the table from applyUserFixups and the storage
// from applyPointerArrayFixups, so both must have run.
PResult applyPointerFixups(PClusterLoadState& state) {
    const PBinary::PClusterHeader& header = state.m_header;
    PLookupCache cache;
    return applyPackedSection<PPointerFixupRecord>(
        state, header.m_pointerFixupSize, header.m_pointerFixupCount, &PInstanceListHeader::m_pointerFixupCount,
        [&](std::uint32_t list, const PPointerFixupRecord* records, std::uint64_t recordCount) -> PResult {
            // One shortcut per list, since it holds the addresses of that list's objects. The
            // lookup cache can outlive the list because it compares the class entry.
            PPointerShortcut shortcut;
            for (std::uint64_t index = 0; index < recordCount; ++index) {
                PResult result;
                if (!applyPointerShortcut(state, shortcut, records[index], result)) {
                    result = applyPointerRecord(state, cache, shortcut, list, records[index]);
                }
                if (result != ZE_RESULT_NO_ERROR) {
                    return result;
                }
            }
            return ZE_RESULT_NO_ERROR;
        });
}

namespace {

// Compares the class that declares the member, not the member's type, so it recognises the text
// member inside a string even when the record reached it through an object embedding the string.
bool isEngineStringText(const PClassDataMember* member) {
    return member->m_classDescriptor == PClassOf<PString>::get();
}

}  // namespace

// Points members at plain values in the list's array data. Every check on range and alignment
// comes before the bytes are swapped or handed to a member, and the data is used where it lies, so
// it must live as long as the objects.
PResult applyArrayFixups(PClusterLoadState& state) {
    const PBinary::PClusterHeader& header = state.m_header;
    PNamespaceMapping& mapping = state.m_mapping;
    PLookupCache cache;
    return applyPackedSection<PArrayFixupRecord>(
        state, header.m_arrayFixupSize, header.m_arrayFixupCount, &PInstanceListHeader::m_arrayFixupCount,
        [&](std::uint32_t list, const PArrayFixupRecord* records, std::uint64_t recordCount) -> PResult {
            PInstanceList* instances = state.m_lists[list];
            unsigned char* base = arrayDataOf(state, list);
            std::uint32_t arraysSize = state.m_listHeaders[list].m_arraysSize;
            for (std::uint64_t index = 0; index < recordCount; ++index) {
                const PArrayFixupRecord& record = records[index];
                void* object;
                PMemberEntry* member;
                PClassDataMember* runtime;
                PResult found = findArrayRecordMember(mapping, cache, instances, state.m_entries[list], record, "Array",
                                                      object, member, runtime);
                if (found != ZE_RESULT_NO_ERROR) {
                    return found;
                }
                if (runtime == nullptr) {
                    continue;
                }
                // A member whose type another member names is typed by its
                // declaration here: that member is a pointer the later
                // fix-ups set, so what it holds now is stored bytes.
                PType* type = runtime->m_dynamicType != nullptr ? runtime->m_type : runtime->getType(object);
                PClassDataMemberArray* array = runtime->asArray();
                // Stored bytes must not become addresses. Arrays of pointers get their storage in
                // applyPointerArrayFixups instead, and element types with links inside are left
                // unset.
                if ((array != nullptr && array->isPointerArray()) || holdsReferences(type)) {
                    logPrintf(1, "Array fixup of '%s::%s' holds addresses and is passed over\n",
                              classEntryName(member->m_owner), memberName(member));
                    continue;
                }
                std::uint64_t elementSize = typeSizeForRecords(type);
                // Computed in 64 bits, which two 32-bit factors plus a 32-bit offset cannot
                // overflow. Ten values of 4 bytes at offset 24 end at 64 and fit in exactly 64
                // bytes.
                if (std::uint64_t{record.m_arrayOffset} + elementSize * record.m_elementCount > arraysSize) {
                    return ZE_RESULT_CORRUPT_DATA_SOURCE;
                }
                unsigned char* data = base + record.m_arrayOffset;
                if (misalignedFor(data, type)) {
                    logPrintf(1, "The elements of '%s::%s' lie at offset %u of the array data, where no '%s' can lie\n",
                              classEntryName(member->m_owner), memberName(member), record.m_arrayOffset,
                              type->m_name != nullptr ? type->m_name : "?");
                    return ZE_RESULT_CORRUPT_DATA_SOURCE;
                }
                // Only plain values are swapped here, in place and before a member is pointed at
                // them. The alignment check above has to come first, because the swap accesses the
                // elements as their type.
                if (state.m_swapped && classOf(type) == nullptr && type != nullptr) {
                    for (std::uint32_t element = 0; element < record.m_elementCount; ++element) {
                        type->endianSwap(data + std::uint64_t{element} * type->m_size, false);
                    }
                }
                // A member that is no array can still be a single pointer to a value, and it then
                // receives the address directly.
                if (array == nullptr) {
                    // Only a pointer to values may point into array data; objects
                    // are reached through pointer fix-ups.
                    if (!runtime->isPointer() || classOf(type) != nullptr) {
                        return ZE_RESULT_CORRUPT_DATA_SOURCE;
                    }
                    *static_cast<void**>(runtime->addressIn(object)) = data;
                    continue;
                }
                if (runtime->isByReference()) {
                    std::memset(runtime->addressIn(object), 0, 8);
                }
                PResult set = array->setElements(object, data, static_cast<std::int32_t>(record.m_elementCount));
                if (set != ZE_RESULT_NO_ERROR && isEngineStringText(runtime) &&
                    (reinterpret_cast<std::uintptr_t>(data) & PString::kBorrowedBit) != 0) {
                    // Bit 0 of an engine string marks a borrowed text, so a text
                    // at an odd offset would read as the byte before it. An
                    // owned copy would outlive the objects that do not free
                    // their texts, so the file is refused.
                    logPrintf(1, "The text of '%s::%s' lies at the odd offset %u of the array data\n",
                              classEntryName(member->m_owner), memberName(member), record.m_arrayOffset);
                    return ZE_RESULT_CORRUPT_DATA_SOURCE;
                }
                if (set != ZE_RESULT_NO_ERROR) {
                    // An array held by reference that setElements refuses still gets the address
                    // written into its field. For other arrays there is no such field, so the
                    // failure is only logged.
                    if (runtime->isByReference()) {
                        *static_cast<void**>(runtime->addressIn(object)) = data;
                    } else {
                        logPrintf(1, "Error occurred when setting '%s::%s' to refer to an external buffer\n",
                                  classEntryName(member->m_owner), memberName(member));
                    }
                }
            }
            return ZE_RESULT_NO_ERROR;
        });
}

// To be called after the passes that write pointers. A slot waiting for an import must still hold
// the value remembered by rememberChainedSlot, and a difference means another record overwrote it.
// Without imports the range is empty and the check succeeds.
PResult checkImportChains(PClusterLoadState& state) {
    PChainedSlot* first = state.m_chainedSlots;
    PChainedSlot* last = first + state.m_chainedSlotCount;
    bool intact = std::all_of(first, last, [](const PChainedSlot& chained) { return *chained.m_slot == chained.m_value; });
    if (intact) {
        // Comparing values does not reveal a slot that was recorded twice with the same value.
        // Sorting by address brings such entries together, which adjacent_find needs, and it
        // reorders the table in the state.
        std::sort(first, last, [](const PChainedSlot& a, const PChainedSlot& b) {
            // std::less orders pointers into unrelated objects consistently, which the built-in
            // comparison does not promise and the sort relies on.
            return std::less<void**>()(a.m_slot, b.m_slot);
        });
        intact = std::adjacent_find(first, last, [](const PChainedSlot& a, const PChainedSlot& b) {
                     return a.m_slot == b.m_slot;
                 }) == last;
    }
    if (!intact) {
        logPrintf(1, "Fixups write again to a pointer that waits for an import\n");
        return ZE_RESULT_CORRUPT_DATA_SOURCE;
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PSerialization
}  // namespace Zizuz
