// An object on the Vulkan device (Mesa's software driver): drawn at once,
// its model's meshes draw in the portrait bucket with a shader that reads the
// colour draw parameter "nodeMaterialDiffuse", so the object's colour and
// fade reach the pixels (the frames are written into the build folder); and
// texture packages written with tools/cluster and tools/pkg load through
// the object world for its texture changes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>
#include <string>

#include "engine/core/cluster.h"
#include "engine/d3d11/texture_d3d11.h"
#include "framework/core/asset_loader.h"
#include "framework/core/file_system.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/joint_globals.h"
#include "game/objects/object_base.h"
#include "game/objects/object_world.h"
#include "tests/engine/rendering/renderer/cube_drawing_fixture.h"
#include "tests/framework/core/archive_fixture.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/game/objects/white_model_kit.h"
#include "tests/support/png_writer.h"
#include "tools/cluster/cluster_writer.h"
#include "tools/cluster/model_kit.h"
#include "tools/cluster/object_graph_writer.h"
#include "tools/pkg/pkg_writer.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PMeshInstance;

constexpr std::uint32_t kSize = 96;

std::uint16_t noFrame(void*) { return 0; }

// The renderer, and packages loaded for real when a loader is given.
class DrawingWorld : public ObjectWorld {
public:
    Zizuz::PRendering::PRendererBase* getRenderer() const override { return m_renderer; }
    std::uint32_t loadAsset(const char* name, std::int16_t) override {
        std::uint32_t hash = 0;
        return m_loader != nullptr && m_loader->load(name, &hash, nullptr, m_pattern.c_str()) == 0 ? hash : 0;
    }
    std::uint32_t unloadAsset(const char* name, std::uint32_t hash) override {
        m_unloaded.push_back(name != nullptr ? name : "");
        if (m_loader != nullptr) {
            m_loader->unload(hash, 0);
        }
        return hash;
    }
    FAssetLoader* getAssetLoader() const override { return m_loader; }

    Zizuz::PRendering::PRendererBase* m_renderer = nullptr;
    FAssetLoader* m_loader = nullptr;
    std::string m_pattern;
    std::vector<std::string> m_unloaded;
};

class ObjectPixels : public ZizuzTest::CubeDrawingFixture {
protected:
    void SetUp() override {
        ZizuzTest::ensureDaeTestsStarted();
        resetJointGlobals();
        CubeDrawingFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ObjectTest::buildWhiteModelKit(m_source, m_kit, m_programs, m_textures, "PortraitOpaque");
        if (HasFatalFailure()) {
            return;
        }
        m_camera.m_projectionMatrix = Matrix4::perspective(0.8f, 1.0f, 0.5f, 100.0f);
        m_camera.m_viewMatrix = Zizuz::PMatrix4x3(Matrix4::translation(Vector3(0.0f, 0.0f, -9.0f)));
        m_renderer.setCamera(&m_camera, 0);
        // Something other than the portrait bucket, which the drawing must put back.
        m_renderer.m_sceneRenderPass = Zizuz::PRendering::findOrCreateSceneRenderPassType("Opaque");
        m_world.m_renderer = &m_renderer;
        setObjectWorld(&m_world);
    }
    void TearDown() override {
        m_object.release();
        setObjectWorld(nullptr);
        CubeDrawingFixture::TearDown();
        m_source.releaseContents();
        resetJointGlobals();
    }

    // The object's model with the cube's geometry bound for every mesh it draws.
    void makeObject() {
        ASSERT_TRUE(m_object.createModel(&m_source, "kit", nullptr, 0));
        FDaeController* model = m_object.getModel();
        std::set<Zizuz::PGeometry::PMesh*> meshes;
        for (std::uint32_t n = 0; n < model->getModelInstanceCount(); ++n) {
            PMeshInstance* instance = model->getModelInstance(n);
            ASSERT_EQ(instance->m_segmentContext.resize(instance->m_mesh->m_meshSegments.count()), Zizuz::ZE_RESULT_NO_ERROR);
            meshes.insert(instance->m_mesh);
        }
        for (Zizuz::PGeometry::PMesh* mesh : meshes) {
            bindCubeGeometry(mesh);
        }
        model->update(0.0f);
    }
    ZizuzTest::DrawnImage draw(const char* name) {
        ZizuzTest::DrawnImage image = drawFrame(kSize, [&] {
            m_object.renderImmediate(nullptr, nullptr, 1, 0);
            EXPECT_EQ(m_renderer.m_sceneRenderPass, Zizuz::PRendering::findOrCreateSceneRenderPassType("Opaque"));
        });
        const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
        const std::string path = std::string(folder != nullptr ? folder : ".") + "/object_colour_" + name + ".png";
        EXPECT_TRUE(image.size() != kSize * kSize * 3 || ZizuzTest::writeRgbPng(path, image.data(), kSize, kSize)) << path;
        return image;
    }
    // The cube at the origin fills the middle of the frame.
    static void expectCentre(const ZizuzTest::DrawnImage& image, int r, int g, int b, const char* what) {
        ASSERT_EQ(image.size(), kSize * kSize * 3);
        const std::size_t at = ((kSize / 2) * kSize + kSize / 2) * 3;
        EXPECT_NEAR(image[at], r, 2) << what;
        EXPECT_NEAR(image[at + 1], g, 2) << what;
        EXPECT_NEAR(image[at + 2], b, 2) << what;
    }

    Zizuz::PCluster m_source;
    ZizuzTools::ModelKit m_kit;
    DrawingWorld m_world;
    ObjectBase m_object;
};

TEST_F(ObjectPixels, TheObjectsColourAndFadeReachThePixels) {
    makeObject();
    ASSERT_FALSE(HasFatalFailure());
    expectCentre(draw("white"), 255, 255, 255, "white as made");

    m_object.setColor(Vector4(1.0f, 0.0f, 0.0f, 1.0f), 0.0f, 0);
    EXPECT_TRUE(m_object.updateColors(1.0f / 30.0f));
    expectCentre(draw("red"), 255, 0, 0, "red at once");

    ASSERT_EQ(m_object.setFade(1, 0.0f, 14, 0), 1);
    EXPECT_TRUE(m_object.updateColors(1.0f / 30.0f));
    expectCentre(draw("faded"), ZizuzTest::kDrawingBackground[0], ZizuzTest::kDrawingBackground[1],
                 ZizuzTest::kDrawingBackground[2], "faded out: the clear colour");

    // Hidden meshes are left out when only linked ones are drawn.
    ASSERT_EQ(m_object.setFade(0, 0.0f, 14, 0), 2);
    EXPECT_TRUE(m_object.updateColors(1.0f / 30.0f));
    expectCentre(draw("shown_again"), 255, 0, 0, "faded in");
    m_object.setMeshVisible(nullptr, 0, 1);
    expectCentre(draw("hidden"), ZizuzTest::kDrawingBackground[0], ZizuzTest::kDrawingBackground[1],
                 ZizuzTest::kDrawingBackground[2], "every mesh unlinked");
}

// A package of that name holding one 2 x 2 texture asset of the same name.
void writeTexturePackage(const FrameworkTest::ScratchFolder& folder, const std::string& name) {
    Zizuz::PCluster cluster;
    auto* texture = static_cast<Zizuz::PRendering::PTexture2D*>(
        static_cast<Zizuz::PBase*>(cluster.create(1, Zizuz::PRendering::PTexture2D::getStaticClassDescriptor(), 0)));
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->setDimensions(2, 2, Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"), 0),
              Zizuz::ZE_RESULT_NO_ERROR);
    ZizuzTools::ClusterWriter writer;
    ZizuzTools::ObjectGraphWriter graph(writer);
    graph.addCluster(cluster);
    ASSERT_TRUE(graph.finish().empty());
    writer.m_textureImages = {std::vector<std::uint8_t>(16, 0xFF)};
    const PkgTool::Bytes bytes = writer.write(ZizuzTools::ByteOrder::kLittle);
    cluster.releaseContents();
    const std::vector<PkgTool::IndexAsset> assets = {{name, {{"data/asset/D3D11/" + name + ".tex.clu", "p_texture"}}}};
    folder.write(name + ".pkg",
                 PkgTool::writePackage({{name + ".tex.clu", bytes, PkgTool::Method::Lz4}, PkgTool::assetIndexEntry(assets)}));
}

// A record is kept for the first material id only: later ids are not added
// while the list holds one, which the game's files rely on.
TEST_F(ObjectPixels, ATextureChangeRecordIsAppendedOnlyToAnEmptyList) {
    FrameworkTest::ScratchFolder folder;
    writeTexturePackage(folder, "I_RED");
    writeTexturePackage(folder, "I_BLUE");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(initFileSystem(), 0);
    FAssetLoader loader;
    loader.setPresentedFrameSource(noFrame, nullptr);
    m_world.m_loader = &loader;
    m_world.m_pattern = folder.file("%s.pkg");
    makeObject();
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_NE(m_object.loadTexturePackage("I_RED"), nullptr) << "the package's texture";
    EXPECT_EQ(m_object.loadTexturePackage(""), nullptr);
    EXPECT_EQ(m_object.loadTexturePackage("I_NONE"), nullptr);
    EXPECT_EQ(m_object.setMaterialTextures(3, "I_NONE", nullptr, nullptr), 19) << "nothing loads";
    EXPECT_EQ(m_object.getTextureChangeCount(), 0u);
    m_object.setMaterialTextures(0, "I_RED", nullptr, nullptr);
    EXPECT_EQ(m_object.getTextureChangeCount(), 1u);
    m_object.setMaterialTextures(5, "I_BLUE", nullptr, nullptr);
    EXPECT_EQ(m_object.getTextureChangeCount(), 1u) << "another id is not added";
    EXPECT_EQ(m_object.setMaterialTextures(0, "i_red", nullptr, nullptr), 0) << "the same names, any case";

    // Replacing the record's textures gives one load of the old package
    // back and forgets it; the new one is kept.
    m_world.m_unloaded.clear();
    const std::uint32_t loads = m_object.getLoadedPackageCount();
    m_object.setMaterialTextures(0, "I_BLUE", nullptr, nullptr);
    EXPECT_EQ(m_object.getTextureChangeCount(), 1u);
    EXPECT_EQ(m_world.m_unloaded, std::vector<std::string>{""}) << "by hash";
    EXPECT_EQ(m_object.getLoadedPackageCount(), loads);
    EXPECT_NE(m_object.findLoadedPackage("I_BLUE"), 0u);

    m_object.release();
    EXPECT_EQ(m_object.getTextureChangeCount(), 0u);
    EXPECT_GE(m_world.m_unloaded.size(), 2u) << "release gives the rest back";
    m_world.m_loader = nullptr;
    loader.processUnloadRequests(true);
    loader.purgeClusters(true, false);
    termFileSystem();
}

}  // namespace
