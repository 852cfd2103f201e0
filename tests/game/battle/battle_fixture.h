// A battle on a real field: the map's characters made of the model kit on a
// Bullet ground, the status, magic and text rows the test writes (tools/tbl),
// the demo's battle tables, AI scripts assembled by tools/script, and the
// field's own battle controller with the battle table and "Battle" UI script
// its sub-object set-up made.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_script.h"
#include "tests/game/field/field_chr_commands_fixture.h"
#include "tools/demo/demo_battle.h"

namespace BattleTest {

using N = std::int64_t;
using S = std::string;

// A party member's status row: its key, model, HP and speed.
inline TblTool::Row partyRow(N id, const char* name, const char* model) {
    return TblTool::schemaRow("status_p", {{"chrId", id}, {"name", S(name)}, {"text2", S(model)},
                                           {"dword1", N{500}}, {"words0", N{20}}});
}

// An enemy's status row: its key, model, random size bounds, flags and levels.
inline TblTool::Row enemyRow(const char* name, double scaleMin, double scaleMax, const char* flags = "M",
                             N alternative = 0xFFFF, N fixedLevel = 0, N baseLevel = 5) {
    return TblTool::schemaRow("status", {{"name", S(name)}, {"text2", S("MD_KIT")}, {"text3", S("")},
                                         {"param0", 1.0}, {"dword1", N{300}}, {"words0", N{10}},
                                         {"scaleA", scaleMin}, {"scaleB", scaleMax}, {"flags", S(flags)},
                                         {"chrId", alternative}, {"dwordB6", fixedLevel}, {"dwordB7", baseLevel},
                                         {"revise0", N{-1}}});
}

class BattleOnField : public FieldTest::FieldChrCommands {
protected:
    // Subclasses add their rows and scripts, then call this.
    void writeFiles() override {
        FieldChrCommands::writeFiles();
        writeTable("t_status", m_partyRows);
        writeTable("t_magic", m_magicRows);
        writeTable("t_text", m_textRows);
        const TblTool::Bytes layout = DemoTool::demoBattleLayoutTable();
        writeText("data/text/dat/t_btlsys.tbl", std::string(layout.begin(), layout.end()));
        const TblTool::Bytes bonuses = DemoTool::demoBattleBonusTable();
        writeText("data/text/dat/t_battle.tbl", std::string(bonuses.begin(), bonuses.end()));
    }
    void SetUp() override {
        FieldChrCommands::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_battle = asBattleProc(m_field->getBattleProc());
        ASSERT_NE(m_battle, nullptr) << "the field makes the battle's controller";
        ASSERT_NE(m_battle->ui, nullptr) << "with its HUD";
        ASSERT_NE(m_battle->battleTable, nullptr);
    }
    void TearDown() override {
        if (m_battle != nullptr) {
            m_battle->finishBattle();
        }
        FieldChrCommands::TearDown();
    }

    // An AI script below data/scripts/battle/dat/al<name>.dat.
    void writeAiScript(const std::string& name, const std::string& body) {
        writeScript("scripts/battle/dat/al" + name + ".dat", ".script al" + name + "\n" + body);
    }
    // A field character of the kit standing where the battle can take it.
    CharWork* fieldCharacter(std::uint16_t id, float x = 0.0f) {
        const Zizuz::Math::Vector3 at(x, 0.0f, 0.0f);
        return m_field->createChara("MD_KIT", nullptr, id, at, Zizuz::Math::Vector3(0, 0, 0),
                                    Zizuz::Math::Vector3(1, 1, 1), 0.4f, 1.6f, 0, 1, 3, 8, true, 0, false);
    }
    // An enemy made by the battle at the place.
    BattleCharWork* spawnEnemy(std::uint16_t id, const char* name, float x = 2.0f) {
        const float at[4] = {x, 0.0f, 3.0f, 0.0f};
        return m_battle->spawnChar(id, name, at, 0.0f, -1, nullptr, 1.0f);
    }

    std::vector<TblTool::Row> m_partyRows;
    std::vector<TblTool::Row> m_magicRows;
    std::vector<TblTool::Row> m_textRows;
    BattleProc* m_battle = nullptr;
};

}  // namespace BattleTest
