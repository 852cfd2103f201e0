// The stage shooter's boss pair Brisa and Kolta: the partner supports on a
// long timer while the main boss attacks; Kolta, held at half, runs the
// stage script's change function and withdraws, and Brisa, no longer the
// partner, changes in where Kolta stood. Brisa's death ends her partner.
#include <iterator>

#include "framework/core/math_helpers.h"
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

float supportTime(const PlayState& play) { return static_cast<float>(3 - play.difficulty) * 3.0f + 8.0f; }

// Variables 2, 3, 4 the boss's place and 5 the value.
void writePlace(ChrBoss& boss, float fifth) {
    boss.setVarPlace(2, boss.position.getX());
    boss.setVarPlace(3, boss.position.getY());
    boss.setVarPlace(4, boss.position.getZ());
    boss.setVarPlace(5, fifth);
}

void playBossVoice(std::uint16_t id) {
    if (KX3App* app = getApp()) {
        (void)app->playVoice(id, -1, 1.0f);
    }
}

}  // namespace

// ---- Brisa ----

ChrBoss_Brisa::ChrBoss_Brisa() {
    appearPosition = Vector3(6.0f, 1.04f, 39.71f);
    rangeX = 10.0f;
    useAppearPosition = true;
    phase = 0.0f;
}

ChrBoss_Brisa::~ChrBoss_Brisa() { stopHandle(flyEffect, true); }

void ChrBoss_Brisa::setUp() {
    takeShadowObject();
    flyEffect = makeHandle(playEffect(kFlyEffect, nullptr, nullptr, 1.0f, nullptr, 0, -1));
}

void ChrBoss_Brisa::playBreakVoice() { playBossVoice(25903); }

void ChrBoss_Brisa::update(float dt, bool playing, PlayState& play, Zizuz::PArray<Chr*>& chars) {
    Chr::update(dt, playing, play, chars);
    if (waitingForPartner && state == 11 && fieldId() != play.specialBossId) {
        actionTimer = 0.0f;
        waitingForPartner = false;
        retreatPending = false;
        if (partner == nullptr) {
            for (Chr* c : chars) {
                if (c != nullptr && c->fieldId() == partnerId) {
                    partner = c;
                    break;
                }
            }
        }
        if (partner != nullptr && partner->charWork != nullptr) {
            swapPosition = partner->charWork->getPosition();
        }
        appearPosition = Vector3(0.0f, -2.0f, 18.0f);
        rangeX = 7.0f;
        if (ScriptScnThread* thread = charWork != nullptr ? charWork->getScriptThread(kActionThread) : nullptr) {
            thread->init();
        }
    }
    updateAttachments(&flyEffect, !waitingForPartner);
}

bool ChrBoss_Brisa::updateAction(float dt, PlayState& play) {
    ChrBoss::updateAction(dt, play);
    if (charWork == nullptr) {
        return false;
    }
    static constexpr Hover kHover = {3.0f, 0.5f, 1.6f, 1.0f, 4.0f};
    switch (state) {
        case READY: return true;
        case IDLE:
            if (applyShortcuts(kShortcuts, std::size(kShortcuts), &letterKeyHeld)) {
                return false;
            }
            stateEntered = false;
            if (!waitingForPartner) {
                hover(dt, play, kHover);
            }
            return actionTimer <= 0.0f;
        case 6:
            if (!waitingForPartner) {
                hover(dt, play, kHover);
            }
            return runAction("AniStgAtk1");
        case 7: return runAction("AniStgAtk2");
        case 8: return runAction("AniStgAtk3");
        case 9: {
            const bool ended = runAction("AniStgAtk4");
            if (ended && retreatPending) {
                retreatPending = false;
                phase = kQuarterTurnBack;
                const Vector3 at = charWork->getPosition();
                setPosition(at.getX(), at.getY(), at.getZ());
            }
            return ended;
        }
        case 10:
            if (stateEntered) {
                writePlace(*this, -6.0f);
            }
            return runAction("AniStgAtk5");
        case 11: return runAction("AniStgSupport1") && actionTimer <= 0.0f;
        case 12: return runAction("AniStgChange1");
        case 13:
            if (stateEntered) {
                setPosition(swapPosition.getX(), swapPosition.getY(), swapPosition.getZ());
            }
            return runAction("AniStgChange2");
        default: return false;
    }
}

void ChrBoss_Brisa::think(float, PlayState& play) {
    if (state == READY) {
        phase = kQuarterTurnBack;
        actionTimer = 3.0f;
        setState(IDLE);
        return;
    }
    if (state == 12) {
        setState(13);
        return;
    }
    clearChoices();
    const float r = hpRatio();
    bool support = false;
    if (fieldId() == play.specialBossId) {
        addChoice(11, 1);
        support = true;
    } else if (!joined) {
        joined = true;
        addChoice(12, 1);
    } else if (r <= 0.5f && !halfDone) {
        halfDone = true;
        retreatPending = true;
        addChoice(9, 1);
    } else if (r <= 0.25f && !quarterDone) {
        quarterDone = true;
        addChoice(9, 1);
    } else if (r > 0.25f) {
        if (restDue()) {
            addChoice(IDLE, 1);
        } else if (!firstDone) {
            firstDone = true;
            addChoice(6, 1);
        } else if (!recentlyIn(8)) {
            addChoice(8, 1);
        } else {
            addChoice(6, recentWeight(6, 3));
            addChoice(10, recentWeight(10, 1));
        }
    } else if (restDue()) {
        addChoice(IDLE, 1);
    } else if (!recentlyIn(8)) {
        addChoice(8, 1);
    } else {
        addChoice(6, recentWeight(6, 2));
        addChoice(10, recentWeight(10, 2));
    }
    decide(play, 1.5f, 2.0f);
    if (support) {
        actionTimer = supportTime(play);
    }
}

void ChrBoss_Brisa::die(PlayState& play) {
    ChrBoss::die(play);
    if (partner != nullptr) {
        partner->die(play);
        partner->removeShield(true);
    }
}

// ---- Kolta ----

ChrBoss_Kolta::ChrBoss_Kolta() {
    appearPosition = Vector3(0.0f, -1.5f, 18.0f);
    rangeX = 7.0f;
    useAppearPosition = true;
    phase = 0.0f;
    changeThread = new ScriptScnThread();
}

ChrBoss_Kolta::~ChrBoss_Kolta() {
    stopHandle(flyEffect, true);
    delete changeThread;
    changeThread = nullptr;
}

void ChrBoss_Kolta::setUp() {
    takeShadowObject();
    flyEffect = makeHandle(playEffect(kFlyEffect, nullptr, nullptr, 1.0f, nullptr, 0, -1));
}

void ChrBoss_Kolta::playBreakVoice() { playBossVoice(25907); }

void ChrBoss_Kolta::update(float dt, bool playing, PlayState& play, Zizuz::PArray<Chr*>& chars) {
    Chr::update(dt, playing, play, chars);
    if (!changeRequested && (flags & kHalfGuardCaught) != 0) {
        if (charWork != nullptr) {
            charWork->setObjectFlags(charWork->getObjectFlags() | 0x80u);
        }
        changeRequested = true;
        appearPosition = Vector3(6.0f, 1.04f, 40.0f);
        rangeX = 10.0f;
    }
    updateAttachments(&flyEffect, !changeRequested && state != 8 && state != 9);
}

bool ChrBoss_Kolta::updateAction(float dt, PlayState& play) {
    ChrBoss::updateAction(dt, play);
    if (charWork == nullptr) {
        return false;
    }
    static constexpr Hover kHover = {3.0f, 0.25f, 1.2f, 1.0f, 4.0f};
    switch (state) {
        case READY: return true;
        case IDLE:
            if (applyShortcuts(ChrBoss_Brisa::kShortcuts, std::size(ChrBoss_Brisa::kShortcuts), &letterKeyHeld)) {
                return false;
            }
            stateEntered = false;
            if (!changeRequested) {
                hover(dt, play, kHover);
            }
            return actionTimer <= 0.0f;
        case 6:
            if (!changeRequested) {
                hover(dt, play, kHover);
            }
            return runAction("AniStgAtk1");
        case 7: return runAction("AniStgAtk2");
        case 8:
            if (stateEntered) {
                writePlace(*this, position.getY() + 2.5f);
            }
            return runAction("AniStgAtk3");
        case 9:
            if (stateEntered) {
                writePlace(*this, position.getY() + 1.2f);
            }
            return runAction("AniStgAtk4");
        case 10:
            if (stateEntered) {
                writePlace(*this, -5.5f);
            }
            return runAction("AniStgAtk5");
        case 11:
            if (stateEntered) {
                writePlace(*this, position.getY() + 1.2f);
            }
            return runAction("AniStgSupport1") && actionTimer <= 0.0f;
        case 12: return runAction("AniStgChange1");
        case 13:
            if (stateEntered) {
                setPosition(appearPosition.getX(), appearPosition.getY(), appearPosition.getZ());
            }
            return runAction("AniStgChange2");
        case 14:
            if (stateEntered) {
                stateEntered = false;
                if (play.script != nullptr && changeThread != nullptr) {
                    (void)startScriptFunction(play.script, changeThread, changeScriptFunction, true, true, true, true);
                }
                return false;
            }
            return changeThread == nullptr || !changeThread->isRunning();
        default: return false;
    }
}

void ChrBoss_Kolta::think(float, PlayState& play) {
    switch (state) {
        case READY:
            phase = kQuarterTurnBack;
            actionTimer = 3.0f;
            setState(IDLE);
            return;
        case 12: setState(13); return;
        case 14: setState(12); return;
        default: break;
    }
    clearChoices();
    const float r = hpRatio();
    bool support = false;
    if (changeRequested && !changeRun) {
        changeRun = true;
        addChoice(14, 1);
    } else if (fieldId() == play.specialBossId) {
        addChoice(11, 1);
        support = true;
    } else if (r <= 0.875f && !steps[0]) {
        steps[0] = true;
        addChoice(7, 1);
    } else if (r <= 0.625f && !steps[1]) {
        steps[1] = true;
        addChoice(7, 1);
    } else if (r > 0.75f) {
        if (restDue()) {
            addChoice(IDLE, 1);
        } else if (!firstDone) {
            firstDone = true;
            addChoice(6, 1);
        } else if (!recentlyIn(8)) {
            addChoice(8, 1);
        } else {
            addChoice(6, recentWeight(6, 3));
            addChoice(10, recentWeight(10, 1));
        }
    } else if (restDue()) {
        addChoice(IDLE, 1);
    } else if (!recentlyIn(7)) {
        addChoice(7, 1);
    } else {
        addChoice(6, recentWeight(6, 1));
        addChoice(10, recentWeight(10, 2));
        addChoice(8, recentWeight(8, 4));
    }
    decide(play, 1.5f, 2.0f);
    if (support) {
        actionTimer = supportTime(play);
    }
}

void ChrBoss_Kolta::die(PlayState& play) {
    setVarPlace(2, 6.0f);
    setVarPlace(3, 1.04f);
    setVarPlace(4, 40.0f);
    ChrBoss::die(play);
}

}  // namespace Mg16
