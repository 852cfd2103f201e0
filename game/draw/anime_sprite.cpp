/*
 * Runs four independent eases over a sprite's position, angle, scale and colour. A call with a
 * duration restarts its ease from the value the field holds now, so a new target midway causes no
 * jump; a duration of 0 writes the field at once. update then carries the running eases into the
 * fields, and isAnimating uses the same test for running.
 */
#include "game/draw/anime_sprite.h"

#include "game/draw/sprite_renderer.h"

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

template <class T>
bool isRunning(const LerpedValue<T>& ease) {
    // An exact comparison, so it relies on an ease ending with elapsed equal to its duration.
    return ease.elapsed != ease.duration;
}

// Set directly to where the field stands, then eased from there; with no
// duration the value is there at once.
template <class T>
void easeFrom(LerpedValue<T>& ease, const T& now, const T& target, float duration, std::int32_t curve) {
    // The first call pins the present value as the start and the second heads from there to the
    // target.
    ease.set(now, 0.0f, ease.kind);
    if (duration != 0.0f) {
        ease.set(target, duration, curve);
    } else {
        ease.set(target, 0.0f, ease.kind);
    }
}

}  // namespace

AnimeSprite::AnimeSprite() : CustomSprite(kSpriteVertexFormat) {
    init(kSpriteVertexFormat);
    m_scaleEase.start = m_scaleEase.target = m_scaleEase.current = Vector2(1.0f, 1.0f);
    m_colourEase.set(Vector4(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, 0);
}

void AnimeSprite::moveTo(float x, float y, float duration, std::int32_t curve) {
    if (duration == 0.0f) {
        m_position[0] = x;
        m_position[1] = y;
    }
    // An immediate move keeps z, while an eased one runs z to 0.
    const Vector3 now(m_position[0], m_position[1], m_position[2]);
    easeFrom(m_moveEase, now, duration != 0.0f ? Vector3(x, y, 0.0f) : now, duration, curve);
}

void AnimeSprite::rotateTo(float angle, float duration, std::int32_t curve) {
    if (duration == 0.0f) {
        m_angle = angle;
    }
    // The angle travels in the x of a Vector2 whose y stays 0.
    easeFrom(m_angleEase, Vector2(m_angle, 0.0f), Vector2(angle, 0.0f), duration, curve);
}

void AnimeSprite::scaleTo(float x, float y, float duration, std::int32_t curve) {
    if (duration == 0.0f) {
        m_scale[0] = x;
        m_scale[1] = y;
    }
    easeFrom(m_scaleEase, Vector2(m_scale[0], m_scale[1]), Vector2(x, y), duration, curve);
}

void AnimeSprite::colorTo(float r, float g, float b, float a, float duration, std::int32_t curve) {
    if (duration == 0.0f) {
        setColor(r, g, b, a);
    }
    easeFrom(m_colourEase, Vector4(m_colour[0], m_colour[1], m_colour[2], m_colour[3]), Vector4(r, g, b, a), duration,
             curve);
}

bool AnimeSprite::isAnimating() const {
    return isRunning(m_moveEase) || isRunning(m_angleEase) || isRunning(m_scaleEase) || isRunning(m_colourEase);
}

void AnimeSprite::update(float dt) {
    // Tested before the step, so the step that finishes an ease still writes its last value.
    if (isRunning(m_moveEase)) {
        const Vector3& p = m_moveEase.update(dt);
        setPosition(p.getX(), p.getY(), p.getZ());
    }
    if (isRunning(m_angleEase)) {
        m_angle = m_angleEase.update(dt).getX();
    }
    if (isRunning(m_scaleEase)) {
        const Vector2& s = m_scaleEase.update(dt);
        setScale(s.getX(), s.getY());
    }
    if (isRunning(m_colourEase)) {
        const Vector4& c = m_colourEase.update(dt);
        setColor(c.getX(), c.getY(), c.getZ(), c.getW());
    }
}
