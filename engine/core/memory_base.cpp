// Aligned allocation on top of the engine heap. The heap block's own address
// is kept in the 8 bytes below every address handed out.
#include "engine/core/memory_base.h"

#include <cstring>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/memory.h"

namespace Zizuz {
namespace {

constexpr std::uint64_t kRawPointerSize = sizeof(void*);

void* allocateAligned(std::uint64_t size, std::uint64_t alignment, std::uint64_t extra) {
    // A size too large to add the extra bytes to is passed on as the largest
    // request, so it fails with the heap's report instead of wrapping around.
    std::uint64_t request = size <= std::numeric_limits<std::uint64_t>::max() - extra ? size + extra
                                                                                       : std::numeric_limits<std::uint64_t>::max();
    void* raw = AllocMem(request);
    if (raw == nullptr) {
        return nullptr;
    }
    std::uintptr_t first = reinterpret_cast<std::uintptr_t>(raw) + kRawPointerSize;
    std::uintptr_t aligned = (first + (alignment - 1)) & ~static_cast<std::uintptr_t>(alignment - 1);
    void* result = reinterpret_cast<void*>(aligned);
    std::memcpy(static_cast<unsigned char*>(result) - kRawPointerSize, &raw, sizeof(raw));
    return result;
}

void freeAligned(void* pointer) {
    if (pointer == nullptr) {
        return;
    }
    void* raw = nullptr;
    std::memcpy(&raw, static_cast<unsigned char*>(pointer) - kRawPointerSize, sizeof(raw));
    FreeMem(raw);
}

}  // namespace

void* PMemoryBase::operator new(std::size_t size) noexcept {
    return allocateAligned(size, 16, 24);
}

void* PMemoryBase::operator new[](std::size_t size) noexcept {
    return allocateAligned(size, 16, 24);
}

void PMemoryBase::operator delete(void* pointer) noexcept {
    freeAligned(pointer);
}

void PMemoryBase::operator delete[](void* pointer) noexcept {
    freeAligned(pointer);
}

void* memAlignedAlloc(std::uint64_t size, std::uint64_t alignment) {
    if (alignment == 0 || (alignment & (alignment - 1)) != 0) {
        logPrintf(7, "memAlignedAlloc: alignment %llu is not a power of two\n", static_cast<unsigned long long>(alignment));
        return nullptr;
    }
    // Extra room for the worst-case shift plus the stored raw pointer; an
    // alignment too large to add is refused by the heap through the request size.
    std::uint64_t extra = alignment <= std::numeric_limits<std::uint64_t>::max() - kRawPointerSize
                              ? alignment + kRawPointerSize
                              : std::numeric_limits<std::uint64_t>::max();
    return allocateAligned(size, alignment, extra);
}

std::uint64_t memUsableSize(const void* pointer) {
    if (pointer == nullptr) {
        return 0;
    }
    void* raw = nullptr;
    std::memcpy(&raw, static_cast<const unsigned char*>(pointer) - kRawPointerSize, sizeof(raw));
    // An allocated block's header is its owner's to read: no heap operation
    // changes it while the block lives.
    const PMemBlockHeader* header = PHeap::headerOf(raw);
    const std::uint64_t shift =
        static_cast<std::uint64_t>(static_cast<const unsigned char*>(pointer) - static_cast<const unsigned char*>(raw));
    if (header->m_magic != kMemBlockMagic || header->m_size < shift) {
        return 0;
    }
    return header->m_size - shift;
}

}  // namespace Zizuz
