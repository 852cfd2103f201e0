// Floors of one half of a layer prepared the way the layer build prepares
// them, for the generator's tests, its fuzz target and its benchmark: the
// grids linked in order, the first floor's entrance and the last floor's
// exit, the lifts between the floors and each floor's plan; and the
// parameter draws of the floor roles, so that a sweep covers the values a
// run hands the generator.
#pragma once

#include <cstdint>
#include <memory>

#include "game/modes/infinity/maze_floor.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/rand_mgr.h"
#include "game/tables/maze_make_data_table.h"

namespace MazeTest {

// A floor's requested size and its 17 plan bytes.
struct FloorPlan {
    std::uint32_t rows = 5;
    std::uint32_t columns = 5;
    std::uint8_t params[MazeFloor::kCounterCount] = {};
};

// A maker with the chip shapes and a table holding the dead-end define,
// the defines the layer passes read, box points and a wedge anchor for
// the room pieces and eight layer rows, whose half style bytes are given
// (0x10: the upper style).
struct MazeRig {
    explicit MazeRig(float deadEndDefine = 2.0f, std::uint8_t firstHalfStyle = 0, std::uint8_t secondHalfStyle = 0x10);
    MazeRig(const MazeRig&) = delete;
    MazeRig& operator=(const MazeRig&) = delete;
    ~MazeRig();

    Infinity::MazeMakeDataTable table;
    MazeMaker* maker = nullptr;
};

// Sets up floors half x 5 + n of the layer from the plans (at most five):
// grids, links, the entrance of the first and the exit of the last, the
// lifts drawn from the stream, every floor's entrance and exit cells and
// its counters (the plan copied).
void prepareHalf(MazeMaker& maker, std::int32_t layer, std::int32_t half, const FloorPlan* plans, std::uint32_t count,
                 RandMgr& stream);
// Generates the prepared floors of the half in order from the stream.
void generateHalf(MazeMaker& maker, std::int32_t layer, std::int32_t half, std::uint32_t count, RandMgr& stream,
                  Zizuz::PArray<MazeJunctionPoint>* pointLists);
// The passes that finish a generated half, in the layer build's order
// (the monster and decoration passes left out): the junction points'
// marks, long pieces, piece groups, loop walks and sets, dead-end chains
// and loop rooms of every floor; the half's switches; then every floor's
// trap area, slopes, rooms, weights and positions, switch room, special
// room, box rooms and trap borders; last every floor's switch check.
void finishHalf(MazeMaker& maker, std::int32_t layer, std::int32_t half, RandMgr& stream,
                Zizuz::PArray<MazeJunctionPoint>* pointLists);
// A whole layer of the table's row: the floor sizes (swapped by a draw,
// clamped to 4-15), the halves prepared, the floor roles, each half
// generated and finished, the pillars. The maker's boxes and role bag
// start empty.
void buildLayer(MazeMaker& maker, std::int32_t layer, RandMgr& stream);

// The floor of the layer's half, n from 0.
MazeFloor& halfFloor(MazeMaker& maker, std::int32_t layer, std::int32_t half, std::uint32_t n);

// The plan bytes the floor roles give a floor of the size: P0 (a block of
// the first hall family) 0 or 1; with the upper style P1 1 or 2 and P2 0,
// else P1 0 and P2 1; P10 (the dead ends wished for) from the dead-end
// define scaled by the floor's size with a chance of one more.
void drawPlan(FloorPlan& plan, bool upperStyle, float deadEndDefine, RandMgr& draws);

}  // namespace MazeTest
