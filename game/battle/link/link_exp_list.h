// What the link-experience window keeps of its work: the pairs to show with
// their level, the experience on display and before the gain, the pairs
// shown as new links and the window's state (0 idle, 1 started by its
// owner, 6 finished). The link data fill and start it below the window's
// drawing, which the battle installs with its maker at start-up.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "framework/core/lerped_value.h"

struct LinkExpEntry {
    std::uint16_t charA = 0xFFFF;
    std::uint16_t charB = 0xFFFF;
    std::uint8_t level = 1;
    LerpedValue<std::uint32_t> shownExp;
    std::uint32_t baseExp = 0;
    std::uint32_t gain = 0;

    std::uint32_t target() const {
        const std::uint64_t sum = std::uint64_t{baseExp} + gain;
        return sum > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(sum);
    }
};

class LinkExpList {
public:
    static constexpr std::uint32_t kIdle = 0;
    static constexpr std::uint32_t kStart = 1;
    static constexpr std::uint32_t kFinished = 6;

    LinkExpList() = default;
    LinkExpList(const LinkExpList&) = delete;
    LinkExpList& operator=(const LinkExpList&) = delete;
    virtual ~LinkExpList() = default;

    // 0, or 13 when the entry cannot be stored.
    int addEntry(std::uint16_t charA, std::uint16_t charB, std::uint8_t level, std::uint32_t experience,
                 std::uint32_t gain);
    // No entries, the first one current, idle; the new links stay.
    virtual void reset();
    // The window's resources made when it has none yet (nothing here).
    virtual void prepare() {}
    bool isIdle() const { return state == kIdle || state == kFinished; }
    bool isNewLink(std::uint16_t a, std::uint16_t b) const;

    Zizuz::PArray<LinkExpEntry> entries;
    std::uint32_t current = 0;
    std::uint8_t levelled = 0;
    Zizuz::PArray<LinkExpEntry> newLinks;
    std::uint32_t state = kIdle;
};

// The maker of the window the link data show their pending experience in
// (embedded: drawn inside the battle's result screen). Without one the
// link data make none and show nothing. Null removes it.
using LinkExpWindowMaker = LinkExpList* (*)(bool embedded);
void setLinkExpWindowMaker(LinkExpWindowMaker maker);
LinkExpList* makeLinkExpWindow(bool embedded);
