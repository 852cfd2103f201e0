// A node instance's life: its creation by its play work, the per-frame
// update (tracks, transform, colour, spawns, the end of its life), kill and
// destroy.
#include <cmath>
#include <cstring>

#include "framework/animation/matrix_helpers.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_node_work.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/effect_spawn.h"
#include "game/camera_effects/effect_trail_work.h"
#include "game/camera_effects/effect_world.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/camera_effects/kx3_effect_object.h"
#include "game/objects/object_base.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

// These bits are ORed into instanceFlags late in setup, after 0x1000 and 0x10000 have already been
// tested there. For an instance started by its work they therefore change neither the spawn
// position nor the inherited rotation, only what reads the flags later.
constexpr std::uint32_t kFirstInstanceFlags = 0x1B000;

}  // namespace

// Copies the stored 32 bits unchanged into a float, so the block's integer slots are
// reinterpreted, not converted. Slots 0 to 5 exist; any higher n gives 0.
float effectNodeParam(const EffectNode& node, std::uint32_t n) {
    float value = 0.0f;
    if (n < 6) {
        std::memcpy(&value, &node.paramBlockA[n], sizeof value);
    }
    return value;
}

// ---- Creation ----

EffectNodeWork* EffectPlayWork::createNode(std::int32_t nodeIndex, const Vector3* at, const Matrix4* spawnRotation,
                                           EffectNodeWork* parentNode, std::int32_t spawnNumber, ObjectBase* subject,
                                           std::uint32_t startFlags, std::uint32_t extraInstanceFlags,
                                           const Matrix4* externalMatrix) {
    // A negative index is below the count too, but names no node.
    if (effect == nullptr || manager == nullptr || nodeIndex < 0 ||
        static_cast<std::uint32_t>(nodeIndex) >= effect->nodes.count()) {
        return nullptr;
    }
    EffectNodeWork* instance = manager->allocNodeWork();
    if (instance == nullptr) {
        return nullptr;
    }
    instance->nodeIndex = nodeIndex;
    if (!instance->setup(*this, nodeIndex, at, spawnRotation, parentNode, spawnNumber, subject, startFlags,
                         extraInstanceFlags, externalMatrix)) {
        // Each false return in setup comes before the ancestors' counts are raised and before a
        // model, trail, lightning or light slot is taken, so putting the defaults back is enough
        // to undo it. A new failure path placed later in setup would have to give those back
        // itself.
        instance->reset();
        return nullptr;
    }
    linkNode(instance);
    // The zero-length update comes after linking and before the sound, so finalPosition has
    // already been through updateTransform when a following sound takes its address. It also
    // leaves updated set, so a further update call returns at once until that mark is cleared.
    instance->update(0.0f, true, false);
    const EffectNode& node = *instance->node;
    EffectWorld& world = manager->getWorld();
    if (!world.isEventBusy() && (playFlags & kSilent) == 0 && shown != 0) {
        const Vector3* follow = (node.nodeFlags & 0x400) != 0 ? &instance->finalPosition : nullptr;
        if (node.soundBlock != nullptr && node.soundBlock->name[0] != '\0') {
            // The stored name may fill its whole field with no terminator; the extra zeroed byte
            // ends the string. A named sound takes precedence, and soundId is looked at only when
            // there is no name.
            char soundName[sizeof node.soundBlock->name + 1] = {};
            std::memcpy(soundName, node.soundBlock->name, sizeof node.soundBlock->name);
            float volume = 1.0f;
            std::memcpy(&volume, &node.soundBlock->values[0], sizeof volume);
            world.playNamedSe(soundName, volume, follow);
        } else if (node.soundId != 0) {
            world.playSe(node.soundId, follow);
        }
    }
    return instance;
}

EffectNodeWork* EffectPlayWork::createNodeIfPlaying(std::int32_t nodeIndex, const Vector3* at,
                                                    const Matrix4* spawnRotation, EffectNodeWork* parentNode,
                                                    std::int32_t spawnNumber, ObjectBase* subject,
                                                    std::uint32_t startFlags, std::uint32_t extraInstanceFlags,
                                                    const Matrix4* externalMatrix) {
    // Refuses only when the playing bit is set together with the ending or the finished bit. A
    // work whose playing bit is clear still gets its node, whatever the other two say.
    if ((state & kStatePlaying) != 0 && (state & (kStateEnding | kStateFinished)) != 0) {
        return nullptr;
    }
    return createNode(nodeIndex, at, spawnRotation, parentNode, spawnNumber, subject, startFlags, extraInstanceFlags,
                      externalMatrix);
}

// Finds the node by name and goes straight to createNode, so the playing and ending test of
// createNodeIfPlaying does not apply here. A missing name is logged and gives null.
EffectNodeWork* emitteParticle(EffectPlayWork& work, const char* nodeName, const Vector3* at,
                               const Matrix4* spawnRotation, EffectNodeWork* parentNode, std::int32_t spawnNumber,
                               ObjectBase* subject, std::uint32_t startFlags, std::uint32_t extraInstanceFlags,
                               const Matrix4* externalMatrix) {
    if (work.effect == nullptr || nodeName == nullptr) {
        return nullptr;
    }
    const std::int32_t index = work.effect->findNodeIndexByName(nodeName);
    if (index < 0) {
        frameworkLog(1, "emitteParticle: パーティクル「%s」が %s 内に見つかりません。\n", nodeName, work.effect->name);
        return nullptr;
    }
    return work.createNode(index, at, spawnRotation, parentNode, spawnNumber, subject, startFlags, extraInstanceFlags,
                           externalMatrix);
}

// Fills a freshly allocated instance from its node data. The order matters: tests that can refuse
// come first, then the start values, and last the steps that touch ancestors or take resources
// from the manager, after which nothing fails.
bool EffectNodeWork::setup(EffectPlayWork& owner, std::int32_t index, const Vector3* at, const Matrix4* rotation,
                           EffectNodeWork* parentNode, std::int32_t spawnNo, ObjectBase* subjectObject,
                           std::uint32_t startFlags, std::uint32_t extraInstanceFlags, const Matrix4* external) {
    const EffectNode* own = owner.effect->nodes[static_cast<std::uint32_t>(index)];
    if (own == nullptr || (own->nodeFlags & 0x1) == 0) {
        return false;
    }
    KX3EffectMgr& manager = *owner.manager;
    spawnNumber = spawnNo;
    node = own;
    work = &owner;
    effect = owner.effect;
    subject = subjectObject;
    parent = parentNode;
    // The matrix is copied and the pointer aimed at the instance's own copy, so the caller's
    // matrix need not outlive this call.
    if (external != nullptr) {
        externalStore = *external;
        externalMatrix = &externalStore;
    }
    instanceFlags = extraInstanceFlags | own->instanceFlags;
    nodeFlags = own->nodeFlags;
    // The filter receives this instance, so node, work, parent and both flag words are filled in
    // before it runs. State, textures and motion are not yet set at this point. A result of 0
    // refuses the node.
    if (owner.nodeFilter != nullptr && owner.nodeFilter(this, nullptr, nullptr, nullptr) == 0) {
        return false;
    }
    if (owner.queryHook != nullptr) {
        // Conditions of kind 1 are put to the hook, and one refusal is enough to drop the node.
        // Other kinds are passed over, and with no hook installed the conditions are not looked
        // at.
        for (const EffectNodeCondition& condition : own->conditions) {
            if (condition.kind == 1 && !owner.queryHook(condition.value, &owner, this, nullptr, 0, nullptr)) {
                return false;
            }
        }
    }
    state = startFlags | kAlive | kCreated;
    if ((own->modeFlags & 0x1) != 0) {
        state |= kDummy;
    }
    if ((nodeFlags & 0x2) != 0) {
        state |= kDrawnDummy;
    }
    // Bit 0x4 counts only together with 0x1: a ground byte of 5 requests both snapping and
    // aligning, 1 requests snapping alone, and 4 requests nothing.
    const std::uint8_t ground = own->groundBlock != nullptr ? own->groundBlock->bytes[0] : 0;
    if ((ground & 0x1) != 0) {
        state |= (ground & 0x4) != 0 ? (kSnapPending | kAlignPending) : kSnapPending;
    }
    resolveTextures(manager);
    gravity = effectNodeParam(*own, 4);
    resetSpawnStates();
    spawnPosition = at != nullptr && (instanceFlags & 0x1000) == 0 ? *at : Vector3::zero();
    if (rotation != nullptr) {
        spawnRotation = *rotation;
    }
    contactPoint = Vector3::zero();
    contactFlag = 0;
    verticalSpeed = randomFloatRange(effectNodeParam(*own, 2), effectNodeParam(*own, 3));
    // A life of 0 means no time limit. Leaving inverseLife at 0 avoids the division and keeps
    // lifeFraction from advancing in update. With a life of 2, inverseLife is 0.5 and a step of
    // 0.1 adds 0.05.
    if (own->life != 0.0f) {
        lifeFraction = 0.0f;
        inverseLife = 1.0f / own->life;
    } else {
        inverseLife = 0.0f;
    }
    // An external matrix wins over the parent for the rotation, and only its normalized rotation
    // is kept, without its translation. The Euler angles still come from the parent if there is
    // one, even when the matrix came from outside.
    if ((instanceFlags & 0x10000) != 0) {
        if (external != nullptr) {
            spawnRotation = Matrix4(normalizedRotation(*external), Vector3::zero());
        } else if (parentNode != nullptr) {
            spawnRotation = parentNode->rotationMatrix;
        }
        if (parentNode != nullptr) {
            spawnEuler = parentNode->worldRotation;
        }
    }
    if ((instanceFlags & 0x20000) != 0 && parentNode != nullptr) {
        spawnScale = parentNode->worldScale;
    }
    targetObject = nullptr;
    homingReady = 0;
    // Taken from the third column only after the inherited rotation has replaced the passed one;
    // reading it earlier would give the wrong heading.
    direction = spawnRotation.getCol(2).getXYZ();
    displacement = Vector3::zero();
    if (own->motionBlock != nullptr) {
        const auto& motion = *own->motionBlock;
        for (std::uint32_t c = 0; c < 3; ++c) {
            // The block holds four groups of three floats, 16 bytes apart: velocity, its bound,
            // jerk, its bound. A bound of 0 marks a fixed value, so 5 with bound 8 draws from that
            // range while 5 with bound 0 stays 5. A range that ends at exactly 0 cannot be
            // expressed this way.
            const float v = motion.floatAt(c * 4), vBound = motion.floatAt(16 + c * 4);
            const float j = motion.floatAt(32 + c * 4), jBound = motion.floatAt(48 + c * 4);
            velocity[static_cast<int>(c)] = vBound != 0.0f ? randomFloatRange(v, vBound) : v;
            jerk[static_cast<int>(c)] = jBound != 0.0f ? randomFloatRange(j, jBound) : j;
        }
    }
    acceleration = Vector3::zero();
    if ((startFlags & kStartedByWork) != 0) {
        instanceFlags |= kFirstInstanceFlags;
    }
    // The whole chain is counted, not just the direct parent, because destroy keeps an instance
    // linked while anything below it still lives.
    for (EffectNodeWork* ancestor = parentNode; ancestor != nullptr; ancestor = ancestor->parent) {
        ++ancestor->liveDescendants;
    }
    if (own->nodeType == 20 || own->nodeType == 21) {
        trail = manager.allocTrailWork();
        if (trail != nullptr) {
            trail->smoothing = own->nodeType == 21 ? 1 : 0;
            trail->textured = own->textureLayers.count() != 0 && (own->textureLayers[0].flags & 0x80) != 0 ? 1 : 0;
        } else {
            // Running out of trail works is not a failure of setup: the instance goes on without a
            // trail, and update's null test then lets it end like an ordinary node.
            frameworkLog(1, "Effect: 軌跡ワークが足りません(%s)\n", effect->name);
        }
        // Set on the instance's copy of the flags, not in the shared node data. It makes update
        // end this instance once its parent is dead and has no spawns pending.
        nodeFlags |= 0x200;
    } else if (own->nodeType == 15) {
        lightning = manager.allocLightningWork();
    }
    const Vector3 pivotAngles(own->pivotRotation[0], own->pivotRotation[1], own->pivotRotation[2]);
    const Vector3 pivotOffset(own->pivotOffset[0], own->pivotOffset[1], own->pivotOffset[2]);
    // The angles are stored in degrees. When angles and offset are all zero the pivot becomes an
    // identity matrix whose translation column has a w of 0, which sets it apart from a plain
    // identity.
    if (Zizuz::Math::lengthSqr(pivotAngles) != 0.0f || Zizuz::Math::lengthSqr(pivotOffset) != 0.0f) {
        (void)eulerToMatrix4(pivot, pivotAngles.getX() * FMath::kDegreesToRadians,
                             pivotAngles.getY() * FMath::kDegreesToRadians,
                             pivotAngles.getZ() * FMath::kDegreesToRadians);
        pivot.setTranslation(pivotOffset);
    } else {
        pivot = Matrix4::identity();
        pivot.getCol(3).setW(0.0f);
    }
    if (own->nodeType == 9) {
        (void)attachModel(manager);
    }
    if (own->vibrationTime != 0.0f && (owner.playFlags & EffectPlayWork::kNoVibration) == 0) {
        manager.getWorld().vibrate(own->vibrationStrength, own->vibrationStrength, own->vibrationTime);
    }
    if (own->keys[kTrackLight].count() != 0) {
        lightSlot = manager.allocLightSlot(this);
    }
    return true;
}

// Called from setup and again whenever a looping node restarts. Slots beyond the node's spawn keys
// keep their defaults, and node must already be set or no interval is filled in.
void EffectNodeWork::resetSpawnStates() {
    for (std::uint32_t i = 0; i < kSpawnSlots; ++i) {
        spawns[i] = EffectSpawnState();
        if (node != nullptr && i < node->keys[EffectNode::kSpawnKeys].count()) {
            spawns[i].interval = effectSpawnInterval(node->keys[EffectNode::kSpawnKeys][i]);
        }
    }
    spawnsPending = 1;
}

bool EffectNodeWork::isScreenSpace() const {
    return (nodeFlags & 0x10) != 0 || (work != nullptr && (work->playFlags & EffectPlayWork::kScreenSpace) != 0);
}

// A zero in element (3,3) of the world matrix also hides the instance, so that element works as a
// visibility switch besides the work's own flags.
bool EffectNodeWork::isVisible() const {
    return node != nullptr && work != nullptr && !isDummy() && (work->state & EffectPlayWork::kStateHidden) == 0 &&
           work->excluded == 0 && worldMatrix.getElem(3, 3) != 0.0f;
}

// The bit lives on the work, so this silences the hook for all nodes of that work, not just for
// this instance.
void EffectNodeWork::disableWorkNodeHook() {
    if (work != nullptr) {
        work->playFlags |= EffectPlayWork::kNodeHookOff;
    }
}

// ---- The frame ----

void EffectNodeWork::update(float dt, bool first, bool evaluateOnly) {
    if (updated != 0 || node == nullptr || work == nullptr) {
        return;
    }
    // Set before the parent is updated, so a call that comes back to this instance within the same
    // pass stops at the guard above.
    updated = 1;
    culled = 0;
    frameBits = 0;
    // The parent goes first whatever the order in the node list, so the child builds on this
    // frame's parent transform. The parent's own turn in the list then does nothing.
    if (parent != nullptr && parent->updated == 0) {
        parent->update(dt, false, false);
    }
    age += dt;
    sinceBounce += dt;
    lifeFraction += dt * inverseLife;
    // A dead instance that is still linked keeps its transform up to date, while its tracks and
    // colour stay at their last values.
    if (isAlive()) {
        evaluateTracks(dt);
    }
    updateTransform(dt);
    // Evaluation alone ends here, before colour, hooks, spawns, state changes and camera shake, so
    // the look-ahead below has none of those effects.
    if (evaluateOnly) {
        return;
    }
    KX3EffectMgr& manager = *work->manager;
    if (isAlive()) {
        updateColour();
        if (!isDummy()) {
            if (model != nullptr) {
                model->setColor(finalColour, 0.0f, 0);
                // The w of the added colour acts as its strength: (1, 0.5, 0) with w 0.5 is passed
                // as (0.5, 0.25, 0).
                model->setAddColor(finalAddColour.getXYZ() * finalAddColour.getW(), 0.0f, 0);
                (void)model->update(dt, -1);
            }
            if (needsScreenCopy != 0) {
                manager.requestScreenCopy();
            }
            if (needsStealthImage != 0) {
                manager.requestStealthImage();
            }
        }
    }
    bool ending = (frameBits & kStuck) != 0;
    // Reaching full life ends the node unless flag 0x800 is set; with that flag the restart
    // further down takes over.
    if (lifeFraction >= 1.0f && node->life != 0.0f) {
        ending = ending || (nodeFlags & 0x800) == 0;
    }
    if (first && (instanceFlags & 0x400) != 0) {
        // One step ahead on a scratch copy that holds none of this
        // instance's resources.
        static EffectNodeWork scratch;
        scratch = *this;
        scratch.state |= kDummy;
        // The copy inherits updated as 1 and would return at once if this were not cleared. The
        // nested call passes first as false, so it cannot enter this block again and overwrite the
        // shared scratch.
        scratch.updated = 0;
        scratch.released = 1;
        scratch.model = nullptr;
        scratch.trail = nullptr;
        scratch.lightning = nullptr;
        scratch.lightSlot = nullptr;
        scratch.update(1.0f / 30.0f, false, true);
        moveDirection = scratch.moveDirection;
    }
    if (work->nodeHook != nullptr && (work->playFlags & EffectPlayWork::kNodeHookOff) == 0) {
        work->nodeHook(this, model, nullptr);
    }
    // Cleared before putParticle runs, so a work asked to finish starts that call with no spawns
    // pending.
    if (work->finishRequested != 0) {
        spawnsPending = 0;
    }
    bool pending = putParticle(*this, dt);
    // Cleared only after putParticle, so a mark left by kill is still visible during that one
    // call.
    killMark = 0;
    if ((nodeFlags & 0x200) != 0 && parent != nullptr && parent->spawnsPending == 0 && !parent->isAlive()) {
        state &= ~kAlive;
        ending = true;
        pending = false;
    }
    if ((nodeFlags & 0x4000) != 0 && ending && parent != nullptr && !parent->isAlive()) {
        parent->kill(true);
    }
    spawnsPending = pending ? 1 : 0;
    bool continuing = false;
    if (!ending) {
        // A node with a life continues while its age is below it, even after a finish request. A
        // node without one continues until the work is asked to finish.
        continuing = node->life != 0.0f ? age < node->life : work->finishRequested == 0;
        // Restarts a looping node. With a life of 2 and an age of 2.1, age goes back to 0 and the
        // extra 0.1 is dropped. resetSpawnStates must follow the assignment of spawnsPending
        // above, because it sets that mark again. The zero-length evaluateTracks refills the
        // cleared tracks, so the shake read below comes from the new cycle.
        if (work->finishRequested == 0 && node->life != 0.0f && age >= node->life && (nodeFlags & 0x800) != 0) {
            lifeFraction = 0.0f;
            age = 0.0f;
            continuing = true;
            resetSpawnStates();
            for (std::uint32_t n = 0; n < kTrackCount; ++n) {
                tracks[n] = EffectTrackState();
                trackTimes[n] = 0.0f;
            }
            evaluateTracks(0.0f);
        }
    }
    switch (node->nodeType) {
        case 15:
            if (lightning != nullptr && parent != nullptr) {
                updateLightning(dt);
            }
            if (!continuing) {
                state &= ~kAlive;
            }
            break;
        case 20:
        case 21:
            // A node with a trail outlives its own end: emission stops first, and the alive bit
            // goes only when the trail reports itself finished. Until then updateTrail goes on
            // running for nodes with a trail block.
            if (trail != nullptr) {
                if (!continuing) {
                    trail->emitting = 0;
                }
                if (trail->finished != 0 && !continuing) {
                    state &= ~kAlive;
                } else if (node->trailBlock != nullptr) {
                    updateTrail(dt);
                }
            } else if (!continuing) {
                state &= ~kAlive;
            }
            break;
        default:
            if (!continuing) {
                state &= ~kAlive;
            }
            break;
    }
    const Vector4& shake = trackValue(kTrackShake);
    if (shake.getX() != 0.0f || shake.getY() != 0.0f || shake.getZ() != 0.0f || shake.getW() != 0.0f) {
        manager.requestCameraShake(shake, 0.1f);
    }
    updateCulling();
}

// Only marks the instance; unlinking and giving back resources are left to destroy. With flag
// 0x4000 the kill climbs to a living parent first, and from there further up while the parents
// carry the same flag.
void EffectNodeWork::kill(bool flush) {
    if ((nodeFlags & 0x4000) != 0 && parent != nullptr && parent->isAlive()) {
        parent->kill(flush);
    }
    state &= ~(kAlive | kDrawnDummy);
    killMark = flush ? 1 : 0;
    released = 1;
    spawnsPending = 0;
}

void EffectNodeWork::destroy(bool force) {
    // The subject's colours are put back even when the instance has to stay linked for its
    // descendants. This must come before the node and work pointers are dropped.
    if ((nodeFlags & 0x8000) != 0 && subject != nullptr) {
        subject->setColorScale(Vector4(1.0f, 1.0f, 1.0f, 1.0f));
        subject->setColorOffset(Vector3(0.0f, 0.0f, 0.0f));
    }
    // Read now because work is nulled below, while the manager is still needed afterwards for the
    // count and the resources.
    KX3EffectMgr* manager = work != nullptr ? work->manager : nullptr;
    // While descendants live and force is false, the instance stays linked so their parent
    // pointers remain valid. It then loses its model, lightning and light slot but keeps its
    // trail, and a later call completes the job.
    if (liveDescendants <= 0 || force) {
        for (EffectNodeWork* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent) {
            if (ancestor->liveDescendants > 0) {
                --ancestor->liveDescendants;
            }
        }
        if (work != nullptr) {
            // Children that outlive this instance (a forced destroy) forget it.
            for (EffectNodeWork* other = work->nodes; other != nullptr && liveDescendants > 0; other = other->next) {
                if (other->parent == this) {
                    other->parent = nullptr;
                }
            }
            // Needs work, so it must precede the clearing of the pointers below.
            work->unlinkNode(this);
        }
        released = 1;
        node = nullptr;
        work = nullptr;
        parent = nullptr;
        state = 0;
        if (manager != nullptr) {
            manager->nodeWorkFreed();
        }
        if (trail != nullptr) {
            trail->release();
            trail = nullptr;
        }
    }
    if (manager != nullptr) {
        releaseResources(*manager);
    }
}

// Each pointer is nulled once its resource is returned, so a second destroy of an instance that
// was held back returns nothing twice.
void EffectNodeWork::releaseResources(KX3EffectMgr& manager) {
    detachModel(manager);
    if (lightning != nullptr) {
        manager.releaseLightningWork(lightning);
        lightning = nullptr;
    }
    if (lightSlot != nullptr) {
        manager.releaseLightSlot(lightSlot);
        lightSlot = nullptr;
    }
}
