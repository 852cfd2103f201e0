// The cluster writer: every section laid out field by field in file order.
#include "tools/cluster/cluster_writer.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/core/class_data_member.h"
#include "engine/core/class_data_member_array.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/type.h"
#include "engine/serialization/cluster_format.h"

namespace ZizuzTools {
namespace {

using Zizuz::PClassDataMember;
using Zizuz::PClassDataMemberArray;
using Zizuz::PClassDescriptor;
using Zizuz::PClassMember;

// A growing file in one byte order.
class Output {
public:
    // Fixes the byte order for the whole output. Only u32 consults it; bytes given to the bytes
    // method are copied as they are, so callers put those in file order first.
    explicit Output(ByteOrder order) : m_order(order) {}

    void u8(std::uint8_t value) { m_bytes.push_back(value); }
    // Grows the file by four bytes, then lets patchU32 fill them at size - 4, so words are split
    // into bytes in the same way when appended here and when changed in a finished file.
    void u32(std::uint32_t value) {
        m_bytes.resize(m_bytes.size() + 4);
        patchU32(m_bytes, m_bytes.size() - 4, value, m_order);
    }
    void bytes(const std::vector<std::uint8_t>& data) { m_bytes.insert(m_bytes.end(), data.begin(), data.end()); }
    void zeros(std::size_t count) { m_bytes.insert(m_bytes.end(), count, 0); }
    // The current size doubles as the offset of whatever is appended next; write() reads it before
    // each section to fill the layout. It is cut to 32 bits, so offsets hold only for files below
    // 4 GiB.
    std::uint32_t size() const { return static_cast<std::uint32_t>(m_bytes.size()); }

    // Both fields are public: write() returns m_bytes directly once the last section is in.
    ByteOrder m_order;
    std::vector<std::uint8_t> m_bytes;
};

// Writes seven bits per byte, lowest group first, with the top bit set on each byte that has a
// successor. For example 300 becomes AC 02: the low seven bits 2C with the top bit set, then 2.
// The do loop makes zero come out as one 00 byte instead of nothing.
void varint(std::vector<std::uint8_t>& out, std::uint64_t value) {
    do {
        std::uint8_t byte = value & 0x7F;
        value >>= 7;
        out.push_back(value != 0 ? byte | 0x80 : byte);
    } while (value != 0);
}

// Picks the width from the number of objects in the list, not from the index, so every index of a
// list has the same form. Index 200 is the single byte C8 in a list of 255 objects, but the varint
// C8 01 in a list of 256. A reader needs the list's object count to tell the two apart.
void objectIndex(std::vector<std::uint8_t>& out, std::uint32_t index, std::uint32_t objectCount) {
    if (objectCount < 256) {
        out.push_back(static_cast<std::uint8_t>(index));
    } else {
        varint(out, index);
    }
}

// Encodes one fixup group onto the end of m_out. It holds references to the output and the group,
// so it must not outlive them; encodeGroups builds it as a temporary and calls encode at once.
// fields writes the payload of one record, select writes which objects a set of records covers,
// and encode combines them as the group's kind asks.
struct GroupEncoder {
    std::vector<std::uint8_t>& m_out;
    const FixupGroup& m_group;
    std::uint64_t m_memberField;
    std::uint32_t m_objectCount;
    // Chooses which of the group's two record vectors is read: m_pointers when true, m_arrays when
    // false. The other vector is ignored, even when it has entries.
    bool m_pointers;

    std::size_t recordCount() const { return m_pointers ? m_group.m_pointers.size() : m_group.m_arrays.size(); }
    std::uint32_t objectOf(std::size_t record) const {
        return m_pointers ? m_group.m_pointers[record].m_object : m_group.m_arrays[record].m_object;
    }

    // Appends one record's payload without its object index. The output is a parameter, not always
    // m_out, because the shared kind first encodes into a scratch buffer to compare records. Each
    // group flag drops a field for all records of the group, so a reader must know the control
    // byte before it can split the payload.
    void fields(std::size_t record, std::vector<std::uint8_t>& out) const {
        if (!m_pointers) {
            const ArrayFixup& fixup = m_group.m_arrays[record];
            if (!m_group.m_noElement) {
                varint(out, fixup.m_elementCount);
            }
            varint(out, fixup.m_arrayOffset);
            return;
        }
        const PointerFixup& fixup = m_group.m_pointers[record];
        // Shifts the user fixup index up by one so that 0 can mean "none": -1 becomes 0, and index
        // 0 becomes 1.
        std::uint32_t user = fixup.m_userFixup < 0 ? 0 : static_cast<std::uint32_t>(fixup.m_userFixup) + 1;
        if (!m_group.m_noUserFixup) {
            varint(out, user);
        }
        // A record that uses a user fixup has no target object, list or offset in its payload. The
        // test looks at the record itself, not at m_noUserFixup, so in a group with that flag the
        // records need a negative m_userFixup for their target to be written.
        if (user == 0) {
            varint(out, fixup.m_targetObject);
            if (!m_group.m_sharedTargetList) {
                varint(out, fixup.m_targetList);
            }
            if (!m_group.m_noTargetOffset) {
                varint(out, fixup.m_targetOffset);
            }
        }
        if (!m_group.m_noElement) {
            varint(out, fixup.m_element);
        }
    }

    // Writes the set of objects the given records belong to, in one of four forms, then the
    // payloads in record order if withFields is set. The shared kind passes false because it has
    // already written the one payload its records have in common. Records are given by position in
    // the group, and objectOf turns them into object indices.
    void select(GroupKind kind, const std::vector<std::size_t>& records, bool withFields) {
        std::vector<std::uint32_t> objects;
        for (std::size_t record : records) {
            objects.push_back(objectOf(record));
        }
        switch (kind) {
            case GroupKind::kList:
                varint(m_out, objects.size());
                for (std::uint32_t object : objects) {
                    objectIndex(m_out, object, m_objectCount);
                }
                if (withFields) {
                    for (std::size_t record : records) {
                        fields(record, m_out);
                    }
                }
                break;
            // Lists the objects that have no record, which is shorter when nearly all have one.
            // With 5 objects and records for 0, 1, 3 and 4, it writes the count 1 and the index 2.
            // The object order of the records is not kept, so payloads line up with the remaining
            // objects only if the records are sorted by object.
            case GroupKind::kAllBut: {
                std::vector<std::uint32_t> leftOut;
                for (std::uint32_t object = 0; object < m_objectCount; ++object) {
                    if (std::find(objects.begin(), objects.end(), object) == objects.end()) {
                        leftOut.push_back(object);
                    }
                }
                varint(m_out, leftOut.size());
                for (std::uint32_t object : leftOut) {
                    objectIndex(m_out, object, m_objectCount);
                }
                if (withFields) {
                    for (std::size_t record : records) {
                        fields(record, m_out);
                    }
                }
                break;
            }
            case GroupKind::kMask: {
                // One bit per object, lowest bit first, rounded up to whole bytes: 10 objects take
                // (10 + 7) / 8 = 2 bytes, and object 9 is bit 1 of byte 1. The length is not
                // written, as it follows from the object count. Every object index must be below
                // m_objectCount, or the write falls outside the mask. As with the left-out list,
                // payloads need records sorted by object.
                std::vector<std::uint8_t> mask((m_objectCount + 7) / 8, 0);
                for (std::uint32_t object : objects) {
                    mask[object / 8] |= static_cast<std::uint8_t>(1u << (object % 8));
                }
                m_out.insert(m_out.end(), mask.begin(), mask.end());
                if (withFields) {
                    for (std::size_t record : records) {
                        fields(record, m_out);
                    }
                }
                break;
            }
            case GroupKind::kRange: {
                std::uint32_t start = objects.empty() ? 0 : objects[0];
                // The step comes from the first two objects alone, so the caller must choose this
                // kind only for evenly spaced, ascending objects. Objects 3, 5, 7 give start 3,
                // step 2, count 3. One object gets step 1, and an empty set becomes 0, 1, 0.
                std::uint32_t step = objects.size() > 1 ? objects[1] - objects[0] : 1;
                varint(m_out, start);
                varint(m_out, step);
                varint(m_out, objects.size());
                if (withFields) {
                    for (std::size_t record : records) {
                        fields(record, m_out);
                    }
                }
                break;
            }
            default:
                break;
        }
    }

    // Writes the control byte, the member field, the shared target list if there is one, and then
    // the records. This order matters: the control byte decides which of the later fields are
    // present.
    void encode() {
        // The kind takes the low three bits, since the flags start at 0x08. The three flags from
        // 0x10 up are set for pointer groups only; array groups leave those bits clear.
        std::uint8_t control = static_cast<std::uint8_t>(m_group.m_kind);
        control |= m_group.m_noElement ? 0x08 : 0;
        if (m_pointers) {
            control |= m_group.m_noUserFixup ? 0x10 : 0;
            control |= m_group.m_sharedTargetList ? 0x20 : 0;
            control |= m_group.m_noTargetOffset ? 0x40 : 0;
        }
        m_out.push_back(control);
        varint(m_out, m_memberField);
        // With a shared target list the value is written once here and left out of every payload.
        // It is taken from the first record, so all records of such a group must name the same
        // list.
        if (m_pointers && m_group.m_sharedTargetList) {
            varint(m_out, m_group.m_pointers.empty() ? 0 : m_group.m_pointers[0].m_targetList);
        }
        std::vector<std::size_t> all;
        for (std::size_t record = 0; record < recordCount(); ++record) {
            all.push_back(record);
        }
        switch (m_group.m_kind) {
            // Neither a count nor object indices are written. The group therefore needs exactly
            // one record for each object of the list, in object order.
            case GroupKind::kAll:
                for (std::size_t record : all) {
                    fields(record, m_out);
                }
                break;
            case GroupKind::kIndexed:
                varint(m_out, all.size());
                for (std::size_t record : all) {
                    // The index is left out when the list has a single object, as it could only be
                    // 0. Here it is a varint for any object count, unlike the one-byte form
                    // objectIndex uses for small lists.
                    if (m_objectCount != 1) {
                        varint(m_out, objectOf(record));
                    }
                    fields(record, m_out);
                }
                break;
            case GroupKind::kShared: {
                // Records with equal fields share one sub-group.
                std::vector<std::pair<std::vector<std::uint8_t>, std::vector<std::size_t>>> groups;
                // Compares records by their encoded payload, so fields dropped by the group's
                // flags do not keep two records apart. Groups stay in the order their payload was
                // first seen: payloads A, B, A on objects 0, 1, 2 give one sub-group for objects 0
                // and 2, then one for object 1.
                for (std::size_t record : all) {
                    std::vector<std::uint8_t> encoded;
                    fields(record, encoded);
                    auto found = std::find_if(groups.begin(), groups.end(),
                                              [&](const auto& group) { return group.first == encoded; });
                    if (found == groups.end()) {
                        groups.push_back({encoded, {record}});
                    } else {
                        found->second.push_back(record);
                    }
                }
                // Each sub-group is its kind byte, the common payload, then the objects. The
                // number of sub-groups is not written; it has to follow from the record count in
                // the list's header and the objects each sub-group covers.
                for (const auto& group : groups) {
                    m_out.push_back(static_cast<std::uint8_t>(m_group.m_subKind));
                    m_out.insert(m_out.end(), group.first.begin(), group.first.end());
                    select(m_group.m_subKind, group.second, false);
                }
                break;
            }
            default:
                select(m_group.m_kind, all, true);
                break;
        }
    }
};

// Counts single records, not groups, over all groups of one fixup section. write() uses it for
// both the file header totals and the per-list counts, which keeps the two in agreement.
std::uint32_t recordsOf(const std::vector<FixupGroup>& groups, bool pointers) {
    std::uint32_t count = 0;
    for (const FixupGroup& group : groups) {
        count += static_cast<std::uint32_t>(pointers ? group.m_pointers.size() : group.m_arrays.size());
    }
    return count;
}

// Joins the groups of one list without a separator or count. Member names are turned into record
// indices through the writer here, so all classes must be added before this runs.
std::vector<std::uint8_t> encodeGroups(const ClusterWriter& writer, const std::vector<FixupGroup>& groups,
                                       std::uint32_t objectCount, bool pointers) {
    std::vector<std::uint8_t> out;
    for (const FixupGroup& group : groups) {
        GroupEncoder{out, group, writer.memberFieldOf(group), objectCount, pointers}.encode();
    }
    return out;
}

// Returns 0 for anything but a fixed-size array, and that 0 is what goes into the member record.
// The null argument asks for the count without an object, which is possible because a fixed size
// belongs to the type.
std::uint32_t fixedCount(PClassDataMember* member) {
    PClassDataMemberArray* array = member->asArray();
    return array != nullptr && array->m_arrayKind == PClassDataMemberArray::kKindFixedSize
               ? array->getElementCount(nullptr)
               : 0;
}

// Copies the values of a live object into an image, for the class and then each of its parents. It
// calls itself for members that are classes, so the image ends up with one unit per plain value
// and can be byte-swapped correctly. objectStart is the address that corresponds to imageOffset in
// the image; basePointer is what the member descriptors measure from.
void imageMembers(PClassDescriptor* descriptor, const unsigned char* objectStart, const void* basePointer,
                  std::uint32_t imageOffset, FieldImage& image) {
    for (PClassDescriptor* walk = descriptor; walk != nullptr; walk = walk->m_parent) {
        for (PClassMember* entry = walk->m_dataMembers.first(); entry != nullptr; entry = walk->m_dataMembers.next(entry)) {
            auto* member = static_cast<PClassDataMember*>(entry);
            std::uint32_t kind = member->getArrayKind();
            // Leaves references, untyped members and arrays of the dynamic kind or any kind
            // numbered above it out of the image. Their bytes stay zero there, since a memory
            // address of this process would mean nothing in a file; such targets are described by
            // fixups instead.
            if (member->isByReference() || member->m_type == nullptr || kind >= PClassDataMemberArray::kKindDynamic) {
                continue;
            }
            auto* address = static_cast<const unsigned char*>(member->addressIn(const_cast<void*>(basePointer)));
            // Turns the live address into an image offset. For a nested object placed at image
            // offset 32 whose member lies 8 bytes past its start, the value goes to 40.
            std::uint32_t offset = imageOffset + static_cast<std::uint32_t>(address - objectStart);
            // fixedCount gives 0 for a plain member, which is raised to 1 so that single values
            // and arrays go through the same loop.
            std::uint32_t count = std::max<std::uint32_t>(1, fixedCount(member));
            PClassDescriptor* memberClass = member->m_type->asClassDescriptor();
            std::uint32_t width = member->m_type->m_size;
            for (std::uint32_t element = 0; element < count; ++element) {
                const unsigned char* value = address + std::uint64_t{element} * width;
                if (memberClass != nullptr) {
                    // The nested object gets its own start and base pointer, because its class may
                    // measure members from a base that is not its first byte.
                    imageMembers(memberClass, value, memberClass->basePointerOf(const_cast<unsigned char*>(value)),
                                 offset + element * width, image);
                    continue;
                }
                std::uint64_t halves[2] = {0, 0};
                std::memcpy(halves, value, std::min<std::uint32_t>(width, 16));
                image.set(offset + element * width, width, halves[0], halves[1]);
            }
        }
    }
}

}  // namespace

// Stores a field in the host's little-endian order and remembers its offset and width, so that
// bytes() can reverse it for a big-endian file. The image grows with zeros when the field ends
// past it. value supplies the first eight bytes and high the next eight. Units are matched by
// offset alone, so fields should not partly overlap.
void FieldImage::set(std::uint32_t offset, std::uint32_t width, std::uint64_t value, std::uint64_t high) {
    if (offset + width > m_bytes.size()) {
        m_bytes.resize(offset + width, 0);
    }
    std::uint64_t halves[2] = {value, high};
    std::memcpy(m_bytes.data() + offset, halves, width);
    // A field written again keeps one unit, so that it is swapped once.
    m_units.erase(std::remove_if(m_units.begin(), m_units.end(), [&](const Unit& unit) { return unit.m_offset == offset; }),
                  m_units.end());
    m_units.push_back({offset, width});
}

// Passes the float on by its bit pattern; a plain conversion to an integer would turn 1.5 into 1
// rather than 0x3FC00000.
void FieldImage::setFloat(std::uint32_t offset, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    set(offset, 4, bits);
}

void FieldImage::setDouble(std::uint32_t offset, double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    set(offset, 8, bits);
}

// Stores raw data without recording a unit, so it comes out the same in both byte orders. Text and
// data already in file order belong here; numbers belong in set.
void FieldImage::setBytes(std::uint32_t offset, const void* data, std::uint32_t size) {
    if (offset + size > m_bytes.size()) {
        m_bytes.resize(offset + size, 0);
    }
    // memcpy must not be given a null pointer even for a size of zero, so an empty block skips the
    // call.
    if (size != 0) {
        std::memcpy(m_bytes.data() + offset, data, size);
    }
}

// Works on a copy, so one image can be written in both orders. A four-byte field 0x01020304 is
// kept as 04 03 02 01; the big-endian copy has it reversed to 01 02 03 04.
std::vector<std::uint8_t> FieldImage::bytes(ByteOrder order) const {
    std::vector<std::uint8_t> out = m_bytes;
    if (order == ByteOrder::kBig) {
        for (const Unit& unit : m_units) {
            std::reverse(out.begin() + unit.m_offset, out.begin() + unit.m_offset + unit.m_width);
        }
    }
    return out;
}

ClusterWriter::ClusterWriter() = default;

// Adds the cluster header's class along with its parents and member classes. write() searches for
// it as "PClusterHeader" to place the header fields; when no class of that name is stored, only
// the five fields at fixed offsets are filled in.
void ClusterWriter::describeHeaderClasses() {
    addClassFromRuntime(Zizuz::PSerialization::PBinary::PClusterHeader::getStaticClassDescriptor());
}

// The order must match the header array in write(): a name's position here is the index of its
// value there. A new field has to be added to both at the same position.
const char* const kHeaderFieldNames[kHeaderFieldCount] = {
    "m_zizuzMarker",          "m_size",                   "m_packedNamespaceSize",   "m_platformID",
    "m_instanceListCount",    "m_arrayFixupSize",         "m_arrayFixupCount",       "m_pointerFixupSize",
    "m_pointerFixupCount",    "m_pointerArrayFixupSize",  "m_pointerArrayFixupCount", "m_pointersInArraysCount",
    "m_userFixupCount",       "m_userFixupDataSize",      "m_totalDataSize",         "m_headerClassInstanceCount",
    "m_headerClassChildCount", "m_physicsEngineID",       "m_indexBufferSize",       "m_vertexBufferSize",
    "m_maxTextureBufferSize"};

// Returns the first class of that name, or null. The pointer goes into m_classes, so it is invalid
// after another class is added.
const StoredClass* ClusterWriter::findClassConst(const std::string& name) const {
    for (const StoredClass& stored : m_classes) {
        if (stored.m_name == name) {
            return &stored;
        }
    }
    return nullptr;
}

StoredClass* ClusterWriter::findClass(const std::string& name) {
    for (StoredClass& stored : m_classes) {
        if (stored.m_name == name) {
            return &stored;
        }
    }
    return nullptr;
}

// A class of the same name is replaced in place, so its position, and with it the type indices
// that refer to it, stay the same. Its member count may change, which moves the member record
// indices of the classes behind it.
void ClusterWriter::addClass(const StoredClass& stored) {
    if (StoredClass* existing = findClass(stored.m_name)) {
        *existing = stored;
        return;
    }
    m_classes.push_back(stored);
}

// Stores a runtime class with everything it depends on and returns its name. A class already
// stored under that name is left untouched, so a description put in by hand beforehand wins. The
// same check ends the recursion when classes refer to each other.
std::string ClusterWriter::addClassFromRuntime(PClassDescriptor* descriptor) {
    std::string name = descriptor->displayName();
    if (findClass(name) != nullptr) {
        return name;
    }
    // Runs before the parent, sizes and member list are read from the descriptor below.
    PClassDescriptor::ensureInitialized(descriptor);
    StoredClass stored;
    stored.m_name = name;
    PClassDescriptor* parent = descriptor->m_parent;
    // The parent is added first and so gets a lower position. The engine's common base class is
    // not stored: a class directly below it keeps an unset parent, which write() turns into parent
    // position 0.
    if (parent != nullptr && parent != Zizuz::getPBaseClassDescriptor()) {
        stored.m_parent = addClassFromRuntime(parent);
    }
    stored.m_size = descriptor->m_size;
    // Keeps the low five flag bits only. Bit 0x4 among them later decides in write() whether a
    // list's children are recorded.
    stored.m_flags = descriptor->m_classFlags & 0x1F;
    stored.m_offsetFromParent = descriptor->m_offsetFromParent;
    stored.m_offsetToBase = descriptor->m_offsetToBase;
    stored.m_offsetToBaseInAllocatedBlock = descriptor->m_offsetToBaseInAllocatedBlock;
    // Reserve the position before the member classes are added behind it.
    m_classes.push_back(stored);
    // Members are collected in a local vector because adding a member's class can grow m_classes
    // and move its elements. For the same reason the entry is looked up again by name at the end
    // rather than held by pointer.
    std::vector<StoredMember> members;
    for (PClassMember* entry = descriptor->m_dataMembers.first(); entry != nullptr;
         entry = descriptor->m_dataMembers.next(entry)) {
        auto* member = static_cast<PClassDataMember*>(entry);
        if (member->m_type == nullptr) {
            continue;
        }
        StoredMember out;
        out.m_name = member->m_name;
        PClassDescriptor* memberClass = member->m_type->asClassDescriptor();
        // A member whose type is the class descriptor class itself is stored as a plain type name,
        // so the description of descriptors is not pulled into the file through it.
        if (memberClass != nullptr && memberClass != PClassDescriptor::getStaticClassDescriptor()) {
            out.m_type = addClassFromRuntime(memberClass);
            out.m_typeIsClass = true;
        } else {
            out.m_type = member->m_type->displayName();
            typeIndexOrAdd(out.m_type, false);
        }
        out.m_offset = member->m_offset;
        // A reference takes the size of a 64-bit pointer, whatever the size of the type it refers
        // to.
        out.m_elementSize = member->isByReference() ? 8 : member->m_type->m_size;
        // Clears the flag about who owns the name string, which concerns the descriptor in memory
        // and not the stored member.
        out.m_flags = member->m_flags & ~PClassMember::kFlagOwnsName;
        out.m_elementCount = fixedCount(member);
        members.push_back(out);
    }
    StoredClass* placed = findClass(name);
    placed->m_members = members;
    return name;
}

// Adds a plain type name once and returns its index. For a class it does nothing and its 0 is no
// index, because class indices depend on the final number of plain types; typeIndex gives those.
std::uint32_t ClusterWriter::typeIndexOrAdd(const std::string& name, bool isClass) {
    if (isClass) {
        return 0;
    }
    auto found = std::find(m_types.begin(), m_types.end(), name);
    if (found != m_types.end()) {
        return static_cast<std::uint32_t>(found - m_types.begin());
    }
    m_types.push_back(name);
    return static_cast<std::uint32_t>(m_types.size() - 1);
}

// Plain types come first in the numbering, then classes counted from one: with 10 plain types the
// first class is 11, and 10 itself is left for "no class". Adding another plain type moves all
// class indices up, so ask for them only once the types are complete. Unknown names give
// 0xFFFFFFFF.
std::uint32_t ClusterWriter::typeIndex(const std::string& name, bool isClass) const {
    if (isClass) {
        for (std::size_t index = 0; index < m_classes.size(); ++index) {
            if (m_classes[index].m_name == name) {
                return static_cast<std::uint32_t>(m_types.size() + index + 1);
            }
        }
        return 0xFFFFFFFFu;
    }
    auto found = std::find(m_types.begin(), m_types.end(), name);
    return found != m_types.end() ? static_cast<std::uint32_t>(found - m_types.begin()) : 0xFFFFFFFFu;
}

// Members are numbered through all classes in stored order, as write() lays out their records. If
// the first class has 3 members, the second member of the next class is 4. Only members declared
// by the named class are found, not those of its parents.
std::uint32_t ClusterWriter::memberRecordIndex(const std::string& className, const std::string& memberName) const {
    std::uint32_t index = 0;
    for (const StoredClass& stored : m_classes) {
        for (const StoredMember& member : stored.m_members) {
            if (stored.m_name == className && member.m_name == memberName) {
                return index;
            }
            ++index;
        }
    }
    return 0xFFFFFFFFu;
}

// The lowest bit tells how the member is named: clear for a member record index, set for an
// offset. Record 4 becomes 8 and offset 16 becomes 33. A member name, when given, takes precedence
// over m_member. The 64-bit product keeps large values from wrapping.
std::uint64_t ClusterWriter::memberFieldOf(const FixupGroup& group) const {
    if (!group.m_memberName.empty()) {
        return std::uint64_t{memberRecordIndex(group.m_memberClass, group.m_memberName)} * 2;
    }
    return group.m_memberByOffset ? std::uint64_t{group.m_member} * 2 + 1 : std::uint64_t{group.m_member} * 2;
}

// Measures from the base pointer, using the base offset of the class that declares the member,
// which can be a parent of descriptor. With m_offset 24 and m_offsetToBase 8 the result is 16. A
// name that is not found also gives 0, so the caller cannot tell it from a member at the base.
std::uint32_t ClusterWriter::memberOffsetFromBase(PClassDescriptor* descriptor, const char* name) {
    PClassDataMember* member = PClassDescriptor::findDataMember(descriptor, name);
    return member != nullptr ? member->m_offset - static_cast<std::uint32_t>(member->m_classDescriptor->m_offsetToBase)
                             : 0;
}

// Gives the offset within an image made by imageOf, which begins at the allocated block and not at
// the base pointer. A member 16 bytes from the base, in a class whose base lies 8 bytes into the
// block, is at 24.
std::uint32_t ClusterWriter::memberImageOffset(PClassDescriptor* descriptor, const char* name) {
    return static_cast<std::uint32_t>(descriptor->m_offsetToBaseInAllocatedBlock) + memberOffsetFromBase(descriptor, name);
}

// Steps back from the base pointer to the start of the block, so that image offset 0 is the first
// byte of the allocation. Unread members and padding are left at the image's initial contents.
FieldImage ClusterWriter::imageOf(PClassDescriptor* descriptor, const void* basePointer) {
    FieldImage image(descriptor->m_size);
    auto* objectStart = static_cast<const unsigned char*>(basePointer) - descriptor->m_offsetToBaseInAllocatedBlock;
    imageMembers(descriptor, objectStart, basePointer, 0, image);
    return image;
}

std::uint32_t ClusterWriter::addList(const InstanceList& list) {
    m_lists.push_back(list);
    return static_cast<std::uint32_t>(m_lists.size() - 1);
}

// Registers a plain type name right away, so that class indices taken afterwards through typeIndex
// already count it.
void ClusterWriter::addUserFixup(const UserFixup& fixup) {
    if (!fixup.m_typeIsClass) {
        typeIndexOrAdd(fixup.m_type, false);
    }
    m_userFixups.push_back(fixup);
}

// Adds a user fixup whose data is a type's name with a closing zero byte, and returns its index
// for use as a pointer fixup's m_userFixup. The reference type counts as a class only if
// PClassDescriptor has itself been stored; otherwise it goes into the plain type table.
std::uint32_t ClusterWriter::addTypeNameFixup(const std::string& referenceType, const std::string& typeName) {
    UserFixup fixup;
    fixup.m_type = referenceType;
    fixup.m_typeIsClass = referenceType == "PClassDescriptor" && findClass(referenceType) != nullptr;
    fixup.m_data.assign(typeName.begin(), typeName.end());
    fixup.m_data.push_back(0);
    addUserFixup(fixup);
    return static_cast<std::uint32_t>(m_userFixups.size() - 1);
}

// Builds the sections in memory first, because the header at the front holds their sizes and
// counts, and then appends them in file order. The writer is not changed: names missing from
// m_types go into the local copy, so the same writer can be written again in either byte order.
std::vector<std::uint8_t> ClusterWriter::write(ByteOrder order, ClusterLayout* layout) const {
    ClusterLayout where;
    // Section 2 first: its size goes into the header.
    std::vector<std::string> types = m_types;
    std::map<std::string, std::uint32_t> stringOffsets;
    std::vector<std::uint8_t> strings;
    // Stores each distinct string once and returns its offset in the string block. After "ab" at 0
    // the next new string starts at 3, behind the closing zero.
    auto stringOf = [&](const std::string& text) {
        auto found = stringOffsets.find(text);
        if (found != stringOffsets.end()) {
            return found->second;
        }
        auto offset = static_cast<std::uint32_t>(strings.size());
        strings.insert(strings.end(), text.begin(), text.end());
        strings.push_back(0);
        stringOffsets[text] = offset;
        return offset;
    };
    // Positions count from one, so 0 can stand for "no such class" in parent and list records.
    auto classPosition = [&](const std::string& name) -> std::uint32_t {
        for (std::size_t index = 0; index < m_classes.size(); ++index) {
            if (m_classes[index].m_name == name) {
                return static_cast<std::uint32_t>(index + 1);
            }
        }
        return 0;
    };
    // Adds an unknown plain type to the local table. This would shift every class index already
    // handed out, which is why the loops below call it once for its effect alone before any result
    // is kept. A class that is not stored yields the bare type count.
    auto indexOfType = [&](const std::string& name, bool isClass) -> std::uint32_t {
        if (isClass) {
            return static_cast<std::uint32_t>(types.size()) + classPosition(name);
        }
        auto found = std::find(types.begin(), types.end(), name);
        if (found == types.end()) {
            types.push_back(name);
            return static_cast<std::uint32_t>(types.size() - 1);
        }
        return static_cast<std::uint32_t>(found - types.begin());
    };
    // Every type name used anywhere is in the type table before class indices are taken.
    for (const StoredClass& stored : m_classes) {
        for (const StoredMember& member : stored.m_members) {
            indexOfType(member.m_type, member.m_typeIsClass);
        }
    }
    for (const UserFixup& fixup : m_userFixups) {
        indexOfType(fixup.m_type, fixup.m_typeIsClass);
    }
    for (const InstanceList& list : m_lists) {
        for (const InstanceList::Child& child : list.m_children) {
            indexOfType(child.m_type, child.m_typeIsClass);
        }
    }
    Output names(order);
    std::vector<std::uint32_t> typeNames;
    for (const std::string& type : types) {
        typeNames.push_back(stringOf(type));
    }
    std::vector<std::uint8_t> defaults;
    std::vector<std::uint32_t> classWords;
    std::vector<std::uint32_t> memberWords;
    for (const StoredClass& stored : m_classes) {
        std::uint32_t defaultsField = 0;
        if (stored.m_hasDefaults) {
            // The offset is stored plus one, so that 0 means the class has no defaults: the first
            // defaults block is written as 1.
            defaultsField = static_cast<std::uint32_t>(defaults.size()) + 1;
            FieldImage image = stored.m_defaults;
            // The image is grown to the class size but not cut, because shortening it could leave
            // recorded units past its end for bytes() to reverse. Only the first m_size bytes are
            // then taken.
            image.resize(std::max(image.size(), stored.m_size));
            std::vector<std::uint8_t> bytes = image.bytes(order);
            defaults.insert(defaults.end(), bytes.begin(), bytes.begin() + stored.m_size);
        }
        // Nine words per class, matching the 36 bytes counted in namespaceSize. The size word
        // keeps 28 bits for the size and the top four for m_sizeHighBits: size 0x40 with high bits
        // 1 is 0x10000040.
        std::uint32_t words[9] = {classPosition(stored.m_parent),
                                  (stored.m_size & 0x0FFFFFFF) | (stored.m_sizeHighBits << 28),
                                  stringOf(stored.m_name),
                                  static_cast<std::uint32_t>(stored.m_members.size()),
                                  static_cast<std::uint32_t>(stored.m_offsetFromParent),
                                  static_cast<std::uint32_t>(stored.m_offsetToBase),
                                  static_cast<std::uint32_t>(stored.m_offsetToBaseInAllocatedBlock),
                                  stored.m_flags,
                                  defaultsField};
        classWords.insert(classWords.end(), words, words + 9);
        for (const StoredMember& member : stored.m_members) {
            // Six words per member. Their order over all classes is the numbering
            // memberRecordIndex returns, so changing one means changing the other.
            std::uint32_t memberRecord[6] = {stringOf(member.m_name), indexOfType(member.m_type, member.m_typeIsClass),
                                             member.m_offset,         member.m_elementSize,
                                             member.m_flags,          member.m_elementCount};
            memberWords.insert(memberWords.end(), memberRecord, memberRecord + 6);
        }
    }
    std::uint32_t typeCount = static_cast<std::uint32_t>(types.size());
    std::uint32_t classCount = static_cast<std::uint32_t>(m_classes.size());
    std::uint32_t memberCount = static_cast<std::uint32_t>(memberWords.size() / 6);
    // The 32 bytes are the eight head words; then 4 bytes per type, 36 per class and 24 per
    // member. Two types, one class and three members make 32 + 8 + 36 + 72 = 148, plus strings and
    // defaults. No padding is added, so this must follow any change to the records.
    std::uint32_t namespaceSize = 32 + 4 * typeCount + 36 * classCount + 24 * memberCount +
                                  static_cast<std::uint32_t>(strings.size() + defaults.size());

    // Per-list sections.
    std::uint32_t arrayFixups = 0, pointerFixups = 0, pointerArrayFixups = 0, slots = 0, totalData = 0;
    std::vector<std::uint8_t> arraySection, pointerSection, pointerArraySection;
    std::vector<std::uint32_t> childCounts;
    std::vector<std::uint32_t> childWords;
    for (const InstanceList& list : m_lists) {
        arrayFixups += recordsOf(list.m_arrayFixups, false);
        pointerFixups += recordsOf(list.m_pointerFixups, true);
        pointerArrayFixups += recordsOf(list.m_pointerArrayFixups, false);
        slots += list.m_pointersInArrays;
        totalData += list.m_arrays.size();
        for (const FieldImage& object : list.m_objects) {
            totalData += object.size();
        }
        auto append = [](std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& from) {
            to.insert(to.end(), from.begin(), from.end());
        };
        // Each section holds the lists' groups in list order with nothing between them. m_count is
        // the caller's figure and is not compared with m_objects here, yet it sets the index width
        // and mask length, so the two have to agree.
        append(arraySection, encodeGroups(*this, list.m_arrayFixups, list.m_count, false));
        append(pointerSection, encodeGroups(*this, list.m_pointerFixups, list.m_count, true));
        append(pointerArraySection, encodeGroups(*this, list.m_pointerArrayFixups, list.m_count, false));
        std::uint32_t position = classPosition(list.m_class);
        // Flag 0x4 in the stored class marks the lists whose children are recorded. The position
        // counts from one, hence the - 1, and 0 must be ruled out first.
        bool headerClass = position != 0 && (m_classes[position - 1].m_flags & 0x4) != 0;
        // Children of other lists, or of lists with a zero count, are dropped. A marked list
        // without children still adds a count of 0, so that the counts stay in step with the
        // marked lists.
        if (headerClass && list.m_count != 0) {
            childCounts.push_back(static_cast<std::uint32_t>(list.m_children.size()));
            for (const InstanceList::Child& child : list.m_children) {
                std::uint32_t words[4] = {indexOfType(child.m_type, child.m_typeIsClass), child.m_offset, child.m_flags,
                                          child.m_count};
                childWords.insert(childWords.end(), words, words + 4);
            }
        }
    }
    std::vector<std::uint8_t> userData;
    std::vector<std::uint32_t> userWords;
    for (const UserFixup& fixup : m_userFixups) {
        // Type, length and offset into the joined user data. Blocks of 5 and 3 bytes get offsets 0
        // and 5.
        std::uint32_t words[3] = {indexOfType(fixup.m_type, fixup.m_typeIsClass),
                                  static_cast<std::uint32_t>(fixup.m_data.size()),
                                  static_cast<std::uint32_t>(userData.size())};
        userWords.insert(userWords.end(), words, words + 3);
        userData.insert(userData.end(), fixup.m_data.begin(), fixup.m_data.end());
    }
    // The header holds the size of the largest single texture image, not their sum; 100, 400 and
    // 200 bytes give 400.
    std::uint32_t maxTexture = 0;
    for (const auto& image : m_textureImages) {
        maxTexture = std::max(maxTexture, static_cast<std::uint32_t>(image.size()));
    }

    Output out(order);
    // Section 1: the header, each value where the stored description of the
    // header classes places it, then its extension.
    std::uint32_t header[kHeaderFieldCount] = {Zizuz::PSerialization::PBinary::kZizuzMarker,
                                               m_headerSize,
                                               namespaceSize,
                                               m_platformID,
                                               static_cast<std::uint32_t>(m_lists.size()),
                                               static_cast<std::uint32_t>(arraySection.size()),
                                               arrayFixups,
                                               static_cast<std::uint32_t>(pointerSection.size()),
                                               pointerFixups,
                                               static_cast<std::uint32_t>(pointerArraySection.size()),
                                               pointerArrayFixups,
                                               slots,
                                               static_cast<std::uint32_t>(m_userFixups.size()),
                                               static_cast<std::uint32_t>(userData.size()),
                                               m_totalDataSize != 0 ? m_totalDataSize : totalData,
                                               static_cast<std::uint32_t>(childCounts.size()),
                                               static_cast<std::uint32_t>(childWords.size() / 4),
                                               m_physicsEngineID,
                                               static_cast<std::uint32_t>(m_indexData.size()),
                                               static_cast<std::uint32_t>(m_vertexData.size()),
                                               maxTexture};
    // At least 84 bytes, four for each of the 21 header fields, so that the fixed offsets below
    // fit even when a smaller header size was set. The result is brought to m_headerSize
    // afterwards.
    FieldImage headerImage(std::max<std::uint32_t>(m_headerSize, 84));
    // Read at their fixed offsets before any description is known.
    for (std::uint32_t field : {0u, 1u, 2u, 3u, 17u}) {
        headerImage.set(field * 4, 4, header[field]);
    }
    // Signed and 64 bits wide, because the offsets added to it may be negative; the range check on
    // each field then works without wrapping.
    std::int64_t origin = 0;
    // Goes from the header class up through its stored parents, adjusting origin at each level, so
    // fields declared by a parent are placed as well. A changed description of the header classes
    // moves the fields in the file accordingly.
    for (const StoredClass* level = findClassConst("PClusterHeader"); level != nullptr;
         level = level->m_parent.empty() ? nullptr : findClassConst(level->m_parent)) {
        if (level == findClassConst("PClusterHeader")) {
            origin = level->m_offsetToBaseInAllocatedBlock - level->m_offsetToBase;
        }
        for (const StoredMember& member : level->m_members) {
            auto named = std::find(std::begin(kHeaderFieldNames), std::end(kHeaderFieldNames), member.m_name);
            std::int64_t at = origin + member.m_offset;
            // Members with unknown names, or whose four bytes would fall outside the header, are
            // passed over. set is thereby kept from growing the image.
            if (named != std::end(kHeaderFieldNames) && at >= 0 && at + 4 <= headerImage.size()) {
                headerImage.set(static_cast<std::uint32_t>(at), 4, header[named - std::begin(kHeaderFieldNames)]);
            }
        }
        origin += level->m_offsetFromParent;
    }
    std::vector<std::uint8_t> headerBytes = headerImage.bytes(order);
    // Cuts or zero-fills to the exact size the header states, since the next section starts right
    // behind it.
    headerBytes.resize(m_headerSize);
    out.bytes(headerBytes);
    // Section 2.
    where.m_namespace = out.size();
    // The first word goes through u32 like the rest, so its bytes are 04 03 02 01 in a
    // little-endian file and 01 02 03 04 in a big-endian one.
    std::uint32_t head[8] = {0x01020304,  namespaceSize, typeCount, classCount, memberCount,
                             static_cast<std::uint32_t>(strings.size()), m_reserved,
                             static_cast<std::uint32_t>(defaults.size())};
    for (std::uint32_t word : head) {
        out.u32(word);
    }
    where.m_typeRecords = out.size();
    for (std::uint32_t word : typeNames) {
        out.u32(word);
    }
    where.m_classRecords = out.size();
    for (std::uint32_t word : classWords) {
        out.u32(word);
    }
    where.m_memberRecords = out.size();
    for (std::uint32_t word : memberWords) {
        out.u32(word);
    }
    where.m_strings = out.size();
    out.bytes(strings);
    out.bytes(defaults);
    // Section 3.
    where.m_listHeaders = out.size();
    for (const InstanceList& list : m_lists) {
        std::uint32_t objectsSize = 0;
        for (const FieldImage& object : list.m_objects) {
            objectsSize += object.size();
        }
        // Nine words per list. The second size is that of the objects and the third that of the
        // arrays; the first is their sum. Objects of 48 and 48 bytes with 20 bytes of arrays give
        // 116, 96, 20.
        std::uint32_t words[9] = {classPosition(list.m_class),
                                  list.m_count,
                                  objectsSize + list.m_arrays.size(),
                                  objectsSize,
                                  list.m_arrays.size(),
                                  list.m_pointersInArrays,
                                  recordsOf(list.m_arrayFixups, false),
                                  recordsOf(list.m_pointerFixups, true),
                                  recordsOf(list.m_pointerArrayFixups, false)};
        for (std::uint32_t word : words) {
            out.u32(word);
        }
    }
    // Section 4.
    where.m_listData = out.size();
    // The objects of a list lie back to back with its array data right behind them, in the order
    // of the list headers. No padding is added, so an object's place follows from the sizes before
    // it.
    for (const InstanceList& list : m_lists) {
        for (const FieldImage& object : list.m_objects) {
            out.bytes(object.bytes(order));
        }
        out.bytes(list.m_arrays.bytes(order));
    }
    // Sections 5 to 11.
    where.m_userData = out.size();
    // From here on the order differs from the one the data was built in: user fixups and children
    // come first, then the pointer array, pointer and array fixups.
    out.bytes(userData);
    where.m_userRecords = out.size();
    for (std::uint32_t word : userWords) {
        out.u32(word);
    }
    where.m_childCounts = out.size();
    for (std::uint32_t word : childCounts) {
        out.u32(word);
    }
    where.m_childRecords = out.size();
    for (std::uint32_t word : childWords) {
        out.u32(word);
    }
    where.m_pointerArrayFixups = out.size();
    out.bytes(pointerArraySection);
    where.m_pointerFixups = out.size();
    out.bytes(pointerSection);
    where.m_arrayFixups = out.size();
    out.bytes(arraySection);
    // Sections 12 to 14.
    where.m_gpuData = out.size();
    // Index, vertex and texture data is copied without swapping, so it must already be in the
    // file's byte order. The header gives the sizes of the first two, but only the largest size
    // for textures.
    out.bytes(m_indexData);
    out.bytes(m_vertexData);
    for (const auto& image : m_textureImages) {
        out.bytes(image);
    }
    where.m_end = out.size();
    // The layout is optional. It holds the start of each section, which lets a caller find a word
    // to read or change with readU32 and patchU32.
    if (layout != nullptr) {
        *layout = where;
    }
    return out.m_bytes;
}

// Takes a copy and shortens it. The smaller of the two sizes is used, so a size past the end
// returns the data unchanged instead of adding zeros.
std::vector<std::uint8_t> truncated(std::vector<std::uint8_t> bytes, std::size_t size) {
    bytes.resize(std::min(size, bytes.size()));
    return bytes;
}

// Overwrites four bytes in place; offset + 4 must not pass the end, as nothing is checked or
// grown. Shifts do the splitting, so the host's own byte order plays no part: 0x11223344 is
// written 44 33 22 11 for little and 11 22 33 44 for big.
void patchU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value, ByteOrder order) {
    for (int index = 0; index < 4; ++index) {
        int shift = order == ByteOrder::kLittle ? index * 8 : (3 - index) * 8;
        bytes[offset + index] = static_cast<std::uint8_t>(value >> shift);
    }
}

// The inverse of patchU32, with the same demand on the offset. Each byte is widened to 32 unsigned
// bits before shifting; as a plain int, a byte of 0x80 or more shifted by 24 would reach the sign
// bit.
std::uint32_t readU32(const std::vector<std::uint8_t>& bytes, std::size_t offset, ByteOrder order) {
    std::uint32_t value = 0;
    for (int index = 0; index < 4; ++index) {
        int shift = order == ByteOrder::kLittle ? index * 8 : (3 - index) * 8;
        value |= std::uint32_t{bytes[offset + index]} << shift;
    }
    return value;
}

// Inverts all eight bits, so the byte is certain to change whatever it held: 0F becomes F0. A
// second call restores it. The offset must be inside the data.
void flipByte(std::vector<std::uint8_t>& bytes, std::size_t offset) {
    bytes[offset] = static_cast<std::uint8_t>(~bytes[offset]);
}

}  // namespace ZizuzTools
