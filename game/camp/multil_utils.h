// Multi-language text measuring of the menu screens.
#pragma once

#include <cstdint>

struct MultilUtils {
    // The display length of a UTF-8 text: an ASCII character counts 1, any
    // other character 2 (full-width). A null text is 0 long.
    static std::int32_t StrlenUTF8(const char* text);
};
