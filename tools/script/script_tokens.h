// The assembler's tokens: words, quoted strings (escapes decoded) and the
// brackets of expressions, string expressions, typed lists and cases.
#pragma once

#include <string>
#include <vector>

namespace ScriptTool {

struct Token {
    enum Kind { Word, String, Open, Close };
    Kind kind = Word;
    std::string text;
};

// One source line; '#' outside a string starts a comment.
bool tokenize(const std::string& line, std::vector<Token>& tokens, std::string* problem);
// The index of the Close that matches the Open at open (tokens.size() when none).
std::size_t matchingClose(const std::vector<Token>& tokens, std::size_t open);
// A quoted form of bytes that tokenize reads back as the same bytes.
std::string quote(const std::string& bytes);

// The data directives' operands: a number (0x.. allowed), or a quoted name
// that fits a NUL-padded field of the given size. False with the problem set
// when the token is not one.
bool operandNumber(const Token& token, long long& value, std::string& problem);
bool operandName(const Token& token, std::size_t field, std::string& problem);

}  // namespace ScriptTool
