// The damage pass's reaction on a real field: after a hit that breaks its
// guard the target's ani script says its guard-break line, after a hit that
// only damages it its damage line; a reaction pass (share 0) says neither.
// The target's ani script (tools/script) counts each function it runs in a
// work value.
#include "tests/game/battle/battle_arena.h"

#include <string>

#include "game/battle/battle_ai_work.h"

namespace {

using BattleTest::FighterSpec;

constexpr std::uint32_t kGuardBreakWork = 190;
constexpr std::uint32_t kDamageWork = 191;

std::string voiceScript() {
    return ".script rct_ani\n.function \"AniBtlGuardBreakVoice\" @guard\n.function \"AniBtlDamageVoice\" @damage\n"
           "guard:\n  set_work 190 [ work:190 1 + ]\n  return\n"
           "damage:\n  set_work 191 [ work:191 1 + ]\n  return\n";
}

class DamageReactions : public BattleTest::BattleArena {
protected:
    void writeFiles() override {
        BattleArena::writeFiles();
        writeScript("scripts/ani/dat/rct_ani.dat", voiceScript());
    }
    // The hero's action: a fixed 100 damage of a damaging row.
    void strike(BattleCharWork* hero, BattleCharWork* target, std::int8_t share) {
        MagicData action;
        action.clear();
        action.id = 100;
        action.category = 1;
        action.effects[0].type = 4;
        action.effects[0].values[0] = 100;
        action.breakValue() = 0;
        m_row.data = action;
        m_row.damageClass = 1;
        hero->aiWork->current = &m_row;
        hero->magicWork->resetAction();
        hero->magicWork->setTableData(action, false);
        hero->magicWork->damage(target, share, 0.0f, 0.0f, false, false);
        for (int n = 0; n < 3; ++n) {
            target->chara->updateScriptThreads(1.0f / 30.0f);
        }
    }
    std::int32_t said(std::uint32_t work) const { return m_app.getWork(work); }

    BattleActionRow m_row;
};

TEST_F(DamageReactions, TheTargetSaysItsGuardBreakOrItsDamageLine) {
    BattleCharWork* hero = fighter({});
    FighterSpec spec;
    spec.id = 2;
    spec.x = 1.0f;
    spec.enemy = true;
    spec.hp = spec.maxHp = 1000;
    BattleCharWork* foe = fighter(spec);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(foe, nullptr);
    ASSERT_TRUE(foe->chara->loadAniScript("rct_ani", false, false));
    m_app.setWork(kGuardBreakWork, 0);
    m_app.setWork(kDamageWork, 0);
    // A gauge of 50 that a hit of 100 empties.
    foe->status.breakRate = 10;
    foe->status.breakGauge = foe->status.maxBreakGauge = 50;

    strike(hero, foe, 100);
    EXPECT_TRUE(logged(2, "┌ダメージ・回復・効果計算()(100％)")) << "a fighter without a name logs an empty one";
    EXPECT_TRUE(foe->isGuardBroken());
    EXPECT_EQ(said(kGuardBreakWork), 1);
    EXPECT_EQ(said(kDamageWork), 0);

    // Already in break: the next hit only damages.
    strike(hero, foe, 100);
    EXPECT_EQ(said(kGuardBreakWork), 1);
    EXPECT_EQ(said(kDamageWork), 1);
    EXPECT_EQ(foe->status.hp, 800);

    // A reaction pass says nothing.
    strike(hero, foe, 0);
    EXPECT_EQ(said(kGuardBreakWork), 1);
    EXPECT_EQ(said(kDamageWork), 1);
}

}  // namespace
