/*
 * Each draw writes a finished transform and colour into the part's CustomSprite and hands it
 * straight to the renderer. For a child part, capture copies the values that stand still into a
 * record, and drawChild later combines that record with the owner's world state of the frame.
 * drawAt takes no record: it reads the item's current values and adds the position and movement it
 * is given. Both draw paths end in write, which overwrites the sprite's previous state, so nothing
 * is carried over here from one frame to the next.
 */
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

void write(CustomSprite* sprite, const float* worldMatrix, float sx, float sy, float x, float y, float degrees,
           const float* colour, const Vector4& add) {
    sprite->setScale(sx, sy);
    sprite->setPosition(x, y, 0.0f);
    sprite->setAngle(degrees * Zizuz::Math::kPi / 180.0f);
    sprite->setColor(colour[0], colour[1], colour[2], colour[3]);
    sprite->setSpecular(add.getX(), add.getY(), add.getZ(), add.getW());
    // The sprite keeps the pointer and not the matrix, so the matrix has to stay alive for as long
    // as the sprite may use it.
    sprite->m_camera3D = worldMatrix;
    UIDraw::sprite(sprite);
}

}  // namespace

Part capture(const UIItem_Sprite* part) {
    Part record;
    // The early return hands back a default record, whose drawn flag is false, and drawChild skips
    // it. The hidden flag tested is the part's own at the time of capture; hiding through the
    // owner arrives per draw as upHidden.
    if (!drawable(part) || (part->getFlags() & UIItem::kHidden) != 0) {
        return record;
    }
    record.sprite = part->sprite;
    record.worldMatrix = part->worldMatrix;
    record.flags = part->getFlags();
    const Vector3& position = part->getPositionValue().current;
    record.x = position.getX();
    record.y = position.getY();
    const Vector3& scale = part->getScaleValue().current;
    record.scaleX = scale.getX();
    record.scaleY = scale.getY();
    record.degrees = part->getRotationValue().current.getZ();
    // The alpha channel is left out on purpose of the record's shape: drawChild receives it on
    // each call, so a fade needs no new capture.
    const Vector4& c = part->getColorValue().current;
    record.red = c.getX();
    record.green = c.getY();
    record.blue = c.getZ();
    const Vector3& offset = part->getOffsetValue().current;
    record.offsetX = offset.getX();
    record.offsetY = offset.getY();
    const float* screen = part->getScreenOffset();
    record.screenX = screen[0];
    record.screenY = screen[1];
    record.add = part->getAddColorValue().current;
    record.drawn = true;
    return record;
}

void drawChild(const Part& part, const UIItem::WorldState& up, const Vector4& upPlain, bool upHidden, float ownAlpha,
               const float* ownMultiplier) {
    if (!part.drawn || upHidden) {
        return;
    }
    const std::uint32_t flags = part.flags;
    float alpha = ownAlpha;
    if ((flags & UIItem::kInheritAlpha) != 0) {
        alpha = alpha * up.alpha;
    }
    // Written as a negation so that a NaN alpha is rejected along with zero and negative ones.
    if (!(alpha > 0.0f)) {
        return;
    }
    float sx = part.scaleX;
    float sy = part.scaleY;
    float x = part.x;
    float y = part.y;
    float px = 0.0f;
    float py = 0.0f;
    // Scaling has to come before the rotation below. With an owner scale of 2 and rotation of 90,
    // a part at (10, 0) first moves to (20, 0) and then turns to (0, -20); the owner's position is
    // added last.
    if ((flags & UIItem::kInheritScale) != 0) {
        sx *= up.scale.getX();
        sy *= up.scale.getY();
        x *= up.scale.getX();
        y *= up.scale.getY();
    }
    float degrees = part.degrees;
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
    float r = part.red;
    float g = part.green;
    float b = part.blue;
    if ((flags & UIItem::kInheritColour) != 0) {
        mr *= up.multiplier.getX();
        mg *= up.multiplier.getY();
        mb *= up.multiplier.getZ();
    }
    // The part's channels are scaled by the owner's world colour or by its plain one, never by
    // both; the world colour wins when both flags are set. The multiplier is inherited
    // independently of that choice.
    if ((flags & UIItem::kInheritWorldColour) != 0) {
        r *= up.color.getX();
        g *= up.color.getY();
        b *= up.color.getZ();
    } else if ((flags & UIItem::kInheritColour) != 0) {
        r *= upPlain.getX();
        g *= upPlain.getY();
        b *= upPlain.getZ();
    }
    const float colour[4] = {r * mr, g * mg, b * mb, alpha};
    // Screen and part offsets join after scaling and rotation, so the owner's transform does not
    // stretch or turn them. The owner's shake is added whatever the inherit flags say.
    write(part.sprite, part.worldMatrix, sx, sy, x + part.screenX + px + part.offsetX + up.shake.getX(),
          y + part.screenY + py + part.offsetY + up.shake.getY(), degrees, colour,
          (flags & UIItem::kParentAddColour) != 0 ? up.addColor : part.add);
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
    write(part->sprite, part->worldMatrix, scale.getX(), scale.getY(), x + screen[0] + offset.getX() + dx, y + screen[1] + offset.getY() + dy,
          part->getRotationValue().current.getZ(), colour, part->getAddColorValue().current);
}

}  // namespace AtPartQuads
