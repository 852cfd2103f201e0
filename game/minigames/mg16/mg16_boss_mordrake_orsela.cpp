// The stage shooter's first two bosses: Mordrake, who sways from side to
// side between four attacks and tells his script of the second half, and
// Orsela, who hovers, strikes five ways and sends out her four companions.
#include <cmath>
#include <iterator>

#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/minigames/mg16/mg16_chr.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_effect_handle.h"
#include "game/minigames/mg16/mg16_play_state.h"
#include "game/minigames/mg16/mg16_world.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"

namespace Mg16 {

using Zizuz::Math::Vector3;

namespace {

// The attacks a boss plays from its idle state on, by state 6 and up.
const char* attackFunction(std::uint32_t state) {
    // Indexed from state 6, so state 7 gives AniStgAtk2. States outside 6 to 10 give null.
    static constexpr const char* kAttacks[] = {"AniStgAtk1", "AniStgAtk2", "AniStgAtk3", "AniStgAtk4", "AniStgAtk5"};
    return state >= 6 && state < 6 + 5 ? kAttacks[state - 6] : nullptr;
}

}  // namespace

// ---- Mordrake ----

ChrBoss_Mordrake::ChrBoss_Mordrake() {
    appearPosition = Vector3(0.0f, -11.5f, 25.0f);
    rangeX = 10.0f;
    useAppearPosition = true;
    phase = 0.0f;
}

void ChrBoss_Mordrake::updateShared(ChrBoss& boss, float dt, bool playing, PlayState& play,
                                    Zizuz::PArray<Chr*>& chars, EffectHandle* effect) {
    // The qualified call runs the base update and not the boss's own override, which would come
    // straight back here. The attachments follow it, so they use the place it leaves.
    boss.Chr::update(dt, playing, play, chars);
    boss.updateAttachments(effect, true);
}

void ChrBoss_Mordrake::update(float dt, bool playing, PlayState& play, Zizuz::PArray<Chr*>& chars) {
    updateShared(*this, dt, playing, play, chars, nullptr);
}

// Seeks a point that swings 9 to either side of the appearance place, which stays inside the
// rangeX of 10. Only x is sought; the other two targets are passed through unchanged.
void ChrBoss_Mordrake::sway(float dt) {
    seekX = true;
    phase += 0.6f * dt;
    if (phase > kTurn) {
        phase = 0.0f;
    }
    seekTarget = Vector3(appearPosition.getX() + 9.0f * std::sin(phase), seekTarget.getY(), seekTarget.getZ());
}

bool ChrBoss_Mordrake::updateAction(float dt, PlayState& play) {
    // Must come before the switch, since it can turn the sideways seeking off for a scripted
    // state; sway turns it on again where it is wanted.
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
            sway(dt);
            return actionTimer <= 0.0f;
        case 6:
            // He keeps swaying during this attack, unlike in the other three.
            sway(dt);
            return runAction("AniStgAtk1");
        case 8:
            if (stateEntered) {
                // Variables 2 to 4 hold a place in the middle at his own height and a depth of 50,
                // and 5 to 7 hold where he stands now.
                setVarPlace(2, 0.0f);
                setVarPlace(3, position.getY());
                setVarPlace(4, 50.0f);
                setVarPlace(5, position.getX());
                setVarPlace(6, position.getY());
                setVarPlace(7, position.getZ());
            }
            return runAction("AniStgAtk3");
        case 7:
        case 9: return runAction(attackFunction(state));
        default: return false;
    }
}

// Called when updateAction reports that a state has ended. READY leads to a first rest of 3; after
// that each call builds the choices afresh from the hit points and the history.
void ChrBoss_Mordrake::think(float, PlayState& play) {
    if (state == READY) {
        phase = kQuarterTurnBack;
        actionTimer = 3.0f;
        setState(IDLE);
        return;
    }
    clearChoices();
    const float r = hpRatio();
    // Comes once and ahead of everything else, so at a quarter of the hit points attack 8 follows
    // even if a rest is due.
    if (r <= 0.25f && !lowDone) {
        lowDone = true;
        addChoice(8, 1);
    } else if (r > 0.5f) {
        // In the upper half the opening is fixed, with a rest between the attacks: 6, 7, then 8
        // and 9 if the history does not hold them. Weighted draws begin only when both 8 and 9 are
        // still in the history, and each returns as soon as it has dropped out.
        if (restDue()) {
            addChoice(IDLE, 1);
        } else if (!firstDone) {
            firstDone = true;
            addChoice(6, 1);
        } else if (!secondDone) {
            secondDone = true;
            addChoice(7, 1);
        } else if (!recentlyIn(8)) {
            addChoice(8, 1);
        } else if (!recentlyIn(9)) {
            addChoice(9, 1);
        } else {
            // With neither attack in the last four states the weights are 8 and 2, so 6 comes four
            // times in five.
            addChoice(6, recentWeight(6, 4));
            addChoice(7, recentWeight(7, 1));
        }
    } else {
        // Tells the script once, through variable 9, that half is reached. If the first decision
        // down here is the one for a quarter, this waits for the next.
        if (!halfTold) {
            halfTold = true;
            KX3Script* script = charWork != nullptr ? charWork->getAniScript() : nullptr;
            if (script != nullptr) {
                script->setVar(9, 1);
            }
        }
        if (restDue()) {
            addChoice(IDLE, 1);
        } else if (!recentlyIn(8)) {
            addChoice(8, 1);
        } else {
            addChoice(6, recentWeight(6, 2));
            addChoice(7, recentWeight(7, 2));
        }
    }
    decide(play, 1.0f, 1.5f);
}

void ChrBoss_Mordrake::setUp() { takeShadowObject(); }

// The common death without its effect.
void ChrBoss_Mordrake::die(PlayState&) {
    beginDeath(true);
    endDeath(false);
}

// ---- Orsela ----

ChrBoss_Orsela::ChrBoss_Orsela() {
    appearPosition = Vector3(0.0f, -1.0f, 18.0f);
    rangeX = 7.0f;
    useAppearPosition = true;
    phase = 0.0f;
}

// Ends the effect that setUp started and this boss holds.
ChrBoss_Orsela::~ChrBoss_Orsela() { stopHandle(flyEffect, true); }

void ChrBoss_Orsela::setUp() {
    takeShadowObject();
    // Started without a place; updateAttachments gives it one while the character is visible.
    flyEffect = makeHandle(playEffect(kFlyEffect, nullptr, nullptr, 1.0f, nullptr, 0, -1));
}

void ChrBoss_Orsela::playBreakVoice() {
    if (KX3App* app = getApp()) {
        (void)app->playVoice(3538, -1, 1.0f);
    }
}

// Companions and effect come after the base update, so both are placed from the position it
// leaves.
void ChrBoss_Orsela::update(float dt, bool playing, PlayState& play, Zizuz::PArray<Chr*>& chars) {
    Chr::update(dt, playing, play, chars);
    updateCompanions(play, chars);
    updateAttachments(&flyEffect, true);
}

// Launches the companions that are ready, once per request and only while she is the requested
// boss. The request is cleared even if some were refused, so those wait for the next one.
void ChrBoss_Orsela::updateCompanions(const PlayState& play, Zizuz::PArray<Chr*>& chars) {
    if (charWork == nullptr || charWork->getId() != play.bossRequestValue || !companionsRequested) {
        return;
    }
    const float own = chara != nullptr ? chara->height * 1.5f : 0.0f;
    for (std::uint32_t i = 0; i < 4; ++i) {
        Chr* c = readyCompanion(companions[i], companionOut[i], kCompanionIds[i], chars);
        if (c == nullptr) {
            continue;
        }
        const float s = c->chara != nullptr ? c->chara->height * 1.5f : 0.0f;
        // Slots 0 and 1 go to the negative side and 2 and 3 to the positive; even slots sit higher
        // than odd ones. With a companion height of 2 and a height of 4 for her, s is 3 and own is
        // 6, so slot 0 gets -3, -3 and slot 1 gets -3, -9.
        const float dx = i < 2 ? -s : s;
        const float dy = (i % 2 == 0 ? s : -s) - own;
        c->followOffset = Vector3(dx, dy, c->followOffset.getZ());
        // The starting place must be in the script before the attack loop starts.
        if (KX3Script* script = c->charWork->getAniScript()) {
            script->setVar(2, FMath::toInt32Saturated(static_cast<double>(position.getX() + dx) * 1000.0));
            script->setVar(3, FMath::toInt32Saturated(static_cast<double>(position.getY() + dy) * 1000.0));
            script->setVar(4, FMath::toInt32Saturated(static_cast<double>(position.getZ()) * 1000.0));
        }
        (void)c->charWork->play_ani(2, "AniStgAtkLoop", true, true, true, 0.0f, 1.0f, 0.0f, 0);
        // From now on readyCompanion refuses this one until its hit points are 0.
        companionOut[i] = true;
    }
    companionsRequested = false;
}

bool ChrBoss_Orsela::updateAction(float dt, PlayState& play) {
    // The shared step is skipped too when she is not the requested boss, so her timer and state
    // stand still.
    if (charWork == nullptr || play.bossRequest == 0 || charWork->getId() != play.bossRequestValue) {
        return false;
    }
    ChrBoss::updateAction(dt, play);
    static constexpr Hover kHover = {5.0f, 0.25f, 1.6f, 0.8f, 3.0f};
    switch (state) {
        case READY: return true;
        case IDLE:
            if (applyShortcuts(kShortcuts, std::size(kShortcuts), &letterKeyHeld)) {
                return false;
            }
            stateEntered = false;
            hover(dt, play, kHover);
            return actionTimer <= 0.0f;
        case 6:
            hover(dt, play, kHover);
            return runAction("AniStgAtk1");
        case 7:
            if (stateEntered) {
                // Only raised here, on the first tick and before runAction clears the flag;
                // updateCompanions carries it out.
                companionsRequested = true;
            }
            return runAction("AniStgAtk2");
        case 8:
        case 9:
        case 10: return runAction(attackFunction(state));
        default: return false;
    }
}

void ChrBoss_Orsela::think(float, PlayState& play) {
    if (state == READY) {
        phase = kQuarterTurnBack;
        actionTimer = 3.0f;
        setState(IDLE);
        return;
    }
    clearChoices();
    const float r = hpRatio();
    // Table order decides, not the size of the bound: at half, sending out the companions goes
    // before attack 9. A boss first found at 0.45 takes 7, then 9 for 0.875, 0.75 and 0.5 over the
    // next three decisions, without rests between them.
    static constexpr HealthStep kSteps[5] = {{0.5f, 7}, {0.875f, 9}, {0.75f, 9}, {0.5f, 9}, {0.25f, 9}};
    takeHealthStep(kSteps, {&steps[0], &steps[1], &steps[2], &steps[3], &steps[4]});
    if (choiceIds.count() == 0) {
        if (r > 0.5f) {
            if (restDue()) {
                addChoice(IDLE, 1);
            } else if (!firstDone) {
                firstDone = true;
                addChoice(6, 1);
            } else {
                // After IDLE, 6, IDLE, 8 the weights are 4 and 1. Two uses of 6 in the last four
                // states take it out of the draw.
                addChoice(6, recentWeight(6, 4));
                addChoice(8, recentWeight(8, 1));
            }
        } else if (restDue()) {
            addChoice(IDLE, 1);
        } else if (!recentlyIn(7)) {
            // In the lower half the companions are asked for again once 7 has left the history.
            addChoice(7, 1);
        } else {
            addChoice(6, recentWeight(6, 3));
            addChoice(8, recentWeight(8, 1));
        }
    }
    // Her rests are short, up to 0.3 plus the share for the difficulty.
    decide(play, 0.0f, 0.3f);
}

void ChrBoss_Orsela::die(PlayState& play) {
    ChrBoss::die(play);
    // Companions still alive leave with her, and the open request is dropped so that no new ones
    // are sent out after her death.
    for (Chr* c : companions) {
        if (c != nullptr && c->hp != 0) {
            c->hp = 0;
            c->release();
        }
    }
    companionsRequested = false;
}

}  // namespace Mg16
