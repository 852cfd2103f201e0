#include "game/battle/at_part_quads.h"

#include <cmath>

#include "engine/core/angles.h"
#include "game/draw/custom_sprite.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_sprite.h"

namespace AtPartQuads {

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

bool drawable(const UIItem_Sprite* part) { return part != nullptr && part->sprite != nullptr && part->inFront != 0; }

void write(UIItem_Sprite* part, float sx, float sy, float x, float y, float degrees, const float* colour,
           const Vector4& add) {
    CustomSprite* sprite = part->sprite;
    sprite->setScale(sx, sy);
    sprite->setPosition(x, y, 0.0f);
    sprite->setAngle(degrees * Zizuz::Math::kPi / 180.0f);
    sprite->setColor(colour[0], colour[1], colour[2], colour[3]);
    sprite->setSpecular(add.getX(), add.getY(), add.getZ(), add.getW());
    sprite->m_camera3D = part->worldMatrix;
    UIDraw::sprite(sprite);
}

}  // namespace

void drawChild(UIItem_Sprite* part, const UIItem::WorldState& up, const Vector4& upPlain, float ownAlpha,
               const float* ownMultiplier) {
    if (!drawable(part)) {
        return;
    }
    const std::uint32_t flags = part->getFlags();
    float alpha = ownAlpha;
    if ((flags & UIItem::kInheritAlpha) != 0) {
        alpha = alpha * up.alpha;
    }
    if (!(alpha > 0.0f) || part->isHiddenInTree()) {
        return;
    }
    const Vector3& scale = part->getScaleValue().current;
    float sx = scale.getX();
    float sy = scale.getY();
    const Vector3& own = part->getPositionValue().current;
    float x = own.getX();
    float y = own.getY();
    float px = 0.0f;
    float py = 0.0f;
    if ((flags & UIItem::kInheritScale) != 0) {
        sx *= up.scale.getX();
        sy *= up.scale.getY();
        x *= up.scale.getX();
        y *= up.scale.getY();
    }
    float degrees = part->getRotationValue().current.getZ();
    if ((flags & UIItem::kInheritRotation) != 0) {
        degrees += up.rotation;
        if (up.rotation != 0.0f) {
            const float radians = -up.rotation * Zizuz::Math::kDegreesToRadians;
            const float c = std::cos(radians);
            const float s = std::sin(radians);
            const float rx = x * c - y * s;
            y = x * s + y * c;
            x = rx;
        }
    }
    if ((flags & UIItem::kInheritPosition) != 0) {
        const Zizuz::Math::Vector2 p = (flags & UIItem::kInheritOffset) != 0 ? up.positionWithOffset() : up.position;
        px = p.getX();
        py = p.getY();
    }
    float mr = ownMultiplier[0];
    float mg = ownMultiplier[1];
    float mb = ownMultiplier[2];
    const Vector4& c = part->getColorValue().current;
    float r = c.getX();
    float g = c.getY();
    float b = c.getZ();
    if ((flags & UIItem::kInheritColour) != 0) {
        mr *= up.multiplier.getX();
        mg *= up.multiplier.getY();
        mb *= up.multiplier.getZ();
    }
    if ((flags & UIItem::kInheritWorldColour) != 0) {
        r *= up.color.getX();
        g *= up.color.getY();
        b *= up.color.getZ();
    } else if ((flags & UIItem::kInheritColour) != 0) {
        r *= upPlain.getX();
        g *= upPlain.getY();
        b *= upPlain.getZ();
    }
    const float* screen = part->getScreenOffset();
    const Vector3& offset = part->getOffsetValue().current;
    const float colour[4] = {r * mr, g * mg, b * mb, alpha};
    write(part, sx, sy, x + screen[0] + px + offset.getX() + up.shake.getX(),
          y + screen[1] + py + offset.getY() + up.shake.getY(), degrees, colour,
          (flags & UIItem::kParentAddColour) != 0 ? up.addColor : part->getAddColorValue().current);
}

void drawAt(UIItem_Sprite* part, float x, float y, float dx, float dy) {
    if (!drawable(part)) {
        return;
    }
    const Vector4& c = part->getColorValue().current;
    if (!(c.getW() > 0.0f) || part->isHiddenInTree()) {
        return;
    }
    const Vector3& scale = part->getScaleValue().current;
    const float* screen = part->getScreenOffset();
    const Vector3& offset = part->getOffsetValue().current;
    const float colour[4] = {c.getX(), c.getY(), c.getZ(), c.getW()};
    write(part, scale.getX(), scale.getY(), x + screen[0] + offset.getX() + dx, y + screen[1] + offset.getY() + dy,
          part->getRotationValue().current.getZ(), colour, part->getAddColorValue().current);
}

}  // namespace AtPartQuads
