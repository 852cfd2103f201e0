// What a link shows: the ring effect of its colour on each member (loaded
// on the colour's first use), the link-break effect when the rings go, and
// the rings shown, hidden and kept out of the effects' tracking.
#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/camera_effects/effect_node_work.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

constexpr std::uint32_t kBreakEffect = 2076;
// Indexed by the link's colour, so the order of the files decides which ring a colour shows.
constexpr const char* kRingFiles[BattleLinkMgr::kRingColours] = {
    "battle_sys/link_ring1.eff", "battle_sys/link_ring2.eff", "battle_sys/link_ring3.eff", "battle_sys/link_ring4.eff"};

bool playing(const EffectPlayWork* ring) { return ring != nullptr && ring->isPlaying(false); }

}  // namespace

// Loads the file on demand and keeps the result in ringEffects. After a failed load the entry is
// null again, so the next request for that colour tries once more. Callers must accept null, which
// a colour out of range also gives.
KX3EffectData* BattleLinkMgr::ringEffectOf(std::uint8_t colour) {
    if (colour >= kRingColours) {
        return nullptr;
    }
    if (ringEffects[colour] == nullptr) {
        KX3EffectMgr* effects = getEffectMgr();
        if (effects == nullptr || !effects->loadEffectFile(&ringEffects[colour], kRingFiles[colour], true)) {
            ringEffects[colour] = nullptr;
        }
    }
    return ringEffects[colour];
}

void BattleLinkMgr::releaseRingEffects() {
    KX3EffectMgr* effects = getEffectMgr();
    // The loop variable is a reference, so the array's own entries are cleared and ringEffectOf
    // can load them again later. Without an effect manager the pointers are dropped with no
    // release call.
    for (KX3EffectData*& ring : ringEffects) {
        if (ring != nullptr && effects != nullptr) {
            effects->releaseEffectFile(ring, true);
        }
        ring = nullptr;
    }
}

// Falls back to white when the ring or its node of index 1 is missing, so callers can use the
// result without a check.
Vector4 BattleLinkMgr::ringTint(const EffectPlayWork* ring) {
    const EffectNodeWork* node = ring != nullptr ? ring->findNodeByIndex(1) : nullptr;
    return node != nullptr ? node->finalColour : Vector4(1.0f, 1.0f, 1.0f, 1.0f);
}

void BattleLinkMgr::playBreakEffect(BattleCharWork* character, const BattleLink& link, const Vector4* tint) {
    KX3EffectMgr* effects = getEffectMgr();
    // A character that already has the break effect playing gets no second one.
    if (character == nullptr || character->chara == nullptr || effects == nullptr ||
        effects->isEffectIdPlaying(kBreakEffect, character->chara, false)) {
        return;
    }
    // The offset is added to the position as it is, without being turned by the character's
    // facing.
    const Vector3 at =
        character->chara->getPosition() + Vector3(link.anchorOffset[0], link.anchorOffset[1], link.anchorOffset[2]);
    EffectPlayWork* work = effects->playEffectById(kBreakEffect, character->chara, &at, nullptr, nullptr, nullptr,
                                                   nullptr, nullptr, 0, 0.0f);
    if (work != nullptr && tint != nullptr) {
        work->colour.set(*tint, 0.0f, 0);
        work->addColour.set(Vector4::zero(), 0.0f, 0);
    }
}

// Walks the addresses of the two fields, so the link itself forgets its rings once they are
// stopped. The active and visible marks are left to the caller.
void BattleLinkMgr::clearLinkVisuals(BattleLink& link) {
    KX3EffectMgr* effects = getEffectMgr();
    for (EffectPlayWork** ring : {&link.ringA, &link.ringB}) {
        if (*ring != nullptr && effects != nullptr) {
            effects->stopEffect(*ring, true);
        }
        *ring = nullptr;
    }
}

void BattleLinkMgr::setLinkColour(BattleLink& link, std::uint8_t colour) {
    link.colour = colour;
    // The beams take their tint from the first playing ring once the link
    // beams are placed; the rings already carry the colour of their file.
}

// Returns whether the link had a ring to break, which is not the same as whether it was active: an
// active link without rings is still ended but gives false.
bool BattleLinkMgr::breakLinkVisual(BattleCharWork* character, bool evenIfInactive) {
    BattleLink* link = findLink(character);
    if (link == nullptr || (link->active == 0 && !evenIfInactive)) {
        return false;
    }
    BattleCharWork* partner = getLinkPartner(character, true);
    // Break effects still playing are stopped first, on whichever character they are, since
    // playBreakEffect skips a character that still has one.
    if (KX3EffectMgr* effects = getEffectMgr()) {
        effects->stopEffectsOfData(effects->findEffectById(kBreakEffect), true);
    }
    // This and the tints below must be read before clearLinkVisuals, which stops the rings and
    // sets both pointers to null.
    const bool hadRing = link->ringA != nullptr || link->ringB != nullptr;
    if (link->ringA != nullptr) {
        const Vector4 tint = ringTint(link->ringA);
        playBreakEffect(character, *link, &tint);
    }
    if (link->ringB != nullptr) {
        const Vector4 tint = ringTint(link->ringB);
        playBreakEffect(partner, *link, &tint);
    }
    clearLinkVisuals(*link);
    link->active = 0;
    return hadRing;
}

void BattleLinkMgr::showLink(BattleLink& link) {
    if (link.active == 0) {
        return;
    }
    // The mark is stored even when no ring is playing, so the link's visible state does not depend
    // on its effects. hideLink mirrors this.
    link.visible = 1;
    for (EffectPlayWork* ring : {link.ringA, link.ringB}) {
        if (playing(ring)) {
            ring->setVisible(true);
        }
    }
}

void BattleLinkMgr::hideLink(BattleLink& link) {
    if (link.active == 0) {
        return;
    }
    link.visible = 0;
    for (EffectPlayWork* ring : {link.ringA, link.ringB}) {
        if (playing(ring)) {
            ring->setVisible(false);
        }
    }
}

// Unlike showLink and hideLink, this reaches a ring that exists but is not playing, and a link
// that is not active.
void BattleLinkMgr::setRingTrackingFlag(BattleLink& link, std::uint8_t value) {
    for (EffectPlayWork* ring : {link.ringA, link.ringB}) {
        if (ring != nullptr) {
            ring->excluded = value;
        }
    }
}
