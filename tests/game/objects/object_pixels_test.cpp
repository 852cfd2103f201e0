// An object drawn at once on the Vulkan device (Mesa's software driver): its
// model's meshes draw in the portrait bucket with a shader that reads the
// colour draw parameter "nodeMaterialDiffuse", so the object's colour and
// fade reach the pixels. The frames are written into the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/core/cluster.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/joint_globals.h"
#include "game/objects/object_base.h"
#include "game/objects/object_world.h"
#include "tests/engine/rendering/renderer/cube_drawing_fixture.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/support/png_writer.h"
#include "tools/cluster/model_kit.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PMeshInstance;

constexpr std::uint32_t kSize = 96;

class DrawingWorld : public ObjectWorld {
public:
    Zizuz::PRendering::PRendererBase* getRenderer() const override { return m_renderer; }
    Zizuz::PRendering::PRendererBase* m_renderer = nullptr;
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
        ZizuzTools::ModelKitOptions options;
        options.m_skinned = false;
        options.m_animation = false;
        options.m_lod = false;
        options.m_effect.m_passName = "PortraitOpaque";
        options.m_effect.m_nodeColour = true;
        ASSERT_TRUE(ZizuzTools::buildModelKit(m_source, m_kit, options));
        ASSERT_TRUE(ZizuzTools::attachDrawPrograms(m_kit.m_fixture, m_programs, 0));
        createWhiteTexture(m_kit.m_fixture.m_texture);
        m_kit.m_fixture.m_material->setParameterVector4("DiffuseColour", Vector4(1.0f, 1.0f, 1.0f, 1.0f));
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

    void createWhiteTexture(Zizuz::PRendering::PTexture2D* texture) {
        std::uint8_t texels[4 * 4 * 4];
        std::memset(texels, 255, sizeof texels);
        Zizuz::PDeviceContextLockGuard lock;
        ASSERT_EQ(texture->create(texels, true, false, false), Zizuz::ZE_RESULT_NO_ERROR);
        m_textures.push_back(texture);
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

}  // namespace
