// The team an operation's team argument stands for: the team itself when
// it is one of the 15, else the current team (work 39) when that is one;
// and the routes that teams 9, 10 and 11 follow.
#pragma once

#include <cstdint>

constexpr std::int32_t kTeamArgumentCount = 15;
// A team's front members when no limit is set (and the most a limit allows).
constexpr std::int32_t kDefaultFrontLimit = 8;

// -1 when neither names a team.
constexpr std::int32_t resolveTeamArgument(std::int32_t team, std::int32_t currentTeam) {
    if (team >= 0 && team < kTeamArgumentCount) {
        return team;
    }
    return currentTeam >= 0 && currentTeam < kTeamArgumentCount ? currentTeam : -1;
}

// Teams 9, 10 and 11 follow routes 2, 1 and 4; 0 for the others.
constexpr std::uint32_t teamRouteBit(std::uint32_t team) {
    switch (team) {
        case 9: return 2;
        case 10: return 1;
        case 11: return 4;
        default: return 0;
    }
}
