// The battle's write-back on a real field: what a scripted battle still
// cleans up, the status, crafts and quartz a member writes or keeps, the
// link tables, the brave points' route slot, the party's partners and
// leader, the enemy notes, the items granted and ignored, the inventory
// kept within the save's slots, the record counters, and a save written
// after the battle that reads back what the battle wrote.
#include "tests/game/battle/battle_setup_fixture.h"

#include <cstring>
#include <vector>

#include "game/app/kx3_app_save_areas.h"
#include "game/app/save/save_image_layout.h"
#include "game/battle/battle_magic.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/link/battle_link_point.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/missions/item_manager.h"
#include "game/missions/mons_data_info_manager.h"
#include "tests/game/battle/link_fixture.h"

namespace {

using BattleTest::PlainBattle;

// Adds short paths to the app's own stores on top of the plain battle. The tests change the
// battle's copy of some data, call writeBack with the app, and compare the app's stores with what
// they held before or with what the battle held.
class WriteBack : public PlainBattle {
protected:
    // Returns a reference into the app's live item area, so a check made after writeBack reads
    // what was really written there and not an earlier copy.
    ItemList& inventory() { return m_app.getItemManager()->area().partyItems; }
    ItemArea& items() { return m_app.getItemManager()->area(); }
    LinkDataMgr& links() { return *m_app.getLinkDataMgr(); }
    static std::vector<std::uint16_t> ids(const MagicIdList& list) { return {list.begin(), list.end()}; }
    // Consecutive ids from first: run(1000, 3) gives 1000, 1001, 1002. A list cut by the
    // write-back can thus be compared with a shorter run from the same start.
    static std::vector<std::uint16_t> run(std::uint16_t first, std::uint32_t count) {
        std::vector<std::uint16_t> out;
        for (std::uint32_t n = 0; n < count; ++n) {
            out.push_back(static_cast<std::uint16_t>(first + n));
        }
        return out;
    }
    // A battle of the plain set again, after the game's data changed.
    void setUpAgain(std::uint32_t kind) {
        // The battle takes its copies at set-up, so game data changed by a test reaches the
        // members only once the running battle is finished and set up anew.
        m_battle->finishBattle();
        m_battle->setupBattle(kind, 0);
    }
};

TEST_F(WriteBack, AScriptedBattleOnlyCleansUp) {
    BattleCharWork* member = m_battle->partyChars[0];
    // Puts both conditions on the member first, so that finding their bits gone after writeBack
    // proves a removal.
    ASSERT_TRUE(member->magicWork->addCondition(COND2_TEMP_HP | COND2_MAX_HP, true, 3, 0, 100));
    for (const std::uint16_t flag : {1264, 1265, 1266, 1269, 919, 806}) {
        m_app.setFlag(flag);
    }
    // Set apart from the six flags above because this one has to survive the write-back, while
    // those are cleared.
    m_app.setFlag(1268);
    // This bit takes writeBack down the path that cleans up without copying results. The hp of 7
    // and the record of 41 set below must therefore not reach the app.
    m_battle->battleFlags |= BattleProc::kAutoBattle;
    member->getStatus().hp = 7;
    m_battle->battleRecords[3] = 41;
    m_battle->writeBack(&m_app);
    EXPECT_EQ(member->magicWork->getCond2Flags() & (COND2_TEMP_HP | COND2_MAX_HP), 0u);
    for (const std::uint16_t flag : {1264, 1265, 1266, 1269, 919, 806}) {
        EXPECT_FALSE(m_app.checkFlag(flag)) << flag;
    }
    EXPECT_TRUE(m_app.checkFlag(1268)) << "no one carries the second-list 0x2000";
    EXPECT_EQ(m_app.getCharacterStatus(member->getCharId())->hp, 100) << "the status stays the game's";
    EXPECT_NE(m_app.m_battleRecords[3], 41u);
    // There is no expectation after this call: the test passes if a write-back without an app
    // simply returns.
    m_battle->writeBack(nullptr);
}

TEST_F(WriteBack, TheStatusGoesBackUnlessTheMemberKeepsTheGamesOwn) {
    BattleCharWork* kept = m_battle->partyChars[0];
    BattleCharWork* written = m_battle->partyChars[1];
    // Bit 0x8 makes the member keep the game's status. Only this member has it, so the hp of 11 is
    // dropped and the game's 100 stays, while the other member's 22 is written.
    kept->workFlags |= 0x8;
    kept->getStatus().hp = 11;
    written->getStatus().hp = 22;
    m_battle->battleRecords[3] = 41;
    m_battle->writeBack(&m_app);
    EXPECT_EQ(m_app.getCharacterStatus(kept->getCharId())->hp, 100);
    EXPECT_EQ(m_app.getCharacterStatus(written->getCharId())->hp, 22);
    // The records are copied although one member kept the game's status: the bit acts per member,
    // not on the whole write-back.
    EXPECT_EQ(m_app.m_battleRecords[3], 41u);
}

TEST_F(WriteBack, GrantedItemsJoinTheInventoryAndItKeepsTheSavesSlots) {
    (void)m_battle->resultItems.reset();
    (void)m_battle->resultItems.pushBack(ItemStack{200, 3});
    // Both ids are queued as drops but add no stack, so the inventory holds only the stack from
    // resultItems. The queue is emptied all the same.
    m_battle->pendingDrops.pushBack(9999);
    m_battle->pendingDrops.pushBack(0);
    m_battle->writeBack(&m_app);
    ASSERT_EQ(inventory().count(), 1u) << "ids 9999 and 0 give nothing";
    EXPECT_EQ(inventory()[0].itemId, 200);
    EXPECT_EQ(inventory()[0].count, 3u);
    EXPECT_EQ(m_battle->pendingDrops.count(), 0u);

    // A copy longer than the save's 3584 slots: the first 3584 and a line.
    (void)m_battle->resultItems.reset();
    // Ids start again at 0 from n = 3000, so 600 of the stacks repeat an earlier id. They have to
    // stay separate: merged by id they would fill only 3000 slots and never reach the limit.
    for (std::uint32_t n = 0; n < 3600; ++n) {
        (void)m_battle->resultItems.pushBack(ItemStack{static_cast<std::uint16_t>(n % 3000), 1});
    }
    // Empties the log so that the line looked for below can only come from the second write-back.
    m_sink.clear();
    m_battle->writeBack(&m_app);
    EXPECT_EQ(inventory().count(), 3584u);
    // The last slot holds the stack pushed at n = 3583, id 583. The order is kept and the 16
    // stacks at the end are the ones dropped.
    EXPECT_EQ(inventory()[3583].itemId, 3583 % 3000);
    EXPECT_TRUE(logged(1, "BattleProc::writeBack: 3600 items, the first 3584 kept\n"));
}

TEST_F(WriteBack, ABackAttackWithAFrontMemberStandingKeepsThePartysOrder) {
    m_battle->finishBattle();
    m_battle->setupBattle(4, 0);
    // A copy, not a reference: the second writeBack below reorders the live list, and the checks
    // still need the old order.
    const CharacterList before = m_app.getPartyList();
    ASSERT_EQ(before.m_count, 3u);
    // The battle's own order, the reverse of the party's.
    m_battle->activeParty.clear();
    // The test reads n before lowering it, so for three members the body sees 2, 1, 0 and the
    // unsigned counter ends the loop without another pass.
    for (std::uint32_t n = before.m_count; n-- > 0;) {
        (void)m_battle->activeParty.append(m_battle->findBattleChar(before.m_ids[n]));
    }
    m_battle->writeBack(&m_app);
    for (std::uint32_t n = 0; n < before.m_count; ++n) {
        EXPECT_EQ(m_app.getPartyList().m_ids[n], before.m_ids[n]) << n;
    }
    // With every front member down the battle's order goes back.
    for (BattleCharWork* member : m_battle->activeParty) {
        // The order in activeParty is left as it was; only the hp changes between the two
        // write-backs, so the different result comes from the members being down.
        member->getStatus().hp = 0;
    }
    m_battle->writeBack(&m_app);
    const CharacterList& after = m_app.getPartyList();
    ASSERT_EQ(after.m_count, 3u) << "nobody lost";
    // No controlled character on this field: the first of the order leads.
    ASSERT_EQ(m_field->getPlayerChrId(), 0xFFFF);
    for (std::uint32_t n = 0; n < after.m_count; ++n) {
        EXPECT_EQ(after.m_ids[n], before.m_ids[before.m_count - 1 - n]) << "the battle's order, " << n;
    }
}

TEST_F(WriteBack, CraftsArtsAndTheSCraftGoBackWithTheStatusTheQuartzAlways) {
    // Values are built from the id, so a mix-up between members would show: id 1 gets craft 901,
    // art 21 and S-craft 951. This has to come before setUpAgain, which hands them to the battle.
    for (std::uint16_t id : kParty) {
        (void)items().crafts[id].reset();
        (void)items().crafts[id].pushBack(static_cast<std::uint16_t>(900 + id));
        (void)items().arts[id].reset();
        (void)items().arts[id].pushBack(static_cast<std::uint16_t>(20 + id));
        items().sCraft[id] = static_cast<std::uint16_t>(950 + id);
    }
    setUpAgain(0);
    BattleCharWork* kept = m_battle->findBattleChar(0);
    BattleCharWork* sealed = m_battle->findBattleChar(1);
    BattleCharWork* open = m_battle->findBattleChar(2);
    ASSERT_TRUE(kept != nullptr && sealed != nullptr && open != nullptr);
    // Despite its name, sCraftIds holds the arts here: 20 + 1 = 21 is the value seeded in
    // items().arts for this member.
    EXPECT_EQ(std::vector<std::uint16_t>(sealed->sCraftIds.begin(), sealed->sCraftIds.end()),
              std::vector<std::uint16_t>{21})
        << "a member's arts come from the game data";

    kept->workFlags |= 0x8;
    // Both lists are longer than what goes back: 20 crafts against 15 and 90 arts against 80. The
    // S-craft 1005 lies within the first 15, so the cut does not touch it.
    const std::vector<std::uint16_t> crafts = run(1000, 20);
    const std::vector<std::uint16_t> arts = run(30, 90);
    for (BattleCharWork* member : {kept, sealed, open}) {
        member->setCraftIds(crafts.data(), static_cast<std::uint32_t>(crafts.size()), 1005);
        member->setSCraftIds(arts.data(), static_cast<std::uint32_t>(arts.size()));
        member->quartz[8] = static_cast<std::uint16_t>(4000 + member->getCharId());
    }
    // The open member has the same S-craft unsealed, so the 0xFFFF expected for this one can only
    // come from the seal.
    sealed->sealCraft(1005);
    m_battle->writeBack(&m_app);

    EXPECT_EQ(ids(items().crafts[0]), std::vector<std::uint16_t>{900}) << "the member keeping its record";
    EXPECT_EQ(ids(items().arts[0]), std::vector<std::uint16_t>{20});
    EXPECT_EQ(items().sCraft[0], 950);
    // Runs over the whole party, the member with bit 0x8 included: quartz goes back even where
    // crafts, arts and S-craft do not.
    for (std::uint16_t id : kParty) {
        EXPECT_EQ(items().quartz[id][8], 4000 + id) << id;
    }
    for (std::uint16_t id : {1, 2}) {
        EXPECT_EQ(ids(items().crafts[id]), run(1000, 15)) << "the first 15, " << id;
        EXPECT_EQ(ids(items().arts[id]), run(30, 80)) << "the first 80, " << id;
    }
    EXPECT_EQ(items().sCraft[1], 0xFFFF) << "a sealed S-craft";
    EXPECT_EQ(items().sCraft[2], 1005);
}

TEST_F(WriteBack, TheBattlesCapNeverLowersALinkLevelAndTheBattlesPairsBecomeTheGames) {
    // The cap is at 5 while the level is set and drops to 3 afterwards. The game then holds a
    // level above its cap, which is the case the write-back must not lower.
    links().setMaxLinkLevel(5);
    links().setLinkLevel(0, 1, 5, false);
    links().setLinkLevel(0, 2, 0, false);
    links().setLinkExp(0, 1, 77, false);
    links().setRestriction(1, 2, 2);
    links().setMaxLinkLevel(3);
    // The game starts with 0 and 1 linked, so the battle's different pair has to replace an
    // existing one.
    ASSERT_EQ(links().link(0, 1, false, LinkDataMgr::kNoColour, true), LinkDataMgr::kLinked);
    setUpAgain(0);
    ASSERT_EQ(m_battle->linkMgr->getLinkLevel(0, 1), 3) << "held at the cap in battle";
    ASSERT_EQ(m_battle->linkMgr->getLinkLevel(0, 2), 1);
    // The battle links the hero with the rogue instead.
    m_battle->linkMgr->releaseLinks();
    ASSERT_TRUE(BattleTest::linkPair(*m_battle->linkMgr, m_battle->findBattleChar(0), m_battle->findBattleChar(2)));
    m_battle->writeBack(&m_app);

    // The battle saw level 3 for this pair, yet the game's 5 stays, as does the experience of 77.
    EXPECT_EQ(links().getLinkLevelOrOne(0, 1), 5);
    EXPECT_EQ(links().getLinkExp(0, 1), 77u);
    EXPECT_EQ(links().getLinkLevelOrOne(0, 2), 1);
    EXPECT_EQ(links().getRestriction(1, 2), 2) << "the battle's restrictions";
    EXPECT_EQ(links().getPartnerId(0), 2);
    EXPECT_EQ(links().getPartnerId(2), 0);
    // The former partner ends up with no one: the old pair is dissolved on both sides, not just
    // overwritten for character 0.
    EXPECT_EQ(links().getPartnerId(1), LinkDataMgr::kNoPartner);
}

TEST_F(WriteBack, TheBravePointsGoToTheSlotOfTheRoute) {
    struct Case {
        std::int32_t route;
        std::uint32_t slot;
    };
    // Route 1 goes to slot 1 and route 4 to slot 3; 0 and 2 stand for the routes that share slot
    // 2.
    for (const Case c : {Case{1, 1}, Case{4, 3}, Case{0, 2}, Case{2, 2}}) {
        KX3App::SaveAreas& areas = *m_app.getSaveAreas();
        // Cleared for each case, or the 2 left by the case before would fail the check that the
        // other slots hold 0.
        std::memset(areas.bravePointBytes, 0, sizeof areas.bravePointBytes);
        m_app.setWork(92, c.route);
        m_app.setWork(120, 5);  // the party record's maximum
        m_battle->linkPoint->setBravePoints(0, 2);
        m_battle->writeBack(&m_app);
        for (std::uint32_t slot = 0; slot < 4; ++slot) {
            EXPECT_EQ(areas.bravePointBytes[slot], slot == c.slot ? 2 : 0) << "route " << c.route << ", slot " << slot;
        }
    }
}

TEST_F(WriteBack, AMemberBarredFromLeadingGivesTheLeadToTheNext) {
    ASSERT_EQ(m_battle->activeParty[0]->getCharId(), 0);
    // Bars character 0, who heads the battle's order, so 0, 1, 2 has to come back as 1, 0, 2 with
    // nobody removed.
    m_app.set_menu_chr_flag(0, 0x80000000u, -1);
    m_battle->writeBack(&m_app);
    const CharacterList& party = m_app.getPartyList();
    ASSERT_EQ(party.m_count, 3u);
    EXPECT_EQ(party.m_ids[0], 1) << "the leader";
    EXPECT_EQ(party.m_ids[1], 0);
    EXPECT_EQ(party.m_ids[2], 2);
}

TEST_F(WriteBack, TheBattlesEnemyNotesJoinTheGamesWithoutForgettingWhatItLearnt) {
    MonsDataInfoManager& game = *m_app.getMonsDataInfoManager();
    // With one shared store the checks below would hold without any merge, so the two must be
    // different objects.
    ASSERT_NE(m_battle->monsInfo, &game);
    // The battle learnt two pieces of mons_a; the game's own store learnt a
    // third of it and all of mons_b while the battle ran.
    (void)m_battle->monsInfo->applyAnalyzeBits("mons_a", 0x3, false);
    (void)game.applyAnalyzeBits("mons_a", 0x4, false);
    (void)game.setFullInfo("mons_b");
    m_battle->writeBack(&m_app);
    ASSERT_NE(game.getInfo("mons_a"), nullptr);
    // The battle's 0x3 joined with the game's 0x4 gives 0x7. A plain overwrite would leave 0x3.
    // The mask ignores bits outside these three.
    EXPECT_EQ(game.getInfo("mons_a")->analyzeBits & 0x7, 0x7);
    EXPECT_TRUE(game.isFullyAnalysed("mons_b"));
    EXPECT_NE(game.getInfo("mons_c"), nullptr) << "every enemy of the battle was met";
}

TEST_F(WriteBack, ASaveWrittenAfterTheBattleReadsBackWhatTheBattleWrote) {
    BattleCharWork* member = m_battle->findBattleChar(1);
    ASSERT_NE(member, nullptr);
    member->getStatus().hp = 33;
    const std::vector<std::uint16_t> crafts = run(1000, 4);
    member->setCraftIds(crafts.data(), static_cast<std::uint32_t>(crafts.size()), 1002);
    member->quartz[2] = 3300;
    (void)m_battle->resultItems.reset();
    (void)m_battle->resultItems.pushBack(ItemStack{200, 3});
    (void)m_battle->resultItems.pushBack(ItemStack{201, 1});
    // Route 1 selects slot 1, the slot cleared and read back further down.
    m_app.setWork(92, 1);
    m_app.setWork(120, 5);
    m_battle->linkPoint->setBravePoints(0, 2);
    // The set-up counted this battle; the battle counts an escape of its own.
    const std::uint32_t fought = m_battle->battleRecords[0];
    // The live counters are zeroed before the restore, so a count of 0 here would make the later
    // comparison prove nothing.
    ASSERT_NE(fought, 0u);
    m_battle->battleRecords[3] = 41;
    m_battle->writeBack(&m_app);
    // The battle ends before the image is built, so the save can only take its values from the
    // app.
    m_battle->finishBattle();

    m_app.buildSaveImage(0);
    const std::vector<std::uint8_t> image(m_app.getSaveImage(), m_app.getSaveImage() + kSaveImageSize);
    // Everything the battle wrote is lost from the live data, then the save
    // is read back.
    m_app.getCharacterStatus(1)->hp = 1;
    (void)items().crafts[1].reset();
    // Like the hp of 1 and the quartz of 9999, a value that differs from the expected one, so the
    // checks pass only if the restore really fills it in.
    items().sCraft[1] = 0xFFFF;
    items().quartz[1][2] = 9999;
    (void)inventory().reset();
    m_app.getSaveAreas()->bravePointBytes[1] = 0;
    std::memset(m_app.m_battleRecords, 0, sizeof m_app.m_battleRecords);
    std::memcpy(m_app.getSaveImage(), image.data(), kSaveImageSize);
    // All three restore calls have to succeed before any value is compared; the first failure ends
    // the test.
    ASSERT_TRUE(m_app.restoreSaveData(0) && m_app.restoreSaveData(1) && m_app.restoreSaveData(2));

    EXPECT_EQ(m_app.getCharacterStatus(1)->hp, 33);
    EXPECT_EQ(ids(items().crafts[1]), crafts);
    EXPECT_EQ(items().sCraft[1], 1002);
    EXPECT_EQ(items().quartz[1][2], 3300);
    std::vector<std::pair<std::uint16_t, std::uint32_t>> held;
    for (const ItemStack& stack : inventory()) {
        held.emplace_back(stack.itemId, stack.count);
    }
    EXPECT_EQ(held, (std::vector<std::pair<std::uint16_t, std::uint32_t>>{{200, 3}, {201, 1}}));
    EXPECT_EQ(m_app.getSaveAreas()->bravePointBytes[1], 2);
    EXPECT_EQ(m_app.m_battleRecords[0], fought);
    EXPECT_EQ(m_app.m_battleRecords[3], 41u);
    const CharacterList& party = m_app.getPartyList();
    EXPECT_EQ(std::vector<std::uint16_t>(party.m_ids, party.m_ids + party.m_count),
              (std::vector<std::uint16_t>{0, 1, 2}));
}

}  // namespace
