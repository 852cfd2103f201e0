// The DLC bonus grant: the limits its check holds each entry to, and what
// the grant adds and lists.
#include "game/title/screens/dlc_grants.h"

#include <gtest/gtest.h>

#include "game/tables/small_tables.h"
#include "tests/game/missions/inventory_fixture.h"

namespace {

using namespace InventoryTest;

// Lends its own DLC table to the application on top of the inventory set-up.
class DlcGrantFixture : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        // DLC 1 has a single entry, item 318, whose grant raises shardel kinds 0 to 6 by ten each.
        // DLC 2 mixes two entries that can be granted, kPotion and 312, with two that are skipped,
        // 9999 and kNoRow.
        writeRows("t_dlc", {row("dlc", {{"number", N{1}}, {"item0", N{318}}, {"count0", N{10}}}),
                            row("dlc", {{"number", N{2}}, {"item0", N{kPotion}}, {"count0", N{10}},
                                        {"item1", N{9999}}, {"count1", N{50}}, {"item2", N{kNoRow}},
                                        {"count2", N{50}}, {"item3", N{312}}, {"count3", N{7}}})});
        m_dlc.appendFrom("t_dlc");
        m_app.getTables().dlc = &m_dlc;
    }
    void TearDown() override {
        // The application's pointer is cleared before the base class takes down the rest, so it
        // never outlives m_dlc.
        m_app.getTables().dlc = nullptr;
        InventoryFixture::TearDown();
    }
    DlcTable m_dlc;
};

TEST_F(DlcGrantFixture, EachEntryIsHeldToItsLimit) {
    char name[64] = "untouched";
    EXPECT_TRUE(canGrantDlcItems(m_app, 1, name, sizeof name));
    // Ten more of each basic kind: 99,989 still fits, 99,990 does not.
    items().setShardel(6, 99989);
    EXPECT_TRUE(canGrantDlcItems(m_app, 1, name, sizeof name));
    items().setShardel(6, 99990);
    // 99,990 + 10 would be 100,000, one over the limit. The refusal writes the name of the item at
    // fault into the buffer.
    EXPECT_FALSE(canGrantDlcItems(m_app, 1, name, sizeof name));
    EXPECT_STREQ("item 318", name);
    // Kind 6 goes back to 0 so that only the full kind 7 could cause a refusal. A null name with
    // size 0 is accepted.
    items().setShardel(6, 0);
    items().setShardel(7, 99999);
    EXPECT_TRUE(canGrantDlcItems(m_app, 1, nullptr, 0)) << "kind 7 is not a basic kind";

    // 89 + 10 reaches the stack maximum of 99 exactly.
    (void)items().addPartyItem(kPotion, 89);
    EXPECT_TRUE(canGrantDlcItems(m_app, 2, name, sizeof name));
    (void)items().addPartyItem(kPotion, 1);
    // The party now holds 90, and 90 + 10 passes the stack maximum of 99.
    EXPECT_FALSE(canGrantDlcItems(m_app, 2, name, sizeof name));
    EXPECT_STREQ("item 100", name);
    EXPECT_FALSE(canGrantDlcItems(m_app, 3, nullptr, 0)) << "no row";
}

TEST_F(DlcGrantFixture, GrantAddsAndListsWhatHasARow) {
    DlcGrantList granted;
    EXPECT_EQ(0, grantDlcItems(m_app, 2, granted));
    EXPECT_EQ(10u, items().getPartyItemCount(kPotion));
    EXPECT_EQ(7u, items().getShardel(2));
    // Four entries give two listed items. The list has no gaps: 312 is the fourth entry of the row
    // but stands at index 1.
    ASSERT_EQ(2u, granted.count);
    EXPECT_EQ(kPotion, granted.ids[0]);
    EXPECT_EQ(10, granted.counts[0]);
    EXPECT_EQ(312, granted.ids[1]);

    EXPECT_EQ(0, grantDlcItems(m_app, 1, granted));
    for (std::uint32_t kind = 0; kind < 7; ++kind) {
        // Kind 2 already had 7 from item 312 of DLC 2, so it reaches 17 while the other basic
        // kinds hold 10.
        EXPECT_EQ(kind == 2 ? 17u : 10u, items().getShardel(kind)) << kind;
    }
    EXPECT_EQ(0u, items().getShardel(7));

    // An unknown number returns -1 and also empties the list that the earlier grants filled.
    EXPECT_EQ(-1, grantDlcItems(m_app, 3, granted));
    EXPECT_EQ(0u, granted.count);
}

}  // namespace
