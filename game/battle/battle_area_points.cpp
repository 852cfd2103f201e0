/*
 * Finds aims by trial: it sets a target on the user's own BattleMagic, lets it collect who would
 * be hit, and ranks the aims by that count. getMoreTargetPoint therefore saves the user's action,
 * target, point and target list first and puts them back at the end. Kinds 10 to 13 and 19 try
 * single characters, kinds 14, 15, 16, 18 and 20 run a Search, and the remaining kinds it handles
 * test one fixed point. A Search marks the grid cells, floods outward from the user's cell and
 * repeats the walk in wider steps when nothing was hit.
 */
#include "game/battle/battle_area_points.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "framework/core/text_helpers.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_list.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_map.h"
#include "game/battle/battle_proc.h"

using Zizuz::Math::Vector3;

namespace BattleAreaPoints {

namespace {

// Marks of a cell during the walk. Blocked cells are not entered; a plain cell becomes kQueued
// when reached; kOwnCentre asks for a test at the cell's centre; kPointMark + i asks for a test of
// m_points[i]; kTested is done. Point marks must stay below kQueued, the largest 16-bit value.
constexpr std::int16_t kBlocked = -2;
constexpr std::int16_t kPlain = 0;
constexpr std::int16_t kOwnCentre = -1;
constexpr std::int16_t kQueued = 0x7FFF;
constexpr std::int16_t kTested = -4;
constexpr std::int16_t kPointMark = 100;
constexpr std::int32_t kCells = BattleMap::kCells;
constexpr std::int32_t kSteps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

float horizontal(const Vector3& a, const Vector3& b) {
    const float dx = a.getX() - b.getX();
    const float dz = a.getZ() - b.getZ();
    return std::sqrt(dx * dx + dz * dz);
}

float distance(const Vector3& a, const Vector3& b) {
    const Vector3 d = a - b;
    return std::sqrt(d.getX() * d.getX() + d.getY() * d.getY() + d.getZ() * d.getZ());
}

// The point at the distance along the horizontal ray from the origin
// through the point (the origin's height).
Vector3 along(const Vector3& origin, const Vector3& through, float at) {
    const float d = horizontal(origin, through);
    if (d <= 0.0f) {
        return origin;
    }
    const float k = at / d;
    return Vector3(origin.getX() + (through.getX() - origin.getX()) * k, origin.getY(),
                   origin.getZ() + (through.getZ() - origin.getZ()) * k);
}

// An aim that passed: spread is its distance from the mean position of those it hits, distance2
// its squared horizontal distance from the user.
struct Result {
    std::uint32_t count = 0;
    Vector3 point = Vector3(0.0f, 0.0f, 0.0f);
    float spread = 0.0f;
    float distance2 = 0.0f;
};

// Each call decides one position, so the tree has 2^count leaves, and those with fewer than two
// chosen are dropped: 3 positions give 8 leaves and 4 means. sum goes by value, so the second
// branch starts from the sum without this position.
void walkSubsets(const Vector3* positions, std::uint32_t count, std::uint32_t next, Vector3 sum, std::uint32_t chosen,
                 Zizuz::PArray<Vector3>& out) {
    if (next == count) {
        if (chosen >= 2) {
            const float n = static_cast<float>(chosen);
            (void)out.pushBack(Vector3(sum.getX() / n, sum.getY() / n, sum.getZ() / n));
        }
        return;
    }
    walkSubsets(positions, count, next + 1, sum + positions[next], chosen + 1, out);
    walkSubsets(positions, count, next + 1, sum, chosen, out);
}

// The search's working state over the user's battle map.
class Search {
public:
    Search(BattleMagic& user, std::uint32_t minimum) : m_user(user), m_minimum(minimum) {
        m_map = &user.owner->battle->battleMap;
        m_from = user.owner->getPosition();
    }

    std::uint32_t run(Zizuz::PArray<Vector3>& out, bool firstOnly);

private:
    std::int16_t& mark(std::int32_t column, std::int32_t row) { return m_marks[row * kCells + column]; }
    void collectSelectable();
    void setMarks();
    bool walk();
    void test(std::int32_t column, std::int32_t row);
    float reachLimit() const;
    std::uint32_t hits(const Vector3& point, Vector3* centre);
    void sortResults();

    BattleMagic& m_user;
    BattleMap* m_map = nullptr;
    std::uint32_t m_minimum = 0;
    Vector3 m_from = Vector3(0.0f, 0.0f, 0.0f);
    GridCell m_own;
    BattleCharList m_selectable;
    Zizuz::PArray<Vector3> m_points;
    std::int16_t m_marks[BattleMap::kCellCount] = {};
    Zizuz::PArray<GridCell> m_queue;
    // Next entry to expand. Entries stay in the queue, so setting this back to 0 walks again from
    // every cell queued before.
    std::uint32_t m_head = 0;
    std::int32_t m_step = 1;
    Zizuz::PArray<Result> m_results;
    std::uint32_t m_best = 0;
    std::uint32_t m_tested = 0;
};

// Lists the characters the action may select and keeps at most kMostChars of them, which bounds
// both the number of means and the positions array in setMarks.
void Search::collectSelectable() {
    const std::uint32_t flags = m_user.action.flags;
    for (BattleCharWork* c : m_user.owner->battle->chars) {
        if (isPossibleSelect(m_user, c, flags, true)) {
            (void)m_selectable.append(c);
        }
    }
    if (m_selectable.count() <= kMostChars) {
        return;
    }
    // The nearest ones, kept in their order.
    float distances[BattleCharList::kCapacity];
    for (std::uint32_t i = 0; i < m_selectable.count(); ++i) {
        distances[i] = horizontal(m_from, m_selectable[i]->getPosition());
    }
    float sorted[BattleCharList::kCapacity];
    std::copy(distances, distances + m_selectable.count(), sorted);
    std::sort(sorted, sorted + m_selectable.count());
    // The distance of the twelfth nearest. Ties here are taken in list order until twelve are
    // kept: with ten nearer than 6 and four at 6, the first two of the four stay.
    const float limit = sorted[kMostChars - 1];
    BattleCharList kept;
    std::uint32_t atLimit = 0;
    for (std::uint32_t i = 0; i < m_selectable.count(); ++i) {
        if (distances[i] < limit) {
            (void)kept.append(m_selectable[i]);
        }
    }
    for (std::uint32_t i = 0; i < m_selectable.count() && kept.count() < kMostChars; ++i) {
        if (distances[i] == limit) {
            (void)kept.append(m_selectable[i]);
            ++atLimit;
        }
    }
    // The list in its first order again.
    BattleCharList ordered;
    for (BattleCharWork* c : m_selectable) {
        if (kept.contains(c)) {
            (void)ordered.append(c);
        }
    }
    frameworkLog(2, "getMoreTargetPoint(): %u selectable fighters, the nearest %u taken\n",
                 static_cast<unsigned>(m_selectable.count()), static_cast<unsigned>(kMostChars));
    (void)m_selectable.copyFrom(ordered);
}

// The order of the passes matters: blocked and plain cells first, then the candidates over them,
// then the cells without ground, which block even a candidate.
void Search::setMarks() {
    const std::uint8_t kind = m_user.action.targetKind();
    for (std::int32_t j = 0; j < kCells; ++j) {
        for (std::int32_t i = 0; i < kCells; ++i) {
            mark(i, j) = m_map->centreField[j * kCells + i] == kBlocked ? kBlocked : kPlain;
        }
    }
    Vector3 positions[kMostChars];
    for (std::uint32_t i = 0; i < m_selectable.count(); ++i) {
        positions[i] = m_selectable[i]->getPosition();
    }
    Zizuz::PArray<Vector3> means;
    collectSubsetMeans(positions, m_selectable.count(), means);
    const auto markPoint = [&](const Vector3& p) {
        GridCell cell;
        (void)m_map->cellOf(p, true, cell);
        // At most 2^12 - 13 = 4083 means with four points each give 16332 points, so the highest
        // mark, 16431, stays below kQueued. Points sharing a cell all enter m_points, but only the
        // last keeps the mark and can be tested.
        const std::uint32_t index = m_points.count();
        if (m_points.pushBack(p) == Zizuz::ZE_RESULT_NO_ERROR) {
            mark(cell.column, cell.row) = static_cast<std::int16_t>(kPointMark + index);
        }
    };
    if (means.count() != 0) {
        for (const Vector3& mean : means) {
            if (kind == 18) {
                const float d = horizontal(m_from, mean);
                // Kind 18 also tries places beyond the mean on the same ray: a mean 3 away gives
                // 3, 5, 7 and 9.
                for (std::int32_t k = 0; k < 4; ++k) {
                    markPoint(along(m_from, mean, d + 2.0f * static_cast<float>(k)));
                }
            } else {
                markPoint(mean);
            }
        }
    } else {
        // A single character gives no mean. Kind 18 then aims just past its body: 4 apart with
        // radii of 0.5 each gives 5. The other kinds test the centre of the cell it stands in.
        for (const BattleCharWork* c : m_selectable) {
            if (kind == 18) {
                const float d = m_user.owner->getRadius() + horizontal(m_from, c->getPosition()) + c->getRadius();
                markPoint(along(m_from, c->getPosition(), d));
            } else {
                GridCell cell;
                (void)m_map->cellOf(c->getPosition(), true, cell);
                mark(cell.column, cell.row) = kOwnCentre;
            }
        }
    }
    for (std::int32_t j = 0; j < kCells; ++j) {
        for (std::int32_t i = 0; i < kCells; ++i) {
            if (m_map->heightAt(i, j) == BattleMap::kNoGround) {
                mark(i, j) = kBlocked;
            }
        }
    }
}

// How far from the user a point may lie. With mov 5 and reach 3, kind 14 gives 4.75 + 3 = 7.75,
// kinds 15 and 20 give 3, kind 16 gives 4.75, and kind 18 gives 3, or 4.75 when its reach is 0.
// The max keeps a mov of 0 from giving a negative limit.
float Search::reachLimit() const {
    KX3App::CharacterStatus s;
    m_user.owner->getBattleStatus(s);
    const float move = static_cast<float>(s.mov) - 0.25f;
    const float reach = m_user.action.reach();
    const std::uint8_t kind = m_user.action.targetKind();
    float f = 0.0f;
    if (kind == 14 || kind == 16) {
        f = move;
    }
    if (kind == 14 || kind == 15 || kind == 20) {
        f += reach;
    }
    if (kind == 18) {
        f = reach != 0.0f ? reach : move;
    }
    return std::max(f, 0.0f);
}

// Really aims the user at the point and counts who is collected, so its target, point and target
// list stay changed. centre is written only when someone is hit.
std::uint32_t Search::hits(const Vector3& point, Vector3* centre) {
    m_user.currentTarget = nullptr;
    m_user.setTargetPoint(point);
    m_user.collectTargets(true);
    if (centre != nullptr && !m_user.targets.empty()) {
        Vector3 sum(0.0f, 0.0f, 0.0f);
        for (const BattleCharWork* c : m_user.targets) {
            sum = sum + c->getPosition();
        }
        const float n = static_cast<float>(m_user.targets.count());
        *centre = Vector3(sum.getX() / n, sum.getY() / n, sum.getZ() / n);
    }
    return m_user.targets.count();
}

void Search::test(std::int32_t column, std::int32_t row) {
    ++m_tested;
    const std::int16_t m = mark(column, row);
    Vector3 candidate = m >= kPointMark && m < kQueued ? m_points[static_cast<std::uint32_t>(m - kPointMark)]
                                                      : m_map->cellCentre(column, row, true);
    const float limit = reachLimit();
    // A point too far away is pulled back to the limit rather than dropped: 8 away with a limit of
    // 5 becomes 5 on the same ray. The cell is looked up afterwards because the point may now lie
    // in another one.
    if (horizontal(m_from, candidate) > limit) {
        candidate = along(m_from, candidate, limit);
    }
    GridCell cell;
    if (!m_map->cellOf(candidate, false, cell) || m_map->stateAt(cell.column, cell.row) == kBlocked ||
        m_map->heightAt(cell.column, cell.row) == BattleMap::kNoGround) {
        return;
    }
    (void)groundProbe(candidate);
    Vector3 centre(0.0f, 0.0f, 0.0f);
    const std::uint32_t count = hits(candidate, &centre);
    if (count == 0 || count < m_minimum) {
        return;
    }
    Result r;
    r.count = count;
    r.point = candidate;
    r.spread = distance(candidate, centre);
    const float h = horizontal(m_from, candidate);
    r.distance2 = h * h;
    if (m_results.pushBack(r) == Zizuz::ZE_RESULT_NO_ERROR) {
        m_best = std::max(m_best, count);
    }
}

// Breadth first over the four neighbours. Blocked, queued and tested cells match neither branch
// and are passed over. The start cell is queued without a mark, so a neighbour can still reach it
// and have it tested.
bool Search::walk() {
    while (m_head < m_queue.count()) {
        const GridCell at = m_queue[m_head++];
        for (const auto& step : kSteps) {
            const std::int32_t i = at.column + step[0] * m_step;
            const std::int32_t j = at.row + step[1] * m_step;
            if (i < 0 || i >= kCells || j < 0 || j >= kCells) {
                continue;
            }
            std::int16_t& m = mark(i, j);
            if (m == kPlain) {
                m = kQueued;
                (void)m_queue.pushBack(GridCell{i, j});
            } else if (m == kOwnCentre || (m >= kPointMark && m < kQueued)) {
                (void)m_queue.pushBack(GridCell{i, j});
                test(i, j);
                // Set after test, which reads the mark to choose between the stored point and the
                // cell's centre.
                m = kTested;
            }
        }
    }
    return m_results.count() != 0;
}

// Most hits first. The second pass orders each run of equal counts by spread plus squared
// distance, smallest first, and needs the runs the first pass makes: 1 + 4 goes before 0 + 9.
void Search::sortResults() {
    const std::uint32_t n = m_results.count();
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        for (std::uint32_t j = i + 1; j < n; ++j) {
            if (m_results[j].count > m_results[i].count) {
                std::swap(m_results[i], m_results[j]);
            }
        }
    }
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        for (std::uint32_t j = i + 1; j < n && m_results[j].count == m_results[i].count; ++j) {
            if (m_results[j].spread + m_results[j].distance2 < m_results[i].spread + m_results[i].distance2) {
                std::swap(m_results[i], m_results[j]);
            }
        }
    }
}

std::uint32_t Search::run(Zizuz::PArray<Vector3>& out, bool firstOnly) {
    const MagicData started = m_user.action;
    const std::uint8_t kind = started.targetKind();
    (void)m_map->cellOf(m_from, true, m_own);
    collectSelectable();
    setMarks();
    (void)m_queue.pushBack(m_own);
    bool retried = false;
    // Nothing passed: the plain cells the first walk queued become candidates at their centres,
    // and the walk repeats from all queued cells in steps of 4. Cells already tested keep their
    // mark and are not tried twice.
    if (!walk()) {
        bool plain = false;
        for (std::int16_t& m : m_marks) {
            if (m == kQueued) {
                m = kOwnCentre;
                plain = true;
            }
        }
        if (plain) {
            retried = true;
            m_step = 4;
            // For the second walk kind 18 is searched as kind 20 with mov added to the reach: mov
            // 5 and reach 3 give 8.
            if (kind == 18) {
                KX3App::CharacterStatus s;
                m_user.owner->getBattleStatus(s);
                MagicData wide = started;
                wide.targetKind() = 20;
                const float reach = static_cast<float>(s.mov) + started.reach();
                wide.setAdjustedReach(reach);
                m_user.setTableData(wide, true);
            }
            frameworkLog(2, "もう一回！\n");
            m_head = 0;
            (void)walk();
        }
    }
    frameworkLog(2, "getMoreTargetPoint() CalcCount:%d\n", static_cast<int>(m_tested));
    sortResults();
    if (retried && (kind == 14 || kind == 16 || kind == 18)) {
        m_user.setTableData(started, true);
    }
    for (std::uint32_t count = m_best; count >= 1; --count) {
        for (const Result& r : m_results) {
            if (r.count != count) {
                continue;
            }
            // Results of the second walk are checked again under the action the search started
            // with; a point that then hits nobody is left out.
            if (retried && (kind == 14 || kind == 16 || kind == 18) && hits(r.point, nullptr) == 0) {
                continue;
            }
            (void)out.pushBack(r.point);
            if (firstOnly) {
                return m_tested;
            }
        }
    }
    return m_tested;
}

}  // namespace

void collectSubsetMeans(const Vector3* positions, std::uint32_t count, Zizuz::PArray<Vector3>& out) {
    walkSubsets(positions, count, 0, Vector3(0.0f, 0.0f, 0.0f), 0, out);
}

std::uint32_t getMoreTargetPoint(BattleMagic& user, const MagicData* action, BattleCharList& chars,
                                 Zizuz::PArray<Vector3>& points, std::uint32_t minimum, bool firstOnly) {
    (void)points.reset();
    BattleCharWork* owner = user.owner;
    if (owner == nullptr || owner->battle == nullptr) {
        return 0;
    }
    BattleProc* battle = owner->battle;
    BattleCharWork* keptTarget = user.currentTarget;
    const Vector3 keptPoint = user.targetPoint;
    const MagicData kept = user.action;
    BattleCharList keptTargets;
    (void)keptTargets.copyFrom(user.targets);
    if (action != nullptr) {
        user.setAction(*action);
    }
    user.currentTarget = nullptr;
    const std::uint8_t kind = user.action.targetKind();
    std::uint32_t tested = 0;
    if ((kind >= 10 && kind <= 13) || kind == 19) {
        BattleCharList candidates;
        if (owner->aiWork != nullptr) {
            owner->aiWork->collectSelectable(user.action.flags, 0, candidates);
        }
        // All candidates are counted first, then listed from the highest count down; equal counts
        // keep the candidates' order.
        std::uint32_t counts[BattleCharList::kCapacity] = {};
        for (std::uint32_t i = 0; i < candidates.count(); ++i) {
            user.currentTarget = candidates[i];
            user.collectTargets(true);
            counts[i] = user.targets.count();
        }
        std::uint32_t best = 0;
        for (std::uint32_t i = 0; i < candidates.count(); ++i) {
            best = std::max(best, counts[i]);
        }
        for (std::uint32_t count = best; count >= 1 && count >= minimum; --count) {
            for (std::uint32_t i = 0; i < candidates.count(); ++i) {
                if (counts[i] == count) {
                    (void)chars.append(candidates[i]);
                    if (firstOnly) {
                        // Ends the outer loop too: its decrement takes count to 0.
                        count = 1;
                        break;
                    }
                }
            }
        }
    } else if (kind == 14 || kind == 15 || kind == 16 || kind == 18 || kind == 20) {
        // A Search holds the whole mark grid by value, so it goes on the heap rather than the
        // stack.
        auto search = std::make_unique<Search>(user, minimum);
        tested = search->run(points, firstOnly);
    } else if (kind == 17 || kind == 29 || kind == 30 || kind == 31 || kind == 32 || kind == 53) {
        const Zizuz::Math::Vector4& centre = battle->battleMap.centre;
        // One fixed aim: the user's place for 17, the world origin for 30, the map's centre for
        // the others. With a minimum of 0 it is kept even when it hits nobody, unlike the points
        // of a Search.
        const Vector3 point = kind == 17 ? owner->getPosition()
                              : kind == 30 ? Vector3(0.0f, 0.0f, 0.0f)
                                           : Vector3(centre.getX(), centre.getY(), centre.getZ());
        user.setTargetPoint(point);
        user.collectTargets(true);
        if (user.targets.count() >= minimum) {
            (void)points.pushBack(point);
        }
    }
    user.currentTarget = keptTarget;
    user.setAction(kept);
    user.setTargetPoint(keptPoint);
    (void)user.targets.copyFrom(keptTargets);
    return tested;
}

}  // namespace BattleAreaPoints
