// Per-view state arrays of level-of-detail groups and levels: a count word
// (bit 31: storage not owned) and the single element in place of the
// storage pointer, which is the case for the one view this engine has.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "engine/core/memory_base.h"
#include "engine/core/result.h"

namespace Zizuz {
namespace PLOD {

template <class T>
class PViewStateArray {
    static_assert(std::is_trivially_copyable_v<T>, "view states are plain records");

public:
    static constexpr std::uint32_t kNotOwned = 0x80000000;
    static constexpr std::uint32_t kCountMask = 0x7FFFFFFF;

    explicit PViewStateArray(const T& initial) { setSingle(initial); }
    ~PViewStateArray() { release(); }
    PViewStateArray(const PViewStateArray&) = delete;
    PViewStateArray& operator=(const PViewStateArray&) = delete;

    std::uint32_t count() const { return m_count & kCountMask; }
    bool isOwned() const { return (m_count & kNotOwned) == 0; }
    T* elements() { return count() == 1 ? &m_u.m_single : m_u.m_els; }
    const T* elements() const { return count() == 1 ? &m_u.m_single : m_u.m_els; }
    T& operator[](std::uint32_t view) { return elements()[view]; }
    const T& operator[](std::uint32_t view) const { return elements()[view]; }

    // One state, in place.
    void setSingle(const T& value) {
        release();
        m_count = 1;
        m_u.m_single = value;
    }
    // An owned copy of the other's states; 13 without memory, nothing changed.
    PResult copyFrom(const PViewStateArray& other) {
        if (&other == this) {
            return ZE_RESULT_NO_ERROR;
        }
        const std::uint32_t n = other.count();
        if (n == 1) {
            setSingle(other.m_u.m_single);
            return ZE_RESULT_NO_ERROR;
        }
        T* copies = nullptr;
        if (n > 1) {
            copies = static_cast<T*>(memAlignedAlloc(std::uint64_t{n} * sizeof(T), alignof(T)));
            if (copies == nullptr) {
                return ZE_RESULT_OUT_OF_MEMORY;
            }
            std::memcpy(static_cast<void*>(copies), other.m_u.m_els, std::uint64_t{n} * sizeof(T));
        }
        release();
        m_count = n;
        m_u.m_els = copies;
        return ZE_RESULT_NO_ERROR;
    }
    void swap(PViewStateArray& other) {
        std::swap(m_count, other.m_count);
        std::swap(m_u, other.m_u);
    }
    // Frees owned storage; the array is empty after.
    void release() {
        if (count() > 1 && isOwned()) {
            PMemoryBase::operator delete(m_u.m_els);
        }
        m_count = 0;
        m_u.m_els = nullptr;
    }

    std::uint32_t m_count = 0;
    union Storage {
        T* m_els;
        T m_single;
    } m_u{};
};

}  // namespace PLOD
}  // namespace Zizuz
