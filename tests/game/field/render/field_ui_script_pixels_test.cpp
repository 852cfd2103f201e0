// The field's two chains of UI scripts as the player sees them on the Vulkan
// device (Mesa's software driver): the widgets of `uiScriptChain` draw in the
// field's lower 2D layer (gone while the minimap fills the screen), those of
// `uiScriptChain0` in the UI-script layer above it, and only chain 0's
// widgets run their 3D pass, once a frame before the 2D layers. The frames
// are written into the build folder as field_frame_ui_scripts_*.png.
#include <cstdint>
#include <vector>

#include "game/field/field_ui_script_chain.h"
#include "game/ui/ui_script.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/field/render/field_layer_pixels_fixture.h"

namespace {

using namespace FieldPixelTest;

// A flat quad that counts its 3D passes.
class CountingSprite : public UIItem_Sprite {
public:
    void render3D() override { ++m_passes; }
    int m_passes = 0;
};

class FieldUiScriptPixels : public FieldLayerPixels {
protected:
    void SetUp() override {
        FieldLayerPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        settleUiScriptStep();
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        m_field->m_uiScriptChain0 = nullptr;
        m_field->m_uiScriptChain = m_chainBefore;
        setUiScriptChainRender(nullptr);
        FieldLayerPixels::TearDown();
    }
    // A 200-pixel square of the colour centred at (x, 540) in its own script.
    CountingSprite* square(UIScript& script, float x, const Vector4& colour) {
        const std::vector<std::uint8_t> rgba = {static_cast<std::uint8_t>(colour.getX() * 255.0f),
                                                static_cast<std::uint8_t>(colour.getY() * 255.0f),
                                                static_cast<std::uint8_t>(colour.getZ() * 255.0f), 255};
        std::vector<std::uint8_t> texels;
        for (int n = 0; n < 4; ++n) {
            texels.insert(texels.end(), rgba.begin(), rgba.end());
        }
        auto* item = new CountingSprite;
        if (!item->init(nullptr, -100, -100, 100, 100, 0, 0, 2, 2, makeTexture(2, 2, texels))) {
            delete item;
            ADD_FAILURE() << "no sprite";
            return nullptr;
        }
        item->moveTo(x, 540.0f, 0.0f, 0);
        item->fadeTo(1.0f, 0.0f, 0);
        if (!script.setItem(0, item, 0, -1)) {
            delete item;
            return nullptr;
        }
        script.update(0.0f);
        return item;
    }

    UIScript* m_chainBefore = nullptr;
};

TEST_F(FieldUiScriptPixels, ChainZeroDrawsAboveTheFieldsChainAndAloneRunsItsThreeDPass) {
    UIScript lower(1, "lower");
    UIScript upper(1, "upper");
    const Vector4 kGreen(0.0f, 1.0f, 0.0f, 1.0f);
    CountingSprite* red = square(lower, 800.0f, kRed);
    CountingSprite* green = square(upper, 900.0f, kGreen);
    ASSERT_NE(red, nullptr);
    ASSERT_NE(green, nullptr);
    // The field's own script (empty) stays at the end of its chain.
    m_chainBefore = m_field->m_uiScriptChain;
    lower.m_next = m_chainBefore;
    m_field->m_uiScriptChain = &lower;
    m_field->m_uiScriptChain0 = &upper;

    const ZizuzTest::DrawnImage both = renderField("ui_scripts");
    ASSERT_EQ(both.size(), kWidth * kHeight * 3);
    EXPECT_TRUE(near(pixel(both, 750, 540), kRed, 4.0f)) << "the field chain's square alone";
    EXPECT_TRUE(near(pixel(both, 850, 540), kGreen, 4.0f)) << "chain 0 covers where both draw";
    EXPECT_TRUE(near(pixel(both, 950, 540), kGreen, 4.0f)) << "chain 0's square alone";
    EXPECT_TRUE(near(pixel(both, 600, 540), kBlack, 4.0f)) << "nothing outside the squares";
    EXPECT_EQ(green->m_passes, 1) << "chain 0's 3D pass, once in the frame";
    EXPECT_EQ(red->m_passes, 0) << "the field chain has no 3D pass";

    // The full-screen minimap takes the field chain's layer away, not chain 0.
    m_field->getRenderState().minimapFullScreen = 1;
    const ZizuzTest::DrawnImage mapShown = renderField("ui_scripts_full_map");
    m_field->getRenderState().minimapFullScreen = 0;
    ASSERT_EQ(mapShown.size(), kWidth * kHeight * 3);
    EXPECT_TRUE(near(pixel(mapShown, 750, 540), kBlack, 4.0f)) << "the field chain is not drawn";
    EXPECT_TRUE(near(pixel(mapShown, 850, 540), kGreen, 4.0f));
    EXPECT_EQ(green->m_passes, 2);

    // Unlinked, a script draws no more.
    m_field->unlinkUiScript(&upper, 0);
    const ZizuzTest::DrawnImage unlinked = renderField("ui_scripts_unlinked");
    ASSERT_EQ(unlinked.size(), kWidth * kHeight * 3);
    EXPECT_TRUE(near(pixel(unlinked, 950, 540), kBlack, 4.0f));
    EXPECT_TRUE(near(pixel(unlinked, 850, 540), kRed, 4.0f)) << "the field chain's square shows again";
    EXPECT_EQ(green->m_passes, 2);
}

}  // namespace
