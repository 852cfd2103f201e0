/*
 * Holds the battle area's size within its limits and converts points between the world and the
 * area's own frame. The setters choose which size fields extent reads, and both conversions share
 * centre and rotation.
 */
#include "game/battle/battle_map.h"

#include <algorithm>
#include <cmath>

#include "framework/core/text_helpers.h"

namespace {

using Zizuz::Math::Vector3;

// A size cut to 0 .. limit; a size that is not a number counts as the limit.
float cut(float value, float limit) { return std::isnan(value) ? limit : std::clamp(value, 0.0f, limit); }

}  // namespace

void BattleMap::setCircle(float r) {
    shape = kCircle;
    // Tested on the raw size, because cut hides the excess; a size that is not a number fails this
    // test and becomes the limit without a warning.
    if (r > kMaxRadius) {
        frameworkLog(1, "戦闘マップの設定サイズが制限を超えています。円の最大サイズは直径(%d)です。\n",
                     static_cast<int>(2.0f * kMaxRadius));
    }
    radius = cut(r, kMaxRadius);
}

void BattleMap::setRectangle(float w, float d) {
    shape = kRectangle;
    if (w > kMaxExtent || d > kMaxExtent) {
        frameworkLog(1, "戦闘マップの設定サイズが制限を超えています。四角の最大サイズは(%d x %d)です。\n",
                     static_cast<int>(kMaxExtent), static_cast<int>(kMaxExtent));
    }
    width = cut(w, kMaxExtent);
    depth = cut(d, kMaxExtent);
}

float BattleMap::extent() const {
    if (shape == kCircle) {
        return 2.0f * radius;
    }
    if (shape == kRectangle) {
        // Can exceed kMaxExtent: 20 x 20 gives about 28.3.
        return std::sqrt(width * width + depth * depth);
    }
    return kMaxExtent;
}

Vector3 BattleMap::toLocal(const Vector3& point) const {
    const Vector3 offset(point.getX() - centre.getX(), point.getY() - centre.getY(), point.getZ() - centre.getZ());
    // The centre comes off before the turn, so toWorld has to turn first and add it last.
    return Zizuz::Math::Matrix3::rotationY(-rotation) * offset;
}

Vector3 BattleMap::toWorld(const Vector3& local) const {
    const Vector3 turned = Zizuz::Math::Matrix3::rotationY(rotation) * local;
    return Vector3(turned.getX() + centre.getX(), turned.getY() + centre.getY(), turned.getZ() + centre.getZ());
}
