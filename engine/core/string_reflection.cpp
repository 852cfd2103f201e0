// The descriptor of the engine string. Its text member reads the text with
// its terminating zero and takes new texts as borrowed.
#include "engine/core/string_reflection.h"

#include <cstring>

#include "engine/core/caller.h"
#include "engine/core/class_data_member_array.h"
#include "engine/core/class_registration.h"

namespace Zizuz {
namespace {

char*& textField(void* basePointer) {
    return static_cast<PString*>(basePointer)->m_buffer;
}

std::uint32_t textCount(void* basePointer) {
    const char* field = textField(basePointer);
    return field == nullptr ? 0 : static_cast<std::uint32_t>(std::strlen(PString::textOf(field))) + 1;
}

void* textElements(void* basePointer) {
    return const_cast<char*>(PString::textOf(textField(basePointer)));
}

// The new text is borrowed; an address with bit 0 set cannot be told from a
// borrowed mark and is refused.
PResult setText(void* basePointer, void* text, std::int32_t) {
    auto address = reinterpret_cast<std::uintptr_t>(text);
    if ((address & PString::kBorrowedBit) != 0) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    char*& field = textField(basePointer);
    PString::release(field);
    field = text != nullptr ? reinterpret_cast<char*>(address | PString::kBorrowedBit) : nullptr;
    return ZE_RESULT_NO_ERROR;
}

void describeString(PClassDescriptor* descriptor) {
    static PClassDataMemberArrayDynamic buffer(descriptor, PTypeOf<char>::get(), "m_buffer",
                                               ZIZUZ_OFFSET_OF(PString, m_buffer), PClassMember::kFlagReadOnly,
                                               alignof(char), &textCount, &textElements, &setText);
    ZIZUZ_SCRIPT_METHOD(descriptor, "c_str", &PString::c_str);
}

}  // namespace

PClassDescriptor* PClassOf<PString, void>::get() {
    static PStaticClassRegistration<PClassDescriptorConcrete<PString>, PString, PBase> registration("PString",
                                                                                                   &describeString);
    return &registration.m_descriptor;
}

}  // namespace Zizuz
