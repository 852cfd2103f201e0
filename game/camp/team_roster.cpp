/*
 * Keeps two views of each team: ranks indexed by character id, which carry the order from one
 * rebuild to the next and are what gets exported, and a sorted list made from them for lookup by
 * position. Refreshing collects the candidates, gives new ones the newcomer rank, then sorts and
 * renumbers, writing the new ranks back. Setting members and swapping change the ranks first and
 * go through the same sort. The member bits record the last candidate set, so an unchanged team
 * can be skipped.
 */
#include "game/camp/team_roster.h"

#include <cstring>
#include <utility>

#include "game/camp/team_arguments.h"

namespace {

// The last character that may be a newcomer; 55 keeps a zero rank.
constexpr std::uint16_t kNewcomerLimit = 55;
// Sorts rank 0 behind the renumbered ranks, which end at 32 + 55 = 87.
constexpr std::int32_t kUnrankedKey = 255;

std::int32_t sortRank(std::int32_t rank) { return rank == 0 ? kUnrankedKey : rank; }

}  // namespace

// The constructor relies on this for the first values of the arrays, which have no initialisers of
// their own.
void TeamRoster::clearAll() {
    for (std::uint32_t team = 0; team < kTeams; ++team) {
        resetTeam(static_cast<std::int32_t>(team));
    }
    for (std::int32_t& key : m_sortKey) {
        key = kNone;
    }
}

void TeamRoster::initialise() {
    m_initialised = 1;
    resetAll();
}

// Sort keys are read here and kept, so facts attached later have no effect on them until the next
// reset.
void TeamRoster::resetAll() {
    clearAll();
    for (std::uint16_t c = 0; c < kCharacters; ++c) {
        m_sortKey[c] = m_facts != nullptr ? m_facts->getSortKey(c) : kNone;
    }
}

std::int32_t TeamRoster::resolveTeam(std::int32_t team) const {
    if (team >= 0 && team < static_cast<std::int32_t>(kTeams)) {
        return team;
    }
    return resolveTeamArgument(team, m_facts != nullptr ? m_facts->getWork(kCurrentTeamWork) : -1);
}

void TeamRoster::resetTeam(std::int32_t team) {
    // Called by the constructor before any facts exist: a team in range needs none.
    const std::int32_t t = resolveTeam(team);
    if (t < 0) {
        return;
    }
    for (std::uint32_t c = 0; c < kCharacters; ++c) {
        m_rank[t][c] = 0;
        m_order[t][c] = Entry{};
    }
    m_count[t] = 0;
    m_memberBits[t] = 0;
}

void TeamRoster::copyTeam(std::int32_t destination, std::int32_t source) {
    const std::int32_t to = resolveTeam(destination);
    const std::int32_t from = resolveTeam(source);
    // Besides saving work, the equality test keeps memcpy from being given the same memory as
    // source and destination, which it does not allow.
    if (to < 0 || from < 0 || to == from) {
        return;
    }
    std::memcpy(m_rank[to], m_rank[from], sizeof m_rank[to]);
    std::memcpy(m_order[to], m_order[from], sizeof m_order[to]);
    m_count[to] = m_count[from];
    m_memberBits[to] = m_memberBits[from];
}

std::uint64_t TeamRoster::collectCandidates(std::uint32_t team, std::int32_t mode,
                                            bool candidate[kCharacters]) const {
    std::uint64_t bits = 0;
    // Each team has its own limit, at work 41 + team; zero or less means the default of 8.
    std::int32_t limit = m_facts != nullptr ? m_facts->getWork(kFrontLimitWork + team) : 0;
    if (limit <= 0) {
        limit = kDefaultFrontLimit;
    }
    for (std::uint16_t c = 0; c < kCharacters; ++c) {
        candidate[c] = false;
        if (m_facts == nullptr) {
            continue;
        }
        if (mode != 0) {
            const std::int32_t place = m_facts->findInTeam(team, c);
            // With a limit of 8, a member at place 7 is in front and left out, while one at place
            // 8 is a candidate whether available or not. Characters outside the team go by
            // availability alone.
            candidate[c] = place >= 0 ? place >= limit : m_facts->isAvailable(c, team, true, false);
        } else {
            candidate[c] = m_facts->isAvailable(c, team, true, true);
        }
        if (candidate[c]) {
            bits |= std::uint64_t{1} << c;
        }
    }
    return bits;
}

// Orders by rank, then members of the team's list before others, then the sort key. Ties in rank
// are normal: newcomers all hold 1 and unranked characters all count as 255. Both ids index
// arrays, so they must be below 56.
bool TeamRoster::comesFirst(const bool listed[kCharacters], const Entry& a, const Entry& b) const {
    const std::int32_t keyA = sortRank(a.rank);
    const std::int32_t keyB = sortRank(b.rank);
    if (keyA != keyB) {
        return keyA < keyB;
    }
    if (listed[a.characterId] != listed[b.characterId]) {
        return listed[a.characterId];
    }
    return m_sortKey[a.characterId] < m_sortKey[b.characterId];
}

void TeamRoster::sortAndRenumber(std::uint32_t team) {
    bool listed[kCharacters];
    for (std::uint16_t c = 0; c < kCharacters; ++c) {
        listed[c] = m_facts != nullptr && m_facts->findInTeam(team, c) >= 0;
    }
    Entry* order = m_order[team];
    // Each pass moves the last-ranking entry to the end of the range, so the range shrinks by one.
    // Equal entries are not swapped and keep their id order.
    for (std::uint32_t pass = kCharacters - 1; pass >= 1; --pass) {
        for (std::uint32_t n = 0; n < pass; ++n) {
            if (comesFirst(listed, order[n + 1], order[n])) {
                std::swap(order[n], order[n + 1]);
            }
        }
    }
    for (std::uint32_t k = 0; k < kCharacters; ++k) {
        // Closes gaps and turns newcomers into ranked characters: ranks 1, 32 and 34 become 32, 33
        // and 34. Zero stays zero, so unranked characters do not gain a place by being sorted.
        order[k].rank = order[k].rank != 0 ? kRankBase + static_cast<std::int32_t>(k) : 0;
        m_rank[team][order[k].characterId] = order[k].rank;
    }
}

void TeamRoster::rankTeam(std::uint32_t team, const bool candidate[kCharacters]) {
    std::int32_t count = 0;
    std::uint64_t bits = 0;
    for (std::uint16_t c = 0; c < kCharacters; ++c) {
        // A character that is no candidate enters with rank 0, and the renumbering writes that
        // back. It thus loses its old place and, if it returns in a later refresh, counts as a
        // newcomer.
        m_order[team][c] = Entry{c, candidate[c] ? m_rank[team][c] : 0};
        if (candidate[c]) {
            ++count;
            bits |= std::uint64_t{1} << c;
        }
    }
    m_count[team] = count;
    sortAndRenumber(team);
    m_memberBits[team] = bits;
}

void TeamRoster::refreshTeam(std::int32_t team, bool force, std::int32_t mode) {
    const std::int32_t t = resolveTeam(team);
    if (t < 0) {
        return;
    }
    bool candidate[kCharacters];
    const std::uint64_t bits = collectCandidates(static_cast<std::uint32_t>(t), mode, candidate);
    if (!force && bits == m_memberBits[t]) {
        return;
    }
    for (std::uint16_t c = 0; c < kNewcomerLimit; ++c) {
        // Characters that still hold a rank, including an imported one, keep it; rank 1 puts the
        // new ones ahead of those at 32 and above.
        if (candidate[c] && m_rank[t][c] == 0) {
            m_rank[t][c] = kNewcomer;
        }
    }
    rankTeam(static_cast<std::uint32_t>(t), candidate);
}

void TeamRoster::setTeamMembers(const std::uint16_t* ids, std::uint32_t count, std::int32_t team) {
    const std::int32_t t = resolveTeam(team);
    if (t < 0) {
        return;
    }
    bool candidate[kCharacters] = {};
    for (std::int32_t& rank : m_rank[t]) {
        rank = 0;
    }
    for (std::uint32_t n = 0; ids != nullptr && n < count; ++n) {
        if (ids[n] < kCharacters) {
            // A repeated id keeps its last position: 4, 7, 4 gives character 4 rank 34 and
            // character 7 rank 33, which renumber to 33 and 32. Ids of 56 or more are skipped, and
            // null ids empty the team.
            m_rank[t][ids[n]] = kRankBase + static_cast<std::int32_t>(n);
            candidate[ids[n]] = true;
        }
    }
    for (std::uint16_t c = 0; c < kNewcomerLimit; ++c) {
        if (candidate[c] && m_rank[t][c] == 0) {
            m_rank[t][c] = kNewcomer;
        }
    }
    rankTeam(static_cast<std::uint32_t>(t), candidate);
}

void TeamRoster::swapMembers(std::uint16_t a, std::uint16_t b, std::int32_t team) {
    const std::int32_t t = resolveTeam(team);
    if (t < 0 || a >= kCharacters || b >= kCharacters) {
        return;
    }
    std::swap(m_rank[t][a], m_rank[t][b]);
    // The list is refilled with every id before sorting, since after a reset its entries hold
    // kNone, which must not be used as an index.
    for (std::uint16_t c = 0; c < kCharacters; ++c) {
        m_order[t][c] = Entry{c, m_rank[t][c]};
    }
    sortAndRenumber(static_cast<std::uint32_t>(t));
    // Swapping with an unranked character passes the place on to it, so the bits are rebuilt. The
    // number of nonzero ranks stays the same, and the count is left alone.
    std::uint64_t bits = 0;
    for (std::uint16_t c = 0; c < kCharacters; ++c) {
        if (m_rank[t][c] != 0) {
            bits |= std::uint64_t{1} << c;
        }
    }
    m_memberBits[t] = bits;
}

std::uint16_t TeamRoster::getMember(std::uint32_t position, std::int32_t team) const {
    const std::int32_t t = resolveTeam(team);
    if (t < 0 || position >= static_cast<std::uint32_t>(m_count[t])) {
        return kNone;
    }
    return static_cast<std::uint16_t>(m_order[t][position].characterId);
}

std::uint32_t TeamRoster::getCount(std::int32_t team) const {
    const std::int32_t t = resolveTeam(team);
    return t < 0 ? 0 : static_cast<std::uint32_t>(m_count[t]);
}

std::int32_t TeamRoster::getRank(std::int32_t team, std::uint16_t character) const {
    const std::int32_t t = resolveTeam(team);
    return t < 0 || character >= kCharacters ? 0 : m_rank[t][character];
}

std::uint64_t TeamRoster::getMemberBits(std::int32_t team) const {
    const std::int32_t t = resolveTeam(team);
    return t < 0 ? 0 : m_memberBits[t];
}

void TeamRoster::exportRanks(std::uint8_t* bytes, std::uint32_t teams, std::uint32_t width) const {
    for (std::uint32_t team = 0; bytes != nullptr && team < teams; ++team) {
        for (std::uint32_t c = 0; c < width; ++c) {
            // Cells beyond the roster's teams or characters are written as 0, so the caller's
            // whole block of teams * width bytes is filled.
            const bool held = team < kTeams && c < kCharacters;
            bytes[team * width + c] = held ? static_cast<std::uint8_t>(m_rank[team][c]) : 0;
        }
    }
}

void TeamRoster::importRanks(const std::uint8_t* bytes, std::uint32_t teams, std::uint32_t width) {
    // Leaves the sorted lists, counts and member bits empty, and the loop below loads ranks alone.
    // getMember and getCount therefore report nothing until a refresh finds candidates, whose bits
    // differ from 0 and start the rebuild even without force.
    resetAll();
    for (std::uint32_t team = 0; bytes != nullptr && team < teams && team < kTeams; ++team) {
        for (std::uint32_t c = 0; c < kCharacters; ++c) {
            m_rank[team][c] = c < width ? bytes[team * width + c] : 0;
        }
    }
}
