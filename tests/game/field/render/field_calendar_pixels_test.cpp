// The event calendar as the player sees it on the Vulkan device (Mesa's
// software driver): a scene script's `event_calendar` opens the field's
// calendar, and the real field frame draws it over the scene: the bars at
// the top and the bottom, the end date's weekday and caption once the wheels
// have turned; closed, the frame is the scene's again. The frames are
// written into the build folder as field_frame_calendar_*.png.
#include <cstdint>
#include <string>

#include "game/draw/screens/event_calendar_screen.h"
#include "tests/game/draw/screens/event_calendar_picture.h"
#include "tests/game/field/render/field_layer_pixels_fixture.h"

namespace {

using namespace FieldPixelTest;

constexpr float kDt = 1.0f / 30.0f;
using CalendarTest::captionColour;

class FieldCalendarPixels : public FieldLayerPixels {
protected:
    void SetUp() override {
        FieldLayerPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        installEventCalendarScreen();  // as the program does at start-up
        // The image package the calendar loads, its pieces in colours of their own.
        const std::string asset = EventCalendarScreen::kImagePackage;
        DemoTool::DemoPackage package;
        package.add(asset, asset + ".tex.clu", "p_texture", DemoTool::textureCluster(CalendarTest::calendarPicture()),
                    PkgTool::Method::Lz4);
        writeBytes(std::string(DemoTool::kDemoAssetFolder) + asset + ".pkg", package.write());
        m_loader = new FAssetLoader();
        m_app.useAssetLoader(m_loader);
        // A red box fills the field's view.
        ASSERT_NE(addBox("scene", Vector3(0.0f, 0.0f, -20.0f), 15.0f, kRed), nullptr);
        for (int n = 0; n < 80; ++n) {
            m_app.updateScreenFades(1.0f / 60.0f);  // the entry's fade-in ends first
        }
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        m_thread.finish();
        m_field->m_calendar.close();
        setEventCalendarMaker(nullptr);
        FieldLayerPixels::TearDown();
    }
    EventCalendarScreen* screen() { return static_cast<EventCalendarScreen*>(m_field->m_calendar.getSequence()); }
    static std::string describe(const Vector3& p) {
        return std::to_string(int(p.getX())) + "," + std::to_string(int(p.getY())) + "," +
               std::to_string(int(p.getZ()));
    }

    ScriptScn m_script;
    ScriptScnThread m_thread;
};

TEST_F(FieldCalendarPixels, AScriptsCalendarIsDrawnOverTheFieldUntilItCloses) {
    const ZizuzTest::DrawnImage scene = renderField("calendar_none");
    ASSERT_EQ(scene.size(), kWidth * kHeight * 3);
    ASSERT_TRUE(near(pixel(scene, 960, 10), kRed, 2.0f)) << describe(pixel(scene, 960, 10));

    // 30 April to 2 May 1505: start caption 0, end caption 3, style 0.
    runScene("calendar", "  event_calendar 4 30 0 5 2 3 0 1505", m_script, m_thread);
    ASSERT_TRUE(m_field->m_calendar.isActive());
    ASSERT_NE(screen(), nullptr);
    float time = 0.0f;
    while (screen()->state != 4 && time < 20.0f) {
        m_field->m_calendar.update(kDt);
        time += kDt;
    }
    ASSERT_EQ(screen()->state, 4) << "the wheels have turned to the end date";
    ASSERT_NE(screen()->image, nullptr) << "the image package loaded";
    const ZizuzTest::DrawnImage held = renderField("calendar_held");
    ASSERT_EQ(held.size(), kWidth * kHeight * 3);
    EXPECT_TRUE(near(pixel(held, 960, 10), kBlack, 2.0f)) << "the top bar " << describe(pixel(held, 960, 10));
    EXPECT_TRUE(near(pixel(held, 960, 1070), kBlack, 2.0f)) << "the bottom bar";
    EXPECT_TRUE(near(pixel(held, 1554, 572), kGreen, 2.0f)) << "weekday 1's row " << describe(pixel(held, 1554, 572));
    const std::uint32_t line = captionColour(3);
    const Vector4 caption(0.0f, float((line >> 8) & 0xFF) / 255.0f, float(0x80) / 255.0f, 1.0f);
    EXPECT_TRUE(near(pixel(held, 1440, 872), caption, 2.0f)) << "the end caption " << describe(pixel(held, 1440, 872));

    // It closes itself after the hold and the fade to black.
    while (m_field->m_calendar.isActive() && time < 30.0f) {
        m_field->m_calendar.update(kDt);
        time += kDt;
    }
    ASSERT_FALSE(m_field->m_calendar.isActive());
    const ZizuzTest::DrawnImage after = renderField("calendar_closed");
    EXPECT_TRUE(near(pixel(after, 960, 10), kRed, 2.0f)) << describe(pixel(after, 960, 10));
    EXPECT_TRUE(near(pixel(after, 1554, 572), kRed, 2.0f)) << describe(pixel(after, 1554, 572));
}

}  // namespace
