// The communication event as the player sees it on the Vulkan device
// (Mesa's software driver): the selector standing in front of the field
// camera, drawn through the sprite renderer's 3D path with the field
// camera's projection, then the look marker's ring on a character's head.
// The image is missing here, so every piece shows the white default
// texture; the test tints the pieces apart. The frames are written into the
// build folder as commu_selector.png and commu_ring.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/cluster.h"
#include "engine/rendering/camera.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/commu/commu_event_manager.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/ui/ui_sprite.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"
#include "tests/support/png_writer.h"
#include "tools/cluster/model_kit.h"

namespace {

using DrawTest::Image;
using DrawTest::near;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Select = CommuEventManager::UIItem_CommuEventSelect;

constexpr float kFrame = 1.0f / 30.0f;
constexpr float kFov = 0.7853982f;

class CommuPixels : public DrawTest::SpriteVulkanFixture {
protected:
    void SetUp() override {
        SpriteVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ZizuzTest::ensureDaeTestsStarted();
        ZizuzTools::ModelKitOptions options;
        options.m_characterNodes = true;
        ASSERT_TRUE(ZizuzTools::buildModelKit(m_source, m_kit, options));
        m_app = std::make_unique<KX3App>();
        m_field = std::make_unique<FieldMap>(0, m_app.get());
        m_app->m_currentScene = m_field.get();
        installCommuEventManager();
        m_manager = static_cast<CommuEventManager*>(m_field->startCommuEvent());
        ASSERT_NE(m_manager, nullptr);
    }
    void TearDown() override {
        if (m_field != nullptr) {
            m_field->endCommuEvent();
            if (m_talker != nullptr) {
                m_field->releaseCharacter(m_talker);
            }
        }
        setCommuEventMaker(nullptr);
        if (m_app != nullptr) {
            m_app->m_currentScene = nullptr;
        }
        m_field.reset();
        m_app.reset();
        m_source.releaseContents();
        SpriteVulkanFixture::TearDown();
    }
    // The field camera and the renderer's camera at the eye, looking down -z.
    void lookFrom(const Vector3& eye) {
        const Matrix4 world = Matrix4::translation(eye);
        m_field->getCameraMngr().setView(world, Matrix4::identity());
        m_field->getCameraMngr().m_FOV = kFov;
        m_camera.m_projectionMatrix = Matrix4::perspective(kFov, 16.0f / 9.0f, 0.05f, 100.0f);
        m_camera.m_viewMatrix = Zizuz::PMatrix4x3(Zizuz::Math::inverse(world));
        m_renderer.setCamera(&m_camera, 0);
    }
    void save(const Image& image, const char* name) {
        const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
        const std::string path = std::string(folder != nullptr ? folder : ".") + "/" + name;
        EXPECT_TRUE(ZizuzTest::writeRgbPng(path, image.data(), DrawTest::kFrameWidth, DrawTest::kFrameHeight))
            << path;
    }

    Zizuz::PCluster m_source;
    ZizuzTools::ModelKit m_kit;
    std::unique_ptr<KX3App> m_app;
    std::unique_ptr<FieldMap> m_field;
    CommuEventManager* m_manager = nullptr;
    CharWork* m_talker = nullptr;
    Zizuz::PCamera m_camera;
};

TEST_F(CommuPixels, TheSelectorStandsInFrontOfTheCamera) {
    lookFrom(Vector3(0.0f, 0.0f, 0.0f));
    m_manager->startSelect(1, nullptr, 12.0f, 0.0f, 0.0f, 0);
    Select& selector = *m_manager->getSelector();
    for (int n = 0; n < 10 && selector.getState() != Select::kWaiting; ++n) {
        m_manager->update(kFrame);
    }
    ASSERT_EQ(selector.getState(), Select::kWaiting);
    // Red panel A, blue panel B, a white back plate with green digits.
    selector.getPanel(0)->colorTo(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0);
    selector.getPanel(1)->colorTo(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0);
    selector.getIcon(0)->colorTo(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    selector.getIcon(1)->colorTo(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0);
    selector.getTimer()->getGauge()->colorTo(1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0);
    selector.getTimer()->getTens()->colorTo(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0);
    selector.getTimer()->getOnes()->colorTo(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0);
    m_manager->update(0.0f);
    const Image image = drawFrame([&] { m_manager->render(); });
    ASSERT_EQ(image.size(), std::size_t{DrawTest::kFrameWidth} * DrawTest::kFrameHeight * 3);
    save(image, "commu_selector.png");
    // Panel A right of the centre, B left, both low; the plate top right
    // with its two digits (12: tens at 52, ones at 76 within the plate).
    EXPECT_TRUE(near(pixelAt(image, 960 + 528, 540 + 324), 255, 0, 0)) << "panel A";
    EXPECT_TRUE(near(pixelAt(image, 960 - 528, 540 + 324), 0, 0, 255)) << "panel B";
    EXPECT_TRUE(near(pixelAt(image, 960 + 432 + 240, 540 - 378 + 20), 255, 255, 255)) << "the plate's edge";
    EXPECT_TRUE(near(pixelAt(image, 960 + 432 + 100, 540 - 378 + 120), 0, 255, 0)) << "the digits";
    EXPECT_TRUE(near(pixelAt(image, 960, 540), 40, 40, 40)) << "nothing at the centre";
    EXPECT_TRUE(near(pixelAt(image, 960 - 432, 540 - 300), 40, 40, 40)) << "nothing top left";
}

TEST_F(CommuPixels, TheRingSitsOnTheHeadLookedAt) {
    m_talker = m_field->addCharacter(5);
    ASSERT_NE(m_talker, nullptr);
    ASSERT_TRUE(m_talker->createModel(&m_source, "kit", nullptr, 0));
    m_talker->findCharNodes();
    // The eye level with the head, 2 in front of it, looking around.
    lookFrom(Vector3(0.0f, 1.55f, 2.0f));
    m_field->getCameraMngr().setFlags(0x8);
    m_manager->startPick(m_talker, 30.0f, 0.0f, 2.0f);
    UIItem_CommuEventLookMarker& marker = *m_manager->getClosestPart()->getMarker();
    for (int n = 0; n < 20 && marker.getState() != UIItem_CommuEventLookMarker::kShrinking; ++n) {
        m_manager->update(kFrame);
    }
    ASSERT_EQ(marker.getState(), UIItem_CommuEventLookMarker::kShrinking);
    // Fully faded in, the ring not yet shrunk away.
    for (int n = 0; n < 9; ++n) {
        m_manager->update(kFrame);
    }
    ASSERT_GT(marker.getRing()->scale.current.getX(), 0.0001f);
    const Image image = drawFrame([&] { m_manager->render(); });
    ASSERT_EQ(image.size(), std::size_t{DrawTest::kFrameWidth} * DrawTest::kFrameHeight * 3);
    save(image, "commu_ring.png");
    // The head's point (0, 1.55, 0.17) is straight ahead: the screen centre.
    EXPECT_TRUE(near(pixelAt(image, 960, 540), 255, 255, 255, 16)) << "the ring over the head";
    EXPECT_TRUE(near(pixelAt(image, 960 + 500, 540), 40, 40, 40)) << "nothing beside it";
    EXPECT_TRUE(near(pixelAt(image, 960, 540 - 400), 40, 40, 40)) << "nothing above it";
}

}  // namespace
