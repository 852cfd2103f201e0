#include "game/title/quest_mgr.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/tables/quest_tables.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/title/quest_table_rows.h"
#include "tests/test_folder.h"

namespace {

using QuestTest::QuestRow;

class RecordingServices : public QuestServices {
public:
    std::int32_t getWork(std::uint32_t n) const override {
        auto found = m_works.find(n);
        return found != m_works.end() ? found->second : 0;
    }
    void setWork(std::uint32_t n, std::int32_t value) override { m_works[n] = value; }
    bool checkFlag(std::uint16_t flag) const override { return m_flags.count(flag) != 0; }
    void addVuve(std::uint32_t amount) override { m_vuve += amount; }
    void addPartyItem(std::uint16_t item) override { m_items.push_back(item); }
    void setMissionCondition(std::uint32_t kind, std::int32_t value) override { m_conditions[kind] = value; }
    void unlockTrophy(std::uint32_t n) override { m_trophies.push_back(n); }
    std::uint32_t listReportableMissionPoints(std::uint32_t* points, std::uint32_t capacity) override {
        std::uint32_t n = 0;
        for (; n < m_missionPoints.size() && n < capacity; ++n) {
            points[n] = m_missionPoints[n];
        }
        return n;
    }

    std::map<std::uint32_t, std::int32_t> m_works;
    std::map<std::uint16_t, bool> m_flags;
    std::uint32_t m_vuve = 0;
    std::vector<std::uint16_t> m_items;
    std::map<std::uint32_t, std::int32_t> m_conditions;
    std::vector<std::uint32_t> m_trophies;
    std::vector<std::uint32_t> m_missionPoints;
};

class QuestMgrTest : public ::testing::Test {
protected:
    void SetUp() override { m_scratch = std::make_unique<TestSupport::ScratchRoot>("quests"); }
    void TearDown() override {
        m_table.reset();
        m_scratch.reset();
    }
    // The manager over the given rows and the records of a save image.
    void load(const std::vector<TblTool::Row>& rows) {
        ASSERT_TRUE(QuestTest::writeQuestTable(rows));
        m_table = std::make_unique<QuestTable>();
        m_quests.attach(&m_services, m_records);
        m_quests.reset(m_table.get());
    }
    std::vector<int> steps(std::uint32_t quest) {
        std::vector<int> list;
        for (std::uint32_t i = 0; i < m_quests.getStepCount(quest); ++i) {
            list.push_back(m_quests.getStepAt(quest, i));
        }
        return list;
    }

    std::unique_ptr<TestSupport::ScratchRoot> m_scratch;
    ZizuzTest::RecordingSink m_log;
    KX3App m_app;
    RecordingServices m_services;
    std::unique_ptr<QuestTable> m_table;
    std::uint8_t m_records[QuestMgr::kSavedQuests * QuestMgr::kRecordBytes] = {};
    QuestMgr m_quests;
};

TEST_F(QuestMgrTest, StateChangesFollowTheQuestsRoad) {
    load({QuestTest::questRow({1}), QuestTest::questRow({2}), QuestTest::trophyRow(50)});
    m_quests.setState(1, QuestMgr::kKnown);
    m_quests.setState(1, QuestMgr::kKnown);
    EXPECT_EQ(steps(1), std::vector<int>{31}) << "known writes step 31 once";
    EXPECT_TRUE(m_quests.testState(1, QuestMgr::kKnown));
    EXPECT_TRUE(m_quests.isStarted(1));
    EXPECT_FALSE(m_quests.isTaken(1));

    m_quests.setState(1, QuestMgr::kAccepted);
    EXPECT_EQ(m_quests.getState(1), QuestMgr::kAccepted) << "accepting clears the known bit";
    EXPECT_EQ(m_services.getWork(QuestMgr::kAcceptedWork), 1);
    m_quests.setState(1, QuestMgr::kAccepted);
    m_quests.setState(77, QuestMgr::kAccepted);
    EXPECT_EQ(m_services.getWork(QuestMgr::kAcceptedWork), 1) << "neither again nor for a quest without a row";
    EXPECT_TRUE(m_quests.isTaken(1));

    // Known and accepted is no longer "known only".
    m_quests.setState(2, QuestMgr::kKnown);
    m_quests.getQuestSave(2)[2] |= QuestMgr::kAccepted;
    EXPECT_FALSE(m_quests.testState(2, QuestMgr::kKnown));
    m_quests.markMissed(2);
    EXPECT_EQ(m_quests.getState(2), QuestMgr::kKnown | QuestMgr::kAccepted);
    m_quests.clearState(2, QuestMgr::kAccepted);
    m_quests.markMissed(2);
    EXPECT_EQ(m_quests.getState(2), QuestMgr::kMissed) << "missing clears the known bit";
    EXPECT_TRUE(m_quests.testState(2, QuestMgr::kMissed | QuestMgr::kReported));
}

TEST_F(QuestMgrTest, StepListKeepsItsOrder) {
    load({QuestTest::questRow({3})});
    for (std::uint32_t step : {3u, 5u, 7u, 5u}) {
        m_quests.addStep(3, step);
    }
    EXPECT_EQ(steps(3), (std::vector<int>{3, 5, 7})) << "a step already present is not added again";
    m_quests.removeStep(3, 5);
    EXPECT_EQ(steps(3), (std::vector<int>{3, 7}));
    EXPECT_EQ(m_quests.getStepAt(3, 2), QuestMgr::kNoStep);
    EXPECT_FALSE(m_quests.hasStep(3, 5));
    EXPECT_TRUE(m_quests.hasStep(3, 7));
    m_quests.removeStep(3, 9);
    EXPECT_EQ(steps(3), (std::vector<int>{3, 7}));
    for (std::uint32_t step = 0; step < 32; ++step) {
        m_quests.addStep(4, step);
    }
    EXPECT_EQ(m_quests.getStepCount(4), 32u) << "a full list";
    EXPECT_EQ(m_quests.getStepAt(4, 32), QuestMgr::kNoStep);
}

TEST_F(QuestMgrTest, NumbersPastTheRecordsReachNothing) {
    load({QuestTest::questRow({5, 0, 0, 0, 100})});
    EXPECT_EQ(m_quests.getQuestSave(257), nullptr);
    EXPECT_TRUE(m_log.contains(1, "getQuestSave QuestNo[257]\n"));
    m_quests.setState(300, QuestMgr::kAccepted);
    m_quests.addStep(300, 1);
    EXPECT_EQ(m_quests.getStepCount(300), 32u);
    EXPECT_EQ(m_quests.getStepAt(300, 0), QuestMgr::kNoStep);
    EXPECT_FALSE(m_quests.isStarted(300));
    EXPECT_EQ(m_quests.giveVuveReward(300), 0);
    EXPECT_EQ(m_quests.giveItemReward(300), 9999);
    // Record 256 is the manager's own: usable, but not in the save image.
    m_quests.setState(256, QuestMgr::kKnown);
    EXPECT_TRUE(m_quests.isStarted(256));
    for (std::uint32_t quest = 0; quest < QuestMgr::kSavedQuests; ++quest) {
        ASSERT_EQ(m_records[quest * QuestMgr::kRecordBytes + 2], 0) << quest;
    }
}

TEST_F(QuestMgrTest, RecordsLieInTheSaveImagesQuestSection) {
    load({QuestTest::questRow({6})});
    m_quests.setState(6, QuestMgr::kKnown);
    m_quests.addBonusPoints(6, 65535);
    m_quests.addBonusPoints(6, 3);
    EXPECT_EQ(m_quests.getBonusPoints(6), 2) << "16-bit, wrapping";
    const std::uint8_t* record = m_records + 6 * QuestMgr::kRecordBytes;
    EXPECT_EQ(record[2], QuestMgr::kKnown);
    EXPECT_EQ(record[4], 31);
    EXPECT_EQ(record[5], QuestMgr::kNoStep);
    EXPECT_EQ(record[36], 2);
    EXPECT_EQ(record[43], 0x80) << "step 31's bit";
    m_quests.reset(m_table.get());
    EXPECT_EQ(record[2], 0);
    EXPECT_EQ(record[4], QuestMgr::kNoStep);
    EXPECT_EQ(record[43], 0);
}

TEST_F(QuestMgrTest, RewardsPickTheAlternativeItemByFlag) {
    load({QuestTest::questRow({7, 0, 0, 0, 500, 100, 101, 900})});
    EXPECT_EQ(m_quests.giveVuveReward(7), 500);
    EXPECT_EQ(m_services.m_vuve, 500u);
    EXPECT_EQ(m_quests.giveItemReward(7), 100);
    m_services.m_flags[900] = true;
    EXPECT_EQ(m_quests.giveItemReward(7), 101);
    EXPECT_EQ(m_services.m_items, (std::vector<std::uint16_t>{100, 101}));
    EXPECT_EQ(m_quests.giveVuveReward(8), 0) << "no row";
    EXPECT_EQ(m_quests.giveItemReward(8), 9999);
    EXPECT_EQ(m_services.m_items.size(), 2u);
}

TEST_F(QuestMgrTest, AchievementLeavesOutFiveQuestsButNotTheCondition) {
    std::vector<TblTool::Row> rows = {QuestTest::trophyRow(2)};
    for (int id : {10, 19, 20, 21, 29, 30}) {
        rows.push_back(QuestTest::questRow({id}));
    }
    rows.push_back(QuestTest::questRow({31, 1}));  // not counted in totals
    load(rows);
    for (std::uint32_t quest : {10u, 19u, 20u, 21u, 29u, 31u}) {
        m_quests.setState(quest, QuestMgr::kAccepted);
    }
    EXPECT_TRUE(m_log.contains(0, "check Quest Trophy 0/2\n"));
    EXPECT_EQ(m_services.m_conditions[36], 5);
    EXPECT_TRUE(m_services.m_trophies.empty());
    EXPECT_EQ(m_quests.countAcceptedQuests(), 5u);
    m_quests.setState(30, QuestMgr::kAccepted | QuestMgr::kKnown);
    EXPECT_TRUE(m_log.contains(0, "check Quest Trophy 1/2\n"));
    EXPECT_EQ(m_services.m_conditions[36], 6);
    EXPECT_TRUE(m_services.m_trophies.empty());
    m_table->trophyQuestCount = 1;
    m_quests.setState(30, QuestMgr::kAccepted);
    EXPECT_EQ(m_services.m_trophies, std::vector<std::uint32_t>{4});
}

TEST_F(QuestMgrTest, OpenQuestsByChapter) {
    load({QuestTest::questRow({1, 0, 3}), QuestTest::questRow({2, 0, 4})});
    EXPECT_FALSE(m_quests.hasOpenQuest(-1));
    m_quests.setState(1, QuestMgr::kAccepted);
    EXPECT_TRUE(m_quests.hasOpenQuest(3));
    EXPECT_FALSE(m_quests.hasOpenQuest(4));
    EXPECT_TRUE(m_quests.hasOpenQuest(-1));
    m_quests.setState(1, QuestMgr::kReported);
    EXPECT_FALSE(m_quests.hasOpenQuest(-1)) << "a reported quest is not open";
}

TEST_F(QuestMgrTest, PointLevelsStopAtTheHighest) {
    load({QuestTest::levelRow(0, 0), QuestTest::levelRow(1, 100), QuestTest::levelRow(2, 250),
          QuestTest::levelRow(3, 400)});
    m_services.setWork(QuestMgr::kQuestPointsWork, 120);
    m_quests.setPointLevel(1);
    EXPECT_EQ(m_services.getWork(QuestMgr::kQuestPointsWork), 120) << "points already above the threshold";
    EXPECT_EQ(m_services.getWork(QuestMgr::kPointLevelWork), 1);
    m_quests.addPointLevels(5);
    EXPECT_EQ(m_services.getWork(QuestMgr::kPointLevelWork), 3);
    EXPECT_EQ(m_services.getWork(QuestMgr::kQuestPointsWork), 400);
    m_quests.addQuestPoints(-50);
    EXPECT_EQ(m_services.getWork(QuestMgr::kQuestPointsWork), 350);
    // A script's huge amounts stop at the ends of the range instead of wrapping.
    m_services.setWork(QuestMgr::kQuestPointsWork, -1409269888);
    m_quests.addQuestPoints(-1409269888);
    EXPECT_EQ(m_services.getWork(QuestMgr::kQuestPointsWork), INT32_MIN);
    for (int n = 0; n < 3; ++n) {
        m_quests.addQuestPoints(INT32_MAX);
    }
    EXPECT_EQ(m_services.getWork(QuestMgr::kQuestPointsWork), INT32_MAX);
    m_quests.addPointLevels(INT32_MAX);
    EXPECT_EQ(m_services.getWork(QuestMgr::kPointLevelWork), 3) << "still the highest level";
}

TEST_F(QuestMgrTest, RankUpCountsOpenQuestsThenMissions) {
    load({QuestTest::questRow({1, 0, 0, 30}), QuestTest::questRow({2, 0, 0, 50}), QuestTest::rankRow(1, 100, "Bronze"),
          QuestTest::rankRow(8, 10, "Gold")});
    EXPECT_STREQ(m_quests.getRankName(1), "Bronze");
    EXPECT_EQ(m_quests.getRankName(2), nullptr);
    m_services.setWork(QuestMgr::kRankPointsWork, 10);
    m_quests.setState(1, QuestMgr::kAccepted);
    m_quests.addBonusPoints(1, 5);
    EXPECT_FALSE(m_quests.canRankUp(true)) << "10 + 30 + 5";
    m_quests.setState(2, QuestMgr::kAccepted);
    m_quests.setState(2, QuestMgr::kMissed);
    EXPECT_FALSE(m_quests.canRankUp(true)) << "a missed quest adds nothing";
    m_services.m_missionPoints = {20, 40};
    EXPECT_TRUE(m_quests.canRankUp(true)) << "45 + 20 + 40";
    m_quests.setState(1, QuestMgr::kReported);
    EXPECT_TRUE(m_quests.canRankUp(false)) << "the cached answer";
    for (int call = 0; call < 10; ++call) {
        m_quests.canRankUp(false);
    }
    EXPECT_FALSE(m_quests.canRankUp(false)) << "recomputed on the eleventh call";
    // The rank limit: 7 unless flag 29435 raises it to 9.
    m_services.setWork(QuestMgr::kRankWork, 7);
    EXPECT_EQ(m_quests.getRankLimit(), 7);
    EXPECT_FALSE(m_quests.canRankUp(true));
    m_services.m_flags[29435] = true;
    EXPECT_EQ(m_quests.getRankLimit(), 9);
    EXPECT_TRUE(m_quests.canRankUp(true)) << "rank 8 needs 10";
}

TEST(QuestScreens, BoardAndReportStayActiveUntilTheNextUpdate) {
    QuestBoard board;
    const std::uint16_t quests[7] = {1, 9999, 2, 9999, 9999, 9999, 9999};
    board.open(nullptr, 2, quests);
    EXPECT_TRUE(board.isActive());
    EXPECT_EQ(board.getQuestCount(), 0u) << "no table: no quest has a row";
    board.update(0.016f);
    EXPECT_FALSE(board.isActive());

    QuestReport report;
    report.open(1, 12, 3, 0);
    EXPECT_TRUE(report.isActive());
    EXPECT_EQ(report.getSpeaker(), 12);
    const std::uint32_t thresholds[3] = {10, 20, 30};
    for (const auto& [points, grade] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
             {9, 0}, {10, 1}, {29, 2}, {30, 3}, {1000, 3}}) {
        report.setPoints(points, thresholds);
        EXPECT_EQ(report.getGrade(), grade) << points;
    }
    report.update(0.016f);
    EXPECT_FALSE(report.isActive());
}

}  // namespace
