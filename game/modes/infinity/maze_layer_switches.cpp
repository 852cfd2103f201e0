// The switch crossings of a half: first-kind switches on crossings of small
// loops, one floor each, and sometimes a second kind on a crossing kept at
// a long chain's end; each with its four start flags unless the run is
// rebuilt (the flags then keep what the player did with them).
#include "game/modes/infinity/maze_layer.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/rand_mgr.h"

namespace {

// Picks the crossings of one half that become switches and turns their cells into switch cells.
// Junction points arrive in two lists; markJunctionPoints puts a mark for its list on the
// crossing's cell, and placeSwitches later sorts the crossings by that mark, so the marking has to
// come first. Scored candidates go through lottery draws on the layer's stream, and setSwitch
// changes the chosen cell and writes its start flags through the maker's owner. No floor gets two
// switches from one call.
constexpr std::uint32_t kSmallLoopMark = 0x20;
constexpr std::uint32_t kBigLoopMark = 0x10;
constexpr float kExitBonus = 20.0f;

struct SwitchCandidate {
    MazeFloor* floor;
    MazeCell* cell;
};

using CandidateList = LotteryList<SwitchCandidate>;

// With 30 the remainders 0 to 29 pass. A call takes one value from the stream, so adding or
// dropping a call shifts all later draws from it.
bool drawBelow(RandMgr* stream, std::uint32_t percent) { return stream->next() % 100 < percent; }

}  // namespace

MazeCell* MazeLayer::markedCell(const MazeJunctionPoint& point, MazeFloor** floor) {
    // Returns null with *floor untouched for a floor index out of range, so callers test the cell
    // before they use the floor.
    if (point.floorIndex < 0 || point.floorIndex >= static_cast<std::int32_t>(kFloorCount)) {
        return nullptr;
    }
    *floor = &floors[point.floorIndex];
    return (*floor)->cellAt(point.row, point.column);
}

void MazeLayer::markJunctionPoints(Zizuz::PArray<MazeJunctionPoint>* pointLists) {
    for (std::uint32_t list = 0; list < 2; ++list) {
        for (const MazeJunctionPoint& point : pointLists[list]) {
            MazeFloor* floor = nullptr;
            if (MazeCell* cell = markedCell(point, &floor)) {
                cell->extraFlags |= list == 0 ? kSmallLoopMark : kBigLoopMark;
            }
        }
    }
}

void MazeLayer::placeSwitches(std::int32_t half, Zizuz::PArray<MazeJunctionPoint>* pointLists) {
    if (maker == nullptr || stream == nullptr || pointLists == nullptr) {
        return;
    }
    CandidateList small;
    CandidateList kept;
    for (std::uint32_t list = 0; list < 2; ++list) {
        for (const MazeJunctionPoint& point : pointLists[list]) {
            MazeFloor* floor = nullptr;
            MazeCell* cell = markedCell(point, &floor);
            if (cell == nullptr || floor->secondHalf != (half == 1 ? 1 : 0)) {
                continue;
            }
            // A crossing with a smallest loop of 6 and 3 links scores 6 + 30 = 36, or 56 when it
            // is the floor's exit cell.
            float score = static_cast<float>(point.smallestLoop) + 10.0f * static_cast<float>(point.linkCount);
            score += cell == floor->exitCell ? kExitBonus : 0.0f;
            // The cell's marks decide here, not the list being walked: a crossing that stands in
            // both lists carries both marks and counts as a small-loop one.
            if ((cell->extraFlags & kSmallLoopMark) != 0) {
                if (score > 0.0f) {
                    (void)small.add({floor, cell}, score);
                }
            } else if ((cell->extraFlags & kBigLoopMark) != 0) {
                (void)kept.add({floor, cell}, score);
            }
        }
    }

    std::uint32_t firstTarget = 1;
    bool second = false;
    // Halves of one or two floors keep one first-kind switch and take nothing from the stream
    // here.
    if (floorCount(half) >= 3) {
        if (drawBelow(stream, 30)) {
            firstTarget = 2;
        } else {
            second = drawBelow(stream, 50);
        }
        // With five floors a second round follows: the target can reach 3, and a second kind that
        // failed the first time gets another chance.
        if (floorCount(half) > 4) {
            if (drawBelow(stream, 30)) {
                ++firstTarget;
            } else if (!second) {
                second = drawBelow(stream, 50);
            }
        }
    }

    Zizuz::PArray<MazeFloor*> used;
    Zizuz::PArray<SwitchCandidate> rest;
    Zizuz::PArray<float> restWeights;
    // Ends early when the candidates run out: a target of 3 with crossings on two floors gives two
    // switches.
    for (std::uint32_t placed = 0; small.count() != 0 && placed < firstTarget; ++placed) {
        small.draw(1, stream, nullptr, &rest, &restWeights);
        // Copied before the list is cleared, because the floor and cell are still needed below.
        const SwitchCandidate chosen = small.items[0];
        (void)used.pushBack(chosen.floor);
        small.clear();
        // The list is refilled without the chosen floor's crossings, which keeps it to one switch
        // a floor. The others keep their weights for the next draw.
        for (std::uint32_t n = 0; n < rest.count(); ++n) {
            if (rest[n].floor != chosen.floor) {
                (void)small.add(rest[n], restWeights[n]);
            }
        }
        setSwitch(*chosen.floor, *chosen.cell, 1);
    }
    if (!second) {
        return;
    }
    CandidateList others;
    for (std::uint32_t n = 0; n < kept.count(); ++n) {
        // Floors that already hold a first-kind switch are left out, and so are scores of 0 or
        // less, which were let into this list above.
        if (!used.contains(kept.items[n].floor) && kept.weights[n] > 0.0f) {
            (void)others.add(kept.items[n], kept.weights[n]);
        }
    }
    if (others.count() != 0) {
        others.draw(1, stream);
        setSwitch(*others.items[0].floor, *others.items[0].cell, 0);
    }
}

void MazeLayer::setSwitch(MazeFloor& floor, MazeCell& cell, std::uint8_t kind) {
    // Expects a maker, which placeSwitches has checked, and a kind of 0 or 1, since kind also
    // picks the row of states below.
    cell.setChip(&maker->chips[MazeChipKind::Switch], true);
    for (MazeSideRecord& record : cell.sideRecords) {
        record.flags |= MazeSideRecord::kSwitchMark;
    }
    cell.bridgeLevel = kind;
    // The chip, side marks and kind above are set on a rebuild too, because the cells are made
    // anew; the four flags belong to the saved run and are left alone.
    if (maker->replay != 0 || maker->owner == nullptr) {
        return;
    }
    // By kind: the second (0) on, on, off, off; the first (1) on, off, on, off.
    const bool states[2][4] = {{true, true, false, false}, {true, false, true, false}};
    for (std::uint32_t k = 0; k < 4; ++k) {
        maker->owner->setBridgeFlag(layerIndex, floor.floorIndex, k, states[kind][k]);
    }
}
