// The members hung on a class descriptor: the common member record, and the
// entries of script-callable methods, static functions and static data.
#pragma once

#include <cstdint>

#include "engine/core/list_element.h"
#include "engine/core/memory_base.h"

namespace Zizuz {

class PCaller;
class PClassDescriptor;
class PClassMethod;
class PType;

class PClassMember : public PSimpleDoubleListElement<PClassMember> {
public:
    static PClassDescriptor* getStaticClassDescriptor();

    // Owns a heap copy of its name; a method or function entry also owns itself.
    static constexpr std::uint32_t kFlagOwnsName = 0x1;
    static constexpr std::uint32_t kFlagPointer = 0x2;
    // A data member with a dynamic-type hook; a method entry that keeps surplus script arguments.
    static constexpr std::uint32_t kFlagDynamicType = 0x4;
    static constexpr std::uint32_t kFlagAnyArgumentCount = 0x4;
    static constexpr std::uint32_t kFlagHidden = 0x8;
    static constexpr std::uint32_t kFlagReadOnly = 0x10;
    static constexpr std::uint32_t kFlagEnumeration = 0x20;
    // A dynamic array that may keep its single element in place.
    static constexpr std::uint32_t kFlagInPlace = 0x40;

    PClassMember() = default;
    explicit PClassMember(PNullLinks) : PSimpleDoubleListElement<PClassMember>(PNullLinks{}) {}
    // With kFlagOwnsName the name is copied; when the copy cannot be made the name is null.
    PClassMember(PClassDescriptor* owner, const char* name, std::uint32_t flags);
    // Frees an owned name.
    ~PClassMember();

    // Sets up the entry and appends it to the owner's methods (or functions)
    // unless it has no name or the list has an entry of that exact name; an
    // entry already in the list stays as it is.
    static void addMethodToClass(PClassMethod* entry, PClassDescriptor* owner, const char* name, std::uint32_t flags);
    static void addFunctionToClass(PClassMethod* entry, PClassDescriptor* owner, const char* name, std::uint32_t flags);

    PClassDescriptor* m_classDescriptor = nullptr;
    const char* m_name = nullptr;
    std::uint32_t m_flags = 0;

protected:
    void setName(const char* name, std::uint32_t flags);
    void releaseName();
};

// A script-callable method or static function. The caller object that calls
// the native callee is bound by the script bridge; null until then. Entries
// that own themselves are allocated in the engine heap.
class PClassMethod : public PClassMember, public PMemoryBase {
public:
    PCaller* m_caller = nullptr;
};

// A static datum of a class, reached by scripts through the class descriptor.
class PClassStaticData : public PClassMember {
public:
    PType* m_type = nullptr;
    void* m_address = nullptr;
};

}  // namespace Zizuz
