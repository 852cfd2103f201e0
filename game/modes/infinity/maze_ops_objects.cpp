// The floor's map objects: the sky, the chips of the floor and of the
// shafts to the floors above and below with their rings, lifts, pillars and
// stones, the room gimmicks, breakables, the player's start, the heal
// object, the boxes, the switch and stopper, the monster houses, collision
// pieces and bridges.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/angles.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/maze_ops.h"
#include "game/tables/maze_make_data_table.h"

namespace {

// Caps the ring steps written toward a neighbouring floor; each step writes two objects, so one
// shaft side adds at most 32.
constexpr std::uint32_t kMostRings = 16;
constexpr std::uint16_t kPlayerStartFlag = 29258;
// A test against this mask passes when one or more of its four bits is set; they need not all be
// present.
constexpr std::uint32_t kPillarMarkBits = 0x10003008;
constexpr std::uint32_t kAssetLength = 15;
constexpr float kPi = Zizuz::Math::kPi;

// An asset name of at most 15 characters.
struct AssetName {
    char text[kAssetLength + 1] = {};
};

// Null gives an empty name. Suffixes are added before the cut, so they are the first thing lost: a
// 12-character base plus "_T6" just fits in 15, and a longer one loses part of its suffix.
AssetName cutAsset(const char* asset) {
    AssetName out;
    (void)snprintf_s(out.text, sizeof out.text, "%s", asset != nullptr ? asset : "");
    return out;
}

// (x, z) turned about the vertical axis by theta.
void turn(float& x, float& z, float theta) {
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const float tx = x * c + z * s;
    z = -x * s + z * c;
    x = tx;
}

// The chip's rotation counts quarter turns, and the sign is reversed for turn(): rotation 1 gives
// minus half pi. A cell without a chip gives no turn.
float cellTurn(const MazeCell& cell) {
    return static_cast<float>(cell.chip != nullptr ? cell.chip->rotation : 0) * -Zizuz::Math::kHalfPi;
}

// Looks up the layout points of the chip's group for one kind and converts the first one to the
// cell's place. On false, out is left untouched, so callers must test the result before using it.
bool firstLayoutPoint(const Infinity::MazeMakeDataTable* table, const MazeCell& cell, std::int32_t kind,
                      MazeLayoutPoint& out) {
    if (table == nullptr || cell.chip == nullptr) {
        return false;
    }
    Zizuz::PArray<InfinityLayoutBlock> points;
    table->getLayoutEntries(cell.chip->group, kind, points);
    if (points.count() == 0) {
        return false;
    }
    out = mazeLayoutPoint(points[0], cell);
    return true;
}

// The height of a trap border's piece on side k: one level where the chip's
// low end faces it, two on the two-level slopes.
float borderLift(const MazeChip& chip, std::uint32_t k) {
    float h = (static_cast<std::uint32_t>(chip.sidesA) & (1u << k)) != 0 ? 4.0f : 0.0f;
    // Doubling leaves a side at 0 where it is, so on a two-level slope the sides get either 0 or
    // 8.
    if ((chip.flags & (MazeChipFlag::RampRise2 | MazeChipFlag::RampFall2)) != 0) {
        h *= 2.0f;
    }
    return h;
}

// Lets a neighbouring floor without a grid be treated like a missing one.
bool hasGrid(const MazeFloor* floor) { return floor != nullptr && floor->rows != 0 && floor->columns != 0; }

}  // namespace

// The cells of a floor with a finite x, by x, each with its place in the
// stored grid's walk (columns outer, rows inner), so that a corner finds
// the first cell of that walk near it without walking the grid.
struct MazeCornerIndex {
    struct Entry {
        float x;
        // Breaks ties between cells that are all near a corner. std::sort does not keep the order
        // of equal x values, so the place in the walk has to be stored.
        std::uint32_t order;
        // Points into the floor's grid without owning it, so the index must not outlive the floor
        // or a rebuild of its cells.
        const MazeCell* cell;
    };
    // None for a null floor.
    explicit MazeCornerIndex(const MazeFloor* q) {
        std::uint32_t order = 0;
        for (std::int32_t column = 0; q != nullptr && column < q->storedColumns; ++column) {
            for (std::int32_t row = 0; row < q->storedRows; ++row, ++order) {
                const MazeCell* cell = q->cellAt(row, column);
                // A NaN would break the ordering that std::sort and the binary search depend on.
                if (std::isfinite(cell->x)) {
                    (void)entries.pushBack(Entry{cell->x, order, cell});
                }
            }
        }
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.x < b.x; });
    }
    // Jumps to the first x not below x - 0.1, then scans until x + 0.1. Of the cells within 0.1 on
    // both axes the one with the lowest order wins, so the scan cannot stop at the first match.
    // Returns null when none is near.
    const MazeCell* find(float x, float z) const {
        const Entry* at = std::lower_bound(entries.begin(), entries.end(), x - 0.1f,
                                           [](const Entry& e, float value) { return e.x < value; });
        const MazeCell* found = nullptr;
        std::uint32_t first = 0;
        for (; at != entries.end() && at->x <= x + 0.1f; ++at) {
            // The x distance is tested again because x - 0.1f and x + 0.1f are rounded, and can
            // let in an entry that the subtraction puts just outside.
            if (std::fabs(at->x - x) <= 0.1f && std::fabs(at->cell->z - z) <= 0.1f &&
                (found == nullptr || at->order < first)) {
                found = at->cell;
                first = at->order;
            }
        }
        return found;
    }
    Zizuz::PArray<Entry> entries;
};

namespace {

// Samples the four points 12 units away diagonally: a pillar at (12, 12) looks for cells at (0,
// 0), (24, 0), (0, 24) and (24, 24). A corner without a cell counts as empty, but neither as
// marked nor as a trap.
void cornerFlags(const MazeCornerIndex& index, float x, float z, bool marked[4], bool trap[4], bool empty[4]) {
    const float corners[4][2] = {{x - 12.0f, z - 12.0f}, {x + 12.0f, z - 12.0f}, {x - 12.0f, z + 12.0f},
                                 {x + 12.0f, z + 12.0f}};
    for (std::uint32_t n = 0; n < 4; ++n) {
        const MazeCell* cell = index.find(corners[n][0], corners[n][1]);
        marked[n] = cell != nullptr && (cell->chipFlagsOf() & kPillarMarkBits) != 0;
        trap[n] = cell != nullptr && (cell->attributes & MazeCellFlag::Traps) != 0;
        empty[n] = cell == nullptr || cell->isEmpty();
    }
}

}  // namespace

// Builds and sorts a whole index for this one query. Where many pillars are tested on the same
// floor, build one index and call cornerFlags with it, as writeFloorChips does.
void MazeOPS::testPillarCorners(float x, float z, const MazeFloor& q, bool marked[4], bool trap[4],
                                bool empty[4]) const {
    cornerFlags(MazeCornerIndex(&q), x, z, marked, trap, empty);
}

// Writes one floor's chips with height added to each cell's y. A negative mode means the previous
// floor, 0 the current one and a positive mode the next. Trap variants, lifts and pillars belong
// to mode 0; stones are left out for the next floor.
void MazeOPS::writeFloorChips(MazeFloor& g, std::uint32_t half, float height, std::int32_t mode) {
    const std::uint32_t prefix = mode < 0   ? MazeObjectName::chipPrevious
                                 : mode > 0 ? MazeObjectName::chipNext
                                            : MazeObjectName::chip;
    const std::uint32_t chipFlags = mode == 0 ? 0x12003u : 0x12401u;
    // This one floor gets its own look: group 17 takes setting 11 and no cover, its stones move by
    // -0.5 in z, and the entrance lift is a fixed asset set 12.5 further along z.
    const bool firstOfLastLayer = layer == 7 && floor == 0;
    // Collected during the cell walk but written after the chips and pillars. The points hold no
    // height yet; it is added when they are written.
    Zizuz::PArray<MazePoint> stones;
    for (std::int32_t column = 0; column < g.storedColumns; ++column) {
        for (std::int32_t row = 0; row < g.storedRows; ++row) {
            const MazeCell& cell = *g.cellAt(row, column);
            if (cell.chip == nullptr || cell.chip->group == 0) {
                continue;
            }
            const MazeChip& chip = *cell.chip;
            // Built from the cell's own row and column, padded to two digits: row 3, column 12
            // ends in "_0312". The prefix keeps chips of neighbouring floors apart from those of
            // this floor.
            char chipName[kNameSize];
            (void)snprintf_s(chipName, sizeof chipName, "%s_%02d%02d", mazeObjectName(prefix), cell.row, cell.column);
            // Set numbers start at 1, with 0 for none, so lightSet 2 reads crystalSets[1]. Numbers
            // past the end place nothing.
            if (mode <= 0 && cell.lightSet >= 1 && cell.lightSet <= chip.crystalSets.count()) {
                const MazePointSet& set = chip.crystalSets[cell.lightSet - 1];
                const float dz = chip.group == 17 && firstOfLastLayer ? -0.5f : 0.0f;
                for (std::uint32_t n = 0; n < set.count; ++n) {
                    const MazePoint& p = set.points[n];
                    (void)stones.pushBack(MazePoint{cell.x + p.x, cell.y + p.y, cell.z + p.z + dz, p.w});
                }
            }
            const std::uint32_t number =
                chip.group == 17 && firstOfLastLayer ? 11u : static_cast<std::uint32_t>(chip.group);
            AssetName asset = cutAsset(setting(number));
            if (mode == 0) {
                // The tests run in order of priority, since a chip can show a single trap variant:
                // a cell with both the fire and the magic bit gets "_T6".
                const std::uint32_t a = cell.attributes;
                const int suffix = (a & MazeCellFlag::MagicTrap) != 0   ? 6
                                   : (a & MazeCellFlag::CraftTrap) != 0 ? 5
                                   : (a & MazeCellFlag::BlindTrap) != 0 ? 3
                                   : (a & MazeCellFlag::FireTrap) != 0  ? 1
                                                                        : 0;
                if (suffix != 0) {
                    char trapped[kNameSize];
                    (void)snprintf_s(trapped, sizeof trapped, "%s_T%d", setting(number), suffix);
                    asset = cutAsset(trapped);
                }
            }
            writeAssetObject(asset.text, chipName, cell.x, height + cell.y, cell.z, cell.yaw, 1.0f, 1.0f, chipFlags);
            // The cover is a second object at the chip's exact place, for groups 16 and 17.
            const char* cover = chip.group == 16                      ? setting(52)
                                : chip.group == 17 && !firstOfLastLayer ? setting(53)
                                                                        : nullptr;
            if (cover != nullptr) {
                writeAssetObject(cover, "elv_cover", cell.x, height + cell.y, cell.z, cell.yaw, 1.0f, 1.0f, chipFlags);
            }
        }
    }
    if (mode == 0) {
        if (const MazeCell* e = g.entranceCell) {
            if (firstOfLastLayer) {
                writeAssetObject("O_S00EVT44", "elevator00", e->x, height + e->y, e->z + 12.5f, e->yaw, 1.0f, 1.0f,
                                 0x10003);
            } else {
                writeAssetObject(setting(30), "elevator00", e->x, height + e->y, e->z, e->yaw, 1.0f, 1.0f, 0x10003);
            }
        }
        if (const MazeCell* x = g.exitCell) {
            writeAssetObject(setting(30), "elevator01", x->x, height + x->y, x->z, x->yaw, 1.0f, 1.0f, 0x10003);
        }
        const bool shaft = owner->hasStyleBit4(layer, floor) != 0;
        const std::int32_t inHalf = floorInHalf(floor);
        const std::uint32_t halfCount = owner->layers[layer].floorCount(static_cast<std::int32_t>(half));
        // Floors 0 and 5 each begin a half, so they have no previous floor here. The next floor
        // must likewise lie in the same half, or pillars would be judged against a floor they
        // don't share.
        MazeFloor* previous = floor != 0 && floor != 5 ? floorAt(floor - 1) : nullptr;
        MazeFloor* next = inHalf + 1 < static_cast<std::int32_t>(halfCount) ? floorAt(floor + 1) : nullptr;
        previous = hasGrid(previous) ? previous : nullptr;
        next = hasGrid(next) ? next : nullptr;
        // The bound on half keeps the index inside the two pillar lists.
        const Zizuz::PArray<MazePillar>& pillars = owner->layers[layer].pillars[half < 2 ? half : 0];
        const bool anyPillar = pillars.count() != 0;
        // Built once for the whole pillar loop. Without pillars the indexes get a null floor and
        // stay empty, which saves the sorting.
        const MazeCornerIndex own(anyPillar ? &g : nullptr);
        const MazeCornerIndex above(anyPillar ? previous : nullptr);
        const MazeCornerIndex below(anyPillar ? next : nullptr);
        for (const MazePillar& pillar : pillars) {
            bool marked[4];
            bool trap[4];
            bool empty[4];
            cornerFlags(own, pillar.x, pillar.z, marked, trap, empty);
            const auto all = [](const bool flags[4]) { return flags[0] && flags[1] && flags[2] && flags[3]; };
            const auto any = [](const bool flags[4]) { return flags[0] || flags[1] || flags[2] || flags[3]; };
            // Without the shaft style a single marked or trap corner hides the pillar. With it,
            // only four marked or four empty corners do.
            bool hidden = (!shaft && any(marked)) || all(empty) || (!shaft && any(trap)) || all(marked);
            // The three arrays are reused for the neighbours, where just the marked result counts:
            // four marked corners on either adjoining floor also hide the pillar.
            if (!hidden && previous != nullptr) {
                cornerFlags(above, pillar.x, pillar.z, marked, trap, empty);
                hidden = all(marked);
            }
            if (!hidden && next != nullptr) {
                cornerFlags(below, pillar.x, pillar.z, marked, trap, empty);
                hidden = all(marked);
            }
            if (hidden) {
                continue;
            }
            AssetName asset = cutAsset(setting(31));
            // The level is cut to a whole number, so 2.7 gives "_2". It is bounded before the cast
            // because converting a float that does not fit an int is undefined. At zero or below
            // the plain asset is kept.
            if (pillar.level > 0.0f) {
                char levelled[kNameSize];
                const int level = pillar.level < 1.0e6f ? static_cast<int>(pillar.level) : 999999;
                (void)snprintf_s(levelled, sizeof levelled, "%s_%d", setting(31), level);
                asset = cutAsset(levelled);
            }
            // Pillars stand at a fixed y of -24, whatever height the floor was given.
            writeAssetObject(asset.text, numberedName(MazeObjectName::decoPillar), pillar.x, -24.0f, pillar.z,
                             pillar.yaw, 1.0f, 1.0f, 0x12001);
        }
    }
    if (mode <= 0) {
        for (const MazePoint& stone : stones) {
            writeAssetObject(setting(40), numberedName(MazeObjectName::decoStone), stone.x, stone.y + height, stone.z,
                             stone.w, 1.0f, 1.0f, 0x10281);
        }
    }
}

// Writes the background even without a floor or owner, then the neighbours' shafts, this floor's
// chips, and the objects on them. Besides writing objects it stores names in the treasures and
// side records and may set the owner's player start, so it changes state that outlasts the call.
void MazeOPS::writeObjects() {
    MazeFloor* f = floorAt(floor);
    writeBackground();
    if (f == nullptr || owner == nullptr) {
        return;
    }
    const Infinity::MazeMakeDataTable* table = owner->table;
    const std::uint32_t half = isUpperHalf(floor) ? 1u : 0u;
    const std::uint32_t halfCount = owner->layers[layer].floorCount(static_cast<std::int32_t>(half));
    const bool noShaft = owner->styleFromMarks(layer, floor);
    const bool shaft = owner->hasStyleBit4(layer, floor) != 0;
    const bool altAssets = owner->usesAltAssets(layer, floor);
    const bool firstOfLastLayer = layer == 7 && floor == 0;
    const MazeCell* e = f->entranceCell;
    const MazeCell* x = f->exitCell;
    // A ring is two assets with consecutive setting numbers at one spot, so 46 writes 46 and 47.
    // The callers' numbers must keep that pairing.
    const auto rings = [this](std::uint32_t first, float px, float py, float pz) {
        writeAssetObject(setting(first), numberedName(MazeObjectName::decoRing), px, py, pz, 0.0f, 1.0f, 1.0f,
                         0x10003);
        writeAssetObject(setting(first + 1), numberedName(MazeObjectName::decoRing), px, py, pz, 0.0f, 1.0f, 1.0f,
                         0x10003);
    };

    MazeFloor* p = floorAt(floor - 1);
    if (!noShaft && floor != 0 && floor != 5 && shaft && p != nullptr && e != nullptr) {
        // With the previous floor's maxHeight 8, this minHeight 0, entrance y 0 and rise 8, j is
        // 24 and m is -32. The previous exit at y 8 then lands at -24, and (24 - 16) / 4 gives two
        // ring steps.
        const float j = p->maxHeight - f->minHeight + 16.0f;
        const float rise = p->exitCell != nullptr && p->entranceCell != nullptr ? p->exitCell->y - p->entranceCell->y
                                                                                : 0.0f;
        const float m = e->y - j - rise;
        writeFloorChips(*p, half, m, -1);
        const float count = (j - 16.0f) * 0.25f;
        // Overlapping heights can make count negative, and a negative or huge float must not be
        // cast to unsigned. Both ends are bounded first.
        const std::uint32_t r = count > 0.0f ? static_cast<std::uint32_t>(std::fmin(count, 1.0e6f)) : 0u;
        // Counting from 1 puts the first ring 12 below the entrance and the next at 16.
        for (std::uint32_t i = 1; i <= r && i <= kMostRings; ++i) {
            rings(46, e->x, e->y - 8.0f - 4.0f * static_cast<float>(i), e->z);
        }
        if (const MazeCell* pe = p->entranceCell) {
            writeAssetObject(setting(30), "elevator00d", pe->x, m + pe->y, pe->z, pe->yaw, 1.0f, 1.0f, 0x10003);
            rings(50, pe->x, m + pe->y, pe->z);
        }
    } else if (!firstOfLastLayer && e != nullptr) {
        rings(50, e->x, e->y, e->z);
    }

    writeFloorChips(*f, half, e != nullptr ? e->y : 0.0f, 0);

    MazeFloor* n = floorAt(floor + 1);
    if (!noShaft && shaft && floorInHalf(floor) + 1 < static_cast<std::int32_t>(halfCount) && n != nullptr &&
        x != nullptr) {
        // The gap is the height overlap plus 16, and 8 more when the overlap is exactly 0 with the
        // alternative assets. At d = 0 and exit y 0 that makes j 24 and gives two ring steps, at y
        // 8 and 12; without those assets j is 16 and there are none.
        const float d = f->maxHeight - n->minHeight;
        float j = d + 16.0f + (d == 0.0f && altAssets ? 8.0f : 0.0f);
        // From here j is a height measured with the exit's y included, which is why that y is
        // taken off again when the rings are counted.
        j += x->y;
        writeFloorChips(*n, half, j, 1);
        const float count = (j - x->y - 16.0f) * 0.25f;
        const std::uint32_t r = count > 0.0f ? static_cast<std::uint32_t>(std::fmin(count, 1.0e6f)) : 0u;
        for (std::uint32_t i = 0; i < r && i < kMostRings; ++i) {
            rings(46, x->x, x->y + 8.0f + 4.0f * static_cast<float>(i), x->z);
        }
        if (const MazeCell* nx = n->exitCell) {
            rings(48, nx->x, nx->y + 8.0f + j, nx->z);
        }
    } else if (x != nullptr) {
        rings(48, x->x, x->y + 8.0f, x->z);
    }

    const bool crystals = !crystalFlag();
    // Remembered here and handled after the boxes. If several cells carry the switch bit, the last
    // one in the walk is used.
    const MazeCell* switchCell = nullptr;
    for (std::int32_t column = 0; column < f->storedColumns; ++column) {
        for (std::int32_t row = 0; row < f->storedRows; ++row) {
            const MazeCell& cell = *f->cellAt(row, column);
            if (cell.chip == nullptr || cell.chip->group == 0) {
                continue;
            }
            const bool hills = (cell.attributes & MazeCellFlag::HillsRoom) != 0;
            const bool wedge = (cell.attributes & MazeCellFlag::WedgeRoom) != 0;
            MazeLayoutPoint w{};
            // A switch cell skips the hills and wedge gimmicks even if it has their bits, but its
            // breakables are still written.
            if ((cell.attributes & MazeCellFlag::SwitchCell) != 0) {
                // The pointer stays valid because the grid is not resized in this method.
                switchCell = &cell;
            } else if ((hills || wedge) && !firstLayoutPoint(table, cell, 3, w)) {
                frameworkLog(1, "not defined! [MAZE_CHIP_LAYOUT_GIMOBJ] asset %d\n", cell.chip->group);
            } else if (hills) {
                writeAssetObject(setting(55), "hills_000", w.x, w.y, w.z, w.yaw, 1.0f, 1.0f, 0x10003);
            } else if (wedge) {
                writeAssetObject(setting(57), "wedgeb_000", w.x, w.y, w.z, w.yaw, 1.0f, 1.0f, 0x10003);
                // The wedge sits 0.4 lower than its base object, at the same x and z.
                writeAssetObject(setting(58), "wedge_000", w.x, w.y - 0.4f, w.z, w.yaw, 1.0f, 1.0f, 0x10003);
                if (f->objects.count() > 0 && crystals) {
                    // The crystal takes its position from the floor's first placement, yet its yaw
                    // from the room's layout point.
                    const MazeObjectPlacement& crystal = f->objects[0];
                    writeAssetObject(setting(59), "crystal_atari", crystal.x, crystal.y, crystal.z, w.yaw, 1.0f,
                                     1.0f, 0x10003);
                }
            }
            // Numbered from 1 like the light sets: 0 means no breakables, and a number past the
            // list is ignored.
            const std::uint32_t b = cell.breakableSet;
            if (b >= 1 && b <= cell.chip->breakSets.count()) {
                const MazePointSet& set = cell.chip->breakSets[b - 1];
                for (std::uint32_t k = 0; k < set.count; ++k) {
                    const MazePoint& point = set.points[k];
                    writeAssetObject(setting(42), numberedName(MazeObjectName::breakable, false), cell.x + point.x,
                                     cell.y + point.y, cell.z + point.z, point.w, 1.0f, 1.0f, 0x10a83);
                }
            }
        }
    }

    const InfinityRun* run = owner->owner != nullptr ? owner->owner->getRun() : nullptr;
    if (run != nullptr && run->app != nullptr && run->app->checkFlag(kPlayerStartFlag)) {
        // The arrival side picks the entrance or the exit. If that cell is missing, or the flag is
        // off, the owner's earlier player start stays as it was.
        const MazeCell* start = arriveAtEntrance ? e : x;
        if (start != nullptr) {
            owner->playerStart.set = true;
            owner->playerStart.position[0] = start->x;
            owner->playerStart.position[1] = start->y;
            owner->playerStart.position[2] = start->z;
            owner->playerStart.rotation[0] = 0.0f;
            // Half a turn is added, so the player faces opposite to the cell's yaw.
            owner->playerStart.rotation[1] = start->yaw + kPi;
            owner->playerStart.rotation[2] = 0.0f;
        }
    }

    // The first floor of each half gets the heal object. Its offset follows the chip's rotation:
    // for rotation 1, (-2.35, -11.5) becomes (11.5, -2.35).
    if ((floor == 0 || floor == 5) && e != nullptr) {
        float ox = -2.35f;
        float oz = -11.5f;
        turn(ox, oz, cellTurn(*e));
        writeAssetObject(setting(44), "HealObj00", e->x + ox, e->y, e->z + oz, e->yaw + kPi, 1.0f, 1.0f, 0x10003);
    }

    // Taken by reference because the generated name is kept in the placement as well as used for
    // the object, so the two match.
    for (MazeTboxPlacement& box : f->treasures) {
        const auto id = static_cast<std::uint16_t>(box.boxId);
        // An id past the owner's box list falls back to kind 0, the plain box.
        const std::uint8_t kind = id < owner->boxes.count() ? owner->boxes[id].kind : 0;
        const std::uint32_t entry = kind == 3   ? MazeObjectName::goldBox
                                    : kind == 2 ? MazeObjectName::bonusBox
                                    : kind == 1 ? MazeObjectName::itemBox
                                                : MazeObjectName::plainBox;
        const std::uint32_t number = kind == 3 ? 35u : kind == 2 ? 34u : kind == 1 ? 33u : 32u;
        (void)box.name.assign(numberedName(entry));
        // A box's x and z are already floor positions, while its y and yaw are relative to its
        // cell, hence these two additions.
        const float cy = box.cell != nullptr ? box.cell->y : 0.0f;
        const float cyaw = box.cell != nullptr ? box.cell->yaw : 0.0f;
        writeAssetObject(setting(number), box.name.text(), box.x, cy + box.y, box.z, cyaw + box.yaw, 1.0f, 1.0f,
                         0x10283);
    }

    if (switchCell != nullptr) {
        const MazeCell& w = *switchCell;
        writeAssetObject(setting(36), "switch_000", w.x, w.y, w.z, w.yaw + kPi, 1.0f, 1.0f, 0x10a83);
        float dy = altAssets ? 1.0f : 0.0f;
        float dz = 9.45f;
        const MazeCell* target = nullptr;
        // State 1 puts the stopper at the exit, state 2 at the first cell in the walk with the
        // stopper bit. In other states, or with no such cell, the switch stands alone.
        if (f->switchState == 1) {
            target = x;
        } else if (f->switchState == 2) {
            for (std::int32_t column = 0; column < f->storedColumns && target == nullptr; ++column) {
                for (std::int32_t row = 0; row < f->storedRows && target == nullptr; ++row) {
                    const MazeCell* cell = f->cellAt(row, column);
                    if ((cell->extraFlags & MazeCellFlag::Stopper) != 0) {
                        target = cell;
                    }
                }
            }
            // On a group 27 chip the stopper moves up by 2 and inward, from 9.45 to 5.45 units
            // from the cell's centre.
            if (target != nullptr && target->chip != nullptr && target->chip->group == 27) {
                dy += 2.0f;
                dz -= 4.0f;
            }
        }
        if (target != nullptr) {
            float ox = 0.0f;
            float oz = dz;
            // With a target yaw of 0 the half turn carries (0, 9.45) to (0, -9.45), so the stopper
            // stands on the cell's negative z side.
            turn(ox, oz, target->yaw + kPi);
            const float yaw = target->yaw + kPi;
            writeAssetObject(setting(37), "stopper_000", target->x + ox, target->y + dy, target->z + oz, yaw, 1.0f,
                             1.0f, 0x10003);
            writeAssetObject(setting(38), "stopper_000b", target->x + ox, target->y + dy, target->z + oz, yaw, 1.0f,
                             1.0f, 0x10003);
        }
    }

    // Side k is -z, +x, +z, -x for k from 0 to 3. The side records and the sidesA bits use the
    // same numbering, so the orders must change together.
    const float sideX[4] = {0.0f, 12.0f, 0.0f, -12.0f};
    const float sideZ[4] = {-12.0f, 0.0f, 12.0f, 0.0f};
    for (std::int32_t column = 0; column < f->storedColumns; ++column) {
        for (std::int32_t row = 0; row < f->storedRows; ++row) {
            const MazeCell& cell = *f->cellAt(row, column);
            // Unlike the walks above, this one keeps chips of group 0, so their trap borders still
            // get collision.
            if (cell.chip == nullptr) {
                continue;
            }
            const std::int32_t shape = cell.chip->group;
            if ((shape == 19 || shape == 21) && table != nullptr) {
                // Every layout point of both kinds gets a piece: kind 1 uses setting 45 and kind 2
                // setting 60.
                for (const std::int32_t kind : {1, 2}) {
                    Zizuz::PArray<InfinityLayoutBlock> points;
                    table->getLayoutEntries(shape, kind, points);
                    for (const InfinityLayoutBlock& block : points) {
                        const MazeLayoutPoint point = mazeLayoutPoint(block, cell);
                        writeAssetObject(setting(kind == 1 ? 45 : 60), numberedName(MazeObjectName::collision),
                                         point.x, point.y, point.z, point.yaw + kPi, 1.0f, 1.0f, 0x10003);
                    }
                }
            }
            MazeLayoutPoint house{};
            if (shape == 19 && firstLayoutPoint(table, cell, 3, house)) {
                writeAssetObject(setting(54), "monshouse", house.x, house.y, house.z, house.yaw + kPi, 1.0f, 1.0f, 0);
            }
            for (std::uint32_t k = 0; k < 4; ++k) {
                if ((cell.sideRecords[k].flags & MazeSideRecord::kTrapBorder) == 0) {
                    continue;
                }
                const float u = borderLift(*cell.chip, k);
                // Odd sides lie along the x axis from the centre, so their pieces are turned by a
                // quarter to run along the cell's edge.
                writeAssetObject(setting(45), numberedName(MazeObjectName::collision), cell.x + sideX[k], cell.y + u,
                                 cell.z + sideZ[k], k % 2 == 1 ? Zizuz::Math::kHalfPi : 0.0f, 1.0f, 1.0f, 0x10003);
            }
        }
    }

    // The tables go by side and belong together: each rail offset is (-2, -8) turned by
    // floorYaw[k], and each railYaw is floorYaw[k] plus pi, left unwrapped past a full turn. For
    // side 1, 4.712389 gives (8, -2) and 7.853982.
    const float floorYaw[4] = {0.0f, 4.712389f, kPi, Zizuz::Math::kHalfPi};
    const float railX[4] = {-2.0f, 8.0f, 2.0f, -8.0f};
    const float railZ[4] = {-8.0f, -2.0f, 8.0f, 2.0f};
    const float railYaw[4] = {kPi, 7.853982f, 6.2831855f, 4.712389f};
    for (std::int32_t column = 0; column < f->storedColumns; ++column) {
        for (std::int32_t row = 0; row < f->storedRows; ++row) {
            // Not const, since a side with the switch mark receives the name of its bridge floor.
            // The chip is not checked, so a cell without one can still carry a bridge.
            MazeCell& cell = *f->cellAt(row, column);
            for (std::uint32_t k = 0; k < 4; ++k) {
                MazeSideRecord& side = cell.sideRecords[k];
                if ((side.flags & MazeSideRecord::kSwitchMark) == 0) {
                    continue;
                }
                (void)side.name.assign(numberedName(MazeObjectName::bridgeFloor));
                writeAssetObject(setting(41), name, cell.x, cell.y, cell.z, floorYaw[k], 1.0f, 1.0f, 0x10003);
                writeAssetObject(setting(39), numberedName(MazeObjectName::bridge), cell.x + railX[k], cell.y,
                                 cell.z + railZ[k], railYaw[k], 1.0f, 1.0f, 0x10a83);
            }
        }
    }
}
