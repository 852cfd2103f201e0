// The battle's fighters made from their status rows on a real field: the
// refusals, the random size, a bank model taken or one made for the battle,
// the alternative ids of the wave monsters, the parts and reactions of an
// AI script (whole, without an end code, cut, with names that fill their
// fields), the party with its proxies and the HP it must start with.
#include <gtest/gtest.h>

#include <set>

#include "framework/core/math_helpers.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_magic.h"
#include "tests/game/battle/battle_fixture.h"

namespace {

using BattleTest::enemyRow;
using BattleTest::partyRow;

// It serves both as a monster row's name and as the name field of a part row, so the fourth part
// below can find its status row if the name is cut at exactly 32 bytes.
const char* const kLongName = "mons_part_name_of_32_characters_";  // 32 characters, no room for a NUL

// The text's bytes as .bytes operands, padded with zeros to the field's size.
std::string hexField(const std::string& text, std::size_t size) {
    // The buffer holds a space, two hex digits and the NUL. The cast to unsigned char keeps a byte
    // above 0x7F from being widened as a negative number into more digits. Text longer than the
    // field is cut at its size, and text of exactly that size gets no zero behind it.
    std::string out;
    for (std::size_t n = 0; n < size; ++n) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", n < text.size() ? static_cast<unsigned char>(text[n]) : 0u);
        out += hex;
    }
    return out;
}

class BattleCharacters : public BattleTest::BattleOnField {
protected:
    void writeFiles() override {
        // The two numbers after a name bound its random size, and mons_reversed has the upper one
        // below the lower. mons_alt adds the alternative id 2705. mons_leveled has 0xFFFF in that
        // place, then the fixed level 9 and the base level 4.
        m_monsterRows = {enemyRow("mons_plain", 1.0, 1.0),      enemyRow("mons_sized", 0.8, 1.2),
                         enemyRow("mons_reversed", 1.2, 0.8),   enemyRow("mons_alt", 1.0, 1.0, "M", 2705),
                         enemyRow("mons_part", 1.0, 1.0),       enemyRow(kLongName, 1.0, 1.0),
                         enemyRow("mons_leveled", 1.0, 1.0, "M", 0xFFFF, 9, 4)};
        // The party ids are 0, 1, 2 and 5, which leaves 9 free for the refusal test.
        m_partyRows = {partyRow(0, "hero", "C_CHR000"), partyRow(1, "mage", "C_CHR001"),
                       partyRow(2, "rogue", "C_CHR002"), partyRow(5, "guest", "C_CHR005")};
        BattleOnField::writeFiles();
        // Four parts and no end code; one of them named by a full field.
        std::string parts = ".function \"PartTable\" @p\n.function \"ReactionTable\" @r\np:\n";
        // Three ordinary rows numbered from 1, all made from the mons_part row and told apart by
        // their node names.
        for (int n = 1; n <= 3; ++n) {
            parts += "  .part_row " + std::to_string(n) + " \"mons_part\" \"NODE_" + std::to_string(n) + "\"\n";
        }
        // This row is laid out by hand: the number 4 in little-endian order, then two fields of 32
        // bytes, 68 bytes in all. The name runs straight into "NODE", so a reader looking for a
        // NUL would take both as one name.
        parts += "  .bytes 04 00 00 00" + hexField(kLongName, 32) + hexField("NODE", 32) + "\n";
        // The last number sorts the rows: this one with 1 lands among the short reactions, the
        // nine below with 0 among the long ones. Nine is one more than the eight that are kept.
        parts += "r:\n  .reaction_row 7 3 1\n";
        for (int n = 0; n < 9; ++n) {
            parts += "  .reaction_row " + std::to_string(20 + n) + " 0 0\n";
        }
        parts += "  .reaction_end\n";
        writeAiScript("mons_part", "");
        writeAiScript("mons_plain", parts);
        // Its release counts into work 198 while the fighter still holds its works.
        writeScript("scripts/ani/dat/chr_rel.dat",
                    ".script chr_rel\n.function \"AniBtlRelease\" @r\nr:\n  set_work 198 [ work:198 1 + ]\n  return\n");
    }
};

TEST_F(BattleCharacters, ASecondFighterOfAnIdIsRefused) {
    m_battle->setupBattle(0, 0);
    ASSERT_NE(spawnEnemy(2600, "mons_sized"), nullptr);
    // Counted after the first spawn, so the refused second one must leave the number as it is.
    const std::uint32_t count = m_battle->chars.count();
    m_sink.clear();
    EXPECT_EQ(spawnEnemy(2600, "mons_sized"), nullptr);
    EXPECT_TRUE(m_sink.contains(6, "同一IDの戦闘キャラが生成されようとしました。(chrId: 2600)\n"));
    EXPECT_EQ(m_battle->chars.count(), count) << "nothing changes";
}

TEST_F(BattleCharacters, MissingRowsAreRefusedWithTheirLines) {
    m_battle->setupBattle(0, 0);
    const float at[4] = {0, 0, 0, 0};
    m_sink.clear();
    // The same unknown name is tried under two ids. The party id 7 is refused without the t_mons
    // line, while the monster id 2603 below has to log it.
    EXPECT_EQ(BattleProc::createBattleCharacter(m_battle, 7, "nobody", at, 0.0f, nullptr, -1, nullptr, 1.0f, false),
              nullptr);
    EXPECT_FALSE(m_sink.contains(1, "t_monsにデータが見つかりません。")) << "a party id says nothing";
    EXPECT_EQ(BattleProc::createBattleCharacter(m_battle, 2603, "nobody", at, 0.0f, nullptr, -1, nullptr, 1.0f,
                                                false),
              nullptr);
    EXPECT_TRUE(m_sink.contains(1, " createBattleCharacter(2603:nobody) :: t_monsにデータが見つかりません。\n"));
    EXPECT_EQ(m_battle->spawnPartyChar(9, true), nullptr) << "no t_status row";
    EXPECT_TRUE(m_sink.contains(6, "戦闘に参加できるキャラではありません。ID:9\n"));
}

TEST_F(BattleCharacters, TheRandomSizeIsATenthBetweenTheRowsBounds) {
    struct Case {
        const char* name;
        std::set<float> allowed;
        bool draws;
    };
    // The draws field is looked at when it is false: the random counter must then still hold the
    // seed it was given.
    const Case cases[] = {
        {"mons_plain", {1.0f}, true},
        {"mons_sized", {0.8f, 0.9f, 1.0f, 1.1f, 1.2f}, true},
        // An upper bound below the lower one gives the lower one, undrawn.
        {"mons_reversed", {1.2f}, false},
    };
    for (const Case& c : cases) {
        std::set<float> seen;
        for (std::uint32_t seed = 0; seed < 40; ++seed) {
            m_battle->setupBattle(0, 0);
            setRandomCounter(seed * 7919u);
            const float at[4] = {1, 0, 1, 0};
            // The size -1.0f, where the refusal tests pass 1.0f, leaves the choice to the row's
            // bounds.
            BattleCharWork* made = BattleProc::createBattleCharacter(m_battle, 2600, c.name, at, 0.0f, nullptr, -1,
                                                                     nullptr, -1.0f, false);
            ASSERT_NE(made, nullptr) << c.name;
            if (!c.draws) {
                EXPECT_EQ(getRandomCounter(), seed * 7919u) << "no random number is drawn";
            }
            // Steps of a tenth carry small float errors, so the size is rounded before it is
            // looked up. For 1.1 this divides 11 by 10, which gives the same float as the literal
            // 1.1f in the set. The next check makes sure the rounding hid no real difference.
            const float scale = std::round(made->baseScale * 10.0f) / 10.0f;
            EXPECT_NEAR(made->baseScale, scale, 1e-5f);
            EXPECT_TRUE(c.allowed.count(scale) != 0) << c.name << " gave " << made->baseScale;
            seen.insert(scale);
            // Id 2600 is made again for the next seed, and a second fighter of a living id is
            // refused.
            m_battle->releaseChar(made);
        }
        EXPECT_EQ(seen, c.allowed) << c.name << ": every tenth between the bounds turns up";
    }
}

TEST_F(BattleCharacters, ABankModelIsTakenElseOneIsMadeForTheBattle) {
    CharWork* bank = fieldCharacter(2601, 5.0f);
    ASSERT_NE(bank, nullptr);
    // The bank model is already counted here, so the one model made for the battle later shows as
    // exactly one more.
    const std::uint32_t fieldCount = m_field->getCharacterCount();
    m_battle->setupBattle(0, 0);
    m_sink.clear();
    BattleCharWork* taken = spawnEnemy(2601, "mons_sized");
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->chara, bank);
    EXPECT_EQ(bank->m_bankInUse, 1);
    EXPECT_EQ(bank->m_battleWork, taken) << "model and fighter know each other";
    EXPECT_TRUE(m_sink.contains(2, "  〇戦闘キャラバンクから生成(chrId=2601)(mons_sized)\n"));
    BattleCharWork* made = spawnEnemy(2602, "mons_sized");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->chara, bank);
    EXPECT_TRUE(m_sink.contains(2, "  △戦闘キャラバンクにないので戦闘内で生成。(chrId=2602)(mons_sized)\n"));
    EXPECT_EQ(m_field->getCharacterCount(), fieldCount + 1);
    EXPECT_TRUE(made->isEnemy()) << "the row's flags";
    EXPECT_EQ(made->status.level, 5) << "the base level";
    EXPECT_EQ(made->status.maxHp, 300);

    // Cleared so that the lines looked for below come from the battle's end alone.
    m_sink.clear();
    m_battle->finishBattle();
    EXPECT_EQ(m_field->getCharacterCount(), fieldCount) << "the battle's own model goes with the battle";
    EXPECT_TRUE(m_sink.contains(2, "戦闘キャラの破棄(2602:")) << "released through the field with its line";
    EXPECT_FALSE(m_sink.contains(2, "戦闘キャラの破棄(2601:")) << "a bank model is only given back";
    EXPECT_EQ(bank->m_bankInUse, 0) << "the bank model is free again";
    EXPECT_EQ(bank->m_battleWork, nullptr);
    EXPECT_TRUE(m_battle->chars.empty());
}

TEST_F(BattleCharacters, ReleaseRunsTheModelsReleaseFunctionOnce) {
    CharWork* bank = fieldCharacter(2601, 5.0f);
    ASSERT_NE(bank, nullptr);
    ASSERT_TRUE(bank->loadAniScript("chr_rel", false, false));
    m_battle->setupBattle(0, 0);
    BattleCharWork* taken = spawnEnemy(2601, "mons_plain");
    ASSERT_NE(taken, nullptr);
    ASSERT_EQ(taken->chara, bank);
    ASSERT_TRUE(bank->hasAniFunction("AniBtlRelease"));
    // The script adds 1 to this work on each run, so starting from 0 it counts the runs.
    m_app.setWork(198, 0);
    m_battle->releaseChar(taken);
    EXPECT_EQ(m_app.getWork(198), 1) << "\"AniBtlRelease\" ran";
    EXPECT_EQ(bank->m_battleWork, nullptr);
    m_battle->finishBattle();
    EXPECT_EQ(m_app.getWork(198), 1) << "and never again for a fighter gone";
}

TEST_F(BattleCharacters, WaveMonstersTakeTheirRowsAlternativeIdAndTheFixedLevel) {
    m_battle->setupBattle(0, 0);
    // The id asked for lies within 2600-2608, so the row's 2705 replaces it, and the fighter is
    // then found under the new id.
    BattleCharWork* alt = spawnEnemy(2604, "mons_alt");
    ASSERT_NE(alt, nullptr);
    EXPECT_EQ(alt->getCharId(), 2705);
    EXPECT_EQ(m_battle->findBattleChar(2705), alt);
    BattleCharWork* plain = spawnEnemy(2800, "mons_alt");
    ASSERT_NE(plain, nullptr) << "outside 2600-2608 the id stays";
    EXPECT_EQ(plain->getCharId(), 2800);
    BattleCharWork* leveled = spawnEnemy(2605, "mons_leveled");
    ASSERT_NE(leveled, nullptr);
    EXPECT_EQ(leveled->status.level, 9) << "the fixed level before the base level";
}

TEST_F(BattleCharacters, PartsAndReactionsStopAtTheirTablesEnd) {
    m_battle->setupBattle(0, 0);
    m_sink.clear();
    BattleCharWork* owner = spawnEnemy(2600, "mons_plain");
    ASSERT_NE(owner, nullptr);
    ASSERT_EQ(owner->parts.count(), 4u) << "four rows are read";
    EXPECT_TRUE(m_sink.contains(6, "PartTableテーブルに終了コードがありません。：almons_plain\n"));
    // Parts of an enemy owner: ten times its id less 23390, one more a row.
    EXPECT_EQ(owner->parts[0]->getCharId(), 2611);
    // For the owner 2600 that is 26000 - 23390 = 2610 plus the row's number, so row 4 gives 2614.
    EXPECT_EQ(owner->parts[3]->getCharId(), 2614);
    EXPECT_EQ(owner->parts[3]->partNumber, 4u);
    EXPECT_STREQ(owner->parts[3]->statusRow.name.c_str(), kLongName) << "the name within its 32 bytes";
    EXPECT_STREQ(owner->parts[1]->formSuffix, "NODE_2");
    EXPECT_EQ(owner->parts[1]->ownerId, 2600);
    EXPECT_TRUE(m_sink.contains(2, "AddPart(2612 id=2 mons_part,NODE_2 )\n"));
    ASSERT_EQ(owner->shortReactions.count(), 1u);
    EXPECT_EQ(owner->shortReactions[0].id, 7);
    EXPECT_EQ(owner->shortReactions[0].value, 3);
    EXPECT_EQ(owner->reactionCount, 8u) << "eight whole rows at most";
    // The long rows start at id 20, so the eighth is 27 and the ninth, 28, is dropped.
    EXPECT_EQ(owner->reactions[7].id(), 27);
    // The table does carry an end code, but behind the ninth long row. Reading stops after eight,
    // short of it, so the line is logged here too.
    EXPECT_TRUE(m_sink.contains(6, "ReactionTableテーブルに終了コードがありません。：almons_plain\n"));
}

}  // namespace
