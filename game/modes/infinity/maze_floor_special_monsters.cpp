// The floor's special monsters (group 3, elites, groups 4 and 5), placed by
// the floor's budgets in room cells far from each other.
#include "game/modes/infinity/maze_floor.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/rand_mgr.h"
#include "game/tables/maze_make_data_table.h"

namespace {

// Spends what is left of three special monster budgets, one unit a round: group 3 first, then
// elites, then groups 4 and 5. A round gathers room cells, draws one by weight and hands the
// points of one of its sets to placeMonster until one turns out special. The budgets in counters
// fall on such a success, while local copies fall every round, so the loop ends even when nothing
// can be placed. A success also goes through markOccupied, which recomputes a weight that later
// rounds multiply in. In phase 1 a failed round for groups 4 and 5 may repick an already placed
// monster instead.
enum class Turn { group3, elite, group45 };

bool listed(const Zizuz::PArray<std::int32_t>& shapes, std::int32_t shape) {
    for (std::int32_t s : shapes) {
        if (s == shape) {
            return true;
        }
    }
    return false;
}

// Counts the whole set, so with space for two more monsters a set of three points is refused
// rather than cut short.
bool fits(const MazeFloor& floor, const MazePointSet& set) {
    return floor.monsters.count() + set.count <= MazeFloor::kMostMonsters;
}

bool hasSize(const MazePointSet& set, float sizeValue) {
    for (std::uint32_t n = 0; n < set.count; ++n) {
        // The exact float comparison works because the sizes asked for, 2 and 4, have exact float
        // values.
        if (set.points[n].w == sizeValue) {
            return true;
        }
    }
    return false;
}

std::int32_t manhattan(const MazeCell& a, const MazeCell& b) {
    // Both sides are made signed before subtracting, so the difference can go below zero. Cells
    // (1, 2) and (3, 1) give 2 + 1 = 3, just enough for the spacing rule in placeSpecialMonsters.
    const std::int32_t dr = static_cast<std::int32_t>(a.row) - static_cast<std::int32_t>(b.row);
    const std::int32_t dc = static_cast<std::int32_t>(a.column) - static_cast<std::int32_t>(b.column);
    return (dr < 0 ? -dr : dr) + (dc < 0 ? -dc : dc);
}

void lower(std::uint8_t& budget) {
    // Stops at zero, since an unsigned byte would wrap to 255 and keep the placement loop running
    // for hundreds of rounds.
    if (budget > 0) {
        --budget;
    }
}

}  // namespace

void MazeFloor::placeSpecialMonsters(RandMgr* stream, const Zizuz::PArray<std::int32_t>& allowedShapes,
                                     const Zizuz::PArray<std::int32_t>& excludedShapes, std::uint32_t phase) {
    if (owner == nullptr || stream == nullptr) {
        return;
    }
    // These are copies because monsters already on the floor are taken off them below, which must
    // not change counters.
    std::uint8_t b3 = counters[group3Budget];
    std::uint8_t b2 = counters[eliteBudget];
    std::uint8_t b45 = counters[group45Budget];
    if (b3 == 0 && b2 == 0 && b45 == 0) {
        return;
    }
    const MonsterTable& roster = owner->monsterTable;
    Zizuz::PArray<std::uint32_t> convertible;
    for (std::uint32_t n = 0; n < monsters.count(); ++n) {
        const MazeMonsterPlacement& placed = monsters[n];
        // A group 2 monster uses up a unit of the elite budget: with a budget of 2 and one such
        // monster already placed, one elite round remains.
        if (placed.group == 2) {
            lower(b2);
        } else if (placed.group == 3) {
            lower(b3);
        } else if (placed.group == 4 || placed.group == 5) {
            lower(b45);
        } else if (phase == 1) {
            const MonsterEntry* entry = roster.tableEntry(placed.group, placed.entry);
            // Indexes are kept instead of pointers, because monsters can grow while the rounds
            // run.
            if (entry != nullptr && sizeClassOfType(entry->row->attr1) <= 1) {
                (void)convertible.pushBack(n);
            }
        }
    }
    Zizuz::PArray<MazeCell*> chosenCells;
    while (b3 > 0 || b2 > 0 || b45 > 0) {
        // The end of the round tests the budgets in this same order, so the unit it takes off
        // belongs to this turn. Change both places together.
        const Turn turn = b3 > 0 ? Turn::group3 : b2 > 0 ? Turn::elite : Turn::group45;
        MazePickList<MazeCell*> lists[2];
        for (std::uint32_t pass = 0; pass < 2; ++pass) {
            // The second pass runs only when the first put nothing in lists[0]. It drops the
            // allowedShapes demand for elites, while excludedShapes still holds.
            if (pass == 1 && lists[0].count() != 0) {
                break;
            }
            for (std::int32_t column = 0; column < columns; ++column) {
                for (std::int32_t row = 0; row < rows; ++row) {
                    MazeCell* cell = cellAt(row, column);
                    if (cell == nullptr || cell->isFiller != 0 || cell->chip == nullptr ||
                        (cell->chip->flags & MazeChipFlag::Corridor) != 0 || cell->chip->monsterSets.count() == 0 ||
                        occupiedCells.contains(cell)) {
                        continue;
                    }
                    bool far = true;
                    for (const MazeCell* other : chosenCells) {
                        // Compares with the cells chosen in this call only; before the first
                        // success there are none and far stays true.
                        far = far && manhattan(*cell, *other) >= 3;
                    }
                    if (!far) {
                        continue;
                    }
                    if (turn == Turn::elite) {
                        const std::int32_t shape = cell->chip->group;
                        if ((pass == 0 && allowedShapes.count() != 0 && !listed(allowedShapes, shape)) ||
                            listed(excludedShapes, shape)) {
                            continue;
                        }
                    }
                    const float opens = static_cast<float>(cell->openCount());
                    // Groups 4 and 5 make no size demand, so a cell enters by its openings alone.
                    // Whether one of its sets still fits is settled after the draw.
                    if (turn == Turn::group45) {
                        (void)lists[0].add(cell, opens);
                        continue;
                    }
                    bool big = false;
                    bool middle = false;
                    for (const MazePointSet& set : cell->chip->monsterSets) {
                        if (fits(*this, set)) {
                            big = big || hasSize(set, 4.0f);
                            middle = middle || hasSize(set, 2.0f);
                        }
                    }
                    float weight = 1.0f;
                    // The factors multiply, so a single zero brings the whole product to zero.
                    for (float factor : cell->weights) {
                        weight *= factor;
                    }
                    if (turn == Turn::elite) {
                        weight *= opens;
                    }
                    // A cell whose fitting sets offer both sizes goes into both lists.
                    if (big) {
                        (void)lists[0].add(cell, weight);
                    }
                    if (middle) {
                        (void)lists[1].add(cell, weight);
                    }
                }
            }
        }
        bool placedSpecial = false;
        // Cells with a size 4 set are tried first. The size 2 list gets its turn when that list is
        // empty or its drawn cell yielded no special monster.
        for (std::uint32_t l = lists[0].count() != 0 ? 0u : 1u; l < 2 && !placedSpecial; ++l) {
            if (lists[l].count() == 0) {
                continue;
            }
            MazeCell* cell = lists[l].items[MazePickList<MazeCell*>::pickIndex(lists[l].weights, stream)];
            Zizuz::PArray<std::uint32_t> usable;
            for (std::uint32_t s = 0; s < cell->chip->monsterSets.count(); ++s) {
                const MazePointSet& set = cell->chip->monsterSets[s];
                // The fit is tested again because a failed try from the first list may have added
                // monsters since the cells were gathered.
                if (fits(*this, set) && (turn == Turn::group45 || hasSize(set, 4.0f) || hasSize(set, 2.0f))) {
                    (void)usable.pushBack(s);
                }
            }
            // This also keeps the remainder below from dividing by zero.
            if (usable.count() == 0) {
                continue;
            }
            const MazePointSet& set = cell->chip->monsterSets[usable[stream->next() % usable.count()]];
            for (std::uint32_t p = set.count; p-- > 0;) {
                bool special = false;
                // Once one point holds the special monster, the points left in the set are placed
                // with all three flags off, so a round spends at most one unit of counters.
                if (placedSpecial) {
                    (void)placeMonster(stream, set.points[p], *cell, false, false, false, nullptr);
                    continue;
                }
                (void)placeMonster(stream, set.points[p], *cell, turn == Turn::elite, turn == Turn::group3,
                                   turn == Turn::group45, &special);
                if (special) {
                    placedSpecial = true;
                    lower(counters[turn == Turn::group3 ? group3Budget
                                   : turn == Turn::elite ? eliteBudget
                                                         : group45Budget]);
                }
            }
            if (placedSpecial) {
                (void)chosenCells.pushBack(cell);
                markOccupied(cell);
                cell->attributes |= MazeCellFlag::Used;
            }
        }
        if (!placedSpecial && turn == Turn::group45 && phase == 1 && convertible.count() != 0) {
            MazeMonsterPlacement& target = monsters[convertible[stream->next() % convertible.count()]];
            // Picking into a copy leaves the placed monster as it was when pickMonster fails.
            MazeMonsterPlacement trial = target;
            std::uint8_t entry = 0;
            std::int32_t sizeClass = 0;
            if (pickMonster(stream, 0, 0, trial, entry, sizeClass, false)) {
                target.group = trial.group;
                target.entry = entry;
                target.sizeClass = sizeClass;
                target.sizeMask = 1;
            }
        }
        if (b3 > 0) {
            --b3;
        } else if (b2 > 0) {
            --b2;
        } else {
            --b45;
        }
    }
}
