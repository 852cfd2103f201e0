// The stage shooter's boss Vesh: on the ground it sweeps after the player
// with three attacks; from half health on it takes off, circles high above
// the course and dives at the player in series of two to four, its model
// rolled toward the player through its "root" node.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "framework/animation/node_handle.h"
#include "framework/core/math_helpers.h"
#include "game/field/char_work.h"
#include "game/minigames/mg16/mg16_chr.h"
#include "game/minigames/mg16/mg16_play_state.h"
#include "game/minigames/mg16/mg16_world.h"
#include "game/script/kx3_script.h"

namespace Mg16 {

using Zizuz::Math::Vector3;

namespace {

constexpr float kVeshGround = -9.5f;

// The roll's ease from where it stands to the target.
void easeRoll(LerpedValue<float>& roll, float target, float time, std::int32_t kind) {
    roll.start = roll.current;
    roll.target = target;
    roll.duration = time;
    roll.elapsed = 0.0f;
    roll.kind = kind;
}

}  // namespace

ChrBoss_Vesh::ChrBoss_Vesh() {
    appearPosition = Vector3(0.0f, kVeshGround, 30.0f);
    rangeX = 12.0f;
    useAppearPosition = true;
    phase = 0.0f;
    orbitReversed = (randomUint() & 1u) != 0;
}

ChrBoss_Vesh::~ChrBoss_Vesh() {
    Chr::release();
    dropBodyNodes();
}

void ChrBoss_Vesh::setChannel(std::uint32_t, float value, float time) {
    roll.target = value;
    roll.kind = 0;
    if (time == 0.0f) {
        roll.start = roll.current = value;
        roll.duration = 0.0f;
    } else {
        roll.start = roll.current;
        roll.duration = time;
    }
    roll.elapsed = 0.0f;
}

void ChrBoss_Vesh::onShortcut(std::uint32_t next) {
    if (next == 11) {
        diveCount = static_cast<std::int32_t>(randomUint() % 3u) + 2;
        actionTimer = 1.0f;
    }
    setState(next);
}

void ChrBoss_Vesh::sweep(float dt, const PlayState& play) {
    maxSpeed = 8.0f;
    const float d = play.player() != nullptr ? position.getX() - play.player()->position.getX() : 0.0f;
    if (stateEntered || std::fabs(d) > 6.0f) {
        stateEntered = false;
        acceleration = Vector3(d > 0.0f ? 4.5f : -4.5f, 0.0f, 0.0f);
    }
    seekZ = true;
    phase += 1.25f * dt;
    if (phase > kTurn) {
        phase = 0.0f;
    }
    seekTarget = Vector3(seekTarget.getX(), seekTarget.getY(), appearPosition.getZ() + 7.0f + 7.0f * std::sin(phase));
}

void ChrBoss_Vesh::orbit(float dt) {
    maxSpeed = 8.0f;
    seekX = seekY = seekZ = true;
    phase += orbitReversed ? dt : -dt;
    if (phase < -2.0f * kTurn || phase > 2.0f * kTurn) {
        phase = 0.0f;
    }
    float x = 20.0f + 20.0f * std::cos(phase);
    if ((phase >= kHalfTurn && phase <= 3.0f * kHalfTurn) || (phase >= -3.0f * kHalfTurn && phase <= -kHalfTurn)) {
        x = -x;
    }
    seekTarget = Vector3(x, 8.0f * std::sin(phase) - 8.0f, 24.0f * std::sin(phase) + 55.0f);
}

float ChrBoss_Vesh::angleToPlayer(const PlayState& play) const {
    if (charWork == nullptr || play.player() == nullptr) {
        return 0.0f;
    }
    const Vector3 c = charWork->getPosition();
    const Vector3 p = play.player()->position;
    const float dx = p.getX() - c.getX();
    const float dy = p.getY() - c.getY();
    const float length = std::sqrt(dx * dx + dy * dy);
    float a = length > 0.0f ? std::atan2(dy / length, dx / length) * 57.2957763671875f : 0.0f;
    if (a < 0.0f) {
        a += 180.0f;
    }
    if (a >= 90.0f) {
        a -= 180.0f;
    }
    return std::clamp(a, -14.0f, 14.0f);
}

void ChrBoss_Vesh::trackOffsets(float dt, const PlayState& play) {
    if (charWork == nullptr || play.player() == nullptr) {
        return;
    }
    const Vector3 c = charWork->getPosition();
    const Vector3 p = play.player()->position;
    float h = offsetX.current;
    float g = offsetY.current;
    const float ex = p.getX() - (h + c.getX());
    const float ey = p.getY() - (g + c.getY());
    if (std::fabs(ex) > 3.0f) {
        h += ex > 0.0f ? 10.0f * dt : -10.0f * dt;
    }
    if (std::fabs(ey) > 3.0f) {
        g += ey > 0.0f ? 10.0f * dt : -10.0f * dt;
    }
    h += (p.getX() - (h + c.getX())) * 1.6875f * dt;
    g += (p.getY() - (g + c.getY())) * 1.6875f * dt;
    offsetX.set(h, 0.0f, 0);
    offsetY.set(g, 0.0f, 0);
}

bool ChrBoss_Vesh::updateAction(float dt, PlayState& play) {
    ChrBoss::updateAction(dt, play);
    if (charWork == nullptr) {
        return false;
    }
    roll.update(dt);
    if (bodyNodes[0] != nullptr) {
        bodyNodes[0]->setLocalTransform(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, roll.current * 0.017453292f),
                                        Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0);
    } else if (FDaeController* model = charWork->getModel()) {
        bodyNodes[0] = FDaeNodeHandle::create(*model, "root");
    }
    switch (state) {
        case READY: return true;
        case IDLE:
            if (applyShortcuts(kShortcuts, std::size(kShortcuts), &letterKeyHeld)) {
                return false;
            }
            sweep(dt, play);
            return actionTimer <= 0.0f;
        case 6:
            if (stateEntered) {
                velocity = acceleration = Vector3(0.0f, 0.0f, 0.0f);
                orbitReversed = !orbitReversed;
                anchorPosition = Vector3(position.getX(), position.getY(), 55.0f);
                setVarPlace(2, anchorPosition.getX());
                setVarPlace(3, anchorPosition.getY());
                setVarPlace(4, anchorPosition.getZ());
            }
            return runAction("AniStgToFly");
        case 8:
            stateEntered = false;
            orbit(dt);
            return actionTimer <= 0.0f;
        case 9:
            if (stateEntered) {
                setVarPlace(2, position.getX());
                setVarPlace(3, position.getY());
                setVarPlace(4, 30.0f);
                setVarPlace(5, position.getX());
                setVarPlace(6, position.getY());
                setVarPlace(7, position.getZ());
            }
            return runAction("AniStgAtk1");
        case 10: return runAction("AniStgAtk2");
        case 11: {
            if (stateEntered) {
                anchorPosition = Vector3(position.getX(), kVeshGround, position.getZ());
                setVarPlace(2, position.getX());
                setVarPlace(3, play.player() != nullptr ? std::clamp(play.player()->position.getY(), -2.0f, 0.0f) : 0.0f);
                setVarPlace(4, 65.0f);
                return runAction("AniStgAtk3S");
            }
            easeRoll(roll, angleToPlayer(play) * -0.3f, 0.1f, 3);
            return runAction("AniStgAtk3S") && actionTimer <= 0.0f;
        }
        case 12:
            if (stateEntered) {
                easeRoll(roll, -angleToPlayer(play), 1.0f, 3);
                const Vector3 c = charWork->getPosition();
                const Vector3 p = play.player() != nullptr ? play.player()->position : c;
                const Vector3 d = c - p;
                const float length = Zizuz::Math::length(d);
                const Vector3 u = length > 0.0f ? d / length : Vector3(0.0f, 0.0f, 0.0f);
                setVarPlace(2, c.getX() - 60.0f * u.getX());
                setVarPlace(3, c.getY() - 60.0f * u.getY() - 2.0f);
                setVarPlace(4, -13.0f);
                setVarPlace(5, anchorPosition.getX());
                setVarPlace(6, anchorPosition.getY() + 20.0f);
                setVarPlace(7, 75.0f);
                actionTimer = 1.0f;
                return runAction("AniStgAtk3");
            }
            if (actionRunning() && charWork->isMoving()) {
                trackOffsets(dt, play);
            }
            return runAction("AniStgAtk3");
        case 13:
            if (stateEntered) {
                returnToAnchor();
            }
            return runAction("AniStgAtk3E");
        case 14:
            if (stateEntered) {
                setVarPlace(2, 0.0f);
                setVarPlace(3, position.getY() + 4.0f);
                setVarPlace(4, 70.0f);
                setVarPlace(5, position.getX());
                setVarPlace(6, position.getY());
                setVarPlace(7, position.getZ());
            }
            return runAction("AniStgAtk4");
        default: return false;
    }
}

void ChrBoss_Vesh::think(float, PlayState& play) {
    switch (state) {
        case READY:
            actionTimer = 3.0f;
            phase = kQuarterTurnBack;
            setState(IDLE);
            return;
        case 6:
            playAction("AniStgAtkFly");
            setPosition(anchorPosition.getX(), anchorPosition.getY(), anchorPosition.getZ());
            actionTimer = 5.0f;
            phase = kHalfTurn;
            setState(8);
            return;
        case 8:
            diveCount = static_cast<std::int32_t>(randomUint() & 1u) + 3;
            setState(11);
            return;
        case 11: setState(12); return;
        case 12:
            diveCount -= 1;
            if (diveCount <= 0) {
                setState(13);
            } else {
                if (charWork != nullptr) {
                    const float y = play.player() != nullptr ? play.player()->position.getY() : 0.0f;
                    charWork->ObjectBase::setPosition(Vector3(position.getX(), y + 5.0f, 70.0f));
                }
                actionTimer = 0.1f;
                setState(11);
            }
            return;
        case 13:
            actionTimer = 3.0f;
            setState(IDLE);
            return;
        default: break;
    }
    clearChoices();
    const float r = hpRatio();
    static constexpr HealthStep kSteps[4] = {{0.5f, 6}, {0.875f, 14}, {0.625f, 14}, {0.375f, 14}};
    takeHealthStep(kSteps, {&takeOffDone, &steps[0], &steps[1], &steps[2]});
    if (choiceIds.count() == 0) {
        if (r > 0.5f) {
            if (restDue()) {
                addChoice(IDLE, 1);
            } else if (!firstDone) {
                firstDone = true;
                addChoice(9, 1);
            } else if (!secondDone) {
                secondDone = true;
                addChoice(10, 1);
            } else {
                addChoice(9, recentWeight(9, 3));
                addChoice(10, recentWeight(10, 2));
            }
        } else {
            addChoice(6, 3);
            addChoice(11, 1);
        }
    }
    decide(play, 2.0f, 2.5f);
    if (state == 11) {
        diveCount = static_cast<std::int32_t>((randomUint() & 1u) | 2u);
    }
}

void ChrBoss_Vesh::die(PlayState&) {
    const bool flying = state == 6 || state == 8 || (state >= 11 && state <= 13);
    easeRoll(roll, 0.0f, 0.3f, 3);
    beginDeath(true);
    anchorPosition = Vector3(position.getX(), kVeshGround, position.getZ());
    setVarPlace(2, anchorPosition.getX());
    setVarPlace(3, anchorPosition.getY());
    setVarPlace(4, anchorPosition.getZ());
    if (KX3Script* script = charWork != nullptr ? charWork->getAniScript() : nullptr) {
        script->setVar(5, flying ? 1000 : 0);
    }
    endDeath(true);
}

}  // namespace Mg16
