// FMemPool: first-fit blocks in one fixed region, with tagged 32-byte headers
// chained in address order inside the region, guarded by the named mutex
// "FMemPool".
#pragma once

#include <cstdint>

#include "engine/core/system_mutex.h"

class FMemPool {
public:
    static constexpr std::uint32_t kLiveTag = 0x11223344;
    static constexpr std::uint64_t kBaseAlignment = 32;

    struct BlockHeader {
        std::uint32_t m_tag;
        std::uint8_t* m_data;
        std::uint64_t m_size;
        BlockHeader* m_next;
    };
    static_assert(sizeof(BlockHeader) <= kBaseAlignment, "a header fits its 32-byte slot");

    FMemPool() = default;
    FMemPool(const FMemPool&) = delete;
    FMemPool& operator=(const FMemPool&) = delete;

    // 0, 13 when the region cannot be allocated, or the mutex's result. With
    // useGivenRegion the caller has stored m_region beforehand.
    int initialize(std::uint64_t size, bool useGivenRegion);
    void* allocMem(std::uint32_t size, std::uint32_t alignment);
    void freeMem(void* address);
    std::uint32_t roundSize(std::uint32_t size, std::uint32_t alignment) const;
    std::uint32_t getLargestFree(std::uint32_t alignment);
    // 0, or the mutex destruction's result (the region is then kept).
    int terminate();

    std::uint8_t* m_region = nullptr;
    BlockHeader* m_firstBlock = nullptr;
    std::uint64_t m_size = 0;
    std::uint64_t m_alignment = 0;
    Zizuz::PSystemMutex m_mutex;

private:
    std::uint32_t effectiveAlignment(std::uint32_t alignment) const;
    void checkTag(const BlockHeader* header) const;
    bool m_ownsRegion = false;
};
