// The rooms of the listed chip shapes filled from their chips' own point
// sets: one set of treasure boxes and one set of monsters a cell, with the
// floor's budgets moved as each shape asks.
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/modes/infinity/maze_floor.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/rand_mgr.h"

namespace {

// Walks the grid for unoccupied cells of the listed shapes and gives each a treasure set, a
// monster set or both. The chip's own counts decide whether boxes are certain or left to chance,
// and whether they stand in for monsters. Budgets in counters are raised by shape and lowered as
// boxes and monsters are made, so they carry over to other steps. Handled cells are marked
// occupied, which keeps later fills such as fillMonsterWish away from them.
constexpr std::int32_t kFirstHallShape = 19;
constexpr std::int32_t kEliteHallShape = 28;
constexpr float kLargestPointSize = 4.0f;
constexpr float kKind3Offset = 2000.0f;
constexpr float kKind1Offset = 1000.0f;

// What placing a set in a cell of the shape adds to the budgets.
struct ShapeBudget {
    std::uint8_t treasure = 0;
    std::uint8_t monster = 0;
    std::uint8_t exempt = 0;
};

// A shape without a row adds nothing to the budgets but is still populated when listed.
ShapeBudget budgetOfShape(std::int32_t shape) {
    switch (shape) {
    case 8:
    case 10:
    case 20:
        return {3, 2, 0};
    case 15:
        return {1, 1, 1};
    case 18:
        return {0, 1, 1};
    case kFirstHallShape:
        return {1, 1, 4};
    case kEliteHallShape:
        return {3, 1, 3};
    default:
        return {};
    }
}

// Stops at 255 instead of wrapping: 250 raised by 10 gives 255, not 4.
void raiseBudget(std::uint8_t& budget, std::uint8_t amount) {
    budget = static_cast<std::uint8_t>(std::min<std::uint32_t>(budget + amount, 255u));
}

bool listsShape(const Zizuz::PArray<std::int32_t>& shapes, std::int32_t shape) {
    for (const std::int32_t listed : shapes) {
        if (listed == shape) {
            return true;
        }
    }
    return false;
}

// The size is compared exactly with 4, the value sizeMaskOfPoint maps to the widest choice of
// classes.
bool hasLargestPoint(const MazePointSet& set) {
    for (std::uint32_t n = 0; n < set.count; ++n) {
        if (set.points[n].w == kLargestPointSize) {
            return true;
        }
    }
    return false;
}

}  // namespace

void MazeFloor::populateRoomsByShape(RandMgr* stream, const Zizuz::PArray<std::int32_t>& shapes) {
    if (owner == nullptr || stream == nullptr) {
        return;
    }
    // Set once a treasure set is taken by chance: later cells of the call
    // take theirs without the chance.
    bool tookByChance = false;
    for (std::int32_t column = 0; column < columns; ++column) {
        for (std::int32_t row = 0; row < rows; ++row) {
            MazeCell* cell = cellAt(row, column);
            if (cell->chip == nullptr || occupiedCells.contains(cell) || !listsShape(shapes, cell->chip->group)) {
                continue;
            }
            const MazeChip& chip = *cell->chip;
            const std::int32_t shape = chip.group;
            const ShapeBudget budget = budgetOfShape(shape);

            const std::uint32_t sets = chip.tboxSets.count();
            // A negative count is treated as 0, which makes the treasure certain.
            const auto empty = static_cast<std::uint32_t>(std::max(chip.tboxEmpty, 0));
            bool placedTreasure = false;
            if (sets > 0) {
                bool taken = false;
                std::uint32_t index = 0;
                // Without the chance the first set is taken, except in shape 19, which still draws
                // one at random.
                if (empty == 0 || tookByChance) {
                    taken = true;
                    index = shape == kFirstHallShape ? stream->next() % sets : 0;
                } else if (static_cast<float>(stream->next() % 100) * 0.01f >
                           static_cast<float>(empty) / static_cast<float>(empty + sets)) {
                    // tboxEmpty weighs as that many empty outcomes beside the real sets: 1 empty
                    // and 3 sets give a threshold of 0.25, so about three rolls in four take a
                    // set.
                    taken = true;
                    index = stream->next() % sets;
                    tookByChance = true;
                }
                if (taken) {
                    const MazePointSet& set = chip.tboxSets[index];
                    // A set that would pass the floor's limit makes no boxes:
                    // the map load registers only the first 16.
                    if (set.count + treasures.count() < kMostTreasures) {
                        placedTreasure = true;
                        // Raised before the boxes are made, because each box takes one back: in
                        // shape 8 a set of 2 adds 3 and uses 2, leaving the budget one higher.
                        raiseBudget(counters[treasureBudget], budget.treasure);
                        for (std::uint32_t n = 0; n < set.count; ++n) {
                            MazePoint point = set.points[n];
                            std::uint8_t kind = 0;
                            // The point's height also carries the box kind, with the larger offset
                            // tested first: 2000.5 becomes kind 3 at height 0.5, and 1000.5
                            // becomes kind 1 at the same height.
                            if (point.y >= kKind3Offset) {
                                kind = 3;
                                point.y -= kKind3Offset;
                            } else if (point.y >= kKind1Offset) {
                                kind = 1;
                                point.y -= kKind1Offset;
                            }
                            MazeTboxPlacement box;
                            box.boxId = static_cast<std::int16_t>(createTbox(*owner, kind,
                                                                             static_cast<std::uint8_t>(layerKey),
                                                                             secondHalf,
                                                                             static_cast<std::uint8_t>(floorIndex)));
                            box.x = point.x + cell->x;
                            box.y = point.y;
                            box.z = point.z + cell->z;
                            box.yaw = point.w;
                            box.cell = cell;
                            if (treasures.pushBack(box) != Zizuz::ZE_RESULT_NO_ERROR) {
                                break;
                            }
                            if (counters[treasureBudget] > 0) {
                                --counters[treasureBudget];
                            }
                        }
                    } else {
                        frameworkLog(1, "ippai! tbox\n");
                    }
                }
                // Marked even when the roll gave no boxes or the set was too large, so a later
                // fill does not try the cell again.
                markOccupied(cell);
                // Where empty outcomes exist, boxes replace the monsters and the cell ends here.
                // Shape 28 goes on after a set taken by chance, and a chip with tboxEmpty at 0
                // gets both.
                if (placedTreasure && empty != 0 && !(shape == kEliteHallShape && tookByChance)) {
                    continue;
                }
            }

            Zizuz::PArray<std::uint32_t> candidates;
            for (std::uint32_t n = 0; n < chip.monsterSets.count(); ++n) {
                // In shape 28 monster set 0 is reserved for the case where treasure was taken by
                // chance; otherwise the draw is among the other sets.
                if (shape == kEliteHallShape && (tookByChance ? n != 0 : n == 0)) {
                    continue;
                }
                // Sets with a point of the largest size are left to shape 19.
                if (shape != kFirstHallShape && hasLargestPoint(chip.monsterSets[n])) {
                    continue;
                }
                (void)candidates.pushBack(n);
            }
            if (candidates.count() == 0) {
                continue;
            }
            const MazePointSet& set = chip.monsterSets[candidates[stream->next() % candidates.count()]];
            bool eliteRequest = false;
            bool group45Request = false;
            // Reaching the limit holds back the budgets and special requests but not the loop
            // below, which goes on until placeMonster refuses.
            if (monsters.count() + set.count < kMostMonsters) {
                raiseBudget(counters[monsterBudget], budget.monster);
                raiseBudget(counters[exemptMonsters], budget.exempt);
                group45Request = shape == kFirstHallShape;
                eliteRequest = shape == kEliteHallShape && counters[eliteBudget] != 0;
            } else {
                frameworkLog(1, "ippai! mons\n");
            }
            // Points are filled from last to first, and a special request is repeated at each
            // point until one placement reports success. An elite request that finds no candidate
            // leaves its point empty and passes to the next one.
            for (std::uint32_t n = set.count; n-- > 0;) {
                bool special = false;
                if (!placeMonster(stream, set.points[n], *cell, eliteRequest, false, group45Request, &special) ||
                    !special) {
                    continue;
                }
                if (eliteRequest) {
                    // Dropped after one success, so a cell gets at most one elite from its set and
                    // the budget pays for one.
                    eliteRequest = false;
                    if (counters[eliteBudget] > 0) {
                        --counters[eliteBudget];
                    }
                } else if (group45Request) {
                    group45Request = false;
                }
            }
            cell->attributes |= MazeCellFlag::Used;
            markOccupied(cell);
        }
    }
}
