// Balloons on the Vulkan device (Mesa's software driver) through the effect
// manager and the generic shader: three characters in a row, a white mark
// over the left one, a grey one (kind 29 before work 10) over the middle one
// and a mark with its red disable mark over the right one; a hidden mark and
// one drawn by its owner's pass are not drawn by the layer. Written into the
// build folder as popup_marks.png.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "game/field/char_work.h"
#include "game/field/char_world.h"
#include "tests/game/draw/popups/popup_fixture.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"
#include "tests/support/png_writer.h"

namespace {

using Zizuz::Math::Vector3;

class PopupPixels : public DrawTest::SpriteVulkanFixture {
protected:
    void SetUp() override {
        SpriteVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_env.m_defaultTexture = m_white;
        m_env.setUp("popup_pixels", {{1053, 0.0f, {1, 1, 1, 1}}, {1039, 0.0f, {1, 1, 1, 1}}}, false);
    }
    void TearDown() override {
        m_pool.releaseDrawLayers();
        m_env.tearDown();
        SpriteVulkanFixture::TearDown();
    }
    // A mark over a character standing at x (the anchor is its head point).
    Popup& mark(CharWork& c, float x, std::int32_t kind, std::uint16_t flags) {
        c.setPosition(Vector3(x, -0.6f, 0.0f));
        Popup& popup = *m_pool.getPopupWork();
        popup.open(&c, Vector3(0, 0, 0), 0.3f - c.getPopupAnchor(3).getY(), kind, 1.0f, false, flags);
        m_pool.addToDrawLayer(&popup, 0);
        return popup;
    }
    static bool background(const std::uint8_t* p) { return DrawTest::near(p, 40, 40, 40, 12); }

    PopupTest::PopupApp m_env;
    PopupPool m_pool;
    CharWork m_left{1};
    CharWork m_middle{2};
    CharWork m_right{3};
    CharWork m_hidden{4};
    CharWork m_owned{5};
};

TEST_F(PopupPixels, MarksOverTheirCharactersGreyAndDisabled) {
    ASSERT_NE(m_env.m_app, nullptr);
    (void)mark(m_left, -1.2f, 3, 0);
    (void)mark(m_middle, 0.0f, 29, 0);
    Popup& disabled = mark(m_right, 1.2f, 3, 0);
    disabled.showDisableMark();
    (void)mark(m_hidden, 0.0f, 3, Popup::kHidden);
    Popup& owned = mark(m_owned, 0.0f, 3, Popup::kOnLinked);
    // The effects' frame, the popups' (their colours), and the effects' again
    // to take the colours up, as the field's frame runs them.
    m_env.effects().update(1.0f / 60.0f);
    m_pool.updateDrawLayers(0.0f);
    m_env.effects().update(1.0f / 60.0f);

    const DrawTest::Image image = drawFrame([&] {
        m_renderer.setCamera(&m_env.m_camera, 0);
        m_pool.renderDrawLayer(0);
    });
    ASSERT_EQ(image.size(), DrawTest::kFrameWidth * DrawTest::kFrameHeight * 3);
    const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
    const std::string path = std::string(folder != nullptr ? folder : ".") + "/popup_marks.png";
    EXPECT_TRUE(ZizuzTest::writeRgbPng(path, image.data(), DrawTest::kFrameWidth, DrawTest::kFrameHeight)) << path;

    // The marks stand at height 0.3, 1.2 apart, 4 in front of the eye.
    const auto at = [&](float x, float y) {
        const float half = 4.0f * std::tan(0.4f);
        const float px = 240.0f + x / (half * 480.0f / 270.0f) * 240.0f;
        const float py = 135.0f - y / half * 135.0f;
        return &image[(static_cast<std::uint32_t>(py) * DrawTest::kFrameWidth + static_cast<std::uint32_t>(px)) * 3];
    };
    const auto describe = [](const std::uint8_t* p) {
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    };
    EXPECT_TRUE(DrawTest::near(at(-1.2f, 0.45f), 255, 255, 255)) << describe(at(-1.2f, 0.45f));
    EXPECT_TRUE(DrawTest::near(at(0.0f, 0.45f), 166, 166, 166)) << "grey, with nothing over it: "
                                                                  << describe(at(0.0f, 0.45f));
    EXPECT_TRUE(DrawTest::near(at(1.2f, 0.3f), 255, 0, 0)) << describe(at(1.2f, 0.3f));
    EXPECT_TRUE(DrawTest::near(at(1.2f, 0.6f), 255, 255, 255)) << "the mark around it" << describe(at(1.2f, 0.6f));
    EXPECT_TRUE(background(at(-0.6f, 0.3f)));
    EXPECT_TRUE(background(at(0.0f, -0.6f))) << "nothing under the marks";

    // The owner's own pass draws the mark the layer left out.
    const DrawTest::Image ownPass = drawFrame([&] {
        m_renderer.setCamera(&m_env.m_camera, 0);
        owned.drawWithOwner(&m_env.m_camera);
    });
    ASSERT_EQ(ownPass.size(), image.size());
    EXPECT_TRUE(DrawTest::near(&ownPass[(111 * DrawTest::kFrameWidth + 240) * 3], 255, 255, 255));
    EXPECT_TRUE(background(&ownPass[(111 * DrawTest::kFrameWidth + 144) * 3])) << "only its own mark";
}

// The characters' balloons come from the test's pool.
class PoolWorld : public CharWorld {
public:
    explicit PoolWorld(PopupPool& pool) : m_pool(pool) {}
    Popup* getPopupWork() override { return m_pool.getPopupWork(); }
    void addPopupToDrawList(Popup& popup, std::uint32_t list) override { m_pool.addToDrawLayer(&popup, list); }
    PopupPool& m_pool;
};

// A character's own pass draws its balloon with the pass's camera when it
// was opened for such passes (flag 0x4), and only then; the layers leave
// that one out.
TEST_F(PopupPixels, ACharacterDrawsItsOwnBalloonInItsOwnPass) {
    ASSERT_NE(m_env.m_app, nullptr);
    PoolWorld world(m_pool);
    CharWorld* previous = setCharWorld(&world);
    m_left.setPosition(Vector3(-1.2f, -0.6f, 0.0f));
    m_right.setPosition(Vector3(1.2f, -0.6f, 0.0f));
    m_left.openPopup(3, Vector3(0, 0, 0), 0.3f - m_left.getPopupAnchor(3).getY(), 1.0f, 0x4 | 0x10);
    m_right.openPopup(3, Vector3(0, 0, 0), 0.3f - m_right.getPopupAnchor(3).getY(), 1.0f, 0x10);
    ASSERT_NE(m_left.getPopup(), nullptr);
    ASSERT_NE(m_right.getPopup(), nullptr);
    m_env.effects().update(1.0f / 60.0f);
    m_pool.updateDrawLayers(0.0f);
    m_env.effects().update(1.0f / 60.0f);
    const DrawTest::Image own = drawFrame([&] {
        m_renderer.setCamera(&m_env.m_camera, 0);
        m_left.drawPopup(&m_env.m_camera);
        m_right.drawPopup(&m_env.m_camera);
    });
    const DrawTest::Image layer = drawFrame([&] {
        m_renderer.setCamera(&m_env.m_camera, 0);
        m_pool.renderDrawLayer(0);
    });
    setCharWorld(previous);
    ASSERT_EQ(own.size(), DrawTest::kFrameWidth * DrawTest::kFrameHeight * 3);
    ASSERT_EQ(layer.size(), own.size());
    const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
    const std::string path = std::string(folder != nullptr ? folder : ".") + "/popup_own_pass.png";
    EXPECT_TRUE(ZizuzTest::writeRgbPng(path, own.data(), DrawTest::kFrameWidth, DrawTest::kFrameHeight)) << path;
    const auto at = [](const DrawTest::Image& image, float x, float y) {
        const float half = 4.0f * std::tan(0.4f);
        const float px = 240.0f + x / (half * 480.0f / 270.0f) * 240.0f;
        const float py = 135.0f - y / half * 135.0f;
        return &image[(static_cast<std::uint32_t>(py) * DrawTest::kFrameWidth + static_cast<std::uint32_t>(px)) * 3];
    };
    EXPECT_TRUE(DrawTest::near(at(own, -1.2f, 0.45f), 255, 255, 255)) << "its own pass draws the 0x4 balloon";
    EXPECT_TRUE(background(at(own, 1.2f, 0.45f))) << "a layer balloon is not drawn by its owner's pass";
    EXPECT_TRUE(background(at(layer, -1.2f, 0.45f))) << "the layer leaves the 0x4 balloon out";
    EXPECT_TRUE(DrawTest::near(at(layer, 1.2f, 0.45f), 255, 255, 255)) << "and draws the other";
}

}  // namespace
