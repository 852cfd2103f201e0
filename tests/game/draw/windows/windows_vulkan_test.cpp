// What a player sees of the windows on the Vulkan device (Mesa's software
// driver): the application's window images made by tools/demo, a font
// rasterised by tools/itf from a system font, the real sprite renderer and
// tagged-text drawer, judged by their pixels and golden images.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/draw/screens/button_menu_arrow.h"
#include "game/draw/windows/button_menu.h"
#include "game/draw/windows/list_menu.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/draw/windows/text_window.h"
#include "game/draw/windows/window_images.h"
#include "game/field/char_work.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"
#include "tests/game/draw/window_font.h"
#include "tools/demo/demo_pictures.h"

namespace {

using DrawTest::Image;
using DrawTest::near;

class ShownSpeaker : public TextSpeaker {
public:
    const char* getDisplayName(const CharWork&) const override { return "Mira"; }
    float projectHead(const CharWork&, float, float out[2]) const override {
        out[0] = 700.0f;
        out[1] = 700.0f;
        return 1.0f;
    }
};

class WindowsVulkan : public DrawTest::SpriteVulkanFixture {
protected:
    WindowsVulkan() : SpriteVulkanFixture(DrawTest::kScreenWidth, DrawTest::kScreenHeight) {}
    void SetUp() override {
        SpriteVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // With the check boxes' empty and filled marks.
        DrawTest::loadWindowFont(m_app.getFontMgr(), m_files, {0x25A1u, 0x25A0u});
        if (HasFatalFailure()) {
            return;
        }
        m_app.getFontMgr().setFixedPitch(79, -1);
        m_app.setTextSpeaker(&m_speaker);
        install(WindowImages::kFailCheck, DemoTool::systemImagePicture("I_FAILCHECK"));
        install(WindowImages::kWindow1, DemoTool::windowImagePicture("I_WINDOW1"));
        install(WindowImages::kWindow3, DemoTool::windowImagePicture("I_WINDOW3"));
    }
    void TearDown() override {
        run();
        m_app.setTextSpeaker(nullptr);
        m_app.getFontMgr().terminate(true);
        SpriteVulkanFixture::TearDown();
    }
    void install(std::uint32_t slot, const DemoTool::Picture& picture) {
        *m_app.getSystemTextureSlot(nullptr, 50 + static_cast<std::int32_t>(slot)) = {
            makeTexture(picture.width, picture.height, DrawTest::argbTexels(picture.rgba)),
            static_cast<float>(picture.width), static_cast<float>(picture.height)};
    }
    void uninstall(std::uint32_t slot) {
        *m_app.getSystemTextureSlot(nullptr, 50 + static_cast<std::int32_t>(slot)) = KX3App::SystemImage();
    }
    Image drawWindows(std::initializer_list<Window*> windows) {
        return drawFrame([&] {
            m_app.getFontMgr().beginFrame();
            for (Window* window : windows) {
                window->render();
            }
            m_app.getFontMgr().endFrame();
        });
    }
    FontTest::Files m_files;
    KX3App m_app;
    ShownSpeaker m_speaker;
    DrawList m_list = nullptr;
};

TEST_F(WindowsVulkan, ABubbleWithANamePlateTypesItsText) {
    CharWork character(3);
    PopupMsgWindow popup;
    ASSERT_TRUE(popup.create(&m_list));
    popup.setSpeaker(&character);
    popup.setText("The bridge opens at dawn.");
    popup.calcSize();
    popup.calcPos(true, false);
    popup.style = 0;
    popup.openPopup(0.0f);
    popup.update(0.0f);
    ASSERT_EQ(popup.m_colour[3], 1.0f);
    // 0.2 s of typing at speed 1: the first twelve letters.
    popup.progress = 0.2f;
    const float x = popup.m_position[0];
    const float y = popup.m_position[1];
    const float w = popup.m_width;
    const float h = popup.m_height;
    ASSERT_GT(w, 500.0f);
    const Image image = drawWindows({&popup});
    ASSERT_FALSE(image.empty());
    // The frame's fill inside, the dark screen outside.
    const std::uint8_t* inside = pixelAt(image, x + w - 80.0f, y + h - 30.0f);
    EXPECT_TRUE(near(inside, 0x34, 0x3E, 0x64, 24)) << int(inside[0]) << "," << int(inside[1]) << "," << int(inside[2]);
    EXPECT_TRUE(near(pixelAt(image, x - 20.0f, y + h / 2.0f), 40, 40, 40, 2));
    // The typed letters at the start of the line, nothing typed past them.
    const float textTop = y + popup.marginTop;
    EXPECT_GT(textPixels(image, x + popup.marginLeft, textTop, x + popup.marginLeft + 200.0f, textTop + 48.0f), 160u);
    EXPECT_EQ(textPixels(image, x + popup.marginLeft + 330.0f, textTop, x + w - popup.marginRight, textTop + 48.0f),
              0u);
    // The name plate above the text, with the name in its pale yellow.
    bool yellow = false;
    for (float px = x + popup.marginLeft + 36.0f; px < x + popup.marginLeft + 140.0f && !yellow; px += 2.0f) {
        for (float py = y + popup.marginTop - 45.0f; py < y + popup.marginTop; py += 2.0f) {
            const std::uint8_t* p = pixelAt(image, px, py);
            if (p[0] > 200 && p[1] > 200 && p[2] < 200 && p[2] > 120) {
                yellow = true;
                break;
            }
        }
    }
    EXPECT_TRUE(yellow) << "the speaker's name on its plate";
    expectMatchesGolden("window_bubble_typing", image);
    popup.release();
}

// A text window's back alpha dims its frame against the dark screen while
// its letters keep the window's own alpha; setBackAlpha () brings the frame
// back whole.
TEST_F(WindowsVulkan, TheBackAlphaDimsTheFrameNotTheText) {
    MsgWindow window;
    ASSERT_TRUE(window.create(&m_list));
    window.setText("Lanterns at dawn");
    window.layoutText();
    window.setPosition(400.0f, 400.0f, 0.0f);
    (void)window.Window::open(0.0f);
    window.update(0.0f);
    window.progress = TextWindow::kWholeText;
    ASSERT_EQ(window.m_colour[3], 1.0f);
    const float x = window.m_position[0];
    const float y = window.m_position[1];
    const float w = window.m_width;
    const float h = window.m_height;
    const float textLeft = x + window.marginLeft;
    const float textTop = y + window.marginTop;
    // Each shot: the fill's brightness and the count of letter pixels.
    std::vector<std::pair<float, std::uint32_t>> shots;
    for (const float backAlpha : {1.0f, 0.4f, 1.0f}) {
        if (backAlpha == 1.0f) {
            window.setBackAlpha();
        } else {
            window.setBackAlpha(backAlpha);
        }
        const Image image = drawWindows({&window});
        ASSERT_FALSE(image.empty());
        // The fill below the text line, and the letters of the line.
        shots.emplace_back(brightness(image, x + 40.0f, y + h - 24.0f, x + w - 40.0f, y + h - 8.0f),
                           textPixels(image, textLeft, textTop, x + w - window.marginRight, textTop + 48.0f));
    }
    const float background = 40.0f;
    ASSERT_GT(shots[0].first, background + 10.0f) << "the frame's fill shows";
    EXPECT_NEAR(shots[1].first - background, (shots[0].first - background) * 0.4f, 6.0f)
        << "the fill at 0.4 of its alpha over the screen";
    EXPECT_GT(shots[0].second, 320u);
    EXPECT_NEAR(float(shots[1].second), float(shots[0].second), float(shots[0].second) * 0.1f)
        << "the letters keep the window's alpha";
    EXPECT_FLOAT_EQ(shots[2].first, shots[0].first) << "the frame whole again";
    window.release();
}

TEST_F(WindowsVulkan, AMissingWindowImageDrawsTheFrameWithTheFallback) {
    uninstall(WindowImages::kWindow1);
    MsgWindow window;
    ASSERT_TRUE(window.create(&m_list));
    window.setText("");
    window.m_width = 600.0f;
    window.m_height = 300.0f;
    window.setPosition(660.0f, 390.0f, 0.0f);
    window.buildFrame();
    WindowVertex v[Window::kFrameVertices];
    window.computeFrame(v);
    EXPECT_EQ(v[15].u, 144.0f / 8.0f) << "UVs for the fallback's own size";
    (void)window.Window::open(0.0f);
    window.update(0.0f);
    const Image image = drawWindows({&window});
    ASSERT_FALSE(image.empty());
    std::uint32_t magenta = 0;
    for (float py = 400.0f; py < 680.0f; py += 4.0f) {
        for (float px = 670.0f; px < 1250.0f; px += 4.0f) {
            magenta += near(pixelAt(image, px, py), 255, 0, 255, 40) ? 1 : 0;
        }
    }
    EXPECT_GT(magenta, 1000u) << "the checker of I_FAILCHECK fills the frame";
    window.release();
}

TEST_F(WindowsVulkan, AListMenuShowsItsCursorBarAndScrollBar) {
    ListMenu menu;
    ASSERT_TRUE(menu.create(nullptr));
    for (const char* text : {"Items", "Skills", "Equipment", "Status", "Options", "Quit"}) {
        menu.addItem(text, 0, 0, 0);
    }
    menu.getEntries()[3].flags = ListMenuEntry::kDimmed;
    menu.visibleRows = 4;
    menu.openAt(700, 300, false);
    menu.update(0.25f);
    menu.cursorRow = 1;
    menu.scrollTop = 1;
    menu.prevScrollTop = 1;
    ASSERT_EQ(menu.m_colour[3], 1.0f);
    const float x = menu.m_position[0];
    const float y = menu.m_position[1];
    const float row = static_cast<float>(menu.rowHeight);
    ASSERT_GT(row, 30.0f);
    const Image image = drawWindows({&menu});
    ASSERT_FALSE(image.empty());
    expectMatchesGolden("window_list_menu", image);
    // The scroll bar right of the frame: track and a thumb a third down.
    const std::uint8_t* track = pixelAt(image, x + menu.m_width + 12.0f, y + menu.m_height - 60.0f);
    EXPECT_FALSE(near(track, 40, 40, 40, 4)) << "the track is drawn";
    EXPECT_TRUE(near(pixelAt(image, x + menu.m_width + 40.0f, y + 60.0f), 40, 40, 40, 2)) << "and only 24 wide";
    // Text on the rows shown: "Skills" is the first row now, "Quit" hidden.
    const float rowsTop = y + menu.marginTop;
    EXPECT_GT(textPixels(image, x + menu.marginLeft, rowsTop, x + menu.marginLeft + 120.0f, rowsTop + row), 80u);
    EXPECT_EQ(textPixels(image, x, y + menu.m_height + 4.0f, x + menu.m_width, y + menu.m_height + row), 0u);
    // The dimmed row has no full-white text.
    const float dimTop = rowsTop + 2.0f * row;
    EXPECT_EQ(textPixels(image, x + menu.marginLeft, dimTop + 4.0f, x + menu.marginLeft + 120.0f, dimTop + row - 4.0f),
              0u);
    // The cursor bar lights the second row, left of its text (it starts a
    // quarter of the side margins in).
    const float barLeft = x + 24.0f;
    const float barRight = x + menu.marginLeft - 2.0f;
    EXPECT_GT(brightness(image, barLeft, rowsTop + 1.3f * row, barRight, rowsTop + 1.7f * row),
              brightness(image, barLeft, rowsTop + 2.3f * row, barRight, rowsTop + 2.7f * row) + 10.0f)
        << "the bar brightens its row";
    menu.release();
}

// A check-box row leads with its mark: the filled square while checked,
// the empty one otherwise, following the flag the check mode toggles.
TEST_F(WindowsVulkan, CheckBoxRowsShowTheirMarkByTheirState) {
    ListMenu menu;
    ASSERT_TRUE(menu.create(nullptr));
    menu.addItem("Voices", 1, ListMenuEntry::kCheckBox | ListMenuEntry::kChecked, 0);
    menu.addItem("Music", 2, ListMenuEntry::kCheckBox, 0);
    menu.openAt(700, 300, false);
    menu.update(0.25f);
    ASSERT_EQ(menu.m_colour[3], 1.0f);
    const float left = menu.m_position[0] + menu.marginLeft;
    const float top = menu.m_position[1] + menu.marginTop;
    const float row = static_cast<float>(menu.rowHeight);
    ASSERT_GT(row, 30.0f);
    // The mark's cell, the first 40 pixels of a row.
    const auto markPixels = [&](const Image& image, int n) {
        const float y = top + static_cast<float>(n) * row;
        return textPixels(image, left, y + 4.0f, left + 40.0f, y + row - 4.0f);
    };
    // The filled square lights more than twice the pixels of the empty
    // one's outline (the rows sit at other fractions of a pixel, so the
    // counts are compared, not matched).
    const auto expectMarks = [&](const Image& image, int filledRow, const char* when) {
        const std::uint32_t filled = markPixels(image, filledRow);
        const std::uint32_t empty = markPixels(image, 1 - filledRow);
        EXPECT_GT(empty, 48u) << when << ": the empty square's outline";
        EXPECT_GT(filled, empty * 2) << when << ": the filled square, " << filled << " against " << empty;
    };
    const Image before = drawWindows({&menu});
    ASSERT_FALSE(before.empty());
    expectMarks(before, 0, "first checked");

    // Toggled, the marks change places.
    menu.getEntries()[0].flags &= ~ListMenuEntry::kChecked;
    menu.getEntries()[1].flags |= ListMenuEntry::kChecked;
    expectMarks(drawWindows({&menu}), 1, "second checked");
    menu.release();
}

TEST_F(WindowsVulkan, AYesNoQuestion) {
    m_app.showYesNo("Overwrite the save?", false, 3, false, "Yes", "No", -1);
    updateDrawList(m_app.windowLists[0], 0.25f);
    ListMenu& menu = m_app.choiceMenu;
    TextWindow& message = m_app.messageWindow;
    ASSERT_EQ(menu.m_colour[3], 1.0f);
    ASSERT_EQ(message.m_colour[3], 1.0f);
    const Image image = drawFrame([&] {
        m_app.getFontMgr().beginFrame();
        m_app.renderWindowLists();
        m_app.getFontMgr().endFrame();
    });
    ASSERT_FALSE(image.empty());
    const float messageTop = message.m_position[1] + message.marginTop;
    EXPECT_GT(textPixels(image, message.m_position[0] + message.marginLeft, messageTop,
                         message.m_position[0] + message.m_width - message.marginRight, messageTop + 48.0f),
              320u);
    const float menuTop = menu.m_position[1] + menu.marginTop;
    const float row = static_cast<float>(menu.rowHeight);
    EXPECT_GT(textPixels(image, menu.m_position[0] + menu.marginLeft, menuTop, menu.m_position[0] + menu.m_width,
                         menuTop + row),
              48u)
        << "Yes";
    EXPECT_GT(textPixels(image, menu.m_position[0] + menu.marginLeft, menuTop + row,
                         menu.m_position[0] + menu.m_width, menuTop + 2.0f * row),
              48u)
        << "No";
    EXPECT_TRUE(near(pixelAt(image, 960.0f, message.m_position[1] + message.m_height + 10.0f), 40, 40, 40, 2))
        << "the 20-pixel gap between the two";
    EXPECT_TRUE(near(pixelAt(image, menu.m_position[0] + menu.m_width + 12.0f, menuTop + 10.0f), 40, 40, 40, 2))
        << "two rows of two: no scroll bar";
    expectMatchesGolden("window_yes_no", image);
    m_app.closeSystemDialog(true);
}

TEST_F(WindowsVulkan, AButtonMenuGlowsOnItsCurrentChoice) {
    installButtonMenuArrow();
    ButtonMenu menu;
    menu.createCursor();
    setButtonMenuArrowMaker(nullptr);
    ASSERT_NE(menu.cursorSprite, nullptr);
    ASSERT_TRUE(menu.create(nullptr));
    menu.addItem("Open the gate", 0, 0, 0);
    menu.addItem("Wait for dawn", 1, ListMenuEntry::kDimmed, 0);
    menu.addItem("Turn back", 2, 0, 0);
    menu.openAt(-1, -1, false);
    menu.update(0.25f);
    menu.pulseTime = 0.5f;
    menu.update(0.5f);
    ASSERT_NEAR(menu.highlight, 0.6f, 1e-5f);
    ASSERT_EQ(menu.m_colour[3], 1.0f);
    const Image image = drawWindows({&menu});
    ASSERT_FALSE(image.empty());
    expectMatchesGolden("window_button_menu", image);
    // Row y is 405 + 90 n; each button 768 wide from x 576.
    const float glowing = brightness(image, 600.0f, 415.0f, 700.0f, 475.0f);
    const float plain = brightness(image, 600.0f, 595.0f, 700.0f, 655.0f);
    EXPECT_GT(glowing, plain + 40.0f) << "the current button glows";
    EXPECT_TRUE(near(pixelAt(image, 560.0f, 500.0f), 40, 40, 40, 2)) << "nothing left of the column";
    EXPECT_GT(textPixels(image, 576.0f, 420.0f, 1344.0f, 480.0f), 80u) << "white text on the first";
    EXPECT_EQ(textPixels(image, 576.0f, 510.0f, 1344.0f, 570.0f), 0u) << "the dimmed text is grey";
    bool grey = false;
    for (float x = 700.0f; x < 1200.0f && !grey; x += 2.0f) {
        for (float y = 520.0f; y < 560.0f; y += 2.0f) {
            const std::uint8_t* p = pixelAt(image, x, y);
            if (p[0] > 100 && p[0] < 140 && std::abs(p[0] - p[1]) < 8 && std::abs(p[1] - p[2]) < 8) {
                grey = true;
                break;
            }
        }
    }
    EXPECT_TRUE(grey);
    // The arrow left of the first button, swinging over its left end.
    EXPECT_TRUE(near(pixelAt(image, 556.0f, 451.0f), 0xE8, 0xC0, 0x50, 12)) << "the arrow";
    EXPECT_TRUE(near(pixelAt(image, 556.0f, 541.0f), 40, 40, 40, 2)) << "none on the second row";
    menu.release();
    menu.releaseSprite();
}

// A bubble shows its tail where the tail slot puts it: above the body for
// slots 0 and 1, below it for 3 and 4, inside the columns the frame gives
// the tail image, leaning left with the first image (0, 4) and right with
// the second (1, 3); without a tail nothing stands above or below the body.
// Both kinds of bubble, 150 high at y 400: of "I_WINDOW3" (style 10, the
// lowest, its body over the window's 144 top rows and its rooms the 24
// rows above and below that) and of "I_WINDOW1" (its body 24 rows in from
// the window's top and bottom, the rooms inside the window).
TEST_F(WindowsVulkan, ABubblesTailStandsAtItsSlotOnly) {
    struct Case {
        std::uint8_t style;
        std::int32_t direction;  // the tail slot + 1, or 0 for no tail
        bool top;
        bool leansLeft;
    };
    const Case cases[] = {{10, 1, true, true},   {10, 2, true, false}, {10, 4, false, false}, {10, 5, false, true},
                          {10, 0, false, false}, {0, 1, true, true},   {0, 4, false, false},  {0, 0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + ", direction " + std::to_string(c.direction));
        const bool sheet3 = c.style == 10;
        PopupMsgWindow popup;
        ASSERT_TRUE(popup.create(&m_list));
        popup.setText("");
        popup.style = c.style;
        popup.m_width = 600.0f;
        popup.m_height = 150.0f;
        popup.setPosition(600.0f, 400.0f, 0.0f);
        popup.textAnchor[0] = 900.0f;
        popup.tailShown = c.direction != 0 ? 1 : 0;
        popup.tailDirection = c.direction;
        popup.buildFrame();
        (void)popup.Window::open(0.0f);
        popup.update(0.0f);
        ASSERT_EQ(popup.m_colour[3], 1.0f);
        const Image image = drawWindows({&popup});
        ASSERT_FALSE(image.empty());
        writeFrame("window_bubble_tail_" + std::to_string(c.style) + "_" + std::to_string(c.direction), image);
        // What stands in a room: the columns it covers and, of its row
        // farthest from the body, the first column.
        const auto room = [&](float from, float to, float& left, float& right, float& tip) {
            std::uint32_t shown = 0;
            left = 1e9f;
            right = -1e9f;
            const bool up = to < from;
            for (float y = from; up ? y > to : y < to; y += up ? -1.0f : 1.0f) {
                float first = -1.0f;
                for (float x = 500.0f; x < 1300.0f; x += 1.0f) {
                    if (!near(pixelAt(image, x, y), 40, 40, 40, 2)) {
                        ++shown;
                        left = std::min(left, x);
                        right = std::max(right, x + 1.0f);
                        first = first < 0.0f ? x : first;
                    }
                }
                tip = first >= 0.0f ? first : tip;
            }
            return shown;
        };
        float left = 0.0f;
        float right = 0.0f;
        float tip = 0.0f;
        const std::uint32_t above =
            sheet3 ? room(399.0f, 376.0f, left, right, tip) : room(423.0f, 400.0f, left, right, tip);
        const float aboveLeft = left;
        const float aboveRight = right;
        const float aboveTip = tip;
        const std::uint32_t below =
            sheet3 ? room(544.0f, 568.0f, left, right, tip) : room(526.0f, 550.0f, left, right, tip);
        if (c.direction == 0) {
            EXPECT_EQ(above, 0u);
            EXPECT_EQ(below, 0u);
            popup.release();
            continue;
        }
        EXPECT_EQ(c.top ? below : above, 0u) << "nothing on the other edge";
        EXPECT_GT(c.top ? above : below, 250u) << "the tail";
        // Its image's columns: the frame's third and fourth column for the
        // first image, the fourth and fifth for the second.
        const WindowVertex* v = popup.vertices;
        const std::uint32_t edge = c.top ? 0 : 35;
        const float from = 600.0f + (c.leansLeft ? v[edge + 2].x : v[edge + 3].x);
        const float to = 600.0f + (c.leansLeft ? v[edge + 3].x : v[edge + 4].x);
        ASSERT_EQ(to - from, sheet3 ? 56.0f : 48.0f);
        const float shownLeft = c.top ? aboveLeft : left;
        const float shownRight = c.top ? aboveRight : right;
        EXPECT_GE(shownLeft, from);
        EXPECT_LE(shownRight, to);
        const float tipX = c.top ? aboveTip : tip;
        EXPECT_EQ(tipX < (from + to) / 2.0f, c.leansLeft) << "the tip at " << tipX << " in " << from << "-" << to;
        popup.release();
    }
}

// The arrow swings and slides through fractions of a pixel; drawn there, its
// one-texel ring was filtered across two columns, half with what lies round
// its piece of "I_WINDOW1", and showed as a faint, smeared ring. Along a row
// and a column through it every pixel is the screen, the ring or the fill,
// with one ring pixel at each edge, wherever the arrow stands.
TEST_F(WindowsVulkan, TheButtonMenuArrowKeepsItsRingSharpWhereverItStands) {
    installButtonMenuArrow();
    ButtonMenu menu;
    menu.createCursor();
    setButtonMenuArrowMaker(nullptr);
    ASSERT_NE(menu.cursorSprite, nullptr);
    ButtonMenuArrow& arrow = *menu.cursorSprite;
    arrow.moveTo(528.0f, 419.0f, 0.0f, 2);
    arrow.update(0.0f);
    // Along a line of pixels: the count of ring pixels, of fill pixels and
    // of any other but the dark screen.
    struct Run {
        std::uint32_t ring = 0, fill = 0, other = 0;
    };
    const auto along = [&](const Image& image, float x, float y, float dx, float dy, std::uint32_t steps) {
        Run run;
        for (std::uint32_t n = 0; n < steps; ++n) {
            const std::uint8_t* p = pixelAt(image, x + dx * static_cast<float>(n), y + dy * static_cast<float>(n));
            if (near(p, 0x70, 0x80, 0xB8, 2)) {
                ++run.ring;
            } else if (near(p, 0xE8, 0xC0, 0x50, 2)) {
                ++run.fill;
            } else if (!near(p, 40, 40, 40, 2)) {
                ++run.other;
            }
        }
        return run;
    };
    // Steps through the swing (0.65 s each way) that leave it at fractions.
    for (const float dt : {0.0f, 0.031f, 0.047f, 0.113f, 0.09f, 0.2f, 0.17f}) {
        arrow.update(dt);
        const Image image = drawFrame([&] { arrow.render(); });
        ASSERT_FALSE(image.empty());
        writeFrame("button_menu_arrow_swinging", image);
        const Run row = along(image, 500.0f, 451.0f, 1.0f, 0.0f, 160);
        EXPECT_EQ(row.other, 0u) << "after " << dt << " s";
        EXPECT_EQ(row.ring, 2u) << "after " << dt << " s";
        EXPECT_EQ(row.fill, 94u) << "after " << dt << " s";
    }
    // Half way through its slide to the next row, 90 pixels down in 0.075 s.
    arrow.moveTo(528.0f, 509.0f, 0.075f, 2);
    arrow.update(0.0271f);
    float x = 0.0f;
    float y = 0.0f;
    arrow.getPosition(x, y);
    ASSERT_GT(y, 419.5f);
    ASSERT_LT(y, 508.5f);
    ASSERT_NE(y, std::floor(y)) << "the slide stands at a fraction";
    const Image image = drawFrame([&] { arrow.render(); });
    writeFrame("button_menu_arrow_sliding", image);
    const Run column = along(image, 560.0f, 400.0f, 0.0f, 1.0f, 200);
    EXPECT_EQ(column.other, 0u);
    EXPECT_EQ(column.ring, 2u);
    EXPECT_EQ(column.fill, 62u);
    menu.releaseSprite();
}

}  // namespace
