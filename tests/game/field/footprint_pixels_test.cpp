// Footprints as the player sees them on the Vulkan device (Mesa's software
// driver): the controlled character steps sixteen times over a kind-8 floor
// on Bullet, the footprint effect written by tools/eff is drawn from above
// through the effect manager's draw lists with the generic shader. The
// frame is written into the build folder as footprints.png.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/rendering/camera.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/field/footstep_table.h"
#include "game/objects/collision_owner.h"
#include "game/objects/object_work.h"
#include "tests/game/app/services/physics_world_fixture.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"
#include "tests/support/png_writer.h"
#include "tests/test_folder.h"
#include "tools/eff/field_system_effects.h"

namespace {

using DrawTest::Image;
using DrawTest::near;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

constexpr std::uint16_t kPlayerId = 7;
// From above: x from -16 to 16 across, z from -9 to 9 down the frame.
constexpr float kHalfWidth = 16.0f;
constexpr float kHalfHeight = 9.0f;

class FootprintPixels : public DrawTest::SpriteVulkanFixture {
protected:
    void SetUp() override {
        SpriteVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_root = std::make_unique<TestSupport::ScratchRoot>("footprint_pixels");
        ASSERT_TRUE(EffTool::writeFieldSystemEffects("data/effects"));
        m_app = std::make_unique<KX3App>();
        ASSERT_EQ(m_app->getEffectMgr().create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        m_field = std::make_unique<FieldMap>(0, m_app.get());
        m_app->m_currentScene = m_field.get();
        // Looking straight down from 10 above the origin, screen up is -z.
        const Matrix4 eye = Matrix4::translation(Vector3(0.0f, 10.0f, 0.0f)) * Matrix4::rotationX(-1.5707964f);
        m_camera.m_projectionMatrix =
            Matrix4::orthographic(-kHalfWidth, kHalfWidth, -kHalfHeight, kHalfHeight, 0.5f, 100.0f);
        m_camera.m_viewMatrix = Zizuz::PMatrix4x3(Zizuz::Math::inverse(eye));
        m_renderer.setCamera(&m_camera, 0);
        m_app->getEffectMgr().setEffectCamera(&m_camera, false);
    }
    void TearDown() override {
        if (m_app != nullptr) {
            KX3EffectMgr& effects = m_app->getEffectMgr();
            effects.stopAllEffects(true);
            effects.update(0.0f);
            m_field->setPlayer(nullptr);
            m_field->getFootsteps().releaseForMap();
            m_app->m_currentScene = nullptr;
            m_field.reset();
            effects.setEffectCamera(nullptr, false);
            effects.destroy();
            m_app.reset();
        }
        m_root.reset();
        SpriteVulkanFixture::TearDown();
    }

    std::unique_ptr<TestSupport::ScratchRoot> m_root;
    std::unique_ptr<KX3App> m_app;
    std::unique_ptr<FieldMap> m_field;
    Zizuz::PCamera m_camera;
};

TEST_F(FootprintPixels, FourteenPrintsOnAKindEightFloorFromAbove) {
    GameAppTest::BulletBoxes boxes(*m_app);
    boxes.addBox(btVector3(0, -1, 0), btVector3(50, 1, 50), 2);
    boxes.world()->updateAabbs();
    const float zero[3] = {};
    const float one[3] = {1.0f, 1.0f, 1.0f};
    ObjectWork* floor = m_field->createMapObject("m_sand", "sand", ObjectWork::kFlagCollision, zero, zero, one);
    ASSERT_NE(floor, nullptr);
    auto* record = new CollisionOwner;
    record->m_param0 = 8;
    ASSERT_TRUE(floor->addNodeInfo(record));
    CharWork* player = m_field->addCharacter(kPlayerId);
    ASSERT_NE(player, nullptr);
    m_field->setPlayerChr(kPlayerId);
    m_field->setPlayer(player);
    FootstepTable& steps = m_field->getFootsteps();
    steps.loadForMap();
    ASSERT_NE(steps.getTrail(), nullptr);
    EXPECT_EQ(steps.getTrail()->getKind(), 8);
    CollisionOwner ground;
    ground.m_param0 = 8;
    player->m_groundObject = &ground;
    player->m_moveSpeed = 9.0f;
    // Sixteen steps 1.5 apart along x, walking along x (yaw 90 degrees).
    player->setRotation(Vector3(0.0f, 1.5707964f, 0.0f));
    for (int step = 0; step < 16; ++step) {
        player->setPosition(Vector3(-12.0f + 1.5f * static_cast<float>(step), 0.5f, 0.0f));
        (void)steps.playStep(player, step, 1 + (step & 1), 255, false, false, false);
    }
    player->m_groundObject = nullptr;
    KX3EffectMgr& effects = m_app->getEffectMgr();
    effects.update(1.0f / 30.0f);
    effects.collectDrawLists();
    const Image image = drawFrame([&] {
        for (std::uint32_t list = 0; list < kEffectDrawListCount; ++list) {
            effects.drawList(list);
        }
    });
    ASSERT_EQ(image.size(), std::size_t{DrawTest::kFrameWidth} * DrawTest::kFrameHeight * 3);
    const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
    const std::string path = std::string(folder != nullptr ? folder : ".") + "/footprints.png";
    EXPECT_TRUE(ZizuzTest::writeRgbPng(path, image.data(), DrawTest::kFrameWidth, DrawTest::kFrameHeight)) << path;
    // Each print sits 0.25 ahead of its step and 0.05 to the side; the
    // first two were ended by the 15th and 16th.
    const auto screenX = [](float x) { return (x + kHalfWidth) / (2.0f * kHalfWidth) * 1920.0f; };
    int lit = 0;
    for (int step = 0; step < 16; ++step) {
        const float x = -12.0f + 1.5f * static_cast<float>(step) + 0.25f;
        const bool shown = !near(pixelAt(image, screenX(x), 540.0f), 40, 40, 40, 12);
        EXPECT_EQ(shown, step >= 2) << "step " << step;
        lit += shown ? 1 : 0;
    }
    EXPECT_EQ(lit, 14);
    EXPECT_TRUE(near(pixelAt(image, 960.0f, 100.0f), 40, 40, 40, 12)) << "nothing off the path";
}

}  // namespace
