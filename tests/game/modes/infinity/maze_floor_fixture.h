// Hand-set floors for the generator's tests: a maker with the chip shapes,
// floors painted row by row from the open masks of their corridor pieces,
// single chips put with their walls, streams compared by the draws they
// made, and the log lines of the floor's operations.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "game/modes/infinity/maze_floor.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/rand_mgr.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/modes/infinity/maze_checks.h"
#include "tests/game/modes/infinity/maze_half.h"

namespace MazeTest {

// A table row's place bits for layer 0's first five floors.
constexpr std::uint32_t kLayer0Floors0To4 = 0x101;

class MazeFloorTest : public ::testing::Test {
protected:
    explicit MazeFloorTest(std::uint8_t firstHalfStyle = 0) : m_rig(2.0f, firstHalfStyle, 0x10) {}

    MazeMaker& maker() { return *m_rig.maker; }
    const MazeChip* chip(std::int32_t kind) { return &maker().chips[kind]; }

    // A fresh floor of the maker (layer 0, the floor index given).
    std::unique_ptr<MazeFloor> floor(std::uint32_t rows, std::uint32_t columns, std::int32_t index = 0) {
        auto made = std::make_unique<MazeFloor>();
        made->initGrid(&maker(), 0, index, rows, columns, index >= 5);
        return made;
    }
    // The chip of the kind with its walls.
    MazeCell& put(MazeFloor& f, std::int32_t row, std::int32_t column, std::int32_t kind) {
        MazeCell& cell = *f.cellAt(row, column);
        cell.setChip(chip(kind), true);
        return cell;
    }
    // One text a row, one character a column: a hex digit is the open mask
    // (Left 1, Down 2, Right 4, Up 8) of the corridor piece put there; '.'
    // leaves the cell as it is.
    void paint(MazeFloor& f, std::initializer_list<const char*> lines) {
        std::int32_t row = 0;
        for (const char* line : lines) {
            for (std::int32_t column = 0; line[column] != '\0'; ++column) {
                const char mark = line[column];
                if (mark == '.') {
                    continue;
                }
                const std::int32_t mask = mark <= '9' ? mark - '0' : mark - 'A' + 10;
                Zizuz::PArray<std::int32_t> kinds;
                EXPECT_TRUE(maker().findChips(mask, MazeChipFlag::Corridor, 0, kinds)) << mark;
                put(f, row, column, kinds[0]);
            }
            ++row;
        }
    }
    // A stream at the seed, and a copy of it to count draws against.
    static RandMgr seeded(std::uint32_t seed) {
        RandMgr stream;
        stream.seed(seed);
        return stream;
    }
    // How many draws took `from` to `to` (at most limit; -1 beyond).
    static std::int32_t drawsBetween(RandMgr from, const RandMgr& to, std::int32_t limit = 10000) {
        for (std::int32_t n = 0; n <= limit; ++n) {
            if (from.getState() == to.getState()) {
                return n;
            }
            (void)from.next();
        }
        return -1;
    }
    std::int32_t kind(const MazeFloor& f, std::int32_t row, std::int32_t column) {
        const MazeCell* cell = f.cellAt(row, column);
        return cell != nullptr && cell->chip != nullptr ? cell->chip->kind : -1;
    }
    std::uint32_t open(const MazeFloor& f, std::int32_t row, std::int32_t column) {
        const MazeCell* cell = f.cellAt(row, column);
        return cell != nullptr && cell->chip != nullptr ? static_cast<std::uint32_t>(cell->chip->open) : 0u;
    }
    bool logged(std::uint32_t level, const std::string& text) { return m_log.contains(level, text); }

    ZizuzTest::RecordingSink m_log;
    MazeRig m_rig;
};

}  // namespace MazeTest
