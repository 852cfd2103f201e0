// What the writers and dumpers of tools/ share: XML attribute text and the
// printf-style lines of their listings.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

namespace ZizuzTools {

// The text with &, <, > and " written as entities.
inline std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// One formatted line (cut at 511 bytes) appended with its line break.
inline void appendLine(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
inline void appendLine(std::string& out, const char* format, ...) {
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    out += buffer;
    out += '\n';
}

}  // namespace ZizuzTools
