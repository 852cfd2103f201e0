// The mode's lotteries: the premium sequence of ten items a ticket with its
// fixed lists and their fall-back, replacements for items the party cannot
// take, the character and episode draws, which lotteries can be drawn, the
// results handed out to the screen's cards and the catalogue's rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/modes/infinity/screens/lottery_result_view.h"
#include "game/missions/item_manager.h"
#include "tests/game/app/bare_field_scene.h"
#include "tests/game/modes/infinity/infinity_fixture.h"

namespace {

using InfinityTest::InfinityFixture;

// Two fixed-list items of category 32, one of 16 and one of 64; ordinary
// items of categories 1, 2 (rarity 2), 8 and 4. One rate row of weight 10
// every column names; replacements by key; two lottery characters (the
// second needs progress 2) and the episodes: 2, 5 and 6 of type 1, 22 and
// 24 of another type.
const std::string kLotteryTable = R"(
InfinityItemRate u32 1 u32 10
InfinityItem u16 0x20 u8 0 u16 601 u16 0 u16 0 u16 0 u16 0 u16 0 u16 0 s "1" u16 0
InfinityItem u16 0x20 u8 0 u16 602 u16 0 u16 0 u16 0 u16 0 u16 0 u16 0 s "1" u16 0
InfinityItem u16 0x10 u8 0 u16 611 u16 0 u16 0 u16 0 u16 0 u16 0 u16 0 s "1" u16 0
InfinityItem u16 0x40 u8 0 u16 621 u16 0 u16 0 u16 0 u16 0 u16 0 u16 0 s "1" u16 0
InfinityItem u16 0x01 u8 0 u16 631 u16 0 u16 0 u16 0 u16 0 u16 0 u16 0 s "1" u16 0
InfinityItem u16 0x02 u8 0 u16 641 u16 0 u16 0 u16 0 u16 0 u16 0 u16 0 s "1" u16 0
InfinityItem u16 0x08 u8 0 u16 651 u16 0 u16 0 u16 0 u16 0 u16 0 u16 0 s "1" u16 0
InfinityItem u16 0x04 u8 0 u16 661 u16 0 u16 0 u16 0 u16 0 u16 0 u16 0 s "1" u16 0
InfinityReplacement u16 15 u16 900
InfinityReplacement u16 3 u16 903
InfinityGachaChara u16 40 u8 1
InfinityGachaChara u16 41 u8 3
InfinityEpisode u8 1 u8 1 u16 2
InfinityEpisode u8 1 u8 1 u16 5
InfinityEpisode u8 1 u8 1 u16 6
InfinityEpisode u8 1 u8 2 u16 22
InfinityEpisode u8 1 u8 2 u16 24
)";

// The three t_item values the tests vary; useItems fills in the other columns with the same values
// for every row.
struct ItemRow {
    std::int64_t id;
    std::int64_t rarity;
    std::int64_t sortKey;
};

// Sets up the items, the lottery table, a field scene, a result sink and fixed seeds, so that each
// test can call drawLottery at once and read the outcome through results(), the view or the
// application.
class InfinityLottery : public InfinityFixture {
protected:
    void SetUp() override {
        InfinityFixture::SetUp();
        // Of the items the lottery table can draw, 641 alone has rarity 2, which is what lets a
        // test tell a draw with a rarity floor from an ordinary one. 900 and 903 are in no
        // InfinityItem row and can come up only as replacements.
        useItems({{601, 0, 0}, {602, 0, 0}, {611, 0, 0}, {621, 0, 0}, {631, 0, 0}, {641, 2, 0}, {651, 0, 0},
                  {661, 0, 0}, {900, 0, 0}, {903, 0, 0}});
        loadTable(kLotteryTable);
        m_app.m_currentScene = &m_field;
        infinity().setLotteryResultSink(&m_view);
        // Every stream gets its own fixed seed, 0x1000 plus 77 times its index, so stream 0 starts
        // at 4096 and stream 13 at 5097. The draws are therefore the same on each run of the test.
        for (std::uint32_t s = 0; s < Infinity::kStreamCount; ++s) {
            run().streams[s].seed(0x1000u + 77u * s);
        }
    }
    // The application and the mode hold plain pointers to m_view and m_field, so both are cleared
    // before the base class takes its part down and before these members are destroyed.
    void TearDown() override {
        infinity().setLotteryResultSink(nullptr);
        m_app.m_currentScene = nullptr;
        InfinityFixture::TearDown();
    }
    // Replaces the whole item table, so a test that calls it again loses the rows from SetUp. The
    // stack limit of 99 is the amount a test must add to make an item impossible to take.
    void useItems(const std::vector<ItemRow>& items) {
        std::vector<TblTool::Row> rows;
        for (const ItemRow& item : items) {
            rows.push_back(TblTool::schemaRow("item", {{"id", item.id},
                                                       {"ownerId", std::int64_t{0xFFFF}},
                                                       {"stackMax", std::int64_t{99}},
                                                       {"extraA", item.rarity},
                                                       {"aux1", item.sortKey}}));
        }
        writeRows("t_item", rows);
        // Assigning the new table destroys the previous one, so the application's raw pointer has
        // to be set again right after it.
        m_itemRows = std::make_unique<ItemTable>();
        m_app.getTables().item = m_itemRows.get();
    }
    // Copies the ids of the current draw list in draw order. Items, characters and episodes all
    // come back as plain ids, and the copy stays valid when a later draw replaces the list.
    std::vector<std::uint16_t> results() {
        std::vector<std::uint16_t> out;
        for (const InfinityDrawEntry& e : infinity().getRun()->drawList) {
            out.push_back(e.id);
        }
        return out;
    }
    static std::size_t count(const std::vector<std::uint16_t>& list, std::uint16_t id) {
        return static_cast<std::size_t>(std::count(list.begin(), list.end(), id));
    }
    ItemManager& items() { return *m_app.getItemManager(); }

    BareFieldScene m_field{&m_app};
    // Built without an item manager: the tests that use this view read ids, the new mark and
    // completion, while the test of the card frame makes a view of its own.
    LotteryResultView m_view{nullptr, nullptr};
};

TEST_F(InfinityLottery, APremiumTicketGivesTenItemsInItsFixedSequence) {
    // Taken before the draw, so that the comparison further down shows that a draw of kind 0
    // leaves stream 13 alone.
    const std::uint32_t otherSeed = run().streams[13].getSeed();
    infinity().drawLottery(0, 1);
    const std::vector<std::uint16_t> got = results();
    ASSERT_EQ(got.size(), 10u);
    EXPECT_EQ(count(got, 601) + count(got, 602), 1u) << "one of the category-32 list";
    EXPECT_EQ(count(got, 611), 1u) << "one of the category-16 list";
    EXPECT_EQ(count(got, 621), 1u) << "one of the category-64 list";
    // The lower bounds in these three checks are deliberate: the four open draws can bring up 631,
    // 641 or 651 again. 661 has no check of its own because category 4 has no guaranteed place in
    // the sequence.
    EXPECT_GE(count(got, 631), 1u) << "one of category 1";
    EXPECT_GE(count(got, 641), 1u) << "one of category 2";
    EXPECT_GE(count(got, 651), 1u) << "one of category 8";
    EXPECT_EQ(count(got, 631) + count(got, 641) + count(got, 651) + count(got, 661), 7u)
        << "three ordinary draws and four of any ordinary item";
    // The fixed lists' entries drawn are marked obtained.
    EXPECT_NE(m_app.isLotteryEntryObtained(1, 0), m_app.isLotteryEntryObtained(1, 1));
    // The first argument names the fixed list and the second the entry in it. Lists 0 and 2 have
    // one entry each, so theirs must be marked, while in list 1 exactly one of two is.
    EXPECT_TRUE(m_app.isLotteryEntryObtained(0, 0));
    EXPECT_TRUE(m_app.isLotteryEntryObtained(2, 0));
    EXPECT_EQ(infinity().getDrawKind(), 0);
    EXPECT_EQ(run().streams[13].getSeed(), otherSeed) << "only the draw's streams move on";
    // A second ticket of the same kind draws from the moved-on seeds.
    const std::uint32_t seed = run().streams[0].getSeed();
    // The second argument is the number of tickets: two of them give 2 x 10 results. The count of
    // 20 rather than 30 also shows that a draw replaces the earlier list instead of adding to it.
    infinity().drawLottery(0, 2);
    EXPECT_EQ(results().size(), 20u);
    EXPECT_NE(run().streams[0].getSeed(), seed);
    // The first call took one of 601 and 602, so the first of these two tickets gets the other and
    // the second finds the list used up.
    EXPECT_EQ(count(results(), 601) + count(results(), 602), 1u) << "the list's last entry; then rarity-2 items";
}

TEST_F(InfinityLottery, AnExhaustedFixedListFallsBackToItsReplacementCategoryAboveItsRarityFloor) {
    // Marks both entries of the category-32 list by hand, which puts the list in its exhausted
    // state without any earlier draw.
    m_app.setLotteryEntryObtained(1, 0);
    m_app.setLotteryEntryObtained(1, 1);
    infinity().drawLottery(0, 1);
    const std::vector<std::uint16_t> got = results();
    ASSERT_EQ(got.size(), 10u);
    EXPECT_EQ(count(got, 601) + count(got, 602), 0u);
    // One 641 comes from the fall-back, since 631 has rarity 0 and misses the floor, and a second
    // from the sequence's own category-2 draw. The open draws may add more.
    EXPECT_GE(count(got, 641), 2u) << "the first draw takes category 1 or 2 at rarity 2: only 641";
}

TEST_F(InfinityLottery, AnItemThePartyCannotTakeIsReplacedByTheDrawsKey) {
    // Fills the stack of each ordinary item to its limit of 99, so whichever one is drawn cannot
    // be taken.
    for (const std::uint16_t id : {631, 641, 651, 661}) {
        (void)items().addPartyItem(id, 99);
    }
    infinity().drawLottery(6, 3);
    // Each of the three tickets yields one result. The table also holds 903 under key 3, so a draw
    // that looked up the wrong key would show here.
    EXPECT_EQ(results(), (std::vector<std::uint16_t>{900, 900, 900})) << "a plain ticket's key is 15";
}

TEST_F(InfinityLottery, CharactersAndEpisodesDrawFromTheirCandidates) {
    infinity().drawLottery(12, 3);
    EXPECT_EQ(results(), std::vector<std::uint16_t>{40}) << "41 needs more progress; fewer than asked: all";
    infinity().giveNextLotteryResult();
    EXPECT_TRUE(m_app.check_menu_chr_flag(40, 0x20000000u, -1)) << "the character joins the roster";
    // 40 has just joined and 41 is still barred by the progress, so both characters of the table
    // drop out.
    EXPECT_EQ(infinity().isLotteryAvailable(12), 0) << "no candidate left";

    infinity().drawLottery(13, 1);
    EXPECT_EQ(results(), std::vector<std::uint16_t>{2}) << "the first episode lottery gives episode 2";
    // The flag is set by the first episode draw itself, and the next draw of the same kind then
    // picks from the candidates instead of giving the fixed episode.
    EXPECT_TRUE(m_app.checkFlag(29295));
    infinity().drawLottery(13, 5);
    const std::vector<std::uint16_t> got = results();
    // Episode 2 was drawn but not handed out, so it is still a candidate. Comparing as sets leaves
    // the order to the seed, and it also leaves repeats unchecked.
    EXPECT_EQ(std::set<std::uint16_t>(got.begin(), got.end()), (std::set<std::uint16_t>{2, 5, 6}));

    infinity().drawLottery(14, 1);
    EXPECT_EQ(results(), std::vector<std::uint16_t>{34});
    // Three are asked for and a single 36 comes back, so the number of tickets does not multiply
    // this result.
    infinity().drawLottery(16, 3);
    EXPECT_EQ(results(), std::vector<std::uint16_t>{36});
    infinity().drawLottery(17, 1);
    EXPECT_TRUE(results().empty()) << "no kind above 16";
    // The kind is stored even though nothing is drawn for it, and the 36 of the draw before is
    // gone from the list.
    EXPECT_EQ(infinity().getDrawKind(), 17);
}

TEST_F(InfinityLottery, AnEpisodeGivesWayToTheEarliestOfItsChainStillWaiting) {
    // Whichever of 22 and 24 a seed draws, 24 gives way to 22.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        // The unsigned product wraps at 32 bits, and as the multiplier is odd the twenty seeds all
        // differ and none is zero. No result is handed out in the loop, so 22 is still waiting at
        // every pass.
        run().streams[14].seed(seed * 2654435761u);
        infinity().drawLottery(15, 1);
        EXPECT_EQ(results(), std::vector<std::uint16_t>{22}) << "seed " << seed;
    }
}

TEST_F(InfinityLottery, TheEpisodesOnlyFlagLeavesOnlyTheEpisodeLottery) {
    // These three checks come before the flag is set, to show that the zeros in the loop are the
    // flag's doing and not a lack of candidates.
    EXPECT_EQ(infinity().isLotteryAvailable(0), 1);
    EXPECT_EQ(infinity().isLotteryAvailable(12), 1);
    EXPECT_EQ(infinity().isLotteryAvailable(15), 1);
    m_app.setFlag(29351);
    for (std::uint8_t kind = 0; kind <= 16; ++kind) {
        // The message converts the kind to int because a std::uint8_t would be printed as a
        // character.
        EXPECT_EQ(infinity().isLotteryAvailable(kind), kind == 13 ? 1 : 0) << int{kind};
    }
}

TEST_F(InfinityLottery, HandedOutItemsGoToTheInventoryAndTheScreensCards) {
    infinity().drawLottery(6, 2);
    const std::vector<std::uint16_t> got = results();
    // The two draws may give the same item, so the checks below have to hold for equal and for
    // different ids.
    ASSERT_EQ(got.size(), 2u);
    infinity().giveNextLotteryResult();
    EXPECT_EQ(m_field.getItemToShow(), got[0]);
    // Handing out a result leaves its id in two places besides the card: the field's item to show
    // and work value 88.
    EXPECT_EQ(m_app.getWork(88), got[0]);
    ASSERT_EQ(m_view.getCardCount(), 1u);
    EXPECT_EQ(m_view.getCard(0).id, got[0]);
    EXPECT_TRUE(m_view.getCard(0).isNew);
    EXPECT_FALSE(m_view.isComplete());
    infinity().giveNextLotteryResult();
    ASSERT_EQ(m_view.getCardCount(), 2u);
    EXPECT_EQ(m_view.getCard(1).isNew, got[1] != got[0]) << "an item given before is no longer new";
    EXPECT_TRUE(m_view.isComplete());
    // With 631 drawn twice the first term is already 2 and the second must be 0, or the stack
    // would be counted twice; with 631 and 651 it is 1 + 1.
    EXPECT_EQ(items().getPartyItemCount(got[0]) + (got[1] != got[0] ? items().getPartyItemCount(got[1]) : 0), 2u);
    // Past the end: nothing more, the field shows no item.
    infinity().giveNextLotteryResult();
    EXPECT_EQ(m_view.getCardCount(), 2u);
    // 9999 is the id that stands for no item, here and in the catalogue's blank places.
    EXPECT_EQ(m_field.getItemToShow(), 9999);
}

TEST_F(InfinityLottery, AResultViewDealsAtMostTenCards) {
    LotteryResultView view(nullptr, &items());
    // Twelve results for ten places: the first is marked new and the twelfth is marked last, so
    // the last mark arrives on a result that gets no card.
    for (std::uint16_t n = 0; n < 12; ++n) {
        view.addResult(641, n == 0, n == 11);
    }
    EXPECT_EQ(view.getCardCount(), LotteryResultView::kMaxCards);
    EXPECT_EQ(view.getCard(0).frame, 2u) << "framed by the item's rarity";
    EXPECT_TRUE(view.isComplete()) << "the last result came, though past the cards";
}

// The catalogue: category 2's five items sorted (rarity down, sort key up,
// id up), then categories 1, 4|64 and 8, each padded to whole rows of the
// width with a blank row before the first and after each of the first three.
TEST_F(InfinityLottery, TheCatalogueLaysTheGroupsOutInRowsOfTheWidth) {
    // 646 is left out on purpose. 601 has the highest rarity, but its category 32 belongs to none
    // of the catalogue's groups, so it must not appear.
    useItems({{641, 2, 50}, {642, 1, 10}, {643, 1, 5}, {644, 1, 5}, {645, 0, 1}, {631, 0, 0}, {621, 0, 0},
              {661, 0, 0}, {651, 0, 0}, {601, 3, 0}});
    // The second rate row has weight 0. The numbers after an item's id pick a rate row for each
    // column: 646 names row 1 in column 0 and row 0 in column 1, so only the second column can
    // draw it. The rows are listed out of order to make the sorting visible, and 621 and 661 have
    // their categories the other way round than in kLotteryTable.
    loadTable(R"(
InfinityItemRate u32 1 u32 10
InfinityItemRate u32 1 u32 0
InfinityItem u16 0x02 u8 0 u16 642 u16 0 u16 0 u16 0 u16 0 u16 0 u16 0 s "1" u16 0
InfinityItem u16 0x02 u8 0 u16 645 u16 0 u16 0 u16 0 u16 0 u16 0 u16 0 s "1" u16 0
InfinityItem u16 0x02 u8 0 u16 644 u16 0 u16 0 u16 0 u16 0 u16 0 u16 0 s "1" u16 0
InfinityItem u16 0x02 u8 0 u16 641 u16 0 u16 0 u16 0 u16 0 u16 0 u16 0 s "1" u16 0
InfinityItem u16 0x02 u8 0 u16 643 u16 0 u16 0 u16 0 u16 0 u16 0 u16 0 s "1" u16 0
InfinityItem u16 0x02 u8 0 u16 646 u16 1 u16 0 u16 0 u16 0 u16 0 u16 0 s "1" u16 0
InfinityItem u16 0x01 u8 0 u16 631 u16 0 u16 0 u16 0 u16 0 u16 0 u16 0 s "1" u16 0
InfinityItem u16 0x40 u8 0 u16 661 u16 0 u16 0 u16 0 u16 0 u16 0 u16 0 s "1" u16 0
InfinityItem u16 0x04 u8 0 u16 621 u16 0 u16 0 u16 0 u16 0 u16 0 u16 0 s "1" u16 0
InfinityItem u16 0x08 u8 0 u16 651 u16 0 u16 0 u16 0 u16 0 u16 0 u16 0 s "1" u16 0
InfinityItem u16 0x20 u8 0 u16 601 u16 0 u16 0 u16 0 u16 0 u16 0 u16 0 s "1" u16 0
)");
    Zizuz::PArray<std::uint16_t> out;
    // The last argument is the row width. The 36 places expected are 4 blank, 8 for category 2, 4
    // blank, 8 for category 1, 8 for categories 4 and 64, and 4 for category 8.
    infinity().listLotteryItems(0, out, 4);
    const std::uint16_t _ = 9999;
    const std::vector<std::uint16_t> expected = {
        _,   _,   _,   _,                  // before the first group
        641, 643, 644, 642, 645, _,   _,   _,  // category 2; 646's rate is off in column 0
        _,   _,   _,   _,                  // blank row
        631, _,   _,   _,   _,   _,   _,   _,  // category 1 and its blank row
        621, 661, _,   _,   _,   _,   _,   _,  // categories 4 and 64 and their blank row
        651, _,   _,   _,                      // category 8, the last
    };
    EXPECT_EQ(std::vector<std::uint16_t>(out.begin(), out.end()), expected);

    // Column 1 takes 646 as well: no rarity row, sort key 999, so last.
    infinity().listLotteryItems(1, out, 4);
    // Has to stop the test when the list is too short, because the next check builds iterators up
    // to place 12.
    ASSERT_GE(out.count(), 12u);
    // Skips the blank row in front and compares the two rows of category 2: six items now, so two
    // blanks fill the second row instead of three.
    EXPECT_EQ(std::vector<std::uint16_t>(out.begin() + 4, out.begin() + 12),
              (std::vector<std::uint16_t>{641, 643, 644, 642, 645, 646, _, _}));
}

}  // namespace
