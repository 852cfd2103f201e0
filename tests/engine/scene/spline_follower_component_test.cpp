/*
 * Moves a follower along a straight spline with hand-picked time steps and checks two results: the
 * distance it adds up and the local matrix it writes to a scene node. The fixture builds the
 * spline's sample table and links spline, follower and entity before each test. Whether the entity
 * also carries the instances component is left to the test, since that component is how the
 * follower finds the node to move.
 */
#include "engine/scene/spline_follower_component.h"

#include <gtest/gtest.h>

#include "engine/core/vector_math.h"
#include "engine/scene/entity.h"
#include "engine/scene/instances_component.h"
#include "engine/scene/node.h"
#include "engine/scene/spline.h"
#include "tests/engine/scene/scene_geometry_test_support.h"
#include "tests/engine/scene/scene_test_classes.h"

namespace {

using namespace ZizuzTest;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::PGameplay::PSplineFollowerComponent;

// A follower on a straight ten-unit spline along z, on an entity whose
// instances component holds something else first and then a scene node.
class SplineFollower : public ::testing::Test {
protected:
    void SetUp() override {
        ensureSceneGeometryTestsStarted();
        ASSERT_EQ(m_spline.m_controlPoints.resize(2), Zizuz::ZE_RESULT_NO_ERROR);
        m_spline.m_controlPoints[0] = Vector3(0, 0, 0);
        m_spline.m_controlPoints[1] = Vector3(0, 0, 10);
        ASSERT_EQ(m_spline.buildSampleTable(), Zizuz::ZE_RESULT_NO_ERROR);
        m_follower.m_spline = &m_spline;
        ASSERT_EQ(m_instances.m_instances.resize(2), Zizuz::ZE_RESULT_NO_ERROR);
        m_instances.m_instances[0] =
            Zizuz::PTypedObject(&m_other, PTestPlacedThing::getStaticClassDescriptor());
        m_instances.m_instances[1] =
            Zizuz::PTypedObject(static_cast<Zizuz::PBase*>(&m_node), Zizuz::PScene::PNode::getStaticClassDescriptor());
        ASSERT_EQ(m_entity.addComponent(m_follower), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // The entries point at members of the fixture, so they are dropped before those members are
    // destroyed.
    void TearDown() override { m_instances.m_instances.resize(0); }

    Vector3 nodeTranslation() const {
        // Elements 12 to 14 of the sixteen floats hold the translation.
        const float* e = m_node.getLocalMatrix().m_elements;
        return Vector3(e[12], e[13], e[14]);
    }

    Zizuz::PGameplay::PSpline m_spline;
    PTestPlacedThing m_other;
    Zizuz::PScene::PNode m_node;
    Zizuz::PInstancesComponent m_instances;
    PSplineFollowerComponent m_follower;
    // Declared last and so destroyed first, before the components that were added to it.
    Zizuz::PEntity m_entity;
};

TEST_F(SplineFollower, MovesTheFirstSceneNodeAlongTheSplineAtItsSpeed) {
    ASSERT_EQ(m_entity.addComponent(m_instances), Zizuz::ZE_RESULT_NO_ERROR);
    m_follower.m_speed = 2.0f;
    for (float expected : {1.0f, 2.0f, 3.0f}) {
        // Each step adds speed times time, 2.0 * 0.5 = 1 unit, so the three updates reach 1, 2 and
        // 3.
        m_follower.update(0.5f);
        EXPECT_FLOAT_EQ(m_follower.m_distanceTravelled, expected);
        const Vector3 at = nodeTranslation();
        // Within the spline's sampling of its length.
        EXPECT_NEAR(at.getZ(), expected, 0.02f);
        EXPECT_NEAR(at.getY(), 0.0f, 1e-4f);
        EXPECT_NEAR(at.getX(), 0.0f, 1e-4f);
    }
    // The whole frame is the spline's own, not just its point.
    Matrix4 frame;
    m_spline.getSplinePointAndRotation(3.0f, frame, false);
    const Zizuz::PMatrix4 written(frame);
    for (int index = 0; index < 16; ++index) {
        EXPECT_FLOAT_EQ(m_node.getLocalMatrix().m_elements[index], written.m_elements[index]) << index;
    }
    // Negative speeds move back.
    m_follower.m_speed = -4.0f;
    // -4.0 * 0.25 takes one unit off, from 3 back to 2.
    m_follower.update(0.25f);
    EXPECT_FLOAT_EQ(m_follower.m_distanceTravelled, 2.0f);
    EXPECT_NEAR(nodeTranslation().getZ(), 2.0f, 0.02f);
}

TEST_F(SplineFollower, PausedOrWithoutASplineItStaysPut) {
    ASSERT_EQ(m_entity.addComponent(m_instances), Zizuz::ZE_RESULT_NO_ERROR);
    // The speed is left at its default, and one second gives a distance of 1, so the default is
    // one unit per second.
    m_follower.update(1.0f);
    const Zizuz::PMatrix4 before = m_node.getLocalMatrix();
    m_follower.m_autoUpdate = false;
    m_follower.update(1.0f);
    EXPECT_FLOAT_EQ(m_follower.m_distanceTravelled, 1.0f);
    // Switched on again so that the null spline alone has to hold the follower still.
    m_follower.m_autoUpdate = true;
    m_follower.m_spline = nullptr;
    m_follower.update(1.0f);
    EXPECT_FLOAT_EQ(m_follower.m_distanceTravelled, 1.0f);
    for (int index = 0; index < 16; ++index) {
        EXPECT_EQ(m_node.getLocalMatrix().m_elements[index], before.m_elements[index]);
    }
}

TEST_F(SplineFollower, AdvancesWithNothingToMove) {
    // No instances component on the entity.
    m_follower.update(1.5f);
    EXPECT_FLOAT_EQ(m_follower.m_distanceTravelled, 1.5f);
    EXPECT_EQ(nodeTranslation().getZ(), 0.0f);
    // Instances that hold no scene node.
    m_instances.m_instances[1] = m_instances.m_instances[0];
    ASSERT_EQ(m_entity.addComponent(m_instances), Zizuz::ZE_RESULT_NO_ERROR);
    m_follower.update(1.5f);
    EXPECT_FLOAT_EQ(m_follower.m_distanceTravelled, 3.0f);
    EXPECT_EQ(nodeTranslation().getZ(), 0.0f);
}

}  // namespace
