// Look-point actions and climbing: the action input starts the look point's
// own function of the map's script or a shared "LP_" function of the system
// script on the event thread (it runs from the next script update), and the
// climbing step checks for the top and the bottom with ground rays.
#include <cstring>

#include "game/app/kx3_app.h"
#include "game/field/char_physics.h"
#include "game/field/char_work.h"
#include "game/field/field_angles.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/field/field_state_flags.h"
#include "game/objects/object_work.h"

using Zizuz::Math::Vector3;

namespace {

// Look-point actions and climbing steps both work by starting named script functions on field
// thread 0, so that thread being busy is what holds the climb back. runLookPointAction picks the
// function from the point's type, setClimbState enters or winds down a climb, and updateClimb
// starts one motion at a time from the stick. They share m_climbState, where 2 and 3 accept steps
// and 4 means an end function was requested, and m_climbLookPoint, which remembers the point whose
// object is restored later.
constexpr std::uint16_t kClimbFlag = 797;
constexpr std::uint16_t kDuctEntryFlag = 790;

// The zero-filled buffer gives strstr a terminator even when the stored name fills its field. That
// holds while the field is at most 32 bytes. The match is a plain substring test, so callers pass
// both spellings of the case.
bool nameHas(const LookPoint& point, const char* a, const char* b) {
    char name[33] = {};
    std::memcpy(name, point.name, sizeof point.name);
    return std::strstr(name, a) != nullptr || std::strstr(name, b) != nullptr;
}

}  // namespace

// False means nothing was started because the script, the name or the function is missing; callers
// use this to try another function.
bool FieldMap::startEventFunction(KX3Script* script, const char* name) {
    if (script == nullptr || name == nullptr || !script->hasFunction(name)) {
        return false;
    }
    return startScriptFunction(script, &m_fieldThreads[0], name, false, true, false, false);
}

// With ownFirst the map script's function named after the point wins and the shared one is the
// fallback. Without it the point's own function is never tried; a null shared name leaves only the
// own one.
bool FieldMap::startLookPointFunction(const LookPoint& point, const char* shared, bool ownFirst) {
    char own[33] = {};
    std::memcpy(own, point.name, sizeof point.name);
    if (ownFirst && own[0] != '\0' && startEventFunction(&m_scripts[kMapScript], own)) {
        return true;
    }
    return shared != nullptr && app != nullptr && startEventFunction(app->getSystemScript(), shared);
}

// The second action only jumps down, from types 3 and 18, and leaves the climb flag alone. The
// first action chooses by type, and the result tells whether a function started.
bool FieldMap::runLookPointAction(const LookPoint& point, bool secondAction) {
    if (app == nullptr) {
        return false;
    }
    bool started = false;
    if (secondAction) {
        started = (point.type == 3 || point.type == 18) && startLookPointFunction(point, "LP_jumpdown", false);
    } else {
        switch (point.type) {
            case 2:
            case 20:
            case 3:
            case 19: {
                const bool up = point.type == 2 || point.type == 20;
                // Types 19 and 20 set the flag that makes updateClimb refuse a drop; 2 and 3 clear
                // it. Type 20, for example, climbs up with the flag set. The flag changes before
                // the start is tried, so it changes even if no function is found.
                if (point.type >= 19) {
                    app->setFlag(kClimbFlag);
                } else {
                    app->resetFlag(kClimbFlag);
                }
                started = startLookPointFunction(point, up ? "LP_climbup" : "LP_climbdown", true);
                break;
            }
            case 4:
                started = startLookPointFunction(point, "LP_tbox", strnlen(point.name, sizeof point.name) > 1);
                break;
            case 6:
                started = startLookPointFunction(point, nullptr, true) ||
                          startEventFunction(app->getSystemScript(), point.name);
                break;
            case 13: {
                const bool duct = (app->getStateFlags() & StateFlag::kDuct.mask) != 0;
                // The duct state picks the direction: inside, only a name with Out or out starts
                // anything, outside only one with In or in. A point named EntIn used from outside
                // starts LP_ductin and then clears the entry flag, because its name has Ent.
                if (duct && nameHas(point, "Out", "out")) {
                    started = startLookPointFunction(point, "LP_ductout", false);
                } else if (!duct && nameHas(point, "In", "in")) {
                    started = startLookPointFunction(point, "LP_ductin", false);
                }
                if (started) {
                    if (nameHas(point, "Ent", "Ent")) {
                        app->resetFlag(kDuctEntryFlag);
                    } else {
                        app->setFlag(kDuctEntryFlag);
                    }
                }
                break;
            }
            case 18:
                started = startLookPointFunction(point, "LP_jumpdown", false);
                break;
            default:
                started = point.chrId == 0xFFFF && startLookPointFunction(point, nullptr, true);
                break;
        }
    }
    if (started) {
        m_actionPopup.close(0.0f);
        m_buttonPopup.close(0.0f);
        m_playerControl.m_attackRequest = 0;
    }
    return started;
}

// Kinds 2 and 3 begin a climb, kind 5 winds it down and picks the look point to remember. Other
// kinds only clear the push velocity.
void FieldMap::setClimbState(std::int32_t kind) {
    CharWork* c = getControlledChara();
    if (c == nullptr) {
        return;
    }
    c->m_pushVelocity = Vector3(0.0f, 0.0f, 0.0f);
    if (kind == 2 || kind == 3) {
        m_playerControl.m_climbState = static_cast<std::uint8_t>(kind);
        c->setActionState(104);
        return;
    }
    if (kind != 5) {
        return;
    }
    // The dash effect goes at once, the riders settle as the action changes.
    setSpotlight(c, false, false, false, true);
    m_playerControl.m_dashing = 0;
    settleRiders(true);
    if (m_lookPointTarget == 0xFFFF) {
        for (std::uint32_t n = 0; n < m_lookPoints.count(); ++n) {
            const LookPoint& point = *m_lookPoints[n];
            const bool climbing = point.type == 2 || point.type == 3 || point.type == 19 || point.type == 20;
            const Vector3 d = c->getPosition() - Vector3(point.position[0], point.position[1], point.position[2]);
            const float squared = Zizuz::Math::dot(d, d);
            // Squared distances are compared, so a radius of 1.5 accepts less than 2.25. The loop
            // doesn't stop at a match: where points overlap, the last in the list wins, not the
            // nearest.
            if (climbing && (point.flags & 1) != 0 && squared < point.radius * point.radius && squared < 999999.0f) {
                m_lookPointTarget = static_cast<std::uint16_t>(n);
            }
        }
    }
    // 255 stands for no point; restoreLookPointObject skips it because it lies past the end of a
    // list of up to 255 points.
    m_climbLookPoint = m_lookPointTarget == 0xFFFF ? 255 : static_cast<std::uint8_t>(m_lookPointTarget & 0xFF);
}

void PlayerControlState::endClimb() {
    FieldMap& field = *m_field;
    field.m_lookPointTarget = 0xFFFF;
    field.m_furtherFlag = 0;
    if (CharWork* c = field.getControlledChara()) {
        c->setActionState(100);
    }
    // The climbing state, the stick, the motion, the attack and the input
    // lock as a reset leaves them; the riders fade in around the player.
    reset();
    field.placeRidersAroundPlayer();
}

// The view flag becomes 0 only when state flag 28 is set, and 1 otherwise, also without an app.
void FieldMap::endClimbForView() {
    setClimbState(5);
    m_viewFlag = app != nullptr && FieldAngles::stateFlag(app, 28) ? 0 : 1;
}

// Undoes fadeLookPointObject. It goes by m_climbLookPoint because endClimb clears
// m_lookPointTarget.
void FieldMap::restoreLookPointObject() {
    if (m_climbLookPoint >= m_lookPoints.count()) {
        return;
    }
    // The object the climb faded out comes back at full colour at once.
    if (ObjectWork* object = findMapObject(m_lookPoints[m_climbLookPoint]->objName); object != nullptr) {
        object->setColor(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
        object->clearFlags(0x200);
    }
}

void FieldMap::updateClimb(float) {
    PlayerControlState& control = m_playerControl;
    CharWork* c = getControlledChara();
    if (c == nullptr || app == nullptr) {
        return;
    }
    control.m_nextIdleTime = 0.0f;
    // The press is latched, so a drop asked for while another script function holds the thread is
    // handled once that function ends.
    if (app->checkAction(1001, 1)) {
        control.m_dropRequest = 1;
    }
    if (m_fieldThreads[0].isRunning() && !m_fieldThreads[0].isCurrentFunction("AniClimbUp") &&
        !m_fieldThreads[0].isCurrentFunction("AniClimbDown")) {
        return;
    }
    const Vector3 forward = c->getForwardVector();
    const Vector3& at = c->getPosition();
    // Looks for ground half a unit behind the character, from 0.5 above its height to 0.3 below.
    // At height 10 the ray runs from 10.5 down to 9.7.
    const auto groundBehind = [&]() {
        CharGroundHit hit;
        const Vector3 behind = at - forward * 0.5f;
        return CharPhysics::rayTest(behind + Vector3(0.0f, 0.5f, 0.0f), behind - Vector3(0.0f, 0.3f, 0.0f),
                                    kGroundMask, hit);
    };
    Vector3 stick(0.0f, 0.0f, 0.0f);
    bool fromStick = false;
    (void)app->getStickVector(stick, 0, false, 0, &fromStick);
    float stickY = PlayerControllerStick::deadZone(stick.getY());
    KX3Script* system = app->getSystemScript();
    // A drop has three outcomes: refused with a sound when the climb flag is set, a fall when no
    // ground is behind, or, close to the ground, a full downward stick that leads into the normal
    // descent below.
    if (control.m_dropRequest != 0) {
        control.m_dropRequest = 0;
        if (app->checkFlag(kClimbFlag)) {
            (void)app->playSe(static_cast<std::uint16_t>(35004), 1.0f);
        } else if (!groundBehind()) {
            (void)startEventFunction(system, "FC_climbfall");
            return;
        } else {
            stickY = -1.0f;
        }
    }
    control.m_dashing = app->isPadAction(5, 0, false) && !FieldAngles::stateFlag(app, 24) ? 1 : 0;
    if (control.m_climbState != 2 && control.m_climbState != 3) {
        return;
    }
    if (m_fieldThreads[0].isRunning()) {
        return;  // a climb motion still runs
    }
    if (stickY > 0.0f) {
        CharGroundHit hit;
        // The top is reached when ground lies one unit ahead and between 1 and 2 units up: at
        // height 10 the ray runs from 12 to 11. State 4 then keeps later updates from starting
        // another step.
        if (CharPhysics::rayTest(at + forward + Vector3(0.0f, 2.0f, 0.0f), at + forward + Vector3(0.0f, 1.0f, 0.0f),
                                 kGroundMask, hit)) {
            control.m_climbState = 4;
            (void)startEventFunction(system, "LP_climbup_End");
            return;
        }
        (void)startEventFunction(system, "AniClimbUp");
    } else if (stickY < 0.0f) {
        if (groundBehind()) {
            control.m_climbState = 4;
            (void)startEventFunction(system, "LP_climbdown_End");
            return;
        }
        (void)startEventFunction(system, "AniClimbDown");
    }
}
