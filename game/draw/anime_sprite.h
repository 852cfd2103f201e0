// A sprite whose position, angle, scale and colour each ease to a new value
// over a duration along a curve; its update writes the eases' values into
// the sprite's fields. A finished ease leaves its field alone, so the plain
// setters work between eases.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "framework/core/lerped_value.h"
#include "game/draw/custom_sprite.h"

class AnimeSprite : public CustomSprite {
public:
    AnimeSprite();

    void update(float dt) override;

    void moveTo(float x, float y, float duration, std::int32_t curve);
    void rotateTo(float angle, float duration, std::int32_t curve);
    void scaleTo(float x, float y, float duration, std::int32_t curve);
    void colorTo(float r, float g, float b, float a, float duration, std::int32_t curve);
    // While any ease has elapsed other than its duration.
    bool isAnimating() const;

    float m_reserved = 0.0f;
    LerpedValue<Zizuz::Math::Vector3> m_moveEase;
    LerpedValue<Zizuz::Math::Vector2> m_angleEase;
    LerpedValue<Zizuz::Math::Vector2> m_scaleEase;
    LerpedValue<Zizuz::Math::Vector4> m_colourEase;
};
