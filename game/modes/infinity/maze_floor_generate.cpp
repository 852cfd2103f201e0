// The floor generation loop: attempts on a snapshot of the prepared floor,
// each seeded, built and checked step by step, the floor's parameters
// relaxed as failures mount, until one attempt passes; its seed and final
// parameters go to the run record so that the floor comes out the same when
// the run is rebuilt. A floor that keeps failing gives up its parameters
// after 1,000 attempts and ends with its last connected attempt after
// 1,000 more.
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/maze_floor.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/rand_mgr.h"

namespace {

// How strictly an attempt is judged: every check; only the connectivity
// checks (after the cap); none (the attempt that ends the floor).
enum class Judging : std::int32_t { strict = 0, relaxed = 1, forced = 2 };

// The run record's retry slot after the floor's eleven counters holds how
// the floor's attempt was judged, so that a rebuilt run judges it alike.
constexpr std::uint32_t kJudgingSlot = MazeFloor::kRetryCount;
// Saved counters beyond this come from an edited save.
constexpr std::int32_t kMostSavedRetries = 1 << 24;

// Failures of one reason, read from retryCounts, before the answer to that reason changes. Below
// the group 19 and group 28 limits a failure lowers factor, below the group 8 limit it sets factor
// to 0; from the limit on, a failure takes one hall off the quota instead.
constexpr std::int32_t kGroup8Patience = 5;
constexpr std::int32_t kGroup19Patience = 15;
constexpr std::int32_t kGroup28Patience = 10;
// Fewer than 50 dead-end failures reject every floor short of dead ends. From 50 to 99 only a
// floor whose count is at or below the define is rejected, and from 100 on the shortage is
// accepted.
constexpr std::int32_t kDeadEndPatience = 50;
constexpr std::int32_t kDeadEndLastPatience = 100;
// From here on the limits only say how often a shortcoming is rejected; after that many failures
// the attempt passes with it.
constexpr std::int32_t kStraightRunPatience = 2;
constexpr std::int32_t kNoLoopPatience = 6;
constexpr std::int32_t kNoJunctionPatience = 4;
constexpr std::uint32_t kMostStraightRuns = 4;
constexpr std::int32_t kDeadEndDefine = 152;

// 0 on floors of 24 cells or fewer, 1 on floors of 72 or more.
float areaShare(const MazeFloor& floor) {
    // The clamp comes before the subtraction because the area is unsigned: a floor of 20 cells
    // would otherwise wrap round instead of giving 0. A floor of 48 cells gives 24 / 48 = 0.5.
    return static_cast<float>(std::clamp(floor.gridArea(), 24u, 72u) - 24u) / 48.0f;
}

float savedFactor(float value) {
    // Only NaN differs from itself. It has to be caught here because std::clamp would hand it back
    // unchanged.
    if (!(value == value)) {
        return 1.0f;
    }
    return std::clamp(value, 0.0f, 1.0f);
}

std::int32_t asInteger(float value) {
    // Converting a float outside the integer's range is undefined, so the range is tested first.
    // NaN fails both comparisons and gives 0 as well.
    return value > -2.0e9f && value < 2.0e9f ? static_cast<std::int32_t>(value) : 0;
}

// The step an attempt reached: accepted, or rejected for a reason.
struct Attempt {
    // When this is false, failure holds the retryCounts index that generate raises; when it is
    // true, failure has no meaning.
    bool accepted = false;
    // The route check after carving passed.
    bool connected = false;
    // Result of the last route trace, filled in only for an accepted attempt; generate needs it
    // non-zero to mark the floor as built.
    std::uint8_t ok = 0;
    std::uint32_t failure = MazeRetry::final;
};

// Runs one attempt directly on the floor and undoes nothing when it fails: restoring the grid and
// counting the failure are left to generate. A runner serves a single attempt, since m_connected
// is never set back before a run.
class AttemptRunner {
public:
    AttemptRunner(MazeFloor& floor, RandMgr* stream, Judging judging)
        : m_floor(floor), m_stream(stream), m_judging(judging) {}

    Attempt run();

private:
    // Passes m_connected along, so that generate can remember the seed of an attempt that had a
    // route but failed a later check.
    Attempt fail(std::uint32_t reason) {
        Attempt attempt;
        attempt.connected = m_connected;
        attempt.failure = reason;
        return attempt;
    }
    bool strict() const { return m_judging == Judging::strict; }
    std::int32_t retries(std::uint32_t reason) const { return m_floor.retryCounts[reason]; }
    void lowerFactor(std::int32_t failures, float patience) {
        // The cap falls evenly with the failures: with a patience of 10, the first failure gives
        // 0.9, the fifth 0.5 and the tenth 0. The minimum keeps a factor already lowered for
        // another reason from rising again.
        const float cap = std::max(1.0f - static_cast<float>(failures + 1) / patience, 0.0f);
        m_floor.factor = std::min(m_floor.factor, cap);
    }
    bool linkedPaths() const { return m_floor.hasShortEntrancePaths() && m_floor.deadEndsLinked != 0; }

    MazeFloor& m_floor;
    RandMgr* m_stream;
    Judging m_judging;
    bool m_connected = false;
};

// All steps draw from one stream, so their order and the number of draws are part of what a seed
// means. Moving, adding or dropping a draw makes saved seeds rebuild different floors. Quotas and
// factor are changed only on the way to a failure.
Attempt AttemptRunner::run() {
    MazeFloor& f = m_floor;
    std::uint8_t* p = f.counters;
    f.placeSeeds(m_stream);

    const std::uint32_t blocks8 = f.placeHallsC(m_stream);
    // The quota checks don't look at the judging. They can't fail once a quota is 0, because the
    // number of halls placed is unsigned.
    if (f.secondHalf == 1 && blocks8 < p[MazeFloor::hallQuotaC]) {
        if (retries(MazeRetry::group8Blocks) >= kGroup8Patience) {
            p[MazeFloor::hallQuotaC] -= p[MazeFloor::hallQuotaC] > 0 ? 1 : 0;
        } else if (f.factor > 0.0f) {
            // With factor 0, placeSeeds comes to a count of 0 and takes no cells before the halls
            // are placed.
            f.factor = 0.0f;
        }
        return fail(MazeRetry::group8Blocks);
    }
    const std::uint32_t blocks19 = f.placeHallsA(m_stream);
    if (p[MazeFloor::hallQuotaA] > 0 && blocks19 < p[MazeFloor::hallQuotaA]) {
        if (retries(MazeRetry::group19Blocks) >= kGroup19Patience) {
            --p[MazeFloor::hallQuotaA];
        } else {
            lowerFactor(retries(MazeRetry::group19Blocks), static_cast<float>(kGroup19Patience));
        }
        return fail(MazeRetry::group19Blocks);
    }
    // Halls of the B quota are wanted only when fewer A halls than that quota were placed. With
    // quotas A 2 and B 1 and both A halls placed, this branch is skipped and only a big room is
    // tried.
    if (blocks19 < p[MazeFloor::hallQuotaB]) {
        // One draw in ten tries a big room in place of the B halls, and its result is then held
        // against the same quota. The deciding draw is made in this branch only.
        const std::uint32_t blocksB = m_stream->next() % 100 < 10 ? f.placeBigRoom(m_stream) : f.placeHallsB(m_stream);
        if (p[MazeFloor::hallQuotaB] > 0 && blocksB < p[MazeFloor::hallQuotaB]) {
            if (retries(MazeRetry::group28Blocks) >= kGroup28Patience) {
                --p[MazeFloor::hallQuotaB];
            } else {
                lowerFactor(retries(MazeRetry::group28Blocks), static_cast<float>(kGroup28Patience));
            }
            return fail(MazeRetry::group28Blocks);
        }
    } else {
        (void)f.placeBigRoom(m_stream);
    }

    f.carveMaze(m_stream);
    (void)f.addLoops(m_stream);
    std::uint32_t digs = 0;
    bool unreached = false;
    const bool routed = f.traceRoute(digs, unreached) != 0 && !unreached;
    // A forced attempt carries on without a route, because no further attempt follows it.
    // m_connected then stays false and generate leaves built at 0.
    if (!routed && m_judging != Judging::forced) {
        return fail(MazeRetry::structure);
    }
    // From here on every failure reports the attempt as connected, which makes its seed a
    // candidate for the forced attempt.
    m_connected = routed;

    f.replaceCorners(m_stream);
    f.trimDeadEnds();
    f.traceDeadEnds();
    if (strict() && !linkedPaths()) {
        return fail(MazeRetry::structure);
    }
    f.shortenPaths();
    // With a define of 3 and 60 earlier failures, a floor with 3 dead ends is rejected and one
    // with 4 passes, even if the treasure budget asks for more.
    if (strict() && f.countDeadEnds() < p[MazeFloor::treasureBudget]) {
        const std::int32_t fewest = asInteger(f.owner->define(kDeadEndDefine));
        const std::int32_t failures = retries(MazeRetry::deadEnds);
        if (failures < kDeadEndPatience ||
            (static_cast<std::int32_t>(f.countDeadEnds()) <= fewest && failures < kDeadEndLastPatience)) {
            return fail(MazeRetry::deadEnds);
        }
    }
    // The same three steps run a second time because shortenPaths came in between; the checks
    // below judge this later state.
    f.replaceCorners(m_stream);
    f.trimDeadEnds();
    f.traceDeadEnds();
    f.findStraightRuns(false);
    if (strict() && f.emptyPercentage() >= f.emptyLimit) {
        return fail(MazeRetry::tooEmpty);
    }
    if (strict() && !linkedPaths()) {
        return fail(MazeRetry::pathsAfterPrune);
    }
    // Four or more straight runs reject an attempt only while fewer than two failures of this kind
    // are counted.
    if (strict() && f.straightRuns.count() >= kMostStraightRuns &&
        retries(MazeRetry::straightRuns) < kStraightRunPatience) {
        return fail(MazeRetry::straightRuns);
    }
    f.findLoops();
    if (strict() && f.loops.count() == 0 && retries(MazeRetry::noLoop) < kNoLoopPatience) {
        return fail(MazeRetry::noLoop);
    }

    // Cleared so that a count above 0 below can only come from this second trace.
    digs = 0;
    std::uint8_t ok = f.traceRoute(digs, unreached);
    // Relaxed attempts must pass this too; only the forced one skips it.
    if (m_judging != Judging::forced && (ok == 0 || unreached)) {
        return fail(MazeRetry::final);
    }
    if (strict() && f.emptyPercentage() >= f.emptyLimit) {
        return fail(MazeRetry::final);
    }
    // The loops were found before this trace, so if it reports digs they are searched again and
    // the route is traced once more.
    if (digs > 0) {
        f.findLoops();
        ok = f.traceRoute(digs, unreached);
    }
    f.traceDeadEnds();
    f.linkJunctions();
    f.collectJunctionPoints();
    if (strict() && f.junctionPoints.count() == 0 && retries(MazeRetry::noJunctionPoint) < kNoJunctionPatience) {
        return fail(MazeRetry::noJunctionPoint);
    }
    // ok may come from the repeated trace, which the earlier check has not seen.
    if (ok == 0 && m_judging != Judging::forced) {
        return fail(MazeRetry::final);
    }
    Attempt accepted;
    accepted.accepted = true;
    accepted.connected = m_connected;
    accepted.ok = ok;
    return accepted;
}

// The parameters the checks no longer ask for once the floor has given up.
void giveUpParameters(MazeFloor& floor) {
    // Zero quotas make the hall loops stamp nothing and can't be missed, a zero budget can't
    // exceed the dead ends, and a zero factor leaves no seeds. A big room may still be tried.
    floor.counters[MazeFloor::hallQuotaA] = 0;
    floor.counters[MazeFloor::hallQuotaC] = 0;
    floor.counters[MazeFloor::hallQuotaB] = 0;
    floor.counters[MazeFloor::treasureBudget] = 0;
    floor.factor = 0.0f;
}

}  // namespace

// Scatters single cells of chip kind 0, each under an id of its own, by weighted draws that favour
// corners, then edges. At factor 1 a floor of 48 cells gets (1 + 0.5) * 3 = 4 seeds, plus 0 or 1
// by draw; a floor of 72 or more gets 6 to 8.
void MazeFloor::placeSeeds(RandMgr* stream) {
    const float share = areaShare(*this);
    auto count = static_cast<std::uint32_t>((1.0f + share) * 3.0f * factor);
    const auto spread = static_cast<std::uint32_t>((1.0f + share) * factor);
    // Without a spread no draw is made, so factor also decides how far the stream has moved on
    // afterwards.
    if (spread > 0) {
        count += stream->next() % (spread + 1);
    }
    LotteryList<MazeCell*> cellsToDraw;
    Zizuz::PArray<MazeCell*> corners;
    const std::uint32_t blocked = MazeCellFlag::Reserved | MazeChipFlag::EntranceOrExit;
    for (std::int32_t column = 0; column < columns; ++column) {
        // Runs over rows and columns, not the stored sizes, so the filler row and column are never
        // candidates.
        for (std::int32_t row = 0; row < rows; ++row) {
            MazeCell* cell = cellAt(row, column);
            if ((cell->attributes & blocked) != 0) {
                continue;
            }
            const bool rowEdge = row == 0 || row == rows - 1;
            const bool columnEdge = column == 0 || column == columns - 1;
            if (rowEdge && columnEdge) {
                (void)corners.pushBack(cell);
            } else if (rowEdge || columnEdge) {
                (void)cellsToDraw.add(cell, 5.0f);
            } else if (3.0f * factor > 0.0f) {
                (void)cellsToDraw.add(cell, 3.0f * factor);
            }
        }
    }
    if (corners.count() != 0) {
        // One corner is drawn to weigh 1000 against 20 for the others, so a seed nearly always
        // lands there first. This draw is made even when count is 0.
        const std::uint32_t favoured = stream->next() % corners.count();
        for (std::uint32_t n = 0; n < corners.count(); ++n) {
            (void)cellsToDraw.add(corners[n], n == favoured ? 1000.0f : 20.0f);
        }
    }
    Zizuz::PArray<MazeCell*> rest;
    Zizuz::PArray<float> restWeights;
    for (std::uint32_t n = 0; n < count && cellsToDraw.count() != 0; ++n) {
        cellsToDraw.draw(1, stream, nullptr, &rest, &restWeights);
        // The drawn cell is read before the clear below empties the list; the next round is then
        // filled from the cells left over.
        MazeCell* seed = cellsToDraw.items[0];
        (void)setCell(seed->row, seed->column, 0, nextId++, 0);
        // The loop in setCell reserves only neighbours, so the seed cell is marked here.
        seed->attributes |= MazeCellFlag::Reserved;
        cellsToDraw.clear();
        for (std::uint32_t k = 0; k < rest.count(); ++k) {
            if (restWeights[k] > 0.0f) {
                (void)cellsToDraw.add(rest[k], restWeights[k]);
            }
        }
    }
}

// Repeats attempts until one is accepted or the last is forced, then hands out the junction points
// and saves what a replay needs. pointLists may be null; otherwise it must point to two lists,
// which are added to and not emptied.
void MazeFloor::generate(RandMgr* stream, Zizuz::PArray<MazeJunctionPoint>* pointLists) {
    built = 0;
    if (stream == nullptr || owner == nullptr || cells.count() == 0) {
        return;
    }
    factor = 1.0f;
    // Runs from 40 percent on the smallest floors to 64 on the largest; 48 cells give 40 * 1.3 =
    // 52.
    emptyLimit = 40.0f * (1.0f + 0.6f * areaShare(*this));
    for (std::int32_t& count : retryCounts) {
        count = 0;
    }
    attemptCount = 0;
    // Every rejected attempt is put back to this copy. Without it, only one attempt is made.
    MazeFloor* backup = new MazeFloor();
    if (backup == nullptr) {
        frameworkLog(1, "maze: floor %d-%d has no room for its snapshot\n", layerKey, floorIndex);
    } else {
        backup->copyFrom(*this);
    }
    snapshot = backup;

    InfinityRunRecord* record = owner->runRecord;
    const std::int32_t slot = layerKey * 10 + floorIndex;
    // Layer 2, floor 3 uses slot 23. A slot outside the record drops the record, so the floor is
    // still generated but neither replayed nor saved; index is used only while record is set.
    if (slot < 0 || slot >= static_cast<std::int32_t>(MazeMaker::kFloorCount)) {
        record = nullptr;
    }
    const auto index = static_cast<std::uint32_t>(slot);
    const bool replaying = owner->replay != 0 && record != nullptr;
    Judging judging = Judging::strict;
    if (replaying) {
        stream->seed(record->floorSeed[index]);
        factor = savedFactor(record->floorFactor[index]);
        for (std::uint32_t n = 0; n < kRetryCount; ++n) {
            retryCounts[n] = std::clamp(record->floorRetries[index][n], 0, kMostSavedRetries);
        }
        for (std::uint32_t n = 0; n < kCounterCount; ++n) {
            counters[n] = record->floorParams[index][n];
        }
        const std::int32_t saved = record->floorRetries[index][kJudgingSlot];
        judging = saved == 1 ? Judging::relaxed : saved == 2 ? Judging::forced : Judging::strict;
        if (judging != Judging::strict) {
            // Repeats for the replay what was given up when the saved floor left strict judging.
            giveUpParameters(*this);
        }
    }

    std::uint32_t seed = 0;
    std::uint32_t connectedSeed = 0;
    bool anyConnected = false;
    std::int32_t relaxedFailures = 0;
    Attempt attempt;
    for (;;) {
        if (!replaying) {
            // A replay must start exactly at the saved state, so only a fresh run moves the stream
            // on before an attempt.
            stream->advance(0);
        }
        // Taken before the attempt's first draw, since this is the state that reproduces it.
        seed = stream->getState();
        attempt = AttemptRunner(*this, stream, judging).run();
        if (attempt.accepted) {
            break;
        }
        if (attempt.connected) {
            connectedSeed = seed;
            anyConnected = true;
        }
        if (backup != nullptr) {
            copyFrom(*backup);
        }
        // Counted after the restore, so that copying the snapshot back can't overwrite the new
        // count.
        retryCounts[attempt.failure] = std::min(retryCounts[attempt.failure] + 1, kMostSavedRetries);
        ++attemptCount;
        if (backup == nullptr) {
            // Nothing to start again from: the floor stays as it came out.
            break;
        }
        // The failure that reaches the cap only switches the judging; relaxedFailures starts with
        // the next one.
        if (judging == Judging::strict && attemptCount >= kAttemptCap) {
            frameworkLog(1, "maze: floor %d-%d gives up after %d attempts\n", layerKey, floorIndex, attemptCount);
            giveUpParameters(*this);
            judging = Judging::relaxed;
        } else if (judging == Judging::relaxed && ++relaxedFailures >= kAttemptCap) {
            frameworkLog(1, "maze: floor %d-%d ends with its last connected attempt after %d attempts\n", layerKey,
                         floorIndex, attemptCount);
            // That attempt again from its seed, taken as it comes out.
            seed = anyConnected ? connectedSeed : seed;
            // If no attempt was ever connected, seed is still that of the attempt that has just
            // failed.
            stream->seed(seed);
            judging = Judging::forced;
            attempt = AttemptRunner(*this, stream, judging).run();
            break;
        }
    }

    if (pointLists != nullptr) {
        for (const MazeJunctionPoint& point : junctionPoints) {
            (void)pointLists[0].pushBack(point);
        }
        for (const MazeJunctionPoint& point : bigJunctionPoints) {
            (void)pointLists[1].pushBack(point);
        }
    }
    built = attempt.accepted && attempt.connected && attempt.ok != 0 ? 1 : 0;
    // A replay leaves the record as it found it. In a fresh run, factor and counters still hold
    // what the last attempt worked with.
    if (!replaying && record != nullptr) {
        record->floorSeed[index] = seed;
        record->floorFactor[index] = factor;
        for (std::uint32_t n = 0; n < kRetryCount; ++n) {
            record->floorRetries[index][n] = retryCounts[n];
        }
        record->floorRetries[index][kJudgingSlot] = static_cast<std::int32_t>(judging);
        for (std::uint32_t n = 0; n < kCounterCount; ++n) {
            record->floorParams[index][n] = counters[n];
        }
    }
    // The snapshot pointer is cleared before its floor is deleted, so it never points to freed
    // memory.
    snapshot = nullptr;
    delete backup;
}
