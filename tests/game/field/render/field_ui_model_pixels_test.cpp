// The UI's 3D items in a frame of the field on the Vulkan device (Mesa's
// software driver): a model item draws the kit's figure into a bust-shot
// target from its own camera and a character item a field character's
// portrait into the other; the field's UI pass shows both targets by their
// quads over the frame, the figures in their colours, nothing around them.
// The frame is written into the build folder as field_frame_ui_models.png;
// every eighth pixel of it is the golden image ui_model_views.
#include <cstdint>
#include <vector>

#include "game/field/char_work.h"
#include "game/field/field_ui_script_chain.h"
#include "game/ui/ui_3d.h"
#include "game/ui/ui_script.h"
#include "tests/game/field/render/field_layer_pixels_fixture.h"
#include "tests/support/golden_image.h"

namespace {

using namespace FieldPixelTest;

const Vector4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);

class FieldUiModelPixels : public FieldLayerPixels {
protected:
    void SetUp() override {
        FieldLayerPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        installFieldUiScriptStep();
        for (int n = 0; n < 120 && m_app.getFadeBusy() != 0; ++n) {
            m_app.updateScreenFades(1.0f / 60.0f);
        }
        ASSERT_EQ(m_app.getFadeBusy(), 0) << "the field entry's fade-in is over";
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        m_field->m_uiScriptChain0 = nullptr;
        setUiScriptChainRender(nullptr);
        FieldLayerPixels::TearDown();
    }
    // The target opaque green over a depth nearer than anything drawn.
    void fillTargets(Zizuz::PRendering::PRenderTarget* colour, Zizuz::PRendering::PRenderTarget* depth) {
        Zizuz::PRendering::PRenderer& renderer = m_app.renderer;
        Zizuz::PRendering::PRenderTargetBindingRecord colourBinding;
        Zizuz::PRendering::PRenderTargetBindingRecord depthBinding;
        ASSERT_EQ(renderer.setColourTarget(&Zizuz::PRendering::initRenderTargetBinding(colourBinding, colour, 0), 0),
                  Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(renderer.setDepthTarget(&Zizuz::PRendering::initRenderTargetBinding(depthBinding, depth, 0)),
                  Zizuz::ZE_RESULT_NO_ERROR);
        (void)renderer.setClearColour(0.0f, 1.0f, 0.0f, 1.0f);
        (void)renderer.setClearDepth(0.0f);
        ASSERT_EQ(renderer.beginScene(3), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(renderer.endScene(), Zizuz::ZE_RESULT_NO_ERROR);
        (void)renderer.setColourTarget(nullptr, 0);
        (void)renderer.setDepthTarget(nullptr);
        ASSERT_EQ(renderer.kick(), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(Zizuz::PRendering::getRenderThread().sync(), Zizuz::ZE_RESULT_NO_ERROR);
    }
    void writeFigure(const char* name) {
        std::vector<std::string> problems;
        writeBytes(std::string(DemoTool::kDemoAssetFolder) + name + ".pkg",
                   ZizuzTools::writeModelKitFigurePackage(name, &problems, "PortraitOpaque"));
        EXPECT_TRUE(problems.empty()) << name;
    }
};

TEST_F(FieldUiModelPixels, AModelAndAPortraitShowInTheirBustShots) {
    writeFigure("I_3D_FIGURE");
    writeFigure("CHR_TOVIN");
    m_loader = new FAssetLoader();
    m_app.useAssetLoader(m_loader);
    // The character stands far outside the field camera's view: it shows
    // only in its portrait.
    const Vector3 away(100.0f, 0.0f, 0.0f);
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    CharWork* character = m_field->createChara("CHR_TOVIN", "Tovin", 1, away, zero, Vector3(1.0f, 1.0f, 1.0f), 0.48f,
                                               1.6f, 0, 1, 3, 8, true, 0, false);
    ASSERT_NE(character, nullptr);
    character->setColor(kRed, 0.0f, 0);
    character->update(0.0f, -1);

    UIScript upper(2, "upper");
    // The figure (2 units tall from its feet) 90 units away through the
    // narrow lens, looked at 2 units to its right and 1.6 up: on the screen's
    // left, below the middle (rows 444-924).
    auto* model = new UIItem_3D;
    ASSERT_TRUE(model->create("I_3D_FIGURE", -1));
    model->lookAt.set(Vector3(2.0f, 1.6f, 0.0f), 0.0f, 0);
    model->viewDistance.set(90.0f, 0.0f, 0);
    model->alphaFactor.set(1.0f, 0.0f, 0);
    model->lightAngles[0] = -30.0f;
    model->lightAngles[1] = -30.0f;
    Zizuz::PRendering::PRenderTarget* modelTarget = m_app.acquireRenderTarget(1);
    ASSERT_NE(modelTarget, nullptr);
    model->setRenderTarget(modelTarget, m_app.getBustShotDepthTarget());
    ASSERT_TRUE(upper.setItem(0, model, 0, -1));
    // The character 8 units away, looked at 2.2 units to its left and 1.6
    // up: on the screen's right, below the middle.
    auto* portrait = new UIItem_3DChar;
    ASSERT_TRUE(portrait->createImageSprite());
    portrait->distanceMode = 1;
    portrait->zoom = 8.0f;
    portrait->heightOffset = 1.6f;
    portrait->offsetX = -2.2f;
    portrait->setChara(character, true);
    portrait->acquireRenderTarget();
    ASSERT_NE(portrait->drawEntry, nullptr);
    ASSERT_NE(portrait->drawEntry, modelTarget);
    ASSERT_TRUE(upper.setItem(1, portrait, 0, -1));
    upper.update(0.0f);
    m_field->m_uiScriptChain0 = &upper;

    // The targets get their GPU resources when their first passes run: the
    // first frame shows neither, the next both.
    const ZizuzTest::DrawnImage first = renderField("ui_models_first");
    ASSERT_EQ(first.size(), kWidth * kHeight * 3);
    EXPECT_TRUE(near(pixel(first, 480, 540), kBlack, 4.0f)) << "not shown before its target exists";
    // What the model's targets held before its pass is gone: it clears the
    // colour to transparent and the depth.
    fillTargets(modelTarget, m_app.getBustShotDepthTarget());
    const ZizuzTest::DrawnImage frame = renderField("ui_models");
    ASSERT_EQ(frame.size(), kWidth * kHeight * 3);
    // Upright: the figures' feet lie far below the middle, their tops a
    // little above it.
    EXPECT_TRUE(near(pixel(frame, 480, 540), kWhite, 4.0f)) << "the model's figure, white";
    EXPECT_TRUE(near(pixel(frame, 480, 900), kWhite, 4.0f)) << "down to its feet";
    EXPECT_TRUE(near(pixel(frame, 480, 420), kBlack, 4.0f)) << "above it the frame shows through";
    EXPECT_TRUE(near(pixel(frame, 100, 540), kBlack, 4.0f)) << "beside it too";
    EXPECT_TRUE(near(pixel(frame, 1431, 540), kRed, 4.0f)) << "the character's portrait, red";
    EXPECT_TRUE(near(pixel(frame, 1431, 850), kRed, 4.0f)) << "down to its feet";
    EXPECT_TRUE(near(pixel(frame, 1431, 400), kBlack, 4.0f)) << "above the character";
    EXPECT_TRUE(near(pixel(frame, 1800, 540), kBlack, 4.0f)) << "beside the character";

    std::vector<std::uint8_t> small;
    for (std::uint32_t y = 0; y < kHeight; y += 8) {
        for (std::uint32_t x = 0; x < kWidth; x += 8) {
            const std::size_t at = (std::size_t{y} * kWidth + x) * 3;
            small.insert(small.end(), frame.begin() + static_cast<std::ptrdiff_t>(at),
                         frame.begin() + static_cast<std::ptrdiff_t>(at + 3));
        }
    }
    ZizuzTest::expectMatchesGolden(std::string(KORVANE_SOURCE_DIR) + "/tests/data/golden", "ui_model_views", small,
                                   kWidth / 8, kHeight / 8, 8);

    m_field->m_uiScriptChain0 = nullptr;
    (void)Zizuz::PRendering::getRenderThread().sync();
    portrait->releaseChara(nullptr);
    m_app.unregisterDrawEntry(1, modelTarget);
    model->setRenderTarget(nullptr, nullptr);
    m_field->releaseCharacter(character);
}

}  // namespace
