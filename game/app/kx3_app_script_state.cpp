// The application's game state that the script commands read and change:
// options, the status word, system values and counters, menu-character
// flags, the party with its lists and teams, and the game-data operations.
#include <algorithm>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"

// Keeps lists of character ids together with the flags, counters and formation places stored
// beside them. A CharacterList is a fixed array with a count, packed from the front, and add keeps
// its ids unique. The functions here that change the party do not update what is derived from it,
// so refreshPartyState has to follow a change. Formation places belong to the current team, each
// with a mark that tells a set place from an empty one.
bool CharacterList::contains(std::uint16_t id) const {
    return std::find(m_ids, m_ids + m_count, id) != m_ids + m_count;
}

bool CharacterList::add(std::uint16_t id) {
    // A full list and a duplicate id give the same false, with the list unchanged.
    if (m_count >= kCapacity || contains(id)) {
        return false;
    }
    m_ids[m_count++] = id;
    return true;
}

bool CharacterList::remove(std::uint16_t id) {
    std::uint16_t* end = m_ids + m_count;
    std::uint16_t* found = std::find(m_ids, end, id);
    if (found == end) {
        return false;
    }
    // Shifts the later ids down by one, so the order survives: taking 3 out of 1 3 5 7 leaves 1 5
    // 7.
    std::copy(found + 1, end, found);
    --m_count;
    return true;
}

const char* KX3App::getInstallRoot() {
    // Looked up while the buffer is empty. A failure empties it again, so the caller gets an empty
    // string and the next call retries.
    if (m_installRoot[0] == '\0' && getGameRootPath(m_installRoot, sizeof m_installRoot) != 0) {
        m_installRoot[0] = '\0';
    }
    return m_installRoot;
}

void KX3App::setInstallRoot(const char* root) {
    snprintf_s(m_installRoot, sizeof m_installRoot, "%s", root != nullptr ? root : "");
}

void KX3App::setSavedCounter(std::uint32_t n, std::int32_t value) {
    if (n < kSavedCounterCount) {
        m_savedCounters[n] = value;
    }
}

void KX3App::refreshMenuCharacterFlags() {
    // Bit 0x1: the character belongs to the party now.
    std::uint32_t* words = m_menuChrFlags[resolveMenuChrFlagSet(-1)];
    for (std::uint32_t id = 0; id < kMenuCharacters; ++id) {
        if (m_party.contains(static_cast<std::uint16_t>(id))) {
            // Only this bit is rewritten; the word's other bits survive.
            words[id] |= 0x1;
        } else {
            words[id] &= ~0x1u;
        }
    }
}

void KX3App::refreshPartyState() {
    refreshMenuCharacterFlags();
    refreshPartyLevelConditions();
}

void KX3App::setPartyLeader(std::uint16_t id) {
    // The removal frees the slot that the shift needs, so the array cannot overrun. Making 5 the
    // leader of 1 3 5 leaves 1 3, shifts them up and puts 5 in front. An id outside the party
    // changes nothing.
    if (m_party.remove(id)) {
        std::copy_backward(m_party.m_ids, m_party.m_ids + m_party.m_count, m_party.m_ids + m_party.m_count + 1);
        m_party.m_ids[0] = id;
        ++m_party.m_count;
    }
}

void KX3App::partyOrder(std::int32_t b) {
    if (b != 0) {
        // Ascending by id, so a leader placed in front by setPartyLeader can lose that place.
        std::sort(m_party.m_ids, m_party.m_ids + m_party.m_count);
    }
}

void KX3App::partyReset(std::int32_t) {
    m_party.clear();
    m_altParty.clear();
}

void KX3App::setTeamList(std::uint32_t n, const CharacterList& list) {
    if (n < kTeamCount) {
        m_teams[n] = list;
    }
}

void KX3App::setFormation(std::uint32_t id, float x, float y) {
    if (id < kMenuCharacters) {
        m_formation[m_currentTeam][id][0] = x;
        m_formation[m_currentTeam][id][1] = y;
        m_formationSet[m_currentTeam][id] = 1;
    }
}

bool KX3App::getFormation(std::uint32_t id, float* x, float* y) const {
    // On false, x and y are left untouched.
    if (id >= kMenuCharacters || m_formationSet[m_currentTeam][id] == 0) {
        return false;
    }
    *x = m_formation[m_currentTeam][id][0];
    *y = m_formation[m_currentTeam][id][1];
    return true;
}

void KX3App::savePartySnapshot() {
    m_partySnapshot = m_party;
    m_altPartySnapshot = m_altParty;
}

void KX3App::restorePartySnapshot() {
    m_party = m_partySnapshot;
    m_altParty = m_altPartySnapshot;
}

// Kinds 0 to 2 are treated alike and others are ignored. Teams, formations and the party snapshots
// are not cleared here.
void KX3App::initGameData(std::int32_t kind) {
    if (kind < 0 || kind > 2) {
        return;
    }
    // Every kind starts the scenario over: flags, works, party and counters.
    std::memset(m_flags, 0, sizeof m_flags);
    std::memset(m_works, 0, sizeof m_works);
    std::memset(m_savedCounters, 0, sizeof m_savedCounters);
    std::memset(m_menuChrFlags, 0, sizeof m_menuChrFlags);
    m_party.clear();
    m_altParty.clear();
    m_stateFlags = 0;
}

