// The effect widget as a player sees it: its play drawn at once by the
// widget's render on the Vulkan device (Mesa's software driver), and
// nothing once the manager has given the play's work to another effect.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene/camera_perspective.h"
#include "engine/serialization/world_matrix.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/camera_functions.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/ui/ui_effect.h"
#include "tests/game/app/system_data.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"
#include "tests/support/png_writer.h"
#include "tests/test_folder.h"
#include "tools/eff/eff_writer.h"

namespace {

using DrawTest::Image;
using Zizuz::Math::Vector3;

// Renders a widget's play into an image and judges the result by single pixels, comparing the
// centre with the background grey. The fixture adds an app, an effect manager with the white
// texture, a camera and a one-sprite effect file to the Vulkan set-up of its base class. frame()
// draws just the widget, so a sprite in the image came through the widget's own render. The app
// and its manager have to be gone before the base class tears down.
class EffectWidgetVulkan : public DrawTest::SpriteVulkanFixture {
protected:
    void SetUp() override {
        m_scratch = std::make_unique<TestSupport::ScratchRoot>("ui_effect_vulkan");
        SpriteVulkanFixture::SetUp();
        // A failed ASSERT in the base set-up leaves only that function, so this one has to check
        // and return by itself. m_app then stays null, which TearDown tests before it touches the
        // manager.
        if (HasFatalFailure()) {
            return;
        }
        GameAppTest::startSystemDataReading();
        m_app = std::make_unique<KX3App>();
        ASSERT_EQ(effects().create(m_white), Zizuz::ZE_RESULT_NO_ERROR);
        createPerspectiveCamera(m_camera, &m_transform, &m_basis, Vector3(0, 0, 0), Vector3(0, 0, 4), 0.8f, 1.0f,
                                0.5f, 50.0f);
        // The camera keeps a pointer to m_transform, not a copy, so the matrix must live as long
        // as the camera is in use. TearDown takes the camera from the manager before either member
        // is destroyed.
        m_camera.m_localToWorldMatrix = &m_transform;
        effects().setEffectCamera(&m_camera, false);
        // One billboarded sprite over the manager's white texture.
        EffTool::EffectModel effect = EffTool::spriteEffect("I_UI_EFFECT_NONE");
        // The test updates with zero time only, so with this life the play cannot run out and ends
        // through stopEffect alone.
        effect.nodes[0].life = 600.0f;
        effect.nodes[0].nodeFlags = 0x5;
        std::filesystem::create_directories("data/effects/uitest");
        ASSERT_TRUE(EffTool::saveFile("data/effects/uitest/glow.eff", EffTool::writeEffect(effect, {})));
    }
    void TearDown() override {
        if (m_app != nullptr) {
            effects().stopAllEffects(true);
            effects().update(0.0f);
            effects().setEffectCamera(nullptr, false);
            effects().destroy();
            // The manager was created with the fixture's m_white texture, so the app is released
            // before the base class tears down.
            m_app.reset();
        }
        SpriteVulkanFixture::TearDown();
        m_scratch.reset();
    }
    KX3EffectMgr& effects() { return m_app->getEffectMgr(); }
    Image frame(UIItem_Effect& widget, const char* name) {
        const Image image = drawFrame([&] {
            m_renderer.setCamera(&m_camera, 0);
            widget.render();
        });
        // Without the environment variable the picture goes to the current folder.
        const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
        const std::string path = std::string(folder != nullptr ? folder : ".") + "/ui_effect_" + name + ".png";
        // An empty image skips the write and passes here; the test checks for an empty image
        // itself.
        EXPECT_TRUE(image.empty() || ZizuzTest::writeRgbPng(path, image.data(), DrawTest::kFrameWidth,
                                                            DrawTest::kFrameHeight))
            << path;
        return image;
    }

    std::unique_ptr<TestSupport::ScratchRoot> m_scratch;
    std::unique_ptr<KX3App> m_app;
    Zizuz::PCameraPerspective m_camera;
    Zizuz::PWorldMatrix m_transform;
    Zizuz::Math::Matrix4 m_basis;
};

TEST_F(EffectWidgetVulkan, TheWidgetDrawsItsPlayAndNothingOnceTheWorkIsReused) {
    UIItem_Effect widget;
    ASSERT_TRUE(widget.loadEffect("uitest/glow.eff"));
    widget.play(-1, nullptr, 0);
    EffectPlayWork* held = widget.getPlay();
    ASSERT_NE(held, nullptr);
    // Neither of these updates adds time; they bring the manager and then the widget up to date
    // before the frame is drawn.
    effects().update(0.0f);
    (void)widget.update(0.0f);
    const Image playing = frame(widget, "playing");
    ASSERT_FALSE(playing.empty());
    const std::uint8_t* centre = pixelAt(playing, 960, 540);
    // No exact sprite colour is expected, just one that is clearly not the background's 0x30 grey,
    // which the corner pixel confirms.
    EXPECT_FALSE(DrawTest::near(centre, 0x30, 0x30, 0x30, 24))
        << "the sprite at the centre: " << int(centre[0]) << "," << int(centre[1]) << "," << int(centre[2]);
    EXPECT_TRUE(DrawTest::near(pixelAt(playing, 8, 8), 0x30, 0x30, 0x30, 24)) << "background in the corner";

    // The play ends; the manager starts another effect, drawn only at once
    // too, in the same work and at the same place.
    effects().stopEffect(held, true);
    effects().update(0.0f);
    // It uses the widget's own file and the same drawing flag, so the sprite would appear in the
    // second image if the widget went by the work's address and ignored its serial.
    EffectPlayWork* other = effects().playEffect(nullptr, nullptr, nullptr, nullptr, nullptr, widget.getEffectFile(),
                                                 0, nullptr, nullptr, nullptr, EffectPlayWork::kImmediateOnly, 0, 0.0f);
    ASSERT_EQ(other, held) << "the freed work is handed out again";
    effects().update(0.0f);
    const Image reused = frame(widget, "reused");
    ASSERT_FALSE(reused.empty());
    EXPECT_TRUE(DrawTest::near(pixelAt(reused, 960, 540), 0x30, 0x30, 0x30, 24))
        << "the widget does not draw the other effect";
}

}  // namespace
