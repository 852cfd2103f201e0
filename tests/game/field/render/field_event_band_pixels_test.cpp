// The event-scene band as the player sees it on the Vulkan device (Mesa's
// software driver): a scene script's fade command (kinds 6 and 106) eases the
// band of "I_WINDOW8" in along the screen's bottom with the black bars at the
// top and bottom edges, and out again; scenario flag 841 keeps the bars away
// and flag 789 turns the screen black. In the headset view the band's own
// taller strip lies on a plane just in front of the field camera, without
// bars. The frames are written into the build folder as
// field_frame_band_*.png.
#include <cmath>
#include <cstdint>
#include <string>

#include "tests/game/field/render/field_layer_pixels_fixture.h"

namespace {

using namespace FieldPixelTest;

constexpr float kEventBandDt = 1.0f / 60.0f;
constexpr std::uint32_t kWindow8 = 10;
constexpr std::uint32_t kWindow8B = 38;

class FieldEventBandPixels : public FieldLayerPixels {
protected:
    void SetUp() override {
        FieldLayerPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        installImage(WindowImages::kWhite, 2, 2, std::vector<std::uint8_t>(16, 255));
        const DemoTool::Picture band = DemoTool::windowImagePicture("I_WINDOW8");
        ASSERT_GT(band.width, 0u);
        installImage(kWindow8, band.width, band.height, band.rgba);
        m_headsetBand = DemoTool::windowImagePicture("I_WINDOW8B");
        ASSERT_GT(m_headsetBand.width, 0u);
        installImage(kWindow8B, m_headsetBand.width, m_headsetBand.height, m_headsetBand.rgba);
        for (int n = 0; n < 80; ++n) {
            m_app.updateScreenFades(kEventBandDt);  // the entry's fade-in ends first
        }
        ASSERT_NE(addBox("scene", Vector3(0.0f, 0.0f, -20.0f), 15.0f, kRed), nullptr);
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        m_thread.finish();
        FieldLayerPixels::TearDown();
    }
    void run(const std::string& name, const std::string& lines) {
        m_thread.finish();
        runScene(name, lines, m_script, m_thread);
    }
    static bool dark(const Vector3& p) { return p.getX() < 3.0f && p.getY() < 3.0f && p.getZ() < 3.0f; }
    static std::string describe(const Vector3& p) {
        return std::to_string(int(p.getX())) + "," + std::to_string(int(p.getY())) + "," +
               std::to_string(int(p.getZ()));
    }

    // The headset strip's texel over the red scene at the band's opacity.
    Vector4 overRed(std::uint32_t x, std::uint32_t y, float opacity) const {
        const std::uint8_t* texel = m_headsetBand.at(x, y);
        const float a = texel[3] / 255.0f * opacity;
        return Vector4((texel[0] / 255.0f) * a + (1.0f - a), (texel[1] / 255.0f) * a, (texel[2] / 255.0f) * a, 1.0f);
    }

    DemoTool::Picture m_headsetBand{0, 0};
    ScriptScn m_script;
    ScriptScnThread m_thread;
};

TEST_F(FieldEventBandPixels, AScriptsBandEasesInAlongTheBottomWithItsBarsAndOut) {
    const ZizuzTest::DrawnImage plain = renderField("band_none");
    ASSERT_EQ(plain.size(), kWidth * kHeight * 3);
    ASSERT_TRUE(near(pixel(plain, 960, 900), kRed, 2.0f));

    run("band", "  fade 6 500");
    stepWindows(15);
    const ZizuzTest::DrawnImage half = renderField("band_half");
    EXPECT_TRUE(near(pixel(half, 960, 16), Vector4(0.5f, 0.0f, 0.0f, 1.0f), 4.0f))
        << "the top bar at half: " << describe(pixel(half, 960, 16));
    EXPECT_TRUE(near(pixel(half, 960, 500), kRed, 2.0f)) << "the middle is the scene's";

    stepWindows(20);
    const ZizuzTest::DrawnImage full = renderField("band_full");
    EXPECT_TRUE(dark(pixel(full, 960, 16))) << describe(pixel(full, 960, 16));
    EXPECT_TRUE(dark(pixel(full, 100, 1070))) << "the bottom bar over the strip";
    EXPECT_TRUE(near(pixel(full, 960, 500), kRed, 2.0f));
    EXPECT_TRUE(near(pixel(full, 960, 830), kRed, 2.0f)) << "nothing above the strip";
    const Vector3 strip = pixel(full, 960, 950);
    EXPECT_GT(Zizuz::Math::length(strip - Vector3(255.0f, 0.0f, 0.0f)), 60.0f)
        << "the strip covers the bottom: " << describe(strip);
    EXPECT_FALSE(dark(strip)) << describe(strip);

    // Without the bars the strip stays and the edges are the scene's.
    m_app.setFlag(841);
    const ZizuzTest::DrawnImage bare = renderField("band_no_bars");
    EXPECT_TRUE(near(pixel(bare, 960, 16), kRed, 2.0f)) << describe(pixel(bare, 960, 16));
    EXPECT_TRUE(near(pixel(bare, 960, 950), Vector4(strip.getX() / 255.0f, strip.getY() / 255.0f,
                                                     strip.getZ() / 255.0f, 1.0f), 3.0f));
    m_app.resetFlag(841);

    m_app.setFlag(789);
    const ZizuzTest::DrawnImage black = renderField("band_black");
    for (const auto& p : {std::pair{8u, 8u}, std::pair{960u, 540u}, std::pair{1911u, 1071u}}) {
        EXPECT_TRUE(dark(pixel(black, p.first, p.second))) << p.first << "," << p.second;
    }
    m_app.resetFlag(789);

    // Kind 106 eases it out over its time: half way the bars are at half.
    run("unband", "  fade 106 500");
    stepWindows(15);
    const ZizuzTest::DrawnImage fading = renderField("band_fading");
    EXPECT_TRUE(near(pixel(fading, 960, 16), Vector4(0.5f, 0.0f, 0.0f, 1.0f), 4.0f))
        << describe(pixel(fading, 960, 16));
    stepWindows(20);
    const ZizuzTest::DrawnImage gone = renderField("band_gone");
    EXPECT_TRUE(near(pixel(gone, 960, 16), kRed, 2.0f));
    EXPECT_TRUE(near(pixel(gone, 960, 950), kRed, 2.0f));
}

// The field camera 10 units back on +z, looking down -z. Where a
// virtual-screen row py lands is worked out from the camera the frame drew
// with: the point 0.35 units along its view, (py - 523.8) x 0.44 / 1080
// units below its centre.
TEST_F(FieldEventBandPixels, InTheHeadsetTheBandsOwnStripLiesBeforeTheFieldCameraWithoutBars) {
    KX3CameraMngr& camera = m_field->getCameraMngr();
    ASSERT_NE(camera.m_localToWorldMatrix, nullptr);
    camera.m_localToWorldMatrix->setMatrix(
        fieldViewBasis(Vector3(0.0f, 0.0f, 10.0f), Vector3(0.0f, 0.0f, 0.0f), 1.0f, 0.0f));
    camera.updateFromTransform();
    ASSERT_FALSE(m_field->setVrMode(true)) << "no device to switch";
    ASSERT_TRUE(m_field->isVrMode());
    const ZizuzTest::DrawnImage plain = renderField("band_headset_none");
    ASSERT_EQ(plain.size(), kWidth * kHeight * 3);
    ASSERT_TRUE(near(pixel(plain, 960, 1040), kRed, 2.0f)) << describe(pixel(plain, 960, 1040));

    // In the camera's own space the point lies 0.35 along its view; the
    // projection is the one the frame drew with.
    const auto frameRow = [&](float py) {
        const Vector4 clip =
            camera.m_projectionMatrix * Vector4(0.0f, -(py - 523.8f) * 0.44f / 1080.0f, -0.35f, 1.0f);
        return 540.0f * (1.0f - clip.getY() / clip.getW());
    };
    const float top = frameRow(840.0f);
    const float perRow = (frameRow(1176.0f) - top) / 336.0f;
    ASSERT_GT(top, 900.0f);
    ASSERT_LT(top, 1040.0f) << "the strip's top edge in view";
    // The strip's picture row under a frame row: 17 texels down at its top.
    const auto pictureRow = [&](float row) { return static_cast<std::uint32_t>(17.0f + (row + 0.5f - top) / perRow); };
    const auto below = static_cast<std::uint32_t>(std::ceil(top)) + 6;
    const auto above = static_cast<std::uint32_t>(top) - 6;
    run("band_headset", "  fade 6 500");
    stepWindows(15);
    const ZizuzTest::DrawnImage half = renderField("band_headset_half");
    EXPECT_TRUE(near(pixel(half, 960, below), overRed(960, pictureRow(float(below)), 0.5f), 4.0f))
        << "the headset strip at half: " << describe(pixel(half, 960, below));

    stepWindows(20);
    const ZizuzTest::DrawnImage full = renderField("band_headset_full");
    for (const std::uint32_t row : {below, 1075u}) {
        EXPECT_TRUE(near(pixel(full, 960, row), overRed(960, pictureRow(float(row)), 1.0f), 4.0f))
            << "row " << row << " (no bar at the bottom): " << describe(pixel(full, 960, row));
    }
    EXPECT_TRUE(near(pixel(full, 960, above), kRed, 2.0f))
        << "the scene just above the strip's edge: " << describe(pixel(full, 960, above));
    EXPECT_TRUE(near(pixel(full, 960, 16), kRed, 2.0f)) << "no bar at the top: " << describe(pixel(full, 960, 16));

    // Blacked, the plane lies 0.5 units away and still covers the view.
    m_app.setFlag(789);
    const ZizuzTest::DrawnImage black = renderField("band_headset_black");
    for (const auto& p : {std::pair{8u, 8u}, std::pair{960u, 540u}, std::pair{1911u, 1071u}}) {
        EXPECT_TRUE(dark(pixel(black, p.first, p.second))) << p.first << "," << p.second;
    }
    m_app.resetFlag(789);
    m_field->setVrMode(false);
}

}  // namespace
