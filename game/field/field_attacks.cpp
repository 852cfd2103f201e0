// Field attacks: the action input's normal attack, its follow-up inside the
// combo window and the assault that costs 100 AP; the choice of the monster
// or breakable object struck; the line tests they need; the camera's side
// offset while attacking and the scripted partner's assault.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_attack_data.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/objects/collision_owner.h"
#include "game/objects/object_work.h"
#include "game/tables/status_table.h"

using Zizuz::Math::Vector3;

namespace {

// Action state of the closing animation. It is also the highest state from which
// updateFieldAttackInput accepts a new attack.
constexpr std::int32_t kAttackEnd = 103;
// While this effect plays, an assault request is carried out as a normal attack.
constexpr std::uint16_t kAssaultEffect = 1000;
constexpr std::uint16_t kAssaultCost = 100;
constexpr float kReachCosine = 0.81915206f;  // cos(35 degrees)
constexpr float kMinimumSideOffset = 0.4f;

// The table keeps these values as raw 32-bit words, so the bits are copied and not converted:
// 0x3F800000 becomes 1.0.
float bitsToFloat(std::uint32_t bits) {
    float value = 0.0f;
    static_assert(sizeof value == sizeof bits);
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A body's ray record is switched off for the length of a query.
class RayIgnore {
public:
    // The earlier value is remembered instead of assuming 0. If both ends of a query are the same
    // object, the second guard saves 1 and, destroyed first, leaves the first to restore the
    // original.
    explicit RayIgnore(ObjectBase* object) : m_object(object) {
        if (m_object != nullptr) {
            m_was = m_object->m_disabled;
            m_object->m_disabled = 1;
        }
    }
    ~RayIgnore() {
        if (m_object != nullptr) {
            m_object->m_disabled = m_was;
        }
    }
    // A copy would restore the record a second time, possibly in the middle of a query.
    RayIgnore(const RayIgnore&) = delete;
    RayIgnore& operator=(const RayIgnore&) = delete;

private:
    ObjectBase* m_object;
    std::uint8_t m_was = 0;
};

}  // namespace

const FieldAttackData* fieldAttackDataOf(const KX3App* app, std::uint16_t chrId) {
    const StatusTable* status = app != nullptr ? app->getTables().status : nullptr;
    return status != nullptr ? status->findFieldAttack(chrId) : nullptr;
}

float fieldAttackReach(const FieldAttackData* data, bool assault) {
    if (data == nullptr) {
        return 0.0f;
    }
    return bitsToFloat(assault ? data->valueB : data->valueA);
}

// The entry is reset before any check, so a caller that reuses it does not keep values from an
// earlier lookup.
bool fieldAttackEntry(const FieldAttackData* data, std::uint32_t comboIndex, FieldAttackEntry& out) {
    out = FieldAttackEntry();
    if (data == nullptr || comboIndex > 1) {
        return false;
    }
    out.knockBack = bitsToFloat(data->entries[comboIndex].a);
    out.extraKind = data->entries[comboIndex].c;
    out.chance = data->entries[comboIndex].d;
    return true;
}

// Returns the squared flat distance less the squared radius, which callers compare to find the
// nearest target, and 0 for out of reach. With distance 3, radius 1 and reach 3 it is 9 - 1 = 8,
// below 9, so 8 is returned.
float PlayerControlState::testAttackReach(const Vector3& facing, const Vector3& attacker, const Vector3& target,
                                          float radius, float reach) {
    // A target 2 units or more above or below is out of reach, since height is dropped from
    // everything that follows.
    if (std::fabs(target.getY() - attacker.getY()) >= 2.0f) {
        return 0.0f;
    }
    Vector3 toward = target - attacker;
    toward.setY(0.0f);
    const float distanceSquared = Zizuz::Math::lengthSqr(toward);
    Vector3 flatFacing = facing;
    flatFacing.setY(0.0f);
    const float facingLength = Zizuz::Math::length(flatFacing);
    // Without a flat direction on either side there is no angle to test, and the division would be
    // by zero.
    if (distanceSquared > 0.0f && facingLength > 0.0f) {
        const float cosine = std::clamp(
            Zizuz::Math::dot(toward, flatFacing) / (std::sqrt(distanceSquared) * facingLength), -1.0f, 1.0f);
        // The target must lie less than 35 degrees to either side of the facing, a cone of 70
        // degrees in all.
        if (cosine <= kReachCosine) {
            return 0.0f;
        }
    }
    const float d = distanceSquared - radius * radius;
    return reach * reach > d ? d : 0.0f;
}

// Starts, chains or holds back the attack asked for in m_attackRequest, then picks its target.
// Null can mean that no attack began or that one began with nothing to strike, so the result alone
// does not tell the two apart.
ObjectBase* PlayerControlState::startFieldAttack() {
    FieldMap& field = *m_field;
    KX3App* app = field.getApp();
    CharWork* p = field.getPlayerChara();
    if (p == nullptr || app == nullptr) {
        return nullptr;
    }
    const ItemManager* items = app->getItemManager();
    // An assault that cannot be paid for falls back to the normal attack: request 2 with 99 AP
    // plays "AniFieldAttack".
    const bool assault = m_attackRequest == 2 && items != nullptr && items->getAP() >= kAssaultCost &&
                         !app->getEffectMgr().isEffectIdPlaying(kAssaultEffect, nullptr, false);
    const auto play = [p](const char* name) { (void)p->play_ani(0, name, true, true, false, -1.0f, 1.0f, 0.0f, 0); };
    bool started = false;
    if (p->getActionState() == kFieldAttack) {
        const bool first = p->isAniFunctionRunning(0, "AniFieldAttack");
        const bool second = p->isAniFunctionRunning(0, "AniFieldAttack2");
        const bool assaulting = p->isAniFunctionRunning(0, "AniAssaultAttack");
        // A press before the combo window opens is kept and tried again on later updates. It is
        // dropped where nothing can follow: in an assault, or in the last attack of the chain
        // unless an assault is asked for.
        if (m_comboWindow == 0) {
            const bool lastOfChain = second || (first && !p->hasAniFunction("AniFieldAttack2"));
            if ((lastOfChain && !assault) || assaulting) {
                m_attackRequest = 0;
            }
            return nullptr;
        }
        // Inside the window the first attack leads to the second or to an assault. If the
        // character lacks that function, the code below starts a fresh attack instead.
        if (first) {
            const char* next = assault ? "AniAssaultAttack" : "AniFieldAttack2";
            if (p->hasAniFunction(next)) {
                play(next);
                m_comboIndex = 0;
                m_attackRequest = 0;
                p->setLookAhead(0.0f, false);
                started = true;
            }
        } else if (!second && !assaulting) {
            return nullptr;
        }
    }
    // A fresh attack, also reached from the second attack or an assault once the window is open.
    // The function is checked before any state changes, so a character without it is left as it
    // was.
    if (!started) {
        const char* name = assault ? "AniAssaultAttack" : "AniFieldAttack";
        if (!p->hasAniFunction(name)) {
            return nullptr;
        }
        p->m_moveSpeed = 0.0f;
        p->m_pushVelocity = Vector3(0.0f, 0.0f, 0.0f);
        p->setActionState(kFieldAttack);
        play(name);
        m_comboIndex = 0;
        m_attackRequest = 0;
        field.raiseCameraSideOffset();
    }

    // The target: the locked monster at once, else the nearest in reach with
    // a clear line; breakable objects only for a normal attack.
    m_motion = PlayerMotion::Attack;
    // Without a status record the reach is 0 and testAttackReach gives no positive result, which
    // leaves the locked monster as the one possible target.
    const float reach = fieldAttackReach(fieldAttackDataOf(app, p->getId()), assault);
    const Vector3 facing = p->getForwardVector();
    const Vector3& at = p->getPosition();
    ObjectBase* target = nullptr;
    float nearest = 0.0f;
    for (std::uint32_t n = 0; n < field.getCharacterCount(); ++n) {
        CharWork* m = field.getCharacter(n);
        // Candidates are monsters other than the player that are neither inactive nor hidden, with
        // bit 0x4 of the second flag word set and bit 0x2 clear.
        if (m == nullptr || m == p || m->m_characterRole != CharWork::kRoleMonster ||
            m->hasFlags(CharWork::kFlagInactive | CharWork::kFlagHidden) || (m->m_charFlags2 & 0x4) == 0 ||
            (m->m_charFlags2 & 0x2) != 0) {
            continue;
        }
        // The locked monster replaces a nearer one already found, and needs neither reach nor a
        // clear line.
        if (m->getId() == field.m_lockedTargetId) {
            target = m;
            break;
        }
        const float d = testAttackReach(facing, at, m->getPosition(), m->getRadius(), reach);
        if (d <= 0.0f || (target != nullptr && d >= nearest)) {
            continue;
        }
        // Only a candidate that would become the nearest gets the line test. A blocked one leaves
        // the best distance unchanged, so a monster farther off can still be chosen.
        if (!field.isLineClear(p, m, kLineMask, nullptr, nullptr, false)) {
            frameworkLog(2, "間に当たりあり %d\n", m->getId());
            continue;
        }
        target = m;
        nearest = d;
    }
    // Any monster found goes before all objects, even closer ones.
    if (target == nullptr && !assault) {
        for (ObjectWork* o : field.getMapObjectList()) {
            if (o == nullptr || (o->getFlags() & (ObjectWork::kFlagActive | ObjectWork::kFlagBreakable)) !=
                                    (ObjectWork::kFlagActive | ObjectWork::kFlagBreakable) ||
                (o->getFlags() & ObjectWork::kFlagBreakFade) != 0) {
                continue;
            }
            const Vector3& scale = o->getScale();
            // The wider horizontal scale sizes the body: scale 2 by 3 with a radius of 0.5 gives
            // 1.5.
            const float radius = std::max(scale.getX(), scale.getZ()) * o->getBounds().m_horizontalRadius;
            const float d = testAttackReach(facing, at, o->getPosition(), radius, reach);
            if (d <= 0.0f || (target != nullptr && d >= nearest)) {
                continue;
            }
            if (!field.isLineClear(p, o, kLineMask, nullptr, nullptr, false)) {
                frameworkLog(2, "間に当たりあり %s\n", o->getName());
                continue;
            }
            target = o;
            nearest = d;
        }
    }
    if (target != nullptr) {
        p->turnToPoint(target->getPosition(), 40.0f, 0.0f);
    }
    // Stored even when null, so the previous attack's target is forgotten; startPartnerAssault
    // reads it for the partner's facing.
    field.m_attackTarget = target;
    // Closing the window makes the next press wait until it is opened again.
    m_comboWindow = 0;
    m_controlEnabled = 0;
    return target;
}

// False is returned only by the call that starts the closing animation. Later calls in that state
// return true, as do calls without a player or without flag 0x10.
bool PlayerControlState::endAttackStance() {
    CharWork* p = m_field->getPlayerChara();
    if (p == nullptr || !p->hasFlags(0x10) || p->getActionState() == kAttackEnd) {
        return true;
    }
    m_attackRequest = 0;
    m_comboWindow = 0;
    m_controlEnabled = 0;
    (void)p->playAni("AniFieldAttackEnd");
    p->setActionState(kAttackEnd);
    m_field->restoreCameraSideOffset();
    return false;
}

void FieldMap::updateFieldAttackInput() {
    PlayerControlState& control = m_playerControl;
    CharWork* p = getControlledChara();
    if (app == nullptr || p == nullptr) {
        return;
    }
    const std::uint32_t state = app->getStateFlags();
    const ItemManager* items = app->getItemManager();
    // A value of 9999 in the character's first quartz slot rules out attacking, as does a missing
    // item manager.
    if ((state & (1u << 28)) != 0 || (state & (1u << 3)) != 0 || control.m_inputLock > 0.0f || p->isFalling() ||
        items == nullptr || items->getQuartz(p->getId(), 0) == 9999) {
        return;
    }
    const std::int32_t action = p->getActionState();
    // State -1 is accepted, and otherwise the range from kFreeControl to the closing animation, so
    // a press during an attack can be taken for the chain.
    if (action != -1 && (action < kFreeControl || action > kAttackEnd)) {
        return;
    }
    // The HUD's quick menu takes the face buttons while it is open.
    const bool quickMenuOpen = m_actionMenu.isBusy();
    // The assault is asked first and wins when both inputs come together.
    if (!quickMenuOpen && app->isPadAction(7, 1, false)) {
        control.m_attackRequest = 2;
    } else if (!quickMenuOpen && app->checkAction(1000, 1)) {
        control.m_attackRequest = 1;
    }
    // A request kept from an earlier update passes here without a new press.
    if (control.m_attackRequest == 0) {
        return;
    }
    // Taken from the state read before the call, because startFieldAttack may itself enter
    // kFieldAttack.
    const bool attacking = action == kFieldAttack;
    (void)control.startFieldAttack();
    control.m_waitTime = 0.0f;
    control.m_nextIdleTime = 0.0f;
    control.m_dashing = 0;
    // Outside an attack a request counts for one update, whether or not it started anything.
    // During one it stays for the combo window.
    if (!attacking) {
        control.m_attackRequest = 0;
    }
}

// Without an application the segment counts as clear. The hit point is written only on a hit, so
// callers must not read it after true.
bool FieldMap::isSegmentClear(const Vector3& from, const Vector3& to, std::uint16_t mask, Vector3* hitOut) {
    if (app == nullptr) {
        return true;
    }
    KX3App::RayHitResult hit{};
    if (!app->rayTest(&hit, nullptr, from, to, mask, 0)) {
        return true;
    }
    if (hitOut != nullptr) {
        *hitOut = Vector3(hit.point[0], hit.point[1], hit.point[2]);
    }
    return false;
}

bool FieldMap::isLineClear(const Vector3& from, const Vector3& to, std::uint16_t mask) {
    return isSegmentClear(from, to, mask, nullptr);
}

// Tests the line between two bodies. A missing body counts as clear, and points passed in are used
// as they are, without the lift of 0.5.
bool FieldMap::isLineClear(ObjectBase* a, ObjectBase* b, std::uint16_t mask, const Vector3* pointA,
                           const Vector3* pointB, bool acceptFlagged) {
    if (app == nullptr || a == nullptr || b == nullptr) {
        return true;
    }
    const Vector3 lift(0.0f, 0.5f, 0.0f);
    const Vector3 from = pointA != nullptr ? *pointA : a->getPosition() + lift;
    const Vector3 to = pointB != nullptr ? *pointB : b->getPosition() + lift;
    // The line starts and ends at the two bodies, which would otherwise block it themselves. Both
    // are switched back on every return.
    const RayIgnore ignoreA(a);
    const RayIgnore ignoreB(b);
    KX3App::RayHitResult hit{};
    CollisionOwner* owner = nullptr;
    if (!app->rayTest(&hit, &owner, from, to, mask, 0)) {
        return true;
    }
    // With acceptFlagged, a hit still counts as clear if its owner lets the player pass and does
    // not carry the flag that makes monsters lose their target.
    return acceptFlagged && owner != nullptr && (owner->m_flags & CollisionOwner::kFlagPassPlayer) != 0 &&
           (owner->m_flags & CollisionOwner::kFlagMonsterLostTarget) == 0;
}

// Widens the offset to at least 0.4 and keeps a larger standard: 0.25 becomes 0.4, 0.6 stays. The
// follow parameters are not changed, so restoreCameraSideOffset can copy them back.
void FieldMap::raiseCameraSideOffset() {
    const float standard = cameraMngr.getFollowParam().lookAtShift;
    cameraMngr.getParam().lookAtShift = std::max(kMinimumSideOffset, standard);
}

void FieldMap::restoreCameraSideOffset() { cameraMngr.getParam().lookAtShift = cameraMngr.getFollowParam().lookAtShift; }

// Puts the partner beside the player and has it attack the same target. Call it after the player's
// attack has begun, as the target and the animation are taken from there.
bool FieldMap::startPartnerAssault(ScriptCharacter* script, std::uint16_t id) {
    CharWork* p = getPlayerChara();
    if (p == nullptr) {
        return false;
    }
    const std::uint16_t mapped = script != nullptr && CharWork::isChrId3020Range(id) ? script->mapRelativeId(id) : id;
    CharWork* partner = findChara(mapped);
    if (partner == nullptr || partner == p) {
        return false;
    }
    m_playerMount = partner;
    partner->activate(true);
    partner->stopScriptThread(4);
    const float yaw = p->getRotation().getY();
    // At yaw 0 the partner's offset is (-0.3, 0, -1); at 90 degrees, with s 1 and c 0, it becomes
    // (-1, 0, 0.3).
    const float s = std::sin(yaw);
    const float c = std::cos(yaw);
    // (-0.3, 0, -1) turned by the player's yaw.
    const Vector3 beside = p->getPosition() + Vector3(-0.3f * c + -1.0f * s, 0.0f, 0.3f * s + -1.0f * c);
    Vector3 place = beside;
    const Vector3 lift(0.0f, 0.3f, 0.0f);
    // The line runs 0.3 above both positions. If something blocks it, the partner is placed half
    // as far from the player.
    if (!isSegmentClear(p->getPosition() + lift, beside + lift, kLineMask, nullptr)) {
        place = p->getPosition() - Vector3(0.15f, 0.0f, 0.5f);
    }
    partner->setPosition(place);
    float facing = yaw;
    // The direction is measured from the partner's final place. A target straight along +x gives
    // atan2(1, 0), a yaw of 90 degrees; without a target the player's yaw is used.
    if (m_attackTarget != nullptr) {
        const Vector3 toward = m_attackTarget->getPosition() - place;
        facing = std::atan2(toward.getX(), toward.getZ());
    }
    partner->setRotation(Vector3(0.0f, facing, 0.0f));
    partner->snapToGround();
    partner->setActionState(kFieldAttack);
    const bool assault = p->isAniFunctionRunning(0, "AniAssaultAttack");
    (void)partner->play_ani(0, assault ? "AniAssaultAttack" : "AniFieldAttack", true, true, false, -1.0f, 1.0f, 0.0f,
                            0);
    return true;
}
