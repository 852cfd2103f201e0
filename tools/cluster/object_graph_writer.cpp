// The object-graph writer: a collecting walk that finds every object the
// graph holds (the cluster's and the elements of its object arrays), then a
// writing walk that turns each object's members into images and fix-ups.
#include "tools/cluster/object_graph_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

#include "engine/core/child_class_visitor.h"
#include "engine/core/class_data_member.h"
#include "engine/core/class_data_member_array.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/core/type.h"

namespace ZizuzTools {
namespace {

using Zizuz::PClassDataMember;
using Zizuz::PClassDataMemberArray;
using Zizuz::PClassDescriptor;
using Zizuz::PClassMember;
using Zizuz::PType;

constexpr std::uint32_t kArrayDataAlignment = 16;

std::uintptr_t addressOf(const void* pointer) {
    return reinterpret_cast<std::uintptr_t>(pointer);
}

// Null stands for both a missing type and a type that is not a class; the walks take it to mean a
// plain value.
PClassDescriptor* classOf(PType* type) {
    return type != nullptr ? type->asClassDescriptor() : nullptr;
}

// One stored list: its class, its objects by base pointer, and for a header
// class the payload bytes behind its object.
struct FileList {
    PClassDescriptor* m_class;
    // The position in this vector is the object number that ranges and fix-ups use, so objects may
    // be appended but not reordered once a range names them.
    std::vector<void*> m_objects;
    // Stays 0 for lists made from object arrays.
    std::uint32_t m_payload;
};

// Storage of consecutive objects of one stored list.
struct Range {
    // One past the last byte of the run.
    std::uintptr_t m_end;
    std::uint32_t m_list;
    // The object number of the run's first element within its list.
    std::uint32_t m_first;
    std::uint32_t m_stride;
};

// The payload children of a header object.
class ChildCollector : public Zizuz::PIChildClassVisitor {
public:
    struct Child {
        void* m_first;
        std::uint32_t m_count;
        PType* m_type;
        std::uint32_t m_flags;
    };

    ChildCollector() : PIChildClassVisitor(nullptr) {}
    // Untyped and empty children are dropped here, which lets the code that reads m_children use
    // m_type without a null check.
    void visit(void* first, std::uint32_t count, PType* type, std::uint32_t flags) override {
        if (type != nullptr && count != 0) {
            m_children.push_back({first, count, type, flags});
        }
    }

    std::vector<Child> m_children;
};

// Copies the fields and bytes of part into image at an offset.
void placeImage(FieldImage& image, std::uint32_t at, const FieldImage& part) {
    // The raw copy covers every byte, then each unit is set again at its shifted offset so that
    // the target image knows it as a field with a width and not as bare bytes.
    image.setBytes(at, part.m_bytes.data(), part.size());
    for (const FieldImage::Unit& unit : part.m_units) {
        // Two 64-bit halves hold a unit of up to 16 bytes; the zero start keeps the unused part of
        // a narrower unit clear.
        std::uint64_t halves[2] = {0, 0};
        std::memcpy(halves, part.m_bytes.data() + unit.m_offset, unit.m_width);
        image.set(at + unit.m_offset, unit.m_width, halves[0], halves[1]);
    }
}

// Both walks share the same member code and the state below. Lists, ranges and value arrays are
// filled by the collecting walk and only read by the writing walk, so the numbers that fix-ups
// take from them no longer move. An instance serves one run().
class GraphLayout {
public:
    GraphLayout(ClusterWriter& writer, std::vector<FileList> lists) : m_writer(writer), m_lists(std::move(lists)) {}

    std::vector<std::string> run() {
        // The cluster's own objects are registered before any walk, so an object array that lies
        // inside one of them is recognised as known storage and not collected a second time.
        for (std::uint32_t list = 0; list < m_lists.size(); ++list) {
            PClassDescriptor* descriptor = m_lists[list].m_class;
            // The range takes in the payload, so a pointer to a child behind a header object
            // resolves to that object.
            std::uint32_t size = descriptor->m_size + m_lists[list].m_payload;
            for (std::uint32_t object = 0; object < m_lists[list].m_objects.size(); ++object) {
                // Ranges are keyed by where the storage starts, which can differ from the base
                // pointer kept in m_objects.
                addRange(descriptor->objectStart(m_lists[list].m_objects[object]), size, list, object);
            }
        }
        // Element lists grow while they are walked, so the bounds are read anew.
        for (std::uint32_t list = 0; list < m_lists.size(); ++list) {
            for (std::uint32_t object = 0; object < m_lists[list].m_objects.size(); ++object) {
                Walk walk{list, object, static_cast<unsigned char*>(m_lists[list].m_objects[object]), nullptr};
                walkObject(walk, m_lists[list].m_class);
            }
        }
        // Writing waits until collection is complete, because a pointer in an early list may lead
        // to an object that was found last.
        for (std::uint32_t list = 0; list < m_lists.size(); ++list) {
            writeList(list);
        }
        return m_problems;
    }

private:
    // The fix-ups of one list, gathered by member offset so that the objects of the list share one
    // group for the same member. The maps also give the groups a fixed, ascending order.
    struct Groups {
        std::map<std::uint32_t, FixupGroup> m_arrays;
        std::map<std::uint32_t, FixupGroup> m_pointerArrays;
        std::map<std::uint32_t, FixupGroup> m_pointers;
    };

    // The object being walked; without an output the walk only collects.
    struct Walk {
        std::uint32_t m_list;
        std::uint32_t m_object;
        // Offsets are measured from here, even while the walk is inside an embedded object or a
        // payload child.
        unsigned char* m_base;
        InstanceList* m_out;
        // Must be set whenever m_out is set; the writing branches use it without a check.
        Groups* m_groups = nullptr;
    };

    // One entry covers a whole run: start 0x1000, stride 24 and count 3 end at 0x1048. A second
    // call with the same start replaces the first entry.
    void addRange(void* start, std::uint32_t stride, std::uint32_t list, std::uint32_t first, std::uint32_t count = 1) {
        m_ranges[addressOf(start)] = {addressOf(start) + std::uint64_t{stride} * count, list, first, stride};
    }

    // Finds the run that holds an address, at its start or anywhere inside. It relies on runs not
    // overlapping, since only the nearest start at or below the address is looked at. On null,
    // *start is left as it was.
    const Range* rangeOf(const void* address, std::uintptr_t* start) const {
        auto found = m_ranges.upper_bound(addressOf(address));
        if (found == m_ranges.begin()) {
            return nullptr;
        }
        // upper_bound gave the first start above the address, so the entry before it is the last
        // one that could hold it. With a run from 0x1000 to 0x1048, 0x1020 is inside and 0x1050
        // fails the end check.
        --found;
        if (addressOf(address) >= found->second.m_end) {
            return nullptr;
        }
        *start = found->first;
        return &found->second;
    }

    void problem(const Walk& walk, const char* member, const char* what) {
        char text[512];
        // A message longer than the buffer is cut off, not overrun.
        std::snprintf(text, sizeof(text), "list %u %s#%u %s: %s", walk.m_list,
                      m_lists[walk.m_list].m_class->displayName(), walk.m_object, member != nullptr ? member : "?",
                      what);
        m_problems.emplace_back(text);
    }

    std::uint32_t offsetIn(const Walk& walk, const void* address) const {
        return static_cast<std::uint32_t>(static_cast<const unsigned char*>(address) - walk.m_base);
    }

    // Fetches or creates the group of an offset. The member is given by offset because it may sit
    // inside an embedded object or a payload child, where the list's class has no member of its
    // own to name. Repeated calls store the same values again.
    FixupGroup& groupOf(std::map<std::uint32_t, FixupGroup>& groups, std::uint32_t offset) {
        FixupGroup& group = groups[offset];
        group.m_member = offset;
        group.m_memberByOffset = true;
        group.m_kind = GroupKind::kIndexed;
        return group;
    }

    // Handles the object's own members first, then, for a header class, the children behind it.
    // Children of a plain type hold no members and are passed over.
    void walkObject(Walk& walk, PClassDescriptor* descriptor) {
        walkMembers(walk, descriptor, walk.m_base);
        if (descriptor->hasFlag(PClassDescriptor::kFlagHeader)) {
            ChildCollector children;
            descriptor->visitChildClasses(walk.m_base, &children);
            for (const ChildCollector::Child& child : children.m_children) {
                PClassDescriptor* childClass = classOf(child.m_type);
                for (std::uint32_t element = 0; childClass != nullptr && element < child.m_count; ++element) {
                    // Children are laid out by storage start, while members are found from the
                    // base pointer, hence the conversion for each element.
                    auto* start = static_cast<unsigned char*>(child.m_first) + std::uint64_t{element} * childClass->m_size;
                    walkMembers(walk, childClass, static_cast<unsigned char*>(childClass->basePointerOf(start)));
                }
            }
        }
    }

    void walkMembers(Walk& walk, PClassDescriptor* descriptor, unsigned char* holder) {
        // Inherited members are reached by climbing the parents; the holder stays the same,
        // because the levels share one base pointer.
        for (PClassDescriptor* level = descriptor; level != nullptr; level = level->m_parent) {
            for (PClassMember* entry = level->m_dataMembers.first(); entry != nullptr;
                 entry = level->m_dataMembers.next(entry)) {
                walkMember(walk, static_cast<PClassDataMember*>(entry), holder);
            }
        }
    }

    void walkMember(Walk& walk, PClassDataMember* member, unsigned char* holder) {
        PType* type = member->getType(holder);
        if (type == nullptr) {
            return;
        }
        auto* address = static_cast<unsigned char*>(member->addressIn(holder));
        PClassDataMemberArray* array = member->asArray();
        std::uint32_t kind = array != nullptr ? array->m_arrayKind : 0;
        PClassDescriptor* memberClass = classOf(type);
        // Tested before isPointer(), since a dynamic array stores its elements elsewhere and
        // decides through isPointerArray() whether they are pointers.
        if (kind == PClassDataMemberArray::kKindDynamic) {
            walkDynamicArray(walk, member, array, holder, address);
            return;
        }
        std::uint32_t count = kind == PClassDataMemberArray::kKindFixedSize ? array->getElementCount(holder) : 1;
        if (member->isPointer()) {
            for (std::uint32_t element = 0; element < count; ++element) {
                // The elements of a fixed array share the offset of the array itself and are told
                // apart by the element number.
                pointer(walk, member, offsetIn(walk, address), element, reinterpret_cast<void**>(address)[element], type);
            }
            return;
        }
        // A plain value needs no fix-up; the object image already carries it.
        if (memberClass == nullptr) {
            return;
        }
        // Embedded objects, the engine array classes among them, hold their
        // members at the embedded object's own base.
        for (std::uint32_t element = 0; element < count; ++element) {
            auto* start = address + std::uint64_t{element} * memberClass->m_size;
            walkMembers(walk, memberClass, static_cast<unsigned char*>(memberClass->basePointerOf(start)));
        }
    }

    // Sorts a dynamic array into one of four treatments: pointer slots, a refused single object in
    // place, objects with a list of their own, or plain values copied into the list's array data.
    // An empty array leaves no fix-up.
    void walkDynamicArray(Walk& walk, PClassDataMember* member, PClassDataMemberArray* array, unsigned char* holder,
                          unsigned char* address) {
        std::uint32_t count = array->getElementCount(holder);
        auto* elements = static_cast<unsigned char*>(array->getElementsForRead(holder));
        if (count == 0 || elements == nullptr) {
            return;
        }
        PType* elementType = array->getElementType();
        std::uint32_t offset = offsetIn(walk, address);
        if (array->isPointerArray()) {
            if (walk.m_out != nullptr) {
                FixupGroup& group = groupOf(walk.m_groups->m_pointerArrays, offset);
                group.m_arrays.push_back({walk.m_object, count, 0});
                // Null elements are counted too: they take a slot although pointer() records no
                // fix-up for them.
                walk.m_out->m_pointersInArrays += count;
            }
            for (std::uint32_t element = 0; element < count; ++element) {
                pointer(walk, member, offset, element, reinterpret_cast<void**>(elements)[element], elementType);
            }
            return;
        }
        PClassDescriptor* elementClass = classOf(elementType);
        if (elementClass != nullptr && (member->m_flags & PClassMember::kFlagInPlace) != 0 && count == 1) {
            // The reader copies a single object into place before the fix-ups
            // that fill it have run.
            if (walk.m_out != nullptr) {
                // Reported in the writing walk alone, otherwise the two walks would report it
                // twice. Both walks return here, so no list is made for the object.
                problem(walk, member->m_name, "one object kept in place of its array");
            }
            return;
        }
        if (elementClass != nullptr) {
            objectArray(walk, member, offset, elementClass, elements, count);
            return;
        }
        if (walk.m_out == nullptr) {
            // Pointers to bytes may lead into the array's storage.
            if (elementType != nullptr && elementType->m_size != 0) {
                // Kept as an exclusive end: 10 elements of 4 bytes at 0x2000 end at 0x2028.
                m_valueArrays[addressOf(elements)] = addressOf(elements) + std::uint64_t{count} * elementType->m_size;
            }
            return;
        }
        // A value has to fit the two 64-bit halves used below, hence the limit of 16 bytes.
        if (elementType == nullptr || elementType->m_size == 0 || elementType->m_size > 16) {
            problem(walk, member->m_name, "an array of values that cannot be stored");
            return;
        }
        FieldImage& data = walk.m_out->m_arrays;
        // Rounds the end of the data up to the next multiple of 16: a size of 20 gives 32, and 32
        // stays 32.
        std::uint32_t cursor = (data.size() + kArrayDataAlignment - 1) & ~(kArrayDataAlignment - 1);
        std::uint32_t width = elementType->m_size;
        // Single bytes have no byte order and go in as a block; wider values are set one by one so
        // that each can be written in the order asked for.
        if (width == 1) {
            data.setBytes(cursor, elements, count);
        } else {
            for (std::uint32_t element = 0; element < count; ++element) {
                std::uint64_t halves[2] = {0, 0};
                std::memcpy(halves, elements + std::uint64_t{element} * width, width);
                data.set(cursor + element * width, width, halves[0], halves[1]);
            }
        }
        // The cursor ties this object's member to the place its values were just given.
        groupOf(walk.m_groups->m_arrays, offset).m_arrays.push_back({walk.m_object, count, cursor});
    }

    // Elements of an object array become objects of the element class's list.
    void objectArray(Walk& walk, PClassDataMember* member, std::uint32_t offset, PClassDescriptor* elementClass,
                     unsigned char* elements, std::uint32_t count) {
        std::uintptr_t start = 0;
        // The collecting walk looks for storage that is already known, the writing walk for the
        // run which the collecting walk registered.
        const Range* range = rangeOf(elements, &start);
        if (walk.m_out == nullptr) {
            if (range == nullptr) {
                auto found = m_elementLists.find(elementClass);
                if (found == m_elementLists.end()) {
                    // The new list's number is the size before the push_back that creates it, so
                    // these two steps must keep their order.
                    found = m_elementLists.emplace(elementClass, static_cast<std::uint32_t>(m_lists.size())).first;
                    m_lists.push_back({elementClass, {}, 0});
                }
                // Taken after the push_back above, which may move the lists and would leave an
                // earlier reference dangling.
                FileList& list = m_lists[found->second];
                // Arrays of the same class are appended to one list: if it holds 5 objects, an
                // array of 3 becomes objects 5, 6 and 7, and its range starts at object 5.
                auto first = static_cast<std::uint32_t>(list.m_objects.size());
                for (std::uint32_t element = 0; element < count; ++element) {
                    list.m_objects.push_back(
                        elementClass->basePointerOf(elements + std::uint64_t{element} * elementClass->m_size));
                }
                addRange(elements, elementClass->m_size, found->second, first, count);
            }
            return;
        }
        // The fix-up can name only a whole run of the right class. An array that begins in the
        // middle of another run, or at the start of an object of another class, is reported and
        // gets no fix-up.
        if (range == nullptr || start != addressOf(elements) || m_lists[range->m_list].m_class != elementClass) {
            problem(walk, member->m_name, "an array of objects whose storage another array shares");
            return;
        }
        // The target is the run's first object; the fifth value carries the element count here,
        // where pointer() puts the element number. The final -1 means no user fix-up.
        groupOf(walk.m_groups->m_pointers, offset)
            .m_pointers.push_back({walk.m_object, range->m_first, range->m_list, 0, count, -1});
    }

    // Tries three targets in turn: an object of the graph, a value that can be stored by name, and
    // bytes inside a collected array of values. A null pointer needs no record, and the collecting
    // walk has nothing to learn from pointers.
    void pointer(Walk& walk, PClassDataMember* member, std::uint32_t offset, std::uint32_t element, void* value,
                 PType* pointee) {
        if (walk.m_out == nullptr || value == nullptr) {
            return;
        }
        PointerFixup record{walk.m_object, 0, 0, 0, element, -1};
        std::uintptr_t start = 0;
        PClassDescriptor* pointeeClass = classOf(pointee);
        // Both conditions must hold: an address inside a listed object whose pointee is not a
        // class falls through to the cases below.
        if (const Range* range = rangeOf(value, &start); range != nullptr && pointeeClass != nullptr) {
            // Division picks the element even for an address in its middle: first 5, start 0x1000,
            // stride 24 and value 0x1030 give 5 + 48 / 24 = 7.
            std::uint32_t index = range->m_first + static_cast<std::uint32_t>((addressOf(value) - start) / range->m_stride);
            void* target = m_lists[range->m_list].m_objects[index];
            record.m_targetObject = index;
            record.m_targetList = range->m_list;
            // Decides whether the pointer means the whole object or a part of it. With
            // m_offsetToBase 8 and the target's base at 0x1008, the value 0x1000 gives offset 0,
            // while 0x1028 gives 0x1028 - 0x1008 = 32.
            std::uintptr_t base = addressOf(value) + static_cast<std::uintptr_t>(pointeeClass->m_offsetToBase);
            record.m_targetOffset = base == addressOf(target) ? 0 : static_cast<std::uint32_t>(addressOf(value) - addressOf(target));
        } else if (pointee != nullptr && pointee->m_getReferenceName != nullptr) {
            const char* name = nullptr;
            std::uint32_t length = 0;
            // A failed call and a null name are treated alike, since without a name there is
            // nothing to look up on reading.
            if (pointee->m_getReferenceName(static_cast<PType*>(value), &name, &length) != Zizuz::ZE_RESULT_NO_ERROR ||
                name == nullptr) {
                problem(walk, member->m_name, "a reference without a name");
                return;
            }
            record.m_userFixup = static_cast<std::int32_t>(userFixup(pointee, name));
        } else if (std::uintptr_t arrayStart = valueArrayHolding(value); pointeeClass == nullptr && arrayStart != 0) {
            // A pointer into an array of values points into the list's own
            // copy of that array's bytes.
            record.m_targetList = walk.m_list;
            // The distance into the live array is kept in the copy: value 0x2014 in an array at
            // 0x2000 whose copy lies at 64 gives 64 + 20 = 84.
            record.m_targetOffset = rawCopyOf(walk, arrayStart) + static_cast<std::uint32_t>(addressOf(value) - arrayStart);
        } else {
            // No record is added, so the member is left without a fix-up and the walk goes on.
            problem(walk, member->m_name, "a pointer that leads out of the graph");
            return;
        }
        groupOf(walk.m_groups->m_pointers, offset).m_pointers.push_back(record);
    }

    // The start of the array of values whose bytes hold the address, or 0.
    std::uintptr_t valueArrayHolding(const void* address) const {
        // The same search as in rangeOf(). Returning 0 for a miss is unambiguous, because arrays
        // with a null element pointer are never registered.
        auto found = m_valueArrays.upper_bound(addressOf(address));
        if (found == m_valueArrays.begin()) {
            return 0;
        }
        --found;
        return addressOf(address) < found->second ? found->first : 0;
    }

    // Where the list's array data holds its copy of the array of values,
    // written raw (bytes, in no byte order) the first time it is asked for.
    std::uint32_t rawCopyOf(Walk& walk, std::uintptr_t start) {
        // The list is part of the key because each list has array data of its own; pointers from
        // two lists into the same array need two copies.
        auto key = std::make_pair(walk.m_list, start);
        auto found = m_rawCopies.find(key);
        if (found != m_rawCopies.end()) {
            return found->second;
        }
        FieldImage& data = walk.m_out->m_arrays;
        std::uint32_t cursor = (data.size() + kArrayDataAlignment - 1) & ~(kArrayDataAlignment - 1);
        // This copy is separate from the one walkDynamicArray() makes for the array's owner, so
        // the same values can be stored twice.
        data.setBytes(cursor, reinterpret_cast<const void*>(start),
                      static_cast<std::uint32_t>(m_valueArrays.at(start) - start));
        m_rawCopies.emplace(key, cursor);
        return cursor;
    }

    std::uint32_t userFixup(PType* type, const char* name) {
        // Equal type and name share one user fix-up, however many pointers ask for it.
        auto key = std::make_pair(std::string(type->displayName()), std::string(name));
        auto found = m_userFixups.find(key);
        if (found != m_userFixups.end()) {
            return found->second;
        }
        UserFixup fixup;
        fixup.m_type = key.first;
        // Marked as a class only if the writer already describes a class of that name; being a
        // class at run time is not enough.
        fixup.m_typeIsClass = type->asClassDescriptor() != nullptr && m_writer.findClass(key.first) != nullptr;
        fixup.m_data.assign(key.second.begin(), key.second.end());
        // The name is stored with its terminating zero, so "abc" takes 4 bytes.
        fixup.m_data.push_back(0);
        m_writer.addUserFixup(fixup);
        // Read from the writer after the addition, because it may have held user fix-ups before
        // this graph.
        auto index = static_cast<std::uint32_t>(m_writer.m_userFixups.size() - 1);
        m_userFixups.emplace(key, index);
        return index;
    }

    // Builds the object's image and, for a header object, adds the payload in layers: raw bytes,
    // then zeros over the children, then the children's values as fields.
    FieldImage imageOf(const FileList& list, void* basePointer) {
        PClassDescriptor* descriptor = list.m_class;
        FieldImage image = ClusterWriter::imageOf(descriptor, basePointer);
        if (list.m_payload == 0) {
            return image;
        }
        auto* start = static_cast<unsigned char*>(descriptor->objectStart(basePointer));
        // Payload bytes that belong to no child keep this raw copy.
        image.setBytes(descriptor->m_size, start + descriptor->m_size, list.m_payload);
        ChildCollector children;
        descriptor->visitChildClasses(basePointer, &children);
        for (const ChildCollector::Child& child : children.m_children) {
            // Measured from the storage start, as the image is; the child records in writeList()
            // count from the base pointer instead.
            auto at = static_cast<std::uint32_t>(static_cast<unsigned char*>(child.m_first) - start);
            std::uint32_t width = child.m_type->m_size;
            // Clears the raw copy of the child, so that live pointer values in it do not stay in
            // the image.
            std::vector<std::uint8_t> zeros(std::uint64_t{width} * child.m_count, 0);
            image.setBytes(at, zeros.data(), static_cast<std::uint32_t>(zeros.size()));
            PClassDescriptor* childClass = classOf(child.m_type);
            for (std::uint32_t element = 0; element < child.m_count; ++element) {
                auto* value = static_cast<unsigned char*>(child.m_first) + std::uint64_t{element} * width;
                if (childClass != nullptr) {
                    placeImage(image, at + element * width, ClusterWriter::imageOf(childClass, childClass->basePointerOf(value)));
                } else if (width <= 16) {
                    // A plain child wider than 16 bytes does not reach this branch and stays zero.
                    std::uint64_t halves[2] = {0, 0};
                    std::memcpy(halves, value, width);
                    image.set(at + element * width, width, halves[0], halves[1]);
                }
            }
        }
        return image;
    }

    void writeList(std::uint32_t index) {
        // The reference stays valid because no list is added during the writing walk.
        const FileList& list = m_lists[index];
        if (list.m_objects.empty()) {
            return;
        }
        InstanceList out;
        out.m_class = m_writer.addClassFromRuntime(list.m_class);
        out.m_count = static_cast<std::uint32_t>(list.m_objects.size());
        Groups groups;
        for (std::uint32_t object = 0; object < list.m_objects.size(); ++object) {
            // Image and walk use the same object number, so the fix-ups recorded by the walk
            // belong to the image just added.
            out.m_objects.push_back(imageOf(list, list.m_objects[object]));
            Walk walk{index, object, static_cast<unsigned char*>(list.m_objects[object]), &out, &groups};
            walkObject(walk, list.m_class);
        }
        if (list.m_payload != 0) {
            ChildCollector children;
            // The child table is read from the first object and stands for the whole list, so the
            // objects of a header list must share one child layout. The early return for an empty
            // list makes the first object certain to exist.
            list.m_class->visitChildClasses(list.m_objects[0], &children);
            for (const ChildCollector::Child& child : children.m_children) {
                PClassDescriptor* childClass = classOf(child.m_type);
                std::string type = childClass != nullptr ? m_writer.addClassFromRuntime(childClass)
                                                         : std::string(child.m_type->displayName());
                auto fromBase = static_cast<std::uint32_t>(static_cast<unsigned char*>(child.m_first) -
                                                           static_cast<unsigned char*>(list.m_objects[0]));
                out.m_children.push_back({type, childClass != nullptr, fromBase, child.m_flags, child.m_count});
            }
        }
        for (auto* kind : {&groups.m_arrays, &groups.m_pointerArrays, &groups.m_pointers}) {
            for (auto& [offset, group] : *kind) {
                (void)offset;
                // The kind is told by comparing addresses of the three maps, which selects the
                // matching vector of the list.
                std::vector<FixupGroup>& into = kind == &groups.m_arrays           ? out.m_arrayFixups
                                                : kind == &groups.m_pointerArrays ? out.m_pointerArrayFixups
                                                                                   : out.m_pointerFixups;
                into.push_back(std::move(group));
            }
        }
        // Handed over last, when images, children and fix-ups are complete.
        m_writer.addList(out);
    }

    // Held by reference, so the writer has to outlive the layout.
    ClusterWriter& m_writer;
    std::vector<FileList> m_lists;
    std::map<std::uintptr_t, Range> m_ranges;
    // Covers the lists made for object arrays; the cluster's own lists are not entered here, even
    // when the class is the same.
    std::map<PClassDescriptor*, std::uint32_t> m_elementLists;
    // Arrays of values of the graph by start address: their ends.
    std::map<std::uintptr_t, std::uintptr_t> m_valueArrays;
    // From list number and array start to the offset of the raw copy in that list's array data.
    std::map<std::pair<std::uint32_t, std::uintptr_t>, std::uint32_t> m_rawCopies;
    std::map<std::pair<std::string, std::string>, std::uint32_t> m_userFixups;
    std::vector<std::string> m_problems;
};

}  // namespace

// Stores pointers to the live objects and copies nothing, so the cluster must stay alive and
// unchanged until finish() has run. Further calls append their lists, and pointers between the
// added clusters can then be resolved.
void ObjectGraphWriter::addCluster(Zizuz::PCluster& cluster) {
    for (Zizuz::PInstanceList* list = cluster.m_instanceLists.first(); list != nullptr;
         list = cluster.m_instanceLists.next(list)) {
        Source source{list->m_class, {}, 0};
        if (list->m_class->hasFlag(PClassDescriptor::kFlagHeader)) {
            // m_spare is taken as the payload size for header classes alone; other lists keep 0.
            source.m_payload = list->m_spare;
        }
        for (std::uint32_t index = 0; index < list->m_count; ++index) {
            // Slots without an object are left out and the numbering closes up: live slots 0, 1
            // and 3 become objects 0, 1 and 2.
            if (void* object = list->getInstance(index)) {
                source.m_objects.push_back(object);
            }
        }
        m_sources.push_back(std::move(source));
    }
}

std::vector<std::string> ObjectGraphWriter::finish() {
    // A writer that already describes the header class is left as it is, which avoids describing
    // it twice.
    if (m_writer.findClass("PClusterHeader") == nullptr) {
        m_writer.describeHeaderClasses();
    }
    std::vector<FileList> lists;
    for (const Source& source : m_sources) {
        lists.push_back({source.m_class, source.m_objects, source.m_payload});
    }
    // The sources are copied and kept, so a second call would lay out the same lists again.
    return GraphLayout(m_writer, std::move(lists)).run();
}

std::vector<std::uint8_t> writeObjectGraph(Zizuz::PCluster& cluster, ByteOrder order,
                                           std::vector<std::string>* problems) {
    ClusterWriter writer;
    ObjectGraphWriter graph(writer);
    graph.addCluster(cluster);
    std::vector<std::string> found = graph.finish();
    if (problems != nullptr) {
        *problems = std::move(found);
    }
    // The file is produced even when problems were found, so callers have to look at the problems
    // to know whether the graph is complete. The byte order matters only at this last step.
    return writer.write(order);
}

}  // namespace ZizuzTools
