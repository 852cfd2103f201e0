#include "framework/animation/ik_joint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "framework/animation/animation_controller.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/joint_globals.h"
#include "framework/animation/matrix_helpers.h"
#include "framework/animation/spring_joint.h"
#include "framework/core/math_helpers.h"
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

// Over rigid frames the passes run in each link's own frame; a hip scaled by
// a hair (no longer rigid) takes them in model space over the worlds. Both
// must bend the leg alike under each first-pass rule, limits and a partial
// blend.
TEST_F(IkChain, RigidFramesBendTheLegAsOtherFramesDo) {
    struct RuleCase {
        const char* m_name;
        bool m_signMatch;
        float m_forceX;
        float m_limit;
        float m_kneeBlend;
    };
    const RuleCase cases[] = {
        {"sign-matched", true, 0.0f, 6.2831855f, 1.0f},
        {"forced", false, 0.7853982f, 6.2831855f, 1.0f},
        {"limited", true, 0.0f, 0.3f, 1.0f},
        {"half-blended knee", true, 0.0f, 6.2831855f, 0.5f},
    };
    std::uint32_t instance = 0;
    std::uint32_t hip = 0;
    ASSERT_TRUE(m_model->findJointByName("Hip", &instance, &hip));
    Zizuz::PGeometry::PMesh* mesh = m_model->getModelInstance(instance)->m_mesh;
    const Zizuz::PMatrix4 hipPose = mesh->m_defaultPose[hip];
    FDaeIkJoint* chain = leg();
    chain->m_iterations = 4;
    chain->m_tolerance = 0.0f;
    chain->m_target = Vector3(0.5f, 1.9f, 0.3f);
    for (const RuleCase& c : cases) {
        for (std::uint32_t index = 1; index < chain->m_links.count(); ++index) {
            FDaeIkJoint::Link& link = chain->m_links[index];
            link.m_signMatch = c.m_signMatch;
            link.m_forceAngle = Vector3(c.m_forceX, 0.0f, 0.0f);
            link.m_limitMin = Vector3(-c.m_limit, -c.m_limit, -c.m_limit);
            link.m_limitMax = Vector3(c.m_limit, c.m_limit, c.m_limit);
            link.m_linkBlend = index == 1 ? c.m_kneeBlend : 1.0f;
        }
        Vector3 angles[2][2];
        for (int scaled = 0; scaled < 2; ++scaled) {
            const float scale = scaled == 0 ? 1.0f : 1.00001f;
            mesh->m_defaultPose[hip] = Zizuz::PMatrix4(hipPose.toMatrix4() * Matrix4::scale(Vector3(scale, scale, scale)));
            for (FDaeIkJoint::Link& link : chain->m_links) {
                link.m_savedLocal = Matrix4::translation(Vector3(FDaeIkJoint::kNeverSaved, 0.0f, 0.0f));
            }
            m_model->update(1.0f / 30.0f);
            ASSERT_EQ(chain->m_iterationsDone, 4) << c.m_name;
            angles[scaled][0] = chain->getLink(1)->m_angles;
            angles[scaled][1] = chain->getLink(2)->m_angles;
        }
        EXPECT_GT(Zizuz::Math::length(angles[0][0]), 0.05f) << c.m_name << ": the knee bends";
        for (int link = 0; link < 2; ++link) {
            EXPECT_LE(Zizuz::Math::length(angles[0][link] - angles[1][link]), 1e-3f) << c.m_name << ", link " << link + 1;
        }
    }
    mesh->m_defaultPose[hip] = hipPose;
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

// A follow rate of 1 applies the whole of each frame's change, so the pose
// is the one the passes solved, to the bit, not one rebuilt from its angles.
TEST_F(IkChain, AWholeFollowRateKeepsTheSolvedPose) {
    FDaeIkJoint* chain = leg();
    for (const Vector3& target : {Vector3(0.6f, 1.8f, 0.4f), Vector3(-0.3f, 1.5f, 0.8f)}) {
        chain->m_target = target;
        m_model->update(1.0f / 30.0f);
        const Zizuz::PRendering::PMeshInstance* instance = chain->m_instance;
        for (std::uint32_t index = 1; index < chain->m_links.count(); ++index) {
            const FDaeIkJoint::Link& link = chain->m_links[index];
            ASSERT_GT(Zizuz::Math::lengthSqr(link.m_angles - link.m_previousAngles), 0.0001f) << "a change to smooth";
            const Zizuz::PMatrix4 solved(link.m_solvedLocal);
            const Zizuz::PMatrix4& pose = instance->m_currentPose[static_cast<std::uint32_t>(link.m_joint)];
            EXPECT_EQ(std::memcmp(pose.m_elements, solved.m_elements, sizeof solved.m_elements), 0) << "link " << index;
        }
    }
}

// A whole blend lets the later passes add each turn's angles to sines and
// cosines kept for them; any other blend takes the angles out and back with
// atan2, sin and cos every pass. A blend a float's step below 1 must give the
// same chain, also where a large forced bend carries the angles past +-pi.
// Three passes: more amplify the float's step itself near the singular
// poses straight above the hip.
TEST_F(IkChain, AWholeBlendSolvesAsTheStepByStepAngles) {
    FDaeIkJoint* chain = leg();
    chain->m_iterations = 3;
    chain->m_tolerance = 0.0f;
    float force[3] = {170.0f, 0.0f, 0.0f};
    chain->setForceAngle("Knee", force);
    std::vector<Vector3> targets;
    for (int around = 0; around < 8; ++around) {
        for (int down = 0; down < 4; ++down) {
            const float theta = static_cast<float>(around) * 0.785f;
            const float phi = static_cast<float>(down) * 0.785f + 0.2f;
            targets.push_back(Vector3(1.8f * std::sin(phi) * std::cos(theta), 3.0f + 1.8f * std::cos(phi),
                                      1.8f * std::sin(phi) * std::sin(theta)));
        }
    }
    float largest = 0.0f;
    for (const bool forced : {false, true}) {
        chain->setIsForceAngle("Knee", !forced);
        for (const Vector3& target : targets) {
            chain->m_target = target;
            Vector3 angles[2][3];
            Vector3 foot[2];
            for (int run = 0; run < 2; ++run) {
                const float blend = run == 0 ? 1.0f : 0.99999994f;
                chain->setBlend("Knee", blend);
                chain->setBlend("Hip", blend);
                for (FDaeIkJoint::Link& link : chain->m_links) {
                    link.m_savedLocal = Matrix4::translation(Vector3(FDaeIkJoint::kNeverSaved, 0.0f, 0.0f));
                }
                // No smoothing towards the other run's angles.
                chain->reset();
                m_model->update(1.0f / 30.0f);
                for (std::uint32_t link = 0; link < 3; ++link) {
                    angles[run][link] = chain->getLink(link)->m_angles;
                }
                foot[run] = joint("Foot");
            }
            for (std::uint32_t link = 0; link < 3; ++link) {
                for (int axis = 0; axis < 3; ++axis) {
                    EXPECT_NEAR(angles[0][link][axis], angles[1][link][axis], 1e-4f)
                        << "link " << link << " axis " << axis << (forced ? " forced" : "") << " towards "
                        << target.getX() << ", " << target.getY() << ", " << target.getZ();
                    largest = std::fmax(largest, std::fabs(angles[0][link][axis]));
                }
            }
            EXPECT_LE(Zizuz::Math::length(foot[0] - foot[1]), 1e-4f);
        }
    }
    EXPECT_GT(largest, 3.5f) << "no angle went past pi";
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
    ASSERT_NE(buildWalkingRig(), nullptr);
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

// Two chains of one skeleton that share no joint are solved side by side
// (their passes taking turns link by link); the poses and palettes must be
// those of one chain solved after the other, to the bit. The reference
// rig's second chain reads the same target through a pointer, which keeps
// its pair apart.
struct ChainPairCase {
    const char* what;
    const char* goals[2];
    const char* roots[2];
    std::int32_t iterations[2];
    Vector3 targets[2];
    float tolerance[2];
    bool enabled[2];
};

const ChainPairCase kChainPairs[] = {
    {"both legs, one ending its passes first", {"L_Foot", "R_Foot"}, {"L_Thigh", "R_Thigh"}, {10, 3},
     {{0.15f, 1.6f, 0.3f}, {-0.15f, 1.5f, -0.2f}}, {0.01f, 0.01f}, {true, true}},
    {"a leg at its target beside a bending one", {"L_Foot", "R_Foot"}, {"L_Thigh", "R_Thigh"}, {10, 10},
     {{0.15f, 1.6f, 0.3f}, {-0.15f, 1.6f, 0.3f}}, {10.0f, 0.01f}, {true, true}},
    {"a faded leg beside a bending one", {"L_Foot", "R_Foot"}, {"L_Thigh", "R_Thigh"}, {10, 10},
     {{0.15f, 1.6f, 0.3f}, {-0.15f, 1.6f, 0.3f}}, {0.01f, 0.01f}, {true, false}},
    {"an arm of three links and a leg", {"L_Hand", "R_Foot"}, {"L_Clavicle", "R_Thigh"}, {6, 10},
     {{0.9f, 3.6f, 0.5f}, {-0.15f, 1.7f, 0.2f}}, {0.01f, 0.01f}, {true, true}},
};

void PrintTo(const ChainPairCase& c, std::ostream* out) { *out << c.what; }

class ChainPairs : public IkChain, public ::testing::WithParamInterface<ChainPairCase> {
protected:
    void SetUp() override { DaeModelTest::SetUp(); }
    void TearDown() override {
        if (m_reference != nullptr) {
            EXPECT_EQ(m_reference->release(), 0);
            delete m_reference;
            m_reference = nullptr;
            m_referenceCluster.releaseContents();
        }
        DaeModelTest::TearDown();
    }
    // The case's chains on model; through is the target the second reads
    // through a pointer, or null.
    bool addChains(FDaeController& model, const Vector3* through, FDaeIkJoint* (&chains)[2]) {
        const ChainPairCase& c = GetParam();
        for (int k = 0; k < 2; ++k) {
            chains[k] = model.createIkJoint(c.goals[k], c.roots[k], true, c.iterations[k]);
            if (chains[k] == nullptr) {
                return false;
            }
            chains[k]->m_followRate = 1.0f;
            chains[k]->m_tolerance = c.tolerance[k];
            chains[k]->setEnabled(c.enabled[k], 0.0f);
            chains[k]->m_target = c.targets[k];
        }
        chains[1]->m_targetPointer = through != nullptr ? through->m_elements : nullptr;
        return true;
    }

    // The case's chains, changed by adjust (null: as they are), solved side
    // by side against one after the other over 30 frames: the same poses and
    // palettes to the bit.
    void expectTheSamePoses(void (*adjust)(FDaeIkJoint& chain, int k), const char* how) {
        const ChainPairCase& c = GetParam();
        ASSERT_NE(buildWalkingRig(), nullptr);
        m_reference = FDaeController::create(&m_source, &m_referenceCluster, nullptr, 0, 2, 1, "kit");
        ASSERT_NE(m_reference, nullptr);
        m_reference->m_ikEnabled = true;
        FAnimationController* slots = m_reference->getAnimationController();
        ASSERT_NE(slots, nullptr);
        slots->play(slots->findClipIndex("walk"), 0.0f, 0, -1.0f, -1.0f, 0.25f, false, false, false, false, 0);
        FDaeIkJoint* paired[2];
        FDaeIkJoint* alone[2];
        const Vector3 through = c.targets[1];
        ASSERT_TRUE(addChains(*m_model, nullptr, paired)) << c.what << how;
        ASSERT_TRUE(addChains(*m_reference, &through, alone)) << c.what << how;
        for (int k = 0; adjust != nullptr && k < 2; ++k) {
            adjust(*paired[k], k);
            adjust(*alone[k], k);
        }
        ASSERT_TRUE(FDaeIkJoint::independent(*paired[0], *paired[1])) << c.what << how;
        ASSERT_FALSE(FDaeIkJoint::independent(*alone[0], *alone[1])) << c.what << how;

        std::uint32_t instance = 0;
        std::uint32_t joint = 0;
        ASSERT_TRUE(m_model->findJointByName("Pelvis", &instance, &joint));
        const Zizuz::PRendering::PMeshInstance* rig[2] = {m_model->getModelInstance(instance),
                                                           m_reference->getModelInstance(instance)};
        const Matrix4* palettes[2] = {m_model->getWorldPalette(instance), m_reference->getWorldPalette(instance)};
        const std::uint32_t joints = rig[0]->m_currentPose.count();
        std::int32_t passes = 0;
        for (int frame = 1; frame <= 30; ++frame) {
            Matrix4 placement = Matrix4::rotationY(0.05f * static_cast<float>(frame));
            placement.setTranslation(Vector3(0.1f * static_cast<float>(frame), 0.0f, 0.0f));
            m_model->setRootMatrix(&placement);
            m_reference->setRootMatrix(&placement);
            m_model->update(1.0f / 60.0f);
            m_reference->update(1.0f / 60.0f);
            for (int k = 0; k < 2; ++k) {
                ASSERT_EQ(paired[k]->m_iterationsDone, alone[k]->m_iterationsDone) << c.what << how << ": frame " << frame;
                passes += paired[k]->m_iterationsDone;
            }
            for (std::uint32_t entry = 0; entry < joints; ++entry) {
                ASSERT_EQ(std::memcmp(&rig[0]->m_currentPose[entry], &rig[1]->m_currentPose[entry], sizeof(Zizuz::PMatrix4)), 0)
                    << c.what << how << ": frame " << frame << ", pose of " << rig[0]->m_mesh->m_matrixNames[entry].c_str();
                ASSERT_EQ(std::memcmp(&palettes[0][entry + 1], &palettes[1][entry + 1], sizeof(Matrix4)), 0)
                    << c.what << how << ": frame " << frame << ", palette of " << rig[0]->m_mesh->m_matrixNames[entry].c_str();
            }
        }
        // The chains did bend: the comparison is not of two resting rigs.
        EXPECT_GT(passes, 0) << c.what << how;
    }

    Zizuz::PCluster m_referenceCluster;
    FDaeController* m_reference = nullptr;
};

TEST_P(ChainPairs, SideBySideTheyKeepThePosesOfOneAfterTheOther) { expectTheSamePoses(nullptr, ""); }

// Settings of a link that the shared lanes leave to the link-by-link passes
// (limits that could clamp, a forced first angle, a partial blend) on one
// chain: both chains keep the poses of one solved after the other.
TEST_P(ChainPairs, ALinkLeftToTheExactStepKeepsBothChainsPoses) {
    struct Setting {
        const char* how;
        void (*adjust)(FDaeIkJoint& chain, int k);
    };
    const Setting settings[] = {
        {", knee limits on the first",
         [](FDaeIkJoint& chain, int k) {
             float low[3] = {-150.0f, -360.0f, -360.0f};
             float high[3] = {150.0f, 360.0f, 360.0f};
             if (k == 0) {
                 chain.setLimitAngle(chain.getLinkName(1), low, high);
             }
         }},
        {", a forced first angle on the second",
         [](FDaeIkJoint& chain, int k) {
             if (k == 1) {
                 chain.setIsForceAngle(chain.getLinkName(1), false);
             }
         }},
        {", a partial blend on the first",
         [](FDaeIkJoint& chain, int k) {
             if (k == 0) {
                 chain.setBlend(chain.getLinkName(1), 0.6f);
             }
         }},
    };
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.how);
        expectTheSamePoses(setting.adjust, setting.how);
        if (HasFatalFailure()) {
            return;
        }
        // A fresh pair of models for the next setting.
        TearDown();
        SetUp();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChainPairs, ::testing::ValuesIn(kChainPairs));

// Chains are solved together only when neither reads what the other
// writes: its links, the matrix above its root, its goal's subtree, or a
// target behind a pointer.
TEST_F(RigCrowd, OnlyChainsThatShareNoJointAreIndependent) {
    ASSERT_NE(buildWalkingRig(), nullptr);
    struct Case {
        const char* goals[2];
        const char* roots[2];
        bool independent;
    };
    const Case cases[] = {
        {{"L_Foot", "R_Foot"}, {"L_Thigh", "R_Thigh"}, true},
        {{"L_Hand", "R_Hand"}, {"L_UpperArm", "R_UpperArm"}, true},
        {{"L_Hand", "L_Foot"}, {"L_Clavicle", "L_Thigh"}, true},
        // The spine's chain moves the pelvis above both legs' roots.
        {{"Spine3", "L_Foot"}, {"Pelvis", "L_Thigh"}, false},
        // A leg from the pelvis moves the matrix above the other leg.
        {{"L_Shin", "R_Foot"}, {"Pelvis", "R_Thigh"}, false},
        // The upper arm's chain holds the hand's root in its goal's subtree.
        {{"L_UpperArm", "L_Hand"}, {"L_Clavicle", "L_ForeArm"}, false},
        // The same joints twice.
        {{"L_Shin", "L_Foot"}, {"L_Thigh", "L_Thigh"}, false},
    };
    std::uint32_t instance = 0;
    std::uint32_t pelvis = 0;
    ASSERT_TRUE(m_model->findJointByName("Pelvis", &instance, &pelvis));
    for (const Case& c : cases) {
        std::unique_ptr<FDaeIkJoint> made[2];
        FDaeIkJoint* chains[2];
        for (int k = 0; k < 2; ++k) {
            std::uint32_t goal = 0;
            ASSERT_TRUE(m_model->findJointByName(c.goals[k], &instance, &goal)) << c.goals[k];
            // The palette as the controller hands it to its chains.
            made[k] = std::make_unique<FDaeIkJoint>(m_model->getModelInstance(instance), goal,
                                                    m_model->getWorldPalette(instance) + 1);
            chains[k] = made[k].get();
            ASSERT_TRUE(chains[k]->createRootJoint(c.roots[k], 10)) << c.goals[k];
        }
        EXPECT_EQ(FDaeIkJoint::independent(*chains[0], *chains[1]), c.independent) << c.goals[0] << ", " << c.goals[1];
        EXPECT_EQ(FDaeIkJoint::independent(*chains[1], *chains[0]), c.independent) << c.goals[1] << ", " << c.goals[0];
        if (c.independent) {
            // A target behind a pointer may be any matrix of the other's.
            const float target[3] = {0.0f, 1.0f, 0.0f};
            chains[1]->m_targetPointer = target;
            EXPECT_FALSE(FDaeIkJoint::independent(*chains[0], *chains[1])) << c.goals[0] << " through a pointer";
            chains[1]->m_targetPointer = nullptr;
        }
        EXPECT_FALSE(FDaeIkJoint::independent(*chains[0], *chains[0])) << c.goals[0] << " with itself";
    }
}

// What a chain reads and writes is taken when its links are made: making
// them again to another root changes the answer at once.
TEST_F(RigCrowd, AChainMadeAgainIsJudgedByItsNewLinks) {
    ASSERT_NE(buildWalkingRig(), nullptr);
    std::uint32_t instance = 0;
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    ASSERT_TRUE(m_model->findJointByName("L_Foot", &instance, &left));
    ASSERT_TRUE(m_model->findJointByName("R_Foot", &instance, &right));
    FDaeIkJoint a(m_model->getModelInstance(instance), left, m_model->getWorldPalette(instance) + 1);
    FDaeIkJoint b(m_model->getModelInstance(instance), right, m_model->getWorldPalette(instance) + 1);
    ASSERT_TRUE(a.createRootJoint("L_Thigh", 10));
    ASSERT_TRUE(b.createRootJoint("R_Thigh", 10));
    EXPECT_TRUE(FDaeIkJoint::independent(a, b));
    // From the pelvis, the right leg moves the matrix above the left one.
    ASSERT_TRUE(b.createRootJoint("Pelvis", 10));
    EXPECT_FALSE(FDaeIkJoint::independent(a, b));
    EXPECT_FALSE(FDaeIkJoint::independent(b, a));
    ASSERT_TRUE(b.createRootJoint("R_Thigh", 10));
    EXPECT_TRUE(FDaeIkJoint::independent(a, b));
    // The left leg from the pelvis meets the right one the other way round.
    ASSERT_TRUE(a.createRootJoint("Pelvis", 10));
    EXPECT_FALSE(FDaeIkJoint::independent(a, b));
}

}  // namespace

namespace {

// The rig as the benchmark drives it, walking and turning through a wind:
// two leg chains towards raised targets (one sign-matched, one forced and
// limited, one fading in), four hair springs (one linked to another). The
// joints' model-space positions and Z axes after 20 and 90 frames were
// recorded once; cheaper maths in the solve and the springs must keep them
// within 1e-4.
class RecordedWalk : public IkChain {
protected:
    void SetUp() override { DaeModelTest::SetUp(); }
};

constexpr const char* kRecordedJoints[] = {"L_Thigh", "L_Shin", "L_Foot", "L_Toe", "R_Thigh", "R_Shin",
                                           "R_Foot",  "R_Toe",  "Hair0",  "Hair1", "Hair2",  "Hair3"};
constexpr std::size_t kRecordedValues = std::size(kRecordedJoints) * 6;
constexpr float kRecordedPoses[2 * kRecordedValues] = {
    // Frame 20: each joint's position, then its Z axis.
    0.1500000f, 2.9004941f, 0.0099288f, -0.1466405f, 0.6096810f, 0.7789646f,  // L_Thigh
    0.0483428f, 2.2664435f, 0.4870512f, -0.5264388f, -0.1541035f, 0.8361305f,  // L_Shin
    -0.2721366f, 1.6084664f, 0.1640045f, -0.4578284f, -0.0244859f, 0.8887033f,  // L_Foot
    -0.3637022f, 1.6035691f, 0.3417451f, -0.4101759f, 0.0554375f, 0.9103199f,  // L_Toe
    -0.1500000f, 2.9004941f, 0.0099288f, 0.0590773f, -0.0336400f, 0.9976865f,  // R_Thigh
    -0.2273434f, 2.1045527f, -0.0123289f, -0.0328775f, -0.4838662f, 0.8745242f,  // R_Shin
    -0.4370795f, 1.4324069f, -0.3921061f, -0.0660641f, -0.5871257f, 0.8067956f,  // R_Foot
    -0.4502923f, 1.3149818f, -0.2307470f, -0.1101161f, -0.7139122f, 0.6915230f,  // R_Toe
    0.0000000f, 4.3957610f, -0.9362626f, -0.6050168f, 0.0914200f, 0.7909471f,  // Hair0
    0.1062851f, 4.3093400f, -0.9714043f, -0.7418345f, -0.4723802f, 0.4759607f,  // Hair1
    0.0500000f, 4.3957610f, -0.9362626f, -0.2062470f, 0.6989717f, 0.6847631f,  // Hair2
    0.0744729f, 4.2565165f, -0.9327936f, -0.7499689f, -0.0120189f, 0.6613638f,  // Hair3
    // Frame 90: each joint's position, then its Z axis.
    0.1500000f, 2.9019716f, 0.0197595f, -0.6148764f, 0.7481750f, 0.2493212f,  // L_Thigh
    -0.4786203f, 2.4584606f, -0.1996358f, -0.5879821f, -0.2591508f, 0.7662361f,  // L_Shin
    -0.9107931f, 1.9950686f, -0.6879948f, -0.6033677f, -0.2758033f, 0.7482512f,  // L_Foot
    -1.0314666f, 1.9399079f, -0.5383445f, -0.6540734f, -0.3332578f, 0.6790633f,  // L_Toe
    -0.1500000f, 2.9019716f, 0.0197595f, 0.1451081f, -0.6070617f, 0.7812936f,  // R_Thigh
    -0.3309015f, 2.2706919f, -0.4371437f, -0.0006803f, -0.9094353f, 0.4158449f,  // R_Shin
    -0.6988739f, 1.9755242f, -1.0832647f, -0.0901807f, -0.9638506f, 0.2507181f,  // R_Foot
    -0.7169101f, 1.7827541f, -1.0331211f, -0.1638550f, -0.9811774f, 0.1021876f,  // R_Toe
    0.0000000f, 4.5650997f, -0.8794174f, -0.5621664f, -0.8231685f, -0.0797631f,  // Hair0
    0.1186635f, 4.5988431f, -0.8102773f, -0.2132556f, -0.9044225f, -0.3695149f,  // Hair1
    0.0500000f, 4.5650997f, -0.8794174f, -0.1678103f, 0.1976222f, 0.9658080f,  // Hair2
    0.0704896f, 4.4475632f, -0.9553474f, -0.5745534f, -0.8184414f, 0.0064832f,  // Hair3
};

TEST_F(RecordedWalk, ChainsAndSpringsKeepTheirRecordedPoses) {
    setRandomCounter(0);
    setFieldWind(Vector3(100000.0f, 0.0f, 30000.0f), 1.5f);
    ASSERT_NE(buildWalkingRig(), nullptr);
    FDaeIkJoint* left = m_model->createIkJoint("L_Foot", "L_Thigh", true, 10);
    FDaeIkJoint* right = m_model->createIkJoint("R_Foot", "R_Thigh", true, 3);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    left->m_followRate = 1.0f;
    left->setEnabled(true, 0.0f);
    left->m_target = Vector3(0.15f, 1.6f, 0.3f);
    right->m_followRate = 0.5f;
    right->setEnabled(true, 0.25f);
    right->m_target = Vector3(-0.15f, 1.5f, -0.2f);
    right->setBlend("R_Shin", 0.7f);
    right->setIsForceAngle("R_Shin", false);
    float minimum[3] = {-30.0f, -360.0f, -5.0f};
    float maximum[3] = {60.0f, 360.0f, 5.0f};
    right->setLimitAngle("R_Thigh", minimum, maximum);
    for (const char* hair : {"Hair0", "Hair1", "Hair2", "Hair3"}) {
        FDaeSpringJoint* spring = m_model->createSpringJoint(hair);
        ASSERT_NE(spring, nullptr) << hair;
        spring->m_gravity = 1.0f;
    }
    m_model->findSpringJoint("Hair1")->setConstraintTarget("Hair3");
    m_model->findSpringJoint("Hair2")->m_angleLimit = 0.4f;
    m_model->findSpringJoint("Hair2")->m_blend = 0.6f;
    std::uint32_t instance = 0;
    std::uint32_t joint = 0;
    ASSERT_TRUE(m_model->findJointByName("Pelvis", &instance, &joint));
    const Matrix4* palette = m_model->getWorldPalette(instance);
    std::vector<float> seen;
    for (int frame = 1; frame <= 90; ++frame) {
        const float t = static_cast<float>(frame) / 60.0f;
        Matrix4 placement = Matrix4::rotationY(0.4f * t);
        placement.setTranslation(Vector3(1.2f * t, 0.0f, 0.3f * t));
        m_model->setRootMatrix(&placement);
        m_model->update(1.0f / 60.0f);
        if (frame != 20 && frame != 90) {
            continue;
        }
        for (const char* name : kRecordedJoints) {
            ASSERT_TRUE(m_model->findJointByName(name, &instance, &joint)) << name;
            const Matrix4& world = palette[joint + 1];
            for (int row = 0; row < 3; ++row) {
                seen.push_back(world.getTranslation()[row]);
            }
            for (int row = 0; row < 3; ++row) {
                seen.push_back(world.getCol(2)[row]);
            }
        }
    }
    ASSERT_EQ(seen.size(), std::size(kRecordedPoses));
    for (std::size_t n = 0; n < seen.size(); ++n) {
        EXPECT_NEAR(seen[n], kRecordedPoses[n], 1e-4f)
            << "frame " << (n < kRecordedValues ? 20 : 90) << ", " << kRecordedJoints[(n % kRecordedValues) / 6]
            << (n % 6 < 3 ? " position " : " Z axis ") << n % 3;
    }
}

// After the chains and springs, each world palette entry is its parent
// entry times the joint's pose, however the drivers sit on the skeleton:
// the update builds again only the entries a driver left behind its parent.
struct LayoutChain {
    const char* goal;
    const char* root;
    bool on;
};

struct DriverLayout {
    const char* what;
    std::vector<LayoutChain> chains;
    std::vector<const char*> springs;
    const char* fadedSpring;  // a spring with no weight, or null
    bool goalOrientation;
};

const DriverLayout kDriverLayouts[] = {
    {"legs and hair, as the benchmark", {{"L_Foot", "L_Thigh", true}, {"R_Foot", "R_Thigh", true}},
     {"Hair0", "Hair1", "Hair2", "Hair3"}, nullptr, false},
    // The pelvis turns: the spine, the arms, the head and the other leg are
    // no link or follower of the chain, and the hair reads a head built
    // before them.
    {"a chain from the pelvis under the hair", {{"L_Shin", "Pelvis", true}}, {"Hair0", "Hair1"}, nullptr, false},
    {"a chain through the spine above both legs",
     {{"Spine3", "Pelvis", true}, {"L_Foot", "L_Thigh", true}, {"R_Foot", "R_Thigh", true}},
     {"Hair2", "Hair3"},
     nullptr,
     false},
    {"a resting chain below a turning one", {{"L_Shin", "Pelvis", true}, {"R_Foot", "R_Thigh", false}}, {}, nullptr, false},
    {"a faded spring below a swinging one", {}, {"Hair0", "Hair1"}, "Hair1", false},
    {"a turned goal", {{"L_Foot", "L_Thigh", true}}, {}, nullptr, true},
};

class PaletteAfterDrivers : public IkChain, public ::testing::WithParamInterface<DriverLayout> {
protected:
    void SetUp() override { DaeModelTest::SetUp(); }
};

TEST_P(PaletteAfterDrivers, EveryEntryFollowsItsParentAndPose) {
    const DriverLayout& layout = GetParam();
    setRandomCounter(0);
    ASSERT_NE(buildWalkingRig(), nullptr);
    for (const LayoutChain& link : layout.chains) {
        FDaeIkJoint* chain = m_model->createIkJoint(link.goal, link.root, true, 10);
        ASSERT_NE(chain, nullptr) << link.goal;
        chain->m_followRate = 1.0f;
        chain->setEnabled(link.on, 0.0f);
        chain->m_target = Vector3(0.3f, 2.2f, 0.4f);
        if (layout.goalOrientation) {
            const Matrix4 facing = Matrix4::rotationX(0.6f);
            chain->setGoalOrientation(&facing);
        }
    }
    for (const char* name : layout.springs) {
        FDaeSpringJoint* spring = m_model->createSpringJoint(name);
        ASSERT_NE(spring, nullptr) << name;
        spring->m_gravity = 1.0f;
        spring->m_blend = layout.fadedSpring != nullptr && std::strcmp(name, layout.fadedSpring) == 0 ? 0.0f : 1.0f;
    }
    std::uint32_t instance = 0;
    std::uint32_t joint = 0;
    ASSERT_TRUE(m_model->findJointByName("Pelvis", &instance, &joint));
    const Zizuz::PRendering::PMeshInstance* rig = m_model->getModelInstance(instance);
    const Matrix4* palette = m_model->getWorldPalette(instance);
    const std::uint32_t joints = rig->m_currentPose.count();
    for (int frame = 1; frame <= 12; ++frame) {
        Matrix4 placement = Matrix4::rotationY(0.1f * static_cast<float>(frame));
        placement.setTranslation(Vector3(0.2f * static_cast<float>(frame), 0.0f, 0.0f));
        m_model->setRootMatrix(&placement);
        m_model->update(1.0f / 60.0f);
        for (std::uint32_t entry = 0; entry < joints; ++entry) {
            const std::int32_t parent = rig->m_mesh->m_matrixParents[entry];
            const Matrix4 expected = palette[parent + 1] * rig->m_currentPose[entry].toMatrix4();
            for (int column = 0; column < 4; ++column) {
                for (int row = 0; row < 3; ++row) {
                    ASSERT_NEAR(palette[entry + 1].getElem(column, row), expected.getElem(column, row), 1e-5f)
                        << layout.what << ": frame " << frame << ", " << rig->m_mesh->m_matrixNames[entry].c_str()
                        << " column " << column << " row " << row;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PaletteAfterDrivers, ::testing::ValuesIn(kDriverLayouts));

}  // namespace
