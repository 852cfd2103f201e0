#include "framework/animation/ik_joint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "framework/animation/animation_controller.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/joint_globals.h"
#include "framework/animation/matrix_helpers.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/framework/animation/dae_test_support.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

// The kit's leg: hip 3 units up, knee and foot 1 below each other, the toe
// 0.5 ahead of the foot.
class IkChain : public ZizuzTest::DaeModelTest {
protected:
    void SetUp() override {
        DaeModelTest::SetUp();
        ASSERT_NE(buildWithLeg(), nullptr);
        m_model->m_ikEnabled = true;
    }
    // Model-space position of a joint after the last update.
    Vector3 joint(const char* name) {
        std::uint32_t instance = 0;
        std::uint32_t index = 0;
        EXPECT_TRUE(m_model->findJointByName(name, &instance, &index)) << name;
        return m_model->getWorldPalette(instance)[index + 1].getTranslation();
    }
    bool paletteFinite() {
        for (std::uint32_t instance = 0; instance < m_model->getModelInstanceCount(); ++instance) {
            const Matrix4* palette = m_model->getWorldPalette(instance);
            const std::uint32_t count = m_model->getModelInstance(instance)->m_currentPose.count();
            for (std::uint32_t entry = 0; palette != nullptr && entry <= count; ++entry) {
                if (!isFiniteMatrix(palette[entry])) {
                    return false;
                }
            }
        }
        return true;
    }
    FDaeIkJoint* leg() {
        FDaeIkJoint* chain = m_model->createIkJoint("Foot", "hip", true, 10);
        EXPECT_NE(chain, nullptr);
        chain->m_followRate = 1.0f;
        chain->setEnabled(true, 0.0f);
        return chain;
    }
};

TEST_F(IkChain, ATwoBoneLegReachesItsTargetAndTheToeFollows) {
    // The model stands 10 units along x: the target is given in the world.
    const Matrix4 placement = Matrix4::translation(Vector3(10.0f, 0.0f, 0.0f));
    m_model->setRootMatrix(&placement);
    FDaeIkJoint* chain = leg();
    ASSERT_EQ(chain->m_links.count(), 3u);
    EXPECT_STREQ(chain->getLinkName(0), "Foot");
    EXPECT_STREQ(chain->getLinkName(2), "Hip");
    EXPECT_EQ(chain->getLinkName(3), nullptr);
    const Vector3 target(10.6f, 1.8f, 0.4f);
    chain->m_target = target;
    m_model->update(1.0f / 30.0f);
    EXPECT_LE(Zizuz::Math::length(joint("Foot") + Vector3(10.0f, 0.0f, 0.0f) - target), 0.011f);
    EXPECT_NEAR(Zizuz::Math::length(joint("Toe") - joint("Foot")), 0.5f, 1e-4f);
    EXPECT_NEAR(Zizuz::Math::length(joint("Knee") - joint("Hip")), 1.0f, 1e-4f);
    // Before the solve the goal stood where the animation put it.
    const Vector3 before = chain->getLink(0)->m_worldBeforeIk.getTranslation();
    EXPECT_NEAR(before.getX(), 10.0f, 1e-5f);
    EXPECT_NEAR(before.getY(), 1.0f, 1e-5f);
    EXPECT_GT(chain->m_iterationsDone, 0);

    // The next frame starts again from the animated pose and ends there too.
    m_model->update(1.0f / 30.0f);
    EXPECT_LE(Zizuz::Math::length(joint("Foot") + Vector3(10.0f, 0.0f, 0.0f) - target), 0.011f);

    // A goal already at its target needs no pass.
    chain->m_target = before;
    chain->m_tolerance = 0.05f;
    chain->reset();
    m_model->update(1.0f / 30.0f);
    EXPECT_EQ(chain->m_iterationsDone, 0);
}

// The solve turns directions in each joint's own frame and the target comes
// from the world: scaled, mirrored and turned frames, of the placement or of
// the hip itself, must all bring the foot to the same point.
TEST_F(IkChain, TheFootReachesItsTargetWhateverTheFramesScaleOrHandedness) {
    struct FrameCase {
        const char* m_name;
        Matrix4 m_placement;
        Matrix4 m_hipFrame;
        // World units per model unit: the tolerance holds in model space.
        float m_scale;
    };
    const Matrix4 none = Matrix4::identity();
    const FrameCase cases[] = {
        {"moved", Matrix4::translation(Vector3(10.0f, 0.0f, 0.0f)), none, 1.0f},
        {"placed twice as large", Matrix4::translation(Vector3(0.0f, 0.0f, 5.0f)) * Matrix4::scale(Vector3(2.0f, 2.0f, 2.0f)),
         none, 2.0f},
        {"placed mirrored", Matrix4::scale(Vector3(-1.0f, 1.0f, 1.0f)), none, 1.0f},
        {"placed turned", Matrix4::rotationY(1.2f), none, 1.0f},
        {"hip twice as large", none, Matrix4::scale(Vector3(2.0f, 2.0f, 2.0f)), 1.0f},
        {"hip mirrored", none, Matrix4::scale(Vector3(1.0f, 1.0f, -1.0f)), 1.0f},
        {"hip stretched", none, Matrix4::scale(Vector3(1.0f, 1.5f, 1.0f)), 1.0f},
    };
    std::uint32_t instance = 0;
    std::uint32_t hip = 0;
    ASSERT_TRUE(m_model->findJointByName("Hip", &instance, &hip));
    Zizuz::PRendering::PMeshInstance* legInstance = m_model->getModelInstance(instance);
    const Zizuz::PMatrix4 hipPose = legInstance->m_mesh->m_defaultPose[hip];
    // Reachable for every hip above: 1.25 from the hip, which stands 3 up,
    // and off the leg's own line.
    const Vector3 modelTarget(0.5f, 1.9f, 0.3f);
    for (const FrameCase& c : cases) {
        FDaeIkJoint* chain = m_model->findIkJoint("Foot");
        if (chain == nullptr) {
            chain = leg();
        }
        legInstance->m_mesh->m_defaultPose[hip] = Zizuz::PMatrix4(hipPose.toMatrix4() * c.m_hipFrame);
        for (FDaeIkJoint::Link& link : chain->m_links) {
            link.m_savedLocal = Matrix4::translation(Vector3(FDaeIkJoint::kNeverSaved, 0.0f, 0.0f));
        }
        m_model->setRootMatrix(&c.m_placement);
        chain->m_target = (c.m_placement * Zizuz::Math::Vector4(modelTarget, 1.0f)).getXYZ();
        m_model->update(1.0f / 30.0f);
        const Vector3 foot = (c.m_placement * Zizuz::Math::Vector4(joint("Foot"), 1.0f)).getXYZ();
        EXPECT_LE(Zizuz::Math::length(foot - chain->m_target), 0.011f * c.m_scale) << c.m_name;
        EXPECT_GT(chain->m_iterationsDone, 0) << c.m_name;
        EXPECT_TRUE(paletteFinite()) << c.m_name;
    }
}

TEST_F(IkChain, AGoalOrientationTurnsTheGoalJointInModelSpace) {
    FDaeIkJoint* chain = leg();
    chain->m_target = Vector3(0.6f, 1.8f, 0.4f);
    const Matrix4 wanted = Matrix4::rotationY(0.7f) * Matrix4::rotationX(0.3f);
    chain->setGoalOrientation(&wanted);
    EXPECT_TRUE(chain->m_goalOrientationOn);
    m_model->update(1.0f / 30.0f);
    std::uint32_t instance = 0;
    std::uint32_t foot = 0;
    ASSERT_TRUE(m_model->findJointByName("Foot", &instance, &foot));
    const Matrix4& world = m_model->getWorldPalette(instance)[foot + 1];
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            EXPECT_NEAR(world.getElem(column, row), wanted.getElem(column, row), 1e-4f) << column << " " << row;
        }
    }
    // The toe follows the turned foot.
    EXPECT_NEAR(Zizuz::Math::length(joint("Toe") - joint("Foot") - wanted.getCol(2).getXYZ() * 0.5f), 0.0f, 1e-4f);
    chain->setGoalOrientation(nullptr);
    EXPECT_FALSE(chain->m_goalOrientationOn);
}

TEST_F(IkChain, LimitsOfZeroRemoveAnAxisFromTheBend) {
    FDaeIkJoint* chain = leg();
    for (const char* name : {"knee", "HIP"}) {
        float low[3] = {0.0f, 0.0f, -360.0f};
        float high[3] = {0.0f, 0.0f, 360.0f};
        chain->setLimitAngle(name, low, high);
        EXPECT_FLOAT_EQ(high[2], 6.2831855f) << "the caller's vector receives the radians";
    }
    chain->m_target = Vector3(0.6f, 1.8f, 0.4f);
    m_model->update(1.0f / 30.0f);
    // Only turns about z remain: the leg stays in its plane, yet bends.
    EXPECT_NEAR(joint("Foot").getZ(), 0.0f, 1e-5f);
    EXPECT_NEAR(joint("Knee").getZ(), 0.0f, 1e-5f);
    EXPECT_GT(joint("Foot").getX(), 0.3f);
}

struct CreateCase {
    const char* m_goal;
    const char* m_root;
    bool m_made;
    std::uint32_t m_links;
    const char* m_warning;
};

TEST_F(IkChain, CreationFindsGoalsExactlyAndRootsInAnyCase) {
    const CreateCase cases[] = {
        {"Foot", "Pelvis", true, 0, "Create IK RootJoint is failed. \"Foot\"  -  \"Pelvis\"."},
        {"Toe", "", true, 0, "Create IK RootJoint is failed. \"Toe\"  -  \"\"."},
        {"Knee", "KNEE", true, 1, nullptr},
        {"Tail", "hip", true, 2, nullptr},
        {"foot", "Hip", false, 0, "\"foot\" is already exist."},
        {"Heel", "Hip", false, 0, "\"Heel\" is not found."},
    };
    for (const CreateCase& c : cases) {
        ZizuzTest::RecordingSink sink;
        FDaeIkJoint* chain = m_model->createIkJoint(c.m_goal, c.m_root, true, 3);
        EXPECT_EQ(chain != nullptr, c.m_made) << c.m_goal;
        if (chain != nullptr) {
            EXPECT_EQ(chain->m_links.count(), c.m_links) << c.m_goal;
            EXPECT_EQ(chain->m_iterations, 3);
            EXPECT_EQ(m_model->findIkJoint(c.m_goal), chain);
        }
        if (c.m_warning != nullptr) {
            EXPECT_TRUE(sink.contains(1, c.m_warning)) << c.m_goal;
        } else {
            EXPECT_TRUE(sink.lines().empty()) << c.m_goal;
        }
    }
    // Without warn nothing is said.
    ZizuzTest::RecordingSink quiet;
    EXPECT_EQ(m_model->createIkJoint("Heel", "Hip", false, 3), nullptr);
    EXPECT_TRUE(quiet.lines().empty());

    // Chains of no links or of one link are kept but never solved.
    for (FDaeIkJoint* chain : m_model->m_ikChains) {
        chain->setEnabled(chain->m_links.count() < 2, 0.0f);
        chain->m_target = Vector3(2.0f, 2.0f, 2.0f);
    }
    m_model->update(1.0f / 30.0f);
    EXPECT_NEAR(joint("Foot").getY(), 1.0f, 1e-6f);
    EXPECT_NEAR(joint("Toe").getZ(), 0.5f, 1e-6f);
    EXPECT_EQ(m_model->findIkJoint("KNEE")->m_iterationsDone, 0);
    // The two-link tail chain does bend.
    m_model->findIkJoint("tail")->setEnabled(true, 0.0f);
    m_model->update(1.0f / 30.0f);
    EXPECT_GT(std::fabs(joint("Tail").getX()), 0.01f);
}

TEST_F(IkChain, LinkSettersIgnoreCaseAndWarnOfUnknownJoints) {
    FDaeIkJoint* chain = leg();
    float force[3] = {90.0f, 0.0f, 0.0f};
    chain->setForceAngle("KNEE", force);
    chain->setIsForceAngle("knee", false);
    chain->setBlend("Knee", 0.5f);
    const FDaeIkJoint::Link* knee = chain->findLink("kNeE");
    ASSERT_NE(knee, nullptr);
    EXPECT_NEAR(knee->m_forceAngle.getX(), 1.5707964f, 1e-6f);
    EXPECT_NEAR(force[0], 1.5707964f, 1e-6f);
    EXPECT_FALSE(knee->m_signMatch);
    EXPECT_FLOAT_EQ(knee->m_linkBlend, 0.5f);

    ZizuzTest::RecordingSink sink;
    float angles[3] = {1.0f, 2.0f, 3.0f};
    float more[3] = {4.0f, 5.0f, 6.0f};
    chain->setBlend("Toe", 0.0f);
    chain->setForceAngle("Toe", angles);
    chain->setIsForceAngle("Toe", false);
    chain->setLimitAngle("Toe", angles, more);
    EXPECT_TRUE(sink.contains(1, "FDaeIkJoint::setBlend(): joint \"Toe\" is not found."));
    EXPECT_TRUE(sink.contains(1, "FDaeIkJoint::setForceAngle(): joint \"Toe\" is not found."));
    EXPECT_TRUE(sink.contains(1, "FDaeIkJoint::setIsForceAngle(): joint \"Toe\" is not found."));
    EXPECT_TRUE(sink.contains(1, "FDaeIkJoint::setLimitAngle(): joint \"Toe\" is not found."));
    EXPECT_FLOAT_EQ(angles[0], 1.0f) << "an unknown joint converts nothing";
}

TEST_F(IkChain, FadesTakeOnlyQuickerRequestsAndAHoldMakesThemInstant) {
    FDaeIkJoint* chain = m_model->createIkJoint("Foot", "Hip", true, 3);
    ASSERT_NE(chain, nullptr);
    EXPECT_FALSE(chain->isEnabled());
    chain->setEnabled(true, 0.1f);
    chain->setEnabled(true, 0.2f);
    EXPECT_FLOAT_EQ(chain->m_blend.duration, 0.1f) << "a slower fade in is ignored";
    chain->setEnabled(true, 0.05f);
    EXPECT_FLOAT_EQ(chain->m_blend.duration, 0.05f);
    chain->m_timeStep = 0.025f;
    chain->solve();
    EXPECT_NEAR(chain->m_blend.current, 0.5f, 1e-5f);
    chain->setEnabled(true, 0.0f);
    EXPECT_TRUE(chain->isEnabled());
    EXPECT_FLOAT_EQ(chain->m_blend.current, 1.0f);

    // The hold loses one time step per link each frame: three links, 0.1 s.
    chain->reset();
    EXPECT_FLOAT_EQ(chain->m_holdTime, 0.5f);
    m_model->update(0.1f);
    EXPECT_NEAR(chain->m_holdTime, 0.2f, 1e-5f);
    chain->setEnabled(false, 0.5f);
    EXPECT_FALSE(chain->isEnabled()) << "during a hold a fade acts at once";
    chain->m_holdTime = 0.0f;
    chain->setEnabled(true, 0.5f);
    chain->reset();
    EXPECT_FLOAT_EQ(chain->m_blend.current, 1.0f) << "reset snaps to the fade's end";
}

TEST_F(IkChain, SmoothingAppliesTheFollowRateOfEachFramesChange) {
    FDaeIkJoint* chain = leg();
    chain->m_target = Vector3(0.6f, 1.8f, 0.4f);
    m_model->update(1.0f / 30.0f);
    const Vector3 solved = chain->getLink(1)->m_angles;
    ASSERT_GT(Zizuz::Math::length(solved), 0.01f);
    chain->m_followRate = 0.25f;
    chain->m_target = Vector3(0.0f, 1.0f, 0.0f);
    chain->m_tolerance = 0.001f;
    m_model->update(1.0f / 30.0f);
    // The unbent leg already reaches the new target: only a quarter of the
    // way back is taken.
    const Vector3 smoothed = chain->getLink(1)->m_angles;
    EXPECT_NEAR(smoothed.getX(), solved.getX() * 0.75f, 1e-4f);
    EXPECT_NEAR(smoothed.getZ(), solved.getZ() * 0.75f, 1e-4f);
}

TEST_F(IkChain, SwitchesStopRestoringSolvingAndSaving) {
    FDaeIkJoint* chain = leg();
    chain->m_target = Vector3(0.6f, 1.8f, 0.4f);
    setJointSwitches(kJointSwitchSprings);
    m_model->update(1.0f / 30.0f);
    EXPECT_NEAR(joint("Foot").getY(), 1.0f, 1e-6f);
    EXPECT_EQ(chain->getLink(1)->m_savedLocal.getTranslation().getX(), FDaeIkJoint::kNeverSaved);
    setJointSwitches(kJointSwitchIk | kJointSwitchSprings);
    m_model->m_ikEnabled = false;
    m_model->update(1.0f / 30.0f);
    EXPECT_NEAR(joint("Foot").getY(), 1.0f, 1e-6f);
    EXPECT_NEAR(chain->getLink(1)->m_savedLocal.getTranslation().getY(), -1.0f, 1e-6f) << "saving goes on";
}

TEST_F(IkChain, DegenerateTargetsAndJointsNeverPutNaNIntoTheWorldMatrices) {
    FDaeIkJoint* chain = leg();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vector3 targets[] = {Vector3(0.0f, 3.0f, 0.0f), Vector3(0.0f, 2.0f, 0.0f), Vector3(0.0f, 1.0f + 1e-8f, 0.0f),
                               Vector3(nan, 1.0f, 0.0f), Vector3(0.0f, 100.0f, 0.0f)};
    for (const Vector3& target : targets) {
        chain->m_target = target;
        m_model->update(1.0f / 30.0f);
        EXPECT_TRUE(paletteFinite()) << target.getX() << " " << target.getY();
    }
    // A knee of zero scale has no frame to bend in.
    Zizuz::PRendering::PMeshInstance* legInstance = nullptr;
    std::uint32_t instance = 0;
    std::uint32_t knee = 0;
    ASSERT_TRUE(m_model->findJointByName("Knee", &instance, &knee));
    legInstance = m_model->getModelInstance(instance);
    legInstance->m_mesh->m_defaultPose[knee] = Zizuz::PMatrix4(Matrix4(Zizuz::Math::Matrix3::scale(Vector3::zero()),
                                                                       Vector3(0.0f, -1.0f, 0.0f)));
    for (FDaeIkJoint::Link& link : chain->m_links) {
        link.m_savedLocal = Matrix4::translation(Vector3(FDaeIkJoint::kNeverSaved, 0.0f, 0.0f));
    }
    chain->m_target = Vector3(0.6f, 1.8f, 0.4f);
    m_model->update(1.0f / 30.0f);
    EXPECT_TRUE(paletteFinite());
    m_model->update(1.0f / 30.0f);
    EXPECT_TRUE(paletteFinite());
}

}  // namespace

namespace {

// The model kit's thirty-joint rig: its clip sways every joint, and two leg
// chains and four hair springs run on it frame after frame.
class RigCrowd : public IkChain {
protected:
    void SetUp() override { DaeModelTest::SetUp(); }
};

TEST_F(RigCrowd, TheWalkClipMovesEveryJointAndTheDriversKeepThePoseFinite) {
    ZizuzTools::ModelKitOptions options;
    options.m_rig = true;
    ASSERT_NE(build(0, options), nullptr);
    m_model->m_ikEnabled = true;
    FAnimationController* slots = m_model->getAnimationController();
    ASSERT_NE(slots, nullptr);
    slots->play(slots->findClipIndex("walk"), 0.0f, 0, -1.0f, -1.0f, 0.25f, false, false, false, false, 0);
    FDaeIkJoint* chain = m_model->createIkJoint("L_Foot", "L_Thigh", true, 10);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->m_links.count(), 3u);
    chain->m_followRate = 1.0f;
    chain->setEnabled(true, 0.0f);
    chain->m_target = Vector3(0.15f, 1.6f, 0.3f);
    for (const char* hair : {"Hair0", "Hair1", "Hair2", "Hair3"}) {
        ASSERT_NE(m_model->createSpringJoint(hair), nullptr) << hair;
    }
    std::uint32_t instance = 0;
    std::uint32_t pelvis = 0;
    ASSERT_TRUE(m_model->findJointByName("Pelvis", &instance, &pelvis));
    const Zizuz::PRendering::PMeshInstance* rig = m_model->getModelInstance(instance);
    ASSERT_EQ(rig->m_currentPose.count(), ZizuzTools::kModelKitRigJoints);
    for (int frame = 0; frame < 30; ++frame) {
        m_model->update(1.0f / 60.0f);
    }
    const Zizuz::PGeometry::PMesh* mesh = rig->getMesh();
    for (std::uint32_t joint = 0; joint < ZizuzTools::kModelKitRigJoints; ++joint) {
        const Matrix4 pose = rig->m_currentPose[joint].toMatrix4();
        const Matrix4 bind = mesh->m_defaultPose[joint].toMatrix4();
        EXPECT_GT(Zizuz::Math::length(pose.getCol(1).getXYZ() - bind.getCol(1).getXYZ()), 1e-4f)
            << "joint " << joint << " did not sway";
    }
    EXPECT_TRUE(paletteFinite());
    // The chain bent the leg towards the raised target.
    EXPECT_LT(Zizuz::Math::length(joint("L_Foot") - chain->m_target), 0.3f);
}

}  // namespace
