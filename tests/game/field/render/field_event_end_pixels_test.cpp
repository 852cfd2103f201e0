// The end of an event as the player sees it on the Vulkan device (Mesa's
// software driver), drawn by the real field frame: the event leaves its
// speaker tinted with a bubble over its head and a page in the message
// window; the finalization blacks the screen at once, and when the screen
// fades in again the field stands as before the event, with no window left
// and the speaker in its own colour. The frames are written into the build
// folder (field_frame_event_*.png).
#include <cstdint>
#include <string>

#include "game/draw/windows/popup_msg_window.h"
#include "game/draw/windows/text_window.h"
#include "game/field/char_work.h"
#include "tests/game/field/render/field_layer_pixels_fixture.h"

namespace {

using namespace FieldPixelTest;

constexpr std::uint16_t kEventEndSpeaker = 301;

class FieldEventEndPixels : public FieldLayerPixels {
protected:
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        m_event.finish();
        FieldLayerPixels::TearDown();
    }
    // Pixels of a band that are neither the black clear nor a colour of the
    // field (the speaker's, the crate's), every fourth pixel.
    static std::uint32_t otherPixels(const ZizuzTest::DrawnImage& image, float x0, float y0, float x1, float y1,
                                     const Vector4& speaker) {
        std::uint32_t count = 0;
        for (float y = std::max(0.0f, y0); y < std::min(float(kHeight), y1); y += 4.0f) {
            for (float x = std::max(0.0f, x0); x < std::min(float(kWidth), x1); x += 4.0f) {
                const Vector3 p = pixel(image, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
                count += !near(p, kBlack, 8.0f) && !near(p, speaker, 8.0f) && !near(p, kRed, 8.0f) ? 1 : 0;
            }
        }
        return count;
    }

    ScriptScn m_script;
    ScriptScnThread m_event;
};

TEST_F(FieldEventEndPixels, AfterTheEventTheFieldStandsAsBeforeIt) {
    writeFigurePackage("CHR_TOVIN");
    m_loader = new FAssetLoader();
    m_app.useAssetLoader(m_loader);
    const Vector3 zero(0.0f, 0.0f, 0.0f);
    const Vector3 one(1.0f, 1.0f, 1.0f);
    CharWork* speaker = m_field->createChara("CHR_TOVIN", "Tovin", kEventEndSpeaker, Vector3(-3.0f, -2.5f, 0.0f), zero,
                                             one, 0.48f, 1.6f, 0, 1, 3, 8, true, 0, false);
    ASSERT_NE(speaker, nullptr);
    addBox("crate", Vector3(4.0f, 0.0f, 0.0f), 1.0f, kRed);
    speaker->update(1.0f / 30.0f, -1);
    std::uint32_t body = 0;
    std::uint32_t bodyRow = 0;
    project(speaker->getPosition() + Vector3(0.0f, 1.0f, 1.0f), body, bodyRow);
    std::uint32_t crate = 0;
    std::uint32_t crateRow = 0;
    project(Vector3(4.0f, 0.0f, 0.5f), crate, crateRow);

    // The event: its speaker tinted green, a bubble over it, a page in the
    // message window.
    m_app.m_eventStarted = 1;
    speaker->setColor(kGreen, 0.0f, 0);
    speaker->update(1.0f / 30.0f, -1);
    runScene("scene", "  popup 301 2 \"Over here!\"\n  msg_show 0xFFFF \"The bridge opens at dawn.\"\n  wait 100000",
             m_script, m_event);
    ASSERT_FALSE(HasFatalFailure());
    stepWindows(80);
    ASSERT_EQ(m_app.getFadeBusy(), 0) << "the field entry's fade-in is over";
    const PopupMsgWindow* bubble = nullptr;
    for (const PopupMsgWindow& window : m_field->m_popupWindows) {
        bubble = window.isShown() ? &window : bubble;
    }
    ASSERT_NE(bubble, nullptr);
    const MsgWindow& message = m_field->m_msgWindow;
    ASSERT_TRUE(message.isShown());
    const float bx[2] = {bubble->m_position[0], bubble->m_position[0] + bubble->m_width};
    const float by[2] = {bubble->m_position[1], bubble->m_position[1] + bubble->m_height};
    const float mx[2] = {message.m_position[0], message.m_position[0] + message.m_width};
    const float my[2] = {message.m_position[1], message.m_position[1] + message.m_height};

    const ZizuzTest::DrawnImage during = renderField("event_during");
    ASSERT_EQ(during.size(), kWidth * kHeight * 3);
    EXPECT_TRUE(near(pixel(during, body, bodyRow), kGreen, 2.0f)) << "the speaker in the event's tint";
    EXPECT_GT(otherPixels(during, bx[0], by[0], bx[1], by[1], kGreen), 100u) << "the bubble";
    EXPECT_GT(otherPixels(during, mx[0], my[0], mx[1], my[1], kGreen), 100u) << "the message window";
    (void)Zizuz::PRendering::getRenderThread().sync();

    m_field->m_eventControl.finalizeEvent(false);
    stepWindows(1);
    const ZizuzTest::DrawnImage ended = renderField("event_ended");
    ASSERT_EQ(ended.size(), kWidth * kHeight * 3);
    EXPECT_TRUE(near(pixel(ended, crate, crateRow), kBlack, 2.0f)) << "black at once";
    EXPECT_TRUE(near(pixel(ended, body, bodyRow), kBlack, 2.0f));
    (void)Zizuz::PRendering::getRenderThread().sync();

    // The screen back: the field as it was, nothing of the event on it.
    m_app.fadeIn(0, 0, 0.0f, 1.0f);
    stepWindows(2);
    speaker->update(1.0f / 30.0f, -1);
    const ZizuzTest::DrawnImage after = renderField("event_after");
    ASSERT_EQ(after.size(), kWidth * kHeight * 3);
    EXPECT_TRUE(near(pixel(after, crate, crateRow), kRed, 2.0f)) << "the field shows again";
    EXPECT_TRUE(near(pixel(after, body, bodyRow), kWhite, 8.0f)) << "the speaker in its own colour";
    EXPECT_EQ(otherPixels(after, bx[0], by[0], bx[1], by[1], kWhite), 0u) << "no bubble";
    EXPECT_EQ(otherPixels(after, mx[0], my[0], mx[1], my[1], kWhite), 0u) << "no message window";
}

}  // namespace
