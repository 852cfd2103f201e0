// Simple particles on the Vulkan device (Mesa's software driver): a world
// manager with an alpha-blended and an additive particle and a screen
// manager with one particle placed in virtual-screen pixels, each manager
// one instanced draw of the shared quad with the simple-particle shader
// (tools/cluster/shaders/simple_particle_{vs,ps}.hlsl); the frame is written
// into the build folder as simple_particles.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/rendering/renderer/render_instance_record.h"
#include "engine/rendering/texture_format.h"
#include "game/objects/game_context_switches.h"
#include "game/objects/simple_particles.h"
#include "tests/engine/rendering/renderer/cube_drawing_fixture.h"
#include "tests/support/png_writer.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/simple_particle_fixture.h"
#include "tools/inf/inf_writer.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

constexpr std::uint32_t kPictureSize = 64;

class ParticlePixels : public ZizuzTest::CubeDrawingFixture {
protected:
    void SetUp() override {
        CubeDrawingFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // One world unit a pixel: x and y from -32 to 32, looking down -z.
        m_camera.m_projectionMatrix = Matrix4::orthographic(-32.0f, 32.0f, -32.0f, 32.0f, 0.5f, 100.0f);
        m_camera.m_viewMatrix = Zizuz::PMatrix4x3(Matrix4::identity());
        m_renderer.setCamera(&m_camera, 0);
        Zizuz::PRendering::PEffectVariant* effect =
            ZizuzTools::buildSimpleParticleEffect(m_cluster, &g_contextSwitchSPSpriteMode);
        ASSERT_NE(effect, nullptr);
        ASSERT_TRUE(ZizuzTools::attachSimpleParticlePrograms(effect, m_programs));
        m_texture = ZizuzTools::make<Zizuz::PRendering::PTexture2D>(m_cluster);
        ASSERT_NE(m_texture, nullptr);
        ASSERT_EQ(m_texture->setDimensions(4, 4, Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"), 0),
                  Zizuz::ZE_RESULT_NO_ERROR);
        std::uint8_t texels[4 * 4 * 4];
        std::memset(texels, 255, sizeof texels);
        {
            Zizuz::PDeviceContextLockGuard lock;
            ASSERT_EQ(m_texture->create(texels, true, false, false), Zizuz::ZE_RESULT_NO_ERROR);
        }
        m_textures.push_back(m_texture);
        ASSERT_EQ(ParticleInstancing::initializeShared(&m_renderer, effect), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_TRUE(ZizuzTools::bindSimpleParticleSampler(ParticleInstancing::getSharedMaterial(),
                                                          ParticleInstancing::getSharedSamplerState()));
        ParticleInstancing::setScreenSize(1920.0f, 1080.0f);

        InfTool::Document document;
        document.root = "simple_particle";
        const struct {
            const char* id;
            const char* blend;
            std::initializer_list<double> colour;
            double alpha;
            double size;
        } looks[] = {{"red_half", "alpha", {1.0, 0.0, 0.0}, 0.5, 12.0},
                     {"green_add", "ADD", {0.0, 1.0, 0.0}, 1.0, 12.0},
                     {"blue_screen", "alpha", {0.0, 0.0, 1.0}, 1.0, 54.0}};
        for (const auto& look : looks) {
            document.add("particle").attr("id", look.id);
            document.add("tex").attr("xy", {0.0, 0.0}).attr("wh", {4.0, 4.0}).attr("blend", look.blend);
            document.add("time").attr("min", 100.0).attr("max", 100.0);
            document.add("rgb").attr("p0", look.colour).attr("p1", look.colour);
            document.add("alpha").attr("val", look.alpha);
            document.add("scl").attr("p0", {look.size, look.size}).attr("p1", {look.size, look.size});
        }
        const std::string text = InfTool::writeDocument(document);
        SimpleParticleManager::loadDefinitionsText(text.data(), static_cast<std::uint32_t>(text.size()));
    }
    void TearDown() override {
        m_world.clear();
        m_screen.clear();
        SimpleParticleManager::freeDefinitions();
        m_world.ParticleInstancing::clear();
        m_screen.ParticleInstancing::clear();
        ParticleInstancing::terminateShared();
        {
            Zizuz::PDeviceContextLockGuard lock;
            m_programs.releaseResources();
        }
        CubeDrawingFixture::TearDown();
    }
    void emitAt(SimpleParticleManager& manager, const char* id, float x, float y, float z) {
        SimpleParticleEmitRequest request;
        std::strncpy(request.m_name, id, sizeof request.m_name - 1);
        request.m_position[0] = x;
        request.m_position[1] = y;
        request.m_position[2] = z;
        request.m_duration = 10.0f;
        request.m_burstCount = 1;
        ASSERT_NE(manager.emit(request), nullptr) << id;
    }
    static std::size_t at(std::uint32_t x, std::uint32_t y) { return (y * kPictureSize + x) * 3; }
    static void expectPixel(const ZizuzTest::DrawnImage& image, std::uint32_t x, std::uint32_t y, int r, int g, int b,
                            const char* what) {
        const std::size_t p = at(x, y);
        EXPECT_NEAR(image[p], r, 3) << what;
        EXPECT_NEAR(image[p + 1], g, 3) << what;
        EXPECT_NEAR(image[p + 2], b, 3) << what;
    }

    ZizuzTools::SimpleParticlePrograms m_programs;
    Zizuz::PRendering::PTexture2D* m_texture = nullptr;
    SimpleParticleManager m_world;
    SimpleParticleManager m_screen;
};

TEST_F(ParticlePixels, AlphaAdditiveAndScreenParticlesLandOnTheirPixels) {
    ASSERT_EQ(m_world.setup(m_texture, 1000, false), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_screen.setup(m_texture, 1000, true), Zizuz::ZE_RESULT_NO_ERROR);
    emitAt(m_world, "red_half", -16.0f, 16.0f, -5.0f);
    emitAt(m_world, "green_add", 16.0f, 16.0f, -5.0f);
    // Three quarters across and down the virtual screen.
    emitAt(m_screen, "blue_screen", 1440.0f, 810.0f, 0.0f);
    m_world.update(1.0f / 30.0f);
    m_screen.update(1.0f / 30.0f);
    m_world.fillInstances();
    m_screen.fillInstances();
    EXPECT_EQ(m_world.getInstanceCount(), 2u);
    EXPECT_EQ(m_screen.getInstanceCount(), 1u);

    std::vector<std::uint32_t> instanceCounts;
    const ZizuzTest::DrawnImage image = drawFrame(kPictureSize, [&] {
        m_world.draw(false);
        m_screen.draw(true);
        for (Zizuz::PRendering::PRenderCommand* command : recordedInstances()) {
            instanceCounts.push_back(Zizuz::PRendering::readRenderInstanceRecord(*command).m_instanceCount);
        }
    });
    EXPECT_EQ(instanceCounts, (std::vector<std::uint32_t>{2, 1})) << "one instanced draw per manager";
    EXPECT_TRUE(g_contextSwitchSPSpriteMode.getValue()) << "the last draw was in screen space";
    ASSERT_EQ(image.size(), kPictureSize * kPictureSize * 3);
    const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
    const std::string path = std::string(folder != nullptr ? folder : ".") + "/simple_particles.png";
    EXPECT_TRUE(ZizuzTest::writeRgbPng(path, image.data(), kPictureSize, kPictureSize)) << path;

    const int bg = ZizuzTest::kDrawingBackground[0];
    // Half red over the background, top left.
    expectPixel(image, 16, 16, (255 + bg) / 2, bg / 2, bg / 2, "alpha blended");
    // Green added to the background, top right.
    expectPixel(image, 48, 16, bg, 255, bg, "additive");
    // Blue where the screen position puts it, bottom right.
    expectPixel(image, 48, 48, 0, 0, 255, "screen space");
    // Nothing between them or bottom left.
    expectPixel(image, 16, 48, bg, bg, bg, "background");
    expectPixel(image, 32, 32, bg, bg, bg, "background");
    // The quads' edges: 12 units wide around x = -16.
    expectPixel(image, 9, 16, bg, bg, bg, "outside the alpha quad");
    expectPixel(image, 11, 16, (255 + bg) / 2, bg / 2, bg / 2, "inside the alpha quad");

    // Switched off: nothing is filled, nothing drawn.
    m_world.setDrawingEnabled(false);
    m_world.fillInstances();
    instanceCounts.clear();
    (void)drawFrame(kPictureSize, [&] {
        m_world.draw(true);
        for (Zizuz::PRendering::PRenderCommand* command : recordedInstances()) {
            instanceCounts.push_back(Zizuz::PRendering::readRenderInstanceRecord(*command).m_instanceCount);
        }
    });
    EXPECT_TRUE(instanceCounts.empty());
}

// A camera turned by 45 degrees about the vertical: a world particle still
// faces it (turned the other way it would be seen edge-on), and a y_only
// one stands upright facing it too.
TEST_F(ParticlePixels, WorldParticlesFaceATurnedCamera) {
    const Matrix4 view = Matrix4::rotationY(0.7853982f);
    m_camera.m_viewMatrix = Zizuz::PMatrix4x3(view);
    m_renderer.setCamera(&m_camera, 0);
    ASSERT_EQ(m_world.setup(m_texture, 1000, false), Zizuz::ZE_RESULT_NO_ERROR);
    // The world point that the view puts 5 in front of the camera, 16 up.
    const Zizuz::Math::Vector4 ahead = Zizuz::Math::inverse(view) * Zizuz::Math::Vector4(0.0f, 16.0f, -5.0f, 1.0f);
    emitAt(m_world, "blue_screen", ahead.getX(), ahead.getY(), ahead.getZ());
    m_world.update(0.0f);
    m_world.fillInstances();
    ASSERT_EQ(m_world.getInstanceCount(), 1u);
    const ZizuzTest::DrawnImage image = drawFrame(kPictureSize, [&] { m_world.draw(true); });
    ASSERT_EQ(image.size(), kPictureSize * kPictureSize * 3);
    const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
    EXPECT_TRUE(ZizuzTest::writeRgbPng(std::string(folder != nullptr ? folder : ".") + "/simple_particles_turned.png",
                                       image.data(), kPictureSize, kPictureSize));
    const int bg = ZizuzTest::kDrawingBackground[0];
    // 54 units wide around the centre column, from y = 16: its full blue at
    // the centre and 20 units to the side.
    expectPixel(image, 32, 16, 0, 0, 255, "facing the camera");
    expectPixel(image, 12, 16, 0, 0, 255, "its full width");
    expectPixel(image, 32, 62, bg, bg, bg, "below the quad");
}

}  // namespace
