// Crafts with their tiers, the S-craft registration and its repair, arts,
// brave orders with their limit, and the order of the magic lists.
#include "tests/game/missions/inventory_fixture.h"

#include "game/tables/magic_table.h"

namespace {

using namespace InventoryTest;

// The extra fields are appended, not merged as item() does, so they must not repeat one of the
// five names set here.
TblTool::Row magic(N id, N owner, N kind, N learn, TblTool::NamedValues more = {}) {
    TblTool::NamedValues values = {{"id", id},          {"ownerId", owner}, {"category", kind},
                                   {"magicValueA", learn}, {"name", S("magic ") + std::to_string(id)}};
    values.insert(values.end(), more.begin(), more.end());
    return row("magic", values);
}

constexpr N kNever = 0xFFFF;  // learn level -1

// Adds a magic table to the inventory fixture. Character 2 owns most of the rows, with a few for
// characters 1 and 3 so that ownership checks have something to refuse.
class CraftsFixture : public InventoryFixture {
protected:
    void SetUp() override {
        InventoryFixture::SetUp();
        // Arguments are id, owner, kind and learn level. Kind 23 is a craft, 31 an S-craft, 20 to
        // 22 an art and 32 a brave order. The tiers of one craft are 10 ids apart (3000, 3010,
        // 3020), those of the S-craft 5 apart (4995, 5000, 5005).
        writeRows("t_magic",
                  {magic(3000, 2, 23, 5), magic(3010, 2, 23, 10), magic(3020, 2, 23, 15), magic(3100, 3, 23, 1),
                   magic(3200, 2, 30, kNever), magic(3300, 2, 30, 0), magic(4995, 2, 31, 20), magic(5000, 2, 31, 30),
                   magic(5005, 2, 31, 40),
                   // Arts of three elements and sort numbers.
                   magic(20, 0xFFFF, 20, 0, {{"element", N{3}}, {"aux1", N{9}}}),
                   magic(21, 0xFFFF, 21, 0, {{"element", N{1}}, {"aux1", N{5}}}),
                   magic(22, 0xFFFF, 22, 0, {{"element", N{3}}, {"aux1", N{2}}}),
                   magic(23, 0xFFFF, 23, 0), magic(146, 0xFFFF, 20, 0),
                   // Brave orders: sub-kind 6 is the list's; one never learned.
                   magic(6000, 2, 32, 1, {{"magicKind", N{6}}, {"aux1", N{30}}}),
                   magic(6001, 2, 32, 1, {{"magicKind", N{6}}, {"aux1", N{10}}}),
                   magic(6002, 2, 32, kNever, {{"magicKind", N{1}}, {"aux1", N{20}}}),
                   magic(6100, 1, 32, 1, {{"magicKind", N{6}}, {"aux1", N{50}}})});
        m_magic = std::make_unique<MagicTable>();
        m_app.getTables().magic = m_magic.get();
    }
    void TearDown() override {
        // The application's pointer is cleared before the table is freed, so it never dangles; the
        // base class is torn down last, in reverse of SetUp.
        m_app.getTables().magic = nullptr;
        m_magic.reset();
        InventoryFixture::TearDown();
    }
    static std::vector<std::uint16_t> ids(const MagicIdList& list) { return {list.begin(), list.end()}; }
    std::vector<std::pair<int, int>> orders() {
        std::vector<std::pair<int, int>> out;
        for (const BraveOrder& entry : area().braveOrders) {
            out.emplace_back(entry.chrId, entry.magicId);
        }
        return out;
    }
    std::unique_ptr<MagicTable> m_magic;
};

TEST_F(CraftsFixture, StrongerTiersReplaceWeakerOnesAndRefuseTheReverse) {
    struct Case {
        std::vector<std::uint16_t> held;
        std::uint32_t character;
        std::uint16_t id;
        bool keepLower;
        // The id that was added, or 0xFFFF when the call refused it; a refusal must leave the list
        // unchanged, which the last field checks.
        std::uint16_t result;
        std::vector<std::uint16_t> after;
    };
    const Case cases[] = {
        {{3010}, 2, 3020, false, 3020, {3020}},              // in place
        {{5000, 3010}, 2, 3030, false, 0xFFFF, {5000, 3010}}, // no row
        {{3010}, 2, 3000, false, 0xFFFF, {3010}},            // a stronger tier is held
        {{3010}, 2, 3000, true, 3000, {3010, 3000}},         // kept beside it
        {{5000}, 2, 5005, false, 5005, {5005}},
        {{5000}, 2, 4995, false, 0xFFFF, {5000}},
        {{3000}, 2, 3020, false, 3020, {3020}},              // two tiers up
        {{}, 2, 3100, false, 0xFFFF, {}},                    // another character's
        {{}, 2, 3200, false, 0xFFFF, {}},                    // never learned
        {{}, 2, 20, false, 0xFFFF, {}},                      // an art
        {{3000}, 2, 3000, false, 0xFFFF, {3000}},            // already held
        {{}, 64, 3000, false, 0xFFFF, {}},
    };
    for (const Case& c : cases) {
        MagicIdList list;
        for (std::uint16_t id : c.held) {
            (void)list.pushBack(id);
        }
        // Works on a list of the test's own, so no case sees what another one added. With
        // keepLower the weaker tier goes to the end: {3010} becomes {3010, 3000}.
        EXPECT_EQ(items().addCraftToList(c.character, c.id, list, c.keepLower), c.result) << c.id;
        EXPECT_EQ(ids(list), c.after) << c.id;
    }
}

TEST_F(CraftsFixture, LevelsLearnTheirCraftsUnlessTheFlagForbids) {
    MagicIdList out;
    (void)out.pushBack(1);
    // Level 12 covers learn levels 5 and 10 but not 15. The 1 put into the list beforehand must be
    // gone, since the call empties it before it adds the gains.
    items().addCraft(2, 12, &out);
    EXPECT_EQ(ids(out), (std::vector<std::uint16_t>{3000, 3010})) << "3010 took 3000's place: both were gains";
    EXPECT_EQ(ids(items().getCraftList(2)), (std::vector<std::uint16_t>{3010}));
    EXPECT_EQ(countLogged(2, "addCraft magic 3000 5\n"), 1u);
    EXPECT_EQ(countLogged(2, "addCraft magic 3010 10\n"), 1u);
    // Level 40 reaches 3020 at 15 and the S-crafts at 20, 30 and 40, each tier replacing the one
    // before, so only the top of both chains remains. The list of gains is optional.
    items().addCraft(2, 40, nullptr);
    EXPECT_EQ(ids(items().getCraftList(2)), (std::vector<std::uint16_t>{3020, 5005}))
        << "level 0 and -1 rows are never learned by level";

    m_app.setFlag(792);
    (void)out.pushBack(1);
    items().addCraft(5, 99, &out);
    EXPECT_EQ(out.count(), 0u) << "out is emptied all the same";
    EXPECT_EQ(items().getCraftList(5).count(), 0u);
}

TEST_F(CraftsFixture, LearningAllCraftsRegistersTheSCraft) {
    items().clearCrafts(2);
    items().learnAllCrafts(2, false);
    EXPECT_EQ(ids(items().getCraftList(2)), (std::vector<std::uint16_t>{3020, 3300, 5005}))
        << "learn level 0 counts here, -1 never";
    // 4995 is the first S-craft added, so it is registered; 5000 and 5005 then replace it in the
    // craft list without touching the registration.
    EXPECT_EQ(items().getSCraft(2), 4995) << "registered when first held, and kept";
    EXPECT_EQ(items().getSCraft(64), 0xFFFF);
}

TEST_F(CraftsFixture, AnInvalidSCraftIsRepairedWithTheHighestOwnOne) {
    for (std::uint16_t id : {5000, 3010, 5005, 3100}) {
        (void)area().crafts[2].pushBack(id);
    }
    // 3100 is in the list too, so being held is not enough to make a registration valid.
    area().sCraft[2] = 3100;  // belongs to character 3
    area().sCraft[4] = 0xFFFF;
    area().sCraft[5] = 0xFFFF;
    (void)area().crafts[5].pushBack(5000);
    // 0xFFFF repairs every character. For character 2 the choice is 5005, not 5000, which comes
    // first in the list; character 5 holds 5000 but has no registration to repair.
    items().repairSCraft(0xFFFF);
    EXPECT_EQ(items().getSCraft(2), 5005);
    EXPECT_EQ(countLogged(2, "Ｓクラフト登録が異常なため自動設定 chrId[2] craftNo[5005]\n"), 1u);
    EXPECT_EQ(items().getSCraft(5), 0xFFFF) << "no registration stays none";
    items().selectSCraft(2, 3010);
    EXPECT_EQ(items().getSCraft(2), 5005) << "only S-crafts are registered";
    items().selectSCraft(2, 4995);
    EXPECT_EQ(items().getSCraft(2), 5005) << "only held ones";
    items().selectSCraft(2, 5000);
    EXPECT_EQ(items().getSCraft(2), 5000);
    // 5005 is higher and also held, yet the repair keeps 5000: it acts only on an invalid
    // registration, not to improve a valid one.
    items().repairSCraft(2);
    EXPECT_EQ(items().getSCraft(2), 5000) << "a valid registration is left";
}

TEST_F(CraftsFixture, ArtsAndTheOrderOfMagicLists) {
    // Two rows sit just outside the filter: 23 has a kind that is not an art, and 146 has an art's
    // kind but an id above 145.
    items().addAllArts(7);
    EXPECT_EQ(ids(items().getArtList(7)), (std::vector<std::uint16_t>{20, 21, 22})) << "kinds 20-22 of ids 20-145";
    // 21 is already held and is not added twice, while 146 can be added singly, so the three arts
    // become four.
    items().addArt(7, 21);
    items().addArt(7, 146);
    EXPECT_EQ(items().getArtList(7).count(), 4u);
    items().sortArtList(area().arts[7]);
    EXPECT_EQ(ids(items().getArtList(7)), (std::vector<std::uint16_t>{146, 21, 22, 20}))
        << "by element (146 has none), then sort number";
    MagicIdList list;
    for (std::uint16_t id : {20, 0, 0xFFFF, 22, 21, 22}) {
        (void)list.pushBack(id);
    }
    // Dropping 0xFFFF leaves 20, 0, 22, 21, 22. The 0 keeps its index 1 and the others are sorted
    // around it, by element and then sort number.
    items().sortCraftList(list);
    EXPECT_EQ(ids(list), (std::vector<std::uint16_t>{21, 0, 22, 22, 20}))
        << "0xFFFF dropped; 0 has no row and neither moves nor ends a run";
    // Unlike sortCraftList, this sort also drops the 0.
    items().sortArtList(list);
    EXPECT_EQ(ids(list), (std::vector<std::uint16_t>{21, 22, 22, 20}));
    ItemManager::removeMagicId(22, list);
    EXPECT_EQ(ids(list), (std::vector<std::uint16_t>{21, 22, 20})) << "only the first of two";
    items().clearArts(7);
    EXPECT_EQ(items().getArtList(7).count(), 0u);
}

TEST_F(CraftsFixture, BraveOrdersAreSortedAndLimited) {
    EXPECT_NE(items().addBraveOrder(2, 6000, false), nullptr);
    EXPECT_NE(items().addBraveOrder(1, 6100, false), nullptr);
    EXPECT_NE(items().addBraveOrder(2, 6001, false), nullptr);
    EXPECT_EQ(items().addBraveOrder(2, 6002, false), nullptr) << "never learned";
    EXPECT_EQ(items().addBraveOrder(3, 6000, false), nullptr) << "another character's";
    // The last argument lets in an order whose learn level is -1, the same one refused two calls
    // earlier.
    EXPECT_NE(items().addBraveOrder(2, 6002, true), nullptr);
    EXPECT_EQ(orders(), (std::vector<std::pair<int, int>>{{1, 6100}, {2, 6001}, {2, 6002}, {2, 6000}}))
        << "by character, then sort number";
    EXPECT_EQ(items().addBraveOrder(2, 6000, false), items().findBraveOrder(2, 6000)) << "held: the same entry";
    Zizuz::PArray<BraveOrder> list;
    // Character 2 now holds three orders, but 6002 has sub-kind 1 and is left out.
    items().getBraveOrderList(list, 2);
    ASSERT_EQ(list.count(), 2u) << "sub-kind 6 only";
    EXPECT_EQ(list[0].magicId, 6001);
    // 0xFFFF matches any character, so the order is found by its id alone.
    EXPECT_EQ(items().findBraveOrder(0xFFFF, 6100)->chrId, 1);

    // Character 1 and order 6000 both occur in the list, but not together, so both halves of the
    // pair must match.
    items().removeBraveOrder(1, 6000);
    EXPECT_EQ(area().braveOrders.count(), 4u) << "no such pair";
    items().removeBraveOrder(2, 6002);
    items().removeBraveOrdersOf(1);
    EXPECT_EQ(orders(), (std::vector<std::pair<int, int>>{{2, 6001}, {2, 6000}}));

    // Fills the list to its limit of 64 directly, because addBraveOrder would have no row for
    // 7000.
    while (area().braveOrders.count() < 64) {
        BraveOrder filler;
        filler.magicId = 7000;
        filler.chrId = 9;
        (void)area().braveOrders.pushBack(filler);
    }
    // The limit is tested before the search for a held pair: the same call returned the existing
    // entry while there was room.
    EXPECT_EQ(items().addBraveOrder(2, 6000, false), nullptr) << "full, also for a held pair";
    EXPECT_EQ(countLogged(6, "これ以上ブレイブオーダーを入手できません。chrid:2 magicId:6000"), 1u);
    items().addAllBraveOrders(0xFFFF, false);
    // The line names character 0, who does not own 6000, so the limit is tested before the owner
    // as well. The walk over all characters starts at 0 and has to stop at this first refusal.
    EXPECT_EQ(countLogged(6, "これ以上ブレイブオーダーを入手できません。chrid:0 magicId:6000"), 1u)
        << "one line for the first refusal";
    EXPECT_LT(m_log.lines().size(), 10u) << "not one for every pair after it";
    // 0xFFFF empties the list for every character, fillers included. The refill then gives each
    // order to its owner and skips 6002, which is never learned.
    items().removeBraveOrdersOf(0xFFFF);
    items().addAllBraveOrders(0xFFFF, false);
    EXPECT_EQ(orders(), (std::vector<std::pair<int, int>>{{1, 6100}, {2, 6001}, {2, 6000}}));
}

}  // namespace
