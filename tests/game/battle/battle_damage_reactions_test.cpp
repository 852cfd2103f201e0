// The damage pass's reaction on a real field: after a hit that breaks its
// guard the target's ani script says its guard-break line, after a hit that
// only damages it its damage line; a reaction pass (share 0) says neither.
// The target's ani script (tools/script) counts each function it runs in a
// work value. A link break of a hit shows its kind's effect (tools/eff) on
// the real effect manager and shakes the field's camera.
#include "tests/game/battle/battle_arena.h"

#include <string>

#include "game/battle/battle_ai_work.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "game/missions/mons_data_info_manager.h"
#include "tools/eff/eff_writer.h"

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

// The break effects of kinds 0-3 and 6 registered on the field's effect
// manager.
class BreakEffects : public DamageReactions {
protected:
    static constexpr std::uint32_t kBreakEffects[] = {2078, 2079, 2080, 2081, 2082, 2102};

    void writeFiles() override {
        // Weapon grade 1 breaks at its full rate (battle value 36 of 100).
        for (std::int64_t serial = 0; serial <= 40; ++serial) {
            m_magicRows.push_back(TblTool::schemaRow("btcalc", {{"serial", serial}, {"value", serial == 36 ? 100 : 0}}));
        }
        DamageReactions::writeFiles();
        // A file of its own for each, so that each id is an effect of its own.
        const std::vector<std::uint8_t> bytes = EffTool::writeEffect(EffTool::sampleEffect(), {});
        for (const std::uint32_t id : kBreakEffects) {
            writeText(effectFile(id, "data/effects/"), std::string(bytes.begin(), bytes.end()));
        }
    }
    void SetUp() override {
        DamageReactions::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(allocateSpriteTemporaryBuffers());
        ASSERT_EQ(effects().create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        effects().setEffectCamera(&m_field->getCamera(nullptr), false);
        for (const std::uint32_t id : kBreakEffects) {
            ASSERT_TRUE(effects().loadEffectFileWidtId(id, effectFile(id, "").c_str())) << id;
        }
        // The battle plays its effects on the started application's manager.
        publishStartedApp(&m_app);
    }
    void TearDown() override {
        publishStartedApp(nullptr);
        effects().stopAllEffects(true);
        effects().update(0.0f);
        effects().setEffectCamera(nullptr, false);
        effects().destroy();
        terminateSpriteRenderer();
        DamageReactions::TearDown();
    }
    static std::string effectFile(std::uint32_t id, const std::string& folder) {
        return folder + "test/break" + std::to_string(id) + ".eff";
    }
    KX3EffectMgr& effects() { return m_app.getEffectMgr(); }
    std::vector<std::uint32_t> playing() {
        std::vector<std::uint32_t> ids;
        for (const std::uint32_t id : kBreakEffects) {
            if (effects().isEffectIdPlaying(id, nullptr, false)) {
                ids.push_back(id);
            }
        }
        return ids;
    }
    void quiet() {
        effects().stopAllEffects(true);
        effects().update(0.0f);
        m_app.getCameraMngr()->stopShake(0);
    }
};

TEST_F(BreakEffects, ALinkBreakShowsItsKindAndALethalBlowShowsNone) {
    BattleCharWork* hero = fighter({});
    FighterSpec spec;
    spec.id = 2;
    spec.x = 1.0f;
    spec.enemy = true;
    spec.hp = spec.maxHp = 100000;
    BattleCharWork* foe = fighter(spec);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(foe, nullptr);
    ASSERT_NE(m_battle->linkMgr, nullptr);
    ASSERT_NE(m_app.getCameraMngr(), nullptr);
    // No break damage (the guard holds), and every hit of the row breaks:
    // the hero's link (forced, so its weapon grades are its AI data's) with
    // one weapon attribute graded, the row's break rate far above any roll.
    foe->status.breakRate = 0;
    m_row.breakRate = 100;
    FighterSpec partnerSpec;
    partnerSpec.id = 3;
    partnerSpec.x = -1.0f;
    BattleCharWork* partner = fighter(partnerSpec);
    ASSERT_NE(partner, nullptr);
    m_battle->linkMgr->makeLink(hero, partner, BattleLink::kNoColour, true, false, false, false);
    ASSERT_NE(m_battle->linkMgr->findLink(hero, partner), nullptr);
    for (std::uint16_t& rate : foe->statusRow.words) {
        rate = 100;
    }
    const struct {
        std::int32_t code;
        std::vector<std::uint32_t> effects;
        bool shakes;
    } cases[] = {
        {0, {2078}, true}, {1, {2079}, true}, {2, {2080}, true}, {3, {2081}, true},
        {5, {}, false},  // no weapon grades: no break
    };
    for (const auto& c : cases) {
        quiet();
        hero->aiWork->hasWeaponAtt = c.code < 4 ? 1 : 0;
        for (std::int32_t u = 0; u < 4; ++u) {
            hero->aiWork->weaponAtt[u] = u == c.code ? 1 : 0;
        }
        hero->magicWork->breakOccurred = 0;
        strike(hero, foe, 100);
        EXPECT_EQ(playing(), c.effects) << "code " << c.code;
        const ShakeChannel& shake = m_app.getCameraMngr()->getShakeChannel(0);
        EXPECT_EQ(!shake.isIdle(), c.shakes) << "code " << c.code;
        if (c.shakes) {
            EXPECT_FLOAT_EQ(shake.amplitude.getX(), 0.05f);
            EXPECT_FLOAT_EQ(shake.amplitude.getZ(), 0.05f);
        }
        EXPECT_EQ(hero->magicWork->breakOccurred, c.effects.empty() ? 0 : 1) << "code " << c.code;
        if (!c.effects.empty()) {
            EXPECT_EQ(hero->magicWork->breakTarget, foe);
        }
    }

    // A blow that fells the target shows no break.
    quiet();
    hero->aiWork->hasWeaponAtt = 1;
    hero->aiWork->weaponAtt[1] = 1;
    hero->magicWork->breakOccurred = 0;
    foe->status.hp = 50;
    strike(hero, foe, 100);
    EXPECT_TRUE(playing().empty());
    EXPECT_EQ(hero->magicWork->breakOccurred, 0);
}

}  // namespace
