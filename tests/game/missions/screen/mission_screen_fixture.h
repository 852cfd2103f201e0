// The mission screen's tests on the null device: the application with the
// screen's texts, its mission manager holding master missions of our own,
// and the screen's sheet.
#pragma once

#include <memory>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/missions/mission_mgr.h"
#include "game/tables/item_table.h"
#include "tools/tbl/tbl_writer.h"
#include "tests/game/missions/mission_game.h"
#include "tests/game/ui/panel_test_support.h"

namespace MissionScreenTest {

class Fixture : public PanelTest::PanelTest {
protected:
    std::vector<std::pair<int, std::string>> texts() const override {
        return {{1372, "Missions"},  {1373, "Active"},       {1374, "Finished"},   {1375, "Receive all"},
                {1376, "Receive"},   {1379, "No history"},   {1380, "No limited"}, {1381, "No master"},
                {1383, "[%s]"},      {1384, "Got: %s"},      {1385, "Done: %s"},   {1386, "Progress"},
                {1387, "%d/%d"},     {1388, "x%d"},          {1389, ", "},         {1390, " x"},
                {1391, "Group! "},   {1392, "Not yet"},      {1398, "Nothing"},    {1409, "Mission"},
                {1410, "Progress"},  {1411, "Condition"},    {1412, "Rewards"},    {1416, "NEW"}};
    }
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_sheet = UITest::sizedTexture(2048, 1024);
    }
    // The work value counter 3 is kept in.
    static constexpr std::uint16_t kCounterWork = 60;
    MissionMgr& missions() { return m_app->getMissionTracker(); }
    // Items 100 "Herb", 101 "Ore", 102 "Arts book" (category 12, which
    // teaches arts) and 303 "Point", installed in the application.
    void installNamedItems() {
        std::vector<TblTool::Row> rows;
        const std::tuple<std::int64_t, const char*, std::int64_t> items[] = {
            {100, "Herb", 0}, {101, "Ore", 0}, {102, "Arts book", 12}, {303, "Point", 0}};
        for (const auto& [id, name, category] : items) {
            rows.push_back(TblTool::schemaRow("item", {{"id", id},
                                                       {"ownerId", std::int64_t{0xFFFF}},
                                                       {"category", category},
                                                       {"stackMax", std::int64_t{99999}},
                                                       {"name", std::string(name)}}));
        }
        writeTable("t_item", rows);
        m_app->getTables().item = new ItemTable();
    }
    // n master missions ids 0..n-1 listed by id, all open; each clears when
    // counter 3 reaches its id + 1 and gives two of item 100 and one of 101.
    void openMasters(std::int16_t n) {
        missions().tables().setConditionWork(MissionMgr::counterCode(3), kCounterWork);
        for (std::int16_t id = 0; id < n; ++id) {
            MissionMgr::MasterMission m =
                MissionTest::master(id, MissionTest::cond(MissionMgr::counterCode(3), static_cast<std::uint16_t>(id + 1)));
            m.sortKey = static_cast<std::uint16_t>(id);
            m.rewards[0] = {100, 2};
            m.rewards[1] = {101, 1};
            m.title.assign("Mission");
            m.description.assign("Do it");
            missions().tables().addMasterMission(m);
        }
        missions().notifyChange(MissionMgr::kFlagChange, 1, 0, 1);
        missions().update(true);
    }
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_sheet;
};

}  // namespace MissionScreenTest
