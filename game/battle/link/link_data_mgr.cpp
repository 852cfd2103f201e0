// The link data: tables per link team, pair values, the link value table and
// the copies one-person mode and the party snapshot keep.
#include "game/battle/link/link_data_mgr.h"

#include <algorithm>
#include <cstring>

LinkDataMgr::LinkDataMgr() {
    reset(false);
    resetLinkValueTable();
    clearTable(m_backup);
    clearLinkSnapshot();
}

void LinkDataMgr::clearTable(LinkTable& table) {
    for (std::uint32_t id = 0; id < kCharacters; ++id) {
        table.partners[id] = kNoPartner;
        table.slots[id] = kNoSlot;
    }
}

void LinkDataMgr::reset(bool keepSecondTables) {
    for (std::uint32_t team = 0; team < kTeams; ++team) {
        clearTable(m_first[team]);
        if (!keepSecondTables) {
            clearTable(m_second[team]);
        }
    }
    std::memset(m_levels, 0, sizeof m_levels);
    std::memset(m_secondLevels, 0, sizeof m_secondLevels);
    std::memset(m_exp, 0, sizeof m_exp);
    std::memset(m_changed, 0, sizeof m_changed);
    std::memset(m_marks, 0, sizeof m_marks);
    std::memset(m_pendingExp, 0xFF, sizeof m_pendingExp);  // -1: none
}

void LinkDataMgr::setTeamIndex(int team) {
    if (team >= 0 && team < static_cast<int>(kTeams)) {
        m_team = team;
    }
}

std::uint16_t LinkDataMgr::getPartnerA(std::uint32_t id) const {
    return id < kCharacters ? current().partners[id] : kNoPartner;
}

std::uint16_t LinkDataMgr::getPartnerB(std::uint32_t id) const {
    return id < kCharacters ? m_second[m_team].partners[id] : kNoPartner;
}

std::uint8_t LinkDataMgr::getByteA(std::uint32_t id) const { return id < kCharacters ? current().slots[id] : kNoSlot; }

std::uint8_t LinkDataMgr::getByteB(std::uint32_t id) const {
    return id < kCharacters ? m_second[m_team].slots[id] : kNoSlot;
}

void LinkDataMgr::setPartnerB(std::uint32_t id, std::uint16_t partner) {
    if (id < kCharacters) {
        m_second[m_team].partners[id] = partner;
    }
}

void LinkDataMgr::setByteA(std::uint32_t id, std::uint8_t value) {
    if (id < kCharacters) {
        current().slots[id] = value;
    }
}

void LinkDataMgr::setByteB(std::uint32_t id, std::uint8_t value) {
    if (id < kCharacters) {
        m_second[m_team].slots[id] = value;
    }
}

int LinkDataMgr::link(std::uint32_t a, std::uint32_t b, std::uint8_t slot, bool) {
    if (!isPair(a, b) || a == b) {
        return kInvalid;
    }
    LinkTable& table = current();
    if (table.partners[a] == b && table.partners[b] == a) {
        return kAlreadyLinked;
    }
    unlink(static_cast<std::int32_t>(a));
    unlink(static_cast<std::int32_t>(b));
    if (slot == kNoSlot) {
        bool taken[4] = {};
        for (std::uint32_t id = 0; id < kCharacters; ++id) {
            if (table.partners[id] != kNoPartner && table.slots[id] < 4) {
                taken[table.slots[id]] = true;
            }
        }
        for (std::uint8_t free = 0; free < 4; ++free) {
            if (!taken[free]) {
                slot = free;
                break;
            }
        }
    }
    table.partners[a] = static_cast<std::uint16_t>(b);
    table.partners[b] = static_cast<std::uint16_t>(a);
    table.slots[a] = slot;
    table.slots[b] = slot;
    return kLinked;
}

void LinkDataMgr::unlink(std::int32_t id) {
    LinkTable& table = current();
    if (id == kUnlinkAll) {
        clearTable(table);
        return;
    }
    if (id < 0 || id >= static_cast<std::int32_t>(kCharacters)) {
        return;
    }
    const std::uint16_t partner = table.partners[id];
    if (partner < kCharacters && table.partners[partner] == id) {
        table.partners[partner] = kNoPartner;
        table.slots[partner] = kNoSlot;
    }
    table.partners[id] = kNoPartner;
    table.slots[id] = kNoSlot;
}

void LinkDataMgr::normalizeLinks(const std::uint16_t* frontMembers, std::uint32_t count) {
    LinkTable& table = current();
    bool used[4] = {};
    bool seen[kCharacters] = {};
    for (std::uint32_t n = 0; frontMembers != nullptr && n < count; ++n) {
        const std::uint16_t id = frontMembers[n];
        if (id >= kCharacters || seen[id]) {
            continue;
        }
        const std::uint16_t partner = table.partners[id];
        if (partner >= kCharacters) {
            continue;
        }
        seen[id] = true;
        seen[partner] = true;
        std::uint8_t slot = table.slots[id];
        if (slot < 4 && !used[slot]) {
            used[slot] = true;
        } else {
            slot = kNoSlot;
        }
        table.slots[id] = slot;
        table.slots[partner] = slot;
    }
}

std::uint8_t LinkDataMgr::getLinkLevelOrOne(std::uint32_t a, std::uint32_t b) const {
    if (!isPair(a, b)) {
        return 0;
    }
    return m_levels[a][b] != 0 ? m_levels[a][b] : 1;
}

std::uint8_t LinkDataMgr::getLinkLevel(std::uint32_t a, std::uint32_t b) const {
    return isPair(a, b) ? m_secondLevels[a][b] : 0;
}

std::uint8_t LinkDataMgr::getHighestLinkLevel(std::uint32_t id) const {
    std::uint8_t highest = 1;
    if (id >= kCharacters) {
        return highest;
    }
    for (std::uint32_t other = 0; other < kCharacters; ++other) {
        highest = std::max(highest, getLinkLevel(m_levels, id, other));
    }
    return highest;
}

std::uint32_t LinkDataMgr::getLinkExp(std::uint32_t a, std::uint32_t b) const { return isPair(a, b) ? m_exp[a][b] : 0; }

void LinkDataMgr::setLinkLevel(std::uint32_t a, std::uint32_t b, std::uint8_t level) {
    if (isPair(a, b)) {
        m_levels[a][b] = level;
    }
}

void LinkDataMgr::setSecondLinkLevel(std::uint32_t a, std::uint32_t b, std::uint8_t level) {
    if (isPair(a, b)) {
        m_secondLevels[a][b] = level;
    }
}

void LinkDataMgr::setLinkExp(std::uint32_t a, std::uint32_t b, std::uint32_t exp) {
    if (isPair(a, b)) {
        m_exp[a][b] = exp;
    }
}

std::uint16_t LinkDataMgr::getLinkValue(std::uint32_t row, std::uint32_t column) const {
    return row >= 1 && row <= 7 && column <= 10 ? m_values[row][column] : 0xFFFF;
}

void LinkDataMgr::resetLinkValueTable() {
    for (auto& row : m_values) {
        for (auto& value : row) {
            value = 0xFFFF;
        }
    }
}

int LinkDataMgr::setLinkValue(std::uint32_t row, std::uint16_t value) {
    if (row < 1 || row > 7) {
        return kBadRow;
    }
    for (std::uint32_t r = 1; r <= 7; ++r) {
        for (std::uint32_t column = 0; column <= 10; ++column) {
            if (m_values[r][column] == value) {
                return kValuePresent;
            }
        }
    }
    for (std::uint32_t column = 0; column <= 10; ++column) {
        if (m_values[row][column] == 0xFFFF) {
            m_values[row][column] = value;
            return kValueStored;
        }
    }
    return kRowFull;
}

void LinkDataMgr::setLinkByte(int value) {
    m_linkByte = static_cast<std::uint8_t>(value < 2 ? 1 : value > 7 ? 7 : value);
}

void LinkDataMgr::copyLinkBackup(int direction) {
    if (direction == 0) {
        m_backup = current();
    } else if (direction == 1) {
        current() = m_backup;
    }
}

void LinkDataMgr::storeLinkSnapshot() { m_snapshot = current(); }

void LinkDataMgr::loadLinkSnapshot() { current() = m_snapshot; }

void LinkDataMgr::clearLinkSnapshot() { clearTable(m_snapshot); }
