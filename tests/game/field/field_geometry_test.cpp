// The field's geometric queries: every pair of hit shapes, the ground
// under a point, a sphere swept through a Bullet world and the free places
// around a character; the sound objects' shapes and closing the windows.
#include <gtest/gtest.h>

#include <cmath>

#include "game/camp/field_menus.h"
#include "game/field/char_work.h"
#include "game/field/field_geometry_routines.h"
#include "game/field/field_map.h"
#include "game/missions/field_windows.h"
#include "game/objects/object_work.h"
#include "tests/game/app/services/physics_world_fixture.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

// Checks geometric results against numbers worked out by hand, mostly in tables whose rows name
// their case and run through one loop. The shape, box transform and matrix tests build plain
// values and call static or free functions, so they need no field. The FieldGeometry tests that
// need ground or walls put Bullet boxes into the app's physics world first, add characters to
// m_field and then query it. The sound and window tests share FieldSoundShapes, which writes a
// small map that has to be entered before its sound objects can be looked up.
HitShape sphere(float x, float y, float z, float r) {
    HitShape s;
    s.kind = HitShape::kSphere;
    s.center[0] = x;
    s.center[1] = y;
    s.center[2] = z;
    s.radius = r;
    return s;
}
// Builds on sphere() for the centre and radius, then overwrites the kind, so a shape made here
// differs from a sphere only in kind, height and offset. The middle of the shape lies yOffset
// above the centre: centre y 0, height 2 and offset 1 give a cylinder from y 0 to 2.
HitShape upright(std::int32_t kind, float x, float y, float z, float r, float h, float yOffset) {
    HitShape s = sphere(x, y, z, r);
    s.kind = kind;
    s.height = h;
    s.yOffset = yOffset;
    return s;
}
// A box of edges 2, 2, 2 centred at (cx, 0, 0): world to box moves by -cx.
HitShape box(float cx) {
    HitShape s;
    s.kind = HitShape::kBox;
    s.size[0] = s.size[1] = s.size[2] = 2.0f;
    // Element 12 is the x translation of a column-major matrix. box(5) therefore spans x 4 to 6,
    // and a point at x 6.5 becomes 1.5 in box space, half a unit outside the face at 1.
    s.boxInverse[12] = -cx;
    return s;
}

// Pairs are tested with numbers close to the limit, so a wrong radius, height or offset flips a
// row. Touching counts differently by pair: two spheres exactly 2 apart with radii 1 and 1 do not
// overlap, while a sphere exactly on a box's face does.
TEST(HitShapes, EveryPair) {
    struct Case {
        const char* what;
        HitShape a, b;
        bool overlap;
    };
    HitShape lying = upright(HitShape::kCapsule, 0, 0, 0, 0.5f, 4.0f, 0.0f);
    // The matrix counts only with this flag set; without it the capsule would be treated as
    // upright.
    lying.flags = HitShape::kUseRotation;
    // About Z by 90 degrees: the axis lies along X.
    const float turn[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    std::copy(turn, turn + 9, lying.rotation);
    // The sphere 0.4 above the cylinder's top has a cut of radius sqrt(0.25 - 0.16) = 0.3 there,
    // so at x 1.3 it only reaches the rim of radius 1 and misses. The lying capsule's axis runs
    // from x -2 to 2: a sphere at x 2.8 is 0.8 from its end, less than the radii's sum of 1. Off
    // the box's corner (6, 1) the sphere's centre is sqrt(0.64 + 0.64) = 1.13 away, more than its
    // radius 1, though each axis alone is within reach.
    const Case cases[] = {
        {"spheres just touching", sphere(0, 0, 0, 1), sphere(2, 0, 0, 1), false},
        {"spheres crossing", sphere(0, 0, 0, 1), sphere(1.9f, 0, 0, 1), true},
        {"sphere beside a cylinder", sphere(1.4f, 1, 0, 0.5f), upright(1, 0, 0, 0, 1, 2, 1), true},
        {"sphere above a cylinder, its cut too small", sphere(1.3f, 2.4f, 0, 0.5f), upright(1, 0, 0, 0, 1, 2, 1), false},
        {"sphere above a cylinder's axis", sphere(0, 2.4f, 0, 0.5f), upright(1, 0, 0, 0, 1, 2, 1), true},
        {"the order of the pair does not matter", upright(1, 0, 0, 0, 1, 2, 1), sphere(1.4f, 1, 0, 0.5f), true},
        {"sphere by an upright capsule", sphere(0.9f, 1.5f, 0, 0.5f), upright(2, 0, 0, 0, 0.5f, 2, 0.5f), true},
        {"sphere past its end", sphere(0, 3.1f, 0, 0.5f), upright(2, 0, 0, 0, 0.5f, 2, 0.5f), false},
        {"sphere at a lying capsule's end", sphere(2.8f, 0, 0, 0.5f), lying, true},
        {"sphere where it would stand", sphere(0, 2.8f, 0, 0.5f), lying, false},
        {"cylinders side by side", upright(1, 0, 0, 0, 1, 2, 1), upright(1, 1.9f, 0, 0, 1, 2, 1), true},
        {"cylinders stacked apart", upright(1, 0, 0, 0, 1, 2, 1), upright(1, 0, 2.5f, 0, 1, 2, 1), false},
        {"cylinder and capsule crossing", upright(1, 0, 0, 0, 1, 2, 1), upright(2, 1.4f, 0, 0, 0.5f, 2, 1), true},
        {"cylinder and capsule apart", upright(1, 0, 0, 0, 1, 2, 1), upright(2, 1.6f, 0, 0, 0.5f, 2, 1), false},
        {"a centre inside a box", sphere(5, 0, 0, 0.1f), box(5), true},
        {"a sphere touching a box's face", sphere(6.5f, 0, 0, 0.5f), box(5), true},
        {"a sphere off a box's corner", sphere(6.8f, 1.8f, 0, 1.0f), box(5), false},
        {"boxes never", box(0), box(0), false},
        {"capsules never", upright(2, 0, 0, 0, 1, 2, 0), upright(2, 0, 0, 0, 1, 2, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FieldMap::hitShapesOverlap(c.a, c.b), c.overlap);
    }
}

// A shape's bounds: the radius across, half the height and the radius
// along its axis about the centre's offset; a lying capsule's bounds turn
// with it; a shape of no height has none.
TEST(HitShapes, BoundsFollowTheAxis) {
    HitShape lying = upright(HitShape::kCapsule, 1, 2, 3, 0.5f, 4.0f, 1.0f);
    lying.flags = HitShape::kUseRotation;
    const float turn[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    std::copy(turn, turn + 9, lying.rotation);
    // Same matrix, flag cleared: the row using this copy shows that the flag decides whether the
    // bounds turn, not the matrix's content.
    HitShape unturned = lying;
    unturned.flags = 0;
    struct Case {
        const char* what;
        HitShape shape;
        Zizuz::Math::Vector3 minimum, maximum;
        std::int32_t result;
    };
    // Upright cylinder: the middle is at y 2 + 1 = 3 and it reaches half the height plus the
    // radius, 1 + 1, each way, so y runs from 1 to 5. For the lying capsule the offset turns too:
    // (0, 1, 0) becomes (-1, 0, 0), which moves the middle from x 1 to x 0, and 2 + 0.5 each way
    // gives -2.5 to 2.5.
    const Case cases[] = {
        {"an upright cylinder", upright(1, 1, 2, 3, 1, 2, 1), {0, 1, 2}, {2, 5, 4}, 0},
        {"the rotation unflagged", unturned, {0.5f, 0.5f, 2.5f}, {1.5f, 5.5f, 3.5f}, 0},
        {"a capsule lying along x", lying, {-2.5f, 1.5f, 2.5f}, {2.5f, 2.5f, 3.5f}, 0},
        {"no radius, no height", upright(1, 0, 0, 0, 0, 0, 0), {0, 0, 0}, {0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zizuz::Math::Vector3 minimum;
        Zizuz::Math::Vector3 maximum;
        // The failing row is compared as well, so a result of -1 goes together with bounds of
        // zero.
        EXPECT_EQ(FieldMap::getHitShapeBounds(c.shape, minimum, maximum), c.result);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(minimum[axis], c.minimum[axis], 1e-5f) << axis;
            EXPECT_NEAR(maximum[axis], c.maximum[axis], 1e-5f) << axis;
        }
    }
}

// An occlusion box's transform: the placement after its inner offset and
// size; a box as the description reads it (unit inner box) is its placement.
TEST(OcclusionBoxes, TheTransformPlacesTheInnerBox) {
    OcclusionBox box;
    const float position[3] = {10, 0, -4};
    const float rotation[3] = {0, 1.5707964f, 0};
    const float scale[3] = {2, 3, 4};
    std::copy(position, position + 3, box.position);
    std::copy(rotation, rotation + 3, box.rotation);
    std::copy(scale, scale + 3, box.scale);
    FieldMap::buildOcclusionBoxTransform(box);
    // Multiplies a point by the column-major transform: elements 0 to 2, 4 to 6 and 8 to 10 are
    // the images of the x, y and z axes, and 12 to 14 are the translation.
    const auto place = [&box](const Zizuz::Math::Vector3& p) {
        Zizuz::Math::Vector3 out;
        for (int r = 0; r < 3; ++r) {
            out[r] = box.transform.m[r] * p.getX() + box.transform.m[4 + r] * p.getY() + box.transform.m[8 + r] * p.getZ() +
                     box.transform.m[12 + r];
        }
        return out;
    };
    // A quarter turn about y takes x to -z: the corner (0.5, 0.5, 0.5)
    // scaled (1, 1.5, 2) lands at (10 + 2, 1.5, -4 - 1).
    const Zizuz::Math::Vector3 plain = place(Zizuz::Math::Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_NEAR(plain.getX(), 12.0f, 1e-4f);
    EXPECT_NEAR(plain.getY(), 1.5f, 1e-4f);
    EXPECT_NEAR(plain.getZ(), -5.0f, 1e-4f);
    // Offset and size act inside the unit box, before the placement's scale. The corner's x is 0.5
    // * 0.5 = 0.25 and its y is 0.5 + 0.5 = 1; scaled by (2, 3, 4) the corner is (0.5, 3, 2), and
    // the quarter turn makes that (2, 3, -0.5) from the position.
    box.innerOffset[1] = 0.5f;
    box.innerSize[0] = 0.5f;
    // The transform is a stored result, so it has to be built again after a change to the box's
    // fields.
    FieldMap::buildOcclusionBoxTransform(box);
    // Now the corner is (0.25, 1, 0.5) in the placed box.
    const Zizuz::Math::Vector3 inner = place(Zizuz::Math::Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_NEAR(inner.getX(), 12.0f, 1e-4f);
    EXPECT_NEAR(inner.getY(), 3.0f, 1e-4f);
    EXPECT_NEAR(inner.getZ(), -4.5f, 1e-4f);
    // The last element stays 1, so the matrix still works as an affine transform on points.
    EXPECT_FLOAT_EQ(box.transform.m[15], 1.0f);
}

// A matrix comes apart into its axes' lengths, the unit axes and the
// translation; an axis of no length stays zero. The yaw matrix turns x to
// (cos, 0, -sin).
TEST(FieldMatrices, DecomposeAndYaw) {
    using Zizuz::Math::Matrix3;
    using Zizuz::Math::Matrix4;
    using Zizuz::Math::Vector3;
    // The scale is rightmost and acts first, so the columns of m are the rotated axes multiplied
    // by 2, 3 and 0. That is why the column lengths give the scale back, and why the third axis
    // has no direction left to recover.
    const Matrix4 m = Matrix4::translation(Vector3(7, 8, 9)) * Matrix4::rotationY(0.5f) * Matrix4::scale(Vector3(2, 3, 0));
    Vector3 scale;
    Matrix3 rotation;
    Vector3 translation;
    // The return value is the x of the translation, 7, while the scale, the rotation and the whole
    // translation come back through the references.
    EXPECT_FLOAT_EQ(decomposeMatrix(m, scale, rotation, translation), 7.0f);
    EXPECT_NEAR(scale.getX(), 2.0f, 1e-5f);
    EXPECT_NEAR(scale.getY(), 3.0f, 1e-5f);
    // Exact comparison: a column of zeros has length 0 with no rounding, and this is the length
    // that must not be divided by.
    EXPECT_EQ(scale.getZ(), 0.0f);
    EXPECT_NEAR(rotation.getCol(0).getX(), std::cos(0.5f), 1e-5f);
    EXPECT_NEAR(rotation.getCol(0).getZ(), -std::sin(0.5f), 1e-5f);
    EXPECT_NEAR(rotation.getCol(1).getY(), 1.0f, 1e-5f);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(rotation.getCol(2)[r], 0.0f) << "no NaN from an axis of no length";
    }
    EXPECT_FLOAT_EQ(translation.getZ(), 9.0f);

    Matrix3 yaw;
    makeYawMatrix(yaw, 0.5f);
    const Matrix3 expected = Matrix3::rotationY(0.5f);
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            EXPECT_NEAR(yaw.getCol(c)[r], expected.getCol(c)[r], 1e-6f) << c << "," << r;
        }
    }
    // The signs are also checked by themselves, so the test does not rest only on the agreement of
    // two functions that could share a convention.
    EXPECT_NEAR(yaw.getCol(0).getZ(), -std::sin(0.5f), 1e-6f);
    EXPECT_NEAR(yaw.getCol(2).getX(), std::sin(0.5f), 1e-6f);
}

class FieldGeometry : public FieldTest::FieldOnMaps {};

TEST_F(FieldGeometry, FreeSpotsAroundACharacterOnBullet) {
    GameAppTest::BulletBoxes boxes(m_app);
    // The first vector is the box's centre and the second its half extents, so centre y -1 with
    // half height 1 puts the top at 0. The last number is the collision group that a query's mask
    // is matched against.
    boxes.addBox(btVector3(0, -1, 0), btVector3(20, 1, 20), 2);   // ground, top at 0
    boxes.addBox(btVector3(5, 1, 0), btVector3(0.5f, 3, 10), 8);  // a wall from x 4.5 to 5.5
    // Bullet's ray and sweep queries look at the broadphase bounds first, so these are refreshed
    // after the last box is added and before the first query.
    boxes.world()->updateAabbs();
    CharWork* around = m_field->addCharacter(40);
    CharWork* who = m_field->addCharacter(41);
    who->setSize(0, 1.6f);
    who->setSize(1, 0.4f);
    struct Case {
        const char* what;
        Zizuz::Math::Vector3 at;
        float yaw;
        bool aroundFrame;
        bool found;
        float x, z;
    };
    // From pi/2 in 60 degree steps, 1.5 away: +x runs into the wall, 150
    // degrees leaves too little room beside it, 210 degrees is free.
    const Case cases[] = {
        {"past the wall and its side to the first free", Zizuz::Math::Vector3(3.5f, 0, 0), 0.0f, false, true, 2.75f,
         -1.299f},
        {"in the frame of a character turned round", Zizuz::Math::Vector3(3.5f, 0, 0), 3.1415927f, true, true, 2.0f,
         0.0f},
        {"the frame not asked for", Zizuz::Math::Vector3(3.5f, 0, 0), 3.1415927f, false, true, 2.75f, -1.299f},
        {"no ground anywhere", Zizuz::Math::Vector3(40.0f, 0, 0), 0.0f, false, false, 9.0f, 9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        around->setPosition(c.at);
        around->setRotation(Zizuz::Math::Vector3(0.0f, c.yaw, 0.0f));
        // The follower starts each row at the same known place. A failed search must leave it
        // there, which is what the 9, 9 in the last row checks.
        who->setPosition(Zizuz::Math::Vector3(9.0f, 0.5f, 9.0f));
        // A direction at angle a puts the spot at (1.5 sin a, 1.5 cos a) from the other character.
        // At 90 degrees that is x 5, inside the wall; at 150 degrees x 4.25, only 0.25 from the
        // wall's face at 4.5; at 210 degrees (2.75, -1.299), which is taken. With the frame turned
        // by 180 degrees the first direction becomes 270 degrees, and (2, 0) is free at once.
        ASSERT_EQ(m_field->findFreeSpotAround(around, who, 1.5f, 1.5707964f, true, true, c.aroundFrame), c.found);
        EXPECT_NEAR(who->getPosition().getX(), c.x, 1e-3f);
        EXPECT_NEAR(who->getPosition().getZ(), c.z, 1e-3f);
        if (c.found) {
            EXPECT_NEAR(who->getPosition().getY(), 0.0f, 1e-3f) << "dropped onto the ground";
            // The yaw is taken over in the third row too, where it was not used for choosing the
            // direction: the last argument affects the search, not the facing.
            EXPECT_FLOAT_EQ(who->getRotation().getY(), c.yaw) << "turned as the other";
        }
    }
    // Without the player nobody is placed around it.
    m_field->m_player = nullptr;
    // The id is changed along with the pointer. 0xFFFF belongs to neither character added above,
    // which have 40 and 41.
    m_field->setPlayerChr(0xFFFF);
    who->setPosition(Zizuz::Math::Vector3(9.0f, 0.5f, 9.0f));
    // Nothing is returned, so the unchanged position is the only sign that no placement took
    // place.
    m_field->placeFollower(who, 180.0f, 1.0f);
    EXPECT_FLOAT_EQ(who->getPosition().getX(), 9.0f);
    // Around the player at the follow angle and distance.
    m_field->m_player = around;
    around->setPosition(Zizuz::Math::Vector3(0, 0, 0));
    around->setRotation(Zizuz::Math::Vector3(0, 0, 0));
    // The angle is given in degrees here, unlike the radians of findFreeSpotAround. 180 degrees at
    // distance 2 from a player facing +Z gives z 2 * cos(180) = -2.
    m_field->placeFollower(who, 180.0f, 2.0f);
    EXPECT_NEAR(who->getPosition().getZ(), -2.0f, 1e-3f) << "behind the player";
    EXPECT_NEAR(who->getPosition().getX(), 0.0f, 1e-3f);
    // The distance is also stored on the follower.
    EXPECT_FLOAT_EQ(who->m_followDistance, 2.0f);
    m_field->m_player = nullptr;
}

// The look tilt on Bullet: towards the ground ahead (at most 15 degrees),
// level with a wall in the way or without ground, and a slight nod while a
// camp menu shows the character.
TEST_F(FieldGeometry, TheLookTiltFollowsTheGroundAhead) {
    GameAppTest::BulletBoxes boxes(m_app);
    // Lanes along +Z, 20 apart: a step down of 0.3 at z 0, a cliff of 3,
    // a wall just ahead, and one lane with no ground ahead at all.
    for (float x : {0.0f, 20.0f, 40.0f, 60.0f}) {
        // Half extents of 5 in z around -5 make each lane's near ground end exactly at z 0, where
        // the second box takes over.
        boxes.addBox(btVector3(x, -1, -5), btVector3(2, 1, 5), 2);  // top 0, z -10 to 0
    }
    boxes.addBox(btVector3(0, -1.3f, 5), btVector3(2, 1, 5), 2);    // top -0.3
    boxes.addBox(btVector3(20, -4, 5), btVector3(2, 1, 5), 2);      // top -3
    boxes.addBox(btVector3(40, -1, 5), btVector3(2, 1, 5), 2);      // top 0 ...
    boxes.addBox(btVector3(40, 2, 0.7f), btVector3(2, 3, 0.2f), 2); // ... behind a wall
    boxes.world()->updateAabbs();
    CharWork* c = m_field->addCharacter(5);
    ASSERT_NE(c, nullptr);
    // Measured from z -1, where the character stands, a distance of 2 reaches z 1, past the edge
    // at z 0 and onto the lower box.
    m_field->m_lookTiltDistance = 2.0f;
    c->setRotation(Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f));  // facing +Z
    const float degree = 0.017453292f;
    struct Case {
        const char* what;
        float x;
        float pitch;  // radians, positive looks down
    };
    // The step falls 0.3 over 2, atan(0.15) = 8.5 degrees, which is below the limit and stays as
    // it is. The cliff falls 3 over 2, about 56 degrees, and is cut to 15.
    const Case cases[] = {
        {"a step down", 0.0f, std::atan2(0.3f, 2.0f)},
        {"a cliff is cut to 15 degrees", 20.0f, 15.0f * degree},
        {"a wall ahead keeps the head level", 40.0f, 0.0f},
        {"no ground ahead keeps it level", 60.0f, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Zizuz::Math::Vector3 point(k.x, 0.0f, -1.0f);
        c->setPosition(point);
        // Column 2 is the direction the matrix faces. Pitching down by p turns +Z into (0, -sin p,
        // cos p), so a positive pitch shows as a negative y.
        const Zizuz::Math::Vector3 forward = m_field->getLookTiltMatrix(c, point).getCol(2).getXYZ();
        EXPECT_NEAR(forward.getY(), -std::sin(k.pitch), 1e-4f);
        EXPECT_NEAR(forward.getZ(), std::cos(k.pitch), 1e-4f);
        EXPECT_NEAR(forward.getX(), 0.0f, 1e-6f);
    }
    // Shown by the camp menu: it nods at most 5 degrees, up to a point above.
    CampMenu* camp = m_field->getHeapMembers().campMenu;
    ASSERT_NE(camp, nullptr);
    camp->open();
    // The menu must be open and hold the character among its figures; from here the tilt follows
    // the given point instead of the ground.
    ASSERT_EQ(camp->m_figures.pushBack(c), Zizuz::ZE_RESULT_NO_ERROR);
    c->setPosition(Zizuz::Math::Vector3(0.0f, 0.0f, -1.0f));
    // The point is 10 up and 1 ahead, about 84 degrees, so the 5 degree limit shows.
    const Zizuz::Math::Vector3 up = m_field->getLookTiltMatrix(c, c->getCenterPosition() + Zizuz::Math::Vector3(0, 10, 1))
                                        .getCol(2)
                                        .getXYZ();
    EXPECT_NEAR(up.getY(), std::sin(5.0f * degree), 1e-4f);
    // A point 0.05 below and 1 ahead is about 2.9 degrees down, under the limit, so the exact
    // angle is expected.
    const Zizuz::Math::Vector3 slight =
        m_field->getLookTiltMatrix(c, c->getCenterPosition() + Zizuz::Math::Vector3(0, -0.05f, 1)).getCol(2).getXYZ();
    EXPECT_NEAR(slight.getY(), -std::sin(std::atan2(0.05f, 1.0f)), 1e-4f);
    // The figure was put in by hand and belongs to the field, so the list is emptied before the
    // menu closes.
    camp->m_figures.reset();
    (void)camp->close();
    // A null character is accepted and gives a matrix that looks level along +Z.
    EXPECT_NEAR(m_field->getLookTiltMatrix(nullptr, c->getPosition()).getCol(2).getZ(), 1.0f, 1e-6f);
}

TEST_F(FieldGeometry, GroundHeightAndSphereSweepOnBullet) {
    GameAppTest::BulletBoxes boxes(m_app);
    boxes.addBox(btVector3(0, -1, 0), btVector3(20, 1, 20), 2);   // ground, top at 0
    boxes.addBox(btVector3(5, 1, 0), btVector3(0.5f, 3, 10), 8);  // a wall at x 4.5
    boxes.world()->updateAabbs();

    float position[3] = {1.0f, 0.7f, 2.0f};
    float normal[3] = {};
    // The last two values are heights relative to the point: the ray runs from 0.7 + 1 = 1.7 down
    // to 0.7 - 5 = -4.3 and meets the ground at 0. On a hit the y of the position is overwritten
    // in place.
    ASSERT_TRUE(m_field->getGroundHeight(position, normal, nullptr, 1.0f, -5.0f));
    EXPECT_NEAR(position[1], 0.0f, 1e-4f);
    EXPECT_NEAR(normal[1], 1.0f, 1e-4f);
    float above[3] = {1.0f, 3.0f, 2.0f};
    // From y 3 the ray covers only 3.5 to 2. On a miss the position stays untouched, and the
    // normal may be null when it is not wanted.
    EXPECT_FALSE(m_field->getGroundHeight(above, nullptr, nullptr, 0.5f, -1.0f)) << "the ray ends above the ground";
    EXPECT_FLOAT_EQ(above[1], 3.0f);

    const float from[3] = {0, 1, 0};
    const float to[3] = {10, 1, 0};
    FieldMap::SweepResult hit{};
    // The reported position is the sphere's centre: 4.5 less the radius 0.5 is x 4, a fraction of
    // 4 / 10 = 0.4 of the path. Mask 8 selects the wall's group.
    ASSERT_TRUE(m_field->sweepSphere(&hit, 0.5f, from, to, 8, 0));
    EXPECT_NEAR(hit.position[0], 4.0f, 0.06f) << "the sphere stops its radius before the wall";
    EXPECT_NEAR(hit.normal[0], -1.0f, 1e-3f);
    EXPECT_NEAR(hit.fraction, 0.4f, 0.01f);
    EXPECT_FALSE(m_field->sweepSphere(&hit, 0.5f, from, to, 16, 0)) << "the wall's group is not in the mask";
}

}  // namespace

namespace {

// A distance or angle of 0 switches that test off. The angle counts to each side of the facing:
// (0.3, 1) is 16.7 degrees off and passes with 30, which it would not if 30 were the full width.
TEST_F(FieldGeometry, ObjectReachAndTheDescriptionPath) {
    CharWork* player = m_field->addCharacter(1);
    m_field->m_player = player;
    ObjectWork object("m_box", "box", 0);
    object.setPosition(Zizuz::Math::Vector3(0, 0, 0));
    object.setRotation(Zizuz::Math::Vector3(0, 0, 0));  // facing +Z
    struct Case {
        const char* what;
        float distance, angle;
        float x, z;
        bool inReach;
    };
    const Case cases[] = {
        {"no tests at all", 0.0f, 0.0f, 50.0f, -50.0f, true},
        {"within the distance", 2.0f, 0.0f, 0.0f, 1.5f, true},
        {"beyond the distance", 2.0f, 0.0f, 0.0f, 2.5f, false},
        {"in front within the angle", 0.0f, 30.0f, 0.3f, 1.0f, true},
        {"off to the side", 0.0f, 30.0f, 1.0f, 0.3f, false},
        {"behind", 0.0f, 90.0f, 0.0f, -1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        object.m_checkDistance = c.distance;
        object.m_checkAngle = c.angle;
        player->setPosition(Zizuz::Math::Vector3(c.x, 0.0f, c.z));
        EXPECT_EQ(m_field->isInObjectReach(&object), c.inReach);
    }
    // The field's pointer is cleared before the character is released, so it does not point at a
    // released character in the next query.
    m_field->m_player = nullptr;
    m_field->releaseCharacter(player);
    EXPECT_FALSE(m_field->isInObjectReach(&object)) << "no player";
    char path[32];
    EXPECT_GT(FieldMap::getOpsPath(path, "c0100", sizeof path), 0);
    EXPECT_STREQ(path, "data/ops/c0100.ops");
}

// The two river entries share a name and together form one line, in the order written. The type of
// "odd" is none of the three kinds the lookup answers, so that name exists in the map and is still
// not found.
constexpr const char* kSoundMap = R"(Ops version=1
  MapSetting
  SoundObject seName="Bell" seGroupId="1" seType="POINT" sePosition="1,2,3" seVolume="0.5" seRange="12"
  SoundObject seName="river" seGroupId="2" seType="LINE" sePosition="0,0,0"
  SoundObject seName="river" seGroupId="2" seType="LINE" sePosition="10,0,0"
  SoundObject seName="hall" seGroupId="3" seType="BOX" sePosition="4,0,4" seRotation="90" seScale="2,3,4"
  SoundObject seName="odd" seGroupId="5" seType="ROUND" sePosition="0,0,0"
)";

class FieldSoundShapes : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override { writeMap("m0300", kSoundMap); }
};

TEST_F(FieldSoundShapes, ByNameInAnyCase) {
    enter("m0300", "DefaultEntry");
    struct Case {
        const char* name;
        bool found;
        std::int32_t kind;
        float x, y, z;
        std::uint32_t linePoints;
        float yaw;
        float halfZ;
        float volume, range;
    };
    // Where the map gives no volume or range the expected values are 1 and 10, as for the river
    // and the hall. The hall's 90 degrees come back as 1.5707964 radians, and its scale is used
    // directly as half extents, so z is 4 and not 2.
    const Case cases[] = {
        {"bell", true, FieldMap::SoundShape::kPoint, 1.0f, 2.0f, 3.0f, 0, 0.0f, 0.0f, 0.5f, 12.0f},
        {"RIVER", true, FieldMap::SoundShape::kLine, 0.0f, 0.0f, 0.0f, 2, 0.0f, 0.0f, 1.0f, 10.0f},
        {"hall", true, FieldMap::SoundShape::kBox, 4.0f, 0.0f, 4.0f, 0, 1.5707964f, 4.0f, 1.0f, 10.0f},
        {"odd", false, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"nothing", false, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldMap::SoundShape shape;
        ASSERT_EQ(m_field->getSoundShape(shape, c.name), c.found);
        // After a failed lookup the shape's fields mean nothing to the test, so the row ends here.
        if (!c.found) {
            continue;
        }
        EXPECT_EQ(shape.kind, c.kind);
        EXPECT_FLOAT_EQ(shape.point.getX(), c.x);
        EXPECT_FLOAT_EQ(shape.point.getY(), c.y);
        EXPECT_FLOAT_EQ(shape.point.getZ(), c.z);
        EXPECT_EQ(shape.linePointCount, c.linePoints);
        if (c.linePoints != 0) {
            EXPECT_FLOAT_EQ(shape.linePoints[1].x, 10.0f) << "the line runs through every point";
        }
        EXPECT_NEAR(shape.boxYaw, c.yaw, 1e-6f);
        EXPECT_FLOAT_EQ(shape.boxHalfExtents.getZ(), c.halfZ);
        EXPECT_FLOAT_EQ(shape.volume, c.volume);
        EXPECT_FLOAT_EQ(shape.range, c.range);
    }
}

TEST_F(FieldSoundShapes, TheFieldWindowsCloseAtOnceOrFade) {
    enter("m0300", "DefaultEntry");
    DrawList list = nullptr;
    PopupMsgWindow& popup = m_field->m_popupWindows[2];
    // The window keeps the address of this local variable, not a copy of its value, so it has to
    // be released before the variable goes out of scope.
    ASSERT_TRUE(popup.prepare(&list));
    ASSERT_EQ(popup.open(0.0f), 0);
    ASSERT_TRUE(popup.isOpen());
    m_field->closeFieldWindows(false);
    EXPECT_FALSE(popup.isOpen());
    EXPECT_TRUE(popup.isShown()) << "closing over its fade";
    EXPECT_EQ(popup.getList(), &list);
    // A fading window still holds its list, so it is released by hand before being prepared a
    // second time.
    popup.release();
    ASSERT_TRUE(popup.prepare(&list));
    ASSERT_EQ(popup.open(0.0f), 0);
    // True skips the fade: the window lets go of the list and sets the caller's variable back to
    // null in the same call.
    m_field->closeFieldWindows(true);
    EXPECT_FALSE(popup.isShown()) << "released at once";
    EXPECT_EQ(popup.getList(), nullptr);
    EXPECT_EQ(list, nullptr);
}

TEST_F(FieldSoundShapes, LeavingTheDuctModeRestoresTheOpenFieldsWalkCameraAndMinimap) {
    enter("m0300", "DefaultEntry");
    KX3CameraMngr& camera = m_field->getCameraMngr();
    FieldMinimapSettings* minimap = m_field->getHeapMembers().minimap;
    ASSERT_NE(minimap, nullptr);
    // Outside the mode nothing changes.
    m_app.setStateFlags(0);
    m_field->m_moveTuning.walk = 2.4f;
    m_field->leaveBit28Mode();
    EXPECT_FLOAT_EQ(m_field->m_moveTuning.walk, 2.4f);

    // Bit 28 is the mode that leaveBit28Mode() tests for. Each setting changed below starts at a
    // value different from the expected one, so an early return would show.
    m_app.setStateFlags((1u << 28) | 0x80u);
    camera.setFlags(0x44 | 0x80);
    minimap->setZoom(2.0f, 1.0f, 4.0f);
    m_field->m_playerControl.m_attackRequest = 1;
    m_field->leaveBit28Mode();
    EXPECT_EQ(m_app.getStateFlags() & (1u << 28), 0u);
    EXPECT_NE(m_app.getStateFlags() & 0x80u, 0u) << "bit 7 set again after the warp";
    // The mask covers the three bits set above: 0x40 and 0x80 must be gone, and 0x4 must survive.
    EXPECT_EQ(camera.getFlags() & 0xC4u, 0x4u);
    EXPECT_FLOAT_EQ(m_field->m_moveTuning.walk, 1.6f);
    EXPECT_FLOAT_EQ(minimap->m_zoom, 1.0f);
    EXPECT_EQ(m_field->m_playerControl.m_attackRequest, 0) << "the control state reset";
}

}  // namespace
