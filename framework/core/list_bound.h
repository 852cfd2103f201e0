// The fixed capacity of a list that scripts or data feed one record at a
// time: past it an append is refused, and the refusal is logged once until
// an append finds room again (a script that loops would otherwise write a
// line per command).
#pragma once

#include <cstdint>

#include "framework/core/text_helpers.h"

class ListBound {
public:
    explicit constexpr ListBound(std::uint32_t capacity) : m_capacity(capacity) {}

    std::uint32_t capacity() const { return m_capacity; }
    // Whether a list holding count records takes one more; the first refusal
    // after the list had room logs "<what>: the list holds <capacity>
    // records; no more are added" at level 1.
    bool admits(std::uint32_t count, const char* what) {
        if (count < m_capacity) {
            m_told = false;
            return true;
        }
        if (!m_told) {
            m_told = true;
            frameworkLog(1, "%s: the list holds %u records; no more are added\n", what, m_capacity);
        }
        return false;
    }

private:
    std::uint32_t m_capacity;
    bool m_told = false;
};
