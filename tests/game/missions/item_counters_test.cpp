// Money, medals, Shardel and AP with their caps and achievement, the AP
// gauge on the field, and switching between the route stores.
#include "tests/game/missions/inventory_fixture.h"

#include "game/camp/charge_gauge.h"
#include "game/field/field_map.h"

namespace {

using namespace InventoryTest;

// Trophy 15 needs a total above 1,999,999, so the balance climbs one unit at a time: 1,999,999
// reports nothing, 2,000,000 reports it.
TEST_F(InventoryFixture, MoneyAndMedalsStopAtTheirCap) {
    items().addVuve(1999998);
    items().addVuve(1);
    EXPECT_FALSE(m_app.isTrophyReported(15)) << "1,999,999 is not above it";
    items().addVuve(1);
    EXPECT_TRUE(m_app.isTrophyReported(15));
    EXPECT_TRUE(m_store.storedAsAchieved(15));
    // In 32 bits 2,000,000 + 0xFFFFFFFF would wrap round to 1,999,999, a plausible balance, so the
    // exact cap has to be checked.
    items().addVuve(0xFFFFFFFFu);
    EXPECT_EQ(items().getVuve(), 9999999u) << "the sum is capped, not wrapped";
    items().subVuve(10000000);
    EXPECT_EQ(items().getVuve(), 0u);

    items().addMedal(5);
    items().addMedal(0xFFFFFFFFu);
    EXPECT_EQ(items().getMedals(), 9999999u);
    items().subMedals(9999990);
    EXPECT_EQ(items().getMedals(), 9u);
}

TEST_F(InventoryFixture, ShardelKinds) {
    items().addShardel(254, 10);
    for (std::uint32_t kind = 0; kind < 7; ++kind) {
        EXPECT_EQ(items().getShardel(kind), 10u) << kind;
    }
    EXPECT_EQ(items().getShardel(7), 0u) << "254 leaves kind 7";
    // 255 reaches all eight kinds: kind 0 goes from 10 to 100,005 and is cut to 99,999, while kind
    // 7, still at 0, takes the full 99,995.
    items().addShardel(255, 99995);
    EXPECT_EQ(items().getShardel(0), 99999u);
    EXPECT_EQ(items().getShardel(7), 99995u);
    for (const std::int32_t bad : {8, -1, 253}) {
        items().addShardel(bad, 1);
        EXPECT_EQ(countLogged(1, "addShardel kind=" + std::to_string(bad) + " is invalid."), 1u) << bad;
    }
    // Kind 7 is the one below its cap, so a stray 1 from the refused calls would show here.
    EXPECT_EQ(items().getShardel(7), 99995u);
    items().subShardel(255, 99996);
    EXPECT_EQ(items().getShardel(0), 3u);
    EXPECT_EQ(items().getShardel(7), 0u);
    items().subShardel(0, 10);
    EXPECT_EQ(items().getShardel(0), 0u);
}

TEST_F(InventoryFixture, ApOfTheRouteInPlay) {
    m_app.setWork(121, 5);
    // Work 92 selects the entry that addAP and subAP change: 1 gives ap[0], 2 gives ap[1], and 4
    // gives ap[2] in the gauge test.
    m_app.setWork(92, 1);
    area().ap[0] = 450;
    items().addAP(100, true);
    EXPECT_EQ(area().ap[0], 500) << "capped at work 121 x 100";
    items().subAP(600);
    EXPECT_EQ(area().ap[0], 0);
    m_app.setWork(92, 2);
    items().addAP(30, true);
    EXPECT_EQ(area().ap[1], 30);
    EXPECT_EQ(area().ap[0], 0);

    // Every unlocked route gains; 1533 unlocks all three.
    area().ap[0] = 10;
    area().ap[1] = 20;
    area().ap[2] = 30;
    m_app.setFlag(29272);
    m_app.setFlag(29273);
    // Entries 0 and 2 gain 30 under these two flags. Entry 1 stays at 20 although work 92 still
    // selects it: being in play does not count as unlocked.
    items().addAPAllRoutes(30, true, false);
    EXPECT_EQ(std::vector<std::uint16_t>(area().ap, area().ap + 3), (std::vector<std::uint16_t>{40, 20, 60}));
    m_app.setFlag(1533);
    items().addAPAllRoutes(30, true, false);
    EXPECT_EQ(std::vector<std::uint16_t>(area().ap, area().ap + 3), (std::vector<std::uint16_t>{70, 50, 90}));
}

TEST_F(InventoryFixture, TheGaugeCountsUpFromTheOldValue) {
    FieldMap field(0, &m_app);
    m_app.m_currentScene = &field;
    FieldChargeGauge gauge;
    field.setChargeGauge(&gauge);
    m_app.setWork(121, 10);
    m_app.setWork(92, 4);
    area().ap[2] = 200;
    items().addAP(50, false);
    EXPECT_EQ(area().ap[2], 250);
    // The stored AP is already 250; the gauge starts from the 200 held before the gain.
    EXPECT_EQ(gauge.getShownAp(), 200);
    items().addAP(50, true);
    EXPECT_EQ(gauge.getShownAp(), 200) << "no gauge asked";
    items().subAP(1000);
    EXPECT_EQ(gauge.getShownAp(), 0);
    EXPECT_FALSE(gauge.isFlashing());
    // The field is a local and dies with this test, while the application lives on until TearDown,
    // so the pointer must be cleared first.
    m_app.m_currentScene = nullptr;
}

TEST_F(InventoryFixture, SwitchingStores) {
    for (std::uint32_t work = 94; work <= 96; ++work) {
        // 255 gives a route its own store; a smaller value names the store it shares. Work 93
        // holds the store in use.
        m_app.setWork(work, 255);
    }
    m_app.setWork(93, 0);
    (void)items().addPartyItem(kPotion, 3);
    items().setVuve(40);
    items().switchItemStore(0);
    EXPECT_EQ(entries(area().itemStores[0]), (std::vector<std::pair<std::uint16_t, std::uint32_t>>{{kPotion, 3}}));
    EXPECT_EQ(items().getPartyItemCount(kPotion), 3u) << "from 0 to 0: saved, nothing loaded";

    // Switching first saves the party's items and money to the store being left, then loads the
    // target, which is still empty here.
    items().switchItemStore(2);
    EXPECT_EQ(m_app.getWork(93), 2);
    EXPECT_EQ(party().count(), 0u);
    EXPECT_EQ(items().getVuve(), 0u);
    (void)items().addPartyItem(kTonic, 1);
    items().switchItemStore(0);
    EXPECT_EQ(items().getPartyItemCount(kPotion), 3u);
    EXPECT_EQ(items().getVuve(), 40u);
    EXPECT_EQ(items().getItemCount(kTonic, area().itemStores[2]), 1u);

    // Route 1 shares store 0: switching to 1 uses 0.
    m_app.setWork(95, 0);
    items().switchItemStore(1);
    EXPECT_EQ(m_app.getWork(93), 0);
    EXPECT_EQ(items().getPartyItemCount(kPotion), 3u);
    items().switchItemStore(4);
    EXPECT_EQ(m_app.getWork(93), 0) << "no store 4";
    // A sharing work naming no store loads nothing.
    m_app.setWork(96, 9);
    // Work 96 sends route 2 to store 9, so the call must log and leave both work 93 and the
    // party's items as they were.
    items().switchItemStore(2);
    EXPECT_EQ(m_app.getWork(93), 0);
    EXPECT_EQ(items().getPartyItemCount(kPotion), 3u);
    EXPECT_EQ(countLogged(1, "switchItemStore: store 9 is not there\n"), 1u);
}

}  // namespace
