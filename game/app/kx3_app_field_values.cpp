// The values the field scales its time by and advances every step: the game
// speed, the slow-motion factor, the eased colours and the play timers.
#include "game/app/kx3_app.h"

namespace {

// Time scaling rests on two eased factors, game speed and slow motion, whose setters share
// easeFactor: a positive time starts an ease, any other sets the value at once. The advance
// methods then move the factors, colours and timers on by the step they are given.
void easeFactor(LerpedValue<float>& factor, float value, float time, std::int32_t curve) {
    if (time > 0.0f) {
        // A timed change runs from 1 whatever the factor was, so a new ease doesn't carry on from
        // an unfinished one.
        factor.current = 1.0f;
        factor.set(value, time, curve);
    } else {
        factor.set(value, 0.0f, factor.kind);
    }
}

}  // namespace

void KX3App::setFilterLerp(float value, bool cameraFollows, float time, std::int32_t curve) {
    m_cameraFollowsSpeed = cameraFollows ? 1 : 0;
    easeFactor(m_gameSpeed, value, time, curve);
}

void KX3App::setSlowMotion(float factor, bool cameraFollows, float seconds, std::int32_t curve) {
    m_cameraFollowsSlowMotion = cameraFollows ? 1 : 0;
    easeFactor(m_slowMotion, factor, seconds, curve);
}

void KX3App::advanceSpeedFactors(float dt) {
    (void)m_gameSpeed.update(dt);
    (void)m_slowMotion.update(dt);
}

void KX3App::advanceEasedColours(float scaledTime) {
    for (EasedColour& colour : m_easedColours) {
        if (colour.speed == 0.0f) {
            continue;
        }
        // The speed is per sixtieth of a second: 0.05 with a step of 1/60 adds 0.05, so a colour
        // takes about 20 steps.
        colour.progress += colour.speed * 60.0f * scaledTime;
        if (colour.progress > 1.0f) {
            colour.progress = 1.0f;
        }
        float t = colour.progress;
        if (colour.smooth != 0) {
            const float c = t < 0.0f ? 0.0f : t;
            // Smoothstep: a progress of 0.25 becomes 0.15625, while 0 and 1 stay as they are.
            t = c * c * (3.0f - 2.0f * c);
        }
        for (int n = 0; n < 4; ++n) {
            colour.current[n] = colour.start[n] + (colour.end[n] - colour.start[n]) * t;
        }
    }
}

void KX3App::advanceCharacterPlayTimers(float dt) {
    for (float& timer : m_characterPlayTimers) {
        timer += dt;
    }
}

void KX3App::updateVisualList(float) {}

void KX3App::updateNameVisuals(float) {}

void KX3App::updateFieldTimers(float dt, float) {
    m_screenEffectA.advance(dt);
    m_screenEffectB.advance(dt);
}
