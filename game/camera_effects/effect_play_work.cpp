// One play work's life: start, the per-frame update with its transform,
// colour and fade, the node cleanup, stop, finish and the small setters.
#include "game/camera_effects/effect_play_work.h"

#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/angles.h"
#include "engine/serialization/world_matrix.h"
#include "framework/animation/matrix_helpers.h"
#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/camera_effects/effect_hit_block.h"
#include "game/camera_effects/effect_world.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/objects/object_base.h"

using Zizuz::Math::Matrix3;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::Math::kHalfPi;

namespace {

// The rotation and the scale of a matrix's axes.
void splitMatrix(const Matrix4& m, Matrix4& rotation, Vector3& scale) {
    columnLengths3(scale, m);
    rotation = Matrix4(normalizedRotation(m), Vector3::zero());
}

}  // namespace

void EffectPlayWork::reset() {
    // An owned list has to go before the assignment below, which overwrites the pointer with null.
    // A list marked as borrowed by the count's top bit is left to its owner.
    if (targets != nullptr && (targetCount & 0x80000000u) == 0) {
        Zizuz::PMemoryBase::operator delete(targets);
    }
    *this = EffectPlayWork();
}

void EffectPlayWork::updateHit() {
    if (hit.callback == nullptr || (hit.flags & EffectHitData::kEnabled) == 0 || (state & kStateEnding) != 0) {
        return;
    }
    const Vector3 centre = hitCentre();
    // On the first placement previous equals current, so the callback sees no movement from a
    // stale or zero position.
    hit.previous = hit.placed != 0 ? hit.current : centre;
    hit.current = centre;
    hit.placed = 1;
    (void)hit.callback(this, hit.owner, hit.value);
}

Vector3 EffectPlayWork::hitCentre() const {
    if (hit.node >= 0 && effect != nullptr && static_cast<std::uint32_t>(hit.node) < effect->nodes.count()) {
        const EffectNode* carrier = effect->nodes[static_cast<std::uint32_t>(hit.node)];
        for (const EffectNodeWork* node = nodes; node != nullptr; node = node->next) {
            // Dead instances can still be linked while their spawns are pending (see
            // releaseDeadNodes), so liveness is tested too.
            if (node->node == carrier && node->isAlive()) {
                return node->finalPosition;
            }
        }
    }
    return position;
}

bool EffectPlayWork::isBusy() const {
    if (effect != nullptr && (state & kStatePlaying) != 0) {
        return true;
    }
    for (const EffectPlayWork* child : children) {
        if (child != nullptr && child->isBusy()) {
            return true;
        }
    }
    return false;
}

EffectNodeWork* EffectPlayWork::findNodeByIndex(std::int32_t index) const {
    if (effect == nullptr || index < 0) {
        return nullptr;
    }
    for (EffectNodeWork* node = nodes; node != nullptr; node = node->next) {
        if (node->node != nullptr && effect->findNodeIndexByPointer(node->node) == index) {
            return node;
        }
    }
    return nullptr;
}

EffectNodeWork* EffectPlayWork::findNode(const char* nodeName) const {
    if (nodeName == nullptr) {
        return nullptr;
    }
    for (EffectNodeWork* node = nodes; node != nullptr; node = node->next) {
        // The stored name may fill its array without a terminator, so it is copied into a buffer
        // one byte longer. sizeof does not evaluate its operand, so a null node->node does no harm
        // on this line.
        char own[sizeof node->node->name + 1] = {};
        if (node->node != nullptr) {
            std::memcpy(own, node->node->name, sizeof node->node->name);
        }
        if (node->node != nullptr && _stricmp(own, nodeName) == 0) {
            return node;
        }
    }
    return nullptr;
}

void EffectPlayWork::start(KX3EffectMgr& owner, EffectPlayWork** handle, const Vector3* at, const Matrix4* rotationAt,
                           const Vector3* scaleAt, KX3EffectData* played, std::int32_t nodeIndex, std::uint32_t flags) {
    if ((state & kStatePlaying) != 0) {
        return;
    }
    manager = &owner;
    serial = 0;
    if (handle != nullptr) {
        handleSlot = handle;
    }
    snprintf_s(name, sizeof name, "%.31s", played != nullptr ? played->name : "");
    effect = played;
    if (played != nullptr) {
        takeEffectHitData(hit, *played);
    }
    playFlags = flags;
    // Assigned rather than or-ed, so hidden, frozen and ending bits set before the start are
    // dropped; setVisible(false) has to come after it.
    state = kStatePlaying;
    basePosition = position = at != nullptr ? *at : Vector3::zero();
    baseScale = scale = scaleAt != nullptr ? *scaleAt : Vector3(1.0f, 1.0f, 1.0f);
    baseRotation = rotation = rotationAt != nullptr ? *rotationAt : Matrix4::identity();
    // The height is taken from the position as passed in, before updateTransform adds a parent. If
    // the query finds no ground, groundHeight keeps its earlier value.
    if ((playFlags & kGroundAtStart) != 0) {
        if (!owner.isGroundCollisionEnabled()) {
            groundHeight = position.getY();
        } else {
            EffectGroundProbe probe;
            probe.point = position;
            if (owner.queryGroundAt(probe)) {
                groundHeight = probe.point.getY();
            }
        }
    }
    // The start-only follow flags take effect through this true. The call comes before createNode
    // so that the work is already placed when its first node is made.
    updateTransform(true);
    shown = isParentShown() ? 1 : 0;
    (void)createNode(nodeIndex, at, &baseRotation, nullptr, 0, parent, EffectNodeWork::kStartedByWork, 0, nullptr);
}

void EffectPlayWork::update(float dt) {
    // Both are written even when the work is frozen or inactive and returns just below, so elapsed
    // counts the time passed in, not the time played.
    timeStep = dt;
    elapsed += dt;
    if (state == 0 || (state & kStateFinished) != 0 || effect == nullptr || inactive != 0 ||
        (state & kStateFrozen) != 0) {
        return;
    }
    // This is the value the previous update left, so a fade to zero ends the work one update after
    // its last step. A work that should live must not sit at exactly 0, not even at the start of a
    // fade in.
    if (fadeValue == 0.0f) {
        state |= kStateEnding;
    }
    if ((state & kStateEnding) == 0) {
        updateTransform(false);
        updateColor(dt);
        // The marks of the whole list are cleared before the first node runs, so that a mark one
        // node's update sets on a later node is not wiped in the same pass.
        for (EffectNodeWork* node = nodes; node != nullptr; node = node->next) {
            node->updated = 0;
            node->frameBits = 0;
        }
        for (EffectNodeWork* node = nodes; node != nullptr; node = node->next) {
            node->update(dt, false, false);
        }
    }
    releaseDeadNodes();
    updateHit();
    // fadeTime can meet fadeDuration exactly because updateColor clamps it; without a fade both
    // are 0. A fade in progress keeps even a work without nodes alive.
    if (nodes != nullptr || fadeTime != fadeDuration) {
        return;
    }
    for (const EffectPlayWork* child : children) {
        if (child != nullptr && child->isPlaying(false)) {
            return;
        }
    }
    if (handleSlot != nullptr) {
        *handleSlot = nullptr;
        handleSlot = nullptr;
    }
    state = kStateFinished;
    if (endCallback != nullptr) {
        // Both are copied and cleared first, so the callback cannot run twice. During the call the
        // handle slot is already cleared, but effect is still set, as it goes last.
        const EffectEndCallback callback = endCallback;
        const std::uint64_t value = userValue;
        endCallback = nullptr;
        userValue = 0;
        callback(this, value);
    }
    effect = nullptr;
}

void EffectPlayWork::advance(float seconds) {
    if (seconds <= 0.0f) {
        return;
    }
    // The last step is a whole one, so the work can run past the request: 0.05 s gives two steps,
    // about 0.067 s in total.
    for (float stepped = 0.0f; stepped < seconds; stepped += 1.0f / 30.0f) {
        update(1.0f / 30.0f);
    }
}

void EffectPlayWork::releaseDeadNodes() {
    for (EffectNodeWork* node = nodes; node != nullptr;) {
        // Read before destroy, which may take the node off the list; unlinkNode nulls next.
        EffectNodeWork* following = node->next;
        // An ending work drops each node at once. Otherwise a dead node stays while it has spawns
        // pending, because putParticle still works from its position and timers.
        if ((state & kStateEnding) != 0) {
            node->destroy(true);
        } else if (!node->isAlive() && node->spawnsPending == 0) {
            node->destroy(false);
        }
        node = following;
    }
}

bool EffectPlayWork::isPlaying(bool ignoreEnding) const {
    if (effect == nullptr) {
        return false;
    }
    // An ending work keeps its playing bits, so it counts as playing unless ignoreEnding is set.
    // With it, a work told to finish is passed over too, though its children are still asked.
    if ((state & kStatePlaying) != 0 &&
        !(ignoreEnding && ((state & (kStateEnding | kStateFinished)) != 0 || finishRequested != 0))) {
        return true;
    }
    for (const EffectPlayWork* child : children) {
        if (child != nullptr && child->isPlaying(ignoreEnding)) {
            return true;
        }
    }
    return false;
}

void EffectPlayWork::stop(bool immediate) {
    if (state == 0 || (state & kStateFinished) != 0) {
        return;
    }
    bool childPlaying = false;
    for (const EffectPlayWork* child : children) {
        childPlaying = childPlaying || (child != nullptr && child->isPlaying(false));
    }
    if (effect != nullptr && ((state & kStatePlaying) != 0 || childPlaying)) {
        state |= kStateEnding;
    }
    // update returns early for a frozen or inactive work, so both marks go; otherwise a stop that
    // is not immediate would never reach the node cleanup.
    state &= ~kStateFrozen;
    inactive = 0;
    if (effect != nullptr) {
        for (EffectPlayWork* child : children) {
            if (child != nullptr) {
                child->stop(immediate);
            }
        }
    }
    if (!immediate) {
        return;
    }
    for (EffectNodeWork* node = nodes; node != nullptr;) {
        EffectNodeWork* following = node->next;
        node->destroy(true);
        node = following;
    }
    if (handleSlot != nullptr) {
        *handleSlot = nullptr;
        handleSlot = nullptr;
    }
    // The end callback is not called on this path, and update returns early for a finished work,
    // so an immediate stop raises no callback later either.
    state = kStateFinished;
}

void EffectPlayWork::finish() {
    if (inactive != 0) {
        stop(true);
    }
    finishRequested = 1;
    for (EffectPlayWork* child : children) {
        if (child != nullptr) {
            child->finish();
        }
    }
}

void EffectPlayWork::fadeOut(float seconds) {
    // A negative time would leave the fade running for ever.
    if (seconds <= 0.0f) {
        stop(true);
        return;
    }
    // Starting from the present value avoids a jump when a running fade is replaced: at 0.6 the
    // new fade runs from 0.6 to 0, and update then ends the work.
    fadeFrom = fadeValue;
    fadeTo = 0.0f;
    fadeDuration = seconds;
    fadeTime = 0.0f;
    fadeCurve = 0;
}

void EffectPlayWork::setPosition(const Vector3& at) { basePosition = position = at; }

void EffectPlayWork::setScale(const Vector3& newScale) { baseScale = scale = newScale; }

void EffectPlayWork::setRotation(float x, float y, float z) { (void)eulerToMatrix4(rotation, x, y, z); }

void EffectPlayWork::setVisible(bool visible) {
    state = visible ? (state & ~kStateHidden) : (state | kStateHidden);
}

bool EffectPlayWork::isParentShown() const {
    if (parent == nullptr || manager == nullptr) {
        return true;
    }
    const EffectWorld& world = manager->getWorld();
    const bool hidden = world.isParentHidden(*parent);
    const std::uint32_t bits = world.getParentHideBits(*parent);
    // kParentColour heeds only bit 0x40, kParentAlpha also 0x1. updateColor applies the same masks
    // to the alpha, so the two must change together.
    if ((playFlags & kParentColour) != 0 && (hidden || (bits & 0x40) != 0)) {
        return false;
    }
    if ((playFlags & kParentAlpha) != 0 && (hidden || (bits & 0x41) != 0)) {
        return false;
    }
    return true;
}

void EffectPlayWork::updateColor(float dt) {
    if (fadeDuration > fadeTime) {
        // The clamp makes the last step land on the full duration: 0.45 of 0.5 plus 0.1 gives 0.5,
        // not 0.55. The division below is by more than 0, since fadeDuration exceeds fadeTime
        // here.
        fadeTime = fadeTime + dt < fadeDuration ? fadeTime + dt : fadeDuration;
        const float t = easeLerpedTime(fadeCurve, fadeTime / fadeDuration);
        fadeValue = fadeFrom + (fadeTo - fadeFrom) * t;
    }
    const Vector4 current = colour.update(dt);
    const Vector4 currentAdd = addColour.update(dt);
    environmentTint = Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    if ((playFlags & kEnvironmentTint) != 0 && manager != nullptr) {
        const EffectSun sun = manager->getWorld().getSun();
        // Maps the height of the sun's direction to -1..1 by angle: y = 0.5 is 30 degrees, or a
        // third, so strength 1 and colour 0.9 give 0.3 before the ambient part is added and the
        // sum capped at 1.
        const float e = clampedAsin(sun.direction.getY()) / kHalfPi;
        for (int c = 0; c < 3; ++c) {
            const float value = sun.strength * sun.colour[c] * e + sun.ambientStrength * sun.ambientColour[c];
            environmentTint[c] = value < 1.0f ? value : 1.0f;
        }
    }
    finalColour = current;
    if (parent != nullptr && manager != nullptr) {
        const EffectWorld& world = manager->getWorld();
        const bool hidden = world.isParentHidden(*parent);
        const std::uint32_t bits = world.getParentHideBits(*parent);
        if ((playFlags & kParentColour) != 0) {
            if (hidden || (bits & 0x40) != 0) {
                finalColour.setW(0.0f);
            } else {
                const Vector4 parentColour = world.getParentColour(*parent);
                for (int c = 0; c < 3; ++c) {
                    finalColour[c] *= parentColour[c];
                }
                finalColour.setW(finalColour.getW() * parentColour.getW() * world.getParentAlpha(*parent));
            }
        }
        if ((playFlags & kParentAlpha) != 0) {
            if (hidden || (bits & 0x41) != 0) {
                finalColour.setW(0.0f);
            } else {
                finalColour.setW(finalColour.getW() * world.getParentAlpha(*parent));
            }
        }
    }
    finalAddColour = currentAdd;
    finalColour.setW(finalColour.getW() * fadeValue);
}

void EffectPlayWork::bindWorldMatrix(const Zizuz::PWorldMatrix* world) {
    boundWorld = world;
    // Null ends the following but leaves parentMatrix as it is, so a work that was bound stays
    // with the last stored copy.
    if (world != nullptr) {
        parentMatrixStore = world->getMatrix().toMatrix4();
        parentMatrix = &parentMatrixStore;
    }
}

void EffectPlayWork::updateTransform(bool atStart) {
    if (effect == nullptr) {
        return;
    }
    if (boundWorld != nullptr) {
        parentMatrixStore = boundWorld->getMatrix().toMatrix4();
        parentMatrix = &parentMatrixStore;
    }
    Matrix4 m = Matrix4::identity();
    Vector3 inherited(1.0f, 1.0f, 1.0f);
    // The start flags count only when atStart is true, so the work takes over the parent's
    // placement once and does not follow it afterwards.
    const bool followRotation =
        (playFlags & kFollowRotation) != 0 || (atStart && (playFlags & kStartRotation) != 0);
    const bool followPosition =
        (playFlags & kFollowPosition) != 0 || (atStart && (playFlags & kStartPosition) != 0);
    const bool attachFully = (playFlags & kAttachFully) != 0;
    // A parent object with kAttachFully gives the rotation from its Euler angles below, even when
    // a parent matrix is there; the matrix then still gives the position.
    if (parentMatrix != nullptr && !(parent != nullptr && attachFully)) {
        Matrix4 parentRotation;
        // The parent's scale is split off so that it does not stretch the base offset; it reaches
        // the work only through kParentScale.
        splitMatrix(*parentMatrix, parentRotation, inherited);
        if (followRotation) {
            m = parentRotation;
            (void)multiplyAffine(m, rotation, baseRotation);
        }
    } else if (parent != nullptr && (attachFully || followRotation)) {
        const Vector3& euler = parent->getRotation();
        (void)eulerToMatrix4(m, euler.getX(), euler.getY(), euler.getZ());
        (void)multiplyAffine(m, rotation, baseRotation);
    }
    const Vector3 p = (m * basePosition).getXYZ();
    if (parentMatrix != nullptr && attachFully) {
        position = p + parentMatrix->getTranslation();
    } else if (parentMatrix != nullptr) {
        // Without a follow flag the position is left alone, which is how a start-only follow or a
        // later setPosition holds from frame to frame.
        if (followPosition) {
            position = p + parentMatrix->getTranslation();
        }
        // Computed from baseScale on each call; multiplying scale itself would compound the
        // parent's scale frame after frame.
        scale = (playFlags & kParentScale) != 0 ? Zizuz::Math::mulPerElem(baseScale, inherited) : baseScale;
    } else if (parent != nullptr) {
        if (followPosition) {
            position = p + parent->getPosition();
        }
        scale = (playFlags & kParentScale) != 0 ? Zizuz::Math::mulPerElem(baseScale, parent->getScale()) : baseScale;
    } else {
        scale = baseScale;
        position = p;
    }
    if (manager != nullptr) {
        const EffectWorld& world = manager->getWorld();
        if ((playFlags & kCameraRotation) != 0) {
            const KX3CameraMngr* camera = world.getCameraMngr();
            if (world.isVrMode()) {
                const Vector3 forward = camera != nullptr ? camera->getViewDirection() : Vector3(0.0f, 0.0f, -1.0f);
                // Only the heading is used in VR, so the effect stays upright when the view tilts.
                // A forward of (0, 0, -1) gives angle 0, and (-1, 0, 0) a quarter turn.
                rotation = Matrix4::rotationY(std::atan2(-forward.getX(), -forward.getZ()));
            } else if (camera != nullptr) {
                rotation = camera->getRotationMatrix();
            }
        } else if ((playFlags & kBillboard) != 0) {
            rotation = manager->getBillboardMatrix();
        } else if ((playFlags & kFaceCamera) != 0) {
            const Vector3 toCamera = manager->getCameraPosition() - position;
            if (Zizuz::Math::lengthSqr(toCamera) > 0.0f) {
                const Vector3 f = Zizuz::Math::normalize(toCamera);
                // This is the world's up axis crossed with f. It is zero when the camera is
                // straight above or below, and the x axis then stands in, as a zero vector cannot
                // be normalized.
                const Vector3 side(f.getZ(), 0.0f, -f.getX());
                const Vector3 right =
                    Zizuz::Math::lengthSqr(side) > 0.0f ? Zizuz::Math::normalize(side) : Vector3::xAxis();
                rotation = Matrix4(Matrix3(right, Zizuz::Math::cross(f, right), f), Vector3::zero());
            }
        }
    }
    scaleMatrix = Matrix4::scale(scale);
    if ((playFlags & kMirror) != 0) {
        scale.setX(-scale.getX());
    }
    if (pushDistance > 0.0f && manager != nullptr) {
        position += manager->getCameraPosition() * pushDistance;
    }
}

void EffectPlayWork::linkNode(EffectNodeWork* node) {
    // Appending keeps creation order and lets a node linked during update's walk be reached later
    // in the same pass.
    node->previous = lastNode;
    node->next = nullptr;
    if (lastNode != nullptr) {
        lastNode->next = node;
    } else {
        nodes = node;
    }
    lastNode = node;
}

void EffectPlayWork::unlinkNode(EffectNodeWork* node) {
    // A node without a previous link moves the head only if it is the head, and the tail is
    // handled alike, so unlinking a node twice does nothing the second time.
    if (node->previous != nullptr) {
        node->previous->next = node->next;
    } else if (nodes == node) {
        nodes = node->next;
    }
    if (node->next != nullptr) {
        node->next->previous = node->previous;
    } else if (lastNode == node) {
        lastNode = node->previous;
    }
    node->next = nullptr;
    node->previous = nullptr;
}
