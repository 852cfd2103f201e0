// The stage shooter's boss Haldur: he drifts after the player sideways with
// his depth on a sine, and attacks four ways, one of them a charge in three
// steps that tracks the player sideways, faster on a harder difficulty.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "framework/core/math_helpers.h"
#include "game/field/char_work.h"
#include "game/minigames/mg16/mg16_chr.h"
#include "game/minigames/mg16/mg16_play_state.h"
#include "game/minigames/mg16/mg16_world.h"
#include "game/script/kx3_script.h"

namespace Mg16 {

using Zizuz::Math::Vector3;

namespace {

// The height used for the anchor and the script places of the charge and of the death.
constexpr float kGround = -5.9f;

}  // namespace

ChrBoss_Haldur::ChrBoss_Haldur() {
    appearPosition = Vector3(0.0f, kGround, 24.0f);
    rangeX = 7.5f;
    useAppearPosition = true;
    phase = 0.0f;
    // A random start; the state 10 attack flips it at each use.
    side = (randomUint() & 1u) != 0;
}

// Accelerates sideways towards the player only when he is more than 6 away; the sign fits act,
// which subtracts the x velocity. Depth is sought on a sine between 24 and 38, from the appearance
// depth of 24 plus 7 and a swing of 7.
void ChrBoss_Haldur::drift(float dt, const PlayState& play) {
    maxSpeed = 8.0f;
    const float d = play.player() != nullptr ? position.getX() - play.player()->position.getX() : 0.0f;
    acceleration = Vector3(std::fabs(d) > 6.0f ? (d > 0.0f ? 4.5f : -4.5f) : 0.0f, 0.0f, 0.0f);
    seekZ = true;
    phase += 1.25f * dt;
    if (phase > kTurn) {
        phase = 0.0f;
    }
    seekTarget = Vector3(seekTarget.getX(), seekTarget.getY(), appearPosition.getZ() + 7.0f + 7.0f * std::sin(phase));
}

// Steers the display offset and not the position, so that it adds to the script's own movement.
// The aim is 2 units from the player on the side of the middle, and k is 3 on difficulty 1 or less
// and 1 on difficulty 3 or more. A gap above 2 closes by 10 / k per second, and after that by a
// k-th of what is left. With k 2, a gap of 6 and a dt of 0.1, the offset moves 0.5 and then 0.275.
void ChrBoss_Haldur::track(float dt, const PlayState& play) {
    if (charWork == nullptr || play.player() == nullptr) {
        return;
    }
    const float px = play.player()->position.getX();
    const float t = px > 0.0f ? px - 2.0f : px + 2.0f;
    const float k = static_cast<float>(4 - std::clamp(play.difficulty, 1, 3));
    float h = offsetX.current;
    const float cx = charWork->getPosition().getX();
    const float e = t - (cx + h);
    if (std::fabs(e) > 2.0f) {
        h += (e > 0.0f ? 10.0f : -10.0f) / k * dt;
    }
    h += (t - (cx + h)) / k * dt;
    offsetX.set(h, 0.0f, 0);
}

bool ChrBoss_Haldur::updateAction(float dt, PlayState& play) {
    // The shared step goes first, as it counts the rest timer down and may change the state that
    // is switched on below.
    ChrBoss::updateAction(dt, play);
    if (charWork == nullptr) {
        return false;
    }
    switch (state) {
        case READY: return true;
        case IDLE:
            if (applyShortcuts(kShortcuts, std::size(kShortcuts), &letterKeyHeld)) {
                return false;
            }
            stateEntered = false;
            drift(dt, play);
            return actionTimer <= 0.0f;
        case 7:
            if (stateEntered) {
                // This anchor is kept through state 8, and state 9 brings him back to it.
                anchorPosition = Vector3(position.getX(), kGround, position.getZ());
                setVarPlace(2, position.getX());
                setVarPlace(3, kGround);
                setVarPlace(4, 44.0f);
            }
            return runAction("AniStgAtk2S");
        case 8:
            if (stateEntered) {
                const Vector3 c = charWork->getPosition();
                const Vector3 p = play.player() != nullptr ? play.player()->position : c;
                const Vector3 d = c - p;
                const float length = Zizuz::Math::length(d);
                const float ux = length > 0.0f ? d.getX() / length : 0.0f;
                // Runs the line from the boss to the player on sideways for 60 units. With the
                // boss at x 3 and the sideways share of the direction at 0.6, the target is 3 - 36
                // = -33. A length of zero gives no sideways share.
                setVarPlace(2, c.getX() - 60.0f * ux);
                setVarPlace(3, kGround);
                setVarPlace(4, -13.0f);
                // The side follows the anchor: above 0 it is 30, at -1 or below it is -30. In
                // between, the random 0 or 1 decides, so a boss near the middle may go either way.
                setVarPlace(5, static_cast<float>(randomUint() & 1u) + anchorPosition.getX() > 0.0f ? 30.0f : -30.0f);
                setVarPlace(6, anchorPosition.getY());
                actionTimer = 1.0f;
                return runAction("AniStgAtk2");
            }
            // Tracks only while the script is both running and moving the character.
            if (actionRunning() && charWork->isMoving()) {
                track(dt, play);
            }
            return runAction("AniStgAtk2");
        case 9:
            if (stateEntered) {
                // Also removes the offset that track built up during the charge.
                returnToAnchor();
            }
            return runAction("AniStgAtk2E");
        case 10:
            if (stateEntered) {
                // Consecutive uses swap the signs of variables 5 and 6, 10 against -10.
                side = !side;
                anchorPosition = position;
                const float d = side ? -10.0f : 10.0f;
                setVarPlace(2, anchorPosition.getX());
                setVarPlace(3, anchorPosition.getY());
                setVarPlace(4, anchorPosition.getZ());
                setVarPlace(5, d);
                setVarPlace(6, -d);
            }
            return runAction("AniStgAtk3");
        case 6: return runAction("AniStgAtk1");
        case 11: return runAction("AniStgAtk4");
        default: return false;
    }
}

void ChrBoss_Haldur::think(float, PlayState& play) {
    const float difficultyRest = static_cast<float>(3 - play.difficulty) * 0.8f;
    switch (state) {
        case READY:
            actionTimer = 3.0f;
            phase = kQuarterTurnBack;
            setState(IDLE);
            return;
        // The three steps of the charge follow each other without a draw, and the last one sets
        // its own rest.
        case 7: setState(8); return;
        case 8: setState(9); return;
        case 9:
            actionTimer = randomFloatRange(2.0f, 2.5f) + difficultyRest;
            setState(IDLE);
            return;
        default: break;
    }
    clearChoices();
    const float r = hpRatio();
    // All three bounds lead to attack 11, each with its own flag, so it comes once per bound. A
    // step taken here fills the choices and so passes over the usual selection, rests included.
    static constexpr HealthStep kSteps[3] = {{0.75f, 11}, {0.5f, 11}, {0.25f, 11}};
    takeHealthStep(kSteps, {&healthSteps[0], &healthSteps[1], &healthSteps[2]});
    if (choiceIds.count() == 0) {
        if (r > 0.5f) {
            if (!firstDone) {
                firstDone = true;
                addChoice(6, 1);
            } else if (restDue()) {
                addChoice(IDLE, 1);
            } else {
                // After IDLE, 6, IDLE, 10 both have one use in the last four, so the weights are 3
                // and 2. If both come to 0, decide falls back to a rest.
                addChoice(6, recentWeight(6, 3));
                addChoice(10, recentWeight(10, 2));
            }
        } else if (!chargeDone) {
            // The first decision without a health step at half hit points or less is a charge,
            // even when a rest is due.
            chargeDone = true;
            addChoice(7, 1);
        } else if (restDue()) {
            addChoice(IDLE, 1);
        } else if (!recentlyIn(7)) {
            addChoice(7, 1);
        } else {
            addChoice(6, recentWeight(6, 3));
            addChoice(10, recentWeight(10, 1));
        }
    }
    if (r > 0.5f) {
        decide(play, 2.0f, 2.5f);
    } else {
        decide(play, 1.0f, 1.5f);
    }
}

void ChrBoss_Haldur::die(PlayState&) {
    // Read before beginDeath, which overwrites the state with DYING.
    const bool charging = state >= 7 && state <= 9;
    // The offsets are left alone, so the sideways shift of a charge is not eased away.
    beginDeath(false);
    anchorPosition = Vector3(position.getX(), kGround, position.getZ());
    setVarPlace(2, anchorPosition.getX());
    setVarPlace(3, anchorPosition.getY());
    setVarPlace(4, anchorPosition.getZ());
    if (KX3Script* script = charWork != nullptr ? charWork->getAniScript() : nullptr) {
        // Stored raw: 1000 is 1.0 in the thousandths of the other variables. It must be in place
        // before endDeath starts the script.
        script->setVar(5, charging ? 1000 : 0);
    }
    endDeath(true);
}

}  // namespace Mg16
