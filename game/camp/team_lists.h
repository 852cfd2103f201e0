// The lists of the 15 party teams as the team screens and the scene scripts
// change them: a team emptied, one team's members copied over another's,
// members added and removed under the membership check, a team's saved copy
// taken and restored, and the lists put right. The team screens come with
// the camp menus; the lists and their saved copies are the application's.
#pragma once

#include <cstdint>

#include "game/app/kx3_app.h"

namespace TeamLists {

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

// ---- Members ----
// A team holds two member slots; the scenario uses the first work 123
// (0-2) of them.
constexpr std::uint32_t kSlotWork = 123;
constexpr std::uint32_t kMemberSlots = 2;
constexpr std::uint32_t kExcludedFlag = 0x1000000;
// The results of the membership check.
constexpr std::int32_t kAccepted = 0;
constexpr std::int32_t kBadTeam = 2;
constexpr std::int32_t kNotAllowed = 4;
constexpr std::int32_t kInGroup = 5;

inline std::uint32_t slotsInUse(const KX3App& app) {
    const std::int32_t slots = app.getWork(kSlotWork);
    return slots < 0 ? 0 : (slots > static_cast<std::int32_t>(kMemberSlots) ? kMemberSlots : static_cast<std::uint32_t>(slots));
}

// Teams 9, 10 and 11 are one group; every other team is a group of its own.
inline bool sameGroup(std::uint32_t a, std::uint32_t b) {
    const bool aJoint = a >= 9 && a <= 11;
    const bool bJoint = b >= 9 && b <= 11;
    return a == b || (aJoint && bJoint);
}

inline std::int32_t checkMember(const KX3App& app, std::uint16_t character, std::uint32_t team) {
    if (team >= KX3App::kTeamCount) {
        return kBadTeam;
    }
    if (character >= 64 || app.check_menu_chr_flag(character, kExcludedFlag, -1)) {
        return kNotAllowed;
    }
    for (std::uint32_t other = 0; other < KX3App::kTeamCount; ++other) {
        if (sameGroup(team, other) && app.getTeamList(other).contains(character)) {
            return kInGroup;
        }
    }
    return kAccepted;
}

// The first empty slot in use takes the character; false when refused.
inline bool addMember(KX3App& app, std::uint16_t character, std::uint32_t team) {
    if (checkMember(app, character, team) != kAccepted) {
        return false;
    }
    CharacterList list = app.getTeamList(team);
    if (list.m_count >= slotsInUse(app) || !list.add(character)) {
        return false;
    }
    app.setTeamList(team, list);
    return true;
}

inline void removeMember(KX3App& app, std::uint16_t character, std::uint32_t team) {
    if (team >= KX3App::kTeamCount) {
        return;
    }
    CharacterList list = app.getTeamList(team);
    while (list.remove(character)) {
    }
    app.setTeamList(team, list);
}

inline void saveTeam(KX3App& app, std::uint32_t team) {
    if (team < KX3App::kTeamCount) {
        app.setSavedTeamList(team, app.getTeamList(team));
    }
}

// The team emptied, then refilled from source's saved copy (its own for
// a source beyond the teams), slot by slot, with members that pass.
inline void restoreTeam(KX3App& app, std::uint32_t team, std::uint32_t source) {
    if (team >= KX3App::kTeamCount) {
        return;
    }
    const CharacterList saved = app.getSavedTeamList(source < KX3App::kTeamCount ? source : team);
    clearTeam(app, team);
    const std::uint32_t slots = slotsInUse(app);
    for (std::uint32_t n = 0; n < saved.m_count && n < slots; ++n) {
        (void)addMember(app, saved.m_ids[n], team);
    }
}

// Members that fail the check or stand twice within a team group; with fix
// they are removed (of two, the later one stays). 0 when none was found,
// else the first such result.
inline std::int32_t validate(KX3App& app, bool fix) {
    std::int32_t found = kAccepted;
    for (std::uint32_t team = 0; team < KX3App::kTeamCount; ++team) {
        const CharacterList members = app.getTeamList(team);
        CharacterList kept;
        for (std::uint32_t n = 0; n < members.m_count; ++n) {
            const std::uint16_t id = members.m_ids[n];
            std::int32_t result = id >= 64 || app.check_menu_chr_flag(id, kExcludedFlag, -1) ? kNotAllowed : kAccepted;
            for (std::uint32_t other = 0; result == kAccepted && other < KX3App::kTeamCount; ++other) {
                const bool twice = other == team ? kept.contains(id) : app.getTeamList(other).contains(id);
                result = sameGroup(team, other) && twice ? kInGroup : kAccepted;
            }
            if (result != kAccepted && found == kAccepted) {
                found = result;
            }
            if (result == kAccepted || !fix) {
                (void)kept.add(id);
            }
        }
        if (fix) {
            app.setTeamList(team, kept);
        }
    }
    return found;
}

}  // namespace TeamLists
