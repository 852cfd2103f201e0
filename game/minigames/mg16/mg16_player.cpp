// The stage shooter's party characters: their movement against the soft
// bounds of the composition, the stick steering with the body's tilt, the
// roll with its burst of speed, the body nodes they pose, their hurt flash
// and voices.
#include <algorithm>
#include <cmath>

#include "framework/animation/node_handle.h"
#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_afterimage.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/mg16/mg16_chr.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_play_state.h"
#include "game/minigames/mg16/mg16_world.h"

namespace Mg16 {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 2.0f * kPi;
// The tilt limits are 22 degrees about z and 16 degrees about x.
constexpr float kTiltLimitZ = 0.38397244f;
constexpr float kTiltLimitX = 0.27925268f;

// How far the point lies past the composition's soft bounds X and Y (x
// measured inward, y outward), 0 inside them.
void overshoot(float x, float y, const PlayState& play, float& ex, float& ey) {
    // The signs follow velocity, since act() subtracts velocity x from the position but adds
    // velocity y. With both bounds at 10, x = 12 gives ex -2 and y = 12 gives ey 2.
    const float bx = play.compositionValues[14];
    const float by = play.compositionValues[15];
    ex = x > bx ? bx - x : x < -bx ? -bx - x : 0.0f;
    ey = y > by ? y - by : y < -by ? y + by : 0.0f;
}

// Moves the value toward 0 by the step without crossing it.
float towardZero(float value, float step) {
    return value > 0.0f ? std::max(0.0f, value - step) : std::min(0.0f, value + step);
}

// Zero counts as positive, which does no harm in steer(), where the result is multiplied by the
// squared stick.
float signOf(float v) { return v < 0.0f ? -1.0f : 1.0f; }

// Puts a finished ease back at 0, so a completed roll rests at 0 and not at a full turn.
void clearEase(LerpedValue<float>& ease) {
    ease.start = ease.target = ease.current = 0.0f;
    ease.duration = ease.elapsed = 0.0f;
}

// The controlled character of the play is rolling.
bool playerRolls(const PlayState& play) {
    // The cast gives null for a missing player and for a character of another class; both count as
    // not rolling.
    const auto* p = dynamic_cast<const ChrPlayer*>(play.player());
    return p != nullptr && p->isRolling();
}

}  // namespace

// The fade rests at 1, because updateFlash() overrides alpha and brightness only while it is below
// 1.
ChrPlayer::ChrPlayer() { fade.set(1.0f, 0.0f, 0); }

ChrPlayer::~ChrPlayer() {
    Chr::release();
    unbindBodyNodes();
}

void ChrPlayer::copyStateTo(Chr& other) {
    Chr::copyStateTo(other);
    // The roll is copied only when the other character is a ChrPlayer too, so a roll in progress
    // goes on there with its boost.
    if (auto* player = dynamic_cast<ChrPlayer*>(&other)) {
        player->roll = roll;
        player->rollBoost = rollBoost;
    }
}

void ChrPlayer::setRotation(float x, float y, float z) {
    rotation = Vector3(x, y, z);
    // With the first body node bound, the lean is spread over the nodes below; without it the
    // whole object turns instead.
    if (charWork != nullptr && bodyNodes[0] == nullptr) {
        charWork->ObjectBase::setRotation(rotation);
    }
    // Angles of Spine2, Hips, LeftShoulder, RightShoulder, RightArm and
    // RightForeArm; Root is bound and never posed.
    const Vector3 angles[7] = {Vector3(x, 0.0f, z),
                               Vector3(0.0f, 0.0f, 0.0f),
                               Vector3(-0.25f * x, 0.0f, -0.5f * z),
                               Vector3(0.0f, 0.0f, 0.85f * x),
                               Vector3(0.0f, 0.0f, 0.85f * x),
                               Vector3(0.0f, 0.0f, 0.0f),
                               Vector3(0.0f, -0.25f * z, -0.5f * z)};
    // Unbound entries are skipped. With x = 0.2 and z = 0, entry 0 leans 0.2, the hips counter
    // with -0.05 and the shoulders turn 0.17.
    for (std::uint32_t n = 0; n < 7; ++n) {
        if (n != 1 && bodyNodes[n] != nullptr) {
            bodyNodes[n]->setLocalTransform(Vector3(0.0f, 0.0f, 0.0f), angles[n], Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0);
        }
    }
}

// Moves the character for one frame: the eases first, then velocity, position and the pull of the
// bounds. steer() only changes velocity and tilt; the position changes here.
void ChrPlayer::act(float dt, bool playing, PlayState& play) {
    if (charWork == nullptr || dt <= 0.0f || charWork->hasFlags(CharWork::kFlagInactive) || charaKind() != 1) {
        return;
    }
    fade.update(dt);
    invulnerableTime = std::max(0.0f, invulnerableTime - dt);
    for (LerpedValue<float>* ease : {&roll, &rollBoost}) {
        ease->update(dt);
        // The exact comparison needs update() to stop elapsed at duration. An idle ease has both
        // at 0 and is cleared again without effect.
        if (ease->elapsed == ease->duration) {
            clearEase(*ease);
        }
    }
    updateDisplayOffset(dt);
    // The limit follows the controlled character's roll, not this character's own, so the rest of
    // the party may speed up along with it.
    const float limit = playerRolls(play) ? 120.0f : 40.0f;
    Vector3 v = velocity;
    if (playing) {
        v = Vector3(std::clamp(v.getX(), -limit, limit), std::clamp(v.getY(), -limit, limit),
                    std::clamp(v.getZ(), -limit, limit));
        if (Zizuz::Math::length(v) > 0.0f) {
            // The damping is per call: a speed of 40 becomes 36.8, then about 33.9. Below 0.01 it
            // snaps to zero, so the character comes to a full stop.
            v = v * 0.92f;
            if (Zizuz::Math::length(v) < 0.01f) {
                v = Vector3(0.0f, 0.0f, 0.0f);
            }
        }
        velocity = v;
    } else {
        // Outside play glide supplies the motion, and the stored velocity stays as it was.
        v = glide.update(dt);
    }
    float x = position.getX() - v.getX() * dt;
    float y = position.getY() + v.getY() * dt;
    const float z = position.getZ() + v.getZ() * dt;
    float ex = 0.0f;
    float ey = 0.0f;
    overshoot(x, y, play, ex, ey);
    // The bounds are soft: the pull grows with the overshoot, and the character may stay outside
    // for a while. At 2 units past and dt = 1/60 it comes back by about 0.33.
    if (ex != 0.0f || ey != 0.0f) {
        x += 10.0f * ex * dt;
        y -= 10.0f * ey * dt;
    }
    updateFlash(dt, playing);
    updateShadowEffect(play);
    // Must come before setPosition(), so that prevPosition and position span this frame's move.
    prevPosition = position;
    setPosition(x, y, z);
}

void ChrPlayer::updateFlash(float dt, bool apply) {
    if (fade.current < 1.0f) {
        alpha = brightness = fade.current;
        // A running fade has to reach the base's flash update even when the caller passed false.
        apply = true;
    }
    Chr::updateFlash(dt, apply);
}

void ChrPlayer::init(const MG16Chara* row, const PlayState& play) {
    Chr::init(row, play);
    // Comes after the base's init because binding does nothing without charWork and its model.
    bindBodyNodes();
}

void ChrPlayer::setOnStage(bool on) {
    Chr::setOnStage(on);
    // Leaving the stage needs only the base's part; entering also starts the wait animation and
    // resets the fade.
    if (charWork == nullptr || !on) {
        return;
    }
    (void)charWork->callAniFunction("AniAttachMagicWand", 0);
    (void)charWork->play_ani(0, "AniStgFlyWait", true, true, false, -1.0f, 1.0f, 0.0f, 0);
    fade.set(1.0f, 0.0f, 0);
}

void ChrPlayer::bindBodyNodes() {
    if (charWork == nullptr) {
        return;
    }
    charWork->clearNodeRecords();
    FDaeController* model = charWork->getModel();
    if (model == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < 7; ++n) {
        // Entries already bound are kept, so a repeated call fills only the empty ones.
        if (bodyNodes[n] == nullptr) {
            bodyNodes[n] = FDaeNodeHandle::create(*model, kBodyNodes[n]);
        }
    }
}

void ChrPlayer::unbindBodyNodes() { dropBodyNodes(); }

void ChrPlayer::playHurtVoice() {
    if (charWork == nullptr || chara == nullptr) {
        return;
    }
    // Picks one of three consecutive voices: character 10 gets 2934, 2935 or 2936. A character not
    // listed below stays silent.
    const std::uint32_t n = randomUint() % 3u;
    std::int32_t first = 0;
    switch (chara->charaId) {
        case 1: first = 5229; break;
        case 10: first = 2934; break;
        case 12: first = 3536; break;
        case 13: first = 3734; break;
        default: return;
    }
    if (KX3App* app = getApp()) {
        (void)app->playVoice(static_cast<std::uint16_t>(first + static_cast<std::int32_t>(n)), -1, 1.0f);
    }
}

bool ChrPlayer::onDamage(std::int32_t) {
    flashTime = 0.9f;
    if (charWork != nullptr) {
        // The tint is set at once and then eased back over 0.9 s, the same time as flashTime, so
        // the immediate calls must come before the timed ones. Passing alpha keeps a running fade
        // visible.
        charWork->setColor(Vector4(0.9f, 0.8f, 0.8f, alpha), 0.0f, 0);
        charWork->setAddColor(Vector3(0.6f, 0.35f, 0.15f), 0.0f, 0);
        charWork->setAddColor(Vector3(0.0f, 0.0f, 0.0f), 0.9f, 0);
        charWork->setColor(Vector4(1.0f, 1.0f, 1.0f, alpha), 0.9f, 0);
    }
    playHurtVoice();
    return false;
}

bool ChrPlayer::isIntangible() const {
    if (Chr::isIntangible()) {
        return true;
    }
    return roll.current > 0.0f && roll.current < kRollIntangibleEnd;
}

// Turns the stick into velocity and body tilt. While stick[3] is not above 0 the velocity is left
// to the damping in act() and the tilt only swings back to level.
void ChrPlayer::steer(float dt, bool controlActive, const PlayState& play, const float stick[4], float speedScale) {
    float rx = rotation.getX();
    float rz = rotation.getZ();
    // The rate in radians per second at which the tilt returns to level, a little slower under
    // control.
    const float back = controlActive ? 0.45f : 0.54f;
    if (stick[3] > 0.0f) {
        const float sx0 = stick[0];
        const float sy0 = stick[1];
        float ex = 0.0f;
        float ey = 0.0f;
        overshoot(position.getX(), position.getY(), play, ex, ey);
        float sx = sx0;
        float sy = sy0;
        if ((ex > 0.0f && sx > 0.0f) || (ex < 0.0f && sx < 0.0f)) {
            sx *= 10.0f;
        }
        if ((ey > 0.0f && sy > 0.0f) || (ey < 0.0f && sy < 0.0f)) {
            sy *= 10.0f;
        }
        sx = std::clamp(sx, -1.0f, 1.0f);
        sy = std::clamp(sy, -1.0f, 1.0f);
        float speed = chara != nullptr ? static_cast<float>(chara->moveSpeed) : 0.0f;
        speed *= speedScale;
        const bool rolling = isRolling();
        if (rolling) {
            // a is the share of the turn already done. During the first 5% a burst replaces the
            // character's own speed, falling from 950: at a = 0.01 it is 760.
            const float a = std::fabs(roll.current) / kTwoPi;
            if (a < 0.05f) {
                speed = (1.0f - a / 0.05f) * 950.0f;
            }
            // The boost factor falls from 1.57 at the start to 1 as rollBoost nears a full turn;
            // halfway it is 1.285.
            speed *= (1.0f - std::fabs(rollBoost.current) / kTwoPi) * 0.57f + 1.0f;
        }
        const float limit = rolling ? 120.0f : 40.0f;
        const float k = speed * play.compositionValues[16] * dt;
        velocity = Vector3(std::clamp(velocity.getX() + sx * k, -limit, limit),
                           std::clamp(velocity.getY() + sy * k, -limit, limit), 0.0f);
        // Squaring makes small stick moves gentle, and signOf() restores the lost sign: a full
        // stick tilts at 2.5 radians per second, a half stick at 0.625. It uses the raw stick
        // values, not those scaled for speed.
        rz += 2.5f * dt * sx0 * sx0 * signOf(sx0);
        rx -= 2.5f * dt * sy0 * sy0 * signOf(sy0);
    }
    // The clamp comes before the return, so a held tilt settles just under its limit: at dt = 1/60
    // and a rate of 0.45 it loses 0.0075.
    rz = towardZero(std::clamp(rz, -kTiltLimitZ, kTiltLimitZ), back * dt);
    rx = towardZero(std::clamp(rx, -kTiltLimitX, kTiltLimitX), back * dt);
    setRotation(rx, rotation.getY(), rz);
}

void ChrPlayer::startRoll(const float stick[4]) {
    KX3App* app = getApp();
    if (app != nullptr) {
        (void)app->playSe(6112, 1.0f);
    }
    const bool other = stick[0] < 0.0f;
    if (charWork != nullptr) {
        (void)charWork->play_ani(0, other ? "AniStgRevoluteR" : "AniStgRevolute", true, true, false, -1.0f, 1.0f,
                                 0.0f, 0);
    }
    // Starting from the current angle lets a roll begun during another go on without a jump.
    roll.start = roll.current;
    roll.target = other ? -kTwoPi : kTwoPi;
    roll.kind = 2;
    roll.duration = 0.45f;
    roll.elapsed = 0.0f;
    float c = rollBoost.current;
    // Past half a turn the boost is mirrored, so a new roll does not start with it nearly spent: 5
    // becomes about 1.28. current is written too, because steer() may read it before the next
    // update.
    if (c > kPi) {
        c = kTwoPi - c;
        rollBoost.current = c;
    }
    rollBoost.start = c;
    rollBoost.target = kTwoPi;
    rollBoost.duration = 1.35f;
    rollBoost.elapsed = 0.0f;
    rollBoost.kind = 2;
    if (app != nullptr) {
        app->startScreenEffect(1, 0.0f, 1.0f, 0.45f, 1.35f, 1.0f, fieldId(), nullptr, 0.0f, 0.0f, 0.0f);
    }
    // With the stick held the roll starts from rest and steer() supplies the burst; otherwise a
    // tenth of the old velocity remains.
    if (stick[3] > 0.0f) {
        velocity = Vector3(0.0f, 0.0f, 0.0f);
    }
    velocity = velocity * 0.1f;
    const Vector3 at(0.0f, 0.0f, 0.0f);
    (void)playEffect(2333, &at, nullptr, 1.0f, charWork, 1, -1);
    FieldMap* field = currentField();
    if (field != nullptr && field->m_afterimageMgr != nullptr) {
        afterimageReset(field->m_afterimageMgr, nullptr);
    }
}

}  // namespace Mg16
