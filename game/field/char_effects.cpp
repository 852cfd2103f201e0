// The effects a character carries (26 play slots, 32 effect files, the two
// effects of its behaviour) and its balloon popup: addressing them from the
// field's commands, stopping them, releasing the files, opening and closing
// the balloon and the point it stands on.
#include <algorithm>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/camera_effects/effect_async_load.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/draw/window_family.h"
#include "game/field/char_lists.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/objects/object_world.h"

using Zizuz::Math::Vector3;

namespace {

// Balloons that another kind does not replace.
bool isLastingBalloon(std::int32_t kind) {
    switch (kind) {
    case 24: case 28: case 29: case 30: case 31: case 36: case 37: case 38: case 39:
        return true;
    default:
        return false;
    }
}

}  // namespace

// An index outside the slots, such as a negative one, gives null just as an empty slot does, so a
// caller can't tell the two apart here.
EffectPlayWork* CharWork::getEffectSlot(std::int32_t index) const {
    return index >= 0 && index < kEffectSlotCount ? m_effectSlots[index] : nullptr;
}

// Hands out the address of the slot itself, so the caller can fill or clear it in place. The
// address points into this character and must not outlive it.
EffectPlayWork** CharWork::getEffectSlotPlace(std::int32_t index) {
    return index >= 0 && index < kEffectSlotCount ? &m_effectSlots[index] : nullptr;
}

KX3EffectData** CharWork::getEffectFileSlot(std::int32_t index) {
    // Scripts reach these by number: anything outside 0-63 names none.
    if (index < 0 || index >= 2 * kEffectFileCount) {
        return nullptr;
    }
    // Numbers 32 to 63 wrap onto the same 32 files: 40 gives 40 % 32 = 8, the place that 8 itself
    // names.
    return &m_attachedEffects[index % kEffectFileCount];
}

// On false the request is not in the list, so neither pollPendingEffectLoads nor
// cancelPendingEffectLoads will destroy it.
bool CharWork::addPendingEffectLoad(EffectLoadRequest* request) {
    if (request == nullptr) {
        return false;
    }
    if (m_pendingEffectLoads.count() >= kPendingEffectLoadCapacity) {
        frameworkLog(1, "%s: more than %u effect loads at once\n", getName(), kPendingEffectLoadCapacity);
        return false;
    }
    return m_pendingEffectLoads.pushBack(request) == Zizuz::ZE_RESULT_NO_ERROR;
}

// Destroys the requests that have completed and returns true once none is left waiting, which
// includes an empty list.
bool CharWork::pollPendingEffectLoads() {
    bool allDone = true;
    for (std::uint32_t n = 0; n < m_pendingEffectLoads.count();) {
        EffectLoadRequest* request = m_pendingEffectLoads[n];
        if (request->isComplete()) {
            getCharWorld().destroyEffectLoad(request);
            // The last request takes the place of the removed one, so n stays put and the next
            // turn looks at the one moved in. Advancing here would skip it.
            removeSwapLastValue(m_pendingEffectLoads, n);
        } else {
            allDone = false;
            ++n;
        }
    }
    if (allDone) {
        m_pendingEffectLoads.reset();
    }
    return allDone;
}

// Unlike the poll, this destroys the requests whether or not they have completed.
void CharWork::cancelPendingEffectLoads() {
    for (EffectLoadRequest* request : m_pendingEffectLoads) {
        getCharWorld().destroyEffectLoad(request);
    }
    m_pendingEffectLoads.reset();
}

void CharWork::stopAllEffects() {
    CharWorld& world = getCharWorld();
    for (EffectPlayWork*& slot : m_effectSlots) {
        if (slot != nullptr) {
            world.stopEffect(*slot, true);
            slot = nullptr;
        }
    }
    // The encounter chain points back at its handle here: it goes at once,
    // whatever world is installed.
    if (EffectPlayWork* chain = m_chainEffect; chain != nullptr) {
        // Both links are cut before the stop: this character forgets the chain, and the chain
        // drops its pointer to this member, but only if it is this member it points at.
        m_chainEffect = nullptr;
        if (chain->handleSlot == &m_chainEffect) {
            chain->handleSlot = nullptr;
        }
        chain->stop(true);
    }
    for (EffectPlayWork** action : {&m_actionFx, &m_actionFx2}) {
        if (*action != nullptr) {
            world.stopEffect(**action, true);
            *action = nullptr;
        }
    }
    // Comes after the held handles are cleared and takes the effects that the world lists under
    // this character but no slot holds.
    world.stopEffectsOfOwner(*this, nullptr, true);
    getObjectWorld().removeSimpleParticles(this);
}

void CharWork::stopEffectsOfFile(const KX3EffectData* file, bool immediate) {
    if (file == nullptr) {
        return;
    }
    CharWorld& world = getCharWorld();
    for (EffectPlayWork*& slot : m_effectSlots) {
        if (slot != nullptr && slot->effect == file) {
            world.stopEffect(*slot, immediate);
            slot = nullptr;
        }
    }
    world.stopEffectsOfOwner(*this, file, immediate);
}

void CharWork::stopActionFx2() {
    if (m_actionFx2 != nullptr) {
        getCharWorld().stopEffect(*m_actionFx2, true);
        m_actionFx2 = nullptr;
    }
}

void CharWork::releaseEffectFiles(bool upperOnly) {
    CharWorld& world = getCharWorld();
    // With upperOnly the walk starts at 32 / 2 = 16, so files 0 to 15 and the effects playing from
    // them stay.
    for (std::int32_t n = upperOnly ? kEffectFileCount / 2 : 0; n < kEffectFileCount; ++n) {
        KX3EffectData*& file = m_attachedEffects[n];
        if (file == nullptr) {
            continue;
        }
        // Effects playing from the file point at it, so they are stopped before the file is
        // released.
        for (EffectPlayWork*& slot : m_effectSlots) {
            if (slot != nullptr && slot->effect == file) {
                world.stopEffect(*slot, true);
                slot = nullptr;
            }
        }
        world.stopEffectsOfOwner(*this, file, true);
        world.releaseEffectFile(file);
        file = nullptr;
    }
}

void CharWork::openPopup(std::uint8_t kind, const Vector3& offset, float height, float scale, std::uint16_t flags) {
    CharWorld& world = getCharWorld();
    // The balloon kept from earlier may since have been given another target; then a new one is
    // fetched from the world.
    if (m_popup == nullptr || m_popup->getTarget() != this) {
        m_popup = world.getPopupWork();
        if (m_popup == nullptr) {
            return;
        }
    }
    // An open balloon of the same kind carries on without a restart. With kind 24 open, a request
    // for kind 5 is dropped too, while a balloon that isn't open takes any kind.
    if (m_popup->isOpen() && (m_popup->getKind() == kind || isLastingBalloon(m_popup->getKind()))) {
        return;
    }
    m_popup->open(this, offset, height, kind, scale, (flags & 0x10) == 0, flags);
    // Bit 0x800 wins over 0x8: flags of 0x808 give list 3, 0x8 alone gives 1, and neither gives 0.
    const std::uint32_t list = (flags & 0x800) != 0 ? 3 : (flags & 0x8) != 0 ? 1 : 0;
    world.addPopupToDrawList(*m_popup, list);
}

void CharWork::closePopup(std::uint8_t kind, bool immediate) {
    if (m_popup == nullptr || (kind != kAnyPopup && m_popup->getKind() != kind)) {
        return;
    }
    m_popup->close(immediate ? 0.0f : 0.2f);
}

void CharWork::drawPopup(Zizuz::PCamera* view) {
    if (m_popup != nullptr) {
        m_popup->drawWithOwner(view);
    }
}

// Tries the emotion node, then the head locator, and falls back to the point over the head when a
// node is unset or yields no matrix.
Vector3 CharWork::getEmotionPosition() const {
    const Vector3 overHead = m_position + Vector3(0.0f, m_height, 0.0f);
    // Horses and bikes carry their balloon over their height.
    if (getCharWorld().getMountType(m_chrId) >= 0) {
        return overHead;
    }
    Zizuz::Math::Matrix4 world;
    if (m_emotionNode != nullptr && nodeWorldMatrix(m_emotionNode, world)) {
        return world.getTranslation();
    }
    if (m_headLocator != nullptr && nodeWorldMatrix(m_headLocator, world)) {
        return world.getTranslation();
    }
    return overHead;
}

Vector3 CharWork::getPopupAnchor(std::uint8_t) const { return getEmotionPosition(); }

// Twice the radius, held between 2 and 6: a radius of 0.5 gives 2, 2 gives 4 and 5 gives 6.
float CharWork::getSwoonBalloonScale() const { return std::clamp(2.0f * m_radius, 2.0f, 6.0f); }

void CharWork::emitFootprintNow(std::uint16_t kind) {
    m_footstepVariant = static_cast<std::uint8_t>(randomIntRange(0, 4));
    // 0xFFFF is turned into -1 by hand, since widening the unsigned value would give 65535.
    const std::int32_t footprintKind = kind == 0xFFFF ? -1 : kind;
    getCharWorld().emitFootprint(*this, m_footstepVariant, 0, footprintKind, 0, 0);
}

void CharWork::resetFootsteps() {
    m_footstepTimer = 0.0f;
    m_footstepVariant = 0;
    m_lastFootstepFrame = 99999;
}
