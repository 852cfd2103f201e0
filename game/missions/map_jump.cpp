#include "game/missions/map_jump.h"

#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"

namespace {

constexpr std::uint16_t kOpenRefusedFlag = 10491;
constexpr std::uint16_t kNoVisitFlag = 826;
constexpr std::uint16_t kListedEpisode = 99;
constexpr std::uint16_t kCurrentDestination = 9999;
constexpr std::uint32_t kDestinationWork = 63;

bool sameMap(const MapJumpRow& row, const char* map) {
    return map != nullptr && std::strncmp(row.map, map, sizeof row.map) == 0;
}

}  // namespace

bool MapJumpTable::add(const MapJumpRow& row) {
    if (m_rows.count() >= kCapacity || find(row.id) != nullptr) {
        return false;
    }
    return m_rows.pushBack(row) == Zizuz::ZE_RESULT_NO_ERROR;
}

const MapJumpRow* MapJumpTable::find(std::uint16_t id) const {
    for (const MapJumpRow& row : m_rows) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

bool MapJump::flag(std::uint32_t flag) const { return m_app != nullptr && m_app->checkFlag(static_cast<std::uint16_t>(flag)); }

void MapJump::setFlag(std::uint32_t flag, bool on) {
    if (m_app == nullptr) {
        return;
    }
    if (on) {
        m_app->setFlag(static_cast<std::uint16_t>(flag));
    } else {
        m_app->resetFlag(static_cast<std::uint16_t>(flag));
    }
}

void MapJump::addId(std::uint16_t id) {
    if (id >= kDestinationCount) {
        frameworkLog(6, "MapJump::addId invalid id\n");
        return;
    }
    if (flag(kUnlockFlagFirst + id) && m_table.find(id) != nullptr) {
        m_registered[id] = true;
    }
}

void MapJump::subId(std::uint16_t id) {
    if (id >= kDestinationCount) {
        frameworkLog(6, "MapJump::subId invalid id\n");
        return;
    }
    const MapJumpRow* row = m_table.find(id);
    if (row != nullptr && (row->episode == kListedEpisode || row->flags[0] == 0)) {
        m_registered[id] = false;
    }
}

void MapJump::clearIds() {
    m_region = 0;
    m_area = 0;
    for (bool& registered : m_registered) {
        registered = false;
    }
}

void MapJump::setBan(std::uint16_t id) {
    if (id >= kDestinationCount) {
        frameworkLog(6, "MapJump::setBan invalid id\n");
        return;
    }
    m_banned[id] = true;
}

void MapJump::resetBan(std::uint16_t id) {
    if (id >= kDestinationCount) {
        frameworkLog(6, "MapJump::resetBan invalid id\n");
        return;
    }
    m_banned[id] = false;
}

bool MapJump::isBan(std::uint16_t id) const {
    if (id >= kDestinationCount) {
        frameworkLog(6, "MapJump::isBan invalid id\n");
        return false;
    }
    return m_banned[id];
}

void MapJump::clearBans() {
    for (bool& banned : m_banned) {
        banned = false;
    }
}

void MapJump::addArea(std::uint16_t area) {
    forRows([&](const MapJumpRow& row) {
        if (area != 0 && row.area == area) {
            addId(row.id);
        }
    });
}

void MapJump::addRegion(std::uint16_t region) {
    forRows([&](const MapJumpRow& row) {
        if (region != 0 && row.region == region) {
            addId(row.id);
        }
    });
}

void MapJump::subArea(std::uint16_t area) {
    forRows([&](const MapJumpRow& row) {
        if (area != 0 && row.area == area) {
            subId(row.id);
        }
    });
}

void MapJump::subRegion(std::uint16_t region) {
    forRows([&](const MapJumpRow& row) {
        if (region != 0 && row.region == region) {
            subId(row.id);
        }
    });
}

void MapJump::banArea(std::uint16_t area) {
    forRows([&](const MapJumpRow& row) {
        if (area != 0 && row.area == area) {
            setBan(row.id);
        }
    });
}

void MapJump::banRegion(std::uint16_t region) {
    forRows([&](const MapJumpRow& row) {
        if (region != 0 && row.region == region) {
            setBan(row.id);
        }
    });
}

void MapJump::unbanArea(std::uint16_t area) {
    forRows([&](const MapJumpRow& row) {
        if (area != 0 && row.area == area) {
            resetBan(row.id);
        }
    });
}

void MapJump::unbanRegion(std::uint16_t region) {
    forRows([&](const MapJumpRow& row) {
        if (region != 0 && row.region == region) {
            resetBan(row.id);
        }
    });
}

void MapJump::selectCurrentMap(const char* map) {
    for (std::uint32_t n = 0; n < m_table.count(); ++n) {
        if (sameMap(m_table.row(n), map)) {
            m_region = m_table.row(n).region;
            m_area = m_table.row(n).area;
            return;
        }
    }
}

void MapJump::visitMap(const char* map, bool force) {
    if (flag(kNoVisitFlag)) {
        return;
    }
    forRows([&](const MapJumpRow& row) {
        if (sameMap(row, map) && (force || row.flags[1] == 0) && row.id < kDestinationCount) {
            setFlag(kUnlockFlagFirst + row.id, true);
        }
    });
}

bool MapJump::isMapUnlocked(const char* map) const {
    for (std::uint32_t n = 0; n < m_table.count(); ++n) {
        const MapJumpRow& row = m_table.row(n);
        if (sameMap(row, map)) {
            return row.id < kDestinationCount && flag(kUnlockFlagFirst + row.id);
        }
    }
    return false;
}

void MapJump::clearNewMarks(const char* map) {
    forRows([&](const MapJumpRow& row) {
        if (sameMap(row, map) && row.id < kDestinationCount) {
            setFlag(kNewMarkFlagFirst + row.id, false);
        }
    });
}

void MapJump::registerEpisode(std::uint16_t episode, bool on) {
    if (!on) {
        frameworkLog(3, "unused! mapjump_reset_regist_episode\n");
    }
    forRows([&](const MapJumpRow& row) {
        if (row.episode == episode && row.id < kDestinationCount) {
            setFlag(kUnlockFlagFirst + row.id, on);
        }
    });
}

std::uint32_t MapJump::countUnlocked(std::uint16_t region) const {
    std::uint32_t n = 0;
    forRows([&](const MapJumpRow& row) {
        if (row.region == region && row.id < kDestinationCount && flag(kUnlockFlagFirst + row.id)) {
            ++n;
        }
    });
    return n;
}

void MapJump::open(std::int32_t, bool, std::uint8_t mode) {
    if (flag(kOpenRefusedFlag)) {
        return;
    }
    m_openMode = mode;
    m_screenState = 1;
}

void MapJump::setTargetMark(std::uint16_t kind, std::uint16_t destination, std::uint16_t region, std::uint16_t x,
                            std::uint16_t y) {
    if (destination == kCurrentDestination && m_app != nullptr) {
        destination = static_cast<std::uint16_t>(m_app->getWork(kDestinationWork));
    }
    m_mark = {kind, destination, region, x, y};
}
