// The characters' affection levels: 64 values, of which the save image
// keeps the first 32.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class LikeLvMgr : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kValueCount = 64;

    // 0 for indexes of 64 and more, which are never written.
    std::int32_t getValue(std::uint32_t n) const { return n < kValueCount ? m_values[n] : 0; }
    void setValue(std::uint32_t n, std::int32_t value) {
        if (n < kValueCount) {
            m_values[n] = value;
        }
    }
    void clearValues();
    // The likeability window; its drawing comes with the battle interface.
    bool isWindowOpen() const { return m_windowOpen; }
    void openWindow() { m_windowOpen = true; }
    void closeWindow() { m_windowOpen = false; }

private:
    std::int32_t m_values[kValueCount] = {};
    bool m_windowOpen = false;
};
