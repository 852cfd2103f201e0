// Boxes that hold something, standing in a dead-end room, moved into the
// alcove piece of the same openings, unless the room is the top of a slope.
#include "game/modes/infinity/maze_layer.h"
#include "game/modes/infinity/maze_maker.h"

namespace {

constexpr std::int32_t kDeadEndRoomShape = 11;
constexpr std::int32_t kAlcoveShape = 27;

// A ramp or level junction joined to the cell, opening towards it.
bool reachedBySlope(MazeFloor& floor, const MazeCell& cell) {
    Zizuz::PArray<MazeCell*> joined;
    if (!floor.connectedNeighbours(cell.row, cell.column, joined, false, nullptr)) {
        return false;
    }
    const MazeCell& next = *joined[0];
    return (next.attributes & MazeChipFlag::Ramps) != 0 && MazeFloor::areJoined(cell, next);
}

}  // namespace

void MazeLayer::fitBoxChips() {
    if (maker == nullptr) {
        return;
    }
    for (MazeFloor& floor : floors) {
        for (MazeTboxPlacement& box : floor.treasures) {
            MazeCell* cell = box.cell;
            const auto id = static_cast<std::uint32_t>(static_cast<std::uint16_t>(box.boxId));
            if (cell == nullptr || cell->chip == nullptr || id >= MazeMaker::kBoxCapacity ||
                maker->boxStates[id] == 0 || cell->chip->group != kDeadEndRoomShape ||
                (cell->attributes & MazeCellFlag::WedgeRoom) != 0 || reachedBySlope(floor, *cell)) {
                continue;
            }
            Zizuz::PArray<std::int32_t> kinds;
            (void)maker->findChips(cell->chip->open, MazeChipFlag::Room, 0, kinds);
            const MazeChip* alcove = nullptr;
            for (const std::int32_t kind : kinds) {
                if (maker->chips[kind].group == kAlcoveShape) {
                    alcove = &maker->chips[kind];
                    break;
                }
            }
            if (alcove == nullptr) {
                continue;
            }
            (void)floor.setCell(cell->row, cell->column, alcove->kind, 0, 0);
            // A box with a partner takes set 1: its first point, the partner the second.
            const bool paired = box.link >= 0 && static_cast<std::uint32_t>(box.link) < floor.treasures.count();
            const std::uint32_t setIndex = paired ? 1 : 0;
            if (setIndex >= alcove->tboxSets.count()) {
                continue;
            }
            const MazePointSet& set = alcove->tboxSets[setIndex];
            const auto moveTo = [cell](MazeTboxPlacement& moved, const MazePoint& point) {
                moved.x = point.x + cell->x;
                moved.y = point.y;
                moved.z = point.z + cell->z;
                moved.yaw = point.w;
            };
            if (set.count > 0) {
                moveTo(box, set.points[0]);
            }
            if (paired && set.count > 1) {
                moveTo(floor.treasures[static_cast<std::uint32_t>(box.link)], set.points[1]);
            }
        }
    }
}
