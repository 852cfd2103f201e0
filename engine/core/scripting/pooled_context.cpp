// Pooled contexts on an arena allocator whose bookkeeping lives in the block
// itself, so that an image of the block's used front is a complete state.
#include "engine/core/scripting/pooled_context.h"

#include <cstring>

#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/script_context.h"

namespace Zizuz {
namespace PScripting {
namespace {

constexpr std::size_t kGranule = 16;

// A piece of the arena: its size (head included) and, while free, the next
// free piece in address order.
struct PArenaPiece {
    std::size_t m_size;
    PArenaPiece* m_nextFree;
};
static_assert(sizeof(PArenaPiece) == kGranule, "one granule of head");

// The head of the arena at the block's aligned start. Everything beyond
// m_top is unused, so the image needs only the bytes up to it.
struct alignas(kGranule) PArena {
    unsigned char* m_top;
    unsigned char* m_end;
    PArenaPiece* m_free;
};

std::size_t roundUp(std::size_t value) {
    return (value + kGranule - 1) & ~(kGranule - 1);
}

void* payloadOf(PArenaPiece* piece) {
    return reinterpret_cast<unsigned char*>(piece) + sizeof(PArenaPiece);
}

unsigned char* endOf(PArenaPiece* piece) {
    return reinterpret_cast<unsigned char*>(piece) + piece->m_size;
}

PArenaPiece* pieceOf(void* payload) {
    return reinterpret_cast<PArenaPiece*>(static_cast<unsigned char*>(payload) - sizeof(PArenaPiece));
}

void* takePiece(PArena* arena, std::size_t size) {
    std::size_t needed = roundUp(size) + sizeof(PArenaPiece);
    for (PArenaPiece** link = &arena->m_free; *link != nullptr; link = &(*link)->m_nextFree) {
        PArenaPiece* piece = *link;
        if (piece->m_size < needed) {
            continue;
        }
        if (piece->m_size - needed >= 2 * sizeof(PArenaPiece)) {
            auto* rest = reinterpret_cast<PArenaPiece*>(reinterpret_cast<unsigned char*>(piece) + needed);
            rest->m_size = piece->m_size - needed;
            rest->m_nextFree = piece->m_nextFree;
            piece->m_size = needed;
            *link = rest;
        } else {
            *link = piece->m_nextFree;
        }
        return payloadOf(piece);
    }
    if (static_cast<std::size_t>(arena->m_end - arena->m_top) < needed) {
        return nullptr;
    }
    auto* piece = reinterpret_cast<PArenaPiece*>(arena->m_top);
    piece->m_size = needed;
    arena->m_top += needed;
    return payloadOf(piece);
}

// Back into the address-ordered free list, merged with free neighbours.
void givePiece(PArena* arena, void* payload) {
    PArenaPiece* piece = pieceOf(payload);
    PArenaPiece* before = nullptr;
    PArenaPiece** link = &arena->m_free;
    while (*link != nullptr && *link < piece) {
        before = *link;
        link = &(*link)->m_nextFree;
    }
    piece->m_nextFree = *link;
    *link = piece;
    if (piece->m_nextFree != nullptr && endOf(piece) == reinterpret_cast<unsigned char*>(piece->m_nextFree)) {
        piece->m_size += piece->m_nextFree->m_size;
        piece->m_nextFree = piece->m_nextFree->m_nextFree;
    }
    if (before != nullptr && endOf(before) == reinterpret_cast<unsigned char*>(piece)) {
        before->m_size += piece->m_size;
        before->m_nextFree = piece->m_nextFree;
    }
}

// The script library's allocator over an arena. A block that shrinks or
// still fits stays where it is, so shrinking never fails.
void* arenaAllocator(void* userData, void* block, std::size_t oldSize, std::size_t newSize) {
    auto* arena = static_cast<PArena*>(userData);
    if (newSize == 0) {
        if (block != nullptr) {
            givePiece(arena, block);
        }
        return nullptr;
    }
    if (block == nullptr) {
        return takePiece(arena, newSize);
    }
    if (roundUp(newSize) + sizeof(PArenaPiece) <= pieceOf(block)->m_size) {
        return block;
    }
    void* fresh = takePiece(arena, newSize);
    if (fresh != nullptr) {
        std::memcpy(fresh, block, oldSize < newSize ? oldSize : newSize);
        givePiece(arena, block);
    }
    return fresh;
}

PArena* arenaOf(PArray<unsigned char>& block) {
    auto address = reinterpret_cast<std::uintptr_t>(block.begin());
    return reinterpret_cast<PArena*>((address + kGranule - 1) & ~std::uintptr_t{kGranule - 1});
}

}  // namespace

PResult createPooledScriptContext(PPooledScriptContext& pooled, std::uint32_t blockSize) {
    if (blockSize < kMinimumPooledContextSize) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (pooled.m_block.resize(blockSize) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    PArena* arena = arenaOf(pooled.m_block);
    arena->m_top = reinterpret_cast<unsigned char*>(arena) + sizeof(PArena);
    arena->m_end = pooled.m_block.end() - ((pooled.m_block.end() - arena->m_top) % kGranule);
    arena->m_free = nullptr;
    pooled.m_context = createScriptContext(nullptr, &arenaAllocator, arena);
    if (pooled.m_context == nullptr) {
        releasePooledScriptContext(pooled);
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    lua_gc(pooled.m_context, LUA_GCCOLLECT, 0);
    auto used = static_cast<std::uint32_t>(arena->m_top - pooled.m_block.begin());
    if (pooled.m_image.resize(used) != ZE_RESULT_NO_ERROR) {
        releasePooledScriptContext(pooled);
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    std::memcpy(pooled.m_image.begin(), pooled.m_block.begin(), used);
    return ZE_RESULT_NO_ERROR;
}

void restorePooledScriptContext(PPooledScriptContext& pooled) {
    if (pooled.m_image.count() != 0) {
        std::memcpy(pooled.m_block.begin(), pooled.m_image.begin(), pooled.m_image.count());
    }
}

void releasePooledScriptContext(PPooledScriptContext& pooled) {
    pooled.m_context = nullptr;
    pooled.m_image.reset();
    pooled.m_block.reset();
}

}  // namespace PScripting
}  // namespace Zizuz
