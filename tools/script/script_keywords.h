// Named operands "key=value" after a directive's positional ones, and their
// writing into a row's fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tools/script/script_tokens.h"

namespace ScriptTool {

struct Keyword {
    std::string key;
    std::string value;
};

// The tokens without their keywords, which go to keywords.
std::vector<Token> splitKeywords(const std::vector<Token>& tokens, std::vector<Keyword>& keywords);

struct KeywordField {
    const char* key;
    std::size_t offset;
    std::size_t bytes;  // 0: a 32-bit float
};

// Writes the keywords into the row at their fields; false with the problem
// set for an unknown key or a bad value.
bool writeKeywords(const std::string& directive, const std::vector<Keyword>& keywords,
                   std::initializer_list<KeywordField> fields, std::vector<std::uint8_t>& row, std::string& problem);

}  // namespace ScriptTool
