// The pool of three scratch buffers that mesh builders fill before the
// mesh is made from them: each big enough for a 65 x 33 grid of sprite
// vertices, taken while free and given back by its address.
#pragma once

#include <cstddef>

namespace TempMeshBuffers {

inline constexpr std::size_t kBufferCount = 3;
inline constexpr std::size_t kBufferBytes = 65 * 33 * 9 * sizeof(float);

// A free buffer, now busy; null when all three are.
void* take();
// How many are free.
std::size_t freeCount();

}  // namespace TempMeshBuffers

// The buffer with this address cleared and free again; any other address
// (or null) does nothing.
void releaseTempMeshBuffer(void* buffer);
