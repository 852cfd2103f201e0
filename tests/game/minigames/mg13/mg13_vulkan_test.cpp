// Mini-game 13's two inputs as a player sees them on the Vulkan device
// (Mesa's software driver), on a flat-colour sheet of the game's picture:
// the dial's two faces, its three fans (the whole half circle, the side
// zone and the centre zone, cut to the table's angles) and the needle at
// the angle its clock gives; the power ring's target ring and the moving
// ring at the scale of its progress. Each piece is found in its colour and
// each frame matches a golden picture; the frames are written into the
// build folder to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/app/kx3_app.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"
#include "game/minigames/mg13/mg13_data_table.h"
#include "game/minigames/mg13/mg13_widgets.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/draw/package_vulkan_fixture.h"
#include "tests/support/golden_image.h"
#include "tools/demo/demo_minigame_sheets.h"

namespace {

using DrawTest::Image;

constexpr float kFrame = 1.0f / 30.0f;
constexpr float kPi = 3.1415927f;
// Where the dial's centre lands in the test's view, and its pixel scale.
constexpr float kDialX = 960.0f;
constexpr float kDialY = 400.0f;

class Mg13Vulkan : public DrawTest::PackageVulkanFixture {
protected:
    Mg13Vulkan() : PackageVulkanFixture("mg13_vulkan", DrawTest::kScreenWidth, DrawTest::kScreenHeight) {}
    void SetUp() override {
        PackageVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_app = std::make_unique<KX3App>();
        m_app->getTextureMgr().setAssetLoader(m_loader);
        m_sheet = DemoTool::dialSheetPicture();
        writeTexturePackage("I_MG13_00", m_sheet);
        m_table.game.needleSpeed = 2.0f;
        m_table.game.centerAngle = 20.0f;
        m_table.game.sideAngle = 90.0f;
        m_table.game.ringSpeed = 0.6f;
        m_table.game.ringPower = 1.0f;
        m_table.game.ringLimitA = 1.6f;
        m_table.game.ringLimitB = 1.2f;
        m_table.game.ringLimitC = 0.9f;
        m_table.game.ringLimitD = 0.7f;
        m_table.game.ringScaleEnd = 0.5f;
        m_table.game.ringScaleStart = 2.0f;
        m_entry = m_app->getTextureMgr().loadTexture("I_MG13_00", nullptr, 0, -1);
    }
    void releaseLoaded() override {
        m_dial.reset();
        m_ring.reset();
        if (m_app != nullptr) {
            m_app->getTextureMgr().releaseAll();
        }
        m_entry = nullptr;
    }
    void TearDown() override {
        PackageVulkanFixture::TearDown();
        m_app.reset();
    }
    Zizuz::PRendering::PTexture2D* texture() const { return m_entry != nullptr ? m_entry->texture : nullptr; }
    bool near(const Image& image, float x, float y, std::uint32_t colour) const {
        const auto px = static_cast<std::uint32_t>(std::lround(x));
        const auto py = static_cast<std::uint32_t>(std::lround(y));
        return DrawTest::near(&image[(py * DrawTest::kScreenWidth + px) * 3], (colour >> 16) & 0xFF,
                              (colour >> 8) & 0xFF, colour & 0xFF, 8);
    }
    // The sheet's colour of a texel, without its alpha.
    std::uint32_t sheet(std::uint32_t u, std::uint32_t v) const {
        return DemoTool::sheetColourAt(m_sheet, u, v) & 0xFFFFFFu;
    }
    // The dial's plane stands in the scene beside the target; here it is
    // stood before the view instead, one texel to a pixel, y down. Without
    // a camera the fixture's view shrinks x to 0.2634 and y to 0.4643 about
    // the screen's centre; the plane's scale undoes that.
    static void faceTheView(Mg13::Roulette& dial) {
        const float sx = 2.0f / DrawTest::kScreenWidth / 0.2634f;
        const float sy = -2.0f / DrawTest::kScreenHeight / 0.4643f;
        const float matrix[16] = {sx,   0.0f, 0.0f, 0.0f, 0.0f, sy, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                                  0.0f, (kDialY - DrawTest::kScreenHeight / 2.0f) * sy, 0.0f, 1.0f};
        dial.standAt(matrix);
    }
    // A point of the dial at a distance from its centre, an angle from
    // straight up (positive to the right of the screen).
    static float atX(float distance, float angle) { return kDialX + distance * std::sin(angle); }
    static float atY(float distance, float angle) { return kDialY - distance * std::cos(angle); }

    std::unique_ptr<KX3App> m_app;
    DemoTool::Picture m_sheet{1, 1};
    Mg13::DataTable m_table;
    TextureEntry* m_entry = nullptr;
    std::unique_ptr<Mg13::Roulette> m_dial;
    std::unique_ptr<Mg13::PowerRing> m_ring;
};

TEST_F(Mg13Vulkan, TheDialShowsItsFansFacesAndNeedle) {
    ASSERT_NE(texture(), nullptr) << "the sheet loads by name";
    m_dial = std::make_unique<Mg13::Roulette>();
    Mg13::Roulette& dial = *m_dial;
    dial.build(texture(), m_table);
    dial.startDial(false);
    // Faded in, then the clock set where the needle stands 0.6 radians off
    // the centre.
    for (int n = 0; n < 10; ++n) {
        dial.updateDial(kFrame);
    }
    const float clock = std::acos(2.0f * (0.6f + kPi / 2.0f) / kPi - 1.0f) / m_table.game.needleSpeed;
    dial.time = clock;
    dial.updateDial(0.0f);
    ASSERT_NEAR(Mg13::Roulette::needleAngle(dial.needleSpeed, dial.time), 0.6f, 1e-4f);
    faceTheView(dial);
    dial.updateDial(0.0f);
    const Image image = drawFrame([&] { dial.drawDial(); });
    writeFrame("mg13_dial_frame", image);
    // The zones: the centre fan within 10 degrees of straight up, the side
    // fan to 45 degrees, the whole fan beyond, on both sides.
    for (const float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        EXPECT_TRUE(near(image, atX(190.0f, side * 0.05f), atY(190.0f, side * 0.05f), sheet(224, 100)))
            << "the centre zone";
        EXPECT_TRUE(near(image, atX(190.0f, side * 0.5f), atY(190.0f, side * 0.5f), sheet(672, 100)))
            << "the side zone";
        EXPECT_TRUE(near(image, atX(190.0f, side * 1.2f), atY(190.0f, side * 1.2f), sheet(1120, 100)))
            << "the rest of the half circle";
    }
    // The needle swung 0.6 radians to the left, over the zones: its tip up
    // to the left, its 73 pixels below the hub down to the right.
    const std::uint32_t needle = sheet(920, 500);
    EXPECT_TRUE(near(image, atX(120.0f, -0.6f), atY(120.0f, -0.6f), needle)) << "the tip over the fans";
    EXPECT_TRUE(near(image, atX(-50.0f, -0.6f), atY(-50.0f, -0.6f), needle)) << "the needle's tail, swung";
    EXPECT_FALSE(near(image, atX(-50.0f, 0.6f), atY(-50.0f, 0.6f), needle)) << "not swung the other way";
    EXPECT_FALSE(near(image, atX(-50.0f, 0.0f), atY(-50.0f, 0.0f), needle)) << "not standing straight";
    // The faces centred on the hub: face B below the hub line through face
    // A's clear glass, face A's cap on the hub, nothing below the square.
    EXPECT_TRUE(near(image, kDialX + 150.0f, kDialY + 150.0f, sheet(600, 600))) << "face B";
    EXPECT_TRUE(near(image, kDialX - 20.0f, kDialY + 20.0f, sheet(224, 672))) << "face A's hub cap";
    EXPECT_FALSE(near(image, kDialX, kDialY + 260.0f, sheet(600, 600))) << "no face 224 pixels too low";
    ZizuzTest::expectMatchesGolden(std::string(ZIZUZ_TEST_DATA_DIR) + "/golden", "mg13_dial",
                                   DrawTest::cropScreen(image, 660, 150, 600, 500), 600, 500, 2);
}

TEST_F(Mg13Vulkan, TheRingShrinksTowardsItsTargetRing) {
    ASSERT_NE(texture(), nullptr);
    m_ring = std::make_unique<Mg13::PowerRing>();
    Mg13::PowerRing& ring = *m_ring;
    ring.build(texture(), m_table);
    ring.startRing();
    // Progress 0.7: scale 2.0 + (0.5 - 2.0) x 0.7 = 0.95, fully shown.
    ring.progress = 0.7f;
    ring.updateRing(0.0f);
    ASSERT_NEAR(ring.scaleAt(ring.progress), 0.95f, 1e-5f);
    const Image image = drawFrame([&] { ring.draw(); });
    writeFrame("mg13_ring_frame", image);
    // Both rings centred at (1050, 860), 169 pixels to the target's edge;
    // the moving ring over it, cut to 0.95 of its size; the flash unseen.
    const std::uint32_t target = sheet(1400, 100);
    const std::uint32_t moving = sheet(1400, 400);
    EXPECT_TRUE(near(image, 1050.0f, 860.0f, moving)) << "the moving ring at the centre";
    EXPECT_TRUE(near(image, 1050.0f + 155.0f, 860.0f, moving)) << "inside 0.95 x 169";
    EXPECT_TRUE(near(image, 1050.0f + 164.0f, 860.0f, target)) << "the target ring beyond it";
    EXPECT_TRUE(near(image, 1050.0f, 860.0f - 164.0f, target));
    EXPECT_FALSE(near(image, 1050.0f + 175.0f, 860.0f, target)) << "nothing past the target's edge";
    // At progress 0.2 the ring is larger than the target and faded to a
    // third: the target no longer shows at its edge.
    ring.progress = 0.2f;
    ring.updateRing(0.0f);
    const Image larger = drawFrame([&] { ring.draw(); });
    writeFrame("mg13_ring_large_frame", larger);
    EXPECT_FALSE(near(larger, 1050.0f + 164.0f, 860.0f, target)) << "covered by the larger ring";
    EXPECT_FALSE(near(larger, 1050.0f + 164.0f, 860.0f, moving)) << "which shows at a third of its alpha";
    ZizuzTest::expectMatchesGolden(std::string(ZIZUZ_TEST_DATA_DIR) + "/golden", "mg13_ring",
                                   DrawTest::cropScreen(image, 850, 660, 400, 400), 400, 400, 2);
}

}  // namespace
