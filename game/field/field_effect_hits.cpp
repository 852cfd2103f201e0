// Effect hit checks: every frame a hit-enabled effect's sphere is tested
// against breakable map objects, characters (monsters struck by the player,
// the player caught by a trap) and the world, and the field applies what the
// hit does: damage by attribute, stun, flinch, knock-back, instant defeat
// with rewards, or an assault whose battle starts a moment later.
#include <algorithm>
#include <cmath>

#include "engine/core/angles.h"
#include "framework/core/text_helpers.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_attack_data.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/objects/object_work.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::Math::kDegreesToRadians;

namespace {

// Compared with an effect's hit kind. 1000 arms the delayed assault on top of the ordinary attack,
// 1100 to 1102 take the trap branch, and any other kind is a plain attack hit. Only kind 0 is
// tested against the world.
constexpr std::uint16_t kAssaultHit = 1000;
constexpr std::uint16_t kFirstTrap = 1100;
constexpr std::uint16_t kLastTrap = 1102;
// Bits of a character's m_charFlags2, except for the two kData values, which are bits of
// m_charDataFlags. kAlwaysStunFlag and kDataRare have the same value but belong to different
// words, so they must not be swapped.
constexpr std::uint32_t kAttackable = 0x4;
constexpr std::uint32_t kExcluded = 0x2;
constexpr std::uint32_t kNoReaction = 0x40000000;
constexpr std::uint32_t kNoKnockBack = 0x10000000;
constexpr std::uint32_t kAlwaysStunFlag = 0x20000000;
constexpr std::uint32_t kDataRare = 0x20000000;
// Two bits in one mask: either of them is enough, as the test is for a non-zero result.
constexpr std::uint32_t kDataAlwaysStun = 0x80002;
// Time during which a struck target can't be hit again. The checks run every frame, so without it
// one effect resting on a target would strike it on each of them.
constexpr float kHitDelay = 0.3f;
constexpr float kStunSeconds = 3.0f;
// Eight frames at 60 per second, about 0.133 seconds.
constexpr float kDelayedStrikeTime = 8.0f / 60.0f;

// Asked again between the stages of applyEffectHit, because a hit on an object or a character may
// have ended the effect on the way.
bool isActiveEffect(const EffectPlayWork& effect) {
    return effect.isPlaying(false) && (effect.state & EffectPlayWork::kStateEnding) == 0;
}

void endEffect(EffectPlayWork& effect) { effect.stop(false); }

// Unit heading in the ground plane: from (0,0,0) to (3,5,4) gives (0.6, 0, 0.8). Points straight
// above each other have no heading, so +Z is returned instead of dividing by zero.
Vector3 flatDirection(const Vector3& from, const Vector3& to) {
    Vector3 d = to - from;
    d.setY(0.0f);
    const float length = Zizuz::Math::length(d);
    return length > 0.0f ? d / length : Vector3(0.0f, 0.0f, 1.0f);
}

// The sphere at the point against an upright capsule standing at base.
bool sphereTouchesCapsule(const Vector3& point, float sphereRadius, const Vector3& base, float radius, float height) {
    HitShape sphere;
    sphere.kind = HitShape::kSphere;
    sphere.center[0] = point.getX();
    sphere.center[1] = point.getY();
    sphere.center[2] = point.getZ();
    sphere.radius = sphereRadius;
    HitShape capsule;
    capsule.kind = HitShape::kCapsule;
    capsule.center[0] = base.getX();
    capsule.center[1] = base.getY();
    capsule.center[2] = base.getZ();
    capsule.radius = radius;
    // The height passed in is the whole body, while the shape wants the straight part between its
    // round ends. Radius 0.5 and height 1.8 leave 0.8, centred 0.9 above the base. A body lower
    // than it is wide gets 0 and becomes a ball.
    capsule.height = std::max(0.0f, height - 2.0f * radius);
    capsule.yOffset = height * 0.5f;
    return FieldMap::hitShapesOverlap(sphere, capsule);
}

// The points of the sphere's travel that are tested: its end, and the middle
// too when it moved more than three times the reach.
std::uint32_t travelPoints(const EffectHitData& hit, float reach, Vector3 out[2]) {
    // Both lengths are squared, so the middle joins once the travel is at least twice the reach:
    // with reach 1, a travel of 2 gives floor(4 - 1) = 3, which is above 2, while 1.9 gives
    // floor(2.61) = 2 and only the end is tested. A reach of zero also leaves just the end.
    const float travel = Zizuz::Math::lengthSqr(hit.current - hit.previous);
    const float reachSquared = reach * reach;
    const float n = travel > reachSquared && reachSquared > 0.0f ? std::floor(travel / reachSquared - 1.0f) : 0.0f;
    if (n > 2.0f) {
        // The earlier point goes first, since the callers stop at the first one that touches.
        out[0] = (hit.previous + hit.current) * 0.5f;
        out[1] = hit.current;
        return 2;
    }
    out[0] = hit.current;
    return 1;
}

// The weapon's attribute bonus on objects: values 3, 4, 5 add 1, 2, 3.
std::uint16_t weaponBonus(std::uint8_t value) { return value >= 3 && value <= 5 ? value - 2 : 0; }

}  // namespace

// Plain function that finds the running field through the app and hands the hit over. The cast
// gives null when the current field is not a FieldMap, and then nothing happens; the result is 0
// either way.
std::int32_t fieldEffectHitCallback(EffectPlayWork* effect, ObjectBase* owner, std::uint64_t value) {
    KX3App* app = getApp();
    auto* field = app != nullptr ? dynamic_cast<FieldMap*>(app->getFieldMap()) : nullptr;
    if (field != nullptr) {
        field->applyEffectHit(effect, owner, value);
    }
    return 0;
}

// Middle of the object's bounds, scaled per axis and added to its position; rotation is not
// applied. With a local minimum y of 0, a size of 2 and a scale of 3, the centre lies 3 above the
// position.
Vector3 FieldMap::getMapObjectCenter(const ObjectWork& object) {
    const ObjectBase::Bounds& bounds = object.getBounds();
    const Vector3 local = bounds.m_min + bounds.m_size * 0.5f;
    const Vector3& scale = object.getScale();
    return object.getPosition() +
           Vector3(local.getX() * scale.getX(), local.getY() * scale.getY(), local.getZ() * scale.getZ());
}

// The clamp to exactly zero matters: the hit tests compare these timers with 0.0f for equality, so
// a timer left slightly negative would keep its target out of reach for good.
void FieldMap::updateHitDelays(float dt) {
    for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
        if (CharWork* c = getCharacter(n); c != nullptr) {
            c->m_combat.hitDelay = std::max(0.0f, c->m_combat.hitDelay - dt);
        }
    }
    for (ObjectWork* o : m_mapObjects) {
        if (o != nullptr) {
            o->m_fieldBreak.hitCooldown = std::max(0.0f, o->m_fieldBreak.hitCooldown - dt);
        }
    }
}

// Reports the first character in list order that the sphere touches, not the nearest. An effect
// with an owner looks for attackable characters; one without an owner, such as a trap, looks only
// at the controlled character.
bool FieldMap::effectHitCharacters(EffectPlayWork* effect, ObjectBase* attacker, std::uint64_t, EffectHitResult& out) {
    if (effect == nullptr) {
        return false;
    }
    const EffectHitData& hit = effect->hit;
    const float sphereRadius = hit.radius;
    auto* attackerChara = dynamic_cast<CharWork*>(attacker);
    const CharWork* controlled = getControlledChara();
    for (std::uint32_t n = 0; n < getCharacterCount(); ++n) {
        CharWork* c = getCharacter(n);
        if (c == nullptr || c == attacker) {
            continue;
        }
        if (attacker != nullptr ? (c->m_charFlags2 & kAttackable) == 0 : c != controlled) {
            continue;
        }
        // The target must be present and visible, past its last hit's delay, and not refused by
        // its own notHittable callback, which is optional.
        if (c->hasFlags(CharWork::kFlagInactive | CharWork::kFlagHidden) || (c->m_charFlags2 & kExcluded) != 0 ||
            c->m_combat.hitDelay != 0.0f || (c->m_combat.notHittable != nullptr && c->m_combat.notHittable(*c))) {
            continue;
        }
        if (attacker != nullptr) {
            bool clear = false;
            // Between two characters the line of sight runs from body centre to body centre. Other
            // owners leave the end points to isLineClear.
            if (attackerChara != nullptr && attacker->m_kind == CollisionCharacter::kKindCharacter) {
                const Vector3 a = attackerChara->getCenterPosition();
                const Vector3 b = c->getCenterPosition();
                clear = isLineClear(attacker, c, kLineMask, &a, &b, false);
            } else {
                clear = isLineClear(attacker, c, kLineMask, nullptr, nullptr, false);
            }
            // A blocked line drops only this candidate; the search goes on with the next one.
            if (!clear) {
                continue;
            }
        }
        if (c->m_combat.noBodyTest == 0) {
            float radius = c->getRadius();
            float height = c->getHeight();
            // Without an owner the body counts as slimmer and lower, so the sphere has to come
            // closer: radius 0.4 and height 1.6 are tested as 0.2 and 1.2.
            if (attacker == nullptr) {
                radius *= 0.5f;
                height *= 0.75f;
            }
            Vector3 points[2];
            const std::uint32_t count = travelPoints(hit, radius + sphereRadius, points);
            for (std::uint32_t k = 0; k < count; ++k) {
                if (sphereTouchesCapsule(points[k], sphereRadius, c->getPosition(), radius, height)) {
                    out.kind = 2;
                    out.object = c;
                    out.point = c->getPosition();
                    return true;
                }
            }
        }
        // Extra spheres for bodies one capsule doesn't describe. They are tried after the body
        // test missed, or alone when noBodyTest is set. The second bound keeps the loop inside the
        // array whatever the count says.
        for (std::uint32_t s = 0; s < c->m_combat.subShapeCount && s < CharWork::FieldCombat::kSubShapeCount; ++s) {
            const HitShape& shape = c->m_combat.subShapes[s];
            if (shape.kind != HitShape::kSphere) {
                frameworkLog(1, "HitCheck:: sub collition is not supported only sphere.\n");
                continue;
            }
            // The offset is added in world axes, so turning the character doesn't move its extra
            // spheres.
            const Vector3 centre = c->getPosition() + Vector3(shape.center[0], shape.center[1], shape.center[2]);
            Vector3 points[2];
            const std::uint32_t count = travelPoints(hit, shape.radius + sphereRadius, points);
            for (std::uint32_t k = 0; k < count; ++k) {
                if (Zizuz::Math::length(points[k] - centre) < shape.radius + sphereRadius) {
                    out.kind = 2;
                    out.object = c;
                    out.point = centre;
                    return true;
                }
            }
        }
    }
    return false;
}

// Reports the first breakable object touched, in list order. Only the sphere's current place is
// tested here, not the path it travelled.
bool FieldMap::effectHitMapObjects(EffectPlayWork* effect, ObjectBase* attacker, std::uint64_t, EffectHitResult& out) {
    if (effect == nullptr) {
        return false;
    }
    const EffectHitData& hit = effect->hit;
    const Vector3& sphere = hit.current;
    for (ObjectWork* o : m_mapObjects) {
        // Both flags must be set, hence the comparison with the whole mask instead of with zero.
        // Objects already fading after a break or still cooling down are passed over.
        if (o == nullptr || o->m_kind != CollisionCharacter::kKindObject ||
            (o->getFlags() & (ObjectWork::kFlagActive | ObjectWork::kFlagBreakable)) !=
                (ObjectWork::kFlagActive | ObjectWork::kFlagBreakable) ||
            (o->getFlags() & ObjectWork::kFlagBreakFade) != 0 || o->m_fieldBreak.hitCooldown != 0.0f) {
            continue;
        }
        const Vector3& scale = o->getScale();
        // One radius has to cover the object on every axis, so the largest scale is used: scales
        // 1, 2, 1 on a radius of 0.5 give 1.
        const float largest = std::max(scale.getX(), std::max(scale.getY(), scale.getZ()));
        const float boundRadius = largest * o->getBounds().m_radius;
        const Vector3 centre = getMapObjectCenter(*o);
        // Break types 5 to 7 are tested as a ball around the centre, with no line-of-sight check;
        // the others stand as capsules on their position.
        if (o->m_breakType >= 5 && o->m_breakType <= 7) {
            const float distance = Zizuz::Math::length(sphere - centre);
            if (distance < (boundRadius + hit.radius) * 1.2f && distance < boundRadius + hit.radius) {
                out.kind = 3;
                out.object = o;
                // Contact point on the ball's surface towards the effect: with a bound of 1 and a
                // distance of 2 it is halfway between them. At distance zero there is no
                // direction, and the centre is used.
                out.point = distance > 0.0f ? centre + (sphere - centre) * (boundRadius / distance) : centre;
                return true;
            }
            continue;
        }
        // Takes the position as the object's foot, so a centre 0.75 above it means a height of
        // 1.5. An object whose centre is level with its position or below it can't form a capsule
        // and is skipped.
        const float height = 2.0f * (centre.getY() - o->getPosition().getY());
        if (height <= 0.0f || Zizuz::Math::lengthSqr(sphere - o->getPosition()) >= 999999.0f) {
            continue;
        }
        if (!sphereTouchesCapsule(sphere, hit.radius, o->getPosition(), boundRadius, height)) {
            continue;
        }
        if (attacker != nullptr && !isLineClear(attacker, o, kLineMask, nullptr, nullptr, false)) {
            frameworkLog(2, "間に当たりあり %s\n", o->getName());
            continue;
        }
        // The contact point lies on the capsule's side, at half height, facing the effect.
        const Vector3 middle = o->getPosition() + Vector3(0.0f, height * 0.5f, 0.0f);
        out.kind = 3;
        out.object = o;
        out.point = middle + flatDirection(middle, sphere) * boundRadius;
        return true;
    }
    return false;
}

// Sweeps the sphere from its previous to its current place, so a fast effect can't jump over a
// thin wall between two frames. A hit ends the effect whether or not kEndAfterHit is set.
bool FieldMap::effectHitWorld(EffectPlayWork* effect, ObjectBase*, std::uint64_t, EffectHitResult& out) {
    if (effect == nullptr) {
        return false;
    }
    EffectHitData& hit = effect->hit;
    const bool groupA = (hit.flags & EffectHitData::kWorldGroupA) != 0;
    const bool groupB = (hit.flags & EffectHitData::kWorldGroupB) != 0;
    // Assaults and traps have a non-zero kind and so are never stopped by the world; a plain
    // effect must ask for at least one group.
    if (hit.kind != 0 || (!groupA && !groupB)) {
        return false;
    }
    std::uint16_t mask = 7850;
    if ((hit.flags & EffectHitData::kWorldMask) == 0) {
        // Group A alone gives 1568, B alone 32 | 6144 = 6176, both 7712. With kWorldMask the fixed
        // mask stands, but one of the groups must still be set to get this far.
        mask = static_cast<std::uint16_t>((groupA ? 1568 : 32) | (groupB ? 6144 : 0));
    }
    const float radius = (hit.flags & EffectHitData::kQuarterRadius) != 0 ? hit.radius * 0.25f : hit.radius;
    const float from[3] = {hit.previous.getX(), hit.previous.getY(), hit.previous.getZ()};
    const float to[3] = {hit.current.getX(), hit.current.getY(), hit.current.getZ()};
    SweepResult sweep{};
    if (!sweepSphere(&sweep, radius, from, to, mask, 0)) {
        return false;
    }
    hit.hitPoint = Vector3(sweep.point[0], sweep.point[1], sweep.point[2]);
    // Heading of the struck surface around the vertical axis, in radians: a normal along +Z gives
    // 0, along +X a quarter turn.
    hit.hitAngle = std::atan2(sweep.normal[0], sweep.normal[2]);
    hit.hit = 1;
    out.kind = 1;
    out.object = nullptr;
    out.point = hit.hitPoint;
    endEffect(*effect);
    return true;
}

// The kinds are bits: 1 pays out shardel, 2 the reward items, and both may be set. The attacker
// may be null, which only means no equipment bonus.
void FieldMap::giveFieldAttackRewards(CharWork* attacker, CharWork* monster, std::uint32_t kinds) {
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (monster == nullptr || items == nullptr) {
        return;
    }
    if ((kinds & 1) != 0) {
        // Sum of the positive values of equip effect 336 over the two slots asked for.
        std::uint32_t bonus = 0;
        if (attacker != nullptr) {
            for (std::uint32_t slot = 0; slot < 2; ++slot) {
                ItemEffectEntry entry;
                if (items->findEquipEffect(attacker->getId(), 336, slot, &entry) && entry.value1 > 0) {
                    bonus += static_cast<std::uint32_t>(entry.value1);
                }
            }
        }
        for (std::uint32_t kind = 0; kind < 8; ++kind) {
            const std::uint32_t g = monster->m_combat.shardel[kind];
            // The draw is bounded by half the monster's amount and one more than the amount, so 10
            // is drawn with the bounds 5 and 11.
            std::uint32_t amount = g == 0 ? 0 : randomIntRange(g / 2, g + 1);
            // A bonus of 3 adds 1 to 3 more, drawn anew for each kind. Kinds the monster doesn't
            // carry stay at zero, and the bonus check guards the remainder against a zero divisor.
            if (bonus != 0 && g != 0) {
                amount += randomUint() % bonus + 1;
            }
            if (amount != 0) {
                items->addShardel(static_cast<std::int32_t>(kind), amount);
            }
        }
    }
    if ((kinds & 2) != 0) {
        (void)giveRewardItems(monster->m_combat.reward);
    }
}

// Runs the stages in a fixed order: breakable objects, then characters, then the world. Each later
// stage needs the effect to be still active, so an effect ended by its first hit does nothing
// more.
void FieldMap::applyEffectHit(EffectPlayWork* effect, ObjectBase* owner, std::uint64_t value) {
    if (effect == nullptr || app == nullptr) {
        return;
    }
    EffectHitData& hit = effect->hit;
    if ((hit.flags & EffectHitData::kEnabled) == 0 || !isActiveEffect(*effect)) {
        return;
    }
    CharWork* player = getPlayerChara();
    // No field hit counts while a menu is open, a battle is running or about to start, or the
    // first field thread is at work.
    if (player == nullptr || isMenuOpen(-1) || (m_heap.battle != nullptr && m_heap.battle->isActive()) ||
        m_pendingBattle >= 0 || m_fieldThreads[0].isRunning()) {
        return;
    }
    ItemManager* items = app->getItemManager();
    const std::uint16_t playerId = player->getId();
    const FieldAttackData* data = fieldAttackDataOf(app, playerId);
    // Missing attack data is logged but doesn't stop the hit: objects can still break, and
    // applyAttackHit accepts null.
    if (data == nullptr) {
        frameworkLog(1, "chrid:%d に field_attack_data がありません。\n", playerId);
    }
    // The combo step picks the weapon row here and the attack entry later in applyAttackHit.
    const std::uint8_t comboIndex = m_playerControl.m_comboIndex;
    // Zeroed so that a missing row simply gives no bonus against objects.
    std::uint8_t weapon[4] = {};
    const bool haveWeapon = items != nullptr && items->getStatusRow(playerId, comboIndex, weapon);
    if (!haveWeapon) {
        frameworkLog(1, "chrid:%d に weaponAttribute がありません。\n", playerId);
    }
    if (hit.kind == kAssaultHit && (m_delayedStrike.id != 0xFFFF || m_pendingBattle >= 0)) {
        return;
    }

    // Breakable objects: damage by the object's attribute and the weapon's bonus.
    if ((hit.flags & EffectHitData::kMapObjects) != 0) {
        EffectHitResult result;
        if (effectHitMapObjects(effect, owner, value, result) && result.kind == 3) {
            auto* o = static_cast<ObjectWork*>(result.object);
            if (o->m_fieldBreak.hitCooldown == 0.0f) {
                const std::uint8_t bits = o->m_fieldBreak.flagsByte;
                // The lowest set bit decides, and the bits don't follow the order of the weapon's
                // values: 0x1 reads value 0, 0x2 value 3, 0x4 value 1, 0x8 value 2. 5 means no
                // attribute and is kept out of the array by the test below.
                std::uint32_t index = 5;
                if ((bits & 0x1) != 0) {
                    index = 0;
                } else if ((bits & 0x2) != 0) {
                    index = 3;
                } else if ((bits & 0x4) != 0) {
                    index = 1;
                } else if ((bits & 0x8) != 0) {
                    index = 2;
                }
                // An object with an attribute has no base damage unless 0x10 is set, so only a
                // matching weapon harms it. Bits 0x2 with weapon[3] = 4 give 0 + 2 = 2, but with
                // weapon[3] = 2 they give 0; bits 0x12 with weapon[3] = 4 give 3.
                std::uint16_t damage = (bits & 0x10) != 0 || (bits & 0xF) == 0 ? 1 : 0;
                if (index < 4) {
                    damage = static_cast<std::uint16_t>(damage + weaponBonus(weapon[index]));
                }
                // Reach decides only about the damage; the effect's end, the reaction and the
                // cooldown below follow the touch itself.
                if (isInObjectReach(o)) {
                    (void)hitBreakObject(o, damage, result.point);
                }
            }
            if ((hit.flags & EffectHitData::kEndAfterHit) != 0) {
                endEffect(*effect);
            }
            if ((o->m_breakType == 6 || o->m_breakType == 7) && hit.hitReaction != nullptr) {
                hit.hitReaction(effect, o);
            }
            o->m_fieldBreak.hitCooldown = kHitDelay;
        }
    }

    // Characters: monsters struck by the player, the player caught by a trap.
    EffectHitResult result;
    if (isActiveEffect(*effect) && effectHitCharacters(effect, owner, value, result) && result.kind == 2) {
        auto* m = static_cast<CharWork*>(result.object);
        if (hit.kind >= kFirstTrap && hit.kind <= kLastTrap) {
            // With this state bit set, a trap's touch is ignored altogether: no flag, no delay, no
            // motion.
            if ((app->getStateFlags() & 0x2) == 0) {
                // At least half a second before the next trap hit, longer if the effect asks for
                // it: 0.2 becomes 0.5, 2.0 stays.
                m->m_combat.hitDelay = std::max(0.5f, hit.minStunTime);
                app->setFlag(836);
                app->setWork(106, hit.kind);
                // The first trap kind only plays the damage motion; the other two also throw the
                // character.
                const bool knock = hit.kind != kFirstTrap;
                if (knock) {
                    noteStep("showFieldStatus");
                }
                if (m == getControlledChara()) {
                    m->m_moveSpeed = 0.0f;
                    stopPlayerMotion(false);
                    m_playerControl.m_motion = PlayerMotion::TrapDamage;
                    m_playerControl.lockInput(0.7f, true);
                    m->setActionState(kTrapDamage);
                    (void)m->playAni("AniTrapDamage", true);
                    if (knock) {
                        // The facing plus a random turn of up to 90 degrees, in radians. A yaw of
                        // 0 points along +Z, so the push goes between straight ahead and square to
                        // one side.
                        const float yaw = m->getRotation().getY() + randomFloatRange(0.0f, 90.0f) * kDegreesToRadians;
                        m->knockBack(Vector3(std::sin(yaw), 0.0f, std::cos(yaw)), 5.0f);
                    }
                }
            }
        } else {
            // The player is passed as the attacker whoever owns the effect, so level, equipment
            // and rewards are the player's.
            applyAttackHit(effect, player, m, data, haveWeapon ? weapon : nullptr);
        }
    }

    if (isActiveEffect(*effect)) {
        EffectHitResult world;
        (void)effectHitWorld(effect, owner, value, world);
    }
}

// First settles f: 0 for an ordinary hit, 1 for a certain stun, 2 for defeat on the spot. Defeat
// leaves early with its rewards; the other cases choose a reaction, show it, push the monster,
// heal the attacker and start the hit delay.
void FieldMap::applyAttackHit(EffectPlayWork* effect, CharWork* o, CharWork* m, const FieldAttackData* data,
                              const std::uint8_t* weapon) {
    EffectHitData& hit = effect->hit;
    ItemManager* items = app->getItemManager();
    ItemEffectEntry equip;
    const bool keenEye = items != nullptr && items->findEquipEffect(o->getId(), 356, 255, &equip);
    const KX3App::CharacterStatus* status = app->getCharacterStatus(o->getId());
    const std::int32_t playerLevel = status != nullptr ? status->level : 1;
    // Ten levels above the monster count as outclassing it, or five with equip effect 356: against
    // level 10 a player needs level 20, or 15 with the effect.
    const bool outclassed = playerLevel - static_cast<std::int32_t>(m->m_combat.level) >= (keenEye ? 5 : 10);
    CharWork::MonsterData monster;
    const std::int32_t monsterKind = m->readMonsterData(monster) ? monster.m_kind : 0;
    const bool strong = (m->m_charDataFlags & kDataStrong) != 0;
    const bool rare = (m->m_charDataFlags & kDataRare) != 0;
    const bool alwaysStun = (m->m_charDataFlags & kDataAlwaysStun) != 0 || (m->m_charFlags2 & kAlwaysStunFlag) != 0;
    // Action 6 is the stun this method itself starts through changeAction further down.
    const bool stunned = m->m_actionId == 6;
    const bool resting = m->m_actionId == 6 || m->m_actionId == 8;
    std::int32_t f = 0;
    if (outclassed && !strong && monsterKind != 2) {
        // The first hit on an outclassed monster stuns it, and a hit while it is stunned defeats
        // it. Monsters marked as always stunned stay at 1 and are never defeated this way.
        f = alwaysStun ? 1 : (stunned ? 2 : 1);
    }
    // The assault is for monsters that are not outclassed, or are always stunned; rare ones never
    // start it. The monster is stunned while the strike waits.
    if (hit.kind == kAssaultHit && ((f == 0 && monsterKind != 2) || alwaysStun) && !rare &&
        !m_fieldThreads[0].isRunning()) {
        // 0xFFFF means no strike is waiting. Testing it here makes the AP cost fall due once per
        // armed strike.
        if (m_delayedStrike.id == 0xFFFF) {
            if (items != nullptr) {
                items->subAP(100);
            }
            m_delayedStrike.id = m->getId();
            m_delayedStrike.timer = kDelayedStrikeTime;
        }
        f = 1;
    }
    FieldAttackEntry entry;
    (void)fieldAttackEntry(data, m_playerControl.m_comboIndex, entry);
    // The chance is in percent: 25 succeeds for remainders 0 to 24. The random number is drawn
    // only for extra kind 4.
    const bool instant = entry.extraKind == 4 && randomUint() % 100 < entry.chance;
    KX3EffectMgr& effects = app->getEffectMgr();
    if (instant || f == 2) {
        cameraMngr.shake(Vector4(0.1f, 0.2f, 0.1f, 0.0f), 1.0f / 30.0f, 0.2f, 0.0f, 0.0f, 0, 0);
        const Vector3 centre = m->getCenterPosition();
        (void)effects.playEffectById(1020, m, &centre, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0.0f);
        m->m_combat.defeated = 1;
        m->setFlags(0x60, true);
        m->closePopup(CharWork::kAnyPopup, true);
        // An attack entry of extra kind 4 pays in items only, any other in shardel only.
        giveFieldAttackRewards(o, m, entry.extraKind == 4 ? 2 : 1);
        return;
    }
    // 0 leaves the monster's action alone, 6 stuns, 7 flinches.
    std::int32_t reaction = 0;
    float stunTime = 0.0f;
    std::int32_t effective = -1;
    if (f == 1) {
        reaction = 6;
        stunTime = kStunSeconds;
    } else {
        // Starting value, which stands when the attack data or the weapon row is absent; otherwise
        // a monster that isn't resting gets its reaction from the block below.
        reaction = (m->m_charFlags2 & kNoReaction) != 0 || resting ? 0 : 7;
        if (data != nullptr && weapon != nullptr) {
            if ((m->m_charFlags2 & kNoReaction) == 0) {
                // Finds the weapon's strongest value, at least 2, among attributes where the
                // monster has 100 or more. On a tie the first one stays. The result only makes the
                // spark larger.
                std::uint8_t best = 1;
                for (std::int32_t a = 0; a < 4; ++a) {
                    if (m->m_combat.attributes[a] >= 100 && weapon[a] > best) {
                        best = weapon[a];
                        effective = a;
                    }
                }
            }
            if (!resting) {
                // These monsters flinch but are not stunned by a blow from behind or by the
                // skill's chance.
                if (strong || monsterKind == 2) {
                    reaction = 7;
                } else {
                    const Vector3 toPlayer = flatDirection(m->getPosition(), o->getPosition());
                    // The cosine of a quarter turn is practically zero, so this asks whether the
                    // player stands in the half behind the monster: facing +Z with the player
                    // towards -Z gives -1, and the monster is stunned.
                    const bool behind = Zizuz::Math::dot(m->getForwardVector(), toPlayer) < std::cos(-1.5707964f);
                    if (behind) {
                        reaction = 6;
                        stunTime = kStunSeconds;
                    } else {
                        reaction = 7;
                        if (entry.extraKind == 1 && randomUint() % 100 < entry.chance) {
                            frameworkLog(0, "スキル：気絶%d％", entry.chance);
                            reaction = 6;
                            stunTime = kStunSeconds;
                        }
                    }
                }
            }
        }
    }
    // The spark on the monster's side toward the player, at half its height.
    const Vector3 toward = flatDirection(m->getPosition(), o->getPosition());
    Vector3 jitter;
    (void)randomPointInBox(jitter, Vector3(-0.1f, -0.1f, -0.1f), Vector3(0.1f, 0.1f, 0.1f));
    Vector3 spark = m->getPosition() + toward * m->getRadius() + Vector3(0.0f, m->getHeight() * 0.5f, 0.0f) + jitter;
    // Keeps the spark within 0.3 above the effect, so a tall monster is marked where it was
    // struck: feet at 0, half height 2 and effect at 1 give 1.3. The lower limit is applied last
    // and wins, holding the spark 0.3 above the feet.
    spark.setY(std::max(std::min(spark.getY(), hit.current.getY() + 0.3f), m->getPosition().getY() + 0.3f));
    const float sparkSize = effective >= 0 ? 0.5f : 0.3f;
    const Vector3 sparkScale(sparkSize, sparkSize, sparkSize);
    (void)effects.playEffectById(1018, m, &spark, nullptr, &sparkScale, nullptr, nullptr, nullptr, 0, 0.0f);
    m->m_combat.reaction = static_cast<std::uint16_t>(reaction);
    m->m_combat.stunTime = stunTime;
    // With no reaction, the running action and its swoon time are kept, so hitting a resting
    // monster doesn't restart or shorten its stun.
    if (reaction != 0) {
        m->m_swoonTime = stunTime;
        m->changeAction(reaction, 1);
    }
    if (reaction == 6) {
        cameraMngr.shake(Vector4(0.1f, 0.2f, 0.1f, 0.0f), 1.0f / 30.0f, 0.2f, 0.0f, 0.0f, 0, 0);
        (void)effects.playEffectById(1021, m, &spark, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0.0f);
        app->vibratePreset(3);
        (void)app->playSe(static_cast<std::uint16_t>(14027), 1.0f, &spark);
    } else if (reaction == 7) {
        cameraMngr.shake(Vector4(0.05f, 0.05f, 0.05f, 0.0f), 1.0f / 30.0f, 0.1f, 0.0f, 0.0f, 0, 0);
        app->vibratePreset(1);
    }
    // Pushes away from the player along the ground, with the attack's strength scaled by the
    // monster's own factor; a factor of 0.5 halves it.
    if ((m->m_charFlags2 & kNoKnockBack) == 0) {
        m->knockBack(flatDirection(o->getPosition(), m->getPosition()), entry.knockBack * m->m_combat.knockBackFactor);
    }
    // Equip effect 354 heals the attacker on a hit, with the attacker as both giver and receiver.
    // A defeating hit has returned before this point.
    ItemEffectEntry heal;
    if (items != nullptr && items->findEquipEffect(o->getId(), 354, 255, &heal)) {
        KX3App::CharacterStatus* self = app->getCharacterStatus(o->getId());
        const std::int32_t values[3] = {heal.value1, heal.value2, heal.value3};
        (void)app->calcHeal(self, self, 102, values, o->getId(), 0, true, false);
    }
    if ((hit.flags & EffectHitData::kEndAfterHit) != 0) {
        endEffect(*effect);
    }
    // Starts the delay that effectHitCharacters checks and updateHitDelays counts down.
    m->m_combat.hitDelay = kHitDelay;
}
