// A map script's move_ walking a field character on Bullet ground, drawn
// through the real field frame on the Vulkan device (Mesa's software
// driver): the figure where it stood, leaning on its walk clip on the way,
// and upright again where the walk ended. Each frame is written into the
// build folder as a PNG (field_frame_walk_*.png).
#include <cstdint>
#include <string>

#include "game/field/char_work.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "tests/game/app/services/physics_world_fixture.h"
#include "tests/game/field/render/field_render_pixels_fixture.h"
#include "tools/cluster/model_kit_motion.h"
#include "tools/script/script_assembler.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using namespace FieldPixelTest;

// The walker's motions: upright when waiting, leaning about z at its feet
// while it walks.
constexpr float kLean = 0.5f;
constexpr float kGround = -1.0f;

const char* const kWalkerAni = R"(
.script chr_walker
.function AnimeClipTable
.function AniWait
.function AniWalk
AnimeClipTable:
  .anime_clip 1 "CHR_WALKER_MOT" "STAND"
  .anime_clip 1 "CHR_WALKER_MOT" "STRIDE"
  .anime_clip_end
AniWait:
  play_chr_animeclip 0xFFFE "STAND" 1 0 0 0 0 0.0 -1 -1 -1 0 0
  end
AniWalk:
  play_chr_animeclip 0xFFFE "STRIDE" 1 0 0 0 0 0.0 -1 -1 -1 0 0
  end
)";

// The map's script walks character 1 to x = 3 at two units a second.
const char* const kWalkScript = R"(
.script m_walk
.function Walk
Walk:
  move_ 1 0xFFFF 3.0 -1.0 0.0 2.0 1 0 -1.0 10.0 0
  end
)";

ScriptTool::Bytes assembled(const char* source) {
    ScriptTool::Bytes bytes;
    std::string error;
    EXPECT_TRUE(ScriptTool::assemble(source, bytes, &error)) << error;
    return bytes;
}

TEST_F(FieldRenderPixels, AMapScriptsMoveWalksAFieldCharacterAcrossTheFrame) {
    writeFigurePackage("CHR_WALKER");
    std::vector<std::string> problems;
    writeBytes(std::string(DemoTool::kDemoAssetFolder) + "CHR_WALKER_MOT.pkg",
               ZizuzTools::writeModelKitMotionPackage("CHR_WALKER_MOT", {{"STAND", 0.0f}, {"STRIDE", kLean}},
                                                      &problems));
    for (const std::string& problem : problems) {
        ADD_FAILURE() << problem;
    }
    writeBytes("data/scripts/ani/dat/chr_walker.dat", assembled(kWalkerAni));
    writeBytes("data/scripts/scena/dat/m_walk.dat", assembled(kWalkScript));
    useNameRows({TblTool::schemaRow("NameTableData", {{"id", std::int64_t{1}},
                                                      {"name", std::string("Walker")},
                                                      {"model", std::string("CHR_WALKER")},
                                                      {"animationScript", std::string("chr_walker")}})});
    m_loader = new FAssetLoader();
    m_app.useAssetLoader(m_loader);

    // A floor whose top is the ground line, under the whole walk.
    GameAppTest::BulletBoxes floor(m_app);
    floor.addBox(btVector3(0.0f, kGround - 0.5f, 0.0f), btVector3(20.0f, 0.5f, 20.0f));
    floor.world()->updateAabbs();

    const Vector3 start(-3.0f, kGround, 0.0f);
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    CharWork* walker = m_field->createChara(nullptr, nullptr, 1, start, zero, Vector3(1.0f, 1.0f, 1.0f), 0.48f, 1.6f,
                                            0, 1, 3, 8, true, 0, false);
    ASSERT_NE(walker, nullptr);
    ASSERT_NE(walker->getModel(), nullptr);
    ASSERT_TRUE(walker->loadAniScript("chr_walker", false, false));
    walker->setColor(kGreen, 0.0f, 0);
    ASSERT_TRUE(walker->play_ani(0, "AniWait", true, false, true, 0.0f, 1.0f, 0.0f, 0));
    for (int frame = 0; frame < 3; ++frame) {
        m_field->updateMap(1.0f / 30.0f);
    }

    // Points from the figure's feet: the middle and the top right of its
    // front face (z = 1), and one below the upright figure's front bottom
    // edge. Walking, it faces +x, and the lean about its own z axis tips it
    // towards the camera: its front bottom corner dips below that edge.
    const Vector3 middle(0.0f, 1.0f, 1.0f);
    const Vector3 rightTop(0.9f, 1.9f, 1.0f);
    const Vector3 belowFront(0.0f, -0.35f, 0.9f);
    const auto colourAt = [this](const ZizuzTest::DrawnImage& image, const Vector3& point) {
        std::uint32_t column = 0;
        std::uint32_t row = 0;
        project(point, column, row);
        return pixel(image, column, row);
    };
    const Vector3 end(3.0f, kGround, 0.0f);

    const ZizuzTest::DrawnImage before = renderField("walk_before");
    ASSERT_EQ(before.size(), kWidth * kHeight * 3);
    EXPECT_TRUE(near(colourAt(before, start + middle), kGreen, 2.0f)) << "drawn where it stands";
    EXPECT_TRUE(near(colourAt(before, start + rightTop), kGreen, 2.0f)) << "upright while it waits";
    EXPECT_TRUE(near(colourAt(before, start + belowFront), kBlack, 2.0f)) << "nothing below its front edge";
    EXPECT_TRUE(near(colourAt(before, end + middle), kBlack, 2.0f)) << "nothing yet where it will stop";

    ScriptScn script;
    ASSERT_NE(Script::Load(&script, "data/scripts/scena/dat/m_walk.dat", 2, true), nullptr);
    ScriptScnThread& thread = m_field->getFieldThread(1);
    ASSERT_TRUE(startScriptFunction(&script, &thread, "Walk", true, true, false, true));
    ASSERT_TRUE(walker->isMoving()) << "move_ started the walk";

    // Halfway the figure strides, leaning; then it walks on to its end.
    int frame = 0;
    bool drewStride = false;
    while (walker->isMoving() && frame < 300) {
        m_field->updateMap(1.0f / 30.0f);
        ++frame;
        if (!drewStride && walker->getPosition().getX() >= 0.0f && walker->isMoving()) {
            drewStride = true;
            ASSERT_NE(walker->getPlayingClipName(0), nullptr);
            EXPECT_STREQ(walker->getPlayingClipName(0), "STRIDE") << "AniWalk plays on the way";
            const Vector3 at = walker->getPosition();
            const ZizuzTest::DrawnImage stride = renderField("walk_stride");
            ASSERT_EQ(stride.size(), kWidth * kHeight * 3);
            EXPECT_NEAR(walker->getRotation().getY(), 1.5707964f, 1e-3f) << "it faces the way it walks";
            EXPECT_TRUE(near(colourAt(stride, at + middle), kGreen, 2.0f)) << "drawn where it walks";
            EXPECT_TRUE(near(colourAt(stride, at + belowFront), kGreen, 2.0f)) << "tipped by the walk clip";
        }
    }
    EXPECT_TRUE(drewStride);
    ASSERT_FALSE(walker->isMoving()) << "the walk ends within " << frame << " frames";
    EXPECT_NEAR(walker->getPosition().getX(), end.getX(), 0.05f);
    EXPECT_NEAR(walker->getPosition().getY(), kGround, 1e-3f) << "on the ground the floor gives";
    EXPECT_NEAR(walker->getPosition().getZ(), end.getZ(), 0.05f);
    for (int settle = 0; settle < 3; ++settle) {
        m_field->updateMap(1.0f / 30.0f);
    }
    ASSERT_NE(walker->getPlayingClipName(0), nullptr);
    EXPECT_STREQ(walker->getPlayingClipName(0), "STAND") << "it waits where it stopped";

    const ZizuzTest::DrawnImage after = renderField("walk_after");
    ASSERT_EQ(after.size(), kWidth * kHeight * 3);
    const Vector3 reached = walker->getPosition();
    EXPECT_TRUE(near(colourAt(after, reached + middle), kGreen, 2.0f)) << "drawn where it walked to";
    EXPECT_TRUE(near(colourAt(after, reached + rightTop), kGreen, 2.0f)) << "upright again";
    EXPECT_TRUE(near(colourAt(after, reached + belowFront), kBlack, 2.0f)) << "no longer tipped";
    EXPECT_TRUE(near(colourAt(after, start + middle), kBlack, 2.0f)) << "gone from where it stood";

    thread.finish();
    (void)Zizuz::PRendering::getRenderThread().sync();
    m_field->releaseCharacter(walker);
}

}  // namespace
