/*
 * Steps a built DAE model through its update call and checks what unique joints, control joints,
 * transform blends and billboards do to joint poses, scene nodes and world matrices. A test
 * creates a driver by joint or node name, changes its fields or the clip being played, and reads
 * the result after one or more updates. Expected values depend on the number of updates and their
 * time step, since weights, blend progress and node matrices carry over between frames. The last
 * two tests check the drawable mark the same update leaves on mesh instances.
 */
#include "framework/animation/joint_drivers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/rendering/mesh_instance.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "framework/animation/animation_controller.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/joint_globals.h"
#include "framework/animation/matrix_helpers.h"
#include "tests/framework/animation/dae_test_support.h"

namespace {

using Zizuz::Math::Matrix3;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Quat;
using Zizuz::Math::Vector3;
using Zizuz::PScene::PNode;

// GoogleTest constructs the fixture anew for each test and runs SetUp again, so each test builds
// its own model.
class JointDrivers : public ZizuzTest::DaeModelTest {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use m_model
    // without checking it.
    void SetUp() override {
        DaeModelTest::SetUp();
        ASSERT_NE(buildWithLeg(), nullptr);
    }
    // Reads the pose as the last update left it, so call it after the update under test. An
    // unknown name is reported but does not stop the test: ASSERT macros return without a value
    // and cannot be used in a function that returns a matrix.
    Matrix4 local(const char* name) {
        std::uint32_t instance = 0;
        std::uint32_t joint = 0;
        EXPECT_TRUE(m_model->findJointByName(name, &instance, &joint)) << name;
        return m_model->getModelInstance(instance)->m_currentPose[joint].toMatrix4();
    }
    // The angle of a rotation about z that the matrix holds.
    static float zTurn(const Matrix4& m) { return std::atan2(m.getCol(0).getY(), m.getCol(0).getX()); }
    void play(const char* clip) {
        // The index from the name lookup goes into play unchecked, so clip must be one the model
        // has.
        FAnimationController* slots = m_model->getAnimationController();
        slots->play(slots->findClipIndex(clip), 0.0f, 0, -1.0f, -1.0f, 0.0f, false, false, false, false, 0);
    }
};

TEST_F(JointDrivers, AUniqueJointFadesToItsHeldPoseAndBackWhenTheAnimationReturns) {
    FDaeUniqueJoint* unique = m_model->createUniqueJoint("Elbow");
    ASSERT_NE(unique, nullptr);
    EXPECT_EQ(m_model->createUniqueJoint("elbow"), nullptr);
    // The offset is in degrees: -45 comes back as -0.7853982 radians in the checks below.
    const float offset[3] = {0.0f, 0.0f, -45.0f};
    unique->setOffsetRotation(offset);
    // Nothing plays: the elbow is not written and fades to bind x offset.
    for (int step = 0; step < 17; ++step) {
        // A whole fade takes 18 steps of 1/30, which is 0.6 seconds. After 17 some weight is left
        // and the speed is still negative; the single step that follows ends the fade.
        m_model->update(1.0f / 30.0f);
    }
    EXPECT_GT(unique->m_weight, 0.0f);
    EXPECT_LT(unique->m_speed, 0.0f);
    m_model->update(1.0f / 30.0f);
    // At weight 0 the joint shows only the held pose; at weight 1, reached below, it shows only
    // the animation.
    EXPECT_LE(unique->m_weight, 1e-6f);
    EXPECT_NEAR(zTurn(local("Elbow")), -0.7853982f, 1e-4f);
    m_model->update(1.0f / 30.0f);
    EXPECT_NEAR(zTurn(local("Elbow")), -0.7853982f, 1e-4f) << "the held pose stays";

    // The animation writes the elbow again: back to its rotation in 18.
    play("bent");
    for (int step = 0; step < 18; ++step) {
        m_model->update(1.0f / 30.0f);
    }
    EXPECT_GE(unique->m_weight, 1.0f - 1e-6f);
    EXPECT_NEAR(zTurn(local("Elbow")), ZizuzTools::kModelKitBentRadians, 1e-4f);

    // A suspended animation freezes the weight.
    unique->m_weight = 0.5f;
    // From 0.5 a step in either direction would show, whereas at 0 or 1 a clamp could hide it.
    m_model->getAnimationController()->m_suspended = true;
    m_model->update(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(unique->m_weight, 0.5f);
    m_model->getAnimationController()->m_suspended = false;

    // A second unique joint is needed to tell a speed set on one name from a speed set on both.
    FDaeUniqueJoint* knee = m_model->createUniqueJoint("Knee");
    ASSERT_NE(knee, nullptr);
    m_model->setUniqueJointSpeed("", 0.25f);
    EXPECT_FLOAT_EQ(unique->m_speed, 0.25f);
    EXPECT_FLOAT_EQ(knee->m_speed, 0.25f);
    // Naming the knee changes it alone; the elbow keeps 0.25.
    m_model->setUniqueJointSpeed("Knee", 0.5f);
    EXPECT_FLOAT_EQ(unique->m_speed, 0.25f);
    EXPECT_FLOAT_EQ(knee->m_speed, 0.5f);
}

// The same kind of driver behaves differently by target. A scene node's local matrix is not reset
// between frames, so the control matrix multiplies onto its own earlier result; a joint's pose is
// restored first, so the control applies once.
TEST_F(JointDrivers, AControlJointOnASceneNodeAccumulatesOnAJointItDoesNot) {
    PNode* locator = m_model->addNode(nullptr, "Pivot");
    ASSERT_NE(locator, nullptr);
    FDaeControlJoint* node = m_model->createControlJoint("Pivot", true);
    ASSERT_NE(node, nullptr);
    // A null instance marks a control joint that is bound to a scene node instead of a model
    // joint.
    EXPECT_EQ(node->m_instance, nullptr);
    EXPECT_EQ(m_model->findTransformBlend("Pivot"), nullptr) << "a scene node gets no blend";
    const Matrix4 start = locator->m_localMatrix.toMatrix4();
    m_model->update(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(locator->m_localMatrix.toMatrix4().getCol(0).getX(), start.getCol(0).getX()) << "identity changes nothing";
    node->m_control = Matrix4::rotationZ(0.1f);
    for (int step = 0; step < 3; ++step) {
        m_model->update(1.0f / 30.0f);
    }
    // Three updates of 0.1 each add up to 0.3.
    EXPECT_NEAR(zTurn(locator->m_localMatrix.toMatrix4()), 0.3f, 1e-5f);

    FDaeControlJoint* knee = m_model->createControlJoint("Knee", true);
    ASSERT_NE(knee, nullptr);
    EXPECT_EQ(m_model->findControlJoint("Knee"), knee);
    EXPECT_EQ(m_model->createControlJoint("Nowhere", false), nullptr);
    knee->m_control = Matrix4::rotationZ(0.2f);
    for (int step = 0; step < 3; ++step) {
        // Three updates with 0.2 must still read 0.2, not 0.6.
        m_model->update(1.0f / 30.0f);
        EXPECT_NEAR(zTurn(local("Knee")), 0.2f, 1e-5f) << "restored before each frame";
    }
    // The animated matrices hold the pose from before the control matrix, so the turn of 0.2 is
    // absent here.
    EXPECT_NEAR(zTurn(knee->m_animatedLocal), 0.0f, 1e-6f);
    EXPECT_NEAR(knee->m_animatedWorld.getTranslation().getY(), 2.0f, 1e-5f);

    FDaeTransformBlend* blend = m_model->findTransformBlend("Knee");
    ASSERT_NE(blend, nullptr);
    // The knee got its blend when the control joint was created; asking again returns that one and
    // makes no second.
    EXPECT_EQ(m_model->createTransformBlend(knee), blend);
    // Removing the control joint takes its blend along, so both are only looked up by name from
    // here on.
    m_model->removeControlJoint(knee);
    EXPECT_EQ(m_model->findControlJoint("Knee"), nullptr);
    EXPECT_EQ(m_model->findTransformBlend("Knee"), nullptr);
}

TEST_F(JointDrivers, ATransformBlendMovesTheControlMatrixOverItsDuration) {
    FDaeControlJoint* knee = m_model->createControlJoint("Knee", true);
    FDaeTransformBlend* blend = m_model->findTransformBlend("Knee");
    ASSERT_NE(blend, nullptr);
    blend->start(Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 0.0f, 1.5707964f), Vector3(3.0f, 3.0f, 3.0f), 0.5f, 0);
    m_model->update(0.0f);
    EXPECT_FLOAT_EQ(knee->m_control.getTranslation().getY(), 0.0f) << "a step of 0 does not advance";
    // Half of the 0.5 seconds: translation y goes from 0 to 0.5, scale from 1 to 2 on its way to
    // 3, and the turn reaches a quarter of pi.
    m_model->update(0.25f);
    EXPECT_NEAR(knee->m_control.getTranslation().getY(), 0.5f, 1e-5f);
    EXPECT_NEAR(Zizuz::Math::length(knee->m_control.getCol(0).getXYZ()), 2.0f, 1e-5f);
    // The scale does not disturb the angle, because both arguments of atan2 are doubled.
    EXPECT_NEAR(zTurn(knee->m_control), 0.7853982f, 1e-4f);
    m_model->update(0.25f);
    EXPECT_NEAR(knee->m_control.getTranslation().getY(), 1.0f, 1e-5f);
    EXPECT_NEAR(zTurn(knee->m_control), 1.5707964f, 1e-4f);
    // The control matrix written by the blend reaches the joint's pose within the same update.
    EXPECT_NEAR(zTurn(local("Knee")), 1.5707964f, 1e-4f);
    // Finished: what game code writes stays.
    knee->m_control = Matrix4::identity();
    m_model->update(0.25f);
    EXPECT_FLOAT_EQ(knee->m_control.getTranslation().getY(), 0.0f);
    // The next blend starts from the last target.
    blend->start(Vector3::zero(), Vector3::zero(), Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0);
    // The old target's y is 1 although the control matrix now holds 0, so the start comes from the
    // blend's own record and not from the matrix.
    EXPECT_FLOAT_EQ(blend->m_startTranslation.getY(), 1.0f);
    // A duration of 0 is raised to a small positive one.
    EXPECT_FLOAT_EQ(blend->m_blend.duration, 0.0001f);
}

// A pitch limit, the camera's world position, and the unit direction that the instance's z axis
// should then have.
struct FacingCase {
    float m_pitchLimit;
    Vector3 m_camera;
    Vector3 m_facing;
};

TEST_F(JointDrivers, ABillboardFacesTheCameraWithinItsPitchLimit) {
    ASSERT_NE(m_model->addNode(nullptr, "Pivot"), nullptr);
    EXPECT_EQ(m_model->createBillboard("Pivot", -1.0f), nullptr) << "a node without a mesh has nothing to turn";
    EXPECT_EQ(m_model->createBillboard("Nowhere", -1.0f), nullptr);
    FDaeBillboard* billboard = m_model->createBillboard("CBbox", -1.0f);
    ASSERT_NE(billboard, nullptr);
    ASSERT_NE(billboard->m_instance->m_bounds, nullptr);
    // Creating the billboard also changes the visibility flags on the instance's bounds.
    EXPECT_EQ(billboard->m_instance->m_bounds->m_visibilityFlags, FDaeController::kBoundsBillboard);

    // Without a camera nothing turns.
    m_model->update(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(billboard->m_instance->m_localToWorldMatrix->getMatrix().toMatrix4().getCol(2).getZ(), 1.0f);

    const float r = 0.70710678f;
    // The instance stands at (9, 0, 0), so the second camera is at (0, 10, 10) from it, or (0, r,
    // r) as a unit direction. A limit of -1 leaves that pitch alone and 0 removes it. With 0.3 the
    // height becomes sin 0.3 = 0.2955 while the horizontal part keeps 0.7071, which normalises to
    // about (0, 0.386, 0.923).
    const FacingCase cases[] = {
        {-1.0f, Vector3(19.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 0.0f)},
        {-1.0f, Vector3(9.0f, 10.0f, 10.0f), Vector3(0.0f, r, r)},
        {0.0f, Vector3(9.0f, 10.0f, 10.0f), Vector3(0.0f, 0.0f, 1.0f)},
        {0.3f, Vector3(9.0f, 10.0f, 10.0f), Zizuz::Math::normalize(Vector3(0.0f, std::sin(0.3f), r))},
    };
    for (const FacingCase& c : cases) {
        // The one billboard is reused, so each case also shows that the facing is worked out
        // afresh and not added to the last.
        billboard->m_pitchLimit = c.m_pitchLimit;
        const float camera[3] = {c.m_camera.getX(), c.m_camera.getY(), c.m_camera.getZ()};
        setCameraPosition(camera);
        m_model->update(1.0f / 30.0f);
        const Matrix4 world = billboard->m_instance->m_localToWorldMatrix->getMatrix().toMatrix4();
        // The direction: a limited pitch leaves the axis shorter.
        const Vector3 z = Zizuz::Math::normalize(world.getCol(2).getXYZ());
        EXPECT_NEAR(z.getX(), c.m_facing.getX(), 1e-4f) << c.m_pitchLimit;
        EXPECT_NEAR(z.getY(), c.m_facing.getY(), 1e-4f) << c.m_pitchLimit;
        EXPECT_NEAR(z.getZ(), c.m_facing.getZ(), 1e-4f) << c.m_pitchLimit;
        // Turning must leave the position alone.
        EXPECT_NEAR(world.getTranslation().getX(), 9.0f, 1e-5f);
        EXPECT_NEAR(Zizuz::Math::length(world.getCol(1).getXYZ()), 1.0f, 1e-4f);
    }
    // A camera at the instance gives no facing.
    const float at[3] = {9.0f, 0.0f, 0.0f};
    setCameraPosition(at);
    m_model->update(1.0f / 30.0f);
    const Matrix4 world = billboard->m_instance->m_localToWorldMatrix->getMatrix().toMatrix4();
    // The direction to the camera has length 0 here, and normalising it by division would fill the
    // matrix with NaN.
    EXPECT_TRUE(std::isfinite(world.getCol(0).getX()));
}

TEST_F(JointDrivers, AnInstanceWithAFlatAxisIsNotMarkedDrawable) {
    m_model->update(1.0f / 30.0f);
    // The mark is checked as set first, so that finding it clear below shows a change.
    EXPECT_NE(m_model->getModelInstance(0)->m_exFlags & 0x40u, 0u);
    const Matrix4 flat(Matrix3::scale(Vector3(1.0f, 0.0f, 1.0f)), Vector3::zero());
    m_model->setRootMatrix(&flat);
    m_model->update(1.0f / 30.0f);
    for (std::uint32_t index = 0; index < m_model->getModelInstanceCount(); ++index) {
        EXPECT_EQ(m_model->getModelInstance(index)->m_exFlags & 0x40u, 0u) << index;
    }
}

// The mark goes by the product of the world's three column lengths: one
// flat axis clears it, whichever it is and wherever the model stands, and
// so does a product too small for a float, while one too large stays set.
TEST_F(JointDrivers, TheDrawableMarkFollowsTheProductOfTheColumnLengths) {
    struct Case {
        const char* m_name;
        Vector3 m_scale;
        bool m_drawable;
    };
    const float nan = std::nanf("");
    // The products are 0 for the flat cases and 24 for the scaled one. 1e-48 lies below the
    // smallest float and becomes 0, while 1e39 lies above the largest and becomes infinity. The
    // NaN case must count as not drawable.
    const Case cases[] = {
        {"flat x", Vector3(0.0f, 2.0f, 3.0f), false},
        {"flat y", Vector3(2.0f, 0.0f, 3.0f), false},
        {"flat z", Vector3(2.0f, 3.0f, 0.0f), false},
        {"scaled", Vector3(2.0f, 3.0f, 4.0f), true},
        {"product below a float", Vector3(1e-16f, 1e-16f, 1e-16f), false},
        {"product past a float", Vector3(1e13f, 1e13f, 1e13f), true},
        {"not a number", Vector3(2.0f, nan, 3.0f), false},
    };
    for (const Case& c : cases) {
        // Scale is applied before the rotation, so the column lengths stay the scale factors while
        // the entries of the x and y columns mix.
        const Matrix4 root(Matrix3::rotationZ(0.5f) * Matrix3::scale(c.m_scale), Vector3(5.0f, 6.0f, 7.0f));
        m_model->setRootMatrix(&root);
        m_model->update(1.0f / 30.0f);
        std::uint32_t placed = 0;
        for (std::uint32_t index = 0; index < m_model->getModelInstanceCount(); ++index) {
            const Zizuz::PRendering::PMeshInstance* instance = m_model->getModelInstance(index);
            if (instance->m_localToWorldMatrix == nullptr) {
                continue;
            }
            ++placed;
            EXPECT_EQ((instance->m_exFlags & 0x40u) != 0, c.m_drawable) << c.m_name << ", instance " << index;
        }
        // Instances without a world matrix are skipped above; this keeps the test from passing
        // when all of them were.
        EXPECT_NE(placed, 0u);
    }
}

}  // namespace
