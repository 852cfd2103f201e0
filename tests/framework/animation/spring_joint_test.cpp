#include "framework/animation/spring_joint.h"

#include <gtest/gtest.h>

#include <cmath>

#include <xmmintrin.h>

#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "framework/animation/animation_controller.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/ik_joint.h"
#include "framework/animation/joint_globals.h"
#include "framework/animation/matrix_helpers.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/framework/animation/dae_test_support.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

// The kit's leg: "Tail" hangs 0.5 behind the hip, its Z axis along +z.
class SpringJoints : public ZizuzTest::DaeModelTest {
protected:
    void SetUp() override {
        DaeModelTest::SetUp();
        ASSERT_NE(buildWithLeg(), nullptr);
        m_tail = m_model->createSpringJoint("Tail");
        ASSERT_NE(m_tail, nullptr);
    }
    Matrix4 tailLocal() const { return m_tail->m_instance->m_currentPose[m_tail->m_joint].toMatrix4(); }
    // The angle between the joint's Z axis and the limit axis.
    float angleFromLimit() const {
        const Vector3 z = Zizuz::Math::normalize(tailLocal().getCol(2).getXYZ());
        return clampedAcos(Zizuz::Math::dot(z, m_tail->m_currentLimitAxis));
    }
    FDaeSpringJoint* m_tail = nullptr;
};

TEST_F(SpringJoints, CreationTakesTheBindPoseAndExactNames) {
    EXPECT_EQ(m_model->createSpringJoint("tail"), nullptr);
    EXPECT_EQ(m_model->findSpringJoint("Tail"), m_tail);
    EXPECT_EQ(m_model->findSpringJoint("TAIL"), nullptr);
    EXPECT_NEAR(m_tail->m_initialDirection.getZ(), 1.0f, 1e-6f);
    EXPECT_NEAR(m_tail->m_boneAxis.getY(), 1.0f, 1e-6f);
    EXPECT_NEAR(m_tail->m_tip.getZ(), 1.0f, 1e-6f);
    EXPECT_EQ(m_tail->m_rootNode, m_model->getRootNode());
    EXPECT_GE(m_tail->m_windPhaseSpeed, 3.0f / 1.2f);
    EXPECT_LE(m_tail->m_windPhaseSpeed, 8.0f / 1.2f);
    // Each new joint's gust starts 45 degrees further on.
    FDaeSpringJoint* toe = m_model->createSpringJoint("Toe");
    ASSERT_NE(toe, nullptr);
    EXPECT_FLOAT_EQ(toe->m_windPhase, m_tail->m_windPhase + 45.0f);

    toe->setConstraintTarget("Toe");
    EXPECT_EQ(toe->m_partner, toe) << "a joint may be its own partner";
    EXPECT_FLOAT_EQ(toe->m_partnerBlend, 0.25f);
    m_tail->setConstraintTarget("Toe");
    EXPECT_EQ(m_tail->m_partner, toe);
    EXPECT_EQ(toe->m_partner, m_tail);
    ZizuzTest::RecordingSink sink;
    FDaeSpringJoint* before = m_tail->m_partner;
    m_tail->setConstraintTarget("toe");
    EXPECT_TRUE(sink.contains(1, "FDaeSpringJoint::setConstraintTarget(): \"toe\" is not found."));
    EXPECT_EQ(m_tail->m_partner, before);

    // The limit axis turned 90 degrees about x: local z becomes -y.
    const float degrees[3] = {90.0f, 0.0f, 0.0f};
    m_tail->setAngleLimitAxis(degrees);
    EXPECT_NEAR(m_tail->m_limitAxis.getY(), -1.0f, 1e-5f);
    EXPECT_NEAR(m_tail->m_currentLimitAxis.getY(), -1.0f, 1e-5f);
}

TEST_F(SpringJoints, ATimeStepOfZeroHoldsThePose) {
    m_tail->m_gravity = 2.0f;
    for (int step = 0; step < 30; ++step) {
        m_model->update(1.0f / 60.0f);
    }
    const Matrix4 held = tailLocal();
    const Vector3 tip = m_tail->m_tip;
    const float phase = m_tail->m_windPhase;
    ASSERT_GT(angleFromLimit(), 0.05f) << "gravity moved the tail";
    for (int step = 0; step < 5; ++step) {
        m_model->update(0.0f);
    }
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_NEAR(tailLocal().getElem(column, row), held.getElem(column, row), 1e-6f);
        }
    }
    EXPECT_FLOAT_EQ(m_tail->m_tip.getY(), tip.getY());
    EXPECT_FLOAT_EQ(m_tail->m_windPhase, phase);
}

TEST_F(SpringJoints, ALimitOfZeroPinsTheTipToTheAxis) {
    m_tail->m_gravity = 5.0f;
    m_tail->m_angleLimit = 0.0f;
    for (int step = 0; step < 20; ++step) {
        m_model->update(1.0f / 60.0f);
        EXPECT_LT(angleFromLimit(), 1e-3f) << step;
    }
    // The motion the limit took away is left as velocity.
    EXPECT_GT(Zizuz::Math::length(m_tail->m_velocity), 0.0f);
}

TEST_F(SpringJoints, SixHundredStepsOfGravityAndWindStayWithinTheLimit) {
    const float limit = 30.0f * 0.017453292f;
    m_tail->m_gravity = 3.0f;
    m_tail->m_angleLimit = limit;
    m_tail->m_wind = 2.0f;
    // Wind from 40 degrees, as the field map places its source.
    const float a = 40.0f * 0.017453292f;
    setFieldWind(Vector3(-std::sin(a), 0.0f, std::cos(a)) * 100000.0f, 3.0f);
    float largest = 0.0f;
    for (int step = 0; step < 600; ++step) {
        // The model walks to and fro, which pushes the tail too.
        const Matrix4 placement = Matrix4::translation(Vector3(std::sin(step * 0.05f) * 2.0f, 0.0f, 0.0f));
        m_model->setRootMatrix(&placement);
        m_model->update(1.0f / 60.0f);
        const float angle = angleFromLimit();
        ASSERT_LE(angle, limit + 1e-3f) << step;
        ASSERT_TRUE(isFiniteMatrix(tailLocal())) << step;
        largest = angle > largest ? angle : largest;
    }
    EXPECT_GT(largest, limit * 0.9f) << "the limit was reached";
}

// A rot type of 1, 2 or 3 clears the tip's x, y or z each step: the joint's
// Z axis follows the cleared tip, so it stays in that plane.
TEST_F(SpringJoints, ARotTypeKeepsTheTipAndTheJointInItsPlane) {
    m_tail->m_gravity = 3.0f;
    m_tail->m_wind = 2.0f;
    const float a = 40.0f * 0.017453292f;
    setFieldWind(Vector3(-std::sin(a), 0.0f, std::cos(a)) * 100000.0f, 3.0f);
    for (std::int32_t rotType = 1; rotType <= 3; ++rotType) {
        m_tail->reset();
        m_tail->m_rotType = rotType;
        const int axis = rotType - 1;
        for (int step = 0; step < 30; ++step) {
            const Matrix4 placement = Matrix4::translation(Vector3(std::sin(step * 0.2f), 0.0f, 0.0f));
            m_model->setRootMatrix(&placement);
            m_model->update(1.0f / 60.0f);
            ASSERT_EQ(m_tail->m_tip[axis], 0.0f) << rotType << " step " << step;
            ASSERT_GT(Zizuz::Math::length(m_tail->m_tip), 1e-3f) << rotType << " step " << step;
            const Vector3 z = Zizuz::Math::normalize(tailLocal().getCol(2).getXYZ());
            ASSERT_NEAR(z[axis], 0.0f, 1e-6f) << rotType << " step " << step;
        }
    }
}

TEST_F(SpringJoints, SwitchesFadesAndResets) {
    m_tail->m_gravity = 3.0f;
    setJointSwitches(kJointSwitchIk);
    for (int step = 0; step < 10; ++step) {
        m_model->update(1.0f / 60.0f);
    }
    EXPECT_LT(angleFromLimit(), 1e-6f) << "without the spring switch nothing moves";
    setJointSwitches(kJointSwitchIk | kJointSwitchSprings);
    for (int step = 0; step < 10; ++step) {
        m_model->update(1.0f / 60.0f);
    }
    const float moved = angleFromLimit();
    EXPECT_GT(moved, 0.01f);

    // Faded out at once: the joint is left as it stands.
    m_tail->fadeOut(0.0f);
    m_model->update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(m_tail->m_fade, 0.0f);
    EXPECT_NEAR(angleFromLimit(), moved, 1e-6f);
    // Fading in again restarts the tip from the current pose.
    m_tail->fadeIn(0.5f);
    EXPECT_FLOAT_EQ(m_tail->m_fadeSpeed, 1.0f / 30.0f);
    EXPECT_NEAR(Zizuz::Math::dot(m_tail->m_tip, Zizuz::Math::normalize(tailLocal().getCol(2).getXYZ())), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(m_tail->m_ramp, 0.0f);

    m_model->resetSpringJoints();
    EXPECT_NEAR(m_tail->m_tip.getZ(), 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(Zizuz::Math::length(m_tail->m_velocity), 0.0f);
    m_model->setSpringWorldForces(false);
    EXPECT_FALSE(m_tail->m_worldForcesOn);
}

TEST_F(SpringJoints, PartnersShareTheirForceWithoutFeedingItBack) {
    // The same model twice: partners in one, alone in the other.
    FDaeController* alone = FDaeController::create(&m_source, &m_cluster, nullptr, 0, 2, 1, "alone");
    ASSERT_NE(alone, nullptr);
    FDaeSpringJoint* lone = alone->createSpringJoint("Tail");
    ASSERT_NE(lone, nullptr);
    ASSERT_NE(alone->createSpringJoint("Toe"), nullptr);
    ASSERT_NE(m_model->createSpringJoint("Toe"), nullptr);
    m_tail->setConstraintTarget("Toe");
    // Each joint's gust starts at its own phase and speed: these two match,
    // and 30 steps stay below the wrap that draws a new speed.
    m_tail->m_windPhase = lone->m_windPhase = 0.0f;
    m_tail->m_windPhaseSpeed = lone->m_windPhaseSpeed;
    for (int step = 0; step < 30; ++step) {
        const Matrix4 placement = Matrix4::translation(Vector3(step * 0.01f, 0.0f, step * 0.02f));
        m_model->setRootMatrix(&placement);
        alone->setRootMatrix(&placement);
        m_model->update(1.0f / 60.0f);
        alone->update(1.0f / 60.0f);
        for (int axis = 0; axis < 3; ++axis) {
            ASSERT_FLOAT_EQ(m_tail->m_force[axis], lone->m_force[axis]) << step;
        }
    }
    EXPECT_GT(Zizuz::Math::length(m_tail->m_force), 0.0f);
    EXPECT_GT(Zizuz::Math::length(m_tail->m_tip - lone->m_tip), 1e-5f) << "the partner's share moved the tip";
    EXPECT_EQ(alone->release(), 0);
    delete alone;
}

TEST_F(SpringJoints, TheJointsBelowASwingingJointFollowItInTheWorldPalette) {
    FDaeSpringJoint* knee = m_model->createSpringJoint("Knee");
    ASSERT_NE(knee, nullptr);
    knee->m_gravity = 1.0f;
    const Matrix4 bent = knee->m_instance->m_currentPose[knee->m_joint].toMatrix4();
    for (int frame = 0; frame < 20; ++frame) {
        m_model->update(1.0f / 60.0f);
    }
    const Zizuz::PRendering::PMeshInstance* leg = knee->m_instance;
    ASSERT_GT(Zizuz::Math::length(leg->m_currentPose[knee->m_joint].toMatrix4().getCol(2).getXYZ() - bent.getCol(2).getXYZ()),
              1e-3f)
        << "the knee swings";
    std::uint32_t instance = 0;
    std::uint32_t joint = 0;
    for (const char* below : {"Foot", "Toe"}) {
        ASSERT_TRUE(m_model->findJointByName(below, &instance, &joint)) << below;
        const Matrix4* palette = m_model->getWorldPalette(instance);
        const std::int32_t parent = leg->m_mesh->m_matrixParents[joint];
        const Matrix4 expected = palette[parent + 1] * leg->m_currentPose[joint].toMatrix4();
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 3; ++row) {
                EXPECT_NEAR(palette[joint + 1].getElem(column, row), expected.getElem(column, row), 1e-5f)
                    << below << " column " << column << " row " << row;
            }
        }
    }
}

TEST_F(SpringJoints, DegenerateTipsNeverPutNaNIntoThePose) {
    // A tip of no length, and one straight against a limit axis.
    m_tail->m_tip = Vector3::zero();
    m_model->update(1.0f / 60.0f);
    EXPECT_TRUE(isFiniteMatrix(tailLocal()));
    m_tail->m_angleLimit = 0.5f;
    m_tail->m_tip = Vector3(0.0f, 0.0f, -1.0f);
    m_tail->m_strength = 0.0f;
    m_model->update(1.0f / 60.0f);
    EXPECT_TRUE(isFiniteMatrix(tailLocal()));
    EXPECT_LE(angleFromLimit(), 0.5f + 1e-3f);
    // A tip along the bone axis leaves no up direction.
    m_tail->m_tip = Vector3(0.0f, 1.0f, 0.0f);
    m_tail->m_angleLimit = 3.1415927f;
    m_model->update(1.0f / 60.0f);
    EXPECT_TRUE(isFiniteMatrix(tailLocal()));
}

// A tip swinging about its rest axis with nothing pushing it across decays
// there towards zero: the step flushes what falls below the normal floats
// (each operation on a denormal costs a processor assist) and leaves the
// caller's floating-point mode as it was.
TEST_F(SpringJoints, ADecayingSwingFlushesToZeroWithoutDenormals) {
    m_tail->m_tip = Vector3(0.3f, 0.0f, 1.0f);
    // The control bits, not the exception flags arithmetic raises.
    const auto controls = [] { return _mm_getcsr() & ~0x3Fu; };
    const unsigned int mode = controls();
    const auto normalOrZero = [](const float* values, int count) {
        for (int n = 0; n < count; ++n) {
            if (std::fpclassify(values[n]) == FP_SUBNORMAL) {
                return false;
            }
        }
        return true;
    };
    bool crossedZero = false;
    for (int frame = 0; frame < 2000; ++frame) {
        m_model->update(1.0f / 60.0f);
        ASSERT_EQ(controls(), mode) << "frame " << frame;
        ASSERT_TRUE(normalOrZero(m_tail->m_tip.m_elements, 3)) << "frame " << frame;
        ASSERT_TRUE(normalOrZero(m_tail->m_velocity.m_elements, 3)) << "frame " << frame;
        ASSERT_TRUE(normalOrZero(m_tail->m_instance->m_currentPose[m_tail->m_joint].m_elements, 16)) << "frame " << frame;
        crossedZero = crossedZero || m_tail->m_tip.getX() < 0.0f;
    }
    EXPECT_TRUE(crossedZero) << "the tip swings";
    // Down to where its pull flushes to zero.
    EXPECT_LT(std::fabs(m_tail->m_tip.getX()), 1e-36f);
    // The spring alone flushes as the controller does.
    m_tail->m_tip = Vector3(1e-39f, 0.0f, 1.0f);
    m_tail->m_velocity = Vector3::zero();
    m_tail->update(1.0f / 60.0f);
    EXPECT_EQ(controls(), mode);
    EXPECT_EQ(m_tail->m_tip.getX(), 0.0f);
}

// A spring on the joint a chain later takes as its goal.
class SpringOnAChainGoal : public ZizuzTest::DaeModelTest {};

TEST_F(SpringOnAChainGoal, ItsRestAndLimitTurnWithTheAnimatedJointFromTheFrameTheChainIsMade) {
    ASSERT_NE(buildWalkingRig(), nullptr);
    FDaeSpringJoint* foot = m_model->createSpringJoint("L_Foot");
    ASSERT_NE(foot, nullptr);
    const auto sameVector = [](const Vector3& a, const Vector3& b) {
        return a.getX() == b.getX() && a.getY() == b.getY() && a.getZ() == b.getZ();
    };
    for (int frame = 0; frame < 10; ++frame) {
        m_model->update(1.0f / 60.0f);
        ASSERT_TRUE(sameVector(foot->m_restDirection, foot->m_initialDirection)) << "frame " << frame;
        ASSERT_TRUE(sameVector(foot->m_currentLimitAxis, foot->m_limitAxis)) << "frame " << frame;
    }
    // A chain of another goal changes nothing; one whose goal is the
    // spring's joint, made after the spring, is followed at once.
    ASSERT_NE(m_model->createIkJoint("R_Foot", "R_Thigh", true, 3), nullptr);
    m_model->update(1.0f / 60.0f);
    EXPECT_TRUE(sameVector(foot->m_restDirection, foot->m_initialDirection));
    FDaeIkJoint* chain = m_model->createIkJoint("L_Foot", "L_Thigh", true, 3);
    ASSERT_NE(chain, nullptr);
    chain->setEnabled(true, 0.0f);
    chain->m_target = Vector3(0.15f, 1.6f, 0.3f);
    for (int frame = 0; frame < 10; ++frame) {
        m_model->update(1.0f / 60.0f);
        EXPECT_GT(Zizuz::Math::length(foot->m_restDirection - foot->m_initialDirection), 1e-3f) << "frame " << frame;
        EXPECT_NEAR(Zizuz::Math::length(foot->m_restDirection), 1.0f, 1e-5f);
        // The limit axis starts as the rest direction and turns alike.
        EXPECT_TRUE(sameVector(foot->m_currentLimitAxis, foot->m_restDirection)) << "frame " << frame;
    }
}

}  // namespace
