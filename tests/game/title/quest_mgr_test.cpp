/*
 * Runs the quest manager, its notice board and the quest text splitter against quest tables
 * written for each test. A test writes rows to a scratch folder, loads them as a QuestTable and
 * hands that to a QuestMgr, whose records lie in a plain byte array that the test can read
 * directly. What the manager asks of the game goes to a recording service object, so counters,
 * flags and rewards are seeded and checked there. One test uses the application's own manager and
 * mission tracker instead. The board tests swap in services that also queue button presses, then
 * step the board frame by frame.
 */
#include "game/title/quest_mgr.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/tables/quest_tables.h"
#include "game/title/quest_text.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/missions/mission_game.h"
#include "tests/game/title/quest_table_rows.h"
#include "tests/test_folder.h"

namespace {

using QuestTest::QuestRow;

// Answers the manager from plain containers that a test fills and reads directly. Nothing is reset
// between calls, so lists such as m_items and m_trophies show every hand-over in order, while
// works and conditions keep the last value written.
class RecordingServices : public QuestServices {
public:
    // A work never written reads 0, and reading it adds no entry. The tests lean on this: with
    // kRankWork untouched the rank is 0, so rank 1 is the next one.
    std::int32_t getWork(std::uint32_t n) const override {
        auto found = m_works.find(n);
        return found != m_works.end() ? found->second : 0;
    }
    void setWork(std::uint32_t n, std::int32_t value) override { m_works[n] = value; }
    // Presence of the key is what counts, not the stored bool, so a test sets a flag by storing
    // under its number.
    bool checkFlag(std::uint16_t flag) const override { return m_flags.count(flag) != 0; }
    void addVuve(std::uint32_t amount) override { m_vuve += amount; }
    void addPartyItem(std::uint16_t item) override { m_items.push_back(item); }
    void setMissionCondition(std::uint32_t kind, std::int32_t value) override { m_conditions[kind] = value; }
    void unlockTrophy(std::uint32_t n) override { m_trophies.push_back(n); }
    // Copies the seeded points in order, stopping at the caller's capacity, and returns how many
    // were written rather than how many exist.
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

// Holds everything one test needs: the scratch folder, the table, the services and the raw record
// bytes. A test calls load() first, since the manager has neither services nor table before that.
class QuestMgrTest : public ::testing::Test {
protected:
    void SetUp() override { m_scratch = std::make_unique<TestSupport::ScratchRoot>("quests"); }
    void TearDown() override {
        // The manager keeps using the table it was given by pointer, so no quest call may follow
        // this.
        m_table.reset();
        m_scratch.reset();
    }
    // The manager over the given rows and the records of a save image.
    void load(const std::vector<TblTool::Row>& rows) {
        // The rows must be written before the QuestTable is made from them. A failed assertion
        // here leaves load() alone, not the test that called it.
        ASSERT_TRUE(QuestTest::writeQuestTable(rows));
        m_table = std::make_unique<QuestTable>();
        // attach() comes before reset() because reset() empties the records, and those have to be
        // the ones in m_records.
        m_quests.attach(&m_services, m_records);
        m_quests.reset(m_table.get());
    }
    // Reads the list through the public count and index calls, so it shows the order in which the
    // steps are held. Meant for quests that have a record: for a number past the records the count
    // is 32 and the list would be filled with kNoStep.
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
    // The achievement asks for 50 quests, well above the two that exist here, so accepting them
    // cannot unlock it.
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
    // The bit is put straight into the record's state byte, at offset 2, because setState() with
    // kAccepted would clear the known bit and the mixed state could not be reached.
    m_quests.getQuestSave(2)[2] |= QuestMgr::kAccepted;
    EXPECT_FALSE(m_quests.testState(2, QuestMgr::kKnown));
    // Missing a quest has no effect while it is accepted. Once the accepted bit is cleared below,
    // the same call turns known into missed.
    m_quests.markMissed(2);
    EXPECT_EQ(m_quests.getState(2), QuestMgr::kKnown | QuestMgr::kAccepted);
    m_quests.clearState(2, QuestMgr::kAccepted);
    m_quests.markMissed(2);
    EXPECT_EQ(m_quests.getState(2), QuestMgr::kMissed) << "missing clears the known bit";
    // One matching bit of the mask is enough here: the state holds kMissed but not kReported. The
    // test for kKnown above is stricter and fails as soon as the accepted bit is there too.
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
    // Removal closes the gap: 7 moves from place 2 to place 1, and the place it left reads as
    // empty again.
    EXPECT_EQ(m_quests.getStepAt(3, 2), QuestMgr::kNoStep);
    EXPECT_FALSE(m_quests.hasStep(3, 5));
    EXPECT_TRUE(m_quests.hasStep(3, 7));
    m_quests.removeStep(3, 9);
    EXPECT_EQ(steps(3), (std::vector<int>{3, 7}));
    // Steps 0 to 31 take all 32 places of the list. Quest 4 has no row in this table, so the step
    // list depends on the record alone.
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
    // A number without a record reports the full count of 32, although each place asked for reads
    // kNoStep. A count above zero therefore does not prove that the quest has steps.
    EXPECT_EQ(m_quests.getStepCount(300), 32u);
    EXPECT_EQ(m_quests.getStepAt(300, 0), QuestMgr::kNoStep);
    EXPECT_FALSE(m_quests.isStarted(300));
    EXPECT_EQ(m_quests.giveVuveReward(300), 0);
    // 9999 is the answer for no item, just as it marks an empty place in the board's lists; 0 is
    // the matching answer for vuve.
    EXPECT_EQ(m_quests.giveItemReward(300), 9999);
    // Record 256 is the manager's own: usable, but not in the save image.
    m_quests.setState(256, QuestMgr::kKnown);
    EXPECT_TRUE(m_quests.isStarted(256));
    // Looks at the state byte of every saved record, so a stray write from quest 300 or 256 into
    // the save image would show.
    for (std::uint32_t quest = 0; quest < QuestMgr::kSavedQuests; ++quest) {
        ASSERT_EQ(m_records[quest * QuestMgr::kRecordBytes + 2], 0) << quest;
    }
}

TEST_F(QuestMgrTest, RecordsLieInTheSaveImagesQuestSection) {
    load({QuestTest::questRow({6})});
    m_quests.setState(6, QuestMgr::kKnown);
    m_quests.addBonusPoints(6, 65535);
    // 65535 + 3 = 65538, which leaves 2 once the multiple of 65536 is dropped.
    m_quests.addBonusPoints(6, 3);
    EXPECT_EQ(m_quests.getBonusPoints(6), 2) << "16-bit, wrapping";
    // Offsets used here: 2 is the state, the step list starts at 4 with one byte a step, 36 is the
    // low byte of the bonus points, and 43 is the last byte of a 32-bit step mask. Step 31 is bit
    // 7 of that mask's fourth byte, hence 0x80, which puts the mask's start at 40. Saved data
    // depends on these places.
    const std::uint8_t* record = m_records + 6 * QuestMgr::kRecordBytes;
    EXPECT_EQ(record[2], QuestMgr::kKnown);
    EXPECT_EQ(record[4], 31);
    EXPECT_EQ(record[5], QuestMgr::kNoStep);
    EXPECT_EQ(record[36], 2);
    EXPECT_EQ(record[43], 0x80) << "step 31's bit";
    // The pointer stays good across the reset, because the manager clears the attached bytes in
    // place.
    m_quests.reset(m_table.get());
    EXPECT_EQ(record[2], 0);
    EXPECT_EQ(record[4], QuestMgr::kNoStep);
    EXPECT_EQ(record[43], 0);
}

TEST_F(QuestMgrTest, RewardsPickTheAlternativeItemByFlag) {
    // As the tests use them, the fields are the quest number, a mark that keeps it out of the
    // totals, the chapter, the rank points, the vuve, the item, the alternative item and the flag
    // that selects the alternative.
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
    // Six quests are accepted, but 31 carries the mark that leaves it out, so the condition counts
    // 5. Of those five none counts towards the achievement, which stays at 0 of 2.
    for (std::uint32_t quest : {10u, 19u, 20u, 21u, 29u, 31u}) {
        m_quests.setState(quest, QuestMgr::kAccepted);
    }
    EXPECT_TRUE(m_log.contains(0, "check Quest Trophy 0/2\n"));
    EXPECT_EQ(m_services.m_conditions[36], 5);
    EXPECT_TRUE(m_services.m_trophies.empty());
    EXPECT_EQ(m_quests.countAcceptedQuests(), 5u);
    // Quest 30 is the first that counts for both: the condition goes from 5 to 6 and the
    // achievement from 0 to 1.
    m_quests.setState(30, QuestMgr::kAccepted | QuestMgr::kKnown);
    EXPECT_TRUE(m_log.contains(0, "check Quest Trophy 1/2\n"));
    EXPECT_EQ(m_services.m_conditions[36], 6);
    EXPECT_TRUE(m_services.m_trophies.empty());
    // The threshold is read from the table at each check, so changing it in place is enough.
    // Accepting quest 30 again runs the check once more, which now finds 1 of 1.
    m_table->trophyQuestCount = 1;
    m_quests.setState(30, QuestMgr::kAccepted);
    EXPECT_EQ(m_services.m_trophies, std::vector<std::uint32_t>{4});
}

TEST_F(QuestMgrTest, OpenQuestsByChapter) {
    load({QuestTest::questRow({1, 0, 3}), QuestTest::questRow({2, 0, 4})});
    // -1 asks about every chapter. Both quests have rows, but a quest is open only after it has
    // been accepted.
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
    // Setting a level lifts the points to that level's threshold only when they are below it: 120
    // already passes 100 and stays.
    m_quests.setPointLevel(1);
    EXPECT_EQ(m_services.getWork(QuestMgr::kQuestPointsWork), 120) << "points already above the threshold";
    EXPECT_EQ(m_services.getWork(QuestMgr::kPointLevelWork), 1);
    // 1 + 5 would be level 6, but the last row is level 3. The points, 120, are below its
    // threshold and rise to 400.
    m_quests.addPointLevels(5);
    EXPECT_EQ(m_services.getWork(QuestMgr::kPointLevelWork), 3);
    EXPECT_EQ(m_services.getWork(QuestMgr::kQuestPointsWork), 400);
    m_quests.addQuestPoints(-50);
    EXPECT_EQ(m_services.getWork(QuestMgr::kQuestPointsWork), 350);
    // A script's huge amounts stop at the ends of the range instead of wrapping.
    m_services.setWork(QuestMgr::kQuestPointsWork, -1409269888);
    // The true sum, -2818539776, lies below the 32-bit range, so the work stops at INT32_MIN.
    m_quests.addQuestPoints(-1409269888);
    EXPECT_EQ(m_services.getWork(QuestMgr::kQuestPointsWork), INT32_MIN);
    // It takes three additions to reach the upper end from INT32_MIN: the first gives -1, the
    // second 2147483646, and the third would overflow and is held at INT32_MAX.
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
    // Reporting quest 1 takes away its 30 + 5 and leaves 10 + 20 + 40 = 70 of the 100 needed. With
    // false, canRankUp() may still return the earlier answer, so a caller that needs the current
    // one passes true.
    m_quests.setState(1, QuestMgr::kReported);
    EXPECT_TRUE(m_quests.canRankUp(false)) << "the cached answer";
    for (int call = 0; call < 10; ++call) {
        m_quests.canRankUp(false);
    }
    EXPECT_FALSE(m_quests.canRankUp(false)) << "recomputed on the eleventh call";
    // The rank limit: 7 unless flag 29435 raises it to 9.
    m_services.setWork(QuestMgr::kRankWork, 7);
    EXPECT_EQ(m_quests.getRankLimit(), 7);
    // The limit alone refuses here: rank 8 asks for 10 points and 70 are there.
    EXPECT_FALSE(m_quests.canRankUp(true));
    m_services.m_flags[29435] = true;
    EXPECT_EQ(m_quests.getRankLimit(), 9);
    EXPECT_TRUE(m_quests.canRankUp(true)) << "rank 8 needs 10";
}

// The application's services hand the walk the rewarded missions not yet in
// the journal with their points.
TEST_F(QuestMgrTest, RankUpTakesRewardedUnjournaledMissionsFromTheTracker) {
    ASSERT_TRUE(QuestTest::writeQuestTable({QuestTest::questRow({1, 0, 0, 30}), QuestTest::rankRow(1, 100, "Bronze")}));
    QuestTable table;
    // The application's own manager is used in place of m_quests, so that its answers come from
    // the real mission tracker and not from m_missionPoints.
    QuestMgr& quests = m_app.getQuestManager();
    quests.reset(&table);
    MissionMgr& missions = m_app.getMissionTracker();
    for (const auto& [id, points] : std::vector<std::pair<std::int16_t, std::int16_t>>{{3, 70}, {4, 0}, {5, 90}}) {
        MissionMgr::MasterMission m = MissionTest::master(id);
        // For these missions journalKind carries the points that the rank walk adds.
        m.journalKind = points;
        missions.tables().addMasterMission(m);
    }
    missions.notifyChange(MissionMgr::kFlagChange, 1, 0, 1);
    missions.update(true);
    m_app.setWork(QuestMgr::kRankPointsWork, 10);
    quests.setState(1, QuestMgr::kAccepted);
    missions.setMasterState(4, MissionMgr::kRewarded);
    missions.setMasterState(5, MissionMgr::kRewarded);
    missions.setMasterFlags(5, MissionMgr::kMasterJournalBit);
    // The 90 points of mission 5 would give 130 and pass the 100, so a false answer shows that the
    // journal bit keeps them out.
    EXPECT_FALSE(quests.canRankUp(true)) << "10 + 30: no points on 4, 5 already in the journal";
    missions.setMasterState(3, MissionMgr::kRewarded);
    EXPECT_TRUE(quests.canRankUp(true)) << "10 + 30 + 70";
    // The table is local to this test while m_app belongs to the fixture and lives longer, so the
    // manager has to let go of it first.
    quests.reset(nullptr);
}

TEST(QuestScreens, ABoardWithoutATableListsNothing) {
    QuestBoard board;
    const std::uint16_t quests[7] = {1, 9999, 2, 9999, 9999, 9999, 9999};
    board.open(nullptr, 2, quests);
    EXPECT_TRUE(board.isActive());
    EXPECT_EQ(board.getQuestCount(), 0u) << "no table: no quest has a row";
}

// The board's input as the services answer it: presses for the next update.
class BoardServices : public RecordingServices {
public:
    // Asking uses the press up: a second query for the same action in the same frame gets false
    // unless the press was queued twice.
    bool isGameAction(std::int32_t action) override { return consume(m_actions, action); }
    // The second argument is ignored, so a queued press answers whichever value the board passes
    // there.
    bool isPadAction(std::uint32_t action, std::uint32_t) override {
        return consume(m_pads, static_cast<std::int32_t>(action));
    }
    void playSe(std::int32_t id) override { m_sounds.push_back(id); }
    void showMessage(std::int32_t text) override {
        m_messages.push_back(text);
        m_messageOpen = true;
    }
    bool isMessageOpen() const override { return m_messageOpen; }
    void closeMessage() override { m_messageOpen = false; }

    std::vector<std::int32_t> m_actions;
    std::vector<std::int32_t> m_pads;
    std::vector<std::int32_t> m_sounds;
    std::vector<std::int32_t> m_messages;
    bool m_messageOpen = false;

private:
    // Removes the first match only. A press that nobody asks about stays queued and can be taken
    // in a later frame, so a test should queue just what the board is ready to read.
    static bool consume(std::vector<std::int32_t>& list, std::int32_t value) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (*it == value) {
                list.erase(it);
                return true;
            }
        }
        return false;
    }
};

// Builds the text row for one step of one quest. A break is written in the text as a backslash and
// an n, two characters, which the board's splitter turns into a new line.
TblTool::Row stepText(int quest, int step, const std::string& text) {
    using N = std::int64_t;
    return TblTool::schemaRow("QSText", {{"questId", N{quest}}, {"step", N{step}}, {"text", text}});
}

class QuestBoardTest : public QuestMgrTest {
protected:
    void SetUp() override {
        QuestMgrTest::SetUp();
        load({QuestTest::questRow({1}), QuestTest::questRow({2}), QuestTest::questRow({3}), QuestTest::questRow({4}),
              stepText(1, 31, "Find the ring.\\nAsk the smith."), stepText(2, 31, "a\\nb")});
        // load() attached the plain services, which queue no presses. The swap is followed by
        // another reset so that the manager starts with empty records under the new services.
        m_quests.attach(&m_board, m_records);
        m_quests.reset(m_table.get());
    }
    // Opens the board and waits for the list to settle.
    QuestBoard& open(const std::uint16_t (&numbers)[7]) {
        QuestBoard& board = m_quests.getBoard();
        board.open(m_table.get(), 0, numbers);
        // 90 frames of 1/60 s are one and a half seconds.
        frames(90);
        return board;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            m_quests.getBoard().update(1.0f / 60.0f);
        }
    }
    // Queues one press and runs the one frame that can take it. In these tests 1000 opens the
    // quest under the cursor, and 1001 goes back from it or leaves the board.
    void tap(std::int32_t action) {
        m_board.m_actions.push_back(action);
        frames(1);
    }
    BoardServices m_board;
};

TEST_F(QuestBoardTest, SevenNumbersWithThreeEmptyPlacesListFourQuests) {
    const std::uint16_t numbers[7] = {1, 9999, 2, 3, 9999, 9999, 4};
    QuestBoard& board = open(numbers);
    EXPECT_EQ(board.getState(), QuestBoard::kBrowsing);
    ASSERT_EQ(board.getQuestCount(), 4u);
    // Empty places are dropped and the rest move up, so quest 4 from the seventh place ends at
    // index 3.
    EXPECT_EQ(board.getQuest(3), 4);
    EXPECT_EQ(m_board.m_sounds, std::vector<std::int32_t>{30449});
    const std::uint16_t unknown[7] = {77, 2, 9999, 9999, 9999, 9999, 9999};
    board.open(m_table.get(), 1, unknown);
    EXPECT_EQ(board.getQuestCount(), 1u) << "77 has no quest row";
    EXPECT_TRUE(m_log.contains(1, "未登録QuestID: 77"));
}

TEST_F(QuestBoardTest, LookingAtAQuestMakesItKnownButLeavesAnAcceptedOneAlone) {
    const std::uint16_t numbers[7] = {1, 2, 9999, 9999, 9999, 9999, 9999};
    m_quests.setState(2, QuestMgr::kAccepted);
    QuestBoard& board = open(numbers);
    tap(1000);
    EXPECT_EQ(board.getState(), QuestBoard::kDetail);
    EXPECT_EQ(board.getDetailQuest(), 1);
    EXPECT_TRUE(m_quests.testState(1, QuestMgr::kKnown));
    ASSERT_EQ(board.getDetailLines().count(), 2u);
    EXPECT_STREQ(board.getDetailLines()[0].text(), "Find the ring.");
    EXPECT_STREQ(board.getDetailLines()[1].text(), "Ask the smith.");
    // Half a second passes on each side of going back, so that the next press does not fall into a
    // change of view.
    frames(30);
    tap(1001);
    frames(30);
    EXPECT_EQ(board.getState(), QuestBoard::kBrowsing);
    // Pad action 14 moves the cursor on by one, here from quest 1 to quest 2.
    m_board.m_pads.push_back(14);
    frames(1);
    EXPECT_EQ(board.getCursor(), 1u);
    const std::uint8_t before = m_quests.getState(2);
    tap(1000);
    EXPECT_EQ(m_quests.getState(2), before) << "an accepted quest's state stays";
    EXPECT_EQ(board.getDetailQuest(), 2);
    EXPECT_EQ(board.getDetailLines().count(), 2u) << "a, b";
}

TEST_F(QuestBoardTest, CancelIsRefusedUntilEveryQuestWasLookedAt) {
    const std::uint16_t numbers[7] = {1, 2, 9999, 9999, 9999, 9999, 9999};
    QuestBoard& board = open(numbers);
    // The opening sound is dropped so that the comparison below sees the refusal's sound alone.
    m_board.m_sounds.clear();
    tap(1001);
    EXPECT_EQ(m_board.m_messages, std::vector<std::int32_t>{466});
    EXPECT_EQ(m_board.m_sounds, std::vector<std::int32_t>{35004});
    EXPECT_EQ(board.getState(), QuestBoard::kBrowsing);
    m_board.m_pads.push_back(2);
    frames(1);
    EXPECT_FALSE(m_board.m_messageOpen) << "the message closes on a press";
    // Each pass opens the quest under the cursor, goes back and moves on, so both quests have been
    // looked at before cancel is tried again.
    for (int quest = 0; quest < 2; ++quest) {
        tap(1000);
        frames(30);
        tap(1001);
        frames(30);
        m_board.m_pads.push_back(14);
        frames(1);
    }
    m_board.m_sounds.clear();
    tap(1001);
    EXPECT_EQ(m_board.m_sounds, std::vector<std::int32_t>{35028});
    // Leaving takes some frames too, and the detail lines are emptied by the time the board is
    // inactive.
    frames(30);
    EXPECT_FALSE(board.isActive());
    EXPECT_EQ(board.getDetailLines().count(), 0u);
}

TEST(QuestText, LinesEndAtEscapedBreaksAndControlBytes) {
    struct Case {
        const char* text;
        bool utf8;
        std::vector<std::string> lines;
    };
    // A backslash with an n, a newline and the byte 1 each end a line, a tab is dropped, and empty
    // text still gives one empty line. In the last case 0xE3 starts a three-byte UTF-8 character,
    // so it takes 0x81 and the backslash with it; the n is then an ordinary letter and no break
    // occurs.
    const Case cases[] = {
        {"a\\nb", true, {"a", "b"}},
        {"one\x01two\nthree", true, {"one", "two", "three"}},
        {"x\ty", true, {"xy"}},
        {"", true, {""}},
        // A Shift-JIS lead byte takes the backslash after it along.
        {"\x81\\n", false, {"\x81\\n"}},
        {"\xE3\x81\\n", true, {"\xE3\x81\\n"}},
    };
    for (const Case& c : cases) {
        Zizuz::PArray<TableString> lines;
        splitQuestText(c.text, c.utf8, lines);
        ASSERT_EQ(lines.count(), c.lines.size()) << c.text;
        for (std::size_t n = 0; n < c.lines.size(); ++n) {
            EXPECT_EQ(std::string(lines[static_cast<std::uint32_t>(n)].text()), c.lines[n]) << c.text;
        }
    }
    // A line over the limit is cut, not wrapped: the 600 letters give one line of kQuestLineBytes
    // and no second line.
    std::string longLine(600, 'x');
    Zizuz::PArray<TableString> lines;
    splitQuestText(longLine.c_str(), true, lines);
    ASSERT_EQ(lines.count(), 1u);
    EXPECT_EQ(std::string(lines[0].text()).size(), kQuestLineBytes);
}

}  // namespace
