// A scene script's choice menus as the player sees them on the Vulkan device
// (Mesa's software driver): `list_menu` and `button_menu` build and show one
// of the field's list or button menus, drawn by the real field frame with
// their entries and cursor; the down key moves the cursor one row, the
// confirm key decides into the script's work value and the menu fades away.
// The frames are written into the build folder as field_frame_choice_*.png.
#include <cstdint>
#include <string>

#include "game/draw/screens/button_menu_arrow.h"
#include "game/draw/windows/button_menu.h"
#include "game/draw/windows/list_menu.h"
#include "tests/game/field/render/field_layer_pixels_fixture.h"

namespace {

using namespace FieldPixelTest;

constexpr float kChoiceDt = 1.0f / 60.0f;
// Pad actions of the confirm key and the cursor's down key.
constexpr std::uint32_t kConfirm = 2;
constexpr std::uint32_t kDown = 14;

class FieldChoicePixels : public FieldLayerPixels {
protected:
    void SetUp() override {
        FieldLayerPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // A blue wall behind the menu.
        ASSERT_NE(addBox("wall", Vector3(0.0f, 0.0f, -20.0f), 15.0f, Vector4(0.0f, 0.0f, 1.0f, 1.0f)), nullptr);
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        m_thread.finish();
        for (ListMenu& menu : m_field->m_listMenus) {
            menu.release();
        }
        for (ButtonMenu& menu : m_field->m_buttonMenus) {
            menu.release();
        }
        setButtonMenuArrowMaker(nullptr);
        FieldLayerPixels::TearDown();
    }
    // One frame: the key held as a fresh press while the windows read it,
    // then the thread.
    void frame(std::uint32_t action = 0xFFFFFFFFu) {
        if (action != 0xFFFFFFFFu) {
            m_app.setActionHoldFrames(action, 1);
        }
        stepWindows(1);
        if (m_thread.isRunning()) {
            m_thread.update(kChoiceDt);
        }
        if (action != 0xFFFFFFFFu) {
            m_app.setActionHoldFrames(action, 0);
        }
    }
    // Pixels of the rectangle's band of the row that differ between two frames.
    static std::uint32_t differing(const ZizuzTest::DrawnImage& a, const ZizuzTest::DrawnImage& b, float x0, float y0,
                                   float x1, float y1) {
        std::uint32_t count = 0;
        for (float y = std::max(0.0f, y0); y < std::min(float(kHeight), y1); y += 2.0f) {
            for (float x = std::max(0.0f, x0); x < std::min(float(kWidth), x1); x += 2.0f) {
                const auto column = static_cast<std::uint32_t>(x);
                const auto row = static_cast<std::uint32_t>(y);
                count += Zizuz::Math::length(pixel(a, column, row) - pixel(b, column, row)) > 30.0f ? 1 : 0;
            }
        }
        return count;
    }

    ScriptScn m_script;
    ScriptScnThread m_thread;
};

TEST_F(FieldChoicePixels, AScriptsMenuShowsItsCursorMovesItByKeyAndDecides) {
    for (int n = 0; n < 80; ++n) {
        m_app.updateScreenFades(kChoiceDt);  // the entry's fade-in ends first
    }
    const ZizuzTest::DrawnImage before = renderField("choice_none");
    ASSERT_EQ(before.size(), kWidth * kHeight * 3);

    runScene("choice",
             "  list_menu 0 1 0 42.0 0\n  list_menu 1 1 \"North gate\" 10\n  list_menu 1 1 \"River\" 20\n"
             "  list_menu 1 1 \"Stay\" 30\n  list_menu 2 1 -1 -1 -1 0\n  list_menu 4 1 40\n  list_menu 3 1",
             m_script, m_thread);
    ListMenu& menu = m_field->m_listMenus[1];
    ASSERT_TRUE(menu.isOpen());
    for (int n = 0; n < 30; ++n) {
        frame();  // the opening fade
    }
    ASSERT_TRUE(m_thread.isRunning()) << "the script waits for a choice";
    ASSERT_EQ(menu.getCursorIndex(), 0);
    const float x0 = menu.m_position[0];
    const float y0 = menu.m_position[1];
    const float x1 = x0 + menu.m_width;
    const float y1 = y0 + menu.m_height;
    const float top = y0 + menu.marginTop + static_cast<float>(menu.titleHeight);
    const float row = static_cast<float>(menu.rowHeight);
    ASSERT_GT(row, 0.0f);
    const ZizuzTest::DrawnImage first = renderField("choice_first_row");
    EXPECT_GT(differing(before, first, x0, y0, x1, y1), 2000u) << "the menu stands where it was placed";
    EXPECT_EQ(differing(before, first, 0.0f, 0.0f, x0 - 40.0f, float(kHeight)), 0u) << "nothing left of it";

    frame(kDown);
    for (int n = 0; n < 10; ++n) {
        frame();
    }
    ASSERT_EQ(menu.getCursorIndex(), 1) << "the down key moves one row";
    const ZizuzTest::DrawnImage second = renderField("choice_second_row");
    // Only the bar moved: the first two rows changed, the third did not.
    const float inset = (menu.marginLeft + menu.marginRight) / 4.0f;
    const auto band = [&](int n) {
        return differing(first, second, x0 + inset, top + row * float(n), x1 - inset, top + row * float(n + 1));
    };
    EXPECT_GT(band(0), 200u) << "the bar left the first row";
    EXPECT_GT(band(1), 200u) << "and stands on the second";
    EXPECT_EQ(band(2), 0u) << "the third row is as it was";

    frame(kConfirm);
    for (int n = 0; n < 30; ++n) {
        frame();
    }
    EXPECT_FALSE(m_thread.isRunning()) << "decided";
    EXPECT_EQ(m_app.getWork(40), 20) << "the second entry's value";
    const ZizuzTest::DrawnImage after = renderField("choice_decided");
    EXPECT_EQ(differing(before, after, x0, y0, x1, y1), 0u) << "the menu has faded away";
}

// The button menu's column of buttons (768 x 96, 90 apart): the current
// one glows with the arrow beside it; the down key moves both to the next.
TEST_F(FieldChoicePixels, AScriptsButtonMenuGlowsOnItsCurrentButtonAndMovesByKey) {
    // The arrows as the field's set-up makes them once the program's
    // start-up has installed their maker.
    installButtonMenuArrow();
    for (ButtonMenu& menu : m_field->m_buttonMenus) {
        menu.createCursor();
    }
    for (int n = 0; n < 80; ++n) {
        m_app.updateScreenFades(kChoiceDt);
    }
    const ZizuzTest::DrawnImage before = renderField("choice_buttons_none");
    ASSERT_EQ(before.size(), kWidth * kHeight * 3);
    runScene("buttons",
             "  button_menu 0 0 0 42.0 0\n  button_menu 1 0 \"Attack\" 1\n  button_menu 1 0 \"Defend\" 2\n"
             "  button_menu 1 0 \"Run\" 3\n  button_menu 2 0 1 -1 -1 0\n  button_menu 4 0 50\n  button_menu 3 0",
             m_script, m_thread);
    ButtonMenu& menu = m_field->m_buttonMenus[0];
    ASSERT_TRUE(menu.isOpen());
    for (int n = 0; n < 30; ++n) {
        frame();
    }
    ASSERT_TRUE(m_thread.isRunning());
    const float x = menu.m_position[0];
    const float y = menu.m_position[1];
    const auto button = [&](const ZizuzTest::DrawnImage& a, const ZizuzTest::DrawnImage& b, int n) {
        const float top = y + ButtonMenu::kPitch * float(n);
        return differing(a, b, x + 100.0f, top + 10.0f, x + ButtonMenu::kButtonWidth - 100.0f, top + 80.0f);
    };
    // The arrow left of the column at the button's height.
    const auto arrow = [&](const ZizuzTest::DrawnImage& a, const ZizuzTest::DrawnImage& b, int n) {
        const float top = y + ButtonMenu::kPitch * float(n);
        return differing(a, b, x - 64.0f, top, x, top + ButtonMenu::kPitch);
    };
    const ZizuzTest::DrawnImage first = renderField("choice_buttons_first");
    EXPECT_GT(arrow(before, first, 0), 20u) << "the arrow points at the first button";
    EXPECT_EQ(arrow(before, first, 2), 0u);
    for (int n = 0; n < 3; ++n) {
        EXPECT_GT(button(before, first, n), 1000u) << "button " << n << " stands in its place";
    }
    EXPECT_EQ(differing(before, first, x + ButtonMenu::kButtonWidth + 40.0f, 0.0f, float(kWidth), float(kHeight)), 0u)
        << "nothing right of the column";

    frame(kDown);
    for (int n = 0; n < 10; ++n) {
        frame();
    }
    ASSERT_EQ(menu.getCursorIndex(), 1);
    const ZizuzTest::DrawnImage second = renderField("choice_buttons_second");
    EXPECT_GT(button(first, second, 0), 200u) << "the glow left the first button";
    EXPECT_GT(button(first, second, 1), 200u) << "and lights the second";
    EXPECT_EQ(button(first, second, 2), 0u) << "the third is as it was";
    EXPECT_GT(arrow(before, second, 1), 20u) << "the arrow moved with it";
    EXPECT_EQ(arrow(before, second, 0), 0u);

    frame(kConfirm);
    for (int n = 0; n < 30; ++n) {
        frame();
    }
    EXPECT_FALSE(m_thread.isRunning());
    EXPECT_EQ(m_app.getWork(50), 2);
    const ZizuzTest::DrawnImage after = renderField("choice_buttons_decided");
    EXPECT_EQ(button(before, after, 1), 0u) << "the menu has faded away";
}

}  // namespace
