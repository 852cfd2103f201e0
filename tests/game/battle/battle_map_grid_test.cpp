// The battle grid, routes and placing on a Bullet ground: the arena of
// battle_arena.h with a hole whose edge runs through a row of cells, and
// fighters standing on it. Heights and cell states, the push out of a
// place without a route, the routes of attacks and charges, stand places,
// free spots, and arranging targets and summons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_map.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"
#include "tests/game/battle/battle_arena.h"
#include "tools/demo/demo_encounter.h"
#include "tools/demo/demo_walls.h"

namespace {

using Zizuz::Math::Vector3;

// Builds a physics ground out of boxes, puts fighters on it and checks what BattleMap makes of
// both. The cases follow the map's own path: heights come from the ground, cell states from the
// heights, the area and the other fighters, and routes, stand places and summon positions are
// picked from those states. Heights therefore have to be built, by prepare or buildHeights, before
// a call that picks places from the grid. The states belong to one mover at a time, named by
// gridOwner, and a test clears it before a call that needs them built anew.
class BattleGrid : public BattleTest::BattleArena {
protected:
    // The hole moved to x 6.9..8.9, z -0.9..1.1: the cells of column 33
    // (x 6.5..7) have ground at their centres but not at two corners.
    void SetUp() override {
        BattleArena::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so a half-built arena
        // has to be caught here before m_boxes is used.
        if (HasFatalFailure()) {
            return;
        }
        m_boxes->clear();
        // addBox takes a centre and half sizes: x runs from -6.55 - 13.45 = -20 to 6.9, and the
        // top lies at -1 + 1 = 0, the ground height expected by the tests.
        m_boxes->addBox(btVector3(-6.55f, -1, 0), btVector3(13.45f, 1, 20), kGroundGroup);  // x -20..6.9
        m_boxes->addBox(btVector3(14.45f, -1, 0), btVector3(5.55f, 1, 20), kGroundGroup);   // x 8.9..20
        m_boxes->addBox(btVector3(7.9f, -1, -10.45f), btVector3(1, 1, 9.55f), kGroundGroup);  // z -20..-0.9
        m_boxes->addBox(btVector3(7.9f, -1, 10.55f), btVector3(1, 1, 9.45f), kGroundGroup);   // z 1.1..20
        m_boxes->addBox(btVector3(kWallX, 1.5f, 0), btVector3(0.1f, 1.5f, 3), kWallGroup);
        m_boxes->world()->updateAabbs();
        m_battle->releaseChars();
        map().centre = Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
        map().setCircle(10.0f);
        map().gridOwner = nullptr;
    }
    BattleMap& map() { return m_battle->battleMap; }
    std::int16_t state(std::int32_t column, std::int32_t row) { return map().stateAt(column, row); }
    GridCell cellOf(const Vector3& at) {
        GridCell cell;
        EXPECT_TRUE(map().cellOf(at, false, cell));
        return cell;
    }
    // A fighter with a move range and an action of the target kind and reach.
    BattleCharWork* mover(const BattleTest::FighterSpec& spec, std::int16_t mov, std::uint8_t kind, std::uint32_t reach) {
        BattleCharWork* c = fighter(spec);
        c->status.mov = mov;
        // An id other than 0xFFFF makes this a real action; makeRoute refuses a fighter without
        // one, as ChargesAndPoints checks.
        c->magicWork->action.id = 300;
        (void)c->magicWork->action.name.assign("Claw");
        c->magicWork->action.targetKind() = kind;
        c->magicWork->action.setReach(reach);
        c->magicWork->action.heightReachUp() = 2.0f;
        c->magicWork->action.heightReachDown() = -2.0f;
        (void)c->statusRow.name.assign("Mover");
        return c;
    }
    BattleTest::FighterSpec at(std::uint16_t id, float x, float z, float radius = 0.5f, bool enemy = false) {
        BattleTest::FighterSpec spec;
        spec.id = id;
        spec.x = x;
        spec.z = z;
        spec.radius = radius;
        spec.enemy = enemy;
        return spec;
    }
    Vector3 routeEnd(const BattleCharWork* c) {
        // An empty route yields a place far off the map, so a comparison fails instead of last()
        // being read from nothing.
        return c->route.empty() ? Vector3(1e9f, 0, 0) : Vector3(c->route.last().x, c->route.last().y, c->route.last().z);
    }
};

TEST_F(BattleGrid, HeightsAndCellStates) {
    map().buildHeights();
    EXPECT_NEAR(map().heightAt(20, 20), 0.0f, 1e-3f);
    // Cell (33, 20) covers x 6.5 to 7 and z 0 to 0.5; its centre at 6.75 is on the ground, but the
    // corners at x 7 lie past the edge at 6.9. Row 16 spans z -2 to -1.5 and stays clear of the
    // hole.
    EXPECT_EQ(map().heightAt(33, 20), BattleMap::kNoGround) << "a corner over the hole";
    EXPECT_NEAR(map().heightAt(32, 20), 0.0f, 1e-3f);
    EXPECT_NEAR(map().heightAt(33, 16), 0.0f, 1e-3f) << "the hole ends at z -0.9";
    EXPECT_EQ(map().heightAt(29, 20), BattleMap::kNoGround) << "the wall stands in the cell";
    EXPECT_EQ(map().heightAt(30, 20), BattleMap::kNoGround);
    EXPECT_NEAR(map().heightAt(28, 20), 0.0f, 1e-3f);
    EXPECT_NEAR(map().heightAt(29, 10), 0.0f, 1e-3f) << "beyond the wall's end";

    // Another fighter, its route's end, the mover's range.
    BattleCharWork* c = mover(at(1, -5.25f, -5.25f), 2, 0, 0);
    BattleCharWork* d = fighter(at(2, -5.25f, -3.25f));
    const BattleRoutePoint end{-3.25f, 0.0f, -5.25f, 0.0f};
    ASSERT_TRUE(d->setRoute(&end, 1));
    map().buildCells(c, false, false);
    EXPECT_EQ(map().gridOwner, c);
    const GridCell own = cellOf(c->getPosition());
    // The mover's own cell counts as free although its body stands there, or no route could start
    // from it.
    EXPECT_EQ(state(own.column, own.row), BattleMap::kFree);
    const GridCell other = cellOf(d->getPosition());
    EXPECT_EQ(state(other.column, other.row), BattleMap::kOccupied);
    EXPECT_EQ(state(other.column, other.row - 1), BattleMap::kOccupied) << "0.5 from d: closer than both radii";
    // d has not moved yet, but the place its route leads to is kept for it with a state of its
    // own.
    const GridCell routed = cellOf(Vector3(end.x, 0.0f, end.z));
    EXPECT_EQ(state(routed.column, routed.row), BattleMap::kRouteEnd);
    EXPECT_EQ(state(own.column + 6, own.row), BattleMap::kBeyondMove) << "3 units away with MOV 2";
    EXPECT_EQ(state(own.column - 3, own.row), BattleMap::kFree);
    for (const GridCell corner : {GridCell{0, 0}, GridCell{39, 0}, GridCell{0, 39}, GridCell{39, 39}}) {
        EXPECT_EQ(state(corner.column, corner.row), BattleMap::kOutside) << corner.column << "," << corner.row;
    }
    EXPECT_EQ(state(29, 20), BattleMap::kOutside) << "no ground";

    // The centre off the ground: a warning and a flat grid.
    map().centre = Zizuz::Math::Vector4(0.0f, 3.0f, 0.0f, 0.0f);
    map().buildHeights();
    EXPECT_TRUE(logged(1, "地面高さ:0.0 設定座標(0.0, 3.0, 0.0)\n"));
    // The flat fallback covers every cell, including those of the hole and the wall, which held
    // kNoGround before.
    for (float h : map().heights) {
        ASSERT_EQ(h, 0.0f);
    }
}

// Before a fighter is placed, every other one that stands and counts keeps
// the newcomer's radius and 0.05 more clear around it, enemies as well as the
// party; a hidden model keeps only its own room, and the radii come back.
TEST_F(BattleGrid, RoomIsMadeAroundEveryFighterThatStands) {
    map().buildHeights();
    BattleCharWork* newcomer = fighter(at(1, -6.0f, 6.0f, 0.5f, true));
    BattleCharWork* ally = fighter(at(2, -4.0f, -4.0f));
    BattleCharWork* foe = fighter(at(3, 2.0f, -4.0f, 0.5f, true));
    BattleCharWork* hidden = fighter(at(4, 2.0f, 4.0f, 0.5f, true));
    hidden->chara->setFlags(CharWork::kFlagInactive, false);
    // Counts the occupied cells within 3 units (3 * 3 = 9). The fighters stand at least 6 apart,
    // so no count takes in the cells round a neighbour.
    const auto occupiedNear = [this](const BattleCharWork* c) {
        std::uint32_t count = 0;
        for (std::int32_t j = 0; j < BattleMap::kCells; ++j) {
            for (std::int32_t i = 0; i < BattleMap::kCells; ++i) {
                const Vector3 d = map().cellCentre(i, j, false) - c->getPosition();
                const bool near = d.getX() * d.getX() + d.getZ() * d.getZ() < 9.0f;
                count += near && state(i, j) == BattleMap::kOccupied ? 1 : 0;
            }
        }
        return count;
    };
    map().buildCells(nullptr, false, true);
    const std::uint32_t allyRoom = occupiedNear(ally);
    const std::uint32_t foeRoom = occupiedNear(foe);
    const std::uint32_t hiddenRoom = occupiedNear(hidden);
    ASSERT_GT(foeRoom, 0u);
    const float radius = foe->getRadius();

    m_battle->makeRoomAround(newcomer);
    EXPECT_GT(occupiedNear(ally), allyRoom);
    EXPECT_GT(occupiedNear(foe), foeRoom) << "an enemy makes room as well";
    EXPECT_EQ(occupiedNear(hidden), hiddenRoom) << "a hidden model is not widened";
    // The wider radius is meant for the grid alone: left in place it would block more cells in
    // every later build.
    EXPECT_EQ(foe->getRadius(), radius);
    EXPECT_EQ(ally->getRadius(), radius);
}

TEST_F(BattleGrid, AFighterWithoutARouteToTheCentreIsMovedToTheNearestConnectedCell) {
    // This is the middle of the hole, x 6.9 to 8.9 and z -0.9 to 1.1, with no ground under the
    // fighter.
    BattleCharWork* c = fighter(at(1, 7.9f, 0.1f));
    (void)c->statusRow.name.assign("Fie");
    BattleCharWork* stays = fighter(at(2, -3.0f, 2.0f));
    map().prepare();
    map().pushOutOfBlockedCell(stays);
    EXPECT_FLOAT_EQ(stays->getPosition().getX(), -3.0f) << "standing where a route leads";
    map().pushOutOfBlockedCell(c);
    EXPECT_TRUE(logged(2, "Fie:当たり内にいるので座標を変更\n"));
    const GridCell moved = cellOf(c->getPosition());
    EXPECT_NE(map().heightAt(moved.column, moved.row), BattleMap::kNoGround);
    // Reachability is asked from the cell at the area's centre, the place a route has to lead to;
    // ground alone would also be found in a pocket that is cut off.
    GridCell home;
    ASSERT_TRUE(map().cellOf(Vector3(0, 0, 0), false, home));
    EXPECT_TRUE(map().isReachable(home, moved));
    EXPECT_LT(std::fabs(c->getPosition().getX() - 7.9f), 1.5f) << "the nearest such cell";
}

TEST_F(BattleGrid, AnEnclosedMoverHasNoRoute) {
    BattleCharWork* c = mover(at(1, 0.25f, 0.25f), 10, 10, 1);
    // Eight bodies 45 degrees apart on a ring of 1.2 close the mover in. A cell is blocked when it
    // is nearer to a body than both radii together, 1.0 here: the mover's own cell is 1.2 from
    // each and stays free, but a straight neighbour is 0.7 from the nearest body and a diagonal
    // one 0.49.
    for (int k = 0; k < 8; ++k) {
        const float a = static_cast<float>(k) * 0.785398f;
        (void)fighter(at(static_cast<std::uint16_t>(10 + k), 0.25f + 1.2f * std::sin(a), 0.25f + 1.2f * std::cos(a)));
    }
    BattleCharWork* target = fighter(at(20, 6.25f, 0.25f, 0.5f, true));
    c->magicWork->currentTarget = target;
    map().prepare();
    // The log line names the two flags: changeMove, which lets the mover settle for a cell nearer
    // the target, and checkOnly, which leaves its route alone.
    EXPECT_FALSE(map().makeRoute(c, false, false, nullptr));
    EXPECT_TRUE(logged(2, "!!!!!!!!!! ルートが作成できません !!!!!!!!!!chr:Mover changeMove:0 checkOnly:0 "
                          "magic:300(”Claw”)\n"));
    EXPECT_FALSE(map().makeRoute(c, true, false, nullptr)) << "no other free cell is connected";
    EXPECT_TRUE(c->route.empty());
    // The lines logged by the calls above would satisfy the search below, so the sink is emptied
    // first.
    m_sink.clear();
    EXPECT_FALSE(map().makeRoute(c, true, true, nullptr));
    EXPECT_FALSE(logged(2, "ルートが作成できません")) << "a test alone logs nothing";
}

TEST_F(BattleGrid, EqualRoutesGoToTheFirstCandidateInRowOrder) {
    // Cells (22, 21) and (21, 22) are the nearest from which the target is
    // in reach, both one diagonal and one straight step away.
    BattleCharWork* c = mover(at(1, 0.25f, 0.25f), 10, 10, 1);
    BattleCharWork* target = fighter(at(2, 2.25f, 2.25f, 1.0f, true));
    c->magicWork->currentTarget = target;
    map().prepare();
    ASSERT_TRUE(map().makeRoute(c, false, false, nullptr));
    ASSERT_EQ(c->route.count(), 3u);
    EXPECT_FLOAT_EQ(c->route[0].x, 0.25f) << "the mover's own place first";
    EXPECT_FLOAT_EQ(c->route[1].x, 0.75f);
    EXPECT_FLOAT_EQ(c->route[1].z, 0.25f);
    EXPECT_FLOAT_EQ(routeEnd(c).getX(), 1.25f) << "row 21 comes before row 22";
    EXPECT_FLOAT_EQ(routeEnd(c).getZ(), 0.75f);
    EXPECT_EQ(c->workFlags & 0x2u, 0u);
    // The same test without changing the route.
    Vector3 out;
    // Emptied so that a route written by the check-only call would show.
    c->route.clear();
    ASSERT_TRUE(map().makeRoute(c, false, true, &out));
    EXPECT_FLOAT_EQ(out.getX(), 1.25f);
    EXPECT_TRUE(c->route.empty());
}

TEST_F(BattleGrid, AnAttackOutOfReachApproachesWithChangeMove) {
    BattleCharWork* c = mover(at(1, -4.75f, 0.25f), 2, 10, 1);
    BattleCharWork* target = fighter(at(2, 3.25f, 0.25f, 0.5f, true));
    c->magicWork->currentTarget = target;
    map().prepare();
    // The target is 8 units away and MOV 2 with reach 1 cannot close that, so the plain build
    // fails. With changeMove the mover walks the 2 units it can, from -4.75 to -2.75, and flag 0x2
    // marks the route as such an approach.
    EXPECT_FALSE(map().makeRoute(c, false, false, nullptr));
    ASSERT_TRUE(map().makeRoute(c, true, false, nullptr));
    EXPECT_EQ(c->workFlags & 0x2u, 0x2u);
    const Vector3 end = routeEnd(c);
    EXPECT_FLOAT_EQ(end.getX(), -2.75f) << "the connected cell nearest the target, within MOV 2";
    EXPECT_FLOAT_EQ(end.getZ(), 0.25f);
    // A fresh build clears the mark.
    c->magicWork->action.targetKind() = 11;
    ASSERT_TRUE(map().makeRoute(c, false, false, nullptr));
    EXPECT_EQ(c->workFlags & 0x2u, 0u);
    EXPECT_EQ(c->route.count(), 1u) << "a kind that does not move stays";
}

TEST_F(BattleGrid, ChargesAndPoints) {
    BattleCharWork* c = mover(at(1, 0.25f, 0.25f), 1, 18, 0);
    map().prepare();
    c->magicWork->setTargetPoint(Vector3(6.25f, 0.0f, 0.25f));
    map().gridOwner = nullptr;
    Vector3 out;
    EXPECT_FALSE(map().makeRoute(c, false, false, &out)) << "beyond MOV with reach 0";
    // The point is 6 units away: MOV 1 with reach 0 falls short, and a reach of 6 brings it in.
    // The wall stands between, yet the charge is refused only when it would end in the wall's
    // cell.
    c->magicWork->action.setReach(6);
    EXPECT_TRUE(map().makeRoute(c, false, false, &out));
    EXPECT_FLOAT_EQ(out.getX(), 6.25f);
    c->magicWork->setTargetPoint(Vector3(5.0f, 0.0f, 0.25f));
    EXPECT_FALSE(map().makeRoute(c, false, false, &out)) << "the wall's cell";
    // Kind 16 walks to the point's cell.
    c->status.mov = 10;
    c->magicWork->action.targetKind() = 16;
    c->magicWork->setTargetPoint(Vector3(-2.1f, 0.0f, -1.9f));
    // MOV has gone from 1 to 10 while the states still hold the old range; without an owner the
    // grid is not taken for this mover's and is built again.
    map().gridOwner = nullptr;
    ASSERT_TRUE(map().makeRoute(c, false, false, nullptr));
    // (-2.1 + 10) / 0.5 = 15.8 gives column 15 with its centre at -2.25, and row 16 likewise gives
    // -1.75: the walk ends on the cell's centre, not on the point.
    EXPECT_FLOAT_EQ(routeEnd(c).getX(), -2.25f);
    EXPECT_FLOAT_EQ(routeEnd(c).getZ(), -1.75f);
    c->magicWork->action.id = 0xFFFF;
    EXPECT_FALSE(map().makeRoute(c, false, false, nullptr)) << "no action";
}

TEST_F(BattleGrid, RoutePointsStayInsideTheArea) {
    // A circle 0.1 wider than the mover: the point scaled to 0.1 from the centre.
    BattleCharWork* c = mover(at(1, 0.25f, 0.25f, 0.5f), 10, 16, 0);
    map().buildHeights();
    map().setCircle(0.6f);
    c->magicWork->setTargetPoint(Vector3(-0.25f, 0.0f, -0.25f));
    ASSERT_TRUE(map().makeRoute(c, false, false, nullptr));
    // The mover's centre may stand at most 0.6 - 0.5 = 0.1 from the middle, or its body would
    // leave the circle. The point (-0.25, -0.25) is 0.35 out, so it is drawn in along its own
    // direction.
    EXPECT_NEAR(std::hypot(routeEnd(c).getX(), routeEnd(c).getZ()), 0.1f, 1e-5f);
    EXPECT_LT(routeEnd(c).getX(), 0.0f);
    // A rectangle as narrow as the mover: the points on its middle.
    map().setRectangle(1.0f, 1.0f);
    // The rectangle leaves 0.5 - 0.5 = 0 of room on each axis. The mover is the same as before, so
    // the owner is cleared to have the cells built for the new area.
    map().gridOwner = nullptr;
    ASSERT_TRUE(map().makeRoute(c, false, false, nullptr));
    EXPECT_FLOAT_EQ(routeEnd(c).getX(), 0.0f);
    EXPECT_FLOAT_EQ(routeEnd(c).getZ(), 0.0f);
}

TEST_F(BattleGrid, StandableNearAndFreeSpots) {
    BattleCharWork* c = fighter(at(1, -6.0f, -6.0f));
    map().prepare();
    Vector3 out;
    const Vector3 open(-2.1f, 0.0f, 3.3f);
    ASSERT_TRUE(map().findStandableNear(c, open, out, nullptr, true));
    EXPECT_EQ(out.getX(), open.getX()) << "an open cell gives the point itself";
    // Beside the wall's end: two open neighbours, the hint picks the order.
    const Vector3 blocked(4.75f, 0.0f, 3.25f);
    // The wall's end blocks the point's own cell (29, 26) and its neighbours in row 25 and column
    // 30. That leaves (0, 1) and (-1, 0) open, and each call returns the first open one in its
    // order.
    ASSERT_TRUE(map().findStandableNear(c, blocked, out, nullptr, true));
    EXPECT_FLOAT_EQ(out.getX(), 4.75f) << "without a hint: (0, -1), (1, 0), then (0, 1)";
    EXPECT_FLOAT_EQ(out.getZ(), 3.75f);
    const Vector3 east(1.0f, 0.0f, 0.0f);
    ASSERT_TRUE(map().findStandableNear(c, blocked, out, &east, true));
    EXPECT_FLOAT_EQ(out.getX(), 4.25f) << "a hint at 90 degrees tries (-1, 0) first";
    EXPECT_FLOAT_EQ(out.getZ(), 3.25f);
    const Vector3 west(-1.0f, 0.0f, 0.0f);
    ASSERT_TRUE(map().findStandableNear(c, blocked, out, &west, true));
    EXPECT_FLOAT_EQ(out.getZ(), 3.75f) << "at 270 degrees (1, 0), then (0, 1)";

    // Six enemies at the centre need a clearance above 36²; five need 30².
    for (std::uint16_t n = 0; n < 6; ++n) {
        (void)fighter(at(static_cast<std::uint16_t>(10 + n), 0.25f, 0.25f, 0.5f, true));
    }
    EXPECT_FALSE(map().findFreeSpot(out));
    m_battle->chars[m_battle->chars.count() - 1]->chara->setPosition(Vector3(10000.0f, 0.0f, 0.0f));
    ASSERT_TRUE(map().findFreeSpot(out)) << "an enemy off the field does not count";
    EXPECT_FLOAT_EQ(out.getX(), 0.0f);
    EXPECT_FLOAT_EQ(out.getZ(), 7.0f) << "7 units ahead is the first far enough";
}

TEST_F(BattleGrid, ArrangingTargets) {
    BattleCharWork* owner = fighter(at(1, -8.0f, -8.0f));
    std::vector<BattleCharWork*> group;
    for (std::uint16_t n = 0; n < 10; ++n) {
        group.push_back(fighter(at(static_cast<std::uint16_t>(10 + n), -6.0f + static_cast<float>(n), 6.0f,
                                   n == 3 ? 0.8f : 0.5f)));
    }
    BattleMagic& work = *owner->magicWork;
    const Vector3 point(1.0f, 0.0f, 1.0f);
    for (int n = 0; n < 4; ++n) {
        ASSERT_TRUE(work.targets.append(group[static_cast<std::size_t>(n)]));
    }
    // Mode 0 spreads the targets evenly round the point, 90 degrees apart for four, each centre at
    // its own radius plus the gap of 1: group[3] at 0.8 + 1 = 1.8, the others at 1.5.
    EXPECT_FLOAT_EQ(work.arrangeTargets(point, 0.0f, 1.0f, 0), 2.6f) << "the widest: 2 x 0.8 + 1";
    // Largest first: group[3] at 0 degrees.
    const Vector3 first = group[3]->getPosition();
    EXPECT_NEAR(first.getX(), 1.0f, 1e-5f);
    EXPECT_NEAR(first.getZ(), 2.8f, 1e-5f);
    // The exchange sort swapped group[3] with group[0]: then 1, 2 and 0.
    const Vector3 ninety = group[1]->getPosition();
    EXPECT_NEAR(ninety.getX(), 2.5f, 1e-5f);
    EXPECT_NEAR(ninety.getZ(), 1.0f, 1e-5f);
    EXPECT_NEAR(group[2]->getPosition().getZ(), -0.5f, 1e-5f);
    EXPECT_NEAR(group[0]->getPosition().getX(), -0.5f, 1e-5f);

    // The fan: the second at 325 degrees, the third at 55, at r0 + gap + r.
    work.targets.clear();
    for (std::size_t n : {0u, 1u, 2u}) {
        ASSERT_TRUE(work.targets.append(group[n]));
    }
    // Mode 1 leaves the first target on the point itself and puts the others at 0.5 + 1 + 0.5 =
    // 2.0 from it. The result of 2.5 is that distance and one more radius of 0.5.
    EXPECT_FLOAT_EQ(work.arrangeTargets(point, 0.0f, 1.0f, 1), 2.5f);
    EXPECT_NEAR(group[0]->getPosition().getX(), 1.0f, 1e-5f);
    const float toRad = 0.0174532925f;
    EXPECT_NEAR(group[1]->getPosition().getX(), 1.0f + 2.0f * std::sin(325.0f * toRad), 1e-4f);
    EXPECT_NEAR(group[1]->getPosition().getZ(), 1.0f + 2.0f * std::cos(325.0f * toRad), 1e-4f);
    EXPECT_NEAR(group[2]->getPosition().getX(), 1.0f + 2.0f * std::sin(55.0f * toRad), 1e-4f);
    EXPECT_FALSE(logged(1, "arrangeTargets"));

    // Ten in a fan: the ninth and tenth take a ring of their own.
    work.targets.clear();
    for (BattleCharWork* c : group) {
        ASSERT_TRUE(work.targets.append(c));
    }
    (void)work.arrangeTargets(point, 0.0f, 1.0f, 1);
    EXPECT_TRUE(logged(1, "arrangeTargets: a fan holds 8 characters; the other 2 stand in a ring\n"));
    // group[8] is still the ninth, as the sort exchanged only group[3] and group[0]. In the ring
    // it stands at its radius plus the gap, 0.5 + 1, not at the fan's 2.0.
    const Vector3 ninth = group[8]->getPosition();
    EXPECT_NEAR(std::hypot(ninth.getX() - 1.0f, ninth.getZ() - 1.0f), 1.5f, 1e-4f);

    // The shift: every one moved by minus the point, then back along z
    // until none is nearer the owner than the gap.
    work.targets.clear();
    ASSERT_TRUE(work.targets.append(group[0]));
    group[0]->chara->setPosition(Vector3(-7.0f, 0.0f, -7.0f));
    // -7 - 1 = -8 on both axes puts the target on the owner itself, nearer than the gap of 2, so
    // it goes back along z to -10. Modes 2 and 3 return -1 in place of a width.
    EXPECT_EQ(work.arrangeTargets(Vector3(1.0f, 0.0f, 1.0f), 0.0f, 2.0f, 2), -1.0f);
    EXPECT_NEAR(group[0]->getPosition().getX(), -8.0f, 1e-5f);
    EXPECT_NEAR(group[0]->getPosition().getZ(), -8.0f - 2.0f, 1e-5f) << "pushed 2 back from the owner";
}

TEST_F(BattleGrid, ScatteredTargetsStandOnFreeReachableCells) {
    BattleCharWork* owner = fighter(at(1, -8.0f, -8.0f));
    std::vector<BattleCharWork*> group;
    for (std::uint16_t n = 0; n < 4; ++n) {
        group.push_back(fighter(at(static_cast<std::uint16_t>(10 + n), 8.0f + static_cast<float>(n), -8.0f)));
        (void)group.back()->statusRow.name.assign("Wolf");
        ASSERT_TRUE(owner->magicWork->targets.append(group.back()));
    }
    map().prepare();
    // Mode 3 draws its places at random; a fixed counter makes the run repeatable.
    setRandomCounter(77);
    EXPECT_EQ(owner->magicWork->arrangeTargets(Vector3(0, 0, 0), 0.0f, 0.0f, 3), -1.0f);
    GridCell home;
    ASSERT_TRUE(map().cellOf(Vector3(0, 0, 0), false, home));
    for (BattleCharWork* c : group) {
        const Vector3 p = c->getPosition();
        EXPECT_LE(std::fabs(p.getX()), 5.5f) << "within half the radius of the centre, plus the search";
        const GridCell cell = cellOf(p);
        // The test is for 0 or more, not for kFree, because a flood leaves step counts in the free
        // cells.
        EXPECT_GE(state(cell.column, cell.row), 0) << "a free cell";
        EXPECT_TRUE(map().isReachable(home, cell));
    }
    EXPECT_TRUE(logged(2, "立てる場所見つけた(Wolf)(id:10) 座標("));
}

TEST_F(BattleGrid, SummonPositions) {
    BattleCharWork* summoner = fighter(at(1, -5.0f, -5.0f, 0.5f, true));
    BattleCharWork* big = fighter(at(2, 10000.0f, 0.0f, 1.0f, true));
    BattleCharWork* small = fighter(at(3, 10000.0f, 0.0f, 0.5f, true));
    auto* entry = new SummonEntry();
    entry->mask = 0x6;
    ASSERT_EQ(summoner->aiWork->summonRows.pushBack(entry), Zizuz::ZE_RESULT_NO_ERROR);
    big->aiWork->summonMask = 0x6;
    big->aiWork->summoner = summoner;
    map().prepare();
    m_sink.clear();
    // A summon is taken when the key shares a bit with its mask, as 0x2 does with 0x6. Its place
    // lies where the body just fits into the circle, 10 - 1 = 9 from the centre, and then snaps to
    // the centre of a cell, at most 0.36 away, which the tolerance of 0.4 covers.
    ASSERT_TRUE(map().placeSummons(summoner, 0x2, Vector3(0, 0, 0), 0.0f));
    const Vector3 reserved = big->aiWork->reservedStandPos;
    EXPECT_NEAR(std::hypot(reserved.getX(), reserved.getZ()), 9.0f, 0.4f) << "10 - its radius of 1";
    EXPECT_TRUE(logged(2, "SummonPos:(2)("));
    const GridCell cell = cellOf(reserved);
    EXPECT_FLOAT_EQ(reserved.getX(), map().cellCentre(cell.column, cell.row, true).getX()) << "the cell's centre";
    // Placed already: kept.
    ASSERT_TRUE(map().placeSummons(summoner, 0x2, Vector3(3, 0, 3), 2.0f));
    EXPECT_EQ(big->aiWork->reservedStandPos.getX(), reserved.getX());

    // Two summons, one too wide for any place: neither keeps a position.
    auto* second = new SummonEntry();
    second->mask = 0x8;
    ASSERT_EQ(summoner->aiWork->summonRows.pushBack(second), Zizuz::ZE_RESULT_NO_ERROR);
    small->aiWork->summonMask = 0x8;
    small->aiWork->summoner = summoner;
    small->statusRow.setParamFloat(StatusData::kWidthFactor, 10.0f);
    // 0xE covers both masks, 0x6 and 0x8. Placing is all or nothing: since the wide one finds no
    // room, the big one also loses the position it got earlier, and x 10000 marks both as
    // unplaced.
    EXPECT_FALSE(map().placeSummons(summoner, 0xE, Vector3(0, 0, 0), 0.0f));
    EXPECT_EQ(big->aiWork->reservedStandPos.getX(), 10000.0f);
    EXPECT_EQ(small->aiWork->reservedStandPos.getX(), 10000.0f);
    EXPECT_FALSE(map().placeSummons(summoner, 0x1, Vector3(0, 0, 0), 0.0f)) << "nobody under the key";
}

}  // namespace

namespace {

TEST_F(BattleGrid, ObjectsNearTheCentreAreReleased) {
    const float rot[3] = {0, 0, 0};
    const float scl[3] = {1, 1, 1};
    // The distances lie on both sides of the limit: sqrt(36 + 1 + 49) = 9.3 and sqrt(49 + 1 +
    // 56.25) = 10.3. The plain object shares the near position and lacks only flag 0x40000, so
    // being close is not enough to be released.
    const float nearPos[3] = {6.0f, 1.0f, 7.0f};
    const float farPos[3] = {7.0f, 1.0f, 7.5f};
    ObjectWork* nearby = m_field->createMapObject("OB_NONE", "near", 0x40000, nearPos, rot, scl);
    ObjectWork* far = m_field->createMapObject("OB_NONE", "far", 0x40000, farPos, rot, scl);
    ObjectWork* plain = m_field->createMapObject("OB_NONE", "plain", 0x0, nearPos, rot, scl);
    ASSERT_NE(nearby, nullptr);
    ASSERT_NE(far, nullptr);
    ASSERT_NE(plain, nullptr);
    for (ObjectWork* o : {nearby, far, plain}) {
        o->setFlags(0x1);
    }
    map().releaseNearbyObjects();
    EXPECT_EQ(nearby->getFlags() & 0x1u, 0u) << "9.3 units away";
    EXPECT_EQ(far->getFlags() & 0x1u, 0x1u) << "10.3 units away";
    EXPECT_EQ(plain->getFlags() & 0x1u, 0x1u) << "without the battle flag";
}

TEST_F(BattleGrid, FreeMoveWithoutStickInputDoesNothing) {
    BattleCharWork* c = fighter(at(1, 0.25f, 0.25f));
    map().prepare();
    const Vector3 point(2.0f, 0.0f, 2.0f);
    c->magicWork->setTargetPoint(point);
    Vector3 moved = point;
    // The first call works on a vector passed in, the second on the fighter's own target point;
    // without stick input both report false, and neither the target point nor the route changes.
    EXPECT_FALSE(map().freeMoveTarget(c, moved, 0.1f));
    EXPECT_FALSE(map().freeMove(c, 0.1f));
    EXPECT_EQ(c->magicWork->targetPoint.getX(), 2.0f);
    EXPECT_TRUE(c->route.empty());
}

}  // namespace

namespace {

// The walkable map of tools/demo as its own constants build it: the ground
// from -8 to 8 across and -4 to 12 along, the low walls just outside its
// edges, and the battle round the encounter with a diameter of 16.
class DemoMapGrid : public BattleGrid {
protected:
    void SetUp() override {
        BattleGrid::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        using namespace DemoTool;
        m_boxes->clear();
        m_boxes->addBox(btVector3(0, -0.5f, 4), btVector3(8, 0.5f, 8), kGroundGroup);
        const float across = kDemoWallAcross.half[0];
        const float along = kDemoWallAlong.half[2];
        // addBox wants half sizes, so thickness and height are halved here, while the half fields
        // of the wall constants are used as they are. Adding thick to an edge puts the wall's
        // inner face on the ground's border, at x 8 for instance.
        const float thick = 0.5f * kWallThickness;
        const float high = 0.5f * kWallHeight;
        m_boxes->addBox(btVector3(0, high, kDemoBackWallZ), btVector3(across, high, thick), kWallGroup);
        m_boxes->addBox(btVector3(0, high, 12.0f + thick), btVector3(across, high, thick), kWallGroup);
        m_boxes->addBox(btVector3(-8.0f - thick, high, 4), btVector3(thick, high, along), kWallGroup);
        m_boxes->addBox(btVector3(8.0f + thick, high, 4), btVector3(thick, high, along), kWallGroup);
        m_boxes->world()->updateAabbs();
        // Set after the base SetUp, which gives the map its centre at 0 and a radius of 10. The
        // heights are still to be built for this place, which the test's prepare does.
        map().centre = Zizuz::Math::Vector4(kDemoMonsterPosition[0], kDemoMonsterPosition[1], kDemoMonsterPosition[2], 0.0f);
        map().setCircle(static_cast<float>(kDemoBattleDiameter) / 2.0f);
    }
};

TEST_F(DemoMapGrid, TheEncountersGridKeepsOffTheWallsAndRoutesAlongThem) {
    map().prepare();
    // Beside the right-hand wall (x 8..8.5) and the back wall (z -4.5..-4).
    const GridCell rightWall = cellOf(Vector3(8.25f, 0.0f, 0.7f));
    EXPECT_EQ(state(rightWall.column, rightWall.row), BattleMap::kOutside);
    EXPECT_EQ(state(rightWall.column - 1, rightWall.row), BattleMap::kOutside) << "a body within half a unit";
    const GridCell inside = cellOf(Vector3(7.0f, 0.0f, 0.7f));
    EXPECT_GE(state(inside.column, inside.row), 0);
    const GridCell backWall = cellOf(Vector3(3.8f, 0.0f, -4.1f));
    EXPECT_EQ(state(backWall.column, backWall.row), BattleMap::kOutside);
    const GridCell beyond = cellOf(Vector3(3.8f, 0.0f, -5.5f));
    EXPECT_EQ(state(beyond.column, beyond.row), BattleMap::kOutside) << "no ground behind the wall";

    // A walk along the right-hand wall into the corner stays on free cells.
    BattleCharWork* c = mover(at(1, 7.0f, 2.0f), 10, 16, 0);
    c->magicWork->setTargetPoint(Vector3(7.0f, 0.0f, -3.0f));
    ASSERT_TRUE(map().makeRoute(c, false, false, nullptr));
    ASSERT_GT(c->route.count(), 2u);
    // Point 0 is the mover's own place, so the check starts at 1. The limits are the inner wall
    // faces less the body's radius of 0.5: 8 - 0.5 = 7.5 and -4 + 0.5 = -3.5.
    for (std::uint32_t n = 1; n < c->route.count(); ++n) {
        const BattleRoutePoint& p = c->route[n];
        GridCell cell;
        ASSERT_TRUE(map().cellOf(Vector3(p.x, p.y, p.z), false, cell));
        EXPECT_GE(state(cell.column, cell.row), 0) << n;
        EXPECT_LT(p.x, 7.5f) << n;
        EXPECT_GT(p.z, -3.5f) << n;
    }
    EXPECT_NEAR(routeEnd(c).getZ(), -2.8f, 0.3f);
}

}  // namespace
