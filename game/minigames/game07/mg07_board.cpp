// The well's rules: reset, the frame's clocks and state machine, landing,
// the match scan with its chains, falls and the collapse of a losing board.
#include "game/minigames/game07/mg07_board.h"

#include <algorithm>
#include <cstring>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"

namespace {

// Steps a piece of debris flies before stepState sets its gravity to 0, which marks it as stopped.
constexpr std::int32_t kDebrisFrames = 90;

// Gauge and chain bonus of a clearing by the chain counter before it.
struct ChainBonus {
    // Added for each group found in a scan, on top of one point of gauge for each of its blocks.
    std::int32_t gauge;
    std::int32_t bonus;
};
// Indexed with the counter before resolve raises it, held at 4. The first clearing reads entry 0
// and earns nothing extra, the third reads entry 2 for 25 gauge and 200 points, and from the fifth
// on it stays at 75 and 1000.
constexpr ChainBonus kChainBonus[5] = {{0, 0}, {10, 100}, {25, 200}, {45, 500}, {75, 1000}};

// A displayed value's step towards its value: a sixtieth of the gap plus
// one, at most 3, never past it.
std::int32_t follow(std::int32_t shown, std::int32_t value) {
    // A gap of 59 gives a step of 1, 60 gives 2, and 120 or more gives 3. With no gap the step is
    // still 1, but the max in the last line holds the result at the value.
    const std::int32_t gap = value > shown ? value - shown : shown - value;
    const std::int32_t stepSize = std::min(gap / 60 + 1, 3);
    if (value > shown) {
        return std::min(shown + stepSize, value);
    }
    return std::max(shown - stepSize, value);
}

}  // namespace

// Values out of range are logged and clamped, not refused: level 7 with style -1 becomes 5 and 0.
void Mg07Board::setCharacter(std::uint16_t id, std::int32_t level, std::int32_t style) {
    characterId = id;
    if (level < 0 || level > 5 || style < 0 || style > 2) {
        frameworkLog(1, "Mg07Board: character %u has CPU level %d and style %d; taken as %d and %d\n",
                     static_cast<unsigned>(id), static_cast<int>(level), static_cast<int>(style),
                     static_cast<int>(std::clamp(level, 0, 5)), static_cast<int>(std::clamp(style, 0, 2)));
    }
    cpuLevel = std::clamp(level, 0, 5);
    cpuStyle = std::clamp(style, 0, 2);
}

// Hashes a running counter into a colour from 1 to 4: counter 0 gives 1, counter 1 gives 346 % 4 +
// 1 = 3. The counter wraps after 254, so the colours repeat after 255 draws, and two boards with
// equal counters draw the same order. The product is unsigned, so its overflow simply wraps.
std::int32_t Mg07Board::drawColour() {
    const std::uint32_t s = sequenceA;
    sequenceA = (s + 1) % 255;
    return static_cast<std::int32_t>(((s * 22695477u) >> 16) % 4 + 1);
}

// Works like drawColour but yields 14 to 20: counter 1 gives 346 % 7 + 14 = 17. It has its own
// counter, so that garbage does not shift the order of the colours.
std::int32_t Mg07Board::drawGarbageCountdown() {
    const std::uint32_t s = sequenceB;
    sequenceB = (s + 1) % 255;
    return static_cast<std::int32_t>((((s * 22695477u) >> 16) & 0x7fff) % 7 + 14);
}

// The solo board lies 382 right of the versus left one, the same distance stepClocks adds to the
// gauge effect.
float Mg07Board::baseX() const {
    if (isSolo()) {
        return 715.0f;
    }
    return side() == 0 ? 333.0f : 1098.0f;
}

// Brings the board to Ready for a new round. sequenceA and sequenceB are not reset here, so the
// queue continues from wherever the counters stand. With stateDuration at 0, Ready ends on the
// first step unless a longer time is set afterwards.
void Mg07Board::reset(std::int32_t kind, Mg07Board* opponentBoard) {
    copyGrid(grid, Grid{});
    copyGrid(work, Grid{});
    clearQuads();
    std::memset(tried, 0, sizeof tried);
    for (auto& row : evaluation) {
        for (Evaluation& entry : row) {
            entry = Evaluation{};
        }
    }
    target = Mg07Target{};
    alternative = Mg07Target{};
    alternativePending = false;
    swappedThisPair = false;
    swapWish = false;
    dangerCount = 0;
    for (Mg07ChainPopup& popup : popups) {
        popup = Mg07ChainPopup{};
    }
    for (Mg07Orb& orb : orbs) {
        orb = Mg07Orb{};
    }
    for (auto& row : debris) {
        for (Mg07Debris& d : row) {
            d = Mg07Debris{};
        }
    }

    controllerKind = kind;
    opponent = opponentBoard;
    speedLevel = 0;
    state = Mg07BoardState::Ready;
    cpuMoveDelay = 0;
    demoStep = 0;

    blocksCleared = 0;
    displayedBlocksCleared = 0;
    chainBonus = 0;
    dropBonus = 0;
    displayedScore = 0;
    if (game != nullptr) {
        game->score = 0;
        // Kept from before the round, because stepClocks raises bestScore along with the score
        // while playing.
        game->bestAtStart = game->bestScore;
        displayedBest = game->bestScore;
    }

    // The falling pair stays empty during Ready; nextPair fills it from the queue when that state
    // ends.
    bottom = Mg07Cell{};
    top = Mg07Cell{};
    for (Mg07Cell& entry : queue) {
        entry = Mg07Cell{};
        entry.kind = drawColour();
    }
    for (Mg07Cell& cell : preview) {
        cell = Mg07Cell{};
    }

    waitTimer = 0;
    waitDuration = 0;
    stateTimer = 0;
    stateDuration = 0;
    chainCounter = 0;
    groupCount = 0;
    pairColumn = kSpawnColumn;
    pairRow = 3;
    swapOffset = 0.0f;
    accumulator = 0.0f;
    speed = 1.0f;
    baseSpeed = 1.0f;
    fallProgress = 0.0f;
    fallSpeed = 1.0f;
    maxDistance = 0;
    gauge = 0;
    displayedGauge = 0;
    modifierHeld = false;
    pendingRise = 0;
    riseInterval = 840;
    riseTimer = 0;
    pendingDefence = 0;
    defencePending = false;
    result = 0;
    inputAllowed = false;
    inputDelay = 6;
    planCountdown = 0;
    keepPair = false;

    garbageCountdown = drawGarbageCountdown();
    // The starting stack goes into the grid cleared at the top of reset, so this must stay behind
    // that clearing.
    raiseRows(5);
}

// Returns -1 outside the grid, which differs from the 0 of an empty cell. The Control state relies
// on it: the row below the floor is not 0, so a pair lands there as on a block.
std::int32_t Mg07Board::kindAt(std::int32_t column, std::int32_t row) const {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) {
        return -1;
    }
    return grid[row][column].kind;
}

std::int32_t Mg07Board::vanishingAt(std::int32_t column, std::int32_t row) const {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) {
        return -1;
    }
    return grid[row][column].vanishing;
}

// Counts upwards from the floor and stops at the first gap, so blocks floating above a gap are not
// included.
std::int32_t Mg07Board::columnHeight(const Grid& cells, std::int32_t column) {
    std::int32_t height = 0;
    for (std::int32_t row = kRows - 1; row >= 0 && cells[row][column].kind != 0; --row) {
        ++height;
    }
    return height;
}

// The comparison is strict, so of equal columns the leftmost wins. The search for the lowest
// starts at 15: if no column is below that, it returns column 0 with height 15.
std::int32_t Mg07Board::findColumnExtreme(const Grid& cells, bool lowest, std::int32_t* height) {
    std::int32_t best = lowest ? 15 : 0;
    std::int32_t found = 0;
    for (std::int32_t column = 0; column < kColumns; ++column) {
        const std::int32_t h = columnHeight(cells, column);
        if (lowest ? h < best : h > best) {
            best = h;
            found = column;
        }
    }
    if (height != nullptr) {
        *height = best;
    }
    return found;
}

// Copies raw bytes, so a Grid must stay free of members that own something or need a constructor
// to be copied.
void Mg07Board::copyGrid(Grid& to, const Grid& from) { std::memcpy(&to, &from, sizeof(Grid)); }

void Mg07Board::settle(Grid& cells) {
    // Each column packed down in one sweep: the same cells end where a fall
    // of one row at a time until nothing moves leaves them.
    for (std::int32_t column = 0; column < kColumns; ++column) {
        // The lowest row not yet filled. It is at or below the row being read, so a move does not
        // overwrite a block still to be read.
        std::int32_t to = kRows - 1;
        for (std::int32_t row = kRows - 1; row >= 0; --row) {
            if (cells[row][column].kind == 0) {
                continue;
            }
            // A block already in place keeps its anim; a moved one gets 1. With blocks on the
            // floor and two rows above it, the upper one moves down by one and its old cell is
            // emptied.
            if (row != to) {
                cells[to][column] = cells[row][column];
                cells[to][column].anim = 1;
                cells[row][column] = Mg07Cell{};
            }
            --to;
        }
    }
}

// Collects the connected blocks of one colour into m_groupCells. The mark set on entry, in work
// and not in grid, keeps the recursion from returning to a cell. The caller counts the first cell
// and sets groupCount to 1; the others are counted just before the call for them.
void Mg07Board::floodCount(std::int32_t row, std::int32_t column, std::int32_t colour) {
    work[row][column].vanishing = 1;
    if (m_groupCellCount < kRows * kColumns) {
        m_groupCells[m_groupCellCount][0] = row;
        m_groupCells[m_groupCellCount][1] = column;
        ++m_groupCellCount;
    }
    // Above only from below the first visible row, so no group reaches the
    // hidden rows; then below, left and right.
    const std::int32_t neighbours[4][2] = {{row - 1, column}, {row + 1, column}, {row, column - 1}, {row, column + 1}};
    for (std::int32_t n = 0; n < 4; ++n) {
        if (n == 0 && row <= kFirstVisibleRow) {
            continue;
        }
        const std::int32_t r = neighbours[n][0];
        const std::int32_t c = neighbours[n][1];
        if (r < 0 || r >= kRows || c < 0 || c >= kColumns) {
            continue;
        }
        const Mg07Cell& cell = work[r][c];
        // Garbage, kind 5, cannot join a group, and neither can a block that is already vanishing.
        if (cell.vanishing == 0 && cell.kind < 5 && cell.kind == colour) {
            ++groupCount;
            floodCount(r, c, colour);
        }
    }
}

void Mg07Board::addGauge(std::int32_t amount) { gauge = std::min(gauge + amount, kGaugeMax); }

// There is one slot for a queued sound: a second one during the freeze replaces the first.
void Mg07Board::playOrQueueSe(std::uint16_t id) {
    if (game == nullptr) {
        return;
    }
    if (game->freezeTimer > 0) {
        game->queuedSe = id;
    } else {
        game->playSe(id);
    }
}

// Searches for groups in the copy in work and marks the finds in grid, where they stay until
// endWait removes them. The flag is only ever raised, so the caller has to pass it in as false.
bool Mg07Board::scanMatches(bool* garbageDestroyed) {
    bool found = false;
    copyGrid(work, grid);
    for (std::int32_t row = kFirstVisibleRow; row < kRows; ++row) {
        for (std::int32_t column = 0; column < kColumns; ++column) {
            const Mg07Cell& start = grid[row][column];
            // Blocks of a group found earlier in this scan are already marked as vanishing, so a
            // group is counted and paid once.
            if (start.kind < 1 || start.kind > 4 || start.vanishing != 0) {
                continue;
            }
            groupCount = 1;
            m_groupCellCount = 0;
            floodCount(row, column, start.kind);
            if (groupCount >= 3) {
                found = true;
                for (Mg07ChainPopup& popup : popups) {
                    // Takes the first free slot; with none free the clearing counts as usual but
                    // shows no number.
                    if (!popup.active) {
                        popup = {column, row, true, std::min(chainCounter + 1, 99), 0};
                        break;
                    }
                }
                // Four blocks with chainCounter at 1 give 4 + 10 = 14 gauge and 40 + 100 = 140
                // points. The cap is applied below, after both parts are added.
                gauge += groupCount;
                if (game != nullptr) {
                    game->score += 10 * groupCount;
                }
                blocksCleared += groupCount;
                const ChainBonus& bonus = kChainBonus[std::min(chainCounter, 4)];
                gauge += bonus.gauge;
                chainBonus += bonus.bonus;
                if (game != nullptr) {
                    game->score += bonus.bonus;
                }
                gauge = std::min(gauge, kGaugeMax);
                for (std::int32_t n = 0; n < m_groupCellCount; ++n) {
                    Mg07Cell& cell = grid[m_groupCells[n][0]][m_groupCells[n][1]];
                    cell.vanishing = 1;
                    cell.anim = 3;
                }
                for (std::int32_t n = 0; n < m_groupCellCount; ++n) {
                    const std::int32_t r = m_groupCells[n][0];
                    const std::int32_t c = m_groupCells[n][1];
                    const std::int32_t around[4][2] = {{r + 1, c}, {r - 1, c}, {r, c + 1}, {r, c - 1}};
                    for (const auto& at : around) {
                        if (at[0] < 0 || at[0] >= kRows || at[1] < 0 || at[1] >= kColumns) {
                            continue;
                        }
                        Mg07Cell& cell = grid[at[0]][at[1]];
                        // Garbage next to a cleared block goes with it. The vanishing test lets it
                        // launch one orb, even if it touches several blocks or two groups. It adds
                        // neither to the group's size nor to the score.
                        if (cell.kind == 5 && cell.vanishing == 0) {
                            cell.vanishing = 1;
                            cell.anim = 3;
                            launchOrb(at[1], at[0]);
                            *garbageDestroyed = true;
                        }
                    }
                }
            }
            // The fresh copy drops the marks of a group that was too small and takes over the new
            // vanishing marks from grid.
            copyGrid(work, grid);
        }
    }
    return found;
}

// Writes into work how many rows each block has to drop, counting the gaps below it. Read from the
// floor up, block, gap, block, gap, block gives distances 0, 1 and 2, the same places settle later
// puts them in. Here kind in work is a distance, not a colour.
void Mg07Board::computeFallDistances() {
    copyGrid(work, Grid{});
    maxDistance = 0;
    for (std::int32_t column = 0; column < kColumns; ++column) {
        std::int32_t empty = 0;
        for (std::int32_t row = kRows - 1; row >= 0; --row) {
            if (grid[row][column].kind == 0) {
                ++empty;
            } else {
                work[row][column].kind = empty;
                maxDistance = std::max(maxDistance, empty);
            }
        }
    }
    // Nothing to drop, so the Fall state is skipped and the matches are checked next.
    if (maxDistance == 0) {
        state = Mg07BoardState::Resolve;
        return;
    }
    fallProgress = 0.0f;
    fallSpeed = 18.0f;
}

// Gives each block of the losing board its starting speeds. The height part is (16 - row) / 2, so
// row 0 gets 8.0 and row 15 gets 0.5 on top of the base of 1 and the random part: the upper blocks
// fly off faster. Empty cells are skipped here and in the Over state.
void Mg07Board::startCollapse() {
    for (std::int32_t row = 0; row < kRows; ++row) {
        for (std::int32_t column = 0; column < kColumns; ++column) {
            if (grid[row][column].kind == 0) {
                continue;
            }
            const auto a = static_cast<float>(randomIntRange(0, 51));
            const auto b = static_cast<float>(randomIntRange(0, 21));
            debris[row][column] = {0.0f, 0.0f, -1.0f - a / 10.0f - static_cast<float>(16 - row) / 2.0f, b / 10.0f - 1.0f,
                                   1.0f, 0};
        }
    }
}

// The first two queue entries become the pair, entry 0 on top and entry 1 below. The rest move up
// by two and two new colours fill the end.
void Mg07Board::nextPair() {
    bottom = queue[1];
    top = queue[0];
    for (std::int32_t n = 2; n < kQueue; ++n) {
        queue[n - 2] = queue[n];
    }
    queue[18] = Mg07Cell{};
    queue[18].kind = drawColour();
    queue[19] = Mg07Cell{};
    queue[19].kind = drawColour();
    for (Mg07Cell& entry : queue) {
        entry.timer = 12;
    }
    // The pair left the queue before the entries got their 12 steps; clearing these drops whatever
    // time the two still carried over.
    bottom.timer = 0;
    top.timer = 0;
    swappedThisPair = false;
}

void Mg07Board::stepClocks() {
    // Rows are only collected here. The stack rises when resolve finds no match and no defence
    // left to handle, so a rise does not break into a chain.
    if (++riseTimer >= riseInterval) {
        pendingRise = std::min(pendingRise + 1, kMaxPendingRise);
        std::int32_t lowest = 0;
        (void)findColumnExtreme(true, &lowest);
        static constexpr std::int32_t kInterval[16] = {1800, 1800, 1800, 1800, 1800, 1800, 1680, 1560,
                                                       1440, 1320, 1080, 840,  600,  360,  240,  120};
        // The lower the shortest column, the sooner the next row: height 0 reads entry 15, 120
        // steps, height 5 reads entry 10, 1080 steps, and height 10 or more reads 1800.
        riseInterval = kInterval[std::clamp(15 - lowest, 0, 15)];
        if (game != nullptr && game->speedClass != 0) {
            // Multiplied before dividing to keep the integer exact: 1080 becomes 810.
            riseInterval = riseInterval * 75 / 100;
        }
        riseTimer = 0;
    }

    const std::int32_t before = displayedGauge;
    displayedGauge = follow(displayedGauge, gauge);
    // Compares the displayed gauge before and after its step, so the effect starts once, when the
    // visible bar reaches 100, and again only after it has dropped below.
    if (before < 100 && displayedGauge >= 100 && game != nullptr) {
        if (side() == 0) {
            // Alone the gauge lies 382 pixels right of the versus left one.
            game->playEffect(Mg07Match::kGaugeReadyEffect, isSolo() ? 825.0f + 382.0f : 825.0f, 459.0f,
                             Mg07Match::kLeftGaugeReadyWork);
        } else {
            game->playEffect(Mg07Match::kGaugeReadyEffect, 1093.0f, 749.0f, Mg07Match::kRightGaugeReadyWork);
        }
    }

    updateOrbs();
    for (Mg07ChainPopup& popup : popups) {
        if (popup.active && ++popup.age >= 60) {
            popup.active = false;
        }
    }
    for (Mg07Cell& entry : queue) {
        if (entry.timer > 0) {
            --entry.timer;
        }
    }
    for (std::int32_t row = kFirstVisibleRow; row < kRows; ++row) {
        for (Mg07Cell& cell : grid[row]) {
            // Runs from 0 to 80 and starts over, 81 steps a round. Once the garbage is vanishing,
            // its timer stands still.
            if (cell.kind == 5 && cell.vanishing == 0 && ++cell.timer > 80) {
                cell.timer = 0;
            }
        }
    }

    displayedBlocksCleared = follow(displayedBlocksCleared, blocksCleared);
    if (game != nullptr) {
        displayedScore = follow(displayedScore, game->score);
        // Raised before displayedBest follows, so the shown best score moves towards the current
        // value.
        game->bestScore = std::max(game->bestScore, game->score);
        displayedBest = follow(displayedBest, game->bestScore);
    }
}

// Advances the board by one step and returns 1 if the stack has reached its limit. The controller
// goes before stepState, so a pair it moves is tested for landing in the same step. Once result is
// set the state is forced to Over, and the clocks stop.
std::int32_t Mg07Board::step() {
    if (result != 0) {
        state = Mg07BoardState::Over;
        modifierHeld = false;
    } else if (state != Mg07BoardState::Ready && state != Mg07BoardState::Over) {
        stepClocks();
    }
    switch (controllerKind) {
        case 0:
        case 1:
            stepPlayer();
            break;
        case 2:
        case 3:
            stepCpu();
            break;
        default:
            stepDemo();
            break;
    }
    std::int32_t toppedOut = 0;
    stepState(&toppedOut);
    return toppedOut;
}

// Resets position, plan and input delays but not the pair's colours, which nextPair replaces
// later. The speed follows the level: level 0 falls at 1.0, level 3 at 4.0.
void Mg07Board::returnPairToTop() {
    pairColumn = kSpawnColumn;
    pairRow = 3;
    target = Mg07Target{};
    alternative = Mg07Target{};
    alternativePending = false;
    swapWish = false;
    swapOffset = 0.0f;
    accumulator = 0.0f;
    inputDelay = 6;
    planCountdown = 0;
    inputAllowed = false;
    cpuMoveDelay = 0;
    speed = baseSpeed = static_cast<float>(speedLevel + 1);
}

void Mg07Board::land() {
    // The pair must be stored before returnPairToTop, which overwrites pairRow and pairColumn.
    grid[pairRow][pairColumn] = bottom;
    grid[pairRow][pairColumn].anim = 1;
    grid[pairRow][pairColumn].vanishing = 0;
    // The upper block needs a row above; with the pair in row 0 only the lower one is stored.
    if (pairRow > 0) {
        grid[pairRow - 1][pairColumn] = top;
        grid[pairRow - 1][pairColumn].anim = 2;
        grid[pairRow - 1][pairColumn].vanishing = 0;
    }
    returnPairToTop();
    waitTimer = 0;
    waitDuration = 20;
    state = Mg07BoardState::Wait;
    if (game != nullptr) {
        game->playSe(Mg07Se::kLand);
    }
}

// The grid takes the new rows at once; work then holds the same distance for every filled cell,
// and fallProgress counts towards it. The speed is not set here: reset and the end of a Fall or
// Rise leave it at 1.0.
void Mg07Board::startRise() {
    const std::int32_t rows = pendingRise;
    raiseRows(rows);
    copyGrid(work, Grid{});
    for (std::int32_t row = 0; row < kRows; ++row) {
        for (std::int32_t column = 0; column < kColumns; ++column) {
            if (grid[row][column].kind != 0) {
                work[row][column].kind = rows;
            }
        }
    }
    pendingRise = 0;
    maxDistance = rows;
    fallProgress = 0.0f;
    stateTimer = 0;
    stateDuration = rows + 20;
    state = Mg07BoardState::Rise;
    playOrQueueSe(Mg07Se::kRise);
}

// Settles one thing a call, in a fixed order: matches, then a waiting defence, then a waiting
// rise, and with none of these the next pair. A match leads through Wait and Fall back to this
// point, which is how a chain grows.
void Mg07Board::resolve(std::int32_t* toppedOut) {
    bool garbage = false;
    if (scanMatches(&garbage)) {
        // Raised after the scan, because scanMatches reads the bonus and the popup number from the
        // old value.
        ++chainCounter;
        waitTimer = 0;
        waitDuration = 28;
        state = Mg07BoardState::Wait;
        if (game != nullptr) {
            game->playSe(chainCounter <= 3 ? Mg07Se::kClear : Mg07Se::kBigChain);
            if (garbage) {
                game->playSe(Mg07Se::kGarbage);
            }
        }
        return;
    }
    chainCounter = 0;
    if (defencePending) {
        const std::int32_t rows = pendingDefence;
        // Both are cleared before the call, so one defence is not carried out twice when Resolve
        // comes round again.
        pendingDefence = 0;
        defencePending = false;
        clearBottomRows(rows);
        return;
    }
    if (pendingRise == 0) {
        // Tested only with no rise waiting; a waiting one is carried out first and the height
        // tested when the board returns here. Eleven blocks in the spawn column play on, twelve
        // end the round.
        if (columnHeight(kSpawnColumn) >= 12) {
            *toppedOut = 1;
            return;
        }
        state = Mg07BoardState::Control;
        // Lets the present pair go on once instead of drawing the next; the flag is used up by it.
        if (keepPair) {
            keepPair = false;
        } else {
            nextPair();
        }
        resetEvaluation();
        return;
    }
    startRise();
}

void Mg07Board::endWait() {
    for (std::int32_t row = kFirstVisibleRow; row < kRows; ++row) {
        for (Mg07Cell& cell : grid[row]) {
            if (cell.vanishing != 0) {
                cell = Mg07Cell{};
            }
            cell.anim = 0;
        }
    }
    waitTimer = 0;
    waitDuration = 0;
    resetEvaluation();
    // Set before computeFallDistances, which changes it to Resolve when nothing has to drop. The
    // other way round, that choice would be lost.
    state = Mg07BoardState::Fall;
    computeFallDistances();
}

void Mg07Board::stepState(std::int32_t* toppedOut) {
    switch (state) {
        case Mg07BoardState::Ready:
            if (++stateTimer >= stateDuration) {
                state = Mg07BoardState::Control;
                stateTimer = 0;
                nextPair();
                resetEvaluation();
                if (controllerKind == 3 && game != nullptr && game->mode == 0) {
                    game->playCharacterVoice(characterId, Mg07Match::Voice::Start);
                }
            }
            break;
        case Mg07BoardState::Control:
            // Eases the offset back to 0 by 6.4 a step without overshooting: -10 goes to -3.6 and
            // then to 0.
            if (swapOffset < 0.0f) {
                swapOffset = std::min(swapOffset + 6.4f, 0.0f);
            }
            if (kindAt(pairColumn, pairRow + 1) != 0) {
                land();
            }
            break;
        case Mg07BoardState::Resolve:
            resolve(toppedOut);
            break;
        case Mg07BoardState::Fall:
            // Progress is in rows. From speed 18 the first step covers 0.15 rows, and after 56
            // steps the limit of 60 gives half a row a step.
            fallProgress += fallSpeed / 120.0f;
            fallSpeed = std::min(fallSpeed + 0.75f, 60.0f);
            if (fallProgress >= static_cast<float>(maxDistance)) {
                fallProgress = 0.0f;
                fallSpeed = 1.0f;
                maxDistance = 0;
                // The grid keeps the old places during the fall and is packed once the longest
                // drop is done. The Wait that follows leads to Fall again, which now finds no
                // distance and goes on to Resolve.
                settle(grid);
                waitTimer = 0;
                waitDuration = 20;
                state = Mg07BoardState::Wait;
                if (game != nullptr) {
                    game->playSe(Mg07Se::kLand);
                }
            }
            break;
        case Mg07BoardState::Rise:
            stateTimer = std::min(stateTimer + 1, stateDuration);
            fallProgress += fallSpeed / 120.0f;
            fallSpeed = std::min(fallSpeed + 0.75f, 60.0f);
            if (fallProgress >= static_cast<float>(maxDistance)) {
                stateTimer = 0;
                fallProgress = 0.0f;
                fallSpeed = 1.0f;
                maxDistance = 0;
                for (std::int32_t row = 1; row < kRows; ++row) {
                    for (Mg07Cell& cell : grid[row]) {
                        if (cell.kind != 0) {
                            // Row 0 is left out. The mark lasts for the 14 steps of the Wait
                            // below, until endWait clears it in the visible rows.
                            cell.anim = 4;
                        }
                    }
                }
                waitTimer = 0;
                waitDuration = 14;
                state = Mg07BoardState::Wait;
            }
            break;
        case Mg07BoardState::Wait:
            if (++waitTimer >= waitDuration) {
                endWait();
            }
            break;
        case Mg07BoardState::Over:
            // Debris flies only on a board with result 2. A piece whose gravity is 0 has flown its
            // 90 steps and stays where it is.
            if (result == 2) {
                for (std::int32_t row = 0; row < kRows; ++row) {
                    for (std::int32_t column = 0; column < kColumns; ++column) {
                        Mg07Debris& d = debris[row][column];
                        if (grid[row][column].kind == 0 || d.gravity == 0.0f) {
                            continue;
                        }
                        d.x += d.horizontalSpeed;
                        d.y += d.verticalSpeed;
                        d.verticalSpeed += d.gravity;
                        if (++d.frames >= kDebrisFrames) {
                            d.gravity = 0.0f;
                        }
                    }
                }
            }
            stateTimer = std::min(stateTimer + 1, stateDuration);
            break;
    }
}
