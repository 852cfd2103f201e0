// The compiled script image: its header, the function and name tables, and
// the lookups by name and by index. Every offset is checked against the size
// the image was loaded with, so a damaged image is refused, not walked.
#pragma once

#include <cstdint>

class ScriptThread;

namespace ScriptImage {

inline constexpr std::uint32_t kHeaderSize = 32;
inline constexpr std::uint32_t kNameOffsetField = 4;
inline constexpr std::uint32_t kFunctionTableOffsetField = 8;
inline constexpr std::uint32_t kFunctionTableSizeField = 12;
inline constexpr std::uint32_t kNameTableOffsetField = 16;
inline constexpr std::uint32_t kNameCountField = 20;

std::uint32_t readU32(const std::uint8_t* p);
std::uint16_t readU16(const std::uint8_t* p);

// True when the header word is 32 and the name, both tables, every name
// string (with its NUL) and every non-zero code offset lie inside size bytes.
bool isValid(const std::uint8_t* image, std::uint32_t size);

std::uint32_t functionTableSize(const std::uint8_t* image);
std::uint32_t nameCount(const std::uint8_t* image);
// Name i of the name table, or null when i is out of range.
const char* functionName(const std::uint8_t* image, std::uint32_t index);
const char* scriptName(const std::uint8_t* image);
// The bytes of a named data entry that starts at offset: up to the nearest
// later start of anything else the image holds (another function's code,
// the function table, the name table and its names, the script's name),
// else up to its end. 0 for an offset outside the image.
std::uint32_t entryLength(const std::uint8_t* image, std::uint32_t size, std::uint32_t offset);

}  // namespace ScriptImage

// The index of the first name-table entry equal to name (case and length
// must match), or -1; nameOut receives the name inside the image.
std::int32_t findFunctionIndex(const std::uint8_t* image, const char* name, const char** nameOut = nullptr);

// Who asks, for the message when the index lies beyond the function table.
struct FunctionLookup {
    ScriptThread* thread = nullptr;
    const char* name = nullptr;
};
// The code offset of function index (0: no code), or 0 with a report when
// the index lies beyond the function table.
std::uint32_t GetFunctionByIndex(const FunctionLookup& caller, const std::uint8_t* image, std::int32_t index);
