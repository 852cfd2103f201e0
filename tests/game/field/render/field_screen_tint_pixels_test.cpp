// The scripts' screen tint as the player sees it on the Vulkan device
// (Mesa's software driver): its colour laid over the whole field frame by
// its alpha, set at once or eased, and nothing once its alpha is 0. The
// frames are written into the build folder as field_frame_tint_*.png.
#include <string>

#include "tests/game/field/render/field_layer_pixels_fixture.h"

namespace {

using namespace FieldPixelTest;

class FieldScreenTintPixels : public FieldLayerPixels {
protected:
    void SetUp() override {
        FieldLayerPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        installImage(WindowImages::kWhite, 2, 2, std::vector<std::uint8_t>(16, 255));
        // The entry's fade-in ends first.
        for (int n = 0; n < 80; ++n) {
            m_app.updateScreenFades(1.0f / 60.0f);
        }
        // A red box fills the field's view.
        ASSERT_NE(addBox("scene", Vector3(0.0f, 0.0f, -20.0f), 15.0f, kRed), nullptr);
    }
    // The tint as the screen-tint command moves it: towards the colour over
    // the time, at once for 0.
    void tint(const Vector4& colour, float time) { m_app.scriptScreen.tint.set(colour, time, 0); }
    static std::string describe(const Vector3& p) {
        return std::to_string(int(p.getX())) + "," + std::to_string(int(p.getY())) + "," +
               std::to_string(int(p.getZ()));
    }
};

TEST_F(FieldScreenTintPixels, TheTintCoversTheFrameByItsAlphaAtOnceAndEased) {
    const ZizuzTest::DrawnImage plain = renderField("tint_none");
    ASSERT_EQ(plain.size(), kWidth * kHeight * 3);
    ASSERT_TRUE(near(pixel(plain, 960, 540), kRed, 2.0f)) << describe(pixel(plain, 960, 540));

    // Half-transparent blue at once: every corner of the frame half red,
    // half blue.
    tint(Vector4(0.0f, 0.0f, 1.0f, 0.5f), 0.0f);
    const ZizuzTest::DrawnImage half = renderField("tint_half");
    const Vector4 purple(0.5f, 0.0f, 0.5f, 1.0f);
    for (const auto& p : {std::pair{8u, 8u}, std::pair{1911u, 8u}, std::pair{960u, 540u}, std::pair{8u, 1071u},
                          std::pair{1911u, 1071u}}) {
        EXPECT_TRUE(near(pixel(half, p.first, p.second), purple, 3.0f))
            << p.first << "," << p.second << ": " << describe(pixel(half, p.first, p.second));
    }

    // Eased out over a second: half way a quarter of the blue is left.
    tint(Vector4(0.0f, 0.0f, 1.0f, 0.0f), 1.0f);
    m_app.scriptScreen.update(0.5f);
    const ZizuzTest::DrawnImage easing = renderField("tint_easing");
    EXPECT_TRUE(near(pixel(easing, 960, 540), Vector4(0.75f, 0.0f, 0.25f, 1.0f), 3.0f))
        << describe(pixel(easing, 960, 540));

    // At its end the alpha is 0 and the frame is the scene's again.
    m_app.scriptScreen.update(0.5f);
    const ZizuzTest::DrawnImage cleared = renderField("tint_cleared");
    EXPECT_TRUE(near(pixel(cleared, 960, 540), kRed, 2.0f)) << describe(pixel(cleared, 960, 540));
}

}  // namespace
