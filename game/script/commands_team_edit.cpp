// The scene command that edits the roster of teams: copies, clears, members
// added and removed, a team's saved copy taken and put back, and the roster
// put right.
#include "game/app/kx3_app.h"
#include "game/camp/team_lists.h"
#include "game/script/command_support.h"

namespace ScriptCommands {

namespace {

constexpr std::uint32_t kCurrentTeamWork = 39;
constexpr std::uint8_t kSameTeam = 0xFF;

// A team above 14 stands for the one in work 39; -1 when that is none.
std::int32_t resolveTeam(const KX3App& app, std::uint8_t team) {
    if (team < KX3App::kTeamCount) {
        return team;
    }
    const std::int32_t current = app.getWork(kCurrentTeamWork);
    return current >= 0 && current < static_cast<std::int32_t>(KX3App::kTeamCount) ? current : -1;
}

int teamEditCommand(KX3Script&, ScriptThread& thread, std::uint8_t) {
    std::uint32_t pos = thread.readLineWord();
    const auto sub = thread.readCode<std::uint8_t>(pos);
    std::uint8_t team = 0;
    std::uint8_t source = 0;
    std::uint16_t character = 0xFFFF;
    if (sub <= 5) {
        team = thread.readCode<std::uint8_t>(pos);
    }
    if (sub == 0 || sub == 5) {
        source = thread.readCode<std::uint8_t>(pos);
    } else if (sub == 2 || sub == 3) {
        character = thread.readCode<std::uint16_t>(pos);
    }
    KX3App* app = getApp();
    if (thread.m_codeFault || app == nullptr || sub > 6) {
        return next(thread, pos);
    }
    if (sub == 6) {
        (void)TeamLists::validate(*app, true);
        return next(thread, pos);
    }
    const std::int32_t target = resolveTeam(*app, team);
    if (target < 0) {
        return next(thread, pos);
    }
    const auto t = static_cast<std::uint32_t>(target);
    switch (sub) {
    case 0:
        // A source beyond the teams names none: reading past the roster
        // would copy whatever lies behind it.
        if (source < KX3App::kTeamCount && source != t) {
            TeamLists::copyTeam(*app, t, source);
        }
        break;
    case 1: TeamLists::clearTeam(*app, t); break;
    case 2: (void)TeamLists::addMember(*app, character, t); break;
    case 3: TeamLists::removeMember(*app, character, t); break;
    case 4: TeamLists::saveTeam(*app, t); break;
    case 5:
        if (source == kSameTeam || source < KX3App::kTeamCount) {
            TeamLists::restoreTeam(*app, t, source == kSameTeam ? t : source);
        }
        break;
    default: break;
    }
    return next(thread, pos);
}

}  // namespace

void registerTeamEditCommands(ScriptCommand* scene) { scene[226] = teamEditCommand; }

}  // namespace ScriptCommands
