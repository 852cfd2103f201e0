// The link panels: a face shows only for a linked pair that is not
// quarrelling, its bar fills from the level's threshold and is full at the
// top level, the page indicator shows only for several pages, a page turns
// round to the first, a crowded page is refused, and the ability rows
// grey what the character's highest link level has not reached.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/app/kx3_app.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/camp/chr_face.h"
#include "game/tables/character_tables.h"
#include "game/ui/ui_link_status.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

class LinkStatusTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_sheet = UITest::sizedTexture(1024, 1024);
        m_face = UITest::sizedTexture(1024, 512);
        for (std::int16_t id = 0; id < 20; ++id) {
            ASSERT_TRUE(ChrFaces::preload(id, m_face.get()));
        }
        const auto exp = [](std::int64_t level, std::int64_t value) {
            return TblTool::schemaRow("LinkLevelExp", {{"key", level}, {"value", value}});
        };
        writeTable("t_linkab", {exp(1, 0), exp(2, 100), exp(3, 300), exp(4, 600), exp(5, 1000), exp(6, 1500),
                                exp(7, 2100)});
        m_app->getTables().linkAbility = new LinkAbilityTable();
        m_links = m_app->getLinkDataMgr();
        ASSERT_NE(m_links, nullptr);
        m_links->reset(false);
    }
    void TearDown() override {
        m_panel.reset();
        ChrFaces::clear();
        PanelTest::PanelTest::TearDown();
    }
    void link(std::uint32_t a, std::uint32_t b, std::uint8_t level, std::uint32_t exp) {
        m_links->setLinkLevel(a, b, level);
        m_links->setLinkExp(a, b, exp);
    }
    void makePanel() {
        m_panel.reset(UIItem_LinkStatus::create(nullptr, window5(), m_sheet.get()));
        m_panel->colorTo(1, 1, 1, 1, 0.0f, 0);
    }
    void frame() {
        ASSERT_TRUE(m_panel->update(1.0f / 60.0f));
        m_recorder.calls.clear();
        m_panel->render();
    }
    std::vector<UIDraw::Call> faceCalls() const {
        std::vector<UIDraw::Call> out;
        for (const UIDraw::Call& call : calls(UIDraw::Call::kTexture)) {
            if (call.texture == m_face.get()) {
                out.push_back(call);
            }
        }
        return out;
    }
    // The quads of the link sheet from a texel row.
    std::vector<UIDraw::Call> sheetQuads(float u, float v) const {
        std::vector<UIDraw::Call> out;
        for (const UIDraw::Call& call : calls(UIDraw::Call::kTextureRect)) {
            if (call.texture == m_sheet.get() && std::abs(call.u0 * 1024.0f - u) < 0.01f &&
                std::abs(call.v0 * 1024.0f - v) < 0.01f) {
                out.push_back(call);
            }
        }
        return out;
    }
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_sheet;
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_face;
    std::unique_ptr<UIItem_LinkStatus> m_panel;
    LinkDataMgr* m_links = nullptr;
};

TEST_F(LinkStatusTest, OnlyLinkedPairsWithoutAQuarrelShowAFace) {
    link(1, 2, 3, 450);
    link(1, 3, 0, 0);
    link(1, 4, 5, 1000);
    link(1, 5, 7, 99999);
    m_links->setSecondLinkLevel(1, 4, 1);
    makePanel();
    const std::uint16_t members[] = {2, 3, 4, 5};
    m_panel->centreId = 1;
    m_panel->setPageMembers(0, members, 4);
    ASSERT_TRUE(m_panel->setPage(0));
    frame();
    EXPECT_EQ(faceCalls().size(), 2u) << "level 0 and the quarrelling pair show nothing";
    // The plates: one per shown face.
    EXPECT_EQ(sheetQuads(800, 0).size(), 2u);
    // Level 3 at 450 of 300-600: half the bar; level 7 always full.
    const std::vector<UIDraw::Call> fills = sheetQuads(884, 64);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_FLOAT_EQ(fills[0].right - fills[0].left, 68.0f);
    EXPECT_FLOAT_EQ(fills[1].right - fills[1].left, 136.0f);
    // The level digits from their rows.
    EXPECT_EQ(sheetQuads(752, 32).size(), 1u);
    EXPECT_EQ(sheetQuads(752, 96).size(), 1u);
    // The band of level 3 from its 96-texel row, mirrored left of the centre.
    const std::vector<UIDraw::Call> bands = calls(UIDraw::Call::kTexture);
    const auto band = std::find_if(bands.begin(), bands.end(), [this](const UIDraw::Call& c) {
        return c.texture == m_sheet.get();
    });
    ASSERT_NE(band, bands.end());
    EXPECT_FLOAT_EQ(band->x, UIItem_LinkStatus::kCentreX);
    EXPECT_FLOAT_EQ(std::min(band->v0, band->v1) * 1024.0f, 192.0f);
    EXPECT_FLOAT_EQ(std::max(band->v0, band->v1) * 1024.0f, 288.0f);
    EXPECT_FLOAT_EQ(band->specular[2], 0.482f);
}

TEST_F(LinkStatusTest, PagesTurnRoundAndOnlySeveralShowTheIndicator) {
    for (std::uint32_t id = 2; id < 12; ++id) {
        link(1, id, 2, 150);
    }
    makePanel();
    m_panel->centreId = 1;
    const std::uint16_t first[] = {2, 3, 4};
    m_panel->setPageMembers(0, first, 3);
    ASSERT_TRUE(m_panel->setPage(0));
    frame();
    const std::vector<UIDraw::Call> quads = calls(UIDraw::Call::kTextureRect);
    EXPECT_TRUE(std::none_of(quads.begin(), quads.end(),
                             [this](const UIDraw::Call& c) { return c.texture == window5(); }))
        << "one page: no indicator";
    EXPECT_FALSE(m_panel->nextPage()) << "one page does not turn";

    const std::uint16_t second[] = {5, 6};
    const std::uint16_t third[] = {7, 8, 9, 10, 11};
    m_panel->setPageMembers(1, second, 2);
    m_panel->setPageMembers(2, third, 5);
    ASSERT_EQ(m_panel->pageCount, 3);
    ASSERT_TRUE(m_panel->nextPage());
    ASSERT_TRUE(m_panel->nextPage());
    frame();
    EXPECT_EQ(faceCalls().size(), 5u);
    std::vector<UIDraw::Call> indicator;
    for (const UIDraw::Call& call : calls(UIDraw::Call::kTextureRect)) {
        if (call.texture == window5()) {
            indicator.push_back(call);
        }
    }
    ASSERT_EQ(indicator.size(), 4u) << "the bar and three marks";
    EXPECT_FLOAT_EQ(indicator[0].left, 1170.0f);
    EXPECT_FLOAT_EQ(indicator[1].u0 * 2048.0f, 1216.0f);
    EXPECT_FLOAT_EQ(indicator[2].u0 * 2048.0f, 1248.0f);
    EXPECT_FLOAT_EQ(indicator[3].u0 * 2048.0f, 1472.0f + 64.0f) << "the current page highlighted";
    EXPECT_FLOAT_EQ(indicator[3].left, 1350.0f + 84.0f);
    ASSERT_TRUE(m_panel->nextPage());
    EXPECT_EQ(m_panel->page, 0);
    frame();
    EXPECT_EQ(faceCalls().size(), 3u) << "back on the first page, laid out again";
}

TEST_F(LinkStatusTest, APageOfTwelveIsRefusedAndShowsNoFace) {
    std::uint16_t members[12];
    for (std::uint16_t n = 0; n < 12; ++n) {
        members[n] = static_cast<std::uint16_t>(2 + n);
        link(1, members[n], 2, 150);
    }
    makePanel();
    m_panel->centreId = 1;
    m_panel->setPageMembers(0, members, 12);
    EXPECT_FALSE(m_panel->setPage(0));
    frame();
    EXPECT_TRUE(faceCalls().empty());
    const std::vector<std::string> lines = m_log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "UIItem_LinkStatus::setPage １ページあたりの登録人数が危険値です。[12]\n"),
              lines.end());
}

TEST_F(LinkStatusTest, TheCampPagesFillThePanelWithoutTheCentre) {
    ASSERT_EQ(m_links->addCampLinkPage(1, 1), LinkDataMgr::kPageAdded);
    ASSERT_EQ(m_links->addCampLinkPage(1, 2), LinkDataMgr::kPageAdded);
    ASSERT_EQ(m_links->addCampLinkPage(3, 4), LinkDataMgr::kPageAdded);
    link(1, 2, 1, 0);
    link(1, 4, 1, 0);
    makePanel();
    m_panel->loadCampPages(1);
    EXPECT_EQ(m_panel->pageCount, 2);
    EXPECT_EQ(m_panel->pages[0].count, 1u);
    EXPECT_EQ(m_panel->pages[1].ids[0], 4);
    frame();
    EXPECT_EQ(faceCalls().size(), 1u);
}

TEST_F(LinkStatusTest, AbilityRowsAreGreyedAboveTheHighestLinkLevel) {
    writeTable("t_linkab", {TblTool::schemaRow("LinkAbList", {{"chrId", std::int64_t{3}},
                                                                {"linkLevel", std::int64_t{1}},
                                                                {"abilityId", std::int64_t{40}}}),
                            TblTool::schemaRow("LinkAbList", {{"chrId", std::int64_t{3}},
                                                                {"linkLevel", std::int64_t{2}},
                                                                {"abilityId", std::int64_t{41}}}),
                            TblTool::schemaRow("LinkAbText", {{"abilityId", std::int64_t{40}},
                                                                {"name", std::string("Guard")}}),
                            TblTool::schemaRow("LinkAbText", {{"abilityId", std::int64_t{41}},
                                                                {"name", std::string("Cover")}})});
    delete m_app->getTables().linkAbility;
    m_app->getTables().linkAbility = new LinkAbilityTable();
    link(3, 9, 1, 0);
    std::unique_ptr<UIItem_LinkAbility> panel(UIItem_LinkAbility::create(nullptr, window5(), m_sheet.get()));
    panel->colorTo(1, 1, 1, 1, 0.0f, 0);
    panel->moveTo(200, 100, 0.0f, 0);
    panel->setCharacter(3);
    EXPECT_EQ(panel->m_linkMaxLv, 1) << "a character linked at level 1 at most";
    panel->m_linkMaxLv = 2;
    ASSERT_TRUE(panel->update(1.0f / 60.0f));
    m_recorder.calls.clear();
    panel->render();
    const std::vector<UIDraw::Call> texts = calls(UIDraw::Call::kText);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Guard");
    EXPECT_FLOAT_EQ(texts[0].colour[0], 1.0f);
    EXPECT_EQ(texts[1].text, "Cover");
    EXPECT_NEAR(texts[1].colour[0], 128.0f / 255.0f, 1e-5f) << "locked: grey";
    EXPECT_FLOAT_EQ(texts[1].x, 230.0f);
    EXPECT_FLOAT_EQ(texts[1].y, 172.0f);

    // The row cursor wraps over the listed levels.
    panel->cursorFirst();
    panel->cursorUp();
    EXPECT_EQ(panel->selectedRow, 1);
    panel->cursorDown();
    EXPECT_EQ(panel->selectedRow, 0);
}

}  // namespace
