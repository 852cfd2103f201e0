/*
 * Turns a frame's pad, field and camera readings into requests on the player's fighter, and picks
 * the enemy it locks on to. update first settles a facing wish, then chooses an action code,
 * checks its price and writes a request. Without an action, or with a refused one, moveWithStick
 * chooses the movement task and speed and may replace the facing wish, which update applies last.
 * All readings go through m_input, which the stick shares, so another Input replaces every source
 * at once. selectTarget works apart from that path and keeps its button state in latch between
 * calls.
 */
#include "game/minigames/mg14/mg14_controller.h"

#include <algorithm>
#include <cmath>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/draw_math.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/mg14/mg14_chr.h"
#include "game/minigames/mg14/mg14_hud.h"
#include "game/minigames/mg14/mg14_world.h"
#include "game/minigames/mg14/minigame14.h"
#include "game/script/kx3_script.h"

namespace {

using MG14::currentCamera;
using MG14::currentField;

constexpr float kPi = 3.14159265f;
constexpr float kDeg = 0.017453292f;
constexpr std::uint16_t kReloadRefusedSe = 30269;
constexpr std::uint16_t kSlowerMapCharacter = 4300;


// Radians into [0, 2π). fmod keeps the sign of its input, so a negative remainder gets one turn
// added: -π/2 becomes 3π/2.
float wrapTwoPi(float a) {
    a = std::fmod(a, 2.0f * kPi);
    return a < 0.0f ? a + 2.0f * kPi : a;
}

// Degrees into [-180, 180).
float wrap180(float d) {
    // The shift by 180 lets fmod cut at the half turn: 190 gives 370, then 10, then -170. An input
    // of exactly 180 comes out as -180.
    d = std::fmod(d + 180.0f, 360.0f);
    return (d < 0.0f ? d + 360.0f : d) - 180.0f;
}

// The stance lives in variable 0 of the character's animation script. Without a character or
// script it reads as 0, the stance from which action 3 needs no switch.
std::int32_t stanceOf(const CharWork* chara) {
    const KX3Script* script = chara != nullptr ? chara->getAniScript() : nullptr;
    return script != nullptr ? script->m_vars[0] : 0;
}

// Does nothing without a script, so stanceOf keeps reading 0 for such a character.
void setStance(CharWork* chara, std::int32_t value) {
    if (KX3Script* script = chara != nullptr ? chara->getAniScript() : nullptr) {
        script->m_vars[0] = value;
    }
}

// Turns the character's yaw toward the wish by at most rate x dt.
void rotateTowards(CharWork& chara, float wishYaw, float rate, float dt) {
    Zizuz::Math::Vector3 r = chara.getRotation();
    const float diff = DrawMath::angleDiff(r.getY(), wishYaw);
    // The rate is in radians per second: 20 at dt 1/60 allows about 0.33 rad, or 19 degrees, a
    // frame. It must not be negative, since the clamp below needs its lower bound under its upper
    // one.
    const float limit = rate * dt;
    float stepYaw = diff;
    // A remainder of 0.1 degree or less is taken whole, so the yaw lands on the wish.
    if (std::fabs(diff) > 0.1f * kDeg) {
        stepYaw = std::clamp(diff, -limit, limit);
    }
    r.setY(r.getY() + stepYaw);
    chara.setRotation(r);
    // The facing and its target are set to the same rotation, so no older facing is left in either
    // to disagree with the new yaw.
    chara.m_facing = r;
    chara.m_facingTarget = r;
}

}  // namespace

// ---- What the controller reads ----

bool MiniGame14Controller::Input::padAction(std::uint32_t action, std::uint32_t mode, bool withStick) {
    KX3App* app = getApp();
    return app != nullptr && app->isPadAction(action, mode, withStick);
}

bool MiniGame14Controller::Input::gameAction(std::int32_t action, std::uint32_t mode) {
    KX3App* app = getApp();
    return app != nullptr && app->checkAction(action, mode);
}

void MiniGame14Controller::Input::stick(float& x, float& y) {
    // Zeroed first, so without an application the stick reads as neutral.
    x = y = 0.0f;
    if (KX3App* app = getApp()) {
        Zizuz::Math::Vector3 v(0.0f, 0.0f, 0.0f);
        bool fromStick = false;
        (void)app->getStickVector(v, 0, false, 0, &fromStick);
        x = v.getX();
        y = v.getY();
    }
}

bool MiniGame14Controller::Input::dash() {
    FieldMap* field = currentField();
    return field != nullptr && field->readDashInput(true, true);
}

bool MiniGame14Controller::Input::playerControl() {
    FieldMap* field = currentField();
    return field != nullptr && field->m_playerControl.m_controlEnabled != 0;
}

bool MiniGame14Controller::Input::comboWindow() {
    FieldMap* field = currentField();
    return field != nullptr && field->m_playerControl.m_comboWindow != 0;
}

void MiniGame14Controller::Input::closeComboWindow() {
    if (FieldMap* field = currentField()) {
        field->m_playerControl.m_comboWindow = 0;
    }
}

void MiniGame14Controller::Input::cameraBack(float& x, float& y, float& z) {
    KX3CameraMngr* camera = MG14::currentCamera();
    // The vector is used as pointing from the look-at point to the eye, so callers negate it to
    // get the yaw the camera looks along. Without a camera it is +z, which makes the camera yaw 0.
    const Zizuz::Math::Vector3 back = camera != nullptr ? camera->getViewDirection() : Zizuz::Math::Vector3(0, 0, 1);
    x = back.getX();
    y = back.getY();
    z = back.getZ();
}

void MiniGame14Controller::Input::cameraPosition(float& x, float& y, float& z) {
    KX3CameraMngr* camera = MG14::currentCamera();
    const Zizuz::Math::Vector3 eye = camera != nullptr ? camera->getEye() : Zizuz::Math::Vector3(0, 0, 0);
    x = eye.getX();
    y = eye.getY();
    z = eye.getZ();
}

bool MiniGame14Controller::Input::hasCharacter(std::uint16_t id) {
    FieldMap* field = currentField();
    return field != nullptr && field->findChara(id, 1) != nullptr;
}

void MiniGame14Controller::Stick::update(float dt) {
    float x = 0.0f;
    float y = 0.0f;
    // Without an input the filter still runs, on a neutral reading.
    if (input != nullptr) {
        input->stick(x, y);
    }
    filter(x, y, dt);
}

// ---- The controller ----

MiniGame14Controller::MiniGame14Controller(MiniGame14* owner) : game(owner) { stick.input = m_input; }

void MiniGame14Controller::setInput(Input* input) {
    // Null brings back the built-in input. The stick holds its own pointer and has to be changed
    // along with m_input. A passed input is not owned here and must outlive its use.
    m_input = input != nullptr ? input : &m_defaultInput;
    stick.input = m_input;
}

void MiniGame14Controller::reset() {
    stick.clear();
    frameValue = 0.0f;
    attackBlock = 0.25f;
    modeWord = 1;
    // Also drops the lock-on bits 0x10 and 0x20, so a press waiting for its release is forgotten.
    latch = 1;
}

void MiniGame14Controller::update(MG14::Chr& player, float dt) {
    CharWork* chara = player.chara;
    if (chara == nullptr) {
        return;
    }
    Input& in = *m_input;
    float bx = 0.0f, by = 0.0f, bz = 1.0f;
    in.cameraBack(bx, by, bz);
    const float camYaw = std::atan2(bx, bz);
    // 1. The facing wish.
    float wishYaw = 0.0f;
    // A negative rate means no turn is wished. It stays so while the character is turning or busy,
    // unless a step or the stick sets a rate further down.
    float turnRate = -1.0f;
    bool towardTarget = false;
    if (!chara->isTurning(0.0f) && !player.busy) {
        if (player.target != nullptr && player.target->chara != nullptr) {
            const Zizuz::Math::Vector3 d = player.target->chara->getPosition() - chara->getPosition();
            wishYaw = std::atan2(d.getX(), d.getZ());
            towardTarget = true;
        } else {
            // Without a target the mech faces the way the camera looks, the opposite of the back
            // vector.
            wishYaw = std::atan2(-bx, -bz);
        }
        turnRate = 20.0f;
    }
    // 2. Whether the player may act.
    bool mayAct = in.playerControl() && player.task != MG14::taskFinish &&
                  (!player.busy || (player.taskFlags & MG14::Chr::kPlayerFree) != 0);
    // Read once, before the window can be closed below, so the whole frame decides on the same
    // state. An open window lets the buttons be read even while the fighter is busy.
    const bool comboOpen = in.comboWindow();
    if (mayAct || comboOpen) {
        // 3. The action asked for.
        std::uint16_t c = 0;
        if (in.gameAction(1001, 1)) {
            c = 11;
        } else if (in.padAction(0, 1, false)) {
            c = 19;
        } else if (in.padAction(4, 0, false)) {
            c = 6;
        } else if (attackBlock > 0.0f) {
            // Counts down only in frames where none of the three actions above was asked for, and
            // the frame that uses up the rest still reads no attack. With dt 0.1 the 0.25 goes to
            // 0.15, 0.05 and -0.05, and the fourth frame reads the buttons.
            attackBlock -= dt;
        } else {
            attackBlock = -1.0f;
            if (in.padAction(7, 0, false)) {
                c = 15;
            } else if (in.gameAction(1000, 1)) {
                c = 3;
                // In the combo window the action under way decides the follow-up: 3 leads to 4 and
                // 4 to 5. Both set mayAct, which carries the hit past the busy state. After
                // another action c stays 3 and needs the ordinary leave to act.
                if (comboOpen) {
                    const std::uint16_t current = player.action != nullptr ? player.action->actionId : 0;
                    if (current == 3) {
                        c = 4;
                        mayAct = true;
                        frameworkLog(2, "２撃目\n");
                    } else if (current == 4) {
                        c = 5;
                        mayAct = true;
                        frameworkLog(2, "　　３撃目\n");
                    }
                    // One press uses up the window, whether or not it led to a follow-up.
                    in.closeComboWindow();
                }
            }
        }
        // 4. Without leave to act only the combo's follow-up gets through.
        if (mayAct) {
            // 5. Stance switches.
            if (c == 3 && stanceOf(chara) != 0) {
                setStance(chara, 0);
                c = 17;
            } else if (c == 15 && (chara->getAniScript() == nullptr || stanceOf(chara) != 1)) {
                setStance(chara, 1);
                c = 18;
            }
            // 6. The stick and the dash.
            stick.update(dt);
            // No action counts as refused, so both cases share the stick movement at the end.
            bool refused = c == 0;
            if (c != 0) {
                in.closeComboWindow();
                const MG14Actoin& row = *player.findAction(c);
                MiniGame14UIMgr* hud = game != nullptr ? game->hud : nullptr;
                const std::int32_t cost = player.effectiveCost(row);
                if (row.isGun()) {
                    if (player.isReloading()) {
                        if (KX3App* app = getApp()) {
                            (void)app->playSe(kReloadRefusedSe, 1.0f);
                        }
                        if (hud != nullptr) {
                            hud->alerts.play(MG14::AlertMgr::kReloading);
                        }
                        // A refusal leaves c set but sends the frame to moveWithStick, so the mech
                        // can walk on while the button is held.
                        refused = true;
                    } else if (player.ammo < row.cost) {
                        // Silent, and the mech keeps its speed: no movement
                        // of the stick this frame.
                        player.requestedAction = 0;
                        if (chara->m_moveSpeed == 0.0f) {
                            player.mover.stop();
                        }
                        // With c at 0 and refused still false, neither the request below nor the
                        // stick movement runs.
                        c = 0;
                    }
                } else if (row.paysHeat()) {
                    // A heat action is barred only by the overheated state; its cost is not
                    // compared with the heat left.
                    if (player.overheated) {
                        if (hud != nullptr) {
                            hud->alerts.play(MG14::AlertMgr::kOverHeat);
                        }
                        refused = true;
                    }
                } else if (std::floor(player.ep) < static_cast<float>(cost)) {
                    if (hud != nullptr) {
                        hud->alerts.play(MG14::AlertMgr::kNoEnergy);
                    }
                    refused = true;
                }
                if (!refused && c != 0) {
                    player.requestedAction = c;
                    player.requestedTask = MG14::taskAction;
                    if (c == 11) {
                        float yawDegrees = 0.0f;
                        if (stick.m_level == 0.0f) {
                            // With the stick neutral the step goes straight back from the mech's
                            // own facing: a yaw of 90 degrees gives -90.
                            yawDegrees = chara->getRotation().getY() / kDeg - 180.0f;
                        } else {
                            // The stick angle is 0 for (0, -1), which means toward the camera, and
                            // 180 degrees for (0, 1), away from it. Adding the camera yaw makes it
                            // a world yaw.
                            const float a = std::atan2(stick.m_direction[0], -stick.m_direction[1]);
                            yawDegrees = (a + camYaw) / kDeg;
                            // The mech also turns into the step, at 5 rad/s in place of the
                            // quicker rate used to face a target.
                            wishYaw = a + camYaw;
                            turnRate = 5.0f;
                        }
                        player.mover.move(yawDegrees, 8.0f, 20.0f, 1.0f, true);
                    } else {
                        player.mover.stop();
                    }
                }
            }
            if (refused) {
                player.requestedAction = 0;
                moveWithStick(player, dt, towardTarget, wishYaw, turnRate);
            }
        }
    }
    // 8. The facing.
    if (turnRate >= 0.0f) {
        rotateTowards(*chara, wishYaw, turnRate, dt);
    }
}

// Sets requestedTask in every case, and leaves wishYaw and turnRate changed only when the stick is
// used without a target to face.
void MiniGame14Controller::moveWithStick(MG14::Chr& player, float dt, bool towardTarget, float& wishYaw,
                                         float& turnRate) {
    CharWork& chara = *player.chara;
    Input& in = *m_input;
    if (stick.m_level == 0.0f) {
        const float diff = std::fabs(DrawMath::angleDiff(chara.getRotation().getY(), wishYaw)) / kDeg;
        const bool facing = !chara.isTurning(0.0f) && diff <= 5.0f;
        // More than 5 degrees off the wished facing asks for the turn task. In stance 1 the mech
        // waits instead, though update may still turn its yaw.
        player.requestedTask = facing || stanceOf(&chara) == 1 ? MG14::taskWait : MG14::taskTurn;
        player.mover.stop();
        return;
    }
    in.closeComboWindow();
    float bx = 0.0f, by = 0.0f, bz = 1.0f;
    in.cameraBack(bx, by, bz);
    const float camYaw = std::atan2(bx, bz);
    const float a = std::atan2(stick.m_direction[0], -stick.m_direction[1]);
    // With the camera looking along +z the back vector is (0, 0, -1) and camYaw is π. Stick (0, 1)
    // gives a = π, the sum wraps to 0, and the direction is +z, away from the camera.
    const float world = wrapTwoPi(a + camYaw);
    player.mover.direction = Zizuz::Math::Vector3(std::sin(world), 0.0f, std::cos(world));
    const float aDegrees = a / kDeg;
    float f = 0.0f;
    // In the half toward the camera the mech faces opposite to its movement and is held within 20
    // degrees of the camera's forward, which is 180 here. An angle of 30 gives 210, wrapped to
    // -150, then limited to -160: it backs away with its front to the scene.
    if (std::fabs(aDegrees) < 90.0f) {
        f = wrap180(aDegrees + 180.0f);
        if (f >= 0.0f && f < 160.0f) {
            f = 160.0f;
        } else if (f > -160.0f && f <= 0.0f) {
            f = -160.0f;
        }
    } else {
        // In the other half it faces along the movement but at most 50 degrees from the camera's
        // forward: a sideways 90 becomes 130.
        f = aDegrees;
        if (f >= 0.0f && f < 130.0f) {
            f = 130.0f;
        } else if (f > -130.0f && f <= 0.0f) {
            f = -130.0f;
        }
    }
    const float moveFacing = wrapTwoPi(f * kDeg + camYaw);
    // With a target the facing stays on the enemy and only the movement follows the stick.
    if (!towardTarget) {
        wishYaw = moveFacing;
        turnRate = 5.0f;
    }
    const bool dashing = in.dash();
    float acceleration = 10.0f;
    if (dashing) {
        player.requestedTask = MG14::taskDash;
        acceleration = 30.0f;
    } else {
        // The sign tells whether the movement goes against the facing. Angle 30 with facing -160
        // is 190 degrees apart, so the cosine is negative and the mech walks back; 90 with 130 is
        // 40 apart and walks forward.
        const float dot = std::sin(moveFacing) * player.mover.direction.getX() +
                          std::cos(moveFacing) * player.mover.direction.getZ();
        player.requestedTask = dot < 0.0f ? MG14::taskWalkBack : MG14::taskWalk;
        if (!towardTarget && std::fabs(moveFacing - chara.getRotation().getY()) > 60.0f * kDeg) {
            player.requestedTask = MG14::taskWait;
        }
    }
    const bool slower = in.hasCharacter(kSlowerMapCharacter);
    const float limit = dashing ? (slower ? 16.0f : 24.0f) : (slower ? 6.0f : 8.0f);
    // From rest, walking reaches 8 and dashing 24 after 0.8 s each. There is no braking: leaving a
    // dash at 24 drops the speed to the walking limit in the same frame.
    const float speed = std::clamp(chara.m_moveSpeed + acceleration * dt, 0.0f, limit);
    if (speed != 0.0f) {
        chara.m_moveSpeed = speed;
    } else {
        player.mover.stop();
    }
}

// A choice is made when a wish ends, not when it begins: the press sets a latch bit and returns
// the current target, and a later call without the wish acts on it. Bit 0x10 stands for the next
// enemy, 0x20 for the previous one, and both together for letting go. The result may be null,
// meaning no lock-on.
MG14::Chr* MiniGame14Controller::selectTarget(MG14::Chr& player, MG14::Chr* current, MG14::Chr* const* chrs,
                                              std::uint32_t count, float dt) {
    (void)player;
    // A frame without time leaves the latch alone, so a press is neither taken nor released during
    // it.
    if (dt == 0.0f) {
        return current;
    }
    Input& in = *m_input;
    bool wishA = false;
    bool wishB = false;
    if (in.padAction(3, 1, true)) {
        wishA = true;
        // Action 3 locks on when there is no target and sets both wishes to unlock when there is
        // one.
        wishB = current != nullptr;
    } else if (current != nullptr) {
        if (in.padAction(15, 1, false)) {
            wishA = true;
        } else if (in.padAction(13, 1, false)) {
            wishB = true;
        }
    }
    bool releasedA = false;
    bool releasedB = false;
    // A double wish is released only when both parts are gone, so it cannot fall apart into a step
    // to the next or previous enemy.
    if ((latch & 0x10) != 0 && (latch & 0x20) != 0) {
        if (!wishA && !wishB) {
            latch &= ~0x30u;
            releasedA = releasedB = true;
        }
    } else {
        if ((latch & 0x10) != 0 && !wishA) {
            latch &= ~0x10u;
            releasedA = true;
        }
        if ((latch & 0x20) != 0 && !wishB) {
            latch &= ~0x20u;
            releasedB = true;
        }
    }
    // New wishes are latched after the release test, so a press cannot count as released in the
    // call that sees it.
    latch |= (wishA ? 0x10u : 0u) | (wishB ? 0x20u : 0u);
    if (!releasedA && !releasedB) {
        return current;
    }
    // Candidates sorted by their angle from the camera's view.
    constexpr std::uint32_t kMax = MiniGame14::kChrCapacity;
    MG14::Chr* list[kMax] = {};
    float keys[kMax] = {};
    std::uint32_t n = 0;
    float bx = 0.0f, by = 0.0f, bz = 1.0f;
    in.cameraBack(bx, by, bz);
    float ex = 0.0f, ey = 0.0f, ez = 0.0f;
    in.cameraPosition(ex, ey, ez);
    // The yaw the camera looks along. Candidates are measured from the eye, not from the mech, so
    // the order matches the view.
    const float reference = std::atan2(-bx, -bz);
    for (std::uint32_t k = 0; k < count && n < kMax; ++k) {
        MG14::Chr* c = chrs[k];
        if (c->chara == nullptr || c->chara->hasFlags(CharWork::kFlagInactive) || c->side != MG14::kEnemySide ||
            !c->isAlive()) {
            continue;
        }
        const float toward = std::atan2(c->chara->getPosition().getX() - ex, c->chara->getPosition().getZ() - ez);
        const float folded = DrawMath::angleDiff(reference, toward);
        // Without a target the key is the distance from the view's centre, so the first entry is
        // the most central enemy. With one it is an angle in [0, 2π), which orders the enemies
        // around the camera: offsets of 10 and -10 degrees become 10 and 350.
        const float key = current == nullptr ? std::fabs(folded) : wrapTwoPi(folded);
        std::uint32_t at = n;
        // Insertion sort on two parallel arrays. Equal keys keep the order of chrs, since only
        // larger ones are shifted.
        while (at > 0 && keys[at - 1] > key) {
            keys[at] = keys[at - 1];
            list[at] = list[at - 1];
            --at;
        }
        keys[at] = key;
        list[at] = c;
        ++n;
    }
    if (n == 0) {
        return nullptr;
    }
    if (current == nullptr) {
        return list[0];
    }
    if (releasedA && releasedB) {
        return nullptr;
    }
    // Stays -1 when the current target is no longer a candidate, for example after its death.
    std::int32_t index = -1;
    for (std::uint32_t k = 0; k < n; ++k) {
        if (list[k] == current) {
            index = static_cast<std::int32_t>(k);
        }
    }
    if (releasedA) {
        // The list is a ring: of three enemies, index 2 leads on to 0, and a single enemy leads to
        // itself. A lost target starts again at the first entry.
        return index < 0 ? list[0] : list[(static_cast<std::uint32_t>(index) + 1) % n];
    }
    if (index < 0) {
        return nullptr;
    }
    // The first entry is handled apart because the unsigned index cannot go below 0.
    return list[index == 0 ? n - 1 : static_cast<std::uint32_t>(index) - 1];
}
