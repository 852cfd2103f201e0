// The mapping of a file's packed namespace onto the running program: stored
// types, classes and members matched by name, the copy chosen for every
// member, classes created at load, and the conversion of stored objects.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/serialization/object_copy_plan.h"
#include "engine/serialization/type_conversion.h"

namespace Zizuz {
class PClassDataMember;
class PClassDescriptor;
class PCluster;
class PInstanceList;
class PNamespace;
class PType;
namespace PSerialization {

struct PMemberEntry;

struct PStoredClassRecord {
    std::int32_t m_parent = 0;
    std::uint32_t m_size = 0;
    std::uint32_t m_name = 0;
    std::uint32_t m_memberCount = 0;
    std::int32_t m_offsetFromParent = 0;
    std::int32_t m_offsetToBase = 0;
    std::int32_t m_offsetToBaseInAllocatedBlock = 0;
    std::uint32_t m_flags = 0;
    std::uint32_t m_defaults = 0;
};

struct PStoredMemberRecord {
    std::uint32_t m_name = 0;
    std::uint32_t m_type = 0;
    std::uint32_t m_offset = 0;
    std::uint32_t m_elementSize = 0;
    std::uint32_t m_flags = 0;
    std::uint32_t m_elementCount = 0;
};

struct PTypeEntry {
    PType* m_type = nullptr;
    const char* m_name = nullptr;
};

struct PClassEntry {
    PClassEntry* m_parent = nullptr;
    PStoredClassRecord m_record;
    PClassDescriptor* m_class = nullptr;
    const char* m_name = nullptr;
    PMemberEntry* m_members = nullptr;
    const unsigned char* m_defaults = nullptr;
    // The class this entry named before it was re-bound to a loaded class.
    PClassDescriptor* m_previousClass = nullptr;
    // Created by this load; only such classes receive members at load.
    bool m_createdAtLoad = false;
    // Logged as impossible to create; later passes leave it alone.
    bool m_creationRefused = false;
    // Its objects' odd bool bytes were told (once a load).
    bool m_oddBoolsTold = false;
    // Worked out by the first conversion of the entry's objects.
    PObjectCopyPlan m_copyPlan;
};

// kBool: bytes of bool members, settled to 0 or 1 as they are copied (a
// stored byte of any other value would make the member neither true nor false).
enum class PCopyKind : std::uint8_t { kNothing, kByte, kBlock, kConvert, kBool };

struct PMemberEntry {
    PClassEntry* m_owner = nullptr;
    PStoredMemberRecord m_record;
    PClassDataMember* m_member = nullptr;
    const char* m_name = nullptr;
    PType* m_type = nullptr;
    PClassEntry* m_typeClass = nullptr;
    PCopyKind m_copyKind = PCopyKind::kNothing;
    PTypeConversionFunction m_convert = nullptr;
    PMemberPair m_pair;
};

class PNamespaceMapping {
public:
    PNamespaceMapping() = default;
    ~PNamespaceMapping();
    PNamespaceMapping(const PNamespaceMapping&) = delete;
    PNamespaceMapping& operator=(const PNamespaceMapping&) = delete;

    // Checks the packed namespace (machine byte order) against its own
    // tables, then matches types, classes and members and chooses the
    // copies: 6 for a damaged namespace, 13 without memory.
    PResult build(const unsigned char* buffer, std::uint32_t size, PNamespace* target);
    // Creates the creatable classes the program lacks in the cluster's namespace.
    PResult createClasses(PCluster* cluster);
    // Converts count stored objects of the entry's class, sourceStride bytes
    // apart, into run-time objects of its run-time class; each stored object
    // offers sourceWindow readable bytes. 6 when a member lies outside them.
    // In a byte-swapped file each stored value is swapped in place, by its
    // stored type, just before it is read, so the stored objects are used up.
    PResult convertObjects(PClassEntry* entry, unsigned char* stored, std::uint32_t sourceStride,
                           std::uint32_t sourceWindow, void* runtimeObjects, std::uint32_t count);
    // True when the entry's objects, sourceStride bytes apart, are stored
    // exactly as the program lays them out, so that they can be read straight
    // into runtimeObjects and completed there by completeInPlace.
    bool convertsInPlace(PClassEntry* entry, std::uint32_t sourceStride, void* runtimeObjects);
    void completeInPlace(PClassEntry* entry, void* runtimeObjects, std::uint32_t count);
    // The same from stored objects that lie elsewhere: copied and completed.
    void completeFrom(PClassEntry* entry, const unsigned char* stored, void* runtimeObjects, std::uint32_t count);
    // Binds entries to the classes that the cluster itself stores.
    void rebind(PCluster* cluster);
    // Default images of the class descriptors that the lists hold.
    void applyStoredClassDefaults(PInstanceList** lists, PClassEntry** entries, std::uint32_t listCount);
    PClassEntry* findClassEntry(PClassDescriptor* descriptor);

    PTypeEntry* m_types = nullptr;
    PClassEntry* m_classes = nullptr;
    PMemberEntry* m_members = nullptr;
    std::uint32_t m_typeCount = 0;
    std::uint32_t m_classCount = 0;
    std::uint32_t m_memberCount = 0;
    // Stored values are in the other byte order.
    bool m_swapped = false;

private:
    // The entry a type index names: a type entry (type set) or a class entry.
    bool resolveTypeIndex(std::uint32_t index, PType*& type, PClassEntry*& typeClass);
    void chooseCopies(PClassEntry* entry);
    PResult convertLevel(PClassEntry* level, std::int64_t sourceOrigin, unsigned char* destinationBase,
                         PClassDescriptor* destinationClass, std::uint32_t depth);
    // Records what converting the entry's objects copies, without copying.
    void planCopies(PClassEntry* entry, unsigned char* stored, std::uint32_t sourceWindow, unsigned char* objects);
    PResult convertStoredDefaults(PClassEntry* entry, PClassDescriptor* descriptor, std::uint32_t size);
    // Swaps elements values of type, storedSize apart, in each object of the request.
    void swapStoredValues(unsigned char* first, PType* type, std::uint32_t storedSize, std::uint32_t elements);
    // One line for objects of a class whose stored bool bytes held a value
    // other than 0 and 1 (odd: the largest such byte).
    void reportOddBools(PClassEntry* entry, std::uint8_t odd);

    void* m_block = nullptr;
    const unsigned char* m_strings = nullptr;
    std::uint32_t m_stringSize = 0;
    // The block being converted.
    unsigned char* m_source = nullptr;
    std::uint32_t m_sourceWindow = 0;
    PMemberCopyRequest m_request;
    // While planning: the plan receiving the copies and the objects they go to.
    PObjectCopyPlan* m_recording = nullptr;
    unsigned char* m_recordingObjects = nullptr;
    // The largest odd bool byte the member-by-member conversion met.
    std::uint8_t m_oddBool = 0;
};

// Member names of the entry's class and of its stored parents, for messages.
const char* classEntryName(const PClassEntry* entry);

}  // namespace PSerialization
}  // namespace Zizuz
