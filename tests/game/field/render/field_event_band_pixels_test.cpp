// The event-scene band as the player sees it on the Vulkan device (Mesa's
// software driver): a scene script's fade command (kinds 6 and 106) eases the
// band of "I_WINDOW8" in along the screen's bottom with the black bars at the
// top and bottom edges, and out again; scenario flag 841 keeps the bars away
// and flag 789 turns the screen black. The frames are written into the build
// folder as field_frame_band_*.png.
#include <cstdint>
#include <string>

#include "tests/game/field/render/field_layer_pixels_fixture.h"

namespace {

using namespace FieldPixelTest;

constexpr float kDt = 1.0f / 60.0f;
constexpr std::uint32_t kWindow8 = 10;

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
        for (int n = 0; n < 80; ++n) {
            m_app.updateScreenFades(kDt);  // the entry's fade-in ends first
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

}  // namespace
