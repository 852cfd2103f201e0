// The action table: 26 logical actions, each bound to one pad code and up to
// three key or mouse codes (0 = unbound). One program-wide table with
// built-in bindings, replaced from the key and pad file.
#pragma once

#include <cstdint>

struct FActionBinding {
    std::int32_t m_padCode;
    std::int32_t m_keyCodes[3];
};

constexpr std::uint32_t kActionCount = 26;

FActionBinding* actionTable();
// Puts the built-in bindings back.
void resetActionTable();
const FActionBinding* builtInActionTable();
