// Each of the 15 teams' two support members beside its front line, with a
// backup copy per team, the tests that keep a character from standing in
// a front line and a support slot of one team group at once, and the saved
// bytes. The slots read the game through the facts the application attaches.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

// What the support slots read of the game.
class TeamSupportFacts {
public:
    virtual ~TeamSupportFacts() = default;
    virtual std::int32_t getWork(std::uint32_t n) const = 0;
    // The character's place in the team's list; -1 when it is not there.
    virtual std::int32_t findInTeam(std::uint32_t team, std::uint16_t character) const = 0;
    virtual bool checkFlag(std::uint32_t flag) const = 0;
    // Set -1 is the set in use, 0 the normal one, 1 the endless dungeon's.
    virtual bool checkMenuChrFlag(std::uint16_t character, std::uint32_t bits, std::int32_t set) const = 0;
    // The route mask widened by the unlocked routes.
    virtual std::uint32_t expandFlagMask(std::uint32_t mask) const = 0;
    // The endless-dungeon state's team ids into out; their count.
    virtual std::uint32_t fillDungeonParty(std::uint16_t* out, std::uint32_t capacity) const = 0;
};

class TeamSupportSlots : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kTeams = 15;
    static constexpr std::uint32_t kSlots = 2;
    static constexpr std::uint16_t kNone = 0xFFFF;
    static constexpr std::uint32_t kCurrentTeamWork = 39;
    static constexpr std::uint32_t kFrontLimitWork = 41;
    static constexpr std::uint32_t kSlotCountWork = 123;
    static constexpr std::uint32_t kDungeonPartyCapacity = 64;
    // Answers of check.
    static constexpr std::int32_t kAllowed = 0;
    static constexpr std::int32_t kNoTeam = 2;
    static constexpr std::int32_t kNoFreeSlot = 3;
    static constexpr std::int32_t kInFrontLine = 4;
    static constexpr std::int32_t kInOtherSlot = 5;

    TeamSupportSlots() { clearSlots(); }
    // The facts stay the caller's; null reads nothing.
    void attach(const TeamSupportFacts* facts) { m_facts = facts; }

    void initialise();
    void reset();
    void release();
    bool isActive() const { return m_active != 0; }

    // Work 123 within 0..2.
    std::uint32_t getSlotCount() const;
    // The member when its team is open and it may still support, else kNone.
    std::uint16_t getMember(std::uint32_t slot, std::int32_t team) const;
    // One entry per usable slot, kNone where no valid member stands; the count.
    std::uint32_t getMembers(std::uint16_t* out, std::int32_t team) const;
    // Slot 2 and above: the first free usable slot.
    bool setMember(std::uint16_t character, bool check, std::uint32_t slot, std::int32_t team);
    void setMembers(const std::uint16_t* ids, std::uint32_t count, bool check, std::int32_t team);
    // kAllowed, or the code that refuses the character in that slot. A
    // group list is used when it holds the team (at most 15 entries).
    std::int32_t check(std::uint16_t character, std::int32_t team, std::uint32_t slot,
                       const std::int32_t* group = nullptr, std::uint32_t groupLength = 0) const;
    // 0, or the last code found over every team's slots; with clear the
    // slots found at fault are emptied.
    std::int32_t validateAll(const std::int32_t* group, std::uint32_t groupLength, bool clear);
    void removeMember(std::uint16_t character, std::int32_t team);
    void clearTeam(std::int32_t team);
    void copyTeam(std::int32_t destination, std::int32_t source, bool raw);
    void backupTeam(std::int32_t team);
    void restoreTeam(std::int32_t team, std::int32_t source);
    // -1 when none of the first two (or of the usable ones) is free.
    std::int32_t firstFreeSlot(std::int32_t team, bool useSlotCount) const;
    bool isTeamOpen(std::int32_t team) const;
    bool isSupportCandidate(std::uint16_t character) const;
    bool isInFrontLine(std::int32_t team, std::uint16_t character) const;

    // width bytes for each of teams teams, each the id plus 1 (0: empty).
    void exportSlots(std::uint8_t* members, std::uint8_t* backups, std::uint32_t teams, std::uint32_t width) const;
    void importSlots(const std::uint8_t* members, const std::uint8_t* backups, std::uint32_t teams,
                     std::uint32_t width);

    // The raw slot values, whatever their validity.
    std::uint16_t getSlot(std::uint32_t team, std::uint32_t slot) const;
    std::uint16_t getBackup(std::uint32_t team, std::uint32_t slot) const;
    std::uint32_t getDungeonPartyCount() const { return m_dungeonPartyCount; }
    std::uint16_t getDungeonPartyId(std::uint32_t n) const {
        return n < m_dungeonPartyCount ? m_dungeonParty[n] : kNone;
    }

private:
    // The team an argument stands for; -1 for none.
    std::int32_t resolveTeam(std::int32_t team) const;
    // The teams walked for a team: the caller's list when it holds the
    // team, else 10, 9, 11 for those three, else the team alone.
    std::uint32_t groupOf(std::uint32_t team, const std::int32_t* group, std::uint32_t groupLength,
                          std::int32_t* out) const;
    // In that team's front line and not away.
    bool standsInFrontLine(std::uint32_t team, std::uint16_t character) const;
    void clearSlots();
    void refillDungeonParty();

    const TeamSupportFacts* m_facts = nullptr;
    std::int32_t m_active = 0;
    std::uint16_t m_dungeonParty[kDungeonPartyCapacity] = {};
    std::uint32_t m_dungeonPartyCount = 0;
    std::int32_t m_support[kTeams][kSlots];
    std::int32_t m_supportBackup[kTeams][kSlots];
};
