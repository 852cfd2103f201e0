/*
 * Lists the live instances of a world with their address ranges and adds their registered data
 * members to the frame's state by walking the class descriptions. The index has to be built first,
 * because the walk looks up each non-null pointer in it to replace the address with a world index.
 * In the walk, object hands each member to member, which chooses between pointer, scalar and
 * elements, and embedded classes lead back to object. Pointers are described but not followed, so
 * instances that point at each other cannot make the walk circle.
 */
#include "engine/framework/session/world_state.h"

#include <algorithm>
#include <cstring>

#include "engine/core/class_data_member.h"
#include "engine/core/class_data_member_array.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/core/engine_string.h"
#include "engine/core/type.h"
#include "engine/core/world.h"
#include "engine/framework/session/session_state.h"

namespace Zizuz {
namespace PFramework {
namespace {

// Nesting of embedded objects and arrays that a damaged description could
// make endless.
constexpr std::uint32_t kDepthLimit = 16;

// Calls visit with the slot's first byte, the byte past its end, the base pointer and the class.
// Lists without a class or data are passed over, as are slots for which getInstance gives null.
// The order depends only on the cluster list, the instance lists and the slots, not on addresses,
// which is what makes a world index comparable between runs.
template <class Visit>
void forEachInstance(PWorld& world, Visit&& visit) {
    for (PCluster* cluster = world.m_clusters.first(); cluster != nullptr; cluster = world.m_clusters.next(cluster)) {
        for (PInstanceList* list = cluster->m_instanceLists.first(); list != nullptr;
             list = cluster->m_instanceLists.next(list)) {
            if (list->m_class == nullptr || list->m_data == nullptr) {
                continue;
            }
            const std::uint32_t size = list->instanceSize();
            for (std::uint32_t slot = 0; slot < list->m_count; ++slot) {
                void* base = list->getInstance(slot);
                if (base != nullptr) {
                    // The slot is widened to 64 bits before the multiplication, so the offset into
                    // a large list cannot wrap at 32 bits.
                    const unsigned char* start = list->m_data + std::uint64_t{slot} * size;
                    visit(start, start + size, base, list->m_class);
                }
            }
        }
    }
}

class WorldWalk {
public:
    WorldWalk(const PWorldStateIndex& index, PSessionState& state) : m_index(index), m_state(state) {}

    void object(PClassDescriptor* descriptor, void* basePointer, std::uint32_t depth) {
        // An instance starts at depth 0 and each embedded object adds one, so depths 0 to 16 are
        // walked. At 17 the part that was opened for the object simply stays empty.
        if (depth > kDepthLimit) {
            return;
        }
        // The members of the class itself come first, then those of its parent and so on upwards,
        // all read through the same base pointer.
        for (PClassDescriptor* level = descriptor; level != nullptr; level = level->m_parent) {
            for (PClassMember* entry = level->m_dataMembers.first(); entry != nullptr;
                 entry = level->m_dataMembers.next(entry)) {
                member(static_cast<PClassDataMember*>(entry), basePointer, depth);
            }
        }
    }

private:
    const char* nameOf(PClassDataMember* member) { return member->m_name != nullptr ? member->m_name : "?"; }

    // Describes a pointer by something that stays the same between runs. The cases are tried in
    // order: null, an address inside an indexed instance, a type object, a value its type can
    // name, and last a fixed text.
    void pointer(const char* name, PType* type, const void* target) {
        if (target == nullptr) {
            m_state.addText(name, "null");
            return;
        }
        // A pointer may lead into the middle of an instance, so the offset is added as well. If
        // instance 5 starts at 0x1000, the target 0x1010 gives index 5 and offset 16.
        if (const PWorldStateIndex::Instance* held = m_index.find(target)) {
            m_state.beginPart(name, held->m_index);
            m_state.addText("class", held->m_class->displayName());
            m_state.addUnsigned("offset", static_cast<std::uint64_t>(static_cast<const unsigned char*>(target) -
                                                                       held->m_start));
            m_state.endPart();
            return;
        }
        // The target is read as a type only because the member's declared type says it is one.
        if (type == PClassDescriptor::getStaticClassDescriptor() || type == getPTypeType()) {
            m_state.addText(name, static_cast<const PType*>(target)->displayName());
            return;
        }
        if (type != nullptr && type->m_getReferenceName != nullptr && type->asClassDescriptor() == nullptr) {
            const char* reference = nullptr;
            std::uint32_t length = 0;
            if (type->m_getReferenceName(static_cast<PType*>(const_cast<void*>(target)), &reference, &length) ==
                    ZE_RESULT_NO_ERROR &&
                reference != nullptr) {
                m_state.addText(name, reference);
                return;
            }
        }
        // Addresses outside the world differ from run to run.
        m_state.addText(name, "outside the world");
    }

    void scalar(const char* name, PType* type, const unsigned char* value) {
        const char* typeName = type->displayName();
        if (std::strcmp(typeName, "float") == 0 && type->m_size == 4) {
            float number;
            std::memcpy(&number, value, 4);
            m_state.addFloat(name, number);
        } else if (std::strcmp(typeName, "double") == 0 && type->m_size == 8) {
            double number;
            std::memcpy(&number, value, 8);
            m_state.addDouble(name, number);
        } else if (type->m_size <= 8) {
            // Zeroed first because a smaller value fills only part of the eight bytes. The bits
            // are taken as unsigned, so a two-byte -1 is shown as 65535.
            std::uint64_t number = 0;
            std::memcpy(&number, value, type->m_size);
            m_state.addUnsigned(name, number);
        } else {
            m_state.addBytes(name, value, type->m_size);
        }
    }

    void elements(const char* name, PType* type, bool pointers, unsigned char* first, std::uint32_t count,
                  std::uint32_t depth) {
        // The count serves as the part's index and is hashed with it, so a changed length shows
        // even when the array is empty.
        m_state.beginPart(name, count);
        PClassDescriptor* elementClass = type->asClassDescriptor();
        for (std::uint32_t index = 0; index < count; ++index) {
            if (pointers) {
                pointer("*", type, reinterpret_cast<void**>(first)[index]);
            } else if (elementClass != nullptr) {
                unsigned char* element = first + std::uint64_t{index} * elementClass->m_size;
                m_state.beginPart(elementClass->displayName(), index);
                // Elements are spaced by the class size from their first byte, but the members are
                // read through the base pointer, so each element is converted before the walk goes
                // down.
                object(elementClass, elementClass->basePointerOf(element), depth + 1);
                m_state.endPart();
            } else {
                scalar("-", type, first + std::uint64_t{index} * type->m_size);
            }
        }
        m_state.endPart();
    }

    void member(PClassDataMember* member, void* basePointer, std::uint32_t depth) {
        const char* name = nameOf(member);
        PType* type = member->getType(basePointer);
        if (type == nullptr) {
            return;
        }
        auto* address = static_cast<unsigned char*>(member->addressIn(basePointer));
        PClassDataMemberArray* array = member->asArray();
        const std::uint32_t kind = array != nullptr ? array->m_arrayKind : 0;
        // Arrays of the other kinds are reached through their own accessors rather than the
        // member's address. Without storage the count is taken as 0, and the array is still added
        // as an empty part.
        if (array != nullptr && kind != PClassDataMemberArray::kKindFixedSize) {
            PType* elementType = array->getElementType();
            auto* first = static_cast<unsigned char*>(array->getElementsForRead(basePointer));
            const std::uint32_t count = first != nullptr ? array->getElementCount(basePointer) : 0;
            if (elementType != nullptr) {
                elements(name, elementType, array->isPointerArray(), first, count, depth);
            }
            return;
        }
        // From here the values lie in the object itself. A plain member counts as one element, and
        // a fixed array of length 1 is therefore added just like a plain member.
        const std::uint32_t count = array != nullptr ? array->getElementCount(basePointer) : 1;
        if (member->isPointer()) {
            if (count == 1) {
                pointer(name, type, *reinterpret_cast<void**>(address));
            } else {
                elements(name, type, true, address, count, depth);
            }
            return;
        }
        // Tested ahead of the class case so that the text goes in by content, not through the
        // members of a class description.
        if (std::strcmp(type->displayName(), "PString") == 0) {
            m_state.addText(name, PString::textOf(reinterpret_cast<PString*>(address)->m_buffer));
            return;
        }
        if (PClassDescriptor* memberClass = type->asClassDescriptor()) {
            if (count == 1) {
                m_state.beginPart(name);
                object(memberClass, memberClass->basePointerOf(address), depth + 1);
                m_state.endPart();
            } else {
                elements(name, type, false, address, count, depth);
            }
            return;
        }
        if (count == 1) {
            scalar(name, type, address);
        } else {
            elements(name, type, false, address, count, depth);
        }
    }

    const PWorldStateIndex& m_index;
    PSessionState& m_state;
};

}  // namespace

// Goes over the world twice, first to count and then to fill, so the storage is sized once before
// any entry is written.
PResult PWorldStateIndex::build(PWorld& world) {
    std::uint32_t total = 0;
    forEachInstance(world, [&](const unsigned char*, const unsigned char*, void*, PClassDescriptor*) { ++total; });
    // Cleared before the storage can grow, so a failure leaves an empty index and not the entries
    // of an earlier frame.
    m_count = 0;
    if (m_byOrder.count() < total &&
        (m_byOrder.resize(total) != ZE_RESULT_NO_ERROR || m_byAddress.resize(total) != ZE_RESULT_NO_ERROR)) {
        // Both arrays are dropped together, because the size check above looks at m_byOrder alone.
        // If only that one had grown, the next build would take m_byAddress to be large enough
        // too.
        m_byOrder.reset();
        m_byAddress.reset();
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    forEachInstance(world, [&](const unsigned char* start, const unsigned char* end, void* base,
                               PClassDescriptor* descriptor) {
        if (m_count < total) {
            m_byOrder[m_count] = {start, end, base, descriptor, m_count};
            m_byAddress[m_count] = m_byOrder[m_count];
            ++m_count;
        }
    });
    // Only the first m_count entries belong to this frame; storage kept from a larger world may
    // hold old ones behind them. The sorted copies keep m_index, so a hit by address still gives
    // the world order.
    std::sort(m_byAddress.begin(), m_byAddress.begin() + m_count,
              [](const Instance& a, const Instance& b) { return a.m_start < b.m_start; });
    return ZE_RESULT_NO_ERROR;
}

void PWorldStateIndex::release() {
    m_byOrder.reset();
    m_byAddress.reset();
    m_count = 0;
}

const PWorldStateIndex::Instance* PWorldStateIndex::find(const void* address) const {
    const auto* byte = static_cast<const unsigned char*>(address);
    const Instance* begin = m_byAddress.begin();
    const Instance* end = begin + m_count;
    // Finds the first instance that starts above the address; the one before it is the only
    // candidate. With ranges 100 to 140 and 200 to 240, address 130 yields the first, 150 fails
    // the end test, and 90 has no candidate at all.
    const Instance* after =
        std::upper_bound(begin, end, byte, [](const unsigned char* at, const Instance& entry) { return at < entry.m_start; });
    if (after == begin) {
        return nullptr;
    }
    const Instance* candidate = after - 1;
    return byte < candidate->m_end ? candidate : nullptr;
}

void addWorldState(const PWorldStateIndex& index, PSessionState& state) {
    WorldWalk walk(index, state);
    // The number of instances goes into the hash before any of them, so a world that gained or
    // lost one differs from the start.
    state.beginPart("world", index.count());
    for (std::uint32_t at = 0; at < index.count(); ++at) {
        const PWorldStateIndex::Instance& instance = index.instance(at);
        state.beginPart(instance.m_class->displayName(), at);
        walk.object(instance.m_class, instance.m_basePointer, 0);
        state.endPart();
    }
    state.endPart();
}

}  // namespace PFramework
}  // namespace Zizuz
