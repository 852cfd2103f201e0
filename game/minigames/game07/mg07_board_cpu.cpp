// The CPU opponent and the tutorials' demonstrators: candidate placements
// scored on a copy of the well, a target chosen by level and style (not
// always the best), the walk there with a reaction delay, and when to spend
// the gauge.
#include <algorithm>

#include "framework/core/math_helpers.h"
#include "game/minigames/game07/mg07_board.h"

namespace {


// One row per cpuLevel 0 to 5. moveDelay and planCountdown count calls of stepCpuMovement,
// fastDropSpeed is written straight into the board's speed, and worse1 and worse2 are the
// percentages mg07WorseChance starts from.
struct LevelRow {
    std::int32_t moveDelay;
    // Calls skipped between two planning passes: with 1, planning runs on every second call; with
    // 0, on each call until a target is set.
    std::int32_t planCountdown;
    // Stops a planning pass after one simulated placement. An open well has 14 candidates (7
    // columns, 2 orientations), so such a level needs 14 passes before it can choose.
    bool onePerFrame;
    float fastDropSpeed;
    std::int32_t worse1;
    std::int32_t worse2;
};
constexpr LevelRow kLevels[6] = {
    {14, 1, true, 35.0f, 50, 30}, {12, 1, true, 40.0f, 25, 15}, {6, 1, false, 45.0f, 15, 10},
    {6, 1, false, 45.0f, 15, 10}, {0, 0, false, 80.0f, 10, 5},  {0, 0, false, 80.0f, 10, 5},
};

// Chances are percentages. garbageWeight is the points per garbage block destroyed; chainHeight,
// indexed by cpuLevel, is the points per row by which a chain brings down the height of the lowest
// column.
struct StyleRow {
    std::int32_t replaceChance;
    std::int32_t switchChance;
    std::int32_t attackChance;
    std::int32_t garbageWeight;
    std::int32_t chainHeight[6];
};
constexpr StyleRow kStyles[3] = {
    {10, 0, 12, 90, {1, 3, 5, 5, 5, 5}},
    {50, 10, 10, 80, {3, 5, 7, 7, 7, 7}},
    {90, 15, 7, 70, {5, 7, 9, 9, 9, 9}},
};

// Bonus for each group by chain step; the fifth step and later ones use 75. Three blocks in the
// first step and four in the second give 3 + 0 + 4 + 10 = 17.
constexpr std::int32_t kChainScore[5] = {0, 10, 25, 45, 75};

// The scripted placements of the demonstrations (column, swap), kinds 4-7.
struct DemoEntry {
    std::int32_t column;
    bool swap;
};
// The first index is controllerKind - 4, the second demoStep, so each row must hold kDemoSteps
// entries.
constexpr DemoEntry kDemo[4][10] = {
    {{1, false}, {4, false}, {4, true}, {2, true}, {3, true}, {0, true}, {6, false}, {2, false}, {3, false}, {4, false}},
    {{0, false}, {2, true}, {1, false}, {2, true}, {1, false}, {0, true}, {4, false}, {6, true}, {3, true}, {1, true}},
    {{5, false}, {4, true}, {4, true}, {3, true}, {3, true}, {0, false}, {6, false}, {2, false}, {3, false}, {4, false}},
    {{2, false}, {3, false}, {1, false}, {3, true}, {6, true}, {2, true}, {3, false}, {6, true}, {2, true}, {1, false}},
};

// A percentage of zero or less never succeeds, so callers may subtract from a chance without
// clamping it.
std::int32_t chance(std::int32_t percent) { return static_cast<std::int32_t>(randomIntRange(0, 100)) < percent; }

}  // namespace

std::int32_t mg07WorseChance(std::int32_t level, std::int32_t style, std::int32_t speedLevel, bool second) {
    const LevelRow& row = kLevels[std::clamp(level, 0, 5)];
    std::int32_t value = second ? row.worse2 : row.worse1;
    // Only levels 0 to 3 with style 0 or 1 grow more careless as the speed level rises: level 1,
    // style 0 at speed level 3 gives 25 + 2 * 3 = 31 for P1.
    if (level <= 3) {
        if (style == 0) {
            value += 2 * speedLevel;
        } else if (style == 1) {
            value += speedLevel;
        }
    }
    return value;
}

// Levels 2 and up start from 100. At level 0, style 1, speed level 3 the result is 4 * 5 - 3 = 17,
// and 8 with an alternative pending, since the halving truncates.
std::int32_t mg07FastDropChance(std::int32_t level, std::int32_t style, std::int32_t speedLevel, bool alternative) {
    std::int32_t value = 100;
    if (level == 0) {
        value = (5 - style) * 5 - speedLevel;
    } else if (level == 1) {
        value = (5 - style) * 10 - speedLevel;
    }
    if (alternative && style != 0) {
        value /= 2;
    }
    return value;
}

// Truncation can wipe out a small score: 9 at height 10 becomes 0, which chooseTarget then treats
// as no useful placement.
std::int32_t mg07HeightFactor(std::int32_t score, std::int32_t h) {
    const auto scaled = [score](float factor) { return static_cast<std::int32_t>(static_cast<float>(score) * factor); };
    if (h >= 11) {
        return 0;
    }
    switch (h) {
        case 10:
            return scaled(0.1f);
        case 9:
            return scaled(0.2f);
        case 8:
            return scaled(0.3f);
        case 7:
            return scaled(0.5f);
        default:
            return score;
    }
}

// Prepares the planning: finds the columns the pair can reach, marks the others as done and clears
// the scores. It must run on the settled well before evaluatePlacement, which relies on the -1
// entries.
void Mg07Board::resetEvaluation() {
    for (bool& b : blocked) {
        b = false;
    }
    // A column 12 high fills the visible well and walls off everything beyond it as seen from the
    // spawn column. The innermost wall is tested first because it closes the most columns. Column
    // 3 itself is never blocked.
    if (columnHeight(2) >= 12) {
        blocked[0] = blocked[1] = blocked[2] = true;
    } else if (columnHeight(1) >= 12) {
        blocked[0] = blocked[1] = true;
    } else if (columnHeight(0) >= 12) {
        blocked[0] = true;
    }
    if (columnHeight(4) >= 12) {
        blocked[4] = blocked[5] = blocked[6] = true;
    } else if (columnHeight(5) >= 12) {
        blocked[5] = blocked[6] = true;
    } else if (columnHeight(6) >= 12) {
        blocked[6] = true;
    }
    for (std::int32_t column = 0; column < kColumns; ++column) {
        // Blocked columns count as tried, otherwise the planning would wait for them before
        // choosing.
        tried[column][0] = tried[column][1] = blocked[column] ? 1 : 0;
    }
    dangerCount = 0;
    // Counts the blocks standing higher than four rows from the floor, at most 84. The opposing
    // CPU reads this in stepCpuSkill to set its attack threshold.
    for (std::int32_t row = 0; row < 12; ++row) {
        for (const Mg07Cell& cell : grid[row]) {
            dangerCount += cell.kind != 0 ? 1 : 0;
        }
    }
    for (auto& row : evaluation) {
        for (std::int32_t column = 0; column < kColumns; ++column) {
            row[column] = Evaluation{blocked[column] ? -1 : 0, 0};
        }
    }
}

// Plays the pair out on a local copy of the well: drop, chains, then a score weighed by the
// resulting height. r is the row where the lower block lands, and o = 1 puts the top block
// underneath. The real grid is untouched, but work, groupCount, chainCounter and the group cells
// are overwritten, so no real search may depend on them across this call.
void Mg07Board::evaluatePlacement(std::int32_t r, std::int32_t c, std::int32_t o) {
    if (r < 0 || r >= kRows || c < 0 || c >= kColumns) {
        return;
    }
    Evaluation& entry = evaluation[r][c];
    if (entry.score == -1) {
        return;
    }
    // With an empty cell below, the pair would not rest here, so the place scores 0 and still
    // counts as tried.
    if (kindAt(c, r + 1) == 0) {
        entry = Evaluation{};
        tried[c][o] = 1;
        return;
    }
    // Every copy of a grid counts towards the planning's statistic.
    const auto copy = [this](Grid& to, const Grid& from) {
        copyGrid(to, from);
        ++gridCopies;
    };
    Grid b;
    copy(b, grid);
    std::int32_t m0 = 0;
    (void)findColumnExtreme(b, true, &m0);

    // Gauge hundreds less one, at least 1: a gauge of 450 gives 3. Against an opponent at 650 the
    // difference is 6 - 3 = 3, so a spawn column 9 high already reaches the limit of 12.
    const std::int32_t ownLevel = std::max(gauge / 100 - 1, 1);
    const std::int32_t opponentLevel = opponent != nullptr ? opponent->gauge / 100 : 0;
    bool dangerBefore = false;
    if (cpuLevel >= 1) {
        dangerBefore = opponentLevel - ownLevel + columnHeight(b, kSpawnColumn) >= 12;
    }

    const Mg07Cell& lower = o == 0 ? bottom : top;
    const Mg07Cell& upper = o == 0 ? top : bottom;
    // The pair enters in the two top rows and settle brings it down. Its vanishing flags are
    // cleared because the flood fill uses that field as its visit mark.
    b[1][c] = lower;
    b[0][c] = upper;
    b[1][c].vanishing = b[0][c].vanishing = 0;
    settle(b);

    // Base score: the landing block and the one above it each touching
    // their colour.
    std::int32_t base = 0;
    copy(work, b);
    // The count starts at 1 for the starting cell itself, as floodCount adds only the cells that
    // join it.
    groupCount = 1;
    m_groupCellCount = 0;
    if (b[r][c].kind >= 1 && b[r][c].kind <= 4) {
        floodCount(r, c, b[r][c].kind);
        base += groupCount >= 2 ? 1 : 0;
    }
    if (r > 0 && b[r - 1][c].kind >= 1 && b[r - 1][c].kind <= 4) {
        groupCount = 1;
        m_groupCellCount = 0;
        floodCount(r - 1, c, b[r - 1][c].kind);
        base += groupCount >= 2 ? 1 : 0;
    }

    // The chains the placement sets off.
    std::int32_t sum = 0;
    std::int32_t k = 0;
    std::int32_t garbage = 0;
    // The limit is only a ceiling; the loop normally ends at the first pass in which nothing
    // vanishes.
    for (std::int32_t pass = 0; pass < kRows * kColumns; ++pass) {
        bool vanished = false;
        for (std::int32_t row = kFirstVisibleRow; row < kRows; ++row) {
            for (std::int32_t column = 0; column < kColumns; ++column) {
                const std::int32_t colour = b[row][column].kind;
                if (colour < 1 || colour > 4) {
                    continue;
                }
                // Each search needs a fresh copy, since the previous one left visit marks and b
                // changes as groups are removed.
                copy(work, b);
                groupCount = 1;
                m_groupCellCount = 0;
                floodCount(row, column, colour);
                if (groupCount < 3) {
                    continue;
                }
                vanished = true;
                // Groups found in the same pass share one chain step, because k rises only after
                // the whole well has been scanned.
                sum += groupCount + kChainScore[std::min(k, 4)];
                for (std::int32_t n = 0; n < m_groupCellCount; ++n) {
                    b[m_groupCells[n][0]][m_groupCells[n][1]] = Mg07Cell{};
                }
                for (std::int32_t n = 0; n < m_groupCellCount; ++n) {
                    const std::int32_t gr = m_groupCells[n][0];
                    const std::int32_t gc = m_groupCells[n][1];
                    const std::int32_t around[4][2] = {{gr + 1, gc}, {gr - 1, gc}, {gr, gc + 1}, {gr, gc - 1}};
                    for (const auto& at : around) {
                        if (at[0] >= 0 && at[0] < kRows && at[1] >= 0 && at[1] < kColumns && b[at[0]][at[1]].kind == 5) {
                            // Emptying the block at once keeps garbage that touches several cells
                            // of the group from being counted twice.
                            b[at[0]][at[1]] = Mg07Cell{};
                            ++garbage;
                        }
                    }
                }
            }
        }
        if (!vanished) {
            break;
        }
        ++k;
        settle(b);
    }
    std::int32_t m1 = 0;
    (void)findColumnExtreme(b, true, &m1);

    std::int32_t score = base;
    if (k > 0) {
        // A chain replaces the base score instead of adding to it. Three blocks plus one garbage
        // block under style 1 give 3 + 2 + 80 = 85; if the lowest column also drops one row at
        // level 2, 7 more make 92.
        score = sum + 2 + garbage * kStyles[cpuStyle].garbageWeight;
        if (m1 < m0) {
            score += kStyles[cpuStyle].chainHeight[cpuLevel] * (m0 - m1);
        }
    }
    const std::int32_t h = columnHeight(b, kSpawnColumn);
    score = mg07HeightFactor(score, h);
    // Rejects only a placement that newly crosses the limit. If the well was over it beforehand,
    // zeroing would make all choices equal and hide the ones that help.
    if (cpuLevel >= 1 && !dangerBefore && opponentLevel - ownLevel + h >= 12) {
        score = 0;
    }
    chainCounter = 0;
    groupCount = 0;

    // A tie is settled at random, so between two equally good orientations the one tried first
    // does not always win.
    if (score > entry.score || (score == entry.score && randomIntRange(0, 2) == 0)) {
        entry = Evaluation{score, o};
    }
    tried[c][o] = 1;
}

// Aims at a random open, unblocked column in the deepest visible row that has one. The search
// starts at a random column and wraps round: from 5 it tries 5, 6, 0, 1 and so on.
void Mg07Board::setFallbackTarget() {
    std::int32_t lowestRow = -1;
    for (std::int32_t row = kRows - 1; row >= kFirstVisibleRow && lowestRow < 0; --row) {
        for (std::int32_t column = 0; column < kColumns; ++column) {
            if (!blocked[column] && grid[row][column].kind == 0) {
                lowestRow = row;
                break;
            }
        }
    }
    const bool wasSet = target.isSet();
    if (lowestRow >= 0) {
        const auto first = static_cast<std::int32_t>(randomIntRange(0, 7));
        for (std::int32_t n = 0; n < kColumns; ++n) {
            const std::int32_t column = (first + n) % kColumns;
            if (!blocked[column] && grid[lowestRow][column].kind == 0) {
                target = Mg07Target{column, lowestRow, 0, 0};
                return;
            }
        }
    }
    // Reached when no visible cell is open. A target chosen earlier is kept; otherwise the spawn
    // column is used, so a target always exists afterwards.
    if (!wasSet) {
        target = Mg07Target{kSpawnColumn, 15 - columnHeight(kSpawnColumn), 0, 0};
    }
}

// Turns the scores into a target, and for some draws an alternative that stepCpuMovement may
// switch to later. Which candidate wins depends on level, style and chance.
void Mg07Board::chooseTarget() {
    for (auto& flags : tried) {
        flags[0] = flags[1] = 0;
    }
    std::int32_t best = 0;
    Mg07Target t1;
    Mg07Target t2;
    Mg07Target t3;
    Mg07Target z;
    std::int32_t lowest = 999;
    for (std::int32_t row = kFirstVisibleRow; row < kRows; ++row) {
        for (std::int32_t column = 0; column < kColumns; ++column) {
            const Evaluation& entry = evaluation[row][column];
            const bool higher = entry.score > best;
            const bool replace = !higher && entry.score == best && best > 0 && t1.isSet() && row > t1.row &&
                                 chance(kStyles[cpuStyle].replaceChance);
            if (higher || replace) {
                // t2 and t3 are former leaders, not the true second and third best. Scores met in
                // the order 5, 12, 9, 20 leave t1 = 20, t2 = 12 and t3 = 5; the 9 is never kept.
                t3 = t2;
                t2 = t1;
                t1 = Mg07Target{column, row, entry.orientation, entry.score};
                best = entry.score;
            }
            // Cells that were never evaluated hold 0 after resetEvaluation, so z ends at 0 or
            // below and choosing it leads to the fallback target.
            if (entry.score < lowest) {
                lowest = entry.score;
                z = Mg07Target{column, row, entry.orientation, entry.score};
            }
        }
    }
    const auto r = static_cast<std::int32_t>(randomIntRange(0, 100));
    alternative = Mg07Target{};
    alternativePending = false;
    const std::int32_t p1 = mg07WorseChance(cpuLevel, cpuStyle, speedLevel, false);
    const std::int32_t p2 = mg07WorseChance(cpuLevel, cpuStyle, speedLevel, true);
    Mg07Target chosen = t1;
    // With three leaders found, level 0 never takes the best one. At style 2 a draw below 50 picks
    // z, 50 to 79 picks t3 and the rest t2.
    if (cpuLevel == 0 && z.isSet() && t2.isSet() && t3.isSet()) {
        if (r < p1) {
            chosen = z;
            alternative = t3;
        } else if (r < p1 + p2) {
            chosen = t3;
            alternative = z;
        } else {
            chosen = t2;
            alternative = t3;
        }
    } else if (cpuLevel != 0 && t2.isSet() && t3.isSet()) {
        // Other levels keep the best target unless the draw falls below p1 + p2: at level 4 that
        // is below 10 for t3 and 10 to 14 for t2.
        if (r < p1) {
            chosen = t3;
            alternative = t2;
        } else if (r < p1 + p2) {
            chosen = t2;
            alternative = t1;
        }
    }
    alternativePending = alternative.isSet();
    target = chosen;
    if (!target.isSet() || target.score <= 0) {
        setFallbackTarget();
    }
    if (target.orientation == 1) {
        swapWish = true;
    }
}

// Decides whether to spend the gauge, first on defence, then on attack. Both the real and the
// displayed gauge must have reached 100. Returns true when a skill fired, and stepCpu then leaves
// the pair alone for that frame.
bool Mg07Board::stepCpuSkill() {
    if (isSolo() || state == Mg07BoardState::Ready || state == Mg07BoardState::Over || game == nullptr ||
        game->freezeTimer != 0 || gauge < 100 || displayedGauge < 100) {
        return false;
    }
    const auto r = static_cast<std::int32_t>(randomIntRange(0, 100));
    bool use = false;
    bool defence = false;
    const std::int32_t h3 = columnHeight(kSpawnColumn);
    if (cpuLevel >= 1 && h3 >= 12) {
        // Levels 1 to 3 defend only if it brings the column to 11 or less: at height 13 a gauge of
        // 350 does (13 - 2), one of 250 does not (13 - 1). Levels 4 and 5 defend regardless.
        if (cpuLevel >= 4 || h3 - std::max(gauge / 100 - 1, 1) <= 11) {
            use = defence = true;
        }
    }
    if (pendingRise + h3 < 12 || cpuStyle == 0) {
        std::int32_t threshold = 0;
        if (gauge >= 600 && !defence && cpuStyle == 0) {
            threshold = 600;
        } else {
            const std::int32_t o = opponent != nullptr ? opponent->dangerCount : 0;
            if (defence) {
                // Only style 0 can get here with a defence planned, and only a gauge of 999 can
                // turn it into an attack.
                threshold = 999;
            } else if (o > 27) {
                // For style 1 the threshold is 500 while the opponent's dangerCount is up to 27,
                // 400 from 28 to 55, and 999 from 56.
                threshold = o < 56 ? 300 + 100 * cpuStyle : 999;
            } else {
                threshold = 400 + 100 * cpuStyle;
            }
        }
        if (gauge >= threshold && r < kStyles[cpuStyle].attackChance) {
            use = true;
            defence = false;
            const std::int32_t opponentGauge = opponent != nullptr ? opponent->gauge : 0;
            // Styles 1 and 2 hold back against an opponent with a larger, high gauge, though the
            // check that follows may still fire.
            if ((cpuStyle == 1 && opponentGauge >= 700 && opponentGauge > gauge) ||
                (cpuStyle == 2 && opponentGauge >= 600 && opponentGauge > gauge)) {
                use = false;
            }
        }
        // No draw is needed here: with the opponent's spawn column 9 high, a gauge of 400 is
        // enough, since 4 > 12 - 9.
        if (!use && cpuLevel >= 1 && opponent != nullptr && opponent->state == Mg07BoardState::Control &&
            gauge / 100 > 12 - opponent->columnHeight(kSpawnColumn)) {
            use = true;
            defence = false;
        }
    }
    if (!use) {
        return false;
    }
    fireSkill(defence);
    return true;
}

// One frame of steering: find a target, perhaps switch to the alternative, make at most one action
// when the delay allows, then let the pair fall. The accumulator is stepped first because the
// sideways test needs to know whether the pair drops this frame.
void Mg07Board::stepCpuMovement(bool demo) {
    const LevelRow& level = kLevels[cpuLevel];
    const bool stepsDown = stepAccumulator();
    if (!target.isSet()) {
        if (demo) {
            if (demoStep < kDemoSteps) {
                const DemoEntry& entry = kDemo[std::clamp(controllerKind - 4, 0, 3)][demoStep];
                ++demoStep;
                // 15 minus the height is the landing row: 15 for an empty column, 4 for one 11
                // high.
                target = Mg07Target{entry.column, 15 - columnHeight(entry.column), entry.swap ? 1 : 0, 0};
                swapWish = entry.swap;
            } else {
                target = Mg07Target{kSpawnColumn, 15 - columnHeight(kSpawnColumn), 0, 0};
            }
        } else {
            if (planCountdown < 1) {
                planCountdown = level.planCountdown;
                bool done = false;
                for (std::int32_t column = 0; column < kColumns && !done; ++column) {
                    for (std::int32_t o = 0; o < 2 && !done; ++o) {
                        const std::int32_t row = 15 - columnHeight(column);
                        if (kindAt(column, row) == 0 && tried[column][o] == 0) {
                            evaluatePlacement(row, column, o);
                            done = level.onePerFrame;
                        } else {
                            // A full column (no landing cell in the well) counts
                            // as tried too, so planning always ends.
                            tried[column][o] = 1;
                        }
                    }
                }
            } else {
                --planCountdown;
            }
            // The target is chosen in the same call that tries the last candidate, so levels 4 and
            // 5 plan and choose within one frame.
            bool all = true;
            for (const auto& flags : tried) {
                all = all && flags[0] != 0 && flags[1] != 0;
            }
            if (all) {
                chooseTarget();
            }
        }
    }
    if (target.isSet() && alternativePending) {
        // Drawn on every call while an alternative is pending; style 0 has a chance of 0 and never
        // switches.
        if (chance(kStyles[cpuStyle].switchChance)) {
            target = alternative;
            swapWish = alternative.orientation == 1;
            // Orientations refer to the pair as it was planned. Once swapped, the pair already
            // matches orientation 1, so the wish is inverted.
            if (swappedThisPair) {
                swapWish = !swapWish;
            }
            alternative = Mg07Target{};
            alternativePending = false;
        }
    }
    std::int32_t aimed = -1;
    std::int32_t aimedRow = pairRow;
    if (cpuMoveDelay < 1) {
        if (target.isSet() && inputAllowed) {
            // Order of actions: reach the column, then swap, and only then drop fast.
            if (target.column != pairColumn) {
                aimed = pairColumn + (target.column < pairColumn ? -1 : 1);
                // Past half a row, or when stepping down this frame, the pair is about to occupy
                // the next row, so that row must be free in the neighbouring column.
                aimedRow = accumulator > 0.5f || stepsDown ? pairRow + 1 : pairRow;
                if (game != nullptr) {
                    game->playSe(Mg07Se::kMove);
                }
            } else if (!swapWish) {
                if (pairRow < target.row) {
                    if (chance(mg07FastDropChance(cpuLevel, cpuStyle, speedLevel, alternativePending))) {
                        speed = level.fastDropSpeed;
                    }
                } else {
                    speed = baseSpeed;
                }
            } else {
                std::swap(bottom, top);
                swapOffset = -64.0f;
                swapWish = false;
                swappedThisPair = true;
                if (game != nullptr) {
                    game->playSe(Mg07Se::kSwap);
                }
            }
        }
        // The delay restarts even when nothing was done. A value of 14 allows one action every 15
        // calls, 0 one on each call.
        cpuMoveDelay = level.moveDelay;
    } else {
        --cpuMoveDelay;
    }
    if (aimed >= 0) {
        if (kindAt(aimed, aimedRow) == 0) {
            pairColumn = aimed;
        } else {
            // The way is barred, so the CPU settles for the column it is in; a pending swap is
            // still carried out there.
            target.column = pairColumn;
            target.row = std::max(15 - columnHeight(pairColumn), kFirstVisibleRow);
        }
    }
    stepDown(stepsDown, false);
}

// The skill check comes before the state test, so a skill may also fire while blocks resolve, fall
// or rise.
void Mg07Board::stepCpu() {
    if (stepCpuSkill() || state != Mg07BoardState::Control) {
        return;
    }
    stepCpuMovement(false);
}

// Kind 4 attacks at a full displayed gauge. Kind 6 defends once four scripted placements have been
// taken and 100 is displayed, and otherwise attacks from 500. The other kinds only place pairs.
void Mg07Board::stepDemo() {
    if (state != Mg07BoardState::Ready && state != Mg07BoardState::Over && game != nullptr && game->freezeTimer == 0) {
        bool fire = false;
        bool defence = false;
        if (controllerKind == 4) {
            fire = displayedGauge >= 999;
        } else if (controllerKind == 6) {
            if (demoStep == 4 && displayedGauge >= 100) {
                fire = defence = true;
            } else if (displayedGauge >= 500) {
                fire = true;
            }
        }
        if (fire) {
            fireSkill(defence);
            return;
        }
    }
    if (state == Mg07BoardState::Control) {
        stepCpuMovement(true);
    }
}
