// Fast-travel tables written by tools/tbl into the test's scratch root, and
// a map-jump object that reads them as the field's scene start does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/missions/map_jump.h"
#include "game/missions/map_jump_table.h"
#include "tests/game/tables/table_fixture.h"

namespace MapJumpTest {

using N = std::int64_t;
using S = std::string;

// A destination row; position x 99999 (the entry point) unless given.
struct Dest {
    // Callers use designated initializers, which C++ accepts only in declaration order, so moving
    // a field breaks calls such as {.id = 1, .group = 10, .order = 5, .header = 1}.
    N id = 0;
    N region = 1;
    N group = 0;
    N episode = 0;
    N order = 0;
    S map = "m0100";
    // Left empty, it becomes "dest" plus the id: id 7 is named dest7.
    S name = "";
    N header = 0;
    // Icons without a position of their own take this point, so the layout test counts its spread
    // from x 100.
    N mapX = 100;
    N mapY = 200;
    N mapImage = 0;
    N noAutoUnlock = 0;
    double x = 99999.0;
};

inline TblTool::Row dest(const Dest& d) {
    return TblTool::schemaRow("MapJumpData", {{"id", d.id},
                                              {"region", d.region},
                                              {"mapImage", d.mapImage},
                                              {"group", d.group},
                                              {"isGroupHeader", d.header},
                                              {"noAutoUnlock", d.noAutoUnlock},
                                              {"name", d.name.empty() ? "dest" + std::to_string(d.id) : d.name},
                                              {"map", d.map},
                                              {"entry", S("start")},
                                              {"episode", d.episode},
                                              {"x", d.x},
                                              {"mapX", d.mapX},
                                              {"mapY", d.mapY},
                                              {"picture", N{1000}},
                                              {"order", d.order}});
}

// A detailMap of 0 makes the region's list flat, and 9999 in either view coordinate leaves the
// region without an overview position.
inline TblTool::Row regionRow(N id, double viewX, double viewZ, N detailMap, N group = 0, N order = 0) {
    return TblTool::schemaRow("MapJumpRegionData", {{"id", id},
                                                    {"viewX", viewX},
                                                    {"viewZ", viewZ},
                                                    {"detailMap", detailMap},
                                                    {"group", group},
                                                    {"order", order}});
}

struct Icon {
    N kind = 0;
    N destination = 0;
    // 9999 means no position of its own: the icon takes both x and y from its destination's row.
    N x = 9999;
    N y = 0;
    // In needFlag, clearFlag, needFlag2 and hideFlag, 0 means no condition.
    N needFlag = 0;
    N clearFlag = 0;
    N needFlag2 = 0;
    N hideFlag = 0;
    N stateFlagA = 0;
    N stateFlagB = 0;
    // When two icons on one spot both have bit 0, they change places and the later one moves left
    // instead of right.
    N options = 0;
};

inline TblTool::Row icon(const Icon& i) {
    return TblTool::schemaRow("NaviIconTableData", {{"kind", i.kind},
                                                    {"destination", i.destination},
                                                    {"needFlag", i.needFlag},
                                                    {"clearFlag", i.clearFlag},
                                                    {"needFlag2", i.needFlag2},
                                                    {"hideFlag", i.hideFlag},
                                                    {"x", i.x},
                                                    {"y", i.y},
                                                    {"stateFlagA", i.stateFlagA},
                                                    {"stateFlagB", i.stateFlagB},
                                                    {"options", i.options}});
}

class MapJumpFixture : public TableTest::TableFixture {
protected:
    // Writes the tables and makes the object read them.
    void load(const std::vector<TblTool::Row>& jumps, const std::vector<TblTool::Row>& icons = {}) {
        // Both files are written before the object exists, the icon file even for an empty list,
        // so a test of absent files builds m_jump itself.
        writeRows("t_jump", jumps);
        writeRows("t_naviicon", icons);
        // Flags live in m_app and not in this object, so a test may set them before load().
        m_jump = std::make_unique<MapJump>(&m_app);
        m_jump->init();
    }
    void unlock(std::initializer_list<std::uint16_t> ids) {
        for (const std::uint16_t id : ids) {
            m_app.setFlag(static_cast<std::uint16_t>(MapJump::kUnlockFlagFirst + id));
        }
    }
    // Unlocks and offers.
    void offer(std::initializer_list<std::uint16_t> ids) {
        // Needs m_jump, so load() comes first. Offers add up over calls, which lets a loop offer
        // one id at a time.
        for (const std::uint16_t id : ids) {
            m_app.setFlag(static_cast<std::uint16_t>(MapJump::kUnlockFlagFirst + id));
            m_jump->addId(id);
        }
    }
    bool unlocked(std::uint16_t id) { return m_app.checkFlag(static_cast<std::uint16_t>(MapJump::kUnlockFlagFirst + id)); }
    // The destination ids of a listed group's entries, in list order.
    std::vector<std::uint16_t> entries(std::uint32_t n) {
        // n is a place in the built list, not a group id. A missing group gives an empty result,
        // as does a group that is its own destination; the null test must stay ahead of
        // entryCount.
        std::vector<std::uint16_t> ids;
        const MapJump::GroupRecord* g = m_jump->getListedGroup(n);
        for (std::uint32_t j = 0; g != nullptr && j < g->entryCount; ++j) {
            ids.push_back(g->entries[j].destination);
        }
        return ids;
    }

    std::size_t countLogged(std::uint32_t level, const std::string& text) {
        // The two vectors are read by one index, so they must run in parallel; a line counts only
        // if its level and its whole text, newline included, match.
        const std::vector<std::string> lines = m_log.lines();
        const std::vector<std::uint32_t> levels = m_log.levels();
        std::size_t n = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            n += levels[i] == level && lines[i] == text ? 1 : 0;
        }
        return n;
    }

    // Null until a test loads. It holds the address of the base class's m_app, which is destroyed
    // after it.
    std::unique_ptr<MapJump> m_jump;
};

}  // namespace MapJumpTest
