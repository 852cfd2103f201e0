// What the writer commands of tools/ share: reading the source text, the
// numbers their damage options take and writing the finished bytes.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace ZizuzTools {

// The whole file as text; a line naming the tool and the file when it cannot be read.
inline bool readSourceText(const char* tool, const char* path, std::string& text) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s\n", tool, path);
        return false;
    }
    std::stringstream contents;
    contents << in.rdbuf();
    text = contents.str();
    return true;
}

// A whole decimal number that fits; anything else is refused, so a mistyped
// option gives the usage instead of an exception.
inline bool parseNumber(const char* text, long long& value) {
    if (text == nullptr || *text == '\0') {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0') {
        return false;
    }
    value = parsed;
    return true;
}

// 0 when every byte reached the file, 1 otherwise (the commands' exit codes).
inline int writeOutputFile(const char* path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    out.close();
    return out ? 0 : 1;
}

}  // namespace ZizuzTools
