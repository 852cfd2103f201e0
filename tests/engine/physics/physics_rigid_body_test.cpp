/*
 * Drives rigid bodies against real Bullet objects: building from shapes and a material, changing
 * type, enabling, setting values, resetting and unlinking. Tests that need a world use a
 * TestWorld, whose addBox returns a body already built and added. Others start the physics support
 * and work on a lone body, which has a Bullet body only once createBulletBody succeeds. Most
 * results are read back from m_bulletBody, which shows what reached Bullet and not just what the
 * wrapper stores. A type change can replace that pointer, so it must be fetched again afterwards.
 */
#include "engine/physics/physics_rigid_body.h"

#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/scene/node.h"
#include "tests/engine/physics/physics_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using namespace Zizuz::PPhysics;

// Bullet's search answers the array's size when the body is absent, so a smaller index means it
// was found.
bool inBulletWorld(const TestWorld& scene, const PPhysicsRigidBody& body) {
    const btCollisionObjectArray& objects = scene.m_world.m_bulletWorld->getCollisionObjectArray();
    return objects.findLinearSearch(body.m_bulletBody) < objects.size();
}

TEST(PhysicsRigidBody, AMasslessDynamicBodyTakesItsShapesMassesAndNoInertia) {
    ensurePhysicsTestsStarted();
    // Shapes and material are declared before the body, so they are destroyed after it and outlive
    // its use of them.
    PPhysicsBox first;
    first.m_mass = 2.0f;
    PPhysicsSphere second;
    second.m_mass = 3.0f;
    PPhysicsMaterial material;
    PPhysicsRigidBody body;
    body.m_material = &material;
    body.m_rigidBodyType = ZE_RIGIDBODYTYPE_DYNAMIC;
    setShapes(body, {&first, &second});
    ASSERT_EQ(body.createBulletBody(), Zizuz::ZE_RESULT_NO_ERROR);
    // The body is given no mass of its own, so the shapes' masses are summed: 2 + 3 = 5, an
    // inverse of 1 / 5.
    EXPECT_FLOAT_EQ(body.m_bulletBody->getInvMass(), 1.0f / 5.0f);
    const btVector3 inertia = body.m_bulletBody->getLocalInertia();
    EXPECT_EQ(inertia.getX(), 0.0f);
    EXPECT_EQ(inertia.getY(), 0.0f);
    EXPECT_EQ(inertia.getZ(), 0.0f);
    EXPECT_EQ(body.m_collisionGroup, PCollisionGroup::ZE_COLLISIONGROUP_DYNAMIC) << "15 becomes the dynamic group";
    // Bullet keeps a void pointer, and it is the address of the PBase part. Code that reads it
    // back must cast to PBase first and then to the body.
    EXPECT_EQ(body.m_bulletBody->getUserPointer(), static_cast<Zizuz::PBase*>(&body));
}

TEST(PhysicsRigidBody, ABodyWithoutAnyMaterialIsNotBuilt) {
    ensurePhysicsTestsStarted();
    PPhysicsBox box;
    PPhysicsRigidBody body;
    setShapes(body, {&box});
    // Neither the body nor its box has a material. The build fails and leaves no half-made state:
    // both the Bullet body and the compound shape stay null.
    EXPECT_EQ(body.createBulletBody(), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    EXPECT_EQ(body.m_bulletBody, nullptr);
    EXPECT_EQ(body.m_compoundShape, nullptr);
}

TEST(PhysicsRigidBody, TypeChangesFlipFlagsBetweenStaticAndKinematicAndRebuildAcrossDynamic) {
    TestWorld scene;
    TestBox& box = scene.addBox(Vector3(1, 1, 1), Vector3(0, 0, 0), ZE_RIGIDBODYTYPE_STATIC);
    // Kept to tell a change in place from a rebuild: the same pointer after a type change means
    // only flags were altered.
    btRigidBody* built = box.m_body.m_bulletBody;
    EXPECT_TRUE(built->isStaticObject());
    EXPECT_EQ(built->getActivationState(), ISLAND_SLEEPING);
    EXPECT_EQ(box.m_body.m_collisionGroup, PCollisionGroup::ZE_COLLISIONGROUP_STATIC);

    ASSERT_EQ(box.m_body.changeRigidBodyTypeToKinematic(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(box.m_body.m_bulletBody, built) << "a flag change keeps the body";
    EXPECT_TRUE(built->isKinematicObject());
    // Bullet holds static and kinematic as separate flags, so the old one must be cleared as well
    // as the new one set.
    EXPECT_FALSE(built->isStaticObject());
    EXPECT_EQ(box.m_body.m_rigidBodyType, ZE_RIGIDBODYTYPE_KINEMATIC);

    // Crossing to dynamic rebuilds the Bullet body, so the pointer in built must not be used after
    // this call.
    ASSERT_EQ(box.m_body.changeRigidBodyTypeToDynamic(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(box.m_body.m_bulletBody->isStaticOrKinematicObject());
    EXPECT_EQ(scene.m_world.m_kinematicRigidBodies, nullptr) << "out of the kinematic list";
    EXPECT_TRUE(inBulletWorld(scene, box.m_body));
    // The rebuild must not cost the body its place: it is in the Bullet world again and still
    // belongs to its model.
    EXPECT_EQ(box.m_body.m_model, &scene.m_model);

    built = box.m_body.m_bulletBody;
    ASSERT_EQ(box.m_body.changeRigidBodyTypeToStatic(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(box.m_body.m_bulletBody->isStaticObject());
    EXPECT_TRUE(box.m_body.m_enabled);
    EXPECT_TRUE(inBulletWorld(scene, box.m_body)) << "rebuilt and still enabled";
    // 3 is not a type the body accepts, so it answers an error.
    EXPECT_EQ(box.m_body.applyRigidBodyType(3), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
}

TEST(PhysicsRigidBody, GroupFifteenBecomesStaticForKinematicBodies) {
    ensurePhysicsTestsStarted();
    PPhysicsBox box;
    PPhysicsMaterial material;
    PPhysicsRigidBody body;
    body.m_material = &material;
    body.m_rigidBodyType = ZE_RIGIDBODYTYPE_KINEMATIC;
    setShapes(body, {&box});
    ASSERT_EQ(body.createBulletBody(), Zizuz::ZE_RESULT_NO_ERROR);
    // The group is settled while the body is built and depends on its type: the same 15 that turns
    // into the dynamic group for a dynamic body turns into the static group here.
    EXPECT_EQ(body.m_collisionGroup, PCollisionGroup::ZE_COLLISIONGROUP_STATIC);
    // A kinematic body is moved from outside the simulation, so Bullet must not put it to sleep.
    EXPECT_EQ(body.m_bulletBody->getActivationState(), DISABLE_DEACTIVATION);
}

TEST(PhysicsRigidBody, EnableAndDisableChangeNothingTwice) {
    TestWorld scene;
    TestBox& box = scene.addBox(Vector3(1, 1, 1), Vector3(0, 0, 0), ZE_RIGIDBODYTYPE_DYNAMIC);
    // Taken with the box already in the world, so the enable that follows must leave the count as
    // it is.
    const int count = scene.m_world.m_bulletWorld->getNumCollisionObjects();
    box.m_body.enable();
    EXPECT_EQ(scene.m_world.m_bulletWorld->getNumCollisionObjects(), count);
    box.m_body.disable();
    EXPECT_FALSE(box.m_body.isEnabled());
    EXPECT_FALSE(inBulletWorld(scene, box.m_body));
    box.m_body.disable();
    // Two calls to disable take away one object, not two.
    EXPECT_EQ(scene.m_world.m_bulletWorld->getNumCollisionObjects(), count - 1);
    box.m_body.enable();
    EXPECT_TRUE(inBulletWorld(scene, box.m_body));
}

TEST(PhysicsRigidBody, SettersReachTheBulletBody) {
    TestWorld scene;
    TestBox& box = scene.addBox(Vector3(1, 1, 1), Vector3(0, 0, 0), ZE_RIGIDBODYTYPE_DYNAMIC);
    PPhysicsMaterial grippy;
    grippy.m_staticFriction = 0.9f;
    grippy.m_dynamicFriction = 0.1f;
    grippy.m_restitution = 0.25f;
    box.m_body.setMaterial(&grippy);
    // Bullet has one friction value for this. It gets the static 0.9, and the dynamic 0.1 does not
    // show up in it.
    EXPECT_FLOAT_EQ(box.m_body.m_bulletBody->getFriction(), 0.9f);
    EXPECT_FLOAT_EQ(box.m_body.m_bulletBody->getRestitution(), 0.25f);
    box.m_body.setLinearDamping(0.1f);
    box.m_body.setAngularDamping(0.2f);
    EXPECT_FLOAT_EQ(box.m_body.m_bulletBody->getLinearDamping(), 0.1f);
    EXPECT_FLOAT_EQ(box.m_body.m_bulletBody->getAngularDamping(), 0.2f);
    box.m_body.setMass(4.0f);
    EXPECT_FLOAT_EQ(box.m_body.m_bulletBody->getInvMass(), 0.25f);
    box.m_body.applyLinearImpulse(Vector3(4, 0, 0));
    // The impulse of 4 on the mass of 4 set above gives a speed of 4 / 4 = 1. No step is taken, so
    // gravity and damping have not changed it.
    expectNear(box.m_body.getLinearVelocity(), Vector3(1, 0, 0));
}

TEST(PhysicsRigidBody, AMirroredTargetGivesAProperRotationAndPositiveScales) {
    ensurePhysicsTestsStarted();
    Zizuz::PScene::PNode node;
    // The vectors are columns: x scaled by -2, y by 3, z by 4, then the translation. The
    // determinant is -24, so the matrix mirrors, and a quaternion cannot hold that.
    const Matrix4 mirrored(Zizuz::Math::Vector4(-2, 0, 0, 0), Zizuz::Math::Vector4(0, 3, 0, 0),
                           Zizuz::Math::Vector4(0, 0, 4, 0), Zizuz::Math::Vector4(1, 2, 3, 1));
    node.setLocalMatrix(Zizuz::PMatrix4(mirrored));
    PPhysicsRigidBody body;
    body.m_targetNode = &node;
    body.updateInitialTransformation();
    // The scales are the column lengths, which are positive. Dividing by them leaves (-1, 0, 0),
    // (0, 1, 0), (0, 0, 1), and negating all three turns the determinant from -1 to 1.
    expectNear(body.m_scale, Vector3(2, 3, 4));
    expectNear(body.m_initialPosition, Vector3(1, 2, 3));
    // The negated basis (1, 0, 0), (0, -1, 0), (0, 0, -1): a half turn about x.
    const Zizuz::Math::Matrix3 rotation(body.m_initialOrientation);
    EXPECT_NEAR(Zizuz::Math::determinant(rotation), 1.0f, 1e-5f);
    expectNear(rotation.getCol(0), Vector3(1, 0, 0));
    expectNear(rotation.getCol(1), Vector3(0, -1, 0));
    expectNear(body.m_initialTransform.toMatrix4().getTranslation(), Vector3(1, 2, 3));
}

TEST(PhysicsRigidBody, ResetWithoutATargetWorldMatrixResetsTheBodyButWritesNothing) {
    TestWorld scene;
    TestBox& box = scene.addBox(Vector3(1, 1, 1), Vector3(0, 5, 0), ZE_RIGIDBODYTYPE_DYNAMIC);
    // Lets the box fall first, so that it has a speed to lose and its target matrix already holds
    // a height below 5.
    scene.step(20);
    box.m_body.m_targetWorldMatrix = nullptr;
    // The missing target is an error for writeInitialTransform itself, while reset below still
    // succeeds and puts the Bullet body back.
    EXPECT_EQ(box.m_body.writeInitialTransform(), Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION);
    ASSERT_EQ(box.m_body.reset(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_NEAR(box.m_body.m_bulletBody->getWorldTransform().getOrigin().getY(), 5.0f, 1e-5f);
    expectNear(box.m_body.getLinearVelocity(), Vector3(0, 0, 0));
    EXPECT_LT(box.m_target.getMatrix().getTranslation().getY(), 5.0f) << "the old target is not written";
}

TEST(PhysicsRigidBody, DestroyedModelsAndWorldsUnlinkWhatTheyHeld) {
    TestWorld scene;
    // Held by pointer so that the test can choose the moment of destruction while the body and the
    // world live on.
    auto model = std::make_unique<PPhysicsModel>();
    ASSERT_EQ(scene.m_world.prepareAddModel(*model), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(scene.m_world.prepareAddModel(*model), Zizuz::ZE_RESULT_UNKNOWN_ERROR) << "already in this world";
    TestBox loose;
    loose.m_body.m_material = &loose.m_material;
    loose.m_body.m_shapes.m_count = 1;
    loose.m_body.m_shapes.m_u.m_single = &loose.m_box;
    ASSERT_EQ(model->addRigidBody(loose.m_body), Zizuz::ZE_RESULT_NO_ERROR);
    // Turning kinematic enters the body in the world's own list, a second link that the model's
    // destruction has to undo besides the body's m_model.
    ASSERT_EQ(loose.m_body.changeRigidBodyTypeToKinematic(), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(scene.m_world.m_kinematicRigidBodies, &loose.m_body);
    model.reset();
    EXPECT_EQ(loose.m_body.m_model, nullptr);
    EXPECT_EQ(scene.m_world.m_kinematicRigidBodies, nullptr);
    // Only the destroyed model has left the list. The scene's own model is still there.
    EXPECT_EQ(scene.m_world.m_models, &scene.m_model);

    auto world = std::make_unique<PPhysicsWorld>();
    PPhysicsModel kept;
    ASSERT_EQ(world->prepareAddModel(kept), Zizuz::ZE_RESULT_NO_ERROR);
    // The reverse order: the world goes first, and the model that outlives it must not keep a
    // pointer to it.
    world.reset();
    EXPECT_EQ(kept.m_world, nullptr);
}

}  // namespace
