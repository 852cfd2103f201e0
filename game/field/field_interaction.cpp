// Interaction targets and action popups: what the action input would act on
// this frame (the nearest enabled look point or talkable character) with
// the action popup above it and the button popup above the leader, and the
// close of the targeted look point's object.
#include <cmath>

#include "engine/core/ascii_case.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/field/field_shared_helpers.h"
#include "game/field/minimap_marker.h"
#include "game/objects/object_work.h"
#include "game/title/chara_viewer.h"

using Zizuz::Math::Vector3;

namespace {

// Bit in the app's state flags; while it is set, findTalkCandidate passes over horses and bikes.
constexpr std::uint32_t kNoMountTalk = 0x100;
// The kind that stands for no popup. openActionPopup closes the action popup for it but still
// opens the button popup.
constexpr std::int32_t kClosed = 255;
constexpr float kPopupFade = 0.2f;
// A character's balloon stands on the second overlay layer.
constexpr std::uint16_t kMarkerBalloonFlags = 2048;
// The balloon kind that asks a question of the player (as a type-11 look point).
constexpr std::uint16_t kQuestionBalloon = 142;
// The riding state in which nothing can be acted on.
constexpr std::uint8_t kRidingLocked = 32;

// The fourth component of the current colour. Talk candidates need more than 0, while the player
// normally needs exactly 1 before anything is offered.
float opacity(const CharWork& character) { return character.getColor().current[3]; }

bool isMount(const CharWork& character) { return character.isHorse() || character.isBike(); }

bool oneOf(std::uint8_t value, std::initializer_list<std::uint8_t> set) {
    for (std::uint8_t v : set) {
        if (v == value) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Flag 0x8 overrides the type. The results are bit values, 128 being 0x80 and 256 being 0x100, the
// two bits updatePopupLocks tests in a popup's flags. A type not listed, such as 16, gives 0.
std::int32_t lookPointPriority(std::uint16_t type, std::uint16_t flags) {
    if ((flags & 0x8u) != 0) {
        return 128;
    }
    switch (type) {
        case 1: case 2: case 3: case 4: case 6: case 13: case 18: case 19: case 20:
            return 128;
        case 0: case 5: case 7: case 8: case 9: case 10: case 11: case 12: case 14: case 15: case 17: case 21:
        case 22: case 23: case 24: case 25:
            return 256;
        default:
            return 0;
    }
}

// Returns the action kind shown at the target first, then the button kind shown over the leader.
// Type 5 gives 34 and 23 before the character was talked to, and 23 and 23 afterwards.
InteractionKinds lookPointKinds(std::uint16_t type, bool talkedTo) {
    switch (type) {
        case 2: case 3: case 19: case 20:
            return {27, 27};
        case 5:
            return {talkedTo ? 23 : 34, 23};
        case 7:
            return {32, 32};
        case 11:
            return {talkedTo ? 31 : 35, 23};
        case 18:
            return {33, 25};
        case 21:
            return {37, 25};
        default:
            return {25, 25};
    }
}

bool FieldMap::hasTalkedTo(std::uint16_t) const {
    // A character without a talked-to bit counts as talked to; the name
    // table keeps no such bits yet.
    return true;
}

// Returns the index of the nearest enabled look point in reach, or -1. The distance is squared and
// measured on the ground plane; it is 0 when nothing is found, so check the index before using it.
std::int32_t FieldMap::findLookPointTarget(const CharWork& player, float* distanceSqr) const {
    const bool riding = m_playerControl.m_ridingState != 0;
    // In front of the camera by the projected w: the manager's view
    // direction points from the target back to the eye.
    const Zizuz::Math::Matrix4& viewProjection = cameraMngr.m_viewProjectionMatrix;
    std::int32_t best = -1;
    float bestDistance = 0.0f;
    for (std::uint32_t n = 0; n < m_lookPoints.count(); ++n) {
        const LookPoint& look = *m_lookPoints[n];
        const Vector3 at(look.position[0], look.position[1], look.position[2]);
        // Height is tested apart from the reach, so a point on another floor isn't offered: a
        // difference of 2.0 or more rules it out.
        if ((look.flags & 0x1u) == 0 || std::fabs(at[1] - player.getPosition()[1]) >= 2.0f) {
            continue;
        }
        // A rider stands farther off because of the mount's size. A radius of 1.5 and a collision
        // radius of 1.0 reach 2.5, compared below as 6.25 squared.
        const float reach = look.radius + (riding ? player.getCollisionRadius() : 0.0f);
        const float d = xzDistanceSqr(at, player.getPosition());
        // Equal distances keep the earlier look point, so the choice doesn't flip between two at
        // the same range.
        if (d >= reach * reach || (best >= 0 && d >= bestDistance)) {
            continue;
        }
        const Vector3 mark = at + Vector3(look.markPos[0], look.markPos[1], look.markPos[2]);
        // Tests the popup's mark, not the look point itself, so a point whose mark is behind the
        // camera is not offered.
        if ((viewProjection * Zizuz::Math::Vector4(mark, 1.0f)).getW() < 0.0f) {
            continue;
        }
        // 0xFFFF means the look point has no character. One whose character can't be found stays
        // available.
        if (look.chrId != 0xFFFF) {
            const CharWork* owner = findChara(look.chrId);
            if (owner != nullptr && owner->hasFlags(CharWork::kFlagInactive | CharWork::kFlagHidden) &&
                opacity(*owner) > 0.0f) {
                continue;
            }
        }
        best = static_cast<std::int32_t>(n);
        bestDistance = d;
    }
    if (distanceSqr != nullptr) {
        *distanceSqr = bestDistance;
    }
    return best;
}

// Returns the nearest character the player can talk to or mount, or null. As with look points, the
// distance is squared, lies on the ground plane and is 0 when there is no candidate.
CharWork* FieldMap::findTalkCandidate(const CharWork& player, float* distanceSqr) const {
    const bool noMounts = app != nullptr && (app->getStateFlags() & kNoMountTalk) != 0;
    CharWork* best = nullptr;
    float bestDistance = 0.0f;
    for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
        CharWork* c = getCharacter(n);
        if (c == &player || c->hasFlags(CharWork::kFlagInactive) || c->m_talkable == 0 ||
            std::fabs(c->getPosition()[1] - player.getPosition()[1]) >= 1.8f || opacity(*c) <= 0.0f ||
            (noMounts && isMount(*c))) {
            continue;
        }
        // A mount on either side gets a fixed margin of 1.0. Two radii of 0.4 then reach 1.8, or
        // 3.24 squared.
        const float extra = isMount(player) || isMount(*c) ? 1.0f : c->getContactMargin();
        const float reach = player.getCollisionRadius() + c->getCollisionRadius() + extra;
        const float d = xzDistanceSqr(c->getPosition(), player.getPosition());
        if (d < reach * reach && (best == nullptr || d < bestDistance)) {
            best = c;
            bestDistance = d;
        }
    }
    if (distanceSqr != nullptr) {
        *distanceSqr = bestDistance;
    }
    return best;
}

// Opens or closes the action popup at the target and opens the button popup over the leader, then
// records what was offered in m_interaction. In the world the target id is ignored and the mark
// alone places the popup.
void FieldMap::openActionPopup(std::uint16_t target, std::int32_t kind, std::int32_t buttonKind,
                               std::int32_t priority, float scale, bool inWorld, const float* markPosition) {
    using Zizuz::Math::Vector3;
    const Vector3 mark = markPosition != nullptr ? Vector3(markPosition[0], markPosition[1], markPosition[2])
                                                 : Vector3(0.0f, 0.0f, 0.0f);
    if (kind == kClosed) {
        m_actionPopup.close(kPopupFade);
    } else {
        // A mark in the world has no character; one on a character stands 0.2 over it.
        CharWork* on = inWorld ? nullptr : findChara(target);
        m_actionPopup.open(on, mark, on != nullptr ? 0.2f : 0.0f, kind, scale, true, static_cast<std::uint16_t>(priority));
        m_popups.addToDrawLayer(&m_actionPopup, 0);
        ++m_interaction.actionOpens;
    }
    // While riding, the button popup hangs on the mount instead of the player character.
    CharWork* leader = m_playerMount != nullptr && m_playerControl.m_ridingState != 0 ? m_playerMount
                                                                                      : getPlayerChara();
    m_buttonPopup.open(leader, Vector3(0.0f, 0.0f, 0.0f), 0.2f, buttonKind, 1.0f, true,
                       static_cast<std::uint16_t>(priority));
    m_popups.addToDrawLayer(&m_buttonPopup, 4);
    // Recorded for kClosed as well, so actionKind can be 255 while the button popup is open.
    m_interaction.actionKind = kind;
    m_interaction.buttonKind = buttonKind;
    m_interaction.priority = priority;
    m_interaction.scale = scale;
    m_interaction.inWorld = inWorld ? 1 : 0;
}

bool FieldMap::isPopupShown(const Popup& popup) { return popup.isUsable() && (popup.getFlags() & Popup::kHidden) == 0; }

bool FieldMap::hasShownBalloon(std::uint16_t chrId, std::uint16_t kind) const {
    for (std::uint32_t n = 0; n < m_objectLists[5].count(); ++n) {
        const MinimapMarker* marker = getMarker(n);
        if (marker->charaId == chrId && marker->iconKind == kind && marker->isShown(app, nullptr)) {
            return true;
        }
    }
    return false;
}

// Opens a balloon over every character that has a shown marker with a kind. It runs at the start
// of each interaction update, whether or not the player can act.
void FieldMap::updateCharaBalloons() {
    for (std::uint32_t n = 0; n < m_objectLists[5].count(); ++n) {
        const MinimapMarker* marker = getMarker(n);
        if (marker->charaId == 0xFFFF || marker->iconKind == kClosed || !marker->isShown(app, nullptr)) {
            continue;
        }
        CharWork* character = findChara(marker->charaId);
        if (character == nullptr || character->hasFlags(CharWork::kFlagInactive)) {
            continue;
        }
        // On the character's look point's mark when it has one.
        Vector3 offset(0.0f, 0.0f, 0.0f);
        // The first enabled look point of the character decides the offset; without one the
        // balloon gets a zero offset.
        for (const LookPoint* look : m_lookPoints) {
            if ((look->flags & 0x1u) != 0 && look->chrId == marker->charaId) {
                offset = Vector3(look->markPos[0], look->markPos[1], look->markPos[2]);
                break;
            }
        }
        character->openPopup(static_cast<std::uint8_t>(marker->iconKind), offset, 0.2f, 1.0f, kMarkerBalloonFlags);
    }
}

// Marks the open popups as disabled while their action can't be used. Under the app's lock a popup
// with 0x80 stays enabled, one with 0x100 is disabled only in lock mode 1, and one with neither is
// disabled. An engaged monster, switched-off controls or the locked riding state disable them
// whatever their flags.
void FieldMap::updatePopupLocks() {
    const bool locked = app != nullptr && (app->m_interactionLock & 0x8u) != 0;
    const bool always = m_engagedMonster != 0xFFFF || m_playerControl.m_controlEnabled == 0 ||
                        m_playerControl.m_ridingState == kRidingLocked;
    for (Popup* popup : {&m_actionPopup, &m_buttonPopup}) {
        if (!popup->isOpen()) {
            continue;
        }
        const std::uint16_t flags = popup->getFlags();
        const bool lockedOut =
            locked && (flags & 0x80u) == 0 && ((flags & 0x100u) == 0 || app->m_interactionLockMode == 1);
        if (always || lockedOut) {
            popup->showDisableMark();
        } else {
            popup->hideDisableMark();
        }
    }
}

// Picks one target, a look point or a character, and opens popups when it differs from the last
// update's or a popup has closed. The stored ids are compared first and overwritten afterwards;
// the other order would make each target look unchanged.
void FieldMap::updateInteractionTargets() {
    updateCharaBalloons();
    CharWork* player = getPlayerChara();
    const std::uint32_t state = app != nullptr ? app->getStateFlags() : 0;
    // While the character viewer runs the field offers nothing: its
    // prompts would stand over the photo.
    const bool blocked = player == nullptr || (opacity(*player) != 1.0f && (state & kDuct) == 0) ||
                         m_interaction.noInteraction != 0 || (m_charaViewer != nullptr && m_charaViewer->drivesCamera());
    float lookDistance = 0.0f;
    float talkDistance = 0.0f;
    // A missing player counts as blocked, so the player pointer is followed only when it is set.
    std::int32_t look = blocked || m_lookPoints.count() == 0 ? -1 : findLookPointTarget(*player, &lookDistance);
    CharWork* talk = blocked || getCharacterCount() == 0 ? nullptr : findTalkCandidate(*player, &talkDistance);
    if (look >= 0 && talk != nullptr) {
        // A look point bound to this very character wins over talking to it. Otherwise the nearer
        // one wins by squared distance, 1.2 beating 2.0, and a tie goes to the character.
        if (m_lookPoints[static_cast<std::uint32_t>(look)]->chrId == talk->getId() || lookDistance < talkDistance) {
            talk = nullptr;
        } else {
            look = -1;
        }
    }
    if (talk != nullptr) {
        // An unchanged target with both popups open is left alone, so they aren't reopened every
        // frame.
        const bool same = talk->getId() == m_talkTargetId && m_actionPopup.isOpen() && m_buttonPopup.isOpen();
        if (!same) {
            const bool talked = hasTalkedTo(talk->getId());
            std::int32_t kind = talked ? 23 : 34;
            std::int32_t button = 23;
            std::int32_t priority = 256;
            bool questioned = hasShownBalloon(talk->getId(), kQuestionBalloon);
            for (const LookPoint* lp : m_lookPoints) {
                questioned = questioned || (lp->chrId == talk->getId() && lp->type == 11);
            }
            if (isMount(*talk)) {
                kind = 26;
                button = 26;
                priority = 128;
            } else if (questioned) {
                kind = talked ? 31 : 35;
            }
            // Adds the bit that updatePopupLocks lets through the app's lock: 256 becomes 384,
            // while a mount's 128 already has it.
            if (talk->hasFlags(0x2000000u)) {
                priority |= 0x80;
            }
            // Characters with one of these popup types get no action popup; the button popup still
            // opens.
            if (oneOf(talk->m_fieldPopupType, {24, 28, 29, 30, 36, 37, 38, 39})) {
                kind = kClosed;
            }
            openActionPopup(talk->getId(), kind, button, priority, 1.0f, false);
        }
    }
    m_talkTargetId = talk != nullptr ? talk->getId() : 0xFFFF;
    if (look >= 0) {
        const LookPoint& lp = *m_lookPoints[static_cast<std::uint32_t>(look)];
        // The current index is compared with the one stored last update, so a new target or a
        // closed action popup leads to a reopen.
        if ((static_cast<std::uint16_t>(look) != m_lookPointTarget || !m_actionPopup.isOpen()) && (lp.flags & 1u) != 0) {
            const CharWork* owner = lp.chrId != 0xFFFF ? findChara(lp.chrId) : nullptr;
            InteractionKinds kinds = lookPointKinds(lp.type, owner == nullptr || hasTalkedTo(owner->getId()));
            std::int32_t priority = lookPointPriority(lp.type, lp.flags);
            // This list also holds 31, which the one for talk targets does not. The priority is
            // set to 256 whatever the look point's type or flags gave.
            if (owner != nullptr && oneOf(owner->m_fieldPopupType, {24, 28, 29, 30, 31, 36, 37, 38, 39})) {
                kinds.action = kClosed;
                priority = 256;
            }
            // A balloon bound to the look point shows its own kind.
            if (const MinimapMarker* balloon = findLookPointMarker(&lp);
                balloon != nullptr && balloon->iconKind != kClosed && kinds.action != 32) {
                // Comes after the owner's check, so a balloon's kind also replaces kClosed. Kind
                // 32, which type 7 uses, is kept.
                kinds.action = balloon->iconKind;
            }
            float scale = 1.0f;
            // Only marks in the world are scaled: a markScale of 1.5 becomes 0.75 while kDuct is
            // set. A popup on a character stays at 1.
            if (owner == nullptr) {
                scale = lp.markScale * ((state & kDuct) != 0 ? 0.5f : 1.0f);
            }
            openActionPopup(owner != nullptr ? owner->getId() : 0xFFFF, kinds.action, kinds.button, priority, scale,
                            owner == nullptr, lp.markPos);
            m_interaction.cameraAlignment = lp.cameraAlignment;
        }
    }
    // Kept as an index into m_lookPoints for closeLookPointObject, with 0xFFFF for none.
    m_lookPointTarget = look >= 0 ? static_cast<std::uint16_t>(look) : 0xFFFF;
    if (look < 0 && talk == nullptr) {
        m_actionPopup.close(kPopupFade);
        m_buttonPopup.close(kPopupFade);
    }
    // Last, so popups opened in this update get their disable mark in the same frame.
    updatePopupLocks();
}

// Plays the "close" animation on the map object named by the targeted look point. Names are
// compared without regard to ASCII case, and only the first match is played.
void FieldMap::closeLookPointObject() {
    // Also covers having no target, since 0xFFFF lies past the end of the list.
    if (m_lookPointTarget >= m_lookPoints.count()) {
        return;
    }
    const char* name = m_lookPoints[m_lookPointTarget]->objName;
    for (ObjectWork* object : m_mapObjects) {
        if (object->getName() != nullptr && Zizuz::compareFoldingAsciiCase(object->getName(), name) == 0) {
            (void)object->playAnimation("close", 0.0f, 0, 1, -1.0f, -1.0f, -1.0f, 0, 0, 0, 1.0f, 0, 0, 0);
            return;
        }
    }
}
