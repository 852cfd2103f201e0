// The program-wide pool of 160 function works: the per-call storage of
// script functions (integer and string values), taken by starts and calls
// and released by returns and thread ends.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/engine_string.h"

class ScriptThread;

struct FunctionWork {
    // Integer and string values a work holds at most, each.
    static constexpr std::uint32_t kValueLimit = 4096;

    char m_scriptName[32] = {};  // empty while the slot is free
    char m_functionName[48] = {};
    std::int32_t m_returnOffset = 0;
    Zizuz::PArray<std::int32_t> m_ints;
    Zizuz::PArray<Zizuz::PString> m_strings;

    bool inUse() const { return m_scriptName[0] != '\0'; }
    // Empties the names and frees both arrays.
    void release();
};

namespace Script {

inline constexpr std::uint32_t kFunctionWorkCount = 160;

// Takes the first free slot, makes it the thread's current work and appends
// it to the thread's list; null (level 3 line) when every slot is taken.
FunctionWork* getFunctionWork(ScriptThread* thread, const char* scriptName, const char* functionName,
                              std::int32_t returnOffset);
FunctionWork* functionWorkSlot(std::uint32_t index);
// Releases every slot (tests and the application's shutdown).
void resetFunctionWorks();

}  // namespace Script
