// The communication event as the player sees it on the Vulkan device
// (Mesa's software driver): the selector standing in front of the field
// camera, drawn through the sprite renderer's 3D path with the field
// camera's projection, then the look marker's ring on a character's head
// and the flash of its effect once the ring has shrunk.
// "I_MG_COMMU" is a fixture of flat colours in the texel rectangles the
// scene draws from (the top rows of the panels and the plate in a second
// colour, so that a flipped or shifted cell shows). The frames are written
// into the build folder as commu_selector.png and commu_ring.png.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/cluster.h"
#include "engine/rendering/camera.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/commu/commu_event_manager.h"
#include "game/draw/texture_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/ui/ui_sprite.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tests/support/png_writer.h"
#include "tools/cluster/model_kit.h"
#include "tools/demo/demo_images.h"
#include "tools/eff/field_system_effects.h"

namespace {

using DrawTest::Image;
using DrawTest::near;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Select = CommuEventManager::UIItem_CommuEventSelect;

constexpr float kFrame = 1.0f / 30.0f;
constexpr float kFov = 0.7853982f;

// The fixture's colours (0xAARRGGBB).
constexpr std::uint32_t kPanelA = 0xFFE02020u;
constexpr std::uint32_t kPanelB = 0xFF2020E0u;
constexpr std::uint32_t kPlate = 0xFFE0E0E0u;
constexpr std::uint32_t kGauge = 0xFFE0E000u;
constexpr std::uint32_t kRing = 0xFF00E0E0u;
constexpr std::uint32_t kMarker = 0xFFFF00FFu;
// Marked rows over the top of the panels and the plate.
constexpr std::uint32_t kMarkerRows = 32;
constexpr std::uint32_t digitColour(std::uint32_t digit) { return 0xFF00C000u | (digit * 24u); }

DemoTool::Picture commuImage() {
    DemoTool::Picture picture(2048, 2048);
    picture.fill(0x00000000u);
    const auto rect = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1, std::uint32_t colour,
                          bool marked) {
        for (std::uint32_t y = y0; y < y1; ++y) {
            for (std::uint32_t x = x0; x < x1; ++x) {
                picture.set(x, y, marked && y < y0 + kMarkerRows ? kMarker : colour);
            }
        }
    };
    rect(768, 1536, 1280, 1792, kPanelA, true);
    rect(768, 1792, 1280, 2048, kPanelB, true);
    rect(1280, 1536, 1536, 1792, kPlate, true);
    // The plate's window, where the gauge drawn before it shows through.
    rect(1280, 1536 + 53, 1536, 1536 + 189, 0x00000000u, false);
    rect(1536, 1594, 1792, 1730, kGauge, false);
    for (std::uint32_t d = 0; d < 10; ++d) {
        const std::uint32_t u = 1280 + 128 * (d % 5);
        const std::uint32_t v = 1792 + 128 * (d / 5);
        rect(u, v, u + 128, v + 128, digitColour(d), false);
    }
    rect(72, 52, 937, 917, kRing, false);
    return picture;
}

// The help page: left and right halves in colours of their own under marked
// top rows, so that a flip or a shift shows.
constexpr std::uint32_t kHelpLeft = 0xFFE08020u;
constexpr std::uint32_t kHelpRight = 0xFF20A060u;

DemoTool::Picture helpImage(std::uint32_t left, std::uint32_t right) {
    DemoTool::Picture picture(2048, 1024);
    for (std::uint32_t y = 0; y < 1024; ++y) {
        for (std::uint32_t x = 0; x < 2048; ++x) {
            picture.set(x, y, y < kMarkerRows ? kMarker : (x < 1024 ? left : right));
        }
    }
    return picture;
}

bool nearColour(const std::uint8_t* pixel, std::uint32_t colour, int tolerance = 8) {
    return near(pixel, static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                static_cast<std::uint8_t>(colour), tolerance);
}

class CommuPixels : public DrawTest::PackageVulkanFixture {
protected:
    CommuPixels() : PackageVulkanFixture("commu_pixels") {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        writeTexturePackage("I_MG_COMMU", commuImage());
        writeTexturePackage("I_VIS_3204", helpImage(kHelpLeft, kHelpRight));
        ZizuzTest::ensureDaeTestsStarted();
        ZizuzTools::ModelKitOptions options;
        options.m_characterNodes = true;
        ASSERT_TRUE(ZizuzTools::buildModelKit(m_source, m_kit, options));
        m_app = std::make_unique<KX3App>();
        m_app->getTextureMgr().setAssetLoader(m_loader);
        m_field = std::make_unique<FieldMap>(0, m_app.get());
        m_app->m_currentScene = m_field.get();
        installCommuEventManager();
        m_manager = static_cast<CommuEventManager*>(m_field->startCommuEvent());
        ASSERT_NE(m_manager, nullptr);
    }
    // The image goes back to the loader before the loader goes.
    void releaseLoaded() override {
        if (m_field != nullptr) {
            m_field->endCommuEvent();
            if (m_effects) {
                KX3EffectMgr& effects = m_app->getEffectMgr();
                effects.stopAllEffects(true);
                effects.update(0.0f);
                effects.setEffectCamera(nullptr, false);
                effects.destroy();
            }
            if (m_talker != nullptr) {
                m_field->releaseCharacter(m_talker);
                m_talker = nullptr;
            }
        }
        setCommuEventMaker(nullptr);
        if (m_app != nullptr) {
            m_app->m_currentScene = nullptr;
        }
        m_field.reset();
        m_app.reset();
    }
    void TearDown() override {
        PackageVulkanFixture::TearDown();
        m_source.releaseContents();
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
    // A texel of the help page as the screen shows it: the page sits at
    // (370, 75) of the 1920 x 1080 screen, whose centre is on the view axis,
    // and a texel is 0.7/540 units two units away (the frame's 45-degree
    // view makes that 0.845 of a pixel).
    const std::uint8_t* helpTexel(const Image& image, float u, float v) const {
        const float shown = 0.7f / (2.0f * std::tan(kFov / 2.0f));
        return pixelAt(image, 960.0f + (370.0f + u - 960.0f) * shown, 540.0f + (75.0f + v - 540.0f) * shown);
    }
    // Opened and stepped until it waits for its button.
    void openHelpAndWait() {
        CommuEventManager::Help* help = m_manager->getHelp();
        ASSERT_NE(help, nullptr);
        m_manager->openHelp();
        for (int n = 0; n < 30 && help->getState() != CommuEventManager::Help::kWaiting; ++n) {
            m_manager->update(kFrame);
        }
        ASSERT_EQ(help->getState(), CommuEventManager::Help::kWaiting);
    }
    void save(const Image& image, const char* name) {
        const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
        const std::string path = std::string(folder != nullptr ? folder : ".") + "/" + name;
        EXPECT_TRUE(ZizuzTest::writeRgbPng(path, image.data(), DrawTest::kFrameWidth, DrawTest::kFrameHeight))
            << path;
    }

    // The event again with the real effect manager over the white texture,
    // the field's system effects written by tools/eff where it loads them,
    // and the field camera as the effects' draw camera.
    void restartWithEffects() {
        m_field->endCommuEvent();
        ASSERT_TRUE(EffTool::writeFieldSystemEffects("data/effects"));
        ASSERT_EQ(m_app->getEffectMgr().create(m_white), Zizuz::ZE_RESULT_NO_ERROR);
        m_effects = true;
        m_field->setEffectDrawCamera();
        m_manager = static_cast<CommuEventManager*>(m_field->startCommuEvent());
        ASSERT_NE(m_manager, nullptr);
    }
    // A talker with the character kit's model and nodes, the eye level with
    // its head and 2 in front of it.
    void addTalkerLookedAt() {
        m_talker = m_field->addCharacter(5);
        ASSERT_NE(m_talker, nullptr);
        ASSERT_TRUE(m_talker->createModel(&m_source, "kit", nullptr, 0));
        m_talker->findCharNodes();
        lookFrom(Vector3(0.0f, 1.55f, 2.0f));
    }
    // One field frame of the scene and the effects.
    void frame() {
        m_manager->update(kFrame);
        m_app->getEffectMgr().update(kFrame);
    }

    Zizuz::PCluster m_source;
    ZizuzTools::ModelKit m_kit;
    bool m_effects = false;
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
    ASSERT_NE(m_manager->getImage(), nullptr) << "the fixture image was loaded";
    // The button icons come from the icon sheets: out of the way here.
    selector.getIcon(0)->colorTo(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    selector.getIcon(1)->colorTo(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0);
    m_manager->update(0.0f);
    const Image image = drawFrame([&] { m_manager->render(); });
    ASSERT_EQ(image.size(), std::size_t{DrawTest::kFrameWidth} * DrawTest::kFrameHeight * 3);
    save(image, "commu_selector.png");
    // Panel A right of the centre, B left, both low, each with its marked
    // top rows first (centres at (960 +- 528, 864), 256 high).
    EXPECT_TRUE(nearColour(pixelAt(image, 960 + 528, 540 + 324), kPanelA)) << "panel A";
    EXPECT_TRUE(nearColour(pixelAt(image, 960 + 528, 540 + 324 - 128 + 12), kMarker)) << "panel A's top rows";
    EXPECT_TRUE(nearColour(pixelAt(image, 960 - 528, 540 + 324), kPanelB)) << "panel B";
    EXPECT_TRUE(nearColour(pixelAt(image, 960 - 528, 540 + 324 - 128 + 12), kMarker)) << "panel B's top rows";
    EXPECT_TRUE(nearColour(pixelAt(image, 960 - 528, 540 + 324 + 110), kPanelB)) << "panel B's bottom rows";
    // The plate top right (from (1392, 162)) with its marked top rows, the
    // full gauge in its window (53 to 189 within it) and the two digits of
    // 12 over them (tens at 52, ones at 76 within the plate).
    const float plateX = 960 + 432;
    const float plateY = 540 - 378;
    EXPECT_TRUE(nearColour(pixelAt(image, plateX + 240, plateY + 12), kMarker)) << "the plate's top rows";
    EXPECT_TRUE(nearColour(pixelAt(image, plateX + 240, plateY + 40), kPlate)) << "the plate";
    EXPECT_TRUE(nearColour(pixelAt(image, plateX + 240, plateY + 220), kPlate)) << "the plate below its window";
    EXPECT_TRUE(nearColour(pixelAt(image, plateX + 230, plateY + 70), kGauge)) << "the full gauge's top";
    EXPECT_TRUE(nearColour(pixelAt(image, plateX + 230, plateY + 170), kGauge)) << "the full gauge's bottom";
    EXPECT_TRUE(nearColour(pixelAt(image, plateX + 62, plateY + 120), digitColour(1))) << "the tens digit";
    EXPECT_TRUE(nearColour(pixelAt(image, plateX + 150, plateY + 120), digitColour(2))) << "the ones digit";
    EXPECT_TRUE(near(pixelAt(image, 960, 540), 40, 40, 40)) << "nothing at the centre";
    EXPECT_TRUE(near(pixelAt(image, 960 - 432, 540 - 300), 40, 40, 40)) << "nothing top left";

    // Half the time gone: the gauge's lower half over the plate (from 121
    // to 189 within it), and 6 alone, centred at 64.
    for (int n = 0; n < 180; ++n) {
        m_manager->update(kFrame);
    }
    ASSERT_EQ(selector.getState(), Select::kWaiting);
    const Image half = drawFrame([&] { m_manager->render(); });
    ASSERT_EQ(half.size(), image.size());
    save(half, "commu_selector_half.png");
    EXPECT_TRUE(nearColour(pixelAt(half, plateX + 230, plateY + 170), kGauge)) << "the gauge's lower half";
    EXPECT_TRUE(near(pixelAt(half, plateX + 230, plateY + 90), 40, 40, 40)) << "the window above the gauge";
    EXPECT_TRUE(nearColour(pixelAt(half, plateX + 128, plateY + 100), digitColour(6))) << "the one digit";
    EXPECT_FALSE(nearColour(pixelAt(half, plateX + 56, plateY + 100), digitColour(1))) << "no tens digit";
}

// The expected answer flashes the select effect over the chosen panel,
// drawn at once by the effect widget through the real effect manager; an
// answer not expected chooses its panel without a flash.
TEST_F(CommuPixels, TheExpectedAnswerFlashesOverItsPanel) {
    lookFrom(Vector3(0.0f, 0.0f, 0.0f));
    restartWithEffects();
    ASSERT_FALSE(HasFatalFailure());
    const struct {
        const char* what;
        std::uint8_t expected;
        std::uint32_t button;  // 2 confirms (panel A), 1 cancels (panel B)
        float panelX;
        bool flash;
    } cases[] = {
        {"panel A expected and chosen", 1, 2, 960 + 528, true},
        {"panel B chosen, A expected", 1, 1, 960 - 528, false},
        {"panel B expected and chosen", 2, 1, 960 - 528, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_manager->startSelect(c.expected, nullptr, 12.0f, 0.0f, 0.0f, 0);
        Select& selector = *m_manager->getSelector();
        for (int n = 0; n < 10 && selector.getState() != Select::kWaiting; ++n) {
            frame();
        }
        ASSERT_EQ(selector.getState(), Select::kWaiting);
        selector.getIcon(0)->colorTo(1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
        selector.getIcon(1)->colorTo(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0);
        m_app->setActionHoldFrames(c.button, 1);
        frame();
        frame();
        ASSERT_EQ(selector.getState(), Select::kDecided);
        const Image image = drawFrame([&] { m_manager->render(); });
        ASSERT_EQ(image.size(), std::size_t{DrawTest::kFrameWidth} * DrawTest::kFrameHeight * 3);
        save(image, c.flash ? "commu_flash.png" : "commu_no_flash.png");
        // The flash is the white sprite of the effect, 540 pixels square on
        // the panel's centre: it reaches above the panel (whose top is at
        // 736), and only over the chosen one.
        const float otherX = 1920.0f - c.panelX;
        const std::uint8_t* above = pixelAt(image, c.panelX, 660);
        if (c.flash) {
            EXPECT_TRUE(near(above, 255, 255, 255, 24))
                << "the flash above the panel: " << int(above[0]) << "," << int(above[1]) << "," << int(above[2]);
            EXPECT_TRUE(near(pixelAt(image, c.panelX, 864), 255, 255, 255, 24)) << "the flash over the panel";
        } else {
            EXPECT_TRUE(near(above, 40, 40, 40)) << "no flash above the chosen panel";
        }
        EXPECT_TRUE(near(pixelAt(image, otherX, 660), 40, 40, 40)) << "no flash above the other panel";
        for (int n = 0; n < 300 && m_manager->getSelectResult() == 0; ++n) {
            frame();
        }
        ASSERT_NE(m_manager->getSelectResult(), 0);
        m_app->getEffectMgr().stopAllEffects(true);
        m_app->getEffectMgr().update(0.0f);
    }
}

TEST_F(CommuPixels, TheHelpPageStandsInFrontOfTheCameraOnceOpened) {
    lookFrom(Vector3(0.0f, 0.0f, 0.0f));
    ASSERT_NE(m_manager->getHelp(), nullptr) << "the help image was found";
    const Image closed = drawFrame([&] { m_manager->render(); });
    EXPECT_TRUE(near(helpTexel(closed, 512, 512), 40, 40, 40)) << "nothing before it opens";

    openHelpAndWait();
    if (HasFatalFailure()) {
        return;
    }
    const Image image = drawFrame([&] { m_manager->render(); });
    ASSERT_EQ(image.size(), std::size_t{DrawTest::kFrameWidth} * DrawTest::kFrameHeight * 3);
    save(image, "commu_help.png");
    EXPECT_TRUE(nearColour(helpTexel(image, 512, 512), kHelpLeft)) << "the page's left half";
    EXPECT_TRUE(nearColour(helpTexel(image, 1536, 512), kHelpRight)) << "its right half";
    EXPECT_TRUE(nearColour(helpTexel(image, 512, 12), kMarker)) << "its marked top rows above";
    EXPECT_TRUE(nearColour(helpTexel(image, 1536, 1000), kHelpRight)) << "its bottom rows below";
    EXPECT_TRUE(near(pixelAt(image, 200, 540), 40, 40, 40)) << "nothing left of the page";
    EXPECT_TRUE(near(pixelAt(image, 960, 60), 40, 40, 40)) << "nothing above it";
}

// The other button layout shows its own page, "I_VIS_3204_X" (here the
// halves swapped), in the same place.
TEST_F(CommuPixels, TheOtherButtonLayoutShowsItsOwnHelpPage) {
    writeTexturePackage("I_VIS_3204_X", helpImage(kHelpRight, kHelpLeft));
    m_field->endCommuEvent();
    m_app->setButtonLayout(1);
    m_manager = static_cast<CommuEventManager*>(m_field->startCommuEvent());
    ASSERT_NE(m_manager, nullptr);
    ASSERT_NE(m_manager->getHelp(), nullptr) << "the other page was found";
    lookFrom(Vector3(0.0f, 0.0f, 0.0f));
    openHelpAndWait();
    if (HasFatalFailure()) {
        return;
    }
    const Image image = drawFrame([&] { m_manager->render(); });
    ASSERT_EQ(image.size(), std::size_t{DrawTest::kFrameWidth} * DrawTest::kFrameHeight * 3);
    save(image, "commu_help_other_layout.png");
    EXPECT_TRUE(nearColour(helpTexel(image, 512, 512), kHelpRight)) << "the other page's left half";
    EXPECT_TRUE(nearColour(helpTexel(image, 1536, 512), kHelpLeft)) << "its right half";
    EXPECT_TRUE(nearColour(helpTexel(image, 512, 12), kMarker)) << "its marked top rows";
}

TEST_F(CommuPixels, TheRingSitsOnTheHeadLookedAt) {
    addTalkerLookedAt();
    ASSERT_FALSE(HasFatalFailure());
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
    ASSERT_GT(marker.getRing()->getScaleValue().current.getX(), 0.0001f);
    const Image image = drawFrame([&] { m_manager->render(); });
    ASSERT_EQ(image.size(), std::size_t{DrawTest::kFrameWidth} * DrawTest::kFrameHeight * 3);
    save(image, "commu_ring.png");
    // The head's point (0, 1.55, 0.17) is straight ahead: the screen centre.
    EXPECT_TRUE(nearColour(pixelAt(image, 960, 540), kRing, 16)) << "the ring over the head";
    EXPECT_TRUE(near(pixelAt(image, 960 + 500, 540), 40, 40, 40)) << "nothing beside it";
    EXPECT_TRUE(near(pixelAt(image, 960, 540 - 400), 40, 40, 40)) << "nothing above it";
}

// Once the ring has shrunk onto the head, the marker plays its confirm
// effect ("minigame/mini_commu_0.eff", a white flash as tools/eff writes
// it) through the effect widget and the real effect manager, at the marked
// point and facing the eye: white over the head where the ring was cyan.
TEST_F(CommuPixels, TheShrunkRingFlashesItsEffectOnTheHead) {
    addTalkerLookedAt();
    ASSERT_FALSE(HasFatalFailure());
    restartWithEffects();
    ASSERT_FALSE(HasFatalFailure());
    m_field->getCameraMngr().setFlags(0x8);
    m_manager->startPick(m_talker, 30.0f, 0.0f, 0.5f);
    UIItem_CommuEventLookMarker& marker = *m_manager->getClosestPart()->getMarker();
    const Image before = drawFrame([&] { m_manager->render(); });
    ASSERT_EQ(before.size(), std::size_t{DrawTest::kFrameWidth} * DrawTest::kFrameHeight * 3);
    EXPECT_TRUE(near(pixelAt(before, 960, 540), 40, 40, 40)) << "no flash before the gaze holds";
    for (int n = 0; n < 120 && marker.getState() != UIItem_CommuEventLookMarker::kConfirmEffect; ++n) {
        frame();
    }
    ASSERT_EQ(marker.getState(), UIItem_CommuEventLookMarker::kConfirmEffect);
    frame();
    const Image image = drawFrame([&] { m_manager->render(); });
    ASSERT_EQ(image.size(), before.size());
    save(image, "commu_ring_effect.png");
    const std::uint8_t* centre = pixelAt(image, 960, 540);
    EXPECT_TRUE(near(centre, 255, 255, 255, 24))
        << "the flash over the head: " << int(centre[0]) << "," << int(centre[1]) << "," << int(centre[2]);
    // The effect widget's own scale (0.08, not inherited from the shrunk
    // ring) makes the flash about 56 pixels square.
    for (const float d : {-16.0f, 16.0f}) {
        EXPECT_TRUE(near(pixelAt(image, 960 + d, 540), 255, 255, 255, 24)) << "inside the flash at dx " << d;
        EXPECT_TRUE(near(pixelAt(image, 960, 540 + d), 255, 255, 255, 24)) << "inside the flash at dy " << d;
    }
    for (const float d : {-48.0f, 48.0f}) {
        EXPECT_TRUE(near(pixelAt(image, 960 + d, 540), 40, 40, 40)) << "outside the flash at dx " << d;
        EXPECT_TRUE(near(pixelAt(image, 960, 540 + d), 40, 40, 40)) << "outside the flash at dy " << d;
    }
}

}  // namespace
