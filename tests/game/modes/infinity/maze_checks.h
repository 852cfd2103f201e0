// What every generated floor must hold, checked from the outside: one
// entrance and one exit, every piece of the floor reachable from the
// entrance through openings that join, four-cell pieces whole and apart,
// halls on cells that were free, and after carving one id for every
// region the walls let join. Each check returns its findings, one line
// each, and an empty text for a sound floor. Also the floors' fingerprint
// and a small map for failure messages.
#pragma once

#include <cstdint>
#include <string>

#include "game/modes/infinity/maze_floor.h"

namespace MazeChecks {

// The floor as generated; with `before` (the floor before generation, the
// same grid) the halls must stand on cells that were free in it.
std::string checkFloor(const MazeFloor& floor, const MazeFloor* before = nullptr);
// The four-cell pieces alone: whole, apart, each anchor listing its cells;
// with `before` the halls on cells free in it.
std::string checkPieces(const MazeFloor& floor, const MazeFloor* before = nullptr);
// After carveMaze on `before`: every cell the walls of `before` let join
// shares one id with them.
std::string checkCarvedRegions(const MazeFloor& before, const MazeFloor& after);
// After the layer passes: the switch, the stopper, every box and the
// special room reached from the entrance; at most 16 boxes; the occupied
// cells each listed once; the exit and every dead end reached from the
// entrance with a first-kind switch crossing passed straight only.
std::string checkPasses(const MazeFloor& floor);
// Every cell (id, walls, attributes, chip, marks, distances, links and
// lists) and the floor's lists, counters and record values; not how many
// attempts made it.
std::uint64_t fingerprint(const MazeFloor& floor);
// The fingerprint and what the layer passes leave: side marks, loop bits
// and sets, slope groups, switch levels, positions, weights, plan bytes,
// occupied cells, boxes and objects.
std::uint64_t fingerprintPasses(const MazeFloor& floor);
// One line a row: the open mask of each cell in hex, '.' for an empty cell,
// '#' for filler, 'E' the entrance, 'X' the exit, a block cell's kind
// offset in its family as a lower-case letter.
std::string picture(const MazeFloor& floor);

}  // namespace MazeChecks
