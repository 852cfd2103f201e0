// The effects of the encounter step: the marker on the monster the riding
// player is engaged with, and the chains drawn between the monsters that
// one battle would pull in.
#include <algorithm>
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"

namespace {

using Zizuz::Math::Vector3;

constexpr std::uint32_t kEngageMarkerEffect = 1006;
constexpr std::uint32_t kChainEffect = 1008;
constexpr float kChainFade = 0.1f;

// Bound to the character: it follows it and goes when it is released. Not
// tried when the effect is not loaded, so a missing file does not log every
// frame.
EffectPlayWork* playOn(KX3EffectMgr& effects, std::uint32_t id, CharWork& character, const Vector3& offset,
                       EffectPlayWork** handle) {
    if (effects.findEffectById(id) == nullptr) {
        return nullptr;
    }
    EffectPlayWork* work = effects.playEffectById(id, &character, &offset, nullptr, nullptr, nullptr, &character,
                                                  nullptr, EffectPlayWork::kFollowPosition, 0.0f);
    if (work != nullptr) {
        work->owner = &character;
        work->handleSlot = handle;
        *handle = work;
    }
    return work;
}

}  // namespace

void FieldMap::updateEngageMarker() {
    CharWork* engaged = m_engagedMonster != kNoId ? findChara(m_engagedMonster) : nullptr;
    if (m_engageMarker != nullptr && (engaged == nullptr || m_engageMarker->parent != engaged)) {
        stopEngageMarker();
    }
    const bool riding = m_playerMount != nullptr && m_playerControl.m_ridingState != 0;
    if (engaged == nullptr || !riding || m_engageMarker != nullptr || app == nullptr) {
        return;
    }
    // On the centre node (half its height up without one).
    (void)playOn(app->getEffectMgr(), kEngageMarkerEffect, *engaged,
                 engaged->getCenterPosition() - engaged->getPosition(), &m_engageMarker);
}

void FieldMap::updateChainEffects(const std::uint16_t* ids, std::uint32_t count) {
    // The last member and every character outside the list lose theirs.
    for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
        CharWork* c = getCharacter(n);
        if (c == nullptr || c->m_chainEffect == nullptr) {
            continue;
        }
        const std::uint16_t* member = std::find(ids, ids + count, c->getId());
        if (member != ids + count && member != ids + count - 1) {
            continue;
        }
        EffectPlayWork* work = c->m_chainEffect;
        c->m_chainEffect = nullptr;
        if (work->handleSlot == &c->m_chainEffect) {
            work->handleSlot = nullptr;
        }
        work->fadeOut(kChainFade);
    }
    if (app == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n + 1 < count; ++n) {
        CharWork* a = findChara(ids[n]);
        const CharWork* b = findChara(ids[n + 1]);
        if (a == nullptr || b == nullptr) {
            continue;
        }
        if (a->m_chainEffect == nullptr) {
            (void)playOn(app->getEffectMgr(), kChainEffect, *a, Vector3(0.0f, 0.0f, 0.0f), &a->m_chainEffect);
        }
        EffectPlayWork* chain = a->m_chainEffect;
        if (chain == nullptr) {
            continue;
        }
        const Vector3 d = b->getPosition() - a->getPosition();
        chain->setRotation(0.0f, std::atan2(d.getX(), d.getZ()), 0.0f);
        chain->setScale(Vector3(1.0f, std::max(d.getY(), 1.0f) * 1.5f, std::hypot(d.getX(), d.getZ())));
    }
}
