// The party menu's option flags checked at every open (conflicting ones
// cleared with a line, the world switch refused for a formation that fills
// gaps from a pool) and the scripts' formation commands.
#include "game/menu/party/party_select_menu.h"

#include "engine/core/log.h"
#include "game/app/kx3_app.h"

namespace {

// The ids print in hex although the code writes them in decimal, so a clash of 902 with 904 is
// logged as 0x0386 and 0x0388.
constexpr const char* kConflict = "PartySelectMenu: フラグ 0x%04x と 0x%04x は同時指定できません。\n";

}  // namespace

void PartySelectMenuScreen::checkOptionFlags() {
    KX3App* a = app();
    if (a == nullptr) {
        return;
    }
    // The order is the priority: the earliest flag that is set survives and each later one is
    // cleared. With 904, 911 and 905 set, 904 stays and two lines are logged.
    static constexpr std::uint16_t kExclusive[] = {902, 904, 910, 911, 905};
    for (std::uint32_t n = 0; n < 5; ++n) {
        if (!a->checkFlag(kExclusive[n])) {
            continue;
        }
        for (std::uint32_t k = n + 1; k < 5; ++k) {
            if (a->checkFlag(kExclusive[k])) {
                frameworkLog(1, kConflict, kExclusive[n], kExclusive[k]);
                a->resetFlag(kExclusive[k]);
            }
        }
    }
    // The first flag of a pair wins. Order matters here too: 903 with 902 and 908 clears 902
    // first, so the pair 902/908 no longer matches and 908 stays set.
    static constexpr std::uint16_t kPairs[][2] = {{903, 902}, {903, 904}, {902, 908}, {904, 908}};
    for (const auto& pair : kPairs) {
        if (a->checkFlag(pair[0]) && a->checkFlag(pair[1])) {
            frameworkLog(1, kConflict, pair[0], pair[1]);
            a->resetFlag(pair[1]);
        }
    }
    if (!a->checkFlag(908)) {
        return;
    }
    const auto members = [&](std::uint32_t team) { return a->getTeamList(team).m_count; };
    const auto need = [&](std::uint32_t team) {
        // Slot counts come from work values 41 to 48 and are held to 0..8, so a negative count
        // can't turn into a huge unsigned one.
        const std::int32_t size = a->getWork(41 + team);
        return static_cast<std::uint32_t>(size < 0 ? 0 : (size > 8 ? 8 : size));
    };
    std::int32_t first = -1;
    std::int32_t second = -1;
    for (std::uint32_t team = 0; team < 8; ++team) {
        if (members(team) == 0) {
            continue;
        }
        if (first < 0) {
            first = static_cast<std::int32_t>(team);
        } else {
            second = static_cast<std::int32_t>(team);
            break;
        }
    }
    // With fewer than two filled teams the gap test is skipped and 908 stays as it was.
    if (first < 0 || second < 0) {
        return;
    }
    bool gap = false;
    if (a->checkFlag(913)) {
        gap = members(static_cast<std::uint32_t>(first)) < need(static_cast<std::uint32_t>(first));
    } else {
        // A pool of -1 means none was found, and the loop below then has nothing to check. Flag
        // 914 with an empty team 6 falls through to team 7.
        std::int32_t pool = -1;
        if (a->checkFlag(905)) {
            for (std::uint32_t team = 3; team <= 7 && pool < 0; ++team) {
                pool = members(team) != 0 ? static_cast<std::int32_t>(team) : -1;
            }
        } else if (a->checkFlag(914) && members(6) != 0) {
            pool = 6;
        } else if (members(7) != 0) {
            pool = 7;
        }
        // Empty teams don't count as gaps, but a part-filled one before the pool does: two members
        // for three slots is enough to clear 908.
        for (std::int32_t team = 0; team < pool && !gap; ++team) {
            const auto t = static_cast<std::uint32_t>(team);
            gap = members(t) != 0 && members(t) < need(t);
        }
    }
    if (gap) {
        frameworkLog(1, "PartySelectMenu: nokturnia⇔メインストーリーの切替は、穴埋めを伴う編成と同時に使用できません。\n");
        a->resetFlag(908);
    }
}

// The formation commands set the pool flags their rows need; the teams
// they spread the roster over come with the formation play.
void PartySelectMenuScreen::splitRosterTeam(std::uint8_t rosterTeamIndex) {
    (void)rosterTeamIndex;
    // Flag 913 makes checkOptionFlags compare just the first filled team with its slot count
    // instead of looking for a pool.
    if (KX3App* a = app()) {
        a->setFlag(913);
    }
}

void PartySelectMenuScreen::splitRosterTeamWithSpares(std::uint8_t rosterTeamIndex) {
    (void)rosterTeamIndex;
    if (KX3App* a = app()) {
        a->setFlag(913);
    }
}

void PartySelectMenuScreen::restorePartyTeams() {
    if (KX3App* a = app()) {
        a->resetFlag(913);
    }
}

void PartySelectMenuScreen::formThreeParties(std::uint8_t skip, const std::uint8_t (&teams)[4]) {
    (void)skip;
    (void)teams;
}
