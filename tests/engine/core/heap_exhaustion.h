// Takes every free byte of the process-wide heap for its lifetime, so that
// tests can watch callers handle a failed allocation.
#pragma once

#include <vector>

#include "engine/core/memory.h"
#include "tests/engine/core/recording_sink.h"

namespace ZizuzTest {

class HeapExhaustion {
public:
    // With a hole, one block of that many bytes stays free between taken
    // blocks, so exactly one small allocation can still succeed.
    explicit HeapExhaustion(std::uint64_t hole = 0) {
        void* holeBlock = hole != 0 ? AllocMem(hole) : nullptr;
        // The first block sets the heap up. The large ones are only reserved
        // address space (or untouched system memory): nothing is written to them.
        m_blocks.push_back(AllocMem(0));
        for (std::uint64_t largest = getMaxFreeBlockSize(); largest >= 16; largest = getMaxFreeBlockSize()) {
            void* block = AllocMem(largest & ~std::uint64_t{15});
            if (block == nullptr) {
                break;
            }
            m_blocks.push_back(block);
        }
        for (void* block = AllocMem(0); block != nullptr; block = AllocMem(0)) {
            m_blocks.push_back(block);
        }
        FreeMem(holeBlock);
    }
    ~HeapExhaustion() {
        for (void* block : m_blocks) {
            FreeMem(block);
        }
    }
    HeapExhaustion(const HeapExhaustion&) = delete;
    HeapExhaustion& operator=(const HeapExhaustion&) = delete;

    // The out-of-memory reports written while the heap was exhausted.
    RecordingSink m_sink;

private:
    std::vector<void*> m_blocks;
};

}  // namespace ZizuzTest
