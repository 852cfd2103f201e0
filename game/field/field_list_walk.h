// Filling a frame list from a walk over scattered instances, reading each
// instance once: what the walk keeps goes to scratch from the frame's ring
// and is copied into the list once its length is known. Without room in the
// ring the walk runs twice (count, then fill), as a list sized exactly must.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/core/array.h"
#include "engine/rendering/preprocess_ring_buffer.h"

// walk(emit) calls emit(T*) for every item to keep, the same ones each time;
// bound is at least how many it keeps. False (list untouched) when the list
// cannot be sized.
template <typename T, typename Walk>
bool fillListInOneWalk(Zizuz::PArray<T*>& out, std::uint32_t bound, Walk walk) {
    Zizuz::PPreprocessRingBufferBlock* block =
        bound != 0 ? Zizuz::getPreprocessRingBuffer().allocate(bound * static_cast<std::uint32_t>(sizeof(T*))) : nullptr;
    T** scratch = block != nullptr ? static_cast<T**>(block->data()) : nullptr;
    std::uint32_t kept = 0;
    walk([&](T* item) {
        if (scratch != nullptr && kept < bound) {
            scratch[kept] = item;
        }
        ++kept;
    });
    const bool sized = out.resize(kept) == Zizuz::ZE_RESULT_NO_ERROR;
    if (sized && scratch != nullptr && kept <= bound) {
        std::copy(scratch, scratch + kept, out.begin());
    } else if (sized) {
        std::uint32_t at = 0;
        walk([&](T* item) { out[at++] = item; });
    }
    if (block != nullptr) {
        block->release();
    }
    return sized;
}
