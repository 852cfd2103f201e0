// The giant-robot party menu on the application's crew lists, with pilot and
// partner rows of a character table written by tools/tbl: the card and pool
// layout, the cursor, the pilot and partner exchanges with their write-back,
// the front-slot pilots, the tutorial hooks and the finish question.
#include "game/missions/vardan/vardan_party_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/draw/draw_object.h"
#include "game/missions/vardan/vardan_partner_info.h"
#include "game/tables/character_tables.h"
#include "game/tables/text_tables.h"
#include "tests/game/missions/inventory_fixture.h"

namespace VardanPartyTest {

using N = std::int64_t;
using S = std::string;
using Screen = VardanPartyScreen;

constexpr std::uint32_t kConfirm = 2;
constexpr std::uint32_t kCancel = 1;
constexpr std::uint32_t kRight = 13;
constexpr std::uint32_t kDown = 14;
constexpr std::uint32_t kUp = 12;
constexpr float kFrame = 1.0f / 30.0f;

// The tables, written as files and loaded by the fixture, are lent to the application by raw
// pointer. Tests set the crew lists, open the screen and press actions through frame(), then
// compare the application's lists, because the screen edits a working copy and writes the result
// back.
class VardanPartyScreenTest : public InventoryTest::InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        std::vector<TblTool::Row> rows;
        // Pilots 10-16 fly units 810-816; characters 20-45 are partners.
        for (N id = 0; id < 64; ++id) {
            // The order column falls while the ids rise, so a pool sorted by it would come out
            // reversed. The partner exchange test finds 23 to the right of 22, which shows that
            // the pool keeps the order of its list.
            rows.push_back(TableTest::row("CharData", {{"id", id}, {"order", 100 - id}, {"longName", S("c") + std::to_string(id)}}));
        }
        for (N pilot = 10; pilot <= 16; ++pilot) {
            rows.push_back(TableTest::row("VardanPilotData", {{"pilotId", pilot},
                                                              {"robotId", 800 + pilot},
                                                              {"model", S("")},
                                                              {"secondName", S("Pilot ") + std::to_string(pilot)}}));
        }
        // Only character 20 has a partner row. Its value4 and value5 are the first stat and its
        // bonus, which bonusLine() would turn into HP+100.
        rows.push_back(TableTest::row("VardanPartnerData", {{"value0", N{20}}, {"value1", N{-1}}, {"value2", N{-1}},
                                                            {"value4", N{1}}, {"value5", N{100}}}));
        writeRows("t_chrdata", rows);
        m_chars = std::make_unique<CharDataTable>();
        m_app.getTables().charData = m_chars.get();
        std::vector<TblTool::Row> texts;
        for (const auto& [id, text] : std::vector<std::pair<N, S>>{{1161, "[swap]"}, {1162, "[choose]"}, {1163, "[arts]"},
                                                                   {1164, "[leave]"}, {1165, "Done?"}, {1166, "Front only"},
                                                                   {1304, "[partner]"}}) {
            texts.push_back(TableTest::row("TextTableData", {{"id", id}, {"text", text}}));
        }
        writeRows("t_text", texts);
        // The files must be written before the tables are built, and the tables must be in the
        // application before setup() runs on the screen.
        m_texts = std::make_unique<TextTable>();
        m_app.getTables().text = m_texts.get();
        m_screen = std::make_unique<Screen>();
        ASSERT_EQ(m_screen->setup(), 0);
    }
    // The screen goes first, while the tables it may use are still alive. The application's
    // pointers are then cleared before the base teardown, because m_chars and m_texts own the
    // tables and free them later with the fixture.
    void TearDown() override {
        m_screen.reset();
        m_app.getTables().charData = nullptr;
        m_app.getTables().text = nullptr;
        InventoryFixture::TearDown();
    }
    // The crew: main pilots with their partners (0xFFFF none), reserve
    // pilots, and the partner pool.
    void crew(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& main, const std::vector<std::uint16_t>& reserve,
              const std::vector<std::uint16_t>& pool) {
        // Each unit is set to 800 plus the pilot's id, matching the robotId written in SetUp.
        // Reserve pilots get no partner.
        KX3App::VardanList& m = m_app.editVardanParty();
        KX3App::VardanList& r = m_app.editVardanPartyExtra();
        m.count = r.count = 0;
        for (const auto& [pilot, partner] : main) {
            m.records[m.count++] = {pilot, static_cast<std::uint16_t>(800 + pilot), partner};
        }
        for (const std::uint16_t pilot : reserve) {
            r.records[r.count++] = {pilot, static_cast<std::uint16_t>(800 + pilot), 0xFFFF};
        }
        CharacterList& p = m_app.editVardanExcludedList();
        p.clear();
        for (const std::uint16_t id : pool) {
            // The ids are written straight into the array instead of through add(), so a test can
            // plant entries such as 0xFFFF or 99 exactly where it wants them.
            p.m_ids[p.m_count++] = id;
        }
    }
    // The order is that of a running frame: windows first, then the screen's update, then its
    // render. The render matters even without a picture, since it is what takes the screen from
    // closing to closed.
    void frame(std::uint32_t action = 99) {
        if (action != 99) {
            m_app.setActionHoldFrames(action, 1);
        }
        updateDrawList(m_app.windowLists[0], kFrame);
        m_screen->update(kFrame);
        m_screen->render();
        if (action != 99) {
            m_app.setActionHoldFrames(action, 0);
        }
    }
    // Twelve frames of 1/30 s make 0.4 s, after which the screen takes input.
    void openAndSettle() {
        m_screen->open(0, 0);
        for (int n = 0; n < 12; ++n) {
            frame();
        }
    }
    std::vector<std::uint16_t> pilots(const KX3App::VardanList& list) {
        std::vector<std::uint16_t> out;
        for (std::uint32_t n = 0; n < list.count; ++n) {
            out.push_back(list.records[n].pilot);
        }
        return out;
    }
    std::vector<std::uint16_t> partners(const KX3App::VardanList& list) {
        std::vector<std::uint16_t> out;
        for (std::uint32_t n = 0; n < list.count; ++n) {
            out.push_back(list.records[n].partner);
        }
        return out;
    }
    std::vector<std::uint16_t> pool() {
        const CharacterList& p = m_app.getVardanExcludedList();
        return std::vector<std::uint16_t>(p.m_ids, p.m_ids + p.m_count);
    }
    // Picks the choice of the open yes/no question, then one frame.
    void answer(std::int32_t choice) {
        // The cursor is set by the choice's value, not its position. Closing with a time of 0
        // leaves no fade to wait for, so the frame that follows lets the screen read the answer.
        m_app.choiceMenu.setCursorByValue(choice);
        (void)m_app.choiceMenu.selectCursorEntry();
        m_app.choiceMenu.close(0.0f);
        frame();
    }
    // Moves the cursor to (column, row) with the pad, from where it is.
    void go(std::int32_t column, std::int32_t row) {
        // The row comes first because the number of columns differs between the slot rows and the
        // pool. Columns are reached by moving right alone, relying on the wrap: from the last
        // column, one press leads to column 0. The guard of 12 presses turns an unreachable target
        // into a failed assertion instead of an endless loop.
        for (int guard = 0; guard < 12 && m_screen->cursorRow != row; ++guard) {
            frame(row > m_screen->cursorRow ? kDown : kUp);
        }
        for (int guard = 0; guard < 12 && m_screen->cursorColumn != column; ++guard) {
            frame(kRight);
        }
        ASSERT_EQ(m_screen->cursorRow, row);
        ASSERT_EQ(m_screen->cursorColumn, column);
    }

    std::unique_ptr<CharDataTable> m_chars;
    std::unique_ptr<TextTable> m_texts;
    std::unique_ptr<Screen> m_screen;
};

TEST_F(VardanPartyScreenTest, OpeningLaysOutCardsRowsAndThePool) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint16_t, std::uint16_t>> main;
        std::vector<std::uint16_t> reserve;
        std::vector<std::uint16_t> pool;
        std::int32_t cards, width, rows, poolColumns, poolRows, entries;
    };
    const auto ids = [](std::uint16_t first, std::uint16_t count) {
        std::vector<std::uint16_t> out;
        for (std::uint16_t n = 0; n < count; ++n) {
            out.push_back(static_cast<std::uint16_t>(first + n));
        }
        return out;
    };
    // The width is (3 - cards) x 6 + 300, so 2 cards give 306 and 6 give 282. The partner row and
    // the pool appear once a main pilot has a partner. Entries are one slot per card plus the free
    // pool: ids(20, 10) less the assigned 20 leaves 9, and 3 + 9 = 12. With 22 ids, 21 stay free,
    // which in 6 columns need 4 rows, and 4 + 21 = 25.
    const Case cases[] = {
        {"no partner: no row, no pool", {{10, 0xFFFF}, {11, 0xFFFF}}, {}, {20, 21}, 2, 306, 1, 2, 0, 2},
        {"nine in the pool, three cards", {{10, 20}, {11, 0xFFFF}, {12, 0xFFFF}}, {}, ids(20, 10), 3, 300, 2, 3, 3, 12},
        {"twenty-one, four cards", {{10, 20}, {11, 0xFFFF}, {12, 0xFFFF}, {13, 0xFFFF}}, {}, ids(20, 22), 4, 294, 2, 6, 4,
         25},
        {"seven records, six cards", {{10, 0xFFFF}, {11, 0xFFFF}, {12, 0xFFFF}, {13, 0xFFFF}},
         {14, 15, 16}, {}, 6, 282, 1, 4, 0, 6},
    };
    // The same screen is opened again for each case without being closed, so open() has to rebuild
    // the layout and the working records from the lists rather than add to what was there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        crew(c.main, c.reserve, c.pool);
        m_screen->open(0, 0);
        EXPECT_EQ(m_screen->state, Screen::kEditing);
        EXPECT_EQ(m_screen->cardCount, c.cards);
        EXPECT_FLOAT_EQ(m_screen->cardWidth, static_cast<float>(c.width));
        EXPECT_EQ(m_screen->rowCount, c.rows);
        EXPECT_EQ(m_screen->poolColumns, c.poolColumns);
        EXPECT_EQ(m_screen->poolRows, c.poolRows);
        EXPECT_EQ(static_cast<std::int32_t>(m_screen->partnerEntries.size()), c.entries);
        // The working records take in the whole crew, even what gets no card: the last case has 4
        // + 3 = 7 records but 6 cards.
        EXPECT_EQ(m_screen->working.size(), c.main.size() + c.reserve.size());
        EXPECT_EQ(m_screen->cursorId, static_cast<std::int16_t>(800 + c.main[0].first)) << "the first card's portrait";
    }
}

TEST_F(VardanPartyScreenTest, OneCardCannotBeMarkedAndItsHelpLacksTheSwap) {
    // With a single card there is nothing to exchange it with, so confirm sets no mark and the
    // help line leaves out the swap text.
    crew({{10, 0xFFFF}}, {}, {});
    openAndSettle();
    frame(kConfirm);
    EXPECT_EQ(m_screen->markMode, Screen::kNoMark);
    EXPECT_EQ(std::string(m_screen->getHelpText()), "[leave]");
    crew({{10, 0xFFFF}, {11, 0xFFFF}}, {}, {});
    openAndSettle();
    EXPECT_EQ(std::string(m_screen->getHelpText()), "[swap][leave]");
    frame(kDown);
    EXPECT_EQ(m_screen->cursorRow, 0) << "without partners only the pilot row";
}

TEST_F(VardanPartyScreenTest, AMainPilotTradedForAReservePartnerLeavesThatSlotTheOutgoingPilot) {
    // Pilot 12 waits in reserve and is pilot 11's partner.
    crew({{10, 20}, {11, 12}}, {12}, {20, 12});
    openAndSettle();
    frame(kConfirm);  // mark pilot 10
    ASSERT_EQ(m_screen->markMode, Screen::kPilotMarked);
    // Cards run through the main party and then the reserve, so column 2 is reserve pilot 12.
    // Bringing 12 into slot 0 would leave him both a main pilot and the partner of 11, which is
    // why 10, the pilot going out, takes over that partner slot.
    go(2, 0);
    frame(kConfirm);
    EXPECT_EQ(m_screen->markMode, Screen::kNoMark);
    EXPECT_EQ(pilots(m_app.getVardanParty()), (std::vector<std::uint16_t>{12, 11}));
    EXPECT_EQ(partners(m_app.getVardanParty()), (std::vector<std::uint16_t>{20, 10}))
        << "the partners stay with their slots; 11's partner is now 10";
    EXPECT_EQ(pilots(m_app.getVardanPartyExtra()), (std::vector<std::uint16_t>{10}));
    EXPECT_EQ(m_app.getVardanParty().records[0].unit, 812) << "the portrait travels with the pilot";
    EXPECT_EQ(m_screen->pilotEntries[0].id, 812);
    // The two entry lists use different ids: a pilot entry holds the unit, such as 812, and a
    // partner entry the character id, here 10.
    EXPECT_EQ(m_screen->partnerEntries[1].id, 10);
}

// Partner entries are kept in one run, three slots and then the pool: 20, 21, none, 22, 23. The
// swap of the first two gives 21, 20, none, 22, 23.
TEST_F(VardanPartyScreenTest, PartnersSwapAcrossSlotsAndAPoolPickPutsTheOldOneInThePool) {
    crew({{10, 20}, {11, 21}, {12, 0xFFFF}}, {}, {20, 21, 22, 23});
    openAndSettle();
    ASSERT_EQ(m_screen->rowCount, 2);
    go(0, 1);
    frame(kConfirm);
    ASSERT_EQ(m_screen->markMode, Screen::kPartnerMarked);
    go(1, 1);
    frame(kConfirm);
    EXPECT_EQ(partners(m_app.getVardanParty()), (std::vector<std::uint16_t>{21, 20, 0xFFFF}));

    // Partner 21 of slot 0 for pool entry 23 (pool row 2, column 1).
    go(0, 1);
    frame(kConfirm);
    // Pool row 2, column 1 is entry 3 + 1 = 4, which holds 23. Exchanged with entry 0, the run
    // becomes 23, 20, none, 22, 21, and the pool list is written from it with the empty slot left
    // out.
    go(1, 2);
    EXPECT_EQ(m_screen->cursorId, 23);
    frame(kConfirm);
    EXPECT_EQ(partners(m_app.getVardanParty()), (std::vector<std::uint16_t>{23, 20, 0xFFFF}));
    EXPECT_EQ(pool(), (std::vector<std::uint16_t>{23, 20, 22, 21})) << "entry order: the slots, then the pool";
    EXPECT_EQ(m_screen->cursorRow, 1) << "back to the slot row after a pool pick";
    EXPECT_EQ(m_screen->cursorColumn, 0);

    // An empty pool slot takes the partner away.
    m_screen->partnerEntries[3].id = -1;
    // Entry 3, the first pool place, was just emptied, so 22 is gone from the run. Trading the 20
    // of slot 1 for that empty place gives 23, none, none, 20, 21, and the written pool closes the
    // gaps.
    go(1, 1);
    frame(kConfirm);
    go(0, 2);
    frame(kConfirm);
    EXPECT_EQ(partners(m_app.getVardanParty()), (std::vector<std::uint16_t>{23, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(pool(), (std::vector<std::uint16_t>{23, 20, 21}));
}

TEST_F(VardanPartyScreenTest, CancelDropsTheMarkAndTheSameEntryIsRefused) {
    crew({{10, 20}, {11, 0xFFFF}}, {}, {20, 21, 22});
    openAndSettle();
    go(0, 1);
    frame(kConfirm);
    // Confirming on the marked entry itself is refused and leaves the mark in place, so a second
    // press neither exchanges nor unmarks. Cancel is the way to drop a mark.
    frame(kConfirm);  // the marked entry itself
    EXPECT_EQ(m_screen->markMode, Screen::kPartnerMarked);
    go(0, 2);
    frame(kCancel);
    EXPECT_EQ(m_screen->markMode, Screen::kNoMark);
    EXPECT_EQ(m_screen->cursorRow, 1) << "from the pool back to the slots";
    EXPECT_EQ(partners(m_app.getVardanParty()), (std::vector<std::uint16_t>{20, 0xFFFF}));
}

TEST_F(VardanPartyScreenTest, AFrontPilotMovesOnlyWithinTheFirstThreeMainSlots) {
    crew({{10, 0xFFFF}, {11, 0xFFFF}, {12, 0xFFFF}, {13, 0xFFFF}}, {14}, {});
    // Flag 0x40 on pilot 10 ties him to the front, main slots 0 to 2. It is set before opening,
    // and the other pilots carry no such flag.
    m_app.set_menu_chr_flag(10, 0x40, -1);
    openAndSettle();
    frame(kConfirm);
    go(3, 0);
    // Slot 3 is still in the main party but outside the front three, so refusal() gives 2. For
    // slot 2 it gives 0 and the exchange goes through.
    EXPECT_EQ(m_screen->refusal(), 2);
    frame(kConfirm);
    EXPECT_EQ(m_screen->markMode, Screen::kPilotMarked) << "refused: still marked";
    EXPECT_TRUE(m_app.isSystemMessageOpen(false)) << "text 1166 shown";
    EXPECT_EQ(pilots(m_app.getVardanParty()), (std::vector<std::uint16_t>{10, 11, 12, 13}));
    // This confirm is used up by the message. The mark on pilot 10 outlasts it, so the next move
    // and confirm finish the exchange begun earlier.
    frame(kConfirm);  // dismisses the message
    EXPECT_FALSE(m_app.isSystemMessageOpen(false));
    go(2, 0);
    EXPECT_EQ(m_screen->refusal(), 0);
    frame(kConfirm);
    EXPECT_EQ(pilots(m_app.getVardanParty()), (std::vector<std::uint16_t>{12, 11, 10, 13}));
}

TEST_F(VardanPartyScreenTest, WithBothTutorialsPendingOnlyTheLaterOneRunsAndIsCleared) {
    crew({{10, 0xFFFF}, {11, 0xFFFF}}, {}, {});
    // Both flags are pending, yet one opening deals with one of them: 1082 is taken and cleared,
    // while 1079 stays set.
    for (std::uint16_t flag : {1079, 1082}) {
        m_app.setFlag(flag);
    }
    m_screen->open(0, 0);
    EXPECT_EQ(m_screen->tutorialState, 2);
    // The press falls in the first frame after opening, while the tutorial is still waiting, and
    // is dropped rather than stored. The same press works at the end, once the tutorial state is
    // done.
    frame(kConfirm);
    EXPECT_EQ(m_screen->markMode, Screen::kNoMark) << "no input while the hook waits for the fade-in";
    for (int n = 0; n < 12; ++n) {
        frame();
    }
    EXPECT_TRUE(m_app.checkFlag(1079));
    EXPECT_FALSE(m_app.checkFlag(1082));
    EXPECT_TRUE(logged(1, "BattleVardanTutorial07 cannot be started"));
    EXPECT_EQ(m_screen->tutorialState, Screen::kTutorialDone) << "a hook that cannot start does not hold the menu";
    frame(kConfirm);
    EXPECT_EQ(m_screen->markMode, Screen::kPilotMarked);
}

TEST_F(VardanPartyScreenTest, SevenRecordsAreAllWrittenBackAndTheFinishQuestionCloses) {
    crew({{10, 0xFFFF}, {11, 0xFFFF}, {12, 0xFFFF}, {13, 0xFFFF}}, {14, 15, 16}, {});
    openAndSettle();
    frame(kConfirm);
    // Column 4 is the first reserve pilot, 14, since the four main pilots take columns 0 to 3. Six
    // cards show 10 to 15, so 16 has no card and must still come through the write-back.
    go(4, 0);
    frame(kConfirm);
    EXPECT_EQ(pilots(m_app.getVardanParty()), (std::vector<std::uint16_t>{14, 11, 12, 13}));
    EXPECT_EQ(pilots(m_app.getVardanPartyExtra()), (std::vector<std::uint16_t>{10, 15, 16}))
        << "the seventh record, never shown, is kept";

    // With no mark set, cancel asks whether to finish instead of dropping a mark. Value 0 returns
    // to editing and value 1 closes the screen.
    frame(kCancel);
    ASSERT_EQ(m_screen->state, Screen::kConfirming);
    EXPECT_TRUE(m_app.isChoiceOpen());
    answer(0);
    EXPECT_EQ(m_screen->state, Screen::kEditing) << "the second choice goes back";
    EXPECT_EQ(m_screen->markMode, Screen::kNoMark);

    frame(kCancel);
    ASSERT_EQ(m_screen->state, Screen::kConfirming);
    m_app.choiceMenu.setCursorByValue(1);
    (void)m_app.choiceMenu.selectCursorEntry();
    // These steps repeat answer() without its full frame, because frame() would also render and
    // the closing state would be over before it could be checked.
    m_app.choiceMenu.close(0.0f);
    updateDrawList(m_app.windowLists[0], kFrame);
    m_screen->update(kFrame);
    EXPECT_EQ(m_screen->state, Screen::kClosing);
    EXPECT_TRUE(m_screen->isOpen()) << "closing counts until the next render";
    m_screen->render();
    EXPECT_EQ(m_screen->state, Screen::kClosed);
    EXPECT_FALSE(m_screen->isOpen());
}

TEST_F(VardanPartyScreenTest, NoRecordsLeaveTheMenuClosedAndBadListsAreSkipped) {
    // With no pilot at all, open() does nothing visible and the screen stays closed.
    crew({}, {}, {});
    m_screen->open(0, 0);
    EXPECT_EQ(m_screen->state, Screen::kClosed);
    EXPECT_FALSE(m_screen->isOpen());
    // A saved list whose pilot is out of range and a pool with 0xFFFF.
    crew({{70, 0xFFFF}, {10, 20}}, {}, {0xFFFF, 20, 99, 21});
    m_screen->open(0, 0);
    // Pilot 70 lies beyond the 64 characters of the table and gets no card. Of the pool, 0xFFFF
    // and 99 are dropped and 20 is already assigned, so the entries are the slot's 20 and the free
    // 21.
    EXPECT_EQ(m_screen->cardCount, 1);
    ASSERT_EQ(m_screen->partnerEntries.size(), 2u);
    EXPECT_EQ(m_screen->partnerEntries[1].id, 21);
}

// The stats and bonuses sit at indices 4 to 7. A first stat of 0 or 8, or a first bonus of 0,
// empties the whole line even if the second pair is good. A second pair with stat 0 or bonus 0 is
// dropped together with its slash, so 4, 12, 5, 0 gives ATS+12.
TEST(VardanPartnerBonusLine, FirstStatDecidesAndTheSecondJoins) {
    struct Case {
        std::int16_t stat1, bonus1, stat2, bonus2;
        const char* line;
    };
    const Case cases[] = {{1, 100, 2, 20, "HP+100/STR+20"}, {7, 5, 0, 9, "EP+5"}, {0, 10, 2, 20, ""},
                          {8, 10, 2, 20, ""},               {3, 0, 2, 20, ""},
                          {4, 12, 5, 0, "ATS+12"}};
    for (const Case& c : cases) {
        const std::int16_t values[8] = {20, -1, -1, 0, c.stat1, c.bonus1, c.stat2, c.bonus2};
        EXPECT_EQ(VardanPartner::bonusLine(values), c.line) << c.stat1 << "/" << c.stat2;
    }
}

// The text object is compared by address: setting the same partner again must not build the texts
// anew. Setting 0xFFFF, which stands for no partner, removes them and leaves a null pointer.
TEST(VardanPartnerInfoBattle, SettingTheShownPartnerKeepsItsTexts) {
    VardanPartnerInfoBattle panel;
    panel.createTexts();
    panel.setPartner(20);
    UIItem_Text* name = panel.texts[0];
    ASSERT_NE(name, nullptr);
    panel.setPartner(20);
    EXPECT_EQ(panel.texts[0], name);
    panel.setPartner(0xFFFF);
    EXPECT_EQ(panel.texts[0], nullptr);
    EXPECT_EQ(panel.partner, 0xFFFF);
}

}  // namespace VardanPartyTest
