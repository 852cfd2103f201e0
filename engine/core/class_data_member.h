// Data members of reflected classes: plain and enumeration members, and the
// hook through which a member's type can depend on the object holding it.
#pragma once

#include <cstdint>

#include "engine/core/annotation.h"
#include "engine/core/base.h"
#include "engine/core/class_member.h"
#include "engine/core/memory_base.h"

struct lua_State;

namespace Zizuz {

class PClassDataMember;
class PClassDataMemberArray;
class PClassDescriptor;
class PClassLayoutInterface;
class PType;

// Answers the type of a member for the object that holds it.
class PIClassDataMemberDynamicType {
public:
    // Becomes the member's hook (member flag 0x4).
    explicit PIClassDataMemberDynamicType(PClassDataMember* member);
    // Clears the member's hook.
    virtual ~PIClassDataMemberDynamicType();
    PIClassDataMemberDynamicType(const PIClassDataMemberDynamicType&) = delete;
    PIClassDataMemberDynamicType& operator=(const PIClassDataMemberDynamicType&) = delete;

    virtual PType* getType(void* basePointer) = 0;

    PClassDataMember* m_member;
};

class PClassDataMember : public PClassMember, public PBase, public PMemoryBase, public PAnnotatable {
public:
    // Fills the record and adds it to the owner (the result of that is not
    // kept: an unlinked member is one the owner refused). While the owner
    // sizes it, a member of array kind 2 counts as a pointer. A null owner
    // builds a member that belongs to no class.
    PClassDataMember(PClassDescriptor* owner, PType* type, const char* name, std::uint32_t offset, std::uint32_t flags,
                     std::uint32_t kind = 0, PClassLayoutInterface* layout = nullptr);
    // Leaves its owner, empties its annotations and frees an owned name.
    virtual ~PClassDataMember();

    virtual PClassDataMemberArray* asArray();
    // Script conversion of the member's value in the object at basePointer,
    // through the type's value or pointer conversions.
    virtual void getFromScriptContext(lua_State* context, void* basePointer);
    virtual void putToScriptContext(lua_State* context, void* basePointer);

    // Pointer size (the layout's, or 8) for pointers and kind-2 arrays without
    // flag 0x40; the type's size otherwise (the layout's size for classes).
    static std::uint32_t getSize(PClassDataMember* member, PClassLayoutInterface* layout);
    // The hook's answer when there is a hook, else the declared type.
    PType* getType(void* basePointer);
    // Array kind, 0 for a plain member.
    std::uint32_t getArrayKind();
    bool isPointer() const { return (m_flags & kFlagPointer) != 0; }
    // Pointers and kind-2 arrays without flag 0x40: the instance holds an address.
    bool isByReference();
    // The member's address in the object whose base pointer is given.
    void* addressIn(void* basePointer);

    PType* m_type;
    std::uint32_t m_offset;
    PIClassDataMemberDynamicType* m_dynamicType = nullptr;

protected:
    // A member built in a default image: null links, no owner.
    PClassDataMember(PNullLinks, PType* type, const char* name, std::uint32_t flags);
};

// A member of an enumeration type, stored as its underlying integer.
class PClassDataMemberEnum : public PClassDataMember {
public:
    PClassDataMemberEnum(PClassDescriptor* owner, PType* type, const char* name, std::uint32_t offset,
                         std::uint32_t flags, std::uint32_t valueCount);

    std::uint32_t m_valueCount;
};

// The hook of a member of class T: a callback given the T that holds the
// member (moved by an adjustment) and the base pointer.
template <class T>
class PClassDataMemberDynamicType : public PIClassDataMemberDynamicType {
public:
    using Callback = PType* (*)(T* holder, void* basePointer);

    PClassDataMemberDynamicType(PClassDataMember* member, Callback callback, std::intptr_t adjustment)
        : PIClassDataMemberDynamicType(member), m_callback(callback), m_adjustment(adjustment) {}

    PType* getType(void* basePointer) override {
        PType* type = nullptr;
        if (m_callback != nullptr) {
            // A null object gives the adjustment alone.
            auto* holder = reinterpret_cast<T*>(reinterpret_cast<std::intptr_t>(basePointer) + m_adjustment);
            type = m_callback(holder, basePointer);
        }
        return type != nullptr ? type : m_member->m_type;
    }

    Callback m_callback;
    std::intptr_t m_adjustment;
};

}  // namespace Zizuz
