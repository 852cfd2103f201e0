/*
 * Keeps a fixed set of ground markers in step with the action a character has chosen. setAction
 * drops the actor's old pool markers, picks a disc, a line or both from the action's target kind,
 * and remembers actor and action so that a repeated call does not restart the range circles. The
 * outline and circles are single shared markers which showRanges redoes for a changed action.
 * update advances the tweens each frame, moves pool markers with their owner or its target point,
 * and rebuilds matrices. createMarkers has to come first, because until then the pool holds null
 * pointers and nothing can be shown.
 */
#include "game/battle/hud/battle_marker_mgr.h"

#include <cmath>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_map.h"
#include "game/battle/battle_proc.h"
#include "game/ui/ui_services.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

constexpr float kGrowTime = 0.25f;
constexpr float kRaise = 0.01f;
// Area discs and range circles are drawn 2% wide of their radius: 5 becomes 5.1, which gives a
// final scale of 10.2.
constexpr float kRadiusMargin = 1.02f;
constexpr float kMarkerHeight = 10.0f;
constexpr float kVardanDisc = 20.0f;
// Compared with movement plus reach before the actor's radius is added; a longer total gets no
// reach circle.
constexpr float kMaxReachCircle = 20.0f;
constexpr std::uint32_t kNoMarkers = 0x40;
constexpr std::uint32_t kEnemySide = 0x1;
constexpr std::uint32_t kAddsRadius = 0x80000000u;
constexpr std::uint32_t kFriendly = 0x1 | 0x4;
constexpr std::int32_t kEaseOut = 2;
constexpr std::int32_t kEaseIn = 1;

bool oneOf(std::uint32_t v, std::initializer_list<std::uint32_t> values) {
    for (const std::uint32_t x : values) {
        if (v == x) {
            return true;
        }
    }
    return false;
}

Vector3 raised(const Vector3& p) { return Vector3(p.getX(), p.getY() + kRaise, p.getZ()); }

// Yaw that is zero along +Z: a target 3 units along +X gives atan2(3, 0), a quarter turn. Height
// plays no part, and two equal points give 0.
float facing(const Vector3& from, const Vector3& to) {
    return std::atan2(to.getX() - from.getX(), to.getZ() - from.getZ());
}

float movementOf(const BattleCharWork& actor) {
    BattleCharWork::CharacterStatus status;
    actor.getBattleStatus(status);
    return static_cast<float>(status.mov);
}

// Shown at the size at once, then (when not immediate) grown to twice it.
void growDisc(BattleGroundMarker& m, float r, bool immediate) {
    // The zero-time set puts the start size in place and the second set grows from it; swapped,
    // the start size would replace the end size. Scale is a diameter, so r = 3 starts 3 wide and
    // ends 6 wide.
    m.scale.set(Vector3(r, kMarkerHeight, r), 0.0f, 0);
    m.scale.set(Vector3(2.0f * r, kMarkerHeight, 2.0f * r), immediate ? 0.0f : kGrowTime, kEaseOut);
}

void fadeIn(BattleGroundMarker& m, const Vector4& c, bool immediate) {
    // Alpha starts at 0 for the same reason as the start size in growDisc. With immediate, the
    // second set also takes no time and the full colour is there at once.
    m.colour.set(Vector4(c.getX(), c.getY(), c.getZ(), 0.0f), 0.0f, 0);
    m.colour.set(c, immediate ? 0.0f : kGrowTime, kEaseOut);
}

}  // namespace

BattleMarkerMgr::BattleMarkerMgr(BattleProc* owner) : battle(owner) { lastAction.clear(); }

BattleMarkerMgr::~BattleMarkerMgr() {
    for (BattleGroundMarker*& m : pool) {
        delete m;
        m = nullptr;
    }
    // The list holds the addresses of the members, so the null lands in the member itself and not
    // in a copy of the pointer.
    for (BattleGroundMarker** m : {&fieldOutline, &rangeCircle, &reachCircle, &spare}) {
        delete *m;
        *m = nullptr;
    }
}

void BattleMarkerMgr::createMarkers() {
    texture = UIServices::defaultTexture();
    // Only null slots are filled, so a second call keeps the markers that exist and leaks none.
    for (BattleGroundMarker** m : {&fieldOutline, &rangeCircle, &reachCircle, &spare}) {
        if (*m == nullptr) {
            *m = new BattleGroundMarker();
        }
    }
    for (BattleGroundMarker*& m : pool) {
        if (m == nullptr) {
            m = new BattleGroundMarker();
        }
    }
}

BattleGroundMarker* BattleMarkerMgr::takeFree() {
    // The first free slot wins. Nothing is reserved here, so a caller must fill in the marker
    // before it asks for another one.
    for (BattleGroundMarker* m : pool) {
        if (m != nullptr && m->isFree()) {
            return m;
        }
    }
    return nullptr;
}

void BattleMarkerMgr::forget() {
    // With no last actor, the next setAction counts as a change whatever its action is.
    lastActor = nullptr;
    lastAction.clear();
}

void BattleMarkerMgr::releaseSpecials() {
    for (BattleGroundMarker* m : {fieldOutline, rangeCircle, reachCircle, spare}) {
        if (m != nullptr) {
            m->release();
        }
    }
}

void BattleMarkerMgr::clear(const BattleCharWork* actor, bool all) {
    for (BattleGroundMarker* m : pool) {
        // A null actor matches markers of any owner. The special markers are shared, so they go
        // only on request and then whoever the actor is.
        if (m != nullptr && !m->isFree() && (actor == nullptr || m->owner == actor)) {
            m->release();
        }
    }
    if (all) {
        releaseSpecials();
        forget();
    }
}

void BattleMarkerMgr::clearTargetLines(const BattleCharWork* actor) {
    for (BattleGroundMarker* m : pool) {
        // Unlike clear, a null actor is no wildcard here: it matches only markers whose owner is
        // null. States 1, 5 and 6 stay in use.
        if (m != nullptr && !m->isFree() && m->owner == actor && !oneOf(static_cast<std::uint32_t>(m->state), {1, 5, 6})) {
            m->release();
        }
    }
    releaseSpecials();
    forget();
}

void BattleMarkerMgr::resetAll() {
    forget();
    // Transforms are reset but no marker is released, so this does not empty the pool.
    for (BattleGroundMarker* m : {fieldOutline, rangeCircle, reachCircle, spare}) {
        if (m != nullptr) {
            m->resetTransform();
        }
    }
    for (BattleGroundMarker* m : pool) {
        if (m != nullptr) {
            m->resetTransform();
        }
    }
}

void BattleMarkerMgr::releaseMeshes() {
    releaseSpecials();
    for (BattleGroundMarker* m : pool) {
        if (m != nullptr) {
            m->release();
        }
    }
}

std::uint32_t BattleMarkerMgr::countMarkers(const BattleCharWork* owner) const {
    std::uint32_t n = 0;
    for (const BattleGroundMarker* m : pool) {
        n += m != nullptr && !m->isFree() && (owner == nullptr || m->owner == owner) ? 1 : 0;
    }
    return n;
}

Vector4 BattleMarkerMgr::markerColour(const BattleGroundMarker& marker, bool ownFootprint) const {
    const BattleCharWork* owner = marker.owner;
    // The colour depends on the owner's action, so a marker without one falls back to white.
    if (owner == nullptr || owner->magicWork == nullptr) {
        return Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    }
    const MagicData& action = owner->magicWork->action;
    // This test comes before the friendly and side tests, so such a disc is the same blue on both
    // sides. It applies to discs only: the line of a type-18 action takes its colour from the
    // flags below.
    if ((ownFootprint || action.id == 1 || action.targetKind() == 18) && marker.shape == BattleGroundMarker::kDisc) {
        return Vector4(0.2f, 0.5f, 1.0f, 1.0f);
    }
    // Either of the two bits is enough. An action with flag 0x4 gives the pale blue for an owner
    // with state bit 0x1 set, and the stronger blue without it.
    const bool friendly = (action.flags & kFriendly) != 0;
    if ((owner->stateFlags & kEnemySide) != 0) {
        return friendly ? Vector4(0.5f, 0.7f, 1.0f, 1.0f) : Vector4(1.0f, 0.4f, 0.4f, 1.0f);
    }
    return friendly ? Vector4(0.2f, 0.5f, 1.0f, 1.0f) : Vector4(1.0f, 0.3f, 0.0f, 1.0f);
}

void BattleMarkerMgr::setAction(BattleCharWork* actor, bool immediate) {
    if (actor == nullptr || actor->magicWork == nullptr) {
        return;
    }
    const MagicData& action = actor->magicWork->action;
    // Worked out before forget below wipes the values it compares. An immediate call counts as
    // changed, which removes old circles, while showDisc and showLine add no new ones for it.
    const bool changed = immediate || actor != lastActor || action.id != lastAction.id ||
                         action.category != lastAction.category;
    clear(actor, false);
    const bool vardan = battle != nullptr && battle->isVardanBattle();
    if (!vardan && changed) {
        releaseSpecials();
        forget();
    }
    // Leaves after the clearing, so the actor's old pool markers are gone. The action is not
    // remembered on this path.
    if ((actor->stateFlags & kNoMarkers) != 0) {
        return;
    }
    const std::uint32_t type = action.targetKind();
    if (oneOf(type, {10, 11, 12, 13, 14, 15, 16, 17, 29, 31, 32, 53})) {
        showDisc(actor, action, immediate, changed);
    } else if (type == 18) {
        // In the held state a type-18 action shows its line without the disc.
        const bool held = actor->aiWork != nullptr && actor->aiWork->state == BattleAiWork::kStateHeld;
        if (!held) {
            showDisc(actor, action, immediate, changed);
        }
        showLine(actor, action, immediate, changed);
    } else if (type == 19 || type == 20) {
        showLine(actor, action, immediate, changed);
    }
    // Has to follow the show calls, because showRanges forgets the last action. Stored earlier, it
    // would be lost, and the circles would grow from zero again on each call.
    lastActor = actor;
    lastAction.assign(action);
}

void BattleMarkerMgr::showDisc(BattleCharWork* actor, const MagicData& action, bool immediate, bool changed) {
    if (action.id == 0xFFFF) {
        return;
    }
    const std::uint32_t type = action.targetKind();
    const Vector3 p = actor->magicWork->targetPoint;
    // d is a radius, while areaSize is a full width: a size of 6 gives 3, drawn as a disc 6.12
    // across. The cases below put a character's own radius in its place.
    float d = action.areaSize() / 2.0f;
    const BattleCharWork* target = actor->magicWork->currentTarget;
    if ((type == 10 || type == 11) && target != nullptr) {
        d = target->getRadius();
    } else if (action.category == 3 || type == 18) {
        d = actor->getRadius();
    }
    // In this kind of battle only type 53 gets a disc, with a fixed radius that overrides the one
    // found above.
    if (battle != nullptr && battle->isVardanBattle()) {
        if (type != 53) {
            return;
        }
        d = kVardanDisc;
    }
    BattleGroundMarker* disc = takeFree();
    if (disc == nullptr) {
        return;
    }
    disc->state = BattleGroundMarker::kAreaDisc;
    disc->shape = BattleGroundMarker::kDisc;
    disc->owner = actor;
    disc->texture = texture;
    disc->position.set(raised(p), 0.0f, 0);
    growDisc(*disc, d * kRadiusMargin, immediate);
    // markerColour reads the owner and the shape, so both must be set by now.
    fadeIn(*disc, markerColour(*disc, false), immediate);
    if (type == 16) {
        // The first disc must be filled in by now, or takeFree could return it again. If the pool
        // has run out, only this second disc is missing.
        if (BattleGroundMarker* foot = takeFree()) {
            foot->state = BattleGroundMarker::kAreaDisc;
            foot->shape = BattleGroundMarker::kDisc;
            foot->owner = actor;
            foot->texture = texture;
            foot->position.set(raised(p), 0.0f, 0);
            growDisc(*foot, actor->getRadius(), immediate);
            fadeIn(*foot, markerColour(*foot, true), immediate);
        }
    }
    if (!immediate && changed) {
        showRanges(actor);
    }
}

void BattleMarkerMgr::showLine(BattleCharWork* actor, const MagicData& action, bool immediate, bool changed) {
    const Vector3 o = raised(actor->getPosition());
    const Vector3 target = actor->magicWork->targetPoint;
    float length = action.reach();
    if (action.targetKind() != 18) {
        const float extent = battle != nullptr ? battle->battleMap.extent() : BattleMap::kMaxExtent;
        // The reach is cut to the battlefield's extent before the radius is added: reach 30 on an
        // extent of 20 with a radius of 1 gives 21. Type 18 is not cut, and update replaces its
        // length with the distance to the target.
        length = std::fmin(length, extent);
    }
    if ((action.flags & kAddsRadius) != 0) {
        length += actor->getRadius();
    }
    const float width = action.areaSize();
    BattleGroundMarker* line = takeFree();
    if (line == nullptr) {
        return;
    }
    line->state = BattleGroundMarker::kLine;
    line->shape = BattleGroundMarker::kQuad;
    line->owner = actor;
    line->texture = texture;
    // The marker stands at the actor's position. The half-unit shift along Z, the axis scaled to
    // the length, makes the line run out from there instead of being centred on it.
    line->pivot[0] = 0.0f;
    line->pivot[1] = 0.0f;
    line->pivot[2] = -0.5f;
    line->position.set(o, 0.0f, 0);
    line->rotation.set(Vector3(0.0f, facing(o, target), 0.0f), 0.0f, 0);
    // Only the width grows, from half to full; the length is complete from the start.
    line->scale.set(Vector3(width / 2.0f, kMarkerHeight, length), 0.0f, 0);
    line->scale.set(Vector3(width, kMarkerHeight, length), immediate ? 0.0f : kGrowTime, kEaseOut);
    fadeIn(*line, markerColour(*line, false), immediate);
    if (!immediate && changed) {
        showRanges(actor);
    }
}

void BattleMarkerMgr::showRanges(BattleCharWork* actor) {
    // Clears the shared markers so that no circle of the last action stays when this one needs
    // fewer. setAction has already checked magicWork, which is used here without a test.
    releaseSpecials();
    forget();
    const MagicData& action = actor->magicWork->action;
    if (fieldOutline != nullptr && battle != nullptr) {
        const BattleMap& map = battle->battleMap;
        BattleGroundMarker& o = *fieldOutline;
        if (map.shape == BattleMap::kCircle) {
            o.shape = BattleGroundMarker::kDisc;
            o.scale.set(Vector3(2.0f * map.radius, kMarkerHeight, 2.0f * map.radius), 0.0f, 0);
        } else {
            o.shape = BattleGroundMarker::kQuad;
            o.scale.set(Vector3(map.width, kMarkerHeight, map.depth), 0.0f, 0);
        }
        o.position.set(Vector3(map.centre.getX(), map.centre.getY(), map.centre.getZ()), 0.0f, 0);
        o.rotation.set(Vector3(0.0f, map.rotation, 0.0f), 0.0f, 0);
        o.drawMode = BattleGroundMarker::kOutlineDraw;
        o.texture = texture;
        // Fades in from nothing to alpha 0.5; once that ends, breathe takes over and swings it
        // between 0.8 and 1.
        o.colour.set(Vector4(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, 0);
        o.colour.set(Vector4(0.75f, 1.0f, 0.75f, 0.5f), kGrowTime, 0);
    }
    const std::uint32_t type = action.targetKind();
    float move = 0.0f;
    float reach = action.reach();
    if (action.id == 1 || oneOf(type, {10, 12, 14, 16, 30})) {
        move = movementOf(*actor);
    } else if (type == 18) {
        // For type 18 the reach counts as movement, with the status movement in its place when the
        // reach is zero. Clearing reach then suppresses the second circle.
        move = reach > 0.0f ? reach : movementOf(*actor);
        reach = 0.0f;
    }
    const Vector3 at = raised(actor->getPosition());
    if (move > 0.0f && rangeCircle != nullptr) {
        const float r = move * kRadiusMargin;
        BattleGroundMarker& c = *rangeCircle;
        c.shape = BattleGroundMarker::kDisc;
        c.texture = texture;
        c.owner = actor;
        c.position.set(at, 0.0f, 0);
        c.scale.set(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
        c.scale.set(Vector3(2.0f * r, kMarkerHeight, 2.0f * r), kGrowTime, kEaseOut);
        c.colour.set(Vector4(0.25f, 0.75f, 1.0f, action.id == 1 ? 0.7f : 0.4f), 0.0f, 0);
    }
    // The reach circle starts where movement ends: movement 5 and reach 3 give 8, drawn with
    // radius 8.16. A total of exactly 20 is still shown, even if the actor's radius then takes it
    // further.
    float t = reach + move;
    if (reach > 0.0f && t > 0.0f && t <= kMaxReachCircle && reachCircle != nullptr) {
        if ((action.flags & kAddsRadius) != 0) {
            t += actor->getRadius();
        }
        const float r = t * kRadiusMargin;
        BattleGroundMarker& c = *reachCircle;
        c.shape = BattleGroundMarker::kDisc;
        c.texture = texture;
        c.owner = actor;
        c.position.set(at, 0.0f, 0);
        c.scale.set(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
        c.scale.set(Vector3(2.0f * r, kMarkerHeight, 2.0f * r), kGrowTime, kEaseOut);
        c.colour.set(Vector4(1.0f, 0.6f, 0.3f, 1.0f), 0.0f, 0);
    }
}

void BattleMarkerMgr::breathe(BattleGroundMarker& marker, float low, float high) {
    // Waits for the current tween to end. A target alpha of 0 means hidden, and such a marker must
    // not be faded back in.
    if (marker.colour.isRunning() || marker.colour.target.getW() <= 0.0f) {
        return;
    }
    const Vector4 c = marker.colour.target;
    // The last target tells the direction: at or above high it goes down, otherwise up. With 0.8
    // and 1, a start of 0.5 goes to 1, then 0.8, then 1 again.
    const float next = c.getW() >= high ? low : high;
    marker.colour.set(Vector4(c.getX(), c.getY(), c.getZ(), next), 1.0f, kEaseIn);
}

void BattleMarkerMgr::update(float dt) {
    if (fieldOutline != nullptr) {
        fieldOutline->update(dt);
        breathe(*fieldOutline, 0.8f, 1.0f);
    }
    for (BattleGroundMarker* m : {rangeCircle, reachCircle, spare}) {
        if (m != nullptr) {
            m->update(dt);
        }
    }
    if (spare != nullptr) {
        breathe(*spare, 0.5f, 1.0f);
    }
    for (BattleGroundMarker* m : {fieldOutline, rangeCircle, reachCircle}) {
        if (m != nullptr) {
            m->updateWorldMatrix();
        }
    }
    for (BattleGroundMarker* m : pool) {
        if (m == nullptr) {
            continue;
        }
        // The tweens advance first, so that the positions and sizes set below win over them in
        // this frame's matrix.
        m->update(dt);
        const BattleCharWork* owner = m->owner;
        if (owner == nullptr || owner->magicWork == nullptr) {
            continue;
        }
        const Vector3 target = owner->magicWork->targetPoint;
        const MagicData& action = owner->magicWork->action;
        if (m->state >= 1 && m->state <= 3) {
            m->position.set(raised(target), 0.0f, 0);
        } else if (m->state >= 4 && m->state <= 8) {
            // States 4 to 8 stand at the owner and turn towards its target point, so they follow
            // when either one moves.
            const Vector3 o = raised(owner->getPosition());
            m->position.set(o, 0.0f, 0);
            m->rotation.set(Vector3(0.0f, facing(o, target), 0.0f), 0.0f, 0);
            if (action.targetKind() == 18) {
                const float dx = target.getX() - o.getX();
                const float dz = target.getZ() - o.getZ();
                // Ground distance only: 3 along X and 4 along Z give a length of 5. Being set with
                // zero time each frame, this size also replaces the growth started in showLine.
                const float length = std::sqrt(dx * dx + dz * dz);
                const float width = action.areaSize();
                // States 4 and 7 carry the length on Z, the others on Y.
                m->scale.set(m->state == 4 || m->state == 7 ? Vector3(width, kMarkerHeight, length)
                                                            : Vector3(width, length, 1.0f),
                             0.0f, 0);
            }
        }
        m->updateWorldMatrix();
        if (m->state == BattleGroundMarker::kPulsing && !m->colour.isRunning()) {
            // Copied before the alpha jumps to 1, since it is the colour to fade back to. Each
            // cycle lasts one second and starts again when the colour tween stops. The matrix is
            // already built, so the scale change shows from the next frame.
            const Vector4 c = m->colour.current;
            m->scale.set(Vector3(1.0f, 1.0f, 1.0f), 1.0f, 0);
            m->colour.set(Vector4(c.getX(), c.getY(), c.getZ(), 1.0f), 0.0f, 0);
            m->colour.set(c, 1.0f, 0);
        }
    }
}
