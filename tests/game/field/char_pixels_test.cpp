// A character walking a path on a floor, drawn on the Vulkan device (Mesa's
// software driver): its model (the kit's cube, lifted by the character's
// position offset so that its bottom is the feet) stays on the ground the
// rays find, and its lowest pixels meet the floor line wherever it walks.
// The frames are written into the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/joint_globals.h"
#include "framework/core/file_system.h"
#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "game/objects/object_world.h"
#include "tests/engine/rendering/renderer/cube_drawing_fixture.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/game/objects/white_model_kit.h"
#include "tests/game/script/fake_world.h"
#include "tests/support/png_writer.h"
#include "tests/test_folder.h"
#include "tools/cluster/model_kit.h"
#include "tools/script/script_assembler.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PMeshInstance;

// Side of the square frame in pixels. The image checks expect 96 * 96 * 3 = 27648 values, three
// colour channels to a pixel with no padding between rows.
constexpr std::uint32_t kSize = 96;
// The height that rayTest answers with and that the tests expect of the feet, so the two must come
// from this one constant.
constexpr float kFloor = -1.5f;

// Hands out the renderer that SetUp stores here. The pointer is borrowed from the drawing fixture,
// so TearDown unsets this world before the fixture goes down.
class DrawingWorld : public ObjectWorld {
public:
    Zizuz::PRendering::PRendererBase* getRenderer() const override { return m_renderer; }
    Zizuz::PRendering::PRendererBase* m_renderer = nullptr;
};

// The kit as the model; a flat floor under every ray.
class FloorWorld : public CharWorld {
public:
    // Models are created from m_source, which has to be set before a character is created; the
    // last two arguments play no part.
    bool bindDaeToObject(CharWork& character, const char* modelName, std::int32_t, std::uint16_t) override {
        return character.createModel(m_source, modelName, nullptr, 0);
    }
    // A hit needs a ray that starts at or above the floor and ends at or below it: from y = 3 down
    // to y = -2 it hits at -1.5, while one starting at -1.6 misses. The hit takes x and z from the
    // start, which is the crossing point of a vertical ray. Nothing but m_point is written, and a
    // miss leaves hit as it was.
    bool rayTest(const Vector3& from, const Vector3& to, std::uint16_t, CharGroundHit& hit) override {
        if (from.getY() < kFloor || to.getY() > kFloor) {
            return false;
        }
        hit.m_point = Vector3(from.getX(), kFloor, from.getZ());
        return true;
    }
    Zizuz::PCluster* m_source = nullptr;
};

// Ties the fixture's renderer, a camera and the two worlds to one character. The tests call
// standOnFloor first, then step the character, draw it, and compare the pixels with where project
// says a world point lands.
class CharPixels : public ZizuzTest::CubeDrawingFixture {
protected:
    void SetUp() override {
        ZizuzTest::ensureDaeTestsStarted();
        resetJointGlobals();
        CubeDrawingFixture::SetUp();
        // A fatal assertion leaves just the function it stands in, so SetUp has to look for one
        // after each helper and stop by itself.
        if (HasFatalFailure()) {
            return;
        }
        ObjectTest::buildWhiteModelKit(m_source, m_kit, m_programs, m_textures, "PortraitOpaque");
        if (HasFatalFailure()) {
            return;
        }
        // The matrices are kept as members besides being given to the camera, because project must
        // use the same ones for its predicted pixels to match the drawing. An aspect of 1 suits
        // the square frame, and the view moves the scene 12 units away along z.
        m_projection = Matrix4::perspective(0.8f, 1.0f, 0.5f, 100.0f);
        m_view = Matrix4::translation(Vector3(0.0f, 0.0f, -12.0f));
        m_camera.m_projectionMatrix = m_projection;
        m_camera.m_viewMatrix = Zizuz::PMatrix4x3(m_view);
        m_renderer.setCamera(&m_camera, 0);
        m_renderer.m_sceneRenderPass = Zizuz::PRendering::findOrCreateSceneRenderPassType("Opaque");
        m_world.m_renderer = &m_renderer;
        setObjectWorld(&m_world);
        m_charWorld.m_source = &m_source;
        setCharWorld(&m_charWorld);
    }
    // The character goes first, while the worlds and the cluster its model was created from are
    // still there. The cluster's contents are released after the fixture is down.
    void TearDown() override {
        m_character.release();
        setCharWorld(nullptr);
        setObjectWorld(nullptr);
        CubeDrawingFixture::TearDown();
        m_source.releaseContents();
        resetJointGlobals();
    }
    // Sizes the segment contexts of the model's instances to their meshes. Instances may share a
    // mesh, so the meshes are gathered in a set and their geometry is bound once apiece. Needs a
    // character that already has its model.
    void bindGeometry() {
        FDaeController* model = m_character.getModel();
        std::set<Zizuz::PGeometry::PMesh*> meshes;
        for (std::uint32_t n = 0; n < model->getModelInstanceCount(); ++n) {
            PMeshInstance* instance = model->getModelInstance(n);
            ASSERT_EQ(instance->m_segmentContext.resize(instance->m_mesh->m_meshSegments.count()),
                      Zizuz::ZE_RESULT_NO_ERROR);
            meshes.insert(instance->m_mesh);
        }
        for (Zizuz::PGeometry::PMesh* mesh : meshes) {
            bindCubeGeometry(mesh);
        }
    }
    // The character at x = -2 on the floor; the cube spans -1..1 about the
    // model's origin, so lifted by 1 its bottom is the feet.
    void standOnFloor() {
        // Created at y = 3, well above the floor, so that ending at -1.5 shows that snapToGround
        // did the work.
        ASSERT_TRUE(m_character.create("kit", "Estelle", Vector3(-2.0f, 3.0f, 0.0f), Vector3(0, 0, 0),
                                       Vector3(1, 1, 1), 2.0f, 0.5f, 0, false, 1, 1, true, 1));
        bindGeometry();
        ASSERT_FALSE(HasFatalFailure());
        // With the feet at -1.5 and a lift of 1, the cube is drawn from y = -1.5 to y = 0.5.
        m_character.m_positionOffset.set(Vector3(0.0f, 1.0f, 0.0f), 0.0f, 0);
        m_character.snapToGround();
        ASSERT_EQ(m_character.getPosition().getY(), kFloor);
    }
    // Draws one frame of the character and saves it as a picture, in the folder the environment
    // names or else the current one.
    ZizuzTest::DrawnImage draw(const std::string& name) {
        ZizuzTest::DrawnImage image = drawFrame(kSize, [&] { m_character.renderImmediate(nullptr, nullptr, 1, 0); });
        const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
        const std::string path = std::string(folder != nullptr ? folder : ".") + "/char_walk_" + name + ".png";
        // A picture of the wrong size is not written and passes here, because writeRgbPng would
        // read past its end; the callers check the size themselves.
        EXPECT_TRUE(image.size() != kSize * kSize * 3 || ZizuzTest::writeRgbPng(path, image.data(), kSize, kSize)) << path;
        return image;
    }
    // The pixel row and column a world point lands on (rows top first).
    void project(const Vector3& point, float& column, float& row) const {
        // Dividing by w gives -1..1 across the frame, which is scaled to 0..96: the middle, 0,
        // lands on 48. Rows count downwards while y points up, hence the 1 - y: the top edge, 1,
        // becomes row 0. The point must lie in front of the camera.
        const Vector4 clip = m_projection * (m_view * Vector4(point, 1.0f));
        column = (clip.getX() / clip.getW() + 1.0f) * 0.5f * kSize;
        row = (1.0f - clip.getY() / clip.getW()) * 0.5f * kSize;
    }
    // The pixel at row 2, column 5 starts at (2 * 96 + 5) * 3 = 591. A pixel counts as background
    // when its three channels are each within 2 of the background colour, which leaves room for
    // rounding. Column and row must be below 96, as nothing checks them here.
    static bool isBackground(const ZizuzTest::DrawnImage& image, std::uint32_t column, std::uint32_t row) {
        const std::size_t at = (row * kSize + column) * 3;
        return std::abs(image[at] - ZizuzTest::kDrawingBackground[0]) <= 2 &&
               std::abs(image[at + 1] - ZizuzTest::kDrawingBackground[1]) <= 2 &&
               std::abs(image[at + 2] - ZizuzTest::kDrawingBackground[2]) <= 2;
    }
    // The lowest drawn row of a column, or -1.
    static int lowestDrawnRow(const ZizuzTest::DrawnImage& image, std::uint32_t column) {
        // The row is signed so that the loop can end by going below 0; an unsigned one would wrap
        // round and go on.
        for (int row = static_cast<int>(kSize) - 1; row >= 0; --row) {
            if (!isBackground(image, column, static_cast<std::uint32_t>(row))) {
                return row;
            }
        }
        return -1;
    }

    Zizuz::PCluster m_source;
    ZizuzTools::ModelKit m_kit;
    DrawingWorld m_world;
    FloorWorld m_charWorld;
    CharWork m_character{1};
    Matrix4 m_projection;
    Matrix4 m_view;
};

TEST_F(CharPixels, AWalkingCharactersLowestPixelsMeetTheFloorLine) {
    standOnFloor();
    ASSERT_FALSE(HasFatalFailure());

    MovePath& path = m_character.getMovePath();
    path.reset(&m_character, 8);
    path.addPoint(m_character.getPosition(), Vector3(0, 0, 0), -1);
    // This point and the next lie above the floor, at y = 2 and y = 4, so a character that took
    // its height from the path would fail the floor check.
    path.addPoint(Vector3(0.0f, 2.0f, 0.5f), Vector3(0, 0, 0), 0);
    path.addPoint(Vector3(2.0f, 4.0f, 0.0f), Vector3(0, 0, 0), 0);
    // The goal handed over is the origin, but the path ends at x = 2. The last check, x above 1.5,
    // therefore shows that the path was followed.
    m_character.moveTo(Vector3(0, 0, 0), 2.0f, 1, CharWork::kMovePath, 0, -1, 0, 0);
    ASSERT_TRUE(m_character.isMoving());
    int frame = 0;
    int checked = 0;
    // The limit, 200 steps or about 13 seconds, keeps a walk that does not end from hanging the
    // test; isMoving is checked again afterwards to tell the two endings apart.
    while (m_character.isMoving() && frame < 200) {
        m_character.updateMove(1.0f / 15.0f);
        m_character.update(1.0f / 15.0f, 7);
        EXPECT_NEAR(m_character.getPosition().getY(), kFloor, 1e-5f) << "on the floor at frame " << frame;
        // Drawing is slow next to stepping, so one frame in eight is drawn: 0, 8, 16 and so on.
        // checked counts them, so a walk that ended too early to be looked at fails.
        if (frame % 8 == 0) {
            const ZizuzTest::DrawnImage image = draw(std::to_string(frame));
            ASSERT_EQ(image.size(), kSize * kSize * 3);
            const Vector3& at = m_character.getPosition();
            float column = 0.0f;
            float floorRow = 0.0f;
            project(at, column, floorRow);
            const int lowest = lowestDrawnRow(image, static_cast<std::uint32_t>(column));
            ASSERT_GE(lowest, 0) << "the character is drawn at frame " << frame;
            // The floor line falls at a fraction of a row and the lowest drawn pixel is a whole
            // one, so they may differ by up to a row and a half.
            EXPECT_NEAR(static_cast<float>(lowest), floorRow, 1.5f) << "feet on the floor line at frame " << frame;
            float topColumn = 0.0f;
            float topRow = 0.0f;
            // The cube is 2 high, so the row halfway between its feet and its top lies in the
            // middle of the body.
            project(at + Vector3(0.0f, 2.0f, 0.0f), topColumn, topRow);
            EXPECT_FALSE(isBackground(image, static_cast<std::uint32_t>(column),
                                      static_cast<std::uint32_t>((floorRow + topRow) * 0.5f)))
                << "the body stands above the feet";
            ++checked;
        }
        ++frame;
    }
    EXPECT_FALSE(m_character.isMoving());
    EXPECT_GE(checked, 2);
    EXPECT_GT(m_character.getPosition().getX(), 1.5f) << "walked the path";
}

}  // namespace

namespace {

// The field as a script's move_ sees it: the drawn character alone.
class OneCharacterField : public ScriptTest::FakeFieldMap {
public:
    // Other ids get null, and so does id 0 until m_character is set.
    ScriptCharacter* findChara(std::uint16_t id, std::uint32_t) override { return id == m_id ? m_character : nullptr; }
    std::uint16_t m_id = 0;
    ScriptCharacter* m_character = nullptr;
};

// A scene script's move_ walks the character four units to the right: the
// drawn figure before and after, its pixels where it stood and where it
// ended.
TEST_F(CharPixels, AScriptsMoveWalksTheDrawnCharacterAcross) {
    standOnFloor();
    ASSERT_FALSE(HasFatalFailure());
    // No time passes here, so the first picture shows the character still at x = -2.
    m_character.update(0.0f, 7);
    const ZizuzTest::DrawnImage before = draw("move_before");
    ASSERT_EQ(before.size(), kSize * kSize * 3);

    TestSupport::ScratchRoot scratch("char_move_pixels");
    ASSERT_EQ(initFileSystem(), 0);
    KX3Script::CommonInit();
    ScriptTool::Bytes bytes;
    std::string error;
    // The target 2.0 -1.5 0.0 is the point on the floor four units to the right of the start at x
    // = -2.
    ASSERT_TRUE(ScriptTool::assemble(".script walk\n.function Main\nMain:\n"
                                     "  move_ 1 0xFFFF 2.0 -1.5 0.0 2.0 1 0 -1.0 10.0 0\n  end\n",
                                     bytes, &error))
        << error;
    std::filesystem::create_directories("data/scripts/scena/dat");
    ASSERT_TRUE(TblTool::writeFileBytes("data/scripts/scena/dat/walk.dat", bytes));
    ScriptScn script;
    ASSERT_NE(Script::Load(&script, "data/scripts/scena/dat/walk.dat", 2, true), nullptr);
    OneCharacterField field;
    field.m_id = 1;
    field.m_character = &m_character;
    // The field has to be in place before the script starts, since move_ looks its character up
    // there while Main runs.
    setFieldMap(&field);
    ScriptScnThread thread;
    thread.init();
    ASSERT_TRUE(startScriptFunction(&script, &thread, "Main", true, true, false, true));
    // No thread was stepped in between: starting the function already ran it as far as move_.
    EXPECT_TRUE(m_character.isMoving()) << "move_ started a walk";
    int frame = 0;
    while (m_character.isMoving() && frame < 200) {
        m_character.updateMove(1.0f / 15.0f);
        m_character.update(1.0f / 15.0f, 7);
        ++frame;
    }
    // field is a local object, so the global pointer to it is taken back before it goes out of
    // scope.
    setFieldMap(nullptr);
    EXPECT_FALSE(m_character.isMoving());
    EXPECT_NEAR(m_character.getPosition().getX(), 2.0f, 0.05f);
    EXPECT_NEAR(m_character.getPosition().getY(), kFloor, 1e-5f);

    const ZizuzTest::DrawnImage after = draw("move_after");
    ASSERT_EQ(after.size(), kSize * kSize * 3);
    // Mid-body columns where the walk began and ended: the figure stood at
    // the first and stands at the second, with its feet on the floor line.
    float fromColumn = 0.0f;
    float toColumn = 0.0f;
    float bodyRow = 0.0f;
    float floorRow = 0.0f;
    // Both places have the same z, so one body row, taken at y = -0.5, serves for the two columns.
    // The cube covers x from -3 to -1 before and 1 to 3 after, so the two figures do not overlap
    // and the old column must be empty.
    project(Vector3(-2.0f, kFloor + 1.0f, 0.0f), fromColumn, bodyRow);
    project(Vector3(2.0f, kFloor, 0.0f), toColumn, floorRow);
    const auto column = [](float c) { return static_cast<std::uint32_t>(c); };
    const auto row = static_cast<std::uint32_t>(bodyRow);
    EXPECT_FALSE(isBackground(before, column(fromColumn), row)) << "drawn where it stood";
    EXPECT_FALSE(isBackground(after, column(toColumn), row)) << "drawn where it walked to";
    EXPECT_TRUE(isBackground(after, column(fromColumn), row)) << "gone from where it stood";
    EXPECT_NEAR(static_cast<float>(lowestDrawnRow(after, column(toColumn))), floorRow, 1.5f);
    // Closed while the scratch folder still exists, which goes away at the end of the test.
    termFileSystem();
}

}  // namespace
