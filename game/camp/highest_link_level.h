// The highest link level of any pair, reported as the play statistic the
// camp's records keep (statistic 9) unless scenario flag 826 stops it.
#pragma once

#include <cstdint>

class LinkLevelData;

struct LinkStatistic {
    static constexpr std::uint32_t kHighestLinkLevel = 9;
    std::uint32_t index = kHighestLinkLevel;
    std::int32_t value = 0;
    // Reports made so far.
    std::uint32_t reports = 0;
};

// The level reported (0 when flag 826 held the report back).
std::uint8_t reportHighestLinkLevel(const LinkLevelData& levels, bool flag826, LinkStatistic& statistic);
