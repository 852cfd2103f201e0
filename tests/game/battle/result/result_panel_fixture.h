// What the result-panel tests share: the panel test's application (sheets,
// texts, sounds, pad actions) with the battle layout rows the panels read
// written by tools/tbl into "t_btlsys", the texts the panels format and the
// sounds they play, and the battle table read back from them.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/tables/battle_table.h"
#include "tests/game/ui/panel_test_support.h"

namespace ResultTest {

// Character thresholds (growth 1): L (L + 3) x 100; with quartz level L
// listing character level 10 L, the quartz thresholds (e(10 L) - e(10)) / 10.
inline std::int64_t characterExp(std::int64_t level) { return level * (level + 3) * 100; }
// Character level 10 needs 10 x 13 x 100 = 13000 and level 20 needs 46000, so quartz level 2 needs
// (46000 - 13000) / 10 = 3300. Level 1 comes out as 0, because the character threshold of level 10
// is taken off.
inline std::int64_t quartzExp(std::int64_t level) {
    // Level 0 has its own case: the formula would give (0 - 13000) / 10 = -1300, a negative
    // threshold below that of level 1.
    return level == 0 ? 0 : (characterExp(10 * level) - characterExp(10)) / 10;
}

// One "BattleUIData" row: rectangle, texel rectangle, position, image slot.
inline TblTool::Row layoutRow(std::int64_t id, std::initializer_list<std::int64_t> values) {
    // The values are named by their place in the list, layout0 first, so the eleven numbers of a
    // row fill layout0 to layout10. A number left out in the middle would shift all later ones
    // into the wrong column.
    TblTool::NamedValues named = {{"id", id}};
    int n = 0;
    for (const std::int64_t value : values) {
        named.push_back({"layout" + std::to_string(n++), value});
    }
    return TblTool::schemaRow("BattleUIData", named);
}

// The rows the result panels, the objective, the turn counter, the numbers
// and the action title read, less the ids in removed.
inline std::vector<TblTool::Row> resultLayoutRows(const std::set<std::int64_t>& removed = {}) {
    std::vector<TblTool::Row> rows;
    // An id in removed gets no row at all, not a row of zeros, so a test can see how a panel
    // behaves when its layout is missing from the table.
    const auto add = [&](std::int64_t id, std::initializer_list<std::int64_t> values) {
        if (removed.count(id) == 0) {
            rows.push_back(layoutRow(id, values));
        }
    };
    add(10005, {0, 0, 400, 64, 0, 0, 400, 64, 20, 0, 0});
    // Here the texel rectangle is given by its corners: (0, 64) to (360, 120) is 360 x 56 texels,
    // the size of the drawn rectangle, so the image is not scaled.
    add(10006, {0, 0, 360, 56, 0, 64, 360, 120, 20, 100, 0});
    add(10007, {0, 0, 800, 64, 0, 128, 48, 48, 0, 0, 0});
    add(10071, {0, 0, 160, 80, 0, 200, 160, 280, 1700, 120, 0});
    add(10331, {0, 0, 24, 32, 0, 300, 24, 332, 2, 0, 0});
    add(10332, {0, 0, 24, 32, 0, 340, 24, 372, 2, 0, 0});
    add(10502, {0, 0, 400, 48, 0, 1000, 300, 16, 660, 980, 0});
    add(10503, {0, 0, 860, 72, 0, 400, 860, 472, 0, 0, 0});
    add(10505, {0, 0, 200, 48, 0, 480, 200, 528, 0, 12, 0});
    // A piece of 20 x 40 texels, from (900, 0) to (920, 40), is drawn at 600 x 48.
    add(10506, {0, 0, 600, 48, 900, 0, 920, 40, 16, 8, 0});
    add(10507, {0, 0, 200, 48, 0, 530, 200, 578, 0, 12, 0});
    add(10508, {0, 0, 220, 72, 0, 580, 220, 652, 0, 0, 0});
    add(10509, {0, 0, 200, 48, 0, 660, 200, 708, 0, 12, 0});
    add(10511, {0, 0, 200, 48, 0, 710, 200, 758, 0, 12, 0});
    // Both rectangles are empty: the row carries a position only, (700, 20).
    add(10513, {0, 0, 0, 0, 0, 0, 0, 0, 700, 20, 0});
    // The end is exclusive, so the loop writes 10514 to 10534 and the separate row for 10535 below
    // is not a duplicate. The later loops stop short of the next separate row in the same way.
    for (std::int64_t id = 10514; id < 10535; ++id) {
        add(id, {0, 0, 32, 32, 0, 800, 32, 832, 0, 0, 0});
    }
    add(10535, {0, 0, 240, 48, 240, 480, 480, 528, 0, 12, 0});
    add(10536, {0, 0, 0, 0, 0, 0, 0, 0, 120, 8, 0});
    add(10537, {0, 0, 32, 32, 0, 800, 32, 832, 0, 0, 0});
    add(10538, {0, 0, 500, 40, 0, 840, 500, 880, 600, 10, 0});
    add(10539, {0, 0, 32, 32, 0, 800, 32, 832, 0, 0, 0});
    add(10540, {0, 0, 0, 0, 0, 0, 0, 0, 60, 40, 0});
    for (std::int64_t id = 10541; id < 10544; ++id) {
        add(id, {0, 0, 32, 32, 0, 800, 32, 832, 0, 0, 0});
    }
    add(10544, {0, 0, 96, 32, 500, 840, 596, 872, 0, 0, 0});
    for (std::int64_t id = 10545; id < 10551; ++id) {
        add(id, {0, 0, 32, 32, 0, 800, 32, 832, 0, 0, 0});
    }
    add(10551, {0, 0, 420, 4, 0, 890, 8, 16, 0, 0, 0});
    add(10552, {0, 0, 32, 32, 0, 800, 32, 832, 0, 0, 0});
    add(10553, {0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 0});
    add(10554, {0, 0, 0, 0, 0, 0, 0, 0, 40, 4, 0});
    add(10555, {0, 0, 48, 32, 600, 840, 648, 872, 250, 4, 0});
    add(10556, {0, 0, 0, 0, 0, 0, 0, 0, 260, 8, 0});
    add(10557, {0, 0, 48, 32, 650, 840, 698, 872, 250, 4, 0});
    add(10558, {0, 0, 0, 0, 0, 0, 0, 0, 410, 4, 0});
    add(10559, {0, 0, 200, 12, 700, 840, 900, 852, 200, 28, 0});
    // This lies inside 10559 with a border of 2 on each side: 196 + 4 = 200 wide and 8 + 4 = 12
    // high.
    add(10560, {0, 0, 196, 8, 700, 860, 896, 868, 2, 2, 0});
    for (std::int64_t id = 10561; id < 10563; ++id) {
        add(id, {0, 0, 32, 32, 0, 800, 32, 832, 0, 0, 0});
    }
    add(10563, {0, 0, 300, 48, 0, 900, 300, 948, 0, 0, 0});
    add(10564, {0, 0, 240, 48, 240, 530, 480, 578, 0, 96, 0});
    // The link-experience window: its place, labels, digits and gauge.
    add(10570, {0, 0, 800, 200, 0, 0, 0, 0, 560, 120, 0});
    add(10573, {0, 0, 64, 32, 0, 300, 64, 332, 340, 30, 0});
    add(10574, {0, 0, 24, 32, 0, 340, 24, 372, 2, 0, 0});
    add(10576, {0, 0, 320, 24, 696, 224, 1016, 248, 0, 0, 0});
    // The texels start at 248, where those of 10576 end, and are 322 wide against its 320.
    add(10577, {0, 0, 322, 24, 696, 248, 1018, 272, 0, 0, 0});
    add(10578, {0, 0, 80, 32, 0, 380, 80, 412, 360, 0, 0});
    add(10579, {0, 0, 24, 32, 0, 340, 24, 372, 2, 0, 0});
    add(10580, {0, 0, 80, 32, 0, 420, 80, 452, 360, 0, 0});
    add(10581, {0, 0, 24, 32, 0, 340, 24, 372, 2, 0, 0});
    add(10670, {0, 0, 800, 400, 0, 960, 16, 16, 32, 32, 0});
    add(10671, {0, 0, 160, 40, 100, 960, 260, 1000, 40, 30, 0});
    add(10672, {0, 0, 160, 40, 260, 960, 420, 1000, 40, 30, 0});
    add(10673, {0, 0, 0, 0, 0, 0, 0, 0, 400, 0, 0});
    add(10674, {0, 0, 32, 32, 0, 800, 32, 832, 700, 20, 0});
    add(10675, {0, 0, 16, 16, 0, 800, 16, 816, 8, 8, 0});
    return rows;
}

class ResultPanelTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        // An ASSERT that fails in the base SetUp leaves only that function. Without this check the
        // tables would be written into a half-built application.
        ASSERT_FALSE(HasFatalFailure());
        writeTable("t_btlsys", layoutRows());
        writeTable("t_battle", battleRows());
        // The battle table comes last, since both table files have to be on disk before it is
        // built.
        m_table = std::make_unique<BattleTable>();
    }
    void TearDown() override {
        // The table goes before the application that the base class takes down, the reverse of the
        // order in SetUp.
        m_table.reset();
        PanelTest::PanelTest::TearDown();
    }
    // SetUp calls this through the finished object, so a derived fixture can override it, for
    // example to return resultLayoutRows with some ids removed.
    virtual std::vector<TblTool::Row> layoutRows() const { return resultLayoutRows(); }
    // Without an override "t_battle" is still written, only with no rows.
    virtual std::vector<TblTool::Row> battleRows() const { return {}; }
    std::vector<std::pair<int, std::string>> texts() const override {
        return {{36, "x"},           {234, "???"},          {235, "(at Lv 15)"},
                {1033, "#%dI%s reached Lv %d!"},            {1034, "New effect"},
                {1035, "%s and %s reached link level %d!"},
                {1037, "+%d EXP"},       {1038, "(shared)"},    {1040, "Gained"},
                {1041, "Total"}};
    }
    std::vector<std::int64_t> soundIds() const override {
        return {12105, 35009, 35752, 35753, 35754, 35757, 35758, 35759};
    }
    // Steps the item the frames at 60 a second.
    static void step(UIItem& item, int frames) {
        // What update returns is ignored, so the item gets the full number of frames even after it
        // reports an end. 30 frames are half a second.
        for (int n = 0; n < frames; ++n) {
            (void)item.update(1.0f / 60.0f);
        }
    }

    std::unique_ptr<BattleTable> m_table;
};

}  // namespace ResultTest
