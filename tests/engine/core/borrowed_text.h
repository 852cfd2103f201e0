// Texts for fixtures that stand for text lying in a cluster's memory. An engine
// string keeps its borrowed mark in bit 0 of the pointer, so such a text must
// start at an even address, which a string literal need not.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/engine_string.h"

namespace ZizuzTest {

// The field value of an engine string that borrows text (at an even address).
inline char* borrowed(const char* text) {
    return reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(text) | Zizuz::PString::kBorrowedBit);
}

template <std::size_t N>
struct BorrowedText {
    constexpr BorrowedText(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) {
            m_text[i] = text[i];
        }
    }
    // The field value of an engine string that borrows this text.
    char* field() { return borrowed(m_text); }
    const char* text() const { return m_text; }

    alignas(2) char m_text[N];
};

}  // namespace ZizuzTest
