// The manager's play operations and its operations on play works: play,
// the frame update, stop, finish, visibility, freezing and the finders;
// the node, trail, lightning and light pools.
#include <cstring>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "engine/rendering/camera.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

// A handle pairs a work pointer with a serial. Works are pooled and reused, so the pointer alone
// cannot tell whether the same play is still in it; the serials must agree too. A null or empty
// handle matches nothing, and the handle calls below then do nothing.
bool handleMatches(const EffectHandle* handle) {
    return handle != nullptr && handle->work != nullptr && handle->work->serial == handle->serial;
}

}  // namespace

// ---- Playing ----

EffectPlayWork* KX3EffectMgr::playEffect(EffectPlayWork** handle, ObjectBase* actor, const Vector3* position,
                                         const Matrix4* rotation, const Vector3* scale, KX3EffectData* effect,
                                         std::int32_t nodeIndex, EffectEndCallback endCallback, ObjectBase* parent,
                                         const Matrix4* parentMatrix, std::uint32_t flags, std::int32_t key,
                                         float groundHeight) {
    // Checked before a work is taken from the pool. On both failure paths the caller's handle
    // keeps its old value, so the returned null is the sign of failure.
    if (effect == nullptr) {
        return nullptr;
    }
    EffectPlayWork* work = allocPlayWork();
    if (work == nullptr) {
        frameworkLog(1, "エフェクト再生ワークが足りません\n");
        return nullptr;
    }
    work->manager = this;
    work->endCallback = endCallback;
    work->parent = parent;
    // Only the pointer is stored here, while spawnChild copies the matrix into the child. The
    // caller's matrix has to stay valid for as long as the work reads through it.
    work->parentMatrix = parentMatrix;
    work->actor = actor;
    // The one who plays the effect owns its hits.
    work->hit.owner = actor;
    work->key = key;
    work->groundHeight = groundHeight;
    // Hooks, actor, parent and key are all set before start, so that start already finds them in
    // the work.
    work->queryHook = m_queryHook;
    work->moveHook = m_moveHook;
    work->colorHook = m_colorHook;
    work->start(*this, handle, position, rotation, scale, effect, nodeIndex, flags);
    if (handle != nullptr) {
        *handle = work;
    }
    return work;
}

EffectPlayWork* KX3EffectMgr::playEffectById(std::uint32_t id, ObjectBase* actor, const Vector3* position,
                                             const Matrix4* rotation, const Vector3* scale,
                                             EffectEndCallback endCallback, ObjectBase* parent,
                                             const Matrix4* parentMatrix, std::uint32_t flags, float groundHeight) {
    KX3EffectData* effect = findEffectById(id);
    if (effect == nullptr) {
        frameworkLog(1, "エフェクトデータがありません。Id:%d\n", static_cast<int>(id));
        return nullptr;
    }
    // The id doubles as the play key, so findEffectByKey can find this work by the same number.
    // The play begins at node index 0 and gives the caller no handle to fill.
    return playEffect(nullptr, actor, position, rotation, scale, effect, 0, endCallback, parent, parentMatrix, flags,
                      static_cast<std::int32_t>(id), groundHeight);
}

EffectPlayWork* KX3EffectMgr::playEffect2D(EffectPlayWork** handle, float x, float y, float angle, float scale,
                                           KX3EffectData* effect, std::uint32_t flags, std::int32_t key) {
    // The position comes in pixels and is converted once, here. The angle turns about z only, and
    // one scale serves all three axes.
    const Vector3 at = pixelToScreen(x, y);
    Matrix4 rotation;
    (void)eulerToMatrix4(rotation, 0.0f, 0.0f, angle);
    const Vector3 scaled(scale, scale, scale);
    // The or sets bits 4, 11 and 15 whatever the caller passes: flags of 0x1 become 0x8811. A
    // caller can add bits but cannot clear these three. A 2D play has no actor, parent or end
    // callback.
    return playEffect(handle, nullptr, &at, &rotation, &scaled, effect, 0, nullptr, nullptr, nullptr, flags | 0x8810,
                      key, 0.0f);
}

EffectPlayWork* KX3EffectMgr::playEffect2DMatrix(EffectPlayWork** handle, const float pixel[2], const float angles[3],
                                                 const float scale[3], KX3EffectData* effect, std::uint32_t flags,
                                                 std::int32_t key, std::int32_t nodeIndex) {
    // Works like playEffect2D, but with an angle and a scale per axis and a starting node chosen
    // by the caller.
    const Vector3 at = pixelToScreen(pixel[0], pixel[1]);
    Matrix4 rotation;
    (void)eulerToMatrix4(rotation, angles[0], angles[1], angles[2]);
    const Vector3 scaled(scale[0], scale[1], scale[2]);
    return playEffect(handle, nullptr, &at, &rotation, &scaled, effect, nodeIndex, nullptr, nullptr, nullptr,
                      flags | 0x8810, key, 0.0f);
}

EffectPlayWork* KX3EffectMgr::playEffect2DById(std::uint32_t id, float x, float y, float angle, float scale,
                                               std::uint32_t flags) {
    KX3EffectData* effect = findEffectById(id);
    if (effect == nullptr) {
        frameworkLog(1, "エフェクトデータがありません。Id:%d\n", static_cast<int>(id));
        return nullptr;
    }
    return playEffect2D(nullptr, x, y, angle, scale, effect, flags, static_cast<std::int32_t>(id));
}

EffectPlayWork* KX3EffectMgr::playEffect2DMatrixById(std::uint32_t id, const float pixel[2], const float angles[3],
                                                     const float scale[3], std::uint32_t flags,
                                                     std::int32_t nodeIndex) {
    KX3EffectData* effect = findEffectById(id);
    if (effect == nullptr) {
        frameworkLog(1, "エフェクトデータがありません。Id:%d\n", static_cast<int>(id));
        return nullptr;
    }
    return playEffect2DMatrix(nullptr, pixel, angles, scale, effect, flags, static_cast<std::int32_t>(id), nodeIndex);
}

void KX3EffectMgr::spawnChild(EffectPlayWork& work, std::int32_t subEffect, const Vector3& at,
                              const Matrix4* placement, ObjectBase* target, std::uint32_t flags) {
    // Takes the first empty child slot. When all kChildCount slots are filled the spawn is dropped
    // without a log line.
    std::uint32_t slot = 0;
    while (slot < EffectPlayWork::kChildCount && work.children[slot] != nullptr) {
        ++slot;
    }
    // An index past the sub-effect table spawns nothing, as one not loaded.
    if (slot == EffectPlayWork::kChildCount || work.effect == nullptr || subEffect < 0 ||
        static_cast<std::uint32_t>(subEffect) >= work.effect->subEffects.count()) {
        return;
    }
    // Every check comes before the allocation, so a spawn that is turned down never takes a work
    // from the pool.
    KX3EffectData* played = work.effect->subEffects[static_cast<std::uint32_t>(subEffect)].data;
    if (played == nullptr) {
        return;
    }
    EffectPlayWork* child = allocPlayWork();
    if (child == nullptr) {
        frameworkLog(1, "エフェクト再生ワークが足りません\n");
        return;
    }
    child->manager = this;
    // The placement is copied into the child's own store and the pointer aimed at that copy, so
    // the child does not depend on how long the caller's matrix lives. The copy must come first,
    // as the pointer is only useful once the store is filled.
    if (placement != nullptr) {
        child->parentMatrixStore = *placement;
        child->parentMatrix = &child->parentMatrixStore;
    }
    child->queryHook = m_queryHook;
    child->moveHook = m_moveHook;
    child->colorHook = m_colorHook;
    // The child takes the actor, rotation, scale and hooks from this side, while its parent is the
    // given target and not the parent of the spawning work. No key is passed on, so a child is not
    // found under the key of the work that spawned it.
    child->actor = work.actor;
    child->parent = target;
    // The slot's address goes in as the handle, in the place where playEffect passes its caller's.
    // The slot is filled after start returns.
    child->start(*this, &work.children[slot], &at, &work.rotation, &work.scale, played, 0, flags);
    work.children[slot] = child;
}

// ---- The frame ----

void KX3EffectMgr::update(float dt) {
    // A pause only makes the time step zero. Load requests, the reset of finished works and the
    // work updates still run.
    if (m_paused != 0) {
        dt = 0.0f;
    }
    // While this is set stopAllEffects returns at once. It must be cleared on every way out of
    // this function, so an early return added below would leave that call without effect.
    m_updating = 1;
    updateLoadRequests();
    // Requests last for one frame and are cleared before the works update, since a value left over
    // would repeat the last frame's request. For the shake, only calls to requestCameraShake made
    // between here and the check further down reach the camera.
    m_screenCopyRequested = 0;
    m_stealthRequested = 0;
    m_shakeAmplitude = Vector4::zero();
    m_shakeDuration = 0.0f;
    // Without a camera no work advances and no finished work is reset here. Finished works then
    // stay out of allocPlayWork's reach as well.
    if (m_effectCamera != nullptr) {
        updateBillboardMatrix();
        // Finished works are reset in a pass of their own before any update. A work that finishes
        // during the updates therefore keeps its fields until the next frame, and works spawned
        // during the updates can use the places freed here.
        for (EffectPlayWork& work : playWorks()) {
            if ((work.state & EffectPlayWork::kStateFinished) != 0) {
                work.reset();
            }
        }
        for (EffectPlayWork& work : playWorks()) {
            // Works with this flag are left for their owner to advance; updating them here too
            // would move them twice in a frame.
            if ((work.playFlags & EffectPlayWork::kOwnerUpdates) == 0) {
                work.update(dt);
            }
        }
    }
    // All the frame's requests end in one camera shake. A duration of zero means that nobody asked
    // for one.
    if (m_shakeDuration > 0.0f) {
        if (KX3CameraMngr* camera = getWorld().getCameraMngr()) {
            camera->shake(m_shakeAmplitude, 1.0f / 30.0f, m_shakeDuration, 0.0f, 0.0f, 0, 2);
        }
    }
    m_updating = 0;
}

void KX3EffectMgr::requestCameraShake(const Vector4& amplitude, float duration) {
    // Keeps the largest value of each component and does not add them up. Requests of (1, 0, 0, 0)
    // for 0.5 and (0, 2, 0, 0) for 0.2 give (1, 2, 0, 0) for 0.5. As the sum starts at zero each
    // frame, a negative amplitude has no effect.
    for (int c = 0; c < 4; ++c) {
        m_shakeAmplitude[c] = amplitude[c] > m_shakeAmplitude[c] ? amplitude[c] : m_shakeAmplitude[c];
    }
    m_shakeDuration = duration > m_shakeDuration ? duration : m_shakeDuration;
}

float KX3EffectMgr::viewDepth(const Vector3& point) const {
    if (m_effectCamera == nullptr) {
        // A caller cannot tell this from a point level with the camera, which also gives 0. With a
        // camera, a point at view z -5 gives 5, and points behind it give negative depths.
        return 0.0f;
    }
    const Matrix4 view = m_effectCamera->m_viewMatrix.toMatrix4();
    // The camera looks down -z.
    return -(view * Vector4(point, 1.0f)).getZ();
}

// ---- Pools ----

EffectPlayWork* KX3EffectMgr::allocPlayWork() {
    for (EffectPlayWork& work : playWorks()) {
        // A finished work is not free yet: it has to be reset by the frame update or
        // resetPlayWorks first. This keeps its fields readable until then.
        if (!work.isBusy() && (work.state & EffectPlayWork::kStateFinished) == 0) {
            work.reset();
            work.manager = this;
            return &work;
        }
    }
    return nullptr;
}

EffectNodeWork* KX3EffectMgr::allocNodeWork() {
    // Once a search has found no free node, this flag makes later calls fail at once instead of
    // walking the whole pool again. It has to be cleared when nodes become free, or none is handed
    // out any more.
    if (m_nodeWorksFull) {
        return nullptr;
    }
    for (EffectNodeWork& node : nodeWorks()) {
        if (node.state == 0 && node.work == nullptr) {
            // After the reset the node still passes the free test above. It counts as taken only
            // when the caller sets its state or work, so that must happen before the next
            // allocation.
            node.reset();
            return &node;
        }
    }
    m_nodeWorksFull = true;
    return nullptr;
}

EffectTrailWork* KX3EffectMgr::allocTrailWork() {
    // The null test stands in the loop condition, so a missing trail array gives null just like a
    // full one.
    for (std::uint32_t n = 0; m_trails != nullptr && n < kTrailWorkCount; ++n) {
        if (m_trails[n].isFree()) {
            m_trails[n].reset();
            return &m_trails[n];
        }
    }
    return nullptr;
}

EffectLightningWork* KX3EffectMgr::allocLightningWork() {
    for (EffectLightningWork& work : m_lightning) {
        if (work.inUse == 0) {
            // The strip mesh belongs to the slot and not to one use of it. It is saved around the
            // assignment, which would otherwise replace it with an empty one.
            const EffectStripMesh kept = work.mesh;
            work = EffectLightningWork();
            work.mesh = kept;
            // Unlike a node work, a lightning work is marked as taken here, so two calls in a row
            // give two different works.
            work.inUse = 1;
            return &work;
        }
    }
    return nullptr;
}

void KX3EffectMgr::releaseLightningWork(EffectLightningWork* work) {
    if (work != nullptr) {
        // Only the marks are cleared. The other fields stay until allocLightningWork hands the
        // slot out again and resets them.
        work->inUse = 0;
        work->ready = 0;
    }
}

EffectLightSlot* KX3EffectMgr::allocLightSlot(EffectNodeWork* node) {
    for (EffectLightSlot& slot : m_lights) {
        // The node pointer is both the link and the mark of use. It must be released before its
        // node work is reused, or getLight would report the light of the new node through the old
        // slot.
        if (slot.node == nullptr) {
            slot.node = node;
            return &slot;
        }
    }
    return nullptr;
}

void KX3EffectMgr::releaseLightSlot(EffectLightSlot* slot) {
    if (slot != nullptr) {
        slot->node = nullptr;
    }
}

bool KX3EffectMgr::getLight(std::uint32_t n, Vector4& colour, Vector3& position) const {
    // False means that the slot is empty or out of range, and the outputs are left untouched. A
    // light whose work is hidden still returns true, but with its colour at zero.
    if (n >= kLightSlotCount || m_lights[n].node == nullptr) {
        return false;
    }
    const EffectNodeWork& node = *m_lights[n].node;
    const Vector4& light = node.trackValue(EffectNodeWork::kTrackLight);
    const EffectPlayWork* work = node.work;
    const bool dark = work == nullptr || work->inactive != 0 || work->excluded != 0;
    const float alpha = dark ? 0.0f : work->finalColour.getW();
    // The work's alpha scales only the first three components; the fourth passes through. A light
    // of (2, 1, 0, 10) at alpha 0.5 gives (1, 0.5, 0, 10), and a dark one (0, 0, 0, 10).
    colour = Vector4(light.getXYZ() * alpha, light.getW());
    position = node.finalPosition;
    return true;
}

// ---- Finders ----

EffectPlayWork* KX3EffectMgr::findEffectByNodeTag(std::uint16_t tag) {
    for (EffectPlayWork& work : playWorks()) {
        if (!work.isBusy()) {
            continue;
        }
        for (const EffectNodeWork* node = work.nodes; node != nullptr; node = node->next) {
            if (node->node == nullptr) {
                continue;
            }
            // A node without an extent block counts as tag 0, so a search for 0 finds the first
            // busy work with such a node.
            const std::uint16_t own = node->node->extentBlock != nullptr ? node->node->extentBlock->tag : 0;
            if (own == tag) {
                return &work;
            }
        }
    }
    return nullptr;
}

EffectPlayWork* KX3EffectMgr::findEffectByKey(std::int32_t key) {
    for (EffectPlayWork& work : playWorks()) {
        // Keys need not be unique. When several busy works share one, the first in pool order is
        // returned.
        if (work.isBusy() && work.key == key) {
            return &work;
        }
    }
    return nullptr;
}

bool KX3EffectMgr::isEffectPlaying(const KX3EffectData* effect, const ObjectBase* character,
                                   bool ignoreEnding) const {
    // Works may hold a null effect, so a null argument must not reach the comparison. This also
    // gives isEffectIdPlaying its answer for an unknown id.
    if (effect == nullptr) {
        return false;
    }
    for (const EffectPlayWork& work : playWorks()) {
        if (work.effect == effect && (character == nullptr || work.parent == character) &&
            work.isPlaying(ignoreEnding)) {
            return true;
        }
    }
    return false;
}

bool KX3EffectMgr::isEffectIdPlaying(std::uint32_t id, const ObjectBase* character, bool ignoreEnding) const {
    return isEffectPlaying(findEffectById(id), character, ignoreEnding);
}

// ---- Stopping and the rest ----

void KX3EffectMgr::stopEffect(void* playWork) {
    for (EffectPlayWork& work : playWorks()) {
        // The untyped pointer is only compared with the addresses in the pool and never followed,
        // so one that is not a play work does nothing.
        if (&work == playWork) {
            work.stop(true);
        }
    }
}

void KX3EffectMgr::stopEffect(EffectPlayWork* work, bool immediate) {
    if (work != nullptr) {
        work->stop(immediate);
    }
}

void KX3EffectMgr::stopEffectHandle(const EffectHandle* handle, bool immediate) {
    if (handleMatches(handle)) {
        handle->work->stop(immediate);
    }
}

void KX3EffectMgr::finishEffect(EffectPlayWork* work) {
    if (work != nullptr) {
        work->finish();
    }
}

void KX3EffectMgr::finishEffectHandle(const EffectHandle* handle) {
    if (handleMatches(handle)) {
        handle->work->finish();
    }
}

void KX3EffectMgr::stopEffectsOf(const KX3EffectData* effect) {
    stopEffectsOfData(effect, true);
    // The effect is about to be freed: a finished work must not keep it.
    for (EffectPlayWork& work : playWorks()) {
        // A finished work keeps its fields until it is reset, which can be after the data is gone.
        // The stop has to come first, so that works it finishes are caught by this pass too.
        if (effect != nullptr && work.effect == effect && (work.state & EffectPlayWork::kStateFinished) != 0) {
            work.effect = nullptr;
        }
    }
}

void KX3EffectMgr::stopEffectsOfData(const KX3EffectData* effect, bool immediate) {
    // Without this test a null effect would match every work that holds none.
    if (effect == nullptr) {
        return;
    }
    for (EffectPlayWork& work : playWorks()) {
        if (work.effect == effect) {
            work.stop(immediate);
        }
    }
}

void KX3EffectMgr::finishEffectsOfData(const KX3EffectData* effect) {
    if (effect == nullptr) {
        return;
    }
    for (EffectPlayWork& work : playWorks()) {
        if (work.effect == effect) {
            work.finish();
        }
    }
}

void KX3EffectMgr::stopEffectById(std::uint32_t id, bool immediate) {
    for (std::uint32_t n = 0; n < m_ids.count(); ++n) {
        if (m_ids[n].id == id) {
            // Only the first entry with the id is used. An entry whose data is null stops nothing,
            // and an unknown id is ignored silently.
            stopEffectsOfData(m_ids[n].data, immediate);
            return;
        }
    }
}

void KX3EffectMgr::stopEffectsOfCharacter(const ObjectBase* character, const KX3EffectData* effect,
                                          bool immediate) {
    for (EffectPlayWork& work : playWorks()) {
        // A null character is not a wildcard here: it selects the works that have no parent. The
        // state test keeps unused works out, which would otherwise match it.
        if (work.parent == character && work.state != 0 && (effect == nullptr || work.effect == effect)) {
            if (immediate) {
                work.stop(true);
            } else {
                // The gentle form is finish and not stop(false), unlike the other stop calls that
                // take an immediate flag.
                work.finish();
            }
        }
    }
}

void KX3EffectMgr::stopEffectsOfOwner(const void* owner) {
    // Works without an owner hold null, so a null argument would stop all of them.
    if (owner == nullptr) {
        return;
    }
    for (EffectPlayWork& work : playWorks()) {
        if (work.owner == owner) {
            work.stop(true);
        }
    }
}

void KX3EffectMgr::stopAllEffects(bool force) {
    // An end callback inside the update must not clear works under its loop.
    if (m_updating != 0) {
        // The request is dropped and not kept for later; the caller has to repeat it after the
        // update.
        return;
    }
    for (EffectPlayWork& work : playWorks()) {
        // Finished works are skipped, as they only wait for their reset. The force argument also
        // stops the works flagged to survive.
        if ((work.state & EffectPlayWork::kStateFinished) == 0 &&
            (force || (work.playFlags & EffectPlayWork::kSurvivesStopAll) == 0)) {
            work.stop(true);
        }
    }
}

void KX3EffectMgr::setEffectsVisible(bool visible, const KX3EffectData* effect, const ObjectBase* character) {
    for (EffectPlayWork& work : playWorks()) {
        // A null effect or character matches any work, so two nulls change them all.
        if ((effect == nullptr || work.effect == effect) && (character == nullptr || work.parent == character)) {
            work.setVisible(visible);
        }
    }
}

void KX3EffectMgr::hideEffectsExceptCharacter(bool excluded, const ObjectBase* character) {
    for (EffectPlayWork& work : playWorks()) {
        // The given character's works are not touched in either direction, and a null character
        // means all works. The mark is set on the works as they are now, and getLight treats a
        // marked work as dark.
        if (character == nullptr || work.parent != character) {
            work.excluded = excluded ? 1 : 0;
        }
    }
}

void KX3EffectMgr::freezeEffects(bool freeze) {
    for (EffectPlayWork& work : playWorks()) {
        if (!work.isBusy()) {
            continue;
        }
        if (!freeze) {
            // Unfreezing clears the bit on every busy work without looking at kNotFrozen, since
            // those works were passed over when freezing and clearing an unset bit changes
            // nothing.
            work.state &= ~EffectPlayWork::kStateFrozen;
        } else if ((work.playFlags & EffectPlayWork::kNotFrozen) == 0) {
            work.state |= EffectPlayWork::kStateFrozen;
        }
    }
}

void KX3EffectMgr::resetPlayWorks() {
    for (EffectPlayWork& work : playWorks()) {
        // A step of zero time lets each work act on its state without advancing. It includes works
        // that their owners update, which the frame update passes over.
        work.update(0.0f);
    }
    for (EffectPlayWork& work : playWorks()) {
        // Works already finished, or finished by the step above, are freed now instead of at the
        // next frame update, so allocPlayWork can use them at once.
        if ((work.state & EffectPlayWork::kStateFinished) != 0) {
            work.reset();
        }
    }
}
