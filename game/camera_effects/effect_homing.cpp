// The hooks the manager installs in every play work: the homing mover, the
// target query (positions, targets, the battle's hit roll and events) and
// the ground query.
#include <cmath>
#include <cstring>

#include "framework/core/math_helpers.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/objects/object_base.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::lengthSqr;

namespace {

// A zero vector comes back unchanged, because normalizing it would divide by zero.
Vector3 unit(const Vector3& v) { return lengthSqr(v) > 0.0f ? Zizuz::Math::normalize(v) : v; }

}  // namespace

// Blends the flight direction toward a target point, then adds direction times speed times dt to
// the displacement; finalPosition is only read here. Velocity x and y tilt the starting direction,
// velocity z plus acceleration z is the speed, and acceleration x is the turn strength, with 0
// read as 1.
void KX3EffectMgr::homingMove(EffectNodeWork* node, float* dt, void*) {
    if (node == nullptr || node->node == nullptr || dt == nullptr) {
        return;
    }
    const EffectNode& own = *node->node;
    const auto* motion = own.motionBlock;
    const float modeValue = motion != nullptr ? motion->floatAt(44) : 0.0f;
    // Clamp before converting: a wild value is no mode.
    const std::int32_t mode = modeValue >= 0.0f && modeValue < 100.0f ? static_cast<std::int32_t>(modeValue) : 0;
    // The float that gives the mode also gives the end time in thousandths: 1500 lies outside the
    // mode range, so it means mode 0 and an end at age 1.5.
    const float endTime = modeValue * 0.001f;
    const float startDelay = motion != nullptr ? motion->floatAt(76) * 0.001f : 0.0f;
    float turn = node->acceleration.getX() != 0.0f ? node->acceleration.getX() : 1.0f;
    const float heightFactor = motion != nullptr && motion->floatAt(68) != 0.0f ? motion->floatAt(68) : 1.0f;
    const bool firstCall = node->homingReady == 0;
    if (firstCall && (node->velocity.getX() != 0.0f || node->velocity.getY() != 0.0f)) {
        node->direction = unit(node->spawnRotation.getCol(1).getXYZ() * node->velocity.getY() +
                               node->spawnRotation.getCol(0).getXYZ() * node->velocity.getX() + node->direction);
    }
    bool active = true;
    if (mode != 1) {
        // A limit of 0 leaves that side of the window open. Outside the window turn becomes 0, so
        // the node keeps its direction and still moves.
        active = (startDelay == 0.0f || node->age >= startDelay) && (endTime == 0.0f || node->age < endTime);
        if (!active) {
            turn = 0.0f;
        }
    }
    EffectPlayWork* work = node->work;
    // Without flags 0x20 and 0x40 the target is chosen anew on each active call. Either flag keeps
    // the first choice; 0x40 also refreshes the point from the kept object's position below.
    if (firstCall || (active && (own.instanceFlags & 0x60) == 0)) {
        ObjectBase* target = nullptr;
        if (work != nullptr && work->actor != nullptr && work->manager != nullptr) {
            target = work->manager->getWorld().getHomingTarget();
        }
        node->targetObject = target;
        if (target != nullptr) {
            node->targetPoint = target->getPosition();
        } else {
            // With no target the aim is a point 40 units from the spawn position along the third
            // column of the rotation.
            const Matrix4& basis = work != nullptr ? work->rotation : node->spawnRotation;
            node->targetPoint = node->spawnPosition + unit(basis.getCol(2).getXYZ()) * 40.0f;
        }
        node->homingReady = 1;
    }
    if ((own.instanceFlags & 0x40) != 0 && node->targetObject != nullptr) {
        node->targetPoint = node->targetObject->getPosition();
    }
    const Vector3 p = node->finalPosition;
    Vector3 toTarget = node->targetPoint - p;
    // Flag 0x10 keeps the steering level; otherwise the height difference is weighted by
    // heightFactor.
    toTarget.setY((own.instanceFlags & 0x10) != 0 ? 0.0f : toTarget.getY() * heightFactor);
    const Vector3 e = unit(toTarget);
    if (mode != 1) {
        // Scaled to sixtieths of a second: with turn 1, a dt of 1/60 blends a tenth of the way to
        // the target direction and 1/30 a fifth.
        const float k = turn * 0.1f * (*dt / (1.0f / 60.0f));
        const Vector3 d = unit(node->direction);
        node->direction = unit(d + (e - d) * k);
    } else if (firstCall) {
        // Mode 1 aims once, on the first call, and flies straight from then on.
        node->direction = e;
    }
    const float speed = node->velocity.getZ() + node->acceleration.getZ();
    node->displacement += node->direction * (speed * *dt);
}

bool KX3EffectMgr::queryTarget(std::int32_t kind, EffectPlayWork* work, EffectNodeWork* node, const EffectKey*,
                               std::int32_t index, void* out) {
    if (work == nullptr || work->manager == nullptr) {
        return true;
    }
    const EffectWorld& world = work->manager->getWorld();
    switch (kind) {
        case 5: {
            // Without battle records every source answers the subject's
            // position; source 3 the field character 2000.
            if (out == nullptr || node == nullptr) {
                return true;
            }
            Vector3& position = *static_cast<Vector3*>(out);
            if (index == 3) {
                if (const ObjectBase* chara = world.findChara(2000)) {
                    position = chara->getPosition();
                }
            } else if (node->subject != nullptr) {
                position = node->subject->getPosition();
            }
            return true;
        }
        case 6:
        case 7: {
            if (out == nullptr) {
                return true;
            }
            ObjectBase*& target = *static_cast<ObjectBase**>(out);
            // The top bit of targetCount is masked off and does not count as targets.
            const std::uint32_t count = work->targetCount & 0x7FFFFFFFu;
            if (count != 0 && work->targets != nullptr) {
                // The index wraps around the list: index 5 with 3 targets picks target 2. A
                // candidate that is no field character leaves the output as the caller set it.
                ObjectBase* candidate = work->targets[static_cast<std::uint32_t>(index) % count];
                if (world.isFieldCharacter(candidate)) {
                    target = candidate;
                }
                // Kind 7 answers whether more targets follow: with 3 targets, indices 0 and 1 give
                // true and 2 gives false.
                return kind == 6 || static_cast<std::uint32_t>(index) + 1 < count;
            }
            // Without a list the kept character stands as a list of one, so kind 7 ends at index
            // 0.
            target = world.getKeptCharacter();
            return kind == 6 || index + 1 < 1;
        }
        default:
            return true;
    }
}

bool KX3EffectMgr::queryGround(KX3EffectMgr& manager, EffectGroundProbe& probe) {
    const EffectWorld& world = manager.getWorld();
    if (!world.hasFieldMap()) {
        return false;
    }
    Vector3 from = probe.point;
    // The hint's height replaces the start height only if none of its three coordinates is -99999.
    if (probe.hint.getX() != -99999.0f && probe.hint.getY() != -99999.0f && probe.hint.getZ() != -99999.0f) {
        from.setY(probe.hint.getY());
    }
    float height = 0.0f;
    Vector3 normal(0.0f, 1.0f, 0.0f);
    // The probe is written only after a hit, so on failure its point and normal stay as they were.
    if (!world.getGroundHeight(from, from.getY() - 1000.0f, height, normal)) {
        return false;
    }
    probe.point.setY(height);
    probe.normal = normal;
    return true;
}
