// The mission manager of a real application on a "t_mission" written by
// tools/tbl: missions open and clear as the application's flags, works and
// counters change, a save image carries the state, and the screens' lists
// follow.
#include "game/missions/mission_mgr.h"

#include <cstring>
#include <vector>

#include "tests/game/tables/table_fixture.h"

namespace {

using N = std::int64_t;
using S = std::string;
using TableTest::row;

constexpr N kBoxFlag = 1700;

// Both unlock codes are 0, a condition that holds at once, so only the prerequisite can delay a
// mission; -1 names none. The default reward item 9999 stands for an empty slot.
TblTool::Row masterRow(N id, N prerequisite, std::initializer_list<N> clear, N rewardItem = 9999) {
    TblTool::NamedValues values = {{"id", id},         {"prerequisite", prerequisite},
                                   {"unlockA0", N{0}}, {"unlockB0", N{0}},
                                   {"rewardItem0", rewardItem}, {"rewardCount0", N{1}},
                                   {"title", S("master")}};
    N n = 0;
    // The words become clear0, clear1 and so on: {16, 1700, 0} fills the code, a and b of the
    // clear condition.
    for (const N word : clear) {
        values.push_back({"clear" + std::to_string(n++), word});
    }
    return row("MasterMission", values);
}

class MissionEvaluation : public TableTest::TableFixture {
protected:
    void SetUp() override {
        TableTest::TableFixture::SetUp();
        // Mission 0 clears on flag 1700. Mission 1 waits for 0 and clears once 0 has cleared.
        // Mission 2 needs the counter of code 512, which the MissionCondGw row keeps in work 300,
        // to reach 2.
        writeRows("t_mission", {
                                   row("MasterMissionHeader", {{"flag", N{0}}}),
                                   row("MissionCondGw", {{"code", N{512}}, {"work", N{300}}}),
                                   masterRow(0, -1, {16, kBoxFlag, 0}, 300),
                                   masterRow(1, 0, {256, 0, 1}),
                                   masterRow(2, -1, {512, 2, 0}),
                               });
        ASSERT_TRUE(missions().loadTables());
        ASSERT_EQ(missions().tables().getMasterMissions().count(), 3u);
    }
    MissionMgr& missions() { return m_app.getMissionTracker(); }
    std::vector<std::uint8_t> states() {
        std::vector<std::uint8_t> s;
        for (std::uint32_t id = 0; id < 3; ++id) {
            s.push_back(missions().getMasterState(id));
        }
        return s;
    }
};

TEST_F(MissionEvaluation, FlagsAndCountersOpenAndClearTheTablesMissions) {
    missions().requestFullEvaluation();
    EXPECT_EQ(states(), (std::vector<std::uint8_t>{0, 0, 0})) << "a map start alone changes nothing";
    // No condition names flag 10. Setting it only marks the missions, which update(false) needs
    // before it evaluates anything.
    m_app.setFlag(10);
    missions().update(false);
    EXPECT_EQ(states(), (std::vector<std::uint8_t>{1, 1, 1})) << "1 opens after 0 in the same pass";
    EXPECT_EQ(missions().getMasterOpenOrder(2), 3);

    m_app.setFlag(kBoxFlag);
    missions().update(false);
    EXPECT_EQ(states(), (std::vector<std::uint8_t>{2, 2, 1})) << "the box clears 0, and 0 clears 1";

    // Each write of this flag adds 1 to work 300, so mission 2 stands at 1 of 2 here and clears
    // after the second write below.
    m_app.setFlag(34976);
    missions().update(false);
    MissionMgr::Progress p;
    missions().getMasterProgress(2, &p);
    EXPECT_EQ(p, (MissionMgr::Progress{1, 2})) << "the even flag counts in work 300";
    m_app.setFlag(34976);
    missions().update(false);
    EXPECT_EQ(m_app.getWork(300), 2) << "counted whether or not it was set";
    EXPECT_EQ(states(), (std::vector<std::uint8_t>{2, 2, 2}));

    // The save image carries the states and orders; the progress comes back
    // with the next map's full evaluation.
    std::vector<std::uint8_t> image(MissionMgr::kSavedBytes);
    missions().copyImage(image.data());
    // Called after the copy was taken, so the states compared below have to come from the image.
    ASSERT_TRUE(missions().finishMaster(0));
    missions().restore(image.data());
    EXPECT_EQ(states(), (std::vector<std::uint8_t>{2, 2, 2}));
    EXPECT_EQ(missions().getMasterOpenOrder(1), 2);
    missions().getMasterProgress(2, &p);
    EXPECT_EQ(p, (MissionMgr::Progress{})) << "not saved";
    // Work 300 still holds 2 in the application, so the evaluation can rebuild {2, 2} without the
    // image.
    missions().requestFullEvaluation();
    missions().getMasterProgress(2, &p);
    EXPECT_EQ(p, (MissionMgr::Progress{2, 2}));

    Zizuz::PArray<std::uint16_t> cleared;
    missions().getMasterList(cleared, 1, 4, 0, false);
    EXPECT_EQ(cleared.count(), 3u);
    Zizuz::PArray<MissionMgr::ItemCount> rewards;
    // Item 300 is what masterRow gave mission 0 as its reward; the equal number of the work is
    // unrelated.
    missions().getMasterRewards(0, rewards);
    ASSERT_EQ(rewards.count(), 1u);
    EXPECT_EQ(rewards[0].item, 300);
}

}  // namespace
