// Field talk as the player sees it on the Vulkan device (Mesa's software
// driver): the `popup` command of a scene script in the field's own bubble,
// placed over the speaker's head through the field camera, and the message
// window's pages turned by `message_wait`, all drawn by the real field frame
// with the window images of tools/demo and a font rasterised by tools/itf
// from a system font. The frames are written into the build folder.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/draw/windows/popup_msg_window.h"
#include "game/draw/windows/text_window.h"
#include "game/field/char_work.h"
#include "game/script/function_work.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "tests/game/field/render/field_layer_pixels_fixture.h"

namespace {

using namespace FieldPixelTest;

constexpr std::uint16_t kSpeaker = 301;
constexpr float kTalkDt = 1.0f / 60.0f;
// The pad action of game action 1000 (confirm).
constexpr std::uint32_t kTalkConfirm = 2;

class FieldTalkPixels : public FieldLayerPixels {
protected:
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        m_thread.finish();
        FieldLayerPixels::TearDown();
    }
    // The script's lines run on a thread of their own until they yield.
    void say(const std::string& lines) { runScene("talk", lines, m_script, m_thread); }
    void step(int frames) { stepWindows(frames); }
    // The screen point the bubble hangs from: the head raised 0.15.
    void headAnchor(const CharWork& speaker, std::uint32_t& column, std::uint32_t& row) const {
        project(speaker.getHeadPosition() + Vector3(0.0f, 0.15f, 0.0f), column, row);
    }
    // Pixels of the bubble's frame: neither the black clear nor the
    // speaker's green.
    static bool bubblePixel(const ZizuzTest::DrawnImage& image, std::uint32_t column, std::uint32_t row) {
        const Vector3 p = pixel(image, column, row);
        return !near(p, kBlack, 8.0f) && !near(p, kGreen, 8.0f);
    }
    // How many bubble pixels a band holds, every fourth pixel.
    static std::uint32_t bubblePixels(const ZizuzTest::DrawnImage& image, float x0, float y0, float x1, float y1) {
        std::uint32_t count = 0;
        for (float y = std::max(0.0f, y0); y < std::min(float(kHeight), y1); y += 4.0f) {
            for (float x = std::max(0.0f, x0); x < std::min(float(kWidth), x1); x += 4.0f) {
                count += bubblePixel(image, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) ? 1 : 0;
            }
        }
        return count;
    }

    ScriptScn m_script;
    ScriptScnThread m_thread;
};

// The speaker stands in the field in green; its line hangs in a bubble whose
// bottom edge is at the point over its head, centred on it, with the
// speaker's body below. A bubble that follows its speaker (option bit 1)
// goes along when the speaker walks.
TEST_F(FieldTalkPixels, ABubbleHangsOverItsSpeakersHeadAndFollowsIt) {
    writeFigurePackage("CHR_TOVIN");
    m_loader = new FAssetLoader();
    m_app.useAssetLoader(m_loader);
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    const Vector3 one(1.0f, 1.0f, 1.0f);
    CharWork* speaker = m_field->createChara("CHR_TOVIN", "Tovin", kSpeaker, Vector3(-3.0f, -2.5f, 0.0f), zero, one,
                                             0.48f, 1.6f, 0, 1, 3, 8, true, 0, false);
    ASSERT_NE(speaker, nullptr);
    speaker->setColor(kGreen, 0.0f, 0);
    speaker->update(1.0f / 30.0f, -1);

    say("  popup 301 2 \"Over here!\"\n  popup_close 301 1");
    ASSERT_TRUE(m_thread.isRunning()) << "the close waits for the bubble";
    PopupMsgWindow* bubble = nullptr;
    for (PopupMsgWindow& window : m_field->m_popupWindows) {
        bubble = window.isShown() && window.speaker == speaker ? &window : bubble;
    }
    ASSERT_NE(bubble, nullptr);
    EXPECT_STREQ(bubble->name, "Tovin") << "the speaker's name on the plate";
    // The grow motion, then the second's fade-in.
    step(80);
    ASSERT_EQ(bubble->m_colour[3], 1.0f) << "opened";
    ASSERT_EQ(m_app.getFadeBusy(), 0) << "the field entry's fade-in is over";

    const struct {
        float walk;
        const char* name;
    } stands[] = {{0.0f, "bubble_over_speaker"}, {4.0f, "bubble_follows_speaker"}};
    float lastColumn = 0.0f;
    for (const auto& stand : stands) {
        if (stand.walk != 0.0f) {
            speaker->setPosition(speaker->getPosition() + Vector3(stand.walk, 0.0f, 0.0f));
            speaker->update(1.0f / 30.0f, -1);
            step(1);
        }
        std::uint32_t column = 0;
        std::uint32_t row = 0;
        headAnchor(*speaker, column, row);
        const float x = bubble->m_position[0];
        const float y = bubble->m_position[1];
        const float w = bubble->m_width;
        const float h = bubble->m_height;
        EXPECT_NEAR(x + w / 2.0f, float(column), 1.5f) << stand.name << ": centred over the head";
        EXPECT_NEAR(y + h, float(row), 1.5f) << stand.name << ": its bottom edge at the head";

        const ZizuzTest::DrawnImage image = renderField(stand.name);
        ASSERT_EQ(image.size(), kWidth * kHeight * 3);
        // The frame fills the bubble's middle; nothing of it stands beside
        // the bubble or below the speaker's head.
        EXPECT_GT(bubblePixels(image, x + w * 0.25f, y + h * 0.3f, x + w * 0.75f, y + h * 0.7f), 100u) << stand.name;
        EXPECT_EQ(bubblePixels(image, x - 300.0f, y, x - 60.0f, y + h), 0u) << stand.name << ": left of it";
        EXPECT_EQ(bubblePixels(image, x + w + 60.0f, y, x + w + 300.0f, y + h), 0u) << stand.name << ": right of it";
        std::uint32_t body = 0;
        std::uint32_t bodyRow = 0;
        project(speaker->getPosition() + Vector3(0.0f, 1.0f, 1.0f), body, bodyRow);
        EXPECT_TRUE(near(pixel(image, body, bodyRow), kGreen, 2.0f)) << stand.name << ": the speaker below it";
        EXPECT_EQ(bubblePixels(image, float(column) - 40.0f, float(row) + 40.0f, float(column) + 40.0f, float(bodyRow)), 0u)
            << stand.name << ": nothing over the speaker's body";
        if (stand.walk != 0.0f) {
            EXPECT_GT(x + w / 2.0f, lastColumn + 200.0f) << "the bubble went along";
        }
        lastColumn = x + w / 2.0f;
        (void)Zizuz::PRendering::getRenderThread().sync();
    }
}

// A speaker's line in the message window: the frame centred on the screen
// at the text's size, the speaker's name in its own colour on the line the
// window keeps above the text, the text's first line below it, and nothing
// of either in the frame before the line. message_named.png.
TEST_F(FieldTalkPixels, ANamedLineShowsTheNameAboveTheFirstLineOfTheText) {
    writeFigurePackage("CHR_TOVIN");
    m_loader = new FAssetLoader();
    m_app.useAssetLoader(m_loader);
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    CharWork* speaker = m_field->createChara("CHR_TOVIN", "Tovin", kSpeaker, Vector3(-30.0f, -2.5f, 0.0f), zero,
                                             Vector3(1.0f, 1.0f, 1.0f), 0.48f, 1.6f, 0, 1, 3, 8, true, 0, false);
    ASSERT_NE(speaker, nullptr);
    step(80);
    const ZizuzTest::DrawnImage before = renderField("message_before_named");
    (void)Zizuz::PRendering::getRenderThread().sync();

    say("  msg_show 301 \"Mind the river.\"\n  message_wait");
    MsgWindow& window = m_field->m_msgWindow;
    ASSERT_TRUE(window.isShown());
    EXPECT_STREQ(window.name, "Tovin");
    step(40);
    const ZizuzTest::DrawnImage image = renderField("message_named");
    ASSERT_EQ(image.size(), kWidth * kHeight * 3);
    ASSERT_EQ(before.size(), kWidth * kHeight * 3);

    // The size the text measures with its margins and the name's line,
    // centred on both axes.
    std::int32_t textWidth = 0;
    std::int32_t textHeight = 0;
    (void)m_app.getTextSize("Mind the river.", window.textSize, 0, &textWidth, &textHeight);
    const float nameLine = window.textSize + 6.0f;
    EXPECT_FLOAT_EQ(window.m_width, float(textWidth) + 60.0f);
    EXPECT_FLOAT_EQ(window.m_height, float(textHeight) + 60.0f + nameLine);
    const float x = window.m_position[0];
    const float y = window.m_position[1];
    EXPECT_FLOAT_EQ(x, 960.0f - std::trunc(window.m_width / 2.0f));
    EXPECT_FLOAT_EQ(y, 540.0f - std::trunc(window.m_height / 2.0f));

    // The name's band (from 27 below the top edge, the text's size high)
    // and the first line's (below the name's line), inside the margins.
    struct Counts {
        std::uint32_t name = 0, text = 0, frame = 0, points = 0;
    };
    const auto count = [&](const ZizuzTest::DrawnImage& picture, float top, float bottom) {
        Counts c;
        for (float row = top; row < bottom; row += 2.0f) {
            for (float column = x + 30.0f; column < x + window.m_width - 30.0f; column += 2.0f) {
                const Vector3 p = pixel(picture, static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row));
                const float r = p.getX(), g = p.getY(), b = p.getZ();
                c.name += r > 200.0f && g > 100.0f && g < 190.0f && b < 130.0f ? 1 : 0;
                c.text += r > 200.0f && g > 200.0f && b > 200.0f ? 1 : 0;
                // The frame's fill (0x283460 at 0xD0) over the black field.
                c.frame += std::abs(r - 33.0f) < 6.0f && std::abs(g - 42.0f) < 6.0f && std::abs(b - 78.0f) < 6.0f ? 1 : 0;
                ++c.points;
            }
        }
        return c;
    };
    const float nameTop = y + MsgWindow::kNameTop;
    const float textTop = y + 30.0f + nameLine;
    const Counts name = count(image, nameTop, nameTop + window.textSize);
    const Counts text = count(image, textTop, textTop + window.textSize);
    EXPECT_GT(name.name, 40u) << "the name's letters";
    EXPECT_EQ(name.text, 0u) << "no text over the name";
    EXPECT_GT(text.text, 40u) << "the first line's letters";
    EXPECT_EQ(text.name, 0u) << "no name over the text";
    EXPECT_GT(text.frame, text.points / 2) << "the frame behind the text";
    const Counts empty = count(before, y, y + window.m_height);
    EXPECT_EQ(empty.name + empty.text + empty.frame, 0u) << "nothing of the window the frame before";
    (void)Zizuz::PRendering::getRenderThread().sync();
}

// The message window's two pages as the player reads them: the first
// confirm completes the typing of the first page, the next turns to the
// second page, which the third completes and the fourth ends. The shown
// pages differ in the text area; message_page_one.png and
// message_page_two.png.
TEST_F(FieldTalkPixels, MessageWaitShowsThePagesOneAfterTheOther) {
    say("  msg_show 0xFFFF \"The bridge opens at dawn.\x02" "Bring the lantern.\"\n  message_wait");
    MsgWindow& window = m_field->m_msgWindow;
    ASSERT_TRUE(window.isShown());
    step(20);
    // A frame: the windows' step, the field's frame (its draw shows the
    // pages), then the thread with or without the confirm key.
    const auto frame = [&](bool confirm, const std::string& name) {
        step(1);
        const ZizuzTest::DrawnImage image = renderField(name);
        (void)Zizuz::PRendering::getRenderThread().sync();
        if (confirm) {
            m_app.setActionHoldFrames(kTalkConfirm, 1);
        }
        m_thread.update(kTalkDt);
        m_app.setActionHoldFrames(kTalkConfirm, 0);
        return image;
    };
    (void)frame(false, "message_typing");
    EXPECT_LT(window.progress, TextWindow::kPageShown) << "typing, no key yet";
    (void)frame(true, "message_completing");
    const ZizuzTest::DrawnImage one = frame(false, "message_page_one");
    EXPECT_EQ(window.progress, TextWindow::kPageShown) << "the first page shown whole";
    (void)frame(true, "message_turning");
    EXPECT_LT(window.progress, TextWindow::kPageShown) << "the second page types";
    (void)frame(true, "message_completing_two");
    const ZizuzTest::DrawnImage two = frame(false, "message_page_two");
    EXPECT_EQ(window.progress, TextWindow::kWholeText) << "the second page ends the text";
    EXPECT_TRUE(m_thread.isRunning()) << "the wait holds until the last confirm";
    (void)frame(true, "message_done");
    EXPECT_FALSE(m_thread.isRunning());

    ASSERT_EQ(one.size(), kWidth * kHeight * 3);
    ASSERT_EQ(two.size(), kWidth * kHeight * 3);
    const auto x0 = static_cast<std::uint32_t>(window.m_position[0] + window.marginLeft);
    const auto y0 = static_cast<std::uint32_t>(window.m_position[1] + window.marginTop);
    const auto x1 = static_cast<std::uint32_t>(window.m_position[0] + window.m_width - window.marginRight);
    const auto y1 = static_cast<std::uint32_t>(window.m_position[1] + window.m_height - window.marginBottom);
    ASSERT_LT(x0, x1);
    ASSERT_LT(y0, y1);
    std::uint32_t differing = 0;
    std::uint32_t bright[2] = {};
    for (std::uint32_t y = y0; y < y1 && y < kHeight; y += 2) {
        for (std::uint32_t x = x0; x < x1 && x < kWidth; x += 2) {
            const Vector3 a = pixel(one, x, y);
            const Vector3 b = pixel(two, x, y);
            differing += Zizuz::Math::length(a - b) > 60.0f ? 1 : 0;
            bright[0] += a.getX() > 200.0f && a.getY() > 200.0f && a.getZ() > 200.0f ? 1 : 0;
            bright[1] += b.getX() > 200.0f && b.getY() > 200.0f && b.getZ() > 200.0f ? 1 : 0;
        }
    }
    EXPECT_GT(bright[0], 50u) << "the first page's letters";
    EXPECT_GT(bright[1], 50u) << "the second page's letters";
    EXPECT_GT(differing, 100u) << "the pages show different texts";
}

}  // namespace
