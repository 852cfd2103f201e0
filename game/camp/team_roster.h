// The order in which each of the 15 teams shows and offers its available
// characters: an ordered roster of up to 56 characters per team with its
// member set, rebuilt when the team's candidates change. Newcomers rank
// first; the rest keep the order they were given. The roster reads the game
// through the facts the application attaches; its ranks go into the save.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

// What the roster reads of the game.
class TeamRosterFacts {
public:
    virtual ~TeamRosterFacts() = default;
    virtual std::int32_t getWork(std::uint32_t n) const = 0;
    // The character's place in the team's list; -1 when it is not there.
    virtual std::int32_t findInTeam(std::uint32_t team, std::uint16_t character) const = 0;
    // Whether the camp rules count the character available for the team.
    virtual bool isAvailable(std::uint16_t character, std::uint32_t team, bool includeParty,
                             bool allowReserve) const = 0;
    // The character table's sort value; 0xFFFF when it has none.
    virtual std::uint16_t getSortKey(std::uint16_t character) const = 0;
};

class TeamRoster : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kTeams = 15;
    static constexpr std::uint32_t kCharacters = 56;
    static constexpr std::uint16_t kNone = 0xFFFF;
    static constexpr std::uint32_t kCurrentTeamWork = 39;
    static constexpr std::uint32_t kFrontLimitWork = 41;
    // Ranked characters stand at 32 + their place; 1 marks a newcomer.
    static constexpr std::int32_t kRankBase = 32;
    static constexpr std::int32_t kNewcomer = 1;

    struct Entry {
        std::int32_t characterId = kNone;
        std::int32_t rank = 0;
    };

    TeamRoster() { clearAll(); }
    // The facts stay the caller's; null reads nothing (no candidates, no keys).
    void attach(const TeamRosterFacts* facts) { m_facts = facts; }

    void initialise();
    void release() { m_initialised = 0; }
    bool isInitialised() const { return m_initialised != 0; }
    void resetAll();
    // A team above 14 (or negative) stands for the current team, work 39;
    // when that is no team either, the operation does nothing.
    void resetTeam(std::int32_t team);
    void copyTeam(std::int32_t destination, std::int32_t source);
    // Mode nonzero: the team's characters beyond its front line and the
    // available ones outside it; mode 0: every available character.
    // Without force nothing changes while the candidates stay the same.
    void refreshTeam(std::int32_t team, bool force, std::int32_t mode);
    void setTeamMembers(const std::uint16_t* ids, std::uint32_t count, std::int32_t team);
    void swapMembers(std::uint16_t a, std::uint16_t b, std::int32_t team);
    // kNone beyond the team's count.
    std::uint16_t getMember(std::uint32_t position, std::int32_t team) const;
    std::uint32_t getCount(std::int32_t team) const;
    std::int32_t getRank(std::int32_t team, std::uint16_t character) const;
    std::uint64_t getMemberBits(std::int32_t team) const;

    // width bytes for each of teams teams, one per character.
    void exportRanks(std::uint8_t* bytes, std::uint32_t teams, std::uint32_t width) const;
    void importRanks(const std::uint8_t* bytes, std::uint32_t teams, std::uint32_t width);

private:
    // The team an argument stands for; -1 for none.
    std::int32_t resolveTeam(std::int32_t team) const;
    // Candidates by id; their bits.
    std::uint64_t collectCandidates(std::uint32_t team, std::int32_t mode, bool candidate[kCharacters]) const;
    // Fill, sort, renumber; the member bits from the candidates.
    void rankTeam(std::uint32_t team, const bool candidate[kCharacters]);
    void sortAndRenumber(std::uint32_t team);
    bool comesFirst(const bool listed[kCharacters], const Entry& a, const Entry& b) const;
    void clearAll();

    const TeamRosterFacts* m_facts = nullptr;
    std::int32_t m_initialised = 0;
    std::int32_t m_rank[kTeams][kCharacters];
    Entry m_order[kTeams][kCharacters];
    std::int32_t m_count[kTeams];
    std::uint64_t m_memberBits[kTeams];
    std::int32_t m_sortKey[kCharacters];
};
