// What a player sees of the minimap on the Vulkan device: the corner window
// over a field with two revealed areas of the map's minimap model, a third
// left hidden, the player's arrow and a monster; and the full map with its
// header, legend and compass. The minimap target is read back as well: an
// unrevealed area's texels keep the floor behind them, and a map without
// minimap models leaves the target at its clear colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/d3d11/render_target_d3d11.h"
#include "engine/rendering/renderer/render_thread.h"
#include "framework/animation/dae_controller.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_work.h"
#include "game/field/field_view_basis.h"
#include "game/missions/minimap/minimap_screen.h"
#include "game/missions/minimap/ui_minimap.h"
#include "game/missions/minimap_work.h"
#include "game/tables/text_tables.h"
#include "tests/game/field/render/field_layer_pixels_fixture.h"
#include "tests/support/golden_image.h"
#include "tools/cluster/minimap_model.h"
#include "tools/demo/demo_minimap_material.h"
#include "tools/demo/demo_minimap_pictures.h"

namespace {

using FieldPixelTest::kBlack;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

constexpr std::uint32_t kTargetSize = 256;
constexpr float kFrame = 1.0f / 60.0f;
const Vector3 kPlayerAt(5.0f, 0.5f, 5.0f);
const Vector3 kMonsterAt(15.0f, 0.5f, 5.0f);
// Two rooms and the hall between them; the west room stays hidden.
const ZizuzTools::MinimapArea kAreas[] = {
    {"room00", {0.0f, 0.0f, 0.0f}, {10.0f, 1.0f, 10.0f}, nullptr},
    {"hall01", {10.0f, 0.0f, 3.0f}, {12.0f, 1.0f, 4.0f}, nullptr},
    {"room02", {-12.0f, 0.0f, 0.0f}, {10.0f, 1.0f, 10.0f}, nullptr},
};
constexpr float kAreaColour[4] = {0.3f, 0.9f, 0.4f, 1.0f};

class MinimapPixels : public FieldPixelTest::FieldLayerPixels {
protected:
    void SetUp() override {
        // The field's minimap work is made with the scene: its view is the
        // screen's from the start.
        installMinimapScreen();
        FieldLayerPixels::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_work = m_field->getMinimapWork();
        ASSERT_NE(m_work, nullptr);
        m_screen = dynamic_cast<MinimapScreen*>(m_work->getView());
        ASSERT_NE(m_screen, nullptr);
        const DemoTool::Picture window = DemoTool::minimapWindowPicture();
        installImage(WindowImages::kWindow1, window.width, window.height, window.rgba);
        for (const auto& [slot, picture] :
             {std::pair{0u, DemoTool::systemImagePicture("I_WHITE")},
              std::pair{6u, DemoTool::windowImagePicture("I_WINDOW4")},
              std::pair{8u, DemoTool::windowImagePicture("I_WINDOW6")},
              std::pair{18u, DemoTool::minimapIconSheetPicture()}}) {
            ASSERT_GT(picture.width, 0u);
            installImage(slot, picture.width, picture.height, picture.rgba);
        }
        // The item's texels are cut by the installed image's size.
        ASSERT_TRUE(m_screen->getItem()->build());
        writeTexts();
        m_player = m_field->addCharacter(m_field->getPlayerChrId());
        ASSERT_NE(m_player, nullptr);
        m_player->setPosition(kPlayerAt);
        m_player->setRotation(Vector3(0.0f, 0.0f, 0.0f));
        KX3CameraMngr& camera = m_field->getCameraMngr();
        camera.setAnglesDirect(0.4f, 0.0f, 0.0f);
        const float at[3] = {kPlayerAt.getX(), kPlayerAt.getY(), kPlayerAt.getZ()};
        camera.setTargetPosition(at, true);
        m_work->heightLow = 0.0f;
        m_work->heightHigh = 8.0f;
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        if (m_work != nullptr) {
            m_work->releaseMap();
        }
        releaseMinimapPrograms();
        FieldLayerPixels::TearDown();
        // After the fixture, which unbinds the cubes it bound.
        m_minimapSource.releaseContents();
        setMinimapViewMaker(nullptr);
    }
    void writeTexts() {
        TblTool::Table texts;
        for (const auto& [id, text] : std::vector<std::pair<std::int64_t, std::string>>{
                 {37, "Move Zoom Close"}, {38, "You are here"}, {41, "Monster"}}) {
            texts.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", id}, {"text", text}}));
        }
        const std::vector<std::uint8_t> bytes = TblTool::writeTable(texts);
        writeBytes("data/text/dat/t_text.tbl", bytes);
        delete m_app.getTables().text;
        m_app.getTables().text = new TextTable();
    }
    // The map's minimap model on the minimap material, its cubes bound to
    // the device; the areas named revealed.
    void loadModel(std::initializer_list<const char*> revealed) {
        ASSERT_TRUE(DemoTool::buildMinimapMaterial(m_minimapSource, m_minimapMaterial, kAreaColour));
        ASSERT_TRUE(ZizuzTools::buildMinimapModel(m_minimapSource, m_minimapMaterial, kAreas, std::size(kAreas)));
        FDaeController* model =
            FDaeController::create(&m_minimapSource, &m_work->cluster, nullptr, 0, 1, 1, "test_MI");
        ASSERT_NE(model, nullptr);
        for (const ZizuzTools::MinimapArea& area : kAreas) {
            Zizuz::PRendering::PMeshInstance* instance = model->findMeshInstanceEntry(model->findNode(area.m_name));
            ASSERT_NE(instance, nullptr) << area.m_name;
            ASSERT_EQ(instance->m_segmentContext.resize(instance->m_mesh->m_meshSegments.count()),
                      Zizuz::ZE_RESULT_NO_ERROR);
            bindBox(instance->m_mesh, area);
        }
        ASSERT_TRUE(m_work->addModel(model, Vector3::zero(), Vector3::zero()));
        // As after the map's "Init": the place's record (none yet) hides
        // every area; then the named ones are shown.
        m_app.setPlaceId(1230);
        m_work->setupForMap(1.0f);
        m_work->restoreReveals();
        for (const char* area : revealed) {
            m_work->showAreaByName(area, true);
        }
        FDaeController& controller = *m_work->models[0].controller;
        for (const ZizuzTools::MinimapArea& area : kAreas) {
            const bool named = std::find_if(revealed.begin(), revealed.end(), [&](const char* r) {
                                   return std::strcmp(r, area.m_name) == 0;
                               }) != revealed.end();
            EXPECT_EQ(controller.isNodeShown(controller.findNode(area.m_name), false), named) << area.m_name;
        }
    }
    // The area's cube as the device draws it: the fixture's cube geometry
    // stretched over the area's box, its outer faces wound counter-clockwise.
    void bindBox(Zizuz::PGeometry::PMesh* mesh, const ZizuzTools::MinimapArea& area) {
        std::vector<std::uint8_t> vertices(ZizuzTools::kDrawFixtureVertexStride * ZizuzTools::kDrawFixtureCubeVertices);
        std::vector<std::uint16_t> indices(ZizuzTools::kDrawFixtureCubeIndices);
        ZizuzTools::writeCubeGeometry(vertices.data(), indices.data());
        for (std::uint32_t v = 0; v < ZizuzTools::kDrawFixtureCubeVertices; ++v) {
            float position[3];
            std::memcpy(position, &vertices[v * ZizuzTools::kDrawFixtureVertexStride], sizeof position);
            for (int axis = 0; axis < 3; ++axis) {
                position[axis] = area.m_min[axis] + (position[axis] + 1.0f) * 0.5f * area.m_size[axis];
            }
            std::memcpy(&vertices[v * ZizuzTools::kDrawFixtureVertexStride], position, sizeof position);
        }
        for (std::size_t n = 0; n + 2 < indices.size(); n += 3) {
            std::swap(indices[n + 1], indices[n + 2]);
        }
        Zizuz::PDeviceContextLockGuard lock;
        for (Zizuz::PGeometry::PMeshSegment& segment : mesh->m_meshSegments) {
            ASSERT_EQ(segment.m_vertexData[0].bind(vertices.data()), Zizuz::ZE_RESULT_NO_ERROR);
            ASSERT_EQ(segment.m_indexData.bind(reinterpret_cast<const std::uint8_t*>(indices.data())),
                      Zizuz::ZE_RESULT_NO_ERROR);
        }
        // The fixture unbinds it at its end.
        m_bound.push_back(mesh);
    }
    void releaseMinimapPrograms() {
        if (m_minimapMaterial.m_variant == nullptr) {
            return;
        }
        Zizuz::PDeviceContextLockGuard lock;
        for (Zizuz::PRendering::PSceneRenderPass& pass : m_minimapMaterial.m_variant->m_sceneRenderPasses) {
            for (Zizuz::PRendering::PShader& shader : pass.m_shaders) {
                for (Zizuz::PRendering::PShaderPass& entry : shader.m_passes) {
                    for (Zizuz::PRendering::PShaderProgramD3D11* program :
                         {static_cast<Zizuz::PRendering::PShaderProgramD3D11*>(entry.m_vertexProgram),
                          static_cast<Zizuz::PRendering::PShaderProgramD3D11*>(entry.m_fragmentProgram)}) {
                        if (program != nullptr) {
                            program->releaseResources();
                        }
                    }
                }
            }
        }
    }
    // The window faded in, and the entry's screen fade over.
    void showWindow() {
        m_work->show();
        for (int n = 0; n < 60; ++n) {
            m_work->update(kFrame);
        }
        stepWindows(120);
        ASSERT_FLOAT_EQ(m_work->fade.current, 1.0f);
    }
    // Two frames: the targets get their device images in the first.
    ZizuzTest::DrawnImage frame(const std::string& name) {
        (void)renderField(name + "_first");
        return renderField(name);
    }
    ZizuzTest::DrawnImage minimapTarget(std::vector<std::uint8_t>* alpha) {
        return readTarget(m_screen->getMinimapTarget(), "minimap_target", alpha, kTargetSize, kTargetSize);
    }
    // Where a world point lands in the minimap target, as the corner view
    // sees it (the camera's look-at point at the target's middle).
    static void toTexel(const Vector3& world, float& x, float& y) {
        const Vector3 target = kPlayerAt;
        const Vector3 eye = KX3CameraMngr::calcEyePosition(target, 550.0f, 0.0f, 45.0f * 0.017453292f);
        const Matrix4 view = Zizuz::Math::affineInverse(fieldViewBasis(eye, target, 1.0f, 0.0f));
        const Vector4 clip = Matrix4::perspective(0.1f, 1.0f, 10.0f, 1000.0f) * view * Vector4(world, 1.0f);
        x = (clip.getX() / clip.getW() + 1.0f) * 0.5f * kTargetSize;
        y = (1.0f - clip.getY() / clip.getW()) * 0.5f * kTargetSize;
    }
    static Vector3 texel(const ZizuzTest::DrawnImage& image, const Vector3& world) {
        float x = 0.0f;
        float y = 0.0f;
        toTexel(world, x, y);
        const std::size_t at = (static_cast<std::size_t>(y) * kTargetSize + static_cast<std::size_t>(x)) * 3;
        return Vector3(image[at], image[at + 1], image[at + 2]);
    }
    static float distance(const Vector3& a, const Vector3& b) { return Zizuz::Math::length(a - b); }
    std::vector<std::uint8_t> crop(const ZizuzTest::DrawnImage& image, std::uint32_t x0, std::uint32_t y0,
                                   std::uint32_t size) const {
        std::vector<std::uint8_t> out;
        for (std::uint32_t y = y0; y < y0 + size; ++y) {
            const std::size_t at = (std::size_t{y} * FieldPixelTest::kWidth + x0) * 3;
            out.insert(out.end(), image.begin() + static_cast<std::ptrdiff_t>(at),
                       image.begin() + static_cast<std::ptrdiff_t>(at + size * 3));
        }
        return out;
    }

    MinimapWork* m_work = nullptr;
    MinimapScreen* m_screen = nullptr;
    CharWork* m_player = nullptr;
    Zizuz::PCluster m_minimapSource;
    ZizuzTools::DrawFixture m_minimapMaterial;
};

TEST_F(MinimapPixels, WithoutModelsTheTargetKeepsItsClearColour) {
    showWindow();
    (void)frame("minimap_empty");
    std::vector<std::uint8_t> alpha;
    const ZizuzTest::DrawnImage target = minimapTarget(&alpha);
    ASSERT_EQ(target.size(), kTargetSize * kTargetSize * 3);
    for (const std::uint32_t at : {0u, 128u * kTargetSize + 128u, kTargetSize * kTargetSize - 1u}) {
        EXPECT_NEAR(target[at * 3], 0.18f * 255.0f, 1.5f);
        EXPECT_NEAR(target[at * 3 + 1], 0.218f * 255.0f, 1.5f);
        EXPECT_NEAR(target[at * 3 + 2], 0.31f * 255.0f, 1.5f);
        EXPECT_NEAR(alpha[at], 0.35f * 255.0f, 1.5f);
    }
}

TEST_F(MinimapPixels, TheWindowShowsTheRevealedAreasTheArrowAndAMonster) {
    loadModel({"room00", "hall01"});
    ASSERT_FALSE(HasFatalFailure());
    CharWork* monster = m_field->addCharacter(300);
    ASSERT_NE(monster, nullptr);
    monster->m_characterRole = CharWork::kRoleMonster;
    monster->setPosition(kMonsterAt);
    showWindow();
    const ZizuzTest::DrawnImage image = frame("minimap_window");
    const ZizuzTest::DrawnImage target = minimapTarget(nullptr);
    ASSERT_EQ(target.size(), kTargetSize * kTargetSize * 3);
    // The revealed room and hall in the areas' green, shaded; the hidden
    // room shows the floor as the open ground beyond the map does.
    const Vector3 room = texel(target, Vector3(1.0f, 1.0f, 9.0f));
    const Vector3 hall = texel(target, Vector3(19.0f, 1.0f, 5.0f));
    const Vector3 hidden = texel(target, Vector3(-7.0f, 1.0f, 5.0f));
    const Vector3 ground = texel(target, Vector3(-16.0f, 1.0f, 5.0f));
    EXPECT_GT(room.getY(), room.getX() + 40.0f) << "green";
    EXPECT_GT(hall.getY(), hall.getZ() + 40.0f) << "green";
    EXPECT_LT(distance(hidden, ground), 6.0f) << "the hidden room is not drawn";
    EXPECT_GT(distance(room, hidden), 40.0f);
    // The arrow over the player and the monster's diamond in the hall, in
    // their icons' colours.
    const Vector3 arrow = texel(target, kPlayerAt);
    const Vector3 marker = texel(target, kMonsterAt + Vector3(0.0f, 0.5f, 0.0f));
    EXPECT_GT(arrow.getX(), 180.0f) << "yellow";
    EXPECT_GT(arrow.getY(), 150.0f) << "yellow";
    EXPECT_LT(arrow.getZ(), 120.0f) << "yellow";
    EXPECT_GT(marker.getX(), marker.getY() + 80.0f) << "red";
    // The window on the screen: the dial's ring about (1700, 184), the map
    // inside it.
    const std::vector<std::uint8_t> window = crop(image, 1700 - 128, 184 - 128, 256);
    ZizuzTest::expectMatchesGolden(std::string(KORVANE_SOURCE_DIR) + "/tests/data/golden", "minimap_window", window,
                                   256, 8);
    const Vector3 centre = pixel(image, 1700, 184);
    EXPECT_FALSE(near(centre, kBlack, 8.0f)) << "the map shows inside the window";
    EXPECT_TRUE(m_work->iconKinds & 1u);
    monster->m_characterRole = 0;
}

TEST_F(MinimapPixels, TheFullMapShowsItsLegendAndCompass) {
    loadModel({"room00", "hall01"});
    ASSERT_FALSE(HasFatalFailure());
    showWindow();
    m_work->changeMode(MinimapWork::kFullMapView, 0);
    ASSERT_EQ(m_work->viewMode, MinimapWork::kFullMapView);
    for (int n = 0; n < 30; ++n) {
        m_work->update(kFrame);
    }
    ASSERT_EQ(m_work->fullMapState, 2u);
    const ZizuzTest::DrawnImage image = frame("minimap_full");
    ASSERT_EQ(image.size(), FieldPixelTest::kWidth * FieldPixelTest::kHeight * 3);
    std::vector<std::uint8_t> small;
    for (std::uint32_t y = 0; y < FieldPixelTest::kHeight; y += 4) {
        for (std::uint32_t x = 0; x < FieldPixelTest::kWidth; x += 4) {
            const std::size_t at = (std::size_t{y} * FieldPixelTest::kWidth + x) * 3;
            small.insert(small.end(), image.begin() + static_cast<std::ptrdiff_t>(at),
                         image.begin() + static_cast<std::ptrdiff_t>(at + 3));
        }
    }
    ZizuzTest::expectMatchesGolden(std::string(KORVANE_SOURCE_DIR) + "/tests/data/golden", "minimap_full", small,
                                   FieldPixelTest::kWidth / 4, FieldPixelTest::kHeight / 4, 8);
    // The compass needle, north up: red above its pivot, white below.
    const Vector3 north = pixel(image, 1786, 240);
    const Vector3 south = pixel(image, 1786, 288);
    EXPECT_GT(north.getX(), north.getY() + 80.0f) << "red";
    EXPECT_GT(south.getY(), 200.0f) << "white";
    // The legend's first row (text 38 with icon 144) always shows.
    float brightest = 0.0f;
    for (std::uint32_t x = 96; x < 400; x += 2) {
        for (std::uint32_t y = 160; y < 200; y += 2) {
            const Vector3 p = pixel(image, x, y);
            brightest = std::max(brightest, p.getX() + p.getY() + p.getZ());
        }
    }
    EXPECT_GT(brightest, 600.0f) << "the legend's first row";
}

}  // namespace
