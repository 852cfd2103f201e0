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
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/ui/ui_3d.h"
#include "game/ui/ui_lumicore.h"
#include "game/ui/ui_script.h"
#include "tools/demo/demo_panel_models.h"
#include "tests/game/field/render/field_layer_pixels_fixture.h"
#include "tests/support/golden_image.h"

namespace {

using namespace FieldPixelTest;

class FieldUiModelPixels : public FieldLayerPixels {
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

// The demo kit's board of a member in the crimson cover: the cover's colour
// over the plate (the board's cover material takes the cover's texture), a
// master quartz on the first core, the sealed look on the second, nothing
// around it; every eighth pixel is the golden image ui_board_view.
TEST_F(FieldUiModelPixels, TheBoardShowsInItsCoverWithItsQuartz) {
    for (const DemoTool::BoardKitModel& kit : DemoTool::boardKitModels()) {
        DemoTool::DemoPackage package;
        package.add(kit.asset, kit.asset + ".scene.clu", "p_scene", kit.cluster, PkgTool::Method::Zstd);
        writeBytes(std::string(DemoTool::kDemoAssetFolder) + kit.asset + ".pkg", package.write());
    }
    DemoTool::DemoPackage cover;
    cover.add("I_3D_TEL_C001", "i_3d_tel_c001.tex.clu", "p_texture",
              DemoTool::textureCluster(DemoTool::boardCoverPicture(1)), PkgTool::Method::Lz4);
    writeBytes(std::string(DemoTool::kDemoAssetFolder) + "I_3D_TEL_C001.pkg", cover.write());
    TblTool::Table items;
    items.rows = {TblTool::schemaRow("item", {{"id", std::int64_t{4001}}, {"category", std::int64_t{198}},
                                              {"stat0", std::int64_t{1}}})};
    writeBytes("data/text/dat/t_item.tbl", TblTool::writeTable(items));
    delete m_app.getTables().item;
    m_app.getTables().item = new ItemTable();
    m_loader = new FAssetLoader();
    m_app.useAssetLoader(m_loader);
    m_app.getTextureMgr().setAssetLoader(m_loader);
    ItemArea& area = m_app.getItemManager()->area();
    for (std::uint32_t slot = 0; slot < UIItem_Lumicore::kSlots; ++slot) {
        area.quartzSlotLevel[0][slot] = 1;
        area.quartz[0][slot] = KX3App::kNoItem;
    }
    area.quartz[0][0] = 3570;
    area.quartzSlotLevel[0][1] = 0;

    UIScript upper(1, "upper");
    auto* board = UIItem_Lumicore::create(nullptr);
    ASSERT_NE(board, nullptr);
    board->createHolder();
    board->setChr(0, KX3App::kNoItem);
    board->setCover(4001);
    ASSERT_NE(board->coverTexture, nullptr);
    board->holder->viewAngles.set(Vector3(0.9f, 0.0f, 0.0f), 0.0f, 0);
    board->holder->viewDistance.set(60.0f, 0.0f, 0);
    board->holder->alphaFactor.set(1.0f, 0.0f, 0);
    board->acquireRenderTarget();
    ASSERT_NE(board->holder->renderEntry, nullptr);
    ASSERT_TRUE(upper.setItem(0, board, 0, -1));
    upper.update(0.0f);
    m_field->m_uiScriptChain0 = &upper;
    (void)renderField("ui_board_first");
    const ZizuzTest::DrawnImage frame = renderField("ui_board");
    ASSERT_EQ(frame.size(), kWidth * kHeight * 3);
    const Vector4 crimson(0x80 / 255.0f, 0x30 / 255.0f, 0x40 / 255.0f, 1.0f);
    EXPECT_TRUE(near(pixel(frame, 960, 700), crimson, 6.0f)) << "the plate in the cover's colour";
    EXPECT_TRUE(near(pixel(frame, 40, 40), kBlack, 4.0f)) << "nothing around the board";
    EXPECT_TRUE(near(pixel(frame, 300, 700), kBlack, 4.0f)) << "nor beside it";
    // The first core's master quartz (model 0, green) and the second core's
    // sealed look (the gem's pink).
    const Vector4 green(0x40 / 255.0f, 0xC0 / 255.0f, 0x60 / 255.0f, 1.0f);
    const Vector4 pink(0xC0 / 255.0f, 0x50 / 255.0f, 0xA0 / 255.0f, 1.0f);
    EXPECT_TRUE(near(pixel(frame, 850, 490), green, 6.0f)) << "the master quartz on Core1";
    EXPECT_TRUE(near(pixel(frame, 1068, 490), pink, 6.0f)) << "the sealed look on Core2";
    std::vector<std::uint8_t> small;
    for (std::uint32_t y = 0; y < kHeight; y += 8) {
        for (std::uint32_t x = 0; x < kWidth; x += 8) {
            const std::size_t at = (std::size_t{y} * kWidth + x) * 3;
            small.insert(small.end(), frame.begin() + static_cast<std::ptrdiff_t>(at),
                         frame.begin() + static_cast<std::ptrdiff_t>(at + 3));
        }
    }
    ZizuzTest::expectMatchesGolden(std::string(KORVANE_SOURCE_DIR) + "/tests/data/golden", "ui_board_view", small,
                                   kWidth / 8, kHeight / 8, 8);
    m_field->m_uiScriptChain0 = nullptr;
    (void)Zizuz::PRendering::getRenderThread().sync();
    board->releaseModel();
    m_app.getTextureMgr().setAssetLoader(nullptr);
}

}  // namespace
