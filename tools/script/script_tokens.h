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

}  // namespace ScriptTool
