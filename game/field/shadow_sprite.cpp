#include "game/field/shadow_sprite.h"

#include <cmath>

#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Quat;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

void ShadowSprite::create(CharWork* owner, Zizuz::PRendering::PTexture2D* texture) {
    release();
    m_owner = owner;
    if (texture == nullptr) {
        return;
    }
    auto* sprite = new CustomSprite(kSpriteVertexFormat);
    if (sprite->setQuad(-1.0f, -1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, texture) != 0) {
        delete sprite;
        return;
    }
    m_sprite = sprite;
}

void ShadowSprite::release() {
    m_owner = nullptr;
    delete m_sprite;
    m_sprite = nullptr;
}

Matrix4 ShadowSprite::placement(const Vector3& position, const Vector3& normal) {
    const float length = std::sqrt(Zizuz::Math::lengthSqr(normal));
    const Quat turn = std::isfinite(length) && length > 1e-6f
                          ? Quat::rotationBetween(Vector3::yAxis(), normal * (1.0f / length))
                          : Quat::identity();
    // The quad stands in x/y, wound clockwise seen from +z: a quarter turn
    // about x lays it flat with its counter-clockwise side up, the side the
    // field's cull mode keeps (it culls clockwise faces).
    return Matrix4::translation(position + Vector3(0.0f, kLift, 0.0f)) * Matrix4::rotation(turn) *
           Matrix4::rotationX(1.5707964f) * Matrix4::scale(Vector3(kHalfSize, kHalfSize, kHalfSize));
}

void ShadowSprite::draw() {
    if (m_owner == nullptr || m_sprite == nullptr || m_owner->m_shadowHidden != 0) {
        return;
    }
    const float share = m_owner->getFadeAlpha().current * m_owner->getColor().current.getW();
    m_sprite->setColor(1.0f, 1.0f, 1.0f, share * kAlpha);
    const Matrix4 world = placement(m_owner->getPosition(), m_owner->m_groundNormal);
    float matrix[16];
    for (int c = 0; c < 4; ++c) {
        const Vector4 column = world.getCol(c);
        for (int r = 0; r < 4; ++r) {
            matrix[c * 4 + r] = column[r];
        }
    }
    // The light tints the texture; the material's alpha is the blob's
    // strength under a fully shown owner. The quad's draw reads no sprite
    // colour, so the owner's fade goes into the material too: a character
    // fading out takes its blob with it instead of leaving it on the ground.
    const Vector4 light = getCharWorld().getLightColour();
    const float colour[4] = {light.getX(), light.getY(), light.getZ(), kMaterialAlpha * share};
    (void)drawSpriteMesh3D(m_sprite->m_meshInstance, m_sprite->m_texture, 1.0f, -1.0f, 0.0f, 1.0f, colour, nullptr,
                           matrix, kRenderMode);
}
