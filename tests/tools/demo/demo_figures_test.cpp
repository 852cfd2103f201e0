// The demo's figures before they reach the renderer: every rig fits the
// skinning's bone slots with its parents before its children and stays
// low-poly, a person carries the joints the character code looks up, the
// clips end in their first pose (the fall on the ground and a walker's
// cheer holding theirs instead) and the walk swings the feet past each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_encounter.h"
#include "tools/demo/demo_figure_clips.h"
#include "tools/demo/demo_figure_material.h"
#include "tools/demo/demo_figures.h"

namespace {

using DemoTool::FigureClip;
using DemoTool::FigureJointPose;
using DemoTool::FigureRig;

// Runs five rigs through checks that hold for whatever body they have, then tests person-only
// facts on the demo player's rig. Clips are sampled by name at a time in seconds. poseDistance
// compares two such poses joint by joint, while posedPosition turns a pose into the place one
// joint reaches, which the checks on height and stride need.
struct NamedRig {
    const char* what;
    FigureRig rig;
};

// The party's hero, a stocky and a tall person, the wolf and the wisp.
std::vector<NamedRig> everyRig() {
    // The look is copied before its build is changed, so kDemoPlayer keeps its own for the other
    // tests.
    DemoTool::DemoLook stocky = DemoTool::kDemoPlayer.look;
    stocky.build = DemoTool::FigureBuild::kStocky;
    DemoTool::DemoLook tall = DemoTool::kDemoMapCharacter.look;
    tall.build = DemoTool::FigureBuild::kTall;
    return {{"Tovin", DemoTool::demoFigureRig(DemoTool::kDemoPlayer)},
            {"stocky", DemoTool::personRig(stocky, 1.6f)},
            {"tall", DemoTool::personRig(tall, 1.7f)},
            {"wolf", DemoTool::demoFigureRig(DemoTool::kDemoBeast)},
            {"wisp", DemoTool::demoFigureRig(DemoTool::kDemoMonster)}};
}

// The result is the largest gap in a single rotation or translation component, not a sum, so one
// moved joint is enough to raise it. The loop runs over a's joints, so b needs at least as many;
// two empty poses give 0.
float poseDistance(const std::vector<FigureJointPose>& a, const std::vector<FigureJointPose>& b) {
    float most = 0.0f;
    for (std::size_t joint = 0; joint < a.size(); ++joint) {
        // q and -q are one rotation.
        float same = 0.0f;
        float opposite = 0.0f;
        for (std::size_t n = 0; n < 4; ++n) {
            same = std::max(same, std::fabs(a[joint].rotation[n] - b[joint].rotation[n]));
            opposite = std::max(opposite, std::fabs(a[joint].rotation[n] + b[joint].rotation[n]));
        }
        // With a = (0, 0, 0, 1) and b = (0, 0, 0, -1), same is 2 and opposite is 0, so taking the
        // smaller counts the joint as unturned.
        most = std::max(most, std::min(same, opposite));
        for (std::size_t n = 0; n < 3; ++n) {
            most = std::max(most, std::fabs(a[joint].translation[n] - b[joint].translation[n]));
        }
    }
    return most;
}

TEST(DemoFigures, EveryRigFitsTheBoneSlotsParentsFirstAndStaysLowPoly) {
    for (const NamedRig& named : everyRig()) {
        SCOPED_TRACE(named.what);
        const FigureRig& rig = named.rig;
        ASSERT_FALSE(rig.joints.empty());
        EXPECT_LE(rig.joints.size(), DemoTool::kFigureBoneSlots);
        EXPECT_EQ(rig.joints[0].parent, -1) << "the root first";
        for (std::size_t n = 1; n < rig.joints.size(); ++n) {
            // From the second joint on, a parent must exist and come earlier, so joint 3 may hang
            // from 0, 1 or 2. That leaves a single root and lets one forward pass finish a parent
            // before its children.
            EXPECT_GE(rig.joints[n].parent, 0) << rig.joints[n].name;
            EXPECT_LT(rig.joints[n].parent, static_cast<std::int32_t>(n)) << rig.joints[n].name;
        }
        for (const DemoTool::FigureBox& box : rig.boxes) {
            EXPECT_GE(box.joint, 0);
            EXPECT_LT(box.joint, static_cast<std::int32_t>(rig.joints.size()));
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_LT(box.min[axis], box.max[axis]);
            }
        }
        const std::uint32_t triangles = DemoTool::figureTriangleCount(rig);
        EXPECT_GT(triangles, 100u);
        EXPECT_LT(triangles, 1000u) << "hundreds of triangles";
        // The locators stand in order up the body, within its height.
        EXPECT_LT(rig.centre, rig.neck);
        EXPECT_LT(rig.neck, rig.emotion);
        // The emotion locator may be level with the top of the figure but not below it.
        EXPECT_LE(rig.height, rig.emotion);
    }
}

TEST(DemoFigures, APersonHasTheJointsTheLookAndTheFootIkFindAndTheirSettings) {
    const FigureRig rig = DemoTool::demoFigureRig(DemoTool::kDemoPlayer);
    for (const char* joint : {"Hips", "Neck", "Head", "LeftEye", "RightEye", "LeftArm", "LeftHand", "RightArm",
                              "RightHand", "LeftUpLeg", "LeftLeg", "LeftFoot", "RightUpLeg", "RightLeg", "RightFoot"}) {
        EXPECT_GE(rig.find(joint), 0) << joint;
    }
    float head[3];
    float foot[3];
    float left[3];
    float right[3];
    rig.restPosition(rig.find("Head"), head);
    rig.restPosition(rig.find("LeftFoot"), foot);
    rig.restPosition(rig.find("LeftHand"), left);
    rig.restPosition(rig.find("RightHand"), right);
    EXPECT_GT(head[1], 1.3f);
    EXPECT_LT(foot[1], 0.15f);
    EXPECT_GT(left[0], 0.0f) << "the left side towards +x";
    EXPECT_LT(right[0], 0.0f);
    const std::string settings = DemoTool::figureSettings(rig);
    for (const char* expected : {"HEAD_JOINT_Z", "LeftUpLeg", "LeftFoot", "RightUpLeg", "RightFoot", "LEG"}) {
        // The search is case-sensitive, so "LeftUpLeg" cannot stand in for "LEG"; the monster
        // check below relies on that same capitalised word being absent.
        EXPECT_NE(settings.find(expected), std::string::npos) << expected;
    }
    // A monster has no legs for the foot IK to set.
    EXPECT_EQ(DemoTool::figureSettings(DemoTool::demoFigureRig(DemoTool::kDemoMonster)).find("LEG"), std::string::npos);
}

TEST(DemoFigures, ClipsEndAsTheyStartButTheFallAndTheCheerWhichHoldTheirEnd) {
    for (const NamedRig& named : everyRig()) {
        const FigureRig& rig = named.rig;
        for (const FigureClip& clip : DemoTool::kFigureClips) {
            SCOPED_TRACE(std::string(named.what) + " " + clip.name);
            const std::vector<FigureJointPose> first = DemoTool::figurePose(rig, clip.name, 0.0f);
            const std::vector<FigureJointPose> last = DemoTool::figurePose(rig, clip.name, clip.seconds);
            // A clip of one or two whole swings is not back at its start here: sin(2π · 0.4) is
            // about 0.59, while at half the length it would be 0 and a moving clip could pass for
            // a still one.
            const std::vector<FigureJointPose> middle = DemoTool::figurePose(rig, clip.name, 0.4f * clip.seconds);
            EXPECT_GT(poseDistance(middle, first), 0.02f) << "the clip moves the figure";
            const std::string name = clip.name;
            if (name == "DOWN") {
                // Joint 0 is the root, so this works for the wolf and the wisp too. A rig 1.6 high
                // must bring it below 0.72.
                const std::array<float, 3> hips = DemoTool::posedPosition(rig, last, 0);
                EXPECT_LT(hips[1], 0.45f * rig.height) << "down on the ground";
            } else if (name == "VICTORY" && rig.kind != DemoTool::FigureKind::kFlyer) {
                // Flyers are kept out of this branch, so their VICTORY falls through to the last
                // one and has to return to its first pose.
                EXPECT_GT(poseDistance(last, first), 0.2f) << "the cheer held";
            } else {
                EXPECT_LT(poseDistance(last, first), 1e-3f) << "back where it started";
            }
        }
    }
    // A person cheers with the right hand above the head.
    const FigureRig tovin = DemoTool::demoFigureRig(DemoTool::kDemoPlayer);
    const std::vector<FigureJointPose> cheer = DemoTool::figurePose(tovin, "VICTORY", 1.6f);
    EXPECT_GT(DemoTool::posedPosition(tovin, cheer, tovin.find("RightHand"))[1],
              DemoTool::posedPosition(tovin, cheer, tovin.find("Head"))[1]);
}

TEST(DemoFigures, TheWalkSwingsEachFootAheadOfTheOtherInTurn) {
    const FigureRig rig = DemoTool::demoFigureRig(DemoTool::kDemoPlayer);
    const std::int32_t left = rig.find("LeftFoot");
    const std::int32_t right = rig.find("RightFoot");
    for (const char* clip : {"WALK", "RUN"}) {
        SCOPED_TRACE(clip);
        float seconds = 0.0f;
        for (const FigureClip& figureClip : DemoTool::kFigureClips) {
            // The length stays 0 if no clip has the name; both samples below would then be the
            // same pose, and the two opposite expectations could not both pass.
            seconds = std::string(figureClip.name) == clip ? figureClip.seconds : seconds;
        }
        // The left foot's z minus the right's: 0.2 against -0.15 gives 0.35, the left ahead. The
        // sign must flip between the two samples, so feet that move together fail.
        const auto ahead = [&](float u) {
            const std::vector<FigureJointPose> pose = DemoTool::figurePose(rig, clip, u * seconds);
            return DemoTool::posedPosition(rig, pose, left)[2] - DemoTool::posedPosition(rig, pose, right)[2];
        };
        EXPECT_GT(ahead(0.25f), 0.1f) << "the left foot ahead";
        EXPECT_LT(ahead(0.75f), -0.1f) << "the right foot ahead";
    }
}

}  // namespace
