// The spatial side of the controller: a free place to stand near a point
// (rings of 0.5 around it, 22 tries a ring, each on the ground, free and in
// sight of another character), the line-of-sight and height tests of the
// rules, the centres of the sides and of the party, the aim pitch, and the
// camera at the start of a turn.
#include <cmath>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_area.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_marker_mgr.h"
#include "game/battle/hud/battle_view.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"

namespace {

constexpr std::uint16_t kFreeSpaceMask = 1672;
constexpr std::uint16_t kSightMask = 7712;
constexpr std::uint32_t kRings = 10;
constexpr std::uint32_t kAngleStep = 22;
// Steps of 22 from 0 to 440 give 21 tries a ring. From 374 on the angle passes a full turn, so the
// last four land between the first ones: 374 is 14 degrees, 396 is 36.
constexpr std::uint32_t kAngleEnd = 462;
// Degrees in one radian. Dividing by it gives radians for the maths calls, multiplying gives
// degrees for the camera.
constexpr float kStandDegrees = 57.295776f;

Zizuz::Math::Vector3 raised(const Zizuz::Math::Vector3& p, float by) {
    return Zizuz::Math::Vector3(p.getX(), p.getY() + by, p.getZ());
}

}  // namespace

// The point is both input and output: the search spreads out from it, and it is overwritten only
// when a place is found. On false it still holds the caller's value. The last ring lies 4.5 away,
// which bounds how far a character can be moved.
bool BattleProc::findStandPosition(BattleCharWork* character, Zizuz::Math::Vector3& position,
                                   const BattleCharWork* other) const {
    KX3App* app = getApp();
    if (character == nullptr || app == nullptr || battleArea == nullptr) {
        return false;
    }
    const float yaw = character->chara != nullptr ? character->chara->getRotation().getY() : 0.0f;
    // The extra 0.1 keeps a small gap between the character and whatever stands next to it.
    const float radius = character->getRadius() + 0.1f;
    std::uint32_t tries = 0;
    // Ring 0 has a distance of 0, so the given point itself is tried first and kept if it passes
    // the tests.
    for (std::uint32_t ring = 0; ring < kRings; ++ring) {
        for (std::uint32_t angle = 0; angle < kAngleEnd; angle += kAngleStep) {
            ++tries;
            const float turn = static_cast<float>(angle) / kStandDegrees + yaw;
            // The minus sign puts the first try of each ring on the side opposite to the direction
            // the yaw gives. With yaw 0, ring 2 starts at z - 1.0 and turns round from there.
            const float distance = -0.5f * static_cast<float>(ring);
            Zizuz::Math::Vector3 candidate(position.getX() + distance * std::sin(turn), position.getY(),
                                           position.getZ() + distance * std::cos(turn));
            if (!battleArea->groundTest(candidate)) {
                continue;
            }
            // The sphere is lifted by its own radius so that it rests on the candidate point.
            // Centred on the point itself, its lower half would reach below it and could touch the
            // ground.
            if (app->sphereContactTest(nullptr, raised(candidate, radius), radius, kFreeSpaceMask)) {
                continue;
            }
            if (other != nullptr) {
                // Copies, because testLineOfSight raises the points it is given. Passing the
                // candidate directly would store a position 1.0 too high.
                Zizuz::Math::Vector3 from = candidate;
                Zizuz::Math::Vector3 to = other->getPosition();
                // True means that the ray hit something, so the candidate is hidden from the other
                // character and is passed over.
                if (testLineOfSight(nullptr, from, to)) {
                    continue;
                }
            }
            Zizuz::logPrintf(2, "※findStandPosition %s(%.1f, %.1f, %.1f) 検索回数%d %d\n",
                             other != nullptr ? other->statusRow.name.c_str() : "", static_cast<double>(candidate.getX()),
                             static_cast<double>(candidate.getY()), static_cast<double>(candidate.getZ()), ring, tries);
            position = candidate;
            return true;
        }
    }
    return false;
}

// Returns true when the ray hits something, so true means a blocked view and false a clear one.
// Without an app there is no ray and the answer is false. Since both arguments are changed, a
// second call with the same variables tests 2.0 above the first points; callers that need the
// originals must pass copies.
bool BattleProc::testLineOfSight(KX3App::RayHitResult* result, Zizuz::Math::Vector3& from,
                                 Zizuz::Math::Vector3& to) const {
    // The caller's points are raised to the eyes, as they stay.
    from = raised(from, 1.0f);
    to = raised(to, 1.0f);
    const KX3App* app = getApp();
    return app != nullptr && app->rayTest(result, nullptr, from, to, kSightMask, 0);
}

bool BattleProc::isWithinHeightBand(const Zizuz::Math::Vector3& point, const Zizuz::Math::Vector3& reference,
                                    float upper, float lower) {
    return !(point.getY() > reference.getY() + upper || point.getY() < reference.getY() + lower);
}

// Averages the positions of one side and can lift the result by the tallest height among those
// counted. With nobody counted the result is the origin, which a caller can't tell from a real
// centre there. The return value is the same object as the out argument.
Zizuz::Math::Vector3& BattleProc::getSideCentre(Zizuz::Math::Vector3& out, bool enemies, bool withHeight,
                                                bool includeDown, const BattleCharWork* character) const {
    BattleCharList side;
    collectSide(side, enemies, includeDown);
    // The target list narrows the count only for the non-enemy side and only when it holds
    // someone. In the other cases the pointer stays null and the whole collected side counts.
    const BattleCharList* targets = character != nullptr && !enemies && character->magicWork != nullptr &&
                                            !character->magicWork->targets.empty()
                                        ? &character->magicWork->targets
                                        : nullptr;
    Zizuz::Math::Vector3 sum(0.0f, 0.0f, 0.0f);
    std::uint32_t count = 0;
    float top = 0.0f;
    for (const BattleCharWork* c : side) {
        if (targets != nullptr && !targets->contains(c)) {
            continue;
        }
        sum = sum + c->getPosition();
        top = std::fmax(top, c->getHeight());
        ++count;
    }
    // One position is its own average, and a count of 0 must not reach the division.
    if (count > 1) {
        sum = sum / static_cast<float>(count);
    }
    if (withHeight && top > 0.0f) {
        sum = raised(sum, top);
    }
    out = sum;
    return out;
}

// Characters that findCharInLists finds are left out. The sum is divided only from two members up,
// so an empty party gives the origin without a division by 0.
Zizuz::Math::Vector3& BattleProc::getPartyCentre(Zizuz::Math::Vector3& out) const {
    Zizuz::Math::Vector3 sum(0.0f, 0.0f, 0.0f);
    std::uint32_t count = 0;
    for (const BattleCharWork* c : partyChars) {
        if (findCharInLists(c, true, true, true)) {
            continue;
        }
        if (c->chara != nullptr) {
            sum = sum + c->getPosition();
        }
        ++count;
    }
    out = count > 1 ? sum / static_cast<float>(count) : sum;
    return out;
}

// Only the x angle is filled, in radians. It comes from the height difference over the full
// distance, and is positive when the model stands above its target point. A model 3 higher and 4
// away on the ground is 5 from the target: the sine is 0.6 and the pitch about 36.9 degrees.
// Without a model, battle work or magic work the result is zero.
Zizuz::Math::Vector3& BattleProc::getAimPitch(Zizuz::Math::Vector3& out, const CharWork* model) const {
    out = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    const BattleCharWork* c = model != nullptr ? static_cast<const BattleCharWork*>(model->m_battleWork) : nullptr;
    if (c == nullptr || c->magicWork == nullptr) {
        return out;
    }
    const Zizuz::Math::Vector3 d = model->getPosition() - c->magicWork->targetPoint;
    const float length = std::sqrt(d.getX() * d.getX() + d.getY() * d.getY() + d.getZ() * d.getZ());
    // A model exactly on its target point has no direction, so the pitch becomes 0 instead of a
    // division by 0.
    const float sine = length != 0.0f ? d.getY() / length : 0.0f;
    // Rounding can push the ratio slightly past 1, where asin gives NaN, so it is clamped first.
    const float pitch = std::asin(sine < -1.0f ? -1.0f : sine > 1.0f ? 1.0f : sine);
    // The limit is kept in degrees, and 0 stands for no limit of its own: 90 degrees is the widest
    // asin can return. A limit of 30 cuts the 36.9 degrees above to 30.
    const float limit = (c->aimLimit != 0.0f ? c->aimLimit : 90.0f) / kStandDegrees;
    out = Zizuz::Math::Vector3(pitch < -limit ? -limit : pitch > limit ? limit : pitch, 0.0f, 0.0f);
    return out;
}

// A null character asks the marker manager for the wider clear. The effect and the stored marker
// states go in both cases, even when only one character was named.
void BattleProc::clearMarkers(const BattleCharWork* character) {
    if (markerMgr != nullptr) {
        markerMgr->clear(character, character == nullptr);
    }
    if (KX3EffectMgr* effects = getEffectMgr()) {
        effects->stopEffectById(1006, true);
    }
    for (std::uint64_t& state : markerState) {
        state = 0;
    }
}

void BattleProc::showActionMarkers(BattleCharWork* character) {
    if (markerMgr == nullptr || character == nullptr || character->magicWork == nullptr) {
        return;
    }
    markerMgr->setAction(character, false);
}

// Works out where the turn's camera should end, remembers it, then places the camera at the start
// of a short move towards it. The area gives the default view; a non-enemy actor replaces it with
// one from behind, facing the enemies. The field map is returned for callers that want it.
FieldMap* BattleProc::setupTurnCamera() {
    KX3App* app = getApp();
    KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr;
    const float areaYaw = battleArea != nullptr ? battleArea->yaw * kStandDegrees : 0.0f;
    Zizuz::Math::Vector3 angles(15.0f, areaYaw + 30.0f, 0.0f);
    Zizuz::Math::Vector3 look = battleArea != nullptr ? raised(battleArea->centre, 1.0f) : Zizuz::Math::Vector3(0, 1, 0);
    const BattleCharWork* actor = getCurrentActor();
    if (actor != nullptr && !actor->isEnemy()) {
        Zizuz::Math::Vector3 centre(0.0f, 0.0f, 0.0f);
        (void)getSideCentre(centre, true, false, false, nullptr);
        const Zizuz::Math::Vector3 at = actor->getPosition();
        const float dx = centre.getX() - at.getX();
        const float dz = centre.getZ() - at.getZ();
        const float d = std::sqrt(dx * dx + dz * dz);
        if (d != 0.0f) {
            // The yaw towards the enemy centre is turned by 180 degrees to put the camera on the
            // actor's far side. With the enemies straight along +z, atan2 gives 0 and the yaw is
            // -180. When the actor stands exactly on the centre there is no direction and the
            // area's angles stay.
            angles = Zizuz::Math::Vector3(15.0f, std::atan2(dx / d, dz / d) * kStandDegrees - 180.0f, 0.0f);
        }
        look = raised(at, 0.85f * actor->getHeight());
    }
    // In the normal case the camera starts at the computed yaw and swings 30 degrees: -180 ends at
    // -150.
    Zizuz::Math::Vector3 final = Zizuz::Math::Vector3(angles.getX(), angles.getY() + 30.0f, angles.getZ());
    Zizuz::Math::Vector3 start = angles;
    if (isVardan != 0) {
        angles = Zizuz::Math::Vector3(angles.getX(), 315.0f, angles.getZ());
        if (view != nullptr) {
            view->setDistance(15.0f);
        }
        // The hook can set a view of its own. Its angles are taken only if it reports success and
        // a camera exists to read them from; otherwise the yaw of 315 set above remains.
        if (fieldMap != nullptr && fieldMap->runBattleHookReporting("BattleCamera") && camera != nullptr) {
            const Zizuz::Math::Vector3 live = camera->getTargetAngles();
            // Brings an angle in radians into 0 to 360 degrees. fmod keeps the sign of its input,
            // so a full turn is added to negatives: -0.5 becomes 5.783, about 331.4 degrees.
            auto wrap = [](float a) {
                const float full = 6.2831853f;
                a = std::fmod(a, full);
                return (a < 0.0f ? a + full : a) * kStandDegrees;
            };
            angles = Zizuz::Math::Vector3(wrap(live.getX()), wrap(live.getY()), wrap(live.getZ()));
        }
        // Here the swing runs the other way: it starts 30 degrees off and ends on the chosen
        // angles.
        start = Zizuz::Math::Vector3(angles.getX(), angles.getY() + 30.0f, angles.getZ());
        final = angles;
    } else {
        start = angles;
    }
    if (view != nullptr) {
        view->setMode(0);
    }
    lastTurnAngles = final;
    lastTurnLook = look;
    if (camera != nullptr) {
        const float distance = view != nullptr ? view->distance : 10.0f;
        // For distance and angles the call with time 0 comes first and sets the start, and the one
        // with 2.0 moves from there. Swapped, the jump would come last and override the move. With
        // a distance of 10 the camera closes in from 15.
        camera->setDistance(1.5f * distance, 0.0f, 0, 0);
        camera->setDistance(distance, 2.0f, 2, 0);
        camera->setAngles(start, 0.0f, 0, 0);
        camera->setAngles(final, 2.0f, 2, 0);
        camera->setTarget(look, 2.0f, 2, 0);
        camera->setFov(0.6981317f);
        // 0x4 is also the bit the state machine sets as kActionFramingFlag, so a caller that wants
        // that flag on must set it after this call.
        camera->clearFlags(0x10 | 0x4);
    }
    return fieldMap;
}
