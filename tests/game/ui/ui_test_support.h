// What the widget tests share: the null device sprites build their meshes
// on, the sprite renderer's temporary buffers, an application whose system
// images are small textures of known sizes, a recorder of the frame's draw
// calls and the log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/d3d11/texture_d3d11.h"
#include "game/ui/ui_draw.h"
#include "tests/engine/core/recording_sink.h"

class KX3App;
class CustomSprite;

namespace UITest {

// A texture object of the size, for sizes only (nothing on a device).
std::unique_ptr<Zizuz::PRendering::PTexture2D> sizedTexture(std::uint32_t width, std::uint32_t height);

// The vertices a sprite's mesh holds on the null device, 9 floats each.
std::vector<float> spriteVertices(CustomSprite* sprite);

class WidgetTest : public ::testing::Test {
protected:
    WidgetTest();
    ~WidgetTest() override;
    void SetUp() override;
    void TearDown() override;
    // The application the widgets draw through; a test may hand its own
    // that records what it is asked to draw.
    virtual std::unique_ptr<KX3App> makeApp();

    // "I_WHITE" 256 x 256, "I_FAILCHECK" 16 x 16, "I_WINDOW1" 1024 x 1024.
    Zizuz::PRendering::PTexture2D* white() const { return m_white.get(); }
    Zizuz::PRendering::PTexture2D* window1() const { return m_window1.get(); }

    UIDraw::Recorder m_recorder;
    ZizuzTest::RecordingSink m_log;
    std::unique_ptr<KX3App> m_app;

private:
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_white;
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_failCheck;
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_window1;
};

}  // namespace UITest
