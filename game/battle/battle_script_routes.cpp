// bt_walk_route: the acting fighter walks its planned route on its field
// character's move path, a batch of at most seven waypoints at a time (the
// route's turns on the battle grid and its end), turning towards each next
// point on the way; a battle that skips its animations puts it at the end
// at once.
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_map.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_work.h"
#include "game/field/move_path.h"

namespace {

using Zizuz::Math::Vector3;

constexpr std::uint8_t kRouteWalk = 56;
constexpr std::uint32_t kRouteBatch = 7;
// The route's waypoints are joined straight.
constexpr std::int32_t kRouteSegment = 0;
// The turn speed while the walk turns the fighter.
constexpr float kRouteTurnSpeed = 10.0f;

Vector3 routePoint(const BattleRoute& route, std::uint32_t n) {
    const BattleRoutePoint& p = route[n];
    return Vector3(p.x, p.y, p.z);
}

}  // namespace

bool BattleProc::runScriptRouteCall(BattleScriptCall& call) {
    if (call.sub != kRouteWalk) {
        return false;
    }
    BattleCharWork* fighter = fighterOf(call.acting);
    if (fighter == nullptr || fighter->chara == nullptr) {
        return true;
    }
    CharWork& chara = *fighter->chara;
    MovePath& path = chara.getMovePath();
    BattleScriptValues& values = fighter->scriptValues;
    const BattleRoute& route = fighter->route;
    if (isQuickFastRun()) {
        if (!route.empty()) {
            chara.setPosition(routePoint(route, route.count() - 1));
            fighter->groundAtPosition();
        }
        fighter->setDirection(fighter->facing, true);
        path.reset(&chara, 0);
        values.walkingRoute = false;
        values.routeIndex = 0;
        return true;
    }
    if (route.empty()) {
        return true;
    }
    if (!values.walkingRoute) {
        scriptStartRouteBatch(*fighter);
        call.wait = true;
        return true;
    }
    Vector3 at;
    if (path.evaluate(call.frameTime, &at)) {
        // The batch is walked: the next one, or the route's end.
        values.walkingRoute = false;
        path.reset(&chara, 0);
        if (values.routeIndex < route.count()) {
            call.wait = true;
        } else {
            values.routeIndex = 0;
        }
        return true;
    }
    const std::uint32_t next = values.routeIndex < route.count() ? values.routeIndex : route.count() - 1;
    const float speed = fighter->turnSpeed;
    fighter->turnSpeed = kRouteTurnSpeed;
    fighter->facePoint(routePoint(route, next), false);
    fighter->updateTurning(call.frameTime);
    fighter->turnSpeed = speed;
    if (!chara.hasFlags(CharWork::kFlagNoGroundSnap)) {
        at.setY(chara.getPosition().getY());
    }
    chara.setPosition(at);
    call.wait = true;
    return true;
}

// The next batch from the stored index: where the fighter stands, then each
// point whose grid direction from the point before turns away from the
// direction so far (the first step after a waypoint sets that direction),
// and the route's last point, seven at most.
void BattleProc::scriptStartRouteBatch(BattleCharWork& fighter) {
    CharWork& chara = *fighter.chara;
    MovePath& path = chara.getMovePath();
    BattleScriptValues& values = fighter.scriptValues;
    const BattleRoute& route = fighter.route;
    chara.m_moveSpeed = fighter.baseScale * fighter.statusRow.paramFloat(StatusData::kMoveSpeed) * fighter.moveScale;
    path.reset(&chara, static_cast<std::int32_t>(kRouteBatch + 1));
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    path.addPoint(chara.getPosition(), zero, kRouteSegment);
    std::uint32_t added = 0;
    std::int32_t heading = -1;
    Vector3 before = chara.getPosition();
    std::uint32_t n = values.routeIndex;
    for (; n < route.count() && added < kRouteBatch; ++n) {
        const Vector3 point = routePoint(route, n);
        GridCell from;
        GridCell to;
        (void)battleMap.cellOf(before, true, from);
        (void)battleMap.cellOf(point, true, to);
        const std::int32_t direction = BattleMap::directionCode(from.column, from.row, to.column, to.row);
        before = point;
        const bool last = n + 1 == route.count();
        if (heading < 0 && !last) {
            heading = direction;
            continue;
        }
        if (direction != heading || last) {
            path.addPoint(point, zero, kRouteSegment);
            ++added;
            heading = -1;
        }
    }
    values.routeIndex = n;
    (void)path.computeLengths();
    values.walkingRoute = true;
}
