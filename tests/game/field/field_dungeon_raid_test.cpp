// The scramble raid on a real field: the enemy group drawn from the raid
// floor's candidates with the half's history left out, its chances rolled
// and its shadow replaced in place, the group's strength, the formation of
// either side, the hub's standing figures and the outer map's party level.
#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "game/app/kx3_app.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/monster_table.h"
#include "game/script/chara_refs.h"
#include "game/tables/maze_make_data_table.h"
#include "game/tables/status_table.h"
#include "tests/game/field/field_dungeon_fixture.h"

namespace {

// A group row of layer 0, first half: type 0 (class 1), its weight, its
// rows of minCount members at levelOffset, and up to four members.
std::string raidGroupRow(int weight, int minCount, int levelOffset, std::initializer_list<std::pair<const char*, int>> names) {
    std::string row = "InfinityMons u32 0x101 u8 0 u16 0 u16 0 u8 " + std::to_string(levelOffset) + " u8 " +
                      std::to_string(minCount) + " u16 " + std::to_string(weight);
    int slots = 0;
    for (const auto& [name, chance] : names) {
        row += std::string(" s \"") + name + "\" u8 " + std::to_string(chance);
        ++slots;
    }
    for (; slots < 8; ++slots) {
        row += " s \"\" u8 0";
    }
    return row + "\n";
}

// Group 0 stands whole (its shadow too); group 1 never shows a member;
// group 2 rolls its bat; groups 3-7 are plain wolves.
const std::string kRaidTable =
    raidGroupRow(10, 2, 3, {{"m_wolf", 100}, {"m_bat", 100}, {"shadow", 100}}) +
    raidGroupRow(10, 2, 0, {{"m_wolf", 0}, {"m_bat", 0}}) + raidGroupRow(10, 2, 0, {{"m_wolf", 100}, {"m_bat", 50}}) +
    raidGroupRow(1, 2, 0, {{"m_wolf", 100}}) + raidGroupRow(1, 2, 0, {{"m_wolf", 100}}) +
    raidGroupRow(1, 2, 0, {{"m_wolf", 100}}) + raidGroupRow(1, 2, 0, {{"m_wolf", 100}}) +
    raidGroupRow(1, 2, 0, {{"m_wolf", 100}}) +
    // The strong characters: one stands in for a shadow; one waits for its
    // flag; one is of another kind.
    "ScrambleRaidStrong s \"m_brute\" i32 1 u16 0 i32 0\n"
    "ScrambleRaidStrong s \"m_rare\" i32 1 u16 500 i32 0\n"
    "ScrambleRaidStrong s \"m_bat\" i32 2 u16 0 i32 0\n";

class DungeonRaid : public FieldTest::DungeonField {
protected:
    std::string dungeonTable() const override { return kRaidTable; }
    void writeFiles() override {
        const auto monster = [](const char* name) {
            return TblTool::schemaRow("status", {{"name", S(name)}, {"text2", S("MD_KIT")}, {"text3", S("")},
                                                 {"text4", S(name)}, {"flags", S("M")}, {"chrId", N{0xFFFF}},
                                                 {"param0", 2.0}, {"param1", 1.2}, {"param2", 0.7},
                                                 {"scaleA", 1.0}, {"scaleB", 1.0}});
        };
        m_monsterRows = {monster("m_wolf"), monster("m_bat"), monster("m_brute"), monster("m_rare")};
        DungeonField::writeFiles();
    }
    void SetUp() override {
        DungeonField::SetUp();
        StatusTable* status = m_app.getTables().status;
        status->setMonsterLevel("m_wolf", 10, 250);
        status->setMonsterLevel("m_bat", 20, 250);
        status->setMonsterLevel("m_brute", 30, 250);
        // The party pool: four characters of levels 10-40 (average 25).
        for (std::uint16_t id = 0; id < 4; ++id) {
            ASSERT_TRUE(m_app.addTeamMember(8, id));
            m_app.getCharacterStatus(id)->level = static_cast<std::uint16_t>(10 * (id + 1));
        }
        for (auto& list : maker().raidParties) {
            std::fill(std::begin(list), std::end(list), MazeMaker::kNoChara);
        }
        // The hub: no layer; the raid draws layer 0's first floor, half 1.
        m_app.setCurrentMapName("d8001");
        run().layer = -1;
        run().half = 1;
        run().floor = 0;
        MazeFloor& floor = maker().layers[0].floors[0];
        floor.initGrid(&maker(), 0, 0, 3, 3, false);
        useCandidates({0, 1, 2, 3, 4, 5, 6, 7});
        run().streams[33].seed(1234);
    }
    // Point set 5 of the first family: class 1 entries by index.
    void useCandidates(std::initializer_list<std::uint8_t> indices) {
        MazeFloor& floor = maker().layers[0].floors[0];
        floor.candidateGroups[5].reset();
        floor.candidateEntries[5].reset();
        for (const std::uint8_t index : indices) {
            ASSERT_EQ(floor.candidateGroups[5].pushBack(1), Zizuz::ZE_RESULT_NO_ERROR);
            ASSERT_EQ(floor.candidateEntries[5].pushBack(index), Zizuz::ZE_RESULT_NO_ERROR);
        }
    }
    // The index (in the table's class 1) of a drawn group.
    std::int32_t indexOf(const MonsterEntry* group) {
        for (std::int32_t n = 0; n < 8; ++n) {
            if (maker().monsterTable.tableEntry(1, n) == group) {
                return n;
            }
        }
        return -1;
    }
    std::uint8_t* history() { return run().layerHalfBytes[0][1]; }
    CharWork* figure(std::uint16_t id) {
        return m_field->createChara("MD_KIT", "", id, Zizuz::Math::Vector3(), Zizuz::Math::Vector3(),
                                    Zizuz::Math::Vector3(1.0f, 1.0f, 1.0f), 0.4f, 1.6f, 0, 1, 3, 8, true, 0, false);
    }
};

TEST_F(DungeonRaid, RecentGroupsOfTheHalfAreNotDrawnUntilEveryGroupWas) {
    // Groups 7, 2, 5 and 3 fought last in this half (history 8, 3, 6, 4).
    const std::uint8_t recent[4] = {8, 3, 6, 4};
    std::set<std::int32_t> drawn;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        std::copy(std::begin(recent), std::end(recent), history());
        run().streams[33].seed(seed);
        const MonsterEntry* group = infinity().drawRaidGroup(nullptr, nullptr, true);
        ASSERT_NE(group, nullptr);
        drawn.insert(indexOf(group));
        EXPECT_EQ(run().partyMark, indexOf(group) + 1) << "the mark is the group's place + 1";
    }
    for (const std::int32_t excluded : {7, 2, 5, 3}) {
        EXPECT_EQ(drawn.count(excluded), 0u) << excluded;
    }
    EXPECT_EQ(drawn.count(0), 1u) << "the heavy groups come up";
    // Only recent groups left: the half's history starts over.
    useCandidates({3, 5});
    std::fill(history(), history() + 4, 0);
    history()[0] = 1;
    history()[1] = 2;
    ASSERT_NE(infinity().drawRaidGroup(nullptr, nullptr, false), nullptr);
    EXPECT_EQ(history()[0], 0) << "the history was cleared";
    EXPECT_EQ(history()[1], 0);
    // A floor without candidates has no group.
    useCandidates({});
    EXPECT_EQ(infinity().drawRaidGroup(nullptr, nullptr, true), nullptr);
}

TEST_F(DungeonRaid, TheDrawnGroupKeepsItsRollsAndItsShadowStandsAtThePartyAverage) {
    useCandidates({0});
    Infinity::RaidOverrides overrides;
    Zizuz::PArray<std::uint8_t> members;
    MonsterEntry* group = infinity().drawRaidGroup(&overrides, &members, true);
    ASSERT_NE(group, nullptr);
    EXPECT_STREQ(group->names[2], "m_brute") << "the one strong character of kind 1 whose flag allows it";
    ASSERT_NE(overrides.names, nullptr);
    EXPECT_STREQ(overrides.names[0], "m_brute");
    EXPECT_EQ(overrides.levels[0], 25) << "the raid party's average";
    ASSERT_EQ(members.count(), 3u);
    EXPECT_EQ(members[2], 2);
    // The strength, drawn again after the shadow was replaced, counts the
    // strong member at its override level, not its row's 30; each member's
    // strong row is listed whatever its kind.
    Zizuz::PArray<const ScrambleRaidStrongData*> strong;
    std::uint16_t average = 0;
    infinity().getRaidGroupStrength(strong, &average);
    EXPECT_EQ(average, (10 + 20 + 25) / 3);
    ASSERT_EQ(strong.count(), 2u);
    EXPECT_STREQ(strong[0]->name.c_str(), "m_bat");
    EXPECT_STREQ(strong[1]->name.c_str(), "m_brute");

    // Chances between 1 and 99 roll once and stay rolled until the table
    // is filled again.
    useCandidates({2});
    members.reset();
    group = infinity().drawRaidGroup(nullptr, &members, false);
    ASSERT_NE(group, nullptr);
    const std::uint8_t rolled = group->chances[1];
    EXPECT_TRUE(rolled == 0 || rolled == 100);
    EXPECT_EQ(members.count(), rolled == 100 ? 2u : 1u);
    for (std::uint32_t seed = 1; seed <= 10; ++seed) {
        run().streams[33].seed(seed);
        EXPECT_EQ(infinity().drawRaidGroup(nullptr, nullptr, false)->chances[1], rolled);
    }
    maker().monsterTable.reset(maker().table);
    bool both[2] = {};
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        maker().monsterTable.reset(maker().table);
        run().streams[33].seed(seed);
        both[infinity().drawRaidGroup(nullptr, nullptr, false)->chances[1] == 100 ? 1 : 0] = true;
    }
    EXPECT_TRUE(both[0] && both[1]) << "a fresh table rolls again";

    // A group whose members all have chance 0 still draws, with no member.
    useCandidates({1});
    group = infinity().drawRaidGroup(nullptr, &members, false);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(members.count(), 0u);
}

TEST_F(DungeonRaid, TheFormationLinesUpBothSides) {
    useCandidates({0});
    for (std::uint16_t id : {2100, 2101, 2102, 2103}) {
        ASSERT_NE(figure(id), nullptr);
    }
    const float pi = std::numbers::pi_v<float>;
    // Party: four of width 2 in one row; slot 2 leads (member 0) and stands
    // 0.75 further back; the enemy: three of width 0.7 x 2 + 1 in rows of
    // two, 3 forward by the group's offset.
    const struct {
        bool party;
        std::uint8_t slot;
        float x;
        float z;
        float yaw;
    } cases[] = {
        {true, 2, -3.0f, 4.5f + 0.75f - 52.0f, pi},  {true, 0, -1.0f, 4.5f - 52.0f, pi},
        {true, 1, 1.0f, 4.5f - 52.0f, pi},           {true, 7, -3.0f, 4.5f + 0.75f - 52.0f, pi},
        {false, 0, -1.2f, -3.9f - 52.0f, 0.0f},      {false, 1, 1.2f, -3.9f - 52.0f, 0.0f},
        {false, 2, 0.0f, -8.3f - 52.0f, 0.0f},
    };
    for (const auto& c : cases) {
        CharWork* chara = m_field->findChara(2100);
        chara->setPosition(Zizuz::Math::Vector3(100.0f, 100.0f, 100.0f));
        infinity().placeInFormation(c.party, 2100, c.slot);
        const bool placed = c.party ? c.slot < 4 : true;
        if (!placed) {
            EXPECT_FLOAT_EQ(chara->getPosition().getX(), 100.0f) << "slot " << int(c.slot) << " is past the party";
            continue;
        }
        EXPECT_NEAR(chara->getPosition().getX(), c.x, 1e-4f) << c.party << " " << int(c.slot);
        EXPECT_NEAR(chara->getPosition().getY(), 19.0f, 1e-4f);
        EXPECT_NEAR(chara->getPosition().getZ(), c.z, 1e-4f) << c.party << " " << int(c.slot);
        EXPECT_NEAR(chara->getRotation().getY(), c.yaw, 1e-5f);
    }
    // Past the drawn members, and slot 8, nothing moves.
    CharWork* chara = m_field->findChara(2101);
    chara->setPosition(Zizuz::Math::Vector3(100.0f, 100.0f, 100.0f));
    infinity().placeInFormation(false, 2101, 3);
    infinity().placeInFormation(true, 2101, 8);
    EXPECT_FLOAT_EQ(chara->getPosition().getX(), 100.0f);
}

TEST_F(DungeonRaid, TheHubShowsTheDrawnGroupAsStandingFigures) {
    useCandidates({0});
    // Without the copied-team option bit nothing stands about.
    infinity().onReinit();
    EXPECT_EQ(m_field->findChara(2000), nullptr);
    maker().runOptions |= 2;
    infinity().onReinit();
    EXPECT_EQ(m_app.getWork(87), 3);
    const char* names[] = {"m_wolf", "m_bat", "m_brute"};
    for (std::uint16_t id = 2000; id < 2003; ++id) {
        CharWork* standing = m_field->findChara(id);
        ASSERT_NE(standing, nullptr) << id;
        EXPECT_STREQ(standing->getDisplayName(), names[id - 2000]);
        EXPECT_FLOAT_EQ(standing->getPosition().getX(), 10000.0f);
        EXPECT_TRUE(standing->hasFlags(CharWork::kFlagInactive)) << "at rest";
    }
    EXPECT_EQ(m_field->findChara(2003), nullptr);
}

TEST_F(DungeonRaid, TheOuterMapsEnemiesFightAtThePartysBestLevel) {
    for (const std::uint16_t id : {0, 3}) {
        ASSERT_TRUE(m_app.addPartyMember(id));
    }
    // Member 3 (level 40) has no character on the field; member 0 has.
    ASSERT_NE(figure(0), nullptr);
    const struct {
        const char* map;
        std::uint32_t flags;
        std::uint16_t level;
    } cases[] = {{"be0000", 1, 10}, {"be0000", 2, 77}, {"d8001", 1, 77}, {"be00000", 1, 77}};
    for (const auto& c : cases) {
        m_app.setCurrentMapName(c.map);
        std::uint16_t level = 77;
        infinity().getOuterMapPartyLevel(c.flags, level);
        EXPECT_EQ(level, c.level) << c.map << " " << c.flags;
    }
    // Nobody present: at least 1.
    m_field->releaseCharacter(m_field->findChara(0));
    m_app.setCurrentMapName("be0000");
    std::uint16_t level = 77;
    infinity().getOuterMapPartyLevel(1, level);
    EXPECT_EQ(level, 1);
}

// The floor's strong monster is the scripts' dungeon character (0xF0A9).
TEST_F(DungeonRaid, TheScriptsDungeonCharacterIsTheFloorsStrongMonster) {
    EXPECT_EQ(infinity().findSpecialMonster(), 0xFFFF);
    EXPECT_EQ(resolveCharaRef(0xF0A9, nullptr), nullptr);
    ASSERT_NE(figure(2010), nullptr);
    ASSERT_NE(figure(2011), nullptr);
    FieldScene::FieldMonsterMarks strong;
    strong.flags2 = 0x8000000;
    m_field->markFieldMonster(2011, strong);
    EXPECT_EQ(infinity().findSpecialMonster(), 2011);
    ScriptCharacter* found = resolveCharaRef(0xF0A9, nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getId(), 2011);
}

}  // namespace
