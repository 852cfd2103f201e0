// Value readers of the map description's attributes.
#pragma once

#include <cstdint>

namespace OpsValue {

constexpr float kDegreesToRadians = 0.017453292f;

// A decimal number as a double, stored as a float; 0 for empty or
// non-numeric text.
float number(const char* text);
// A signed 32-bit decimal integer; 0 for empty or non-numeric text.
std::int32_t integer(const char* text);
// Hex digits after an optional lower-case "0x"; 0 on any other character.
std::uint32_t hex(const char* text);
// Up to count numbers of the vector syntax; components the text does not
// give keep their values.
void vector(float* values, std::uint32_t count, const char* text);
// A vector in degrees into radians.
void angles(float* values, std::uint32_t count, const char* text);
// UTF-8 text into a field of size bytes, cut at a character boundary; a
// malformed text leaves the field empty with a warning.
void convertedText(char* field, std::uint32_t size, const char* text);
// The bytes as they are, cut to size less one.
void rawText(char* field, std::uint32_t size, const char* text);
// Names compare without case (a-z only).
bool is(const char* name, const char* expected);

}  // namespace OpsValue
