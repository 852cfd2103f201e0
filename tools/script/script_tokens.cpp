/*
 * Turns one line of assembler source into tokens by a single left-to-right scan, and turns bytes
 * back into source text. The later steps work on the token list alone: bracket matching walks it
 * by depth, and the operand checks look at one token's kind and text. Nothing is kept between
 * calls. Failures come back as false with a message in the caller's string.
 */
#include "tools/script/script_tokens.h"

#include <cstdio>
#include <cstdlib>

namespace ScriptTool {

// Tokens are appended, so the caller passes an empty vector for a fresh line. On failure the
// tokens read before the bad string stay in it.
bool tokenize(const std::string& line, std::vector<Token>& tokens, std::string* problem) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
            ++i;
            continue;
        }
        if (c == '#') {
            break;
        }
        if (c == '"') {
            std::string text;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d != '\\') {
                    text.push_back(d);
                    continue;
                }
                // A backslash that ends the line has nothing to escape, so the string counts as
                // unclosed.
                if (i >= line.size()) {
                    break;
                }
                const char e = line[i++];
                if (e == 'n') {
                    text.push_back('\n');
                } else if (e == 't') {
                    text.push_back('\t');
                } else if (e == 'x' && i + 2 <= line.size()) {
                    // Exactly two characters are taken, so \x412 gives the byte 0x41 and then the
                    // character 2.
                    text.push_back(static_cast<char>(std::strtoul(line.substr(i, 2).c_str(), nullptr, 16)));
                    i += 2;
                } else {
                    text.push_back(e);
                }
            }
            if (!closed) {
                *problem = "a string without its closing quote";
                return false;
            }
            tokens.push_back({Token::String, text});
            continue;
        }
        if (c == '[' || c == '(' || c == '{') {
            tokens.push_back({Token::Open, std::string(1, c)});
            ++i;
            continue;
        }
        if (c == ']' || c == ')' || c == '}') {
            tokens.push_back({Token::Close, std::string(1, c)});
            ++i;
            continue;
        }
        // The character at i is no delimiter here, so end moves at least one place and the outer
        // loop advances.
        std::size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != ',' &&
               line[end] != '"' && line[end] != '[' && line[end] != ']' && line[end] != '(' && line[end] != ')' &&
               line[end] != '{' && line[end] != '}') {
            ++end;
        }
        const std::string word = line.substr(i, end - i);
        // "s[" and "cmd{" open their forms.
        if ((word == "s" && end < line.size() && line[end] == '[') ||
            (word == "cmd" && end < line.size() && line[end] == '{')) {
            // The bracket joins the word in one Open token, so matchingClose counts it once. With
            // a space, as in "s [", a Word and a plain Open result.
            tokens.push_back({Token::Open, word + line[end]});
            i = end + 1;
            continue;
        }
        tokens.push_back({Token::Word, word});
        i = end;
    }
    return true;
}

// For ( s[ ] ) the depth runs 1, 2, 1, 0 and the result is index 3.
std::size_t matchingClose(const std::vector<Token>& tokens, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Open) {
            ++depth;
        } else if (tokens[i].kind == Token::Close && --depth == 0) {
            return i;
        }
    }
    return tokens.size();
}

std::string quote(const std::string& bytes) {
    std::string out = "\"";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (u < 0x20 || u == 0x7F || c == '#') {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        } else {
            out.push_back(c);
        }
    }
    return out + "\"";
}

// Base 0 also reads 010 as octal 8. The whole word must be consumed, so 12x is refused.
bool operandNumber(const Token& token, long long& value, std::string& problem) {
    char* end = nullptr;
    value = std::strtoll(token.text.c_str(), &end, 0);
    if (token.kind != Token::Word || end == token.text.c_str() || *end != '\0') {
        problem = "a number expected, not '" + token.text + "'";
        return false;
    }
    return true;
}

bool operandName(const Token& token, std::size_t field, std::string& problem) {
    if (token.kind != Token::String) {
        problem = "a quoted name expected";
        return false;
    }
    // The last byte is kept for the NUL: a field of 16 takes 15 characters.
    if (token.text.size() >= field) {
        problem = "the name '" + token.text + "' is longer than " + std::to_string(field - 1) + " characters";
        return false;
    }
    return true;
}

}  // namespace ScriptTool
