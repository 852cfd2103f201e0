/*
 * Runs a chain of tests in which the first that applies settles the answer, so their order is part
 * of the rule.
 */
#include "game/camp/character_availability.h"

namespace {

constexpr std::uint32_t kJoinedFlag = 0x2000000u;
constexpr std::uint32_t kAwayFlag = 0x1000000u;
constexpr std::uint32_t kInfinityFlag = 0x20000000u;
constexpr std::uint32_t kRosterFlag = 0x100u;

}  // namespace

bool isCharacterAvailable(const CharacterFacts& facts, bool includeParty, std::uint32_t allowFlag,
                          std::uint32_t testFlag, std::int32_t team, bool allowReserve) {
    if ((allowFlag & kJoinedFlag) != 0 && (facts.menuFlags & kJoinedFlag) != 0) {
        return true;
    }
    if ((testFlag & kAwayFlag) != 0 && (facts.menuFlags & kAwayFlag) != 0) {
        return includeParty || !facts.partyMember;
    }
    if (team == 8 || (team == -1 && facts.infinityMode)) {
        if ((facts.menuFlags & kInfinityFlag) == 0) {
            return false;
        }
        return includeParty || facts.shopOpen || !facts.partyMember;
    }
    // Comes before the party test, so a reserve member passes even when includeParty is false.
    if (facts.reserveMember && allowReserve) {
        return true;
    }
    if (facts.partyMember && !includeParty) {
        return false;
    }
    // Without the route these teams are not refused; they fall through to the roster flag like
    // other teams.
    if ((team == 9 || team == 10 || team == 11) && facts.routeAllows) {
        return true;
    }
    return (facts.menuFlags & kRosterFlag) != 0;
}
