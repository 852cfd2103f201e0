/*
 * Simulates an inflatable towed behind a boat, with two riders who fall off when it leans too far
 * for too long. update steps the state stack, and the state handlers call motionStep, which turns
 * displacement into momentum and sideways speed into roll. steer runs before it in the tow state
 * and feeds it through impulse and rollVelocity. overLimitTime links the parts: limitHandling
 * raises it, stateTow compares it with the capsize time, and endWarning or resetBehindBoat clears
 * it. The models and the boat have to be set first, as motionStep returns without them.
 */
#include "game/minigames/boat/mg12_banana.h"

#include <algorithm>
#include <cmath>

#include "framework/core/text_helpers.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/boat/mg12_boat.h"
#include "game/script/script_thread.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace Mg12 {
namespace {

// One step at 60 per second; the damping factors in motionStep are given per such step.
constexpr float kFrame = 0.016666668f;
// 15 degrees, the roll past which the second rider leans.
constexpr float kRiderLean = 0.2617994f;

float lengthSq(const Vector3& v) { return Zizuz::Math::dot(v, v); }

Vector3 transformed(const CharWork* model, const Vector3& local) {
    Matrix4 m;
    model->getWorldMatrix(m);
    const Vector4 p = m * Vector4(local, 1.0f);
    return p.getXYZ();
}

// steer asks for a pose on every call, so a clip that already runs is left alone; otherwise it
// would restart each time and never get past its beginning.
void pose(CharWork* rider, const char* function, float blend) {
    if (rider == nullptr || rider->isAniFunctionRunning(0, function) || rider->isSlotFinished(0)) {
        return;
    }
    (void)rider->play_ani(0, function, false, false, true, blend, 1.0f, 0.0f, 0);
}

}  // namespace

Banana::Banana(CourseHost* owner) : host(owner), states(this, kDrift) {
    states.setState(kDrift, &stateDrift);
    states.setState(kTow, &stateTow);
    states.setState(kCapsize, &stateCapsize);
    states.setState(kSubmerged, &stateSubmerged);
    // Starting values only: useDifficulty overwrites the whole struct.
    difficulty.steeringGain = 0.05f;
    difficulty.rollCoupling = 0.01f;
    difficulty.capsizeTime = 2.0f;
}

void Banana::createModels(FieldMap& field, CharWork* first, CharWork* second, Boat* towingBoat) {
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    const Vector3 one(1.0f, 1.0f, 1.0f);
    CharWork* floatModel =
        field.createChara("C_CHR981", "BANANA", kFloatId, zero, zero, one, 1.6f, 0.5f, 0, 1, 3, 8, true, 0, false);
    CharWork* ropeModel =
        field.createChara("C_CHR982", "ROPE", kRopeId, zero, zero, one, 1.6f, 0.5f, 0, 1, 3, 8, true, 0, false);
    // A failure is logged but doesn't stop the setup. The null pointer is stored, and motionStep
    // and updateRope return early on it.
    if (floatModel == nullptr || ropeModel == nullptr) {
        frameworkLog(1, "Mg12::Banana: the float or its rope could not be made\n");
    }
    useModels(floatModel, ropeModel, first, second, towingBoat);
}

void Banana::useModels(CharWork* floatModel, CharWork* ropeModel, CharWork* first, CharWork* second,
                       Boat* towingBoat) {
    model = floatModel;
    rope = ropeModel;
    rider1 = first;
    rider2 = second;
    boat = towingBoat;
    prepareModel(model);
    prepareModel(rope);
    // Both wakes start at alpha 0 and are kept as handles; update then crossfades them by speed
    // instead of starting and stopping effects.
    if (host != nullptr) {
        const Vector3 at = model != nullptr ? model->getPosition() : Vector3(0.0f, 0.0f, 0.0f);
        wakeA = host->playEffect(kEffectWakeSlow, at, 1.0f, 0.0f);
        wakeB = host->playEffect(kEffectWakeFast, at, 1.0f, 0.0f);
    }
}

bool Banana::boatMoves() const { return boat != nullptr && boat->isMoving(); }

// Speed 5.75 gives 4.25 / 8.5 = 0.5, so 5 drips. Rounding up means that speed 2 (0.59) still gives
// one.
std::int32_t Banana::dripCount(float speed) {
    if (!(speed > 1.5f)) {
        return 0;
    }
    const float m = std::ceil(std::min(1.0f, (speed - 1.5f) / 8.5f) * 10.0f);
    return m > 0.0f ? static_cast<std::int32_t>(m) : 0;
}

// The two alphas add up to 1: speed 1 gives fast 0.25 and slow 0.75, and from speed 2 on only the
// fast wake shows.
void Banana::wakeAlphas(float speed, float& slow, float& fast) {
    fast = std::min(1.0f, 0.25f * speed * speed);
    slow = 1.0f - fast;
}

void Banana::update(float dt) {
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (!(dt > 0.0f)) {
        return;
    }
    states.step(dt);
    // Once stateCapsize has set bubbles, the wakes are left alone, or the fades below would undo
    // its fade to zero. The test follows states.step, so it already holds in the step that starts
    // the capsize.
    if (bubbles != nullptr || model == nullptr || host == nullptr) {
        return;
    }
    float slow = 0.0f;
    float fast = 0.0f;
    wakeAlphas(Zizuz::Math::length(momentum), slow, fast);
    // The wakes keep a fixed height, so they don't bob with the float.
    const Vector3 at(model->getPosition().getX(), -2.4f, model->getPosition().getZ());
    const float yaw = model->getRotation().getY();
    host->placeEffect(wakeA, at, yaw);
    host->placeEffect(wakeB, at, yaw);
    host->fadeEffect(wakeA, slow, 0.0f);
    host->fadeEffect(wakeB, fast, 0.0f);
}

// Drifting runs the full motion, rope and roll included, but reads no stick, emits no drips and
// requests no capsize.
void Banana::stateDrift(Banana& b, float dt) { b.motionStep(dt); }

void Banana::stateTow(Banana& b, float dt) {
    // frames() is 0 in the first step of a state, so the sound starts once per tow.
    if (b.states.frames() == 0 && b.host != nullptr && b.model != nullptr) {
        const Vector3 at = b.model->getPosition();
        b.host->playSe(kRushSe, &at, b.model);
    }
    if (b.steeringOn) {
        b.steer(dt);
    }
    b.motionStep(dt);
    b.emitDrips(dt);
    // Tested after motionStep, which may have raised overLimitTime or cleared it through
    // endWarning. With a capsizeTime of 2, exactly 2 seconds isn't yet enough.
    if (b.overLimitTime > b.difficulty.capsizeTime) {
        b.states.request(kCapsize);
    }
}

void Banana::stateCapsize(Banana& b, float dt) {
    CourseHost* host = b.host;
    if (b.states.frames() == 0) {
        b.steeringOn = false;
        if (host != nullptr) {
            if (b.rider1 != nullptr) {
                (void)host->playEffect(kEffectSplash, b.rider1->getPosition(), 2.0f, 1.0f);
            }
            host->stopEffect(b.spray);
            b.spray = nullptr;
            // Only the second rider's splash is remembered: its end is what ends this state.
            b.capsizeSplash = b.rider2 != nullptr ? host->playEffect(kEffectSplash, b.rider2->getPosition(), 2.0f, 1.0f)
                                                  : nullptr;
        }
        b.unseatRiders();
        // Has to follow unseatRiders, which sets the riders' alpha to 1; the other way round they
        // would stay visible.
        for (CharWork* rider : {b.rider1, b.rider2}) {
            if (rider != nullptr) {
                rider->setRotation(Vector3(0.0f, 0.0f, 0.0f));
                rider->setColor(Vector4(1.0f, 1.0f, 1.0f, 0.0f), 0.0f, 0);
            }
        }
        if (host != nullptr) {
            const Vector3 at = b.model != nullptr ? b.model->getPosition() : Vector3(0.0f, 0.0f, 0.0f);
            b.bubbles = host->playEffect(kEffectBubbles, at, 1.0f, 1.0f);
            host->fadeEffect(b.wakeA, 0.0f, 0.05f);
            host->fadeEffect(b.wakeB, 0.0f, 0.05f);
            host->vibrate(0.5f, 0.5f, 0.2f);
            host->stopSe(kRushSe);
            host->playSe(kSplashSe, nullptr, nullptr);
        }
        if (b.warning != nullptr) {
            b.warning->side = 0;
        }
    }
    if (host != nullptr && b.bubbles != nullptr && b.model != nullptr) {
        host->placeEffect(b.bubbles, b.model->getPosition(), 0.0f);
    }
    // Motion goes on during the capsize: while the boat moves and overLimitTime is past the
    // capsize time, motionStep drives the roll on towards 90 degrees.
    b.motionStep(dt);
    // A splash that never started has nothing to wait for: it counts as ended.
    if (b.capsizeSplash == nullptr || host == nullptr || !host->isEffectPlaying(b.capsizeSplash)) {
        b.capsizeSplash = nullptr;
        b.states.request(kSubmerged);
    }
}

// Nothing moves until the summed time exceeds kStillSeconds; after that motionStep runs in each
// step. The handler requests no other state, so leaving this one is up to the caller.
void Banana::stateSubmerged(Banana& b, float dt) {
    if (b.states.frames() == 0) {
        b.submergedTime = 0.0f;
    }
    b.submergedTime += dt;
    if (b.submergedTime > kStillSeconds) {
        b.motionStep(dt);
    }
}

void Banana::steer(float dt) {
    float x = 0.0f;
    float y = 0.0f;
    if (host != nullptr) {
        host->stick(x, y);
    }
    // A float at rest can't be steered. The stick's y only helps to decide whether the stick is
    // moved at all.
    if (lengthSq(momentum) > 0.0f && x * x + y * y > 0.0f) {
        // The push is at right angles to the momentum: with momentum (0, 0, 10), x = 1 and a gain
        // of 0.05, impulse changes by (-0.5, 0, 0). Its length is capped at 10.
        impulse += Vector3(momentum.getZ(), 0.0f, -momentum.getX()) * (-x) * difficulty.steeringGain;
        if (lengthSq(impulse) > 100.0f) {
            impulse = Zizuz::Math::normalize(impulse) * 10.0f;
        }
        float push = 0.05f;
        // Counts as a counter-lean only while the warning runs and the stick points against the
        // roll, such as roll 0.86 with x = -1. The bonus is added before it grows, so the first
        // such step pushes with the plain 0.05.
        if (overLimitTime > 0.0f && std::fabs(roll) > kWarningEnd && x * roll < 0.0f) {
            push += counterLeanBonus;
            counterLeanBonus = std::min(counterLeanBonus + dt * difficulty.counterLeanRate, difficulty.counterLeanMax);
        } else {
            counterLeanBonus = 0.0f;
        }
        rollVelocity += x * push;
    }
    // The first rider follows the stick, the second the float's actual roll, so their poses can
    // differ.
    pose(rider1, x > 0.0f ? "AniMG12LeanRight" : x < 0.0f ? "AniMG12LeanLeft" : "AniMG12Wait", 0.25f);
    pose(rider2, roll > kRiderLean ? "AniMG12LeanRight" : roll < -kRiderLean ? "AniMG12LeanLeft" : "AniMG12Wait", 0.5f);
}

void Banana::motionStep(float dt) {
    if (model == nullptr || boat == nullptr || boat->boatModel == nullptr) {
        return;
    }
    const CharWork* boatModel = boat->boatModel;
    // The new height is built from the boat's y, not from p, so the bob written in step 9 never
    // feeds into the momentum.
    const Vector3 p = model->getPosition();
    const Vector3 q = boatModel->getPosition();
    // Used as an exponent, n keeps damping independent of the step length: a step of 1/30 s gives
    // n = 2 and an impulse factor of 0.9 * 0.9 = 0.81.
    const float n = dt / kFrame;
    // 1. Move by momentum and impulse.
    Vector3 next(p.getX() + (momentum.getX() + impulse.getX()) * dt, q.getY() + (momentum.getY() + impulse.getY()) * dt,
                 p.getZ() + (momentum.getZ() + impulse.getZ()) * dt);
    impulse *= std::pow(0.9f, n);
    // 2. The rope holds the float within its length.
    const Vector3 d = next - q;
    const float c = Zizuz::Math::length(d);
    Vector3 u0(0.0f, 0.0f, 0.0f);
    if (c > 0.0f) {
        if (c > kRopeLength) {
            // The correction is soft for small overshoots: at 30.5 only half the excess is
            // removed, leaving 30.25, while from 31 on the float is put back at exactly 30.
            const float s = std::min(1.0f, c - kRopeLength);
            next += (q + d * (kRopeLength / c) - next) * s;
        }
        // Unit vector from float to boat. It stays zero when both coincide, which avoids a
        // division by zero and makes side zero too.
        u0 = -d / c;
    }
    // 3. The rope's angle to the boat's heading is pulled back into the cone.
    const float psi = boatModel->getRotation().getY();
    const Vector3 toBoat = q - next;
    const float g = Zizuz::Math::length(toBoat);
    if (g > 0.0f) {
        const Vector3 u = toBoat / g;
        // Rounding can push the product just outside -1 to 1, where acos returns NaN; hence the
        // clamp.
        const float a = std::acos(std::clamp(u.getX() * std::sin(psi) + u.getZ() * std::cos(psi), -1.0f, 1.0f));
        const float k = boat->keepAngle;
        if (a > k) {
            // sigma keeps the float on its side of the boat. Each step removes 1% of the excess: a
            // = 1.0 with k = 0.5 becomes 0.995. Subtracting from kPi turns the angle into one seen
            // from the boat, and reusing g keeps the distance.
            const float sigma = (-std::cos(psi) * u.getX() + std::sin(psi) * u.getZ()) < 0.0f ? -1.0f : 1.0f;
            const float b = (kPi - (a + (k - a) * 0.01f)) * sigma;
            next = Vector3(q.getX() + std::sin(psi + b) * g, q.getY(), q.getZ() + std::cos(psi + b) * g);
        }
    }
    // 4. The float's own displacement builds its momentum.
    momentum += Vector3(next.getX() - p.getX(), next.getY() - q.getY(), next.getZ() - p.getZ());
    const bool moving = boatMoves();
    // Without a moving boat the float loses speed much faster: over 60 frames 0.98 alone leaves
    // about 30%, 0.93 about 1%.
    momentum *= std::pow(moving ? 0.98f : 0.93f, n);
    // 5. Sideways speed rolls the float.
    const Vector3 side(u0.getZ(), 0.0f, -u0.getX());
    float target = roll;
    const float speedSq = lengthSq(momentum);
    if (speedSq > 0.0f) {
        const float speed = std::sqrt(speedSq);
        const float lateral = Zizuz::Math::dot(momentum, side);
        const float theta = std::acos(std::clamp(Zizuz::Math::dot(u0, momentum) / speed, -1.0f, 1.0f));
        // The roll is drawn towards the angle between rope and momentum, more strongly the faster
        // the float slides sideways. With u0 (0, 0, 1), momentum (3, 0, 4), roll 0 and coupling
        // 0.01, theta is 0.64 and target becomes -0.64 * 3 * 0.01 = -0.019.
        target = roll + (theta * (lateral > 0.0f ? -1.0f : 1.0f) - roll) * std::fabs(lateral) * difficulty.rollCoupling;
    }
    // 6. Restoring.
    if (std::fabs(roll) < kRestoringBand || !moving) {
        target -= 0.2f * roll;
    }
    // 7. The roll limit, the warning and the capsize.
    if (moving) {
        // Past the capsize time the limit no longer holds the roll, which lets it go on to 90
        // degrees on the side it leans to.
        if (overLimitTime > difficulty.capsizeTime) {
            target = roll > 0.0f ? kPi / 2.0f : -kPi / 2.0f;
        } else if (std::fabs(roll) > kRollLimit) {
            roll = std::copysign(kRollLimit, roll);
            // True only in the first step over the limit, since limitHandling then raises the
            // time; popups, voice and sound therefore come once per warning.
            if (overLimitTime <= 0.0f) {
                for (CharWork* rider : {rider1, rider2}) {
                    if (rider != nullptr) {
                        rider->openPopup(kWarningPopup, Vector3(0.0f, 0.0f, 0.0f), 0.2f, 1.5f, 8);
                    }
                }
                if (warning != nullptr) {
                    warning->side = roll < 0.0f ? 1 : 2;
                }
                if (host != nullptr) {
                    if (!host->riderVoicePlaying(rider1, rider2)) {
                        host->callScript("Mg12_WarningVoice");
                    }
                    host->playSe(kWarningSe, &next, nullptr);
                }
            }
            limitHandling(dt, next, side);
        } else if (overLimitTime > 0.0f) {
            limitHandling(dt, next, side);
        }
    } else {
        // With the boat stopped the roll is merely clamped and the over-limit time doesn't
        // advance.
        roll = std::clamp(roll, -kRollLimit, kRollLimit);
    }
    // 8. Integrate the roll.
    roll += rollVelocity * dt;
    // Uses the roll already advanced above. From rest with target -0.019, this step changes only
    // rollVelocity, and the roll itself follows in the next one.
    rollVelocity = std::pow(0.998f, n) * (target - roll + rollVelocity);
    // 9. Place the float on the water, bobbing.
    model->setPosition(Vector3(next.getX(), 0.1f * std::sin(2.0f * bobPhase) + kWaterY, next.getZ()));
    bobPhase += dt;
    // The float faces the boat. Position and rotation are set before updateRope, which takes the
    // rope's end from this model's matrix.
    model->setRotation(Vector3(0.0f, std::atan2(q.getX() - next.getX(), q.getZ() - next.getZ()), roll));
    // 10.
    updateRope();
}

void Banana::limitHandling(float dt, const Vector3& next, const Vector3& side) {
    overLimitTime += dt;
    if (warning != nullptr) {
        warning->gauge = std::clamp(overLimitTime / difficulty.capsizeTime, 0.0f, 1.0f);
        if (rider2 != nullptr) {
            warning->anchor = rider2->getCenterPosition();
        }
    }
    if (host != nullptr) {
        // Without momentum no side can be chosen, so the offset e is zero and no new spray is
        // started; a running one is still moved.
        const bool still = !(lengthSq(momentum) > 0.0f);
        const Vector3 e = still ? Vector3(0.0f, 0.0f, 0.0f) : (roll > 0.0f ? side : -side);
        const Vector3 forward = model->getForwardVector();
        const Vector3 at = next - e * 0.8f - forward * 0.7f + Vector3(0.0f, 0.15f, 0.0f);
        if (!still && spray == nullptr) {
            spray = host->playEffect(kEffectSpray, at, 2.5f, 1.0f);
        }
        host->placeEffect(spray, at, std::atan2(e.getX(), e.getZ()));
        host->vibrate(0.1f, 0.5f, 0.1f);
    }
    // Tested on the roll before this step integrates it, so a recovery is noticed one step later.
    if (overLimitTime > 0.0f && std::fabs(roll) <= kWarningEnd) {
        endWarning();
    }
}

void Banana::endWarning() {
    // Zero also re-arms the announcement in motionStep for the next time the limit is passed.
    overLimitTime = 0.0f;
    closeWarningPopups();
    if (host != nullptr) {
        host->stopEffect(spray);
    }
    spray = nullptr;
    if (warning != nullptr) {
        warning->side = 0;
    }
}

void Banana::closeWarningPopups() {
    for (CharWork* rider : {rider1, rider2}) {
        if (rider != nullptr) {
            rider->closePopup(kWarningPopup, true);
        }
    }
}

void Banana::emitDrips(float dt) {
    const float speedSq = lengthSq(momentum);
    if (!(speedSq > 1.5f) || model == nullptr) {
        return;
    }
    // The step that brings the cooldown to zero or below emits nothing. At 60 steps per second,
    // 0.06 takes four steps to run out, so drips come in every fifth.
    if (dripCooldown > 0.0f) {
        dripCooldown -= dt;
        return;
    }
    const std::int32_t m = dripCount(std::sqrt(speedSq));
    const float yaw = model->getRotation().getY();
    const Vector3 heading(std::sin(yaw), 0.0f, std::cos(yaw));
    for (std::int32_t i = 0; i < m && host != nullptr; ++i) {
        const Vector3 jitter(host->randomRange(-0.25f, 0.25f), host->randomRange(0.1f, 0.2f),
                             host->randomRange(-0.25f, 0.25f));
        (void)host->playEffect(kEffectDrip, model->getPosition() + heading * 1.5f + jitter, 0.5f, 1.0f);
    }
    dripCooldown = 0.06f;
}

void Banana::updateRope() {
    if (rope == nullptr || model == nullptr || boat == nullptr || boat->boatModel == nullptr) {
        return;
    }
    // The rope runs from a point ahead of the float's centre to one behind the boat's, both given
    // in model space and so following each model's rotation.
    const Vector3 a1 = transformed(model, Vector3(0.0f, 0.25f, 1.5f));
    const Vector3 a2 = transformed(boat->boatModel, Vector3(0.0f, 0.5f, -4.5f));
    const Vector3 d = a2 - a1;
    const float l = Zizuz::Math::length(d);
    rope->setPosition(a1);
    // With both ends in one place there is no direction, so the old rotation stays. For the curve
    // below, l = 10 gives t = 0.33, 20 gives 0.17 and 30 gives 0.
    if (l > 0.0f) {
        rope->setRotation(Vector3(std::asin(std::clamp(-d.getY() / l, -1.0f, 1.0f)), std::atan2(d.getX(), d.getZ()), 0.0f));
    }
    // Slack at 10 units or less, straight at 30.
    const float t = (1.0f - std::max(0.0f, l - 10.0f) / 20.0f) * 10.0f / 30.0f;
    (void)rope->playAnimation("curve", 0.0f, 1, 0, t, t, 0.0f, 0, 0, 0, 1.0f, 0, 0, 0);
}

void Banana::seatRiders() {
    static const char* const kPoints[2] = {"Jockey1_point", "Jockey2_point"};
    CharWork* riders[2] = {rider1, rider2};
    for (int i = 0; i < 2; ++i) {
        CharWork* rider = riders[i];
        if (rider == nullptr) {
            continue;
        }
        rider->attachToParent(model, "", kPoints[i], 0);
        // Only the second rider has a script thread's end hook run and slots 1 and 2 stopped
        // before the seated pose starts.
        if (i == 1) {
            if (ScriptScnThread* thread = rider->getScriptThread(0); thread != nullptr) {
                thread->runEndHook();
            }
            rider->stopAnimation(0.0f, 1);
            rider->stopAnimation(0.0f, 2);
            rider->updateModel(0.0f);
        }
        (void)rider->play_ani(0, "AniMG12Wait", true, false, true, 0.0f, 1.0f, 0.0f, 0);
        rider->resetLook(0.0f);
        rider->resetSpringJoints();
        // Makes the riders visible again after stateCapsize set their alpha to 0.
        rider->setColor(Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
        rider->updateModel(0.0f);
    }
}

void Banana::unseatRiders() {
    for (CharWork* rider : {rider1, rider2}) {
        if (rider == nullptr) {
            continue;
        }
        ObjectBase::detachObject(rider, model);
        rider->setLookAtObject(nullptr, 1.0f, false);
        rider->setColor(Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0);
        (void)rider->play_ani(0, "AniWait", false, false, true, 0.0f, 1.0f, 0.0f, 0);
    }
    closeWarningPopups();
}

void Banana::resetBehindBoat() {
    if (model != nullptr && boat != nullptr && boat->boatModel != nullptr) {
        const CharWork* boatModel = boat->boatModel;
        const float psi = boatModel->getRotation().getY();
        const Vector3 q = boatModel->getPosition();
        // Opposite to the boat's heading: with the boat at the origin and psi 0, the float goes to
        // (0, -2.58, -30).
        const Vector3 at(q.getX() - kRopeLength * std::sin(psi), kWaterY, q.getZ() - kRopeLength * std::cos(psi));
        model->setPosition(at);
        model->setRotation(boatModel->getRotation());
        // Brings the model up to date with its new place before updateRope reads its matrix.
        model->updateModel(0.0f);
        if (host != nullptr) {
            host->placeEffect(wakeA, at, psi);
            host->placeEffect(wakeB, at, psi);
        }
        updateRope();
    }
    seatRiders();
    // Any momentum or roll left over would carry the float away from its start in the next step.
    // The state stack isn't touched, so a change of state has to be requested separately.
    momentum = impulse = Vector3(0.0f, 0.0f, 0.0f);
    roll = rollVelocity = overLimitTime = 0.0f;
    capsizeSplash = nullptr;
    if (host != nullptr) {
        host->stopEffect(spray);
        host->stopSe(kRushSe);
    }
    spray = nullptr;
    dripCooldown = bobPhase = 0.0f;
    // Steering stays off until the owner sets the flag; no method here turns it on.
    steeringOn = false;
    closeWarningPopups();
}

}  // namespace Mg12
