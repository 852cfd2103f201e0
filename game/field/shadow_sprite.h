// The blob shadow under a character: a white quad textured with the
// application's shadow texture, laid flat on the ground under its owner,
// turned with the ground's normal and faded with the owner.
#pragma once

#include "engine/core/vector_math.h"

class CharWork;
class CustomSprite;

namespace Zizuz::PRendering {
class PTexture2D;
}

class ShadowSprite {
public:
    // Lifted this far over the ground so the floor does not hide it.
    static constexpr float kLift = 0.02f;
    static constexpr float kHalfSize = 0.5f;
    // The sprite's own alpha at full fade, and the material's alpha the quad
    // is drawn with under a fully shown owner (both scale with its fade).
    static constexpr float kAlpha = 0.35f;
    static constexpr float kMaterialAlpha = 0.1f;
    // The technique the quad is drawn with (a textured, coloured 3D sprite).
    static constexpr int kRenderMode = 4;

    ShadowSprite() = default;
    ~ShadowSprite() { release(); }
    ShadowSprite(const ShadowSprite&) = delete;
    ShadowSprite& operator=(const ShadowSprite&) = delete;

    // Forgets owner and sprite without releasing them.
    void clear() {
        m_owner = nullptr;
        m_sprite = nullptr;
    }
    // The quad for the owner; without a shadow texture there is no sprite
    // (a plain white quad would draw a grey square under everyone).
    void create(CharWork* owner, Zizuz::PRendering::PTexture2D* texture);
    void release();
    void draw();

    CharWork* getOwner() const { return m_owner; }
    bool hasSprite() const { return m_sprite != nullptr; }
    const CustomSprite* getSprite() const { return m_sprite; }
    // The quad's placement: flat on the ground at the owner, its up axis on
    // the normal (a normal of no length keeps the plain up axis).
    static Zizuz::Math::Matrix4 placement(const Zizuz::Math::Vector3& position, const Zizuz::Math::Vector3& normal);

private:
    CharWork* m_owner = nullptr;
    CustomSprite* m_sprite = nullptr;
};
