/*
 * Turns attribute text into numbers, vectors, angles and fixed-size strings, each function
 * standing alone with no shared state. Hex, vector and UTF-8 parsing is handed to the text
 * helpers, and the rest uses the C library. Results go back by value or into the caller's buffer.
 */
#include "game/field/ops_values.h"

#include <cstdlib>
#include <cstring>

#include "framework/core/text_helpers.h"

namespace OpsValue {

float number(const char* text) { return text != nullptr ? static_cast<float>(std::atof(text)) : 0.0f; }

std::int32_t integer(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    // strtol clamps what atoi leaves undefined; the value wraps to 32 bits.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(std::strtoll(text, nullptr, 10)));
}

std::uint32_t hex(const char* text) { return parseHex(text); }

void vector(float* values, std::uint32_t count, const char* text) { parseFloats(values, count, text); }

void angles(float* values, std::uint32_t count, const char* text) {
    float degrees[16];
    for (std::uint32_t n = 0; n < count && n < 16; ++n) {
        // The current values go to degrees first, so a component the text leaves out returns to
        // its old radians after the second loop.
        degrees[n] = values[n] / kDegreesToRadians;
    }
    parseFloats(degrees, count, text);
    for (std::uint32_t n = 0; n < count && n < 16; ++n) {
        values[n] = degrees[n] * kDegreesToRadians;
    }
}

void convertedText(char* field, std::uint32_t size, const char* text) {
    if (text == nullptr || !isWellFormedUtf8(text)) {
        frameworkLog(1, "ops: a text that is not UTF-8 is read as empty\n");
        field[0] = '\0';
        return;
    }
    (void)convertUtf8ToAnsi(field, size, text);
}

void rawText(char* field, std::uint32_t size, const char* text) {
    if (text == nullptr) {
        field[0] = '\0';
        return;
    }
    std::strncpy(field, text, size - 1);
    // strncpy writes no terminator when the text fills size - 1 bytes; size must be at least 1.
    field[size - 1] = '\0';
}

bool is(const char* name, const char* expected) { return _stricmp(name, expected) == 0; }

}  // namespace OpsValue
