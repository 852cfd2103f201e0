// The field's geometric queries: every pair of hit shapes, the ground
// under a point and a sphere swept through a Bullet world.
#include <gtest/gtest.h>

#include <cmath>

#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"
#include "tests/game/app/services/physics_world_fixture.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

HitShape sphere(float x, float y, float z, float r) {
    HitShape s;
    s.kind = HitShape::kSphere;
    s.center[0] = x;
    s.center[1] = y;
    s.center[2] = z;
    s.radius = r;
    return s;
}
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
    s.boxInverse[12] = -cx;
    return s;
}

TEST(HitShapes, EveryPair) {
    struct Case {
        const char* what;
        HitShape a, b;
        bool overlap;
    };
    HitShape lying = upright(HitShape::kCapsule, 0, 0, 0, 0.5f, 4.0f, 0.0f);
    lying.flags = HitShape::kUseRotation;
    // About Z by 90 degrees: the axis lies along X.
    const float turn[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    std::copy(turn, turn + 9, lying.rotation);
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

class FieldGeometry : public FieldTest::FieldOnMaps {};

TEST_F(FieldGeometry, GroundHeightAndSphereSweepOnBullet) {
    GameAppTest::BulletBoxes boxes(m_app);
    boxes.addBox(btVector3(0, -1, 0), btVector3(20, 1, 20), 2);   // ground, top at 0
    boxes.addBox(btVector3(5, 1, 0), btVector3(0.5f, 3, 10), 8);  // a wall at x 4.5
    boxes.world()->updateAabbs();

    float position[3] = {1.0f, 0.7f, 2.0f};
    float normal[3] = {};
    ASSERT_TRUE(m_field->getGroundHeight(position, normal, nullptr, 1.0f, -5.0f));
    EXPECT_NEAR(position[1], 0.0f, 1e-4f);
    EXPECT_NEAR(normal[1], 1.0f, 1e-4f);
    float above[3] = {1.0f, 3.0f, 2.0f};
    EXPECT_FALSE(m_field->getGroundHeight(above, nullptr, nullptr, 0.5f, -1.0f)) << "the ray ends above the ground";
    EXPECT_FLOAT_EQ(above[1], 3.0f);

    const float from[3] = {0, 1, 0};
    const float to[3] = {10, 1, 0};
    FieldMap::SweepResult hit{};
    ASSERT_TRUE(m_field->sweepSphere(&hit, 0.5f, from, to, 8, 0));
    EXPECT_NEAR(hit.position[0], 4.0f, 0.06f) << "the sphere stops its radius before the wall";
    EXPECT_NEAR(hit.normal[0], -1.0f, 1e-3f);
    EXPECT_NEAR(hit.fraction, 0.4f, 0.01f);
    EXPECT_FALSE(m_field->sweepSphere(&hit, 0.5f, from, to, 16, 0)) << "the wall's group is not in the mask";
}

}  // namespace

namespace {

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
    m_field->m_player = nullptr;
    m_field->releaseCharacter(player);
    EXPECT_FALSE(m_field->isInObjectReach(&object)) << "no player";
    char path[32];
    EXPECT_GT(FieldMap::getOpsPath(path, "c0100", sizeof path), 0);
    EXPECT_STREQ(path, "data/ops/c0100.ops");
}

}  // namespace
