// Array data members: one interface through which the reflection counts,
// reads, resizes and replaces the elements of the four array kinds.
#pragma once

#include <cstdint>

#include "engine/core/class_data_member.h"
#include "engine/core/result.h"

namespace Zizuz {

class PClassDataMemberArray : public PClassDataMember {
public:
    static constexpr std::uint32_t kKindFixedSize = 1;
    static constexpr std::uint32_t kKindDynamic = 2;
    static constexpr std::uint32_t kKindZizuzArray = 3;
    static constexpr std::uint32_t kKindZizuzSharray = 4;

    PClassDataMemberArray(PClassDescriptor* owner, PType* type, const char* name, std::uint32_t offset,
                          std::uint32_t flags, std::uint32_t kind, std::uint32_t elementAlignment);

    PClassDataMemberArray* asArray() override { return this; }
    // Tables of elements belong to the script bridge; without it an array
    // member is not converted.
    void getFromScriptContext(lua_State* context, void* basePointer) override;
    void putToScriptContext(lua_State* context, void* basePointer) override;

    virtual std::uint32_t getElementCount(void* basePointer) = 0;
    // 23 for the kinds whose storage the member cannot reallocate.
    virtual PResult resize(void* basePointer, std::uint32_t count) = 0;
    virtual void* getElementsForRead(void* basePointer) = 0;
    virtual void* getElementsForWrite(void* basePointer) { return getElementsForRead(basePointer); }
    virtual PResult setElements(void* basePointer, void* elements, std::int32_t count) = 0;
    virtual PType* getElementType() = 0;
    virtual bool isPointerArray() = 0;

    // Bytes from one element to the next.
    std::uint32_t getElementStride();

    std::uint32_t m_elementAlignment;
    std::uint32_t m_arrayKind;
};

// Kind 1: the elements in place, a fixed count.
class PClassDataMemberArrayFixedSize : public PClassDataMemberArray {
public:
    PClassDataMemberArrayFixedSize(PClassDescriptor* owner, PType* elementType, const char* name,
                                   std::uint32_t offset, std::uint32_t flags, std::uint32_t count);

    std::uint32_t getElementCount(void*) override { return m_fixedCount; }
    PResult resize(void*, std::uint32_t) override { return ZE_RESULT_UNSUPPORTED; }
    void* getElementsForRead(void* basePointer) override { return addressIn(basePointer); }
    PResult setElements(void*, void*, std::int32_t) override { return ZE_RESULT_UNSUPPORTED; }
    PType* getElementType() override { return m_type; }
    bool isPointerArray() override { return isPointer(); }

    std::uint32_t m_fixedCount;
};

// Kind 2: a pointer to the elements (or, with flag 0x40 and one element, the
// element in place); count, storage and replacement through callbacks given
// the base pointer of the object holding the member.
class PClassDataMemberArrayDynamic : public PClassDataMemberArray {
public:
    using CountCallback = std::uint32_t (*)(void* basePointer);
    using ElementsCallback = void* (*)(void* basePointer);
    using SetElementsCallback = PResult (*)(void* basePointer, void* elements, std::int32_t count);

    PClassDataMemberArrayDynamic(PClassDescriptor* owner, PType* elementType, const char* name, std::uint32_t offset,
                                 std::uint32_t flags, std::uint32_t elementAlignment, CountCallback count,
                                 ElementsCallback elements, SetElementsCallback setElements);

    std::uint32_t getElementCount(void* basePointer) override;
    PResult resize(void*, std::uint32_t) override { return ZE_RESULT_UNSUPPORTED; }
    void* getElementsForRead(void* basePointer) override;
    PResult setElements(void* basePointer, void* elements, std::int32_t count) override;
    PType* getElementType() override { return m_type; }
    bool isPointerArray() override { return isPointer(); }

    CountCallback m_countCallback;
    ElementsCallback m_elementsCallback;
    SetElementsCallback m_setElementsCallback;
};

// Kinds 3 and 4 share their element description: the member's type is the
// descriptor of the array class itself.
class PClassDataMemberEngineArray : public PClassDataMemberArray {
public:
    PClassDataMemberEngineArray(PClassDescriptor* owner, PType* arrayClass, PType* elementType, const char* name,
                                std::uint32_t offset, std::uint32_t flags, std::uint32_t kind,
                                std::uint32_t elementAlignment, bool pointerElements, bool stringElements);

    std::uint32_t getElementCount(void* basePointer) override;
    PType* getElementType() override { return m_elementType; }
    bool isPointerArray() override { return m_pointerElements; }

    PType* m_elementType;
    bool m_pointerElements;
    // Elements are engine strings, whose owned texts are copied and freed with them.
    bool m_stringElements;
};

// Kind 3: an engine array, a count word (bit 31: buffer not owned) and a pointer.
class PClassDataMemberZizuzArray : public PClassDataMemberEngineArray {
public:
    PClassDataMemberZizuzArray(PClassDescriptor* owner, PType* arrayClass, PType* elementType, const char* name,
                               std::uint32_t offset, std::uint32_t flags, std::uint32_t elementAlignment,
                               bool pointerElements, bool stringElements);

    PResult resize(void* basePointer, std::uint32_t count) override;
    void* getElementsForRead(void* basePointer) override;
    // Adopts the buffer without owning it.
    PResult setElements(void* basePointer, void* elements, std::int32_t count) override;
};

// Kind 4: an engine shared array, a count word and either its single element
// in place or a pointer to the elements.
class PClassDataMemberZizuzSharray : public PClassDataMemberEngineArray {
public:
    PClassDataMemberZizuzSharray(PClassDescriptor* owner, PType* arrayClass, PType* elementType, const char* name,
                               std::uint32_t offset, std::uint32_t flags, std::uint32_t elementAlignment,
                               bool pointerElements, bool stringElements);

    PResult resize(void* basePointer, std::uint32_t count) override;
    void* getElementsForRead(void* basePointer) override;
    PResult setElements(void* basePointer, void* elements, std::int32_t count) override;

private:
    // Bytes of one element: a pointer's for pointers and strings, else the value's own.
    std::uint32_t sharrayElementSize();
};

}  // namespace Zizuz
