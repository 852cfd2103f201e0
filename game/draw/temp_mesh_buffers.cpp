/*
 * Lends scratch memory from one static pool: take() marks the first free buffer busy, and
 * releaseTempMeshBuffer() recognises it by its start address and frees it.
 */
#include "game/draw/temp_mesh_buffers.h"

#include <cstring>

namespace {

struct Pool {
    alignas(16) unsigned char buffers[TempMeshBuffers::kBufferCount][TempMeshBuffers::kBufferBytes];
    bool busy[TempMeshBuffers::kBufferCount] = {};
};

Pool& pool() {
    static Pool shared;
    return shared;
}

}  // namespace

namespace TempMeshBuffers {

void* take() {
    Pool& p = pool();
    for (std::size_t n = 0; n < kBufferCount; ++n) {
        if (!p.busy[n]) {
            p.busy[n] = true;
            return p.buffers[n];
        }
    }
    return nullptr;
}

std::size_t freeCount() {
    const Pool& p = pool();
    std::size_t count = 0;
    for (const bool busy : p.busy) {
        count += busy ? 0 : 1;
    }
    return count;
}

}  // namespace TempMeshBuffers

void releaseTempMeshBuffer(void* buffer) {
    Pool& p = pool();
    for (std::size_t n = 0; n < TempMeshBuffers::kBufferCount; ++n) {
        if (buffer == p.buffers[n]) {
            // The static pool starts zeroed, and clearing before the buffer turns free keeps that
            // true for later borrowers: take() itself clears nothing.
            std::memset(p.buffers[n], 0, TempMeshBuffers::kBufferBytes);
            p.busy[n] = false;
            return;
        }
    }
}
