// Classes created while a cluster is loaded: a parent class and members laid
// out one after another behind the parent's part. They belong to the
// cluster's namespace and die with it.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/engine_string.h"

namespace Zizuz {

class PClassDataMemberDynamic;

class PClassDescriptorDynamic : public PClassDescriptor {
public:
    static PClassDescriptor* getStaticClassDescriptor();

    // A class named with a copy of name, derived from parent, in nameSpace;
    // member offsets count from the end of the parent's part.
    PClassDescriptorDynamic(PNamespace* nameSpace, const char* name, PClassDescriptor* parent);
    // The placeholder from which the default image of loaded classes is taken.
    explicit PClassDescriptorDynamic(PNullLinks);
    // Deletes the members it owns and leaves the type tree.
    ~PClassDescriptorDynamic() override;

    bool endianSwap(void* objectStart, bool direction) override;
    // A member named "PClassDataMemberDynamicDefaultInstance" is ignored;
    // otherwise the base checks, then both member counts grow and the
    // buffers are rebuilt. 13 when they cannot grow: the member is left out.
    PResult addDataMember(PClassDataMember* member, PClassLayoutInterface* layout) override;
    // The remaining members are placed again; the buffers are not rebuilt.
    void removeDataMember(PClassDataMember* member) override;
    bool constructInstance(void* objectStart) override;
    bool destructInstance(void* basePointer) override;
    void initializeClass() override;
    std::int32_t getObjectsOfClass(void* object, lua_State* context, const char* className) override;
    // Instances cross to scripts by their base pointer, which lies
    // m_offsetToBaseInAllocatedBlock behind an instance's first byte (the
    // parent part's base); native addresses are first bytes. A value read from
    // a script takes the parent part and the class's own members from the one
    // object handed over.
    void getValueFromScriptContext(lua_State* context, void* destination) override;
    void putValueToScriptContext(lua_State* context, const void* source) override;
    void getPointerFromScriptContext(lua_State* context, void** pointer) override;
    void putPointerToScriptContext(lua_State* context, void* const* pointer) override;
    PResult fixupInstances(PInstanceList* list, PClassDescriptor* importClass, PClassDescriptor* referenceClass) override;

    // Grows the three storages to the class size and points the buffers at
    // them; 13 (and no buffers) when they cannot grow.
    static PResult allocateBuffers(PClassDescriptorDynamic* descriptor);
    // Empties the class's lists and restarts its layout behind the parent
    // when the member counts differ or are 0; names it after its copy.
    static PResult resetLayout(PClassDescriptorDynamic* descriptor);
    // Places a member of that type at the end; its offset from the parent's end.
    static std::int32_t layoutNextMember(PClassDescriptorDynamic* descriptor, PType* type, std::uint32_t flags,
                                         PClassLayoutInterface* layout);
    static bool canAddDataMember(PClassDescriptorDynamic* descriptor, const char* name, PType* type,
                                 std::uint32_t flags);
    // An owned member placed at the end, or null when refused or out of memory.
    static PClassDataMemberDynamic* createDataMember(PClassDescriptorDynamic* descriptor, const char* name,
                                                     PType* type, std::uint32_t flags, PClassLayoutInterface* layout);
    // The buffers at the class size, built again; 13 when they cannot grow.
    static PResult rebuildBuffers(PClassDescriptorDynamic* descriptor, PClassLayoutInterface* layout);
    // The parent's size, under a layout when one is given; 0 without parent.
    std::uint32_t parentSize(PClassLayoutInterface* layout) const;

    std::uint16_t m_memberCount = 0;
    std::uint16_t m_currentMemberCount = 0;
    std::uint32_t m_actualSize = 0;
    PArray<unsigned char> m_defaultBufferStorage;
    PArray<unsigned char> m_validationBufferStorage;
    PArray<unsigned char> m_writeMaskBufferStorage;
    PString m_nameAsString;
};

}  // namespace Zizuz
