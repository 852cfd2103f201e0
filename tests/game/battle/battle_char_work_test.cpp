// The battle's character works: made once per character up to the
// capacity, cleared at set-up, and their live status read through the
// reader the application installs.
#include <gtest/gtest.h>

#include <cstring>

#include "game/battle/battle_proc.h"

namespace {

// Hands out a record whose bytes carry the character id and the read count;
// character 9 has none.
class CountingSource : public BattleStatusSource {
public:
    bool readCharacterStatus(std::uint32_t character, void* out, std::size_t size) const override {
        // Returns before the count rises and without touching the output, so a failed read leaves
        // no trace.
        if (character == 9) {
            return false;
        }
        ++reads;
        // The count has just been raised, so the first read for character 3 fills the block with 3
        // + 1 = 4 and the second with 5. A byte thus tells both whose record it is and how fresh.
        std::memset(out, static_cast<int>(character + reads), size);
        return true;
    }
    // Mutable because the interface's read function is const yet has to count its calls.
    mutable std::uint32_t reads = 0;
};

class BattleCharWorkTest : public ::testing::Test {
protected:
    void SetUp() override { setBattleStatusSource(&m_source); }
    // Takes the pointer back while m_source still exists, since the fixture and its members are
    // destroyed right after this.
    void TearDown() override { setBattleStatusSource(nullptr); }
    CountingSource m_source;
};

TEST_F(BattleCharWorkTest, ReloadCopiesTheRecordAndRaisesTheRevision) {
    BattleCharWork work;
    work.reloadStatus();
    EXPECT_EQ(m_source.reads, 0u) << "a work standing for no one reads nothing";
    work.attach(3);
    EXPECT_EQ(work.getStatusBlock()[0], 4) << "attaching reads the status";
    // The last byte as well as the first, to show that the record fills the whole block.
    EXPECT_EQ(work.getStatusBlock()[BattleCharWork::kStatusBlockSize - 1], 4);
    EXPECT_EQ(work.getStatusWindowRevision(), 1u);
    work.reloadStatus();
    EXPECT_EQ(work.getStatusBlock()[17], 5);
    EXPECT_EQ(work.getStatusWindowRevision(), 2u);

    BattleCharWork missing;
    missing.attach(9);
    EXPECT_EQ(missing.getStatusBlock()[0], 0) << "no record: the block stays";
    EXPECT_EQ(missing.getStatusWindowRevision(), 0u);

    setBattleStatusSource(nullptr);
    work.reloadStatus();
    EXPECT_EQ(work.getStatusBlock()[17], 5) << "no reader installed";
    EXPECT_EQ(work.getStatusWindowRevision(), 2u);
}

TEST_F(BattleCharWorkTest, TheBattleKeepsOneWorkPerCharacter) {
    BattleProc battle(nullptr);
    battle.setupBattle(0, 0);
    EXPECT_EQ(battle.createBattleChar(BattleCharWork::kNoCharacter), nullptr);
    BattleCharWork* first = battle.createBattleChar(100);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(battle.createBattleChar(100), first) << "the same work again";
    // Together with character 100 these ids take up every work. This holds only while the capacity
    // does not exceed 100: the loop would then meet 100 again, get the existing work and leave one
    // free.
    for (std::uint16_t id = 1; id < BattleProc::kBattleCharCapacity; ++id) {
        ASSERT_NE(battle.createBattleChar(id), nullptr) << id;
    }
    EXPECT_EQ(battle.createBattleChar(500), nullptr) << "every work is taken";
    EXPECT_EQ(battle.findBattleChar(500), nullptr);
    EXPECT_EQ(battle.findBattleChar(100), first);
    EXPECT_EQ(battle.findBattleChar(63)->getCharacterId(), 63);
    // Setting up again drops every assignment, so pointers such as first no longer stand for their
    // character. Character 7 starts from a cleared work, and its one read on attaching gives
    // revision 1.
    battle.setupBattle(0, 0);
    EXPECT_EQ(battle.findBattleChar(100), nullptr);
    BattleCharWork* fresh = battle.createBattleChar(7);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getStatusWindowRevision(), 1u) << "a reused work starts anew";
}

}  // namespace
