/*
 * Checks and reads a compiled script held as one block of bytes, whose header leads to a table of
 * 32-bit code offsets and a table of 16-bit name offsets. isValid has to accept an image before
 * the other functions use it, as they follow the stored offsets without testing them against the
 * size. A function is found by name in two steps: findFunctionIndex gives its index, and
 * GetFunctionByIndex turns that index into a code offset.
 */
#include "game/script/script_image.h"

#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/script/script_thread.h"

namespace ScriptImage {

// Copied bytewise because a field may lie at an unaligned address; the value is taken in the
// machine's own byte order.
std::uint32_t readU32(const std::uint8_t* p) {
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

std::uint16_t readU16(const std::uint8_t* p) {
    std::uint16_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

namespace {

// A NUL-terminated text that starts at offset and ends inside the image.
bool textInside(const std::uint8_t* image, std::uint32_t size, std::uint32_t offset) {
    if (offset >= size) {
        return false;
    }
    return std::memchr(image + offset, 0, size - offset) != nullptr;
}

// The length is 64-bit so that a table size computed from a count cannot wrap: 0x80000000 names of
// 2 bytes would come to 0 in 32 bits and pass.
bool rangeInside(std::uint32_t size, std::uint32_t offset, std::uint64_t length) {
    return offset <= size && length <= size - offset;
}

}  // namespace

bool isValid(const std::uint8_t* image, std::uint32_t size) {
    // The size is tested before the first read, so a block shorter than the header is refused
    // unread.
    if (image == nullptr || size < kHeaderSize || readU32(image) != kHeaderSize) {
        return false;
    }
    if (!textInside(image, size, readU32(image + kNameOffsetField))) {
        return false;
    }
    const std::uint32_t tableOffset = readU32(image + kFunctionTableOffsetField);
    const std::uint32_t tableSize = readU32(image + kFunctionTableSizeField);
    if (tableSize % 4 != 0 || !rangeInside(size, tableOffset, tableSize)) {
        return false;
    }
    for (std::uint32_t entry = 0; entry < tableSize / 4; ++entry) {
        const std::uint32_t code = readU32(image + tableOffset + entry * 4);
        // An entry of 0 is accepted as a function without code; GetFunctionByIndex then returns
        // that 0.
        if (code != 0 && code >= size) {
            return false;
        }
    }
    const std::uint32_t namesOffset = readU32(image + kNameTableOffsetField);
    const std::uint32_t names = readU32(image + kNameCountField);
    if (!rangeInside(size, namesOffset, std::uint64_t{names} * 2)) {
        return false;
    }
    for (std::uint32_t entry = 0; entry < names; ++entry) {
        if (!textInside(image, size, readU16(image + namesOffset + entry * 2))) {
            return false;
        }
    }
    return true;
}

std::uint32_t functionTableSize(const std::uint8_t* image) { return readU32(image + kFunctionTableSizeField); }

std::uint32_t nameCount(const std::uint8_t* image) { return readU32(image + kNameCountField); }

const char* functionName(const std::uint8_t* image, std::uint32_t index) {
    if (image == nullptr || index >= nameCount(image)) {
        return nullptr;
    }
    const std::uint32_t namesOffset = readU32(image + kNameTableOffsetField);
    return reinterpret_cast<const char*>(image + readU16(image + namesOffset + index * 2));
}

const char* scriptName(const std::uint8_t* image) {
    return reinterpret_cast<const char*>(image + readU32(image + kNameOffsetField));
}

// No lengths are stored, so a piece is taken to reach up to the nearest known start behind it, or
// to the image's end. With starts at 40, 100 and 180 in an image of 200 bytes, offset 100 gives 80
// and offset 180 gives 20.
std::uint32_t entryLength(const std::uint8_t* image, std::uint32_t size, std::uint32_t offset) {
    if (image == nullptr || offset >= size) {
        return 0;
    }
    std::uint32_t end = size;
    const auto bound = [&](std::uint32_t start) {
        // Starts equal to offset are passed over, so functions that share their code do not get
        // length 0; table entries of 0 drop out as well.
        if (start > offset && start < end) {
            end = start;
        }
    };
    bound(readU32(image + kNameOffsetField));
    const std::uint32_t tableOffset = readU32(image + kFunctionTableOffsetField);
    bound(tableOffset);
    for (std::uint32_t entry = 0; entry < functionTableSize(image) / 4; ++entry) {
        bound(readU32(image + tableOffset + entry * 4));
    }
    const std::uint32_t namesOffset = readU32(image + kNameTableOffsetField);
    bound(namesOffset);
    for (std::uint32_t entry = 0; entry < nameCount(image); ++entry) {
        bound(readU16(image + namesOffset + entry * 2));
    }
    return end - offset;
}

}  // namespace ScriptImage

std::int32_t findFunctionIndex(const std::uint8_t* image, const char* name, const char** nameOut) {
    if (image == nullptr || name == nullptr) {
        return -1;
    }
    const std::uint32_t count = ScriptImage::nameCount(image);
    for (std::uint32_t index = 0; index < count; ++index) {
        const char* entry = ScriptImage::functionName(image, index);
        // The match is exact, and the first of several equal names wins. The pointer handed out
        // lies inside the image and lives only as long as it does; without a match nameOut is left
        // alone.
        if (std::strcmp(entry, name) == 0) {
            if (nameOut != nullptr) {
                *nameOut = entry;
            }
            return static_cast<std::int32_t>(index);
        }
    }
    return -1;
}

std::uint32_t GetFunctionByIndex(const FunctionLookup& caller, const std::uint8_t* image, std::int32_t index) {
    if (image == nullptr) {
        return 0;
    }
    // The 64-bit product keeps a large index from wrapping into the table. A negative index, such
    // as the -1 of a failed name search, falls through to the report.
    if (index >= 0 && std::uint64_t(index) * 4 < ScriptImage::functionTableSize(image)) {
        const std::uint32_t tableOffset = ScriptImage::readU32(image + ScriptImage::kFunctionTableOffsetField);
        return ScriptImage::readU32(image + tableOffset + std::uint32_t(index) * 4);
    }
    if (caller.thread != nullptr) {
        caller.thread->reportMissingFunction(caller.name != nullptr ? caller.name : "null");
    } else {
        frameworkLog(6, "GetFunctionByIndex: function(%d)[%s] is none\n", index,
                     caller.name != nullptr ? caller.name : "null");
    }
    return 0;
}
