// The field's frame on the Vulkan device (Mesa's software driver): map
// objects on the model kit's cube, wound counter-clockwise outwards as the
// field's meshes are, drawn through the real scene recorder, the
// composition and gamma correction; the frame target is read back and
// written into the build folder as a PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/effect.h"
#include "framework/core/asset_loader.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/visibility/check_visible_bounds_job.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/joint_globals.h"
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/equip_object.h"
#include "game/field/field_map.h"
#include "game/tables/text_tables.h"
#include "game/objects/object_work.h"
#include "tests/engine/rendering/renderer/cube_drawing_fixture.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/app/kx3_app_fixture.h"
#include "tests/support/png_writer.h"
#include "tools/cluster/model_kit.h"
#include "tools/cluster/model_kit_figure.h"
#include "tools/cluster/model_kit_motion.h"
#include "tools/cluster/pass_building.h"
#include "tools/cluster/post_effect_writer.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_box.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_pictures.h"
#include "tools/demo/demo_postfx.h"
#include "tools/script/script_assembler.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PMeshInstance;

constexpr std::uint32_t kWidth = 1920;
constexpr std::uint32_t kHeight = 1080;

class FieldRenderPixels : public ZizuzTest::CubeDrawingFixture {
protected:
    void SetUp() override {
        ZizuzTest::ensureDaeTestsStarted();
        resetJointGlobals();
        CubeDrawingFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_app.requestScene(0);
        ASSERT_EQ(m_app.initScene(), Zizuz::ZE_RESULT_NO_ERROR);
        m_field = static_cast<FieldMap*>(m_app.getFieldMap());
        ASSERT_NE(m_field, nullptr);
        m_memory = std::aligned_alloc(64, kDataBytes + kCommandBytes);
        ASSERT_EQ(m_app.renderer.initialize(m_memory, kDataBytes, kCommandBytes), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_app.createPostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR);
        Zizuz::PRendering::PEffectVariant* effect = ZizuzTools::buildPostEffect(m_postCluster, DemoTool::postFxEffectDescription());
        ASSERT_NE(effect, nullptr);
        ASSERT_EQ(m_app.getPostFx().initialize(&m_postCluster, effect), Zizuz::ZE_RESULT_NO_ERROR);
        // Neutral gamma keeps the colours.
        m_app.m_gammaLevel = 1.0f;
        m_app.m_gammaTarget = 1.0f;
        m_app.m_sceneSettings[0] = 0;
        m_app.m_sceneSettings[1] = 0;

        ZizuzTools::ModelKitOptions options;
        options.m_skinned = false;
        options.m_animation = false;
        options.m_lod = false;
        options.m_effect.m_passName = "Opaque";
        options.m_effect.m_nodeColour = true;
        ASSERT_TRUE(ZizuzTools::buildModelKit(m_source, m_kit, options));
        ASSERT_TRUE(ZizuzTools::attachDrawPrograms(m_kit.m_fixture, m_programs, 0));
        // The pass leaves culling to the field, as the field's materials do.
        m_kit.m_fixture.m_variant->m_sceneRenderPasses[0].m_shaders[0].m_passes[0].m_state.m_importantState &=
            ~ZizuzTools::kPassStateCull;
        std::uint8_t texels[4 * 4 * 4];
        std::memset(texels, 255, sizeof texels);
        {
            Zizuz::PDeviceContextLockGuard lock;
            ASSERT_EQ(m_kit.m_fixture.m_texture->create(texels, true, false, false), Zizuz::ZE_RESULT_NO_ERROR);
        }
        m_textures.push_back(m_kit.m_fixture.m_texture);
        m_kit.m_fixture.m_material->setParameterVector4("DiffuseColour", Vector4(1.0f, 1.0f, 1.0f, 1.0f));

        // The field's camera: 10 units back on +z, looking down -z.
        Zizuz::PCameraPerspective& camera = m_field->getCameraMngr();
        m_projection = Matrix4::perspective(0.8f, 16.0f / 9.0f, 0.5f, 100.0f);
        m_view = Matrix4::translation(Vector3(0.0f, 0.0f, -10.0f));
        camera.m_projectionMatrix = m_projection;
        camera.m_viewMatrix = Zizuz::PMatrix4x3(m_view);
        camera.m_viewProjectionMatrix = m_projection * m_view;
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        (void)m_app.exitScene();
        if (m_loader != nullptr) {
            m_app.useAssetLoader(nullptr);
            m_loader->processUnloadRequests(true);
            delete m_loader;
        }
        (void)m_app.getPostFx().release();
        (void)m_app.releasePostProcessTargets();
        (void)m_app.renderer.terminate();
        CubeDrawingFixture::TearDown();
        std::free(m_memory);
        m_postCluster.releaseContents();
        m_source.releaseContents();
        resetJointGlobals();
    }
    // A map object on the kit's cube in one colour at the position and scale.
    ObjectWork* addBox(const char* name, const Vector3& at, float scale, const Vector4& colour) {
        const float pos[3] = {at.getX(), at.getY(), at.getZ()};
        const float rot[3] = {0.0f, 0.0f, 0.0f};
        const float scl[3] = {scale, scale, scale};
        ObjectWork* object = m_field->createMapObject("kit", name, 0, pos, rot, scl);
        EXPECT_NE(object, nullptr);
        if (object == nullptr || !object->createModel(&m_source, "kit", nullptr, 0)) {
            ADD_FAILURE() << "no model for " << name;
            return nullptr;
        }
        object->updateModelMatrix(0);
        object->updateModel(0.0f);
        FDaeController* model = object->getModel();
        for (std::uint32_t n = 0; n < model->getModelInstanceCount(); ++n) {
            PMeshInstance* instance = model->getModelInstance(n);
            EXPECT_EQ(instance->m_segmentContext.resize(instance->m_mesh->m_meshSegments.count()), Zizuz::ZE_RESULT_NO_ERROR);
            instance->m_nodeMaterialDiffuse = colour;
            instance->m_nodeMaterialDiffuseForShader = colour;
            bindOutwardCube(instance->m_mesh);
        }
        return object;
    }
    // The cube with each triangle turned round: its outer faces wind
    // counter-clockwise on screen.
    void bindOutwardCube(Zizuz::PGeometry::PMesh* mesh) {
        for (Zizuz::PGeometry::PMesh* bound : m_bound) {
            if (bound == mesh) {
                return;
            }
        }
        std::vector<std::uint8_t> vertices(ZizuzTools::kDrawFixtureVertexStride * ZizuzTools::kDrawFixtureCubeVertices);
        std::vector<std::uint16_t> indices(ZizuzTools::kDrawFixtureCubeIndices);
        ZizuzTools::writeCubeGeometry(vertices.data(), indices.data());
        for (std::size_t n = 0; n + 2 < indices.size(); n += 3) {
            std::swap(indices[n + 1], indices[n + 2]);
        }
        Zizuz::PDeviceContextLockGuard lock;
        for (Zizuz::PGeometry::PMeshSegment& segment : mesh->m_meshSegments) {
            ASSERT_EQ(segment.m_vertexData[0].bind(vertices.data()), Zizuz::ZE_RESULT_NO_ERROR);
            ASSERT_EQ(segment.m_indexData.bind(reinterpret_cast<const std::uint8_t*>(indices.data())), Zizuz::ZE_RESULT_NO_ERROR);
        }
        m_bound.push_back(mesh);
    }
    // One field frame; the frame target's rows top first, red, green, blue.
    ZizuzTest::DrawnImage renderField(const std::string& name) {
        EXPECT_EQ(m_field->render(), 0);
        EXPECT_EQ(m_app.renderer.kick(), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(Zizuz::PRendering::getRenderThread().sync(), Zizuz::ZE_RESULT_NO_ERROR);
        ZizuzTest::DrawnImage image;
        auto* texture = static_cast<Zizuz::PRendering::PTexture2D*>(m_app.getPostProcessTargets().frame->m_texture);
        Zizuz::PDeviceContextLockGuard lock;
        Zizuz::PRendering::PTextureMapping mapping{};
        EXPECT_EQ(texture->mapForRead(0, mapping), Zizuz::ZE_RESULT_NO_ERROR);
        if (mapping.m_levelCount != 0 && mapping.m_levels[0] != nullptr) {
            image.resize(kWidth * kHeight * 3);
            for (std::uint32_t y = 0; y < kHeight; ++y) {
                const std::uint8_t* row = mapping.m_levels[0] + static_cast<std::size_t>(y) * mapping.m_rowPitches[0];
                for (std::uint32_t x = 0; x < kWidth; ++x) {
                    std::memcpy(&image[(y * kWidth + x) * 3], row + x * 4, 3);
                }
            }
            EXPECT_EQ(texture->unmapAfterRead(0), Zizuz::ZE_RESULT_NO_ERROR);
        }
        const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
        const std::string path = std::string(folder != nullptr ? folder : ".") + "/field_frame_" + name + ".png";
        EXPECT_TRUE(image.empty() || ZizuzTest::writeRgbPng(path, image.data(), kWidth, kHeight)) << path;
        return image;
    }
    // The pixel a world point lands on (rows top first).
    void project(const Vector3& point, std::uint32_t& column, std::uint32_t& row) const {
        const Vector4 clip = m_projection * (m_view * Vector4(point, 1.0f));
        column = static_cast<std::uint32_t>((clip.getX() / clip.getW() + 1.0f) * 0.5f * kWidth);
        row = static_cast<std::uint32_t>((1.0f - clip.getY() / clip.getW()) * 0.5f * kHeight);
    }
    static Vector3 pixel(const ZizuzTest::DrawnImage& image, std::uint32_t column, std::uint32_t row) {
        const std::size_t at = (static_cast<std::size_t>(row) * kWidth + column) * 3;
        return Vector3(image[at], image[at + 1], image[at + 2]);
    }
    // The demo box's front face (at z = centre z + half) shows its picture
    // as the face's texture coordinates put it, at four points.
    void expectBoxFront(const ZizuzTest::DrawnImage& image, const Vector3& centre, float half, const char* what) const {
        const DemoTool::Picture picture = DemoTool::boxTexturePicture();
        for (const float x : {-0.75f, 0.75f}) {
            for (const float y : {-0.75f, 0.75f}) {
                const std::uint32_t s = static_cast<std::uint32_t>((x + 1.0f) * 0.5f * picture.width);
                const std::uint32_t t = static_cast<std::uint32_t>((1.0f - y) * 0.5f * picture.height);
                const std::uint8_t* texel = picture.rgba.data() + (std::size_t{t} * picture.width + s) * 4;
                const Vector4 expected(texel[0] / 255.0f, texel[1] / 255.0f, texel[2] / 255.0f, 1.0f);
                std::uint32_t column = 0;
                std::uint32_t row = 0;
                project(centre + Vector3(x * half, y * half, half), column, row);
                EXPECT_TRUE(near(pixel(image, column, row), expected, 2.0f))
                    << what << "'s front face at " << x << ", " << y;
            }
        }
    }
    // The demo box's cluster as the package of the asset.
    static void writeBoxPackage(const std::string& asset) {
        DemoTool::DemoPackage package;
        std::string file = asset + ".scene.clu";
        std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return std::tolower(c); });
        package.add(asset, file, "p_scene", DemoTool::boxCluster(), PkgTool::Method::Zstd);
        writeBytes(std::string(DemoTool::kDemoAssetFolder) + asset + ".pkg", package.write());
    }
    // The model kit's figure as the package of the asset.
    static void writeFigurePackage(const std::string& asset) {
        std::vector<std::string> problems;
        writeBytes(std::string(DemoTool::kDemoAssetFolder) + asset + ".pkg",
                   ZizuzTools::writeModelKitFigurePackage(asset, &problems));
        for (const std::string& problem : problems) {
            ADD_FAILURE() << problem;
        }
    }
    static void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static bool near(const Vector3& pixel, const Vector4& colour, float tolerance) {
        return std::abs(pixel.getX() - colour.getX() * 255.0f) <= tolerance &&
               std::abs(pixel.getY() - colour.getY() * 255.0f) <= tolerance &&
               std::abs(pixel.getZ() - colour.getZ() * 255.0f) <= tolerance;
    }

    static constexpr std::uint32_t kDataBytes = 16u << 20;
    static constexpr std::uint32_t kCommandBytes = 4u << 20;
    GameAppTest::UserFolder m_user;
    GameAppTest::FirstMapFolder m_folder;
    GameAppTest::TestApp m_app;
    FieldMap* m_field = nullptr;
    FAssetLoader* m_loader = nullptr;
    void* m_memory = nullptr;
    Zizuz::PCluster m_postCluster;
    Zizuz::PCluster m_source;
    ZizuzTools::ModelKit m_kit;
    Matrix4 m_projection;
    Matrix4 m_view;
};

const Vector4 kRed(1.0f, 0.0f, 0.0f, 1.0f);
const Vector4 kGreen(0.0f, 1.0f, 0.0f, 1.0f);
const Vector4 kBlack(0.0f, 0.0f, 0.0f, 0.0f);

class FieldRenderDrawOrder : public FieldRenderPixels, public ::testing::WithParamInterface<bool> {};

TEST_P(FieldRenderDrawOrder, TheNearerBoxCoversTheFartherInEitherDrawOrder) {
    const bool nearFirst = GetParam();
    const Vector3 nearAt(0.0f, 0.0f, 2.0f);
    const Vector3 farAt(-1.5f, 0.0f, -2.0f);
    if (nearFirst) {
        addBox("near", nearAt, 1.0f, kRed);
        addBox("far", farAt, 1.0f, kGreen);
    } else {
        addBox("far", farAt, 1.0f, kGreen);
        addBox("near", nearAt, 1.0f, kRed);
    }
    ASSERT_FALSE(HasFatalFailure());
    const ZizuzTest::DrawnImage image = renderField(nearFirst ? "near_first" : "far_first");
    ASSERT_EQ(image.size(), kWidth * kHeight * 3);
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    project(nearAt, column, row);
    EXPECT_TRUE(near(pixel(image, column, row), kRed, 2.0f)) << "the near box's middle";
    project(farAt + Vector3(-0.5f, 0.0f, 0.0f), column, row);
    EXPECT_TRUE(near(pixel(image, column, row), kGreen, 2.0f)) << "the far box beside the near one";
    project(nearAt + Vector3(-0.8f, 0.0f, 0.0f), column, row);
    EXPECT_TRUE(near(pixel(image, column, row), kRed, 2.0f)) << "the near box over the far one";
    EXPECT_TRUE(near(pixel(image, 4, 4), kBlack, 2.0f)) << "the background's clear colour";
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, FieldRenderDrawOrder, ::testing::Bool());

TEST_F(FieldRenderPixels, FromInsideABoxItsFacesAreCulled) {
    addBox("room", Vector3(0.0f, 0.0f, 8.0f), 4.0f, kRed);
    ASSERT_FALSE(HasFatalFailure());
    const ZizuzTest::DrawnImage image = renderField("inside");
    ASSERT_EQ(image.size(), kWidth * kHeight * 3);
    EXPECT_TRUE(near(pixel(image, kWidth / 2, kHeight / 2), kBlack, 2.0f)) << "the inner faces are back faces";
}

TEST_F(FieldRenderPixels, TheBoxesAreCastIntoTheApplicationsShadowMap) {
    addBox("caster", Vector3(0.0f, 0.0f, 0.0f), 1.0f, kRed);
    ASSERT_FALSE(HasFatalFailure());
    m_field->getEnvironment().shadowHorizontal.set(40.0f);
    const ZizuzTest::DrawnImage image = renderField("shadow_caster");
    ASSERT_EQ(image.size(), kWidth * kHeight * 3);
    const ShadowMapObject& shadow = m_app.getShadowMap();
    ASSERT_EQ(shadow.caster.m_splits.count(), 1u);
    EXPECT_EQ(shadow.caster.m_splits[0].m_shadowMap, m_app.getPostProcessTargets().shadowMap)
        << "the split draws into the application's map";
    EXPECT_EQ(shadow.range, 40.0f);
    EXPECT_EQ(shadow.quarterRange, 10.0f);
    EXPECT_FLOAT_EQ(shadow.constants[0], 2.0f / 8192.0f);
    EXPECT_FLOAT_EQ(shadow.constants[2], 0.7f);
    EXPECT_FLOAT_EQ(shadow.constants[5], 0.2f);
    EXPECT_EQ(Zizuz::PRendering::getVisibilitySettings().m_exclusionMask, 0u);
}

TEST_F(FieldRenderPixels, FourSamplesGiveTheSamePictureButForTheEdges) {
    addBox("near", Vector3(0.0f, 0.0f, 2.0f), 1.0f, kRed);
    addBox("far", Vector3(-1.5f, 0.0f, -2.0f), 1.0f, kGreen);
    ASSERT_FALSE(HasFatalFailure());
    const ZizuzTest::DrawnImage single = renderField("one_sample");
    ASSERT_EQ(single.size(), kWidth * kHeight * 3);
    (void)Zizuz::PRendering::getRenderThread().sync();
    ASSERT_EQ(m_app.releasePostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR);
    m_app.m_settings.m_antiAliasing = 4;
    ASSERT_EQ(m_app.createPostProcessTargets(), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_app.getPostProcessTargets().sceneDepth->m_msaaType, 4);
    ASSERT_NE(m_app.getPostProcessTargets().resolvedDepth, nullptr);
    const ZizuzTest::DrawnImage multi = renderField("four_samples");
    ASSERT_EQ(multi.size(), single.size());
    // Pixels that differ by more than 4 in a channel must lie on an edge of
    // the single-sample picture: one of their eight neighbours differs.
    std::size_t inner = 0;
    std::size_t edges = 0;
    for (std::uint32_t y = 1; y + 1 < kHeight; ++y) {
        for (std::uint32_t x = 1; x + 1 < kWidth; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * kWidth + x) * 3;
            bool differs = false;
            for (std::size_t c = 0; c < 3; ++c) {
                differs = differs || std::abs(int(single[at + c]) - int(multi[at + c])) > 4;
            }
            if (!differs) {
                continue;
            }
            bool edge = false;
            for (std::uint32_t ny = y - 1; ny <= y + 1; ++ny) {
                for (std::uint32_t nx = x - 1; nx <= x + 1; ++nx) {
                    const std::size_t next = (static_cast<std::size_t>(ny) * kWidth + nx) * 3;
                    edge = edge || std::memcmp(&single[at], &single[next], 3) != 0;
                }
            }
            (edge ? edges : inner) += 1;
        }
    }
    EXPECT_EQ(inner, 0u) << "only edges may differ";
    EXPECT_GT(edges, 0u) << "four samples smooth the boxes' edges";
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    project(Vector3(0.0f, 0.0f, 2.0f), column, row);
    EXPECT_TRUE(near(pixel(multi, column, row), kRed, 2.0f)) << "the near box keeps its colour";
}

// Map objects take their models from the map's packages as the map places
// them: the demo's box (its own programs and picture) drawn where placed
// with its outer faces, hidden by the hidden flag, and nothing for a
// missing asset, an inactive object or while the models are switched off.
TEST_F(FieldRenderPixels, MapObjectsDrawTheModelsOfTheirPackages) {
    writeBoxPackage("O_DEMOBOX");
    m_loader = new FAssetLoader();
    m_app.useAssetLoader(m_loader);
    ZizuzTest::RecordingSink sink;
    m_app.getLogConsole().forwardTo(&sink);
    const std::uint32_t assetsBefore = m_field->getLoadedAssetCount();
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    const float two[3] = {2.0f, 2.0f, 2.0f};
    const float hiddenAt[3] = {-4.0f, 0.0f, 0.0f};
    const float othersAt[3] = {4.0f, 0.0f, 0.0f};
    ObjectWork* shown = m_field->createMapObject("O_DEMOBOX", "shown", 0x1, zero, zero, two);
    ObjectWork* hidden = m_field->createMapObject("O_DEMOBOX", "hidden", 0x5, hiddenAt, zero, two);
    ObjectWork* lost = m_field->createMapObject("O_MISSING", "lost", 0x1, othersAt, zero, two);
    m_app.setFlag(773);
    ObjectWork* blocked = m_field->createMapObject("O_DEMOBOX", "blocked", 0x1, othersAt, zero, two);
    m_app.resetFlag(773);
    ObjectWork* inactive = m_field->createMapObject("O_DEMOBOX", "inactive", 0x0, othersAt, zero, two);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(hidden, nullptr);
    ASSERT_NE(lost, nullptr);
    ASSERT_NE(blocked, nullptr);
    ASSERT_NE(inactive, nullptr);
    ASSERT_NE(shown->getModel(), nullptr);
    ASSERT_NE(hidden->getModel(), nullptr);
    EXPECT_EQ(shown->getModelAsset(), hidden->getModelAsset()) << "one asset serves both";
    EXPECT_TRUE(hidden->areNodesHidden());
    EXPECT_EQ(lost->getModel(), nullptr);
    EXPECT_TRUE(sink.contains(1, "O_MISSING を読み込めませんでした。")) << "the missing asset is reported";
    EXPECT_EQ(blocked->getModel(), nullptr) << "flag 773 keeps the models away";
    EXPECT_EQ(inactive->getModel(), nullptr) << "without flag 0x1 nothing loads";
    EXPECT_EQ(m_field->getLoadedAssetCount(), assetsBefore + 2) << "each bound model holds the map's reference";

    const ZizuzTest::DrawnImage image = renderField("map_object_models");
    ASSERT_EQ(image.size(), kWidth * kHeight * 3);
    // The front face (z = 1) shows the picture as its texture coordinates
    // put it; the inside of the box would show the back face, mirrored.
    expectBoxFront(image, Vector3(0.0f, 0.0f, 0.0f), 1.0f, "the shown box");
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    project(Vector3(-4.0f, 0.0f, 1.0f), column, row);
    EXPECT_TRUE(near(pixel(image, column, row), kBlack, 2.0f)) << "the hidden box";
    project(Vector3(4.0f, 0.0f, 1.0f), column, row);
    EXPECT_TRUE(near(pixel(image, column, row), kBlack, 2.0f)) << "no model where the others stand";

    // Each released model gives its own reference back, the other's stays.
    (void)Zizuz::PRendering::getRenderThread().sync();
    hidden->release();
    EXPECT_EQ(m_field->getLoadedAssetCount(), assetsBefore + 1);
    ASSERT_EQ(m_loader->processUnloadRequests(true), 0);
    ASSERT_NE(m_loader->findAsset("O_DEMOBOX"), nullptr) << "the shown box still holds it";
    shown->release();
    EXPECT_EQ(m_field->getLoadedAssetCount(), assetsBefore);
    ASSERT_EQ(m_loader->processUnloadRequests(true), 0);
    EXPECT_EQ(m_loader->findAsset("O_DEMOBOX"), nullptr) << "the last reference unloads the asset";
}

// The characters' ani script: the clip table of their motion package and
// the two motions the field plays.
const char* const kCharacterAniSource = R"(
.script chr_pix
.function AnimeClipTable
.function AniWait
.function AniWalk
AnimeClipTable:
  .anime_clip 1 "CHR_PIX_MOT" "WAIT"
  .anime_clip 1 "CHR_PIX_MOT" "WALK"
  .anime_clip_end
AniWait:
  play_chr_animeclip 0xFFFE "WAIT" 1 0 0 0 0 0.0 -1 -1 -1 0 0
  end
AniWalk:
  play_chr_animeclip 0xFFFE "WALK" 1 0 0 0 0 0.0 -1 -1 -1 0 0
  end
)";

// The walk clip leans the figure this far about z at its feet.
constexpr float kWalkLean = 0.5f;

// Field characters take their models from the map's packages as the field
// makes them: the party's leader through the party sync from its name row,
// a map character through the factory. The leader walks (its figure leans
// on the walk clip), the other idles upright, each drawn in its own colour
// where it stands; their packages go back when they go. A character whose
// package is missing is not made.
TEST_F(FieldRenderPixels, FieldCharactersBindTheirModelsAnimateAndDraw) {
    writeFigurePackage("CHR_TOVIN");
    writeFigurePackage("CHR_MEREL");
    std::vector<std::string> problems;
    writeBytes(std::string(DemoTool::kDemoAssetFolder) + "CHR_PIX_MOT.pkg",
               ZizuzTools::writeModelKitMotionPackage("CHR_PIX_MOT", {{"WAIT", 0.0f}, {"WALK", kWalkLean}}, &problems));
    for (const std::string& problem : problems) {
        ADD_FAILURE() << problem;
    }
    {
        ScriptTool::Bytes script;
        std::string error;
        ASSERT_TRUE(ScriptTool::assemble(kCharacterAniSource, script, &error)) << error;
        writeBytes("data/scripts/ani/dat/chr_pix.dat", script);
        using TblTool::schemaRow;
        using N = std::int64_t;
        using S = std::string;
        TblTool::Table names;
        for (const auto& [id, name, model] : {std::tuple{0, "Tovin", "CHR_TOVIN"}, std::tuple{1, "Merel", "CHR_MEREL"},
                                              std::tuple{2, "Lost", "CHR_LOST"}}) {
            names.rows.push_back(schemaRow("NameTableData", {{"id", N{id}},
                                                             {"name", S(name)},
                                                             {"model", S(model)},
                                                             {"animationScript", S("chr_pix")}}));
        }
        writeBytes("data/text/dat/t_name.tbl", TblTool::writeTable(names));
    }
    // The application's name table read again, with the rows.
    delete m_app.getTables().name;
    m_app.getTables().name = new NameTable();
    m_app.setNameTable(m_app.getTables().name);
    ASSERT_NE(m_app.getNameTable()->find(1), nullptr);
    m_loader = new FAssetLoader();
    m_app.useAssetLoader(m_loader);
    const std::uint32_t assetsBefore = m_field->getLoadedAssetCount();

    ASSERT_TRUE(m_app.addPartyMember(0));
    m_field->setPlayerChr(0);
    ASSERT_EQ(m_field->syncPartyCharacters(false), 0);
    (void)m_field->changeLeader(0, 0);
    CharWork* player = m_field->getPlayerChara();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->getModel(), nullptr) << "the leader's model is bound from its package";
    EXPECT_FALSE(player->hasFlags(CharWork::kFlagInactive)) << "the leader stands";
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    const Vector3 one(1.0f, 1.0f, 1.0f);
    CharWork* merel = m_field->createChara(nullptr, nullptr, 1, Vector3(3.0f, -1.0f, 0.0f), zero, one, 0.48f, 1.6f, 0,
                                           1, 3, 8, true, 0, false);
    ASSERT_NE(merel, nullptr);
    ASSERT_TRUE(merel->loadAniScript("chr_pix", false, false));
    EXPECT_EQ(m_field->createChara(nullptr, nullptr, 2, zero, zero, one, 0.48f, 1.6f, 0, 1, 3, 8, true, 0, false),
              nullptr)
        << "no package, no character";
    EXPECT_EQ(m_field->findChara(2), nullptr);
    EXPECT_EQ(m_field->findChara(1), merel);
    EXPECT_EQ(m_field->getLoadedAssetCount(), assetsBefore + 2) << "each bound model holds the map's reference";

    // The leader walks, the other idles, each on its own clip.
    player->setPosition(Vector3(-3.0f, -1.0f, 0.0f));
    player->setColor(kRed, 0.0f, 0);
    merel->setColor(kGreen, 0.0f, 0);
    ASSERT_TRUE(player->play_ani(0, "AniWalk", true, false, true, 0.0f, 1.0f, 0.0f, 0));
    ASSERT_TRUE(merel->play_ani(0, "AniWait", true, false, true, 0.0f, 1.0f, 0.0f, 0));
    for (int frame = 0; frame < 3; ++frame) {
        player->update(1.0f / 30.0f, -1);
        merel->update(1.0f / 30.0f, -1);
    }
    ASSERT_NE(player->getPlayingClipName(0), nullptr);
    ASSERT_NE(merel->getPlayingClipName(0), nullptr);
    EXPECT_STREQ(player->getPlayingClipName(0), "WALK");
    EXPECT_STREQ(merel->getPlayingClipName(0), "WAIT");

    const ZizuzTest::DrawnImage image = renderField("characters");
    ASSERT_EQ(image.size(), kWidth * kHeight * 3);
    // Points of the figures' front faces (z = 1), from the feet: the middle,
    // one beyond the upright figure's left edge that the lean reaches, and
    // one inside the upright figure's right top that the lean leaves.
    const Vector3 middle(0.0f, 1.0f, 1.0f);
    const Vector3 leftOut(-1.5f, 1.3f, 1.0f);
    const Vector3 rightTop(0.9f, 1.9f, 1.0f);
    const struct {
        const CharWork* character;
        Vector4 colour;
        bool leans;
        const char* what;
    } cases[] = {{player, kRed, true, "the walking leader"}, {merel, kGreen, false, "the idle map character"}};
    for (const auto& c : cases) {
        const auto at = [&](const Vector3& offset) {
            std::uint32_t column = 0;
            std::uint32_t row = 0;
            project(c.character->getPosition() + offset, column, row);
            return pixel(image, column, row);
        };
        EXPECT_TRUE(near(at(middle), c.colour, 2.0f)) << c.what << ": its middle";
        EXPECT_TRUE(near(at(leftOut), c.leans ? c.colour : kBlack, 2.0f)) << c.what << ": left of the upright figure";
        EXPECT_TRUE(near(at(rightTop), c.leans ? kBlack : c.colour, 2.0f)) << c.what << ": the upright figure's top right";
    }
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    project(Vector3(0.0f, 0.0f, 1.0f), column, row);
    EXPECT_TRUE(near(pixel(image, column, row), kBlack, 2.0f)) << "nothing between them";

    // Each released character gives its package back.
    (void)Zizuz::PRendering::getRenderThread().sync();
    m_field->releaseCharacter(merel);
    EXPECT_EQ(m_field->getLoadedAssetCount(), assetsBefore + 1);
    ASSERT_EQ(m_loader->processUnloadRequests(true), 0);
    EXPECT_EQ(m_loader->findAsset("CHR_MEREL"), nullptr);
    EXPECT_NE(m_loader->findAsset("CHR_TOVIN"), nullptr);
    m_field->releaseCharacter(player);
    EXPECT_EQ(m_field->getLoadedAssetCount(), assetsBefore);
}


// Worn models: a loaded asset worn at a node of the character's model
// follows that node, takes the character's colour and draws with it; a
// missing asset or node leaves nothing; removals go by node (with or
// without compacting), by asset and by slot kind, always on the twin too,
// and give the character's asset references back.
TEST_F(FieldRenderPixels, WornModelsFollowTheirNodeAndGoByNodeAssetOrKind) {
    writeFigurePackage("CHR_TOVIN");
    writeFigurePackage("EQ_HAT");
    m_loader = new FAssetLoader();
    m_app.useAssetLoader(m_loader);
    ZizuzTest::RecordingSink sink;
    m_app.getLogConsole().forwardTo(&sink);
    const std::uint32_t assetsBefore = m_field->getLoadedAssetCount();
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    const Vector3 one(1.0f, 1.0f, 1.0f);
    CharWork* wearer = m_field->createChara("CHR_TOVIN", "Tovin", 1, Vector3(-3.0f, -2.0f, 0.0f), zero, one, 0.48f,
                                            1.6f, 0, 1, 3, 8, true, 0, false);
    CharWork* twin = m_field->createChara("CHR_TOVIN", "Tovin", 2, Vector3(3.0f, -2.0f, 0.0f), zero, one, 0.48f, 1.6f,
                                          0, 1, 3, 8, true, 0, false);
    ASSERT_NE(wearer, nullptr);
    ASSERT_NE(twin, nullptr);
    wearer->m_twin = twin;

    EXPECT_EQ(m_field->attachEquip(wearer, "NODE_HEAD", "EQ_HAT", 7, 6, nullptr, 0, 0), nullptr);
    EXPECT_TRUE(sink.contains(1, "attachEquip( EQ_HAT ): アセットがロードされていない")) << "not loaded yet";
    ASSERT_NE(wearer->requestAsset("EQ_HAT", -1), 0u);
    EXPECT_TRUE(wearer->holdsAsset("EQ_HAT"));
    EXPECT_EQ(m_field->attachEquip(wearer, "NO_SUCH_NODE", "EQ_HAT", 7, 6, nullptr, 0, 0), nullptr);
    EXPECT_TRUE(sink.contains(2, "\"EQ_HAT\":  \"NO_SUCH_NODE\" is not found.")) << "no such node";
    EXPECT_EQ(wearer->getEquipmentCount(), 0u) << "a failed attachment leaves nothing";
    EXPECT_EQ(twin->getEquipmentCount(), 0u);

    EquipObject* hat = m_field->attachEquip(wearer, "NODE_HEAD", "EQ_HAT", 7, 6, nullptr, 0, 0);
    ASSERT_NE(hat, nullptr);
    ASSERT_EQ(twin->getEquipmentCount(), 1u) << "the twin wears it too";
    EXPECT_EQ(m_field->findAttachment(wearer, "node_head", nullptr), hat);
    EXPECT_EQ(m_field->findAttachment(wearer, "NODE_HEAD", "eq_hat"), hat);
    EXPECT_EQ(m_field->findAttachment(wearer, "NODE_HEAD", "EQ_CAP"), nullptr);
    EXPECT_EQ(wearer->findEquipment("node_head", "eq_hat"), nullptr) << "the model name is exact here";
    EXPECT_EQ(wearer->findEquipment("node_head", "EQ_HAT"), hat);

    wearer->setColor(kRed, 0.0f, 0);
    for (CharWork* c : {wearer, twin}) {
        c->update(1.0f / 30.0f, -1);
    }
    const ZizuzTest::DrawnImage image = renderField("worn_models");
    ASSERT_EQ(image.size(), kWidth * kHeight * 3);
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    // The body stands from the feet to 2 up, the hat from the head node
    // (1.8 up) to 3.8 up, both in the wearer's colour.
    project(wearer->getPosition() + Vector3(0.0f, 3.0f, 1.0f), column, row);
    EXPECT_TRUE(near(pixel(image, column, row), kRed, 2.0f)) << "the hat on the wearer's head";
    project(wearer->getPosition() + Vector3(0.0f, 4.2f, 1.0f), column, row);
    EXPECT_TRUE(near(pixel(image, column, row), kBlack, 2.0f)) << "above the hat";
    project(twin->getPosition() + Vector3(0.0f, 3.0f, 1.0f), column, row);
    EXPECT_TRUE(near(pixel(image, column, row), Vector4(1.0f, 1.0f, 1.0f, 1.0f), 2.0f)) << "the twin's hat, white";
    (void)Zizuz::PRendering::getRenderThread().sync();

    // Without compacting the slot stays empty and every walk passes it.
    ASSERT_NE(m_field->attachEquip(wearer, "NODE_CENTER", "EQ_HAT", 8, 7, nullptr, 0, 0), nullptr);
    m_field->detachAttachment(wearer, "Node_Head", false);
    ASSERT_EQ(wearer->getEquipmentCount(), 2u);
    EXPECT_EQ(wearer->getEquipment(0), nullptr);
    EXPECT_EQ(twin->getEquipmentCount(), 2u);
    EXPECT_EQ(twin->getEquipment(0), nullptr) << "the twin gets every change";
    EXPECT_NE(m_field->findAttachment(wearer, "NODE_CENTER", nullptr), nullptr);
    wearer->update(1.0f / 30.0f, -1);
    // A move puts the same asset at the other node.
    m_field->moveEquip(wearer, "NODE_CENTER", "NODE_HEAD");
    EXPECT_TRUE(sink.contains(0, "chanege NODE_CENTER NODE_HEAD"));
    EXPECT_EQ(m_field->findAttachment(wearer, "NODE_CENTER", nullptr), nullptr);
    EquipObject* moved = m_field->findAttachment(wearer, "NODE_HEAD", "EQ_HAT");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->m_itemId, 8);
    EXPECT_EQ(moved->m_slotKind, 7);
    // By asset: every model of it, by its node.
    m_field->detachAttachmentsAt(wearer, "eq_hat");
    EXPECT_TRUE(sink.contains(1, "|- NODE_HEAD: eq_hat"));
    EXPECT_EQ(m_field->findAttachment(wearer, "NODE_HEAD", nullptr), nullptr);
    EXPECT_EQ(m_field->findAttachment(twin, "NODE_HEAD", nullptr), nullptr);

    // By kind: 250 takes every kind from both and lets the asset go.
    ASSERT_NE(m_field->attachEquip(wearer, "NODE_HEAD", "EQ_HAT", 7, 6, nullptr, 0, 0), nullptr);
    ASSERT_NE(m_field->attachEquip(wearer, "NODE_CENTER", "EQ_HAT", 8, 7, nullptr, 0, 0), nullptr);
    m_field->detachEquipByKind(wearer, 6);
    EXPECT_EQ(m_field->findAttachment(wearer, "NODE_HEAD", nullptr), nullptr);
    EXPECT_NE(m_field->findAttachment(wearer, "NODE_CENTER", nullptr), nullptr) << "another kind stays";
    EXPECT_FALSE(wearer->holdsAsset("EQ_HAT"));
    ASSERT_TRUE(wearer->requestAsset("EQ_HAT", -1) != 0u);
    m_field->detachEquipByKind(wearer, 250);
    EXPECT_EQ(m_field->findAttachment(wearer, "NODE_CENTER", nullptr), nullptr);
    EXPECT_EQ(m_field->findAttachment(twin, "NODE_CENTER", nullptr), nullptr);
    EXPECT_FALSE(wearer->holdsAsset("EQ_HAT"));
    m_field->releaseCharacter(wearer);
    m_field->releaseCharacter(twin);
    EXPECT_EQ(m_field->getLoadedAssetCount(), assetsBefore) << "every reference given back";
}

}  // namespace
