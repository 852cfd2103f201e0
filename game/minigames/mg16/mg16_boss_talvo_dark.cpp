// The stage shooter's last two bosses: Talvo, who hovers with six attacks
// and powers up at half health under a lasting aura, and Dark, who warps
// between attacks, near the player or on a circle, and sends out five parts.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/minigames/mg16/mg16_chr.h"
#include "game/minigames/mg16/mg16_effect_handle.h"
#include "game/minigames/mg16/mg16_play_state.h"
#include "game/minigames/mg16/mg16_world.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"

namespace Mg16 {

using Zizuz::Math::Vector3;

namespace {

// The angle wrapped to 0 past four pi either way.
float wrappedTwice(float a) { return a < -2.0f * ChrBoss::kTurn || a > 2.0f * ChrBoss::kTurn ? 0.0f : a; }

// In [pi, 3 pi] or [-3 pi, -pi]: the circle's far half.
bool farHalf(float a) {
    const float pi = ChrBoss::kHalfTurn;
    return (a >= pi && a <= 3.0f * pi) || (a >= -3.0f * pi && a <= -pi);
}

}  // namespace

// ---- Talvo ----

ChrBoss_Talvo::ChrBoss_Talvo() {
    appearPosition = Vector3(0.0f, 0.0f, 18.0f);
    rangeX = 7.0f;
    useAppearPosition = true;
    phase = 0.0f;
}

ChrBoss_Talvo::~ChrBoss_Talvo() {
    stopHandle(flyEffect, true);
    stopHandle(auraEffect, true);
}

void ChrBoss_Talvo::setUp() {
    takeShadowObject();
    flyEffect = makeHandle(playEffect(kFlyEffect, nullptr, nullptr, 1.0f, nullptr, 0, -1));
}

void ChrBoss_Talvo::playBreakVoice() {
    if (KX3App* app = getApp()) {
        (void)app->playVoice(2596, -1, 1.0f);
    }
}

void ChrBoss_Talvo::update(float dt, bool playing, PlayState& play, Zizuz::PArray<Chr*>& chars) {
    ChrBoss_Mordrake::updateShared(*this, dt, playing, play, chars, &flyEffect);
    if (isValid(auraEffect)) {
        updateAttachments(&auraEffect, true);
    }
}

bool ChrBoss_Talvo::updateAction(float dt, PlayState& play) {
    ChrBoss::updateAction(dt, play);
    if (charWork == nullptr) {
        return false;
    }
    static constexpr Hover kHover = {5.0f, 0.25f, 1.8f, 0.8f, 4.0f};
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
        case 7: return runAction("AniStgAtk2");
        case 8:
            if (stateEntered) {
                setVarPlace(2, 0.0f);
                setVarPlace(3, -3.0f);
                setVarPlace(4, 30.0f);
                setVarPlace(5, position.getX());
                setVarPlace(6, position.getY());
                setVarPlace(7, position.getZ());
            }
            return runAction("AniStgAtk3");
        case 9: return runAction("AniStgAtk4");
        case 10: return runAction("AniStgAtk5");
        case 11:
            if (stateEntered && !isValid(auraEffect)) {
                auraEffect = makeHandle(playEffect(kAuraEffect, nullptr, nullptr, 1.0f, nullptr, 0, -1));
            }
            return runAction("AniStgAtk6");
        default: return false;
    }
}

void ChrBoss_Talvo::think(float, PlayState& play) {
    if (state == READY) {
        phase = kQuarterTurnBack;
        actionTimer = 3.0f;
        setState(IDLE);
        return;
    }
    clearChoices();
    const float r = hpRatio();
    if (r <= 0.5f && !poweredUp) {
        poweredUp = true;
        addChoice(11, 1);
    } else if (r <= 0.75f && !steps[0]) {
        steps[0] = true;
        addChoice(8, 1);
    } else if (r <= 0.375f && !steps[1]) {
        steps[1] = true;
        addChoice(8, 1);
    } else if (r <= 0.125f && !steps[2]) {
        steps[2] = true;
        addChoice(8, 1);
    } else if (!poweredUp) {
        if (restDue()) {
            addChoice(IDLE, 1);
        } else if (!firstDone) {
            firstDone = true;
            addChoice(6, 1);
        } else if (!secondDone) {
            secondDone = true;
            addChoice(7, 1);
        } else if (r <= 0.875f && !recentlyIn(9)) {
            addChoice(9, 1);
        } else {
            addChoice(6, recentWeight(6, 3));
            addChoice(7, recentWeight(7, 1));
        }
    } else if (restDue()) {
        addChoice(IDLE, 1);
    } else if (!fourthAfterPowerDone) {
        fourthAfterPowerDone = true;
        addChoice(9, 1);
    } else if (!recentlyIn(9)) {
        addChoice(9, 1);
    } else {
        addChoice(6, recentWeight(6, 2));
        addChoice(7, recentWeight(7, 2));
    }
    if (r <= 0.5f) {
        decide(play, 0.0f, 0.5f);
    } else {
        decide(play, 1.0f, 1.5f);
    }
}

// ---- Dark ----

ChrBoss_Dark::ChrBoss_Dark() {
    appearPosition = Vector3(0.0f, -10.0f, 25.0f);
    rangeX = 12.0f;
    useAppearPosition = true;
    phase = 0.0f;
}

bool ChrBoss_Dark::onDamage(std::int32_t) {
    const bool crossed = checkHpThresholds();
    if (crossed) {
        if (KX3App* app = getApp()) {
            (void)app->playSe(4105, 1.0f);
        }
    }
    return crossed;
}

void ChrBoss_Dark::update(float dt, bool playing, PlayState& play, Zizuz::PArray<Chr*>& chars) {
    Chr::update(dt, playing, play, chars);
    updateParts(play, chars);
    updateAttachments(nullptr, true);
}

void ChrBoss_Dark::updateParts(const PlayState& play, Zizuz::PArray<Chr*>& chars) {
    if (charWork == nullptr || charWork->getId() != play.bossRequestValue || !partsRequested) {
        return;
    }
    for (std::uint32_t i = 0; i < 5; ++i) {
        Chr* c = readyCompanion(parts[i], partOut[i], kPartIds[i], chars);
        if (c == nullptr) {
            continue;
        }
        const float a = randomFloatRange(-13.0f, 13.0f) - randomFloatRange(-1.0f, 1.0f) * static_cast<float>(i);
        const float height = randomFloatRange(-4.0f, 4.0f);
        const float depth = randomFloatRange(1.0f, 4.0f);
        c->followOffset = Vector3(a, height, c->followOffset.getZ());
        if (KX3Script* script = c->charWork->getAniScript()) {
            script->setVar(2, FMath::toInt32Saturated(static_cast<double>(a) * 1000.0));
            script->setVar(3, FMath::toInt32Saturated(static_cast<double>(height) * 1000.0));
            script->setVar(4, FMath::toInt32Saturated(static_cast<double>(25.0f - depth) * 1000.0));
        }
        c->flags |= Chr::kIntangible;
        (void)c->charWork->play_ani(kActionThread, "AniStgAtkLoop", true, true, true, 0.0f, 1.0f, 0.0f, 0);
        partOut[i] = true;
    }
    partsRequested = false;
}

Vector3 ChrBoss_Dark::warpInPlace(const PlayState& play) const {
    const float a = wrappedTwice(phase * 8.0f);
    const float y = 2.0f * std::sin(a) + appearPosition.getY();
    const float z = appearPosition.getZ() + 5.0f + 5.0f * std::sin(a);
    const float cx = 12.0f * std::cos(a);
    const float px = play.player() != nullptr ? play.player()->position.getX() : 0.0f;
    float x = cx;
    if (std::fabs(px - anchorPosition.getX()) > 3.0f) {
        x = px + randomFloatRange(-1.0f, 1.0f);
    } else if (std::fabs(anchorPosition.getX() - cx) < 3.0f) {
        x = randomFloatRange(-1.0f, 1.0f) - anchorPosition.getX();
    }
    return Vector3(std::clamp(x, -12.0f, 12.0f), y, z);
}

bool ChrBoss_Dark::updateAction(float dt, PlayState& play) {
    ChrBoss::updateAction(dt, play);
    if (charWork == nullptr) {
        return false;
    }
    const float r = hpRatio();
    // An attack that ends rests the time given, then warps out.
    const auto endAttack = [this](const char* function, float rest) {
        if (!runAction(function)) {
            return false;
        }
        actionTimer = rest;
        setState(IDLE);
        return false;
    };
    switch (state) {
        case READY: return true;
        case IDLE:
            if (stateEntered) {
                anchorPosition = charWork->getPosition();
                phase = wrappedTwice(phase + 8.0f * dt);
                float x = 12.0f + 12.0f * std::cos(phase);
                if (farHalf(phase)) {
                    x = -x;
                }
                setVarPlace(2, x);
                setVarPlace(3, appearPosition.getY() + 2.0f * std::sin(phase));
                setVarPlace(4, appearPosition.getZ() + 5.0f + 5.0f * std::sin(phase));
            }
            return runAction("AniStgWarp");
        case 6:
            if (stateEntered) {
                if (actionTimer > 0.0f) {
                    return false;
                }
                seekX = seekY = seekZ = false;
                const Vector3 at = warpInPlace(play);
                charWork->ObjectBase::setPosition(at);
                seekTarget = at;
            }
            return runAction("AniStgWarpE");
        case 7: return endAttack("AniStgAtk1", randomFloatRange(0.5f, 1.0f));
        case 8: return runAction("AniStgAtk2S");
        case 9:
            if (stateEntered) {
                setPosition(randomFloatRange(-7.0f, 7.0f), -10.0f - randomFloatRange(-2.0f, 2.0f),
                            charWork->getPosition().getZ());
                offsetX.set(0.0f, 0.0f, 0);
                offsetY.set(0.0f, 0.0f, 0);
            }
            return runAction("AniStgAtk2");
        case 10: return endAttack("AniStgAtk2E", r <= 0.5f ? randomFloatRange(0.5f, 1.0f) : randomFloatRange(1.5f, 2.0f));
        case 11: {
            const Vector3 c = charWork->getPosition();
            if (stateEntered) {
                setVarPlace(2, c.getX());
                setVarPlace(3, c.getY());
                setVarPlace(4, c.getZ());
                setVarPlace(6, c.getY() + 15.0f);
            } else if (play.player() != nullptr) {
                const Vector3 p = play.player()->position;
                setVarPlace(7, p.getX());
                setVarPlace(8, p.getY());
                setVarPlace(3, p.getY() - 15.0f);
            }
            return endAttack("AniStgAtk3", randomFloatRange(0.0f, 0.5f));
        }
        case 12: return endAttack("AniStgAtk4", r <= 0.5f ? 0.0f : randomFloatRange(0.0f, 0.5f));
        case 13:
            if (stateEntered) {
                partsRequested = true;
            }
            return endAttack("AniStgAtk5", randomFloatRange(0.0f, 0.5f));
        default: return false;
    }
}

void ChrBoss_Dark::think(float, PlayState&) {
    switch (state) {
        case READY: setState(7); return;
        case IDLE: setState(6); return;
        case 8: setState(9); return;
        case 9: setState(10); return;
        default: break;
    }
    clearChoices();
    const float r = hpRatio();
    static constexpr HealthStep kSteps[3] = {{0.75f, 11}, {0.5f, 11}, {0.25f, 11}};
    takeHealthStep(kSteps, {&steps[0], &steps[1], &steps[2]});
    if (choiceIds.count() == 0) {
        if (r > 0.5f) {
            if (!firstDone) {
                firstDone = true;
                addChoice(7, 1);
            } else if (!highFourthDone && r <= 0.875f) {
                highFourthDone = true;
                addChoice(12, 1);
            } else {
                addChoice(7, recentWeight(7, 4));
                addChoice(8, recentWeight(8, 2));
                if (r <= 0.875f) {
                    addChoice(12, recentWeight(12, 1));
                }
            }
        } else if (stateHistory.count() == 0 || !recentlyIn(13)) {
            addChoice(13, 1);
        } else if (!lowFourthDone) {
            lowFourthDone = true;
            addChoice(12, 1);
        } else {
            addChoice(7, recentWeight(7, 2));
            addChoice(8, recentWeight(8, 2));
            addChoice(12, recentWeight(12, 4));
        }
    }
    std::uint32_t next = IDLE;
    if (!pickChoice(next)) {
        next = IDLE;
    }
    setState(next);
    if (next == IDLE) {
        actionTimer = r <= 0.5f ? randomFloatRange(0.5f, 1.0f) : randomFloatRange(0.0f, 0.5f);
    }
}

void ChrBoss_Dark::die(PlayState& play) {
    ChrBoss::die(play);
    for (Chr* c : parts) {
        if (c != nullptr && c->hp != 0) {
            c->hp = 0;
            c->release();
        }
    }
    partsRequested = false;
}

}  // namespace Mg16
