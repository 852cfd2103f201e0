// The link's beams placed between its members every frame, and the moment
// a complete link becomes established: its rings start on both members and,
// in the battle's action phase, its flash with the link's sound.
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/camera_effects/effect_node_work.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

constexpr float kPi = 3.14159265f;
constexpr float kCrossWidth = 0.05f;
constexpr float kCrossDepth = 0.1f;
// Texture repeats per unit of length of the two plane beams.
constexpr float kFirstRepeats = 4.0f;
constexpr float kSecondRepeats = 2.0f;

// Accepts null, so callers can pass a ring that was never started or a chained link's missing one.
bool ringPlays(const EffectPlayWork* ring) { return ring != nullptr && ring->isPlaying(false); }

// The anchor: the member's position and the link's offset, or the ring's
// first node while it plays.
Vector3 anchorOf(const BattleCharWork& member, const BattleLink& link, const EffectPlayWork* ring) {
    // A playing ring without a node at index 1 falls through to the position below, so an anchor
    // always results.
    if (ringPlays(ring)) {
        if (const EffectNodeWork* node = ring->findNodeByIndex(1)) {
            return node->worldPosition;
        }
    }
    return member.getPosition() + Vector3(link.anchorOffset[0], link.anchorOffset[1], link.anchorOffset[2]);
}

float fraction(float t) { return t - std::floor(t); }

// The chained link's ring on the character, when it plays one there.
const EffectPlayWork* chainedRing(const BattleLink* chain, const BattleCharWork* character) {
    if (chain == nullptr) {
        return nullptr;
    }
    if (chain->memberA == character) {
        return chain->ringA;
    }
    return chain->memberB == character ? chain->ringB : nullptr;
}

// Returns null when the effect manager, the member's field character or the ring file is missing;
// the link then keeps no ring and its anchor falls back to the member's position.
EffectPlayWork* startRing(const BattleLink& link, BattleCharWork* member) {
    KX3EffectMgr* effects = getEffectMgr();
    if (effects == nullptr || member == nullptr || member->chara == nullptr || link.ringFile == nullptr) {
        return nullptr;
    }
    const Vector3 offset(0.0f, BattleLink::kAnchorHeight, 0.0f);
    const float r = member->getRadius();
    // The comparison is strict and the scale jumps at the limit: radius 2.0 keeps scale 1, while
    // radius 2.5 widens the ring to 5 in x and z. Height stays 1.
    const Vector3 scale = r > BattleLink::kLargeRadius ? Vector3(2.0f * r, 1.0f, 2.0f * r) : Vector3(1.0f, 1.0f, 1.0f);
    return effects->playEffect(nullptr, member->chara, &offset, nullptr, &scale, link.ringFile, 0, nullptr,
                               member->chara, nullptr, BattleLink::kRingPlayFlags, 0, 0.0f);
}

void flashOn(BattleCharWork* member, const Vector4& tint) {
    KX3EffectMgr* effects = getEffectMgr();
    if (effects == nullptr || member == nullptr || member->chara == nullptr) {
        return;
    }
    EffectPlayWork* work = effects->playEffectById(BattleLink::kFlashEffect, member->chara, nullptr, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr, BattleLink::kFlashPlayFlags, 0.0f);
    if (work != nullptr) {
        work->colour.set(tint, 0.0f, 0);
    }
}

}  // namespace

// Runs from the update with the frame time and from the draw pass with 0. With a member missing,
// pose, state and scroll times all stay as they were.
void BattleLink::placeBeams(float dt) {
    if (memberA == nullptr || memberB == nullptr) {
        return;
    }
    const Vector3 p = anchorOf(*memberA, *this, ringA);
    const Vector3 q = anchorOf(*memberB, *this, ringB);
    Vector3 d = p - q;
    const float length = std::sqrt(d.getX() * d.getX() + d.getY() * d.getY() + d.getZ() * d.getZ());
    // Members on the same spot would otherwise divide by zero; the direction then stays zero and
    // the beam gets length 0.
    if (length != 0.0f) {
        d = d * (1.0f / length);
    }
    const float yaw = std::atan2(d.getX(), d.getZ());
    // The clamp keeps asin in its domain when rounding pushes the normalised y past 1, which would
    // make the pitch NaN. A level beam gets 270 degrees; with member A straight above member B it
    // is 180.
    const float pitch = 3.0f * kPi / 2.0f - std::asin(std::fmax(-1.0f, std::fmin(1.0f, d.getY())));
    // Only a call with time may establish the link. If the draw pass did it, updateVisuals would
    // never see the change and the rings would not start.
    if (state == kComplete && dt > 0.0f) {
        state = kEstablished;
    }
    beamLength = length;
    beams.position = p;
    beams.rotation = Vector3(pitch, yaw, 0.0f);
    beams.scale = Vector3(kCrossWidth, length, kCrossDepth);
    // The plane beams scroll from their truncated times' fractions: the
    // first forwards, the second back from the first's start.
    const float first = std::trunc(beams.scrollTime[0] * 1000.0f) / 1000.0f;
    const float second = std::trunc(beams.scrollTime[1] * 1000.0f) / 1000.0f;
    beams.scrollStart[0] = fraction(first);
    // With a start of 0.25 and a length of 3, the first beam ends at 12.25 and the second at 0.25
    // - 6 = -5.75.
    beams.scrollEnd[0] = beams.scrollStart[0] + kFirstRepeats * length;
    beams.scrollStart[1] = fraction(second);
    beams.scrollEnd[1] = beams.scrollStart[0] - kSecondRepeats * length;
    beams.scrollTime[0] += dt;
    beams.scrollTime[1] += dt;
}

// Detects the one call in which placeBeams turns a complete link into an established one, by
// comparing the state before and after. Everything past that test therefore runs once per
// establishment, not every frame.
void BattleLink::updateVisuals(BattleLinkMgr& manager, float dt) {
    if (active == 0) {
        return;
    }
    const std::uint32_t before = state;
    placeBeams(dt);
    if (!(before == kComplete && state == kEstablished)) {
        return;
    }
    // Set after the placement, so this call's beams still used the old offset; later calls use
    // this one whenever a ring is not playing.
    anchorOffset[0] = 0.0f;
    anchorOffset[1] = kAnchorHeight;
    anchorOffset[2] = 0.0f;
    // Avoids two rings on a character shared with the chained link. When that link's ring plays
    // there, ringA is left unchanged.
    if (!ringPlays(ringA) && !ringPlays(chainedRing(chainA, memberA))) {
        ringA = startRing(*this, memberA);
        manager.setLinkColour(*this, colour);
    }
    if (!ringPlays(ringB) && !ringPlays(chainedRing(chainA, memberB))) {
        ringB = startRing(*this, memberB);
        manager.setLinkColour(*this, colour);
    }
    const BattleProc* battle = memberA != nullptr ? memberA->battle : nullptr;
    // Outside this phase the rings have already started, and only the flash and sound are skipped.
    if (battle == nullptr || battle->phase != kFlashPhase) {
        return;
    }
    if (KX3EffectMgr* effects = getEffectMgr()) {
        // Must come before the flashOn calls, since it stops this effect by id and would otherwise
        // end the new flashes too.
        effects->stopEffectById(kFlashEffect, true);
    }
    if (KX3App* app = getApp()) {
        (void)app->playSe(kEstablishSe, 1.0f);
    }
    flashOn(memberB, BattleLinkMgr::ringTint(ringB));
    flashOn(memberA, BattleLinkMgr::ringTint(ringA));
}

void BattleLinkMgr::updateLinkVisuals(float dt) {
    for (BattleLink* link : links) {
        if (link != nullptr && link->state != BattleLink::kFree) {
            link->updateVisuals(*this, dt);
        }
    }
}

void BattleLinkMgr::drawLinkVisuals() {
    for (BattleLink* link : links) {
        if (link != nullptr && link->active != 0 && link->state != BattleLink::kFree) {
            // Zero time refreshes the pose from the members' current positions without advancing
            // the scroll or the state.
            link->placeBeams(0.0f);
        }
    }
}
