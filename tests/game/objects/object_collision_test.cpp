// The object's bodies, clip bounds and queries on a real Bullet world, and
// the application's ray filter reading their node-info records.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/physics/physics_shapes.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"
#include "framework/app/game_services.h"
#include "game/app/kx3_app.h"
#include "game/objects/clip_bound.h"
#include "tests/game/objects/object_test_support.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::PPhysics::PPhysicsRigidBody;

// Puts bodies, clip bounds and records on objects in a physics world, then asks the objects and
// the application what a ray or sphere meets. Bodies are made through createCollision for a whole
// object or createRigidBody for one node, and land in the model's body list. Clip bounds are kept
// in lists of their own. The ray tests rely on boxAt, which yields an object with one box and,
// when asked, a node-info record that the application's ray reads.
class ObjectCollisionTest : public ObjectTest::PhysicsObjectFixture {
protected:
    // An object with only a root, placed, with one box body on the root.
    ObjectBase* boxAt(const Vector3& at, std::int32_t group, std::uint32_t nodeInfoFlags, std::int32_t rigid = 0) {
        // A bare object has no root to carry a body, so an empty model is made first. The checks
        // are EXPECT because gtest's ASSERT macros return from the function without a value, which
        // a function returning a pointer cannot do.
        ObjectBase* object = makeBareObject();
        EXPECT_TRUE(object->createEmptyModel("box"));
        object->setPosition(at);
        // The root has to stand at its place before the body is made on it.
        object->updateModelMatrix(0);
        // Half sizes: a box placed at x 3 reaches from 2.5 to 3.5. The hit points in the ray tests
        // follow from this.
        const float size[3] = {0.5f, 0.5f, 0.5f};
        const float offset[3] = {0.0f, 0.0f, 0.0f};
        EXPECT_NE(object->createCollision(ObjectBase::kShapeBox, rigid, group, nullptr, size, offset, nullptr, 1, 1,
                                          nodeInfoFlags),
                  nullptr);
        object->updateModelMatrix(1);
        return object;
    }
};

// One text and what each of the three parsers makes of it. Text a parser does not know gives 9 for
// the shape, 3 for the rigid type and 15 for the group, as all three do for "cone".
struct NameCase {
    const char* text;
    std::int32_t shape;
    std::int32_t rigid;
    std::int32_t group;
};

TEST_F(ObjectCollisionTest, TheNamesOfShapesRigidTypesAndGroups) {
    const NameCase cases[] = {
        {"BOX", 0, 3, 15},         {"capsule", 1, 3, 15},      {"Cylinder", 2, 3, 15},   {"SPHERE", 4, 3, 15},
        {"MESH", 7, 3, 15},        {"", 4, 2, 15},             {"cone", 9, 3, 15},       {"STATIC", 9, 0, 15},
        {"dynamic", 9, 1, 15},     {"KINEMATIC", 9, 2, 15},    {"CHARACTER", 9, 3, 0},   {"ground_nohiteff", 9, 3, 1},
        {"WALL_NOHITEFF", 9, 3, 3}, {"CAMERA", 9, 3, 4},       {"EFFECT", 9, 3, 5},      {"NOBATTLE", 9, 3, 6},
        {"WALL_CLIP", 9, 3, 7},    {"CLIP", 9, 3, 8},          {"WALL", 9, 3, 9},        {"WALL_CAMERA", 9, 3, 10},
        {"GROUND", 9, 3, 11},      {"GROUND_CAMERA", 9, 3, 12}, {"DISABLE", 9, 3, 15},
    };
    // Each text goes through all three parsers, so a name of one family must not be taken by
    // another: "STATIC" is rigid type 0 but no shape and no group. Letter case does not matter.
    // Groups match on the whole name, or "WALL_CAMERA" (10) could be mistaken for "WALL" (9) or
    // "CAMERA" (4). "DISABLE" gives 15, the same as an unknown group.
    for (const NameCase& c : cases) {
        EXPECT_EQ(ObjectBase::parseShapeType(c.text), c.shape) << c.text;
        EXPECT_EQ(ObjectBase::parseRigidType(c.text), c.rigid) << c.text;
        EXPECT_EQ(ObjectBase::parseCollisionGroup(c.text), c.group) << c.text;
    }
    EXPECT_EQ(ObjectBase::parseShapeType(nullptr), 4);
}

TEST_F(ObjectCollisionTest, ABodyForTheWholeObjectFitsItsBoundsOrItsSize) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    // No size is passed to the call below, so the box is fitted to the bounds, and they must be
    // computed first.
    object->computeBounds();
    const float scale[3] = {2.0f, 1.0f, 1.0f};
    const float frictions[3] = {0.25f, 0.5f, 0.75f};
    PPhysicsRigidBody* body = object->createCollision(ObjectBase::kShapeBox, 0, 11, frictions, nullptr, nullptr, scale,
                                                      1, 0, 0);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->m_collisionGroup, 11);
    ASSERT_EQ(body->m_shapes.count(), 1u);
    // The cast is unchecked. It relies on the request above having been for a box.
    const auto* box = static_cast<const Zizuz::PPhysics::PPhysicsBox*>(body->m_shapes[0]);
    const Vector3 size = object->getBounds().m_size;
    // An object 3 wide gets half of 3 times the scale of 2, so a half extent of 3. The y scale is
    // 1 and leaves plain half the height.
    EXPECT_NEAR(box->m_halfExtents.getX(), size.getX() * 0.5f * 2.0f, 1e-5f) << "half sizes times the scale";
    EXPECT_NEAR(box->m_halfExtents.getY(), size.getY() * 0.5f, 1e-5f);
    ASSERT_NE(object->getFrictions(), nullptr);
    // The static friction comes from the second of the three values given.
    EXPECT_EQ(object->getFrictions()->m_staticFriction, 0.5f);
    // The body points at the object's own record instead of holding a copy, so the record has to
    // live as long as the body does.
    EXPECT_EQ(body->m_material, object->getFrictions()) << "the shape's material is the friction record";
    EXPECT_FALSE(object->hasDynamicBody());

    // An object takes one whole-object collision. The second request is refused with a report, and
    // the first body stays.
    EXPECT_EQ(object->createCollision(ObjectBase::kShapeBox, 0, 11, nullptr, nullptr, nullptr, nullptr, 1, 0, 0),
              nullptr);
    EXPECT_TRUE(m_log.contains(1, "には既にコリジョンが付いています"));

    // Up axis 2 turns an explicit shape a quarter about x.
    const float given[3] = {1.0f, 2.0f, 0.0f};
    const float offset[3] = {0.0f, 1.0f, 0.0f};
    PPhysicsRigidBody* capsule =
        object->createRigidBody("Body", ObjectBase::kShapeCapsule, 2, 9, nullptr, given, offset, nullptr, 2);
    ASSERT_NE(capsule, nullptr);
    const auto* shape = static_cast<const Zizuz::PPhysics::PPhysicsCapsule*>(capsule->m_shapes[0]);
    // For a capsule the first size is the radius and the second the height. The third is not used.
    EXPECT_EQ(shape->m_radiusArray[0], 1.0f);
    EXPECT_EQ(shape->m_height, 2.0f);
    const Zizuz::Math::Matrix4 t = shape->m_transform.toMatrix4();
    EXPECT_NEAR(t.getCol(1).getZ(), 1.0f, 1e-6f) << "y turned onto z";
    // The offset is not turned with the shape: it was given along y and is still along y, although
    // the capsule's axis now points along z.
    EXPECT_NEAR(t.getTranslation().getY(), 1.0f, 1e-6f);
}

// Kinds without a physics shape, unknown nodes and non-finite sizes make no
// body; a DYNAMIC request marks the object dynamic all the same.
TEST_F(ObjectCollisionTest, WhatMakesNoBody) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    const float size[3] = {1, 1, 1};
    EXPECT_EQ(object->createCollision(ObjectBase::kShapeMesh, 1, 11, nullptr, size, nullptr, nullptr, 1, 1, 0),
              nullptr);
    // The dynamic mark is set although no shape could be made, so hasDynamicBody alone does not
    // prove that a body exists.
    EXPECT_TRUE(object->hasDynamicBody());
    // boxAt passes the same arguments before the flags and gets a record. Here the failed body
    // leaves none behind.
    EXPECT_EQ(object->getNodeInfoCount(), 0u);
    EXPECT_EQ(object->createRigidBody("Body", ObjectBase::kShapeNone, 0, 11, nullptr, size, nullptr, nullptr, 1),
              nullptr);
    EXPECT_EQ(object->createRigidBody("NoSuchNode", ObjectBase::kShapeBox, 0, 11, nullptr, size, nullptr, nullptr, 1),
              nullptr);
    // NaN is false in every ordered comparison, so a test such as size <= 0 would let it through.
    // Infinity passes such a test as well, and each needs its own refusal.
    const float nan[3] = {std::numeric_limits<float>::quiet_NaN(), 1, 1};
    EXPECT_EQ(object->createRigidBody("Body", ObjectBase::kShapeBox, 0, 11, nullptr, nan, nullptr, nullptr, 1), nullptr);
    const float huge[3] = {std::numeric_limits<float>::infinity(), 1, 1};
    EXPECT_EQ(object->createRigidBody("Body", ObjectBase::kShapeBox, 0, 11, nullptr, huge, nullptr, nullptr, 1), nullptr);
    // None of the failed attempts may have left a half-made body in the model's list.
    EXPECT_EQ(object->getModel()->getPhysicsBodyCount(), 0u);
    object->computeBounds();
    EXPECT_EQ(object->createCollision(ObjectBase::kShapeCapsule, 0, 11, nullptr, nullptr, nullptr, nullptr, 1, 0, 0),
              nullptr) << "a capsule cannot be fitted: zero extents";
    EXPECT_TRUE(m_log.contains(1, "コリジョンの指定が不正です"));
}

TEST_F(ObjectCollisionTest, ADynamicObjectTakesItsPositionFromTheModel) {
    // The last argument makes the body dynamic, and from then on the model moves the object.
    ObjectBase* object = boxAt(Vector3(0, 5, 0), 0, 0, 1);
    ASSERT_TRUE(object->hasDynamicBody());
    // A decoy far from the body. If the object still drove its root, y would come out as 40 and
    // not 5.
    object->setPosition(Vector3(40, 40, 40));
    object->update(1.0f / 30.0f, 0);
    EXPECT_NEAR(object->getPosition().getY(), 5.0f, 1e-4f) << "the root's translation, not the set one";
}

TEST_F(ObjectCollisionTest, NodeFittedBodiesSwitchTheModelsOtherBodies) {
    ObjectBase* object = makeObject(2, 0x800F);
    ASSERT_NE(object, nullptr);
    // The loop at the end needs at least one body besides the new one, or it would prove nothing
    // about the others.
    ASSERT_GE(object->getModel()->getPhysicsBodyCount(), 2u);
    object->addNodeCollision(object->findTreeNode("Body"), 1, ObjectBase::kShapeBox, 2, 9);
    PPhysicsRigidBody* made = object->getModel()->findPhysicsBody(object->findTreeNode("Body"));
    ASSERT_NE(made, nullptr);
    // Body's entry is now the new one, known by group 9 from the request.
    EXPECT_EQ(made->m_collisionGroup, 9);
    const auto* box = static_cast<const Zizuz::PPhysics::PPhysicsBox*>(made->m_shapes[0]);
    EXPECT_NEAR(box->m_halfExtents.getY(), 0.5f, 1e-5f) << "the boxes as the meshes hold them, unplaced";
    // The loop takes in the bodies the model already had: giving one node a kinematic body turns
    // the rest kinematic too.
    for (PPhysicsRigidBody* body : object->getModel()->getPhysicsBodyList()) {
        EXPECT_EQ(body->m_rigidBodyType, Zizuz::PPhysics::ZE_RIGIDBODYTYPE_KINEMATIC);
    }
}

TEST_F(ObjectCollisionTest, ClipBoundsAndSubCollisions) {
    ObjectBase* object = makeObject();
    ASSERT_NE(object, nullptr);
    const float half[3] = {0.5f, 0.5f, 0.5f};
    const float scale[3] = {2.0f, 2.0f, 2.0f};
    BBClipBound* box = object->addClipBound(ObjectBase::kShapeBox, "", half, nullptr, scale);
    ASSERT_NE(box, nullptr);
    // Clip bounds hold a box's full size while the caller gives half sizes: 0.5 times the scale of
    // 2 is a half size of 1, so the extent is 2.
    EXPECT_EQ(box->m_extents[0], 2.0f) << "0.5 at scale 2 is a box of 2";
    EXPECT_EQ(box->getPrimitiveCode(), BBClipBound::kPrimitiveBox);
    const float sphere[3] = {3.0f, 9.0f, 9.0f};
    const float offset[3] = {0.0f, 1.0f, 0.0f};
    BBClipBound* ball = object->addClipBound(ObjectBase::kShapeSphere, "Body", sphere, offset, nullptr);
    ASSERT_NE(ball, nullptr);
    // A sphere has one radius, the first value, and it fills the other extents. The 9 given for z
    // must not appear.
    EXPECT_EQ(ball->m_extents[2], 3.0f);
    EXPECT_EQ(ball->getPrimitiveCode(), BBClipBound::kPrimitiveSphere);
    // Two matrices place the bound. The node's supplies Body's place at z -3, and m_local keeps
    // the offset, so the bound can follow the node.
    EXPECT_NEAR(ball->getNodeMatrix().getTranslation().getZ(), -3.0f, 1e-5f);
    EXPECT_EQ(ball->m_local.getTranslation().getY(), 1.0f);
    EXPECT_EQ(object->addClipBound(ObjectBase::kShapeMesh, "", half, nullptr, nullptr), nullptr);
    EXPECT_TRUE(m_log.contains(1, "非対応の BBClipBound です。"));
    EXPECT_EQ(object->addClipBound(ObjectBase::kShapeBox, "NoSuchNode", half, nullptr, nullptr), nullptr);
    EXPECT_TRUE(m_log.contains(1, "BBClipBound:: attachPoint \"NoSuchNode\" is not found."));
    // Only the box and the sphere are in the list. The two refused requests each returned null and
    // added nothing.
    EXPECT_EQ(object->getClipBounds().count(), 2u);

    object->addSubCollision("Body", ObjectBase::kShapeBox, 0, 11, half);
    EXPECT_TRUE(m_log.contains(2, "addSubCollision:: shapeType is not supported."));
    EXPECT_EQ(object->getSubClipBounds().count(), 0u);
    // A supported sub-collision makes two things on the node, a sub clip bound and a physics body,
    // and removeCollision has to take both away again.
    object->addSubCollision("Body", ObjectBase::kShapeSphere, 0, 11, half);
    EXPECT_EQ(object->getSubClipBounds().count(), 1u);
    EXPECT_NE(object->getModel()->findPhysicsBody(object->findTreeNode("Body")), nullptr);
    object->removeCollision("Body");
    EXPECT_EQ(object->getSubClipBounds().count(), 0u);
    EXPECT_EQ(object->getModel()->findPhysicsBody(object->findTreeNode("Body")), nullptr);
    // The ordinary clip bounds are a separate list that removeCollision on a node does not empty.
    object->clearClipBounds();
    EXPECT_EQ(object->getClipBounds().count(), 0u);

    BBClipBound root;
    // With no body on the root the answer is still written, as kShapeNone, so the caller can test
    // m_kind and need not set it up first.
    object->getRootCollisionShape(root);
    EXPECT_EQ(root.m_kind, ObjectBase::kShapeNone);
    const float given[3] = {0.5f, 1.5f, 0.0f};
    // A null node name puts the body on the root, which is why the root query below finds it.
    ASSERT_NE(object->createRigidBody(nullptr, ObjectBase::kShapeCylinder, 0, 11, nullptr, given, nullptr, nullptr, 1),
              nullptr);
    object->getRootCollisionShape(root);
    EXPECT_EQ(root.m_kind, ObjectBase::kShapeCylinder);
    EXPECT_EQ(root.m_extents[0], 0.5f);
    EXPECT_EQ(root.m_extents[1], 1.5f);
}

TEST_F(ObjectCollisionTest, RaysSpheresAndTouches) {
    ObjectBase* a = boxAt(Vector3(3, 0, 0), 11, 0);
    // Bullet reports no contact between two fixed bodies: b moves.
    ObjectBase* b = boxAt(Vector3(3.9f, 0, 0), 11, 0, 1);
    ObjectBase* far = boxAt(Vector3(30, 0, 0), 11, 0);
    EXPECT_TRUE(a->rayTestCollision(Vector3(0, 0, 0), Vector3(10, 0, 0), nullptr, 0xFFFF));
    EXPECT_FALSE(a->rayTestCollision(Vector3(0, 5, 0), Vector3(10, 5, 0), nullptr, 0xFFFF)) << "passes above";
    // The mask has one bit for each group: group 11 is 1 << 11 = 0x800, which shares no bit with 1
    // << 3 = 0x8. 0xFFFF lets groups 0 to 15 through.
    EXPECT_FALSE(a->rayTestCollision(Vector3(0, 0, 0), Vector3(10, 0, 0), nullptr, 1u << 3)) << "group 11 not in the mask";
    EXPECT_FALSE(a->rayTestCollision(Vector3(0, 0, 0), Vector3(10, 0, 0), "CA", 0xFFFF)) << "no node has the prefix";
    Vector3 point(0, 0, 0);
    // From x 2.0 a radius of 0.6 reaches 2.6, past the box's face at 2.5. The radius of 0.4 below
    // stops at 2.4, short of it. The contact lies somewhere in the overlap, hence the wide
    // tolerance. The point argument may be null.
    EXPECT_TRUE(a->sphereTestCollision(0.6f, Vector3(2.0f, 0, 0), &point));
    EXPECT_NEAR(point.getX(), 2.5f, 0.1f);
    EXPECT_FALSE(a->sphereTestCollision(0.4f, Vector3(2.0f, 0, 0), nullptr));
    EXPECT_TRUE(a->isTouching(b));
    EXPECT_FALSE(a->isTouching(far));
    // An object without a model has no bodies and touches nothing.
    EXPECT_FALSE(a->isTouching(makeBareObject()));
}

// The application's ray sees a water body only under surface filter 0x100,
// and a node flagged 0x4 not at all.
TEST_F(ObjectCollisionTest, TheApplicationsRayReadsTheNodeInfoRecords) {
    KX3App app;
    // The world is lent by the fixture. The last line of the test clears the pointer again, so the
    // application no longer holds it when its destructor runs.
    app.m_gamePhysicsWorld = m_world.m_physicsWorld;
    // The water stands in front of the ground on the same ray, so the filter alone decides which
    // one is reported.
    ObjectBase* water = boxAt(Vector3(3, 0, 0), 11, CollisionOwner::kFlagWater);
    ObjectBase* ground = boxAt(Vector3(6, 0, 0), 11, 0);
    ASSERT_EQ(water->getNodeInfoCount(), 1u);
    KX3App::RayHitResult hit{};
    CollisionOwner* owner = nullptr;
    ASSERT_TRUE(app.rayTest(&hit, &owner, Vector3(0, 0, 0), Vector3(10, 0, 0), 0xFFFF, 0));
    // The water's face at 2.5 comes first on the ray but is skipped. The hit is the ground's face,
    // 6 - 0.5 = 5.5.
    EXPECT_NEAR(hit.point[0], 5.5f, 1e-3f) << "the water is passed";
    // The owner returned is the object's own record, not a copy, and its m_character leads back to
    // the object.
    EXPECT_EQ(owner, ground->getNodeInfo(0));
    EXPECT_EQ(owner->m_character, ground);
    ASSERT_TRUE(app.rayTest(&hit, &owner, Vector3(0, 0, 0), Vector3(10, 0, 0), 0xFFFF, 0x100));
    EXPECT_NEAR(hit.point[0], 2.5f, 1e-3f);
    EXPECT_EQ(owner, water->getNodeInfo(0));
    // The pointer belongs to the node's name and stays good only while the node and its name do.
    // The water object keeps its model to the end of the test.
    const char* root = water->getModel()->getRootNode()->getName().c_str();
    water->setNodeFlag(root, CollisionOwner::kFlagDisableHit);
    // The ground still stands behind the water, so this miss also shows that filter 0x100 does not
    // report a body without the water flag.
    EXPECT_FALSE(app.rayTest(&hit, &owner, Vector3(0, 0, 0), Vector3(10, 0, 0), 0xFFFF, 0x100)) << "out of the world";
    water->resetNodeFlag(root, CollisionOwner::kFlagDisableHit);
    EXPECT_TRUE(app.rayTest(&hit, &owner, Vector3(0, 0, 0), Vector3(10, 0, 0), 0xFFFF, 0x100));
    ground->disableCollision();
    // With filter 0 the water is passed and the ground is now disabled, so nothing is left to hit.
    // The owner argument may be null.
    EXPECT_FALSE(app.rayTest(&hit, nullptr, Vector3(0, 0, 0), Vector3(10, 0, 0), 0xFFFF, 0));
    water->setNodeFlag("NoSuchNode", 0x4);
    EXPECT_TRUE(m_log.contains(1, "setNodeFlag:  [box]:NoSuchNode  node is not found.  check inf file."));
    app.m_gamePhysicsWorld = nullptr;
}

}  // namespace
