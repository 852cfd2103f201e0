// The character list: the cursor and the window's top as next and
// previous move them round a long and a short list, the moves refused
// while a scroll runs, the groups built from the camp's members with their
// header bars, and the faces half faded near the window's edges.
#include <gtest/gtest.h>

#include "game/app/kx3_app.h"
#include "game/camp/chr_face.h"
#include "game/ui/ui_char_list.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

class CharListTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_face = UITest::sizedTexture(1024, 512);
        m_root.reset(UIItem::createNode(nullptr, 0.0f, 0.0f, 1.0f));
        m_list = std::make_unique<UIItem_CharList>();
        m_list->setParent(m_root.get());
    }
    void TearDown() override {
        m_list.reset();
        m_root.reset();
        ChrFaces::clear();
        PanelTest::PanelTest::TearDown();
    }
    void fill(std::uint16_t count) {
        for (std::uint16_t n = 0; n < count; ++n) {
            ASSERT_NE(m_list->addRow(n, 0), nullptr);
        }
    }
    void frame() {
        ASSERT_TRUE(m_root->update(1.0f / 60.0f));
        ASSERT_TRUE(m_list->update(1.0f / 60.0f));
        m_recorder.calls.clear();
        m_list->render();
    }
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_face;
    std::unique_ptr<UIItem> m_root;
    std::unique_ptr<UIItem_CharList> m_list;
};

TEST_F(CharListTest, NextAndPreviousWrapRoundTheWindowAndTheList) {
    const struct {
        std::uint16_t count;
        std::int16_t top, cursor;
        bool forward;
        std::int16_t wantTop, wantCursor;
    } cases[] = {
        {20, 5, 14, true, 0, 0},  {20, 0, 0, false, 5, 14}, {3, 0, 0, false, 0, 2},  {20, 0, 13, true, 0, 14},
        {20, 0, 14, true, 1, 14}, {20, 3, 7, false, 2, 7},  {20, 0, 7, false, 0, 6}, {3, 0, 2, true, 0, 0},
    };
    for (const auto& c : cases) {
        m_list->release();
        fill(c.count);
        m_list->top = c.top;
        m_list->cursor = c.cursor;
        m_list->scrollTime = 0.0f;
        EXPECT_TRUE(c.forward ? m_list->next() : m_list->previous()) << c.count << " " << c.top << " " << c.cursor;
        EXPECT_EQ(m_list->top, c.wantTop) << c.count << " " << c.top << " " << c.cursor;
        EXPECT_EQ(m_list->cursor, c.wantCursor) << c.count << " " << c.top << " " << c.cursor;
    }
}

TEST_F(CharListTest, NoMoveWithOneEntryOrWhileAScrollRuns) {
    fill(1);
    EXPECT_FALSE(m_list->next());
    EXPECT_FALSE(m_list->previous());
    m_list->release();
    fill(20);
    m_list->top = 0;
    m_list->cursor = 13;
    ASSERT_TRUE(m_list->next());
    EXPECT_FLOAT_EQ(m_list->scrollTime, 0.0f) << "the cursor moved inside the window";
    ASSERT_TRUE(m_list->next());
    EXPECT_GT(m_list->scrollTime, 0.0f) << "the window scrolled";
    EXPECT_FALSE(m_list->next());
    EXPECT_FALSE(m_list->previous());
    EXPECT_EQ(m_list->top, 1);
    for (int n = 0; n < 10; ++n) {
        frame();
    }
    EXPECT_TRUE(m_list->next());
    // Past the entries: nothing selected.
    m_list->top = 19;
    m_list->cursor = 3;
    EXPECT_EQ(m_list->getSelectedId(), 0xFFFF);
    m_list->top = 5;
    EXPECT_EQ(m_list->getSelectedId(), 8);
}

TEST_F(CharListTest, AListOfSupportMembersBuildsItsGroupsAndAnEmptyFrontHeader) {
    CharacterList reserve;
    for (std::uint16_t id : {4, 5, 6}) {
        ASSERT_TRUE(m_app->addPartyMember(id));
        ASSERT_TRUE(reserve.add(id));
        ASSERT_TRUE(ChrFaces::preload(static_cast<std::int16_t>(id), m_face.get()));
    }
    m_app->setReserveList(reserve);
    m_list->build(UIItem_CharList::kOwnPulse);
    ASSERT_EQ(m_list->entries.count(), 3u);
    EXPECT_EQ(m_list->groupCounts[1], 0);
    EXPECT_EQ(m_list->groupCounts[2], 3);
    EXPECT_EQ(m_list->groupWidths[2], 180);
    EXPECT_EQ(m_list->getSelectedId(), 4);
    frame();
    const std::vector<UIDraw::Call> bars = calls(UIDraw::Call::kThreeSlice);
    ASSERT_EQ(bars.size(), 2u);
    // The empty front group's bar, asked 33 wide at the first face's x -
    // 17, draws its two caps alone; then the support group's after the gap.
    EXPECT_FLOAT_EQ(bars[0].right, 145.0f + 16.0f);
    EXPECT_FLOAT_EQ(bars[0].u0, 623.0f);
    EXPECT_FLOAT_EQ(bars[0].v0, 480.0f);
    EXPECT_FLOAT_EQ(bars[1].x - bars[0].x, 30.0f);
    EXPECT_FLOAT_EQ(bars[1].right, 213.0f);
    EXPECT_FLOAT_EQ(bars[1].v0, 528.0f);
    EXPECT_FLOAT_EQ(bars[0].y, 90.0f);
    std::uint32_t faces = 0;
    for (const UIDraw::Call& call : calls(UIDraw::Call::kTexture)) {
        faces += call.texture == m_face.get() ? 1u : 0u;
    }
    EXPECT_EQ(faces, 3u);
}

TEST_F(CharListTest, FacesFadeNearTheWindowsEdgesAndVanishFartherOut) {
    for (std::int16_t id = 0; id < 20; ++id) {
        ASSERT_TRUE(ChrFaces::preload(id, m_face.get()));
    }
    fill(20);
    m_list->groupCounts[1] = 20;
    m_list->groupWidths[1] = 1200;
    m_list->groupGap = 30;
    m_list->labelWidth = 60;
    m_list->createArrows(-62.0f, 900.0f);
    m_list->top = 0;
    m_list->cursor = 0;
    m_list->moveEntries(-1);
    frame();
    std::vector<float> alphas;
    for (const UIDraw::Call& call : calls(UIDraw::Call::kTexture)) {
        if (call.texture == m_face.get()) {
            alphas.push_back(call.colour[3]);
        }
    }
    // Right limit 900 - 33: faces at 0 ... 840 full, 900 half (within 60
    // units past the limit), 960 and beyond not drawn.
    ASSERT_EQ(alphas.size(), 16u);
    EXPECT_FLOAT_EQ(alphas[14], 1.0f);
    EXPECT_FLOAT_EQ(alphas[15], 0.5f);
}

TEST_F(CharListTest, EntriesFadeOverSixtyUnitsPastEitherEndOfTheStrip) {
    fill(6);
    m_list->colorTo(1, 1, 1, 1, 0.0f, 0);
    const float places[6] = {-30, -60, 0, 840, 870, 930};
    const float alphas[6] = {0.5f, 0.0f, 1.0f, 1.0f, 0.5f, 0.0f};
    ASSERT_TRUE(m_root->update(1.0f / 60.0f));
    for (int n = 0; n < 6; ++n) {
        m_list->entries[n]->moveTo(places[n], 0, 0.0f, 0);
    }
    ASSERT_TRUE(m_list->update(1.0f / 60.0f));
    for (int n = 0; n < 6; ++n) {
        EXPECT_FLOAT_EQ(m_list->entries[n]->getColorValue().target.getW(), alphas[n]) << "x " << places[n];
    }
}

// The party selection's arrangement: S 60 apart, groups of 1, 2 and 2 set
// off by pitch 100 and gaps 10, 20; groups 4 and 5 only in team mode.
class CharListLayoutTest : public CharListTest {
protected:
    void arrange(std::uint16_t count) {
        fill(count);
        m_list->entryStep = 60;
        m_list->groupPitch = 100;
        m_list->firstWidth = 40;
        m_list->gap1 = 10;
        m_list->gap2 = 20;
        m_list->gap3 = 30;
        m_list->gap4 = 40;
        m_list->groupSize1 = 1;
        m_list->groupSize2 = 2;
        m_list->groupSize3 = 2;
        m_list->groupSize4 = 1;
        m_list->groupSize5 = 1;
        m_list->top = 0;
        m_list->cursor = 2;
    }
    float targetX(std::uint32_t n) const { return m_list->entries[n]->getPositionValue().target.getX(); }
};

TEST_F(CharListLayoutTest, EntriesStepThroughTheirGroupsAndTheCursorEntryIsRaised) {
    arrange(7);
    m_list->layoutEntries(-1);
    // B = F + x0 + GA P + gap1 + P = 40 + 0 + 100 + 10 + 100.
    const float b = 250.0f;
    const float want[7] = {0.0f, 140.0f, 200.0f, b, b + 60.0f, b + 20.0f + 100.0f, b + 180.0f};
    for (std::uint32_t n = 0; n < 7; ++n) {
        EXPECT_FLOAT_EQ(targetX(n), want[n]) << n;
        EXPECT_FLOAT_EQ(m_list->entries[n]->getPosition().getX(), want[n]) << "at once: " << n;
        EXPECT_FLOAT_EQ(m_list->entries[n]->getOffsetValue().current.getY(), n == 2 ? -15.0f : 0.0f) << n;
    }
    EXPECT_EQ(m_list->cursorEntry, m_list->entries[2]);
    EXPECT_FLOAT_EQ(m_list->inputWait, 0.08f);

    // Scrolled by two from a previous index: the entries ease over 0.2 s.
    m_list->top = 2;
    m_list->cursor = 0;
    m_list->layoutEntries(4);
    EXPECT_FLOAT_EQ(targetX(0), -120.0f);
    EXPECT_FLOAT_EQ(m_list->entries[0]->getPositionValue().duration, 0.2f);
    EXPECT_FLOAT_EQ(m_list->entries[2]->getOffsetValue().duration, 0.075f);
    EXPECT_EQ(m_list->cursorEntry, m_list->entries[2]);

    // Unfocused the marks fade and nothing stays raised; focused again the
    // entry under the cursor is the raised one.
    std::unique_ptr<UIItem> marks[2] = {std::unique_ptr<UIItem>(UIItem::createNode(nullptr, 0, 0, 1.0f)),
                                        std::unique_ptr<UIItem>(UIItem::createNode(nullptr, 0, 0, 1.0f))};
    m_list->cursorMarks[0] = marks[0].get();
    m_list->cursorMarks[1] = marks[1].get();
    m_list->setFocus(true, 0.0f, 0);
    EXPECT_EQ(m_list->cursorEntry, nullptr);
    EXPECT_FLOAT_EQ(marks[1]->getColorValue().current.getW(), 0.0f);
    m_list->setFocus(false, 0.0f, 0);
    EXPECT_EQ(m_list->cursorEntry, m_list->entries[2]);
    EXPECT_FLOAT_EQ(marks[0]->getColorValue().current.getW(), 1.0f);
    m_list->cursorMarks[0] = m_list->cursorMarks[1] = nullptr;
}

TEST_F(CharListLayoutTest, InTeamModeTheFourthAndFifthGroupsStandApart) {
    arrange(7);
    ASSERT_TRUE(m_app->addTeamMember(0, 1));
    ASSERT_TRUE(m_app->isTeamModeActive());
    m_list->layoutEntries(-1);
    // C = B + gap2 + P (group 3 has entries); after entry 5 (the fourth
    // group's last) C + gap3 + P.
    const float b = 250.0f;
    const float c = b + 20.0f + 100.0f;
    EXPECT_FLOAT_EQ(targetX(5), b + 20.0f + 100.0f);
    EXPECT_FLOAT_EQ(targetX(6), c + 30.0f + 100.0f);
}

}  // namespace
