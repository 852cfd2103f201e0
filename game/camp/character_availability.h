// Whether the camp rules count a character as available, from the facts
// the caller knows of it (its menu-character flag word, its place in the
// party and the mode of play).
#pragma once

#include <cstdint>

struct CharacterFacts {
    std::uint32_t menuFlags = 0;
    bool partyMember = false;
    bool reserveMember = false;
    bool infinityMode = false;
    bool shopOpen = false;
    // The route of teams 9-11 lets the character in.
    bool routeAllows = false;
};

// team -1 is the current team; team 8 the endless-dungeon team.
bool isCharacterAvailable(const CharacterFacts& facts, bool includeParty, std::uint32_t allowFlag,
                          std::uint32_t testFlag, std::int32_t team, bool allowReserve);
