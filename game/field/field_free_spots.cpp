// Free places around a character: where a dismounting rider steps off and
// where followers and riders are put around the player.
#include <cmath>

#include "engine/core/angles.h"
#include "game/app/kx3_app.h"
#include "game/field/char_physics.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::kDegreesToRadians;

namespace {

// The two rays and the body test of one candidate share this mask, so a change here moves all
// three checks together.
constexpr std::uint16_t kBlockMask = 1677;
constexpr float kSixtyDegrees = 1.0471976f;

// (0, 0, distance) turned about the vertical axis by the angle.
Vector3 turned(float distance, float angle) { return Vector3(std::sin(angle) * distance, 0.0f, std::cos(angle) * distance); }

}  // namespace

// Tries six points on a circle around the centre, sixty degrees apart from startAngle (in
// radians), and takes the first that passes every check. On false nothing has been changed on who.
// With place and turn both false it is a pure query.
bool FieldMap::findFreeSpotAround(CharWork* around, CharWork* who, float distance, float startAngle, bool place,
                                  bool turn, bool aroundFrame) {
    if (around == nullptr || who == nullptr || app == nullptr) {
        return false;
    }
    const Vector3 centre = around->getPosition();
    // With aroundFrame the angles count from the character's facing. At yaw 90 and a start of 180
    // degrees the first offset is at 270, (-distance, 0, 0), directly behind.
    const float frameYaw = aroundFrame ? around->getRotation().getY() : 0.0f;
    for (int n = 0; n < 6; ++n) {
        const Vector3 point = centre + turned(distance, startAngle + static_cast<float>(n) * kSixtyDegrees + frameYaw);
        if (isInNoStopArea(point)) {
            continue;
        }
        KX3App::RayHitResult hit{};
        const Vector3 high(0.0f, 2.0f, 0.0f), low(0.0f, 0.3f, 0.0f);
        // One ray passes 2.0 above the centre and one 0.3 above it, so both a high obstacle and a
        // low one between centre and point rule the spot out.
        if (app->rayTest(&hit, nullptr, centre + high, point + high, kBlockMask, 0) ||
            app->rayTest(&hit, nullptr, centre + low, point + low, kBlockMask, 0)) {
            continue;
        }
        // The rays have no width, so the body of who is tested at the point as well.
        if (CharPhysics::contactTest(*who, point, centre, kBlockMask, true, nullptr)) {
            continue;
        }
        float ground[3] = {point.getX(), point.getY(), point.getZ()};
        // This only asks whether there is ground at all; the height found stays in the local
        // array, and the point keeps the centre's height until the drop below.
        if (!getGroundHeight(ground, nullptr, nullptr, 1.5f, -1000.0f)) {
            continue;
        }
        if (turn) {
            Vector3 rotation = who->getRotation();
            rotation.setY(around->getRotation().getY());
            who->setRotation(rotation);
        }
        if (place) {
            who->setPosition(point);
        }
        // A turn without a place also gets here and settles who on the ground where it already
        // stands. If the ray finds no ground the position stays as it is.
        if (turn || place) {
            float drop[3] = {who->getPosition().getX(), who->getPosition().getY() + 2.5f, who->getPosition().getZ()};
            if (getGroundHeight(drop, nullptr, nullptr, 0.0f, -1000.0f)) {
                who->setPosition(Vector3(drop[0], drop[1], drop[2]));
            }
        }
        return true;
    }
    return false;
}

// The angle is in degrees and is converted for the search. The search's result is ignored: with no
// free spot the character stays where it was, but still keeps the new follow values.
void FieldMap::placeFollower(CharWork* character, float angleDegrees, float distance) {
    CharWork* player = getPlayerChara();
    if (player == nullptr || character == nullptr || character == player) {
        return;
    }
    character->m_followAngle = angleDegrees;
    character->m_followDistance = distance;
    (void)findFreeSpotAround(player, character, character->m_followDistance,
                             character->m_followAngle * kDegreesToRadians, true, true, true);
    character->setLookAtObject(player, 0.0f, true);
    character->followerUpdate(player, 0.0f);
}

void FieldMap::placeRidersAroundPlayer() {
    if (getPlayerChara() == nullptr) {
        return;
    }
    for (CharWork* rider : m_riders) {
        if (rider == nullptr) {
            continue;
        }
        rider->setColor(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 0.0f), 0.0f, 0);
        rider->setColor(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.5f, 0);
        const bool hasFollowData = rider->getFieldFollowData() != nullptr;
        // A rider without follow data goes one unit directly behind the player, and placeFollower
        // then stores these defaults in the rider.
        placeFollower(rider, hasFollowData ? rider->m_followAngle : 180.0f,
                      hasFollowData ? rider->m_followDistance : 1.0f);
    }
}
