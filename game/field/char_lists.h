// The characters' value lists shrink as the framework's lists do: the last
// element moves into the freed place and the buffer stays.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/array.h"

template <class T>
void removeSwapLastValue(Zizuz::PArray<T>& list, std::uint32_t index) {
    static_assert(std::is_trivially_copyable_v<T>, "plain values only: nothing is destroyed");
    const std::uint32_t last = list.count() - 1;
    list[index] = list[last];
    if (last == 0) {
        list.reset();
    } else {
        list.m_count = (list.m_count & 0x80000000u) | last;
    }
}

// The first n values stay (in order), the buffer with them; nothing for a
// list of n or fewer.
template <class T>
void keepFirstValues(Zizuz::PArray<T>& list, std::uint32_t n) {
    static_assert(std::is_trivially_copyable_v<T>, "plain values only: nothing is destroyed");
    if (list.count() <= n) {
        return;
    }
    if (n == 0) {
        list.reset();
    } else {
        list.m_count = (list.m_count & 0x80000000u) | n;
    }
}
