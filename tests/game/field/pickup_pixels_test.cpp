// An AP flight as the player sees it on the Vulkan device (Mesa's software
// driver): the field's screen particle manager with the pick-up particle
// definitions of tools/inf, driven by a real flight, drawn with the
// simple-particle shader. The frames are written into the build folder as
// pickup_ap_start.png and pickup_ap_end.png.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/pickup_flight.h"
#include "game/objects/game_context_switches.h"
#include "game/objects/simple_particles.h"
#include "tests/engine/rendering/renderer/cube_drawing_fixture.h"
#include "tests/support/png_writer.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/simple_particle_fixture.h"
#include "tools/inf/field_particle_presets.h"
#include "tools/inf/inf_writer.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

// 7.5 virtual pixels across and 4.2 down to one frame pixel.
constexpr std::uint32_t kSize = 256;
// Both addCharacter and setPlayerChr take this id in SetUp, so the two calls must keep naming the
// same character.
constexpr std::uint16_t kPlayerId = 7;

class PickupPixels : public ZizuzTest::CubeDrawingFixture {
protected:
    void SetUp() override {
        CubeDrawingFixture::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so its failure has to
        // be checked here before the renderer is used.
        if (HasFatalFailure()) {
            return;
        }
        m_camera.m_projectionMatrix = Matrix4::orthographic(-1.0f, 1.0f, -1.0f, 1.0f, 0.5f, 100.0f);
        m_camera.m_viewMatrix = Zizuz::PMatrix4x3(Matrix4::identity());
        m_renderer.setCamera(&m_camera, 0);
        Zizuz::PRendering::PEffectVariant* effect =
            ZizuzTools::buildSimpleParticleEffect(m_cluster, &g_contextSwitchSPSpriteMode);
        ASSERT_NE(effect, nullptr);
        // The programs attached here are held in m_programs until TearDown releases them.
        ASSERT_TRUE(ZizuzTools::attachSimpleParticlePrograms(effect, m_programs));
        m_texture = ZizuzTools::make<Zizuz::PRendering::PTexture2D>(m_cluster);
        ASSERT_NE(m_texture, nullptr);
        ASSERT_EQ(m_texture->setDimensions(16, 16, Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"), 0),
                  Zizuz::ZE_RESULT_NO_ERROR);
        std::uint8_t texels[16 * 16 * 4];
        // Opaque white in all four channels: the texture adds no shape or tint, so what litCentre
        // and litNear measure comes from the particle itself.
        std::memset(texels, 255, sizeof texels);
        {
            Zizuz::PDeviceContextLockGuard lock;
            ASSERT_EQ(m_texture->create(texels, true, false, false), Zizuz::ZE_RESULT_NO_ERROR);
        }
        m_textures.push_back(m_texture);
        ASSERT_EQ(ParticleInstancing::initializeShared(&m_renderer, effect), Zizuz::ZE_RESULT_NO_ERROR);
        // Has to follow initializeShared, as it works on the shared material and sampler state.
        ASSERT_TRUE(ZizuzTools::bindSimpleParticleSampler(ParticleInstancing::getSharedMaterial(),
                                                          ParticleInstancing::getSharedSamplerState()));
        // The same 1920 x 1080 is written out in litCentre, litNear and the test's tolerances; a
        // change here must be made there too.
        ParticleInstancing::setScreenSize(1920.0f, 1080.0f);
        const std::string text = InfTool::writeDocument(InfTool::fieldParticleDocument());
        SimpleParticleManager::loadDefinitionsText(text.data(), static_cast<std::uint32_t>(text.size()));

        m_app = std::make_unique<KX3App>();
        // The field is given a bare pointer to the app, so the app is created first and has to
        // outlive it.
        m_field = std::make_unique<FieldMap>(0, m_app.get());
        ASSERT_EQ(screen().setup(m_texture, 1000, true), Zizuz::ZE_RESULT_NO_ERROR);
        m_player = m_field->addCharacter(kPlayerId);
        ASSERT_NE(m_player, nullptr);
        m_field->setPlayerChr(kPlayerId);
        m_field->setPlayer(m_player);
        // Identity view-projection: screen x = 960 x + 960, y = 540 - 540 y.
        m_field->getCamera(nullptr).m_viewProjectionMatrix = Matrix4::identity();
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when SetUp stopped at a failed ASSERT, so the field may
        // not exist yet.
        if (m_field != nullptr) {
            m_field->deletePickupFlights();
            m_field->setPlayer(nullptr);
            screen().clear();
            // The qualified name runs the base class's clear as well as the manager's own clear
            // above.
            screen().ParticleInstancing::clear();
        }
        // Field before app, the reverse of their creation; the shared particle state goes only
        // after the manager inside the field is gone.
        m_field.reset();
        m_app.reset();
        SimpleParticleManager::freeDefinitions();
        ParticleInstancing::terminateShared();
        {
            Zizuz::PDeviceContextLockGuard lock;
            m_programs.releaseResources();
        }
        CubeDrawingFixture::TearDown();
    }
    SimpleParticleManager& screen() { return m_field->getSimpleParticles(1); }
    ZizuzTest::DrawnImage draw(const char* name) {
        // Instances are filled anew for each picture, so it shows the particles as the last update
        // left them.
        screen().fillInstances();
        ZizuzTest::DrawnImage image = drawFrame(kSize, [&] { screen().draw(true); });
        // EXPECT rather than ASSERT, because ASSERT's bare return does not compile in a function
        // that returns a value.
        EXPECT_EQ(image.size(), kSize * kSize * 3);
        const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
        // With the variable unset the picture lands in the working directory, such as
        // ./pickup_ap_start.png.
        const std::string path = std::string(folder != nullptr ? folder : ".") + "/" + name + ".png";
        EXPECT_TRUE(ZizuzTest::writeRgbPng(path, image.data(), kSize, kSize)) << path;
        return image;
    }
    // The centre of the lit pixels (brighter than the background in green)
    // in virtual-screen pixels; false when none is lit.
    static bool litCentre(const ZizuzTest::DrawnImage& image, float& x, float& y) {
        double sx = 0.0;
        double sy = 0.0;
        double weight = 0.0;
        for (std::uint32_t row = 0; row < kSize; ++row) {
            for (std::uint32_t column = 0; column < kSize; ++column) {
                // Signed, so a pixel darker than the background gives a negative value and fails
                // the threshold instead of wrapping round.
                const int g = image[(row * kSize + column) * 3 + 1] - ZizuzTest::kDrawingBackground[1];
                if (g > 40) {
                    // Each pixel counts at its centre, weighted by its excess green. A single lit
                    // pixel at column 64, row 64 gives x = 64.5 * 7.5 = 483.75 and y = 64.5 *
                    // 4.21875 = 272.1.
                    sx += (column + 0.5) * g;
                    sy += (row + 0.5) * g;
                    weight += g;
                }
            }
        }
        // Avoids dividing by zero; x and y keep the caller's values.
        if (weight == 0.0) {
            return false;
        }
        x = static_cast<float>(sx / weight * 1920.0 / kSize);
        y = static_cast<float>(sy / weight * 1080.0 / kSize);
        return true;
    }

    // Whether a frame pixel within reach of the virtual-screen point is lit.
    static bool litNear(const ZizuzTest::DrawnImage& image, float x, float y, int reach) {
        // Truncates to the pixel holding the point: (480, 270) becomes column 64, row 64, and a
        // reach of 2 searches columns and rows 62 to 66.
        const int cx = static_cast<int>(x * kSize / 1920.0f);
        const int cy = static_cast<int>(y * kSize / 1080.0f);
        for (int row = cy - reach; row <= cy + reach; ++row) {
            for (int column = cx - reach; column <= cx + reach; ++column) {
                // Near an edge only the part of the square inside the frame is searched; a square
                // wholly outside finds nothing.
                if (row < 0 || column < 0 || row >= static_cast<int>(kSize) || column >= static_cast<int>(kSize)) {
                    continue;
                }
                const std::size_t p = (static_cast<std::size_t>(row) * kSize + static_cast<std::size_t>(column)) * 3;
                if (image[p + 1] - ZizuzTest::kDrawingBackground[1] > 40) {
                    return true;
                }
            }
        }
        return false;
    }

    ZizuzTools::SimpleParticlePrograms m_programs;
    Zizuz::PRendering::PTexture2D* m_texture = nullptr;
    std::unique_ptr<KX3App> m_app;
    // Declared after m_app, so default destruction also takes the field first.
    std::unique_ptr<FieldMap> m_field;
    CharWork* m_player = nullptr;
};

TEST_F(PickupPixels, AnApParticleRidesItsFlightToTheGauge) {
    PickupFlight* flight = m_field->addPickupFlight();
    ASSERT_NE(flight, nullptr);
    // Projected to (480, 270).
    flight->start(PickupFlight::kAP, 10, 0, 0, Vector3(-0.5f, 0.5f, 0.0f), Vector3(0.0f, 0.0f, 0.0f));
    // The flight moves first, then the particles step by the same 1/30 s, so the picture shows
    // both at the same moment.
    ASSERT_EQ(flight->update(1.0f / 30.0f), 0);
    screen().update(1.0f / 30.0f);
    const ZizuzTest::DrawnImage start = draw("pickup_ap_start");
    float x = 0.0f;
    float y = 0.0f;
    ASSERT_TRUE(litCentre(start, x, y)) << "the particle is drawn";
    // Within two frame pixels of the flight's point.
    EXPECT_NEAR(x, flight->getPosition().getX(), 2.0f * 1920.0f / kSize);
    // Frame pixels are not square on the virtual screen: two of them allow 8.4 down but 15 across.
    EXPECT_NEAR(y, flight->getPosition().getY(), 2.0f * 1080.0f / kSize);

    // The centre averages all lit pixels and could fall on a dark spot, so a lit pixel at the
    // point itself is required too.
    EXPECT_TRUE(litNear(start, flight->getPosition().getX(), flight->getPosition().getY(), 2));

    // Fly on until the next update grants it (within 30 pixels of the gauge).
    const Vector3 target(PickupFlight::kApTargetX, PickupFlight::kApTargetY, 0.0f);
    int frames = 0;
    // The distance is tested before each step, so the loop stops with the flight still alive to be
    // drawn. The cap of 600 frames, 20 s of flight, ends the loop if it never arrives.
    while (frames < 600 && length(flight->getPosition() - target) >= 30.0f) {
        ASSERT_EQ(flight->update(1.0f / 30.0f), 0);
        screen().update(1.0f / 30.0f);
        ++frames;
    }
    ASSERT_LT(frames, 600) << "the flight reaches the gauge";
    // A copy, taken while the flight exists; the field's update below deletes it, and the flight
    // pointer must not be used after that.
    const Vector3 last = flight->getPosition();
    const ZizuzTest::DrawnImage end = draw("pickup_ap_end");
    EXPECT_TRUE(litNear(end, last.getX(), last.getY(), 2)) << "the glow rides the flight to the end";
    // This last step goes through the field rather than the flight, since the field's own list is
    // what must end up empty.
    m_field->updatePickupFlights(1.0f / 30.0f);
    EXPECT_TRUE(m_field->getPickupFlights().isEmpty()) << "arrived and deleted";
}

}  // namespace
