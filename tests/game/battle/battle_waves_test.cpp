// The waves of an encounter, the first AT values by encounter kind and the
// placement round the battle centre, on a real field with the arena's
// Bullet ground (battle_setup_fixture.h): seeded random streams, the trace
// blocks as written, the fault mends.
#include "tests/game/battle/battle_setup_fixture.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "game/battle/battle_ai_work.h"
#include "tests/game/app/services/store_fixture.h"

namespace {

using BattleTest::BattleSetup;
using BattleTest::PlainBattle;
using BattleTest::kBattleInitWork;
using BattleTest::kBattleReleaseWork;
using BattleTest::kBattleSettingWork;
using BattleTest::kMapSettingWork;
using Zizuz::Math::Vector3;

class BattleWaves : public BattleSetup {
protected:
    std::vector<std::uint16_t> enemyIds() const {
        std::vector<std::uint16_t> ids;
        for (const BattleCharWork* c : m_battle->chars) {
            if (c->isEnemy()) {
                ids.push_back(c->getCharId());
            }
        }
        return ids;
    }
};

TEST_F(BattleWaves, TheNextWaveReplacesTheMonstersAndARetryStartsAgain) {
    encounter({0, 5, 8});
    m_battle->setupBattle(1, 0);
    ASSERT_EQ(m_battle->encountCount, 3);
    EXPECT_EQ(enemyIds(), (std::vector<std::uint16_t>{2600, 2601, 2602}));
    BattleCharWork* first = enemy(0);

    // Wave 1: the old monsters gone with their line, the script run again.
    m_app.setWork(199, 0);
    m_sink.clear();
    m_battle->nextBattle(false);
    EXPECT_EQ(m_battle->waveIndex, 1);
    EXPECT_EQ(enemyIds(), (std::vector<std::uint16_t>{2600}));
    EXPECT_FLOAT_EQ(enemy(0)->baseScale, 1.5f) << "a later wave's monster keeps its own size";
    EXPECT_TRUE(logged(2, "■nextBattle 魔獣破棄(2600:mons_a) 2600\n"));
    EXPECT_TRUE(logged(2, "BattleId:15\n"));
    EXPECT_EQ(work(kBattleReleaseWork), 1);
    EXPECT_EQ(work(kBattleInitWork), 2) << "the first group's script, loaded again";
    EXPECT_EQ(work(kMapSettingWork), 3);
    EXPECT_EQ(work(kBattleSettingWork), 4);
    EXPECT_TRUE(logged(2, "│エンカウント：通常\n")) << "later waves start as normal encounters";
    EXPECT_EQ(m_battle->battleRecords[6], 1u) << "the first strike counted once";

    // Wave 2, then a retry: wave 0's monsters again, the first at the field
    // monster's size.
    m_battle->nextBattle(false);
    EXPECT_EQ(enemyIds().size(), 4u);
    m_battle->retryPending = 1;
    m_battle->nextBattle(true);
    EXPECT_EQ(m_battle->waveIndex, 0);
    EXPECT_EQ(enemyIds(), (std::vector<std::uint16_t>{2600, 2601, 2602}));
    EXPECT_FLOAT_EQ(enemy(0)->baseScale, 1.3f);

    // A retry in wave 0 keeps the monsters and the script; the places come
    // back and the settings run again.
    first = enemy(0);
    const Vector3 start = first->startPos;
    first->chara->setPosition(Vector3(5.0f, 0.0f, 5.0f));
    for (std::uint32_t w = 199; w <= kBattleReleaseWork; ++w) {
        m_app.setWork(w, 0);
    }
    m_battle->nextBattle(true);
    EXPECT_EQ(enemy(0), first);
    EXPECT_EQ(work(kBattleReleaseWork), 0);
    EXPECT_EQ(work(kBattleInitWork), 0);
    EXPECT_EQ(work(kMapSettingWork), 1);
    EXPECT_EQ(work(kBattleSettingWork), 2);
    EXPECT_EQ(first->startPos.getX(), start.getX()) << "the start place is kept on a retry";

    // Past the last group only the resets run.
    m_battle->retryPending = 0;
    m_battle->waveIndex = 2;
    m_battle->nextBattle(false);
    EXPECT_EQ(m_battle->waveIndex, 3);
    EXPECT_EQ(enemyIds().size(), 3u);
}

TEST_F(BattleWaves, TheAutomaticBattleCarriesOnWhenBothToggleValuesSayIt) {
    encounter({0, 5});
    std::uint8_t* values = m_app.m_battleToggleValues;
    values[0] = 1;
    values[1] = 1;
    m_battle->setupBattle(1, 0);
    EXPECT_EQ(m_battle->autoMode, 1) << "carried into the battle";
    EXPECT_TRUE(m_app.getAutoMode()) << "with the application's fast play";
    EXPECT_EQ(m_app.getWork(1676), 0) << "the toggle's work lies past the work values";

    // Off as the values change: the second value follows the flag.
    values[1] = 0;
    m_battle->autoModeTimer = 2.0f;
    m_battle->nextBattle(false);
    EXPECT_EQ(m_battle->autoMode, 0);
    EXPECT_EQ(m_battle->autoModeTimer, 0.0f);
    EXPECT_FALSE(m_app.getAutoMode()) << "no fast play left behind";
    EXPECT_EQ(values[1], 0);

    // Not carried into a scripted or never-settled battle, nor without the
    // first value.
    for (const std::uint32_t flags : {0x200u, 0x200000u, 0x400000u}) {
        m_battle->autoMode = 0;
        values[1] = 1;
        m_battle->encounts[0].groupFlags = flags;
        m_battle->retryPending = 1;
        m_battle->waveIndex = 1;
        m_battle->nextBattle(true);
        EXPECT_EQ(m_battle->autoMode, 0) << std::hex << flags;
    }
    m_battle->encounts[0].groupFlags = 0;
    values[0] = 0;
    m_battle->waveIndex = 1;
    m_battle->nextBattle(true);
    EXPECT_EQ(m_battle->autoMode, 0);
    values[0] = 0;
    values[1] = 0;
    m_battle->retryPending = 0;
}

TEST_F(BattleWaves, EightMonstersSummonsAndMusic) {
    encounter({7});
    m_battle->setupBattle(0, 0);
    std::vector<std::uint16_t> eight;
    for (std::uint16_t id = 2600; id < 2608; ++id) {
        eight.push_back(id);
    }
    EXPECT_EQ(enemyIds(), eight);
    m_battle->finishBattle();

    // Two summoners share one counter from 2800, which a failed row
    // advances too; the summons wait unseen with their summoner.
    m_app.setWork(0, 0);
    m_sink.clear();
    encounter({6});
    m_battle->setupBattle(0, 0);
    std::vector<std::uint16_t> summons;
    for (const BattleCharWork* c : m_battle->summonChars) {
        summons.push_back(c->getCharId());
        EXPECT_TRUE(c->chara->hasFlags(CharWork::kFlagInactive));
        EXPECT_NE(c->aiWork->summoner, nullptr);
    }
    EXPECT_EQ(summons, (std::vector<std::uint16_t>{2800, 2802, 2803, 2805}));
    EXPECT_EQ(m_battle->summonChars[1]->aiWork->summonMask, 4u);
    EXPECT_TRUE(logged(2, "召喚用魔獣を作成(2801:mons_none) \r\n"));
    // The music: id 1 asks the map's "BattleBgm", which leaves it in work 0.
    EXPECT_EQ(m_battle->normalBgm, 321u);
    EXPECT_EQ(m_battle->pinchBgm, 9u);
    EXPECT_TRUE(logged(2, "BGM:field("));
    m_battle->finishBattle();

    // Flag 1030: no battle music at all.
    m_app.setFlag(1030);
    encounter({6});
    m_battle->setupBattle(0, 0);
    EXPECT_EQ(m_battle->normalBgm, 0u);
    EXPECT_EQ(m_battle->pinchBgm, 0u);
    m_app.resetFlag(1030);
}

TEST_F(BattleWaves, SummonIdsStopBeforeTheTemporaryCharacters) {
    encounter({6});
    m_battle->setupBattle(0, 0);
    // 60 summoners of three rows each would reach 2980.
    BattleCharWork* caller = enemy(0);
    ASSERT_NE(caller, nullptr);
    for (int n = 0; n < 120; ++n) {
        SummonEntry* row = new SummonEntry(*caller->aiWork->summonRows[0]);
        ASSERT_TRUE(caller->aiWork->summonRows.pushBack(row) == Zizuz::ZE_RESULT_NO_ERROR);
    }
    m_sink.clear();
    m_battle->createSummonMonsters();
    std::uint16_t highest = 0;
    for (const BattleCharWork* c : m_battle->summonChars) {
        highest = std::max(highest, c->getCharId());
    }
    EXPECT_LE(highest, 2919u);
    EXPECT_GE(highest, 2900u);
    EXPECT_TRUE(logged(1, "summon ids end at 2919"));
}

// First AT values on fighters of chosen speeds: the party slow (SPD 10,
// ATs 30 to 50), the monsters quick (SPD 100, 3 to 9).
class StartAt : public PlainBattle {
protected:
    void SetUp() override {
        PlainBattle::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        for (BattleCharWork* c : m_battle->chars) {
            c->status.spd = c->isEnemy() ? 100 : 10;
        }
    }
    std::int32_t at(const BattleCharWork* c) const { return m_battle->atManager->getDelay(c, false); }
    std::vector<std::int32_t> values() const {
        std::vector<std::int32_t> out;
        for (const BattleCharWork* c : m_battle->chars) {
            out.push_back(at(c));
        }
        return out;
    }
};

TEST_F(StartAt, EveryKindOnASeededStream) {
    struct Case {
        std::uint32_t kind;
        const char* line;
        std::uint32_t counter;  // 0: none raised
    };
    const Case cases[] = {{0, "│エンカウント：通常\n", 0},           {1, "│エンカウント：先制\n", 6},
                          {2, "│エンカウント：優勢攻撃\n", 7},       {3, "│エンカウント：奇襲攻撃\n", 8},
                          {4, "│エンカウント：バックアタック\n", 9}, {5, "│エンカウント：スクランブルレイド\n", 0}};
    for (const Case& c : cases) {
        for (std::uint32_t k = 6; k <= 9; ++k) {
            m_battle->battleRecords[k] = 0;
        }
        setRandomCounter(900 + c.kind);
        m_sink.clear();
        m_battle->setStartAt(c.kind, false);
        EXPECT_TRUE(logged(2, "┌ 戦闘開始時AT ────────────────\n")) << c.kind;
        EXPECT_TRUE(logged(2, c.line)) << c.kind;
        EXPECT_TRUE(logged(2, "└───────────────────────\n")) << c.kind;
        for (std::uint32_t k = 6; k <= 9; ++k) {
            EXPECT_EQ(m_battle->battleRecords[k], k == c.counter ? 1u : 0u) << c.kind << " counter " << k;
        }
        std::int32_t partyMin = 999;
        std::int32_t partyMax = 0;
        std::int32_t enemyMin = 999;
        std::int32_t enemyMax = 0;
        for (const BattleCharWork* f : m_battle->chars) {
            const std::int32_t v = at(f);
            ASSERT_GE(v, 0) << c.kind;
            (f->isEnemy() ? enemyMin : partyMin) = std::min(f->isEnemy() ? enemyMin : partyMin, v);
            (f->isEnemy() ? enemyMax : partyMax) = std::max(f->isEnemy() ? enemyMax : partyMax, v);
        }
        std::vector<std::int32_t> sorted = values();
        std::sort(sorted.begin(), sorted.end());
        if (c.kind != 4) {
            EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "spread apart: " << c.kind;
        }
        if (c.kind >= 1 && c.kind <= 3) {
            // The monsters no earlier than just after the quickest member.
            EXPECT_GT(enemyMin, partyMin) << c.kind;
            EXPECT_TRUE(logged(0, "│魔獣の行動順補正 2600:mons_a -> AT:")) << c.kind;
        } else if (c.kind == 4) {
            // Twice the second roll (50 to 90 for the party) on all but the
            // spared one: the monsters first.
            EXPECT_LT(enemyMax, partyMin) << c.kind;
            EXPECT_GE(partyMax, 30 + 100) << c.kind;
        } else {
            // Nothing added: the quick monsters first.
            EXPECT_LT(enemyMax, partyMin) << c.kind;
            EXPECT_LE(partyMax, (c.kind == 5 ? 50 : 40) + 5) << c.kind;
        }
    }
    // A refresh or a battle flag 0x2000000 counts nothing.
    m_battle->setStartAt(1, true);
    EXPECT_EQ(m_battle->battleRecords[6], 0u);
    m_battle->battleFlags |= 0x2000000;
    m_battle->setStartAt(1, false);
    EXPECT_EQ(m_battle->battleRecords[6], 0u);
}

TEST_F(StartAt, TheStrikeAchievementAtThreeHundred) {
    GameAppTest::StoreFixture store;
    m_battle->battleRecords[6] = 150;
    m_battle->battleRecords[7] = 100;
    m_battle->battleRecords[8] = 49;
    m_battle->battleFlags |= 0x2000000;
    m_battle->setStartAt(0, false);
    EXPECT_FALSE(m_app.isTrophyReported(21)) << "299 strikes";
    m_battle->battleRecords[8] = 50;
    m_battle->setStartAt(0, true);
    EXPECT_FALSE(m_app.isTrophyReported(21)) << "not on a refresh";
    m_battle->setStartAt(0, false);
    EXPECT_TRUE(m_app.isTrophyReported(21)) << "300, even with flag 0x2000000";
}

// Placement on the arena: the wall across z from -3 to 3 at x 5, the hole
// at (8, 0), the step at x -6 to -4.
TEST_F(BattleWaves, EnemiesTakeTheirPatternSlots) {
    m_field->m_enemyPlacement = Vector3(0.0f, 0.0f, 0.0f);
    m_field->m_enemyFacing = 0.0f;
    m_field->m_approachDirection = Vector3(0.0f, 0.0f, 1.0f);
    // Three: (0, 0), (-3, -1), (3, -2), each 2 back and within half a unit.
    struct Slot {
        float x, z;
    };
    const std::vector<Slot> odd = {{0, 0}, {-3, -1}, {3, -2}};
    const std::vector<Slot> even = {{-1, -1}, {3, -2}, {2, -5}, {-3, -3}};
    for (const auto& [set, slots] : {std::pair<std::int32_t, std::vector<Slot>>{0, odd}, {8, even}}) {
        encounter({set});
        m_battle->setupBattle(0, 0);
        ASSERT_EQ(enemyCount(), slots.size());
        for (std::uint32_t i = 0; i < slots.size(); ++i) {
            const Vector3 p = enemy(i)->getPosition();
            // The stand-place search may step a little aside.
            EXPECT_NEAR(p.getX(), slots[i].x, 1.1f) << set << " " << i;
            EXPECT_NEAR(p.getZ(), slots[i].z - 2.0f, 1.1f) << set << " " << i;
        }
        m_battle->finishBattle();
    }
}

TEST_F(BattleWaves, TheStandPlaceSearch) {
    encounter({0});
    m_battle->setupBattle(0, 0);
    BattleCharWork* c = enemy(0);
    ASSERT_NE(c, nullptr);
    BattleMap& map = m_battle->battleMap;
    map.clearCells();
    // Ring 0: a free, reachable place keeps x and z and goes onto the step.
    c->chara->setPosition(Vector3(-5.2f, 1.0f, 0.2f));
    ASSERT_TRUE(m_battle->findStandPlace(c));
    EXPECT_FLOAT_EQ(c->getPosition().getX(), -5.2f);
    EXPECT_FLOAT_EQ(c->getPosition().getZ(), 0.2f);
    EXPECT_NEAR(c->getPosition().getY(), kStepTop, 1e-3f);
    GridCell cell;
    ASSERT_TRUE(map.cellOf(c->getPosition(), false, cell));
    EXPECT_EQ(map.stateAt(cell.column, cell.row), BattleMap::kOccupied);

    // In the wall: moved out to where the body touches nothing.
    c->chara->setPosition(Vector3(kWallX, 0.0f, 0.0f));
    m_sink.clear();
    ASSERT_TRUE(m_battle->findStandPlace(c));
    EXPECT_GT(std::fabs(c->getPosition().getX() - kWallX), c->getRadius());
    EXPECT_FALSE(m_app.sphereContactTest(nullptr, c->getPosition(), c->getRadius(), BattleMap::kBlockingMask));
    EXPECT_TRUE(logged(2, "立てる場所見つけた(mons_a)(id:2600) 座標("));

    // Nowhere to stand: the line, unless the fighter is placed quietly.
    for (std::int32_t j = 0; j < BattleMap::kCells; ++j) {
        for (std::int32_t i = 0; i < BattleMap::kCells; ++i) {
            map.setCellState(i, j, BattleMap::kOccupied);
        }
    }
    const Vector3 before = c->getPosition();
    m_sink.clear();
    EXPECT_FALSE(m_battle->findStandPlace(c));
    char line[64];
    std::snprintf(line, sizeof line, "立てる場所がない！ mons_a (%f) \r\n", static_cast<double>(c->getRadius()));
    EXPECT_TRUE(logged(1, line));
    EXPECT_EQ(c->getPosition().getX(), before.getX());
    c->stateFlags |= 0x2000000;
    m_sink.clear();
    EXPECT_FALSE(m_battle->findStandPlace(c));
    EXPECT_FALSE(logged(1, "立てる場所がない！"));
}

TEST_F(BattleWaves, BackAttackQuartersAndANinthEnemy) {
    m_field->m_enemyPlacement = Vector3(0.0f, 0.0f, 0.0f);
    m_field->m_enemyFacing = 0.0f;
    m_field->m_approachDirection = Vector3(0.0f, 0.0f, 1.0f);
    encounter({0});
    m_battle->setupBattle(4, 0);
    // The party one unit round the centre at quarter turns before the search
    // spreads it: within a few cells of the centre, apart from each other.
    for (BattleCharWork* member : m_battle->activeParty) {
        const Vector3 p = member->getPosition();
        EXPECT_LT(std::sqrt(p.getX() * p.getX() + p.getZ() * p.getZ()), 3.0f) << member->getCharId();
    }
    // Enemies on their rings of 4 and more, half a turn and more apart,
    // each turned to the centre; where each stands and how it faces is its
    // field character's home from then on.
    for (std::uint32_t i = 0; i < enemyCount(); ++i) {
        const CharWork* model = enemy(i)->chara;
        const Vector3 p = model->getPosition();
        EXPECT_GT(std::sqrt(p.getX() * p.getX() + p.getZ() * p.getZ()), 2.5f) << i;
        float home[3] = {};
        model->getHomePosition(home);
        EXPECT_EQ(home[0], p.getX()) << i;
        EXPECT_EQ(home[2], p.getZ()) << i;
        EXPECT_NE(model->getRotation().getY(), 0.0f) << i << " turned to the centre";
        EXPECT_EQ(model->m_spawnRotation.getY(), model->getRotation().getY()) << i << " the home facing";
    }
    m_battle->finishBattle();

    // A ninth enemy has no pattern slot: it is searched a place from the
    // centre, with one line.
    encounter({7, 0});
    m_battle->setupBattle(0, 0);
    BattleCharWork* extra = m_battle->spawnChar(2620, "mons_a", std::array<float, 4>{0, 0, 0, 0}.data(), 0.0f, -1,
                                                nullptr, 1.0f);
    ASSERT_NE(extra, nullptr);
    m_sink.clear();
    m_battle->placeCharacters(0, false);
    EXPECT_TRUE(logged(1, "BattleProc::placeEnemies: 9 enemies, the patterns hold 8\n"));
    EXPECT_LT(extra->getPosition().getX(), 9999.0f) << "placed";
    GridCell cell;
    EXPECT_TRUE(m_battle->battleMap.cellOf(extra->getPosition(), false, cell));
}

// A wave starts without the last one's queued script blows and its blocks
// of the support swap and the dead task.
TEST_F(BattleWaves, AWaveStartsWithoutTheLastOnesQueuedBlowsAndBlocks) {
    encounter({0, 5});
    m_battle->setupBattle(0, 0);
    ASSERT_NE(m_battle->requestQueue, nullptr);
    m_battle->queueRequest(2, m_battle->partyChars[0], enemy(0));
    m_battle->battleFlags2 = 0x3;
    m_battle->nextBattle(false);
    EXPECT_EQ(m_battle->waveIndex, 1);
    EXPECT_EQ(m_battle->requestQueue->count(), 0u) << "its target was the last wave's monster";
    EXPECT_EQ(m_battle->battleFlags2, 0u);
}

}  // namespace
