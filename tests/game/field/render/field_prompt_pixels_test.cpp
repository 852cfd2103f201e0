// The talk prompt as the player sees it on the Vulkan device (Mesa's
// software driver), drawn by the real field frame through the font of
// tools/itf: standing by a character, the bottom row names the button and
// "Talk", and the character's name hangs white over a black copy beside
// its head, turned to the camera; a hidden button popup shows neither.
// The frames are written into the build folder (field_prompt_*.png).
#include <cstdint>
#include <string>
#include <vector>

#include "game/field/char_work.h"
#include "game/tables/text_tables.h"
#include "tests/game/field/render/field_prompt_pixels_fixture.h"
#include "tools/demo/demo_icons.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using namespace FieldPixelTest;

constexpr std::uint16_t kTalker = 301;
// The system image slot of the button icons.
constexpr std::uint32_t kButtonSheet = 39;

class FieldPromptPixels : public FieldPromptPixelsFixture {
protected:
    // The table goes into the folder before the field reads its own.
    FieldPromptPixels() {
        TblTool::Table table;
        table.rows.push_back(
            TblTool::schemaRow("TextTableData", {{"id", std::int64_t{1}}, {"text", std::string("Talk")}}));
        writeBytes("data/text/dat/t_text.tbl", TblTool::writeTable(table));
    }
    void SetUp() override {
        FieldPromptPixelsFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_STREQ(getSystemText(1), "Talk");
        const DemoTool::Picture buttons = DemoTool::buttonSheetPicture();
        installImage(kButtonSheet, buttons.width, buttons.height, buttons.rgba);
    }
    // White and black pixels of a band, every second pixel.
    static void countInk(const ZizuzTest::DrawnImage& image, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                         std::int32_t y1, std::uint32_t& white, std::uint32_t& black) {
        white = black = 0;
        for (std::int32_t y = std::max(0, y0); y < std::min(std::int32_t{kHeight}, y1); y += 2) {
            for (std::int32_t x = std::max(0, x0); x < std::min(std::int32_t{kWidth}, x1); x += 2) {
                const Vector3 p = pixel(image, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
                white += near(p, Vector4(1.0f, 1.0f, 1.0f, 1.0f), 24.0f) ? 1 : 0;
                black += near(p, kBlack, 8.0f) ? 1 : 0;
            }
        }
    }
};

TEST_F(FieldPromptPixels, StandingByACharacterShowsTheTalkPromptAndItsNameOverItsHead) {
    // A grey wall far behind, so that the black copy of the name shows.
    addBox("wall", Vector3(0.0f, 0.0f, -30.0f), 20.0f, Vector4(0.5f, 0.5f, 0.5f, 1.0f));
    CharWork* talker = m_field->addCharacter(kTalker);
    ASSERT_NE(talker, nullptr);
    talker->setDisplayName("Tovin");
    // Near the camera, so that the name (48 of the screen's 1080 rows per
    // 2 units, 0.09 high) covers a few dozen rows.
    talker->setPosition(Vector3(-0.6f, -1.2f, 6.0f));
    talker->setSize(0, 1.0f);
    m_field->m_talkTargetId = kTalker;
    m_field->m_buttonPopup.open(nullptr, Vector3(0.0f, 0.0f, 0.0f), 0.2f, 23, 1.0f, false, 0);
    ASSERT_EQ(m_field->getTalkPromptCharacter(), talker);

    float iconWidth = 0.0f;
    float height = 0.0f;
    m_app.measureText("#910I", 36.0f, 0, &iconWidth, &height);
    float talkWidth = 0.0f;
    m_app.measureText("Talk", 36.0f, 0, &talkWidth, &height);
    ASSERT_GT(talkWidth, 40.0f) << "the font measures the text";
    // The name's point: beside the head (0.2 along the camera's right),
    // then 0.5 towards the eye.
    Vector3 at = talker->getHeadPosition() + Vector3(0.2f, 0.0f, 0.0f);
    at = at + Zizuz::Math::normalize(Vector3(0.0f, 0.0f, 10.0f) - at) * 0.5f;
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    project(at, column, row);
    const auto tagX = static_cast<std::int32_t>(column);
    const auto tagY = static_cast<std::int32_t>(row);
    const auto promptX = static_cast<std::int32_t>(104.0f + iconWidth);

    const ZizuzTest::DrawnImage shown = renderField("field_prompt_talk");
    ASSERT_EQ(shown.size(), kWidth * kHeight * 3);
    std::uint32_t white = 0;
    std::uint32_t black = 0;
    // The confirm button's icon first on the row: its key cap, light, and
    // on it the key's name in dark letters.
    std::uint32_t cap = 0;
    std::uint32_t letters = 0;
    for (std::uint32_t y = 984; y < 1024; ++y) {
        for (std::uint32_t x = 104; x < static_cast<std::uint32_t>(104.0f + iconWidth); ++x) {
            const Vector3 p = pixel(shown, x, y);
            cap += near(p, Vector4(0xE8 / 255.0f, 0xE8 / 255.0f, 0xF0 / 255.0f, 1.0f), 8.0f) ? 1 : 0;
            letters += near(p, Vector4(0x20 / 255.0f, 0x20 / 255.0f, 0x28 / 255.0f, 1.0f), 40.0f) ? 1 : 0;
        }
    }
    EXPECT_GT(cap, 30u) << "the confirm button's key cap first on the row";
    EXPECT_GT(letters, 10u) << "the key's name on it";
    countInk(shown, promptX, 984, promptX + static_cast<std::int32_t>(talkWidth), 1024, white, black);
    EXPECT_GT(white, 40u) << "\"Talk\" on the bottom row after the button";
    std::uint32_t whiteAfter = 0;
    countInk(shown, promptX + static_cast<std::int32_t>(talkWidth) + 20, 984, 900, 1024, whiteAfter, black);
    EXPECT_EQ(whiteAfter, 0u) << "nothing else on the row";
    countInk(shown, tagX - 60, tagY - 30, tagX + 60, tagY + 30, white, black);
    EXPECT_GT(white, 20u) << "the name in white at its point";
    EXPECT_GT(black, 10u) << "over its black copy";
    countInk(shown, tagX - 60, tagY + 60, tagX + 60, tagY + 120, white, black);
    EXPECT_EQ(white, 0u) << "nothing of the name below it";
    (void)Zizuz::PRendering::getRenderThread().sync();

    m_field->m_buttonPopup.showDisableMark();
    const ZizuzTest::DrawnImage hidden = renderField("field_prompt_hidden");
    countInk(hidden, 104, 984, 900, 1024, white, black);
    EXPECT_EQ(white, 0u) << "no prompt under a hidden button popup";
    countInk(hidden, tagX - 60, tagY - 30, tagX + 60, tagY + 30, white, black);
    EXPECT_EQ(white, 0u) << "and no name tag";
    (void)Zizuz::PRendering::getRenderThread().sync();
}

}  // namespace
