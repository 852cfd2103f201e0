// A stage shooter on a t_mg16 written by tools/tbl: two party rows, an
// enemy and a boss, an assist and two compositions; characters bound to
// bare field characters placed by the test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/field/char_work.h"
#include "game/minigames/common/minigame_result.h"
#include "game/minigames/mg16/mg16_chr.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_game.h"
#include "game/minigames/mg16/minigame16.h"
#include "tests/game/tables/table_fixture.h"

namespace Mg16Test {

using N = std::int64_t;
using S = std::string;
using Zizuz::Math::Vector3;

inline TblTool::Row chara(const S& key, N id, N kind, N hp, const S& flags = "", N points = 0) {
    return TblTool::schemaRow("MG16Chara", {{"key", key}, {"modelName", S{"CH_KIT"}}, {"scale", 1.0},
                                            {"shadowScale", 1.0}, {"height", 2.0}, {"standHeight", 1.0},
                                            {"standDepth", 2.0}, {"moveScale", 0.5}, {"maxHp0", hp},
                                            {"maxHp1", hp * 2}, {"maxHp2", hp * 3}, {"points", points},
                                            {"charaKind", kind}, {"charaFlags", flags}, {"charaId", id},
                                            {"knockbackRate", 1.0}});
}

class Mg16Game : public TableTest::TableFixture {
protected:
    virtual void addRows(std::vector<TblTool::Row>& rows) { (void)rows; }

    void SetUp() override {
        TableFixture::SetUp();
        std::vector<TblTool::Row> rows = {
            chara("quill", 1, 1, 500),        chara("ravel", 10, 1, 700),
            chara("enemy_a", 4400, 2, 100, "L", 10), chara("boss_10", 4560, 3, 1000, "L", 10),
            TblTool::schemaRow("MG16Assist", {{"assistId", N{2}}, {"gaugeAmount", 40.0}}),
            TblTool::schemaRow("MG16Composition", {{"compositionId", N{0}}, {"value9", 12.0}, {"value10", 40.0}}),
            TblTool::schemaRow("MG16Composition", {{"compositionId", N{1}}, {"value9", 20.0}}),
        };
        addRows(rows);
        writeRows("t_mg16", rows);
        writeRows("t_mg_result", {TblTool::schemaRow("MGText", {{"id", N{1}}, {"text", S{"-"}}})});
        m_shooter = std::make_unique<MiniGame16>();
        m_shooter->setUp(0);
        ASSERT_NE(m_shooter->game, nullptr);
        // The HUD layers as the first play start builds them.
        game().uiMgr->build();
        game().uiFront->build();
    }
    void TearDown() override {
        m_shooter.reset();
        m_charas.clear();
        TableFixture::TearDown();
    }
    MG16& game() { return *m_shooter->game; }
    // A new game object on the same table.
    void restart() {
        m_shooter.reset();
        m_charas.clear();
        m_shooter = std::make_unique<MiniGame16>();
        m_shooter->setUp(0);
    }

    // A character of the row on a bare field character of the id, in chars.
    Mg16::Chr& character(const char* key, std::uint16_t fieldId, const Vector3& at = Vector3(0, 0, 0)) {
        const MG16Chara* row = game().dataTable->findChara(-1, key);
        EXPECT_NE(row, nullptr) << key;
        m_charas.push_back(std::make_unique<CharWork>(fieldId));
        CharWork* c = m_charas.back().get();
        c->ObjectBase::setPosition(at);
        Mg16::Chr* chr = nullptr;
        switch (row != nullptr ? row->charaKind : 0) {
            case 1: chr = new Mg16::ChrPlayer(); break;
            case 2: chr = new Mg16::ChrEnemy(); break;
            case 3: chr = new Mg16::ChrBoss_Mordrake(); break;
            default: chr = new Mg16::Chr(); break;
        }
        chr->charWork = c;
        chr->init(row, game().play);
        (void)game().chars.pushBack(chr);
        return *chr;
    }
    // Two party characters at full hit points in slots 0 and 1.
    void party() {
        Mg16::Chr& a = character("quill", 1);
        Mg16::Chr& b = character("ravel", 10);
        a.hp = a.maxHp;
        b.hp = b.maxHp;
        game().play.party[0] = &a;
        game().play.party[1] = &b;
    }

    std::vector<std::unique_ptr<CharWork>> m_charas;
    std::unique_ptr<MiniGame16> m_shooter;
};

}  // namespace Mg16Test
