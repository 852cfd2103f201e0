// The roster of the 15 party teams as the team screens and the scene scripts
// change it: a team emptied, or one team's members copied over another's.
// The team screens come with the camp menus; the lists are the application's.
#pragma once

#include <cstdint>

#include "game/app/kx3_app.h"

namespace TeamRoster {

// Teams above 14 are ignored.
inline void clearTeam(KX3App& app, std::uint32_t team) {
    if (team < KX3App::kTeamCount) {
        app.setTeamList(team, CharacterList{});
    }
}

inline void copyTeam(KX3App& app, std::uint32_t destination, std::uint32_t source) {
    if (destination < KX3App::kTeamCount && source < KX3App::kTeamCount) {
        const CharacterList copy = app.getTeamList(source);
        app.setTeamList(destination, copy);
    }
}

}  // namespace TeamRoster
