// The set-up of one battle on a real field (battle_setup_fixture.h).
#include "tests/game/battle/battle_setup_fixture.h"

#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/battle/result/battle_result_manager.h"

namespace {

using BattleTest::BattleSetup;
using BattleTest::kBattleInitWork;
using BattleTest::kBattleReleaseWork;
using BattleTest::kBattleSettingWork;
using BattleTest::kEnvSoundWork;
using BattleTest::kMapColourWork;
using BattleTest::kMapSettingWork;
using BattleTest::kSystemInitWork;
using Zizuz::Math::Vector3;

TEST_F(BattleSetup, TheEncounterBecomesARunningBattle) {
    encounter({-1, 0, -1, 5});
    m_app.m_battleRecords[0] = 41;
    m_app.setWork(24, 9);
    m_app.playBgm(300, 1.0f, 0.0f, 0, 1, true, 0.0f);
    m_battle->setupBattle(1, 0x4000);

    EXPECT_EQ(m_battle->phase, 1);
    EXPECT_EQ(m_battle->phaseStep, 0);
    EXPECT_EQ(m_battle->encountKind, 1u);
    ASSERT_EQ(m_battle->encountCount, 2) << "slots 1 and 3";
    EXPECT_EQ(m_battle->leadBattleId, 11u);
    EXPECT_EQ(m_battle->encounts[0].groupFlags, 0x4020u) << "the caller's flags on the first group";
    EXPECT_EQ(m_battle->encounts[1].groupFlags, 0u);
    EXPECT_STREQ(m_battle->encounts[0].scriptName, "btl_t");
    EXPECT_EQ(m_battle->encounts[0].atBonus, 5u);
    EXPECT_EQ(m_battle->battleRecords[0], 42u) << "one more battle fought";
    EXPECT_EQ(work(24), 0);
    EXPECT_EQ(m_app.getCurrentBgmId(1), -1) << "the field's second stream stopped";
    EXPECT_NE(m_app.m_battleStateWord & 0x80u, 0u);

    // The hooks in their order: the set-up's three, then the wave's.
    EXPECT_EQ(work(kMapColourWork), 1);
    EXPECT_EQ(work(kEnvSoundWork), 2);
    EXPECT_EQ(work(kSystemInitWork), 3);
    EXPECT_EQ(work(kBattleInitWork), 4) << "the battle script loaded by the first group's name";
    EXPECT_EQ(work(kMapSettingWork), 5);
    EXPECT_EQ(work(kBattleSettingWork), 6);
    EXPECT_EQ(work(kBattleReleaseWork), 0);

    // Wave 0: the first group's monsters at 2600.., the first at the field
    // monster's size; the music and flags of the group.
    ASSERT_EQ(enemyCount(), 3u);
    EXPECT_EQ(enemy(0)->getCharId(), 2600u);
    EXPECT_EQ(enemy(2)->getCharId(), 2602u);
    EXPECT_FLOAT_EQ(enemy(0)->baseScale, 1.3f);
    EXPECT_FLOAT_EQ(enemy(1)->baseScale, 1.0f);
    EXPECT_EQ(m_battle->normalBgm, 70u);
    EXPECT_EQ(m_battle->pinchBgm, 71u);
    EXPECT_EQ(m_battle->battleId, 11u);
    EXPECT_EQ(m_battle->activeParty.count(), 3u);
    EXPECT_EQ(m_battle->savedActiveParty.count(), 3u) << "the formation as it starts";
    ASSERT_NE(m_battle->resultManager, nullptr);
    ASSERT_EQ(m_battle->resultManager->resultChars.count(), m_battle->partyChars.count());
    EXPECT_EQ(m_battle->resultManager->resultChars[0], m_battle->partyChars[0]) << "the result shows the party";
    ASSERT_NE(m_battle->turnChainRecord, nullptr);
    EXPECT_EQ(m_battle->turnChainRecord->ids[0], 0xFFFFu);
}

TEST_F(BattleSetup, EscapeRateAndStartEffectByKind) {
    struct Case {
        std::int32_t kind;
        std::int32_t rate;
        const char* effect;
    };
    const Case cases[] = {{0, 60, nullptr},    {1, 100, "btstart3"}, {2, 100, "btstart2"}, {3, 100, "btstart1"},
                          {4, 30, "btstart4"}, {5, 100, "btstart5"}, {6, 60, nullptr},     {7, 60, nullptr}};
    KX3EffectMgr& effects = m_app.getEffectMgr();
    for (const Case& c : cases) {
        effects.releaseEffectById(2020);
        encounter({0});
        m_battle->setupBattle(c.kind, 0);
        EXPECT_EQ(m_battle->escapeRate, c.rate) << c.kind;
        EXPECT_EQ(m_battle->baseEscapeRate, c.rate) << c.kind;
        const KX3EffectData* loaded = effects.findEffectById(2020);
        if (c.effect == nullptr) {
            EXPECT_EQ(loaded, nullptr) << c.kind;
        } else {
            ASSERT_NE(loaded, nullptr) << c.kind;
            EXPECT_NE(std::strstr(loaded->name, c.effect), nullptr) << c.kind << " " << loaded->name;
        }
        m_battle->finishBattle();
    }
    // Kind 8 keeps the last battle's rate and loads nothing.
    effects.releaseEffectById(2020);
    encounter({0});
    m_battle->setupBattle(8, 0);
    EXPECT_EQ(m_battle->escapeRate, 60);
    EXPECT_EQ(effects.findEffectById(2020), nullptr);
}

TEST_F(BattleSetup, RecordsLinksAndTheGiantRobotSlot) {
    // Counter 0 stays at its cap.
    m_app.m_battleRecords[0] = 999999;
    encounter({0});
    m_battle->setupBattle(0, 0);
    EXPECT_EQ(m_battle->battleRecords[0], 999999u);
    m_battle->finishBattle();

    // The link level limit held to 1..7, and the partners linked.
    LinkDataMgr* links = m_app.getLinkDataMgr();
    ASSERT_NE(links, nullptr);
    ASSERT_NE(m_battle->linkMgr, nullptr);
    ASSERT_GE(links->link(0, 1, false, LinkDataMgr::kNoColour, true), 0);
    links->setMaxLinkLevel(3);
    links->setLinkLevel(0, 1, 3, false);
    for (const auto& [limit, line] : {std::pair<int, const char*>{0, "LinkLevelLimit(1)\n"}, {9, "LinkLevelLimit(7)\n"}}) {
        links->setMaxLinkLevel(limit);
        m_sink.clear();
        encounter({0});
        m_battle->setupBattle(0, 0);
        EXPECT_TRUE(logged(2, line)) << limit;
        m_battle->finishBattle();
    }
    // Before the links open in the story no starting link is made.
    encounter({0});
    m_battle->setupBattle(0, 0);
    ASSERT_NE(m_battle->findPartyChar(0), nullptr);
    EXPECT_EQ(m_battle->linkMgr->getLinkPartner(m_battle->findPartyChar(0), true), nullptr);
    m_battle->finishBattle();
    m_app.setFlag(1024);
    encounter({0});
    m_battle->setupBattle(0, 0);
    EXPECT_EQ(m_battle->linkMgr->getLinkLevel(0, 1), 3u);
    EXPECT_EQ(m_battle->linkMgr->getLinkLevel(1, 0), 3u);
    BattleCharWork* hero = m_battle->findPartyChar(0);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(m_battle->linkMgr->getLinkPartner(hero, true), nullptr) << "the starting formation's link";
    EXPECT_EQ(m_battle->linkMgr->getLinkPartner(hero, true)->getCharId(), 1u);
    m_battle->finishBattle();

    // Slot 0's giant-robot id makes a giant-robot battle; the same id in
    // slot 1 behind an empty slot 0 does not.
    encounter({1});
    m_battle->copyEncounters(0);
    EXPECT_TRUE(m_battle->isVardanBattle());
    encounter({-1, 1});
    m_battle->copyEncounters(0);
    EXPECT_FALSE(m_battle->isVardanBattle());
    EXPECT_EQ(m_battle->leadBattleId, 1000u);
}

TEST_F(BattleSetup, TheBattleMapFromTheGroupOrTheEncounter) {
    // The field's monster faces +x with the player on its +x side: the
    // battle faces as the monster does.
    encounter({0});
    m_battle->setupBattle(0, 0);
    const BattleMap& map = m_battle->battleMap;
    EXPECT_EQ(map.centre.getX(), 1.0f);
    EXPECT_EQ(map.centre.getZ(), 1.0f);
    EXPECT_FLOAT_EQ(map.facing, 0.5f * kPi);
    EXPECT_FLOAT_EQ(map.rotation, 0.5f * kPi);
    EXPECT_TRUE(logged(2, "battleMap center(1.00,0.00,1.00)\n"));
    m_battle->finishBattle();

    // Facing away from the player: turned by pi, the first facing kept.
    m_field->m_approachDirection = Vector3(-1.0f, 0.0f, 0.0f);
    encounter({0});
    m_battle->setupBattle(0, 0);
    EXPECT_NEAR(map.facing, 1.5f * kPi, 1e-5f);
    EXPECT_FLOAT_EQ(map.rotation, 0.5f * kPi);
    m_battle->finishBattle();

    // A given centre: both facings the group's, the rectangle of its size.
    encounter({2});
    m_battle->setupBattle(0, 0);
    EXPECT_EQ(map.centre.getX(), 2.0f);
    EXPECT_EQ(map.centre.getY(), 0.5f);
    EXPECT_EQ(map.centre.getZ(), -1.0f);
    EXPECT_FLOAT_EQ(map.rotation, 90.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(map.facing, 90.0f * 0.017453292f);
    EXPECT_EQ(map.shape, BattleMap::kRectangle);
    EXPECT_EQ(map.width, 12.0f);
    EXPECT_EQ(map.depth, 6.0f);
    EXPECT_EQ(m_battle->stageOrigin[1], 0.5f) << "the scripts' stage is the map's";
    EXPECT_EQ(m_battle->stageOrigin[2], -1.0f);
    EXPECT_FLOAT_EQ(m_battle->stageFacing, map.facing);
    m_battle->finishBattle();

    // y at -10000 is not given: the encounter point; the group's facing
    // for both; a circle of half the width.
    m_field->m_approachDirection = Vector3(1.0f, 0.0f, 0.0f);
    encounter({3});
    m_battle->setupBattle(0, 0);
    EXPECT_EQ(map.centre.getX(), 1.0f);
    EXPECT_FLOAT_EQ(map.rotation, 45.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(map.facing, 45.0f * 0.017453292f);
    EXPECT_EQ(map.shape, BattleMap::kCircle);
    EXPECT_EQ(map.radius, 6.0f);
    m_battle->finishBattle();

    // Damaged values: not a number is not given, a width below 0 the
    // default (the map keeps its circle of 6).
    encounter({4});
    m_battle->setupBattle(0, 0);
    EXPECT_EQ(m_battle->encounts[0].centre[0], BattleEncount::kNotGiven);
    EXPECT_EQ(m_battle->encounts[0].facing, BattleEncount::kNotGiven);
    EXPECT_EQ(m_battle->encounts[0].width, -1.0f);
    EXPECT_EQ(map.centre.getX(), 1.0f);
    EXPECT_FLOAT_EQ(map.facing, 0.5f * kPi);
    EXPECT_EQ(map.shape, BattleMap::kCircle);
    EXPECT_EQ(map.radius, 6.0f);
}

TEST_F(BattleSetup, TheFirstWaveStandsOnFreeCellsRoundTheCentre) {
    m_field->m_enemyPlacement = Vector3(0.0f, 0.0f, 0.0f);
    m_field->m_enemyFacing = 0.0f;
    m_field->m_approachDirection = Vector3(0.0f, 0.0f, 1.0f);
    encounter({0});
    m_battle->setupBattle(0, 0);
    const BattleMap& map = m_battle->battleMap;
    ASSERT_EQ(m_battle->chars.count(), 6u);
    for (BattleCharWork* c : m_battle->chars) {
        const Vector3 at = c->getPosition();
        GridCell cell;
        ASSERT_TRUE(map.cellOf(at, false, cell)) << c->getCharId();
        EXPECT_EQ(map.stateAt(cell.column, cell.row), BattleMap::kOccupied) << c->getCharId();
        EXPECT_FALSE(m_app.sphereContactTest(nullptr, at, c->getRadius(), BattleMap::kBlockingMask))
            << c->getCharId() << " stands in a wall";
        EXPECT_NEAR(at.getY(), 0.0f, 0.35f) << "on the ground";
        // Facing +z: the party stands in front, the monsters behind.
        if (c->isEnemy()) {
            EXPECT_LT(at.getZ(), 0.5f) << c->getCharId();
        } else {
            EXPECT_GT(at.getZ(), 1.5f) << c->getCharId();
        }
    }
    // Every fighter of the wave has its first AT value on the bar.
    ASSERT_NE(m_battle->atManager, nullptr);
    for (BattleCharWork* c : m_battle->chars) {
        EXPECT_GE(m_battle->atManager->getDelay(c, false), 0) << c->getCharId();
    }
}

TEST_F(BattleSetup, ABackAttackLeadsWithAMemberWhoCanActAndBreaksTheLinks) {
    LinkDataMgr* links = m_app.getLinkDataMgr();
    ASSERT_GE(links->link(0, 1, false, LinkDataMgr::kNoColour, true), 0);
    // The hero and the mage are down; whoever is drawn, the rogue leads.
    for (const std::uint16_t id : {0, 1}) {
        m_app.getCharacterStatus(id)->hp = 0;
    }
    m_app.getCharacterStatus(2)->hp = 100;
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
        setRandomCounter(seed * 7);
        encounter({0});
        m_battle->setupBattle(4, 0);
        ASSERT_EQ(m_battle->activeParty.count(), 3u);
        EXPECT_EQ(m_battle->activeParty[0]->getCharId(), 2u) << seed;
        EXPECT_EQ(m_battle->partyChars[0], m_battle->activeParty[0]);
        for (BattleCharWork* member : m_battle->partyChars) {
            EXPECT_EQ(m_battle->linkMgr->getLinkPartner(member, true), nullptr) << "no link in a back attack";
        }
        EXPECT_EQ(m_app.m_linksBroken, 1u);
        m_battle->finishBattle();
    }
    // Nobody can act (the set-up brings one member back, a condition does
    // not go): the first drawn leads once all were tried, with a line.
    encounter({0});
    m_battle->setupBattle(0, 0);
    for (BattleCharWork* member : m_battle->partyChars) {
        ASSERT_TRUE(member->magicWork->addCondition(COND_DEATH, false, 255, 0, 100));
    }
    setRandomCounter(5);
    const std::uint32_t first = randomUint() % 3;
    setRandomCounter(5);
    BattleCharWork* drawnFirst = m_battle->partyChars[first];
    m_sink.clear();
    m_battle->drawBackAttackFormation();
    ASSERT_EQ(m_battle->activeParty.count(), 3u);
    EXPECT_EQ(m_battle->activeParty[0], drawnFirst);
    EXPECT_TRUE(logged(1, "no party member can act"));
}

// What the last battle left is not the next one's: the mission tracker's
// events and a quick display under way (its requester, its delay and the
// application's quick-display bit).
TEST_F(BattleSetup, ANewBattleStartsWithoutTheLastOnesMissionEventsAndQuickDisplay) {
    encounter({0});
    m_battle->setupBattle(0, 0);
    BattleCharWork* requester = m_battle->partyChars[0];
    m_battle->missionTracker.countEvent(3, 1, 0xFFFF);
    m_battle->requestQuickDisplay(requester, 0.5f);
    m_battle->startQuickDisplay();
    ASSERT_EQ(m_battle->quickStage, 2);
    ASSERT_NE(m_app.getStateFlags() & BattleProc::kQuickDisplayBit, 0u);

    // Set up again without the end of the battle between (which would
    // reset both itself).
    encounter({0});
    m_battle->setupBattle(0, 0);
    EXPECT_EQ(m_battle->missionTracker.count(3), 0u);
    EXPECT_EQ(m_battle->quickStage, 0);
    EXPECT_EQ(m_battle->quickRequester, nullptr) << "not a fighter of the last battle";
    EXPECT_EQ(m_battle->quickDelay, -1.0f);
    EXPECT_EQ(m_app.getStateFlags() & BattleProc::kQuickDisplayBit, 0u);
}

// Battles in one process: a battle set up over one that never ended and
// the end of a battle each take down every small meter with its fighters,
// so the next battle's frames never reach a meter of a deleted fighter
// (AddressSanitizer watches), and each battle's meters are its own
// fighters'.
TEST_F(BattleSetup, TheNextBattleOfAProcessFindsNoMeterOfTheLast) {
    const auto frames = [this] {
        for (int frame = 0; frame < 10; ++frame) {
            (void)m_battle->update(1.0f / 30.0f);
            m_battle->updateInterface(1.0f / 30.0f);
        }
    };
    for (const bool ended : {false, true, true}) {
        SCOPED_TRACE(ended ? "after an ended battle" : "over a battle that never ended");
        encounter({8});
        m_battle->setupBattle(0, 0);
        ASSERT_NE(m_battle->miniMeters, nullptr);
        frames();
        encounter({0});
        m_battle->setupBattle(0, 0);
        frames();
        EXPECT_EQ(m_battle->miniMeters->count(), m_battle->chars.count());
        for (BattleCharWork* c : m_battle->chars) {
            EXPECT_NE(m_battle->miniMeters->findMeter(c), nullptr);
        }
        if (ended) {
            m_battle->finishBattle();
            EXPECT_EQ(m_battle->miniMeters->count(), 0u);
            frames();
        }
    }
}

}  // namespace
