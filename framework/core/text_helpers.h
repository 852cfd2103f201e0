// Text helpers used across the game: the bounded formatter, code-page
// conversions, case changes that fold only a-z, the wildcard matcher, the
// tokenizer and readers of numbers written as text.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

// Formats with truncation; the buffer always ends with a NUL. Characters
// written, or -1 for a bad argument or a text that did not fit.
int snprintf_s(char* buffer, std::uint32_t capacity, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Byte-wise comparison with a-z folded to A-Z, nothing else folded (the name
// hashes rely on that). Negative, 0 or positive.
int _stricmp(const char* a, const char* b);
// Upper- or lower-case a-z in place within capacity bytes; 0, or 5 for a null
// text, or 3 when no NUL lies within capacity.
int _strupr_s(char* text, std::uint32_t capacity);
int _strlwr_s(char* text, std::uint32_t capacity);
int toUpperInPlace(char* text, std::uint32_t capacity);
int toLowerInPlace(char* text, std::uint32_t capacity);

// Code-page conversions. The system code page is UTF-8 on this platform, so
// ANSI and UTF-8 texts convert by validation and copy. 0, 3 (capacity 0),
// 5 (null argument) or 6 (malformed text).
// Whether the text is UTF-8 without a malformed sequence.
bool isWellFormedUtf8(const char* text);
int convertToUtf8(char* buffer, std::uint32_t capacity, const char* ansiText);
int convertUtf8ToAnsi(char* buffer, std::uint32_t capacity, const char* utf8Text);
int convertWideToAnsi(char* buffer, std::uint32_t capacity, const char16_t* wideText);
int convertUtf8ToWide(char16_t* buffer, std::uint32_t capacity, const char* utf8Text);

// Case-sensitive match with '*' (any run, shortest first) and '?' (one
// character); '/' or '\\' makes the next pattern character literal.
bool wildcardMatch(const char* pattern, const char* name);

// Skips leading delimiters and copies the next token; the position where
// copying stopped, or null when the text ended.
const char* nextToken(char* buffer, std::uint32_t capacity, const char* text, const char* delimiters);

// Up to count floats from text such as "1.5f, 2, -3E2"; values past the end
// of the text are left unchanged.
void parseFloats(float* values, std::uint32_t count, const char* text);
// The number-list reader: the same walk, numbers made of "+-.", digits, 'E'
// and 'e'; the count of values read.
std::uint32_t readNumberList(float* values, std::uint32_t count, const char* text);
void parseVector2(Zizuz::Math::Vector2& out, const char* text);
void parseVector3(Zizuz::Math::Vector3& out, const char* text);
void parseVector4(Zizuz::Math::Vector4& out, const char* text);
// Hex digits after an optional "0x"; 0 for an empty text or any other character.
std::uint32_t parseHex(const char* text);

// Logs through convertToUtf8 as every framework line does: the format text
// is converted first, then formatted and handed to the engine log.
void frameworkLog(std::uint32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The engine's separator line, twice at level 7, around reports.
void logSeparator();
