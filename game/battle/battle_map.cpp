#include "game/battle/battle_map.h"

#include <algorithm>
#include <cmath>

namespace {

using Zizuz::Math::Vector3;

// A size cut to 0 .. limit; a size that is not a number counts as the limit.
float cut(float value, float limit) { return std::isnan(value) ? limit : std::clamp(value, 0.0f, limit); }

}  // namespace

void BattleMap::setCircle(float r) {
    shape = kCircle;
    radius = cut(r, kMaxRadius);
}

void BattleMap::setRectangle(float w, float d) {
    shape = kRectangle;
    width = cut(w, kMaxExtent);
    depth = cut(d, kMaxExtent);
}

Vector3 BattleMap::toLocal(const Vector3& point) const {
    const Vector3 offset(point.getX() - centre.getX(), point.getY() - centre.getY(), point.getZ() - centre.getZ());
    return Zizuz::Math::Matrix3::rotationY(-rotation) * offset;
}

Vector3 BattleMap::toWorld(const Vector3& local) const {
    const Vector3 turned = Zizuz::Math::Matrix3::rotationY(rotation) * local;
    return Vector3(turned.getX() + centre.getX(), turned.getY() + centre.getY(), turned.getZ() + centre.getZ());
}
