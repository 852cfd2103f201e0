// The battle slot an encounter of a class copies, with the position of
// the map the party stands on.
#include <gtest/gtest.h>

#include "tests/game/modes/infinity/infinity_fixture.h"

namespace {

using InfinityTest::InfinityFixture;

// Puts the party on different maps and checks which of the roster's battle slots a monster class
// gets, with its battle number and position. The slot comes back by reference, so the test can
// compare addresses as well as contents.
class InfinityBattlePosition : public InfinityFixture {
protected:
    void SetUp() override {
        InfinityFixture::SetUp();
        loadTable();
        // Has to follow loadTable(), since the roster is reset from the run's table.
        maker().monsterTable.reset(run().table);
    }
    MonsterTable& roster() { return maker().monsterTable; }
};

TEST_F(InfinityBattlePosition, ByMapHillsRowHubOrNone) {
    const struct {
        const char* map;
        std::int32_t monsterClass;
        std::uint16_t battleNumber;
        float position[4];
    } cases[] = {
        {"d8104", 2, 97, {1.5f, 19.0f, -50.0f, 90.0f}},
        {"d8001", 1, 99, {0.0f, 19.0f, -50.0f, 0.0f}},
        {"i0301", 3, 97, {-10000.0f, -10000.0f, -10000.0f, -10000.0f}},
        {"i0301", 9, 97, {-10000.0f, -10000.0f, -10000.0f, -10000.0f}},
    };
    for (const auto& c : cases) {
        enter(c.map, true);
        // The answer depends on the map entered just before as well as on the class; on i0301,
        // classes 3 and 9 both get -10000 in all four components.
        const BattleSlot& slot = roster().battlePosition(c.monsterClass);
        EXPECT_EQ(slot.battleNumber, c.battleNumber) << c.map;
        for (std::uint32_t n = 0; n < 4; ++n) {
            EXPECT_FLOAT_EQ(slot.position[n], c.position[n]) << c.map << " " << n;
        }
    }
    // The hub answers with slot 6 whatever the class.
    enter("d8001", true);
    EXPECT_EQ(&roster().battlePosition(2), &roster().slot(6));
    enter("d8104", true);
    EXPECT_EQ(&roster().battlePosition(2), &roster().slot(2));
    EXPECT_EQ(roster().slot(2).slotFlags, 0x400u);
}

}  // namespace
