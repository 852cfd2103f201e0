#include "game/missions/mission_mgr.h"

#include <gtest/gtest.h>

#include "tests/engine/core/recording_sink.h"

namespace {

// The change list is bounded: past its capacity a change only marks the
// missions for evaluation, with one line, until the next reset.
TEST(MissionMgr, AFullChangeListOnlyMarksTheMissions) {
    ZizuzTest::RecordingSink sink;
    MissionMgr tracker;
    for (std::uint32_t n = 0; n < MissionMgr::kChangeCapacity; ++n) {
        tracker.notifyChange(MissionMgr::kWorkChange, n % 7, 5, 5);
    }
    EXPECT_EQ(tracker.getChangeCount(), 0u) << "a report of the same value changes nothing";
    EXPECT_FALSE(tracker.isMasterDirty()) << "no value changed yet";
    for (std::uint32_t n = 0; n < MissionMgr::kChangeCapacity; ++n) {
        tracker.notifyChange(MissionMgr::kWorkChange, n % 7, static_cast<std::int32_t>(n), 5);
    }
    EXPECT_EQ(tracker.getChangeCount(), MissionMgr::kChangeCapacity - 1) << "the one report of 5 to 5 is none";
    tracker.notifyChange(MissionMgr::kWorkChange, 8, 1, 2);
    EXPECT_EQ(tracker.getChangeCount(), MissionMgr::kChangeCapacity);
    EXPECT_FALSE(tracker.changesDropped());
    for (int n = 0; n < 3; ++n) {
        tracker.notifyChange(MissionMgr::kFlagChange, 9, 0, 1);
    }
    EXPECT_EQ(tracker.getChangeCount(), MissionMgr::kChangeCapacity);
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
