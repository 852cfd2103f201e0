// The party's position moved by the floor warp and by fast travel, the
// current map's name, the landings as fast-travel entries and the flags of
// a floor's goal and house event.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "game/missions/map_jump.h"
#include "game/modes/infinity/maze_maker.h"
#include "tests/game/modes/infinity/infinity_fixture.h"

namespace {

using InfinityTest::InfinityFixture;
using TableTest::row;

constexpr float kPi = 3.14159265358979323846f;

class FloorNavigation : public InfinityFixture {
protected:
    void SetUp() override {
        InfinityFixture::SetUp();
        loadTable();
        enter("d8000", true);
    }
    void place(std::int32_t layer, std::int32_t half, std::int32_t floor, bool landing) {
        run().layer = static_cast<std::int8_t>(layer);
        run().half = static_cast<std::uint8_t>(half);
        run().floor = static_cast<std::int8_t>(floor);
        run().atLanding = landing ? 1 : 0;
    }
    std::string position() {
        return std::to_string(run().layer) + "/" + std::to_string(run().half) + "/" + std::to_string(run().floor) +
               (run().atLanding != 0 ? " landing" : "");
    }
};

TEST_F(FloorNavigation, FastTravelSetsThePositionTheDestinationStandsFor) {
    // Layers 1-2 have a second half.
    const struct {
        const char* map;
        const char* expected;
    } cases[] = {
        {"d8030", "2/1/5 landing"},  // into layer 2's second half
        {"d8031", "3/0/0 landing"},  // after the second half: the next layer
        {"d8001", "-1/1/0 landing"},
        {"i1003", "0/0/3"},
        {"i4106", "3/1/6"},
    };
    for (const auto& c : cases) {
        place(5, 0, 2, false);
        infinity().setMapJump(c.map);
        EXPECT_EQ(position(), c.expected) << c.map;
        EXPECT_EQ(m_app.getWork(86), run().layer) << c.map;
        EXPECT_EQ(run().prevLayer, run().layer) << c.map;
        EXPECT_EQ(run().prevFloor, run().floor) << c.map;
    }
}

TEST_F(FloorNavigation, AnEntranceMapResetsTheRaidKeepingItsOptions) {
    maker().houseKinds[12] = 2;
    maker().runOptions = 0x30002;
    infinity().setMapJump("d8001");
    EXPECT_EQ(maker().houseKinds[12], 0);
    EXPECT_EQ(maker().runOptions, 0x30000u) << "the raid's option bits stay";
    maker().houseKinds[12] = 2;
    infinity().setMapJump("d8030");
    EXPECT_EQ(maker().houseKinds[12], 2) << "other landings keep the raid";
}

TEST_F(FloorNavigation, OutOfRangeAndForeignNamesLeaveThePosition) {
    for (const char* map : {"i9000", "i1a0x", "x1234", "d80", "d80000", "i0000x"}) {
        place(1, 0, 2, false);
        m_log.clear();
        infinity().setMapJump(map);
        EXPECT_EQ(position(), "1/0/2") << map;
        EXPECT_EQ(m_log.contains(1, "hen! maze::setMapJump\n"), std::strcmp(map, "i9000") == 0 ||
                                                                      std::strcmp(map, "i1a0x") == 0)
            << map;
    }
}

TEST_F(FloorNavigation, AFloorWithAGridPlacesThePlayerAtItsEntrance) {
    MazeFloor& grid = maker().layers[1].floors[7];
    grid.initGrid(&maker(), 1, 7, 3, 3, true);
    MazeCell* entrance = grid.cellAt(1, 1);
    ASSERT_NE(entrance, nullptr);
    // Two quarter turns: the way out of the lift points along +z.
    MazeChip& turned = maker().chips[1];
    turned.rotation = 2;
    entrance->chip = &turned;
    entrance->x = 24.0f;
    entrance->y = 2.0f;
    entrance->z = 48.0f;
    entrance->yaw = 0.5f;
    grid.entranceCell = entrance;
    infinity().setMapJump("i2107");
    EXPECT_EQ(position(), "1/1/7");
    const InfinityRunRecord& record = run().runRecord;
    EXPECT_EQ(record.restorePlayerPending, 1);
    EXPECT_NEAR(record.savedPlayerPos[0], 24.0f, 1e-4f);
    EXPECT_NEAR(record.savedPlayerPos[2], 48.0f + 9.0f, 1e-4f);
    EXPECT_NEAR(record.savedPlayerDir[1], 0.5f + kPi, 1e-5f);

    // A floor that was never generated moves the position only.
    run().runRecord.restorePlayerPending = 0;
    infinity().setMapJump("i2108");
    EXPECT_EQ(position(), "1/1/8");
    EXPECT_EQ(run().runRecord.restorePlayerPending, 0);
}

TEST_F(FloorNavigation, TheWarpMovesByItsPositionCode) {
    const struct {
        const char* map;
        std::int32_t layer, half, floor;
        bool landing;
        std::uint8_t code;
        const char* expected;
        const char* next;
        bool liftFlag;
    } cases[] = {
        // The entrance's lift: as from floor 0 of layer 0, one floor up.
        {"d8000", 5, 0, 3, true, 10, "0/0/1", "i1001", true},
        // An even floor of a half is entered as it is named.
        {"i2002", 1, 0, 4, false, 22, "1/0/2", "i2002", true},
        // An odd one: the landing after the half.
        {"i2003", 1, 0, 3, false, 23, "1/1/5 landing", "d8020", true},
        // Code 0, the entrance lift back down: one floor down.
        {"i2002", 1, 0, 2, false, 0, "1/0/1", "i2001", true},
        {"i1000", 0, 0, 0, false, 0, "0/0/0 landing", "d8000", true},
        // Relative: the same floor loaded again, the player put back.
        {"i2003", 1, 0, 3, false, 123, "1/0/3", "i2003", false},
    };
    for (const auto& c : cases) {
        enter(c.map, true);
        place(c.layer, c.half, c.floor, c.landing);
        m_app.resetFlag(29258);
        run().runRecord.restorePlayerPending = 0;
        m_app.clearMapChangePending();
        infinity().warpToFloor(c.code);
        EXPECT_TRUE(m_app.isMapChangeRequested());
        EXPECT_EQ(position(), c.expected) << c.map << " code " << int(c.code);
        EXPECT_STREQ(m_app.getNextMapName(), c.next) << c.map << " code " << int(c.code);
        EXPECT_EQ(m_app.checkFlag(29258), c.liftFlag) << c.map << " code " << int(c.code);
        EXPECT_EQ(run().runRecord.restorePlayerPending, c.code >= 100 ? 1 : 0);
        EXPECT_EQ(run().arrivedByLift, c.code != 0 ? 1 : 0);
    }
}

TEST_F(FloorNavigation, TheCurrentMapNameFollowsThePosition) {
    const struct {
        std::int32_t layer, half, floor;
        bool landing;
        const char* name;
    } cases[] = {
        {3, 1, 6, false, "i4106"}, {0, 0, 0, false, "i1000"}, {2, 1, 0, true, "d8030"},
        {-1, 0, 0, true, "d8000"}, {-1, 1, 0, true, "d8001"},
    };
    for (const auto& c : cases) {
        place(c.layer, c.half, c.floor, c.landing);
        EXPECT_STREQ(infinity().makeCurrentMapName(), c.name);
        EXPECT_STREQ(run().curMapName, c.name);
    }
}

TEST_F(FloorNavigation, ALandingBecomesAnEntryOnce) {
    writeRows("t_jump", {row("MapJumpData", {{"id", std::int64_t{40}}, {"map", std::string("d8030")}})});
    MapJump jumps(&m_app);
    jumps.init();
    EXPECT_EQ(infinity().getEntryFlag("d8030"), 29364);
    EXPECT_EQ(infinity().getEntryFlag("d8081"), 29375);
    EXPECT_EQ(infinity().getEntryFlag("d8000"), 0);

    enter("d8030", true);
    EXPECT_EQ(infinity().getEntryState(&jumps), 0);
    infinity().registerEntry(&jumps, nullptr);
    EXPECT_TRUE(m_app.checkFlag(29364));
    EXPECT_TRUE(jumps.isMapUnlocked("d8030"));
    EXPECT_EQ(infinity().getEntryState(&jumps), 1);

    // A floor other than the first of a half holds no entry.
    enter("i1003", true);
    place(0, 0, 3, false);
    EXPECT_EQ(infinity().getEntryState(&jumps), -1);
}

TEST_F(FloorNavigation, GoalAndEventFlagsOfTheFloor) {
    enter("i2003", true);
    place(1, 0, 3, false);
    MazeFloor& grid = maker().layers[1].floors[3];
    grid.switchState = 0;
    EXPECT_EQ(infinity().isFloorGoalReached(), -1) << "no goal";
    infinity().setFloorGoalReached();
    EXPECT_FALSE(m_app.checkFlag(29456 + 13));
    grid.switchState = 2;
    EXPECT_EQ(infinity().isFloorGoalReached(), 0);
    infinity().setFloorGoalReached();
    EXPECT_TRUE(m_app.checkFlag(29456 + 13));
    EXPECT_EQ(infinity().isFloorGoalReached(), 1);

    EXPECT_EQ(infinity().isFloorEventDone(), 0);
    // Leaving a floor whose house was decided ends its event.
    maker().houseKinds[13] = 1;
    infinity().setMapJump("i1001");
    EXPECT_TRUE(m_app.checkFlag(37536 + 13));
}

}  // namespace
