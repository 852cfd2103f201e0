// A widget's placement in the scene: its world matrix from its own eased
// values and, as its inherit flags say, its parent's placement.
#include "game/ui/ui_item3_info.h"

#include "engine/core/angles.h"
#include "engine/core/vector_math.h"
#include "game/ui/ui_item.h"

using Zizuz::Math::kDegreesToRadians;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

namespace {

// The second rotation turns the placement before the first's parent does.
constexpr std::uint32_t kSecondRotationFirst = 0x100000;

// Stored row vectors are a column-vector matrix's columns.
Matrix4 load(const float m[16]) {
    return Matrix4(Vector4(m[0], m[1], m[2], m[3]), Vector4(m[4], m[5], m[6], m[7]), Vector4(m[8], m[9], m[10], m[11]),
                   Vector4(m[12], m[13], m[14], m[15]));
}

// The inverse of load: column 3, the translation, lands in out[12] to out[14].
void store(const Matrix4& matrix, float out[16]) {
    for (int column = 0; column < 4; ++column) {
        const Vector4 c = matrix.getCol(column);
        for (int n = 0; n < 4; ++n) {
            out[column * 4 + n] = c[n];
        }
    }
}

// With column vectors the rightmost factor acts first: the turn about Z, then X, then Y.
Matrix4 rotationOf(const Vector3& degrees) {
    return Matrix4::rotationY(degrees.getY() * kDegreesToRadians) * Matrix4::rotationX(degrees.getX() * kDegreesToRadians) *
           Matrix4::rotationZ(degrees.getZ() * kDegreesToRadians);
}

}  // namespace

// Reads the parent's stored results without refreshing them, so the parent's placement has to be
// updated first or this one follows its previous values.
void UIItem3Info::update(float dt) {
    (void)dt;
    if (owner == nullptr) {
        return;
    }
    const UIItem* parentItem = owner->getParent();
    // Only the direct parent counts: if it has no placement, nothing is inherited, even from a
    // placed grandparent.
    const UIItem3Info* up = parentItem != nullptr ? parentItem->holder3D : nullptr;
    const std::uint32_t ownerFlags = owner->getFlags();
    Vector3 t = owner->getPosition() + owner->getOffset();
    Vector3 s = owner->getScale3D();
    const Matrix4 r1 = rotationOf(owner->getRotation());
    const Matrix4 r2 = rotationOf(owner->getVector2());
    if ((ownerFlags & UIItem::kInheritScale) != 0 && up != nullptr) {
        const Vector3 ps(up->worldScale[0], up->worldScale[1], up->worldScale[2]);
        s = Zizuz::Math::mulPerElem(s, ps);
        // The position is scaled too, so spacing follows the parent: a local x of 3 under a parent
        // scale of 2 becomes 6.
        t = Zizuz::Math::mulPerElem(t, ps);
    }
    Matrix4 world = r1 * Matrix4::scale(s);
    // Kept apart from world because it carries no scale; children take scale through worldScale
    // instead.
    Matrix4 turn = r1;
    if ((ownerFlags & kSecondRotationFirst) != 0) {
        world = r2 * world;
        turn = r2 * r1;
    }
    // The second rotation swings the position about the parent's origin whether or not the flag
    // lets it turn the item itself.
    t = (r2 * Vector4(t, 0.0f)).getXYZ();
    if ((ownerFlags & UIItem::kInheritRotation) != 0 && up != nullptr) {
        const Matrix4 parentTurn = load(up->rotation);
        world = parentTurn * world;
        turn = parentTurn * turn;
        t = (parentTurn * Vector4(t, 0.0f)).getXYZ();
    }
    if ((ownerFlags & UIItem::kInheritPosition) != 0 && up != nullptr) {
        t = t + Vector3(up->worldTranslation[0], up->worldTranslation[1], up->worldTranslation[2]);
    }
    worldTranslation[0] = t.getX();
    worldTranslation[1] = t.getY();
    worldTranslation[2] = t.getZ();
    worldScale[0] = s.getX();
    worldScale[1] = s.getY();
    worldScale[2] = s.getZ();
    store(turn, rotation);
    // t is already scaled and turned, so it is set directly; multiplying it in would turn it
    // again.
    world.setTranslation(t);
    // Applied after the values children read are stored, so localMatrix and the anchor shift
    // affect this item alone.
    world = world * load(localMatrix);
    if (anchorOffset[0] != 0.0f || anchorOffset[1] != 0.0f || anchorOffset[2] != 0.0f) {
        // X and Y are negated but Z is not: offset (2, 0, 4) at scale 0.5 shifts by (-1, 0, 2),
        // before localMatrix acts.
        const Vector3 shift(-anchorOffset[0] * anchorScale[0], -anchorOffset[1] * anchorScale[1],
                            anchorOffset[2] * anchorScale[2]);
        world = world * Matrix4::translation(shift);
    }
    store(world, worldMatrix);
}
