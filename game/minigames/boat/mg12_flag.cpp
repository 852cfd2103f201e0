/*
 * Runs one flag from placement to disappearance. setup works out a spot beside the route and asks
 * the field and the host for the model and the marker. After that the flag waits, since the hit
 * test is made from outside by Game::checkFlagHits, which restarts the stack in kCollected. The
 * collected state starts the fade and passes on to kGone; the model stays in the field until
 * release.
 */
#include "game/minigames/boat/mg12_flag.h"

#include <cmath>
#include <cstdio>

#include "game/field/field_map.h"
#include "game/field/move_path.h"
#include "game/minigames/boat/mg12_banana.h"
#include "game/minigames/boat/mg12_boat.h"
#include "game/objects/object_work.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace Mg12 {
namespace {

constexpr std::uint32_t kHiddenMeshes = 4;

}  // namespace

Flag::Flag(std::uint32_t n, CourseHost* owner) : index(n), states(this, kStanding), host(owner) {
    states.setState(kNone, &stateNone);
    states.setState(kStanding, &stateNone);
    states.setState(kCollected, &stateCollected);
    states.setState(kGone, &stateGone);
}

void Flag::setup(const FlagData* data, const BaseParam& base, const DifficultyParam& level, const MovePath& route,
                 FieldMap* field) {
    row = data;
    // Without a row no model is made, so the hit test passes over this flag.
    if (row == nullptr) {
        return;
    }
    routePosition = row->position;
    offset = row->offset;
    const Vector3 p = route.pointAtDistance(routePosition);
    // The direction comes from a point 0.01 further back. If both points coincide the length is 0
    // and +Z stands in, which avoids a division by zero.
    const Vector3 before = route.pointAtDistance(routePosition - 0.01f);
    const Vector3 step = p - before;
    const float l = Zizuz::Math::length(step);
    const Vector3 t = l > 0.0f ? step / l : Vector3(0.0f, 0.0f, 1.0f);
    // For a route along +Z the sideways vector is (-1, 0, 0): an offset of 2 puts the flag at x -
    // 2, one of -2 at x + 2.
    const Vector3 at = p + Vector3(-t.getZ(), 0.0f, t.getX()) * offset;
    // A flag on the positive side is turned round to face the route.
    const float yaw = std::atan2(t.getX(), t.getZ()) + (offset > 0.0f ? kPi : 0.0f);
    const bool special = isSpecial();
    hitRadius = special ? level.specialHitRadius : level.normalHitRadius;
    const float scale = special ? base.specialFlagScale : base.normalFlagScale;
    char name[32];
    std::snprintf(name, sizeof name, "Mg12Flag_%u", static_cast<unsigned>(index + 1));
    const float position[3] = {at.getX(), at.getY(), at.getZ()};
    const float rotation[3] = {0.0f, yaw, 0.0f};
    const float scales[3] = {scale, scale, scale};
    if (field != nullptr) {
        model = field->createMapObject(special ? "O_F42OBJ12" : "O_F42OBJ11", name, 0x8001, position, rotation,
                                       scales);
    }
    if (host != nullptr) {
        marker = host->playEffect(kEffectWakeSlow, Vector3(at.getX(), -2.4f, at.getZ()), 2.0f * scale, 1.0f);
    }
    fadeTime = base.flagFadeTime;
}

// Has to run before the flag is deleted, because Flag has no destructor that would do this. Both
// pointers end null, so a second call does nothing.
void Flag::release(FieldMap* field) {
    if (model != nullptr && field != nullptr) {
        (void)field->removeMapObject(model);
    }
    model = nullptr;
    if (marker != nullptr && host != nullptr) {
        host->stopEffect(marker);
    }
    marker = nullptr;
}

void Flag::stateNone(Flag&, float) {}

void Flag::stateCollected(Flag& flag, float) {
    if (flag.states.frames() == 0) {
        if (flag.host != nullptr) {
            flag.host->stopEffect(flag.marker);
        }
        flag.marker = nullptr;
        if (flag.model != nullptr) {
            if (flag.host != nullptr) {
                EffectPlayWork* pickUp = flag.host->playEffect(kEffectPickUp, flag.model->getPosition(), 1.0f, 1.0f);
                flag.host->placeEffect(pickUp, flag.model->getPosition(), flag.model->getRotation().getY());
            }
            flag.model->setColor(Vector4(1.0f, 1.0f, 1.0f, 0.0f), flag.fadeTime, 0);
        }
        // The fade is only started on this frame; its progress is checked from the next one on.
        return;
    }
    // Alpha is compared with its target by exact equality. A flag without a model moves on at
    // once.
    if (flag.model == nullptr || flag.model->getColor().current.getW() == flag.model->getColor().target.getW()) {
        flag.states.request(kGone);
    }
}

void Flag::stateGone(Flag& flag, float) {
    if (flag.states.frames() == 0 && flag.model != nullptr) {
        flag.model->setObjFlag(kHiddenMeshes);
    }
}

}  // namespace Mg12
