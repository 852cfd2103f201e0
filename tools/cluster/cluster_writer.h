// A writer of cluster files: stored classes and members, instance lists of
// objects written field by field, every fix-up kind with a chosen group
// encoding, user fix-ups, header-class children, GPU data, in either byte
// order; and the damage that failure tests need.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Zizuz {
class PClassDescriptor;
}

namespace ZizuzTools {

enum class ByteOrder { kLittle, kBig };

// The names of the header's 21 values in the order of their file offsets
// (value i at byte 4 x i of this program's 84-byte header).
constexpr std::uint32_t kHeaderFieldCount = 21;
extern const char* const kHeaderFieldNames[kHeaderFieldCount];

// A byte image whose numbers are kept as fields, so that it can be written
// in either byte order; bytes outside fields are written as they are.
class FieldImage {
public:
    explicit FieldImage(std::uint32_t size = 0) : m_bytes(size, 0) {}

    void resize(std::uint32_t size) { m_bytes.resize(size, 0); }
    // A number of width 1, 2, 4, 8 or 16 bytes (16: low half then high half).
    void set(std::uint32_t offset, std::uint32_t width, std::uint64_t value, std::uint64_t high = 0);
    void setFloat(std::uint32_t offset, float value);
    void setDouble(std::uint32_t offset, double value);
    // Bytes written unswapped (texts, raw payloads).
    void setBytes(std::uint32_t offset, const void* data, std::uint32_t size);
    std::uint32_t size() const { return static_cast<std::uint32_t>(m_bytes.size()); }
    // The image in the given order.
    std::vector<std::uint8_t> bytes(ByteOrder order) const;

    std::vector<std::uint8_t> m_bytes;
    struct Unit {
        std::uint32_t m_offset;
        std::uint32_t m_width;
    };
    std::vector<Unit> m_units;
};

struct StoredMember {
    std::string m_name;
    // A type name ("PUInt32") or, with m_typeIsClass, a stored class name.
    std::string m_type;
    bool m_typeIsClass = false;
    std::uint32_t m_offset = 0;
    std::uint32_t m_elementSize = 0;
    std::uint32_t m_flags = 0;
    std::uint32_t m_elementCount = 0;
};

struct StoredClass {
    std::string m_name;
    std::string m_parent;  // empty: none
    std::uint32_t m_size = 0;
    // Written into bits 28-31 of the size field, which readers ignore.
    std::uint32_t m_sizeHighBits = 0;
    std::uint32_t m_flags = 0;
    std::int32_t m_offsetFromParent = 0;
    std::int32_t m_offsetToBase = 0;
    std::int32_t m_offsetToBaseInAllocatedBlock = 0;
    std::vector<StoredMember> m_members;
    bool m_hasDefaults = false;
    FieldImage m_defaults;
};

// The group encodings of packed fix-ups.
enum class GroupKind : std::uint8_t { kAll = 0, kShared = 1, kList = 2, kAllBut = 3, kMask = 4, kIndexed = 5, kRange = 6 };

struct ArrayFixup {
    std::uint32_t m_object = 0;
    std::uint32_t m_elementCount = 0;
    std::uint32_t m_arrayOffset = 0;
};

struct PointerFixup {
    std::uint32_t m_object = 0;
    std::uint32_t m_targetObject = 0;
    std::uint32_t m_targetList = 0;
    std::uint32_t m_targetOffset = 0;
    std::uint32_t m_element = 0;
    // Position of a user fix-up, or -1 for an object target.
    std::int32_t m_userFixup = -1;
};

// One group: a member (by record position or by byte offset), the records,
// and how they are encoded. kShared groups split into sub-groups of equal
// fields, each selecting its objects with m_subKind.
struct FixupGroup {
    std::uint32_t m_member = 0;
    bool m_memberByOffset = false;
    // When set, the member record of this class and member, found when the
    // file is written (so that classes may still change after the group is made).
    std::string m_memberClass;
    std::string m_memberName;
    GroupKind m_kind = GroupKind::kIndexed;
    GroupKind m_subKind = GroupKind::kList;
    // Leave the element field out (it is 0 for every record).
    bool m_noElement = false;
    // Pointer groups: leave out the user fix-up field, give the target list once, leave out the target offset.
    bool m_noUserFixup = false;
    bool m_sharedTargetList = false;
    bool m_noTargetOffset = false;
    std::vector<ArrayFixup> m_arrays;
    std::vector<PointerFixup> m_pointers;
};

struct InstanceList {
    std::string m_class;
    std::uint32_t m_count = 0;
    // m_count objects of the stored class size, or one header object with its payload.
    std::vector<FieldImage> m_objects;
    FieldImage m_arrays;
    std::uint32_t m_pointersInArrays = 0;
    std::vector<FixupGroup> m_arrayFixups;
    std::vector<FixupGroup> m_pointerArrayFixups;
    std::vector<FixupGroup> m_pointerFixups;
    // Header classes: the payload children.
    struct Child {
        std::string m_type;
        bool m_typeIsClass = false;
        std::uint32_t m_offset = 0;
        std::uint32_t m_flags = 0;
        std::uint32_t m_count = 0;
    };
    std::vector<Child> m_children;
};

struct UserFixup {
    std::string m_type;
    bool m_typeIsClass = false;
    std::vector<std::uint8_t> m_data;
};

// Where the sections of a written file begin.
struct ClusterLayout {
    std::uint32_t m_namespace = 0;
    std::uint32_t m_typeRecords = 0;
    std::uint32_t m_classRecords = 0;
    std::uint32_t m_memberRecords = 0;
    std::uint32_t m_strings = 0;
    std::uint32_t m_listHeaders = 0;
    std::uint32_t m_listData = 0;
    std::uint32_t m_userData = 0;
    std::uint32_t m_userRecords = 0;
    std::uint32_t m_childCounts = 0;
    std::uint32_t m_childRecords = 0;
    std::uint32_t m_pointerArrayFixups = 0;
    std::uint32_t m_pointerFixups = 0;
    std::uint32_t m_arrayFixups = 0;
    std::uint32_t m_gpuData = 0;
    std::uint32_t m_end = 0;
};

class ClusterWriter {
public:
    ClusterWriter();

    // The stored header's description: the three header classes of the
    // running program, in the registration order of their members.
    void describeHeaderClasses();
    // A stored class from a class of the running program (and, behind it,
    // its parents and the classes of its embedded members). Returns its name.
    std::string addClassFromRuntime(Zizuz::PClassDescriptor* descriptor);
    void addClass(const StoredClass& stored);
    StoredClass* findClass(const std::string& name);
    const StoredClass* findClassConst(const std::string& name) const;
    // Position of a member record over all classes (for fix-ups by index).
    std::uint32_t memberRecordIndex(const std::string& className, const std::string& memberName) const;
    // Type index of a type or class name.
    std::uint32_t typeIndex(const std::string& name, bool isClass) const;
    // The group's member field as the file stores it: m = 2 x record or 2 x offset + 1.
    std::uint64_t memberFieldOf(const FixupGroup& group) const;

    // Where a member of the class or an ancestor lies: from the object's base
    // pointer (the offset form of a fix-up's member field), and from the first
    // byte of an object image.
    static std::uint32_t memberOffsetFromBase(Zizuz::PClassDescriptor* descriptor, const char* name);
    static std::uint32_t memberImageOffset(Zizuz::PClassDescriptor* descriptor, const char* name);
    // An object image of a live object, its scalar members field by field.
    static FieldImage imageOf(Zizuz::PClassDescriptor* descriptor, const void* basePointer);
    std::uint32_t addList(const InstanceList& list);
    void addUserFixup(const UserFixup& fixup);
    // A user fix-up that names a type ("PType" or "PClassDescriptor").
    std::uint32_t addTypeNameFixup(const std::string& referenceType, const std::string& typeName);

    std::vector<std::uint8_t> write(ByteOrder order, ClusterLayout* layout = nullptr) const;

    std::vector<StoredClass> m_classes;
    std::vector<std::string> m_types;
    std::vector<InstanceList> m_lists;
    std::vector<UserFixup> m_userFixups;
    std::uint32_t m_headerSize = 84;
    std::uint32_t m_platformID = 0x44583131;
    std::uint32_t m_physicsEngineID = 0;
    std::vector<std::uint8_t> m_indexData;
    std::vector<std::uint8_t> m_vertexData;
    std::vector<std::vector<std::uint8_t>> m_textureImages;
    // The packed namespace's reserved word and the header fields readers ignore.
    std::uint32_t m_reserved = 0;
    std::uint32_t m_totalDataSize = 0;

private:
    std::uint32_t typeIndexOrAdd(const std::string& name, bool isClass);
};

// Damage for failure tests.
std::vector<std::uint8_t> truncated(std::vector<std::uint8_t> bytes, std::size_t size);
// Writes a u32 in the given order at offset.
void patchU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value, ByteOrder order);
std::uint32_t readU32(const std::vector<std::uint8_t>& bytes, std::size_t offset, ByteOrder order);
// Inverts every bit of one byte.
void flipByte(std::vector<std::uint8_t>& bytes, std::size_t offset);

}  // namespace ZizuzTools
