// The limited-mission command on the application's mission tracker with
// definitions given as the mission table holds them: creation by kind and
// count level, the slot limit, clearing with the history, and the two
// completion queries.
#include <array>
#include <vector>

#include "game/missions/mission_mgr.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptCommandFixture;
using Limited = MissionMgr::LimitedMission;

// Each test starts from four mission definitions, one group and two item rates put straight into
// the application's tracker, then mixes script lines with direct calls on that same tracker. Slots
// are read back as copies, so a test that wants another state changes the copy and stores it with
// setLimitedSlot. One index space serves both stores: 0 to 9 are the live slots, and the history
// starts at 10. The work variable for the slot limit has to be set before a mission is created,
// because a limit of 0 refuses it.
class LimitedMissionCommandTest : public ScriptCommandFixture {
protected:
    LimitedMissionCommandTest() : ScriptCommandFixture("limited") {}
    void SetUp() override {
        ScriptCommandFixture::SetUp();
        MissionMgr& missions = tracker();
        // The tests name slots by fixed numbers from 0, so the slots have to be empty before any
        // test creates its first mission.
        missions.emptyLimitedSlots();
        // Levels index the five counts. Here levels 1 and 2 hold counts, so level 2 is taken as
        // asked, while level 0 has a count of 0 and ends up as 1.
        missions.tables().addLimitedMission(mission(10, 0, {0, 3, 5, 0, 0}));
        missions.tables().addLimitedMission(mission(11, 1, {2, 0, 0, 0, 0}));
        missions.tables().addLimitedMission(mission(12, 2, {0, 0, 0, 0, 4}));
        missions.tables().addLimitedMission(mission(13, 3, {1, 1, 1, 1, 1}));
        MissionMgr::CharGroup group;
        group.id = 7;
        group.members[0] = 1;
        group.members[1] = 2;
        group.memberCount = 2;
        group.firstMission = 12;
        group.firstLevel = 4;
        // Flag 900 is left clear, which is what gives the group mission the flags 0x3 instead of
        // 0x1.
        group.firstFlag = 900;
        missions.tables().addCharGroup(group);
        // Two rate rows are needed to show the choice: the row for flag 901 is passed over while
        // that flag is clear, and the row with 0 applies without a condition, giving 2.
        missions.tables().addItemRate(901, 3);
        missions.tables().addItemRate(0, 2);
        m_app.setWork(MissionMgr::kSlotLimitWork, 10);
    }
    MissionMgr& tracker() { return m_app.getMissionTracker(); }
    static Limited mission(std::int16_t id, std::int16_t kind, std::array<std::uint16_t, 5> counts) {
        Limited m;
        m.id = id;
        m.kind = kind;
        for (std::uint32_t n = 0; n < 5; ++n) {
            m.counts[n] = counts[n];
        }
        return m;
    }
};

TEST_F(LimitedMissionCommandTest, EachKindFillsTheNextSlot) {
    // The sink has to exist before the script runs, as the refusal of level 9 is logged during the
    // run and looked up afterwards.
    ZizuzTest::RecordingSink sink;
    (void)run("  limited_mission 3 10 2 5\n  limited_mission 2 11 0 3 4\n  limited_mission 3 12 4 7\n"
              "  limited_mission 2 13 9 1 2");
    const struct {
        std::int16_t id, chr1, chr2, group;
        std::uint16_t level, flags, order;
    } slots[] = {
        {10, 5, -1, -1, 2, 0x1, 1},
        {11, 3, 4, -1, 0, 0x1, 2},
        // The group's first mission is still to be done (flag 900 clear).
        {12, -1, -1, 7, 4, 0x3, 3},
        // Level 9 is refused: the lowest counted level, 0; general takes no character.
        {13, -1, -1, -1, 0, 0x1, 4},
    };
    for (std::uint32_t n = 0; n < 4; ++n) {
        const MissionMgr::LimitedMissionState s = tracker().getLimitedSlot(n);
        EXPECT_EQ(s.id, slots[n].id) << n;
        EXPECT_EQ(s.state, 1) << n;
        EXPECT_EQ(s.chr1, slots[n].chr1) << n;
        EXPECT_EQ(s.chr2, slots[n].chr2) << n;
        EXPECT_EQ(s.group, slots[n].group) << n;
        EXPECT_EQ(s.level, slots[n].level) << n;
        EXPECT_EQ(s.flags, slots[n].flags) << n;
        EXPECT_EQ(s.createOrder, slots[n].order) << n;
        EXPECT_EQ(s.itemRate, 2) << "flag 901 clear: the always row";
    }
    EXPECT_TRUE(sink.contains(1, "限定ミッションの回数インデックス(9)は不正、または回数指定値がゼロです。\n"));
    // Four commands fill slots 0 to 3. An id of -1 marks an empty slot, so this shows that the bad
    // level added no further mission.
    EXPECT_EQ(tracker().getLimitedSlot(4).id, -1);
}

TEST_F(LimitedMissionCommandTest, RefusalsAndTheSlotLimit) {
    ZizuzTest::RecordingSink sink;
    // A level whose count is 0 falls to the lowest counted one.
    (void)run("  limited_mission 3 10 0 5");
    EXPECT_EQ(tracker().getLimitedSlot(0).level, 1);
    // Unknown mission, unknown group: nothing filled.
    (void)run("  limited_mission 3 99 0 5\n  limited_mission 3 12 4 8");
    EXPECT_TRUE(sink.contains(1, "指定された限定ミッション(ID:99)が見つかりません。\n"));
    EXPECT_TRUE(sink.contains(1, "指定されたグループミッション(ID:8)が見つかりません。\n"));
    // A refused creation uses up no slot: the next valid one still goes into slot 1.
    EXPECT_EQ(tracker().getLimitedSlot(1).id, -1);
    // Work 125 allows two slots here; a limit of 0 allows none.
    m_app.setWork(MissionMgr::kSlotLimitWork, 2);
    (void)run("  limited_mission 3 10 1 1\n  limited_mission 3 10 1 2");
    // Slot 0 is taken already, so a limit of 2 leaves room for character 1 in slot 1 and turns
    // character 2 away.
    EXPECT_EQ(tracker().getLimitedSlot(1).chr1, 1);
    EXPECT_EQ(tracker().getLimitedSlot(2).id, -1);
    EXPECT_TRUE(sink.contains(1, "これ以上限定ミッションを作成できません。\n"));
    m_app.setWork(MissionMgr::kSlotLimitWork, 0);
    // Slots 2 to 9 are empty at this point, so the refusal comes from the limit and not from a
    // lack of free slots.
    EXPECT_EQ(tracker().createLimitedMission(10, 1, 1, -1), MissionMgr::kNoSlot);
    m_app.setWork(MissionMgr::kSlotLimitWork, 40);
    EXPECT_EQ(tracker().getLimitedSlotLimit(), 10u) << "clamped to the ten slots";
}

TEST_F(LimitedMissionCommandTest, ClearingArchivesFinishedSlotsAndTheQueries) {
    // Creation returns the slot it filled, so characters 1, 2 and 3 land in slots 0, 1 and 2.
    for (std::int32_t chr = 1; chr <= 3; ++chr) {
        ASSERT_EQ(tracker().createLimitedMission(10, 1, chr, -1), chr - 1);
    }
    MissionMgr::LimitedMissionState done = tracker().getLimitedSlot(0);
    // State 3 is what the clearing sub-commands archive. State 2, given to slot 2 below, is what
    // sub-command 4 looks for, and it is not archived.
    done.state = 3;
    tracker().setLimitedSlot(0, done);
    MissionMgr::LimitedMissionState completed = tracker().getLimitedSlot(2);
    completed.state = 2;
    tracker().setLimitedSlot(2, completed);
    EXPECT_EQ(run("  limited_mission 4"), 1);
    EXPECT_EQ(run("  limited_mission 5"), 0) << "no master mission cleared";
    // The state is set before the table row is added, so that the query can be seen to need both:
    // 0 with the state alone, 1 once the row exists.
    tracker().setMasterState(40, 2);
    EXPECT_EQ(run("  limited_mission 5"), 0) << "a state without a table row is no mission";
    MissionMgr::MasterMission forty;
    forty.id = 40;
    tracker().tables().addMasterMission(forty);
    EXPECT_EQ(run("  limited_mission 5"), 1);

    // Sub-command 1: only the finished slot goes, into the history.
    (void)run("  limited_mission 1");
    EXPECT_EQ(tracker().getLimitedSlot(0).id, -1);
    // The remaining missions keep their places; clearing slot 0 does not move slot 1 down.
    EXPECT_EQ(tracker().getLimitedSlot(1).id, 10);
    EXPECT_EQ(tracker().getLimitedSlot(10).chr1, 1) << "history entry 0";
    EXPECT_EQ(tracker().getLimitedSlot(10).state, 3);
    // Sub-command 0 empties every slot; only finished ones are archived.
    (void)run("  limited_mission 0");
    for (std::uint32_t n = 0; n < MissionMgr::kLimitedSlots; ++n) {
        EXPECT_EQ(tracker().getLimitedSlot(n).id, -1) << n;
    }
    EXPECT_EQ(tracker().getLimitedSlot(11).id, -1) << "the completed slot was not archived";
    EXPECT_EQ(run("  limited_mission 4"), 0);
    EXPECT_EQ(tracker().getLimitedSlot(60).id, -1) << "past the history names nothing";
}

TEST_F(LimitedMissionCommandTest, TheSavedImageKeepsTheSlots) {
    ASSERT_EQ(tracker().createLimitedMission(11, 0, 3, 4), 0);
    // copyImage gets no length, so the buffer has to hold kSavedBytes before the call.
    std::vector<std::uint8_t> image(MissionMgr::kSavedBytes);
    tracker().copyImage(image.data());
    // Offset 4804: the first slot's id, then its state.
    EXPECT_EQ(image[4804], 11);
    // The state lies two bytes after the id, 4804 + 2 = 4806. Both values fit in one byte, so
    // comparing a single byte is enough.
    EXPECT_EQ(image[4806], 1);
    tracker().emptyLimitedSlots();
    tracker().restore(image.data());
    EXPECT_EQ(tracker().getLimitedSlot(0).chr2, 4);
    // Slot 1 is the answer because restoring brought mission 11 back into slot 0 after it had been
    // emptied.
    EXPECT_EQ(tracker().createLimitedMission(11, 0, 5, 6), 1) << "the sequence went on from the image";
    EXPECT_EQ(tracker().getLimitedSlot(1).createOrder, 2);
}

TEST_F(LimitedMissionCommandTest, OperandsAndRoundTrip) {
    // Sub-command 2 carries two characters and 3 carries one, while the others stand alone,
    // including the unknown 9.
    for (const char* line : {"  limited_mission 0", "  limited_mission 1", "  limited_mission 2 10 1 3 4",
                             "  limited_mission 3 10 1 3", "  limited_mission 4", "  limited_mission 5",
                             "  limited_mission 9"}) {
        (void)run(line);
        expectRoundTrip(std::string(line) + "\n");
    }
}

}  // namespace
