// The AT bar of a controller with the demo's battle tables (tools/demo) in a
// scratch game root, its "Battle" UI script, and fighters on figures of the
// test's own with the speed and side a case asks for.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/battle/at_bonus_strip.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/ui_btl_at_icon.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_script.h"
#include "tests/game/battle/battle_fighter.h"
#include "tests/game/tables/table_fixture.h"
#include "tools/demo/demo_battle.h"

namespace BattleTest {

class AtBarFixture : public TableTest::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        writeFile("t_btlsys", DemoTool::demoBattleLayoutTable());
        writeFile("t_battle", DemoTool::demoBattleBonusTable());
        writeTables();
        m_table = std::make_unique<BattleTable>();
        m_battle.battleTable = m_table.get();
        m_battle.ui = &m_ui;
        m_bar = std::make_unique<BattleAtManager>(&m_battle);
        m_battle.atManager = m_bar.get();
    }
    void TearDown() override {
        m_battle.atManager = nullptr;
        m_bar.reset();
        m_battle.releaseChars();
        m_models.clear();
        m_table.reset();
        TableFixture::TearDown();
    }
    // More tables a test writes before the bar is made.
    virtual void writeTables() {}

    // A fighter of the speed on the bar (its two icons added).
    BattleCharWork* fighter(std::uint16_t id, std::int16_t speed = 10, bool enemy = false, bool add = true) {
        m_models.push_back(std::make_unique<CharWork>(id));
        BattleCharWork* work = joinBattle(m_battle, *m_models.back());
        work->status.spd = speed;
        work->status.hp = work->status.maxHp = 100;
        work->stateFlags = enemy ? BattleCharWork::kEnemySide : 0;
        if (add) {
            EXPECT_GE(m_bar->addActor(work), 0);
        }
        return work;
    }
    UIBtlAtIcon* main(const BattleCharWork* c) const { return m_bar->findIcon(c, false); }
    UIBtlAtIcon* second(const BattleCharWork* c) const { return m_bar->findIcon(c, true); }
    // The strip's characters in order, a second icon written negative.
    std::vector<int> stripOrder() const {
        std::vector<int> out;
        for (const UIBtlAtIcon* icon : m_bar->icons->strip) {
            const int id = icon->actor != nullptr ? icon->actor->getModelId() : -1;
            out.push_back(icon->isSecond() ? -id : id);
        }
        return out;
    }
    std::vector<int> order(bool sortFirst = true) {
        AtIconList list;
        (void)m_bar->buildOrder(list, sortFirst);
        std::vector<int> out;
        for (const UIBtlAtIcon* icon : list) {
            const int id = icon->actor != nullptr ? icon->actor->getModelId() : -1;
            out.push_back(icon == m_bar->pendingIcon ? 1000 + id : icon->isSecond() ? -id : id);
        }
        return out;
    }

    std::unique_ptr<BattleTable> m_table;
    BattleProc m_battle{nullptr};
    UIScript m_ui{32, "Battle"};
    std::unique_ptr<BattleAtManager> m_bar;
    std::vector<std::unique_ptr<CharWork>> m_models;
};

}  // namespace BattleTest
