// The check of a floor's first-kind switch crossing: passed straight only,
// the exit must reach the entrance and the gates every dead end; a floor
// that cannot be walked so gets a plain crossing and one log line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/modes/infinity/maze_floor_fixture.h"

namespace {

class MazeBridgeFix : public MazeTest::MazeFloorTest {
protected:
    // The entrance piece (open Right) at (0, 0) and an exit piece opening
    // to the side given, a crossing of the first kind at each place.
    MazeCell& gates(MazeFloor& f, std::pair<int, int> exit, std::int32_t exitKind) {
        f.entranceCell = &put(f, 0, 0, 76);
        f.exitCell = &put(f, exit.first, exit.second, exitKind);
        return *f.exitCell;
    }
    MazeCell& crossing(MazeFloor& f, int row, int column) {
        MazeCell& cell = put(f, row, column, MazeChipKind::Switch);
        cell.bridgeLevel = 1;
        for (MazeSideRecord& record : cell.sideRecords) {
            record.flags |= MazeSideRecord::kSwitchMark;
        }
        return cell;
    }
    std::uint32_t modifyLines() {
        const std::vector<std::string> lines = m_log.lines();
        const std::vector<std::uint32_t> levels = m_log.levels();
        std::uint32_t n = 0;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            n += levels[k] == 0 && lines[k] == "modify bridge: 0-2\n" ? 1 : 0;
        }
        return n;
    }
};

TEST_F(MazeBridgeFix, ACrossingIsKeptOrReplacedByHowTheFloorIsWalked) {
    struct Case {
        const char* what;
        std::initializer_list<const char*> rows;
        std::pair<int, int> exit;
        std::int32_t exitKind;
        bool replaced;
    };
    const Case cases[] = {
        // Straight across from the entrance to the exit.
        {"straight", {".5.5"}, {0, 4}, 70, false},
        // The way turns down at the crossing.
        {"turning", {".5", "..A"}, {2, 2}, 73, true},
        // Straight to the exit, but the dead end below only by turning.
        {"dead end", {".5.5", "..8"}, {0, 4}, 70, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.clear();
        auto f = floor(3, 5, 2);
        paint(*f, c.rows);
        gates(*f, c.exit, c.exitKind);
        MazeCell& bridge = crossing(*f, 0, 2);
        const std::uint32_t attributes = bridge.attributes;
        f->fixBridge();
        EXPECT_EQ(kind(*f, 0, 2), c.replaced ? MazeChipKind::Crossing : MazeChipKind::Switch);
        EXPECT_EQ(modifyLines(), c.replaced ? 1u : 0u);
        EXPECT_EQ(bridge.attributes, attributes) << "the cell keeps what it had";
        EXPECT_NE(bridge.attributes & MazeChipFlag::Bridge, 0u);
        EXPECT_EQ(bridge.sideRecords[0].flags & MazeSideRecord::kSwitchMark, c.replaced ? 0u : 1u);
        EXPECT_EQ(MazeChecks::checkPasses(*f), "") << MazeChecks::picture(*f);
    }
}

TEST_F(MazeBridgeFix, OnlyTheLastFirstKindCrossingIsExamined) {
    // The way turns at the crossing in column 2 and passes the one in
    // column 3 straight: the later one is examined and kept, the earlier
    // one is left as it is.
    auto f = floor(3, 5, 2);
    paint(*f, {".5", "..A", "..C"});
    gates(*f, {2, 4}, 70);
    MazeCell& turning = crossing(*f, 0, 2);
    crossing(*f, 2, 3);
    f->fixBridge();
    EXPECT_EQ(kind(*f, 0, 2), MazeChipKind::Switch);
    EXPECT_EQ(kind(*f, 2, 3), MazeChipKind::Switch);
    EXPECT_EQ(modifyLines(), 0u);
    EXPECT_EQ(turning.bridgeLevel, 1);

    // A crossing of the second kind is never examined.
    auto g = floor(3, 5, 2);
    paint(*g, {".5", "..A"});
    gates(*g, {2, 2}, 73);
    crossing(*g, 0, 2).bridgeLevel = 0;
    g->fixBridge();
    EXPECT_EQ(kind(*g, 0, 2), MazeChipKind::Switch);
    EXPECT_EQ(modifyLines(), 0u);

    // Nor anything on a floor without its exit.
    auto h = floor(3, 5, 2);
    paint(*h, {".5", "..A"});
    h->entranceCell = &put(*h, 0, 0, 76);
    crossing(*h, 0, 2);
    h->fixBridge();
    EXPECT_EQ(kind(*h, 0, 2), MazeChipKind::Switch);
}

}  // namespace
