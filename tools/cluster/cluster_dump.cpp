// The dump of a cluster file: a bounded walk of the stored tables, then the
// objects as the reader loads them.
#include "tools/cluster/cluster_dump.h"

#include <cinttypes>
#include <cstring>
#include <string>

#include "engine/core/child_class_visitor.h"
#include "engine/core/class_data_member.h"
#include "engine/core/class_data_member_array.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/engine_string.h"
#include "engine/core/instance_list.h"
#include "engine/core/result.h"
#include "engine/core/type.h"
#include "engine/serialization/cluster_format.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "tools/cluster/cluster_writer.h"

namespace ZizuzTools {
namespace {

using namespace Zizuz;
namespace Binary = Zizuz::PSerialization::PBinary;

// Prints a cluster file twice over: first the raw tables as they lie in the bytes, then the
// objects after the real reader has loaded them. The first pass goes through a small view that
// reads 32-bit words in the file's byte order, and checks table bounds before walking them. The
// second pass uses the loaded class descriptors to print each object member by member, calling
// itself for embedded classes. Pointers are described by where they lead and not followed, so
// objects that point at each other cannot cause endless recursion.
class Reader {
public:
    Reader(const std::vector<std::uint8_t>& bytes, bool big) : m_bytes(bytes), m_big(big) {}
    // The sum is made in 64 bits, so offsets and sizes taken from 32-bit fields cannot wrap round.
    // A range that ends exactly at the end of the file passes.
    bool has(std::uint64_t offset, std::uint64_t size) const { return offset + size <= m_bytes.size(); }
    std::uint32_t u32(std::uint64_t offset) const {
        return readU32(m_bytes, offset, m_big ? ByteOrder::kBig : ByteOrder::kLittle);
    }
    // Held by reference, so the vector must outlive the reader.
    const std::vector<std::uint8_t>& m_bytes;
    bool m_big;
};

// Offsets count from the start of the string area. A name ends at its zero byte or at the end of
// the area, whichever comes first. The bytes are indexed directly, so the caller must already have
// checked that the area lies inside the file.
std::string nameIn(const Reader& reader, std::uint64_t strings, std::uint32_t size, std::uint32_t offset) {
    if (offset >= size) {
        return "<bad name>";
    }
    std::string name;
    for (std::uint64_t at = strings + offset; at < strings + size && reader.m_bytes[at] != 0; ++at) {
        name.push_back(static_cast<char>(reader.m_bytes[at]));
    }
    return name;
}

// Picks the format by the type's display name first and by its size after that, so a type with an
// unlisted name still prints, as an unsigned number or as hex.
void printScalar(std::FILE* out, PType* type, const unsigned char* value) {
    const char* name = type->displayName();
    auto is = [&](const char* other) { return std::strcmp(name, other) == 0; };
    if (is("float")) {
        float number;
        std::memcpy(&number, value, 4);
        std::fprintf(out, "%g", number);
    } else if (is("double")) {
        double number;
        std::memcpy(&number, value, 8);
        std::fprintf(out, "%g", number);
    } else if (is("PChar") || is("PInt16") || is("PInt32") || is("PInt64")) {
        // Starts at zero because a narrow type fills only the low bytes; the upper ones would
        // otherwise be garbage.
        std::int64_t number = 0;
        std::memcpy(&number, value, type->m_size);
        std::uint32_t bits = type->m_size * 8;
        if (bits < 64) {
            std::uint64_t sign = std::uint64_t{1} << (bits - 1);
            // Extends the sign by flipping the sign bit and subtracting it. For the byte 0xff,
            // 0xff ^ 0x80 = 0x7f, and 0x7f - 0x80 = -1; for 0x05, 0x85 - 0x80 = 5.
            number = static_cast<std::int64_t>((static_cast<std::uint64_t>(number) ^ sign) - sign);
        }
        std::fprintf(out, "%" PRId64, number);
    } else if (type->m_size <= 8) {
        std::uint64_t number = 0;
        std::memcpy(&number, value, type->m_size);
        std::fprintf(out, "%" PRIu64, number);
    } else {
        std::fprintf(out, "0x");
        // Goes from the last byte to the first, so a little-endian value reads as one number with
        // its highest digits in front.
        for (std::uint32_t byte = type->m_size; byte > 0; --byte) {
            std::fprintf(out, "%02x", value[byte - 1]);
        }
    }
}

// Declared ahead because printElements and printMember call it, and it calls printMember in turn.
void printObject(std::FILE* out, PCluster& cluster, PClassDescriptor* descriptor, void* basePointer, int indent);

// Where a pointer leads: an object of the cluster (its list, its index and,
// inside it, the byte), a type, or somewhere else.
std::string describePointer(PCluster& cluster, PType* type, void* target) {
    if (target == nullptr) {
        return "null";
    }
    char text[256];
    PInstanceList* list = cluster.findInstanceList(target);
    if (list != nullptr) {
        // The list's number is its place in the cluster's chain, counted from zero by walking up
        // to it.
        std::uint32_t position = 0;
        for (PInstanceList* walk = cluster.m_instanceLists.first(); walk != nullptr && walk != list;
             walk = cluster.m_instanceLists.next(walk)) {
            ++position;
        }
        std::uint32_t size = list->instanceSize();
        auto byte = static_cast<std::uint64_t>(static_cast<unsigned char*>(target) - list->m_data);
        // With instances of 48 bytes, a target 100 bytes in is object 2, byte 4. A size of zero
        // would divide by zero, so it gives object 0, byte 0.
        std::uint32_t index = size != 0 ? static_cast<std::uint32_t>(byte / size) : 0;
        std::uint64_t inside = size != 0 ? byte % size : 0;
        // Lists of header classes are not split by instance size: the whole list counts as object
        // 0 and the byte is measured from the start of its data.
        if (list->m_class->hasFlag(PClassDescriptor::kFlagHeader)) {
            index = 0;
            inside = byte;
        }
        int length = std::snprintf(text, sizeof(text), "-> %s object in this cluster (list %u #%u", list->m_class->displayName(),
                                   position, index);
        if (inside != 0) {
            std::snprintf(text + length, sizeof(text) - length, ", byte %llu)", static_cast<unsigned long long>(inside));
        } else {
            std::snprintf(text + length, sizeof(text) - length, ")");
        }
        return text;
    }
    // The target is in no instance list, so only the member's declared type tells what it is.
    // These two types mean that it points at a type, which makes the cast valid.
    if (type == PClassDescriptor::getStaticClassDescriptor() || type == getPTypeType()) {
        return std::string("-> class ") + static_cast<PType*>(target)->displayName();
    }
    // Types that are not classes may bring a function that names their targets. If it fails or
    // yields no name, the target is reported as outside the cluster.
    if (type != nullptr && type->m_getReferenceName != nullptr && type->asClassDescriptor() == nullptr) {
        const char* name = nullptr;
        std::uint32_t length = 0;
        if (type->m_getReferenceName(static_cast<PType*>(target), &name, &length) == ZE_RESULT_NO_ERROR && name != nullptr) {
            return std::string("-> ") + type->displayName() + " \"" + name + "\"";
        }
    }
    return "-> outside this cluster";
}

// At most this many elements of an array are shown.
constexpr std::uint32_t kShownElements = 16;

// Elements lie m_size bytes apart. Each address goes through basePointerOf first, because
// printObject expects a base pointer and not the start of the element.
void printElements(std::FILE* out, PCluster& cluster, PClassDescriptor* elementClass, unsigned char* first,
                   std::uint32_t count, int indent) {
    for (std::uint32_t index = 0; index < count && index < kShownElements; ++index) {
        std::fprintf(out, "%*s[%u]\n", indent, "", index);
        unsigned char* element = first + std::uint64_t{index} * elementClass->m_size;
        printObject(out, cluster, elementClass, elementClass->basePointerOf(element), indent + 2);
    }
    // Exactly 16 elements print without the mark; 17 print 16 and then the mark.
    if (count > kShownElements) {
        std::fprintf(out, "%*s...\n", indent, "");
    }
}

// The order of the cases matters. Pointers stored in the object itself go first, then strings,
// then arrays whose elements are reached through the array descriptor, then embedded classes, and
// what is left is printed as scalars. Each case ends its own line.
void printMember(std::FILE* out, PCluster& cluster, PClassDataMember* member, void* basePointer, int indent) {
    std::fprintf(out, "%*s%s = ", indent, "", member->m_name != nullptr ? member->m_name : "?");
    PType* type = member->getType(basePointer);
    auto* address = static_cast<unsigned char*>(member->addressIn(basePointer));
    PClassDataMemberArray* array = member->asArray();
    if (type == nullptr) {
        std::fprintf(out, "<no type>\n");
        return;
    }
    // A fixed-size array of pointers lies inside the object and can be read from the member's
    // address. Other pointer arrays need getElementsForRead and are handled further down.
    if (member->isPointer() && (array == nullptr || array->m_arrayKind == PClassDataMemberArray::kKindFixedSize)) {
        std::uint32_t count = array != nullptr ? array->getElementCount(basePointer) : 1;
        for (std::uint32_t index = 0; index < count; ++index) {
            std::fprintf(out, "%s%s", index != 0 ? ", " : "",
                         describePointer(cluster, type, reinterpret_cast<void**>(address)[index]).c_str());
        }
        std::fprintf(out, "\n");
        return;
    }
    if (std::strcmp(type->displayName(), "PString") == 0) {
        const char* text = PString::textOf(reinterpret_cast<PString*>(address)->m_buffer);
        std::fprintf(out, "\"%s\"\n", text != nullptr ? text : "");
        return;
    }
    PClassDescriptor* memberClass = type->asClassDescriptor();
    if (array != nullptr && array->m_arrayKind != PClassDataMemberArray::kKindFixedSize) {
        std::uint32_t count = array->getElementCount(basePointer);
        auto* elements = static_cast<unsigned char*>(array->getElementsForRead(basePointer));
        PType* elementType = array->getElementType();
        PClassDescriptor* elementClass = elementType != nullptr ? elementType->asClassDescriptor() : nullptr;
        // The count goes out before the elements are checked, so an array without elements still
        // shows its size.
        std::fprintf(out, "[%u]", count);
        if (elements == nullptr || elementType == nullptr) {
            std::fprintf(out, "\n");
            return;
        }
        if (array->isPointerArray()) {
            for (std::uint32_t index = 0; index < count && index < kShownElements; ++index) {
                std::fprintf(out, "%s%s", index != 0 ? ", " : " ",
                             describePointer(cluster, elementType, reinterpret_cast<void**>(elements)[index]).c_str());
            }
        } else if (elementClass != nullptr) {
            // Returns early because printElements ends its own lines and adds its own mark for
            // elements left out; falling through would print both again.
            std::fprintf(out, " %s\n", elementClass->displayName());
            printElements(out, cluster, elementClass, elements, count, indent + 2);
            return;
        } else {
            for (std::uint32_t index = 0; index < count && index < kShownElements; ++index) {
                std::fprintf(out, " ");
                printScalar(out, elementType, elements + std::uint64_t{index} * elementType->m_size);
            }
        }
        if (count > kShownElements) {
            std::fprintf(out, " ...");
        }
        std::fprintf(out, "\n");
        return;
    }
    // A single embedded object continues on the lines below, indented two further than its member.
    if (memberClass != nullptr && array == nullptr) {
        std::fprintf(out, "%s\n", memberClass->displayName());
        printObject(out, cluster, memberClass, memberClass->basePointerOf(address), indent + 2);
        return;
    }
    std::uint32_t count = array != nullptr ? array->getElementCount(basePointer) : 1;
    // Only fixed-size arrays of classes get here. Their elements lie in the object, starting at
    // the member's own address.
    if (memberClass != nullptr) {
        std::fprintf(out, "%s x %u\n", memberClass->displayName(), count);
        printElements(out, cluster, memberClass, address, count, indent + 2);
        return;
    }
    // A plain scalar is treated as an array of one. Fixed-size arrays are printed whole, without
    // the limit used for the other arrays.
    for (std::uint32_t index = 0; index < count; ++index) {
        if (index != 0) {
            std::fprintf(out, ", ");
        }
        printScalar(out, type, address + std::uint64_t{index} * type->m_size);
    }
    std::fprintf(out, "\n");
}

// The nested children of a header object's payload.
class PayloadPrinter : public PIChildClassVisitor {
public:
    PayloadPrinter(std::FILE* out, PCluster& cluster, int indent)
        : PIChildClassVisitor(nullptr), m_out(out), m_cluster(cluster), m_indent(indent) {}

    // Receives one run of count elements of the same type. Classes are printed as nested objects,
    // other types as scalars on one line, with the same limit as member arrays.
    void visit(void* first, std::uint32_t count, PType* type, std::uint32_t) override {
        if (type == nullptr) {
            return;
        }
        std::fprintf(m_out, "%*spayload: [%u] %s", m_indent, "", count, type->displayName());
        auto* elements = static_cast<unsigned char*>(first);
        if (PClassDescriptor* elementClass = type->asClassDescriptor()) {
            std::fprintf(m_out, "\n");
            printElements(m_out, m_cluster, elementClass, elements, count, m_indent + 2);
            return;
        }
        for (std::uint32_t index = 0; index < count && index < kShownElements; ++index) {
            std::fprintf(m_out, " ");
            printScalar(m_out, type, elements + std::uint64_t{index} * type->m_size);
        }
        std::fprintf(m_out, count > kShownElements ? " ...\n" : "\n");
    }

    std::FILE* m_out;
    PCluster& m_cluster;
    int m_indent;
};

// Walks from the class up through its parents, so a class's own members come before the inherited
// ones. The same base pointer serves every level.
void printObject(std::FILE* out, PCluster& cluster, PClassDescriptor* descriptor, void* basePointer, int indent) {
    for (PClassDescriptor* walk = descriptor; walk != nullptr; walk = walk->m_parent) {
        for (PClassMember* entry = walk->m_dataMembers.first(); entry != nullptr; entry = walk->m_dataMembers.next(entry)) {
            printMember(out, cluster, static_cast<PClassDataMember*>(entry), basePointer, indent);
        }
    }
    // The payload is not among the data members, so it is reached through a visitor, after the
    // members and only for header classes.
    if (descriptor->hasFlag(PClassDescriptor::kFlagHeader)) {
        PayloadPrinter payload(out, cluster, indent);
        descriptor->visitChildClasses(basePointer, &payload);
    }
}

// The stored tables; false when they cannot be walked.
bool printStoredTables(const std::vector<std::uint8_t>& bytes, std::FILE* out) {
    if (bytes.size() < Binary::kHeaderSize) {
        std::fprintf(out, "file of %zu bytes is shorter than a cluster header\n", bytes.size());
        return false;
    }
    Reader little(bytes, false);
    // The marker is tried in little-endian order, and any other first word is taken to mean
    // big-endian.
    bool big = little.u32(0) != Binary::kZizuzMarker;
    Reader reader(bytes, big);
    std::uint32_t headerSize = reader.u32(4);
    std::fprintf(out, "header (%s-endian, %u bytes; values at this program's offsets):\n", big ? "big" : "little",
                 headerSize);
    // Stops at the header size the file states or at the last known field. A stated size of 12
    // shows three fields.
    for (std::uint32_t field = 0; field < kHeaderFieldCount && field * 4 + 4 <= headerSize; ++field) {
        std::fprintf(out, "  %-28s 0x%08x (%u)\n", kHeaderFieldNames[field], reader.u32(field * 4), reader.u32(field * 4));
    }
    // The header's own size is also where the packed namespace starts, as the two follow each
    // other directly.
    std::uint64_t start = reader.u32(4);
    std::uint32_t size = reader.u32(8);
    // The head must lie in the file before its counts are read. The whole namespace must too,
    // since the tables below are checked only against its end.
    if (!reader.has(start, Binary::kPackedNamespaceHeadSize) || !reader.has(start, size)) {
        std::fprintf(out, "packed namespace lies outside the file\n");
        return false;
    }
    std::uint32_t types = reader.u32(start + 8), classes = reader.u32(start + 12), members = reader.u32(start + 16);
    std::uint32_t strings = reader.u32(start + 20);
    // The tables follow the 32-byte head without gaps: 4 bytes per type, 36 per class, 24 per
    // member, then the strings. With 2 types, 1 class and 3 members they begin at start + 32, +
    // 40, + 76 and + 148.
    std::uint64_t typeTable = start + 32;
    std::uint64_t classTable = typeTable + 4ull * types;
    std::uint64_t memberTable = classTable + 36ull * classes;
    std::uint64_t stringArea = memberTable + 24ull * members;
    // As the areas follow one another, checking the end of the last one covers them all.
    if (stringArea + strings > start + size) {
        std::fprintf(out, "packed namespace tables exceed the namespace\n");
        return false;
    }
    std::fprintf(out, "types (%u):", types);
    for (std::uint32_t index = 0; index < types; ++index) {
        std::fprintf(out, " %s", nameIn(reader, stringArea, strings, reader.u32(typeTable + 4ull * index)).c_str());
    }
    std::fprintf(out, "\nclasses (%u):\n", classes);
    // Runs on across classes, because the members of all classes form one table in class order. If
    // the first class has 2 members, the second begins at member 2.
    std::uint64_t member = 0;
    for (std::uint32_t index = 0; index < classes; ++index) {
        std::uint64_t record = classTable + 36ull * index;
        std::uint32_t parent = reader.u32(record);
        std::uint32_t count = reader.u32(record + 12);
        // Class numbers start at 1 and 0 means no parent, so parent 1 is record 0. A number past
        // the table also prints as a dash.
        std::string parentName =
            parent != 0 && parent <= classes
                ? nameIn(reader, stringArea, strings, reader.u32(classTable + 36ull * (parent - 1) + 8))
                : std::string("-");
        std::fprintf(out, "  %u %s : %s size %u flags 0x%x defaults %s\n", index + 1,
                     nameIn(reader, stringArea, strings, reader.u32(record + 8)).c_str(), parentName.c_str(),
                     reader.u32(record + 4) & Binary::kClassSizeMask, reader.u32(record + 28),
                     reader.u32(record + 32) != 0 ? "yes" : "no");
        // The second condition keeps a class's stated count from running past the member table.
        for (std::uint32_t position = 0; position < count && member < members; ++position, ++member) {
            std::uint64_t at = memberTable + 24ull * member;
            std::uint32_t typeIndex = reader.u32(at + 4);
            std::string typeName;
            // One index covers both tables, with a gap between them. With 5 types, 4 is the last
            // type, 5 is bad, and 6 is the first class, since 6 - 5 - 1 = 0.
            if (typeIndex < types) {
                typeName = nameIn(reader, stringArea, strings, reader.u32(typeTable + 4ull * typeIndex));
            } else if (typeIndex > types && typeIndex - types <= classes) {
                typeName = nameIn(reader, stringArea, strings, reader.u32(classTable + 36ull * (typeIndex - types - 1) + 8));
            } else {
                typeName = "<bad type>";
            }
            std::fprintf(out, "      %s : %s offset %u size %u flags 0x%x count %u\n",
                         nameIn(reader, stringArea, strings, reader.u32(at)).c_str(), typeName.c_str(),
                         reader.u32(at + 8), reader.u32(at + 12), reader.u32(at + 16), reader.u32(at + 20));
        }
    }
    std::uint64_t lists = start + size;
    std::uint32_t listCount = reader.u32(16);
    std::fprintf(out, "instance lists (%u):\n", listCount);
    for (std::uint32_t index = 0; index < listCount; ++index) {
        std::uint64_t at = lists + 36ull * index;
        // The list headers lie behind the namespace, so the earlier checks do not cover them. Each
        // one is tested before it is read.
        if (!reader.has(at, 36)) {
            std::fprintf(out, "  list headers end early\n");
            return false;
        }
        std::uint32_t classID = reader.u32(at);
        std::string className =
            classID != 0 && classID <= classes
                ? nameIn(reader, stringArea, strings, reader.u32(classTable + 36ull * (classID - 1) + 8))
                : std::string("<bad class>");
        std::fprintf(out, "  %u: %s count %u objects %u bytes arrays %u bytes fix-ups %u array %u pointer %u pointer-array\n",
                     index, className.c_str(), reader.u32(at + 4), reader.u32(at + 12), reader.u32(at + 16),
                     reader.u32(at + 24), reader.u32(at + 28), reader.u32(at + 32));
    }
    return true;
}

}  // namespace

// Returns 0 after a full dump, otherwise the load's result code.
int dumpCluster(const std::vector<std::uint8_t>& bytes, std::FILE* out) {
    // The result is ignored on purpose of order: the load below runs either way and its result
    // decides the return value.
    printStoredTables(bytes, out);
    PCluster* cluster = new PCluster();
    if (cluster == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
    PResult result = PSerialization::readCluster(stream, *cluster);
    if (result != ZE_RESULT_NO_ERROR) {
        std::fprintf(out, "load failed: %d (%s)\n", static_cast<int>(result),
                     PError::getErrorString(static_cast<std::int32_t>(result)));
        delete cluster;
        return static_cast<int>(result);
    }
    // Pointers to imports show what they resolve to, not the chain of slots
    // that waits for them.
    cluster->resolveAssetReferences();
    std::fprintf(out, "objects:\n");
    std::uint32_t listIndex = 0;
    for (PInstanceList* list = cluster->m_instanceLists.first(); list != nullptr;
         list = cluster->m_instanceLists.next(list), ++listIndex) {
        // Imports are told apart by class name and only labelled differently; their members are
        // printed like those of other objects.
        bool import = std::strcmp(list->m_class->displayName(), "PAssetReferenceImport") == 0;
        for (std::uint32_t index = 0; index < list->m_count; ++index) {
            void* object = list->getInstance(index);
            // An instance without an address is skipped, but the index still advances, so the
            // numbers shown stay those of the list.
            if (object == nullptr) {
                continue;
            }
            std::fprintf(out, "  %s %s#%u\n", import ? "import" : "object", list->m_class->displayName(), index);
            printObject(out, *cluster, list->m_class, object, 4);
        }
    }
    // Comes last because the lists and objects printed above belong to the cluster.
    delete cluster;
    return 0;
}

}  // namespace ZizuzTools
