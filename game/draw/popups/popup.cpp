// A balloon's life: open plays its kind's effect over the character, update
// follows the character and fades, the effect's end or the fade's end frees
// the work.
#include "game/draw/popups/popup.h"

#include <cmath>

#include "engine/rendering/camera.h"
#include "engine/serialization/world_matrix.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

// Indexed by a popup kind's attachMode, masked to 0 to 3, so the table must keep four entries.
constexpr std::uint32_t kAttachFlags[4] = {0, 0x200, 0x40, 0x1000};
// Multiplies red, green and blue in update, leaving the alpha alone.
constexpr float kGreyed = 0.65f;

// Null while there is no app, so each caller has to test the result.
KX3EffectMgr* effectManager() {
    KX3App* app = getApp();
    return app != nullptr ? &app->getEffectMgr() : nullptr;
}

// The eye the layers sort by and the facing test looks from.
Vector3 eyePosition() {
    KX3EffectMgr* manager = effectManager();
    return manager != nullptr ? manager->getEyePosition() : Vector3(0.0f, 0.0f, 0.0f);
}

}  // namespace

// Works in the ground plane only and ignores height. With a facing angle of 0 the side vector is
// (1, 0): seen from an eye at the origin, a point at x = -2 gives -1 and true, one at x = 2 gives
// 1 and false.
bool popupFacesAway(const CharWork& character, const Vector3& point, const Vector3& eye) {
    // The side vector: the facing turned a quarter turn.
    const float angle = character.m_facing.getY();
    const float sideX = std::cos(angle);
    const float sideZ = -std::sin(angle);
    float dx = point.getX() - eye.getX();
    float dz = point.getZ() - eye.getZ();
    const float length = std::sqrt(dx * dx + dz * dz);
    // With the eye straight above or below the point there is no direction to test, and dividing
    // by the length would fail.
    if (length <= 0.0f) {
        return false;
    }
    dx /= length;
    dz /= length;
    return sideX * dx + sideZ * dz < 0.0f;
}

Popup::~Popup() {
    // The effect must not call back into a destroyed popup; it is touched
    // only while the manager's pool that holds it still exists.
    KX3EffectMgr* manager = effectManager();
    if (m_effect == nullptr || manager == nullptr) {
        return;
    }
    const KX3EffectMgr::Pool<EffectPlayWork> works = manager->playWorks();
    if (m_effect >= works.begin() && m_effect < works.end()) {
        m_effect->endCallback = nullptr;
        m_effect->userValue = 0;
        m_effect->owner = nullptr;
    }
}

// Overwrites the fields without stopping an effect or telling the target. A popup in use is ended
// with release instead.
void Popup::reset() {
    m_sortKey = 0.0f;
    m_flags = 0;
    m_kind = kFree;
    m_alpha = 1.0f;
    m_scale = 1.0f;
    m_fadeElapsed = 0.0f;
    m_fadeDuration = 0.0f;
    m_heightOffset = 0.0f;
    m_target = nullptr;
    m_offset = Vector3(0.0f, 0.0f, 0.0f);
    m_worldPosition = Vector3(0.0f, 0.0f, 0.0f);
    m_angle = 0.0f;
    m_effect = nullptr;
}

// The sub-character is used only when kOnLinked is set and one exists. Otherwise the popup stays
// on its own target, which may be null.
CharWork* Popup::placementTarget() const {
    if (m_target != nullptr && (m_flags & kOnLinked) != 0 && m_target->m_subCharacter != nullptr) {
        return m_target->m_subCharacter;
    }
    return m_target;
}

Vector3 Popup::targetPoint() const {
    const CharWork* target = placementTarget();
    return target != nullptr ? target->getPopupAnchor(static_cast<std::uint8_t>(m_kind)) : Vector3(0.0f, 0.0f, 0.0f);
}

// Adds up anchor, offset and height: an anchor at y 1.5 with offset 0.25 and height 0.5 gives
// 2.25. It must run before m_worldPosition is handed to the effect.
void Popup::placeEffect() {
    m_worldPosition = targetPoint() + m_offset + Vector3(0.0f, m_heightOffset, 0.0f);
}

// The number is the popup's address, stored by open in userValue. The comparison ignores an effect
// that the popup no longer holds, and m_effect is cleared first so that release does not stop an
// effect that has already ended.
void Popup::effectEnded(EffectPlayWork* work, std::uint64_t popup) {
    auto* self = reinterpret_cast<Popup*>(static_cast<std::uintptr_t>(popup));
    if (self != nullptr && self->m_effect == work) {
        self->m_effect = nullptr;
        self->release();
    }
}

// The links are cut before stop is called, so a callback raised by the stop cannot come back and
// release the popup. open relies on this when it replaces a running effect.
void Popup::stopEffect() {
    if (m_effect == nullptr) {
        return;
    }
    EffectPlayWork* effect = m_effect;
    m_effect = nullptr;
    effect->endCallback = nullptr;
    effect->userValue = 0;
    effect->owner = nullptr;
    effect->stop(true);
}

// Showing the mark means clearing kDummy on its node. Without an effect or such a node nothing
// happens.
void Popup::setDisableNode(bool shown) {
    EffectNodeWork* node = m_effect != nullptr ? m_effect->findNode("disableMark") : nullptr;
    if (node == nullptr) {
        return;
    }
    if (shown) {
        node->state &= ~EffectNodeWork::kDummy;
    } else {
        node->state |= EffectNodeWork::kDummy;
    }
}

void Popup::open(CharWork* target, const Vector3& offset, float heightOffset, std::int32_t kind, float scale,
                 bool playSound, std::uint16_t flags) {
    // The same popup already open is left alone, so a new offset, scale or flags in this call are
    // ignored. One that is fading out is opened afresh.
    if (!isFadingOut() && isOpen() && m_kind == kind && m_target == target) {
        return;
    }
    m_offset = offset;
    m_flags = static_cast<std::uint16_t>(flags | kOpen);
    m_kind = static_cast<std::int16_t>(kind);
    m_heightOffset = heightOffset;
    m_scale = scale;
    m_target = target;
    m_angle = 0.0f;
    stopEffect();

    const PopupKind* row = findKind(kind);
    KX3EffectMgr* manager = effectManager();
    // Without a table row, an effect or a manager the popup still counts as open, but has nothing
    // to draw and plays no sound.
    if (row != nullptr && row->effectId != 0 && manager != nullptr && manager->findEffectById(row->effectId) != nullptr) {
        m_heightOffset += row->heightDelta;
        CharWork* placed = placementTarget();
        std::uint32_t effectFlags = (m_flags & kOnLinked) != 0 ? 0x800u : 0x8400u;
        effectFlags |= kAttachFlags[row->attachMode & 3];
        // The facing test needs both the caller's flag and the kind's consent.
        if (!row->facingTest) {
            m_flags = static_cast<std::uint16_t>(m_flags & ~kFacingTest);
        }
        placeEffect();
        // A linked popup is turned to the character's angle here, and its mirroring is decided at
        // each drawWithOwner. The others are mirrored once, by the view at opening.
        if ((m_flags & kFacingTest) != 0 && placed != nullptr) {
            if ((m_flags & kOnLinked) != 0) {
                m_angle = placed->m_facing.getY();
            } else if (popupFacesAway(*placed, targetPoint(), eyePosition())) {
                effectFlags |= kMirrored;
            }
        }
        const Matrix4 rotation = Matrix4::rotationY(m_angle);
        const Vector3 scaled(m_scale, m_scale, m_scale);
        m_effect = manager->playEffectById(row->effectId, placed, &m_worldPosition, &rotation, &scaled,
                                           &Popup::effectEnded, placed, nullptr, effectFlags | 0x80000u, 0.0f);
        if (m_effect != nullptr) {
            // owner and userValue lead back to this popup, so stopEffect and the destructor must
            // clear them before the popup goes away.
            m_effect->owner = this;
            m_effect->userValue = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(this));
            m_effect->setPosition(m_worldPosition);
        }
        KX3App* app = getApp();
        if (row->soundId != 0 && playSound && app != nullptr) {
            (void)app->playSe(row->soundId, 1.0f);
        }
    }
    // The mark starts hidden even if the caller's flags contained kDisabled.
    m_flags = static_cast<std::uint16_t>(m_flags & ~kDisabled);
    setDisableNode(false);
    m_fadeDuration = 0.0f;
    m_alpha = 1.0f;
}

void Popup::update(float dt) {
    if (m_flags == 0) {
        return;
    }
    // The sign of the duration gives the direction. A positive one raises t from 0 to 1.
    // close(0.5) sets both values to -0.5, so after 0.1 s t is -0.4 / -0.5 = 0.8, and it reaches 0
    // after 0.5 s, where the popup is released.
    if (m_fadeDuration != 0.0f) {
        m_fadeElapsed += dt;
        float t = m_fadeElapsed / m_fadeDuration;
        if (t >= 1.0f) {
            m_fadeDuration = 0.0f;
            t = 1.0f;
        } else if (t <= 0.0f) {
            release();
            t = 0.0f;
        }
        m_alpha = t;
        // release has cleared the flags when the fade ran out, and nothing below may use the popup
        // then.
        if (m_flags == 0) {
            return;
        }
    }
    if (m_effect == nullptr) {
        return;
    }
    // The mark node may be spawned after the open: it follows bit 1 each frame.
    setDisableNode((m_flags & kDisabled) != 0);
    if (m_target != nullptr) {
        placeEffect();
        m_effect->setPosition(m_worldPosition);
    }
    const Vector3 eye = eyePosition();
    const Vector3 d = m_worldPosition - eye;
    // The squared distance orders popups as the distance would, without a root. It is taken after
    // the effect has been placed, so it fits this frame's position.
    m_sortKey = Zizuz::Math::dot(d, d);
    float shade = 1.0f;
    const KX3App* app = getApp();
    // Kinds 29 and 38 are also greyed when there is no app to ask.
    if ((m_kind == 29 || m_kind == 38) && (app == nullptr || app->getWork(10) == 0)) {
        shade = kGreyed;
    }
    // The popup fades along with its character: a fade at 0.8 over a character at 0.5 gives an
    // alpha of 0.4.
    const float targetAlpha = m_target != nullptr ? m_target->getColor().current.getW() : 1.0f;
    m_effect->colour.set(Vector4(shade, shade, shade, m_alpha * targetAlpha), 0.0f, 0);
    // Polls for the end as well as relying on the callback, so a finished effect does not leave
    // the popup open.
    if (!m_effect->isPlaying(false)) {
        release();
    }
}

// Popups with kOnLinked are left out here because drawWithOwner draws them.
void Popup::render() {
    if (isOpen() && (m_flags & (kOnLinked | kHidden)) == 0 && m_effect != nullptr) {
        m_effect->drawImmediate(15);
    }
}

void Popup::drawWithOwner(Zizuz::PCamera* camera) {
    if ((m_flags & kOnLinked) == 0 || m_effect == nullptr || !m_effect->isPlaying(false)) {
        return;
    }
    KX3EffectMgr* manager = effectManager();
    if (manager == nullptr) {
        return;
    }
    if ((m_flags & kFacingTest) != 0 && camera != nullptr && placementTarget() != nullptr) {
        // A camera without a world matrix falls back to the manager's eye.
        const Vector3 eye = camera->m_localToWorldMatrix != nullptr
                                ? camera->m_localToWorldMatrix->getMatrix().getTranslation()
                                : manager->getEyePosition();
        if (popupFacesAway(*placementTarget(), targetPoint(), eye)) {
            // Set or cleared at each draw, since the same popup can face away from one camera and
            // not from another.
            m_effect->playFlags |= kMirrored;
        } else {
            m_effect->playFlags &= ~kMirrored;
        }
    }
    // The effect camera is shared by the manager's users, so it is put back after the draw. The
    // culling setting is passed through unchanged.
    Zizuz::PCamera* previous = manager->getEffectCamera();
    const bool culling = manager->isCulling();
    manager->setEffectCamera(camera, culling);
    m_effect->update(0.0f);
    m_effect->drawImmediate(15);
    manager->setEffectCamera(previous, culling);
}

// A second close during a fade-out does not restart it. A duration of 0 or less frees the popup at
// once.
void Popup::close(float duration) {
    if (isFadingOut()) {
        return;
    }
    if (duration <= 0.0f) {
        release();
        return;
    }
    m_fadeDuration = -duration;
    m_fadeElapsed = -duration;
}

// The target is told before m_target is cleared, as it could not be reached afterwards. Flags of 0
// are what makes update skip the popup from then on.
void Popup::release() {
    stopEffect();
    if (m_target != nullptr) {
        m_target->forgetPopup(this);
    }
    m_flags = 0;
    m_kind = kFree;
    m_fadeDuration = 0.0f;
    m_fadeElapsed = 0.0f;
    m_target = nullptr;
    removeFromList();
}

// The flag is kept as well as the node being switched, because the node may not exist yet. update
// applies the flag again each frame.
void Popup::showDisableMark() {
    m_flags = static_cast<std::uint16_t>(m_flags | kDisabled);
    setDisableNode(true);
}

void Popup::hideDisableMark() {
    m_flags = static_cast<std::uint16_t>(m_flags & ~kDisabled);
    setDisableNode(false);
}

// A closing popup stops being usable halfway through its fade, as an alpha of exactly 0.5 already
// fails.
bool Popup::isUsable() const { return isOpen() && (m_flags & kDisabled) == 0 && m_alpha > 0.5f; }
