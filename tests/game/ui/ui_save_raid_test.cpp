// The save-transfer box and the raid panel: the cards' widths and places
// by their number, what a hidden panel draws, the number's spaces, and the
// cards made only for pictures that load, released when the panel goes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_save_raid.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "tests/game/ui/panel_test_support.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_panel_sheets.h"

namespace {

// The tests build a raid panel or a transfer box and check its public fields and the draw calls
// recorded by m_recorder. SetUp writes picture packages for three raid members before a test runs,
// so loadMembers finds a picture for those numbers and makes no card for another. show() then
// creates the panel afresh and updates it once, and it stays hidden until the panel's own show()
// is called.
class SaveRaidTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        startAssets();
        // A fatal assertion inside startAssets() leaves just that function, so SetUp has to ask
        // for the failure itself before it writes files.
        ASSERT_FALSE(HasFatalFailure());
        for (const std::uint32_t n : {1u, 2u, 3u}) {
            char name[16];
            std::snprintf(name, sizeof name, "I_SRAID%03u", n);
            writePackage(name, std::string(name) + ".tex.clu", "p_texture",
                         DemoTool::textureCluster(DemoTool::raidMemberPicture(n)));
        }
    }
    void TearDown() override {
        // As a member, the panel would otherwise live until the fixture's destructor, after the
        // base TearDown; resetting it here releases its cards and sprites first.
        m_panel.reset();
        PanelTest::PanelTest::TearDown();
    }
    void show() {
        m_panel.reset(UIItem_SRaidInfo::create(nullptr));
        m_panel->sheet = window5();
        // A zero duration, followed by one update, gives full white before the test looks at the
        // panel.
        m_panel->colorTo(1, 1, 1, 1, 0.0f, 0);
        ASSERT_TRUE(m_panel->update(1.0f / 60.0f));
    }
    // The digit texts (8 has its own, 1255 is not it) and the title's format.
    std::vector<std::pair<int, std::string>> texts() const override {
        std::vector<std::pair<int, std::string>> all = PanelTest::PanelTest::texts();
        const char* digits[10] = {"<zero>", "<one>", "<two>", "<three>", "<four>",
                                  "<five>", "<six>", "<seven>", "<wrong>", "<nine>"};
        for (int d = 0; d < 10; ++d) {
            // 1247 + 8 is 1255, which gets "<wrong>", so a title that took 8 from the plain run
            // would show it.
            all.emplace_back(1247 + d, digits[d]);
        }
        all.emplace_back(1586, "<EIGHT>");
        all.emplace_back(1292, "Team %s");
        return all;
    }
    std::unique_ptr<UIItem_SRaidInfo> m_panel;
};

TEST_F(SaveRaidTest, CardsShareTheBandByTheirNumber) {
    // With a gap of 8, two cards fill 2 * 409 + 8 = 826 and three fill 3 * 270 + 16 = 826, but
    // eight fill 8 * 96 + 56 = 824 and so start one unit further right. The single card is 424
    // wide, and 377 + 212 = 589 is the centre the other rows share.
    const struct {
        std::uint32_t count;
        float width, first;
    } cases[] = {{8, 96, 177}, {1, 424, 377}, {2, 409, 176}, {3, 270, 176}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(UIItem_SRaidInfo::cardWidth(c.count), c.width) << c.count;
        EXPECT_FLOAT_EQ(UIItem_SRaidInfo::firstCardX(c.count), c.first) << c.count;
    }
}

TEST_F(SaveRaidTest, OnlyPicturesThatLoadTakeACardAndTheRestCloseUp) {
    show();
    const std::uint32_t members[] = {1, 77, 3};
    // Number 77 has no package, so member 3 moves up to entry 1, and the width is that of two
    // cards, not of the three asked for.
    m_panel->loadMembers(members, 3, 7);
    ASSERT_EQ(m_panel->entryCount, 2);
    EXPECT_EQ(m_panel->entries[1].imageNumber, 3u);
    // entrySpacing holds the card's width; the step from card to card is 8 more, the 417 below.
    EXPECT_FLOAT_EQ(m_panel->entrySpacing, 409.0f);
    EXPECT_FLOAT_EQ(m_panel->entries[0].x, 176.0f);
    EXPECT_FLOAT_EQ(m_panel->entries[1].x, 176.0f + 417.0f);
    ASSERT_NE(m_panel->entries[1].imageSprite, nullptr);
    EXPECT_EQ(m_panel->entries[1].imageSprite->getParent(), m_panel->anchor);
    // A second load releases the live cards first (the sanitizer build sees
    // any card left behind).
    const std::uint32_t again[] = {2, 2, 2, 2, 2, 2, 2, 2, 2};
    // Nine numbers are given and eight cards made; equal numbers are not merged, each takes a
    // card.
    m_panel->loadMembers(again, 9, 12);
    EXPECT_EQ(m_panel->entryCount, 8);
    EXPECT_FLOAT_EQ(m_panel->entries[0].x, 177.0f);
    EXPECT_EQ(m_panel->value, 12);
    // Deleted with its cards still loaded.
    m_panel.reset();
}

TEST_F(SaveRaidTest, AHiddenPanelDrawsNothingAndTheNumbersSpacesOnlyAdvance) {
    show();
    const std::uint32_t members[] = {1};
    // The value 7 has one digit, so the number is drawn as two spaces and one glyph.
    m_panel->loadMembers(members, 1, 7);
    ASSERT_TRUE(m_panel->update(1.0f / 60.0f));
    m_recorder.calls.clear();
    m_panel->render();
    EXPECT_TRUE(m_recorder.calls.empty()) << "not shown";
    m_panel->show();
    m_panel->render();
    const std::vector<UIDraw::Call> quads = calls(UIDraw::Call::kTextureRect);
    // The backdrop, the column, then the number's one glyph.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[1].left, 44.0f + 222.0f) << "the column beside one card";
    // Two spaces advance the pen by 26 each; the 40-wide cell stands centred
    // on its advance.
    EXPECT_FLOAT_EQ(quads[2].left, 976.0f + 2 * 26.0f + (26.0f - 40.0f) / 2.0f);
    EXPECT_EQ(calls(UIDraw::Call::kSprite).size(), 2u) << "the card's frame and picture";
}

TEST_F(SaveRaidTest, TheTransferBoxHoldsAFrameAndThreeLines) {
    UIItem_TransferSaveInfo box;
    ASSERT_NE(box.frame, nullptr);
    EXPECT_FLOAT_EQ(box.frame->getSize().getX(), 576.0f);
    EXPECT_FLOAT_EQ(box.frame->getSize().getY(), 336.0f);
    // The lines lie at y 36, 84 and 132, a step equal to their font size.
    for (int n = 0; n < 3; ++n) {
        ASSERT_NE(box.lines[n], nullptr);
        EXPECT_FLOAT_EQ(box.lines[n]->getPosition().getY(), 36.0f + 48.0f * n);
        EXPECT_FLOAT_EQ(box.lines[n]->fontSize, 48.0f);
    }
}

TEST_F(SaveRaidTest, TheTransferBoxTakesTheTextsOfItsThreeLinesOnly) {
    UIItem_TransferSaveInfo box;
    // A squeeze set by an earlier fit.
    const float squeeze = 0.5f;
    box.lines[1]->scaleX = squeeze;
    box.setText(1, "Short");
    EXPECT_STREQ(box.lines[1]->getText(), "Short");
    EXPECT_FLOAT_EQ(box.lines[1]->scaleX, squeeze) << "the text is assigned, not measured";
    box.setText(0, "First");
    box.setText(2, "Third");
    // 3 and -1 lie just outside the valid 0 to 2. The end lines are set first, so an index clamped
    // to the nearest line would overwrite them with "none".
    box.setText(3, "none");
    box.setText(-1, "none");
    EXPECT_STREQ(box.lines[0]->getText(), "First");
    EXPECT_STREQ(box.lines[2]->getText(), "Third");
}

TEST_F(SaveRaidTest, TheTitleSpellsTheNextNumberWithTheDigitTexts) {
    // The title shows the work value plus one: 17 gives 18, 89 gives 90 with its zero spelled out,
    // and -5 gives -4, written as 4.
    const struct {
        std::int32_t work;
        const char* title;
    } cases[] = {{17, "Team <one><EIGHT>"}, {0, "Team <one>"}, {89, "Team <nine><zero>"}, {-5, "Team <four>"}};
    show();
    for (const auto& c : cases) {
        m_app->setWork(UIItem_SRaidInfo::kTitleWork, c.work);
        m_recorder.calls.clear();
        const float white[4] = {1, 1, 1, 0.5f};
        m_panel->drawTitle(500, 300, white);
        const std::vector<UIDraw::Call> texts = calls(UIDraw::Call::kText);
        ASSERT_EQ(texts.size(), 1u) << c.work;
        EXPECT_EQ(texts[0].text, c.title) << "a sign is dropped";
        // For a text call the recorder keeps the font size in left, while x holds the pen's start.
        EXPECT_FLOAT_EQ(texts[0].left, 40.0f) << "size";
        EXPECT_FLOAT_EQ(texts[0].colour[3], 0.5f);
        EXPECT_EQ(texts[0].flags, 0xA0201000u) << "the shadow";
        // The x passed in is the title's centre; half the text's width is floored before it is
        // subtracted, so from 500 the start falls on a whole unit.
        EXPECT_FLOAT_EQ(texts[0].x, 500.0f - std::floor(UIDraw::textWidth(texts[0].text.c_str(), 40.0f) / 2.0f));
    }
}

}  // namespace
