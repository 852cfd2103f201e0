// Element block operations shared by every engine array.
#include "engine/core/array.h"

#include "engine/core/memory_base.h"

namespace Zizuz {
namespace PArrayBlock {
namespace {

PString& stringOfEntry(void* entries, std::uint32_t index, std::uint32_t entrySize) {
    // The offset is computed in 64 bits: index 0x08000000 with 32-byte entries gives 2^32, which
    // would wrap to 0 in 32 bits.
    return *reinterpret_cast<PString*>(static_cast<unsigned char*>(entries) + std::uint64_t{index} * entrySize);
}

bool duplicateInto(PString& destination, const PString& source) {
    const char* text = PString::textOf(source.m_buffer);
    destination.m_buffer = stringDuplicate(text);
    // A null source text counts as success; only a missing copy of a real text is a failure.
    return text == nullptr || destination.m_buffer != nullptr;
}

}  // namespace

void* allocate(std::uint64_t bytes, std::uint32_t alignment) {
    return memAlignedAlloc(bytes, alignment);
}

void release(void* block) {
    PMemoryBase::operator delete(block);
}

std::uint64_t capacityOf(const void* block, std::uint32_t elementSize) {
    // Rounds down: 100 usable bytes hold 3 elements of 32.
    return memUsableSize(block) / elementSize;
}

bool duplicateStrings(PString* destination, const PString* source, std::uint32_t n) {
    for (std::uint32_t index = 0; index < n; ++index) {
        if (!duplicateInto(destination[index], source[index])) {
            // Failing at index 2 frees copies 0 and 1; the failed element holds null.
            freeStrings(destination, index);
            return false;
        }
    }
    return true;
}

void freeStrings(PString* strings, std::uint32_t n) {
    for (std::uint32_t index = 0; index < n; ++index) {
        PString::release(strings[index].m_buffer);
    }
}

bool duplicateStringEntries(void* destination, const void* source, std::uint32_t n, std::uint32_t entrySize) {
    if (n == 0) {
        return true;
    }
    // For a moment both blocks share the same text pointers; the loop replaces them one by one.
    std::memcpy(destination, source, std::uint64_t{n} * entrySize);
    for (std::uint32_t index = 0; index < n; ++index) {
        PString& string = stringOfEntry(destination, index, entrySize);
        // Keeps the shared pointer, because duplicateInto() overwrites the field it would
        // otherwise read from.
        PString original = string;
        if (!duplicateInto(string, original)) {
            // Entries after index still hold the source's pointers and must not be released.
            freeStringEntries(destination, index, entrySize);
            return false;
        }
    }
    return true;
}

void freeStringEntries(void* entries, std::uint32_t n, std::uint32_t entrySize) {
    // Frees the texts only; the block itself goes through release().
    for (std::uint32_t index = 0; index < n; ++index) {
        PString::release(stringOfEntry(entries, index, entrySize).m_buffer);
    }
}

}  // namespace PArrayBlock
}  // namespace Zizuz
