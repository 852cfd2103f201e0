// Two boards of the versus block puzzle beside a plain match that records
// what they ask for (sounds, effects, voices) and answers the pad actions a
// test holds, with wells drawn from rows of text.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/minigames/game07/mg07_board.h"

namespace Mg07Test {

struct Effect {
    std::int32_t slot;
    float x;
    float y;
    std::int32_t work;
};

class RecordingMatch : public Mg07Match {
public:
    bool padAction(std::uint32_t action, std::uint32_t mode) override {
        (void)mode;
        return held.count(action) != 0;
    }
    void playSe(std::uint16_t id) override { sounds.push_back(id); }
    void playEffect(std::int32_t slot, float x, float y, std::int32_t work) override {
        effects.push_back({slot, x, y, work});
    }
    void stopPlayWork(std::int32_t work) override { stopped.push_back(work); }
    bool played(std::uint16_t id) const {
        for (std::uint16_t s : sounds) {
            if (s == id) {
                return true;
            }
        }
        return false;
    }

    std::set<std::uint32_t> held;
    std::vector<std::uint16_t> sounds;
    std::vector<Effect> effects;
    std::vector<std::int32_t> stopped;
};

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        setRandomCounter(1);
        left.game = &match;
        right.game = &match;
        left.reset(0, &right);
        right.reset(3, &left);
        clear(left);
        clear(right);
    }

    // An empty well, the preview empty too, in Wait with a long duration so
    // that nothing moves until a test says so.
    static void clear(Mg07Board& board) {
        Mg07Board::copyGrid(board.grid, Mg07Board::Grid{});
        for (Mg07Cell& cell : board.preview) {
            cell = Mg07Cell{};
        }
        board.state = Mg07BoardState::Wait;
        board.waitTimer = 0;
        board.waitDuration = 100000;
    }
    // Rows from the bottom (row 15) up: '.' empty, '1'-'4' colours, 'G' garbage.
    static void fill(Mg07Board& board, std::initializer_list<const char*> rows) {
        std::int32_t row = Mg07Board::kRows - 1;
        for (const char* text : rows) {
            for (std::int32_t column = 0; column < Mg07Board::kColumns && text[column] != '\0'; ++column) {
                const char c = text[column];
                board.grid[row][column] = Mg07Cell{};
                board.grid[row][column].kind = c == 'G' ? 5 : c == '.' ? 0 : c - '0';
            }
            --row;
        }
    }
    // The pair in Control at (column, row), bottom and top colours.
    static void holdPair(Mg07Board& board, std::int32_t column, std::int32_t row, std::int32_t bottom,
                         std::int32_t top) {
        board.state = Mg07BoardState::Control;
        board.pairColumn = column;
        board.pairRow = row;
        board.bottom = Mg07Cell{bottom, 0, 0, 0};
        board.top = Mg07Cell{top, 0, 0, 0};
        board.inputDelay = 0;
        board.accumulator = 0.0f;
    }
    // Steps until the board's state is wanted; the frames taken, or -1.
    static std::int32_t stepUntil(Mg07Board& board, Mg07BoardState wanted, std::int32_t limit = 400) {
        for (std::int32_t frame = 1; frame <= limit; ++frame) {
            (void)board.step();
            if (board.state == wanted) {
                return frame;
            }
        }
        return -1;
    }
    static std::int32_t vanishingCells(const Mg07Board& board) {
        std::int32_t n = 0;
        for (const auto& row : board.grid) {
            for (const Mg07Cell& cell : row) {
                n += cell.vanishing != 0 ? 1 : 0;
            }
        }
        return n;
    }
    static std::int32_t flyingOrbs(const Mg07Board& board) {
        std::int32_t n = 0;
        for (const Mg07Orb& orb : board.orbs) {
            n += orb.state == 1 ? 1 : 0;
        }
        return n;
    }

    RecordingMatch match;
    Mg07Board left;
    Mg07Board right;
};

}  // namespace Mg07Test
