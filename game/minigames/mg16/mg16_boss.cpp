// What every stage shooter boss shares: the free movement with its seeking
// axes and side bounds, the appearance and the dying states, the state
// history and the weighted choices, the hit-point steps with their flash,
// and the common death.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"
#include "game/minigames/mg16/mg16_effect_handle.h"
#include "game/minigames/mg16/mg16_world.h"
#include "game/minigames/mg16/mg16_chr.h"
#include "game/minigames/mg16/mg16_play_state.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"

namespace Mg16 {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

ChrBoss::~ChrBoss() {
    (void)stateHistory.reset();
    clearChoices();
}

// Makes next the current state and puts it at the front of stateHistory, newest first. The array
// grows by one slot until it holds kHistory entries, and after that the oldest entry falls off the
// end. With a history of 4, 6 and a next of 7, the push gives 4, 6, 7, the shift gives 4, 4, 6 and
// the last store gives 7, 4, 6.
void ChrBoss::setState(std::uint32_t next) {
    state = next;
    if (stateHistory.count() < kHistory) {
        (void)stateHistory.pushBack(next);
    }
    // This has to run from the back to the front, because going forwards would copy the first
    // entry over all the others.
    for (std::uint32_t n = stateHistory.count() - 1; n > 0; --n) {
        stateHistory[n] = stateHistory[n - 1];
    }
    if (stateHistory.count() != 0) {
        stateHistory[0] = next;
    }
    // Tells runAction and the set-up blocks of the boss classes that this is the first tick of the
    // state.
    stateEntered = true;
}

// The ids and weights are parallel arrays, so both are pushed together. A weight of zero adds
// nothing, which lets callers pass a computed recentWeight without testing it.
void ChrBoss::addChoice(std::uint32_t id, std::uint32_t weight) {
    if (weight == 0) {
        return;
    }
    (void)choiceIds.pushBack(id);
    (void)choiceWeights.pushBack(weight);
}

void ChrBoss::clearChoices() {
    (void)choiceIds.reset();
    (void)choiceWeights.reset();
}

// Draws an id with a chance in proportion to its weight. With weights 3 and 1 the draw n is 0 to
// 3: the values 0 to 2 take the first id and 3 takes the second. When there is nothing to draw
// from, it returns false and leaves id untouched.
bool ChrBoss::pickChoice(std::uint32_t& id) const {
    // The sum is 64 bits wide so that adding 32-bit weights does not wrap.
    std::uint64_t total = 0;
    for (std::uint32_t w : choiceWeights) {
        total += w;
    }
    if (choiceIds.count() == 0 || total == 0) {
        return false;
    }
    const std::uint64_t n = randomUint() % total;
    std::uint64_t sum = 0;
    for (std::uint32_t k = 0; k < choiceIds.count(); ++k) {
        sum += choiceWeights[k];
        if (sum > n) {
            id = choiceIds[k];
            return true;
        }
    }
    return false;
}

// Counts how few of the last window states were id: the result is the window, capped at kHistory,
// less the matches. A history that is still shorter than the window counts its absent entries as
// not matching, so an unused state scores the full window.
std::int32_t ChrBoss::freshness(std::uint32_t id, std::int32_t window) const {
    const std::int32_t w = std::min(window, static_cast<std::int32_t>(kHistory));
    std::int32_t seen = 0;
    for (std::int32_t n = 0; n < w && n < static_cast<std::int32_t>(stateHistory.count()); ++n) {
        seen += stateHistory[static_cast<std::uint32_t>(n)] == id ? 1 : 0;
    }
    return w - seen;
}

float ChrBoss::hpRatio() const {
    // Guards the division; a boss without maximum hit points counts as empty.
    if (maxHp <= 0) {
        return 0.0f;
    }
    return std::clamp(static_cast<float>(hp) / static_cast<float>(maxHp), 0.0f, 1.0f);
}

// Marks the bounds at 12.5, 25 and so on up to 87.5 percent, one bit each, and reports whether a
// new one was reached. Several bounds passed in one hit give a single true: a fall from 100 to 60
// percent sets bits 4, 5 and 6 at once. The bits are not cleared here, so regained hit points do
// not arm a bound again.
bool ChrBoss::checkHpThresholds() {
    const float percent = hpRatio() * 100.0f;
    bool crossed = false;
    for (std::uint32_t i = 0; i < 7; ++i) {
        const float bound = 12.5f * static_cast<float>(i + 1);
        const auto bit = static_cast<std::uint8_t>(1u << i);
        // The quarter percent of slack makes a bound count slightly early: 62.6 percent already
        // reaches the one at 62.5.
        if (bound + 0.25f >= percent && (thresholdBits & bit) == 0) {
            thresholdBits = static_cast<std::uint8_t>(thresholdBits | bit);
            crossed = true;
        }
    }
    return crossed;
}

void ChrBoss::playAction(const char* function) {
    if (charWork != nullptr) {
        (void)charWork->play_ani(kActionThread, function, true, true, true, 0.0f, 1.0f, 0.0f, 0);
    }
}

bool ChrBoss::actionRunning() const {
    return charWork != nullptr && charWork->isScriptThreadRunning(kActionThread);
}

// Scripts hold places as whole thousandths, so 1.5 is stored as 1500. Values too large for the
// integer stop at its ends.
void ChrBoss::setVarPlace(std::uint32_t n, float value) {
    KX3Script* script = charWork != nullptr ? charWork->getAniScript() : nullptr;
    if (script != nullptr) {
        script->setVar(n, FMath::toInt32Saturated(static_cast<double>(value) * 1000.0));
    }
}

// Runs one scripted action for the length of a state. The first call after setState starts the
// script and returns false; later calls return true once its thread has ended, and act then lets
// the boss think. It clears stateEntered, so a state's own set-up must come before this call.
bool ChrBoss::runAction(const char* function) {
    if (stateEntered) {
        stateEntered = false;
        playAction(function);
        return false;
    }
    return !actionRunning();
}

// Takes at most one step per call, the first in table order that is due and not yet taken. A boss
// that drops past several bounds in one blow therefore works them off over its next decisions.
bool ChrBoss::takeHealthStep(const HealthStep* steps, bool* const* taken, std::uint32_t count) {
    const float r = hpRatio();
    for (std::uint32_t k = 0; k < count; ++k) {
        if (r <= steps[k].bound && !*taken[k]) {
            *taken[k] = true;
            addChoice(steps[k].choice, 1);
            return true;
        }
    }
    return false;
}

// Puts the boss back on the anchor, drops the display offsets at once and gives the script the
// same place in variables 2 to 4.
void ChrBoss::returnToAnchor() {
    setPosition(anchorPosition.getX(), anchorPosition.getY(), anchorPosition.getZ());
    offsetX.set(0.0f, 0.0f, 0);
    offsetY.set(0.0f, 0.0f, 0);
    setVarPlace(2, anchorPosition.getX());
    setVarPlace(3, anchorPosition.getY());
    setVarPlace(4, anchorPosition.getZ());
}

// Returns the companion if it can be launched now, otherwise null. The slot is filled by a search
// on the field id the first time and kept afterwards. One that was sent out is refused while it
// still has hit points; when they reach 0, its out flag is cleared and it may go again. The caller
// sets the flag after the launch.
Chr* ChrBoss::readyCompanion(Chr*& slot, bool& out, std::uint16_t fieldId, Zizuz::PArray<Chr*>& chars) {
    if (slot == nullptr) {
        for (Chr* c : chars) {
            if (c != nullptr && c->fieldId() == fieldId) {
                slot = c;
            }
        }
    }
    Chr* c = slot;
    // A companion no character carries cannot be launched.
    if (c == nullptr || c->charWork == nullptr) {
        return nullptr;
    }
    if (out) {
        if (c->hp != 0) {
            return nullptr;
        }
        out = false;
    }
    c->stopMotion();
    // The old action is cleared first, so the caller's launch starts on a fresh thread.
    if (ScriptScnThread* thread = c->charWork->getScriptThread(kActionThread)) {
        thread->init();
    }
    return c;
}

// Handles every held key in table order, not just the first, and tells the caller whether there
// was one, so that it can skip the rest of its idle tick.
bool ChrBoss::applyShortcuts(const Shortcut* keys, std::uint32_t count, KeyQuery held) {
    bool any = false;
    for (std::uint32_t n = 0; n < count; ++n) {
        if (held(keys[n].key)) {
            onShortcut(keys[n].state);
            any = true;
        }
    }
    return any;
}

// Looks through the whole history, while recentWeight looks at no more than the last four entries.
bool ChrBoss::recentlyIn(std::uint32_t s) const {
    for (std::uint32_t n = 0; n < stateHistory.count() && n < kHistory; ++n) {
        if (stateHistory[n] == s) {
            return true;
        }
    }
    return false;
}

// Lowers the weight of an attack that was used lately. Among the last four states, rests included,
// no use gives 2k, one use gives k, and two or more give 0, which addChoice drops.
std::uint32_t ChrBoss::recentWeight(std::uint32_t s, std::uint32_t k) const {
    return k * static_cast<std::uint32_t>(std::max(2, freshness(s, 4)) - 2);
}

// Makes rests alternate with attacks: one is due unless the newest state is already IDLE.
bool ChrBoss::restDue() const { return stateHistory.count() == 0 || stateHistory[0] != IDLE; }

// Enters the drawn state, or rests when no choice was added. A rest lasts a random time between
// the two bounds plus 0.8 for each difficulty step below 3: with bounds 1.0 and 1.5 on difficulty
// 1 that is 2.6 to 3.1.
void ChrBoss::decide(const PlayState& play, float restMin, float restMax) {
    std::uint32_t next = IDLE;
    if (!pickChoice(next)) {
        next = IDLE;
    }
    setState(next);
    if (next == IDLE) {
        actionTimer = randomFloatRange(restMin, restMax) + static_cast<float>(3 - play.difficulty) * 0.8f;
    }
}

void ChrBoss::hover(float dt, const PlayState& play, const Hover& h) {
    maxSpeed = h.speed;
    const float d = play.player() != nullptr ? position.getX() - play.player()->position.getX() : 0.0f;
    // The sign looks reversed but is not: act subtracts the x velocity, so a positive acceleration
    // moves a boss with a greater x than the player down towards him. Inside the dead zone there
    // is no acceleration.
    acceleration = Vector3(d > h.deadZone ? h.accel : d < -h.deadZone ? -h.accel : 0.0f, 0.0f, 0.0f);
    seekY = seekZ = true;
    phase += dt * h.rate;
    if (phase > kTurn) {
        phase = 0.0f;
    }
    const float sine = std::sin(phase);
    // Height swings around the appearance height, and depth runs from the appearance depth to 6
    // beyond it.
    seekTarget = Vector3(seekTarget.getX(), appearPosition.getY() + h.amplitude * sine,
                         appearPosition.getZ() + 3.0f + 3.0f * sine);
}

void ChrBoss::takeShadowObject() {
    FieldMap* field = currentField();
    if (field == nullptr) {
        return;
    }
    for (ObjectWork* object : field->getMapObjectList()) {
        const char* name = object != nullptr ? object->getName() : nullptr;
        // Compares only the first ten characters, so names with a suffix match too. The first
        // match is kept for updateAttachments; all matches get option 1, the value used there
        // while the character is not visible.
        if (name != nullptr && std::strncmp(name, "chr_shadow", 10) == 0) {
            if (shadowObject == nullptr) {
                shadowObject = object;
            }
            object->setOption1(1);
        }
    }
}

// Keeps the effect and the shadow with the character. The shown flag affects the effect only; the
// shadow depends on the character's visibility alone.
void ChrBoss::updateAttachments(EffectHandle* effect, bool shown) {
    if (charWork == nullptr) {
        return;
    }
    const bool visible = !charWork->hasFlags(CharWork::kFlagInactive | CharWork::kFlagHidden);
    const float a = charWork->getColor().current.getW();
    if (effect != nullptr && isValid(*effect)) {
        EffectPlayWork& work = *effect->work;
        const Vector4 colour(1.0f, 1.0f, 1.0f, visible && shown ? a : 0.0f);
        // Start, target and current all get the same colour with no duration, so no running fade
        // can pull the effect away from the character's alpha.
        work.colour.start = work.colour.target = work.colour.current = colour;
        work.colour.duration = work.colour.elapsed = 0.0f;
        if (visible && shown) {
            work.setPosition(charWork->getPosition() + charWork->m_positionOffset.current);
        }
    }
    if (shadowObject != nullptr) {
        if (!visible) {
            shadowObject->setOption1(1);
        } else {
            shadowObject->setOption1(0);
            shadowObject->setScale(Vector3(2.2f, 2.2f, 2.2f));
            shadowObject->ObjectBase::setPosition(charWork->getPosition());
            shadowObject->setColor(Vector4(1.0f, 1.0f, 1.0f, a), 0.0f, 0);
        }
    }
}

// One tick of the boss: action first, then a new decision if the action has ended, then movement.
// The action step comes before the hit-point test, so that a boss at 0 can still go through DYING
// to DEAD.
void ChrBoss::act(float dt, bool playing, PlayState& play) {
    if (charWork == nullptr) {
        return;
    }
    if (playing && updateAction(dt, play)) {
        think(dt, play);
    }
    updateShadowEffect(play);
    if (hp == 0) {
        return;
    }
    updateDisplayOffset(dt);
    if (!canMove()) {
        return;
    }
    velocity = velocity + acceleration * dt;
    const float length = Zizuz::Math::length(velocity);
    if (maxSpeed > 0.0f && length > maxSpeed) {
        velocity = velocity * (maxSpeed / length);
    }
    // A seeking axis ignores the velocity and closes 0.3 of its gap per second, limited to this
    // step. With a gap of 10, a maxSpeed of 5 and a dt of 0.02 it wants 0.06, within the step of
    // 0.1.
    const float step = maxSpeed * dt;
    const auto seek = [&](bool on, float target, float at, float moved) {
        return on ? at + std::clamp((target - at) * 0.3f * dt, -step, step) : moved;
    };
    float x = seek(seekX, seekTarget.getX(), position.getX(), position.getX() - velocity.getX() * dt);
    const float y = seek(seekY, seekTarget.getY(), position.getY(), position.getY() + velocity.getY() * dt);
    const float z = seek(seekZ, seekTarget.getZ(), position.getZ(), position.getZ() + velocity.getZ() * dt);
    if (x < -rangeX) {
        velocity = velocity * (0.8f * dt);
        x = -rangeX;
    }
    if (x > rangeX) {
        velocity = velocity * (0.8f * dt);
        x = rangeX;
    }
    prevPosition = position;
    setPosition(x, y, z);
}

// The part of the state machine that the bosses share. It returns false throughout, so leaving a
// state for a decision is up to the boss classes, which call this first and then switch on the
// state it left.
bool ChrBoss::updateAction(float dt, PlayState& play) {
    if (charWork == nullptr) {
        return false;
    }
    if (actionTimer > 0.0f) {
        actionTimer = std::max(0.0f, actionTimer - dt);
    }
    if (isScripted()) {
        // Turned off for scripted movement; the idle movements switch their own axes on again each
        // tick.
        seekX = seekY = seekZ = false;
    }
    switch (state) {
        case WAITING: {
            const std::uint16_t id = charWork->getId();
            if (play.bossRequest == 0 || (id != play.bossRequestValue && id != play.specialBossId)) {
                break;
            }
            charWork->setScriptValue9(0);
            setOnStage(true);
            charWork->setColor(Vector4(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, 0);
            Vector3 at = charWork->getPosition();
            if (useAppearPosition) {
                at = appearPosition;
                setPosition(at.getX(), at.getY(), at.getZ());
            }
            // Variables 2 to 4 and 6 to 8 both receive the starting place, with 180 between them
            // in variable 5. They are set before the script starts.
            for (std::uint32_t n : {2u, 6u}) {
                setVarPlace(n, at.getX());
                setVarPlace(n + 1, at.getY());
                setVarPlace(n + 2, at.getZ());
            }
            setVarPlace(5, 180.0f);
            playAction("AniStgAppear");
            setState(APPEARING);
            break;
        }
        case APPEARING:
            if (!actionRunning()) {
                actionTimer = 0.0f;
                // A boss class sees READY in this same tick and returns true, so its first
                // decision follows at once.
                setState(READY);
            }
            break;
        case DYING:
            if (stateEntered) {
                stateEntered = false;
            } else if (!actionRunning()) {
                setPosition(anchorPosition.getX(), anchorPosition.getY(), anchorPosition.getZ());
                setState(DEAD);
            }
            break;
        default:
            break;
    }
    return false;
}

// Flashes the boss according to hpRatio, so hp must already be lowered. Reaching a new bound gives
// the long flash with voice and sound.
bool ChrBoss::onDamage(std::int32_t) {
    const bool crossed = checkHpThresholds();
    if (charWork == nullptr) {
        return crossed;
    }
    if (crossed) {
        playBreakVoice();
        charWork->setAddColor(Vector3(1.0f, 1.0f, 0.5f), 0.0f, 0);
        charWork->setAddColor(Vector3(0.0f, 0.0f, 0.0f), 1.2f, 1);
        if (KX3App* app = getApp()) {
            (void)app->playSe(4105, 1.0f);
        }
    } else if (charWork->getAddColor().elapsed == charWork->getAddColor().duration) {
        charWork->setAddColor(Vector3(0.6f, 0.25f, 0.15f), 0.0f, 0);
        charWork->setAddColor(Vector3(0.0f, 0.0f, 0.0f), 0.25f, 1);
    }
    return crossed;
}

// Split in two so that a boss can change the anchor and the script variables after the first half
// and before the second starts the death script.
void ChrBoss::die(PlayState&) {
    beginDeath(true);
    endDeath(true);
}

void ChrBoss::beginDeath(bool easeOffsets) {
    if (charWork == nullptr) {
        return;
    }
    stopMotion();
    if (ScriptScnThread* thread = charWork->getScriptThread(kActionThread)) {
        thread->init();
    }
    if (easeOffsets) {
        offsetX.set(0.0f, 1.0f, 0);
        offsetY.set(0.0f, 1.0f, 0);
    }
    // Written directly and not through setState, so dying does not enter the history and
    // stateEntered keeps its value.
    state = DYING;
    // The DYING state puts the boss back here when the death script has ended.
    anchorPosition = position;
}

void ChrBoss::endDeath(bool withEffect) {
    if (charWork == nullptr) {
        return;
    }
    playAction("AniStgDead");
    KX3App* app = getApp();
    if (app != nullptr) {
        app->endScreenEffect(0.0f);
    }
    charWork->setAddColor(Vector3(1.0f, 0.0f, 0.0f), 0.0f, 0);
    charWork->setAddColor(Vector3(0.0f, 0.0f, 0.0f), 1.5f, 1);
    if (app != nullptr) {
        (void)app->playSe(4067, 1.0f);
    }
    if (!withEffect) {
        return;
    }
    Vector3 at = charWork->getPosition();
    Zizuz::Math::Matrix4 m;
    // The effect sits on the centre node when its matrix can be had, otherwise on the character's
    // position.
    if (charWork->getCenterNode() != nullptr && CharWork::nodeWorldMatrix(charWork->getCenterNode(), m)) {
        at = m.getTranslation();
    }
    (void)playEffect(kDeadEffect, &at, nullptr, (chara != nullptr ? chara->scale : 1.0f) * 0.3f, nullptr, 0, -1);
}

}  // namespace Mg16
