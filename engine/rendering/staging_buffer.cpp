// The renderer's staging block.
#include "engine/rendering/staging_buffer.h"

#include "engine/core/log.h"
#include "engine/core/memory_base.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Keeps one 16-byte aligned block for all purposes and replaces it when a larger one is asked for.
// Each request may hand out the same memory again, so a caller must be done with its data before
// the next request, and a growth ends earlier pointers.
void* g_block = nullptr;
std::uint32_t g_blockSize = 0;

const char* purposeName(PStagingBufferPurpose purpose) {
    switch (purpose) {
        case PStagingBufferPurpose::Index:
            return "index";
        case PStagingBufferPurpose::Vertex:
            return "vertex";
        case PStagingBufferPurpose::Texture:
            return "texture";
    }
    return "unknown";
}

}  // namespace

void* getLoadScratchBuffer(std::uint32_t size, PStagingBufferPurpose purpose) {
    if (g_block != nullptr && g_blockSize >= size) {
        return g_block;
    }
    // Freed first, so old contents are not carried over and a failed allocation leaves size 0.
    freeLoadScratchBuffer();
    g_block = memAlignedAlloc(size, 16);
    if (g_block == nullptr) {
        logPrintf(6, "unable to allocate memory for %s: %d bytes\n", purposeName(purpose), static_cast<int>(size));
        return nullptr;
    }
    g_blockSize = size;
    logPrintf(0, "allocate memory for %s: %d bytes\n", purposeName(purpose), static_cast<int>(size));
    return g_block;
}

void freeLoadScratchBuffer() {
    PMemoryBase::operator delete(g_block);
    g_block = nullptr;
    g_blockSize = 0;
}

}  // namespace PRendering
}  // namespace Zizuz
