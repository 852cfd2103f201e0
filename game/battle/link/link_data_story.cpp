// The link data the story scripts change besides the links themselves: the
// camp's link pages, the changed and marked pairs, pending experience, the
// recomputed levels and the link-experience window's state.
#include <algorithm>

#include "game/battle/link/link_data_mgr.h"

namespace {

bool validPage(std::int32_t page) { return page >= 1 && page <= static_cast<std::int32_t>(LinkDataMgr::kCampPages); }

}  // namespace

int LinkDataMgr::addCampLinkPage(std::int32_t page, std::uint16_t id) {
    // The page is tested first, so a bad page gives kPageInvalid even for an id that is already
    // listed.
    if (!validPage(page)) {
        return kPageInvalid;
    }
    for (std::uint32_t p = 0; p < kCampPages; ++p) {
        // Only slots below the page's count hold members; what lies beyond may be left over and
        // must not be compared.
        for (std::uint32_t n = 0; n < m_campPageCounts[p]; ++n) {
            if (m_campPages[p][n] == id) {
                return kPageHolds;
            }
        }
    }
    const auto index = static_cast<std::uint32_t>(page - 1);
    if (m_campPageCounts[index] >= kCampPageSlots) {
        return kPageFull;
    }
    // The id goes to the slot at the old count and the count then grows: with 3 members it lands
    // in slot 3 and the count becomes 4.
    m_campPages[index][m_campPageCounts[index]++] = id;
    return kPageAdded;
}

void LinkDataMgr::removeFromCampLinkPages(std::uint16_t id) {
    for (std::uint32_t p = 0; p < kCampPages; ++p) {
        std::uint32_t kept = 0;
        for (std::uint32_t n = 0; n < m_campPageCounts[p]; ++n) {
            if (m_campPages[p][n] != id) {
                // Members after the removed one move up in order. Taking 9 from 4, 9, 12 leaves 4,
                // 12 with a count of 2; the old 12 in slot 2 is past the count and no longer seen.
                m_campPages[p][kept++] = m_campPages[p][n];
            }
        }
        m_campPageCounts[p] = static_cast<std::uint8_t>(kept);
    }
}

void LinkDataMgr::selectCampLinkPage(std::int32_t page) {
    if (validPage(page)) {
        m_campPage = page;
    }
}

std::uint16_t LinkDataMgr::getCampLinkPageId(std::int32_t page, std::uint32_t slot) const {
    // The page test must come first, as page 0 would index the counts at -1.
    if (!validPage(page) || slot >= m_campPageCounts[page - 1]) {
        return kNoPartner;
    }
    return m_campPages[page - 1][slot];
}

std::uint32_t LinkDataMgr::getCampLinkPageCount(std::int32_t page) const {
    return validPage(page) ? m_campPageCounts[page - 1] : 0;
}

std::int32_t LinkDataMgr::getStatusPage(std::uint16_t id) const {
    if (id == kNoPartner) {
        return 0;
    }
    for (std::uint32_t page = 0; page < kCampPages; ++page) {
        for (std::uint32_t slot = 0; slot < m_campPageCounts[page]; ++slot) {
            if (m_campPages[page][slot] == id) {
                return static_cast<std::int32_t>(page + 1);
            }
        }
    }
    return 0;
}

bool LinkDataMgr::isPairChanged(std::uint32_t a, std::uint32_t b) const { return isPair(a, b) && m_changed[a][b] != 0; }

void LinkDataMgr::setPairChanged(std::uint32_t a, std::uint32_t b, bool changed) {
    if (isPair(a, b)) {
        m_changed[a][b] = changed ? 1 : 0;
    }
}

bool LinkDataMgr::isPairMarked(std::uint32_t a, std::uint32_t b) const { return isPair(a, b) && m_marks[a][b] != 0; }

void LinkDataMgr::markPair(std::uint32_t a, std::uint32_t b) {
    if (isPair(a, b)) {
        m_marks[a][b] = 1;
    }
}

std::int32_t LinkDataMgr::getPendingExp(std::uint32_t a, std::uint32_t b) const {
    return isPair(a, b) ? m_pendingExp[a][b] : -1;
}

void LinkDataMgr::setPendingExp(std::uint32_t a, std::uint32_t b, std::int32_t exp) {
    if (isPair(a, b)) {
        // Replaces the stored amount and does not add to it.
        m_pendingExp[a][b] = exp;
    }
}

std::uint8_t LinkDataMgr::levelForExp(std::uint32_t exp, const std::int32_t thresholds[6]) {
    std::uint8_t level = 1;
    for (std::uint32_t n = 0; n < 6; ++n) {
        // Entry n belongs to level n + 2, and a negative entry is skipped. The loop does not stop
        // at a miss, so the highest level reached wins: entries 100, 250, -1, 900 and two larger
        // than 1000 give level 5 for 1000 experience.
        if (thresholds[n] >= 0 && exp >= static_cast<std::uint32_t>(thresholds[n])) {
            level = static_cast<std::uint8_t>(n + 2);
        }
    }
    return level;
}

void LinkDataMgr::recomputeLevels(const std::int32_t thresholds[6]) {
    for (std::uint32_t a = 0; a < kCharacters; ++a) {
        for (std::uint32_t b = 0; b < kCharacters; ++b) {
            // An entry with neither level nor experience stays at 0, where levelForExp would give
            // it at least 1. [a][b] and [b][a] are computed separately, each from its own
            // experience.
            if (a != b && (m_levels[a][b] != 0 || m_exp[a][b] != 0)) {
                m_levels[a][b] = std::min(levelForExp(m_exp[a][b], thresholds), getLinkLevelCap());
            }
        }
    }
}
