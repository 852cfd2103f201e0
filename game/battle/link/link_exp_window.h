// The window that presents pending link experience: the pairs to show with
// their level and experience before the gain, the pairs shown as new links
// and the window's state (0 idle, 1 started by its owner, 6 finished). Its
// panel and count-up come with the link-experience screens.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"

struct LinkExpEntry {
    std::uint16_t charA = 0xFFFF;
    std::uint16_t charB = 0xFFFF;
    std::uint8_t level = 1;
    std::uint32_t baseExp = 0;
    std::uint32_t gain = 0;
};

class LinkExpWindow : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kIdle = 0;
    static constexpr std::uint32_t kStart = 1;
    static constexpr std::uint32_t kFinished = 6;

    virtual ~LinkExpWindow() = default;

    // 0, or 13 when the entry cannot be stored.
    int addEntry(std::uint16_t charA, std::uint16_t charB, std::uint8_t level, std::uint32_t experience,
                 std::uint32_t gain);
    // No entries, the first one current, idle; the new links stay.
    void reset();
    bool isIdle() const { return state == kIdle || state == kFinished; }

    Zizuz::PArray<LinkExpEntry> entries;
    std::uint32_t current = 0;
    std::uint8_t levelled = 0;
    Zizuz::PArray<LinkExpEntry> newLinks;
    std::uint32_t state = kIdle;
};
