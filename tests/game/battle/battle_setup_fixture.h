// A battle set up from the field's encounter on a real field: battle sets of
// the map script written by tools/script and drawn by the field, monster and
// party rows by tools/tbl, the hooks of the map, sound, battle system and
// battle scripts recording their order, the start effects by tools/eff, the
// Bullet ground of the arena with its wall, hole and step.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "framework/core/math_helpers.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/field_map.h"
#include "tests/game/battle/battle_arena.h"
#include "tools/eff/eff_writer.h"

namespace BattleTest {


// Each hook writes its rank into its work value: the order they ran in.
inline std::string hook(const char* name, std::uint32_t work) {
    const std::string w = std::to_string(work);
    return std::string(".function \"") + name + "\" @" + name + "\n" + name + ":\n  set_work 199 [ work:199 1 + ]\n" +
           "  set_work " + w + " [ work:199 ]\n  return\n";
}

constexpr std::uint32_t kMapColourWork = 201;
constexpr std::uint32_t kEnvSoundWork = 202;
constexpr std::uint32_t kSystemInitWork = 203;
constexpr std::uint32_t kBattleInitWork = 204;
constexpr std::uint32_t kMapSettingWork = 205;
constexpr std::uint32_t kBattleSettingWork = 206;
constexpr std::uint32_t kBattleReleaseWork = 207;

// Battle sets: 0 the plain three (the battle script "btl_t"), 1 a
// giant-robot id, 2 a given centre and rectangle, 3 a centre whose y is not
// given and a circle of 12, 4 damaged values, 5 a second wave, 6 two
// summoners whose music the map's "BattleBgm" chooses, 7 eight monsters, 8
// four.
inline const std::string kMapScript =
    ".script m0100\n"
    ".battleset 0 \"\" 11 0x20 bgm=70 pinch=71 bonus=5 script=btl_t\n"
    ".monster_set 0 \"mons_a\" 100 \"mons_b\" 100 \"mons_c\" 100\n.battleset_end\n"
    ".battleset 1 \"\" 1000 0\n.monster_set 0 \"mons_a\" 100\n.battleset_end\n"
    ".battleset 2 \"\" 12 0 x=2 y=0.5 z=-1 facing=90 width=12 depth=6\n"
    ".monster_set 0 \"mons_a\" 100\n.battleset_end\n"
    ".battleset 3 \"\" 13 0 x=0 y=-10000 z=0 facing=45 width=12\n.monster_set 0 \"mons_a\" 100\n.battleset_end\n"
    ".battleset 4 \"\" 14 0 x=nan y=0 z=0 facing=inf width=-3 depth=nan\n"
    ".monster_set 0 \"mons_a\" 100\n.battleset_end\n"
    ".battleset 5 \"\" 15 0\n.monster_set 0 \"mons_big\" 100\n.battleset_end\n"
    ".battleset 6 \"\" 16 0 bgm=1 pinch=9\n.monster_set 0 \"mons_caller\" 100 \"mons_caller\" 100\n.battleset_end\n"
    ".battleset 7 \"\" 17 0\n.monster_set 0 \"mons_a\" 100 \"mons_a\" 100 \"mons_a\" 100 \"mons_a\" 100 "
    "\"mons_a\" 100 \"mons_a\" 100 \"mons_a\" 100 \"mons_a\" 100\n.battleset_end\n"
    ".battleset 8 \"\" 18 0\n.monster_set 0 \"mons_a\" 100 \"mons_b\" 100 \"mons_c\" 100 \"mons_big\" 100\n"
    ".battleset_end\n" +
    hook("BattleMapColor", kMapColourWork) + hook("BattleSetting", kMapSettingWork) +
    ".function \"BattleBgm\" @BattleBgm\nBattleBgm:\n  set_work 0 [ 321 ]\n  return\n";

// Rows with a body: scale 1, 1.6 high, radius 0.4.
inline TblTool::Row member(N id, const char* name) {
    return TblTool::schemaRow("status_p", {{"chrId", id}, {"name", S(name)}, {"text2", S("MD_KIT")},
                                           {"dword1", N{500}}, {"words0", N{20}}, {"param0", 1.0}, {"param1", 1.6},
                                           {"param2", 0.4}});
}
inline TblTool::Row monster(const char* name, double scale) {
    return TblTool::schemaRow("status", {{"name", S(name)}, {"text2", S("MD_KIT")}, {"text3", S("")},
                                         {"param0", 1.0}, {"param1", 1.6}, {"param2", 0.4}, {"dword1", N{300}},
                                         {"words0", N{10}}, {"scaleA", scale}, {"scaleB", scale}, {"flags", S("M")},
                                         {"chrId", N{0xFFFF}}, {"dwordB7", N{5}}, {"revise0", N{-1}}});
}

class BattleSetup : public BattleTest::BattleArena {
protected:
    static constexpr std::uint16_t kParty[3] = {0, 1, 2};

    void writeFiles() override {
        m_monsterRows = {monster("mons_a", 1.0), monster("mons_b", 1.0), monster("mons_c", 1.0),
                         monster("mons_big", 1.5), monster("mons_caller", 1.0), monster("mons_imp", 1.0)};
        m_partyRows = {member(0, "hero"), member(1, "mage"), member(2, "rogue")};
        BattleArena::writeFiles();
        writeScript("scripts/scena/dat/m0100.dat", kMapScript);
        writeScript("scripts/scena/dat/sound.dat", ".script sound\n" + hook("Stop_ENVSE", kEnvSoundWork));
        writeScript("scripts/battle/dat/btlsys.dat", ".script btlsys\n" + hook("BattleInit", kSystemInitWork));
        writeScript("scripts/battle/dat/btl_t.dat", ".script btl_t\n" + hook("BattleInit", kBattleInitWork) +
                                                        hook("BattleSetting", kBattleSettingWork) +
                                                        hook("BattleRelease", kBattleReleaseWork));
        for (const char* name : {"mons_a", "mons_b", "mons_c", "mons_big", "mons_imp"}) {
            writeAiScript(name, "");
        }
        // Three summon rows, the second naming no monster.
        writeAiScript("mons_caller", ".function \"SummonTable\" @s\ns:\n  .summon_row 1 2 0 \"mons_imp\"\n"
                                     "  .summon_row 2 1 0 \"mons_none\"\n  .summon_row 4 1 0 \"mons_imp\"\n"
                                     "  .summon_end\n");
        for (int n = 1; n <= 5; ++n) {
            const std::vector<std::uint8_t> bytes = EffTool::writeEffect(EffTool::sampleEffect(), {});
            writeText("data/effects/battle_sys/btstart" + std::to_string(n) + ".eff",
                      std::string(bytes.begin(), bytes.end()));
        }
    }
    void SetUp() override {
        BattleArena::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(allocateSpriteTemporaryBuffers());
        ASSERT_EQ(m_app.getEffectMgr().create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        m_app.getEffectMgr().setEffectCamera(&m_field->getCamera(nullptr), false);
        m_battle->finishBattle();
        for (const std::uint16_t id : kParty) {
            CharWork* member = fieldCharacter(id, static_cast<float>(id));
            ASSERT_NE(member, nullptr);
            member->setPosition(Zizuz::Math::Vector3(-2.0f + static_cast<float>(id), 0.0f, 4.0f));
            (void)m_app.addPartyMember(id);
            m_app.getCharacterStatus(id)->hp = 100;
            m_app.getCharacterStatus(id)->maxHp = 100;
        }
        // The hooks count from 0 (the arena's own set-up ran them once).
        m_app.setWork(199, 0);
        // The field's record of the encounter: the monster at (1, 0, 1),
        // turned to +x, the player on its +x side.
        m_field->m_enemyPlacement = Zizuz::Math::Vector3(1.0f, 0.0f, 1.0f);
        m_field->m_enemyFacing = 0.5f * kPi;
        m_field->m_approachDirection = Zizuz::Math::Vector3(1.0f, 0.0f, 0.0f);
        m_field->m_enemySize = 1.3f;
    }
    void TearDown() override {
        if (m_battle != nullptr) {
            m_battle->finishBattle();
        }
        m_app.getEffectMgr().stopAllEffects(true);
        m_app.getEffectMgr().update(0.0f);
        m_app.getEffectMgr().setEffectCamera(nullptr, false);
        m_app.getEffectMgr().destroy();
        terminateSpriteRenderer();
        BattleArena::TearDown();
    }

    // The field's encounter slots from the battle sets (-1 leaves a slot empty).
    void encounter(std::initializer_list<std::int32_t> sets) {
        m_field->clearEncounterSets();
        std::uint32_t slot = 0;
        for (const std::int32_t set : sets) {
            if (set >= 0) {
                ASSERT_NE(m_field->setBattle(slot, set, 0), 0xFFFF) << set;
            }
            ++slot;
        }
    }
    std::int32_t work(std::uint32_t n) const { return m_app.getWork(n); }
    BattleCharWork* enemy(std::uint32_t n) const {
        std::uint32_t seen = 0;
        for (BattleCharWork* c : m_battle->chars) {
            if (c->isEnemy() && seen++ == n) {
                return c;
            }
        }
        return nullptr;
    }
    std::uint32_t enemyCount() const {
        std::uint32_t count = 0;
        for (const BattleCharWork* c : m_battle->chars) {
            count += c->isEnemy() ? 1 : 0;
        }
        return count;
    }
    static constexpr float kPi = 3.14159265f;
};

// The plain three's battle (battle set 0) set up from the field's encounter.
class PlainBattle : public BattleSetup {
protected:
    void SetUp() override {
        BattleSetup::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        encounter({0});
        m_battle->setupBattle(0, 0);
    }
};

}  // namespace BattleTest
