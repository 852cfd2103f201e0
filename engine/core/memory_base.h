// Allocation of engine objects and aligned engine buffers from the engine heap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Zizuz {

// Base of engine and game objects: they are created in the engine heap, and a
// failed allocation gives a null pointer instead of an exception.
class PMemoryBase {
public:
    // 16-byte aligned, or null.
    static void* operator new(std::size_t size) noexcept;
    static void* operator new[](std::size_t size) noexcept;
    // Frees blocks from operator new and memAlignedAlloc alike; null is ignored.
    static void operator delete(void* pointer) noexcept;
    static void operator delete[](void* pointer) noexcept;
    // Construction in place, which the class-specific forms above would hide.
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}
};

// size bytes at a multiple of alignment (a power of two), or null; freed with
// PMemoryBase::operator delete.
void* memAlignedAlloc(std::uint64_t size, std::uint64_t alignment);
// The bytes usable from pointer (from memAlignedAlloc or operator new) to the
// end of its heap block: at least the size asked for; 0 for null.
std::uint64_t memUsableSize(const void* pointer);

}  // namespace Zizuz
