// A dungeon floor entered on a real field: the floor's monster points become
// field monsters of their status rows with their defeat flags, strength and
// homes; on the layer's hills map the monsters stand on the map's markers at
// the layer's level and the start, goal and box markers choose where the
// boxes are registered.
#include <bit>
#include <cstring>
#include <set>
#include <string>

#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/tables/status_table.h"
#include "tests/game/field/field_dungeon_fixture.h"

namespace {

constexpr const char* kNoNames = R"( s "" u8 0 s "" u8 0 s "" u8 0 s "" u8 0 s "" u8 0 s "" u8 0)";

// A monster row: selection mask, type, level offset and two names.
std::string monsRow(const char* mask, int type, int levelOffset, const char* first, const char* second) {
    return std::string("InfinityMons u32 ") + mask + " u8 " + std::to_string(type) + " u16 0 u16 0 u8 " +
           std::to_string(levelOffset) + " u8 0 u16 1 s \"" + first + "\" u8 100 s \"" + second + "\" u8 0" + kNoNames +
           "\n";
}

// Layer 1, first half: a wolf (class 1), a rare beast (class 2, rare row),
// a brute (class 3) and a name without a status row (class 1, index 1).
// The hills map "d8104" of layer 1: the hills bits 0x10000 with layer 1's
// 0x2000000; the hills rows are taken as layer 0, floor 4.
const std::string kTable = monsRow("0x201", 0, 0, "m_wolf", "") + monsRow("0x201", 3, 0, "m_rare", "") +
                           monsRow("0x201", 7, 0, "m_brute", "") + monsRow("0x201", 1, 0, "m_none", "") +
                           monsRow("0x2010101", 0, 3, "m_wolf", "m_bat") +
                           "InfinityHills s \"d8104\" i32 0x10000 i32 3 i32 1 i32 2 i32 0 f32 1 f32 2 f32 3 f32 0\n"
                           "InfinityDefine i32 164 f32 20.7\n";

class DungeonFloor : public FieldTest::DungeonField {
protected:
    std::string dungeonTable() const override { return kTable; }
    void writeFiles() override {
        const auto monster = [](const char* name, const char* flags) {
            TblTool::Row row = TblTool::schemaRow(
                "status", {{"name", S(name)}, {"text2", S("MD_KIT")}, {"text3", S("mons_ani")},
                           {"text4", S(name)}, {"flags", S(flags)}, {"chrId", N{0xFFFF}}, {"param0", 2.0},
                           {"param1", 1.2}, {"param2", 0.7}, {"param4", 3.0}, {"scaleA", 1.0}, {"scaleB", 1.0}});
            return row;
        };
        m_monsterRows = {monster("m_wolf", "M"), monster("m_rare", "MI"), monster("m_brute", "M"),
                         monster("m_bat", "M")};
        DungeonField::writeFiles();
        writeScript("scripts/ani/dat/mons_ani.dat",
                    ".script mons_ani\n.function \"InitFieldMonster\" @i\ni:\n  set_work 210 [ work:210 1 + ]\n"
                    "  return\n");
        // The dungeon script: each hook counts its runs in a work of its own.
        writeScript("scripts/scena/dat/infsys.dat",
                    ".script infsys\n.function \"PreInit\" @p\n.function \"Init\" @i\n.function \"Reinit\" @r\n"
                    ".function \"EV_ElvEntrCome\" @e\n"
                    "p:\n  set_work 220 [ work:220 1 + ]\n  return\n"
                    "i:\n  set_work 221 [ work:221 1 + ]\n  return\n"
                    "r:\n  set_work 222 [ work:222 1 + ]\n  return\n"
                    "e:\n  set_work 223 [ work:223 1 + ]\n  return\n");
    }
    static MazeMonsterPlacement point(std::uint8_t monsterClass, std::uint8_t index, float x, float z) {
        MazeMonsterPlacement p;
        p.group = monsterClass;
        p.entry = index;
        p.x = x;
        p.y = 0.5f;
        p.z = z;
        p.yaw = 1.0f;
        p.anchorX = x + 1.0f;
        p.anchorY = 0.25f;
        p.anchorZ = z;
        p.anchorYaw = 2.0f;
        return p;
    }
    ObjectWork* marker(const char* name, float x, float z, float angle = 0.0f) {
        ObjectWork* object = addMapObject(name);
        if (object != nullptr) {
            const float position[3] = {x, 0.0f, z};
            const float rotation[3] = {0.0f, angle, 0.0f};
            const float one[3] = {1.0f, 1.0f, 1.0f};
            object->setPlacement(position, rotation, one);
            m_field->forgetCollectedMapObjects();
        }
        return object;
    }
    static bool shown(const ObjectWork* object) {
        return (object->getFlags() & 0x7u) == 0x3u;
    }
    static bool hidden(const ObjectWork* object) { return (object->getFlags() & 0x7u) == 0x4u; }
};

TEST_F(DungeonFloor, EveryMonsterPointOfAGeneratedFloorBecomesAFieldMonster) {
    MazeFloor& floor = maker().layers[1].floors[3];
    floor.initGrid(&maker(), 1, 3, 4, 4, false);
    // A cell of a joined group-19 piece (the monster house) at height 2 with
    // the chip's anchor 0.75 above it.
    MazeChip& house = maker().chips[90];
    house.group = 19;
    house.anchor.y = 0.75f;
    MazeCell* houseCell = floor.cellAt(1, 1);
    ASSERT_NE(houseCell, nullptr);
    houseCell->chip = &house;
    houseCell->groupOwner = houseCell;
    houseCell->y = 2.0f;
    const MazeMonsterPlacement points[] = {point(1, 0, 0.0f, 0.0f), point(1, 0, 3.0f, 0.0f), point(2, 0, 6.0f, 0.0f),
                                           point(3, 0, 9.0f, 0.0f), point(1, 1, 12.0f, 0.0f), point(1, 0, 15.0f, 0.0f)};
    for (const MazeMonsterPlacement& p : points) {
        ASSERT_EQ(floor.monsters.pushBack(p), Zizuz::ZE_RESULT_NO_ERROR);
    }
    floor.monsters[1].cell = houseCell;
    // The fourth monster made (id 2003) was beaten before.
    m_app.setFlag(32832 + 3);
    m_app.setCurrentMapName("i1003");
    m_sink.clear();
    maker().placeFloorMonsters(1, 3, 0);

    // 32416 + 320 x layer 1 + 32 x floor 3 = 32832 for the first.
    const struct {
        std::uint16_t id;
        const char* name;
        std::uint16_t battleSet;
        std::uint32_t marks;
        float wander;
        bool defeated;
    } cases[] = {
        {2000, "m_wolf", 1, 0, 25.0f, false},
        {2001, "m_wolf", 1, 0x4000000, 25.0f, false},  // in the monster house
        {2002, "m_rare", 2, 0x8000000, 0.0f, false},   // a rare row is always strong
        {2003, "m_brute", 3, 0x8000000, 0.0f, true},   // class 3 is strong
        {2004, "m_wolf", 1, 0, 25.0f, false},          // after the row without a status row
    };
    for (const auto& c : cases) {
        CharWork* monster = m_field->findChara(c.id);
        ASSERT_NE(monster, nullptr) << c.id;
        EXPECT_STREQ(monster->m_creation.monsterId, c.name) << c.id;
        EXPECT_EQ(monster->m_creation.resetFlag, 32832 + c.id - 2000) << c.id;
        EXPECT_EQ(monster->m_battleEntries[0].battleSet, c.battleSet) << c.id;
        EXPECT_EQ(monster->m_battleEntries[0].monsterSet, 0) << c.id;
        EXPECT_EQ(monster->m_charFlags2 & 0xC000000u, c.marks) << c.id;
        EXPECT_FLOAT_EQ(monster->m_creation.behaviour[0], c.wander) << c.id;
        EXPECT_FLOAT_EQ(monster->m_creation.behaviour[1], 50.0f) << c.id;
        EXPECT_EQ((monster->m_charFlags2 & 0x80000002u) == 0x80000002u, c.defeated) << c.id;
        EXPECT_EQ(monster->hasFlags(0x40) && monster->hasFlags(0x20), c.defeated) << c.id;
        EXPECT_EQ(monster->m_charFlags2 & 0x4u, 0x4u) << "a field monster";
        EXPECT_FLOAT_EQ(monster->m_creation.sizeFactor, 1.0f) << "a size range of 1.0 draws nothing";
        EXPECT_FLOAT_EQ(monster->getScale().getY(), 2.0f);
    }
    EXPECT_EQ(m_field->findChara(2005), nullptr);
    EXPECT_TRUE(m_sink.contains(6, "invalid monster id: [m_none]\n"));
    EXPECT_EQ(m_app.getWork(210), 5) << "InitFieldMonster ran for each";

    // The homes of the made monsters; on a cell the height is the cell's
    // plus the chip's anchor.
    ASSERT_EQ(maker().floorCharas.count(), 5u);
    EXPECT_EQ(maker().floorCharas[0].chara, m_field->findChara(2000));
    EXPECT_FLOAT_EQ(maker().floorCharas[0].position[0], 1.0f);
    EXPECT_FLOAT_EQ(maker().floorCharas[0].position[1], 0.25f);
    EXPECT_FLOAT_EQ(maker().floorCharas[1].position[1], 2.75f);
    EXPECT_EQ(maker().floorCharas[1].value, std::bit_cast<std::uint32_t>(2.0f));
}

TEST_F(DungeonFloor, PlacementStopsAtAPointWithoutAnEntryAndRefusesATakenId) {
    MazeFloor& floor = maker().layers[1].floors[2];
    for (const MazeMonsterPlacement& p : {point(1, 0, 0.0f, 0.0f), point(1, 7, 3.0f, 0.0f), point(1, 0, 6.0f, 0.0f)}) {
        ASSERT_EQ(floor.monsters.pushBack(p), Zizuz::ZE_RESULT_NO_ERROR);
    }
    m_app.setCurrentMapName("i1002");
    // A character already standing under the first monster's id.
    ASSERT_NE(m_field->createChara("MD_KIT", "", 2000, Zizuz::Math::Vector3(), Zizuz::Math::Vector3(),
                                   Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f), 0.4f, 1.6f, 0, 1, 3, 8, true, 0, false),
              nullptr);
    m_sink.clear();
    maker().placeFloorMonsters(1, 2, 0);
    EXPECT_TRUE(m_sink.contains(1, "overlapped monster id: [m_wolf]\n"));
    EXPECT_TRUE(m_sink.contains(6, "t_infinity: not defined monster!!! layer[1]\n"));
    EXPECT_EQ(m_field->findChara(2001), nullptr) << "nothing after the point without an entry";
    EXPECT_EQ(maker().floorCharas.count(), 0u);
}

TEST_F(DungeonFloor, TheHillsMapsMonstersStandOnItsMarkersAtTheLayersLevel) {
    ObjectWork* first[] = {marker("cmons_a", 10.0f, 0.0f, 0.5f), marker("cmons_b", 12.0f, 0.0f, 0.5f)};
    ObjectWork* others[] = {marker("mons_a", -10.0f, 2.0f, 1.5f), marker("mons_b", -12.0f, 4.0f, 1.5f),
                            marker("mons_c", -14.0f, 6.0f, 1.5f)};
    marker("gate_mons", 30.0f, 30.0f);
    MazeFloor& hills = maker().layers[1].floors[4];
    for (int n = 0; n < 3; ++n) {
        ASSERT_EQ(hills.monsters.pushBack(point(1, 0, 0.0f, 20.0f + 2.0f * static_cast<float>(n))),
                  Zizuz::ZE_RESULT_NO_ERROR);
    }
    m_app.setCurrentMapName("d8104");
    RandMgr& stream = run().streams[23 + 1];
    stream.seed(777);
    maker().placeFloorMonsters(1, 4, 0);

    // Level 20 (define 164, truncated) + the row's offset 3 for both names.
    const StatusTable* status = m_app.getTables().status;
    EXPECT_EQ(status->findByName("m_wolf")->counter, 23);
    EXPECT_EQ(status->findByName("m_bat")->counter, 23);
    std::set<std::string> places;
    for (std::uint16_t id = 2000; id < 2003; ++id) {
        CharWork* monster = m_field->findChara(id);
        ASSERT_NE(monster, nullptr) << id;
        EXPECT_EQ(monster->m_creation.resetFlag, 32416 + 320 + 4 * 32 + id - 2000);
        places.insert(std::to_string(monster->getPosition().getX()) + "/" + std::to_string(monster->getPosition().getZ()));
    }
    const float x0 = m_field->findChara(2000)->getPosition().getX();
    EXPECT_TRUE(x0 == 10.0f || x0 == 12.0f) << "the first monster on a cmons marker";
    EXPECT_NEAR(m_field->findChara(2000)->getRotation().getY(), 0.5f, 1e-5f);
    EXPECT_EQ(places.size(), 3u) << "every monster on its own marker";
    for (ObjectWork* object : {first[0], first[1], others[0], others[1], others[2]}) {
        EXPECT_TRUE(hidden(object)) << object->getName();
    }
    EXPECT_EQ(maker().floorCharas.count(), 0u) << "the hills map keeps no homes";

    // Entered again from the stream's seed: the same markers.
    const std::set<std::string> before = places;
    for (std::uint16_t id = 2000; id < 2003; ++id) {
        m_field->releaseCharacter(id);
    }
    stream.seed(777);
    maker().placeFloorMonsters(1, 4, 0);
    places.clear();
    for (std::uint16_t id = 2000; id < 2003; ++id) {
        ASSERT_NE(m_field->findChara(id), nullptr);
        places.insert(std::to_string(m_field->findChara(id)->getPosition().getX()) + "/" +
                      std::to_string(m_field->findChara(id)->getPosition().getZ()));
    }
    EXPECT_EQ(places, before);
}

TEST_F(DungeonFloor, TooFewHillsMarkersAreLoggedAndThePointsBeyondKeepTheirPlaces) {
    marker("cmons_a", 10.0f, 0.0f);
    marker("mons_a", -10.0f, 2.0f);
    MazeFloor& hills = maker().layers[1].floors[4];
    for (int n = 0; n < 4; ++n) {
        ASSERT_EQ(hills.monsters.pushBack(point(1, 0, 20.0f + 3.0f * static_cast<float>(n), 20.0f)),
                  Zizuz::ZE_RESULT_NO_ERROR);
    }
    m_app.setCurrentMapName("d8104");
    m_sink.clear();
    maker().placeFloorMonsters(1, 4, 0);
    EXPECT_TRUE(m_sink.contains(6, "t_infinity: OPSの魔獣ポイント数がテーブルの魔獣配置数より少ない\n"));
    const float expected[] = {10.0f, -10.0f, 26.0f, 29.0f};
    for (std::uint16_t n = 0; n < 4; ++n) {
        ASSERT_NE(m_field->findChara(static_cast<std::uint16_t>(2000 + n)), nullptr) << n;
        EXPECT_FLOAT_EQ(m_field->findChara(static_cast<std::uint16_t>(2000 + n))->getPosition().getX(), expected[n]) << n;
    }
}

TEST_F(DungeonFloor, TheHillsMarkersChooseTheStartTheGoalAndTheBoxes) {
    // Two start positions with their heal objects and start boxes, two goals
    // with their goal boxes, two loose goal boxes and three loose boxes.
    ObjectWork* starts[] = {marker("start_0", 0, 0), marker("start_1", 2, 0)};
    ObjectWork* heals[] = {marker("HealObj_0", 0, 2), marker("HealObj_1", 2, 2)};
    ObjectWork* startBoxes[] = {marker("tbox_s0", 0, 4), marker("tbox_s1", 2, 4)};
    ObjectWork* goals[] = {marker("goal_0", 4, 0), marker("goal_1", 6, 0)};
    ObjectWork* goalBoxes[] = {marker("gbox_g0", 4, 4), marker("gbox_g1", 6, 4)};
    ObjectWork* looseGoal[] = {marker("gbox_a", 8, 0), marker("gbox_b", 8, 2)};
    ObjectWork* loose[] = {marker("tbox_a", 10, 0), marker("tbox_b", 10, 2), marker("tbox_c", 10, 4)};
    MazeFloor& hills = maker().layers[1].floors[4];
    maker().boxes.reset();
    for (const std::uint8_t kind : {1, 3, 0, 3, 1}) {
        MazeTboxPlacement box;
        box.boxId = static_cast<std::int16_t>(createTbox(maker(), kind, 1, 0, 4));
        maker().boxItems[box.boxId] = static_cast<std::uint16_t>(600 + box.boxId);
        ASSERT_EQ(hills.treasures.pushBack(box), Zizuz::ZE_RESULT_NO_ERROR);
    }
    m_app.setCurrentMapName("d8104");
    run().streams[23 + 1].seed(4242);
    maker().placeFloorBoxes(1, 4);

    const int chosenStart = shown(starts[0]) ? 0 : 1;
    EXPECT_TRUE(shown(starts[chosenStart]) && hidden(starts[1 - chosenStart]));
    EXPECT_TRUE(shown(heals[chosenStart]) && hidden(heals[1 - chosenStart]));
    EXPECT_TRUE(hidden(startBoxes[chosenStart]) && shown(startBoxes[1 - chosenStart]));
    const int chosenGoal = shown(goals[0]) ? 0 : 1;
    EXPECT_TRUE(shown(goals[chosenGoal]) && hidden(goals[1 - chosenGoal]));
    EXPECT_TRUE(hidden(goalBoxes[chosenGoal]) && shown(goalBoxes[1 - chosenGoal]));
    // The first ordinary box on the other start's box marker, the first goal
    // box on the other goal's.
    EXPECT_STREQ(hills.treasures[0].name.text(), startBoxes[1 - chosenStart]->getName());
    EXPECT_STREQ(hills.treasures[1].name.text(), goalBoxes[1 - chosenGoal]->getName());
    // One loose goal marker drawn for the second goal box, two loose markers
    // for the other ordinary boxes; the rest hidden.
    const int goalShown = shown(looseGoal[0]) + shown(looseGoal[1]);
    EXPECT_EQ(goalShown, 1);
    EXPECT_STREQ(hills.treasures[3].name.text(), looseGoal[shown(looseGoal[0]) ? 0 : 1]->getName());
    int looseShown = 0;
    for (ObjectWork* object : loose) {
        looseShown += shown(object) ? 1 : 0;
        EXPECT_TRUE(shown(object) || hidden(object));
    }
    EXPECT_EQ(looseShown, 2);
    EXPECT_NE(std::strcmp(hills.treasures[2].name.text(), hills.treasures[4].name.text()), 0);
    for (const std::uint32_t n : {2u, 4u}) {
        const char* name = hills.treasures[n].name.text();
        EXPECT_EQ(std::strncmp(name, "tbox_", 5), 0) << name;
        EXPECT_TRUE(shown(m_field->findMapObject(name))) << name;
    }
    // Every box registered under its marker with its flag and item.
    ASSERT_EQ(m_field->getTreasureCount(), 5u);
    for (std::uint32_t n = 0; n < 5; ++n) {
        const TreasureBoxRecord* record = m_field->getTreasureRecord(n);
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->object->getName(), hills.treasures[n].name.text());
        EXPECT_EQ(record->object->m_openedFlag, 34976 + 2 * ((10 + 4) * 16 + static_cast<int>(n)));
        EXPECT_EQ(record->itemId, 600 + static_cast<int>(n));
    }
}

TEST_F(DungeonFloor, TheMapSetUpHooksPopulateTheFloorAndRunTheDungeonScript) {
    Infinity& mode = *m_app.getInfinity();
    run().layer = 1;
    run().floor = 3;
    run().half = 0;
    ASSERT_EQ(maker().layers[1].floors[3].monsters.pushBack(point(1, 0, 0.0f, 0.0f)), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(maker().layers[1].floors[4].monsters.pushBack(point(1, 0, 6.0f, 6.0f)), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(maker().layers[1].floors[4].monsters.pushBack(point(1, 0, 9.0f, 6.0f)), Zizuz::ZE_RESULT_NO_ERROR);
    const auto reset = [this] {
        for (std::uint32_t work = 220; work < 224; ++work) {
            m_app.setWork(work, 0);
        }
        for (std::uint16_t id = 2000; id < 2003; ++id) {
            m_field->releaseCharacter(id);
        }
        for (std::int32_t& id : run().stopperIds) {
            id = 7;
        }
    };

    // Outside the run's maps the hooks leave everything alone.
    reset();
    m_app.setCurrentMapName("m0100");
    mode.onPreInit();
    mode.onInit();
    EXPECT_EQ(m_app.getWork(220) + m_app.getWork(221), 0);
    EXPECT_EQ(m_field->findChara(2000), nullptr);

    // A floor map: the stoppers forgotten, the floor's monster made, the
    // dungeon script's hooks run.
    reset();
    m_app.setCurrentMapName("i1003");
    mode.onPreInit();
    mode.onInit();
    mode.onReinit();
    EXPECT_EQ(run().stopperIds[0], -1);
    EXPECT_EQ(run().stopperIds[4], -1);
    EXPECT_EQ(m_app.getWork(220), 1);
    EXPECT_EQ(m_app.getWork(221), 1);
    EXPECT_EQ(m_app.getWork(222), 1);
    ASSERT_NE(m_field->findChara(2000), nullptr);
    EXPECT_EQ(m_field->findChara(2001), nullptr);
    EXPECT_EQ(m_field->findChara(2000)->m_creation.resetFlag, 32832);

    // The hills map keeps its stoppers and stands for floor 4, whatever the
    // run's floor says; its stream starts from its seed each time.
    reset();
    m_app.setCurrentMapName("d8104");
    run().floor = 7;
    RandMgr& stream = run().streams[23 + 1];
    stream.seed(321);
    (void)stream.next();
    mode.onPreInit();
    mode.onInit();
    EXPECT_EQ(run().stopperIds[0], 7);
    ASSERT_NE(m_field->findChara(2001), nullptr) << "floor 4's two monsters";
    EXPECT_EQ(m_field->findChara(2000)->m_creation.resetFlag, 32416 + 320 + 4 * 32);
    EXPECT_EQ(m_app.getWork(221), 1);

    // A pending lift ride starts its arrival event on the first thread and
    // leaves the flag for the event; with an event running it is dropped.
    m_app.setCurrentMapName("i1003");
    run().arrivedByLift = 1;
    m_app.setFlag(29258);
    m_sink.clear();
    mode.onReinit();
    EXPECT_TRUE(m_sink.contains(2, "execute( null, 0, EV_ElvEntrCome)\n"));
    EXPECT_TRUE(m_field->getFieldThread(0).isRunning());
    EXPECT_TRUE(m_app.checkFlag(29258));
    mode.onReinit();
    EXPECT_FALSE(m_app.checkFlag(29258)) << "the event thread still runs";
}

TEST_F(DungeonFloor, WhileAMapLoadsWithNoOnePlacedThePartysFirstMemberWalksAlone) {
    // The run's start pending on a reload of the gate: the field has no
    // player yet, work 91 keeps whoever leads.
    m_app.clearParty(false);
    ASSERT_TRUE(m_app.addPartyMember(3));
    ASSERT_TRUE(m_app.addPartyMember(4));
    m_app.startOnePersonMode(true);
    m_field->setPlayerChr(0xFFFF);
    m_app.setWork(91, 0xFFFF);
    m_sink.clear();
    infinity().applyPlayerSetting(false);
    ASSERT_EQ(m_app.getPartyList().m_count, 1u);
    EXPECT_EQ(m_app.getPartyList().at(0), 3);
    EXPECT_FALSE(m_sink.contains(1, "FC_InfPlayerSetting: no character to walk\n"));
}

TEST_F(DungeonFloor, BeforeTheFirstLayerAFloorMapHasNoTextAndDoesNotLoad) {
    run().layer = -1;
    m_app.setCurrentMapName("i0001");
    const char* text = nullptr;
    std::uint32_t length = 0;
    EXPECT_TRUE(m_app.getInfinity()->supplyFloorOps(&text, &length)) << "the mode answers for its floor maps";
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(length, 0u);
    m_sink.clear();
    EXPECT_EQ(m_field->LoadMap(), 0);
    EXPECT_TRUE(m_sink.contains(1, "FieldMap::LoadMap: the dungeon wrote no floor for i0001\n"));
    // Outside its floor maps the mode takes no charge.
    m_app.setCurrentMapName("m0100");
    EXPECT_FALSE(m_app.getInfinity()->supplyFloorOps(&text, &length));
}

}  // namespace

namespace {

float headerFloat(const std::uint8_t* header, std::uint32_t offset) {
    float value = 0.0f;
    std::memcpy(&value, header + offset, sizeof value);
    return value;
}

template <class T>
T headerValue(const std::uint8_t* header, std::uint32_t offset) {
    T value{};
    std::memcpy(&value, header + offset, sizeof value);
    return value;
}

TEST_F(DungeonFloor, AFloorMonstersEncounterFightsItsEntryInItsClassSlot) {
    MazeFloor& floor = maker().layers[1].floors[3];
    for (const MazeMonsterPlacement& p : {point(1, 0, 0.0f, 0.0f), point(2, 0, 3.0f, 0.0f)}) {
        ASSERT_EQ(floor.monsters.pushBack(p), Zizuz::ZE_RESULT_NO_ERROR);
    }
    m_app.setCurrentMapName("i1003");
    maker().placeFloorMonsters(1, 3, 0);
    const CharWork* rare = m_field->findChara(2001);
    ASSERT_NE(rare, nullptr);
    const std::int32_t battleSet = rare->m_battleEntries[0].battleSet;
    const std::int32_t monsterSet = rare->m_battleEntries[0].monsterSet;

    // The class-2 slot: on this map, the set's own position unset, the
    // slot's width and depth, flags 0x400, its values and script.
    EXPECT_EQ(m_field->setBattle(0, battleSet, monsterSet), 97);
    const FieldMap::EncounterSet& set = m_field->m_encounterSets[0];
    EXPECT_STREQ(set.map, "") << "the battle stays on the floor";
    EXPECT_FLOAT_EQ(headerFloat(set.header, 16), -10000.0f);
    EXPECT_FLOAT_EQ(headerFloat(set.header, 28), -10000.0f);
    EXPECT_FLOAT_EQ(headerFloat(set.header, 32), 20.0f);
    EXPECT_FLOAT_EQ(headerFloat(set.header, 36), -1.0f);
    EXPECT_EQ(headerValue<std::uint32_t>(set.header, 44), 0x400u);
    EXPECT_EQ(headerValue<std::uint16_t>(set.header, 48), 2061);
    EXPECT_EQ(headerValue<std::uint16_t>(set.header, 50), 2052);
    EXPECT_EQ(headerValue<std::uint32_t>(set.header, 56), 2u);
    EXPECT_STREQ(reinterpret_cast<const char*>(set.header + 60), "btl0097");
    // The entry's names by their chances: the rare beast (100), not its
    // empty second.
    ASSERT_EQ(set.monsterCount, 1);
    EXPECT_STREQ(set.monsters[0], "m_rare");

    // A class without an entry gives the slot but no monsters: no battle.
    EXPECT_EQ(m_field->setBattle(1, 5, 0), 0xFFFF);
    EXPECT_EQ(m_field->findMonsterSet(2, 9, nullptr), nullptr);
    EXPECT_EQ(m_field->getBattleSet(-1), nullptr);

    // On the hills map of the layer its row's battle position is written.
    m_app.setCurrentMapName("d8104");
    const std::uint8_t* hills = m_field->getBattleSet(3);
    ASSERT_NE(hills, nullptr);
    EXPECT_FLOAT_EQ(headerFloat(hills, 16), 1.0f);
    EXPECT_FLOAT_EQ(headerFloat(hills, 20), 2.0f);
    EXPECT_FLOAT_EQ(headerFloat(hills, 24), 3.0f);
    EXPECT_EQ(headerValue<std::uint32_t>(hills, 44), 0x400u);

    // Outside the mode the map's own script answers again.
    m_app.resetFlag(Infinity::kModeFlag);
    m_app.setCurrentMapName("i1003");
    EXPECT_EQ(m_field->findMonsterSet(battleSet, monsterSet, nullptr), nullptr);
}

}  // namespace
