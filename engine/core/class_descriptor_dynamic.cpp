// Classes created at load: construction, layout of members behind the
// parent's part, and the buffers kept in the class's own storage.
#include "engine/core/class_descriptor_dynamic.h"

#include <algorithm>
#include <cstring>

#include "engine/core/class_data_member_dynamic.h"
#include "engine/core/class_layout.h"
#include "engine/core/class_script_conversions.h"
#include "engine/core/memory_base.h"
#include "engine/core/script_hooks.h"

namespace Zizuz {
namespace {

// Rounds up by division, so the alignment need not be a power of two: 13 at alignment 8 gives 20 /
// 8 * 8 = 16. An alignment of 0 or 1 returns the value as it is, which also keeps 0 out of the
// division.
std::uint32_t roundUp(std::uint32_t value, std::uint32_t alignment) {
    return alignment <= 1 ? value : (value + alignment - 1) / alignment * alignment;
}

// Grows a byte storage to size bytes, keeping its bytes and zeroing the new ones.
bool growStorage(PArray<unsigned char>& storage, std::uint32_t size) {
    // Storage is not shrunk, so its count can exceed the class size after a member is removed.
    // Growing from 24 to 32 bytes copies the first 24 and zeroes the last 8. When the allocation
    // fails, the old storage is left untouched.
    std::uint32_t old = storage.count();
    if (old >= size) {
        return true;
    }
    auto* fresh = static_cast<unsigned char*>(memAlignedAlloc(size, 1));
    if (fresh == nullptr) {
        return false;
    }
    if (old != 0 && storage.m_els != nullptr) {
        std::memcpy(fresh, storage.m_els, old);
    }
    std::memset(fresh + old, 0, size - old);
    storage.adopt(fresh, size);
    return true;
}

struct PMemberPlacement {
    std::uint32_t m_size;
    std::uint32_t m_alignment;
};

// A pointer member takes the pointer size as both size and alignment, whatever it points to, so
// the pointed-to type is not looked at. A class held by value is measured by the layout when one
// is given; other types use their own recorded size. An alignment of 0 counts as 1.
PMemberPlacement placementOf(PType* type, std::uint32_t flags, PClassLayoutInterface* layout) {
    if ((flags & PClassMember::kFlagPointer) != 0) {
        std::uint32_t pointerSize = layout != nullptr ? layout->getPointerSize() : sizeof(void*);
        return {pointerSize, pointerSize};
    }
    PClassDescriptor* descriptor = type->asClassDescriptor();
    if (layout != nullptr && descriptor != nullptr) {
        return {layout->getClassSize(descriptor), std::max<std::uint32_t>(layout->getClassAlignment(descriptor), 1)};
    }
    return {type->m_size, std::max<std::uint32_t>(type->m_alignment, 1)};
}

}  // namespace

// The base receives a null name because it keeps the pointer it is given, and the copy exists only
// once this body runs. The class starts as large as its parent with no members of its own; for a
// parent of 24 bytes the offset from the parent is -24. The component class field is written last
// because it goes into the default image built just before.
PClassDescriptorDynamic::PClassDescriptorDynamic(PNamespace* nameSpace, const char* name, PClassDescriptor* parent)
    : PClassDescriptor(nameSpace, nullptr, parent != nullptr ? parent->m_size : 0,
                       parent != nullptr ? parent->m_alignment : 1, parent,
                       parent != nullptr ? -static_cast<std::int32_t>(parent->m_size) : 0),
      m_actualSize(parent != nullptr ? parent->m_size : 0) {
    m_nameAsString.m_buffer = stringDuplicate(name);
    m_classFlags |= kFlagDynamic;
    m_name = m_nameAsString.m_buffer;
    computeOffsetsToBase(this);
    allocateBuffers(this);
    m_classFlags &= ~kFlagDefaultBufferBuilt;
    buildDefaultBuffer(this, nullptr);
    buildMasks(this, nullptr);
    applyComponentClassField(this);
}

// Assigns the flags instead of adding to them, so the dynamic flag is the one flag set. No name is
// copied and no buffers are built here.
PClassDescriptorDynamic::PClassDescriptorDynamic(PNullLinks) : PClassDescriptor(PNullLinks{}) {
    m_classFlags = kFlagDynamic;
}

PClassDescriptorDynamic::~PClassDescriptorDynamic() {
    for (PClassMember* member = m_dataMembers.first(); member != nullptr;) {
        PClassMember* next = m_dataMembers.next(member);
        // The flag tells members this class must delete, as made by createDataMember, from members
        // it merely links.
        if ((member->m_flags & PClassMember::kFlagOwnsName) != 0) {
            // Unlinked first, so that its removal does not lay out the members
            // left behind: their types may be classes of the cluster that are
            // already gone.
            member->unlink();
            delete static_cast<PClassDataMember*>(member);
            // The walk restarts at the head, so no pointer fetched before the delete is followed.
            // It still ends, because each restart comes after one member has left the list.
            next = m_dataMembers.first();
        }
        member = next;
    }
    if (isInTypeTree()) {
        removeFromTypeTree(this);
    }
    // The base destructor runs after this one, so the name is cleared before its text is released.
    // The buffer pointers below are cleared for the same reason: they point into storages that are
    // members of this class and are destroyed before the base.
    m_name = nullptr;
    PString::release(m_nameAsString.m_buffer);
    m_defaultBuffer = nullptr;
    m_validationBuffer = nullptr;
    m_writeMaskBuffer = nullptr;
}

std::uint32_t PClassDescriptorDynamic::parentSize(PClassLayoutInterface* layout) const {
    if (m_parent == nullptr) {
        return 0;
    }
    return layout != nullptr ? layout->getClassSize(m_parent) : m_parent->m_size;
}

bool PClassDescriptorDynamic::endianSwap(void* objectStart, bool direction) {
    // The caller passes the instance's first byte, while the member-wise swap works from the base
    // pointer.
    endianSwapInstance(this, basePointerOf(objectStart), direction);
    return true;
}

PResult PClassDescriptorDynamic::addDataMember(PClassDataMember* member, PClassLayoutInterface* layout) {
    // Success is returned here although the member is not linked or counted, so a caller that
    // needs to know whether it was taken must test isLinked.
    if (PClassDataMemberDynamic::isDefaultInstanceName(member->m_name)) {
        return ZE_RESULT_NO_ERROR;
    }
    // Both counts change together in these methods, so a difference means the lists do not match
    // the counts. The class is then emptied before the new member goes in.
    if (m_memberCount != m_currentMemberCount) {
        resetLayout(this);
    }
    PResult result = PClassDescriptor::addDataMember(member, layout);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    ++m_memberCount;
    ++m_currentMemberCount;
    if (rebuildBuffers(this, layout) != ZE_RESULT_NO_ERROR) {
        // The class goes back to the layout it had without the member.
        removeDataMember(member);
        // Storages keep their grown size, so where they already cover the smaller class this pass
        // allocates nothing and just points the buffers at them again and refills them.
        rebuildBuffers(this, layout);
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    return ZE_RESULT_NO_ERROR;
}

void PClassDescriptorDynamic::removeDataMember(PClassDataMember* member) {
    if (!member->isLinked()) {
        return;
    }
    member->unlink();
    // The counts are unsigned 16-bit values; without the test, a decrement at 0 would wrap to
    // 65535.
    if (m_memberCount != 0) {
        --m_memberCount;
    }
    if (m_currentMemberCount != 0) {
        --m_currentMemberCount;
    }
    // Layout restarts at the parent's end and places the remaining members in list order, so their
    // offsets can change. With a 4-byte member at 0 and a 2-byte one at 4, removing the first
    // moves the second to 0. The default image and masks still describe the old places until
    // rebuildBuffers runs.
    m_actualSize = parentSize(nullptr);
    m_size = m_actualSize;
    for (PClassMember* entry = m_dataMembers.first(); entry != nullptr; entry = m_dataMembers.next(entry)) {
        auto* remaining = static_cast<PClassDataMember*>(entry);
        remaining->m_offset = static_cast<std::uint32_t>(layoutNextMember(this, remaining->m_type, remaining->m_flags, nullptr));
    }
}

bool PClassDescriptorDynamic::constructInstance(void* objectStart) {
    // Construction is handed up the parent chain to a class that can do it; a class without a
    // parent reports false.
    return m_parent != nullptr && m_parent->constructInstance(objectStart);
}

bool PClassDescriptorDynamic::destructInstance(void* basePointer) {
    // Members held by value are destroyed before the parent's part, the order C++ uses for derived
    // and base. Pointer members are skipped, so what they point to is left alone. A member's
    // address is its first byte and is turned into that member class's own base pointer before the
    // call.
    for (PClassMember* entry = m_dataMembers.first(); entry != nullptr; entry = m_dataMembers.next(entry)) {
        auto* member = static_cast<PClassDataMember*>(entry);
        PClassDescriptor* memberClass = member->m_type != nullptr ? member->m_type->asClassDescriptor() : nullptr;
        if (memberClass != nullptr && !member->isPointer()) {
            memberClass->destructInstance(memberClass->basePointerOf(member->addressIn(basePointer)));
        }
    }
    return m_parent == nullptr || m_parent->destructInstance(basePointer);
}

void PClassDescriptorDynamic::initializeClass() {
    // There is nothing to complete for the class itself; the call makes sure its parent is ready.
    // A dynamic parent passes it on in the same way, until a registered class or the end of the
    // chain.
    if (m_parent != nullptr && !m_parent->hasFlag(kFlagRegistered)) {
        m_parent->initializeClass();
    }
}

std::int32_t PClassDescriptorDynamic::getObjectsOfClass(void* object, lua_State* context, const char* className) {
    return m_parent != nullptr ? m_parent->getObjectsOfClass(object, context, className) : -1;
}

void PClassDescriptorDynamic::getValueFromScriptContext(lua_State* context, void* destination) {
    if (const PScriptHooks* hooks = getScriptHooks()) {
        hooks->getDynamicValue(context, this, destination);
    } else {
        PType::getValueFromScriptContext(context, destination);
    }
}

void PClassDescriptorDynamic::putValueToScriptContext(lua_State* context, const void* source) {
    if (const PScriptHooks* hooks = getScriptHooks()) {
        hooks->pushObject(context, basePointerOf(const_cast<void*>(source)), this);
    } else {
        PType::putValueToScriptContext(context, source);
    }
}

void PClassDescriptorDynamic::getPointerFromScriptContext(lua_State* context, void** pointer) {
    if (getScriptHooks() == nullptr) {
        PType::getPointerFromScriptContext(context, pointer);
        return;
    }
    // Any engine object is accepted, as for a PBase pointer.
    void* basePointer = PInternal::getObjectPointerFromScript(getPBaseClassDescriptor(), context);
    *pointer = basePointer != nullptr ? objectStart(basePointer) : nullptr;
}

void PClassDescriptorDynamic::putPointerToScriptContext(lua_State* context, void* const* pointer) {
    if (const PScriptHooks* hooks = getScriptHooks()) {
        // A null pointer is pushed as null, without the base offset being added to it.
        hooks->pushObject(context, *pointer != nullptr ? basePointerOf(*pointer) : nullptr, this);
    } else {
        PType::putPointerToScriptContext(context, pointer);
    }
}

PResult PClassDescriptorDynamic::fixupInstances(PInstanceList* list, PClassDescriptor* importClass,
                                                PClassDescriptor* referenceClass) {
    return m_parent != nullptr ? m_parent->fixupInstances(list, importClass, referenceClass) : ZE_RESULT_NO_ERROR;
}

PResult PClassDescriptorDynamic::allocateBuffers(PClassDescriptorDynamic* descriptor) {
    std::uint32_t size = descriptor->m_size;
    // The storages grow one after another, so a failure can leave some of them already larger. The
    // three pointers are therefore set or cleared together, and a caller finds either all the
    // buffers or none.
    if (!growStorage(descriptor->m_defaultBufferStorage, size) || !growStorage(descriptor->m_validationBufferStorage, size) ||
        !growStorage(descriptor->m_writeMaskBufferStorage, size)) {
        // Buffers shorter than the class would be overrun by the builders.
        descriptor->m_defaultBuffer = nullptr;
        descriptor->m_validationBuffer = nullptr;
        descriptor->m_writeMaskBuffer = nullptr;
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Growing moves a storage to a new block, so the pointers have to be read again after each
    // growth.
    descriptor->m_defaultBuffer = descriptor->m_defaultBufferStorage.m_els;
    descriptor->m_validationBuffer = descriptor->m_validationBufferStorage.m_els;
    descriptor->m_writeMaskBuffer = descriptor->m_writeMaskBufferStorage.m_els;
    return ZE_RESULT_NO_ERROR;
}

PResult PClassDescriptorDynamic::resetLayout(PClassDescriptorDynamic* descriptor) {
    // With equal counts above 0 the members and layout are kept, and just the name and buffers are
    // refreshed.
    if (descriptor->m_memberCount != descriptor->m_currentMemberCount || descriptor->m_memberCount == 0) {
        static_cast<PSimpleDoubleListElement<PClassDescriptor>*>(descriptor)->unlink();
        descriptor->m_dataMembers.clear();
        descriptor->m_methods.clear();
        descriptor->m_functions.clear();
        descriptor->m_staticData.clear();
        clearAnnotations(descriptor);
        descriptor->m_memberCount = 0;
        descriptor->m_currentMemberCount = 0;
        if (PClassDescriptor* parent = descriptor->m_parent) {
            descriptor->m_actualSize = parent->m_size;
            descriptor->m_size = parent->m_size;
            descriptor->m_alignment = parent->m_alignment;
            descriptor->m_offsetFromParent = -static_cast<std::int32_t>(parent->m_size);
            computeOffsetsToBase(descriptor);
        }
    }
    descriptor->m_name = PString::textOf(descriptor->m_nameAsString.m_buffer);
    return allocateBuffers(descriptor);
}

std::int32_t PClassDescriptorDynamic::layoutNextMember(PClassDescriptorDynamic* descriptor, PType* type,
                                                       std::uint32_t flags, PClassLayoutInterface* layout) {
    PMemberPlacement placement = placementOf(type, flags, layout);
    // The next member starts from m_actualSize, the end of the last one without padding, while
    // m_size is padded to the alignment. Behind a parent of 24 bytes aligned to 8, a 4-byte member
    // lands at 24, giving actual size 28, size 32 and offset 0. A 2-byte member then lands at 28,
    // inside the former padding, with offset 4 and size still 32.
    std::uint32_t position = roundUp(descriptor->m_actualSize, placement.m_alignment);
    descriptor->m_actualSize = position + placement.m_size;
    descriptor->m_alignment = std::max(descriptor->m_alignment, placement.m_alignment);
    descriptor->m_size = roundUp(position + placement.m_size, descriptor->m_alignment);
    return static_cast<std::int32_t>(position) - static_cast<std::int32_t>(descriptor->parentSize(layout));
}

bool PClassDescriptorDynamic::canAddDataMember(PClassDescriptorDynamic* descriptor, const char* name, PType* type,
                                               std::uint32_t flags) {
    // The name search includes ancestors, so a member cannot hide an inherited one.
    if (name == nullptr || type == nullptr || findDataMember(descriptor, name) != nullptr) {
        return false;
    }
    PClassDescriptor* memberClass = type->asClassDescriptor();
    // Pointers are accepted before the class checks, so a class may point to itself or to an
    // abstract class.
    if (memberClass == nullptr || (flags & PClassMember::kFlagPointer) != 0) {
        return true;
    }
    // A class cannot contain itself.
    if (derivesFrom(memberClass, descriptor)) {
        return false;
    }
    return !memberClass->hasFlag(kFlagAbstract);
}

PClassDataMemberDynamic* PClassDescriptorDynamic::createDataMember(PClassDescriptorDynamic* descriptor,
                                                                   const char* name, PType* type, std::uint32_t flags,
                                                                   PClassLayoutInterface* layout) {
    if (!canAddDataMember(descriptor, name, type, flags)) {
        return nullptr;
    }
    // layoutNextMember changes these three values before the member exists, so they are saved to
    // undo the placement if the member is refused.
    std::uint32_t actualSize = descriptor->m_actualSize;
    std::uint32_t size = descriptor->m_size;
    std::uint32_t alignment = descriptor->m_alignment;
    std::int32_t offset = layoutNextMember(descriptor, type, flags, layout);
    auto* member = new PClassDataMemberDynamic(descriptor, type, name, static_cast<std::uint32_t>(offset),
                                               flags | PClassMember::kFlagOwnsName, 0, layout);
    // A constructor cannot return a result, so being linked is the sign that the class accepted
    // the member. Deleting null does nothing, which lets one path serve both failures.
    if (member == nullptr || !member->isLinked()) {
        delete member;
        descriptor->m_actualSize = actualSize;
        descriptor->m_size = size;
        descriptor->m_alignment = alignment;
        return nullptr;
    }
    return member;
}

PResult PClassDescriptorDynamic::rebuildBuffers(PClassDescriptorDynamic* descriptor, PClassLayoutInterface* layout) {
    PResult result = allocateBuffers(descriptor);
    // The flag says the default image is built; it is cleared because the image is about to be
    // made anew for the current members.
    descriptor->m_classFlags &= ~kFlagDefaultBufferBuilt;
    buildDefaultBuffer(descriptor, layout);
    buildMasks(descriptor, layout);
    // The field receives a pointer to the native descriptor, so it is written just for the native
    // layout; another layout may use a different pointer size.
    if (layout == nullptr) {
        applyComponentClassField(descriptor);
    }
    return result;
}

}  // namespace Zizuz
