// Matching a file's packed namespace to the running program, creating the
// classes it lacks, and converting stored objects member by member.
#include "engine/serialization/namespace_mapping.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/class_data_member.h"
#include "engine/core/class_data_member_array.h"
#include "engine/core/class_data_member_dynamic.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/class_descriptor_dynamic.h"
#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/core/namespace.h"
#include "engine/core/type.h"
#include "engine/core/type_of.h"
#include "engine/serialization/cluster_format.h"

namespace Zizuz {
namespace PSerialization {
namespace {

using namespace PBinary;

// Embedded objects nest at most this deep; deeper files are taken as damaged.
constexpr std::uint32_t kMaxNesting = 32;

// The field argument counts 32-bit words, not bytes: field 3 reads bytes 12 to 15. The copy
// through memcpy allows records at any alignment, and the value is taken in the running machine's
// byte order.
std::uint32_t readU32(const unsigned char* record, std::uint32_t field) {
    std::uint32_t value;
    std::memcpy(&value, record + field * 4, sizeof(value));
    return value;
}

// Members that are not fixed arrays count as one element, so convertLevel can treat single values
// and arrays with the same loops and size sums.
std::uint32_t fixedCountOf(PClassDataMember* member) {
    PClassDataMemberArray* array = member->asArray();
    if (array != nullptr && array->m_arrayKind == PClassDataMemberArray::kKindFixedSize) {
        return static_cast<PClassDataMemberArrayFixedSize*>(array)->m_fixedCount;
    }
    return 1;
}

bool isFixedArray(PClassDataMember* member) {
    return member->getArrayKind() == PClassDataMemberArray::kKindFixedSize;
}

bool isEngineArray(PClassDataMember* member) {
    std::uint32_t kind = member->getArrayKind();
    return kind == PClassDataMemberArray::kKindZizuzArray || kind == PClassDataMemberArray::kKindZizuzSharray;
}

PClassDescriptor* classDescriptorOf(PType* type) {
    return type != nullptr ? type->asClassDescriptor() : nullptr;
}

}  // namespace

const char* classEntryName(const PClassEntry* entry) {
    return entry != nullptr && entry->m_name != nullptr ? entry->m_name : "UNKNOWN";
}

PNamespaceMapping::~PNamespaceMapping() {
    // The type, class and member tables share this one block, so a single release frees all three.
    // The run-time classes they point to are left alone.
    PMemoryBase::operator delete(m_block);
}

// Types and classes share one index space with a gap of one between them. With 10 types and 4
// classes, 0 to 9 are types, 10 is refused, 11 to 14 are classes 0 to 3, and 15 is refused. A true
// result can still come with a null type, when the type is not registered or the class does not
// exist yet, so callers must check it.
bool PNamespaceMapping::resolveTypeIndex(std::uint32_t index, PType*& type, PClassEntry*& typeClass) {
    type = nullptr;
    typeClass = nullptr;
    if (index < m_typeCount) {
        type = m_types[index].m_type;
        return true;
    }
    std::uint64_t position = std::uint64_t{index} - m_typeCount;
    if (position == 0 || position > m_classCount) {
        return false;
    }
    typeClass = &m_classes[position - 1];
    type = typeClass->m_class;
    return true;
}

// Checks the packed tables, then fills types, classes, members and copy kinds in that order, since
// each step reads what the one before it set. Names, the string area and the default images stay
// pointers into the buffer, so it must outlive the mapping. After a failure the tables may be
// partly filled; the destructor still frees them.
PResult PNamespaceMapping::build(const unsigned char* buffer, std::uint32_t size, PNamespace* target) {
    if (size < kPackedNamespaceHeadSize) {
        return ZE_RESULT_CORRUPT_DATA_SOURCE;
    }
    std::uint32_t types = readU32(buffer, kHeadTypeCount);
    std::uint32_t classes = readU32(buffer, kHeadClassCount);
    std::uint32_t members = readU32(buffer, kHeadMemberCount);
    std::uint32_t strings = readU32(buffer, kHeadStringSize);
    std::uint32_t defaults = readU32(buffer, kHeadDefaultsSize);
    // The sum is made in 64 bits so that large counts cannot wrap round to a matching size. Once
    // it equals both the stored and the actual size, every record area, the strings and the
    // defaults lie inside the buffer, and the reads below rely on that.
    std::uint64_t expected = kPackedNamespaceHeadSize + std::uint64_t{kTypeRecordSize} * types +
                             std::uint64_t{kClassRecordSize} * classes + std::uint64_t{kMemberRecordSize} * members +
                             strings + defaults;
    if (readU32(buffer, kHeadMagic) != kPackedNamespaceMagic || readU32(buffer, kHeadSize) != expected ||
        expected != size) {
        return ZE_RESULT_CORRUPT_DATA_SOURCE;
    }
    const unsigned char* typeRecords = buffer + kPackedNamespaceHeadSize;
    const unsigned char* classRecords = typeRecords + std::uint64_t{kTypeRecordSize} * types;
    const unsigned char* memberRecords = classRecords + std::uint64_t{kClassRecordSize} * classes;
    m_strings = memberRecords + std::uint64_t{kMemberRecordSize} * members;
    m_stringSize = strings;
    const unsigned char* defaultArea = m_strings + strings;
    // Every name lies in the string area; a terminated area keeps every name inside it.
    if (strings != 0 && m_strings[strings - 1] != 0) {
        return ZE_RESULT_CORRUPT_DATA_SOURCE;
    }
    // An offset at or past the end gives null, which the loops below report as corrupt data. With
    // an empty string area each offset is refused.
    auto nameAt = [&](std::uint32_t offset) -> const char* {
        return offset < strings ? reinterpret_cast<const char*>(m_strings + offset) : nullptr;
    };

    std::uint64_t bytes = sizeof(PTypeEntry) * std::uint64_t{types} + sizeof(PClassEntry) * std::uint64_t{classes} +
                          sizeof(PMemberEntry) * std::uint64_t{members};
    m_block = bytes != 0 ? memAlignedAlloc(bytes, 16) : nullptr;
    if (bytes != 0 && m_block == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // The tables lie back to back in the block as types, classes, members, so the cursor moves on
    // by the full size of each table before the next one is constructed.
    auto* cursor = static_cast<unsigned char*>(m_block);
    m_types = ::new (cursor) PTypeEntry[types];
    cursor += sizeof(PTypeEntry) * std::uint64_t{types};
    m_classes = ::new (cursor) PClassEntry[classes];
    cursor += sizeof(PClassEntry) * std::uint64_t{classes};
    m_members = ::new (cursor) PMemberEntry[members];
    m_typeCount = types;
    m_classCount = classes;
    m_memberCount = members;

    // 1. Types.
    for (std::uint32_t index = 0; index < types; ++index) {
        PTypeEntry& entry = m_types[index];
        entry.m_name = nameAt(readU32(typeRecords + index * kTypeRecordSize, 0));
        if (entry.m_name == nullptr) {
            return ZE_RESULT_CORRUPT_DATA_SOURCE;
        }
        entry.m_type = PType::findType(entry.m_name);
        // An unregistered type does not stop the load. Members that use it keep a null m_type, and
        // chooseCopies and convertLevel pass over them.
        if (entry.m_type == nullptr) {
            logPrintf(2, "Unable to find type '%s' on load. Has the type been registered?\n", entry.m_name);
        }
    }

    // 2. Classes, with their records checked against the tables.
    std::uint64_t memberTotal = 0;
    for (std::uint32_t index = 0; index < classes; ++index) {
        PClassEntry& entry = m_classes[index];
        const unsigned char* record = classRecords + std::uint64_t{index} * kClassRecordSize;
        PStoredClassRecord& stored = entry.m_record;
        stored.m_parent = static_cast<std::int32_t>(readU32(record, kClassParent));
        stored.m_size = readU32(record, kClassSize) & kClassSizeMask;
        stored.m_name = readU32(record, kClassName);
        stored.m_memberCount = readU32(record, kClassMemberCount);
        stored.m_offsetFromParent = static_cast<std::int32_t>(readU32(record, kClassOffsetFromParent));
        stored.m_offsetToBase = static_cast<std::int32_t>(readU32(record, kClassOffsetToBase));
        stored.m_offsetToBaseInAllocatedBlock =
            static_cast<std::int32_t>(readU32(record, kClassOffsetToBaseInAllocatedBlock));
        stored.m_flags = readU32(record, kClassFlags);
        stored.m_defaults = readU32(record, kClassDefaults);
        entry.m_name = nameAt(stored.m_name);
        // Parents are numbered from 1 and 0 means none, so a parent equal to the class count is
        // still valid: with 4 classes, 4 names the last entry and 5 is refused. A parent may stand
        // later in the table than its child.
        if (entry.m_name == nullptr || stored.m_parent < 0 || static_cast<std::uint32_t>(stored.m_parent) > classes) {
            return ZE_RESULT_CORRUPT_DATA_SOURCE;
        }
        if (stored.m_defaults != 0) {
            // The stored position is one more than the real offset, which leaves 0 free to mean no
            // default image. A value of 1 with a class size of 24 covers bytes 0 to 23 of the
            // default area.
            std::uint64_t start = std::uint64_t{stored.m_defaults} - 1;
            if (start + stored.m_size > defaults) {
                return ZE_RESULT_CORRUPT_DATA_SOURCE;
            }
            entry.m_defaults = defaultArea + start;
        }
        // Classes take their members from the table in turn: a class with 3 members followed by
        // one with 2 gets slots 0 to 2 and 3 to 4. The running total is checked for each class, so
        // no class can claim slots past the end of the table.
        entry.m_members = m_members + memberTotal;
        memberTotal += stored.m_memberCount;
        if (memberTotal > members) {
            return ZE_RESULT_CORRUPT_DATA_SOURCE;
        }
        entry.m_parent = stored.m_parent != 0 ? &m_classes[stored.m_parent - 1] : nullptr;

        PType* named = PType::findType(entry.m_name);
        PClassDescriptor* found = classDescriptorOf(named);
        // Either lookup counts only when the class itself belongs to the target namespace. A class
        // of the same name that lives elsewhere is not bound, and the entry is left with a null
        // class.
        if (found == nullptr || found->m_namespace != target) {
            found = PNamespace::getClassDescriptor(target, entry.m_name);
            if (found != nullptr && found->m_namespace != target) {
                found = nullptr;
            }
        }
        entry.m_class = found;
        // A missing dynamic class is not reported here, because createClasses can still build it
        // from the stored record.
        if (found == nullptr && (stored.m_flags & PClassDescriptor::kFlagDynamic) == 0) {
            logPrintf(1,
                      "File refers to compiled class '%s' which does not exist in the current runtime - if you need "
                      "access to this class, you may need to rebuild this application\n",
                      entry.m_name);
        }
    }
    // A parent chain longer than the class table loops.
    for (std::uint32_t index = 0; index < classes; ++index) {
        std::uint32_t depth = 0;
        // convertLevel follows m_parent until it is null and has no limit of its own on that walk,
        // so a loop must be caught here. With 3 classes, an entry that is its own parent is
        // refused at the fourth step.
        for (PClassEntry* walk = m_classes[index].m_parent; walk != nullptr; walk = walk->m_parent) {
            if (++depth > classes) {
                return ZE_RESULT_CORRUPT_DATA_SOURCE;
            }
        }
    }

    // 3. Members.
    for (std::uint32_t index = 0; index < classes; ++index) {
        PClassEntry& entry = m_classes[index];
        for (std::uint32_t position = 0; position < entry.m_record.m_memberCount; ++position) {
            PMemberEntry& member = entry.m_members[position];
            // The slot in the member table is also the number of the record in the file, since
            // both run through the classes in the same order.
            std::uint64_t memberIndex = static_cast<std::uint64_t>(&member - m_members);
            const unsigned char* record = memberRecords + memberIndex * kMemberRecordSize;
            member.m_owner = &entry;
            member.m_record.m_name = readU32(record, kMemberName);
            member.m_record.m_type = readU32(record, kMemberType);
            member.m_record.m_offset = readU32(record, kMemberOffset);
            member.m_record.m_elementSize = readU32(record, kMemberElementSize);
            member.m_record.m_flags = readU32(record, kMemberFlags);
            member.m_record.m_elementCount = readU32(record, kMemberElementCount);
            member.m_name = nameAt(member.m_record.m_name);
            if (member.m_name == nullptr || !resolveTypeIndex(member.m_record.m_type, member.m_type, member.m_typeClass)) {
                return ZE_RESULT_CORRUPT_DATA_SOURCE;
            }
            // Members are matched by name, not by position or offset. One that the run-time class
            // no longer has gets a null m_member and its stored value is dropped.
            member.m_member =
                entry.m_class != nullptr ? PClassDescriptor::findDataMember(entry.m_class, member.m_name) : nullptr;
            // A null type is expected when the member's class is dynamic and not created yet;
            // createClasses fills it in later, so nothing is logged for it.
            bool creatable = member.m_typeClass != nullptr &&
                             (member.m_typeClass->m_record.m_flags & PClassDescriptor::kFlagDynamic) != 0;
            if (member.m_type == nullptr && !creatable) {
                logPrintf(2, "Unable to find type for '%s::%s' on load. Has the type been registered?\n", entry.m_name,
                          member.m_name);
            }
        }
    }

    // 4. Copies; entries without run-time class copy nothing.
    for (std::uint32_t index = 0; index < classes; ++index) {
        chooseCopies(&m_classes[index]);
    }
    return ZE_RESULT_NO_ERROR;
}

// Settles for each member how its stored value reaches the run-time member, so that convertLevel
// need not compare types for each object. The choice depends on m_member and m_type, so it has to
// be made again whenever either changes, as createClasses and rebind do.
void PNamespaceMapping::chooseCopies(PClassEntry* entry) {
    for (std::uint32_t position = 0; position < entry->m_record.m_memberCount; ++position) {
        PMemberEntry& member = entry->m_members[position];
        // Starting from nothing clears the choice of an earlier run. Each continue below that sets
        // no other kind leaves the member without a copy, so it keeps its default value.
        member.m_copyKind = PCopyKind::kNothing;
        member.m_convert = nullptr;
        PClassDataMember* runtime = member.m_member;
        if (runtime == nullptr || member.m_type == nullptr) {
            continue;
        }
        member.m_pair.m_storedOffset = member.m_record.m_offset;
        member.m_pair.m_currentOffset = runtime->m_offset;
        if (member.m_type != runtime->m_type) {
            // A stored element narrower than its type holds no value of it.
            member.m_convert = member.m_record.m_elementSize >= member.m_type->m_size
                                   ? findTypeConversion(member.m_type, runtime->m_type)
                                   : nullptr;
            member.m_copyKind = member.m_convert != nullptr ? PCopyKind::kConvert : PCopyKind::kNothing;
            continue;
        }
        // A by-reference member is measured as an 8-byte pointer, whatever the size of the type it
        // refers to.
        std::uint32_t elementSize = runtime->isByReference() ? 8 : member.m_type->m_size;
        if (elementSize != member.m_record.m_elementSize) {
            continue;
        }
        // The flag kFlagOwnsName is masked out of the run-time flags, so a difference in that flag
        // alone does not count as a different layout.
        bool sameLayout = member.m_record.m_offset == runtime->m_offset &&
                          member.m_record.m_flags == (runtime->m_flags & ~PClassMember::kFlagOwnsName);
        // With equal offset and flags, a fixed array is copied only if both sides hold the same
        // number of elements; a stored count of 0 is taken as 1. When offset or flags differ this
        // test does not apply, and convertLevel copies the smaller of the two counts.
        if (sameLayout && isFixedArray(runtime) &&
            std::max<std::uint32_t>(1, member.m_record.m_elementCount) != fixedCountOf(runtime)) {
            continue;
        }
        // Bools are kept apart from plain bytes because their values are brought to 0 or 1 on the
        // way.
        if (member.m_type == PTypeOf<bool>::get()) {
            member.m_copyKind = PCopyKind::kBool;
            continue;
        }
        // The byte copy moves one byte per object, so an array of one-byte elements has to go
        // through the block copy to get its full length.
        member.m_copyKind = elementSize == 1 && runtime->asArray() == nullptr ? PCopyKind::kByte : PCopyKind::kBlock;
    }
}

// Fills count run-time objects from stored ones. The stride is the distance between stored
// objects, and the window is how many bytes of each may be read. A null entry, an entry without a
// run-time class and a count of 0 all succeed and touch nothing. The stored bytes are writable
// because values of the other byte order are swapped in place.
PResult PNamespaceMapping::convertObjects(PClassEntry* entry, unsigned char* stored, std::uint32_t sourceStride,
                                          std::uint32_t sourceWindow, void* runtimeObjects, std::uint32_t count) {
    PClassDescriptor* descriptor = entry != nullptr ? entry->m_class : nullptr;
    if (descriptor == nullptr || count == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    auto* objects = static_cast<unsigned char*>(runtimeObjects);
    unsigned char* defaults = PClassDescriptor::getDefaultBuffer(descriptor);
    // Objects stored as the program lays them out, in its byte order, are
    // copied whole; the plan says which bytes come from the default image.
    if (defaults != nullptr && !m_swapped && sourceStride == descriptor->m_size && sourceWindow == sourceStride) {
        PObjectCopyPlan& plan = entry->m_copyPlan;
        // The plan is kept in the entry and used for later calls. It holds for one class and one
        // window, so a class replaced by rebind leads to a new plan.
        if (plan.m_class != descriptor || plan.m_window != sourceWindow) {
            planCopies(entry, stored, sourceWindow, objects);
        }
        // A plan that is not plain falls through to the member-by-member conversion. Planning
        // writes nothing to the objects, so that path starts from untouched memory.
        if (plan.m_plain) {
            reportOddBools(entry, plan.apply(stored, objects, count, defaults));
            return ZE_RESULT_NO_ERROR;
        }
    }
    // The defaults go in before the conversion, so members with no stored value keep them. Done
    // afterwards, this would overwrite the converted values.
    if (defaults != nullptr) {
        fillWithDefaults(objects, defaults, descriptor->m_size, std::uint64_t{descriptor->m_size} * count);
    }
    m_source = stored;
    m_sourceWindow = sourceWindow;
    // One walk over the members serves all objects: each member is copied for the whole run by
    // stepping both sides with these strides. That is why convertLevel gets the address of the
    // first object only.
    m_request = PMemberCopyRequest{count, sourceStride, descriptor->m_size, 1, 0};
    // Gives the place of the class base inside the stored object. With 24 and 8 the origin is 16,
    // so a member at offset 4 is read at byte 20. The result is signed, and convertLevel refuses a
    // member that would start below 0.
    std::int64_t origin =
        std::int64_t{entry->m_record.m_offsetToBaseInAllocatedBlock} - entry->m_record.m_offsetToBase;
    m_oddBool = 0;
    const PResult result =
        convertLevel(entry, origin, static_cast<unsigned char*>(descriptor->basePointerOf(objects)), descriptor, 0);
    reportOddBools(entry, m_oddBool);
    return result;
}

// A value of 0 means no odd bool was met. The flag in the entry keeps the log to one line per
// stored class, however many objects or calls follow.
void PNamespaceMapping::reportOddBools(PClassEntry* entry, std::uint8_t odd) {
    if (odd != 0 && !entry->m_oddBoolsTold) {
        entry->m_oddBoolsTold = true;
        logPrintf(1, "A loaded %s holds %u in a bool member; it counts as set\n",
                  entry->m_class != nullptr ? entry->m_class->displayName() : "object", static_cast<unsigned>(odd));
    }
}

// Tells whether stored objects may be placed directly in the run-time memory and then finished by
// completeInPlace. This needs the same byte order, a stride equal to the class size, a default
// image and a plain plan. The plan made here stays in the entry for the completing call.
bool PNamespaceMapping::convertsInPlace(PClassEntry* entry, std::uint32_t sourceStride, void* runtimeObjects) {
    PClassDescriptor* descriptor = entry != nullptr ? entry->m_class : nullptr;
    if (descriptor == nullptr || m_swapped || sourceStride != descriptor->m_size ||
        PClassDescriptor::getDefaultBuffer(descriptor) == nullptr) {
        return false;
    }
    // Planning reads the layout only, never the stored bytes.
    auto* objects = static_cast<unsigned char*>(runtimeObjects);
    PObjectCopyPlan& plan = entry->m_copyPlan;
    if (plan.m_class != descriptor || plan.m_window != sourceStride) {
        // The objects stand in for the stored bytes as well, because planning only works out
        // offsets from both addresses.
        planCopies(entry, objects, sourceStride, objects);
    }
    return plan.m_plain;
}

// Call this only after convertsInPlace has returned true for the entry: neither the class nor the
// plan is checked again. The objects must already hold their stored bytes.
void PNamespaceMapping::completeInPlace(PClassEntry* entry, void* runtimeObjects, std::uint32_t count) {
    reportOddBools(entry, entry->m_copyPlan.applyInPlace(static_cast<unsigned char*>(runtimeObjects), count,
                                                         PClassDescriptor::getDefaultBuffer(entry->m_class)));
}

// Does the same work as completeInPlace with the stored bytes in a separate block. It too needs a
// true answer from convertsInPlace first, as it applies the entry's plan unchecked.
void PNamespaceMapping::completeFrom(PClassEntry* entry, const unsigned char* stored, void* runtimeObjects,
                                     std::uint32_t count) {
    reportOddBools(entry, entry->m_copyPlan.apply(stored, static_cast<unsigned char*>(runtimeObjects), count,
                                                  PClassDescriptor::getDefaultBuffer(entry->m_class)));
}

// Runs convertLevel as a rehearsal: while m_recording is set, each copy is noted as a pair of
// offsets and a length instead of being made. The plan then holds the same member choices as the
// slow path, because both come from the same walk.
void PNamespaceMapping::planCopies(PClassEntry* entry, unsigned char* stored, std::uint32_t sourceWindow,
                                   unsigned char* objects) {
    PClassDescriptor* descriptor = entry->m_class;
    PObjectCopyPlan& plan = entry->m_copyPlan;
    plan.begin(descriptor, sourceWindow);
    m_recording = &plan;
    m_recordingObjects = objects;
    m_source = stored;
    m_sourceWindow = sourceWindow;
    // One object is enough, since the offsets repeat for each further one. This overwrites the
    // source, window and request fields, so convertObjects sets them after planning and not
    // before.
    m_request = PMemberCopyRequest{1, sourceWindow, descriptor->m_size, 1, 0};
    std::int64_t origin =
        std::int64_t{entry->m_record.m_offsetToBaseInAllocatedBlock} - entry->m_record.m_offsetToBase;
    // A member outside the stored object is refused by the member-by-member
    // conversion, which then runs and says so.
    if (convertLevel(entry, origin, static_cast<unsigned char*>(descriptor->basePointerOf(objects)), descriptor, 0) !=
        ZE_RESULT_NO_ERROR) {
        plan.m_plain = false;
    }
    // Recording must be switched off before returning, or the next convertLevel would note its
    // copies and leave the objects unfilled.
    m_recording = nullptr;
    m_recordingObjects = nullptr;
    plan.finish(descriptor->m_size);
}

// Converts the members of one stored class and then those of its stored parents. sourceOrigin is
// where the current class base lies in the stored object, and it moves with each parent;
// destinationBase stays the same for the whole chain. Embedded objects are handled by a nested
// call with their own origin, base and class.
PResult PNamespaceMapping::convertLevel(PClassEntry* level, std::int64_t sourceOrigin, unsigned char* destinationBase,
                                        PClassDescriptor* destinationClass, std::uint32_t depth) {
    // The outer object has depth 0, so depths up to 32 are converted and 33 is refused. This
    // bounds the recursion whatever the file contains.
    if (depth > kMaxNesting) {
        return ZE_RESULT_CORRUPT_DATA_SOURCE;
    }
    bool convert = true;
    for (PClassEntry* current = level; current != nullptr;) {
        for (std::uint32_t position = 0; convert && position < current->m_record.m_memberCount; ++position) {
            PMemberEntry& member = current->m_members[position];
            PClassDataMember* runtime = member.m_member;
            if (runtime == nullptr || member.m_type == nullptr ||
                !PClassDescriptor::derivesFrom(destinationClass, runtime->m_classDescriptor)) {
                continue;
            }
            PClassDescriptor* storedClass = classDescriptorOf(member.m_type);
            PClassDescriptor* runtimeClass = classDescriptorOf(runtime->m_type);
            // Engine arrays take their count and storage from their array fix-ups only.
            if (((storedClass != nullptr || runtimeClass != nullptr) && storedClass != runtimeClass) ||
                runtime->isByReference() || isEngineArray(runtime)) {
                continue;
            }
            // The smaller count wins: 6 stored elements and room for 4 give 4, while 4 stored and
            // room for 6 give 4 and leave the last two at their defaults.
            std::uint32_t count =
                std::min<std::uint32_t>(fixedCountOf(runtime), std::max<std::uint32_t>(1, member.m_record.m_elementCount));
            std::uint32_t storedSize = member.m_record.m_elementSize;
            std::int64_t start = sourceOrigin + member.m_record.m_offset;
            std::int64_t end = start + std::int64_t{storedSize} * count;
            // The whole array has to fit in the window: a start of 40 with 3 elements of 4 bytes
            // ends at 52 and is refused for a window of 48. This comes before the copy kind is
            // looked at, so a member that copies nothing can still fail the load. The sums are
            // 64-bit and signed, so a negative start is seen as such.
            if (start < 0 || end > m_sourceWindow) {
                return ZE_RESULT_CORRUPT_DATA_SOURCE;
            }
            auto* destination = static_cast<unsigned char*>(runtime->addressIn(destinationBase));
            if (member.m_typeClass != nullptr) {
                for (std::uint32_t element = 0; element < count; ++element) {
                    // Source and destination step by their own element sizes. With 24 bytes stored
                    // and 32 at run time, element 2 is read 48 bytes in and written 64 bytes in.
                    unsigned char* elementStart = destination + std::uint64_t{element} * runtimeClass->m_size;
                    PResult result = convertLevel(member.m_typeClass, start + std::int64_t{element} * storedSize,
                                                  static_cast<unsigned char*>(runtimeClass->basePointerOf(elementStart)),
                                                  runtimeClass, depth + 1);
                    if (result != ZE_RESULT_NO_ERROR) {
                        return result;
                    }
                }
                continue;
            }
            unsigned char* source = m_source + start;
            // Both offsets are 0 because source and destination already point at the member
            // itself; only the byte count is of use here.
            PMemberPair exact{0, 0, storedSize * count};
            PCopyKind kind = member.m_copyKind;
            if (m_recording != nullptr) {
                // A conversion changes values and cannot be written down as a byte copy, so a
                // single one makes the whole plan unusable. The continue after this block keeps a
                // rehearsal from swapping, reading or writing any object bytes.
                if (kind == PCopyKind::kConvert) {
                    m_recording->m_plain = false;
                } else if (kind != PCopyKind::kNothing) {
                    m_recording->recordCopy(destination - m_recordingObjects, start,
                                            kind == PCopyKind::kByte ? 1 : exact.m_byteCount);
                    if (kind == PCopyKind::kBool) {
                        m_recording->recordBools(destination - m_recordingObjects, exact.m_byteCount);
                    }
                }
                continue;
            }
            if (m_swapped && kind != PCopyKind::kNothing) {
                // The swap changes the stored buffer itself and must come before the copy or
                // conversion reads it. A second conversion of the same buffer would turn the
                // values back.
                swapStoredValues(source, member.m_type, storedSize, count);
            }
            switch (kind) {
                case PCopyKind::kNothing:
                    break;
                case PCopyKind::kByte:
                    copyMemberByte(source, destination, &m_request, &exact);
                    break;
                case PCopyKind::kBlock:
                    for (std::uint32_t object = 0; object < m_request.m_count; ++object) {
                        std::memcpy(destination + std::uint64_t{object} * m_request.m_destinationStride,
                                    source + std::uint64_t{object} * m_request.m_sourceStride, exact.m_byteCount);
                    }
                    break;
                case PCopyKind::kBool:
                    for (std::uint32_t object = 0; object < m_request.m_count; ++object) {
                        const unsigned char* from = source + std::uint64_t{object} * m_request.m_sourceStride;
                        unsigned char* to = destination + std::uint64_t{object} * m_request.m_destinationStride;
                        for (std::uint32_t element = 0; element < exact.m_byteCount; ++element) {
                            // Any value other than 0 becomes 1, and the largest value above 1 is
                            // remembered for the report. Bytes 0, 1 and 7 are stored as 0, 1 and
                            // 1, and m_oddBool becomes 7.
                            m_oddBool = from[element] > m_oddBool && from[element] > 1 ? from[element] : m_oddBool;
                            to[element] = from[element] != 0 ? 1 : 0;
                        }
                    }
                    break;
                case PCopyKind::kConvert:
                    // The loop runs over array elements only; m_request hands the object count and
                    // strides to the conversion function. The two sides step by the stored element
                    // size and by the size of the run-time type.
                    for (std::uint32_t element = 0; element < count; ++element) {
                        member.m_convert(source + std::uint64_t{element} * storedSize,
                                         destination + std::uint64_t{element} * runtime->m_type->m_size, &m_request,
                                         &exact);
                    }
                    break;
            }
        }
        PClassEntry* parent = current->m_parent;
        if (parent == nullptr) {
            break;
        }
        // Stored offsets count from the base of the class that declares the member, so the origin
        // has to move before the parent's members are read.
        sourceOrigin += current->m_record.m_offsetFromParent;
        // The parent's members are converted only if the run-time class still has that same
        // parent. After a change of base they are passed over, but the walk goes on and the test
        // is made afresh for each further parent. A level without a run-time class does not block
        // its parents.
        convert = current->m_class == nullptr || current->m_class->m_parent == parent->m_class;
        current = parent;
    }
    return ZE_RESULT_NO_ERROR;
}

// Swaps one member in all objects of the request. With 2 elements of 4 bytes, a stride of 32 and 3
// objects, the values at 0, 4, 32, 36, 64 and 68 bytes after the first are swapped. Types of one
// byte have no order to change.
void PNamespaceMapping::swapStoredValues(unsigned char* first, PType* type, std::uint32_t storedSize,
                                         std::uint32_t elements) {
    if (type->m_size <= 1) {
        return;
    }
    for (std::uint32_t object = 0; object < m_request.m_count; ++object) {
        unsigned char* value = first + std::uint64_t{object} * m_request.m_sourceStride;
        for (std::uint32_t element = 0; element < elements; ++element, value += storedSize) {
            type->endianSwap(value, false);
        }
    }
}

// Makes a run-time default image from the stored one and hands it to the class. The entry must
// have stored defaults, which both callers check. If the conversion fails, setDefaultValues is not
// reached.
PResult PNamespaceMapping::convertStoredDefaults(PClassEntry* entry, PClassDescriptor* descriptor, std::uint32_t size) {
    // The stored image is converted from a copy: converting uses its values up.
    std::uint32_t storedSize = entry->m_record.m_size;
    // One allocation holds both images: the run-time image in the first size bytes and the copy of
    // the stored image behind it.
    auto* buffer = static_cast<unsigned char*>(memAlignedAlloc(std::uint64_t{size} + storedSize, 16));
    if (buffer == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    unsigned char* stored = buffer + size;
    std::memcpy(stored, entry->m_defaults, storedSize);
    // The image starts as zeros, then takes the defaults the class already has, and last the
    // stored values. Members that the file does not know therefore keep their present default.
    std::memset(buffer, 0, size);
    if (unsigned char* defaults = PClassDescriptor::getDefaultBuffer(descriptor)) {
        std::memcpy(buffer, defaults, std::min(size, descriptor->m_size));
    }
    PClassDescriptor* previous = entry->m_class;
    // convertObjects takes its destination class from the entry, so the class is swapped in for
    // this call and put back whether or not the conversion succeeds.
    entry->m_class = descriptor;
    PResult result = convertObjects(entry, stored, storedSize, storedSize, buffer, 1);
    entry->m_class = previous;
    if (result == ZE_RESULT_NO_ERROR) {
        PClassDescriptor::setDefaultValues(descriptor, buffer);
    }
    PMemoryBase::operator delete(buffer);
    return result;
}

// Creates the file's dynamic classes that the program lacks, in stages: all classes, then their
// members, then the copy choices, then the default images. Each stage needs the one before it
// complete for the whole table, so the loops cannot be merged.
PResult PNamespaceMapping::createClasses(PCluster* cluster) {
    bool createdAny = false;
    // A class can be created only after its parent, and the file may list them in any order. If C
    // comes before its parent B, and B derives from an existing class, the first pass creates B,
    // the second creates C, and the third creates nothing and ends the loop.
    for (bool createdInPass = true; createdInPass;) {
        createdInPass = false;
        for (std::uint32_t index = 0; index < m_classCount; ++index) {
            PClassEntry& entry = m_classes[index];
            // The refusal mark keeps a class that has already failed from being tried and logged
            // again in each later pass.
            if (entry.m_class != nullptr || entry.m_creationRefused ||
                (entry.m_record.m_flags & PClassDescriptor::kFlagDynamic) == 0) {
                continue;
            }
            if (entry.m_parent == nullptr) {
                logPrintf(1, "Unable to find super class %d (of %d) when creating dynamic class '%s'\n",
                          entry.m_record.m_parent - 1, static_cast<int>(m_classCount), entry.m_name);
                entry.m_creationRefused = true;
                continue;
            }
            PClassDescriptor* parent = entry.m_parent->m_class;
            // The parent may still be created in this or a later pass, so the class just waits. If
            // the parent never appears, the entry keeps a null class and the loop still ends.
            if (parent == nullptr) {
                continue;
            }
            if (parent->hasFlag(PClassDescriptor::kFlagAbstract | PClassDescriptor::kFlagNoDefaultConstructor)) {
                logPrintf(1, "Invalid super class '%s' when creating dynamic class '%s'\n", parent->displayName(),
                          entry.m_name);
                entry.m_creationRefused = true;
                continue;
            }
            if (PNamespace::getClassDescriptor(cluster, entry.m_name) != nullptr) {
                logPrintf(1, "Namespace already includes the specified class: '%s'\n", entry.m_name);
                entry.m_creationRefused = true;
                continue;
            }
            auto* created = new PClassDescriptorDynamic(cluster, entry.m_name, parent);
            if (created == nullptr) {
                return ZE_RESULT_OUT_OF_MEMORY;
            }
            PClassDescriptor::registerInNamespace(created);
            entry.m_class = created;
            entry.m_createdAtLoad = true;
            createdInPass = true;
            createdAny = true;
        }
    }
    if (!createdAny) {
        return ZE_RESULT_NO_ERROR;
    }
    // Once something has been created, each dynamic class of the file must exist; one refused or
    // still waiting for its parent ends the load with an error.
    for (std::uint32_t index = 0; index < m_classCount; ++index) {
        if ((m_classes[index].m_record.m_flags & PClassDescriptor::kFlagDynamic) != 0 &&
            m_classes[index].m_class == nullptr) {
            return ZE_RESULT_OBJECT_NOT_FOUND;
        }
    }
    for (std::uint32_t index = 0; index < m_classCount; ++index) {
        PClassEntry& entry = m_classes[index];
        if (!entry.m_createdAtLoad) {
            continue;
        }
        auto* dynamicClass = static_cast<PClassDescriptorDynamic*>(entry.m_class);
        for (std::uint32_t position = 0; position < entry.m_record.m_memberCount; ++position) {
            PMemberEntry& member = entry.m_members[position];
            if (member.m_member != nullptr) {
                continue;
            }
            // The type was still null when build read this member, because its class did not exist
            // then. By now all classes are made, so it can be taken from the class entry.
            if (member.m_type == nullptr && member.m_typeClass != nullptr) {
                member.m_type = member.m_typeClass->m_class;
            }
            if (member.m_type == nullptr) {
                logPrintf(1, "Type not found for \"%s::%s\"\n", entry.m_name, member.m_name);
                continue;
            }
            // Of the stored flags only the pointer bit is carried over to the new member.
            std::uint32_t flags = (member.m_record.m_flags & kStoredMemberPointer) != 0 ? PClassMember::kFlagPointer : 0;
            member.m_member = PClassDescriptorDynamic::createDataMember(dynamicClass, member.m_name, member.m_type,
                                                                        flags, nullptr);
        }
    }
    // For the created classes build found no run-time members and chose no copies. This has to
    // come before the default images below, whose conversion follows these choices.
    for (std::uint32_t index = 0; index < m_classCount; ++index) {
        if ((m_classes[index].m_record.m_flags & PClassDescriptor::kFlagDynamic) != 0) {
            chooseCopies(&m_classes[index]);
        }
    }
    for (std::uint32_t index = 0; index < m_classCount; ++index) {
        PClassEntry& entry = m_classes[index];
        if (entry.m_class == nullptr || (entry.m_record.m_flags & PClassDescriptor::kFlagDynamic) == 0 ||
            entry.m_class->m_size == 0 || entry.m_defaults == nullptr) {
            continue;
        }
        PResult result = convertStoredDefaults(&entry, entry.m_class, entry.m_class->m_size);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Replaces the classes of the entries by those the cluster holds under the same names. It then
// brings the rest into line: members are looked up in the new classes, member types move from old
// class to new, and the copies are chosen again.
void PNamespaceMapping::rebind(PCluster* cluster) {
    bool changed = false;
    for (std::uint32_t index = 0; index < m_classCount; ++index) {
        PClassEntry& entry = m_classes[index];
        PClassDescriptor* found = PNamespace::getClassDescriptor(cluster, entry.m_name);
        // A name the cluster does not hold keeps the class it was bound to before.
        if (found == nullptr || found == entry.m_class) {
            continue;
        }
        // The old class is remembered as the key by which the second loop finds member types that
        // still point to it.
        entry.m_previousClass = entry.m_class;
        entry.m_class = found;
        changed = true;
        for (std::uint32_t position = 0; position < entry.m_record.m_memberCount; ++position) {
            PMemberEntry& member = entry.m_members[position];
            member.m_member = PClassDescriptor::findDataMember(found, member.m_name);
        }
    }
    if (!changed) {
        return;
    }
    // This waits until all entries have been visited, because a member's type may be a class that
    // is replaced later in the table. The search stops at its first match, so a type that has just
    // been moved is not moved again.
    for (std::uint32_t index = 0; index < m_memberCount; ++index) {
        PMemberEntry& member = m_members[index];
        if (member.m_owner == nullptr || member.m_owner->m_class == nullptr || member.m_type == nullptr) {
            continue;
        }
        for (std::uint32_t other = 0; other < m_classCount; ++other) {
            if (m_classes[other].m_previousClass != nullptr && m_classes[other].m_previousClass == member.m_type) {
                member.m_type = m_classes[other].m_class;
                break;
            }
        }
    }
    // The copies were chosen for the members of the classes now replaced.
    for (std::uint32_t index = 0; index < m_classCount; ++index) {
        chooseCopies(&m_classes[index]);
    }
}

// Handles the loaded objects that are themselves class descriptors and gives each the default
// image stored for it. Lists and entries run in parallel, so the same index must mean the same
// list in both; a null in either is passed over.
void PNamespaceMapping::applyStoredClassDefaults(PInstanceList** lists, PClassEntry** entries, std::uint32_t listCount) {
    PClassDescriptor* dynamicClass = PClassDescriptorDynamic::getStaticClassDescriptor();
    for (std::uint32_t index = 0; index < listCount; ++index) {
        PInstanceList* list = lists[index];
        PClassEntry* entry = entries[index];
        if (list == nullptr || entry == nullptr || entry->m_class == nullptr) {
            continue;
        }
        // The entry may have been bound to another class since the list was made. The list has to
        // follow before its class is used below to test the objects and find where they start.
        if (entry->m_class != list->m_class) {
            list->m_class = entry->m_class;
        }
        if (!PClassDescriptor::derivesFrom(list->m_class, dynamicClass)) {
            continue;
        }
        for (std::uint32_t object = 0; object < list->m_count; ++object) {
            void* basePointer = list->getInstance(object);
            if (basePointer == nullptr) {
                continue;
            }
            // getInstance gives the base pointer, which lies m_offsetToBase bytes into the object,
            // so that distance is taken off first: 0x1010 with an offset of 16 gives 0x1000. The
            // cast to the dynamic class comes before the one to its base, so the compiler can
            // adjust the address between them.
            auto* loaded = static_cast<PClassDescriptor*>(static_cast<PClassDescriptorDynamic*>(static_cast<void*>(
                static_cast<unsigned char*>(basePointer) - list->m_class->m_offsetToBase)));
            // The entry is found by the address of the class, not by name, so it must already be
            // bound to this very object.
            PClassEntry* stored = findClassEntry(loaded);
            if (stored == nullptr || stored->m_defaults == nullptr || loaded->m_size == 0) {
                continue;
            }
            convertStoredDefaults(stored, loaded, loaded->m_size);
        }
    }
}

// Compares addresses and returns the first entry that matches, or null when no entry is bound to
// the class.
PClassEntry* PNamespaceMapping::findClassEntry(PClassDescriptor* descriptor) {
    for (std::uint32_t index = 0; index < m_classCount; ++index) {
        if (m_classes[index].m_class == descriptor) {
            return &m_classes[index];
        }
    }
    return nullptr;
}

}  // namespace PSerialization
}  // namespace Zizuz
