// The party lists a member swap works on, as the game data holds them now
// (the alternative lists in one-person play).
#pragma once

#include <cstdint>

#include "game/app/kx3_app.h"

namespace CampMembers {

struct Lists {
    CharacterList party;
    CharacterList support;
    std::uint32_t battleCount = 0;
};
Lists gather(const KX3App& app);
// Among the first battle-count places and not in the support list.
bool isFront(const Lists& lists, std::uint16_t id);
// Neither front nor support.
bool isBench(const Lists& lists, std::uint16_t id);

}  // namespace CampMembers
