// The save-transfer box and the raid panel: the cards' widths and places
// by their number, what a hidden panel draws, the number's spaces, and the
// cards made only for pictures that load, released when the panel goes.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/app/kx3_app.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_save_raid.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "tests/game/ui/panel_test_support.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_panel_sheets.h"

namespace {

class SaveRaidTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        startAssets();
        ASSERT_FALSE(HasFatalFailure());
        for (const std::uint32_t n : {1u, 2u, 3u}) {
            char name[16];
            std::snprintf(name, sizeof name, "I_SRAID%03u", n);
            writePackage(name, std::string(name) + ".tex.clu", "p_texture",
                         DemoTool::textureCluster(DemoTool::raidMemberPicture(n)));
        }
    }
    void TearDown() override {
        m_panel.reset();
        PanelTest::PanelTest::TearDown();
    }
    void show() {
        m_panel.reset(UIItem_SRaidInfo::create(nullptr));
        m_panel->sheet = window5();
        m_panel->colorTo(1, 1, 1, 1, 0.0f, 0);
        ASSERT_TRUE(m_panel->update(1.0f / 60.0f));
    }
    std::unique_ptr<UIItem_SRaidInfo> m_panel;
};

TEST_F(SaveRaidTest, CardsShareTheBandByTheirNumber) {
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
    m_panel->loadMembers(members, 3, 7);
    ASSERT_EQ(m_panel->entryCount, 2);
    EXPECT_EQ(m_panel->entries[1].imageNumber, 3u);
    EXPECT_FLOAT_EQ(m_panel->entrySpacing, 409.0f);
    EXPECT_FLOAT_EQ(m_panel->entries[0].x, 176.0f);
    EXPECT_FLOAT_EQ(m_panel->entries[1].x, 176.0f + 417.0f);
    ASSERT_NE(m_panel->entries[1].imageSprite, nullptr);
    EXPECT_EQ(m_panel->entries[1].imageSprite->getParent(), m_panel->anchor);
    // A second load releases the live cards first (the sanitizer build sees
    // any card left behind).
    const std::uint32_t again[] = {2, 2, 2, 2, 2, 2, 2, 2, 2};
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
    for (int n = 0; n < 3; ++n) {
        ASSERT_NE(box.lines[n], nullptr);
        EXPECT_FLOAT_EQ(box.lines[n]->getPosition().getY(), 36.0f + 48.0f * n);
        EXPECT_FLOAT_EQ(box.lines[n]->fontSize, 48.0f);
    }
}

}  // namespace
