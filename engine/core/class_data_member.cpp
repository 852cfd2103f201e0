// Plain and enumeration data members and the dynamic-type hook.
#include "engine/core/class_data_member.h"

#include "engine/core/class_data_member_array.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/class_layout.h"

namespace Zizuz {

// The member keeps a single hook pointer, so building a second hook for the same member replaces
// the first one. From then on PClassDataMember::getType asks this object instead of returning the
// declared type.
PIClassDataMemberDynamicType::PIClassDataMemberDynamicType(PClassDataMember* member) : m_member(member) {
    member->m_dynamicType = this;
    member->m_flags |= PClassMember::kFlagDynamicType;
}

PIClassDataMemberDynamicType::~PIClassDataMemberDynamicType() {
    // Only the hook still installed is cleared. If a later hook has taken over the member,
    // destroying the earlier one must leave the later one in place.
    if (m_member->m_dynamicType == this) {
        m_member->m_dynamicType = nullptr;
    }
}

PClassDataMember::PClassDataMember(PClassDescriptor* owner, PType* type, const char* name, std::uint32_t offset,
                                   std::uint32_t flags, std::uint32_t kind, PClassLayoutInterface* layout)
    : PClassMember(owner, name, flags), m_type(type), m_offset(offset) {
    // Without an owner there is no list to join and nothing to check the size against, and the
    // flags already came in through the base.
    if (owner == nullptr) {
        return;
    }
    // The array part is not built yet, so a dynamic array is sized as the
    // pointer it holds through the pointer flag.
    if (kind == 2) {
        m_flags |= kFlagPointer;
    }
    owner->addDataMember(this, layout);
    // Puts the caller's flags back, so the pointer flag lent for sizing does not make isPointer()
    // true for a kind 2 array of plain values.
    m_flags = flags;
}

PClassDataMember::PClassDataMember(PNullLinks, PType* type, const char* name, std::uint32_t flags)
    : PClassMember(PNullLinks{}), PAnnotatable(PNullLinks{}), m_type(type), m_offset(0) {
    m_name = name;
    m_flags = flags;
}

PClassDataMember::~PClassDataMember() {
    // A member its owner refused was never linked, so there is no list to take it out of.
    if (isLinked() && m_classDescriptor != nullptr) {
        m_classDescriptor->removeDataMember(this);
    }
    unlink();
    clearAnnotations(this);
}

PClassDataMemberArray* PClassDataMember::asArray() {
    return nullptr;
}

void PClassDataMember::getFromScriptContext(lua_State* context, void* basePointer) {
    void* address = addressIn(basePointer);
    // Going through getType lets an installed hook choose the conversion for this particular
    // object.
    PType* type = getType(basePointer);
    if (isPointer()) {
        type->getPointerFromScriptContext(context, static_cast<void**>(address));
    } else {
        type->getValueFromScriptContext(context, address);
    }
}

void PClassDataMember::putToScriptContext(lua_State* context, void* basePointer) {
    void* address = addressIn(basePointer);
    PType* type = getType(basePointer);
    if (isPointer()) {
        type->putPointerToScriptContext(context, static_cast<void* const*>(address));
    } else {
        type->putValueToScriptContext(context, address);
    }
}

std::uint32_t PClassDataMember::getSize(PClassDataMember* member, PClassLayoutInterface* layout) {
    // Tested before the type, so a pointer member has a size even when its type is null.
    if (member->isByReference()) {
        return layout != nullptr ? layout->getPointerSize() : sizeof(void*);
    }
    if (member->m_type == nullptr) {
        return 0;
    }
    PClassDescriptor* descriptor = member->m_type->asClassDescriptor();
    if (descriptor != nullptr && layout != nullptr) {
        return layout->getClassSize(descriptor);
    }
    return member->m_type->m_size;
}

PType* PClassDataMember::getType(void* basePointer) {
    if (m_dynamicType != nullptr) {
        return m_dynamicType->getType(basePointer);
    }
    return m_type;
}

std::uint32_t PClassDataMember::getArrayKind() {
    PClassDataMemberArray* array = asArray();
    return array != nullptr ? array->m_arrayKind : 0;
}

bool PClassDataMember::isByReference() {
    return isPointer() || (getArrayKind() == 2 && (m_flags & kFlagInPlace) == 0);
}

// Offsets count from the start of the class's own part, while callers pass the base pointer, so
// the distance between the two is taken off. With m_offset 24 and m_offsetToBase 8, the member
// lies 16 bytes past basePointer; with m_offsetToBase -8 it lies 32 bytes past it.
void* PClassDataMember::addressIn(void* basePointer) {
    std::int32_t offsetToBase = m_classDescriptor != nullptr ? m_classDescriptor->m_offsetToBase : 0;
    return static_cast<unsigned char*>(basePointer) + m_offset - offsetToBase;
}

PClassDataMemberEnum::PClassDataMemberEnum(PClassDescriptor* owner, PType* type, const char* name,
                                           std::uint32_t offset, std::uint32_t flags, std::uint32_t valueCount)
    : PClassDataMember(owner, type, name, offset, flags | kFlagEnumeration), m_valueCount(valueCount) {}

}  // namespace Zizuz
