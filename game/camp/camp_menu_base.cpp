// The camp-style menus' clock and party globals; their widget lists and
// party snapshot come with the camp menu (game/camp/menu).
#include <cmath>

#include "game/camp/camp_menu_base.h"

namespace {

Zizuz::PArray<std::uint16_t> s_members;
Zizuz::PArray<std::uint16_t> s_fixedMembers;
std::int32_t s_frontCount = 0;

}  // namespace

CampMenuBase::~CampMenuBase() {
    (void)m_fixedCopy.reset();
    (void)m_partyCopy.reset();
    (void)m_spare.reset();
}

float CampMenuBase::updateTimer(float dt) {
    // A frame of 0.5 at 9.75 sums to 10.25 and leaves 0.25.
    float t = m_timer + dt;
    if (t >= kTimerWrap) {
        // One wrap for an ordinary frame; a longer step keeps its remainder.
        t = std::fmod(t, kTimerWrap);
    }
    // Negated rather than written as t < 0, so that a NaN, which fails every comparison, also
    // restarts the clock at 0.
    if (!(t >= 0.0f)) {
        t = 0.0f;
    }
    m_timer = t;
    m_timerTicked = 1;
    return t;
}

void CampMenuBase::resetForOpen() {
    m_timer = 0.0f;
    m_timerTicked = 0;
    (void)m_partyCopy.reset();
    (void)m_fixedCopy.reset();
}

namespace CampParty {

// The accessors hand out the globals themselves, so whatever a caller writes shows at once in the
// queries below.
Zizuz::PArray<std::uint16_t>& members() { return s_members; }
Zizuz::PArray<std::uint16_t>& fixedMembers() { return s_fixedMembers; }
std::int32_t& frontCount() { return s_frontCount; }

void reset() {
    s_frontCount = 0;
    (void)s_members.reset();
    (void)s_fixedMembers.reset();
}

}  // namespace CampParty

bool isCampMember(std::uint16_t id) {
    for (std::uint32_t n = 0; n < s_members.count(); ++n) {
        if (s_members[n] == id) {
            return true;
        }
    }
    return false;
}

const Zizuz::PArray<std::uint16_t>& getCampMemberList() { return s_members; }

bool isCampFixedMember(std::uint16_t id) {
    for (std::uint32_t n = 0; n < s_fixedMembers.count(); ++n) {
        if (s_fixedMembers[n] == id) {
            return true;
        }
    }
    return false;
}

bool isCampFrontMember(std::uint16_t id) {
    // The sign is tested before the cast, since a negative count would turn into a huge unsigned
    // one: -1 gives 0, 3 stays 3 and 6 gives 4.
    const std::uint32_t front = s_frontCount < 0 ? 0 : static_cast<std::uint32_t>(s_frontCount > 4 ? 4 : s_frontCount);
    for (std::uint32_t n = 0; n < front && n < s_members.count(); ++n) {
        if (s_members[n] == id) {
            return !isCampFixedMember(id);
        }
    }
    return false;
}

// Membership is not tested here: an id on neither list also counts as reserve, so ask isCampMember
// first where that matters.
bool isCampReserveMember(std::uint16_t id) { return !isCampFrontMember(id) && !isCampFixedMember(id); }
