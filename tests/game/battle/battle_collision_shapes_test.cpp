// A fighter's collision shapes from its script's "AddCollision" data
// (written by tools/script and as hand-made bytes): the kinds kept and
// skipped, the values each kind keeps, NaN kept as data, and a count byte
// naming more records than the entry holds, which reads only those that fit
// and says so once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "game/battle/battle_char_entries.h"
#include "game/script/kx3_script.h"
#include "tests/game/battle/at_bar_fixture.h"
#include "tools/script/script_assembler.h"

namespace {

class CollisionShapes : public BattleTest::AtBarFixture {
protected:
    BattleCharWork* withScript(const std::string& body) {
        ScriptTool::Bytes bytes;
        std::string error;
        EXPECT_TRUE(ScriptTool::assemble(".script alCOL\n" + body, bytes, &error)) << error;
        writeFile("alcol", bytes, "scripts/battle");
        EXPECT_NE(Script::Load(&m_script, "data/scripts/battle/dat/alcol.tbl", 4, true), nullptr);
        BattleCharWork* c = fighter(m_next++, 20, true, false);
        c->addCollision(&m_script);
        return c;
    }
    ScriptScn m_script;
    std::uint16_t m_next = 1;
};

TEST_F(CollisionShapes, KindsZeroAndOneAreKeptInOrderWithTheirValues) {
    BattleCharWork* c = withScript(
        ".function AddCollision\nAddCollision:\n  .collision_count 4\n"
        "  .collision 0 0.5 7 8 1.25 3\n  .collision 5 1 2 3 4 9\n  .collision 1 0.25 1.5 -2 0.75 0x10000\n"
        "  .collision 0 nan 1 1 2 6\n  .bytes 00\n");
    ASSERT_EQ(c->collisionShapes.count(), 3u) << "kind 5 is skipped";
    const BattleCollisionShape& first = c->collisionShapes[0];
    EXPECT_EQ(first.kind, 0);
    EXPECT_FLOAT_EQ(first.values[0], 0.5f);
    EXPECT_EQ(first.values[1], 0.0f) << "kind 0 keeps no second and third value";
    EXPECT_EQ(first.values[2], 0.0f);
    EXPECT_FLOAT_EQ(first.values[3], 1.25f);
    EXPECT_EQ(first.word, 3u);
    const BattleCollisionShape& second = c->collisionShapes[1];
    EXPECT_EQ(second.kind, 1);
    EXPECT_FLOAT_EQ(second.values[1], 1.5f);
    EXPECT_FLOAT_EQ(second.values[2], -2.0f);
    EXPECT_EQ(second.word, 0x10000u);
    EXPECT_TRUE(std::isnan(c->collisionShapes[2].values[0])) << "NaN is kept as it is";
    EXPECT_FALSE(m_log.contains(1, "AddCollision"));

    // A script without the entry leaves the shapes alone.
    ScriptScn empty;
    c->addCollision(&empty);
    c->addCollision(nullptr);
    EXPECT_EQ(c->collisionShapes.count(), 3u);
}

TEST_F(CollisionShapes, ACountPastTheEntryReadsOnlyTheRecordsThatFit) {
    // The count names 200 records; the entry holds two and a half.
    BattleCharWork* c = withScript(".function AddCollision\n.function Next\nAddCollision:\n  .collision_count 200\n"
                                   "  .collision 1 1 2 3 4 5\n  .collision 0 6 7 8 9 10\n  .bytes 01000000AABBCCDD\n"
                                   "Next:\n  return\n");
    EXPECT_EQ(c->collisionShapes.count(), 2u);
    EXPECT_TRUE(m_log.contains(1, "198 of 200 records lie past the entry's end"));
}

// The reader on hand-written bytes: an empty entry, a lone count byte, a
// record one byte short.
TEST_F(CollisionShapes, DamagedBytesGiveOnlyWholeRecords) {
    Zizuz::PArray<BattleCollisionShape> shapes;
    EXPECT_EQ(readCollisionShapes(nullptr, 0, shapes), 0u);
    EXPECT_EQ(shapes.count(), 0u);
    const std::uint8_t lone[] = {3};
    EXPECT_EQ(readCollisionShapes(lone, sizeof lone, shapes), 3u);
    EXPECT_EQ(shapes.count(), 0u);
    std::vector<std::uint8_t> bytes(1 + kCollisionRecordSize * 2 - 1, 0);
    bytes[0] = 2;
    bytes[1] = 1;  // kind 1
    const float value = 2.5f;
    std::memcpy(bytes.data() + 1 + 4, &value, sizeof value);
    EXPECT_EQ(readCollisionShapes(bytes.data(), static_cast<std::uint32_t>(bytes.size()), shapes), 1u);
    ASSERT_EQ(shapes.count(), 1u);
    EXPECT_FLOAT_EQ(shapes[0].values[0], 2.5f);
}

}  // namespace
