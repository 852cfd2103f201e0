// The engine's shared array: a count word whose bit 31 marks storage the
// array does not own, then its single element in place (count 1) or a
// pointer to the elements (count above 1). Elements are pointers, strings or
// plain values no wider than a pointer (the packed words of a context key).
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/engine_array_storage.h"
#include "engine/core/engine_string.h"

namespace Zizuz {

template <class T>
class PSharray {
    static_assert((sizeof(T) == sizeof(void*) && (std::is_pointer_v<T> || std::is_same_v<T, PString>)) ||
                      (std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(void*)),
                  "shared arrays hold pointers, strings or small plain values, one of which fits in place");

public:
    static constexpr std::uint32_t kNotOwned = 0x80000000;
    static constexpr std::uint32_t kCountMask = 0x7FFFFFFF;

    PSharray() = default;
    ~PSharray() { reset(); }
    PSharray(const PSharray&) = delete;
    PSharray& operator=(const PSharray&) = delete;

    std::uint32_t count() const { return m_count & kCountMask; }
    bool isOwned() const { return (m_count & kNotOwned) == 0; }
    T* elements() {
        std::uint32_t n = count();
        return n == 0 ? nullptr : n == 1 ? &m_u.m_single : m_u.m_els;
    }
    T& operator[](std::uint32_t index) { return elements()[index]; }
    // Frees owned storage (with the owned texts of strings) and empties the array.
    void reset() { PEngineArrayStorage::releaseSharray(this, std::is_same_v<T, PString>); }

    union Storage {
        Storage() : m_els(nullptr) {}
        ~Storage() {}
        T* m_els;
        T m_single;
    };

    std::uint32_t m_count = 0;
    Storage m_u;
};

}  // namespace Zizuz
