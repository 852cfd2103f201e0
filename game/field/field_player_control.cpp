// Player control on foot: the player's input step of the field's frame and
// the on-foot movement with its motions.
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/field/char_physics.h"
#include "game/field/char_work.h"
#include "game/field/field_angles.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/missions/msg_log.h"
#include "game/field/field_state_flags.h"
#include "game/missions/field_windows.h"
#include "game/missions/minimap_work.h"
#include "game/missions/map_jump.h"

using Zizuz::Math::Vector3;
using FieldAngles::kDegreesToRadians;
using FieldAngles::kPi;
using FieldAngles::wrapPi;
using FieldAngles::stateFlag;

namespace {

// Runs the player's input for one field frame. updatePlayerControl tests the blocking states
// first, then offers the frame in turn to the map, climbing, menus, riding, the leader switch and
// the talk or look-point actions; whichever takes it ends the step, and on-foot movement gets what
// is left. updateOnFoot turns the stick into a camera-relative heading and speed, moves the
// character through slidePlayerStep and picks a motion for startMotion. Motion, cooldowns, wait
// time and last ground position carry over between frames in m_playerControl, so the order of
// tests and updates matters.
constexpr std::uint16_t kMoveMask = 1673;
// Turns below 65 degrees, about 1.13 radians, are taken while moving even with a light stick.
constexpr float kMinorTurn = 65.0f * kDegreesToRadians;
constexpr std::uint16_t kRefusedSe = 35004;

bool anyAniRunning(const CharWork& c, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (c.isAniFunctionRunning(0, name)) {
            return true;
        }
    }
    return false;
}

// The action input at the talk target starts that character's talk function
// (its card-game talk for the card-game button) on the event thread (it
// runs from the next script update): from its talk script when that holds
// it, else through the character's event start (its ani script or the
// map's). A started talk closes both popups.
bool talkToTalkTarget(FieldMap& field, bool cardGame) {
    CharWork* target = field.m_talkTargetId != 0xFFFF ? field.findChara(field.m_talkTargetId) : nullptr;
    const char* name = target == nullptr ? "" : cardGame ? target->getCardGameTalkFunctionName()
                                                        : target->getTalkFunctionName();
    // Also catches a missing target, whose name was set to the empty string above, so target can
    // be used freely below.
    if (name[0] == '\0') {
        return false;
    }
    ScriptScnThread& thread = field.getFieldThread(0);
    KX3Script* talk = target->getTalkScript();
    if (talk != nullptr && talk->hasFunction(name)) {
        if (!startScriptFunction(talk, &thread, name, false, false, true, true)) {
            return false;
        }
        thread.m_chrId = target->getId();
    } else {
        field.startCharaEvent(target, name);
        // The outcome of startCharaEvent is read from the thread: it must now be running this
        // function for this character, otherwise the talk counts as not started.
        if (!thread.isCurrentFunction(name) || thread.m_chrId != target->getId()) {
            return false;
        }
    }
    field.m_actionPopup.close(0.0f);
    field.m_buttonPopup.close(0.0f);
    // Drops a pending attack request so that it does not carry over into the talk.
    field.m_playerControl.m_attackRequest = 0;
    return true;
}

// The card-game button at a talk target that offers the card game: its
// card-game talk while the function is there, else the refusal.
bool cardGameTalkToTalkTarget(FieldMap& field, KX3App& app) {
    const CharWork* target = field.m_talkTargetId != 0xFFFF ? field.findChara(field.m_talkTargetId) : nullptr;
    // The pad is asked last, so the button is left alone unless the target names a card-game talk.
    if (target == nullptr || target->getCardGameTalkFunctionName()[0] == '\0' || !app.isPadAction(7, 1, false)) {
        return false;
    }
    // Both outcomes return true: a refused press plays its sound and is still used up, so nothing
    // later in the step acts on it.
    if (target->hasCardGameTalkFunction() && talkToTalkTarget(field, true)) {
        return true;
    }
    (void)app.playSe(kRefusedSe, 1.0f);
    return true;
}

// Pad action 0 at a horse or bike whose ride popup shows opens the horse
// menu (its flag 1 for a bike) with the vehicle and the leader who would
// ride it as its preview.
bool openHorseMenuAtTalkTarget(FieldMap& field, KX3App& app) {
    HorseMenu* horses = field.getHeapMembers().horseMenu;
    CharWork* vehicle = field.m_talkTargetId != 0xFFFF ? field.findChara(field.m_talkTargetId) : nullptr;
    if (horses == nullptr || vehicle == nullptr || !(vehicle->isHorse() || vehicle->isBike()) ||
        field.getInteraction().actionKind != 26 || !field.m_actionPopup.isOpen() || !app.isPadAction(0, 1, false)) {
        return false;
    }
    // The preview list is rebuilt on each opening, vehicle first. A missing leader is left out,
    // and the capacity test bounds the array.
    horses->m_previewCount = 0;
    for (CharWork* shown : {vehicle, field.getPlayerChara()}) {
        if (shown != nullptr && horses->m_previewCount < HorseMenu::kPreviewCapacity) {
            horses->m_previewCharacters[horses->m_previewCount++] = shown;
        }
    }
    horses->open(vehicle->isBike() ? 1u : 0u);
    return true;
}

// The yes/no the player has just answered is still fading out: the press
// that answered it is not the field's.
bool isChoiceDecided(const KX3App& app) {
    // A question that closes without a result does not hold the field back; only a given answer
    // does.
    return app.dialogKind == KX3App::kDialogQuestion && (app.choiceMenu.m_flags & Window::kClosing) != 0 &&
           app.choiceMenu.getResult() != ListMenu::kNoResult;
}

}  // namespace

bool PlayerControlState::isControlledMoving() const {
    const CharWork* c = m_field != nullptr ? m_field->getControlledChara() : nullptr;
    return c != nullptr && c->m_moveSpeed > 0.0f;
}

// Any non-zero riding state hands control to the vehicle, so stopping, saving and restoring act on
// the vehicle during a ride and on the leader otherwise.
CharWork* FieldMap::getControlledChara() const {
    if (m_playerControl.m_ridingState != 0 && m_vehicleId != 0xFFFF) {
        return findChara(m_vehicleId);
    }
    return getPlayerChara();
}

// Works in two modes. With the toggle setting, a press flips m_dashToggle, so one press starts the
// dash and the next ends it; otherwise dash lasts as long as the button is held.
bool FieldMap::readDashInput(bool useGameAction, bool allowToggle) {
    if (app == nullptr) {
        return false;
    }
    const bool climbing = m_playerControl.m_climbState != 0;
    // State flag 1 does not block dash input while climbing, but state flag 24 blocks it in every
    // case.
    if ((stateFlag(app, 1) && !climbing) || stateFlag(app, 24)) {
        return false;
    }
    if (m_dashToggleSetting != 0 && allowToggle) {
        // Outside climbing, a press at standstill is not looked at, so a dash cannot be switched
        // on before the character moves.
        if (!climbing && !m_playerControl.isControlledMoving()) {
            return false;
        }
        if ((useGameAction && app->checkAction(2, 1)) || app->isPadAction(5, 1, false)) {
            m_dashToggle = m_dashToggle != 0 ? 0 : 1;
        }
        return m_dashToggle != 0;
    }
    return (useGameAction && app->checkAction(2, 0)) || app->isPadAction(5, 0, false);
}

// A character already in Wait is not touched, but the control state is reset either way. Leaving
// None behind makes the next on-foot step see Wait or a moving motion as a change and start it
// afresh.
void FieldMap::stopPlayerMotion(bool walk) {
    PlayerControlState& control = m_playerControl;
    if (CharWork* c = getControlledChara(); c != nullptr && control.m_motion != PlayerMotion::Wait) {
        (void)c->play_ani(0, walk ? "AniWalk" : "AniWait", true, false, false, -1.0f, m_moveTuning.walkRate, 0.0f, 0);
        c->m_moveSpeed = 0.0f;
        c->m_pushVelocity = Vector3(0.0f, 0.0f, 0.0f);
        c->setActionState(kFreeControl);
    }
    control.reset();
    control.m_motion = PlayerMotion::None;
}

// Stores whichever character is controlled at the call, so a placement saved during a ride is the
// vehicle's.
void FieldMap::savePlayerPlacement() {
    if (const CharWork* c = getControlledChara(); c != nullptr) {
        m_savedPlacement[0] = c->getPosition();
        m_savedPlacement[1] = c->getRotation();
    }
}

void FieldMap::restorePlayerPlacement(std::int32_t mode) {
    if (CharWork* c = getControlledChara(); c != nullptr) {
        c->place(m_savedPlacement[0], mode != 0);
        c->setRotation(m_savedPlacement[1]);
    }
}

void FieldMap::updatePlayerControl(float dt) {
    noteStep("updatePlayerControl");
    if (app != nullptr && app->m_paused != 0) {
        return;
    }
    // Cleared before the guards below, and the hit delays run down with it, so both go on while
    // state flag 1 holds the player back. Only the pause stops them.
    m_battleParticipants[0] = 0xFFFF;
    updateHitDelays(dt);
    if (app == nullptr || stateFlag(app, 1)) {
        return;
    }
    CharWork* c = getControlledChara();
    if (c == nullptr || (m_heap.battle != nullptr && m_heap.battle->isActive()) || app->m_blockingOverlay != nullptr ||
        app->getMinigameMgr().isShooterLayout()) {
        return;
    }
    // An overlay screen keeps the step going through events but takes the
    // minimap and the leader switch away.
    const bool overlay = app->m_fieldOverlays[0] != nullptr || app->m_fieldOverlays[1] != nullptr ||
                         app->m_fieldOverlays[2] != nullptr;
    // Swallows exactly one step. The guards above return first, so the request stays pending
    // through a battle or a blocking overlay and is spent on the first step after it.
    if (m_skipPlayerFrame != 0) {
        m_skipPlayerFrame = 0;
        return;
    }
    const KX3App::FadeChannels& fades = app->getFadeChannels();
    // Fade state 1 stops the step altogether. Any other non-zero state still allows movement but,
    // through fadeIdle, keeps the map and the menus shut.
    if (fades.state[0] == 1 || isChoiceDecided(*app)) {
        return;
    }
    const bool fadeIdle = fades.state[0] == 0;
    const bool eventRunning = m_fieldThreads[0].isRunning();
    if (fadeIdle && !overlay && !eventRunning && m_minimap != nullptr && app->isPadAction(14, 1, false)) {
        m_minimap->changeMode(MinimapWork::kFullMapView, 0);
        return;
    }
    // Comes before the event test, so a climb under way is carried on while an event runs, and no
    // menu can be opened during it.
    if (m_playerControl.m_climbState != 0) {
        updateClimb(dt);
        return;
    }
    if (eventRunning && !overlay) {
        return;
    }
    if (fadeIdle && openMenuFromInput(dt)) {
        return;
    }
    // Cleared for each step that gets this far; startMotion sets it again only when a run or dash
    // starts.
    m_playerControl.m_runMarker = 0;
    if (m_playerControl.m_ridingState != 0) {
        CharWork* engaged = m_engagedMonster != 0xFFFF ? findChara(m_engagedMonster) : nullptr;
        // An engaged monster turns action 1000 into the start of a battle. It also bars
        // dismounting, so action 1001 then gives only the refusal sound.
        if (!m_actionMenu.isBusy() && engaged != nullptr && app->checkAction(1000, 1)) {
            (void)startFieldBattle(getEncounterKind(0, engaged, false), engaged);
        } else if (app->checkAction(1001, 1) && m_menuCloseDelay <= 0.0f) {
            if (!stateFlag(app, 19) && m_engagedMonster == 0xFFFF) {
                (void)requestDismount(false);
            } else {
                (void)app->playSe(kRefusedSe, 1.0f);
            }
        }
        // Only riding state 2 steers the vehicle. Other non-zero states skip the steering but
        // still end the step here, so on-foot movement never runs during them.
        if (m_playerControl.m_ridingState == 2) {
            if (m_playerControl.m_vehicleKind != 0) {
                m_playerControl.updateBike(dt);
            } else {
                m_playerControl.updateHorse(dt);
            }
        }
        return;
    }
    if (switchLeaderFromInput(dt, overlay)) {
        return;
    }
    if (const LookPoint* point = getLookPoint(m_lookPointTarget);
        (point != nullptr || m_talkTargetId != 0xFFFF) && isPopupShown(m_buttonPopup) && !m_actionMenu.isBusy()) {
        // Action 1001 wins when both are pressed, and it is ignored until the menu close delay has
        // run out. The card-game button is tried only when neither was pressed.
        const bool second = m_menuCloseDelay <= 0.0f && app->checkAction(1001, 1);
        const bool first = !second && app->checkAction(1000, 1);
        if (first && talkToTalkTarget(*this, false)) {
            return;
        }
        if (!first && !second && cardGameTalkToTalkTarget(*this, *app)) {
            return;
        }
        // A first press reaches the look point only if the talk did not start. When nothing takes
        // the press, the step falls through to movement.
        if (point != nullptr && (second || first) && runLookPointAction(*point, second)) {
            return;
        }
    }
    if (m_playerControl.m_ridingState == 0) {
        m_playerControl.updateOnFoot(dt);
    }
}

bool FieldMap::switchLeaderFromInput(float dt, bool overlay) {
    // Runs down before any test, so the delay also passes in steps where switching is not allowed.
    // It may go below zero, which counts as expired.
    m_leaderSwitchDelay -= dt;
    const CharWork* c = getControlledChara();
    const PlayerControlState& control = m_playerControl;
    if (app->getPartyList().m_count <= 1 || overlay || control.m_controlEnabled == 0 || m_leaderSwitchDelay > 0.0f || m_charSwitchAllowed == 0 ||
        control.m_ridingState != 0 || stateFlag(app, 20) || c == nullptr || c->m_grounded == 0 || c->isBike()) {
        return false;
    }
    // -1 stands for no request. Pad action 4 asks for direction 0 and action 1 for direction 1,
    // with pad action 4 winning if both are pressed.
    std::int32_t direction = -1;
    if (app->isPadAction(4, 1, false)) {
        direction = 0;
    } else if (app->checkAction(1, 1)) {
        direction = 1;
    }
    if (direction < 0) {
        return false;
    }
    const std::uint16_t leader = getPlayerChrId();
    const std::uint16_t next = getNextLeaderChrId(direction);
    // With no other member to switch to, the input is not used up and the step continues.
    if (next == 0xFFFF || next == leader) {
        return false;
    }
    (void)changeLeader(1, next);
    return true;
}

bool FieldMap::openMenuFromInput(float dt) {
    // The first input of the chain opens its screen; a refused screen lets
    // the step go on without looking at the screens after it. While the
    // HUD's quick menu is open its own buttons keep the camp menu shut.
    if (logTakesInput()) {
        return true;
    }
    const bool quickMenuOpen = m_actionMenu.isBusy();
    bool given = true;
    bool accepted = false;
    if (!quickMenuOpen && app->isPadAction(3, 1, false)) {
        accepted = openCampMenu(0, 0);
    } else if (app->isPadAction(13, 1, false)) {
        accepted = openRouteMenu();
    } else if (app->isPadAction(15, 1, false)) {
        accepted = openFieldTeamSetting() == 1;
    } else if (app->checkAction(6, 1)) {
        accepted = openNoteMenu(-1);
    } else if (app->isPadAction(9, 1, false)) {
        accepted = openPauseMenu();
    } else {
        given = false;
    }
    // The character is put into its wait animation before the screen takes over, so it does not
    // keep running behind it.
    if (accepted) {
        stopPlayerMotion(false);
        return true;
    }
    // Tried only when no menu button was pressed, so a refused menu does not turn into a confirm
    // in the same step.
    if (!given && !quickMenuOpen && confirmFromInput()) {
        return true;
    }
    if (m_msgLog != nullptr && m_msgLog->tryOpen(false)) {
        return true;
    }
    // A fresh press starts the quick menu input; once the menu is open, holding the button is
    // enough to keep passing frames to it.
    const bool quickMenuInput = app->isPadAction(UIItem_ActiveActMenu::kHoldAction, 1, false) ||
                                (quickMenuOpen && app->isPadAction(UIItem_ActiveActMenu::kHoldAction, 0, false));
    return quickMenuInput && handleActMenuInput(dt);
}

bool FieldMap::confirmFromInput() {
    // Pad action 0 (a press is taken by the first test that sees it): the
    // horse menu at a vehicle, else the fishing spot's help, else the
    // fast-travel screen.
    if (openHorseMenuAtTalkTarget(*this, *app)) {
        stopPlayerMotion(false);
        return true;
    }
    if (const LookPoint* point = getLookPoint(m_lookPointTarget);
        point != nullptr && point->type == 7 && isPopupShown(m_buttonPopup) && app->isPadAction(0, 1, false)) {
        return startLookPointFunction(*point, "LP_fishingHelp", false);
    }
    // The open fast-travel screen reads its own buttons; otherwise the press
    // opens it, and is taken when it opened.
    MapJump* travel = m_heap.mapJump;
    if (travel == nullptr) {
        return false;
    }
    if (travel->state == 0 && app->isPadAction(0, 1, false)) {
        travel->open(false, false, 0);
    }
    // The state is read again after open(), so a refused opening gives false and the step goes on,
    // while an open screen keeps returning true.
    return travel->state != 0;
}

void PlayerControlState::updateOnFoot(float dt) {
    FieldMap& field = *m_field;
    KX3App* app = field.getApp();
    CharWork* c = field.getControlledChara();
    if (c == nullptr || app == nullptr) {
        return;
    }
    const FieldMap::MoveTuning& tuning = field.m_moveTuning;
    const bool duct = stateFlag(app, 28);
    // Kept because the code below may set m_motion to None; the comparison in part 6-7 then tells
    // that the motion was interrupted. startSpeed is kept likewise, as the speed may be zero by
    // the time a stop starts.
    const PlayerMotion motionAtStart = m_motion;
    const float startSpeed = c->m_moveSpeed;
    m_idleRequested = 0;
    m_turningOnSpot = 0;

    // 1. The attack request.
    field.updateFieldAttackInput();

    // 2. Input.
    bool enabled = m_controlEnabled != 0 && m_inputLock <= 0.0f;
    if (enabled) {
        m_stick.update(dt);
    } else {
        // A cleared stick gives level 0, so a locked player gets target speed 0 and stops.
        m_stick.clear();
    }
    const float level = m_stick.m_level;

    // 3-5. The action states.
    bool dash = false;
    // Ends as soon as control is enabled again. This step only changes the state; movement resumes
    // with the next one.
    if (c->getActionState() == kTrapDamage) {
        if (enabled) {
            c->setActionState(kFreeControl);
            m_motion = PlayerMotion::None;
            m_attackRequest = 0;
        }
    } else if (c->getActionState() == kFreeControl) {
        m_attackRequest = 0;
        if ((c->m_charFlags2 & 0x40) != 0) {
            m_waitTime = m_nextIdleTime = 0.0f;
        } else {
            if (m_waitTime >= 3.0f && !endAttackStance()) {
                enabled = false;
            }
            if (!c->isFalling() && !app->checkFlag(772) && !field.isEventThreadRunning()) {
                // 0 means no interval has been drawn yet. Once one is, say 20 seconds, the idle
                // motion is requested when the wait time passes 20, and both values start over.
                if (m_nextIdleTime == 0.0f) {
                    m_nextIdleTime = randomFloatRange(15.0f, 30.0f);
                } else if (m_nextIdleTime < m_waitTime) {
                    m_waitTime = 0.0f;
                    m_nextIdleTime = randomFloatRange(15.0f, 30.0f);
                    m_idleRequested = 1;
                }
            }
        }
        bool walkInput = false;
        if (enabled) {
            if (duct) {
                // In a duct dash follows the held button, whatever the toggle setting says.
                dash = app->isPadAction(5, 0, false);
            } else {
                dash = field.readDashInput(true, true);
            }
            walkInput = !dash && app->checkAction(3, 0);
        }
        // Tested again because endAttackStance and the input calls ran since the first test;
        // movement is applied only if the character is still under free control.
        if (c->getActionState() == kFreeControl) {
            float target = 0.0f;
            if (level == 0.0f) {
                target = 0.0f;
            } else if (duct) {
                target = dash ? tuning.ductDash : tuning.ductWalk;
            } else if (dash) {
                target = tuning.dash;
            } else if (walkInput) {
                target = tuning.walk;
            } else {
                target = level < tuning.runThreshold ? tuning.walk : tuning.run;
            }
            if (stateFlag(app, 27)) {
                c->m_moveSpeed = std::min(c->m_moveSpeed, tuning.walk);
            }
            float speed = c->m_moveSpeed;
            float yaw = c->getRotation().getY();
            if (level > 0.0f) {
                const KX3CameraMngr& camera = field.getCameraMngr();
                const Vector3 look = camera.getLiveTarget() - camera.getEye();
                // Subtracting the camera's heading makes the stick relative to the view, and
                // wrapping keeps the difference to the current yaw on the short way round.
                const float targetYaw =
                    wrapPi(angleOfVector2(m_stick.m_direction[0], m_stick.m_direction[1]) -
                           angleOfVector2(look.getX(), look.getZ()));
                const float turn = std::fabs(wrapPi(targetYaw - yaw));
                // A 90 degree turn at level 0.6 snaps to the new heading and keeps moving without
                // the dash acceleration. The same turn at level 0.3 is made on the spot, with
                // speed 0 and input locked for 0.15 seconds.
                if (turn < kMinorTurn || level > 0.4f) {
                    c->turnTo(Vector3(0.0f, targetYaw, 0.0f), 15.0f, 0.0f);
                    c->setRotation(Vector3(0.0f, targetYaw, 0.0f));
                    yaw = targetYaw;
                    if (turn >= kMinorTurn) {
                        dash = false;
                    }
                    speed += dt * (dash ? 20.0f : 11.5f);
                } else {
                    c->turnTo(Vector3(0.0f, targetYaw, 0.0f), 6.0f, 0.0f);
                    lockInput(0.15f);
                    if (std::fabs(c->getTurnRemainingDegrees()) > 1.0f) {
                        (void)c->play_ani(0, "AniTurn", true, false, false, 0.2f, 1.0f, 0.0f, 0);
                    }
                    m_turningOnSpot = 1;
                    dash = false;
                    speed = 0.0f;
                }
            }
            // Speed builds up by acceleration but is cut to the target at once, so releasing the
            // stick stops the character in the same step.
            speed = std::max(0.0f, std::min(speed, target));
            const Vector3 direction(std::sin(yaw), 0.0f, std::cos(yaw));
            const float stepLength = speed * dt;
            const Vector3 from = c->getPosition();
            Vector3 to = from + direction * stepLength;
            if (stepLength > 0.0f) {
                to = field.slidePlayerStep(*c, from, to, direction, stepLength, dt);
                const float moved = Zizuz::Math::length(to - from);
                // A blocked step lowers the speed to the distance really covered, held between
                // walk and run. At speed 6 and dt 0.02 the step is 0.12; covering 0.06 gives 3.
                // The small margin ignores rounding.
                if (moved + 1e-6f < stepLength) {
                    speed = std::max(tuning.walk, std::min(std::min(speed, tuning.run), moved / dt));
                }
            }
            c->setPosition(to);
            c->m_moveSpeed = speed;
        }
    } else if (!c->isScriptThreadRunning(0) || (m_controlEnabled != 0 && level > 0.0f)) {
        c->setActionState(kFreeControl);
        m_motion = PlayerMotion::None;
        m_attackRequest = 0;
    }

    // 6-7. The motion.
    PlayerMotion next = motionAtStart;
    // m_lastGround is refreshed further down and only while not falling, so this is the height
    // lost since the ground was left. Refreshing it first would hide that drop.
    const float drop = m_lastGround[1] - c->getPosition().getY();
    if (enabled && c->getActionState() != kFieldAttack) {
        if (m_motion == motionAtStart) {
            if (!c->isFalling()) {
                if (m_motion == PlayerMotion::Fall) {
                    next = PlayerMotion::Land;
                    if (drop > 1.0f) {
                        lockInput(0.25f);
                    }
                } else if (m_idleRequested != 0) {
                    next = PlayerMotion::Idle;
                } else if (m_turningOnSpot != 0) {
                    next = PlayerMotion::Turn;
                } else if (c->m_moveSpeed > tuning.run) {
                    next = PlayerMotion::Dash;
                } else if (c->m_moveSpeed > tuning.walk) {
                    next = PlayerMotion::Run;
                } else if (c->m_moveSpeed > 0.0f) {
                    next = PlayerMotion::Walk;
                } else if (!anyAniRunning(*c, {"AniIdle", "AniTurn", "AniFall", "AniLand", "AniFieldAttackEnd"})) {
                    next = PlayerMotion::Wait;
                }
            } else if (drop > 1.0f) {
                next = PlayerMotion::Fall;
            }
        }
        // The motion was reset during this step, so the one from its start is played again; a
        // newly chosen motion is started only when nothing interrupted it.
        if (m_motion != motionAtStart) {
            startMotion(*c, motionAtStart, startSpeed, dash);
        } else if (next != m_motion) {
            startMotion(*c, next, startSpeed, dash);
        }
    }
    m_motionCooldown = std::max(0.0f, m_motionCooldown - dt);

    // 8. Flags and bookkeeping.
    m_dashing = m_motion == PlayerMotion::Dash ? 1 : 0;
    if (c->m_moveSpeed <= 0.0f) {
        field.clearDashToggle();
    }
    m_runStartCooldown = std::max(0.0f, m_runStartCooldown - dt);
    if (!c->isFalling()) {
        const Vector3& p = c->getPosition();
        m_lastGround[0] = p.getX();
        m_lastGround[1] = p.getY();
        m_lastGround[2] = p.getZ();
        m_lastGround[3] = 1.0f;
    }
    // Any animation other than AniWait sets the time back to 0, so the stance and idle delays
    // above measure unbroken waiting.
    m_waitTime = c->isAniFunctionRunning(0, "AniWait") ? m_waitTime + dt : 0.0f;
}

// Walk and Run may be put off by their cooldowns. m_motion then keeps its old value, so
// updateOnFoot sees the difference and asks again in a later step.
void PlayerControlState::startMotion(CharWork& c, PlayerMotion motion, float startSpeed, bool dash) {
    const FieldMap::MoveTuning& tuning = m_field->m_moveTuning;
    m_controllerMarker = 0;
    const auto play = [&c](const char* name, float blend, float rate) {
        (void)c.play_ani(0, name, true, false, false, blend, rate, 0.0f, 0);
    };
    switch (motion) {
        case PlayerMotion::Wait:
            // Uses the speed from the start of the step, since the current one may already be 0. A
            // stop from speed 6 leaves a forward push of 3.
            c.m_pushVelocity = c.getForwardVector() * (startSpeed * 0.5f);
            if (m_motionCooldown <= 0.0f) {
                play("AniWait", 0.25f, 1.0f);
            }
            m_motion = PlayerMotion::Wait;
            m_motionCooldown = 0.0f;
            break;
        case PlayerMotion::Walk:
            if (m_motionCooldown <= 0.0f) {
                play("AniWalk", -1.0f, tuning.walkRate);
                m_motion = PlayerMotion::Walk;
                m_motionCooldown = 0.1f;
            }
            break;
        case PlayerMotion::Run:
            if (m_motionCooldown <= 0.0f && m_runStartCooldown <= 0.0f) {
                play(dash ? "AniDash" : "AniRun", -1.0f, tuning.runRate);
                m_motionCooldown = 0.1f;
                // With dash held, AniDash already plays below dash speed but Run is not recorded.
                // Dash takes over once the speed passes tuning.run.
                if (!dash) {
                    m_motion = PlayerMotion::Run;
                }
                m_runMarker = 1;
            }
            break;
        case PlayerMotion::Dash:
            play("AniDash", -1.0f, tuning.dashRate);
            m_motion = PlayerMotion::Dash;
            m_motionCooldown = 0.0f;
            m_runMarker = 1;
            break;
        case PlayerMotion::Idle:
        case PlayerMotion::Fall:
        case PlayerMotion::Land:
            play(motion == PlayerMotion::Idle ? "AniIdle" : motion == PlayerMotion::Fall ? "AniFall" : "AniLand", -1.0f,
                 1.0f);
            m_motion = motion;
            m_motionCooldown = 0.0f;
            break;
        case PlayerMotion::Turn:
            // Only records the motion; updateOnFoot has already started AniTurn where it was
            // needed.
            m_motion = PlayerMotion::Turn;
            break;
        default:
            break;
    }
    m_controllerMarker = 1;
}

// Returns the position to use for the step. A clear sweep gives the full step; a hit gives a
// shortened slide along the obstacle, which is swept again.
Vector3 FieldMap::slidePlayerStep(CharWork& c, const Vector3& from, const Vector3& to, const Vector3& direction,
                                  float stepLength, float dt) {
    CharSweepHit hit;
    if (!CharPhysics::sweepCylinder(c, from, to, kMoveMask, &hit)) {
        return to;
    }
    Vector3 towards = hit.m_contact - from;
    towards.setY(0.0f);
    const float reach = Zizuz::Math::length(towards);
    // A contact with no horizontal offset has no direction to slide along, and dividing by its
    // length would be undefined, so the swept position is used.
    if (reach <= 0.0f) {
        return hit.m_position;
    }
    towards = towards / reach;
    // Slides less the more directly the obstacle is met: head-on gives 0, sideways gives 1. At 60
    // degrees the dot product is 0.5, so a step of 0.1 slides 0.8 * 0.1 * 0.5 = 0.04.
    const float s = std::clamp(1.0f - Zizuz::Math::dot(direction, towards), 0.0f, 1.0f);
    // The wall's direction on the side of the step.
    Vector3 along(-towards.getZ(), 0.0f, towards.getX());
    // The perpendicular can point either way. Towards (0, 0, 1) gives (-1, 0, 0); for a step along
    // (0.6, 0, 0.8) the dot product is -0.6, so it flips to (1, 0, 0).
    if (Zizuz::Math::dot(along, direction) < 0.0f) {
        along = -along;
    }
    // A monster walked into is struck (the contact step starts its battle)
    // instead of pushed.
    CharWork* other = hit.m_other;
    const bool struck = other != nullptr && registerStrike(&c, other);
    if (other != nullptr && !struck && (other->m_charFlags2 & 0x20) != 0 && dt > 0.0f) {
        Vector3 away = other->getPosition() - from;
        away.setY(0.0f);
        const float length = Zizuz::Math::length(away);
        if (length > 0.0f) {
            away = away / length;
            const float strength = std::min(0.8f * stepLength, other->m_characterRole == 3 ? 0.02f : 1e9f);
            // Dividing by dt turns a distance per step into a velocity. A head-on step of 0.1 at
            // dt 0.02 pushes at 0.08 / 0.02 = 4; role 3 is capped at 0.02 per step, which gives 1.
            other->m_pushVelocity = away * (strength * std::fabs(Zizuz::Math::dot(away, direction)) / dt);
        }
    }
    // The last term backs off 0.01 from the contact, so the character does not end the step
    // pressed against it.
    const Vector3 slid = hit.m_position + along * (0.8f * stepLength * s) - towards * 0.01f;
    CharSweepHit second;
    // Swept from the starting point, so in a corner the slide stops at the next obstacle instead
    // of passing into it.
    if (CharPhysics::sweepCylinder(c, from, slid, kMoveMask, &second)) {
        return second.m_position;
    }
    return slid;
}
