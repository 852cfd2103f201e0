// The link panels: a face shows only for a linked pair that is not
// quarrelling, its bar fills from the level's threshold and is full at the
// top level, the page indicator shows only for several pages, a page turns
// round to the first, a crowded page is refused, and the ability rows
// grey what the character's highest link level has not reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/camp/chr_face.h"
#include "game/tables/character_tables.h"
#include "game/ui/ui_link_status.h"
#include "game/ui/ui_tactics.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

// Base for the link panel tests. A test sets up pairs with link(), builds the panel, fills its
// pages and calls frame(), then reads what the recorder caught. Face pictures and panel art use
// separate textures, so a draw call's texture pointer tells which of them it belongs to.
class LinkStatusTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so it has to be asked
        // for here before m_app is used.
        ASSERT_FALSE(HasFatalFailure());
        m_sheet = UITest::sizedTexture(1024, 1024);
        m_face = UITest::sizedTexture(1024, 512);
        // The ids 0 to 19 share one picture. Counting its draw calls therefore gives the number of
        // faces shown, but not whose they are.
        for (std::int16_t id = 0; id < 20; ++id) {
            ASSERT_TRUE(ChrFaces::preload(id, m_face.get()));
        }
        const auto exp = [](std::int64_t level, std::int64_t value) {
            return TblTool::schemaRow("LinkLevelExp", {{"key", level}, {"value", value}});
        };
        // Each value is the total experience at which a level begins: level 3 runs from 300 up to
        // 600, and level 7 has no next threshold. The rows are written before the table object
        // below is built, an order the later tests repeat when they replace it.
        writeTable("t_linkab", {exp(1, 0), exp(2, 100), exp(3, 300), exp(4, 600), exp(5, 1000), exp(6, 1500),
                                exp(7, 2100)});
        m_app->getTables().linkAbility = new LinkAbilityTable();
        m_links = m_app->getLinkDataMgr();
        ASSERT_NE(m_links, nullptr);
        // Begins without pairs from elsewhere; the highest level then matches the seven threshold
        // rows above.
        m_links->reset();
        m_links->setMaxLinkLevel(7);
    }
    void TearDown() override {
        // The panel goes first, while the faces and the app it was built on still exist. The face
        // registry was given plain pointers to m_face, so it is emptied before the fixture's own
        // members are destroyed.
        m_panel.reset();
        ChrFaces::clear();
        PanelTest::PanelTest::TearDown();
    }
    // The experience is the running total, not the progress within the level: a level 3 pair
    // halfway to level 4 is given 450.
    void link(std::uint32_t a, std::uint32_t b, std::uint8_t level, std::uint32_t exp) {
        m_links->setLinkLevel(a, b, level, false);
        m_links->setLinkExp(a, b, exp, false);
    }
    void makePanel() {
        m_panel.reset(UIItem_LinkStatus::create(nullptr, window5(), m_sheet.get()));
        // With a duration of 0 the panel turns fully opaque white at once, so the recorded colours
        // are not dimmed by a fade.
        m_panel->colorTo(1, 1, 1, 1, 0.0f, 0);
    }
    void frame() {
        ASSERT_TRUE(m_panel->update(1.0f / 60.0f));
        // Cleared between update and render, so the call lists hold this one frame and counts do
        // not add up over several frames.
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
            // The recorded coordinates are fractions of the texture. Multiplying by the sheet's
            // 1024 texels gives the row and column back, and the tolerance absorbs the rounding.
            if (call.texture == m_sheet.get() && std::abs(call.u0 * 1024.0f - u) < 0.01f &&
                std::abs(call.v0 * 1024.0f - v) < 0.01f) {
                out.push_back(call);
            }
        }
        return out;
    }
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_sheet;
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_face;
    // Declared after the two textures and so destroyed before them, should TearDown not have reset
    // it already.
    std::unique_ptr<UIItem_LinkStatus> m_panel;
    // Borrowed from the app, which must outlive its use; the fixture does not delete it.
    LinkDataMgr* m_links = nullptr;
};

TEST_F(LinkStatusTest, OnlyLinkedPairsWithoutAQuarrelShowAFace) {
    link(1, 2, 3, 450);
    link(1, 3, 1, 0);
    link(1, 4, 5, 1000);
    link(1, 5, 7, 99999);
    // Both pairs keep the level they were given above. Only the restriction hides them, which
    // leaves members 2 and 5 to be drawn.
    m_links->setRestriction(1, 4, LinkDataMgr::kQuarrelled);
    m_links->setRestriction(1, 3, LinkDataMgr::kForbidden);
    makePanel();
    const std::uint16_t members[] = {2, 3, 4, 5};
    // Set directly instead of through setCharacter, which would fill the pages from the camp lists
    // and replace the members given by hand here.
    m_panel->centreId = 1;
    m_panel->setPageMembers(0, members, 4);
    ASSERT_TRUE(m_panel->setPage(0));
    frame();
    EXPECT_EQ(faceCalls().size(), 2u) << "the quarrelling and the forbidden pair show nothing";
    // The plates: one per shown face.
    EXPECT_EQ(sheetQuads(800, 0).size(), 2u);
    // Level 3 at 450 of 300-600: half the bar; level 7 always full.
    const std::vector<UIDraw::Call> fills = sheetQuads(884, 64);
    // Member 2 has (450 - 300) / (600 - 300) = 0.5 of the 136 wide bar, so 68. Member 5 is at the
    // top level, and its 99999 must not stretch the bar past 136.
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_FLOAT_EQ(fills[0].right - fills[0].left, 68.0f);
    EXPECT_FLOAT_EQ(fills[1].right - fills[1].left, 136.0f);
    // The level digits from their rows.
    EXPECT_EQ(sheetQuads(752, 32).size(), 1u);
    // The digit rows are 16 texels apart starting at level 1: level 3 is at 2 * 16 = 32 and level
    // 7 at 6 * 16 = 96.
    EXPECT_EQ(sheetQuads(752, 96).size(), 1u);
    // The band of level 3 from its 96-texel row, mirrored left of the centre.
    const std::vector<UIDraw::Call> bands = calls(UIDraw::Call::kTexture);
    // The bands are recorded as whole texture calls, unlike the plates and bars, which are
    // rectangles. The first such call with the sheet is the band of the first face, member 2.
    const auto band = std::find_if(bands.begin(), bands.end(), [this](const UIDraw::Call& c) {
        return c.texture == m_sheet.get();
    });
    ASSERT_NE(band, bands.end());
    EXPECT_FLOAT_EQ(band->x, 786.0f) << "the first face's own start beside the middle";
    EXPECT_FLOAT_EQ(band->y, 423.0f);
    // A mirrored band may have its two v values swapped, so the smaller and larger are compared.
    // Level 3 uses the third row: 2 * 96 = 192 to 288.
    EXPECT_FLOAT_EQ(std::min(band->v0, band->v1) * 1024.0f, 192.0f);
    EXPECT_FLOAT_EQ(std::max(band->v0, band->v1) * 1024.0f, 288.0f);
    EXPECT_FLOAT_EQ(band->specular[2], 0.482f);
}

TEST_F(LinkStatusTest, PagesTurnRoundAndOnlySeveralShowTheIndicator) {
    // Level 2 runs from 100 to 300, so 150 is a valid total, and each of the ids 2 to 11 has a
    // face to show.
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
    // With a single page the turn reports false instead of going round to the same page again.
    EXPECT_FALSE(m_panel->nextPage()) << "one page does not turn";

    const std::uint16_t second[] = {5, 6};
    const std::uint16_t third[] = {7, 8, 9, 10, 11};
    m_panel->setPageMembers(1, second, 2);
    m_panel->setPageMembers(2, third, 5);
    ASSERT_EQ(m_panel->pageCount, 3);
    // Two turns lead from page 0 to page 2, the one with five members.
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
    // The order of the calls matters below: the bar is drawn first, then the marks from the first
    // page to the last.
    ASSERT_EQ(indicator.size(), 4u) << "the bar and three marks";
    EXPECT_FLOAT_EQ(indicator[0].left, 1170.0f);
    EXPECT_FLOAT_EQ(indicator[1].u0 * 2048.0f, 1216.0f);
    EXPECT_FLOAT_EQ(indicator[2].u0 * 2048.0f, 1248.0f);
    // Plain marks start at column 1216 and highlighted ones at 1472, with 32 texels per page. Page
    // 2 as the current one gives 1472 + 2 * 32.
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
        // The ids 2 to 13 do not include the middle character 1, so twelve faces remain to be
        // placed. The later test with twelve ids passes because one of them is the middle
        // character, which leaves eleven.
        members[n] = static_cast<std::uint16_t>(2 + n);
        link(1, members[n], 2, 150);
    }
    makePanel();
    m_panel->centreId = 1;
    m_panel->setPageMembers(0, members, 12);
    EXPECT_FALSE(m_panel->setPage(0));
    // The frame is still run: a refused page must leave the panel able to update and draw, just
    // without faces.
    frame();
    EXPECT_TRUE(faceCalls().empty());
    const std::vector<std::string> lines = m_log.lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "UIItem_LinkStatus::setPage １ページあたりの登録人数が危険値です。[12]\n"),
              lines.end());
}

TEST_F(LinkStatusTest, PagesFollowTheDisplayOrderAndKeepTheMiddleCharacterOut) {
    // Display order 0..3 is 4, 1, 2, 6; character 9 has no row.
    auto* chars = new CharDataTable();
    // Pairs of character id and display order. The ids are added to the camp page below as 2, 1,
    // 9, 4, so that the expected 4, 1, 2 can only come from sorting by this order.
    const std::int16_t byOrder[][2] = {{4, 0}, {1, 1}, {2, 2}, {6, 3}};
    for (const auto& entry : byOrder) {
        CharDataTable::CharData row;
        row.id = entry[0];
        row.order = entry[1];
        row.used = true;
        ASSERT_EQ(chars->m_chars.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // The app's tables hold a plain pointer, so the old table is deleted before the new one takes
    // its place.
    delete m_app->getTables().charData;
    m_app->getTables().charData = chars;
    for (const std::uint16_t id : {2, 1, 9, 4}) {
        ASSERT_EQ(m_links->addToCampLinkPage(2, id), LinkDataMgr::kPageAdded);
    }
    // The camp pages count from 1 and the panel's from 0: camp page 5 becomes pages[4], camp page
    // 2 becomes pages[1].
    ASSERT_EQ(m_links->addToCampLinkPage(5, 6), LinkDataMgr::kPageAdded);
    // Both 1 and 4 get their links because each takes a turn as the middle character; without a
    // link no face would be shown.
    for (const std::uint32_t id : {1u, 2u, 4u, 6u}) {
        link(1, id, 2, 150);
        link(4, id, 2, 150);
    }
    makePanel();
    m_panel->setCharacter(1);
    // Counts the pages that have members, here indices 1 and 4, and not the highest index used.
    EXPECT_EQ(m_panel->pageCount, 2);
    // The stored page still contains the middle character 1. It is taken out only when the page is
    // laid out, so the same list serves any character in the middle.
    ASSERT_EQ(m_panel->pages[1].count, 3u) << "page 2 in display order, 9 without a row left out";
    EXPECT_EQ(m_panel->pages[1].ids[0], 4);
    EXPECT_EQ(m_panel->pages[1].ids[1], 1);
    EXPECT_EQ(m_panel->pages[1].ids[2], 2);
    EXPECT_EQ(m_panel->pages[4].ids[0], 6);
    // The page shown was 0, which is empty: refused with the count 0.
    EXPECT_TRUE(m_log.contains(1, "UIItem_LinkStatus::setPage １ページあたりの登録人数が危険値です。[0]\n"));
    EXPECT_TRUE(m_panel->pageItems.count() == 0);

    // Page 1 (the second list) round character 1: two faces, 4 and 2.
    m_panel->page = 1;
    // Filling the pages again does not touch the page number, so the page set by hand just above
    // is the one laid out.
    m_panel->setCharacter(1);
    ASSERT_EQ(m_panel->pageItems.count(), 2u);
    EXPECT_EQ(m_panel->faces[0]->charId, 4);
    EXPECT_EQ(m_panel->faces[1]->charId, 2);
    // A face that is not in use carries the id -1.
    EXPECT_EQ(m_panel->faces[2]->charId, -1);
    // Another middle character keeps the page and takes itself out.
    m_panel->setCharacter(4);
    ASSERT_EQ(m_panel->pageItems.count(), 2u);
    EXPECT_EQ(m_panel->faces[0]->charId, 1);
    EXPECT_EQ(m_panel->faces[0]->centreId, 4);
}

TEST_F(LinkStatusTest, FacesFlyInToTheirPlacesAndARefusedPageChangesNothing) {
    std::uint16_t members[12];
    for (std::uint16_t n = 0; n < 12; ++n) {
        members[n] = static_cast<std::uint16_t>(2 + n);
        link(1, members[n], 2, 150);
    }
    makePanel();
    m_panel->centreId = 1;
    // Eleven others and the middle character itself.
    const std::uint16_t withMiddle[12] = {2, 3, 4, 5, 6, 1, 7, 8, 9, 10, 11, 12};
    m_panel->setPageMembers(0, withMiddle, 12);
    ASSERT_TRUE(m_panel->setPage(0));
    UIItem_LinkStatusFace* sixth = m_panel->faces[5];
    EXPECT_EQ(sixth->charId, 7);
    EXPECT_EQ(sixth->order, 5);
    EXPECT_FLOAT_EQ(sixth->bandEnd[0], 810.0f);
    EXPECT_FLOAT_EQ(sixth->bandEnd[1], 520.0f);
    EXPECT_FLOAT_EQ(m_panel->faces[4]->bandEnd[0], 810.0f) << "the fifth starts at the same point";
    // A quarter of the way out at once, faded out, then in over 0.25 s.
    EXPECT_FLOAT_EQ(sixth->getPosition().getX(), 810.0f + (204.0f - 810.0f) * 0.75f);
    // The face begins three quarters of the way from the band's start to its place: x = 810 - 606
    // * 0.75 = 355.5 and y = 520 + 340 * 0.75 = 775.
    EXPECT_FLOAT_EQ(sixth->getPosition().getY(), 520.0f + (860.0f - 520.0f) * 0.75f);
    EXPECT_FLOAT_EQ(sixth->getWorldAlpha(true), 0.0f);
    // The sixth face's place at x 204 is left of the centre, so its band is drawn unmirrored.
    EXPECT_EQ(sixth->flipBand, 0);
    EXPECT_EQ(m_panel->faces[6]->flipBand, 1) << "right of the centre: mirrored";
    // Sixteen frames are about 0.267 s. Fifteen would end right at 0.25 s, where rounding could
    // leave the move a little short.
    for (int n = 0; n < 16; ++n) {
        ASSERT_TRUE(m_panel->update(1.0f / 60.0f));
    }
    EXPECT_NEAR(sixth->getPosition().getX(), 204.0f, 1e-3f);
    EXPECT_NEAR(sixth->getPosition().getY(), 860.0f, 1e-3f);
    EXPECT_NEAR(sixth->getWorldAlpha(true), 1.0f, 1e-3f);

    // Five ids with the middle one among them use the four-face layout.
    const std::uint16_t five[5] = {2, 1, 3, 4, 5};
    m_panel->setPageMembers(1, five, 5);
    ASSERT_TRUE(m_panel->setPage(1));
    EXPECT_EQ(m_panel->pageItems.count(), 4u);
    float face[2];
    float start[2];
    // Asks for the layout of four faces and the last index, 3: the count after the middle
    // character has been removed, not the five ids on the page.
    UIItem_LinkStatus::faceLayout(4, 3, face, start);
    EXPECT_FLOAT_EQ(face[0], 1593.0f);
    // The target is compared and not the current position, because no update has run since the
    // page was laid out and the face is still on its way.
    EXPECT_NEAR(m_panel->faces[3]->getPositionValue().target.getX(), 1593.0f, 1e-3f);
    EXPECT_NEAR(m_panel->faces[3]->getPositionValue().target.getY(), 628.0f, 1e-3f);

    // Only the middle character on a page: the count 0 is logged and the
    // four faces stay.
    const std::uint16_t alone[1] = {1};
    m_panel->setPageMembers(2, alone, 1);
    // The refusal comes before any face is changed, so the panel keeps showing page 1 as it was.
    EXPECT_FALSE(m_panel->setPage(2));
    EXPECT_TRUE(m_log.contains(1, "UIItem_LinkStatus::setPage １ページあたりの登録人数が危険値です。[0]\n"));
    EXPECT_EQ(m_panel->pageItems.count(), 4u);
    EXPECT_EQ(m_panel->faces[0]->charId, 2);
}

TEST_F(LinkStatusTest, TheWebGlowsFromAQuarterToSixTenthsAndBackInTwoSeconds) {
    makePanel();
    // The extremes start at the wrong ends so that the first sample replaces them, and the
    // negative previous value marks that there is no sample to compare with yet.
    float low = 1.0f;
    float high = 0.0f;
    float previous = -1.0f;
    bool continuous = true;
    for (int n = 0; n < 120; ++n) {
        ASSERT_TRUE(m_panel->update(1.0f / 60.0f));
        const float v = m_panel->getWorldState().addColor.getX();
        low = std::min(low, v);
        high = std::max(high, v);
        // A smooth swing of 0.35 in one second moves by under 0.01 a frame, while a jump from 0.6
        // straight back to 0.25 would break the 0.02 limit.
        continuous = continuous && (previous < 0.0f || std::abs(v - previous) < 0.02f);
        previous = v;
        EXPECT_FLOAT_EQ(m_panel->getWorldState().addColor.getW(), v);
    }
    EXPECT_NEAR(low, 0.25f, 1e-3f);
    EXPECT_NEAR(high, 0.6f, 1e-3f);
    EXPECT_TRUE(continuous);
    EXPECT_NEAR(previous, 0.25f, 2e-3f) << "back at the start after 2 s";
}

TEST_F(LinkStatusTest, TheStandingPictureStandsByItsOffset) {
    auto* chars = new CharDataTable();
    CharDataTable::CharData row;
    row.id = 3;
    // The column is an integer that carries the bits of a float. Assigning 120 as a number would
    // be read back as a tiny fraction.
    row.display[8] = std::bit_cast<std::int32_t>(120.0f);
    row.used = true;
    ASSERT_EQ(chars->m_chars.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
    delete m_app->getTables().charData;
    m_app->getTables().charData = chars;
    makePanel();
    m_panel->centreId = 3;
    m_panel->setCharImage(m_face.get());
    // The exact bits are compared so that a rewritten decimal constant cannot shift the picture
    // even by the last digit.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(UIItem_LinkStatus::kPictureX), 0x43B9B6DCu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(UIItem_LinkStatus::kPictureScale), 0x3F15F15Fu);
    EXPECT_FLOAT_EQ(m_panel->picture->getPosition().getX(), UIItem_LinkStatus::kPictureX);
    // The offset is added to a base of -6: 120 - 6 = 114. Without a row the base alone remains, as
    // checked further down.
    EXPECT_FLOAT_EQ(m_panel->picture->getPosition().getY(), 114.0f);
    EXPECT_FLOAT_EQ(m_panel->picture->getScaleValue().current.getX(), UIItem_LinkStatus::kPictureScale);
    EXPECT_EQ(m_panel->picture->getSprite()->m_texture, m_face.get());
    m_panel->centreId = 8;
    m_panel->setCharImage(m_face.get());
    EXPECT_FLOAT_EQ(m_panel->picture->getPosition().getY(), -6.0f) << "no row: offset 0";
    // Without a texture the picture item is kept and only hidden, so a later character can use it
    // again.
    m_panel->setCharImage(nullptr);
    EXPECT_TRUE((m_panel->picture->getFlags() & UIItem::kHidden) != 0);
}

TEST_F(LinkStatusTest, AbilityRowsAreGreyedAboveTheHighestLinkLevel) {
    // Character 3 learns ability 40 at level 1 and 41 at level 2. The names are in a separate
    // list, joined by the ability id.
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
    // Raised by hand so that the second row is listed although the best link is still level 1;
    // that is the case in which a name is drawn in grey.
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
    // The panel stands at 200, 100. Names begin 30 to the right and 40 down with 32 per row, so
    // the second is at y = 100 + 40 + 32 = 172.
    EXPECT_FLOAT_EQ(texts[1].y, 172.0f);

    // The row cursor wraps over the listed levels.
    panel->cursorFirst();
    // Going up from row 0 wraps to the last of the two rows, and going down from there returns to
    // row 0.
    panel->cursorUp();
    EXPECT_EQ(panel->selectedRow, 1);
    panel->cursorDown();
    EXPECT_EQ(panel->selectedRow, 0);
}

}  // namespace

namespace {

// Adds a complete set of seven abilities for character 3, ids 41 to 47 named Skill1 to Skill7, so
// that a test can tell rows not reached from rows without an ability.
class AbilityRowsTest : public LinkStatusTest {
protected:
    void SetUp() override {
        LinkStatusTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        std::vector<TblTool::Row> rows;
        for (std::int64_t level = 1; level <= 7; ++level) {
            rows.push_back(TblTool::schemaRow("LinkAbList", {{"chrId", std::int64_t{3}},
                                                               {"linkLevel", level},
                                                               {"abilityId", 40 + level}}));
            rows.push_back(TblTool::schemaRow("LinkAbText", {{"abilityId", 40 + level},
                                                               {"name", "Skill" + std::to_string(level)}}));
        }
        writeTable("t_linkab", rows);
        // The table from the base SetUp was built before these rows were written, so it is deleted
        // and built anew.
        delete m_app->getTables().linkAbility;
        m_app->getTables().linkAbility = new LinkAbilityTable();
    }
    // The seven row plates' colours and the names drawn, after a frame.
    template <typename Panel>
    std::vector<UIDraw::Call> draw(Panel& panel) {
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one.
        EXPECT_TRUE(panel.update(1.0f / 60.0f));
        m_recorder.calls.clear();
        panel.render();
        return calls(UIDraw::Call::kText);
    }
    std::vector<float> plateShades(const UIItem_LinkAbility& panel) const {
        // Reads the first colour channel only, as the plates are white or grey. The values are
        // those of the last update, so draw() has to come first.
        std::vector<float> out;
        for (const UIItem_Sprite* line : panel.rowLines) {
            out.push_back(line->getWorldState().color.getX());
        }
        return out;
    }
};

TEST_F(AbilityRowsTest, TheLinkScreenNamesTheReachedLevelsAndGreysTheRest) {
    link(3, 9, 3, 0);
    std::unique_ptr<UIItem_LinkAbility> panel(UIItem_LinkAbility::create(nullptr, window5(), m_sheet.get()));
    panel->colorTo(1, 1, 1, 1, 0.0f, 0);
    panel->moveTo(200, 100, 0.0f, 0);
    // Moves the cursor away from the first row, so that the check below shows that setCharacter
    // puts it back.
    panel->cursorLast();
    EXPECT_EQ(panel->setCharacter(3), 0);
    EXPECT_EQ(panel->m_linkMaxLv, 3);
    EXPECT_EQ(panel->selectedRow, 0);
    const std::vector<UIDraw::Call> texts = draw(*panel);
    ASSERT_EQ(texts.size(), 3u) << "names of rows 1-3 only";
    for (std::size_t n = 0; n < texts.size(); ++n) {
        EXPECT_EQ(texts[n].text, "Skill" + std::to_string(n + 1));
        EXPECT_FLOAT_EQ(texts[n].colour[0], 1.0f);
        // For text calls the recorder keeps the size in left and the shadow colour in flags.
        EXPECT_FLOAT_EQ(texts[n].left, 31.0f) << "text size";
        EXPECT_EQ(texts[n].flags, 0xFF201000u) << "shadow";
        EXPECT_FLOAT_EQ(texts[n].x, 230.0f);
        EXPECT_FLOAT_EQ(texts[n].y, 140.0f + 32.0f * static_cast<float>(n));
    }
    // The plates are drawn for all seven levels, but the names only for the reached ones, so rows
    // 4 to 7 appear as grey plates without text.
    EXPECT_EQ(plateShades(*panel), (std::vector<float>{1, 1, 1, 0.5f, 0.5f, 0.5f, 0.5f}));
    // The level labels stand left of the rows, grey past the reach.
    std::vector<UIDraw::Call> labels;
    for (const UIDraw::Call& call : calls(UIDraw::Call::kTextureRect)) {
        if (std::abs(call.u0 * UIDraw::textureWidth(call.texture) - 752.0f) < 0.01f) {
            labels.push_back(call);
        }
    }
    ASSERT_EQ(labels.size(), 7u);
    EXPECT_FLOAT_EQ(labels[0].left, 172.0f);
    // Labels are 32 apart and start 54 below the panel's top, so the seventh is at 100 + 54 + 6 *
    // 32 = 346.
    EXPECT_FLOAT_EQ(labels[6].top, 100.0f + 54.0f + 192.0f);
    EXPECT_FLOAT_EQ(labels[2].colour[0], 1.0f);
    EXPECT_FLOAT_EQ(labels[3].colour[0], 0.5f);

    // A character past the tables: one row reached, nothing logged for it
    // beyond the missing ability.
    EXPECT_EQ(panel->setCharacter(70), 0);
    // A character without any link still gets level 1, which is why one plate stays bright. The
    // missing ability is logged while drawing, so the log is read after draw().
    EXPECT_EQ(panel->m_linkMaxLv, 1);
    EXPECT_TRUE(draw(*panel).empty());
    EXPECT_TRUE(m_log.contains(1, "UIItem_LinkAbility::renderInfo ability== null (0), m_charid(70) \n"));
    EXPECT_EQ(plateShades(*panel), (std::vector<float>{1, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST_F(AbilityRowsTest, TheTacticsRowsReachOnlyTheLevelWithThePartner) {
    link(3, 9, 3, 0);
    // The best link, level 3 with 9, and the link with the coming partner, level 2 with 5, differ
    // on purpose: the first decides how many names are listed, the second how many are bright.
    link(3, 5, 2, 0);
    std::unique_ptr<UIItem> owner(UIItem::createNode(nullptr, 100.0f, 20.0f, 1.0f));
    owner->colorTo(1, 1, 1, 1, 0.0f, 0);
    UIItem_TacticsAbility* panel = UIItem_TacticsAbility::create(owner.get(), window5(), m_sheet.get());
    // Declared after owner and therefore destroyed before it, so the child goes while its parent
    // still exists.
    std::unique_ptr<UIItem_TacticsAbility> kept(panel);
    panel->colorTo(1, 1, 1, 1, 0.0f, 0);
    panel->m_showPlate = 1;
    panel->m_showLinkLevel = 1;
    EXPECT_TRUE(draw(*panel).empty()) << "no character yet";
    EXPECT_EQ(panel->setCharacter(3, true), 3);
    // Makes 5 the current partner. The panel has no partner chosen on itself and takes the current
    // one from the link manager.
    ASSERT_EQ(m_links->link(3, 5, false, LinkDataMgr::kNoColour, true), LinkDataMgr::kLinked);
    std::vector<UIDraw::Call> texts = draw(*panel);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_FLOAT_EQ(texts[0].colour[0], 1.0f);
    EXPECT_FLOAT_EQ(texts[1].colour[0], 1.0f);
    EXPECT_NEAR(texts[2].colour[0], 128.0f / 255.0f, 1e-5f) << "level 3 is past the partner's level 2";
    EXPECT_FLOAT_EQ(texts[0].x, 100.0f + 100.0f);
    EXPECT_EQ(plateShades(*panel), (std::vector<float>{1, 1, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}));
    // Finds the badge by its place on the screen, the owner's 100, 20 plus its own offset, and
    // returns the digit's texel column. The -1 for a badge not drawn matches no digit.
    const auto badgeDigit = [this] {
        for (const UIDraw::Call& call : calls(UIDraw::Call::kTextureRect)) {
            if (std::abs(call.top - (20.0f + 443.0f)) < 0.01f && std::abs(call.left - (100.0f + 1516.0f)) < 0.01f) {
                return call.u0 * UIDraw::textureWidth(call.texture);
            }
        }
        return -1.0f;
    };
    // The digits are 48 texels wide from column 640: level 2 is at 640 + 2 * 48 = 736.
    EXPECT_FLOAT_EQ(badgeDigit(), 640.0f + 96.0f);
    // A chosen partner other than the current one.
    panel->m_partner = 9;
    (void)draw(*panel);
    // The partner set on the panel comes before the current one: level 3 with 9 gives 640 + 3 *
    // 48. The redraw was needed because badgeDigit reads the recorded calls.
    EXPECT_FLOAT_EQ(badgeDigit(), 640.0f + 144.0f);
    // Without a partner every row is grey and the badge shows 0.
    panel->m_partner = -1;
    // Clearing the panel's own partner is not enough, since it would fall back to the linked 5;
    // the link has to go as well.
    m_links->unlink(3);
    texts = draw(*panel);
    // The pairs keep their levels after the unlink, so the three names stay listed and only their
    // colour changes.
    ASSERT_EQ(texts.size(), 3u);
    for (const UIDraw::Call& text : texts) {
        EXPECT_NEAR(text.colour[0], 128.0f / 255.0f, 1e-5f);
    }
    EXPECT_FLOAT_EQ(badgeDigit(), 640.0f);
    EXPECT_FALSE(m_log.contains(1, "ability== null"));
}

}  // namespace
