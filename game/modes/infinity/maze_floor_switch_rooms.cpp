// The floor's switch room, its stopper dead end with a box, and the box
// rooms that take the rest of the floor's treasure boxes (a special room
// first), each box registered with the run.
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/modes/infinity/maze_floor.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/rand_mgr.h"

namespace {

// Marks the switch room and its stopper, then deals boxes into rooms, with weighted draws from the
// stream passed in. placeSwitch has to come first: placeBoxRooms reads switchState and the
// stopper's kind bit, and both avoid the cells in occupiedCells, which computeWeights resets and
// fills with the entrance and exit. Boxes go through placeRoomBoxes, which creates them, adds them
// to treasures and lowers the treasureBudget counter. The number and order of draws shape the
// floor, so an added or dropped draw changes what follows from the same seed.
constexpr std::int32_t kBoxRoomFirstShape = 11;
constexpr std::int32_t kBoxRoomLastShape = 14;
constexpr std::uint32_t kSwitchPlaced = 1;
constexpr std::uint32_t kStopperPlaced = 2;
constexpr std::int32_t kUpgradeDefine = 148;
constexpr std::int32_t kPlainBoxDefine = 147;
constexpr std::uint32_t kBoxKindBits[4] = {MazeCellFlag::TboxKind0, MazeCellFlag::TboxKind1, MazeCellFlag::TboxKind2,
                                           MazeCellFlag::TboxKind3};

bool inTrap(const MazeCell& cell) { return (cell.attributes & MazeCellFlag::Traps) != 0; }
bool isRoom(const MazeCell& cell) { return (cell.chipFlagsOf() & MazeChipFlag::Room) != 0; }
// The -1 lies outside shapes 11 to 14, so a cell with no chip fails the shape tests;
// placeRoomBoxes relies on this before it reads cell.chip.
std::int32_t shapeOf(const MazeCell& cell) { return cell.chip != nullptr ? cell.chip->group : -1; }

// The factors multiply, so 1 is neutral and a single 0 keeps the cell out of the draws, which take
// only weights above 0.
float allWeights(const MazeCell& cell) {
    float product = 1.0f;
    for (const float weight : cell.weights) {
        product *= weight;
    }
    return product;
}

// A define read as a percentage: NaN as 0.
float percentage(float value) { return value == value ? value : 0.0f; }

}  // namespace

bool MazeFloor::bonusBoxes() const {
    return owner != nullptr && owner->owner != nullptr && layerKey >= 0 &&
           owner->owner->startFlag(static_cast<std::uint32_t>(layerKey));
}

// switchState climbs from 0 to 1 with the switch and to 2 with the stopper. A floor that wants
// only a stopper still gets a switch first, and one with no free dead end stays at 1.
void MazeFloor::placeSwitch(RandMgr* stream) {
    switchState = 0;
    if (counters[wantSwitch] == 0 && counters[wantStopper] == 0) {
        return;
    }
    LotteryList<MazeCell*> candidates;
    for (std::int32_t column = 0; column < storedColumns; ++column) {
        for (std::int32_t row = 0; row < storedRows; ++row) {
            MazeCell* cell = cellAt(row, column);
            // Rooms with one opening are left for the stopper; a room with none drops out below
            // because its weight is 0.
            if (!isRoom(*cell) || occupiedCells.contains(cell) || cell->openCount() == 1) {
                continue;
            }
            // A three-way room on the route and inside a trap, with factor 12 at 1, weighs 3 * 1 *
            // 0.5 * 5 = 7.5.
            const float weight = static_cast<float>(cell->openCount()) * cell->weights[12] * cell->weights[10] *
                                 (inTrap(*cell) ? 5.0f : 1.0f);
            if (weight > 0.0f) {
                (void)candidates.add(cell, weight);
            }
        }
    }
    if (candidates.count() == 0) {
        return;
    }
    candidates.draw(1, stream);
    MazeCell* switchCell = candidates.items[0];
    switchCell->attributes |= MazeCellFlag::SwitchCell;
    markOccupied(switchCell);
    switchState = kSwitchPlaced;
    if (counters[wantStopper] == 0) {
        return;
    }
    const float upgrade = percentage(owner != nullptr ? owner->define(kUpgradeDefine) : 0.0f);
    LotteryList<MazeCell*> deadEnds;
    for (std::int32_t column = 0; column < storedColumns; ++column) {
        for (std::int32_t row = 0; row < storedRows; ++row) {
            MazeCell* cell = cellAt(row, column);
            if (!isRoom(*cell) || cell->openCount() > 1 || occupiedCells.contains(cell)) {
                continue;
            }
            const float weight = allWeights(*cell);
            if (weight > 0.0f) {
                (void)deadEnds.add(cell, weight);
            }
        }
    }
    if (deadEnds.count() == 0) {
        return;
    }
    deadEnds.draw(1, stream);
    MazeCell* stopper = deadEnds.items[0];
    markOccupied(stopper);
    switchState = kStopperPlaced;
    stopper->extraFlags |= MazeCellFlag::Stopper;
    std::uint8_t kind = 1;
    // Without bonus boxes no number is drawn, which leaves the stream one step earlier for later
    // passes. With an upgrade of 30, remainders 0 to 29 pass.
    if (bonusBoxes() && static_cast<float>(stream->next() % 100) < upgrade) {
        stopper->attributes |= MazeCellFlag::TboxKind3;
        kind = 3;
    }
    (void)placeRoomBoxes(inTrap(*stopper) ? 1 : 0, *stopper, kind);
}

void MazeFloor::placeBoxRooms(RandMgr* stream) {
    bool upgradedStopper = false;
    MazeCell* special = nullptr;
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            MazeCell* cell = cellAt(row, column);
            upgradedStopper = upgradedStopper || (switchState == kStopperPlaced &&
                                                  (cell->extraFlags & MazeCellFlag::Stopper) != 0 &&
                                                  (cell->attributes & MazeCellFlag::TboxKind3) != 0);
            // computeWeights leaves factor 6 at 1 or raises it to 3 beside a first-level switch
            // junction, so 1.1 merely separates the two. The first match in column order wins.
            if (special == nullptr && !occupiedCells.contains(cell) && shapeOf(*cell) == kBoxRoomFirstShape &&
                cell->weights[6] > 1.1f) {
                special = cell;
            }
        }
    }
    // The special room serves one of two ends: the kind 3 box when bonus boxes apply and the
    // stopper did not take that upgrade, otherwise the first kind 1 box.
    MazeCell* bonusRoom = special != nullptr && !upgradedStopper && bonusBoxes() ? special : nullptr;
    MazeCell* firstRoom = bonusRoom == nullptr ? special : nullptr;

    // Copied because placeRoomBoxes lowers the counter while the loop below runs.
    const std::uint32_t budget = counters[treasureBudget];
    const std::uint32_t least = bonusRoom != nullptr ? 3 : 2;
    std::uint32_t count = budget;
    if (bonusRoom != nullptr && budget < 3) {
        count = 4;
    } else if (bonusRoom == nullptr && budget < 2) {
        count = 2;
    }
    std::uint32_t plainKinds = 0;
    // The test also keeps the unsigned subtraction from wrapping. With no bonus room, a count of 6
    // and a define of 25, extra is 4 * 0.75 = 3.
    if (count > least) {
        const float share = (100.0f - percentage(owner != nullptr ? owner->define(kPlainBoxDefine) : 0.0f)) * 0.01f;
        const float extra = static_cast<float>(count - least) * share;
        plainKinds = extra > 0.0f ? static_cast<std::uint32_t>(std::min(extra, static_cast<float>(count))) : 0u;
    }
    const std::uint32_t upgraded = bonusRoom != nullptr ? 1 : 0;

    for (std::uint32_t j = 0; j < count; ++j) {
        if (treasures.count() > kMostTreasures - 1) {
            frameworkLog(1, "%d-%d: tbox limit[%d]\n", layerKey, floorIndex, kMostTreasures);
            return;
        }
        // With plainKinds at 3 and no bonus room, boxes 0 to 3 are kind 1 and the rest kind 0;
        // with a bonus room box 0 is kind 3 and boxes 1 to 3 are kind 1.
        const std::uint8_t kind = j < upgraded ? 3 : j <= upgraded + plainKinds ? 1 : 0;
        MazeCell* room = nullptr;
        if (j < upgraded && bonusRoom != nullptr) {
            room = bonusRoom;
            bonusRoom = nullptr;
        } else if (kind != 0 && firstRoom != nullptr) {
            room = firstRoom;
            firstRoom = nullptr;
        } else {
            // Both lists are rebuilt for each box, since the room taken last is now occupied.
            // Shapes 12 to 14 are drawn from only when no shape 11 room is left.
            LotteryList<MazeCell*> single;
            LotteryList<MazeCell*> wider;
            for (std::int32_t column = 0; column < columns; ++column) {
                for (std::int32_t row = 0; row < rows; ++row) {
                    MazeCell* cell = cellAt(row, column);
                    const std::int32_t shape = shapeOf(*cell);
                    if (occupiedCells.contains(cell) || shape < kBoxRoomFirstShape || shape > kBoxRoomLastShape) {
                        continue;
                    }
                    // This comes on top of the trap factor inside allWeights: where that is 1.5, a
                    // trap room counts 4.5 times.
                    const float weight = allWeights(*cell) * (inTrap(*cell) ? 3.0f : 1.0f);
                    if (weight > 0.0f) {
                        (void)(shape == kBoxRoomFirstShape ? single : wider).add(cell, weight);
                    }
                }
            }
            LotteryList<MazeCell*>& from = single.count() != 0 ? single : wider;
            if (from.count() == 0) {
                frameworkLog(2, "%d-%d: tbox room [need %d]\n", layerKey, floorIndex, plan[treasureBudget]);
                continue;
            }
            from.draw(1, stream);
            room = from.items[0];
        }
        markOccupied(room);
        (void)placeRoomBoxes(inTrap(*room) ? 1 : 0, *room, kind);
    }
}

// pair is 0 for one box and 1 for two, and also picks the chip's point set, which must hold pair +
// 1 points. With a single slot left in treasures a lone box fits and a pair is refused.
bool MazeFloor::placeRoomBoxes(std::uint8_t pair, MazeCell& cell, std::uint8_t kind) {
    const std::int32_t shape = shapeOf(cell);
    if (owner == nullptr || pair + treasures.count() >= kMostTreasures || shape < kBoxRoomFirstShape ||
        shape > kBoxRoomLastShape || pair >= cell.chip->tboxSets.count() ||
        cell.chip->tboxSets[pair].count < static_cast<std::uint32_t>(pair) + 1) {
        return false;
    }
    const MazePointSet& set = cell.chip->tboxSets[pair];
    const std::uint32_t first = treasures.count();
    for (std::uint32_t i = 0; i <= pair; ++i) {
        const MazePoint& point = set.points[i];
        const std::uint8_t boxKind = i == 0 ? kind : 0;
        MazeTboxPlacement box;
        box.boxId = static_cast<std::int16_t>(createTbox(*owner, boxKind, static_cast<std::uint8_t>(layerKey),
                                                         secondHalf, static_cast<std::uint8_t>(floorIndex)));
        // cell.x and cell.z come from computePositions, so that has to run earlier; height and yaw
        // are the point's own.
        box.x = point.x + cell.x;
        box.y = point.y;
        box.z = point.z + cell.z;
        box.yaw = point.w;
        box.cell = &cell;
        if (treasures.pushBack(box) != Zizuz::ZE_RESULT_NO_ERROR) {
            return false;
        }
        cell.attributes |= kBoxKindBits[boxKind & 3];
    }
    // Partners hold each other's index in treasures, for instance 4 and 5, so linked entries must
    // keep their places in the list.
    if (pair == 1 && treasures.count() == first + 2) {
        treasures[first].link = static_cast<std::int16_t>(first + 1);
        treasures[first + 1].link = static_cast<std::int16_t>(first);
    }
    // A pair costs one, just like a lone box. The counter stops at 0 because placeBoxRooms may
    // place more than the budget.
    if (counters[treasureBudget] > 0) {
        --counters[treasureBudget];
    }
    return true;
}
