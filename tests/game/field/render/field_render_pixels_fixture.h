// The field frame's pixel fixture on the Vulkan device (Mesa's software
// driver): an application with its post-process chain over the real scene
// recorder, map objects on the model kit's cube wound counter-clockwise
// outwards as the field's meshes are, and the frame read back and written
// into the build folder as a PNG.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine_array_storage.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/effect.h"
#include "framework/core/asset_loader.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/visibility/check_visible_bounds_job.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/joint_globals.h"
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/field/field_view_basis.h"
#include "game/objects/object_work.h"
#include "game/tables/text_tables.h"
#include "platform/d3d11/vulkan_device.h"
#include "tests/engine/rendering/renderer/cube_drawing_fixture.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/app/kx3_app_fixture.h"
#include "tests/game/objects/white_model_kit.h"
#include "tests/support/png_writer.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/model_kit.h"
#include "tools/cluster/model_kit_figure.h"
#include "tools/cluster/pass_building.h"
#include "tools/cluster/post_effect_writer.h"
#include "tools/tbl/tbl_writer.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_box.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_map_material.h"
#include "tools/demo/demo_pictures.h"
#include "tools/demo/demo_postfx.h"


namespace FieldPixelTest {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PMeshInstance;

constexpr std::uint32_t kWidth = 1920;
constexpr std::uint32_t kHeight = 1080;

// The pixels of a rectangle of a frame whose colour is within the tolerance
// of the colour (0xRRGGBB) in every channel.
inline std::uint32_t pixelsNear(const ZizuzTest::DrawnImage& image, std::uint32_t x0, std::uint32_t y0,
                                std::uint32_t x1, std::uint32_t y1, std::uint32_t rgb, int tolerance) {
    const int r = static_cast<int>((rgb >> 16) & 0xFF);
    const int g = static_cast<int>((rgb >> 8) & 0xFF);
    const int b = static_cast<int>(rgb & 0xFF);
    std::uint32_t count = 0;
    for (std::uint32_t y = y0; y < y1; ++y) {
        for (std::uint32_t x = x0; x < x1; ++x) {
            const std::uint8_t* p = &image[(std::size_t{y} * kWidth + x) * 3];
            count += std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance
                         ? 1
                         : 0;
        }
    }
    return count;
}

class FieldRenderPixels : public ZizuzTest::CubeDrawingFixture {
protected:
    void SetUp() override {
        ZizuzTest::ensureDaeTestsStarted();
        // The engine's pass types are listed as the program lists them at
        // start-up, so that a loaded effect's "Shadow" is the pass the shadow
        // map draws (listed once; a second time is refused and harmless).
        for (std::uint32_t i = 0; i < Zizuz::PRendering::kEngineSceneRenderPassTypeCount; ++i) {
            (void)Zizuz::PRendering::registerSceneRenderPassType(Zizuz::PRendering::getEngineSceneRenderPassType(i));
        }
        resetJointGlobals();
        CubeDrawingFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The field's pictures are checked with the validation layer on:
        // without it (vulkan-validationlayers, scripts/install-deps.sh) a
        // fault of the frame's Vulkan use would pass unseen.
        ASSERT_TRUE(Platform::D3D11::vulkanValidationActive()) << "the Vulkan validation layer is not loaded";
        m_validationMessagesBefore = Platform::D3D11::vulkanValidationMessages();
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

        ObjectTest::buildWhiteModelKit(m_source, m_kit, m_programs, m_textures, "Opaque");
        if (HasFatalFailure()) {
            return;
        }
        // The pass leaves culling to the field, as the field's materials do.
        m_kit.m_fixture.m_variant->m_sceneRenderPasses[0].m_shaders[0].m_passes[0].m_state.m_importantState &=
            ~ZizuzTools::kPassStateCull;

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
        releaseMapPrograms();
        CubeDrawingFixture::TearDown();
        std::free(m_memory);
        m_postCluster.releaseContents();
        m_mapCluster.releaseContents();
        m_source.releaseContents();
        resetJointGlobals();
        // Warnings too: the layer's every message is a fault of the frame.
        EXPECT_EQ(Platform::D3D11::vulkanValidationMessages(), m_validationMessagesBefore)
            << "the validation layer reported messages (logged above)";
    }
    // A map object on the kit's cube in one colour at the position and scale
    // (of another cluster's kit when given).
    ObjectWork* addBox(const char* name, const Vector3& at, float scale, const Vector4& colour,
                       Zizuz::PCluster* source = nullptr) {
        const float pos[3] = {at.getX(), at.getY(), at.getZ()};
        const float rot[3] = {0.0f, 0.0f, 0.0f};
        const float scl[3] = {scale, scale, scale};
        ObjectWork* object = m_field->createMapObject("kit", name, 0, pos, rot, scl);
        EXPECT_NE(object, nullptr);
        if (object == nullptr || !object->createModel(source != nullptr ? source : &m_source, "kit", nullptr, 0)) {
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
        return readTarget(m_app.getPostProcessTargets().frame, "field_frame_" + name);
    }
    // A single-sampled target of the frame's size, written as name.png; the
    // alpha channel into alpha when given.
    ZizuzTest::DrawnImage readTarget(Zizuz::PRendering::PRenderTarget* target, const std::string& name,
                                     std::vector<std::uint8_t>* alpha = nullptr, std::uint32_t width = kWidth,
                                     std::uint32_t height = kHeight) {
        ZizuzTest::DrawnImage image;
        auto* texture = static_cast<Zizuz::PRendering::PTexture2D*>(target->m_texture);
        Zizuz::PDeviceContextLockGuard lock;
        Zizuz::PRendering::PTextureMapping mapping{};
        EXPECT_EQ(texture->mapForRead(0, mapping), Zizuz::ZE_RESULT_NO_ERROR);
        if (mapping.m_levelCount != 0 && mapping.m_levels[0] != nullptr) {
            image.resize(std::size_t{width} * height * 3);
            for (std::uint32_t y = 0; y < height; ++y) {
                const std::uint8_t* row = mapping.m_levels[0] + static_cast<std::size_t>(y) * mapping.m_rowPitches[0];
                for (std::uint32_t x = 0; x < width; ++x) {
                    std::memcpy(&image[(std::size_t{y} * width + x) * 3], row + x * 4, 3);
                    if (alpha != nullptr) {
                        alpha->push_back(row[x * 4 + 3]);
                    }
                }
            }
            EXPECT_EQ(texture->unmapAfterRead(0), Zizuz::ZE_RESULT_NO_ERROR);
        }
        const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
        const std::string path = std::string(folder != nullptr ? folder : ".") + "/" + name + ".png";
        EXPECT_TRUE(image.empty() || ZizuzTest::writeRgbPng(path, image.data(), width, height)) << path;
        return image;
    }
    // The map's material, built on first use; its texture white.
    void useMapMaterial() {
        if (m_map.m_variant != nullptr) {
            return;
        }
        ASSERT_TRUE(DemoTool::buildMapMaterial(m_mapCluster, m_map));
        std::uint8_t texels[4 * 4 * 4];
        std::memset(texels, 255, sizeof texels);
        Zizuz::PDeviceContextLockGuard lock;
        ASSERT_EQ(m_map.m_texture->create(texels, true, false, false), Zizuz::ZE_RESULT_NO_ERROR);
        m_textures.push_back(m_map.m_texture);
    }
    // A material of the map's effect in one colour over the white texture.
    Zizuz::PRendering::PMaterial* mapMaterial(const DemoTool::MapMaterial& effect, const Vector4& colour) {
        Zizuz::PRendering::PMaterial* material = effect.m_variant->createMaterial(&m_mapCluster);
        const Zizuz::PRendering::PShaderParameterDefinition* texture = effect.m_variant->findParameter("DiffuseTexture");
        if (material == nullptr || texture == nullptr) {
            ADD_FAILURE() << "no material";
            return nullptr;
        }
        auto* record = ::new (material->m_parameterBuffer->slotOf(*texture)) Zizuz::PRendering::PShaderParameterCaptureBufferTexture2D();
        record->m_texture = m_map.m_texture;
        material->setParameterVector4("DiffuseColour", colour);
        material->setParameterFloat("ShadowDensity", 0.5f);
        material->setParameterFloat("Reflectivity", 0.75f);
        return material;
    }
    // A map object on the kit's cube drawn with the map's material in one
    // colour (its own material set), at the position with the scale.
    ObjectWork* addMapBox(const char* name, const Vector3& at, const Vector3& scale, const Vector4& colour,
                          std::uint32_t flags = 0, const DemoTool::MapMaterial* effect = nullptr) {
        useMapMaterial();
        if (HasFatalFailure()) {
            return nullptr;
        }
        const float pos[3] = {at.getX(), at.getY(), at.getZ()};
        const float rot[3] = {0.0f, 0.0f, 0.0f};
        const float scl[3] = {scale.getX(), scale.getY(), scale.getZ()};
        ObjectWork* object = m_field->createMapObject("kit", name, flags, pos, rot, scl);
        if (object == nullptr || (object->getModel() == nullptr && !object->createModel(&m_source, "kit", nullptr, 0))) {
            ADD_FAILURE() << "no model for " << name;
            return nullptr;
        }
        object->updateModelMatrix(0);
        object->updateModel(0.0f);
        Zizuz::PRendering::PMaterial* material = mapMaterial(effect != nullptr ? *effect : m_map, colour);
        auto* set = ZizuzTools::make<Zizuz::PGeometry::PMaterialSet>(m_mapCluster);
        if (material == nullptr || set == nullptr || !holdOne(*set, material)) {
            ADD_FAILURE() << "no material set for " << name;
            return nullptr;
        }
        FDaeController* model = object->getModel();
        for (std::uint32_t n = 0; n < model->getModelInstanceCount(); ++n) {
            PMeshInstance* instance = model->getModelInstance(n);
            EXPECT_EQ(instance->m_segmentContext.resize(instance->m_mesh->m_meshSegments.count()), Zizuz::ZE_RESULT_NO_ERROR);
            instance->m_materialSet = set;
            bindOutwardCube(instance->m_mesh);
        }
        keepOnlyCubeAt(*model, at);
        return object;
    }
    // Only the model's cube at the object's place draws: the kit's other
    // cubes stand beside it and would cover the scene.
    static void keepOnlyCubeAt(FDaeController& model, const Vector3& at) {
        for (std::uint32_t n = 0; n < model.getModelInstanceCount(); ++n) {
            PMeshInstance* instance = model.getModelInstance(n);
            // The culls and the shadow's fit read the cube's own box.
            if (Zizuz::PRendering::PMeshInstanceBounds* bounds = instance->getBounds()) {
                for (int axis = 0; axis < 3; ++axis) {
                    bounds->m_min[axis] = -1.0f;
                    bounds->m_size[axis] = 2.0f;
                }
            }
            const Vector3 placed = instance->getWorldMatrix().getCol(3).getXYZ();
            if (Zizuz::Math::length(placed - at) > 1e-3f) {
                instance->m_flags |= 0x10;
                if (instance->getBounds() != nullptr) {
                    instance->getBounds()->m_visibilityFlags |= Zizuz::PRendering::kVisibilityHidden;
                }
            }
        }
    }
    static bool holdOne(Zizuz::PGeometry::PMaterialSet& set, Zizuz::PRendering::PMaterial* material) {
        Zizuz::PSharray<Zizuz::PRendering::PMaterial*> borrowed;
        const bool held = Zizuz::PEngineArrayStorage::adoptSharray(&borrowed, &material, 1, false) == Zizuz::ZE_RESULT_NO_ERROR &&
                          Zizuz::PEngineArrayStorage::copySharray(&set.m_materials, &borrowed, false) == Zizuz::ZE_RESULT_NO_ERROR;
        borrowed.m_count = 0;
        return held;
    }
    // The programs of the map's effects hold device objects.
    void releaseMapPrograms() {
        std::set<Zizuz::PRendering::PShaderProgramD3D11*> programs;
        for (const DemoTool::MapMaterial* effect : {&m_map, &m_water}) {
            if (effect->m_variant == nullptr) {
                continue;
            }
            for (Zizuz::PRendering::PSceneRenderPass& pass : effect->m_variant->m_sceneRenderPasses) {
                for (Zizuz::PRendering::PShader& shader : pass.m_shaders) {
                    for (Zizuz::PRendering::PShaderPass& entry : shader.m_passes) {
                        programs.insert(entry.m_vertexProgram);
                        programs.insert(entry.m_fragmentProgram);
                    }
                }
            }
        }
        Zizuz::PDeviceContextLockGuard lock;
        for (Zizuz::PRendering::PShaderProgramD3D11* program : programs) {
            if (program != nullptr) {
                program->releaseResources();
            }
        }
    }
    // The field camera at eye looking at target, with the fixture's projection.
    void placeCamera(const Vector3& eye, const Vector3& target) {
        Zizuz::PCameraPerspective& camera = m_field->getCameraMngr();
        camera.m_localToWorldMatrix->setMatrix(fieldViewBasis(eye, target, 1.0f, 0.0f));
        camera.updateFromTransform();
        camera.m_projectionMatrix = m_projection;
        m_view = camera.m_viewMatrix.toMatrix4();
        camera.m_viewProjectionMatrix = m_projection * m_view;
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
    // The model kit's figure as the package of the asset, its material
    // drawing in the pass, of the size.
    static void writeFigurePackage(const std::string& asset, const char* pass = "OpaqueChr",
                                   const ZizuzTools::ModelKitFigureSize& size = {}) {
        std::vector<std::string> problems;
        writeBytes(std::string(DemoTool::kDemoAssetFolder) + asset + ".pkg",
                   ZizuzTools::writeModelKitFigurePackage(asset, &problems, pass, size));
        for (const std::string& problem : problems) {
            ADD_FAILURE() << problem;
        }
    }
    // The name table of the rows, written and read again as the field's.
    void useNameRows(const std::vector<TblTool::Row>& rows) {
        TblTool::Table names;
        names.rows = rows;
        writeBytes("data/text/dat/t_name.tbl", TblTool::writeTable(names));
        delete m_app.getTables().name;
        m_app.getTables().name = new NameTable();
        m_app.setNameTable(m_app.getTables().name);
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
    std::uint64_t m_validationMessagesBefore = 0;
    Zizuz::PCluster m_postCluster;
    Zizuz::PCluster m_source;
    ZizuzTools::ModelKit m_kit;
    Zizuz::PCluster m_mapCluster;
    DemoTool::MapMaterial m_map;
    DemoTool::MapMaterial m_water;
    Matrix4 m_projection;
    Matrix4 m_view;
};

inline const Vector4 kRed(1.0f, 0.0f, 0.0f, 1.0f);
inline const Vector4 kGreen(0.0f, 1.0f, 0.0f, 1.0f);
inline const Vector4 kBlack(0.0f, 0.0f, 0.0f, 0.0f);
inline const Vector4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);

}  // namespace FieldPixelTest
