// The battle's temporary characters on a real field: slots cut into range,
// the ids of model-made characters, an occupied slot and a new owner, the
// three refusals, a map character used as it is, release by slot and all,
// and the frame of the active ones.
#include <gtest/gtest.h>

#include <cstring>

#include "game/battle/battle_magic.h"
#include "game/battle/temp_char.h"
#include "game/battle/temp_char_holder.h"
#include "tests/game/battle/battle_fixture.h"

namespace {

using BattleTest::enemyRow;

class TempChars : public BattleTest::BattleOnField {
protected:
    void writeFiles() override {
        // The rows must be filled in before the base class writes its files from them; rows added
        // afterwards would not reach the tables.
        m_monsterRows = {enemyRow("mons_plain", 1.0, 1.0), enemyRow("mons_other", 1.0, 1.0)};
        m_nameRows = {nameRow(3001, "Blade", "MD_KIT", "tmp_ani")};
        BattleOnField::writeFiles();
        writeAiScript("mons_plain", "");
        writeAiScript("mons_other", "");
        // The animation script needs no more than an AniBtlInit that returns at once. Its name is
        // what the tests look for on the created characters.
        writeScript("scripts/ani/dat/tmp_ani.dat", ".script tmp_ani\n.function \"AniBtlInit\" @i\ni:\n  return\n");
    }
    void SetUp() override {
        BattleOnField::SetUp();
        m_battle->setupBattle(0, 0);
        m_owner = spawnEnemy(2601, "mons_plain");
        ASSERT_NE(m_owner, nullptr);
        // Counted after the owner was spawned, so a difference from this number comes from
        // characters made by the test itself.
        m_fieldCount = m_field->getCharacterCount();
    }
    void TearDown() override {
        // The temporary characters stand on the field, so they are released while the field still
        // exists, before the base class takes it down.
        m_store.releaseAll();
        BattleOnField::TearDown();
    }
    void create(std::int16_t slot, std::uint16_t id = TempChar::kNoCharId, const char* model = "MD_KIT",
                BattleCharWork* owner = nullptr) {
        // A default argument cannot name a member, so null stands for the fixture's owner here.
        TempChar::create(m_store, owner != nullptr ? owner : m_owner, slot, id, model, "tmp_ani");
    }
    int heldCount() const {
        int n = 0;
        for (const BattleCharWork* slot : m_store.slots) {
            n += slot != nullptr ? 1 : 0;
        }
        return n;
    }

    // A holder of the fixture's own, apart from the battle's tempChars; the battle's frame does
    // not run it, so a test has to call TempChar::update.
    TempCharHolder m_store;
    BattleCharWork* m_owner = nullptr;
    std::uint32_t m_fieldCount = 0;
};

TEST_F(TempChars, SlotsAreCutIntoRangeAndAModelNameGivesTheSlotsId) {
    struct Case {
        std::int16_t slot;
        std::uint32_t held;
        std::uint16_t id;
    };
    // Slots run from 0 to 9, so 12 becomes 9 and -3 becomes 0. The id is 2920 plus the slot after
    // the cut: 2929, 2920 and 2924. The three land in different slots, so none meets an occupied
    // one.
    const Case cases[] = {{12, 9, 2929}, {-3, 0, 2920}, {4, 4, 2924}};
    for (const Case& c : cases) {
        create(c.slot);
        BattleCharWork* held = m_store.slots[c.held];
        ASSERT_NE(held, nullptr) << c.slot;
        ASSERT_NE(held->chara, nullptr);
        EXPECT_EQ(held->chara->getId(), c.id) << c.slot;
        EXPECT_EQ(held->chara->m_battleWork, held) << "the two know each other";
        EXPECT_EQ(held->battle, m_battle);
    }
    EXPECT_EQ(heldCount(), 3);
    EXPECT_NE(m_store.inUse, 0u);
    EXPECT_EQ(m_field->getCharacterCount(), m_fieldCount + 3) << "the field made their characters";
}

TEST_F(TempChars, ATemporaryCharacterIsSetUpLikeItsOwnerAndAimsWhereItAims) {
    BattleCharWork* target = spawnEnemy(2602, "mons_other", 4.0f);
    ASSERT_NE(target, nullptr);
    // Target, target point and target list are set before create, because the temporary character
    // takes over what its owner has at that moment.
    m_owner->magicWork->currentTarget = target;
    m_owner->magicWork->setTargetPoint(Zizuz::Math::Vector3(1.0f, 0.0f, 2.0f));
    ASSERT_TRUE(m_owner->magicWork->targets.append(target));
    m_owner->baseScale = 1.5f;
    create(0);
    const BattleCharWork* held = m_store.slots[0];
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->isEnemy()) << "the state flags of the owner's row";
    EXPECT_STREQ(held->statusRow.name.c_str(), "mons_plain");
    EXPECT_FLOAT_EQ(held->baseScale, 1.5f);
    EXPECT_EQ(held->status.level, m_owner->status.level);
    // A base scale of 1.5 makes an owner's 100 hit points into 150. The product comes first, so an
    // odd number loses only its half: 101 gives 151.
    EXPECT_EQ(held->status.maxHp, m_owner->status.maxHp * 3 / 2) << "sized by the owner's base scale";
    EXPECT_STREQ(held->chara->getName(), "temp");
    EXPECT_EQ(held->chara->getFlags2() & 0x3u, 0x3u);
    ASSERT_NE(held->chara->getAniScript(), nullptr);
    EXPECT_STREQ(held->chara->getAniScript()->m_name, "tmp_ani");
    EXPECT_EQ(held->magicWork->currentTarget, target);
    EXPECT_FLOAT_EQ(held->magicWork->targetPoint.getX(), 1.0f);
    EXPECT_FLOAT_EQ(held->magicWork->targetPoint.getZ(), 2.0f);
    ASSERT_EQ(held->magicWork->targets.count(), 1u);
    EXPECT_EQ(held->magicWork->targets[0], target) << "a copy of the owner's targets";
}

TEST_F(TempChars, AnOccupiedSlotStaysAndANewOwnerEmptiesEverySlotFirst) {
    create(1);
    create(2);
    const BattleCharWork* first = m_store.slots[1];
    // Id 3001 would make another character, so an unchanged pointer shows that the request was
    // dropped and the slot not filled anew.
    create(1, 3001);
    EXPECT_EQ(m_store.slots[1], first) << "the same owner's occupied slot is left as it is";

    BattleCharWork* other = spawnEnemy(2603, "mons_other", 5.0f);
    ASSERT_NE(other, nullptr);
    create(3, TempChar::kNoCharId, "MD_KIT", other);
    EXPECT_EQ(m_store.owner, other);
    EXPECT_EQ(heldCount(), 1);
    EXPECT_NE(m_store.slots[3], nullptr);
    // Two more than at the start: the second owner, which the test spawned, and its one temporary
    // character. The first owner's two are gone.
    EXPECT_EQ(m_field->getCharacterCount(), m_fieldCount + 2) << "the old owner's characters went with their slots";
}

TEST_F(TempChars, RefusalsLogTheirLinesAndLeaveEverySlot) {
    // One slot is filled first, so the counts at the end show that a refusal neither adds a
    // character nor empties a slot already in use.
    create(0);
    const std::uint32_t fieldCount = m_field->getCharacterCount();
    m_sink.clear();
    // 2601 is the owner's own id, which is already in the battle.
    create(1, 2601);
    EXPECT_TRUE(m_sink.contains(6, "bt_create_temp() 戦闘内に同じIDのキャラがいます"));
    // 3999 is neither a character on the field nor a row of the name table, so there is nothing to
    // take a model from.
    create(2, 3999);
    EXPECT_TRUE(m_sink.contains(1, "TempChar::create( chrid3999 ) 指定のキャラIDがnametableにありません。\n"));
    // Without an id the model name is all there is to make a character from, and here it is empty.
    create(3, TempChar::kNoCharId, "");
    EXPECT_TRUE(m_sink.contains(6, "TEMP_CHAR_3 の作成に失敗しました。（）\n"));
    EXPECT_EQ(heldCount(), 1);
    EXPECT_EQ(m_field->getCharacterCount(), fieldCount);
}

TEST_F(TempChars, AMapCharacterIsUsedAsItIsAndANameRowMakesOne) {
    CharWork* onMap = fieldCharacter(3000, 6.0f);
    ASSERT_NE(onMap, nullptr);
    create(0, 3000);
    ASSERT_NE(m_store.slots[0], nullptr);
    EXPECT_EQ(m_store.slots[0]->chara, onMap);
    // Called directly, since the helper would pass its own script name. With both names empty, the
    // model and the script have to come from the name row of 3001.
    TempChar::create(m_store, m_owner, 1, 3001, "", "");
    ASSERT_NE(m_store.slots[1], nullptr);
    CharWork* made = m_store.slots[1]->chara;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getId(), 3001);
    ASSERT_NE(made->getAniScript(), nullptr);
    EXPECT_STREQ(made->getAniScript()->m_name, "tmp_ani") << "a short script name takes the row's";
    // Counted with both slots filled: releasing the map character must leave this number alone,
    // and releasing the made one must lower it by one.
    const std::uint32_t fieldCount = m_field->getCharacterCount();

    TempChar::release(m_store, 0);
    EXPECT_EQ(m_store.slots[0], nullptr);
    EXPECT_EQ(m_field->findChara(3000), onMap) << "a map character stays on the map";
    EXPECT_EQ(onMap->m_battleWork, nullptr);
    EXPECT_NE(m_store.inUse, 0u) << "slot 1 still holds one";
    EXPECT_EQ(m_store.owner, m_owner);
    TempChar::release(m_store, 1);
    EXPECT_EQ(m_field->getCharacterCount(), fieldCount - 1) << "the battle's own character goes with its slot";
    EXPECT_EQ(m_store.inUse, 0u);
    EXPECT_EQ(m_store.owner, nullptr) << "no slot left: the owner is forgotten";
}

TEST_F(TempChars, ReleasingAllEmptiesTheSlotsForTheNextOwner) {
    for (std::int16_t slot = 0; slot < 10; ++slot) {
        create(slot);
    }
    EXPECT_EQ(heldCount(), 10);
    // A slot of -1 means all of them here, whereas create cuts a negative slot to 0.
    TempChar::release(m_store, -1);
    EXPECT_EQ(heldCount(), 0);
    EXPECT_EQ(m_store.inUse, 0u);
    EXPECT_EQ(m_store.owner, nullptr);
    EXPECT_EQ(m_field->getCharacterCount(), m_fieldCount);
    create(5);
    EXPECT_EQ(heldCount(), 1) << "a fresh start";

    m_store.releaseAll();
    EXPECT_EQ(m_field->getCharacterCount(), m_fieldCount) << "the holder's release lets the field characters go too";
}

TEST_F(TempChars, TheFrameRunsOnlyForActiveCharacters) {
    create(0);
    create(1);
    // Slot 1 stays occupied but is inactive, so its timer below must stay at 0 while that of slot
    // 0 advances.
    m_store.slots[1]->chara->deactivate(false);
    // Both hold (task 25): the task timer runs with the frame's routine.
    m_store.slots[0]->setTask(25);
    m_store.slots[1]->setTask(25);
    TempChar::update(m_store, 0.25f);
    EXPECT_FLOAT_EQ(m_store.slots[0]->taskTimer, 0.25f);
    EXPECT_FLOAT_EQ(m_store.slots[1]->taskTimer, 0.0f);
}

// The battle's own holder: its characters run in the battle's frame.
TEST_F(TempChars, TheBattlesFrameRunsItsTemporaryCharacters) {
    ASSERT_NE(m_battle->tempChars, nullptr);
    TempChar::create(*m_battle->tempChars, m_owner, 0, TempChar::kNoCharId, "MD_KIT", "tmp_ani");
    BattleCharWork* held = m_battle->tempChars->slots[0];
    ASSERT_NE(held, nullptr);
    held->setTask(25);
    ASSERT_EQ(m_battle->update(0.25f), 1);
    EXPECT_FLOAT_EQ(held->taskTimer, 0.25f);
    // TearDown of this fixture empties m_store only, so the battle's own holder is emptied here,
    // while the field is still up.
    m_battle->tempChars->releaseAll();
}

}  // namespace
