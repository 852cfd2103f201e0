// The demo's skinned figures as the field draws them on the Vulkan device
// (Mesa's software driver), from the packages, clips, settings and ani
// script tools/demo writes: the body's parts lie where its joints place
// them (face, chest, hands and boots in their colours), the foot IK puts a
// foot over a step onto the step while the other stays on the floor, the
// feet touch the ground at every step of a walk over a step, and a look at
// a point turns the head's joint towards it. The frames are written into
// the build folder (field_frame_figure_*.png).
#include <algorithm>
#include <cmath>
#include <string>

#include "framework/animation/ik_joint.h"
#include "game/field/char_work.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "tests/game/app/services/physics_world_fixture.h"
#include "tests/game/field/render/field_render_pixels_fixture.h"
#include "tools/demo/demo_characters.h"
#include "tools/demo/demo_figure_material.h"
#include "tools/demo/demo_figures.h"
#include "tools/script/script_assembler.h"

namespace {

using namespace FieldPixelTest;

// The step under the figure's left foot: its top, and its strip across
// (x) and along (z).
constexpr float kStepTop = 0.15f;
constexpr float kStepLeft = 0.05f;
constexpr float kStepRight = 0.7f;

class FieldFigurePixels : public FieldRenderPixels {
protected:
    // Tovin's figure, clips, settings and ani script as the demo writes
    // them; the floor (its top at y 0) in the groups the character and the
    // ground rays meet, and the step when asked.
    CharWork* standTovin(bool step) {
        const DemoTool::DemoCharacter& tovin = DemoTool::kDemoPlayer;
        std::vector<DemoTool::DemoFile> files;
        std::string problem;
        EXPECT_TRUE(DemoTool::buildDemoCharacter(tovin, files, &problem)) << problem;
        for (const DemoTool::DemoFile& file : files) {
            writeBytes(file.path, file.bytes);
        }
        useNameRows({TblTool::schemaRow("NameTableData", {{"id", std::int64_t{1}},
                                                          {"name", std::string("Tovin")},
                                                          {"model", std::string(tovin.model)},
                                                          {"animationScript", std::string(tovin.model)}})});
        m_loader = new FAssetLoader();
        m_app.useAssetLoader(m_loader);
        m_floor = std::make_unique<GameAppTest::BulletBoxes>(m_app);
        m_floor->addBox(btVector3(0.0f, -0.5f, 0.0f), btVector3(20.0f, 0.5f, 20.0f), 3);
        if (step) {
            m_floor->addBox(btVector3(0.5f * (kStepLeft + kStepRight), kStepTop - 0.5f, 0.0f),
                            btVector3(0.5f * (kStepRight - kStepLeft), 0.5f, 6.0f), 3);
        }
        m_floor->world()->updateAabbs();
        const Vector3 zero(0.0f, 0.0f, 0.0f);
        CharWork* figure = m_field->createChara(nullptr, nullptr, 1, Vector3(0.0f, 0.0f, 0.0f), zero,
                                                Vector3(1.0f, 1.0f, 1.0f), tovin.radius, tovin.height, 0, 1, 3, 8, true, 0,
                                                false);
        if (figure == nullptr || !figure->loadAniScript(tovin.model, false, false) ||
            !figure->play_ani(0, "AniWait", true, false, true, 0.0f, 1.0f, 0.0f, 0)) {
            return nullptr;
        }
        for (int frame = 0; frame < 6; ++frame) {
            m_field->updateMap(1.0f / 30.0f);
        }
        return figure;
    }
    // The body's instance of the figure's model: the one with joints.
    static const PMeshInstance* bodyOf(CharWork& figure) {
        FDaeController* model = figure.getModel();
        for (std::uint32_t n = 0; model != nullptr && n < model->m_modelInstances.count(); ++n) {
            const PMeshInstance* instance = model->m_modelInstances[n];
            if (instance->m_mesh != nullptr && instance->m_mesh->getJointCount() != 0) {
                return instance;
            }
        }
        return nullptr;
    }
    // A joint's place in the world as the pose (and the IK) left it.
    static Matrix4 jointWorld(CharWork& figure, const char* joint) {
        const PMeshInstance* body = bodyOf(figure);
        EXPECT_NE(body, nullptr);
        if (body == nullptr) {
            return Matrix4::identity();
        }
        for (std::uint32_t n = 0; n < body->m_mesh->m_matrixNames.count(); ++n) {
            if (std::strcmp(body->m_mesh->m_matrixNames[n].c_str(), joint) == 0) {
                return body->getSkeletonMatrixWorld(n);
            }
        }
        ADD_FAILURE() << "no joint " << joint;
        return Matrix4::identity();
    }
    static Vector3 jointAt(CharWork& figure, const char* joint) { return jointWorld(figure, joint).getTranslation(); }
    // The colour of a palette cell on a face turned to +z, as the figure's
    // light shades it.
    static Vector4 litFront(std::uint32_t colour) {
        const float shade = DemoTool::figureLightShare(0.0f, 0.0f, 1.0f);
        return Vector4(static_cast<float>((colour >> 16) & 0xFFu) / 255.0f * shade,
                       static_cast<float>((colour >> 8) & 0xFFu) / 255.0f * shade,
                       static_cast<float>(colour & 0xFFu) / 255.0f * shade, 1.0f);
    }
    std::unique_ptr<GameAppTest::BulletBoxes> m_floor;
};

TEST_F(FieldFigurePixels, TheBodysPartsLieWhereTheSkeletonPlacesThem) {
    CharWork* figure = standTovin(false);
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(bodyOf(*figure), nullptr) << "a skinned body";
    EXPECT_EQ(bodyOf(*figure)->m_mesh->getJointCount(), DemoTool::demoFigureRig(DemoTool::kDemoPlayer).joints.size());
    placeCamera(Vector3(0.0f, 1.0f, 4.0f), Vector3(0.0f, 0.85f, 0.0f));
    const ZizuzTest::DrawnImage image = renderField("figure_stand");
    ASSERT_EQ(image.size(), kWidth * kHeight * 3);
    const DemoTool::DemoLook& look = DemoTool::kDemoPlayer.look;
    const float scale = DemoTool::kDemoPlayer.height / 1.64f;
    // Points on the front faces of the parts, from the joints' places in
    // the pose the clip and the IK left: the face above the head's joint,
    // the chest, both hands and both boots' toes.
    struct Part {
        const char* joint;
        Vector3 offset;
        std::uint32_t colour;
        const char* what;
    };
    const Part parts[] = {
        {"Head", Vector3(0.0f, 0.05f, 0.1f) * scale, look.skin, "the face"},
        {"Chest", Vector3(0.0f, 0.06f, 0.1f) * scale, look.tunic, "the chest"},
        {"LeftHand", Vector3(0.0f, -0.05f, 0.03f) * scale, look.skin, "the left hand"},
        {"RightHand", Vector3(0.0f, -0.05f, 0.03f) * scale, look.skin, "the right hand"},
        {"LeftFoot", Vector3(0.0f, -0.035f, 0.14f) * scale, look.boots, "the left boot"},
        {"RightFoot", Vector3(0.0f, -0.035f, 0.14f) * scale, look.boots, "the right boot"},
    };
    for (const Part& part : parts) {
        const Matrix4 joint = jointWorld(*figure, part.joint);
        const Vector3 point = (joint * Vector4(part.offset, 1.0f)).getXYZ();
        std::uint32_t column = 0;
        std::uint32_t row = 0;
        project(point, column, row);
        // Turned parts (the arms hang a little out) face the light a little
        // otherwise.
        EXPECT_TRUE(near(pixel(image, column, row), litFront(part.colour), 14.0f))
            << part.what << " at " << column << ", " << row << ": " << pixel(image, column, row).getX() << ","
            << pixel(image, column, row).getY() << "," << pixel(image, column, row).getZ();
    }
    // Upright on the floor: the head well above the hands, the feet at the
    // ground, left to the figure's left (+x).
    EXPECT_GT(jointAt(*figure, "Head").getY(), 1.3f);
    EXPECT_NEAR(jointAt(*figure, "LeftFoot").getY(), 0.08f * scale, 0.03f);
    EXPECT_GT(jointAt(*figure, "LeftHand").getX(), jointAt(*figure, "RightHand").getX());
}

TEST_F(FieldFigurePixels, TheFootIkPutsAFootOverAStepOntoItAndTheOtherStaysOnTheFloor) {
    CharWork* figure = standTovin(true);
    ASSERT_NE(figure, nullptr);
    ASSERT_EQ(figure->m_footIk.count(), 2u) << "a LEG chain on each leg from the settings";
    EXPECT_NEAR(figure->getPosition().getY(), 0.0f, 0.02f) << "it stands on the floor, not on the step";
    for (int frame = 0; frame < 30; ++frame) {
        m_field->updateMap(1.0f / 30.0f);
    }
    const FDaeIkJoint* left = figure->findFootIk("LeftFoot")->m_chain;
    const FDaeIkJoint* right = figure->findFootIk("RightFoot")->m_chain;
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    const float ankle = right->m_links[0].m_worldBeforeIk.getTranslation().getY() - figure->getPosition().getY();
    EXPECT_TRUE(left->isEnabled()) << "the foot over the step";
    EXPECT_FALSE(right->isEnabled()) << "the foot over the floor";
    EXPECT_NEAR(jointAt(*figure, "LeftFoot").getY(), kStepTop + ankle, 0.03f) << "the left foot on the step";
    placeCamera(Vector3(1.5f, 0.8f, 3.0f), Vector3(0.0f, 0.4f, 0.0f));
    (void)renderField("figure_step");
}

TEST_F(FieldFigurePixels, WalkingAlongAStepBothFeetTouchTheGroundAtEveryStride) {
    CharWork* figure = standTovin(true);
    ASSERT_NE(figure, nullptr);
    // Every function of the ani script plays its clip.
    for (const DemoTool::DemoAniFunction& function : DemoTool::kDemoAniFunctions) {
        ASSERT_TRUE(figure->play_ani(0, function.function, true, false, true, 0.0f, 1.0f, 0.0f, 0)) << function.function;
        m_field->updateMap(1.0f / 30.0f);
        ASSERT_NE(figure->getPlayingClipName(0), nullptr) << function.function;
        EXPECT_STREQ(figure->getPlayingClipName(0), function.clip) << function.function;
    }
    ASSERT_TRUE(figure->play_ani(0, "AniWait", true, false, true, 0.0f, 1.0f, 0.0f, 0));
    const char* const walk = R"(
.script m_walk
.function Walk
Walk:
  move_ 1 0xFFFF 0.0 0.0 4.0 1.2 1 0 -1.0 10.0 0
  end
)";
    ScriptTool::Bytes bytes;
    std::string error;
    ASSERT_TRUE(ScriptTool::assemble(walk, bytes, &error)) << error;
    writeBytes("data/scripts/scena/dat/m_walk.dat", bytes);
    ScriptScn script;
    ASSERT_NE(Script::Load(&script, "data/scripts/scena/dat/m_walk.dat", 2, true), nullptr);
    ASSERT_TRUE(startScriptFunction(&script, &m_field->getFieldThread(1), "Walk", true, true, false, true));
    // Each foot's height above the ground under it, over the walk: its
    // lowest touches the ground, and neither sinks into it.
    float lowest[2] = {1e9f, 1e9f};
    float deepest[2] = {1e9f, 1e9f};
    int frames = 0;
    while (figure->isMoving() && frames < 200) {
        m_field->updateMap(1.0f / 30.0f);
        ++frames;
        if (frames < 15 || !figure->isMoving()) {
            continue;  // into its stride, and until it stops
        }
        ASSERT_NE(figure->getPlayingClipName(0), nullptr);
        EXPECT_STREQ(figure->getPlayingClipName(0), "WALK");
        const float ankle = 0.08f * DemoTool::kDemoPlayer.height / 1.64f;
        for (int side = 0; side < 2; ++side) {
            const Vector3 foot = jointAt(*figure, side == 0 ? "LeftFoot" : "RightFoot");
            const float ground = foot.getX() > kStepLeft && foot.getX() < kStepRight ? kStepTop : 0.0f;
            lowest[side] = std::min(lowest[side], foot.getY() - ankle - ground);
            deepest[side] = std::min(deepest[side], foot.getY() - ankle - ground);
        }
        if (frames == 30) {
            placeCamera(figure->getPosition() + Vector3(2.0f, 0.9f, 1.5f), figure->getPosition() + Vector3(0.0f, 0.5f, 0.0f));
            (void)renderField("figure_walk");
        }
    }
    ASSERT_GT(frames, 40) << "it walked";
    EXPECT_GT(figure->getPosition().getZ(), 3.5f);
    EXPECT_NEAR(lowest[0], 0.0f, 0.03f) << "the left foot reaches the step";
    EXPECT_NEAR(lowest[1], 0.0f, 0.03f) << "the right foot reaches the floor";
    EXPECT_GT(deepest[0], -0.03f) << "the left foot never sinks into the step";
    EXPECT_GT(deepest[1], -0.03f) << "the right foot never sinks into the floor";
}

TEST_F(FieldFigurePixels, ALookAtAPointTurnsTheHeadTowardsIt) {
    CharWork* figure = standTovin(false);
    ASSERT_NE(figure, nullptr);
    const Vector3 ahead = jointWorld(*figure, "Head").getCol(2).getXYZ();
    EXPECT_NEAR(ahead.getX(), 0.0f, 0.02f) << "straight ahead at rest";
    EXPECT_GT(ahead.getZ(), 0.95f);
    // A point to the figure's left and ahead, at eye height: 40 degrees off.
    const Vector3 target(2.0f * std::sin(0.7f), 1.45f, 2.0f * std::cos(0.7f));
    figure->lookAtPosition(target, 1.0f, false);
    for (int frame = 0; frame < 60; ++frame) {
        m_field->updateMap(1.0f / 30.0f);
    }
    const Vector3 turned = jointWorld(*figure, "Head").getCol(2).getXYZ();
    const float yaw = std::atan2(turned.getX(), turned.getZ());
    EXPECT_GT(yaw, 0.25f) << "the head turned towards the point's side";
    EXPECT_LT(yaw, 0.75f) << "no further than the point";
    EXPECT_NEAR(figure->m_headAngles.getY(), yaw, 0.05f) << "by the head's own angle";
    // The eyes go with the head: both in front of where they stood.
    EXPECT_GT(jointAt(*figure, "LeftEye").getX() + jointAt(*figure, "RightEye").getX(), 0.03f);
    placeCamera(Vector3(0.0f, 1.5f, 2.0f), Vector3(0.0f, 1.4f, 0.0f));
    (void)renderField("figure_look");
}

}  // namespace
