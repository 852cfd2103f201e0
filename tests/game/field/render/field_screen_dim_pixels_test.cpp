// The two full-screen darkenings of the field frame as the player sees them
// on the Vulkan device (Mesa's software driver): a scene script's screen dim
// (the fade command's kinds 10 and 11) darkens the field by its strength under
// the windows, which stay readable over it; the field's screen fade veils
// everything, its windows too. The frames are written into the build folder
// as field_frame_dim_*.png and field_frame_veil_*.png.
#include <algorithm>
#include <cstdint>
#include <string>

#include "game/draw/windows/list_menu.h"
#include "tests/game/field/render/field_layer_pixels_fixture.h"

namespace {

using namespace FieldPixelTest;

constexpr float kScreenDimDt = 1.0f / 60.0f;
// A menu of three rows that waits for its choice into work 40.
constexpr const char* kMenu =
    "  list_menu 0 1 0 42.0 0\n  list_menu 1 1 \"North gate\" 10\n  list_menu 1 1 \"River\" 20\n"
    "  list_menu 1 1 \"Stay\" 30\n  list_menu 2 1 -1 -1 -1 0\n  list_menu 4 1 40\n  list_menu 3 1";

class FieldScreenDimPixels : public FieldLayerPixels {
protected:
    void SetUp() override {
        FieldLayerPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        installImage(WindowImages::kWhite, 2, 2, std::vector<std::uint8_t>(16, 255));
        for (int n = 0; n < 80; ++n) {
            m_app.updateScreenFades(kScreenDimDt);  // the entry's fade-in ends first
        }
        // A red box fills the field's view.
        ASSERT_NE(addBox("scene", Vector3(0.0f, 0.0f, -20.0f), 15.0f, kRed), nullptr);
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        m_thread.finish();
        m_undimThread.finish();
        for (ListMenu& menu : m_field->m_listMenus) {
            menu.release();
        }
        FieldLayerPixels::TearDown();
    }
    void frames(int count) {
        for (int n = 0; n < count; ++n) {
            stepWindows(1);
            if (m_thread.isRunning()) {
                m_thread.update(kScreenDimDt);
            }
        }
    }
    // The menu's pixels (every fourth) whose colour lies further than 30
    // from the given one; with a second frame, from that frame's pixel.
    std::uint32_t menuPixelsApart(const ZizuzTest::DrawnImage& image, const Vector3& colour,
                                  const ZizuzTest::DrawnImage* other = nullptr) const {
        const ListMenu& menu = m_field->m_listMenus[1];
        const auto x0 = static_cast<std::uint32_t>(std::max(0.0f, menu.m_position[0]));
        const auto y0 = static_cast<std::uint32_t>(std::max(0.0f, menu.m_position[1]));
        const auto x1 = static_cast<std::uint32_t>(std::min(float(kWidth), menu.m_position[0] + menu.m_width));
        const auto y1 = static_cast<std::uint32_t>(std::min(float(kHeight), menu.m_position[1] + menu.m_height));
        std::uint32_t count = 0;
        for (std::uint32_t y = y0; y < y1; y += 4) {
            for (std::uint32_t x = x0; x < x1; x += 4) {
                const Vector3 against = other != nullptr ? pixel(*other, x, y) : colour;
                count += Zizuz::Math::length(pixel(image, x, y) - against) > 30.0f ? 1 : 0;
            }
        }
        return count;
    }
    static std::string describe(const Vector3& p) {
        return std::to_string(int(p.getX())) + "," + std::to_string(int(p.getY())) + "," +
               std::to_string(int(p.getZ()));
    }

    ScriptScn m_script;
    ScriptScnThread m_thread;
    // A second script while the first waits in its menu.
    ScriptScn m_undimScript;
    ScriptScnThread m_undimThread;
};

TEST_F(FieldScreenDimPixels, AScriptsDimDarkensTheFieldByItsStrengthUnderItsMenu) {
    const ZizuzTest::DrawnImage plain = renderField("dim_none");
    ASSERT_EQ(plain.size(), kWidth * kHeight * 3);
    ASSERT_TRUE(near(pixel(plain, 960, 540), kRed, 2.0f)) << describe(pixel(plain, 960, 540));

    // Dimmed over half a second, waited for, then a menu.
    runScene("dim", std::string("  fade 10 500\n  fade 12 0\n") + kMenu, m_script, m_thread);
    frames(15);
    ASSERT_TRUE(m_thread.isRunning());
    EXPECT_FALSE(m_field->m_listMenus[1].isOpen()) << "the script waits for the dim";
    const ZizuzTest::DrawnImage half = renderField("dim_half");
    for (const auto& p : {std::pair{8u, 8u}, std::pair{1911u, 8u}, std::pair{960u, 540u}, std::pair{8u, 1071u},
                          std::pair{1911u, 1071u}}) {
        EXPECT_TRUE(near(pixel(half, p.first, p.second), Vector4(0.5f, 0.0f, 0.0f, 1.0f), 4.0f))
            << p.first << "," << p.second << ": " << describe(pixel(half, p.first, p.second));
    }

    frames(60);
    ListMenu& menu = m_field->m_listMenus[1];
    ASSERT_TRUE(menu.isOpen()) << "the dim ended and the menu opened";
    const ZizuzTest::DrawnImage dimmed = renderField("dim_full_menu");
    const Vector3 black(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(near(pixel(dimmed, 8, 8), Vector4(0.0f, 0.0f, 0.0f, 1.0f), 2.0f)) << describe(pixel(dimmed, 8, 8));
    EXPECT_TRUE(near(pixel(dimmed, 1911, 1071), Vector4(0.0f, 0.0f, 0.0f, 1.0f), 2.0f));
    EXPECT_GT(menuPixelsApart(dimmed, black), 500u) << "the menu shows over the dim";

    // Kind 11 with no time lifts it at once: the field is red again around
    // the menu.
    runScene("undim", "  fade 11 0", m_undimScript, m_undimThread);
    ASSERT_TRUE(menu.isOpen());
    const ZizuzTest::DrawnImage lifted = renderField("dim_lifted");
    EXPECT_TRUE(near(pixel(lifted, 8, 8), kRed, 2.0f)) << describe(pixel(lifted, 8, 8));
    EXPECT_TRUE(near(pixel(lifted, 1911, 1071), kRed, 2.0f));
}

TEST_F(FieldScreenDimPixels, TheFieldsScreenFadeVeilsTheFieldAndItsWindows) {
    runScene("veil", kMenu, m_script, m_thread);
    frames(30);  // the menu's opening fade
    ASSERT_TRUE(m_field->m_listMenus[1].isOpen());
    const ZizuzTest::DrawnImage open = renderField("veil_none");
    ASSERT_EQ(open.size(), kWidth * kHeight * 3);
    ASSERT_TRUE(near(pixel(open, 8, 8), kRed, 2.0f));
    const Vector3 red(255.0f, 0.0f, 0.0f);
    ASSERT_GT(menuPixelsApart(open, red), 500u) << "the menu stands over the field";

    // Eased to full over a second: half way everything, the menu too, at half
    // its brightness.
    m_field->m_screenFade.m_level.set(1.0f, 1.0f, 0);
    m_field->m_screenFade.update(0.5f);
    const ZizuzTest::DrawnImage half = renderField("veil_half");
    EXPECT_TRUE(near(pixel(half, 8, 8), Vector4(0.5f, 0.0f, 0.0f, 1.0f), 4.0f)) << describe(pixel(half, 8, 8));
    ZizuzTest::DrawnImage halved = open;
    std::transform(open.begin(), open.end(), halved.begin(), [](std::uint8_t v) { return std::uint8_t(v / 2); });
    EXPECT_EQ(menuPixelsApart(half, red, &halved), 0u) << "the menu is veiled alike";

    m_field->m_screenFade.update(0.5f);
    const ZizuzTest::DrawnImage full = renderField("veil_full");
    EXPECT_EQ(menuPixelsApart(full, Vector3(0.0f, 0.0f, 0.0f)), 0u) << "nothing of the menu shows";
    EXPECT_TRUE(near(pixel(full, 960, 1071), Vector4(0.0f, 0.0f, 0.0f, 1.0f), 2.0f));

    // A new field's reset lifts it.
    m_field->m_screenFade.reset();
    const ZizuzTest::DrawnImage lifted = renderField("veil_lifted");
    EXPECT_EQ(menuPixelsApart(lifted, red, &open), 0u);
    EXPECT_TRUE(near(pixel(lifted, 8, 8), kRed, 2.0f));
}

}  // namespace
