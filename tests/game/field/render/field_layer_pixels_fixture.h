// The field frame's pixel fixture with its 2D layer up: the generic shader
// and the sprite renderer over the field's renderer, the window images and
// the characters' blob shadow of tools/demo in their system image slots and
// a font rasterised by tools/itf from a system font, so that windows,
// sprites, blobs and texts reach the frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/rendering/texture_format.h"
#include "framework/app/primitive_renderer.h"
#include "game/draw/font_mgr.h"
#include "game/draw/generic_shader.h"
#include "game/draw/sprite_renderer.h"
#include "game/draw/windows/window_images.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "game/ui/ui_script.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/game/field/render/field_render_pixels_fixture.h"
#include "tools/cluster/generic_shader_writer.h"
#include "tools/itf/glyph_rasterizer.h"
#include "tools/script/script_assembler.h"

namespace FieldPixelTest {

class FieldLayerPixels : public FieldRenderPixels {
protected:
    void SetUp() override {
        FieldRenderPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The 2D layer over the field's renderer, as the application's
        // system assets set it up.
        m_generic = ZizuzTools::buildGenericShaderEffect(m_cluster, kGenericTechniques, kGenericTechniqueCount);
        ASSERT_NE(m_generic, nullptr);
        ASSERT_EQ(FPrimitiveRenderer::initializeGame(m_generic), Zizuz::ZE_RESULT_NO_ERROR);
        FPrimitiveRenderer::setRenderer(&m_app.renderer);
        ASSERT_TRUE(allocateSpriteTemporaryBuffers());
        initSpriteRenderer(makeTexture(2, 2, std::vector<std::uint8_t>(16, 255)));
        setSpriteSampler(0);
        m_spritesUp = true;
        for (const auto& [slot, picture] :
             {std::pair{WindowImages::kFailCheck, DemoTool::systemImagePicture("I_FAILCHECK")},
              std::pair{WindowImages::kWindow1, DemoTool::windowImagePicture("I_WINDOW1")},
              std::pair{WindowImages::kWindow3, DemoTool::windowImagePicture("I_WINDOW3")},
              std::pair{KX3App::kShadowImage, DemoTool::systemImagePicture("I_R_SHADOW")}}) {
            installImage(slot, picture.width, picture.height, picture.rgba);
        }
        std::vector<ItfTool::Character> characters;
        for (std::uint32_t c = 0x20; c <= 0x7E; ++c) {
            characters.push_back({c, true});
        }
        std::vector<ItfTool::Glyph> glyphs;
        std::string problem;
        ASSERT_TRUE(ItfTool::rasterizeGlyphs({ItfTool::kBaseFontFile}, characters, 48, glyphs, &problem)) << problem;
        FontMgr& fonts = m_app.getFontMgr();
        ASSERT_TRUE(fonts.init(m_fonts.sjisTable().c_str(), nullptr, 1, textRuns(), 0));
        ASSERT_EQ(fonts.loadFont(m_fonts.font("talk_48.itf", 48, glyphs).c_str()), 0);
        (void)fonts.selectFont(0);
        fonts.initRenderer();
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        for (PopupMsgWindow& window : m_field->m_popupWindows) {
            window.release();
        }
        m_field->m_msgWindow.release();
        m_app.getFontMgr().terminate(true);
        if (m_spritesUp) {
            terminateSpriteRenderer();
        }
        for (const std::uint32_t slot : m_installed) {
            *m_app.getSystemTextureSlot(nullptr, 50 + static_cast<std::int32_t>(slot)) = KX3App::SystemImage();
        }
        FieldRenderPixels::TearDown();
        (void)FPrimitiveRenderer::terminate();
        FPrimitiveRenderer::releaseSamplerStates();
    }
    // The different texts a frame of the test draws at most.
    virtual std::int32_t textRuns() const { return 4; }
    // RGBA bytes, rows top first; the fixture releases it.
    Zizuz::PRendering::PTexture2D* makeTexture(std::uint32_t width, std::uint32_t height,
                                               const std::vector<std::uint8_t>& rgba) {
        auto* texture = ZizuzTools::make<Zizuz::PRendering::PTexture2D>(m_cluster);
        EXPECT_EQ(texture->setDimensions(width, height, Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"), 0),
                  Zizuz::ZE_RESULT_NO_ERROR);
        Zizuz::PDeviceContextLockGuard lock;
        EXPECT_EQ(texture->create(rgba.data(), true, false, false), Zizuz::ZE_RESULT_NO_ERROR);
        m_textures.push_back(texture);
        return texture;
    }
    // A picture in the application's system image slot until the test ends.
    void installImage(std::uint32_t slot, std::uint32_t width, std::uint32_t height,
                      const std::vector<std::uint8_t>& rgba) {
        *m_app.getSystemTextureSlot(nullptr, 50 + static_cast<std::int32_t>(slot)) = {
            makeTexture(width, height, rgba), static_cast<float>(width), static_cast<float>(height)};
        m_installed.push_back(slot);
    }

    // The lines, as the function Main of a scene script of the name, on
    // the thread until they yield.
    void runScene(const std::string& name, const std::string& lines, ScriptScn& script, ScriptScnThread& thread) {
        ScriptTool::Bytes image;
        std::string error;
        ASSERT_TRUE(ScriptTool::assemble(".script " + name + "\n.function Main\nMain:\n" + lines + "\n  end\n", image,
                                         &error))
            << error;
        const std::string path = "data/scripts/scena/dat/" + name + ".dat";
        writeBytes(path, image);
        ASSERT_NE(Script::Load(&script, path.c_str(), 2, true), nullptr);
        thread.init();
        ASSERT_TRUE(startScriptFunction(&script, &thread, "Main", true, true, false, true));
    }
    // The field's UI script step installed and the entry's fade-in run out,
    // where a test's scripted layers start from.
    void settleUiScriptStep() {
        installFieldUiScriptStep();
        for (int n = 0; n < 120 && m_app.getFadeBusy() != 0; ++n) {
            m_app.updateScreenFades(1.0f / 60.0f);
        }
        ASSERT_EQ(m_app.getFadeBusy(), 0) << "the field entry's fade-in is over";
    }
    // The windows' frames as the field's UI step gives them, with the
    // screen fades (the entry's fade-in among them) advancing alike.
    void stepWindows(int frames) {
        for (int n = 0; n < frames; ++n) {
            updateDrawList(m_app.windowLists[0], 1.0f / 60.0f);
            m_app.updateScreenFades(1.0f / 60.0f);
        }
    }

    FontTest::Files m_fonts;
    Zizuz::PRendering::PEffectVariant* m_generic = nullptr;
    bool m_spritesUp = false;
    std::vector<std::uint32_t> m_installed;
};

}  // namespace FieldPixelTest
