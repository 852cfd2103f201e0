#include "game/battle/battle_area.h"

#include "game/app/kx3_app.h"

bool BattleArea::groundTest(Zizuz::Math::Vector3& point) const {
    const KX3App* app = getApp();
    if (app == nullptr) {
        return false;
    }
    const Zizuz::Math::Vector3 from(point.getX(), point.getY() + 1.5f, point.getZ());
    const Zizuz::Math::Vector3 to(point.getX(), point.getY() - 1000.0f, point.getZ());
    if (app->rayTest(nullptr, nullptr, from, to, kBlockingMask, 0)) {
        return false;
    }
    KX3App::RayHitResult hit{};
    if (!app->rayTest(&hit, nullptr, from, to, kGroundMask, 0)) {
        return false;
    }
    point = Zizuz::Math::Vector3(hit.point[0], hit.point[1], hit.point[2]);
    return true;
}
