// The fighter's transformation hooks on the condition rules' fighters: the
// end of a transformation on the fighter's own turn or another's, during
// the battle and after it; the revival's cures; the crafts a
// transformation maps to other rows.
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_form_state.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/tables/magic_table.h"
#include "tests/game/battle/battle_condition_fixture.h"

namespace {

constexpr std::uint16_t kSlash = 20;
constexpr std::uint16_t kFlameSlash = 21;
constexpr std::uint16_t kPotion = 22;
constexpr std::uint16_t kUnityFlag = 700;

class CharHooks : public BattleTest::ConditionFixture {
protected:
    void moreMagic(std::vector<TblTool::Row>& magic) override {
        magic.insert(magic.end(), {
            TblTool::schemaRow("magic", {{"id", N{kSlash}}, {"category", N{30}}}),
            TblTool::schemaRow("magic", {{"id", N{kFlameSlash}}, {"category", N{30}}}),
            TblTool::schemaRow("magic", {{"id", N{kPotion}}, {"category", N{1}}}),
            TblTool::schemaRow("replace_ex_craft", {{"chrId", N{1}}, {"craftId", N{kSlash}},
                                                    {"replaceId", N{kFlameSlash}}, {"onFlag", N{kUnityFlag}}}),
            TblTool::schemaRow("replace_ex_craft", {{"chrId", N{1}}, {"craftId", N{kPotion}},
                                                    {"replaceId", N{kFlameSlash}}, {"onFlag", N{kUnityFlag}}}),
        });
    }
    void SetUp() override {
        ConditionFixture::SetUp();
        m_app.setFlag(kUnityFlag);
    }
    void transform(BattleCharWork* c, std::uint32_t kind, bool second) {
        ASSERT_TRUE(c->magicWork->addCondition(kind, second, 3, 0, 100));
    }
};

// Task 72 and AI state 15 only on the fighter's own turn while the battle
// runs and no cling holds it; a unity run to its end (first list, value
// above 0) leaves a nightmare.
TEST_F(CharHooks, ATransformationEndsWithTheFormTaskOnlyOnTheFightersOwnRunningTurn) {
    struct Case {
        const char* name;
        bool ownTurn;
        bool decided;
        bool cling;
        std::uint32_t condition;
        bool keep;
        std::int32_t value;
        bool formTask;
        bool nightmare;
    };
    const Case cases[] = {
        {"own turn, unity run out", true, false, false, COND_UNITY, false, 3, true, true},
        {"own turn, unity cut short", true, false, false, COND_UNITY, false, 0, true, false},
        {"own turn, unity kept", true, false, false, COND_UNITY, true, 3, true, false},
        {"own turn, flame demon", true, false, false, COND2_FLAME_DEMON, true, 3, true, false},
        {"another's turn", false, false, false, COND_UNITY, false, 3, false, false},
        {"own turn, clinging", true, false, true, COND_UNITY, false, 3, false, false},
        {"battle decided", true, true, false, COND_UNITY, false, 3, false, false},
    };
    BattleResultManager result;
    m_battle.resultManager = &result;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleCharWork* hero = member(1);
        BattleCharWork* other = member(2);
        m_bar->currentActor = c.ownTurn ? hero : other;
        result.resultCode = c.decided ? 2 : 1;
        if (c.cling) {
            transform(hero, COND_CLING, false);
        }
        hero->taskId = 0;
        hero->aiWork->state = 1;
        hero->onTransformEnd(c.condition, c.keep, c.value);
        EXPECT_EQ((flags(hero) & COND_NIGHTMARE) != 0, c.nightmare);
        if (c.nightmare) {
            continue;  // the sleep's own start takes the fighter's task over
        }
        EXPECT_EQ(hero->taskId, c.formTask ? 72 : 0);
        EXPECT_EQ(hero->aiWork->state, c.formTask ? 15u : 1u);
    }
    m_bar->currentActor = nullptr;
    m_battle.resultManager = nullptr;
}

// The condition rules' end of a transformation reaches the hook through the
// form.
TEST_F(CharHooks, TheEndOfATransformationByTheRulesRunsTheHook) {
    BattleCharWork* hero = member(1);
    m_bar->currentActor = hero;
    transform(hero, COND_UNITY, false);
    BattleFormState(hero).onStateEnd(COND_UNITY, true, 2);
    EXPECT_EQ(hero->taskId, 72);
    EXPECT_EQ(hero->aiWork->state, 15u);
    m_bar->currentActor = nullptr;
}

TEST_F(CharHooks, ARevivalCuresEveryTransformationAndResetsTheHair) {
    BattleCharWork* hero = member(1);
    transform(hero, COND_UNITY, false);
    transform(hero, COND2_BERSERK, true);
    transform(hero, COND2_FLAME_DEMON, true);
    transform(hero, COND_POISON, false);
    hero->onDeathResetHair();
    EXPECT_EQ(flags(hero) & COND_UNITY, 0u);
    EXPECT_EQ(flags(hero, true) & (COND2_BERSERK | COND2_FLAME_DEMON), 0u);
    EXPECT_NE(flags(hero) & COND_POISON, 0u) << "not a transformation";
    EXPECT_EQ(hero->taskId, 72);
    EXPECT_EQ(hero->aiWork->state, 15u);

    // Untransformed, a revival leaves the fighter's task alone.
    BattleCharWork* plain = member(2);
    plain->taskId = 5;
    BattleFormState(plain).endOnRevival();
    EXPECT_EQ(plain->taskId, 5);
}

// Only a craft (kinds 23, 30, 31) of a transformed fighter is mapped; a
// craft without a mapping, or a mapping whose game flag is off, is kept.
TEST_F(CharHooks, ATransformedFightersCraftIsItsMappedRow) {
    BattleCharWork* hero = member(1);
    const MagicRow* slash = m_magic->find(kSlash);
    const MagicRow* potion = m_magic->find(kPotion);
    ASSERT_TRUE(slash != nullptr && potion != nullptr);
    EXPECT_EQ(hero->substituteCraft(1, slash), slash) << "not transformed";
    transform(hero, COND2_FLAME_DEMON, true);
    const MagicRow* mapped = hero->substituteCraft(1, slash);
    ASSERT_NE(mapped, nullptr);
    EXPECT_EQ(mapped->action.id, kFlameSlash);
    EXPECT_EQ(hero->substituteCraft(1, potion), potion) << "not a craft";
    EXPECT_EQ(hero->substituteCraft(2, slash), slash) << "no mapping for the character";
    EXPECT_EQ(hero->substituteCraft(1, nullptr), nullptr);
    m_app.resetFlag(kUnityFlag);
    EXPECT_EQ(hero->substituteCraft(1, slash), slash) << "the mapping's flag is off";
}

}  // namespace
