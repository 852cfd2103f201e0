// The brave-order panels: groups of one character's orders, the group
// highlight by mode and activity, the window of twelve rows with its fades,
// paging, the list built from the order rows, and the info strip's tags and
// figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/tables/magic_table.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_extra_order.h"
#include "game/ui/ui_services.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

using Zizuz::PRendering::PTexture2D;

// The tests drive the order list and the info strip and check what they draw or hold. Entries come
// either straight from fill() or from rebuild(), which gathers them from the magic table and the
// item manager. frame() updates the list, and drawn() renders it while a recorder collects the
// draw calls, which are then searched for texts, textures and positions. A key press is a
// held-frame count set on the app before a frame and cleared after it. Several tests set the
// list's members directly to reach a state, so they depend on those members as well as on the
// methods.
constexpr std::uint32_t kPageDown = 13;

class ExtraOrderTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        // The row shared by the filled entries needs a name, because the tests count drawn rows by
        // their text calls.
        ASSERT_EQ(m_row.action.name.assign("Order"), Zizuz::ZE_RESULT_NO_ERROR);
        m_list.reset(UIItem_ExtraOrderList::create(nullptr));
        m_list->setHidden(false, true);
    }
    // The none entry, then characters' orders: ids[n] a character per entry.
    void fill(std::initializer_list<std::uint16_t> ids) {
        // Starting from zero lets a test fill the list again. The none entry takes index 0, so
        // ids[n] becomes entry n + 1: fill({3, 3, 3, 7}) puts character 7 at entry 4.
        m_list->m_entryCount = 0;
        ExtraOrderEntry none;
        ASSERT_TRUE(m_list->appendEntry(none));
        for (const std::uint16_t id : ids) {
            ExtraOrderEntry entry;
            entry.charId = id;
            // The same rule as in a rebuilt list, where character 9 gets icon 10009.
            entry.iconId = 10000 + id;
            // The entries keep a pointer to the fixture's row, so m_row has to stay alive as long
            // as they are used.
            entry.row = &m_row;
            ASSERT_TRUE(m_list->appendEntry(entry));
        }
    }
    // The default is one frame at 60 per second. Tests pass 0.2 or 0.3 s to get past an ease in
    // one step, as a scroll takes 0.1 s.
    void frame(float dt = 1.0f / 60.0f) { ASSERT_TRUE(m_list->update(dt)); }
    std::vector<UIDraw::Call> drawn() {
        // Clearing first makes the result hold just this render, and returning a copy keeps it
        // intact when drawn() is called again.
        m_recorder.calls.clear();
        m_list->render();
        return m_recorder.calls;
    }
    // Keeps the drawing order, so the first call in the result was drawn first among its kind.
    static std::vector<UIDraw::Call> ofKind(const std::vector<UIDraw::Call>& all, UIDraw::Call::Kind kind) {
        std::vector<UIDraw::Call> out;
        for (const UIDraw::Call& call : all) {
            if (call.kind == kind) {
                out.push_back(call);
            }
        }
        return out;
    }
    MagicRow m_row;
    std::unique_ptr<UIItem_ExtraOrderList> m_list;
};

TEST_F(ExtraOrderTest, TheNoneEntryStandsAloneAndIsLabelled) {
    fill({});
    frame(0.3f);
    EXPECT_EQ(m_list->groupSize(0), 1);
    EXPECT_EQ(m_list->groupPos(0), 0);
    EXPECT_EQ(m_list->groupSize(1), 0) << "out of range";
    EXPECT_EQ(m_list->getEntry(1), nullptr);
    const std::vector<UIDraw::Call> texts = ofKind(drawn(), UIDraw::Call::kText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "None");
    // 58 + 20 = 78 is the x of a row's origin, which the marks test uses too; the label starts 16
    // further right, at 94.
    EXPECT_FLOAT_EQ(texts[0].x, 58.0f + 20.0f + 16.0f);
}

TEST_F(ExtraOrderTest, MarksAndConnectorsComeFromTheirRegions) {
    PTexture2D* sheet = UIServices::systemTexture(UIServices::kImageWindow1);
    PTexture2D* window5 = UIServices::systemTexture(UIServices::kImageWindow5);
    ASSERT_NE(sheet, nullptr);
    ASSERT_NE(window5, nullptr);
    m_list->setTexture(sheet);
    const struct {
        // Each flag has a mark of its own: the first comes from the window5 texture, the other two
        // from neighbouring regions of the sheet. When the second and third are both set, the
        // third moves up from 20 to 0 so that they do not overlap.
        std::uint8_t marks[3];
        // Expected quads: texture, screen (x, y) from the row's origin,
        // source texel (u, v), size.
        struct Quad {
            bool fromSheet;
            float dx, dy, u, v, size;
        } quads[3];
        // How many of the three quads are filled in; the rest are zero and are not looked for.
        std::uint32_t count;
    } cases[] = {
        {{1, 0, 0}, {{false, 64, 16, 1536, 544, 32}}, 1},
        {{0, 1, 0}, {{true, -4, 20, 184, 688, 24}}, 1},
        {{0, 0, 1}, {{true, -4, 20, 208, 688, 24}}, 1},
        {{0, 1, 1}, {{true, -4, 20, 184, 688, 24}, {true, -4, 0, 208, 688, 24}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.marks[0]) << int(c.marks[1]) << int(c.marks[2]));
        // Two entries of one character form one group, so entry 1 shows its marks and entry 2
        // shows the connector.
        fill({3, 3});
        std::copy(c.marks, c.marks + 3, m_list->m_entries[1].marks);
        // The second row of the group carries marks too: it shows the
        // connector instead, never marks.
        std::copy(c.marks, c.marks + 3, m_list->m_entries[2].marks);
        frame(0.3f);
        std::vector<UIDraw::Call> quads = ofKind(drawn(), UIDraw::Call::kTextureRect);
        const float x = 58.0f + 20.0f;
        // Rows start at 76 + 32 = 108 and are 48 high, so entry 1 lies at y = 156 and entry 2 at
        // 204.
        const float y1 = 76.0f + 32.0f + 48.0f;
        std::uint32_t matched = 0;
        for (std::uint32_t q = 0; q < c.count; ++q) {
            const auto& want = c.quads[q];
            PTexture2D* texture = want.fromSheet ? sheet : window5;
            // The regions above are in texels while the recorded calls carry texture coordinates
            // from 0 to 1, hence the division by the texture's size.
            const float tw = UIDraw::textureWidth(texture);
            const float th = UIDraw::textureHeight(texture);
            for (const UIDraw::Call& call : quads) {
                if (call.texture == texture && call.left == x + want.dx && call.top == y1 + want.dy &&
                    call.right == x + want.dx + want.size && call.u0 == want.u / tw && call.v0 == want.v / th &&
                    call.u1 == (want.u + want.size) / tw) {
                    // With the break, an expected quad counts once at most, so matched reaches
                    // count only when each of them was found.
                    ++matched;
                    break;
                }
            }
        }
        EXPECT_EQ(matched, c.count);
        std::uint32_t connectors = 0;
        std::uint32_t secondRowMarks = 0;
        for (const UIDraw::Call& call : quads) {
            // The connector begins at the second row's origin, is 96 wide and is read from texel
            // column 192 of the sheet.
            if (call.texture == sheet && call.left == x && call.top == y1 + 48.0f && call.right == x + 96.0f &&
                call.u0 == 192.0f / UIDraw::textureWidth(sheet)) {
                ++connectors;
            } else if (call.top >= y1 + 48.0f && call.top < y1 + 96.0f) {
                // Whatever other textured quad starts between y = 204 and 252 is taken for a mark
                // on the second row, where none may appear.
                ++secondRowMarks;
            }
        }
        EXPECT_EQ(connectors, 1u);
        EXPECT_EQ(secondRowMarks, 0u);
    }
}

TEST_F(ExtraOrderTest, AGroupIsHighlightedOnceAsHighAsItsRows) {
    fill({3, 3, 3, 7});
    // groupPos counts from 1 within a group of several rows and is 0 for an entry that stands
    // alone. groupSize gives the same size for whichever row of the group is asked.
    EXPECT_EQ(m_list->groupPos(1), 1);
    EXPECT_EQ(m_list->groupPos(3), 3);
    EXPECT_EQ(m_list->groupSize(2), 3);
    EXPECT_EQ(m_list->groupPos(4), 0) << "a group of its own";
    // Mode 1 shows the bar even on an inactive list, mode 2 only on an active one, and mode 0 not
    // even then.
    const struct {
        std::int32_t mode;
        bool active;
        bool bar;
    } cases[] = {{1, false, true}, {2, false, false}, {2, true, true}, {0, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The first and the last row of the same group have to give the same bar.
        for (const std::int32_t cursor : {1, 3}) {
            m_list->setHighlightMode(c.mode);
            if (c.active) {
                m_list->activate();
            } else {
                m_list->deactivate();
            }
            m_list->setCursor(cursor);
            frame(0.3f);
            const std::vector<UIDraw::Call> bars = ofKind(drawn(), UIDraw::Call::kThreeSlice);
            ASSERT_EQ(bars.size(), c.bar ? 1u : 0u);
            if (c.bar) {
                // The recorded bottom holds the bar's height here, not a screen position: three
                // rows of 48 make 144, while y is 156.
                EXPECT_FLOAT_EQ(bars[0].bottom, 3 * 48.0f);
                EXPECT_FLOAT_EQ(bars[0].y, 76.0f + 32.0f + 48.0f) << "from the group's first row";
                EXPECT_FLOAT_EQ(bars[0].right, 356.0f);
                EXPECT_GE(bars[0].colour[3], 0.0f);
                EXPECT_LE(bars[0].colour[3], 1.0f);
            }
        }
    }
}

TEST_F(ExtraOrderTest, TakingTheResultOfAnInactiveListLeavesIt) {
    fill({1});
    m_list->activate();
    m_list->m_result = 1;
    // Inactive, takeResult() reports kInactive and keeps the stored result. Once the list is
    // active again the result is handed out a single time and then cleared, so the call after it
    // gives kNothing.
    m_list->m_inputActive = 0;
    EXPECT_EQ(m_list->takeResult(), UIItem_ExtraOrderList::kInactive);
    EXPECT_EQ(m_list->m_result, 1);
    m_list->m_inputActive = 1;
    EXPECT_EQ(m_list->takeResult(), 1);
    EXPECT_EQ(m_list->takeResult(), UIItem_ExtraOrderList::kNothing);
}

TEST_F(ExtraOrderTest, TwelveRowsAreDrawnAndRowsFadeAtTheEdges) {
    fill({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    m_list->setHighlightMode(0);
    frame(0.3f);
    EXPECT_EQ(ofKind(drawn(), UIDraw::Call::kText).size(), 12u) << "rows 12 and on wait for the top to move";
    // The scroll is counted in rows, so 0.5 moves the top by half of 48, which is 24 units. Both
    // values checked here fit a fade over 32 units: 1 - 24/32 = 0.25 and 1 - 16/32 = 0.5.
    m_list->m_scroll.set(0.5f, 0.0f, 0);
    EXPECT_FLOAT_EQ(m_list->getRowAlpha(0, false), 0.25f) << "24 units above the top";
    m_list->m_scroll.set(1.0f / 3.0f, 0.0f, 0);
    EXPECT_FLOAT_EQ(m_list->getRowAlpha(0, false), 0.5f) << "16 units above the top";
    m_list->m_scroll.set(0.0f, 0.0f, 0);
    // With the top at 0 the window shows rows 0 to 11, so row 11 is fully opaque and row 12 is not
    // seen at all.
    EXPECT_FLOAT_EQ(m_list->getRowAlpha(12, false), 0.0f);
    EXPECT_FLOAT_EQ(m_list->getRowAlpha(11, false), 1.0f);
}

TEST_F(ExtraOrderTest, PageDownMovesTheTopAndTheCursorTogether) {
    std::initializer_list<std::uint16_t> ids = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                                16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
    fill(ids);
    ASSERT_EQ(m_list->count(), 30u);
    m_list->activate();
    m_list->setCursor(5);
    // With 30 entries and 12 rows the last page starts at 18. The first press moves the top from 0
    // to 12 and the cursor from 5 to 17. The second would reach 24 but stops at 18, so the cursor
    // moves by the same 6, to 23.
    for (const auto& [top, cursor] : {std::pair{12, 17}, std::pair{18, 23}}) {
        // A count of 1 is a fresh press. It is set back to 0 after the frame, so the 0.2 s step
        // below does not page again.
        m_app->setActionHoldFrames(kPageDown, 1);
        frame();
        m_app->setActionHoldFrames(kPageDown, 0);
        EXPECT_EQ(m_list->takeResult(), UIItem_ExtraOrderList::kMoved);
        EXPECT_FLOAT_EQ(m_list->m_scroll.target, static_cast<float>(top));
        EXPECT_EQ(m_list->getCursorIndex(), cursor);
        frame(0.2f);
    }
    // The list remembers the character under the cursor, not the index. Here the two are equal
    // because fill() gave entry n character n.
    EXPECT_EQ(m_list->m_selectedId, 23);
}

TEST_F(ExtraOrderTest, PageDownOnTheLastPageGoesToTheLastEntry) {
    fill({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    m_list->activate();
    m_list->setCursor(3);
    // 3 + (8 - 0): the top stops at the last page (20 - 12); from there the
    // cursor goes to the last entry.
    for (const int cursor : {11, 19}) {
        m_app->setActionHoldFrames(kPageDown, 1);
        frame();
        m_app->setActionHoldFrames(kPageDown, 0);
        frame(0.2f);
        EXPECT_EQ(m_list->getCursorIndex(), cursor);
    }
    EXPECT_FLOAT_EQ(m_list->m_scroll.target, 8.0f) << "the top stays on the last page";
}

TEST_F(ExtraOrderTest, HoldingDownOnTheLastEntryWrapsOnlyOnAFreshPress) {
    constexpr std::uint32_t kDown = 14;
    fill({1, 2, 3});
    m_list->activate();
    m_list->setCursor(2);
    m_app->setActionHoldFrames(kDown, 30);  // a repeat frame of a held direction
    frame();
    EXPECT_EQ(m_list->getCursorIndex(), 3);
    // The count is still 30, so this frame is another repeat of the held key, and a repeat has to
    // stop at entry 3 instead of wrapping.
    frame();
    // The move made in the first frame was not taken either, yet nothing of it is left after the
    // second.
    EXPECT_EQ(m_list->takeResult(), UIItem_ExtraOrderList::kNothing) << "held at the last entry";
    EXPECT_EQ(m_list->getCursorIndex(), 3);
    // One frame with the key up comes before the next count of 1, so that one is a new press.
    m_app->setActionHoldFrames(kDown, 0);
    frame();
    m_app->setActionHoldFrames(kDown, 1);
    frame();
    EXPECT_EQ(m_list->getCursorIndex(), 0) << "a new press wraps to the none entry";
}

TEST_F(ExtraOrderTest, AGroupIsScrolledIntoViewWhole) {
    // Groups: 1-5 five of character 7 (in 5..9), twenty of 8 (10..29), one
    // of 9 (30).
    fill({1, 2, 3, 4, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 9});
    // A group that starts above the top is shown from its first entry. One that ends below the
    // window puts its last entry on the bottom row, eleven below the top: 29 - 11 = 18 and 30 - 11
    // = 19. A group already in view leaves the top where it is.
    const struct {
        float top;
        std::int32_t index;
        float expected;
    } cases[] = {{0.0f, 7, 0.0f},    // the group 5..9 is in view
                 {6.0f, 7, 5.0f},    // it starts above: from its first entry
                 {0.0f, 12, 18.0f},  // 10..29 runs past the bottom: its last entry on the bottom row
                 {22.0f, 25, 10.0f}, // it starts above the view: from its first entry
                 {0.0f, 30, 19.0f}};
    for (const auto& c : cases) {
        m_list->m_scroll.set(c.top, 0.0f, 0);
        m_list->scrollToShow(c.index);
        EXPECT_FLOAT_EQ(m_list->m_scroll.target, c.expected) << "entry " << c.index << " from " << c.top;
    }
    // Shown, a scroll eases over 0.1 s; with instant scrolling it jumps.
    for (const std::uint8_t instant : {0, 1}) {
        m_list->m_instantScroll = instant;
        m_list->m_scroll.set(0.0f, 0.0f, 0);
        m_list->scrollToShow(12);
        // Right after the call an eased scroll has not moved yet, since it needs updates to
        // advance; only its target is already 18.
        EXPECT_FLOAT_EQ(m_list->m_scroll.current, instant != 0 ? 18.0f : 0.0f);
        EXPECT_FLOAT_EQ(m_list->m_scroll.duration, instant != 0 ? 0.0f : 0.1f);
    }
}

TEST_F(ExtraOrderTest, ARebuildWithoutTheRememberedCharacterPutsTheCursorOnNone) {
    // The table is empty, so the rebuilt list holds the none entry alone and the remembered
    // character 9 has nothing to return to.
    m_app->getTables().magic = new MagicTable();
    m_list->m_selectedId = 9;
    // A top other than 0 is set so that a reset of the scroll in rebuild() would show.
    m_list->m_scroll.set(4.0f, 0.0f, 0);
    m_list->rebuild();
    ASSERT_EQ(m_list->count(), 1u);
    EXPECT_EQ(m_list->getCursorIndex(), 0);
    EXPECT_FLOAT_EQ(m_list->m_scroll.target, 4.0f) << "the scroll is left as it stands";
}

TEST_F(ExtraOrderTest, TheListIsBuiltFromTheOrdersOfCharactersThatMayIssueThem) {
    auto* magic = new MagicTable();
    m_app->getTables().magic = magic;
    // The sort numbers are mixed on purpose: neither the table's order nor the ids' order gives
    // the list expected below.
    const struct {
        std::uint16_t id, owner, sortKey;
    } rows[] = {{900, 4, 2}, {901, 4, 1}, {902, 9, 1}, {903, 4, 3}, {905, 11, 0}, {906, 52, 1}, {907, 53, 0}};
    ItemManager* items = m_app->getItemManager();
    ASSERT_NE(items, nullptr);
    for (const auto& r : rows) {
        MagicRow row;
        row.action.id = r.id;
        row.action.ownerId = r.owner;
        row.action.aux1 = r.sortKey;
        // Category, kind and the used mark are the same in each row, so they play no part in which
        // rows reach the list.
        row.action.category = 32;
        row.magicKind = 6;
        row.used = true;
        ASSERT_EQ(magic->magicRows.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
    }
    for (const auto& r : rows) {
        // Orders are added for each owner, also for 11 and 53, so their rows 905 and 907 stay out
        // because those characters may not issue orders, not because the orders are missing.
        ASSERT_NE(items->addBraveOrder(r.owner, r.id, true), nullptr);
    }
    // 4 and 9 carry both menu flags; 11 only one of them; 52 has its
    // scenario flag, 53 not.
    m_app->set_menu_chr_flag(4, 0x20000000 | 0x8000000, -1);
    m_app->set_menu_chr_flag(9, 0x20000000 | 0x8000000, -1);
    m_app->set_menu_chr_flag(11, 0x20000000, -1);
    m_app->setFlag(906);
    EXPECT_TRUE(canIssueExtraOrder(52));
    EXPECT_FALSE(canIssueExtraOrder(53));
    EXPECT_FALSE(canIssueExtraOrder(11));
    EXPECT_FALSE(canIssueExtraOrder(-1));
    m_list->m_selectedId = 9;
    m_list->rebuild();
    ASSERT_EQ(m_list->count(), 6u) << "none, three of 4's orders, one of 9's and one of 52's";
    EXPECT_EQ(m_list->getEntry(0)->charId, 0xFFFF);
    // By sort number, then character: 901 (1, char 4), 902 (1, char 9),
    // 906 (1, char 52), 900, 903.
    const std::uint16_t order[] = {901, 902, 906, 900, 903};
    for (int n = 0; n < 5; ++n) {
        // The none entry is at index 0, so the orders start at 1.
        EXPECT_EQ(m_list->getEntry(n + 1)->orderId, order[n]);
        ASSERT_NE(m_list->getEntry(n + 1)->row, nullptr);
    }
    EXPECT_EQ(m_list->getEntry(2)->iconId, 10009);
    // Order 902 is the one of character 9, and it comes second after 901, which makes it entry 2.
    EXPECT_EQ(m_list->getCursorIndex(), 2) << "back on the remembered character";
}

TEST_F(ExtraOrderTest, TheInfoShowsAnOrderOrTheCharactersFirstBySortValue) {
    auto* magic = new MagicTable();
    m_app->getTables().magic = magic;
    // Orders 911 and 912 share the lowest sort value of character 4, which sets up the tie that
    // showDefaultOrder() has to settle.
    const struct {
        std::uint16_t id, owner, sortKey;
    } rows[] = {{910, 4, 5}, {911, 4, 2}, {912, 4, 2}, {913, 9, 1}};
    for (const auto& r : rows) {
        MagicRow row;
        row.action.id = r.id;
        row.action.ownerId = r.owner;
        row.action.aux1 = r.sortKey;
        row.action.category = 32;
        row.magicKind = 6;
        row.used = true;
        ASSERT_EQ(magic->magicRows.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
    }
    ItemManager* items = m_app->getItemManager();
    ASSERT_NE(items, nullptr);
    // 912 is added before 911, so the expected 912 can only come from the order of adding; the
    // lower id or the earlier table row would give 911.
    for (const std::uint16_t id : {std::uint16_t{910}, std::uint16_t{912}, std::uint16_t{911}}) {
        ASSERT_NE(items->addBraveOrder(4, id, true), nullptr);
    }
    std::unique_ptr<UIItem_ExtraOrderInfo> info(UIItem_ExtraOrderInfo::create(nullptr));
    // 913 was not given to the item manager, yet it is shown: showOrder() needs only the row in
    // the table and takes the character from its owner.
    info->showOrder(913, false);
    ASSERT_NE(info->m_order, nullptr);
    EXPECT_EQ(info->m_orderId, 913);
    EXPECT_EQ(info->m_orderCharacter, 9);
    // Clearing the pointer by hand reveals whether the second call looks the row up again.
    info->m_order = nullptr;
    info->showOrder(913, false);
    EXPECT_EQ(info->m_order, nullptr) << "the same id changes nothing without force";
    info->showDefaultOrder(4, false);
    EXPECT_EQ(info->m_orderId, 912) << "lowest sort value, the first registered of equal ones";
    EXPECT_EQ(info->m_orderCharacter, 4);
    // After showing 912 the strip has to drop it entirely, so the id, the row and the character
    // are all reset.
    info->showDefaultOrder(7, false);
    EXPECT_EQ(info->m_orderId, -1) << "a character without orders shows none";
    EXPECT_EQ(info->m_order, nullptr);
    EXPECT_EQ(info->m_orderCharacter, -1);
}

TEST_F(ExtraOrderTest, TheInfoDropsSizeTagsAndFormatsItsFigureSafely) {
    // A tag is a #, any digits and the given letter, and "#s" without digits counts too. "#12x"
    // stays because its letter differs, and "#" or "#3" at the end stays because no letter
    // follows.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"#12sBig#0s text", "Big text"}, {"keep #12x and #s", "keep #12x and "}, {"#", "#"},
                 {"a#3", "a#3"}};
    for (const auto& c : cases) {
        char text[64];
        // The tags are removed in place, so the literal is first copied into a buffer that may be
        // changed.
        std::snprintf(text, sizeof text, "%s", c.in);
        UIItem_ExtraOrderInfo::stripSizeTags(text, 's');
        EXPECT_STREQ(text, c.out) << c.in;
    }
    MagicRow row;
    row.magicValueA = 35;
    char figure[64];
    UIItem_ExtraOrderInfo::formatFigure(&row, figure, sizeof figure);
    EXPECT_STREQ(figure, "CP 35");
    // The buffer still holds "CP 35" from the call before, so an empty result shows that a null
    // row writes an empty string instead of leaving the buffer alone.
    UIItem_ExtraOrderInfo::formatFigure(nullptr, figure, sizeof figure);
    EXPECT_STREQ(figure, "");
}

class ExtraOrderHostileTextTest : public ExtraOrderTest {
protected:
    // Supplies text 1297, which formatFigure() takes as the pattern for its number, with several
    // conversions instead of one.
    std::vector<std::pair<int, std::string>> texts() const override { return {{1297, "%s%n%x %d"}}; }
};

TEST_F(ExtraOrderHostileTextTest, AFormatInTheTextTableTakesOnlyTheNumber) {
    MagicRow row;
    row.magicValueA = 7;
    char figure[64];
    UIItem_ExtraOrderInfo::formatFigure(&row, figure, sizeof figure);
    // The pattern is not used as a printf format: %s takes the number 7 although it is no string,
    // and %n and %x come out as plain characters.
    EXPECT_STREQ(figure, "7%n%x ") << "the value goes to the first conversion; the others are copied as text";
}

}  // namespace
