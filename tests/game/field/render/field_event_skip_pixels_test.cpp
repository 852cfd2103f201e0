// The event-skip menu as the player sees it on the Vulkan device (Mesa's
// software driver), drawn by the real field frame: a table event declares
// itself skippable through its script, the skip button pauses it and the
// menu dims the scene, pulses its prompt and slides in the panel of its two
// choices; a refused skip greys them; resuming clears the screen again.
// The frames are written into the build folder (field_frame_skip_*.png).
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/draw/draw_object.h"
#include "game/draw/windows/text_window.h"
#include "game/field/field_map_tables.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "game/tables/text_tables.h"
#include "tests/game/field/render/field_layer_pixels_fixture.h"
#include "tools/script/script_assembler.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using namespace FieldPixelTest;

constexpr float kEventSkipDt = 1.0f / 60.0f;
constexpr std::uint32_t kSkipButton = 9;
constexpr std::uint32_t kMenuImageSlot = 6;
constexpr std::uint32_t kMenuImageSize = 1024;
constexpr std::int16_t kEvent = 30;
// The panel's first three cells are blue, the prompt's area white; the rest
// of the menu image is clear.
constexpr std::uint32_t kPanelCells = 144;
constexpr std::uint32_t kPrompt[4] = {624, 656, 880, 720};

class FieldEventSkipPixels : public FieldLayerPixels {
protected:
    // The tables go into the folder before the field reads its own.
    FieldEventSkipPixels() {
        writeTable("t_text", {text(29, "Resume"), text(30, "Skip the scene"), text(31, "Not yet")});
        writeTable("t_evtable", {TblTool::schemaRow("EventTableData", {{"id", std::int64_t{kEvent}},
                                                                        {"function", std::string("EV_Scene")},
                                                                        {"map", std::string("m0100")},
                                                                        {"type", std::int64_t{1}},
                                                                        {"timeType", std::int64_t{255}},
                                                                        {"chrId", std::int64_t{0xFFFF}}})});
    }
    void SetUp() override {
        FieldLayerPixels::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        installImage(0, 4, 4, std::vector<std::uint8_t>(64, 255));
        std::vector<std::uint8_t> menu(std::size_t{kMenuImageSize} * kMenuImageSize * 4, 0);
        for (std::uint32_t y = 0; y < kMenuImageSize; ++y) {
            for (std::uint32_t x = 0; x < kMenuImageSize; ++x) {
                std::uint8_t* texel = &menu[(std::size_t{y} * kMenuImageSize + x) * 4];
                if (x < kPanelCells && y < kPanelCells) {
                    texel[2] = texel[3] = 255;
                } else if (x >= kPrompt[0] && x < kPrompt[2] && y >= kPrompt[1] && y < kPrompt[3]) {
                    texel[0] = texel[1] = texel[2] = texel[3] = 255;
                }
            }
        }
        installImage(kMenuImageSlot, kMenuImageSize, kMenuImageSize, menu);
        if (m_app.getTables().text == nullptr) {
            m_app.getTables().text = new TextTable();
            m_ownText = true;
        }
        ASSERT_STREQ(getSystemText(30), "Skip the scene");
        ASSERT_NE(m_field->getEventTable(), nullptr);
        ASSERT_NE(m_field->getEventTable()->findEvent(kEvent), nullptr);
        addBox("scene", Vector3(-3.0f, 0.0f, 0.0f), 1.0f, kRed);
        // The field entry's fade-in is over before the event's pictures.
        for (int n = 0; n < 120 && m_app.getFadeBusy() != 0; ++n) {
            m_app.updateScreenFades(kEventSkipDt);
        }
        ASSERT_EQ(m_app.getFadeBusy(), 0) << "the field entry's fade-in is over";
    }
    void TearDown() override {
        (void)Zizuz::PRendering::getRenderThread().sync();
        m_field->getFieldThread(0).finish();
        m_app.resumeEventAfterSkip();
        if (m_ownText) {
            delete m_app.getTables().text;
            m_app.getTables().text = nullptr;
        }
        FieldLayerPixels::TearDown();
    }
    static TblTool::Row text(std::int64_t id, const char* value) {
        return TblTool::schemaRow("TextTableData", {{"id", id}, {"text", std::string(value)}});
    }
    static void writeTable(const std::string& name, const std::vector<TblTool::Row>& rows) {
        TblTool::Table table;
        table.rows = rows;
        writeBytes("data/text/dat/" + name + ".tbl", TblTool::writeTable(table));
    }
    // The map's event as the event table starts it: its script declares it
    // skippable and plays on under the cinema bars.
    void startEvent() {
        ScriptTool::Bytes image;
        std::string error;
        ASSERT_TRUE(ScriptTool::assemble(".script m0100\n.function \"EV_Scene\" @EV_Scene\nEV_Scene:\n"
                                         "  event_cmd 7 1\n  wait 100000\n  end\n",
                                         image, &error))
            << error;
        writeBytes("data/scripts/scena/dat/m0100.dat", image);
        KX3Script& script = m_field->getScript(FieldMap::kMapScript);
        ASSERT_NE(Script::Load(&script, "data/scripts/scena/dat/m0100.dat", 2, true), nullptr);
        ASSERT_TRUE(startScriptFunction(&script, &m_field->getFieldThread(0), "EV_Scene", true, true, true, true));
        m_field->m_runningEventId = kEvent;
        m_app.showLetterbox(1.0f);
        m_app.getLetterboxBars().value = 1.0f;
    }
    // Ticks of the skip, the skip button pressed in the first when asked.
    void tick(int ticks, bool press) {
        for (int n = 0; n < ticks; ++n) {
            m_app.setActionHoldFrames(kSkipButton, press && n == 0 ? 1 : 0);
            m_app.updateEventSkip(kEventSkipDt);
        }
        m_app.setActionHoldFrames(kSkipButton, 0);
    }
    float pulse() const {
        return 1.0f - (std::sin(std::fmod(m_app.getEventSkipBlink(), 6.2831855f)) * 0.165f + 0.165f);
    }
    float panelWidth() {
        float widest = 0.0f;
        for (const char* line : {"Resume", "Skip the scene"}) {
            float width = 0.0f;
            float height = 0.0f;
            m_app.measureText(line, 32.0f, 0, &width, &height);
            widest = std::max(widest, width);
        }
        return std::max(4.0f, widest + 8.0f) + 160.0f;
    }
    // Pixels of the text rows of the panel brighter than the level in every
    // channel, every second pixel.
    static std::uint32_t brighter(const ZizuzTest::DrawnImage& image, float x0, float x1, float level) {
        std::uint32_t count = 0;
        for (std::uint32_t y = 935; y < 1015; y += 2) {
            for (auto x = static_cast<std::uint32_t>(x0); x < static_cast<std::uint32_t>(x1) && x < kWidth; x += 2) {
                const Vector3 p = pixel(image, x, y);
                count += p.getX() > level && p.getY() > level && p.getZ() > level ? 1 : 0;
            }
        }
        return count;
    }

    bool m_ownText = false;
    Vector3 boxPixel(const ZizuzTest::DrawnImage& image) const {
        std::uint32_t column = 0;
        std::uint32_t row = 0;
        project(Vector3(-3.0f, 0.0f, 0.5f), column, row);
        return pixel(image, column, row);
    }
};

TEST_F(FieldEventSkipPixels, TheSkipButtonPausesTheEventUnderTheMenu) {
    startEvent();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(m_app.isSkippableEvent()) << "the event's script declared it skippable";
    const ZizuzTest::DrawnImage before = renderField("skip_before");
    ASSERT_EQ(before.size(), kWidth * kHeight * 3);
    EXPECT_TRUE(near(boxPixel(before), kRed, 2.0f));

    // The button opens the menu; the dim level and the menu ease in.
    tick(1, true);
    ASSERT_EQ(m_app.getEventSkipState(), 1);
    EXPECT_TRUE(m_app.isEventPausedForSkip());
    EXPECT_NE(m_field->getFieldThread(0).m_flags & ScriptThread::kPaused, 0u) << "the event is held";
    tick(12, false);
    ASSERT_EQ(m_app.getEventSkipMenuAlpha().current, 1.0f);
    const ZizuzTest::DrawnImage open = renderField("skip_menu");
    ASSERT_EQ(open.size(), kWidth * kHeight * 3);
    const float f = pulse();
    EXPECT_NEAR(boxPixel(open).getX(), 127.5f, 3.0f) << "the scene dimmed to half";
    EXPECT_NEAR(boxPixel(open).getY(), 0.0f, 2.0f);
    // The prompt in the middle of the screen in the pulse's brightness.
    for (const auto& [x, y] : {std::pair{840u, 512u}, {960u, 540u}, {1080u, 568u}}) {
        const Vector3 p = pixel(open, x, y);
        EXPECT_NEAR(p.getX(), f * 255.0f, 3.0f) << x << ", " << y;
        EXPECT_NEAR(p.getZ(), f * 255.0f, 3.0f) << x << ", " << y;
    }
    EXPECT_NEAR(pixel(open, 960, 600).getX(), 127.5f, 3.0f) << "the dimmed scene below the prompt";
    EXPECT_NEAR(pixel(open, 960, 600).getZ(), 0.0f, 2.0f);
    // The panel at the bottom right, its frame a three-quarter blue.
    const float x0 = 1952.0f - panelWidth();
    const Vector3 frame = pixel(open, static_cast<std::uint32_t>(x0 + 8.0f), 940);
    EXPECT_NEAR(frame.getZ(), 0.75f * f * 255.0f, 3.0f);
    EXPECT_NEAR(frame.getX(), 0.0f, 2.0f);
    EXPECT_NEAR(pixel(open, static_cast<std::uint32_t>(x0 - 8.0f), 940).getZ(), 0.0f, 2.0f) << "left of the panel";
    EXPECT_NEAR(pixel(open, static_cast<std::uint32_t>(x0 + 40.0f), 1030).getZ(), 0.0f, 2.0f) << "below the panel";
    // Both choices in white letters.
    EXPECT_GT(brighter(open, x0 + 32.0f, 1920.0f, 200.0f), 40u);
    EXPECT_EQ(brighter(open, 0.0f, x0 - 4.0f, 200.0f), 0u) << "no letters outside the panel";
    (void)Zizuz::PRendering::getRenderThread().sync();

    // A refused skip: the choices grey, the menu stays.
    m_app.setFlag(842);
    m_app.setWork(108, 40);
    const ZizuzTest::DrawnImage denied = renderField("skip_menu_denied");
    ASSERT_EQ(denied.size(), kWidth * kHeight * 3);
    EXPECT_EQ(brighter(denied, x0 + 32.0f, 1920.0f, 160.0f), 0u) << "no white letters";
    EXPECT_GT(brighter(denied, x0 + 32.0f, 1920.0f, 100.0f), 20u) << "grey ones";
    // Choosing the skip then shows the refusal's text in the system message
    // window, which takes the prompt's place.
    m_app.setActionHoldFrames(3, 1);
    m_app.updateEventSkip(kEventSkipDt);
    m_app.setActionHoldFrames(3, 0);
    EXPECT_EQ(m_app.getEventSkipState(), 1) << "the menu stays";
    ASSERT_TRUE(m_app.isSystemMessageOpen(false));
    for (int n = 0; n < 30; ++n) {
        updateDrawList(m_app.windowLists[0], kEventSkipDt);
    }
    (void)Zizuz::PRendering::getRenderThread().sync();
    const ZizuzTest::DrawnImage refused = renderField("skip_menu_refused");
    ASSERT_EQ(refused.size(), kWidth * kHeight * 3);
    const TextWindow& message = m_app.messageWindow;
    ASSERT_GT(message.m_width, 0.0f);
    std::uint32_t changed = 0;
    for (float y = message.m_position[1]; y < message.m_position[1] + message.m_height; y += 4.0f) {
        for (float x = message.m_position[0]; x < message.m_position[0] + message.m_width; x += 4.0f) {
            const auto column = static_cast<std::uint32_t>(x);
            const auto row = static_cast<std::uint32_t>(y);
            changed += column < kWidth && row < kHeight &&
                               Zizuz::Math::length(pixel(refused, column, row) - pixel(denied, column, row)) > 20.0f
                           ? 1
                           : 0;
        }
    }
    EXPECT_GT(changed, 100u) << "the message window over the dimmed scene";
    // Where the window leaves the prompt's place open, the dimmed scene shows.
    for (const auto& [x, y] : {std::pair{840u, 512u}, {960u, 540u}, {1080u, 568u}}) {
        const bool covered = float(x) >= message.m_position[0] && float(x) < message.m_position[0] + message.m_width &&
                             float(y) >= message.m_position[1] && float(y) < message.m_position[1] + message.m_height;
        if (!covered) {
            EXPECT_NEAR(pixel(refused, x, y).getZ(), 0.0f, 2.0f) << "no prompt at " << x << ", " << y;
        }
    }
    m_app.closeSystemMessage();
    m_app.resetFlag(842);
    (void)Zizuz::PRendering::getRenderThread().sync();

    // The button again resumes: the menu fades out and the scene is clear.
    tick(1, true);
    EXPECT_EQ(m_app.getEventSkipState(), 5);
    tick(20, false);
    EXPECT_EQ(m_app.getEventSkipState(), 0);
    EXPECT_FALSE(m_app.isEventPausedForSkip());
    EXPECT_EQ(m_field->getFieldThread(0).m_flags & ScriptThread::kPaused, 0u) << "the event goes on";
    const ZizuzTest::DrawnImage resumed = renderField("skip_resumed");
    ASSERT_EQ(resumed.size(), kWidth * kHeight * 3);
    EXPECT_TRUE(near(boxPixel(resumed), kRed, 2.0f));
    EXPECT_TRUE(near(pixel(resumed, 960, 540), kRed, 2.0f)) << "the scene where the prompt was";
    EXPECT_EQ(brighter(resumed, x0, 1920.0f, 40.0f), 0u) << "no panel";
}

}  // namespace
