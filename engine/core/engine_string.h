// Engine strings: text pointers whose bit 0 marks borrowed text (never freed),
// and owned copies of texts in the engine heap.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {

// A copy of text with its NUL in the engine heap at alignment 2, so bit 0 of
// every copy is clear; null for a null text or when memory is short. The
// caller frees it with PMemoryBase::operator delete. The text is copied as
// addressed: clear bit 0 of a borrowed pointer before passing it.
char* stringDuplicate(const char* text);

// The engine string: one text pointer, null when empty. Bit 0 set means the
// text is borrowed (it starts at the pointer with bit 0 cleared); otherwise a
// non-null text is owned. Owners free an owned text with release.
class PString {
public:
    static constexpr std::uintptr_t kBorrowedBit = 0x1;

    // Replaces the field's text with an owned copy of text (null for a null
    // text) and frees the old text when owned. 13 when the copy cannot be made;
    // the field then keeps its text.
    static PResult assign(char*& field, const char* text);
    // Frees the field's text when owned and leaves the field null.
    static void release(char*& field);
    static bool isOwned(const char* field) { return field != nullptr && (address(field) & kBorrowedBit) == 0; }
    // The text a field stands for, owned or borrowed.
    static const char* textOf(const char* field) {
        return reinterpret_cast<const char*>(address(field) & ~kBorrowedBit);
    }

    // The text, owned or borrowed; null when empty.
    const char* c_str() const { return textOf(m_buffer); }

    char* m_buffer = nullptr;

private:
    static std::uintptr_t address(const char* field) { return reinterpret_cast<std::uintptr_t>(field); }
};

}  // namespace Zizuz
