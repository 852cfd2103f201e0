/*
 * Drives a mission manager without an application: values come from a fake game's callbacks or
 * from direct reports, and missions are put into the manager's tables by hand. A reported change
 * is ignored if the value is the same; otherwise it is listed and marks the missions, and the next
 * update evaluates them and takes the mark away. The tests follow that path from the bounded
 * change list through counter events and single conditions to the full evaluation, which renumbers
 * the orders without needing a mark.
 */
#include "game/missions/mission_mgr.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/core/recording_sink.h"
#include "tests/game/missions/mission_game.h"

namespace {

// The change list is bounded: past its capacity a change only marks the
// missions for evaluation, with one line, until the next reset.
TEST(MissionMgr, AFullChangeListOnlyMarksTheMissions) {
    // Set up before the manager, so the line logged on overflow is caught and can be counted
    // below.
    ZizuzTest::RecordingSink sink;
    MissionMgr tracker;
    for (std::uint32_t n = 0; n < MissionMgr::kChangeCapacity; ++n) {
        tracker.notifyChange(MissionMgr::kWorkChange, n % 7, 5, 5);
    }
    EXPECT_EQ(tracker.getChangeCount(), 0u) << "a report of the same value changes nothing";
    EXPECT_FALSE(tracker.isMasterDirty()) << "no value changed yet";
    // The old value runs through 0, 1, 2 and so on while the new one stays 5, so exactly the
    // report with n = 5 is no change and one slot stays free.
    for (std::uint32_t n = 0; n < MissionMgr::kChangeCapacity; ++n) {
        tracker.notifyChange(MissionMgr::kWorkChange, n % 7, static_cast<std::int32_t>(n), 5);
    }
    EXPECT_EQ(tracker.getChangeCount(), MissionMgr::kChangeCapacity - 1) << "the one report of 5 to 5 is none";
    // Takes the last free slot. A list that is exactly full has lost nothing yet.
    tracker.notifyChange(MissionMgr::kWorkChange, 8, 1, 2);
    EXPECT_EQ(tracker.getChangeCount(), MissionMgr::kChangeCapacity);
    EXPECT_FALSE(tracker.changesDropped());
    for (int n = 0; n < 3; ++n) {
        tracker.notifyChange(MissionMgr::kFlagChange, 9, 0, 1);
    }
    EXPECT_EQ(tracker.getChangeCount(), MissionMgr::kChangeCapacity);
    // The refused flag reports must not overwrite the last entry kept.
    EXPECT_EQ(tracker.getChange(MissionMgr::kChangeCapacity - 1).kind, MissionMgr::kWorkChange);
    EXPECT_TRUE(tracker.changesDropped());
    EXPECT_TRUE(tracker.isMasterDirty());
    std::size_t lines = 0;
    for (const std::string& line : sink.lines()) {
        lines += line.find("changes since the last reset") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1u);

    tracker.reset();
    EXPECT_EQ(tracker.getChangeCount(), 0u);
    EXPECT_FALSE(tracker.changesDropped());
    tracker.notifyChange(MissionMgr::kFlagChange, 3, 1, 0);
    ASSERT_EQ(tracker.getChangeCount(), 1u);
    EXPECT_EQ(tracker.getChange(0).index, 3u);
}

}  // namespace

namespace {

using MissionTest::cond;
using MissionTest::master;
using Progress = MissionMgr::Progress;

// m_game comes before m_mgr and so is destroyed after it, because the callbacks handed over in
// SetUp hold a pointer to the game.
class MissionMgrTest : public ::testing::Test {
protected:
    void SetUp() override { m_mgr.attachWorks(m_game.access()); }
    // A pass that changes nothing clears the masters' mark.
    void settle() {
        m_mgr.update(true);
        ASSERT_FALSE(m_mgr.isMasterDirty());
    }
    MissionTest::Game m_game;
    MissionMgr m_mgr;
};

// Counter events reach the work named by the code's "MissionCondGw" row and
// mark the masters only when they wrote; change notices only when the value
// moved.
TEST_F(MissionMgrTest, EventsMarkTheMastersOnlyWhenSomethingChanged) {
    m_mgr.tables().setConditionWork(MissionMgr::counterCode(4), 20);
    struct Case {
        const char* what;
        void (*post)(MissionMgr&);
        bool dirty;
        std::int32_t work20;
    };
    // Of the counter kinds used here only 4 has a work. 70000 is stored as 65535, and 0x10005
    // against 5 counts as equal because just the low 16 bits are compared. Kinds 46 and 49 mark
    // the masters though work 20 is not written.
    const Case cases[] = {
        {"an add without a row", [](MissionMgr& m) { m.addCondValue(11, 1); }, false, 0},
        {"a set to the value held", [](MissionMgr& m) { m.setCondValue(4, 0); }, false, 0},
        {"a set to another value", [](MissionMgr& m) { m.setCondValue(4, 7); }, true, 7},
        {"an add of 0", [](MissionMgr& m) { m.addCondValue(4, 0); }, false, 0},
        {"an add", [](MissionMgr& m) { m.addCondValue(4, 5); }, true, 5},
        {"a set past the counter's range", [](MissionMgr& m) { m.setCondValue(4, 70000); }, true, 65535},
        {"a flag written to its value", [](MissionMgr& m) { m.notifyChange(47, 100, 1, 1); }, false, 0},
        {"a flag set", [](MissionMgr& m) { m.notifyChange(47, 100, 0, 1); }, true, 0},
        {"a work equal in its low 16 bits", [](MissionMgr& m) { m.notifyChange(48, 3, 0x10005, 5); }, false, 0},
        {"an item gained", [](MissionMgr& m) { m.setCondValue(49, 1234); }, true, 0},
        {"a kind past the counters", [](MissionMgr& m) { m.setCondValue(46, 0); }, true, 0},
    };
    for (const Case& c : cases) {
        // Every case starts from work 20 at 0 and no mark, so the add gives 5, not 7 + 5.
        m_game.works[20] = 0;
        settle();
        c.post(m_mgr);
        EXPECT_EQ(m_mgr.isMasterDirty(), c.dirty) << c.what;
        EXPECT_EQ(m_game.works[20], c.work20) << c.what;
    }
    // 65530 + 100 is 65630, past what a counter may hold.
    m_game.works[20] = 65530;
    m_mgr.addCondValue(4, 100);
    EXPECT_EQ(m_game.works[20], 65535) << "an add stops at 65535";
    m_game.works[20] = -8;
    EXPECT_EQ(m_mgr.getCounter(MissionMgr::counterCode(4)), 0) << "a counter read is clamped";
    EXPECT_EQ(m_mgr.getCounter(272), 0) << "no row";
    // Codes do not simply rise with the kind: 35 gives 595 and 36 gives 594, so one can't be
    // worked out from another by adding. Kind 46 has no counter and gives 0.
    EXPECT_EQ(MissionMgr::counterCode(35), 595);
    EXPECT_EQ(MissionMgr::counterCode(36), 594);
    EXPECT_EQ(MissionMgr::counterCode(46), 0);
}

// One condition's truth and progress, the counter codes taking their target
// from a, the progress of code 256 from the other mission's state.
TEST_F(MissionMgrTest, ConditionsAndTheirProgress) {
    m_game.flags = {5};
    m_game.works[30] = 70000;
    m_game.works[31] = 4;
    m_game.items[77] = 2;
    m_mgr.tables().setConditionWork(512, 31);
    m_mgr.tables().addMasterMission(master(3));
    m_mgr.tables().addMasterMission(master(4));
    m_mgr.tables().addMasterMission(master(6));
    m_mgr.setMasterState(3, MissionMgr::kCleared);
    m_mgr.setMasterState(6, MissionMgr::kOpen);
    m_mgr.update(true);  // the open mission's progress: its clear is code 1, {0, 1}
    struct Case {
        MissionMgr::Condition c;
        bool result;
        Progress progress;
    };
    // A current value is cut to its target: work 30 holds 70000 and reports {9, 9}. A target of 0
    // is met, yet shown as {0, 1}. Code 512 reads work 31, which holds 4, and ignores b: a target
    // of 3 gives {3, 3} and one of 5 gives {4, 5}.
    const Case cases[] = {
        {cond(0), true, {1, 1}},
        {cond(1), false, {0, 1}},
        {cond(16, 5), true, {1, 1}},
        {cond(16, 0), true, {1, 1}},
        {cond(17, 5), false, {0, 1}},
        {cond(18, 5, 6), true, {1, 1}},
        {cond(18, 5, 5), false, {0, 1}},
        {cond(32, 30, 0), true, {0, 1}},
        {cond(32, 30, 9), true, {9, 9}},
        {cond(32, 31, 9), false, {4, 9}},
        {cond(48, 77, 3), false, {2, 3}},
        {cond(48, 77, 2), true, {2, 2}},
        {cond(256, 3, 5), true, {5, 5}},
        {cond(256, 4, 0), true, {0, 1}},
        {cond(256, 4, 2), false, {0, 2}},
        {cond(256, 6, 1), false, {0, 1}},
        {cond(256, 400, 2), false, {0, 2}},
        {cond(256, 9, 2), false, {0, 2}},
        {cond(512, 3, 9), true, {3, 3}},
        {cond(512, 5, 0), false, {4, 5}},
        {cond(513, 0), true, {0, 1}},
    };
    for (const Case& c : cases) {
        // Start values no case expects, so a result left unwritten would show.
        Progress p{77, 77};
        EXPECT_EQ(m_mgr.evaluateCondition(c.c, &p), c.result) << c.c.code << " " << c.c.a << " " << c.c.b;
        EXPECT_EQ(p.current, c.progress.current) << c.c.code << " " << c.c.a << " " << c.c.b;
        EXPECT_EQ(p.target, c.progress.target) << c.c.code << " " << c.c.a << " " << c.c.b;
    }
    Progress kept{7, 8};
    EXPECT_FALSE(m_mgr.evaluateCondition(cond(99, 1, 1), &kept));
    EXPECT_EQ(kept, (Progress{7, 8})) << "an unknown code leaves the progress";
    EXPECT_TRUE(m_mgr.evaluateCondition(cond(0), nullptr));
}

// The full evaluation compacts the open orders and rebuilds the progress; a
// per-frame pass with nothing marked does nothing.
TEST_F(MissionMgrTest, TheFullEvaluationRenumbersAndAPassWithoutAMarkDoesNothing) {
    for (std::int16_t id : {0, 1, 2, 3}) {
        m_mgr.tables().addMasterMission(master(id, cond(0)));
    }
    // A saved mission takes 12 bytes, with the state at 0 and the open order as 16 bits at 2. Byte
    // 4800 is 12 * 400, the first one behind 400 such records.
    std::uint8_t image[MissionMgr::kSavedBytes] = {};
    const std::uint16_t orders[] = {4, 9, 7};
    for (std::uint32_t id = 0; id < 3; ++id) {
        image[12 * id] = MissionMgr::kRewarded;
        std::memcpy(image + 12 * id + 2, &orders[id], 2);
    }
    image[4800] = 9;
    m_mgr.restore(image);
    EXPECT_FALSE(m_mgr.isMasterDirty());
    m_mgr.update(false);
    EXPECT_EQ(m_mgr.getMasterState(3), MissionMgr::kClosed) << "nothing marked: mission 3 stays closed";
    EXPECT_EQ(m_mgr.getMasterOpenOrder(1), 9);

    // Orders 4, 9 and 7 become 1, 3 and 2: the gaps close and the sequence stays.
    m_mgr.requestFullEvaluation();
    EXPECT_EQ(m_mgr.getMasterOpenOrder(0), 1);
    EXPECT_EQ(m_mgr.getMasterOpenOrder(1), 3);
    EXPECT_EQ(m_mgr.getMasterOpenOrder(2), 2);
    EXPECT_EQ(m_mgr.getOpenCount(), 3);
    EXPECT_EQ(m_mgr.getMasterState(3), MissionMgr::kClosed) << "the full request alone marks nothing";
    Progress p;
    m_mgr.getMasterProgress(0, &p);
    EXPECT_EQ(p, (Progress{1, 1}));
}

}  // namespace
