// Tagged texts as byte strings: control codes 0x10, 0x17 and 0x19 carry two
// payload bytes and 0x11 and 0x12 four, which may be zero, so a text ends at
// its first zero byte outside a payload. Every walk here is bounded by the
// bytes the caller says may be read; a payload that would cross that bound
// ends the text at its code.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t kUnknownTextSize = static_cast<std::size_t>(-1);

// Payload bytes after a control code (0 for any other byte).
std::uint32_t taggedPayloadSize(std::uint8_t code);
// Bytes before the text's end (its zero byte outside a payload, a payload
// crossing textSize, or textSize itself).
std::size_t taggedTextLength(const char* text, std::size_t textSize = kUnknownTextSize);
// The first occurrence of the pattern, searched between control codes and
// never inside a payload; null when there is none.
const char* findInTaggedText(const char* text, const char* pattern, std::size_t textSize = kUnknownTextSize);
// The whole text with its payloads when it fits the buffer, else the buffer
// is left empty; false then.
bool copyTaggedText(char* buffer, std::size_t bufferSize, const char* text, std::size_t textSize = kUnknownTextSize);
